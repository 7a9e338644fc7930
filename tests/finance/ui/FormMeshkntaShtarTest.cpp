/*
 * Tests the window that records a mortgage file's deed: its defaults, loading, saving, refusals
 * and behaviour when the MESHKNT row changes underneath it. The deed shares that row with the
 * property, so several tests also check that the property columns survive a save. The fixture
 * fixes the current file, the work date and the list of bank tables, and collects message boxes in
 * shown_. A typical test opens the window, lets the pending events run, types or clicks, presses
 * OK and then compares the last prompt and the stored row. Tests that simulate mouse and keyboard
 * wait for the window to become active first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "FinanceWindowTest.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "files/ui/FileLinks.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormMeshkntaShtar.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormMeshkntaShtarTest : public test::FinanceWindowTest {
 protected:
  // The defaults a new deed opens with come from here: the date is the work date, and the bank
  // table is the first of exactly two. Replacing TAVLATBANK makes combo index 0 mean 01 and index
  // 1 mean 02.
  void SetUp() override {
    OfficeTest::SetUp();
    context().file.CurTikNum = u"000008"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000008', '08'), ('000009', '08')"_s);
    context().file.CurSogTik = u"08"_s;
    context().login.WorkDate = QDate(2025, 6, 1);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי'), ('02', 'הפועלים')"_s);
    // Each box gets the same reply, 1; these tests look at the prompts and do not vary the answer.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return 1;
    });
  }
  // The timers are waited for between two groups of event rounds, because a timer that fires may
  // post events of its own.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(test::waitForTimers());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  FormMeshkntaShtar* open() {
    OpenMeshkntaShtar(nullptr);
    settle();
    return formInstance<FormMeshkntaShtar>();
  }
  // Fetches file 000008's row afresh on each call, so a test sees what is stored now. An empty
  // result means that no deed has been saved.
  Recordset rows() {
    return OpenQuery(context().paths.MainMdbPath, u"SELECT * FROM MESHKNT WHERE TIKNUM = '000008'"_s);
  }
  std::vector<MsgRequest> shown_;
};

TEST_F(FormMeshkntaShtarTest, NewFileOpensOnDefaultsAndSavingAddsTheRow) {
  FormMeshkntaShtar* form = open();
  EXPECT_EQ(form->LabelTik->text(), u"000008"_s);
  EXPECT_EQ(form->ComboSogShtar->currentText(), u"בחר סוג שטר  "_s);
  EXPECT_EQ(form->DTPickerDate->date(), QDate(2025, 6, 1));
  EXPECT_EQ(form->MyText(1)->text(), u"0.00"_s);
  EXPECT_EQ(form->MyText(3)->text(), u"03"_s);
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"01-לאומי"_s);
  EXPECT_TRUE(form->FrameAhozim->isHidden());

  // With no deed kind chosen, OK gives one message and adds no row, even though the other fields
  // hold usable defaults.
  form->CmdOk_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"לא בחרת את סוג השטר !"_s);
  EXPECT_EQ(rows().recordCount(), 0);

  // The combo positions are what gets stored: index 2 becomes SHTAR_K 2, and method index 2
  // becomes SHITATHISHOV 2. The bank combo differs, storing the code of the chosen table, so its
  // index 1 becomes "02".
  form->ComboSogShtar->setCurrentIndex(2);
  form->MyText(1)->setText(u"1500.5"_s);
  form->ComboHeshov->setCurrentIndex(2);
  form->ComboTvlatBank->setCurrentIndex(1);
  form->CmdOk_Click();
  EXPECT_EQ(shown_.back().prompt, u"פרטי השטר נשמרו בהצלחה!"_s);
  const Recordset row = rows();
  ASSERT_EQ(row.recordCount(), 1);
  EXPECT_EQ(row.value(u"SHTAR_K"_s).toInt(), 2);
  // The deed number was left empty and is stored as NULL, not as an empty string.
  EXPECT_TRUE(row.isNull(u"SHTAR_NUM"_s));
  EXPECT_EQ(row.value(u"SHTAR_HOV"_s).toDouble(), 1500.5);
  EXPECT_EQ(row.value(u"SHITATHISHOV"_s).toInt(), 2);
  EXPECT_EQ(row.text(u"TAVLARIB"_s), u"02"_s);
  // The months were not touched, so the default "03" shown at opening is what is saved.
  EXPECT_EQ(row.text(u"JOINMONTHS"_s), u"03"_s);
  EXPECT_EQ(dateFromStorage(row.value(u"SHTAR_DT"_s)), QDate(2025, 6, 1));
}

TEST_F(FormMeshkntaShtarTest, LoadsTheStoredDeedAndKeepsThePropertyColumns) {
  // Method 3 is stored together with a table code that the fixture's list lacks and with property
  // columns filled in, so one row covers the loading, the hidden frames and the preservation of
  // foreign columns.
  mainSql(
      u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, SHITATHISHOV, TAVLARIB, "
      "JOINMONTHS, AHOZRIBIT, NECHES_K, FILLER) VALUES ('000008', 1, 'A12', '2024-03-15', 900, 3, '99', "
      "'06', "
      "4.5, 3, 'דירה')"_s);
  FormMeshkntaShtar* form = open();
  EXPECT_EQ(form->ComboSogShtar->currentIndex(), 1);
  EXPECT_EQ(form->MyText(0)->text(), u"A12"_s);
  EXPECT_EQ(form->DTPickerDate->date(), QDate(2024, 3, 15));
  EXPECT_EQ(form->MyText(1)->text(), u"900.00"_s);
  EXPECT_EQ(form->MyText(2)->text(), u"4.50"_s);
  EXPECT_EQ(form->MyText(3)->text(), u"06"_s);
  // Table 99 is gone from the bank tables: the deed still shows it, and saving keeps it.
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"99-(טבלה שאינה קיימת)"_s);
  // Under method 3 the yearly percent is shown and the bank table is hidden. The table's code is
  // still kept on saving, as the check on TAVLARIB below shows.
  EXPECT_FALSE(form->FrameAhozim->isHidden());
  EXPECT_FALSE(form->FrameAhozShnati->isHidden());
  EXPECT_TRUE(form->FrameTvlatBank->isHidden());

  // Clearing a number that was stored must turn the column back to NULL, while the property's kind
  // and description in the same row stay as they were.
  form->MyText(0)->clear();
  form->CmdOk_Click();
  const Recordset row = rows();
  ASSERT_EQ(row.recordCount(), 1);
  EXPECT_TRUE(row.isNull(u"SHTAR_NUM"_s));
  EXPECT_EQ(row.text(u"TAVLARIB"_s), u"99"_s);
  EXPECT_EQ(row.value(u"NECHES_K"_s).toInt(), 3);
  EXPECT_EQ(row.text(u"FILLER"_s), u"דירה"_s);
}

// The deed changed elsewhere while the window shows it is not written over: the window takes in
// the other workstation's sum or interest percent, keeps the typed deed number, and the next OK
// saves both; deleted there, the typed deed stays and the next OK adds it again.
TEST_F(FormMeshkntaShtarTest, ADeedChangedOrDeletedElsewhereKeepsTheTypedWork) {
  // The strings are "deed number|sum|percent|description". When the sum is changed elsewhere,
  // A12|900|4.5|דירה becomes A12|700|4.5|דירה; the first OK leaves it so, and the second gives
  // B77|700|4.5|דירה. After a deletion the row added again has no description, since that belonged
  // to the property and went with the old row.
  const struct {
    const char* what;
    QString elsewhere, prompt;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"sum changed", u"UPDATE MESHKNT SET SHTAR_HOV = 700"_s, u"סכום השטר"_s,
       QStringList{u"A12|700|4.5|דירה"_s}, QStringList{u"B77|700|4.5|דירה"_s}},
      {"percent changed", u"UPDATE MESHKNT SET AHOZRIBIT = 7.25"_s, u"אחוז ריבית שנתית"_s,
       QStringList{u"A12|900|7.25|דירה"_s}, QStringList{u"B77|900|7.25|דירה"_s}},
      {"deleted", u"DELETE FROM MESHKNT"_s, u"נמחקה"_s, QStringList{}, QStringList{u"B77|900|4.5|"_s}},
  };
  // Needs no file condition, as each pass empties the table and seeds a single row.
  const auto stored = [&] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(mainDb(), u"SELECT SHTAR_NUM, SHTAR_HOV, AHOZRIBIT, FILLER FROM MESHKNT"_s).rows())
      out << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString() + u'|' + row[3].toString();
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM MESHKNT"_s);
    mainSql(
        u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, SHITATHISHOV, AHOZRIBIT, "
        "FILLER) VALUES ('000008', 1, 'A12', '2024-03-15', 900, 3, 4.5, 'דירה')"_s);
    QPointer<FormMeshkntaShtar> form = open();
    form->activateWindow();
    // Simulated clicks and keys depend on focus, so the test stops here if the window does not
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    QTest::mouseClick(form->MyText(0), Qt::LeftButton);
    // Selecting the whole text first makes the typed keys replace A12 instead of adding to it.
    QTest::keyClick(form->MyText(0), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->MyText(0), u"B77"_s);
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    // Earlier messages are dropped so that the last prompt is sure to come from this OK.
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.prompt)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), c.afterFirst);
    // In all three cases the first OK is refused, so the window must still be open with the typed
    // number for the second one to save.
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText(0)->text(), u"B77"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown_.back().prompt, u"פרטי השטר נשמרו בהצלחה!"_s);
    EXPECT_EQ(stored(), c.afterSecond);
    if (form) form->close();
    settle();
  }
}

TEST_F(FormMeshkntaShtarTest, GuidedStepOfAMortgageFileOpensTheDeed) {
  ConnectFinanceWindows();
  // The step counts as ready once the finance windows have been connected; the same step name is
  // then used to open the deed.
  ASSERT_TRUE(fileLinks().guidedStepReady(u"kranot"_s));
  fileLinks().openGuidedStep(nullptr, u"kranot"_s, u"08"_s, QString());
  settle();
  ASSERT_NE(loadedForm<FormMeshkntaShtar>(), nullptr);
  EXPECT_TRUE(loadedForm<FormMeshkntaShtar>()->isVisible());
}

// The deed window left open on one mortgage file, with a deed number typed and not saved, is
// asked for another mortgage file: it shows that file's deed, and OK stores there alone.
TEST_F(FormMeshkntaShtarTest, TheDeedLeftOpenOnOneFileShowsTheNextFileAskedFor) {
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_HOV) VALUES ('000008', 1, 'A12', 900)"_s);
  ConnectFinanceWindows();
  QPointer<FormMeshkntaShtar> first = open();
  first->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(first));
  // B77 is left unsaved on purpose: it must show up neither in the second file's window nor in the
  // first file's row.
  test::typeOver(first->MyText(0), u"B77"_s);

  // The step is opened with the type alone, so the window learns which file is meant from the
  // current file number.
  context().file.CurTikNum = u"000009"_s;
  fileLinks().openGuidedStep(nullptr, u"kranot"_s, u"08"_s, QString());
  settle();
  FormMeshkntaShtar* form = loadedForm<FormMeshkntaShtar>();
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(form->LabelTik->text(), u"000009"_s);
  EXPECT_EQ(form->MyText(0)->text(), QString());
  EXPECT_EQ(form->MyText(1)->text(), u"0.00"_s);
  // The second file has no deed yet, and OK refuses a deed without a kind, so one is chosen before
  // saving.
  form->ComboSogShtar->setCurrentIndex(2);
  test::typeOver(form->MyText(0), u"C5"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  QStringList stored;
  for (const QVariantList& row :
       OpenQuery(mainDb(), u"SELECT TIKNUM, SHTAR_NUM, SHTAR_HOV FROM MESHKNT ORDER BY TIKNUM"_s).rows())
    stored << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
  // 000008 keeps A12, so the unsaved B77 was dropped, and 000009 gets C5 with the sum 0 from the
  // untouched default "0.00".
  EXPECT_EQ(stored, (QStringList{u"000008|A12|900"_s, u"000009|C5|0"_s}));
}

// Method 2 takes the deed's interest from a bank's table: without bank tables a deed of that
// method is refused in Hebrew and nothing is stored.
TEST_F(FormMeshkntaShtarTest, TheBankTableMethodNeedsItsTable) {
  mainSql(u"DELETE FROM TAVLATBANK"_s);
  mainSql(u"DELETE FROM MESHKNT"_s);
  QPointer<FormMeshkntaShtar> form = open();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_EQ(form->ComboTvlatBank->count(), 0);
  form->ComboSogShtar->setFocus();
  // Typing a digit into a combo box jumps to the entry that begins with it, which picks deed kind
  // 1 without the mouse.
  QTest::keyClicks(form->ComboSogShtar, u"1"_s);
  test::typeOver(form->MyText(1), u"1500"_s);
  form->ComboHeshov->setFocus();
  // Two presses of Down lead from index 0 to method 2; the assertion below makes sure the test
  // really is on the bank-table method.
  for (int i = 0; i < 2; ++i) QTest::keyClick(form->ComboHeshov, Qt::Key_Down);
  ASSERT_EQ(form->ComboHeshov->currentIndex(), 2);
  // Kind, sum and months are all valid, leaving the absent bank table as the reason for the
  // refusal.
  test::typeOver(form->MyText(3), u"3"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"יש לבחור טבלת בנק"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(rows().recordCount(), 0);
}

// A bank-table deed stored without its table shows none, and OK asks for one rather than revalue
// the deed by the first table of the list.
TEST_F(FormMeshkntaShtarTest, ABankTableDeedStoredWithoutItsTableIsNotGivenTheFirst) {
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_HOV, SHITATHISHOV, TAVLARIB, JOINMONTHS)"
          " VALUES ('000008', 1, 900, 2, NULL, '03')"_s);
  QPointer<FormMeshkntaShtar> form = open();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // A new deed preselects the first table, but a stored deed with a NULL code must show an empty
  // choice. Otherwise pressing OK without touching anything would store 01.
  EXPECT_EQ(form->ComboTvlatBank->currentText(), QString());
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"יש לבחור טבלת בנק"_s)) << shown_.back().prompt.toStdString();
  // The refused OK leaves the column NULL, so the row still says that no table was chosen.
  EXPECT_TRUE(rows().isNull(u"TAVLARIB"_s));
}

// Methods 2 to 4 join their interest to the deed's sum every so many months: a deed typed with 0
// months is refused and nothing is stored; with 1 month it is stored.
TEST_F(FormMeshkntaShtarTest, ACompoundingMethodNeedsItsMonths) {
  // The three methods run through the same steps, and SCOPED_TRACE adds the method's number to a
  // failure. Each pass starts from an empty table, so the row counts below speak of that pass
  // alone.
  for (const int method : {2, 3, 4}) {
    SCOPED_TRACE(method);
    mainSql(u"DELETE FROM MESHKNT"_s);
    QPointer<FormMeshkntaShtar> form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->ComboSogShtar->setFocus();
    QTest::keyClicks(form->ComboSogShtar, u"1"_s);
    ASSERT_EQ(form->ComboSogShtar->currentIndex(), 1);
    QTest::mouseClick(form->MyText(1), Qt::LeftButton);
    form->MyText(1)->selectAll();
    QTest::keyClicks(form->MyText(1), u"1500"_s);
    form->ComboHeshov->setFocus();
    // The number of presses equals the method, as the combo starts at index 0 and its index is the
    // stored method code.
    for (int i = 0; i < method; ++i) QTest::keyClick(form->ComboHeshov, Qt::Key_Down);
    ASSERT_EQ(form->ComboHeshov->currentIndex(), method);
    // Methods 3 and 4 are given a percent by hand. Method 2 takes its interest from the bank table
    // preselected for a new deed, so it needs no typing here.
    if (method > 2) {
      QTest::mouseClick(form->MyText(2), Qt::LeftButton);
      form->MyText(2)->selectAll();
      QTest::keyClicks(form->MyText(2), u"12"_s);
    }
    // Types the months and presses OK in one go, clearing the messages in between so that the last
    // prompt belongs to this attempt. It is called twice on the same window.
    const auto typeMonths = [&](const QString& months) {
      QTest::mouseClick(form->MyText(3), Qt::LeftButton);
      form->MyText(3)->selectAll();
      QTest::keyClicks(form->MyText(3), months);
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      settle();
    };
    typeMonths(u"0"_s);
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(u"1 לפחות"_s)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(rows().recordCount(), 0);
    ASSERT_TRUE(form && form->isVisible());
    // The second attempt changes the months alone, so its success shows that the zero was the sole
    // obstacle and that the other typed fields survived the refusal.
    typeMonths(u"1"_s);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt, u"פרטי השטר נשמרו בהצלחה!"_s);
    const Recordset row = rows();
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.value(u"SHITATHISHOV"_s).toInt(), method);
    EXPECT_EQ(row.value(u"SHTAR_HOV"_s).toDouble(), 1500);
    // Compared as a number, so the check holds whether the month is stored as "1" or "01".
    EXPECT_EQ(row.text(u"JOINMONTHS"_s).toInt(), 1) << row.text(u"JOINMONTHS"_s).toStdString();
    if (form) form->close();
    settle();
  }
}

}  // namespace
}  // namespace gvia
