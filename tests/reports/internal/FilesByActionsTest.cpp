#include <QDate>

#include "ReportTotals.h"
#include "TestSupport.h"
#include "core/report/Report.h"
#include "reports/internal/FilesByActions.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Five files: 1 (type 02, client 1) with two 013 actions on one day, a 019, a 013 after the
// range and a 021; 2 (type 08, client 2, closed) with a 013; 3 with a 013 but no creditor "01"
// (its "02" stands for it); 4 with only a 021 and 5 with no actions. The code 013 is kept under the lists 01 and 08 with
// different names, so an action joined on the code alone would come twice.
class FilesByActionsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES ('01','013','אזהרה','hz'),"
        " ('08','013','אזהרה כללי','hz'), ('01','019','תשלום','ts'), ('01','021','עיקול','hz')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik, TikHozlp, SIMON1) VALUES"
        " ('000002','000002','08','0200001233','1'), ('000001','000001','02','0112345145','0'),"
        " ('000003','000001','02','0112345146','0'), ('000004','000001','02','0112345147','0'),"
        " ('000005','000001','02',NULL,'0')"_s);
    for (const char* t : {"000001", "000002", "000004", "000005"})
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'בנק', 'ז')"_s,
              {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000003','02','אחר','ז')"_s);
    for (const char* t : {"000001", "000002", "000003", "000004", "000005"})
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, '01', 'כהן', ?)"_s,
              {QString::fromLatin1(t), QString::fromLatin1(t)});
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
        " ('000001','00001','013','2024-02-01',100), ('000001','00002','013','2024-02-01',50),"
        " ('000001','00003','019','2024-02-05',30), ('000001','00004','013','2024-03-10',1),"
        " ('000001','00005','021','2024-02-02',7), ('000002','00001','013','2024-02-03',20),"
        " ('000003','00001','013','2024-02-01',9), ('000004','00001','021','2024-02-10',5)"_s);
  }
  FilesByActionsChoice choice(bool detailed = false) {
    FilesByActionsChoice c;
    c.codes = {u"013"_s, u"019"_s};
    c.from = QDate(2024, 2, 1);
    c.to = QDate(2024, 2, 29);
    c.detailed = detailed;
    return c;
  }
  static QStringList rowsOf(const Recordset& r, const QStringList& fields) {
    QStringList out;
    for (int i = 0; i < r.recordCount(); ++i) {
      QStringList cells;
      for (const QString& f : fields) cells << r.rows()[i].value(r.fieldIndex(f)).toString();
      out << cells.join(u'|');
    }
    return out;
  }
  QStringList summary(const FilesByActionsChoice& c) {
    return rowsOf(FilesByActionsRows(mainDb(), c), {u"TIKIM.TIKNUM"_s, u"CODEPEOLA"_s, u"TARPEOLA"_s});
  }
};

TEST_F(FilesByActionsTest, SummaryGivesOneRowPerFileCodeAndDayInOrder) {
  FilesByActionsChoice c = choice();
  EXPECT_EQ(summary(c), (QStringList{u"000001|013|2024-02-01"_s, u"000001|019|2024-02-05"_s,
                                     u"000002|013|2024-02-03"_s, u"000003|013|2024-02-01"_s}));
  c.sort = 1;
  EXPECT_EQ(summary(c), (QStringList{u"000001|013|2024-02-01"_s, u"000003|013|2024-02-01"_s,
                                     u"000002|013|2024-02-03"_s, u"000001|019|2024-02-05"_s}));
}

TEST_F(FilesByActionsTest, DetailedListsEachActionOnceWithItsOwnListsName) {
  const Recordset r = FilesByActionsRows(mainDb(), choice(true));
  EXPECT_EQ(rowsOf(r, {u"TIKIM.TIKNUM"_s, u"CODE"_s, u"NAME"_s, u"SCOM"_s}),
            (QStringList{u"000001|013|אזהרה|100"_s, u"000001|013|אזהרה|50"_s, u"000001|019|תשלום|30"_s,
                         u"000002|013|אזהרה כללי|20"_s, u"000003|013|אזהרה|9"_s}));
  EXPECT_EQ(rowsOf(r, {u"ZOCIM.LNAME"_s, u"HIAVIM.FNAME"_s}).value(3), u"בנק|000002"_s);
  // A file without creditor "01" is listed with its lowest-numbered creditor.
  EXPECT_EQ(rowsOf(r, {u"ZOCIM.LNAME"_s, u"HIAVIM.FNAME"_s}).value(4), u"אחר|000003"_s);
}

TEST_F(FilesByActionsTest, FileFiltersAreApplied) {
  mainSql(u"UPDATE TIKIM SET SIMON1 = '' WHERE TikNum = '000001'"_s);
  struct Case {
    const char* name;
    std::function<void(FilesByActionsChoice&)> set;
    QStringList files;
  };
  const Case cases[] = {
      {"closed status", [](auto& c) { c.status = 1; }, {u"000002"_s}},
      // A file whose status was never written (here blank) shows as active on its card.
      {"active status", [](auto& c) { c.status = 0; }, {u"000001"_s, u"000001"_s, u"000003"_s}},
      {"type 08 only", [](auto& c) { c.sogim = {u"08"_s}; }, {u"000002"_s}},
      {"file numbers typed short", [](auto& c) { c.tikRange = {{u"2"_s, u"3"_s}}; }, {u"000002"_s, u"000003"_s}},
      {"execution numbers with dashes",
       [](auto& c) { c.hozlpRange = {{u"01-00000-00-0"_s, u"01-99999-99-9"_s}}; },
       {u"000001"_s, u"000001"_s, u"000003"_s}},
      {"one client", [](auto& c) { c.lakohNum = u"1"_s; }, {u"000001"_s, u"000001"_s, u"000003"_s}},
  };
  for (const Case& k : cases) {
    FilesByActionsChoice c = choice();
    k.set(c);
    QStringList files;
    for (const QString& row : summary(c)) files << row.section(u'|', 0, 0);
    EXPECT_EQ(files, k.files) << k.name;
  }
}

TEST_F(FilesByActionsTest, NotDoneListsFilesWithoutTheCodesInTheRange) {
  FilesByActionsChoice c = choice();
  c.notDone = true;
  c.codes = {u"013"_s};
  EXPECT_EQ(summary(c), (QStringList{u"000004||"_s, u"000005||"_s}));
  c.detailed = true;
  const Recordset r = FilesByActionsRows(mainDb(), c);
  EXPECT_EQ(rowsOf(r, {u"TIKIM.TIKNUM"_s, u"CODE"_s, u"SCOM"_s}),
            (QStringList{u"000004|021|5"_s, u"000005||"_s}));
}

// An action without a date was done all the same: the screen's whole range (its first day to
// the working date) counts it on either side; a narrower range cannot place it.
TEST_F(FilesByActionsTest, AnActionWithoutADateCountsUnderTheWholeRange) {
  context().login.WorkDate = QDate(2024, 6, 30);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
      u"('000004','00002','013',NULL,3),"
      " ('000005','00001','013','',4)"_s);
  const struct {
    const char* name;
    QDate from, to;
    bool notDone;
    QStringList files;
  } cases[]{
      {"done, whole range", QDate(1900, 1, 1), QDate(2024, 6, 30), false, {u"000004"_s, u"000005"_s}},
      {"done, a month", QDate(2024, 2, 1), QDate(2024, 2, 29), false, {}},
      {"not done, whole range", QDate(1900, 1, 1), QDate(2024, 6, 30), true, {}},
      {"not done, a month", QDate(2024, 2, 1), QDate(2024, 2, 29), true, {u"000004"_s, u"000005"_s}},
  };
  for (const auto& k : cases) {
    FilesByActionsChoice c = choice();
    c.codes = {u"013"_s};
    c.from = k.from;
    c.to = k.to;
    c.notDone = k.notDone;
    // Of the two files whose 013 has no date (the others have theirs in February).
    QStringList files;
    for (const QString& row : summary(c))
      if (row.startsWith(u"000004"_s) || row.startsWith(u"000005"_s)) files << row.section(u'|', 0, 0);
    files.removeDuplicates();
    EXPECT_EQ(files, k.files) << k.name;
  }
}

// File 1 has three actions of the chosen codes in the range, on two days: it is one file in
// both totals, the detailed report's row per action and the summary's row per code and day.
TEST_F(FilesByActionsTest, EachFileIsCountedOnceWhateverItsRows) {
  for (const bool detailed : {false, true}) {
    const report::Report r = FilesByActionsReport(mainDb(), choice(detailed), QDate(2024, 3, 1));
    ASSERT_GT(r.rows().recordCount(), 3) << "file 1 has several rows";
    EXPECT_EQ(test::reportTotal(r, u"סה\"כ תיקים :"_s), u"3"_s) << (detailed ? "detailed" : "summary");
  }
}

TEST_F(FilesByActionsTest, TitlesAndReportTotals) {
  FilesByActionsChoice c = choice();
  c.to = QDate(2014, 5, 15);
  c.from = QDate(1900, 1, 1);
  EXPECT_EQ(FilesByActionsTitle(c),
            u"רשימת תיקים על פי ,       סוגי הליכים שנעשו בתיקים מבין ((פעולה=013) וגם- (פעולה=019)), מ- תאריך "
            "(01/01/1900) עד תאריך : (15/05/2014)."_s);
  c.detailed = true;
  c.lakohNum = u"7"_s;
  c.lakohName = u"לוי דן"_s;
  EXPECT_TRUE(FilesByActionsTitle(c).endsWith(u". עבור לקוח מס' : 000007 - לוי דן"_s)) << FilesByActionsTitle(c).toStdString();
  EXPECT_EQ(AlichListText({u"013"_s, u"019"_s}), u"(013) וגם (019)"_s);
  EXPECT_EQ(AlichTitleText({u"021"_s}, true), u"(פעולה<>021)"_s);

  const QString html = FilesByActionsReport(mainDb(), choice(true), QDate(2024, 3, 1)).html();
  EXPECT_TRUE(html.contains(u"01/03/2024"_s));
  EXPECT_TRUE(html.contains(u"209.00"_s)) << "the sum of the five actions";
  EXPECT_TRUE(html.contains(u"01-12345-14-5"_s));
}

}  // namespace
}  // namespace gvia
