#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolBar>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QTreeWidget>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/ui/FormInstance.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/Diary.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormIndexFiles.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class DiaryWindowsTest : public test::FormTest<test::OfficeTest, FormDiary> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2024, 3, 10);
    context().login.AimdaNum = context().login.AimdaNum2 = u"01"_s;
  }
  void TearDown() override {
    delete loadedForm<FormIndexDiary>();
    delete loadedForm<FormDiaryList>();
    delete loadedForm<FormTReminds>();
    delete loadedForm<FormRemind>();
    FormTest::TearDown();
  }
  // A new entry's window, active, and its file box.
  MaskEdBox* newEntryFileBox() {
    OpenDiaryNew(nullptr);
    form_ = loadedForm<FormDiary>();
    QApplication::setActiveWindow(form_);
    return child<MaskEdBox>(u"MyMaskEdBox(2)"_s);
  }
  // A file number written into the file box, and the box left.
  void leaveFileBoxWith(MaskEdBox* tik, const QString& typed) {
    tik->setFocus();
    tik->setBoxText(typed);
    child<QLineEdit>(u"TextJudge"_s)->setFocus();
  }
  int count(const QString& where = u"1=1"_s) {
    return OpenQuery(mainDb(), u"SELECT COUNT(*) AS N FROM DIARY WHERE "_s + where).toInt(u"N"_s);
  }
};

TEST_F(DiaryWindowsTest, NewEntryFollowsTheTargetDateAndSaves) {
  // The current lawyer named by the value of his number: the entry names him by his row's
  // number, as ADVOCATE holds it.
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('012345', 'גולן', 'אבי')"_s);
  context().office.CurAodNum = u"12345"_s;
  OpenDiaryNew(nullptr);
  form_ = loadedForm<FormDiary>();
  ASSERT_NE(form_, nullptr);
  form_->targetDate()->setBoxText(u"15/03/2024"_s);
  EXPECT_EQ(form_->remindDate()->boxText(), u"15/03/2024"_s);
  child<QComboBox>(u"ComboKind"_s)->setCurrentIndex(3);
  child<QPushButton>(u"CmdOk"_s)->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.at(0).prompt, u"התזכורת נקלטה בהצלחה !"_s);
  EXPECT_EQ(count(u"NUM = 1 AND SOG = '03' AND AIMDA = '01' AND TikNum = '000000' AND AdvNum = '012345'"_s), 1);
}

// A workstation typed into "עבור עמדה :" is stored as the list holds it, so that the reminder
// pops up there: "1" is workstation 01; a workstation the list lacks is refused, nothing saved.
TEST_F(DiaryWindowsTest, ATypedWorkstationIsStoredAsTheListHoldsIt) {
  mainSql(u"DELETE FROM AIMDA"_s);
  mainSql(u"INSERT INTO AIMDA (AIMDA, Aimda_Name) VALUES ('01', 'קבלה'), ('02', 'הנהלה')"_s);
  const auto save = [this](const QString& typed) {
    OpenDiaryNew(nullptr);
    form_ = loadedForm<FormDiary>();
    if (!form_) return;
    form_->show();
    form_->targetDate()->setBoxText(u"15/03/2024"_s);
    QLineEdit* edit = child<QComboBox>(u"ComboAimda"_s)->lineEdit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    shown_.clear();
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  };
  save(u"1"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.at(0).prompt, u"התזכורת נקלטה בהצלחה !"_s);
  EXPECT_EQ(count(u"AIMDA = '01'"_s), 1);
  form_->close();
  delete loadedForm<FormDiary>();
  save(u"7"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.at(0).prompt, u"עמדה \"7\" אינה ברשימת העמדות. יש לבחור עמדה מהרשימה."_s);
  EXPECT_EQ(count(), 1);
}

// With workstations 01 to 20 a typed "1" is workstation 01, as typed, not 10 that begins with it;
// one the list lacks is refused as before.
TEST_F(DiaryWindowsTest, ATypedWorkstationIsNotCompletedToAnotherThatBeginsWithIt) {
  mainSql(u"DELETE FROM AIMDA"_s);
  for (int n = 1; n <= 20; ++n)
    mainSql(u"INSERT INTO AIMDA (AIMDA, Aimda_Name) VALUES (?, ?)"_s,
            {QString::number(n).rightJustified(2, u'0'), u"עמדה %1"_s.arg(n)});
  const struct {
    QString typed, stored;  // empty: refused
  } cases[] = {{u"1"_s, u"01"_s}, {u"2"_s, u"02"_s}, {u"10"_s, u"10"_s}, {u"21"_s, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    mainSql(u"DELETE FROM DIARY"_s);
    delete loadedForm<FormDiary>();
    OpenDiaryNew(nullptr);
    form_ = loadedForm<FormDiary>();
    ASSERT_NE(form_, nullptr);
    form_->show();
    QApplication::setActiveWindow(form_);
    form_->targetDate()->setBoxText(u"15/03/2024"_s);
    auto* combo = child<QComboBox>(u"ComboAimda"_s);
    QTest::mouseClick(combo->lineEdit(), Qt::LeftButton);
    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(combo->lineEdit(), c.typed);
    EXPECT_EQ(combo->currentText(), c.typed) << "the box shows what was typed";
    shown_.clear();
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    if (c.stored.isEmpty()) {
      EXPECT_TRUE(shown_.at(0).prompt.contains(u"אינה ברשימת העמדות"_s)) << shown_.at(0).prompt.toStdString();
      EXPECT_EQ(count(), 0);
      continue;
    }
    EXPECT_EQ(shown_.at(0).prompt, u"התזכורת נקלטה בהצלחה !"_s);
    EXPECT_EQ(count(u"AIMDA = '%1'"_s.arg(c.stored)), 1);
    EXPECT_EQ(count(), 1);
  }
}

// A time is typed as the office reads it, hour first: over the whole text, or over the hour
// alone after a click on it, in the entry's own time box and in the reminder's.
TEST_F(DiaryWindowsTest, ATypedTimeIsStoredAsTyped) {
  const struct {
    const char* box;
    bool selectAll;  // else a click on the hour
    const char* typed;
    QTime stored;
  } cases[] = {
      {"DTPickerTime", true, "10:30", QTime(10, 30)},
      {"DTPickerTime", false, "09", QTime(9, 55)},
      {"DTPickerRemind", true, "10:30", QTime(10, 30)},
      {"DTPickerRemind", false, "09", QTime(9, 55)},
  };
  int num = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " " + c.typed);
    form_ = formInstance<FormDiary>();
    form_->openForAdd(u"000000"_s, QTime(23, 55));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    auto* box = child<QTimeEdit>(QString::fromLatin1(c.box));
    box->setTime(QTime(23, 55));  // the reminder's time as the target's
    QLineEdit* text = box->findChild<QLineEdit*>();
    // Where the hour stands on the screen.
    text->setCursorPosition(int(text->text().indexOf(u"23"_s)) + 1);
    const QPoint hour = text->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QTest::mouseClick(text, Qt::LeftButton, {}, hour);
    QApplication::processEvents();
    if (c.selectAll) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.typed));
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const Recordset row = OpenQuery(mainDb(), u"SELECT TIME, REM_TIME FROM DIARY WHERE NUM = ?"_s, {++num});
    ASSERT_EQ(row.recordCount(), 1);
    const QString column = QString::fromLatin1(c.box) == u"DTPickerTime"_s ? u"TIME"_s : u"REM_TIME"_s;
    EXPECT_EQ(row.text(column).left(5), c.stored.toString(u"HH:mm"_s));
  }
}

TEST_F(DiaryWindowsTest, UnknownFileIsSaidAndF2OpensTheFileSearch) {
  MaskEdBox* tik = newEntryFileBox();
  leaveFileBoxWith(tik, u"123"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.at(0).prompt, u"מספר תיק לא קיים,לא חוקי !!"_s);
  EXPECT_EQ(tik->boxText(), u"000123"_s);
  tik->setFocus();
  QTest::keyClick(tik, Qt::Key_F2);
  FormIndexFiles* search = loadedForm<FormIndexFiles>();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->PvsForm.data(), form_);
  delete search;
}

// The labels under the file number are of the file the box names: a file number typed over
// with an unknown one, or cleared to zeros, shows none of the file named before.
TEST_F(DiaryWindowsTest, TheFileLabelsFollowTheFileNumberTyped) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'ביטוח', 'חברה')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000005', '02', '000007')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000005', '01', 'כהן', 'דן')"_s);
  MaskEdBox* tik = newEntryFileBox();
  auto leaveWith = [&](const QString& typed) { leaveFileBoxWith(tik, typed); };
  leaveWith(u"5"_s);
  ASSERT_EQ(child<QLabel>(u"LabelLakoh"_s)->text(), u"ביטוח חברה"_s);
  ASSERT_FALSE(child<QLabel>(u"LabelHiav"_s)->text().isEmpty());
  for (const QString& typed : {u"123"_s, u"0"_s}) {
    leaveWith(u"5"_s);
    leaveWith(typed);
    for (const char* name : {"LabelLakoh", "LabelAdv", "LabelZoci", "LabelHiav"})
      EXPECT_EQ(child<QLabel>(QString::fromLatin1(name))->text(), QString()) << name << " after " << typed.toStdString();
  }
}

// A file chosen in the file search names its client and debtor beside the file number at once,
// not those of the file the box named before it, before the office leaves the box.
TEST_F(DiaryWindowsTest, AFileChosenInTheSearchShowsItsOwnLabels) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'ביטוח', 'חברה'), ('000008', 'דואר', 'בנק')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000005', '02', '000007'), ('000006', '02', '000008')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000005', '01', 'כהן', 'דן'),"
          " ('000006', '01', 'לוי', 'רון')"_s);
  MaskEdBox* tik = newEntryFileBox();
  leaveFileBoxWith(tik, u"5"_s);
  ASSERT_EQ(child<QLabel>(u"LabelLakoh"_s)->text(), u"ביטוח חברה"_s);
  tik->setFocus();
  QTest::keyClick(tik, Qt::Key_F2);
  FormIndexFiles* search = loadedForm<FormIndexFiles>();
  ASSERT_NE(search, nullptr);
  search->ComboFind->setCurrentIndex(0);
  search->setKey(0);
  search->MyMaskEdBox[0]->setBoxText(u"000006"_s);
  search->FindTik();
  ASSERT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"TikNum"_s), u"000006"_s);
  QTest::keyClick(search->DBGridFiles, Qt::Key_Return);
  EXPECT_EQ(tik->boxText(), u"000006"_s);
  EXPECT_EQ(child<QLabel>(u"LabelLakoh"_s)->text(), u"דואר בנק"_s);
  EXPECT_TRUE(child<QLabel>(u"LabelHiav"_s)->text().contains(u"לוי"_s)) << child<QLabel>(u"LabelHiav"_s)->text().toStdString();
  delete loadedForm<FormIndexFiles>();
}

TEST_F(DiaryWindowsTest, NoticeListsDueRemindersAndDoneTakesTickedRowsOff) {
  for (int i = 0; i < 2; ++i)
    mainSql(
        u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, REM_TIME, Simon1, AIMDA) "
        "VALUES (?, '000000', '01', '2024-03-01', '2024-03-01', '08:00:00', '0', '01')"_s,
        {i + 1});
  WindowRegistry::open(u"FormRemind"_s, WindowRequest{nullptr, u"due"_s, {}, nullptr, 2});
  FormRemind* notice = loadedForm<FormRemind>();
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->windowTitle(), u"2 תזכורות"_s);
  notice->tick();
  EXPECT_EQ(notice->findChild<QLabel*>(u"LabelCloseSec"_s)->text(), u"29"_s);
  notice->CmdCheck_Click();
  FormDiaryList* list = loadedForm<FormDiaryList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->list()->topLevelItemCount(), 2);
  EXPECT_EQ(context().diary.ShownRemList, (QList<int>{1, 2}));
  list->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
  list->action(u"Done"_s);
  EXPECT_EQ(list->list()->topLevelItemCount(), 1);
  EXPECT_EQ(count(u"Simon1 = '1'"_s), 1);
  list->close();
  EXPECT_TRUE(context().diary.ShownRemList.isEmpty());
}

TEST_F(DiaryWindowsTest, TheListOpensTheInternalCardOfTheSelectedReminder) {
  allowInData(
      test::DataRule::KnownFile,
      "a reminder of a file deleted since it was set, planted on purpose: the list opens no card for it");
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000003', '04', '0112345678')"_s);
  QStringList cards;
  WindowRegistry::add(u"FormTQuery2"_s, [&cards](const WindowRequest& r) {
    cards << r.text + u"/"_s + QString::number(r.value.isValid() ? r.value.toInt() : -1) + u"/"_s +
                 r.caller->objectName();
    return nullptr;
  });
  int num = 0;
  for (const char* tik : {"000003", "000009"})
    mainSql(
        u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, REM_TIME, Simon1, AIMDA) "
        "VALUES (?, ?, '01', '2024-03-01', '2024-03-01', '08:00:00', '0', '01')"_s,
        {++num, QString::fromLatin1(tik)});
  ConnectFileCard();
  WindowRegistry::open(u"FormRemind"_s, WindowRequest{nullptr, u"due"_s, {}, nullptr, 2});
  loadedForm<FormRemind>()->CmdCheck_Click();
  FormDiaryList* list = loadedForm<FormDiaryList>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->list()->topLevelItemCount(), 2);
  auto* pneme = list->findChild<QPushButton*>(u"CmdPneme"_s);
  ASSERT_TRUE(pneme->isEnabled());
  context().file.CurTikNum = u"000001"_s;
  auto choose = [list](const QString& tik) {
    for (int i = 0; i < list->list()->topLevelItemCount(); ++i)
      if (list->list()->topLevelItem(i)->text(5) == tik) list->list()->setCurrentItem(list->list()->topLevelItem(i));
  };

  // A file deleted since the reminder was set: no card.
  choose(u"000009"_s);
  pneme->click();
  EXPECT_EQ(loadedForm<FormQuery2>(), nullptr);
  EXPECT_EQ(context().file.CurTikNum, u"000001"_s);

  choose(u"000003"_s);
  pneme->click();
  FormQuery2* card = loadedForm<FormQuery2>();
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->isVisible());
  EXPECT_EQ(card->PvsForm.data(), list);
  EXPECT_EQ(context().file.CurTikNum, u"000003"_s);
  EXPECT_EQ(context().file.CurSogTik, u"04"_s);
  delete card;
  fileLinks() = FileLinks{};

  // The execution-office card of the reminder's file, by its ten digits.
  auto* hozlp = list->findChild<QPushButton*>(u"CmdHozlp"_s);
  ASSERT_TRUE(hozlp->isEnabled());
  hozlp->click();
  choose(u"000009"_s);
  hozlp->click();
  EXPECT_EQ(cards, QStringList{u"0112345678/-1/FormDiaryList"_s});
  WindowRegistry::remove(u"FormTQuery2"_s);
}

TEST_F(DiaryWindowsTest, IndexDoneAndCalendarDay) {
  mainSql(
      u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, Simon1, AIMDA) "
      "VALUES (1, '000000', '00', '2024-03-05', '2024-03-05', '0', '01')"_s);
  WindowRegistry::open(u"FormIndexDiary"_s, WindowRequest{nullptr, u"day"_s, {}, nullptr, QDate(2024, 3, 5)});
  FormIndexDiary* index = loadedForm<FormIndexDiary>();
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->grid()->model()->rowCount(), 1);
  EXPECT_EQ(index->CurDiaryNum(), 1);
  index->findChild<QPushButton*>(u"ToolbarPrint"_s)->click();
  ReportPreview* preview = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* p = qobject_cast<ReportPreview*>(w)) preview = p;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->pageCount(), 1);
  delete preview;
  index->action(u"Done"_s);
  EXPECT_EQ(count(u"Simon1 = '1'"_s), 1);
  EXPECT_EQ(index->grid()->model()->rowCount(), 0);  // the open entries only
}

// The details under the index belong to the current reminder alone: one without a court or a
// reminder date shows none (not those of the row shown before it), and an index left empty
// shows no reminder's details at all.
TEST_F(DiaryWindowsTest, TheIndexDetailsShowTheCurrentReminderOnly) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('05', 'שלום חיפה')"_s);
  mainSql(
      u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, Time, REM_TAR, REM_TIME, SOGBITMISH, JUDGENAME, Memo, Simon1, AIMDA) "
      "VALUES (1, '000000', '00', '2024-03-05', '08:00:00', '2024-03-04', '09:15:00', '05', 'כהן', 'דיון', '0', '01'),"
      " (2, '000000', '00', '2024-03-05', '10:00:00', NULL, NULL, NULL, NULL, 'שיחה', '0', '01')"_s);
  WindowRegistry::open(u"FormIndexDiary"_s, WindowRequest{nullptr, u"day"_s, {}, nullptr, QDate(2024, 3, 5)});
  FormIndexDiary* index = loadedForm<FormIndexDiary>();
  ASSERT_NE(index, nullptr);
  ASSERT_TRUE(test::waitForTimers());
  auto label = [&](const char* name) { return index->findChild<QLabel*>(QString::fromLatin1(name))->text(); };
  auto memo = [&] { return index->findChild<QPlainTextEdit*>(u"TextMemo"_s)->toPlainText(); };
  ASSERT_EQ(index->CurDiaryNum(), 1);
  EXPECT_EQ(label("LabelCourt"), u"שלום חיפה"_s);
  EXPECT_EQ(label("LabelRemDate"), u"04/03/2024"_s);
  EXPECT_EQ(label("LabelRemTime"), u"09:15"_s);

  index->grid()->setCurrentIndex(index->grid()->model()->index(1, 0));
  ASSERT_TRUE(test::waitForTimers());
  ASSERT_EQ(index->CurDiaryNum(), 2);
  EXPECT_EQ(label("LabelCourt"), QString());
  EXPECT_EQ(label("LabelRemDate"), QString());
  EXPECT_EQ(label("LabelRemTime"), QString());
  EXPECT_EQ(label("LabelJudge"), QString());
  EXPECT_EQ(memo(), u"שיחה"_s);

  index->action(u"Done"_s);
  index->action(u"Done"_s);
  ASSERT_TRUE(test::waitForTimers());
  ASSERT_EQ(index->grid()->model()->rowCount(), 0);
  EXPECT_EQ(index->CurDiaryNum(), 0);
  for (const char* name : {"LabelCourt", "LabelRemDate", "LabelRemTime", "LabelJudge"})
    EXPECT_EQ(label(name), QString()) << name;
  EXPECT_EQ(memo(), QString());
}

// What the office asks of a reminder it was shown, and what each leaves of the reminder (number 2:
// Simon1|date(REM_TAR)|Memo, "gone" when deleted).
struct ReminderAction {
  const char* name;
  QString button;  // a toolbar button, or empty for "השהה ל" and its "יום"
  QString after;   // reminder 2 once the action ran on it as it stands now
};
const QString kTomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
const ReminderAction kReminderActions[] = {
    {"delete", u"Del"_s, u"gone"_s},
    {"done", u"Done"_s, u"1|2024-03-05|שונה שם"_s},
    {"snooze a day", {}, u"0|"_s + kTomorrow + u"|שונה שם"_s},
};
void pressAction(QWidget* window, const ReminderAction& action) {
  if (!action.button.isEmpty()) {
    QTest::mouseClick(window->findChild<QToolButton*>(action.button), Qt::LeftButton);
    return;
  }
  auto* delay = window->findChild<QToolButton*>(u"Delay"_s);
  delay->menu()->actions().at(7)->trigger();  // "יום"
}

class DiaryHeldActionTest : public DiaryWindowsTest {
 protected:
  // Two open reminders of the same day; the second (later in the day) is the one acted on.
  void addTwo() {
    mainSql(u"DELETE FROM DIARY"_s);
    for (int num = 1; num <= 2; ++num)
      mainSql(
          u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, TIME, REM_TAR, REM_TIME, Simon1, Simon2, AIMDA, Memo) "
          "VALUES (?, '000000', '01', '2024-03-05', ?, '2024-03-05', '08:00:00', '0', '1', '01', 'ישן')"_s,
          {num, num == 1 ? u"09:00:00"_s : u"10:00:00"_s});
  }
  QString second() {
    const Recordset rs = OpenQuery(
        mainDb(), u"SELECT Simon1, date(REM_TAR) AS D, Memo FROM DIARY WHERE NUM = 2"_s);
    if (rs.recordCount() == 0) return u"gone"_s;
    return rs.text(u"Simon1"_s) + u'|' + rs.text(u"D"_s) + u'|' + rs.text(u"Memo"_s);
  }
  bool toldChanged() const {
    for (const MsgRequest& r : shown_)
      if (r.prompt.contains(u"שונתה"_s) || r.prompt.contains(u"שונו"_s)) return true;
    return false;
  }
};

// The index acts on the reminder of the row the office chose only as the list showed it. Changed
// meanwhile at another workstation, it is left as it is and shown as it now stands, and the
// office is told; asked again, the action runs. Deleted there, it is gone as the list then shows.
TEST_F(DiaryHeldActionTest, TheIndexActsOnAReminderOnlyAsItShowedIt) {
  answer_ = MsgYes;
  for (const ReminderAction& action : kReminderActions) {
    for (const bool deleted : {false, true}) {
      SCOPED_TRACE(std::string(action.name) + (deleted ? " / deleted elsewhere" : " / changed elsewhere"));
      addTwo();
      delete loadedForm<FormIndexDiary>();
      WindowRegistry::open(u"FormIndexDiary"_s, WindowRequest{nullptr, u"day"_s, {}, nullptr, QDate(2024, 3, 5)});
      FormIndexDiary* index = loadedForm<FormIndexDiary>();
      ASSERT_NE(index, nullptr);
      ASSERT_EQ(index->grid()->model()->rowCount(), 2);
      QTableView* grid = index->grid();
      QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 0)).center());
      EXPECT_TRUE(test::waitForTimers());
      ASSERT_EQ(index->CurDiaryNum(), 2);
      ASSERT_EQ(test::otherStation(mainDb(), deleted ? u"DELETE FROM DIARY WHERE NUM = 2"_s
                                                     : u"UPDATE DIARY SET Memo = 'שונה שם' WHERE NUM = 2"_s),
                1);
      shown_.clear();
      pressAction(index, action);
      EXPECT_TRUE(test::waitForTimers());
      EXPECT_EQ(count(u"NUM = 1 AND Simon1 = '0' AND Memo = 'ישן' AND date(REM_TAR) = '2024-03-05'"_s), 1);
      if (deleted) {
        EXPECT_EQ(second(), u"gone"_s);
        EXPECT_FALSE(toldChanged());
        continue;
      }
      EXPECT_EQ(second(), u"0|2024-03-05|שונה שם"_s) << "a reminder changed elsewhere was acted on unseen";
      EXPECT_TRUE(toldChanged());
      EXPECT_EQ(index->CurDiaryNum(), 2);
      EXPECT_EQ(index->findChild<QPlainTextEdit*>(u"TextMemo"_s)->toPlainText(), u"שונה שם"_s);
      // Having seen it, the office asks again.
      shown_.clear();
      pressAction(index, action);
      EXPECT_TRUE(test::waitForTimers());
      EXPECT_EQ(second(), action.after);
      EXPECT_FALSE(toldChanged());
    }
  }
}

// The due list acts on the ticked reminders only as it listed them: the others are acted on and
// leave the list, one changed meanwhile at another workstation stays listed as it now stands,
// unticked, and the office is told; ticked again, the action runs. One deleted there leaves.
TEST_F(DiaryHeldActionTest, TheDueListActsOnTickedRemindersOnlyAsItListedThem) {
  answer_ = MsgYes;
  for (const ReminderAction& action : kReminderActions) {
    for (const bool deleted : {false, true}) {
      SCOPED_TRACE(std::string(action.name) + (deleted ? " / deleted elsewhere" : " / changed elsewhere"));
      addTwo();
      delete loadedForm<FormDiaryList>();
      context().diary = DiaryState{};
      WindowRegistry::open(u"FormRemind"_s, WindowRequest{nullptr, u"due"_s, {}, nullptr, 2});
      FormRemind* notice = loadedForm<FormRemind>();
      ASSERT_NE(notice, nullptr);
      notice->CmdCheck_Click();
      FormDiaryList* list = loadedForm<FormDiaryList>();
      ASSERT_NE(list, nullptr);
      QTreeWidget* rows = list->list();
      ASSERT_EQ(rows->topLevelItemCount(), 2);
      for (int i = 0; i < 2; ++i) rows->topLevelItem(i)->setCheckState(0, Qt::Checked);
      ASSERT_EQ(test::otherStation(mainDb(), deleted ? u"DELETE FROM DIARY WHERE NUM = 2"_s
                                                     : u"UPDATE DIARY SET Memo = 'שונה שם' WHERE NUM = 2"_s),
                1);
      shown_.clear();
      pressAction(list, action);
      EXPECT_TRUE(test::waitForTimers());
      EXPECT_EQ(count(u"NUM = 1"_s), action.button == u"Del"_s ? 0 : 1) << "the untouched reminder was not acted on";
      if (deleted) {
        EXPECT_EQ(second(), u"gone"_s);
        EXPECT_FALSE(toldChanged());
        EXPECT_EQ(rows->topLevelItemCount(), 0);
        continue;
      }
      EXPECT_EQ(second(), u"0|2024-03-05|שונה שם"_s) << "a reminder changed elsewhere was acted on unseen";
      EXPECT_TRUE(toldChanged());
      ASSERT_EQ(rows->topLevelItemCount(), 1);
      EXPECT_EQ(rows->topLevelItem(0)->text(6), u"2"_s);
      EXPECT_EQ(rows->topLevelItem(0)->checkState(0), Qt::Unchecked);
      // Listed as it now stands, it is not raised again as a new reminder.
      const Recordset due =
          DueDiaryReminders(mainDb(), context().login.WorkDate, QTime(23, 59), false, u"01"_s, context().diary);
      bool raised = false;
      for (const QVariantList& r : due.rows()) raised = raised || r.at(due.fieldIndex(u"NUM"_s)).toInt() == 2;
      EXPECT_FALSE(raised) << "the reminder the list shows as it now stands was raised again";
      // Having seen it, the office ticks it again.
      rows->topLevelItem(0)->setCheckState(0, Qt::Checked);
      shown_.clear();
      pressAction(list, action);
      EXPECT_TRUE(test::waitForTimers());
      EXPECT_EQ(second(), action.after);
      EXPECT_FALSE(toldChanged());
      EXPECT_EQ(rows->topLevelItemCount(), 0);
    }
  }
}

// A reminder taken off the due list without being done is raised again when it is due, while
// the list stays open: snoozed five minutes from the list, dropped from it by "עדכון", or deleted
// in the diary index with a new reminder taking its number. The list's own rows are not raised
// twice.
TEST_F(DiaryHeldActionTest, AReminderTakenOffTheOpenListIsRaisedAgainWhenDue) {
  const QDateTime later = QDateTime::currentDateTime().addSecs(600);
  const QString yesterday = later.date().addDays(-1).toString(Qt::ISODate);
  const auto reminder = [&](int num, const QString& memo) {
    mainSql(u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, TIME, REM_TAR, REM_TIME, Simon1, Simon2, AIMDA, Memo) "
            "VALUES (?, '000000', '01', ?, '09:00:00', ?, '09:00:00', '0', '1', '01', ?)"_s,
            {num, yesterday, yesterday, memo});
  };
  struct Case {
    const char* name;
    std::function<void(FormDiaryList*)> takeOff;
  };
  const Case cases[] = {
      {"snoozed five minutes",
       [](FormDiaryList* list) {
         list->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
         list->findChild<QToolButton*>(u"Delay"_s)->menu()->actions().at(1)->trigger();  // "5 דקות"
       }},
      {"dropped by update",
       [](FormDiaryList* list) {
         list->list()->topLevelItem(0)->setCheckState(0, Qt::Checked);
         QTest::mouseClick(list->findChild<QToolButton*>(u"Update"_s), Qt::LeftButton);
         delete loadedForm<FormDiary>();
       }},
      {"deleted in the index, its number taken by a new one",
       [&](FormDiaryList*) {
         WindowRegistry::open(u"FormIndexDiary"_s,
                              WindowRequest{nullptr, u"day"_s, {}, nullptr, later.date().addDays(-1)});
         FormIndexDiary* index = loadedForm<FormIndexDiary>();
         ASSERT_NE(index, nullptr);
         ASSERT_EQ(index->grid()->model()->rowCount(), 2);
         for (int row = 0; row < 2 && index->CurDiaryNum() != 1; ++row) {
           index->grid()->setCurrentIndex(index->grid()->model()->index(row, 0));
           ASSERT_TRUE(test::waitForTimers());
         }
         ASSERT_EQ(index->CurDiaryNum(), 1);
         QTest::mouseClick(index->findChild<QToolButton*>(u"Del"_s), Qt::LeftButton);
         ASSERT_EQ(count(u"NUM = 1"_s), 0) << "the listed reminder was deleted";
         reminder(1, u"חדשה"_s);
       }},
  };
  answer_ = MsgYes;
  context().login.WorkDate = later.date();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM DIARY"_s);
    reminder(1, u"ישנה"_s);
    reminder(2, u"נשארת"_s);
    delete loadedForm<FormDiaryList>();
    delete loadedForm<FormIndexDiary>();
    context().diary = DiaryState{};
    WindowRegistry::open(u"FormRemind"_s, WindowRequest{nullptr, u"due"_s, {}, nullptr, 2});
    loadedForm<FormRemind>()->CmdCheck_Click();
    FormDiaryList* list = loadedForm<FormDiaryList>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->topLevelItemCount(), 2);
    list->list()->sortItems(6, Qt::AscendingOrder);
    c.takeOff(list);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(test::waitForTimers());
    ASSERT_EQ(loadedForm<FormDiaryList>(), list) << "the list stays open";
    EXPECT_EQ(list->list()->topLevelItemCount(), 1);
    // Ten minutes on, the list still open: the reminder taken off it is due again, the one
    // still listed is not.
    QList<DueListRow> due;
    due = CheckAndListDue(mainDb(), later.date(), later.time(), context().login, context().diary);
    EXPECT_EQ(due.size(), 1);
    if (due.size() == 1) {
      EXPECT_EQ(due.at(0).num, 1);
    }
  }
}

// A listed reminder deleted where the open list does not see it (on the file card's diary tab,
// at another workstation, with its file) never hides the new reminder that takes its number:
// the main window's check finds it due, and the list shows it in the place of the one gone.
TEST_F(DiaryHeldActionTest, AReminderDeletedBehindTheListNeverHidesTheOneTakingItsNumber) {
  const QDate today = QDate::currentDate();
  const QString yesterday = today.addDays(-1).toString(Qt::ISODate);
  context().login.WorkDate = today;
  ConnectFileCard();
  const auto listed = [] {
    QStringList rows;
    const QTreeWidget* list = loadedForm<FormDiaryList>()->list();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      rows << list->topLevelItem(i)->text(6) + u' ' + list->topLevelItem(i)->text(5);
    rows.sort();
    return rows;
  };
  const auto check = [] {
    WindowRegistry::open(u"FormRemind"_s, WindowRequest{nullptr, u"due"_s, {}, nullptr, 1});
    loadedForm<FormRemind>()->CmdCheck_Click();
  };
  struct Case {
    const char* name;
    std::function<void()> remove;  // deletes reminder 2, of the file 000001
  };
  const Case cases[] = {
      {"on the file card's diary tab",
       [&] {
         context().file.CurTikNum = u"000001"_s;
         context().file.CurSogTik = u"03"_s;
         fileLinks().showFileCard(nullptr);
         FormQuery2* card = loadedForm<FormQuery2>();
         ASSERT_NE(card, nullptr);
         QTabBar* tabs = card->SSTabQuery->findChild<QTabBar*>();
         QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(7).center());
         ASSERT_EQ(card->DataDiary->rowCount(), 1);
         QTest::mouseClick(card->DBGridDiary->viewport(), Qt::LeftButton, {},
                           card->DBGridDiary->visualRect(card->DataDiary->index(0, 0)).center());
         QAction* del = card->ToolbarActions->findChild<QAction*>(u"Del"_s);
         QTest::mouseClick(card->ToolbarActions->widgetForAction(del), Qt::LeftButton);
         delete card;
         EXPECT_EQ(listed(), QStringList{u"1 000000"_s}) << "the deleted reminder leaves the open list";
       }},
      {"at another workstation",
       [&] { ASSERT_EQ(test::otherStation(mainDb(), u"DELETE FROM DIARY WHERE NUM = 2"_s), 1); }},
      {"with its file", [&] { DeleteTikAllData(u"000001"_s); }},
  };
  answer_ = MsgYes;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM DIARY"_s);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '03')"_s);
    for (const auto& [num, tik] : {std::pair{1, u"000000"_s}, std::pair{2, u"000001"_s}})
      mainSql(u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, TIME, REM_TAR, REM_TIME, Simon1, Simon2, AIMDA, Memo) "
              "VALUES (?, ?, '01', ?, '09:00:00', ?, '09:00:00', '0', '1', '01', 'ישנה')"_s,
              {num, tik, yesterday, yesterday});
    delete loadedForm<FormDiaryList>();
    context().diary = DiaryState{};
    check();
    ASSERT_EQ(listed(), (QStringList{u"1 000000"_s, u"2 000001"_s}));

    c.remove();
    if (HasFatalFailure()) return;
    ASSERT_EQ(count(u"NUM = 2"_s), 0) << "the listed reminder was deleted";
    DiaryEntry fresh;
    fresh.tar = today;
    fresh.remTar = today.addDays(-1);
    fresh.remTime = QTime(9, 0);
    fresh.memo = u"חדשה"_s;
    fresh.aimda = u"01"_s;
    ASSERT_EQ(AddDiaryEntry(mainDb(), fresh), 2) << "the new reminder takes the freed number";

    const Login& login = context().login;
    EXPECT_EQ(DueDiaryReminders(mainDb(), today, QTime::currentTime(), login.IsAdmin, login.AimdaNum, context().diary)
                  .recordCount(),
              1);
    check();
    EXPECT_EQ(listed(), (QStringList{u"1 000000"_s, u"2 000000"_s}));
    EXPECT_EQ(RunDiaryQuery(mainDb(), DueListPrintQuery(mainDb(), login, context().diary)).recordCount(), 2);
  }
  fileLinks() = FileLinks{};
}

TEST_F(DiaryWindowsTest, ExecutionRemindersMarkWithF9) {
  for (const QString& tik : {u"0100000001"_s, u"0100000002"_s})
    kontSql(
        u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, '2024-03-10', '10:00:00', 'x', '01')"_s,
        {tik});
  OpenExecRemindersReport();
  EXPECT_EQ(loadedForm<FormTReminds>()->grid()->model()->rowCount(), 0);
  const Recordset due = DueExecReminderRows(context().paths.KontMdbPath, QDate(2024, 3, 10), false, u"01"_s);
  WindowRegistry::open(u"FormTReminds"_s, WindowRequest{nullptr, u"due"_s, {}, &due});
  FormTReminds* form = loadedForm<FormTReminds>();
  ASSERT_EQ(DueExecReminderRows(context().paths.KontMdbPath, QDate(2024, 3, 10), false, u"01"_s).recordCount(),
            2);
  ASSERT_EQ(form->grid()->model()->rowCount(), 2);
  ASSERT_NE(form, nullptr);
  form->grid()->setCurrentIndex(form->grid()->model()->index(1, 0));
  ASSERT_EQ(form->grid()->currentIndex().row(), 1);
  QTest::keyClick(form->grid(), Qt::Key_F9);
  EXPECT_EQ(form->grid()->currentIndex().row(), 0);
  EXPECT_EQ(OpenQuery(context().paths.KontMdbPath, u"SELECT TIK_NUM FROM REMIND WHERE SIMON = '*'"_s)
                .text(u"TIK_NUM"_s),
            u"0100000002"_s);
}

// The report of execution-office reminders reads its dates as every date box of the program
// takes them, and writes them back in full when the box is left; a box that holds no date is
// refused in words, never run as a range that finds nothing.
TEST_F(DiaryWindowsTest, TheExecutionRemindersReportReadsDatesAsTyped) {
  for (const auto& [tik, tar] : {std::pair{u"0100000001"_s, u"2024-02-29"_s}, std::pair{u"0100000002"_s, u"2024-03-01"_s},
                                 std::pair{u"0100000003"_s, u"2024-03-05"_s}, std::pair{u"0100000004"_s, u"2024-03-06"_s}})
    kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '10:00:00', 'x', '01')"_s, {tik, tar});
  const struct {
    const char* what;
    QString from, to;
    QString fromShown;  // the from-box once left
    int rows;           // listed by the filter; -1: refused
  } cases[] = {
      {"slashes without zeros", u"1/3/2024"_s, u"5/3/2024"_s, u"01/03/2024"_s, 2},
      {"a two-digit year", u"01/03/24"_s, u"05/03/24"_s, u"01/03/2024"_s, 2},
      {"dots", u"1.3.2024"_s, u"5.3.2024"_s, u"01/03/2024"_s, 2},
      {"the to-date left empty", u"1/3/2024"_s, QString(), u"01/03/2024"_s, -1},
      {"a day the month has not", u"30/2/2024"_s, u"5/3/2024"_s, u"30/2/2024"_s, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delete loadedForm<FormTReminds>();
    OpenExecRemindersReport();
    FormTReminds* form = loadedForm<FormTReminds>();
    ASSERT_NE(form, nullptr);
    QApplication::setActiveWindow(form);
    auto* from = form->findChild<QLineEdit*>(u"DTPicker1"_s);
    auto* to = form->findChild<QLineEdit*>(u"DTPicker2"_s);
    test::typeOver(from, c.from);
    QTest::keyClick(from, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(from->text(), c.fromShown);
    test::typeOver(to, c.to);
    if (c.to.isEmpty()) QTest::keyClick(to, Qt::Key_Delete);
    shown_.clear();
    QTest::mouseClick(form->findChild<QPushButton*>(u"Command1"_s), Qt::LeftButton);
    QApplication::processEvents();
    if (c.rows >= 0) {
      EXPECT_TRUE(shown_.empty()) << shown_.front().prompt.toStdString();
      EXPECT_EQ(form->grid()->model()->rowCount(), c.rows);
      EXPECT_EQ(to->text(), u"05/03/2024"_s);
    } else {
      ASSERT_FALSE(shown_.empty()) << "refused without a word";
      EXPECT_EQ(shown_.back().prompt, u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s);
      EXPECT_EQ(form->grid()->model()->rowCount(), 0);
    }
  }
}

// The diary index's period of dates reads its boxes by the same rule, and refuses in words a box
// that holds no date rather than leaving the list as it was.
TEST_F(DiaryWindowsTest, TheDiaryIndexPeriodRefusesABoxWithoutADate) {
  mainSql(u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, Simon1, AIMDA) VALUES "
          "(1, '000000', '01', '2024-03-10', '2024-03-10', '0', '01'),"
          "(2, '000000', '01', '2024-03-02', '2024-03-02', '0', '01')"_s);
  OpenDiaryIndex(nullptr);
  FormIndexDiary* index = loadedForm<FormIndexDiary>();
  ASSERT_NE(index, nullptr);
  QApplication::setActiveWindow(index);
  ASSERT_EQ(index->grid()->model()->rowCount(), 2);  // until today
  QTest::mouseClick(index->findChild<QRadioButton*>(u"OptionDiary(3)"_s), Qt::LeftButton);
  auto* from = index->findChild<QLineEdit*>(u"MyMaskEdBox(0)"_s);
  auto* to = index->findChild<QLineEdit*>(u"MyMaskEdBox(1)"_s);
  test::typeOver(from, u"1/3/24"_s);
  QTest::keyClick(from, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(from->text(), u"01/03/2024"_s);
  test::typeOver(to, u"5/3/24"_s);
  QTest::keyClick(to, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(to->text(), u"05/03/2024"_s);
  QTest::mouseClick(index->findChild<QPushButton*>(u"CmdFilter"_s), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(index->grid()->model()->rowCount(), 1);

  test::typeOver(to, QString());
  QTest::keyClick(to, Qt::Key_Delete);
  shown_.clear();
  QTest::mouseClick(index->findChild<QPushButton*>(u"CmdFilter"_s), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(shown_.empty()) << "refused without a word";
  EXPECT_EQ(shown_.back().prompt, u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s);
}

// The workstation shown under the execution-office reminders is the current row's: a row that
// names none shows none, not the workstation of the row shown before it.
TEST_F(DiaryWindowsTest, ExecutionRemindersShowTheCurrentRowsWorkstationOnly) {
  mainSql(u"INSERT INTO AIMDA (AIMDA, Aimda_Name) VALUES ('88', 'עמדת קבלה')"_s);
  kontSql(
      u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES ('0100000001', '2024-03-10', '10:00:00', 'x', '88'),"
      " ('0100000002', '2024-03-10', '11:00:00', 'y', NULL)"_s);
  const Recordset due = DueExecReminderRows(context().paths.KontMdbPath, QDate(2024, 3, 10), true, u"01"_s);
  WindowRegistry::open(u"FormTReminds"_s, WindowRequest{nullptr, u"due"_s, {}, &due});
  FormTReminds* form = loadedForm<FormTReminds>();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->grid()->model()->rowCount(), 2);
  auto* name = form->findChild<QLabel*>(u"LabelAimdaName"_s);
  form->grid()->setCurrentIndex(form->grid()->model()->index(1, 0));
  ASSERT_TRUE(test::waitForTimers());
  form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
  ASSERT_TRUE(test::waitForTimers());
  EXPECT_EQ(name->text(), u"עמדת קבלה"_s);
  form->grid()->setCurrentIndex(form->grid()->model()->index(1, 0));
  ASSERT_TRUE(test::waitForTimers());
  EXPECT_EQ(name->text(), QString());
}

// An entry opened for a change as the office opens it, its remarks typed over.
// The entry window reused while open, for another entry or for a new one, shows that entry's
// times or the window's own (the reminder at 08:00), never the times of the entry shown before.
TEST_F(DiaryWindowsTest, TheEntryWindowReusedKeepsNothingOfTheEntryBefore) {
  mainSql(
      u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, Time, REM_TAR, REM_TIME, Simon1, AIMDA) VALUES"
      " (1, '000000', '00', '2024-03-15', '11:15', '2024-03-14', '14:30', '0', '01'),"
      " (2, '000000', '00', '2024-03-20', NULL, '2024-03-19', NULL, '0', '01')"_s);
  const auto remind = [&] { return loadedForm<FormDiary>()->findChild<QTimeEdit*>(u"DTPickerRemind"_s); };
  OpenDiaryForUpdate(1, nullptr);
  form_ = loadedForm<FormDiary>();
  ASSERT_NE(form_, nullptr);
  ASSERT_EQ(remind()->time(), QTime(14, 30));
  ASSERT_EQ(child<QTimeEdit>(u"DTPickerTime"_s)->time(), QTime(11, 15));

  OpenDiaryForUpdate(2, nullptr);
  EXPECT_EQ(remind()->time(), QTime(8, 0));
  EXPECT_EQ(child<QTimeEdit>(u"DTPickerTime"_s)->time(), QTime(8, 0));

  OpenDiaryForUpdate(1, nullptr);
  ASSERT_EQ(remind()->time(), QTime(14, 30));
  OpenDiaryNew(nullptr);
  EXPECT_EQ(remind()->time(), QTime(8, 0));
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT REM_TIME FROM DIARY WHERE NUM = 3"_s).text(u"REM_TIME"_s).left(5),
            u"08:00"_s);
}

// A new entry for a file typed into the window is stored under that file's lawyer, the one the
// window names, not under the lawyer of the file that was current before; an entry without a
// file keeps the current lawyer.
TEST_F(DiaryWindowsTest, AnEntryForAFileTypedTakesThatFilesLawyer) {
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000007', 'גולן', 'אבי'), ('000008', 'ברק', 'דנה')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, AodNum) VALUES ('000001', '02', '000007'), ('000002', '02', '000008')"_s);
  context().office.CurAodNum = u"000007"_s;
  const struct {
    QString typed, shown, stored;
  } cases[] = {{u"2"_s, u"ברק דנה"_s, u"000008"_s}, {u"0"_s, QString(), u"000007"_s}};
  int num = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    OpenDiaryNew(nullptr);
    form_ = loadedForm<FormDiary>();
    ASSERT_NE(form_, nullptr);
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    auto* tik = child<MaskEdBox>(u"MyMaskEdBox(2)"_s);
    QTest::mouseClick(tik, Qt::LeftButton);
    tik->selectAll();
    QTest::keyClicks(tik, c.typed);
    QTest::keyClick(tik, Qt::Key_Tab);
    EXPECT_EQ(child<QLabel>(u"LabelAdv"_s)->text(), c.shown);
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenQuery(mainDb(), u"SELECT AdvNum FROM DIARY WHERE NUM = ?"_s, {++num}).text(u"AdvNum"_s), c.stored);
  }
}

// A new entry opened for a file (from the file's card or its actions) is that file's lawyer's,
// or the office's own lawyer when the file names none (or names the office's licence, as the
// imports stored it): the lawyer whose row keeps the licence, numbered 000001 by the lawyers
// window, never the licence as a lawyer number. The program's current lawyer is that of
// whatever file the office chose last.
TEST_F(DiaryWindowsTest, AnEntryOpenedForAFileTakesThatFilesLawyer) {
  mainSql(u"DELETE FROM INFORM"_s);
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000007', 'גולן', 'אבי', NULL),"
          " ('000008', 'ברק', 'דנה', NULL), ('000001', 'לוי', 'רן', '54321')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, AodNum) VALUES ('000001', '02', '000007'), ('000002', '02', '000008'),"
          " ('000003', '02', NULL), ('000004', '02', '054321')"_s);
  context().office.CurAodNum = u"000007"_s;
  const struct {
    QString tikNum, stored;
  } cases[] = {{u"000002"_s, u"000008"_s}, {u"000003"_s, u"000001"_s}, {u"000004"_s, u"000001"_s}};
  int num = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tikNum.toStdString());
    WindowRegistry::open(u"FormDiary"_s, WindowRequest{nullptr, {}, c.tikNum});
    form_ = loadedForm<FormDiary>();
    ASSERT_NE(form_, nullptr);
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenQuery(mainDb(), u"SELECT TikNum || '|' || AdvNum AS r FROM DIARY WHERE NUM = ?"_s, {++num}).text(u"r"_s),
              c.tikNum + u'|' + c.stored);
  }
  EXPECT_EQ(context().office.CurAodNum, u"000007"_s);
}

class DiaryHeldEntryTest : public DiaryWindowsTest {
 protected:
  void SetUp() override {
    DiaryWindowsTest::SetUp();
    mainSql(
        u"INSERT INTO DIARY (NUM, TikNum, SOG, TAR, REM_TAR, Simon1, AIMDA, Memo, JUDGENAME) "
        "VALUES (1, '000000', '00', '2024-03-15', '2024-03-15', '0', '01', 'ישן', 'כהן')"_s);
  }
  void openAndType() {
    OpenDiaryForUpdate(1, nullptr);
    form_ = loadedForm<FormDiary>();
    ASSERT_NE(form_, nullptr);
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    ASSERT_EQ(memo()->toPlainText(), u"ישן"_s);
    test::typeOver(memo(), u"חדש"_s);
  }
  QPlainTextEdit* memo() { return child<QPlainTextEdit>(u"TextMemo"_s); }
  QStringList stored() {
    QStringList rows;
    const Recordset rs = OpenQuery(mainDb(), u"SELECT NUM, Memo, JUDGENAME FROM DIARY ORDER BY NUM"_s);
    for (const QVariantList& row : rs.rows())
      rows << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    return rows;
  }
};

TEST_F(DiaryHeldEntryTest, AnEntryChangedElsewhereIsTakenInKeepingWhatWasTyped) {
  const struct {
    const char* column;
    QString value, told, judgeShown, stored;
  } cases[] = {
      {"JUDGENAME", u"לוי"_s, u"בפני שופט/ת"_s, u"לוי"_s, u"1|חדש|לוי"_s},
      {"Memo", u"אחר"_s, u"(במקום מה שנשמר שם: תוכן תזכורת)"_s, u"כהן"_s, u"1|חדש|כהן"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    mainSql(u"UPDATE DIARY SET Memo = 'ישן', JUDGENAME = 'כהן'"_s);
    deleteClosed();
    openAndType();
    if (HasFatalFailure()) return;
    ASSERT_EQ(
        test::otherStation(mainDb(), u"UPDATE DIARY SET %1 = ?"_s.arg(QLatin1String(c.column)), {c.value}),
        1);
    const QStringList before = stored();
    shown_.clear();
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(u"שונתה"_s) && shown_.back().prompt.contains(c.told))
        << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), before) << "the other station's edit was overwritten";
    ASSERT_TRUE(form_->isVisible());
    EXPECT_EQ(memo()->toPlainText(), u"חדש"_s);
    EXPECT_EQ(child<QLineEdit>(u"TextJudge"_s)->text(), c.judgeShown);
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    EXPECT_FALSE(form_->isVisible());
    EXPECT_EQ(stored(), QStringList{c.stored});
  }
}

// A court the office's list lacks asks to open the code when its box is left; answered yes and
// the code window cancelled, OK refuses it and the entry keeps its court.
TEST_F(DiaryHeldEntryTest, ACourtCancelledInTheCodeWindowIsNotSaved) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('05', 'שלום תל אביב')"_s);
  mainSql(u"UPDATE DIARY SET SOGBITMISH = '05'"_s);
  openAndType();
  if (HasFatalFailure()) return;
  auto* court = child<MaskEdBox>(u"MyMaskEdBox(1)"_s);
  answer_ = MsgYes;
  ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(court, u"55"_s));
  shown_.clear();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  // The click on OK leaves the box again: asked again, the office answers no.
  answer_ = MsgNo;
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"בתי המשפט"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT SOGBITMISH || '|' || Memo FROM DIARY"_s).rows().value(0).value(0).toString(),
            u"05|ישן"_s);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), court);
}

// A file number the register lacks is refused when its box is left; typed and left by the click
// on OK, the save refuses it too, and the entry keeps its file.
TEST_F(DiaryHeldEntryTest, AFileTheRegisterLacksIsNotSaved) {
  openAndType();
  if (HasFatalFailure()) return;
  auto* tik = child<MaskEdBox>(u"MyMaskEdBox(2)"_s);
  tik->setFocus();
  test::typeOver(tik, u"999999"_s);
  shown_.clear();
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"מספר תיק לא קיים,לא חוקי !!"_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT TikNum || '|' || Memo FROM DIARY"_s).rows().value(0).value(0).toString(),
            u"000000|ישן"_s);
  EXPECT_TRUE(form_->isVisible());
}

TEST_F(DiaryHeldEntryTest, AnEntryDeletedElsewhereKeepsTheTypedWorkAsANewEntry) {
  openAndType();
  if (HasFatalFailure()) return;
  test::otherStation(mainDb(), u"DELETE FROM DIARY"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"נמחקה"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(count(), 0);
  ASSERT_TRUE(form_->isVisible());
  EXPECT_EQ(memo()->toPlainText(), u"חדש"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt, u"התזכורת נקלטה בהצלחה !"_s);
  EXPECT_EQ(stored(), QStringList{u"1|חדש|כהן"_s});
}

// F9 marks a reminder only as the grid read it: one changed elsewhere is shown as it stands now
// and marked by the next F9; one deleted elsewhere is said so, nothing marked.
TEST_F(DiaryWindowsTest, AnExecutionReminderChangedElsewhereIsShownBeforeItIsMarked) {
  const struct {
    const char* name;
    QString meanwhile;
    QString told;
    QStringList markedAfterTwo;
  } cases[] = {
      {"changed",
       u"UPDATE REMIND SET REM = 'תוקן' WHERE TIK_NUM = '0100000001'"_s,
       u"שונתה"_s,
       {u"0100000001|תוקן"_s}},
      {"deleted", u"DELETE FROM REMIND WHERE TIK_NUM = '0100000001'"_s, u"נמחקה"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    kontSql(u"DELETE FROM REMIND"_s);
    for (const QString& tik : {u"0100000001"_s, u"0100000002"_s})
      kontSql(
          u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, '2024-03-10', ?, 'x', '01')"_s,
          {tik, tik.endsWith(u'1') ? u"09:00:00"_s : u"10:00:00"_s});
    const Recordset due =
        DueExecReminderRows(context().paths.KontMdbPath, QDate(2024, 3, 10), false, u"01"_s);
    WindowRegistry::open(u"FormTReminds"_s, WindowRequest{nullptr, u"due"_s, {}, &due});
    FormTReminds* form = loadedForm<FormTReminds>();
    ASSERT_NE(form, nullptr);
    form->grid()->setCurrentIndex(form->grid()->model()->index(0, 0));
    test::otherStation(context().paths.KontMdbPath, c.meanwhile);
    shown_.clear();
    QTest::keyClick(form->grid(), Qt::Key_F9);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    const auto marked = [&] {
      QStringList rows;
      const Recordset rs =
          OpenQuery(context().paths.KontMdbPath, u"SELECT TIK_NUM, REM FROM REMIND WHERE SIMON = '*'"_s);
      for (const QVariantList& row : rs.rows()) rows << row.at(0).toString() + u'|' + row.at(1).toString();
      return rows;
    };
    EXPECT_EQ(marked(), QStringList());
    EXPECT_EQ(form->grid()->currentIndex().row(), 0);
    if (c.markedAfterTwo.isEmpty()) continue;
    QTest::keyClick(form->grid(), Qt::Key_F9);
    EXPECT_EQ(marked(), c.markedAfterTwo);
  }
}

}  // namespace
}  // namespace gvia
