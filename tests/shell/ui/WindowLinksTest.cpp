#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "TestSupport.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "comm/mail/ui/FormMail.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowRegistry.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "shell/Login.h"
#include "shell/OfficeSecrets.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class WindowLinksTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    setMsgInterceptor([this](const MsgRequest& r) {
      prompts_ << r.prompt;
      return MsgOk;
    });
  }
  void TearDown() override {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    fileLinks() = FileLinks{};
    FormMail::openLawyerSetup() = {};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  QStringList prompts_;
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

// The new-client button of the file form proposes the number after the last client's, which
// the clients' part gives it.
TEST_F(WindowLinksTest, TheNewClientButtonProposesTheNextClientNumber) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, Simon2) VALUES ('000007', 'כהן', '0'), ('900001', 'איש קשר', '1')"_s);
  ConnectWindowLinks();
  FormFiles* form = FormFiles::OpenNewFile(nullptr);
  ASSERT_NE(form, nullptr);
  QAction* newClient = form->ToolbarNew->actions().value(0);
  ASSERT_NE(newClient, nullptr);
  ASSERT_TRUE(newClient->isEnabled());
  newClient->trigger();
  FormLakoh* entry = loadedForm<FormLakoh>();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isVisible());
  EXPECT_EQ(entry->number(), u"000008"_s);
}

// Mail cannot be taken in before the lawyer's licence number is set: the intake says what is
// missing and where it is set, and gives way to that window behind the gate that asks for the
// office's administrator code by that name.
TEST_F(WindowLinksTest, MailIntakeWithoutALicenceNumberOpensTheWindowWhereItIsSet) {
  mainSql(u"INSERT INTO INFORM (AdvName) VALUES ('כהן')"_s);
  SaveAdminCode(mainDb(), u"97531"_s);
  ConnectWindowLinks();
  QString gateTitle;
  QTimer typer;
  QObject::connect(&typer, &QTimer::timeout, [&] {
    QWidget* gate = QApplication::activeModalWidget();
    if (!gate || gate->objectName() != u"FormAdminPass"_s) return;
    gateTitle = gate->windowTitle();
    mainSql(u"DELETE FROM LOGIN_TRIES"_s);  // no waiting between tries
    gate->findChild<QLineEdit*>(u"TextPass"_s)->setText(u"97531"_s);
    QTest::mouseClick(gate->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
  });
  typer.start(20);
  QPointer<FormMail> mail = formInstance<FormMail>();
  mail->show();
  for (int i = 0; i < 500 && !loadedForm<FormTUserSetup>(); ++i) QTest::qWait(10);
  ASSERT_NE(loadedForm<FormTUserSetup>(), nullptr);
  typer.stop();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(prompts_.isEmpty());
  EXPECT_TRUE(prompts_.first().contains(u"מספר הרשיון"_s) && prompts_.first().contains(u"הגדרת משתמש"_s))
      << prompts_.first().toStdString();
  EXPECT_TRUE(gateTitle.contains(u"קוד מנהל"_s)) << gateTitle.toStdString();
  EXPECT_TRUE(loadedForm<FormTUserSetup>()->isVisible());
  EXPECT_TRUE(mail.isNull());
}

// Windows of every floor open by their names alone, through the registry each part fills at
// start-up: the window shown is the single instance of the class of that name. A name nobody
// registered opens nothing.
TEST_F(WindowLinksTest, AnyWindowOpensByItsName) {
  QWidget caller;
  caller.setObjectName(u"Caller"_s);
  for (const QString& name :
       {u"FormSogim"_s, u"FormIndexLakoh"_s, u"FormIndexFiles"_s, u"FormIndexZocim"_s, u"FormSherokh"_s,
        u"FormIndexDiary"_s, u"FormTfasimToMany"_s, u"FormFormsRTF"_s, u"FormIndexTFiles"_s, u"FormMail"_s,
        u"FormAicolSend"_s, u"FormZimrak"_s, u"FormBankTiks"_s, u"FormBankHapoalem"_s, u"FormBankReport"_s,
        u"FormReportFiles"_s, u"FormTReports"_s, u"FormFixProg"_s}) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(WindowRegistry::has(name));
    QPointer<QWidget> shown = WindowRegistry::open(name, &caller);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown->isVisible());
    EXPECT_EQ(QString::fromLatin1(shown->metaObject()->className()), u"gvia::"_s + name);
    EXPECT_EQ(WindowRegistry::instance(name), shown.data()) << "a second window of the same name";
    shown->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_FALSE(WindowRegistry::has(u"FormNobodyMade"_s));
  EXPECT_EQ(WindowRegistry::open(u"FormNobodyMade"_s, &caller), nullptr);
  EXPECT_EQ(WindowRegistry::instance(u"FormNobodyMade"_s), nullptr);
}

}  // namespace
}  // namespace gvia
