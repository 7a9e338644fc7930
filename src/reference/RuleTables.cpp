/*
 * Loads the rule constants and fee scales as plain numbers and writes them back, refusing to
 * overwrite what another workstation stored meanwhile. Each load keeps the rows as read beside the
 * values, and the matching save hands them to updateRow for comparison, so values and held rows
 * must come from the same load. Each save does all its writing in one immediate transaction,
 * committed only after the last row.
 */
#include "reference/RuleTables.h"

#include <cmath>

#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString RightAlignedNumberText(double value, int length) {
  const QString plain = shortestNumberText(value);
  QString text;
  // Zeros are only added, never digits removed: 12.5 becomes "12.50", while 2.125 keeps its three
  // decimals.
  if (value == std::round(value))
    text = plain + u".00"_s;
  else if (value * 10 == std::round(value * 10))
    text = plain + u"0"_s;
  else
    text = plain;
  // Text longer than the box is returned whole: 1234.5 at length 6 gives the seven characters
  // "1234.50".
  const qsizetype blanks = length - text.size();
  return blanks > 0 ? QString(blanks, u' ') + text : text;
}

// A field's position here is its index in KvoiemRow::values, for loading and saving alike, so
// reordering the names changes what each number means.
const QStringList& kvoiemFields() {
  static const QStringList fields{u"AHOZAGSHTR"_s, u"AHOZAGPSK"_s, u"MINAGSHTR"_s, u"MINAGPSK"_s, u"Maam"_s,
                                  u"HOZAHATRA"_s,  u"AHOZHATRA"_s, u"RIBITSHTR"_s, u"RIBITPSK"_s};
  return fields;
}

KvoiemRow LoadKvoiem(const QString& mainPath) {
  KvoiemRow row;
  const Recordset rs = OpenQuery(
      mainPath, u"SELECT rowid AS rowid, %1, BITHOZLP FROM KVOIEM ORDER BY rowid LIMIT 1"_s.arg(kvoiemFields().join(u", "_s)));
  // Row id 0 records that the table was read and found empty; SaveKvoiem treats that differently
  // from a row never read.
  row.held = rs.eof() ? HeldRow{} : rs.held();
  if (rs.eof()) return row;
  for (int p = 0; p < 9; ++p) row.values[size_t(p)] = rs.toDouble(kvoiemFields().at(p));
  if (!rs.text(u"BITHOZLP"_s).trimmed().isEmpty()) row.bitHozlp = codeKey(rs.text(u"BITHOZLP"_s));
  return row;
}

void SaveKvoiem(const QString& mainPath, const KvoiemRow& row) {
  QVariantMap values;
  for (int p = 0; p < 9; ++p) values.insert(kvoiemFields().at(p), row.values[size_t(p)]);
  // An empty office box stores no default office.
  const bool noOffice = row.bitHozlp.trimmed().isEmpty();
  values.insert(u"BITHOZLP"_s, noOffice ? QVariant() : QVariant(codeKey(row.bitHozlp)));
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  const QVariant rowid = db.scalar(u"SELECT rowid FROM KVOIEM ORDER BY rowid LIMIT 1"_s);
  // A row that was read is compared and updated. A table read as empty that has a row by now is
  // refused. With no row stored, one is inserted; a KvoiemRow never read overwrites the first row
  // without comparison.
  if (row.held && row.held->rowid != 0)
    db.updateRow(u"KVOIEM"_s, row.held->rowid, values, row.held->asRead);
  else if (!rowid.isNull() && row.held)
    throw GviaError(err::RecordDeleted,
                    u"קבועי הכללים נשמרו בינתיים בתחנה אחרת, ולכן דבר לא נשמר."_s);
  else if (rowid.isNull())
    db.insertRow(u"KVOIEM"_s, values);
  else
    db.updateRow(u"KVOIEM"_s, rowid.toLongLong(), values);
  tx.commit();
}

const FeeScale& sctPskScale() {
  static const FeeScale s{u"SCTPSK"_s, {u"From"_s, u"To"_s, u"Ahoz"_s, u"Min"_s}, 6};
  return s;
}
const FeeScale& sctShtrScale() {
  static const FeeScale s{u"SCTSHTR"_s, {u"From"_s, u"To"_s, u"Ahoz"_s, u"Min"_s}, 7};
  return s;
}
const FeeScale& sctShtrKatanScale() {
  static const FeeScale s{u"SCTSHTR_KATAN"_s, {u"KATAN"_s, u"Min"_s}, 3};
  return s;
}

FeeScaleRead LoadFeeScale(const QString& mainPath, const FeeScale& scale) {
  Recordset rs = OpenQuery(
      mainPath, u"SELECT rowid AS rowid, * FROM %1 ORDER BY INDEX1, rowid"_s.arg(quoteName(scale.table)));
  FeeScaleRead read;
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    // Values lie flat, so with four fields row 2 (from 0) starts at index 8; SaveFeeScales relies
    // on this layout.
    for (const QString& field : scale.fields) read.values << rs.toDouble(field);
    read.rows << rs.held();
  }
  return read;
}

void SaveFeeScales(const QString& mainPath, const QList<FeeScaleWrite>& scales) {
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  for (const FeeScaleWrite& write : scales) {
    const FeeScale& scale = *write.scale;
    // A row stored meanwhile where the window read none would be written over unseen.
    const qint64 stored = db.scalar(u"SELECT COUNT(*) FROM %1"_s.arg(quoteName(scale.table))).toLongLong();
    // updateRow compares only rows that were read, so an additional row shows up only in this
    // count.
    if (stored > write.asRead.size())
      throw GviaError(err::RecordDeleted, u"טבלת שכר הטרחה נשמרה בינתיים בתחנה אחרת, ולכן דבר לא נשמר."_s);
    const int width = int(scale.fields.size());
    for (int r = 0; r < scale.rows; ++r) {
      QVariantMap row;
      // Field 1 of row 2 in a four-field scale is index 9; an index past the end of the list
      // yields 0.
      for (int f = 0; f < width; ++f) row.insert(scale.fields.at(f), write.values.value(r * width + f));
      if (r < write.asRead.size()) {
        db.updateRow(scale.table, write.asRead.at(r).rowid, row, write.asRead.at(r).asRead);
      } else {
        // INDEX1 counts from 1: a six-row scale read with four rows gains rows 5 and 6.
        row.insert(u"INDEX1"_s, r + 1);
        db.insertRow(scale.table, row);
      }
    }
  }
  tx.commit();
}

}  // namespace gvia
