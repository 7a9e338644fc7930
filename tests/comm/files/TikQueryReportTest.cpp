#include <gtest/gtest.h>

#include <QFile>
#include <QXmlStreamReader>

#include "TestSupport.h"
#include "comm/files/TikQueryReport.h"
#include "core/data/Database.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QString kTik = u"0112345145"_s;
const QString kHostile = u"<script>alert('x')</script> & \"בע\"מ\""_s;

// One execution-office file with a row in every table the report reads. Rows go in out of
// order (creditors 02 before 01, principal sums 03, 01, 02, transactions by date backwards),
// names carry markup, and one request number was filed on two dates.
class TikQueryReportTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    for (const char* sql : {
             "INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0001', '0002', 'שטרות'),"
             " ('0020', '0001', 'תל אביב'), ('0004', '01', 'קרן <א>'), ('0002', '0003', 'פתוח')",
             "INSERT INTO TIK (NUM, K, OPEN_DT, Status, S_HOV_IN_P, AGRA_K, AGRA, SCHUM_HOV, IDKUN_DT_S, IKUV_KSF,"
             " IKUV_KSF_S) VALUES ('0112345145', '2', '2014-01-05', '3', '1000.50', '1', '25.00', '2000.00',"
             " '2014-01-01', '1', '300.00')",
             "INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME, F_NAME, ID) VALUES ('0112345145', '02', 'שני', 'ב', '2'),"
             " ('0112345145', '01', 'ראשון', 'א', '1')",
             "INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME, KSHEROT_K) VALUES ('0112345145', '01', 'חייב', 'א', '2')",
             "INSERT INTO PD (TIK_NUM, BM_TIK_NUM, YEAR, PD_DT, PD_K, IKUL_ZMANI) VALUES ('0112345145', '000456',"
             " '2009', '2009-03-02', '1', '1')",
             "INSERT INTO \"CHECK\" (TIK_NUM, SHTAR_NUM, SHTAR_DT, SHTAR_SCHO, BANK_NUM) VALUES"
             " ('0112345145', '77', '2013-02-01', 1234.5, '12')",
             "INSERT INTO KRANOT (TIK_NUM, KEREN_NUM, HOV_SCHOM) VALUES ('0112345145', '03', 30),"
             " ('0112345145', '01', 10), ('0112345145', '02', 20)",
             "INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SCHUM, ASMACHTA) VALUES"
             " ('0112345145', '2014-02-01', '1', 50, 'שני'), ('0112345145', '2014-01-01', '1', 40, 'ראשון')",
             "INSERT INTO ALICH (TIK_NUM, NUM, K, BAKASHA_DT, TEUR) VALUES ('0112345145', '555', '3', '2014-01-02',"
             " 'עיקול')",
             "INSERT INTO BAKASHA (TIK_NUM, NUMERATOR, BAKASHA_DT, SIDURI, TAMTZIT) VALUES"
             " ('0112345145', '9', '2014-01-01', '001', 'בקשה ראשונה'),"
             " ('0112345145', '9', '2014-02-01', '001', 'בקשה שנייה')",
             "INSERT INTO PROT (TIK_NUM, BAK_NUMER, SIDURI, PROT_L1) VALUES ('0112345145', '9', '001', 'דיון')",
             "INSERT INTO HAHLATA (TIK_NUM, BAK_NUMR, SIDUREI, HAHLATA_DT, TAMTZIT) VALUES"
             " ('0112345145', '9', '001', '2014-03-01', 'החלטה אחת')",
             "INSERT INTO MEIDA (TIK_NUM, ALICH_NUM, RATZ_IN_TIK, SUG_MEIDA, ADDRESS) VALUES"
             " ('0112345145', '555', 1, 1, 'רחוב')"})
      kontSql(QString::fromUtf8(sql));
    kontSql(u"UPDATE ZOCI SET ADDRES = ? WHERE NUM = '02'"_s, {kHostile});
    kontSql(u"UPDATE HAIAV SET L_NAME = ? "_s, {u"</td></tr><b>"_s});
    kontSql(u"INSERT INTO REMARKS (TIK_NUM, REM) VALUES (?, ?)"_s, {kTik, kHostile});
  }
  static QList<bool> all() { return QList<bool>(21, true); }
  // The page with quotes and apostrophes read back, so that texts are looked up as written;
  // markup characters stay escaped.
  QString page(const QList<bool>& ticked) {
    return TikQueryLines(kTik, ticked, QDate(2014, 6, 1))
        .join(u"\r\n"_s)
        .replace(u"&#39;"_s, u"'"_s)
        .replace(u"&quot;"_s, u"\""_s);
  }
};

// Where a text stands on the page; -1 when it is missing.
qsizetype at(const QString& page, const QString& text) { return page.indexOf(text); }

TEST_F(TikQueryReportTest, ThePageIsWellFormedUtf8RightToLeftWithEveryValueEscaped) {
  const QString path = WriteTikQuery(kTik, all(), QDate(2014, 6, 1));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(path.endsWith(u"/TikQuery.html"_s));
  EXPECT_TRUE(bytes.startsWith("<!DOCTYPE html>\r\n<html dir='rtl' lang='he'>\r\n<head>\r\n<meta charset='utf-8'/>"));
  EXPECT_FALSE(bytes.contains("\n\n")) << "every line ends with CR LF";
  const QString text = QString::fromUtf8(bytes);
  EXPECT_TRUE(text.contains(u"דו&quot;ח תיק הוצל&quot;פ"_s));

  QXmlStreamReader xml(bytes);
  int elements = 0;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement) ++elements;
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  EXPECT_GT(elements, 100);

  EXPECT_FALSE(text.contains(u"<script>"_s));
  EXPECT_FALSE(text.contains(u"</td></tr><b>"_s));
  EXPECT_TRUE(text.contains(u"&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;בע&quot;מ&quot;"_s));
  EXPECT_TRUE(text.contains(u"הערה כללית לתיק: &lt;script&gt;"_s));
  EXPECT_TRUE(text.contains(u"קרן &lt;א&gt;"_s));  // a code text is escaped too
  EXPECT_FALSE(text.contains(u"</hr>"_s));
}

TEST_F(TikQueryReportTest, SectionsFollowTheReportsOrderAndRowsTheirOwn) {
  const QString p = page(all());
  const QStringList inOrder{u"מס' תיק הוצל'פ"_s, u" הזוכה בתיק"_s, u" חייבים"_s,       u" פס\"ד"_s,
                            u" שטרות/שיקים"_s,   u" קרנות"_s,       u" דף חשבון"_s,      u">הליכים<"_s,
                            u"בקשות/החלטות/פרוטוקולים בתיק"_s, u">מידע<"_s, u"</body>"_s};
  for (int i = 1; i < inOrder.size(); ++i) {
    ASSERT_GE(at(p, inOrder[i - 1]), 0) << inOrder[i - 1].toStdString();
    EXPECT_LT(at(p, inOrder[i - 1]), at(p, inOrder[i])) << inOrder[i].toStdString();
  }
  // Creditors and principal sums ascend whatever order they came in; the account follows the
  // value date.
  EXPECT_LT(at(p, u"ראשון א  ,"_s), at(p, u"שני ב  ,"_s));
  EXPECT_LT(at(p, u"<td width='15%' style='white-space:nowrap'><font size='2'>10.00"_s),
            at(p, u"<td width='15%' style='white-space:nowrap'><font size='2'>20.00"_s));
  EXPECT_LT(at(p, u">20.00<"_s), at(p, u">30.00<"_s));
  EXPECT_LT(at(p, u">ראשון<"_s), at(p, u">שני<"_s));
  // Values as the sections show them.
  for (const QString& shown : {u"<td width='5%'><font size='3'><b><center>01</center>"_s,
                               u"סוג תיק: שטרות"_s,
                               u"נפתח בלשכת ההוצל'פ (01) ב- תל אביב     ,   תאריך פתיחה: 05/01/2014"_s,
                               u"<td width='8%' style='white-space:nowrap'><font size='2'><b>1,000.50</b>"_s,
                               u">פטור מאגרה<"_s,
                               u"יתרה ל-01/01/2014"_s,
                               u"מצב תיק: פתוח"_s,
                               u"> , סכום עיכוב: 300.00 ₪<"_s,
                               u"כשירות: קטין"_s,
                               u"תיק בימ\"ש: 456/2009  תאריך מתן פס\"ד: 02/03/2009"_s,
                               u"קיים עיקול זמני: כן"_s,
                               u">12 - <"_s,
                               u">1,234.50<"_s,
                               u"מלל: עיקול"_s,
                               u"ללא א.מ."_s,
                               u"מס' הליך: 555"_s})
    EXPECT_GE(at(p, shown), 0) << shown.toStdString();
}

// The mail keeps a proceeding number of digits with the blanks it came with and its detail
// lines' number trimmed: the report prints each proceeding's own detail lines.
TEST_F(TikQueryReportTest, AProceedingNumberWithBlanksPrintsItsDetailLines) {
  kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, K, BAKASHA_DT, TEUR) VALUES (?, '        12', '3', '2014-01-03', 'אחר')"_s,
          {kTik});
  kontSql(u"INSERT INTO PERUT (TIK_NUM, ALICH_NUM, LINE_NUM, MELEL_50, TEUR_PARIT) VALUES "
          u"(?, '12', '001', 'פירוט', 'של 12'), (?, '555', '001', 'פירוט', 'של 555')"_s,
          {kTik, kTik});
  const QString p = page(all());
  ASSERT_GE(at(p, u"פירוט של 555"_s), 0);
  EXPECT_LT(at(p, u"פירוט של 555"_s), at(p, u"פירוט של 12"_s));  // the second proceeding's, by its date
}

// The balance today is the one the file card shows: the file record's balance revalued from its
// date, unless the account holds a balance of a later date, which then stands for today's debt.
TEST_F(TikQueryReportTest, TheBalanceTodayIsTheCardsCurrentDebt) {
  const auto today = [&] {
    const QString p = page(all());
    const QString head = u"<td width='8%' style='white-space:nowrap'><font size='2'>"_s;
    const qsizetype end = p.indexOf(u"</tr>"_s, p.indexOf(u"<b>1,000.50</b>"_s));
    const qsizetype start = p.lastIndexOf(head, end) + head.size();
    return p.mid(start, p.indexOf(u"</font>"_s, start) - start);
  };
  EXPECT_EQ(today(), u"2,000.00"_s) << "no account balance: the file record's";
  const struct {
    const char* name;
    const char* erech;
    const char* shown;
  } cases[] = {{"a later account balance stands for today", "2014-02-01", "1,500.00"},
               {"an earlier one leaves the file record's", "2013-12-01", "2,000.00"},
               {"on the same day the file record's wins", "2014-01-01", "2,000.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kontSql(u"DELETE FROM TNHSH"_s);
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, SCHUM, KOD_TNUA, ITRA_HOV) VALUES"
            " ('0112345145', '2013-06-01', '1', 'חיוב', 2500, '0000', 2500),"
            " ('0112345145', ?, '1', 'זיכוי', 500, '0015', 1500)"_s,
            {QString::fromUtf8(c.erech)});
    EXPECT_EQ(today(), QString::fromUtf8(c.shown));
  }
}

// The court file number prints as the transfer reads it into the register.
TEST_F(TikQueryReportTest, TheCourtFileNumberPrintsAsTheTransferReadsIt) {
  const struct {
    const char16_t* stored;
    const char16_t* shown;
  } cases[] = {{u"000456", u"תיק בימ\"ש: 456/2009 "},
               {u"12345-01-20", u"תיק בימ\"ש: 12345/2009 "},
               {u"1234/05", u"תיק בימ\"ש: 1234/2009 "},
               {u" 77 ", u"תיק בימ\"ש: 77/2009 "},
               {u"", u"תיק בימ\"ש: /2009 "}};
  for (const auto& c : cases) {
    kontSql(u"UPDATE PD SET BM_TIK_NUM = ?"_s, {QString::fromUtf16(c.stored)});
    EXPECT_GE(at(page(all()), QString::fromUtf16(c.shown)), 0) << QString::fromUtf16(c.stored).toStdString();
  }
}

TEST_F(TikQueryReportTest, UntickedSectionsLeaveOnlyTheFrameAndTheRequestsBlock) {
  const QStringList none = TikQueryLines(kTik, QList<bool>(21, false), QDate(2014, 6, 1));
  const qsizetype start = none.indexOf(u"<body>"_s);
  ASSERT_GE(start, 0);
  const QStringList body = none.mid(start + 2, none.size() - start - 4);  // after the title, before </body>
  const QStringList expected{
      u"<p align='left'><font face='David'><font size='2'>תאריך הדפסה: 01/06/2014</font></font></p>"_s,
      u"<hr/>"_s,  // the creditors' place
      u"<hr/>"_s,
      u"<p align='center'><font face='David'><font size='3'><b><u>בקשות/החלטות/פרוטוקולים בתיק</u></b></font></font></p>"_s,
      u"<hr/>"_s,
      u"<hr/>"_s,  // one rule for each filing of a request
      u"<hr/>"_s};
  EXPECT_EQ(body, expected);
  // The places that the report never tests change nothing.
  QList<bool> untested(21, false);
  for (int p : {2, 5, 10, 13, 14, 15, 16, 17, 19}) untested[p] = true;
  EXPECT_EQ(TikQueryLines(kTik, untested, QDate(2014, 6, 1)), none);
}

TEST_F(TikQueryReportTest, ARequestFiledOnTwoDatesShowsEachFilingOnceAndItsProtocolAndDecisionOnce) {
  const QString p = page(all());
  EXPECT_EQ(p.count(u"בקשה ראשונה"_s), 1);
  EXPECT_EQ(p.count(u"בקשה שנייה"_s), 1);
  EXPECT_LT(at(p, u"בקשה ראשונה"_s), at(p, u"בקשה שנייה"_s));
  EXPECT_EQ(p.count(u">דיון"_s), 1);
  EXPECT_EQ(p.count(u"החלטה אחת"_s), 1);
  EXPECT_GE(at(p, u"מס' נומרטור: 9       -      תאריך ההחלטה: 01/03/2014"_s), 0);
}

// Request 77 filed against both debtors, each with lines 001 and 002 of his own: each debtor's
// request is one paragraph of its own, named by its debtor, never the lines of both in one text.
TEST_F(TikQueryReportTest, ARequestFiledAgainstTwoDebtorsPrintsEachDebtorsRequestApart) {
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME) VALUES (?, '02', 'לוי', 'דני')"_s, {kTik});
  for (const auto& [h, siduri, text] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
           {"02", "002", "מספר 1234567 של לוי"},
           {"01", "001", "עיקול משכורת"},
           {"02", "001", "עיקול רכב"},
           {"01", "002", "אצל המעסיק של כהן"}})
    kontSql(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, SIDURI, TAMTZIT) "
            "VALUES (?, ?, '77', '2014-04-01', ?, ?)"_s,
            {kTik, QString::fromUtf8(h), QString::fromUtf8(siduri), QString::fromUtf8(text)});
  const QString p = page(all());
  const QString title = u"מס' נומרטור: 77       -      תאריך הבקשה: 01/04/2014       -      חייב: "_s;
  const qsizetype first = at(p, title + u"01 -"_s), second = at(p, title + u"02 - דני לוי"_s);
  ASSERT_GE(first, 0) << p.toStdString();
  ASSERT_GE(second, 0);
  EXPECT_LT(first, at(p, u" עיקול משכורת אצל המעסיק של כהן<"_s));
  EXPECT_LT(at(p, u" עיקול משכורת אצל המעסיק של כהן<"_s), second);
  EXPECT_LT(second, at(p, u" עיקול רכב מספר 1234567 של לוי<"_s));
  // A request of one debtor keeps its heading as it was.
  EXPECT_GE(at(p, u"מס' נומרטור: 9       -      תאריך הבקשה: 01/01/2014</b>"_s), 0);
}

TEST_F(TikQueryReportTest, AFileThatIsNotThereGetsTheRuleOfItsPlaceOnly) {
  const QStringList lines = TikQueryLines(u"9999999999"_s, all(), QDate(2014, 6, 1));
  const QString p = lines.join(u'\n');
  EXPECT_EQ(at(p, u"מס' תיק הוצל'פ"_s), -1);
  EXPECT_GE(at(p, u" חייבים"_s), 0);  // the debtors' heading stands without debtors
  EXPECT_EQ(at(p, u" פס&quot;ד"_s), -1);
  EXPECT_EQ(at(p, u" קרנות"_s), -1);
  EXPECT_GE(at(p, u" דף חשבון"_s), 0);
}

TEST_F(TikQueryReportTest, TheSectionListComesWithTheDatabaseAndKeepsTheStoredTicks) {
  QList<ReportSection> sections = LoadReportSections();
  ASSERT_EQ(sections.size(), 21);
  for (int p = 0; p < sections.size(); ++p) EXPECT_EQ(sections[p].code, u"%1"_s.arg(p + 1, 2, 10, QLatin1Char('0')));
  EXPECT_EQ(sections[19].name, u"הודעות"_s);
  EXPECT_EQ(sections[20].name, u"מידע"_s);
  EXPECT_TRUE(sections[20].ticked);
  QList<bool> ticks(21, false);
  ticks[2] = ticks[20] = true;
  SaveReportSections(ticks);
  sections = LoadReportSections();
  for (int p = 0; p < sections.size(); ++p) EXPECT_EQ(sections[p].ticked, ticks[p]) << p;
}

}  // namespace
}  // namespace gvia
