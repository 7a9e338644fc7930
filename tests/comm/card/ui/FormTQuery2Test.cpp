#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTextBlock>
#include <QTextEdit>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QXmlStreamReader>
#include <algorithm>

#include "../../mail/MailSamples.h"
#include "FormTest.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TikCardAccountTab.h"
#include "comm/card/ui/TikCardAlichTab.h"
#include "comm/card/ui/TikCardBakashaTab.h"
#include "comm/card/ui/TikCardGeneralTab.h"
#include "comm/card/ui/TikCardJudgmentTab.h"
#include "comm/card/ui/TikCardNotesTabs.h"
#include "comm/card/ui/TikCardNoticesTabs.h"
#include "comm/card/ui/TikCardPrinting.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"
#include "comm/mail/ui/FormAiroa.h"
#include "core/data/DataCleanup.h"
#include "core/data/Database.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/ui/FormDiary.h"
#include "forms/requests/ui/FormTfasim.h"

namespace gvia {

// Takes the desktop's "open" requests instead of starting programs.
class ViewerOpenedUrls : public QObject {
  Q_OBJECT
 public:
  QStringList paths;
 public slots:
  void open(const QUrl& url) { paths << url.toLocalFile(); }
};

namespace {

using namespace Qt::StringLiterals;
using test::dos;
using test::mailLine;

// An office whose communication database was filled by the mail intake from a mail file
// written by the test: one file with parties, account, principal, proceedings, a request, a
// notice and an information item; a second file with its record alone.
class FormTQuery2Test : public test::FormTest<test::OfficeTest, FormTQuery2> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    context().login.AimdaNum2 = u"01"_s;
    context().paths.MailInPath = path(u"mailin"_s);
    QDir().mkpath(context().paths.MailInPath);
    const MailFolders f = mailFolders();
    QDir().mkpath(f.rcv);
    kont().exec(u"INSERT INTO INFORM (OD_NUM, NAME) VALUES ('12345', 'כהן')"_s);
    const QByteArray t = kTik.toLatin1();
    const QByteArray amount1000 = "000000000100000", amount300 = "000000000030000";
    const QByteArrayList lines{
        mailLine(u"01"_s, u"1000"_s,
                 {{u"NUM"_s, t}, {u"K"_s, "2"}, {u"OPEN_DT"_s, "20130101"}, {u"Status"_s, "1"},
                  {u"SCHUM_HOV"_s, "000000001500.00"}, {u"IDKUN_DT_S"_s, "20140401"},
                  {u"TASH_AL_H"_s, "000000000010.00"}}),
        mailLine(u"04"_s, u"1000"_s,
                 {{u"NUM_TIK"_s, t}, {u"NUM"_s, "01"}, {u"ID"_s, "123456789"}, {u"ID_K"_s, "01"},
                  {u"F_NAME"_s, dos(u"ןד"_s)}, {u"L_NAME"_s, dos(u"יול"_s)}}),
        mailLine(u"02"_s, u"1000"_s,
                 {{u"NUM_TIK"_s, t}, {u"NUM"_s, "01"}, {u"ID"_s, "111111111"}, {u"ID_K"_s, "01"},
                  {u"F_NAME"_s, dos(u"תור"_s)}, {u"L_NAME"_s, dos(u"ןהכ"_s)}, {u"PAIL"_s, "1"}}),
        mailLine(u"02"_s, u"1000"_s,
                 {{u"NUM_TIK"_s, t}, {u"NUM"_s, "02"}, {u"ID"_s, "222222222"}, {u"ID_K"_s, "01"},
                  {u"L_NAME"_s, dos(u"יול"_s)}, {u"HAKIRA"_s, "1"}}),
        mailLine(u"07"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"ERECH_DT"_s, "20140320"}, {u"SCHUM"_s, amount300}, {u"SUG_TNUA"_s, "1"},
                  {u"KOD_TNUA"_s, "015"}, {u"ITRA_HOV"_s, "000000000070000"}, {u"TIMEX"_s, "00000002"}}),
        mailLine(u"07"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"ERECH_DT"_s, "20140101"}, {u"SCHUM"_s, amount1000}, {u"SUG_TNUA"_s, "2"},
                  {u"KOD_TNUA"_s, "000"}, {u"ITRA_HOV"_s, amount1000}, {u"TIMEX"_s, "00000001"}}),
        mailLine(u"05"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"KEREN_NUM"_s, "001"}, {u"OPEN_SCHOM"_s, amount1000},
                  {u"HOV_SCHOM"_s, amount1000}}),
        mailLine(u"06"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"KER_NUM"_s, "001"}, {u"KLAL_K"_s, "003"}, {u"FROM_DT"_s, "20130101"},
                  {u"RIB_AHOZ"_s, "00500"}}),
        mailLine(u"08"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"NUM"_s, "0000000011"}, {u"K"_s, "056"}, {u"H_NUM"_s, "01"},
                  {u"BAKASHA_DT"_s, "20140201"}, {u"SCHUM"_s, amount1000}}),
        mailLine(u"08"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"NUM"_s, "0000000012"}, {u"K"_s, "001"}, {u"H_NUM"_s, "02"},
                  {u"BAKASHA_DT"_s, "20140301"}}),
        mailLine(u"09"_s, u"6290"_s,
                 {{u"TIK_NUM"_s, t}, {u"H_NUM"_s, "01"}, {u"NUMERATOR"_s, "77"}, {u"BAKASHA_DT"_s, "20140210"},
                  {u"SIDURI"_s, "001"}, {u"TAMTZIT"_s, dos(u"השקב"_s)}}),
        mailLine(u"21"_s, u"1000"_s,
                 {{u"TIK_NUM"_s, t}, {u"ALICH_NUM"_s, "0000000011"}, {u"SUG_MEIDA"_s, "01"},
                  {u"ADDRESS"_s, dos(u"לצרה"_s)}}),
        mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, kOther.toLatin1()}, {u"K"_s, "1"}}),
    };
    const QString name = mailFileNameOf(u"12345"_s, 1, 7);
    test::writeFile(f.rcv + u'/' + name, test::mailFile(lines));
    ASSERT_EQ(ManualMail(name, QDate(2014, 5, 1)).outcome, ManualOutcome::Read);
    kont().exec(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0003', '0001', 'ת.ז.')"_s);
    ConnectTikCard();
  }
  void TearDown() override {
    delete loadedForm<FormHtmlViewer>();
    WindowRegistry::remove(u"FormTQuery2"_s);
    FormTest::TearDown();
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  FormTQuery2* openCard(const QString& tik, int tab = -1) {
    deleteClosed();
    WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, tik, nullptr, tab});
    form_ = loadedForm<FormTQuery2>();
    EXPECT_TRUE(test::waitForTimers(form_)) << "the tabs' one-shot refreshes";
    return form_;
  }
  QString label(const QString& name) { return child<QLabel>(name)->text(); }
  // A command of the remarks tab's toolbar, clicked.
  void pressRemarks(const QString& name) {
    QToolBar* bar = form_->remarks->ToolbarRemarks2;
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(name)), Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers(form_));
  }
  int rows(const QString& grid) { return child<QTableView>(grid)->model()->rowCount(); }
  QString read(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
  }
  // The page parses as XML from its first element to its last.
  void expectWellFormed(const QString& page) {
    QXmlStreamReader xml(page);
    while (!xml.atEnd()) xml.readNext();
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  }

  const QString kTik = u"0112345671"_s;
  const QString kOther = u"0299999991"_s;
};

TEST_F(FormTQuery2Test, EveryTabShowsTheFileAndASecondFileLeavesNothingOfTheFirst) {
  openCard(kTik, 5);
  EXPECT_EQ(form_->SSTabTQuery2->currentIndex(), 5);
  EXPECT_EQ(label(u"LabelTikHozlp"_s), u"01-12345-67-1"_s);
  EXPECT_EQ(label(u"LabelMainZoci"_s), u"לוי דן"_s);
  EXPECT_EQ(label(u"LabelMainHiav"_s), u"כהן רות"_s);
  EXPECT_EQ(rows(u"DBGridZocim"_s), 1);
  EXPECT_EQ(rows(u"DBGridHiavim"_s), 2);
  EXPECT_EQ(rows(u"DBGridKranot"_s), 1);
  EXPECT_EQ(rows(u"DBGridHishbon"_s), 2);  // codes missing from the code list are listed
  EXPECT_EQ(rows(u"DBGridAlich"_s), 2);
  EXPECT_EQ(rows(u"DBGridBakasha"_s), 1);
  EXPECT_EQ(rows(u"DBGridMeida"_s), 1);
  EXPECT_EQ(label(u"LabelHiov"_s), u"1,000.00"_s);
  EXPECT_EQ(label(u"LabelZecoi"_s), u"300.00"_s);
  EXPECT_EQ(label(u"LabelYetraHiovZecoi"_s), u"700.00"_s);
  EXPECT_EQ(label(u"LabelItra_Tik"_s), u"700.00"_s);
  EXPECT_EQ(label(u"LabelItra_Tik_Dt"_s), u"20/03/2014"_s);
  EXPECT_EQ(label(u"LabelPayed"_s), u"10.00"_s);
  EXPECT_EQ(label(u"LabelTik(10)"_s), u"1,500.00"_s);
  EXPECT_EQ(label(u"LabelKlal(0)"_s), u"003- פסיקת ריבית"_s);
  EXPECT_EQ(label(u"LabelKlal(4)"_s), u"% 5.00"_s);
  EXPECT_FALSE(label(u"LabelItra_Lyom"_s).startsWith(u"0.00"_s));
  // The two balances of the later date agree.
  EXPECT_EQ(label(u"LabelScum_TODAY"_s), label(u"LabelItra_Lyom"_s));
  EXPECT_FALSE(label(u"LabelMedaHaiav"_s).isEmpty());

  openCard(kOther);
  EXPECT_EQ(label(u"LabelTikHozlp"_s), u"02-99999-99-1"_s);
  for (const QString& grid : {u"DBGridZocim"_s, u"DBGridHiavim"_s, u"DBGridKranot"_s, u"DBGridHishbon"_s,
                              u"DBGridAlich"_s, u"DBGridBakasha"_s, u"DBGridMeida"_s, u"DBGridHodaot"_s})
    EXPECT_EQ(rows(grid), 0) << grid.toStdString();
  for (const QString& name : {u"LabelMainZoci"_s, u"LabelMainHiav"_s, u"LabelMtikNum"_s, u"LabelKlal(0)"_s,
                              u"LabelKlal(4)"_s, u"LabelHiavim(0)"_s, u"LabelMedaHaiav"_s, u"LabelAlich(4)"_s,
                              u"LabelHiav"_s})
    EXPECT_EQ(label(name), QString()) << name.toStdString();
  for (const QString& name : {u"LabelHiov"_s, u"LabelItra_Tik"_s, u"LabelScum_TODAY"_s, u"LabelItra_Lyom"_s,
                              u"LabelPayed"_s, u"LabelTik(10)"_s})
    EXPECT_EQ(label(name), u"0.00"_s) << name.toStdString();
  EXPECT_EQ(form_->SSTabTQuery2->tabText(3), u"שיקים"_s);

  // A number that is not there: the message, and the tabs are empty.
  openCard(kTik);
  openCard(u"0311111111"_s);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"אין מספר תיק כזה!"_s);
  EXPECT_EQ(rows(u"DBGridHiavim"_s), 0);
  EXPECT_EQ(label(u"LabelMainZoci"_s), QString());
}

// The card's balances are revalued to the working date over days the court-interest table does
// not cover: the office is told once for the load, before a card being opened is shown.
TEST_F(FormTQuery2Test, TheBalancesTellTheUncoveredDaysOnceBeforeTheCardIsShown) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2013, 12, 5);
  std::vector<bool> cardShown;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (r.prompt.contains(u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים"_s)) {
      FormTQuery2* card = loadedForm<FormTQuery2>();
      cardShown.push_back(card && card->isVisible());
    }
    return int(MsgOk);
  });
  openCard(kTik);
  ASSERT_EQ(cardShown.size(), 1u);
  EXPECT_FALSE(cardShown[0]);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(label(u"LabelScum_TODAY"_s), label(u"LabelItra_Lyom"_s));
}

// A remark saved on the card loads the card again without telling again the days the opening
// told; the card opened anew tells them again.
TEST_F(FormTQuery2Test, ARemarkSavedDoesNotTellTheUncoveredDaysAgain) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2013, 12, 5);
  const auto told = [this] {
    return std::count_if(shown_.begin(), shown_.end(), [](const MsgRequest& r) {
      return r.prompt.contains(u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים"_s);
    });
  };
  openCard(kTik);
  ASSERT_EQ(told(), 1);
  form_->SSTabTQuery2->setCurrentWidget(form_->remarks);
  QToolBar* bar = form_->remarks->ToolbarRemarks2;
  const auto press = [bar](const QString& tag) {
    QTest::mouseClick(bar->widgetForAction(bar->findChild<QAction*>(tag)), Qt::LeftButton);
  };
  press(u"New"_s);
  test::typeKeys(form_->remarks->TextRemarks2, u"נשלח מכתב"_s);
  press(u"Save"_s);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM REMARKS2 WHERE REM = 'נשלח מכתב' AND REM_DATE IS NOT NULL"_s).toInt(),
            1);
  EXPECT_EQ(form_->SSTabTQuery2->currentWidget(), form_->remarks);
  EXPECT_EQ(told(), 1) << "the save told the revaluation's notice again";
  openCard(kTik);
  EXPECT_EQ(told(), 2);
}

// The sums up to a chosen line revalue from that line's date: the days without a court-interest
// rate on that road are told too.
TEST_F(FormTQuery2Test, TheSumsToALineTellTheUncoveredDays) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2013, 12, 5);
  openCard(kTik, 5);
  shown_.clear();
  QTableView* grid = child<QTableView>(u"DBGridHishbon"_s);
  grid->setCurrentIndex(grid->model()->index(0, 0));
  child<QPushButton>(u"CmdSumToShora"_s)->click();
  EXPECT_NE(label(u"LabelScum_TODAYTnua"_s), u"0.00"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים"_s))
      << shown_[0].prompt.toStdString();
}

TEST_F(FormTQuery2Test, MainDebtorStaysDebtorOneAndTheDebtorsDetailsFollowTheList) {
  openCard(kTik, 2);
  auto* grid = child<QTableView>(u"DBGridHiavim"_s);
  grid->setCurrentIndex(grid->model()->index(1, 0));
  ASSERT_TRUE(test::waitForTimers(form_));
  EXPECT_EQ(label(u"LabelMainHiav"_s), u"כהן רות"_s);
  EXPECT_EQ(label(u"LabelHiavim(13)"_s), u"כן"_s);
  EXPECT_TRUE(form_->FrameHaky->isVisibleTo(form_));
  grid->setCurrentIndex(grid->model()->index(0, 0));
  ASSERT_TRUE(test::waitForTimers(form_));
  EXPECT_EQ(label(u"LabelHiavim(0)"_s), u"כן"_s);
  EXPECT_FALSE(form_->FrameHaky->isVisibleTo(form_));
}

// The card opens on its first tab; the debtors tab chosen afterwards shows the current debtor's
// investigation filled, not an empty frame.
TEST_F(FormTQuery2Test, TheDebtorsTabChosenAfterTheLoadShowsTheInvestigation) {
  kont().exec(u"UPDATE HAIAV SET HAKIRA = '1' WHERE NUM_TIK = ? AND NUM = '01'"_s, {kTik});
  kont().exec(u"INSERT INTO HAKY (TIK_NUM, H_NUM, NUM_HAH_RA, STATUS_BIZ, HAH_DT) VALUES (?, '01', '555', '1', '2014-03-01')"_s,
              {kTik});
  openCard(kTik);
  ASSERT_EQ(form_->SSTabTQuery2->currentIndex(), 0);
  QTabBar* bar = form_->SSTabTQuery2->tabBar();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
  ASSERT_EQ(form_->SSTabTQuery2->currentIndex(), 2);
  ASSERT_TRUE(test::waitForTimers(form_));
  EXPECT_TRUE(form_->FrameHaky->isVisibleTo(form_));
  EXPECT_EQ(label(u"LabelHaky(2)"_s), u"555"_s);
  EXPECT_EQ(label(u"LabelHaky(4)"_s), u"ההחלטה בוצעה"_s);
  EXPECT_EQ(label(u"LabelHaky(5)"_s), u"01/03/2014"_s);
}

TEST_F(FormTQuery2Test, RepeatedAccountLinesGoOnlyAfterAYes) {
  kont().exec(u"INSERT INTO TNHSH SELECT * FROM TNHSH WHERE TIK_NUM = ? AND TIMEX = '00000001'"_s, {kTik});
  openCard(kTik, 5);
  EXPECT_EQ(rows(u"DBGridHishbon"_s), 3);
  answer_ = MsgNo;
  QTest::keyClick(child<QTableView>(u"DBGridHishbon"_s), Qt::Key_F7);
  EXPECT_EQ(rows(u"DBGridHishbon"_s), 3);
  answer_ = MsgYes;
  QTest::keyClick(child<QTableView>(u"DBGridHishbon"_s), Qt::Key_F7);
  EXPECT_EQ(rows(u"DBGridHishbon"_s), 2);
  EXPECT_TRUE(shown_.back().prompt.contains(u"1"_s)) << shown_.back().prompt.toStdString();
}

TEST_F(FormTQuery2Test, RepeatedProceedingsGoOnlyAfterAYes) {
  const Database alich = Database::open(alichDatabasePath());
  alich.exec(u"INSERT INTO ALICH SELECT * FROM ALICH WHERE TIK_NUM = ? AND NUM = '0000000011'"_s, {kTik});
  openCard(kTik, 7);
  EXPECT_EQ(rows(u"DBGridAlich"_s), 3);
  answer_ = MsgNo;
  child<QPushButton>(u"CmdDelAlichDouble"_s)->click();
  EXPECT_EQ(alich.scalar(u"SELECT COUNT(*) FROM ALICH WHERE TIK_NUM = ?"_s, {kTik}).toInt(), 3);
  EXPECT_EQ(rows(u"DBGridAlich"_s), 3);
  answer_ = MsgYes;
  child<QPushButton>(u"CmdDelAlichDouble"_s)->click();
  EXPECT_EQ(alich.scalar(u"SELECT COUNT(*) FROM ALICH WHERE TIK_NUM = ?"_s, {kTik}).toInt(), 2);
  EXPECT_EQ(rows(u"DBGridAlich"_s), 2);
  EXPECT_TRUE(shown_.back().prompt.contains(u"1"_s)) << shown_.back().prompt.toStdString();
}

// A proceeding number comes in ten columns with blanks beside it. The proceeding keeps a number
// of digits as it came and any other number trimmed, its detail lines keep theirs trimmed, and its
// information items keep theirs as it came: the card finds each proceeding's detail lines and
// the debtor of each information item whatever blanks the number came with.
TEST_F(FormTQuery2Test, AProceedingsDetailLinesAndItsInformationsDebtorAreFoundWhateverBlanksItsNumberHas) {
  const QByteArray t = "0344444441";
  const QByteArray digits = "        12", lettered = dos(u"א/7       "_s);
  const QByteArrayList lines{
      mailLine(u"01"_s, u"1000"_s, {{u"NUM"_s, t}, {u"K"_s, "2"}}),
      mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, t}, {u"NUM"_s, "01"}, {u"L_NAME"_s, dos(u"ןהכ"_s)}}),
      mailLine(u"02"_s, u"1000"_s, {{u"NUM_TIK"_s, t}, {u"NUM"_s, "02"}, {u"L_NAME"_s, dos(u"יול"_s)}}),
      mailLine(u"08"_s, u"1000"_s,
               {{u"TIK_NUM"_s, t}, {u"NUM"_s, digits}, {u"H_NUM"_s, "01"}, {u"BAKASHA_DT"_s, "20140201"}}),
      mailLine(u"08"_s, u"1000"_s,
               {{u"TIK_NUM"_s, t}, {u"NUM"_s, lettered}, {u"H_NUM"_s, "02"}, {u"BAKASHA_DT"_s, "20140301"}}),
      mailLine(u"18"_s, u"1000"_s,
               {{u"TIK_NUM"_s, t}, {u"ALICH_NUM"_s, digits}, {u"LINE_NUM"_s, "001"}, {u"MELEL_50"_s, dos(u"ןושאר"_s)}}),
      mailLine(u"18"_s, u"1000"_s,
               {{u"TIK_NUM"_s, t}, {u"ALICH_NUM"_s, lettered}, {u"LINE_NUM"_s, "001"}, {u"MELEL_50"_s, dos(u"ינש"_s)}}),
      mailLine(u"21"_s, u"1000"_s, {{u"TIK_NUM"_s, t}, {u"ALICH_NUM"_s, digits}, {u"SUG_MEIDA"_s, "01"}}),
      mailLine(u"21"_s, u"1000"_s, {{u"TIK_NUM"_s, t}, {u"ALICH_NUM"_s, lettered}, {u"SUG_MEIDA"_s, "01"}}),
      // A proceeding and an item without a number: the item names no debtor.
      mailLine(u"08"_s, u"1000"_s, {{u"TIK_NUM"_s, t}, {u"H_NUM"_s, "01"}, {u"BAKASHA_DT"_s, "20140401"}}),
      mailLine(u"21"_s, u"1000"_s, {{u"TIK_NUM"_s, t}, {u"SUG_MEIDA"_s, "01"}}),
  };
  const QString name = mailFileNameOf(u"12345"_s, 2, 7);
  test::writeFile(mailFolders().rcv + u'/' + name, test::mailFile(lines));
  ASSERT_EQ(ManualMail(name, QDate(2014, 5, 2)).outcome, ManualOutcome::Read);

  openCard(QString::fromLatin1(t));
  const auto clickRow = [&](QTableView* grid, int row) {
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
    EXPECT_TRUE(test::waitForTimers(form_));
  };
  form_->SSTabTQuery2->setCurrentWidget(form_->alich);
  QTableView* proceedings = child<QTableView>(u"DBGridAlich"_s);
  ASSERT_EQ(proceedings->model()->rowCount(), 3);
  const QStringList texts{u"ראשון"_s, u"שני"_s};  // by the date of the request
  for (int row = 0; row < 2; ++row) {
    clickRow(proceedings, row);
    EXPECT_EQ(form_->alich->TextPerut->toPlainText().trimmed(), texts[row]) << "proceeding " << row;
  }
  form_->SSTabTQuery2->setCurrentWidget(form_->meida);
  QTableView* items = child<QTableView>(u"DBGridMeida"_s);
  ASSERT_EQ(items->model()->rowCount(), 3);
  const QStringList debtors{u"01 - כהן"_s, u"02 - לוי"_s, QString()};
  for (int row = 0; row < 3; ++row) {
    clickRow(items, row);
    EXPECT_EQ(label(u"LabelMedaHaiav"_s), debtors[row]) << "information item " << row;
  }
}

// The account sheet names the range its lines and totals were read with: dates moved in the
// pickers after the last filter are not printed over lines they did not choose.
TEST_F(FormTQuery2Test, TheAccountSheetNamesTheRangeItsLinesWereReadWith) {
  openCard(kTik, 5);
  TikCardAccountTab* account = form_->account;
  account->DTPickerTnhsh[0]->setDate(QDate(2014, 3, 1));
  account->DTPickerTnhsh[1]->setDate(QDate(2014, 5, 31));
  QTest::mouseClick(account->CmdTnhshErekhDT, Qt::LeftButton);
  ASSERT_TRUE(test::waitForTimers(form_));
  EXPECT_EQ(rows(u"DBGridHishbon"_s), 1);  // the line of 20/03/2014 alone
  account->DTPickerTnhsh[0]->setDate(QDate(2014, 2, 2));
  account->DTPickerTnhsh[1]->setDate(QDate(2014, 2, 3));
  auto* print = form_->Toolbar1->findChild<QAction*>(u"Print"_s);
  ASSERT_NE(print, nullptr);
  QTest::mouseClick(form_->Toolbar1->widgetForAction(print), Qt::LeftButton);
  ReportPreview* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) preview = p;
  ASSERT_NE(preview, nullptr);
  QStringList texts;
  for (int page = 0; page < preview->pageCount(); ++page)
    for (const report::PlacedText& t : preview->document().page(page).texts) texts << t.text;
  EXPECT_TRUE(texts.contains(u"01/03/2014"_s) && texts.contains(u"31/05/2014"_s)) << texts.join(u" | "_s).toStdString();
  EXPECT_FALSE(texts.contains(u"02/02/2014"_s) || texts.contains(u"03/02/2014"_s));
  delete preview;
}

TEST_F(FormTQuery2Test, PagesAreWellFormedUtf8WithHostileValuesEscaped) {
  kont().exec(u"UPDATE HAIAV SET L_NAME = '<b>כהן & בניו</b>' WHERE NUM_TIK = ? AND NUM = '01'"_s, {kTik});
  kont().exec(u"UPDATE ZOCI SET L_NAME = 'לוי\"<script>' WHERE NUM_TIK = ?"_s, {kTik});
  openCard(kTik, 2);
  form_->toolbarCommand(u"Print"_s);
  const QString hiav = read(form_->lastPage());
  EXPECT_TRUE(form_->lastPage().endsWith(u"TikHaiav.html"_s));
  EXPECT_TRUE(hiav.contains(u"<meta charset='utf-8'/>"_s));
  EXPECT_TRUE(hiav.contains(u"&lt;b&gt;כהן &amp; בניו&lt;/b&gt;"_s)) << hiav.toStdString();
  EXPECT_FALSE(hiav.contains(u"<b>כהן"_s));
  expectWellFormed(hiav);

  for (const auto& [tab, tag, file] :
       {std::tuple{6, u"Print"_s, u"TikAlich.html"_s}, std::tuple{6, u"Table"_s, u"TikAlichim.html"_s},
        std::tuple{7, u"Print"_s, u"TikBakasha.html"_s}, std::tuple{9, u"Table"_s, u"TikMeida.html"_s}}) {
    form_->SSTabTQuery2->setCurrentIndex(tab);
    form_->toolbarCommand(tag);
    ASSERT_TRUE(form_->lastPage().endsWith(file)) << file.toStdString();
    const QString page = read(form_->lastPage());
    EXPECT_FALSE(page.contains(u"<script>"_s)) << file.toStdString();
    expectWellFormed(page);
  }
  // The request page back in the viewer, its order button visible; pressing it turns the order.
  form_->SSTabTQuery2->setCurrentIndex(7);
  form_->toolbarCommand(u"Print"_s);
  FormHtmlViewer* viewer = loadedForm<FormHtmlViewer>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->FlipHahlata->isVisible());
  EXPECT_EQ(form_->BakashaViewMode, u"ProtHah"_s);
  viewer->FlipHahlata->trigger();
  EXPECT_EQ(form_->BakashaViewMode, u"HahProt"_s);
  EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"בקשה"_s));
}

// The order button belongs to the request page: a proceeding, the debtor or the information
// shown next in the same viewer hides it, so that it cannot replace the page being read.
TEST_F(FormTQuery2Test, TheOrderButtonShowsWithTheRequestPageOnly) {
  openCard(kTik, 7);
  form_->toolbarCommand(u"Print"_s);
  FormHtmlViewer* viewer = loadedForm<FormHtmlViewer>();
  ASSERT_NE(viewer, nullptr);
  ASSERT_TRUE(viewer->FlipHahlata->isVisible());
  for (const auto& [tab, tag, file] :
       {std::tuple{6, u"Print"_s, u"TikAlich.html"_s}, std::tuple{2, u"Print"_s, u"TikHaiav.html"_s},
        std::tuple{9, u"Table"_s, u"TikMeida.html"_s}}) {
    form_->SSTabTQuery2->setCurrentIndex(7);
    form_->toolbarCommand(u"Print"_s);
    form_->SSTabTQuery2->setCurrentIndex(tab);
    form_->toolbarCommand(tag);
    ASSERT_TRUE(viewer->HtmlFileName.endsWith(file)) << file.toStdString();
    EXPECT_FALSE(viewer->FlipHahlata->isVisible()) << file.toStdString();
  }
}

// A request heard with no decision yet: the page opened to read it ("הגדל חלון") holds the
// hearing's protocol, in either order.
TEST_F(FormTQuery2Test, TheRequestPageShowsTheProtocolOfARequestWithoutADecision) {
  ASSERT_EQ(kont().scalar(u"SELECT COUNT(*) FROM HAHLATA WHERE TIK_NUM = ?"_s, {kTik}).toInt(), 0);
  kont().exec(
      u"INSERT INTO PROT (TIK_NUM, BAK_NUMER, SIDURI, PROT_L1, PROT_L2) VALUES "
      "(?, '77', '002', 'החייב לא', 'התייצב'), (?, '77', '001', 'הדיון', 'התקיים')"_s,
      {kTik, kTik});
  openCard(kTik, 7);
  QTest::mouseClick(child<QPushButton>(u"CmdChooseBakasha"_s), Qt::LeftButton);
  ASSERT_TRUE(form_->lastPage().endsWith(u"TikBakasha.html"_s));
  QString page = read(form_->lastPage());
  EXPECT_TRUE(page.contains(u"פרוטוקול דיון"_s)) << page.toStdString();
  EXPECT_LT(page.indexOf(u"הדיון התקיים"_s), page.indexOf(u"החייב לא התייצב"_s));
  EXPECT_GE(page.indexOf(u"הדיון התקיים"_s), 0);

  FormHtmlViewer* viewer = loadedForm<FormHtmlViewer>();
  ASSERT_NE(viewer, nullptr);
  viewer->FlipHahlata->trigger();
  EXPECT_EQ(form_->BakashaViewMode, u"HahProt"_s);
  page = read(form_->lastPage());
  EXPECT_TRUE(page.contains(u"הדיון התקיים"_s)) << page.toStdString();
  EXPECT_FALSE(page.contains(u"החלטה"_s));
}

// A request filed against two debtors of the file is listed once for each; its page and its
// view show the lines of the debtor listed, each once, never the other debtor's lines as well.
TEST_F(FormTQuery2Test, ARequestOfTwoDebtorsShowsEachDebtorsOwnLinesOnce) {
  kont().exec(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K, SIDURI, TAMTZIT)"
              " SELECT TIK_NUM, '02', NUMERATOR, BAKASHA_DT, MEGISH_K, '001', 'עיקול אצל החייב השני'"
              " FROM BAKASHA WHERE TIK_NUM = ? AND NUMERATOR = '77'"_s,
              {kTik});
  kont().exec(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K, SIDURI, TAMTZIT)"
              " SELECT TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K, '002', 'והמשך לחייב הראשון'"
              " FROM BAKASHA WHERE TIK_NUM = ? AND NUMERATOR = '77' AND H_NUM = '01'"_s,
              {kTik});
  openCard(kTik, 7);
  auto* grid = child<QTableView>(u"DBGridBakasha"_s);
  ASSERT_EQ(grid->model()->rowCount(), 2);
  for (int row = 0; row < 2; ++row) {
    grid->setCurrentIndex(grid->model()->index(row, 0));
    ASSERT_TRUE(test::waitForTimers(form_));
    const QString debtor = form_->bakasha->model->recordsetAt(row).text(u"H_NUM"_s);
    SCOPED_TRACE(debtor.toStdString());
    const QString own = debtor == u"01"_s ? u"והמשך לחייב הראשון"_s : u"עיקול אצל החייב השני"_s;
    const QString other = debtor == u"01"_s ? u"עיקול אצל החייב השני"_s : u"והמשך לחייב הראשון"_s;
    const QString view = form_->RTB->toPlainText();
    EXPECT_EQ(view.count(own), 1) << view.toStdString();
    EXPECT_FALSE(view.contains(other)) << view.toStdString();
    QTest::mouseClick(child<QPushButton>(u"CmdChooseBakasha"_s), Qt::LeftButton);
    const QString page = read(form_->lastPage());
    EXPECT_EQ(page.count(own), 1) << page.toStdString();
    EXPECT_FALSE(page.contains(other)) << page.toStdString();
  }
}

// Request 77 filed on 01/01/2024 and again on 01/03/2024, and once with no date: the list shows
// three filings, and the view, the summary box and the request page of each show its own lines
// only, never another filing's.
TEST_F(FormTQuery2Test, EachFilingOfARequestNumberShowsItsOwnLinesOnly) {
  kont().exec(u"DELETE FROM BAKASHA WHERE TIK_NUM = ?"_s, {kTik});
  const struct {
    QVariant date;
    const char* first;
    const char* second;
  } filings[] = {{u"2024-01-01"_s, "עיקול משכורת", "אצל מעביד א"},
                 {u"2024-03-01"_s, "עיקול חשבון", "בבנק ב"},
                 {QVariant(), "עיקול רכב", "ברשות הרישוי"}};
  for (const auto& f : filings)
    for (const auto& [siduri, text] : {std::pair{"001", f.first}, std::pair{"002", f.second}})
      kont().exec(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, MEGISH_K, SIDURI, TAMTZIT)"
                  " VALUES (?, '01', '77', ?, '1', ?, ?)"_s,
                  {kTik, f.date, QString::fromLatin1(siduri), QString::fromUtf8(text)});
  openCard(kTik, 7);
  auto* grid = child<QTableView>(u"DBGridBakasha"_s);
  ASSERT_EQ(grid->model()->rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    grid->setCurrentIndex(grid->model()->index(row, 0));
    ASSERT_TRUE(test::waitForTimers(form_));
    const QVariant date = form_->bakasha->model->recordsetAt(row).value(u"BAKASHA_DT"_s);
    const auto own = std::find_if(std::begin(filings), std::end(filings), [&](const auto& f) {
      return f.date.isNull() ? date.isNull() : !date.isNull() && dateFromStorage(date) == dateFromStorage(f.date);
    });
    ASSERT_NE(own, std::end(filings));
    SCOPED_TRACE(own->first);
    const QString lines = QString::fromUtf8(own->first) + u' ' + QString::fromUtf8(own->second);
    form_->ShowBakasha();
    QTest::mouseClick(child<QPushButton>(u"CmdChooseBakasha"_s), Qt::LeftButton);
    const QString view = form_->RTB->toPlainText(), box = form_->TextTamzit->text(), page = read(form_->lastPage());
    EXPECT_EQ(box, u"      בהקשה      "_s + lines);
    for (const auto& f : filings) {
      const bool mine = &f == own;
      for (const char* text : {f.first, f.second}) {
        EXPECT_EQ(view.count(QString::fromUtf8(text)), mine ? 1 : 0) << text << "\n" << view.toStdString();
        EXPECT_EQ(page.count(QString::fromUtf8(text)), mine ? 1 : 0) << text;
      }
    }
  }
}

// An address reported for each of the two debtors: "הדפס -> כל השורות" on the information tab,
// standing on debtor 02's item as after the load, names each item's own debtor; "שורה נוכחית"
// names the current item's debtor once.
TEST_F(FormTQuery2Test, EveryInformationItemOfThePageNamesItsOwnDebtor) {
  const QVariant ratz = kont().scalar(u"SELECT RATZ_IN_TIK FROM MEIDA WHERE TIK_NUM = ?"_s, {kTik});
  kont().exec(u"INSERT INTO MEIDA (TIK_NUM, ALICH_NUM, RATZ_IN_TIK, SUG_MEIDA, ADDRESS) "
              "VALUES (?, '0000000012', ?, 1, 'יפו')"_s,
              {kTik, ratz.toLongLong() + 1});
  openCard(kTik);
  QTabBar* tabs = form_->SSTabTQuery2->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(9).center());
  ASSERT_EQ(form_->SSTabTQuery2->currentWidget(), form_->meida);
  ASSERT_TRUE(test::waitForTimers(form_));
  ASSERT_EQ(label(u"LabelMedaHaiav"_s), u"02 - לוי"_s);
  const QString caption = u"המידע קשור לחייב : "_s;

  form_->findChild<QAction*>(u"Table"_s)->trigger();
  ASSERT_TRUE(form_->lastPage().endsWith(u"TikMeida.html"_s));
  QString page = read(form_->lastPage());
  const qsizetype first = page.indexOf(caption + u"01 - רות כהן"_s);
  ASSERT_GE(first, 0) << page.toStdString();
  EXPECT_LT(first, page.indexOf(u"הרצל"_s));
  EXPECT_LT(page.indexOf(u"הרצל"_s), page.indexOf(caption + u"02 - לוי"_s));
  EXPECT_LT(page.indexOf(caption + u"02 - לוי"_s), page.indexOf(u"יפו"_s));
  EXPECT_EQ(page.count(caption), 2);

  form_->findChild<QAction*>(u"Record"_s)->trigger();
  page = read(form_->lastPage());
  EXPECT_EQ(page.count(caption), 1);
  EXPECT_LT(page.indexOf(caption + u"02 - לוי"_s), page.indexOf(u"יפו"_s));
  EXPECT_FALSE(page.contains(u"הרצל"_s));
}

TEST_F(FormTQuery2Test, TheViewerPrintsThePageThenOpensItsFileAndNamesAMissingOne) {
  {
    FormHtmlViewer fresh;
    EXPECT_EQ(fresh.windowTitle(), u"הצגה"_s);
    auto names = [&](const QString& menu) {
      QStringList out;
      for (QAction* a : fresh.findChild<QMenu*>(menu)->actions())
        out << (a->isSeparator() ? u"-"_s : a->objectName() + u'=' + a->text());
      return out;
    };
    EXPECT_EQ(names(u"HtmlFile"_s), (QStringList{u"HtmlPrint=הדפס"_s, u"-"_s, u"HtmlEnd=סיום"_s}));
    EXPECT_EQ(names(u"HtmlEdit"_s),
              (QStringList{u"HtmlSelAll=בחר הכל"_s, u"HtmlCopy=העתק"_s, u"-"_s, u"HtmlFind=חפש"_s}));
  }
  ViewerOpenedUrls opened;
  QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
  struct Restore {
    HtmlViewer::PrintDialog dialog = HtmlViewer::printDialog();
    ~Restore() {
      HtmlViewer::printDialog() = dialog;
      QDesktopServices::unsetUrlHandler(u"file"_s);
    }
  } restore;
  int asked = 0;
  HtmlViewer::printDialog() = [&](QPrinter&, QWidget*) {
    ++asked;
    return false;
  };

  openCard(kTik);
  form_->SSTabTQuery2->setCurrentIndex(6);
  form_->toolbarCommand(u"Print"_s);
  FormHtmlViewer* viewer = loadedForm<FormHtmlViewer>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->windowTitle(), u"הליך בתיק הוצל'פ"_s);
  ASSERT_TRUE(viewer->HtmlFileName.endsWith(u"TikAlich.html"_s));
  EXPECT_EQ(viewer->HtmlFileName, form_->lastPage());

  viewer->findChild<QAction*>(u"HtmlPrint"_s)->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(opened.paths, QStringList{viewer->HtmlFileName});

  // The page's file is gone: the print is still offered, then the missing file is named.
  const size_t before = shown_.size();
  ASSERT_TRUE(QFile::remove(viewer->HtmlFileName));
  viewer->findChild<QAction*>(u"Print"_s)->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(opened.paths.size(), 1);
  ASSERT_EQ(shown_.size(), before + 1);
  EXPECT_EQ(shown_.back().prompt, u"קובץ לא קיים!"_s);
  EXPECT_EQ(shown_.back().title, u"פתיחה"_s);

  viewer->findChild<QAction*>(u"HtmlEnd"_s)->trigger();
  EXPECT_FALSE(viewer->isVisible());
}

TEST_F(FormTQuery2Test, OpenedFromTheDiaryListItReturnsThereAndTheInternalFileLinks) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000321', '02', ?)"_s, {kTik});
  openCard(kTik);
  EXPECT_EQ(label(u"LabelMtikNum"_s), u"000321"_s);
  EXPECT_EQ(form_->TikPnemeSogTik, u"02"_s);
  QWidget list;
  list.setObjectName(u"FormDiaryList"_s);
  WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{&list, {}, kTik});
  form_->close();
  EXPECT_TRUE(list.isVisible());
}

TEST_F(FormTQuery2Test, TheEventsReportsCheckOpensTheCardOnTheEventsTab) {
  auto* report = new FormAiroa;
  const QStringList names{u"LISHKA"_s, u"MIS"_s, u"LINE"_s, u"TIK"_s, u"CODE"_s, u"YESHOT_BDIKA"_s};
  report->setEvents(Recordset(names, {{u"07"_s, u"001"_s, 5, kTik, u"1000"_s, u"08-02"_s}}));
  QAction* check = nullptr;
  for (QAction* a : report->findChildren<QAction*>())
    if (a->data().toString() == u"Check"_s) check = a;
  ASSERT_NE(check, nullptr);
  ASSERT_TRUE(check->isEnabled());
  check->trigger();
  form_ = loadedForm<FormTQuery2>();
  ASSERT_NE(form_, nullptr);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->SSTabTQuery2->currentIndex(), 6);  // record type 08: the proceedings
  EXPECT_EQ(label(u"LabelTikHozlp"_s), u"01-12345-67-1"_s);
  delete report;
}

TEST_F(FormTQuery2Test, RequestFormsGoToTheInternalFileWithTodaysDebt) {
  openCard(kTik);
  form_->toolbarCommand(u"Forms"_s);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"לתיק הוצל'פ זה לא קיים תיק פנימי , תדאג להעביר תיק זה ."_s);
  EXPECT_EQ(loadedForm<FormTfasim>(), nullptr);

  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000321', '02', ?)"_s, {kTik});
  openCard(kTik);
  form_->ComboYetraShow->setCurrentIndex(2);  // the printed sheet's choice does not matter here
  form_->toolbarCommand(u"Forms"_s);
  FormTfasim* forms = loadedForm<FormTfasim>();
  ASSERT_NE(forms, nullptr);
  EXPECT_EQ(forms->PvsForm, form_);
  EXPECT_EQ(context().file.CurTikNum, u"000321"_s);
  ASSERT_TRUE(form_->data->figures.balance1.has_value());
  EXPECT_DOUBLE_EQ(forms->ScomToday, *form_->data->figures.balance1);
  // No price index in this office: the file record's 1,500 (of the later date) stands for the
  // last line's 700.
  EXPECT_DOUBLE_EQ(forms->ScomToday, 1500.0);
  delete forms;

  // A diary entry for the same internal file.
  form_->toolbarCommand(u"Remind"_s);
  FormDiary* diary = loadedForm<FormDiary>();
  ASSERT_NE(diary, nullptr);
  EXPECT_EQ(diary->PvsForm, form_);
  EXPECT_EQ(diary->findChild<MaskEdBox*>(u"MyMaskEdBox(2)"_s)->boxText(), u"000321"_s);
  EXPECT_EQ(loadedForm<FormDiary>()->mode(), u"Add"_s);
  delete diary;
}

TEST_F(FormTQuery2Test, PrintedSheetsDrawTheDebtorsAndTheProceedingsUnderTheCardsHeader) {
  openCard(kTik, 2);
  const QString debtors = path(u"debtors.pdf"_s), proceedings = path(u"proceedings.pdf"_s);
  {
    QPdfWriter pdf(debtors);
    form_->PrintHiavim(&pdf);
  }
  const QString d = test::pdfText(debtors);
  EXPECT_TRUE(d.contains(u"חייבים בתיק"_s)) << d.toStdString();
  EXPECT_TRUE(d.contains(u"111111111"_s));
  EXPECT_TRUE(d.contains(u"222222222"_s));
  EXPECT_TRUE(d.contains(u"01-12345-67-1"_s));
  {
    QPdfWriter pdf(proceedings);
    form_->PrintAlichim_old(&pdf);
  }
  const QString a = test::pdfText(proceedings);
  EXPECT_TRUE(a.contains(u"הליך/ים בתיק"_s)) << a.toStdString();
  EXPECT_TRUE(a.contains(u"0000000011"_s));
  EXPECT_TRUE(a.contains(u"0000000012"_s));
  EXPECT_EQ(form_->AlichPrintIndex, 1);
}

// Long details of a proceeding are printed over as many lines as they need, all on the sheet.
TEST_F(FormTQuery2Test, AProceedingsLongDetailsStayOnTheSheet) {
  for (const QString& alich : {u"0000000011"_s, u"0000000012"_s})
    for (int line = 1; line <= 8; ++line)
      kont().exec(u"INSERT INTO PERUT (TIK_NUM, ALICH_NUM, LINE_NUM, MELEL_50) VALUES (?, ?, ?, ?)"_s,
                  {kTik, alich, line, u"עיקול משכורת אצל המעסיק בסניף הראשי %1 סוף"_s.arg(7000 + line)});
  openCard(kTik, 7);
  const QString pdf = path(u"proceeding.pdf"_s);
  {
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A4));
    form_->printing->PrintAlich_old(&writer);
  }
  const QString printed = test::pdfText(pdf);
  for (int line = 1; line <= 8; ++line)
    EXPECT_TRUE(printed.contains(QString::number(7000 + line))) << line << printed.toStdString();
  EXPECT_EQ(test::pdfWordsOffTheSheet(pdf, 2100), QStringList());
}

// The debtors list in blue, a new page after six debtors (an investigated debtor counts twice),
// and the whole list again from a new page for each copy.
TEST_F(FormTQuery2Test, TheDebtorsListIsBlueSixDebtorsAPageAndOnceForEachCopy) {
  for (int n = 3; n <= 10; ++n)
    kont().exec(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID, L_NAME) VALUES (?, ?, ?, 'לוי')"_s,
                {kTik, u"%1"_s.arg(n, 2, 10, QChar(u'0')), u"9000000%1"_s.arg(n, 2, 10, QChar(u'0'))});
  openCard(kTik, 2);
  const QString one = path(u"one.pdf"_s), two = path(u"two.pdf"_s);
  {
    QPdfWriter pdf(one);
    form_->PrintHiavim(&pdf);
  }
  // 01, 02 (investigated: two), 03, 04, 05 make six; a page of the blocks' height would take 06 too.
  const QStringList pages = test::pdfText(one).split(u'\f');
  ASSERT_EQ(test::pdfPageCount(one), 2);
  EXPECT_TRUE(pages[0].contains(u"900000005"_s) && !pages[0].contains(u"900000006"_s)) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains(u"900000006"_s) && pages[1].contains(u"900000010"_s));
  form_->PrintCopies = 2;
  {
    QPdfWriter pdf(two);
    form_->PrintHiavim(&pdf);
  }
  EXPECT_EQ(test::pdfPageCount(two), 4);
  EXPECT_TRUE(test::pdfText(two).split(u'\f').value(2).contains(u"חייבים בתיק"_s));

  QImage sheet(800, 1100, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  form_->PrintHiavim(&sheet);
  int blue = 0, red = 0;
  for (int y = 0; y < sheet.height(); ++y)
    for (int x = 0; x < sheet.width(); ++x) {
      const QColor c = sheet.pixelColor(x, y);
      blue += c.blue() > 200 && c.red() < 60 && c.green() < 60;
      red += c.red() > 200 && c.blue() < 60;
    }
  EXPECT_GT(blue, 500);
  EXPECT_EQ(red, 0);
}

// The card's image on the printer without its toolbar, which comes back afterwards; the account
// to a workbook that the desktop opens.
TEST_F(FormTQuery2Test, TheCardsImageAndTheAccountsWorkbook) {
  openCard(kTik, 5);
  QImage page(800, 1100, QImage::Format_RGB32);
  page.fill(Qt::white);
  form_->PrintCardImage(&page);
  int inked = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x) inked += page.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_GT(inked, 10000);
  EXPECT_TRUE(form_->Toolbar1->isVisible());

  ViewerOpenedUrls opened;
  QDesktopServices::setUrlHandler(u"file"_s, &opened, "open");
  form_->toolbarCommand(u"HishbonToExcel"_s);
  QDesktopServices::unsetUrlHandler(u"file"_s);
  ASSERT_EQ(opened.paths.size(), 1);
  ASSERT_TRUE(opened.paths[0].endsWith(u".xlsx"_s));
  QProcess unzip;
  unzip.start(u"unzip"_s, {u"-p"_s, opened.paths[0], u"xl/worksheets/sheet1.xml"_s});
  unzip.waitForFinished();
  const QString sheet = QString::fromUtf8(unzip.readAllStandardOutput());
  EXPECT_TRUE(sheet.contains(u"<v>1000</v>"_s) && sheet.contains(u"<v>300</v>"_s)) << sheet.toStdString();
  QFile::remove(opened.paths[0]);
}

TEST_F(FormTQuery2Test, RequestViewLinesSummaryAndProceedingSheetFollowTheCurrentRows) {
  openCard(kTik, 7);
  // Each text a paragraph of its own: font, size, weight, underline and alignment as given.
  QTextEdit box;
  form_->FillRichLine(&box, u"כותרת"_s, u"Arial"_s, 12, true, true, 2);
  form_->FillRichLine(&box, u"גוף"_s, u"David"_s, 10, false, false, 0);
  EXPECT_EQ(box.toPlainText(), u"כותרת\nגוף\n"_s);
  const QTextBlock first = box.document()->firstBlock(), second = first.next();
  EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(second.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft | Qt::AlignAbsolute);
  const QTextCharFormat head = first.begin().fragment().charFormat(), body = second.begin().fragment().charFormat();
  EXPECT_TRUE(head.fontWeight() == QFont::Bold && head.fontUnderline());
  EXPECT_EQ(head.fontPointSize(), 12);
  EXPECT_EQ(body.fontFamilies().toStringList(), QStringList{u"David"_s});
  EXPECT_TRUE(body.fontWeight() == QFont::Normal && !body.fontUnderline());

  // The card's request view is drawn through it: a centred bold heading, then the request's text.
  const QTextBlock heading = form_->RTB->document()->firstBlock();
  EXPECT_TRUE(heading.text().startsWith(u" בקשה - תאריך: "_s)) << heading.text().toStdString();
  EXPECT_EQ(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(heading.begin().fragment().charFormat().fontWeight(), QFont::Bold);

  // The summary of the current request.
  const QString tamtzit = kont().scalar(u"SELECT TAMTZIT FROM BAKASHA WHERE NUMERATOR = '77'"_s).toString();
  ASSERT_FALSE(tamtzit.isEmpty());
  form_->ShowBakasha();
  EXPECT_EQ(form_->TextTamzit->text(), u"      בהקשה      "_s + tamtzit);
  openCard(kOther);
  EXPECT_EQ(form_->TextTamzit->text(), QString());
  form_->ShowBakasha();
  EXPECT_EQ(form_->TextTamzit->text(), QString());
  form_->Choose_Alich();  // no proceeding: no sheet
  const auto shownReport = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) return p;
    return static_cast<ReportPreview*>(nullptr);
  };
  EXPECT_EQ(shownReport(), nullptr);

  // The sheet of the current proceeding.
  openCard(kTik, 6);
  form_->Choose_Alich();
  ReportPreview* preview = shownReport();
  ASSERT_NE(preview, nullptr);
  delete preview;
}

// Each tab lists its own rows of the file shown: the remarks and this workstation's reminders
// (the last one current), the notices, and for a file on bills the cheques with their total;
// a saved remark and a reminder marked done (F9) load the card again on their own tab.
TEST_F(FormTQuery2Test, EachTabListsItsOwnRowsAndTheNotesTabsReloadOnThemselves) {
  kont().exec(u"INSERT INTO REMARKS2 (TIK_NUM, H_Z, H_Z_NUM, REM_DATE, REM_TIME, REM, AIMDA_NUM) VALUES "
              u"(?, 'ח', '01', ?, '09:00:00', 'ראשונה', '01'), (?, 'ז', '01', ?, '10:00:00', 'שנייה', '01')"_s,
              {kTik, QDate(2014, 5, 2), kTik, QDate(2014, 5, 3)});
  kont().exec(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES "
              u"(?, ?, '09:30:00', 'להתקשר', '01'), (?, ?, '11:00:00', 'של עמדה אחרת', '02')"_s,
              {kTik, QDate(2014, 6, 2), kTik, QDate(2014, 6, 3)});
  kont().exec(u"INSERT INTO HODAOT (TIK_NUM, HODA_NUM, HODA_DT, MELEL_HOD) VALUES (?, '5', ?, 'נמסרה')"_s,
              {kTik, QDate(2014, 4, 1)});
  kont().exec(u"INSERT INTO \"CHECK\" (TIK_NUM, SHTAR_NUM, SHTAR_SCHO) VALUES (?, '2', 250.5), (?, '1', 100)"_s,
              {kOther, kOther});

  openCard(kTik);
  EXPECT_EQ(form_->remarks->model->rowCount(), 2);
  EXPECT_EQ(form_->remarks->TextRemarks2->toPlainText(), u"שנייה"_s);
  EXPECT_EQ(form_->remarks->ComboPickRem->currentIndex(), 1);  // a creditor's remark
  ASSERT_EQ(form_->remind->model->rowCount(), 1);
  EXPECT_EQ(form_->remind->TextRemind->toPlainText(), u"להתקשר"_s);
  EXPECT_EQ(form_->hodaot->model->rowCount(), 1);
  EXPECT_EQ(form_->hodaot->TextHoda->toPlainText(), u"נמסרה"_s);
  EXPECT_EQ(form_->judgment->checksModel->rowCount(), 0);

  form_->SSTabTQuery2->setCurrentIndex(0);
  QTest::keyClick(form_->remind->DBGridRemind, Qt::Key_F9);
  EXPECT_EQ(kont().scalar(u"SELECT SIMON FROM REMIND WHERE REM = 'להתקשר'"_s).toString(), u"*"_s);
  EXPECT_EQ(form_->SSTabTQuery2->currentIndex(), 11);
  EXPECT_EQ(form_->remind->model->rowCount(), 1);

  form_->SSTabTQuery2->setCurrentIndex(0);
  form_->remarks->remarks2Command(u"New"_s);
  form_->remarks->TextRemarks2->setPlainText(u"שלישית"_s);
  form_->remarks->remarks2Command(u"Save"_s);
  EXPECT_EQ(form_->SSTabTQuery2->currentIndex(), 10);
  EXPECT_EQ(form_->remarks->model->rowCount(), 3);
  EXPECT_TRUE(form_->remarks->TextRemarks2->isReadOnly());

  openCard(kOther);
  EXPECT_EQ(form_->remarks->model->rowCount(), 0);
  EXPECT_EQ(form_->remind->model->rowCount(), 0);
  EXPECT_EQ(form_->hodaot->model->rowCount(), 0);
  ASSERT_EQ(form_->judgment->checksModel->rowCount(), 2);
  EXPECT_EQ(form_->judgment->checksModel->recordsetAt(0).text(u"SHTAR_NUM"_s), u"1"_s);
  EXPECT_EQ(label(u"LabelCheckSum"_s), u"350.50"_s);
  EXPECT_TRUE(form_->judgment->FrameChecks->isVisibleTo(form_->judgment));
  EXPECT_FALSE(form_->judgment->FramePskDin->isVisibleTo(form_->judgment));
}

// A remark moved to another debtor takes that debtor's number. Another workstation changed the
// remark's text meanwhile: the first save writes nothing over it and says so, the card takes the
// new text in and keeps the number typed, and the second save stores both. A remark deleted
// there is said so, and the typed remark is saved as a new one.
TEST_F(FormTQuery2Test, ARemarkMovedToAnotherPartyTakesItsNumberAndKeepsAnEditMadeElsewhere) {
  const QString kontDb = context().paths.KontMdbPath;
  const auto remarks = [&] {
    QStringList out;
    for (const QVariantList& row :
         kont().query(u"SELECT H_Z, H_Z_NUM, REM FROM REMARKS2 ORDER BY rowid"_s).rows())
      out << row.at(0).toString() + row.at(1).toString() + u" "_s + row.at(2).toString();
    return out;
  };
  const struct {
    const char* name;
    QString meanwhile;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"moved", {}, {u"ח02 ראשונה"_s}, {u"ח02 ראשונה"_s}},
      {"text changed elsewhere", u"UPDATE REMARKS2 SET REM = 'תוקנה'"_s, {u"ח01 תוקנה"_s}, {u"ח02 תוקנה"_s}},
      {"deleted elsewhere", u"DELETE FROM REMARKS2"_s, {}, {u"ח02 ראשונה"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kont().exec(u"DELETE FROM REMARKS2"_s);
    kont().exec(
        u"INSERT INTO REMARKS2 (TIK_NUM, H_Z, H_Z_NUM, REM_DATE, REM_TIME, REM, AIMDA_NUM) VALUES "
        u"(?, 'ח', '01', ?, '09:00:00', 'ראשונה', '01')"_s,
        {kTik, QDate(2014, 5, 2)});
    openCard(kTik);
    TikCardRemarksTab* tab = form_->remarks;
    ASSERT_EQ(tab->TextH_Z_Num->text(), u"01"_s);
    tab->ToolbarRemarks2->findChild<QAction*>(u"Update"_s)->trigger();
    tab->TextH_Z_Num->setFocus();
    tab->TextH_Z_Num->selectAll();
    QTest::keyClicks(tab->TextH_Z_Num, u"02"_s);
    if (!c.meanwhile.isEmpty()) test::otherStation(kontDb, c.meanwhile);
    shown_.clear();
    tab->ToolbarRemarks2->findChild<QAction*>(u"Save"_s)->trigger();
    if (!c.meanwhile.isEmpty()) {
      EXPECT_EQ(remarks(), c.afterFirst);
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_.back().prompt.contains(c.afterFirst.isEmpty() ? u"נמחקה"_s : u"שונתה"_s))
          << shown_.back().prompt.toStdString();
      EXPECT_EQ(tab->TextH_Z_Num->text(), u"02"_s);
      EXPECT_EQ(tab->TextRemarks2->toPlainText(), c.afterFirst.isEmpty() ? u"ראשונה"_s : u"תוקנה"_s);
      EXPECT_FALSE(tab->TextRemarks2->isReadOnly());
      tab->ToolbarRemarks2->findChild<QAction*>(u"Save"_s)->trigger();
    }
    EXPECT_EQ(remarks(), c.afterSecond);
    EXPECT_TRUE(tab->TextRemarks2->isReadOnly());
    form_->close();
  }
}

// Each remark clicked in the list shows its own party number: after a remark on debtor 02, one on
// no party shows an empty number box, and an update of its text, pressed on the toolbar, stores it
// still on no party.
TEST_F(FormTQuery2Test, ARemarkOnNoPartyShowsNoNumberAfterOneOnADebtorAndKeepsNone) {
  kont().exec(
      u"INSERT INTO REMARKS2 (TIK_NUM, H_Z, H_Z_NUM, REM_DATE, REM_TIME, REM, AIMDA_NUM) VALUES "
      u"(?, 'ח', '02', ?, '09:00:00', 'על חייב 2', '01'), (?, 'ח', '', ?, '10:00:00', 'כללית', '')"_s,
      {kTik, QDate(2014, 5, 2), kTik, QDate(2014, 5, 3)});
  openCard(kTik);
  TikCardRemarksTab* tab = form_->remarks;
  form_->SSTabTQuery2->setCurrentWidget(tab);
  ASSERT_EQ(tab->model->rowCount(), 2);
  const auto clickRow = [&](int row) {
    QTableView* grid = tab->DBGridRemarks2;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(tab->model->index(row, 0)).center());
    EXPECT_TRUE(test::waitForTimers(form_));
  };
  int onDebtor = 0;
  if (tab->model->recordsetAt(0).text(u"REM"_s) != u"על חייב 2"_s) onDebtor = 1;
  clickRow(onDebtor);
  ASSERT_EQ(tab->TextH_Z_Num->text(), u"02"_s);
  clickRow(1 - onDebtor);
  ASSERT_EQ(tab->TextRemarks2->toPlainText(), u"כללית"_s);
  EXPECT_EQ(tab->TextH_Z_Num->text(), QString());
  EXPECT_EQ(tab->LabelAimdaName2->text(), QString());
  const auto press = [&](const QString& name) {
    QTest::mouseClick(tab->ToolbarRemarks2->widgetForAction(tab->ToolbarRemarks2->findChild<QAction*>(name)),
                      Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers(form_));
  };
  press(u"Update"_s);
  QTest::mouseClick(tab->TextRemarks2->viewport(), Qt::LeftButton);
  QTest::keyClick(tab->TextRemarks2, Qt::Key_End, Qt::ControlModifier);
  for (const QChar c : u" נוספת"_s)
    QTest::sendKeyEvent(QTest::Click, tab->TextRemarks2, Qt::Key_unknown, QString(c), {});
  press(u"Save"_s);
  EXPECT_EQ(kont()
                .query(u"SELECT H_Z_NUM || '|' || REM FROM REMARKS2 ORDER BY REM_TIME"_s)
                .rows()
                .value(1)
                .value(0)
                .toString(),
            u"|כללית נוספת"_s);
}

// The same for a reminder: its time moved elsewhere is taken in and the typed text kept for the
// next save; one deleted elsewhere is saved as a new reminder of this workstation.
TEST_F(FormTQuery2Test, AReminderChangedOrDeletedElsewhereKeepsTheTypedText) {
  const QString kontDb = context().paths.KontMdbPath;
  const auto reminds = [&] {
    QStringList out;
    for (const QVariantList& row :
         kont().query(u"SELECT TIME, REM, AIMDA_NUM FROM REMIND ORDER BY rowid"_s).rows())
      out << row.at(0).toString() + u" "_s + row.at(1).toString() + u" "_s + row.at(2).toString();
    return out;
  };
  const struct {
    const char* name;
    QString meanwhile, told;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"time moved",
       u"UPDATE REMIND SET TIME = '11:15:00'"_s,
       u"שעה"_s,
       {u"11:15:00 להתקשר 01"_s},
       {u"11:15:00 call back 01"_s}},
      {"deleted", u"DELETE FROM REMIND"_s, u"נמחקה"_s, {}, {u"09:30:00 call back 01"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kont().exec(u"DELETE FROM REMIND"_s);
    kont().exec(
        u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:30:00', 'להתקשר', '01')"_s,
        {kTik, QDate(2014, 6, 2)});
    openCard(kTik);
    TikCardRemindTab* tab = form_->remind;
    ASSERT_EQ(tab->TextRemind->toPlainText(), u"להתקשר"_s);
    QTest::mouseClick(tab->CmdRemindUp, Qt::LeftButton);
    tab->TextRemind->setFocus();
    QTest::keyClick(tab->TextRemind, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tab->TextRemind, u"call back"_s);
    test::otherStation(kontDb, c.meanwhile);
    shown_.clear();
    QTest::mouseClick(tab->CmdRemindSave, Qt::LeftButton);
    EXPECT_EQ(reminds(), c.afterFirst);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(tab->TextRemind->toPlainText(), u"call back"_s);
    QTest::mouseClick(tab->CmdRemindSave, Qt::LeftButton);
    EXPECT_EQ(reminds(), c.afterSecond);
    form_->close();
  }
}

// A reminder being updated when the card is moved to another file (from the events report, an
// index, the diary): the office is asked first. Kept, the card stays on its file and the save
// goes to the reminder shown, with its own date; let go, the card moves and no edit is left to
// save over the other file's reminders.
TEST_F(FormTQuery2Test, MovingTheCardToAnotherFileEndsAReminderBeingUpdatedOnlyAfterAsking) {
  kont().exec(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:30:00', 'להתקשר', '01'),"
              u" (?, ?, '08:00:00', 'אחר', '01')"_s,
              {kTik, QDate(2014, 6, 2), kOther, QDate(2014, 7, 1)});
  const auto reminds = [&] {
    QStringList out;
    for (const QVariantList& row :
         kont().query(u"SELECT TIK_NUM, TAR, TIME, REM FROM REMIND ORDER BY rowid"_s).rows())
      out << row.at(0).toString() + u" "_s + row.at(1).toString() + u" "_s + row.at(2).toString() + u" "_s +
                 row.at(3).toString();
    return out;
  };
  const QStringList before = reminds();
  openCard(kTik);
  TikCardRemindTab* tab = form_->remind;
  QTest::mouseClick(tab->CmdRemindUp, Qt::LeftButton);
  tab->TextRemind->setFocus();
  QTest::keyClick(tab->TextRemind, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(tab->TextRemind, u"call back"_s);

  answer_ = MsgNo;
  shown_.clear();
  openCard(kOther);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().title, u"עריכה שלא נשמרה"_s);
  EXPECT_EQ(form_->CurTikHozlp, kTik);
  EXPECT_EQ(tab->TextRemind->toPlainText(), u"call back"_s);
  QTest::mouseClick(tab->CmdRemindSave, Qt::LeftButton);
  EXPECT_EQ(reminds(), (QStringList{before.at(0).section(u' ', 0, 2) + u" call back"_s, before.at(1)}));

  QTest::mouseClick(tab->CmdRemindUp, Qt::LeftButton);
  tab->TextRemind->setFocus();
  QTest::keyClicks(tab->TextRemind, u" now"_s);
  answer_ = MsgYes;
  openCard(kOther);
  EXPECT_EQ(form_->CurTikHozlp, kOther);
  EXPECT_FALSE(tab->CmdRemindSave->isEnabled());
  EXPECT_EQ(tab->TextRemind->toPlainText(), u"אחר"_s);
  EXPECT_EQ(reminds().at(1), before.at(1));
}

// Typed work on the card is not let go unasked: the file's free remark typed and not saved
// holds the card on its file when it is moved to another (No), and closing the card over it or
// over a reminder being updated asks first as well.
TEST_F(FormTQuery2Test, TypedRemarksAreNotLetGoUnaskedByAMoveOrAClose) {
  kont().exec(u"INSERT INTO REMARKS (TIK_NUM, REM) VALUES (?, 'להתקשר')"_s, {kTik});
  openCard(kTik, 0);
  TikCardGeneralTab* general = form_->general;
  QTest::mouseClick(general->TextRemarks->viewport(), Qt::LeftButton);
  QTest::keyClick(general->TextRemarks, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(general->TextRemarks, u"call back"_s);
  shown_.clear();
  answer_ = MsgNo;
  WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, kOther});
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(form_->CurTikHozlp, kTik);
  EXPECT_EQ(general->TextRemarks->toPlainText(), u"call back"_s);

  shown_.clear();
  form_->close();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(general->TextRemarks->toPlainText(), u"call back"_s);
  answer_ = MsgYes;
  form_->close();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(kont().scalar(u"SELECT REM FROM REMARKS"_s).toString(), u"להתקשר"_s);

  // A reminder being updated.
  kont().exec(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:30:00', 'להתקשר', '01')"_s,
              {kTik, QDate(2014, 6, 2)});
  openCard(kTik);
  TikCardRemindTab* remind = form_->remind;
  QTest::mouseClick(remind->CmdRemindUp, Qt::LeftButton);
  remind->TextRemind->setFocus();
  QTest::keyClicks(remind->TextRemind, u" now"_s);
  shown_.clear();
  answer_ = MsgNo;
  form_->close();
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(form_->isVisible());
}

// The file's free remark is saved only over the remark as the card read it: changed (or added)
// meanwhile at another workstation, the first save writes nothing, the typed text stays and the
// next save writes it over the remark now held; deleted there, the next save adds it again.
TEST_F(FormTQuery2Test, TheFreeRemarkChangedOrDeletedElsewhereKeepsTheTypedText) {
  const QString kontDb = context().paths.KontMdbPath;
  const auto remarks = [&] {
    QStringList out;
    for (const QVariantList& row : kont().query(u"SELECT REM FROM REMARKS ORDER BY rowid"_s).rows())
      out << row.at(0).toString();
    return out;
  };
  const struct {
    const char* name;
    QString stored, meanwhile, told;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"changed", u"להתקשר"_s, u"UPDATE REMARKS SET REM = 'שולם'"_s, u"הערה"_s, {u"שולם"_s}, {u"call back"_s}},
      {"deleted", u"להתקשר"_s, u"DELETE FROM REMARKS"_s, u"נמחקה"_s, {}, {u"call back"_s}},
      {"added", QString(), u"INSERT INTO REMARKS (TIK_NUM, REM) VALUES ('0112345671', 'שולם')"_s, u"הערה"_s,
       {u"שולם"_s}, {u"call back"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kont().exec(u"DELETE FROM REMARKS"_s);
    if (!c.stored.isEmpty()) kont().exec(u"INSERT INTO REMARKS (TIK_NUM, REM) VALUES (?, ?)"_s, {kTik, c.stored});
    openCard(kTik, 0);
    TikCardGeneralTab* tab = form_->general;
    ASSERT_EQ(tab->TextRemarks->toPlainText(), c.stored);
    QWidget* save = tab->ToolbarRemarks[0]->widgetForAction(tab->ToolbarRemarks[0]->actions().first());
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(tab->TextRemarks->viewport(), Qt::LeftButton);
    QTest::keyClick(tab->TextRemarks, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(tab->TextRemarks, u"call back"_s);
    ASSERT_EQ(test::otherStation(kontDb, c.meanwhile), 1);
    shown_.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_EQ(remarks(), c.afterFirst);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(tab->TextRemarks->toPlainText(), u"call back"_s);
    shown_.clear();
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(remarks(), c.afterSecond);
    form_->close();
  }
}

// Another file whose load fails leaves the card on the file it shows: a remark saved then is the
// shown file's, not the one that could not be read.
TEST_F(FormTQuery2Test, ALoadThatFailsLeavesTheRemarksWithTheShownFile) {
  openCard(kTik);
  const QString shown = form_->LabelTikHozlp->text();
  kont().exec(u"ALTER TABLE BAKASHA RENAME TO BAKASHA_GONE"_s);
  shown_.clear();
  WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, kOther});
  ASSERT_FALSE(shown_.empty()) << "the failed load is told";
  EXPECT_EQ(form_->LabelTikHozlp->text(), shown);
  kont().exec(u"ALTER TABLE BAKASHA_GONE RENAME TO BAKASHA"_s);
  TikCardRemarksTab* tab = form_->remarks;
  form_->SSTabTQuery2->setCurrentWidget(tab);
  pressRemarks(u"New"_s);
  QTest::keyClicks(tab->TextRemarks2, u"call back"_s);
  pressRemarks(u"Save"_s);
  EXPECT_EQ(kont().query(u"SELECT TIK_NUM FROM REMARKS2 WHERE REM = 'call back'"_s).rows().value(0).value(0).toString(),
            kTik);
}

// New then save with nothing typed is refused with a word and stores nothing, on the remarks tab
// as on the reminders tab; the edit stays open for the text.
TEST_F(FormTQuery2Test, ANewRemarkOrReminderWithNothingTypedIsRefused) {
  openCard(kTik);
  TikCardRemarksTab* remarks = form_->remarks;
  form_->SSTabTQuery2->setCurrentWidget(remarks);
  pressRemarks(u"New"_s);
  QTest::keyClicks(remarks->TextRemarks2, u"  "_s);
  shown_.clear();
  pressRemarks(u"Save"_s);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM REMARKS2"_s).toInt(), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"אין מה לשמור"_s)) << shown_.back().prompt.toStdString();
  EXPECT_FALSE(remarks->TextRemarks2->isReadOnly()) << "the new remark stays open";

  TikCardRemindTab* remind = form_->remind;
  form_->SSTabTQuery2->setCurrentWidget(remind);
  const int before = kont().scalar(u"SELECT count(*) FROM REMIND"_s).toInt();
  QTest::mouseClick(remind->CmdRemindAdd, Qt::LeftButton);
  shown_.clear();
  QTest::mouseClick(remind->CmdRemindSave, Qt::LeftButton);
  EXPECT_EQ(kont().scalar(u"SELECT count(*) FROM REMIND"_s).toInt(), before);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"אין מה לשמור"_s)) << shown_.back().prompt.toStdString();
  EXPECT_TRUE(remind->CmdRemindSave->isEnabled()) << "the new reminder stays open";
}

}  // namespace
}  // namespace gvia

#include "FormTQuery2Test.moc"
