#pragma once

#include <QString>

namespace gvia {

class Database;

// The check digit of an execution-office file number: office (2 digits), serial (5) and year
// (2) joined into nine places, each place's digit times the weight at the same place in
// "137137137", the last digit of each product summed, the sum modulo 10. A blank or a missing
// place counts 0. Office 01, serial 00005 and year 19 give 4 (01-00005-19-4).
int GetHozlpCheckDigit(const QString& office, const QString& serial, const QString& year);

// Whether an execution-office number is no number at all: every place blank or 0 (the boxes
// "00-00000-00-0" left as they start).
bool HozlpIsZero(const QString& tikHozlp);

// Why an execution-office number of ten digits cannot be stored: its check digit does not fit its
// office, serial and year (a digit left from an earlier number, the serial typed over after the
// digit was computed). Empty when it fits, and for a number not yet opened at the Execution
// Office (serial 00000). The text names the digit that fits.
QString HozlpDigitRefusal(const QString& tikHozlp);

// Why an execution-office number typed for a file cannot be stored: its office (the first two
// digits) is not in the office's list of execution offices (SOGBITHZLP), or its check digit does
// not fit it. The one check of a typed number, for the file window and the opening alike. A
// number left at zeros is none and passes, as does one of no office and no serial yet.
struct HozlpRefusal {
  QString text;         // empty when the number may be stored
  bool office = false;  // the office is the fault (else the check digit)
};
HozlpRefusal TypedHozlpRefusal(const Database& mainDb, const QString& tikHozlp);
HozlpRefusal TypedHozlpRefusal(const QString& mainPath, const QString& tikHozlp);

}  // namespace gvia
