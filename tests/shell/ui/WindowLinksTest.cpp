#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>

#include "TestSupport.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class WindowLinksTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    setMsgInterceptor([](const MsgRequest&) { return MsgOk; });
  }
  void TearDown() override {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    fileLinks() = FileLinks{};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
};

TEST_F(WindowLinksTest, TheFileFormReachesTheClientWindows) {
  ConnectWindowLinks();
  FormFiles* form = FormFiles::OpenNewFile(nullptr);
  ASSERT_NE(form, nullptr);
  QAction* clients = form->ToolbarLakoh->actions().value(0);
  ASSERT_NE(clients, nullptr);
  EXPECT_TRUE(clients->isEnabled());
  clients->trigger();
  FormIndexLakoh* index = loadedForm<FormIndexLakoh>();
  ASSERT_NE(index, nullptr);
  EXPECT_TRUE(index->isVisible());
  EXPECT_EQ(index->PvsForm.data(), form);
  EXPECT_EQ(context().pick.LakohTableName, u"LAKOH"_s);

  // A client number the register lacks opens the client form to add it, for the file form.
  QLineEdit box;
  QLabel label;
  fileLinks().addClient(form, &box, &label, u"000321"_s, false);
  FormLakoh* entry = loadedForm<FormLakoh>();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
  EXPECT_EQ(entry->PvsForm.data(), form);
  EXPECT_EQ(entry->number(), u"000321"_s);
  EXPECT_TRUE(context().pick.AddFromLookup);
}

}  // namespace
}  // namespace gvia
