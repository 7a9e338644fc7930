#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

// The balance of one internal file as the files-of-client report shows and stores it: what the
// debt is made of (principal, expenses, attorney fees), what was paid, what was transferred on
// account of each part, what passed between the office and the creditor for expenses, and what
// remains. Amounts are taken as recorded (nominal) or each revalued from its own date to the
// working date.

namespace gvia {

struct FileBalance {
  // The components, each a plain sum.
  double cheques = 0, principal01 = 0, principal02 = 0, principal03 = 0;
  double ts = 0, hzag = 0, s1 = 0, s2 = 0, tas = 0, tap = 0, tl = 0, tal = 0, tah = 0;

  // The results, named after the TIKIM fields that store them.
  double KEREN() const { return cheques + principal01; }
  double HOZAOT() const { return hzag + principal02; }
  double SCT() const { return principal03 + s1 + s2; }
  double SHOLAM_TO_PKDON() const { return tap; }
  double SHOLAM_TO_HOZAOT() const { return tah; }
  double SHOLAM_TO_SCT() const { return tas; }
  double HETABIL_M_LAKOH() const { return tl; }
  double HOHZAR_L_LAKOH() const { return tal; }
  double YETRAT_PKDON() const { return KEREN() - SHOLAM_TO_PKDON() + HETABIL_M_LAKOH() - HOHZAR_L_LAKOH(); }
  double YETRAT_HOZAOT() const { return HOZAOT() - SHOLAM_TO_HOZAOT(); }
  double YETRAT_SCT() const { return SCT() - SHOLAM_TO_SCT(); }
  double YETRA() const { return KEREN() + HOZAOT() + SCT(); }
  double TSHLOMIM() const { return ts; }
  double YETRAT_TIK() const { return YETRA() - TSHLOMIM(); }
};

// The fourteen stored balance fields with their values, in the order the report writes them.
QList<std::pair<QString, double>> balanceFields(const FileBalance& balance);

// The balance of a file on the office database at the path, from the file's debt as the
// internal card reads it (ReadFileDebt): nominal, or with `revalue` each amount brought to the
// working date (principal rows by their own method, charging actions by court interest, the
// payments as they paid the debt: SettledPaymentsToday) in the active RevaluationRun.
FileBalance CalcHeshbon(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue);

}  // namespace gvia
