/*
 * Checks how error numbers turn into message boxes and follow-up actions, and how work held up by
 * a locked SQLite file is retried or given up. No real box or action runs: an interceptor records
 * each request and returns a preset answer, and the three error roads only bump counters. The
 * database tests build on that fixture with a second raw connection that holds the write lock, so
 * the action under test stays blocked until the test commits there. The interceptor, roads and
 * wait settings outlive a single test, so tear-down puts them back.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <sqlite3.h>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/ui/BusyWait.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {
namespace {

// Every box the reporter shows is answered by the test and recorded.
class ReportErrorTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    // The answer is read when a box appears, not when this is installed, so a test may change
    // answer_ between calls.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
    errorRoads() = ErrorRoads{[this] { ++restarts_; }, [this] { ++relocations_; }, [this] { ++ends_; }};
  }
  // Both hooks capture this fixture, so they are cleared before it is destroyed; a later error
  // would otherwise call into a dead object.
  void TearDown() override {
    setMsgInterceptor({});
    errorRoads() = ErrorRoads{};
    test::TempDirTest::TearDown();
  }
  std::vector<MsgRequest> shown_;
  int answer_ = MsgOk;
  int restarts_ = 0, relocations_ = 0, ends_ = 0;
};

TEST_F(ReportErrorTest, EachNumberTakesItsRoad) {
  // Filled by position: after the answer come the number of boxes, the style and the line count of
  // the first box, then how often each road is taken. Where boxes is 0, style and lines are not
  // read.
  struct Case {
    const char* name;
    int number;
    int answer;
    int boxes, style, lines, restarts, relocations, ends;
    // False where the first line must be the bare description, without the number in front, as for
    // 3000 and 3167.
    bool framed = true;  // "שגיאה מספר: (n) - תאור: ..."
  } cases[] = {
      {"no error shows nothing", 0, MsgOk, 0, 0, 0, 0, 0, 0},
      {"a cancelled dialog shows nothing", 32755, MsgOk, 0, 0, 0, 0, 0, 0},
      {"lost file, cancel leaves all as it was", 3043, MsgCancel, 1, 0x180013, 6, 0, 0, 0},
      {"lost file, no relocates the data folder", 3024, MsgNo, 1, 0x180013, 6, 0, 1, 0},
      {"lost file, yes runs start-up again", 53, MsgYes, 1, 0x180013, 6, 1, 0, 0},
      {"object not set is the locked road", 91, MsgOk, 1, 0x180010, 3, 0, 0, 1},
      {"a locked table ends the program", 3261, MsgOk, 1, 0x180010, 3, 0, 0, 1},
      {"a database busy with another workstation says what to do and goes on", 3262, MsgOk, 1, 0x180030, 3,
       0, 0, 0},
      {"anything else is the general box", 3075, MsgOk, 1, 0x180010, 1, 0, 0, 0},
      {"the program's own refusal is its sentence alone", 3000, MsgOk, 1, 0x180030, 1, 0, 0, 0, false},
      {"a record deleted at another workstation is its sentence alone", 3167, MsgOk, 1, 0x180030, 1, 0, 0, 0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    // All cases share one fixture, so counts left from the case before would be read as this
    // one's.
    restarts_ = relocations_ = ends_ = 0;
    answer_ = c.answer;
    ReportError(c.number, QStringLiteral("engine says"));
    // Stops here on a mismatch, since shown_[0] below needs a recorded box.
    ASSERT_EQ(int(shown_.size()), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(shown_[0].style, c.style);
      EXPECT_EQ(shown_[0].title, QStringLiteral("שגיאה"));
      EXPECT_EQ(shown_[0].prompt.split(QLatin1Char('\n')).size(), c.lines);
      EXPECT_EQ(shown_[0].prompt.split(QLatin1Char('\n')).first(),
                c.framed ? QStringLiteral("שגיאה מספר: (%1) - תאור: engine says").arg(c.number)
                         : QStringLiteral("engine says"));
    }
    EXPECT_EQ(restarts_, c.restarts);
    EXPECT_EQ(relocations_, c.relocations);
    EXPECT_EQ(ends_, c.ends);
  }
}

// A throw gives false and one box; a handler that finishes gives true and adds none, so the count
// stays at 1.
TEST_F(ReportErrorTest, HandlersPassThrownErrorsToTheReporter) {
  EXPECT_FALSE(runReported([] { throw GviaError(3075, QStringLiteral("bad")); }));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(runReported([] {}));
  EXPECT_EQ(shown_.size(), 1u);
}

// Another workstation's write holds the database: a second connection of its own (as another
// program would have) takes the write lock and keeps it until told.
class BusyDatabaseTest : public ReportErrorTest {
 protected:
  void SetUp() override {
    ReportErrorTest::SetUp();
    // The old settings are read before the short ones replace them, as TearDown restores from
    // these copies.
    savedTimeout_ = Database::busyTimeoutMs();
    savedWaiting_ = busyWaiting();
    Database::setBusyTimeoutMs(50);
    busyWaiting() = BusyWaiting{50, 2000};
    db_ = path(QStringLiteral("Main.db"));
    test::makeDatabase(db_, {QStringLiteral("CREATE TABLE PEOLOT (TikNum TEXT(6), N INTEGER)")});
    ASSERT_EQ(sqlite3_open(db_.toUtf8().constData(), &other_), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once and the transaction is left open. Its row is
    // under '000009', so rowsOfFile, which counts '000001', never includes it.
    ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE; INSERT INTO PEOLOT VALUES ('000009', 9)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
  }
  void TearDown() override {
    // A test may have released the lock already; COMMIT with no open transaction only returns an
    // error, which is ignored. The connection is closed before the base class tears down the
    // folder holding its file.
    release();
    sqlite3_close(other_);
    Database::setBusyTimeoutMs(savedTimeout_);
    busyWaiting() = savedWaiting_;
    ReportErrorTest::TearDown();
  }
  void release() { sqlite3_exec(other_, "COMMIT", nullptr, nullptr, nullptr); }
  // The user's action: two rows that belong together, in one transaction.
  std::function<void()> addTwoRows() {
    return [this] {
      // Counted before the database is opened, so attempts that fail on the lock count too. Each
      // attempt opens its own connection and starts the transaction afresh.
      ++attempts_;
      const Database db = Database::open(db_);
      Transaction tx(db, Transaction::Mode::Immediate);
      db.exec(QStringLiteral("INSERT INTO PEOLOT VALUES ('000001', 1)"));
      db.exec(QStringLiteral("INSERT INTO PEOLOT VALUES ('000001', 2)"));
      tx.commit();
    };
  }
  int rowsOfFile() {
    return Database::open(db_).scalar(QStringLiteral("SELECT count(*) FROM PEOLOT WHERE TikNum = '000001'")).toInt();
  }
  QWidget* notice() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QStringLiteral("BusyNotice") && w->isVisible()) return w;
    return nullptr;
  }
  QString db_;
  sqlite3* other_ = nullptr;
  int attempts_ = 0;
  int savedTimeout_ = 0;
  BusyWaiting savedWaiting_;
};

// An action and the save of a held row alike: each waits under the notice and saves once the
// other workstation lets go.
TEST_F(BusyDatabaseTest, AnActionWaitsUnderANoticeAndGetsThroughOnceTheLockGoes) {
  const struct {
    const char* name;
    std::function<bool(const std::function<void()>&)> run;
  } runs[] = {
      {"an action", [](const std::function<void()>& h) { return runReported(h); }},
      {"a held save", [](const std::function<void()>& h) { return runHeldSave(h) == SaveRun::Saved; }},
  };
  // The lock goes once the notice is up; the longest wait is far off, so a slow machine
  // cannot reach it first.
  busyWaiting().giveUpMs = 60000;
  bool first = true;
  for (const auto& r : runs) {
    SCOPED_TRACE(r.name);
    // SetUp's lock serves the first run, which commits it away. The second must clear the two
    // saved rows and lock again, in that order, because the delete could not write while the lock
    // is held.
    if (!first) {
      Database::open(db_).exec(QStringLiteral("DELETE FROM PEOLOT WHERE TikNum = '000001'"));
      ASSERT_EQ(sqlite3_exec(other_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    first = false;
    attempts_ = 0;
    bool noticeShown = false;
    // Set up before the run, which does not return until the wait is over; the release has to
    // happen from inside that wait.
    test::whenReady([&] { return notice() != nullptr; },
                    [&] {
                      noticeShown = true;
                      release();
                    });
    EXPECT_TRUE(r.run(addTwoRows()));
    EXPECT_TRUE(noticeShown);
    // At least one attempt met the lock and a later one got through. Exactly two rows then show
    // that no failed attempt left any behind.
    EXPECT_GT(attempts_, 1);
    EXPECT_EQ(rowsOfFile(), 2);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(ends_, 0);
    EXPECT_EQ(notice(), nullptr);
  }
}

TEST_F(BusyDatabaseTest, AWaitThatEndsSaysWhatToDoAndLeavesNothingHalfDone) {
  struct Case {
    const char* name;
    bool userStops;
  } cases[] = {{"the longest wait passes", false}, {"the user stops waiting", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    // The first case keeps the fixture's short waits and runs out by itself. Here the limit is
    // moved to a minute, so that the button is what ends the wait.
    if (c.userStops) {
      busyWaiting().giveUpMs = 60000;
      test::whenReady([&] { return notice() != nullptr; },
                      [&] {
                        QTest::mouseClick(notice()->findChild<QPushButton*>(QStringLiteral("CmdStopWaiting")),
                                          Qt::LeftButton);
                      });
    }
    EXPECT_FALSE(runReported(addTwoRows()));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].prompt.split(QLatin1Char('\n')).size(), 3);
    EXPECT_TRUE(shown_[0].prompt.contains(QStringLiteral("שום דבר ממנה לא נשמר")));
    EXPECT_EQ(ends_, 0);
  }
  // Both cases ran against the same lock, let go only now. A count of 0 shows that neither left
  // one row of the pair.
  release();
  EXPECT_EQ(rowsOfFile(), 0);
}

// The right-to-left bits are added to the style asked for: 64 is 0x40 and comes out as 0x180040,
// both in the shared context and in the box shown. Number 0 shows nothing, so the count stays at
// 1, while 31031 has a fixed text that leaves out the description passed in.
TEST_F(ReportErrorTest, StagedBoxesCarryTheRightToLeftBits) {
  MsgRtl(QStringLiteral("נשמר"), QStringLiteral("הודעה"), 64);
  EXPECT_EQ(context().msg.MsgButtons, 0x180040);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].style, 0x180040);
  ShowErrObject(0, QStringLiteral("nothing"));
  EXPECT_EQ(shown_.size(), 1u);
  ShowErrObject(31031, QStringLiteral("ignored"));
  EXPECT_EQ(shown_.back().prompt, QStringLiteral("שגיאה מס' (31031) שגיאה בטעינת הקובץ,ודא שהקובץ קיים והנתיב נכון!"));
  EXPECT_EQ(context().msg.MsgButtons, 0x180010);
}

}  // namespace
}  // namespace gvia
