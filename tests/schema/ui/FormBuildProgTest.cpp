/*
 * Shows the build notice form, checks its title, empty label and button caption, then clicks the
 * button and expects the form to be gone.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "TestSupport.h"
#include "core/ui/FormInstance.h"
#include "schema/ui/FormBuildProg.h"

namespace gvia {
namespace {

TEST(FormBuildProgTest, ShowsTheNoticeAndClosesWithItsButton) {
  FormBuildProg* form = formInstance<FormBuildProg>();
  form->show();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("בניית המערכת"));
  auto* label = form->findChild<QLabel*>(QStringLiteral("LabelBuild"));
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->text().isEmpty());
  auto* close = form->findChild<QPushButton*>(QStringLiteral("CmdClose"));
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->text(), QStringLiteral("סגור"));

  QTest::mouseClick(close, Qt::LeftButton);
  // Qt holds back deferred deletions until an event loop handles them; sending them by hand
  // destroys the closed form before the lookup below.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(loadedForm<FormBuildProg>(), nullptr);
}

}  // namespace
}  // namespace gvia
