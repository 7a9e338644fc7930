// A payment pays the debt at its own date: a debt paid to the agora of the card's figure is paid
// on every later date, whatever rule it grows by, on every figure the program takes from a
// file's debt; an overpayment is not grown for the debtor, and a later charge is set against it.

#include <gtest/gtest.h>

#include <cmath>
#include <QRegularExpression>
#include <functional>

#include "TestSupport.h"
#include "clients/FileBalance.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/FileAccount.h"
#include "letters/WarningLetters.h"
#include "reports/internal/GeneralFilesReport.h"
#include "revaluation/DocumentSums.h"
#include "revaluation/FileBalance.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QDate kPaid(2022, 1, 1);
const QDate kLater(2025, 1, 1);

QString s(const char* text) { return QString::fromUtf8(text); }

class SettledPaymentsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    BuildTable(mainDb(), kranotTveaTable());
    BuildTable(mainDb(), sogKerenTveaTable());
    // An index that rises every month, court interest linked 2 % and arrears 5 %, a bank table
    // of 12 %.
    test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2025, 6, 5);
    mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES"
            " ('5', '2012-01-01', '2025-12-31', 12)"_s);
    mainSql(u"UPDATE KVOIEM SET Maam = 17"_s);
    for (const char* list : {"01", "08", "09", "77"})
      mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
              " (?,'901','אגרה','ח','ag'), (?,'902','הוצאה','ח','hz'), (?,'903','שכט 1','ח','s1'),"
              " (?,'905','תשלום','ז','ts')"_s,
              QVariantList(4, s(list)));
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000001','כהן','רות','12345')"_s);
  }

  void addFile(const QString& tik, const QString& sog) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES (?, ?, '000001')"_s, {tik, sog});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'לוי', 'דן')"_s, {tik});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'בנק', 'הכל')"_s, {tik});
  }
  void action(const QString& tik, const char* number, const char* code, const QDate& date, double sum) {
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES (?, ?, ?, '01', ?, ?)"_s,
            {tik, s(number), s(code), date, sum});
  }

  // The file's balance as the card's load computes it, at the working date.
  double card(const QString& tik, const QString& sog) {
    const QString path = mainDb();
    RevaluationRun run;
    const PrincipalTotals p = PrincipalTotal(path, tik, sog, true, JudgmentDateOf(path, tik));
    return CardAccountFigures(CardActions(path, tik, sog), true, p).account.YetraToday;
  }

  // Every figure taken from the file's revalued balance, each with its name.
  QList<std::pair<const char*, double>> figures(const QString& tik, const QString& sog) {
    const QString path = mainDb();
    QList<std::pair<const char*, double>> f;
    f.append({"card", card(tik, sog)});
    f.append({"file balance", Get_YetraTik(tik, sog, true).toDouble()});
    {
      RevaluationRun run;
      f.append({"client report", CalcHeshbon(path, tik, sog, true).YETRAT_TIK()});
    }
    f.append({"judgment-files report", GetYitraPskdin(tik, JudgmentDateOf(path, tik))});
    GeneralFilesChoice c;
    c.revalued = true;
    c.sogTik = sog;
    {
      RevaluationRun run;
      BuildGeneralFilesTable(path, context().paths.LocalMdbPath, c);
    }
    f.append({"general files report", Database::open(context().paths.LocalMdbPath)
                                          .scalar(u"SELECT YETRA FROM DOH_TIKIMPNEME WHERE TIKNUM = ?"_s, {tik})
                                          .toDouble()});
    HatraaFee fee;
    f.append({"judgment letter",
              ComputeJudgmentLetterSums(tik, sog, fee, 17, JudgmentDateOf(path, tik), kLater).Total});
    f.append({"fixed-sum letter", KatzovDebt(tik, sog, true, kLater)});
    if (sog == u"01"_s) f.append({"bills letter", ComputeBillsLetterSums(tik, sog, fee, 17, kLater).Total});
    return f;
  }

  // The statement's final balance ("יתרה סופית"), revalued.
  QString statementBalance(const QString& tik, const QString& sog) {
    const QString path = mainDb();
    AccountStatementInput in;
    in.tikNum = tik;
    in.sogTik = sog;
    in.principal = CardPrincipalRows(path, tik, sog);
    in.actions = AccountActions(path, tik, sog);
    in.checks = CardCheques(path, tik);
    const QStringList lines = AccountStatementLines(in);
    const qsizetype at = lines.indexOf(QRegularExpression(u".*יתרה סופית.*"_s));
    if (at < 0) return u"no final balance"_s;
    // The row holds the nominal cell, then the revalued one.
    QStringList cells;
    for (qsizetype i = at + 1; i < lines.size() && cells.size() < 2; ++i) {
      static const QRegularExpression money(u"(-?[\\d,]+\\.\\d\\d)"_s);
      if (const auto m = money.match(lines[i]); m.hasMatch()) cells << m.captured(1);
    }
    return cells.value(1);
  }

  // The statement's rows of a table under its title, each row's cells as text.
  static QList<QStringList> statementTable(const QStringList& lines, const QString& title) {
    QList<QStringList> rows;
    qsizetype at = lines.indexOf(QRegularExpression(u".*"_s + title + u".*"_s));
    if (at < 0) return rows;
    static const QRegularExpression tag(u"<[^>]*>"_s);
    for (++at; at < lines.size() && lines[at] != u"</table>"_s; ++at) {
      if (lines[at] == u"<tr>"_s) rows.append(QStringList());
      else if (lines[at].startsWith(u"<td"_s) && !rows.isEmpty())
        rows.last().append(QString(lines[at]).remove(tag).trimmed());
    }
    return rows;
  }
};

// One file of each kind of debt, two rows where its table holds several (entered out of order),
// with a court fee, an expense and an attorney fee among its actions: paid on 01/01/2022 what
// the card then showed, and read three years later.
TEST_F(SettledPaymentsTest, ADebtPaidInFullOwesNothingOnEveryLaterDateOnEveryFigure) {
  const struct Case {
    const char* name;
    const char* tik;
    const char* sog;
    int method;          // of the principal rows
    const char* judged;  // the judgment date, empty for none
  } cases[] = {
      {"court interest", "000010", "03", 0, ""},
      {"delayed wages", "000011", "03", 1, ""},
      {"bank table", "000012", "03", 2, ""},
      {"compound, unlinked", "000013", "03", 3, ""},
      {"compound, linked", "000014", "03", 4, ""},
      {"judgment after the payment", "000015", "03", 0, "2023-06-01"},
      {"judgment before the payment", "000016", "03", 0, "2021-06-01"},
      {"fixed sum (07)", "000017", "07", 3, ""},
      {"mortgage deed (08)", "000018", "08", 3, ""},
      {"general (09)", "000019", "09", 4, ""},
      {"bank file (77)", "000020", "77", 2, ""},
      {"cheques (01)", "000021", "01", 0, ""},
  };
  for (const Case& c : cases) {
    const QString tik = s(c.tik), sog = s(c.sog);
    addFile(tik, sog);
    if (*c.judged)
      mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, TARPSK) VALUES (?, 12, '2020', ?)"_s,
              {tik, s(c.judged)});
    // The later row first.
    const QVariantList rows[] = {{tik, u"02"_s, 4000.0, QDate(2020, 7, 15)}, {tik, u"01"_s, 6000.0, QDate(2020, 1, 1)}};
    for (const QVariantList& r : rows) {
      const QVariantList terms{c.method, u"5"_s, u"01"_s, 12.0};
      if (sog == u"03"_s)
        mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, TAVLARIB,"
                " JoinMonths, AhozRibit) VALUES (?, ?, ?, ?, '01', ?, ?, ?, ?)"_s,
                r + terms);
      else if (sog == u"07"_s)
        mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SOGKRN, SHITAHISH, TAVLAMAT,"
                " JOINMONTHS, AHOZRIBIT) VALUES (?, ?, ?, ?, '01', ?, ?, ?, ?)"_s,
                r + terms);
      else if (sog == u"09"_s)
        mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV, TAVLARIB,"
                " JOINMONTHS, AHOZRIBIT) VALUES (?, ?, ?, ?, '01', ?, ?, ?, ?)"_s,
                r + terms);
      else if (sog == u"77"_s)
        mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV)"
                " VALUES (?, ?, ?, ?, '01', '2')"_s,
                r);
      else if (sog == u"01"_s)
        mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES (?, ?, ?, ?)"_s, r);
    }
    if (sog == u"08"_s)
      mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_DT, SHTAR_HOV, SHITATHISHOV, JOINMONTHS, AHOZRIBIT)"
              " VALUES (?, 1, '2020-01-01', 10000, 3, '01', 12)"_s,
              {tik});
    // The charges, which a payment pays first and every letter claims beside its principal.
    action(tik, "00001", "901", QDate(2020, 3, 1), 300);
    action(tik, "00003", "903", QDate(2021, 3, 1), 1170);
    action(tik, "00002", "902", QDate(2020, 6, 1), 454.64);
    context().login.WorkDate = kPaid;
    const double owed = RoundCents(card(tik, sog), RoundMode::HalfAwayFromZero);
    ASSERT_GE(owed, 10000.0 + 300 + 454.64 + 1170) << c.name;
    action(tik, "00004", "905", kPaid, owed);
    EXPECT_NEAR(card(tik, sog), 0.0, 0.005) << c.name << ": on the day of the payment";

    context().login.WorkDate = kLater;
    for (const auto& [name, figure] : figures(tik, sog))
      EXPECT_EQ(formatNumber(figure, u"0.00"_s), u"0.00"_s) << c.name << ", " << name << ": " << figure;
    EXPECT_EQ(statementBalance(tik, sog), u"0.00"_s) << c.name << ": the statement";
  }
}

// A payment pays the file's expenses first, then its attorney fees, then its principal; each
// debt with its linkage and interest, and what is left of it grows on by its own rule.
TEST_F(SettledPaymentsTest, APaymentPaysExpensesThenFeesThenPrincipalEachByItsOwnRule) {
  const QString tik = u"000030"_s;
  addFile(tik, u"03"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, JoinMonths, AhozRibit)"
          " VALUES (?, '01', 10000, '2020-01-01', '01', 3, '01', 12)"_s,
          {tik});
  action(tik, "00002", "903", QDate(2021, 3, 1), 1170);  // attorney fee
  action(tik, "00001", "902", QDate(2020, 6, 1), 500);   // expense
  context().login.WorkDate = kPaid;
  double expense = 0, fee = 0, principal = 0;
  {
    RevaluationRun run;
    const FileDebt d = ReadFileDebt(mainDb(), tik, u"03"_s, true);
    expense = d.Hozaot.Today;
    fee = d.Sct1.Today;
    principal = d.principal.All.Today;
  }
  // Half the principal left after the expense and the fee are paid.
  const double paid = RoundCents(expense + fee + principal / 2, RoundMode::HalfAwayFromZero);
  action(tik, "00003", "905", kPaid, paid);
  context().login.WorkDate = kLater;
  RevaluationRun run;
  const FileDebt later = ReadFileDebt(mainDb(), tik, u"03"_s, true);
  // What is left of the principal at the payment, grown on by its own rule.
  const double left = later.principal.All.Today * (1 - (paid - expense - fee) / principal);
  EXPECT_NEAR(later.YetraToday(), left, 0.005);
  EXPECT_NEAR(card(tik, u"03"_s), left, 0.005);
}

// A payment taken back (a negative payment) owes again, and a charge corrected down owes less,
// each from its date: a later payment of the whole debt the card shows pays them off, and three
// years on nothing is left on any figure (the reversal's growth was left owed, 98.28 on a
// 200.00 reversal, and a corrected expense's growth stood as a credit).
TEST_F(SettledPaymentsTest, AReversedPaymentAndACorrectedChargePaidOffLeaveNothing) {
  const struct Case {
    const char* name;
    const char* tik;
    const char* code;  // the second action: a reversed payment, or an expense corrected down
  } cases[] = {{"a reversed payment", "000041", "905"}, {"an expense corrected down", "000042", "902"}};
  for (const Case& c : cases) {
    const QString tik = s(c.tik);
    addFile(tik, u"77"_s);
    mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV)"
            " VALUES (?, '01', 6000, '2020-01-01', '01', '2')"_s,
            {tik});
    action(tik, "00001", "902", QDate(2020, 6, 1), 900);
    action(tik, "00002", c.code, QDate(2021, 3, 1), -400);
    context().login.WorkDate = kPaid;
    const double owed = RoundCents(card(tik, u"77"_s), RoundMode::HalfAwayFromZero);
    action(tik, "00003", "905", kPaid, owed);
    context().login.WorkDate = kLater;
    // The letters claim a file's expenses at their sums and the fixed-sum letter none: they are
    // not the whole debt of a file with expenses.
    for (const auto& [name, figure] : figures(tik, u"77"_s)) {
      if (qstrcmp(name, "judgment letter") != 0 && qstrcmp(name, "fixed-sum letter") != 0) {
        EXPECT_EQ(formatNumber(figure, u"0.00"_s), u"0.00"_s) << c.name << ", " << name << ": " << figure;
      }
    }
    EXPECT_EQ(statementBalance(tik, u"77"_s), u"0.00"_s) << c.name << ": the statement";
  }
}

// An overpaid file owes the debtor its credit as it stands, on the card and wherever its balance
// is read; a charge after it is set against it at the charge's date, and only what is left of
// the charge grows.
TEST_F(SettledPaymentsTest, AnOverpaymentIsNotGrownAndALaterChargeIsSetAgainstIt) {
  const QString tik = u"000040"_s;
  addFile(tik, u"03"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV)"
          " VALUES (?, '01', 1000, '2013-01-01', '01', 0)"_s,
          {tik});
  action(tik, "00001", "905", QDate(2013, 1, 1), 1500);
  context().login.WorkDate = QDate(2014, 6, 1);
  for (const auto& [name, figure] : figures(tik, u"03"_s))
    if (qstrcmp(name, "card") == 0 || qstrcmp(name, "file balance") == 0 || qstrcmp(name, "client report") == 0 ||
        qstrcmp(name, "general files report") == 0) {
      EXPECT_NEAR(figure, -500.0, 0.005) << name;
    }
  EXPECT_EQ(statementBalance(tik, u"03"_s), u"-500.00"_s);

  action(tik, "00002", "902", QDate(2014, 1, 1), 600);
  double grown = 0;
  {
    RevaluationRun run;
    grown = run.CourtInterestTotals(100, QDate(2014, 1, 1), QDate(2014, 6, 1)).value;
  }
  ASSERT_GT(grown, 100.5);
  EXPECT_NEAR(card(tik, u"03"_s), grown, 0.005);
  EXPECT_EQ(Get_YetraTik(tik, u"03"_s, true), formatNumber(RoundCents(grown, RoundMode::HalfAwayFromZero), u"0.00"_s));
}

// The statement lists each payment at what it paid of the debt today, as the total under the
// list and the final balance count it: the rows add up to the total. Payments entered out of
// order against debts growing by different rules, and an overpaid file whose credit meets a
// later charge.
TEST_F(SettledPaymentsTest, TheStatementsPaymentRowsAddUpToItsTotalAndBalance) {
  const QString grown = u"000060"_s, overpaid = u"000061"_s;
  addFile(grown, u"03"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, JoinMonths, AhozRibit)"
          " VALUES (?, '02', 4000, '2020-07-15', '01', 0, NULL, NULL),"
          " (?, '01', 10000, '2020-01-01', '01', 3, '01', 12)"_s,
          {grown, grown});
  action(grown, "00004", "902", QDate(2020, 6, 1), 500);
  action(grown, "00003", "905", QDate(2023, 3, 1), 3000);
  action(grown, "00001", "905", QDate(2021, 2, 1), 5000);
  action(grown, "00002", "905", QDate(2022, 5, 10), 4000);
  addFile(overpaid, u"03"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV)"
          " VALUES (?, '01', 1000, '2013-01-01', '01', 0)"_s,
          {overpaid});
  action(overpaid, "00002", "905", QDate(2013, 2, 1), 600);
  action(overpaid, "00001", "905", QDate(2013, 1, 1), 900);
  action(overpaid, "00003", "902", QDate(2014, 1, 1), 600);
  context().login.WorkDate = kLater;
  for (const auto& [tik, payments] : {std::pair{grown, 3}, std::pair{overpaid, 2}}) {
    const QString path = mainDb();
    AccountStatementInput in;
    in.tikNum = tik;
    in.sogTik = u"03"_s;
    in.principal = CardPrincipalRows(path, tik, u"03"_s);
    in.actions = AccountActions(path, tik, u"03"_s);
    const QStringList lines = AccountStatementLines(in);
    const QList<QStringList> rows = statementTable(lines, u"תשלומים בתיק"_s);
    ASSERT_EQ(rows.size(), payments + 2) << qPrintable(tik);  // the heading, the payments, the total
    double sum = 0.0;
    for (qsizetype r = 1; r <= payments; ++r) sum += numericValue(rows[r].value(5)).value_or(0.0);
    const double total = numericValue(rows.last().value(5)).value_or(0.0);
    EXPECT_NEAR(sum, total, 0.015) << qPrintable(tik) << ": rows " << sum << ", total " << total;
    // The payments as the reckoning gives them, to the last digit, and the balance they leave.
    RevaluationRun run;
    const FileDebt d = ReadFileDebt(path, tik, u"03"_s, true);
    double parts = 0.0;
    for (double part : d.PaymentsToday) parts += part;
    EXPECT_NEAR(parts, d.Tshlom.Today, 1e-6) << qPrintable(tik);
    EXPECT_NEAR(numericValue(statementBalance(tik, u"03"_s)).value_or(-1e9),
                d.principal.All.Today + d.Hozaot.Today - sum, 0.015)
        << qPrintable(tik);
  }
}

// Files whose debts all grow by court interest without a judgment keep their balance: each
// payment grown by court interest from its date, as before, to the agora. The figures of the
// office's existing file types, several payments and charges among them.
TEST_F(SettledPaymentsTest, CourtInterestFilesWithoutAJudgmentKeepTheirBalanceToTheAgora) {
  const struct {
    const char* tik;
    const char* sog;
  } files[] = {{"000050", "03"}, {"000051", "09"}, {"000052", "01"}, {"000053", "07"}};
  for (const auto& f : files) {
    const QString tik = s(f.tik), sog = s(f.sog);
    addFile(tik, sog);
    const QVariantList rows[] = {{tik, u"03"_s, 2500.0, QDate(2019, 5, 20)},
                                 {tik, u"01"_s, 8000.0, QDate(2018, 2, 1)},
                                 {tik, u"02"_s, 1200.0, QVariant()}};
    for (const QVariantList& r : rows) {
      if (sog == u"03"_s)
        mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV)"
                " VALUES (?, ?, ?, ?, '01', 0)"_s, r);
      else if (sog == u"09"_s)
        mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV)"
                " VALUES (?, ?, ?, ?, '01', NULL)"_s, r);
      else if (sog == u"07"_s)
        mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SOGKRN, SHITAHISH)"
                " VALUES (?, ?, ?, ?, '01', '0')"_s, r);
      else
        mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES (?, ?, ?, ?)"_s, r);
    }
    action(tik, "00004", "905", QDate(2021, 4, 10), 3000);
    action(tik, "00001", "902", QDate(2018, 6, 1), 350);
    action(tik, "00003", "905", QDate(2019, 1, 1), 2000);
    action(tik, "00002", "903", QDate(2018, 9, 1), 1170);
    action(tik, "00005", "905", QDate(), 100);  // no date
    action(tik, "00006", "901", QDate(2022, 2, 1), 80);
    context().login.WorkDate = QDate(2024, 6, 1);
    RevaluationRun run;
    const FileDebt d = ReadFileDebt(mainDb(), tik, sog, true);
    // Each payment grown by court interest from its date.
    const double eachGrown = ClassTotalsOf(DebtActions(mainDb(), tik, sog), {u"ts"_s}, true).constFirst().Today;
    const double before = d.principal.All.Today + d.Agra.Today + d.Sct1.Today + d.Sct2.Today + d.Hozaot.Today -
                          eachGrown;
    ASSERT_GT(before, 1000.0) << f.sog;
    EXPECT_NEAR(d.YetraToday(), before, 0.005) << f.sog;
    EXPECT_NEAR(card(tik, sog), before, 0.005) << f.sog;
  }
}

}  // namespace
}  // namespace gvia
