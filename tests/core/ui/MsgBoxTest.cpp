#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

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
  // The path is set apart by isolates, so that its slashes stay at its ends.
  EXPECT_EQ(shown, u"הגיבוי נשמר ב: "_s + QChar(0x2066) + u"/home/office/Backup/"_s + QChar(0x2069));
}

}  // namespace
}  // namespace gvia
