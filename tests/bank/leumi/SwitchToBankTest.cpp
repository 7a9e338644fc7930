#include <gtest/gtest.h>

#include "StagingTables.h"
#include "bank/leumi/SwitchToBank.h"
#include "core/data/Database.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

TEST(SwitchPeolaToBank, CodesByTheTable) {
  const std::pair<QString, QString> cases[] = {
      {u"001"_s, u"051"_s}, {u"099"_s, u"320"_s}, {u"013"_s, u"051"_s}, {u"090"_s, u"275"_s},
      {u"042"_s, u"271"_s}, {u"091"_s, u"190"_s}, {u"19"_s, u"051"_s},  {u"029"_s, u"290"_s}};
  for (const auto& [code, bank] : cases) EXPECT_EQ(SwitchPeolaToBank(code), bank) << code.toStdString();
}

class SwitchToBankTest : public test::BankOffice {};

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

// The status file gathers a bank file's records by its number and branch, so two internal files
// must not hold the same pair: the second is refused whole, naming both, and the run stops there.
TEST_F(SwitchToBankTest, ABankNumberAnotherFileHoldsStopsTheRunAndWritesNothingForThatFile) {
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
