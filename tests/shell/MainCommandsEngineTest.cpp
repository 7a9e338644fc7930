#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <thread>
#include "TestSupport.h"
#include "clients/Letterhead.h"
#include "comm/files/KontIndexes.h"
#include "core/data/DataAccess.h"
#include "core/data/FileLock.h"
#include "core/data/SchemaHelpers.h"
#include "bank/leumi/SwitchToBank.h"
#include "core/files/FileSystem.h"
#include "core/files/OutsidePrograms.h"
#include "files/FileNumbers.h"
#include "schema/builders/StagingTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/NewOffice.h"
#include "shell/BankSetup.h"
#include "shell/DiaryCalendar.h"
#include "shell/ExternalBackup.h"
#include "shell/KontCleanup.h"
#include "shell/OfficePresence.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// An empty office in the temporary folder, with the context's paths pointing at it.
class CommandsOfficeTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().paths.AlichMdbPath = context().paths.KontMdbPath;
  }
  const Paths& paths() { return context().paths; }
  Database main() { return Database::open(paths().MainMdbPath); }
  Database kont() { return Database::open(paths().KontMdbPath); }
  int count(const Database& db, const QString& sql, const QVariantList& params = {}) {
    return db.scalar(sql, params).toInt();
  }
  // The mark of the execution-office parties, as the mail intake adds it.
  static void addMarks(const Database& k) {
    for (const QString& table : {u"ZOCI"_s, u"HAIAV"_s})
      if (!FieldExists(k.path(), table, u"SIMON"_s)) k.execDirect(u"ALTER TABLE %1 ADD COLUMN SIMON TEXT(1)"_s.arg(table));
  }
  QStringList column(const Database& db, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    const Recordset rows = db.query(sql, params);
    for (const QVariantList& row : rows.rows()) out << row.first().toString();
    return out;
  }
};

// ---- File numbers ----------------------------------------------------------------------

struct NumberCase {
  const char* name;
  QStringList numbers;
  QString expected;
};

class NextNumberTest : public CommandsOfficeTest, public ::testing::WithParamInterface<NumberCase> {};

TEST_P(NextNumberTest, NewFileAndNewLawyerTakeTheHighestPlusOne) {
  for (const QString& n : GetParam().numbers) {
    main().exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '01')"_s, {n});
    main().exec(u"INSERT INTO ADVOCATE (NUM) VALUES (?)"_s, {n});
  }
  EXPECT_EQ(NextTikNum(paths().MainMdbPath), GetParam().expected);
  EXPECT_EQ(NextAdvNum(paths().MainMdbPath), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Numbers, NextNumberTest,
                         ::testing::Values(NumberCase{"EmptyRegisterStartsAtOne", {}, u"000001"_s},
                                           NumberCase{"HighestIs124", {u"000124"_s}, u"000125"_s},
                                           NumberCase{
                                               "OneAndFiveGiveSix", {u"000005"_s, u"000001"_s}, u"000006"_s},
                                           NumberCase{"OneToSevenGiveEight",
                                                      {u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s,
                                                       u"000005"_s, u"000006"_s, u"000007"_s},
                                                      u"000008"_s}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file staged for its opening request keeps its number until the request goes: the next new
// file is numbered above every staged row, also one whose file is no longer in the register.
TEST_F(CommandsOfficeTest, TheNextFileNumberIsAboveEveryStagedOpening) {
  BuildStagingTables();
  allowInData(test::DataRule::KnownFile, "a staged opening request whose file has left the register since");
  main().exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000003', '01')"_s);
  main().exec(u"INSERT INTO PTIHA_TIK (REC_NO, PNIMI_TIK) VALUES (1, '000005')"_s);
  EXPECT_EQ(NextTikNum(paths().MainMdbPath), u"000006"_s);
}

TEST_F(CommandsOfficeTest, NoSixDigitNumberLeftIsSaid) {
  main().exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('999999', '01')"_s);
  EXPECT_THROW(NextTikNum(paths().MainMdbPath), GviaError);
}

TEST_F(CommandsOfficeTest, FileToOpenIsTheCurrentOneOrTheHighest) {
  EXPECT_FALSE(ChooseFileToOpen(paths().MainMdbPath, {}, {}).anyFile);
  main().exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000003', '02'), ('000010', NULL)"_s);
  const FileToOpen last = ChooseFileToOpen(paths().MainMdbPath, u"000000"_s, {});
  EXPECT_EQ(last.tikNum, u"000010"_s);
  EXPECT_EQ(last.sogTik, u"00"_s);
  const FileToOpen current = ChooseFileToOpen(paths().MainMdbPath, u"000003"_s, u"02"_s);
  EXPECT_EQ(current.tikNum, u"000003"_s);
  EXPECT_EQ(current.sogTik, u"02"_s);
  // A current file deleted since it became current gives way to the highest file.
  const FileToOpen deleted = ChooseFileToOpen(paths().MainMdbPath, u"000007"_s, u"02"_s);
  EXPECT_EQ(deleted.tikNum, u"000010"_s);
  EXPECT_EQ(deleted.sogTik, u"00"_s);
  EXPECT_TRUE(deleted.currentMissing);
  EXPECT_FALSE(current.currentMissing);
  EXPECT_FALSE(last.currentMissing);
}

// ---- Bank file type set-up ---------------------------------------------------------------

// The action-code source as a new office gets it, and the set-up's copy of it.
TEST_F(CommandsOfficeTest, ANewOfficesBankCodesAreTheCodesTheProgramGivesAndLooksFor) {
  const QString source = bankSogPeolaPath(paths().MainMdbPath);
  const Database src = Database::open(source);
  EXPECT_EQ(column(src, u"SELECT name FROM pragma_table_info('SOGPEOLA') ORDER BY cid"_s),
            column(main(), u"SELECT name FROM pragma_table_info('SOGPEOLA') ORDER BY cid"_s));

  // Every code the conversion into bank files can give, those the status file looks up, and the
  // ordinary codes that the request forms and warning letters propose on a bank file as on any.
  QStringList expected{u"110"_s, u"160"_s, u"170"_s, u"201"_s, u"009"_s, u"013"_s, u"019"_s, u"030"_s,
                       u"031"_s, u"032"_s, u"036"_s, u"040"_s, u"041"_s, u"043"_s, u"046"_s, u"056"_s,
                       u"057"_s, u"080"_s, u"086"_s};
  for (int n = 0; n < 1000; ++n) expected << SwitchPeolaToBank(u"%1"_s.arg(n, 3, 10, QChar(u'0')));
  expected.removeDuplicates();
  expected.sort();
  EXPECT_EQ(column(src, u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = '77' ORDER BY CODE"_s), expected);
  EXPECT_EQ(count(src, u"SELECT count(*) FROM SOGPEOLA WHERE SOG_TIK <> '77' OR ifnull(Name, '') = ''"_s), 0);

  // A converted action keeps the mark and class of the ordinary code it replaces, so that the
  // file's balances do not change with its type (051 stands for whatever has no code of its own).
  int carried = 0;
  const auto ordinary = std::find_if(starterCodeTables().cbegin(), starterCodeTables().cend(),
                                     [](const StarterCodeTable& t) { return t.table == u"SOGPEOLA"_s; });
  ASSERT_NE(ordinary, starterCodeTables().cend());
  for (const QVariantList& row : ordinary->rows) {
    const QString bank = SwitchPeolaToBank(row.at(1).toString());
    if (row.at(0).toString() != u"01"_s || bank == u"051"_s) continue;
    SCOPED_TRACE(row.at(1).toString().toStdString());
    const Recordset code =
        src.query(u"SELECT ifnull(HOVA_ZCOT, ''), ifnull(Hatakh, '') FROM SOGPEOLA WHERE CODE = ?"_s, {bank});
    ASSERT_EQ(code.recordCount(), 1);
    EXPECT_EQ(code.value(0).toString(), row.at(3).toString());
    EXPECT_EQ(code.value(1).toString(), row.at(4).toString());
    ++carried;
  }
  EXPECT_GE(carried, 20);

  // The set-up copies them all, column for column.
  Fill_SogPeolot_ForSogTikBank(paths().MainMdbPath);
  const QString all =
      u"SELECT SOG_TIK, CODE, Name, ifnull(AutoScom, ''), ifnull(HOVA_ZCOT, ''), ifnull(Hatakh, '')"
      " FROM SOGPEOLA WHERE SOG_TIK = '77' ORDER BY CODE"_s;
  EXPECT_EQ(src.query(all).rows(), main().query(all).rows());

  // A source left without its table (an empty file) gets it at the next start.
  Database::closeAll();
  QFile::remove(source);
  test::makeDatabase(source);
  BuildBankDatabases();
  EXPECT_EQ(column(Database::open(source), u"SELECT CODE FROM SOGPEOLA ORDER BY CODE"_s), expected);
}

class BankSetupTest : public CommandsOfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // The source as an office loaded it, in place of the one the new office got.
    Database::closeAll();
    QFile::remove(bankSogPeolaPath(paths().MainMdbPath));
    test::makeDatabase(
        bankSogPeolaPath(paths().MainMdbPath),
        {u"CREATE TABLE SOGPEOLA (SOG_TIK TEXT, CODE TEXT, NAME TEXT, AUTOSCOM DOUBLE, HOVA TEXT)"_s,
         u"INSERT INTO SOGPEOLA VALUES ('77', '002', 'שני', NULL, 'ח')"_s,
         u"INSERT INTO SOGPEOLA VALUES ('77', '001', 'ראשון', 12.5, NULL)"_s,
         u"INSERT INTO SOGPEOLA VALUES ('01', '001', 'אחר', 0, 'ז')"_s});
    test::makeDatabase(
        paths().KontTvMdbPath,
        {u"CREATE TABLE MADAD_RIBIT (TABLE_NUM TEXT, TBL_NUM TEXT, UNTIL_DT DATETIME, RIBIT DOUBLE)"_s,
         u"INSERT INTO MADAD_RIBIT VALUES ('0027', '0127', '1987-02-12', 9.5)"_s,
         u"INSERT INTO MADAD_RIBIT VALUES ('0027', '0127', '1995-06-30', 8)"_s,
         u"INSERT INTO MADAD_RIBIT VALUES ('0027', '0127', '2001-12-31', 7)"_s});
    for (int code = 1; code <= 5; ++code)
      main().exec(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES (?, 'x')"_s,
                  {u"%1"_s.arg(code, 2, 10, QChar(u'0'))});
  }
  QStringList columns(const QString& table) {
    return column(main(), u"SELECT name FROM pragma_table_info('%1') ORDER BY cid"_s.arg(table));
  }
};

TEST_F(BankSetupTest, RunTwiceGivesWhatOneRunGives) {
  // An existing BANK_11 without SIMON, with a NUMTIK of another size.
  main().execDirect(u"DROP TABLE BANK_11"_s);
  main().execDirect(u"CREATE TABLE BANK_11 (TIKNUM TEXT(6), NUMTIK TEXT(9))"_s);
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    const BankTablesBuilt built = BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath);
    EXPECT_EQ(built.missingRates, QStringList{u"חש'ק"_s});
    EXPECT_EQ(built.codesCopied, 2);
    EXPECT_EQ(count(main(), u"SELECT count(*) FROM SOGTIK WHERE CODE = '77'"_s), 1);
    EXPECT_EQ(
        column(main(), u"SELECT CODE || NAME FROM SOGKEREN_TVEA ORDER BY rowid"_s),
        (QStringList{u"1חשבון חוב"_s, u"2הלוואה"_s, u"3חשבון חוב מטבע חוץ"_s, u"5שיק/שטר"_s, u"6ערבות"_s}));
    EXPECT_EQ(
        column(main(),
               u"SELECT CODE || '=' || NAME FROM TAVLATBANK WHERE CODEHOZLP IS NOT NULL ORDER BY CODE"_s),
        (QStringList{u"06=חח'ד"_s, u"07=חש'ק"_s}));
    EXPECT_EQ(column(main(),
                     u"SELECT FROM_DT || '..' || TO_DT || '=' || AHOZ_RIBIT FROM TAVLATBANK_AHOZIM "
                     "WHERE TABLE_NUM = '06' ORDER BY TO_DT"_s),
              (QStringList{u"1900-01-01..1987-02-12=9.5"_s, u"1987-02-13..1995-06-30=8.0"_s,
                           u"1995-07-01..2001-12-31=7.0"_s}));
    EXPECT_EQ(count(main(), u"SELECT count(*) FROM TAVLATBANK_AHOZIM WHERE TABLE_NUM = '07'"_s), 0);
    // The type-77 action codes are the source's, copied by position; a Null leaves the default.
    EXPECT_EQ(column(main(),
                     u"SELECT CODE || '|' || Name || '|' || ifnull(AutoScom, 'null') || '|' || "
                     "ifnull(HOVA_ZCOT, 'null') FROM SOGPEOLA WHERE SOG_TIK = '77' ORDER BY CODE"_s),
              (QStringList{u"001|ראשון|12.5|null"_s, u"002|שני|null|ח"_s}));
  }
  EXPECT_EQ(columns(u"BANK_11"_s).size(), 23);
  EXPECT_EQ(columns(u"BANK_11"_s).last(), u"SIMON"_s);
  EXPECT_EQ(fieldDeclaredType(paths().MainMdbPath, u"BANK_11"_s, u"NUMTIK"_s), u"TEXT(9)"_s);
  EXPECT_EQ(columns(u"KRANOT_TVEA"_s).size(), 24);
  EXPECT_EQ(columns(u"ADV_00"_s),
            (QStringList{u"SAPAK_NUM"_s, u"SAPAK_NAME"_s, u"TAR_NAKHON"_s, u"PROG_NAME"_s, u"TEL"_s, u"FAX"_s,
                         u"FILLER"_s, u"VERSION"_s}));
  for (const QString& f : {u"HAKIRA"_s, u"HESDER"_s, u"LETVOA"_s, u"ARVOT"_s, u"SCHOM_HAGBALA"_s})
    EXPECT_TRUE(FieldExists(paths().MainMdbPath, u"HIAVIM"_s, f)) << f.toStdString();
  EXPECT_TRUE(FieldExists(paths().MainMdbPath, u"TIKIM"_s, u"TIK_BANK"_s));
}

// The current rate (no end date yet) runs on from the day after the last end; a second build
// leaves a table whose series TAB.DAT lacks with the periods it has.
TEST_F(BankSetupTest, TheCurrentRateRunsOnAndATableWithoutASeriesKeepsItsPeriods) {
  Database::open(paths().KontTvMdbPath)
      .exec(u"INSERT INTO MADAD_RIBIT VALUES ('0027', '0127', NULL, 6.5)"_s);
  EXPECT_EQ(BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath).missingRates, QStringList{u"חש'ק"_s});
  main().exec(
      u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES ('07', '2020-01-01', NULL, 3)"_s);
  EXPECT_EQ(BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath).missingRates, QStringList{u"חש'ק"_s});
  EXPECT_EQ(column(main(),
                   u"SELECT TABLE_NUM || ':' || FROM_DT || '..' || ifnull(TO_DT, '') || '=' || AHOZ_RIBIT "
                   "FROM TAVLATBANK_AHOZIM ORDER BY TABLE_NUM, FROM_DT"_s),
            (QStringList{u"06:1900-01-01..1987-02-12=9.5"_s, u"06:1987-02-13..1995-06-30=8.0"_s,
                         u"06:1995-07-01..2001-12-31=7.0"_s, u"06:2002-01-01..=6.5"_s,
                         u"07:2020-01-01..=3.0"_s}));
}

// A table the office made by hand for the Execution Office's series, its number typed without
// the leading zero, is the table the build fills: no second table of that series is added.
TEST_F(BankSetupTest, ATableTypedWithoutLeadingZerosIsTheSeriesTable) {
  main().exec(u"UPDATE TAVLATBANK SET NAME = 'בסיס', CODEHOZLP = ' 127' WHERE CODE = '03'"_s);
  BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath);
  EXPECT_EQ(column(main(), u"SELECT CODE || '=' || CODEHOZLP FROM TAVLATBANK WHERE CODEHOZLP IS NOT NULL "
                           "ORDER BY CODE"_s),
            (QStringList{u"03= 127"_s, u"06=0128"_s}));
  EXPECT_EQ(column(main(), u"SELECT DISTINCT TABLE_NUM FROM TAVLATBANK_AHOZIM"_s), QStringList{u"03"_s});
}

// Built again once the bank's list is loaded: the source's codes are written anew, a code the
// office added and used (399, a payment) and a principal kind of its own stay; a source with no
// type-77 code changes nothing and says so by its count.
TEST_F(BankSetupTest, BuildingAgainKeepsTheOfficesOwnCodesAndKinds) {
  BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath);
  main().exec(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('77', '399', 'תשלום משרד', 'ts')"_s);
  main().exec(u"UPDATE SOGPEOLA SET Name = 'ישן' WHERE SOG_TIK = '77' AND CODE = '001'"_s);
  main().exec(u"INSERT INTO SOGKEREN_TVEA (CODE, NAME) VALUES ('7', 'משכנתא')"_s);
  const QString codes =
      u"SELECT CODE || '|' || Name || '|' || ifnull(Hatakh, '') FROM SOGPEOLA WHERE SOG_TIK = '77' ORDER BY CODE"_s;
  const QStringList expected{u"001|ראשון|"_s, u"002|שני|"_s, u"399|תשלום משרד|ts"_s};
  const QStringList kinds{u"1"_s, u"2"_s, u"3"_s, u"5"_s, u"6"_s, u"7"_s};

  EXPECT_EQ(BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath).codesCopied, 2);
  EXPECT_EQ(column(main(), codes), expected);
  EXPECT_EQ(column(main(), u"SELECT CODE FROM SOGKEREN_TVEA ORDER BY CODE"_s), kinds);

  Database::open(bankSogPeolaPath(paths().MainMdbPath)).exec(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77'"_s);
  EXPECT_EQ(BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath).codesCopied, 0);
  EXPECT_EQ(column(main(), codes), expected);
}

TEST_F(BankSetupTest, TheStartUpKeepsTheSourceTheOfficeLoaded) {
  const QString source = bankSogPeolaPath(paths().MainMdbPath);
  const QString everything =
      u"SELECT SOG_TIK || CODE || NAME || ifnull(AUTOSCOM, '') || ifnull(HOVA, '') FROM SOGPEOLA"_s;
  const QStringList schema = column(Database::open(source), u"SELECT sql FROM sqlite_master ORDER BY name"_s);
  const QStringList rows = column(Database::open(source), everything);
  BuildBankDatabases();
  EXPECT_EQ(column(Database::open(source), u"SELECT sql FROM sqlite_master ORDER BY name"_s), schema);
  // The rows the office loaded stay as they were; the program's codes it lacked follow them, each
  // value in the source's column at its place (NAME, HOVA), and a second start adds nothing.
  const QStringList after = column(Database::open(source), everything);
  EXPECT_EQ(after.mid(0, rows.size()), rows);
  EXPECT_EQ(after.size(), rows.size() + bankActionCodes().rows.size());
  EXPECT_TRUE(after.contains(u"77290שכ\"ט עו\"ד נוסףח"_s));
  BuildBankDatabases();
  EXPECT_EQ(column(Database::open(source), everything), after);
  Fill_SogPeolot_ForSogTikBank(paths().MainMdbPath);
  QStringList codes{u"001"_s, u"002"_s};
  for (const QVariantList& row : bankActionCodes().rows) codes << row.at(1).toString();
  codes.sort();
  EXPECT_EQ(column(main(), u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = '77' ORDER BY CODE"_s), codes);
}

TEST_F(BankSetupTest, EmptyBankTableListStartsAtOneAndAMissingSourceChangesNothing) {
  main().exec(u"DELETE FROM TAVLATBANK"_s);
  BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath);
  EXPECT_EQ(column(main(), u"SELECT CODE FROM TAVLATBANK ORDER BY CODE"_s), (QStringList{u"01"_s, u"02"_s}));

  Database::closeAll();
  QFile::remove(bankSogPeolaPath(paths().MainMdbPath));
  EXPECT_THROW(Fill_SogPeolot_ForSogTikBank(paths().MainMdbPath), GviaError);
  EXPECT_EQ(count(main(), u"SELECT count(*) FROM SOGPEOLA WHERE SOG_TIK = '77'"_s), 2);
}

// Before the office's first TAB.DAT there is no KONT_TV.db: the whole set-up is refused in
// Hebrew, saying where the tables are taken in, before any of its steps changes the office.
TEST_F(BankSetupTest, WithoutTheExecutionOfficesTablesNothingIsBuilt) {
  Database::closeAll();
  ASSERT_TRUE(QFile::remove(paths().KontTvMdbPath));
  EXPECT_TRUE(BankTablesMissingSource(paths().KontTvMdbPath).contains(u"עדכון טבלאות מ - TAB.DAT"_s));
  try {
    BuildBankTables(paths().MainMdbPath, paths().KontTvMdbPath);
    ADD_FAILURE() << "the set-up ran without its source";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.description(), BankTablesMissingSource(paths().KontTvMdbPath));
  }
  EXPECT_EQ(count(main(), u"SELECT count(*) FROM SOGTIK WHERE CODE = '77'"_s), 0);
  EXPECT_FALSE(QFile::exists(paths().KontTvMdbPath));
}

// ---- Presence of the other workstations ------------------------------------------------

TEST_F(CommandsOfficeTest, TheOfficeIsOnlyHadAloneWhenNoOtherWorkstationIsIn) {
  const QString file = presenceFilePath(paths().MainDirPath);
  WorkstationPresence mine(file);
  WorkstationPresence other(file);
  ASSERT_TRUE(mine.take());
  ASSERT_TRUE(other.take());
  EXPECT_THROW(OfficeToItself(file, &mine, 100), OtherWorkstationsLoggedIn);
  EXPECT_TRUE(mine.held());  // our own presence is back after the refusal

  other.release();
  {
    OfficeToItself alone(file, &mine, 100);
    EXPECT_FALSE(mine.held());
    EXPECT_FALSE(other.take(50));  // a workstation logging in meanwhile waits its turn
  }
  EXPECT_TRUE(mine.held());
  EXPECT_TRUE(other.take());
}

// ---- Execution-office clean-ups ---------------------------------------------------------

TEST_F(CommandsOfficeTest, DoubleRowsGoWhenEqualToTheRowJustBefore) {
  const Database k = kont();
  k.exec(u"INSERT INTO TIK (NUM) VALUES ('1'), ('2'), ('3')"_s);
  // File 1: three equal proceedings in a row (SIMON differs) and one that differs.
  for (const char* simon : {"", "D", ""})
    k.exec(u"INSERT INTO ALICH (TIK_NUM, NUM, SIMON) VALUES ('1', '10', ?)"_s, {QString::fromLatin1(simon)});
  k.exec(u"INSERT INTO ALICH (TIK_NUM, NUM, SIMON) VALUES ('1', '11', NULL)"_s);
  // File 2: equal rows apart from each other stay.
  k.exec(u"INSERT INTO ALICH (TIK_NUM, NUM, SIMON) VALUES ('2', '10', NULL), ('2', '11', NULL)"_s);
  const DoubleRowsResult result = AlichDelDoubleRecsAllTikim(paths().KontMdbPath, paths().AlichMdbPath);
  EXPECT_EQ(result.files, 1);
  EXPECT_EQ(result.rows, 2);
  EXPECT_EQ(count(k, u"SELECT count(*) FROM ALICH"_s), 4);
  EXPECT_EQ(HahlataDelDoubleRecsAllTikim(paths().KontMdbPath).files, 0);
}

TEST_F(CommandsOfficeTest, DeletingFilesOfUnmarkedPartiesGoesByTheOfficesMarks) {
  // The proceedings live in a database of their own.
  const QString alich = paths().DataRootPath + u"Kont/Kont_Alich.db"_s;
  test::makeDatabase(alich, {u"CREATE TABLE ALICH (TIK_NUM TEXT, NUM TEXT, SIMON TEXT)"_s,
                             u"INSERT INTO ALICH VALUES ('0100000011', '1', NULL), ('0100000022', '1', NULL)"_s});
  const Database k = kont();
  addMarks(k);
  const QString a = u"0100000011"_s, b = u"0100000022"_s, c = u"0100000033"_s, d = u"0100000044"_s,
                e = u"0100000055"_s;
  for (const QString& file : {a, b, c, d, e}) {
    k.exec(u"INSERT INTO TIK (NUM) VALUES (?)"_s, {file});
    k.exec(u"INSERT INTO HAIAV (NUM_TIK, NUM) VALUES (?, '01')"_s, {file});
    k.exec(u"INSERT INTO ZOCI (NUM_TIK, NUM) VALUES (?, '01')"_s, {file});
    k.exec(u"INSERT INTO HAHLATA (TIK_NUM, BAK_NUMR) VALUES (?, '1')"_s, {file});
    k.exec(u"INSERT INTO REMARKS2 (TIK_NUM, REM) VALUES (?, 'הערת המשרד')"_s, {file});
  }
  k.exec(u"INSERT INTO HAIAV (NUM_TIK, NUM) VALUES (?, '02'), (NULL, '01')"_s, {d});
  k.exec(u"INSERT INTO ZOCI (NUM_TIK, NUM) VALUES (?, '02')"_s, {d});
  // The marks as the indexes set them: debtors selected with F9, one debtor closed (its state),
  // creditors marked as the office's own; B's parties untouched.
  for (const QString& file : {a, d, e}) ASSERT_TRUE(ToggleHaiavSimon2({file, u"01"_s}));
  ASSERT_TRUE(SetHaiavState({c, u"01"_s}, u"ס"_s));
  for (const QString& file : {a, c, d}) ASSERT_TRUE(ToggleZociSimon({file, u"01"_s}));

  // The debtors' run takes the files none of whose debtors is selected: B and the closed C.
  const UnmarkedFilesCount byDebtors = CountFilesOfUnmarkedParties(paths().KontMdbPath, u"HAIAV"_s);
  EXPECT_EQ(byDebtors.files, (QStringList{b, c}));
  EXPECT_EQ(byDebtors.deleted, 2);
  EXPECT_EQ(byDebtors.all, 5);
  int steps = 0;
  EXPECT_EQ(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, alich, u"HAIAV"_s, [&](int, int) { ++steps; }), 2);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(column(k, u"SELECT NUM FROM TIK ORDER BY NUM"_s), (QStringList{a, d, e}));
  for (const QString& table : {u"ZOCI"_s, u"HAIAV"_s, u"HAHLATA"_s, u"REMARKS2"_s}) {
    const QString key = table == u"ZOCI"_s || table == u"HAIAV"_s ? u"NUM_TIK"_s : u"TIK_NUM"_s;
    EXPECT_EQ(column(k, u"SELECT DISTINCT %2 FROM %1 WHERE %2 IS NOT NULL ORDER BY %2"_s.arg(table, key)),
              (QStringList{a, d, e}))
        << table.toStdString();
  }
  EXPECT_EQ(count(k, u"SELECT count(*) FROM HAIAV WHERE NUM_TIK IS NULL"_s), 1) << "a debtor without a file stays";
  EXPECT_EQ(column(Database::open(alich), u"SELECT TIK_NUM FROM ALICH"_s), QStringList{a});

  // The creditors' run: D stays by its marked creditor 01 beside the unmarked 02; E goes.
  const UnmarkedFilesCount byCreditors = CountFilesOfUnmarkedParties(paths().KontMdbPath, u"ZOCI"_s);
  EXPECT_EQ(byCreditors.files, QStringList{e});
  EXPECT_EQ(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, alich, u"ZOCI"_s), 1);
  EXPECT_EQ(column(k, u"SELECT NUM FROM TIK ORDER BY NUM"_s), (QStringList{a, d}));
  EXPECT_EQ(count(k, u"SELECT count(*) FROM ZOCI WHERE NUM_TIK = ?"_s, {d}), 2);
  EXPECT_EQ(count(k, u"SELECT count(*) FROM REMARKS2 WHERE TIK_NUM = ?"_s, {d}), 1);
  EXPECT_EQ(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, alich, u"HAIAV"_s), 0);
}

// A file whose creditor is unmarked leaves no row under its number in any table of the
// communication database, whatever its file column is named (the events keep it as TIK, older
// ones with dashes): the events window lists nothing of a file that is gone. The marked file
// keeps every row.
TEST_F(CommandsOfficeTest, DeletingTheFilesOfUnmarkedCreditorsLeavesNoRowUnderTheirNumbers) {
  const Database k = kont();
  addMarks(k);
  const QString kept = u"1212345145"_s, gone = u"1299999991"_s;
  int tables = 0;
  for (const QString& file : {kept, gone}) {
    k.exec(u"INSERT INTO TIK (NUM) VALUES (?)"_s, {file});
    for (const QString& table : column(k, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s))
      for (const QString& key : column(k, u"SELECT name FROM pragma_table_info(?)"_s, {table}))
        if (key == u"TIK_NUM"_s || key == u"NUM_TIK"_s || key == u"TIK"_s) {
          k.exec(u"INSERT INTO \"%1\" (%2) VALUES (?)"_s.arg(table, key), {file});
          if (file == kept) ++tables;
        }
  }
  ASSERT_GT(tables, 25);
  k.exec(u"INSERT INTO AV (TIK, CODE) VALUES ('12-99999-99-1', '3000')"_s);  // an older event row
  k.exec(u"UPDATE ZOCI SET NUM = '01'"_s);
  ASSERT_TRUE(ToggleZociSimon({kept, u"01"_s}));

  ASSERT_EQ(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, {}, u"ZOCI"_s), 1);
  // Every value of every table is read for the number gone.
  QStringList left;
  int keptRows = 0;
  for (const QString& table : column(k, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s))
    for (const QString& field : column(k, u"SELECT name FROM pragma_table_info(?)"_s, {table})) {
      if (count(k, u"SELECT count(*) FROM \"%1\" WHERE replace(\"%2\", '-', '') = ?"_s.arg(table, field), {gone}) > 0)
        left << table + u'.' + field;
      keptRows += count(k, u"SELECT count(*) FROM \"%1\" WHERE \"%2\" = ?"_s.arg(table, field), {kept});
    }
  EXPECT_EQ(left, QStringList());
  EXPECT_EQ(keptRows, tables + 1);
}

TEST_F(CommandsOfficeTest, PartiesWithoutAMarkColumnDeleteNothing) {
  kont().execDirect(u"ALTER TABLE ZOCI DROP COLUMN SIMON"_s);  // an older database
  kont().exec(u"INSERT INTO TIK (NUM) VALUES ('A')"_s);
  kont().exec(u"INSERT INTO ZOCI (NUM_TIK, NUM) VALUES ('A', '01')"_s);
  EXPECT_THROW(CountFilesOfUnmarkedParties(paths().KontMdbPath, u"ZOCI"_s), GviaError);
  EXPECT_THROW(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, {}, u"ZOCI"_s), GviaError);
  EXPECT_EQ(count(kont(), u"SELECT count(*) FROM TIK"_s), 1);
}

TEST_F(CommandsOfficeTest, ADeletionThatFailsLeavesEveryFile) {
  const Database k = kont();
  addMarks(k);
  EXPECT_EQ(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, {}, u"ZOCI"_s), 0);
  k.exec(u"INSERT INTO TIK (NUM) VALUES ('A'), ('B')"_s);
  k.exec(u"INSERT INTO ZOCI (NUM_TIK, NUM) VALUES ('A', '01'), ('B', '01')"_s);
  k.execDirect(
      u"CREATE TRIGGER stop BEFORE DELETE ON TIK WHEN old.NUM = 'A' BEGIN SELECT RAISE(ABORT, 'no'); END"_s);
  EXPECT_THROW(DeleteFilesOfUnmarkedParties(paths().KontMdbPath, {}, u"ZOCI"_s), GviaError);
  EXPECT_EQ(count(k, u"SELECT count(*) FROM TIK"_s), 2);
  EXPECT_EQ(count(k, u"SELECT count(*) FROM ZOCI"_s), 2);
}

TEST_F(CommandsOfficeTest, LawyerBankDetailsFillDebtorOneWithoutErasing) {
  const Database k = kont();
  // The file record brings the lawyer's bank details (OD_BANK, OD_SNIF, OD_HESHBON).
  k.exec(
      u"INSERT INTO TIK (NUM, OD_BANK, OD_SNIF, OD_HESHBON) VALUES ('11', '12', '', NULL), ('22', '10', '1', '2')"_s);
  const Database m = main();
  m.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000001', '01', '11')"_s);
  m.exec(
      u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, BANK, SNIF, HISHBON) VALUES ('000001', '01', '99', '888', "
      u"'7777'),"
      " ('000001', '02', NULL, NULL, NULL)"_s);
  // A file whose debtor 01 was deleted gives the details to its lowest-numbered debtor.
  m.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000002', '01', '22')"_s);
  m.exec(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES ('000002', '03'), ('000002', '02')"_s);
  EXPECT_EQ(PutAdvBankToHiav01(paths().KontMdbPath, paths().MainMdbPath), 2);
  EXPECT_EQ(column(m,
                   u"SELECT TIKNUM || '-' || NUMINTIK || ':' || ifnull(BANK, '') || '/' || ifnull(SNIF, '') || '/' || "
                   "ifnull(HISHBON, '') FROM HIAVIM ORDER BY TIKNUM, NUMINTIK"_s),
            (QStringList{u"000001-01:12/888/7777"_s, u"000001-02://"_s, u"000002-02:10/1/2"_s, u"000002-03://"_s}));
}

// ---- External backup ----------------------------------------------------------------------

struct TargetCase {
  const char* name;
  QString root;
  QString destination;
  QString expected;
};

class BackupTargetTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(BackupTargetTest, TargetIsTheDestinationAndTheRootsOwnName) {
  EXPECT_EQ(BackupTargetFolder(GetParam().root, GetParam().destination), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, BackupTargetTest,
    ::testing::Values(
        TargetCase{"DestinationWithoutSlash", u"/d/Office/"_s, u"/e/Backup"_s, u"/e/Backup/Office"_s},
        TargetCase{"DestinationWithSlash", u"/d/Office/"_s, u"/e/Backup/"_s, u"/e/Backup/Office"_s},
        TargetCase{"PointDropsTheRest", u"/d/Office.bak/"_s, u"/e/"_s, u"/e/Office"_s},
        TargetCase{"WindowsPaths", u"D:\\Office\\"_s, u"E:\\"_s, u"E:/Office"_s}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommandsOfficeTest, ExternalBackupCopiesConsistentSnapshotsAndKeepsTargetOnlyFiles) {
  main().exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '01'), ('000002', '01')"_s);
  QDir().mkpath(paths().DocumentsPath);
  QFile doc(paths().DocumentsPath + u"/מכתב.pdf"_s);
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.write("pdf");
  doc.close();
  // Another workstation is in the middle of writing: its rows are not committed yet.
  {
    QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other-station"_s);
    other.setDatabaseName(paths().MainMdbPath);
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(u"BEGIN IMMEDIATE"_s));
    ASSERT_TRUE(q.exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000003', '01')"_s));

    const QString target = dir().path() + u"/Ext/Office"_s;
    QDir().mkpath(target + u"/Main"_s);
    QFile old(target + u"/Main/only-here.txt"_s);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    int last = 0;
    int total = 0;
    const int copied = CopyDataFolder(paths().DataRootPath, target, [&](int done, int all, const QString&) {
      EXPECT_EQ(done, last + 1);
      last = done;
      total = all;
    });
    EXPECT_EQ(copied, total);
    q.exec(u"ROLLBACK"_s);

    const Database copy = Database::open(target + u"/Main/Main.db"_s);
    EXPECT_EQ(copy.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
    EXPECT_EQ(count(copy, u"SELECT count(*) FROM TIKIM"_s), 2);
    for (const QString& table : column(main(), u"SELECT name FROM sqlite_master WHERE type = 'table'"_s))
      EXPECT_EQ(count(copy, u"SELECT count(*) FROM %1"_s.arg(quoteName(table))),
                count(main(), u"SELECT count(*) FROM %1"_s.arg(quoteName(table))))
          << table.toStdString();
    EXPECT_TRUE(QFile::exists(target + u"/Main/Documents/מכתב.pdf"_s));
    EXPECT_TRUE(QFile::exists(target + u"/Main/only-here.txt"_s));
    EXPECT_TRUE(QFile::exists(target + u"/Kont/Kont.db"_s));
    EXPECT_FALSE(QFile::exists(target + u"/Main/Main.db-journal"_s));
    EXPECT_TRUE(QDir(target + u"/Main"_s).entryList({u"*.part"_s}).isEmpty());
  }
  QSqlDatabase::removeDatabase(u"other-station"_s);
}

// An office of several MiB and a scanned document of several MiB go into the external backup
// whole: the database's copy is its snapshot byte for byte, the document its own bytes (a copy
// cut at its first MiB would be a malformed database and half a scan).
TEST_F(CommandsOfficeTest, ExternalBackupOfAnOfficeOfSeveralMiBCopiesEveryByte) {
  test::growDatabase(paths().MainMdbPath, 5);
  ASSERT_GT(QFileInfo(paths().MainMdbPath).size(), 5 << 20);
  QDir().mkpath(paths().DocumentsPath + u"/000001"_s);
  QByteArray scan(6 << 20, '\0');
  QRandomGenerator noise(1234);
  for (char& byte : scan) byte = char(noise.bounded(256));
  const QString scanned = paths().DocumentsPath + u"/000001/סריקה.tif"_s;
  {
    QFile f(scanned);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(scan), scan.size());
  }
  const QString target = dir().path() + u"/Ext/Office"_s;
  CopyDataFolder(paths().DataRootPath, target);
  const QByteArray copy = test::bytesOfFile(target + u"/Main/Main.db"_s);
  const QByteArray expected = test::snapshotBytes(paths().MainMdbPath);
  EXPECT_EQ(copy.size(), expected.size());
  EXPECT_TRUE(copy == expected) << "the database's copy differs from its snapshot";
  const QByteArray scanCopy = test::bytesOfFile(target + u"/Main/Documents/000001/סריקה.tif"_s);
  EXPECT_EQ(scanCopy.size(), scan.size());
  EXPECT_TRUE(scanCopy == scan) << "the scanned document's copy differs";
}

// Another workstation holds a large write open, so large that its rows already stand in the
// file before its commit, while the external backup runs; then it rolls back. The copy never
// holds those rows: the backup copies the database as committed, or stops naming the file.
TEST_F(CommandsOfficeTest, ExternalBackupNeverCopiesAnotherStationsUncommittedRows) {
  main().exec(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '01'), ('000002', '01')"_s);
  const int timeout = Database::busyTimeoutMs();
  Database::setBusyTimeoutMs(200);
  {
    QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other-station-large"_s);
    other.setDatabaseName(paths().MainMdbPath);
    ASSERT_TRUE(other.open());
    QSqlQuery q(other);
    ASSERT_TRUE(q.exec(u"PRAGMA cache_size = 20"_s));  // its pages spill into the file early
    ASSERT_TRUE(q.exec(u"BEGIN IMMEDIATE"_s));
    ASSERT_TRUE(q.exec(u"WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 1980) "
                       "INSERT INTO TIKIM (TikNum, Sog_Tik, REM) SELECT printf('%06d', i), '01', "
                       "hex(randomblob(200)) FROM n"_s));
    const QString target = dir().path() + u"/Ext/Office"_s;
    try {
      CopyDataFolder(paths().DataRootPath, target);
      const Database copy = Database::open(target + u"/Main/Main.db"_s);
      EXPECT_EQ(copy.scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
      EXPECT_EQ(count(copy, u"SELECT count(*) FROM TIKIM"_s), 2) << "the copy holds uncommitted rows";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(paths().MainMdbPath)) << e.description().toStdString();
    }
    q.exec(u"ROLLBACK"_s);
  }
  QSqlDatabase::removeDatabase(u"other-station-large"_s);
  Database::setBusyTimeoutMs(timeout);
  EXPECT_EQ(count(main(), u"SELECT count(*) FROM TIKIM"_s), 2);
}

// A link in the data folder (to a private file outside the office, to a folder outside) is never
// read through: the copy passes it over and names it, and nothing it points at lands in the copy.
TEST_F(CommandsOfficeTest, ExternalBackupPassesOverAndNamesLinksInTheDataFolder) {
  const QString outside = dir().path() + u"/private"_s;
  QDir().mkpath(outside);
  QFile secret(outside + u"/secret.txt"_s);
  ASSERT_TRUE(secret.open(QIODevice::WriteOnly));
  secret.write("not the office's");
  secret.close();
  const QString fileLink = paths().DataRootPath + u"Main/notes.txt"_s;
  const QString folderLink = paths().DataRootPath + u"Main/elsewhere"_s;
  ASSERT_TRUE(QFile::link(outside + u"/secret.txt"_s, fileLink));
  ASSERT_TRUE(QFile::link(outside, folderLink));
  const QString target = dir().path() + u"/Ext/Office"_s;
  QStringList links;
  CopyDataFolder(paths().DataRootPath, target, {}, &links);
  EXPECT_EQ(links, (QStringList{folderLink, fileLink}));
  EXPECT_EQ(EntryAt(target + u"/Main/notes.txt"_s), EntryKind::None);
  EXPECT_EQ(EntryAt(target + u"/Main/elsewhere"_s), EntryKind::None);
  EXPECT_TRUE(QFile::exists(target + u"/Main/Main.db"_s));
}

// The lock files under the data folder (another workstation's backup at exit holds its lock
// while the archiver packs) are no data: the copy passes them by instead of waiting on them
// and failing the whole backup.
TEST_F(CommandsOfficeTest, ExternalBackupPassesByALockAnotherWorkstationHolds) {
  QDir().mkpath(paths().DataRootPath + u"Main/Backup"_s);
  FileLock other(paths().DataRootPath + u"Main/Backup/Backup.lock"_s);
  ASSERT_TRUE(other.take(FileLock::Mode::Exclusive, 0));
  const int timeout = Database::busyTimeoutMs();
  Database::setBusyTimeoutMs(200);
  const QString target = dir().path() + u"/Ext/Office"_s;
  try {
    CopyDataFolder(paths().DataRootPath, target);
  } catch (const GviaError& e) {
    ADD_FAILURE() << e.description().toStdString();
  }
  Database::setBusyTimeoutMs(timeout);
  EXPECT_TRUE(QFile::exists(target + u"/Main/Main.db"_s));
  EXPECT_TRUE(QFile::exists(target + u"/Kont/Kont.db"_s));
  EXPECT_FALSE(QFile::exists(target + u"/Main/Backup/Backup.lock"_s));
}

// A file that goes while the copy runs (another workstation's backup removes the copy it has
// packed, a working file is deleted) is no longer the office's: it is passed by, and the files
// after it are copied all the same.
TEST_F(CommandsOfficeTest, ExternalBackupPassesByAFileThatWentMeanwhile) {
  QDir().mkpath(paths().DataRootPath + u"Main/Backup"_s);
  const QString gone = paths().DataRootPath + u"Main/Backup/Main.db"_s;
  QFile::copy(paths().MainMdbPath, gone);
  const QString target = dir().path() + u"/Ext/Office"_s;
  int copied = -1;
  try {
    copied = CopyDataFolder(paths().DataRootPath, target, [&](int done, int, const QString&) {
      if (done == 1) QFile::remove(gone);
    });
  } catch (const GviaError& e) {
    ADD_FAILURE() << e.description().toStdString();
  }
  EXPECT_FALSE(QFile::exists(target + u"/Main/Backup/Main.db"_s));
  EXPECT_TRUE(QFile::exists(target + u"/Main/Main.db"_s));
  QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  int there = 0;
  for (; it.hasNext(); it.next()) ++there;
  EXPECT_EQ(copied, there) << "the count is of the files copied";
}

// A copy that fails half way (a full disk, a name the target cannot take) says, besides its
// reason, how many files were copied and how many were not: the target now holds this backup's
// files beside an older backup's, and is no whole backup.
TEST_F(CommandsOfficeTest, ExternalBackupStoppedHalfWaySaysWhatWasNotCopied) {
  const QString target = dir().path() + u"/Ext/Office"_s;
  QDir().mkpath(target + u"/Main/Main.db"_s);  // a folder where the database goes
  QStringList files;
  QDirIterator it(paths().DataRootPath, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  const int before = int(files.indexOf(paths().MainMdbPath));
  ASSERT_GT(before, 0);
  const int after = int(files.size()) - before;
  try {
    CopyDataFolder(paths().DataRootPath, target);
    ADD_FAILURE() << "the copy went on";
  } catch (const GviaError& e) {
    const QString text = e.description();
    EXPECT_TRUE(text.contains(target + u"/Main/Main.db"_s)) << "the reason stays";
    EXPECT_TRUE(text.contains(u"הועתקו %1 מתוך %2 הקבצים"_s.arg(before).arg(files.size()))) << text.toStdString();
    EXPECT_TRUE(text.contains(u"%1 קבצים לא הועתקו"_s.arg(after))) << text.toStdString();
  }
}

// A folder of the target swapped for a link to the live data folder while the copy runs: no
// file is renamed through it over the live databases, and the backup stops saying why.
TEST_F(CommandsOfficeTest, ExternalBackupWritesNothingThroughAFolderSwappedForALink) {
  const QString target = dir().path() + u"/Ext/Office"_s;
  const QString liveMain = QDir::cleanPath(paths().DataRootPath + u"Main"_s);
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(paths().MainMdbPath).constData(), &before), 0);
  bool swapped = false;
  try {
    CopyDataFolder(paths().DataRootPath, target, [&](int, int, const QString&) {
      if (swapped) return;
      swapped = true;
      ASSERT_TRUE(QDir().rename(target + u"/Main"_s, dir().path() + u"/moved-aside"_s));
      ASSERT_TRUE(QFile::link(liveMain, target + u"/Main"_s));
    });
    ADD_FAILURE() << "the copy went on through the link";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"קישור"_s)) << e.description().toStdString();
  }
  ASSERT_TRUE(swapped);
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(paths().MainMdbPath).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the live database was replaced by its copy";
  QDirIterator parts(liveMain, {u"*.part"_s}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  EXPECT_FALSE(parts.hasNext()) << "a part was written in the live folder";
}

// The target's folders exchanged for links to the live data again and again while external
// backups run: no live database is replaced or emptied, and no part is left in the live folder.
TEST_F(CommandsOfficeTest, ExternalBackupsWhileTheTargetIsExchangedForLinksLeaveTheLiveDataWhole) {
  const QString target = dir().path() + u"/Ext/Office"_s;
  const QString liveMain = QDir::cleanPath(paths().DataRootPath + u"Main"_s);
  CopyDataFolder(paths().DataRootPath, target);
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(paths().MainMdbPath).constData(), &before), 0);
  const QByteArray mainAt = QFile::encodeName(target + u"/Main"_s);
  const QByteArray aside = QFile::encodeName(dir().path() + u"/Main.aside"_s);
  const QByteArray live = QFile::encodeName(liveMain);
  std::atomic<bool> stop{false};
  std::thread exchange([&] {
    while (!stop) {
      if (::rename(mainAt.constData(), aside.constData()) != 0) continue;
      ::symlink(live.constData(), mainAt.constData());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      ::unlink(mainAt.constData());
      ::rename(aside.constData(), mainAt.constData());
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  });
  for (int i = 0; i < 30; ++i) {
    try {
      CopyDataFolder(paths().DataRootPath, target);
    } catch (const GviaError&) {
    }
  }
  stop = true;
  exchange.join();
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(paths().MainMdbPath).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the live database was replaced by its copy";
  EXPECT_EQ(main().scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
  EXPECT_GT(main().scalar(u"SELECT COUNT(*) FROM sqlite_master"_s).toInt(), 10);
  QDirIterator parts(paths().DataRootPath, {u"*.part"_s}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  EXPECT_FALSE(parts.hasNext()) << "a part was written in the live folder";
}

TEST_F(CommandsOfficeTest, BackupIntoTheDataFolderItselfIsRefused) {
  EXPECT_THROW(CopyDataFolder(paths().DataRootPath, paths().DataRootPath + u"Main/copy"_s), GviaError);
  // The same folder reached through a link: the copy would be put over the live databases.
  const QString root = QDir::cleanPath(paths().DataRootPath);
  const QString link = dir().path() + u"/outside-drive"_s;
  ASSERT_TRUE(QFile::link(QFileInfo(root).absolutePath(), link));
  const QString target = BackupTargetFolder(paths().DataRootPath, link);
  ASSERT_EQ(QFileInfo(target).canonicalFilePath(), QFileInfo(root).canonicalFilePath());
  struct stat before {};
  ASSERT_EQ(::stat(QFile::encodeName(paths().MainMdbPath).constData(), &before), 0);
  EXPECT_THROW(CopyDataFolder(paths().DataRootPath, target), GviaError);
  EXPECT_THROW(CopyDataFolder(paths().DataRootPath, target + u"/Main"_s), GviaError);
  struct stat after {};
  ASSERT_EQ(::stat(QFile::encodeName(paths().MainMdbPath).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the live database was replaced by its copy";
}

// ---- Letterhead, calendar, mail program -------------------------------------------------------

TEST_F(CommandsOfficeTest, LetterheadIsRecordedOnlyWhenItsFileWasWritten) {
  main().exec(u"INSERT INTO ADVOCATE (NUM, Logo) VALUES ('000001', NULL)"_s);
  const auto write = [](const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) throw GviaError(err::General, u"write"_s);
    f.write("{\\rtf1 x}");
  };
  EXPECT_THROW(SaveLetterhead(paths().MainMdbPath, paths().DataRootPath, u"000001"_s,
                              [](const QString&) { throw GviaError(err::General, u"disk full"_s); }),
               GviaError);
  EXPECT_EQ(ReadLetterheadLogo(paths().MainMdbPath, u"000001"_s), QString());

  EXPECT_TRUE(SaveLetterhead(paths().MainMdbPath, paths().DataRootPath, u"000001"_s, write));
  const QString logo = ReadLetterheadLogo(paths().MainMdbPath, u"000001"_s);
  EXPECT_EQ(logo, u"Main/FORMS_RTF/Lg000001.rtf"_s);
  EXPECT_TRUE(QFile::exists(LetterheadFilePath(paths().DataRootPath, logo)));
  // A lawyer who is not there gets the file but no row.
  EXPECT_FALSE(SaveLetterhead(paths().MainMdbPath, paths().DataRootPath, u"000009"_s, write));
  EXPECT_TRUE(QFile::exists(paths().DataRootPath + u"Main/FORMS_RTF/Lg000009.rtf"_s));
  EXPECT_EQ(LetterheadFilePath(paths().DataRootPath, u"C:\\Gvia\\Lg000001.rtf"_s), u"C:/Gvia/Lg000001.rtf"_s);
}

TEST_F(CommandsOfficeTest, DiaryDaysOfAYearAreEachDayOnce) {
  main().exec(
      u"INSERT INTO DIARY (NUM, TAR) VALUES (1, '2024-03-05'), (2, '2024-03-05 10:30:00'),"
      " (3, '2024-12-31 23:00:00'), (4, '2025-01-01'), (5, '2023-12-31')"_s);
  EXPECT_EQ(DiaryDaysOfYear(paths().MainMdbPath, 2024),
            (QList<QDate>{QDate(2024, 3, 5), QDate(2024, 12, 31)}));
  EXPECT_TRUE(DiaryDaysOfYear(paths().MainMdbPath, 2022).isEmpty());
}

TEST(MailProgramTest, TheSettingIsSplitIntoProgramAndArgumentsNeverAShellLine) {
  const ProgramCommand c = MailProgramCommand(u"\"/opt/mail prog/run\" -s \"a b\"; rm -rf x"_s);
  EXPECT_EQ(c.program, u"/opt/mail prog/run"_s);
  // The shell's ";" is only a character of an argument here.
  EXPECT_EQ(c.arguments, (QStringList{u"-s"_s, u"a b;"_s, u"rm"_s, u"-rf"_s, u"x"_s}));
  EXPECT_TRUE(MailProgramCommand(u"  "_s).program.isEmpty());
}

}  // namespace
}  // namespace gvia
