/*
 * Runs the printer profile window against a local database in a temporary folder, with profiles in
 * PRINTER and the chosen one in the single row of SETTING. Tests fill the tables before open(),
 * work through the window's actions and buttons, then compare the list, the offset boxes and the
 * stored setting. Saving a profile changes the list, while the choice of printer and print way is
 * checked in SETTING after OK. Messages collect in shown_, and answer_ sets the reply to a
 * question.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/LocalTables.h"
#include "shell/ui/FormPrinterSet.h"

namespace gvia {
namespace {

// Fixture with its own local tables; each test fills PRINTER and SETTING itself, and the first one
// starts with no profile.
class FormPrinterSetTest : public test::FormTest<test::TempDirTest, FormPrinterSet> {
 protected:
  void SetUp() override {
    // BuildLocalTables() takes no argument, so the path has to be in the context before it is
    // called.
    context().paths.LocalMdbPath = path(QStringLiteral("LOCAL.db"));
    BuildLocalTables();
    FormTest::SetUp();
  }
  void sql(const QString& text) { Database::open(context().paths.LocalMdbPath).exec(text); }
  QLineEdit* box(const QString& name) { return child<QLineEdit>(name); }
  QComboBox* printers() { return child<QComboBox>(QStringLiteral("ComboPrinters")); }
  void trigger(const QString& tag) { child<QAction>(tag)->trigger(); }
  // Lists the entries as "code : name" in display order, so one comparison covers codes, names,
  // order and number of profiles.
  QStringList entries() {
    QStringList list;
    for (int i = 0; i < printers()->count(); ++i) list << printers()->itemText(i);
    return list;
  }
  // PRINT_WAY and Printer of the one SETTING row, as "way/printer".
  QString setting() {
    // The count of one also shows that OK updates or creates a single row and does not add another
    // at each save.
    const Recordset rs = OpenQuery(context().paths.LocalMdbPath, QStringLiteral("SELECT * FROM SETTING"));
    EXPECT_EQ(rs.recordCount(), 1);
    return rs.text(QStringLiteral("PRINT_WAY")) + QLatin1Char('/') + rs.text(QStringLiteral("Printer"));
  }
};

TEST_F(FormPrinterSetTest, FirstProfileOfAnEmptyTableThenOk) {
  open();
  EXPECT_EQ(printers()->count(), 0);
  EXPECT_EQ(box(QStringLiteral("TextName"))->isEnabled(), false);
  EXPECT_EQ(box(QStringLiteral("TextMargin7"))->text(), QStringLiteral("0"));

  trigger(QStringLiteral("New"));
  EXPECT_EQ(form_->mode(), FormPrinterSet::Mode::Add);
  // Codes start at 0, so the first profile of an empty table is offered 0.
  EXPECT_EQ(box(QStringLiteral("TextCode"))->text(), QStringLiteral("0"));
  EXPECT_EQ(child<QLabel>(QStringLiteral("LabelStatus"))->text(), QStringLiteral("מדפסת חדשה"));
  // The result is false when both are disabled: neither the list nor OK can be used while a new
  // profile is being entered.
  EXPECT_EQ(printers()->isEnabled() || child<QPushButton>(QStringLiteral("CmdOk"))->isEnabled(), false);
  EXPECT_EQ(child<QAction>(QStringLiteral("Del"))->isEnabled(), false);
  box(QStringLiteral("TextName"))->setText(QStringLiteral("HP לייזר"));
  // An offset that is no number is refused and nothing is saved; the profile stays to be fixed.
  box(QStringLiteral("TextMargin3"))->setText(QStringLiteral("-120x"));
  trigger(QStringLiteral("Save"));
  EXPECT_EQ(entries(), QStringList{});
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(form_->mode(), FormPrinterSet::Mode::Add);
  // Drops the refusal message, so that the count of 0 further down speaks for the successful save
  // alone.
  shown_.clear();
  box(QStringLiteral("TextMargin3"))->setText(QStringLiteral("-120"));
  trigger(QStringLiteral("Save"));

  EXPECT_EQ(entries(), QStringList{QStringLiteral("0 : HP לייזר")});
  EXPECT_EQ(printers()->currentIndex(), 0);
  EXPECT_EQ(box(QStringLiteral("TextMargin3"))->text(), QStringLiteral("-120"));
  EXPECT_EQ(box(QStringLiteral("TextName"))->isEnabled(), false);
  EXPECT_EQ(child<QAction>(QStringLiteral("Save"))->isEnabled(), false);
  EXPECT_EQ(shown_.size(), 0u) << "saving a profile says nothing";

  // A QPointer turns null when its object is deleted, so it can be tested after the window is
  // gone, where form_ itself would dangle.
  QPointer<FormPrinterSet> alive(form_);
  child<QPushButton>(QStringLiteral("CmdOk"))->click();
  // Print way 0 and profile code 0, in a table that had no SETTING row inserted by the test.
  EXPECT_EQ(setting(), QStringLiteral("0/0"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("השינויים נשמרו בהצלחה ! נסה להדפיס שוב מהטפסים."));
  EXPECT_EQ(shown_[0].title, QStringLiteral("הגדרות"));
  deleteClosed();
  EXPECT_EQ(alive.isNull(), true) << "OK closes the window";
}

TEST_F(FormPrinterSetTest, OpensOnTheProfileInUseAndStoresThePdfChoice) {
  // Profile 1 has NULL in Hatraa_Table and profile 2 has -5. Opening on 2 puts -5 in TextMargin7,
  // and moving to 1 changes the top margin from 30 to 20 but leaves that -5 standing.
  sql(QStringLiteral(
      "INSERT INTO PRINTER (KIND, Name, Top_Margin, Hatraa_Table) VALUES ('0', 'A', 10, NULL), "
      "('1', 'B', 20, NULL), ('2', 'C', 30, -5)"));
  // The columns are given here as Printer, PRINT_WAY, the reverse of setting(), so this row would
  // read "0/2".
  sql(QStringLiteral("INSERT INTO SETTING (Printer, PRINT_WAY) VALUES (2, 0)"));
  open();
  EXPECT_EQ(printers()->currentText(), QStringLiteral("2 : C"));
  EXPECT_EQ(box(QStringLiteral("TextMargin6"))->text(), QStringLiteral("30"));
  printers()->setCurrentIndex(1);
  EXPECT_EQ(box(QStringLiteral("TextMargin6"))->text(), QStringLiteral("20"));
  EXPECT_EQ(box(QStringLiteral("TextMargin7"))->text(), QStringLiteral("-5"))
      << "a Null offset leaves the box";

  trigger(QStringLiteral("Up"));
  // The code is locked while a profile is edited, so a rename keeps its code and its place in the
  // list.
  EXPECT_EQ(box(QStringLiteral("TextCode"))->isEnabled(), false);
  box(QStringLiteral("TextName"))->setText(QStringLiteral("B2"));
  trigger(QStringLiteral("Save"));
  EXPECT_EQ(entries(),
            (QStringList{QStringLiteral("0 : A"), QStringLiteral("1 : B2"), QStringLiteral("2 : C")}));
  EXPECT_EQ(printers()->currentIndex(), 1);

  trigger(QStringLiteral("New"));
  // With codes 0, 1 and 2 taken, 3 is offered; typing 1 over it then forces the clash.
  EXPECT_EQ(box(QStringLiteral("TextCode"))->text(), QStringLiteral("3"));
  box(QStringLiteral("TextCode"))->setText(QStringLiteral("1"));
  trigger(QStringLiteral("Save"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, QStringLiteral("קוד המדפסת 1 כבר קיים, בחר/י קוד אחר."));
  EXPECT_EQ(form_->mode(), FormPrinterSet::Mode::Add) << "the new profile stays to be given another code";
  child<QPushButton>(QStringLiteral("CmdCancel"))->click();

  open();
  child<QComboBox>(QStringLiteral("ComboPrintSol"))->setCurrentIndex(1);
  EXPECT_EQ(child<QGroupBox>(QStringLiteral("FrameToDriver"))->isVisible(), false);
  child<QPushButton>(QStringLiteral("CmdOk"))->click();
  // Print way 1 is stored with printer 2: choosing profile 1 earlier, without OK, did not change
  // the profile in use.
  EXPECT_EQ(setting(), QStringLiteral("1/2"));
}

TEST_F(FormPrinterSetTest, DeleteKeepsTheProfileInUse) {
  sql(QStringLiteral("INSERT INTO PRINTER (KIND, Name, Top_Margin) VALUES ('0', 'HP', 100), ('1', 'Canon', 200), "
                     "('2', 'old', 300)"));
  sql(QStringLiteral("INSERT INTO SETTING (Printer, PRINT_WAY) VALUES (1, 0)"));
  // Matches the top margin of profile 1, the one in use, so that a deletion which loaded another
  // profile's offsets would show as 100 or 300.
  context().print.TopMargin = 200;
  open();
  ASSERT_EQ(printers()->currentText(), QStringLiteral("1 : Canon"));
  printers()->setFocus();
  // Moves the list to profile 2, so the profile to be deleted is not the one in use.
  QTest::keyClick(printers(), Qt::Key_Down);
  ASSERT_EQ(printers()->currentText(), QStringLiteral("2 : old"));
  answer_ = MsgNo;
  trigger(QStringLiteral("Del"));
  EXPECT_EQ(entries().size(), 3);
  ASSERT_EQ(shown_.size(), 1u);
  // The second button must be the default, so that pressing Enter alone does not give the first
  // answer.
  EXPECT_EQ(shown_[0].style & msg::DefaultButton2, msg::DefaultButton2);

  // The old printer, after the one in use, goes: the Canon stays in use.
  answer_ = MsgYes;
  // Code 2 is the last, so the others keep their codes. The list returns to profile 1, and SETTING
  // still reads "0/1".
  trigger(QStringLiteral("Del"));
  EXPECT_EQ(entries(), (QStringList{QStringLiteral("0 : HP"), QStringLiteral("1 : Canon")}));
  EXPECT_EQ(printers()->currentText(), QStringLiteral("1 : Canon"));
  EXPECT_EQ(box(QStringLiteral("TextMargin6"))->text(), QStringLiteral("200"));
  EXPECT_EQ(setting(), QStringLiteral("0/1"));
  EXPECT_EQ(context().print.TopMargin, 200);

  // The HP, before it, goes: the Canon takes code 0 and stays in use.
  printers()->setFocus();
  QTest::keyClick(printers(), Qt::Key_Up);
  ASSERT_EQ(printers()->currentText(), QStringLiteral("0 : HP"));
  // answer_ is still MsgYes. Deleting code 0 moves the profile in use from 1 to 0, so the stored
  // printer must follow from 1 to 0 or it would name a code that no longer exists.
  trigger(QStringLiteral("Del"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("0 : Canon")});
  EXPECT_EQ(printers()->currentText(), QStringLiteral("0 : Canon"));
  child<QPushButton>(QStringLiteral("CmdOk"))->click();
  EXPECT_EQ(setting(), QStringLiteral("0/0"));
  EXPECT_EQ(context().print.TopMargin, 200) << "the forms print with the Canon's offsets";
}

TEST_F(FormPrinterSetTest, NoProfileChosenStoresMinusOne) {
  sql(QStringLiteral("INSERT INTO PRINTER (KIND, Name) VALUES ('0', 'A')"));
  // No profile has code 7, so the setting points at nothing when the window opens.
  sql(QStringLiteral("INSERT INTO SETTING (Printer, PRINT_WAY) VALUES (7, 1)"));
  open();
  EXPECT_EQ(printers()->currentIndex(), -1) << "a profile that does not exist is not chosen";
  child<QPushButton>(QStringLiteral("CmdOk"))->click();
  // OK replaces the unknown 7 with -1, the same value the list gives for no selection, and keeps
  // print way 1.
  EXPECT_EQ(setting(), QStringLiteral("1/-1"));
}

}  // namespace
}  // namespace gvia
