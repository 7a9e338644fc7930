/*
 * Drives the creditor and debtor search windows with typed keys and clicks, then checks the grid's
 * current row and what was written to the database. The fixture stores the same two files and
 * their parties for each test, and current() reads a field of the row the grid stands on. Which
 * row that is depends on the search key in force. The file card is reached through a shared hook,
 * which a test sets before it makes the form.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "PartiesUiTest.h"
#include "TestSupport.h"
#include "core/ui/FormInstance.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportPreview.h"
#include "parties/ui/PartySearchForm.h"
#include "parties/ui/PartyWindows.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class SearchFormsTest : public test::PartiesUiTest {
 protected:
  // By last name the three creditors stand as אבן, כהן, לוי, rows 0 to 2, although they are stored
  // in another order. Tests that count key presses rely on this.
  void SetUp() override {
    PartiesUiTest::SetUp();
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('42', 'בדיקה')"_s);
    file(u"000005"_s, u"42"_s, QVariant(), u"0100005194"_s);
    file(u"000123"_s, u"42"_s);
    creditor(u"000123"_s, u"01"_s, u"לוי"_s, u"דן"_s, u"000012345"_s);
    creditor(u"000005"_s, u"01"_s, u"כהן"_s, u"משה"_s);
    creditor(u"000005"_s, u"02"_s, u"אבן"_s, u"רון"_s);
    debtor(u"000005"_s, u"01"_s, u"חייב"_s, u"ראשי"_s);
  }
  // The hook may hold a lambda that refers to a local variable of the test, so it must not outlive
  // that test.
  void TearDown() override {
    partyWindows().showFileCard = nullptr;
    PartiesUiTest::TearDown();
  }
  static QString current(PartySearchForm* form, const QString& field) {
    const int row = form->currentRow();
    if (row < 0) return u"<past end>"_s;
    return form->DataIndex->recordsetAt(row).text(field);
  }
};

TEST_F(SearchFormsTest, TheKeysMoveTheGridAndTheDetailsFollowTheRow) {
  FormIndexZocim* form = formInstance<FormIndexZocim>();
  showActive(form);
  EXPECT_EQ(current(form, u"LNAME"_s), u"אבן"_s);
  EXPECT_FALSE(form->CmdOk->isEnabled());  // no file card yet
  settle();
  EXPECT_EQ(form->LabelParty->text(), u"ראשי חייב"_s);
  EXPECT_EQ(form->LabelHozlp->text(), u"01-00005-19-4"_s);
  EXPECT_EQ(form->LabelSogTik->text(), u"42 - בדיקה"_s);

  form->TextLName->setText(u"כ"_s);
  form->Find_Rec();
  EXPECT_EQ(current(form, u"LNAME"_s), u"כהן"_s);
  form->TextLName->setText(u"ת"_s);
  form->Find_Rec();
  EXPECT_EQ(current(form, u"LNAME"_s), u"כהן"_s);  // nothing after: the grid stays

  // The combo index and the number given to ChooseKey must agree: 1 searches by file number, 2 by
  // execution-office number and 3, used in the next test, by identity number.
  form->ComboFind->setCurrentIndex(1);
  form->ChooseKey(1);
  typeInto(form->MaskEdBoxNum, u"123"_s);
  QTest::keyClick(form->MaskEdBoxNum, Qt::Key_Return);
  EXPECT_EQ(form->gridIndex(), u"TIKNUM"_s);
  EXPECT_EQ(current(form, u"LNAME"_s), u"לוי"_s);
  EXPECT_EQ(QApplication::focusWidget(), form->DBGridIndex);

  // The execution-office number: the check digit follows the year.
  form->ComboFind->setCurrentIndex(2);
  form->ChooseKey(2);
  typeInto(form->MyMaskEdBox(4), u"01"_s);
  typeInto(form->MyMaskEdBox(5), u"00005"_s);
  typeInto(form->MyMaskEdBox(6), u"19"_s);
  // Once the focus reaches box 7 it shows the digit worked out from the other three: 01, 00005 and
  // 19 give 4. Together they make 0100005194, the number stored with file 000005.
  form->MyMaskEdBox(7)->setFocus();
  settle();
  EXPECT_EQ(form->MyMaskEdBox(7)->displayText(), u"4"_s);
  form->Find_Rec();
  EXPECT_EQ(current(form, u"TIKNUM"_s), u"000005"_s);
  EXPECT_EQ(current(form, u"NUMINTIK"_s), u"01"_s);
  typeInto(form->MyMaskEdBox(7), u"5"_s);
  form->Find_Rec();
  EXPECT_EQ(lastPrompt(), u"אין תוצאות לחיפוש,נסה שוב !!"_s);
}

TEST_F(SearchFormsTest, AnIdentityNumberIsFoundWithOrWithoutItsLeadingZeros) {
  // One number stored as taken in, without its zero; another sorts between it and its padded form.
  file(u"000200"_s, u"42"_s);
  // Compared as text, 023456789 comes before 023999999, and that before 23456789. A search for the
  // padded form alone would stop at 023999999, which is דגן.
  creditor(u"000200"_s, u"01"_s, u"גבע"_s, u"נוי"_s, u"23456789"_s);
  creditor(u"000200"_s, u"02"_s, u"דגן"_s, u"עדי"_s, u"023999999"_s);
  // The reverse case: a search for 34567890 just as typed would stop at 34567899, which is ורד.
  debtor(u"000200"_s, u"01"_s, u"הדר"_s, u"רן"_s, u"034567890"_s);
  debtor(u"000200"_s, u"02"_s, u"ורד"_s, u"טל"_s, u"34567899"_s);
  // The search form shown, searched by identity number (key 3) for the number typed.
  const auto findById = [&](auto* form, const QString& id) {
    showActive(form);
    form->ComboFind->setCurrentIndex(3);
    form->ChooseKey(3);
    form->MaskEdBoxID->setBoxText(id);
    form->Find_Rec();
  };
  FormIndexZocim* zocim = formInstance<FormIndexZocim>();
  findById(zocim, u"23456789"_s);
  EXPECT_EQ(current(zocim, u"LNAME"_s), u"גבע"_s) << "creditor stored without its zero";
  zocim->close();
  FormIndexHiavim* hiavim = formInstance<FormIndexHiavim>();
  findById(hiavim, u"34567890"_s);
  EXPECT_EQ(current(hiavim, u"LNAME"_s), u"הדר"_s) << "debtor stored with its zero, typed without";
}

TEST_F(SearchFormsTest, ShiftLettersAndF9MarkTheRowAndMoveOnPastTheEnd) {
  QPointer<FormIndexZocim> form = formInstance<FormIndexZocim>();
  showActive(form);
  QTableView* grid = form->DBGridIndex;
  grid->setFocus();
  // Shift+X writes ס, the letter on that key in the Hebrew layout, into SIMON1 of row 0 and moves
  // to row 1. With Ctrl held as well the key does nothing, so כהן stays current and unmarked.
  QTest::keyClick(grid, Qt::Key_X, Qt::ShiftModifier);
  QTest::keyClick(grid, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(current(form, u"LNAME"_s), u"כהן"_s);
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(current(form, u"LNAME"_s), u"לוי"_s);
  // The last row gets its X too, although the grid then stands on no row.
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_TRUE(form->pastEnd());
  QTest::keyClick(grid, Qt::Key_F9);  // only brings the grid back to the last row
  EXPECT_EQ(current(form, u"LNAME"_s), u"לוי"_s);
  EXPECT_EQ(form->DataIndex->data(form->DataIndex->index(2, 6)).toString(), u"X"_s);
  EXPECT_EQ(column(u"SELECT LNAME, SIMON1, SIMON2 FROM ZOCIM ORDER BY LNAME"_s),
            (QStringList{u"אבן|ס|<null>"_s, u"כהן|<null>|X"_s, u"לוי|<null>|X"_s}));
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(column(u"SELECT SIMON2 FROM ZOCIM WHERE LNAME = 'לוי'"_s), QStringList{u"<null>"_s});

  form->CheckSimonAll->click();
  // One DISTINCT value proves that all the creditors were marked, אבן included, which F9 did not
  // touch.
  EXPECT_EQ(column(u"SELECT DISTINCT SIMON2 FROM ZOCIM"_s), QStringList{u"X"_s});
  EXPECT_EQ(form->currentRow(), 0);
  form->CheckSimonAll->click();
  EXPECT_EQ(column(u"SELECT DISTINCT SIMON2 FROM ZOCIM"_s), QStringList{u"<null>"_s});

  QTest::keyClick(grid, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(closed(form));
}

// A state mark set meanwhile at another workstation is not written over: the grid shows it and
// stays on the row, and the next key marks the row as it now stands.
TEST_F(SearchFormsTest, AMarkSetElsewhereIsShownNotWrittenOver) {
  QPointer<FormIndexZocim> form = formInstance<FormIndexZocim>();
  showActive(form);
  QTableView* grid = form->DBGridIndex;
  grid->setFocus();
  ASSERT_EQ(current(form, u"LNAME"_s), u"אבן"_s);
  // The write goes straight to the database after the grid has read its rows, so the form still
  // holds the old mark when N is pressed.
  test::otherStation(context().paths.MainMdbPath, u"UPDATE ZOCIM SET SIMON1 = 'ס' WHERE LNAME = 'אבן'"_s);
  QTest::keyClick(grid, Qt::Key_N, Qt::ShiftModifier);
  EXPECT_TRUE(lastPrompt().contains(u"שונה בינתיים"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT SIMON1 FROM ZOCIM WHERE LNAME = 'אבן'"_s), QStringList{u"ס"_s});
  EXPECT_EQ(current(form, u"LNAME"_s), u"אבן"_s);
  EXPECT_EQ(current(form, u"SIMON1"_s), u"ס"_s);
  QTest::keyClick(grid, Qt::Key_N, Qt::ShiftModifier);
  EXPECT_EQ(column(u"SELECT SIMON1 FROM ZOCIM WHERE LNAME = 'אבן'"_s), QStringList{u"מ"_s});
  EXPECT_EQ(current(form, u"LNAME"_s), u"כהן"_s);
}

TEST_F(SearchFormsTest, TypingMovesTheGridAndF9GoesOnPastTheRowsReadSoFar) {
  // More creditors than the grid reads at once, named so that they sort after the others.
  const int many = IndexPageModel::kPage + 5;
  for (int i = 0; i < many; ++i) creditor(u"000123"_s, u"%1"_s.arg(i + 3, 2, 10, QLatin1Char('0')), u"שם%1"_s.arg(i, 3, 10, QLatin1Char('0')));
  FormIndexZocim* form = formInstance<FormIndexZocim>();
  showActive(form);
  form->TextLName->setFocus();
  // The letter travels as the event's text, with no key code. The focus must stay in the box after
  // the search so that typing can go on.
  QTest::sendKeyEvent(QTest::Click, form->TextLName, Qt::Key_unknown, u"ל"_s, {});
  ASSERT_TRUE(test::waitForTimers(form)) << "the search after the pause in typing";
  EXPECT_EQ(current(form, u"LNAME"_s), u"לוי"_s);
  EXPECT_EQ(QApplication::focusWidget(), form->TextLName);

  // F9 on the last row read marks it and moves to the next row, read then.
  const int last = form->DataIndex->rowCount() - 1;
  // many + 3 is the number of all creditors, so this guard makes sure that some rows are still
  // unread. Without them F9 would run past the end.
  ASSERT_LT(last + 1, many + 3);
  form->DBGridIndex->setCurrentIndex(form->DataIndex->index(last, 0));
  const QString marked = current(form, u"LNAME"_s);
  form->DBGridIndex->setFocus();
  QTest::keyClick(form->DBGridIndex, Qt::Key_F9);
  EXPECT_FALSE(form->pastEnd());
  EXPECT_EQ(form->currentRow(), last + 1);
  EXPECT_EQ(column(u"SELECT SIMON2 FROM ZOCIM WHERE LNAME = ?"_s, {marked}), QStringList{u"X"_s});
}

TEST_F(SearchFormsTest, TheDebtorSearchClearsItsMarkToTheEmptyText) {
  FormIndexHiavim* form = formInstance<FormIndexHiavim>();
  showActive(form);
  settle();
  EXPECT_EQ(form->LabelParty->objectName(), u"LabelZoci"_s);
  EXPECT_EQ(form->LabelParty->text(), u"משה כהן"_s);
  form->DBGridIndex->setFocus();
  // F9 marks the only debtor and runs past the end, so row 0 has to be made current again before
  // the right click takes the mark off. Creditors go back to Null, debtors to an empty text.
  QTest::keyClick(form->DBGridIndex, Qt::Key_F9);
  form->DBGridIndex->setCurrentIndex(form->DataIndex->index(0, 0));
  QTest::mouseClick(form->DBGridIndex->viewport(), Qt::RightButton, {},
                    form->DBGridIndex->visualRect(form->DataIndex->index(0, 0)).center());
  EXPECT_EQ(column(u"SELECT SIMON2 FROM HIAVIM"_s), QStringList{u""_s});
}

TEST_F(SearchFormsTest, ChoosingOpensTheFileCardForTheRowsFileAndPrintingShowsTheIndex) {
  QWidget* opener = nullptr;
  // The hook is in place before the form is made, because CmdOk stays disabled while there is no
  // file card to open.
  partyWindows().showFileCard = [&](QWidget* caller) { opener = caller; };
  FormIndexZocim* form = formInstance<FormIndexZocim>();
  showActive(form);
  ASSERT_TRUE(form->CmdOk->isEnabled());
  form->DBGridIndex->setFocus();
  QTest::keyClick(form->DBGridIndex, Qt::Key_Return);
  EXPECT_EQ(opener, form);
  EXPECT_EQ(context().file.CurTikNum, u"000005"_s);
  EXPECT_EQ(context().file.CurSogTik, u"42"_s);

  context().login.WorkDate = QDate(2024, 3, 5);
  form->PrintIndex(false);
  ReportPreview* preview = nullptr;
  // The preview is a window of its own, so it is found by its type among the top-level widgets.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ReportPreview*>(w)) preview = p;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->pageCount(), 1);
}

}  // namespace
}  // namespace gvia
