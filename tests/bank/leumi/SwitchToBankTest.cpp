#include <gtest/gtest.h>

#include <QFile>

#include "StagingTables.h"
#include "bank/leumi/SwitchToBank.h"
#include "core/context/AppContext.h"
#include "core/data/BroughtRows.h"
#include "core/data/Database.h"
#include "core/results/FormFieldData.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

TEST(SwitchPeolaToBank, CodesByTheTable) {
  const std::pair<QString, QString> cases[] = {
      {u"001"_s, u"051"_s}, {u"099"_s, u"320"_s}, {u"013"_s, u"051"_s}, {u"090"_s, u"275"_s},
      {u"042"_s, u"271"_s}, {u"091"_s, u"190"_s}, {u"19"_s, u"051"_s},  {u"029"_s, u"290"_s}};
  for (const auto& [code, bank] : cases) EXPECT_EQ(SwitchPeolaToBank(code), bank) << code.toStdString();
}

// The ledger reads a converted file's actions by what their bank codes stand for: an opening,
// its two fees, a split payment and its parts keep their meaning through the conversion, and a
// file of another type keeps its codes as they are.
TEST(SwitchPeolaToBank, TheLedgerKnowsWhatTheConvertedCodesStandFor) {
  for (const int code : {21, 28, 83, 84, 92, 82, 80, 85, 87, 88, 89, 90, 91}) {
    const QString ordinary = QString::number(code).rightJustified(3, u'0');
    const int meaning = FixedCodeOf(SwitchPeolaToBank(ordinary).toInt(), u"77"_s);
    if (IsSplitCode(code))
      EXPECT_TRUE(IsSplitCode(meaning)) << code << " stands for " << meaning;
    else
      EXPECT_EQ(meaning, code);
    EXPECT_EQ(FixedCodeOf(SwitchPeolaToBank(ordinary).toInt(), u"03"_s), SwitchPeolaToBank(ordinary).toInt());
  }
}

class SwitchToBankTest : public test::BankOffice {
 protected:
  // The bank file type's action list, as the bank set-up copies it from its source: every code
  // the conversion writes stands in it.
  void SetUp() override {
    BankOffice::SetUp();
    BuildBankSogPeolaSource(bankSogPeolaPath(mainDb()));
    Fill_SogPeolot_ForSogTikBank(mainDb());
  }
  // VAT of 17%, an index rising through 2021-2024, and the fee, expenses and payment codes of
  // an ordinary file (kind 01) and of a bank file (kind 77).
  void ordinaryAndBankOffice() {
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    test::fillRisingIndex(context().paths.MadadMdbPath, 2021, 2024, 12);
    mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK IN ('01', '77')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
            " ('01','028','שכט','ח','s1'), ('01','086','הוצאות','ח','hz'), ('01','080','תשלום','ז','ts'),"
            " ('77','289','שכט','ח','s1'), ('77','313','הוצאות','ח','hz'), ('77','275','תשלום','ז','ts')"_s);
  }
};

// A file whose creditor and debtor "01" were deleted is offered once, with its lowest-numbered
// parties.
TEST_F(SwitchToBankTest, AFileWithoutParty01IsACandidateWithItsLowestNumberedParties) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000005','02')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000005','03','שלישי'), ('000005','02','שני')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000005','02','חייב')"_s);
  const Recordset c = SwitchCandidates(mainDb());
  ASSERT_EQ(c.recordCount(), 1);
  EXPECT_EQ(c.text(u"ZLNAME"_s) + u'|' + c.text(u"HLNAME"_s), u"שני|חייב"_s);
}

TEST_F(SwitchToBankTest, ConvertsEachFileWholeAndStopsAtAKeywordThatIsNoBankNumber) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH, TARKAB) VALUES ('000001','01','12345678901','2023-02-01'),"
          " ('000002','03','123456789',NULL), ('000003','07','9990000001',NULL)"_s);
  for (const char* t : {"000001", "000002", "000003"}) {
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'כהן', 'ישראל ישראלי הארוך')"_s,
            {QString::fromLatin1(t)});
  }
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR, BANK, HESHBON, REM) VALUES"
          " ('000001','02',250,'2022-05-01','12','','שיק'), ('000001','01',100,'2022-04-01',NULL,'555',NULL)"_s);
  mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year) VALUES ('000001', 123, '9')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001','00001','090'), ('000001','00002','001')"_s);
  EXPECT_EQ(SwitchCandidates(mainDb()).recordCount(), 3);

  const SwitchResult r = ConvertFilesToBank(mainDb(), {u"000001"_s, u"000002"_s, u"000003"_s});
  EXPECT_EQ(r.converted, 1);
  EXPECT_TRUE(r.stopMessage.contains(u"000002"_s) && r.stopMessage.contains(u"קטן מ 10 ספרות"_s));

  const Database db = Database::open(mainDb());
  const Recordset tik = db.query(u"SELECT Sog_Tik, TIK_BANK, KISHOR, MAFTEH FROM TIKIM ORDER BY TikNum"_s);
  EXPECT_EQ(tik.rows().at(0), QVariantList({u"77"_s, 1, u"4567890/123"_s, u"12345678901"_s}));
  EXPECT_EQ(tik.rows().at(1).at(0), u"03"_s);  // the refused file and the one after it stay as they were
  EXPECT_EQ(tik.rows().at(2).at(0), u"07"_s);
  const Recordset b = db.query(u"SELECT NUMTIK, TIKSIDORI, SNIF_CODE, HALIKH, NAME_NETVA, SCHOM_HOV, TIKIZRAHI,"
                               " RECV_DATE FROM BANK_11"_s);
  ASSERT_EQ(b.recordCount(), 1);
  EXPECT_EQ(b.rows().at(0), QVariantList({u"4567890"_s, u"123"_s, u"123"_s, u"2"_s, u"כהן ישראל ישראלי האר"_s,
                                          350.0, u"012309"_s, u"2023-02-01"_s}));
  const Recordset k = db.query(u"SELECT NUMINTIK, SOGHOV, SCHOM, TARKEREN, BANK, HISHBON, SIPOR FROM KRANOT_TVEA"
                               " ORDER BY rowid"_s);
  ASSERT_EQ(k.recordCount(), 2);
  EXPECT_EQ(k.rows().at(0), QVariantList({u"01"_s, u"5"_s, 100.0, u"2022-04-01"_s, QVariant(), u"555"_s, QVariant()}));
  EXPECT_EQ(k.rows().at(1), QVariantList({u"02"_s, u"5"_s, 250.0, u"2022-05-01"_s, u"12"_s, QVariant(), u"שיק"_s}));
  EXPECT_EQ(db.query(u"SELECT CODEPEOLA FROM PEOLOT ORDER BY NUMINTIK"_s).rows(),
            QList<QVariantList>({{u"275"_s}, {u"051"_s}}));
  // A converted file leaves the candidates; converting it again adds nothing.
  EXPECT_EQ(SwitchCandidates(mainDb()).recordCount(), 2);
  EXPECT_EQ(ConvertFilesToBank(mainDb(), {u"000001"_s}).converted, 0);
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM KRANOT_TVEA"_s).toInt(), 2);
}

// The request forms' header prints the delivery to the debtor; converted into a bank file, the
// delivery (now under the bank's code) is still the one printed, the debtor's own and the
// earliest dated.
TEST_F(SwitchToBankTest, ABankFilesFormsPrintItsDeliveryDate) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000031','02','1230000031')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000031', '01', 'זוכה')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000031', '01', 'חייב'), ('000031', '02', 'ערב')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA) VALUES"
          " ('000031','00001','020','02','2024-01-10'), ('000031','00002','020','01','2024-03-01'),"
          " ('000031','00003','020','01','2024-02-15'), ('000031','00004','013','01','2024-01-01')"_s);
  const auto printed = [this] {
    BuildFormFieldData(u"000031"_s, u"01"_s);
    return context().madbika.MadbikaTarMsira;
  };
  EXPECT_EQ(printed(), u"15/02/2024"_s);
  ASSERT_EQ(ConvertFilesToBank(mainDb(), {u"000031"_s}).converted, 1);
  ASSERT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM PEOLOT WHERE CODEPEOLA = '102'"_s).toInt(), 3);
  EXPECT_EQ(printed(), u"15/02/2024"_s);
}

// The civil court file goes as the bank's form has it, the court file and the year's last two
// digits, whether the judgment keeps its year in four digits (as the judgment window stores it)
// or in two: 123 of 2009 is 012309, not 01232009.
TEST_F(SwitchToBankTest, TheCivilCourtFileTakesTheYearsLastTwoDigits) {
  const struct {
    QString tik, year, civil;
  } cases[] = {{u"000001"_s, u"2009"_s, u"012309"_s}, {u"000002"_s, u"09"_s, u"012309"_s},
               {u"000003"_s, u"1998"_s, u"456798"_s}};
  for (const auto& c : cases) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES (?, '01', ?)"_s, {c.tik, c.tik.right(1).repeated(3) + u"000000"_s + c.tik.right(1)});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {c.tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'כהן')"_s, {c.tik});
    mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year) VALUES (?, ?, ?)"_s,
            {c.tik, c.civil.startsWith(u"0123"_s) ? 123 : 4567, c.year});
  }
  ASSERT_EQ(ConvertFilesToBank(mainDb(), {u"000001"_s, u"000002"_s, u"000003"_s}).converted, 3);
  for (const auto& c : cases)
    EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT TIKIZRAHI FROM BANK_11 WHERE TIKNUM = ?"_s, {c.tik}).toString(),
              c.civil)
        << c.year.toStdString();
}

// A fixed-sum file carries its sums into the bank file, its fees under bank codes that count as
// fees, and a money action the bank's list has no code for (an expense code the office added)
// stops the run by name, the file left as it was.
TEST_F(SwitchToBankTest, AFixedSumFileCarriesItsSumsAndAnActionTheBankCannotCountStopsTheRun) {
  mainSql(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000021','07','1230000021'),"
      " ('000022','03','1230000022')"_s);
  for (const char* t : {"000021", "000022"}) {
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s,
            {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'חייב')"_s,
            {QString::fromLatin1(t)});
  }
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01','028','שכט','ח','s1'),"
      " ('01','029','שכט נוסף','ח','s2'), ('01','095','הוצאה שלנו','ח','hz')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE) VALUES "
      u"('000021','02',500,'2022-02-01'),"
      " ('000021','01',1000,'2022-01-01')"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES ('000022','01',100,'2022-01-01')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000021','00001','029',200),"
      " ('000021','00002','028',100), ('000022','00001','095',50)"_s);
  const SwitchResult r = ConvertFilesToBank(mainDb(), {u"000021"_s, u"000022"_s});
  EXPECT_EQ(r.converted, 1);
  EXPECT_TRUE(r.stopMessage.contains(u"000022"_s) && r.stopMessage.contains(u"095"_s))
      << r.stopMessage.toStdString();

  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.scalar(u"SELECT SCHOM_HOV FROM BANK_11 WHERE TIKNUM = '000021'"_s).toDouble(), 1500.0);
  EXPECT_EQ(db.query(u"SELECT NUMINTIK, SCHOM, TARKEREN FROM KRANOT_TVEA ORDER BY NUMINTIK"_s).rows(),
            QList<QVariantList>({{u"01"_s, 1000.0, u"2022-01-01"_s}, {u"02"_s, 500.0, u"2022-02-01"_s}}));
  EXPECT_EQ(db.query(u"SELECT CODEPEOLA FROM PEOLOT WHERE TikNum = '000021' ORDER BY NUMINTIK"_s).rows(),
            QList<QVariantList>({{u"290"_s}, {u"289"_s}}));
  EXPECT_EQ(db.query(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000022'"_s).rows(),
            QList<QVariantList>({{u"03"_s}}));
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM BANK_11 WHERE TIKNUM = '000022'"_s).toInt(), 0);
}

// An action whose bank code the office's bank list lacks (222, the bank's garnishee order, taken
// out of list 77) would stand outside the bank file's card: the file is refused by name and
// left as it was, its type, its actions and its principal.
TEST_F(SwitchToBankTest, AnActionWhoseBankCodeTheBankListLacksLeavesTheFileAsItWas) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000031','03','1230000031')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000031', '01', 'זוכה')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000031', '01', 'חייב')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES ('000031','01',100,'2022-01-01')"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) SELECT '01', '030', 'עיקול' WHERE NOT EXISTS "
          "(SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE = '030')"_s);
  mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77' AND CODE = '222'"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000031','00001','030')"_s);
  const SwitchResult r = ConvertFilesToBank(mainDb(), {u"000031"_s});
  EXPECT_EQ(r.converted, 0);
  EXPECT_TRUE(r.stopMessage.contains(u"000031"_s) && r.stopMessage.contains(u"222"_s) &&
              r.stopMessage.contains(u"00001"_s))
      << r.stopMessage.toStdString();
  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.query(u"SELECT t.Sog_Tik, p.CODEPEOLA FROM TIKIM t JOIN PEOLOT p ON p.TikNum = t.TikNum"_s).rows(),
            QList<QVariantList>({{u"03"_s, u"030"_s}}));
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM KRANOT_TVEA"_s).toInt(), 0);
}

// An ordinary file's legal costs (kind 02) and attorney fee (kind 03, with its VAT) are no bank
// debts: they become the bank file's expenses and attorney fees, so the card shows the principal,
// expenses, fees and balance it showed before, and the status file's balance record sends them.
// A file whose costs the bank's list has no code for is refused by name and left as it was.
TEST_F(SwitchToBankTest, AnOrdinaryFileKeepsItsPrincipalExpensesAndFeesAsTheCardShowedThem) {
  ordinaryAndBankOffice();
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH, Simon2) VALUES ('000031','03','1230000031','X'),"
          " ('000032','02','1230000032',NULL)"_s);
  for (const char* t : {"000031", "000032"}) {
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'חייב')"_s, {QString::fromLatin1(t)});
  }
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, REM) VALUES"
          " ('000031','03','02',300,'2023-01-10',NULL), ('000031','01','01',1000,'2022-03-01',NULL),"
          " ('000031','04','03',1000,'2023-02-01','שכט בפסק הדין'), ('000031','02','01',500,'2022-09-15',NULL),"
          " ('000031','05','04',150,'2023-03-01',NULL), ('000032','01','02',80,'2023-01-10',NULL)"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
          " ('000031','00002','086','2022-06-01',40), ('000031','00001','028','2022-07-01',100),"
          " ('000031','00003','080','2023-01-01',300)"_s);
  const auto figures = [&](const char* sog) {
    const FileDebt d = ReadFileDebt(mainDb(), u"000031"_s, QString::fromLatin1(sog), false);
    return QList<double>{d.principal.Debt.Nominal, d.Expenses(false), d.Fees(false), d.YetraNominal()};
  };
  const QList<double> before = figures("03");
  const QList<double> expected{1650.0, 340.0, 1270.0, 1650.0 + 340 + 1270 - 300};
  const char* const names[] = {"principal", "expenses", "fees", "balance"};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(before.at(i), expected.at(i), 1e-9) << "before: " << names[i];

  const SwitchResult r = ConvertFilesToBank(mainDb(), {u"000031"_s});
  EXPECT_EQ(r.converted, 1) << r.stopMessage.toStdString();
  const QList<double> after = figures("77");
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(after.at(i), expected.at(i), 1e-9) << "after: " << names[i];
  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.scalar(u"SELECT SCHOM_HOV FROM BANK_11 WHERE TIKNUM = '000031'"_s).toDouble(), 1650.0);
  EXPECT_EQ(db.query(u"SELECT NUMINTIK, CODEPEOLA, TARPEOLA, round(Scom, 2), SIPOR FROM PEOLOT"
                     " WHERE TikNum = '000031' AND NUMINTIK > '00003' ORDER BY NUMINTIK"_s)
                .rows(),
            QList<QVariantList>({{u"00004"_s, u"313"_s, u"2023-01-10"_s, 300.0, QVariant()},
                                 {u"00005"_s, u"289"_s, u"2023-02-01"_s, 1170.0, u"שכט בפסק הדין"_s}}));

  // The status file's balance record sends the principal, the attorney fees and the expenses.
  mainSql(u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME) VALUES ('12345','כהן')"_s);
  RevaluationRun run;
  const QString out = path(u"status.txt"_s);
  BuildStatusFile(mainDb(), context().paths.AdvBankMdbPath, out, QDate(2024, 5, 1), run);
  QFile written(out);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  QString balance;
  for (const QByteArray& line : written.readAll().split('\n'))
    if (line.startsWith("20")) balance = QString::fromLatin1(line.trimmed());
  EXPECT_EQ(test::statusField(balance, u"SCHOM_KEREN"_s), u"0000001650.00"_s);
  EXPECT_EQ(test::statusField(balance, u"SCHOM_SCHAR"_s), u"0000001270.00"_s);
  EXPECT_EQ(test::statusField(balance, u"SCHOM_HOSAOT"_s), u"0000000340.00"_s);

  // Costs with no expenses code in the bank's list have no place there: the file stays.
  allowInData(test::DataRule::ActionList,
              "the bank's list loses its expenses code after a file was converted with actions under it");
  mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77' AND Hatakh = 'hz'"_s);
  const SwitchResult refused = ConvertFilesToBank(mainDb(), {u"000032"_s});
  EXPECT_EQ(refused.converted, 0);
  EXPECT_TRUE(refused.stopMessage.contains(u"000032"_s) && refused.stopMessage.contains(u"הוצאות משפט"_s))
      << refused.stopMessage.toStdString();
  EXPECT_EQ(db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000032'"_s).toString(), u"02"_s);
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM BANK_11 WHERE TIKNUM = '000032'"_s).toInt(), 0);
}

// A bank file's principal stands at its nominal, so a principal that grew by its method would
// leave the debt to today smaller after the conversion. The office is asked first, with both
// figures as the card reads them: a file it declines stays as it was, whole; a file whose debt
// does not change (an undated principal) is converted without a question.
TEST_F(SwitchToBankTest, TheDebtToTodayIsKeptOrTheOfficeIsAskedBeforeConverting) {
  ordinaryAndBankOffice();
  const QStringList files{u"000041"_s, u"000042"_s, u"000043"_s};
  for (const QString& t : files) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES (?, '03', ?)"_s, {t, u"1230"_s + t});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {t});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'חייב')"_s, {t});
  }
  for (const char* t : {"000041", "000042"}) {
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
            " (?, '02', '01', 1370, '2022-09-15', 0), (?, '01', '01', 1000, '2022-03-01', 0),"
            " (?, '03', '02', 300, '2023-01-10', 0), (?, '04', '03', 500, '2023-02-01', 0)"_s,
            {QString::fromLatin1(t), QString::fromLatin1(t), QString::fromLatin1(t), QString::fromLatin1(t)});
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES (?, '00001', '080',"
            " '2023-06-01', 200)"_s,
            {QString::fromLatin1(t)});
  }
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
          " ('000043', '01', '01', 900, NULL, 0)"_s);
  const auto today = [&](const QString& tik, const char* sog) {
    return ReadFileDebt(mainDb(), tik, QString::fromLatin1(sog), true).YetraToday();
  };
  const double before = today(u"000041"_s, "03");
  ASSERT_GT(before, 1370.0 + 1000 + 300 + 500 * 1.17 - 200 + 50) << "the principal grows by its method";

  QList<SwitchDebtChange> asked;
  const SwitchResult r = ConvertFilesToBank(mainDb(), files, {}, [&](const SwitchDebtChange& c) {
    asked << c;
    return c.tikNum == u"000041"_s;
  });
  EXPECT_EQ(r.converted, 2) << r.stopMessage.toStdString();
  EXPECT_EQ(r.declined, QStringList{u"000042"_s});
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked.at(0).tikNum, u"000041"_s);
  EXPECT_EQ(asked.at(1).tikNum, u"000042"_s);
  // The figures asked about are the card's, before and after.
  const double after = today(u"000041"_s, "77");
  EXPECT_NEAR(asked.at(0).before, before, 0.005);
  EXPECT_NEAR(asked.at(0).after, after, 0.005);
  EXPECT_LT(after, before - 50);
  ASSERT_EQ(r.changed.size(), 1);
  EXPECT_EQ(r.changed.first().tikNum, u"000041"_s);

  // The declined file is as it was: its type, its figure, no bank rows, its actions' codes.
  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000042'"_s).toString(), u"03"_s);
  EXPECT_NEAR(today(u"000042"_s, "03"), before, 0.005);
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM BANK_11 WHERE TIKNUM = '000042'"_s).toInt() +
                db.scalar(u"SELECT COUNT(*) FROM KRANOT_TVEA WHERE TIKNUM = '000042'"_s).toInt(),
            0);
  EXPECT_EQ(db.scalar(u"SELECT group_concat(CODEPEOLA) FROM PEOLOT WHERE TikNum = '000042'"_s).toString(), u"080"_s);
  // The undated principal counts at its sum before and after: converted, nobody asked.
  EXPECT_EQ(db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000043'"_s).toString(), u"77"_s);
}

// The status file gathers a bank file's records by its number and branch, so two internal files
// must not hold the same pair: the second is refused whole, naming both, and the run stops there.
TEST_F(SwitchToBankTest, ABankNumberAnotherFileHoldsStopsTheRunAndWritesNothingForThatFile) {
  FillStarterCodes(mainDb());
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000011','03','1234567890'),"
          " ('000012','02','1234567890'), ('000013','03','1230000001')"_s);
  for (const char* t : {"000011", "000012", "000013"}) {
    const QString tik = QString::fromLatin1(t);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'חייב')"_s, {tik});
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES (?, '01', 100, '2022-01-01')"_s, {tik});
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES (?, '00001', '090')"_s, {tik});
  }
  // 000012 is first in the run: it takes the pair; 000011 comes next with the same keyword.
  const SwitchResult r = ConvertFilesToBank(mainDb(), {u"000012"_s, u"000011"_s, u"000013"_s});
  EXPECT_EQ(r.converted, 1);
  EXPECT_TRUE(r.stopMessage.contains(u"000011"_s) && r.stopMessage.contains(u"000012"_s) &&
              r.stopMessage.contains(u"4567890"_s))
      << r.stopMessage.toStdString();

  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.query(u"SELECT TikNum, Sog_Tik, KISHOR FROM TIKIM ORDER BY TikNum"_s).rows(),
            QList<QVariantList>({{u"000011"_s, u"03"_s, QVariant()},
                                 {u"000012"_s, u"77"_s, u"4567890/123"_s},
                                 {u"000013"_s, u"03"_s, QVariant()}}));
  EXPECT_EQ(db.query(u"SELECT TIKNUM FROM BANK_11"_s).rows(), QList<QVariantList>({{u"000012"_s}}));
  EXPECT_EQ(db.query(u"SELECT TIKNUM FROM KRANOT_TVEA"_s).rows(), QList<QVariantList>({{u"000012"_s}}));
  EXPECT_EQ(db.query(u"SELECT TikNum, CODEPEOLA FROM PEOLOT ORDER BY TikNum"_s).rows(),
            QList<QVariantList>({{u"000011"_s, u"090"_s}, {u"000012"_s, u"275"_s}, {u"000013"_s, u"090"_s}}));

  // A tie typed by hand with blanks around the same pair is the same bank file.
  mainSql(u"UPDATE BANK_11 SET NUMTIK = ' 4567890', TIKSIDORI = '123 '"_s);
  EXPECT_EQ(ConvertFilesToBank(mainDb(), {u"000011"_s}).converted, 0);
  EXPECT_EQ(ConvertFilesToBank(mainDb(), {u"000013"_s}).converted, 1);
}

}  // namespace
}  // namespace gvia
