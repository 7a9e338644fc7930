/*
 * Exercises the printer profiles and the print choice kept in the workstation's own database. Each
 * test starts with newly built local tables, puts rows straight into PRINTER and SETTING, calls
 * the load, save or delete function, and reads the result back as list entries or raw columns. The
 * two tables are tied by code: SETTING.Printer names the KIND of the profile in use, so a change
 * to the codes in one must be followed in the other.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/LocalTables.h"
#include "shell/PrinterSettings.h"

namespace gvia {
namespace {

// Gives each test its own LOCAL.db. Rows go in through sql() and come out through listed(), which
// uses the real loader, so both the order and the text of an entry are checked.
class PrinterSettingsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    local_ = path(QStringLiteral("LOCAL.db"));
    // BuildLocalTables is given no path, so the context has to name the database before it runs.
    context().paths.LocalMdbPath = local_;
    BuildLocalTables();
  }
  void sql(const QString& text) { Database::open(local_).exec(text); }
  QStringList listed() {
    QStringList entries;
    for (const PrinterProfile& p : LoadPrinterProfiles(local_)) entries << printerListEntry(p);
    return entries;
  }
  QString local_;
};

// The codes are inserted out of order and include 10, because text order would put "10" before
// "2"; the expected order 0, 1, 2, 10 is numeric. A Null name still gives an entry, "1 : ".
TEST_F(PrinterSettingsTest, ProfilesAreListedInTheOrderOfTheirCodes) {
  sql(
      QStringLiteral("INSERT INTO PRINTER (KIND, Name, Top_Margin) VALUES ('10', 'J', 5), ('2', 'C', NULL), "
                     "('0', 'A', 0), ('1', NULL, NULL)"));
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("0 : A"), QStringLiteral("1 : "), QStringLiteral("2 : C"),
                                   QStringLiteral("10 : J")}));
  const QList<PrinterProfile> profiles = LoadPrinterProfiles(local_);
  // Index 3 is the profile with code 10, the last in numeric order; its Top_Margin of 5 arrives in
  // margins[6].
  EXPECT_EQ(profiles[3].margins[6], std::optional<int>(5));
  EXPECT_EQ(profiles[2].margins[6], std::nullopt) << "a Null offset stays unset";
}

// Fractions round to the nearest whole number (12.6 gives 13), spaces around the number are
// ignored, and the result is held between -32768 and 32767. "-1e9" gives 0 and not -32768, since
// an exponent makes it no number at all.
TEST_F(PrinterSettingsTest, OffsetsAreTheTypedNumberRoundedAndHeld) {
  // A text that is no number ("12abc", an exponent) is refused by the window; here it is 0.
  const std::pair<const char*, int> cases[] = {
      {"120", 120}, {"-45", -45}, {"12abc", 0},     {"abc", 0},          {"", 0},
      {"12.6", 13}, {" 7 ", 7},   {"99999", 32767}, {"-999999", -32768}, {"-1e9", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(marginValue(QString::fromUtf8(text)), value) << text;
}

// The last argument tells an addition (true) from a rewrite (false). An addition is refused when
// the code is taken or is not a number, and a rewrite is refused when no profile has the code. The
// calls build on each other: 0 and 1 are added, then 0 is rewritten.
TEST_F(PrinterSettingsTest, SavingAddsOrRewritesAndRefusesBadNewCodes) {
  PrinterProfile p{QStringLiteral("0"), QStringLiteral("HP"), {}};
  p.margins[0] = 30;
  EXPECT_EQ(SavePrinterProfile(local_, p, true), ProfileSave::Saved);
  EXPECT_EQ(SavePrinterProfile(local_, p, true), ProfileSave::CodeInUse);
  p.kind = QStringLiteral("x1");
  EXPECT_EQ(SavePrinterProfile(local_, p, true), ProfileSave::CodeNotNumber);
  // The name is still HP here, which is why the final list shows "1 : HP" beside the renamed
  // profile 0.
  p.kind = QStringLiteral("01");
  EXPECT_EQ(SavePrinterProfile(local_, p, true), ProfileSave::Saved) << "stored as 1";
  p.kind = QStringLiteral("7");
  EXPECT_EQ(SavePrinterProfile(local_, p, false), ProfileSave::NotFound);
  p.kind = QStringLiteral("0");
  p.name = QStringLiteral("Canon");
  p.margins[0] = -10;
  EXPECT_EQ(SavePrinterProfile(local_, p, false), ProfileSave::Saved);
  EXPECT_EQ(listed(), (QStringList{QStringLiteral("0 : Canon"), QStringLiteral("1 : HP")}));
  const Recordset row = OpenQuery(local_, QStringLiteral("SELECT * FROM PRINTER WHERE KIND = '0'"));
  EXPECT_EQ(row.value(QStringLiteral("Land_TextMargin")), QVariant(-10));
  EXPECT_EQ(row.value(QStringLiteral("Hatraa_Table")), QVariant(0)) << "an unset offset is written as 0";
}

// After a deletion the remaining profiles are numbered from 0 without gaps, and SETTING follows
// the profile in use to its new code. With A to D and C in use as 2, deleting 0 makes C number 1,
// and SETTING must then say 1. If the profile in use is itself deleted, the new profile 0 takes
// its place.
TEST_F(PrinterSettingsTest, DeletingKeepsCodesInStepAndTheProfileInUse) {
  // The name of the profile that SETTING names as in use.
  const auto inUse = [&] {
    // Reading the name through SETTING shows a code left behind by the renumbering: it would find
    // another profile or none.
    return OpenQuery(local_, QStringLiteral("SELECT Name FROM PRINTER WHERE KIND = (SELECT Printer FROM SETTING)"))
        .text(QStringLiteral("Name"));
  };
  struct Case {
    const char* name;
    const char* profiles;  // the PRINTER rows
    const char* setting;   // the SETTING row; empty: none
    const char* deleted;
    QStringList listed;
    const char* inUse;
  };
  const QString abcd = QStringLiteral("('0','A'), ('1','B'), ('2','C'), ('3','D')");
  const Case cases[] = {
      {"deleted below the one in use", "", "2", "0", {"0 : B", "1 : C", "2 : D"}, "C"},
      {"deleted above the one in use", "", "1", "3", {"0 : A", "1 : B", "2 : C"}, "B"},
      {"the one in use deleted", "", "2", "2", {"0 : A", "1 : B", "2 : D"}, "A"},
      {"no row: profile 0 is in use", "", "", "0", {"0 : B", "1 : C", "2 : D"}, "B"},
      {"a code no profile has", "", "1", "9", {"0 : A", "1 : B", "2 : C", "3 : D"}, "B"},
      {"codes with gaps", "('0','A'), ('2','C'), ('5','F')", "5", "0", {"0 : C", "1 : F"}, "F"},
  };
  for (const Case& c : cases) {
    // The cases share one database, so both tables are emptied before each.
    sql(QStringLiteral("DELETE FROM PRINTER"));
    sql(QStringLiteral("DELETE FROM SETTING"));
    const QString profiles = QString::fromUtf8(c.profiles);
    sql(QStringLiteral("INSERT INTO PRINTER (KIND, Name) VALUES ") + (profiles.isEmpty() ? abcd : profiles));
    // When this is skipped there is no SETTING row, yet inUse() must still find B, so the deletion
    // has to add the row itself.
    if (*c.setting) sql(QStringLiteral("INSERT INTO SETTING (Printer) VALUES (%1)").arg(QString::fromUtf8(c.setting)));
    DeletePrinterProfile(local_, QString::fromUtf8(c.deleted));
    EXPECT_EQ(listed(), c.listed) << c.name;
    EXPECT_EQ(inUse(), QString::fromUtf8(c.inUse)) << c.name;
  }
  // The last profile deleted leaves no profile and the one SETTING row.
  sql(QStringLiteral("DELETE FROM PRINTER"));
  sql(QStringLiteral("INSERT INTO PRINTER (KIND, Name) VALUES ('0', 'A')"));
  DeletePrinterProfile(local_, QStringLiteral("0"));
  EXPECT_EQ(listed(), QStringList());
  EXPECT_EQ(OpenQuery(local_, QStringLiteral("SELECT count(*) AS N FROM SETTING")).toInt(QStringLiteral("N")),
            1);
}

// A missing SETTING row and a row without a Printer both read as profile 0. Saving changes the row
// already there, so the count stays 1, and a printer of -1 comes back unchanged.
TEST_F(PrinterSettingsTest, ChoiceDefaultsToThePrinterAndProfileZero) {
  PrintChoice c = LoadPrintChoice(local_);
  EXPECT_EQ(std::make_pair(c.printWay, c.printer), std::make_pair(0, 0)) << "no SETTING row";
  sql(QStringLiteral("INSERT INTO SETTING (PRINT_WAY) VALUES (1)"));  // as the folder settings add it
  c = LoadPrintChoice(local_);
  EXPECT_EQ(std::make_pair(c.printWay, c.printer), std::make_pair(1, 0));
  SavePrintChoice(local_, 0, -1);
  c = LoadPrintChoice(local_);
  EXPECT_EQ(std::make_pair(c.printWay, c.printer), std::make_pair(0, -1));
  EXPECT_EQ(OpenQuery(local_, QStringLiteral("SELECT count(*) AS N FROM SETTING")).toInt(QStringLiteral("N")),
            1);
}

}  // namespace
}  // namespace gvia
