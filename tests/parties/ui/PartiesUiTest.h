#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <vector>

#include "../PartiesOfficeTest.h"
#include "FormTest.h"
#include "core/ui/MsgBox.h"

namespace gvia::test {

// Window tests on an office: message boxes are answered with answer_ and kept in shown_;
// every window is closed at the end.
class PartiesUiTest : public PartiesOfficeTest {
 protected:
  void SetUp() override {
    PartiesOfficeTest::SetUp();
    context().file.CurTikNum = QStringLiteral("000001");
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    PartiesOfficeTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
  }
  static void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    settle();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // Leaves the box by Tab, as the user does.
  static void leave(QWidget* box) {
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
  }
  // A window that closed: gone, or at least hidden until its deletion.
  template <class W>
  static bool closed(const QPointer<W>& window) {
    return !window || !window->isVisible();
  }
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgYes;
};

}  // namespace gvia::test
