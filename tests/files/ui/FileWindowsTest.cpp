#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHelpEvent>
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "DrawnText.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "core/ui/Pickers.h"
#include "core/data/Database.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/PickMark.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormChangeData.h"
#include "files/ui/FormDelTikimPnemi.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "files/ui/FormReplaceTikimLakoh.h"
#include "files/ui/FormTikimToLakoh.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/PartyWindows.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FileWindowsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    main_.setObjectName(u"MDIFormMain"_s);
    context().login.WorkDate = QDate(2024, 5, 1);
    fileLinks() = FileLinks{};
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    fileLinks() = FileLinks{};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The file window opened from the main window on a file, as the office opens it, shown and active.
  QPointer<FormFiles> openFileWindow(const QString& tikNum) {
    context().file.CurTikNum = tikNum;
    if (!FormFiles::OpenExistingFile(&main_)) return nullptr;
    QPointer<FormFiles> form = loadedForm<FormFiles>();
    if (form) activate(form);
    return form;
  }
  static void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
  }
  // Types into a box and leaves it with Enter, as a user moves on.
  static void typeAndLeave(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    settle();
  }
  void file(const QString& tik, const QString& lakoh, const QString& sog = u"02"_s) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1) VALUES (?, ?, ?, '0')"_s,
            {tik, sog, lakoh});
  }
  QStringList prompts() const {
    QStringList list;
    for (const MsgRequest& r : shown_) list << r.prompt;
    return list;
  }
  QVariant scalar(const QString& sql) { return Database::open(mainDb()).scalar(sql); }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgYes;
  QWidget main_;  // the window the file window is opened from
};

TEST_F(FileWindowsTest, ANewFileIsCheckedSavedAndLeadsToTheGuidedSteps) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות')"_s);
  mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01', 'תל אביב')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לוי', 'רון')"_s);
  file(u"000004"_s, u"000007"_s);
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  FormFiles* form = FormFiles::OpenNewFile(&main);
  ASSERT_NE(form, nullptr);
  activate(form);
  EXPECT_EQ(form->MyMaskEdBox[0]->boxText(), u"000005"_s);
  EXPECT_EQ(form->MyMaskEdBox[3]->boxText(), u"01/05/2024"_s);
  EXPECT_EQ(loadedForm<FormFiles>()->mode(), u"Add"_s);
  EXPECT_FALSE(form->stepButton(u"zocim"_s)->property("stepOpen").toBool());

  // Number taken: the next free number is proposed and nothing is saved.
  form->MyMaskEdBox[0]->setBoxText(u"000004"_s);
  form->CmdOkClick();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"מספר תיק קיים,המערכת מציעה לך מספר (000005) האם לקבל אותו?"_s);
  EXPECT_EQ(form->MyMaskEdBox[0]->boxText(), u"000005"_s);

  // Type "00" is refused before the client.
  shown_.clear();
  form->CmdOkClick();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"קוד לא חוקי,נסה שוב"_s);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 1);

  // Leaving the type box adapts the layout; the client's name and the check digit follow.
  shown_.clear();
  typeAndLeave(form->MyMaskEdBox[1], u"01"_s);
  EXPECT_EQ(form->LabelSogTik->text(), u"שטרות"_s);
  EXPECT_EQ(form->stepButton(u"kranot"_s)->text(), u"צ'קים"_s);
  EXPECT_TRUE(form->MyMaskEdBox[10]->isVisibleTo(form));
  typeAndLeave(form->MyMaskEdBox[2], u"7"_s);
  EXPECT_EQ(form->LabelLakoh->text(), u"לוי רון"_s);
  form->MyMaskEdBox[4]->setBoxText(u"01"_s);
  form->MyMaskEdBox[5]->setBoxText(u"00123"_s);
  typeAndLeave(form->MyMaskEdBox[6], u"14"_s);
  EXPECT_EQ(form->MyMaskEdBox[7]->boxText(), u"4"_s);
  EXPECT_TRUE(shown_.empty()) << prompts().join(u"|"_s).toStdString();

  // The creditor, debtor and reminder windows take their steps.
  ConnectPartyWindows();
  ConnectDiaryWindows();
  form->CmdOkClick();
  EXPECT_EQ(prompts(), QStringList{u"קליטת התיק התבצעה בהצלחה!!"_s});
  EXPECT_EQ(scalar(u"SELECT Sog_Tik || LAKOHNUM || TikHozlp || TARKAB FROM TIKIM WHERE TikNum = '000005'"_s)
                .toString(),
            u"010000070100123144"
            "2024-05-01"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000005"_s);
  EXPECT_FALSE(form->PictureBack->isEnabled());
  EXPECT_FALSE(form->CmdOk->isEnabled());
  EXPECT_TRUE(form->TimerBlink->isActive());
  EXPECT_TRUE(form->stepButton(u"zocim"_s)->property("stepOpen").toBool());
  EXPECT_FALSE(form->stepButton(u"pskdin"_s)->property("stepOpen").toBool());
  // A step opens only when its window is there: the action step's is not connected here.
  for (const QString& tag : {u"zocim"_s, u"hiavim"_s, u"tezcoret"_s})
    EXPECT_TRUE(form->stepButton(tag)->isEnabled()) << tag.toStdString();
  EXPECT_FALSE(form->stepButton(u"peolot"_s)->isEnabled());

  form->stepButton(u"hiavim"_s)->trigger();
  settle();
  FormHiavim* debtor = loadedForm<FormHiavim>();
  ASSERT_NE(debtor, nullptr);
  EXPECT_TRUE(debtor->isVisible());
  EXPECT_EQ(debtor->PvsForm.data(), form);
  EXPECT_EQ(debtor->LabelTikNum->text(), u"000005"_s);
  EXPECT_EQ(debtor->MyMaskEdBox(0)->boxText(), u"01"_s);
  EXPECT_EQ(loadedForm<FormHiavim>()->mode(), u"Add"_s);
  debtor->close();
  form->stepButton(u"tezcoret"_s)->trigger();
  settle();
  FormDiary* diary = loadedForm<FormDiary>();
  ASSERT_NE(diary, nullptr);
  EXPECT_TRUE(diary->isVisible());
  EXPECT_EQ(diary->PvsForm.data(), form);
  EXPECT_EQ(diary->findChild<MaskEdBox*>(u"MyMaskEdBox(2)"_s)->boxText(), u"000005"_s);
  EXPECT_EQ(diary->findChild<MaskEdBox*>(u"MyMaskEdBox(0)"_s)->boxText(), u"01/05/2024"_s);
  EXPECT_EQ(loadedForm<FormDiary>()->mode(), u"Add"_s);
  diary->close();
  settle();

  // Delete is refused in Add mode, also after the save.
  shown_.clear();
  form->CmdDelClick();
  EXPECT_TRUE(shown_.empty());
}

// A number typed in the new-file window under which a principal remains without its file is
// taken as an existing file's is: the next free number is offered and no file is written.
TEST_F(FileWindowsTest, ATypedNumberWhoseRowsRemainIsOfferedTheNextAndNotSaved) {
  allowInData(test::DataRule::KnownFile,
              "a principal left behind under a number the register no longer holds");
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסקי דין')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לוי', 'רון')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES "
          "('000011', '01', '01', 5000, '2024-01-01')"_s);
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  FormFiles* form = FormFiles::OpenNewFile(&main);
  ASSERT_NE(form, nullptr);
  activate(form);
  answer_ = MsgNo;
  typeAndLeave(form->MyMaskEdBox[0], u"000011"_s);
  typeAndLeave(form->MyMaskEdBox[1], u"02"_s);
  typeAndLeave(form->MyMaskEdBox[2], u"7"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u"מספר תיק קיים,המערכת מציעה לך מספר (000012) האם לקבל אותו?"_s});
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 0);
}

TEST_F(FileWindowsTest, TheExecutionOfficeNumberReadsLeftToRightAsItIsPrinted) {
  QWidget main;
  FormFiles* form = FormFiles::OpenNewFile(&main);
  ASSERT_NE(form, nullptr);
  activate(form);
  // Office, serial, year and check digit from the left, as in 01-12345-67-8.
  int left = -1;
  for (int box = 4; box <= 7; ++box) {
    const int x = form->MyMaskEdBox[box]->mapToGlobal(QPoint(0, 0)).x();
    EXPECT_GT(x, left) << "box " << box;
    left = x;
  }
}

// Where each box, picker and button of the window stands for a click: its top and the edge it
// starts from, the right one in the right-to-left window.
QMap<QString, QString> clickPlaces(QWidget* window) {
  QMap<QString, QString> places;
  for (QWidget* box : window->findChildren<QWidget*>())
    if ((qobject_cast<QLineEdit*>(box) || qobject_cast<QAbstractButton*>(box) || qobject_cast<QToolBar*>(box)) &&
        box->isVisible() && !box->objectName().isEmpty() && !box->objectName().startsWith(u"qt_"_s)) {
      const QPoint at = box->mapToGlobal(QPoint(box->width() - 1, 0));
      places.insert(box->objectName(), u"%1,%2 %3 wide"_s.arg(at.x()).arg(at.y()).arg(box->width()));
    }
  return places;
}

TEST_F(FileWindowsTest, TypesAndNamesThatComeAndGoMoveNoBoxAndKeepTheWindowsSize) {
  // Names longer than the window had room for.
  mainSql(
      u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות ושיקים שחוללו ללא כיסוי מספיק בחשבון'),"
      " ('07', 'תביעה על סכום קצוב'), ('77', 'בנק'), ('02', 'פסק דין')"_s);
  mainSql(
      u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'חברת הביטוח והפיננסים המאוחדת בעמ', "
      "'סניף ראשי')"_s);
  mainSql(
      u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000003', 'משרד עורכי הדין כהן לוי ושות', "
      "'אברהם')"_s);
  QWidget main;
  FormFiles* form = FormFiles::OpenNewFile(&main);
  ASSERT_NE(form, nullptr);
  activate(form);
  // Where the program puts it, across the main window's middle.
  form->move(200, 30);
  settle();
  const QRect opened = form->geometry();
  const QMap<QString, QString> places = clickPlaces(form);
  // Each type in turn shows the court's row (01, 07, 77), the claim's rows (07) or neither, and
  // its name beside the box; the client's and the lawyer's names come beside theirs.
  const std::pair<int, QString> typed[] = {{1, u"01"_s}, {1, u"02"_s}, {2, u"000007"_s}, {8, u"000003"_s},
                                           {1, u"07"_s}, {1, u"77"_s},  {1, u"02"_s},     {1, u"01"_s}};
  for (const auto& [box, text] : typed) {
    typeAndLeave(form->MyMaskEdBox[box], text);
    const std::string trace = u"after %1 in box %2"_s.arg(text).arg(box).toStdString();
    EXPECT_EQ(form->geometry(), opened) << trace;
    const QMap<QString, QString> now = clickPlaces(form);
    for (auto at = places.cbegin(); at != places.cend(); ++at)
      if (now.contains(at.key())) {
        EXPECT_EQ(now.value(at.key()), at.value()) << at.key().toStdString() << " " << trace;
      }
  }
  EXPECT_TRUE(form->MyMaskEdBox[10]->isVisible());
  EXPECT_TRUE(form->LabelLakoh->text().startsWith(u"חברת הביטוח"_s));
  EXPECT_TRUE(form->LabelAdv->text().startsWith(u"משרד עורכי הדין"_s));
}

// A client's name shows as it was stored, beside its box and, cut there, whole in the tip: marks
// typed into the name are neither read as formatting nor lost.
TEST_F(FileWindowsTest, TheClientsNameAndItsTipShowTheStoredNameAsTyped) {
  const QString name = u"<b>Cohen</b> Levi Insurance and Finance Holdings Group of Companies Ltd"_s;
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', ?, 'Main')"_s, {name});
  file(u"000001"_s, u"000007"_s);
  QPointer<FormFiles> form = openFileWindow(u"000001"_s);
  ASSERT_TRUE(form);
  const QString shown = test::DrawnLines(form->LabelLakoh).join(u' ');
  EXPECT_TRUE(shown.contains(u"b>Cohen</b"_s)) << shown.toStdString();

  ASSERT_LT(form->LabelLakoh->width(), form->LabelLakoh->fontMetrics().horizontalAdvance(form->LabelLakoh->text()));
  const QPoint at = form->LabelLakoh->rect().center();
  QHelpEvent help(QEvent::ToolTip, at, form->LabelLakoh->mapToGlobal(at));
  QApplication::sendEvent(form->LabelLakoh, &help);
  settle();
  QWidget* tip = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->inherits("QTipLabel") && w->isVisible()) tip = w;
  ASSERT_NE(tip, nullptr);
  const QString tipShown = test::DrawnLines(tip).join(u' ');
  EXPECT_TRUE(tipShown.contains(u"b>Cohen</b"_s)) << tipShown.toStdString();
  EXPECT_TRUE(tipShown.contains(u"Companies Ltd"_s)) << tipShown.toStdString();
}

TEST_F(FileWindowsTest, AnUpdateGuardsTheTypeAndADeleteTakesEverythingOfTheFile) {
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  EXPECT_FALSE(FormFiles::OpenExistingFile(&main));
  EXPECT_EQ(prompts(), QStringList{u"אין תיקים במערכת"_s});

  shown_.clear();
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות'), ('02', 'פסק דין')"_s);
  file(u"000001"_s, u"000007"_s, u"01"_s);
  file(u"000002"_s, u"000007"_s, u"00"_s);
  mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
  context().file.CurTikNum = u"000001"_s;
  ASSERT_TRUE(FormFiles::OpenExistingFile(&main));
  QPointer<FormFiles> form = loadedForm<FormFiles>();
  ASSERT_TRUE(form);
  activate(form);
  EXPECT_EQ(loadedForm<FormFiles>()->mode(), u"Update"_s);
  EXPECT_EQ(form->MyMaskEdBox[1]->boxText(), u"01"_s);
  EXPECT_EQ(form->ComboStatus->currentText(), u"פעיל"_s);

  // The rest works on the window the refusal keeps open: without the refusal the test stops here.
  form->MyMaskEdBox[1]->setBoxText(u"02"_s);
  form->CmdOkClick();
  settle();
  ASSERT_EQ(prompts(),
            QStringList{u"בתיק זה יש קיים קרנות. יש למחוק קרנות אלה לפני שמעדכנים את סוג התיק!"_s});
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000001'"_s).toString(), u"01"_s);

  // Another existing file typed into the number box loads it; a missing one is refused.
  shown_.clear();
  typeAndLeave(form->MyMaskEdBox[0], u"9"_s);
  EXPECT_EQ(prompts(), QStringList{u"מספר תיק לא קיים,לא חוקי !!"_s});
  shown_.clear();
  typeAndLeave(form->MyMaskEdBox[0], u"2"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000002"_s);
  EXPECT_EQ(form->MyMaskEdBox[1]->boxText(), u"00"_s);
  context().file.CurTikNum = u"000001"_s;
  form->GetFields(u"000001"_s);

  form->CmdDelClick();
  EXPECT_EQ(prompts().last(), u"האם ברצונך למחוק תיק זה ?"_s);
  settle();
  EXPECT_EQ(loadedForm<FormFiles>(), nullptr);
  EXPECT_EQ(context().file.CurTikNum, u"000000"_s);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 1);
  EXPECT_EQ(
      scalar(u"SELECT count(*) FROM HIAVIM"_s).toInt() + scalar(u"SELECT count(*) FROM CHECKS"_s).toInt(), 0);
}

// File 000001 (type 02) has a fee, expenses and a payment of action list "01". Type 09 keeps
// list "09", where only the payment's code is listed too: the change would drop the fee and the
// expenses from the file's balance, letters and requests, so it is refused naming them, and the
// type stays. Type 03 shares list "01": its change is saved.
TEST_F(FileWindowsTest, ATypeChangeThatWouldDropTheFilesActionsIsRefusedNamingThem) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין'), ('03', 'שיקים'), ('09', 'כללי')"_s);
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01', '028', 'שכר טרחה', 'ח', 'sc'),"
          " ('01', '086', 'הוצאות', 'ח', 'hz'), ('01', '080', 'תשלום', 'ז', 'ts'), ('09', '080', 'תשלום', 'ז', 'ts')"_s);
  file(u"000001"_s, u"000007"_s, u"02"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, SCOM) VALUES"
          " ('000001', '00002', '086', '2024-02-01', 200), ('000001', '00001', '028', '2024-01-01', 1000),"
          " ('000001', '00003', '080', '2024-03-01', 500)"_s);
  QPointer<FormFiles> form = openFileWindow(u"000001"_s);
  ASSERT_TRUE(form);
  const auto typeAndSave = [&](const QString& type) {
    shown_.clear();
    test::typeOver(form->MyMaskEdBox[1], type);
    QTest::keyClick(form->MyMaskEdBox[1], Qt::Key_Tab);
    settle();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
  };
  typeAndSave(u"09"_s);
  ASSERT_EQ(shown_.size(), 1u) << prompts().join(u" | "_s).toStdString();
  const QString refusal = shown_.front().prompt;
  EXPECT_TRUE(refusal.contains(u"00001 - 01/01/2024 - 028 שכר טרחה\n00002 - 01/02/2024 - 086 הוצאות\n"_s))
      << refusal.toStdString();
  EXPECT_FALSE(refusal.contains(u"080"_s)) << "the payment keeps its code in list 09";
  EXPECT_EQ(scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000001'"_s).toString(), u"02"_s);
  ASSERT_TRUE(form && form->isVisible());

  typeAndSave(u"03"_s);
  EXPECT_EQ(prompts(), QStringList{u" עדכון התיק התבצע בהצלחה!!"_s});
  EXPECT_EQ(scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000001'"_s).toString(), u"03"_s);
}

// The office clicks a box, selects what it holds and types over it.
void typeOver(QLineEdit* box, const QString& text) {
  QTest::mouseClick(box, Qt::LeftButton);
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  for (QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
}

// The file window holds the file's own columns as it read them. Another workstation changed one
// of them while the office typed a new key word: the first OK writes nothing and says what
// changed, the window takes the stored value in and keeps the typed word, and the second OK
// saves both. A column the window neither shows nor writes (a balance the client report
// stores) is no conflict: the first OK saves and keeps it.
TEST_F(FileWindowsTest, AFileChangedElsewhereIsTakenInKeepingTheTypedWork) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  const struct {
    const char* column;
    QVariant value;
    QString told;    // what the first OK says; empty: it saves
    QString stored;  // TikHozlp|MAFTEH|REM|SIMON1|KEREN after the last OK
  } cases[] = {
      {"REM", u"תוקן שם"_s, u"שונו שם: הערות."_s, u"0100005194|חדש|תוקן שם|0|"_s},
      {"TikHozlp", u"0200777142"_s, u"שונו שם: תיק הוצל\"פ."_s, u"0200777142|חדש|הערה|0|"_s},
      {"SIMON1", u"3"_s, u"שונו שם: מצב תיק."_s, u"0100005194|חדש|הערה|3|"_s},
      // Typed here and changed there: the typed word stands, and the office is told so.
      {"MAFTEH", u"שם"_s, u"(במקום מה שנשמר שם: מילת מפתח)"_s, u"0100005194|חדש|הערה|0|"_s},
      {"KEREN", 500.0, QString(), u"0100005194|חדש|הערה|0|500"_s},
  };
  const auto stored = [this] {
    QStringList values;
    const QVariantList row = Database::open(mainDb())
                                 .query(u"SELECT TikHozlp, MAFTEH, REM, SIMON1, KEREN FROM TIKIM "
                                        "WHERE TikNum = '000001'"_s)
                                 .rows()
                                 .value(0);
    for (const QVariant& v : row) values << v.toString();
    return values.join(u'|');
  };
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, MAFTEH, REM, SIMON1) VALUES "
            "('000001', '02', '000007', '0100005194', 'מפתח', 'הערה', '0')"_s);
    context().file.CurTikNum = u"000001"_s;
    ASSERT_TRUE(FormFiles::OpenExistingFile(&main));
    QPointer<FormFiles> form = loadedForm<FormFiles>();
    activate(form);
    typeOver(form->MyText[1], u"חדש"_s);
    ASSERT_EQ(test::otherStation(mainDb(), u"UPDATE TIKIM SET %1 = ?"_s.arg(QLatin1String(c.column)), {c.value}),
              1);
    const QString before = stored();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    if (!c.told.isEmpty()) {
      ASSERT_FALSE(shown_.empty());
      EXPECT_TRUE(shown_.back().prompt.contains(u"שונתה"_s) && shown_.back().prompt.contains(c.told))
          << shown_.back().prompt.toStdString();
      EXPECT_EQ(stored(), before) << "the other's edit was overwritten";
      ASSERT_TRUE(form && form->isVisible());
      EXPECT_EQ(form->MyText[1]->text(), u"חדש"_s);
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      settle();
    }
    EXPECT_EQ(prompts(), QStringList{u" עדכון התיק התבצע בהצלחה!!"_s});
    EXPECT_EQ(stored(), c.stored);
    if (form) form->close();
    settle();
  }
}

// A file shown with its keyword changed: OK clicked after a look at its number box saves the change,
// and OK clicked over another file's number typed in the box is refused in Hebrew with the change
// still in the window. Neither loads a file over the change and saves it under a success.
TEST_F(FileWindowsTest, AChangedFileIsNeitherReloadedNorSavedAsAnotherAtOk) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  mainSql(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, MAFTEH, SIMON1) VALUES "
      "('000001', '02', '000007', 'ראשון', '0'), ('000002', '02', '000007', 'שני', '0')"_s);
  const auto keywords = [this] {
    QStringList out;
    for (const QVariantList& r :
         Database::open(mainDb()).query(u"SELECT TikNum, MAFTEH FROM TIKIM ORDER BY TikNum"_s).rows())
      out << r.at(0).toString() + u'|' + r.at(1).toString();
    return out;
  };
  QPointer<FormFiles> form = openFileWindow(u"000001"_s);
  ASSERT_NE(form, nullptr);
  typeOver(form->MyText[1], u"חדש"_s);
  typeOver(form->MyMaskEdBox[0], u"000002"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"המספר 000002"_s) &&
              shown_.back().prompt.contains(u"לא נשמר דבר"_s))
      << shown_.back().prompt.toStdString();
  EXPECT_EQ(keywords(), (QStringList{u"000001|ראשון"_s, u"000002|שני"_s}));
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(form->MyText[1]->text(), u"חדש"_s);
  typeOver(form->MyMaskEdBox[0], u"000001"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u" עדכון התיק התבצע בהצלחה!!"_s});
  EXPECT_EQ(keywords(), (QStringList{u"000001|חדש"_s, u"000002|שני"_s}));
}

// The contract text of a fixed-sum file emptied in the window is stored empty.
TEST_F(FileWindowsTest, AnEmptiedContractTextIsStoredEmpty) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('07', 'סכום קצוב')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1, TVEA_HOZI) VALUES "
          "('000001', '07', '000007', '0', 'חוזה ישן')"_s);
  context().file.CurSogTik = u"07"_s;
  QPointer<FormFiles> form = openFileWindow(u"000001"_s);
  ASSERT_TRUE(form);
  ASSERT_EQ(form->TextHozi->text(), u"חוזה ישן"_s);
  QTest::mouseClick(form->TextHozi, Qt::LeftButton);
  QTest::keyClick(form->TextHozi, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form->TextHozi, Qt::Key_Delete);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u" עדכון התיק התבצע בהצלחה!!"_s});
  EXPECT_EQ(scalar(u"SELECT TVEA_HOZI FROM TIKIM"_s).toString(), QString());
}

// A file given to another client in the file window takes its documents along, as the moves
// between clients do: the card lists a file's documents by the file's client. The other file of
// the old client keeps its own.
TEST_F(FileWindowsTest, AFileGivenToAnotherClientTakesItsDocuments) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לוי', 'רון'), ('000012', 'כהן', 'דנה')"_s);
  file(u"000003"_s, u"000007"_s);
  file(u"000001"_s, u"000007"_s);
  mainSql(u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG) VALUES (1, 7, '000003', '0001', '3'),"
          " (2, 7, '000001', '0001', '3'), (3, 7, '000001', '0002', '3'), (4, 7, '000003', '0002', '3')"_s);
  const auto docs = [this] {
    return scalar(u"SELECT group_concat(REC_NO || ':' || TIK || ':' || CARD) FROM (SELECT * FROM DOCS ORDER BY REC_NO)"_s)
        .toString();
  };
  QPointer<FormFiles> form = openFileWindow(u"000001"_s);
  ASSERT_TRUE(form);

  // Saved with its client unchanged: nothing moves.
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(docs(), u"1:000003:7,2:000001:7,3:000001:7,4:000003:7"_s);

  ASSERT_TRUE(FormFiles::OpenExistingFile(&main_));
  form = loadedForm<FormFiles>();
  activate(form);
  shown_.clear();
  QTest::mouseClick(form->MyMaskEdBox[2], Qt::LeftButton);
  typeAndLeave(form->MyMaskEdBox[2], u"12"_s);
  EXPECT_EQ(form->LabelLakoh->text(), u"כהן דנה"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u" עדכון התיק התבצע בהצלחה!!"_s});
  EXPECT_EQ(scalar(u"SELECT group_concat(TikNum || ':' || LAKOHNUM) FROM (SELECT * FROM TIKIM ORDER BY TikNum)"_s)
                .toString(),
            u"000001:000012,000003:000007"_s);
  EXPECT_EQ(docs(), u"1:000003:7,2:000001:12,3:000001:12,4:000003:7"_s);
}

// A lawyer typed into the file window that the office adds and then cancels is not named there,
// and the file is not saved with a lawyer the office does not have.
TEST_F(FileWindowsTest, ALawyerCancelledInTheLawyerWindowIsNeitherNamedNorSaved) {
  fileLinks().addLawyer = [](QWidget* caller, QLineEdit* box, QLabel* label, const QString& number) {
    OpenPersonEntryToAdd(caller, box, label, PickTable{ctx().paths.MainMdbPath, u"ADVOCATE"_s}, number,
                         [] { return formInstance<FormAdv>(); });
  };
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1, AodNum) VALUES "
          "('000001', '02', '000007', '0', '000000')"_s);
  QPointer<FormFiles> form = openFileWindow(u"000001"_s);
  ASSERT_TRUE(form);
  answer_ = MsgYes;
  typeOver(form->MyMaskEdBox[8], u"9"_s);
  QTest::keyClick(form->MyMaskEdBox[8], Qt::Key_Tab);
  settle();
  QPointer<FormAdv> lawyer = loadedForm<FormAdv>();
  ASSERT_TRUE(lawyer && lawyer->isVisible()) << prompts().join(u" / "_s).toStdString();
  lawyer->MyText[0]->setText(u"טיוטה"_s);
  lawyer->MyText[1]->setText(u"חדש"_s);
  QTest::mouseClick(lawyer->CmdCancel, Qt::LeftButton);
  settle();
  EXPECT_EQ(form->LabelAdv->text(), QString()) << "a lawyer never saved is named";
  shown_.clear();
  activate(form);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"אינו קיים"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(scalar(u"SELECT AodNum FROM TIKIM"_s).toString(), u"000000"_s);
  EXPECT_EQ(scalar(u"SELECT COUNT(*) FROM ADVOCATE"_s).toInt(), 0);
}

// A code box left with a code its table lacks asks to open the code; the office answers yes
// and cancels the code window. OK refuses the file as the box would have: a file is not saved
// under a type, an execution office or a court that the office does not have.
TEST_F(FileWindowsTest, ACodeCancelledInTheCodeWindowIsNotSaved) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות')"_s);
  mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01', 'תל אביב')"_s);
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('01', 'שלום')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לוי', 'רון')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1, TikHozlp, SOGBITMISH) VALUES "
          "('000001', '01', '000007', '0', '0100000000', '01')"_s);
  struct Case {
    int box;
    QString column;
  } cases[] = {{1, u"Sog_Tik"_s}, {4, u"substr(TikHozlp, 1, 2)"_s}, {10, u"SOGBITMISH"_s}};
  for (const Case& c : cases) {
    QPointer<FormFiles> form = openFileWindow(u"000001"_s);
    ASSERT_TRUE(form);
    answer_ = MsgYes;
    ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(form->MyMaskEdBox[c.box], u"55"_s))
        << c.box << prompts().join(u" / "_s).toStdString();
    shown_.clear();
    activate(form);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown_.empty()) << c.box;
    EXPECT_EQ(scalar(u"SELECT %1 FROM TIKIM"_s.arg(c.column)).toString(), u"01"_s) << c.box;
    mainSql(u"UPDATE TIKIM SET Sog_Tik = '01', TikHozlp = '0100000000', SOGBITMISH = '01'"_s);
  }
}

// The linked file goes out to the bank with the file: a number of no file is refused by OK as
// leaving the box refuses it, also when the box was never left, or left while the file search
// opened by F2 still stood behind the window (the checks of the boxes wait for a search then).
TEST_F(FileWindowsTest, ALinkedFileTheOfficeLacksIsNotSaved) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01', 'שטרות')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לוי', 'רון')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1, TikMikoshar) VALUES "
          "('000001', '01', '000007', '0', '000002'), ('000002', '01', '000007', '0', '000000')"_s);
  const struct {
    const char* road;
    bool searchFirst;
  } roads[] = {{"typed, OK pressed", false}, {"left after F2", true}};
  for (const auto& r : roads) {
    SCOPED_TRACE(r.road);
    QPointer<FormFiles> form = openFileWindow(u"000001"_s);
    ASSERT_TRUE(form);
    MaskEdBox* linked = form->MyMaskEdBox[9];
    if (r.searchFirst) {
      linked->setFocus();
      QTest::keyClick(linked, Qt::Key_F2);
      settle();
      ASSERT_TRUE(loadedForm<FormIndexFiles>() && loadedForm<FormIndexFiles>()->isVisible());
      activate(form);
    }
    typeOver(linked, u"000999"_s);
    if (r.searchFirst) QTest::keyClick(linked, Qt::Key_Tab);
    settle();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.startsWith(u"תיק מקושר מס' 000999"_s)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(scalar(u"SELECT TikMikoshar FROM TIKIM WHERE TikNum = '000001'"_s).toString(), u"000002"_s);
    EXPECT_EQ(QApplication::focusWidget(), linked);
    delete loadedForm<FormIndexFiles>();
    if (form) form->close();
    settle();
  }
}

// A client number the file window lacks, answered "yes": the client window opens to add a
// client. Cancelled there, the file is not saved under a client the office does not have. With
// the phone book's add form (a contact) open meanwhile, the client window is that same form:
// what it adds for the file window is a client, that the client list shows.
TEST_F(FileWindowsTest, AClientAddedFromTheFileWindowIsAClientAndOneCancelledIsNotSaved) {
  fileLinks().addClient = [](QWidget* caller, QLineEdit* box, QLabel* label, const QString& number, bool) {
    OpenPersonEntryToAdd(caller, box, label, PickTable{ctx().paths.MainMdbPath, u"LAKOH"_s}, number,
                         [] { return formInstance<FormLakoh>(); });
  };
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  const struct {
    const char* name;
    bool phoneBookOpen;
    bool cancelled;
    QString fileClient;    // the file's LAKOHNUM after the file's OK
    QStringList client55;  // NUM|LNAME|Simon2 of client 000055
  } cases[] = {
      {"cancelled", false, true, u"000007"_s, {}},
      {"over the phone book's contact", true, false, u"000055"_s, {u"000055|לקוח|0"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM LAKOH"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES ('000007', 'כהן', 'דן', '0')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1, AodNum) VALUES "
            "('000001', '02', '000007', '0', '000000')"_s);
    if (c.phoneBookOpen) {
      FormPhoneBook::OpenFromMain()->AddLakoh();
      settle();
      ASSERT_EQ(loadedForm<FormLakoh>()->LakohKind, 1);
    }
    QPointer<FormFiles> form = openFileWindow(u"000001"_s);
    ASSERT_TRUE(form);
    answer_ = MsgYes;
    typeOver(form->MyMaskEdBox[2], u"55"_s);
    QTest::keyClick(form->MyMaskEdBox[2], Qt::Key_Tab);
    settle();
    QPointer<FormLakoh> client = loadedForm<FormLakoh>();
    ASSERT_TRUE(client && client->isVisible()) << prompts().join(u" / "_s).toStdString();
    activate(client);
    typeOver(client->MyText[0], u"לקוח"_s);
    QTest::mouseClick(c.cancelled ? client->CmdCancel : client->CmdOk, Qt::LeftButton);
    settle();
    shown_.clear();
    activate(form);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    if (c.cancelled) {
      ASSERT_FALSE(shown_.empty());
      EXPECT_TRUE(shown_.front().prompt.contains(u"אינו קיים"_s)) << shown_.front().prompt.toStdString();
    }
    EXPECT_EQ(scalar(u"SELECT LAKOHNUM FROM TIKIM"_s).toString(), c.fileClient);
    QStringList stored;
    for (const QVariantList& row :
         Database::open(mainDb()).query(u"SELECT NUM, LNAME, Simon2 FROM LAKOH WHERE NUM = '000055'"_s).rows())
      stored << row.at(0).toString() + u'|' + row.at(1).toString() + u'|' + row.at(2).toString();
    EXPECT_EQ(stored, c.client55);
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
  }
}

// Two workstations correct one file's execution-office number. The number is one column in four
// boxes: the refused save takes the other's number in whole or keeps the typed one whole, never
// the typed serial inside the other's office, year and check digit. A check digit that does not
// fit the number is refused before it is stored.
TEST_F(FileWindowsTest, TheExecutionOfficeNumberIsTakenInOrKeptWholeAndItsCheckDigitChecked) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01', 'תל אביב'), ('02', 'ירושלים')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, SIMON1) VALUES "
          "('000001', '02', '000007', '0100005194', '0')"_s);
  const auto stored = [this] { return scalar(u"SELECT TikHozlp FROM TIKIM WHERE TikNum = '000001'"_s).toString(); };
  const auto shownNumber = [](FormFiles* f) {
    QStringList parts;
    for (int box = 4; box <= 7; ++box) parts << f->MyMaskEdBox[box]->boxText();
    return parts.join(u'-');
  };
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  context().file.CurTikNum = u"000001"_s;
  ASSERT_TRUE(FormFiles::OpenExistingFile(&main));
  QPointer<FormFiles> form = loadedForm<FormFiles>();
  activate(form);

  // The serial typed and OK pressed without leaving the year: the old check digit stays.
  typeOver(form->MyMaskEdBox[5], u"00123"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"ספרת הביקורת"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(stored(), u"0100005194"_s);

  // Leaving the year puts the digit right; meanwhile the other workstation stored its number.
  typeAndLeave(form->MyMaskEdBox[6], u"19"_s);
  EXPECT_EQ(shownNumber(form), u"01-00123-19-9"_s);
  ASSERT_EQ(test::otherStation(mainDb(), u"UPDATE TIKIM SET TikHozlp = '0200777144'"_s), 1);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"שונתה"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(stored(), u"0200777144"_s);
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(shownNumber(form), u"01-00123-19-9"_s) << "the typed number is kept whole";
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u" עדכון התיק התבצע בהצלחה!!"_s});
  EXPECT_EQ(stored(), u"0100123199"_s);
}

// The file was deleted at another workstation while the office typed: the OK writes nothing and
// says so, the typed file stays in the window as a new file, and the next OK adds it. Another
// file that took the number meanwhile is not written over: the add proposes the next number.
TEST_F(FileWindowsTest, AFileDeletedElsewhereKeepsTheTypedWorkAsANewFile) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  // The client the files are under: a file is saved only under a client the office has.
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'כהן')"_s);
  const struct {
    const char* name;
    QStringList meanwhile;
    QStringList after;  // TikNum|Sog_Tik|LAKOHNUM|MAFTEH|REM
  } cases[] = {
      {"deleted", {u"DELETE FROM TIKIM WHERE TikNum = '000001'"_s},
       {u"000001|02|000007|חדש|הערה"_s, u"000002|02|000007||"_s}},
      {"another took its number",
       {u"DELETE FROM TIKIM WHERE TikNum = '000001'"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, MAFTEH) VALUES ('000001', '02', '000009', 'אחר')"_s},
       {u"000001|02|000009|אחר|"_s, u"000002|02|000007||"_s, u"000003|02|000007|חדש|הערה"_s}},
  };
  const auto files = [this] {
    QStringList list;
    for (const QVariantList& row :
         Database::open(mainDb())
             .query(u"SELECT TikNum, Sog_Tik, LAKOHNUM, MAFTEH, REM FROM TIKIM ORDER BY TikNum"_s)
             .rows()) {
      QStringList values;
      for (const QVariant& v : row) values << v.toString();
      list << values.join(u'|');
    }
    return list;
  };
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, MAFTEH, REM, SIMON1) VALUES "
            "('000001', '02', '000007', 'מפתח', 'הערה', '0')"_s);
    file(u"000002"_s, u"000007"_s);
    context().file.CurTikNum = u"000001"_s;
    ASSERT_TRUE(FormFiles::OpenExistingFile(&main));
    QPointer<FormFiles> form = loadedForm<FormFiles>();
    activate(form);
    typeOver(form->MyText[1], u"חדש"_s);
    for (const QString& sql : c.meanwhile) test::otherStation(mainDb(), sql);
    const QStringList before = files();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(u"נמחקה"_s)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(files(), before);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText[1]->text(), u"חדש"_s);
    EXPECT_EQ(form->LabelAction->text(), u"קליטת תיק חדש"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    if (c.after.size() == 3) {
      EXPECT_EQ(prompts(), QStringList{u"מספר תיק קיים,המערכת מציעה לך מספר (000003) האם לקבל אותו?"_s});
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      settle();
    }
    EXPECT_EQ(prompts(), QStringList{u"קליטת התיק התבצעה בהצלחה!!"_s});
    EXPECT_EQ(files(), c.after);
    if (form) form->close();
    settle();
  }
}

// The file window deletes a file only as it read it. Changed meanwhile at another workstation in
// a field the window shows, the file and all that hangs on it stay, the window shows the file as
// it now stands and says so, and a second delete takes it. A column the window does not hold is
// no conflict. Deleted there, it counts as deleted; another file that took its number stays.
TEST_F(FileWindowsTest, AFileIsDeletedOnlyAsTheWindowShowedIt) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  const struct {
    const char* name;
    QStringList meanwhile;
    QString told;         // what the first delete says; empty: it deletes (or counts as deleted)
    QStringList after;    // TikNum|REM|debtors of the number, after the first delete
  } cases[] = {
      {"untouched", {}, {}, {}},
      {"changed in a field shown", {u"UPDATE TIKIM SET REM = 'תוקן שם'"_s}, u"שונו שם: הערות."_s,
       {u"000001|תוקן שם|1"_s}},
      {"changed in a column not held", {u"UPDATE TIKIM SET KEREN = 500"_s}, {}, {}},
      {"deleted", {u"DELETE FROM TIKIM"_s, u"DELETE FROM HIAVIM"_s}, {}, {}},
      {"another took its number",
       {u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000005', '02', '000009')"_s,
        u"DELETE FROM TIKIM WHERE TikNum = '000001'"_s, u"DELETE FROM HIAVIM"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, REM) VALUES ('000001', '02', '000009', 'אחר')"_s,
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s},
       {}, {u"000001|אחר|1"_s, u"000005||0"_s}},
  };
  const auto files = [this] {
    QStringList list;
    for (const QVariantList& row :
         Database::open(mainDb())
             .query(u"SELECT TikNum, REM, (SELECT count(*) FROM HIAVIM WHERE HIAVIM.TIKNUM = TIKIM.TikNum) "
                    "FROM TIKIM ORDER BY TikNum"_s)
             .rows()) {
      QStringList values;
      for (const QVariant& v : row) values << v.toString();
      list << values.join(u'|');
    }
    return list;
  };
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM HIAVIM"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, REM, SIMON1) VALUES "
            "('000001', '02', '000007', 'הערה', '0')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
    context().file.CurTikNum = u"000001"_s;
    ASSERT_TRUE(FormFiles::OpenExistingFile(&main));
    QPointer<FormFiles> form = loadedForm<FormFiles>();
    activate(form);
    // The office reads the remark (leaving the number box reads the file again).
    QTest::mouseClick(form->MyText[2], Qt::LeftButton);
    settle();
    for (const QString& sql : c.meanwhile) test::otherStation(mainDb(), sql);
    shown_.clear();
    QTest::mouseClick(form->CmdDel, Qt::LeftButton);
    settle();
    EXPECT_EQ(files(), c.after);
    if (c.told.isEmpty()) {
      EXPECT_EQ(prompts(), QStringList{u"האם ברצונך למחוק תיק זה ?"_s});
      EXPECT_TRUE(!form || !form->isVisible());
      EXPECT_EQ(context().file.CurTikNum, u"000000"_s);
    } else {
      ASSERT_FALSE(shown_.empty());
      EXPECT_TRUE(shown_.back().prompt.contains(u"לא נמחק"_s) && shown_.back().prompt.contains(c.told))
          << shown_.back().prompt.toStdString();
      ASSERT_TRUE(form && form->isVisible());
      EXPECT_EQ(form->MyText[2]->text(), u"תוקן שם"_s);
      // Having seen it, the office deletes it again.
      shown_.clear();
      QTest::mouseClick(form->CmdDel, Qt::LeftButton);
      settle();
      EXPECT_EQ(files(), QStringList{});
      EXPECT_TRUE(!form || !form->isVisible());
    }
    if (form) form->close();
    settle();
  }
}

TEST_F(FileWindowsTest, TheSearchFindsByNumberAndHandsAFileToTheLinkedFileBox) {
  file(u"000003"_s, u"000001"_s);
  file(u"000123"_s, u"000001"_s, u"05"_s);
  file(u"000200"_s, u"000001"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = '000044' WHERE TikNum = '000200'"_s);
  context().file.CurTikNum = u"000003"_s;
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  FormFiles::OpenExistingFile(&main);
  FormFiles* entry = loadedForm<FormFiles>();
  activate(entry);

  entry->MyMaskEdBox[9]->setFocus();
  settle();
  QTest::keyClick(entry->MyMaskEdBox[9], Qt::Key_F2);
  settle();
  // The file window, not the program, waits for its picker.
  EXPECT_TRUE(InPick(entry));
  FormIndexFiles* search = loadedForm<FormIndexFiles>();
  ASSERT_NE(search, nullptr);
  activate(search);
  EXPECT_EQ(search->ComboFind->currentIndex(), 1);
  EXPECT_TRUE(search->FrameFiles[1]->isVisible());

  search->ComboFind->setCurrentIndex(0);
  search->setKey(0);
  typeAndLeave(search->MyMaskEdBox[0], QString());
  search->MyMaskEdBox[0]->setFocus();
  search->MyMaskEdBox[0]->selectAll();
  QTest::keyClicks(search->MyMaskEdBox[0], u"124"_s);
  QTest::keyClick(search->MyMaskEdBox[0], Qt::Key_Return);
  settle();
  EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"TikNum"_s), u"000200"_s);
  EXPECT_EQ(QApplication::focusWidget(), search->DBGridFiles);

  search->MyMaskEdBox[0]->setBoxText(u"999999"_s);
  search->FindTik();
  EXPECT_EQ(prompts(), QStringList{u"אין תוצאות לחיפוש,נסה שוב !!"_s});
  EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"TikNum"_s), u"000200"_s);

  QTest::keyClick(search->DBGridFiles, Qt::Key_Return);
  settle();
  EXPECT_EQ(entry->MyMaskEdBox[9]->boxText(), u"000200"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000003"_s);
  EXPECT_EQ(context().office.CurAodNum, QString());

  // Closing gives the box the focus back.
  search->close();
  settle();
  EXPECT_EQ(QApplication::focusWidget(), entry->MyMaskEdBox[9]);
  EXPECT_FALSE(InPick(entry));
}

// The current file deleted since it became current: "עדכון תיק קיים" opens the highest file
// with its row loaded, never an update of a file that is gone; the execution-office card,
// which names its internal file, is told the file is gone and no other file opens.
TEST_F(FileWindowsTest, ACurrentFileDeletedSinceOpensTheHighestOrIsSaidWhenNamed) {
  file(u"000003"_s, u"000001"_s);
  file(u"000010"_s, u"000001"_s, u"03"_s);
  QPointer<FormFiles> form = openFileWindow(u"000007"_s);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->MyMaskEdBox[0]->boxText(), u"000010"_s);
  EXPECT_EQ(form->MyMaskEdBox[1]->boxText(), u"03"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000010"_s);
  form->close();
  settle();
  shown_.clear();
  context().file.CurTikNum = u"000007"_s;
  context().file.CurSogTik = u"00"_s;
  EXPECT_FALSE(FormFiles::OpenExistingFile(nullptr, /*named=*/true));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"000007"_s)) << shown_[0].prompt.toStdString();
  EXPECT_EQ(context().file.CurTikNum, u"000007"_s);
}

TEST_F(FileWindowsTest, TheMainWindowsIndexSetsTheCurrentFileAndOpensTheCard) {
  file(u"000010"_s, u"000001"_s, u"03"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = '000044', SIMON1 = '1' WHERE TikNum = '000010'"_s);
  QWidget* cardOpener = nullptr;
  fileLinks().showFileCard = [&](QWidget* opener) { cardOpener = opener; };
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  FormIndexFiles* search = FormIndexFiles::OpenFromMain(&main);
  activate(search);
  search->FillLabels();
  EXPECT_EQ(search->LabelStatus->text(), u"סגור"_s);
  search->Choose();
  EXPECT_EQ(cardOpener, search);
  EXPECT_EQ(context().file.CurTikNum, u"000010"_s);
  EXPECT_EQ(context().file.CurSogTik, u"03"_s);
  EXPECT_EQ(context().office.CurAodNum, u"000044"_s);
  search->close();
  settle();
}

// The current lawyer signs what is produced next for the file (the execution requests take it
// when the file names none): a file without a lawyer chosen after one with a lawyer leaves the
// office's own lawyer current, not the lawyer of the file chosen before it.
TEST_F(FileWindowsTest, AFileWithoutALawyerLeavesTheOfficesLawyerCurrentNotThePreviousFiles) {
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('000007')"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000007', 'גולן', 'אבי'), ('000044', 'ברק', 'דנה')"_s);
  file(u"000010"_s, u"000001"_s, u"03"_s);
  file(u"000011"_s, u"000001"_s, u"03"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = '000044' WHERE TikNum = '000010'"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000011'"_s, {QVariant()});
  file(u"000012"_s, u"000001"_s, u"03"_s);
  mainSql(u"UPDATE TIKIM SET AodNum = '  ' WHERE TikNum = '000012'"_s);
  fileLinks().showFileCard = [](QWidget*) {};
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  FormIndexFiles* search = FormIndexFiles::OpenFromMain(&main);
  activate(search);
  const auto choose = [&](const QString& tik) {
    for (int row = 0; row < search->DataIndex->rowCount(); ++row)
      if (search->DataIndex->recordsetAt(row).text(u"TikNum"_s) == tik)
        search->DBGridFiles->setCurrentIndex(search->DataIndex->index(row, 0));
    ASSERT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"TikNum"_s), tik);
    search->Choose();
  };
  choose(u"000010"_s);
  EXPECT_EQ(context().office.CurAodNum, u"000044"_s);
  choose(u"000011"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000011"_s);
  EXPECT_EQ(context().office.CurAodNum, u"000007"_s);
  // A blank lawyer number is no lawyer either.
  choose(u"000010"_s);
  choose(u"000012"_s);
  EXPECT_EQ(context().office.CurAodNum, u"000007"_s);
  search->close();
  settle();
}

TEST_F(FileWindowsTest, TheSearchFollowsTypingAndReadsMoreFilesAtEitherEndOfTheGrid) {
  // More files than the grid reads at once, keywords in the reverse order of the numbers.
  const int files = 3 * IndexPageModel::kPage;
  for (int i = 1; i <= files; ++i) {
    const QString tik = u"%1"_s.arg(i, 6, 10, QLatin1Char('0'));
    file(tik, u"000001"_s);
    mainSql(u"UPDATE TIKIM SET MAFTEH = ? WHERE TikNum = ?"_s, {u"מפתח%1"_s.arg(files + 1 - i, 3, 10, QLatin1Char('0')), tik});
  }
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  FormIndexFiles* search = FormIndexFiles::OpenFromMain(&main);
  activate(search);
  search->ComboFind->setCurrentIndex(4);
  search->setKey(4);
  auto current = [search] { return search->DataIndex->recordsetAt(search->currentRow()).text(u"TikNum"_s); };
  auto typeAndPause = [&](const QString& text) {
    search->MyText[1]->selectAll();
    // Hebrew letters as a keyboard sends them: the key press carries the text.
    for (QChar c : text) QTest::sendKeyEvent(QTest::Click, search->MyText[1], Qt::Key_unknown, QString(c), {});
    EXPECT_TRUE(test::waitForTimers(search)) << "the search after the pause in typing";
    settle();
  };

  typeAndPause(u"מפתח15"_s);
  EXPECT_EQ(current(), u"%1"_s.arg(files + 1 - 150, 6, 10, QLatin1Char('0'))) << "the first keyword at or after the text";
  EXPECT_EQ(QApplication::focusWidget(), search->MyText[1]);
  EXPECT_LT(search->DataIndex->rowCount(), files);
  const QString found = current();
  typeAndPause(u"תתת"_s);
  EXPECT_EQ(current(), found) << "typing past the last keyword leaves the grid";
  EXPECT_EQ(prompts(), QStringList{});

  // Scrolled to either end, the grid reads on until every file is in it, the current one kept.
  for (int i = 0; i < 10; ++i) {
    search->DBGridFiles->scrollToTop();
    settle();
    search->DBGridFiles->scrollToBottom();
    settle();
  }
  ASSERT_EQ(search->DataIndex->rowCount(), files);
  EXPECT_EQ(search->DataIndex->recordsetAt(0).text(u"TikNum"_s), u"%1"_s.arg(files, 6, 10, QLatin1Char('0')));
  EXPECT_EQ(search->DataIndex->recordsetAt(files - 1).text(u"TikNum"_s), u"000001"_s);
  EXPECT_EQ(current(), found);

  // Enter or the find button still says when nothing is found.
  search->FindTik();
  EXPECT_EQ(prompts(), QStringList{u"אין תוצאות לחיפוש,נסה שוב !!"_s});
  EXPECT_EQ(current(), found);
}

TEST_F(FileWindowsTest, TheTransferListRefusesDuplicatesAndMovesTheTickedFiles) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001', 'ישן', 'לקוח')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000002', 'חדש', 'לקוח')"_s);
  file(u"000010"_s, u"000001"_s);
  file(u"000011"_s, u"000001"_s);
  file(u"000012"_s, u"000009"_s);
  FormChangeData* form = formInstance<FormChangeData>();
  activate(form);
  EXPECT_TRUE(form->FrameLakoh->isVisible());
  form->MaskEdBoxLakoh[0]->setBoxText(u"000001"_s);
  form->CmdFilterClick();
  EXPECT_EQ(form->DataIndex->rowCount(), 2);
  EXPECT_EQ(form->LabelLakoh->text(), u"ישן לקוח"_s);

  form->CmdAddFromListClick();
  form->CmdAddFromListClick();
  EXPECT_EQ(prompts(), QStringList{u"תיק קיים כבר ברשימה!"_s});
  EXPECT_EQ(form->LabelCountFiles->text(), u"1"_s);
  form->CmdAddAllClick();
  ASSERT_EQ(form->ListChange->count(), 2);
  EXPECT_EQ(form->ListChange->item(0)->text(), u"000010"_s);
  form->ListChange->item(1)->setCheckState(Qt::Unchecked);

  shown_.clear();
  form->CmdStartClick();
  EXPECT_EQ(prompts(), QStringList{u"לא ציינת מס' לקוח חדש!"_s});
  shown_.clear();
  form->MaskEdBoxLakoh[1]->setBoxText(u"000002"_s);
  form->CmdStartClick();
  EXPECT_EQ(prompts(), QStringList{u"העברת התיקים הסתיימה בהצלחה!"_s});
  EXPECT_EQ(
      scalar(u"SELECT group_concat(LAKOHNUM) FROM (SELECT LAKOHNUM FROM TIKIM ORDER BY TikNum)"_s).toString(),
      u"000002,000001,000009"_s);
}

// The move says what it moved: with no file ticked it moves nothing and says so, and a ticked
// file deleted meanwhile is not counted as moved.
TEST_F(FileWindowsTest, TheMoveOfChosenFilesTellsWhatItMoved) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001', 'ישן', 'לקוח'), ('000002', 'חדש', 'לקוח')"_s);
  file(u"000010"_s, u"000001"_s);
  file(u"000011"_s, u"000001"_s);
  FormChangeData* form = formInstance<FormChangeData>();
  activate(form);
  typeOver(form->MaskEdBoxLakoh[0], u"1"_s);
  QTest::mouseClick(form->CmdFilter, Qt::LeftButton);
  settle();
  QTest::mouseClick(form->CmdAddAll, Qt::LeftButton);
  settle();
  ASSERT_EQ(form->ListChange->count(), 2);
  typeOver(form->MaskEdBoxLakoh[1], u"2"_s);
  const auto owners = [&] {
    return scalar(u"SELECT group_concat(TikNum || ':' || LAKOHNUM) FROM (SELECT * FROM TIKIM ORDER BY TikNum)"_s)
        .toString();
  };

  // Both unticked, by the space bar on each.
  form->ListChange->setFocus();
  for (int i = 0; i < 2; ++i) {
    form->ListChange->setCurrentRow(i);
    QTest::keyClick(form->ListChange, Qt::Key_Space);
    ASSERT_EQ(form->ListChange->item(i)->checkState(), Qt::Unchecked);
  }
  shown_.clear();
  QTest::mouseClick(form->CmdStart, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u"לא סומן אף תיק להעברה!"_s});
  EXPECT_EQ(owners(), u"000010:000001,000011:000001"_s);

  // Both ticked, one deleted meanwhile at another station.
  for (int i = 0; i < 2; ++i) {
    form->ListChange->setCurrentRow(i);
    QTest::keyClick(form->ListChange, Qt::Key_Space);
    ASSERT_EQ(form->ListChange->item(i)->checkState(), Qt::Checked);
  }
  ASSERT_EQ(test::otherStation(context().paths.MainMdbPath, u"DELETE FROM TIKIM WHERE TikNum = '000011'"_s), 1);
  shown_.clear();
  QTest::mouseClick(form->CmdStart, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts(), QStringList{u"הועברו 1 מתוך 2 התיקים המסומנים. תיקים שלא נמצאו במערכת (נמחקו בינתיים) "
                                   u"לא הועברו: 000011"_s});
  EXPECT_EQ(owners(), u"000010:000002"_s);
}

// Files gathered over two filters, moved with "החלף גם זוכים" (ticked as the window opens):
// file 000010's creditor is its old client, and becomes the new client whole (names, ID, city);
// file 000012's creditor is the other client's customer, a person of its own, and stays as it
// is, named after the success message. No creditor row holds one person's names and another's ID.
TEST_F(FileWindowsTest, TheMoveMakesTheOldClientsCreditorTheNewClientAndLeavesAnotherPerson) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, ID, CITY) VALUES ('000001', 'כהן', 'משה', '011111118', 'חיפה'),"
          " ('000002', 'לוי', 'דנה', '022222226', 'תל אביב'), ('000003', 'שלישי', 'לקוח', '066666664', 'עכו')"_s);
  file(u"000010"_s, u"000001"_s);
  file(u"000012"_s, u"000003"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID, CITY) VALUES"
          " ('000010', '01', 'כהן', 'משה', '011111118', 'חיפה'), ('000012', '01', 'ישראלי', 'יוסף', '033333334', 'חיפה')"_s);
  FormChangeData* form = formInstance<FormChangeData>();
  activate(form);
  ASSERT_TRUE(form->CheckZoci->isChecked());
  for (const QString& client : {u"1"_s, u"3"_s}) {
    typeOver(form->MaskEdBoxLakoh[0], client);
    QTest::mouseClick(form->CmdFilter, Qt::LeftButton);
    settle();
    QTest::mouseClick(form->CmdAddFromList, Qt::LeftButton);
    settle();
  }
  ASSERT_EQ(form->ListChange->count(), 2);
  typeOver(form->MaskEdBoxLakoh[1], u"2"_s);
  QTest::mouseClick(form->CmdStart, Qt::LeftButton);
  settle();
  EXPECT_EQ(prompts().last(), u"העברת התיקים הסתיימה בהצלחה!\nבתיקים אלה הזוכה העיקרי אינו הלקוח הקודם, ולכן לא "
                              u"הוחלף בלקוח החדש:\n000012"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(TikNum || LAKOHNUM) FROM (SELECT * FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000010000002,000012000002"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(TIKNUM || ' ' || LNAME || ' ' || FNAME || ' ' || ID || ' ' || CITY, ', ')"
                   " FROM (SELECT * FROM ZOCIM ORDER BY TIKNUM)"_s)
                .toString(),
            u"000010 לוי דנה 022222226 תל אביב, 000012 ישראלי יוסף 033333334 חיפה"_s);
}

// The run asks first, naming how many files go and how many without a client stay; after it,
// the files kept without a client are named.
TEST_F(FileWindowsTest, DeletingOtherClientsFilesWaitsForAClientAsksThenRunsAndCloses) {
  file(u"000001"_s, u"000005"_s);
  file(u"000002"_s, u"000006"_s);
  file(u"000003"_s, u"000007"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000004', '02', NULL)"_s);
  FormDelTikimPnemi* form = formInstance<FormDelTikimPnemi>();
  activate(form);
  EXPECT_FALSE(form->CmdLakoh->isEnabled());  // the client index is not linked here
  QTest::mouseClick(form->CmdDell, Qt::LeftButton);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 4);

  shown_.clear();
  form->setClient(u"000005"_s, u"לוי"_s, u"רון"_s);
  EXPECT_EQ(form->LabelLakohName->text(), u" - לוי רון"_s);
  const QString question =
      u"יימחקו 2 תיקים של לקוחות אחרים, עם כל הנתונים והמסמכים שלהם.\n1 תיקים ללא לקוח לא יימחקו.\nהאם להמשיך ?"_s;
  answer_ = MsgNo;
  QTest::mouseClick(form->CmdDell, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{question});
  EXPECT_EQ(scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 4);

  shown_.clear();
  answer_ = MsgYes;
  QTest::mouseClick(form->CmdDell, Qt::LeftButton);
  EXPECT_EQ(prompts(), (QStringList{question, u"מחקית כל התיקים הלא שייכים ללקוח : 000005 הסתיימה בהצלחה !\n"
                                              u"נמחקו 2 תיקים.\nתיקים ללא לקוח לא נמחקו ונשארו: 000004"_s}));
  settle();
  EXPECT_EQ(loadedForm<FormDelTikimPnemi>(), nullptr);
  EXPECT_EQ(scalar(u"SELECT group_concat(TikNum) FROM (SELECT TikNum FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000001,000004"_s);
}

TEST_F(FileWindowsTest, MergingMarksWithF9AndNeedsATarget) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001', 'אבן', 'א')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000002', 'בר', 'ב')"_s);
  file(u"000010"_s, u"000002"_s);
  FormReplaceTikimLakoh* form = formInstance<FormReplaceTikimLakoh>();
  activate(form);
  // The window says how a row is marked.
  EXPECT_TRUE(form->findChild<QLabel*>(u"Label1"_s)->text().contains(u"להקיש F9"_s));
  form->DBGridIndex->setFocus();
  form->makeCurrent(1);
  QTest::keyClick(form->DBGridIndex, Qt::Key_F9);
  EXPECT_EQ(scalar(u"SELECT SIMON1 FROM LAKOH WHERE NUM = '000002'"_s).toString(), u"X"_s);
  EXPECT_EQ(form->currentRow(), 1);  // the last row stays current

  form->CmdChangeClick();
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(scalar(u"SELECT LAKOHNUM FROM TIKIM"_s).toString(), u"000002"_s);

  form->makeCurrent(0);
  form->CmdChooseLakohClick();
  EXPECT_EQ(form->LabelLakohNum->text(), u"000001"_s);
  EXPECT_EQ(form->LabelLakohName->text(), u"אבן א"_s);
  answer_ = MsgYes;
  form->CmdChangeClick();
  EXPECT_EQ(scalar(u"SELECT LAKOHNUM FROM TIKIM"_s).toString(), u"000001"_s);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM LAKOH"_s).toInt(), 1);
  EXPECT_EQ(form->DataIndex->recordsetAt(form->currentRow()).text(u"NUM"_s), u"000001"_s);
}

// The marks stay in the shared client table after a run (or come from another workstation):
// the run says how many files and clients it takes and deletes, and does nothing on No.
TEST_F(FileWindowsTest, MergingAsksWithTheCountsBeforeMovingAndDeletingMarkedClients) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, SIMON1) VALUES ('000001', 'אבן', 'א', NULL),"
          " ('000002', 'בר', 'ב', 'X'), ('000003', 'גל', 'ג', 'X'), ('000004', 'דן', 'ד', NULL)"_s);
  file(u"000010"_s, u"000002"_s);
  file(u"000011"_s, u"000003"_s);
  file(u"000012"_s, u"000003"_s);
  file(u"000013"_s, u"000004"_s);
  FormReplaceTikimLakoh* form = formInstance<FormReplaceTikimLakoh>();
  activate(form);
  form->makeCurrent(0);
  form->CmdChooseLakohClick();
  const QString question = u"3 תיקים של 2 לקוחות מסומנים יועברו ללקוח 000001 - אבן א.\n"
                           u"2 הלקוחות המסומנים יימחקו.\nהאם להמשיך ?"_s;
  answer_ = MsgNo;
  form->CmdChangeClick();
  EXPECT_EQ(prompts(), QStringList{question});
  EXPECT_EQ(scalar(u"SELECT group_concat(LAKOHNUM) FROM (SELECT LAKOHNUM FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000002,000003,000003,000004"_s);
  EXPECT_EQ(scalar(u"SELECT count(*) FROM LAKOH"_s).toInt(), 4);

  shown_.clear();
  answer_ = MsgYes;
  form->CmdChangeClick();
  EXPECT_EQ(prompts(), (QStringList{question, u"הועברו 3 תיקים ללקוח 000001.\nנמחקו 2 לקוחות."_s}));
  EXPECT_EQ(scalar(u"SELECT group_concat(LAKOHNUM) FROM (SELECT LAKOHNUM FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000001,000001,000001,000004"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(NUM) FROM (SELECT NUM FROM LAKOH ORDER BY NUM)"_s).toString(),
            u"000001,000004"_s);

  // Nothing marked now: told so, nothing runs.
  shown_.clear();
  form->CmdChangeClick();
  EXPECT_EQ(prompts(), QStringList{u"לא סומנו לקוחות להחלפה (F9 בשורת הלקוח)."_s});
}

// The merge list shows the clients only: "mark all" and the run that moves and deletes the
// marked ones leave the phone-book contacts kept in the same table alone, also one that a mark
// from before still holds.
TEST_F(FileWindowsTest, MergingAllMarkedClientsLeavesThePhoneBookContacts) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, SIMON1, Simon2) VALUES ('000001', 'אבן', 'א', NULL, '0'),"
          " ('000002', 'בר', 'ב', NULL, '0'), ('000003', 'טלפון', 'ג', NULL, '1'),"
          " ('000004', 'קשר', 'ד', 'X', '1'), ('000005', 'גל', 'ה', NULL, NULL)"_s);
  file(u"000010"_s, u"000002"_s);
  file(u"000011"_s, u"000005"_s);
  FormReplaceTikimLakoh* form = formInstance<FormReplaceTikimLakoh>();
  activate(form);
  ASSERT_EQ(form->DataIndex->rowCount(), 3);
  QTest::mouseClick(form->CheckSimon, Qt::LeftButton);
  ASSERT_TRUE(form->CheckSimon->isChecked());
  form->makeCurrent(0);
  form->CmdChooseLakohClick();
  ASSERT_EQ(form->LabelLakohNum->text(), u"000001"_s);
  answer_ = MsgYes;
  QTest::mouseClick(form->CmdChange, Qt::LeftButton);
  EXPECT_EQ(prompts(), (QStringList{u"2 תיקים של 3 לקוחות מסומנים יועברו ללקוח 000001 - אבן א.\n"
                                    u"2 הלקוחות המסומנים יימחקו.\nהאם להמשיך ?"_s,
                                    u"הועברו 2 תיקים ללקוח 000001.\nנמחקו 2 לקוחות."_s}));
  EXPECT_EQ(scalar(u"SELECT group_concat(NUM || ':' || coalesce(SIMON1, '-')) FROM (SELECT * FROM LAKOH "
                   "ORDER BY NUM)"_s)
                .toString(),
            u"000001:X,000003:-,000004:X"_s);
  EXPECT_EQ(scalar(u"SELECT group_concat(LAKOHNUM) FROM (SELECT LAKOHNUM FROM TIKIM ORDER BY TikNum)"_s).toString(),
            u"000001,000001"_s);
}

TEST_F(FileWindowsTest, TheFilesOfAClientNameTheMainPartiesOfTheCurrentRow) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000005', 'לוי', 'רון')"_s);
  file(u"000001"_s, u"000005"_s);
  file(u"000002"_s, u"000005"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001', '01', 'חייב', NULL)"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000002', '01', 'זוכה', 'ב')"_s);
  QWidget search;
  FormTikimToLakoh* form = FormTikimToLakoh::ShowFilesOfClient(&search, u"000005"_s, u"רון"_s, u"לוי"_s);
  activate(form);
  EXPECT_TRUE(QTest::qWaitFor([&] { return form->LabelHiav->text() == u"חייב "_s; }, 5000));
  EXPECT_EQ(form->GridCaption->text(), u"תיקים ללקוח , סה'כ תיקים : 2"_s);
  EXPECT_EQ(form->LabelHiav->text(), u"חייב "_s);
  EXPECT_EQ(form->LabelZoci->text(), QString());
  QTest::keyClick(form->DBGrid1, Qt::Key_Down);
  // The labels follow the row through short timers; a loaded machine may be slow to fire them.
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return form->LabelZoci->text() == u"זוכה ב"_s && form->LabelHiav->text().isEmpty(); }, 5000));
  EXPECT_EQ(form->LabelZoci->text(), u"זוכה ב"_s);
  EXPECT_EQ(form->LabelHiav->text(), QString());
}

// The window is opened again from the client search for another client while it still shows
// the first: a client without files lists nothing and names no party of the first client's file.
TEST_F(FileWindowsTest, TheFilesOfAnotherClientNameNoPartyOfTheFirstClientsFile) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000005', 'לוי', 'רון'), ('000006', 'כץ', 'דן')"_s);
  file(u"000001"_s, u"000005"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001', '01', 'חייב', 'א')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001', '01', 'זוכה', 'א')"_s);
  QWidget search;
  FormTikimToLakoh* form = FormTikimToLakoh::ShowFilesOfClient(&search, u"000005"_s, u"רון"_s, u"לוי"_s);
  activate(form);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return form->LabelHiav->text() == u"חייב א"_s && form->LabelZoci->text() == u"זוכה א"_s; }, 5000));
  EXPECT_EQ(FormTikimToLakoh::ShowFilesOfClient(&search, u"000006"_s, u"דן"_s, u"כץ"_s), form);
  QTest::qWait(50);
  EXPECT_EQ(form->GridCaption->text(), u"תיקים ללקוח , סה'כ תיקים : 0"_s);
  EXPECT_EQ(form->LabelLakohNum->text(), u"000006"_s);
  EXPECT_EQ(form->LabelZoci->text(), QString());
  EXPECT_EQ(form->LabelHiav->text(), QString());
}

// The file window left in its guided steps after a new file was saved (boxes and "אישור"
// disabled) is the window the menu's "פתיחת תיק חדש" and "עדכון תיק קיים" show next: each
// opening starts usable, and what is typed is saved. A button shown enabled acts: "מחיקה",
// which has nothing to delete while a new file is entered, is disabled then.
TEST_F(FileWindowsTest, TheWindowLeftInItsGuidedStepsOpensUsableForANewOrAStoredFile) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000007', 'לוי', 'רון')"_s);
  file(u"000001"_s, u"000007"_s);
  const auto enterNewFile = [&](FormFiles* form, const QString& keyWord) {
    typeAndLeave(form->MyMaskEdBox[1], u"02"_s);
    typeAndLeave(form->MyMaskEdBox[2], u"7"_s);
    typeOver(form->MyText[1], keyWord);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
  };
  const auto usable = [](FormFiles* form) {
    QStringList off;
    for (QWidget* w : {static_cast<QWidget*>(form->PictureBack), static_cast<QWidget*>(form->CmdOk)})
      if (!w->isEnabled()) off << w->objectName();
    if (form->TimerBlink->isActive() || form->LabelBlink->isVisible()) off << u"blinking"_s;
    return off.join(u", "_s).toStdString();
  };
  QPointer<FormFiles> form = FormFiles::OpenNewFile(&main_);
  ASSERT_TRUE(form);
  activate(form);
  EXPECT_FALSE(form->CmdDel->isEnabled());
  enterNewFile(form, u"ראשון"_s);
  ASSERT_EQ(scalar(u"SELECT MAFTEH FROM TIKIM WHERE TikNum = '000002'"_s).toString(), u"ראשון"_s);
  ASSERT_FALSE(form->CmdOk->isEnabled());
  EXPECT_FALSE(form->CmdDel->isEnabled());

  ASSERT_EQ(FormFiles::OpenNewFile(&main_), form.data());
  activate(form);
  EXPECT_EQ(usable(form), "") << "opened for a new file after the guided steps";
  EXPECT_EQ(form->LabelAction->text(), u"קליטת תיק חדש"_s);
  EXPECT_EQ(form->MyMaskEdBox[0]->boxText(), u"000003"_s);
  EXPECT_FALSE(form->stepButton(u"zocim"_s)->isEnabled());
  EXPECT_FALSE(form->CmdDel->isEnabled());
  enterNewFile(form, u"שני"_s);
  EXPECT_EQ(scalar(u"SELECT MAFTEH FROM TIKIM WHERE TikNum = '000003'"_s).toString(), u"שני"_s);
  ASSERT_FALSE(form->CmdOk->isEnabled());

  context().file.CurTikNum = u"000001"_s;
  ASSERT_TRUE(FormFiles::OpenExistingFile(&main_));
  ASSERT_EQ(loadedForm<FormFiles>(), form.data());
  activate(form);
  EXPECT_EQ(usable(form), "") << "opened for a stored file after the guided steps";
  EXPECT_EQ(form->LabelAction->text(), u"עדכון תיק קיים"_s);
  EXPECT_EQ(form->MyMaskEdBox[0]->boxText(), u"000001"_s);
  ASSERT_TRUE(form->CmdDel->isEnabled());
  shown_.clear();
  answer_ = MsgNo;
  QTest::mouseClick(form->CmdDel, Qt::LeftButton);
  EXPECT_EQ(prompts(), QStringList{u"האם ברצונך למחוק תיק זה ?"_s});
  typeOver(form->MyText[1], u"מעודכן"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(scalar(u"SELECT MAFTEH FROM TIKIM WHERE TikNum = '000001'"_s).toString(), u"מעודכן"_s);
  EXPECT_FALSE(form);
}

}  // namespace
}  // namespace gvia
