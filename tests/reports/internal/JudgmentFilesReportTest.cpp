#include <QDate>
#include <QFontMetricsF>

#include "../../revaluation/RevaluationFixture.h"
#include "PdfTools.h"
#include "ReportTotals.h"
#include "core/report/ReportDocument.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/results/Rounding.h"
#include "reports/internal/JudgmentFilesReport.h"
#include "revaluation/DocumentSums.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

// Judgment files on a rising index with linked interest (2 %) up to the judgment and arrears
// (5 %) after it: 10 with two debtors; 11 with two judgments of different dates; 12 whose
// judgment has no date; 13 without a debtor; 000000. Every file holds a stored balance that
// the report must neither change nor show.
class JudgmentFilesReportTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    risingIndexAndYearlyPeriods(2011, 2014);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik, TikHozlp, SIMON1, KISHOR, YETRA) VALUES"
        " ('000011','000002','02','0200000011','6','K1 ',11), ('000010','000001','02','0112345145','0','K1',10),"
        " ('000012','000001','02','0100000012','0',NULL,77), ('000013','000001','02',NULL,'0',NULL,13),"
        " ('000000','000001','02',NULL,'0',NULL,0)"_s);
    mainSql(
        u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, TARPSK) VALUES ('000010',1234,'2013','2013-06-01'),"
        " ('000011',55,'2012','2012-01-01'), ('000011',56,'2013','2013-06-01'), ('000012',7,'2013',NULL),"
        " ('000013',8,'2013','2013-06-01'), ('000000',9,'2013','2013-06-01')"_s);
    mainSql(
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, CITY, POB) VALUES"
        " ('000010','02','לוי','רון','חיפה',NULL), ('000010','01','כהן','דן','ירושלים','12'),"
        " ('000011','01','שמש','טל',NULL,NULL), ('000012','01','גל','אבי',NULL,NULL), ('000000','01','x','y',NULL,NULL)"_s);
    for (const char* t : {"000010", "000011", "000012", "000013"})
      mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES (?,'01','01',1000,'2011-06-01')"_s,
              {QString::fromLatin1(t)});
  }
  static QStringList column(const Recordset& r, const QString& field) {
    QStringList out;
    for (const QVariantList& row : r.rows()) {
      const QVariant v = row.value(r.fieldIndex(field));
      out << (v.isNull() ? u"-"_s : v.toString());
    }
    return out;
  }
  double balance(const QString& tik, const QDate& judgment) {
    return RoundCents(GetYitraPskdin(tik, judgment), RoundMode::HalfAwayFromZero);
  }
  QStringList storedBalances() {
    return column(OpenQuery(mainDb(), u"SELECT YETRA FROM TIKIM ORDER BY TikNum"_s), u"YETRA"_s);
  }
};

TEST_F(JudgmentFilesReportTest, EachRowShowsItsOwnJudgmentsBalanceAndNothingIsStored) {
  const QStringList before = storedBalances();
  const Recordset r = JudgmentFilesRows(mainDb(), {});
  EXPECT_EQ(r.fieldNames().size(), 15);
  EXPECT_EQ(column(r, u"TikNum"_s) + column(r, u"NUMINTIK"_s),
            (QStringList{u"000010"_s, u"000010"_s, u"000011"_s, u"000011"_s, u"000012"_s, u"01"_s, u"02"_s, u"01"_s,
                         u"01"_s, u"01"_s}));
  const QStringList yetra = column(r, u"YETRA"_s);
  const double b10 = balance(u"000010"_s, d(1, 6, 2013));
  const double b11a = balance(u"000011"_s, d(1, 1, 2012)), b11b = balance(u"000011"_s, d(1, 6, 2013));
  EXPECT_NE(b11a, b11b);
  EXPECT_GT(b10, 1000);
  auto text = [](double v) { return QVariant(v).toString(); };
  // A judgment without a date shows the file's balance with nothing to split at, never the
  // figure another report left in the file's row.
  const double b12 = balance(u"000012"_s, QDate());
  EXPECT_GT(b12, 1000);
  EXPECT_EQ(yetra, (QStringList{text(b10), text(b10), text(b11a), text(b11b), text(b12)}));
  EXPECT_EQ(storedBalances(), before);
}

TEST_F(JudgmentFilesReportTest, FiltersAreExactAndBound) {
  mainSql(u"UPDATE TIKIM SET SIMON1 = NULL WHERE TikNum = '000012'"_s);
  mainSql(u"UPDATE TIKIM SET SIMON1 = ' ' WHERE TikNum = '000010'"_s);
  struct Case {
    const char* name;
    JudgmentFilesChoice choice;
    QStringList files;
  };
  auto with = [](auto set) {
    JudgmentFilesChoice c;
    set(c);
    return c;
  };
  const Case cases[] = {
      {"client", with([](auto& c) { c.lakohNum = u"000002"_s; }), {u"000011"_s, u"000011"_s}},
      {"status 6", with([](auto& c) { c.status = 6; }), {u"000011"_s, u"000011"_s}},
      // A file whose status was never written (Null, blank) shows as active on its card.
      {"active", with([](auto& c) { c.status = 0; }), {u"000010"_s, u"000010"_s, u"000012"_s}},
      {"office", with([](auto& c) { c.lishka = u"01-תל אביב"_s; }), {u"000010"_s, u"000010"_s, u"000012"_s}},
      {"link exact", with([](auto& c) { c.kishor = u"K1"_s; }), {u"000010"_s, u"000010"_s}},
      {"link with a quote", with([](auto& c) { c.kishor = u"K'1"_s; }), {}},
      {"client never chosen", with([](auto& c) { c.lakohNum = u"000000"_s; }), {}},
  };
  for (const Case& k : cases)
    EXPECT_EQ(column(JudgmentFilesRows(mainDb(), k.choice), u"TikNum"_s), k.files) << k.name;
}

TEST_F(JudgmentFilesReportTest, TableExportKeepsNullsAndTheReportCountsEachFileOnce) {
  const Recordset r = JudgmentFilesRows(mainDb(), {});
  WriteJudgmentFilesTable(context().paths.LocalMdbPath, r);
  const Recordset t = local(u"SELECT * FROM TIKIM_PSKDIN ORDER BY rowid"_s);
  EXPECT_EQ(t.fieldNames().value(6), u"HAIAV_NUM"_s);
  EXPECT_EQ(column(t, u"HIAV_POB"_s), (QStringList{u"12"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s}));
  EXPECT_EQ(column(t, u"YETRA"_s), column(r, u"YETRA"_s));
  WriteJudgmentFilesTable(context().paths.LocalMdbPath, Recordset());
  EXPECT_EQ(localCount(u"TIKIM_PSKDIN"_s), 0);

  const QString html = JudgmentFilesReport(r, u"000001 - כהן דן"_s, QDate(2014, 6, 1)).html();
  EXPECT_TRUE(html.contains(u"01/06/2014"_s));
  EXPECT_TRUE(html.contains(u"עבור לקוח : 000001 - כהן דן"_s));
  EXPECT_TRUE(html.contains(u"תיקים :"_s));
  // Five rows, three files: 10 with two debtors and 11 with two judgments count once each.
  EXPECT_EQ(test::reportTotal(JudgmentFilesReport(r, {}, QDate(2014, 6, 1)), u"סה\"כ תיקים :"_s), u"3"_s);
}

// The printed row: the court file read left to right with its year at the right, and the
// debtor's number apart from the balance beside it.
TEST_F(JudgmentFilesReportTest, ThePrintedCourtFileEndsWithItsYearAndTheDebtorStandsApartFromTheBalance) {
  const report::ReportDocument doc = JudgmentFilesReport(JudgmentFilesRows(mainDb(), {}), {}, QDate(2014, 6, 1)).layout();
  const QString pdf = path(u"judgments.pdf"_s);
  doc.writePdf(pdf);
  const QString text = test::pdfText(pdf);
  EXPECT_TRUE(text.contains(u"1234\\2013"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"2013\\1234"_s));

  // Where the letters of a text stand on the page.
  auto ink = [&](const report::PlacedText& t) {
    const double width = QFontMetricsF(doc.font(t.font)).horizontalAdvance(t.text);
    const double x = t.align == report::Align::Right  ? t.rect.right() - width
                     : t.align == report::Align::Left ? t.rect.left()
                                                      : t.rect.center().x() - width / 2;
    return QRectF(x, t.rect.top(), width, t.rect.height());
  };
  const QList<report::PlacedText>& texts = doc.page(0).texts;
  int rows = 0;
  for (const report::PlacedText& balance : texts) {
    if (!balance.text.startsWith(u"₪"_s)) continue;
    for (const report::PlacedText& debtor : texts) {
      if (debtor.rect.top() != balance.rect.top() || (debtor.text != u"01"_s && debtor.text != u"02"_s)) continue;
      ++rows;
      // The debtor's column stands left of the balance's: 160 twips or more between.
      EXPECT_GE(ink(balance).left() - ink(debtor).right(), 160) << balance.text.toStdString();
    }
  }
  EXPECT_EQ(rows, 5);
}

// A court file number kept as text (an import's first six characters of a dashed number) is
// printed by the number it begins with, as the letters print it.
TEST_F(JudgmentFilesReportTest, ACourtFileNumberKeptAsTextIsPrintedByItsLeadingNumber) {
  mainSql(u"UPDATE PSKDIN SET TIKBITMISH = '1234-0' WHERE TikNum = '000010'"_s);
  const Recordset r = JudgmentFilesRows(mainDb(), {});
  const QString html = JudgmentFilesReport(r, {}, QDate(2014, 6, 1)).html();
  EXPECT_TRUE(html.contains(u"1234\\2013"_s));
  EXPECT_FALSE(html.contains(u"1234-0"_s));
}

}  // namespace
}  // namespace gvia
