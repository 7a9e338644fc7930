#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QTest>
#include <vector>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "files/ui/FileLinks.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormKranotKlali.h"
#include "reference/ui/FormSogKerenKlali.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormKranotKlaliTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().file.CurTikNum = u"000009"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000009', '09')"_s);
    context().file.CurSogTik = u"09"_s;
    context().login.WorkDate = QDate(2025, 6, 1);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s);
    mainSql(
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09', '01', 'קרן'), ('09', '02', 'הוצאות')"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי'), ('02', 'הפועלים')"_s);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    fileLinks() = FileLinks{};
    OfficeTest::TearDown();
  }
  FormKranotKlali* open() {
    OpenKranotKlali(nullptr);
    EXPECT_TRUE(test::waitForTimers());
    return formInstance<FormKranotKlali>();
  }
  QStringList rows(const QString& columns) {
    QStringList out;
    const Recordset r = OpenQuery(
        mainDb(), u"SELECT %1 FROM KRANOT_KLALI WHERE TIKNUM='000009' ORDER BY NUMINTIK"_s.arg(columns), {});
    for (const QVariantList& row : r.rows()) {
      QStringList values;
      for (const QVariant& v : row) values << (v.isNull() ? u"<null>"_s : v.toString());
      out << values.join(u'|');
    }
    return out;
  }
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }
  // Typed into a box as the office does: a click, the box's text selected, the keys.
  static void typeInto(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // The editor, active, adding a principal of 1000 by the method chosen with the arrow keys.
  static void newPrincipalOfMethod(FormKranotKlali* form, int method) {
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->CmdNew, Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    typeInto(form->Text_Box(1), u"1000"_s);
    form->ComboHeshov->setFocus();
    for (int i = 0; i < method; ++i) QTest::keyClick(form->ComboHeshov, Qt::Key_Down);
    ASSERT_EQ(form->ComboHeshov->currentIndex(), method);
  }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgYes;
};

TEST_F(FormKranotKlaliTest, AddsARowUnderATypedSerialAndRefusesATakenOne) {
  mainSql(
      u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, JOINMONTHS, MATBEA, SIPOR)"
      " VALUES ('000009', '01', '01', 50, NULL, 'דולר', 'ישנה')"_s);
  FormKranotKlali* form = open();
  EXPECT_EQ(form->Text_Box(9)->text(), u"0"_s);
  EXPECT_EQ(form->ComboMatbea->currentIndex(), 0);
  EXPECT_EQ(form->TextSipor->toPlainText(), u"ישנה"_s);
  form->CmdNew_Click();
  EXPECT_EQ(form->Text_Box(0)->text(), u"02"_s);
  EXPECT_FALSE(form->Text_Box(0)->isReadOnly());
  form->Text_Box(0)->setText(u"1"_s);
  form->SerialLeft();
  EXPECT_EQ(form->Text_Box(0)->text(), u"01"_s);
  EXPECT_EQ(lastPrompt(), u"מספק קרן זו קיים כבר , בחר מספר אחר!"_s);
  form->Text_Box(0)->setText(u"7"_s);
  form->SerialLeft();
  EXPECT_EQ(form->Text_Box(0)->text(), u"07"_s);
  form->ComboSogKeren->setCurrentIndex(1);
  form->Text_Box(1)->setText(u"200.00"_s);
  form->Text_Box(2)->setText(u"12"_s);
  form->ComboHeshov->setCurrentIndex(2);
  EXPECT_FALSE(form->FrameTvlatBank->isHidden());
  EXPECT_TRUE(form->FrameAhozShnati->isHidden());
  form->ComboTvlatBank->setCurrentIndex(1);
  form->CmdSave_Click();
  EXPECT_TRUE(form->Text_Box(0)->isReadOnly());
  EXPECT_EQ(rows(u"NUMINTIK, SOGHOV, SCHOM, BANK, SNIF, SHITATHISHOV, TAVLARIB, JOINMONTHS, MATBEA"_s),
            (QStringList{u"01|01|50|<null>|<null>|<null>|<null>|<null>|דולר"_s,
                         u"07|02|200|12|<null>|2|02|03|0"_s}));
  EXPECT_EQ(form->gridData->rowCount(), 2);
}

// A new principal's serial typed without its zero, a look at another window and a save (the
// serial box never left): the save writes the serial as the box would, and refuses one a principal
// of the file holds, as leaving the box does.
TEST_F(FormKranotKlaliTest, TheSaveWritesATypedSerialWithItsZeroAndRefusesATakenOne) {
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009', '01', '01', 500)"_s);
  FormKranotKlali* form = open();
  QWidget card;
  const auto showActive = [](QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QApplication::processEvents();
  };
  showActive(form);
  QTest::mouseClick(form->CmdNew, Qt::LeftButton);
  ASSERT_EQ(form->Text_Box(0)->text(), u"02"_s);
  typeInto(form->Text_Box(1), u"1000"_s);
  struct Case {
    QString typed;
    QString prompt;
    QStringList stored;
  } cases[] = {{u"1"_s, u"מספק קרן זו קיים כבר , בחר מספר אחר!"_s, {u"01|500"_s}},
               {u"0"_s, u"מספר הקרן הוא מספר שלם בין 1 ל-99. הקרן לא נשמרה."_s, {u"01|500"_s}},
               {u"3"_s, QString(), {u"01|500"_s, u"03|1000"_s}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    shown_.clear();
    typeInto(form->Text_Box(0), c.typed);
    showActive(&card);
    QTest::mouseClick(form->CmdSave, Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    EXPECT_EQ(lastPrompt(), c.prompt);
    EXPECT_EQ(rows(u"NUMINTIK, SCHOM"_s), c.stored);
    showActive(form);
  }
}

TEST_F(FormKranotKlaliTest, AnUpdateStoresEmptiedBoxesEmptyAndTheGridListsEveryPrincipal) {
  mainSql(
      u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, AHOZRIBIT, SIPOR, SHITATHISHOV, JOINMONTHS)"
      " VALUES ('000009', '01', '01', 50, 4.5, 'ישנה', '3', '06'), ('000009', '02', '55', 9, NULL, NULL, '0', NULL)"_s);
  FormKranotKlali* form = open();
  EXPECT_EQ(form->gridData->rowCount(), 2) << "a principal of a kind the type does not list is listed";
  form->CmdUp_Click();
  EXPECT_EQ(form->Text_Box(8)->text(), u"4.5"_s);
  EXPECT_FALSE(form->FrameAhozShnati->isHidden());
  form->Text_Box(8)->clear();
  form->TextSipor->clear();
  form->CmdSave_Click();
  EXPECT_EQ(rows(u"NUMINTIK, AHOZRIBIT, SIPOR, SHITATHISHOV"_s),
            (QStringList{u"01|<null>|<null>|3"_s, u"02|<null>|<null>|0"_s}));
}

// A principal whose bank table was deleted keeps it through an update.
TEST_F(FormKranotKlaliTest, APrincipalOfADeletedBankTableKeepsItsTable) {
  mainSql(
      u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, SHITATHISHOV, TAVLARIB, JOINMONTHS)"
      " VALUES ('000009', '01', '01', 50, '2', '07', '03')"_s);
  FormKranotKlali* form = open();
  form->CmdUp_Click();
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"07-(טבלה שאינה קיימת)"_s);
  form->CmdSave_Click();
  EXPECT_EQ(rows(u"NUMINTIK, SHITATHISHOV, TAVLARIB"_s), QStringList{u"01|2|07"_s});
}

// A fund kind is deleted from the principals window only as the list showed it: changed
// meanwhile at another workstation, it stays, shown as it now stands; deleted there, it counts
// as deleted.
TEST_F(FormKranotKlaliTest, AKindIsDeletedOnlyAsTheListShowedIt) {
  const struct {
    const char* what;
    QString elsewhere;
    QStringList kindsAfter, listAfter;
    bool told;
  } cases[] = {
      {"untouched", {}, QStringList{u"02|הוצאות"_s}, QStringList{u"02-הוצאות"_s}, false},
      {"changed", u"UPDATE SOGKEREN_KLALI SET NAME = 'קרן חדשה' WHERE SOG_TIK = '09' AND CODE = '01'"_s,
       QStringList{u"01|קרן חדשה"_s, u"02|הוצאות"_s}, QStringList{u"01-קרן חדשה"_s, u"02-הוצאות"_s}, true},
      {"changed in a column not listed", u"UPDATE SOGKEREN_KLALI SET HATAKH = 'x' WHERE SOG_TIK = '09' AND CODE = '01'"_s,
       QStringList{u"01|קרן"_s, u"02|הוצאות"_s}, QStringList{u"01-קרן"_s, u"02-הוצאות"_s}, true},
      {"deleted", u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09' AND CODE = '01'"_s,
       QStringList{u"02|הוצאות"_s}, QStringList{u"02-הוצאות"_s}, false},
      // The type's last kind deleted, the list no longer offers it.
      {"the last one", u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09' AND CODE = '02'"_s, QStringList{},
       QStringList{}, false},
  };
  const auto kinds = [&] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(mainDb(), u"SELECT CODE, NAME FROM SOGKEREN_KLALI WHERE SOG_TIK = '09' ORDER BY CODE"_s, {}).rows())
      out << row[0].toString() + u'|' + row[1].toString();
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s);
    mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09', '01', 'קרן'), ('09', '02', 'הוצאות')"_s);
    FormKranotKlali* form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->CmdNew, Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    ASSERT_EQ(form->SogKerenCode, u"01"_s);
    if (!c.elsewhere.isEmpty()) {
      ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    }
    shown_.clear();
    QTest::mouseClick(form->ToolbarSogKeren->widgetForAction(form->ButtonDelSog), Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    EXPECT_EQ(kinds(), c.kindsAfter) << "a kind changed elsewhere was deleted unseen";
    QStringList listed;
    for (int i = 0; i < form->ComboSogKeren->count(); ++i) listed << form->ComboSogKeren->itemText(i);
    EXPECT_EQ(listed, c.listAfter);
    EXPECT_EQ(lastPrompt().contains(u"לא נמחק"_s), c.told) << lastPrompt().toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
  }
}

// The fund-kind dialog opened from the principals writes the kind only over the row it read:
// changed meanwhile at another workstation, it takes in the class set there, keeps the typed
// name and the next OK saves both; deleted there, the typed kind stays and the next OK adds it.
TEST_F(FormKranotKlaliTest, TheKindDialogTakesInAKindChangedOrDeletedElsewhere) {
  const struct {
    const char* what;
    QString elsewhere, told;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"changed", u"UPDATE SOGKEREN_KLALI SET HATAKH = 'krs' WHERE SOG_TIK = '09' AND CODE = '01'"_s,
       u"חתך"_s, QStringList{u"01|קרן|krs"_s, u"02|הוצאות|"_s},
       QStringList{u"01|קרן מקורית|krs"_s, u"02|הוצאות|"_s}},
      {"deleted", u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09' AND CODE = '01'"_s, u"נמחקה"_s,
       QStringList{u"02|הוצאות|"_s}, QStringList{u"01|קרן מקורית|krn"_s, u"02|הוצאות|"_s}},
  };
  const auto kinds = [&] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(mainDb(), u"SELECT CODE, NAME, HATAKH FROM SOGKEREN_KLALI WHERE SOG_TIK = '09' ORDER BY CODE"_s, {})
             .rows())
      out << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString();
    return out;
  };
  mainSql(u"DELETE FROM SOGTIK WHERE CODE = '09'"_s);
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('09', 'כללי')"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s);
    mainSql(
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME, HATAKH) VALUES ('09', '01', 'קרן', 'krn'), "
        "('09', '02', 'הוצאות', '')"_s);
    FormKranotKlali* form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->CmdNew, Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    ASSERT_EQ(form->SogKerenCode, u"01"_s);
    QTest::mouseClick(form->ToolbarSogKeren->widgetForAction(form->ButtonUpSog), Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    QPointer<FormSogKerenKlali> dialog = loadedForm<FormSogKerenKlali>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->MyText0, Qt::LeftButton);
    QTest::keyClick(dialog->MyText0, Qt::Key_A, Qt::ControlModifier);
    for (const QChar ch : u"קרן מקורית"_s)
      QTest::sendKeyEvent(QTest::Click, dialog->MyText0, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    shown_.clear();
    QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    EXPECT_TRUE(lastPrompt().contains(c.told)) << lastPrompt().toStdString();
    EXPECT_EQ(kinds(), c.afterFirst) << "the other workstation's kind was written over";
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->MyText0->text(), u"קרן מקורית"_s);
    QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
    EXPECT_EQ(kinds(), c.afterSecond) << lastPrompt().toStdString();
    EXPECT_TRUE(!dialog || !dialog->isVisible());
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
  }
}

// Method 2 takes its interest from a bank's table: without bank tables a general principal of
// that method is refused in Hebrew and nothing is stored.
TEST_F(FormKranotKlaliTest, TheBankTableMethodNeedsItsTable) {
  mainSql(u"DELETE FROM TAVLATBANK"_s);
  FormKranotKlali* form = open();
  ASSERT_NO_FATAL_FAILURE(newPrincipalOfMethod(form, 2));
  typeInto(form->Text_Box(9), u"3"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  EXPECT_TRUE(test::waitForTimers());
  EXPECT_TRUE(lastPrompt().contains(u"יש לבחור טבלת בנק"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(form->EditMode, u"New"_s);
  EXPECT_EQ(rows(u"NUMINTIK"_s), QStringList{});
}

// Methods 2 to 4 join their interest to the principal every so many months: a principal typed
// with 0 months is refused and nothing is stored; with 1 month it is stored.
TEST_F(FormKranotKlaliTest, ACompoundingMethodNeedsItsMonths) {
  for (const int method : {2, 3, 4}) {
    SCOPED_TRACE(method);
    mainSql(u"DELETE FROM KRANOT_KLALI"_s);
    FormKranotKlali* form = open();
    ASSERT_NO_FATAL_FAILURE(newPrincipalOfMethod(form, method));
    if (method > 2) typeInto(form->Text_Box(8), u"12"_s);
    const auto typeMonths = [&](const QString& months) {
      typeInto(form->Text_Box(9), months);
      shown_.clear();
      QTest::mouseClick(form->CmdSave, Qt::LeftButton);
      EXPECT_TRUE(test::waitForTimers());
    };
    typeMonths(u"0"_s);
    EXPECT_TRUE(lastPrompt().contains(u"1 לפחות"_s)) << lastPrompt().toStdString();
    EXPECT_EQ(form->EditMode, u"New"_s);
    EXPECT_EQ(rows(u"NUMINTIK"_s), QStringList{});
    typeMonths(u"1"_s);
    EXPECT_EQ(rows(u"NUMINTIK, SCHOM, SHITATHISHOV, JOINMONTHS"_s),
              QStringList{u"01|1000|%1|1"_s.arg(method)}) << lastPrompt().toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::processEvents();
  }
}

// The details show the row the grid stands on, however the office moved to it (a click, the
// arrows, Page Down, Ctrl+End); a row typed over in an update keeps what was typed.
TEST_F(FormKranotKlaliTest, TheDetailsFollowTheRowHoweverTheGridMoved) {
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES"
          " ('000009', '01', '01', 50), ('000009', '02', '02', 9), ('000009', '03', '01', 70)"_s);
  FormKranotKlali* form = open();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  ASSERT_EQ(form->Text_Box(0)->text(), u"01"_s);
  form->grid->setFocus();
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString serial;
  } moves[] = {{Qt::Key_End, Qt::ControlModifier, u"03"_s},
               {Qt::Key_Up, {}, u"02"_s},
               {Qt::Key_Home, Qt::ControlModifier, u"01"_s},
               {Qt::Key_PageDown, {}, u"03"_s}};
  for (const auto& m : moves) {
    QTest::keyClick(form->grid, m.key, m.modifiers);
    ASSERT_TRUE(test::waitForTimers(form));
    EXPECT_EQ(form->Text_Box(0)->text(), m.serial) << "key " << m.key;
  }
  form->CmdUp_Click();
  form->Text_Box(1)->setText(u"777"_s);
  QTest::qWait(20);
  form->CmdSave_Click();
  ASSERT_TRUE(test::waitForTimers(form));
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM"_s), (QStringList{u"01|50"_s, u"02|9"_s, u"03|777"_s}));
  EXPECT_EQ(form->Text_Box(0)->text(), u"03"_s);
}

// A principal of a kind and a bank table the lists lack (a code of an older edition, a table of
// one character), reached from the one before by the arrow key and saved with a remark, keeps
// both: never the first kind or table of the lists, which the principal before holds.
TEST_F(FormKranotKlaliTest, APrincipalOfAKindAndATableTheListsLackKeepsThemThroughAnUpdate) {
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, SHITATHISHOV, TAVLARIB, JOINMONTHS) VALUES"
          " ('000009', '01', '01', 50, '2', '01', '03'), ('000009', '02', '7', 20000, '2', '1', '03')"_s);
  FormKranotKlali* form = open();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  ASSERT_EQ(form->ComboSogKeren->currentText(), u"01-קרן"_s);
  form->grid->setFocus();
  QTest::keyClick(form->grid, Qt::Key_Down);
  ASSERT_TRUE(test::waitForTimers(form));
  ASSERT_EQ(form->Text_Box(0)->text(), u"02"_s);
  QTest::mouseClick(form->CmdUp, Qt::LeftButton);
  EXPECT_EQ(form->ComboSogKeren->currentText(), u"7-(סוג שאינו ברשימה)"_s);
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"1-(טבלה שאינה קיימת)"_s);
  test::typeOver(form->TextSipor, u"נבדק"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  ASSERT_TRUE(test::waitForTimers(form));
  EXPECT_EQ(rows(u"NUMINTIK, SOGHOV, TAVLARIB, SCHOM, SIPOR"_s),
            (QStringList{u"01|01|01|50|<null>"_s, u"02|7|1|20000|נבדק"_s}))
      << lastPrompt().toStdString();
}

// The serial proposed for a new principal, taken meanwhile at another station: the save tells
// so and offers the next free serial, as the other principal grids do, and the next save writes it.
TEST_F(FormKranotKlaliTest, ASerialTakenMeanwhileIsToldAndTheNextFreeOneOffered) {
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009', '01', '01', 100)"_s);
  FormKranotKlali* form = open();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::mouseClick(form->CmdNew, Qt::LeftButton);
  ASSERT_EQ(form->Text_Box(0)->text(), u"02"_s);
  // Another workstation saves its own principal "02" first.
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009', '02', '01', 7)"_s);
  typeInto(form->Text_Box(1), u"50"_s);
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  ASSERT_TRUE(test::waitForTimers(form));
  EXPECT_EQ(lastPrompt(),
            u"מספר הקרן 02 כבר קיים בתיק (נקלט בינתיים), לא נשמר דבר. הוצע המספר הפנוי הבא, 03, נא שמור שוב."_s);
  EXPECT_EQ(form->Text_Box(0)->text(), u"03"_s);
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM"_s), (QStringList{u"01|100"_s, u"02|7"_s}));
  QTest::mouseClick(form->CmdSave, Qt::LeftButton);
  ASSERT_TRUE(test::waitForTimers(form));
  EXPECT_EQ(form->EditMode, QString());
  EXPECT_EQ(rows(u"NUMINTIK, SCHOM"_s), (QStringList{u"01|100"_s, u"02|7"_s, u"03|50"_s}));
}

}  // namespace
}  // namespace gvia
