#include "comm/files/KontWorkMode.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"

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
  const Recordset r = kont().query(u"SELECT ZOCI_NAME FROM INFORM WHERE rowid = "_s + kInformRow);
  return r.recordCount() == 0 ? QString() : r.text(u"ZOCI_NAME"_s);
}

void SaveWorkMode(const WorkModeChoice& choice) {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  if (!db.scalar(u"SELECT 1 FROM INFORM LIMIT 1"_s).isValid()) db.exec(u"INSERT INTO INFORM (OD_NUM) VALUES (NULL)"_s);
  const bool byId = choice.way == WorkWay::ByIdList, byLishka = choice.way == WorkWay::ByLishka;
  db.exec(u"UPDATE INFORM SET BYIDLIST = ?, BYLISHKALIST = ?, DO_DEL_TIKIM = ? WHERE rowid = "_s + kInformRow,
          {byId, byLishka, choice.doDelTikim});
  if (byId)
    db.exec(u"UPDATE INFORM SET ZOCI_NAME = ? WHERE rowid = "_s + kInformRow,
            {choice.zociName.trimmed().isEmpty() ? QVariant() : QVariant(choice.zociName)});
  tx.commit();
  OfficeSettings& o = ctx().office;
  o.ByIdList = byId;
  o.ByLishkaList = byLishka;
  o.ZociNameList = byId ? choice.zociName : QString();
  o.DoDelTikim = choice.doDelTikim;
}

int ClearWorkModeMarks() {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  const int cleared = db.exec(u"UPDATE TIK SET SIMON = NULL WHERE SIMON IN ('L', 'Z')"_s);
  tx.commit();
  return cleared;
}

QList<WorkListRow> LoadWorkList(WorkList list) {
  const ListTable t = tableOf(list);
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
  if (const QString problem = WorkListProblem(list, value); !problem.isEmpty()) throw GviaError(err::General, problem);
  const ListTable t = tableOf(list);
  QString v = value.trimmed();
  if (list == WorkList::LishkaList) v = v.rightJustified(2, u'0');
  const Database db = kont();
  if (row.rowid < 0) {
    db.exec(u"INSERT INTO %1 (%2) VALUES (?)"_s.arg(t.table, t.field), {v});
    return db.lastInsertRowId();
  }
  db.updateRow(t.table, row.rowid, {{t.field, v}}, {{t.field, row.value}});
  return row.rowid;
}

void DeleteWorkListRow(WorkList list, const WorkListRow& row) {
  const ListTable t = tableOf(list);
  kont().deleteRow(t.table, row.rowid, {{t.field, row.value}});
}

}  // namespace gvia
