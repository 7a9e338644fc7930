#include "clients/FileBalance.h"

#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "reference/CodePickers.h"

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

namespace {

bool isEmpty(const QVariant& value) { return value.isNull() || value.toString().trimmed().isEmpty(); }

// The amount of a row: as recorded, or revalued from its date to the working date.
double amountOf(const QVariant& sum, const QVariant& date, const Revaluer& revalue, const QDate& workDate) {
  const double value = sum.toDouble();
  return revalue ? revalue(value, dateFromStorage(date), workDate) : value;
}

}  // namespace

FileBalance CalcHeshbon(const QString& path, const QString& tikNum, const QString& sogTik,
                        const Revaluer& revalue, const QDate& workDate) {
  FileBalance b;
  const QString actionType = ActionListType(sogTik);

  // The principal: bills and cheques for type 1, the principal sums for every other type.
  const bool byCheques = leadingValue(sogTik) == 1;
  const Recordset principal = OpenQuery(
      path,
      byCheques
          ? u"SELECT SCHOM, TARSHTAR AS TAR, NULL AS SOGKRN FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK DESC"_s
          : u"SELECT SCHOM, TARKEREN AS TAR, SOGKRN FROM KRANOT WHERE TIKNUM = ? ORDER BY NUMINTIK DESC"_s,
      {tikNum});
  for (const QVariantList& row : principal.rows()) {
    if (isEmpty(row.at(0)) || isEmpty(row.at(1))) continue;
    const double amount = amountOf(row.at(0), row.at(1), revalue, workDate);
    if (byCheques) {
      b.cheques += amount;
      continue;
    }
    const QString kind = row.at(2).toString();
    if (kind == u"01"_s)
      b.principal01 += amount;
    else if (kind == u"02"_s)
      b.principal02 += amount;
    else if (kind == u"03"_s)
      b.principal03 += amount;
  }

  // The actions, one query per account class.
  const struct {
    QStringList classes;
    double* component;
  } kinds[] = {{{u"ts"_s}, &b.ts}, {{u"hz"_s, u"ag"_s}, &b.hzag}, {{u"s1"_s}, &b.s1},
               {{u"s2"_s}, &b.s2}, {{u"tas"_s}, &b.tas},          {{u"tap"_s}, &b.tap},
               {{u"tl"_s}, &b.tl}, {{u"tal"_s}, &b.tal},          {{u"tah"_s}, &b.tah}};
  for (const auto& kind : kinds) {
    const Recordset actions =
        OpenQuery(path,
                  u"SELECT PEOLOT.Scom, PEOLOT.TARPEOLA FROM PEOLOT LEFT JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = "
                  u"SOGPEOLA.CODE"
                  " WHERE PEOLOT.TikNum = ? AND SOGPEOLA.SOG_TIK = ? AND PEOLOT.Scom <> 0"
                  " AND SOGPEOLA.Hatakh IN (?, ?) ORDER BY PEOLOT.NUMINTIK DESC"_s,
                  {tikNum, actionType, kind.classes.first(), kind.classes.last()});
    for (const QVariantList& row : actions.rows()) {
      if (isEmpty(row.at(1))) continue;
      *kind.component += amountOf(row.at(0), row.at(1), revalue, workDate);
    }
  }
  return b;
}

}  // namespace gvia
