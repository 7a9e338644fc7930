#include <QFile>
#include <utility>

#include "CodeTablesOfficeTest.h"
#include "SecondWorkstation.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/GviaError.h"
#include "reference/TabDat.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// tests/fixtures/reference/TAB.DAT, written by hand from the layout, one line each:
//  1 table 1:  0001 0012 0000, TEUR "  " + DOS visual "םולש" padded to 40, FILLER "F1" to 28
//  2 table 4:  range 0301 to 0305, TEUR "RANGE" (ends with a lone CR)
//  3 table 4:  range 0310 to 0305 (upside down), TEUR "NONE"
//  4 table 27: 0127, 20200101, 20201231, MADAD 000000123456789, SHAAR blank, RIBIT 00525,
//              column 60 "X", FILLER "R27"
//  5 table 25: 0001, 20210115, UNTIL blank, MADAD 000000105200000, SHAAR 000000000036500,
//              RIBIT blank
//  6 table 29: kinds "1" "2", FROM 0, TO 10000, ACHUZ_1 01000, FROM_FIRST 1000, ACHUZ_2 00550,
//              MINIMUM 250, 20190301, FILLER "AB  "
//  7 table 30: body 9993, name DOS visual "קנב", flags "1" "2", payment "55"
//  8 table 30: body 0101, name "ABC Ltd", flags "0" "3", payment "07"
//  9 table 31: 10000 to 19999, DOS visual "הפיח", MHIR 00000000000125000 (82 columns)
// 10 table 38: 0012, "Bank Leumi", group 03 (36 columns)
// 11-13: tables 28 and 32 and a line of four blanks, all skipped; the last line has no end.
// Text fields are visual order: words of Latin letters between blanks come back last first.
const QString kFixture = QStringLiteral(GVIA_FIXTURES_DIR "/reference/TAB.DAT");

TabDatChoice all() {
  TabDatChoice c;
  c.fill(true);
  return c;
}

class TabDatTest : public test::CodeTablesOfficeTest {
 protected:
  QString kontTv() { return context().paths.KontTvMdbPath; }
  void load(const TabDatChoice& chosen) { EXPECT_EQ(ImportTabDat(kontTv(), kFixture, chosen), 13); }
  QStringList rows(const QString& sql) { return column(sql, kontTv()); }
  // Lines of table 1 for the codes 1 to `codes`, each named "CODE n".
  static void addCodes(TabDatImport& import, int codes) {
    for (int i = 1; i <= codes; ++i)
      import.addLine(u"0001%1%2%3"_s.arg(i, 4, 10, QLatin1Char('0'))
                         .arg(0, 4, 10, QLatin1Char('0'))
                         .arg(u"CODE %1"_s.arg(i), -40)
                         .toLatin1());
  }
};

TEST_F(TabDatTest, TheFileIsReadLineByLineWhateverEndsItsLines) {
  const QList<QByteArray> lines = ReadTabDatFile(kFixture);
  ASSERT_EQ(lines.size(), 13);
  EXPECT_EQ(lines.at(1).left(12), "000403010305");
  EXPECT_EQ(lines.at(2).left(12), "000403100305");
  EXPECT_EQ(lines.at(8).size(), 82);
  EXPECT_EQ(lines.at(12), "    ");
}

TEST_F(TabDatTest, EveryGroupIsLoadedByTheLayout) {
  load(all());
  EXPECT_EQ(
      rows(u"SELECT TABLE_NUM, KOD_NUM_1, KOD_NUM_2, TEUR, FILLER FROM TABLES1 ORDER BY rowid"_s),
      (QStringList{u"0001|0012|0000|שלום|F1"_s, u"0004|0301|0301|RANGE|"_s, u"0004|0302|0302|RANGE|"_s,
                   u"0004|0303|0303|RANGE|"_s, u"0004|0304|0304|RANGE|"_s, u"0004|0305|0305|RANGE|"_s}));
  EXPECT_EQ(rows(u"SELECT TABLE_NUM, TBL_NUM, TOKEF_DT, UNTIL_DT, MADAD, SHAAR, RIBIT, FILLER "
                 "FROM MADAD_RIBIT ORDER BY rowid"_s),
            (QStringList{u"0027|0127|2020-01-01|2020-12-31|123.456789|<null>|5.25|R27"_s,
                         u"0025|0001|2021-01-15|<null>|105.2|3.65|<null>|"_s}));
  EXPECT_EQ(rows(u"SELECT TABLE_NUM, SCHAR_K, SCHAR_TIK_K, FROM_SCHUM, TO_SCHUM, ACHUZ_1, FROM_FIRST, "
                 "ACHUZ_2, MINIMUM, SCT_TOKEF_DT, FILLER FROM SCHAT"_s),
            (QStringList{u"0029|1|2|0|10000|10|1000|5.5|250|2019-03-01|AB"_s}));
  EXPECT_EQ(rows(u"SELECT TABLE_NUM, KOD_TO_DO, NAME_TO_DO, PAEIL, TADEROT, KOD_TASHLUM, FILLER, SIMON "
                 "FROM GORMIM ORDER BY rowid"_s),
            (QStringList{u"0030|9993|בנק|1|2|93| |<null>"_s, u"0030|0101|Ltd ABC|0|3|07| |<null>"_s}));
  EXPECT_EQ(rows(u"SELECT TABLE_NUM, MIKOD1, MIKOD2, ISHUV, MHIR, FILLER FROM MHIR_MSIRA"_s),
            (QStringList{u"0031|10000|19999|חיפה|12.5|"_s}));
  EXPECT_EQ(rows(u"SELECT GroupCode, NumInGroup, Name, SIMON FROM Gormim_Zoci3"_s),
            (QStringList{u"3|12|Leumi Bank|<null>"_s}));
}

// The garnishees the office saved as chosen (SIMON "X") stay chosen through a new TAB.DAT for
// the codes it still brings.
TEST_F(TabDatTest, TheOfficesSavedGarnisheesStayThroughANewFile) {
  load(all());
  Database::open(kontTv()).execDirect(
      u"UPDATE GORMIM SET SIMON = CASE KOD_TO_DO WHEN '0101' THEN 'X' ELSE '' END"_s);
  Database::open(kontTv()).execDirect(
      u"INSERT INTO GORMIM (TABLE_NUM, KOD_TO_DO, SIMON) VALUES ('0030', '0202', 'X')"_s);
  load(all());
  EXPECT_EQ(rows(u"SELECT KOD_TO_DO, SIMON FROM GORMIM ORDER BY KOD_TO_DO"_s),
            (QStringList{u"0101|X"_s, u"9993|"_s}));
}

TEST_F(TabDatTest, OnlyTheChosenGroupsAreRebuiltAndWritten) {
  TabDatChoice chosen{};
  chosen[kGroupSchat] = true;
  Database::open(kontTv()).execDirect(u"DROP TABLE IF EXISTS TABLES1"_s);
  Database::open(kontTv()).execDirect(u"DROP TABLE IF EXISTS SCHAT"_s);
  load(chosen);
  EXPECT_FALSE(TableExists(kontTv(), u"TABLES1"_s));
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM SCHAT"_s), QStringList{u"1"_s});
  // MADAD_RIBIT was there before and is left untouched.
  Database::open(kontTv()).exec(u"INSERT INTO MADAD_RIBIT (TABLE_NUM) VALUES ('0026')"_s);
  load(chosen);
  EXPECT_EQ(rows(u"SELECT TABLE_NUM FROM MADAD_RIBIT"_s), QStringList{u"0026"_s});
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM SCHAT"_s), QStringList{u"1"_s});
}

// A long file's tables are written anew beside the ones in use, in steps: between two steps
// another workstation still reads the old tables whole and saves elsewhere in the database; the
// new tables take their place at the end.
TEST_F(TabDatTest, ALongFileLetsAnotherWorkstationWorkAndReplacesTheTablesAtOnce) {
  test::SecondWorkstation second;
  const test::SmallImportSteps small(100);
  load(all());
  TabDatChoice lists{};
  lists[kGroupTables1] = true;
  TabDatImport import(lists);
  const int codes = 250;
  addCodes(import, codes);
  int steps = 0;
  QStringList seen;
  import.replaceTables(kontTv(), [&] {
    if (steps++ > 0) return;
    second.run([&] {
      seen = rows(u"SELECT COUNT(*) FROM TABLES1"_s);
      Database::open(kontTv()).exec(u"INSERT INTO MADAD_RIBIT (TABLE_NUM) VALUES ('0026')"_s);
    });
  });
  EXPECT_GT(steps, 1);
  EXPECT_EQ(seen, QStringList{u"6"_s}) << "the old table, whole, while the new one is written";
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM TABLES1"_s), QStringList{QString::number(codes)});
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM MADAD_RIBIT WHERE TABLE_NUM = '0026'"_s), QStringList{u"1"_s});
  EXPECT_FALSE(TableExists(kontTv(), u"TABLES1_NEW"_s));
}

// A second workstation that loads a TAB.DAT while one is being written is refused in Hebrew: it
// would drop the new tables the first is writing, and the first would go on into its own.
TEST_F(TabDatTest, ASecondWorkstationLoadingMeanwhileIsRefusedAndTheTablesHoldTheFileOnce) {
  test::SecondWorkstation second;
  const test::SmallImportSteps small(100);
  TabDatChoice lists{};
  lists[kGroupTables1] = true;
  TabDatImport import(lists);
  const int codes = 250;
  addCodes(import, codes);
  QString told;
  bool once = false;
  import.replaceTables(kontTv(), [&] {
    if (std::exchange(once, true)) return;
    second.run([&] {
      try {
        ImportTabDat(kontTv(), kFixture, all());
        told = u"loaded"_s;
      } catch (const GviaError& e) {
        told = e.description();
      }
    });
  });
  EXPECT_TRUE(told.startsWith(u"תחנה אחרת מעדכנת כעת את הטבלאות"_s)) << told.toStdString();
  EXPECT_EQ(rows(u"SELECT COUNT(*) || '/' || COUNT(DISTINCT KOD_NUM_1) FROM TABLES1"_s),
            QStringList{u"%1/%1"_s.arg(codes)});
  EXPECT_FALSE(TableExists(kontTv(), u"TABLES1_NEW"_s));
}

struct RoutingCase {
  const char* name;
  QByteArray line;
  int group;
};

class TabDatRoutingTest : public ::testing::TestWithParam<RoutingCase> {};

TEST_P(TabDatRoutingTest, TheTableNumberChoosesTheGroup) {
  EXPECT_EQ(TabDatGroupOf(GetParam().line), GetParam().group);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TabDatRoutingTest,
    ::testing::Values(
        RoutingCase{"Table1", "0001", kGroupTables1}, RoutingCase{"Table24", "0024", kGroupTables1},
        RoutingCase{"Table25", "0025", kGroupMadadRibit}, RoutingCase{"Table27", "0027", kGroupMadadRibit},
        RoutingCase{"Table28Skipped", "0028", -1}, RoutingCase{"Table29", "0029", kGroupSchat},
        RoutingCase{"Table30", "0030", kGroupGormim}, RoutingCase{"Table31", "0031", kGroupMhirMsira},
        RoutingCase{"Table32Skipped", "0032", -1}, RoutingCase{"Table38", "0038", kGroupGormimZoci3},
        RoutingCase{"Table0Skipped", "0000", -1}, RoutingCase{"NoNumberSkipped", "ABCD", -1},
        RoutingCase{"EmptyLineSkipped", "", -1}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  QByteArray line;
};

class TabDatFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(TabDatFailureTest, AFieldThatCannotBeReadIsAnError) {
  try {
    ReadTabDatLine(GetParam().line);
    FAIL() << "no error";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), 13);
  }
}

// A fee line: 0029, kinds, FROM(13), TO(13), ACHUZ_1(5), FROM_FIRST(13), ACHUZ_2(5), MINIMUM(13).
const QByteArray kFeeHead =
    "0029"
    "12"
    "0000000000000"
    "0000000010000";
INSTANTIATE_TEST_SUITE_P(Lines, TabDatFailureTest,
                         ::testing::Values(FailureCase{"FeeLineWithABlankPercentage",
                                                       kFeeHead + "     " + "0000000001000" + "00550" +
                                                           "0000000000250" + "20190301"},
                                           FailureCase{"FeeLineWithALetterInAPercentage",
                                                       kFeeHead + "01A00" + "0000000001000" + "00550" +
                                                           "0000000000250" + "20190301"},
                                           FailureCase{"ShortFeeLineWithoutItsDate",
                                                       kFeeHead + "01000" + "0000000001000" + "00550"},
                                           FailureCase{"IndexLineWithTheThirtyFirstOfFebruary",
                                                       "0025"
                                                       "0001"
                                                       "20210231"},
                                           FailureCase{"IndexLineWithLettersForADate",
                                                       "0025"
                                                       "0001"
                                                       "2021AB01"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A NUL byte in the file is a blank: it neither ends a field nor is stored.
TEST_F(TabDatTest, ANulByteIsReadAsABlankAndEndsNoField) {
  const QString file = path(u"TAB.DAT"_s);
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(QByteArray("000100120000", 12) + QByteArray("X\0Y\0\0", 5).leftJustified(40, ' ') +
            QByteArray("F\0", 2).leftJustified(28, ' ') + "\r\n");
  out.write(QByteArray("00300101    ", 12) + QByteArray("Ltd\0ABC", 7).leftJustified(40, ' ') + "03" + "07\r\n");
  out.close();
  EXPECT_EQ(ImportTabDat(kontTv(), file, all()), 2);
  EXPECT_EQ(rows(u"SELECT TEUR || '|' || FILLER FROM TABLES1"_s), QStringList{u"Y X|F"_s});
  EXPECT_EQ(rows(u"SELECT NAME_TO_DO || '|' || KOD_TASHLUM FROM GORMIM"_s), QStringList{u"ABC Ltd|07"_s});
  EXPECT_EQ(rows(u"SELECT COUNT(*) FROM TABLES1 WHERE instr(TEUR || FILLER, char(0)) > 0"_s), QStringList{u"0"_s});
}

// A file that brings no line of the chosen tables (another .dat file picked, or the wrong
// boxes ticked) is refused and changes no table; a chosen table the file brings no line of is
// left as it was, while the others are replaced.
TEST_F(TabDatTest, AChosenTableTheFileDoesNotBringIsNeverEmptied) {
  load(all());
  const auto everything = [&] {
    QStringList out;
    for (int group = 0; group < kTabDatGroups; ++group)
      out << rows(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(tabDatTableName(group)));
    return out;
  };
  const QStringList before = everything();
  const QList<QByteArray> fixture = ReadTabDatFile(kFixture);
  const auto write = [&](const QList<QByteArray>& lines) {
    QFile file(path(u"other.dat"_s));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QByteArray& line : lines) file.write(line + "\r\n");
    return file.fileName();
  };
  TabDatChoice schatAndLists{};
  schatAndLists[kGroupSchat] = true;
  schatAndLists[kGroupTables1] = true;
  const QString otherGroups = write({fixture.at(6), fixture.at(9), fixture.at(10)});  // 30, 38, 28
  EXPECT_THROW(ImportTabDat(kontTv(), otherGroups, schatAndLists), GviaError);
  EXPECT_THROW(ImportTabDat(kontTv(), write({"no code table here", "    "}), all()), GviaError);
  EXPECT_EQ(everything(), before);

  // A file of one fee line replaces the fee table (a row of its own gone) and keeps the lists.
  Database::open(kontTv()).exec(u"INSERT INTO SCHAT (TABLE_NUM) VALUES ('0029')"_s);
  EXPECT_EQ(ImportTabDat(kontTv(), write({fixture.at(5)}), schatAndLists), 1);
  EXPECT_EQ(rows(u"SELECT count(*) FROM SCHAT"_s), QStringList{u"1"_s});
  EXPECT_EQ(everything(), before);
}

TEST_F(TabDatTest, AFailingLineChangesNoTableAndNamesItsLine) {
  load(all());
  const QStringList before = rows(u"SELECT * FROM SCHAT"_s);
  const QStringList lists = rows(u"SELECT * FROM TABLES1"_s);
  TabDatImport import(all());
  const QList<QByteArray> lines = ReadTabDatFile(kFixture);
  import.addLine(lines.at(0));
  import.addLine(lines.at(5));
  try {
    import.addLine(kFeeHead + "     ");
    FAIL() << "no error";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), 13);
    EXPECT_TRUE(e.description().startsWith(u"שורה 3: "_s)) << e.description().toStdString();
  }
  EXPECT_EQ(rows(u"SELECT * FROM SCHAT"_s), before);
  EXPECT_EQ(rows(u"SELECT * FROM TABLES1"_s), lists);
}

// Fields by the layout that plausible slips get wrong: a field whose first column is the last
// column of a short line, money that rounds half to even, and the two bodies whose payment
// code is fixed.
TEST(TabDatFieldsTest, FieldsAreReadByTheLayout) {
  struct Case {
    const char* name;
    QByteArray line;
    QString field;
    QVariant value;
  } cases[] = {
      {"payment code of body 9999", "00309999    " + QByteArray(40, 'N') + "1207", u"KOD_TASHLUM"_s, u"99"_s},
      {"payment code of body 9993", "00309993    " + QByteArray(40, 'N') + "1207", u"KOD_TASHLUM"_s, u"93"_s},
      {"payment code of another body", "00309998    " + QByteArray(40, 'N') + "1207", u"KOD_TASHLUM"_s, u"07"_s},
      {"active flag on the last column", "00300101    " + QByteArray(40, 'N') + "1", u"PAEIL"_s, u"1"_s},
      {"frequency beyond a short line", "00300101    " + QByteArray(40, 'N') + "1", u"TADEROT"_s, u""_s},
      {"second code on the last column", "000112345", u"KOD_NUM_2"_s, u"5"_s},
      {"price on the last column", "00311000019999ABCDEFGHIJ5", u"MHIR"_s, 0.0005},
      {"group of a one-column field", "00380012" + QByteArray(26, 'x') + "7", u"GroupCode"_s, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TabDatRows read = ReadTabDatLine(c.line);
    ASSERT_EQ(read.rows.size(), 1);
    EXPECT_EQ(read.rows.first().value(c.field), c.value);
  }
}

TEST(TabDatFieldsTest, MoneyOfTheFeeTableRoundsHalfToEven) {
  const QByteArray line =
      "0029"
      "12"
      "000000002.345"  // FROM_SCHUM
      "000000002.355"  // TO_SCHUM
      "01000"
      "000000000.125"  // FROM_FIRST
      "00550"
      "000000000.375"  // MINIMUM
      "20190301";
  const QVariantMap row = ReadTabDatLine(line).rows.value(0);
  EXPECT_EQ(row.value(u"FROM_SCHUM"_s).toDouble(), 2.34);
  EXPECT_EQ(row.value(u"TO_SCHUM"_s).toDouble(), 2.36);
  EXPECT_EQ(row.value(u"FROM_FIRST"_s).toDouble(), 0.12);
  EXPECT_EQ(row.value(u"MINIMUM"_s).toDouble(), 0.38);
}

// A line once hung the import (a range of billions of codes read from an exponent) or converted
// a number beyond 64 bits with undefined behaviour. Every whole number is bounded by what its
// columns can write; the whole-file check refuses ranges that add up to more codes than exist.
TEST(TabDatFieldsTest, NumbersBeyondTheirColumnsAreRefused) {
  struct Case {
    const char* name;
    QByteArray line;
  } cases[] = {
      {"range ending in an exponent", "000400019E99"},
      {"range starting in an exponent", "00041E990001"},
      {"range ending beyond any number", "000400019E9999"},
      {"negative range start", "0004-0010005"},
      {"body number in an exponent", "00389E99" + QByteArray(26, ' ') + "01"},
      {"body number below any", "0038-9E9" + QByteArray(26, ' ') + "01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadTabDatLine(c.line);
      ADD_FAILURE() << "no error";
    } catch (const GviaError& e) {
      EXPECT_EQ(e.number(), 13);
    }
  }
  // The widest range that four digits write is read whole.
  EXPECT_EQ(ReadTabDatLine("000400009999").rows.size(), 10000);
  TabDatImport import(all());
  import.addLine("000400009999");
  EXPECT_THROW(import.addLine("000400010001"), GviaError);
}

// A number field that holds no number, or one too long to keep exactly, refuses the line naming
// the field: it is never read as 0, as the digits before the letter, or rounded.
TEST(TabDatFieldsTest, ANumberFieldThatIsNoNumberIsRefusedNamingTheField) {
  const QByteArray fee = "0029"
                         "12";
  struct Case {
    const char* name;
    QByteArray line;
    const char* field;
    const char* value;
  } cases[] = {
      {"letters after the digits of a sum", fee + "00000000012ab", "FROM_SCHUM", "00000000012ab"},
      {"a comma in a sum", fee + "0000000000000" + "00000001,0000", "TO_SCHUM", "00000001,0000"},
      {"an index of letters", "002500012021011520211231" "0000001abc00000", "MADAD", "0000001abc00000"},
      {"a price of 17 digits", "00311000019999" + QByteArray(10, 'x') + "12345678901234567", "MHIR",
       "12345678901234567"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadTabDatLine(c.line + QByteArray(60, '0'));
      ADD_FAILURE() << "no error";
    } catch (const GviaError& e) {
      EXPECT_EQ(e.number(), 13);
      EXPECT_TRUE(e.description().contains(QString::fromLatin1(c.field)) &&
                  e.description().contains(u'"' + QString::fromLatin1(c.value) + u'"'))
          << e.description().toStdString();
    }
  }
  // Blank number fields stay 0 or unwritten, and a long fraction is read whole.
  const QVariantMap index = ReadTabDatLine("002500012021011520211231" "0001.2345678901" "               ").rows.value(0);
  EXPECT_EQ(index.value(u"MADAD"_s).toDouble(), 1.2345678901 / 1000000.0);
  EXPECT_FALSE(index.contains(u"SHAAR"_s));
}

TEST(SwitchDosDateTest, EightCharactersYearMonthDay) {
  EXPECT_EQ(SwitchDosDate(u"20240229"_s), QDate(2024, 2, 29));
  EXPECT_THROW(SwitchDosDate(u"20230229"_s), GviaError);
  EXPECT_THROW(SwitchDosDate(u"2023022"_s), GviaError);
}

}  // namespace
}  // namespace gvia
