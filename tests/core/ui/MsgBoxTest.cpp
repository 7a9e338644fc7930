#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "DrawnText.h"
#include "TestSupport.h"
#include "core/ui/MsgBox.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

TEST(MsgBoxTest, APathInAHebrewMessageIsShownInItsOwnOrder) {
  QString shown;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->findChild<QLabel*>(u"qt_msgbox_label"_s)->text();
      box->accept();
    }
  });
  const int answer = MsgBox(u"הגיבוי נשמר ב: /home/office/Backup/"_s, msg::OkOnly | msg::Rtl);
  EXPECT_EQ(answer, MsgOk);
  // The path is set apart by isolates, so that its slashes stay at its ends (the word joiners
  // that keep it on one line aside).
  EXPECT_EQ(shown.remove(QChar(0x2060)),
            u"הגיבוי נשמר ב: "_s + QChar(0x2066) + u"/home/office/Backup/"_s + QChar(0x2069));
}

// A path wider than the box's usual width (the backup's archive in a deep data folder) is
// drawn whole on one line, in its order, and not broken after one of its slashes.
TEST(MsgBoxTest, ALongPathStandsWholeOnItsLine) {
  const QString path = u"/home/office/Documents/Gvia Office Data/Main/Backup/Main_20261215-1935.arj"_s;
  QStringList drawn;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      for (QString line : test::DrawnLines(box->findChild<QLabel*>(u"qt_msgbox_label"_s)))
        drawn << line.remove(QChar(0x2060)).replace(QChar(QChar::Nbsp), u' ');
      box->accept();
    }
  });
  MsgBox(u"בוצע גיבוי לנתונים בשם:\n"_s + path, msg::Information | msg::Rtl, u"גיבוי נתונים"_s);
  EXPECT_TRUE(drawn.contains(path)) << drawn.join(u'|').toStdString();
}

// A question asked while the desktop has activated none of the program's windows (a window
// manager that has not yet given the focus back) still belongs to the program's window: it is
// that window's transient, so it cannot come up behind it.
TEST(MsgBoxTest, AQuestionAskedWithNoActiveWindowStandsOverTheProgramsWindow) {
  QMainWindow main;
  main.show();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  QWidget* owner = reinterpret_cast<QWidget*>(1);
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      owner = box->parentWidget();
      box->accept();
    }
  });
  MsgBox(u"הוספת קוד חדש?"_s, msg::YesNo | msg::Question | msg::Rtl);
  EXPECT_EQ(owner, &main);
}

// Counts the times a window is activated.
class Activations : public QObject {
 public:
  explicit Activations(QWidget* window) { window->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::WindowActivate) ++count;
    return false;
  }
};

// A message shown while the desktop has activated none of the program's windows (a document
// just written, a file dialog just closed) belongs to the window the office worked in, not to
// the main window behind it: made the main window's transient, the box would raise the main
// window over the card. Answered, the box gives the keyboard back to that window.
TEST(MsgBoxTest, AMessageWithNoActiveWindowReturnsToTheWindowWorkedIn) {
  QMainWindow main;
  main.show();
  QWidget card;
  card.setWindowTitle(u"כרטיס תיק"_s);
  card.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&card));
  // A list opened and closed since: it is not where the message goes.
  QWidget list;
  list.show();
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  card.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
  list.close();
  QApplication::setActiveWindow(nullptr);
  ASSERT_EQ(QApplication::activeWindow(), nullptr);
  const Activations mainActivated(&main);
  QWidget* owner = nullptr;
  QTimer::singleShot(0, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      owner = box->parentWidget();
      box->accept();
    }
  });
  MsgBox(u"המסמך נשמר"_s, msg::Information | msg::Rtl);
  EXPECT_EQ(owner, &card);
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &card; }, 2000));
  EXPECT_EQ(mainActivated.count, 0);
}

}  // namespace
}  // namespace gvia
