#include <gtest/gtest.h>

#include <QFile>
#include <rapidcheck.h>
#include <algorithm>
#include <cmath>

#include "BankSenderCases.h"
#include "TestSupport.h"
#include "bank/arab/ArbFile.h"
#include "bank/arab/ArbFileIndex.h"
#include "bank/arab/ArbPrepare.h"
#include "bank/leumi/BankOutLayout.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/BankTables.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QDate kWorkDate(2024, 5, 1);

QString blanks(int n) { return QString(n, u' '); }
// A word right-aligned in its column as the register gives it, then as the file holds it:
// reversed, its blanks on the right.
QString word(const QString& text, int width) {
  QString t = QString(width - text.size(), u' ') + text;
  std::reverse(t.begin(), t.end());
  return t;
}
QString amount(double v) { return BankAmountText(v, true); }

// The file's bytes of lines written here by hand: Hebrew letters to their DOS bytes, every
// other character its own byte; each line right-aligned to 200 and ended by CR LF.
QByteArray fileBytes(const QStringList& contents) {
  QByteArray out;
  for (const QString& content : contents) {
    EXPECT_LE(content.size(), 200) << content.toStdString();
    for (QChar c : QString(200 - content.size(), u' ') + content) {
      const char16_t u = c.unicode();
      out += u >= 0x5D0 && u <= 0x5EA ? char(0x80 + (u - 0x5D0)) : char(u);
    }
    out += "\r\n";
  }
  return out;
}

// An office with a price index that rises every month and a court-interest period a year, the
// action codes of file types 01 (which files of types 02 to 07 use), 02 and 08, and files:
//  - 001234, type 02, execution number 0112345059: two debtors entered out of order, five
//    principal sums of every kind entered out of order (one without a date), a judgment, and
//    actions of every class, one without an amount, entered out of order;
//  - 000077, type 01, execution number 0254321068: a link number, no debtor, two cheques;
//  - 000500, type 08, execution number 0300001012: one execution-fee action.
class ArbPrepareTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // The file card's reading revalues to the working date, with the office's VAT.
    context().login.WorkDate = kWorkDate;
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    BuildBankDatabases();
    test::fillRisingIndex(context().paths.MadadMdbPath, 2018, 2024, 12);
    mainSql(u"DELETE FROM SOGPEOLA"_s);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES"
        " ('01','021','פתיחת תיק',''), ('01','042','עיקול בנק','hz'), ('01','013','אזהרה',''),"
        " ('01','300','שכר טרחה','s1'), ('01','400','תשלום','ts'), ('01','500','התקבל מלקוח','tl'),"
        " ('01','510','הועבר לפקדון','tap'), ('01','520','הועבר ללקוח','tal'), ('01','600','אגרה','ag'),"
        " ('02','400','תשלום','ts'), ('08','600','אגרה','ag')"_s);
    mainSql(u"UPDATE KVOIEM SET Maam = 17"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('7','כהן','משה'), ('8','פרץ','רות')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp, KISHOR, SOGBITMISH, TARKAB, SIMON1, AodNum) VALUES"
        " ('001234','02','0112345059',NULL,'5','2020-02-03','2','7'),"
        " ('000077','01','0254321068','5',NULL,NULL,NULL,NULL),"
        " ('000500','08','0300001012',NULL,NULL,NULL,'0',NULL)"_s);
    mainSql(
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID, ZEHOI, STREET, STNUM, CITY, MIKUD, TEL1,"
        " SNIF, HISHBON, HIAVAREV, AODHIAV) VALUES"
        " ('001234','02','בן-אברהם-רוזנבלום','יעקב',NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,NULL,2,NULL),"
        " ('001234','01','לוי','דן','12345678','1','הרצל','12','חיפה','3303123','04-8123456','12','456789',1,'8')"_s);
    mainSql(
        u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, TARPSK) VALUES ('001234', 4567, '2019', '2019-06-10')"_s);
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES"
        " ('001234','03',300,'2020-04-01','03'), ('001234','01',1000,'2020-03-01','01'),"
        " ('001234','05',77,'2020-03-01','09'), ('001234','02',200,'2021-01-15','02'),"
        " ('001234','04',500,NULL,'01')"_s);
    mainSql(
        u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR, BANK, SNIF, HESHBON) VALUES"
        " ('000077','02','1234567',500,'2021-02-01','12','34','98765'),"
        " ('000077','01','7',1000,'2020-07-01','4','611',NULL)"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR) VALUES"
        " ('001234','00003','042','01','2021-05-10',150,'עיקול' || char(13) || char(10) || 'בנק'),"
        " ('001234','00001','021','01','2020-02-03',2500,NULL),"
        " ('001234','00002','300','01','2020-06-01',400,NULL),"
        " ('001234','00009','300','01','2020-06-01',0,NULL),"
        " ('001234','00004','400','02','2022-01-01',250,'תשלום'),"
        " ('001234','00006','510','01','2022-04-01',60,NULL),"
        " ('001234','00005','500','01','2022-03-01',100,NULL),"
        " ('001234','00007','520','01','2022-05-01',40,NULL),"
        " ('001234','00008','013','01','2023-01-05',NULL,NULL),"
        " ('000077','00001','600','00','2021-01-01',30,NULL),"
        " ('000500','00001','600','00','2021-01-01',80,NULL)"_s);
  }

  QString arbDb() { return context().paths.ArbBnkMdbPath; }
  // A principal sum of the cheques file among the principal sums of the other types, where its
  // reading must pass it by.
  void strayPrincipalOfTheChequesFile() {
    allowInData(test::DataRule::PrincipalTable,
                "a cheques file keeps a principal sum from before its type was changed, which no reading counts");
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES"
            " ('000077','01',999,'2020-01-01','01')"_s);
  }
  ArbPrepareOutcome prepare(const QString& tikHozlp, QStringList* parts = nullptr) {
    return ArbPrepareFile(mainDb(), arbDb(), tikHozlp, kWorkDate,
                          [parts](const QString& part, const QString&, int, int) {
                            if (parts && (parts->isEmpty() || parts->last() != part)) *parts << part;
                          });
  }
  // The rows of one table, each as its record in the file.
  QStringList records(const QString& table) {
    const BankOutLayout layout = ArbRecordLayout(table);
    const Recordset rs = Database::open(arbDb()).query(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(table));
    QStringList out;
    for (const QVariantList& row : rs.rows()) {
      QVariantMap values;
      for (int i = 0; i < rs.fieldNames().size(); ++i) values.insert(rs.fieldNames().at(i), row.at(i));
      out << ArbRecordContent(layout, values);
    }
    return out;
  }
  int rowsOfAllTables() {
    int n = 0;
    for (const QString& t : ArbDetailTables())
      n += Database::open(arbDb()).scalar(u"SELECT COUNT(*) FROM %1"_s.arg(t)).toInt();
    return n;
  }
  static double rv(double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, kWorkDate).value;
  }
  static Revaluation full(double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, kWorkDate);
  }
  static QString head(const QString& kind) { return kind + u"012"_s + u"00456789"_s + u"01"_s; }
};

TEST_F(ArbPrepareTest, AFileOfPrincipalSumsGivesItsRowsWithEachSumRevaluedFromItsOwnDate) {
  QStringList parts;
  const ArbPrepareOutcome out = prepare(u"0112345059"_s, &parts);
  ASSERT_EQ(out.status, ArbPrepareStatus::Prepared) << out.message.toStdString();
  EXPECT_EQ(out.numTik, u"001234"_s);
  EXPECT_TRUE(out.message.isEmpty());
  EXPECT_EQ(parts, (QStringList{u"תיק"_s, u"סכומים"_s, u"חייבים"_s, u"קרנות"_s, u"פעולות מינהל"_s,
                                u"תנועות דף חשבון"_s, u"תנועות דף עו'ד זוכה"_s}));

  // The index moves, so a revalued sum is well above its nominal one, and each row counts from
  // its own date (the costs below differ from their total revalued from the earlier date).
  // The principal as the file card reads it: each row by its method (none stored: court
  // interest split at the judgment of 10/06/2019), the undated 500 at its sum, the kind the
  // office added (77) as principal.
  const auto rvJ = [](double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, kWorkDate, {2019, 6, 10}).value;
  };
  const double principalW = rvJ(1000, {2020, 3, 1}) + 500 + rvJ(77, {2020, 3, 1});
  ASSERT_GT(principalW, 1577 + 50.0);
  ASSERT_GT(std::fabs(rv(200, {2021, 1, 15}) + rv(150, {2021, 5, 10}) - rv(350, {2021, 1, 15})), 0.5);
  EXPECT_EQ(records(u"ARBTIK"_s),
            QStringList{u"77"_s + u"01"_s + u"00000001234"_s + u"0112345059"_s + u"005"_s + u"01"_s +
                        u"20200203"_s + amount(2) + amount(3) + u"012"_s + u"00456789"_s +
                        word(u"לוי דן"_s, 20) + word(u"פרץ רות"_s, 20) + u"0000456719"_s +
                        word(u"כהן משה"_s, 20) + amount(1577) + amount(2500) + blanks(29)});
  // Principal 1000 dated, 500 without a date and 77 of another kind; costs 200 and an expense of
  // 150; fees 400 and a fee principal of 300 with VAT 17%, revalued too; one payment (its code
  // stands under two file types); received from the client 100, moved to deposit 60; amounts of
  // 0 count nowhere.
  EXPECT_EQ(records(u"ARBSUM"_s),
            QStringList{head(u"20"_s) + amount(1577) + amount(principalW) + amount(751) +
                        amount(rv(400, {2020, 6, 1}) + rvJ(351, {2020, 4, 1})) + amount(350) +
                        amount(rvJ(200, {2021, 1, 15}) + rv(150, {2021, 5, 10})) + amount(250) +
                        amount(rv(250, {2022, 1, 1})) + amount(100) + amount(rv(100, {2022, 3, 1})) +
                        amount(60) + amount(rv(60, {2022, 4, 1}))});
  // Debtors by number; a long name keeps its first 20 characters, a seven-digit postal code its
  // first five; a debtor without a telephone, address or identity gets blanks.
  EXPECT_EQ(records(u"ARBHAIAV"_s),
            (QStringList{head(u"30"_s) + u"01"_s + u"01"_s + u"012345678"_s + word(u"לוי דן"_s, 20) + u"1"_s +
                             u"12 לצרה"_s + blanks(13) + word(u"חיפה"_s, 10) + u"33031"_s + u"04-8123456"_s +
                             u"20190610"_s,
                         head(u"30"_s) + u"02"_s + blanks(2) + blanks(9) + u"עי םולבנזור-םהרבא-ןב"_s +
                             u"2"_s + blanks(20) + blanks(10) + blanks(5) + blanks(10) + u"20190610"_s}));
  const QString noCheque = u"00"_s + u"000"_s + u"0000000000"_s + u"00000000"_s;
  EXPECT_EQ(records(u"ARBKRN"_s), (QStringList{head(u"40"_s) + u"20200301"_s + noCheque + amount(1000),
                                               head(u"40"_s) + u"20210115"_s + noCheque + amount(200),
                                               head(u"40"_s) + u"20200401"_s + noCheque + amount(351),
                                               head(u"40"_s) + u"00000000"_s + noCheque + amount(500),
                                               head(u"40"_s) + u"20200301"_s + noCheque + amount(77)}));
  // Administrative actions by date: the attachment (a remark of two lines) and the warning.
  EXPECT_EQ(
      records(u"ARBMINHA"_s),
      (QStringList{head(u"50"_s) + u"20210510"_s + u"012"_s + word(u"עיקול בנק"_s, 20) + u"01"_s +
                       word(u"עיקול.בנק"_s, 50),
                   head(u"50"_s) + u"20230105"_s + u"051"_s + word(u"אזהרה"_s, 20) + u"01"_s + blanks(50)}));
  const Revaluation attach = full(150, {2021, 5, 10});
  const Revaluation pay = full(250, {2022, 1, 1});
  EXPECT_EQ(records(u"ARBTN"_s),
            (QStringList{
                head(u"60"_s) + u"20210510"_s + u"108"_s + word(u"עיקול בנק"_s, 20) + u"01"_s + amount(1) +
                    amount(150) + amount(attach.interest) + amount(attach.linkage) + word(u"עיקול.בנק"_s, 50),
                head(u"60"_s) + u"20220101"_s + u"117"_s + word(u"תשלום"_s, 20) + u"02"_s + amount(2) +
                    amount(250) + amount(pay.interest) + amount(pay.linkage) + word(u"תשלום"_s, 50)}));
  // Received from the client and moved to deposit, as the sums row totals them; money passed
  // to the client has no bank code and no row.
  const Revaluation in = full(100, {2022, 3, 1});
  const Revaluation dep = full(60, {2022, 4, 1});
  EXPECT_EQ(
      records(u"ARBTNZC"_s),
      (QStringList{head(u"70"_s) + u"20220301"_s + amount(201) + amount(1) + word(u"התקבל מלקוח"_s, 20) +
                       u"01"_s + amount(100) + amount(in.interest) + amount(in.linkage) + blanks(50),
                   head(u"70"_s) + u"20220401"_s + amount(204) + amount(2) + word(u"הועבר לפקדון"_s, 20) +
                       u"01"_s + amount(60) + amount(dep.interest) + amount(dep.linkage) + blanks(50)}));
}

TEST_F(ArbPrepareTest, ChequesFileWithoutDebtorAndFileTypeOwnCodes) {
  strayPrincipalOfTheChequesFile();
  QStringList parts;
  ASSERT_EQ(prepare(u"0254321068"_s, &parts).status, ArbPrepareStatus::Prepared);
  // No debtor: no branch, account or names, zeros in the other rows; the debtors' stage still
  // shows. A link number puts blanks before the internal number; the civil number is blanks.
  EXPECT_EQ(parts.mid(0, 4), (QStringList{u"תיק"_s, u"סכומים"_s, u"חייבים"_s, u"צ'קים"_s}));
  EXPECT_EQ(records(u"ARBTIK"_s),
            QStringList{u"77"_s + u"01"_s + u"     000077"_s + u"0254321068"_s + blanks(3) + u"02"_s +
                        u"00000000"_s + amount(1) + amount(1) + blanks(3) + blanks(8) + blanks(40) +
                        blanks(10) + blanks(20) + amount(0) + amount(0) + blanks(29)});
  const QString zeroHead = u"000"_s + u"00000000"_s + u"01"_s;
  // Cheques by number; the principal sums of a cheques file are not read.
  EXPECT_EQ(records(u"ARBSUM"_s).value(0).left(2 + 13 + 26),
            u"20"_s + zeroHead + amount(1500) + amount(rv(1000, {2020, 7, 1}) + rv(500, {2021, 2, 1})));
  EXPECT_EQ(records(u"ARBKRN"_s), (QStringList{u"40"_s + zeroHead + u"20200701"_s + u"04"_s + u"611"_s +
                                                   blanks(10) + u"00000007"_s + amount(1000),
                                               u"40"_s + zeroHead + u"20210201"_s + u"12"_s + u"034"_s +
                                                   u"     98765"_s + u"01234567"_s + amount(500)}));
  EXPECT_TRUE(records(u"ARBHAIAV"_s).isEmpty());
  // An execution fee is 104 in files that take the codes of type 01 and 103 in a file of type
  // 08, which takes its own codes.
  EXPECT_EQ(records(u"ARBTN"_s).value(0).mid(15 + 8, 3), u"104"_s);
  ASSERT_EQ(prepare(u"0300001012"_s).status, ArbPrepareStatus::Prepared);
  // A fixed-sum file (type 07) still takes the codes of type 01.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000600','07','0400002013')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
      " ('000600','00001','600','00','2021-01-01',20)"_s);
  ASSERT_EQ(prepare(u"0400002013"_s).status, ArbPrepareStatus::Prepared);
  const QStringList tn = records(u"ARBTN"_s);
  ASSERT_EQ(tn.size(), 3);
  EXPECT_EQ(tn.at(1).mid(15 + 8, 3), u"103"_s);
  EXPECT_EQ(tn.at(2).mid(15 + 8, 3), u"104"_s);
}

// The file's lawyer is found by his number as stored or by its value; a file that names none is
// the office's lawyer's (by the licence of the user settings), as the bank status file names him.
TEST_F(ArbPrepareTest, TheLawyerIsTheFilesOrTheOffices) {
  mainSql(u"INSERT INTO INFORM (AdvName, Lisence) VALUES ('רות פרץ', '8')"_s);
  const struct {
    QVariant aodNum;
    const char* named;
  } cases[] = {{u"7"_s, "כהן משה"}, {u"000007"_s, "כהן משה"}, {QVariant(), "פרץ רות"}, {u"000000"_s, "פרץ רות"}};
  for (const auto& c : cases) {
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '001234'"_s, {c.aodNum});
    const Database arb = Database::open(arbDb());
    for (const char* table : {"ARBTIK", "ARBSUM", "ARBHAIAV", "ARBKRN", "ARBMINHA", "ARBTN", "ARBTNZC"})
      arb.exec(u"DELETE FROM "_s + QLatin1StringView(table));
    ASSERT_EQ(prepare(u"0112345059"_s).status, ArbPrepareStatus::Prepared);
    EXPECT_EQ(Database::open(arbDb()).scalar(u"SELECT NMAOD FROM ARBTIK"_s).toString().trimmed(),
              QString::fromUtf8(c.named))
        << (c.aodNum.isNull() ? "null" : c.aodNum.toString().toStdString());
  }
}

// A bank file keeps its opening under the bank's code (202, as the conversion gives it): the
// opening sum is read from it as from an ordinary file's 021.
TEST_F(ArbPrepareTest, ABankFilesOpeningGivesItsOpeningSum) {
  BuildBankNewTables(mainDb());
  BuildSogTik_Bank_WithKranot(mainDb());
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000700','77','0500003014')"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('77','202','פתיחת תיק','')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
          " ('000700','00001','202','00','2021-01-01',1800)"_s);
  ASSERT_EQ(prepare(u"0500003014"_s).status, ArbPrepareStatus::Prepared);
  EXPECT_EQ(Database::open(arbDb()).scalar(u"SELECT SUMPTIHA FROM ARBTIK"_s).toDouble(), 1800.0);
}

TEST_F(ArbPrepareTest, PreparedFileGoesIntoTheBankFileByteForByte) {
  Database::open(arbDb()).exec(
      u"INSERT INTO ARBBANK (Id, Name, NMPRG, TEL, FAX, KBANK) VALUES"
      " (1234, 'משרד כהן', 'גביה', '031234567', '035556666', '13')"_s);
  strayPrincipalOfTheChequesFile();
  ASSERT_EQ(prepare(u"0254321068"_s).status, ArbPrepareStatus::Prepared);
  const QString out = path(u"arb.txt"_s);
  const ArbFileResult result = WriteArbFile(arbDb(), mainDb(), kWorkDate, out);
  EXPECT_EQ(result.lines, 7);
  const QString zeroHead = u"000"_s + u"00000000"_s + u"01"_s;
  const Revaluation fee = full(30, {2021, 1, 1});
  const QByteArray expected = fileBytes(
      {u"00"_s + u"00001234"_s + blanks(12) + u"ןהכ דרשמ"_s + u"20240501"_s + blanks(6) + u"היבג"_s +
           u"0031234567"_s + u"0035556666"_s + u"13"_s,
       u"77"_s + u"01"_s + u"     000077"_s + u"0254321068"_s + blanks(3) + u"02"_s + u"00000000"_s +
           amount(1) + amount(1) + blanks(3) + blanks(8) + blanks(40) + blanks(10) + blanks(20) + amount(0) +
           amount(0) + blanks(29),
       u"20"_s + zeroHead + amount(1500) + amount(rv(1000, {2020, 7, 1}) + rv(500, {2021, 2, 1})) +
           amount(0) + amount(0) + amount(30) + amount(fee.value) + amount(0) + amount(0) + amount(0) +
           amount(0) + amount(0) + amount(0),
       u"40"_s + zeroHead + u"20200701"_s + u"04"_s + u"611"_s + blanks(10) + u"00000007"_s + amount(1000),
       u"40"_s + zeroHead + u"20210201"_s + u"12"_s + u"034"_s + u"     98765"_s + u"01234567"_s +
           amount(500),
       u"60"_s + zeroHead + u"20210101"_s + u"104"_s + word(u"אגרה"_s, 20) + u"00"_s + amount(1) +
           amount(30) + amount(fee.interest) + amount(fee.linkage) + blanks(50),
       u"99"_s + u"00001234"_s + u"0000000007"_s});
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), expected);
}

// Files not yet opened at the Execution Office share a number (office, 00000, year, digit): the
// file chosen is the one prepared, and the other one of the number is still prepared after it.
TEST_F(ArbPrepareTest, TheChosenFileIsPreparedAmongFilesSharingANumber) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000601','08','0100000144'), "
          "('000602','08','0100000144')"_s);
  const auto numTiks = [this] {
    QStringList out;
    for (const QVariantList& row : Database::open(arbDb()).query(u"SELECT NUMTIK FROM ARBTIK ORDER BY NUMTIK"_s).rows())
      out << row.value(0).toString();
    return out;
  };
  const auto prepareFile = [this](const QString& tikNum) {
    return ArbPrepareFile(mainDb(), arbDb(), u"0100000144"_s, kWorkDate, {}, tikNum);
  };
  ArbPrepareOutcome b = prepareFile(u"000602"_s);
  ASSERT_EQ(b.status, ArbPrepareStatus::Prepared) << b.message.toStdString();
  EXPECT_EQ(b.numTik, u"000602"_s);
  EXPECT_EQ(numTiks(), QStringList{u"0000000602"_s});
  EXPECT_EQ(prepareFile(u"000602"_s).status, ArbPrepareStatus::AlreadyPrepared);
  const ArbPrepareOutcome a = prepareFile(u"000601"_s);
  ASSERT_EQ(a.status, ArbPrepareStatus::Prepared) << a.message.toStdString();
  EXPECT_EQ(numTiks(), (QStringList{u"0000000601"_s, u"0000000602"_s}));
  EXPECT_EQ(prepareFile(u"000500"_s).status, ArbPrepareStatus::NoSuchFile) << "a file of another number";
}

// A file without an execution-office number holds an empty one, or none where a converted office
// brought it: the index lists both alike, and each is prepared by its internal number.
TEST_F(ArbPrepareTest, AFileWithoutANumberIsPreparedWhetherItsNumberIsEmptyOrNone) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000611','08',''), ('000612','08',NULL)"_s);
  for (const QString& tik : {u"000611"_s, u"000612"_s}) {
    SCOPED_TRACE(tik.toStdString());
    const ArbPrepareOutcome out = ArbPrepareFile(mainDb(), arbDb(), QString(), kWorkDate, {}, tik);
    ASSERT_EQ(out.status, ArbPrepareStatus::Prepared) << out.message.toStdString();
    EXPECT_EQ(out.numTik, tik);
    EXPECT_EQ(Database::open(arbDb()).scalar(u"SELECT TIKHZLP FROM ARBTIK WHERE NUMTIK = ?"_s, {u"0000"_s + tik}),
              QVariant(QString()));
  }
  EXPECT_TRUE(ArbTikHozlpExists(mainDb(), QString()));
}

// An action recorded without a date (a list's expense of a row without one) grows by nothing:
// it goes at its sum with no interest or linkage, as the card holds it and the other banks send
// it, and the file is prepared.
TEST_F(ArbPrepareTest, AnActionWithoutADateGoesAtItsSum) {
  mainSql(u"UPDATE PEOLOT SET TARPEOLA = NULL WHERE TikNum = '001234' AND NUMINTIK = '00005'"_s);
  const ArbPrepareOutcome out = prepare(u"0112345059"_s);
  ASSERT_EQ(out.status, ArbPrepareStatus::Prepared) << out.message.toStdString();
  const Recordset row = Database::open(arbDb()).query(
      u"SELECT KRN, Ribit, HAZM FROM ARBTNZC WHERE NUMTIK = '0000001234' AND TAR IS NULL"_s);
  ASSERT_EQ(row.recordCount(), 1);
  EXPECT_DOUBLE_EQ(row.rows().first().at(0).toDouble(), 100);
  EXPECT_DOUBLE_EQ(row.rows().first().at(1).toDouble(), 0);
  EXPECT_DOUBLE_EQ(row.rows().first().at(2).toDouble(), 0);
  const Recordset sums =
      Database::open(arbDb()).query(u"SELECT SUMTAKBNK, SUMTAKBNKW FROM ARBSUM WHERE NUMTIK = '0000001234'"_s);
  ASSERT_EQ(sums.recordCount(), 1);
  EXPECT_DOUBLE_EQ(sums.rows().first().at(0).toDouble(), 100);
  EXPECT_DOUBLE_EQ(sums.rows().first().at(1).toDouble(), 100);
}

TEST_F(ArbPrepareTest, RefusalsWriteNothing) {
  // Already prepared: the second call adds nothing.
  ASSERT_EQ(prepare(u"0112345059"_s).status, ArbPrepareStatus::Prepared);
  const int rows = rowsOfAllTables();
  ArbPrepareOutcome again = prepare(u"0112345059"_s);
  EXPECT_EQ(again.status, ArbPrepareStatus::AlreadyPrepared);
  EXPECT_EQ(again.message, u"יש תיק כזה!"_s);
  EXPECT_EQ(rowsOfAllTables(), rows);
  // The same internal file under its new execution-office number would be sent twice.
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0112345067' WHERE TikNum = '001234'"_s);
  const ArbPrepareOutcome renumbered = prepare(u"0112345067"_s);
  EXPECT_EQ(renumbered.status, ArbPrepareStatus::Refused);
  EXPECT_TRUE(renumbered.message.contains(u"01-12345-05-9"_s)) << renumbered.message.toStdString();
  EXPECT_EQ(rowsOfAllTables(), rows);
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0112345059' WHERE TikNum = '001234'"_s);
  ArbDeleteAllPrepared(arbDb());

  const ArbPrepareOutcome none = prepare(u"9999999999"_s);
  EXPECT_EQ(none.status, ArbPrepareStatus::NoSuchFile);
  EXPECT_EQ(none.message, u"אין מספר תיק כזה."_s);
  EXPECT_EQ(rowsOfAllTables(), 0);

  // A value that cannot be taken, found after the file's first rows were formed: the file is
  // refused by name and field, and no table gets a row.
  struct Case {
    QString sql;
    QString hozlp;
    QStringList named;
  };
  const QList<Case> cases{
      {u"UPDATE CHECKS SET SCHOM = NULL WHERE NUMINTIK = '02'"_s, u"0254321068"_s, {u"000077"_s, u"SCHOM"_s}},
      {u"UPDATE HIAVIM SET HISHBON = '123456789' WHERE NUMINTIK = '01'"_s,
       u"0112345059"_s,
       {u"001234"_s, u"ARBTIK"_s, u"LAKOH"_s}},
      // Every principal row counts in the file's principal, which is formed first.
      {u"UPDATE KRANOT SET SCHOM = 2e10 WHERE TIKNUM = '001234' AND NUMINTIK = '05'"_s,
       u"0112345059"_s,
       {u"001234"_s, u"ARBTIK"_s, u"SUMTV"_s}},
      {u"UPDATE HIAVIM SET HIAVAREV = 12 WHERE NUMINTIK = '02'"_s,
       u"0112345059"_s,
       {u"001234"_s, u"ARBHAIAV"_s, u"AREV"_s}},
  };
  for (const Case& c : cases) {
    Database main = Database::open(mainDb());
    Transaction undo(main);
    main.exec(c.sql);
    const ArbPrepareOutcome out = prepare(c.hozlp);
    EXPECT_EQ(out.status, ArbPrepareStatus::Refused) << c.sql.toStdString();
    for (const QString& n : c.named)
      EXPECT_TRUE(out.message.contains(n)) << out.message.toStdString() << " / " << n.toStdString();
    EXPECT_EQ(rowsOfAllTables(), 0) << c.sql.toStdString();
    undo.rollback();
  }

  // A failure while the rows are written (the last table is missing) undoes the tables
  // written before it.
  Database::open(arbDb()).execDirect(u"DROP TABLE ARBTNZC"_s);
  const ArbPrepareOutcome broken = prepare(u"0112345059"_s);
  EXPECT_EQ(broken.status, ArbPrepareStatus::Refused);
  EXPECT_FALSE(broken.message.isEmpty());
  int left = 0;
  for (const QString& t : ArbDetailTables())
    if (t != u"ARBTNZC"_s)
      left += Database::open(arbDb()).scalar(u"SELECT COUNT(*) FROM %1"_s.arg(t)).toInt();
  EXPECT_EQ(left, 0);
}

// A telephone or cheque account number is never cut: a dashed telephone too long for its field
// goes without its dashes, and a number still too long refuses the file by field.
// A debtor's postal code goes as its five digits however the register keeps it.
TEST_F(ArbPrepareTest, PostalCodesGoAsTheirFiveDigits) {
  const struct {
    QString stored, sent;
  } cases[] = {{u"12345"_s, u"12345"_s}, {u"0031000"_s, u"31000"_s}, {u"3100000"_s, u"31000"_s}};
  for (const auto& c : cases) {
    mainSql(u"UPDATE HIAVIM SET MIKUD = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s, {c.stored});
    ASSERT_EQ(prepare(u"0112345059"_s).status, ArbPrepareStatus::Prepared);
    EXPECT_EQ(
        Database::open(arbDb()).scalar(u"SELECT MIKOD FROM ARBHAIAV WHERE NUMHAIAV = '01'"_s).toString(),
        c.sent)
        << c.stored.toStdString();
    ArbDeleteAllPrepared(arbDb());
  }
}

// A prepared file that is deleted takes its prepared rows with it. Rows a deletion left before
// (an older edition's) keep their number from new files, and the lock refuses them by name,
// whether the number is free or a new file took it.
TEST_F(ArbPrepareTest, ADeletedFileIsNeverSentUnderItsNumber) {
  ASSERT_EQ(prepare(u"0112345059"_s).status, ArbPrepareStatus::Prepared);
  ASSERT_EQ(prepare(u"0300001012"_s).status, ArbPrepareStatus::Prepared);
  DeleteTikAllData(u"000500"_s);
  for (const QString& t : ArbDetailTables())
    EXPECT_EQ(Database::open(arbDb())
                  .scalar(u"SELECT COUNT(*) FROM %1 WHERE NUMTIK = '0000000500'"_s.arg(t))
                  .toInt(),
              0)
        << t.toStdString();

  // File 001234's rows of the register gone, its prepared rows left.
  for (const QString& t : {u"TIKIM"_s, u"HIAVIM"_s, u"PSKDIN"_s, u"KRANOT"_s, u"PEOLOT"_s})
    mainSql(u"DELETE FROM %1 WHERE TikNum = '001234'"_s.arg(t));
  EXPECT_EQ(HighestTikNumInUse(Database::open(mainDb())), 1234);
  EXPECT_TRUE(TikHasRows(Database::open(mainDb()), u"001234"_s));
  const QString out = path(u"arb.txt"_s);
  const auto lockSays = [&](const QStringList& texts) {
    try {
      WriteArbFile(arbDb(), mainDb(), kWorkDate, out);
      ADD_FAILURE() << "locked";
    } catch (const GviaError& e) {
      for (const QString& t : texts)
        EXPECT_TRUE(e.description().contains(t)) << e.description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
  };
  lockSays({u"001234"_s, u"נמחק"_s});
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('001234', '02', '0298765039')"_s);
  lockSays({u"001234"_s, u"0112345059"_s, u"0298765039"_s});
}

// Typographic punctuation (as a word processor or a mail writes it) goes in its plain form, and an
// identity or an account typed with separators as its digits, as the Execution Office and the
// other banks get them: read back from the bank's file, byte for byte.
TEST_F(ArbPrepareTest, TypographicPunctuationAndSeparatedNumbersGoInTheirPlainForms) {
  Database::open(arbDb()).exec(
      u"INSERT INTO ARBBANK (Id, Name, NMPRG, TEL, FAX, KBANK) VALUES (1234, 'משרד כהן', 'גביה', NULL, NULL, '13')"_s);
  // The record of the kind as the file holds it (its blanks on the left taken off), prepared
  // after the change and written.
  const auto written = [&](const QString& sql, const QVariant& value, const QString& hozlp, const char* kind) {
    Database main = Database::open(mainDb());
    Transaction undo(main);
    main.exec(sql, {value});
    QByteArray record;
    const ArbPrepareOutcome prepared = prepare(hozlp);
    EXPECT_EQ(prepared.status, ArbPrepareStatus::Prepared) << prepared.message.toStdString();
    WriteArbFile(arbDb(), mainDb(), kWorkDate, path(u"arb.txt"_s));
    QFile f(path(u"arb.txt"_s));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    for (QByteArray line : f.readAll().split('\n')) {
      line = line.trimmed();
      if (line.startsWith(kind)) {
        record = line;
        break;
      }
    }
    EXPECT_FALSE(record.isEmpty()) << "no record " << kind;
    ArbDeleteAllPrepared(arbDb());
    undo.rollback();
    return record;
  };
  // A record's head: its kind, branch, account (eight places) and serial; then its fields.
  constexpr int kHead = 15;
  for (const test::TypographicText& c : test::kTypographicTexts) {
    SCOPED_TRACE(c.why);
    const QByteArray debtor = written(u"UPDATE HIAVIM SET CITY = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s,
                                      QString::fromUtf16(c.stored), u"0112345059"_s, "30");
    // The register's text right-aligned, then turned round: its blanks on the right.
    EXPECT_EQ(debtor.mid(kHead + 54, 10), c.visual + QByteArray(10 - c.visual.size(), ' '));
  }
  for (const test::SeparatedNumber& c : test::kSeparatedIdentities) {
    SCOPED_TRACE(c.why);
    const QByteArray debtor = written(u"UPDATE HIAVIM SET ID = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s,
                                      QString::fromUtf16(c.stored), u"0112345059"_s, "30");
    EXPECT_EQ(debtor.mid(kHead + 4, 9), QByteArray(c.digits).rightJustified(9, '0'));
  }
  // A dash typed before or after the digits (a check digit not yet typed) is no minus sign: an
  // identity or an account is never below 0, and goes as its digits, as to the Execution Office.
  for (const test::SeparatedNumber& c : {test::SeparatedNumber{"dash after", u"51234567-", "51234567"},
                                         test::SeparatedNumber{"dash before", u"-51234567", "51234567"}}) {
    SCOPED_TRACE(c.why);
    const QByteArray debtor = written(u"UPDATE HIAVIM SET ID = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s,
                                      QString::fromUtf16(c.stored), u"0112345059"_s, "30");
    EXPECT_EQ(debtor.mid(kHead + 4, 9), QByteArray(c.digits).rightJustified(9, '0'));
  }
  {
    const QByteArray debtor = written(u"UPDATE HIAVIM SET HISHBON = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s,
                                      u"123456-"_s, u"0112345059"_s, "30");
    EXPECT_EQ(debtor.mid(5, 8), QByteArray("00123456"));
  }
  for (const test::SeparatedNumber& c : test::kSeparatedAccounts) {
    SCOPED_TRACE(c.why);
    // The debtor's account heads every record of his file; a cheque's is its own field.
    const QByteArray debtor = written(u"UPDATE HIAVIM SET HISHBON = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s,
                                      QString::fromUtf16(c.stored), u"0112345059"_s, "30");
    EXPECT_EQ(debtor.mid(5, 8), QByteArray(c.digits).rightJustified(8, '0'));
    const QByteArray cheque = written(u"UPDATE CHECKS SET HESHBON = ? WHERE TIKNUM = '000077' AND NUMINTIK = '02'"_s,
                                      QString::fromUtf16(c.stored), u"0254321068"_s, "400000000000001" "20210201");
    EXPECT_EQ(cheque.mid(kHead + 13, 10), QByteArray(c.digits).rightJustified(10, ' '));
  }
}

// A property over many texts of Hebrew letters, digits, blanks and typographic marks: the debtor's
// record in the bank's file carries, byte for byte, what it carries for the text with the marks in
// their plain forms.
TEST_F(ArbPrepareTest, AnyTextWithTypographicMarksIsWrittenAsItsPlainForm) {
  Database::open(arbDb()).exec(
      u"INSERT INTO ARBBANK (Id, Name, NMPRG, TEL, FAX, KBANK) VALUES (1234, 'משרד כהן', 'גביה', NULL, NULL, '13')"_s);
  const auto debtorLine = [&](const QString& city) -> QByteArray {
    Database main = Database::open(mainDb());
    Transaction undo(main);
    main.exec(u"UPDATE HIAVIM SET CITY = ? WHERE TIKNUM = '001234' AND NUMINTIK = '01'"_s, {city});
    QByteArray record = "left out";
    if (prepare(u"0112345059"_s).status != ArbPrepareStatus::Prepared) {
      record = "refused";
    } else {
      WriteArbFile(arbDb(), mainDb(), kWorkDate, path(u"arb.txt"_s));
      QFile f(path(u"arb.txt"_s));
      if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
          if (line.trimmed().startsWith("30")) {
            record = line.trimmed();
            break;
          }
    }
    ArbDeleteAllPrepared(arbDb());
    undo.rollback();
    return record;
  };
  const bool held = rc::check("a typographic mark is written as its plain form", [&] {
    const QString text = *test::typographicText();
    const QString plain = PlainPunctuation(text).value_or(text);
    RC_LOG() << test::codePoints(text) << '\n';
    const QByteArray written = debtorLine(text);
    RC_ASSERT(written.startsWith("30"));
    RC_ASSERT(written == debtorLine(plain));
  });
  EXPECT_TRUE(held) << "rapidcheck printed the shrunk text above";
}

TEST_F(ArbPrepareTest, LongTelephoneAndAccountNumbersAreNeverCut) {
  struct Case {
    QString sql;
    QString hozlp;
    QString table;
    QString field;
    QString written;  // empty: refused, naming the file and the field
  };
  const QList<Case> cases{
      {u"UPDATE HIAVIM SET TEL1 = '04-8123456' WHERE NUMINTIK = '01'"_s, u"0112345059"_s, u"ARBHAIAV"_s,
       u"TEL"_s, u"04-8123456"_s},
      {u"UPDATE HIAVIM SET TEL1 = '052-1234567' WHERE NUMINTIK = '01'"_s, u"0112345059"_s, u"ARBHAIAV"_s,
       u"TEL"_s, u"0521234567"_s},
      {u"UPDATE HIAVIM SET TEL1 = '052-12345678' WHERE NUMINTIK = '01'"_s, u"0112345059"_s, u"ARBHAIAV"_s,
       u"TEL"_s, {}},
      {u"UPDATE CHECKS SET HESHBON = '1234567890' WHERE NUMINTIK = '02'"_s, u"0254321068"_s, u"ARBKRN"_s,
       u"HENHOV"_s, u"1234567890"_s},
      {u"UPDATE CHECKS SET HESHBON = '12345678901' WHERE NUMINTIK = '02'"_s, u"0254321068"_s, u"ARBKRN"_s,
       u"HENHOV"_s, {}},
  };
  for (const Case& c : cases) {
    Database main = Database::open(mainDb());
    Transaction undo(main);
    main.exec(c.sql);
    const ArbPrepareOutcome out = prepare(c.hozlp);
    if (c.written.isEmpty()) {
      EXPECT_EQ(out.status, ArbPrepareStatus::Refused) << c.sql.toStdString();
      for (const QString& n : {out.numTik, c.table, c.field})
        EXPECT_TRUE(!n.isEmpty() && out.message.contains(n)) << out.message.toStdString() << " / " << n.toStdString();
      EXPECT_EQ(rowsOfAllTables(), 0) << c.sql.toStdString();
    } else {
      EXPECT_EQ(out.status, ArbPrepareStatus::Prepared) << out.message.toStdString();
      const QVariant stored = Database::open(arbDb()).scalar(
          u"SELECT COUNT(*) FROM %2 WHERE %1 = ?"_s.arg(c.field, c.table), {c.written});
      EXPECT_EQ(stored.toInt(), 1) << c.sql.toStdString();
      ArbDeleteAllPrepared(arbDb());
    }
    undo.rollback();
  }
}

// A court file number kept as text (an import's first six characters of a dashed number) goes by
// the number it begins with, as the letters print it, then its year's last two digits.
TEST_F(ArbPrepareTest, ACourtFileNumberKeptAsTextGoesByItsLeadingNumber) {
  mainSql(u"UPDATE PSKDIN SET TIKBITMISH = '4567-' WHERE TikNum = '001234'"_s);
  const ArbPrepareOutcome out = prepare(u"0112345059"_s);
  ASSERT_EQ(out.status, ArbPrepareStatus::Prepared) << out.message.toStdString();
  EXPECT_EQ(Database::open(arbDb()).scalar(u"SELECT TIKAZR FROM ARBTIK"_s).toString(), u"0000456719"_s);
}

}  // namespace
}  // namespace gvia
