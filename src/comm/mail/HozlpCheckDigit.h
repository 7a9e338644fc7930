#pragma once

#include <QString>

namespace gvia {

// The check digit of an execution-office file number: office (2), serial (5) and year (2)
// joined into nine characters, each taken as a digit (a blank or a missing place counts 0),
// weighted by "137137137"; the last digits of the products are summed, modulo 10.
// Office 01, serial 00005, year 19 give 4.
int GetHozlpCheckDigit(const QString& office, const QString& serial, const QString& year);

}  // namespace gvia
