#include "revaluation/DocumentSums.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Recordset.h"
#include "reference/CodePickers.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainPath() { return ctx().paths.MainMdbPath; }

// Amount and date of a row, both present.
bool present(const QVariantList& row) {
  return !row[0].isNull() && row[1].isValid() && dateFromStorage(row[1]).isValid();
}

}  // namespace

double GetYitraPskdin(const QString& tikNum, const QDate& judgmentDate) {
  ActiveOrOwnRun run;
  const QDate workDate = ctx().login.WorkDate;
  double principal = 0.0;
  const Recordset kranot = OpenQuery(
      mainPath(), u"SELECT SCHOM, TARKEREN FROM KRANOT WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
  for (const QVariantList& r : kranot.rows())
    if (present(r))
      principal += run->CourtInterest(r[0].toDouble(), dateFromStorage(r[1]), workDate, judgmentDate).value;

  // The file's own action-code list, so that a code kept under several file types counts once.
  const QVariant sogTik = OpenQuery(mainPath(), u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tikNum})
                              .rows()
                              .value(0)
                              .value(0);
  auto classes = [&](const QString& a, const QString& b) {
    double total = 0.0;
    const Recordset rows = OpenQuery(mainPath(),
                                     u"SELECT PEOLOT.SCOM, PEOLOT.TARPEOLA FROM PEOLOT INNER JOIN SOGPEOLA"
                                     " ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE WHERE PEOLOT.TIKNUM = ?"
                                     " AND SOGPEOLA.SOG_TIK = ? AND PEOLOT.SCOM <> 0"
                                     " AND SOGPEOLA.HATAKH IN (?, ?) ORDER BY PEOLOT.NUMINTIK ASC"_s,
                                     {tikNum, ActionListType(sogTik.toString()), a, b});
    for (const QVariantList& r : rows.rows())
      if (present(r)) total += run->CourtInterest(r[0].toDouble(), dateFromStorage(r[1]), workDate).value;
    return total;
  };
  const double expenses = classes(u"hz"_s, u"ag"_s);
  const double fees = classes(u"s1"_s, u"s2"_s);
  const double payments = classes(u"ts"_s, u"ts"_s);
  return principal + expenses + fees - payments;
}

Recordset FilePayments(const QString& tikNum, const QString& sogTik) {
  return OpenQuery(mainPath(),
                   u"SELECT PEOLOT.Scom, PEOLOT.TARPEOLA, PEOLOT.CODEPEOLA, SOGPEOLA.Name, PEOLOT.SIPOR"
                   " FROM PEOLOT INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
                   " WHERE PEOLOT.TikNum = ? AND SOGPEOLA.SOG_TIK = ? AND SOGPEOLA.Hatakh = 'ts'"
                   " ORDER BY PEOLOT.NUMINTIK ASC"_s,
                   {tikNum, ActionListType(sogTik)});
}

double GetChecksSum(const QString& tikNum, bool revalue) {
  ActiveOrOwnRun run;
  double total = 0.0;
  const Recordset checks = OpenQuery(
      mainPath(), u"SELECT SCHOM, TARSHTAR FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
  for (const QVariantList& r : checks.rows()) {
    if (!present(r)) continue;
    const double amount = r[0].toDouble();
    total += revalue ? run->CourtInterest(amount, dateFromStorage(r[1]), ctx().login.WorkDate).value : amount;
  }
  return total;
}

double GetKranotBySog(const QString& tikNum, const QString& kind, const QDate& to,
                      const QDate& judgmentDate) {
  ActiveOrOwnRun run;
  double total = 0.0;
  const Recordset rows = OpenQuery(mainPath(),
                                   u"SELECT KRANOT.SCHOM, KRANOT.TARKEREN FROM KRANOT INNER JOIN SOGKEREN"
                                   " ON KRANOT.SOGKRN = SOGKEREN.CODE WHERE KRANOT.TIKNUM = ?"
                                   " AND SOGKEREN.CODE = ? ORDER BY KRANOT.NUMINTIK ASC"_s,
                                   {tikNum, kind});
  for (const QVariantList& r : rows.rows()) {
    if (r[0].isNull()) continue;
    const double amount = r[0].toDouble();
    // A principal without a date has nothing to run from: it counts at face value.
    const QDate date = r[1].isValid() ? dateFromStorage(r[1]) : QDate();
    total += judgmentDate.isValid() && date.isValid() && date < judgmentDate
                 ? run->CourtInterest(amount, date, to, judgmentDate).value
                 : amount;
  }
  return total;
}

}  // namespace gvia
