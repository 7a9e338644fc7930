#include <QDate>

#include "ReportTotals.h"
#include "core/data/DataAccess.h"
#include "reports/comm/ProceedingsReport.h"
#include "TestSupport.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Files 01 (kind 0100 on 10/01 and 0200 in 2024), 02 (kind 0100 in 2024 only), 03 (no
// proceeding), 04 (marked), and a proceeding of a kind outside the list.
class ProceedingsReportTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0009','0100','עיקול'), ('0009','0200','מאסר')"_s);
    kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0100000011',NULL), ('0200000022',NULL), ('0300000033',''),"
            " ('0400000044','A')"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, F_NAME, L_NAME) VALUES ('0100000011','02','ב','שני'),"
            " ('0100000011','01',NULL,'כהן')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, F_NAME, L_NAME) VALUES ('0200000022','01','דנה','לוי')"_s);
    alich(u"0100000011"_s, u"1"_s, u"0100"_s, u"2025-01-10"_s, u"2025-01-20"_s, u"012"_s);
    alich(u"0100000011"_s, u"2"_s, u"0200"_s, u"2024-03-01"_s, QVariant(), u"013"_s);
    alich(u"0200000022"_s, u"3"_s, u"0100"_s, u"2024-06-30"_s, QVariant(), u"012"_s);
    alich(u"0200000022"_s, u"4"_s, u"0999"_s, u"2024-07-30"_s, QVariant(), u"012"_s);
    alich(u"0400000044"_s, u"5"_s, u"0100"_s, u"2023-01-01"_s, QVariant(), u"012"_s);
  }
  void alich(const QString& tik, const QString& num, const QString& k, const QString& date, const QVariant& mesira,
             const QString& status) {
    kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, K, BAKASHA_DT, MESIRA_DT, STATUS_K) VALUES (?,?,?,?,?,?)"_s,
            {tik, num, k, date, mesira, status});
  }
  QStringList result(const char* field = "NUM_TIK_HZLP") {
    QStringList out;
    const Recordset r = OpenQuery(context().paths.LocalMdbPath, u"SELECT * FROM PEOLA_RESULT ORDER BY NUM_TIK_HZLP"_s);
    for (const QVariantList& row : r.rows()) {
      const QVariant v = row.value(r.fieldIndex(QString::fromLatin1(field)));
      out << (v.isNull() ? u"-"_s : v.toString());
    }
    return out;
  }
};

TEST_F(ProceedingsReportTest, DoneProceedingsByKindDateDeliveryAndStatus) {
  ProceedingsDone cut;
  cut.from = QDate(2024, 1, 1);
  cut.to = QDate(2025, 1, 10);
  cut.kinds = u"'0100','0200'"_s;
  auto files = [&] {
    QStringList out;
    const Recordset r = ProceedingsDoneRows(cut);
    for (const QVariantList& row : r.rows()) out << row.value(r.fieldIndex(u"NUM"_s)).toString();
    return out;
  };
  EXPECT_EQ(files(), (QStringList{u"2"_s, u"1"_s, u"3"_s}));  // not 2023, not a kind outside the list
  EXPECT_EQ(ProceedingsDoneRows(cut).rows()[0].last().toString(), u"0009 מאסר"_s);
  cut.byDelivery = true;
  EXPECT_EQ(files(), QStringList{u"1"_s});
  cut.withDelivery = false;
  EXPECT_EQ(files(), (QStringList{u"2"_s, u"3"_s}));
  cut.byDelivery = false;
  cut.byStatus = true;
  cut.statuses = u"'013'"_s;
  EXPECT_EQ(files(), QStringList{u"2"_s});
  EXPECT_EQ(ProceedingsDoneTitle(cut), u"הליכים שנעשו בין 01/01/2024 לבין 10/01/2025 , עם סטטוס = '013'"_s);
  cut.statuses.clear();  // ticked with an empty list: no status filter
  EXPECT_EQ(files().size(), 3);
}

// A row per proceeding: file 01 has two in the range and is one file under the count.
TEST_F(ProceedingsReportTest, DoneProceedingsCountEachFileOnce) {
  ProceedingsDone cut;
  cut.from = QDate(2024, 1, 1);
  cut.to = QDate(2025, 1, 10);
  cut.kinds = u"'0100','0200'"_s;
  const report::Report r = ProceedingsDoneReport(cut, QDate(2025, 1, 10));
  ASSERT_EQ(r.rows().recordCount(), 3);
  EXPECT_EQ(test::reportTotal(r, u"מספר התיקים :"_s), u"2"_s);
}

TEST_F(ProceedingsReportTest, KindNotDoneListsEveryUnmarkedFileWithoutIt) {
  // Done on the last day of the range: not listed; the file without proceedings is.
  EXPECT_EQ(BuildKindNotDone(u"0100 - עיקול"_s, QDate(2024, 6, 1), QDate(2024, 6, 30)), 2);
  EXPECT_EQ(result(), (QStringList{u"0100000011"_s, u"0300000033"_s}));
  EXPECT_EQ(result("ZOCI_NAME"), (QStringList{u" כהן"_s, u"-"_s}));  // the lowest creditor, first name first
  EXPECT_EQ(KindNotDoneTitle({}, u"0100 - עיקול"_s, QDate(2024, 6, 1), QDate(2024, 6, 30)),
            u".\rב)  שלא בוצע בהם הליך (0100 - עיקול) מתאריך: 01/06/2024 עד תאריך: 30/06/2024."_s);
}

TEST_F(ProceedingsReportTest, FilesWithoutProceedingsForAPeriod) {
  struct Case {
    QDate work;
    int years, months;
    std::optional<QDate> cutOff;
  };
  const Case cases[] = {{{2025, 3, 15}, 0, 0, QDate(2025, 3, 15)},
                        {{2025, 3, 15}, 1, 5, QDate(2023, 10, 15)},
                        {{2025, 3, 15}, 0, 12, QDate(2024, 3, 15)},
                        {{2025, 3, 31}, 0, 1, QDate(2025, 2, 28)},
                        {{2025, 5, 31}, 0, 3, QDate(2025, 2, 28)},
                        {{2028, 2, 29}, 1, 0, QDate(2027, 2, 28)},
                        {{2024, 7, 31}, 0, 5, QDate(2024, 2, 29)},
                        {QDate(), 0, 1, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ProceedingsCutOff(c.work, c.years, c.months), c.cutOff);

  // Since 01/01/2025 file 01 has a proceeding; 02's latest listed kind is 0100 (0999 is not a
  // kind of the list), without a delivery; 03 has none at all; 04 is listed by its proceeding.
  EXPECT_EQ(BuildFilesWithoutProceedings(QDate(2025, 1, 1)), 3);
  EXPECT_EQ(result(), (QStringList{u"0200000022"_s, u"0300000033"_s, u"0400000044"_s}));
  EXPECT_EQ(result("K_NAME"), (QStringList{u"עיקול"_s, u"-"_s, u"עיקול"_s}));
  EXPECT_EQ(result("MESIRA_DT"), (QStringList{u"-"_s, u"-"_s, u"-"_s}));  // empty, not a made-up date
  EXPECT_EQ(result("HIAV_NAME"), (QStringList{u"דנה לוי"_s, u"-"_s, u"-"_s}));
  const report::Report r = ProceedingsResultReport(true, FilesWithoutProceedingsTitle(0, 2, QDate(2025, 3, 1)),
                                                   QDate(2025, 3, 1));
  EXPECT_EQ(r.rows().recordCount(), 3);
  EXPECT_EQ(test::reportTotal(r, u"מספר התיקים :"_s), u"3"_s);
  EXPECT_TRUE(r.html().contains(u"תקופה עד- (0)  שנים ו- (2) חודשים מיום : 01/03/2025"_s));
}

}  // namespace
}  // namespace gvia
