#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/ui/MsgBox.h"
#include "files/ui/FileLinks.h"

namespace gvia::test {

// An office whose principal, cheque and deed windows are driven as the office uses them: at the
// end every window is closed and deleted, the message boxes are answered by the program again and
// the file links are the program's own.
class FinanceWindowTest : public OfficeTest {
 protected:
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    fileLinks() = FileLinks{};
    OfficeTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Every row the query gives in the office database, its values joined by "|", a Null as
  // "<null>": what a window stored, compared as text.
  QStringList storedRows(const QString& sql, const QVariantList& values = {}) {
    QStringList out;
    const Recordset r = OpenQuery(mainDb(), sql, values);
    for (const QVariantList& row : r.rows()) {
      QStringList texts;
      for (const QVariant& v : row) texts << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      out << texts.join(u'|');
    }
    return out;
  }
};

}  // namespace gvia::test
