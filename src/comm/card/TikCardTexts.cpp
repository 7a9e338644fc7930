/*
 * Turns the records of a loaded card into the texts its labels show. The results are mostly arrays
 * or lists whose positions are the label indexes, so an entry may not be moved or left out without
 * changing the labels too. Only OfficeLawyerLine looks beyond its argument, at the context and the
 * database.
 */
#include "comm/card/TikCardTexts.h"

#include "comm/card/TikCard.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"

namespace gvia {

using namespace Qt::StringLiterals;

TikGeneralTexts GeneralTexts(const TikCardData& d) {
  const Recordset& t = d.tik;
  TikGeneralTexts g;
  // A missing number gives an empty text, which differs from a real zero. The withheld sums
  // further down show zero instead.
  const auto money = [&](const QString& f) {
    const std::optional<double> v = optionalNumber(t.value(f));
    return v ? moneyText(*v) : QString();
  };
  g.tik[0] = formatTikHozlp(d.tikNum);
  g.tik[1] = d.sogTikText;
  g.tik[2] = dateText(t.value(u"OPEN_DT"_s));
  g.tik[3] = d.statusText;
  static const QStringList agra{u"אגרה רגילה"_s, u"פטור מאגרה"_s, u"אגרה דחויה"_s};
  const QString agraK = t.text(u"AGRA_K"_s).trimmed();
  // Only the three known codes are used as an index, so a blank or other code leaves the text
  // empty.
  if (agraK == u"0"_s || agraK == u"1"_s || agraK == u"2"_s) g.tik[4] = agra.at(agraK.toInt());
  g.tik[5] = money(u"AGRA"_s);
  g.tik[6] = money(u"S_HOV_IN_P"_s);
  g.tik[7] = money(u"ITRAT_HAFK"_s);
  g.tik[8] = money(u"ITRAT_KSAF"_s);
  g.tik[9] = money(u"TASH_AL_H"_s);
  g.tik[10] = money(u"SCHUM_HOV"_s);
  g.tik[11] = dateText(t.value(u"IDKUN_DT_S"_s));
  g.tik[12] = t.text(u"OD_NUM"_s);
  g.tik[13] = t.text(u"OD_BANK"_s);
  g.tik[14] = t.text(u"OD_SNIF"_s);
  g.tik[15] = t.text(u"OD_HESHBON"_s);
  g.closeDt = dateText(t.value(u"CLOSE_DT"_s));
  // The reason and the sum are filled only when there is a closing date.
  if (!g.closeDt.isEmpty()) {
    static const QStringList reasons{u"היה ממונה"_s, u"בקשת זוכה"_s, u"החלטת רשם"_s, u"איפוס חייב"_s};
    const QString k = t.text(u"Cl_SIBA_K"_s).trimmed();
    // The length test is needed because the comparison is by text: "12" lies between "0" and "3"
    // and would index past the four reasons.
    if (k.size() == 1 && k >= u"0"_s && k <= u"3"_s) g.closeReason = reasons.at(k.toInt());
    if (const std::optional<double> v = optionalNumber(t.value(u"S_HOV_CL"_s))) g.closeSum = shekelText(*v);
  }
  g.ikuvKsfA = shekelText(optionalNumber(t.value(u"KSF_MEUKAV"_s)).value_or(0));
  g.ikuvKsfS = shekelText(optionalNumber(t.value(u"IKUV_KSF_S"_s)).value_or(0));
  g.ikuvDt = dateText(t.value(u"IKUV_AD_DT"_s));
  return g;
}

QStringList JudgmentTexts(const TikCardData& d) {
  QStringList texts(9);
  const Recordset& pd = d.pd;
  if (pd.recordCount() == 0) return texts;
  const QString fields[] = {u"BMSH_K"_s, u"BM_TIK_NUM"_s, u"YEAR"_s,      u"PD_DT"_s,
                            u"PD_K"_s,   u"IKUL_ZMANI"_s, u"BM_SUG_TIK"_s};
  // Index 3 is the only date. Index 5 gets its raw value here and is overwritten just below with
  // the text of the flag.
  for (int i = 0; i < 7; ++i) texts[i] = i == 3 ? dateText(pd.value(fields[i])) : pd.text(fields[i]);
  texts[5] = flagText(pd.value(u"IKUL_ZMANI"_s));
  texts[7] = d.courtText;
  texts[8] = d.pdKindText;
  return texts;
}

// Reads row 0 directly, so the result does not depend on the record the list stands on.
QString firstPartyName(const Recordset& parties) {
  if (parties.recordCount() == 0) return {};
  const QVariantList& first = parties.rows()[0];
  return first.at(parties.fieldIndex(u"L_NAME"_s)).toString() + u' ' +
         first.at(parties.fieldIndex(u"F_NAME"_s)).toString();
}

QStringList MeidaTexts(const Recordset& m) {
  const QString fields[] = {u"ADDRESS"_s,    u"ISHUV"_s,           u"MIKUD"_s,         u"SUG_KTOVET"_s,
                            u"YETZIA_DT"_s,  u"KNISA_DT"_s,        u"MAASIK_NAME"_s,   u"MAASIK_ADDRESS"_s,
                            u"MAAMAD"_s,     u"MAAMAD_REMARK"_s,   u"BANK_NUM"_s,      u"SNIF_NUM"_s,
                            u"ACOUNT_NUM"_s, u"MONTH_INCOME_DT"_s, u"YEAR_INCOME_DT"_s};
  QStringList texts;
  // Positions 4 and 5 are the exit and entry dates. MAAMAD appears twice: its raw value at 8 and
  // its text appended at 15.
  for (int i = 0; i < 15; ++i) texts << (i == 4 || i == 5 ? dateText(m.value(fields[i])) : m.text(fields[i]));
  texts << maamadText(m.value(u"MAAMAD"_s));
  return texts;
}

QString OfficeLawyerLine(const Recordset& tik) {
  // Without the first test, a file with a blank lawyer number would match an office that has no
  // number set.
  if (ctx().office.KontOdNum.isEmpty() || tik.text(u"OD_NUM"_s).trimmed() != ctx().office.KontOdNum)
    return {};
  return u"עו'ד מייצג זוכה - "_s + Database::open(ctx().paths.KontMdbPath)
                                       .scalar(u"SELECT NAME FROM INFORM ORDER BY rowid LIMIT 1"_s)
                                       .toString();
}

}  // namespace gvia
