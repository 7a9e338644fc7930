/*
 * Checks the small conversions that printing rests on and the loading of the printer's settings.
 * The conversions are plain functions tried against tables of cases. The loading tests put SETTING
 * and PRINTER rows in a temporary local database, call LoadPrintSettings() and read the outcome
 * from context().print, which some of them fill beforehand to show that old values are cleared.
 */
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/print/GridColumn.h"
#include "core/print/PrintSettings.h"
#include "core/print/PrintUnits.h"
#include "core/print/TwipsPrinter.h"

namespace gvia {
namespace {

TEST(PrintUnitsTest, TwipsBecomeWholeTenthsOfMillimetreHalvesToEven) {
  struct Case {
    const char* name;
    // 1440 twips make 254 units, so 255 twips are 255 × 254 / 1440, about 44.98, which rounds to
    // 45, and 11906 twips are about 2100.09, which rounds to 2100.
    double units;
    int expected;
  } cases[] = {
      {"an inch is 254 units", twipsToPdf(1440), 254},
      {"the text-box inset of 255 twips", twipsToPdf(255), 45},
      {"a whole page width", twipsToPdf(11906), 2100},
      {"a half rounds down to even", 2.5, 2},
      {"a half rounds up to even", 3.5, 4},
      {"just under a half", 44.4999, 44},
      {"negative half", -0.5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rounding halves away from zero would give 3 for 2.5 and -1 for -0.5; here they go to the
    // even neighbours, 2 and 0.
    EXPECT_EQ(roundHalfEven(c.units), c.expected);
  }
}

TEST(PrintUnitsTest, MultiLineTextBreaksOnlyAtCarriageReturns) {
  struct Case {
    const char* name;
    QString text;
    // The break is the CR: in "a\r\nb" it ends the first line and the LF is dropped, so a lone LF
    // leaves "ab". A closing CR opens no empty line after it.
    QStringList lines;
  } cases[] = {
      {"CR LF makes two lines", QStringLiteral("a\r\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
      {"a line feed alone does not break", QStringLiteral("a\nb"), {QStringLiteral("ab")}},
      {"a closing CR prints its line once", QStringLiteral("a\r"), {QStringLiteral("a")}},
      {"empty text prints nothing", QString(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(printedLines(c.text), c.lines);
  }
}

TEST(PrintUnitsTest, GridCellsKeepLeadingZerosAndFormatByType) {
  struct Case {
    const char* name;
    QVariant value;
    // The type chooses the format: a text code such as 013 would lose its zero if it were read as
    // a number.
    FieldType type;
    const char* expected;
  } cases[] = {
      {"a code with a leading zero stays as stored", QStringLiteral("013"), FieldType::Text, "013"},
      {"a Double takes two decimals", 1234.5, FieldType::Double, "1234.50"},
      {"a date reads dd/MM/yyyy", QStringLiteral("2024-03-07"), FieldType::DateTime, "07/03/2024"},
      {"a whole number has no decimals", 42, FieldType::Long, "42"},
      {"Null stays empty", QVariant(), FieldType::Double, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gridCellText(c.value, c.type), QString::fromUtf8(c.expected));
  }
}

// SETTING starts empty, so each test decides whether a printer is chosen. PRINTER has rows for
// kinds 0 and 2; kind 2 carries a negative and a NULL margin.
class LoadPrintSettingsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.LocalMdbPath = path(QStringLiteral("LOCAL.db"));
    test::makeDatabase(
        context().paths.LocalMdbPath,
        {QStringLiteral("CREATE TABLE SETTING (Printer TEXT, PRINT_WAY BYTE)"),
         QStringLiteral("CREATE TABLE PRINTER (KIND TEXT, Port_TextMargin SHORT, Port_ShapeMargin SHORT,"
                        " Land_TextMargin SHORT, Land_ShapeMargin SHORT, Top_Margin SHORT,"
                        " Port_Check_Text_Def SHORT, Land_Check_Text_Def SHORT, Hatraa_Table SHORT)"),
         QStringLiteral("INSERT INTO PRINTER VALUES ('0', 10, 20, 30, 40, 50, 60, 70, 80)"),
         QStringLiteral("INSERT INTO PRINTER VALUES ('2', -100, NULL, 1, 2, 300, 4, 5, 6)")});
  }
  Database local() { return Database::open(context().paths.LocalMdbPath); }
};

TEST_F(LoadPrintSettingsTest, NoSettingRowTakesPrinterKindZero) {
  context().print.PrintWay = 1;
  LoadPrintSettings();
  const PrintSettings& p = context().print;
  EXPECT_EQ(p.PrinterKind, QStringLiteral("0"));
  EXPECT_EQ(p.PrintWay, 0);
  EXPECT_EQ(p.PortTextMargin, 10);
  EXPECT_EQ(p.TopMargin, 50);
  EXPECT_EQ(p.HatraaTable, 80);
}

TEST_F(LoadPrintSettingsTest, SettingRowChoosesPrinterAndNullMarginsAreNone) {
  local().exec(QStringLiteral("INSERT INTO SETTING VALUES ('2', 1)"));
  // Kind 2 has NULL in this column: 77 must become 0, not survive from before.
  context().print.PortShapeMargin = 77;
  LoadPrintSettings();
  const PrintSettings& p = context().print;
  EXPECT_EQ(p.PrintWay, 1);
  EXPECT_EQ(p.PortTextMargin, -100);
  EXPECT_EQ(p.PortShapeMargin, 0);
  EXPECT_EQ(p.TopMargin, 300);
  EXPECT_EQ(p.LandCheckTextDef, 5);
}

TEST_F(LoadPrintSettingsTest, UnknownPrinterOrNullWayLeavesDefaults) {
  local().exec(QStringLiteral("INSERT INTO SETTING VALUES ('9', NULL)"));
  // PRINTER has no row for kind 9. The kind is still taken over as stored, but the margin set here
  // must fall back to 0.
  context().print.TopMargin = 12;
  LoadPrintSettings();
  EXPECT_EQ(context().print.PrintWay, 0);
  EXPECT_EQ(context().print.PrinterKind, QStringLiteral("9"));
  EXPECT_EQ(context().print.TopMargin, 0);
  EXPECT_EQ(context().print.PortTextMargin, 0);
}

// The settings window loads the settings again after a save: another printer chosen then
// prints with its own corrections, as after a new start, and none of the printer before it.
TEST_F(LoadPrintSettingsTest, AnotherPrinterChosenKeepsNothingOfTheOneBefore) {
  LoadPrintSettings();
  ASSERT_EQ(context().print.PortShapeMargin, 20);
  local().exec(QStringLiteral("INSERT INTO SETTING VALUES ('2', 0)"));
  // Kind 2 has NULL where kind 0 had 20, so a load that skipped NULL columns would leave 20
  // behind.
  LoadPrintSettings();
  EXPECT_EQ(context().print.PortTextMargin, -100);
  EXPECT_EQ(context().print.PortShapeMargin, 0);
  // The row is changed, not added, so SETTING still holds a single row.
  local().exec(QStringLiteral("UPDATE SETTING SET Printer = '9'"));
  LoadPrintSettings();
  const PrintSettings& p = context().print;
  for (int margin : {p.PortTextMargin, p.PortShapeMargin, p.LandTextMargin, p.LandShapeMargin, p.TopMargin,
                     p.PortCheckTextDef, p.LandCheckTextDef, p.HatraaTable})
    EXPECT_EQ(margin, 0);
}

}  // namespace
}  // namespace gvia
