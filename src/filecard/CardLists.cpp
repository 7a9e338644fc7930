#include "filecard/CardLists.h"

#include <map>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "files/TikRecord.h"
#include "finance/Kranot.h"
#include "finance/Meshknt.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString ActionCodeGroup(const QString& sogTik) {
  bool ok = false;
  const int type = sogTik.trimmed().toInt(&ok);
  return ok && type >= 1 && type <= 7 ? u"01"_s : sogTik;
}

namespace {

// The name a numbered column stands for, names[0] for 1 and so on, as SQL (the names bound, in
// `params`); Null for any other number.
QString nameOfNumber(const QString& column, const QStringList& names, QVariantList& params) {
  QString name = u"CASE CAST(%1 AS INTEGER)"_s.arg(column);
  for (int i = 0; i < names.size(); ++i) {
    name += u" WHEN %1 THEN ?"_s.arg(i + 1);
    params << names.at(i);
  }
  return name + u" END"_s;
}

// A mortgage file's principal is its deed (the first MESHKNT row, as the file's debt reads it),
// one row "01" of kind "01" whose name (under the name `nameAs`) is the deed's kind, with the
// further columns a list wants.
ListQuery deedQuery(const QString& nameAs, const QString& columns, const QString& tikNum) {
  QVariantList params;
  const QString kind = nameOfNumber(u"SHTAR_K"_s, DeedKinds(), params);
  params << tikNum;
  return {u"SELECT '01' AS NUMINTIK, '01' AS SOGKRN, "_s + kind + u" AS "_s + nameAs +
              u", SHTAR_DT AS TARKEREN, SHTAR_HOV AS SCHOM, "_s + columns +
              u" FROM MESHKNT D WHERE TIKNUM = ? ORDER BY D.rowid LIMIT 1"_s,
          params};
}

}  // namespace

ListQuery CardListQuery(CardList list, const QString& tikNum, const QString& sogTik) {
  // The actions of the account lists, with their code's class; %1 narrows them.
  static const QString accountActions =
      u"SELECT PEOLOT.*, SOGPEOLA.CODE AS CODE, SOGPEOLA.Name AS NAME, SOGPEOLA.HOVA_ZCOT AS HOVA_ZCOT,"
      " SOGPEOLA.Hatakh AS HATAKH FROM PEOLOT INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
      " WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ?%1 ORDER BY PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC"_s;
  switch (list) {
    case CardList::Zocim:
      return {u"SELECT * FROM ZOCIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum}};
    case CardList::Hiavim:
      return {u"SELECT * FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum}};
    case CardList::Actions:
      // The account lists are cut from this list (AccountActionsOf, LawyerClientActionsOf): they
      // count on the six columns after the action's own, in this order.
      return {
          u"SELECT PEOLOT.*, SOGPEOLA.CODE AS CODE, SOGPEOLA.Name AS NAME, SOGPEOLA.AutoScom AS AUTOSCOM,"
          " SOGPEOLA.HOVA_ZCOT AS HOVA_ZCOT, SOGPEOLA.Hatakh AS HATAKH, SOGPEOLA.SOG_TIK AS SOG_TIK"
          " FROM PEOLOT LEFT JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
          " WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ?"
          " ORDER BY PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC"_s,
          {tikNum, ActionCodeGroup(sogTik)}};
    case CardList::Diary:
      return {
          u"SELECT DIARY.*, ADVOCATE.LNAME AS LNAME, ADVOCATE.FNAME AS FNAME,"
          " SOGBITMISHPT.CODE AS CourtCode, TIKIM.TikHozlp AS TikHozlp"
          " FROM DIARY LEFT JOIN ADVOCATE ON DIARY.AdvNum = ADVOCATE.NUM"
          " LEFT JOIN SOGBITMISHPT ON SOGBITMISHPT.CODE = DIARY.SOGBITMISH"
          " INNER JOIN TIKIM ON DIARY.TIKNUM = TIKIM.TikNum"
          " WHERE DIARY.TIKNUM = ? ORDER BY DIARY.TAR, DIARY.Time"_s,
          {tikNum}};
    case CardList::Principal: {
      const int type = sogTik.trimmed().toInt();
      if (type >= 2 && type <= 6)
        return {
            u"SELECT KRANOT.*, SOGKEREN.CODE AS CODE, SOGKEREN.NAME AS NAME FROM KRANOT"
            " LEFT JOIN SOGKEREN ON KRANOT.SOGKRN = SOGKEREN.CODE"
            " WHERE KRANOT.TIKNUM = ? ORDER BY KRANOT.NUMINTIK ASC"_s,
            {tikNum}};
      if (type == 7)
        return {
            u"SELECT KRANOT_KATZOV.*, SOGKERENKATZOV.NAME AS NAME FROM KRANOT_KATZOV"
            " LEFT JOIN SOGKERENKATZOV ON KRANOT_KATZOV.SOGKRN = SOGKERENKATZOV.CODE"
            " WHERE KRANOT_KATZOV.TIKNUM = ? ORDER BY KRANOT_KATZOV.NUMINTIK ASC"_s,
            {tikNum}};
      if (type == 8)
        return deedQuery(u"NAME"_s, u"'01' AS SOGHOV, SHTAR_NUM AS SHTARNUM, NULL AS BANK, NULL AS SNIF, NULL AS REM,"
                         " SHITATHISHOV, TAVLARIB, JOINMONTHS, AHOZRIBIT"_s,
                         tikNum);
      if (type == 77)
        return {
            u"SELECT KRANOT_TVEA.*, SOGKEREN_TVEA.NAME AS NAME FROM KRANOT_TVEA"
            " LEFT JOIN SOGKEREN_TVEA ON KRANOT_TVEA.SOGHOV = SOGKEREN_TVEA.CODE"
            " WHERE KRANOT_TVEA.TIKNUM = ? ORDER BY KRANOT_TVEA.NUMINTIK ASC"_s,
            {tikNum}};
      return {KranotKlaliOfTikSql(), {tikNum, sogTik}};
    }
    case CardList::Cheques:
      return {
          u"SELECT CHECKS.*, SOGBANK.NAME AS NAME FROM CHECKS LEFT JOIN SOGBANK"
          " ON CHECKS.BANK = SOGBANK.CODE WHERE CHECKS.TIKNUM = ? ORDER BY CHECKS.NUMINTIK ASC"_s,
          {tikNum}};
    case CardList::Remarks:
      return {u"SELECT * FROM REMARKS WHERE TIKNUM = ? ORDER BY REM_NUM ASC"_s, {tikNum}};
    case CardList::LawyerClient:
      return {accountActions.arg(u" AND SOGPEOLA.Hatakh IN ('tl','tap','tas','tah','tal')"_s),
              {tikNum, ActionCodeGroup(sogTik)}};
    case CardList::AccountActions:
      // An action the file account counts by its code's class stands in it also when the code
      // has no debit or credit mark.
      return {accountActions.arg(u" AND (SOGPEOLA.HOVA_ZCOT <> '' OR SOGPEOLA.Hatakh IN ('ts','hz','ag','s1','s2'))"
                                 u" AND PEOLOT.Scom <> 0"_s),
              {tikNum, ActionCodeGroup(sogTik)}};
  }
  return {};
}

ListQuery PrincipalReportQuery(const QString& tikNum, const QString& sogTik) {
  const int type = sogTik.trimmed().toInt();
  if (type >= 2 && type <= 6)
    return {u"SELECT * FROM KRANOT_SOGKRN_SHITA WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum}};
  // The other tables name their kind, date and method columns their own way.
  const QString method =
      u" LEFT JOIN SOGHISHOV ON CAST(SOGHISHOV.CODE AS INTEGER) = CAST(P.%1 AS INTEGER)"
      " WHERE P.TIKNUM = ?%2 ORDER BY P.NUMINTIK ASC"_s;
  if (type == 7)
    return {
        u"SELECT P.NUMINTIK, P.SOGKRN, K.NAME AS \"SOGKEREN.NAME\", P.KERENDATE AS TARKEREN, P.SCHOM,"
        " SOGHISHOV.NAME AS \"SOGHISHOV.NAME\" FROM KRANOT_KATZOV P"
        " LEFT JOIN SOGKERENKATZOV K ON K.CODE = P.SOGKRN"_s +
            method.arg(u"SHITAHISH"_s, QString()),
        {tikNum}};
  if (type == 8) {
    return deedQuery(u"\"SOGKEREN.NAME\""_s,
                     u"(SELECT NAME FROM SOGHISHOV WHERE CAST(SOGHISHOV.CODE AS INTEGER) ="
                     " CAST(D.SHITATHISHOV AS INTEGER) LIMIT 1) AS \"SOGHISHOV.NAME\""_s,
                     tikNum);
  }
  if (type == 77) {
    // A bank debt's column holds the bank's calculation kind, named from the bank's kinds.
    QVariantList params;
    const QString kind = nameOfNumber(u"P.SHITATHISHOV"_s, BankCalculationKinds(), params);
    params << tikNum;
    return {u"SELECT P.NUMINTIK, P.SOGHOV AS SOGKRN, K.NAME AS \"SOGKEREN.NAME\", P.TARKEREN, P.SCHOM, "_s + kind +
                u" AS \"SOGHISHOV.NAME\" FROM KRANOT_TVEA P LEFT JOIN SOGKEREN_TVEA K ON K.CODE = P.SOGHOV"
                " WHERE P.TIKNUM = ? ORDER BY P.NUMINTIK ASC"_s,
            params};
  }
  // A general principal's kind is one of its file type's kinds; a principal whose kind the type
  // does not list is printed all the same.
  return {
      u"SELECT P.NUMINTIK, P.SOGHOV AS SOGKRN, K.NAME AS \"SOGKEREN.NAME\", P.TARKEREN, P.SCHOM,"
      " SOGHISHOV.NAME AS \"SOGHISHOV.NAME\" FROM KRANOT_KLALI P LEFT JOIN SOGKEREN_KLALI K"
      " ON K.CODE = P.SOGHOV AND K.SOG_TIK = ?"_s +
          method.arg(u"SHITATHISHOV"_s, QString()),
      {sogTik, tikNum}};
}

std::optional<ListQuery> TabExportQuery(int tab, const QString& tikNum, const QString& sogTik) {
  static const std::map<int, CardList> lists{
      {1, CardList::Zocim}, {2, CardList::Hiavim},  {3, CardList::Actions},     {6, CardList::AccountActions},
      {7, CardList::Diary}, {8, CardList::Remarks}, {9, CardList::LawyerClient}};
  if (tab == 4)
    return CardListQuery(sogTik.trimmed().toInt() == 1 ? CardList::Cheques : CardList::Principal, tikNum,
                         sogTik);
  const auto it = lists.find(tab);
  if (it == lists.end()) return std::nullopt;
  return CardListQuery(it->second, tikNum, sogTik);
}

namespace {
Recordset openList(const QString& path, CardList list, const QString& tikNum, const QString& sogTik = {}) {
  const ListQuery q = CardListQuery(list, tikNum, sogTik);
  return OpenQuery(path, q.sql, q.params);
}

// The list with the row id of its table before the columns it shows, which the export and the
// account lists count on.
Recordset openListWithRowId(const QString& path, CardList list, const QString& table, const QString& tikNum,
                            const QString& sogTik = {}) {
  ListQuery q = CardListQuery(list, tikNum, sogTik);
  static const QString select = u"SELECT "_s;
  q.sql.insert(select.size(), table + u".rowid AS rowid, "_s);
  return OpenQuery(path, q.sql, q.params);
}

// The row of a list as its table's row: deleted only while it holds what was read. The columns
// of sameRecord are those that name the record: another value there is another record under
// the id, and the one read counts as deleted.
void deleteListRow(const QString& path, const QString& table, const Recordset& row,
                   const QStringList& sameRecord) {
  const Database db = Database::open(path);
  Transaction transaction(db, Transaction::Mode::Immediate);
  const HeldRow held = HeldRowOf(db, table, row);
  const Recordset now = db.query(u"SELECT * FROM %1 WHERE rowid = ?"_s.arg(table), {held.rowid});
  if (now.recordCount() == 0) return;
  QVariantMap identity;
  for (auto it = held.asRead.cbegin(); it != held.asRead.cend(); ++it)
    if (sameRecord.contains(it.key(), Qt::CaseInsensitive)) identity.insert(it.key(), now.value(it.key()));
  if (!held.changedIn(identity).isEmpty()) return;
  db.deleteRow(table, held.rowid, held.asRead);
  transaction.commit();
}
}  // namespace

Recordset CardParties(const QString& path, const QString& table, const QString& tikNum) {
  return openList(
      path, table.compare(u"ZOCIM"_s, Qt::CaseInsensitive) == 0 ? CardList::Zocim : CardList::Hiavim, tikNum);
}

Recordset CardActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  return openListWithRowId(path, CardList::Actions, u"PEOLOT"_s, tikNum, sogTik);
}

Recordset CardDiary(const QString& path, const QString& tikNum) {
  return openListWithRowId(path, CardList::Diary, u"DIARY"_s, tikNum);
}

Recordset CardPrincipalRows(const QString& path, const QString& tikNum, const QString& sogTik) {
  return openList(path, CardList::Principal, tikNum, sogTik);
}

Recordset CardCheques(const QString& path, const QString& tikNum) {
  return openList(path, CardList::Cheques, tikNum);
}

const QStringList& MethodList() {
  static const QStringList list{
      u"פסיקת ריבית - כלל (3)"_s, u"הלנת שכר - כלל (1)"_s, u"ריבית של הבנק , טבלה - כלל (7)"_s,
      u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s, u"ריבית דריבית קרן צמודה  - כלל (8)"_s};
  return list;
}

QString MethodListText(int method) {
  return method >= 0 && method < MethodList().size() ? MethodList().at(method) : QString();
}

QString PrincipalFrameOf(const QString& sogTik) {
  bool ok = false;
  const int type = sogTik.trimmed().toInt(&ok);
  if (ok && type == 1) return u"FrameChecks"_s;
  if (ok && type >= 2 && type <= 6) return u"FrameKranot"_s;
  if (ok && type == 7) return u"FrameKranotKazov"_s;
  return u"FrameKranotTvea"_s;
}

QString StatusTextOf(const QVariant& simon1) {
  const int position = simon1.isNull() ? 0 : simon1.toString().trimmed().toInt();
  const QStringList& list = StatusTik();
  return position >= 0 && position < list.size() ? list.at(position) : QString();
}

void DeleteAction(const QString& path, const Recordset& row) {
  // The ledger's own delete, so that a payment takes its parts and an opening its fees.
  DeleteAction(path, row.text(u"TikNum"_s), row.text(u"NUMINTIK"_s), row.text(u"CODEPEOLA"_s), ActionAsRead(row));
}

void DeleteDiaryEntry(const QString& path, const Recordset& row) {
  deleteListRow(path, u"DIARY"_s, row, {u"NUM"_s});
}

}  // namespace gvia
