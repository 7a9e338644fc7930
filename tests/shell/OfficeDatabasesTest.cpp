#include <QDir>
#include <QFileInfo>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "diary/Diary.h"
#include "filecard/CardLists.h"
#include "reports/internal/FilesByActions.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/FixRunner.h"
#include "shell/OfficeDatabases.h"
#include "shell/Startup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class OfficeDatabasesTest : public test::OfficeTest {};

// Two workstations press OK in the folder settings on one empty data folder at one moment. The
// second, coming while the first creates the office, is told in Hebrew to wait; the first makes
// one whole office. (Workstation 2 presses OK as workstation 1's creation begins its first
// database, the workstation's own.)
TEST_F(OfficeDatabasesTest, TwoWorkstationsCreatingOneOfficeAtOneMomentMakeOne) {
  test::SecondWorkstation second;
  const QString fresh = path(u"fresh"_s);
  QDir().mkpath(fresh);
  ASSERT_TRUE(DataRootIsEmpty(fresh));
  second.beforeStatement(context().paths.LocalMdbPath, u"temp_store"_s,
                         [&] { CreateOfficeWhereNone(fresh); });

  EXPECT_TRUE(CreateOfficeWhereNone(fresh));
  EXPECT_TRUE(second.outcome().ran);
  EXPECT_EQ(
      second.outcome().error,
      u"עמדה אחרת יוצרת כעת משרד חדש בתיקיית הנתונים %1. יש להמתין לסיום היצירה ולנסות שוב."_s.arg(fresh));
  EXPECT_FALSE(OfficeCreationCutShort(fresh));
  Paths office;
  office.SetDataPaths(fresh);
  EXPECT_GT(Database::open(office.MainMdbPath).scalar(u"SELECT count(*) FROM SOGTIK"_s).toInt(), 0);
  EXPECT_FALSE(CreateOfficeWhereNone(fresh)) << "the office is whole";
}

// Files brought in before every new file was given a status were stored without one; the file
// window shows them as active. After the login's check they are selected as active like every
// other active file, and a file with a status of its own keeps it.
TEST_F(OfficeDatabasesTest, FilesStoredWithoutAStatusAreListedAsActiveAfterTheLogin) {
  const struct {
    const char* tik;
    QVariant simon1;
  } files[] = {
      {"000004", u"0"_s}, {"000001", QVariant()}, {"000005", u"1"_s},
      {"000002", u" "_s}, {"000006", u"6"_s},     {"000003", u""_s},
  };
  for (const auto& f : files) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1, STATUS) VALUES (?, '01', '000007', ?, ?)"_s,
            {QString::fromLatin1(f.tik), f.simon1, u"ישן "_s + QString::fromLatin1(f.tik)});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {QString::fromLatin1(f.tik)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'חייב')"_s, {QString::fromLatin1(f.tik)});
  }
  // The files by actions, on the side of actions not done, with the active status chosen.
  FilesByActionsChoice active;
  active.notDone = true;
  active.codes = {u"042"_s};
  active.from = QDate(2024, 1, 1);
  active.to = QDate(2024, 12, 31);
  active.status = 0;
  const auto listed = [&] {
    QStringList out;
    for (const QVariantList& row : FilesByActionsRows(mainDb(), active).rows()) out << row.at(0).toString();
    return out;
  };
  // The reports read an unwritten status as the file window does, before the login's check too.
  ASSERT_EQ(listed(), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s})) << "before the login";

  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());

  EXPECT_EQ(listed(), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s}));
  QStringList stored;
  for (const QVariantList& row :
       Database::open(mainDb()).query(u"SELECT TikNum, SIMON1, STATUS FROM TIKIM ORDER BY TikNum"_s).rows())
    stored << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
  EXPECT_EQ(stored, (QStringList{u"000001|0|ישן 000001"_s, u"000002|0|ישן 000002"_s, u"000003|0|ישן 000003"_s,
                                 u"000004|0|ישן 000004"_s, u"000005|1|ישן 000005"_s, u"000006|6|ישן 000006"_s}));
}

// An office made before the forms and transfers came to use some codes gets them at start, in
// the ordinary lists it keeps; the codes it holds keep their own names, and a list it does not
// keep and no file type of it reads (this office has no type 08) is not made.
TEST_F(OfficeDatabasesTest, AnOlderOfficeGetsTheActionCodesItLacksAtStart) {
  mainSql(u"DELETE FROM SOGPEOLA"_s);
  mainSql(u"DELETE FROM SOGTIK WHERE CODE = '08'"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '013', 'מכתב התראה שלנו'),"
          " ('01', '777', 'קוד של המשרד')"_s);
  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  const auto name = [&](const QString& list, const QString& code) {
    return Database::open(mainDb())
        .scalar(u"SELECT Name FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ?"_s, {list, code})
        .toString();
  };
  EXPECT_EQ(name(u"01"_s, u"043"_s), u"עיכוב הליכים"_s);
  EXPECT_EQ(name(u"01"_s, u"058"_s), u"עיכוב יציאה מהארץ (הליך מסוג 58)"_s);
  EXPECT_EQ(name(u"01"_s, u"013"_s), u"מכתב התראה שלנו"_s);
  EXPECT_EQ(name(u"01"_s, u"777"_s), u"קוד של המשרד"_s);
  const auto count = [&] { return Database::open(mainDb()).scalar(u"SELECT count(*) FROM SOGPEOLA"_s).toInt(); };
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM SOGPEOLA WHERE SOG_TIK <> '01'"_s).toInt(), 0);
  const int after = count();
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  EXPECT_EQ(count(), after) << "a second start adds nothing";
}

// An action code whose class an earlier code window stored as typed ("TS ", "HZ") counts in no
// total: the payment and the expense under it were out of the balance. After the next start it
// counts as the class it names; a class that names none of the list stays as stored.
TEST_F(OfficeDatabasesTest, AClassStoredAsTypedCountsInTheBalanceAfterStart) {
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01', '080', 'תשלום', 'TS '),"
          " ('01', '086', 'הוצאות', 'HZ'), ('01', '777', 'של המשרד', 'xx')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM) VALUES ('000001', '01', '01', 5000)"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
          " ('000001', '00002', '086', '2024-02-01', 200), ('000001', '00001', '080', '2024-01-01', 1000),"
          " ('000001', '00003', '777', '2024-03-01', 50)"_s);
  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  EXPECT_DOUBLE_EQ(ReadFileDebt(mainDb(), u"000001"_s, u"02"_s, false).YetraNominal(), 4200.0);
  EXPECT_EQ(Database::open(mainDb())
                .scalar(u"SELECT group_concat(Hatakh, ',') FROM (SELECT Hatakh FROM SOGPEOLA WHERE SOG_TIK = '01'"
                        " AND CODE IN ('080', '086', '777') ORDER BY CODE)"_s)
                .toString(),
            u"ts,hz,xx"_s);
}

// What the start's fixes told the office.
class NoticesHeard : public SilentFixNotices {
 public:
  void ShowFixMessage(const QString& text) override { heard << text; }
  QStringList heard;
};

// An older office kept a general type of its own under a code that a fix now gives a new type
// (08 the mortgage, 07 the fixed sum); its files keep their principal in KRANOT_KLALI. The first
// start moves that type with its files, action list and principal kinds to a free code, so that
// each file still reads its own principal: 10,000.00 less a payment of 1,000.00 owes 9,000.00
// (read from the new type's table it would owe -1,000.00). When the code fix 30 moves an older
// 07 to (17) is taken, the type goes to the next free code and the office is told which.
TEST_F(OfficeDatabasesTest, AnOlderOfficesOwnTypeUnderACodeANewTypeTakesMovesWithItsFiles) {
  struct Case {
    const char* name;
    QString code, oldName;      // the older type
    QStringList office;         // beside it
    int fix;                    // the fix that gives the code its new meaning
    QString payment;            // the payment's code in the older type's list
    QString movedTo, newName;   // where the older type stands afterwards; the code's new type
    QString told;               // a part of what the start says, empty for nothing
  };
  const QList<Case> cases{
      {"an older 08 of its own", u"08"_s, u"ליסינג"_s,
       {u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('08', '500', 'החזר ליסינג', 'ז', 'ts')"_s},
       26, u"500"_s, u"18"_s, u"משכנתא"_s, {}},
      {"an older 08 already named as the new type", u"08"_s, u"משכנתא"_s,
       {u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('08', '500', 'החזר', 'ז', 'ts')"_s},
       26, u"500"_s, u"18"_s, u"משכנתא"_s, {}},
      {"an older 07 of its own, 17 taken", u"07"_s, u"גבייה כללית"_s,
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('17', 'אחר')"_s}, 30, u"087"_s, u"18"_s, u"סכום קצוב"_s,
       u"לקוד 18"_s},
  };
  FillStarterCodes(mainDb());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM KRANOT_KLALI"_s);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"DELETE FROM SOGKEREN_KLALI"_s);
    mainSql(u"DELETE FROM SOGTIK WHERE CODE NOT BETWEEN '01' AND '08'"_s);
    mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK NOT IN ('01', '77')"_s);
    mainSql(u"UPDATE SOGTIK SET NAME = ? WHERE CODE = ?"_s, {c.oldName, c.code});
    for (const QString& sql : c.office) mainSql(sql);
    mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES (?, '01', 'קרן ליסינג')"_s, {c.code});
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000008', ?)"_s, {c.code});
    mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, TARKEREN) VALUES"
            " ('000008', '01', '01', 10000, '2024-01-01')"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, HiavNum) VALUES"
            " ('000008', '00001', ?, '2024-02-01', 1000, '00')"_s,
            {c.payment});
    // The office upgrades from before the fix.
    mainSql(u"DELETE FROM FIXES WHERE FIX_CODE = ?"_s, {c.fix});

    NoticesHeard notices;
    EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
    const Database db = Database::open(mainDb());
    const QString type = db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000008'"_s).toString();
    EXPECT_EQ(type, c.movedTo);
    EXPECT_DOUBLE_EQ(ReadFileDebt(mainDb(), u"000008"_s, type, false).YetraNominal(), 9000.0);
    EXPECT_EQ(db.scalar(u"SELECT NAME FROM SOGTIK WHERE CODE = ?"_s, {c.movedTo}).toString(), c.oldName);
    EXPECT_EQ(db.scalar(u"SELECT NAME FROM SOGTIK WHERE CODE = ?"_s, {c.code}).toString(), c.newName);
    EXPECT_EQ(db.scalar(u"SELECT NAME FROM SOGKEREN_KLALI WHERE SOG_TIK = ? AND CODE = '01'"_s, {c.movedTo}).toString(),
              u"קרן ליסינג"_s);
    if (c.told.isEmpty())
      EXPECT_EQ(notices.heard, QStringList{});
    else
      EXPECT_EQ(notices.heard.filter(c.told).size(), 1) << notices.heard.join(u" | "_s).toStdString();
    EXPECT_EQ(db.scalar(u"SELECT FIX_STATUS FROM FIXES WHERE FIX_CODE = ?"_s, {c.fix}).toInt(), 1);
  }
}

// A code that holds both the new type's files (principal in the code's own table) and files of
// an older general type (principal in KRANOT_KLALI) cannot move as one type: the start changes
// nothing, names the older files, and the fix waits for the next start.
TEST_F(OfficeDatabasesTest, ACodeHoldingFilesOfTwoKindsIsLeftAndItsOlderFilesNamed) {
  FillStarterCodes(mainDb());
  allowInData(test::DataRule::PrincipalTable, "the older file under 08 is the office's to move");
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000008', '08'), ('000009', '08')"_s);
  mainSql(u"INSERT INTO MESHKNT (TIKNUM) VALUES ('000008')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009', '01', '01', 500)"_s);
  mainSql(u"DELETE FROM FIXES WHERE FIX_CODE = 26"_s);
  NoticesHeard notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  ASSERT_EQ(notices.heard.size(), 1) << notices.heard.join(u" | "_s).toStdString();
  EXPECT_TRUE(notices.heard[0].contains(u"000009"_s)) << notices.heard[0].toStdString();
  EXPECT_FALSE(notices.heard[0].contains(u"000008"_s)) << notices.heard[0].toStdString();
  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.scalar(u"SELECT group_concat(Sog_Tik) FROM TIKIM"_s).toString(), u"08,08"_s);
  EXPECT_EQ(db.scalar(u"SELECT FIX_STATUS FROM FIXES WHERE FIX_CODE = 26"_s).toInt(), 0);
}

// Execution-office reminders of no workstation (an older office's, or the DOS conversion's) are
// every workstation's, before the start's fix 43 and after it, and after the fix is run again on
// a conversion's reminders: two reminders due are raised at workstation 01 as at an
// administrator's, and one of workstation 02 only at the administrator's.
TEST_F(OfficeDatabasesTest, RemindersOfNoWorkstationStayEveryWorkstationsThroughTheStart) {
  const QDate day(2024, 5, 1);
  const auto due = [&](bool admin) { return DueExecReminderRows(context().paths.KontMdbPath, day, admin, u"01"_s).recordCount(); };
  kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES ('0100001231', '2024-04-30', '09:00:00', 'א', NULL),"
          " ('0100001232', '2024-05-01', '10:00:00', 'ב', ''), ('0100001233', '2024-05-01', '11:00:00', 'ג', '02')"_s);
  kontSql(u"DELETE FROM FIXES WHERE FIX_CODE = 43"_s);
  ASSERT_EQ(due(false), 2);
  ASSERT_EQ(due(true), 3);
  NoticesHeard notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  EXPECT_EQ(due(false), 2) << "after the upgrade";
  EXPECT_EQ(due(true), 3) << "after the upgrade";
  // A conversion brings more reminders of no workstation; the administrator runs the fix again.
  kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES ('0100001234', '2024-05-01', '12:00:00', 'ד', NULL)"_s);
  kontSql(u"UPDATE FIXES SET FIX_STATUS = 0 WHERE FIX_CODE = 43"_s);
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  EXPECT_EQ(due(false), 3) << "after the fix ran again";
  EXPECT_EQ(due(true), 4) << "after the fix ran again";
}

// A fixed-sum, mortgage or general file's principal sums, a client's files and a card's remarks
// and documents are read through an index: the office made today has it, and an office made before it was defined (here its
// index dropped) scans the whole table for each file until the next start adds it.
TEST_F(OfficeDatabasesTest, AnOfficeWithoutTheReadingIndexesGetsThemAtStart) {
  const QString main = mainDb(), kont = context().paths.KontMdbPath;
  const struct {
    QString db;
    QString index;
    QString sql;
  } reads[] = {
      {main, u"KRANOT_KATZOV$TIKNUM"_s, PrincipalRowsSql(u"KRANOT_KATZOV"_s)},
      {main, u"MESHKNT$TIKNUM"_s, PrincipalRowsSql(u"MESHKNT"_s)},
      {main, u"KRANOT_KLALI$TIKNUM"_s, PrincipalRowsSql(u"KRANOT_KLALI"_s)},
      {main, u"TIKIM$LAKOHNUM"_s,
       u"SELECT TikNum FROM TIKIM WHERE TIKIM.LakohNum = ? AND TIKIM.TIKNUM >= ? AND TIKIM.TIKNUM <= ?"
       " ORDER BY TIKIM.TIKNUM"_s},
      {main, u"REMARKS$TIKNUM"_s, CardListQuery(CardList::Remarks, u"000001"_s).sql},
      {main, u"DOCS$CARD_TIK"_s, u"SELECT * FROM DOCS WHERE CARD = ? AND TIK = ? ORDER BY REC_NO ASC"_s},
      // The next document's running number, asked at every document archived.
      {main, u"DOCS$REC_NO"_s, u"SELECT MAX(REC_NO) AS MAX_REC_NO FROM DOCS"_s},
      // The execution-office card: its notices, information items and dated remarks, and the
      // code list's text of every account line.
      {kont, u"HODAOT$INDEX_1"_s, u"SELECT * FROM HODAOT WHERE TIK_NUM = ? ORDER BY HODA_DT, rowid"_s},
      {kont, u"MEIDA$INDEX_0"_s, u"SELECT * FROM MEIDA WHERE TIK_NUM = ? ORDER BY RATZ_IN_TIK, rowid"_s},
      {kont, u"REMARKS2$INDEX_0"_s, u"SELECT * FROM REMARKS2 WHERE TIK_NUM = ? ORDER BY REM_DATE, REM_TIME, rowid"_s},
      {kont, u"TABLES1$INDEX_0"_s,
       u"SELECT TNHSH.*, (SELECT TEUR FROM TABLES1 WHERE TABLE_NUM = '0006' AND KOD_NUM_1 = TNHSH.KOD_TNUA"
       " ORDER BY rowid LIMIT 1) AS TEUR FROM TNHSH WHERE TIK_NUM = ? ORDER BY ERECH_DT, TIMEX, rowid"_s},
  };
  const auto plan = [&](const QString& db, const QString& sql) {
    QStringList steps;
    const QVariantList values(sql.count(u'?'), u"000001"_s);
    Database::close(db);  // a plan is made as its statement is prepared, and kept with it
    const Recordset rows = Database::open(db).query(u"EXPLAIN QUERY PLAN "_s + sql, values);
    for (const QVariantList& row : rows.rows()) steps << row.last().toString();
    return steps.join(u"; "_s);
  };
  for (const auto& read : reads) {
    EXPECT_TRUE(plan(read.db, read.sql).contains(read.index)) << plan(read.db, read.sql).toStdString();
    Database::open(read.db).exec(u"DROP INDEX \"%1\""_s.arg(read.index));
    EXPECT_FALSE(plan(read.db, read.sql).contains(read.index));
  }
  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  for (const auto& read : reads)
    EXPECT_TRUE(plan(read.db, read.sql).contains(read.index)) << plan(read.db, read.sql).toStdString();
}

// Every start gives a file stored without a status the active one, and finds such files through
// an index that holds them alone: a start does not read every file of the office, and an office
// without the index (made before it, or its index dropped) gets it at the start.
TEST_F(OfficeDatabasesTest, TheStartFindsTheFilesWithoutAStatusWithoutReadingEveryFile) {
  const auto plan = [&] {
    QStringList steps;
    Database::close(mainDb());
    const Recordset rows = Database::open(mainDb()).query(
        u"EXPLAIN QUERY PLAN UPDATE TIKIM SET SIMON1 = '0' WHERE "_s + FileWithoutStatusSql());
    for (const QVariantList& row : rows.rows()) steps << row.last().toString();
    return steps.join(u"; "_s);
  };
  EXPECT_TRUE(plan().contains(u"TIKIM$NoStatus"_s)) << plan().toStdString();
  mainSql(u"DROP INDEX \"TIKIM$NoStatus\""_s);
  EXPECT_FALSE(plan().contains(u"TIKIM$NoStatus"_s));
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, SIMON1) VALUES ('000005', '01', NULL), ('000001', '01', '2'),"
          " ('000004', '01', '   '), ('000002', '01', ''), ('000003', '01', '1')"_s);
  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  EXPECT_TRUE(plan().contains(u"TIKIM$NoStatus"_s)) << plan().toStdString();
  QStringList statuses;
  for (const QVariantList& row : Database::open(mainDb()).query(u"SELECT TikNum, SIMON1 FROM TIKIM ORDER BY TikNum"_s).rows())
    statuses << row[0].toString() + u'|' + row[1].toString();
  EXPECT_EQ(statuses, (QStringList{u"000001|2"_s, u"000002|0"_s, u"000003|1"_s, u"000004|0"_s, u"000005|0"_s}));
  // The index holds no file once each has its status.
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM TIKIM INDEXED BY \"TIKIM$NoStatus\" WHERE "_s +
                                            FileWithoutStatusSql()).toInt(),
            0);
}

}  // namespace
}  // namespace gvia
