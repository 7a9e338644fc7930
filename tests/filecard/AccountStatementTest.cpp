/*
 * Checks the HTML account statement of one file against a small planted database. SetUp stores the
 * VAT rate, the work date, three actions and two principal rows, and input() reads them back
 * through the card's own queries into the structure the statement takes. Three tests search the
 * lines AccountStatementLines returns; the last reads the bytes of the page WriteAccountStatement
 * leaves on disk. The expected fragments repeat the page's markup character by character, so a
 * changed width or tag in the statement fails them.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/text/CodePage1255.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/FileAccount.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The amounts here carry no dates, so no row needs the revaluation tables.
class AccountStatementTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    // The rate of 17 gives the 1,170.00 expected of the first principal row: 1000 plus 17 percent.
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    context().login.WorkDate = QDate(2024, 5, 1);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '03')"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('03','שכט')"_s);
    // The codes are stored under type 01 although the file is of type 03, because type 03 takes
    // its action codes from group 01. The three differ in Hatakh, which decides the table of the
    // page an action lands in.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES"
        " ('01','300','שכט1','ח','s1'), ('01','301','שכט2','ח','s2'), ('01','200','אגרה','ח','ag')"_s);
    // The numbers run across the classes: 00001 and 00003 are fees and 00002 is a fine, so a table
    // that printed stored numbers in place of its own count would show.
    mainSql(
        u"INSERT INTO PEOLOT (TIKNUM, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001','00001','300',10),"
        " ('000001','00002','200',20), ('000001','00003','301',30)"_s);
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, SHITATHISHOV, REM) VALUES"
        " ('000001','01',1000,'03',NULL,'הערה'), ('000001','02',500,'01','1',NULL)"_s);
  }
  // The type passed in steers the principal and action queries; the stored file stays type 03, so
  // a test can have the same file stated as a bills file. The field hozlp is left at its default
  // for the test to fill.
  AccountStatementInput input(const QString& sogTik) {
    AccountStatementInput in;
    in.tikNum = u"000001"_s;
    in.sogTik = sogTik;
    const QString path = context().paths.MainMdbPath;
    in.principal = CardPrincipalRows(path, in.tikNum, sogTik);
    in.checks = CardCheques(path, in.tikNum);
    in.actions = AccountActions(path, in.tikNum, sogTik);
    return in;
  }
};

TEST_F(AccountStatementTest, PrincipalRowsShowVatMethodAndRemark) {
  AccountStatementInput in = input(u"03"_s);
  const QStringList lines = AccountStatementLines(in);
  const QString page = lines.join(u'\n');
  EXPECT_TRUE(page.contains(u"<td width='25%'><font size='2'>03 - שכט(כולל מע'מ)</td>"_s));
  // A row stored without a method is revalued by method 0, and says so.
  EXPECT_TRUE(page.contains(
      u"<td width='12%' style='white-space:nowrap'><font size='2'>1,170.00</td>\n<td width='12%' style='white-space:nowrap'><font size='2'>1,170.00</td>\n"
      "<td width='15%'><font size='2'>0 - "_s));
  // Only the first row was planted with a remark; the second has NULL there.
  EXPECT_TRUE(page.contains(u"<td width='30%'><font size='2'>הערה</td>"_s));
  // Method 1 without a date keeps its amount and names its method.
  EXPECT_TRUE(page.contains(u"<td width='15%'><font size='2'>1 - הלנת שכר</td>"_s));
  // A principal of kind 01 gets no VAT, so 500 appears unchanged as both the stored and the
  // revalued amount.
  EXPECT_TRUE(page.contains(
      u"<td width='12%' style='white-space:nowrap'><font size='2'>500.00</td>\n<td width='12%' style='white-space:nowrap'><font size='2'>500.00</td>"_s));
  EXPECT_EQ(lines.first(), u"<html dir='ltr'>"_s);
  EXPECT_EQ(lines.last(), u"<hr>"_s);
}

TEST_F(AccountStatementTest, FeeActionsOfBothClassesAreNumberedTogetherAndEachCategoryRestarts) {
  AccountStatementInput in = input(u"03"_s);
  const QString page = AccountStatementLines(in).join(u'\n');
  // Paragraph texts are escaped: the apostrophes of the titles are written as &#39;.
  const qsizetype fees = page.indexOf(u"שכ&#39;&#39;ט בתיק (2+1)"_s);
  // The slices below start at this position, so the test stops here if the title is missing.
  ASSERT_GT(fees, 0);
  // Cutting the page from the fee title to the expenses title keeps a match in another table from
  // passing for one in this table.
  const QString feeTable = page.mid(fees, page.indexOf(u"הוצאות בתיק"_s) - fees);
  EXPECT_TRUE(feeTable.contains(u"1 )</td>\n<td width='5%'><font size='2'>00001"_s));
  // The second fee is 00003: the printed count goes 1, 2 while the stored number skips the fine
  // between them.
  EXPECT_TRUE(feeTable.contains(u"2 )</td>\n<td width='5%'><font size='2'>00003"_s));
  // The fines come before the fees on the page, so this slice ends where the fee title begins.
  const QString fines = page.mid(page.indexOf(u"אגרות בתיק"_s), fees - page.indexOf(u"אגרות בתיק"_s));
  EXPECT_TRUE(fines.contains(u"1 )</td>\n<td width='5%'><font size='2'>00002"_s));
}

TEST_F(AccountStatementTest, ExecutionOfficeLineAndBillsSectionFollowTheFile) {
  struct Case {
    const char* name;
    QString hozlp;
    bool line;
  };
  // The two digits before the first dash are the office: 00 counts as no office, just like an
  // empty number, and 12 brings the line.
  for (const Case& c : {Case{"office 00", u"00-12345-67-8"_s, false},
                        Case{"office 12", u"12-12345-67-8"_s, true}, Case{"none", QString(), false}}) {
    AccountStatementInput in = input(u"01"_s);
    in.hozlp = c.hozlp;
    const QString page = AccountStatementLines(in).join(u'\n');
    EXPECT_EQ(page.contains(u"תיק הוצל&#39;&#39;פ מספר: "_s), c.line) << c.name;
    // A bills file without cheques has the title and no table.
    EXPECT_TRUE(page.contains(u" שטרות/שיקים"_s)) << c.name;
    EXPECT_FALSE(page.contains(u"מס' שטר/שיק"_s)) << c.name;
  }
}

// The page is read without text mode, so the line endings are compared as they were written, and
// the Hebrew title is found only after decoding from code page 1255.
TEST_F(AccountStatementTest, PageIsWrittenInCodePage1255WithCrLf) {
  AccountStatementInput in = input(u"03"_s);
  const QString path = WriteAccountStatement(in);
  EXPECT_TRUE(path.endsWith(u"/PnemeQuery2.html"_s));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.startsWith("<html dir='ltr'>\r\n<body>\r\n"));
  EXPECT_TRUE(bytes.endsWith("<hr>\r\n"));
  EXPECT_TRUE(decodeCp1255(bytes).contains(u"דף חשבון בתיק"_s));
}

}  // namespace
}  // namespace gvia
