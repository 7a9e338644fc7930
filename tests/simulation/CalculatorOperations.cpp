// The revaluation calculator beside the file card: a principal row of a file typed into the
// calculator as the office would type it (its sum, its date, the working date, its method with
// its terms, the judgment date where the card splits at it) comes to what the card counts for
// that row at the working date.

#include <cmath>

#include "CalculatorOperations.h"
#include "revaluation/FileDebt.h"
#include "revaluation/Operations.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/SherokhCalculator.h"

namespace gvia::sim {

using namespace Qt::StringLiterals;

namespace {

// The rows the calculator can be typed for: a dated row of a table whose rows are revalued, by a
// method the calculator offers with the terms the row keeps (a bank's table needs its table),
// not after a judgment that would split it.
bool typable(const PrincipalDebt& debt, const DebtRow& row) {
  if (!row.date.isValid() || row.date >= workDate() || row.faceValue) return false;
  if (debt.table == u"KRANOT_TVEA"_s || row.method == 2) return false;
  if (debt.judgmentDate.isValid() && debt.table == u"KRANOT"_s && row.method == 0)
    return row.date < debt.judgmentDate && debt.judgmentDate < workDate();
  return true;
}

class RevalueInCalculator : public Step {
 public:
  QString tik;
  int which = 0;  // of the file's rows the calculator can be typed for

  void checkPreconditions(const Model& m) const override { RC_PRE(m.files.contains(tik)); }
  void apply(Model&) const override {}

  void run(const Model& m, Office&) const override {
    performAndCheck(m, [&] { perform(m); }, [](Model&) {});
  }

 private:
  void perform(const Model& m) const {
    const SimFile& f = m.files.find(tik).value();
    const QString path = ctx().paths.MainMdbPath;
    RevaluationRun run;
    const PrincipalDebt debt = ReadPrincipalDebt(path, tik, f.type, true, JudgmentDateOf(path, tik));
    QList<DebtRow> rows;
    for (const DebtRow& r : debt.rows)
      if (typable(debt, r)) rows << r;
    if (rows.isEmpty()) return;  // nothing the calculator can be typed for
    const DebtRow& row = rows.at(which % rows.size());
    const bool cheques = debt.table == u"CHECKS"_s;
    const int method = cheques ? 0 : row.method;
    const bool judgment = debt.table == u"KRANOT"_s && method == 0 && debt.judgmentDate.isValid();

    SherokhRunInput in;
    in.sumText = QString::number(row.nominal, 'f', 3);
    in.startText = row.date.toString(u"dd/MM/yyyy"_s);
    in.endText = workDate().toString(u"dd/MM/yyyy"_s);
    in.useJudgment = judgment;
    in.judgmentText = judgment ? debt.judgmentDate.toString(u"dd/MM/yyyy"_s) : u"  /  /    "_s;
    in.method = method;
    in.methodName = SherokhMethodCaption(method);
    in.compoundMonthsText = row.months;
    in.rateText = QString::number(row.rate);
    const SherokhRunOutcome out = RunSherokhCalculation(in);
    if (out.result != SherokhRunResult::Calculated)
      RC_FAIL((u"the calculator refused principal "_s + row.numInTik + u": "_s + out.refusal).toStdString());
    // The calculator reads the sum to the agora: the card's row from the same sum.
    const double typed = std::round(row.nominal * 100.0) / 100.0;
    const double expected = row.nominal == 0.0 ? 0.0 : row.today * (typed / row.nominal);
    if (std::abs(out.value - expected) > 0.005)
      RC_FAIL((u"principal "_s + row.numInTik + u" of file "_s + tik + u" (method "_s + QString::number(method) +
               u"): calculator / card "_s + QString::number(out.value, 'f', 4) + u" / "_s +
               QString::number(expected, 'f', 4))
                  .toStdString());
    DeleteAllCalculations();
  }

  void show(std::ostream& os) const override {
    os << "revalue a principal of file " << tik.toStdString() << " in the revaluation calculator (row " << which
       << " of those it can be typed for)";
  }
};

}  // namespace

rc::Gen<StepPtr> anyCalculatorStep(const Model& m) {
  return rc::gen::exec([m]() -> StepPtr {
    auto c = std::make_shared<RevalueInCalculator>();
    const QStringList files = m.files.keys();
    if (!files.isEmpty()) c->tik = files.at(*rc::gen::inRange(0, int(files.size())));
    c->which = *rc::gen::inRange(0, 6);
    return c;
  });
}

}  // namespace gvia::sim
