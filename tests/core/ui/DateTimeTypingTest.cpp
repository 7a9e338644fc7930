#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "core/ui/DateTimeTyping.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A date or a time typed over the whole box selected, as the office types it: digits alone,
// whole parts with their separators, or short parts each ended by its separator. The box is
// left by a click on the next box and shows the value in its format.
TEST(DateTimeTypingTest, TypedDatesAndTimesLandInTheirParts) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* date = new QDateEdit(&window);
  date->setDisplayFormat(u"dd/MM/yyyy"_s);
  auto* time = new QTimeEdit(&window);
  time->setDisplayFormat(u"HH:mm"_s);
  auto* next = new QLineEdit(&window);
  for (QWidget* w : {static_cast<QWidget*>(date), static_cast<QWidget*>(time), static_cast<QWidget*>(next)})
    layout->addWidget(w);
  window.show();
  KeepTypedDatesAndTimes(&window);
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

  const struct {
    const char* name;
    QDateTimeEdit* box;
    QString keys, shows;
  } cases[] = {
      {"a date as digits", date, u"01052026"_s, u"01/05/2026"_s},
      {"a date by whole parts and separators", date, u"01/10/2026"_s, u"01/10/2026"_s},
      {"a date by short parts and separators", date, u"1/5/2026"_s, u"01/05/2026"_s},
      {"a date's day short, its month whole", date, u"7/11/2025"_s, u"07/11/2025"_s},
      {"a time as digits", time, u"0905"_s, u"09:05"_s},
      {"a time by whole parts", time, u"14:30"_s, u"14:30"_s},
      {"a time by short parts", time, u"9:5"_s, u"09:05"_s},
      {"a time's hour short, its minutes whole", time, u"1:45"_s, u"01:45"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    date->setDate(QDate(2025, 12, 13));
    time->setTime(QTime(10, 30));
    QLineEdit* line = c.box->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::mouseClick(line, Qt::LeftButton);
    QTest::keyClick(c.box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(c.box, c.keys);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(c.box->text(), c.shows);
  }
}

}  // namespace
}  // namespace gvia
