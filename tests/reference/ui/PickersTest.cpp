/*
 * Drives the code pickers, the lookup that offers to add a missing code, and the code-tables
 * editor through real windows over a test database. A test fills tables with codes() or mainSql(),
 * opens a window, sends it keys or clicks, lets events run with settle(), then checks the widgets
 * and the stored rows. Message boxes go to the inherited interceptor, so answer_ must be set
 * before the action and shown_ read after it. formInstance hands out a window to show, while
 * loadedForm gives null once that window is gone, which is how a test sees that it closed.
 */
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "CodeTablesWindowTest.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/WindowRules.h"
#include "reference/CodePickers.h"
#include "reference/ui/CodePicker.h"
#include "reference/CodeTables.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// An entry window with one code field and the label of its name.
class HostForm : public QWidget {
 public:
  // The window name is a parameter because the action-picker tests pose as "FormPeolot" and
  // another test needs a second, differently named host beside the first.
  explicit HostForm(const QString& name = u"FormHost"_s) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    box = new MaskEdBox(this);
    // Keep this object name and the two below. The action picker is handed only the box and a
    // label, yet a test expects it to fill the debit/credit label too, so it has to reach that
    // widget through the window.
    box->setObjectName(u"MaskEdBoxPeolot(1)"_s);
    box->setMask(u"##"_s);
    box->setFormat(u"00"_s);
    label = new QLabel(this);
    sum = new QLineEdit(this);
    sum->setObjectName(u"MyText(0)"_s);
    hovaZcot = new QLabel(this);
    hovaZcot->setObjectName(u"LabelHovaZcot"_s);
    for (QWidget* w : {static_cast<QWidget*>(box), static_cast<QWidget*>(label), static_cast<QWidget*>(sum),
                       static_cast<QWidget*>(hovaZcot)})
      layout->addWidget(w);
    // Installed last, when all four children exist and are in the layout.
    FieldNavigation::Install(this);
  }
  // All four are created with this window as parent, so Qt deletes them with it. Tests read them
  // directly and must not delete them.
  MaskEdBox* box;
  QLabel* label;
  QLineEdit* sum;
  QLabel* hovaZcot;
};

// Shared base of the picker and editor tests. It adds a Yes answer by default and helpers to
// activate a window, read a picker's row and type over a box.
class PickersTest : public test::CodeTablesWindowTest {
 protected:
  void SetUp() override {
    test::CodeTablesWindowTest::SetUp();
    // Set after the base SetUp. The interceptor reads answer_ at each message, so a test can
    // change it again between two steps.
    answer_ = MsgYes;
  }
  // The wait matters because focus checks and key handling depend on the active window. A failed
  // ASSERT here leaves only this helper, and the calling test goes on.
  static void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
  }
  // The code of the picker's current row.
  static QString currentCode(CodePicker* picker) {
    // A negative row means that nothing is current. It becomes an empty string, so a comparison
    // with a real code fails cleanly instead of reading outside the list.
    const int row = picker->currentRow();
    return row < 0 ? QString() : picker->DataList->recordsetAt(row).text(u"CODE"_s);
  }
  // Selecting everything first makes the typed keys replace the old content instead of mixing with
  // it. The text must be Latin, since keyClicks derives each key from a Latin-1 character.
  static void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }

};

// Follows one pick from start to end: F2 in the dialog's box, search by code, Enter to reach the
// list, Enter to choose, and the code and name back in the dialog.
TEST_F(PickersTest, APickedFileTypeComesBackIntoTheDialogThatOpenedThePicker) {
  // The rows are chosen to tell the two searches apart. With "5" padded to 05, the first code at
  // or after it would be 09; unpadded, it finds 50.
  codes(u"SOGTIK"_s,
        {{u"01"_s, u"שטרות"_s}, {u"09"_s, u"כללי"_s}, {u"50"_s, u"חמישים"_s}, {u"60"_s, u"שישים"_s}});
  FormSogKerenKlali* dialog = formInstance<FormSogKerenKlali>();
  dialog->presetAdd(u"11 - סוגי קרנות כללי"_s, u"הוספת קרן חדשה"_s);
  showActive(dialog);
  MaskEdBox* fileType = dialog->MyMaskEdBox[0];
  // A half-typed code is left in the box before F2, so the choice has to replace it and not just
  // fill an empty box.
  typeInto(fileType, u"6"_s);
  QTest::keyClick(fileType, Qt::Key_F2);
  settle();
  // The dialog, not the program, waits for its picker.
  EXPECT_TRUE(InPick(dialog));
  FormSogTik* picker = loadedForm<FormSogTik>();
  ASSERT_NE(picker, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
  settle();
  EXPECT_EQ(QApplication::focusWidget(), picker->MyMaskEdBox);

  // The file-type picker takes the typed code unpadded: "5" finds 50, not 05.
  typeInto(picker->MyMaskEdBox, u"5"_s);
  // Enter in the search box only finds the row and moves the focus to the list. A second Enter, on
  // the list, makes the choice.
  QTest::keyClick(picker->MyMaskEdBox, Qt::Key_Return);
  EXPECT_EQ(currentCode(picker), u"50"_s);
  EXPECT_EQ(QApplication::focusWidget(), picker->DBGridList);
  QTest::keyClick(picker->DBGridList, Qt::Key_Return);
  settle();

  // Null here means the picker closed itself after the choice. The checks below then cover both
  // things it hands back, the code and its name.
  EXPECT_EQ(loadedForm<FormSogTik>(), nullptr);
  EXPECT_EQ(fileType->displayText(), u"50"_s);
  EXPECT_EQ(dialog->LabelSogTik->text(), u"חמישים"_s);
  EXPECT_EQ(QApplication::focusWidget(), fileType);
  // The returned code comes back selected, so the next key typed replaces it.
  EXPECT_EQ(fileType->selectedText(), u"50"_s);
  // The pick mark must be cleared when the picker goes, or the dialog would still count as waiting
  // for it.
  EXPECT_FALSE(InPick(dialog));
  EXPECT_TRUE(shown_.empty());
}

// Unlike the file-type picker, this one pads the key to two digits before it searches. The test
// also covers a key past the last code, both sort orders and leaving without a choice.
TEST_F(PickersTest, TheOfficePickerSearchesPaddedSwitchesOrderAndEscWritesNothing) {
  // Inserted out of order on purpose. By code the first row is 01 and by name it is 90, so the
  // current code shows which order is in force.
  codes(u"SOGBITHZLP"_s,
        {{u"90"_s, u"אילת"_s}, {u"01"_s, u"תל אביב"_s}, {u"06"_s, u"חיפה"_s}, {u"50"_s, u"באר שבע"_s}});
  HostForm host;
  showActive(&host);
  // 03 is in no row, so finding it unchanged at the end shows that Esc wrote nothing back.
  host.box->setBoxText(u"03"_s);
  FormSogHoz* picker = formInstance<FormSogHoz>();
  OpenPickerForm(&host, picker, host.box, host.label);
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
  settle();
  EXPECT_EQ(picker->PvsForm, &host);
  EXPECT_EQ(QApplication::focusWidget(), picker->MyMaskEdBox);

  // "5" becomes 05, which is not stored, so the search stops at 06. An unpadded search would have
  // stopped at 50.
  typeInto(picker->MyMaskEdBox, u"5"_s);
  QTest::keyClick(picker->MyMaskEdBox, Qt::Key_Return);
  EXPECT_EQ(currentCode(picker), u"06"_s);  // 05 is missing: the first code after it
  // A key after every code leaves the list and the focus where they were.
  typeInto(picker->MyMaskEdBox, u"99"_s);
  QTest::keyClick(picker->MyMaskEdBox, Qt::Key_Return);
  EXPECT_EQ(currentCode(picker), u"06"_s);
  EXPECT_EQ(QApplication::focusWidget(), picker->MyMaskEdBox);

  // F5 to name order (empty name box: the first name), and back to code order.
  QTest::keyClick(picker->MyMaskEdBox, Qt::Key_F5);
  // The sort option and the focus change together: name order puts the keyboard in the name box,
  // code order in the code box.
  EXPECT_TRUE(picker->OptionSort[1]->isChecked());
  EXPECT_EQ(QApplication::focusWidget(), picker->MyText);
  QTest::keyClick(picker->MyText, Qt::Key_Return);
  EXPECT_EQ(currentCode(picker), u"90"_s);
  // This time F5 is pressed in the list, so the key has to work there as well as in the search
  // boxes. The list returns to its first code, 01, and does not stay on 90.
  QTest::keyClick(picker->DBGridList, Qt::Key_F5);
  EXPECT_TRUE(picker->OptionSort[0]->isChecked());
  EXPECT_EQ(currentCode(picker), u"01"_s);
  EXPECT_EQ(QApplication::focusWidget(), picker->MyMaskEdBox);

  QTest::keyClick(picker->MyMaskEdBox, Qt::Key_Escape);
  settle();
  EXPECT_EQ(loadedForm<FormSogHoz>(), nullptr);
  EXPECT_EQ(host.box->displayText(), u"03"_s);
  EXPECT_EQ(host.label->text(), QString());
  EXPECT_EQ(QApplication::focusWidget(), host.box);
}

// Two pickers open at once, each for a box of its own window: a choice in the first one opened
// goes to its own box, not to the box the second one was opened for.
TEST_F(PickersTest, TwoPickersOpenAtOnceEachWriteToTheirOwnBox) {
  // Each list belongs to a different picker, so both windows can be loaded at the same time.
  codes(u"SOGBANK"_s, {{u"12"_s, u"בנק מזרחי"_s}, {u"20"_s, u"בנק אחר"_s}});
  codes(u"SOGBITMISHPT"_s, {{u"01"_s, u"שלום חיפה"_s}});
  HostForm debtor, judgment(u"FormJudgmentHost"_s);
  showActive(&debtor);
  debtor.box->setBoxText(u"00"_s);
  FormSogBank* banks = formInstance<FormSogBank>();
  OpenPickerForm(&debtor, banks, debtor.box, debtor.label);
  settle();
  showActive(&judgment);
  // The second box starts with a code of its own. If the choice of 12 went to the box opened last,
  // this 01 would be overwritten.
  judgment.box->setBoxText(u"01"_s);
  OpenPickerForm(&judgment, formInstance<FormSogMish>(), judgment.box, judgment.label);
  settle();
  // Goes back to the picker opened first, now that the other has been opened after it. A single
  // shared "current target" would point at the wrong box at this moment.
  showActive(banks);
  typeInto(banks->MyMaskEdBox, u"12"_s);
  QTest::keyClick(banks->MyMaskEdBox, Qt::Key_Return);
  ASSERT_EQ(currentCode(banks), u"12"_s);
  QTest::keyClick(banks->DBGridList, Qt::Key_Return);
  settle();
  EXPECT_EQ(debtor.box->displayText(), u"12"_s);
  EXPECT_EQ(debtor.label->text(), u"בנק מזרחי"_s);
  // The second window must be untouched: its code is still 01, and its label is still empty
  // because nothing was chosen for it.
  EXPECT_EQ(judgment.box->displayText(), u"01"_s);
  EXPECT_EQ(judgment.label->text(), QString());
}

// A picker whose list is still empty (a new office's courts and offices) says where the list is
// filled, and says nothing once it holds rows.
TEST_F(PickersTest, AnEmptyPickerSaysWhereItsListIsFilled) {
  HostForm host;
  showActive(&host);
  const auto open = [&](const QString& table) -> CodePicker* {
    // Both branches are cast to the base class because the conditional operator cannot find a
    // common type for two unrelated derived pointers.
    CodePicker* picker = table == u"SOGBITHZLP"_s ? static_cast<CodePicker*>(formInstance<FormSogHoz>())
                                                  : static_cast<CodePicker*>(formInstance<FormSogMish>());
    OpenPickerForm(&host, picker, host.box, host.label);
    settle();
    return picker;
  };
  // Closing may only schedule the window's deletion, and processEvents does not have to carry that
  // out. Sending the deferred deletes here removes such a window before open() asks for the same
  // form again.
  const auto close = [](CodePicker* picker) {
    picker->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  // Each pair holds a table and the menu caption its hint must name, so every picker has to point
  // to its own table.
  for (const auto& [table, caption] : {std::pair{u"SOGBITHZLP"_s, u"\"בתי הוצל\"פ\""_s},
                                       std::pair{u"SOGBITMISHPT"_s, u"\"בתי משפט\""_s}}) {
    SCOPED_TRACE(table.toStdString());
    CodePicker* picker = open(table);
    EXPECT_TRUE(picker->LabelEmpty->isVisible());
    EXPECT_TRUE(picker->LabelEmpty->text().contains(u"מערכת ← טבלאות ← "_s + caption))
        << picker->LabelEmpty->text().toStdString();
    close(picker);
    // The same picker is opened again with one row in the table. The hint must depend on the rows
    // found at that opening, not on an earlier one.
    codes(table, {{u"01"_s, u"תל אביב"_s}});
    picker = open(table);
    EXPECT_FALSE(picker->LabelEmpty->isVisible());
    close(picker);
  }
}

// Picks 01 and then 02 into the same box. The code and the name follow the latest pick, but the
// class kept in context().pick changes only when the picked row has one.
TEST_F(PickersTest, APrincipalTypeWithoutAClassKeepsThePreviousClass) {
  // 02 has a NULL class. It is picked second, so there is already a class from 01 to keep.
  mainSql(u"INSERT INTO SOGKEREN (CODE, NAME, Hatakh) VALUES ('01','קרן','krn'), ('02','הוצאות',NULL)"_s);
  HostForm host;
  showActive(&host);
  for (const QString& code : {u"01"_s, u"02"_s}) {
    FormSogKeren* picker = formInstance<FormSogKeren>();
    OpenPickerForm(&host, picker, host.box, host.label);
    settle();
    typeInto(picker->MyMaskEdBox, code);
    // The search and the choice are called directly, in the order the two Enter keys would trigger
    // them. ChooseCode takes the current row, so FindCode must come first.
    picker->FindCode();
    picker->ChooseCode();
    settle();
    EXPECT_EQ(host.box->displayText(), code);
  }
  EXPECT_EQ(host.label->text(), u"הוצאות"_s);
  // Still the class of 01, although the box and the label now show 02.
  EXPECT_EQ(context().pick.PickedHatakh, u"krn"_s);
}

// Takes one lookup through its four outcomes in turn: no code, missing and declined, missing and
// added, found. The host box and shown_ carry over from step to step, so the order of the steps
// matters.
TEST_F(PickersTest, AMissingCodeIsAddedFromTheLookupAndItsNameComesBack) {
  HostForm host;
  showActive(&host);
  const PickTable banks{context().paths.MainMdbPath, u"SOGBANK"_s};

  // "00" clears the label and asks nothing.
  host.label->setText(u"ישן"_s);
  // The old label text was set first so that clearing it can be seen. 00 stands for no code, so it
  // must not lead to an offer to add one.
  host.box->setBoxText(u"00"_s);
  ShowCodeNameOrAdd(host.box, banks, u"CODE"_s, host.label, u"בנקים"_s, &host);
  EXPECT_EQ(host.label->text(), QString());
  EXPECT_TRUE(shown_.empty());

  // Answered No: the focus goes back to the field.
  answer_ = MsgNo;
  host.box->setBoxText(u"5"_s);
  ShowCodeNameOrAdd(host.box, banks, u"CODE"_s, host.label, u"בנקים"_s, &host);
  // shown_ is not cleared in this test, so its size counts every question asked so far: one here,
  // two after the next lookup.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().prompt, u"קוד לא קיים, האם לפתוח אותו ?"_s);
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);

  answer_ = MsgYes;
  // Same box, same code. Only the answer differs, and now the code window opens.
  ShowCodeNameOrAdd(host.box, banks, u"CODE"_s, host.label, u"בנקים"_s, &host);
  FormCode* form = loadedForm<FormCode>();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  settle();
  EXPECT_EQ(form->LabelSogName->text(), u"בנקים"_s);
  // The code is already filled in from the lookup, so the keyboard starts in the name box.
  EXPECT_EQ(QApplication::focusWidget(), form->MyText);
  form->MyText->insert(u"הפועלים"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);
  // The 5 typed in the host box is stored as 05, in the two-digit form the table uses.
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{u"05|הפועלים"_s});
  EXPECT_EQ(host.label->text(), u"הפועלים"_s);
  EXPECT_EQ(QApplication::focusWidget(), host.box);

  // Now found: the name is shown without a question.
  ShowCodeNameOrAdd(host.box, banks, u"CODE"_s, host.label, u"בנקים"_s, &host);
  // Still two, the questions answered No and Yes. This third lookup found 05 and added none.
  EXPECT_EQ(shown_.size(), 2u);
}

// The code dialog as the office goes through it by Enter: from the name to "אישור", and Enter
// there presses it. A code without a name is refused, nothing is stored and the name box takes
// the focus; with its name the code is stored.
TEST_F(PickersTest, EnterPressesTheCodeDialogsOkAndACodeNeedsItsName) {
  HostForm host;
  showActive(&host);
  const PickTable banks{context().paths.MainMdbPath, u"SOGBANK"_s};
  answer_ = MsgYes;
  host.box->setBoxText(u"5"_s);
  ShowCodeNameOrAdd(host.box, banks, u"CODE"_s, host.label, u"בנקים"_s, &host);
  FormCode* form = loadedForm<FormCode>();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  settle();
  ASSERT_EQ(QApplication::focusWidget(), form->MyText);
  // Drops the lookup's own question, so the count below covers only what the code window says.
  shown_.clear();
  // Enter in the name box moves on even when the box is empty. The missing name is refused only
  // when OK is pressed.
  QTest::keyClick(form->MyText, Qt::Key_Return);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), form->CmdOk);
  QTest::keyClick(form->CmdOk, Qt::Key_Return);
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().prompt, kCodeWithoutName);
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{});
  // The same window must still be open, with the code kept, so that only the name remains to be
  // typed.
  ASSERT_EQ(loadedForm<FormCode>(), form);
  EXPECT_EQ(QApplication::focusWidget(), form->MyText);

  // Hebrew letters are sent as key events that carry their text, because keyClicks would reduce
  // each one to a Latin-1 character it does not have.
  for (const QChar c : u"הפועלים"_s) QTest::sendKeyEvent(QTest::Click, form->MyText, Qt::Key_unknown, QString(c), {});
  QTest::keyClick(form->MyText, Qt::Key_Return);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), form->CmdOk);
  QTest::keyClick(form->CmdOk, Qt::Key_Return);
  settle();
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{u"05|הפועלים"_s});
  EXPECT_EQ(host.label->text(), u"הפועלים"_s);
}

// The action list depends on the type of the current file, and a choice fills more than the code
// and name: the debit/credit label and the pick values in the context as well.
TEST_F(PickersTest, TheActionPickerListsTheSharedListAndFillsTheActionForm) {
  // Two actions are stored under type 01 and one under 03. Which of them are listed shows the type
  // that the query really used.
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, AutoScom, HOVA_ZCOT, Hatakh) VALUES "
      "('01','006','בקשה',150,'ח','hz'), ('01','002','אזהרה',NULL,'ז',NULL), ('03','001','לא בשימוש',NULL,NULL,NULL)"_s);
  // The file is of type 03, yet the picker must list the two rows of 01. ActionListType turns the
  // file's type into the type whose list is shown.
  context().file.CurSogTik = u"03"_s;
  HostForm host(u"FormPeolot"_s);
  // Action codes have three digits, so the host's two-digit mask is widened before the window is
  // shown.
  host.box->setMask(u"###"_s);
  host.box->setFormat(u"000"_s);
  showActive(&host);
  host.sum->setText(u"999"_s);
  FormSogPeola* picker = formInstance<FormSogPeola>();
  OpenListOnQuery(context().paths.MainMdbPath, ActionListSql(false),
                  {ActionListType(context().file.CurSogTik)}, picker, &host, host.box, host.label,
                  u"טבלת קודי פעולות לסוג תיק 03 - פסק דין"_s);
  ASSERT_TRUE(QTest::qWaitForWindowActive(picker));
  settle();
  // Two rows, 002 and 006. A query on the file's own type would give one row, 001.
  EXPECT_EQ(picker->DataList->rowCount(), 2);
  EXPECT_EQ(picker->findChild<QLabel*>(u"DBGridListCaption"_s)->text(),
            u"טבלת קודי פעולות לסוג תיק 03 - פסק דין"_s);
  // Changing the mode there and back must keep the query's parameter. If it were lost or replaced,
  // the row count would no longer be 2.
  picker->setMode(false);
  picker->setMode(true);
  EXPECT_EQ(picker->DataList->rowCount(), 2);
  EXPECT_EQ(currentCode(picker), u"002"_s);

  picker->ChooseCode();  // 002: a credit without a sum, which leaves the sum typed
  settle();
  EXPECT_EQ(host.box->displayText(), u"002"_s);
  EXPECT_EQ(host.label->text(), u"אזהרה"_s);
  // The sum is overwritten only by an action that has one. 002 has NULL, so the typed 999 stays;
  // 006 carries 150.
  EXPECT_EQ(host.sum->text(), u"999"_s);
  // The label shows the whole word, while the context keeps the one-letter value as it is stored.
  EXPECT_EQ(host.hovaZcot->text(), u"זכות"_s);
  EXPECT_EQ(context().pick.PickedHovaZcot, u"ז"_s);
  EXPECT_EQ(context().pick.PickedHatakh, QString());
}

// The description column must be wide enough for its longest text, whichever row that is.
TEST_F(PickersTest, TheActionPickerShowsEachDescriptionWhole) {
  const QString longest = u"נשלחה התראה לפני פתיחת תיק בהוצאה לפועל"_s;
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, AutoScom, HOVA_ZCOT, Hatakh) VALUES "
      "('01','013',?,NULL,'ח','hz'), ('01','002','אזהרה',NULL,'ז',NULL)"_s,
      {longest});
  context().file.CurSogTik = u"01"_s;
  HostForm host(u"FormPeolot"_s);
  showActive(&host);
  FormSogPeola* picker = formInstance<FormSogPeola>();
  OpenListOnQuery(context().paths.MainMdbPath, ActionListSql(false),
                  {ActionListType(context().file.CurSogTik)}, picker, &host, host.box, host.label, {});
  settle();
  QTableView* grid = picker->DBGridList;
  const int names = 2;  // the description column
  // Makes sure that column 2 is the description. If the columns were reordered, the width check
  // below would otherwise measure the wrong one without notice.
  ASSERT_EQ(grid->model()->headerData(names, Qt::Horizontal).toString(), u"תאור"_s);
  for (int row = 0; row < grid->model()->rowCount(); ++row) {
    const QModelIndex cell = grid->model()->index(row, names);
    // sizeHintForIndex gives the width the cell needs to draw its text in full, font and margins
    // included, so no pixel count is fixed here.
    EXPECT_GE(grid->columnWidth(names), grid->sizeHintForIndex(cell).width())
        << cell.data().toString().toStdString();
  }
}

// Editor tests build on the picker fixture for its Yes answer and typing helpers. A table is
// chosen by its list index, which also selects its grid and its model.
class EditorTest : public PickersTest {
 protected:
  FormSogim* open() {
    FormSogim* editor = ShowCodeTablesEditor(nullptr);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_TRUE(QTest::qWaitForWindowActive(editor));
    settle();
    return editor;
  }
  static QString gridCode(FormSogim* editor, const QString& field = u"CODE"_s) {
    const int row = editor->currentRow();
    // Reads the model of the table now shown, so the same call follows the editor from table to
    // table. With no current row it gives an empty string.
    return row < 0 ? QString() : editor->DataSog[editor->CurTableIndex]->recordsetAt(row).text(field);
  }
};

TEST_F(EditorTest, AddProposesTheNextCodeAndTheGridStandsOnTheNewRow) {
  // The codes have gaps and are out of order. The proposal follows the highest one, 07, so it is
  // 08 and not the free 03.
  codes(u"SOGBITMISHPT"_s, {{u"02"_s, u"מחוזי"_s}, {u"01"_s, u"שלום"_s}, {u"07"_s, u"עליון"_s}});
  FormSogim* editor = open();
  EXPECT_EQ(editor->ComboTables->currentText(), u"1 - בתי משפט"_s);
  EXPECT_TRUE(editor->DBGridTable[0]->isVisible());
  EXPECT_EQ(gridCode(editor), u"01"_s);

  editor->ActionAdd->trigger();
  FormCode* dialog = loadedForm<FormCode>();
  ASSERT_NE(dialog, nullptr);
  settle();
  EXPECT_EQ(dialog->MyMaskEdBox->displayText(), u"08"_s);
  EXPECT_EQ(dialog->windowTitle(), u"הוספת קוד חדש"_s);
  EXPECT_EQ(dialog->LabelSogName->text(), u"1 - בתי משפט"_s);
  // The pressed action stays set for as long as its dialog is open. It must be empty again after a
  // save and after Esc alike, as checked further down.
  EXPECT_EQ(editor->pressedAction(), u"Add"_s);
  // In front of the editor under any window manager, the editor waiting for it.
  EXPECT_EQ(dialog->windowHandle()->transientParent(), editor->windowHandle());
  // Modality keeps the editor from being used while the add is unfinished.
  EXPECT_EQ(QApplication::activeModalWidget(), dialog);
  dialog->MyText->setText(u"לעבודה"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);
  // After the save the grid is on the new row, not back on its first one.
  EXPECT_EQ(gridCode(editor), u"08"_s);
  EXPECT_EQ(editor->pressedAction(), QString());

  // A duplicate code typed over the proposal is refused with its reason, and nothing is saved.
  editor->ActionAdd->trigger();
  dialog = loadedForm<FormCode>();
  dialog->MyMaskEdBox->setBoxText(u"02"_s);
  dialog->MyText->setText(u"כפול"_s);
  dialog->CmdOkClick();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"קוד כבר קיים , נסה שוב !"_s);
  // A refusal leaves the dialog open for another code. Esc below is what closes it.
  EXPECT_NE(loadedForm<FormCode>(), nullptr);
  QTest::keyClick(dialog->MyText, Qt::Key_Escape);
  settle();
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);
  EXPECT_EQ(editor->pressedAction(), QString());
  // The three rows from the start plus 08. The refused duplicate added none.
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM SOGBITMISHPT"_s), QStringList{u"4"_s});
}

// Row 00 is reserved: update opens no dialog for it, and delete does not even ask. An ordinary row
// can be updated, but only in its name.
TEST_F(EditorTest, UpdateChangesTheNameOnlyAndReservedRowsAreLeftAlone) {
  codes(u"SOGBANK"_s, {{u"00"_s, u"ללא"_s}, {u"04"_s, u"יהב"_s}});
  FormSogim* editor = open();
  editor->ComboTablesClick(2);
  EXPECT_EQ(gridCode(editor), u"00"_s);
  editor->ActionUpdate->trigger();
  EXPECT_EQ(loadedForm<FormCode>(), nullptr);
  EXPECT_EQ(editor->pressedAction(), QString());
  editor->ActionDel->trigger();
  // The default answer is Yes, so a question here could have gone on to delete the row. No message
  // at all is expected.
  EXPECT_TRUE(shown_.empty());

  // The grid is in code order, so row 0 is 00 and row 1 is 04.
  editor->DBGridTable[2]->setCurrentIndex(editor->DataSog[2]->index(1, 0));
  editor->ActionUpdate->trigger();
  FormCode* dialog = loadedForm<FormCode>();
  ASSERT_NE(dialog, nullptr);
  // The code is locked during an update because it identifies the row being changed.
  EXPECT_FALSE(dialog->MyMaskEdBox->isEnabled());
  EXPECT_EQ(dialog->MyText->text(), u"יהב"_s);
  dialog->MyText->setText(u"בנק יהב"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK ORDER BY CODE"_s),
            (QStringList{u"00|ללא"_s, u"04|בנק יהב"_s}));
  EXPECT_EQ(gridCode(editor), u"04"_s);
}

// The editor has the code form open to update a bank; a code box of another window then asks to
// add a court it does not find, answered yes. The form is a fresh add: the office clicks into its
// number box, types another code, its name, and OK stores that code in the courts' table; the
// bank stays as it was.
TEST_F(EditorTest, ALookupsAddOverTheEditorsUpdateFormTakesATypedCode) {
  codes(u"SOGBANK"_s, {{u"04"_s, u"יהב"_s}});
  FormSogim* editor = open();
  editor->ComboTablesClick(2);
  editor->ActionUpdate->trigger();
  FormCode* dialog = loadedForm<FormCode>();
  ASSERT_NE(dialog, nullptr);
  // Confirms the starting state that matters: the form is in update mode with its code box locked.
  // The lookup below must not inherit that lock.
  ASSERT_FALSE(dialog->MyMaskEdBox->isEnabled());

  HostForm host;
  showActive(&host);
  host.box->setBoxText(u"5"_s);
  answer_ = MsgYes;
  ShowCodeNameOrAdd(host.box, PickTable{context().paths.MainMdbPath, u"SOGBITMISHPT"_s}, u"CODE"_s,
                    host.label, u"בתי משפט"_s, &host);
  FormCode* form = loadedForm<FormCode>();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  settle();
  QTest::mouseClick(form->MyMaskEdBox, Qt::LeftButton);
  // Select-all replaces the code the lookup brought in, so 07 is typed over it and not after it.
  QTest::keyClick(form->MyMaskEdBox, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(form->MyMaskEdBox, u"07"_s);
  QTest::keyClick(form->MyMaskEdBox, Qt::Key_Tab);
  settle();
  for (const QChar c : u"שלום"_s)
    QTest::sendKeyEvent(QTest::Click, form->MyText, Qt::Key_unknown, QString(c), {});
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  // One new court under 07, and none under the 05 that was asked for. Row 00 is left out of the
  // comparison.
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBITMISHPT WHERE CODE <> '00'"_s), QStringList{u"07|שלום"_s});
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBANK"_s), QStringList{u"04|יהב"_s});
}

TEST_F(EditorTest, DeleteAsksWithNoAsDefaultAndRefusesACodeInUse) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}, {u"05"_s, u"חוזים"_s}});
  // One file uses type 01 and none uses 05, so the first can't be deleted and the second can.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '01')"_s);
  FormSogim* editor = open();
  editor->ComboTablesClick(3);
  editor->ActionDel->trigger();
  // Both messages come from one press: the question, answered Yes, and then the refusal. The use
  // of the code is checked after the confirmation.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, u"האם אתה בטוח שברצונך למחוק רשומה זו ?"_s);
  // The mask keeps only the default-button bits of the style, so the check does not depend on the
  // buttons or icon chosen.
  EXPECT_EQ(shown_[0].style & 0xF00, msg::DefaultButton2);
  EXPECT_EQ(shown_[1].prompt, u"לא ניתן למחוק קוד זה: הוא בשימוש בתיקים."_s);
  EXPECT_EQ(editor->pressedAction(), QString());
  // The action must not stay pressed after a refusal, or the editor would look as if a delete were
  // still under way.
  EXPECT_FALSE(editor->ActionDel->isChecked());

  editor->DBGridTable[3]->setCurrentIndex(editor->DataSog[3]->index(1, 0));
  answer_ = MsgNo;
  editor->ActionDel->trigger();
  // Answered No, so both rows remain. The same press answered Yes then removes 05.
  EXPECT_EQ(editor->DataSog[3]->rowCount(), 2);
  answer_ = MsgYes;
  editor->ActionDel->trigger();
  EXPECT_EQ(editor->DataSog[3]->rowCount(), 1);
  EXPECT_EQ(column(u"SELECT CODE FROM SOGTIK"_s), QStringList{u"01"_s});
}

// Where the window stands with its frame, title bar included.
QRect framed(const QWidget* window) { return window->geometry().marginsAdded(WindowFrameMargins(window)); }

// Choosing tables one after another (the bank tables, then back to the first, then the next):
// the editor stays whole on the 800-px screen with its page buttons and the rate button in
// view, and opens the next time at a size that fits it.
TEST_F(EditorTest, ChoosingTablesKeepsTheEditorWholeOnTheScreen) {
  FormSogim* editor = open();
  // Taken once, before any table is chosen, so every later size is measured against the same area.
  const QRect area = WindowArea(editor);
  editor->ComboTables->setFocus();
  // Walks the list one key at a time, so the tables in between are shown too, as with the
  // keyboard. The loops end only when the index arrives, so the combo box must have the focus.
  const auto choose = [&](int table) {
    while (editor->ComboTables->currentIndex() < table) QTest::keyClick(editor->ComboTables, Qt::Key_Down);
    while (editor->ComboTables->currentIndex() > table) QTest::keyClick(editor->ComboTables, Qt::Key_Up);
    settle();
    ASSERT_EQ(editor->CurTableIndex, table);
  };
  // Visits the bank tables twice, each time followed by smaller list indexes. Growth that is not
  // undone on leaving a table would show on the next ones.
  for (const int table : {7, 0, 1, 7, 2}) {
    choose(table);
    EXPECT_TRUE(area.contains(framed(editor))) << "table " << table + 1 << ": " << framed(editor).height();
    // The pager's corner is mapped to screen coordinates because the work area is given in them.
    QWidget* pages = editor->NavSog[table];
    EXPECT_TRUE(area.contains(QRect(pages->mapToGlobal(QPoint(0, 0)), pages->size()))) << "table " << table + 1;
  }
  EXPECT_TRUE(editor->CmdUpAhozim->isHidden());
  editor->close();
  settle();
  // Carries out deletions deferred by the close before the editor is opened again, so the size
  // checked below is that of a new opening.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  editor = open();
  EXPECT_TRUE(area.contains(framed(editor))) << framed(editor).height();
}

// A click on the editor while one of its dialogs is open brings the dialog back in front: the
// editor waits for it and takes nothing typed.
TEST_F(EditorTest, ADialogStaysInFrontOfTheEditorAfterAClickOnTheEditor) {
  codes(u"SOGBANK"_s, {{u"00"_s, u"ללא"_s}, {u"04"_s, u"יהב"_s}});
  FormSogim* editor = open();
  editor->ComboTablesClick(2);
  editor->DBGridTable[2]->setCurrentIndex(editor->DataSog[2]->index(1, 0));
  editor->ActionUpdate->trigger();
  FormCode* dialog = loadedForm<FormCode>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  // The window manager activates the window clicked on.
  editor->activateWindow();
  // The click goes to the viewport, the child of a table view that receives its mouse events.
  QTest::mouseClick(editor->DBGridTable[2]->viewport(), Qt::LeftButton);
  settle();
  // Activation passes through the window system and takes time, so the check polls for up to two
  // seconds instead of reading the state once.
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == dialog; }, 2000));
  EXPECT_TRUE(dialog->isVisible());
  // Typed into whatever has the focus, not into a named box. The letters landing after the
  // existing name show that the keyboard really is in the dialog.
  QTest::keyClicks(QApplication::focusWidget(), "abc");
  EXPECT_EQ(dialog->MyText->text(), u"יהבabc"_s);
}

// Shows the rate button on the bank tables (index 7) and hides it again on leaving them, while
// adding stays possible on both.
TEST_F(EditorTest, TheInterestButtonShowsWithTheBankTablesOnly) {
  FormSogim* editor = open();
  EXPECT_FALSE(editor->CmdUpAhozim->isVisible());
  editor->ComboTablesClick(7);
  EXPECT_TRUE(editor->CmdUpAhozim->isVisible());
  EXPECT_TRUE(editor->ActionAdd->isEnabled());
  EXPECT_TRUE(editor->ActionDel->isEnabled());
  editor->ComboTablesClick(0);
  EXPECT_FALSE(editor->CmdUpAhozim->isVisible());
  EXPECT_TRUE(editor->ActionAdd->isEnabled());

  // The refresh reports a failure as a failure and no success.
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01','א','0127')"_s);
  // Removing the source table makes the refresh fail for certain, with a bank table present that
  // would need its rates.
  Database::open(context().paths.KontTvMdbPath).execDirect(u"DROP TABLE MADAD_RIBIT"_s);
  editor->CmdUpAhozimClick();
  // Exactly one message: the failure must not be followed by a report of success.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.startsWith(u"עדכון אחוזי הריביות נכשל"_s));
}

// A bank table without an interest series keeps its rates: the refresh names it and does not
// call itself a success.
TEST_F(EditorTest, AnInterestRefreshThatKeptATableIsNoSuccess) {
  // Two bank tables, but only series 0127 has rates. So 01 can be refreshed and 02, which names
  // 0999, can't.
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01','א','0127'), ('02','ב','0999')"_s);
  Database::open(context().paths.KontTvMdbPath)
      .exec(u"INSERT INTO MADAD_RIBIT (TABLE_NUM, TBL_NUM, UNTIL_DT, RIBIT) VALUES ('0027', '0127', '1999-12-31', 4)"_s);
  FormSogim* editor = open();
  editor->ComboTablesClick(7);
  editor->CmdUpAhozimClick();
  // First a message for the series that was not found, then one summary. The first names the
  // series, 0999; the summary names the bank table, 02.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, u"אין טבלה כזאת! עם קוד הוצלפ : 0999"_s);
  EXPECT_EQ(shown_[1].prompt,
            u"אחוזי הריביות עודכנו רק בחלק מטבלאות הבנק. יש לבדוק בטבלת אחוזי ריביות את האחוזים שהתעדכנו."
            u"\nטבלאות שלא עודכנו ואחוזיהן נשארו ללא שינוי: 02."_s);
}

// A row of this table is identified by file type and code together. The update must load both,
// change only the name and leave the neighbouring row alone.
TEST_F(EditorTest, UpdatingAGeneralPrincipalTypeKeepsItsCode) {
  codes(u"SOGTIK"_s, {{u"09"_s, u"כללי"_s}});
  mainSql(
      u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME, HATAKH) VALUES ('09','01','קרן חוב','krn'), "
      "('09','02','ריבית','krs')"_s);
  FormSogim* editor = open();
  editor->ComboTablesClick(10);
  editor->DBGridTable[10]->setCurrentIndex(editor->DataSog[10]->index(1, 0));
  editor->ActionUpdate->trigger();
  FormSogKerenKlali* dialog = loadedForm<FormSogKerenKlali>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  settle();
  EXPECT_EQ(dialog->MyMaskEdBox[0]->displayText(), u"09"_s);
  EXPECT_EQ(dialog->MyMaskEdBox[1]->displayText(), u"02"_s);
  EXPECT_EQ(dialog->MyText0->text(), u"ריבית"_s);
  // The row stores only the type 09. Its name is looked up when the dialog opens.
  EXPECT_EQ(dialog->LabelSogTik->text(), u"כללי"_s);
  EXPECT_EQ(dialog->ComboHatakh->currentText(), u"krs"_s);
  dialog->MyText0->setText(u"ריבית פיגורים"_s);
  dialog->CmdOkClick();
  settle();
  EXPECT_EQ(loadedForm<FormSogKerenKlali>(), nullptr);
  EXPECT_EQ(column(u"SELECT SOG_TIK, CODE, NAME FROM SOGKEREN_KLALI ORDER BY CODE"_s),
            (QStringList{u"09|01|קרן חוב"_s, u"09|02|ריבית פיגורים"_s}));
  EXPECT_EQ(editor->pressedAction(), QString());
  EXPECT_TRUE(shown_.empty());
}

// The principal-kind dialog shows only the kind it is opened for: open on a kind of class krs,
// the update of a kind without a class shows none and OK leaves that kind without one; an add
// opened over it starts without a class.
TEST_F(EditorTest, ThePrincipalKindDialogShowsOnlyTheKindItIsOpenedFor) {
  codes(u"SOGTIK"_s, {{u"09"_s, u"כללי"_s}});
  // One row for each case: class krn, class krs and no class at all. The last shows whether a
  // class left from another row gets through.
  mainSql(
      u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME, HATAKH) VALUES ('09','01','קרן חוב','krn'), "
      "('09','02','ריבית','krs'), ('09','03','עמלה',NULL)"_s);
  FormSogim* editor = open();
  editor->ComboTablesClick(10);
  // Selects a row and presses update without closing a dialog already open, so the dialog has to
  // be refilled for the new row.
  const auto update = [&](int row) {
    editor->activateWindow();
    editor->DBGridTable[10]->setCurrentIndex(editor->DataSog[10]->index(row, 0));
    editor->ActionUpdate->trigger();
    settle();
    return loadedForm<FormSogKerenKlali>();
  };
  FormSogKerenKlali* dialog = update(1);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->ComboHatakh->currentText(), u"krs"_s);
  dialog = update(2);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MyText0->text(), u"עמלה"_s);
  // The dialog was just showing krs. Had that value stayed, OK would have stored it for a kind
  // that has no class.
  EXPECT_EQ(dialog->ComboHatakh->currentText(), QString());
  dialog->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  QTest::mouseClick(dialog->MyText0, Qt::LeftButton);
  QTest::keyClick(dialog->MyText0, Qt::Key_End);
  for (QChar ch : u" שנתית"_s) QTest::sendKeyEvent(QTest::Click, dialog->MyText0, Qt::Key_unknown, QString(ch), {});
  QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
  settle();
  // COALESCE turns a missing class into an empty string, so 03 reads as its name followed by
  // nothing. The other two rows must be as they were.
  EXPECT_EQ(column(u"SELECT CODE, NAME, COALESCE(HATAKH, '') FROM SOGKEREN_KLALI ORDER BY CODE"_s),
            (QStringList{u"01|קרן חוב|krn"_s, u"02|ריבית|krs"_s, u"03|עמלה שנתית|"_s}));

  dialog = update(1);
  ASSERT_NE(dialog, nullptr);
  ASSERT_EQ(dialog->ComboHatakh->currentText(), u"krs"_s);
  editor->activateWindow();
  editor->ActionAdd->trigger();
  settle();
  // This reads the pointer taken before the add was pressed, so it relies on the add reusing the
  // open window. Both the name and the class must be cleared.
  EXPECT_EQ(dialog->MyText0->text(), QString());
  EXPECT_EQ(dialog->ComboHatakh->currentText(), QString());
}

// The next code is counted within the file type, so it can be proposed only once the type has been
// entered and its box left.
TEST_F(EditorTest, AddingAGeneralPrincipalTypeProposesTheNextCodeOfTheFileType) {
  codes(u"SOGTIK"_s, {{u"09"_s, u"כללי"_s}, {u"10"_s, u"אחר"_s}});
  // Type 10 already has 01 and 07, which gives 08. Type 09 has no rows, so a count over the wrong
  // type would give another code.
  mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('10','01','א'), ('10','07','ז')"_s);
  FormSogim* editor = open();
  editor->ComboTablesClick(10);
  editor->ActionAdd->trigger();
  FormSogKerenKlali* dialog = loadedForm<FormSogKerenKlali>();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
  settle();
  EXPECT_EQ(QApplication::focusWidget(), dialog->MyMaskEdBox[0]);
  QTest::keyClicks(dialog->MyMaskEdBox[0], u"10"_s);
  // Enter leaves the box, which looks up the type's name and proposes the code in the next box.
  QTest::keyClick(dialog->MyMaskEdBox[0], Qt::Key_Return);
  settle();
  EXPECT_EQ(dialog->LabelSogTik->text(), u"אחר"_s);
  EXPECT_EQ(dialog->MyMaskEdBox[1]->displayText(), u"08"_s);
  // An unknown file type is refused and the focus goes back.
  dialog->MyMaskEdBox[0]->setFocus();
  settle();
  dialog->MyMaskEdBox[0]->selectAll();
  QTest::keyClicks(dialog->MyMaskEdBox[0], u"44"_s);
  QTest::keyClick(dialog->MyMaskEdBox[0], Qt::Key_Return);
  settle();
  // The only message of the test, so entering the valid type 10 earlier raised none.
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"סוג לא קיים! נסה שוב."_s);
  EXPECT_EQ(QApplication::focusWidget(), dialog->MyMaskEdBox[0]);
}

}  // namespace
}  // namespace gvia
