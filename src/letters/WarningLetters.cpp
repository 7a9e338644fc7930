#include "letters/WarningLetters.h"

#include <QDir>
#include <QSaveFile>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "filecard/CardLists.h"
#include "parties/PartyRecords.h"
#include "reference/CodePickers.h"
#include "revaluation/DocumentSums.h"
#include "revaluation/FileDebt.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString mainPath() { return ctx().paths.MainMdbPath; }

// A field as text, Null as the empty text.
QString txt(const Recordset& rs, const QString& field) { return rs.isNull(field) ? QString() : rs.text(field); }
bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// "רח' STREET STNUM[, ת.ד. POB]" and "CITY[ MIKUD]" of a creditor or a lawyer.
void addressLines(const Recordset& rs, QString& address, QString& city) {
  address.clear();
  if (!txt(rs, u"STREET"_s).isEmpty()) address = u"רח' "_s + txt(rs, u"STREET"_s) + u' ' + txt(rs, u"STNUM"_s);
  if (!txt(rs, u"POB"_s).isEmpty()) address += u", ת.ד. "_s + txt(rs, u"POB"_s);
  city = txt(rs, u"CITY"_s);
  if (const QString mikud = PostalCodeShown(rs.text(u"MIKUD"_s)); !mikud.isEmpty()) city += u' ' + mikud;
}

QString twoDigits(const QString& text) {
  return QString::number(qint64(leadingValue(text))).rightJustified(2, u'0');
}

// The charges a letter claims beside its principal, as the file card's balance counts them: the
// court fees (ag), expenses (hz) and attorney fees (s1, s2) of the file's actions, grown by court
// interest to the working date; and the payments as that balance deducts them, each set against
// the debt it paid at its own date (SettledPaymentsToday), the principal's method 0 split at
// `judgmentDate`. The payments pay those charges first, so a letter that claimed them at face
// value, or not at all, while deducting what was paid of them would claim less than the file
// owes, below zero once the file is paid in full: the letter's total less its own fee is the
// card's balance.
void chargesAndPayments(const QString& tikNum, const QString& sogTik, const QDate& judgmentDate, double& charges,
                        double& payments) {
  const FileDebt debt = ReadFileDebt(mainPath(), tikNum, sogTik, true, judgmentDate);
  charges += debt.Agra.Today + debt.Hozaot.Today + debt.Sct1.Today + debt.Sct2.Today;
  payments += debt.Tshlom.Today;
}

QString htmlEsc(const QString& s) { return s.toHtmlEscaped(); }

}  // namespace

HatraaFee ComputeHatraaFee(bool byPercent, double percent, double sum, double kerenTotal, double maamAhoz) {
  HatraaFee fee;
  if (byPercent) {
    fee.HatraaSctBy = u"ByAhoz"_s;
    fee.HatraaAhoz = percent;
    fee.HatraaSctMin = sum;
    fee.HatraaSct = std::max(percent / 100.0 * kerenTotal, sum);
  } else {
    fee.HatraaSctBy = u"BySchom"_s;
    fee.HatraaSct = sum;
  }
  fee.HatraaSctMaam = maamAhoz / 100.0 * fee.HatraaSct;
  return fee;
}

void RecomputeHatraaFee(HatraaFee& fee, double principal, double maamAhoz) {
  if (fee.HatraaSctBy != u"ByAhoz"_s) return;
  fee.HatraaSct = std::max(fee.HatraaAhoz / 100.0 * principal, fee.HatraaSctMin);
  fee.HatraaSctMaam = maamAhoz / 100.0 * fee.HatraaSct;
}

void RequireHatraaCreditor(const HatraaLines& lines) {
  if (!lines.ZociNameLine.trimmed().isEmpty()) return;
  throw PartyRefusal(PartyKind::Zoci, lines.TikNum, {}, u"לא הופק מכתב התראה: המכתב דורש את החוב בשם הזוכה"_s);
}

void RequireHatraaClient(const HatraaLines& lines) {
  if (!lines.LakohNameLine.trimmed().isEmpty()) return;
  throw GviaError(err::General, u"לתיק %1 לא נרשם לקוח, ולכן לא הופק מכתב התראה בשם הלקוח: המכתב נפתח בשם הלקוח "
                                u"ונחתם בשמו. יש לבחור את הלקוח בשדה \"קוד לקוח\" של התיק."_s.arg(lines.TikNum));
}

int sogTikValue(const QString& sogTik) { return int(leadingValue(sogTik)); }

HatraaLines ReadHatraaLines(const QString& tikNum, const QString& hiavBox, bool registered) {
  HatraaLines l;
  const Recordset tik = OpenQuery(mainPath(), u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (tik.eof()) {
    throw GviaError(err::General, u"תיק מספר %1 לא קיים ; לא ניתן להפיק מכתב התראה."_s.arg(tikNum));
  }
  l.TikNum = tik.text(u"TikNum"_s);
  l.SogTik = txt(tik, u"Sog_Tik"_s);
  l.KishorLine = txt(tik, u"KISHOR"_s);
  l.TveaHoziLine = txt(tik, u"TVEA_HOZI"_s);

  const Recordset lakoh =
      OpenQuery(mainPath(), u"SELECT LNAME, FNAME FROM LAKOH WHERE NUM = ?"_s, {tik.value(u"LAKOHNUM"_s)});
  if (!lakoh.eof()) l.LakohNameLine = txt(lakoh, u"LNAME"_s) + u' ' + txt(lakoh, u"FNAME"_s);

  const Recordset zoci =
      OpenQuery(mainPath(), u"SELECT * FROM ZOCIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {l.TikNum});
  if (!zoci.eof()) {
    l.ZociNameLine = txt(zoci, u"LNAME"_s) + u' ' + txt(zoci, u"FNAME"_s);
    addressLines(zoci, l.ZociAddressLine, l.ZociCityLine);
  }

  // Signed by the file's lawyer, or by the office's when the file names none.
  // A file whose lawyer no row holds would get a letter signed ", עו"ד" by no one: refused, named.
  const Recordset adv =
      OpenQuery(mainPath(), u"SELECT * FROM ADVOCATE WHERE NUM = ?"_s, {FileLawyerNumber(tik.text(u"AodNum"_s))});
  if (adv.eof())
    throw GviaError(err::General, u"תיק %1: %2 לא הופק מכתב התראה: המכתב נחתם בשם עורך הדין."_s.arg(
                                      l.TikNum, FileLawyerMissingText(tik.text(u"AodNum"_s))));
  l.AdvNameLine = txt(adv, u"LNAME"_s) + u' ' + txt(adv, u"FNAME"_s);
  addressLines(adv, l.AdvAddressLine, l.AdvCityLine);

  // A letter goes to a debtor of the file by name: none is made for a debtor number the file
  // lacks (the chooser's box at "00") or for a debtor without a name, so that nothing is
  // printed or archived that begins "לכבוד," with no one after it.
  const QString hiavNum = twoDigits(hiavBox);
  const Recordset hiav =
      OpenQuery(mainPath(), u"SELECT * FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ?"_s, {l.TikNum, hiavNum});
  if (hiav.eof()) {
    throw GviaError(err::General,
                    u"בתיק %1 אין חייב מספר %2, ולכן לא הופק מכתב התראה. יש לבחור בחלון \"טפסי "
                    u"הוצל\"פ\" את מספר החייב שאליו נשלח המכתב."_s.arg(l.TikNum, hiavNum));
  }
  if (!NamesSomeone(txt(hiav, u"LNAME"_s), txt(hiav, u"FNAME"_s)))
    throw PartyRefusal(PartyKind::Hiav, l.TikNum, hiavNum, u"לא הופק מכתב התראה"_s);
  if (!hiav.isNull(u"NUMINTIK"_s)) l.HatraaHiavNum = hiav.text(u"NUMINTIK"_s);
  l.HiavNameLine = txt(hiav, u"LNAME"_s);
  if (!hiav.isNull(u"FNAME"_s)) l.HiavNameLine += u' ' + hiav.text(u"FNAME"_s);
  const QString id = txt(hiav, u"Id"_s);
  const QString zehoi = txt(hiav, u"ZEHOI"_s);
  if (!blank(id) && leadingValue(id) != 0 && !zehoi.isEmpty() && leadingValue(zehoi) > 0) {
    const int kind = int(leadingValue(zehoi));
    l.HiavNameLine += kind == 1 ? u",  ת.ז. "_s : kind == 3 ? u",  ח.פ. "_s : u" , "_s;
    if (leadingValue(id) > 0) l.HiavNameLine += id;
  }
  l.HiavCityLine = txt(hiav, u"CITY"_s);
  if (const QString mikud = PostalCodeShown(hiav.text(u"MIKUD"_s)); !mikud.isEmpty())
    l.HiavCityLine += u' ' + mikud;
  const QString street = txt(hiav, u"STREET"_s);
  const QString stnum = txt(hiav, u"STNUM"_s);
  const QString pob = txt(hiav, u"POB"_s);
  if (!blank(street)) l.HiavStreetLine = u"רח' "_s + street;
  if (!blank(stnum)) l.HiavStNumLine = (blank(l.HiavStreetLine) ? u"רח' "_s : QString()) + stnum;
  if (!blank(pob) && leadingValue(pob) > 0) l.HiavPobLine = u"ת.ד. "_s + pob;
  if (!street.isEmpty()) l.HiavAddressLine = u"רח' "_s + street;
  if (!stnum.isEmpty()) l.HiavAddressLine += u' ' + stnum;
  if (!pob.isEmpty()) l.HiavAddressLine += u", ת.ד. "_s + pob;

  // The stored sums of the principal of the file's type, as the file card reads it; the fee
  // adds its own VAT, so an attorney fee counts without it.
  for (const DebtRow& row : ReadPrincipalDebt(mainPath(), l.TikNum, l.SogTik, false, {}).rows)
    l.KerenTotal += row.nominal / row.vat;
  if (registered) l.MishlohLine = u"בדואר רשום"_s;
  l.AdvNamePlain = l.AdvNameLine;
  l.AdvNameLine += u", עו\"ד"_s;
  return l;
}

Recordset ChecksOfFile(const QString& tikNum) {
  return OpenQuery(mainPath(),
                   u"SELECT CHECKS.*, SOGBANK.NAME AS NAME FROM CHECKS LEFT JOIN SOGBANK"
                   " ON CHECKS.BANK = SOGBANK.CODE WHERE CHECKS.TIKNUM = ? ORDER BY CHECKS.NUMINTIK ASC"_s,
                   {tikNum});
}

BillsLetterSums ComputeBillsLetterSums(const QString& tikNum, const QString& sogTik, HatraaFee& fee,
                                       double maamAhoz, const QDate& workDate) {
  ActiveOrOwnRun run;
  BillsLetterSums s;
  const Recordset checks =
      OpenQuery(mainPath(), u"SELECT SCHOM, TARSHTAR FROM CHECKS WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
  for (const QVariantList& r : checks.rows()) {
    if (r[0].isNull()) continue;
    const double amount = r[0].toDouble();
    s.Keren += amount;
    const QDate due = dateFromStorage(r[1]);
    if (due.isValid()) s.RibitHatsmada += run->CourtInterest(amount, due, workDate).value - amount;
  }
  chargesAndPayments(tikNum, sogTik, JudgmentDateOf(mainPath(), tikNum), s.Hotzaot, s.Shulam);
  RecomputeHatraaFee(fee, s.Keren + s.RibitHatsmada, maamAhoz);
  s.Total = s.Keren + s.RibitHatsmada + s.Hotzaot - s.Shulam + fee.HatraaSct + fee.HatraaSctMaam;
  return s;
}

JudgmentLines ReadJudgmentLines(const QString& tikNum, const QString& sogTik) {
  JudgmentLines j;
  const Recordset psk = OpenQuery(mainPath(), u"SELECT * FROM PSKDIN WHERE TikNum = ?"_s, {tikNum});
  if (!psk.eof()) {
    j.found = true;
    j.CourtFile = QString::number(qint64(leadingValue(txt(psk, u"TIKBITMISH"_s)))) + u'/' + txt(psk, u"Year"_s);
    j.MyTarPskdin = dateFromStorage(psk.value(u"TARPSK"_s));
    j.TarPsk = j.MyTarPskdin.isValid() ? j.MyTarPskdin.toString(u"dd/MM/yyyy"_s) : QString();
    const Recordset court = OpenQuery(mainPath(), u"SELECT Name FROM SOGBITMISHPT WHERE CODE = ?"_s,
                                      {psk.value(u"SOGBITMISHPT"_s)});
    if (!court.eof()) {
      j.courtFound = true;
      j.CourtName = txt(court, u"Name"_s);
    }
  }
  // The principal's rows as the letter's principal counts them (ComputeJudgmentLetterSums): the
  // table of the file's type, every row but an ordinary file's costs (02) and fee (03).
  const PrincipalDebt principal = ReadPrincipalDebt(mainPath(), tikNum, sogTik, false, {});
  QList<DebtRow> rows;
  for (const DebtRow& row : principal.rows)
    if (CountsAsPrincipal(principal.table, row.kind)) rows << row;
  if (rows.size() == 1)
    j.KerenDate = rows.constFirst().date.isValid() ? rows.constFirst().date.toString(u"dd/MM/yyyy"_s) : QString();
  else if (rows.size() > 1)
    j.KerenDate = j.TarPsk;
  return j;
}

JudgmentLetterSums ComputeJudgmentLetterSums(const QString& tikNum, const QString& sogTik, HatraaFee& fee,
                                             double maamAhoz, const QDate& judgmentDate, const QDate& workDate) {
  ActiveOrOwnRun run;
  JudgmentLetterSums s;
  // The principal as the file card reads it, from the table of the file's type, each row grown
  // by its own method; the letter adds the VAT of the attorney's fee on its own line, so that
  // kind's sums are taken without it.
  const PrincipalDebt principal = ReadPrincipalDebt(mainPath(), tikNum, sogTik, true, judgmentDate);
  const bool ordinary = principal.table == u"KRANOT"_s;
  for (const DebtRow& row : principal.rows) {
    const int k = !ordinary ? 0 : row.kind == u"02"_s ? 1 : row.kind == u"03"_s ? 2 : 0;
    s.Keren[k] += row.nominal / row.vat;
    s.Tosefet[k] += (row.today - row.nominal) / row.vat;
  }
  const double maam = Database::open(mainPath()).scalar(u"SELECT Maam FROM KVOIEM LIMIT 1"_s).toDouble();
  s.MaamSct = maam / 100.0 * (s.Keren[2] + s.Tosefet[2]);
  s.TotalPsk = s.Keren[0] + s.Tosefet[0] + s.Keren[1] + s.Tosefet[1] + s.Keren[2] + s.Tosefet[2] + s.MaamSct;
  chargesAndPayments(tikNum, sogTik, judgmentDate, s.Hotzaot, s.Shulam);
  RecomputeHatraaFee(fee, s.Keren[0] + s.Tosefet[0], maamAhoz);
  s.Total = s.TotalPsk + s.Hotzaot - s.Shulam + fee.HatraaSct + fee.HatraaSctMaam;
  return s;
}

double KatzovDebt(const QString& tikNum, const QString& sogTik, bool revalue, const QDate& workDate) {
  ActiveOrOwnRun run;
  // The file's balance as the card reads it: the principal, each row by its own method, and the
  // charges of its actions, less the payments, revalued each set against the debt it paid at its
  // own date. The payments pay the charges first: a debt of the principal alone less every
  // payment would claim less than the file owes, below zero once a file with charges is paid.
  const FileDebt debt = ReadFileDebt(mainPath(), tikNum, sogTik, revalue);
  return debt.Yetra(revalue);
}

QList<KatzovRow> KatzovRows(const QString& tikNum, const QString& sogTik) {
  QList<KatzovRow> rows;
  // The principal rows the debt counts (ReadPrincipalDebt: the table of the file's type), each at
  // the sum the debt takes; the kind's name and the remark as the file card's principal list
  // shows them. A kind the type's list does not name shows neither code nor name.
  const PrincipalDebt principal = ReadPrincipalDebt(mainPath(), tikNum, sogTik, false, {});
  QHash<QString, std::pair<QString, QString>> shown;
  if (principal.table != u"CHECKS"_s && principal.table != u"MESHKNT"_s) {
    const Recordset grid = CardPrincipalRows(mainPath(), tikNum, sogTik);
    const int number = grid.fieldIndex(u"NUMINTIK"_s), name = grid.fieldIndex(u"NAME"_s),
              rem = grid.fieldIndex(u"REM"_s);
    for (const QVariantList& r : grid.rows())
      if (number >= 0)
        shown.insert(r.at(number).toString(), {name >= 0 ? r.at(name).toString() : QString(),
                                               rem >= 0 ? r.at(rem).toString() : QString()});
  }
  for (const DebtRow& p : principal.rows) {
    KatzovRow row;
    row.KERENDATE = p.date.isValid() ? QVariant(p.date) : QVariant();
    row.NAME = shown.value(p.numInTik).first;
    row.CODE = row.NAME.isEmpty() ? QString() : p.kind;
    row.SCHOM = p.nominal;
    row.REM = shown.value(p.numInTik).second;
    rows.push_back(row);
  }
  // Every charge the debt counts and every payment stand in the table, so that the table and the
  // debt agree; each named by its code's name in the file's own action-code list.
  const auto addActions = [&rows](const Recordset& actions, bool payment) {
    for (const QVariantList& r : actions.rows()) {
      if (!payment && !SqlNotZero(r[0])) continue;  // a charge of nothing owes nothing
      KatzovRow row;
      row.KERENDATE = r[1];
      row.CODE = r[2].toString();
      row.NAME = r[3].toString();
      row.SCHOM = r[0];
      row.REM = r[4].toString();
      row.payment = payment;
      rows.push_back(row);
    }
  };
  addActions(FileActionsOfClasses(tikNum, sogTik, {u"ag"_s, u"hz"_s, u"s1"_s, u"s2"_s}), false);
  addActions(FilePayments(tikNum, sogTik), true);
  for (int i = 0; i < rows.size(); ++i) rows[i].NUMINTIK = QString::number(i + 1).rightJustified(2, u'0');
  return rows;
}

void FillKranotKatzovScratch(const QString& localPath, const QString& tikNum, const QList<KatzovRow>& rows) {
  const Database db = Database::open(localPath);
  Transaction t(db);
  db.exec(u"DELETE FROM KRANOT_KATZOV"_s);
  for (const KatzovRow& r : rows) {
    const QDate date = dateFromStorage(r.KERENDATE);
    db.exec(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, CODE, NAME, SCHOM, KERENDATE, REM)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {tikNum, r.NUMINTIK, r.CODE.isEmpty() ? QVariant() : QVariant(r.CODE),
             r.NAME.isEmpty() ? QVariant() : QVariant(r.NAME), r.SCHOM,
             date.isValid() ? QVariant(date.toString(u"yyyy-MM-dd"_s)) : QVariant(),
             r.REM.isEmpty() ? QVariant() : QVariant(r.REM)});
  }
  t.commit();
}

Recordset ReadKranotKatzovScratch(const QString& localPath) {
  return OpenQuery(localPath, u"SELECT * FROM KRANOT_KATZOV ORDER BY NUMINTIK ASC"_s);
}

QByteArray HatraaSchomKatzovHtml(const HatraaLines& l, const QDate& workDate, const QList<KatzovRow>& rows,
                                 double debt) {
  const QString date = workDate.toString(u"dd/MM/yyyy"_s);
  const QString until = workDate.addDays(30).toString(u"dd/MM/yyyy"_s);
  auto p = [](const QString& align, const QString& inner) {
    return u"<p style=\"margin-top: 0; margin-bottom: 0\" align=\""_s + align + u"\">"_s + inner + u"</p>\r\n"_s;
  };
  auto small = [](const QString& inner) { return u"<font size=\"2\">"_s + inner + u"</font>"_s; };
  auto bu = [](const QString& value) { return u"<u><b>"_s + htmlEsc(value) + u"</b></u>"_s; };

  QString h;
  h += u"<!DOCTYPE html>\r\n<html dir=\"rtl\" lang=\"he\">\r\n<head>\r\n<meta charset=\"utf-8\"/>\r\n"_s;
  h += u"<title>"_s + htmlEsc(u"התראה לחייב (סכום קצוב)"_s) + u"</title>\r\n</head>\r\n<body>\r\n"_s;
  for (int i = 0; i < 10; ++i) h += u"<br/>\r\n"_s;
  h += p(u"left"_s, small(u"<b>"_s + htmlEsc(u"תאריך: "_s + date) + u"</b>"_s));
  h += p(u"left"_s, small(u"<b>"_s + htmlEsc(u"תיק פנימי: "_s + l.TikNum) + u"</b>"_s));
  h += p(u"left"_s, small(u"<b>"_s + htmlEsc(u"מס' קישור: "_s + l.KishorLine) + u"</b>"_s));
  for (const QString& a : {u"לכבוד"_s, l.HiavNameLine, l.HiavAddressLine + u" , "_s + l.HiavCityLine})
    h += u"<address>"_s + small(u"<b>"_s + htmlEsc(a) + u"</b>"_s) + u"</address>\r\n"_s;
  h += p(u"left"_s, small(bu(l.MishlohLine)));
  h += p(u"left"_s, small(bu(u"מבלי לפגוע בזכויות"_s)));
  h += u"<br/>\r\n<br/>\r\n"_s;
  h += u"<p align=\"center\"><font size=\"3\"><b>"_s + htmlEsc(u"הנדון: "_s) +
       bu(u"התראה בטרם הגשה לביצוע של תביעה על סכום קצוב לפי הוראות סעיף 81א1 לחוק ההוצאה לפועל , התשכ\"ז-1967"_s) +
       u"</b></font></p>\r\n"_s;
  h += u"<p align=\"right\"><font size=\"2\">"_s + htmlEsc(u"דע לך כי אם לא תסדיר, בתוך "_s) + bu(u" 30 "_s) +
       htmlEsc(u" ימים מיום שנשלחה אליך התראה זו,  את חובך בסכום של "_s) + bu(formatNumber(debt, u"#,##0.00"_s)) +
       htmlEsc(u" שקלים חדשים, לפי הפירוט שלהלן - הנובע מ: "_s) + u"</font></p>\r\n"_s;
  h += HtmlParagraph(u" קרנות החוב"_s, u"center"_s, u"David"_s, 3, true, true, false) + u"\r\n"_s;

  h += u"<table border=\"1\" cellspacing=\"0\" width=\"100%\" dir=\"rtl\">\r\n<tr>\r\n"_s;
  const std::pair<const char*, QString> heads[] = {{"5%", u"מס'"_s},   {"10%", u"תאריך קרן"_s}, {"5%", u"קוד"_s},
                                                   {"20%", u"תאור"_s}, {"10%", u"סכום"_s},      {"35%", u"הערה"_s}};
  for (const auto& [width, caption] : heads)
    h += u"<th width=\""_s + QLatin1String(width) + u"\">"_s + small(u"<b>"_s + htmlEsc(caption) + u"</b>"_s) +
         u"</th>\r\n"_s;
  h += u"</tr>\r\n"_s;
  for (const KatzovRow& r : rows) {
    const QDate d = dateFromStorage(r.KERENDATE);
    const QString cells[] = {QString::number(leadingValue(r.NUMINTIK)),
                             d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString(),
                             r.CODE,
                             r.NAME,
                             r.SCHOM.isNull() ? QString() : formatNumber(r.SCHOM.toDouble(), u"#,##0.00"_s),
                             r.REM};
    h += u"<tr>\r\n"_s;
    for (const QString& c : cells) h += u"<td>"_s + small(htmlEsc(c)) + u"</td>\r\n"_s;
    h += u"</tr>\r\n"_s;
  }
  h += u"</table>\r\n<hr/>\r\n<br/>\r\n"_s;

  // The box holds the file's contract text, to be printed as it stands or typed over in a
  // browser; the program's viewer, which draws no box, shows its value as text.
  const QString input =
      u"<input type=\"text\" name=\"Hozi\" size=\"25\" maxlength=\"30\" dir=\"rtl\" value=\""_s +
      htmlEsc(l.TveaHoziLine) +
      u"\" style=\"font-family: David; font-size: 12pt; text-align: center; border-style: outset; border-width: 2px; padding: 0\"/>"_s;
  h += u"<p align=\"right\"><font size=\"2\">"_s + htmlEsc(u"לפי חוזה/התחייבות/חיקוק: "_s) + input +
       htmlEsc(u" , הרי שבכוונתו של המבקש, "_s) + bu(l.ZociNameLine) +
       htmlEsc(u" להגיש כתב התביעה בגין חוב זה לביצוע בהוצאה לפועל בלא הליך קודם בבית המשפט;"
               "ניתן לקבל פרטים נוספים או להסדיר את החוב אצל המבקש/בא כוחו שפרטיהם להלן: "_s) +
       u"</font></p>\r\n"_s;
  h += HtmlParagraph(u"המבקש: "_s + l.ZociNameLine + u" ,כתובת: "_s + l.ZociAddressLine + u" , "_s + l.ZociCityLine,
                     u"right"_s, u"David"_s, 2, false, false, false) +
       u"\r\n"_s;
  h += HtmlParagraph(u"בא כוח המבקש (עו\"ד): "_s + l.AdvNamePlain + u" ,כתובת: "_s + l.AdvAddressLine + u" , "_s +
                         l.AdvCityLine,
                     u"right"_s, u"David"_s, 2, false, false, false) +
       u"\r\n"_s;
  h += u"<p align=\"right\"><font size=\"2\">"_s + htmlEsc(u"וזאת עד יום : "_s) + bu(until) + u"</font></p>\r\n"_s;
  h += u"<br/>\r\n"_s;
  const QString pad = QString(10, QChar(0x00A0));
  h += HtmlParagraph(pad + l.AdvNameLine + pad, u"left"_s, u"David"_s, 2, false, true, false) + u"\r\n"_s;
  h += HtmlParagraph(u"חתימת המבקש או בא כוחו"_s, u"left"_s, u"David"_s, 2, false, false, false) + u"\r\n"_s;
  h += u"</body>\r\n</html>\r\n"_s;
  return h.toUtf8();
}

QString WriteHatraaSchomKatzov(const QString& folder, const QByteArray& page) {
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(u"HatraSchomKatzov.html"_s);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit()) {
    throw GviaError(err::General, u"לא ניתן לכתוב את דף ההתראה %1"_s.arg(QDir::toNativeSeparators(path)));
  }
  return path;
}

}  // namespace gvia
