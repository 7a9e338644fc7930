/*
 * Reads and writes the printer profiles in PRINTER, and the chosen destination and profile in
 * SETTING, both in the workstation's database. SETTING points at a profile by its code, so
 * deleting a profile renumbers the codes and moves that pointer in the same transaction. Each
 * write takes an immediate transaction before it reads, so that what it checked still holds when
 * it commits. The early returns come before any row has been changed.
 */
#include "shell/PrinterSettings.h"

#include <algorithm>
#include <cmath>

#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"

namespace gvia {

// The position in this array ties a column to the same index of PrinterProfile::margins, for
// loading and saving alike. Reordering one without the other would put offsets into the wrong
// fields.
const std::array<const char*, kPrinterMarginCount> kPrinterMarginFields = {
    "Land_TextMargin",  "Land_ShapeMargin",    "Land_Check_Text_Def", "Port_TextMargin",
    "Port_ShapeMargin", "Port_Check_Text_Def", "Top_Margin",          "Hatraa_Table"};

namespace {

// KIND is text, and a plain text sort would put 10 before 2. The cast sorts by number, and the
// second key settles equal numbers such as 01 and 1.
const QString kProfileOrder = QStringLiteral("CAST(KIND AS INTEGER), KIND");

PrinterProfile profileOf(const Recordset& rs) {
  PrinterProfile p;
  p.kind = rs.text(QStringLiteral("KIND"));
  p.name = rs.text(QStringLiteral("Name"));
  for (int i = 0; i < kPrinterMarginCount; ++i) {
    const QVariant v = rs.value(QString::fromLatin1(kPrinterMarginFields[i]));
    if (!v.isNull()) p.margins[i] = v.toInt();
  }
  return p;
}

// The first SETTING row, for editing; a new one when the table has none.
Recordset settingRow(const Database& db) {
  // Ordering by rowid picks the same row that LoadPrintChoice and DeletePrinterProfile read with
  // LIMIT 1. The row is returned in edit or add state, so the caller has to call update() within
  // its own transaction.
  Recordset row = Recordset::openTable(db, QStringLiteral("SETTING"), {}, {}, QStringLiteral("rowid"));
  if (row.recordCount() == 0) {
    row.addNew();
  } else {
    row.moveFirst();
    row.edit();
  }
  return row;
}

}  // namespace

QList<PrinterProfile> LoadPrinterProfiles(const QString& localPath) {
  QList<PrinterProfile> profiles;
  Recordset rs = OpenQuery(localPath, QStringLiteral("SELECT * FROM PRINTER ORDER BY ") + kProfileOrder);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) profiles << profileOf(rs);
  return profiles;
}

QString printerListEntry(const PrinterProfile& profile) {
  return profile.kind + QStringLiteral(" : ") + profile.name;
}

PrintChoice LoadPrintChoice(const QString& localPath) {
  PrintChoice choice;
  const Recordset rs = OpenQuery(localPath, QStringLiteral("SELECT * FROM SETTING ORDER BY rowid LIMIT 1"));
  if (rs.eof()) return choice;
  if (!rs.isNull(QStringLiteral("PRINT_WAY"))) choice.printWay = rs.toInt(QStringLiteral("PRINT_WAY"));
  if (!rs.isNull(QStringLiteral("Printer"))) choice.printer = rs.toInt(QStringLiteral("Printer"));
  return choice;
}

int marginValue(const QString& text) {
  // Text that yields no number counts as 0. std::round takes halves away from zero, so 12.5
  // becomes 13 and -12.5 becomes -13. Clamping before the cast holds 40000 to 32767 and keeps the
  // conversion to int defined for huge numbers.
  const double value = std::round(readBoxNumber(text).value.value_or(0.0));
  return int(std::clamp(value, -32768.0, 32767.0));
}

ProfileSave SavePrinterProfile(const QString& localPath, const PrinterProfile& profile, bool adding) {
  const Database db = Database::open(localPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  QString kind = profile.kind.trimmed();
  Recordset row;
  if (adding) {
    const std::optional<QString> code = readCode(kind, 4);
    if (!code) return ProfileSave::CodeNotNumber;
    // Going through a number drops leading zeros: a code read as 007 is checked and stored as 7,
    // and so collides with an existing 7.
    kind = QString::number(code->toInt());
    if (db.scalar(QStringLiteral("SELECT count(*) FROM PRINTER WHERE KIND = ?"), {kind}).toInt() > 0)
      return ProfileSave::CodeInUse;
    // The condition 0 matches no row, so the recordset opens empty just to take the new one.
    row = Recordset::openTable(db, QStringLiteral("PRINTER"), QStringLiteral("0"));
    row.addNew();
  } else {
    row = Recordset::openTable(db, QStringLiteral("PRINTER"), QStringLiteral("KIND = ?"), {profile.kind},
                               QStringLiteral("rowid"));
    if (row.recordCount() == 0) return ProfileSave::NotFound;
    row.moveFirst();
    row.edit();
  }
  row.setValue(QStringLiteral("KIND"), kind);
  row.setValue(QStringLiteral("Name"), profile.name);
  for (int i = 0; i < kPrinterMarginCount; ++i)
    row.setValue(QString::fromLatin1(kPrinterMarginFields[i]), profile.margins[i].value_or(0));
  row.update();
  tx.commit();
  return ProfileSave::Saved;
}

void DeletePrinterProfile(const QString& localPath, const QString& kind) {
  const Database db = Database::open(localPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // The profile in use as SETTING names it (none named is profile 0), read before the codes move.
  const QVariant named = db.scalar(QStringLiteral("SELECT Printer FROM SETTING ORDER BY rowid LIMIT 1"));
  const QString inUse = named.isNull() || named.toString().isEmpty() ? QStringLiteral("0") : named.toString();
  // No row deleted means no profile has this code, so neither the other codes nor SETTING may be
  // touched.
  if (db.exec(QStringLiteral("DELETE FROM PRINTER WHERE KIND = ?"), {kind}) == 0) return;
  Recordset rest = Recordset::openTable(db, QStringLiteral("PRINTER"), {}, {}, kProfileOrder);
  // The profile in use stays in use under its new code; only when it was the one deleted does
  // profile 0 take its place. A code that names no profile is left as it was.
  QString nowInUse = inUse == kind ? QStringLiteral("0") : inUse;
  // Gives the remaining rows the codes 0, 1, 2 and so on, in their old order. With codes 0 to 3,
  // profile 3 in use and 1 deleted, 2 becomes 1, 3 becomes 2, and nowInUse ends as 2.
  int position = 0;
  for (rest.moveFirst(); !rest.eof(); rest.moveNext(), ++position) {
    const QString code = rest.text(QStringLiteral("KIND"));
    if (code == inUse && inUse != kind) nowInUse = QString::number(position);
    if (code == QString::number(position)) continue;
    rest.edit();
    rest.setValue(QStringLiteral("KIND"), QString::number(position));
    rest.update();
  }
  // SETTING is written only when the code in use has changed, or when it was Null or had no row.
  // Once the last profile is gone there is none to name, and SETTING stays as it was.
  if (rest.recordCount() > 0 && (nowInUse != inUse || named.isNull())) {
    Recordset setting = settingRow(db);
    setting.setValue(QStringLiteral("Printer"), nowInUse.toInt());
    setting.update();
  }
  tx.commit();
}

void SavePrintChoice(const QString& localPath, int printWay, int printer) {
  const Database db = Database::open(localPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  Recordset setting = settingRow(db);
  setting.setValue(QStringLiteral("PRINT_WAY"), printWay);
  setting.setValue(QStringLiteral("Printer"), printer);
  setting.update();
  tx.commit();
}

}  // namespace gvia
