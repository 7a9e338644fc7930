#include <QDate>
#include <QFile>

#include "../../revaluation/RevaluationFixture.h"
#include "ReportTotals.h"
#include "comm/card/TikCard.h"
#include "comm/card/TikCardAccount.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/results/Rounding.h"
#include "reports/comm/CustomFilesReport.h"
#include "reports/comm/TikimMotaam2.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Execution-office files on a rising index (working date 01/06/2014):
// 0100000011: every kind of account line, unsorted, two on the last credit's day;
// 0200000022: no account line, a debt on the file record;
// 0300000033: its last stated balance is 0, so the file record's debt counts;
// 0400000044: archived; 0500000055: a creditor O'Brien whose name holds an apostrophe.
class CustomFilesReportTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    risingIndexAndYearlyPeriods(2011, 2014);
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('55555')"_s);
    kontSql(
        u"INSERT INTO TIK (NUM, K, Status, OD_NUM, SIMON, OPEN_DT, SCHUM_HOV, IDKUN_DT_S, OD_BANK, OD_SNIF, OD_HESHBON)"
        " VALUES ('0100000011','1','3','11111',NULL,'2012-05-01',NULL,NULL,'12','345','0000012345'),"
        " ('0200000022','2','3','55555','','2013-02-01','500.00','2013-01-01',NULL,NULL,NULL),"
        " ('0300000033','1','0','22222',NULL,'2013-03-01','800.00','2013-06-01',NULL,NULL,NULL),"
        " ('0400000044','1','3','11111','A','2013-04-01',NULL,NULL,NULL,NULL,NULL),"
        " ('0500000055','3',NULL,'11111','L','2013-05-01',NULL,NULL,NULL,NULL,NULL),"
        " ('0600000066','3',NULL,'11111',NULL,'2013-05-01',NULL,NULL,NULL,NULL,NULL)"_s);
    kontSql(
        u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0100000011','01','111','כהן','דן'),"
        " ('0100000011','02','112','אחר','א'), ('0200000022','01','222','אבן','גל'),"
        " ('0300000033','01','333','זהב','טל'), ('0400000044','01','444','ארכיב','א'),"
        " ('0500000055','01','555','O''Brien','P'), ('0600000066','01','666','O''Brien','P')"_s);
    kontSql(
        u"INSERT INTO HAIAV (NUM_TIK, NUM, ID, L_NAME, F_NAME, OD_NUM, HALUKA_K, TIK_HAL_NU) VALUES"
        " ('0100000011','01','901','לוי','רון','55555','2','0900000099'), ('0100000011','02','902','שני','בן',NULL,NULL,NULL),"
        " ('0200000022','01','903','חי','נס',NULL,'1',NULL), ('0300000033','01','904','רז','עד','00000',NULL,NULL),"
        " ('0400000044','01','905','ש','ש',NULL,NULL,NULL), ('0500000055','01','906','מ','מ',NULL,NULL,NULL),"
        " ('0600000066','01','907','נ','נ',NULL,NULL,NULL)"_s);
    kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0001','0001','המחאות'),"
            " ('0002','0003','פתוח'), ('0002','0000','סגור'), ('0009','0100','עיקול מטלטלין'),"
            " ('0006','0001','תקבול')"_s);
    kontSql(u"INSERT INTO TABLE_OD (TABLE_NUM, OD_NUM, OD_NAME) VALUES ('0038','11111','עו\"ד זוכה'),"
            " ('0038','55555','משרדנו')"_s);
    const char* lines[][8] = {
        // date, time, kind, code, amount, reference, balance
        {"2012-05-01", "12:00", "חיוב", "0099", "10", nullptr, "900", "x"},
        {"2012-01-10", "10:00", "חיוב", "0000", "1000", "פסק", "1000", "x"},
        {"2012-02-01", "10:00", "חיוב", "0010", "150.125", "שכ\"ט", nullptr, "x"},
        {"2012-02-01", "10:01", "חיוב", "0010", "40", "אגרה", nullptr, "x"},
        {"2012-02-01", "10:02", "חיוב", "0010", "7", nullptr, nullptr, "x"},
        {"2012-03-01", "10:00", "חיוב", "0012", "25", "", nullptr, "x"},
        {"2012-04-01", "10:00", "זיכוי", "0016", "100", "", nullptr, "x"},
        {"2012-05-01", "11:00", "זיכוי", "0001", "30", "", nullptr, "x"},
        {"2012-05-01", "09:00", "זיכוי", "0015", "50", "", nullptr, "x"},
        {"2014-05-01", "09:00", "זיכוי", "0001", "5", "", "880", "x"},  // after the range's end
    };
    for (const auto& l : lines)
      tnhsh(u"0100000011"_s, l[0], l[1], l[2], l[3], l[4], l[5], l[6]);
    tnhsh(u"0300000033"_s, "2013-01-01", "10:00", "חיוב", "0000", "800", "", "800");
    tnhsh(u"0300000033"_s, "2013-02-01", "10:00", "זיכוי", "0001", "800", "", "0");
    kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, K, BAKASHA_DT, MESIRA_DT) VALUES"
            " ('0100000011','1','0100','2013-01-05',NULL), ('0100000011','2','0200','2012-01-05','2012-02-01')"_s);
    filter_.workDate = QDate(2014, 6, 1);
    filter_.tnTo = QDate(2014, 1, 1);
    filter_.balanceDate = QDate(2014, 6, 1);
    filter_.sort = 3;
  }
  void tnhsh(const QString& tik, const char* date, const char* time, const char* kind, const char* code,
             const char* amount, const char* ref, const char* balance) {
    auto v = [](const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); };
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, KOD_TNUA, SCHUM, ASMACHTA, ITRA_HOV)"
            " VALUES (?,?,?,?,?,?,?,?)"_s,
            {tik, v(date), v(time), v(kind), v(code), QString::fromUtf8(amount).toDouble(), v(ref),
             balance ? QVariant(QString::fromUtf8(balance).toDouble()) : QVariant()});
  }
  QStringList files(const TReportsFilter& f) {
    QStringList out;
    const Recordset r = SelectCustomFiles(f, u"55555"_s).rows;
    for (const QVariantList& row : r.rows()) out << row.value(0).toString();
    return out;
  }
  static double revalued(double sum, const QDate& from, const QDate& to) {
    RevaluationRun run;
    return RoundCents(run.CourtInterest(sum, from, to).value, RoundMode::HalfAwayFromZero);
  }
  Recordset motaam() {
    return OpenQuery(context().paths.LocalMdbPath, u"SELECT * FROM T_TIKIM_MOTAAM2 ORDER BY LINE"_s);
  }
  TReportsFilter filter_;
};

TEST_F(CustomFilesReportTest, FiltersChooseTheFilesAndAreBound) {
  struct Case {
    const char* name;
    std::function<void(TReportsFilter&)> set;
    QStringList files;
  };
  const QStringList active{u"0100000011"_s, u"0200000022"_s, u"0300000033"_s, u"0600000066"_s};
  const Case cases[] = {
      {"default: unmarked files only", [](TReportsFilter&) {}, active},
      {"with the archive", [](TReportsFilter& f) { f.archiv = true; },
       {u"0100000011"_s, u"0200000022"_s, u"0300000033"_s, u"0400000044"_s, u"0600000066"_s}},
      {"archive only", [](TReportsFilter& f) { f.tikim = 2; }, {u"0400000044"_s}},
      {"range, both ends in",
       [](TReportsFilter& f) {
         f.tikim = 1;
         f.tikFrom = u"02-00000-02-2"_s;
         f.tikTo = u"03-00000-03-3"_s;
       },
       {u"0200000022"_s, u"0300000033"_s}},
      {"offices", [](TReportsFilter& f) { f.lishka = 1, f.lishkot = u"'03','01'"_s; },
       {u"0100000011"_s, u"0300000033"_s}},
      {"offices chosen with an empty list is every office", [](TReportsFilter& f) { f.lishka = 1; }, active},
      {"kinds by both forms", [](TReportsFilter& f) { f.sogim = 1, f.sogimList = u"'02','2','03','3'"_s; },
       {u"0200000022"_s, u"0600000066"_s}},
      {"the empty status", [](TReportsFilter& f) { f.status = 1, f.statusList = u"' ',''"_s; }, {u"0600000066"_s}},
      {"creditor name with an apostrophe",
       [](TReportsFilter& f) { f.zocim = 1, f.zociBy = 1, f.zociLname = u"O'Brien"_s, f.zociFname = u"P"_s; },
       {u"0600000066"_s}},
      {"debtor id", [](TReportsFilter& f) { f.hiavim = 1, f.haiavBy = 0, f.haiavId = u"903' OR '1'='1"_s; }, {}},
      {"creditor id typed with its leading zeros",
       [](TReportsFilter& f) { f.zocim = 1, f.zociBy = 0, f.zociId = u"000000222"_s; }, {u"0200000022"_s}},
      {"second debtor", [](TReportsFilter& f) { f.hiavNum = u"02"_s; }, {u"0100000011"_s}},
      {"office represents the creditor", [](TReportsFilter& f) { f.yezog = 1; }, {u"0200000022"_s}},
      {"office represents the debtor", [](TReportsFilter& f) { f.yezog = 2; }, {u"0100000011"_s}},
      {"bank account",
       [](TReportsFilter& f) { f.masav = 1, f.bank = u"12"_s, f.snif = u"345"_s, f.heshbon = u"0000012345"_s; },
       {u"0100000011"_s}},
      {"union under its parent",
       [](TReportsFilter& f) { f.ihud = 1, f.tikAihud = true, f.aihudTik = u"09-00000-09-9"_s; },
       {u"0100000011"_s}},
      {"not in a union: a debtor without a union mark is in none",
       [](TReportsFilter& f) { f.ihud = 2; }, {u"0200000022"_s, u"0300000033"_s, u"0600000066"_s}},
      {"opened between", [](TReportsFilter& f) { f.years = 1, f.openFrom = {2013, 1, 1}, f.openTo = {2013, 3, 1}; },
       {u"0200000022"_s, u"0300000033"_s}},
  };
  for (const Case& c : cases) {
    TReportsFilter f = filter_;
    c.set(f);
    EXPECT_EQ(files(f), c.files) << c.name;
  }
}

// A party without a first name (a company) is found by its name with the first-name box left
// empty, the creditor and the debtor alike.
TEST_F(CustomFilesReportTest, NameFilterFindsAPartyWithoutAFirstName) {
  kontSql(u"UPDATE ZOCI SET F_NAME = NULL WHERE NUM_TIK = '0300000033'"_s);
  kontSql(u"UPDATE HAIAV SET F_NAME = NULL WHERE NUM_TIK = '0200000022'"_s);
  TReportsFilter f = filter_;
  f.zocim = 1, f.zociBy = 1, f.zociLname = u"זהב"_s;
  EXPECT_EQ(files(f), QStringList{u"0300000033"_s});
  f = filter_;
  f.hiavim = 1, f.haiavBy = 1, f.haiavLname = u"חי"_s;
  EXPECT_EQ(files(f), QStringList{u"0200000022"_s});
  f.haiavFname = u"נס"_s;  // a first name the debtor does not have
  EXPECT_EQ(files(f), QStringList{});
}

TEST_F(CustomFilesReportTest, SummarySaysWhatWasChosen) {
  TReportsFilter f = filter_;
  f.tikim = 1;
  f.tikFrom = u"01-00000-00-0"_s;
  f.archiv = true;
  f.lishka = 1;
  f.lishkot = u"'01'"_s;
  f.sortText = u"מס' תיק הוצל\"פ"_s;
  EXPECT_EQ(SelectCustomFiles(f, {}).summary,
            u"רשימת התיקים בדו'ח היא לפי החתכים הבאים:\rתיקים בטווח מ- 01-00000-00-0 עד- 99-99999-99-9 ,כולל תיקים "
            "מהארכיב ,לשכות נבחרות מתוך ('01') ,כל הזמנים ,כל הסוגים ,כל המצבים , תנועות 'זיכוי' מתאריך:01/01/1900"
            " עד :01/01/2014\r , ממוין לפי :מס' תיק הוצל\"פ בסדר עולה."_s);
}

TEST_F(CustomFilesReportTest, RevaluedTableHoldsEachFilesFigures) {
  TReportsFilter f = filter_;
  f.zecoiCodes = true;
  f.zecoiCodeText = u"0001-תקבול"_s;
  const MotaamResult result = WriteTikimMotaam2(SelectCustomFiles(f, u"55555"_s), f);
  EXPECT_EQ(result.written, 4);
  EXPECT_EQ(result.tnuaMotaamName, u"0001-תקבול"_s);
  const Recordset r = motaam();
  ASSERT_EQ(r.recordCount(), 4);
  auto row = [&](int i, const char* field) { return r.rows()[i].value(r.fieldIndex(QString::fromLatin1(field))); };

  // The first file: each group of codes, the later credit of one day, the later balance line.
  EXPECT_EQ(row(0, "SUM_KRANOT").toDouble(), 1000.0);
  EXPECT_EQ(row(0, "SUM_SCHAR").toDouble(), 150.13);
  EXPECT_EQ(row(0, "SUM_HOSAOT").toDouble(), 47.0);  // the line without a reference too
  EXPECT_EQ(row(0, "SUM_AHER").toDouble(), 35.0);    // 0012 and 0099
  EXPECT_EQ(row(0, "SUM_ZECOI").toDouble(), 180.0);
  EXPECT_EQ(row(0, "SUM_TAKBUL").toDouble(), 30.0);
  EXPECT_EQ(row(0, "SUM_HAKTANOT").toDouble(), 50.0);
  EXPECT_EQ(row(0, "LAST_ZECOI").toDouble(), 30.0);
  EXPECT_EQ(row(0, "LAST_ZECOI_DT").toString(), u"2012-05-01"_s);
  EXPECT_NEAR(row(0, "YETRA").toDouble(), 1232.125 - 180.0, 1e-9);
  // The balance to today is the file's last one, stated after the range's end: the range
  // bounds the sums only.
  EXPECT_EQ(row(0, "YETRA_MESHORAKH").toDouble(), revalued(880, {2014, 5, 1}, {2014, 6, 1}));
  EXPECT_GT(row(0, "YETRA_MESHORAKH").toDouble(), 880);
  EXPECT_EQ(row(0, "SUM_TNUA_MOTAAM").toDouble(), 30.0);
  EXPECT_EQ(row(0, "SOG_NAME").toString(), u"המחאות"_s);
  EXPECT_EQ(row(0, "STATUS").toString(), u"פתוח"_s);
  EXPECT_EQ(row(0, "OD_ZOCI_NAME").toString(), u"עו\"ד זוכה"_s);
  EXPECT_EQ(row(0, "OD_HIAV_NAME").toString(), u"משרדנו"_s);
  EXPECT_EQ(row(0, "LAST_ALICH_CODE").toString(), u"0100"_s);
  EXPECT_EQ(row(0, "LAST_ALICH_NAME").toString(), u"עיקול מטלטלין"_s);
  EXPECT_EQ(row(0, "LAST_ALICH_DT").toString(), u"2013-01-05"_s);

  // No account line: zeros, no last credit; the balance to today is the file record's debt.
  EXPECT_EQ(row(1, "SUM_KRANOT").toDouble(), 0.0);
  EXPECT_TRUE(row(1, "LAST_ZECOI").isNull());
  EXPECT_EQ(row(1, "YETRA_MESHORAKH").toDouble(), revalued(500, {2013, 1, 1}, {2014, 6, 1}));
  EXPECT_EQ(row(1, "YETRA").toDouble(), 0.0);
  EXPECT_EQ(row(1, "STATUS").toString(), u"פתוח"_s);
  EXPECT_TRUE(row(1, "LAST_ALICH_CODE").isNull());

  // A last balance of 0 before the file record's date: the record's debt revalued from its date.
  EXPECT_EQ(row(2, "YETRA_MESHORAKH").toDouble(), revalued(800, {2013, 6, 1}, {2014, 6, 1}));
  EXPECT_EQ(row(2, "STATUS").toString(), u"סגור"_s);
  EXPECT_TRUE(row(2, "OD_HIAV_NAME").toString().isEmpty());  // lawyer 00000

  EXPECT_EQ(row(3, "STATUS").toString(), u"גנוז"_s);  // no status name
  for (int i = 0; i < 4; ++i) EXPECT_EQ(row(i, "SIMON").toString(), u"X"_s);
}

// File 1 has two creditors and two debtors; the selection takes the debtor asked for and the
// lowest creditor, so the file has one line and the printed count is of files.
TEST_F(CustomFilesReportTest, TheCountedReportHasOneLineForAFileOfSeveralParties) {
  TReportsFilter f = filter_;
  WriteTikimMotaam2(SelectCustomFiles(f, u"55555"_s), f);
  const report::Report r = TikimMotaam2Report(-1e12, 1e12, {}, {}, f.workDate);
  ASSERT_EQ(r.rows().recordCount(), 4);
  EXPECT_EQ(test::reportTotal(r, u"סה\"כ תיקים :"_s), u"4"_s);
}

TEST_F(CustomFilesReportTest, AFilePaidOffAfterItsRecordShowsItsLaterBalance) {
  tnhsh(u"0300000033"_s, "2013-09-01", "10:00", "זיכוי", "0001", "0", "", "0");
  TReportsFilter f = filter_;
  WriteTikimMotaam2(SelectCustomFiles(f, u"55555"_s), f);
  const Recordset r = motaam();
  ASSERT_EQ(r.recordCount(), 4);
  EXPECT_EQ(r.rows()[2].value(r.fieldIndex(u"NUM_TIK_HZLP"_s)).toString(), u"0300000033"_s);
  EXPECT_EQ(r.rows()[2].value(r.fieldIndex(u"YETRA_MESHORAKH"_s)).toDouble(), 0.0);
}

TEST_F(CustomFilesReportTest, TableIsReplacedAndInternalFilterKeepsPositions) {
  TReportsFilter f = filter_;
  WriteTikimMotaam2(SelectCustomFiles(f, {}), f);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LakohNum, TikHozlp, KISHOR) VALUES"
          " ('000002','02','000123','0300000033','K'), ('000001','02','000124','0300000033',NULL),"
          " ('000003','02','000123','0100000011','K')"_s);
  f.byPnemit = true;
  f.lakohNum = u"000123"_s;
  WriteTikimMotaam2(SelectCustomFiles(f, {}), f);
  // File 3's internal file with the lower number belongs to another client: only file 1.
  Recordset r = motaam();
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"NUM_TIK_HZLP"_s), u"0100000011"_s);
  EXPECT_EQ(r.toInt(u"LINE"_s), 1);
  f.lakohNum = u"124"_s;  // the file keeps its position in the selection
  WriteTikimMotaam2(SelectCustomFiles(f, {}), f);
  r = motaam();
  ASSERT_EQ(r.recordCount(), 1);
  EXPECT_EQ(r.text(u"NUM_TIK_HZLP"_s), u"0300000033"_s);
  EXPECT_EQ(r.toInt(u"LINE"_s), 3);
  f.lakohNum = u"000000"_s;
  f.kishor = u"K"_s;
  WriteTikimMotaam2(SelectCustomFiles(f, {}), f);
  r = motaam();
  ASSERT_EQ(r.recordCount(), 1);  // 0300000033's first internal file has no link number
  EXPECT_EQ(r.text(u"NUM_TIK_HZLP"_s), u"0100000011"_s);
}

TEST_F(CustomFilesReportTest, HtmlPageIsWellFormedAndCountsFilesWithoutBalance) {
  tnhsh(u"0200000022"_s, "2013-03-01", "10:00", "חיוב", "0000", "70", "", nullptr);  // no balance stated
  // The office is the lawyer of both sides of 0600000066.
  kontSql(u"UPDATE TIK SET OD_NUM = '55555' WHERE NUM = '0600000066'"_s);
  kontSql(u"UPDATE HAIAV SET OD_NUM = '55555' WHERE NUM_TIK = '0600000066'"_s);
  TReportsFilter f = filter_;
  f.balanceDate = QDate(2013, 12, 31);
  const QString path = workingFolder() + u"/TReportTikim.html"_s;
  const HtmlPageResult result = WriteCustomHtmlPage(SelectCustomFiles(f, u"55555"_s), f, u"55555"_s, path);
  EXPECT_EQ(result.files, 4);
  EXPECT_EQ(result.skippedBalances, 1);
  EXPECT_NEAR(result.hiovTotal, 1232.125 + 70 + 800, 1e-9);
  // 0300000033's file record (800 on 01/06/2013) is later than its last line (0 on 01/02/2013);
  // 0200000022's account states no balance, so its record's 500 of 01/01/2013 stands; only
  // 0600000066, with neither, is counted without a balance.
  EXPECT_NEAR(result.revaluedTotal,
              revalued(900, {2012, 5, 1}, {2013, 12, 31}) + revalued(800, {2013, 6, 1}, {2013, 12, 31}) +
                  revalued(500, {2013, 1, 1}, {2013, 12, 31}),
              0.006);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(page.contains(u"<meta charset='utf-8'>"_s));
  EXPECT_TRUE(page.contains(u"תאריך הדפסה: 31/12/2013"_s));
  EXPECT_EQ(page.count(u"<tr>"_s), page.count(u"</tr>"_s));
  EXPECT_EQ(page.count(u"<td"_s), page.count(u"</td>"_s));
  EXPECT_EQ(page.count(u"<font"_s), page.count(u"</font>"_s));
  // The side the office stands on: the debtor's lawyer, the creditor's lawyer, neither, both.
  for (const auto& [tik, side] : {std::pair{u"01-00000-01-1"_s, u"ח"_s}, std::pair{u"02-00000-02-2"_s, u"ז"_s},
                                  std::pair{u"03-00000-03-3"_s, QString()}, std::pair{u"06-00000-06-6"_s, u"ח"_s}})
    EXPECT_TRUE(page.contains(u"<font size='1'>%1</font></td>\r\n<td width='3%'><font size='1'>%2</font></td>"_s.arg(tik, side)))
        << tik.toStdString();
  EXPECT_TRUE(page.contains(u"<font size='1'>01-00000-01-1</font>"_s));
  EXPECT_TRUE(page.contains(u"900.00"_s));
  EXPECT_TRUE(page.endsWith(u"</html>\r\n"_s));
}

// The two custom reports over the same files, with the same dates, take each file's balance
// alike: of its last account line and its file record's debt, the one of the later date. A file
// with no account line stands at its record's debt; one whose record was updated after its last
// line, at the record's.
TEST_F(CustomFilesReportTest, ReportsOneAndTwoTakeTheSameLaterBalanceOfEachFile) {
  TReportsFilter f = filter_;
  f.tnTo = f.balanceDate;  // report 2's range reaches the balance date of report 1
  const CustomSelection selection = SelectCustomFiles(f, u"55555"_s);
  const HtmlPageResult one = WriteCustomHtmlPage(selection, f, u"55555"_s, workingFolder() + u"/T1.html"_s);
  WriteTikimMotaam2(selection, f);
  const Recordset two = motaam();
  double total2 = 0;
  for (const QVariantList& row : two.rows()) total2 += row.value(two.fieldIndex(u"YETRA_MESHORAKH"_s)).toDouble();
  EXPECT_EQ(one.files, two.recordCount());
  EXPECT_NEAR(one.revaluedTotal, total2, 0.01);
  EXPECT_NEAR(one.revaluedTotal,
              revalued(880, {2014, 5, 1}, {2014, 6, 1}) + revalued(500, {2013, 1, 1}, {2014, 6, 1}) +
                  revalued(800, {2013, 6, 1}, {2014, 6, 1}),
              0.01);
}

// Reports 1 and 2 and the file's card give one balance to today by one rule. File 7 is overpaid
// (1,000, then a credit of 1,500 on 01/01/2013: -500): it owes nothing and earns no interest, so
// -500.00 stands. File 8 states 700 on 01/02/2013, then a debit of 5 without a balance: it stands
// at the 700 stated, brought to the working date.
TEST_F(CustomFilesReportTest, ReportsOneAndTwoAndTheCardGiveOneBalanceToToday) {
  kontSql(u"INSERT INTO TIK (NUM, K, Status, OD_NUM, OPEN_DT) VALUES ('0700000077','1','3','11111','2012-01-01'),"
          " ('0800000088','1','3','11111','2012-01-01')"_s);
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0700000077','01','777','ז','ז'),"
          " ('0800000088','01','888','ח','ח')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0700000077','01','977','ט','ט'),"
          " ('0800000088','01','988','י','י')"_s);
  tnhsh(u"0700000077"_s, "2012-06-01", "10:00", "חיוב", "0000", "1000", "", "1000");
  tnhsh(u"0700000077"_s, "2013-01-01", "10:00", "זיכוי", "0001", "1500", "", "-500");
  tnhsh(u"0800000088"_s, "2013-02-01", "10:00", "חיוב", "0000", "700", "", "700");
  tnhsh(u"0800000088"_s, "2013-03-01", "10:00", "חיוב", "0011", "5", "", nullptr);
  TReportsFilter f = filter_;
  f.tikim = 1;
  f.tikFrom = u"07-00000-07-7"_s;
  f.tikTo = u"08-00000-08-8"_s;
  f.tnTo = f.balanceDate;
  const QDate today = f.workDate;
  const double expected[] = {-500.0, revalued(700, {2013, 2, 1}, today)};
  ASSERT_NEAR(expected[1], 826.34, 0.01);

  const CustomSelection selection = SelectCustomFiles(f, u"55555"_s);
  const HtmlPageResult one = WriteCustomHtmlPage(selection, f, u"55555"_s, workingFolder() + u"/T1.html"_s);
  EXPECT_EQ(one.files, 2);
  EXPECT_EQ(one.skippedBalances, 0);
  EXPECT_NEAR(one.revaluedTotal, expected[0] + expected[1], 0.006);
  WriteTikimMotaam2(selection, f);
  const Recordset two = motaam();
  ASSERT_EQ(two.recordCount(), 2);
  const Database kont = Database::open(context().paths.KontMdbPath);
  for (int i = 0; i < 2; ++i) {
    const QString tik = two.rows().at(i).value(two.fieldIndex(u"NUM_TIK_HZLP"_s)).toString();
    SCOPED_TRACE(tik.toStdString());
    const double balance = expected[tik == u"0700000077"_s ? 0 : 1];
    EXPECT_NEAR(two.rows().at(i).value(two.fieldIndex(u"YETRA_MESHORAKH"_s)).toDouble(), balance, 0.006);
    const AccountFigures card = ComputeAccountFigures(ReadAccountLines(kont, tik), QDate(1900, 1, 1), today,
                                                      std::nullopt, QDate(), today, courtInterestRevalue());
    ASSERT_TRUE(card.balance1.has_value());
    EXPECT_NEAR(*card.balance1, balance, 0.006);
  }
}

// A balance as of a date takes no file record updated after that date: as of 01/04/2013,
// 0300000033 stands at its last line (0 on 01/02/2013), not at its record's 800.00 of 01/06/2013.
TEST_F(CustomFilesReportTest, ARecordUpdatedAfterTheDateAskedIsNotTheBalanceThen) {
  TReportsFilter f = filter_;
  f.balanceDate = QDate(2013, 4, 1);
  const HtmlPageResult result =
      WriteCustomHtmlPage(SelectCustomFiles(f, u"55555"_s), f, u"55555"_s, workingFolder() + u"/T.html"_s);
  const double expected = revalued(900, {2012, 5, 1}, {2013, 4, 1}) + revalued(500, {2013, 1, 1}, {2013, 4, 1});
  EXPECT_NEAR(result.revaluedTotal, expected, 0.01);
  EXPECT_NEAR(result.revaluedTotal, 1535.22, 0.01);
}

// Report 1 applies the internal register's filter as report 2 does: with a client asked for, the
// page lists and totals that client's files only.
TEST_F(CustomFilesReportTest, HtmlPageTakesTheInternalFilter) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LakohNum, TikHozlp) VALUES ('000001','02','000123','0100000011'),"
          " ('000002','02','000124','0300000033')"_s);
  TReportsFilter f = filter_;
  f.balanceDate = QDate(2013, 12, 31);
  f.byPnemit = true;
  f.lakohNum = u"000123"_s;
  const QString path = workingFolder() + u"/TReportTikim.html"_s;
  const HtmlPageResult result = WriteCustomHtmlPage(SelectCustomFiles(f, {}), f, {}, path);
  EXPECT_EQ(result.files, 1);
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString page = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(page.contains(u"01-00000-01-1"_s));
  EXPECT_FALSE(page.contains(u"03-00000-03-3"_s));
  EXPECT_FALSE(page.contains(u"02-00000-02-2"_s));
}

}  // namespace
}  // namespace gvia
