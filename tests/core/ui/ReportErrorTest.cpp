#include "TestSupport.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {
namespace {

// Every box the reporter shows is answered by the test and recorded.
class ReportErrorTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
    errorRoads() = ErrorRoads{[this] { ++restarts_; }, [this] { ++relocations_; }, [this] { ++ends_; }};
  }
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
  struct Case {
    const char* name;
    int number;
    int answer;
    int boxes, style, lines, restarts, relocations, ends;
  } cases[] = {
      {"no error shows nothing", 0, MsgOk, 0, 0, 0, 0, 0, 0},
      {"a cancelled dialog shows nothing", 32755, MsgOk, 0, 0, 0, 0, 0, 0},
      {"lost file, cancel leaves all as it was", 3043, MsgCancel, 1, 0x180013, 6, 0, 0, 0},
      {"lost file, no relocates the data folder", 3024, MsgNo, 1, 0x180013, 6, 0, 1, 0},
      {"lost file, yes runs start-up again", 53, MsgYes, 1, 0x180013, 6, 1, 0, 0},
      {"object not set is the locked road", 91, MsgOk, 1, 0x180010, 3, 0, 0, 1},
      {"a locked table ends the program", 3261, MsgOk, 1, 0x180010, 3, 0, 0, 1},
      {"anything else is the general box", 3075, MsgOk, 1, 0x180010, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    restarts_ = relocations_ = ends_ = 0;
    answer_ = c.answer;
    ReportError(c.number, QStringLiteral("engine says"));
    ASSERT_EQ(int(shown_.size()), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(shown_[0].style, c.style);
      EXPECT_EQ(shown_[0].title, QStringLiteral("שגיאה"));
      EXPECT_EQ(shown_[0].prompt.split(QLatin1Char('\n')).size(), c.lines);
      EXPECT_TRUE(shown_[0].prompt.startsWith(QStringLiteral("שגיאה מספר: (%1) - תאור: engine says").arg(c.number)));
    }
    EXPECT_EQ(restarts_, c.restarts);
    EXPECT_EQ(relocations_, c.relocations);
    EXPECT_EQ(ends_, c.ends);
  }
}

TEST_F(ReportErrorTest, HandlersPassThrownErrorsToTheReporter) {
  EXPECT_FALSE(runReported([] { throw GviaError(3075, QStringLiteral("bad")); }));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(runReported([] {}));
  EXPECT_EQ(shown_.size(), 1u);
}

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
