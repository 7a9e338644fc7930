#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/TypedWork.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A braced list of boxes, even of one, means those boxes: typing in one of them counts, a box
// of the same window left out of the list does not.
TEST(TypedWorkTest, ABracedListOfOneBoxKeepsThatBoxAlone) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* listed = new QLineEdit(u"כפי שנקרא"_s, &window);
  auto* other = new QLineEdit(u"אחר"_s, &window);
  layout->addWidget(listed);
  layout->addWidget(other);
  window.show();

  TypedWork typed;
  typed.shown({listed});
  for (QLineEdit* box : {listed, other}) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, u"typed"_s);
  }
  EXPECT_TRUE(typed.typed(listed));
  EXPECT_FALSE(typed.typed(other));

  // The record taken in again: the listed box keeps what was typed, the other shows the record.
  const QList<QWidget*> overChanged = typed.takeIn([&] {
    listed->setText(u"שונה שם"_s);
    other->setText(u"אחר"_s);
  });
  EXPECT_EQ(listed->text(), u"typed"_s);
  EXPECT_EQ(other->text(), u"אחר"_s);
  EXPECT_EQ(overChanged, QList<QWidget*>{listed});
}

// A tick and a chosen option are typed work as text is: a window whose record another
// workstation changed takes the record in and keeps the box ticked and the option chosen, and
// both count as typed; an option or tick left alone shows the record.
TEST(TypedWorkTest, ATickAndAChosenOptionSurviveTheTakeInAsTypedText) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* status = new QCheckBox(u"סגור"_s, &window);
  auto* left = new QCheckBox(u"לא נגע"_s, &window);
  auto* options = new QGroupBox(&window);
  auto* optionsLayout = new QVBoxLayout(options);
  auto* first = new QRadioButton(u"ראשונה"_s, options);
  auto* second = new QRadioButton(u"שנייה"_s, options);
  optionsLayout->addWidget(first);
  optionsLayout->addWidget(second);
  auto* remark = new QLineEdit(u"כפי שנקרא"_s, &window);
  for (QWidget* w : {static_cast<QWidget*>(status), static_cast<QWidget*>(left), static_cast<QWidget*>(options),
                     static_cast<QWidget*>(remark)})
    layout->addWidget(w);
  first->setChecked(true);
  window.show();

  // The record as the window read it, and as it is stored after the other workstation's change.
  const auto showStored = [&](const QString& remarkNow) {
    status->setChecked(false);
    left->setChecked(false);
    first->setChecked(true);
    remark->setText(remarkNow);
  };
  TypedWork typed;
  typed.shown(&window);
  // Each clicked on its mark, at the side its text starts from.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(status), static_cast<QAbstractButton*>(second)})
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->isRightToLeft() ? button->width() - 8 : 8, button->height() / 2));
  ASSERT_TRUE(status->isChecked());
  ASSERT_TRUE(second->isChecked());
  EXPECT_TRUE(typed.typed(status));
  EXPECT_TRUE(typed.typed(second));
  EXPECT_FALSE(typed.typed(left));

  EXPECT_TRUE(typed.takeIn([&] { showStored(u"שונה שם"_s); }).isEmpty());
  EXPECT_TRUE(status->isChecked());
  EXPECT_TRUE(second->isChecked());
  EXPECT_FALSE(first->isChecked());
  EXPECT_FALSE(left->isChecked());
  EXPECT_EQ(remark->text(), u"שונה שם"_s);
  // Still typed over the record now held: a second take-in keeps them again.
  EXPECT_TRUE(typed.typed(status));
  EXPECT_TRUE(typed.typed(second));
  typed.takeIn([&] { showStored(u"שונה שוב"_s); });
  EXPECT_TRUE(status->isChecked());
  EXPECT_TRUE(second->isChecked());
}

}  // namespace
}  // namespace gvia
