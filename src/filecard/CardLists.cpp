#include "filecard/CardLists.h"

#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString ActionCodeGroup(const QString& sogTik) {
  bool ok = false;
  const int type = sogTik.trimmed().toInt(&ok);
  return ok && type >= 1 && type <= 7 ? u"01"_s : sogTik;
}

Recordset CardParties(const QString& path, const QString& table, const QString& tikNum) {
  const QString name = table.compare(u"ZOCIM"_s, Qt::CaseInsensitive) == 0 ? u"ZOCIM"_s : u"HIAVIM"_s;
  return OpenQuery(path, u"SELECT * FROM "_s + name + u" WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
}

Recordset CardActions(const QString& path, const QString& tikNum, const QString& sogTik) {
  return OpenQuery(
      path,
      u"SELECT PEOLOT.*, SOGPEOLA.CODE AS CODE, SOGPEOLA.Name AS NAME, SOGPEOLA.AutoScom AS AUTOSCOM,"
      " SOGPEOLA.HOVA_ZCOT AS HOVA_ZCOT, SOGPEOLA.Hatakh AS HATAKH, SOGPEOLA.SOG_TIK AS SOG_TIK"
      " FROM PEOLOT LEFT JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
      " WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ?"
      " ORDER BY PEOLOT.TARPEOLA, PEOLOT.NUMINTIK ASC"_s,
      {tikNum, ActionCodeGroup(sogTik)});
}

Recordset CardDiary(const QString& path, const QString& tikNum) {
  return OpenQuery(path,
                   u"SELECT DIARY.*, ADVOCATE.LNAME AS LNAME, ADVOCATE.FNAME AS FNAME,"
                   " SOGBITMISHPT.CODE AS CourtCode, TIKIM.TikHozlp AS TikHozlp"
                   " FROM DIARY LEFT JOIN ADVOCATE ON DIARY.AdvNum = ADVOCATE.NUM"
                   " LEFT JOIN SOGBITMISHPT ON SOGBITMISHPT.CODE = DIARY.SOGBITMISH"
                   " INNER JOIN TIKIM ON DIARY.TIKNUM = TIKIM.TikNum"
                   " WHERE DIARY.TIKNUM = ? ORDER BY DIARY.TAR, DIARY.Time"_s,
                   {tikNum});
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

void DeleteAction(const QString& path, const QString& tikNum, const QString& numInTik) {
  Database::open(path).exec(u"DELETE FROM PEOLOT WHERE TIKNUM = ? AND NUMINTIK = ?"_s, {tikNum, numInTik});
}

void DeleteDiaryEntry(const QString& path, qint64 num) {
  Database::open(path).exec(u"DELETE FROM DIARY WHERE NUM = ?"_s, {num});
}

}  // namespace gvia
