#include <gtest/gtest.h>

#include "TestSupport.h"
#include "comm/transmit/FileOpening.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class StagingTest : public test::OfficeTest {
 protected:
  Database db() { return Database::open(mainDb()); }
  QString value(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toString(); }
  int count(const QString& sql, const QVariantList& params = {}) { return db().scalar(sql, params).toInt(); }
  void file(const QString& tik, const QString& type, const QVariant& hozlp, const QString& mark = u"X"_s) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, Simon2, AodNum, SOGBITMISH, REM) VALUES (?, ?, ?, ?, '000007', NULL, NULL)"_s,
            {tik, type, hozlp, mark});
  }
  void party(const QString& table, const QString& tik, const QString& num, const QString& lname) {
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME) VALUES (?, ?, ?)"_s.arg(table), {tik, num, lname});
  }
};

// A file of two creditors and three debtors stands in six rows of the marked list and is
// staged once; a second run with the same marks adds nothing.
TEST_F(StagingTest, StagesEachMarkedFileOnce) {
  file(u"000010"_s, u"03"_s, u"0300000000"_s);
  party(u"ZOCIM"_s, u"000010"_s, u"01"_s, u"כהן"_s);
  party(u"ZOCIM"_s, u"000010"_s, u"02"_s, u"לוי"_s);
  for (const QString& n : {u"01"_s, u"02"_s, u"03"_s}) party(u"HIAVIM"_s, u"000010"_s, n, u"חייב"_s);
  file(u"000011"_s, u"04"_s, u"0400000000"_s, QString());  // not marked
  EXPECT_EQ(StageMarkedFiles(0, u"07"_s, {}).staged, 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_TIK"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_ZOCI"_s), 2);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_HIAV"_s), 3);
  EXPECT_EQ(value(u"SELECT NUM_REC FROM PTIHA_TIK"_s), u"07"_s);
  EXPECT_EQ(StageMarkedFiles(0, u"07"_s, {}).staged, 0);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_HIAV"_s), 3);
  EXPECT_EQ(GetTikimCount(), 1);
  EXPECT_EQ(GetCountMisoman(), 1);
}

// The staged values: lawyer's account digits, address, phone digits, the fixed-sum rows and
// the calculation rule of each revaluation method.
TEST_F(StagingTest, ShapesTheValuesForTheRecords) {
  mainSql(u"INSERT INTO ADVOCATE (NUM, BANK, SNIF, HISHBON) VALUES ('000007', '12', '345', '12-345/67')"_s);
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('00', 'שלום')"_s);
  file(u"000020"_s, u"07"_s, u"0500000000"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, STREET, STNUM, TEL1) VALUES ('000020', '01', 'כהן',"
          " 'שדרות רוטשילד הארוכה', '120', '03-1234567')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, STNUM) VALUES ('000020', '01', 'לוי', '5')"_s);
  int n = 0;
  for (const QVariant& method : {QVariant(3), QVariant(4), QVariant(), QVariant(5)})
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, AHOZRIBIT)"
            " VALUES ('000020', ?, '02', 1000.5, '2020-03-01', ?, 4.5)"_s,
            {QString::number(++n).rightJustified(2, u'0'), method});
  StageMarkedFiles(0, u"00"_s, {});
  EXPECT_EQ(value(u"SELECT K_TIK FROM PTIHA_TIK"_s), u"0"_s);
  EXPECT_EQ(value(u"SELECT LISHKA FROM PTIHA_TIK"_s), u"05"_s);
  EXPECT_EQ(value(u"SELECT NUM_HESHBON FROM PTIHA_TIK"_s), u"1234567"_s);
  EXPECT_EQ(value(u"SELECT ADDRESS_Z FROM PTIHA_ZOCI"_s), u"שדרות רוטשילד הארוכה"_s);
  EXPECT_EQ(value(u"SELECT TELEFON_Z FROM PTIHA_ZOCI"_s), u"031234567"_s);
  EXPECT_TRUE(db().scalar(u"SELECT ADDRESS_H FROM PTIHA_HIAV"_s).isNull()) << "a house number without a street";
  EXPECT_EQ(value(u"SELECT MELEL_120 FROM PTIHA_KATZOV WHERE NUM_IN_TIK = '01'"_s), u"ההתנגדות בבית משפט : שלום"_s);
  const Recordset sums = db().query(u"SELECT NUM_KLAL, DT_KEREN, SCHUM_KEREN, SUG_KEREN FROM PTIHA_KEREN ORDER BY NUM_IN_TIK"_s);
  ASSERT_EQ(sums.recordCount(), 4);
  EXPECT_EQ(sums.rows()[0][0].toString(), u"009"_s);
  EXPECT_EQ(sums.rows()[1][0].toString(), u"008"_s);
  EXPECT_EQ(sums.rows()[2][0].toString(), u"003"_s) << "no method: court interest, as the card grows it";
  EXPECT_TRUE(sums.rows()[3][0].isNull());
  EXPECT_EQ(sums.rows()[0][1].toString(), u"20200301"_s);
  EXPECT_EQ(sums.rows()[0][2].toString(), u"1000.5"_s);
  EXPECT_EQ(sums.rows()[0][3].toString(), u"2"_s);
}

// A principal's bank table goes as the table's Execution Office code, in the interest-table
// column, whether the principal is a fixed-sum one (table kept in TAVLAMAT) or not (TAVLARIB,
// beside its currency table); a bank-table principal whose table has no such code is refused
// naming it, the file is not staged, and the marked files after it still are.
TEST_F(StagingTest, BankTablesGoByTheirExecutionOfficeCode) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('05', 'חח''ד', '0127'), ('06', 'ישנה', NULL)"_s);
  file(u"000030"_s, u"07"_s, u"0500000000"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, JOINMONTHS, TAVLAMAT)"
          " VALUES ('000030', '01', '02', 1000, '2020-03-01', '2', '1', '05')"_s);
  file(u"000031"_s, u"02"_s, u"0300000000"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, JoinMonths, TAVLARIB, TAVLAMAT)"
          " VALUES ('000031', '01', '01', 500, '2020-03-01', 2, '1', '05', '03')"_s);
  for (const QString& tik : {u"000030"_s, u"000031"_s}) {
    party(u"ZOCIM"_s, tik, u"01"_s, u"כהן"_s);
    party(u"HIAVIM"_s, tik, u"01"_s, u"לוי"_s);
  }
  StageMarkedFiles(0, u"00"_s, {});
  const Recordset sums =
      db().query(u"SELECT PNIMI_TIK, TBL_RIBIT, TBL_MAT FROM PTIHA_KEREN ORDER BY PNIMI_TIK"_s);
  ASSERT_EQ(sums.recordCount(), 2);
  EXPECT_EQ(sums.rows()[0][1].toString(), u"0127"_s);
  EXPECT_TRUE(sums.rows()[0][2].isNull());
  EXPECT_EQ(sums.rows()[1][1].toString(), u"0127"_s);
  EXPECT_EQ(sums.rows()[1][2].toString(), u"03"_s);

  DelAllStaging();
  mainSql(u"UPDATE KRANOT_KATZOV SET TAVLAMAT = '06'"_s);
  party(u"ZOCIM"_s, u"000030"_s, u"02"_s, u"שני"_s);  // two rows of the refused file in the list
  StagingRun run;
  try {
    run = StageMarkedFiles(0, u"00"_s, {});
  } catch (const GviaError& e) {
    ADD_FAILURE() << "the run stopped at the refused file: " << e.description().toStdString();
  }
  ASSERT_EQ(run.refused.size(), 1);
  EXPECT_EQ(run.refused[0].tikNum, u"000030"_s);
  EXPECT_TRUE(run.refused[0].reason.contains(u"טבלת הבנק 06"_s)) << run.refused[0].reason.toStdString();
  EXPECT_EQ(run.staged, 1);
  EXPECT_EQ(value(u"SELECT group_concat(PNIMI_TIK) FROM PTIHA_TIK"_s), u"000031"_s);
  EXPECT_EQ(count(u"SELECT count(*) FROM PTIHA_ZOCI WHERE PNIMI_TIK = '000030'"_s), 0);
}

// A bank table's Execution Office code goes as the number the rates and the bank set-up read it
// by ("00127" is table 0127, not 0012); a code that is no number of up to four digits refuses
// its file, naming the code.
TEST_F(StagingTest, ABankTablesCodeGoesAsItsTableNumber) {
  file(u"000050"_s, u"07"_s, u"0500000000"_s);
  party(u"ZOCIM"_s, u"000050"_s, u"01"_s, u"כהן"_s);
  party(u"HIAVIM"_s, u"000050"_s, u"01"_s, u"לוי"_s);
  mainSql(
      u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, JOINMONTHS, "
      u"TAVLAMAT)"
      " VALUES ('000050', '01', '02', 1000, '2020-03-01', '2', '1', '05')"_s);
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('05', 'חח''ד')"_s);
  const struct {
    QString typed, sent;  // sent empty: the file is refused
  } cases[] = {{u"127"_s, u"0127"_s},
               {u"0127"_s, u"0127"_s},
               {u"00127"_s, u"0127"_s},
               {u"12345"_s, {}},
               {u"12A"_s, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    DelAllStaging();
    mainSql(u"UPDATE TAVLATBANK SET CODEHOZLP = ?"_s, {c.typed});
    const StagingRun run = StageMarkedFiles(0, u"00"_s, {});
    if (c.sent.isEmpty()) {
      ASSERT_EQ(run.refused.size(), 1);
      EXPECT_TRUE(run.refused[0].reason.contains(u"\"%1\""_s.arg(c.typed)))
          << run.refused[0].reason.toStdString();
      EXPECT_EQ(count(u"SELECT count(*) FROM PTIHA_KEREN"_s), 0);
    } else {
      EXPECT_TRUE(run.refused.isEmpty());
      EXPECT_EQ(value(u"SELECT TBL_RIBIT FROM PTIHA_KEREN"_s), c.sent);
    }
  }
}

// The record takes the five-digit postal code however the register keeps it: the party
// windows' seven places with zeros in front, a seven-digit code, or the five digits.
TEST_F(StagingTest, PostalCodesGoAsTheirFiveDigits) {
  file(u"000060"_s, u"02"_s, u"0300000000"_s);
  party(u"ZOCIM"_s, u"000060"_s, u"01"_s, u"כהן"_s);
  const QString codes[] = {u"12345"_s, u"0031000"_s, u"3100000"_s};
  for (int i = 0; i < 3; ++i)
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, MIKUD) VALUES ('000060', ?, 'לוי', ?)"_s,
            {u"0%1"_s.arg(i + 1), codes[i]});
  mainSql(u"UPDATE ZOCIM SET MIKUD = '0031000'"_s);
  StageMarkedFiles(0, u"00"_s, {});
  EXPECT_EQ(
      value(u"SELECT group_concat(MIKUD_H, ',') FROM (SELECT MIKUD_H FROM PTIHA_HIAV ORDER BY HIAV_NUM)"_s),
      u"12345,31000,31000"_s);
  EXPECT_EQ(value(u"SELECT MIKUD_Z FROM PTIHA_ZOCI"_s), u"31000"_s);
}

// A phone of more digits than the record's field is never cut: its file is refused, naming it.
TEST_F(StagingTest, APhoneLongerThanItsFieldRefusesTheFile) {
  file(u"000040"_s, u"02"_s, u"0300000000"_s);
  party(u"ZOCIM"_s, u"000040"_s, u"01"_s, u"כהן"_s);
  party(u"HIAVIM"_s, u"000040"_s, u"01"_s, u"לוי"_s);
  mainSql(u"UPDATE HIAVIM SET TEL1 = '+972-52-1234567' WHERE TIKNUM = '000040'"_s);
  const StagingRun run = StageMarkedFiles(0, u"00"_s, {});
  ASSERT_EQ(run.refused.size(), 1);
  EXPECT_TRUE(run.refused[0].reason.contains(u"+972-52-1234567"_s)) << run.refused[0].reason.toStdString();
  EXPECT_EQ(count(u"SELECT count(*) FROM PTIHA_HIAV"_s), 0);
}

// The compounding months go in a field of two digits: a principal whose months an import or an
// older row stored as "120" refuses its file naming the field (cut to "12" the Execution Office
// would compound ten times as often); "12" goes as it stands.
TEST_F(StagingTest, CompoundingMonthsLongerThanTheirFieldRefuseTheFile) {
  for (const QString& tik : {u"000060"_s, u"000061"_s}) {
    file(tik, u"02"_s, u"0300000000"_s);
    party(u"ZOCIM"_s, tik, u"01"_s, u"כהן"_s);
    party(u"HIAVIM"_s, tik, u"01"_s, u"לוי"_s);
  }
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, JoinMonths) VALUES"
          " ('000060', '01', '01', 500, '2020-03-01', 2, '120'), ('000061', '01', '01', 700, '2020-03-01', 2, '12')"_s);
  const StagingRun run = StageMarkedFiles(0, u"00"_s, {});
  ASSERT_EQ(run.refused.size(), 1);
  EXPECT_EQ(run.refused[0].tikNum, u"000060"_s);
  EXPECT_TRUE(run.refused[0].reason.contains(u"תקופת ריבית"_s) && run.refused[0].reason.contains(u"ארוך מ-2 ספרות"_s))
      << run.refused[0].reason.toStdString();
  EXPECT_EQ(value(u"SELECT group_concat(PNIMI_TIK || '|' || TKUFA_RIBIT, ',') FROM PTIHA_KEREN"_s), u"000061|12"_s);
}

// The field holds ten digits: a phone of eleven is refused with its file (cut to ten it would be
// another person's number), one of ten goes whole, its dashes dropped.
TEST_F(StagingTest, AnElevenDigitPhoneIsRefusedAndOneOfTenGoesWhole) {
  for (const QString& tik : {u"000040"_s, u"000041"_s}) {
    file(tik, u"02"_s, u"0300000000"_s);
    party(u"ZOCIM"_s, tik, u"01"_s, u"כהן"_s);
    party(u"HIAVIM"_s, tik, u"01"_s, u"לוי"_s);
  }
  mainSql(u"UPDATE HIAVIM SET TEL1 = '052-12345678' WHERE TIKNUM = '000040'"_s);
  mainSql(u"UPDATE HIAVIM SET TEL1 = '052-1234567' WHERE TIKNUM = '000041'"_s);
  const StagingRun run = StageMarkedFiles(0, u"00"_s, {});
  ASSERT_EQ(run.refused.size(), 1);
  EXPECT_TRUE(run.refused[0].reason.contains(u"052-12345678"_s)) << run.refused[0].reason.toStdString();
  EXPECT_EQ(value(u"SELECT group_concat(PNIMI_TIK || '|' || TELEFON_H, ',') FROM PTIHA_HIAV"_s),
            u"000041|0521234567"_s);
}

// A year of birth goes whole whichever way it was stored: an earlier edition of the debtor
// window stored the digits typed ("0085", "85"), which the window now reads as 1985; "0000"
// (no year) and a year stored whole go as they are.
TEST_F(StagingTest, AYearOfBirthStoredAsTypedGoesAsTheWholeYear) {
  context().login.WorkDate = QDate(2025, 6, 1);
  file(u"000050"_s, u"02"_s, u"0300000000"_s);
  party(u"ZOCIM"_s, u"000050"_s, u"01"_s, u"כהן"_s);
  const struct {
    const char* num;
    QVariant stored;
    QVariant sent;
  } cases[] = {{"01", u"0085"_s, u"1985"_s}, {"02", u"85"_s, u"1985"_s}, {"03", u"0024"_s, u"2024"_s},
               {"04", u"1990"_s, u"1990"_s}, {"05", u"0000"_s, u"0000"_s}, {"06", QVariant(), QVariant()}};
  for (const auto& c : cases)
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, LIDA) VALUES ('000050', ?, 'לוי', ?)"_s,
            {QString::fromLatin1(c.num), c.stored});
  ASSERT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 1);
  for (const auto& c : cases) {
    const QVariant sent =
        db().scalar(u"SELECT LEIDA_SHNAT_H FROM PTIHA_HIAV WHERE HIAV_NUM = ?"_s, {QString::fromLatin1(c.num)});
    EXPECT_EQ(sent.isNull(), c.sent.isNull()) << "debtor " << c.num;
    EXPECT_EQ(sent.toString(), c.sent.toString()) << "debtor " << c.num << " stored " << c.stored.toString().toStdString();
  }
}

// A principal row without a sum, which the card and every claim pass over, is sent as no
// principal: the file goes with its real sums under their own numbers.
TEST_F(StagingTest, APrincipalRowWithoutASumIsNotSent) {
  file(u"000060"_s, u"07"_s, u"0500000000"_s);
  party(u"ZOCIM"_s, u"000060"_s, u"01"_s, u"כהן"_s);
  party(u"HIAVIM"_s, u"000060"_s, u"01"_s, u"לוי"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE) VALUES"
          " ('000060', '03', '01', 500, '2021-01-01'), ('000060', '02', '01', NULL, '2020-06-01'),"
          " ('000060', '01', '01', 1000, '2020-03-01')"_s);
  ASSERT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 1);
  EXPECT_EQ(value(u"SELECT group_concat(NUM_IN_TIK || ':' || ifnull(SCHUM_KEREN, 'none'), ' ') FROM"
                  " (SELECT * FROM PTIHA_KEREN ORDER BY NUM_IN_TIK)"_s),
            u"01:1000 03:500"_s);
}

// Every judgment kind, 02 to 06, goes with its judgment record and its principal sums in their
// order, as the card counts the same rows; a file with no judgment row has no judgment record.
TEST_F(StagingTest, EveryJudgmentKindSendsItsJudgmentAndItsSums) {
  struct Case {
    const char* tik;
    const char* type;
    bool judgment;
  };
  const Case cases[] = {{"000042", "02", true}, {"000043", "03", true}, {"000044", "04", true},
                        {"000045", "05", true}, {"000046", "06", true}, {"000047", "03", false}};
  for (const Case& c : cases) {
    const QString tik = QString::fromLatin1(c.tik);
    file(tik, QString::fromLatin1(c.type), u"0300000000"_s);
    party(u"ZOCIM"_s, tik, u"01"_s, u"כהן"_s);
    party(u"HIAVIM"_s, tik, u"01"_s, u"לוי"_s);
    if (c.judgment)
      mainSql(u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK) VALUES (?, '12', 4567, '2019',"
              " '2020-05-17')"_s,
              {tik});
    // Entered out of their order: the rows go by their number in the file.
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
            " (?, '02', '02', 1500, '2020-04-01', 0), (?, '01', '01', 3500, '2020-03-01', 0)"_s,
            {tik, tik});
  }
  EXPECT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 6);
  for (const Case& c : cases) {
    const QString tik = QString::fromLatin1(c.tik);
    SCOPED_TRACE(std::string("type ") + c.type + " file " + c.tik);
    EXPECT_EQ(value(u"SELECT K_TIK FROM PTIHA_TIK WHERE PNIMI_TIK = ?"_s, {tik}), QString::fromLatin1(c.type).right(1));
    EXPECT_EQ(value(u"SELECT group_concat(BMSH_K || '/' || PSAK_DIN_DT) FROM PTIHA_PSKDIN WHERE PNIMI_TIK = ?"_s, {tik}),
              c.judgment ? u"12/20200517"_s : QString());
    EXPECT_EQ(value(u"SELECT group_concat(NUM_KEREN || ':' || SCHUM_KEREN || ':' || DT_KEREN || ':' || NUM_KLAL, ' ')"
                    " FROM (SELECT * FROM PTIHA_KEREN WHERE PNIMI_TIK = ? ORDER BY REC_NO)"_s,
                    {tik}),
              u"01:3500:20200301:003 02:1500:20200401:003"_s);
  }
}

// A file whose office is 00 is asked about at each of its rows and never staged; No ends the
// run before any later file.
TEST_F(StagingTest, AsksAboutOfficeZero) {
  file(u"000001"_s, u"03"_s, u"0000000000"_s);
  party(u"ZOCIM"_s, u"000001"_s, u"01"_s, u"א"_s);
  party(u"ZOCIM"_s, u"000001"_s, u"02"_s, u"ב"_s);
  file(u"000002"_s, u"03"_s, u"0300000000"_s);
  int asked = 0;
  StageMarkedFiles(0, u"00"_s, [&](const QString& tik) {
    EXPECT_EQ(tik, u"000001"_s);
    ++asked;
    return true;
  });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(value(u"SELECT group_concat(PNIMI_TIK) FROM PTIHA_TIK"_s), u"000002"_s);
  DelAllStaging();
  const StagingRun run = StageMarkedFiles(0, u"00"_s, [](const QString&) { return false; });
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(GetTikimCount(), 0);
}

TEST_F(StagingTest, RemovesOneFileFromEveryTable) {
  file(u"000030"_s, u"07"_s, u"0300000000"_s);
  file(u"000031"_s, u"07"_s, u"0300000000"_s);
  StageMarkedFiles(0, u"00"_s, {});
  DelTikFromStaging(u"000030"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_KATZOV"_s), 1);
  EXPECT_EQ(value(u"SELECT PNIMI_TIK FROM PTIHA_TIK"_s), u"000031"_s);
  DelAllStaging();
  StageMarkedFiles(0, u"00"_s, {});
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM PTIHA_KATZOV"_s), 2);
}

// Staging thousands of files asks each staging table, for every row, whether its file is staged
// and what the highest running number is: tables made before they were indexed get their
// indexes at the staging, and the running numbers still follow one another across the files.
TEST_F(StagingTest, StagingTablesWithoutTheirIndexesGetThemAndNumberTheirRowsInTurn) {
  const auto plan = [&](const QString& sql) {
    Database::close(mainDb());  // a plan is made as its statement is prepared, and kept with it
    QStringList steps;
    const QVariantList values(sql.count(u'?'), u"000001"_s);
    for (const QVariantList& row : db().query(u"EXPLAIN QUERY PLAN "_s + sql, values).rows())
      steps << row.last().toString();
    return steps.join(u"; "_s);
  };
  const QString byFile = u"SELECT 1 FROM %1 WHERE PNIMI_TIK = ? LIMIT 1"_s, last = u"SELECT MAX(REC_NO) FROM %1"_s;
  for (const QString& table : stagingTableNames())
    for (const QString& index : {u"PNIMI_TIK"_s, u"REC_NO"_s}) {
      mainSql(u"DROP INDEX IF EXISTS \"%1$%2\""_s.arg(table, index));
      ASSERT_FALSE(plan(byFile.arg(table)).contains(u"INDEX"_s)) << table.toStdString();
    }
  for (const QString& tik : {u"000042"_s, u"000041"_s}) {
    file(tik, u"07"_s, u"0300000000"_s);
    for (const QString& n : {u"01"_s, u"02"_s}) party(u"HIAVIM"_s, tik, n, u"חייב"_s);
  }
  EXPECT_EQ(StageMarkedFiles(0, u"00"_s, {}).staged, 2);
  for (const QString& table : stagingTableNames()) {
    EXPECT_TRUE(plan(byFile.arg(table)).contains(table + u"$PNIMI_TIK"_s)) << plan(byFile.arg(table)).toStdString();
    EXPECT_TRUE(plan(last.arg(table)).contains(table + u"$REC_NO"_s)) << plan(last.arg(table)).toStdString();
  }
  QStringList rows;
  for (const QVariantList& r : db().query(u"SELECT REC_NO, PNIMI_TIK, HIAV_NUM FROM PTIHA_HIAV ORDER BY rowid"_s).rows())
    rows << r[0].toString() + u' ' + r[1].toString() + u' ' + r[2].toString();
  EXPECT_EQ(rows, (QStringList{u"1 000041 01"_s, u"2 000041 02"_s, u"3 000042 01"_s, u"4 000042 02"_s}));
}

}  // namespace
}  // namespace gvia
