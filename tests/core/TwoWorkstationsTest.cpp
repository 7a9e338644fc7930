#include <QDate>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <functional>
#include <memory>
#include <utility>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "clients/PersonRecords.h"
#include "core/data/DataAccess.h"
#include "core/print/DocumentArchive.h"
#include "core/print/PdfCanvas.h"
#include "diary/Diary.h"
#include "filecard/FileRemarks.h"
#include "files/FileNumbers.h"
#include "files/TikRecord.h"
#include "finance/Checks.h"
#include "finance/Kranot.h"
#include "finance/Meshknt.h"
#include "parties/PartyRecords.h"
#include "revaluation/SherokhCalculator.h"

// Two workstations of one office at the same moment: each number the program hands out is
// read and written under one write lock, so a second workstation racing for the same number
// is kept out (or finds it taken) and never stores it twice.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class TwoWorkstationsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 3, 5);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, SIMON2) VALUES ('000007', 'לקוח', '0')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000001', '02', '000007')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '013', 'מכתב'), ('01', '080', 'תשלום'), ('01', '021', 'פתיחה')"_s);
    // The fees an opening brings and the parts a payment is split into.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '028', 'שכ\"ט'), ('01', '082', 'לשכ\"ט'), "
        "('01', '083', 'אגרה'), ('01', '084', 'לפקדון'), ('01', '092', 'להוצאות')"_s);
  }
  QStringList column(const QString& sql) {
    QStringList values;
    const Recordset rows = OpenQuery(mainDb(), sql);
    for (const QVariantList& row : rows.rows()) values << row.first().toString();
    return values;
  }
  test::SecondWorkstation second_;
};

TEST_F(TwoWorkstationsTest, TheSecondWorkstationHasConnectionsAndLocksOfItsOwn) {
  // A write transaction of workstation 2 keeps workstation 1 from writing, and from reading
  // what it has not committed; once it commits, both see the row.
  const Database mine = Database::open(mainDb());
  second_.run([&] {
    const Database theirs = Database::open(mainDb());
    Transaction tx(theirs, Transaction::Mode::Immediate);
    theirs.exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM) VALUES ('000001', 1)"_s);
    EXPECT_TRUE(test::holdsWriteLock(theirs));
    // A handle stays with the workstation that opened it.
    EXPECT_FALSE(test::holdsWriteLock(mine));
    try {
      mine.exec(u"INSERT INTO REMARKS (TIKNUM, REM_NUM) VALUES ('000001', 2)"_s);
      ADD_FAILURE() << "workstation 1 wrote while workstation 2 held the lock";
    } catch (const GviaError& e) {
      EXPECT_EQ(classifyError(e.number()), ErrorClass::Locked) << e.description().toStdString();
    }
    EXPECT_EQ(mine.scalar(u"SELECT count(*) FROM REMARKS"_s).toInt(), 0);
    tx.commit();
  });
  EXPECT_EQ(column(u"SELECT REM_NUM FROM REMARKS"_s), QStringList{u"1"_s});
}

TEST_F(TwoWorkstationsTest, APrincipalSumIsCheckedAndWrittenUnderOneLock) {
  // The other workstation saves the same number at the moment this one asks whether it is
  // taken: it must find the check already under this one's lock.
  const QVariantMap sum{{u"TIKNUM"_s, u"000001"_s}, {u"NUMINTIK"_s, u"01"_s}, {u"SCHOM"_s, 100}};
  bool theirs = false;
  second_.beforeStatement(mainDb(), u"^\\s*SELECT\\b.*\\bFROM\\s+KRANOT\\b"_s,
                          [&] { theirs = kranotRows().add(sum); });
  EXPECT_TRUE(kranotRows().add(sum));
  ASSERT_TRUE(second_.outcome().ran);
  EXPECT_TRUE(second_.outcome().firstHeldWriteLock);
  EXPECT_TRUE(second_.outcome().lockedOut);
  EXPECT_FALSE(theirs);
  EXPECT_EQ(column(u"SELECT NUMINTIK FROM KRANOT"_s), QStringList{u"01"_s});
}

// How the program takes each of its next numbers: it proposes or reads the number and saves
// a row with it, as its window does. The number saved, or empty when the save is refused
// because the number was taken meanwhile.
struct NumberCase {
  const char* what;
  QString table;    // the table the number is written into
  QString numbers;  // the numbers stored there, one a row
  std::function<QString(const QString& main)> take;
};

QString actionTaken(const QString& main, const QString& code) {
  ActionEntry e;
  e.code = code;
  e.date = QDate(2024, 3, 5);
  e.scom = 100;
  e.deposit = 60;
  e.fee = 40;
  return AddAction(main, u"000001"_s, e);
}

QString personTaken(const QString& main, const QString& table, const QString& num, const QString& simon2) {
  PersonValues values{{u"NUM"_s, num}, {u"LNAME"_s, u"אדם"_s}};
  if (!simon2.isEmpty()) values.append({u"SIMON2"_s, simon2});
  return SavePerson(main, table, true, num, values) == PersonSave::Added ? num : QString();
}

QString partyTaken(PartyKind kind) {
  const std::optional<QString> num = NextPartyNumber(kind, u"000001"_s);
  if (!num) return {};
  return AddParty(kind, {{u"TIKNUM"_s, u"000001"_s}, {u"NUMINTIK"_s, *num}, {u"LNAME"_s, u"צד"_s}}) ? *num
                                                                                                   : QString();
}

QString principalTaken(const NumberedRows& rows) {
  const std::optional<QString> num = rows.nextNumber(u"000001"_s);
  if (!num) return {};
  return rows.add({{u"TIKNUM"_s, u"000001"_s}, {u"NUMINTIK"_s, *num}, {u"SCHOM"_s, 100}}) ? *num : QString();
}

const QList<NumberCase>& numberCases() {
  static const QList<NumberCase> cases{
      {"file", u"TIKIM"_s, u"SELECT TikNum FROM TIKIM"_s,
       [](const QString& main) {
         TikRecord r;
         r.TikNum = NextTikNum(main);
         r.Sog_Tik = u"02"_s;
         r.LAKOHNUM = u"000007"_s;
         return AddTik(main, r) == TikSave::Saved ? r.TikNum : QString();
       }},
      {"client", u"LAKOH"_s, u"SELECT NUM FROM LAKOH"_s,
       [](const QString& main) { return personTaken(main, u"LAKOH"_s, NextLakohNum(main), u"0"_s); }},
      {"client of the main window", u"LAKOH"_s, u"SELECT NUM FROM LAKOH"_s,
       [](const QString& main) {
         return personTaken(main, u"LAKOH"_s, NextNumInKeyOrder(main, u"LAKOH"_s), u"0"_s);
       }},
      {"phone-book contact", u"LAKOH"_s, u"SELECT NUM FROM LAKOH"_s,
       [](const QString& main) { return personTaken(main, u"LAKOH"_s, NextContactNum(main), u"1"_s); }},
      {"lawyer", u"ADVOCATE"_s, u"SELECT NUM FROM ADVOCATE"_s,
       [](const QString& main) {
         return personTaken(main, u"ADVOCATE"_s, NextNumInKeyOrder(main, u"ADVOCATE"_s), {});
       }},
      {"creditor", u"ZOCIM"_s, u"SELECT NUMINTIK FROM ZOCIM WHERE TIKNUM = '000001'"_s,
       [](const QString&) { return partyTaken(PartyKind::Zoci); }},
      {"debtor", u"HIAVIM"_s, u"SELECT NUMINTIK FROM HIAVIM WHERE TIKNUM = '000001'"_s,
       [](const QString&) { return partyTaken(PartyKind::Hiav); }},
      {"action with its split", u"PEOLOT"_s, u"SELECT NUMINTIK FROM PEOLOT WHERE TikNum = '000001'"_s,
       [](const QString& main) { return actionTaken(main, u"080"_s); }},
      // A file has one opening: the other workstation records a payment while the opening's
      // three numbers are taken.
      {"opening with its fees", u"PEOLOT"_s, u"SELECT NUMINTIK FROM PEOLOT WHERE TikNum = '000001'"_s,
       [opened = std::make_shared<bool>(false)](const QString& main) {
         const bool opening = !std::exchange(*opened, true);
         return actionTaken(main, opening ? u"021"_s : u"080"_s);
       }},
      {"principal sum", u"KRANOT"_s, u"SELECT NUMINTIK FROM KRANOT WHERE TIKNUM = '000001'"_s,
       [](const QString&) { return principalTaken(kranotRows()); }},
      {"fixed-sum principal", u"KRANOT_KATZOV"_s,
       u"SELECT NUMINTIK FROM KRANOT_KATZOV WHERE TIKNUM = '000001'"_s,
       [](const QString&) { return principalTaken(kranotKatzovRows()); }},
      {"general principal", u"KRANOT_KLALI"_s, u"SELECT NUMINTIK FROM KRANOT_KLALI WHERE TIKNUM = '000001'"_s,
       [](const QString&) { return principalTaken(kranotKlaliRows()); }},
      {"cheque", u"CHECKS"_s, u"SELECT NUMINTIK FROM CHECKS WHERE TIKNUM = '000001'"_s,
       [](const QString&) { return principalTaken(checksRows()); }},
      {"diary entry", u"DIARY"_s, u"SELECT NUM FROM DIARY"_s,
       [](const QString& main) {
         DiaryEntry e;
         e.tikNum = u"000001"_s;
         e.tar = e.remTar = QDate(2024, 3, 6);
         return QString::number(AddDiaryEntry(main, e));
       }},
      {"archived document", u"DOCS"_s, u"SELECT DOC_NUM FROM DOCS WHERE TIK = '000001'"_s,
       [](const QString&) {
         BeginArchivedPdf(u"000001"_s, u"אזהרה"_s, true, 0).writeText(200, 200, u"מסמך"_s);
         FinishArchivedPdf();
         return ctx().print.PdfDocNum;
       }},
      {"document record", u"DOCS"_s, u"SELECT REC_NO FROM DOCS"_s,
       [](const QString&) {
         BeginArchivedPdf(u"000001"_s, u"אזהרה"_s, true, 0).writeText(200, 200, u"מסמך"_s);
         FinishArchivedPdf();
         return Database::open(ctx().paths.MainMdbPath)
             .scalar(u"SELECT REC_NO FROM DOCS WHERE DOC_NUM = ?"_s, {ctx().print.PdfDocNum})
             .toString();
       }},
      {"remark", u"REMARKS"_s, u"SELECT REM_NUM FROM REMARKS WHERE TIKNUM = '000001'"_s,
       [](const QString& main) {
         return QString::number(AddRemark(main, u"000001"_s, u"הערה"_s, QDate(2024, 3, 5)));
       }},
      {"vehicle", u"RCHV"_s, u"SELECT SIDURI FROM RCHV WHERE TIKNUM = '000001'"_s,
       [](const QString&) {
         return AddPropertyRow(PropertyList::Vehicles, u"000001"_s).value_or(QString());
       }},
      {"real estate", u"MIKARKIN"_s, u"SELECT SIDURI FROM MIKARKIN WHERE TIKNUM = '000001'"_s,
       [](const QString&) {
         return AddPropertyRow(PropertyList::RealEstate, u"000001"_s).value_or(QString());
       }},
      {"saved calculation", u"SHEROKH_SAVES"_s, u"SELECT S_NUM FROM SHEROKH_SAVES"_s,
       [](const QString&) {
         // A set holds the workstation's calculations: one is in its work tables.
         Database::open(ctx().paths.LocalMdbPath)
             .exec(u"INSERT OR REPLACE INTO SHEROKH_TABLE (NUM, SCOM, TOTAL) VALUES (1, 100, 100)"_s);
         const int num = NextSaveNumber();
         return SaveSherokhSet(num, u"חישוב"_s, QDate(2024, 3, 5), {}) == SaveResult::Saved ? QString::number(num)
                                                                                          : QString();
       }},
  };
  return cases;
}

// An action's number is read under the lock it is written under: workstation 2 adds its action
// just before workstation 1 takes that lock, so a number read before it would be taken twice.
TEST_F(TwoWorkstationsTest, AnActionNumberIsReadUnderTheLockItIsWrittenUnder) {
  QString raced;
  second_.beforeStatement(mainDb(), u"^\\s*BEGIN\\b"_s, [&] { raced = actionTaken(mainDb(), u"013"_s); });
  const QString first = actionTaken(mainDb(), u"013"_s);
  ASSERT_TRUE(second_.outcome().ran);
  EXPECT_FALSE(second_.outcome().lockedOut);
  EXPECT_TRUE(second_.outcome().error.isEmpty()) << second_.outcome().error.toStdString();
  EXPECT_EQ(raced, u"00001"_s);
  EXPECT_EQ(first, u"00002"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK FROM PEOLOT WHERE TikNum = '000001' ORDER BY NUMINTIK"_s),
            (QStringList{u"00001"_s, u"00002"_s}));
}

TEST_F(TwoWorkstationsTest, EveryNextNumberIsTakenOnceWhenTwoWorkstationsAskAtOnce) {
  // A principal is added only to the table of the file's stored type: the file takes the type of
  // each principal table in turn.
  const QMap<QString, QString> typeOfTable{
      {u"KRANOT"_s, u"02"_s}, {u"KRANOT_KATZOV"_s, u"07"_s}, {u"KRANOT_KLALI"_s, u"09"_s}, {u"CHECKS"_s, u"01"_s}};
  for (const NumberCase& c : numberCases()) {
    SCOPED_TRACE(c.what);
    mainSql(u"UPDATE TIKIM SET Sog_Tik = ? WHERE TikNum = '000001'"_s, {typeOfTable.value(c.table, u"02"_s)});
    // Workstation 2 takes the same kind of number at the moment workstation 1 writes its own.
    QString raced;
    second_.beforeWrite(mainDb(), c.table, [&] { raced = c.take(mainDb()); });
    // A failure of one kind does not hide the others.
    const auto takeReported = [&] {
      try {
        return c.take(mainDb());
      } catch (const GviaError& e) {
        ADD_FAILURE() << e.description().toStdString();
        return QString();
      }
    };
    const QString first = takeReported();
    EXPECT_FALSE(first.isEmpty());
    ASSERT_TRUE(second_.outcome().ran) << "no write to " << c.table.toStdString();
    EXPECT_TRUE(second_.outcome().error.isEmpty()) << second_.outcome().error.toStdString();
    EXPECT_TRUE(second_.outcome().firstHeldWriteLock);
    // Kept out by the lock, refused as taken, or another number: never the same one.
    EXPECT_NE(raced, first);
    // Afterwards workstation 2 goes on with the next number.
    const QString next = second_.run(takeReported);
    EXPECT_FALSE(next.isEmpty());
    EXPECT_NE(next, first);

    const QStringList stored = column(c.numbers);
    EXPECT_EQ(QSet<QString>(stored.begin(), stored.end()).size(), stored.size()) << stored.join(u' ').toStdString();
    EXPECT_TRUE(stored.contains(first)) << first.toStdString();
    EXPECT_TRUE(stored.contains(next)) << next.toStdString();
    // The file leaves the type it took for this principal table: the principals it holds there go.
    if (typeOfTable.contains(c.table)) mainSql(u"DELETE FROM %1 WHERE TIKNUM = '000001'"_s.arg(c.table));
  }
}

// A compaction copies the file and renames the copy over it. Whatever is saved between the
// copy and the rename, by another workstation (one that logged in during the compaction) or
// by a window of the compacting one, must not go with the old file: the compaction gives up
// and says so, and both go on writing to the same file.
TEST_F(TwoWorkstationsTest, ACompactionNeverReplacesAFileWrittenSinceItsCopyBegan) {
  const QString temp = compactionTempPath(mainDb());
  const QString numbers = u"SELECT NUMINTIK FROM PEOLOT WHERE TikNum = '000001' ORDER BY NUMINTIK"_s;
  const struct {
    const char* who;
    std::function<QString()> save;
  } writers[] = {
      {"another workstation", [&] { return second_.run([&] { return actionTaken(mainDb(), u"013"_s); }); }},
      {"a window of this one", [&] { return actionTaken(mainDb(), u"013"_s); }},
  };
  QStringList saved;
  for (const auto& writer : writers) {
    SCOPED_TRACE(writer.who);
    // The first turn of the event loop that the compaction keeps going comes once its copy
    // is made and checked.
    bool copyMade = false;
    QObject moment;  // the call goes with it if it never came
    QMetaObject::invokeMethod(
        &moment,
        [&] {
          copyMade = QFileInfo::exists(temp);
          for (int i = 0; i < 3; ++i) saved << writer.save();
        },
        Qt::QueuedConnection);
    try {
      CompactMdb(mainDb());
      ADD_FAILURE() << "the file was replaced by a copy taken before the actions were saved";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"לא נדחס"_s)) << e.description().toStdString();
    }
    EXPECT_TRUE(copyMade);
    EXPECT_FALSE(QFileInfo::exists(temp));
    EXPECT_EQ(column(numbers), saved);
    // Both workstations write on.
    saved << second_.run([&] { return actionTaken(mainDb(), u"013"_s); });
    saved << actionTaken(mainDb(), u"013"_s);
    EXPECT_EQ(column(numbers), saved);
  }
  // With nothing written meanwhile, the compaction goes through and keeps every action.
  EXPECT_NO_THROW(CompactMdb(mainDb()));
  EXPECT_EQ(column(numbers), saved);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"PRAGMA integrity_check"_s).toString(), u"ok"_s);
}

}  // namespace
}  // namespace gvia
