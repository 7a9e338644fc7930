#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/data/Recordset.h"

// The principal sums of an ordinary file (types 02 to 06): rows of KRANOT numbered within
// their file "01" to "99" in NUMINTIK. The pair (TIKNUM, NUMINTIK) names one principal. Every
// value reaches SQL bound.

namespace gvia {

// A table of rows numbered within their file by a two-digit NUMINTIK, "01" to "99", and the
// index over (TIKNUM, NUMINTIK) a row is found by (none: a row is found by a query).
struct NumberedRows {
  QString table;
  QString index;

  // The next number of the file ("01" for a file without rows), by the highest NUMINTIK;
  // nullopt when "99" is taken and no number is left above it.
  std::optional<QString> nextNumber(const QString& tikNum) const;
  // The row (TIKNUM, NUMINTIK), or nullopt when the number is free.
  std::optional<Recordset> find(const QString& tikNum, const QString& numInTik) const;
  // Adds a row with the columns given (TIKNUM and NUMINTIK among them) in one transaction. A
  // number already taken in the file (saved meanwhile by another workstation) is refused:
  // false, and nothing is written.
  bool add(const QVariantMap& values) const;
  // Rewrites the columns given on the row; false when it no longer exists.
  bool update(const QString& tikNum, const QString& numInTik, const QVariantMap& values) const;
  // Deletes that one row; false when it does not exist. No other table is touched.
  bool remove(const QString& tikNum, const QString& numInTik) const;
};

// The principal sums and the bills and cheques of the files.
const NumberedRows& kranotRows();
const NumberedRows& checksRows();
// The principal sums of the fixed-sum files (type 07).
const NumberedRows& kranotKatzovRows();
// The principal sums of the general files (the types without a table of their own).
const NumberedRows& kranotKlaliRows();
// The principal sums of the bank files (type 77).
const NumberedRows& kranotTveaRows();

// The entry of the principal screen as the columns it writes, its typed numbers and date read
// by the one rule of typed input (the window checks them first: CheckTypedBoxes, and it refuses
// a sum not above 0: CheckSumAboveZero). A column whose value is not valid is left out, so
// that it keeps its value: the date when the date text is no date of the office's years, the
// sum when it is not above 0.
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
