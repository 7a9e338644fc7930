/*
 * Exercises the window where the office ticks which parts of a file go into a report, from opening
 * it to the printed page. Ticks are changed on the list or through Command, and CmdOk writes the
 * report and hands it to the FormTQuery1 viewer. SetUp stores one file with a creditor, and tests
 * add sums and dates before opening the window. Where the window is opened by ShowFor or by the
 * picker instead of open(), form_ must be set from loadedForm before the helpers can use it.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "FormTest.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "comm/card/ui/FormTQuery1.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormYeshoiot.h"
#include "core/ui/MaskEdBox.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Shown to the user as 01-12345-14-5.
const QString kTik = u"0112345145"_s;

class FormYeshoiotTest : public test::FormTest<test::OfficeTest, FormYeshoiot> {
 protected:
  // The fixed work date makes "today" in the report the same on any day the tests run. The
  // creditor's name carries tags so that a test can tell whether the report escapes it.
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    kontSql(u"INSERT INTO TIK (NUM, K) VALUES (?, '2')"_s, {kTik});
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '01', ?)"_s, {kTik, u"<b>זוכה</b>"_s});
  }
  // The picker and the viewer are windows beside form_, so they are deleted here. A test that
  // opened neither has null pointers, which delete ignores.
  void TearDown() override {
    delete loadedForm<FormPickTik>();
    delete loadedForm<FormTQuery1>();
    FormTest::TearDown();
  }
  // Gives the ticks in list order, so two results can be compared as a whole.
  QList<bool> ticks() {
    QList<bool> out;
    for (int i = 0; i < form_->ListYeshot->count(); ++i)
      out << (form_->ListYeshot->item(i)->checkState() == Qt::Checked);
    return out;
  }
};

TEST_F(FormYeshoiotTest, ThePickersFirstQueryOpensTheChoiceForTheFile) {
  FormPickTik* picker = FormPickTik::ShowFile(kTik, u"2"_s);
  ASSERT_TRUE(picker->OptionQuery[0]->isEnabled());
  picker->OptionQuery[0]->setChecked(true);
  QTest::mouseClick(picker->CmdEnter, Qt::LeftButton);
  // The picker opened this window, not open(), so the fixture's pointer is still to be set.
  form_ = loadedForm<FormYeshoiot>();
  ASSERT_NE(form_, nullptr);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->LabelTik->text(), u"01-12345-14-5"_s);
  EXPECT_EQ(form_->windowTitle(), u"שאילתא 1"_s);
  EXPECT_EQ(form_->ListYeshot->count(), 21);
  EXPECT_FALSE(form_->SaveButton->isEnabled());
}

TEST_F(FormYeshoiotTest, TicksLastUntilStoredAndSaveStoresThem) {
  open();
  // The ticks a new file starts with are read rather than assumed; the test needs them just for
  // comparison after Cancel.
  const QList<bool> stored = ticks();
  ASSERT_EQ(stored.size(), 21);
  form_->Command(u"MarkAll"_s);
  EXPECT_TRUE(form_->SaveButton->isEnabled());
  EXPECT_EQ(ticks(), QList<bool>(21, true));
  QTest::mouseClick(form_->CmdCancel, Qt::LeftButton);

  open();  // a fresh window shows the stored ticks, not the unsaved ones
  EXPECT_EQ(ticks(), stored);
  // DelAll clears whatever was stored, so row 3 is the one tick that Save writes.
  form_->Command(u"DelAll"_s);
  form_->ListYeshot->item(3)->setCheckState(Qt::Checked);
  form_->Command(u"Save"_s);
  EXPECT_FALSE(form_->SaveButton->isEnabled());
  // MarkAll changes the ticks after the save and Refresh must drop that change. Row 3 alone being
  // ticked afterwards proves that the list was read back from the store.
  form_->Command(u"MarkAll"_s);
  form_->Command(u"Refresh"_s);
  QList<bool> expected(21, false);
  expected[3] = true;
  EXPECT_EQ(ticks(), expected);
  // After Refresh the list equals what is stored, so there is nothing to save.
  EXPECT_FALSE(form_->SaveButton->isEnabled());
}

TEST_F(FormYeshoiotTest, OkWritesTheReportShowsItAndCloses) {
  FormYeshoiot::ShowFor(kTik, u"2"_s);
  form_ = loadedForm<FormYeshoiot>();
  form_->Command(u"DelAll"_s);
  form_->ListYeshot->item(3)->setCheckState(Qt::Checked);  // creditors
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  EXPECT_TRUE(shown_.empty());
  FormTQuery1* viewer = loadedForm<FormTQuery1>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->pagePath().endsWith(u"TikQuery.html"_s));
  // The plain text of a page loses its real tags. Finding <b> in it means the name was escaped;
  // otherwise it would have become bold text without the tags.
  EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"<b>זוכה</b>"_s));  // shown as text
  EXPECT_FALSE(form_->isVisible());
}

// The report's balance to today is revalued over days the court-interest table does not cover:
// the office is told once, before the report's page is shown.
TEST_F(FormYeshoiotTest, TheBalanceToTodayTellsTheUncoveredDaysOnceBeforeThePage) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2013, 12, 5);
  // The debt was last updated on 2013-07-01 and the work date is 2014-06-01, so the revaluation
  // runs past the end of 2013 into the days the message names, from 01/01/2014.
  kontSql(u"UPDATE TIK SET SCHUM_HOV = '10000.00', IDKUN_DT_S = '2013-07-01' WHERE NUM = ?"_s, {kTik});
  std::vector<bool> pageShown;
  // This interceptor notes, at the moment of the message, whether the viewer is already visible.
  // Looking after the click would be too late to tell which came first.
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (r.prompt.contains(u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 01/01/2014 עד"_s)) {
      FormTQuery1* viewer = loadedForm<FormTQuery1>();
      pageShown.push_back(viewer && viewer->isVisible());
    }
    return int(MsgOk);
  });
  FormYeshoiot::ShowFor(kTik, u"2"_s);
  form_ = loadedForm<FormYeshoiot>();
  form_->Command(u"DelAll"_s);
  form_->ListYeshot->item(0)->setCheckState(Qt::Checked);  // the file's general data
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  // One entry means the message came once; false in it means the page was not yet on the screen.
  ASSERT_EQ(pageShown.size(), 1u);
  EXPECT_FALSE(pageShown[0]);
  FormTQuery1* viewer = loadedForm<FormTQuery1>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
}

// The report printed keeps every sum whole on one line, however large: the file's general sums
// stand in narrow cells side by side, as do the account's.
TEST_F(FormYeshoiotTest, ThePrintedReportKeepsEverySumWholeOnOneLine) {
  // The sums differ in their digits, so a missing one points to its own field. The update date
  // equals the work date, which leaves no days to revalue, so the debt should print as
  // 5,678,912.34.
  kontSql(u"UPDATE TIK SET OPEN_DT = '2014-01-05', S_HOV_IN_P = '1234567.89', AGRA = '123456.78', AGRA_K = '1',"
          " ITRAT_KSAF = '2345678.91', ITRAT_HAFK = '3456789.12', TASH_AL_H = '4567891.23', SCHUM_HOV = '5678912.34',"
          " IDKUN_DT_S = '2014-06-01' WHERE NUM = ?"_s,
          {kTik});
  // CHECK is an SQL keyword, so the table's name has to be quoted.
  kontSql(u"INSERT INTO \"CHECK\" (TIK_NUM, SHTAR_NUM, SHTAR_DT, SHTAR_SCHO) VALUES (?, '77', '2013-02-01', 6789123.45)"_s,
          {kTik});
  kontSql(u"INSERT INTO KRANOT (TIK_NUM, KEREN_NUM, HOV_SCHOM) VALUES (?, '01', 7891234.56)"_s, {kTik});
  kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SCHUM, ASMACHTA) VALUES (?, '2014-02-01', '1', 8912345.67, 'א')"_s,
          {kTik});
  const QString pdf = path(u"report.pdf"_s);
  const auto before = HtmlViewer::printDialog();
  // Takes the place of the print dialog: it sends the printer to a PDF file and returns true as if
  // the user had accepted.
  HtmlViewer::printDialog() = [&](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    return true;
  };
  FormYeshoiot::ShowFor(kTik, u"2"_s);
  form_ = loadedForm<FormYeshoiot>();
  for (int i = 0; i < form_->ListYeshot->count(); ++i) form_->ListYeshot->item(i)->setCheckState(Qt::Checked);
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  FormTQuery1* viewer = loadedForm<FormTQuery1>();
  ASSERT_NE(viewer, nullptr);
  viewer->Command(u"Print"_s);
  // The dialog function is shared beyond this test and the replacement refers to the local pdf, so
  // the old one is put back once the printing is done.
  HtmlViewer::printDialog() = before;
  // With -layout the text keeps the cells side by side as on the page, and "-" writes it to
  // standard output. A sum broken within its cell would be split over two lines and not be found
  // whole.
  const QString text = test::runPdfTool(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
  ASSERT_FALSE(text.isEmpty());
  for (const QString& sum : {u"1,234,567.89"_s, u"123,456.78"_s, u"2,345,678.91"_s, u"3,456,789.12"_s,
                             u"4,567,891.23"_s, u"5,678,912.34"_s, u"6,789,123.45"_s, u"7,891,234.56"_s,
                             u"8,912,345.67"_s})
    EXPECT_TRUE(text.contains(sum)) << sum.toStdString() << " in:\n" << text.toStdString();
  EXPECT_EQ(test::pdfWordsOffTheSheet(pdf, 2100), QStringList());
}

}  // namespace
}  // namespace gvia
