/*
 * Drives the window that records a mortgage file's property, then compares what it shows with what
 * the MESHKNT and RCHV tables hold. The fixture makes 000008 the current file and intercepts
 * message boxes, so a test sets answer_ before the action that asks and reads shown_ afterwards.
 * Vehicles reach RCHV as soon as a row is added or a cell is edited, while the kind and
 * description wait for OK. Several tests write to the same tables as another workstation between
 * opening the window and saving, so the order of opening, outside change and save is what they
 * check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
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
#include "finance/ui/FormMeshkntaNekhes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormMeshkntaNekhesTest : public test::FinanceWindowTest {
 protected:
  // The current file number and type are set before any window is opened, because open() passes
  // neither of them. Both files get a TIKIM row of type 08; OR IGNORE leaves a row that is already
  // there as it is.
  void SetUp() override {
    OfficeTest::SetUp();
    context().file.CurTikNum = u"000008"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000008', '08'), ('000009', '08')"_s);
    context().file.CurSogTik = u"08"_s;
    // The lambda reads answer_ through this at the moment a box is asked for, so a test can change
    // the reply between two actions without installing a new interceptor.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  // Handling one event may post another, hence several rounds; the second group delivers what the
  // timers posted when they fired. A timer that does not finish is recorded as a failure, but the
  // test goes on.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(test::waitForTimers());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  FormMeshkntaNekhes* open() {
    OpenMeshkntaNekhes(nullptr);
    settle();
    return formInstance<FormMeshkntaNekhes>();
  }
  // Gives file 000008's vehicles as "number:plate" in SIDURI order, so one comparison checks
  // count, numbering and content. A vehicle with no plate yet reads "01:".
  QStringList vehicles() {
    QStringList out;
    for (Recordset r = OpenQuery(mainDb(), u"SELECT * FROM RCHV WHERE TIKNUM = '000008' ORDER BY SIDURI"_s);
         !r.eof(); r.moveNext())
      out << r.text(u"SIDURI"_s) + u":"_s + r.text(u"NUM"_s);
    return out;
  }
  std::vector<MsgRequest> shown_;
  int answer_ = MsgYes;
};

TEST_F(FormMeshkntaNekhesTest, NewFileRefusesNoKindAndSavesKindWithDescription) {
  FormMeshkntaNekhes* form = open();
  EXPECT_EQ(form->ComboSugNekhes->currentText(), u"בחר את סוג הנכס"_s);
  EXPECT_TRUE(form->FrameRchv->isHidden() && form->FrameMikarkin->isHidden() && form->FrameAher->isHidden());
  EXPECT_EQ(form->CaptionRchv->text(), u"רכבים סה'כ: 0"_s);
  EXPECT_EQ(form->CaptionMikarkin->text(), u"פרטי מקרקעין סה'כ: 0"_s);

  // The vehicle is stored when the row is added: the OK that follows is refused for want of a
  // kind, and the row "01:" is in RCHV all the same.
  form->AddRow(PropertyList::Vehicles);
  form->CmdOk_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"לא בחרת סוג הנכס !"_s);
  EXPECT_EQ(vehicles(), QStringList{u"01:"_s});

  // The description is typed under kind 3 and the kind then changed to 1. The save stores kind 1
  // and still keeps the description in FILLER.
  form->ComboSugNekhes->setCurrentIndex(3);
  EXPECT_FALSE(form->FrameAher->isHidden());
  form->TextNechesAher->setText(u"מגרש"_s);
  form->ComboSugNekhes->setCurrentIndex(1);
  form->CmdOk_Click();
  EXPECT_EQ(shown_.back().prompt, u"פרטי הנכסים נשמרו בהצלחה!"_s);
  const Recordset row = OpenQuery(mainDb(), u"SELECT * FROM MESHKNT WHERE TIKNUM = '000008'"_s);
  ASSERT_EQ(row.recordCount(), 1);
  EXPECT_EQ(row.value(u"NECHES_K"_s).toInt(), 1);
  EXPECT_EQ(row.text(u"FILLER"_s), u"מגרש"_s);
  // The deed columns of the same MESHKNT row stay NULL: saving the property does not fill in a
  // deed.
  EXPECT_TRUE(row.isNull(u"SHTAR_K"_s));
}

TEST_F(FormMeshkntaNekhesTest, GridEditsInPlaceAndDeletingAsksThenRenumbers) {
  FormMeshkntaNekhes* form = open();
  form->DeleteRow(PropertyList::Vehicles);  // an empty list asks nothing
  EXPECT_TRUE(shown_.empty());
  for (int i = 0; i < 3; ++i) form->AddRow(PropertyList::Vehicles);
  EXPECT_EQ(form->CaptionRchv->text(), u"רכבים סה'כ: 3"_s);
  // Setting the item's text is enough to store it; no OK is pressed before the table is read back.
  for (int i = 0; i < 3; ++i) form->DBGridRchv->item(i, 0)->setText(QString(QChar(u'A' + i)));
  EXPECT_EQ(vehicles(), (QStringList{u"01:A"_s, u"02:B"_s, u"03:C"_s}));

  answer_ = MsgNo;
  form->DBGridRchv->setCurrentCell(1, 0);
  form->DeleteRow(PropertyList::Vehicles);
  EXPECT_EQ(shown_.back().prompt, u"האם את/ה בטוח/ה שברצונך למחוק רשומה זו?"_s);
  EXPECT_EQ(vehicles(), (QStringList{u"01:A"_s, u"02:B"_s, u"03:C"_s}));

  answer_ = MsgYes;
  // The row is chosen again so that this deletion does not depend on where the refused one left
  // the current cell.
  form->DBGridRchv->setCurrentCell(1, 0);
  form->DeleteRow(PropertyList::Vehicles);
  // Deleting 02:B moves C from 03 to 02, so the numbers stay without a gap. The current row
  // remains 1, which now holds C.
  EXPECT_EQ(vehicles(), (QStringList{u"01:A"_s, u"02:C"_s}));
  EXPECT_EQ(form->DBGridRchv->currentRow(), 1);
  EXPECT_EQ(form->CaptionRchv->text(), u"רכבים סה'כ: 2"_s);
}

// The grid writes a cell to a row of its own file only. Meanwhile another workstation deleted
// the grid's last row and another file's row took its id: a value typed into the grid does not
// land on the other file's asset; the office is told and may keep the value in a new row.
TEST_F(FormMeshkntaNekhesTest, ACellOfARowGoneElsewhereNeverLandsOnAnotherFilesAsset) {
  const auto others = [&] {
    QStringList out;
    for (Recordset r = OpenQuery(mainDb(), u"SELECT SIDURI, NUM FROM RCHV WHERE TIKNUM = '000009'"_s);
         !r.eof(); r.moveNext())
      out << r.text(u"SIDURI"_s) + u"|"_s + r.text(u"NUM"_s);
    return out;
  };
  for (const int answer : {MsgNo, MsgYes}) {
    SCOPED_TRACE(answer == MsgYes ? "kept in a new row" : "dropped");
    // Both files' vehicles are cleared for each pass, so the highest rowid read below belongs to
    // the second vehicle just added.
    mainSql(u"DELETE FROM RCHV"_s);
    FormMeshkntaNekhes* form = open();
    for (int i = 0; i < 2; ++i) form->AddRow(PropertyList::Vehicles);
    form->DBGridRchv->item(0, 0)->setText(u"A"_s);
    // SQLite gives a new row the highest rowid plus one, so deleting the last row and inserting
    // another hands the same id to file 000009. The assertion below confirms this, since without
    // the reuse the test would prove nothing.
    const qint64 last = OpenQuery(mainDb(), u"SELECT max(rowid) FROM RCHV"_s).value(0).toLongLong();
    test::otherStation(mainDb(), u"DELETE FROM RCHV WHERE rowid = ?"_s, {last});
    test::otherStation(mainDb(),
                       u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM) VALUES ('000009', '01', 'OTHER')"_s);
    ASSERT_EQ(OpenQuery(mainDb(), u"SELECT rowid FROM RCHV WHERE TIKNUM = '000009'"_s).value(0).toLongLong(),
              last);
    shown_.clear();
    answer_ = answer;
    QTableWidget* grid = form->DBGridRchv;
    grid->setFocus();
    grid->setCurrentCell(1, 0);
    // The value goes in through the cell's real editor, a line edit that exists inside the grid
    // while the cell is being edited, and Return commits it as it would for the office.
    grid->editItem(grid->item(1, 0));
    QLineEdit* box = grid->findChild<QLineEdit*>();
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, u"12345"_s);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
    EXPECT_EQ(others(), QStringList{u"01|OTHER"_s});
    ASSERT_FALSE(shown_.empty());
    // The first message is the one examined, as it must report the deletion before anything else
    // is said.
    EXPECT_TRUE(shown_.front().prompt.contains(u"נמחקה"_s)) << shown_.front().prompt.toStdString();
    EXPECT_EQ(vehicles(),
              (answer == MsgYes ? QStringList{u"01:A"_s, u"02:12345"_s} : QStringList{u"01:A"_s}));
    form->close();
    settle();
    // Carries out deletions that closing the window may have put off with deleteLater, which
    // processEvents can leave queued, so that the next pass starts without the old window.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The property changed elsewhere while the window shows it is not written over: the window
// takes in the other workstation's kind, keeps the typed description, and the next OK saves
// both; deleted there, the typed property stays and the next OK adds it again. A change of the
// deed there is the deed window's and refuses nothing.
TEST_F(FormMeshkntaNekhesTest, APropertyChangedOrDeletedElsewhereKeepsTheTypedWork) {
  // The strings are "kind|description|deed sum". In the first case 3|דירה|900 becomes 2|דירה|900
  // elsewhere, the first OK leaves that alone, and the second gives 2|lot 5|900. An empty
  // afterFirst means no row is left; an empty afterSecond means the first OK already saved.
  const struct {
    const char* what;
    QString elsewhere, prompt;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"changed", u"UPDATE MESHKNT SET NECHES_K = 2"_s, u"סוג הנכס"_s, QStringList{u"2|דירה|900"_s},
       QStringList{u"2|lot 5|900"_s}},
      {"deleted", u"DELETE FROM MESHKNT"_s, u"נמחקה"_s, QStringList{}, QStringList{u"3|lot 5|"_s}},
      {"deed changed", u"UPDATE MESHKNT SET SHTAR_HOV = 700"_s, u"פרטי הנכסים נשמרו בהצלחה!"_s,
       QStringList{u"3|lot 5|700"_s}, QStringList{}},
  };
  // Reads the table without a file condition, which works because each pass empties it and seeds
  // one row. A NULL reads as an empty string, so a row added again without a deed ends in a bare
  // "|".
  const auto stored = [&] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(mainDb(), u"SELECT NECHES_K, FILLER, SHTAR_HOV FROM MESHKNT"_s).rows())
      out << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM MESHKNT"_s);
    mainSql(u"INSERT INTO MESHKNT (TIKNUM, NECHES_K, FILLER, SHTAR_HOV) VALUES ('000008', 3, 'דירה', 900)"_s);
    // A QPointer turns null if the window is destroyed, which lets the checks after a save test it
    // before using it.
    QPointer<FormMeshkntaNekhes> form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    QTest::mouseClick(form->TextNechesAher, Qt::LeftButton);
    QTest::keyClick(form->TextNechesAher, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->TextNechesAher, u"lot 5"_s);
    // The outside change comes after the window has read the row and before OK. The count of 1
    // proves that it really hit the seeded row.
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.prompt)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), c.afterFirst);
    // With the first OK accepted there is no second save to press.
    if (c.afterSecond.isEmpty()) continue;
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->TextNechesAher->text(), u"lot 5"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown_.back().prompt, u"פרטי הנכסים נשמרו בהצלחה!"_s);
    EXPECT_EQ(stored(), c.afterSecond);
    if (form) form->close();
    settle();
  }
}

TEST_F(FormMeshkntaNekhesTest, JudgmentStepOfAMortgageFileOpensTheProperty) {
  // Kind 2 should come back as combo index 2 with the FrameMikarkin group showing.
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, NECHES_K, FILLER) VALUES ('000008', 2, 'x')"_s);
  ConnectFinanceWindows();
  ASSERT_TRUE(fileLinks().guidedStepReady(u"pskdin"_s));
  fileLinks().openGuidedStep(nullptr, u"pskdin"_s, u"08"_s, QString());
  settle();
  FormMeshkntaNekhes* form = loadedForm<FormMeshkntaNekhes>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ComboSugNekhes->currentIndex(), 2);
  EXPECT_FALSE(form->FrameMikarkin->isHidden());
  EXPECT_EQ(form->TextNechesAher->text(), u"x"_s);
}

// The property window left open on one mortgage file is asked for another: it shows that file's
// property and vehicles, nothing of the first.
TEST_F(FormMeshkntaNekhesTest, ThePropertyLeftOpenOnOneFileShowsTheNextFileAskedFor) {
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, NECHES_K, FILLER) VALUES ('000008', 1, NULL), ('000009', 3, 'מגרש')"_s);
  mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM) VALUES ('000008', '01', '1234567')"_s);
  ConnectFinanceWindows();
  FormMeshkntaNekhes* first = open();
  // Proves that the first file's vehicle was on the screen, so the count of 0 at the end shows it
  // was removed and not merely never loaded.
  ASSERT_EQ(first->DBGridRchv->rowCount(), 1);

  // The call that opens the step carries the file type but no file number, so the current file has
  // to be switched first.
  context().file.CurTikNum = u"000009"_s;
  fileLinks().openGuidedStep(nullptr, u"pskdin"_s, u"08"_s, QString());
  settle();
  FormMeshkntaNekhes* form = loadedForm<FormMeshkntaNekhes>();
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(form->LabelTik->text(), u"000009"_s);
  EXPECT_EQ(form->ComboSugNekhes->currentIndex(), 3);
  EXPECT_EQ(form->TextNechesAher->text(), u"מגרש"_s);
  EXPECT_EQ(form->DBGridRchv->rowCount(), 0);
}

}  // namespace
}  // namespace gvia
