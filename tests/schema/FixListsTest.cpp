#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "core/data/DataAccess.h"
#include "reference/CodeTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/FixRegistry.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/MainFixList.h"
#include "schema/fixes/NewOffice.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Records what the pass showed, and counts the refreshes it started.
class Recorder : public FixNotices {
 public:
  void ShowFixStartNotice() override { events << u"start"_s; }
  void ShowFixEndNotice() override { events << u"end"_s; }
  void ShowFixMessage(const QString& text) override { events << text; }
  KontTvRefreshResult RefreshKontTv() override {
    events << u"refresh"_s;
    return FixNotices::RefreshKontTv();
  }
  QStringList events;
};

class FixListsTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    Paths& p = context().paths;
    p.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(p.MainDirPath);
    QDir().mkpath(p.KontDirPath);
    p.LocalMdbPath = path(u"LOCAL.db"_s);
    BuildLocalTables();
    CreateNewOffice();
  }
  // What the fixes leave in the office keeps every rule of the office's data.
  void TearDown() override {
    test::expectOfficeDataHolds();
    test::TempDirTest::TearDown();
  }
  void exec(const QString& db, const QStringList& statements) {
    const Database d = Database::open(db);
    for (const QString& s : statements) d.execDirect(s);
  }
  QList<QVariantList> rows(const QString& db, const QString& sql) { return OpenQuery(db, sql).rows(); }
  // Every table's schema and rows (sorted, without row ids) of the office's three databases.
  QStringList snapshot() {
    QStringList out;
    const Paths& p = context().paths;
    for (const QString& db : {p.MainMdbPath, p.KontMdbPath, p.LocalMdbPath}) {
      for (const QVariantList& t : rows(db,
                                        u"SELECT name, sql FROM sqlite_master WHERE type='table' "
                                        "AND name <> 'FIXES' ORDER BY name"_s)) {
        out << t.at(1).toString();
        QStringList lines;
        for (const QVariantList& r : rows(db, u"SELECT * FROM \"%1\""_s.arg(t.at(0).toString()))) {
          QStringList f;
          for (const QVariant& v : r) f << (v.isNull() ? u"~"_s : v.toString());
          lines << f.join(u'|');
        }
        lines.sort();
        out << lines;
      }
    }
    return out;
  }
  // Marks every fix of the database to run again, as the viewer does.
  void runAgain(const QString& db) { Database::open(db).exec(u"UPDATE FIXES SET FIX_STATUS = 0"_s); }
  QList<int> pending(const QString& db) {
    QList<int> out;
    for (const QVariantList& r :
         rows(db, u"SELECT FIX_CODE FROM FIXES WHERE FIX_STATUS = 0 ORDER BY FIX_CODE"_s))
      out << r.first().toInt();
    return out;
  }
  Recorder rec_;
};

const QList<int> kRefreshNumbers{4, 6, 8, 9, 11, 13, 14, 15, 22, 26, 27, 28, 29, 30, 32, 33, 34, 36, 37, 40};

// A bank file's civil court file that an older conversion stored with the year's four digits
// takes the bank's form once; one that only looks alike (a six-digit court file and a two-digit
// year) and one already in that form stay.
TEST_F(FixListsTest, OlderBankCourtFilesTakeTheYearsLastTwoDigits) {
  const QString main = context().paths.MainMdbPath;
  exec(main,
       {u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year) VALUES ('000004', 123, '2009'),"
        " ('000005', '123420', '2009'), ('000007', 123, '2009')"_s,
        u"INSERT INTO BANK_11 (TIKNUM, TIKIZRAHI) VALUES ('000004', '01232009'), ('000005', '12342009'),"
        " ('000006', '04562010'), ('000007', '012309'), ('000008', NULL)"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000004', '77'), ('000005', '77'), ('000006', '77'),"
        " ('000007', '77'), ('000008', '77')"_s});
  runAgain(main);
  RunMainFixes(rec_);
  QStringList stored;
  for (const QVariantList& r :
       rows(main, u"SELECT TIKNUM, ifnull(TIKIZRAHI, 'null') FROM BANK_11 ORDER BY TIKNUM"_s))
    stored << r.at(0).toString() + u'=' + r.at(1).toString();
  EXPECT_EQ(stored.join(u' '), u"000004=012309 000005=12342009 000006=045610 000007=012309 000008=null"_s);
}

TEST_F(FixListsTest, MainFixesRepairOlderDataOnceAndKeepLaterData) {
  const Paths& p = context().paths;
  const QString main = p.MainMdbPath;
  QStringList codes;
  for (const QVariantList& r : rows(main, u"SELECT FIX_CODE, FIX_NAME FROM FIXES ORDER BY FIX_CODE"_s))
    codes << r.at(0).toString();
  EXPECT_EQ(codes.join(u','),
            u"1,2,3,4,7,8,9,10,11,12,13,14,15,16,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39"_s);
  EXPECT_TRUE(pending(main).isEmpty());
  EXPECT_TRUE(QDir(p.MainDirPath + u"/FORMS_RTF"_s).exists());

  // An older office's data.
  exec(main,
       {u"DELETE FROM SOGTIK"_s, u"DELETE FROM SOGPEOLA"_s,
        u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטר'), ('07', 'ישן')"_s,
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('07', '001', 'a', 'hv'), "
        "('01', '050', 'החזר', 'tl'), ('01', '099', 'תפוס', 'hz')"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '07'), ('000002', '03'), ('000003', '03')"_s,
        u"INSERT INTO PSKDIN (TikNum, TARPSK, Month) VALUES ('000001', '2010-03-05', NULL), "
        "('000002', NULL, ''), ('000003', '2010-04-01', '11')"_s,
        u"UPDATE KVOIEM SET Maam = 15"_s,
        u"INSERT INTO LAKOH (NUM, Simon2) VALUES ('000001', NULL), ('000002', '1')"_s,
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SHITATHISHOV) VALUES ('000003', '01', NULL), ('000002', '01', 3)"_s,
        u"INSERT INTO DIARY (NUM, AIMDA) VALUES (1, NULL), (2, '03')"_s,
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000002', '00001', '050', -40), "
        "('000002', '00002', '050', 15)"_s});
  exec(p.KontMdbPath, {u"INSERT INTO AICOL (SIDURI_NUM, TIK_NUM, LISHKA) VALUES (1, '0512345671', NULL), "
                       "(2, '0600000001', '11'), (3, NULL, NULL)"_s});
  exec(p.LocalMdbPath, {u"DELETE FROM SETTING"_s});

  runAgain(main);
  RunMainFixes(rec_);
  EXPECT_EQ(rec_.events, (QStringList{u"start"_s, u"end"_s}));
  EXPECT_TRUE(pending(main).isEmpty());

  EXPECT_EQ(
      rows(main, u"SELECT CODE, NAME FROM SOGTIK ORDER BY CODE"_s),
      (QList<QVariantList>{
          {u"01"_s, u"שטר"_s}, {u"07"_s, u"סכום קצוב"_s}, {u"08"_s, u"משכנתא"_s}, {u"17"_s, u"ישן"_s}}));
  EXPECT_EQ(rows(main, u"SELECT Sog_Tik FROM TIKIM ORDER BY TikNum"_s),
            (QList<QVariantList>{{u"17"_s}, {u"03"_s}, {u"03"_s}}));
  EXPECT_EQ(rows(main, u"SELECT SOG_TIK FROM SOGPEOLA WHERE CODE = '001'"_s),
            (QList<QVariantList>{{u"17"_s}}));
  EXPECT_EQ(rows(main, u"SELECT TikNum, Month FROM PSKDIN ORDER BY TikNum"_s),
            (QList<QVariantList>{{u"000001"_s, u"03"_s}, {u"000002"_s, u"00"_s}, {u"000003"_s, u"11"_s}}));
  EXPECT_EQ(rows(main, u"SELECT Maam FROM KVOIEM"_s), (QList<QVariantList>{{15.5}}));
  EXPECT_EQ(rows(main, u"SELECT Simon2 FROM LAKOH ORDER BY NUM"_s),
            (QList<QVariantList>{{u"0"_s}, {u"1"_s}}));
  EXPECT_EQ(rows(main, u"SELECT SHITATHISHOV FROM KRANOT ORDER BY TIKNUM"_s),
            (QList<QVariantList>{{3}, {0}}));
  EXPECT_EQ(rows(main, u"SELECT AIMDA FROM DIARY ORDER BY NUM"_s),
            (QList<QVariantList>{{u"01"_s}, {u"03"_s}}));
  // 099 is taken in the list of the types 01 to 07: the new action code comes after that list's
  // highest, and the negative refund moves to it. Type 08, new, has its list with its own 099.
  EXPECT_EQ(rows(main, u"SELECT SOG_TIK, CODE, HOVA_ZCOT FROM SOGPEOLA WHERE Name = 'הועבר ללקוח' ORDER BY SOG_TIK"_s),
            (QList<QVariantList>{{u"01"_s, u"100"_s, u"ח"_s}, {u"08"_s, u"099"_s, u"ח"_s}}));
  EXPECT_EQ(rows(main, u"SELECT CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QList<QVariantList>{{u"100"_s, 40.0}, {u"050"_s, 15.0}}));
  EXPECT_EQ(rows(main, u"SELECT Code, Name FROM SOGHISHOV WHERE Code = '4'"_s),
            (QList<QVariantList>{{u"4"_s, u"דריבית צמודה"_s}}));
  EXPECT_EQ(rows(p.KontMdbPath, u"SELECT LISHKA FROM AICOL ORDER BY SIDURI_NUM"_s),
            (QList<QVariantList>{{u"05"_s}, {u"11"_s}, {QVariant()}}));
  EXPECT_EQ(rows(p.LocalMdbPath, u"SELECT Printer, PRINT_WAY FROM SETTING"_s), (QList<QVariantList>{{0, 1}}));
  EXPECT_EQ(rows(main, u"SELECT type FROM pragma_table_info('HIAVIM') WHERE name = 'POBZIP'"_s),
            (QList<QVariantList>{{u"TEXT(7)"_s}}));

  // What the office changes later stays when the fixes run again.
  exec(main, {u"UPDATE KVOIEM SET Maam = 18"_s, u"UPDATE PSKDIN SET Month = '12' WHERE TikNum = '000001'"_s});
  runAgain(main);
  rec_.events.clear();
  RunMainFixes(rec_);
  EXPECT_EQ(rec_.events, (QStringList{u"start"_s, u"סוג תיק 07-סכום קצוב  קיים כבר "_s, u"end"_s}));
  EXPECT_EQ(rows(main, u"SELECT Maam FROM KVOIEM"_s), (QList<QVariantList>{{18.0}}));
  EXPECT_EQ(rows(main, u"SELECT Month FROM PSKDIN WHERE TikNum = '000001'"_s),
            (QList<QVariantList>{{u"12"_s}}));
  EXPECT_EQ(rows(main, u"SELECT COUNT(*) FROM SOGPEOLA WHERE SOG_TIK = '01' AND Name = 'הועבר ללקוח'"_s),
            (QList<QVariantList>{{1}}));

  // And once the fixes have met the data, running them again changes nothing.
  const QStringList before = snapshot();
  runAgain(main);
  RunMainFixes(rec_);
  EXPECT_EQ(snapshot(), before);
}

// Fix 1 marked to run again by the administrator leaves the office's action codes as they are:
// an expense code 034 the office added to the list of the ordinary types, with an expense of
// 200.00 recorded under it, and its own name for 086.
TEST_F(FixListsTest, FixOneRunAgainKeepsTheOfficesActionCodes) {
  const QString main = context().paths.MainMdbPath;
  exec(main, {u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES "
              "('01', '034', 'אגרת בית משפט', 'ח', 'hz'), ('01', '086', 'הוצאות', 'ח', 'hz')"_s,
              u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '03')"_s,
              u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', '00001', '034', 200)"_s});
  const QString codes = u"SELECT CODE, Name, Hatakh FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE IN ('034', '086') "
                        "ORDER BY CODE"_s;
  const QList<QVariantList> own{{u"034"_s, u"אגרת בית משפט"_s, u"hz"_s}, {u"086"_s, u"הוצאות"_s, u"hz"_s}};
  ASSERT_EQ(rows(main, codes), own);
  exec(main, {u"UPDATE FIXES SET FIX_STATUS = 0 WHERE FIX_CODE = 1"_s});
  RunMainFixes(rec_);
  EXPECT_TRUE(pending(main).isEmpty());
  EXPECT_EQ(rows(main, codes), own);
  // The expense still reads as one through its code's class.
  EXPECT_EQ(rows(main, u"SELECT SUM(p.Scom) FROM PEOLOT p JOIN SOGPEOLA s ON s.SOG_TIK = '01' "
                       "AND s.CODE = p.CODEPEOLA AND s.Hatakh = 'hz' WHERE p.TikNum = '000001'"_s),
            (QList<QVariantList>{{200.0}}));
}

TEST_F(FixListsTest, SogTikCodeTakenOrInvalid) {
  const QString main = context().paths.MainMdbPath;
  exec(main,
       {u"DELETE FROM SOGTIK"_s, u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('08', 'ישן'), ('18', 'אחר')"_s});
  const SogTikResult taken = AddSogTik08AndChngOldTo18(u"18"_s);
  EXPECT_EQ(taken.outcome, SogTikResult::CodeTaken);
  EXPECT_EQ(taken.message, u"סוג תיק: (18) תפוס כבר בחר קוד אחר !"_s);
  EXPECT_THROW(AddSogTik08AndChngOldTo18(u"1' OR '1'='1"_s), GviaError);
  // A free code whose files read another table (05 KRANOT, 77 KRANOT_TVEA, 07 KRANOT_KATZOV) or
  // no type at all (00) would leave the moved files without their principal.
  for (const QString& code : {u"05"_s, u"77"_s, u"07"_s, u"00"_s})
    EXPECT_THROW(AddSogTik08AndChngOldTo18(code), GviaError) << code.toStdString();
  EXPECT_EQ(rows(main, u"SELECT CODE, NAME FROM SOGTIK ORDER BY CODE"_s),
            (QList<QVariantList>{{u"08"_s, u"ישן"_s}, {u"18"_s, u"אחר"_s}}));
  exec(main, {u"DELETE FROM SOGTIK"_s});
  EXPECT_EQ(AddSogTik07(u"17"_s).outcome, SogTikResult::TableEmpty);
}

// A type of code 07 or 08 whose files keep their principal in that code's table (the fixed
// sums, the mortgage deeds) is the office's own, whatever the office named it: it stays, and so
// do its files. An older type under the code, whose files keep theirs elsewhere, moves.
TEST_F(FixListsTest, AFileTypeWhoseFilesKeepTheirPrincipalInItsTableIsNeverMoved) {
  const QString main = context().paths.MainMdbPath;
  struct Case {
    const char* name;
    QString code, typeName, table, newCode;
    SogTikResult::Outcome outcome;
    QString codeOfFile;  // TIKIM.Sog_Tik of the file afterwards
  };
  const QList<Case> cases{
      {"renamed fixed-sum type", u"07"_s, u"תביעה על סכום קצוב"_s, u"KRANOT_KATZOV"_s, u"17"_s,
       SogTikResult::OwnType, u"07"_s},
      {"renamed mortgage type", u"08"_s, u"משכנתא/משכון"_s, u"MESHKNT"_s, u"18"_s, SogTikResult::OwnType,
       u"08"_s},
      {"older type 07", u"07"_s, u"ישן"_s, u"KRANOT_KLALI"_s, u"17"_s, SogTikResult::Moved, u"17"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(main,
         {u"DELETE FROM SOGTIK"_s, u"DELETE FROM TIKIM"_s, u"DELETE FROM KRANOT_KATZOV"_s,
          u"DELETE FROM MESHKNT"_s, u"DELETE FROM KRANOT_KLALI"_s,
          u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('%1', '%2')"_s.arg(c.code, c.typeName),
          u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '%1')"_s.arg(c.code),
          c.table == u"MESHKNT"_s ? u"INSERT INTO MESHKNT (TIKNUM) VALUES ('000001')"_s
                                  : u"INSERT INTO %1 (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s.arg(c.table)});
    const auto claim = [&](bool dryRun) {
      return c.code == u"07"_s ? AddSogTik07(c.newCode, dryRun)
                               : AddSogTik08AndChngOldTo18(c.newCode, dryRun);
    };
    EXPECT_EQ(claim(true).outcome, c.outcome);
    const SogTikResult result = claim(false);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.files, 1);
    EXPECT_EQ(rows(main, u"SELECT Sog_Tik FROM TIKIM"_s), (QList<QVariantList>{{c.codeOfFile}}));
    EXPECT_EQ(OpenQuery(main, u"SELECT NAME FROM SOGTIK WHERE CODE = ?"_s, {c.codeOfFile}).rows(),
              (QList<QVariantList>{{c.typeName}}));
  }
}

// An older type under 07 or 08 is a general type: its files' principal kinds are its own
// (SOGKEREN_KLALI by file type). They move with it, so that its files still name their kinds and
// take new principals of them; the kinds of another type stay where they are.
TEST_F(FixListsTest, AnOlderFileTypeTakesItsPrincipalKindsToItsNewCode) {
  const QString main = context().paths.MainMdbPath;
  for (const QString& code : {u"07"_s, u"08"_s}) {
    SCOPED_TRACE(code.toStdString());
    const QString newCode = code == u"07"_s ? u"17"_s : u"18"_s;
    exec(main, {u"DELETE FROM SOGTIK"_s, u"DELETE FROM TIKIM"_s, u"DELETE FROM KRANOT_KLALI"_s,
                u"DELETE FROM SOGKEREN_KLALI"_s,
                u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('%1', 'ישן'), ('10', 'אחר')"_s.arg(code),
                u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('%1', '01', 'קרן'), ('%1', '02', 'ריבית'),"
                " ('10', '01', 'קרן של אחר')"_s.arg(code),
                u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '%1')"_s.arg(code),
                u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000001', '01', '02', 50)"_s});
    const SogTikResult result =
        code == u"07"_s ? AddSogTik07(newCode) : AddSogTik08AndChngOldTo18(newCode);
    ASSERT_EQ(result.outcome, SogTikResult::Moved);
    EXPECT_EQ(rows(main, u"SELECT SOG_TIK, CODE, NAME FROM SOGKEREN_KLALI ORDER BY SOG_TIK, CODE"_s),
              (QList<QVariantList>{{u"10"_s, u"01"_s, u"קרן של אחר"_s},
                                   {newCode, u"01"_s, u"קרן"_s},
                                   {newCode, u"02"_s, u"ריבית"_s}}));
    // The file's principal still finds the name of its kind under the file's type.
    EXPECT_EQ(rows(main, u"SELECT K.NAME FROM KRANOT_KLALI P JOIN TIKIM T ON T.TikNum = P.TIKNUM"
                         " LEFT JOIN SOGKEREN_KLALI K ON K.SOG_TIK = T.Sog_Tik AND K.CODE = P.SOGHOV"_s),
              (QList<QVariantList>{{u"ריבית"_s}}));
  }
}

// A file type that a fix or the repair form adds to an older office comes with the action list
// a new office gives it, at once, and a type added before without it gets it at the next start: a payment 087 and the warning letter's
// 013 are taken in a mortgage file. An older type moved off a code keeps reading every action
// it was recorded under: the old 07, whose files read the shared list 01, takes that list to 17.
TEST_F(FixListsTest, AFileTypeAddedToAnOlderOfficeTakesActions) {
  const QString main = context().paths.MainMdbPath;
  struct Case {
    const char* name;
    QStringList office;                  // SOGTIK and SOGPEOLA beside the types 01 to 06 and list 01
    std::function<void()> add;           // the fix or box that adds the type
    QString file, type;                  // a file of the added type, or of the moved older type
    QList<QVariantList> oldList;         // the moved older type's list afterwards (code, name)
    bool start = false;                  // the start runs before the office records the actions
  };
  const QString oldList18 = u"SELECT CODE, Name FROM SOGPEOLA WHERE SOG_TIK = '18' ORDER BY CODE"_s;
  const QList<Case> cases{
      {"fix 26 on an office without 08",
       {},
       [&] {
         exec(main, {u"UPDATE FIXES SET FIX_STATUS = 0 WHERE FIX_CODE = 26"_s});
         RunMainFixes(rec_);
       },
       u"000808"_s, u"08"_s, {}},
      {"box (15) over an older 08",
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('08', 'ליסינג')"_s,
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('08', '500', 'החזר ליסינג', 'ts')"_s},
       [] { ASSERT_EQ(AddSogTik08AndChngOldTo18(u"18"_s).outcome, SogTikResult::Moved); },
       u"000808"_s, u"08"_s, {{u"500"_s, u"החזר ליסינג"_s}}},
      {"type 08 added before, its list empty: the start fills it",
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('08', 'משכנתא')"_s},
       [] {},
       u"000808"_s, u"08"_s, {}, true},
      {"box (10) over an older 07: its files keep list 01's codes",
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('07', 'ישן')"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000007', '07')"_s},
       [] { ASSERT_EQ(AddSogTik07(u"17"_s).outcome, SogTikResult::Moved); },
       u"000007"_s, u"17"_s, {}},
      {"type 09 added in the code tables",
       {},
       [&] { ASSERT_TRUE(SaveCodeRow({main, u"SOGTIK"_s}, std::nullopt, u"09"_s, u"ליסינג"_s).ok()); },
       u"000909"_s, u"09"_s, {}},
      {"type 09 added before its list came with it: the start fills it",
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('09', 'ליסינג')"_s},
       [] {},
       u"000909"_s, u"09"_s, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    exec(main, {u"DELETE FROM SOGTIK"_s, u"DELETE FROM SOGPEOLA"_s, u"DELETE FROM TIKIM"_s, u"DELETE FROM PEOLOT"_s,
                u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('02', 'פסק דין'), ('03', 'כספי')"_s,
                u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES "
                "('01', '087', 'מזומן', 'ז', 'ts'), ('01', '013', 'התראה', NULL, NULL), "
                "('01', '600', 'קוד המשרד', 'ח', 'hz')"_s});
    exec(main, c.office);
    c.add();
    if (c.start) AddMissingActionCodes(main);
    exec(main, {u"INSERT INTO TIKIM (TikNum, Sog_Tik) SELECT '000808', '08' WHERE NOT EXISTS "
                "(SELECT 1 FROM TIKIM WHERE TikNum = '000808')"_s,
                u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000909', '09')"_s});
    EXPECT_EQ(rows(main, u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '%1'"_s.arg(c.file)),
              (QList<QVariantList>{{c.type}}));
    for (const QString& code : {u"087"_s, u"013"_s}) {
      ActionEntry e;
      e.code = code;
      e.hiavNum = u"00"_s;
      e.date = QDate(2024, 5, 1);
      e.scom = code == u"087"_s ? 300 : 0;
      EXPECT_NO_THROW(AddAction(main, c.file, e)) << code.toStdString();
    }
    EXPECT_EQ(rows(main, u"SELECT COUNT(*) FROM PEOLOT WHERE TikNum = '%1'"_s.arg(c.file)),
              (QList<QVariantList>{{2}}));
    if (c.type == u"08"_s || c.type == u"09"_s) {
      // The list a new office gives type 08, whole (an added type starts with the same codes),
      // and the older type's own codes under 18.
      QList<QVariantList> starter;
      for (const StarterCodeTable& t : starterCodeTables())
        for (const QVariantList& row : t.rows)
          if (t.table == u"SOGPEOLA"_s && row.at(0) == u"08"_s) starter << QVariantList{row.at(1), row.at(4)};
      EXPECT_EQ(rows(main, u"SELECT CODE, Hatakh FROM SOGPEOLA WHERE SOG_TIK = '%1' ORDER BY CODE"_s.arg(c.type)), starter);
      EXPECT_EQ(rows(main, oldList18), c.oldList);
    } else {
      // The office's own code of list 01 goes with the older type's files, as it was.
      EXPECT_EQ(rows(main, u"SELECT Name, HOVA_ZCOT, Hatakh FROM SOGPEOLA WHERE SOG_TIK = '17' AND CODE = '600'"_s),
                (QList<QVariantList>{{u"קוד המשרד"_s, u"ח"_s, u"hz"_s}}));
    }
  }
}

// Fix 36 judges each negative action by its code's class in its own file's list and gives it
// that list's "transferred to the client" code: a bank file's corrected receipt 319 takes 320, a
// receipt 093 of the shared list takes 099, an expense correction 086 (an expense in list 01) stays
// although another list marks 086 as a receipt, and a file whose list has no such code keeps its
// action and is named. No action ends under a code its file's list lacks.
TEST_F(FixListsTest, FixThirtySixRecodesAnActionWithinItsOwnFilesList) {
  const QString main = context().paths.MainMdbPath;
  exec(main, {u"DELETE FROM SOGTIK"_s, u"DELETE FROM SOGPEOLA"_s, u"DELETE FROM TIKIM"_s, u"DELETE FROM PEOLOT"_s,
              u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'כספי'), ('09', 'המשרד'), ('77', 'בנק')"_s,
              u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES "
              "('01', '086', 'הוצאות', 'ח', 'hz'), ('01', '093', 'התקבל מהלקוח', NULL, 'tl'), "
              "('77', '313', 'הוצאות', 'ח', 'hz'), ('77', '319', 'התקבל מהלקוח', NULL, 'tl'), "
              "('77', '320', 'הועבר ללקוח', 'ח', 'tal'), ('09', '086', 'התקבל מהלקוח', NULL, 'tl')"_s,
              u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '03'), ('000003', '03'), ('000009', '09'), "
              "('000077', '77')"_s,
              u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', '00001', '093', -150), "
              "('000003', '00001', '086', -200), ('000009', '00001', '086', -50), ('000077', '00001', '319', -300)"_s,
              u"UPDATE FIXES SET FIX_STATUS = 0 WHERE FIX_CODE = 36"_s});
  RunMainFixes(rec_);
  EXPECT_EQ(rows(main, u"SELECT TikNum, CODEPEOLA, Scom FROM PEOLOT ORDER BY TikNum"_s),
            (QList<QVariantList>{{u"000001"_s, u"099"_s, 150.0},
                                 {u"000003"_s, u"086"_s, -200.0},
                                 {u"000009"_s, u"086"_s, -50.0},
                                 {u"000077"_s, u"320"_s, 300.0}}));
  EXPECT_EQ(rows(main, u"SELECT CODE FROM SOGPEOLA WHERE SOG_TIK = '01' AND Hatakh = 'tal'"_s),
            (QList<QVariantList>{{u"099"_s}}));
  EXPECT_EQ(rows(main, u"SELECT COUNT(*) FROM PEOLOT P JOIN TIKIM T ON T.TikNum = P.TikNum WHERE NOT EXISTS "
                       "(SELECT 1 FROM SOGPEOLA S WHERE S.CODE = P.CODEPEOLA AND S.SOG_TIK = "
                       "CASE WHEN CAST(T.Sog_Tik AS INTEGER) BETWEEN 1 AND 7 THEN '01' ELSE T.Sog_Tik END)"_s),
            (QList<QVariantList>{{0}}));
  const QStringList named = rec_.events.filter(u"tal (הועבר ללקוח): 000009."_s);
  EXPECT_EQ(named.size(), 1) << rec_.events.join(u" | "_s).toStdString();
}

TEST_F(FixListsTest, KontFixesRepairOnceAndTheRefreshWaitsForItsSource) {
  const Paths& p = context().paths;
  const QString kont = p.KontMdbPath;
  // A new office has KONT_TV.db with its tables empty until its first TAB.DAT: the refresh
  // numbers stay pending and the pass says nothing; so too without the file.
  ASSERT_TRUE(TableExists(p.KontTvMdbPath, u"TABLES1"_s));
  EXPECT_EQ(pending(kont), kRefreshNumbers);
  RunKontFixes(rec_);
  EXPECT_TRUE(rec_.events.isEmpty());
  Database::close(p.KontTvMdbPath);
  ASSERT_TRUE(QFile::remove(p.KontTvMdbPath));
  context().office.KontTvUpdated = false;
  RunKontFixes(rec_);
  EXPECT_TRUE(rec_.events.isEmpty());
  EXPECT_EQ(pending(kont), kRefreshNumbers);

  // An older database, from before the unique index on the file number.
  exec(kont, {u"DROP INDEX \"TIK$INDEX_0\""_s});
  exec(
      kont,
      {u"INSERT INTO AV (TIK) VALUES ('01-00012-10-3'), ('0100013103'), (NULL)"_s,
       u"INSERT INTO TIK (NUM, IDKUN_DT_S, SIMON, SIMON2, SCHUM_HOV) VALUES "
       "('0100001231', '2010-01-01', 'X', NULL, '0.14'), ('0100001231', '2011-05-01', 'X', 'D', '0.14'), "
       "('0100001231', '2009-01-01', 'A', NULL, '5'), ('0200001231', '2010-01-01', NULL, 'D', '0.14'), "
       "('0300001231', '2010-01-01', NULL, NULL, '0.14')"_s,
       u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, ITRA_HOV) VALUES ('0100001231', '2011-01-01', '10:00', "
       "'999'), ('0100001231', '2011-02-01', '09:00', '1234.5'), ('0200001231', '2011-01-01', '', '0.14')"_s,
       u"DELETE FROM ISHOYOT"_s,  // a database whose section list holds one row
       u"INSERT INTO ISHOYOT (CODE, ISHOT) VALUES ('01', 'תיק')"_s,
       // The office listed events 1201 and 1400 after intake (F9); 1201 leaves the master list.
       u"INSERT INTO AIROA (CODE, NAME, SIMON) VALUES ('1200', 'ישן', NULL), ('1201', 'ישן', '*'), "
       "('1400', 'ישן', '*')"_s,
       u"INSERT INTO HODAOT (HODA_NUM, CODE_AIROA, SIMON) VALUES ('1', '1450', NULL), ('2', '1450', 'V'), "
       "('3', '1000', NULL)"_s,
       u"INSERT INTO HAIAV (NUM_TIK, NUM, SHTACHEM) VALUES ('1', '01', 'כ'), ('1', '02', 'ל'), ('1', '03', NULL)"_s,
       u"INSERT INTO REMIND (TIK_NUM, AIMDA_NUM) VALUES ('1', NULL), ('2', '03')"_s,
       u"INSERT INTO REMARKS2 (TIK_NUM, AIMDA_NUM) VALUES ('1', '')"_s,
       u"CREATE TABLE Gormim_Zoci3 (CODE TEXT(4), Work TEXT(1))"_s});
  // The code tables' database: two of the eight tables, and an older AIROA in Kont.
  test::makeDatabase(p.KontTvMdbPath,
                     {u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50))"_s,
                      u"INSERT INTO AIROA VALUES ('1300', 'חדש'), ('1400', 'חדש')"_s,
                      u"CREATE TABLE TABLES1 (TABLE_NUM TEXT(4), KOD_NUM_1 TEXT(4), TEUR TEXT(40))"_s,
                      u"INSERT INTO TABLES1 VALUES ('0001', '1', 'א')"_s});
  runAgain(kont);
  context().office.KontTvUpdated = false;
  RunKontFixes(rec_);
  EXPECT_EQ(rec_.events, (QStringList{u"start"_s, u"refresh"_s, u"end"_s}));  // one copy for twenty numbers
  EXPECT_TRUE(pending(kont).isEmpty());

  EXPECT_EQ(rows(kont, u"SELECT TIK FROM AV ORDER BY rowid"_s),
            (QList<QVariantList>{{u"0100012103"_s}, {u"0100013103"_s}, {QVariant()}}));
  // Of each file number the latest row stays, whatever its marks; its 0.14 takes the last balance.
  EXPECT_EQ(rows(kont, u"SELECT NUM, IDKUN_DT_S, SIMON, SCHUM_HOV, CODE_KVUTSA FROM TIK ORDER BY NUM"_s),
            (QList<QVariantList>{{u"0100001231"_s, u"2011-05-01"_s, QVariant(), u"1234.50"_s, u"00"_s},
                                 {u"0200001231"_s, u"2010-01-01"_s, QVariant(), u"0.14"_s, u"00"_s},
                                 {u"0300001231"_s, u"2010-01-01"_s, QVariant(), u"0.14"_s, u"00"_s}}));
  EXPECT_EQ(rows(kont, u"SELECT CODE, ISHOT, SIMON FROM ISHOYOT ORDER BY CODE"_s),
            (QList<QVariantList>{{u"01"_s, u"תיק"_s, QVariant()},
                                 {u"20"_s, u"הודעות"_s, QVariant()},
                                 {u"21"_s, u"מידע"_s, u"X"_s}}));
  EXPECT_EQ(rows(kont, u"SELECT CODE, NAME, SIMON FROM AIROA ORDER BY CODE"_s),
            (QList<QVariantList>{{u"1300"_s, u"חדש"_s, QVariant()}, {u"1400"_s, u"חדש"_s, u"*"_s}}));
  EXPECT_EQ(rows(kont, u"SELECT COUNT(*) FROM TABLES1"_s), (QList<QVariantList>{{1}}));
  EXPECT_EQ(rows(kont, u"SELECT SIMON FROM HODAOT ORDER BY HODA_NUM"_s),
            (QList<QVariantList>{{u"*"_s}, {u"V"_s}, {QVariant()}}));
  EXPECT_EQ(rows(kont, u"SELECT SHTACHEM FROM HAIAV ORDER BY NUM"_s),
            (QList<QVariantList>{{u"1"_s}, {u"0"_s}, {QVariant()}}));
  EXPECT_EQ(rows(kont, u"SELECT AIMDA_NUM FROM REMIND ORDER BY TIK_NUM"_s),
            (QList<QVariantList>{{u"00"_s}, {u"03"_s}}));
  EXPECT_EQ(rows(kont, u"SELECT AIMDA_NUM FROM REMARKS2"_s), (QList<QVariantList>{{u"00"_s}}));
  EXPECT_FALSE(FieldExists(kont, u"Gormim_Zoci3"_s, u"Work"_s));
  EXPECT_EQ(rows(kont, u"SELECT CODE, NAME FROM KVUTSOT"_s), (QList<QVariantList>{{u"00"_s, u"כללי"_s}}));

  const QStringList before = snapshot();
  runAgain(kont);
  context().office.KontTvUpdated = false;
  RunKontFixes(rec_);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(FixListsTest, FixNamesOfOpeningEvents) {
  const QString kont = context().paths.KontMdbPath;
  exec(kont, {u"INSERT INTO AIROA (CODE, NAME) VALUES ('1200', 'ישן'), ('1201', 'ישן'), ('1202', 'ישן')"_s,
              u"UPDATE FIXES SET FIX_STATUS = 0 WHERE FIX_CODE = 21"_s});
  RunKontFixes(rec_);
  EXPECT_EQ(
      rows(kont, u"SELECT NAME FROM AIROA ORDER BY CODE"_s),
      (QList<QVariantList>{{u"פתיחת תיק תקשורת - נתקבלה"_s}, {u"פתיחת תיק תקשורת - נכשלה"_s}, {u"ישן"_s}}));
}

TEST_F(FixListsTest, LocalFixesOnAnOlderWorkstation) {
  const QString local = path(u"OLD_LOCAL.db"_s);
  context().paths.LocalMdbPath = local;
  test::makeDatabase(local, {u"CREATE TABLE SETTING (Printer SHORT)"_s, u"INSERT INTO SETTING VALUES (2)"_s});
  RunLocalFixes(rec_);
  EXPECT_EQ(rec_.events, (QStringList{u"start"_s, u"end"_s}));
  EXPECT_TRUE(pending(local).isEmpty());
  EXPECT_EQ(rows(local, u"SELECT Printer, PRINT_WAY FROM SETTING"_s), (QList<QVariantList>{{2, 0}}));
  for (const QString& t :
       {u"DOH_TIKIMPNEME"_s, u"SHEROKH_TMP"_s, u"SHEROKH_TABLE"_s, u"SHEROKH_DETAILS"_s, u"T_TIKIM_MOTAAM2"_s,
        u"T_TIKIM_BY_PELOA"_s, u"TOFIS_TO_MANY"_s, u"KRANOT_KATZOV"_s})
    EXPECT_TRUE(TableExists(local, t)) << t.toStdString();

  exec(local, {u"UPDATE SETTING SET PRINT_WAY = 1"_s});
  runAgain(local);
  RunLocalFixes(rec_);
  EXPECT_EQ(rows(local, u"SELECT PRINT_WAY FROM SETTING"_s), (QList<QVariantList>{{1}}));
}

}  // namespace
}  // namespace gvia
