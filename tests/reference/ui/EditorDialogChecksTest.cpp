#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "CodeTablesWindowTest.h"
#include "FormTest.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FormAhozRebit.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormKvoiem.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"
#include "reference/ui/FormTavlatBank.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The dialogs of the code-tables editor and the rule constants, driven as the office does: the
// checks a box makes when it is left, and the checks the save makes again.
class EditorDialogChecksTest : public test::CodeTablesWindowTest {
 protected:
  // The editor on a table (its list index), its add dialog open.
  void addOn(int table) {
    editorOn(table)->ActionAdd->trigger();
    settle();
  }
};

// F2 opens a picker; the office comes back to the dialog without choosing (the picker left open
// behind it, or a list closed with Esc) and types a code no table holds. Leaving the box checks
// it as it does without a pick.
TEST_F(EditorDialogChecksTest, ACodeTypedAfterAPickIsCheckedOnLeaving) {
  codes(u"SOGTIK"_s, {{u"01"_s, u"שטרות"_s}});
  codes(u"SOGBITHZLP"_s, {{u"01"_s, u"תל אביב"_s}});
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים')"_s);
  const auto ahoz = [](int box) { return [box] { return loadedForm<FormAhozRebit>()->MyMaskEdBox[box]; }; };
  const auto peola = [](int box) { return [box] { return loadedForm<FormCodePeola>()->MyMaskEdBox[box]; }; };
  const auto keren = [](int box) {
    return [box] { return loadedForm<FormSogKerenKlali>()->MyMaskEdBox[box]; };
  };
  const auto kvoiem = [](int box) { return [box] { return formInstance<FormKvoiem>()->MyMaskEdBox[box]; }; };
  using Box = std::function<QLineEdit*()>;
  const struct {
    const char* name;
    std::function<QWidget*()> open;  // the dialog, shown
    Box f2;                          // the box F2 is pressed in
    bool escape;                     // the picker is closed with Esc, else left open behind
    Box typed;                       // the box then typed in and left with Tab
    QString told;                    // its leave check's message
  } cases[] = {
      {"rate period, table picker",
       [this] {
         addOn(8);
         return loadedForm<FormAhozRebit>();
       },
       ahoz(0), false, ahoz(0), u"סוג לא קיים! נסה שוב."_s},
      {"rate period, older rates",
       [this] {
         addOn(8);
         return loadedForm<FormAhozRebit>();
       },
       ahoz(1), true, ahoz(0), u"סוג לא קיים! נסה שוב."_s},
      {"action code, file type picker",
       [this] {
         addOn(5);
         return loadedForm<FormCodePeola>();
       },
       peola(0), false, peola(0), u"סוג לא קיים! נסה שוב."_s},
      {"principal kind, file type picker",
       [this] {
         addOn(10);
         return loadedForm<FormSogKerenKlali>();
       },
       keren(0), false, keren(0), u"סוג לא קיים! נסה שוב."_s},
      {"rule constants, office picker",
       [] {
         QWidget* form = formInstance<FormKvoiem>();
         form->show();
         return form;
       },
       kvoiem(9), false, kvoiem(9), u"קוד לא קיים, האם לפתוח אותו ?"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<QWidget> dialog = c.open();
    ASSERT_TRUE(dialog && QTest::qWaitForWindowActive(dialog));
    QTest::mouseClick(c.f2(), Qt::LeftButton);
    QTest::keyClick(c.f2(), Qt::Key_F2);
    settle();
    ASSERT_NE(QApplication::activeWindow(), dialog.data()) << "no picker opened";
    if (c.escape) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
      settle();
    }
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    shown_.clear();
    test::typeOver(c.typed(), u"77"_s);
    QTest::keyClick(c.typed(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(prompts(), QStringList{c.told});
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
  }
}

// A rate period is stored only under a bank table that exists: the table box left at its "00"
// (no table) or typed last and never left is refused by OK, nothing stored, the focus in the box.
TEST_F(EditorDialogChecksTest, ARatePeriodOfNoBankTableIsNotSaved) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'פריים')"_s);
  const struct {
    const char* name;
    QString table;  // typed last; empty: the box keeps its "00"
  } cases[] = {{"the table box never touched", {}}, {"a table no row holds", u"77"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    addOn(8);
    QPointer<FormAhozRebit> period = loadedForm<FormAhozRebit>();
    ASSERT_TRUE(period && QTest::qWaitForWindowActive(period));
    test::typeOver(period->MyMaskEdBox[1], u"01012024"_s);
    test::typeOver(period->MyMaskEdBox[2], u"30062024"_s);
    test::typeOver(period->MyMaskEdBox[3], u"5.25"_s);
    if (!c.table.isEmpty()) test::typeOver(period->MyMaskEdBox[0], c.table);
    shown_.clear();
    QTest::mouseClick(period->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(prompts().last(), u"סוג לא קיים! נסה שוב."_s);
    EXPECT_EQ(QApplication::focusWidget(), period->MyMaskEdBox[0]);
    EXPECT_EQ(column(u"SELECT TABLE_NUM, FROM_DT FROM TAVLATBANK_AHOZIM"_s), QStringList{});
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
  }
}

// A bank table whose Execution Office number was typed without its leading zeros takes the
// rates of that series when the editor refreshes them.
TEST_F(EditorDialogChecksTest, ABankTableTypedWithoutLeadingZerosTakesItsSeriesRates) {
  Database::open(context().paths.KontTvMdbPath)
      .exec(
          u"INSERT INTO MADAD_RIBIT (TABLE_NUM, TBL_NUM, UNTIL_DT, RIBIT) VALUES "
          "('0027', '0127', '1999-12-31', 4), ('0027', '0127', NULL, 4.5)"_s);
  addOn(7);
  QPointer<FormTavlatBank> table = loadedForm<FormTavlatBank>();
  ASSERT_TRUE(table && QTest::qWaitForWindowActive(table));
  test::typeOver(table->MyText[0], u"פריים"_s);
  test::typeOver(table->MyText[1], u"127"_s);
  QTest::mouseClick(table->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_EQ(column(u"SELECT CODE, NAME FROM TAVLATBANK"_s), QStringList{u"01|פריים"_s});
  shown_.clear();
  QTest::mouseClick(ShowCodeTablesEditor(nullptr)->CmdUpAhozim, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM ORDER BY FROM_DT"_s),
            (QStringList{u"01|1900-01-01|1999-12-31|4"_s, u"01|2000-01-01|<null>|4.5"_s}));
  ASSERT_EQ(prompts().size(), 1) << prompts().join(u'|').toStdString();
  EXPECT_TRUE(prompts().first().contains(u"בהצלחה"_s)) << prompts().first().toStdString();
}

// A code a lookup offers to open, corrected in the code window before it is saved, comes back
// into the box that asked with its name: the box does not keep the code that was never stored.
TEST_F(EditorDialogChecksTest, ACodeCorrectedInTheCodeWindowComesBackIntoTheBox) {
  codes(u"SOGBITHZLP"_s, {{u"01"_s, u"תל אביב"_s}});
  mainSql(u"UPDATE KVOIEM SET BITHOZLP = '01'"_s);
  QPointer<FormKvoiem> form = formInstance<FormKvoiem>();
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  answer_ = MsgYes;
  test::typeOver(form->MyMaskEdBox[9], u"55"_s);
  QTest::keyClick(form->MyMaskEdBox[9], Qt::Key_Tab);
  settle();
  QPointer<FormCode> code = loadedForm<FormCode>();
  ASSERT_TRUE(code && code->isVisible()) << prompts().join(u'|').toStdString();
  ASSERT_EQ(code->MyMaskEdBox->displayText(), u"55"_s);
  test::typeOver(code->MyMaskEdBox, u"56"_s);
  test::typeOver(code->MyText, u"באר שבע"_s);
  QTest::mouseClick(code->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT CODE, NAME FROM SOGBITHZLP ORDER BY CODE"_s),
            (QStringList{u"01|תל אביב"_s, u"56|באר שבע"_s}));
  EXPECT_EQ(form->MyMaskEdBox[9]->displayText(), u"56"_s);
  EXPECT_EQ(form->LabelSogHozlp->text(), u"באר שבע"_s);
  shown_.clear();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{});
  EXPECT_EQ(column(u"SELECT BITHOZLP FROM KVOIEM"_s), QStringList{u"56"_s});
}

}  // namespace
}  // namespace gvia
