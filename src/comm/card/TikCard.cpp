/*
 * Reads and maintains what the card of one Execution Office file shows. LoadTikCard gathers the
 * file row, parties, account, notices and reminders into one TikCardData, while the functions
 * after it supply details on demand: proceedings, principal sums, debtors, registrar decisions and
 * requests. Most rows come from the communication database through kont(), but the proceedings
 * come from alichDatabasePath(), which may be a different one. Codes are turned into texts through
 * TABLES1, usually after code4 has padded them. The last part writes: it removes repeated lines
 * and saves remarks and reminders.
 */
#include "comm/card/TikCard.h"

#include <optional>

#include <QHash>
#include <QTime>

#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/report/Report.h"
#include "core/text/TextHelpers.h"
#include "diary/Diary.h"
#include "reference/KontCodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// A code's text in one of the Execution Office's code lists, as a column of the row.
QString codeText(const QString& table, const QString& column) {
  // A subquery yields NULL for a code without a text, so the row stays in the list, and LIMIT 1
  // keeps a code listed twice from doubling it. Both arguments become SQL text and must be fixed
  // names, never input.
  return u"(SELECT TEUR FROM TABLES1 WHERE TABLE_NUM = '%1' AND KOD_NUM_1 = %2 ORDER BY rowid LIMIT 1)"_s.arg(
      table, column);
}

}  // namespace

// Pads a numeric code to the four digits used in TABLES1: "7" and " 07 " both become "0007". Text
// that is not a number comes back trimmed but otherwise unchanged.
QString code4(const QVariant& value) {
  const QString text = value.toString().trimmed();
  bool ok = false;
  const int n = text.toInt(&ok);
  return ok ? u"%1"_s.arg(n, 4, 10, QLatin1Char('0')) : text;
}

// Keeps a missing amount apart from zero: Null, blank and non-numeric text give nullopt, while "0"
// gives 0.0.
std::optional<double> optionalNumber(const QVariant& value) {
  if (value.isNull() || value.toString().trimmed().isEmpty()) return std::nullopt;
  bool ok = false;
  const double d = value.toString().trimmed().toDouble(&ok);
  if (!ok) return std::nullopt;
  return d;
}

QString dateText(const QVariant& value) {
  const QDate d = dateFromStorage(value);
  return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}

namespace {

// Here a missing amount is shown as zero; callers that must tell the two apart use optionalNumber.
QString shekelOf(const QVariant& value) { return shekelText(optionalNumber(value).value_or(0.0)); }

}  // namespace

// Columns are found by name, so both the wide list query and the narrow one in ReadAccountLines
// can be passed. The rows must carry all seven fields, since the positions are used unchecked.
QList<AccountLine> accountLines(const Recordset& rows) {
  QList<AccountLine> lines;
  const int erech = rows.fieldIndex(u"ERECH_DT"_s), timex = rows.fieldIndex(u"TIMEX"_s),
            sug = rows.fieldIndex(u"SUG_TNUA"_s), schum = rows.fieldIndex(u"SCHUM"_s),
            kod = rows.fieldIndex(u"KOD_TNUA"_s), asm_ = rows.fieldIndex(u"ASMACHTA"_s),
            itra = rows.fieldIndex(u"ITRA_HOV"_s);
  lines.reserve(rows.recordCount());
  for (const QVariantList& r : rows.rows()) {
    AccountLine l;
    l.erechDt = dateFromStorage(r.at(erech));
    l.timex = r.at(timex).toString();
    l.sugTnua = r.at(sug).toString();
    l.schum = optionalNumber(r.at(schum));
    l.kodTnua = r.at(kod).toString();
    l.asmachta = r.at(asm_).toString();
    l.itraHov = optionalNumber(r.at(itra));
    lines << l;
  }
  return lines;
}

QList<AccountLine> ReadAccountLines(const Database& db, const QString& tikNum) {
  return accountLines(db.query(
      u"SELECT ERECH_DT, TIMEX, SUG_TNUA, SCHUM, KOD_TNUA, ASMACHTA, ITRA_HOV FROM TNHSH WHERE TIK_NUM = ?"_s,
      {tikNum}));
}

std::optional<TikCardData> LoadTikCard(const QString& tikNum, const QDate& from, const QDate& to,
                                       const Login& login, const Revalue& revalue) {
  const Database db = kont();
  TikCardData d;
  d.tikNum = tikNum;
  d.from = from;
  d.to = to;
  d.tik = db.query(u"SELECT * FROM TIK WHERE NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
  // No such file: the caller gets nullopt, and none of the other tables is read.
  if (d.tik.recordCount() == 0) return std::nullopt;
  d.kind = d.tik.text(u"K"_s).trimmed();

  const Recordset pneme = Database::open(ctx().paths.MainMdbPath)
                              .query(u"SELECT TikNum, Sog_Tik FROM TIKIM WHERE TikHozlp = ? ORDER BY rowid LIMIT 1"_s,
                                     {tikNum});
  // Stands when the main database has no matching file or that file has no kind.
  d.tikPnemeSogTik = u"00"_s;
  if (pneme.recordCount() > 0) {
    d.tikPnemeNum = pneme.text(u"TikNum"_s);
    const QString sog = pneme.text(u"Sog_Tik"_s).trimmed();
    // Keeps the last two digits of the padded code: "5" becomes "0005" and then "05".
    if (!sog.isEmpty()) d.tikPnemeSogTik = code4(sog).right(2);
  }
  if (const std::optional<Recordset> remark = FindTikRemark(tikNum)) {
    d.remark = remark->text(u"REM"_s);
    // The row as read is kept beside its text, in the form SaveTikRemark takes to update it.
    d.remarkHeld = remark->held();
  }

  // Parties whose identity kind is missing from the code list are listed all the same.
  d.zocim = db.query(u"SELECT ZOCI.*, %1 AS TEUR FROM ZOCI WHERE NUM_TIK = ? ORDER BY NUM, rowid"_s.arg(
                         codeText(u"0003"_s, u"ZOCI.ID_K"_s)),
                     {tikNum});
  d.hiavim = db.query(u"SELECT HAIAV.*, %1 AS TEUR FROM HAIAV WHERE NUM_TIK = ? ORDER BY NUM, rowid"_s.arg(
                          codeText(u"0003"_s, u"HAIAV.ID_K"_s)),
                      {tikNum});
  d.pd = db.query(u"SELECT * FROM PD WHERE TIK_NUM = ? ORDER BY rowid"_s, {tikNum});
  if (d.pd.recordCount() > 0) {
    d.courtText = GetTeurFromTables1(u"0017"_s, code4(d.pd.value(u"BMSH_K"_s)));
    d.pdKindText = GetTeurFromTables1(u"0018"_s, code4(d.pd.value(u"PD_K"_s)));
  }
  // CHECK is an SQL keyword, so the table name has to be quoted.
  d.checks = db.query(u"SELECT * FROM \"CHECK\" WHERE TIK_NUM = ? ORDER BY SHTAR_NUM, rowid"_s, {tikNum});
  // A check without a readable amount adds 0 to the sum.
  for (const QVariantList& r : d.checks.rows())
    d.checkSum += optionalNumber(r.at(d.checks.fieldIndex(u"SHTAR_SCHO"_s))).value_or(0.0);
  d.kranot = db.query(u"SELECT KRANOT.*, %1 AS TEUR FROM KRANOT WHERE TIK_NUM = ? ORDER BY KEREN_NUM, rowid"_s.arg(
                          codeText(u"0004"_s, u"KRANOT.KEREN_NUM"_s)),
                      {tikNum});

  // The account: every line of the file for the figures; the listed ones, with their code's
  // text, for the list. A line whose code is missing from the code list is listed too.
  // A line without a value date stands in the whole range, as the figures count it.
  d.hishbonQuery = {
      u"SELECT TNHSH.*, %1 AS TEUR FROM TNHSH WHERE TIK_NUM = ? AND SUG_TNUA IS NOT NULL "
      u"AND SUG_TNUA <> '' AND %2 ORDER BY ERECH_DT, TIMEX, rowid"_s.arg(
          codeText(u"0006"_s, u"TNHSH.KOD_TNUA"_s),
          DateInRangeSql(u"ERECH_DT"_s, IsWholeDateRange(from, to, login.WorkDate))),
      {tikNum, from, to}};
  // The query is kept in the card with its values, so the list can be traced to exactly what
  // selected it. The values are bound in order: file number, then the two ends of the range.
  d.hishbon = db.query(d.hishbonQuery.sql, d.hishbonQuery.params);
  d.listedLines = accountLines(d.hishbon);
  // The lines are read again without the list's conditions, so those outside the range or with an
  // empty SUG_TNUA still reach the calculation.
  d.figures = ComputeAccountFigures(ReadAccountLines(db, tikNum), from, to,
                                    optionalNumber(d.tik.value(u"SCHUM_HOV"_s)),
                                    dateFromStorage(d.tik.value(u"IDKUN_DT_S"_s)), login.WorkDate, revalue);

  // BAKASHA holds one row per line of text. Grouping folds them into one row per request, so a
  // request of five lines is listed once.
  d.bakasha = db.query(
      u"SELECT TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K FROM BAKASHA WHERE TIK_NUM = ? "
      u"GROUP BY TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K ORDER BY BAKASHA_DT, NUMERATOR"_s,
      {tikNum});
  d.hodaot = db.query(u"SELECT * FROM HODAOT WHERE TIK_NUM = ? ORDER BY HODA_DT, rowid"_s, {tikNum});
  d.meida = db.query(u"SELECT * FROM MEIDA WHERE TIK_NUM = ? ORDER BY RATZ_IN_TIK, rowid"_s, {tikNum});
  d.remarks2 = Recordset::openTable(db, u"REMARKS2"_s, u"TIK_NUM = ?"_s, {tikNum}, u"REM_DATE, REM_TIME, rowid"_s);
  // An administrator gets every reminder of the file. Other users get those that
  // ExecRemindAimdaWhere admits for their AimdaNum2, which is why that branch binds a second
  // value.
  if (login.IsAdmin)
    d.remind = Recordset::openTable(db, u"REMIND"_s, u"TIK_NUM = ?"_s, {tikNum}, u"TAR, TIME, rowid"_s);
  else
    d.remind = Recordset::openTable(db, u"REMIND"_s, u"TIK_NUM = ? AND "_s + ExecRemindAimdaWhere(u"AIMDA_NUM = ?"_s),
                                    {tikNum, login.AimdaNum2},
                                    u"TAR, TIME, rowid"_s);

  d.sogTikText = GetTeurFromTables1(u"0001"_s, code4(d.kind));
  d.statusText = GetTeurFromTables1(u"0002"_s, code4(d.tik.value(u"Status"_s)));
  return d;
}

// ---- Proceedings.

QString alichSortOrder(int index) {
  // Maps the sort choice to fixed column lists, which is what allows LoadAlichim to append the
  // result to its SQL. Index 0 and unknown values fall to the date order.
  switch (index) {
    case 1: return u"H_NUM, BAKASHA_DT, NUM, MESIRA_DT"_s;
    case 2: return u"K, BAKASHA_DT, NUM, MESIRA_DT"_s;
    case 3: return u"STATUS_K, BAKASHA_DT, NUM, MESIRA_DT"_s;
    case 4: return u"NAME_TO_DO"_s;
    default: return u"BAKASHA_DT, NUM, MESIRA_DT"_s;
  }
}

Recordset LoadAlichim(const QString& tikNum, const AlichFilter& filter) {
  QString sql = u"SELECT * FROM ALICH WHERE TIK_NUM = ?"_s;
  QVariantList params{tikNum};
  // The NULL test is needed because in SQL NULL <> '0056' is not true, and proceedings without a
  // kind would vanish with the hidden ones.
  if (filter.hideIkolTsadG) sql += u" AND (K IS NULL OR K <> '0056')"_s;
  // Combines with the condition above: asking for kind 0056 while it is hidden gives an empty
  // list.
  if (!filter.kind.isEmpty()) {
    sql += u" AND K = ?"_s;
    params << filter.kind;
  }
  sql += u" ORDER BY "_s + alichSortOrder(filter.sortIndex) + u", rowid"_s;
  const Recordset rows = Database::open(alichDatabasePath()).query(sql, params);

  // The kinds' texts come from the communication database's code list, whichever database
  // holds the proceedings; a kind missing from it is listed with an empty text.
  QHash<QString, QString> kinds;
  const Recordset list = kont().query(u"SELECT KOD_NUM_1, TEUR FROM TABLES1 WHERE TABLE_NUM = '0009' ORDER BY rowid"_s);
  // The first text of a code wins, the same choice codeText makes with its LIMIT 1.
  for (const QVariantList& r : list.rows())
    if (!kinds.contains(r.at(0).toString())) kinds.insert(r.at(0).toString(), r.at(1).toString().trimmed());
  QStringList names = rows.fieldNames();
  // The added name and the value appended to each row below must stay in step, or the columns
  // shift against their names.
  names << u"KIND_TEUR"_s;
  QList<QVariantList> out;
  out.reserve(rows.recordCount());
  const int k = rows.fieldIndex(u"K"_s);
  for (QVariantList r : rows.rows()) {
    r << kinds.value(r.at(k).toString());
    out << r;
  }
  Recordset result(names, out);
  // Leaves the set on its last row, which in the default order is the proceeding with the latest
  // request date.
  if (result.recordCount() > 0) result.moveLast();
  return result;
}

AlichDetails GetAlichDetails(const QString& tikNum, const Recordset& a) {
  AlichDetails d;
  // Without a current proceeding the details come back empty; the reads below need a row to stand
  // on.
  if (a.recordCount() == 0 || a.eof() || a.bof()) return d;
  const char16_t* where[] = {u"NAME_TO_DO", u"ADD_TO_DO", u"ISHUV_TO_D", u"MIK_TO_DO"};
  for (int i = 0; i < 4; ++i) d.where[i] = a.text(QString::fromUtf16(where[i]));
  d.schum = shekelOf(a.value(u"SCHUM"_s));
  d.afkada = shekelOf(a.value(u"AFKADA"_s));
  d.otazot = shekelOf(a.value(u"OTAZOT"_s));
  d.statusK = a.text(u"STATUS_K"_s);
  d.statusText = GetTeurFromTables1(u"0011"_s, code4(a.value(u"STATUS_K"_s)));
  d.yozem = GetTeurFromTables1(u"0013"_s, code4(a.value(u"YOZEM_K"_s)));
  d.achrai = GetTeurFromTables1(u"0010"_s, code4(a.value(u"ACHRAI_BIZ"_s)));
  d.makd = a.text(u"ALICH_MAKD"_s);
  d.melel = a.text(u"TEUR"_s) + u' ' + a.text(u"PRIT_ALICH"_s);
  const QString toDo = dateText(a.value(u"DT_TO_DO"_s));
  if (!toDo.isEmpty()) d.melel += u"  ביום: "_s + toDo;
  // The delivery date decides between the two words, "without" when it is Null or empty and "with"
  // otherwise.
  d.am = a.isNull(u"MESIRA_DT"_s) || a.text(u"MESIRA_DT"_s).isEmpty() ? u"ללא"_s : u"עם"_s;
  // Status and date of this step are filled together; without ISB_DT both stay empty, even if a
  // status code is stored.
  if (!a.isNull(u"ISB_DT"_s) && !a.text(u"ISB_DT"_s).isEmpty()) {
    d.isbStatus = GetTeurFromTables1(u"0012"_s, code4(a.value(u"ISB_STAT_K"_s)));
    d.isbDt = dateText(a.value(u"ISB_DT"_s));
  }
  const QString hNum = a.text(u"H_NUM"_s);
  const Recordset h = kont().query(
      u"SELECT L_NAME, F_NAME, ID FROM HAIAV WHERE NUM_TIK = ? AND NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum, hNum});
  // Builds number-last name, then the first name and identity number where present. If the debtor
  // is not found, the whole line stays empty.
  if (h.recordCount() > 0) {
    d.hiavLine = u"ההליך מתייחס לחייב : "_s + hNum + u'-' + h.text(u"L_NAME"_s);
    if (!h.text(u"F_NAME"_s).isEmpty()) d.hiavLine += u' ' + h.text(u"F_NAME"_s);
    if (!h.text(u"ID"_s).isEmpty()) d.hiavLine += u" , ת.ז. "_s + h.text(u"ID"_s);
  }
  // A detail line with no text adds no text.
  for (const QVariantList& r : PerutLines(tikNum, a.text(u"NUM"_s)).rows()) {
    for (const QVariant& v : r)
      if (!v.toString().isEmpty()) d.perut += v.toString() + u' ';
  }
  return d;
}

Recordset PerutLines(const QString& tikNum, const QString& alichNum) {
  // Both sides are trimmed because the number may be stored with blanks around it, and a plain
  // comparison would then miss its detail lines.
  return kont().query(
      u"SELECT MELEL_50, TEUR_PARIT FROM PERUT WHERE TIK_NUM = ? AND trim(ALICH_NUM) = trim(?) "
      u"ORDER BY LINE_NUM, rowid"_s,
      {tikNum, alichNum});
}

// ---- Principal sums.

QStringList KlalTexts(const QString& tikNum, const QString& kerenNum) {
  // The eleven positions are fixed and the caller reads them by index. In the query's order the
  // open-row test gives 1 for a row without an until-date and 0 for others, so DESC puts the open
  // row first; FROM_DT then decides among equals.
  QStringList texts(11);
  bool ok = false;
  const int n = kerenNum.trimmed().toInt(&ok);
  // Pads the principal's number to three digits, so "5" finds KER_NUM "005"; text that is not a
  // number is used trimmed.
  const QString ker = ok ? u"%1"_s.arg(n, 3, 10, QLatin1Char('0')) : kerenNum.trimmed();
  // A principal keeps a row for each period of its rules: the one in force has no until-date,
  // else the one that began last.
  const Recordset r = kont().query(
      u"SELECT * FROM KLAL WHERE TIK_NUM = ? AND KER_NUM = ? "
      u"ORDER BY (UNTIL_DT IS NULL OR trim(UNTIL_DT) = '') DESC, FROM_DT DESC, UNTIL_DT DESC, rowid DESC LIMIT 1"_s,
      {tikNum, ker});
  // Returns eleven empty texts rather than an empty list, so reading by index stays valid.
  if (r.recordCount() == 0) return texts;
  const QString klal = r.text(u"KLAL_K"_s).trimmed();
  if (!klal.isEmpty()) {
    static const QHash<QString, QString> rules{{u"003"_s, u"פסיקת ריבית"_s},
                                               {u"006"_s, u"פסיקת ריבית"_s},
                                               {u"007"_s, u"ריבית של הבנק"_s},
                                               {u"008"_s, u"ריבית דריבית"_s}};
    // A code outside the table still shows, as the code and a dash without a text. The lookup uses
    // the code as stored, so it needs its leading zeros.
    texts[0] = klal + u"- "_s + rules.value(klal);
  }
  texts[1] = dateText(r.value(u"FROM_DT"_s));
  texts[2] = dateText(r.value(u"UNTIL_DT"_s));
  // The rates are stored as percents: 5 is five percent and shows "% 5.00".
  const auto rate = [&](const QString& field) {
    const std::optional<double> v = optionalNumber(r.value(field));
    // A missing rate stays empty instead of showing as a rate of zero.
    return v ? u"% "_s + plainMoneyText(*v) : QString();
  };
  texts[3] = r.text(u"C_TBL_RIB"_s);
  texts[4] = rate(u"RIB_AHOZ"_s);
  texts[5] = r.text(u"RIB_BA_TK"_s);
  texts[6] = r.text(u"MADAD_TBL"_s);
  texts[7] = rate(u"AHOZ_MAD"_s);
  texts[8] = r.text(u"MADAD_TK"_s);
  texts[9] = r.text(u"MAT_TBL"_s);
  texts[10] = rate(u"MAT_AHOZ"_s);
  return texts;
}

// ---- Debtors and information.

QString flagText(const QVariant& value) {
  // Rounds before comparing: 1 gives yes and 0 gives no, while 2, a missing value or other text
  // gives an empty string, so "unknown" never reads as "no".
  const std::optional<double> v = optionalNumber(value);
  if (!v) return {};
  const long long n = qRound64(*v);
  return n == 1 ? u"כן"_s : n == 0 ? u"לא"_s : QString();
}

QStringList HiavDetailTexts(const Recordset& h) {
  // Fourteen fixed positions read by index; 4 and 8 are not filled here and stay empty.
  QStringList t(14);
  if (h.recordCount() == 0 || h.eof() || h.bof()) return t;
  t[0] = flagText(h.value(u"PAIL"_s));
  t[1] = flagText(h.value(u"SHTACHEM"_s));
  static const QStringList kshirut{u"כשיר"_s, u"פסול"_s, u"קטין"_s, u"שרות חובה"_s};
  const std::optional<double> k = optionalNumber(h.value(u"KSHEROT_K"_s));
  // The range test comes first so that the cast and the list index are valid. A value such as 1.5
  // is no code and leaves the text empty.
  if (k && *k >= 0 && *k <= 3 && *k == int(*k)) t[2] = kshirut.at(int(*k));
  t[3] = dateText(h.value(u"MESIRA_DT"_s));
  t[5] = flagText(h.value(u"IKUV_HAL"_s));
  t[6] = shekelOf(h.value(u"TZAV_HIOV"_s));
  t[7] = h.text(u"OD_NUM"_s);
  t[9] = flagText(h.value(u"TIK_MEMONI"_s));
  static const QStringList haluka{u"אין תיק חלוקה"_s, u"הצטרפות"_s, u"איחוד"_s};
  const QString hal = h.text(u"HALUKA_K"_s).trimmed();
  // Just these exact texts are accepted, which keeps the index within the three entries.
  if (hal == u"0"_s || hal == u"1"_s || hal == u"2"_s) t[10] = haluka.at(hal.toInt());
  t[11] = formatTikHozlp(h.text(u"TIK_HAL_NU"_s));
  t[12] = flagText(h.value(u"MUGBAL"_s));
  t[13] = flagText(h.value(u"HAKIRA"_s));
  return t;
}

// SQLite sorts NULL lowest, so in this descending order a decision without a date comes after the
// dated ones. Among equal dates the row added last wins.
Recordset LatestHaky(const QString& tikNum, const QString& hNum) {
  // A debtor keeps a row for each decision of the registrar: the latest decision stands.
  return kont().query(
      u"SELECT * FROM HAKY WHERE TIK_NUM = ? AND H_NUM = ? ORDER BY HAH_DT DESC, rowid DESC LIMIT 1"_s,
      {tikNum, hNum});
}

// nullopt means that the debtor has no decision at all; a decision with missing fields gives a
// list with empty texts.
std::optional<QStringList> HakyTexts(const QString& tikNum, const QString& hNum) {
  const Recordset r = LatestHaky(tikNum, hNum);
  if (r.recordCount() == 0) return std::nullopt;
  QStringList t(6);
  if (!r.text(u"LISHKA_HOK"_s).isEmpty()) t[0] = GetTeurFromTables1(u"0020"_s, code4(r.value(u"LISHKA_HOK"_s)));
  t[1] = r.text(u"RASHAM_NAM"_s);
  t[2] = r.text(u"NUM_HAH_RA"_s);
  if (!r.text(u"TIK_NUM_HA"_s).isEmpty()) t[3] = formatTikHozlp(r.text(u"TIK_NUM_HA"_s));
  // Three outcomes: no status leaves the text empty, "1" means carried out, and another value
  // means not carried out.
  if (!r.text(u"STATUS_BIZ"_s).isEmpty())
    t[4] = r.text(u"STATUS_BIZ"_s).trimmed() == u"1"_s ? u"ההחלטה בוצעה"_s : u"ההחלטה לא בוצעה"_s;
  t[5] = dateText(r.value(u"HAH_DT"_s));
  return t;
}

// Goes from the proceeding's number to its debtor number and then to the caption. In the query's
// order NUM IS ? gives 1 for the exact spelling, so DESC prefers it to a match that needed
// trimming, which is why the number is bound twice.
QString GetHaiavFromMeida(const QString& tikNum, const QString& alichNum) {
  if (alichNum.trimmed().isEmpty()) return {};  // an item of no proceeding
  // An information item keeps its proceeding number with the blanks it came with, the proceeding
  // a number of letters trimmed: they meet without blanks, the same number exactly first.
  const QVariant h =
      Database::open(alichDatabasePath())
          .scalar(u"SELECT H_NUM FROM ALICH WHERE TIK_NUM = ? AND trim(NUM) = trim(?) "
                  u"ORDER BY NUM IS ? DESC, rowid LIMIT 1"_s,
                  {tikNum, alichNum, alichNum});
  if (!h.isValid()) return {};
  return HaiavCaption(tikNum, h.toString());
}

QString HaiavCaption(const QString& tikNum, const QString& hNum) {
  // The number is set first, so a debtor who is not found still gets a caption, such as "2 -".
  QString result = hNum + u" -"_s;
  const Recordset r = kont().query(
      u"SELECT F_NAME, L_NAME FROM HAIAV WHERE NUM_TIK = ? AND NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum, hNum});
  if (r.recordCount() > 0) {
    if (!r.text(u"F_NAME"_s).isEmpty()) result += u' ' + r.text(u"F_NAME"_s);
    if (!r.text(u"L_NAME"_s).isEmpty()) result += u' ' + r.text(u"L_NAME"_s);
  }
  return result;
}

QString maamadText(const QVariant& maamad) {
  const std::optional<double> v = optionalNumber(maamad);
  if (!v) return {};
  // The cast drops the fraction, and codes other than 1, 2 and 9 give no text.
  switch (int(*v)) {
    case 1: return u"- שכיר"_s;
    case 2: return u"- עצמאי"_s;
    case 9: return u"- אחר"_s;
    default: return {};
  }
}

// ---- Requests.

Recordset BakashaLines(const QString& tikNum, const QString& numerator, const QString& hNum,
                       const QVariant& bakashaDt) {
  // A debtor number that is Null in the table matches an empty hNum through ifnull. The date is
  // compared with IS, because = would never match a request without a date; a null value of
  // whatever type is bound as a plain NULL for the same reason.
  return kont().query(
      u"SELECT TAMTZIT FROM BAKASHA WHERE TIK_NUM = ? AND NUMERATOR = ? AND ifnull(H_NUM, '') = ?"
      " AND BAKASHA_DT IS ? ORDER BY SIDURI, rowid"_s,
      {tikNum, numerator, hNum, bakashaDt.isNull() ? QVariant() : bakashaDt});
}

// Lays out up to three sections: the request, the hearing's protocol and the decisions, each left
// out when it has no rows. The request is matched by debtor and date as well, while protocol and
// decisions are found by file and request number alone.
QList<RichLine> BakashaView(const QString& tikNum, const QString& numerator, const QString& hNum,
                            const QVariant& bakashaDt, const QString& megishK) {
  QList<RichLine> out;
  const auto heading = [&](const QString& text) { out << RichLine{text, true, true, Qt::AlignHCenter}; };
  const auto body = [&](const QString& text) { out << RichLine{FixTikHozlpNumOrder(text), false, false}; };
  const auto empty = [&] { out << RichLine{{}, false, false, Qt::AlignRight, true}; };
  const Database db = kont();
  const Recordset lines = BakashaLines(tikNum, numerator, hNum, bakashaDt);
  if (lines.recordCount() > 0) {
    heading(u" בקשה - תאריך: "_s + dateText(bakashaDt) + u"   מגיש - "_s + GetTeurFromTables1(u"0014"_s, code4(megishK)));
    empty();
    // The stored lines are pieces of one running text, so they are joined by blanks into a single
    // paragraph; the protocol below gets a paragraph per row.
    QString text;
    for (const QVariantList& r : lines.rows())
      if (!r.at(0).isNull()) text += r.at(0).toString() + u' ';
    body(text);
  }
  const Recordset prot = db.query(
      u"SELECT PROT_L1, PROT_L2, PROT_L3 FROM PROT WHERE TIK_NUM = ? AND BAK_NUMER = ? ORDER BY SIDURI, rowid"_s,
      {tikNum, numerator});
  if (prot.recordCount() > 0) {
    heading(u"פרוטוקול דיון"_s);
    empty();
    for (const QVariantList& r : prot.rows()) {
      QString text;
      for (const QVariant& v : r)
        if (!v.toString().isEmpty()) text += v.toString() + u' ';
      body(text);
    }
    empty();
  }
  for (const RequestDecision& decision : RequestDecisions(tikNum, numerator)) {
    heading(u"החלטה - תאריך: "_s + dateText(decision.date));
    empty();
    out << RichLine{u" הנושא: "_s + decision.subject + u"   ע'י: "_s + decision.registrar, true, true};
    empty();
    QString text;
    for (const QString& line : decision.lines) text += line + u' ';
    body(text);
  }
  return out;
}

QList<RequestDecision> RequestDecisions(const QString& tikNum, const QString& numerator) {
  // IS NOT NULL gives 0 for rows without a date, so they come first and stay together. The
  // grouping below relies on equal dates being adjacent.
  const Recordset rows = kont().query(
      u"SELECT HAHLATA_DT, HAH_NOSI, RASHAM_NM, TAMTZIT FROM HAHLATA WHERE TIK_NUM = ? AND BAK_NUMR = ? "
      u"ORDER BY HAHLATA_DT IS NOT NULL, HAHLATA_DT, SIDUREI, rowid"_s,
      {tikNum, numerator});
  QList<RequestDecision> decisions;
  for (const QVariantList& row : rows.rows()) {
    const QVariant& date = row.at(0);
    // A change of date starts a new decision: rows dated A, A, B give two decisions, with two
    // lines and one. The isNull test separates a Null date from an empty one, which read the same
    // as text.
    if (decisions.isEmpty() || decisions.last().date.isNull() != date.isNull() ||
        decisions.last().date.toString() != date.toString())
      decisions << RequestDecision{date.isNull() ? QVariant() : date, {}, {}, {}};
    // Taken after the append, because growing the list can move its elements and leave an earlier
    // reference dangling.
    RequestDecision& decision = decisions.last();
    // The subject and the registrar of a decision stand on its first line that gives them.
    if (decision.subject.isEmpty()) decision.subject = row.at(1).toString();
    if (decision.registrar.isEmpty()) decision.registrar = row.at(2).toString();
    decision.lines << row.at(3).toString();
  }
  return decisions;
}

QString BakashaSummary(const QString& tikNum, const QString& numerator, const QString& hNum,
                       const QVariant& bakashaDt) {
  const Recordset lines = BakashaLines(tikNum, numerator, hNum, bakashaDt);
  // A request without lines gives an empty text, not a heading on its own.
  if (lines.recordCount() == 0) return {};
  QString text = u"      בהקשה     "_s;
  for (const QVariantList& r : lines.rows()) text += u' ' + r.at(0).toString();
  return text;
}

namespace {

// Deletes, of the rows that a query gives in line order, each row whose line number and text
// equal those of the row kept before it within the same group: a line repeats only a line of its
// own decision (its date) or filing, never the same-numbered line of another.
int deleteRepeatedLines(const Database& db, const QString& table, const QString& where, const QVariantList& params,
                        const QStringList& groupFields, const QString& lineField, const QStringList& textFields) {
  // The selected columns double as the comparison key, so a column added here also decides what
  // counts as a repeat.
  const QStringList compared = groupFields + QStringList{lineField} + textFields;
  QStringList order;
  // Sorting by group, then line number, then rowid brings repeats next to each other, with the
  // oldest row first and therefore the one kept.
  for (const QString& g : groupFields) order << g + u" IS NOT NULL"_s << g;
  order << lineField << u"rowid"_s;
  const Recordset rs = db.query(
      u"SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY %4"_s.arg(compared.join(u", "_s), table, where, order.join(u", "_s)),
      params);
  int deleted = 0;
  std::optional<QStringList> kept;
  for (const QVariantList& r : rs.rows()) {
    QStringList key;
    // Starts at 1 because column 0 is the rowid, which differs for each row. Null and empty text
    // count as equal.
    for (int i = 1; i < r.size(); ++i) key << (r.at(i).isNull() ? QString() : r.at(i).toString());
    // Compared with the last kept row alone: for one line number, texts A, A, B lose the second A,
    // while A, B, A all stay.
    if (kept && key == *kept) {
      db.exec(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(table), {r.at(0)});
      ++deleted;
    } else {
      kept = key;
    }
  }
  return deleted;
}

}  // namespace

int FixBakashaDoubles(const QString& tikNum, const QString& numerator, const QString& hNum) {
  const Database db = kont();
  // One transaction covers the three tables, so a failure midway leaves them all as they were.
  Transaction tx(db, Transaction::Mode::Immediate);
  // A request number filed on two dates is two filings, and a request may have several decisions,
  // each numbering its lines from 001; a protocol's lines carry no date.
  int deleted = deleteRepeatedLines(db, u"BAKASHA"_s, u"TIK_NUM = ? AND NUMERATOR = ? AND ifnull(H_NUM, '') = ?"_s,
                                    {tikNum, numerator, hNum}, {u"BAKASHA_DT"_s}, u"SIDURI"_s, {u"TAMTZIT"_s});
  deleted += deleteRepeatedLines(db, u"HAHLATA"_s, u"TIK_NUM = ? AND BAK_NUMR = ?"_s, {tikNum, numerator},
                                 {u"HAHLATA_DT"_s}, u"SIDUREI"_s, {u"TAMTZIT"_s});
  // With no group field, protocol lines are compared by number and text across the whole request.
  deleted += deleteRepeatedLines(db, u"PROT"_s, u"TIK_NUM = ? AND BAK_NUMER = ?"_s, {tikNum, numerator}, {},
                                 u"SIDURI"_s, {u"PROT_L1"_s, u"PROT_L2"_s, u"PROT_L3"_s});
  tx.commit();
  return deleted;
}

// ---- Account lines.

int RemoveRepeatedAccountLines(const QString& tikNum, const QDate& from, const QDate& to) {
  // Removes repeats with equal value date, sum, code and TIMEX, keeping the lowest rowid. BETWEEN
  // is not true for NULL, so lines without a value date are never touched.
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  const Recordset rs = db.query(
      u"SELECT rowid, ERECH_DT, SCHUM, KOD_TNUA, TIMEX FROM TNHSH WHERE TIK_NUM = ? AND ERECH_DT BETWEEN ? AND ? "
      u"ORDER BY ERECH_DT, TIMEX, rowid"_s,
      {tikNum, from, to});
  int deleted = 0;
  QStringList kept;
  for (const QVariantList& r : rs.rows()) {
    QStringList key;
    for (int i = 1; i < r.size(); ++i) key << (r.at(i).isNull() ? QString() : r.at(i).toString());
    // Repeats must be neighbours in date, TIMEX and rowid order: sums 100, 100, 50 lose the second
    // 100, but 100, 50, 100 stay as they are.
    if (!kept.isEmpty() && key == kept) {
      db.exec(u"DELETE FROM TNHSH WHERE rowid = ?"_s, {r.at(0)});
      ++deleted;
    } else {
      kept = key;
    }
  }
  tx.commit();
  return deleted;
}

// ---- Remarks and reminders.

std::optional<Recordset> FindTikRemark(const QString& tikNum) {
  // The rowid is selected along with the text because an update of the remark addresses its row by
  // it.
  Recordset row =
      kont().query(u"SELECT rowid, TIK_NUM, REM FROM REMARKS WHERE TIK_NUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
  if (row.recordCount() == 0) return std::nullopt;
  return row;
}

// With a held row it updates that row and passes on the values as read, for comparison. Without
// one it inserts, unless the file has gained a remark in the meantime: then it writes nothing and
// returns false. The immediate transaction keeps another writer from slipping in between that
// check and the insert.
bool SaveTikRemark(const QString& tikNum, const QString& text, const std::optional<HeldRow>& held) {
  const Database db = kont();
  Transaction tx(db, Transaction::Mode::Immediate);
  if (held) {
    db.updateRow(u"REMARKS"_s, held->rowid, {{u"REM"_s, text}}, held->asRead);
  } else {
    if (db.scalar(u"SELECT 1 FROM REMARKS WHERE TIK_NUM = ? LIMIT 1"_s, {tikNum}).isValid()) return false;
    db.exec(u"INSERT INTO REMARKS (TIK_NUM, REM) VALUES (?, ?)"_s, {tikNum, text});
  }
  tx.commit();
  return true;
}

void AddRemark2(const QString& tikNum, const QString& hz, const QString& hzNum, const QString& text) {
  const Login& l = ctx().login;
  // The date is the login's working date, while the time comes from the clock, cut to whole
  // minutes: 14:35:52 is stored as 14:35:00.
  kont().exec(
      u"INSERT INTO REMARKS2 (TIK_NUM, H_Z, H_Z_NUM, REM_DATE, REM_TIME, REM, AIMDA_NUM) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
      {tikNum, hz, hzNum, l.WorkDate, QTime::currentTime().toString(u"HH:mm"_s) + u":00"_s, text, l.AimdaNum2});
}

// Changes the text and the party fields; the date, time and AIMDA_NUM of the first writing stay.
// The set must stand on the row to change.
void UpdateRemark2(Recordset row, const QString& hz, const QString& hzNum, const QString& text) {
  row.edit();
  row.setValue(u"REM"_s, text);
  row.setValue(u"H_Z"_s, hz);
  row.setValue(u"H_Z_NUM"_s, hzNum);
  row.update();
}

void DeleteRow(Recordset row) { row.deleteCurrent(); }

qint64 SaveRemind(std::optional<Recordset> row, const QString& tikNum, const QDate& date, const QTime& time,
                  const QString& text) {
  const QString hhmm = time.toString(u"HH:mm"_s) + u":00"_s;
  // An existing reminder keeps its AIMDA_NUM, so editing does not move it to the user who edits; a
  // new one takes the login's number. Either way the row's id is returned.
  if (row) {
    row->edit();
    row->setValue(u"TAR"_s, date);
    row->setValue(u"TIME"_s, hhmm);
    row->setValue(u"REM"_s, text);
    row->update();
    return *row->lastModified();
  }
  const Database db = kont();
  db.exec(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, ?, ?, ?)"_s,
          {tikNum, date, hhmm, text, ctx().login.AimdaNum2});
  // Read from the same Database object that ran the insert, since SQLite keeps the last row id per
  // connection.
  return db.lastInsertRowId();
}

// The reminder is marked with "*" in SIMON and stays in the table, its other fields unchanged.
void MarkRemindDone(Recordset row) {
  row.edit();
  row.setValue(u"SIMON"_s, u"*"_s);
  row.update();
}

}  // namespace gvia
