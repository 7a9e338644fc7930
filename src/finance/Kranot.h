#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/data/Recordset.h"

// The principal sums of an ordinary file (types 02 to 06): rows of KRANOT numbered within
// their file "01" to "99" in NUMINTIK. The pair (TIKNUM, NUMINTIK) names one principal. Every
// value reaches SQL bound.

namespace gvia {

// The index the principal of a file is found by: (TIKNUM, NUMINTIK).
inline constexpr char kKranotNumberIndex[] = "TikNum_TikKeren";

// The next number of the file's principal sums ("01" for a file without any), by the highest
// NUMINTIK; nullopt when "99" is taken and no number is left above it.
std::optional<QString> NextKerenNumber(const QString& tikNum);

// The principal (TIKNUM, NUMINTIK) as one row, or nullopt when the number is free.
std::optional<Recordset> FindKeren(const QString& tikNum, const QString& numInTik);

// Adds a principal with the columns given (TIKNUM and NUMINTIK among them) in one
// transaction. A number already taken in the file (saved meanwhile by another workstation) is
// refused: false, and nothing is written.
bool AddKeren(const QVariantMap& values);
// Rewrites the columns given on the principal; false when it no longer exists.
bool UpdateKeren(const QString& tikNum, const QString& numInTik, const QVariantMap& values);
// Deletes that one row; false when it does not exist. No other table is touched.
bool DeleteKeren(const QString& tikNum, const QString& numInTik);

// The entry of the principal screen as the columns it writes. A column whose value is not
// valid (QVariant()) is left out, so that it keeps its value: the date when the date text has
// no leading number, the sum when it is not above 0.
struct KerenEntry {
  QString tikNum;
  QString numInTik;
  QString sogKrn;
  QString date;  // dd/MM/yyyy as the box shows it
  QString sum;
  int method = 0;
  QString ahozRibit;
  QString joinMonths;
  QString tavlaRib;
  QString rem;
  QString hatakh;
};
QVariantMap KerenColumns(const KerenEntry& entry);

// A sum of the third kind without its VAT at the percent given, rounded to two decimals.
double SumWithoutVat(double sum, double vatPercent);

}  // namespace gvia
