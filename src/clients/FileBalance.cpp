#include "clients/FileBalance.h"

#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

QList<std::pair<QString, double>> balanceFields(const FileBalance& b) {
  return {{u"KEREN"_s, b.KEREN()},
          {u"SCT"_s, b.SCT()},
          {u"HOZAOT"_s, b.HOZAOT()},
          {u"YETRA"_s, b.YETRA()},
          {u"TSHLOMIM"_s, b.TSHLOMIM()},
          {u"SHOLAM_TO_SCT"_s, b.SHOLAM_TO_SCT()},
          {u"SHOLAM_TO_PKDON"_s, b.SHOLAM_TO_PKDON()},
          {u"SHOLAM_TO_HOZAOT"_s, b.SHOLAM_TO_HOZAOT()},
          {u"HETABIL_M_LAKOH"_s, b.HETABIL_M_LAKOH()},
          {u"HOHZAR_L_LAKOH"_s, b.HOHZAR_L_LAKOH()},
          {u"YETRAT_PKDON"_s, b.YETRAT_PKDON()},
          {u"YETRAT_HOZAOT"_s, b.YETRAT_HOZAOT()},
          {u"YETRAT_SCT"_s, b.YETRAT_SCT()},
          {u"YETRAT_TIK"_s, b.YETRAT_TIK()}};
}

FileBalance CalcHeshbon(const QString& path, const QString& tikNum, const QString& sogTik, bool revalue) {
  const FileDebt d = ReadFileDebt(path, tikNum, sogTik, revalue);
  FileBalance b;
  // The debt of a bills file is its cheques; of any other, every principal that is neither legal
  // costs ("02") nor attorney fee ("03", with VAT), read from the table of the file's type.
  (d.principal.table == u"CHECKS"_s ? b.cheques : b.principal01) = d.principal.Debt.value(revalue);
  b.principal02 = d.principal.Kind02.value(revalue);
  b.principal03 = d.principal.Kind03.value(revalue);
  b.ts = d.Tshlom.value(revalue);
  b.hzag = d.Hozaot.value(revalue) + d.Agra.value(revalue);
  b.s1 = d.Sct1.value(revalue);
  b.s2 = d.Sct2.value(revalue);
  b.tas = d.HoavarSct.value(revalue);
  b.tap = d.HoavarPikadon.value(revalue);
  b.tl = d.Hitkabil.value(revalue);
  b.tal = d.Hohzar.value(revalue);
  b.tah = d.HoavarHozaot.value(revalue);
  return b;
}

}  // namespace gvia
