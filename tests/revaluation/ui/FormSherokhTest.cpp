/*
 * Drives the revaluation calculator's window as a user would, through clicks, keys and toolbar
 * commands, and checks what it displays, which messages it raises and what reaches the local and
 * main databases. The fixture seeds index, court-interest and bank rates before a test opens the
 * form, and a shared helper fills the boxes and presses the calculate button. Messages are
 * captured in a list that grows until a test clears it, and a preset answer replies to questions.
 * Saving, loading and printing go through secondary windows, which each test looks up among the
 * loaded forms. Loading can replace the calculator form, so the tests then point form_ at the
 * loaded one.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <cmath>

#include "../RevaluationFixture.h"
#include "FormTest.h"
#include "core/data/DataAccess.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "revaluation/SherokhCalculator.h"
#include "revaluation/ui/FormDohByTnhsh.h"
#include "revaluation/ui/FormSherokh.h"
#include "revaluation/ui/FormSherokh_Index.h"
#include "revaluation/ui/FormSherokh_Save.h"
#include "revaluation/ui/FormSherokhHtml.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Takes the date in the order it is written on screen, day first, while QDate wants the year
// first.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

class FormSherokhTest : public test::FormTest<test::RevaluationTest, FormSherokh> {
 protected:
  // The rates are seeded before any test calls open(), because the form fills its last-index label
  // and bank lists from them as it opens. The index is flat at 100, so linkage adds nothing, and
  // bank table 01 has a single period at 6 %, ending on 30/06/2014.
  void SetUp() override {
    FormTest::SetUp();
    flatMadad(2013, 2014, 100);
    courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי')"_s);
    bankPeriod(u"01"_s, d(1, 1, 2014), d(30, 6, 2014), 6);
  }
  // Windows a test left loaded are deleted before the base class tears down what they work on. For
  // a window that was not opened, the pointer is null and delete does nothing.
  void TearDown() override {
    delete loadedForm<FormSherokhHtml>();
    delete loadedForm<FormSherokh_Save>();
    delete loadedForm<FormSherokh_Index>();
    delete loadedForm<FormDohByTnhsh>();
    FormTest::TearDown();
  }
  // Runs one calculation from 01/03/2014 to 01/05/2014. It leaves the rate box and the bank-table
  // combo alone, so a test that needs a particular rate or bank must set it first.
  void calculate(const QString& sum, int method = 0) {
    form_->ComboHeshov->setCurrentIndex(method);
    form_->TextNum->setText(sum);
    form_->MyMaskEdBox[0]->setBoxText(u"01/03/2014"_s);
    form_->MyMaskEdBox[1]->setBoxText(u"01/05/2014"_s);
    form_->CmdCalc->click();
  }
  // Joins every prompt shown since shown_ was last cleared, in order. Comparing the whole string
  // therefore also proves that no further message appeared; a test that wants only the latest ones
  // must clear shown_ or compare the end.
  QString messages() {
    QStringList out;
    for (const MsgRequest& r : shown_) out << r.prompt;
    return out.join(u'|');
  }
};

TEST_F(FormSherokhTest, OpensEmptyAndShowsTheBankTablesAndTheLastIndex) {
  open();
  EXPECT_EQ(form_->DataSherokh_TABLE->rowCount(), 0);
  EXPECT_EQ(form_->LabelAllTotal->text(), u"0.00"_s);
  // 12/2014 is the last month that SetUp gave an index for.
  EXPECT_EQ(form_->LabelLastMadad->text(), u"12/2014"_s);
  EXPECT_EQ(form_->ComboTvlatBank->currentText(), u"01-לאומי"_s);
  EXPECT_EQ(form_->ComboAhozRibit->currentText(), u"01/01/2014 - 30/06/2014 = 6.00 %"_s);
  EXPECT_EQ(form_->MyMaskEdBox[0]->text(), u"01/06/2014"_s);
  EXPECT_FALSE(form_->MyMaskEdBox[2]->isEnabled());
  EXPECT_EQ(form_->ComboHeshov->itemText(3), u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s);
  form_->ComboHeshov->setCurrentIndex(2);
  EXPECT_TRUE(form_->FrameTavlaBank->isVisible());
  EXPECT_FALSE(form_->FrameKlal3->isVisible());
}

// The method's options come and go beside the method; the sum, the dates and "חשב" stay where
// the office's pointer finds them, whichever method is chosen by the keys.
TEST_F(FormSherokhTest, EachMethodLeavesTheSumDatesAndCalculateInPlace) {
  open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  // Records screen positions rather than positions within a parent, plus the window's size, so a
  // shift of an enclosing frame or a resized window shows up as well as a moved box.
  const auto places = [this] {
    QStringList out;
    for (QWidget* w : {static_cast<QWidget*>(form_->TextNum), static_cast<QWidget*>(form_->MyMaskEdBox[0]),
                       static_cast<QWidget*>(form_->MyMaskEdBox[1]), static_cast<QWidget*>(form_->CmdCalc)})
      out << u"%1 at %2,%3"_s.arg(w->objectName())
                 .arg(w->mapToGlobal(QPoint(0, 0)).x())
                 .arg(w->mapToGlobal(QPoint(0, 0)).y());
    out << u"window %1×%2"_s.arg(form_->width()).arg(form_->height());
    return out;
  };
  const QStringList opened = places();
  form_->ComboHeshov->setFocus();
  // The combo opens at method 0, so each Down key advances one method and the loop starts at 1.
  for (int method = 1; method < 5; ++method) {
    QTest::keyClick(form_->ComboHeshov, Qt::Key_Down);
    // Showing or hiding a frame posts layout events, and handling these may post more. Several
    // rounds let the layout settle before the places are measured.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_EQ(form_->ComboHeshov->currentIndex(), method);
    EXPECT_EQ(places(), opened) << "method " << method;
  }
}

TEST_F(FormSherokhTest, CalculateRecordsALineAndUpdatesTheTotals) {
  open();
  calculate(u"1234.5"_s, 1);
  ASSERT_EQ(form_->DataSherokh_TABLE->rowCount(), 1);
  EXPECT_EQ(form_->LabelAllScom->text(), u"1,234.50"_s);
  EXPECT_TRUE(ctx().sherokh.DoHatsmada && ctx().sherokh.DoRibit);
  // The caption is polled because it may be set only once the event loop has run.
  QTRY_COMPARE(form_->DBGridSherokhCaption->text(), u"פירוט החישוב לחישוב הנוכחי מס' :1"_s);

  // The start is still 01/03/2014, so this end date lies before it: the run is refused and the
  // grid keeps its one line.
  form_->MyMaskEdBox[1]->setBoxText(u"01/01/2014"_s);
  form_->CmdCalc->click();
  EXPECT_EQ(messages(), u"תאריך סיום קטן מ תאריך התחלתי !"_s);
  EXPECT_EQ(form_->DataSherokh_TABLE->rowCount(), 1);

  form_->ToolbarSerokhClick(u"DelAll"_s);
  EXPECT_EQ(form_->DataSherokh_TABLE->rowCount(), 0);
  EXPECT_EQ(form_->LabelAllScom->text(), u"0.00"_s);
  // With no calculations left, printing and saving each answer with a message. The earlier date
  // message is still in the list, hence the check on the ending only.
  form_->ToolbarSerokhClick(u"Det"_s);
  form_->ToolbarSerokhClick(u"SaveSherokh"_s);
  EXPECT_TRUE(messages().endsWith(u"אין חישובים להדפסה!|לא הכנסת אף חישוב לשמירה!"_s));
}

TEST_F(FormSherokhTest, ThousandsAreReadAndUncoveredDaysToldOnce) {
  open();
  calculate(u"1,500.75"_s, 1);
  EXPECT_EQ(form_->LabelAllScom->text(), u"1,500.75"_s);
  EXPECT_TRUE(messages().isEmpty());

  // The only court-interest period is 2014: a start in 2013 is revalued from 01/01/2014, and the
  // user is told of the days before it.
  form_->ComboHeshov->setCurrentIndex(0);
  form_->TextNum->setText(u"1000"_s);
  form_->MyMaskEdBox[0]->setBoxText(u"01/11/2013"_s);
  form_->MyMaskEdBox[1]->setBoxText(u"01/05/2014"_s);
  form_->CmdCalc->click();
  // Equality with the single sentence also proves it was told once, since a repeat would follow
  // after a '|'. The warning does not stop the run: the second line is still recorded.
  EXPECT_EQ(
      messages(),
      u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 01/11/2013 עד 31/12/2013: לימים אלה לא חושבו הצמדה וריבית."_s);
  EXPECT_EQ(form_->DataSherokh_TABLE->rowCount(), 2);
}

TEST_F(FormSherokhTest, SumBoxTakesOnlyANumber) {
  open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  form_->TextNum->clear();
  form_->TextNum->setFocus();
  // The box filters key by key: the leading minus, 1, 2, the first point, 5 and 0 stay, while the
  // letter, the second point and the later minus are dropped, which gives -12.50.
  QTest::keyClicks(form_->TextNum, u"-1a2.5.0-"_s);
  EXPECT_EQ(form_->TextNum->text(), u"-12.50"_s);
  // Leaving the box rewrites its text as a plain number, so the trailing zero goes.
  form_->MyMaskEdBox[0]->setFocus();
  EXPECT_EQ(form_->TextNum->text(), u"-12.5"_s);
}

// The compound-interest methods take their yearly rate in a box whose format has a section for
// negatives: a rate typed and left with Tab stays a number, and the calculation runs, whatever
// locale Qt writes numbers in.
TEST_F(FormSherokhTest, CompoundInterestMethodsComputeWithTheRateTypedAndLeftWithTab) {
  // The default locale belongs to the whole process, so the current one is kept here and put back
  // after the loops.
  const QLocale office = QLocale();
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::Hebrew, QLocale::Israel)}) {
    QLocale::setDefault(locale);
    for (int method : {3, 4}) {
      SCOPED_TRACE(QString(locale.name() + u" method "_s + QString::number(method)).toStdString());
      open();
      form_->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
      // The method from the combo box's list, by keys.
      QTest::mouseClick(form_->TextNum, Qt::LeftButton);
      form_->ComboHeshov->setFocus();
      QTest::keyClick(form_->ComboHeshov, Qt::Key_F4);
      // The list's keys must wait until the popup is really visible.
      ASSERT_TRUE(QTest::qWaitFor([&] { return form_->ComboHeshov->view()->isVisible(); }));
      for (int i = 0; i < method; ++i) QTest::keyClick(form_->ComboHeshov->view(), Qt::Key_Down);
      QTest::keyClick(form_->ComboHeshov->view(), Qt::Key_Return);
      ASSERT_EQ(form_->ComboHeshov->currentIndex(), method);
      // Choosing a compound method moves the focus straight to its rate box, so the rate can be
      // typed without a click.
      ASSERT_EQ(QApplication::focusWidget(), form_->MEB_Deribit[0]);

      QTest::keyClicks(form_->MEB_Deribit[0], u"5"_s);
      QTest::keyClick(form_->MEB_Deribit[0], Qt::Key_Tab);
      EXPECT_EQ(form_->MEB_Deribit[0]->text(), u"5.00"_s);

      QTest::mouseClick(form_->TextNum, Qt::LeftButton);
      form_->TextNum->selectAll();
      QTest::keyClicks(form_->TextNum, u"1000"_s);
      QTest::keyClick(form_->TextNum, Qt::Key_Tab);
      ASSERT_EQ(QApplication::focusWidget(), form_->MyMaskEdBox[0]);
      // Only digits are typed; the mask supplies the slashes, giving 01/03/2014.
      QTest::keyClicks(form_->MyMaskEdBox[0], u"01032014"_s);
      QTest::keyClick(form_->MyMaskEdBox[0], Qt::Key_Tab);
      form_->MyMaskEdBox[1]->setFocus();
      QTest::mouseClick(form_->MyMaskEdBox[1], Qt::LeftButton);
      form_->MyMaskEdBox[1]->selectAll();
      QTest::keyClicks(form_->MyMaskEdBox[1], u"01032015"_s);
      QTest::mouseClick(form_->CmdCalc, Qt::LeftButton);

      EXPECT_EQ(messages(), QString());
      ASSERT_EQ(form_->DataSherokh_TABLE->rowCount(), 1);
      // Twelve months make four periods at 5 / 4 = 1.25 % each, so 1000 earns about 50.95. RIBIT
      // holds the interest without the principal.
      const Recordset line = SherokhTableRows();
      // A year at 5% a year, added to the principal every three months.
      EXPECT_NEAR(line.value(u"RIBIT"_s).toDouble(), 1000 * (std::pow(1.0125, 4) - 1), 1.0);
      // Each pass expects exactly one line and no messages, so the calculations and the captured
      // prompts are emptied before the next.
      form_->ToolbarSerokhClick(u"DelAll"_s);
      form_->close();
      shown_.clear();
    }
  }
  QLocale::setDefault(office);
}

TEST_F(FormSherokhTest, PrintoutHidesTheCalculatorUntilTheViewerCloses) {
  open();
  calculate(u"1000"_s);
  form_->ToolbarSerokhClick(u"Det"_s);
  FormSherokhHtml* viewer = loadedForm<FormSherokhHtml>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"טבלת שערוכים"_s));
  EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"פירוט החישוב"_s));
  viewer->Command(u"End"_s);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(FormSherokhTest, SaveThenLoadBringsTheSetBack) {
  open();
  calculate(u"1000"_s);
  calculate(u"2000"_s);
  form_->ToolbarSerokhClick(u"SaveSherokh"_s);
  FormSherokh_Save* save = loadedForm<FormSherokh_Save>();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->TextNum->text(), u"1"_s);
  save->TextName->setText(u"בדיקה"_s);
  save->CmdOk->click();
  EXPECT_EQ(messages(), u"הטבלה נשמרה בהצלחה!"_s);
  // Saving moves the calculations into the saved set, so the calculator is left empty with zero
  // totals.
  EXPECT_EQ(form_->DataSherokh_TABLE->rowCount(), 0);
  EXPECT_EQ(form_->LabelAllScom->text(), u"0.00"_s);

  // A calculation not saved: loading asks first, and No keeps it.
  calculate(u"5"_s);
  form_->ToolbarSerokhClick(u"LoadSherokh"_s);
  FormSherokh_Index* index = loadedForm<FormSherokh_Index>();
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->DataSaves->rowCount(), 1);
  shown_.clear();
  // The preset answer is what the question box returns: No must leave the same form and its
  // unsaved line untouched, Yes lets the load go ahead.
  answer_ = MsgNo;
  QTest::keyClick(index->DBGrid1, Qt::Key_Return);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"בחישובון יש 1 חישובים שלא נשמרו. טעינת החישוב השמור תמחק אותם. האם להמשיך ?"_s);
  EXPECT_EQ(loadedForm<FormSherokh>(), form_);
  EXPECT_EQ(form_->DataSherokh_TABLE->rowCount(), 1);
  EXPECT_EQ(form_->LabelAllScom->text(), u"5.00"_s);
  answer_ = MsgYes;
  QTest::keyClick(index->DBGrid1, Qt::Key_Return);
  FormSherokh* reloaded = loadedForm<FormSherokh>();
  ASSERT_NE(reloaded, nullptr);
  // The load may have replaced the form, so form_ must follow the loaded one. Its total is 1000 +
  // 2000; the unsaved 5 is gone.
  form_ = reloaded;
  EXPECT_EQ(reloaded->DataSherokh_TABLE->rowCount(), 2);
  EXPECT_EQ(reloaded->LabelAllScom->text(), u"3,000.00"_s);
}

// A calculation without period lines (its bank table has no rate at all) is a calculation all the
// same: saving it is not refused as if the calculator held none.
TEST_F(FormSherokhTest, SaveOpensForCalculationsWithoutPeriodLines) {
  // Bank 02 gets a name but no rate periods, so a calculation by it writes a table line and no
  // detail lines.
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('02', 'ריקה')"_s);
  open();
  form_->ComboTvlatBank->setCurrentIndex(1);
  ASSERT_TRUE(form_->ComboTvlatBank->currentText().startsWith(u"02"_s));
  calculate(u"2000"_s, 2);
  ASSERT_EQ(form_->DataSherokh_TABLE->rowCount(), 1);
  ASSERT_EQ(localCount(u"SHEROKH_DETAILS"_s), 0);
  shown_.clear();
  form_->ToolbarSerokhClick(u"SaveSherokh"_s);
  EXPECT_EQ(messages(), QString());
  FormSherokh_Save* save = loadedForm<FormSherokh_Save>();
  ASSERT_NE(save, nullptr);
  save->CmdOk->click();
  EXPECT_EQ(messages(), u"הטבלה נשמרה בהצלחה!"_s);
  EXPECT_EQ(
      Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM SHEROKH_S_TABLE WHERE S_NUM = 1"_s).toInt(), 1);
}

// A calculation keeps the method and the rate it was computed with: the grid's "% ריבית" shows the
// rate typed, the saved set holds both, and the set loaded back shows them again.
TEST_F(FormSherokhTest, TheRateAndMethodComputedWithAreKeptThroughSaveAndLoad) {
  open();
  // Finds the rate column by its heading, so the test does not depend on column order; -1 means it
  // is missing, which is asserted against before the rates are read.
  const auto rateColumn = [&] {
    for (int c = 0; c < form_->DataSherokh_TABLE->columnCount(); ++c)
      if (form_->DataSherokh_TABLE->headerData(c, Qt::Horizontal).toString() == u"% ריבית"_s) return c;
    return -1;
  };
  const auto shownRates = [&] {
    QStringList rates;
    for (int r = 0; r < form_->DataSherokh_TABLE->rowCount(); ++r)
      rates << form_->DataSherokh_TABLE->index(r, rateColumn()).data().toString();
    return rates;
  };
  ASSERT_GE(rateColumn(), 0);
  for (const auto& [method, rate] : {std::pair{3, u"6"_s}, std::pair{4, u"7.25"_s}}) {
    form_->ComboHeshov->setCurrentIndex(method);
    QTest::mouseClick(form_->MEB_Deribit[0], Qt::LeftButton);
    form_->MEB_Deribit[0]->selectAll();
    QTest::keyClicks(form_->MEB_Deribit[0], rate);
    QTest::keyClick(form_->MEB_Deribit[0], Qt::Key_Tab);
    // Selects the same method again and leaves the typed rate as it is.
    calculate(u"1000"_s, method);
  }
  calculate(u"500"_s, 0);  // court interest goes by the table's rates: no one rate of its own
  EXPECT_EQ(messages(), QString());
  EXPECT_EQ(shownRates(), (QStringList{u"6.00"_s, u"7.25"_s, QString()}));

  form_->ToolbarSerokhClick(u"SaveSherokh"_s);
  FormSherokh_Save* save = loadedForm<FormSherokh_Save>();
  ASSERT_NE(save, nullptr);
  save->CmdOk->click();
  const Recordset saved = OpenQuery(mainDb(), u"SELECT SHITA_CODE, AHOZ_RIBIT FROM SHEROKH_S_TABLE ORDER BY NUM"_s);
  QStringList stored;
  // A null rate turns into empty text, so the court-interest line reads "0|". The stored 6 has no
  // decimals; the 6.00 in the grid is display formatting.
  for (const QVariantList& r : saved.rows()) stored << r[0].toString() + u'|' + r[1].toString();
  EXPECT_EQ(stored, (QStringList{u"3|6"_s, u"4|7.25"_s, u"0|"_s}));

  form_->ToolbarSerokhClick(u"LoadSherokh"_s);
  FormSherokh_Index* index = loadedForm<FormSherokh_Index>();
  ASSERT_NE(index, nullptr);
  QTest::keyClick(index->DBGrid1, Qt::Key_Return);
  form_ = loadedForm<FormSherokh>();
  ASSERT_NE(form_, nullptr);
  EXPECT_EQ(shownRates(), (QStringList{u"6.00"_s, u"7.25"_s, QString()}));
}

TEST_F(FormSherokhTest, MovementsWindowMarksWithF9) {
  localDb().exec(
      u"INSERT INTO DOH_BY_TNHSH (TIK_NUM, SCHUM, SIMON) VALUES ('0000000001', 1, 'X'), "
      "('0000000002', 2, 'X')"_s);
  FormDohByTnhsh* doh = formInstance<FormDohByTnhsh>();
  doh->show();
  // F9 clears the first row's mark and moves on to the second, so one key pressed repeatedly works
  // down the list.
  QTest::keyClick(doh->DBGrid1, Qt::Key_F9);
  EXPECT_EQ(localCount(u"DOH_BY_TNHSH WHERE SIMON IS NULL"_s), 1);
  EXPECT_EQ(doh->DBGrid1->currentIndex().row(), 1);
  QTest::keyClick(doh->DBGrid1, Qt::Key_F9);  // the last row toggles and stays
  EXPECT_EQ(doh->DBGrid1->currentIndex().row(), 1);
  EXPECT_EQ(localCount(u"DOH_BY_TNHSH WHERE SIMON IS NULL"_s), 2);
  // Both marks were cleared by F9; after two clicks of the box both rows carry the mark again.
  doh->CheckSimon->click();
  doh->CheckSimon->click();
  EXPECT_EQ(localCount(u"DOH_BY_TNHSH WHERE SIMON = 'X'"_s), 2);
}

}  // namespace
}  // namespace gvia
