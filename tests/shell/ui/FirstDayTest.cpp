// A new office's first day, in one run of the program and with no data made by the test: from
// an empty folder through the folder settings, the office user and the login, to a client, a
// file with its creditor, debtor, principal sum, an action and a diary entry, and the file's
// revalued balance on its card.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include "TestSupport.h"
#include "actions/ui/FormPeolot.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormPreTikToLakoh.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "diary/ui/FormDiary.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "finance/ui/FormKranot.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartyWindows.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormSplash.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/MDIFormMain.h"
#include "shell/ui/ShellRoad.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FirstDayTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    context().paths.WorkstationFolder = path(u"workstation"_s);
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    ConnectWindowLinks();  // as the program does when it starts
    setMsgInterceptor([this](const MsgRequest& r) {
      prompts_ << r.prompt;
      return answer_;
    });
    setEndProgramHook([this] { ++ends_; });
  }
  void TearDown() override {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) windows << w;
    for (const QPointer<QWidget>& w : windows)
      if (w) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& w : windows) delete w.data();
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    setMsgInterceptor({});
    setEndProgramHook({});
    test::TempDirTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  // Types into a box and leaves it with Enter, as a user moves on.
  static void typeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
  }
  QString lastPrompt() const { return prompts_.isEmpty() ? QString() : prompts_.last(); }
  QStringList rows(const QString& sql) {
    QStringList out;
    const Recordset rs = OpenQuery(context().paths.MainMdbPath, sql);
    for (const QVariantList& row : rs.rows()) {
      QStringList values;
      for (const QVariant& v : row) values << v.toString();
      out << values.join(u'|');
    }
    return out;
  }

  QStringList prompts_;
  int answer_ = MsgOk;
  int ends_ = 0;
};

TEST_F(FirstDayTest, ANewOfficeGoesFromAnEmptyFolderToARevaluedFileInOneRun) {
  // The folder settings: a new office is made in the empty folder.
  Main();
  FormSetFolders* folders = loadedForm<FormSetFolders>();
  ASSERT_NE(folders, nullptr);
  folders->TextDataFolder(10)->setText(path(u"office"_s));
  answer_ = MsgNo;  // no update check
  folders->CmdOkClick();

  // The office user: the password and the administrator code, each typed twice.
  FormUser* user = loadedForm<FormUser>();
  ASSERT_NE(user, nullptr);
  user->findChild<QLineEdit*>(u"TextAdv"_s)->setText(u"דנה לוי"_s);
  user->findChild<QLineEdit*>(u"TextCompany"_s)->setText(u"לוי גביה"_s);
  for (const char* box : {"MaskEdBoxPassword", "MaskEdBoxPassword2"})
    user->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(u"1357"_s);
  for (const char* box : {"TextAdminCode", "TextAdminCode2"})
    user->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(u"86420"_s);
  answer_ = MsgOk;
  user->CmdOkClick();
  // Told once which reference tables are empty and where they are filled.
  EXPECT_TRUE(prompts_.join(u"|"_s).contains(u"מדדים"_s)) << prompts_.join(u"|"_s).toStdString();

  // The login, in the same run.
  FormSplash* splash = loadedForm<FormSplash>();
  ASSERT_NE(splash, nullptr);
  splash->RunDataCheck();
  splash->findChild<QLineEdit*>(u"MaskEdBoxDate"_s)->setText(u"13/12/2026"_s);
  splash->findChild<QLineEdit*>(u"TextPassword"_s)->setText(u"1357"_s);
  splash->EnterProg();
  MDIFormMain* main = loadedForm<MDIFormMain>();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(ends_, 0);
  settle();

  // A client.
  FormLakoh* client = FormLakoh::OpenNewFromMain(main);
  ASSERT_NE(client, nullptr);
  const QString clientNum = client->MyMaskEdBox[0]->displayText();
  client->MyText[0]->setText(u"בנק השקמה"_s);
  client->CmdOkClick();
  settle();
  EXPECT_EQ(rows(u"SELECT NUM, LNAME FROM LAKOH"_s), QStringList{clientNum + u"|בנק השקמה"_s});

  // A file of a judgment kind for the client.
  FormFiles* file = FormFiles::OpenNewFile(main);
  ASSERT_NE(file, nullptr);
  file->show();
  settle();
  typeAndLeave(file->MyMaskEdBox[1], u"03"_s);
  EXPECT_EQ(file->LabelSogTik->text(), u"פסק דין כספי"_s);
  typeAndLeave(file->MyMaskEdBox[2], clientNum);
  file->CmdOkClick();
  settle();
  const QString tik = context().file.CurTikNum;
  ASSERT_EQ(rows(u"SELECT TikNum, Sog_Tik, LAKOHNUM FROM TIKIM"_s), QStringList{tik + u"|03|"_s + clientNum});

  // Its creditor and its debtor.
  answer_ = MsgNo;  // no further party
  QPointer<FormZocim> creditor = formInstance<FormZocim>();
  creditor->OpenForNewParty(file);
  creditor->MyText(0)->setText(u"בנק השקמה"_s);
  creditor->CmdOk_Click();
  settle();
  QPointer<FormHiavim> debtor = formInstance<FormHiavim>();
  debtor->OpenForNewParty(file);
  debtor->MyText(0)->setText(u"כהן"_s);
  debtor->MyText(1)->setText(u"משה"_s);
  debtor->CmdOk_Click();
  settle();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME FROM ZOCIM"_s), QStringList{u"01|בנק השקמה"_s});
  EXPECT_EQ(rows(u"SELECT NUMINTIK, LNAME FROM HIAVIM"_s), QStringList{u"01|כהן"_s});

  // The principal sum: 10,000 of the debt's own kind from the first of the year.
  QPointer<FormKranot> principal = formInstance<FormKranot>();
  principal->OpenForNew(file, u"03 - פסק דין כספי"_s);
  settle();
  principal->ComboSogKeren->setCurrentIndex(0);
  principal->MaskEdBoxKranot(2)->setBoxText(u"01/01/2026"_s);
  principal->MyText(1)->setText(u"10000"_s);
  principal->CmdOk_Click();
  settle();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, SOGKRN, SCHOM, TARKEREN FROM KRANOT"_s),
            QStringList{u"01|01|10000|2026-01-01"_s});

  // A payment of 1,500 by the debtor, under a code the new office came with.
  answer_ = MsgOk;
  QPointer<FormPeolot> action = formInstance<FormPeolot>();
  action->OpenForNewAction(file, u"03 - פסק דין כספי"_s);
  action->show();
  settle();
  typeAndLeave(action->MaskEdBoxPeolot[1], u"080"_s);
  EXPECT_EQ(action->LabelPeolaName->text(), u"תשלום"_s);
  typeAndLeave(action->MaskEdBoxPeolot[2], u"01"_s);
  action->MyText[0]->setText(u"1500"_s);
  action->CmdOk_Click();
  settle();
  EXPECT_EQ(rows(u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT"_s), QStringList{u"00001|080|1500"_s});

  // A diary entry for the file at 21:50, shown as 21:50.
  QPointer<FormDiary> diary = formInstance<FormDiary>();
  diary->openForAdd(tik, QTime(21, 50));
  diary->show();
  settle();
  auto* time = diary->findChild<QTimeEdit*>(u"DTPickerTime"_s);
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->layoutDirection(), Qt::LeftToRight);
  EXPECT_EQ(time->text(), u"21:50"_s);
  diary->findChild<QPushButton*>(u"CmdOk"_s)->click();
  settle();
  EXPECT_EQ(rows(u"SELECT TikNum FROM DIARY"_s), QStringList{tik});

  // The file card revalues the file to the working date: with the reference tables still
  // empty the revaluation adds nothing, so the balance is the principal less the payment.
  context().file.CurTikNum = tik;
  context().file.CurSogTik = u"03"_s;
  fileLinks().showFileCard(main);
  FormQuery2* card = loadedForm<FormQuery2>();
  ASSERT_NE(card, nullptr);
  card->Fill_Query(true);
  settle();
  EXPECT_EQ(card->LabelScomToday[0]->text(), u"10,000.00"_s);
  EXPECT_EQ(card->LabelYetra[0]->text(), u"8,500.00"_s);

  // The client's files report stores and shows the file's real figures.
  FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(main, u"ReportTolLakoh"_s);
  ASSERT_NE(search, nullptr);
  search->Choose();
  FormPreTikToLakoh* report = loadedForm<FormPreTikToLakoh>();
  ASSERT_NE(report, nullptr);
  report->CmdOkClick();
  EXPECT_EQ(rows(u"SELECT KEREN, TSHLOMIM, YETRAT_TIK FROM TIKIM"_s), QStringList{u"10000|1500|8500"_s});
  EXPECT_EQ(ends_, 0);
}

}  // namespace
}  // namespace gvia
