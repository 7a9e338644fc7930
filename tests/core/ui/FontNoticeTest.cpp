#include <gtest/gtest.h>

#include <vector>

#include "core/ui/FontNotice.h"
#include "core/ui/MsgBox.h"

namespace gvia {
namespace {

// The start tells a workstation without the program's fonts which package to install, in a
// window and on the error output, and is silent where nothing is missing.
TEST(FontNoticeTest, TheStartNamesTheMissingPackageInAWindowAndOnTheErrorOutput) {
  std::vector<MsgRequest> shown;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown.push_back(r);
    return int(MsgOk);
  });
  const struct {
    const char* name;
    FontCheck check;
    const char* says;  // a piece of what is said; empty when nothing is
  } cases[] = {
      {"everything there", {{}, true}, ""},
      {"no Hebrew letters at all", {{QStringLiteral("culmus"), QStringLiteral("fonts-dejavu-core")}, false},
       "sudo apt-get install culmus fonts-dejavu-core"},
      {"culmus missing, another Hebrew font there", {{QStringLiteral("culmus")}, true}, "sudo apt-get install culmus"},
      {"DejaVu missing", {{QStringLiteral("fonts-dejavu-core")}, true}, "sudo apt-get install fonts-dejavu-core"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    testing::internal::CaptureStderr();
    const bool said = TellMissingFonts(c.check);
    const QString errorOutput = QString::fromStdString(testing::internal::GetCapturedStderr());
    const QString says = QString::fromUtf8(c.says);
    EXPECT_EQ(said, !says.isEmpty());
    if (says.isEmpty()) {
      EXPECT_TRUE(shown.empty());
      EXPECT_EQ(errorOutput, QString());
      continue;
    }
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].prompt.contains(says)) << shown[0].prompt.toStdString();
    EXPECT_EQ(shown[0].title, QStringLiteral("גופנים חסרים"));
    EXPECT_TRUE(errorOutput.contains(says)) << errorOutput.toStdString();
    // Without Hebrew letters the window says that no page is made meanwhile.
    EXPECT_EQ(shown[0].prompt.contains(QStringLiteral("לא תפיק דפים")), !c.check.hebrewLetters);
  }
  setMsgInterceptor({});
}

}  // namespace
}  // namespace gvia
