/*
 * Keeps the work mode that decides which files count as the office's own, and the two lists it
 * relies on. A caller reads the settings row with FindWorkMode, turns it into a choice with
 * WorkModeOf, and gives the row back as held to SaveWorkMode, which writes the database first and
 * the settings in memory after. List rows likewise travel with the value that was read, so that a
 * change made elsewhere is noticed when they are written or deleted.
 */
#include "comm/files/KontWorkMode.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// The settings row is the first by the office's sender number, as the user settings read it.
const QString kInformRow = u"(SELECT rowid FROM INFORM ORDER BY OD_NUM, rowid LIMIT 1)"_s;

struct ListTable {
  QString table, field;
};
ListTable tableOf(WorkList list) {
  return list == WorkList::IdList ? ListTable{u"IDLIST"_s, u"ID"_s} : ListTable{u"BYLISHKALIST"_s, u"LISHKA"_s};
}

// Accepts only 0 to 9, so digits of other scripts are refused, and an empty text fails as well.
bool allDigits(const QString& text) {
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return !text.isEmpty();
}

}  // namespace

WorkWay SavedWorkWay() {
  const OfficeSettings& o = ctx().office;
  if (o.ByLishkaList) return WorkWay::ByLishka;
  if (o.ByIdList) return WorkWay::ByIdList;
  return WorkWay::All;
}

QString StoredZociName() {
  // With INFORM empty the subquery gives Null, which equals no rowid, so the result simply has no
  // rows.
  const Recordset r = kont().query(u"SELECT ZOCI_NAME FROM INFORM WHERE rowid = "_s + kInformRow);
  return r.recordCount() == 0 ? QString() : r.text(u"ZOCI_NAME"_s);
}

std::optional<Recordset> FindWorkMode() {
  Recordset r = kont().query(
      u"SELECT rowid, BYIDLIST, BYLISHKALIST, DO_DEL_TIKIM, ZOCI_NAME FROM INFORM WHERE rowid = "_s + kInformRow);
  if (r.recordCount() == 0) return std::nullopt;
  return r;
}

WorkModeChoice WorkModeOf(const Recordset& row) {
  WorkModeChoice choice;
  choice.way = row.value(u"BYLISHKALIST"_s).toBool() ? WorkWay::ByLishka
               : row.value(u"BYIDLIST"_s).toBool()   ? WorkWay::ByIdList
                                                     : WorkWay::All;
  choice.zociName = row.text(u"ZOCI_NAME"_s);
  choice.doDelTikim = row.value(u"DO_DEL_TIKIM"_s).toBool();
  return choice;
}

bool SaveWorkMode(const WorkModeChoice& choice, const std::optional<HeldRow>& held) {
  const bool byId = choice.way == WorkWay::ByIdList, byLishka = choice.way == WorkWay::ByLishka;
  QVariantMap values{{u"BYIDLIST"_s, byId}, {u"BYLISHKALIST"_s, byLishka}, {u"DO_DEL_TIKIM"_s, choice.doDelTikim}};
  // The name joins the written columns only in the identity-list way; the other ways leave the
  // stored one untouched. A blank name is stored as Null, any other exactly as typed, outer blanks
  // included.
  if (byId) values.insert(u"ZOCI_NAME"_s, choice.zociName.trimmed().isEmpty() ? QVariant() : QVariant(choice.zociName));
  const Database db = kont();
  // Immediate takes the write lock at the start, so no other workstation can add a settings row
  // between the check for one and the insert below.
  Transaction tx(db, Transaction::Mode::Immediate);
  if (held) {
    // Only the columns written count: a search name changed elsewhere is kept by the other ways.
    QVariantMap asRead;
    for (const QString& column : values.keys())
      if (held->asRead.contains(column)) asRead.insert(column, held->asRead.value(column));
    db.updateRow(u"INFORM"_s, held->rowid, values, asRead);
  } else {
    if (db.scalar(u"SELECT 1 FROM INFORM LIMIT 1"_s).isValid()) return false;
    db.insertRow(u"INFORM"_s, values);
  }
  tx.commit();
  // Memory changes only after the commit: if the update or the commit throws, the program goes on
  // with the mode it had.
  OfficeSettings& o = ctx().office;
  o.ByIdList = byId;
  o.ByLishkaList = byLishka;
  o.ZociNameList = byId ? choice.zociName : QString();
  o.DoDelTikim = choice.doDelTikim;
  return true;
}

int ClearWorkModeMarks() {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  // The mark becomes Null, not an empty text, because CountKontTikim takes only files whose SIMON
  // IS NULL.
  const int cleared = db.exec(u"UPDATE TIK SET SIMON = NULL WHERE SIMON IN ('L', 'Z')"_s);
  tx.commit();
  return cleared;
}

QList<WorkListRow> LoadWorkList(WorkList list) {
  const ListTable t = tableOf(list);
  // Table and column names can't be bound as values, so they are put into the text; they come only
  // from the fixed pairs of tableOf. Equal values are ordered by rowid.
  const Recordset r = kont().query(u"SELECT rowid, %1 FROM %2 ORDER BY %1, rowid"_s.arg(t.field, t.table));
  QList<WorkListRow> rows;
  for (const QVariantList& row : r.rows()) rows << WorkListRow{row.at(0).toLongLong(), row.at(1).toString()};
  return rows;
}

QString WorkListProblem(WorkList list, const QString& value) {
  const QString v = value.trimmed();
  if (list == WorkList::IdList)
    return allDigits(v) && v.size() <= 9 ? QString() : u"מספר ת.ז. הוא עד 9 ספרות."_s;
  return allDigits(v) && v.size() <= 2 ? QString() : u"קוד לשכה הוא מספר של ספרה אחת או שתיים."_s;
}

qint64 SaveWorkListRow(WorkList list, const WorkListRow& row, const QString& value) {
  // The check comes before the padding, so codeKey gets only digits of a fitting length: "5"
  // becomes "05" in the office list, while "123" is refused there.
  if (const QString problem = WorkListProblem(list, value); !problem.isEmpty()) throw GviaError(err::General, problem);
  const ListTable t = tableOf(list);
  QString v = value.trimmed();
  // Stored as the Execution Office sends them: an identity number with nine digits, an office
  // code with two.
  v = codeKey(v, list == WorkList::IdList ? u"000000000"_s : u"00"_s);
  const Database db = kont();
  if (row.rowid < 0) {
    // The insert and the reading of its id share one db, since SQLite keeps the last inserted id
    // per connection.
    db.exec(u"INSERT INTO %1 (%2) VALUES (?)"_s.arg(t.table, t.field), {v});
    return db.lastInsertRowId();
  }
  // The condition takes the value as it was read, not padded: a row stored as "5" is matched by
  // "5", though "05" is written over it.
  db.updateRow(t.table, row.rowid, {{t.field, v}}, {{t.field, row.value}});
  return row.rowid;
}

void DeleteWorkListRow(WorkList list, const WorkListRow& row) {
  const ListTable t = tableOf(list);
  kont().deleteRow(t.table, row.rowid, {{t.field, row.value}});
}

}  // namespace gvia
