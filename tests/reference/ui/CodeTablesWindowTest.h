#pragma once

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <vector>

#include "../CodeTablesOfficeTest.h"
#include "core/ui/MsgBox.h"
#include "reference/ui/FormSogim.h"

namespace gvia::test {

// The code-tables office with its windows up, on the working day 15/08/2024: every message box
// is kept in shown_ and answered with answer_, and every window is closed at the end.
class CodeTablesWindowTest : public CodeTablesOfficeTest {
 protected:
  void SetUp() override {
    CodeTablesOfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 8, 15);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    setMsgInterceptor({});
    CodeTablesOfficeTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // The code-tables editor, shown on a table (its list index).
  FormSogim* editorOn(int table) {
    FormSogim* editor = ShowCodeTablesEditor(nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    editor->ComboTablesClick(table);
    settle();
    return editor;
  }
  // The texts of the messages shown, in order.
  QStringList prompts() const {
    QStringList out;
    for (const MsgRequest& r : shown_) out << r.prompt;
    return out;
  }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgOk;
};

}  // namespace gvia::test
