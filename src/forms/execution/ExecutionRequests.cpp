#include "forms/execution/ExecutionRequests.h"

#include <cmath>

#include "clients/PersonRecords.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/results/FormFieldData.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "finance/PskDin.h"
#include "parties/PartyRecords.h"
#include "reference/RateTables.h"
#include "revaluation/DocumentSums.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kMoney = u"#,##0.00"_s;
const QString kDate = u"dd/MM/yyyy"_s;
const QString kSigned = u" עו\"ד"_s;

Recordset query(const QString& sql, const QVariantList& params) {
  return OpenQuery(ctx().paths.MainMdbPath, sql, params);
}

// A stored value as the page shows it unformatted.
QString valueText(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return {};
  if (v.typeId() == QMetaType::Double) return shortestNumberText(v.toDouble());
  return v.toString();
}

bool empty(const QVariant& v) { return v.isNull() || !v.isValid() || v.toString().trimmed().isEmpty(); }

QString slot(const QString& prefix, int index) { return u"%1(%2)"_s.arg(prefix).arg(index); }

// A field of a row block and how its value is shown.
struct Column {
  QString field;
  enum Format { AsStored, Money, Date, PostalCode, BirthYear } format = AsStored;
};

QList<QStringList> readRows(const QString& table, const QList<Column>& columns, const QString& tikNum,
                            const QString& order) {
  QStringList fields;
  for (const Column& c : columns) fields << c.field;
  const Recordset rs = query(u"SELECT %1 FROM %2 WHERE TIKNUM = ? ORDER BY %3 ASC"_s.arg(fields.join(u", "_s),
                                                                                       table, order),
                             {tikNum});
  QList<QStringList> rows;
  for (const QVariantList& r : rs.rows()) {
    QStringList texts;
    for (int i = 0; i < columns.size(); ++i) {
      const QVariant& v = r[i];
      switch (columns[i].format) {
        case Column::Money:
          texts << (v.isNull() ? QString() : formatNumber(v.toDouble(), kMoney));
          break;
        case Column::Date: {
          const QDate d = dateFromStorage(v);
          texts << (d.isValid() ? d.toString(kDate) : QString());
          break;
        }
        case Column::PostalCode:
          texts << PostalCodeShown(valueText(v));
          break;
        case Column::BirthYear:
          texts << StoredBirthYear(valueText(v), ctx().login.WorkDate);
          break;
        default:
          texts << valueText(v);
      }
    }
    rows << texts;
  }
  return rows;
}

QList<Column> columns(std::initializer_list<const char*> names) {
  QList<Column> list;
  // The address boxes keep a postal code in seven places ("0031000"): the form prints 31000.
  for (const char* n : names)
    list << Column{QString::fromLatin1(n), qstrcmp(n, "MIKUD") == 0 ? Column::PostalCode : Column::AsStored};
  return list;
}

const QList<Column>& creditorColumns11() {
  static const QList<Column> c =
      columns({"LNAME", "FNAME", "ID", "ZEHOI", "STREET", "STNUM", "CITY", "MIKUD", "BANK", "SNIF", "HISHBON"});
  return c;
}
const QList<Column>& debtorColumns13() {
  static const QList<Column> c = [] {
    QList<Column> list = columns({"LNAME", "FNAME", "ID", "ZEHOI", "STREET", "STNUM", "CITY", "MIKUD", "KSHEROT",
                                  "SHTAHIM", "HIAVAREV", "MEEN", "LIDA"});
    list.last().format = Column::BirthYear;
    return list;
  }();
  return c;
}

RequestRowBlock block(const QString& prefix, int rowsPerPage, const QString& table, const QList<Column>& cols,
                      const QString& tikNum, const QString& order = u"NUMINTIK"_s) {
  RequestRowBlock b;
  b.prefix = prefix;
  b.rowsPerPage = rowsPerPage;
  b.slotsPerRow = int(cols.size());
  b.rows = readRows(table, cols, tikNum, order);
  return b;
}

// What the requests read of the file itself.
struct FileRow {
  bool found = false;
  QString sogTik, lakohNum, hozlp, aodNum, courtCode, rem, sogTvea;
};

FileRow readFile(const QString& tikNum) {
  FileRow f;
  const Recordset rs = query(u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (rs.eof()) return f;
  f.found = true;
  f.sogTik = rs.text(u"Sog_Tik"_s);
  f.lakohNum = rs.text(u"LAKOHNUM"_s);
  const QString digits = DigitsOnly(rs.text(u"TikHozlp"_s));
  f.hozlp = digits.isEmpty() ? QString() : digits.rightJustified(10, u'0');
  // A file without a lawyer (none stored, or the zeros of an empty lawyer box) is the office's
  // own lawyer's, never the current lawyer of whatever file the office chose last: the lawyer's
  // row as ADVOCATE holds it.
  f.aodNum = FileLawyerNumber(rs.text(u"AodNum"_s));
  f.courtCode = rs.text(u"SOGBITMISH"_s).trimmed();
  f.rem = rs.text(u"REM"_s);
  f.sogTvea = rs.text(u"SOG_TVEA"_s).trimmed();
  return f;
}

// The office of the file's execution-office number (its first two digits; "00" names none),
// and the sticker boxes when the file has an execution-office number (serial not "00000").
void officeAndSticker(RequestPageFill& fill, const FileRow& f, const QString& fileBox, const QString& debtorBox) {
  if (f.hozlp.isEmpty()) return;
  const QString code = f.hozlp.left(2);
  fill.text(u"LabelLishka"_s,
            code == u"00"_s ? QString() : GetCodeName(ctx().paths.MainMdbPath, u"SOGBITHZLP"_s, code));
  if (f.hozlp.mid(2, 5) != u"00000"_s) {
    fill.text(fileBox, FormatTikHozlp(f.hozlp));
    fill.text(debtorBox, u"01"_s);
  }
}

// The client's general power of attorney: where it was deposited, when the client has one.
void powerOfAttorney(RequestPageFill& fill, const FileRow& f, const QString& check, const QString& box) {
  const Recordset rs = query(u"SELECT YEPOIKOH FROM LAKOH WHERE NUM = ?"_s, {f.lakohNum});
  if (rs.eof() || rs.text(u"YEPOIKOH"_s).trimmed().isEmpty()) return;
  fill.check(check, true);
  fill.text(box, rs.text(u"YEPOIKOH"_s));
}

// The lawyer's bar licence (LawyerLicence: never his running number), family name and identity
// number, and the collection account in the three given slots.
void lawyer(RequestPageFill& fill, const FileRow& f, const CollectionAccount& account, int firstAccountSlot) {
  const Recordset rs = query(u"SELECT NUM, LNAME, Id FROM ADVOCATE WHERE NUM = ?"_s, {f.aodNum});
  if (!rs.eof()) {
    fill.text(u"LabelAdvocate(0)"_s, LawyerLicence(Database::open(ctx().paths.MainMdbPath), f.aodNum));
    if (!rs.isNull(u"LNAME"_s)) fill.text(u"LabelAdvocate(1)"_s, rs.text(u"LNAME"_s));
    if (!rs.isNull(u"Id"_s)) fill.text(u"LabelAdvocate(2)"_s, valueText(rs.value(u"Id"_s)));
  }
  fill.text(slot(u"LabelAdvocate"_s, firstAccountSlot), account.bank);
  fill.text(slot(u"LabelAdvocate"_s, firstAccountSlot + 1), account.snif);
  fill.text(slot(u"LabelAdvocate"_s, firstAccountSlot + 2), account.hishbon);
}

// The guarantor's percent of the debt: AHOZAREV of the first debtor, when above 0.
void guarantee(RequestPageFill& fill, const QString& tikNum, const QString& label) {
  const Recordset rs =
      query(u"SELECT AHOZAREV FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC LIMIT 1"_s, {tikNum});
  if (!rs.eof() && rs.toDouble(u"AHOZAREV"_s) > 0) fill.text(label, formatNumber(rs.toDouble(u"AHOZAREV"_s), u"0.00"_s));
}

// The court-file number: six digits of TIKBITMISH, then "-" and the month.
QString courtFileNumber(const Recordset& p) {
  QString text;
  if (!p.isNull(u"TIKBITMISH"_s))
    text = formatNumber(std::trunc(CourtFileNumber(p.text(u"TIKBITMISH"_s)).value_or(0)), u"000000"_s);
  if (!p.isNull(u"Month"_s)) text += u"-"_s + p.text(u"Month"_s);
  return text;
}

int monthsOf(const QVariant& v) { return int(std::lround(leadingValue(v.toString()))); }

// A principal that needs its months between compoundings and has none cannot be revalued:
// the request is not produced with a wrong sum.
[[noreturn]] void zeroMonths(const QString& table, const QString& numInTik) {
  throw GviaError(err::General,
                  u"בקרן מספר %1 של התיק (%2) שיטת החישוב דורשת מספר חודשים בין צבירה לצבירה, והמספר הרשום הוא 0.\r"
                  "יש לתקן את הקרן בפרטי התיק ולהפיק את הבקשה שוב."_s
                      .arg(numInTik, table));
}

// A compounding method with 0 months between compoundings is a fault of the row: the request
// is not produced with a wrong sum.
void refuseZeroMonths(Recordset rs, const QString& table) {
  for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
    const int method = empty(rs.value(u"METHOD"_s)) ? 0 : int(leadingValue(rs.text(u"METHOD"_s)));
    if (method >= 2 && method <= 4 && rs.date(u"TAR"_s).isValid() && !empty(rs.value(u"MONTHS"_s)) &&
        monthsOf(rs.value(u"MONTHS"_s)) <= 0)
      zeroMonths(table, rs.text(u"NUMINTIK"_s));
  }
}

// Judgment fields of a money-only judgment request, and the judgment date.
QDate judgmentKspi(RequestPageFill& fill, const QString& tikNum) {
  const Recordset p = query(u"SELECT * FROM PSKDIN WHERE TikNum = ?"_s, {tikNum});
  if (p.eof()) return {};
  QDate tarPsk;
  if (!p.isNull(u"SOGTIKBITMISHPT"_s)) fill.text(u"LabelPsk_Info(0)"_s, p.text(u"SOGTIKBITMISHPT"_s));
  if (!p.isNull(u"Year"_s)) fill.text(u"LabelPsk_Info(1)"_s, p.text(u"Year"_s));
  fill.text(u"LabelPsk_Info(2)"_s, courtFileNumber(p));
  if (!p.isNull(u"SOGBITMISHPT"_s)) fill.text(u"LabelPsk_Info(3)"_s, p.text(u"SOGBITMISHPT"_s));
  if (p.date(u"TARPSK"_s).isValid()) {
    tarPsk = p.date(u"TARPSK"_s);
    fill.text(u"LabelPsk_Info(4)"_s, tarPsk.toString(kDate));
  }
  if (!p.isNull(u"CODEPSK"_s)) fill.text(u"LabelPsk_Info(5)"_s, valueText(p.value(u"CODEPSK"_s)));
  if (!p.isNull(u"IKUL_ZMANI"_s)) {
    const bool none = p.toDouble(u"IKUL_ZMANI"_s) == 0;
    fill.text(u"LabelPsk_Info(6)"_s, none ? u"0"_s : QString());
    fill.text(u"LabelPsk_Info(7)"_s, none ? QString() : u"1"_s);
  }
  return tarPsk;
}

// The debt of a judgment request's file as the one reading of a file's debt has it (the table of
// the file's type, PrincipalRowsSql), laid out on the form: an ordinary file's legal costs (kind
// 02) and attorney fee (kind 03, with VAT) each grown to the judgment date (a row dated before
// it, split at it; any other at its sum); every other row, of every kind and table, principal.
struct JudgmentDebt {
  QString table;
  double costs = 0.0;
  double fee = 0.0;
  Recordset principal;  // the principal rows as PrincipalRowsSql names their columns
};

// A file's rows of its type's debt table as PrincipalRowsSql names their columns, as the debt
// reads them: a row without a sum is none; with `principalOnly`, an ordinary file's kinds 02 and
// 03 (its costs and fee) are left to their own lines.
Recordset debtRows(const QString& table, const QString& tikNum, bool principalOnly) {
  const Recordset rows = query(PrincipalRowsSql(table), {tikNum});
  QList<QVariantList> kept;
  for (const QVariantList& r : rows.rows())
    if (!r.at(1).isNull() && (!principalOnly || CountsAsPrincipal(table, r.at(2).toString()))) kept << r;
  return Recordset(rows.fieldNames(), kept);
}

JudgmentDebt judgmentDebt(const QString& tikNum, const QString& sogTik, const QDate& tarPsk) {
  JudgmentDebt d;
  d.table = DebtTableOf(sogTik);
  const bool ordinary = d.table == u"KRANOT"_s;
  if (ordinary) {
    d.costs = GetKranotBySog(tikNum, u"02"_s, tarPsk, tarPsk);
    d.fee = GetKranotBySog(tikNum, u"03"_s, tarPsk, tarPsk) * PrincipalVatFactor(d.table, u"03"_s);
  }
  if (!TableExists(ctx().paths.MainMdbPath, d.table)) return d;
  d.principal = debtRows(d.table, tikNum, true);
  return d;
}

// A bank file's debts count by the bank's calculation kinds, which no calculation rule of a
// request that states its principal's rule (the money-only judgment request, the fixed-sum
// request) describes: the request is refused before it is printed.
void refuseUnlaidDebt(const QString& tikNum, const QString& sogTik, const QString& request) {
  if (DebtTableOf(sogTik) != u"KRANOT_TVEA"_s) return;
  throw GviaError(err::General,
                  u"תיק %1 מסוג %2 (תיק בנק): קרנות התיק נספרות לפי סוג החישוב של הבנק, ול%3 "
                  "אין כלל חישוב שיתאר אותן. הבקשה לא הופקה."_s
                      .arg(tikNum, sogTik, request));
}

// A request that states a claimed sum claims a debt: a claim that does not round above 0.00 (a
// file that owes nothing, or whose rows add up to a credit) is refused before anything is
// produced, naming the file and the sum it would have claimed.
void requireClaim(const QString& tikNum, double claim, const QString& request) {
  if (std::round(claim * 100.0) > 0) return;
  throw GviaError(err::General,
                  u"בתיק %1 אין חוב לתבוע: הסכום הנתבע ב%2 הוא %3 ש\"ח. הבקשה לא הופקה: יש לרשום בתיק את "
                  "סכומי החוב."_s.arg(tikNum, request, formatNumber(claim, kMoney)));
}

// The judgment's principal: one row at face value with its own date; several rows revalued to
// the working date as the file's debt revalues them, each by its own method (a row its method
// cannot revalue at its sum, named among the run's warnings). The rule, rate, table and months are the
// first row's.
double principalKspi(RequestPageFill& fill, const JudgmentDebt& debt, const QString& tikNum,
                     const QString& sogTik, const QDate& tarPsk) {
  Recordset rs = debt.principal;
  double keren = 0.0;
  if (!rs.eof()) {
    rs.moveFirst();
    const QString rule = CalculationRule(rs.value(u"METHOD"_s));
    fill.text(u"LabelKeren(1)"_s, rule);
    if (rule == u"07"_s && !empty(rs.value(u"TBL"_s))) {
      const Recordset t = query(u"SELECT CODEHOZLP FROM TAVLATBANK WHERE CODE = ?"_s, {rs.text(u"TBL"_s)});
      // The table's number as the rates and the opening request read its code ("00127" is 0127).
      if (!t.eof() && !t.isNull(u"CODEHOZLP"_s))
        fill.text(u"LabelKeren(5)"_s, ExecutionTableNumber(t.text(u"CODEHOZLP"_s)));
    }
    if (rule == u"08"_s && !rs.isNull(u"RATE"_s)) fill.text(u"LabelKeren(4)"_s, valueText(rs.value(u"RATE"_s)));
    if (rs.toDouble(u"RATE"_s) > 0) fill.text(u"LabelKeren(4)"_s, formatNumber(rs.toDouble(u"RATE"_s), u"0.00"_s));
    if (leadingValue(rs.text(u"CUR_TBL"_s)) > 0) fill.text(u"LabelKeren(5)"_s, rs.text(u"CUR_TBL"_s));
    if (leadingValue(rs.text(u"MONTHS"_s)) > 0) fill.text(u"LabelKeren(6)"_s, rs.text(u"MONTHS"_s));
    if (rs.recordCount() == 1) {
      if (rs.date(u"TAR"_s).isValid()) fill.text(u"LabelTarKeren"_s, rs.date(u"TAR"_s).toString(kDate));
      keren = rs.toDouble(u"SCHOM"_s);
    } else {
      fill.text(u"LabelTarKeren"_s, ctx().login.WorkDate.toString(kDate));
      refuseZeroMonths(rs, debt.table);
      for (const DebtRow& row : ReadPrincipalDebt(ctx().paths.MainMdbPath, tikNum, sogTik, true, tarPsk).rows) {
        if (!CountsAsPrincipal(debt.table, row.kind)) continue;
        // A row its method cannot revalue counts at its sum; the debt's reading names it among
        // the run's warnings.
        keren += row.today;
      }
    }
  }
  fill.text(u"LabelKeren(0)"_s, formatNumber(keren, kMoney));
  return keren;
}

// The claimed sum of the fixed-sum request: the principal of the file as its type keeps it (a
// fixed-sum file's KRANOT_KATZOV, a bills file's cheques, an ordinary file's principals with its
// costs and fee, a mortgage file's deed, a general file's principals), the rule, rate, table and
// months those of its first row. A bank file is refused: its bank's calculation kinds are no rule
// of the request.
void claimKatzov(RequestPageFill& fill, const QString& tikNum, const QString& sogTik) {
  refuseUnlaidDebt(tikNum, sogTik, u"בקשה לביצוע תביעה על סכום קצוב"_s);
  const QString table = DebtTableOf(sogTik);
  double total = 0.0;
  if (TableExists(ctx().paths.MainMdbPath, table)) {
    // Every row with a sum counts, whatever its kind; the rule and the one-or-several choice are
    // those of the rows the claim is made of.
    Recordset rs = debtRows(table, tikNum, false);
    if (!rs.eof()) {
      rs.moveFirst();
      const QString rule = CalculationRule(rs.value(u"METHOD"_s));
      fill.text(u"LabelKlalHishov"_s, rule);
      if (rule == u"07"_s && leadingValue(rs.text(u"TBL"_s)) > 0) {
        const Recordset t = query(u"SELECT CODEHOZLP FROM TAVLATBANK WHERE CODE = ?"_s, {rs.text(u"TBL"_s)});
        if (!t.eof() && !empty(t.value(u"CODEHOZLP"_s))) fill.text(u"LabelTvlatRibit"_s, t.text(u"CODEHOZLP"_s));
      }
      if (rs.toDouble(u"RATE"_s) > 0) fill.text(u"LabelRibit"_s, formatNumber(rs.toDouble(u"RATE"_s), u"0.00"_s));
      if (leadingValue(rs.text(u"MONTHS"_s)) > 0) fill.text(u"LabelHodashim"_s, rs.text(u"MONTHS"_s));
      // One principal is claimed at its sum, with its date when it has one; of several, one
      // without a date is added at its sum.
      if (rs.recordCount() == 1) {
        if (rs.date(u"TAR"_s).isValid()) fill.text(u"LabelKerenDT"_s, rs.date(u"TAR"_s).toString(kDate));
        total = rs.toDouble(u"SCHOM"_s) * PrincipalVatFactor(table, rs.text(u"KIND"_s));
      } else {
        fill.text(u"LabelKerenDT"_s, ctx().login.WorkDate.toString(kDate));
        // Every principal as the file's debt reads it (the card's figure): each row revalued by
        // its own method, an ordinary file's court interest split at its judgment, and a row its
        // method cannot revalue (its terms missing) at its sum, named among the run's warnings.
        refuseZeroMonths(rs, table);
        for (const DebtRow& row : ReadPrincipalDebt(ctx().paths.MainMdbPath, tikNum, sogTik, true,
                                                    JudgmentDateOf(ctx().paths.MainMdbPath, tikNum))
                                      .rows)
          total += row.today;
      }
    }
  }
  requireClaim(tikNum, total, u"בקשה לביצוע תביעה על סכום קצוב"_s);
  fill.text(u"LabelSchom"_s, formatNumber(total, kMoney));
}

void loadKspi(ExecutionRequestData& d, const FileRow& f, const CollectionAccount& account, RevaluationRun& run,
              QStringList& notes) {
  RequestPageFill& fill = d.fixed;
  powerOfAttorney(fill, f, u"MyCheck(8)"_s, u"MyText(7)"_s);
  const QDate tarPsk = judgmentKspi(fill, d.tikNum);
  guarantee(fill, d.tikNum, u"LabelPskdin(13)"_s);
  officeAndSticker(fill, f, u"MyText(14)"_s, u"MyText(15)"_s);
  lawyer(fill, f, account, 4);
  refuseUnlaidDebt(d.tikNum, f.sogTik, u"בקשה לביצוע פסק דין (כספי בלבד)"_s);
  const JudgmentDebt debt = judgmentDebt(d.tikNum, f.sogTik, tarPsk);
  fill.text(u"LabelHozaot"_s, formatNumber(debt.costs, kMoney));
  fill.text(u"LabelSct"_s, formatNumber(debt.fee, kMoney));
  // The judgment's money: its principal with its costs and fee.
  const double keren = principalKspi(fill, debt, d.tikNum, f.sogTik, tarPsk);
  requireClaim(d.tikNum, keren + debt.costs + debt.fee, u"בקשה לביצוע פסק דין (כספי בלבד)"_s);
  fill.text(u"LabelPskdin(10)"_s, formatNumber(RevaluedPayments(d.tikNum, f.sogTik), kMoney) + u" ש'ח"_s);
  d.blocks << block(u"LabelZocim"_s, 2, u"ZOCIM"_s, creditorColumns11(), d.tikNum)
           << block(u"LabelHiavim"_s, 6, u"HIAVIM"_s, debtorColumns13(), d.tikNum);
}

void loadPskdin(ExecutionRequestData& d, const FileRow& f, const CollectionAccount& account) {
  RequestPageFill& fill = d.fixed;
  powerOfAttorney(fill, f, u"MyCheck(8)"_s, u"MyText(7)"_s);
  guarantee(fill, d.tikNum, u"LabelPskdin(13)"_s);
  officeAndSticker(fill, f, u"MyText(14)"_s, u"MyText(15)"_s);
  lawyer(fill, f, account, 4);
  QDate tarPsk;
  const Recordset p = query(u"SELECT * FROM PSKDIN WHERE TikNum = ?"_s, {d.tikNum});
  if (!p.eof()) {
    fill.text(u"LabelPskdin(0)"_s, GetCodeName(ctx().paths.MainMdbPath, u"SOGTIK"_s, f.sogTik));
    fill.text(u"LabelPskdin(1)"_s, p.text(u"Year"_s));
    fill.text(u"LabelPskdin(2)"_s, courtFileNumber(p));
    fill.text(u"LabelPskdin(3)"_s, p.text(u"SOGBITMISHPT"_s));
    tarPsk = p.date(u"TARPSK"_s);
    fill.text(u"LabelPskdin(4)"_s, tarPsk.isValid() ? tarPsk.toString(u"yyyy"_s) : QString());
    fill.text(u"LabelPskdin(5)"_s, tarPsk.isValid() ? tarPsk.toString(u"MM"_s) : QString());
    fill.text(u"LabelPskdin(6)"_s, tarPsk.isValid() ? tarPsk.toString(u"dd"_s) : QString());
    fill.text(u"LabelPskdin(7)"_s, valueText(p.value(u"CODEPSK"_s)));
    if (!p.isNull(u"IKUL_ZMANI"_s)) fill.text(u"LabelPskdin(8)"_s, valueText(p.value(u"IKUL_ZMANI"_s)));
  }
  const JudgmentDebt debt = judgmentDebt(d.tikNum, f.sogTik, tarPsk);
  fill.text(u"LabelPskdin(11)"_s, formatNumber(debt.costs, u"0.00"_s));
  fill.text(u"LabelPskdin(12)"_s, formatNumber(debt.fee, u"0.00"_s));
  d.blocks << block(u"LabelZocim"_s, 2, u"ZOCIM"_s, creditorColumns11(), d.tikNum)
           << block(u"LabelHiavim"_s, 6, u"HIAVIM"_s, debtorColumns13(), d.tikNum);
}

// The bills request claims the file's bills and cheques revalued to the working date. A file
// that owes but has no bill to claim (another type keeps its debt elsewhere) would be sent a claim
// of 0.00: the request is refused before it is printed, naming the debt.
double billsClaim(const QString& tikNum, const QString& sogTik) {
  const double claim = GetChecksSum(tikNum, true);
  if (std::round(claim * 100.0) == 0.0) {
    const double owed = ReadPrincipalDebt(ctx().paths.MainMdbPath, tikNum, sogTik, false, {}).All.Nominal;
    if (std::round(owed * 100.0) != 0.0)
      throw GviaError(err::General,
                      u"תיק %1 מסוג %2: בבקשה לביצוע שטר/שיק נתבע סכום השטרות והשיקים של התיק, ובתיק אין שטר או "
                      "שיק בסכום, אף שקרנות התיק %3 ש\"ח. הבקשה לא הופקה: יש להפיק לתיק את בקשת הביצוע של "
                      "סוגו."_s.arg(tikNum, sogTik, formatNumber(owed, kMoney)));
  }
  requireClaim(tikNum, claim, u"בקשה לביצוע שטר/שיק"_s);
  return claim;
}

void loadShtr(ExecutionRequestData& d, const FileRow& f, const CollectionAccount& account) {
  RequestPageFill& fill = d.fixed;
  guarantee(fill, d.tikNum, u"LabelAhozArev"_s);
  powerOfAttorney(fill, f, u"MyCheck(3)"_s, u"MyText(9)"_s);
  officeAndSticker(fill, f, u"MyText(14)"_s, u"MyText(15)"_s);
  if (!f.courtCode.isEmpty() && f.courtCode != u"00"_s)
    fill.text(u"LabelCourt"_s, GetCodeName(ctx().paths.MainMdbPath, u"SOGBITMISHPT"_s, f.courtCode));
  if (!f.rem.trimmed().isEmpty()) fill.text(u"MyText(1)"_s, f.rem);
  const double payments = RevaluedPayments(d.tikNum, f.sogTik);
  if (payments > 0) {
    fill.text(u"LabelTshlom"_s, formatNumber(payments, kMoney));
    fill.text(u"LabelTshlom2"_s, formatNumber(payments, kMoney));
    fill.check(u"MyCheck(6)"_s, true);
    fill.check(u"MyCheck(5)"_s, false);
  }
  lawyer(fill, f, account, 4);
  fill.text(u"MyText(0)"_s, ctx().login.WorkDate.toString(kDate));
  fill.text(u"MyText(16)"_s, formatNumber(billsClaim(d.tikNum, f.sogTik), u"0.00"_s));
  QList<Column> checks = columns({"SHTARNUM", "SCHOM", "TARSHTAR", "BANK", "SNIF", "HESHBON"});
  checks[1].format = Column::Money;
  checks[2].format = Column::Date;
  d.blocks << block(u"LabelZocim"_s, 2, u"ZOCIM"_s, creditorColumns11(), d.tikNum)
           << block(u"LabelHiavim"_s, 6, u"HIAVIM"_s, debtorColumns13(), d.tikNum)
           << block(u"LabelChecks"_s, 7, u"CHECKS"_s, checks, d.tikNum);
}

void loadKatzov(ExecutionRequestData& d, const FileRow& f, const CollectionAccount& account) {
  RequestPageFill& fill = d.fixed;
  const Recordset zoci =
      query(u"SELECT BANK, SNIF, HISHBON FROM ZOCIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC LIMIT 1"_s, {d.tikNum});
  if (!zoci.eof()) {
    const char* fields[] = {"BANK", "SNIF", "HISHBON"};
    for (int i = 0; i < 3; ++i)
      if (!empty(zoci.value(QString::fromLatin1(fields[i]))))
        fill.text(slot(u"LabelZociBank"_s, i), zoci.text(QString::fromLatin1(fields[i])));
  }
  officeAndSticker(fill, f, u"MyText(14)"_s, u"MyText(15)"_s);
  if (!f.rem.trimmed().isEmpty()) fill.text(u"LabelTveaMahot"_s, f.rem);
  if (!f.sogTvea.isEmpty()) {
    const QString name = GetCodeName(ctx().paths.MainMdbPath, u"SOGTVEA"_s, f.sogTvea);
    if (!name.isEmpty()) fill.text(u"LabelTveaNosi"_s, name);
  }
  lawyer(fill, f, account, 3);
  fill.text(u"LabelSholam"_s, formatNumber(RevaluedPayments(d.tikNum, f.sogTik), kMoney) + u" ש'ח"_s);
  const Recordset warning = query(u"SELECT TARPEOLA FROM PEOLOT WHERE TikNum = ? AND CODEPEOLA = '013'"
                                  " ORDER BY NUMINTIK DESC LIMIT 1"_s,
                                  {d.tikNum});
  if (!warning.eof() && warning.date(u"TARPEOLA"_s).isValid())
    fill.text(u"LabelHatraaDT"_s, warning.date(u"TARPEOLA"_s).toString(kDate));
  claimKatzov(fill, d.tikNum, f.sogTik);
  d.blocks << block(u"LabelZocim"_s, 2, u"ZOCIM"_s, creditorColumns11().mid(0, 8), d.tikNum)
           << block(u"LabelHiavim"_s, 3, u"HIAVIM"_s, debtorColumns13().mid(0, 9), d.tikNum);
}

void loadMishkon(ExecutionRequestData& d, const FileRow& f, const CollectionAccount& account) {
  RequestPageFill& fill = d.fixed;
  int neches = 0;
  // The deed as the file card and the file's debt read it: the first row kept.
  const Recordset m = query(u"SELECT * FROM MESHKNT WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s, {d.tikNum});
  // The request realises the deed: a file without one would file a request that names no deed,
  // date, balance or asset.
  if (m.eof())
    throw GviaError(err::General,
                    u"לתיק %1 לא נרשם שטר משכנתא/משכון, ולכן לא הופקה בקשה למימוש (משכנתא/משכון): הבקשה מציינת "
                    u"את השטר, תאריכו, יתרת החוב והנכס. יש לרשום את פרטי השטר בחלון \"תיק משכנתא - עדכון פרטי "
                    u"השטר\" של התיק."_s.arg(d.tikNum));
  if (!m.eof()) {
    switch (m.toInt(u"SHTAR_K"_s)) {
      case 1: fill.check(u"MyCheck(7)"_s, true); break;
      case 2: fill.check(u"MyCheck(6)"_s, true); break;
      case 3: fill.check(u"MyCheck(5)"_s, true); break;
      default: break;
    }
    if (!m.isNull(u"SHTAR_NUM"_s)) fill.text(u"LabelMeshknt(0)"_s, m.text(u"SHTAR_NUM"_s));
    const QDate dt = m.date(u"SHTAR_DT"_s);
    if (dt.isValid()) {
      fill.text(u"LabelMeshknt(1)"_s, QString::number(dt.year()));
      fill.text(u"LabelMeshknt(2)"_s, QString::number(dt.month()));
      fill.text(u"LabelMeshknt(3)"_s, QString::number(dt.day()));
    }
    if (!m.isNull(u"SHTAR_HOV"_s)) fill.text(u"LabelMeshknt(4)"_s, formatNumber(m.toDouble(u"SHTAR_HOV"_s), u"0.00"_s));
    neches = m.toInt(u"NECHES_K"_s);
    if (neches == 1) fill.check(u"MyCheck(10)"_s, true);
    if (neches == 2) fill.check(u"MyCheck(9)"_s, true);
    if (neches == 3) {
      fill.check(u"MyCheck(8)"_s, true);
      fill.text(u"LabelMeshknt(5)"_s, m.text(u"FILLER"_s));
    }
  }
  powerOfAttorney(fill, f, u"MyCheck(4)"_s, u"MyText(9)"_s);
  officeAndSticker(fill, f, u"MyText(17)"_s, u"MyText(16)"_s);
  lawyer(fill, f, account, 4);
  d.blocks << block(u"LabelZocim"_s, 2, u"ZOCIM"_s, creditorColumns11().mid(0, 8), d.tikNum)
           << block(u"LabelHiavim"_s, 6, u"HIAVIM"_s, debtorColumns13(), d.tikNum);
  RequestRowBlock vehicles = block(u"LabelRechev"_s, 3, u"RCHV"_s, columns({"NUM", "TYPE"}), d.tikNum, u"SIDURI"_s);
  RequestRowBlock land = block(u"LabelMikarkin"_s, 3, u"MIKARKIN"_s,
                               columns({"GUSH", "HELKA", "TAT_HELKA", "HELEK_1", "HELEK_2"}), d.tikNum, u"SIDURI"_s);
  // Only the kind of asset of the deed is listed; the other list adds no page.
  if (neches != 1) vehicles.rows.clear();
  if (neches != 2) land.rows.clear();
  d.blocks << vehicles << land;
}

// The request's name as a refusal names it.
QString requestName(ExecutionRequestKind kind) {
  switch (kind) {
    case ExecutionRequestKind::Shtr: return u"בקשה לביצוע שטר/שיק"_s;
    case ExecutionRequestKind::Pskdin: return u"בקשה לביצוע פסק דין"_s;
    case ExecutionRequestKind::PskdinKspi: return u"בקשה לביצוע פסק דין (כספי בלבד)"_s;
    case ExecutionRequestKind::Katzov: return u"בקשה לביצוע תביעה על סכום קצוב"_s;
    case ExecutionRequestKind::Mishkon: return u"בקשה למימוש (משכנתא/משכון)"_s;
  }
  return {};
}

// Every request is filed by the file's creditors against its debtors, each named on its page:
// a file without either, or with one stored without a name, is refused before anything is read
// or computed, as the warning letters refuse it.
void requireParties(ExecutionRequestKind kind, const QString& tikNum) {
  const QString name = requestName(kind);
  RequireNamedParties(PartyKind::Zoci, tikNum, u"לא הופקה %1: הבקשה מוגשת בשם הזוכים"_s.arg(name));
  RequireNamedParties(PartyKind::Hiav, tikNum, u"לא הופקה %1: הבקשה מוגשת נגד החייבים"_s.arg(name));
}

}  // namespace

bool IsExecutionRequest(int tofis) {
  return tofis == 1 || tofis == 2 || tofis == 3 || tofis == 14 || tofis == 15;
}

QString RequestPageFill::textOf(const QString& control) const {
  for (auto it = texts.crbegin(); it != texts.crend(); ++it)
    if (it->first == control) return it->second;
  return {};
}

QString CalculationRule(const QVariant& method) {
  if (empty(method)) return u"03"_s;
  switch (int(leadingValue(method.toString()))) {
    case 0: return u"03"_s;
    case 1: return u"01"_s;
    case 2:
    case 3: return u"07"_s;
    case 4: return u"08"_s;
    default: return {};
  }
}

double RevaluedPayments(const QString& tikNum, const QString& sogTik) {
  // The principal is read to know what each payment paid; what it tells of the principal is the
  // request's own reading's to tell, as the request prints it.
  RevaluationRun reckoning;
  return ReadFileDebt(ctx().paths.MainMdbPath, tikNum, sogTik, true).Tshlom.Today;
}

RequestPageFill ExecutionRequestData::pagePart(int page) const {
  RequestPageFill fill;
  for (const RequestRowBlock& b : blocks) {
    for (int r = 0; r < b.rowsPerPage; ++r) {
      const qsizetype row = qsizetype(page - 1) * b.rowsPerPage + r;
      for (int c = 0; c < b.slotsPerRow; ++c) {
        const QString name = slot(b.prefix, r * b.slotsPerRow + c);
        if (page >= 1 && row < b.rows.size())
          fill.text(name, b.rows[row].value(c));
        else
          fill.hide(name);
      }
    }
  }
  if (pageCount > 1) {
    fill.text(u"LabelPageName"_s, u"דף מספר :"_s);
    fill.text(u"LabelPageNum"_s, QString::number(page));
    fill.text(u"LabelFromName"_s, u"מתוך :"_s);
    fill.text(u"LabelFromPages"_s, QString::number(pageCount));
  } else {
    for (const char* name : {"LabelPageName", "LabelPageNum", "LabelFromName", "LabelFromPages"})
      fill.hide(QString::fromLatin1(name));
  }
  if (kind == ExecutionRequestKind::Shtr) {
    // Item 1 of the facts names the page's first creditor and first debtor.
    fill.text(u"MyText(4)"_s, fill.textOf(u"LabelZocim(0)"_s) + u' ' + fill.textOf(u"LabelZocim(1)"_s));
    fill.text(u"MyText(5)"_s, fill.textOf(u"LabelHiavim(0)"_s) + u' ' + fill.textOf(u"LabelHiavim(1)"_s));
  }
  return fill;
}

ExecutionRequestData LoadExecutionRequest(ExecutionRequestKind kind, const QString& tikNum,
                                          const CollectionAccount& account) {
  ExecutionRequestData d;
  d.kind = kind;
  d.tikNum = tikNum;
  if (leadingValue(tikNum) <= 0) return d;
  d.fixed.text(u"LabelTikNum"_s, tikNum);
  const FileRow f = readFile(tikNum);
  if (!f.found)
    throw GviaError(err::General,
                    u"תיק מספר %1 לא קיים ; לא ניתן להפיק %2."_s.arg(tikNum, requestName(kind)));
  requireParties(kind, tikNum);
  // The request is filed by its lawyer under his licence: none is printed with an empty
  // "מס' רשיון עו\"ד".
  RequireFileLawyerLicence(ctx().paths.MainMdbPath, tikNum,
                           u"לא הופקה %1: הבקשה נושאת את מס' הרשיון של עורך הדין"_s.arg(requestName(kind)));
  d.sogTik = f.sogTik;
  RevaluationRun run;
  QStringList notes;
  switch (kind) {
    case ExecutionRequestKind::PskdinKspi: loadKspi(d, f, account, run, notes); break;
    case ExecutionRequestKind::Pskdin: loadPskdin(d, f, account); break;
    case ExecutionRequestKind::Shtr: loadShtr(d, f, account); break;
    case ExecutionRequestKind::Katzov: loadKatzov(d, f, account); break;
    case ExecutionRequestKind::Mishkon: loadMishkon(d, f, account); break;
  }
  for (const RequestRowBlock& b : d.blocks) d.pageCount = std::max(d.pageCount, b.pages());
  const QString warnings = RevaluationWarningsText(run.warnings());
  if (!warnings.isEmpty()) notes << warnings;
  d.warnings = notes.join(u'\n');
  return d;
}

QString FileLawyerNum(const QString& tikNum) { return readFile(tikNum).aodNum; }

std::optional<AccountHolder> LawyerHolder(const QString& advNum) {
  const Recordset rs = query(u"SELECT NUM, LNAME, FNAME, BANK, SNIF, HISHBON FROM ADVOCATE WHERE NUM = ?"_s, {advNum});
  if (rs.eof() || advNum.trimmed().isEmpty()) return std::nullopt;
  return AccountHolder{rs.text(u"NUM"_s), rs.text(u"LNAME"_s), rs.text(u"FNAME"_s),
                       {rs.text(u"BANK"_s), rs.text(u"SNIF"_s), rs.text(u"HISHBON"_s)}};
}

QList<AccountHolder> PartyHolders(bool creditors, const QString& tikNum) {
  const Recordset rs = query(u"SELECT NUMINTIK, LNAME, FNAME, BANK, SNIF, HISHBON FROM %1 WHERE TIKNUM = ?"
                             " ORDER BY NUMINTIK ASC"_s.arg(creditors ? u"ZOCIM"_s : u"HIAVIM"_s),
                             {tikNum});
  QList<AccountHolder> list;
  for (const QVariantList& r : rs.rows())
    list << AccountHolder{r[0].toString(), r[1].toString(), r[2].toString(),
                          {r[3].toString(), r[4].toString(), r[5].toString()}};
  return list;
}

QString BankDisplay(const QString& bankCode) {
  if (bankCode.isEmpty()) return {};
  const Recordset rs = query(u"SELECT CODE, NAME FROM SOGBANK WHERE CODE = ?"_s, {bankCode});
  return rs.eof() ? bankCode : rs.text(u"CODE"_s) + u" - "_s + rs.text(u"NAME"_s);
}

RequestPageFill ParametersFill(ExecutionRequestKind kind, const RequestParameters& a) {
  RequestPageFill fill;
  const QString delivery = a.personalDelivery ? u"1"_s : QString();
  const QString fee = a.feeExempt ? u"1"_s : u"0"_s;
  const QString signature = a.lawyerName.trimmed().isEmpty() ? QString() : a.lawyerName + kSigned;
  auto account = [&](int first) {
    fill.text(slot(u"LabelAdvocate"_s, first), a.account.bank);
    fill.text(slot(u"LabelAdvocate"_s, first + 1), a.account.snif);
    fill.text(slot(u"LabelAdvocate"_s, first + 2), a.account.hishbon);
  };
  switch (kind) {
    case ExecutionRequestKind::Shtr:
      fill.text(u"LabelMsira"_s, delivery);
      fill.text(u"LabelAgra"_s, fee);
      fill.check(u"MyCheck(9)"_s, a.dishonourSent);
      fill.check(u"MyCheck(10)"_s, false);
      account(4);
      fill.text(u"LabelAdvSign(0)"_s, signature);
      fill.text(u"LabelAdvSign(1)"_s, signature);
      break;
    case ExecutionRequestKind::Pskdin:
    case ExecutionRequestKind::PskdinKspi:
      fill.text(u"LabelPskdin(9)"_s, delivery);
      fill.text(u"LabelAgra"_s, fee);
      account(4);
      fill.text(u"LabelAdv(7)"_s, signature);
      break;
    case ExecutionRequestKind::Katzov:
      account(3);
      fill.text(u"LabelAdvSign"_s, signature);
      break;
    case ExecutionRequestKind::Mishkon:
      fill.text(u"LabelMsira"_s, delivery);
      fill.text(u"LabelAgra"_s, fee);
      account(4);
      fill.text(u"LabelAdvSign(0)"_s, signature);
      break;
  }
  return fill;
}

}  // namespace gvia
