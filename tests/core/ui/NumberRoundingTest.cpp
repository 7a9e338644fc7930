#include <gtest/gtest.h>

#include "core/input/NumberText.h"
#include "core/print/GridColumn.h"
#include "core/report/Report.h"
#include "core/ui/RecordsetModel.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// One number written four ways: by the screen's lists (listCellText, and formatNumber under
// it), by the report layer (formatValue) and by the printed grids (gridCellText, whose Double
// column writes "0.00" and whose whole-number column writes "0"). Values on a half agora are
// where rounding the binary double falls one agora short (1.005 is 1.00499999... in binary),
// so they show whether every writer rounds half away from zero on the value as written.
TEST(NumberRoundingTest, ListsReportsAndPrintedGridsRoundAlike) {
  const struct {
    const char* name;
    QVariant value;
    const char* twoDecimals;      // "0.00"
    const char* grouped;          // "#,##0.00"
    const char* whole;            // "0"
    const char* groupedWhole;     // "#,##0"
    const char* gridTwoDecimals;  // the printed grid's own texts, where they differ
    const char* gridWhole;
  } cases[] = {
      {"1.005 rounds up", 1.005, "1.01", "1.01", "1", "1", nullptr, nullptr},
      {"-1.005 rounds away from zero", -1.005, "-1.01", "-1.01", "-1", "-1", nullptr, nullptr},
      {"2.675 rounds up", 2.675, "2.68", "2.68", "3", "3", nullptr, nullptr},
      {"a stored text number rounds the same", u"1.005"_s, "1.01", "1.01", "1", "1", nullptr, nullptr},
      {"groups of thousands", 1234567.125, "1234567.13", "1,234,567.13", "1234567", "1,234,567", nullptr,
       nullptr},
      {"2.5 to a whole number", 2.5, "2.50", "2.50", "3", "3", nullptr, nullptr},
      {"-2.5 to a whole number", -2.5, "-2.50", "-2.50", "-3", "-3", nullptr, nullptr},
      // A printed grid writes a value that begins with 0 as stored (codes keep their zeros).
      {"half an agora", 0.005, "0.01", "0.01", "0", "0", "0.005", "0.005"},
      {"minus half an agora; no minus on a zero", -0.005, "-0.01", "-0.01", "0", "0", nullptr, nullptr},
      {"zero", 0.0, "0.00", "0.00", "0", "0", "0", "0"},
      {"a tiny negative is no negative zero", -0.001, "0.00", "0.00", "0", "0", nullptr, nullptr},
      {"Null", QVariant(), "", "", "", "", nullptr, nullptr},
      // Lists and reports show a text that is no number as it stands; the printed grid's
      // number columns write its value, 0.
      {"a text that is no number", u"לא ידוע"_s, "לא ידוע", "לא ידוע", "לא ידוע", "לא ידוע", "0.00", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // "0" alone is a digit mask to the reports and lists (codes, workstation numbers); as a
    // number pattern it is the printed grid's whole-number column.
    const struct {
      QString pattern;
      const char* expected;
      bool numberFormat;
    } columns[] = {{u"0.00"_s, c.twoDecimals, true},
                   {u"#,##0.00"_s, c.grouped, true},
                   {u"0"_s, c.whole, false},
                   {u"#,##0"_s, c.groupedWhole, true}};
    for (const auto& column : columns) {
      SCOPED_TRACE(column.pattern.toStdString());
      const QString expected = QString::fromUtf8(column.expected);
      if (column.numberFormat) {
        EXPECT_EQ(report::formatValue(c.value, column.pattern), expected);
        EXPECT_EQ(listCellText(c.value, ListColumn{u"F"_s, u"F"_s, column.pattern}), expected);
      }
      const std::optional<double> number = numericValue(c.value.toString());
      if (!c.value.isNull() && number) {
        EXPECT_EQ(formatNumber(*number, column.pattern), expected);
      }
    }
    EXPECT_EQ(gridCellText(c.value, FieldType::Double),
              QString::fromUtf8(c.gridTwoDecimals ? c.gridTwoDecimals : c.twoDecimals));
    EXPECT_EQ(gridCellText(c.value, FieldType::Long), QString::fromUtf8(c.gridWhole ? c.gridWhole : c.whole));
  }
}

// The report layer's own number forms keep their texts: literals and a percent sign around
// the number, optional decimals, and no whole digit where the pattern asks none.
TEST(NumberRoundingTest, ReportNumberFormsAroundTheSharedRounding) {
  const struct {
    QVariant value;
    const char* format;
    const char* expected;
  } cases[] = {
      {-1.005, "\"₪\" #,##0.00", "-₪ 1.01"},
      {1234.5, "#,##0.00 \"שקל\"", "1,234.50 שקל"},
      {12.345, "0.00%", "12.35%"},
      {3.0, "#,##0.##", "3"},
      {3.105, "#,##0.##", "3.11"},
      {3.1, "0.0#", "3.1"},
      {0.5, "#.##", ".5"},
      {0.0, "#.##", ""},
      {1234567.0, "#,###", "1,234,567"},
      {42.0, "000.0", "042.0"},
      {u"   "_s, "#,##0.00", "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(report::formatValue(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
  }
}

}  // namespace
}  // namespace gvia
