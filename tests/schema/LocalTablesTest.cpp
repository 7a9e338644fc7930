/*
 * Checks the builders of the workstation's own database, and the function that derives the data
 * root from the folder of Main. The fixture puts a path in the shared context, and builders called
 * without an argument work on that file. Two kinds of build are told apart: BuildLocalTables() and
 * the upgrade builders add what is missing and keep rows, while the scratch builders return their
 * tables empty in the declared layout. Tests therefore plant a row or an odd column first and look
 * for it after the build. Failures are provoked by putting a view where a table is expected.
 */
#include <QDir>
#include <functional>

#include "SchemaColumns.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "schema/builders/LocalTables.h"

namespace gvia {
namespace {

// Splitting at commas is enough because a type has at most one size, as in TEXT(100). Nothing is
// trimmed, so the lists must hold no spaces.
QStringList cols(const char* list) { return QString::fromUtf8(list).split(QLatin1Char(',')); }

class LocalTablesTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    // A new workstation: neither the folder nor the database exists yet.
    local_ = path(QStringLiteral("workstation/LOCAL.db"));
    // Set before any builder runs, because most of them take no path and read this one.
    context().paths.LocalMdbPath = local_;
  }
  void exec(const QString& sql) { Database::open(local_).execDirect(sql); }
  QString local_;
};

TEST_F(LocalTablesTest, NewWorkstationGetsEveryTableOnceAndForAll) {
  // Neither the folder nor the file is there, so this one call has to make both before it can add
  // tables.
  BuildLocalTables();
  for (const TableDecl& table : localTables())
    EXPECT_EQ(test::columnsOf(local_, table.name), test::columnsOf(table)) << table.name.toStdString();
  EXPECT_TRUE(IndexExists(local_, QStringLiteral("SHEROKH_TABLE"), QStringLiteral("NUM")));
  EXPECT_TRUE(IndexExists(local_, QStringLiteral("PRINTER"), QStringLiteral("KIND")));
  EXPECT_EQ(test::rowCount(local_, QStringLiteral("FOLDERS")), 0);

  const QStringList before = test::schemaOf(local_);
  // The row shows that the full build leaves this table alone when it exists, unlike
  // BuildTofisToMany(), which empties it.
  exec(QStringLiteral("INSERT INTO TOFIS_TO_MANY VALUES ('000001','01')"));
  BuildLocalTables();
  EXPECT_EQ(test::schemaOf(local_), before);
  EXPECT_EQ(test::rowCount(local_, QStringLiteral("TOFIS_TO_MANY")), 1);  // kept between uses
}

// Layouts written from the tables' definitions, not from the declarations under test.
struct LayoutCase {
  const char* table;
  // NAME:TYPE pairs in stored order. Adjacent string literals are joined by the compiler, so a
  // break inside a type does no harm.
  const char* columns;
};

TEST_F(LocalTablesTest, TablesHaveTheirLayout) {
  const LayoutCase cases[] = {
      {"FOLDERS",
       "DIR_GVIA_DATA:TEXT(100),DIR_MAIN:TEXT(100),DIR_KONT:TEXT(100),MAIL_IN:TEXT(100),MAIL_OUT:TEXT(100),"
       "DIR_SOLMIT:TEXT(100),MAIL_PROG:TEXT(100)"},
      {"SHEROKH_TMP",
       "NUMLINE:LONG,NUMINLINE:LONG,SCOM:DOUBLE,FROM:DATETIME,FROM_MADAD_DATE:TEXT(7),FROM_MADAD:DOUBLE,"
       "TO:DATETIME,TO_MADAD_DATE:TEXT(7),TO_MADAD:DOUBLE,HATSMADA:DOUBLE,RIBIT:DOUBLE,AHOZ_RIBIT:DOUBLE,"
       "TOTAL:DOUBLE,SIMON1:TEXT(1),SIMON2:TEXT(1)"},
      {"TIK_COMPARE",
       "NUM:TEXT(10),OPEN_DT:DATETIME,HAIAV_FNAME:TEXT(15),HAIAV_LNAME:TEXT(15),ZOCI_FNAME:TEXT(15),"
       "ZOCI_LNAME:TEXT(15)"},
      {"TOFIS_TO_MANY", "TIK:TEXT(6),HIAV:TEXT(2)"},
      {"SHEROKH_TABLE",
       "NUM:LONG,SCOM:DOUBLE,FROM:DATETIME,PSKDIN:DATETIME,TO:DATETIME,SHITA_CODE:LONG,SHITA_NAME:TEXT(50),"
       "AHOZ_RIBIT:DOUBLE,MONTHS:LONG,TABLE_NUM:TEXT(2),MONTHS_TABLE:LONG,HATSMADA:DOUBLE,RIBIT:DOUBLE,TOTAL:"
       "DOUBLE"},
      {"KRANOT_KATZOV",
       "TIKNUM:TEXT(10),NUMINTIK:TEXT(3),CODE:TEXT(3),NAME:TEXT(30),HATAKH:TEXT(3),SCHOM:DOUBLE,KERENDATE:"
       "DATETIME,"
       "SHITAHISH:TEXT(2),AHOZRIBIT:DOUBLE,JOINMONTHS:TEXT(2),AD_TAR:DATETIME,MITVASIF:TEXT(2),TAVLARIB:TEXT("
       "5),"
       "TAVLAHAZ:TEXT(5),AHOZHAZ:DOUBLE,TAVLAMAT:TEXT(5),REM:LONGTEXT,SIMON1:TEXT(1),SIMON2:TEXT(1)"},
      {"DOH_BY_TNHSH",
       "TIK_NUM:TEXT(10),KOD_TNUA:TEXT(4),TEUR:TEXT(50),ZOCI_NAME:TEXT(50),HAIAV_NAME:TEXT(50),PAY_DT:"
       "DATETIME,"
       "SCHUM:DOUBLE,ASMACHTA:TEXT(10),SIMON:TEXT(1)"},
      {"HODAOT_TO_AIMDA",
       "TIK_NUM:TEXT(10),H_Z:TEXT(1),H_Z_NUM:TEXT(2),REM_DATE:DATETIME,REM_TIME:DATETIME,REM:LONGTEXT,"
       "AIMDA_NUM:TEXT(2),AIMDA_NAME:TEXT(50)"},
  };
  BuildLocalTables();
  for (const LayoutCase& c : cases)
    EXPECT_EQ(test::columnsOf(local_, QString::fromUtf8(c.table)), cols(c.columns)) << c.table;
  // SHEROKH_TMP was checked against its written layout in the loop above, so being equal to it is
  // enough for this table.
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("SHEROKH_DETAILS")),
            test::columnsOf(local_, QStringLiteral("SHEROKH_TMP")));
  // For these two wide tables the number of columns is checked here, not their names or types.
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("T_TIKIM_MOTAAM2")).size(), 29);
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("DOH_TIKIMPNEME")).size(), 21);
}

TEST_F(LocalTablesTest, OlderTablesGainOnlyWhatIsMissing) {
  // SQLite does not create missing folders, and here the test makes the file before any builder
  // has run.
  QDir().mkpath(path(QStringLiteral("workstation")));
  test::makeDatabase(
      local_, {QStringLiteral(
                   "CREATE TABLE FOLDERS (DIR_GVIA_DATA TEXT(255), DIR_MAIN TEXT(100), DIR_KONT TEXT(100), "
                   "MAIL_IN TEXT(100), MAIL_OUT TEXT(100), DIR_SOLMIT TEXT(100))"),
               QStringLiteral("INSERT INTO FOLDERS (DIR_GVIA_DATA) VALUES ('/srv/office/')"),
               QStringLiteral("CREATE TABLE KRANOT_KATZOV (TIKNUM TEXT(10), SCHOM DOUBLE)"),
               QStringLiteral("CREATE TABLE DOH_BY_TNHSH (TIK_NUM TEXT(10), SCHUM DOUBLE)"),
               QStringLiteral("INSERT INTO DOH_BY_TNHSH VALUES ('0112345678', 12.5)")});
  // The old table has six of the seven declared columns, so MAIL_PROG is added at the end.
  // DIR_GVIA_DATA keeps its size of 255 although the declaration says 100.
  BuildFolders();
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("FOLDERS")).first(),
            QStringLiteral("DIR_GVIA_DATA:TEXT(255)"));
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("FOLDERS")).last(), QStringLiteral("MAIL_PROG:TEXT(100)"));
  EXPECT_EQ(OpenQuery(local_, QStringLiteral("SELECT * FROM FOLDERS"))
                .value(QStringLiteral("DIR_GVIA_DATA"))
                .toString(),
            QStringLiteral("/srv/office/"));

  CreateLocalKranotKatzov();  // an existing table is left as it is
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("KRANOT_KATZOV")),
            (QStringList{QStringLiteral("TIKNUM:TEXT(10)"), QStringLiteral("SCHOM:DOUBLE")}));

  // The old table holds TIK_NUM and SCHUM, and seven more columns bring it to nine. New columns go
  // after the existing ones, so KOD_TNUA, declared second, is found at index 2.
  BuildDohByTnhsh();
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("DOH_BY_TNHSH")).size(), 9);
  EXPECT_EQ(test::columnsOf(local_, QStringLiteral("DOH_BY_TNHSH")).at(2),
            QStringLiteral("KOD_TNUA:TEXT(4)"));
  // The row planted before the upgrade is still there, so the columns were added without emptying
  // the table.
  EXPECT_EQ(test::rowCount(local_, QStringLiteral("DOH_BY_TNHSH")), 1);
}

struct RebuildCase {
  const char* name;
  // The path is passed to all cases so that they share one signature. BuildHodaotToAimda() is the
  // one that uses it; the others find the file through the context.
  std::function<void(const QString& local)> rebuild;
  // The tables one rebuild must empty. Some builders handle two, and both are filled before the
  // call and checked after it.
  QStringList tables;
};

TEST_F(LocalTablesTest, ScratchTablesComeBackEmpty) {
  const RebuildCase cases[] = {
      {"SHEROKH_TMP", [](const QString&) { BuildSherokhTmp(); }, {QStringLiteral("SHEROKH_TMP")}},
      {"DOH_TIKIMPNEME", [](const QString&) { BuildDohTikimPneme(); }, {QStringLiteral("DOH_TIKIMPNEME")}},
      {"T_TIKIM_MOTAAM2", [](const QString&) { BuildTikimMotaam2(); }, {QStringLiteral("T_TIKIM_MOTAAM2")}},
      {"TIK_COMPARE", [](const QString&) { BuildTikCompare(); }, {QStringLiteral("TIK_COMPARE")}},
      {"T_TIKIM_BY_PELOA", [](const QString&) { BuildTikimByPeloa(); }, {QStringLiteral("T_TIKIM_BY_PELOA")}},
      {"TOFIS_TO_MANY", [](const QString&) { BuildTofisToMany(); }, {QStringLiteral("TOFIS_TO_MANY")}},
      {"both report tables",
       [](const QString&) { BuildLocalScratchTables(); },
       {QStringLiteral("SHEROKH_TMP"), QStringLiteral("DOH_TIKIMPNEME")}},
      {"revaluation tables",
       [](const QString&) { CreateLocalSherokhTables(); },
       {QStringLiteral("SHEROKH_TABLE"), QStringLiteral("SHEROKH_DETAILS")}},
      {"remarks report",
       [](const QString& local) { BuildHodaotToAimda(local); },
       {QStringLiteral("HODAOT_TO_AIMDA")}},
  };
  // The tables have to exist before the loop can insert into them.
  BuildLocalTables();
  for (const RebuildCase& c : cases) {
    // DEFAULT VALUES adds a row without naming columns, so one statement fits all these tables.
    // Without that row, an empty table afterwards would prove nothing.
    for (const QString& table : c.tables) exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table));
    c.rebuild(local_);
    for (const QString& table : c.tables) {
      EXPECT_EQ(test::rowCount(local_, table), 0) << c.name;
      // Being empty is not enough: the table must also have its declared columns after the
      // rebuild.
      EXPECT_EQ(test::columnsOf(local_, table), test::columnsOf(localTable(table))) << c.name;
    }
  }
  // A first build on a workstation without the table simply creates it.
  DropTable(local_, QStringLiteral("TIK_COMPARE"));
  BuildTikCompare();
  EXPECT_TRUE(TableExists(local_, QStringLiteral("TIK_COMPARE")));
}

TEST_F(LocalTablesTest, AFailedRebuildLeavesTheOthersBuiltAndIsReported) {
  BuildLocalTables();
  // SHEROKH_TMP cannot be dropped as a table while something else holds its name.
  DropTable(local_, QStringLiteral("SHEROKH_TMP"));
  // In SQLite tables and views share one set of names, and DROP TABLE refuses a view, so the
  // rebuild of SHEROKH_TMP has to fail.
  exec(QStringLiteral("CREATE VIEW SHEROKH_TMP AS SELECT 1 AS X"));
  // This row would survive if the failure of the first table kept the second from being rebuilt.
  exec(QStringLiteral("INSERT INTO DOH_TIKIMPNEME DEFAULT VALUES"));
  // The error reaches the caller only after both tables have been tried, so an exception here does
  // not mean that nothing was rebuilt.
  EXPECT_THROW(BuildLocalScratchTables(), GviaError);
  EXPECT_EQ(test::rowCount(local_, QStringLiteral("DOH_TIKIMPNEME")), 0);  // the second still ran

  // The two revaluation tables are rebuilt together or not at all.
  exec(QStringLiteral("INSERT INTO SHEROKH_TABLE (NUM) VALUES (1)"));
  DropTable(local_, QStringLiteral("SHEROKH_DETAILS"));
  // The obstacle is on SHEROKH_DETAILS while the marked row is in SHEROKH_TABLE, so the test shows
  // whether one table's failure spares the other.
  exec(QStringLiteral("CREATE VIEW SHEROKH_DETAILS AS SELECT 1 AS X"));
  EXPECT_THROW(CreateLocalSherokhTables(), GviaError);
  // A count of 0 would mean that SHEROKH_TABLE had been emptied although its partner could not be
  // rebuilt.
  EXPECT_EQ(test::rowCount(local_, QStringLiteral("SHEROKH_TABLE")), 1);
}

// The function works on the text of the path alone, so no fixture or folder is needed.
TEST(GetDataRootDirTest, TheFolderThatHoldsMain) {
  // The last part of the path is cut off and the result ends in a slash: "/srv/office/Main/" first
  // loses its closing slash, then Main, and gives "/srv/office/". The double slash that opens a
  // network share must stay. With no folder to cut, "Main" becomes "Main/", and an empty path
  // becomes "/".
  const struct {
    const char* name;
    const char* dirMain;
    const char* root;
  } cases[] = {
      {"one level", "/office/Main", "/office/"},
      {"deeper root keeps every level", "/srv/gvia/office/Main", "/srv/gvia/office/"},
      {"closing slash", "/srv/office/Main/", "/srv/office/"},
      {"drive letter", "D:/Office/Main", "D:/Office/"},
      {"network share", "//server/share/Main", "//server/share/"},
      {"Main at the top", "/Main", "/"},
      {"empty", "", "/"},
      {"no folder at all", "Main", "Main/"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetDataRootDir(QString::fromUtf8(c.dirMain)), QString::fromUtf8(c.root)) << c.name;
}

}  // namespace
}  // namespace gvia
