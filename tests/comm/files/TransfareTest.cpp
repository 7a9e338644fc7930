#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "comm/files/Transfare.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "filecard/CardLists.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using K = TransfareOutcome::Kind;

const QString kOffice = u"12345"_s;
// Three files of the communication side: the office acts for the creditors of A and C and for
// two debtors of B.
const QString kA = u"0112345145"_s;
const QString kB = u"0100077158"_s;
const QString kC = u"0200500136"_s;

class TransfareTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // The action codes a new office starts with: the transfer's money actions count by them.
    FillStarterCodes(mainDb());
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES (?)"_s, {kOffice});
  }

  void tik(const QString& num, const QVariant& k, const QString& odNum, const QVariant& debtAtOpening,
           const QString& openDt = u"2014-03-02"_s) {
    kontSql(u"INSERT INTO TIK (NUM, K, OPEN_DT, OD_NUM, S_HOV_IN_P) VALUES (?, ?, ?, ?, ?)"_s,
            {num, k, openDt, odNum, debtAtOpening});
  }
  void zoci(const QString& tik, const QString& num, const QString& lname, const QVariant& id,
            const QString& idK = u"0001"_s) {
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME, F_NAME, ID, ID_K, ADDRES, ISHUV, MIKUD) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
            {tik, num, lname, u"פ"_s + num, id, idK, u"הרצל 1"_s, u"חיפה"_s, u"31000"_s});
  }
  void haiav(const QString& tik, const QString& num, const QString& lname, const QVariant& id,
             const QVariant& odNum = {}) {
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME, ID, ID_K, ADDRES, ISHUV, MIKUD, OD_NUM, "
            "KSHEROT_K, SHTACHEM, MIN, SHNAT_LIDA) VALUES (?, ?, ?, ?, ?, '0003', ?, ?, ?, ?, '2', '0', 'ז', '1970')"_s,
            {tik, num, lname, u"ח"_s + num, id, u"יפו 5"_s, u"ירושלים"_s, u"91000"_s, odNum});
  }
  void account(const QString& tik, const QString& timex, const QString& code, double sum,
               const QString& kind = u"חיוב"_s, const QString& asmachta = {}) {
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, TIMEX, ERECH_DT, KOD_TNUA, SUG_TNUA, SCHUM, ASMACHTA) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
            {tik, timex, u"2014-04-%1"_s.arg(timex.right(2)), code, kind, sum, asmachta});
  }
  void proceeding(const QString& tik, const QString& num, const QVariant& k, const QString& hNum) {
    kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, K, H_NUM, BAKASHA_DT, MESIRA_DT, FILLER) "
            "VALUES (?, ?, ?, ?, '2014-05-01', '2014-06-09', ?)"_s,
            {tik, num, k, hNum, u"הליך "_s + num});
  }

  // File B: the example of how actions are numbered, on the debtors' side.
  void fileB() {
    tik(kB, u"4"_s, u"99999"_s, u"2000.00"_s);
    zoci(kB, u"01"_s, u"בנק"_s, u"520000001"_s);
    haiav(kB, u"03"_s, u"גל"_s, u"300000003"_s, kOffice);
    haiav(kB, u"01"_s, u"אבן"_s, u"300000001"_s, kOffice);
    haiav(kB, u"02"_s, u"בר"_s, u"300000002"_s, u"54321"_s);
    account(kB, u"00000012"_s, u"0017"_s, 150.0);
    account(kB, u"00000011"_s, u"0000"_s, 1800.5);
    account(kB, u"00000013"_s, u"0018"_s, 60.25);
    proceeding(kB, u"0000000003"_s, u"0078"_s, u"02"_s);
    proceeding(kB, u"0000000001"_s, u"0001"_s, u"01"_s);
    proceeding(kB, u"0000000002"_s, u"0099"_s, u"01"_s);
  }

  void threeFiles() {
    // A: two creditors and two debtors given out of order, two bills, two judgments, and an
    // account with every kind of row.
    tik(kA, u"2"_s, kOffice, u"10500.75"_s);
    zoci(kA, u"02"_s, u"שני"_s, u"511111112"_s);
    zoci(kA, u"01"_s, u"ראשון"_s, u"511111111"_s, u"0003"_s);
    haiav(kA, u"02"_s, u"לוי"_s, u"022222222"_s, kOffice);  // the office's, but A is a creditor file
    haiav(kA, u"01"_s, u"כהן"_s, u"011111111"_s);
    kontSql(u"INSERT INTO \"CHECK\" (TIK_NUM, SHTAR_NUM, SHTAR_DT, SHTAR_SCHO, BANK_NUM, SNIF_NUM, HESHB_NUM) "
            "VALUES (?, '200', '2013-02-01', 700.1, '12', '600', '123456'), "
            "(?, '100', '2013-01-01', 300.55, '10', '800', '654321')"_s,
            {kA, kA});
    kontSql(u"INSERT INTO PD (TIK_NUM, BMSH_K, BM_TIK_NUM, YEAR, PD_DT, PD_K, IKUL_ZMANI, BM_SUG_TIK) "
            "VALUES (?, '05', '4567', '2012', '2012-11-20', '2', '1', 'תא'), "
            "(?, '07', '9999', '2011', '2011-01-01', '1', '0', 'בש')"_s,
            {kA, kA});
    account(kA, u"00000109"_s, u"0022"_s, 40.0);
    account(kA, u"00000101"_s, u"0000"_s, 10000.4);
    account(kA, u"00000102"_s, u"0017"_s, 250.0);
    account(kA, u"00000103"_s, u"0010"_s, 90.0, u"חיוב"_s, u"שכ\"ט"_s);
    account(kA, u"00000104"_s, u"0010"_s, 35.0);
    account(kA, u"00000105"_s, u"0016"_s, 500.0, u"זיכוי"_s);
    account(kA, u"00000106"_s, u"0040"_s, -120.3, u"זיכוי"_s);
    account(kA, u"00000107"_s, u"0040"_s, 80.0);
    account(kA, u"00000108"_s, u"0021"_s, 17.0);
    account(kA, u"00000110"_s, u"0017"_s, 75.0);  // a second opening row
    account(kA, u"00000111"_s, u"0011"_s, 12.0);
    fileB();
    // C: a bills file whose creditor 01 is A's creditor 01 (the same client).
    tik(kC, u"1"_s, kOffice, u"300.00"_s);
    zoci(kC, u"01"_s, u"ראשון"_s, u"511111111"_s);
    haiav(kC, u"01"_s, u"מזרחי"_s, u"033333333"_s);
  }

  Database main() { return Database::open(mainDb()); }
  int rows(const QString& table) { return main().scalar(u"SELECT count(*) FROM %1"_s.arg(table)).toInt(); }
  // The rows of a table of the file, each as its columns joined by '|', in NUMINTIK order.
  QStringList table(const QString& table, const QString& columns, const QString& tikNum) {
    return rowsOf(u"SELECT %1 FROM %2 WHERE TIKNUM = ? ORDER BY NUMINTIK"_s.arg(columns, table), {tikNum});
  }
  // The rows of a query, each as its columns joined by '|', Null written "∅".
  QStringList rowsOf(const QString& sql, const QVariantList& params = {}) {
    const Recordset rs = main().query(sql, params);
    QStringList out;
    for (const QVariantList& row : rs.rows()) {
      QStringList cells;
      for (const QVariant& v : row) cells << (v.isNull() ? u"∅"_s : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
  TransfareRun transfer(const QStringList& files) {
    TransfareRun run;
    for (const QString& f : files) run.files << Transfare(f, ReadOfficeOdNum());
    return run;
  }
};

// The numbering of actions through the account and then the proceedings: an account of
// The execution office may number a file's debtors "1", "2": they are kept as "01", "02", as
// every reader of the file looks for them, and the actions name them so.
TEST_F(TransfareTest, DebtorsNumberedInOneDigitAreKeptInTwoAndTheActionsNameThem) {
  fileB();
  kontSql(u"UPDATE HAIAV SET NUM = ltrim(NUM, '0')"_s);
  kontSql(u"UPDATE ALICH SET H_NUM = ltrim(H_NUM, '0')"_s);
  const TransfareOutcome out = Transfare(kB, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  EXPECT_EQ(table(u"HIAVIM"_s, u"NUMINTIK"_s, out.tikNum), (QStringList{u"01"_s, u"02"_s, u"03"_s}));
  EXPECT_EQ(table(u"PEOLOT"_s, u"NUMINTIK, CODEPEOLA, HiavNum"_s, out.tikNum),
            (QStringList{u"00002|021|01"_s, u"00003|028|01"_s, u"00004|083|01"_s, u"00005|031|01"_s,
                         u"00007|020|02"_s}));
}

// "0000", "0017", "0018" and proceedings of kinds 1, 99 and 78.
TEST_F(TransfareTest, ActionsAreNumberedThroughTheAccountAndTheProceedings) {
  fileB();
  const TransfareOutcome out = Transfare(kB, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  EXPECT_EQ(table(u"KRANOT"_s, u"NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV"_s, out.tikNum),
            QStringList{u"01|01|1800.5|2014-04-11|0"_s});
  EXPECT_EQ(table(u"PEOLOT"_s, u"NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR"_s, out.tikNum),
            (QStringList{u"00002|021|01|2014-04-12|2000|∅"_s, u"00003|028|01|2014-04-12|150|∅"_s,
                         u"00004|083|01|2014-04-13|60.25|∅"_s, u"00005|031|01|2014-05-01|0|הליך 0000000001"_s,
                         u"00007|020|02|2014-06-09|0|הליך 0000000003"_s}));
}

// The mail gives a party without a postal code five blanks: the client, the creditor and the
// debtor keep no code, not a code of blanks.
TEST_F(TransfareTest, APartyWithABlankPostalCodeKeepsNone) {
  fileB();
  kontSql(u"UPDATE ZOCI SET MIKUD = '     '"_s);
  kontSql(u"UPDATE HAIAV SET MIKUD = '     ' WHERE NUM = '01'"_s);
  const TransfareOutcome out = Transfare(kB, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  EXPECT_EQ(rowsOf(u"SELECT NUMINTIK, ifnull(MIKUD, '∅') FROM ZOCIM UNION ALL "
                   u"SELECT NUMINTIK, ifnull(MIKUD, '∅') FROM HIAVIM ORDER BY 1, 2"_s),
            (QStringList{u"01|∅"_s, u"01|∅"_s, u"02|91000"_s, u"03|91000"_s}));
  EXPECT_EQ(rowsOf(u"SELECT ifnull(MIKUD, '∅') FROM LAKOH WHERE NUM = ?"_s, {out.lakohNum}), QStringList{u"91000"_s});
  EXPECT_EQ(rowsOf(u"SELECT count(*) FROM LAKOH WHERE MIKUD = '     '"_s), QStringList{u"0"_s});
}

// The file window shows a file without a status as active, and the reports select active files
// by SIMON1: a transferred file is stored active.
TEST_F(TransfareTest, ATransferredFileIsStoredActive) {
  fileB();
  const TransfareOutcome out = Transfare(kB, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  EXPECT_EQ(rowsOf(u"SELECT SIMON1 FROM TIKIM WHERE TikNum = ?"_s, {out.tikNum}), QStringList{u"0"_s});
}

// A creditor file whose creditor 01 is gone (02 and 03 stay) is offered in the list with its
// lowest-numbered parties, and its creditor 02 becomes the client.
TEST_F(TransfareTest, ACreditorFileWithoutCreditor01IsOfferedAndItsLowestCreditorIsTheClient) {
  tik(kA, u"4"_s, kOffice, u"300.00"_s);
  zoci(kA, u"03"_s, u"ג"_s, u"511111113"_s);
  zoci(kA, u"02"_s, u"ב"_s, u"511111112"_s);
  haiav(kA, u"02"_s, u"ח"_s, u"022222222"_s);
  const Recordset offered = Database::open(context().paths.KontMdbPath).query(TransfareFilesSql());
  ASSERT_EQ(offered.recordCount(), 1);
  EXPECT_EQ(offered.text(u"ZOCI_NUM"_s) + u'|' + offered.text(u"ZOCI_L_NAME"_s) + u'|' + offered.text(u"HAIAV_NUM"_s),
            u"02|ב|02"_s);
  const TransfareOutcome out = Transfare(kA, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  EXPECT_EQ(rowsOf(u"SELECT LNAME, ID FROM LAKOH WHERE NUM = ?"_s, {out.lakohNum}), QStringList{u"ב|511111112"_s});
  EXPECT_EQ(table(u"ZOCIM"_s, u"NUMINTIK, LNAME"_s, out.tikNum), (QStringList{u"02|ב"_s, u"03|ג"_s}));
}

// A new client takes the next client number; the phone book's contacts keep their range.
TEST_F(TransfareTest, ANewClientIsNumberedAmongTheClientsNotAfterTheContacts) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, Simon2) VALUES ('000004', 'לקוח', '0'), ('900001', 'איש קשר', '1')"_s);
  fileB();
  const TransfareOutcome out = Transfare(kB, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  // B's debtors 01 and 03 are the office's: two new clients, the file's the last.
  EXPECT_EQ(out.lakohNum, u"000006"_s);
  EXPECT_EQ(rowsOf(u"SELECT NUM FROM LAKOH ORDER BY NUM"_s),
            (QStringList{u"000004"_s, u"000005"_s, u"000006"_s, u"900001"_s}));
}

// The files are the office's lawyer's: its one lawyer, numbered 000001 by the lawyers window,
// never the sender number (the licence) as a lawyer number.
TEST_F(TransfareTest, ThreeFilesBecomeTheExpectedInternalFiles) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, ID, Simon2) VALUES ('000004', 'קיים', '300000001', '0')"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001', 'לוי', 'דנה')"_s);
  threeFiles();
  const TransfareRun run = transfer({kA, kB, kC});
  ASSERT_EQ(run.count(K::Transferred), 3) << run.summary().toStdString();

  EXPECT_EQ(rowsOf(u"SELECT TikNum, Sog_Tik, TARKAB, TikHozlp, AodNum, LAKOHNUM FROM TIKIM ORDER BY TikNum"_s),
            (QStringList{u"000001|02|2014-03-02|0112345145|000001|000005"_s,
                         u"000002|06|2014-03-02|0100077158|000001|000006"_s,
                         u"000003|01|2014-03-02|0200500136|000001|000005"_s}));
  // A's creditor 01 made client 5 (after the client already there); B's debtors 01 and 03 are
  // the office's: 01 matched the client already there, 03 made client 6, the file's client;
  // C's creditor 01 matched client 5.
  EXPECT_EQ(rowsOf(u"SELECT NUM, LNAME, FNAME, ID, STREET, CITY, MIKUD FROM LAKOH ORDER BY NUM"_s),
            (QStringList{u"000004|קיים|∅|300000001|∅|∅|∅"_s, u"000005|ראשון|פ01|511111111|הרצל 1|חיפה|31000"_s,
                         u"000006|גל|ח03|300000003|יפו 5|ירושלים|91000"_s}));

  EXPECT_EQ(table(u"ZOCIM"_s, u"NUMINTIK, LNAME, ID, ZEHOI, STREET, CITY, MIKUD"_s, u"000001"_s),
            (QStringList{u"01|ראשון|511111111|03|הרצל 1|חיפה|31000"_s,
                         u"02|שני|511111112|01|הרצל 1|חיפה|31000"_s}));
  EXPECT_EQ(table(u"HIAVIM"_s, u"NUMINTIK, LNAME, ID, ZEHOI, KSHEROT, SHTAHIM, MEEN, LIDA, HIAVAREV"_s, u"000001"_s),
            (QStringList{u"01|כהן|011111111|03|2|0|ז|1970|1"_s, u"02|לוי|022222222|03|2|0|ז|1970|1"_s}));
  EXPECT_EQ(table(u"CHECKS"_s, u"NUMINTIK, SHTARNUM, SCHOM, TARSHTAR, BANK, SNIF, HESHBON"_s, u"000001"_s),
            (QStringList{u"01|100|300.55|2013-01-01|10|800|654321"_s, u"02|200|700.1|2013-02-01|12|600|123456"_s}));
  EXPECT_EQ(rowsOf(u"SELECT TikNum, TIKBITMISH, Year, SOGBITMISHPT, TARPSK, CODEPSK, IKUL_ZMANI, "
                   "SOGTIKBITMISHPT FROM PSKDIN"_s),
            QStringList{u"000001|4567|2012|05|2012-11-20|2|1|תא"_s});
  EXPECT_EQ(table(u"KRANOT"_s, u"NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV"_s, u"000001"_s),
            (QStringList{u"01|01|10000.4|2014-04-01|0"_s, u"02|02|40|2014-04-09|0"_s}));
  // The opening debt keeps its agorot and is written once; the second opening row brings
  // only its fee. Every credit (the other credit 0016 among them) is a credit; the judgment's
  // fee an attorney fee. A row that yields nothing (a debit of code 40) still uses a number.
  EXPECT_EQ(table(u"PEOLOT"_s, u"NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom"_s, u"000001"_s),
            (QStringList{u"00002|021|01|2014-04-02|10500.75"_s, u"00003|028|01|2014-04-02|250"_s,
                         u"00004|029|01|2014-04-03|90"_s, u"00005|086|01|2014-04-04|35"_s,
                         u"00006|087|01|2014-04-05|500"_s, u"00007|087|01|2014-04-06|-120.3"_s,
                         u"00009|029|01|2014-04-08|17"_s, u"00012|028|01|2014-04-10|75"_s,
                         u"00013|086|01|2014-04-11|12"_s}));

  EXPECT_EQ(table(u"HIAVIM"_s, u"NUMINTIK, LNAME"_s, u"000002"_s),
            (QStringList{u"01|אבן"_s, u"02|בר"_s, u"03|גל"_s}));
  EXPECT_EQ(table(u"ZOCIM"_s, u"NUMINTIK, LNAME"_s, u"000003"_s), QStringList{u"01|ראשון"_s});
  EXPECT_EQ(rows(u"PSKDIN"_s), 1);
  EXPECT_EQ(rows(u"CHECKS"_s), 2);
  EXPECT_EQ(run.summary().section(u'\n', 0, 0), u"העברת התיקים הסתיימה בהצלחה!"_s);
}

TEST_F(TransfareTest, ASecondTransferWritesNothingAndSaysSo) {
  threeFiles();
  ASSERT_EQ(transfer({kA, kB, kC}).count(K::Transferred), 3);
  const QStringList tables{u"TIKIM"_s, u"LAKOH"_s, u"ZOCIM"_s, u"HIAVIM"_s, u"CHECKS"_s,
                           u"PSKDIN"_s, u"KRANOT"_s, u"PEOLOT"_s};
  QList<int> before;
  for (const QString& t : tables) before << rows(t);

  const TransfareRun again = transfer({kB, kA});
  QList<int> after;
  for (const QString& t : tables) after << rows(t);
  EXPECT_EQ(after, before);
  ASSERT_EQ(again.count(K::AlreadyInRegister), 2);
  EXPECT_EQ(again.files.at(0).tikNum, u"000002"_s);
  EXPECT_FALSE(again.summary().contains(u"בהצלחה"_s));
  EXPECT_TRUE(again.summary().contains(u"01-00077-15-8 - כבר קיים במשרד כתיק 000002"_s)) << again.summary().toStdString();
}

// A write that fails in the middle of a file (here its last action) leaves nothing of that
// file, its new client included; the files around it are transferred, and the next file takes
// the number the failed one did not keep.
TEST_F(TransfareTest, AFileThatFailsInTheMiddleLeavesNothingBehind) {
  threeFiles();
  main().execDirect(u"CREATE TRIGGER fail_020 BEFORE INSERT ON PEOLOT WHEN NEW.CODEPEOLA = '020' "
                    "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"_s);
  const TransfareRun run = transfer({kA, kB, kC});
  ASSERT_EQ(run.files.size(), 3);
  EXPECT_EQ(run.files.at(0).kind, K::Transferred);
  EXPECT_EQ(run.files.at(1).kind, K::Failed);
  EXPECT_TRUE(run.files.at(1).reason.contains(u"disk I/O error"_s)) << run.files.at(1).reason.toStdString();
  EXPECT_EQ(run.files.at(2).kind, K::Transferred);
  EXPECT_EQ(run.files.at(2).tikNum, u"000002"_s);

  EXPECT_EQ(main().scalar(u"SELECT count(*) FROM TIKIM WHERE TikHozlp = ?"_s, {kB}).toInt(), 0);
  EXPECT_EQ(main().scalar(u"SELECT count(*) FROM LAKOH WHERE ID LIKE '30000000%'"_s).toInt(), 0);
  for (const QString& t : {u"ZOCIM"_s, u"HIAVIM"_s, u"KRANOT"_s, u"PEOLOT"_s})
    EXPECT_EQ(main().scalar(u"SELECT count(*) FROM %1 WHERE TIKNUM NOT IN ('000001', '000002')"_s.arg(t)).toInt(),
              0)
        << t.toStdString();
  const QString summary = run.summary();
  EXPECT_FALSE(summary.contains(u"בהצלחה"_s));
  EXPECT_TRUE(summary.startsWith(u"הועברו 2 תיקים מתוך 3."_s)) << summary.toStdString();
  EXPECT_TRUE(summary.contains(u"01-00077-15-8 - "_s)) << summary.toStdString();
}

// Files that cannot be mapped are refused with their reason, and nothing of them is written.
TEST_F(TransfareTest, FilesThatCannotBeMappedAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    QString officeOdNum;
    QString reasonPart;
  };
  const QString t = kA;
  const std::vector<Case> cases{
      {"not in the communication database", [] {}, kOffice, u"אינו קיים במאגר התקשורת"_s},
      {"no office number",
       [&] {
         tik(t, u"1"_s, kOffice, u"1"_s);
         zoci(t, u"01"_s, u"ז"_s, u"1"_s);
       },
       QString(), u"אינו רשום"_s},
      {"kind not a number",
       [&] {
         tik(t, u"X"_s, kOffice, u"1"_s);
         zoci(t, u"01"_s, u"ז"_s, u"1"_s);
       },
       kOffice, u"\"X\""_s},
      {"creditor side without any creditor",
       [&] {
         tik(t, u"1"_s, kOffice, u"1"_s);
         haiav(t, u"01"_s, u"ח"_s, u"2"_s);
       },
       kOffice, u"אין בו זוכה שיהיה הלקוח"_s},
      {"debtor side with none of the office's debtors",
       [&] {
         tik(t, u"1"_s, u"999"_s, u"1"_s);
         zoci(t, u"01"_s, u"ז"_s, u"1"_s);
         haiav(t, u"01"_s, u"ח"_s, u"2"_s, u"54321"_s);
         haiav(t, u"02"_s, u"ח"_s, u"3"_s);
       },
       kOffice, u"אין בתיק צד שיהיה הלקוח"_s},
      {"two creditors with one number",
       [&] {
         tik(t, u"1"_s, kOffice, u"1"_s);
         zoci(t, u"01"_s, u"א"_s, u"1"_s);
         zoci(t, u"01"_s, u"ב"_s, u"2"_s);
       },
       kOffice, u"שני זוכים במספר 01"_s},
      {"transaction code not a number",
       [&] {
         tik(t, u"1"_s, kOffice, u"1"_s);
         zoci(t, u"01"_s, u"ז"_s, u"1"_s);
         account(t, u"00000001"_s, u"0000"_s, 5.0);
         account(t, u"00000002"_s, u"  "_s, 5.0);
       },
       kOffice, u"בשורה 2 של דף החשבון"_s},
      {"opening row without the debt at opening",
       [&] {
         tik(t, u"1"_s, kOffice, QVariant());
         zoci(t, u"01"_s, u"ז"_s, u"1"_s);
         account(t, u"00000001"_s, u"0017"_s, 5.0);
       },
       kOffice, u"סכום החוב בפתיחת התיק"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kontSql(u"DELETE FROM TIK"_s);
    kontSql(u"DELETE FROM ZOCI"_s);
    kontSql(u"DELETE FROM HAIAV"_s);
    kontSql(u"DELETE FROM TNHSH"_s);
    c.setUp();
    const TransfareOutcome out = Transfare(t, c.officeOdNum);
    EXPECT_EQ(out.kind, K::Refused);
    EXPECT_TRUE(out.reason.contains(c.reasonPart)) << out.reason.toStdString();
    EXPECT_EQ(rows(u"TIKIM"_s) + rows(u"LAKOH"_s) + rows(u"ZOCIM"_s) + rows(u"KRANOT"_s), 0);
  }
}

// Each line of the account lands where the new file's type keeps it and counts in the file's
// account as the execution-office card groups it: fees 90 + 17 + 75, expenses 12 + 25 + 40. An
// ordinary file keeps the judgment's costs (40) as principal kind 02, a bills file, whose
// principal is its bills, as an expense; the judgment's fee (17) is an attorney fee in every
// type, with no VAT added. The file's debt is the transfer's whole account: 1,000 + 182 + 77 - 100.
TEST_F(TransfareTest, EachLineLandsWhereTheFileTypeKeepsItAndCountsAsTheOfficeCardGroupsIt) {
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
  const struct {
    const char* name;
    const char* kind;
    const char* table;  // the principal's table and its columns
    const char* columns;
    QStringList principal;
    bool bills = false;  // the file brings a bill of 1,000
  } cases[] = {
      {"fixed sums",
       "0",
       "KRANOT_KATZOV",
       "NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH",
       {u"01|01|1000|2014-04-01|0"_s}},
      {"mortgage", "3", "MESHKNT", "'01', SHTAR_HOV, SHTAR_DT, SHITATHISHOV", {u"01|1000|2014-04-01|0"_s}},
      {"general",
       "5",
       "KRANOT_KLALI",
       "NUMINTIK, SOGHOV, SCHOM, TARKEREN, SHITATHISHOV",
       {u"01|01|1000|2014-04-01|0"_s}},
      {"bills, with its bill", "1", "CHECKS", "NUMINTIK, SHTARNUM, SCHOM, TARSHTAR", {u"01|77|1000|2014-03-30"_s}, true},
      {"bills, its principal line its bill", "1", "CHECKS", "NUMINTIK, SHTARNUM, SCHOM, TARSHTAR",
       {u"01|∅|1000|2014-04-01"_s}},
      {"ordinary",
       "2",
       "KRANOT",
       "NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV",
       {u"01|01|1000|2014-04-01|0"_s, u"02|02|40|2014-04-06|0"_s}},
  };
  // The general type's own list of action codes, with the codes the transfer writes.
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) SELECT '00', CODE, Name, HOVA_ZCOT,"
      " Hatakh FROM SOGPEOLA WHERE SOG_TIK = '01'"_s);
  int serial = 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString num = u"01%1140"_s.arg(++serial, 5, 10, QLatin1Char('0'));
    tik(num, QString::fromLatin1(c.kind), kOffice, u"1000"_s);
    zoci(num, u"01"_s, u"ז"_s, u"1"_s);
    account(num, u"00000101"_s, u"0000"_s, 1000.0);
    account(num, u"00000102"_s, u"0010"_s, 90.0, u"חיוב"_s, u"שכ\"ט"_s);
    account(num, u"00000103"_s, u"0011"_s, 12.0);
    account(num, u"00000104"_s, u"0012"_s, 25.0);
    account(num, u"00000105"_s, u"0021"_s, 17.0);
    account(num, u"00000106"_s, u"0022"_s, 40.0);
    account(num, u"00000107"_s, u"0017"_s, 75.0);
    account(num, u"00000108"_s, u"0001"_s, 100.0, u"זיכוי"_s);
    if (c.bills)
      kontSql(u"INSERT INTO \"CHECK\" (TIK_NUM, SHTAR_NUM, SHTAR_DT, SHTAR_SCHO) VALUES (?, '77', '2014-03-30', 1000)"_s,
              {num});
    const TransfareOutcome out = Transfare(num, kOffice);
    ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
    EXPECT_EQ(rowsOf(u"SELECT %1 FROM %2 WHERE TIKNUM = ?"_s.arg(QString::fromLatin1(c.columns),
                                                                 QString::fromLatin1(c.table)),
                     {out.tikNum}),
              c.principal);
    if (QString::fromLatin1(c.table) != u"KRANOT"_s) {
      EXPECT_EQ(main().scalar(u"SELECT count(*) FROM KRANOT WHERE TikNum = ?"_s, {out.tikNum}).toInt(), 0);
    }
    const QString sogTik =
        main().scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {out.tikNum}).toString();
    const FileDebt debt = ReadFileDebt(mainDb(), out.tikNum, sogTik, false);
    EXPECT_DOUBLE_EQ(debt.principal.Debt.Nominal, 1000.0);
    EXPECT_DOUBLE_EQ(debt.Fees(false), 90.0 + 17 + 75);
    EXPECT_DOUBLE_EQ(debt.Expenses(false), 12.0 + 25 + 40);
    EXPECT_EQ(debt.Tshlom.Nominal, 100.0);
    EXPECT_DOUBLE_EQ(debt.YetraNominal(), 1000.0 + 182 + 77 - 100);
  }
}

// The new file owes what the execution office's account says, debits less credits, for every
// file type: a credit on the principal, on a fee or an "other credit" (0016) lowers the debt,
// and the judgment's attorney fee (0021) counts at its amount, with no VAT added. The account:
// principal 1,000, fees 75 (0017) and 600 (0021), costs 400 (0022), expenses 120 and 250
// (0010), a payment of 300: 2,145.00.
TEST_F(TransfareTest, TheNewFileOwesTheAccountsBalanceForEveryType) {
  mainSql(u"UPDATE KVOIEM SET Maam = 17"_s);
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) SELECT '00', CODE, Name, HOVA_ZCOT,"
      " Hatakh FROM SOGPEOLA WHERE SOG_TIK = '01'"_s);
  const struct {
    const char* name;
    const char* code;  // a credit line added to the account, or none
    double sum;
    double balance;
  } credits[] = {
      {"no further credit", nullptr, 0, 2145.0},
      {"a credit on the principal", "0000", 200, 1945.0},
      {"an other credit", "0016", 50, 2095.0},
      {"a credit on the opening fee", "0017", 75, 2070.0},
  };
  const char* kinds[] = {"0", "1", "2", "3", "4", "5"};  // fixed sums, bills, 02, mortgage, 06, general
  int serial = 40;
  for (const char* kind : kinds)
    for (const auto& c : credits) {
      SCOPED_TRACE(std::string("kind ") + kind + ", " + c.name);
      const QString num = u"01%1140"_s.arg(++serial, 5, 10, QLatin1Char('0'));
      tik(num, QString::fromLatin1(kind), kOffice, u"1000"_s);
      zoci(num, u"01"_s, u"ז"_s, u"1"_s);
      account(num, u"00000101"_s, u"0000"_s, 1000.0);
      account(num, u"00000102"_s, u"0017"_s, 75.0);
      account(num, u"00000103"_s, u"0021"_s, 600.0);
      account(num, u"00000104"_s, u"0022"_s, 400.0);
      account(num, u"00000105"_s, u"0010"_s, 120.0, u"חיוב"_s, u"אגרה"_s);
      account(num, u"00000106"_s, u"0010"_s, 250.0, u"חיוב"_s, u"הוצאות"_s);
      account(num, u"00000107"_s, u"0001"_s, 300.0, u"זיכוי"_s);
      if (c.code) account(num, u"00000108"_s, QString::fromLatin1(c.code), c.sum, u"זיכוי"_s);
      const TransfareOutcome out = Transfare(num, kOffice);
      ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
      const QString sogTik = main().scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {out.tikNum}).toString();
      const FileDebt debt = ReadFileDebt(mainDb(), out.tikNum, sogTik, false);
      EXPECT_NEAR(debt.YetraNominal(), c.balance, 0.005);
      EXPECT_DOUBLE_EQ(debt.principal.Debt.Nominal, 1000.0);
    }
}

// A bills file whose bills do not add up to the principal lines of its account is refused,
// naming both sums and the line: neither debt is taken for the other.
TEST_F(TransfareTest, ABillsFileWhoseBillsAreNotItsPrincipalIsRefused) {
  tik(kC, u"1"_s, kOffice, u"1"_s);
  zoci(kC, u"01"_s, u"ראשון"_s, u"511111111"_s);
  kontSql(u"INSERT INTO \"CHECK\" (TIK_NUM, SHTAR_NUM, SHTAR_DT, SHTAR_SCHO) VALUES (?, '1', '2014-03-30', 600)"_s,
          {kC});
  account(kC, u"00000101"_s, u"0017"_s, 75.0);
  account(kC, u"00000102"_s, u"0000"_s, 1000.0);
  const TransfareOutcome out = Transfare(kC, kOffice);
  EXPECT_EQ(out.kind, K::Refused);
  EXPECT_TRUE(out.reason.contains(u"600"_s) && out.reason.contains(u"1000"_s) && out.reason.contains(u"שורה 2"_s))
      << out.reason.toStdString();
  EXPECT_EQ(rows(u"TIKIM"_s) + rows(u"CHECKS"_s) + rows(u"PEOLOT"_s), 0);
}

TEST_F(TransfareTest, ALineNoCodeOfTheOfficeCanCountIsRefusedByName) {
  tik(kA, u"2"_s, kOffice, u"1"_s);
  zoci(kA, u"01"_s, u"ראשון"_s, u"511111111"_s);
  account(kA, u"00000101"_s, u"0000"_s, 1000.0);
  account(kA, u"00000102"_s, u"0011"_s, 12.0);
  mainSql(u"UPDATE SOGPEOLA SET Hatakh = '' WHERE CODE = '086'"_s);
  TransfareOutcome out = Transfare(kA, kOffice);
  EXPECT_EQ(out.kind, K::Refused);
  EXPECT_TRUE(out.reason.contains(u"שורה 2"_s) && out.reason.contains(u"086"_s)) << out.reason.toStdString();
  EXPECT_EQ(rows(u"TIKIM"_s) + rows(u"KRANOT"_s) + rows(u"PEOLOT"_s), 0);
  // A mortgage keeps one deed: a second principal line is refused by its line.
  kontSql(u"DELETE FROM TNHSH"_s);
  kontSql(u"UPDATE TIK SET K = '3'"_s);
  account(kA, u"00000101"_s, u"0000"_s, 1000.0);
  account(kA, u"00000102"_s, u"0000"_s, 500.0);
  out = Transfare(kA, kOffice);
  EXPECT_EQ(out.kind, K::Refused);
  EXPECT_TRUE(out.reason.contains(u"שורה 2"_s)) << out.reason.toStdString();
  EXPECT_EQ(rows(u"MESHKNT"_s), 0);
}

// A new office's card lists every action the proceedings became; a code the office's list lacks
// refuses the file by name rather than store actions the card would not show.
TEST_F(TransfareTest, EveryProceedingsActionShowsOnTheNewFilesCard) {
  tik(kB, u"4"_s, kOffice, u"1"_s);  // type 06, the list of "01"
  zoci(kB, u"01"_s, u"בנק"_s, u"520000001"_s);
  haiav(kB, u"01"_s, u"אבן"_s, u"300000001"_s);
  const char* kinds[] = {"0001", "0014", "0050", "0058", "0059", "0060", "0061", "0073"};
  int n = 0;
  for (const char* k : kinds) proceeding(kB, u"%1"_s.arg(++n, 10, 10, QLatin1Char('0')), QString::fromLatin1(k), u"01"_s);
  mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE = '043'"_s);
  TransfareOutcome out = Transfare(kB, kOffice);
  EXPECT_EQ(out.kind, K::Refused);
  EXPECT_TRUE(out.reason.contains(u"043"_s)) << out.reason.toStdString();
  EXPECT_EQ(rows(u"TIKIM"_s) + rows(u"PEOLOT"_s), 0);

  FillStarterCodes(mainDb());
  out = Transfare(kB, kOffice);
  ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
  const ListQuery card = CardListQuery(CardList::Actions, out.tikNum, u"06"_s);
  Recordset listed = main().query(card.sql, card.params);
  QStringList codes;
  for (listed.moveFirst(); !listed.eof(); listed.moveNext())
    if (!listed.text(u"NAME"_s).isEmpty()) codes << listed.text(u"CODEPEOLA"_s);
  EXPECT_EQ(codes,
            (QStringList{u"031"_s, u"033"_s, u"009"_s, u"058"_s, u"062"_s, u"064"_s, u"043"_s, u"026"_s}));
}

// Whatever the kind (none at all among them), the principal line lands where the card reads
// the new file's debt.
TEST_F(TransfareTest, FileTypeFollowsTheExecutionOfficeKindAndItsPrincipalCounts) {
  const QList<std::pair<QVariant, QVariant>> kinds{
      {u"0"_s, u"07"_s}, {u"1"_s, u"01"_s}, {u"2"_s, u"02"_s}, {u"3"_s, u"08"_s},
      {u"4"_s, u"06"_s}, {u"5"_s, u"00"_s}, {QVariant(), QString()}, {u" "_s, QString()}};
  int serial = 10;
  for (const auto& [k, sogTik] : kinds) {
    const QString num = u"01%1140"_s.arg(++serial, 5, 10, QLatin1Char('0'));
    tik(num, k, kOffice, u"1"_s);
    zoci(num, u"01"_s, u"ז"_s, u"1"_s);
    account(num, u"00000101"_s, u"0000"_s, 1000.0);
    const TransfareOutcome out = Transfare(num, kOffice);
    ASSERT_EQ(out.kind, K::Transferred) << out.reason.toStdString();
    EXPECT_EQ(main().scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {out.tikNum}).toString(),
              sogTik.toString())
        << k.toString().toStdString();
    EXPECT_EQ(ReadFileDebt(mainDb(), out.tikNum, sogTik.toString(), false).principal.All.Nominal, 1000.0)
        << k.toString().toStdString();
  }
}

// The client is found by identity number only: a party without one never takes the client
// of an earlier file, and a new client is numbered after every LAKOH row, contacts included.
TEST_F(TransfareTest, ClientsAreMatchedOnlyByARealIdentityNumber) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, ID, Simon2) VALUES ('000003', 'ללא', '', '0'), "
          "('900001', 'איש קשר', '000000000', '1')"_s);
  tik(kA, u"1"_s, kOffice, u"1"_s);
  zoci(kA, u"01"_s, u"חדש"_s, QVariant());
  tik(kC, u"1"_s, kOffice, u"1"_s);
  zoci(kC, u"01"_s, u"אפסים"_s, u"000000000"_s);
  const TransfareRun run = transfer({kA, kC});
  ASSERT_EQ(run.count(K::Transferred), 2) << run.summary().toStdString();
  // New clients are numbered among the clients, not after the phone book's contact.
  EXPECT_EQ(run.files.at(0).lakohNum, u"000004"_s);
  EXPECT_TRUE(run.files.at(0).newClient);
  EXPECT_EQ(run.files.at(1).lakohNum, u"000005"_s);
  EXPECT_EQ(rows(u"LAKOH"_s), 4);
}

// The creditor is found among the clients by its identity number as nine digits on both sides,
// whichever side kept it without its leading zero; a longer number is never cut to fit.
TEST_F(TransfareTest, TheClientIsFoundByItsIdentityNumberWithOrWithoutItsLeadingZeros) {
  mainSql(
      u"INSERT INTO LAKOH (NUM, LNAME, ID, Simon2) VALUES ('000011', 'אחד', '11111111', '0'), "
      "('000012', 'שניים', '022222222', '0'), ('000013', 'ארוך', '12345678901', '0'), "
      "('000014', 'דרכון', 'AB1234', '0')"_s);
  const struct {
    const char* name;
    QString file;
    QString creditorId;
    QString client;  // empty: a new client
  } cases[]{
      {"kept without its zero", u"0100000011"_s, u"011111111"_s, u"000011"_s},
      {"sent without its zero", u"0100000021"_s, u"22222222 "_s, u"000012"_s},
      {"the end of a longer number", u"0100000031"_s, u"345678901"_s, {}},
      {"a passport", u"0100000041"_s, u"AB1234   "_s, u"000014"_s},
  };
  for (const auto& c : cases) {
    tik(c.file, u"1"_s, kOffice, u"1"_s);
    zoci(c.file, u"01"_s, u"זוכה"_s, c.creditorId);
    const TransfareOutcome out = Transfare(c.file, ReadOfficeOdNum());
    ASSERT_EQ(out.kind, K::Transferred) << c.name;
    // The creditor keeps the number as every identity number is kept, without the blanks sent.
    EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT ID FROM ZOCIM WHERE TIKNUM = ?"_s, {out.tikNum}).toString(),
              c.creditorId.trimmed())
        << c.name;
    if (c.client.isEmpty()) {
      EXPECT_TRUE(out.newClient) << c.name;
    } else {
      EXPECT_EQ(out.lakohNum, c.client) << c.name;
      EXPECT_FALSE(out.newClient) << c.name;
    }
  }
  EXPECT_EQ(rows(u"LAKOH"_s), 5);
}

}  // namespace
}  // namespace gvia
