#include <gtest/gtest.h>

#include <QLineEdit>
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

}  // namespace
}  // namespace gvia
