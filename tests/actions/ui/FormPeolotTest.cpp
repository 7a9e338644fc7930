#include <algorithm>
#include <functional>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "../../parties/ui/PartiesUiTest.h"
#include "DesktopOpens.h"
#include "actions/ui/AutoActions.h"
#include "actions/ui/FormPeolot.h"
#include "actions/ui/FormPeolotInTik.h"
#include "core/ui/FormInstance.h"
#include "core/data/Database.h"
#include "filecard/FileAccount.h"
#include "schema/repair/Repairs.h"
#include "diary/ui/FormDiary.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "files/ui/FileLinks.h"
#include "parties/ui/PartiesInTik.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormSogim.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormPeolotTest : public test::PartiesUiTest {
 protected:
  void SetUp() override {
    PartiesUiTest::SetUp();
    context().login.WorkDate = QDate(2014, 5, 1);
    context().file.CurSogTik = u"03"_s;
    file(u"000001"_s, u"03"_s);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT) VALUES "
        "('01', '013', 'מכתב', 25, 'ח'), ('01', '021', 'פתיחה', NULL, 'ח'), ('01', '080', 'תשלום', NULL, "
        "'ז'),"
        "('01', '042', 'סגירה', NULL, NULL)"_s);
    // The fees an opening brings and the parts a payment is split into.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '028', 'שכ\"ט'), ('01', '082', 'לשכ\"ט'), "
        "('01', '083', 'אגרה'), ('01', '084', 'לפקדון'), ('01', '092', 'להוצאות')"_s);
    debtor(u"000001"_s, u"01"_s, u"כהן"_s, u"דן"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01', 'תל אביב'), ('02', 'חיפה')"_s);
  }
  QStringList actions() {
    return column(
        u"SELECT NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR FROM PEOLOT ORDER BY NUMINTIK"_s);
  }
  FormPeolot* openNew() {
    FormPeolot* form = formInstance<FormPeolot>();
    form->OpenForNewAction(nullptr, u"שטרות - 03"_s);
    showActive(form);
    return form;
  }
};

// The debtor's name beside the debtor box is of the debtor the box names: one typed over with a
// number the file has no debtor under shows no name, not the debtor named before.
TEST_F(FormPeolotTest, AnUnknownDebtorShowsNoName) {
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[2], u"1"_s);
  leave(form->MaskEdBoxPeolot[2]);
  ASSERT_EQ(form->LabelHiav->text(), u"דן כהן"_s);
  typeInto(form->MaskEdBoxPeolot[2], u"7"_s);
  leave(form->MaskEdBoxPeolot[2]);
  EXPECT_EQ(lastPrompt(), u"חייב לא קיים!"_s);
  EXPECT_EQ(form->LabelHiav->text(), QString());
}

TEST_F(FormPeolotTest, ANewActionIsSavedUnderTheNextNumberAndWritesTheStatusShown) {
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00004', '013')"_s);
  QPointer<FormPeolot> form = openNew();
  EXPECT_EQ(form->MaskEdBoxPeolot[0]->displayText(), u"00005"_s);
  EXPECT_EQ(form->ComboStatus->currentText(), u"פעיל"_s);  // Null status
  EXPECT_FALSE(form->ComboStatus->isEnabled());
  form->MaskEdBoxPeolot[0]->setBoxText(u"00002"_s);  // a lower number is not used
  typeInto(form->MaskEdBoxPeolot[1], u"13"_s);
  leave(form->MaskEdBoxPeolot[1]);
  EXPECT_EQ(form->LabelPeolaName->text(), u"מכתב"_s);
  EXPECT_EQ(form->LabelHovaZcot->text(), u"חובה"_s);
  EXPECT_EQ(form->MyText[0]->text(), u"25.00"_s);  // the code's default amount into an empty box
  typeInto(form->MaskEdBoxPeolot[2], u"1"_s);
  leave(form->MaskEdBoxPeolot[2]);
  EXPECT_EQ(form->LabelHiav->text(), u"דן כהן"_s);
  form->Remarks->setPlainText(u"נשלח"_s);
  EXPECT_EQ(form->LabelChars->text(), u"4"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
  EXPECT_TRUE(closed(form));
  EXPECT_EQ(actions().last(), u"00005|013|01|2014-05-01|25|נשלח"_s);
  EXPECT_EQ(column(u"SELECT Simon1 FROM TIKIM"_s), QStringList{u"0"_s});
}

// Saving an action writes the file's status back only as the office left it: a status the list
// was left at is written while the file still holds it, and one the office chose is written.
TEST_F(FormPeolotTest, TheStatusLeftAsShownDoesNotUndoAChangeMadeMeanwhile) {
  const struct {
    const char* name;
    QString stored;     // SIMON1 when the window opens ("NULL" for none)
    QString shown;      // the list's text then
    QString meanwhile;  // SIMON1 written at another station before OK, empty for none
    int chosen;         // the entry the office picks after ticking the box, -1 for none
    QString after;
  } cases[] = {
      {"closed at another station meanwhile", u"'0'"_s, u"פעיל"_s, u"1"_s, -1, u"1"_s},
      {"a status outside the list", u"'9'"_s, u"אחר"_s, {}, -1, u"9"_s},
      {"a Null status becomes active", u"NULL"_s, u"פעיל"_s, {}, -1, u"0"_s},
      {"unchanged meanwhile", u"'3'"_s, u"הסדר"_s, {}, -1, u"3"_s},
      {"the office's choice", u"'0'"_s, u"פעיל"_s, u"1"_s, 2, u"2"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"UPDATE TIKIM SET Simon1 = %1"_s.arg(c.stored));
    QPointer<FormPeolot> form = openNew();
    EXPECT_EQ(form->ComboStatus->currentText(), c.shown);
    typeInto(form->MaskEdBoxPeolot[1], u"13"_s);
    leave(form->MaskEdBoxPeolot[1]);
    if (c.chosen >= 0) {
      QTest::mouseClick(form->CheckStatus, Qt::LeftButton);
      ASSERT_TRUE(form->ComboStatus->isEnabled());
      form->ComboStatus->setFocus(Qt::TabFocusReason);
      while (form->ComboStatus->currentIndex() < c.chosen) QTest::keyClick(form->ComboStatus, Qt::Key_Down);
    }
    if (!c.meanwhile.isEmpty()) {
      ASSERT_EQ(
          test::otherStation(context().paths.MainMdbPath, u"UPDATE TIKIM SET Simon1 = ?"_s, {c.meanwhile}),
          1);
    }
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
    EXPECT_EQ(actions(), QStringList{u"00001|013|00|2014-05-01|25|"_s});
    EXPECT_EQ(column(u"SELECT Simon1 FROM TIKIM"_s), QStringList{c.after});
    if (form) form->close();
    settle();
  }
}

TEST_F(FormPeolotTest, TheChecksOfTheCodeAndDebtorBoxes) {
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00001', '021')"_s);
  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"21"_s);
  leave(form->MaskEdBoxPeolot[1]);
  EXPECT_EQ(lastPrompt(), u"פעולה זו כבר נמצאת בתיק,אי אפשר להוסיף אותה פעמיים!"_s);

  answer_ = MsgNo;
  typeInto(form->MaskEdBoxPeolot[1], u"99"_s);
  leave(form->MaskEdBoxPeolot[1]);
  EXPECT_EQ(lastPrompt(), u"קוד לא קיים, האם לפתוח אותו ?"_s);
  EXPECT_EQ(form->LabelPeolaName->text(), QString());

  typeInto(form->MaskEdBoxPeolot[1], u"42"_s);
  leave(form->MaskEdBoxPeolot[1]);
  EXPECT_EQ(form->ComboStatus->currentText(), u"סגור"_s);

  // A payment typed over the closing code: the status the code selected goes with it.
  typeInto(form->MaskEdBoxPeolot[1], u"80"_s);
  leave(form->MaskEdBoxPeolot[1]);
  EXPECT_EQ(form->ComboStatus->currentText(), u"פעיל"_s);
  EXPECT_TRUE(form->FrameHaloka->isVisible());
  EXPECT_EQ(form->LabelHovaZcot->text(), u"זכות"_s);
  form->MyText[0]->setText(u"100"_s);
  form->MyText[3]->setText(u"60"_s);
  form->MyText[4]->setText(u"30"_s);
  const size_t before = shown_.size();
  form->MyText[5]->setFocus();
  settle();
  leave(form->MyText[5]);
  EXPECT_EQ(lastPrompt(), u"הסכומים שהכנסת לא שווים לסכום המקורי!"_s);
  form->MyText[4]->setText(u"40"_s);
  form->MyText[5]->setFocus();
  settle();
  const size_t after = shown_.size();
  leave(form->MyText[5]);
  EXPECT_EQ(shown_.size(), after);
  EXPECT_GT(after, before);

  typeInto(form->MaskEdBoxPeolot[2], u"7"_s);
  leave(form->MaskEdBoxPeolot[2]);
  EXPECT_EQ(lastPrompt(), u"חייב לא קיים!"_s);

  // The payment with its split parts; the file stays open.
  form->MaskEdBoxPeolot[2]->setBoxText(u"00"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(actions().mid(1),
            (QStringList{u"00002|080|00|2014-05-01|100|"_s, u"00003|084|00|2014-05-01|60|"_s,
                         u"00004|092|00|2014-05-01|40|"_s}));
  EXPECT_EQ(column(u"SELECT Simon1 FROM TIKIM"_s), QStringList{u"0"_s});
}

// A date typed with a two-digit year is read in the century nearest the working date, written
// back with its four digits when the box is left by Tab, and saved so.
TEST_F(FormPeolotTest, ATwoDigitYearTakesTheCenturyNearestTheWorkingDate) {
  const struct {
    QDate work;
    const char* typed;
    const char* shown;
  } cases[] = {
      {QDate(2026, 12, 16), "150329", "15/03/2029"}, {QDate(2026, 12, 16), "150330", "15/03/2030"},
      {QDate(2026, 12, 16), "010131", "01/01/2031"}, {QDate(2026, 12, 16), "01011931", "01/01/1931"},
      {QDate(2026, 12, 16), "010176", "01/01/1976"}, {QDate(2031, 6, 1), "150330", "15/03/2030"},
      {QDate(2031, 6, 1), "010181", "01/01/1981"},   {QDate(2031, 6, 1), "010180", "01/01/2080"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(u"%1 on %2"_s.arg(QString::fromLatin1(c.typed), c.work.toString(u"dd/MM/yyyy"_s)).toStdString());
    context().login.WorkDate = c.work;
    FormPeolot* form = openNew();
    typeInto(form->MaskEdBoxPeolot[3], QString::fromLatin1(c.typed));
    leave(form->MaskEdBoxPeolot[3]);
    EXPECT_EQ(form->MaskEdBoxPeolot[3]->displayText(), QString::fromLatin1(c.shown));
    EXPECT_TRUE(shown_.empty()) << lastPrompt().toStdString();
    form->close();
    settle();
  }
  // Saved as read.
  context().login.WorkDate = QDate(2026, 12, 16);
  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[2], u"1"_s);
  leave(form->MaskEdBoxPeolot[2]);
  typeInto(form->MaskEdBoxPeolot[1], u"13"_s);
  leave(form->MaskEdBoxPeolot[1]);
  typeInto(form->MaskEdBoxPeolot[3], u"150330"_s);
  leave(form->MaskEdBoxPeolot[3]);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(column(u"SELECT TARPEOLA FROM PEOLOT"_s), QStringList{u"2030-03-15"_s});
}

TEST_F(FormPeolotTest, AnExistingNumberSwitchesToUpdateAndTheOpeningShowsItsDetails) {
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0112345145'"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR, HovaZcot) VALUES "
      "('000001', '00001', '021', '01', '2014-03-02', 5000, 'פתיחה', 'ח'),"
      "('000001', '00002', '083', '01', '2014-03-02', 10, NULL, NULL),"
      "('000001', '00003', '028', '01', '2014-03-02', 300, NULL, NULL)"_s);
  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"קיים"_s);
  EXPECT_EQ(loadedForm<FormPeolot>()->mode(), u"Update"_s);
  EXPECT_FALSE(form->MaskEdBoxPeolot[1]->isEnabled());
  EXPECT_TRUE(form->CmdDel->isEnabled());
  EXPECT_TRUE(form->FrameOpenTik->isVisible());
  EXPECT_EQ(form->MyText[6]->text(), u"5,000.00"_s);
  EXPECT_EQ(form->MyText[7]->text(), u"300.00"_s);
  EXPECT_EQ(form->MyText[8]->text(), u"10.00"_s);
  EXPECT_EQ(form->MyMaskEdBox[5]->displayText(), u"12345"_s);
  EXPECT_EQ(form->MaskEdBoxPeolot[3]->displayText(), u"02/03/2014"_s);
  EXPECT_EQ(form->LabelHiav->text(), u"דן כהן"_s);

  form->MyText[7]->setText(u"450"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(actions(),
            (QStringList{u"00001|021|01|2014-03-02|5000|פתיחה"_s, u"00002|083|01|2014-03-02|10|פתיחה"_s,
                         u"00003|028|01|2014-03-02|450|פתיחה"_s}));

  // A new number returns to adding; deleting the opening takes its fees.
  form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"9"_s);
  leave(form->MaskEdBoxPeolot[0]);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת פעולה"_s);
  EXPECT_EQ(loadedForm<FormPeolot>()->mode(), u"Add"_s);
  EXPECT_FALSE(form->CmdDel->isEnabled());
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  answer_ = MsgYes;
  form->CmdDel_Click();
  settle();
  EXPECT_EQ(actions(), QStringList{});
  // The window stands on a new action and says so.
  EXPECT_EQ(loadedForm<FormPeolot>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת פעולה"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_FALSE(form->CmdDel->isEnabled());
  EXPECT_TRUE(form->isVisible());
}

// A file the DOS conversion brought: its opening's fee was moved onto an 028 after the file's
// last action. The opening shows that fee, the fee typed over it is written there, and the
// deletion of the opening takes it, so the card charges the fee once.
TEST_F(FormPeolotTest, AConvertedOpeningShowsCorrectsAndDeletesItsMovedFee) {
  mainSql(u"UPDATE SOGPEOLA SET HOVA_ZCOT = 'ח', Hatakh = 's1' WHERE CODE = '028'"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "
          "('000001', '00001', '021', '01', '2014-03-02', 1000), ('000001', '00002', '013', '01', '2014-04-01', 25),"
          "('000001', '00003', '080', '01', '2014-04-10', 400)"_s);
  ASSERT_EQ(MoveOpeningFeesTo028(Database::open(context().paths.MainMdbPath), u"000001"_s), 1);
  const auto charged = [&] {
    return ClassTotal(context().paths.MainMdbPath, u"000001"_s, u"03"_s, u"s1"_s, false).Nominal;
  };
  ASSERT_EQ(charged(), 1000.0);

  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  EXPECT_TRUE(form->FrameOpenTik->isVisible());
  EXPECT_EQ(form->MyText[7]->text(), u"1,000.00"_s);
  typeInto(form->MyText[7], u"1200"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT WHERE CODEPEOLA IN ('021', '028') ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|021|0"_s, u"00004|028|1200"_s}));
  EXPECT_EQ(charged(), 1200.0);

  form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  answer_ = MsgYes;
  form->CmdDel_Click();
  settle();
  EXPECT_EQ(column(u"SELECT NUMINTIK || ' ' || CODEPEOLA FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00002 013"_s, u"00003 080"_s}));
  EXPECT_EQ(charged(), 0.0);
}

// The closing code selects "סגור"; a code typed over it puts back the status the window showed,
// unless the office chose a status itself. A bank file's closing code, 271, does the same.
TEST_F(FormPeolotTest, AClosingCodeCorrectedToAnotherLeavesTheFileAsItWas) {
  file(u"000077"_s, u"77"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '043', 'עיכוב'), ('77', '271', 'סגירה'), "
          "('77', '280', 'עיכוב')"_s);
  const struct {
    const char* what;
    QString tik, sogTik;
    QStringList codes;  // typed one after the other, each box left
    int chosen;         // the status the office picks after ticking "מצב התיק" (-1 none)
    QString shownAtOk, stored, status;
  } cases[] = {
      {"042 corrected to 043", u"000001"_s, u"03"_s, {u"42"_s, u"43"_s}, -1, u"פעיל"_s, u"043"_s, u"0"_s},
      {"042 kept", u"000001"_s, u"03"_s, {u"42"_s}, -1, u"סגור"_s, u"042"_s, u"1"_s},
      {"042 corrected back and forth", u"000001"_s, u"03"_s, {u"42"_s, u"43"_s, u"42"_s}, -1, u"סגור"_s, u"042"_s,
       u"1"_s},
      {"the office's status after 042", u"000001"_s, u"03"_s, {u"42"_s, QString(), u"43"_s}, 3, u"הסדר"_s, u"043"_s,
       u"3"_s},
      {"a bank file's 271 corrected to 280", u"000077"_s, u"77"_s, {u"271"_s, u"280"_s}, -1, u"פעיל"_s, u"280"_s,
       u"0"_s},
      {"a bank file's 271 kept", u"000077"_s, u"77"_s, {u"271"_s}, -1, u"סגור"_s, u"271"_s, u"1"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"UPDATE TIKIM SET Simon1 = '0'"_s);
    context().file.CurTikNum = c.tik;
    context().file.CurSogTik = c.sogTik;
    QPointer<FormPeolot> form = openNew();
    ASSERT_EQ(form->ComboStatus->currentText(), u"פעיל"_s);
    for (const QString& code : c.codes) {
      if (code.isEmpty()) {
        // The office ticks the box and chooses a status.
        QTest::mouseClick(form->CheckStatus, Qt::LeftButton);
        form->ComboStatus->setFocus(Qt::TabFocusReason);
        while (form->ComboStatus->currentIndex() < c.chosen) QTest::keyClick(form->ComboStatus, Qt::Key_Down);
        continue;
      }
      typeInto(form->MaskEdBoxPeolot[1], code);
      leave(form->MaskEdBoxPeolot[1]);
    }
    EXPECT_EQ(form->ComboStatus->currentText(), c.shownAtOk);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
    EXPECT_EQ(column(u"SELECT CODEPEOLA FROM PEOLOT"_s), QStringList{c.stored});
    EXPECT_EQ(column(u"SELECT Simon1 FROM TIKIM WHERE TikNum = ?"_s, {c.tik}), QStringList{c.status});
    if (form) form->close();
    settle();
  }
}

// The office's roads to "אישור": what a box refused when it was left (its message answered at
// once), a split that does not add up, an opening's number corrected. Each is read back from the
// stored rows and the file's execution-office number.
TEST_F(FormPeolotTest, TheSaveKeepsWhatTheBoxesRefusedOutAndStoresWhatWasTyped) {
  const auto hozlpBoxes = [](FormPeolot* form, const QString& office, const QString& serial, const QString& year) {
    typeInto(form->MyMaskEdBox[4], office);
    typeInto(form->MyMaskEdBox[5], serial);
    typeInto(form->MyMaskEdBox[6], year);
    leave(form->MyMaskEdBox[6]);  // the check digit is computed
  };
  const auto code = [](FormPeolot* form, const QString& typed) {
    typeInto(form->MaskEdBoxPeolot[1], typed);
    leave(form->MaskEdBoxPeolot[1]);
  };
  const struct {
    const char* name;
    QString before;  // rows of the file before the window opens
    int answer;      // to every question
    std::function<void(FormPeolot*)> type;
    QString says;    // the last message shows this
    QString stored;  // the file's actions and its execution-office number after OK
  } cases[] = {
      {"an opening's number corrected", u"('00001','021',5000),('00002','083',10),('00003','028',300)"_s, MsgYes,
       [&](FormPeolot* form) {
         typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
         leave(form->MaskEdBoxPeolot[0]);
         hozlpBoxes(form, u"01"_s, u"54321"_s, u"14"_s);
       },
       u"עדכון הפעולה התבצע בהצלחה!!"_s, u"00001|021|5000;00002|083|10;00003|028|300 #0154321147"_s},
      {"an attorney fee typed where the opening's fee row was deleted", u"('00001','021',5000),('00002','083',100)"_s,
       MsgYes,
       [&](FormPeolot* form) {
         typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
         leave(form->MaskEdBoxPeolot[0]);
         typeInto(form->MyText[7], u"300"_s);
       },
       u"אין שורת שכ\"ט עו\"ד"_s, u"00001|021|5000;00002|083|100 #0112345145"_s},
      {"an opening's number of an office the list lacks", {}, MsgYes,
       [&](FormPeolot* form) {
         code(form, u"21"_s);
         hozlpBoxes(form, u"99"_s, u"12345"_s, u"14"_s);  // its digit, 8, fits
       },
       u"לשכה 99"_s, u" #0112345145"_s},
      {"an opening's number corrected to an office the list lacks",
       u"('00001','021',5000),('00002','083',10),('00003','028',300)"_s, MsgYes,
       [&](FormPeolot* form) {
         typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
         leave(form->MaskEdBoxPeolot[0]);
         hozlpBoxes(form, u"99"_s, u"12345"_s, u"14"_s);
       },
       u"לשכה 99"_s, u"00001|021|5000;00002|083|10;00003|028|300 #0112345145"_s},
      {"a second opening after its message", u"('00001','021',5000)"_s, MsgYes,
       [&](FormPeolot* form) { code(form, u"21"_s); }, u"פעמיים"_s, u"00001|021|5000 #0112345145"_s},
      {"an unknown code after No", {}, MsgNo,
       [&](FormPeolot* form) {
         code(form, u"87"_s);
         typeInto(form->MyText[0], u"1500"_s);
       },
       u"087"_s, u" #0112345145"_s},
      {"a debtor the file lacks after its message", {}, MsgYes,
       [&](FormPeolot* form) {
         code(form, u"13"_s);
         typeInto(form->MaskEdBoxPeolot[2], u"5"_s);
         leave(form->MaskEdBoxPeolot[2]);
       },
       u"אין חייב מספר 05"_s, u" #0112345145"_s},
      {"the serial corrected after the year box", {}, MsgYes,
       [&](FormPeolot* form) {
         code(form, u"21"_s);
         hozlpBoxes(form, u"01"_s, u"12345"_s, u"14"_s);  // digit 5
         typeInto(form->MyMaskEdBox[5], u"54321"_s);      // whose digit is 7
       },
       u"ספרת הביקורת היא 7"_s, u" #0112345145"_s},
      {"a split of 600 and 600 of a payment of 1,000, No", {}, MsgNo,
       [&](FormPeolot* form) {
         code(form, u"80"_s);
         typeInto(form->MyText[0], u"1000"_s);
         typeInto(form->MyText[3], u"600"_s);
         typeInto(form->MyText[4], u"600"_s);
       },
       u"סכום החלוקה (1,200.00) שונה מסכום התשלום (1,000.00)"_s, u" #0112345145"_s},
      {"the same split, Yes", {}, MsgYes,
       [&](FormPeolot* form) {
         code(form, u"80"_s);
         typeInto(form->MyText[0], u"1000"_s);
         typeInto(form->MyText[3], u"600"_s);
         typeInto(form->MyText[4], u"600"_s);
       },
       u"קליטת הפעולה התבצעה בהצלחה!"_s, u"00001|080|1000;00002|084|600;00003|092|600 #0112345145"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"UPDATE TIKIM SET TikHozlp = '0112345145'"_s);
    if (!c.before.isEmpty())
      mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) SELECT '000001', column1, column2, column3 "
              "FROM (VALUES %1)"_s.arg(c.before));
    answer_ = c.answer;
    QPointer<FormPeolot> form = openNew();
    c.type(form);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(c.says)) << lastPrompt().toStdString();
    EXPECT_EQ(column(u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s).join(u';') + u" #"_s +
                  column(u"SELECT TikHozlp FROM TIKIM"_s).join(u','),
              c.stored);
    if (form) form->close();
    settle();
  }
}

// A payment of 1,000 split 600 to the deposit and 400 to the fee, opened by its number, shows its
// split; corrected to 100 with the split typed to match, its parts follow it (the fee part
// goes); a split that no longer adds up is saved only after the office says so; deleting the
// payment takes its parts.
TEST_F(FormPeolotTest, APaymentIsCorrectedAndDeletedWithItsSplit) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '080', '01', '2014-03-02', 1000, 'שיק'),"
      "('000001', '00002', '084', '01', '2014-03-02', 600, 'שיק'),"
      "('000001', '00003', '082', '01', '2014-03-02', 400, 'שיק')"_s);
  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  EXPECT_TRUE(form->FrameHaloka->isVisible());
  EXPECT_EQ(form->MyText[3]->text(), u"600.00"_s);
  EXPECT_EQ(form->MyText[5]->text(), u"400.00"_s);

  typeInto(form->MyText[0], u"100"_s);
  typeInto(form->MyText[3], u"100"_s);
  form->MyText[5]->clear();
  answer_ = MsgNo;  // the split of 100 + 0 against 100 adds up: no question
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(actions(), (QStringList{u"00001|080|01|2014-03-02|100|שיק"_s, u"00002|084|01|2014-03-02|100|שיק"_s}));

  form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  typeInto(form->MyText[0], u"50"_s);
  form->CmdOk_Click();  // 100 of split against 50, No: nothing saved
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"שונה מסכום התשלום"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(actions().first(), u"00001|080|01|2014-03-02|100|שיק"_s);

  answer_ = MsgYes;
  form->CmdDel_Click();
  settle();
  EXPECT_EQ(actions(), QStringList{});
}

// A bank file's actions are stored under the bank's codes (202 the opening with its fees 315 and
// 289, 275 a payment with its deposit 316 and fee part 317); the window reads each by what it
// stands for. Correcting one fee of the opening keeps the opening's sum and its other fee, and a
// payment's parts are corrected with it.
TEST_F(FormPeolotTest, ABankFilesOpeningAndPaymentAreCorrectedByWhatTheirCodesStandFor) {
  file(u"000077"_s, u"77"_s);
  debtor(u"000077"_s, u"01"_s, u"לוי"_s, u"רון"_s);
  context().file.CurTikNum = u"000077"_s;
  context().file.CurSogTik = u"77"_s;
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT) VALUES "
          "('77', '202', 'פתיחה', NULL, 'ח'), ('77', '315', 'אגרה', NULL, 'ח'), ('77', '289', 'שכט', NULL, 'ח'), "
          "('77', '275', 'תשלום', NULL, 'ז'), ('77', '316', 'הפקדה', NULL, 'ז'), ('77', '317', 'שכט', NULL, 'ז')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR) VALUES "
          "('000077', '00001', '202', '01', '2014-03-02', 5000, NULL),"
          "('000077', '00002', '315', '01', '2014-03-02', 100, NULL),"
          "('000077', '00003', '289', '01', '2014-03-02', 300, NULL),"
          "('000077', '00004', '275', '01', '2014-04-02', 1000, NULL),"
          "('000077', '00005', '316', '01', '2014-04-02', 600, NULL),"
          "('000077', '00006', '317', '01', '2014-04-02', 400, NULL)"_s);
  const auto stored = [&] {
    return column(u"SELECT NUMINTIK || '|' || CODEPEOLA || '|' || Scom FROM PEOLOT WHERE TikNum = '000077' ORDER BY "
                  "NUMINTIK"_s);
  };

  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  EXPECT_EQ(form->MyText[6]->text(), u"5,000.00"_s);
  typeInto(form->MyText[7], u"350"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(stored(), (QStringList{u"00001|202|5000.0"_s, u"00002|315|100.0"_s, u"00003|289|350.0"_s,
                                   u"00004|275|1000.0"_s, u"00005|316|600.0"_s, u"00006|317|400.0"_s}));

  form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"4"_s);
  leave(form->MaskEdBoxPeolot[0]);
  EXPECT_TRUE(form->FrameHaloka->isVisible());
  typeInto(form->MyText[0], u"900"_s);
  typeInto(form->MyText[3], u"500"_s);
  answer_ = MsgNo;  // 500 + 400 adds up to 900: no question
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(stored(), (QStringList{u"00001|202|5000.0"_s, u"00002|315|100.0"_s, u"00003|289|350.0"_s,
                                   u"00004|275|900.0"_s, u"00005|316|500.0"_s, u"00006|317|400.0"_s}));
}

// A bank file's list numbers the opening 202, its fees 315 (office) and 289 (attorney), a
// payment 275 and its parts 316, 318 and 317. The office records them there as it records 021
// and 080 in an ordinary file: the code typed and Tab show the opening's frame (or the split),
// OK writes the execution-office number and brings the fees (or the parts) under the list's own
// codes, the card charges them, a second opening is refused, and the deletion takes the fees.
TEST_F(FormPeolotTest, ABankFilesOpeningAndPaymentTypedBringTheirRowsAsInAnyFile) {
  file(u"000077"_s, u"77"_s);
  mainSql(u"UPDATE SOGPEOLA SET Hatakh = 's1' WHERE CODE = '028'"_s);
  mainSql(u"UPDATE SOGPEOLA SET Hatakh = 'ag' WHERE CODE = '083'"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES "
          "('77', '202', 'פתיחה', NULL, NULL), ('77', '315', 'אגרה', 'ח', 'ag'), ('77', '289', 'שכט', 'ח', 's1'),"
          "('77', '275', 'תשלום', 'ז', 'ts'), ('77', '316', 'לפקדון', NULL, 'tap'),"
          "('77', '318', 'להוצאות', NULL, 'tah'), ('77', '317', 'לשכט', NULL, 'tas')"_s);
  const struct {
    const char* what;
    QString tik, sogTik;
    QString opening, hozlpFee, attorneyFee, payment, deposit, fee;
  } cases[] = {
      {"an ordinary file", u"000001"_s, u"03"_s, u"021"_s, u"083"_s, u"028"_s, u"080"_s, u"084"_s, u"082"_s},
      {"a bank file", u"000077"_s, u"77"_s, u"202"_s, u"315"_s, u"289"_s, u"275"_s, u"316"_s, u"317"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    context().file.CurTikNum = c.tik;
    context().file.CurSogTik = c.sogTik;
    const auto stored = [&] {
      return column(u"SELECT NUMINTIK || '|' || CODEPEOLA || '|' || Scom FROM PEOLOT WHERE TikNum = ? ORDER BY "
                    "NUMINTIK"_s,
                    {c.tik});
    };
    const auto card = [&](const QString& hatakh) {
      return ClassTotal(context().paths.MainMdbPath, c.tik, c.sogTik, hatakh, false).Nominal;
    };
    // A click on the button; what the window said.
    const auto click = [&](QPushButton* button) {
      QTest::mouseClick(button, Qt::LeftButton);
      settle();
      return lastPrompt();
    };
    const auto openStored = [&] {
      FormPeolot* form = openNew();
      typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
      leave(form->MaskEdBoxPeolot[0]);
      return QPointer<FormPeolot>(form);
    };

    QPointer<FormPeolot> form = openNew();
    typeInto(form->MaskEdBoxPeolot[1], c.opening);
    leave(form->MaskEdBoxPeolot[1]);
    EXPECT_TRUE(form->FrameOpenTik->isVisible());
    EXPECT_FALSE(form->FramePeola->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->MyMaskEdBox[4]);
    typeInto(form->MyMaskEdBox[4], u"01"_s);
    typeInto(form->MyMaskEdBox[5], u"12345"_s);
    typeInto(form->MyMaskEdBox[6], u"14"_s);
    leave(form->MyMaskEdBox[6]);
    typeInto(form->MyText[6], u"5000"_s);
    typeInto(form->MyText[7], u"300"_s);
    typeInto(form->MyText[8], u"100"_s);
    EXPECT_EQ(click(form->CmdOk), u"קליטת הפעולה התבצעה בהצלחה!"_s);
    EXPECT_EQ(stored(), (QStringList{u"00001|"_s + c.opening + u"|5000.0"_s, u"00002|"_s + c.hozlpFee + u"|100.0"_s,
                                     u"00003|"_s + c.attorneyFee + u"|300.0"_s}));
    EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = ?"_s, {c.tik}), QStringList{u"0112345145"_s});
    EXPECT_EQ(card(u"s1"_s), 300.0);
    EXPECT_EQ(card(u"ag"_s), 100.0);

    // The opening shows its fees, and the fee corrected is charged.
    form = openStored();
    EXPECT_EQ(form->MyText[7]->text(), u"300.00"_s);
    typeInto(form->MyText[7], u"350"_s);
    EXPECT_EQ(click(form->CmdOk), u"עדכון הפעולה התבצע בהצלחה!!"_s);
    EXPECT_EQ(card(u"s1"_s), 350.0);

    // A second opening is refused as the code is left.
    form = openNew();
    typeInto(form->MaskEdBoxPeolot[1], c.opening);
    leave(form->MaskEdBoxPeolot[1]);
    EXPECT_EQ(lastPrompt(), u"פעולה זו כבר נמצאת בתיק,אי אפשר להוסיף אותה פעמיים!"_s);

    // A payment typed shows the split and brings its parts.
    typeInto(form->MaskEdBoxPeolot[1], c.payment);
    leave(form->MaskEdBoxPeolot[1]);
    EXPECT_TRUE(form->FrameHaloka->isVisible());
    typeInto(form->MyText[0], u"1000"_s);
    typeInto(form->MyText[3], u"600"_s);
    typeInto(form->MyText[5], u"400"_s);
    EXPECT_EQ(click(form->CmdOk), u"קליטת הפעולה התבצעה בהצלחה!"_s);
    EXPECT_EQ(stored().mid(3), (QStringList{u"00004|"_s + c.payment + u"|1000.0"_s,
                                            u"00005|"_s + c.deposit + u"|600.0"_s, u"00006|"_s + c.fee + u"|400.0"_s}));

    // The opening deleted takes its fees off the card.
    form = openStored();
    answer_ = MsgYes;
    click(form->CmdDel);
    EXPECT_EQ(stored(), (QStringList{u"00004|"_s + c.payment + u"|1000.0"_s, u"00005|"_s + c.deposit + u"|600.0"_s,
                                     u"00006|"_s + c.fee + u"|400.0"_s}));
    EXPECT_EQ(card(u"s1"_s), 0.0);
    EXPECT_EQ(card(u"ag"_s), 0.0);
    if (form) form->close();
    settle();
  }
}

// A type the office keeps a list of its own for (09), holding the payment but not the parts it
// is split into: the payment typed with its split and OK is refused by name, the code of the
// part and the list, and nothing is stored, where the parts went under codes the card never
// counts, under a success.
TEST_F(FormPeolotTest, APaymentWhosePartsTheFilesListLacksIsRefusedByName) {
  file(u"000009"_s, u"09"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('09', '080', 'תשלום', 'ז', 'ts')"_s);
  context().file.CurTikNum = u"000009"_s;
  context().file.CurSogTik = u"09"_s;
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"080"_s);
  leave(form->MaskEdBoxPeolot[1]);
  ASSERT_TRUE(form->FrameHaloka->isVisible());
  typeInto(form->MyText[0], u"1000"_s);
  typeInto(form->MyText[3], u"600"_s);
  typeInto(form->MyText[5], u"400"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"084"_s) && lastPrompt().contains(u"(09)"_s) &&
              lastPrompt().contains(u"000009"_s))
      << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT CODEPEOLA FROM PEOLOT WHERE TikNum = '000009'"_s), QStringList());
  if (form) form->close();
  settle();
}

// The office goes through the window with the mouse, Enter and Tab, typing where the focus
// is: a click puts the focus in the box clicked, Enter and Tab go number, code, debtor, date,
// sum, remarks, link, and every value is stored in the field it was typed into.
TEST_F(FormPeolotTest, ClicksEnterAndTabPutTheTypingInTheBoxMeant) {
  const auto focusName = [] {
    const QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : u"<none>"_s;
  };
  const auto type = [](const QString& text) {
    QTest::keyClicks(QApplication::focusWidget(), text);
    settle();
  };
  const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    settle();
  };
  const auto click = [](QWidget* w) {
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    settle();
  };
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '013', '2014-03-02', 15039.15, 'ראשון')"_s);

  // An action opened for update: the first click into the sum puts the typing there.
  QPointer<FormPeolot> form = formInstance<FormPeolot>();
  form->OpenForAction(nullptr, OpenQuery(mainDb(), u"SELECT * FROM PEOLOT"_s, {}), u"שטרות - 03"_s);
  showActive(form);
  click(form->MyText[0]);
  EXPECT_EQ(focusName(), u"MyText(0)"_s);
  type(u"15039.14"_s);
  click(form->CmdOk);
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(column(u"SELECT Scom, IFNULL(File, '') FROM PEOLOT"_s), QStringList{u"15039.14|"_s});

  // A new action typed from the number box on, Enter and Tab going the window's way.
  form = openNew();
  click(form->MaskEdBoxPeolot[0]);
  EXPECT_EQ(focusName(), u"MaskEdBoxPeolot(0)"_s);
  press(Qt::Key_Tab);
  EXPECT_EQ(focusName(), u"MaskEdBoxPeolot(1)"_s);
  type(u"013"_s);
  press(Qt::Key_Return);  // a known code sends the typing to the sum
  EXPECT_EQ(focusName(), u"MyText(0)"_s);
  type(u"250"_s);
  press(Qt::Key_Tab);
  EXPECT_EQ(focusName(), u"MyText(1)"_s);
  type(u"sent"_s);
  press(Qt::Key_Tab);
  EXPECT_EQ(focusName(), u"MyText(2)"_s);
  type(u"a.doc"_s);
  for (const char* back : {"MyText(1)", "MyText(0)", "MaskEdBoxPeolot(3)", "MaskEdBoxPeolot(2)"}) {
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focusName(), QString::fromLatin1(back));
  }
  type(u"01"_s);
  press(Qt::Key_Return);
  EXPECT_EQ(focusName(), u"MaskEdBoxPeolot(3)"_s);
  press(Qt::Key_Return);
  EXPECT_EQ(focusName(), u"MyText(0)"_s);
  click(form->CmdOk);
  EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, CODEPEOLA, HiavNum, Scom, SIPOR, File FROM PEOLOT ORDER BY NUMINTIK"_s)
                .last(),
            u"00002|013|01|250|sent|a.doc"_s);
}

// The window saves the action it shows or says why not. Meanwhile another workstation deleted
// it, or (a backup put back) a new action of another code took its number: nothing is written
// over the other's, the office is told, and the typed work stays in the window as a new action,
// which the next OK adds under the next number.
TEST_F(FormPeolotTest, AnActionDeletedElsewhereKeepsTheTypedWorkAsANewAction) {
  const struct {
    const char* name;
    QStringList meanwhile;
    QStringList after;
  } cases[] = {
      {"deleted", {u"DELETE FROM PEOLOT"_s}, {u"00001|013|00|2014-03-02|9|ראשון"_s}},
      {"another took its number",
       {u"DELETE FROM PEOLOT"_s,
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
        "('000001', '00001', '042', '2014-04-04', 3)"_s},
       {u"00001|042|<null>|2014-04-04|3|<null>"_s, u"00002|013|00|2014-03-02|9|ראשון"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
            "('000001', '00001', '013', '2014-03-02', 7, 'ראשון')"_s);
    QPointer<FormPeolot> form = openNew();
    typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
    leave(form->MaskEdBoxPeolot[0]);
    ASSERT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
    for (const QString& sql : c.meanwhile) test::otherStation(mainDb(), sql);
    const QStringList before = actions();
    typeInto(form->MyText[0], u"9"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"נמחקה"_s)) << lastPrompt().toStdString();
    EXPECT_EQ(actions(), before);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText[0]->text(), u"9"_s);
    EXPECT_EQ(form->Remarks->toPlainText(), u"ראשון"_s);
    EXPECT_EQ(form->LabelAction->text(), u"קליטת פעולה"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
    EXPECT_EQ(actions(), c.after);
    if (form) form->close();
    settle();
  }
}

// The window holds the whole action it shows, its text and document among the rest. Another
// workstation changed a column the office did not type in: the first OK is refused and says
// what changed, the window takes the stored value in and keeps the typed sum, and the second OK
// saves both; the other's edit is not overwritten.
// An action opened for update, another action's number typed over its own, a look at another
// window and OK, twice (the number box never left): the update is refused, and the other action is
// not overwritten with what was typed.
TEST_F(FormPeolotTest, ANumberTypedOverAnOpenActionNeverWritesItOverAnother) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '013', '2014-03-02', 7, 'ראשון'), ('000001', '00002', '013', '2014-03-03', 8, 'שני')"_s);
  const QStringList before = actions();
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  ASSERT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
  typeInto(form->MyText[0], u"9"_s);
  typeInto(form->MaskEdBoxPeolot[0], u"2"_s);
  QWidget card;
  showActive(&card);
  for (int ok = 0; ok < 2; ++ok) {
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(actions(), before);
    EXPECT_TRUE(lastPrompt().contains(u"המספר 00002 שייך"_s)) << lastPrompt().toStdString();
    if (!form || !form->isVisible()) break;
  }
}

// An action shown and its sum changed: OK clicked after a look at its number box saves the change
// under its number, and OK clicked over another stored number typed in the box is refused in
// Hebrew with the change still in the window. Neither loads an action over the change and saves
// it under a success.
TEST_F(FormPeolotTest, AChangedActionIsNeitherReloadedNorSavedAsAnotherAtOk) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '013', '2014-03-02', 7, 'ראשון'), ('000001', '00002', '013', '2014-03-03', 8, 'שני')"_s);
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
  leave(form->MaskEdBoxPeolot[0]);
  ASSERT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
  test::typeOver(form->MyText[0], u"10"_s);
  test::typeOver(form->MaskEdBoxPeolot[0], u"2"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"המספר 00002 שייך"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT NUMINTIK, Scom FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|7"_s, u"00002|8"_s}));
  ASSERT_FALSE(closed(form));
  EXPECT_EQ(form->MyText[0]->text(), u"10"_s);
  test::typeOver(form->MaskEdBoxPeolot[0], u"1"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, Scom FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|10"_s, u"00002|8"_s}));
}

// A new action typed in full, the proposed number typed over with a stored action's number and OK
// clicked at once: the stored action is not loaded over the typing and saved under a success; the
// new action is added under the file's next number.
TEST_F(FormPeolotTest, ANewActionTypedOverAStoredNumberIsAddedNotThrownAway) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '013', '2014-03-02', 7, 'ראשון')"_s);
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"13"_s);
  leave(form->MaskEdBoxPeolot[1]);
  typeInto(form->MaskEdBoxPeolot[2], u"1"_s);
  leave(form->MaskEdBoxPeolot[2]);
  test::typeOver(form->MyText[0], u"55"_s);
  test::typeOver(form->MaskEdBoxPeolot[0], u"1"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, Scom, SIPOR FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|7|ראשון"_s, u"00002|55|"_s}));
}

// A sum typed with three decimals shows to the agora as its box is left and is stored so, half
// away from zero, as every money column of the office is kept.
TEST_F(FormPeolotTest, ASumTypedWithThreeDecimalsIsStoredToTheAgora) {
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"13"_s);
  leave(form->MaskEdBoxPeolot[1]);
  typeInto(form->MaskEdBoxPeolot[2], u"1"_s);
  leave(form->MaskEdBoxPeolot[2]);
  test::typeOver(form->MyText[0], u"1234.565"_s);
  QTest::keyClick(form->MyText[0], Qt::Key_Tab);
  settle();
  EXPECT_EQ(form->MyText[0]->text(), u"1,234.57"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
  EXPECT_EQ(column(u"SELECT Scom FROM PEOLOT"_s), QStringList{u"1234.57"_s});
}

TEST_F(FormPeolotTest, AnActionChangedElsewhereIsTakenInKeepingTheTypedWork) {
  const struct {
    const char* column;
    QString value, label, stored;
  } cases[] = {
      {"SIPOR", u"תוקן בתחנה אחרת"_s, u"הערות"_s, u"00001|013|00|2014-03-02|9|תוקן בתחנה אחרת|a.doc"_s},
      {"File", u"b.doc"_s, u"קישור למסמך"_s, u"00001|013|00|2014-03-02|9|ראשון|b.doc"_s},
      {"TARPEOLA", u"2014-03-09"_s, u"תאריך פעולה"_s, u"00001|013|00|2014-03-09|9|ראשון|a.doc"_s},
      // Typed here and changed there: the typed sum stays, and the office is told so.
      {"Scom", u"8"_s, u"(במקום מה שנשמר שם: סכום)"_s, u"00001|013|00|2014-03-02|9|ראשון|a.doc"_s},
  };
  const auto stored = [&] {
    return column(u"SELECT NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR, File FROM PEOLOT"_s);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR, File) VALUES "
        "('000001', '00001', '013', '2014-03-02', 7, 'ראשון', 'a.doc')"_s);
    QPointer<FormPeolot> form = openNew();
    typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
    leave(form->MaskEdBoxPeolot[0]);
    ASSERT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
    typeInto(form->MyText[0], u"9"_s);
    ASSERT_EQ(
        test::otherStation(mainDb(), u"UPDATE PEOLOT SET %1 = ?"_s.arg(QLatin1String(c.column)), {c.value}),
        1);
    const QStringList before = stored();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"שונתה"_s) && lastPrompt().contains(c.label))
        << lastPrompt().toStdString();
    EXPECT_EQ(stored(), before) << "the other's edit was overwritten";
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText[0]->text(), u"9"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
    EXPECT_EQ(stored(), QStringList{c.stored});
    if (form) form->close();
    settle();
  }
}

// "מחיקה" deletes the action the window shows, only as it read it. Another workstation changed
// it meanwhile: it stays, the office is told, and the window shows it as it now stands; a second
// delete, now seen, goes. Another action that took the number of the one shown (deleted there
// meanwhile) is not deleted: the one shown counts as deleted.
TEST_F(FormPeolotTest, TheDeleteGoesOnlyToTheActionAsTheWindowReadIt) {
  const struct {
    const char* name;
    QStringList meanwhile;
    QStringList stored;  // after the first delete
    bool shownAnew;
  } cases[] = {
      {"changed", {u"UPDATE PEOLOT SET SIPOR = 'תוקן'"_s}, {u"00001|013|<null>|2014-03-02|7|תוקן"_s}, true},
      {"another took its number",
       {u"DELETE FROM PEOLOT"_s,
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
        "('000001', '00001', '042', '2014-04-04', 3)"_s},
       {u"00001|042|<null>|2014-04-04|3|<null>"_s},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
            "('000001', '00001', '013', '2014-03-02', 7, 'ראשון')"_s);
    QPointer<FormPeolot> form = openNew();
    typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
    leave(form->MaskEdBoxPeolot[0]);
    ASSERT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
    for (const QString& sql : c.meanwhile) test::otherStation(mainDb(), sql);
    answer_ = MsgYes;
    shown_.clear();
    QTest::mouseClick(form->CmdDel, Qt::LeftButton);
    settle();
    EXPECT_EQ(actions(), c.stored);
    ASSERT_TRUE(form && form->isVisible());
    if (c.shownAnew) {
      EXPECT_TRUE(lastPrompt().contains(u"שונתה"_s)) << lastPrompt().toStdString();
      EXPECT_EQ(form->Remarks->toPlainText(), u"תוקן"_s);
      QTest::mouseClick(form->CmdDel, Qt::LeftButton);
      settle();
      EXPECT_EQ(actions(), QStringList());
    }
    if (form) form->close();
    settle();
  }
}

// The action-code dialog opened from the actions window to add a code keeps adding when the
// actions window moves on to an existing action: each window keeps its own mode. Its OK adds the
// code and hands the name back; a code another workstation stored meanwhile under the same list
// is refused, and nothing is written over it.
TEST_F(FormPeolotTest, TheActionCodeDialogKeepsAddingWhenTheActionsWindowMovesOn) {
  const struct {
    const char* name;
    QString meanwhile;
    QStringList stored;  // SOG_TIK|CODE|Name|AutoScom|HOVA_ZCOT of code 099 after the OK
    bool added;
  } cases[] = {
      {"stored elsewhere",
       u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT) VALUES ('01', '099', 'אחר', 5, 'ח')"_s,
       {u"01|099|אחר|5|ח"_s}, false},
      {"none stored", QString(), {u"01|099|חדש|0|"_s}, true},
  };
  const auto stored = [this] {
    return column(u"SELECT SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT FROM SOGPEOLA WHERE CODE = '099'"_s);
  };
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('03', 'שטרות')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES ('000001', '00001', '013', "
          "'2014-03-02')"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM SOGPEOLA WHERE CODE = '099'"_s);
    QPointer<FormPeolot> form = openNew();
    answer_ = MsgYes;
    typeInto(form->MaskEdBoxPeolot[1], u"99"_s);
    leave(form->MaskEdBoxPeolot[1]);
    ASSERT_EQ(lastPrompt(), u"קוד לא קיים, האם לפתוח אותו ?"_s);
    QPointer<FormCodePeola> dialog = loadedForm<FormCodePeola>();
    ASSERT_TRUE(dialog && dialog->isVisible());
    QTest::mouseClick(dialog->MyText[0], Qt::LeftButton);
    QTest::keyClick(dialog->MyText[0], Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : u"חדש"_s) QTest::sendKeyEvent(QTest::Click, dialog->MyText[0], Qt::Key_unknown, QString(ch), {});
    // The office goes back to the actions window, which asks for the missing code again, and
    // moves on to an existing action.
    showActive(form);
    typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
    leave(form->MaskEdBoxPeolot[0]);
    ASSERT_EQ(form->mode(), u"Update"_s);
    EXPECT_EQ(dialog->ModePeolot, u"Add"_s);
    if (!c.meanwhile.isEmpty()) {
      ASSERT_EQ(test::otherStation(mainDb(), c.meanwhile), 1);
    }
    showActive(dialog);
    shown_.clear();
    QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(stored(), c.stored);
    if (c.added) {
      EXPECT_TRUE(shown_.empty()) << lastPrompt().toStdString();
      EXPECT_TRUE(closed(dialog));
      EXPECT_EQ(form->LabelPeolaName->text(), u"חדש"_s);
    } else {
      EXPECT_EQ(lastPrompt(), u"סוג קיים! נסה שוב."_s);
      ASSERT_TRUE(dialog && dialog->isVisible());
      EXPECT_EQ(dialog->MyText[0]->text(), u"חדש"_s);
      dialog->close();
    }
    if (form) form->close();
    settle();
  }
}

// The action-code dialog is one window, that the code-tables editor and the actions window
// both open. Open in the editor on the update of payment code 080, it is asked for by the
// actions window for a new code 555 ("yes"): it becomes that window's add of 555, every box
// but the type and the code empty, and the editor lets go of it (its "עדכון" released). The
// other way round, the editor's update of a code fills every box from the row, empty values
// too, over what the actions window's add showed.
TEST_F(FormPeolotTest, TheActionCodeDialogTakenByAnotherWindowShowsOnlyItsOwnCode) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('03', 'שטרות')"_s);
  mainSql(u"UPDATE SOGPEOLA SET AutoScom = 100, Hatakh = 'ts' WHERE CODE = '080'"_s);
  const auto typeHebrew = [](QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), {});
  };
  FormSogim* editor = ShowCodeTablesEditor(nullptr);
  editor->ComboTablesClick(5);
  settle();
  const auto standOn = [&](const QString& code) {
    for (int r = 0; r < editor->DataSog[5]->rowCount(); ++r)
      if (editor->DataSog[5]->recordsetAt(r).text(u"SOGPEOLA.CODE"_s) == code)
        editor->DBGridTable[5]->setCurrentIndex(editor->DataSog[5]->index(r, 0));
  };
  standOn(u"080"_s);
  editor->ActionUpdate->trigger();
  settle();
  QPointer<FormCodePeola> dialog = loadedForm<FormCodePeola>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  ASSERT_EQ(dialog->MyText[1]->text(), u"100"_s);
  ASSERT_EQ(editor->pressedAction(), u"Update"_s);

  QPointer<FormPeolot> form = openNew();
  answer_ = MsgYes;
  typeInto(form->MaskEdBoxPeolot[1], u"555"_s);
  leave(form->MaskEdBoxPeolot[1]);
  ASSERT_EQ(lastPrompt(), u"קוד לא קיים, האם לפתוח אותו ?"_s);
  ASSERT_TRUE(dialog && dialog->isVisible());
  EXPECT_EQ(dialog->ModePeolot, u"Add"_s);
  EXPECT_EQ(dialog->MyMaskEdBox[1]->displayText(), u"555"_s);
  EXPECT_EQ(editor->pressedAction(), QString()) << "the editor's update stays pressed";
  showActive(dialog);
  typeHebrew(dialog->MyText[0], u"שליח"_s);
  shown_.clear();
  QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT, Hatakh FROM SOGPEOLA "
                   "WHERE CODE IN ('080', '555') ORDER BY CODE"_s),
            (QStringList{u"01|080|תשלום|100|ז|ts"_s, u"01|555|שליח|0||"_s}));
  EXPECT_EQ(form->LabelPeolaName->text(), u"שליח"_s);
  EXPECT_EQ(form->LabelHovaZcot->text(), QString());

  // The actions window's add shows a sum and a mark typed; the editor's update of 042, which
  // has neither, shows neither.
  typeInto(form->MaskEdBoxPeolot[1], u"777"_s);
  leave(form->MaskEdBoxPeolot[1]);
  dialog = loadedForm<FormCodePeola>();
  ASSERT_TRUE(dialog && dialog->isVisible());
  showActive(dialog);
  typeInto(dialog->MyText[1], u"7"_s);
  dialog->CheckHovaZcot[1]->setFocus();
  QTest::keyClick(dialog->CheckHovaZcot[1], Qt::Key_Space);
  ASSERT_TRUE(dialog->CheckHovaZcot[1]->isChecked());
  showActive(editor);
  standOn(u"042"_s);
  editor->ActionUpdate->trigger();
  settle();
  EXPECT_EQ(dialog->ModePeolot, u"Update"_s);
  EXPECT_EQ(dialog->MyText[0]->text(), u"סגירה"_s);
  EXPECT_EQ(dialog->MyText[1]->text(), QString());
  EXPECT_FALSE(dialog->CheckHovaZcot[0]->isChecked());
  EXPECT_FALSE(dialog->CheckHovaZcot[1]->isChecked());
  showActive(dialog);
  QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT FROM SOGPEOLA WHERE CODE = '042'"_s),
            QStringList{u"01|042|סגירה|0|"_s});
}

TEST_F(FormPeolotTest, TheListOfTheFilesActionsHandsTheChosenActionBack) {
  allowInData(test::DataRule::ActionList,
              "an action under a code its type's list lacks, planted on purpose: the list of the file's "
              "actions passes it over");
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, SIPOR) VALUES "
      "('000001', '00001', '013', '2014-03-02', 7, 'ראשון'), ('000001', '00002', '555', '2014-01-01', 1, NULL)"_s);
  FormPeolot* form = openNew();
  form->ToolbarPeolaNum->click();
  settle();
  QPointer<FormPeolotInTik> list = loadedForm<FormPeolotInTik>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->DataIndex->rowCount(), 1);  // code 555 is not an action code of the type
  EXPECT_EQ(list->MyText[1]->text(), u"ראשון"_s);
  list->SortBy(1);
  EXPECT_EQ(list->DataIndex->rowCount(), 2);
  list->SortBy(0);
  list->DBGridIndex->setCurrentIndex(list->DataIndex->index(1, 0));
  list->OpenSelectedAction();
  settle();
  EXPECT_TRUE(closed(list));
  EXPECT_EQ(form->MaskEdBoxPeolot[0]->displayText(), u"00001"_s);
  EXPECT_EQ(form->MyText[0]->text(), u"7.00"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון פעולה"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"קיים"_s);
}

TEST_F(FormPeolotTest, AutomaticActionsAreOfferedOneRequestAtATime) {
  QWidget request;
  request.setObjectName(u"FormTofisNHM"_s);
  request.setWindowTitle(u"בקשה"_s);
  auto* debtorBox = new QLineEdit(u"01"_s, &request);
  debtorBox->setObjectName(u"MyText(5)"_s);
  QList<QCheckBox*> boxes;
  for (const QString& code : {u"013"_s, u"080"_s, u"042"_s}) {
    auto* box = new QCheckBox(u"בקשה "_s + code, &request);
    box->setProperty("Tag", u"Check_Text"_s);
    box->setProperty(kActionCodeProperty, code);
    box->setChecked(true);
    boxes << box;
  }
  answer_ = MsgYes;
  OfferAutoPeola(&request, u"000001"_s, u"01"_s);
  settle();
  FormPeolot* form = loadedForm<FormPeolot>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->MaskEdBoxPeolot[0]->displayText(), u"00001"_s);
  EXPECT_EQ(form->MaskEdBoxPeolot[1]->displayText(), u"013"_s);
  EXPECT_EQ(form->LabelHiav->text(), u"דן כהן"_s);
  EXPECT_EQ(form->Remarks->toPlainText(), u"בקשה : בקשה 013"_s);
  // No sum comes with a request: the code's default amount stands.
  EXPECT_EQ(form->MyText[0]->text(), u"25.00"_s);
  EXPECT_EQ(boxes[0]->checkState(), Qt::PartiallyChecked);

  // Saving offers the next request: the second is declined, the third accepted.
  int asked = 0;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (!r.prompt.startsWith(u"סימנת פעולה"_s)) return int(MsgOk);
    return ++asked == 1 ? int(MsgNo) : int(MsgYes);
  });
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(boxes[1]->checkState(), Qt::Checked);
  EXPECT_EQ(boxes[2]->checkState(), Qt::PartiallyChecked);
  form = loadedForm<FormPeolot>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->MaskEdBoxPeolot[0]->displayText(), u"00002"_s);
  EXPECT_EQ(form->MaskEdBoxPeolot[1]->displayText(), u"042"_s);
  EXPECT_EQ(actions(), QStringList{u"00001|013|01|2014-05-01|25|בקשה : בקשה 013"_s});

  // No file: nothing is offered.
  const size_t before = shown_.size();
  OfferAutoPeola(&request, QString(), u"01"_s);
  EXPECT_EQ(shown_.size(), before);
}

// Stored sums show in the money format, two decimals and thousands apart, and OK stores each as
// the same sum: an action's, an opening's total and fees, a payment's parts.
TEST_F(FormPeolotTest, StoredSumsShowAsMoneyAndSaveAsTheSameSums) {
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "
      "('000001', '00001', '013', '01', '2014-03-02', 1650.5),"
      "('000001', '00002', '021', '01', '2014-03-02', 12500.25),"
      "('000001', '00003', '083', '01', '2014-03-02', 10.5),"
      "('000001', '00004', '028', '01', '2014-03-02', 1650.5)"_s);
  const struct {
    QString number;
    QList<int> boxes;
    QStringList shown;
  } cases[] = {{u"1"_s, {0}, {u"1,650.50"_s}},
               {u"2"_s, {6, 7, 8}, {u"12,500.25"_s, u"1,650.50"_s, u"10.50"_s}}};
  const QStringList before = actions();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number.toStdString());
    FormPeolot* form = openNew();
    typeInto(form->MaskEdBoxPeolot[0], c.number);
    leave(form->MaskEdBoxPeolot[0]);
    QStringList shown;
    for (int box : c.boxes) shown << form->MyText[box]->text();
    EXPECT_EQ(shown, c.shown);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), u"עדכון הפעולה התבצע בהצלחה!!"_s);
  }
  EXPECT_EQ(column(u"SELECT Scom FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"1650.5"_s, u"12500.25"_s, u"10.5"_s, u"1650.5"_s}));
}

// An action code the list lacks, declined when its box was left, is not offered again at each
// OK: the OK refuses it by name and stores nothing.
TEST_F(FormPeolotTest, AnUnknownCodeDeclinedOnceIsRefusedByNameAtTheNextOk) {
  answer_ = MsgNo;
  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"777"_s);
  leave(form->MaskEdBoxPeolot[1]);
  for (int click = 0; click < 2; ++click) {
    SCOPED_TRACE(click);
    form->MaskEdBoxPeolot[1]->setFocus();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"777"_s)) << lastPrompt().toStdString();
  }
  EXPECT_EQ(std::count_if(shown_.begin(), shown_.end(),
                          [](const MsgRequest& r) { return r.prompt == u"קוד לא קיים, האם לפתוח אותו ?"_s; }),
            1);
  EXPECT_EQ(actions(), QStringList{});
}

// A sum the document gives (a letter's total) is the action's, over the code's default amount.
TEST_F(FormPeolotTest, AnAutomaticActionTakesTheSumGivenOverTheCodesDefault) {
  QWidget letter;
  NewPeolaInTik(&letter, u"000001"_s, u"013"_s, u"מכתב התראה"_s, u"01"_s, 312.5);
  settle();
  FormPeolot* form = loadedForm<FormPeolot>();
  ASSERT_TRUE(form);
  EXPECT_EQ(form->MyText[0]->text(), u"312.50"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(actions(), QStringList{u"00001|013|01|2014-05-01|312.5|מכתב התראה"_s});
}

TEST_F(FormPeolotTest, TheOpeningComputesTheCheckDigitAndCancelWritesNothing) {
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"21"_s);
  leave(form->MaskEdBoxPeolot[1]);
  EXPECT_TRUE(form->FrameOpenTik->isVisible());
  EXPECT_FALSE(form->FramePeola->isVisible());
  typeInto(form->MyMaskEdBox[4], u"01"_s);
  typeInto(form->MyMaskEdBox[5], u"12345"_s);
  typeInto(form->MyMaskEdBox[6], u"14"_s);
  leave(form->MyMaskEdBox[6]);
  EXPECT_EQ(form->MyMaskEdBox[7]->displayText(), u"5"_s);
  QTest::keyClick(form->MyMaskEdBox[6], Qt::Key_Escape);
  settle();
  EXPECT_TRUE(closed(form));
  EXPECT_EQ(actions(), QStringList{});
}

// The opening recorded in the actions window starts from the number the file window stored,
// and OK keeps it.
TEST_F(FormPeolotTest, ANewOpeningShowsAndKeepsTheFilesExecutionNumber) {
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0112345145'"_s);
  QPointer<FormPeolot> form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"21"_s);
  QTest::keyClick(form->MaskEdBoxPeolot[1], Qt::Key_Return);
  settle();
  ASSERT_TRUE(form->FrameOpenTik->isVisible());
  QStringList shown;
  for (int i = 4; i <= 7; ++i) shown << form->MyMaskEdBox[i]->displayText();
  EXPECT_EQ(shown.join(u'-'), u"01-12345-14-5"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת הפעולה התבצעה בהצלחה!"_s);
  EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{u"0112345145"_s});
  EXPECT_EQ(column(u"SELECT CODEPEOLA FROM PEOLOT WHERE CODEPEOLA = '021'"_s), QStringList{u"021"_s});
}

// The debtors' list is of the file the window shows; opening it leaves the file another window
// has made current since as the current one.
TEST_F(FormPeolotTest, F2OpensThePickersOfTheCodeAndDebtorBoxesWithoutTheirChecks) {
  file(u"000002"_s, u"03"_s);
  debtor(u"000002"_s, u"01"_s, u"לוי"_s, u"רות"_s);
  debtor(u"000002"_s, u"02"_s, u"לוי"_s, u"גיל"_s);
  FormPeolot* form = openNew();
  context().file.CurTikNum = u"000002"_s;
  form->MaskEdBoxPeolot[1]->setFocus();
  settle();
  QTest::keyClick(form->MaskEdBoxPeolot[1], Qt::Key_F2);
  settle();
  QPointer<FormSogPeola> codes = loadedForm<FormSogPeola>();
  ASSERT_TRUE(codes);
  EXPECT_TRUE(codes->isVisible());
  codes->close();
  settle();
  form->MaskEdBoxPeolot[2]->setFocus();
  settle();
  QTest::keyClick(form->MaskEdBoxPeolot[2], Qt::Key_F2);
  settle();
  QPointer<FormHiavimInTik> debtors = loadedForm<FormHiavimInTik>();
  ASSERT_TRUE(debtors);
  EXPECT_TRUE(debtors->isVisible());
  EXPECT_EQ(debtors->DataIndex->rowCount(), 1);
  EXPECT_EQ(context().file.CurTikNum, u"000002"_s);
  EXPECT_EQ(shown_.size(), size_t(0));
}

// A code's default amount fills only an empty sum box, on every road to the code: chosen from
// its list with F2, or opened from "קוד לא קיים" and saved there. A sum the office typed, or the
// stored sum the window shows, stays and is what OK stores.
TEST_F(FormPeolotTest, AChosenCodeKeepsTheSumTypedOrStored) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('03', 'שטרות')"_s);
  const QString kept = u"00001|080|1000"_s;
  const struct {
    const char* name;
    bool update;     // action 1, a payment of 1,000.00, opened; else a new action
    QString typed;   // into the sum box before the code
    QString code;
    bool newCode;    // the code is missing and saved from the question, with a default of 7
    QString stored;  // the action OK wrote
  } cases[] = {
      {"1500 typed, 080 chosen", false, u"1500"_s, u"080"_s, false, u"00002|080|1500"_s},
      {"1500 typed, 013 (default 25) chosen", false, u"1500"_s, u"013"_s, false, u"00002|013|1500"_s},
      {"nothing typed, 013 chosen", false, {}, u"013"_s, false, u"00002|013|25"_s},
      {"stored 1,000.00, 080 chosen again", true, {}, u"080"_s, false, kept},
      {"stored 1,000.00, 013 chosen", true, {}, u"013"_s, false, u"00001|013|1000"_s},
      {"1500 typed, new 099 saved", false, u"1500"_s, u"099"_s, true, u"00002|099|1500"_s},
      {"nothing typed, new 099 saved", false, {}, u"099"_s, true, u"00002|099|7"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    mainSql(u"DELETE FROM SOGPEOLA WHERE CODE = '099'"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES "
            "('000001', '00001', '080', '2014-03-02', 1000)"_s);
    shown_.clear();
    QPointer<FormPeolot> form = openNew();
    if (c.update) {
      typeInto(form->MaskEdBoxPeolot[0], u"1"_s);
      leave(form->MaskEdBoxPeolot[0]);
      ASSERT_EQ(form->mode(), u"Update"_s);
    }
    if (!c.typed.isEmpty()) {
      typeInto(form->MyText[0], c.typed);
      leave(form->MyText[0]);
    }
    if (c.newCode) {
      answer_ = MsgYes;
      typeInto(form->MaskEdBoxPeolot[1], c.code);
      leave(form->MaskEdBoxPeolot[1]);
      ASSERT_EQ(lastPrompt(), u"קוד לא קיים, האם לפתוח אותו ?"_s);
      QPointer<FormCodePeola> dialog = loadedForm<FormCodePeola>();
      ASSERT_TRUE(dialog && dialog->isVisible());
      showActive(dialog);
      QTest::mouseClick(dialog->MyText[0], Qt::LeftButton);
      for (QChar ch : u"חדש"_s) QTest::sendKeyEvent(QTest::Click, dialog->MyText[0], Qt::Key_unknown, QString(ch), {});
      typeInto(dialog->MyText[1], u"7"_s);
      QTest::mouseClick(dialog->CmdOk, Qt::LeftButton);
      settle();
      ASSERT_TRUE(closed(dialog)) << lastPrompt().toStdString();
      showActive(form);
    } else {
      form->MaskEdBoxPeolot[1]->setFocus();
      settle();
      QTest::keyClick(form->MaskEdBoxPeolot[1], Qt::Key_F2);
      settle();
      QPointer<FormSogPeola> codes = loadedForm<FormSogPeola>();
      ASSERT_TRUE(codes && codes->isVisible());
      typeInto(codes->MyMaskEdBox, c.code);
      QTest::keyClick(codes->MyMaskEdBox, Qt::Key_Return);
      settle();
      QTest::keyClick(codes->DBGridList, Qt::Key_Return);
      settle();
      ASSERT_TRUE(closed(codes));
      showActive(form);
    }
    ASSERT_EQ(form->MaskEdBoxPeolot[1]->displayText(), c.code);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), c.update ? u"עדכון הפעולה התבצע בהצלחה!!"_s : u"קליטת הפעולה התבצעה בהצלחה!"_s);
    EXPECT_EQ(column(u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s).last(), c.stored);
    if (form) form->close();
    settle();
  }
}

TEST_F(FormPeolotTest, TheFileRegistersGuidedStepOpensTheActionWindow) {
  ConnectActionWindows();
  const FileLinks& links = fileLinks();
  ASSERT_TRUE(links.guidedStepReady);
  EXPECT_TRUE(links.guidedStepReady(u"peolot"_s));
  EXPECT_FALSE(links.guidedStepReady(u"tezcoret"_s));
  links.openGuidedStep(nullptr, u"peolot"_s, u"שטרות - 03"_s, u"00001"_s);
  settle();
  FormPeolot* form = loadedForm<FormPeolot>();
  ASSERT_TRUE(form);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->LabelSogTik->text(), u"שטרות - 03"_s);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת פעולה"_s);
  fileLinks() = FileLinks{};
}

TEST_F(FormPeolotTest, TheReminderButtonOpensANewDiaryEntryForTheFileAndLeavesTheActionAlone) {
  FormPeolot* form = openNew();
  typeInto(form->MaskEdBoxPeolot[1], u"13"_s);
  const QString typed = form->MaskEdBoxPeolot[1]->displayText();
  // Another window moved the current file meanwhile: the reminder is still the file shown's.
  context().file.CurTikNum = u"000002"_s;
  for (int click = 0; click < 2; ++click) {
    form->CmdMemo->click();
    settle();
    FormDiary* diary = loadedForm<FormDiary>();
    ASSERT_NE(diary, nullptr);
    EXPECT_TRUE(diary->isVisible());
    EXPECT_EQ(diary->PvsForm.data(), form);
    EXPECT_EQ(diary->findChild<MaskEdBox*>(u"MyMaskEdBox(2)"_s)->boxText(), u"000001"_s);
    auto* date = diary->findChild<MaskEdBox*>(u"MyMaskEdBox(0)"_s);
    EXPECT_EQ(date->boxText(), u"01/05/2014"_s);
    EXPECT_EQ(loadedForm<FormDiary>()->mode(), u"Add"_s);
    date->setBoxText(u"09/09/2014"_s);  // the second click fills the open window again
  }
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->MaskEdBoxPeolot[1]->displayText(), typed);
  EXPECT_TRUE(actions().isEmpty());
  loadedForm<FormDiary>()->close();
}


// An action's linked file is typed or browsed at any workstation and kept in the shared
// database: its open button hands the desktop a document, never a program (by its contents or
// its kind of name) nor a folder, and says why it opens nothing. The list of the file's actions
// opens it by the same rule.
TEST_F(FormPeolotTest, TheLinkedFileOpensOnlyWhenItIsADocument) {
  test::DesktopOpens opened;
  const auto write = [&](const QString& name, const QByteArray& bytes, bool runnable) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    if (runnable) f.setPermissions(f.permissions() | QFile::ExeOwner);
    return f.fileName();
  };
  QDir(dir().path()).mkdir(u"תיקייה"_s);
  const struct {
    QString file;
    bool opens;
    QString says;  // the start of the notice, when one is shown
  } cases[] = {
      {write(u"מכתב.doc"_s, QByteArray("\xd0\xcf\x11\xe0rest", 8), true), true, {}},
      {write(u"מכתב.txt"_s, "שלום", false), true, {}},
      {write(u"מכתב"_s, "#!/bin/sh\nrm -rf ~\n", true), false, u"הקובץ המקושר הוא תוכנה"_s},
      {write(u"tool.pdf"_s, QByteArray("\x7f" "ELF\x02\x01", 6), true), false, u"הקובץ המקושר הוא תוכנה"_s},
      {write(u"setup.exe"_s, "MZ\x90", false), false, u"הקובץ המקושר הוא תוכנה"_s},
      {write(u"run.BAT"_s, "echo", false), false, u"הקובץ המקושר הוא תוכנה"_s},
      {path(u"תיקייה"_s), false, u"הקישור אינו לקובץ מסמך"_s},
      {path(u"אין.doc"_s), false, u"קובץ לא קיים!"_s},
  };
  int num = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    ++num;
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom, File) VALUES "
            "('000001', ?, '013', '2014-03-02', 7, ?)"_s,
            {QString::number(num).rightJustified(5, u'0'), c.file});
    FormPeolot* form = openNew();
    typeInto(form->MaskEdBoxPeolot[0], QString::number(num));
    leave(form->MaskEdBoxPeolot[0]);
    ASSERT_EQ(form->MyText[2]->text(), c.file);
    shown_.clear();
    opened.paths.clear();
    QTest::mouseClick(form->ToolbarOpen, Qt::LeftButton);
    settle();
    EXPECT_EQ(opened.paths, c.opens ? QStringList{c.file} : QStringList{});
    if (c.opens) {
      EXPECT_EQ(lastPrompt(), QString());
    } else {
      EXPECT_TRUE(lastPrompt().startsWith(c.says)) << lastPrompt().toStdString();
    }
  }

  // The list of the file's actions: the program of the third case is refused there too.
  FormPeolot* form = openNew();
  form->ToolbarPeolaNum->click();
  settle();
  QPointer<FormPeolotInTik> list = loadedForm<FormPeolotInTik>();
  ASSERT_TRUE(list);
  for (int row = 0; row < list->DataIndex->rowCount() && list->MyText[2]->text() != cases[2].file; ++row) {
    list->DBGridIndex->setCurrentIndex(list->DataIndex->index(row, 0));
    settle();
  }
  ASSERT_EQ(list->MyText[2]->text(), cases[2].file);
  opened.paths.clear();
  QTest::mouseClick(list->ToolbarOpen, Qt::LeftButton);
  settle();
  EXPECT_EQ(opened.paths, QStringList{});
  EXPECT_TRUE(lastPrompt().startsWith(u"הקובץ המקושר הוא תוכנה"_s)) << lastPrompt().toStdString();
}

}  // namespace
}  // namespace gvia
