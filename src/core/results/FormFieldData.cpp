#include "core/results/FormFieldData.h"

#include "core/context/AppContext.h"
#include "core/data/ActionMeanings.h"
#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"

namespace gvia {

namespace {

using namespace Qt::StringLiterals;

// A field counts as present when it is not Null; an empty text is present.
bool present(const Recordset& rs, const QString& field) { return !rs.isNull(field); }

// The field's text when it holds a number above zero, otherwise the empty text.
QString positiveNumber(const Recordset& rs, const QString& field) {
  if (!present(rs, field)) return {};
  const QString text = rs.text(field);
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  return ok && value > 0 ? text : QString();
}

// The separator and the field's text when the field is present, otherwise nothing.
QString part(const Recordset& rs, const QString& field, const QString& separator) {
  return present(rs, field) ? separator + rs.text(field) : QString();
}

// LNAME, then a blank and FNAME when FNAME is present.
QString fullName(const Recordset& rs) { return rs.text(u"LNAME"_s) + part(rs, u"FNAME"_s, u" "_s); }

// The party's identity number: a number above zero, or, for one identified by passport (kind
// 5), the passport's number as stored, letters and all.
QString identity(const Recordset& rs) {
  if (present(rs, u"ZEHOI"_s) && rs.text(u"ZEHOI"_s).trimmed().toInt() == 5 && present(rs, u"Id"_s)) {
    bool numeric = false;
    rs.text(u"Id"_s).trimmed().toDouble(&numeric);
    if (!numeric) return rs.text(u"Id"_s).trimmed();
  }
  return positiveNumber(rs, u"Id"_s);
}

// The file's creditor is its lowest-numbered one: "01" when the file has it, the next one up
// when "01" was deleted (a deletion does not renumber the others).
void loadCreditor(const QString& main, const QString& tikNum, Madbika& m) {
  const Recordset rs = OpenQuery(
      main, u"SELECT * FROM ZOCIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC, rowid LIMIT 1"_s, {tikNum});
  if (rs.eof()) return;
  m.MadbikaMainZoci = fullName(rs);
  m.MadbikaZociId = identity(rs);
  const QString mikud = PostalCodeShown(rs.text(u"MIKUD"_s));
  m.MadbikaZociAddress = part(rs, u"STREET"_s, u" "_s) + part(rs, u"STNUM"_s, u" "_s) +
                         part(rs, u"CITY"_s, u" , "_s) + (mikud.isEmpty() ? QString() : u" "_s + mikud);
}

void loadDebtor(const QString& main, const QString& tikNum, const QString& hiavNum, Madbika& m) {
  const Recordset rs =
      OpenQuery(main, u"SELECT * FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ?"_s, {tikNum, hiavNum});
  if (rs.eof()) return;
  m.MadbikaHiavName = fullName(rs);
  m.MadbikaHiavId = identity(rs);
  m.MadbikaHiavAddress = part(rs, u"STREET"_s, u" "_s) + part(rs, u"STNUM"_s, u" "_s);
  m.MadbikaHiavCity = rs.text(u"CITY"_s);
  m.MadbikaHiavMikud = PostalCodeShown(rs.text(u"MIKUD"_s));
  // The separators stand even when a part is empty.
  m.MadbikaHiavFullAddress =
      m.MadbikaHiavAddress + u" , "_s + m.MadbikaHiavCity + u" "_s + m.MadbikaHiavMikud;
  m.MadbikaHiavTel = rs.text(u"TEL1"_s);
  m.MadbikaHiavPel = rs.text(u"TEL3"_s);
}

void loadLawyer(const QString& main, const QString& aodNum, Madbika& m) {
  const Recordset rs = OpenQuery(main, u"SELECT * FROM ADVOCATE WHERE NUM = ?"_s, {aodNum});
  if (rs.eof()) return;
  m.MadbikaAdvNum = rs.text(u"NUM"_s);
  m.MadbikaAdvName = fullName(rs);
  const QString mikud = PostalCodeShown(rs.text(u"MIKUD"_s));
  m.MadbikaAdvAddress = rs.text(u"STREET"_s) + part(rs, u"STNUM"_s, u" "_s) + part(rs, u"CITY"_s, u" , "_s) +
                        (mikud.isEmpty() ? QString() : u" "_s + mikud);
  m.MadbikaAdvTel = part(rs, u"TEL1"_s, u"טלפון : "_s);
}

// The earliest delivery to the debtor (action 020, on a bank file the bank's number for it
// too). Actions without a date are passed over, so an undated row does not hide the dated
// deliveries.
void loadDeliveryDate(const QString& main, const QString& tikNum, const QString& sogTik, const QString& hiavNum,
                      Madbika& m) {
  const ActionCodeCondition delivery = ActionMeaningCondition(u"CODEPEOLA"_s, sogTik, u"020"_s);
  const Recordset rs = OpenQuery(main,
                                 u"SELECT TARPEOLA FROM PEOLOT WHERE TIKNUM = ? AND HIAVNUM = ? AND %1"
                                 u" AND TARPEOLA IS NOT NULL ORDER BY TARPEOLA ASC LIMIT 1"_s.arg(delivery.sql),
                                 QVariantList{tikNum, hiavNum} + delivery.params);
  if (rs.eof()) return;
  const QDate date = rs.date(u"TARPEOLA"_s);
  m.MadbikaTarMsira = date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : rs.text(u"TARPEOLA"_s);
}

}  // namespace

QString FormatTikHozlp(const QString& tikHozlp) {
  bool ok = false;
  const double value = tikHozlp.trimmed().toDouble(&ok);
  if (!ok) return tikHozlp;
  const qint64 number = qRound64(value);
  const QString digits = QString::number(qAbs(number)).rightJustified(10, u'0');
  const qsizetype lead = digits.size() - 8;  // the first group takes any digits beyond ten
  return (number < 0 ? u"-"_s : QString()) + digits.left(lead) + u'-' + digits.mid(lead, 5) + u'-' +
         digits.mid(lead + 5, 2) + u'-' + digits.right(1);
}

void BuildFormFieldData(const QString& tikNum, const QString& hiavNum) {
  Madbika& m = ctx().madbika;
  m = Madbika{};
  m.MadbikaTikNum = tikNum;
  m.MadbikaHiavNum = hiavNum;

  const QString& main = ctx().paths.MainMdbPath;
  const Recordset tik = OpenQuery(main, u"SELECT * FROM TIKIM WHERE TIKNUM = ?"_s, {tikNum});
  if (tik.eof()) return;

  m.MadbikaLakohNum = tik.text(u"LAKOHNUM"_s);
  if (present(tik, u"Sog_Tik"_s)) m.MadbikaSogTik = GetCodeName(main, u"SOGTIK"_s, tik.text(u"Sog_Tik"_s));
  if (present(tik, u"TikHozlp"_s)) {
    const QString hozlp = tik.text(u"TikHozlp"_s);
    m.MadbikaTikHozlp = FormatTikHozlp(hozlp);
    m.MadbikaLishka = GetCodeName(main, u"SOGBITHZLP"_s, hozlp.left(2));
  }

  loadCreditor(main, tikNum, m);
  loadDebtor(main, tikNum, hiavNum, m);
  // The forms are signed by the file's lawyer, or by the office's when the file names none.
  if (const QString adv = FileLawyerNumber(tik.text(u"AodNum"_s)); !adv.isEmpty()) loadLawyer(main, adv, m);
  loadDeliveryDate(main, tikNum, tik.text(u"Sog_Tik"_s), hiavNum, m);
}

}  // namespace gvia
