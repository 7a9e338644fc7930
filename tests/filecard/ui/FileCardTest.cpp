#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "DesktopOpens.h"
#include "DrawnText.h"
#include "PdfTools.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/files/FileSystem.h"
#include "core/text/CodePage1255.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/ui/FormDiary.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/FileCardRemarks.h"
#include "filecard/ui/FormQuery2.h"
#include "files/TikRecord.h"
#include "files/ui/FileEntrySteps.h"
#include "files/ui/FileLinks.h"
#include "shell/BankSetup.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "finance/ui/FormMeshkntaShtar.h"
#include "finance/ui/FormPskDin.h"
#include "forms/documents/ui/FormAttachFiles.h"
#include "forms/documents/ui/FormDoc.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/RequestsRegistration.h"
#include "parties/ui/PartyWindows.h"
#include "core/ui/HtmlViewer.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FileCardTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    ConnectFileCard();
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01','שטרות'), ('03','פסק דין'), ('07','קצוב')"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000012','כהן','דוד')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, TikHozlp, KISHOR, SIMON1, TikMikoshar)"
        " VALUES ('000001','03','000012','2024-02-03','0112345678','K-1','6','000002'),"
        " ('000002','01',NULL,NULL,NULL,NULL,NULL,NULL), ('000003','07',NULL,NULL,NULL,NULL,NULL,NULL)"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01','100','תשלום')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, SIPOR) VALUES"
        " ('000001','00001','100','2024-01-01','סיפור של שלושים ושבעה תווים בדיוק כאן')"_s);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  FormQuery2* open(const QString& tikNum, const QString& sogTik) {
    context().file.CurTikNum = tikNum;
    context().file.CurSogTik = sogTik;
    fileLinks().showFileCard(nullptr);
    return loadedForm<FormQuery2>();
  }
  // Types a file number over a number box, then Tab to leave it when `leave`.
  static void typeNumber(QLineEdit* box, const QString& text, bool leave = true) {
    test::typeOver(box, text);
    if (leave) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  }
  std::vector<MsgRequest> shown_;
  int answer_ = MsgOk;
};

TEST_F(FileCardTest, OpeningShowsTheHeaderStatusAndTheTypesFrames) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->LabelTik[0]->text(), u"000001"_s);
  EXPECT_EQ(card->LabelTik[2]->text(), u"פסק דין"_s);
  EXPECT_EQ(card->LabelTik[4]->text(), u"כהן דוד"_s);
  EXPECT_EQ(card->LabelTik[5]->text(), u"03/02/2024"_s);
  EXPECT_EQ(card->LabelTik[7]->text(), u"01-12345-67-8"_s);
  EXPECT_EQ(card->CardTikHozlp, u"0112345678"_s);
  EXPECT_EQ(card->LabelStatus->text(), u"חוב אבוד"_s);
  EXPECT_EQ(card->DocsCard, 12);
  EXPECT_FALSE(card->FrameKranot->isHidden());
  EXPECT_TRUE(card->FrameChecks->isHidden());
  EXPECT_EQ(card->LabelChars->text(), u"37"_s);
  EXPECT_TRUE(QDir(context().paths.DocumentsPath + u"/000001"_s).exists());

  // A file with empty fields clears what the previous file showed.
  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"01"_s;
  card->Fill_Query(false);
  EXPECT_EQ(card->LabelTik[6]->text(), QString());
  EXPECT_EQ(card->LabelTik[7]->text(), QString());
  EXPECT_EQ(card->CardTikHozlp, QString());
  EXPECT_EQ(card->LabelStatus->text(), u"פעיל"_s);
  EXPECT_FALSE(card->FrameChecks->isHidden());
  EXPECT_TRUE(card->FramePskDin->isHidden());
  EXPECT_EQ(card->LabelChars->text(), u"0"_s);
}

// The card shows the client's and the lawyer's names as they were stored: marks typed into a
// name are neither read as formatting nor lost.
TEST_F(FileCardTest, TheCardShowsStoredNamesAsTyped) {
  mainSql(u"UPDATE LAKOH SET LNAME = '<b>Cohen</b>', FNAME = 'David' WHERE NUM = '000012'"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000005','Levi &amp; Sons','<u>Ron</u>')"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = '000005' WHERE TikNum = '000001'"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  QApplication::processEvents();
  const QString client = test::DrawnLines(card->LabelTik[4]).join(u' ');
  EXPECT_TRUE(client.contains(u"b>Cohen</b"_s)) << client.toStdString();
  const QString lawyer = test::DrawnLines(card->LabelTik[12]).join(u' ');
  EXPECT_TRUE(lawyer.contains(u"Levi &amp; Sons"_s)) << lawyer.toStdString();
  EXPECT_TRUE(lawyer.contains(u"u>Ron</u"_s)) << lawyer.toStdString();
}

// The texts under the actions and diary lists show the first row of each load, and nothing
// once a load brings no rows.
TEST_F(FileCardTest, TheActionAndDiaryTextsFollowTheFirstRowOfEachLoad) {
  mainSql(
      u"INSERT INTO DIARY (NUM, TikNum, TAR, Memo, JUDGENAME) VALUES (1, '000001', '2024-03-02', 'שני', 'לוי'),"
      " (2, '000001', '2024-03-01', 'ראשון', 'כהן')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->TextSipor->toPlainText(), u"סיפור של שלושים ושבעה תווים בדיוק כאן"_s);
  EXPECT_EQ(card->TextMemo->toPlainText(), u"ראשון"_s);
  EXPECT_EQ(card->LabelJudge->text(), u"כהן"_s);
  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"01"_s;
  card->Fill_Query(false);
  EXPECT_EQ(card->TextSipor->toPlainText(), QString());
  EXPECT_EQ(card->TextMemo->toPlainText(), QString());
  EXPECT_EQ(card->LabelJudge->text(), QString());
}

// The court shown is the court of the diary entry the list stands on, however the office moved
// to it: a click, the arrows, or the keys that jump (Page Down, Ctrl+Home, Ctrl+End).
TEST_F(FileCardTest, TheCourtFollowsTheDiaryEntryWhateverMovesTheList) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('10','שלום'), ('20','מחוזי'), ('30','עליון')"_s);
  mainSql(u"INSERT INTO DIARY (NUM, TikNum, TAR, SOGBITMISH) VALUES (1, '000001', '2024-03-01', '10'),"
          " (2, '000001', '2024-03-02', '20'), (3, '000001', '2024-03-03', '30')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  card->SSTabQuery->setCurrentIndex(7);
  ASSERT_TRUE(test::waitForTimers(card));
  ASSERT_EQ(card->LabelCourt->text(), u"שלום"_s);
  card->DBGridDiary->setFocus();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString court;
  } moves[] = {{Qt::Key_PageDown, {}, u"עליון"_s},
               {Qt::Key_Up, {}, u"מחוזי"_s},
               {Qt::Key_Home, Qt::ControlModifier, u"שלום"_s},
               {Qt::Key_End, Qt::ControlModifier, u"עליון"_s}};
  for (const auto& m : moves) {
    QTest::keyClick(card->DBGridDiary, m.key, m.modifiers);
    ASSERT_TRUE(test::waitForTimers(card));
    EXPECT_EQ(card->LabelCourt->text(), m.court) << "key " << m.key;
  }
}

// The load reads in one transaction; it never stays open after it, or other workstations could
// not write to the office.
TEST_F(FileCardTest, ALoadLeavesNoTransactionOpen) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(Database::open(mainDb()).inTransaction());
  card->Fill_Query(true);
  EXPECT_FALSE(Database::open(mainDb()).inTransaction());
  context().file.CurTikNum = u"999999"_s;  // no such file: the load stops at once
  card->Fill_Query(false);
  EXPECT_FALSE(Database::open(mainDb()).inTransaction());
}

TEST_F(FileCardTest, TheToolbarOpensANewActionAndANewDiaryEntryForTheFile) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  card->Toolbar1->findChild<QAction*>(u"Peolot"_s)->trigger();
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_TRUE(action->isVisible());
  EXPECT_EQ(action->PvsForm.data(), card);
  EXPECT_EQ(action->LabelSogTik->text(), u"03 - פסק דין"_s);
  EXPECT_EQ(action->MaskEdBoxPeolot[0]->displayText(), u"00002"_s);
  EXPECT_EQ(loadedForm<FormPeolot>()->mode(), u"Add"_s);

  card->Toolbar1->findChild<QAction*>(u"Diary"_s)->trigger();
  FormDiary* diary = loadedForm<FormDiary>();
  ASSERT_NE(diary, nullptr);
  EXPECT_TRUE(diary->isVisible());
  EXPECT_EQ(diary->PvsForm.data(), card);
}

TEST_F(FileCardTest, AccountTabShowsTheNominalFiguresOfAPlainLoad) {
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
  mainSql(u"UPDATE SOGPEOLA SET Hatakh = 'ts', HOVA_ZCOT = 'ז'"_s);
  mainSql(u"UPDATE PEOLOT SET Scom = 250"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01'),"
      " ('000001','02',1000,'03')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  EXPECT_EQ(card->LabelScomToday[0]->text(), u"2,170.00"_s);
  EXPECT_EQ(card->LabelTshlom[0]->text(), u"250.00"_s);
  EXPECT_EQ(card->LabelYetra[0]->text(), u"1,920.00"_s);
  EXPECT_EQ(card->LabelYetra[1]->text(), u"0.00"_s);
  EXPECT_EQ(card->LabelSumKranot->text(), u"2,170.00"_s);
  EXPECT_EQ(card->DataPeolotH->rowCount(), 1);
  EXPECT_FALSE(card->DBGridKranotH->isHidden());
  EXPECT_TRUE(card->DBGridChecksH->isHidden());
}

// A code listed twice in its code table shows its row twice in the sums tab, as the list joined
// to the code table gives it; the totals and the account count each principal row and cheque once.
TEST_F(FileCardTest, ACodeListedTwiceInItsCodeTableCountsItsSumsOnce) {
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
  mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('01','קרן שוב'), ('03','שכ\"ט')"_s);
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('10','בנק'), ('10','בנק שוב')"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01'),"
      " ('000001','02',1000,'03')"_s);
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, BANK) VALUES ('000002','01',300,'10'),"
      " ('000002','02',200.5,'10')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  EXPECT_EQ(card->DataKranot->rowCount(), 3);
  EXPECT_EQ(card->LabelSumKeren->text(), u"₪ 2,170.00"_s);
  EXPECT_EQ(card->LabelScomToday[0]->text(), u"2,170.00"_s);
  for (const bool revalue : {false, true}) {
    context().file.CurTikNum = u"000002"_s;
    context().file.CurSogTik = u"01"_s;
    card->Fill_Query(revalue);
    EXPECT_EQ(card->DataChecks->rowCount(), 4);
    EXPECT_EQ(card->LabelSumCheck->text(), u"₪ 500.50"_s);
    EXPECT_EQ(card->LabelScomToday[0]->text(), u"500.50"_s);
  }
}

TEST_F(FileCardTest, RevaluingTellsTheUncoveredDaysOnceAndRestoresTheSwitches) {
  context().login.WorkDate = QDate(2024, 5, 1);
  const Database madad = Database::open(context().paths.MadadMdbPath);
  madad.exec(u"DELETE FROM AHOZIRIBIT"_s);
  madad.exec(
      u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES"
      " ('2024-01-01', '2024-12-31', 2, 4)"_s);
  for (int m = 1; m <= 12; ++m)
    for (int y : {2022, 2023, 2024})
      madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                 {QString::number(y), QString::number(m).rightJustified(2, u'0'), 100.0 + m});
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, TARKEREN, SHITATHISHOV) VALUES"
      " ('000001','01',1000,'01','2023-01-01',0), ('000001','02',500,'01','2023-06-01',0)"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  EXPECT_TRUE(shown_.empty());  // a plain load revalues nothing
  card->CheckHtsmda->setChecked(false);
  card->CmdSherokh->click();
  ASSERT_EQ(shown_.size(), 1u);
  // The days of 2023 have no period; those of 2024 bear interest (121 days at 4 %, unlinked).
  EXPECT_EQ(shown_[0].prompt,
            u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 01/01/2023 עד 31/12/2023: "
            u"לימים אלה לא חושבו הצמדה וריבית."_s);
  EXPECT_TRUE(context().sherokh.DoHatsmada);
  EXPECT_EQ(card->LabelScomToday[1]->text(), u"1,519.58"_s);
}

// One principal of 10,000.00 from 01/01/2024 by each method, a flat index, court interest at 4 %
// and bank table 05 at 12 % for both years, 12 % a year joined monthly for methods 3 and 4, the
// working date 01/01/2025. "שערך סכומים" grows each row by its method: a year is 12 calendar
// months for the compound methods and the bank table alike (1.01^12, not 1.01^(366/30)). With
// "לחשב ריבית" unticked no row bears interest, whatever its method: on a flat index every one
// stays 10,000.00.
TEST_F(FileCardTest, TheInterestBoxReachesEveryMethod) {
  context().login.WorkDate = QDate(2025, 1, 1);
  const Database madad = Database::open(context().paths.MadadMdbPath);
  madad.exec(u"DELETE FROM AHOZIRIBIT"_s);
  madad.exec(
      u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES"
      " ('2024-01-01', '2025-12-31', 2, 4)"_s);
  for (int m = 1; m <= 12; ++m)
    for (int y : {2023, 2024})
      madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, 100)"_s,
                 {QString::number(y), QString::number(m).rightJustified(2, u'0')});
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES"
          " ('05', '2024-01-01', '2025-12-31', 12)"_s);
  const struct {
    int method;
    const char* grown;  // ticked
  } rows[] = {{0, "10,400.00"}, {1, "62,500.00"}, {2, "11,268.25"}, {3, "11,268.25"}, {4, "11,268.25"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.method);
    const QString tik = u"00010"_s + QString::number(row.method);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '03')"_s, {tik});
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, TARKEREN, SHITATHISHOV, TAVLARIB, JoinMonths,"
            " AhozRibit) VALUES (?, '01', 10000, '01', '2024-01-01', ?, '05', 1, 12)"_s,
            {tik, row.method});
    FormQuery2* card = open(tik, u"03"_s);
    for (int tab = 0; tab < card->SSTabQuery->count(); ++tab)
      if (card->SSTabQuery->widget(tab)->isAncestorOf(card->CmdSherokh)) card->SSTabQuery->setCurrentIndex(tab);
    if (!card->CheckRibit->isChecked()) QTest::mouseClick(card->CheckRibit, Qt::LeftButton);
    ASSERT_TRUE(card->CheckRibit->isChecked());
    QTest::mouseClick(card->CmdSherokh, Qt::LeftButton);
    EXPECT_EQ(card->LabelScomToday[1]->text(), QString::fromUtf8(row.grown));
    QTest::mouseClick(card->CheckRibit, Qt::LeftButton);
    ASSERT_FALSE(card->CheckRibit->isChecked());
    QTest::mouseClick(card->CmdSherokh, Qt::LeftButton);
    EXPECT_EQ(card->LabelScomToday[1]->text(), u"10,000.00"_s);
  }
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(context().sherokh.DoRibit);
}

TEST_F(FileCardTest, PrintOnTheAccountTabShowsTheAccountStatement) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  QAction* print = card->Toolbar1->findChild<QAction*>(u"Print"_s);
  card->SSTabQuery->setCurrentIndex(11);
  EXPECT_FALSE(print->isEnabled());
  card->SSTabQuery->setCurrentIndex(8);
  EXPECT_TRUE(card->findChild<QAction*>(u"ToExcel"_s)->isEnabled());
  card->SSTabQuery->setCurrentIndex(6);
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  FormDafHeshPneme* viewer = loadedForm<FormDafHeshPneme>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(QFile::exists(WorkingFilesFolder() + u"/PnemeQuery2.html"_s));
}

// The account statement prints the stored texts as they are stored: a name, an address, a
// remark or a story holding "<", ">" or "&" is text, not markup.
TEST_F(FileCardTest, TheStatementPrintsStoredTextsAsTheyAreStored) {
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, STREET) VALUES "
          "('000001','01','<b>בנק</b>','', 'הרצל & בניו')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, CITY) VALUES "
          "('000001','01','לוי <ושות''>','', 'חיפה <מרכז>')"_s);
  mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן <ראשית>')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, TARKEREN, REM) VALUES "
          "('000001','01',1000,'01','2024-01-01','ראה <נספח>')"_s);
  mainSql(u"UPDATE SOGPEOLA SET HATAKH = 'ts', HOVA_ZCOT = 'ז'"_s);
  mainSql(u"UPDATE PEOLOT SET SIPOR = 'שולם <במזומן>', Scom = 10"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->SSTabQuery->setCurrentIndex(6);
  QToolBar* bar = card->Toolbar1;
  QAction* print = bar->findChild<QAction*>(u"Print"_s);
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  QFile file(WorkingFilesFolder() + u"/PnemeQuery2.html"_s);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  QTextDocument page;
  page.setHtml(decodeCp1255(file.readAll()));
  const QString text = page.toPlainText();
  for (const QString& stored : {u"<b>בנק</b>"_s, u"הרצל & בניו"_s, u"לוי <ושות'>"_s, u"חיפה <מרכז>"_s,
                                u"קרן <ראשית>"_s, u"ראה <נספח>"_s, u"שולם <במזומן>"_s})
    EXPECT_TRUE(text.contains(stored)) << stored.toStdString();
}

// The account statement printed to PDF keeps each total whole: the final balance and every row of
// the totals table stand on one line with both their sums, whatever the number of rows above them
// puts the totals near the foot of a page.
TEST_F(FileCardTest, TheStatementsTotalsStandWholeOnOneLineOfOnePage) {
  const QString pdf = path(u"statement.pdf"_s);
  HtmlViewer::printDialog() = [&](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01','903','תשלום','ז','ts')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',15239.57,'01')"_s);
  static const QRegularExpression amount(u"\\d{1,3}(,\\d{3})*\\.\\d\\d"_s);
  const auto wholeAmounts = [](const QString& line) {
    int n = 0;
    for (auto it = amount.globalMatch(line); it.hasNext(); it.next()) ++n;
    return n;
  };
  int rows = 0;
  for (int step = 0; step < 16; ++step) {
    // Three more payments each time, so that the totals pass the foot of the first page.
    for (int i = 0; i < 3; ++i, ++rows)
      mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, SIPOR) VALUES ('000001', ?, '903', 1, 'תשלום')"_s,
              {QString::number(rows + 10).rightJustified(5, u'0')});
    SCOPED_TRACE(rows);
    FormQuery2* card = open(u"000001"_s, u"03"_s);
    card->SSTabQuery->setCurrentIndex(6);
    card->Toolbar1->findChild<QAction*>(u"Print"_s)->trigger();
    FormDafHeshPneme* viewer = loadedForm<FormDafHeshPneme>();
    ASSERT_NE(viewer, nullptr);
    QFile::remove(pdf);
    viewer->Command(u"Print"_s);
    const QString text = test::runPdfTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    ASSERT_FALSE(text.isEmpty());
    const QString balance = u"%1"_s.arg(formatNumber(15239.57 - rows, u"#,##0.00"_s));
    int found = 0;
    for (const QString& line : text.split(u'\n')) {
      if (line.contains(u"יתרה סופית"_s)) {
        ++found;
        EXPECT_EQ(line.count(balance), 2) << line.toStdString();
      }
      for (const QString& label : {u"סה''כ קרן"_s, u"סה''כ תשלומים"_s, u"סה''כ הוצאות"_s}) {
        if (!line.contains(label)) continue;
        ++found;
        EXPECT_EQ(wholeAmounts(line), 2) << line.toStdString();
      }
    }
    EXPECT_EQ(found, 4) << text.toStdString();
    viewer->close();
    card->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(FileCardTest, PrintShowsTheTabsListLayoutAndNothingWhereNoneIsBuilt) {
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM) VALUES ('000002','01',1000), ('000002','02',500.5)"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',100,'01')"_s);
  auto previews = [] {
    QList<ReportPreview*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && !p->testAttribute(Qt::WA_WState_Hidden)) found << p;
    return found;
  };
  FormQuery2* card = open(u"000002"_s, u"01"_s);
  QAction* print = card->Toolbar1->findChild<QAction*>(u"Print"_s);
  card->SSTabQuery->setCurrentIndex(5);
  EXPECT_FALSE(print->isEnabled());
  card->SSTabQuery->setCurrentIndex(4);
  print->trigger();
  ASSERT_EQ(previews().size(), 1);
  const report::ReportDocument& doc = previews().first()->document();
  EXPECT_EQ(doc.caption(), u"אינדקס שטרות/שיקים"_s);
  QStringList texts;
  for (const report::PlacedText& t : doc.page(doc.pageCount() - 1).texts) texts << t.text;
  EXPECT_TRUE(texts.contains(u"₪ 1,500.50"_s)) << texts.join(u'|').toStdString();
  previews().first()->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  context().file.CurTikNum = u"000001"_s;
  context().file.CurSogTik = u"03"_s;
  card->Fill_Query(false);
  for (int tab : {1, 3, 4, 7, 9}) {
    card->SSTabQuery->setCurrentIndex(tab);
    print->trigger();
  }
  EXPECT_EQ(previews().size(), 5);
}

TEST_F(FileCardTest, PrintShowsTheFileAndJudgmentFormsAndTheCombinedPage) {
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000044','לוי','רות')"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = '000044' WHERE TikNum = '000001'"_s);
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('04','שלום')"_s);
  mainSql(
      u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Year, TARPSK, CODEPSK, IKUL_ZMANI, KISHOR_AVODA)"
      " VALUES ('000001','04',1234,'2023','2023-06-30',2,0,'77')"_s);
  auto shownTexts = [] {
    QStringList texts;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && !p->testAttribute(Qt::WA_WState_Hidden)) {
        const report::ReportDocument& doc = p->document();
        texts << doc.caption();
        for (int page = 0; page < doc.pageCount(); ++page)
          for (const report::PlacedText& t : doc.page(page).texts) texts << t.text;
        p->close();
      }
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return texts;
  };
  context().login.WorkDate = QDate(2024, 5, 1);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  QAction* print = card->Toolbar1->findChild<QAction*>(u"Print"_s);
  card->SSTabQuery->setCurrentIndex(0);
  ASSERT_TRUE(print->isEnabled());
  print->trigger();
  QStringList texts = shownTexts();
  for (const QString& text : {u"פרטי תיק"_s, u"000001"_s, u"03 פסק דין"_s, u"03/02/2024"_s, u"01-12345-67-8"_s,
                              u"000002"_s, u"000012 דוד כהן"_s, u"000044 רות לוי"_s, u"01/05/2024"_s})
    EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();

  card->SSTabQuery->setCurrentIndex(5);
  print->trigger();
  texts = shownTexts();
  for (const QString& text : {u"פרטי פס\"ד"_s, u"מספר תיק : 000001"_s, u"04 - שלום"_s, u"2 - פס\"ד רבני"_s,
                              u"2023/1234"_s, u"30/06/2023"_s, u"לא"_s, u"77"_s})
    EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " in " << texts.join(u'|').toStdString();

  // The combined page prints what the tab shows at that moment, as text.
  card->SSTabQuery->setCurrentIndex(10);
  EXPECT_TRUE(print->isEnabled());
  card->LabelPerutDaf[0]->setText(u"12,345.67"_s);
  card->LabelPerutDaf[39]->setText(u"777.25"_s);
  const QString pdf = path(u"combined.pdf"_s);
  {
    QPdfWriter writer(pdf);
    card->printCombinedAccount(&writer);
  }
  const QString text = test::pdfText(pdf);
  for (const QString& part : {u"דף חשבון משולב"_s, u"12,345.67"_s, u"777.25"_s, u"000001"_s, u"01-12345-67-8"_s,
                              u"000012"_s, u"כהן דוד"_s})
    EXPECT_TRUE(text.contains(part)) << part.toStdString() << " in " << text.toStdString();
  EXPECT_EQ(test::pdfPageCount(pdf), 1);

  // A bills file has no judgment to print.
  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"01"_s;
  card->Fill_Query(false);
  card->SSTabQuery->setCurrentIndex(5);
  EXPECT_FALSE(print->isEnabled());
}

TEST_F(FileCardTest, BankAndGeneralSumsOpenTheirEditorsAndAreDeletedFromTheCard) {
  BuildBankNewTables(mainDb());
  BuildSogTik_Bank_WithKranot(mainDb());
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000077','77'), ('000009','09')"_s);
  mainSql(
      u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000077','01','1',100),"
      " ('000077','02','2',200), ('000077','03','5',300)"_s);
  FormQuery2* card = open(u"000077"_s, u"77"_s);
  auto press = [&](const QString& tag) {
    card->SSTabQuery->setCurrentIndex(4);
    QAction* button = card->ToolbarActions->findChild<QAction*>(tag);
    EXPECT_TRUE(button->isEnabled()) << tag.toStdString();
    button->trigger();
  };
  ASSERT_EQ(card->DataKranotTvea->rowCount(), 3);
  // The bank editor opens in view mode on the file's first debt, whichever row is chosen.
  card->DBGridKranotTvea->setCurrentIndex(card->DataKranotTvea->index(2, 0));
  press(u"Update"_s);
  FormKranotTvea* bank = loadedForm<FormKranotTvea>();
  ASSERT_NE(bank, nullptr);
  EXPECT_TRUE(bank->isVisible());
  EXPECT_EQ(bank->PvsForm.data(), card);
  EXPECT_EQ(bank->EditMode, QString());
  ASSERT_TRUE(test::waitForTimers(bank));
  EXPECT_EQ(bank->Text_Box(0)->text(), u"01"_s);
  bank->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  card->SSTabQuery->setCurrentIndex(4);
  card->DBGridKranotTvea->setCurrentIndex(card->DataKranotTvea->index(1, 0));
  answer_ = MsgNo;
  press(u"Del"_s);
  EXPECT_EQ(card->DataKranotTvea->rowCount(), 3);
  answer_ = MsgYes;
  card->DBGridKranotTvea->setCurrentIndex(card->DataKranotTvea->index(1, 0));
  press(u"Del"_s);
  EXPECT_EQ(shown_.back().prompt, u"האם ברצונך למחוק את קרן הזאת ?"_s);
  EXPECT_EQ(shown_.back().title, u"מחיקת קרן"_s);
  ASSERT_EQ(card->DataKranotTvea->rowCount(), 2);
  EXPECT_EQ(card->DataKranotTvea->recordsetAt(1).text(u"NUMINTIK"_s), u"03"_s);
  EXPECT_EQ(card->FrameKranotTvea->title(), u"קרנות בתיק - סה'כ = 2"_s);

  // A general file: update on the chosen row, add with the next serial.
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09','01','חוב')"_s);
  mainSql(
      u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009','01','01',10),"
      " ('000009','02','01',20)"_s);
  context().file.CurTikNum = u"000009"_s;
  context().file.CurSogTik = u"09"_s;
  card->Fill_Query(false);
  card->SSTabQuery->setCurrentIndex(4);
  card->DBGridKranotTvea->setCurrentIndex(card->DataKranotTvea->index(1, 0));
  press(u"Update"_s);
  FormKranotKlali* general = loadedForm<FormKranotKlali>();
  ASSERT_NE(general, nullptr);
  EXPECT_EQ(general->EditMode, u"Up"_s);
  EXPECT_EQ(general->Text_Box(0)->text(), u"02"_s);
  EXPECT_EQ(general->Text_Box(1)->text(), u"20.00"_s);
  general->CmdCancel_Click();
  press(u"New"_s);
  EXPECT_EQ(general->EditMode, u"New"_s);
  EXPECT_EQ(general->Text_Box(0)->text(), u"03"_s);
  general->CmdCancel_Click();
  general->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  card->SSTabQuery->setCurrentIndex(4);
  card->DBGridKranotTvea->setCurrentIndex(card->DataKranotTvea->index(0, 0));
  press(u"Del"_s);
  EXPECT_EQ(card->DataKranotTvea->rowCount(), 1);
  EXPECT_EQ(card->FrameKranotTvea->title(), u"קרנות בתיק - סה'כ = 1"_s);
}

// A principal deleted from the card of a bank (77) or general (09) file leaves the totals: the
// card is loaded again, as for the principal of any other file.
TEST_F(FileCardTest, APrincipalDeletedFromABankOrGeneralFileLeavesTheTotals) {
  BuildBankNewTables(mainDb());
  BuildSogTik_Bank_WithKranot(mainDb());
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000077','77'), ('000009','09')"_s);
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000077','01','1',1000),"
          " ('000077','02','2',1500)"_s);
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09','01','חוב')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009','01','01',1000),"
          " ('000009','02','01',1500)"_s);
  for (const auto& [tik, sog] : {std::pair{u"000077"_s, u"77"_s}, {u"000009"_s, u"09"_s}}) {
    SCOPED_TRACE(tik.toStdString());
    FormQuery2* card = open(tik, sog);
    card->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    card->SSTabQuery->setCurrentIndex(4);
    ASSERT_EQ(card->DataKranotTvea->rowCount(), 2);
    ASSERT_EQ(card->LabelSumKeren->text(), u"₪ 2,500.00"_s);
    card->DBGridKranotTvea->setFocus();
    card->DBGridKranotTvea->setCurrentIndex(card->DataKranotTvea->index(1, 0));
    answer_ = MsgYes;
    QToolBar* bar = card->ToolbarActions;
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(u"Del"_s)), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(card->DataKranotTvea->rowCount(), 1);
    EXPECT_EQ(card->LabelSumKeren->text(), u"₪ 1,000.00"_s);
    EXPECT_EQ(card->Kranot.All.Nominal, 1000.0);
    EXPECT_EQ(card->LabelSumKranot->text(), card->LabelScomToday[0]->text());
    EXPECT_FALSE(card->LabelSumKranot->text().contains(u"2,500"_s)) << card->LabelSumKranot->text().toStdString();
    card->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(FileCardTest, AutomaticDivisionReadsTheOwedCellsAndDividesThePayments) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->Account.Tshlom.Today = 1000;
  card->Account.Agra.Today = 100;
  card->Account.Hozaot.Today = 200;
  card->Account.Sct1.Today = 500;
  card->Account.Keren.Today = 10000;
  card->LabelPerutDaf[0]->setText(u"12,345.00"_s);
  card->LabelPerutDaf[3]->setText(u"300.00"_s);
  card->HalukaAuto();
  FormHalukaAuto* form = loadedForm<FormHalukaAuto>();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->LabelPerutDaf[17]->text(), u"300.00"_s);
  EXPECT_EQ(form->LabelPerutDaf[16]->text(), u"500.00"_s);
  EXPECT_EQ(form->LabelPerutDaf[18]->text(), u"200.00"_s);
  EXPECT_EQ(form->LabelPerutDaf[19]->text(), u"1,000.00"_s);
  EXPECT_EQ(form->LabelPerutDaf[23]->text(), u"12,145.00"_s);
  EXPECT_EQ(form->LabelPerutDaf[22]->text(), u"0.00"_s);
}

TEST_F(FileCardTest, CombinedSummaryIsBuiltOnTheFirstVisitForAFile) {
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  EXPECT_EQ(card->LastDafHeshTik, u"0"_s);
  card->SSTabQuery->setCurrentIndex(10);
  EXPECT_EQ(card->LastDafHeshTik, u"000001"_s);
  EXPECT_EQ(card->LabelPerutDaf[0]->text(), u"1,000.00"_s);
  EXPECT_EQ(card->LabelPerutDaf[23]->text(), u"1,000.00"_s);
  // The revaluing load filled the revalued column of the account too.
  EXPECT_EQ(card->LabelScomToday[1]->text(), u"1,000.00"_s);

  mainSql(u"UPDATE KRANOT SET SCHOM = 2000"_s);
  card->SSTabQuery->setCurrentIndex(0);
  card->SSTabQuery->setCurrentIndex(10);
  EXPECT_EQ(card->LabelPerutDaf[0]->text(), u"1,000.00"_s);
}

// The combined summary shows the file the card shows: moved to the linked file with the summary
// tab open, the card makes the summary again for that file; a principal deleted on the card goes
// from the summary as from the list.
TEST_F(FileCardTest, TheCombinedSummaryFollowsTheCardToAnotherFileAndADeletedPrincipal) {
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->SSTabQuery->setCurrentIndex(10);
  ASSERT_EQ(card->LabelPerutDaf[0]->text(), u"1,000.00"_s);
  QTest::mouseClick(card->LabelTik[13], Qt::LeftButton);
  ASSERT_EQ(card->LabelTik[0]->text(), u"000002"_s);
  EXPECT_EQ(card->LabelPerutDaf[0]->text(), u"0.00"_s);

  card = open(u"000001"_s, u"03"_s);
  card->SSTabQuery->setCurrentIndex(10);
  ASSERT_EQ(card->LabelPerutDaf[0]->text(), u"1,000.00"_s);
  card->SSTabQuery->setCurrentIndex(4);
  answer_ = MsgYes;
  card->ToolbarActions->findChild<QAction*>(u"Del"_s)->trigger();
  EXPECT_EQ(card->DataKranot->rowCount(), 0);
  card->SSTabQuery->setCurrentIndex(10);
  EXPECT_EQ(card->LabelPerutDaf[0]->text(), u"0.00"_s);
}

// The card's revaluation button, its combined summary and the buttons a tab offers are of the
// file the card shows, though the file window made another file current meanwhile.
TEST_F(FileCardTest, TheCardRevaluesAndSumsUpTheFileItShowsWhateverFileIsCurrent) {
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  FormFiles* files = FormFiles::OpenFromCard(nullptr);
  files->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(files));
  test::typeOver(files->MyMaskEdBox[0], u"000003"_s);
  QTest::keyClick(files->MyMaskEdBox[0], Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(context().file.CurTikNum, u"000003"_s);

  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  for (int tab = 0; tab < card->SSTabQuery->count(); ++tab)
    if (card->SSTabQuery->widget(tab)->isAncestorOf(card->CmdSherokh)) card->SSTabQuery->setCurrentIndex(tab);
  QTest::mouseClick(card->CmdSherokh, Qt::LeftButton);
  EXPECT_EQ(card->LabelTik[0]->text(), u"000001"_s);
  QTest::mouseClick(card->SSTabQuery->tabBar(), Qt::LeftButton, {},
                    card->SSTabQuery->tabBar()->tabRect(10).center());
  ASSERT_EQ(card->SSTabQuery->currentIndex(), 10);
  EXPECT_EQ(card->LabelTik[0]->text(), u"000001"_s);
  EXPECT_EQ(card->LabelPerutDaf[0]->text(), u"1,000.00"_s);

  // The judgment tab of this judgment file offers its buttons, though the file now current is
  // a bills file, which has no judgment.
  files->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(files));
  test::typeOver(files->MyMaskEdBox[0], u"000002"_s);
  QTest::keyClick(files->MyMaskEdBox[0], Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(context().file.CurSogTik, u"01"_s);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  QTest::mouseClick(card->SSTabQuery->tabBar(), Qt::LeftButton, {}, card->SSTabQuery->tabBar()->tabRect(5).center());
  ASSERT_EQ(card->SSTabQuery->currentIndex(), 5);
  EXPECT_TRUE(card->Toolbar1->findChild<QAction*>(u"Print"_s)->isEnabled());
  EXPECT_TRUE(card->ToolbarActions->findChild<QAction*>(u"Update"_s)->isEnabled());
}

TEST_F(FileCardTest, RemarksAreAddedUpdatedAndDeletedFromTheirToolbar) {
  context().login.WorkDate = QDate(2024, 5, 1);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  auto button = [&](const QString& tag) { card->ToolbarRem->findChild<QAction*>(tag)->trigger(); };
  EXPECT_EQ(card->DataRem->rowCount(), 0);
  button(u"New"_s);
  EXPECT_FALSE(card->DBGridRem->isEnabled());
  EXPECT_FALSE(card->TextRem->isReadOnly());
  card->TextRem->setPlainText(u"לחזור ללקוח"_s);
  button(u"Save"_s);
  ASSERT_EQ(card->DataRem->rowCount(), 1);
  EXPECT_TRUE(card->TextRem->isReadOnly());
  EXPECT_EQ(card->TextRem->toPlainText(), u"לחזור ללקוח"_s);
  EXPECT_EQ(card->remarks()->RemMode, QString());

  button(u"Update"_s);
  card->TextRem->setPlainText(u"עודכן"_s);
  button(u"Save"_s);
  EXPECT_EQ(card->DataRem->recordsetAt(0).text(u"REM"_s), u"עודכן"_s);
  EXPECT_EQ(card->DataRem->recordsetAt(0).date(u"REM_TAR"_s), QDate(2024, 5, 1));

  answer_ = MsgYes;
  button(u"Del"_s);
  EXPECT_EQ(card->DataRem->rowCount(), 0);
  EXPECT_EQ(card->TextRem->toPlainText(), QString());

  // New then save with nothing typed: refused, nothing stored, the new remark still open.
  button(u"New"_s);
  shown_.clear();
  button(u"Save"_s);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM REMARKS"_s).toInt(), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"אין מה לשמור"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(card->remarks()->RemMode, u"Add"_s);
}

// A remark being written is never overwritten by a load of the card: a correction of remark 1
// across a revaluation stores the correction over remark 1, and a new remark begun on one file
// with the card then moved to another is saved on the file it was begun for, as typed.
TEST_F(FileCardTest, ALoadOfTheCardKeepsTheRemarkBeingWritten) {
  context().login.WorkDate = QDate(2024, 5, 1);
  mainSql(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES ('000001', 1, '2024-01-01', 'ראשונה'),"
          " ('000001', 2, '2024-01-02', 'שנייה')"_s);
  const auto stored = [this] {
    QStringList list;
    for (const QVariantList& row :
         Database::open(mainDb()).query(u"SELECT TIKNUM, REM_NUM, REM FROM REMARKS ORDER BY TIKNUM, REM_NUM"_s).rows())
      list << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    return list;
  };
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  auto button = [&](const QString& tag) {
    QToolBar* bar = card->ToolbarRem;
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(tag)), Qt::LeftButton);
    QTest::qWait(20);
  };
  auto typeRemark = [&](const QString& text) {
    QTest::mouseClick(card->TextRem->viewport(), Qt::LeftButton);
    QTest::keyClick(card->TextRem, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, card->TextRem, Qt::Key_unknown, QString(ch), {});
  };
  card->SSTabQuery->setCurrentIndex(8);
  QTest::qWait(20);
  card->DBGridRem->setFocus();
  QTest::keyClick(card->DBGridRem, Qt::Key_Up);
  QTest::qWait(20);
  ASSERT_EQ(card->TextRem->toPlainText(), u"ראשונה"_s);
  button(u"Update"_s);
  typeRemark(u"מתוקנת"_s);
  card->SSTabQuery->setCurrentIndex(6);
  QTest::mouseClick(card->CmdSherokh, Qt::LeftButton);
  QTest::qWait(20);
  card->SSTabQuery->setCurrentIndex(8);
  EXPECT_EQ(card->TextRem->toPlainText(), u"מתוקנת"_s);
  button(u"Save"_s);
  EXPECT_EQ(stored(), (QStringList{u"000001|1|מתוקנת"_s, u"000001|2|שנייה"_s}));

  button(u"New"_s);
  typeRemark(u"חדשה"_s);
  typeNumber(card->MaskEdBoxTik, u"000002"_s);
  QTest::qWait(20);
  ASSERT_EQ(card->LabelTik[0]->text(), u"000002"_s);
  card->SSTabQuery->setCurrentIndex(8);
  EXPECT_EQ(card->TextRem->toPlainText(), u"חדשה"_s);
  button(u"Save"_s);
  EXPECT_EQ(stored(), (QStringList{u"000001|1|מתוקנת"_s, u"000001|2|שנייה"_s, u"000001|3|חדשה"_s}));
  EXPECT_EQ(card->DataRem->rowCount(), 0) << "the card shows the remarks of 000002";
}

// Closing the card while a remark is being written asks first: No keeps the card open with the
// typed text, ready to save; Yes closes it and lets the text go. A remark opened and left as it
// was closes without a question.
TEST_F(FileCardTest, ClosingTheCardOverATypedRemarkAsksFirst) {
  mainSql(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES ('000001', 1, '2024-01-01', 'ראשונה')"_s);
  QPointer<FormQuery2> card = open(u"000001"_s, u"03"_s);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  card->SSTabQuery->setCurrentIndex(8);
  QTest::qWait(20);
  QToolBar* bar = card->ToolbarRem;
  QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(u"New"_s)), Qt::LeftButton);
  QTest::mouseClick(card->TextRem->viewport(), Qt::LeftButton);
  for (QChar ch : u"חדשה"_s) QTest::sendKeyEvent(QTest::Click, card->TextRem, Qt::Key_unknown, QString(ch), {});
  shown_.clear();
  answer_ = MsgNo;
  QTest::keyClick(card, Qt::Key_Escape);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(shown_.size(), 1u);
  ASSERT_TRUE(card && card->isVisible());
  EXPECT_EQ(card->TextRem->toPlainText(), u"חדשה"_s);
  answer_ = MsgYes;
  card->Toolbar1->findChild<QAction*>(u"End"_s)->trigger();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(!card || !card->isVisible());
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM REMARKS"_s).toInt(), 1);

  card = open(u"000001"_s, u"03"_s);
  card->SSTabQuery->setCurrentIndex(8);
  QTest::qWait(20);
  card->ToolbarRem->findChild<QAction*>(u"Update"_s)->trigger();
  shown_.clear();
  card->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(shown_.empty());
  EXPECT_TRUE(!card || !card->isVisible());
}

// A remark deleted from the toolbar goes only as it was read: one another workstation changed
// meanwhile is not deleted unseen; the office is told and the card shows it as it now stands.
TEST_F(FileCardTest, ARemarkChangedElsewhereIsNotDeletedUnseen) {
  mainSql(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES ('000001', 1, '2024-01-01', 'ראשונה')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  QTest::qWait(20);  // the remark shown follows the grid's row a moment after the load
  ASSERT_EQ(card->TextRem->toPlainText(), u"ראשונה"_s);
  ASSERT_EQ(test::otherStation(mainDb(), u"UPDATE REMARKS SET REM = 'שם'"_s), 1);
  answer_ = MsgYes;
  shown_.clear();
  card->ToolbarRem->findChild<QAction*>(u"Del"_s)->trigger();
  QTest::qWait(20);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"לא נמחקה"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT REM FROM REMARKS"_s).toString(), u"שם"_s);
  EXPECT_EQ(card->TextRem->toPlainText(), u"שם"_s);
}

// The remark being updated is held as it was read. Another workstation changed it while the
// office typed: the save writes nothing and says what changed, the typed text stays, and the
// next save writes it over the remark as it now stands. A remark deleted there leaves the typed
// text, that the next save adds as a new remark.
TEST_F(FileCardTest, ARemarkChangedElsewhereKeepsTheTypedText) {
  context().login.WorkDate = QDate(2024, 5, 1);
  const struct {
    const char* name;
    QString meanwhile;
    QString told;
    QStringList after;  // REM_NUM|REM_TAR|REM
  } cases[] = {
      {"text", u"UPDATE REMARKS SET REM = 'שם'"_s, u"שונו שם: הערה.\n"_s, {u"1|2024-01-01|עודכן"_s}},
      {"date", u"UPDATE REMARKS SET REM_TAR = '2024-02-02'"_s, u"שונו שם: תאריך.\n"_s, {u"1|2024-02-02|עודכן"_s}},
      {"deleted", u"DELETE FROM REMARKS"_s, u"נמחקה"_s, {u"1|2024-05-01|עודכן"_s}},
  };
  const auto stored = [this] {
    QStringList list;
    for (const QVariantList& row :
         Database::open(mainDb()).query(u"SELECT REM_NUM, REM_TAR, REM FROM REMARKS ORDER BY REM_NUM"_s).rows())
      list << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    return list;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM REMARKS"_s);
    mainSql(u"INSERT INTO REMARKS (TIKNUM, REM_NUM, REM_TAR, REM) VALUES ('000001', 1, '2024-01-01', 'ראשונה')"_s);
    FormQuery2* card = open(u"000001"_s, u"03"_s);
    QTest::qWait(20);  // the remark shown follows the grid's row a moment after the load
    card->ToolbarRem->findChild<QAction*>(u"Update"_s)->trigger();
    QTest::mouseClick(card->TextRem->viewport(), Qt::LeftButton);
    QTest::keyClick(card->TextRem, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : u"עודכן"_s) QTest::sendKeyEvent(QTest::Click, card->TextRem, Qt::Key_unknown, QString(ch), {});
    ASSERT_EQ(test::otherStation(mainDb(), c.meanwhile), 1);
    const QStringList before = stored();
    shown_.clear();
    card->ToolbarRem->findChild<QAction*>(u"Save"_s)->trigger();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), before) << "the other's edit was overwritten";
    EXPECT_EQ(card->TextRem->toPlainText(), u"עודכן"_s);
    EXPECT_FALSE(card->TextRem->isReadOnly());
    shown_.clear();
    card->ToolbarRem->findChild<QAction*>(u"Save"_s)->trigger();
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(stored(), c.after);
    EXPECT_TRUE(card->TextRem->isReadOnly());
    card->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(FileCardTest, DocumentsAreListedSearchedAndDeleted) {
  mainSql(
      u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME) VALUES"
      " (1, 12, '000001', '0002', '1', 'מכתב התראה', 'letter.doc'),"
      " (2, 12, '000001', '0000', '0', 'התראה סרוקה', 'scan.jpeg')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 2);
  EXPECT_EQ(card->LabelCountFiles->text(), u"2"_s);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(1)->text(1), u"scan"_s);

  card->TextFind->setText(u"התראה"_s);
  card->CmdFind->click();
  EXPECT_EQ(card->ListViewDocuments->currentItem()->text(1), u"scan"_s);
  EXPECT_EQ(card->CmdFind->text(), u"חפש הבא"_s);
  card->CmdFind->click();
  EXPECT_EQ(card->ListViewDocuments->currentItem()->text(1), u"letter"_s);
  card->CmdFind->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"החיפוש הסתיים"_s);
  EXPECT_EQ(card->CmdFind->text(), u"חפש"_s);

  auto del = [&] { card->ToolbarDocs->findChild<QAction*>(u"Del"_s)->trigger(); };
  del();
  EXPECT_EQ(shown_.back().prompt, u"לא סומן אף קובץ למחיקה !"_s);
  card->ListViewDocuments->topLevelItem(0)->setCheckState(0, Qt::Checked);
  answer_ = MsgYes;
  del();
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 1);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->text(1), u"scan"_s);
}

// A search of the documents belongs to the file it was made in: moved to another file, the card
// starts the search afresh in that file's documents, never goes on with the first file's matches.
TEST_F(FileCardTest, ADocumentSearchStartsAfreshOnAnotherFile) {
  mainSql(
      u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME) VALUES"
      " (1, 12, '000001', '0002', '1', 'מכתב התראה', 'letter.doc'),"
      " (2, 12, '000001', '0000', '0', 'התראה סרוקה', 'scan.jpeg'),"
      " (3, 0, '000002', '0003', '1', 'חשבון', 'letter.doc'),"
      " (4, 0, '000002', '0004', '1', 'התראה לחייב', 'notice.doc')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->TextFind->setText(u"התראה"_s);
  card->CmdFind->click();
  ASSERT_EQ(card->CmdFind->text(), u"חפש הבא"_s);

  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"01"_s;
  card->Fill_Query(false);
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 2);
  EXPECT_EQ(card->CmdFind->text(), u"חפש"_s);
  card->CmdFind->click();
  ASSERT_NE(card->ListViewDocuments->currentItem(), nullptr);
  EXPECT_EQ(card->ListViewDocuments->currentItem()->text(1), u"notice"_s);
}

// A document archived by another window the card opened (a form printed from its forms) is
// listed when the card comes back to the front, and "חפש" finds one archived meanwhile; a mark
// set on the list survives the reading.
TEST_F(FileCardTest, DocumentsArchivedFromAnotherWindowAreListedWhenTheCardComesBack) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->SSTabQuery->setCurrentIndex(card->SSTabQuery->count() - 1);
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  EXPECT_EQ(card->LabelCountFiles->text(), u"0"_s);
  const auto archived = [&](int n, const QString& subject) {
    mainSql(
        u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME) VALUES"
        " (?, 12, '000001', ?, '4', ?, ?)"_s,
        {n, u"%1"_s.arg(n, 4, 10, QChar(u'0')), subject, u"%1.pdf"_s.arg(n, 4, 10, QChar(u'0'))});
  };
  QWidget other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  archived(1, u"בקשה לביצוע פסק דין"_s);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  EXPECT_EQ(card->LabelCountFiles->text(), u"1"_s);
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 1);
  card->ListViewDocuments->topLevelItem(0)->setCheckState(0, Qt::Checked);

  archived(2, u"התראה לחייב"_s);
  card->TextFind->setText(u"התראה"_s);
  card->CmdFind->click();
  EXPECT_EQ(card->LabelCountFiles->text(), u"2"_s);
  ASSERT_NE(card->ListViewDocuments->currentItem(), nullptr);
  EXPECT_EQ(card->ListViewDocuments->currentItem()->text(1), u"0002"_s);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->checkState(0), Qt::Checked);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(FileCardTest, DocumentsAreCreatedAttachedAndUpdatedFromTheCard) {
  context().login.WorkDate = QDate(2024, 7, 1);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  auto press = [&](const QString& tag) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    card->ToolbarDocs->findChild<QAction*>(tag)->trigger();
  };
  const QString folder = context().paths.DocumentsPath + u"/000001"_s;

  // A new Word document: number and name proposed, the blank written, listed on the card.
  press(u"New"_s);
  FormDoc* doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->TextYes[0]->text(), u"0001"_s);
  EXPECT_EQ(doc->TextYes[1]->text(), u"0001"_s);
  doc->TextYes[2]->setText(u"מכתב ללקוח"_s);
  doc->Save();
  QFile blank(folder + u"/0001.docx"_s);
  ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
  EXPECT_EQ(blank.read(4), QByteArray("PK\x03\x04"));
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 1);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->text(0), u"וורד"_s);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->text(3), u"מכתב ללקוח"_s);

  // Attaching: a hostile name is refused and writes nothing; a plain one is copied in.
  const QString outside = path(u"outside"_s);
  QDir().mkpath(outside);
  QFile scan(outside + u"/scan.pdf"_s);
  ASSERT_TRUE(scan.open(QIODevice::WriteOnly));
  scan.write("%PDF-1.4");
  scan.close();
  press(u"Attach"_s);
  FormAttachFiles* attach = loadedForm<FormAttachFiles>();
  ASSERT_NE(attach, nullptr);
  attach->TextYes[0]->setText(outside + u"/"_s);
  attach->TextYes[1]->setText(u"../../scan.pdf"_s);
  shown_.clear();
  attach->Attach();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(card->ListViewDocuments->topLevelItemCount(), 1);
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{u"0001.docx"_s});
  attach->TextYes[1]->setText(u"scan.pdf"_s);
  attach->TextYes[2]->setText(u"סריקה"_s);
  attach->Attach();
  EXPECT_TRUE(shown_.back().prompt.endsWith(u"צורף בהצלחה!"_s));
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 2);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(1)->text(0), u"מצורף"_s);
  EXPECT_TRUE(scan.exists());
  attach->close();

  // Updating the first document on a later day gives it its new subject; it keeps the day it
  // was made and its place in the list.
  const QString made = card->ListViewDocuments->topLevelItem(0)->text(5);
  ASSERT_TRUE(made.startsWith(u"01/07/2024 "_s)) << made.toStdString();
  context().login.WorkDate = QDate(2026, 12, 17);
  card->ListViewDocuments->setCurrentItem(card->ListViewDocuments->topLevelItem(0));
  press(u"Edit"_s);
  doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->MyAction, u"Edit"_s);
  EXPECT_FALSE(doc->TextYes[1]->isEnabled());
  EXPECT_EQ(doc->TextYes[1]->text(), u"0001"_s);
  doc->TextYes[2]->setText(u"מכתב שני"_s);
  doc->Save();
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 2);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->text(1), u"0001"_s);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->text(3), u"מכתב שני"_s);
  EXPECT_EQ(card->ListViewDocuments->topLevelItem(0)->text(5), made);

  // A subject emptied in the window is stored empty.
  const auto subjectOf = [&](const QString& fileName) {
    const Recordset rs = Database::open(context().paths.MainMdbPath)
                             .query(u"SELECT DOC_TEUR FROM DOCS WHERE FILE_NAME = ?"_s, {fileName});
    return rs.recordCount() == 0 ? QVariant(u"<no row>"_s) : rs.value(u"DOC_TEUR"_s);
  };
  const auto saveByToolbar = [](FormDoc* window) {
    window->Toolbar1->findChild<QAction*>(u"Save"_s)->trigger();
    QApplication::processEvents();
  };
  card->ListViewDocuments->setCurrentItem(card->ListViewDocuments->topLevelItem(0));
  press(u"Edit"_s);
  doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->TextYes[2]->text(), u"מכתב שני"_s);
  doc->TextYes[2]->setFocus();
  QTest::keyClick(doc->TextYes[2], Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(doc->TextYes[2], Qt::Key_Delete);
  shown_.clear();
  saveByToolbar(doc);
  EXPECT_TRUE(subjectOf(u"0001.docx"_s).isNull()) << subjectOf(u"0001.docx"_s).toString().toStdString();
  EXPECT_TRUE(shown_.empty());

  // A document deleted meanwhile at another station: the window says nothing was saved.
  card->ListViewDocuments->setCurrentItem(card->ListViewDocuments->topLevelItem(0));
  press(u"Edit"_s);
  doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  const QString fileName = doc->TextYes[1]->text() + doc->LabelFileType->text();
  ASSERT_EQ(test::otherStation(context().paths.MainMdbPath, u"DELETE FROM DOCS WHERE FILE_NAME = ?"_s, {fileName}),
            1);
  test::typeOver(doc->TextYes[2], u"נושא חדש"_s);
  shown_.clear();
  saveByToolbar(doc);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"לא נשמר"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(subjectOf(fileName).toString(), u"<no row>"_s);
}

// The details window still open on a document's details, "New" on the card starts a new
// document with nothing of the other: its own number and name, an empty subject, all boxes open.
TEST_F(FileCardTest, ANewDocumentTakesNothingOfTheDocumentTheWindowShowedBefore) {
  context().login.WorkDate = QDate(2024, 7, 1);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  auto press = [&](const QString& tag) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    card->ToolbarDocs->findChild<QAction*>(tag)->trigger();
  };
  press(u"New"_s);
  FormDoc* doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  doc->TextYes[2]->setText(u"מכתב ללקוח"_s);
  doc->Save();
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 1);

  card->ListViewDocuments->setCurrentItem(card->ListViewDocuments->topLevelItem(0));
  press(u"Edit"_s);
  doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  ASSERT_EQ(doc->TextYes[2]->text(), u"מכתב ללקוח"_s);
  press(u"New"_s);
  doc = loadedForm<FormDoc>();
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->MyAction, u"New"_s);
  EXPECT_EQ(doc->TextYes[0]->text(), u"0002"_s);
  EXPECT_EQ(doc->TextYes[1]->text(), u"0002"_s);
  EXPECT_EQ(doc->TextYes[2]->text(), QString());
  EXPECT_TRUE(doc->TextYes[1]->isEnabled());
  doc->Save();
  const Recordset rs = Database::open(context().paths.MainMdbPath)
                           .query(u"SELECT DOC_TEUR FROM DOCS WHERE FILE_NAME = '0002.docx'"_s);
  ASSERT_EQ(rs.recordCount(), 1);
  EXPECT_TRUE(rs.value(u"DOC_TEUR"_s).isNull()) << rs.text(u"DOC_TEUR"_s).toStdString();
}

// The attach window still open from one file and opened again for another: the file chosen,
// its subject and the deletion of its source stay with the first file; opened again for the
// same file, what was typed stays.
TEST_F(FileCardTest, TheAttachWindowOpenedForAnotherFileKeepsNothingOfTheFirst) {
  FormAttachFiles* attach = formInstance<FormAttachFiles>();
  const QString folder = context().paths.DocumentsPath;
  attach->OpenFor({45, u"000001"_s, folder + u"/000001"_s});
  attach->TextYes[0]->setText(path(u"outside/"_s));
  attach->TextYes[1]->setText(u"scan.pdf"_s);
  attach->TextYes[2]->setText(u"סריקה של תיק 1"_s);
  attach->CheckDelFileAfter->setChecked(true);
  attach->OpenFor({45, u"000001"_s, folder + u"/000001"_s});
  EXPECT_EQ(attach->TextYes[1]->text(), u"scan.pdf"_s);
  EXPECT_EQ(attach->TextYes[2]->text(), u"סריקה של תיק 1"_s);
  attach->OpenFor({45, u"000002"_s, folder + u"/000002"_s});
  EXPECT_EQ(attach->LabelTikNum->text(), u"000002"_s);
  EXPECT_EQ(attach->TextYes[1]->text(), QString());
  EXPECT_EQ(attach->TextYes[2]->text(), QString());
  EXPECT_FALSE(attach->CheckDelFileAfter->isChecked());
  EXPECT_EQ(attach->TextYes[0]->text(), path(u"outside/"_s)) << "the folder looked in stays";
  attach->close();
}

TEST_F(FileCardTest, EditingToolbarDeletesTheSelectedPartyAndAction) {
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001','01','א'), ('000001','02','ב')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  auto button = [&](const QString& tag) { return card->ToolbarActions->findChild<QAction*>(tag); };
  EXPECT_FALSE(button(u"Del"_s)->isEnabled());
  card->SSTabQuery->setCurrentIndex(1);
  EXPECT_TRUE(button(u"New"_s)->isEnabled());
  card->DBGridZocim->setCurrentIndex(card->DataZocim->index(1, 0));
  answer_ = MsgNo;
  button(u"Del"_s)->trigger();
  EXPECT_EQ(card->DataZocim->rowCount(), 2);
  answer_ = MsgYes;
  button(u"Del"_s)->trigger();
  ASSERT_EQ(card->DataZocim->rowCount(), 1);
  EXPECT_EQ(card->DataZocim->recordsetAt(0).text(u"NUMINTIK"_s), u"01"_s);

  card->SSTabQuery->setCurrentIndex(6);
  EXPECT_FALSE(button(u"New"_s)->isEnabled());
  card->SSTabQuery->setCurrentIndex(3);
  button(u"Del"_s)->trigger();
  EXPECT_EQ(card->DataPeolot->rowCount(), 0);
}

// The editing toolbar deletes the row the office chose in a list only as the list read it.
// Another workstation changed the row meanwhile: it stays, the office is told, and the list
// shows it as it now stands; a second delete, now seen, goes. One deleted there, or whose id
// another record took over, counts as deleted: the list just refreshes, the other record stays.
TEST_F(FileCardTest, EditingToolbarDeletesAListedRowOnlyAsTheListReadIt) {
  const struct {
    const char* name;
    int tab;
    QString table, shownColumn, meanwhile;
    bool changed;
    QString shownNow = u"שונה"_s;  // what the reloaded list shows in shownColumn when changed
  } cases[] = {
      {"creditor changed", 1, u"ZOCIM"_s, u"LNAME"_s, u"UPDATE ZOCIM SET LNAME = 'שונה'"_s, true},
      {"debtor changed", 2, u"HIAVIM"_s, u"LNAME"_s, u"UPDATE HIAVIM SET LNAME = 'שונה'"_s, true},
      {"action changed", 3, u"PEOLOT"_s, u"SIPOR"_s, u"UPDATE PEOLOT SET SIPOR = 'שונה'"_s, true},
      {"diary entry changed", 7, u"DIARY"_s, u"Memo"_s, u"UPDATE DIARY SET Memo = 'שונה'"_s, true},
      {"action deleted", 3, u"PEOLOT"_s, u"SIPOR"_s, u"DELETE FROM PEOLOT"_s, false},
      // Another file's action under the id of the one shown.
      {"action's id taken", 3, u"PEOLOT"_s, u"SIPOR"_s,
       u"UPDATE PEOLOT SET TikNum = '000002', NUMINTIK = '00009', SIPOR = 'שונה'"_s, false},
      {"diary entry's id taken", 7, u"DIARY"_s, u"Memo"_s, u"UPDATE DIARY SET TikNum = '000002', NUM = 8, Memo = 'שונה'"_s, false},
      {"principal changed", 4, u"KRANOT"_s, u"SCHOM"_s, u"UPDATE KRANOT SET SCHOM = 555"_s, true, u"555"_s},
      {"principal deleted", 4, u"KRANOT"_s, u"SCHOM"_s, u"DELETE FROM KRANOT"_s, false},
  };
  answer_ = MsgYes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& table : {u"ZOCIM"_s, u"HIAVIM"_s, u"PEOLOT"_s, u"DIARY"_s, u"KRANOT"_s})
      mainSql(u"DELETE FROM %1"_s.arg(table));
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',1000,'01')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001','01','לוי')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001','01','לוי')"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, SIPOR) VALUES"
            " ('000001','00001','100','2024-01-01','לוי')"_s);
    mainSql(u"INSERT INTO DIARY (NUM, TIKNUM, TAR, Memo) VALUES (7, '000001', '2024-05-01', 'לוי')"_s);
    FormQuery2* card = open(u"000001"_s, u"03"_s);
    QTabBar* tabs = card->SSTabQuery->findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(c.tab).center());
    ASSERT_EQ(card->SSTabQuery->currentIndex(), c.tab);
    QTableView* grid = c.tab == 1   ? card->DBGridZocim
                       : c.tab == 2 ? card->DBGridHiavim
                       : c.tab == 3 ? card->DBGridPeolot
                       : c.tab == 4 ? card->DBGridIndex
                                    : card->DBGridDiary;
    RecordsetModel* model = c.tab == 1   ? card->DataZocim
                            : c.tab == 2 ? card->DataHiavim
                            : c.tab == 3 ? card->DataPeolot
                            : c.tab == 4 ? card->DataKranot
                                         : card->DataDiary;
    ASSERT_EQ(model->rowCount(), 1);
    auto clickDelete = [&] {
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(0, 0)).center());
      shown_.clear();
      QAction* del = card->ToolbarActions->findChild<QAction*>(u"Del"_s);
      QTest::mouseClick(card->ToolbarActions->widgetForAction(del), Qt::LeftButton);
      QTest::qWait(20);
    };
    ASSERT_EQ(test::otherStation(mainDb(), c.meanwhile), 1);
    clickDelete();
    const auto stored = [&] {
      return Database::open(mainDb()).scalar(u"SELECT count(*) FROM %1"_s.arg(c.table)).toInt();
    };
    if (c.changed) {
      EXPECT_EQ(shown_.size(), 2u);
      EXPECT_TRUE(shown_.back().prompt.contains(u"לא נמחקה"_s)) << shown_.back().prompt.toStdString();
      EXPECT_EQ(stored(), 1);
      EXPECT_EQ(model->rowCount(), 1);
      if (model->rowCount() == 1) {
        EXPECT_EQ(model->recordsetAt(0).text(c.shownColumn), c.shownNow);
      }
      clickDelete();
      EXPECT_EQ(shown_.size(), 1u);
      EXPECT_EQ(stored(), 0);
    } else {
      EXPECT_EQ(shown_.size(), 1u) << shown_.back().prompt.toStdString();
      EXPECT_EQ(stored(), c.meanwhile.startsWith(u"DELETE"_s) ? 0 : 1) << "another record was deleted";
    }
    EXPECT_EQ(model->rowCount(), 0);
    card->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A payment deleted from the card takes the parts it was split into, as the actions window
// deletes it: the account and the lawyer-client account are as before the payment. The action
// before it and a deposit typed by hand after its parts, same day and debtor, stay.
TEST_F(FileCardTest, APaymentDeletedFromTheCardTakesItsSplit) {
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01','080','תשלום','ז','ts'),"
      " ('01','084','לפקדון','','tap'), ('01','082','לשכ\"ט','','tas')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',5000,'01')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) SELECT '000001', '01', 'לוי' WHERE NOT EXISTS "
          "(SELECT 1 FROM HIAVIM WHERE TIKNUM = '000001' AND NUMINTIK = '01')"_s);
  ActionEntry payment;
  payment.code = u"080"_s;
  payment.hiavNum = u"01"_s;
  payment.date = QDate(2024, 3, 1);
  payment.scom = 1000;
  payment.deposit = 600;
  payment.fee = 400;
  ASSERT_EQ(AddAction(mainDb(), u"000001"_s, payment), u"00002"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
          " ('000001','00005','084','01','2024-03-01',250)"_s);
  const auto stored = [&] {
    QStringList out;
    for (const QVariantList& r :
         OpenQuery(mainDb(), u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s, {}).rows())
      out << r[0].toString() + u'|' + r[1].toString() + u'|' + r[2].toString();
    return out;
  };
  ASSERT_EQ(stored(), (QStringList{u"00001|100|"_s, u"00002|080|1000"_s, u"00003|084|600"_s, u"00004|082|400"_s,
                                   u"00005|084|250"_s}));
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  const auto figures = [&] {
    return QStringList{card->LabelYetra[0]->text(), card->LabelSumPkdon->text(), card->LabelSumSct->text()};
  };
  EXPECT_EQ(figures(), (QStringList{u"4,000.00"_s, u"850.00 ש'ח"_s, u"400.00 ש'ח"_s}));

  QTabBar* tabs = card->SSTabQuery->findChild<QTabBar*>();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
  ASSERT_EQ(card->SSTabQuery->currentIndex(), 3);
  int paymentRow = -1;
  for (int r = 0; r < card->DataPeolot->rowCount(); ++r)
    if (card->DataPeolot->recordsetAt(r).text(u"NUMINTIK"_s) == u"00002"_s) paymentRow = r;
  ASSERT_GE(paymentRow, 0);
  QTest::mouseClick(card->DBGridPeolot->viewport(), Qt::LeftButton, {},
                    card->DBGridPeolot->visualRect(card->DataPeolot->index(paymentRow, 0)).center());
  answer_ = MsgYes;
  shown_.clear();
  QAction* del = card->ToolbarActions->findChild<QAction*>(u"Del"_s);
  QTest::mouseClick(card->ToolbarActions->widgetForAction(del), Qt::LeftButton);
  QTest::qWait(20);
  ASSERT_EQ(shown_.size(), 1u) << shown_.back().prompt.toStdString();
  EXPECT_EQ(stored(), (QStringList{u"00001|100|"_s, u"00005|084|250"_s}));
  EXPECT_EQ(card->DataPeolot->rowCount(), 2);
  EXPECT_EQ(card->SSTabQuery->currentIndex(), 3);
  EXPECT_EQ(figures(), (QStringList{u"5,000.00"_s, u"250.00 ש'ח"_s, u"0.00 ש'ח"_s}));
}

TEST_F(FileCardTest, EditingToolbarOpensTheEntryWindowOfTheTabOnTheSelectedRow) {
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN) VALUES ('000001','01',100,'01')"_s);
  mainSql(u"INSERT INTO DIARY (NUM, TIKNUM, TAR) VALUES (7, '000001', '2024-05-01')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  auto press = [&](int tab, const QString& tag) {
    card->SSTabQuery->setCurrentIndex(tab);
    QAction* button = card->ToolbarActions->findChild<QAction*>(tag);
    EXPECT_TRUE(button->isEnabled()) << tab << " " << tag.toStdString();
    button->trigger();
  };

  press(3, u"Update"_s);
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(loadedForm<FormPeolot>()->mode(), u"Update"_s);
  EXPECT_EQ(action->MaskEdBoxPeolot[0]->displayText(), u"00001"_s);
  EXPECT_EQ(action->LabelSogTik->text(), u"03-פסק דין"_s);
  EXPECT_EQ(action->PvsForm.data(), card);
  action->hide();

  press(4, u"New"_s);
  FormKranot* kranot = loadedForm<FormKranot>();
  ASSERT_NE(kranot, nullptr);
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Add"_s);
  EXPECT_EQ(kranot->MaskEdBoxKranot(0)->displayText(), u"02"_s);
  press(4, u"Update"_s);
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Update"_s);
  EXPECT_EQ(kranot->MaskEdBoxKranot(0)->displayText(), u"01"_s);
  EXPECT_EQ(kranot->PvsForm.data(), card);
  kranot->hide();

  press(5, u"New"_s);
  FormPskDin* judgment = loadedForm<FormPskDin>();
  ASSERT_NE(judgment, nullptr);
  EXPECT_TRUE(judgment->isVisible());
  EXPECT_EQ(loadedForm<FormPskDin>()->mode(), u"Add"_s);
  EXPECT_EQ(judgment->LabelSogTik->text(), u"03 - פסק דין"_s);
  judgment->hide();

  press(7, u"Update"_s);
  FormDiary* diary = loadedForm<FormDiary>();
  ASSERT_NE(diary, nullptr);
  EXPECT_EQ(diary->entryNum(), 7);
  EXPECT_EQ(loadedForm<FormDiary>()->mode(), u"Update"_s);
  EXPECT_EQ(diary->PvsForm.data(), card);
  diary->hide();

  press(0, u"Update"_s);
  FormFiles* files = loadedForm<FormFiles>();
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(loadedForm<FormFiles>()->mode(), u"Update"_s);
  EXPECT_EQ(files->PvsForm.data(), card);
  files->hide();

  answer_ = MsgYes;
  press(4, u"Del"_s);
  EXPECT_EQ(card->DataKranot->rowCount(), 0);
  EXPECT_EQ(shown_.back().prompt, u"האם ברצונך למחוק את קרן הזאת ?"_s);

  // A fixed-sum file has no judgment; its sums open in their own grid editor.
  context().file.CurTikNum = u"000003"_s;
  context().file.CurSogTik = u"07"_s;
  card->Fill_Query(false);
  card->SSTabQuery->setCurrentIndex(5);
  EXPECT_FALSE(card->ToolbarActions->findChild<QAction*>(u"New"_s)->isEnabled());
  press(4, u"New"_s);
  FormKranotKatzov* editor = loadedForm<FormKranotKatzov>();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->PvsForm.data(), card);
}

TEST_F(FileCardTest, JudgmentTabShowsTheFilesJudgment) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('04','שלום')"_s);
  mainSql(
      u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, TARPSK, CODEPSK, IKUL_ZMANI) VALUES"
      " ('000001','04',1234,'2023-06-30',4,1)"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  EXPECT_EQ(card->TarPskDin, QDate(2023, 6, 30));
  EXPECT_EQ(card->LabelPskMishName->text(), u"שלום"_s);
  EXPECT_EQ(card->LabelSogPskName->text(), u"מזונות רבני"_s);
  EXPECT_EQ(card->LabelIkulZmani->text(), u"כן"_s);
  EXPECT_EQ(card->LabelPsk[2]->text(), u"1234"_s);
  // A number kept as text (an import's first six characters of a dashed number) shows by the
  // number it begins with, as the letters print it.
  mainSql(u"UPDATE PSKDIN SET TIKBITMISH = '1234-0' WHERE TikNum = '000001'"_s);
  card->Fill_Query(false);
  EXPECT_EQ(card->LabelPsk[2]->text(), u"1234"_s);
  context().file.CurTikNum = u"000003"_s;
  context().file.CurSogTik = u"07"_s;
  card->Fill_Query(false);
  EXPECT_FALSE(card->TarPskDin.isValid());
  EXPECT_EQ(card->LabelPskMishName->text(), QString());
}

// The judgment panel stands on its own tab: not over "כללי" as the card opens, nor over the
// account pages, also after a bills file (which hides it) and a judgment file again were
// shown. Each tab is chosen by a click on it, as the office chooses it.
TEST_F(FileCardTest, TheJudgmentPanelShowsOnItsOwnTabOnly) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  card->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(card));
  QTabWidget* tabs = card->SSTabQuery;
  QTabBar* bar = tabs->tabBar();
  // What the card shows besides the open tab's page.
  const auto shownBesides = [&] {
    QStringList shown;
    for (int i = 0; i < tabs->count(); ++i)
      if (i != tabs->currentIndex() && tabs->widget(i)->isVisible()) shown << tabs->tabText(i);
    if (card->FramePskDin->isVisible() && !tabs->currentWidget()->isAncestorOf(card->FramePskDin))
      shown << card->FramePskDin->objectName();
    return shown.join(u", "_s).toStdString();
  };
  const auto clickTab = [&](const QString& caption) {
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->tabText(i) == caption) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
        return;
      }
    ADD_FAILURE() << "no tab " << caption.toStdString();
  };
  EXPECT_EQ(shownBesides(), "") << "as the card opens on " << tabs->tabText(tabs->currentIndex()).toStdString();
  for (int i = 0; i < tabs->count(); ++i) {
    clickTab(tabs->tabText(i));
    EXPECT_EQ(shownBesides(), "") << "on " << tabs->tabText(i).toStdString();
  }
  clickTab(u"פרטי פס\"ד"_s);
  EXPECT_TRUE(card->FramePskDin->isVisible());
  // Another file while an account page is open: a bills file, then a judgment file again.
  for (const auto& [tik, sog] : {std::pair{u"000002"_s, u"01"_s}, std::pair{u"000001"_s, u"03"_s}}) {
    for (const QString& caption : {u"דף חשבון"_s, u"דף חשבון משולב"_s, u"כללי"_s}) {
      clickTab(caption);
      context().file.CurTikNum = tik;
      context().file.CurSogTik = sog;
      card->Fill_Query(false);
      QApplication::processEvents();
      EXPECT_EQ(shownBesides(), "") << "on " << caption.toStdString() << " of file " << tik.toStdString();
    }
  }
}

TEST_F(FileCardTest, SumsTabListsThePrincipalRowsOrTheChequesWithTheirTotals) {
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
  mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('03','שכ\"ט')"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, SHITATHISHOV, REM) VALUES"
      " ('000001','01',1000,'01','1','ראשונה'), ('000001','02',1000,'03',NULL,'שנייה'),"
      " ('000001','03',500,'01','4',NULL)"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_EQ(card->DataKranot->rowCount(), 3);
  EXPECT_EQ(card->DataKranot->data(card->DataKranot->index(1, 3)).toString(), u"שכ\"ט"_s);
  EXPECT_EQ(card->LabelSumKeren->text(), u"₪ 2,670.00"_s);
  EXPECT_EQ(card->LabelRem[2]->text(), u"ראשונה"_s);
  EXPECT_EQ(card->LabelShitatHesh->text(), u"הלנת שכר - כלל (1)"_s);
  // A row without a method keeps the method shown; the next row with one shows its own.
  card->DBGridIndex->setCurrentIndex(card->DataKranot->index(1, 0));
  EXPECT_EQ(card->LabelRem[2]->text(), u"שנייה"_s);
  EXPECT_EQ(card->LabelShitatHesh->text(), u"הלנת שכר - כלל (1)"_s);
  card->DBGridIndex->setCurrentIndex(card->DataKranot->index(2, 0));
  EXPECT_EQ(card->LabelShitatHesh->text(), u"ריבית דריבית קרן צמודה  - כלל (8)"_s);

  // A bills file lists its cheques with the bank's name; a file without principal rows shows 0.00.
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12','הפועלים')"_s);
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, BANK, TARSHTAR) VALUES"
      " ('000002','01',1000,'12','2024-01-01'), ('000002','02',500.5,'99',NULL)"_s);
  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"01"_s;
  card->Fill_Query(false);
  ASSERT_EQ(card->DataChecks->rowCount(), 2);
  EXPECT_EQ(card->DataChecks->data(card->DataChecks->index(0, 5)).toString(), u"הפועלים"_s);
  EXPECT_EQ(card->DataChecks->data(card->DataChecks->index(1, 3)).toString(), u"500.50"_s);
  EXPECT_EQ(card->LabelSumCheck->text(), u"₪ 1,500.50"_s);
  context().file.CurTikNum = u"000003"_s;
  context().file.CurSogTik = u"07"_s;
  card->Fill_Query(false);
  EXPECT_EQ(card->DataKranotKazov->rowCount(), 0);
  EXPECT_EQ(card->LabelSumCheck->text(), u"0.00"_s);
}

// Moving the card to another file leaves nothing of the file it showed: the principal's
// calculation method and the lawyer-client story belong to the rows of the file shown, and a
// file without such rows shows none. The story box only shows.
TEST_F(FileCardTest, AnotherFileKeepsNothingOfTheMethodOrStoryShownBefore) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000004','03')"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HATAKH) VALUES ('01','510','התקבל מהלקוח','tl')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES"
          " ('000001','00002','510','2024-01-02',100,'הופקד אצל עורך הדין')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, SHITATHISHOV) VALUES ('000001','01',1000,'01','1')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  card->SSTabQuery->setCurrentIndex(9);
  ASSERT_TRUE(test::waitForTimers(card));  // the story follows the grid's row a moment after it moves
  ASSERT_EQ(card->TextSipor2->toPlainText(), u"הופקד אצל עורך הדין"_s);
  ASSERT_EQ(card->LabelShitatHesh->text(), u"הלנת שכר - כלל (1)"_s);
  // The story only shows: nothing typed there would be saved, so nothing can be typed.
  QTest::mouseClick(card->TextSipor2->viewport(), Qt::LeftButton);
  QTest::keyClicks(card->TextSipor2, u"abc"_s);
  EXPECT_EQ(card->TextSipor2->toPlainText(), u"הופקד אצל עורך הדין"_s);

  typeNumber(card->MaskEdBoxTik, u"000004"_s);
  ASSERT_TRUE(test::waitForTimers(card));
  ASSERT_EQ(card->LabelTik[0]->text(), u"000004"_s);
  EXPECT_EQ(card->DataHeshbon_AL->rowCount(), 0);
  EXPECT_EQ(card->TextSipor2->toPlainText(), QString());
  EXPECT_EQ(card->DataKranot->rowCount(), 0);
  EXPECT_EQ(card->LabelShitatHesh->text(), u"א"_s);
  EXPECT_EQ(card->ComboHeshov->currentIndex(), -1);
}

TEST_F(FileCardTest, GeneralFilesListEachPrincipalOnceWithTheirOwnTypesKind) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000009','09')"_s);
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09','01','חוב'), ('10','01','אחר')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009','01','01',300)"_s);
  FormQuery2* card = open(u"000009"_s, u"09"_s);
  ASSERT_EQ(card->DataKranotTvea->rowCount(), 1);
  EXPECT_EQ(card->DataKranotTvea->data(card->DataKranotTvea->index(0, 3)).toString(), u"חוב"_s);
  EXPECT_EQ(card->FrameKranotTvea->title(), u"קרנות בתיק - סה'כ = 1"_s);
  EXPECT_FALSE(card->FrameKranotTvea->isHidden());
}

// A mortgage file's debt is its deed: the principal tab lists it (a general principal left under
// the file is no part of the debt and is not listed), "עדכון" and "הוספה" open the deed window on
// the file, what it saves shows on the card, and the deed is never deleted from the list.
TEST_F(FileCardTest, AMortgageFilesPrincipalTabShowsItsDeedAndEditsItInTheDeedWindow) {
  allowInData(test::DataRule::PrincipalTable,
              "a general principal planted on the mortgage file, which its card must not show for its deed");
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000008','08')"_s);
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, SHITATHISHOV, JOINMONTHS)"
          " VALUES ('000008', 1, 'D-1', '2023-01-01', 30000, 0, '03')"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000008','01','01',50000)"_s);
  FormQuery2* card = open(u"000008"_s, u"08"_s);
  ASSERT_EQ(card->DataKranotTvea->rowCount(), 1);
  const auto cell = [&](int column) {
    return card->DataKranotTvea->data(card->DataKranotTvea->index(0, column)).toString();
  };
  EXPECT_EQ(cell(4), u"30000.00"_s);
  EXPECT_EQ(cell(3), u"משכנתא"_s);
  EXPECT_EQ(cell(7), u"D-1"_s);
  EXPECT_EQ(card->LabelSumKeren->text(), u"₪ 30,000.00"_s);

  QTest::mouseClick(card->SSTabQuery->tabBar(), Qt::LeftButton, {},
                    card->SSTabQuery->tabBar()->tabRect(4).center());
  ASSERT_EQ(card->SSTabQuery->currentIndex(), 4);
  const auto button = [&](const QString& tag) { return card->ToolbarActions->findChild<QAction*>(tag); };
  EXPECT_FALSE(button(u"Del"_s)->isEnabled());
  ASSERT_TRUE(button(u"Update"_s)->isEnabled());
  QTest::mouseClick(card->ToolbarActions->widgetForAction(button(u"Update"_s)), Qt::LeftButton);
  EXPECT_EQ(loadedForm<FormKranotKlali>(), nullptr);
  FormMeshkntaShtar* deed = loadedForm<FormMeshkntaShtar>();
  ASSERT_NE(deed, nullptr);
  EXPECT_TRUE(deed->isVisible());
  EXPECT_EQ(deed->PvsForm.data(), card);
  EXPECT_EQ(deed->LabelTik->text(), u"000008"_s);
  EXPECT_EQ(deed->MyText(1)->text(), u"30000.00"_s);
  deed->MyText(1)->setFocus();
  deed->MyText(1)->selectAll();
  QTest::keyClicks(deed->MyText(1), u"45000"_s);
  QTest::mouseClick(deed->CmdOk, Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt, u"פרטי השטר נשמרו בהצלחה!"_s);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(card->DataKranotTvea->rowCount(), 1);
  EXPECT_EQ(cell(4), u"45000.00"_s);
  EXPECT_EQ(card->LabelSumKeren->text(), u"₪ 45,000.00"_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT SUM(SCHOM) FROM KRANOT_KLALI"_s, {}).value(0).toDouble(), 50000.0);

  card->SSTabQuery->setCurrentIndex(4);
  QTest::mouseClick(card->ToolbarActions->widgetForAction(button(u"New"_s)), Qt::LeftButton);
  EXPECT_EQ(loadedForm<FormKranotKlali>(), nullptr);
  ASSERT_NE(loadedForm<FormMeshkntaShtar>(), nullptr);
  EXPECT_EQ(loadedForm<FormMeshkntaShtar>()->MyText(1)->text(), u"45000.00"_s);
}

TEST_F(FileCardTest, NumberBoxSwitchesFilesAndRefusesUnknownNumbers) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->SSTabQuery->setCurrentIndex(3);
  card->MaskEdBoxTik->setBoxText(u"99"_s);
  emit card->MaskEdBoxTik->editingFinished();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"מספר תיק לא קיים,לא חוקי !!"_s);
  EXPECT_EQ(card->MaskEdBoxTik->boxText(), u"000099"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000001"_s);

  card->MaskEdBoxTik->setBoxText(u"3"_s);
  emit card->MaskEdBoxTik->editingFinished();
  EXPECT_EQ(context().file.CurTikNum, u"000003"_s);
  EXPECT_EQ(context().file.CurSogTik, u"07"_s);
  EXPECT_EQ(card->SSTabQuery->currentIndex(), 0);
  EXPECT_FALSE(card->FrameKranotKazov->isHidden());
}

// A number typed into the card's number box and left with Tab brings that file, whatever the
// office clicked before in another window (a step button of the file window).
TEST_F(FileCardTest, ATypedNumberBringsItsFileAfterAStepButtonOfTheFileWindow) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES ('000002', '00001', '100', "
      "'2024-02-02'), ('000002', '00002', '100', '2024-02-03')"_s);
  ConnectFinanceWindows();
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  FormFiles* files = FormFiles::OpenFromCard(card);
  ASSERT_TRUE(QTest::qWaitForWindowActive(files));
  QAction* step = files->stepButton(u"kranot"_s);
  ASSERT_TRUE(step->isEnabled());
  QTest::mouseClick(files->steps->ToolbarKLT->widgetForAction(step), Qt::LeftButton);
  QApplication::processEvents();

  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  typeNumber(card->MaskEdBoxTik, u"000002"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000002"_s);
  EXPECT_EQ(card->LabelTik[0]->text(), u"000002"_s);
  EXPECT_EQ(card->LabelTik[2]->text(), u"שטרות"_s);
  EXPECT_EQ(card->DataPeolot->rowCount(), 2);
}

// A window the card opened loads the card again when it closes: the file the card shows, never
// another file that a window made current meanwhile (a number typed in the forms chooser).
TEST_F(FileCardTest, AWindowClosedReloadsTheFileTheCardShows) {
  RegisterRequestsWindows();
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  card->SSTabQuery->setCurrentIndex(3);
  card->Toolbar1->findChild<QAction*>(u"Peolot"_s)->trigger();
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  card->Toolbar1->findChild<QAction*>(u"Forms"_s)->trigger();
  auto* chooser = qobject_cast<FormTfasim*>(loadedForm<FormTfasim>());
  ASSERT_NE(chooser, nullptr);
  chooser->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(chooser));
  typeNumber(chooser->MaskEdBoxTik, u"000002"_s);
  ASSERT_EQ(context().file.CurTikNum, u"000002"_s);

  action->close();
  QApplication::processEvents();
  EXPECT_EQ(card->LabelTik[0]->text(), u"000001"_s);
  EXPECT_EQ(card->DataPeolot->rowCount(), 1);
  EXPECT_EQ(context().file.CurTikNum, u"000002"_s) << "the chooser's file stays the current one";

  // The file index opened from the card's number box (F2) moves the card to the file chosen there,
  // on the tab it shows.
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  card->MaskEdBoxTik->setFocus();
  QTest::keyClick(card->MaskEdBoxTik, Qt::Key_F2);
  auto* index = loadedForm<FormIndexFiles>();
  ASSERT_NE(index, nullptr);
  int row = -1;
  for (int r = 0; r < index->DataIndex->rowCount(); ++r)
    if (index->DataIndex->recordsetAt(r).text(u"TikNum"_s) == u"000003"_s) row = r;
  ASSERT_GE(row, 0);
  index->DBGridFiles->setCurrentIndex(index->DataIndex->index(row, 0));
  index->Choose();
  EXPECT_EQ(card->LabelTik[0]->text(), u"000003"_s);
  EXPECT_EQ(card->SSTabQuery->currentIndex(), 3);
}

// A click on a caption of the general tab opens the file's execution-office card; a file without
// an execution-office number says it has none.
TEST_F(FileCardTest, ACaptionClickOpensTheExecutionOfficeCardOfTheFile) {
  QStringList opened;
  WindowRegistry::add(u"FormTQuery2"_s, [&](const WindowRequest& r) -> QWidget* {
    opened << r.text;
    return nullptr;
  });
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  ASSERT_NE(card, nullptr);
  QTest::mouseClick(card->MyLabel[0], Qt::LeftButton);
  QTest::mouseClick(card->MyLabel[4], Qt::LeftButton);
  EXPECT_EQ(opened, (QStringList{u"0112345678"_s, u"0112345678"_s}));
  EXPECT_TRUE(shown_.empty());

  context().file.CurTikNum = u"000002"_s;
  context().file.CurSogTik = u"01"_s;
  card->Fill_Query(false);
  QTest::mouseClick(card->MyLabel[0], Qt::LeftButton);
  EXPECT_EQ(opened.size(), 2);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"תיק לא נמצא"_s);
  WindowRegistry::remove(u"FormTQuery2"_s);
}

// A number typed into the number box is taken before the card shows another tab or runs a
// command, whatever the office clicks next: a tab brings the typed file's rows, never the rows of
// the file the card held with the typed number above them; a toolbar button (which takes no
// focus) moves the card to the typed file and runs nothing on the file it held.
TEST_F(FileCardTest, ANumberTypedAndNotLeftIsTakenBeforeATabOrACommand) {
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, SIPOR) VALUES"
          " ('000002','00001','100','2024-02-02','של התיק השני')"_s);
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  const auto type = [&](const QString& number) { typeNumber(card->MaskEdBoxTik, number, false); };
  type(u"000002"_s);
  QTabBar* bar = card->SSTabQuery->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(3).center());
  QApplication::processEvents();
  EXPECT_EQ(card->LabelTik[0]->text(), u"000002"_s);
  EXPECT_EQ(card->SSTabQuery->currentIndex(), 3);
  EXPECT_EQ(card->TextSipor->toPlainText(), u"של התיק השני"_s);

  type(u"000001"_s);
  QToolBar* actions = card->ToolbarActions;
  QTest::mouseClick(actions->widgetForAction(actions->findChild<QAction*>(u"Update"_s)), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(loadedForm<FormPeolot>(), nullptr) << "no action of the file the box no longer named";
  EXPECT_EQ(card->LabelTik[0]->text(), u"000001"_s);
  EXPECT_EQ(card->SSTabQuery->currentIndex(), 0);

  type(u"000002"_s);
  card->Toolbar1->findChild<QAction*>(u"Peolot"_s)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(loadedForm<FormPeolot>(), nullptr);
  EXPECT_EQ(card->LabelTik[0]->text(), u"000002"_s);
  // Seen the file it moved to, the office runs the command on it.
  card->Toolbar1->findChild<QAction*>(u"Peolot"_s)->trigger();
  ASSERT_NE(loadedForm<FormPeolot>(), nullptr);
  EXPECT_EQ(loadedForm<FormPeolot>()->LabelTikNum->text(), u"000002"_s);
}

TEST_F(FileCardTest, DeletingAnsweredNoKeepsTheFileYesClosesTheCard) {
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  answer_ = MsgNo;
  card->CmdDel->click();
  EXPECT_EQ(context().file.CurTikNum, u"000001"_s);
  EXPECT_NE(loadedForm<FormQuery2>(), nullptr);
  answer_ = MsgYes;
  card->CmdDel->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(context().file.CurTikNum, u"000000"_s);
  EXPECT_EQ(loadedForm<FormQuery2>(), nullptr);
  EXPECT_FALSE(TikExists(mainDb(), u"000001"_s));
}

// A delete goes to the file only as the card read it: a file changed elsewhere meanwhile in what
// the office edits is loaded again and kept; a change the office does not edit, or a file already
// deleted there, does not stop it.
TEST_F(FileCardTest, TheFileIsDeletedOnlyAsTheCardReadIt) {
  const struct {
    const char* name;
    QString meanwhile;
    bool kept;  // the first delete keeps the file and loads it again
  } cases[] = {
      {"untouched", {}, false},
      {"its opening date changed", u"UPDATE TIKIM SET TARKAB = '2024-05-06' WHERE TikNum = '000001'"_s, true},
      {"its balance changed", u"UPDATE TIKIM SET KEREN = 500 WHERE TikNum = '000001'"_s, false},
      {"deleted", u"DELETE FROM TIKIM WHERE TikNum = '000001'"_s, false},
  };
  answer_ = MsgYes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM TIKIM WHERE TikNum = '000001'"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB) VALUES ('000001','03','000012','2024-02-03')"_s);
    QPointer<FormQuery2> card = open(u"000001"_s, u"03"_s);
    ASSERT_TRUE(card);
    card->show();
    if (!c.meanwhile.isEmpty()) test::otherStation(mainDb(), c.meanwhile);
    shown_.clear();
    QTest::mouseClick(card->CmdDel, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!c.kept) {
      EXPECT_EQ(shown_.size(), 1u);  // the question alone
      EXPECT_FALSE(TikExists(mainDb(), u"000001"_s));
      EXPECT_EQ(context().file.CurTikNum, u"000000"_s);
      EXPECT_TRUE(!card || !card->isVisible());
      continue;
    }
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(shown_.back().prompt.contains(u"לא נמחק"_s)) << shown_.back().prompt.toStdString();
    EXPECT_TRUE(TikExists(mainDb(), u"000001"_s));
    ASSERT_TRUE(card && card->isVisible());
    EXPECT_EQ(card->LabelTik[5]->text(), u"06/05/2024"_s);
    // Having seen it, the office deletes it again.
    QTest::mouseClick(card->CmdDel, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(TikExists(mainDb(), u"000001"_s));
    EXPECT_TRUE(!card || !card->isVisible());
  }
}


// The actions tab opens an action's linked file only when it is a document: a program stored as
// the link is refused with a word, a document opens; so does its documents tab.
TEST_F(FileCardTest, TheActionsLinkedFileOpensOnlyWhenItIsADocument) {
  test::DesktopOpens opened;
  const auto write = [&](const QString& name, const QByteArray& bytes) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);
    return f.fileName();
  };
  const QString program = write(u"מכתב.doc"_s, "#!/bin/sh\nrm -rf ~\n");
  const QString letter = write(u"מכתב.txt"_s, "שלום");
  mainSql(u"UPDATE PEOLOT SET File = ? WHERE NUMINTIK = '00001'"_s, {program});
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, File) VALUES"
          " ('000001','00002','100','2024-01-02',?)"_s,
          {letter});
  FormQuery2* card = open(u"000001"_s, u"03"_s);
  QTabBar* tabs = card->SSTabQuery->findChild<QTabBar*>();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(3).center());
  ASSERT_EQ(card->SSTabQuery->currentIndex(), 3);
  for (const auto& [file, opens] : {std::pair{program, false}, std::pair{letter, true}}) {
    SCOPED_TRACE(file.toStdString());
    int row = -1;
    for (int r = 0; r < card->DataPeolot->rowCount(); ++r)
      if (card->DataPeolot->recordsetAt(r).text(u"File"_s) == file) row = r;
    ASSERT_GE(row, 0);
    QTest::mouseClick(card->DBGridPeolot->viewport(), Qt::LeftButton, {},
                      card->DBGridPeolot->visualRect(card->DataPeolot->index(row, 0)).center());
    ASSERT_EQ(card->TextDoc->text(), file);
    shown_.clear();
    opened.paths.clear();
    QTest::mouseClick(card->ToolbarOpen->widgetForAction(card->ToolbarOpen->actions().first()), Qt::LeftButton);
    QTest::qWait(20);
    EXPECT_EQ(opened.paths, opens ? QStringList{file} : QStringList{});
    EXPECT_EQ(shown_.size(), opens ? 0u : 1u);
    if (!shown_.empty()) {
      EXPECT_TRUE(shown_.back().prompt.startsWith(u"הקובץ המקושר הוא תוכנה"_s))
          << shown_.back().prompt.toStdString();
    }
  }

  // The documents tab opens a document of the file's folder by the same rule: an attached
  // program is refused, a letter opens.
  const QString folder = context().paths.DocumentsPath + u"/000001"_s;
  QDir().mkpath(folder);
  for (const auto& [name, bytes] : {std::pair{u"setup.exe"_s, QByteArray("MZ\x90")},
                                    std::pair{u"letter.doc"_s, QByteArray("\xd0\xcf\x11\xe0")}}) {
    QFile f(folder + u'/' + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, DOC_TEUR, FILE_NAME) VALUES"
          " (1, 12, '000001', '0001', '3', 'תוכנה', 'setup.exe'), (2, 12, '000001', '0002', '1', 'מכתב', 'letter.doc')"_s);
  card->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  card = open(u"000001"_s, u"03"_s);
  ASSERT_EQ(card->ListViewDocuments->topLevelItemCount(), 2);
  for (int row : {0, 1}) {
    card->ListViewDocuments->setCurrentItem(card->ListViewDocuments->topLevelItem(row));
    shown_.clear();
    opened.paths.clear();
    card->ToolbarDocs->findChild<QAction*>(u"Open"_s)->trigger();
    QTest::qWait(20);
    if (row == 0) {
      EXPECT_EQ(opened.paths, QStringList{});
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_.back().prompt.startsWith(u"הקובץ המקושר הוא תוכנה"_s)) << shown_.back().prompt.toStdString();
    } else {
      EXPECT_EQ(opened.paths, QStringList{folder + u"/letter.doc"_s});
      EXPECT_TRUE(shown_.empty());
    }
  }
}

}  // namespace
}  // namespace gvia
