// One office on rates that move, and every reader of a file's debt against the internal file
// card: the balances, the client report, the warning letters, the execution requests and the
// calculator, each comparing the part it shows.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "clients/FileBalance.h"
#include "core/data/Database.h"
#include "core/input/NumberText.h"
#include "filecard/CardLists.h"
#include "filecard/FileAccount.h"
#include "filecard/TextSheet.h"
#include "forms/execution/ExecutionRequests.h"
#include "letters/WarningLetters.h"
#include "revaluation/DocumentSums.h"
#include "revaluation/FileBalance.h"
#include "revaluation/FileDebt.h"
#include "revaluation/Operations.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/SherokhCalculator.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QDate kWorkDate(2024, 5, 20);
const QDate kJudgment(2022, 11, 20);
const QString kOrdinary = u"000202"_s;  // type 02, principal in KRANOT
const QString kBills = u"000101"_s;     // type 01, cheques
const QString kFixedSum = u"000707"_s;  // type 07, principal in KRANOT_KATZOV

// A price index that moves unevenly every month from 2019 to 2024; court-interest periods of
// half a year entered day to day whose rates change (every third simple, "k"); bank table 05 at
// 8 % to 30/06/2022 and 12 % from 01/07/2022. VAT 17 %, working date 20/05/2024.
class DebtReadersTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = kWorkDate;
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    context().sherokh.ZeroIndexWarning = [](const QString&) {};
    mainSql(u"UPDATE KVOIEM SET Maam = 17"_s);
    const Database madad = Database::open(context().paths.MadadMdbPath);
    for (int y = 2019; y <= 2024; ++y) {
      for (int m = 1; m <= 12; ++m) {
        const int i = (y - 2019) * 12 + m;
        madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                   {QString::number(y), QString::number(m).rightJustified(2, u'0'),
                    100.0 + i * 0.37 + (i % 4) * 0.55});
      }
      for (int half = 0; half < 2; ++half) {
        const int k = (y - 2019) * 2 + half;
        madad.exec(u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1)"
                   " VALUES (?, ?, ?, ?, ?)"_s,
                   {QDate(y, half ? 7 : 1, 1), half ? QDate(y, 12, 31) : QDate(y, 6, 30), 1.5 + (k % 3),
                    4.0 + (k % 5) * 0.75, k % 3 == 0 ? QVariant(u"k"_s) : QVariant()});
      }
    }
    mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES"
            " ('05', '2019-01-01', '2022-06-30', 8), ('05', '2022-07-01', '2025-12-31', 12)"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('02','הוצאות'), ('03','שכ\"ט')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
            " ('01','901','אגרה','ח','ag'), ('01','902','הוצאה','ח','hz'), ('01','903','שכט','ח','s1'),"
            " ('01','905','תשלום','ז','ts'), ('01','907','לפיקדון','','tap'), ('01','908','לשכט','','tas')"_s);
    // The files' lawyer, under whose licence their requests are filed.
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000001','כהן','רות','12345')"_s);
    for (const QString& tik : {kOrdinary, kBills, kFixedSum}) {
      mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum) VALUES (?, ?, '000001', '000001')"_s,
              {tik, tik.right(2)});
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'לוי', 'דן')"_s, {tik});
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'בנק', 'הכל')"_s, {tik});
    }
    mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, TARPSK) VALUES (?, 12, '2022', ?)"_s,
            {kOrdinary, kJudgment});
    // The ordinary file: a principal of each method, stored out of date order and on month
    // ends, one without a method (the principal window shows it as court interest), legal costs
    // and an attorney fee; an expense, a fee, an attorney fee, and a payment split to the
    // deposit and the fee, then another payment, and one without a date (older data).
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, TAVLARIB,"
            " JoinMonths, AhozRibit) VALUES"
            " (?, '01', '01', 8000, '2023-01-31', 3, NULL, '03', 12),"
            " (?, '02', '01', 10000, '2021-08-29', 0, NULL, NULL, NULL),"
            " (?, '03', '01', 5000, '2020-02-29', 2, '05', '01', NULL),"
            " (?, '04', '01', 6000, '2022-03-30', 4, NULL, '01', 6),"
            " (?, '05', '01', 3000, '2023-10-31', 1, NULL, NULL, NULL),"
            " (?, '06', '02', 700, '2022-06-15', 0, NULL, NULL, NULL),"
            " (?, '07', '03', 1200, '2022-06-30', 0, NULL, NULL, NULL),"
            " (?, '08', '01', 2000, '2021-12-31', NULL, NULL, NULL, NULL)"_s,
            QVariantList(8, kOrdinary));
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
            " (?, '00004', '905', '01', '2023-05-31', 2000), (?, '00005', '907', '01', '2023-05-31', 1200),"
            " (?, '00006', '908', '01', '2023-05-31', 800), (?, '00001', '902', '01', '2022-09-01', 450),"
            " (?, '00002', '901', '01', '2022-09-01', 150), (?, '00003', '903', '01', '2023-02-28', 800),"
            " (?, '00007', '905', '01', '2024-01-15', 500), (?, '00008', '905', '01', NULL, 250)"_s,
            QVariantList(8, kOrdinary));
    // The bills file: cheques out of date order, one on 29/02, an expense and a payment.
    mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES"
            " (?, '01', 4000, '2023-03-31'), (?, '02', 2500, '2022-12-29'), (?, '03', 1000, '2024-02-29')"_s,
            QVariantList(3, kBills));
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
            " (?, '00002', '905', '01', '2023-06-30', 900), (?, '00001', '902', '01', '2023-01-31', 120)"_s,
            QVariantList(2, kBills));
    // The fixed-sum file: three principals out of date order, one without a method, a payment.
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, TAVLAMAT,"
            " JOINMONTHS, AHOZRIBIT) VALUES (?, '01', '01', 4000, '2022-07-31', '3', NULL, '01', 10),"
            " (?, '02', '01', 2500, '2021-11-30', NULL, NULL, NULL, NULL),"
            " (?, '03', '01', 1500, '2023-02-28', '2', '05', '01', NULL)"_s,
            QVariantList(3, kFixedSum));
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
            " (?, '00001', '905', '01', '2023-08-31', 300)"_s,
            {kFixedSum});
  }

  // The card's figures as its load computes them.
  struct Card {
    PrincipalTotals principal;
    FileAccountFigures account;
  };
  Card card(const QString& tik, const QString& sog) {
    RevaluationRun run;
    Card c;
    c.principal = PrincipalTotal(mainDb(), tik, sog, true, JudgmentDateOf(mainDb(), tik));
    c.account = CardAccountFigures(CardActions(mainDb(), tik, sog), true, c.principal).account;
    return c;
  }
  static double money(const QString& text) { return leadingValue(QString(text).remove(u',')); }
};

TEST_F(DebtReadersTest, EveryReaderGivesTheCardsFigureOnRatesThatMove) {
  const CollectionAccount account{u"12"_s, u"345"_s, u"678901"_s};
  const Card ord = card(kOrdinary, u"02"_s);
  const Card bills = card(kBills, u"01"_s);
  const Card fixed = card(kFixedSum, u"07"_s);
  ASSERT_EQ(ord.principal.rows.size(), 8);
  ASSERT_EQ(fixed.principal.rows.size(), 3);
  ASSERT_EQ(ord.principal.faceValueRows, 0);
  // Every principal grew: a reader that dropped a method would show less.
  for (const DebtRow& r : ord.principal.rows) EXPECT_GT(r.today, r.nominal * 1.02) << r.numInTik.toStdString();
  const auto calculator = [](int method, const DebtRow& row, const QString& rate, const QString& months,
                             bool judgment) {
    SherokhRunInput in;
    in.sumText = QString::number(row.nominal, 'f', 2);
    in.startText = row.date.toString(u"dd/MM/yyyy"_s);
    in.endText = kWorkDate.toString(u"dd/MM/yyyy"_s);
    in.useJudgment = judgment;
    in.judgmentText = judgment ? kJudgment.toString(u"dd/MM/yyyy"_s) : u"  /  /    "_s;
    in.method = method;
    in.methodName = SherokhMethodCaption(method);
    in.bankTableText = u"05"_s;
    in.bankMonthsText = months;
    in.compoundMonthsText = months;
    in.rateText = rate;
    const SherokhRunOutcome out = RunSherokhCalculation(in);
    EXPECT_EQ(out.result, SherokhRunResult::Calculated);
    return out.value;
  };
  const auto row = [&](const char* num) {
    for (const DebtRow& r : ord.principal.rows)
      if (r.numInTik == QLatin1String(num)) return r;
    ADD_FAILURE() << num;
    return DebtRow();
  };

  // Each reader: its name, its figure, the card's figure for the same part, how far apart they
  // may be (a printed or rounded figure: half a cent).
  const struct {
    const char* name;
    std::function<double()> figure;
    double card;
    double tolerance;
  } readers[] = {
      {"file balance (02)", [&] { return Get_YetraTik(kOrdinary, u"02"_s, true).toDouble(); },
       ord.account.YetraToday, 0.005},
      {"client report (02)", [&] { return CalcHeshbon(mainDb(), kOrdinary, u"02"_s, true).YETRAT_TIK(); },
       ord.account.YetraToday, 1e-6},
      {"judgment-files report (02)", [&] { return GetYitraPskdin(kOrdinary, kJudgment); },
       ord.account.YetraToday, 1e-6},
      {"judgment letter, principal (02)",
       [&] {
         HatraaFee fee;
         return ComputeJudgmentLetterSums(kOrdinary, u"02"_s, fee, 17, kJudgment, kWorkDate).TotalPsk;
       },
       ord.principal.All.Today, 1e-6},
      {"judgment letter, payments (02)",
       [&] {
         HatraaFee fee;
         return ComputeJudgmentLetterSums(kOrdinary, u"02"_s, fee, 17, kJudgment, kWorkDate).Shulam;
       },
       ord.account.Tshlom.Today, 1e-6},
      {"judgment letter, charges grown (02)",
       [&] {
         HatraaFee fee;
         return ComputeJudgmentLetterSums(kOrdinary, u"02"_s, fee, 17, kJudgment, kWorkDate).Hotzaot;
       },
       ord.account.Agra.Today + ord.account.Hozaot.Today + ord.account.Sct1.Today + ord.account.Sct2.Today, 1e-6},
      {"money judgment request, principal (02)",
       [&] {
         return money(LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, kOrdinary, account)
                          .fixed.textOf(u"LabelKeren(0)"_s));
       },
       ord.principal.Debt.Today, 0.005},
      {"money judgment request, payments (02)",
       [&] {
         return money(LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, kOrdinary, account)
                          .fixed.textOf(u"LabelPskdin(10)"_s));
       },
       ord.account.Tshlom.Today, 0.005},
      {"calculator, court interest with the judgment",
       [&] { return calculator(0, row("02"), {}, {}, true); }, row("02").today, 0.005},
      {"calculator, delayed wages", [&] { return calculator(1, row("05"), {}, {}, false); },
       row("05").today, 0.005},
      {"calculator, bank table", [&] { return calculator(2, row("03"), {}, u"01"_s, false); },
       row("03").today, 0.005},
      {"calculator, compound unlinked", [&] { return calculator(3, row("01"), u"12"_s, u"03"_s, false); },
       row("01").today, 0.005},
      {"calculator, compound linked", [&] { return calculator(4, row("04"), u"6"_s, u"01"_s, false); },
       row("04").today, 0.005},
      {"file balance (01)", [&] { return Get_YetraTik(kBills, u"01"_s, true).toDouble(); },
       bills.account.YetraToday, 0.005},
      {"client report (01)", [&] { return CalcHeshbon(mainDb(), kBills, u"01"_s, true).YETRAT_TIK(); },
       bills.account.YetraToday, 1e-6},
      {"bills letter, cheques grown (01)",
       [&] {
         HatraaFee fee;
         const BillsLetterSums l = ComputeBillsLetterSums(kBills, u"01"_s, fee, 17, kWorkDate);
         return l.Keren + l.RibitHatsmada;
       },
       bills.principal.All.Today, 1e-6},
      {"bills letter, payments (01)",
       [&] {
         HatraaFee fee;
         return ComputeBillsLetterSums(kBills, u"01"_s, fee, 17, kWorkDate).Shulam;
       },
       bills.account.Tshlom.Today, 1e-6},
      {"bills request, cheques (01)",
       [&] {
         return money(LoadExecutionRequest(ExecutionRequestKind::Shtr, kBills, account)
                          .fixed.textOf(u"MyText(16)"_s));
       },
       bills.principal.All.Today, 0.005},
      {"bills request, payments (01)",
       [&] {
         return money(LoadExecutionRequest(ExecutionRequestKind::Shtr, kBills, account)
                          .fixed.textOf(u"LabelTshlom"_s));
       },
       bills.account.Tshlom.Today, 0.005},
      {"file balance (07)", [&] { return Get_YetraTik(kFixedSum, u"07"_s, true).toDouble(); },
       fixed.account.YetraToday, 0.005},
      {"fixed-sum letter (07)", [&] { return KatzovDebt(kFixedSum, u"07"_s, true, kWorkDate); },
       fixed.account.YetraToday, 1e-6},
      {"fixed-sum request, claim (07)",
       [&] {
         return money(LoadExecutionRequest(ExecutionRequestKind::Katzov, kFixedSum, account)
                          .fixed.textOf(u"LabelSchom"_s));
       },
       fixed.principal.All.Today, 0.005},
      {"fixed-sum request, payments (07)",
       [&] {
         return money(LoadExecutionRequest(ExecutionRequestKind::Katzov, kFixedSum, account)
                          .fixed.textOf(u"LabelSholam"_s));
       },
       fixed.account.Tshlom.Today, 0.005},
  };
  for (const auto& r : readers) EXPECT_NEAR(r.figure(), r.card, r.tolerance) << r.name;
}

// A fixed-sum principal its method cannot revalue (method 2 without its bank table), a payment
// and an expense under codes of their class that carry no debit or credit mark: the card counts
// them (the principal at its sum, named among the warnings), and so does every reader that
// states the debt.
TEST_F(DebtReadersTest, ARowWithoutItsTermsOrItsMarkCountsAsTheCardCountsIt) {
  const CollectionAccount account{u"12"_s, u"345"_s, u"678901"_s};
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
          " ('01','095','תשלום במשרד',NULL,'ts'), ('01','096','הוצאה במשרד','','hz')"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, TAVLAMAT,"
          " JOINMONTHS, AHOZRIBIT) VALUES (?, '04', '01', 500, '2022-01-31', '2', NULL, '01', NULL)"_s,
          {kFixedSum});
  for (const QString& tik : {kOrdinary, kBills})
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
            " (?, '00020', '095', '01', '2023-09-30', 2000), (?, '00021', '096', '01', '2023-09-30', 75)"_s,
            {tik, tik});
  const Card ord = card(kOrdinary, u"02"_s);
  const Card bills = card(kBills, u"01"_s);
  const Card fixed = card(kFixedSum, u"07"_s);
  ASSERT_EQ(fixed.principal.faceValueRows, 1);
  ASSERT_EQ(ord.account.Tshlom.Nominal, 2000 + 500 + 250 + 2000);
  ASSERT_EQ(bills.account.Hozaot.Nominal, 120 + 75);
  const ExecutionRequestData request = LoadExecutionRequest(ExecutionRequestKind::Katzov, kFixedSum, account);
  EXPECT_NEAR(money(request.fixed.textOf(u"LabelSchom"_s)), fixed.principal.All.Today, 0.005);
  EXPECT_TRUE(request.warnings.contains(u"קרן מספר 04 בסך 500.00"_s)) << request.warnings.toStdString();
  HatraaFee fee;
  const JudgmentLetterSums judgment = ComputeJudgmentLetterSums(kOrdinary, u"02"_s, fee, 17, kJudgment, kWorkDate);
  EXPECT_NEAR(judgment.Shulam, ord.account.Tshlom.Today, 1e-6);
  // The letters' other expenses: every charge of the file's actions, as the card's balance grows it.
  const auto charges = [](const Card& c) {
    return c.account.Agra.Today + c.account.Hozaot.Today + c.account.Sct1.Today + c.account.Sct2.Today;
  };
  EXPECT_NEAR(judgment.Hotzaot, charges(ord), 1e-6);
  const BillsLetterSums bill = ComputeBillsLetterSums(kBills, u"01"_s, fee, 17, kWorkDate);
  EXPECT_NEAR(bill.Shulam, bills.account.Tshlom.Today, 1e-6);
  EXPECT_NEAR(bill.Hotzaot, charges(bills), 1e-6);
  EXPECT_GT(bill.Hotzaot, bills.account.Hozaot.Nominal);
  EXPECT_NEAR(TextSheetAccount(mainDb(), kOrdinary, u"02"_s).last().total, ord.account.YetraNominal, 0.005);
}

}  // namespace
}  // namespace gvia
