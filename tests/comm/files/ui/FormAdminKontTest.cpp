#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/files/ui/FormAdminKont.h"
#include "core/data/Database.h"
#include "shell/OfficeSecrets.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Four files: one whose main debtor is listed, one of office 02, one without parties and one
// archived by the user.
class FormAdminKontTest : public test::FormTest<test::OfficeTest, FormAdminKont> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    kontSql(u"INSERT INTO INFORM (OD_NUM, ZOCI_NAME) VALUES ('12345', 'כהן')"_s);
    kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0100001011', NULL), ('0200002011', NULL), "
            "('0100003011', NULL), ('0100004011', 'A')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID) VALUES ('0100001011', '01', '123456789')"_s);
    kontSql(u"INSERT INTO IDLIST (ID) VALUES ('123456789')"_s);
    kontSql(u"INSERT INTO BYLISHKALIST (LISHKA) VALUES ('01')"_s);
    FormAdminKont::askAdminCode() = [this](QWidget*) {
      ++asked_;
      return codeRight_;
    };
  }
  void TearDown() override {
    FormAdminKont::askAdminCode() = {};
    FormTest::TearDown();
  }
  Database kont() { return Database::open(context().paths.KontMdbPath); }
  // The work-mode fields of the settings row, "-" for Null.
  QStringList inform() {
    const Recordset r = kont().query(u"SELECT BYIDLIST, BYLISHKALIST, DO_DEL_TIKIM, ZOCI_NAME FROM INFORM"_s);
    QStringList out;
    for (const QVariant& v : r.rows().value(0)) out << (v.isNull() ? u"-"_s : v.toString());
    return out;
  }
  QStringList marks() {
    QStringList out;
    for (const QVariantList& row : kont().query(u"SELECT SIMON FROM TIK ORDER BY NUM"_s).rows())
      out << (row.at(0).isNull() ? u"-"_s : row.at(0).toString());
    return out;
  }
  QStringList column(const QString& sql) {
    QStringList out;
    for (const QVariantList& row : kont().query(sql).rows()) out << row.at(0).toString();
    return out;
  }
  void chooseWay(int way) {
    form_->OptionWorkWay[way]->click();
  }
  QStringList prompts() {
    QStringList out;
    for (const MsgRequest& r : shown_) out << r.prompt;
    return out;
  }
  int asked_ = 0;
  bool codeRight_ = true;
};

// The window opens on the way as stored now, also when another workstation saved it after
// this one started.
TEST_F(FormAdminKontTest, OpensOnTheSavedWayWithItsListsAndName) {
  kontSql(u"UPDATE INFORM SET BYIDLIST = 1, BYLISHKALIST = 1, DO_DEL_TIKIM = 1"_s);  // both on: the office list wins
  context().office.ByIdList = false;  // as read when this workstation started
  context().office.ByLishkaList = false;
  context().office.DoDelTikim = false;
  open();
  EXPECT_TRUE(form_->OptionWorkWay[2]->isChecked());
  EXPECT_EQ(form_->LabelSystemWorkWay->text(), u"2) מערכת תקשורת לפי לשכות נבחרות.  -->"_s);
  EXPECT_TRUE(form_->FrameByLishkot->isVisible());
  EXPECT_FALSE(form_->FrameByIdList->isVisible());
  EXPECT_TRUE(form_->OptionDoDelTikim[0]->isChecked());
  EXPECT_EQ(form_->TextZociName->text(), u"כהן"_s);
  EXPECT_EQ(form_->DBGridZocim->item(0, 0)->text(), u"123456789"_s);
  EXPECT_EQ(form_->DBGridZocim->rowCount(), 2);  // and the row for a new number
  EXPECT_EQ(form_->DBGridLishkot->item(0, 0)->text(), u"01"_s);
  chooseWay(1);  // a click shows the frame only
  EXPECT_TRUE(form_->FrameByIdList->isVisible());
  EXPECT_EQ(form_->LabelSystemWorkWay->text(), u"2) מערכת תקשורת לפי לשכות נבחרות.  -->"_s);
  // The "Z" button opens the list of the files marked "Z", for this window.
  form_->CommandIndexZ->click();
  FormIndexTFilesSimon* list = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* l = qobject_cast<FormIndexTFilesSimon*>(w); l && l->isVisible()) list = l;
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->TikSimon, u"Z"_s);
  EXPECT_EQ(list->PvsForm.data(), static_cast<QWidget*>(form_));
  list->close();
}

TEST_F(FormAdminKontTest, SaveNeedsTheAdministratorCodeAndStoresRowAndSettingsTogether) {
  open();
  chooseWay(1);
  form_->TextZociName->setText(u"   "_s);
  form_->OptionDoDelTikim[0]->setChecked(true);
  codeRight_ = false;
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  EXPECT_EQ(asked_, 1);
  EXPECT_EQ(inform(), (QStringList{u"-"_s, u"-"_s, u"-"_s, u"כהן"_s}));
  EXPECT_FALSE(context().office.ByIdList);

  codeRight_ = true;
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{u"מערכת התקשורת השתנתה בהצלחה!"_s});
  EXPECT_EQ(inform(), (QStringList{u"1"_s, u"0"_s, u"1"_s, u"-"_s}));  // a blank search name is stored as Null
  EXPECT_TRUE(context().office.ByIdList);
  EXPECT_TRUE(context().office.DoDelTikim);
  EXPECT_EQ(form_->LabelSystemWorkWay->text(), u"1) מערכת תקשורת לפי מתוך רשימת ת.ז.  -->"_s);

  kontSql(u"UPDATE INFORM SET ZOCI_NAME = 'לוי'"_s);
  form_->TextZociName->setText(u"אחר"_s);
  chooseWay(0);
  form_->OptionDoDelTikim[1]->setChecked(true);
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  EXPECT_EQ(inform(), (QStringList{u"0"_s, u"0"_s, u"0"_s, u"לוי"_s}));  // way 0 keeps the stored name
  EXPECT_FALSE(context().office.ByIdList);
  EXPECT_EQ(context().office.ZociNameList, QString());
}

// Keep-out saved while the identity list is empty (no number, no search name, no party marked
// "X") is stored, and the office is told that the mail is filed whole until the list is filled;
// with a number listed the save says its success only.
TEST_F(FormAdminKontTest, KeepOutSavedOverAnEmptyListTellsTheMailIsFiledWhole) {
  kontSql(u"DELETE FROM IDLIST"_s);
  open();
  chooseWay(1);
  form_->TextZociName->clear();
  form_->OptionDoDelTikim[0]->setChecked(true);
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{u"מערכת התקשורת השתנתה בהצלחה!\nרשימת ת.ז. ריקה, לא הוגדר שם חיפוש ואין זוכה או "
                                   u"חייב המסומן ב-X: עד שתמולא, הדואר ייקלט במלואו ולא יושמטו ממנו תיקים שאינם "
                                   u"שייכים ללקוח."_s});
  EXPECT_EQ(inform(), (QStringList{u"1"_s, u"0"_s, u"1"_s, u"-"_s}));

  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('123456789')"_s);
  shown_.clear();
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{u"מערכת התקשורת השתנתה בהצלחה!"_s});
}

// The work mode changed elsewhere while the window shows it is not written over: the window
// takes in the other workstation's choice, keeps the typed way and search name, and the next
// save stores them; deleted there, the typed choice stays and the next save stores it again.
TEST_F(FormAdminKontTest, AWorkModeChangedOrDeletedElsewhereKeepsTheTypedWork) {
  const struct {
    const char* what;
    QString elsewhere, told;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"changed", u"UPDATE INFORM SET DO_DEL_TIKIM = 1"_s, u"התעלם מקליטת נתונים"_s,
       {u"-"_s, u"-"_s, u"1"_s, u"כהן"_s}, {u"1"_s, u"0"_s, u"1"_s, u"Levi"_s}},
      {"deleted", u"DELETE FROM INFORM"_s, u"נמחקה"_s, {}, {u"1"_s, u"0"_s, u"0"_s, u"Levi"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kontSql(u"DELETE FROM INFORM"_s);
    kontSql(u"INSERT INTO INFORM (OD_NUM, ZOCI_NAME) VALUES ('12345', 'כהן')"_s);
    open();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    {
      // A click on the round box of way 1 (the style places it by the writing direction).
      QRadioButton* way = form_->OptionWorkWay[1];
      QStyleOptionButton option;
      option.initFrom(way);
      const QRect box = way->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, way);
      QTest::mouseClick(way, Qt::LeftButton, {}, box.center());
    }
    ASSERT_TRUE(form_->OptionWorkWay[1]->isChecked());
    QTest::mouseClick(form_->TextZociName, Qt::LeftButton);
    QTest::keyClick(form_->TextZociName, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form_->TextZociName, u"Levi"_s);
    ASSERT_EQ(test::otherStation(context().paths.KontMdbPath, c.elsewhere), 1);
    shown_.clear();
    QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(inform(), c.afterFirst);
    EXPECT_FALSE(context().office.ByIdList);
    EXPECT_TRUE(form_->OptionWorkWay[1]->isChecked());
    EXPECT_EQ(form_->TextZociName->text(), u"Levi"_s);
    QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
    EXPECT_EQ(shown_.back().prompt, u"מערכת התקשורת השתנתה בהצלחה!"_s);
    EXPECT_EQ(inform(), c.afterSecond);
    EXPECT_TRUE(context().office.ByIdList);
    form_->close();
    context().office.ByIdList = false;
    context().office.DoDelTikim = false;
    context().office.ZociNameList.clear();
  }
}

TEST_F(FormAdminKontTest, MarkingFollowsTheSavedWayAndNeverTouchesTheArchive) {
  open();
  chooseWay(1);  // chosen, not saved
  QTest::mouseClick(form_->DellTikimNotInList, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{u"המערכת לא עובדת לפי רשימת ת.ז., תדאג לשנות אותה."_s});
  EXPECT_EQ(marks(), (QStringList{u"-"_s, u"-"_s, u"A"_s, u"-"_s}));

  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  shown_.clear();
  QTest::mouseClick(form_->DellTikimNotInList, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{u"התיקים סומנו בהצלחה!\nמספר התיקים שסומנו: 2"_s});
  // 0100001011 has a listed debtor; 0100003011 has no parties; 0100004011 stays archived.
  EXPECT_EQ(marks(), (QStringList{u"-"_s, u"Z"_s, u"A"_s, u"Z"_s}));

  chooseWay(2);
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  QTest::mouseClick(form_->CmdClearSimon, Qt::LeftButton);  // answered No
  EXPECT_EQ(marks(), (QStringList{u"-"_s, u"Z"_s, u"A"_s, u"Z"_s}));
  answer_ = MsgYes;
  QTest::mouseClick(form_->CmdClearSimon, Qt::LeftButton);
  EXPECT_EQ(marks(), (QStringList{u"-"_s, u"-"_s, u"A"_s, u"-"_s}));
  EXPECT_EQ(shown_.back().prompt, u"ניכוי הסימון הסתיים בהצלחה!"_s);

  answer_ = MsgOk;
  QTest::mouseClick(form_->DellTikimNotInLishkaList, Qt::LeftButton);
  EXPECT_EQ(marks(), (QStringList{u"-"_s, u"-"_s, u"A"_s, u"L"_s}));  // office 02 is not chosen
}

// With the mode's list emptied, the marking buttons mark nothing and say why.
TEST_F(FormAdminKontTest, AnEmptyListMarksNoFileAndSaysSo) {
  kontSql(u"DELETE FROM IDLIST"_s);
  kontSql(u"DELETE FROM BYLISHKALIST"_s);
  kontSql(u"UPDATE INFORM SET ZOCI_NAME = NULL"_s);
  open();
  const struct {
    int way;
    QPushButton* FormAdminKont::*button;
    QString told;
  } cases[]{
      {1, &FormAdminKont::DellTikimNotInList,
       u"רשימת ת.ז. ריקה, לא הוגדר שם חיפוש ואין זוכה או חייב המסומן ב-X: לא סומן אף תיק. יש למלא את הרשימה ולסמן שוב."_s},
      {2, &FormAdminKont::DellTikimNotInLishkaList, u"רשימת הלשכות ריקה: לא סומן אף תיק. יש למלא את הרשימה ולסמן שוב."_s},
  };
  for (const auto& c : cases) {
    chooseWay(c.way);
    form_->TextZociName->clear();
    QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
    shown_.clear();
    QTest::mouseClick(form_->*c.button, Qt::LeftButton);
    EXPECT_EQ(prompts(), QStringList{c.told});
    EXPECT_EQ(marks(), (QStringList{u"-"_s, u"-"_s, u"A"_s, u"-"_s}));
  }
}

TEST_F(FormAdminKontTest, TheListsTakeValidValuesOnlyARowAtATime) {
  open();
  QTableWidget* ids = form_->DBGridZocim;
  ids->item(1, 0)->setText(u"12a"_s);
  EXPECT_EQ(prompts(), QStringList{u"מספר ת.ז. הוא עד 9 ספרות."_s});
  EXPECT_EQ(ids->rowCount(), 2);
  ids->item(1, 0)->setText(u"987654321"_s);
  EXPECT_EQ(ids->rowCount(), 3);
  ids->item(0, 0)->setText(QString());  // an emptied row goes
  EXPECT_EQ(column(u"SELECT ID FROM IDLIST ORDER BY ID"_s), QStringList{u"987654321"_s});
  form_->DBGridLishkot->item(1, 0)->setText(u"5"_s);
  EXPECT_EQ(column(u"SELECT LISHKA FROM BYLISHKALIST ORDER BY LISHKA"_s), (QStringList{u"01"_s, u"05"_s}));
}

// A list row that another workstation deleted, or deleted and replaced by a row that took its
// id, is neither written over nor left unsaved in silence when it is changed here: the office is
// told and may add the typed value as a row of its own, so that the number is in the next intake.
TEST_F(FormAdminKontTest, AListRowGoneElsewhereIsToldAndTheTypedValueMayBeAdded) {
  const QString kontDb = context().paths.KontMdbPath;
  const struct {
    const char* name;
    QStringList meanwhile;
    int answer;
    QStringList after;
  } cases[] = {
      {"deleted, added as new", {u"DELETE FROM IDLIST"_s}, MsgYes, {u"555555555"_s}},
      {"deleted, not added", {u"DELETE FROM IDLIST"_s}, MsgNo, {}},
      {"id taken over",
       {u"DELETE FROM IDLIST"_s, u"INSERT INTO IDLIST (ID) VALUES ('777777777')"_s},
       MsgYes,
       {u"555555555"_s, u"777777777"_s}},
      {"changed there", {u"UPDATE IDLIST SET ID = '888888888'"_s}, MsgNo, {u"888888888"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kontSql(u"DELETE FROM IDLIST"_s);
    kontSql(u"INSERT INTO IDLIST (ID) VALUES ('123456789')"_s);
    const qint64 id = kont().scalar(u"SELECT rowid FROM IDLIST"_s).toLongLong();
    open();
    QTableWidget* ids = form_->DBGridZocim;
    ASSERT_EQ(ids->item(0, 0)->text(), u"123456789"_s);
    for (const QString& sql : c.meanwhile) test::otherStation(kontDb, sql);
    if (QString(c.name) == u"id taken over"_s) {
      ASSERT_EQ(kont().scalar(u"SELECT rowid FROM IDLIST"_s).toLongLong(), id);
    }
    shown_.clear();
    answer_ = c.answer;
    ids->setCurrentCell(0, 0);
    ids->editItem(ids->item(0, 0));
    QWidget* editor = ids->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, u"555555555"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(prompts().last().contains(u"נמחקה או שונתה בינתיים"_s)) << prompts().last().toStdString();
    EXPECT_EQ(column(u"SELECT ID FROM IDLIST ORDER BY ID"_s), c.after);
    form_->close();
    deleteClosed();
  }
}

// The save asks through the administrator gate: the office's own code, kept hashed, opens
// it; the code that was once built into every copy does not.
TEST_F(FormAdminKontTest, TheSaveAcceptsTheOfficesOwnAdministratorCodeOnly) {
  FormAdminKont::askAdminCode() = {};
  mainSql(u"INSERT INTO INFORM (AdvName) VALUES ('משרד')"_s);
  SaveAdminCode(mainDb(), u"97531"_s);
  open();
  chooseWay(2);
  QStringList typed{u"8593"_s, u"97531"_s};
  QTimer typer;
  QObject::connect(&typer, &QTimer::timeout, [&] {
    QWidget* gate = QApplication::activeModalWidget();
    if (!gate || gate->objectName() != u"FormAdminPass"_s) return;
    auto* box = gate->findChild<QLineEdit*>(u"TextPass"_s);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    if (typed.isEmpty()) {
      gate->close();
      return;
    }
    box->setText(typed.takeFirst());
    QTest::mouseClick(gate->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
  });
  typer.start(20);
  QTest::mouseClick(form_->CmdSave, Qt::LeftButton);
  typer.stop();
  EXPECT_EQ(prompts(), (QStringList{u"סיסמה שגויה! נסה שוב."_s, u"מערכת התקשורת השתנתה בהצלחה!"_s}));
  EXPECT_TRUE(context().office.ByLishkaList);
}

}  // namespace
}  // namespace gvia
