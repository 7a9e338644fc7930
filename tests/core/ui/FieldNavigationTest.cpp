/*
 * Drives a small form with real key presses and checks how the focus moves, how fields are
 * coloured and filled with zeros, and how a wrong value is refused. FieldNavigation watches the
 * form and emits lostFocus, which the form answers with a date check; any message goes to the
 * interceptor and is collected in shown_. Focus changes finish in the event loop, so each one is
 * followed by settle() before anything is checked.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "TestSupport.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"

namespace gvia {
namespace {

// A small entry form: a name, a file number, a date, a sum and a last field, in tab order.
class EntryForm : public QWidget {
 public:
  // The fields are created in the order the tests move through them, since Qt takes the tab order
  // from the order of creation.
  EntryForm() {
    auto* layout = new QVBoxLayout(this);
    name = new QLineEdit(this);
    tik = new MaskEdBox(this);
    tik->setMask(QStringLiteral("######"));
    tik->setFormat(QStringLiteral("000000"));
    date = new MaskEdBox(this);
    date->setMask(QStringLiteral("##/##/####"));
    date->setFormat(QStringLiteral("dd/MM/yyyy"));
    sum = new MaskEdBox(this);
    sum->setMask(QStringLiteral("#########.##"));
    sum->setFormat(QStringLiteral("000000000.00"));
    sum->setAmountDecimalKey(true);
    last = new QLineEdit(this);
    // The casts give the list a single element type, which a braced list of different pointer
    // types would not have.
    for (QWidget* w : {static_cast<QWidget*>(name), static_cast<QWidget*>(tik), static_cast<QWidget*>(date),
                       static_cast<QWidget*>(sum), static_cast<QWidget*>(last)})
      layout->addWidget(w);
    navigation = FieldNavigation::Install(this);
    // Only the date is checked on leaving. The sum and code checks are called directly by their
    // own test.
    QObject::connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
      if (field == date) CheckDateField(date);
    });
  }
  QLineEdit* name;
  MaskEdBox* tik;
  MaskEdBox* date;
  MaskEdBox* sum;
  QLineEdit* last;
  FieldNavigation* navigation;
};

class FieldNavigationTest : public test::TempDirTest {
 protected:
  // The interceptor answers each message with OK, so no window waits for a click. The form must be
  // active before setFocus, or the field would not really get the focus.
  void SetUp() override {
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return int(MsgOk);
    });
    form_.show();
    form_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    form_.name->setFocus();
    settle();
  }
  // The interceptor holds a pointer to this fixture, so it is taken away before the fixture goes.
  void TearDown() override {
    setMsgInterceptor({});
    test::TempDirTest::TearDown();
  }
  // Handling one event can queue another, so several rounds are run.
  static void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static QColor base(QWidget* w) { return w->palette().color(QPalette::Base); }

  EntryForm form_;
  std::vector<MsgRequest> shown_;
};

TEST_F(FieldNavigationTest, EnterMovesOnWithColoursZeroPaddingAndSelection) {
  // 12640511 is the colour value 0xC0E0FF: red 255, green 224, blue 192.
  EXPECT_EQ(kFocusColour, QColor(255, 224, 192));
  EXPECT_EQ(base(form_.name), kFocusColour);
  EXPECT_EQ(base(form_.tik), kLeftColour);

  QTest::keyClick(form_.name, Qt::Key_Left);  // other keys leave the focus where it is
  EXPECT_EQ(QApplication::focusWidget(), form_.name);

  QTest::keyClick(form_.name, Qt::Key_Return);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), form_.tik);
  EXPECT_EQ(form_.tik->boxText(), QStringLiteral("000000"));  // padded on entering
  EXPECT_EQ(form_.tik->selectedText(), QStringLiteral("000000"));
  EXPECT_EQ(base(form_.tik), kFocusColour);
  EXPECT_EQ(base(form_.name), kLeftColour);

  // The zeros are selected on entering, so the typed digits replace them: 12 stands alone until
  // the field is left and becomes 000012.
  QTest::keyClicks(form_.tik, QStringLiteral("12"));
  QTest::keyClick(form_.tik, Qt::Key_Down);
  settle();
  EXPECT_EQ(form_.tik->boxText(), QStringLiteral("000012"));  // padded on leaving
  ASSERT_EQ(QApplication::focusWidget(), form_.date);

  QTest::keyClick(form_.date, Qt::Key_Up);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), form_.tik);
  EXPECT_EQ(form_.tik->selectedText(), QStringLiteral("000012"));
  EXPECT_TRUE(shown_.empty());  // an empty date box is left without a message
}

TEST_F(FieldNavigationTest, ARefusedDateKeepsTheFocusWithItsTextSelected) {
  form_.date->setFocus();
  settle();
  // Eight digits are enough, as the mask supplies the slashes. The 31st of February fits the mask
  // and fails only as a date, so the refusal comes on leaving and not while typing.
  QTest::keyClicks(form_.date, QStringLiteral("31022014"));
  EXPECT_EQ(form_.date->boxText(), QStringLiteral("31/02/2014"));
  QTest::keyClick(form_.date, Qt::Key_Return);
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!"));
  EXPECT_EQ(shown_[0].title, QStringLiteral("תאריך שגוי"));
  EXPECT_EQ(shown_[0].style, 0x180010);
  EXPECT_EQ(QApplication::focusWidget(), form_.date);
  EXPECT_EQ(form_.date->selectedText(), QStringLiteral("31/02/2014"));
  EXPECT_EQ(base(form_.date), kFocusColour);

  // The refused text is still selected, so typing replaces it without clearing the box first.
  QTest::keyClicks(form_.date, QStringLiteral("01052014"));
  QTest::keyClick(form_.date, Qt::Key_Return);
  settle();
  // Still the one message from before: the good date adds none and lets the focus go on.
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(QApplication::focusWidget(), form_.sum);
}

TEST_F(FieldNavigationTest, TheDecimalPointWritesTheSumAndSelectsItsDecimals) {
  form_.sum->setFocus();
  settle();
  EXPECT_EQ(form_.sum->boxText(), QStringLiteral("000000000.00"));
  QTest::keyClicks(form_.sum, QStringLiteral("123"));
  QTest::keyClick(form_.sum, Qt::Key_Period);
  EXPECT_EQ(form_.sum->boxText(), QStringLiteral("      123.00"));
  // Six blanks, the three digits and the point take places 0 to 9, so the decimals start at 10,
  // ready to be typed over.
  EXPECT_EQ(form_.sum->selectionStart(), 10);
  EXPECT_EQ(form_.sum->selectedText(), QStringLiteral("00"));
  EXPECT_EQ(QApplication::focusWidget(), form_.sum);
}

TEST_F(FieldNavigationTest, SumAndCodeChecksOnTheForm) {
  QLabel label;
  form_.name->setText(QStringLiteral("abc"));
  CheckSumField(form_.name, true);
  // The result of the check is left in the shared context, so the good value below must also clear
  // the flag set here.
  EXPECT_TRUE(context().input.BadSchom);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, QStringLiteral("בדיקת הקלדת ערך מספר"));
  form_.name->setText(QStringLiteral("-12.5"));
  CheckSumField(form_.name, false);
  EXPECT_FALSE(context().input.BadSchom);
  // The minus sign is removed from the field itself, not just ignored.
  EXPECT_EQ(form_.name->text(), QStringLiteral("12.5"));

  form_.tik->setBoxText(QStringLiteral("000000"));
  EXPECT_FALSE(CheckCodeNotZero(form_.tik, &label));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::red));
  // The label has to turn black again, since it is still red from the refused code.
  form_.tik->setBoxText(QStringLiteral("000001"));
  EXPECT_TRUE(CheckCodeNotZero(form_.tik, &label));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(Qt::black));
}

// The colour marks the one field that has the focus: a field left for another window (a
// picker, another form) turns white, and takes the colour again when its window comes back.
TEST_F(FieldNavigationTest, TheFocusColourGoesWithTheFocusToAnotherWindow) {
  form_.date->setFocus();
  settle();
  ASSERT_EQ(base(form_.date), kFocusColour);
  // A window of its own, not a field of the form, so the form loses activation while its date box
  // remains the field to return to.
  QLineEdit other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  settle();
  EXPECT_EQ(base(form_.date), kLeftColour);
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  settle();
  EXPECT_EQ(base(form_.date), kFocusColour);
  EXPECT_TRUE(shown_.empty());  // a window switch runs no check
}

}  // namespace
}  // namespace gvia
