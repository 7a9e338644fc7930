#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PictureDoc.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A description puts its controls on the page in reading order: right to left within a line,
// columns side by side, frames around their lines, and the options as properties.
TEST(PageLayoutTest, ControlsStandRightToLeftInTheirColumns) {
  PictureDoc page;
  LoadPageLayout(&page, uR"(page 10000 14000
font David 10 bold
area right 9500 4500 200
frame
check MyCheck(3) code=019 | [50] בקשה "ראשונה"
row
text w=1000 | סכום:
box MyText(7) w=1200 en fill=ScomToday
text name=LabelShekel follow=MyText(7) gap=550 tag=- | ש"ח
endframe
area left 4800 4500 200
check MyCheck(4) bare w=300
row
area right
below right left
text | אחרי שני הטורים
order MyCheck(4) MyCheck(3)
)"_s);
  EXPECT_EQ(page.widthTwips(), 10000);
  auto* request = page.findChild<QCheckBox*>(u"MyCheck(3)"_s);
  auto* option = page.findChild<QCheckBox*>(u"MyCheck(4)"_s);
  auto* caption = page.findChild<QLabel*>(u"Label_2"_s);
  auto* box = page.findChild<QLineEdit*>(u"MyText(7)"_s);
  auto* shekel = page.findChild<QLabel*>(u"LabelShekel"_s);
  ASSERT_TRUE(request && option && caption && box && shekel);

  EXPECT_EQ(request->text(), u"[50] בקשה \"ראשונה\""_s);
  EXPECT_EQ(tagOf(request), u"Check_Text"_s);
  EXPECT_EQ(request->property("DataField").toString(), u"019"_s);
  EXPECT_EQ(tagOf(option), u"Check"_s);
  EXPECT_EQ(tagOf(shekel), QString());
  EXPECT_EQ(box->property(kPageFillProperty).toString(), u"ScomToday"_s);
  EXPECT_EQ(box->property(kPageFillRuleProperty).toString(), u"fit"_s);
  EXPECT_TRUE(box->property(kEnglishKeyboardProperty).toBool());
  EXPECT_EQ(shekel->property(kFollowProperty).toString(), u"MyText(7)"_s);

  // The first line inside the frame starts at the column's right edge; the next control of
  // a line stands to the left of the one before it.
  EXPECT_EQ(twipsOf(request).right() + 1, 9500);
  EXPECT_EQ(twipsOf(caption), QRect(8500, twipsOf(caption).top(), 1000, twipsOf(caption).height()));
  EXPECT_EQ(twipsOf(box).right() + 1, 8500 - 60);
  EXPECT_GT(twipsOf(caption).top(), twipsOf(request).bottom());
  // The second column starts at its own top; the line below both starts below the frame.
  EXPECT_EQ(twipsOf(option).top(), 200);
  EXPECT_EQ(twipsOf(option).right() + 1, 4800);
  QWidget* frame = page.findChild<QWidget*>(u"Shape_1"_s);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(tagOf(frame), u"Shape"_s);
  EXPECT_GT(twipsOf(frame).bottom(), twipsOf(box).bottom());
  auto* after = page.findChild<QLabel*>(u"Label_3"_s);
  ASSERT_NE(after, nullptr);
  EXPECT_GT(after->y(), frame->geometry().bottom());
  // The order of the requests and the designed places.
  EXPECT_EQ(option->property(kControlOrderProperty).toInt(), 0);
  EXPECT_EQ(request->property(kControlOrderProperty).toInt(), 1);
  EXPECT_EQ(box->property(kDesignTwipsProperty).toRect(), twipsOf(box));
}

TEST(PageLayoutTest, AWrongLineIsReportedWithItsNumber) {
  struct Case {
    const char* name;
    QString description;
    QString message;
  } const cases[] = {
      {"a button without a name", u"page 100 100\narea a 100 100\nbutton\nwidget X"_s, u"שורה 3"_s},
      {"no area", u"page 100 100\ntext | א"_s, u"שורה 2"_s},
      {"width not a number", u"page 100 100\narea a 100 100\nbox MyText(1) w=abc"_s, u"שורה 3"_s},
      {"open frame", u"area a 100 100\nframe\ntext | א"_s, u"endframe"_s},
      {"order names a missing control", u"area a 100 100\norder MyCheck(9)"_s, u"MyCheck(9)"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureDoc page;
    try {
      LoadPageLayout(&page, c.description);
      ADD_FAILURE() << "no error";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(c.message)) << e.description().toStdString();
    }
  }
}

}  // namespace
}  // namespace gvia
