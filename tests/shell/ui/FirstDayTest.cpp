// A new office's first day, in one run of the program and with no data made by the test: from
// an empty folder through the folder settings, the office user and the login, to a client, a
// file with its creditor, debtor, principal sum, an action and a diary entry, and the file's
// revalued balance on its card; then a request form and a warning letter printed, a mail file
// taken in, the execution-office card opened from its event, and an outgoing request staged
// and locked. Only what the windows tell a new office to do is done.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolBar>

#include "TestSupport.h"
#include "../../comm/mail/MailSamples.h"
#include "comm/card/ui/FormTQuery2.h"
#include "files/HozlpCheckDigit.h"
#include "comm/mail/MailIntake.h"
#include "comm/mail/ui/FormAiroa.h"
#include "comm/mail/ui/FormMail.h"
#include "comm/transmit/ui/FormShedorToHozlp.h"
#include "comm/transmit/ui/SendToolbar.h"
#include "core/files/Processes.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/RequestForms.h"
#include "letters/ui/FormHatraaPskdin.h"
#include "letters/ui/FormPreHatraa.h"
#include "reference/ui/FormCode.h"
#include "shell/ui/FormPrinterSet.h"
#include "actions/ui/FormPeolot.h"
#include "clients/ui/FormAdv.h"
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
  folders->TextDataFolder(6)->setText(path(u"mail/in"_s));
  folders->TextDataFolder(7)->setText(path(u"mail/out"_s));
  answer_ = MsgNo;  // no update check
  folders->CmdOkClick();

  // The office user: the password and the administrator code, each typed twice.
  FormUser* user = loadedForm<FormUser>();
  ASSERT_NE(user, nullptr);
  user->findChild<QLineEdit*>(u"TextAdv"_s)->setText(u"דנה לוי"_s);
  user->findChild<QLineEdit*>(u"TextCompany"_s)->setText(u"לוי גביה"_s);
  // The licence number, asked here once, names the outgoing files and takes in the mail.
  user->findChild<MaskEdBox*>(u"MaskEdBoxLisence"_s)->setBoxText(u"12345"_s);
  for (const char* box : {"MaskEdBoxPassword", "MaskEdBoxPassword2"})
    user->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(u"1357"_s);
  for (const char* box : {"TextAdminCode", "TextAdminCode2"})
    user->findChild<QLineEdit*>(QString::fromLatin1(box))->setText(u"86420"_s);
  answer_ = MsgOk;
  user->CmdOkClick();
  // Told once which reference tables and lists are empty and where each is filled: the menu
  // path in the program, never a file the office cannot find.
  const QString notice = prompts_.join(u"|"_s);
  for (const QString& where :
       {u"\"מדדים\""_s, u"\"ריבית פסוקה\""_s, u"\"בתי הוצל\"פ\""_s, u"\"בתי משפט\""_s, u"TAB.DAT"_s})
    EXPECT_TRUE(notice.contains(where)) << where.toStdString() << " in " << notice.toStdString();
  EXPECT_FALSE(notice.contains(u"README"_s)) << notice.toStdString();
  // And the VAT rate the office starts with, which its warning letters charge on the fee, with
  // where it is changed.
  for (const QString& said : {u"15.50%"_s, u"מערכת ← \"שינוי קבועים כללים\""_s})
    EXPECT_TRUE(notice.contains(said)) << said.toStdString() << " in " << notice.toStdString();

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
  // Its execution office: the new office's list is empty, so the code is added as it is typed.
  answer_ = MsgYes;  // open the new code
  typeAndLeave(file->MyMaskEdBox[4], u"03"_s);
  FormCode* office = loadedForm<FormCode>();
  ASSERT_NE(office, nullptr);
  office->MyText->setText(u"תל אביב"_s);
  office->CmdOkClick();
  settle();
  answer_ = MsgOk;
  EXPECT_EQ(file->LabelSogHozlp->text(), u"תל אביב"_s);
  file->CmdOkClick();
  settle();
  const QString tik = context().file.CurTikNum;
  ASSERT_EQ(rows(u"SELECT TikNum, Sog_Tik, LAKOHNUM, TikHozlp FROM TIKIM"_s),
            QStringList{tik + u"|03|"_s + clientNum + u"|0300000000"_s});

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
  report->close();

  // Documents go to archived PDFs: the printer settings say so.
  main->menuAction(u"PrinetrSetup"_s)->trigger();
  FormPrinterSet* printing = loadedForm<FormPrinterSet>();
  ASSERT_NE(printing, nullptr);
  printing->findChild<QComboBox*>(u"ComboPrintSol"_s)->setCurrentIndex(1);
  printing->findChild<QPushButton*>(u"CmdOk"_s)->click();
  settle();
  ASSERT_EQ(context().print.PrintWay, 1);

  // A request form from the file card's forms: the chooser counts the file's debtor at once.
  answer_ = MsgNo;  // no automatic action
  fileLinks().showFileCard(main);
  card = loadedForm<FormQuery2>();
  ASSERT_NE(card, nullptr);
  card->Toolbar1->findChild<QAction*>(u"Forms"_s)->trigger();
  FormTfasim* chooser = loadedForm<FormTfasim>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(chooser->LabelHiavim->text(), u"1"_s);
  const auto printed = [&](const QString& docNum) {
    const QString pdf = context().paths.DocumentsPath + u'/' + tik + u'/' + docNum + u".pdf"_s;
    EXPECT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
    // "הדפס" says where the document was archived.
    const QString told = prompts_.join(u"|"_s);
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(pdf))) << told.toStdString();
  };
  chooser->OptionTofis[4]->setChecked(true);
  chooser->CmdView->click();
  settle();
  auto* request = loadedForm<FormTofisZoci1>();
  ASSERT_NE(request, nullptr);
  request->ToolbarClick(u"Print"_s);
  settle();
  printed(u"0001"_s);
  request->close();

  // A warning letter for the judgment, from the same chooser: the letter is signed by the
  // office's lawyer, whom the new office has not added yet, and it says so.
  const auto openLetter = [&] {
    FormTfasim* letterChooser = formInstance<FormTfasim>();
    letterChooser->OpenFor(card, tik);
    letterChooser->OptionTofis[0]->setChecked(true);
    letterChooser->CmdView->click();
    settle();
    FormPreHatraa* letterOptions = loadedForm<FormPreHatraa>();
    EXPECT_NE(letterOptions, nullptr);
    if (letterOptions) letterOptions->CmdNext->click();
    settle();
  };
  prompts_.clear();
  openLetter();
  EXPECT_TRUE(lastPrompt().contains(u"לתיק לא נרשם עורך דין"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(loadedForm<FormHatraaPskdin>(), nullptr);
  if (auto* options = loadedForm<FormPreHatraa>()) options->close();
  // The office's first lawyer, offered the licence for his number.
  FormAdv* lawyer = FormAdv::OpenNewFromMain(main, true);
  ASSERT_NE(lawyer, nullptr);
  EXPECT_EQ(lawyer->MyMaskEdBox[0]->displayText(), u"012345"_s);
  lawyer->MyText[0]->setText(u"לוי"_s);
  lawyer->MyText[1]->setText(u"דנה"_s);
  lawyer->CmdOkClick();
  settle();
  EXPECT_EQ(rows(u"SELECT NUM, LNAME, Lisence FROM ADVOCATE"_s), QStringList{u"012345|לוי|12345"_s});
  openLetter();
  auto* letter = loadedForm<FormHatraaPskdin>();
  ASSERT_NE(letter, nullptr);
  EXPECT_EQ(letter->LabelAdv->text(), u"לוי דנה, עו\"ד"_s);
  letter->ToolbarClick(u"Print"_s);
  settle();
  printed(u"0002"_s);
  letter->close();
  EXPECT_EQ(rows(u"SELECT TIK, DOC_NUM FROM DOCS ORDER BY REC_NO"_s), (QStringList{tik + u"|0001"_s, tik + u"|0002"_s}));

  // A mail file from the Execution Office, as the mail program leaves it in the incoming
  // folder: the file opened under execution-office number 03-12345-26-?.
  const QString hozlp = u"0312345"_s + u"26"_s + QString::number(GetHozlpCheckDigit(u"03"_s, u"12345"_s, u"26"_s));
  const QByteArray mail = test::mailFile({test::mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, hozlp.toLatin1()}}),
                                          test::mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, hozlp.toLatin1()}, {u"NUM"_s, "01"}})});
  const QString packing = path(u"packing"_s);
  QDir().mkpath(packing);
  test::writeFile(packing + u"/12345001.H03"_s, mail);
  const bool archiver = !FindProgram(u"arj"_s).isEmpty();
  if (archiver) {
    ASSERT_EQ(RunProgram(u"arj"_s, {u"a"_s, context().paths.MailInPath + u"/12345001.A03"_s, packing + u"/12345001.H03"_s,
                                    u"-e"_s, u"-y"_s}).exitCode, 0);
  } else {
    QDir().mkpath(mailFolders().rcv);
    test::writeFile(mailFolders().rcv + u"/12345001.H03"_s, mail);
  }
  answer_ = MsgYes;  // take the mail in before the files are built from the full dumps
  main->menuAction(u"MailRcv"_s)->trigger();
  settle();
  FormMail* intake = loadedForm<FormMail>();
  ASSERT_NE(intake, nullptr) << prompts_.join(u"|"_s).toStdString();
  auto* prepare = intake->findChild<QPushButton*>(u"CmdPrepare"_s);
  auto* start = intake->findChild<QPushButton*>(u"CmdAuto"_s);
  if (archiver) {
    ASSERT_TRUE(prepare->isEnabled()) << intake->findChild<QLabel*>(u"LabelNewMail"_s)->text().toStdString();
    prepare->click();
    settle();
  }
  ASSERT_TRUE(start->isEnabled());
  start->click();
  settle();
  EXPECT_TRUE(prompts_.contains(u"הקבצים נקלטו בהצלחה!"_s)) << prompts_.join(u"|"_s).toStdString();

  // The execution-office card from the new event.
  FormAiroa* events = intake->eventsReport();
  ASSERT_NE(events, nullptr);
  ASSERT_GE(events->rowCount(), 1);
  events->setCurrentRow(0);
  events->Goto_Tik();
  settle();
  FormTQuery2* execCard = loadedForm<FormTQuery2>();
  ASSERT_NE(execCard, nullptr);
  EXPECT_TRUE(execCard->isVisible());
  EXPECT_EQ(execCard->CurTikHozlp, hozlp);
  events->close();
  intake->close();
  settle();

  // An outgoing request opening the file at the Execution Office: marked, staged and locked
  // into the file named by the licence number of the first day.
  answer_ = MsgOk;
  main->menuAction(u"PtihatTikim"_s)->trigger();
  settle();
  FormShedorToHozlp* opening = loadedForm<FormShedorToHozlp>();
  ASSERT_NE(opening, nullptr);
  ASSERT_EQ(opening->DBGridFiles->model()->rowCount(), 1);
  opening->DBGridFiles->setCurrentIndex(opening->DBGridFiles->model()->index(0, 0));
  QTest::keyClick(opening->DBGridFiles, Qt::Key_F9);
  opening->ToolbarAddTikim->actions().first()->trigger();
  EXPECT_EQ(opening->LabelTikimCount->text(), u"1"_s);
  opening->TextRshima->setText(u"01"_s);
  opening->ToolbarFinish->Lock->trigger();
  settle();
  EXPECT_EQ(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files), QStringList{u"12345001.O03"_s})
      << prompts_.join(u"|"_s).toStdString();
  EXPECT_EQ(ends_, 0);
}

}  // namespace
}  // namespace gvia
