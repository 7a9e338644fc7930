/*
 * Runs the builders of the proceedings database on temporary SQLite files and compares the
 * resulting columns and rows with the declared tables or with layouts written out here. SetUp()
 * makes an empty file and puts its path in the shared context, where BuildKontTables() looks for
 * it, so changing that path redirects the build. Tests of older databases first put in tables and
 * rows through exec(), then build and read the result back. The full build adds what is missing
 * and keeps rows, while BuildTikimToZoci() leaves its table empty.
 */
#include <QFileInfo>

#include "SchemaColumns.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "schema/builders/KontTables.h"

namespace gvia {
namespace {

class KontTablesTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    kont_ = path(QStringLiteral("Kont.db"));
    // The file has to exist before a build, since BuildKontTables() reports a missing database
    // instead of making one.
    test::makeDatabase(kont_);
    context().paths.KontMdbPath = kont_;
  }
  void exec(const QString& sql) { Database::open(kont_).execDirect(sql); }
  QStringList groups() {
    QStringList out;
    // Code and name are joined into one string, and sorting by code makes the result independent
    // of insertion order.
    const Recordset rs =
        OpenQuery(kont_, QStringLiteral("SELECT CODE || ' ' || NAME AS G FROM KVUTSOT ORDER BY CODE"));
    for (const QVariantList& row : rs.rows()) out << row.first().toString();
    return out;
  }
  QString kont_;
};

TEST_F(KontTablesTest, AnEmptyDatabaseBecomesCompleteOnce) {
  BuildKontTables();
  // Walking the declarations means a table added to kontTables() is checked here without a change
  // to the test.
  for (const TableDecl& table : kontTables())
    EXPECT_EQ(test::columnsOf(kont_, table.name), test::columnsOf(table)) << table.name.toStdString();
  EXPECT_EQ(groups(), QStringList{QStringLiteral("00 כללי")});

  // Taken after the first build, so any table or column that the second build adds or alters shows
  // up as a difference.
  const QStringList before = test::schemaOf(kont_);
  BuildKontTables();
  EXPECT_EQ(test::schemaOf(kont_), before);
  EXPECT_EQ(groups(), QStringList{QStringLiteral("00 כללי")});
}

TEST_F(KontTablesTest, BookkeepingTablesHaveTheirLayout) {
  // These layouts are written by hand because a comparison with kontTables() would not notice a
  // mistake in the declaration itself. Columns are compared in stored order, so moving a column
  // fails too.
  const struct {
    const char* table;
    const char* columns;
  } cases[] = {
      {"IDLIST", "ID:TEXT(9)"},
      {"BYLISHKALIST", "LISHKA:TEXT(2)"},
      {"KVUTSOT", "CODE:TEXT(2),NAME:TEXT(30)"},
      {"TIKIM_TO_ZOCI", "TIK_NUM:TEXT(10),SIMON:TEXT(1)"},
      {"REMARKS2",
       "TIK_NUM:TEXT(10),H_Z:TEXT(1),H_Z_NUM:TEXT(2),REM_DATE:DATETIME,REM_TIME:DATETIME,REM:LONGTEXT,SIMON:"
       "TEXT(1),"
       "AIMDA_NUM:TEXT(2)"},
      {"MEIDA",
       "TIK_NUM:TEXT(10),ALICH_NUM:TEXT(10),RATZ_IN_TIK:LONG,SUG_MEIDA:BYTE,MIKUD:TEXT(5),ISHUV:TEXT(10),"
       "ADDRESS:TEXT(20),SUG_KTOVET:TEXT(1),FILLER1:TEXT(185),YETZIA_DT:DATETIME,KNISA_DT:DATETIME,FILLER2:"
       "TEXT(208),"
       "MAASIK_NAME:TEXT(30),MAASIK_ADDRESS:TEXT(35),MAAMAD:BYTE,MAAMAD_REMARK:TEXT(30),BANK_NUM:TEXT(2),"
       "SNIF_NUM:TEXT(3),ACOUNT_NUM:TEXT(10),MONTH_INCOME_DT:TEXT(6),YEAR_INCOME_DT:TEXT(4),FILLER3:TEXT("
       "99)"},
  };
  BuildKontTables();
  for (const auto& c : cases)
    EXPECT_EQ(test::columnsOf(kont_, QString::fromUtf8(c.table)),
              QString::fromUtf8(c.columns).split(QLatin1Char(',')))
        << c.table;
}

TEST_F(KontTablesTest, AMissingDatabaseIsReportedAndNotCreated) {
  context().paths.KontMdbPath = path(QStringLiteral("Kont/Kont.db"));
  // A plain catch is used because the test needs the error number. If nothing is thrown,
  // ADD_FAILURE() makes the test fail.
  try {
    BuildKontTables();
    ADD_FAILURE() << "no error";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::InvalidPath);
  }
  // SQLite can create a file merely by opening it, so the error alone would not prove that nothing
  // was left behind.
  EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Kont/Kont.db"))));
}

TEST_F(KontTablesTest, AnOlderDatabaseGainsItsFieldsWithItsRowsKept) {
  exec(QStringLiteral("CREATE TABLE INFORM (OD_NUM TEXT(5), NAME TEXT(50))"));
  exec(QStringLiteral("INSERT INTO INFORM VALUES ('01234', 'משרד')"));
  exec(QStringLiteral("CREATE TABLE AV (TIK TEXT(12), DATEOPEN DATETIME)"));
  exec(QStringLiteral("INSERT INTO AV VALUES ('01-12345-67', '2010-01-02')"));
  exec(QStringLiteral("CREATE TABLE REMIND (TIK_NUM TEXT(10))"));
  // The wider ID and the extra NOTE differ from the declared layout, ID:TEXT(9), so a rebuild of
  // this table would be noticed.
  exec(QStringLiteral("CREATE TABLE IDLIST (ID TEXT(12), NOTE TEXT(5))"));

  CreateTableIdList();  // present: left as it is
  EXPECT_EQ(test::columnsOf(kont_, QStringLiteral("IDLIST")),
            (QStringList{QStringLiteral("ID:TEXT(12)"), QStringLiteral("NOTE:TEXT(5)")}));
  AddInformIdListFields();
  EXPECT_TRUE(FieldExists(kont_, QStringLiteral("INFORM"), QStringLiteral("BYIDLIST")));
  EXPECT_TRUE(FieldExists(kont_, QStringLiteral("INFORM"), QStringLiteral("DO_DEL_TIKIM")));

  // The first run may add fields; the later ones must accept what they find and add nothing twice.
  for (int run = 0; run < 5; ++run) BuildKontTablesAndFields();  // fixes 31, 35, 39, 42 and 44
  EXPECT_EQ(test::columnsOf(kont_, QStringLiteral("AV")), test::columnsOf(kontTable(QStringLiteral("AV"))));
  EXPECT_EQ(test::columnsOf(kont_, QStringLiteral("REMIND")),
            test::columnsOf(kontTable(QStringLiteral("REMIND"))));
  // REMARKS2 was not among the tables made above, so this also shows that a missing table is
  // created along with the missing fields.
  EXPECT_EQ(test::columnsOf(kont_, QStringLiteral("REMARKS2")),
            test::columnsOf(kontTable(QStringLiteral("REMARKS2"))));
  EXPECT_EQ(test::columnsOf(kont_, QStringLiteral("INFORM")),
            test::columnsOf(kontTable(QStringLiteral("INFORM"))));
  // The leading zero survives because the column is text. As a number the value would read back as
  // 1234.
  EXPECT_EQ(
      OpenQuery(kont_, QStringLiteral("SELECT * FROM INFORM")).value(QStringLiteral("OD_NUM")).toString(),
      QStringLiteral("01234"));
  EXPECT_EQ(OpenQuery(kont_, QStringLiteral("SELECT * FROM AV")).value(QStringLiteral("TIK")).toString(),
            QStringLiteral("01-12345-67"));
}

TEST_F(KontTablesTest, GroupsKeepTheirRowsAndAnEmptyTableGetsTheDefault) {
  CreateTableKvutsot();  // missing: created with the default group
  EXPECT_EQ(groups(), QStringList{QStringLiteral("00 כללי")});

  // A second group makes a rebuild visible: if the table were dropped and made again, group 05
  // would be gone.
  exec(QStringLiteral("INSERT INTO KVUTSOT VALUES ('05', 'בנקים')"));
  CreateTableKvutsot();  // run again: nothing dropped, nothing added
  EXPECT_EQ(groups(), (QStringList{QStringLiteral("00 כללי"), QStringLiteral("05 בנקים")}));
  BuildKontTables();
  EXPECT_EQ(groups().size(), 2);

  // The table stays but holds no rows, which is the case where the two builders differ:
  // BuildKontTables() adds the default group when it creates the table, CreateTableKvutsot() also
  // when it finds the table empty.
  exec(QStringLiteral("DELETE FROM KVUTSOT"));
  BuildKontTables();  // the check at start-up leaves an existing table's rows to the users
  EXPECT_EQ(groups(), QStringList{});
  CreateTableKvutsot();  // the fix gives an empty table its default group
  EXPECT_EQ(groups(), QStringList{QStringLiteral("00 כללי")});
}

TEST_F(KontTablesTest, FilesOfTheCreditorComeBackEmpty) {
  BuildTikimToZoci(kont_);
  // Without this row the count of 0 below would hold even if the second build did nothing.
  exec(QStringLiteral("INSERT INTO TIKIM_TO_ZOCI VALUES ('0112345678', 'X')"));
  BuildTikimToZoci(kont_);
  EXPECT_EQ(test::rowCount(kont_, QStringLiteral("TIKIM_TO_ZOCI")), 0);
  EXPECT_EQ(test::columnsOf(kont_, QStringLiteral("TIKIM_TO_ZOCI")),
            test::columnsOf(kontTable(QStringLiteral("TIKIM_TO_ZOCI"))));
}

}  // namespace
}  // namespace gvia
