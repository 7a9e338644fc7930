#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"

namespace gvia::test {

// Whether no one-shot timer of the object or of its children is running.
inline bool timersIdle(const QObject* root) {
  for (const QTimer* t : root->findChildren<QTimer*>())
    if (t->isSingleShot() && t->isActive()) return false;
  return true;
}

// Waits until the one-shot timers of the window (of every top-level window when none is named)
// have all fired or been stopped: a window that refreshes its rows or follows typing on a timer
// has then done so. The wait is on the timers, never on a length of time, so a busy machine
// only makes it longer; false when they still run after the limit.
inline bool waitForTimers(const QObject* root = nullptr, int limitMs = 30000) {
  auto idle = [root] {
    if (root) return timersIdle(root);
    for (const QWidget* w : QApplication::topLevelWidgets())
      if (!timersIdle(w)) return false;
    return true;
  };
  QCoreApplication::processEvents();
  return QTest::qWaitFor(idle, limitMs);
}

// Runs `act` once `ready` holds, checking every few milliseconds also while the program waits in
// a loop of its own (a menu, a modal box, a busy wait): the test acts on the window when it is
// there, however slow the machine.
inline void whenReady(std::function<bool()> ready, std::function<void()> act) {
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, ready = std::move(ready), act = std::move(act)] {
    if (!ready()) return;
    timer->stop();
    act();
    timer->deleteLater();
  });
  timer->start();
}

// Closes every window still shown and lets the deletions and the events they leave run.
inline void closeAllWindows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
  for (const QPointer<QWidget>& w : windows)
    if (w && w->isVisible()) w->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Types the text key by key into the widget that has the focus: each letter sent by its text,
// as the test keyboard has no Hebrew keys.
inline void typeKeys(QWidget* box, const QString& text) {
  for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
}

// Replaces a box's text as the office does: a click on the box, Ctrl+A, and the text typed key
// by key.
inline void typeOver(QWidget* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  typeKeys(box, text);
}

// Types a code the office's list lacks into a code box and leaves the box by Tab. The window asks
// whether to open the code (the test answers yes) and the code window comes up; it is cancelled
// by its own button, as the office would. Fails, naming the window in front, when no code window
// came up.
inline ::testing::AssertionResult TypeACodeAndCancelItsWindow(QWidget* box, const QString& code) {
  typeOver(box, code);
  QTest::keyClick(box, Qt::Key_Tab);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  QWidget* window = QApplication::activeWindow();
  if (!window || window->objectName() != QStringLiteral("FormCode"))
    return ::testing::AssertionFailure() << "no code window came up; in front: "
                                         << (window ? window->objectName().toStdString() : "nothing");
  QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("CmdCancel")), Qt::LeftButton);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  return ::testing::AssertionSuccess();
}

// A window test on the single instance of Form: message boxes are answered with answer_ and
// kept in shown_; the window is deleted at the end.
template <class Base, class Form>
class FormTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    delete loadedForm<Form>();
    setMsgInterceptor({});
    Base::TearDown();
  }
  // Deletes the windows closed so far, so that the next formInstance makes a new one.
  static void deleteClosed() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
  Form* open() {
    deleteClosed();
    form_ = formInstance<Form>();
    form_->show();
    return form_;
  }
  template <class W>
  W* child(const QString& name) {
    W* w = form_->template findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }

  Form* form_ = nullptr;
  std::vector<MsgRequest> shown_;
  int answer_ = MsgOk;
};

}  // namespace gvia::test
