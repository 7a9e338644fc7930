#include "revaluation/FileBalance.h"

#include <QStringList>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The contributions of rows (amount, date) in their order; rows lacking either are skipped.
double contributions(const Recordset& rows, RevaluationRun* run) {
  double total = 0.0;
  for (const QVariantList& r : rows.rows()) {
    if (r[0].isNull() || r[1].isNull()) continue;
    const QDate date = dateFromStorage(r[1]);
    if (!date.isValid()) continue;
    const double amount = r[0].toDouble();
    total += run ? run->CourtInterest(amount, date, ctx().login.WorkDate).value : amount;
  }
  return total;
}

}  // namespace

QString Get_YetraTik(const QString& tikNum, const QString& sogTik, bool revalue) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  std::optional<ActiveOrOwnRun> revaluing;
  if (revalue) revaluing.emplace();
  RevaluationRun* run = revaluing ? &**revaluing : nullptr;
  const double type = leadingValue(sogTik);
  // File types 01 to 07 keep their action codes under type 01.
  const QString actionListType = type >= 1 && type <= 7 ? u"01"_s : sogTik;

  // The principal part reads the rows themselves; a bank or a kind missing from its code table
  // does not take a debt out of the balance.
  double balance = 0.0;
  if (type == 1) {
    balance = contributions(
        db.query(u"SELECT SCHOM, TARSHTAR FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK"_s, {tikNum}), run);
  } else {
    balance = contributions(db.query(u"SELECT SCHOM, TARKEREN FROM KRANOT WHERE TIKNUM = ? "
                                     "AND SOGKRN IN ('01', '02', '03') ORDER BY NUMINTIK"_s,
                                     {tikNum}),
                            run);
  }

  auto group = [&](const QStringList& classes) {
    return contributions(
        db.query(u"SELECT PEOLOT.SCOM, PEOLOT.TARPEOLA FROM PEOLOT INNER JOIN SOGPEOLA "
                 "ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE WHERE PEOLOT.TIKNUM = ? AND SOGPEOLA.SOG_TIK = ? "
                 "AND PEOLOT.SCOM <> 0 AND SOGPEOLA.HATAKH IN (?, ?) ORDER BY PEOLOT.NUMINTIK"_s,
                 {tikNum, actionListType, classes.value(0), classes.value(1, classes.value(0))}),
        run);
  };
  const double fees = group({u"ag"_s, u"hz"_s});
  const double attorney1 = group({u"s1"_s});
  const double attorney2 = group({u"s2"_s});
  const double payments = group({u"ts"_s});
  balance = balance + fees + attorney1 + attorney2 - payments;
  return formatNumber(RoundCents(balance, RoundMode::HalfAwayFromZero), u"0.00"_s);
}

}  // namespace gvia
