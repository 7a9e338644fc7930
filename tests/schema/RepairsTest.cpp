#include <QDir>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "schema/repair/Repairs.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class Counter : public RepairProgress {
 public:
  void begin(int maximum) override { events << u"begin %1"_s.arg(maximum); }
  void step(int value) override { last = value; }
  void end() override { events << u"end"_s; }
  QStringList events;
  int last = 0;
};

class RepairsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    Paths& p = context().paths;
    p.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(p.MainDirPath);
    QDir().mkpath(p.KontDirPath);
    test::makeDatabase(
        p.MainMdbPath,
        {u"CREATE TABLE PEOLOT (TikNum TEXT(6), NUMINTIK TEXT(5), CODEPEOLA TEXT(3), HiavNum TEXT(2), "
         "TARPEOLA DATETIME, Scom DOUBLE, SIPOR TEXT(250))"_s,
         u"CREATE TABLE TIKIM (TikNum TEXT(6), SIMON1 TEXT(1), TARKAB DATETIME, TikHozlp TEXT(10))"_s,
         u"CREATE TABLE ZOCIM (TIKNUM TEXT(6), ID TEXT(15))"_s,
         u"CREATE TABLE HIAVIM (TIKNUM TEXT(6), ID TEXT(15))"_s});
    test::makeDatabase(p.KontMdbPath,
                       {u"CREATE TABLE ZOCI (NUM_TIK TEXT(10), ID TEXT(9))"_s,
                        u"CREATE TABLE HAIAV (NUM_TIK TEXT(10), ID TEXT(9))"_s,
                        u"CREATE TABLE ALICH (TIK_NUM TEXT(10), NUM TEXT(10), SIMON TEXT(1))"_s,
                        u"CREATE TABLE AV (TIK TEXT(12))"_s});
  }
  QString main() { return context().paths.MainMdbPath; }
  QString kont() { return context().paths.KontMdbPath; }
  void exec(const QString& db, const QString& sql) { Database::open(db).execDirect(sql); }
  QList<QVariantList> rows(const QString& db, const QString& sql) { return OpenQuery(db, sql).rows(); }
  // Runs the repair twice: the second run must find nothing left to repair.
  void twice(const std::function<void()>& repair, const QString& db, const QString& sql,
             const QList<QVariantList>& expected) {
    repair();
    EXPECT_EQ(rows(db, sql), expected);
    repair();
    EXPECT_EQ(rows(db, sql), expected);
  }
  Counter progress_;
};

TEST_F(RepairsTest, ActionNumbersStatusesAndDates) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES "
       "('000001', '7', '042', NULL), ('000001', '00012', '021', '2010-03-05'), ('000001', '123456', '001', "
       "NULL), "
       "('000002', '12A', '021', NULL), ('000003', '9', '042', NULL)"_s);
  exec(
      main(),
      u"INSERT INTO TIKIM VALUES ('000001', '3', '2010-02-01', NULL), ('000002', '0', '2009-01-01', NULL)"_s);
  twice([] { FixPeolot(); }, main(), u"SELECT NUMINTIK FROM PEOLOT ORDER BY rowid"_s,
        {{u"00007"_s}, {u"00012"_s}, {u"123456"_s}, {u"12A"_s}, {u"00009"_s}});
  twice([] { SetCloseStatus(); }, main(), u"SELECT SIMON1 FROM TIKIM ORDER BY TikNum"_s,
        {{u"1"_s}, {u"0"_s}});
  // The opening action's date becomes the receipt date; one without a date leaves the file.
  twice([] { SetOpenen_21_To_TarKab(); }, main(), u"SELECT TARKAB FROM TIKIM ORDER BY TikNum"_s,
        {{u"2010-03-05"_s}, {u"2009-01-01"_s}});
}

TEST_F(RepairsTest, IdentityNumbersLoseTheirBlanks) {
  for (const auto& [db, table] : {std::pair{kont(), u"ZOCI"_s}, std::pair{kont(), u"HAIAV"_s},
                                  std::pair{main(), u"ZOCIM"_s}, std::pair{main(), u"HIAVIM"_s}})
    exec(db, u"INSERT INTO %1 (ID) VALUES (' 123 '), (NULL), ('45')"_s.arg(table));
  FixZociID();
  FixZociID();
  for (const auto& [db, table] : {std::pair{kont(), u"ZOCI"_s}, std::pair{kont(), u"HAIAV"_s},
                                  std::pair{main(), u"ZOCIM"_s}, std::pair{main(), u"HIAVIM"_s}})
    EXPECT_EQ(rows(db, u"SELECT ID FROM %1 ORDER BY rowid"_s.arg(table)),
              (QList<QVariantList>{{u"123"_s}, {QVariant()}, {u"45"_s}}))
        << table.toStdString();
}

TEST_F(RepairsTest, RepeatedActionsGoOnlyWhenEveryStoredFieldIsEqual) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
       // three identical actions of one file: the first by number stays
       "('000001', '00003', '010', '2010-01-01', 100, 'a'), ('000001', '00001', '010', '2010-01-01', 100, "
       "'a'), "
       "('000001', '00002', '010', '2010-01-01', 100, 'a'), "
       // equal but in amount, or in the story, or in the file; no date: all stay
       "('000001', '00004', '010', '2010-01-01', 200, 'a'), ('000001', '00005', '010', '2010-01-01', 100, "
       "'b'), "
       "('000002', '00001', '010', '2010-01-01', 100, 'a'), "
       "('000003', '00001', '010', NULL, 100, 'a'), ('000003', '00002', '010', NULL, 100, 'a')"_s);
  twice([this] { DellDoublePeolot(progress_); }, main(),
        u"SELECT TikNum, NUMINTIK FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s,
        {{u"000001"_s, u"00001"_s},
         {u"000001"_s, u"00004"_s},
         {u"000001"_s, u"00005"_s},
         {u"000002"_s, u"00001"_s},
         {u"000003"_s, u"00001"_s},
         {u"000003"_s, u"00002"_s}});
  EXPECT_EQ(progress_.events, (QStringList{u"begin 8"_s, u"end"_s, u"begin 6"_s, u"end"_s}));
}

TEST_F(RepairsTest, AttorneyFeeMovesOnceFromTheOpeningAction) {
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
       "('000001', '00001', '021', '2010-05-01', 500), ('000001', '00007', '005', NULL, 1), "
       "('000002', '00001', '021', '2010-06-01', 300), ('000002', '00002', '028', '2010-06-01', 80), "
       "('000003', '00001', '021', '2010-07-01', 200), ('000003', '00002', '021', '2010-08-01', 90), "
       "('000004', '00001', '021', '2010-07-01', NULL)"_s);
  twice(
      [this] { AddPeola28FromHamara(progress_); }, main(),
      u"SELECT TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom FROM PEOLOT ORDER BY TikNum, NUMINTIK"_s,
      {{u"000001"_s, u"00001"_s, u"021"_s, QVariant(), u"2010-05-01"_s, 0.0},
       {u"000001"_s, u"00007"_s, u"005"_s, QVariant(), QVariant(), 1.0},
       {u"000001"_s, u"00008"_s, u"028"_s, u"01"_s, u"2010-05-01"_s, 500.0},
       // a file with its fee keeps the opening amount
       {u"000002"_s, u"00001"_s, u"021"_s, QVariant(), u"2010-06-01"_s, 300.0},
       {u"000002"_s, u"00002"_s, u"028"_s, QVariant(), u"2010-06-01"_s, 80.0},
       // two openings: each fee moves, so that both count
       {u"000003"_s, u"00001"_s, u"021"_s, QVariant(), u"2010-07-01"_s, 0.0},
       {u"000003"_s, u"00002"_s, u"021"_s, QVariant(), u"2010-08-01"_s, 0.0},
       {u"000003"_s, u"00003"_s, u"028"_s, u"01"_s, u"2010-07-01"_s, 200.0},
       {u"000003"_s, u"00004"_s, u"028"_s, u"01"_s, u"2010-08-01"_s, 90.0},
       {u"000004"_s, u"00001"_s, u"021"_s, QVariant(), u"2010-07-01"_s, QVariant()}});
}

TEST_F(RepairsTest, ProceedingNumbersSwitchOncePerDatabase) {
  exec(kont(), u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('1', '1234'), ('1', '12A'), ('1', '7')"_s);
  EXPECT_EQ(SwitchAlichNum(progress_), 1);
  EXPECT_EQ(SwitchAlichNum(progress_), 0);
  EXPECT_EQ(rows(kont(), u"SELECT NUM FROM ALICH ORDER BY rowid"_s),
            (QList<QVariantList>{{u"4123"_s}, {u"12A"_s}, {u"7"_s}}));
}

TEST_F(RepairsTest, ActionsOfFilesNeverOpenedAndMissingFields) {
  exec(main(),
       u"INSERT INTO TIKIM (TikNum, TikHozlp) VALUES ('000001', '0000000000'), ('000002', NULL), "
       "('000003', ''), ('000004', '0100001231')"_s);
  exec(main(),
       u"INSERT INTO PEOLOT (TikNum, CODEPEOLA) SELECT TikNum, c.code FROM TIKIM, "
       "(SELECT '034' AS code UNION SELECT '083' UNION SELECT '086' UNION SELECT '001') c"_s);
  twice([this] { DelPeolot_34_83_86_WhenNoHozlp(progress_); }, main(),
        u"SELECT TikNum, COUNT(*) FROM PEOLOT GROUP BY TikNum ORDER BY TikNum"_s,
        {{u"000001"_s, 1}, {u"000002"_s, 1}, {u"000003"_s, 4}, {u"000004"_s, 4}});

  BuildFields();
  EXPECT_TRUE(FieldExists(main(), u"TIKIM"_s, u"YETRAT_TIK"_s));
  EXPECT_EQ(fieldDeclaredType(main(), u"TIKIM"_s, u"STATUS"_s), u"TEXT(10)"_s);
  exec(kont(), u"CREATE TABLE REMARKS2 (TIK_NUM TEXT(10), REM LONGTEXT)"_s);
  CreateTableRemarks2(kont(), u"REMARKS2"_s);
  AddDateToAv();
  EXPECT_EQ(rows(kont(), u"SELECT group_concat(name) FROM pragma_table_info('REMARKS2')"_s),
            (QList<QVariantList>{{u"TIK_NUM,REM,H_Z,H_Z_NUM,REM_DATE,REM_TIME,SIMON,AIMDA_NUM"_s}}));
  EXPECT_TRUE(FieldExists(kont(), u"AV"_s, u"TARAIROA"_s));

  CreateTableKerenKatzov(main(), u"KRANOT_KATZOV"_s);
  CreateTableSogKerenKatzov(main(), u"SOGKERENKATZOV"_s);
  exec(main(), u"INSERT INTO SOGKERENKATZOV VALUES ('02', 'ריבית', 'rb')"_s);
  twice([] { AddDefaultKerenKatzov(); }, main(),
        u"SELECT CODE, NAME, HATAKH FROM SOGKERENKATZOV ORDER BY CODE"_s,
        {{u"01"_s, u"קרן חוב"_s, u"hv"_s}, {u"02"_s, u"ריבית"_s, u"rb"_s}});
}

// Two workstations press the proceeding-number repair at one moment: the other one runs it
// whole just before this one's transaction begins, and the digit moves once, not twice.
TEST_F(RepairsTest, ProceedingNumbersSwitchOnceWhenTwoWorkstationsPressAtOnce) {
  test::SecondWorkstation second;
  exec(kont(), u"INSERT INTO ALICH (TIK_NUM, NUM) VALUES ('1', '1234')"_s);
  int theirs = -1;
  Counter other;
  second.beforeStatement(kont(), u"^\\s*BEGIN"_s, [&] { theirs = SwitchAlichNum(other); });
  const int mine = SwitchAlichNum(progress_);
  EXPECT_TRUE(second.outcome().ran);
  EXPECT_EQ(mine + theirs, 1);
  EXPECT_EQ(rows(kont(), u"SELECT NUM FROM ALICH"_s), (QList<QVariantList>{{u"4123"_s}}));
}

}  // namespace
}  // namespace gvia
