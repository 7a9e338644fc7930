#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "shell/ui/FormUser.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormUserTest : public test::FormTest<test::OfficeTest, FormUser> {};

// A new office chooses its password and administrator code here: the window says which keys
// each takes, and a key it refuses is said so at once instead of vanishing.
TEST_F(FormUserTest, FirstRunBoxesSayTheirRuleAndRefuseOtherKeysVisibly) {
  open();
  form_->startFirstRun();
  EXPECT_TRUE(child<QLabel>(u"LabelPasswordRule"_s)->isVisibleTo(form_));
  EXPECT_TRUE(child<QLabel>(u"LabelAdminCodeRule"_s)->isVisibleTo(form_));
  auto* refused = child<QLabel>(u"LabelRefused"_s);
  // Where the window and its buttons stand: the note coming and going moves none of them.
  auto* ok = child<QWidget>(u"CmdOk"_s);
  const auto placed = [&] {
    QApplication::processEvents();
    const QPoint at = ok->mapTo(form_, QPoint());
    return u"%1x%2, אישור at %3,%4"_s.arg(form_->width())
        .arg(form_->height())
        .arg(at.x())
        .arg(at.y())
        .toStdString();
  };
  const auto before = placed();
  const struct {
    const char* box;
    QString typed, kept, rule;
  } cases[] = {
      {"MaskEdBoxPassword", u"13a"_s, u"13"_s, u"עד 5 ספרות"_s},
      {"MaskEdBoxPassword2", u"123456"_s, u"12345"_s, u"עד 5 ספרות"_s},
      {"TextAdminCode", u"8642-"_s, u"8642"_s, u"4 עד 10 ספרות"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = child<QLineEdit>(QString::fromLatin1(c.box));
    box->setFocus();
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(box->text(), c.kept);
    EXPECT_TRUE(refused->isVisibleTo(form_));
    EXPECT_TRUE(refused->text().contains(c.rule)) << refused->text().toStdString();
    EXPECT_EQ(placed(), before);
    // The next accepted key takes the notice away.
    box->clear();
    QTest::keyClicks(box, u"1"_s);
    EXPECT_FALSE(refused->isVisibleTo(form_));
    EXPECT_EQ(placed(), before);
  }
}

}  // namespace
}  // namespace gvia
