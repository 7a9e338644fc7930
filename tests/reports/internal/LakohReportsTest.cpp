#include <QDate>

#include "TestSupport.h"
#include "core/report/Report.h"
#include "filecard/FileAccount.h"
#include "reports/internal/LakohReports.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Client 000001 has a file of type 02 (action list 01) with two debtors and a file of type 08
// (its own action list); client 000002 has one file. The code 050 is kept under both lists with
// different classes, so an action read through the wrong list, or through both, shows.
class LakohReportsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES"
        " ('01','050','התקבל מלקוח','tl'), ('08','050','התקבל מלקוח','tl'),"
        " ('01','051','הועבר לפקדון','tap'), ('01','052','תשלום בתיק','ts'),"
        " ('01','060','הועבר לשכ\"ט','tas'), ('08','060','הועבר לפקדון','tap'),"
        " ('01','061','הועבר להוצאות','TAH')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik, TikHozlp) VALUES"
        " ('000001','000001','02','0112345145'), ('000002','000001','08','0200001233'),"
        " ('000003','000002','02',NULL)"_s);
    mainSql(
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES"
        " ('000001','01','כהן','דן'), ('000001','02','לוי','רון'), ('000002','01','מזרחי','טל'),"
        " ('000003','01','שמש','אבי')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
        // file 1: payments
        " ('000001','00001','050','2024-02-01',100), ('000001','00002','051','2024-02-10',40),"
        " ('000001','00003','052','2024-02-12',30), ('000001','00004','050','2024-02-15',-5),"
        " ('000001','00005','050','2024-03-01',999), ('000001','00006','050','2024-02-29',7),"
        // file 1: fees, the first before the range, one after, one negative inside
        " ('000001','00007','060','2024-01-15',10), ('000001','00008','060','2024-02-05',20),"
        " ('000001','00009','060','2024-02-20',-3), ('000001','00010','060','2024-03-05',11),"
        " ('000001','00011','061','2024-02-07',12.5),"
        // file 2 (type 08): 050 is 'tl' there, 060 is a deposit there
        " ('000002','00001','050','2024-02-03',200), ('000002','00002','060','2024-02-04',60),"
        // another client's file
        " ('000003','00001','050','2024-02-02',500), ('000003','00002','060','2024-02-02',50)"_s);
  }
  Recordset rows(LakohReportKind kind, const QString& client = u"000001"_s) {
    return LakohReportRows(mainDb(), kind, client, QDate(2024, 2, 1), QDate(2024, 2, 29));
  }
  static QStringList column(const Recordset& r, const QString& field) {
    QStringList out;
    const int c = r.fieldIndex(field);
    for (const QVariantList& row : r.rows()) out << row.value(c).toString();
    return out;
  }
};

TEST_F(LakohReportsTest, PaymentReportsListEachActionOnceInDateOrder) {
  const Recordset tshlom = rows(LakohReportKind::TshlomLakoh);
  // The correction of -5 included, main debtor only, both range ends included, each action once
  // although its code is kept under two lists; 060 of the type-08 file is a deposit in its own list.
  EXPECT_EQ(column(tshlom, u"TIKNUM"_s),
            (QStringList{u"000001"_s, u"000002"_s, u"000002"_s, u"000001"_s, u"000001"_s, u"000001"_s}));
  EXPECT_EQ(column(tshlom, u"SCOM"_s), (QStringList{u"100"_s, u"200"_s, u"60"_s, u"40"_s, u"-5"_s, u"7"_s}));
  EXPECT_EQ(column(tshlom, u"LNAME"_s),
            (QStringList{u"כהן"_s, u"מזרחי"_s, u"מזרחי"_s, u"כהן"_s, u"כהן"_s, u"כהן"_s}));
  const LakohTshlomTotals totals = LakohTshlomTotalsOf(tshlom);
  EXPECT_DOUBLE_EQ(totals.received, 302);
  EXPECT_DOUBLE_EQ(totals.passedOn, 100);

  const Recordset tik = rows(LakohReportKind::TshlomTikLakoh);
  EXPECT_EQ(column(tik, u"SCOM"_s), QStringList{u"30"_s});

  // A from date after the to date selects nothing.
  EXPECT_EQ(LakohReportRows(mainDb(), LakohReportKind::TshlomLakoh, u"000001"_s, QDate(2024, 3, 1),
                            QDate(2024, 2, 1))
                .recordCount(),
            0);
}

// The payments as the files' cards count them: a file whose debtor 01 was deleted (or that has
// no debtor) and a correction with a negative sum are in the rows and in the totals.
TEST_F(LakohReportsTest, PaymentsOfAFileWithoutDebtor01AndCorrectionsCount) {
  mainSql(u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik) VALUES ('000004','000002','02'), ('000005','000002','02')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000004','02','ערב')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
          " ('000004','00001','050','2024-02-05',700), ('000003','00003','050','2024-02-06',-200),"
          " ('000005','00001','052','2024-02-07',80)"_s);
  const Recordset r = rows(LakohReportKind::TshlomLakoh, u"000002"_s);
  EXPECT_EQ(column(r, u"TIKNUM"_s), (QStringList{u"000003"_s, u"000004"_s, u"000003"_s}));
  EXPECT_EQ(column(r, u"LNAME"_s), (QStringList{u"שמש"_s, u"ערב"_s, u"שמש"_s}));
  EXPECT_DOUBLE_EQ(LakohTshlomTotalsOf(r).received, 1000);
  EXPECT_EQ(column(rows(LakohReportKind::TshlomTikLakoh, u"000002"_s), u"TIKNUM"_s), QStringList{u"000005"_s})
      << "a file with no debtor at all";
}

// File 1 hands 300 over to its client (099, class tal) beside its deposit: the report lists the
// hand-over and totals it under its own caption with the figure the file's card shows, and the
// deposit's and the received totals stay as they were.
TEST_F(LakohReportsTest, AHandOverToTheClientIsListedAndTotalledAsTheCardShowsIt) {
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES ('01','099','הועבר ללקוח','tal')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
          " ('000001','00012','099','2024-02-11',300), ('000001','00013','099','2024-03-11',44)"_s);
  const Recordset r = rows(LakohReportKind::TshlomLakoh);
  EXPECT_EQ(column(r, u"CODEPEOLA"_s).count(u"099"_s), 1) << "the hand-over in the range";
  const report::Report shown = LakohReport(mainDb(), LakohReportKind::TshlomLakoh, u"000001"_s, u"x"_s,
                                           QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 5, 6));
  QStringList footer;
  for (const QList<report::Label>& line : shown.decl().reportFooter.lines) {
    QStringList texts;
    for (const report::Label& label : line) texts << label.caption;
    footer << texts.join(u'|');
  }
  EXPECT_EQ(footer, (QStringList{u"סה\"כ התקבל :|302.00 ₪"_s, u"סה\"כ הועבר :|100.00 ₪"_s,
                                 u"סה\"כ הועבר ללקוח :|300.00 ₪"_s}));
  // The card over the range's actions alone: the hand-over after it is left out.
  mainSql(u"DELETE FROM PEOLOT WHERE TikNum = '000001' AND substr(TARPEOLA,1,10) > '2024-02-29'"_s);
  EXPECT_DOUBLE_EQ(LawyerClientAccount(mainDb(), u"000001"_s, u"02"_s, false).Hohzar.Nominal, 300);
}

TEST_F(LakohReportsTest, CollectionReportsGiveOneRowPerFileWithinTheRange) {
  struct Case {
    LakohReportKind kind;
    QStringList files, sums, lastDates;
  };
  const Case cases[] = {
      // Fees: file 1 only (060 is a deposit in file 2's list); the action before the range
      // and the one after it are left out; the negative one inside counts; one row although
      // the file has two debtors.
      {LakohReportKind::RecozLakohTAS, {u"000001"_s}, {u"17"_s}, {u"2024-02-20"_s}},
      // Deposits: 051 in file 1 and 060 in file 2.
      {LakohReportKind::RecozLakohTAP, {u"000001"_s, u"000002"_s}, {u"40"_s, u"60"_s},
       {u"2024-02-10"_s, u"2024-02-04"_s}},
      // Expenses: the class is stored in capitals and still matches.
      {LakohReportKind::RecozLakohTAH, {u"000001"_s}, {u"12.5"_s}, {u"2024-02-07"_s}},
  };
  for (const Case& c : cases) {
    const Recordset r = rows(c.kind);
    SCOPED_TRACE(LakohReportTitle(c.kind).toStdString());
    EXPECT_EQ(column(r, u"TIKNUM"_s), c.files);
    EXPECT_EQ(column(r, u"Sum_SCOM"_s), c.sums);
    EXPECT_EQ(column(r, u"Max_TARPEOLA"_s), c.lastDates);
    EXPECT_EQ(column(r, u"NUMINTIK"_s).count(u"01"_s), c.files.size());
  }
}

TEST_F(LakohReportsTest, TheReportCarriesItsCaptionsTotalsAndWorkingDate) {
  const report::Report tshlom =
      LakohReport(mainDb(), LakohReportKind::TshlomLakoh, u"000001"_s, u"000001 - כהן דן"_s,
                  QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 5, 6));
  const QString html = tshlom.html();
  for (const QString& text : {u"06/05/2024"_s, u"000001 - כהן דן"_s, u"מתאריך: 01/02/2024  עד תאריך: 29/02/2024"_s,
                              u"302.00 ₪"_s, u"100.00 ₪"_s, u"01-12345-14-5"_s})
    EXPECT_TRUE(html.contains(text)) << text.toStdString();

  const QString recoz = LakohReport(mainDb(), LakohReportKind::RecozLakohTAP, u"000001"_s, u"x"_s,
                                    QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 5, 6))
                            .html();
  EXPECT_TRUE(recoz.contains(u"דו'ח ריכוז גבית פקדון מתיקי לקוח"_s));
  EXPECT_TRUE(recoz.contains(u"₪ 100.00"_s) || recoz.contains(u"₪100.00"_s));

  // A client with no actions in the range gets an empty report with zero totals.
  const QString empty = LakohReport(mainDb(), LakohReportKind::TshlomLakoh, u"000009"_s, u"x"_s,
                                    QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 5, 6))
                            .html();
  EXPECT_TRUE(empty.contains(u"0.00 ₪"_s));
}

}  // namespace
}  // namespace gvia
