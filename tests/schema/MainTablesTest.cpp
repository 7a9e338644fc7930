#include <QDir>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRegistry.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/NewOffice.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class MainTablesTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.SetDataPaths(dir().path() + u"/"_s);
    main_ = context().paths.MainMdbPath;
    QDir().mkpath(context().paths.MainDirPath);
    // A few fixes of Main.db work on the workstation's own database, which start-up builds.
    context().paths.LocalMdbPath = path(u"LOCAL.db"_s);
    BuildLocalTables();
  }
  // "NAME:TYPE" of every column in stored order.
  QStringList columns(const QString& table, const QString& path = {}) {
    QStringList out;
    const Recordset rs =
        OpenQuery(path.isEmpty() ? main_ : path, u"SELECT name, type FROM pragma_table_info(?)"_s, {table});
    for (const QVariantList& row : rs.rows()) out << row.at(0).toString() + u":"_s + row.at(1).toString();
    return out;
  }
  QStringList declared(const TableDecl& t) {
    QStringList out;
    for (const FieldDecl& f : t.fields) out << f.name + u":"_s + declaredType(f.type, f.size);
    return out;
  }
  int count(const QString& sql) { return OpenQuery(main_, sql).value(0).toInt(); }
  // Everything the database holds: its schema and the number of rows of each table.
  QStringList snapshot() {
    QStringList out;
    const Recordset rs = OpenQuery(main_, u"SELECT type, name, sql FROM sqlite_master ORDER BY name"_s);
    for (const QVariantList& row : rs.rows()) {
      out << row.at(2).toString();
      if (row.at(0).toString() == u"table"_s)
        out << QString::number(count(u"SELECT COUNT(*) FROM "_s + quoteName(row.at(1).toString())));
    }
    return out;
  }
  // The builders that later fixes call, run once as a full office has them.
  void runFurtherBuilders() {
    CreateTableTavlatBankAhozim();
    CreateTableKranotKlali();
    BuildAimdaFields(main_);
    AddAimdaField(main_, u"DIARY"_s);
    CreateCodeNameTable(main_, u"SOGDIARY_STATUS"_s);
  }
  QString main_;
};

TEST_F(MainTablesTest, AnEmptyOfficeHoldsEveryDeclaredTableAndIndex) {
  CreateNewOffice();
  runFurtherBuilders();

  QList<TableDecl> tables{informTable(),
                          checksTable(),
                          meshkntTable(),
                          mikarkinTable(),
                          rchvTable(),
                          docsTable(),
                          sogDocTable(),
                          remarksTable(),
                          kranotKatzovTable(),
                          sogKerenKatzovTable(),
                          sogTveaTable(),
                          kranotKlaliTable(),
                          sogKerenKlaliTable(),
                          tavlatBankAhozimTable(),
                          codeNameTable(u"SOGDIARY_STATUS"_s)};
  for (const SeededTable& t : mainBaseTables()) tables << t.table;
  tables << sherokhSavesTables();
  // Fix 1 makes the revaluation work tables of Main and fix 13 drops them again.
  EXPECT_FALSE(TableExists(main_, sherokhTableMain().name));
  EXPECT_FALSE(TableExists(main_, sherokhDetailsMain().name));
  for (const TableDecl& t : tables) {
    SCOPED_TRACE(t.name.toStdString());
    EXPECT_EQ(columns(t.name), declared(t));
  }
  for (const SeededTable& t : madadTables())
    EXPECT_EQ(columns(t.table.name, context().paths.MadadMdbPath), declared(t.table));

  // Every index of the rebuild's list is there already, unique where the list says so.
  for (const IndexDefinition& d : mainIndexDefinitions()) {
    SCOPED_TRACE((d.table + u"."_s + d.name).toStdString());
    const QString path = indexHomePath(d.home);
    EXPECT_TRUE(IndexExists(path, d.table, d.name));
    EXPECT_EQ(OpenQuery(path, u"SELECT \"unique\" FROM pragma_index_list(?) WHERE name = ?"_s,
                        {d.table, physicalIndexName(d.table, d.name)})
                  .value(0)
                  .toBool(),
              d.unique);
  }
  EXPECT_TRUE(BuildMainIndexes().isEmpty());

  // Fixed rows, the registry and fix 1's rows.
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM KVOIEM"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SCTPSK"_s), 6);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SCTSHTR"_s), 7);
  EXPECT_EQ(count(u"SELECT MAX(INDEX1) FROM SCTSHTR_KATAN"_s), 3);
  EXPECT_TRUE(fixStatus(main_, 1));
  EXPECT_EQ(OpenQuery(main_, u"SELECT NAME FROM SOGTVEA"_s).text(u"NAME"_s), u"תביעה כספית"_s);
  EXPECT_EQ(OpenQuery(main_, u"SELECT NAME FROM SOGKERENKATZOV WHERE CODE='01'"_s).text(u"NAME"_s),
            u"קרן חוב"_s);

  // The stored query names a principal's kind and method.
  const Database db = Database::open(main_);
  db.exec(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01', 'קרן')"_s);
  db.exec(u"INSERT INTO SOGHISHOV (CODE, NAME) VALUES ('2', 'ריבית בנקאית')"_s);
  db.exec(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SHITATHISHOV) VALUES ('000001', '01', '01', 2)"_s);
  const Recordset k =
      OpenQuery(main_, u"SELECT * FROM KRANOT_SOGKRN_SHITA WHERE TIKNUM = ?"_s, {u"000001"_s});
  EXPECT_EQ(k.text(u"SOGKEREN.NAME"_s), u"קרן"_s);
  EXPECT_EQ(k.text(u"SOGHISHOV.NAME"_s), u"ריבית בנקאית"_s);
  EXPECT_EQ(k.text(u"NUMINTIK"_s), u"01"_s);
}

TEST_F(MainTablesTest, BuildingAgainChangesNothing) {
  CreateNewOffice();
  runFurtherBuilders();
  const QStringList before = snapshot();
  CreateNewOffice();
  runFurtherBuilders();
  EXPECT_TRUE(BuildMainTables().isEmpty());
  EXPECT_EQ(snapshot(), before);
}

TEST_F(MainTablesTest, AnOlderDatabaseIsBroughtUpToDateInPlace) {
  test::makeDatabase(main_,
                     {
                         u"CREATE TABLE CHECKS (TIKNUM TEXT(6), NUMINTIK TEXT(2), SHTARNUM TEXT(10), "
                         "SCHOM DOUBLE, TARSHTAR DATETIME, BANK TEXT(2), SNIF TEXT(3), HESHBON TEXT(15), "
                         "REM TEXT(50), SIMON1 TEXT(1), SIMON2 TEXT(1))"_s,
                         u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM) VALUES ('000007', '01', 120.5)"_s,
                         // Two files of one number: the unique index cannot be built.
                         u"CREATE TABLE TIKIM (TikNum TEXT(6), Sog_Tik TEXT(2))"_s,
                         u"INSERT INTO TIKIM VALUES ('000001', '01'), ('000001', '02')"_s,
                         u"CREATE TABLE INFORM (AdvName TEXT(50), simon TEXT(1))"_s,
                     });
  EXPECT_TRUE(BuildMainTables().isEmpty());

  EXPECT_EQ(columns(u"CHECKS"_s).mid(8),
            (QStringList{u"REM:TEXT(50)"_s, u"SIMON1:TEXT(1)"_s, u"SIMON2:TEXT(1)"_s,
                         u"BANKADDRESS:TEXT(30)"_s, u"HATAKH:TEXT(3)"_s}));
  const Recordset check = OpenQuery(main_, u"SELECT * FROM CHECKS"_s);
  EXPECT_EQ(check.recordCount(), 1);
  EXPECT_EQ(check.toDouble(u"SCHOM"_s), 120.5);
  EXPECT_TRUE(check.isNull(u"BANKADDRESS"_s));
  // A field of another letter case counts as there.
  EXPECT_EQ(columns(u"INFORM"_s).filter(u"simon"_s, Qt::CaseInsensitive), QStringList{u"simon:TEXT(1)"_s});
  // The files keep their rows and gain their fields; their indexes wait for the rebuild.
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM TIKIM"_s), 2);
  EXPECT_TRUE(FieldExists(main_, u"TIKIM"_s, u"TikMikoshar"_s));
  EXPECT_FALSE(IndexExists(main_, u"TIKIM"_s, u"PrimaryKey"_s));

  // The rebuild reports the one index the rows break, and those of the two tables the fixes
  // make (not run on this database), and builds the rest.
  QDir().mkpath(QFileInfo(context().paths.MadadMdbPath).absolutePath());
  test::makeDatabase(context().paths.MadadMdbPath);
  BuildMadadTables(context().paths.MadadMdbPath);
  QStringList failed;
  for (const IndexFailure& f : BuildMainIndexes()) failed << f.table + u"."_s + f.index;
  EXPECT_EQ(failed, (QStringList{u"KRANOT_KATZOV.TIKNUM"_s, u"KRANOT_KLALI.TIKNUM"_s, u"TIKIM.PrimaryKey"_s}));
  EXPECT_TRUE(IndexExists(main_, u"TIKIM"_s, u"TikHozlp"_s));
  EXPECT_TRUE(IndexExists(context().paths.MadadMdbPath, u"MADADIM"_s, u"YEAR_MONTH"_s));
}

// A new office comes with its workstations, numbered and unnamed for the office to name; an
// office whose table has none gets them from the check at the login, and one with rows of its
// own keeps exactly those.
TEST_F(MainTablesTest, AnOfficeWithoutWorkstationsGetsThemAndOneWithItsOwnKeepsThem) {
  const auto stations = [this] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(main_, u"SELECT AIMDA, AIMDA_NAME, PASS FROM AIMDA ORDER BY AIMDA, rowid"_s).rows())
      out << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    return out;
  };
  QStringList numbered;
  for (int n = 1; n <= 20; ++n) numbered << QString::number(n).rightJustified(2, u'0') + u"||"_s;

  CreateNewOffice();
  EXPECT_EQ(stations(), numbered) << "a new office";
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM AIMDA WHERE AIMDA_NAME IS NULL AND PASS IS NULL AND SIMON IS NULL"_s),
            20);
  Database::open(main_).exec(u"UPDATE AIMDA SET AIMDA_NAME = 'קבלה' WHERE AIMDA = '02'"_s);
  numbered[1] = u"02|קבלה|"_s;
  EXPECT_TRUE(BuildMainTables().isEmpty());
  EXPECT_EQ(stations(), numbered) << "the login's check again";

  Database::open(main_).exec(u"DELETE FROM AIMDA WHERE AIMDA <> '05'"_s);
  EXPECT_TRUE(BuildMainTables().isEmpty());
  EXPECT_EQ(stations(), QStringList{u"05||"_s}) << "an office's own rows";

  Database::open(main_).exec(u"DELETE FROM AIMDA"_s);
  EXPECT_TRUE(BuildMainTables().isEmpty());
  numbered[1] = u"02||"_s;
  EXPECT_EQ(stations(), numbered) << "an existing office without workstations";
}

TEST_F(MainTablesTest, BasicTablesFixTheCodeRowsOnce) {
  test::makeDatabase(main_);
  BuildMainBaseTables(main_);
  const Database db = Database::open(main_);
  db.execDirect(u"CREATE TABLE KRANOT_KATZOV (TIKNUM TEXT(10), NUMINTIK TEXT(2))"_s);
  BuildTable(main_, sogKerenKatzovTable());
  BuildTable(main_, sogTveaTable());
  db.exec(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('02', 'אחר')"_s);
  db.exec(u"INSERT INTO SOGTVEA (CODE, NAME) VALUES ('05', 'אחרת')"_s);
  db.exec(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES "
      "('01','034','a','hz'), ('01','034','b','hz'), ('01','034','c','ts'), ('08','086','x','hz'), "
      "('01','086',NULL,'hz')"_s);

  BuildBasicTables(true);
  EXPECT_EQ(columns(u"KRANOT_KATZOV"_s).size(), 2);  // an existing table gains nothing
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGKERENKATZOV WHERE CODE='01'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGTVEA"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGPEOLA WHERE CODE='034'"_s), 2);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGPEOLA WHERE CODE='034' AND Hatakh='ts'"_s), 1);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGPEOLA WHERE SOG_TIK='01' AND CODE='086' AND Name IS NULL"_s), 1);
  EXPECT_EQ(OpenQuery(main_, u"SELECT Name FROM SOGPEOLA WHERE SOG_TIK='08'"_s).text(u"Name"_s), u"x"_s);

  // Run again, the fix leaves the codes as the office keeps them.
  db.exec(u"UPDATE SOGPEOLA SET Name = 'ישן' WHERE CODE='086' AND SOG_TIK='01'"_s);
  BuildBasicTables(false);
  EXPECT_EQ(
      OpenQuery(main_, u"SELECT Name FROM SOGPEOLA WHERE SOG_TIK='01' AND CODE='086'"_s).text(u"Name"_s),
      u"ישן"_s);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGPEOLA WHERE CODE='034'"_s), 2);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGKERENKATZOV"_s), 2);
  // The first time, too, a 034 that actions are recorded under stays; the name of 086 is tidied.
  db.exec(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', '00001', '034', 200)"_s);
  BuildBasicTables(true);
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM SOGPEOLA WHERE CODE='034'"_s), 2);
  EXPECT_EQ(
      OpenQuery(main_, u"SELECT Name FROM SOGPEOLA WHERE SOG_TIK='01' AND CODE='086'"_s).text(u"Name"_s),
      u"הוצאות שונות/הגדלת חוב בקרן"_s);

  // A step that fails late leaves nothing of the earlier steps behind.
  DropTable(main_, u"SOGPEOLA"_s);
  DropTable(main_, u"SOGTVEA"_s);
  EXPECT_THROW(BuildBasicTables(true), GviaError);
  EXPECT_FALSE(TableExists(main_, u"SOGTVEA"_s));
  // Without the files table the fix fails at its first step.
  DropTable(main_, u"TIKIM"_s);
  EXPECT_THROW(BuildBasicTables(true), GviaError);
}

TEST_F(MainTablesTest, FurtherBuildersOfTheFixes) {
  test::makeDatabase(
      main_, {u"CREATE TABLE SOGTIK (CODE TEXT(2), NAME TEXT(30))"_s,
              u"INSERT INTO SOGTIK VALUES ('01','a'),('05','b'),('07','c'),('09','d'),('12','e'),"
              "('77','f')"_s,
              u"CREATE TABLE SHEROKH_GROUP (N LONG)"_s, u"CREATE TABLE DIARY (NUM LONG, aimda TEXT(2))"_s});
  CreateTableKranotKlali();
  EXPECT_EQ(columns(u"KRANOT_KLALI"_s), declared(kranotKlaliTable()));
  AddKerenKlaliPerSogTik();
  AddKerenKlaliPerSogTik();
  const Recordset rows =
      OpenQuery(main_, u"SELECT SOG_TIK, CODE, NAME FROM SOGKEREN_KLALI ORDER BY SOG_TIK"_s);
  ASSERT_EQ(rows.recordCount(), 2);
  EXPECT_EQ(rows.rows().at(0), (QVariantList{u"09"_s, u"01"_s, u"קרן חוב"_s}));
  EXPECT_EQ(rows.rows().at(1).first().toString(), u"12"_s);

  DropOldSherokhTables();
  EXPECT_FALSE(TableExists(main_, u"SHEROKH_GROUP"_s));

  AddAimdaField(main_, u"DIARY"_s);
  EXPECT_EQ(columns(u"DIARY"_s), (QStringList{u"NUM:LONG"_s, u"aimda:TEXT(2)"_s}));
  BuildAimdaFields(main_);
  EXPECT_EQ(columns(u"AIMDA"_s), declared(aimdaTable()));
  EXPECT_EQ(count(u"SELECT COUNT(*) FROM AIMDA"_s), 0);
}

}  // namespace
}  // namespace gvia
