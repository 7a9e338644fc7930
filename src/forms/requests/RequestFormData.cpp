#include "forms/requests/RequestFormData.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "comm/mail/MailEvents.h"
#include "revaluation/FileBalance.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The revaluation behind the forms' debt, in one place: the file's balance revalued to the
// working date by the revaluation's computing core (Get_YetraTik runs on it).
double fileDebtToday(const QString& tikNum) {
  const Recordset tik =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (tik.eof()) return 0.0;
  return leadingValue(Get_YetraTik(tikNum, tik.text(u"Sog_Tik"_s), true));
}

}  // namespace

RequestBatchState& requestBatch() {
  static RequestBatchState state;
  return state;
}

QString RequestDebtToday(const QString& tikNum) {
  if (leadingValue(tikNum) <= 0) return u"0"_s;
  return shortestNumberText(fileDebtToday(tikNum));
}

QList<BatchRow> ReadTofisToMany() {
  QList<BatchRow> rows;
  Recordset rs = OpenQuery(ctx().paths.LocalMdbPath, u"SELECT TIK, HIAV FROM TOFIS_TO_MANY ORDER BY TIK, HIAV"_s);
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const bool complete = !rs.value(u"TIK"_s).isNull() && !rs.value(u"HIAV"_s).isNull();
    rows.push_back({rs.text(u"TIK"_s), rs.text(u"HIAV"_s), complete});
  }
  return rows;
}

std::optional<QString> TikHozlpOfTik(const QString& tikNum) {
  const Recordset rs =
      OpenQuery(ctx().paths.MainMdbPath, u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (rs.eof() || rs.value(u"TikHozlp"_s).isNull() || rs.text(u"TikHozlp"_s).trimmed().isEmpty()) return {};
  return rs.text(u"TikHozlp"_s).trimmed();
}

QString TikStatusText(const QString& tikHozlp) {
  const Recordset rs = OpenQuery(ctx().paths.KontMdbPath, u"SELECT Status FROM TIK WHERE NUM = ?"_s, {tikHozlp});
  const int status = rs.eof() ? 0 : rs.value(u"Status"_s).toInt();
  return GetTeurFromTables1(u"0002"_s, QString::number(status).rightJustified(4, u'0'));
}

QString HiavActiveText(const QString& tikHozlp, const QString& hiavNum) {
  const Recordset rs = OpenQuery(ctx().paths.KontMdbPath, u"SELECT PAIL FROM HAIAV WHERE NUM_TIK = ? AND NUM = ?"_s,
                                 {tikHozlp, hiavNum});
  const int pail = rs.eof() ? 0 : rs.value(u"PAIL"_s).toInt();
  return pail == 1 ? u"כן"_s : pail == 0 ? u"לא"_s : QString();
}

}  // namespace gvia
