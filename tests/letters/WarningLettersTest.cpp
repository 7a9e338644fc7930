#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "LetterFixture.h"
#include "core/errors/GviaError.h"
#include "core/results/FormFieldData.h"
#include "forms/documents/DocumentTemplates.h"
#include "files/TikRecord.h"
#include "forms/execution/ExecutionRequests.h"
#include "letters/WarningLetters.h"
#include "revaluation/FileDebt.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class WarningLettersTest : public test::LetterTest {};

TEST(HatraaFeeTest, APercentFeeNeverFallsBelowTheMinimumAndAFixedFeeStaysAsTyped) {
  struct Case {
    const char* name;
    bool byPercent;
    double percent, sum, principal;
    const char* by;
    double fee;
  } cases[] = {
      {"percent below the minimum takes the minimum", true, 10, 150, 1000, "ByAhoz", 150},
      {"percent above the minimum", true, 10, 150, 2000, "ByAhoz", 200},
      {"no minimum", true, 10, 0, 1000, "ByAhoz", 100},
      {"fixed sum whatever the principal", false, 10, 250, 99999, "BySchom", 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HatraaFee fee = ComputeHatraaFee(c.byPercent, c.percent, c.sum, c.principal, 17);
    EXPECT_EQ(fee.HatraaSctBy, QString::fromLatin1(c.by));
    EXPECT_DOUBLE_EQ(fee.HatraaSct, c.fee);
    EXPECT_DOUBLE_EQ(fee.HatraaAhoz, c.byPercent ? c.percent : 0.0);
    EXPECT_DOUBLE_EQ(fee.HatraaSctMaam, c.fee * 0.17);
  }
  EXPECT_DOUBLE_EQ(ComputeHatraaFee(false, 0, 150, 0, 17).HatraaSctMaam, 25.5);

  // The letter computes a percent fee again on its revalued principal; the minimum holds.
  HatraaFee fee = ComputeHatraaFee(true, 10, 150, 1000, 17);
  RecomputeHatraaFee(fee, 1100, 17);
  EXPECT_DOUBLE_EQ(fee.HatraaSct, 150);
  RecomputeHatraaFee(fee, 5000, 17);
  EXPECT_DOUBLE_EQ(fee.HatraaSct, 500);
  EXPECT_DOUBLE_EQ(fee.HatraaSctMaam, 85);
  HatraaFee fixed = ComputeHatraaFee(false, 10, 250, 1000, 17);
  RecomputeHatraaFee(fixed, 5000, 17);
  EXPECT_DOUBLE_EQ(fixed.HatraaSct, 250);
}

TEST_F(WarningLettersTest, TheLinesOfTheFileItsPartiesAndTheChosenDebtor) {
  struct Case {
    const char* debtor;
    const char* name;
    const char* street;
    const char* stnum;
    const char* pob;
    const char* city;
    const char* number;
  } cases[] = {
      {"1", "לוי משה,  ת.ז. 12345678", "רח' הגפן", "7", "", "חולון 58000", "01"},
      {"02", "מזרחי,  ח.פ. 51234567", "", "רח' 12", "ת.ד. 40", "אילת", "02"},
      {"03", "<כהן & בניו> \"אבי\"", "", "", "", "רמלה", "03"},
      {"04", "דהן רון , 777", "", "", "", "לוד", "04"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.debtor);
    const HatraaLines l = ReadHatraaLines(u"000301"_s, QString::fromUtf8(c.debtor), true);
    EXPECT_EQ(l.HiavNameLine, QString::fromUtf8(c.name));
    EXPECT_EQ(l.HiavStreetLine, QString::fromUtf8(c.street));
    EXPECT_EQ(l.HiavStNumLine, QString::fromUtf8(c.stnum));
    EXPECT_EQ(l.HiavPobLine, QString::fromUtf8(c.pob));
    EXPECT_EQ(l.HiavCityLine, QString::fromUtf8(c.city));
    EXPECT_EQ(l.HatraaHiavNum, QString::fromUtf8(c.number));
  }
  const HatraaLines l = ReadHatraaLines(u"000301"_s, u"01"_s, false);
  EXPECT_EQ(l.SogTik, u"01"_s);
  EXPECT_EQ(l.KishorLine, u"K-77"_s);
  EXPECT_EQ(l.LakohNameLine, u"חברת הדרום בע\"מ"_s);
  EXPECT_EQ(l.ZociNameLine, u"בנק הצפון"_s);
  EXPECT_EQ(l.ZociAddressLine, u"רח' יפו 3, ת.ד. 12"_s);
  EXPECT_EQ(l.ZociCityLine, u"ירושלים 91000"_s);
  EXPECT_EQ(l.AdvNameLine, u"גולן אבי, עו\"ד"_s);
  EXPECT_EQ(l.AdvNamePlain, u"גולן אבי"_s);
  EXPECT_EQ(l.AdvAddressLine, u"רח' הרצל 10"_s);
  EXPECT_EQ(l.HiavAddressLine, u"רח' הגפן 7"_s);
  EXPECT_EQ(l.MishlohLine, QString());
  EXPECT_EQ(ReadHatraaLines(u"000309"_s, u"01"_s, true).MishlohLine, u"בדואר רשום"_s);
  EXPECT_EQ(ReadHatraaLines(u"000302"_s, u"01"_s, true).AdvAddressLine, u", ת.ד. 55"_s);

  // The principal of the file's own type: cheques, fixed sums or principal rows.
  EXPECT_DOUBLE_EQ(l.KerenTotal, 1650);
  EXPECT_DOUBLE_EQ(ReadHatraaLines(u"000302"_s, u"01"_s, true).KerenTotal, 12000);
  EXPECT_DOUBLE_EQ(ReadHatraaLines(u"000307"_s, u"01"_s, true).KerenTotal, 1700);

  // No letter without its addressee: a missing file, a debtor number the file lacks ("00" is
  // what the chooser's box shows after a reset) or a debtor without a name is refused, saying
  // which.
  mainSql(
      u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, CITY) VALUES ('000301','05',' ',NULL,'לוד')"_s);
  const struct {
    const char* tik;
    const char* debtor;
    const char* says;
  } refused[] = {{"000777", "01", "לא קיים"},
                 {"000301", "09", "אין חייב מספר 09"},
                 {"000301", "00", "אין חייב מספר 00"},
                 {"000301", "5", "לא נרשם שם"}};
  for (const auto& r : refused) {
    SCOPED_TRACE(r.debtor);
    try {
      ReadHatraaLines(QString::fromLatin1(r.tik), QString::fromLatin1(r.debtor), true);
      ADD_FAILURE() << "a letter without its addressee";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(QString::fromLatin1(r.tik))) << e.description().toStdString();
      EXPECT_TRUE(e.description().contains(QString::fromUtf8(r.says))) << e.description().toStdString();
    }
  }
}

TEST_F(WarningLettersTest, BillsLetterSumsRevalueChequesAndPaymentsAndCountEachActionOnce) {
  HatraaFee fee = ComputeHatraaFee(true, 10, 150, 1650, 17);
  RevaluationRun run;
  const BillsLetterSums s = ComputeBillsLetterSums(u"000301"_s, u"01"_s, fee, 17, today);
  const double growth = court(1000, QDate(2012, 1, 1)) - 1000 + court(250, QDate(2013, 5, 1)) - 250;
  EXPECT_DOUBLE_EQ(s.Keren, 1650);  // the cheque without a due date counts at its face
  EXPECT_NEAR(s.RibitHatsmada, growth, 1e-9);
  EXPECT_GT(s.RibitHatsmada, 100);
  // Every action counts by its code's class, whatever its debit or credit mark, as the file card
  // counts it (905 of class hz is an expense, 906 of class ts a payment); none twice. The
  // expenses are claimed grown, as the card's balance grows them, since the payments that paid
  // them are deducted at what they paid.
  const double expenses = court(200, QDate(2013, 2, 1)) + court(5000, QDate(2013, 4, 1));
  EXPECT_NEAR(s.Hotzaot, expenses, 1e-9);
  EXPECT_GT(s.Hotzaot, 5200);
  // Revalued as the file card deducts them: the payments of 01/04/2013 pay every debt then owed
  // as it then stood (the expenses, the cheque of 2012 and the undated one), the cheque of
  // 01/05/2013 is paid from what is left over at its date, and the rest, with the undated
  // payment, is the debtor's credit at its sum.
  const QDate paid(2013, 4, 1);
  const auto then = [&](double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, paid).value;
  };
  const double credit = 7300 - then(200, QDate(2013, 2, 1)) - 5000 - then(1000, QDate(2012, 1, 1)) - 400 - 250 + 900;
  ASSERT_GT(credit, 900);
  EXPECT_NEAR(s.Shulam,
              court(200, QDate(2013, 2, 1)) + court(5000, paid) + court(1000, QDate(2012, 1, 1)) + 400 +
                  court(250, QDate(2013, 5, 1)) + credit,
              1e-9);
  EXPECT_GT(s.Shulam, 7300);
  EXPECT_NEAR(fee.HatraaSct, std::max(0.1 * (1650 + growth), 150.0), 1e-9);
  EXPECT_NEAR(fee.HatraaSctMaam, 0.17 * fee.HatraaSct, 1e-9);
  EXPECT_NEAR(s.Total, 1650 + growth + expenses - s.Shulam + fee.HatraaSct * 1.17, 1e-9);
  // The total less the letter's own fee is the card's balance.
  EXPECT_NEAR(s.Total - fee.HatraaSct * 1.17, ReadFileDebt(mainDb(), u"000301"_s, u"01"_s, true).YetraToday(), 1e-9);

  // Two fills of the same file give the same sums; a fixed fee is kept.
  HatraaFee fixed = ComputeHatraaFee(false, 0, 250, 0, 17);
  const BillsLetterSums again = ComputeBillsLetterSums(u"000301"_s, u"01"_s, fixed, 17, today);
  EXPECT_DOUBLE_EQ(again.Keren, s.Keren);
  EXPECT_DOUBLE_EQ(again.Shulam, s.Shulam);
  EXPECT_DOUBLE_EQ(fixed.HatraaSct, 250);
}

TEST_F(WarningLettersTest, JudgmentLetterRevaluesEachKindByItsMethodAndKeepsTheMinimumFee) {
  const JudgmentLines j = ReadJudgmentLines(u"000302"_s, u"03"_s);
  EXPECT_TRUE(j.found);
  EXPECT_EQ(j.CourtFile, u"123/2010"_s);
  EXPECT_EQ(j.TarPsk, u"01/06/2013"_s);
  EXPECT_EQ(j.CourtName, u"שלום תל אביב"_s);
  EXPECT_EQ(j.KerenDate, u"01/03/2012"_s);  // the one principal row of kind 01

  HatraaFee fee = ComputeHatraaFee(true, 10, 5000, 12000, 17);
  RevaluationRun run;
  const JudgmentLetterSums s =
      ComputeJudgmentLetterSums(u"000302"_s, u"03"_s, fee, 17, j.MyTarPskdin, today);
  const double p01 = court(10000, QDate(2012, 3, 1), j.MyTarPskdin);
  const double p02 = RevalueCompoundUnlinked(800, 0.04, QDate(2013, 1, 1), today, 12).value;
  EXPECT_DOUBLE_EQ(s.Keren[0], 10000);
  EXPECT_NEAR(s.Tosefet[0], p01 - 10000, 1e-9);
  EXPECT_NEAR(s.Tosefet[1], p02 - 800, 1e-9);
  EXPECT_GT(s.Tosefet[1], 0);
  // The attorney's fee stored without a method grows by method 0, as the file card counts it.
  const double fee03 = court(1200, QDate(2013, 1, 1), j.MyTarPskdin);
  EXPECT_NEAR(s.Tosefet[2], fee03 - 1200, 1e-9);
  EXPECT_NEAR(s.MaamSct, 0.17 * fee03, 1e-9);
  EXPECT_NEAR(s.TotalPsk, p01 + p02 + fee03 * 1.17, 1e-9);
  EXPECT_NEAR(s.Hotzaot, court(200, QDate(2013, 2, 1)) + court(5000, QDate(2013, 4, 1)), 1e-9);
  // The payments as the file card's balance deducts them, each set against the debt it paid.
  EXPECT_NEAR(s.Shulam, ReadFileDebt(mainDb(), u"000302"_s, u"03"_s, true, j.MyTarPskdin).Tshlom.Today, 1e-9);
  EXPECT_GT(s.Shulam, 7300);
  // 10 % of principal 01 and its growth is below the minimum of 5,000: the minimum stands.
  EXPECT_LT(0.1 * p01, 5000);
  EXPECT_DOUBLE_EQ(fee.HatraaSct, 5000);
  EXPECT_NEAR(s.Total, s.TotalPsk + s.Hotzaot - s.Shulam + 5000 * 1.17, 1e-9);
  EXPECT_NEAR(s.Total - 5000 * 1.17,
              ReadFileDebt(mainDb(), u"000302"_s, u"03"_s, true, j.MyTarPskdin).YetraToday(), 1e-9);

  // A fee that grows by its method bears VAT on what it has grown to.
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, AhozRibit, JoinMonths)"
          " VALUES ('000302','04','03',600,'2013-01-01','3',4,12)"_s);
  const JudgmentLetterSums grown = ComputeJudgmentLetterSums(u"000302"_s, u"03"_s, fee, 17, j.MyTarPskdin, today);
  const double fee04 = RevalueCompoundUnlinked(600, 0.04, QDate(2013, 1, 1), today, 12).value;
  EXPECT_DOUBLE_EQ(grown.Keren[2], 1800);
  EXPECT_NEAR(grown.Tosefet[2], fee03 - 1200 + fee04 - 600, 1e-9);
  EXPECT_GT(fee04 - 600, 10);
  EXPECT_NEAR(grown.MaamSct, 0.17 * (fee03 + fee04), 1e-9);
}

// The fixed-sum letter states the payments the fixed-sum execution request states: every action
// of the payment class "ts" in the file's action-code list, whatever its code; an expense is
// none of them.
// One rule for the lawyer of a file's papers: the file's own, or, when the file names none (no
// lawyer stored, an empty one, or the zeros the file window stores for an empty box), the
// office's lawyer, here the one numbered by the licence of the office settings. The letter, the
// template's lawyer name, the execution request and the request forms' fields name him alike,
// and the request prints each lawyer's own licence.
TEST_F(WarningLettersTest, AFileWithoutALawyerIsSignedByTheOfficesLawyer) {
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('12345')"_s);
  mainSql(u"UPDATE ADVOCATE SET Lisence = '45678' WHERE NUM = '000008'"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Id, STREET, STNUM, CITY) VALUES"
          " ('012345','גולן','רות','22334455','הנביאים','4','ירושלים')"_s);
  const struct {
    const char* name;
    QVariant stored;
    const char* lastFirst;
    const char* firstLast;  // as the template names him
    const char* licence;
  } cases[] = {{"no lawyer stored", QVariant(), "גולן רות", "רות גולן", "12345"},
               {"an empty lawyer", u""_s, "גולן רות", "רות גולן", "12345"},
               {"the zeros of an empty box", u"000000"_s, "גולן רות", "רות גולן", "12345"},
               {"the file's own lawyer", u"000008"_s, "ברק דנה", "דנה ברק", "45678"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000302'"_s, {c.stored});
    const QString lawyer = QString::fromUtf8(c.lastFirst);
    EXPECT_EQ(ReadHatraaLines(u"000302"_s, u"01"_s, true).AdvNameLine, lawyer + u", עו\"ד"_s);
    EXPECT_EQ(GatherFillValues({u"000302"_s, u"01"_s, u"01"_s}).values[int(Placeholder::AdvName)],
              QString::fromUtf8(c.firstLast));
    const ExecutionRequestData request = LoadExecutionRequest(ExecutionRequestKind::Pskdin, u"000302"_s, {});
    EXPECT_EQ(request.fixed.textOf(u"LabelAdvocate(0)"_s), QString::fromLatin1(c.licence));
    EXPECT_EQ(request.fixed.textOf(u"LabelAdvocate(1)"_s), lawyer.section(u' ', 0, 0));
    BuildFormFieldData(u"000302"_s, u"01"_s);
    EXPECT_EQ(context().madbika.MadbikaAdvName, lawyer);
  }
}

// A new office: the user settings keep the licence 54321 and the lawyers window numbered its
// one lawyer 000001. A file without a lawyer, and one the imports gave the licence for its
// lawyer, are his: the letter is signed by him, the template and the forms name him, the request
// prints his licence (not 00001), and a new file starts with him.
TEST_F(WarningLettersTest, ANewOfficesOneLawyerSignsTheFilesThatNameNoneUnderTheOfficesLicence) {
  mainSql(u"DELETE FROM ADVOCATE"_s);
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, STREET, STNUM, CITY) VALUES"
          " ('000001','לוי','דנה','הרצל','3','חולון')"_s);
  EXPECT_EQ(ReadNewFileDefaults(context().paths.MainMdbPath).advNum, u"000001"_s);
  for (const QVariant& stored : {QVariant(), QVariant(u"000000"_s), QVariant(u"054321"_s)}) {
    SCOPED_TRACE(stored.toString().toStdString());
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000302'"_s, {stored});
    const HatraaLines letter = ReadHatraaLines(u"000302"_s, u"01"_s, true);
    EXPECT_EQ(letter.AdvNameLine, u"לוי דנה, עו\"ד"_s);
    EXPECT_EQ(letter.AdvAddressLine, u"רח' הרצל 3"_s);
    EXPECT_EQ(GatherFillValues({u"000302"_s, u"01"_s, u"01"_s}).values[int(Placeholder::AdvName)], u"דנה לוי"_s);
    const ExecutionRequestData request = LoadExecutionRequest(ExecutionRequestKind::Pskdin, u"000302"_s, {});
    EXPECT_EQ(request.fixed.textOf(u"LabelAdvocate(0)"_s), u"54321"_s);
    EXPECT_EQ(request.fixed.textOf(u"LabelAdvocate(1)"_s), u"לוי"_s);
    BuildFormFieldData(u"000302"_s, u"01"_s);
    EXPECT_EQ(context().madbika.MadbikaAdvName, u"לוי דנה"_s);
    EXPECT_EQ(context().madbika.MadbikaAdvNum, u"000001"_s);
  }
}

// A file whose lawyer no row holds (a new office before its first lawyer, or a number no lawyer
// keeps) gets no letter and no execution request signed by no one: each is refused, naming the
// file and what to do.
TEST_F(WarningLettersTest, NoLetterOrRequestIsSignedByALawyerNoRowHolds) {
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s);
  const struct {
    const char* why;
    const char* lawyers;  // the office's lawyers
    QVariant stored;      // the file's lawyer
    const char* says;
  } cases[] = {
      // In this order: the office's lawyers go with the second case.
      {"a number no lawyer row holds", "DELETE FROM ADVOCATE WHERE NUM = '000999'", QVariant(u"000999"_s),
       "אינו ברשימת עורכי הדין"},
      {"a new office before its first lawyer, a file naming none", "DELETE FROM ADVOCATE", QVariant(),
       "לא נרשם עורך דין"},
      {"a new office before its first lawyer, a file naming the licence", "DELETE FROM ADVOCATE",
       QVariant(u"054321"_s), "אינו ברשימת עורכי הדין"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    mainSql(QString::fromLatin1(c.lawyers));
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000302'"_s, {c.stored});
    const auto refusal = [](const std::function<void()>& make) {
      try {
        make();
      } catch (const GviaError& e) {
        return e.description();
      }
      return QString();
    };
    const QString letter = refusal([] { ReadHatraaLines(u"000302"_s, u"01"_s, true); });
    const QString request =
        refusal([] { LoadExecutionRequest(ExecutionRequestKind::Pskdin, u"000302"_s, {}); });
    for (const QString& said : {letter, request}) {
      EXPECT_TRUE(said.contains(u"000302"_s)) << said.toStdString();
      EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
      // The lawyer the file names, where it names one.
      EXPECT_TRUE(said.contains(c.stored.toString())) << said.toStdString();
    }
    EXPECT_TRUE(letter.contains(u"לא הופק מכתב התראה"_s)) << letter.toStdString();
  }
}

TEST_F(WarningLettersTest, FixedSumLetterAndRequestCountTheSamePayments) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA, SIPOR) VALUES"
      " ('000307','00003','901',200,'2013-02-01',NULL), ('000307','00002','903',300,'2013-09-01','שיק')"_s);
  QStringList payments, charges;
  for (const KatzovRow& r : KatzovRows(u"000307"_s, u"07"_s))
    if (r.NUMINTIK.toInt() > 3)
      (r.payment ? payments : charges)
          << r.NUMINTIK + u'|' + dateFromStorage(r.KERENDATE).toString(Qt::ISODate) + u'|' + r.CODE + u'|' + r.NAME +
                 u'|' + r.SCHOM.toString() + u'|' + r.REM;
  // The expense stands in the table and in the debt, which the card's balance counts and the
  // payments pay first.
  EXPECT_EQ(charges, (QStringList{u"04|2013-02-01|901|הוצאה|200|"_s}));
  EXPECT_EQ(payments, (QStringList{u"05|2013-06-01|080|תשלום על חשבון|250|העברה בנקאית"_s,
                                   u"06|2013-09-01|903|תשלום|300|שיק"_s}));

  EXPECT_DOUBLE_EQ(KatzovDebt(u"000307"_s, u"07"_s, false, today), 1700 + 200 - 250 - 300);
  RevaluationRun run;
  const double paid = court(250, QDate(2013, 6, 1)) + court(300, QDate(2013, 9, 1));
  EXPECT_NEAR(RevaluedPayments(u"000307"_s, u"07"_s), paid, 1e-9);
  const double principal =
      court(1000, QDate(2012, 1, 1)) + court(500, QDate(2013, 1, 1)) + court(200, QDate(2013, 3, 1));
  EXPECT_NEAR(KatzovDebt(u"000307"_s, u"07"_s, true, today), principal + court(200, QDate(2013, 2, 1)) - paid, 1e-9);
}

TEST_F(WarningLettersTest, FixedSumRowsDebtAndHtmlPageAgree) {
  const QList<KatzovRow> rows = KatzovRows(u"000307"_s, u"07"_s);
  ASSERT_EQ(rows.size(), 4);
  // Each row with its date, a payment's the date it was paid.
  const QStringList expected{u"01|2012-01-01|01|קרן חוב|1000"_s, u"02|2013-01-01|02|ריבית|500"_s,
                             u"03|2013-03-01|||200"_s, u"04|2013-06-01|080|תשלום על חשבון|250"_s};
  for (int i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].NUMINTIK + u'|' + dateFromStorage(rows[i].KERENDATE).toString(Qt::ISODate) + u'|' +
                  rows[i].CODE + u'|' + rows[i].NAME + u'|' + rows[i].SCHOM.toString(),
              expected[i]);
  }
  EXPECT_EQ(rows[3].REM, u"העברה בנקאית"_s);
  EXPECT_TRUE(rows[3].payment);

  EXPECT_DOUBLE_EQ(KatzovDebt(u"000307"_s, u"07"_s, false, today), 1450);
  RevaluationRun run;
  const double revalued = court(1000, QDate(2012, 1, 1)) + court(500, QDate(2013, 1, 1)) +
                          court(200, QDate(2013, 3, 1)) - court(250, QDate(2013, 6, 1));
  EXPECT_NEAR(KatzovDebt(u"000307"_s, u"07"_s, true, today), revalued, 1e-9);

  FillKranotKatzovScratch(context().paths.LocalMdbPath, u"000307"_s, rows);
  FillKranotKatzovScratch(context().paths.LocalMdbPath, u"000307"_s, rows);  // replaces, never adds
  Recordset scratch = ReadKranotKatzovScratch(context().paths.LocalMdbPath);
  ASSERT_EQ(scratch.recordCount(), 4);
  scratch.moveTo(1);
  EXPECT_EQ(scratch.text(u"NAME"_s), u"ריבית"_s);
  EXPECT_EQ(scratch.date(u"KERENDATE"_s), QDate(2013, 1, 1));
  scratch.moveTo(3);
  EXPECT_EQ(scratch.date(u"KERENDATE"_s), QDate(2013, 6, 1));

  const HatraaLines lines = ReadHatraaLines(u"000307"_s, u"01"_s, true);
  const QByteArray page = HatraaSchomKatzovHtml(lines, QDate(2014, 1, 15), rows, 1450);
  QXmlStreamReader xml(page);
  QStringList texts;
  QList<QStringList> tableRows;  // the texts of each row's cells
  bool rtl = false, inCell = false;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"html"_s) rtl = xml.attributes().value(u"dir"_s) == u"rtl"_s;
    if (xml.isStartElement() && xml.name() == u"tr"_s) tableRows.append(QStringList());
    if (xml.isStartElement() && xml.name() == u"td"_s) {
      inCell = true;
      tableRows.last().append(QString());
    }
    if (xml.isEndElement() && xml.name() == u"td"_s) inCell = false;
    if (xml.isCharacters()) {
      texts << xml.text().toString();
      if (inCell) tableRows.last().last() += xml.text().trimmed();
    }
  }
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  EXPECT_TRUE(rtl);
  EXPECT_TRUE(page.contains("<meta charset=\"utf-8\"/>"));
  const QString all = texts.join(QString());
  // The debtor's name, with its markup characters, is text of the page, not markup.
  EXPECT_TRUE(all.contains(u"<כהן & בניו> \"אבי\""_s));
  EXPECT_TRUE(all.contains(u"ריבית <חוזית>"_s));
  EXPECT_TRUE(page.contains(QString(u"&lt;כהן &amp; בניו&gt;"_s).toUtf8()));
  EXPECT_TRUE(all.contains(u"1,450.00"_s));  // the debt of the paper letter
  EXPECT_TRUE(all.contains(u"15/01/2014"_s));
  EXPECT_TRUE(all.contains(u"14/02/2014"_s));
  EXPECT_TRUE(all.contains(u"בדואר רשום"_s));
  EXPECT_TRUE(all.contains(u"תשלום על חשבון"_s));
  // The table: a row of captions, then each row's number, date, code, name, sum and remark.
  ASSERT_EQ(tableRows.size(), 5);
  EXPECT_EQ(tableRows.at(1), (QStringList{u"1"_s, u"01/01/2012"_s, u"01"_s, u"קרן חוב"_s, u"1,000.00"_s, QString()}));
  EXPECT_EQ(tableRows.at(4),
            (QStringList{u"4"_s, u"01/06/2013"_s, u"080"_s, u"תשלום על חשבון"_s, u"250.00"_s, u"העברה בנקאית"_s}));

  const QString file = WriteHatraaSchomKatzov(path(u"ws2"_s), page);
  WriteHatraaSchomKatzov(path(u"ws2"_s), page);
  QFile written(file);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), page);
  EXPECT_TRUE(file.endsWith(u"/HatraSchomKatzov.html"_s));
}

}  // namespace
}  // namespace gvia
