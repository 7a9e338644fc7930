/*
 * Checks the HTML printed for the information items of one file and debtor: rows go into MEIDA,
 * and PrintMeidaToHtml is then asked for one item by its RATZ_IN_TIK, while SUG_MEIDA decides
 * which section comes back.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "comm/mail/MeidaHtml.h"
#include "core/data/Database.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class MeidaHtmlTest : public test::OfficeTest {
 protected:
  // The values bind by position: MAASIK_NAME, MAAMAD, KNISA_DT. Give three or none, since the
  // statement has seven placeholders.
  void item(int ratz, int kind, const QVariantList& more = {}) {
    QVariantList values{u"0112345145"_s, u"0000000012"_s, ratz, kind};
    values << (more.isEmpty() ? QVariantList{QVariant(), QVariant(), QVariant()} : more);
    kontSql(u"INSERT INTO MEIDA (TIK_NUM, ALICH_NUM, RATZ_IN_TIK, SUG_MEIDA, MAASIK_NAME, MAAMAD, KNISA_DT) "
            u"VALUES (?,?,?,?,?,?,?)"_s,
            values);
  }
};

TEST_F(MeidaHtmlTest, EachKindWritesItsSectionWithTheValuesEscaped) {
  item(1, 3, {u"<script>כהן & בניו</script>"_s, 4, QVariant()});
  item(2, 2, {QVariant(), QVariant(), u"2020-03-01"_s});
  item(3, 5);
  const QString income = PrintMeidaToHtml(u"0112345145"_s, u"0000000012"_s, 1).join(u'\n');
  EXPECT_TRUE(income.contains(u"&lt;script&gt;כהן &amp; בניו&lt;/script&gt;"_s)) << income.toStdString();
  EXPECT_FALSE(income.contains(u"<script>"_s));
  EXPECT_TRUE(income.contains(u"מעמד: </font></td>"_s));  // status 4 has no text
  EXPECT_TRUE(income.endsWith(u"<hr/>"_s));
  const QString travel = PrintMeidaToHtml(u"0112345145"_s, u"0000000012"_s, 2).join(u'\n');
  EXPECT_TRUE(travel.contains(u"תאריך יציאה: </font></td>"_s));
  // The stored 2020-03-01 is printed day first; the null date above keeps its label with nothing
  // after it.
  EXPECT_TRUE(travel.contains(u"תאריך כניסה: 01/03/2020</font></td>"_s));
  const QStringList other = PrintMeidaToHtml(u"0112345145"_s, u"0000000012"_s, 3);
  ASSERT_EQ(other.size(), 2);
  EXPECT_TRUE(other.first().contains(u"הליך: 0000000012"_s)) << other.first().toStdString();
  // No item has the number 9, so the list is empty rather than a section with blank values.
  EXPECT_TRUE(PrintMeidaToHtml(u"0112345145"_s, u"0000000012"_s, 9).isEmpty());
}

}  // namespace
}  // namespace gvia
