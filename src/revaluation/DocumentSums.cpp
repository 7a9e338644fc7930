/*
 * Answers single questions about one file from Main.db: its balance, its payments, its cheques and
 * its principal of one kind. The sums first take an ActiveOrOwnRun and hold it to their end, so
 * that the reading and the interest steps beneath them work in one run. The action lists only
 * select rows and need no run.
 */
#include "revaluation/DocumentSums.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "reference/CodePickers.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainPath() { return ctx().paths.MainMdbPath; }

}  // namespace

double GetYitraPskdin(const QString& tikNum, const QDate& judgmentDate) {
  ActiveOrOwnRun run;
  // The debt reading chooses the principal table and the action-code list by the file's type, so
  // the type is fetched first.
  const QString sogTik =
      Database::open(mainPath()).scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tikNum}).toString();
  return ReadFileDebt(mainPath(), tikNum, sogTik, true, judgmentDate).YetraToday();
}

Recordset FileActionsOfClasses(const QString& tikNum, const QString& sogTik, const QStringList& classes) {
  QString marks;
  QVariantList values{tikNum, ActionListType(sogTik)};
  for (const QString& c : classes) {
    // One placeholder for each class, so two classes give "?, ?"; the values must stay in the
    // order of the marks: file, list type, classes.
    marks += marks.isEmpty() ? u"?"_s : u", ?"_s;
    values << c;
  }
  return OpenQuery(mainPath(),
                   u"SELECT PEOLOT.Scom, PEOLOT.TARPEOLA, PEOLOT.CODEPEOLA, SOGPEOLA.Name, PEOLOT.SIPOR"
                   " FROM PEOLOT INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
                   " WHERE PEOLOT.TikNum = ? AND SOGPEOLA.SOG_TIK = ? AND SOGPEOLA.Hatakh IN ("_s +
                       marks + u") ORDER BY PEOLOT.NUMINTIK ASC"_s,
                   values);
}

Recordset FilePayments(const QString& tikNum, const QString& sogTik) {
  return FileActionsOfClasses(tikNum, sogTik, {u"ts"_s});
}

double GetChecksSum(const QString& tikNum, bool revalue) {
  ActiveOrOwnRun run;
  // The same flag goes to the reading and to value(): a reading without revaluation adds 0 for
  // each row to the revalued total.
  return ReadPrincipalDebt(mainPath(), tikNum, u"01"_s, revalue, {}).All.value(revalue);
}

double GetKranotBySog(const QString& tikNum, const QString& kind, const QDate& to,
                      const QDate& judgmentDate) {
  ActiveOrOwnRun run;
  double total = 0.0;
  // Only the stored kind is trimmed, so `kind` must come without spaces around it.
  const Recordset rows = OpenQuery(mainPath(),
                                   u"SELECT SCHOM, TARKEREN FROM KRANOT WHERE TIKNUM = ? AND TRIM(SOGKRN) = ?"
                                   " ORDER BY NUMINTIK ASC"_s,
                                   {tikNum, kind});
  for (const QVariantList& r : rows.rows()) {
    if (r[0].isNull()) continue;
    const double amount = r[0].toDouble();
    // A principal without a date has nothing to run from: it counts at face value.
    const QDate date = r[1].isValid() ? dateFromStorage(r[1]) : QDate();
    // With a judgment on 10 March, a principal of 9 March gains interest and one of 10 March
    // counts as it is; without a valid judgment date every amount stays at face value.
    total += judgmentDate.isValid() && date.isValid() && date < judgmentDate
                 ? run->CourtInterest(amount, date, to, judgmentDate).value
                 : amount;
  }
  return total;
}

}  // namespace gvia
