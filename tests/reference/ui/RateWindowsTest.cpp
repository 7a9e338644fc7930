/*
 * Drives the rate and code-table windows as a user would, through the editor's actions, typed
 * boxes and OK, then compares window text, focus, the messages shown and the rows stored in the
 * databases. Most tests pick a table in the FormSogim editor, trigger its add or update action,
 * take the opened dialog with loadedForm, and settle after each step so that pending events are
 * handled before anything is checked. Messages gather in shown_, which prompts() reads, so a test
 * clears it before a step whose messages it wants to see alone. The conflict tests change a row
 * through otherStation after a dialog has read it, and expect the first OK to write nothing and
 * the second to save. Later tests cover the rule constants, the fee scales, the code-file loader
 * and the execution code tables, which open without the editor.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>

#include "CodeTablesWindowTest.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "core/results/SettingsLoaders.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "reference/KontCodeTables.h"
#include "reference/RateTables.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FeeScaleForm.h"
#include "reference/ui/FormAhozRebit.h"
#include "reference/ui/FormAhoziRibit.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormKvoiem.h"
#include "reference/ui/FormMadadim.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"
#include "reference/ui/FormTAB_DAT.h"
#include "reference/ui/FormTables.h"
#include "reference/ui/FormTavlatBank.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Adds to the code-table fixture the steps that several tests here repeat: opening an update on a
// lone row, reading the editor's current row, and moving the focus out of a box. The table numbers
// passed around are positions in the editor's table list, counted from 0: 2 bank codes, 5 action
// codes, 6 price indices, 7 bank tables, 8 bank rate periods, 10 fund kinds, 12 court interest.
class RateWindowsTest : public test::CodeTablesWindowTest {
 protected:
  // The editor on a table of one row, its update dialog open on it; nothing when the table holds
  // another number of rows.
  FormSogim* updateOnlyRow(int table) {
    FormSogim* editor = editorOn(table);
    // Google Test's ASSERT macros can only be used in functions returning void, so the failure is
    // recorded with EXPECT and nullptr is handed back. Callers must stop on nullptr with their own
    // ASSERT before they touch a dialog.
    EXPECT_EQ(editor->DataSog[table]->rowCount(), 1);
    if (editor->DataSog[table]->rowCount() != 1) return nullptr;
    // The update action works on the grid's current row, so the row is made current before the
    // action is triggered.
    editor->DBGridTable[table]->setCurrentIndex(editor->DataSog[table]->index(0, 0));
    editor->ActionUpdate->trigger();
    settle();
    return editor;
  }
  // Reads the stored field of the current row in whichever table the editor shows now, not the
  // text as the grid paints it. With no current row it gives an empty string, so a lost selection
  // shows up as a failed comparison instead of an access to row -1.
  static QString gridText(FormSogim* editor, const QString& field) {
    const int row = editor->currentRow();
    return row < 0 ? QString() : editor->DataSog[editor->CurTableIndex]->recordsetAt(row).text(field);
  }
  // Moves the focus into the box and then on to the next widget, because the boxes check their
  // content when they are left. A check that refuses the content may pull the focus back, so after
  // this call the focus is not necessarily on next; tests that care compare
  // QApplication::focusWidget().
  static void leave(QLineEdit* box, QWidget* next) {
    box->setFocus();
    settle();
    next->setFocus();
    settle();
  }
};

// Walks one price index through a refused duplicate, a successful add and an update. With 07/2024
// as the last stored index the add proposes 2024 and 08, and after the save the editor's
// LastMadadUp moves on to 08/2024 as well.
TEST_F(RateWindowsTest, APriceIndexIsAddedOnceAndUpdatedInPlace) {
  Database::open(context().paths.MadadMdbPath)
      .exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2024', '07', 100.5)"_s);
  FormSogim* editor = editorOn(6);
  EXPECT_EQ(editor->LastMadadUp, u"07/2024"_s);
  editor->ActionAdd->trigger();
  FormMadadim* dialog = loadedForm<FormMadadim>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MaskEdBoxMadad[0]->displayText(), u"2024"_s);
  EXPECT_EQ(dialog->MaskEdBoxMadad[1]->displayText(), u"08"_s);
  EXPECT_EQ(dialog->LabelLastMadad->text(), u"07/2024"_s);

  // A month already held: the plain message, the focus back in the month box, nothing written.
  dialog->MaskEdBoxMadad[1]->setBoxText(u"07"_s);
  // The slot is called directly, so the focus found in the month box afterwards was put there by
  // the refusal and is not left over from a mouse click on the button.
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(prompts(), QStringList{u"מדד קיים כבר , הכנס חודש שונה !"_s});
  EXPECT_EQ(shown_.front().style, msg::OkOnly);
  EXPECT_EQ(QApplication::focusWidget(), dialog->MaskEdBoxMadad[1]);

  dialog->MaskEdBoxMadad[1]->setBoxText(u"08"_s);
  dialog->MaskEdBoxMadad[2]->setBoxText(u"101.25"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormMadadim>(), nullptr);
  // After the add the editor's current row has to be the new month, since the update triggered
  // below works on whatever row is current.
  EXPECT_EQ(gridText(editor, u"MONTH"_s), u"08"_s);
  EXPECT_EQ(editor->LastMadadUp, u"08/2024"_s);
  // An empty pressedAction means that the editor has let go of its add button once the dialog was
  // done; the same check follows the other dialogs here.
  EXPECT_EQ(editor->pressedAction(), QString());

  editor->ActionUpdate->trigger();
  dialog = loadedForm<FormMadadim>();
  ASSERT_NE(dialog, nullptr);
  // The year is part of the key that finds the row, so an update keeps its box closed. The value
  // box pads to its mask: 101.25 comes back as 00000101.25, eight digits before the point.
  EXPECT_FALSE(dialog->MaskEdBoxMadad[0]->isEnabled());
  EXPECT_EQ(dialog->LabelStatus->text(), u"קיים"_s);
  EXPECT_EQ(dialog->MaskEdBoxMadad[2]->displayText(), u"00000101.25"_s);
  dialog->MaskEdBoxMadad[2]->setBoxText(u"102.00"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(gridText(editor, u"MONTH"_s), u"08"_s);
  // Two rows prove that the update changed August in place and left July alone. The numbers are
  // compared as stored, so the typed 102.00 reads back as 102.
  EXPECT_EQ(column(u"SELECT YEAR, MONTH, MADAD FROM MADADIM ORDER BY MONTH"_s, context().paths.MadadMdbPath),
            (QStringList{u"2024|07|100.5"_s, u"2024|08|102"_s}));
}

// A month's index is typed: the add's value box opens empty, and a month saved with it left so,
// or an index cleared in the update, is refused in Hebrew and stores nothing, for an index of 0
// would unlink every debt revalued to the month.
TEST_F(RateWindowsTest, AnIndexMonthIsNotSavedWithoutItsValue) {
  const QString madad = context().paths.MadadMdbPath;
  Database::open(madad).exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2024', '01', 100), ('2024', '09', 110)"_s);
  const QStringList stored{u"2024|01|100"_s, u"2024|09|110"_s};
  // Selects the whole content first, so the typed keys replace the year or month that the dialog
  // proposed instead of being added to it.
  const auto typeKeys = [](QLineEdit* box, const QString& text) {
    box->setFocus();
    settle();
    box->selectAll();
    QTest::keyClicks(box, text);
  };
  FormSogim* editor = editorOn(6);
  editor->ActionAdd->trigger();
  settle();
  // A QPointer turns null when the dialog is destroyed, so the checks after OK can tell a dialog
  // that stayed open from one that was closed and deleted without reading a dangling pointer.
  QPointer<FormMadadim> dialog = loadedForm<FormMadadim>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  // The box must read as empty and not as 0: a prefilled zero would count as a typed value, and
  // the refusal checked below could not tell it from a real entry.
  EXPECT_EQ(readBoxNumber(dialog->MaskEdBoxMadad[2]->displayText()).fault, NumberFault::Empty);
  typeKeys(dialog->MaskEdBoxMadad[1], u"10"_s);
  typeKeys(dialog->MaskEdBoxMadad[0], u"2024"_s);
  QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{kMadadRequired});
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), dialog->MaskEdBoxMadad[2]);
  EXPECT_EQ(column(u"SELECT YEAR, MONTH, MADAD FROM MADADIM ORDER BY YEAR, MONTH"_s, madad), stored);
  dialog->close();
  settle();

  // Drops the refusal of the add, so that the list compared below holds just the message raised by
  // the update.
  shown_.clear();
  editor->DBGridTable[6]->setCurrentIndex(editor->DataSog[6]->index(1, 0));
  // Stops here if the second grid row is not September, because otherwise the steps below would
  // clear the index of another month.
  ASSERT_EQ(gridText(editor, u"MONTH"_s), u"09"_s);
  editor->ActionUpdate->trigger();
  settle();
  dialog = loadedForm<FormMadadim>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  dialog->MaskEdBoxMadad[2]->setFocus();
  settle();
  dialog->MaskEdBoxMadad[2]->selectAll();
  QTest::keyClick(dialog->MaskEdBoxMadad[2], Qt::Key_Delete);
  QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{kMadadRequired});
  EXPECT_TRUE(dialog && dialog->isVisible());
  EXPECT_EQ(column(u"SELECT YEAR, MONTH, MADAD FROM MADADIM ORDER BY YEAR, MONTH"_s, madad), stored);
}

// The index dialog left open on an index and taken for a new one says it is new, its year and
// month open for typing.
TEST_F(RateWindowsTest, TheIndexDialogTakenForANewIndexKeepsNothingOfTheIndexBefore) {
  Database::open(context().paths.MadadMdbPath)
      .exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2024', '07', 100.5)"_s);
  FormSogim* editor = editorOn(6);
  editor->ActionUpdate->trigger();
  settle();
  QPointer<FormMadadim> dialog = loadedForm<FormMadadim>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  ASSERT_EQ(dialog->LabelStatus->text(), u"קיים"_s);
  editor->ActionAdd->trigger();
  settle();
  // The second action has to reuse the window that is already open. Only then do the checks below
  // show that the status, the locked year and month and the proposed month were all reset; a fresh
  // window would pass them without any reset.
  ASSERT_EQ(loadedForm<FormMadadim>(), dialog.data());
  EXPECT_EQ(dialog->LabelStatus->text(), u"חדש"_s);
  EXPECT_TRUE(dialog->MaskEdBoxMadad[0]->isEnabled());
  EXPECT_TRUE(dialog->MaskEdBoxMadad[1]->isEnabled());
  EXPECT_EQ(dialog->MaskEdBoxMadad[1]->displayText(), u"08"_s);
}

// A dialog left open while the office opens another table's dialog from the editor still saves
// into the row it shows: the editor's pressed button, row and table have moved on since.
TEST_F(RateWindowsTest, AnOpenDialogSavesItsOwnRowWhateverTheEditorOpensMeanwhile) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('06', 'דולר', '0130'), ('01', 'פריים', '0127')"_s);
  Database::open(context().paths.MadadMdbPath)
      .exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2024', '07', 100.5)"_s);
  FormSogim* editor = editorOn(7);
  // Finds the row by its field value, since the grid's order need not be the order of insertion:
  // here 06 is inserted before 01. An ASSERT inside a lambda leaves only the lambda, so after a
  // failed search the test runs on with the failure recorded.
  const auto chooseRow = [&](const QString& field, const QString& value) {
    RecordsetModel* rows = editor->DataSog[editor->CurTableIndex];
    for (int r = 0; r < rows->rowCount(); ++r)
      if (rows->recordsetAt(r).text(field) == value)
        editor->DBGridTable[editor->CurTableIndex]->setCurrentIndex(rows->index(r, 0));
    ASSERT_EQ(gridText(editor, field), value);
  };
  chooseRow(u"CODE"_s, u"01"_s);
  editor->ActionUpdate->trigger();
  settle();
  QPointer<FormTavlatBank> bank = loadedForm<FormTavlatBank>();
  ASSERT_TRUE(bank && bank->isVisible());
  // The new name exists only in the dialog at this point. It is saved much later, when the editor
  // already stands on another table, so a save that relied on the editor's current row or table
  // would write to the wrong place.
  bank->MyText[0]->setText(u"פריים מעודכן"_s);

  // Meanwhile: the price indices, an index opened for update and left open; then a code table's add.
  editor->ComboTablesClick(6);
  settle();
  chooseRow(u"MONTH"_s, u"07"_s);
  editor->ActionUpdate->trigger();
  settle();
  QPointer<FormMadadim> index = loadedForm<FormMadadim>();
  ASSERT_TRUE(index && index->isVisible());
  editor->ComboTablesClick(2);
  settle();
  editor->ActionAdd->trigger();
  settle();
  QPointer<FormCode> code = loadedForm<FormCode>();
  ASSERT_TRUE(code && code->isVisible());

  // The dialogs are confirmed in the order they were opened, while the editor stands on table 2
  // with its add action pressed. The first two must therefore update rows of tables 7 and 6, in
  // two different databases, from what they remember themselves.
  bank->CmdOkClick();
  settle();
  index->MaskEdBoxMadad[2]->setBoxText(u"101.75"_s);
  index->CmdOkClick();
  settle();
  code->MyMaskEdBox->setBoxText(u"77"_s);
  code->MyText->setText(u"חדש"_s);
  code->CmdOkClick();
  settle();
  EXPECT_EQ(prompts(), QStringList());
  // The row of code 06 is listed to show that it kept its name, and that the rename of 01 was an
  // update and did not add a third row.
  EXPECT_EQ(column(u"SELECT CODE, NAME, CODEHOZLP FROM TAVLATBANK ORDER BY CODE"_s),
            (QStringList{u"01|פריים מעודכן|0127"_s, u"06|דולר|0130"_s}));
  EXPECT_EQ(column(u"SELECT YEAR, MONTH, MADAD FROM MADADIM"_s, context().paths.MadadMdbPath),
            QStringList{u"2024|07|101.75"_s});
}

// The bank-table and rate-period dialogs left open on a row and taken for a new one keep
// nothing of that row: a new table is not stored under the name and Execution Office code of
// the table shown before, nor does a new period name the table of the period before.
TEST_F(RateWindowsTest, TheRateDialogsTakenForANewRowKeepNothingOfTheRowBefore) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01', 'פריים', '0127')"_s);
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES"
          " ('01', '2024-01-01', '2024-06-30', 5.25)"_s);
  FormSogim* editor = editorOn(7);
  ASSERT_EQ(gridText(editor, u"CODE"_s), u"01"_s);
  editor->ActionUpdate->trigger();
  settle();
  QPointer<FormTavlatBank> table = loadedForm<FormTavlatBank>();
  ASSERT_TRUE(table && table->isVisible());
  ASSERT_EQ(table->MyText[1]->text(), u"0127"_s);
  editor->ActionAdd->trigger();
  settle();
  // As with the index dialog, the same window must be taken over, or the empty name and Execution
  // Office code below would prove nothing about clearing.
  ASSERT_EQ(loadedForm<FormTavlatBank>(), table.data());
  EXPECT_EQ(table->MaskEdBoxCode->displayText(), u"02"_s);
  EXPECT_EQ(table->MyText[0]->text(), QString());
  EXPECT_EQ(table->MyText[1]->text(), QString());
  table->MyText[0]->setText(u"ליבור"_s);
  table->CmdOkClick();
  settle();
  // The new row was saved with its Execution Office code left blank. ifnull turns a NULL into an
  // empty text, so the check holds whether the blank is stored as NULL or as an empty string.
  EXPECT_EQ(column(u"SELECT CODE, NAME, ifnull(CODEHOZLP, '') FROM TAVLATBANK ORDER BY CODE"_s),
            (QStringList{u"01|פריים|0127"_s, u"02|ליבור|"_s}));

  editor->ComboTablesClick(8);
  settle();
  editor->ActionUpdate->trigger();
  settle();
  QPointer<FormAhozRebit> period = loadedForm<FormAhozRebit>();
  ASSERT_TRUE(period && period->isVisible());
  ASSERT_EQ(period->LabelTavlaBank->text(), u"פריים"_s);
  editor->ActionAdd->trigger();
  settle();
  ASSERT_EQ(loadedForm<FormAhozRebit>(), period.data());
  // The code box goes back to 00, which names no table, and the label beside it must be emptied
  // with it; a label still showing the earlier table's name would contradict the code.
  EXPECT_EQ(period->MyMaskEdBox[0]->displayText(), u"00"_s);
  EXPECT_EQ(period->LabelTavlaBank->text(), QString());
}

// Adds a bank table and then two rate periods under it, which ties the dialogs together: the
// period dialog looks up the name of the table that was stored a moment before. The proposed code
// is 07, one past the highest stored code 06, and not the free code 02.
TEST_F(RateWindowsTest, BankTablesAndTheirPeriods) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים'), ('06', 'דולר')"_s);
  FormSogim* editor = editorOn(7);
  editor->ActionAdd->trigger();
  FormTavlatBank* table = loadedForm<FormTavlatBank>();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->MaskEdBoxCode->displayText(), u"07"_s);
  // An existing code is warned of when the box is left.
  table->MaskEdBoxCode->setBoxText(u"06"_s);
  leave(table->MaskEdBoxCode, table->MyText[0]);
  EXPECT_EQ(prompts(), QStringList{u"קוד כבר קיים , נסה שוב !"_s});
  table->MaskEdBoxCode->setBoxText(u"07"_s);
  table->MyText[0]->setText(u"ליבור"_s);
  table->MyText[1]->setText(u"0127"_s);
  table->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormTavlatBank>(), nullptr);
  EXPECT_EQ(gridText(editor, u"CODE"_s), u"07"_s);

  editor->ComboTablesClick(8);
  settle();
  editor->ActionAdd->trigger();
  FormAhozRebit* period = loadedForm<FormAhozRebit>();
  ASSERT_NE(period, nullptr);
  // With no period stored the first day is proposed as 15/08/2024, the same working date that the
  // court-interest dialog falls back on.
  EXPECT_EQ(period->MyMaskEdBox[1]->displayText(), u"15/08/2024"_s);
  // The rate is typed (0 too): a box left as it opened is refused, not stored as a rate of 0.
  EXPECT_EQ(readBoxNumber(period->MyMaskEdBox[3]->displayText()).fault, NumberFault::Empty);
  // A table that TAVLATBANK lacks: the message and the focus back in the code box.
  period->MyMaskEdBox[0]->setBoxText(u"05"_s);
  // Leaving the box triggers the lookup of code 05. The focus is sent to the next box, yet must
  // end up back in the code box, so the period cannot go on under an unknown table.
  leave(period->MyMaskEdBox[0], period->MyMaskEdBox[1]);
  EXPECT_EQ(prompts().last(), u"סוג לא קיים! נסה שוב."_s);
  EXPECT_EQ(QApplication::focusWidget(), period->MyMaskEdBox[0]);
  period->MyMaskEdBox[0]->setBoxText(u"07"_s);
  leave(period->MyMaskEdBox[0], period->MyMaskEdBox[1]);
  EXPECT_EQ(period->LabelTavlaBank->text(), u"ליבור"_s);
  period->MyMaskEdBox[1]->setBoxText(u"01/01/2024"_s);
  period->MyMaskEdBox[2]->setBoxText(u"30/06/2024"_s);
  period->MyMaskEdBox[3]->setBoxText(u"5.25"_s);
  period->CmdOkClick();
  settle();
  // The dialog stays for the next period of the same table.
  ASSERT_NE(loadedForm<FormAhozRebit>(), nullptr);
  EXPECT_EQ(prompts().last(), u"אחוז ריבית נקלט בהצלחה"_s);
  EXPECT_EQ(QApplication::focusWidget(), period->MyMaskEdBox[1]);
  // Only the dates are typed for the second period. The code 07 and the rate 5.25 have to remain
  // from the first save, as the second stored row shows.
  period->MyMaskEdBox[1]->setBoxText(u"01/07/2024"_s);
  // 31 February fits the mask but is not a date, so it tests the calendar check and not the mask.
  // The same period is accepted once its last day is 31/12/2024.
  period->MyMaskEdBox[2]->setBoxText(u"31/02/2025"_s);
  period->CmdOkClick();
  settle();
  EXPECT_EQ(prompts().last(), u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s);
  period->MyMaskEdBox[2]->setBoxText(u"31/12/2024"_s);
  period->CmdOkClick();
  settle();
  // An added period leaves the dialog open, so it has to be closed by hand before the editor's
  // action can be expected to be released.
  period->close();
  settle();
  EXPECT_EQ(editor->pressedAction(), QString());
  EXPECT_EQ(column(u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM ORDER BY FROM_DT"_s),
            (QStringList{u"07|2024-01-01|2024-06-30|5.25"_s, u"07|2024-07-01|2024-12-31|5.25"_s}));
}

// The court-interest periods are entered in the editor like the price indices, and the
// revaluation cuts its span at what was entered.
TEST_F(RateWindowsTest, CourtInterestPeriodsAreEnteredAndTheRevaluationUsesThem) {
  const QString madad = context().paths.MadadMdbPath;
  // Fills 2023 with indices rising by 0.8 a month, from 100.8 in January to 109.6 in December. The
  // expected sum at the end relies on three of them: February 101.6, May 104 and September 107.2.
  for (int m = 1; m <= 12; ++m)
    Database::open(madad).exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2023', ?, ?)"_s,
                               {formatNumber(m, u"00"_s), 100 + m * 0.8});
  FormSogim* editor = editorOn(12);
  ASSERT_EQ(editor->ComboTables->currentText(), u"13 - ריבית פסוקה"_s);
  editor->ActionAdd->trigger();
  FormAhoziRibit* dialog = loadedForm<FormAhoziRibit>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MyMaskEdBox[0]->displayText(), u"15/08/2024"_s);  // no period yet: the working date
  dialog->MyMaskEdBox[0]->setBoxText(u"01/07/2023"_s);
  dialog->MyMaskEdBox[1]->setBoxText(u"31/12/2023"_s);
  dialog->TextRibit[0]->setText(u"3"_s);
  dialog->TextRibit[1]->setText(u"6.5"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormAhoziRibit>(), nullptr);
  EXPECT_EQ(gridText(editor, u"FROM_DT"_s), u"2023-07-01"_s);
  EXPECT_EQ(editor->pressedAction(), QString());

  // The next period is proposed from the day after the last; one that overlaps is refused with
  // its reason, the dialog open and the focus on its first day.
  editor->ActionAdd->trigger();
  dialog = loadedForm<FormAhoziRibit>();
  ASSERT_NE(dialog, nullptr);
  // The stored period ends on 31/12/2023, so the next one is proposed from 01/01/2024 and leaves
  // no gap.
  EXPECT_EQ(dialog->MyMaskEdBox[0]->displayText(), u"01/01/2024"_s);
  dialog->MyMaskEdBox[0]->setBoxText(u"01/01/2023"_s);
  dialog->MyMaskEdBox[1]->setBoxText(u"31/07/2023"_s);
  dialog->TextRibit[0]->setText(u"2"_s);
  // Two faults are entered at once: a rate that is not a number, and dates that overlap the stored
  // period in July 2023. The rate is reported first, with the focus on its box, and the overlap
  // comes up once the rate is corrected.
  dialog->TextRibit[1]->setText(u"x"_s);
  dialog->CmdOkClick();
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"אחוז שנתי"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), dialog->TextRibit[1]);
  dialog->TextRibit[1]->setText(u"5"_s);
  dialog->CmdOkClick();
  settle();
  // shown_ has not been cleared since the first refusal, so two entries mean that the second OK
  // raised exactly one more message.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"01/07/2023 עד 31/12/2023"_s))
      << shown_.back().prompt.toStdString();
  EXPECT_EQ(QApplication::focusWidget(), dialog->MyMaskEdBox[0]);
  // A period may end on the day before the next one begins: 30/06 against 01/07 is no overlap. The
  // ticked box is stored as k in Simon1 and an unticked one as NULL; the revaluation below counts
  // simple interest for the period that carries the mark.
  dialog->MyMaskEdBox[1]->setBoxText(u"30/06/2023"_s);
  dialog->CheckSimple->setChecked(true);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormAhoziRibit>(), nullptr);
  EXPECT_EQ(
      column(
          u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1 FROM AHOZIRIBIT ORDER BY FROM_DT"_s,
          madad),
      (QStringList{u"2023-01-01|2023-06-30|2|5|k"_s, u"2023-07-01|2023-12-31|3|6.5|<null>"_s}));

  // An update opens on the row and changes it in place.
  editor->DBGridTable[12]->setCurrentIndex(editor->DataSog[12]->index(1, 0));
  editor->ActionUpdate->trigger();
  dialog = loadedForm<FormAhoziRibit>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MyMaskEdBox[0]->displayText(), u"01/07/2023"_s);
  EXPECT_EQ(dialog->TextRibit[1]->text(), u"6.5"_s);
  EXPECT_FALSE(dialog->CheckSimple->isChecked());
  dialog->TextRibit[1]->setText(u"7"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(gridText(editor, u"AHOZ_RIBIT_PIGOR"_s), u"7"_s);

  // A sum of 1,000 from 15/03/2023 to 15/10/2023: simple 5 % in the first period (108 days, its
  // last day 30/06 counted), then compound 7 % in the second, each line linked first.
  const Revaluation r =
      RevalueCourtInterest(*RateBook::Current(), 1000, QDate(2023, 3, 15), QDate(2023, 10, 15));
  // One line for each interest period touched by the span, which is cut between 30/06 and 01/07.
  // The rates are the ones just saved, 7 and not 6.5, so the current RateBook has to reflect the
  // edits made in the editor.
  ASSERT_EQ(r.lines.size(), 2);
  // The linkage uses the index of the month before each date: February for 15/03, May for 30/06.
  // That gives 1000 * 104 / 101.6 = 1023.62, and with simple interest of 5 % for 108 days out of
  // 366 about 1038.72.
  const double first = 1000 * (100 + 5 * 0.8) / (100 + 2 * 0.8) * (1 + 0.05 * 108 / 366.0);
  // The second period starts from the first one's result, linked from May to September, 107.2 /
  // 104, and raised by 1.07 to the power 106 / 366, which ends at about 1091.87. The 106 days run
  // from 01/07 to 15/10.
  const double second = first * (100 + 9 * 0.8) / (100 + 5 * 0.8) * std::pow(1.07, 106 / 366.0);
  EXPECT_NEAR(r.value, second, 1e-6);
  EXPECT_TRUE(r.warnings.isEmpty());
}

// Every update dialog of the editor holds its row as read. Meanwhile another workstation
// changes the row: the first OK writes nothing over that change and says so; the dialog takes
// the row in as it now stands for the boxes the office left alone and keeps what was typed; the
// second OK saves that. A row deleted there is said so, and the typed text stays in the dialog.
TEST_F(RateWindowsTest, AnUpdateDialogTakesInARowChangedElsewhereAndKeepsWhatWasTyped) {
  const QString madad = context().paths.MadadMdbPath, main = context().paths.MainMdbPath;
  // Key by key, Hebrew letters too.
  const auto typeKeys = [](QLineEdit* box, const QString& text) {
    // QTest::keyClicks narrows each character to Latin-1, so Hebrew text is sent as key events
    // that carry the character itself. The selection made first lets the typed text replace the
    // box's content.
    box->setFocus();
    box->selectAll();
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  };
  // One case is a table with its seed rows, the statement run by the other workstation, and the
  // query that reads the result. afterFirst is the row as the other workstation left it;
  // afterSecond joins its change with the typed value. told is a piece of the message that names
  // the changed field, or just the general wording for a changed row.
  const struct {
    const char* name;
    int table;
    QString db;
    QStringList seed;
    QString meanwhile, stored;
    std::function<QWidget*()> type;  // types into the open dialog and returns it
    QString told, afterFirst, afterSecond;
  } cases[] = {
      {"price index corrected to 125.1, 124.6 typed",
       6,
       madad,
       {u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2024', '07', 124)"_s},
       u"UPDATE MADADIM SET MADAD = 125.1"_s,
       u"SELECT YEAR, MONTH, MADAD FROM MADADIM"_s,
       [] {
         FormMadadim* d = loadedForm<FormMadadim>();
         d->MaskEdBoxMadad[2]->setBoxText(u"124.60"_s);
         return d;
       },
       u"ערך מדד"_s,
       u"2024|07|125.1"_s,
       u"2024|07|124.6"_s},
      {"arrears rate set to 6, 5.5 typed",
       12,
       madad,
       {u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES "
        "('2023-01-01', '2023-06-30', 2, 5)"_s},
       u"UPDATE AHOZIRIBIT SET AHOZ_RIBIT_PIGOR = 6"_s,
       u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR FROM AHOZIRIBIT"_s,
       [&] {
         FormAhoziRibit* d = loadedForm<FormAhoziRibit>();
         typeKeys(d->TextRibit[1], u"5.5"_s);
         return d;
       },
       u"שונתה"_s,
       u"2023-01-01|2023-06-30|2|6"_s,
       u"2023-01-01|2023-06-30|2|5.5"_s},
      {"bank table renamed, its Execution Office code typed",
       7,
       main,
       {u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01', 'פריים', '0100')"_s},
       u"UPDATE TAVLATBANK SET NAME = 'פריים חדש'"_s,
       u"SELECT CODE, NAME, CODEHOZLP FROM TAVLATBANK"_s,
       [&] {
         FormTavlatBank* d = loadedForm<FormTavlatBank>();
         // The two sides touch different fields, so both must survive: the second OK stores the
         // new name from the other workstation together with the code 0127 typed here. A dialog
         // that wrote back all its old boxes would restore the former name.
         typeKeys(d->MyText[1], u"0127"_s);
         return d;
       },
       u"תאור"_s,
       u"01|פריים חדש|0100"_s,
       u"01|פריים חדש|0127"_s},
      {"bank code renamed, its name typed",
       2,
       main,
       {u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('07', 'לאומי')"_s},
       u"UPDATE SOGBANK SET NAME = 'לאומי לישראל'"_s,
       u"SELECT CODE, NAME FROM SOGBANK"_s,
       [&] {
         FormCode* d = loadedForm<FormCode>();
         // Here both sides changed the same field. The typed name stays in the box and wins, but
         // only on the second OK, after the office has been told.
         typeKeys(d->MyText, u"לאומי בעמ"_s);
         return d;
       },
       u"שונתה"_s,
       u"07|לאומי לישראל"_s,
       u"07|לאומי בעמ"_s},
      {"rate period cut short, its rate typed",
       8,
       main,
       {u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('07', 'ליבור')"_s,
        u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES "
        "('07', '2024-01-01', '2024-06-30', 5.25)"_s},
       u"UPDATE TAVLATBANK_AHOZIM SET TO_DT = '2024-03-31'"_s,
       u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM"_s,
       [] {
         FormAhozRebit* d = loadedForm<FormAhozRebit>();
         d->MyMaskEdBox[3]->setBoxText(u"6.00"_s);
         return d;
       },
       u"עד-תאריך"_s,
       u"07|2024-01-01|2024-03-31|5.25"_s,
       u"07|2024-01-01|2024-03-31|6"_s},
      // The action codes and the fund kinds are read joined to their file type.
      {"action code renamed, its fixed sum typed", 5, main,
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות')"_s,
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, AUTOSCOM, HATAKH) VALUES ('01', '004', 'אזהרה', 100, 's1')"_s},
       u"UPDATE SOGPEOLA SET NAME = 'אזהרה חדשה'"_s, u"SELECT SOG_TIK, CODE, NAME, AUTOSCOM, HATAKH FROM SOGPEOLA"_s,
       [&] {
         FormCodePeola* d = loadedForm<FormCodePeola>();
         typeKeys(d->MyText[1], u"150"_s);
         return d;
       },
       u"תאור"_s, u"01|004|אזהרה חדשה|100|s1"_s, u"01|004|אזהרה חדשה|150|s1"_s},
      {"fund kind's class changed, its name typed", 10, main,
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'פסק דין')"_s,
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME, HATAKH) VALUES ('03', '01', 'קרן', 'krn')"_s},
       u"UPDATE SOGKEREN_KLALI SET HATAKH = 'krs'"_s, u"SELECT SOG_TIK, CODE, NAME, HATAKH FROM SOGKEREN_KLALI"_s,
       [&] {
         FormSogKerenKlali* d = loadedForm<FormSogKerenKlali>();
         typeKeys(d->MyText0, u"קרן מקורית"_s);
         return d;
       },
       u"חתך"_s, u"03|01|קרן|krs"_s, u"03|01|קרן מקורית|krs"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The databases are not emptied between cases, so their order matters. The bank-table case
    // needs a single row in TAVLATBANK and has to run before the rate-period case, which adds
    // another row there.
    for (const QString& sql : c.seed) Database::open(c.db).exec(sql);
    FormSogim* editor = updateOnlyRow(c.table);
    ASSERT_NE(editor, nullptr);
    // The change has to land after the dialog has read its row and before OK, or there would be no
    // conflict to find. The result 1 confirms that the statement hit the one seeded row.
    ASSERT_EQ(test::otherStation(c.db, c.meanwhile), 1);
    QPointer<QWidget> dialog = c.type();
    ASSERT_TRUE(dialog);
    shown_.clear();
    // The dialogs are of different classes, so the OK button is found by its object name instead
    // of through a member.
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(column(c.stored, c.db), QStringList{c.afterFirst}) << "the other's change was overwritten";
    // Calling last() on an empty list is not allowed, so a missing message becomes an empty text
    // and fails the check below with a readable result.
    const QString told = shown_.empty() ? QString() : prompts().last();
    EXPECT_TRUE(told.contains(u"שונתה"_s) && told.contains(c.told)) << told.toStdString();
    // The next case goes on whatever this one showed.
    if (dialog && dialog->isVisible()) {
      QTest::mouseClick(dialog->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
      settle();
      EXPECT_EQ(column(c.stored, c.db), QStringList{c.afterSecond});
      EXPECT_TRUE(!dialog || !dialog->isVisible());
    } else {
      // Recorded without leaving the loop, so one failing dialog does not hide the results of the
      // others.
      ADD_FAILURE() << "the dialog closed on the refused save";
    }
    // Closes the editor along with any dialog left over, so the next case does not start with a
    // window that still holds this case's row.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
  }
}

// The row an update dialog shows is deleted at another workstation before its OK: nothing is
// written, the office is told, what was typed stays, and the next OK adds it as a new row.
TEST_F(RateWindowsTest, AnUpdateDialogWhoseRowWasDeletedElsewhereAddsWhatWasTypedOnTheNextOk) {
  const QString madad = context().paths.MadadMdbPath, main = context().paths.MainMdbPath;
  // Laid out like the cases of the test above, but the other workstation deletes the row and box
  // gives the field to type into. afterSecond must also hold the fields nobody touched, such as
  // the code 0200 of the bank table, which by then exist only in the dialog. The bank table again
  // comes before the rate period, for the same reason of a single row in TAVLATBANK.
  const struct {
    const char* name;
    int table;
    QString db;
    QStringList seed;
    QString gone, stored;
    std::function<QLineEdit*()> box;  // the dialog's box the office types into
    QString typed, afterSecond;
  } cases[] = {
      {"price index",
       6,
       madad,
       {u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2024', '07', 124)"_s},
       u"DELETE FROM MADADIM"_s,
       u"SELECT YEAR, MONTH, MADAD FROM MADADIM"_s,
       [] { return loadedForm<FormMadadim>()->MaskEdBoxMadad[2]; },
       u"124.60"_s,
       u"2024|07|124.6"_s},
      {"court interest period",
       12,
       madad,
       {u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES "
        "('2023-01-01', '2023-06-30', 2, 5)"_s},
       u"DELETE FROM AHOZIRIBIT"_s,
       u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR FROM AHOZIRIBIT"_s,
       [] { return loadedForm<FormAhoziRibit>()->TextRibit[1]; },
       u"5.5"_s,
       u"2023-01-01|2023-06-30|2|5.5"_s},
      {"bank table",
       7,
       main,
       {u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('02', 'דולר', '0200')"_s},
       u"DELETE FROM TAVLATBANK"_s,
       u"SELECT CODE, NAME, CODEHOZLP FROM TAVLATBANK"_s,
       [] { return loadedForm<FormTavlatBank>()->MyText[0]; },
       u"דולר ארהב"_s,
       u"02|דולר ארהב|0200"_s},
      {"bank code",
       2,
       main,
       {u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('07', 'לאומי')"_s},
       u"DELETE FROM SOGBANK"_s,
       u"SELECT CODE, NAME FROM SOGBANK"_s,
       [] { return loadedForm<FormCode>()->MyText; },
       u"לאומי בעמ"_s,
       u"07|לאומי בעמ"_s},
      {"bank rate period",
       8,
       main,
       {u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('07', 'ליבור')"_s,
        u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES "
        "('07', '2024-01-01', '2024-06-30', 5.25)"_s},
       u"DELETE FROM TAVLATBANK_AHOZIM"_s,
       u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM"_s,
       [] { return static_cast<QLineEdit*>(loadedForm<FormAhozRebit>()->MyMaskEdBox[3]); },
       u"6.00"_s,
       u"07|2024-01-01|2024-06-30|6"_s},
      // The action codes and the fund kinds are read joined to their file type.
      {"action code",
       5,
       main,
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות')"_s,
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, AUTOSCOM, HATAKH) VALUES ('01', '009', 'עיקול', 100, 's1')"_s},
       u"DELETE FROM SOGPEOLA"_s,
       u"SELECT SOG_TIK, CODE, NAME, AUTOSCOM, HATAKH FROM SOGPEOLA"_s,
       [] { return loadedForm<FormCodePeola>()->MyText[0]; },
       u"עיקול בנק"_s,
       u"01|009|עיקול בנק|100|s1"_s},
      {"fund kind",
       10,
       main,
       {u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('03', 'פסק דין')"_s,
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME, HATAKH) VALUES ('03', '01', 'קרן', 'krn')"_s},
       u"DELETE FROM SOGKEREN_KLALI"_s,
       u"SELECT SOG_TIK, CODE, NAME, HATAKH FROM SOGKEREN_KLALI"_s,
       [] { return loadedForm<FormSogKerenKlali>()->MyText0; },
       u"קרן מקורית"_s,
       u"03|01|קרן מקורית|krn"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& sql : c.seed) Database::open(c.db).exec(sql);
    FormSogim* editor = updateOnlyRow(c.table);
    ASSERT_NE(editor, nullptr);
    QLineEdit* box = c.box();
    ASSERT_NE(box, nullptr);
    // Each case hands over only its box, so the dialog is reached as the window that contains it.
    QPointer<QWidget> dialog = box->window();
    // Key by key, Hebrew letters too.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : c.typed) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), {});
    // A number box shows the typed digits in its mask, and in its format once the value is read.
    const auto value = [box] {
      QString text = box->displayText().remove(u' ');
      while (text.size() > 1 && text.startsWith(u'0') && text.at(1) != u'.') text.remove(0, 1);
      return text;
    };
    // Taken before the save, to be compared with the box once the refused save has refreshed the
    // dialog.
    const QString typed = value();
    ASSERT_EQ(test::otherStation(c.db, c.gone), 1);
    shown_.clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(prompts().last().contains(u"נמחקה"_s)) << prompts().last().toStdString();
    // The table has to be still empty: the first OK must not quietly bring back a row that someone
    // else deleted.
    EXPECT_EQ(column(c.stored, c.db), QStringList());
    ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog closed on the refused save";
    EXPECT_EQ(value(), typed);
    shown_.clear();
    QTest::mouseClick(dialog->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
    settle();
    EXPECT_EQ(column(c.stored, c.db), QStringList{c.afterSecond});
    if (c.table == 8) {
      // A bank rate period added, the dialog stays open for the table's next period.
      EXPECT_EQ(prompts(), QStringList{u"אחוז ריבית נקלט בהצלחה"_s});
    } else {
      EXPECT_TRUE(shown_.empty()) << prompts().join(u'|').toStdString();
      EXPECT_TRUE(!dialog || !dialog->isVisible());
      EXPECT_EQ(editor->pressedAction(), QString());
    }
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
  }
}

// Enters an action code under file type 03 while the only stored action belongs to type 01. Both
// the proposed number, 005 after 004, and the duplicate check work on the list of 01, and the row
// is stored there.
TEST_F(RateWindowsTest, AnActionCodeOfType03GoesToList01) {
  // The type typed stays in the box with its own name; the code goes to the list of 01.
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}, {u"03"_s, u"פסק דין"_s}});
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '004', 'אזהרה')"_s);
  FormSogim* editor = editorOn(5);
  editor->ActionAdd->trigger();
  FormCodePeola* dialog = loadedForm<FormCodePeola>();
  ASSERT_NE(dialog, nullptr);
  dialog->MyMaskEdBox[0]->setBoxText(u"03"_s);
  leave(dialog->MyMaskEdBox[0], dialog->MyMaskEdBox[1]);
  EXPECT_EQ(dialog->MyMaskEdBox[0]->displayText(), u"03"_s);
  EXPECT_EQ(dialog->LabelSogTik->text(), u"פסק דין"_s);
  EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u"|"_s).toStdString();
  EXPECT_EQ(dialog->MyMaskEdBox[1]->displayText(), u"005"_s);
  dialog->MyMaskEdBox[1]->setBoxText(u"004"_s);
  // Code 004 does not exist under the typed type 03, so this refusal shows that the lookup was
  // made in the list of 01.
  leave(dialog->MyMaskEdBox[1], dialog->MyText[0]);
  EXPECT_EQ(prompts(), QStringList{u"סוג קיים! נסה שוב."_s});
  dialog->MyMaskEdBox[1]->setBoxText(u"005"_s);
  dialog->MyText[0]->setText(u"תשלום"_s);
  dialog->MyText[1]->setText(u"250"_s);
  // The two boxes exclude each other: ticking the first clears the second, and the first is what
  // the stored HOVA_ZCOT letter reflects.
  dialog->CheckHovaZcot[1]->click();
  dialog->CheckHovaZcot[0]->click();
  EXPECT_FALSE(dialog->CheckHovaZcot[1]->isChecked());
  dialog->ComboHatakh->setCurrentText(u"ts"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormCodePeola>(), nullptr);
  EXPECT_EQ(editor->pressedAction(), QString());
  EXPECT_EQ(
      column(u"SELECT SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT, Hatakh FROM SOGPEOLA WHERE CODE = '005'"_s),
      QStringList{u"01|005|תשלום|250|ז|ts"_s});
  EXPECT_EQ(editor->DataSog[5]->rowCount(), 2);
}

// Loads the constants into the window, changes three of them and checks both the stored row and
// the values kept in memory. Numbers are padded with blanks on the left to the width of their
// mask, so 5 shows as two blanks and 5.00.
TEST_F(RateWindowsTest, RuleConstantsLoadRightAlignedAndRefreshTheGlobals) {
  mainSql(
      u"UPDATE KVOIEM SET AHOZAGSHTR = 5, Maam = 15.5, HOZAHATRA = 250, RIBITSHTR = 4, BITHOZLP = '01'"_s);
  codes(u"SOGBITHZLP"_s, {{u"01"_s, u"תל אביב"_s}});
  auto* form = formInstance<FormKvoiem>();
  form->show();
  settle();
  EXPECT_EQ(form->MyMaskEdBox[0]->displayText(), u"  5.00"_s);
  EXPECT_EQ(form->MyMaskEdBox[4]->displayText(), u"15.50"_s);
  EXPECT_EQ(form->MyMaskEdBox[5]->displayText(), u"   250.00"_s);
  EXPECT_EQ(form->LabelSogHozlp->text(), u"תל אביב"_s);
  form->MyMaskEdBox[4]->setBoxText(u"17.00"_s);
  // An emptied number box counts as 0 here, unlike the index value and the bank rate, which refuse
  // an empty box: the stored 4 becomes 0 in RIBITSHTR and in RibitShtrAhoz.
  form->MyMaskEdBox[7]->clear();
  form->MyMaskEdBox[8]->setBoxText(u"  6.50"_s);
  form->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormKvoiem>(), nullptr);
  EXPECT_EQ(StoredMaam(), 17.0);
  // The office's values in memory must follow the save at once, without the constants being loaded
  // anew by the test.
  EXPECT_EQ(context().office.RibitShtrAhoz, 0.0);
  EXPECT_EQ(context().office.RibitPskAhoz, 6.5);
  EXPECT_EQ(column(u"SELECT AHOZAGSHTR, Maam, HOZAHATRA, RIBITSHTR, RIBITPSK, BITHOZLP FROM KVOIEM"_s),
            QStringList{u"5|17|250|0|6.5|01"_s});
}

// A default office the office's list lacks asks to open the code; answered yes and the code
// window cancelled, OK refuses it as leaving the box does: new files would take it.
TEST_F(RateWindowsTest, ADefaultOfficeCancelledInTheCodeWindowIsNotSaved) {
  codes(u"SOGBITHZLP"_s, {{u"01"_s, u"תל אביב"_s}});
  mainSql(u"UPDATE KVOIEM SET BITHOZLP = '01'"_s);
  QPointer<FormKvoiem> form = formInstance<FormKvoiem>();
  form->show();
  // Focus events reach a box reliably only in the active window, and the check of the default
  // office depends on them.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // Preset before the code is typed, because the question whether to open the missing code comes
  // up while the box is being left and has to find its answer ready.
  answer_ = MsgYes;
  ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(form->MyMaskEdBox[9], u"55"_s)) << prompts().join(u'|').toStdString();
  shown_.clear();
  // The cancelled code window had the activation, so the constants window takes it back before OK
  // is clicked.
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_FALSE(shown_.empty());
  EXPECT_EQ(column(u"SELECT BITHOZLP FROM KVOIEM"_s), QStringList{u"01"_s});
}

// The rule constants window holds the row as it read it. Another workstation saved the
// constants while the office typed a default office: the first OK writes nothing and says what
// changed, the window takes the stored constants in and keeps the typed office, and the second
// OK saves both. Constants deleted there are stored again from what the window shows.
TEST_F(RateWindowsTest, RuleConstantsSavedElsewhereAreTakenInKeepingWhatWasTyped) {
  codes(u"SOGBITHZLP"_s, {{u"01"_s, u"תל אביב"_s}, {u"02"_s, u"חיפה"_s}, {u"03"_s, u"ירושלים"_s}});
  // The cases are a constant nobody typed here, the very field that is being typed, and a row
  // deleted altogether. In the second the typed office 02 replaces the 03 stored elsewhere, and
  // the message has to say so.
  const struct {
    const char* name;
    QString meanwhile, told;
    QString afterSecond;  // COUNT|Maam|BITHOZLP
  } cases[] = {
      {"VAT", u"UPDATE KVOIEM SET Maam = 18"_s, u"שונו שם: מס ערך מוסף (מע\"מ)."_s, u"1|18|02"_s},
      {"office", u"UPDATE KVOIEM SET BITHOZLP = '03'"_s, u"(במקום מה שנשמר שם: לישכת ברירת מחדל)"_s, u"1|15.5|02"_s},
      {"deleted", u"DELETE FROM KVOIEM"_s, u"נמחקה"_s, u"1|15.5|02"_s},
  };
  // An aggregate query gives one row even from an empty table, so the deleted row can be compared
  // too, and the count shows that storing it again did not leave two rows.
  const auto stored = [this] { return column(u"SELECT COUNT(*), Maam, BITHOZLP FROM KVOIEM"_s).join(u';'); };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM KVOIEM"_s);
    mainSql(u"INSERT INTO KVOIEM (AHOZAGSHTR, Maam, BITHOZLP) VALUES (5, 15.5, '01')"_s);
    QPointer<FormKvoiem> form = formInstance<FormKvoiem>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->MyMaskEdBox[9], Qt::LeftButton);
    QTest::keyClick(form->MyMaskEdBox[9], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->MyMaskEdBox[9], u"02"_s);
    ASSERT_EQ(test::otherStation(context().paths.MainMdbPath, c.meanwhile), 1);
    // Read after the other workstation's change, so an equal result after the first OK means that
    // the window wrote nothing at all.
    const QString before = stored();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), before) << "the other's save was overwritten";
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyMaskEdBox[9]->displayText(), u"02"_s);
    EXPECT_EQ(form->LabelSogHozlp->text(), u"חיפה"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown_.empty()) << prompts().join(u'|').toStdString();
    EXPECT_EQ(stored(), c.afterSecond);
    EXPECT_FALSE(form && form->isVisible());
    // Objects passed to deleteLater are destroyed only when that event is delivered. Sending it
    // now keeps the next pass from being given a closed window that still holds the earlier row.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The 28 boxes are seven lines of four: from, to, percent and minimum. Box 0 is therefore the
// lower bound of INDEX1 1, and box 27 = 6 * 4 + 3 is the minimum of INDEX1 7. The small sums run
// two to a row, so box 4 is the first one of row 3.
TEST_F(RateWindowsTest, TheBillsScaleWalksItsBoxesInOrderAndSavesThemAll) {
  mainSql(u"UPDATE SCTSHTR SET \"From\" = 1500 WHERE INDEX1 = 1"_s);
  mainSql(u"UPDATE SCTSHTR_KATAN SET KATAN = 12.5 WHERE INDEX1 = 3"_s);
  auto* form = formInstance<FormSctShr>();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  ASSERT_EQ(form->MyMaskEdBox.size(), 28);
  ASSERT_EQ(form->MyMaskEdBoxKatan.size(), 6);
  EXPECT_EQ(form->MyMaskEdBox[0]->displayText(), u"   1500.00"_s);
  EXPECT_EQ(form->MyMaskEdBoxKatan[4]->displayText(), u"     12.50"_s);
  // Enter walks from the first fee's ranges through its small sums to the second fee's.
  form->MyMaskEdBox[15]->setFocus();
  settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form->MyMaskEdBoxKatan[0]);
  form->MyMaskEdBoxKatan[3]->setFocus();
  settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form->MyMaskEdBox[16]);
  form->MyMaskEdBoxKatan[5]->setFocus();
  settle();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), form->CmdOk);
  form->MyMaskEdBox[0]->clear();
  form->MyMaskEdBox[27]->setBoxText(u"99.50"_s);
  form->CmdOkClick();
  settle();
  // An emptied bound is stored as 0. The small sum of row 3 was not touched and has to come back
  // unchanged, since OK saves both tables.
  EXPECT_EQ(column(u"SELECT \"From\" FROM SCTSHTR WHERE INDEX1 = 1"_s), QStringList{u"0"_s});
  EXPECT_EQ(column(u"SELECT Min FROM SCTSHTR WHERE INDEX1 = 7"_s), QStringList{u"99.5"_s});
  EXPECT_EQ(column(u"SELECT KATAN FROM SCTSHTR_KATAN WHERE INDEX1 = 3"_s), QStringList{u"12.5"_s});
}

// Another workstation saves the judgments scale while the window shows it: OK writes nothing
// over it, takes its values in for every box not typed in, keeps the typed one, and the next OK
// saves that; rows deleted there are stored again from what the window shows.
TEST_F(RateWindowsTest, AFeeScaleSavedElsewhereIsTakenInKeepingWhatWasTyped) {
  const struct {
    const char* name;
    QStringList meanwhile;
    QStringList told;
    QStringList afterSecond;  // rows 1, 2 and 6 as INDEX1|Ahoz|Min
  } cases[] = {
      {"a percent and the typed minimum changed",
       {u"UPDATE SCTPSK SET Ahoz = 7.5 WHERE INDEX1 = 2"_s,
        u"UPDATE SCTPSK SET Min = 300 WHERE INDEX1 = 1"_s},
       {u"שונתה"_s, u"שכ\"ט ראשון אחוז שכ\"ט בשורה 2"_s,
        u"במקום מה שנשמר שם: שכ\"ט ראשון מינמום שכ\"ט בשורה 1"_s},
       {u"1|1|250"_s, u"2|7.5|20"_s, u"6|6|60"_s}},
      {"the last row deleted",
       {u"DELETE FROM SCTPSK WHERE INDEX1 = 6"_s},
       {u"נמחקה"_s},
       {u"1|1|250"_s, u"2|2|20"_s, u"6|6|60"_s}},
  };
  const QString rows = u"SELECT INDEX1, Ahoz, Min FROM SCTPSK WHERE INDEX1 IN (1, 2, 6) ORDER BY INDEX1"_s;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM SCTPSK"_s);
    for (int line = 1; line <= 6; ++line)
      mainSql(u"INSERT INTO SCTPSK (\"From\", \"To\", Ahoz, Min, INDEX1) VALUES (?, ?, ?, ?, ?)"_s,
              {line * 1000, line * 1000 + 999, line, line * 10, line});
    QPointer<FormSctPsk> form = formInstance<FormSctPsk>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    MaskEdBox* minimum = form->MyMaskEdBox[3];  // the first line's minimum fee
    QTest::mouseClick(minimum, Qt::LeftButton);
    QTest::keyClick(minimum, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(minimum, u"250"_s);
    // The display is noted as the mask shows it and compared after the refused OK, so the test
    // need not know how the mask places the digits.
    const QString typed = minimum->displayText();
    for (const QString& sql : c.meanwhile) ASSERT_EQ(test::otherStation(context().paths.MainMdbPath, sql), 1);
    // Whole rows are compared, so a write to any column would be noticed, not just one to the
    // percent or the minimum.
    const QStringList before = column(u"SELECT * FROM SCTPSK ORDER BY INDEX1"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    for (const QString& part : c.told)
      EXPECT_TRUE(prompts().last().contains(part)) << prompts().last().toStdString();
    EXPECT_EQ(column(u"SELECT * FROM SCTPSK ORDER BY INDEX1"_s), before)
        << "the other's save was written over";
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(minimum->displayText(), typed);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown_.empty()) << prompts().join(u'|').toStdString();
    EXPECT_EQ(column(rows), c.afterSecond);
    // In the deleted case this shows that row 6 came back once and that the other five were
    // updated rather than inserted again.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM SCTPSK"_s), QStringList{u"6"_s});
    EXPECT_TRUE(!form || !form->isVisible());
    // Makes the next pass build a window that reads the freshly seeded scale. If the form is
    // already gone the QPointer is null, and deleting null does nothing.
    delete form;
  }
}

// Runs the loading test once for each way of pumping the file; the parameter is the index of the
// radio button to choose in OptionDetails.
class TabDatScreenTest : public RateWindowsTest, public ::testing::WithParamInterface<int> {};

// Checks the refusal without a file, then a full load with one group left out. The result must be
// the same for both pumps: the same line counts, rows and closing message.
TEST_P(TabDatScreenTest, TheFileIsLoadedOnEitherPump) {
  auto* form = formInstance<FormTAB_DAT>();
  form->show();
  form->CmdStartClick();
  EXPECT_EQ(prompts(), QStringList{u"לא בחרת בשום קובץ! נסה שוב."_s});
  form->setFileName(QStringLiteral(GVIA_FIXTURES_DIR "/reference/TAB.DAT"));
  form->CheckSelAll->click();
  for (QCheckBox* box : form->CheckTables) EXPECT_TRUE(box->isChecked());
  // Unticking one group after ticking all of them shows that the choice is obeyed: its table must
  // not even be created.
  form->CheckTables[kGroupGormimZoci3]->setChecked(false);
  form->OptionDetails[GetParam()]->setChecked(true);
  form->CmdStartClick();
  // The load may go on in the event loop after CmdStartClick returns, so the test waits up to five
  // seconds for the button to be enabled again, which marks the end of the load.
  QTRY_COMPARE_WITH_TIMEOUT(form->CmdStart->isEnabled(), true, 5000);
  EXPECT_EQ(prompts().last(), u"העדכון הסתיים בהצלחה!!"_s);
  EXPECT_EQ(form->LabelSumLines->text(), u"13"_s);
  EXPECT_EQ(form->LabelLineNum->text(), u"13"_s);
  EXPECT_FALSE(form->ProgressBar1->isVisible());
  const QString kontTv = context().paths.KontTvMdbPath;
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM TABLES1"_s, kontTv), QStringList{u"6"_s});
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM GORMIM"_s, kontTv), QStringList{u"2"_s});
  EXPECT_FALSE(TableExists(kontTv, u"Gormim_Zoci3"_s));
}

INSTANTIATE_TEST_SUITE_P(Pumps, TabDatScreenTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "Timer" : "Loop"; });

// A file whose second line is wrong must leave the tables as they were, although the first line is
// good. The row 0009 put in beforehand shows that the old content was not cleared, and the missing
// GORMIM that no table was started.
TEST_F(RateWindowsTest, ABadLineStopsTheLoadAndChangesNoTable) {
  const QString kontTv = context().paths.KontTvMdbPath;
  BuildTable(kontTv, tabDatTables().at(kGroupTables1));
  Database::open(kontTv).exec(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1) VALUES ('0009', '0009')"_s);
  const QString file = path(u"BAD.DAT"_s);
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(
      "0001"
      "0001"
      "0000"
      "A\r\n"
      "0025"
      "0001"
      "20210231\r\n"
      "0001"
      "0002"
      "0000"
      "B\r\n");
  out.close();
  auto* form = formInstance<FormTAB_DAT>();
  form->show();
  form->setFileName(file);
  form->CheckSelAll->click();
  form->CmdStartClick();
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.front().title, u"שגיאה"_s);
  EXPECT_TRUE(shown_.front().prompt.startsWith(u"שגיאה מס' (13) שורה 2:"_s)) << shown_.front().prompt.toStdString();
  EXPECT_EQ(column(u"SELECT KOD_NUM_1 FROM TABLES1"_s, kontTv), QStringList{u"0009"_s});
  EXPECT_FALSE(TableExists(kontTv, u"GORMIM"_s));
  // The window is ready for another try, as after a load that ended well.
  EXPECT_TRUE(form->CmdStart->isEnabled());
  EXPECT_FALSE(form->ProgressBar1->isVisible());
  form->setFileName(QStringLiteral(GVIA_FIXTURES_DIR "/reference/TAB.DAT"));
  QTest::mouseClick(form->CmdStart, Qt::LeftButton);
  QTRY_COMPARE_WITH_TIMEOUT(form->CmdStart->isEnabled(), true, 5000);
  EXPECT_EQ(shown_.back().prompt, u"העדכון הסתיים בהצלחה!!"_s);
  // Six rows, as many as in a load into an empty database: the old row 0009 was replaced and
  // nothing of the failed attempt was left behind.
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM TABLES1"_s, kontTv), QStringList{u"6"_s});
}

// F9 switches the star of an event: the first press turns it into NULL, the second sets it again,
// and the current row stays where it was. On another table the same key must change nothing.
TEST_F(RateWindowsTest, F9MarksTheEventsOnlyAndTheGridsAreReadOnly) {
  // The events are replaced by two known ones, so row 0 is the starred 1450 and the first F9 has a
  // mark to remove.
  kontSql(u"DELETE FROM AIROA"_s);
  kontSql(u"INSERT INTO AIROA (CODE, NAME, SIMON) VALUES ('1450', 'החלטה', '*'), ('1451', 'תשלום', NULL)"_s);
  kontSql(u"INSERT INTO TABLES12 (TABLE_NUM, SIMON) VALUES ('0030', '')"_s);
  FormTables* form = ShowExecutionCodeTables();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_EQ(form->CurTable, 0);
  form->ComboTablesClick(kEventsEntry);
  QTableView* grid = form->DBGridTables[kEventsEntry];
  EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(form->DataTables[kEventsEntry]->recordsetAt(0).isNull(u"SIMON"_s), true);
  EXPECT_EQ(grid->currentIndex().row(), 0);
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(form->DataTables[kEventsEntry]->recordsetAt(0).text(u"SIMON"_s), u"*"_s);
  form->ComboTablesClick(6);
  QTest::keyClick(form->DBGridTables[6], Qt::Key_F9);
  EXPECT_EQ(column(u"SELECT SIMON FROM TABLES12"_s, context().paths.KontMdbPath), QStringList{QString()});
  // The menu opens it on its first table again.
  EXPECT_EQ(ShowExecutionCodeTables(), form);
  EXPECT_EQ(form->CurTable, 0);
}

// The bank-table picker of the rate dialog left without a choice (Esc, "ביטול", the close box)
// leaves the table typed in the code box, and its name: the period is stored under the table
// typed, not under the picker's first table.
TEST_F(RateWindowsTest, ThePeriodsTablePickerClosedWithoutAChoiceLeavesTheTableTyped) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים'), ('05', 'ליבור')"_s);
  // Each way of leaving the picker gets a month of its own, so the three periods do not overlap
  // and each save can be recognised in the final query by its first day.
  const struct {
    const char* name;
    std::function<void(FormSogTvltBnk*)> leavePicker;
    QString from, to;
  } cases[] = {
      {"Esc", [](FormSogTvltBnk* p) { QTest::keyClick(p->DBGridList, Qt::Key_Escape); }, u"01/01/2024"_s,
       u"31/01/2024"_s},
      {"cancel", [](FormSogTvltBnk* p) { QTest::mouseClick(p->CmdCancel, Qt::LeftButton); }, u"01/02/2024"_s,
       u"29/02/2024"_s},
      {"close box", [](FormSogTvltBnk* p) { p->close(); }, u"01/03/2024"_s, u"31/03/2024"_s},
  };
  FormSogim* editor = editorOn(8);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    editor->ActionAdd->trigger();
    settle();
    QPointer<FormAhozRebit> period = loadedForm<FormAhozRebit>();
    ASSERT_NE(period, nullptr);
    period->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(period));
    period->MyMaskEdBox[0]->setFocus();
    period->MyMaskEdBox[0]->selectAll();
    QTest::keyClicks(period->MyMaskEdBox[0], u"05"_s);
    // Tab leaves the box and makes the dialog look up the name of table 05. The name has to be
    // there before the picker is opened, or its survival afterwards would mean nothing.
    QTest::keyClick(period->MyMaskEdBox[0], Qt::Key_Tab);
    settle();
    ASSERT_EQ(period->LabelTavlaBank->text(), u"ליבור"_s);
    period->MyMaskEdBox[0]->setFocus();
    settle();
    // F2 in the code box opens the picker. Table 01 comes first in it, so a picker that handed
    // over its current row on closing would replace the typed 05.
    QTest::keyClick(period->MyMaskEdBox[0], Qt::Key_F2);
    settle();
    FormSogTvltBnk* picker = loadedForm<FormSogTvltBnk>();
    ASSERT_TRUE(picker && picker->isVisible());
    c.leavePicker(picker);
    settle();
    EXPECT_EQ(period->MyMaskEdBox[0]->displayText(), u"05"_s);
    EXPECT_EQ(period->LabelTavlaBank->text(), u"ליבור"_s);
    period->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(period));
    // Fills the first day, the last day and the rate by key. The code box is deliberately not
    // typed again, so the period is saved under whatever the picker left in it.
    for (const auto& [box, text] : {std::pair{1, c.from}, {2, c.to}, {3, u"4"_s}}) {
      period->MyMaskEdBox[box]->setFocus();
      period->MyMaskEdBox[box]->selectAll();
      QTest::keyClicks(period->MyMaskEdBox[box], text);
    }
    QTest::mouseClick(period->CmdOk, Qt::LeftButton);
    settle();
    // The dialog stays open after an add, so it is closed here to let the next pass begin with a
    // new add.
    period->close();
    settle();
  }
  EXPECT_EQ(column(u"SELECT TABLE_NUM, FROM_DT FROM TAVLATBANK_AHOZIM ORDER BY FROM_DT"_s),
            (QStringList{u"05|2024-01-01"_s, u"05|2024-02-01"_s, u"05|2024-03-01"_s}));
}

// Cancel closes the rate dialog whatever its code box holds: the box's check does not hold
// the focus back when the click goes to Cancel.
TEST_F(RateWindowsTest, CancelClosesTheRateDialogWithoutCheckingTheCodeBox) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים')"_s);
  FormSogim* editor = editorOn(8);
  editor->ActionAdd->trigger();
  settle();
  QPointer<FormAhozRebit> period = loadedForm<FormAhozRebit>();
  ASSERT_NE(period, nullptr);
  period->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(period));
  period->MyMaskEdBox[0]->setFocus();
  settle();
  ASSERT_EQ(period->MyMaskEdBox[0]->displayText(), u"00"_s);  // no such table
  // A real click moves the focus out of the code box before the button acts, which is just when
  // the box's check would object to 00. Calling the slot directly would not go through that
  // moment.
  QTest::mouseClick(period->CmdCancel, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{});
  EXPECT_TRUE(period.isNull() || !period->isVisible());
  EXPECT_EQ(editor->pressedAction(), QString());
}

}  // namespace
}  // namespace gvia
