// Every figure the program takes from a file's debt, for every file type, against the internal
// file card's: the same principal rows and actions for each type, kept where the type keeps them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestSupport.h"
#include "bank/arab/ArbPrepare.h"
#include "clients/FileBalance.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/input/NumberText.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/FileAccount.h"
#include "filecard/TextSheet.h"
#include "forms/documents/DocumentTemplates.h"
#include "forms/execution/ExecutionRequests.h"
#include "forms/requests/RequestFormData.h"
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

const QDate kWorkDate(2024, 6, 1);

// One principal row as every table is given it: serial, kind, sum, date (empty: none), method
// (a bank file's column: its bank's calculation kind), bank table, months, rate.
struct Row {
  const char* num;
  const char* kind;
  double sum;
  const char* date;
  int method;
  const char* table;
  const char* months;
  double rate;
};
const Row kRows[] = {
    {"03", "02", 300.0, "2023-01-10", 2, "5", "03", 0.0},  // unsorted on purpose
    {"01", "01", 1000.0, "2022-03-01", 0, "", "", 0.0},
    {"02", "01", 500.0, "2022-09-15", 1, "", "", 0.0},
    {"04", "03", 200.0, "2023-02-01", 3, "", "01", 12.0},
    {"05", "04", 150.0, "2023-03-01", 4, "", "12", 6.0},  // a kind the office added
    {"06", "01", 100.0, "", 0, "", "", 0.0},              // no date
};

struct FileType {
  const char* sog;
  const char* tik;
  const char* hozlp;
};
const FileType kTypes[] = {{"01", "000101", "0100001016"}, {"03", "000103", "0100001032"},
                           {"07", "000107", "0100001048"}, {"08", "000108", "0100001054"},
                           {"77", "000177", "0100001060"}, {"09", "000109", "0100001076"}};

QVariant dateOf(const char* text) {
  return *text ? QVariant(QDate::fromString(QString::fromLatin1(text), Qt::ISODate)) : QVariant();
}
QString s(const char* text) { return QString::fromLatin1(text); }

class DebtFiguresTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    BuildBankDatabases();
    BuildTable(mainDb(), kranotTveaTable());
    BuildTable(mainDb(), sogKerenTveaTable());
    context().login.WorkDate = kWorkDate;
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    // A moving index and court interest of 5 % arrears a year; a bank table for method 2.
    test::fillRisingIndex(context().paths.MadadMdbPath, 2021, 2024, 12, 5);
    mainSql(
        u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES"
        " ('5', '2021-01-01', '2024-12-31', 9)"_s);
    mainSql(u"UPDATE KVOIEM SET Maam = 17"_s);
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('09', 'כללי')"_s);
    // The same account codes in every list a type reads its actions from.
    for (const char* list : {"01", "08", "09", "77"})
      mainSql(
          u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
          " (?,'901','אגרה','ח','ag'), (?,'902','הוצאה','ח','hz'), (?,'903','שכט 1','ח','s1'),"
          " (?,'904','שכט 2','ח','s2'), (?,'905','תשלום','ז','ts'), (?,'906','מהלקוח','','tl')"_s,
          QVariantList(6, s(list)));
    // The office's one lawyer, under whose licence the requests of files naming none are filed.
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000001','כהן','רות','12345')"_s);
    for (const FileType& t : kTypes) addFile(t);
  }

  void addFile(const FileType& t) {
    const QString tik = s(t.tik);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, LAKOHNUM) VALUES (?, ?, ?, '000001')"_s,
            {tik, s(t.sog), s(t.hozlp)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'לוי', 'דן')"_s, {tik});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'בנק', 'הכל')"_s, {tik});
    mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, TARPSK) VALUES (?, 12, '2022', '2022-12-01')"_s,
            {tik});
    const QString sog = s(t.sog);
    for (const Row& r : kRows) {
      const QVariantList common{tik, s(r.num), r.sum, dateOf(r.date)};
      if (sog == u"01"_s) {
        mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES (?, ?, ?, ?)"_s, common);
      } else if (sog == u"03"_s) {
        mainSql(
            u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, TAVLARIB,"
            " JoinMonths, AhozRibit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            common + QVariantList{s(r.kind), r.method, s(r.table), s(r.months), r.rate});
      } else if (sog == u"07"_s) {
        mainSql(
            u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SOGKRN, SHITAHISH, TAVLAMAT,"
            " JOINMONTHS, AHOZRIBIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            common + QVariantList{s(r.kind), QString::number(r.method), s(r.table), s(r.months), r.rate});
      } else if (sog == u"77"_s) {
        // The bank's calculation kinds 1 to 6 in the method column.
        mainSql(
            u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV)"
            " VALUES (?, ?, ?, ?, ?, ?)"_s,
            common + QVariantList{s(r.kind), QString::number(r.method + 1 + (r.num[1] - '1') % 3)});
      } else if (sog == u"09"_s) {
        mainSql(
            u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV, TAVLARIB,"
            " JOINMONTHS, AHOZRIBIT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            common + QVariantList{s(r.kind), QString::number(r.method), s(r.table), s(r.months), r.rate});
      }
    }
    if (sog == u"08"_s)  // a mortgage's deed: one debt, by compound interest
      mainSql(
          u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_DT, SHTAR_HOV, SHITATHISHOV, JOINMONTHS, AHOZRIBIT)"
          " VALUES (?, 1, '2022-03-01', 1000, 3, '01', 12)"_s,
          {tik});
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
        " (?, '00003', '903', '01', '2022-07-01', 100), (?, '00001', '901', '01', '2022-05-01', 50),"
        " (?, '00002', '902', '01', '2022-06-01', 40), (?, '00004', '904', '01', '2022-08-01', 60),"
        " (?, '00005', '905', '01', '2023-01-01', 300), (?, '00006', '905', '01', '2023-02-01', 200),"
        " (?, '00007', '906', '01', '2023-03-01', 70)"_s,
        QVariantList(7, tik));
  }

  // The card's figures, as its load computes them.
  struct Card {
    PrincipalTotals principal;
    FileAccountFigures account;
  };
  Card card(const FileType& t, bool revalue) {
    const QString path = mainDb();
    RevaluationRun run;
    Card c;
    c.principal = PrincipalTotal(path, s(t.tik), s(t.sog), revalue, JudgmentDateOf(path, s(t.tik)));
    c.account = CardAccountFigures(CardActions(path, s(t.tik), s(t.sog)), revalue, c.principal).account;
    return c;
  }
  // The card's principal revalued to the working date.
  double today(const FileType& t) { return card(t, true).principal.All.Today; }
};

TEST_F(DebtFiguresTest, TheCardReadsEachTypeFromItsOwnTableEachRowByItsMethod) {
  const struct {
    const char* sog;
    double nominal;
    int rows;
    bool revalued;
  } expected[] = {{"01", 2250.0, 6, true},  {"03", 2250.0 + 200 * 0.17, 6, true},
                  {"07", 2250.0, 6, true},  {"08", 1000.0, 1, true},
                  {"77", 2250.0, 6, false},  // the bank's kinds are no revaluation methods
                  {"09", 2250.0, 6, true}};
  for (const FileType& t : kTypes) {
    SCOPED_TRACE(t.sog);
    const Card plain = card(t, false);
    const Card today = card(t, true);
    const auto& e = *std::find_if(std::begin(expected), std::end(expected),
                                  [&](const auto& x) { return qstrcmp(x.sog, t.sog) == 0; });
    EXPECT_NEAR(plain.principal.All.Nominal, e.nominal, 1e-9);
    EXPECT_EQ(today.principal.rows.size(), e.rows);
    EXPECT_EQ(today.principal.All.Today > today.principal.All.Nominal + 1.0, e.revalued);
    // The undated row counts at its sum, revalued or not.
    if (e.rows == 6) {
      EXPECT_DOUBLE_EQ(today.principal.rows.at(5).today, 100.0);
    }
    // Fees 50, expenses 40, attorney fees 160, payments 500 (the client's 70 is not the file's).
    EXPECT_NEAR(plain.account.YetraNominal, e.nominal + 50 + 40 + 160 - 500, 1e-9);
  }
  EXPECT_EQ(card(kTypes[4], true).principal.faceValueRows, 5);
}

TEST_F(DebtFiguresTest, EveryFigureAgreesWithTheCardForEveryFileType) {
  const QString path = mainDb();
  for (const FileType& t : kTypes) {
    const QString tik = s(t.tik), sog = s(t.sog);
    const Card plain = card(t, false);
    const Card today = card(t, true);
    const double owedToday = today.account.YetraToday;
    const double owedNominal = plain.account.YetraNominal;
    RevaluationRun run;
    // Each figure: its name, what it gives, what the card gives.
    const struct {
      const char* name;
      std::function<double()> figure;
      double card;
    } figures[] = {
        {"file balance, revalued", [&] { return Get_YetraTik(tik, sog, true).toDouble(); },
         std::round(owedToday * 100) / 100},
        {"file balance, nominal", [&] { return Get_YetraTik(tik, sog, false).toDouble(); }, owedNominal},
        {"client report, revalued", [&] { return CalcHeshbon(path, tik, sog, true).YETRAT_TIK(); },
         owedToday},
        {"client report, principal",
         [&] {
           const FileBalance b = CalcHeshbon(path, tik, sog, false);
           return b.KEREN() + b.HOZAOT() + b.SCT();
         },
         owedNominal + plain.account.Tshlom.Nominal},
        {"judgment-files report", [&] { return GetYitraPskdin(tik, JudgmentDateOf(path, tik)); }, owedToday},
        {"judgment letter, principal grown",
         [&] {
           HatraaFee fee;
           const JudgmentLetterSums l =
               ComputeJudgmentLetterSums(tik, sog, fee, 17, JudgmentDateOf(path, tik), kWorkDate);
           return l.TotalPsk;
         },
         today.principal.All.Today},
        {"judgment letter, total less its fee",
         [&] {
           HatraaFee fee;
           const JudgmentLetterSums l =
               ComputeJudgmentLetterSums(tik, sog, fee, 17, JudgmentDateOf(path, tik), kWorkDate);
           return l.Total - fee.HatraaSct - fee.HatraaSctMaam;
         },
         owedToday},
        {"fixed-sum letter, revalued", [&] { return KatzovDebt(tik, sog, true, kWorkDate); }, owedToday},
        {"text sheet balance", [&] { return TextSheetAccount(path, tik, sog).last().total; }, owedNominal},
        {"placeholder principal",
         [&] {
           return numericValue(GatherFillValues({tik, u"01"_s, u"01"_s}).values[int(Placeholder::YetratTikPnemi)])
               .value_or(-1);
         },
         plain.principal.All.Nominal},
        {"general files report, revalued",
         [&] {
           GeneralFilesChoice c;
           c.revalued = true;
           c.sogTik = sog;
           BuildGeneralFilesTable(path, context().paths.LocalMdbPath, c);
           return Database::open(context().paths.LocalMdbPath)
               .scalar(u"SELECT YETRA FROM DOH_TIKIMPNEME WHERE TIKNUM = ?"_s, {tik})
               .toDouble();
         },
         owedToday},
        {"Arab bank, revalued",
         [&] {
           const ArbPrepareOutcome out =
               ArbPrepareFile(path, context().paths.ArbBnkMdbPath, s(t.hozlp), kWorkDate);
           EXPECT_EQ(out.status, ArbPrepareStatus::Prepared) << out.message.toStdString();
           const Recordset r = Database::open(context().paths.ArbBnkMdbPath)
                                   .query(
                                       u"SELECT SUMKRNW + SUMHZW + SUMSCW - SUMTAKW FROM ARBSUM"
                                       " WHERE NUMTIK = ?"_s,
                                       {u"0000"_s + tik});
           return r.rows().value(0).value(0).toDouble();
         },
         owedToday},
    };
    for (const auto& f : figures) EXPECT_NEAR(f.figure(), f.card, 0.005) << t.sog << ": " << f.name;

    // The account statement prints the card's balance whatever load the card made last.
    AccountStatementInput in;
    in.tikNum = tik;
    in.sogTik = sog;
    in.principal = CardPrincipalRows(path, tik, sog);
    in.actions = AccountActions(path, tik, sog);
    in.checks = CardCheques(path, tik);
    const QString page = AccountStatementLines(in).join(u'\n');
    EXPECT_TRUE(page.contains(u"<u>"_s + formatNumber(owedToday, u"#,##0.00"_s) + u"</u>"_s)) << t.sog;
    EXPECT_TRUE(page.contains(u"<u>"_s + formatNumber(owedNominal, u"#,##0.00"_s) + u"</u>"_s)) << t.sog;
    if (sog == u"01"_s) {
      EXPECT_NEAR(GetChecksSum(tik, true), today.principal.All.Today, 0.005);
    }
  }
}


// The fixed-sum letter's table lists the principal rows and the charges its total counts,
// whatever the file's type: the rows less the payments make the total, the card's balance.
TEST_F(DebtFiguresTest, TheFixedSumLettersTableHoldsThePrincipalItsTotalCounts) {
  for (const FileType& t : kTypes) {
    const QString tik = s(t.tik), sog = s(t.sog);
    const QList<KatzovRow> rows = KatzovRows(tik, sog);
    const Card plain = card(t, false);
    const qsizetype principalRows = plain.principal.rows.size();
    double principal = 0, charges = 0, paid = 0;
    for (qsizetype i = 0; i < rows.size(); ++i)
      (rows[i].payment ? paid : i < principalRows ? principal : charges) += rows[i].SCHOM.toDouble();
    EXPECT_NEAR(principal, plain.principal.All.Nominal, 1e-9) << t.sog;
    EXPECT_NEAR(charges, 50 + 40 + 100 + 60, 1e-9) << t.sog << ": court fees, expenses, both attorney fees";
    EXPECT_NEAR(principal + charges - paid, KatzovDebt(tik, sog, false, kWorkDate), 1e-9) << t.sog;
    EXPECT_NEAR(principal + charges - paid, plain.account.YetraNominal, 1e-9) << t.sog;
    EXPECT_EQ(rows.size() - principalRows, 4 + 2) << t.sog << ": the four charges and the two payments";
  }
}

// A payment the office recorded without a date is paid all the same: every letter and request
// that deducts the file's payments deducts it at its amount, as the card does.
TEST_F(DebtFiguresTest, APaymentWithoutADateIsDeductedWhereverTheCardDeductsIt) {
  const QString path = mainDb();
  for (const FileType& t : kTypes) {
    const QString tik = s(t.tik), sog = s(t.sog);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom)"
            " VALUES (?, '00008', '905', '01', NULL, 80)"_s,
            {tik});
    const Card revalued = card(t, true);
    const double paid = revalued.account.Tshlom.Today;
    const double charges = revalued.account.Agra.Today + revalued.account.Hozaot.Today +
                           revalued.account.Sct1.Today + revalued.account.Sct2.Today;
    RevaluationRun run;
    HatraaFee fee;
    const struct {
      const char* name;
      double figure;
    } figures[] = {
        {"judgment letter",
         ComputeJudgmentLetterSums(tik, sog, fee, 17, JudgmentDateOf(path, tik), kWorkDate).Shulam},
        {"bills letter", ComputeBillsLetterSums(tik, sog, fee, 17, kWorkDate).Shulam},
        {"fixed-sum letter", today(t) + charges - KatzovDebt(tik, sog, true, kWorkDate)},
        {"execution request", RevaluedPayments(tik, sog)},
    };
    for (const auto& f : figures) EXPECT_NEAR(f.figure, paid, 0.005) << t.sog << ": " << f.name;
  }
}

// The money-only judgment request lays out the debt the card counts: an ordinary file's costs and
// fee (kinds 02 and 03) on their own lines, every other row of the type's table, the office's own
// kinds and an undated row among them, as the principal (one row at its sum and date, several
// grown to the working date). A bank file's debts, counted by the bank's calculation kinds that
// no rule of the form states, are refused before anything is printed.
TEST_F(DebtFiguresTest, TheMoneyJudgmentRequestLaysOutTheDebtTheCardCounts) {
  const CollectionAccount account{u"12"_s, u"345"_s, u"678901"_s};
  const auto money = [](double v) { return formatNumber(v, u"#,##0.00"_s); };
  for (const FileType& t : kTypes) {
    SCOPED_TRACE(t.sog);
    const QString tik = s(t.tik), sog = s(t.sog);
    if (sog == u"77"_s) {
      try {
        LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, tik, account);
        ADD_FAILURE() << "a bank file's debts were laid out on the request";
      } catch (const GviaError& e) {
        EXPECT_TRUE(e.description().contains(u"תיק בנק"_s)) << e.description().toStdString();
      }
      continue;
    }
    const Card plain = card(t, false), today = card(t, true);
    const RequestPageFill f = LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, tik, account).fixed;
    // The costs and the fee are dated after the judgment: at their sums, the fee with its VAT.
    EXPECT_EQ(f.textOf(u"LabelHozaot"_s), money(plain.principal.Kind02.Nominal));
    EXPECT_EQ(f.textOf(u"LabelSct"_s), money(plain.principal.Kind03.Nominal));
    // A mortgage file's one deed at its sum, from its own date, by its rule (compound interest).
    const bool deed = sog == u"08"_s;
    EXPECT_EQ(f.textOf(u"LabelKeren(0)"_s), money(deed ? plain.principal.Debt.Nominal : today.principal.Debt.Today));
    EXPECT_EQ(f.textOf(u"LabelTarKeren"_s), deed ? u"01/03/2022"_s : u"01/06/2024"_s);
    EXPECT_EQ(f.textOf(u"LabelKeren(1)"_s), deed ? u"07"_s : u"03"_s);
  }
}

// The bills request claims the file's bills, the fixed-sum request the principal the file's type
// keeps; neither prints a claim of 0.00 for a file that owes. A file the bills request cannot fill
// (its debt kept elsewhere than in bills) and a bank file on the fixed-sum request are refused
// before anything is printed.
TEST_F(DebtFiguresTest, TheBillsAndFixedSumRequestsClaimTheFilesDebtOrAreRefused) {
  const CollectionAccount account{u"12"_s, u"345"_s, u"678901"_s};
  const auto money = [](double v) { return formatNumber(v, u"#,##0.00"_s); };
  const auto refusal = [&](ExecutionRequestKind kind, const QString& tik) {
    try {
      LoadExecutionRequest(kind, tik, account);
    } catch (const GviaError& e) {
      return e.description();
    }
    return QString();
  };
  for (const FileType& t : kTypes) {
    SCOPED_TRACE(t.sog);
    const QString tik = s(t.tik), sog = s(t.sog);
    const Card plain = card(t, false), today = card(t, true);
    ASSERT_GT(plain.principal.All.Nominal, 0);
    if (sog == u"01"_s) {
      const RequestPageFill f = LoadExecutionRequest(ExecutionRequestKind::Shtr, tik, account).fixed;
      EXPECT_EQ(f.textOf(u"MyText(16)"_s), formatNumber(today.principal.All.Today, u"0.00"_s));
    } else {
      EXPECT_TRUE(refusal(ExecutionRequestKind::Shtr, tik).contains(u"אין שטר או שיק"_s))
          << refusal(ExecutionRequestKind::Shtr, tik).toStdString();
    }
    if (sog == u"77"_s) {
      EXPECT_TRUE(refusal(ExecutionRequestKind::Katzov, tik).contains(u"תיק בנק"_s))
          << refusal(ExecutionRequestKind::Katzov, tik).toStdString();
      continue;
    }
    // Several rows grown to the working date as the card grows them; a mortgage's one deed at
    // its sum and date.
    const RequestPageFill k = LoadExecutionRequest(ExecutionRequestKind::Katzov, tik, account).fixed;
    const bool deed = sog == u"08"_s;
    EXPECT_EQ(k.textOf(u"LabelSchom"_s),
              money(deed ? plain.principal.All.Nominal : today.principal.All.Today));
    EXPECT_EQ(k.textOf(u"LabelKerenDT"_s), deed ? u"01/03/2022"_s : u"01/06/2024"_s);
  }
}

// A principal its method cannot revalue (method 2 without its bank table, a method outside 0 to
// 4) counts at its sum, and the reading of the debt names it: the card, the request forms' debt
// box and the execution requests all tell it. A bank file's debts, held at their sums by the
// bank's own rule, are not named.
TEST_F(DebtFiguresTest, APrincipalItsMethodCannotRevalueIsNamedWhereverTheDebtIsShown) {
  mainSql(u"UPDATE KRANOT SET TAVLARIB = '' WHERE NUMINTIK = '03'"_s);
  mainSql(u"UPDATE KRANOT SET SHITATHISHOV = 7 WHERE NUMINTIK = '02'"_s);
  mainSql(u"UPDATE KRANOT_KATZOV SET TAVLAMAT = NULL WHERE NUMINTIK = '03'"_s);
  mainSql(u"UPDATE KRANOT_KATZOV SET SHITAHISH = '7' WHERE NUMINTIK = '02'"_s);
  mainSql(u"UPDATE KRANOT_KLALI SET TAVLARIB = NULL WHERE NUMINTIK = '03'"_s);
  mainSql(u"UPDATE KRANOT_KLALI SET SHITATHISHOV = '7' WHERE NUMINTIK = '02'"_s);
  mainSql(u"UPDATE MESHKNT SET SHITATHISHOV = 2, TAVLARIB = NULL"_s);
  const QString path = mainDb();
  const CollectionAccount account{u"12"_s, u"345"_s, u"678901"_s};
  for (const FileType& t : kTypes) {
    SCOPED_TRACE(t.sog);
    const QString tik = s(t.tik), sog = s(t.sog);
    const bool named = sog != u"01"_s && sog != u"77"_s;
    const bool deed = sog == u"08"_s;
    QString shown;
    {
      RevaluationRun run;
      const PrincipalTotals p = PrincipalTotal(path, tik, sog, true, JudgmentDateOf(path, tik));
      shown = RevaluationWarningsText(run.warnings());
      if (named) {
        EXPECT_EQ(p.faceValueRows, deed ? 1 : 2);
      }
    }
    const QString bankRow = u"בתיק %1 קרן מספר %2 בסך"_s.arg(tik, deed ? u"01"_s : u"03"_s);
    EXPECT_EQ(shown.contains(bankRow), named) << shown.toStdString();
    EXPECT_EQ(shown.contains(u"חסרים טבלת הבנק או מספר החודשים"_s), named) << shown.toStdString();
    EXPECT_EQ(shown.contains(u"שיטת החישוב שלה (7) אינה מוכרת"_s), named && !deed) << shown.toStdString();
    EXPECT_EQ(RevaluationWarningsText(RequestDebtWarnings({tik})).contains(bankRow), named);
    if (sog != u"77"_s) {
      EXPECT_EQ(
          LoadExecutionRequest(ExecutionRequestKind::PskdinKspi, tik, account).warnings.contains(bankRow),
          named && !deed);
    }  // a mortgage's one deed is printed at its sum, not revalued
  }
}

// The judgment letter's "מיום :" runs from the rows its principal counts: several rows from the
// judgment, a mortgage's one deed from its own date.
TEST_F(DebtFiguresTest, TheJudgmentLetterDatesThePrincipalByTheRowsItCounts) {
  for (const FileType& t : kTypes)
    EXPECT_EQ(ReadJudgmentLines(s(t.tik), s(t.sog)).KerenDate, qstrcmp(t.sog, "08") == 0 ? u"01/03/2022"_s : u"01/12/2022"_s)
        << t.sog;
  // One principal of kind 01 beside one of a kind the office added: two rows, the judgment's date.
  mainSql(u"DELETE FROM KRANOT WHERE TIKNUM = '000103' AND NUMINTIK IN ('02', '06')"_s);
  EXPECT_EQ(ReadJudgmentLines(u"000103"_s, u"03"_s).KerenDate, u"01/12/2022"_s);
}

// The card's principal list, its print and its export hold the rows the card counts, at their
// stored sums: a mortgage file's deed, not a general principal left under it.
TEST_F(DebtFiguresTest, TheCardsPrincipalListPrintAndExportHoldTheDebtItCounts) {
  const QString path = mainDb();
  allowInData(test::DataRule::PrincipalTable,
              "a general principal planted on the mortgage file, which none of its figures may count");
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000108', '01', '01', 50000)"_s);
  const auto total = [&](const ListQuery& q) {
    const Recordset rs = OpenQuery(path, q.sql, q.params);
    double sum = 0;
    for (const QVariantList& r : rs.rows()) sum += r.at(rs.fieldIndex(u"SCHOM"_s)).toDouble();
    return sum;
  };
  for (const FileType& t : kTypes) {
    const QString tik = s(t.tik), sog = s(t.sog);
    if (sog == u"01"_s) continue;  // a bills file lists its cheques
    double stored = 0;
    for (const DebtRow& r : card(t, false).principal.rows) stored += r.nominal / r.vat;
    EXPECT_NEAR(total(CardListQuery(CardList::Principal, tik, sog)), stored, 1e-9) << t.sog << ": the list";
    EXPECT_NEAR(total(PrincipalReportQuery(tik, sog)), stored, 1e-9) << t.sog << ": the print";
    EXPECT_NEAR(total(*TabExportQuery(4, tik, sog)), stored, 1e-9) << t.sog << ": the export";
  }
  const ListQuery print = PrincipalReportQuery(u"000108"_s, u"08"_s);
  const Recordset deed = OpenQuery(path, print.sql, print.params);
  ASSERT_EQ(deed.recordCount(), 1);
  EXPECT_EQ(deed.text(u"SOGKEREN.NAME"_s), u"משכנתא"_s);
  EXPECT_EQ(deed.text(u"NUMINTIK"_s), u"01"_s);
}

}  // namespace
}  // namespace gvia
