#include "bank/arab/ArbPrepare.h"

#include <QVariantMap>
#include <cmath>
#include <optional>
#include <utility>

#include "bank/arab/ArbFile.h"
#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/results/FormFieldData.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "finance/PskDin.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The administrative action codes and the bank's code for each. 009 has a bank code too, but
// it is not an administrative action, so no administrative record carries it.
struct BankCode {
  int code;
  const char16_t* bank;
};
constexpr BankCode kAdministrative[] = {{2, u"020"},  {13, u"051"}, {20, u"058"}, {22, u"085"}, {23, u"087"},
                                        {25, u"086"}, {30, u"075"}, {31, u"060"}, {32, u"059"}, {35, u"066"},
                                        {36, u"078"}, {37, u"061"}, {39, u"081"}, {40, u"018"}, {42, u"012"},
                                        {43, u"013"}, {44, u"079"}, {45, u"077"}, {46, u"074"}, {49, u"016"},
                                        {50, u"062"}, {57, u"014"}, {59, u"099"}, {64, u"064"}};
constexpr BankCode kCode009{9, u"073"};

// The number that an action code's leading digits give, when it is a whole number.
std::optional<int> codeNumber(const QString& code) {
  const double v = leadingValue(code);
  if (v != std::floor(v) || v < 0 || v > 1e6) return std::nullopt;
  return int(v);
}

// Whether the action code is one of the administrative codes.
bool CodeInList(const QString& code) {
  const auto n = codeNumber(code);
  if (!n) return false;
  for (const BankCode& c : kAdministrative)
    if (c.code == *n) return true;
  return false;
}

// The bank's code of an administrative action code; empty for any other code.
QString SwitchCodes(const QString& code) {
  const auto n = codeNumber(code);
  if (!n) return {};
  for (const BankCode& c : kAdministrative)
    if (c.code == *n) return QString::fromUtf16(c.bank);
  if (*n == kCode009.code) return QString::fromUtf16(kCode009.bank);
  return {};
}

// The bank's code of a movement of the file's account, by its class.
QString SwitchHatakh(const QString& hatakh, const QString& peolaSogTik) {
  if (hatakh == u"ag"_s) return leadingValue(peolaSogTik) == 1 ? u"104"_s : u"103"_s;
  if (hatakh == u"hz"_s) return u"108"_s;
  if (hatakh == u"ts"_s) return u"117"_s;
  return {};
}

bool present(const QVariant& v) { return v.isValid() && !v.isNull(); }

// A stored date as a date, or null.
QVariant dateOrNull(const QVariant& stored) {
  const QDate d = dateFromStorage(stored);
  return d.isValid() ? QVariant(d) : QVariant();
}

// A value written with a pattern of zeros of the width: a number as a whole number with at
// least that many digits, a number written with separators ("51-234567") as its digits with
// zeros on the left, any other text unchanged, an empty (null) value empty. A code, an identity
// or an account is never below 0: a dash typed before or after its digits ("51234567-") is a
// separator, never a minus sign.
QVariant zeros(const QVariant& value, int width) {
  if (!present(value)) return {};
  const QString text =
      value.typeId() == QMetaType::Double ? shortestNumberText(value.toDouble()) : value.toString();
  const auto n = numericValue(text);
  if (n && *n >= 0) return formatNumber(*n, QString(width, u'0'));
  const QString digits = DigitsOfSeparatedNumber(text.trimmed());
  if (digits != text.trimmed()) return digits.rightJustified(width, u'0');
  return text;
}

// A text right-aligned in the width, cut to its first characters when longer; a null value is
// the empty text.
QString padded(const QVariant& value, int width) {
  return PadLeftSpaces(present(value) ? value.toString() : QString(), width);
}

// A telephone or account number right-aligned in the width; a number is never cut. A text
// longer than the width loses its surrounding blanks, and a telephone also its dashes and other
// non-digits ("052-1234567" becomes "0521234567"); nothing when it is still too long. An account
// written with separators ("12-345678") goes as its digits, as to every other reader.
std::optional<QString> fittedNumber(const QVariant& value, int width, bool phone) {
  QString text = present(value) ? value.toString() : QString();
  if (phone) {
    const std::optional<QString> fitted = FitPhone(text, width);
    return fitted ? std::optional(PadLeftSpaces(*fitted, width)) : std::nullopt;
  }
  text = DigitsOfSeparatedNumber(text);
  if (text.size() > width) text = text.trimmed();
  if (text.size() > width) return std::nullopt;
  return PadLeftSpaces(text, width);
}

// Two parts joined by a blank (a null part is the empty text), right-aligned in the width.
QString joined(const QVariant& a, const QVariant& b, int width) {
  return PadLeftSpaces(a.toString() + u' ' + b.toString(), width);
}

// An action's text for the record: its line breaks folded (a carriage return becomes a dot, a
// line feed goes) and then right-aligned to 50, so that the record keeps its width.
QString remark(const QVariant& sipor) {
  return PadLeftSpaces(present(sipor) ? JoinLinesWithDot(sipor.toString()) : QString(), 50);
}

struct ArbRow {
  QString table;
  QVariantMap values;
};

// One action of the file with its code's row.
struct Action {
  QString numIntik;
  QString code;
  QVariant hiavNum;
  QVariant date;  // QDate or null
  QVariant scom;
  QVariant sipor;
  QVariant name;
  QString hatakh;
  double amount() const { return scom.toDouble(); }
  bool counts() const { return present(scom) && scom.toDouble() != 0; }
};

class Refused : public std::exception {
 public:
  explicit Refused(QString text) : text_(std::move(text)) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

class Preparation {
 public:
  Preparation(const Database& main, const QString& tikHozlp, const QString& tikNum, const QDate& workDate,
              const ArbPrepareProgress& progress, RevaluationRun& run)
      : main_(main), tikHozlp_(tikHozlp), chosenTik_(tikNum), workDate_(workDate), progress_(progress), run_(run) {}

  // Reads the file from the register and builds every row of the seven tables; throws
  // Refused for a value that cannot be taken. Returns false when no file has the number.
  bool build();

  const QString& tikNum() const { return tikNum_; }
  const QList<ArbRow>& rows() const { return rows_; }

 private:
  void show(const QString& part, int step, int steps) const {
    if (progress_) progress_(part, tikNum_, step, steps);
  }
  [[noreturn]] void refuse(const QString& what) const { throw Refused(what); }
  double revalued(double amount, const QDate& from) {
    return run_.CourtInterest(amount, from, workDate_).value;
  }
  QVariantMap head(const QString& kind) const {
    return {{u"NUMTIK"_s, numTik_},
            {u"KODTN"_s, kind},
            {u"SNIF"_s, snif_},
            {u"LAKOH"_s, lakoh_},
            {u"SIDORI"_s, u"01"_s}};
  }
  void fileRow();
  void sumRow();
  void debtorRows();
  void principalRows();
  void actionRows();

  Database main_;
  QString tikHozlp_;
  QString chosenTik_;  // the internal file chosen; empty: the first file of the number
  QDate workDate_;
  const ArbPrepareProgress& progress_;
  RevaluationRun& run_;

  Recordset tik_;
  QString tikNum_;
  QVariant numTik_;
  QString sogTik_;
  QVariant peolaSogTik_;
  QString snif_ = u"000"_s;
  QString lakoh_ = u"00000000"_s;
  Recordset principal_;  // the cheques of a bills file (file type 01)
  PrincipalDebt debt_;   // the principal of the file's type, as the file card reads it
  QList<Action> actions_;

  // The running totals of the sums row.
  struct Totals {
    double principal = 0, principalW = 0, costs = 0, costsW = 0, feePrincipal = 0, feePrincipalW = 0,
           fees = 0, feesW = 0, expenses = 0, expensesW = 0, payments = 0, paymentsW = 0, receipts = 0,
           receiptsW = 0, deposits = 0, depositsW = 0;
  } t_;

  QList<ArbRow> rows_;
};

bool Preparation::build() {
  // Files not yet opened at the Execution Office share a number: a file chosen by its internal
  // number is read by it, and only while it still carries the number it was chosen with.
  // A file without a number holds an empty one or none (a converted file's): either is no number.
  const QVariantList number{tikHozlp_, tikHozlp_};
  tik_ = main_.query(u"SELECT TikNum, Sog_Tik, TikHozlp, KISHOR, SOGBITMISH, TARKAB, SIMON1, AodNum FROM TIKIM"
                     " WHERE (TikHozlp = ? OR (? = '' AND TikHozlp IS NULL))"_s +
                         (chosenTik_.isEmpty() ? u" ORDER BY TikNum LIMIT 1"_s : u" AND TikNum = ?"_s),
                     chosenTik_.isEmpty() ? number : number + QVariantList{chosenTik_});
  if (tik_.recordCount() == 0) return false;
  tikNum_ = tik_.text(u"TikNum"_s);
  numTik_ = zeros(tikNum_, 10);
  sogTik_ = tik_.text(u"Sog_Tik"_s);
  const double sog = leadingValue(sogTik_);
  peolaSogTik_ = sog >= 1 && sog <= 7 ? QVariant(u"01"_s) : zeros(tik_.value(u"Sog_Tik"_s), 2);

  fileRow();
  sumRow();
  debtorRows();
  principalRows();
  actionRows();
  return true;
}

// The file row (kind 77), with the principal totals that its claim sum needs.
void Preparation::fileRow() {
  show(u"תיק"_s, 0, 1);
  QVariantMap r{{u"NUMTIK"_s, numTik_}, {u"KODTN"_s, u"77"_s}, {u"SIDORI"_s, u"01"_s}};
  const QString kishor = tik_.text(u"KISHOR"_s).trimmed();
  r.insert(u"TIK_INOD"_s, kishor.isEmpty() ? zeros(tikNum_, 11) : QVariant(PadLeftSpaces(tikNum_, 11)));
  r.insert(u"TIKHZLP"_s, tik_.text(u"TikHozlp"_s));
  r.insert(u"BITMISH"_s, zeros(tik_.value(u"SOGBITMISH"_s), 3));
  r.insert(u"BITHZLP"_s, tik_.text(u"TikHozlp"_s).left(2));
  r.insert(u"TARKAB"_s, dateOrNull(tik_.value(u"TARKAB"_s)));
  r.insert(u"SogTik"_s, leadingValue(sogTik_));
  r.insert(u"Stat"_s, tik_.isNull(u"SIMON1"_s) ? 1.0 : leadingValue(tik_.text(u"SIMON1"_s)) + 1);

  const Recordset debtor = main_.query(
      u"SELECT SNIF, HISHBON, LNAME, FNAME, AODHIAV FROM HIAVIM"
      " WHERE TIKNUM = ? ORDER BY NUMINTIK, rowid LIMIT 1"_s,  // the file's lowest-numbered debtor
      {tikNum_});
  if (debtor.recordCount() > 0) {
    if (!debtor.isNull(u"SNIF"_s)) snif_ = zeros(debtor.value(u"SNIF"_s), 3).toString();
    if (!debtor.isNull(u"HISHBON"_s)) lakoh_ = zeros(debtor.value(u"HISHBON"_s), 8).toString();
    r.insert(u"SNIF"_s, snif_);
    r.insert(u"LAKOH"_s, lakoh_);
    r.insert(u"NMHAV"_s, joined(debtor.value(u"LNAME"_s), debtor.value(u"FNAME"_s), 20));
    const Recordset adv =
        main_.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? ORDER BY rowid LIMIT 1"_s,
                    {debtor.value(u"AODHIAV"_s)});
    if (adv.recordCount() > 0)
      r.insert(u"AODHAV"_s, joined(adv.value(u"LNAME"_s), adv.value(u"FNAME"_s), 20));
  }
  const Recordset judgment = main_.query(
      u"SELECT TIKBITMISH, Year FROM PSKDIN WHERE TikNum = ? ORDER BY rowid LIMIT 1"_s, {tikNum_});
  if (judgment.recordCount() > 0) {
    const QVariant caseNum = judgment.value(u"TIKBITMISH"_s);
    const QVariant year = judgment.value(u"Year"_s);
    if (present(caseNum) || present(year)) {
      // The court file then its year's last two digits, as every bank takes it: a year stored
      // in four digits would make 123 of 2009 read as 1232 of 09.
      const QString text = (present(caseNum) ? shortestNumberText(CourtFileNumber(caseNum.toString()).value_or(0))
                                             : QString()) +
                           (present(year) ? YearLastTwoDigits(year.toString()) : QString());
      r.insert(u"TIKAZR"_s, zeros(text, 10));
    }
  }
  // The file's lawyer, or the office's for a file that names none, as the status file names him.
  const Recordset adv = main_.query(u"SELECT LNAME, FNAME FROM ADVOCATE WHERE NUM = ? ORDER BY rowid LIMIT 1"_s,
                                    {FileLawyerRow(main_, tik_.text(u"AodNum"_s))});
  if (adv.recordCount() > 0) r.insert(u"NMAOD"_s, joined(adv.value(u"LNAME"_s), adv.value(u"FNAME"_s), 20));

  // The principal as the file card reads it: the table of the file's type (a bills file's
  // cheques), each row revalued by its own method from its own date, an undated one at its sum.
  debt_ = ReadPrincipalDebt(main_.path(), tikNum_, sogTik_, true, JudgmentDateOf(main_.path(), tikNum_));
  if (sogTik_ == u"01"_s) {
    principal_ = main_.query(
        u"SELECT NUMINTIK, SCHOM, TARSHTAR, BANK, SNIF, HESHBON, SHTARNUM FROM CHECKS"
        " WHERE TIKNUM = ? ORDER BY NUMINTIK, rowid"_s,
        {tikNum_});
    for (const QVariantList& c : principal_.rows())
      if (!present(c.at(1))) refuse(u"לצ'ק %1 אין סכום (SCHOM)"_s.arg(c.at(0).toString()));
  }
  t_.principal = debt_.Debt.Nominal;
  t_.principalW = debt_.Debt.Today;
  t_.costs = debt_.Kind02.Nominal;
  t_.costsW = debt_.Kind02.Today;
  t_.feePrincipal = debt_.Kind03.Nominal;
  t_.feePrincipalW = debt_.Kind03.Today;
  r.insert(u"SUMTV"_s, sogTik_ == u"01"_s ? 0.0 : t_.principal);
  if (sogTik_ == u"01"_s) r.insert(u"TIKAZR"_s, PadLeftSpaces(QString(), 10));
  // The opening of the execution-office file (action 021, on a bank file the bank's 202 too)
  // gives the opening sum.
  const ActionCodeCondition openingCode = ActionMeaningCondition(u"CODEPEOLA"_s, sogTik_, u"021"_s);
  const Recordset opening =
      main_.query(u"SELECT Scom FROM PEOLOT WHERE TikNum = ? AND %1 ORDER BY rowid LIMIT 1"_s.arg(openingCode.sql),
                  QVariantList{tikNum_} + openingCode.params);
  if (opening.recordCount() > 0) r.insert(u"SUMPTIHA"_s, opening.value(u"Scom"_s));
  show(u"תיק"_s, 1, 1);
  rows_ << ArbRow{u"ARBTIK"_s, r};
}

// The sums row (kind 20): the action totals, each nominal and revalued.
void Preparation::sumRow() {
  show(u"סכומים"_s, 0, 1);
  // Every action of the file under the action codes of its type, by date and number; an action
  // code stands once per file type, so the join takes the file type's row only.
  const Recordset rs = main_.query(
      u"SELECT PEOLOT.NUMINTIK, PEOLOT.CODEPEOLA, PEOLOT.HiavNum, PEOLOT.TARPEOLA, PEOLOT.Scom, PEOLOT.SIPOR,"
      " SOGPEOLA.Name, SOGPEOLA.Hatakh FROM PEOLOT INNER JOIN SOGPEOLA ON PEOLOT.CODEPEOLA = SOGPEOLA.CODE"
      " WHERE PEOLOT.TikNum = ? AND SOGPEOLA.SOG_TIK = ? ORDER BY PEOLOT.TARPEOLA, PEOLOT.NUMINTIK"_s,
      {tikNum_, peolaSogTik_});
  for (const QVariantList& a : rs.rows())
    actions_ << Action{
        a.at(0).toString(), a.at(1).toString(), a.at(2), dateOrNull(a.at(3)), a.at(4), a.at(5), a.at(6),
        a.at(7).toString()};
  int done = 0;
  for (const Action& a : actions_) {
    show(u"סכומים"_s, done++, int(actions_.size()));
    double* nominal = nullptr;
    double* revaluedTotal = nullptr;
    if (a.hatakh == u"s1"_s || a.hatakh == u"s2"_s)
      nominal = &t_.fees, revaluedTotal = &t_.feesW;
    else if (a.hatakh == u"hz"_s || a.hatakh == u"ag"_s)
      nominal = &t_.expenses, revaluedTotal = &t_.expensesW;
    else if (a.hatakh == u"ts"_s)
      nominal = &t_.payments, revaluedTotal = &t_.paymentsW;
    else if (a.hatakh == u"tl"_s)
      nominal = &t_.receipts, revaluedTotal = &t_.receiptsW;
    else if (a.hatakh == u"tap"_s)
      nominal = &t_.deposits, revaluedTotal = &t_.depositsW;
    if (!nominal || !a.counts()) continue;
    // An action without a date cannot grow: it counts at its sum, as the card holds it.
    *nominal += a.amount();
    *revaluedTotal += a.date.isNull() ? a.amount() : revalued(a.amount(), a.date.toDate());
  }
  // The payments as the file's balance deducts them: each set against the debt it paid at its
  // own date, so that the sums send the debt the card shows.
  t_.paymentsW = SettledPaymentsToday(debt_, DebtActions(main_.path(), tikNum_, sogTik_));
  QVariantMap r = head(u"20"_s);
  r.insert(u"SUMKRN"_s, t_.principal);
  r.insert(u"SUMKRNW"_s, t_.principalW);
  r.insert(u"SUMSC"_s, t_.fees + t_.feePrincipal);
  r.insert(u"SUMSCW"_s, t_.feesW + t_.feePrincipalW);
  r.insert(u"SUMHZ"_s, t_.costs + t_.expenses);
  r.insert(u"SUMHZW"_s, t_.costsW + t_.expensesW);
  r.insert(u"SumTakb"_s, t_.payments);
  r.insert(u"SUMTAKW"_s, t_.paymentsW);
  r.insert(u"SUMTAKBNK"_s, t_.receipts);
  r.insert(u"SUMTAKBNKW"_s, t_.receiptsW);
  r.insert(u"SUMAVBNK"_s, t_.deposits);
  r.insert(u"SUMAVBNKW"_s, t_.depositsW);
  show(u"סכומים"_s, int(actions_.size()), int(actions_.size()));
  rows_ << ArbRow{u"ARBSUM"_s, r};
}

// One row (kind 30) per debtor of the file, each with the file's judgment date.
void Preparation::debtorRows() {
  const Recordset debtors = main_.query(
      u"SELECT NUMINTIK, ZEHOI, ID, LNAME, FNAME, HIAVAREV, STREET, STNUM, CITY,"
      " MIKUD, TEL1 FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK, rowid"_s,
      {tikNum_});
  const Recordset judgment =
      main_.query(u"SELECT TARPSK FROM PSKDIN WHERE TikNum = ? ORDER BY rowid LIMIT 1"_s, {tikNum_});
  const int n = debtors.recordCount();
  show(u"חייבים"_s, 0, n);
  for (int i = 0; i < n; ++i) {
    const QVariantList& d = debtors.rows().at(i);
    QVariantMap r = head(u"30"_s);
    r.insert(u"NUMHAIAV"_s, zeros(d.at(0), 2));
    r.insert(u"ZIHOI"_s, zeros(d.at(1), 2));
    r.insert(u"Id"_s, zeros(d.at(2), 9));
    r.insert(u"Name"_s, joined(d.at(3), d.at(4), 20));
    r.insert(u"AREV"_s, d.at(5));
    r.insert(u"KTOVET"_s, joined(d.at(6), d.at(7), 20));
    r.insert(u"CITY"_s, padded(d.at(8), 10));
    r.insert(u"MIKOD"_s, padded(PostalCodeToSend(d.at(9).toString()), 5));
    if (present(d.at(10))) {
      const std::optional<QString> tel = fittedNumber(d.at(10), 10, true);
      if (!tel)
        refuse(u"טבלה ARBHAIAV, השדה TEL: הטלפון של חייב %1 (TEL1) \"%2\" ארוך מ-10 ספרות"_s.arg(
            d.at(0).toString(), d.at(10).toString()));
      r.insert(u"TEL"_s, *tel);
    }
    if (judgment.recordCount() > 0) r.insert(u"TARPSK"_s, dateOrNull(judgment.value(u"TARPSK"_s)));
    rows_ << ArbRow{u"ARBHAIAV"_s, r};
    show(u"חייבים"_s, i + 1, n);
  }
}

// One row (kind 40) per cheque of a bills-and-cheques file, or per principal sum of any other.
void Preparation::principalRows() {
  const bool cheques = sogTik_ == u"01"_s;
  const int n = cheques ? principal_.recordCount() : int(debt_.rows.size());
  if (n == 0) return;
  const QString part = cheques ? u"צ'קים"_s : u"קרנות"_s;
  show(part, 0, n);
  for (int i = 0; i < n; ++i) {
    QVariantMap r = head(u"40"_s);
    if (cheques) {
      const QVariantList& p = principal_.rows().at(i);
      r.insert(u"TARHOV"_s, dateOrNull(p.at(2)));
      r.insert(u"BANKHOV"_s, zeros(p.at(3), 2));
      r.insert(u"SNIFHOV"_s, zeros(p.at(4), 3));
      const std::optional<QString> account = fittedNumber(p.at(5), 10, false);
      if (!account)
        refuse(u"טבלה ARBKRN, השדה HENHOV: מספר החשבון של צ'ק %1 (HESHBON) \"%2\" ארוך מ-10 תווים"_s.arg(
            p.at(0).toString(), p.at(5).toString()));
      r.insert(u"HENHOV"_s, *account);
      r.insert(u"CHECKNUM"_s, zeros(p.at(6), 8));
      r.insert(u"SUMHOV"_s, p.at(1));
    } else {
      // A principal sum with VAT on an ordinary file's attorney fee, as the card counts it.
      const DebtRow& p = debt_.rows.at(i);
      r.insert(u"TARHOV"_s, p.date.isValid() ? QVariant(p.date) : QVariant());
      r.insert(u"BANKHOV"_s, u"00"_s);
      r.insert(u"SNIFHOV"_s, u"000"_s);
      r.insert(u"HENHOV"_s, u"0000000000"_s);
      r.insert(u"CHECKNUM"_s, u"00000000"_s);
      r.insert(u"SUMHOV"_s, p.nominal);
    }
    rows_ << ArbRow{u"ARBKRN"_s, r};
    show(part, i + 1, n);
  }
}

// The administrative actions (kind 50), the movements of the file's account (kind 60) and of
// the lawyer-client account (kind 70), each selection apart, in date and number order.
void Preparation::actionRows() {
  auto movement = [&](const Action& a, const QString& kind) {
    QVariantMap r = head(kind);
    r.insert(u"TAR"_s, a.date);
    r.insert(u"Teur"_s, padded(a.name, 20));
    r.insert(u"HAIAV"_s, zeros(a.hiavNum, 2));
    r.insert(u"KRN"_s, a.scom);
    if (a.counts() && !a.date.isNull()) {
      const Revaluation rv = run_.CourtInterest(a.amount(), a.date.toDate(), workDate_);
      r.insert(u"Ribit"_s, rv.interest);
      r.insert(u"HAZM"_s, rv.linkage);
    } else if (a.counts() || present(a.scom)) {
      // An action without a date grows by nothing: it goes at its sum, as the card holds it.
      r.insert(u"Ribit"_s, 0.0);
      r.insert(u"HAZM"_s, 0.0);
    }
    r.insert(u"REM"_s, remark(a.sipor));
    return r;
  };
  struct Stage {
    QString part;
    std::function<bool(const Action&)> takes;
    std::function<void(const Action&)> add;
  };
  const QList<Stage> stages{
      // Every action is read; the administrative ones give a row.
      {u"פעולות מינהל"_s, [](const Action&) { return true; },
       [&](const Action& a) {
         if (!CodeInList(a.code)) return;
         QVariantMap r = head(u"50"_s);
         r.insert(u"TAR"_s, a.date);
         r.insert(u"SOG"_s, SwitchCodes(a.code));
         r.insert(u"Teur"_s, padded(a.name, 20));
         r.insert(u"HAIAV"_s, zeros(a.hiavNum, 2));
         r.insert(u"REM"_s, remark(a.sipor));
         rows_ << ArbRow{u"ARBMINHA"_s, r};
       }},
      {u"תנועות דף חשבון"_s,
       [](const Action& a) { return a.hatakh == u"ag"_s || a.hatakh == u"hz"_s || a.hatakh == u"ts"_s; },
       [&](const Action& a) {
         QVariantMap r = movement(a, u"60"_s);
         r.insert(u"SOG"_s, SwitchHatakh(a.hatakh, peolaSogTik_.toString()));
         r.insert(u"ZCHV"_s, a.hatakh == u"ts"_s ? 2.0 : 1.0);
         rows_ << ArbRow{u"ARBTN"_s, r};
       }},
      // Received from the client and moved to deposit: the two classes whose totals the sums
      // row sends, each with its bank code and side.
      {u"תנועות דף עו'ד זוכה"_s, [](const Action& a) { return a.hatakh == u"tl"_s || a.hatakh == u"tap"_s; },
       [&](const Action& a) {
         QVariantMap r = movement(a, u"70"_s);
         const bool received = a.hatakh == u"tl"_s;
         r.insert(u"SOG"_s, received ? 201.0 : 204.0);
         r.insert(u"ZCHV"_s, received ? 1.0 : 2.0);
         rows_ << ArbRow{u"ARBTNZC"_s, r};
       }},
  };
  for (const Stage& s : stages) {
    QList<const Action*> taken;
    for (const Action& a : actions_)
      if (s.takes(a)) taken << &a;
    if (taken.isEmpty()) continue;
    show(s.part, 0, int(taken.size()));
    for (int i = 0; i < taken.size(); ++i) {
      s.add(*taken.at(i));
      show(s.part, i + 1, int(taken.size()));
    }
  }
}

}  // namespace

ArbPrepareOutcome ArbPrepareFile(const QString& mainPath, const QString& arbPath, const QString& tikHozlp,
                                 const QDate& workDate, const ArbPrepareProgress& progress,
                                 const QString& tikNum) {
  ArbPrepareOutcome out;
  out.tikHozlp = tikHozlp;
  const auto refused = [&](const QString& why) {
    out.status = ArbPrepareStatus::Refused;
    out.message = (out.numTik.isEmpty()
                       ? u"תיק הוצל\"פ %1: "_s.arg(FormatTikHozlp(tikHozlp))
                       : u"תיק פנימי %1 (תיק הוצל\"פ %2): "_s.arg(out.numTik, FormatTikHozlp(tikHozlp))) +
                  why + u"\nהתיק לא הוכן."_s;
    return out;
  };
  try {
    const Database arb = Database::open(arbPath);
    ActiveOrOwnRun run;
    Preparation prep(Database::open(mainPath), tikHozlp, tikNum, workDate, progress, *run);
    try {
      if (!prep.build()) {
        out.status = ArbPrepareStatus::NoSuchFile;
        out.message = u"אין מספר תיק כזה."_s;
        return out;
      }
    } catch (const Refused& r) {
      out.numTik = prep.tikNum();
      return refused(r.text());
    }
    out.numTik = prep.tikNum();
    // A file is prepared once, known by its internal number: files not yet opened at the
    // Execution Office share their execution-office number. Prepared under another number (its
    // number changed since), a second set of its rows would send the file twice.
    const QString numTik = prep.rows().first().values.value(u"NUMTIK"_s).toString();
    const auto preparedAs = [&] {
      return arb.scalar(u"SELECT TIKHZLP FROM ARBTIK WHERE NUMTIK = ? LIMIT 1"_s, {numTik});
    };
    const auto alreadyOrTwice = [&](const QVariant& other) {
      if (other.toString() == tikHozlp) {
        out.status = ArbPrepareStatus::AlreadyPrepared;
        out.message = u"יש תיק כזה!"_s;
        return out;
      }
      return refused(
          u"התיק הפנימי כבר הוכן לבנק בתיק הוצל\"פ %1; יש למחוק אותו מהתיקים שכבר הוכנו ולהכין שוב"_s.arg(
              FormatTikHozlp(other.toString())));
    };
    if (const QVariant other = preparedAs(); other.isValid()) return alreadyOrTwice(other);
    // Every row must form its record of the export file before any is written.
    for (const ArbRow& row : prep.rows()) {
      try {
        ArbRecordContent(ArbRecordLayout(row.table), row.values);
      } catch (const GviaError& e) {
        return refused(u"טבלה %1: %2"_s.arg(row.table, e.description()));
      }
    }
    // The file enters all seven tables or none.
    Transaction tx(arb, Transaction::Mode::Immediate);
    // Prepared meanwhile at another workstation.
    if (const QVariant other = preparedAs(); other.isValid()) return alreadyOrTwice(other);
    for (const ArbRow& row : prep.rows()) arb.insertRow(row.table, row.values);
    tx.commit();
    out.status = ArbPrepareStatus::Prepared;
    return out;
  } catch (const GviaError& e) {
    return refused(e.description());
  }
}

}  // namespace gvia
