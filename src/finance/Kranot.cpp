/*
 * Reads and writes the numbered rows of the principal and cheque tables and turns a principal
 * window's entry into column values. A NumberedRows carries a table name and perhaps an index
 * name, and its methods build their SQL or index seek from these, so the same code serves tables
 * of different files. A row goes from find() or another read through held(), whose snapshot
 * update() and remove() pass on for comparison with the stored row. Adding, rewriting and deleting
 * each run in an immediate transaction of their own.
 */
#include "finance/Kranot.h"

#include <QDate>
#include <cmath>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/IndexedTable.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "parties/PartyRecords.h"
#include "schema/builders/PrincipalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database mainDb() { return Database::open(ctx().paths.MainMdbPath); }

}  // namespace

// The type is read through the caller's connection: inside an immediate transaction no other
// writer can change it between this check and the insert that follows.
void RequirePrincipalTableOfTik(const Database& db, const QString& tikNum, const QString& table) {
  const QString sogTik = db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).toString();
  if (DebtTableOf(sogTik).compare(table, Qt::CaseInsensitive) == 0) return;
  throw GviaError(err::General,
                  u"התיק %1 הוא עכשיו מסוג %2, וסכומי הקרן של סוג זה נרשמים בחלון אחר; הקרן לא נשמרה. יש לסגור "
                  u"את החלון ולפתוח את הקרנות שוב מכרטיס התיק."_s.arg(tikNum, sogTik.trimmed()));
}

const NumberedRows& kranotRows() {
  static const NumberedRows rows{u"KRANOT"_s, u"TikNum_TikKeren"_s};
  return rows;
}

// No index is named here, so find() selects the row by SQL and the row brings its rowid with it.
const NumberedRows& kranotKatzovRows() {
  static const NumberedRows rows{u"KRANOT_KATZOV"_s, QString()};
  return rows;
}

const NumberedRows& kranotKlaliRows() {
  static const NumberedRows rows{u"KRANOT_KLALI"_s, QString()};
  return rows;
}

const NumberedRows& kranotTveaRows() {
  static const NumberedRows rows{u"KRANOT_TVEA"_s, QString()};
  return rows;
}

const NumberedRows& checksRows() {
  static const NumberedRows rows{u"CHECKS"_s, u"TikNum_TikCheck"_s};
  return rows;
}

// Only the highest number counts, so a gap is not filled: a file holding "01" and "03" gets "04".
std::optional<QString> NumberedRows::nextNumber(const QString& tikNum) const {
  // Numbers are stored with two digits, so the text order is the numeric order.
  const Recordset rows = OpenQuery(
      ctx().paths.MainMdbPath,
      u"SELECT NUMINTIK FROM %1 WHERE TIKNUM = ? ORDER BY NUMINTIK DESC LIMIT 1"_s.arg(table), {tikNum});
  return NextNumberAfter(rows.recordCount() == 0 ? QString() : rows.text(u"NUMINTIK"_s));
}

std::optional<Recordset> NumberedRows::find(const QString& tikNum, const QString& numInTik) const {
  // Both ways find the same pair. The query selects the rowid by name because "*" alone leaves it
  // out; a row from the index seek may come without one, and held() then looks it up.
  if (index.isEmpty()) {
    Recordset row =
        OpenQuery(ctx().paths.MainMdbPath,
                  u"SELECT rowid AS rowid, * FROM %1 WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s.arg(table),
                  {tikNum, numInTik});
    if (row.recordCount() == 0) return std::nullopt;
    return row;
  }
  IndexedTable rows = OpenTableIndexed(ctx().paths.MainMdbPath, table, index);
  if (!rows.seek(u"="_s, {tikNum, numInTik})) return std::nullopt;
  return rows.current();
}

bool NumberedRows::add(const QVariantMap& values, bool anyFileType) const {
  const Database db = mainDb();
  // The write lock is taken before the number is looked up, so two workstations cannot both find
  // it free and insert the same pair.
  Transaction transaction(db, Transaction::Mode::Immediate);
  const QVariant taken = db.scalar(u"SELECT 1 FROM %1 WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s.arg(table),
                                   {values.value(u"TIKNUM"_s), values.value(u"NUMINTIK"_s)});
  if (taken.isValid()) return false;
  RequireTikOnRecord(db, values.value(u"TIKNUM"_s).toString());
  if (!anyFileType) RequirePrincipalTableOfTik(db, values.value(u"TIKNUM"_s).toString(), table);
  db.insertRow(table, values);
  transaction.commit();
  return true;
}

HeldRow NumberedRows::held(const Recordset& row) const {
  // A recordset standing past its last row gives an empty HeldRow, with no row behind it to write
  // to.
  if (row.eof()) return {};
  const Database db = mainDb();
  HeldRow held = HeldRowOf(db, table, row);
  if (row.fieldIndex(u"rowid"_s) < 0) {
    const QVariant rowid =
        db.scalar(u"SELECT rowid FROM %1 WHERE TIKNUM = ? AND NUMINTIK = ? LIMIT 1"_s.arg(table),
                  {row.value(u"TIKNUM"_s), row.value(u"NUMINTIK"_s)});
    // 0 means that no row with this file and number is stored any more.
    held.rowid = rowid.isValid() ? rowid.toLongLong() : 0;
  }
  return held;
}

void NumberedRows::update(const HeldRow& row, const QVariantMap& values) const {
  const Database db = mainDb();
  Transaction transaction(db, Transaction::Mode::Immediate);
  // The check runs inside the write's own transaction, so what it finds still holds when the row
  // is rewritten.
  RequireOwnNumberInFile(db, table, row.rowid, values);
  db.updateRow(table, row.rowid, values, row.asRead);
  transaction.commit();
}

void NumberedRows::remove(const HeldRow& row) const {
  const Database db = mainDb();
  Transaction transaction(db, Transaction::Mode::Immediate);
  db.deleteRow(table, row.rowid, row.asRead);
  transaction.commit();
}

void NumberedRows::removeShown(const HeldRow& row) const {
  // remove() reports a changed row and a vanished one by the same error number. now() tells them
  // apart: nullopt ends the call quietly, while a row still there lets the original error through
  // to the window.
  try {
    remove(row);
  } catch (const GviaError& e) {
    // Gone there: deleted as asked.
    if (e.number() == err::RecordDeleted && !now(row)) return;
    throw;
  }
}

std::optional<Recordset> NumberedRows::now(const HeldRow& row) const {
  Recordset stored =
      OpenQuery(ctx().paths.MainMdbPath,
                u"SELECT rowid AS rowid, * FROM %1 WHERE rowid = ? LIMIT 1"_s.arg(table), {row.rowid});
  if (stored.recordCount() == 0) return std::nullopt;
  // A window never changes a row's file or number: a row of the id with others is another one.
  QVariantMap identity;
  // Only the file and number are compared, so an edit to another column does not make the row a
  // different record. Names are matched without regard to case because tables spell them
  // differently, and the held spelling stays the key.
  for (const QString& column : row.asRead.keys())
    if (column.compare(u"TIKNUM"_s, Qt::CaseInsensitive) == 0 ||
        column.compare(u"NUMINTIK"_s, Qt::CaseInsensitive) == 0)
      identity.insert(column, stored.value(column));
  if (!row.changedIn(identity).isEmpty()) return std::nullopt;
  return stored;
}

// The position is the stored value less one, so the first entry is kind 1. Reordering the list or
// inserting into it would give stored rows another kind's name.
const QStringList& BankCalculationKinds() {
  static const QStringList kinds{u"חח\"ד"_s,   u"חש\"ק"_s, u"פיגורים"_s,        u"לפי החוק (לשיק/שטר)"_s,
                                 u"הלוואה"_s, u"מט\"ח"_s, u"לפי חוק ערבות"_s};
  return kinds;
}

// The placeholders are bound in the order they stand in the text: file number first, then file
// type. The name comes from a subquery with LIMIT 1 and not from a join, so a code listed twice
// cannot show one principal twice.
QString KranotKlaliOfTikSql() {
  return u"WITH P AS (SELECT * FROM KRANOT_KLALI WHERE TIKNUM = ?) SELECT P.*, (SELECT K.NAME FROM"
         " SOGKEREN_KLALI K WHERE K.SOG_TIK = ? AND K.CODE = P.SOGHOV ORDER BY K.rowid LIMIT 1) AS NAME"
         " FROM P ORDER BY P.NUMINTIK ASC"_s;
}

QVariantMap KerenColumns(const KerenEntry& entry) {
  QVariantMap values;
  values.insert(u"TIKNUM"_s, entry.tikNum);
  // "3" becomes "03": nextNumber() sorts NUMINTIK as text and depends on the leading zero.
  values.insert(u"NUMINTIK"_s, formatNumber(leadingValue(entry.numInTik), u"00"_s));
  values.insert(u"SOGKRN"_s, CodeOfListItem(entry.sogKrn));
  // An emptied date box is stored empty: the principal then has no date to grow from.
  const std::optional<QDate> date = typedDate(entry.date);
  values.insert(u"TARKEREN"_s, date ? QVariant(*date) : QVariant());
  const double sum = typedMoney(entry.sum);
  if (sum > 0) values.insert(u"SCHOM"_s, sum);
  values.insert(u"SHITATHISHOV"_s, entry.method);
  values.insert(u"AhozRibit"_s, typedValue(entry.ahozRibit));
  values.insert(u"JoinMonths"_s, entry.joinMonths);
  // No table chosen (a principal stored without one, of a method that takes none) is stored empty.
  const QString table = CodeOfListItem(entry.tavlaRib);
  values.insert(u"TAVLARIB"_s, table.isEmpty() ? QVariant() : QVariant(table));
  values.insert(u"REM"_s, entry.rem.left(30));
  values.insert(u"Hatakh"_s, entry.hatakh);
  return values;
}

// A text without a dash comes back whole, and one that starts with a dash gives an empty code.
QString CodeOfListItem(const QString& item) { return item.section(u'-', 0, 0).trimmed(); }

// An empty box reads as 0 and so is refused for methods 2 to 4. Other methods pass whatever the
// months say.
QString JoinMonthsRefusal(int method, const QString& months) {
  if (method < 2 || method > 4 || leadingValue(months) >= 1) return {};
  return u"בשיטת חישוב זו הריבית מצטרפת לקרן כל מספר חודשים: יש להקליד מספר חודשים, 1 לפחות."_s;
}

// Only blankness is tested, with spaces counting as no table; whether the chosen table exists is
// not looked up here.
QString BankTableRefusal(int method, const QString& table) {
  if (method != 2 || !table.trimmed().isEmpty()) return {};
  return u"בשיטת חישוב 2 הריבית נלקחת מטבלת ריבית של בנק: יש לבחור טבלת בנק. אם אין עדיין טבלאות בנק, יש "
         u"להזין אותן תחילה בטבלאות הבנקים, או לבחור שיטת חישוב אחרת."_s;
}

// The percent was added on top of the net sum, so it is divided out and not subtracted: 100 at 17
// percent is 100 / 1.17 = 85.4701, stored as 85.47.
double SumWithoutVat(double sum, double vatPercent) {
  return std::round(sum / (vatPercent / 100.0 + 1.0) * 100.0) / 100.0;
}

}  // namespace gvia
