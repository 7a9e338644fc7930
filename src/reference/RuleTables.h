#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "core/data/Database.h"

// The office's rule constants (the one row of KVOIEM) and its attorney-fee scales (SCTPSK,
// SCTSHTR, SCTSHTR_KATAN: fixed rows in INDEX1 order), read into the numeric boxes of their
// screens and written back whole.

namespace gvia {

// A stored number as its box shows it, right-aligned to the length of the box's mask with two
// decimals: 5 in a box of 6 is "  5.00", 15.5 in a box of 5 is "15.50".
QString RightAlignedNumberText(double value, int length);

// --- Rule constants -----------------------------------------------------------------------

// The nine numeric fields of KVOIEM in their stored order.
const QStringList& kvoiemFields();

struct KvoiemRow {
  std::array<double, 9> values{};
  QString bitHozlp;  // the default execution office, empty when none
  // The row as read, its fields above by their stored values (a row id of 0: the table had
  // none); unset for a row never read.
  std::optional<HeldRow> held;
};
// The row of KVOIEM (zeros and no office when the table has none).
KvoiemRow LoadKvoiem(const QString& mainPath);
// Writes every field of the row (BITHOZLP written "00", Null when empty); a table without a
// row gets it. A row read is written only as it was read: the row changed or deleted meanwhile
// at another workstation, or one written there into a table that had none, is refused with
// err::RecordDeleted and nothing is written.
void SaveKvoiem(const QString& mainPath, const KvoiemRow& row);

// --- Attorney-fee scales ------------------------------------------------------------------

struct FeeScale {
  QString table;
  QStringList fields;  // the value fields in their order
  int rows = 0;        // the fixed number of rows
};
const FeeScale& sctPskScale();
const FeeScale& sctShtrScale();
const FeeScale& sctShtrKatanScale();

// A scale as read: the values row after row in INDEX1 order, each row's fields in their order,
// and its rows as read, in the same order.
struct FeeScaleRead {
  QList<double> values;
  QList<HeldRow> rows;
};
FeeScaleRead LoadFeeScale(const QString& mainPath, const FeeScale& scale);

// The values of a scale to write over its rows as read (FeeScaleRead::rows).
struct FeeScaleWrite {
  const FeeScale* scale = nullptr;
  QList<double> values;
  QList<HeldRow> asRead;
};
// Writes the values of several scales in one transaction, row after row in INDEX1 order, each
// over the row as it was read; a scale that held fewer rows than it should gets the missing
// rows. A row changed or deleted meanwhile at another workstation, or a row stored there where
// none was read, is refused with err::RecordDeleted and nothing is written.
void SaveFeeScales(const QString& mainPath, const QList<FeeScaleWrite>& scales);

}  // namespace gvia
