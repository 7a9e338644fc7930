// One walk over the program's entry windows, typed through as the office types: each window is
// opened as the menus or the file card open it (coming from another window whose picker button
// was the last thing pressed), and from the box that has the focus at opening the walk presses
// Tab, and Enter where the window moves on Enter, through it, typing a value of its own into
// each box it reaches (Hebrew as the keyboard sends it, dates and times as digits the office
// types). For each window it checks that
// - the focus reaches the boxes in the window's order, skipping none that takes typing and
//   landing on none hidden or disabled;
// - a click at the centre of each box gives that box the focus;
// - a wrong code or date is refused in Hebrew as the box is left, the focus back in the box;
// - where the window saves, each value typed is stored in its own column, as typed.
// GVIA_TYPING_WALK_DUMP=1 prints the order each window gives and where each box stands (its
// top right corner), for writing a new row.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <iostream>

#include "FormTest.h"
#include "TestSupport.h"
#include "actions/ui/AutoActions.h"
#include "actions/ui/FormPeolot.h"
#include "bank/arab/ui/FormArbBank.h"
#include "bank/leumi/ui/FormSogTikBank.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/transmit/ui/FormAicol.h"
#include "conversion/ui/FormConvert.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/WindowRegistry.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/ui/FormQuery2.h"
#include "files/HozlpCheckDigit.h"
#include "files/ui/FileEntrySteps.h"
#include "files/ui/FormChangeData.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "finance/ui/FormMeshkntaNekhes.h"
#include "finance/ui/FormMeshkntaShtar.h"
#include "finance/ui/FormPskDin.h"
#include "forms/execution/ui/ExecutionRequestForm.h"
#include "forms/execution/ui/FormMsira.h"
#include "forms/requests/ui/FormTfasim.h"
#include "letters/ui/FormHatraaKatzov.h"
#include "letters/ui/FormHatraaPskdin.h"
#include "letters/ui/FormHatraaShtar.h"
#include "letters/ui/FormPreHatraa.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormMadadim.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormSogim.h"
#include "reports/internal/ui/FormReportMPeula.h"
#include "revaluation/ui/FormSherokh_Save.h"
#include "shell/BankSetup.h"
#include "shell/ui/FormAimdaAddUp.h"
#include "shell/ui/FormAimdot.h"
#include "shell/ui/FormPrinterSet.h"
#include "shell/ui/FormSetFolders.h"
#include "shell/ui/FormTUserSetup.h"
#include "shell/ui/FormUser.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

void settle() {
  for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

// The box a widget belongs to: the line edit inside a spin box or a combo box is that box.
QWidget* boxOf(QWidget* w) {
  if (!w) return nullptr;
  if (QWidget* parent = w->parentWidget();
      parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent)))
    return parent;
  return w;
}

// Whether the user types into the widget: a text box, a combo box, a spin, date or time box, a
// note box; read-only boxes take no typing.
bool takesTyping(const QWidget* w) {
  if (auto* line = qobject_cast<const QLineEdit*>(w)) return !line->isReadOnly();
  if (auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
  if (auto* rich = qobject_cast<const QTextEdit*>(w)) return !rich->isReadOnly();
  if (auto* spin = qobject_cast<const QAbstractSpinBox*>(w)) return !spin->isReadOnly();
  return qobject_cast<const QComboBox*>(w) != nullptr;
}

// The boxes of a window that take typing and that the user can reach: shown and enabled.
QList<QWidget*> typingBoxes(QWidget* window) {
  QList<QWidget*> boxes;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (boxOf(w) == w && takesTyping(w) && w->isVisibleTo(window) && w->isEnabled() &&
        w->focusPolicy() != Qt::NoFocus && !w->objectName().startsWith(u"qt_"_s))
      boxes << w;
  return boxes;
}

// Types keys into the focused box as the office does: all of its text selected, then the keys.
void typeKeys(const QString& keys) {
  QWidget* focused = QApplication::focusWidget();
  if (!focused) return;
  if (!qobject_cast<QComboBox*>(boxOf(focused)) || qobject_cast<QComboBox*>(boxOf(focused))->isEditable())
    QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
  // Each key to the box that has the focus as it is pressed (a box may hand it on); Hebrew
  // letters as the keyboard sends them, with no key code of their own.
  for (QChar c : keys) {
    QWidget* to = QApplication::focusWidget();
    if (!to) return;
    if (c.unicode() < 0x80)
      QTest::keyClick(to, char(c.unicode()));
    else
      QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), {});
  }
}

// Presses a window's button, or the button of a toolbar's action, of that name as the office
// does, by a click ("ToolbarRem/New": the action New of the toolbar ToolbarRem); false when the
// window has neither.
bool press(QWidget* window, const QString& name) {
  QObject* within = window;
  QString own = name;
  if (const qsizetype slash = name.indexOf(u'/'); slash > 0) {
    within = window->findChild<QWidget*>(name.left(slash));
    own = name.mid(slash + 1);
    if (!within) return false;
  }
  QAbstractButton* button = within->findChild<QAbstractButton*>(own);
  if (!button)
    if (auto* action = within->findChild<QAction*>(own))
      for (QObject* shown : action->associatedObjects())
        if ((button = qobject_cast<QToolButton*>(shown))) break;
  // A toolbar of one button (a picker's "...") by the toolbar's name.
  if (auto* bar = within->findChild<QToolBar*>(own); !button && bar && !bar->actions().isEmpty())
    button = qobject_cast<QAbstractButton*>(bar->widgetForAction(bar->actions().first()));
  if (!button) return false;
  // An option or a check box is clicked on its mark, at the side its text starts from: a box
  // laid wider than its text takes no click in its empty part.
  QPoint at = button->rect().center();
  if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
    at.setX(button->isRightToLeft() ? button->width() - 8 : 8);
  QTest::mouseClick(button, Qt::LeftButton, {}, at);
  settle();
  return true;
}

// One box of a window as the walk reaches it, and the keys it types there (none: the box is
// passed by as it is).
struct Box {
  QString name;
  QString keys;
  // Enter does not move on from it (a list whose Enter is its own): the office leaves it by Tab.
  bool keepsEnter = false;
  // The window's own step passes it by on the way (the actions window goes from a known code
  // straight to the sum): the office clicks into it, types and leaves it by Tab.
  bool byClick = false;
  // A wrong value typed first and the Hebrew refusal leaving the box must bring, the focus
  // coming back to the box; then the keys above.
  QString wrong;
  QString refusal;
};

// A stored value read back after the save: a query and what it must give (columns joined by '|').
// The database a stored row is read from: the office's main one, the price indices', the
// execution-office side's or the Arab bank's.
enum class Db { Main, Madad, Kont, ArbBank };
struct Stored {
  QString sql;
  QString expected;
  Db db = Db::Main;
};

// Where the window's buttons stand among its boxes: Enter moves through the boxes before it,
// Tab goes on past the buttons to the boxes after it.
const QString kButtons = u"|buttons|"_s;

struct EntryWindow {
  QString name;
  std::function<QWidget*()> open;
  // The boxes in the order Tab reaches them, from the one with the focus at opening.
  QList<Box> order;
  // Whether Enter moves to the next box as Tab does.
  bool enterMoves = true;
  // The buttons pressed first, in turn, where the window takes typing only after them (a grid's
  // "add", the options that enable a report's filter boxes).
  QStringList start;
  // The button that saves, and the rows the save must leave; none for a window that keeps
  // nothing itself.
  QString save;
  QList<Stored> stored;
  // A list typed into a grid of the window after its boxes: the button that adds its row, and
  // the keys of each cell of the row, each cell left by Enter to the next one.
  QString addRow;
  QStringList cells;
};

class TypingWalkTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 13);
    context().login.AimdaNum = context().login.AimdaNum2 = u"01"_s;
    setMsgInterceptor([this](const MsgRequest& r) {
      messages_ << r.prompt;
      if ((r.style & 0xF) == msg::YesNo || (r.style & 0xF) == msg::YesNoCancel)
        return answerYes_ ? MsgYes : MsgNo;
      return MsgOk;
    });
  }
  void TearDown() override {
    closeAll();
    if (connectedCard_) WindowRegistry::remove(u"FormTQuery2"_s);
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  static void closeAll() { test::closeAllWindows(); }

  void makeOffice() {
    // The windows' links to one another, as the program makes them when it starts.
    ConnectWindowLinks();
    // The bank's tables, which a bank file's windows read, as the bank set-up builds them.
    BuildBankNewTables(context().paths.MainMdbPath);
    BuildSogTik_Bank_WithKranot(context().paths.MainMdbPath);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001','כהן','דוד')"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001','לוי','דנה')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, AodNum, SIMON1) VALUES "
        "('000001','01','000001','2026-11-02','000001','0'), ('000002','03','000001','2026-11-05','000001','0')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001','01','ישראלי','משה')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000002','01','אברהם','יוסי')"_s);
    mainSql(
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000003','01','דוד','אלי'),"
        " ('000004','01','שמואלי','רינה')"_s);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, AodNum, SIMON1) VALUES "
        "('000003','08','000001','2026-11-06','000001','0'), "
        "('000004','07','000001','2026-11-07','000001','0'),"
        " ('000006','77','000001','2026-11-08','000001','0'),"
        // A general file (a type without a principal table of its own).
        " ('000008','09','000001','2026-11-09','000001','0')"_s);
    // The creditors the warning letters of the bills and fixed-sum files demand the debt for, and
    // in whose name the mortgage file's realisation request is filed.
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001','01','בנק','הדרום'),"
            " ('000003','01','בנק','הדרום'), ('000004','01','בנק','הדרום')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01','תל אביב')"_s);
    mainSql(u"UPDATE AIMDA SET AIMDA_NAME = 'קבלה' WHERE AIMDA = '01'"_s);
    // Names as long as the office's own, which the windows show beside the codes typed.
    mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12','בנק מזרחי טפחות בעמ')"_s);
    mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('01','בית משפט השלום בחיפה')"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('02','הוצאות')"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01','טבלה ראשונה')"_s);
    mainSql(
        u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01','שטרות'), ('03','פסק דין'), ('07','סכום קצוב'), ('08','משכנתא'), ('09','כללי')"_s);
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES ('01','100','הגשת בקשה לביצוע שטר','ח'),"
        " ('03','100','הגשת בקשה לביצוע פסק דין','ח')"_s);
    // An execution-office file of the office, its creditor and two debtors, for the windows
    // that work on one (the file card, the garnishee attachment).
    kontSql(u"DELETE FROM INFORM"_s);
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('40517')"_s);
    kontSql(
        u"INSERT INTO TIK (NUM, OD_NUM, Status, K, IKUV_ALICH, SCHUM_HOV) VALUES (?, '40517', '3', '1', '0', '5000.00')"_s,
        {kontTik()});
    kontSql(
        u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME, PAIL, IKUV_HAL, MESIRA_DT) VALUES"
        " (?, '01', 'כהן', 'רון', '1', '0', '2026-01-01'), (?, '02', 'לוי', 'דן', '1', '0', '2026-01-01')"_s,
        {kontTik(), kontTik()});
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '01', 'בנק')"_s, {kontTik()});
    // The garnishees of the execution office: one free and active, one paid.
    test::makeDatabase(context().paths.KontTvMdbPath,
                       {u"CREATE TABLE IF NOT EXISTS GORMIM (TABLE_NUM TEXT, KOD_TO_DO TEXT, NAME_TO_DO TEXT,"
                        " PAEIL TEXT, TADEROT TEXT, KOD_TASHLUM TEXT, FILLER TEXT, SIMON TEXT)"_s,
                        u"INSERT INTO GORMIM VALUES ('0030', '0100', 'ביטוח לאומי', '1', '1', '00', '', ''),"
                        " ('0030', '0200', 'בנק הפועלים', '1', '2', '01', '', '')"_s});
  }

  // The execution-office file of the walk: office 01, serial 12345, year 26 and its check digit.
  static QString kontTik() {
    return u"011234526"_s + QString::number(GetHozlpCheckDigit(u"01"_s, u"12345"_s, u"26"_s));
  }

  void onFile(const QString& tik, const QString& sog) {
    context().file.CurTikNum = tik;
    context().file.CurSogTik = sog;
  }

  // A window of a file's own, opened on the file as its card opens it.
  template <class Form>
  std::function<QWidget*()> onFileOpen(const QString& tik, const QString& sog,
                                       std::function<void(Form*)> open) {
    return [this, tik, sog, open] {
      onFile(tik, sog);
      Form* form = formInstance<Form>();
      open(form);
      return static_cast<QWidget*>(form);
    };
  }

  // The window a table of the code tables' editor opens for a new row.
  static std::function<QWidget*()> codeTableAdd(int table) {
    return [table]() -> QWidget* {
      FormSogim* editor = ShowCodeTablesEditor(nullptr);
      settle();
      editor->ComboTablesClick(table);
      settle();
      editor->ToolbarActionClick(u"Add"_s);
      settle();
      QWidget* shown = QApplication::activeWindow();
      return shown != editor ? shown : nullptr;
    };
  }

  // The office's entry windows, each with its boxes in the window's order and the keys the
  // walk types there, and for those that save, what their save must store.
  QList<EntryWindow> windows() {
    // The address, phone and bank boxes the people's windows share.
    const QList<Box> address{{u"MyText(2)"_s, u"הרצל"_s},        {u"MyText(3)"_s, u"12א"_s},
                             {u"MyText(4)"_s, u"חיפה"_s},        {u"MyMaskEdBox(2)"_s, u"3303000"_s},
                             {u"MyText(5)"_s, u"55"_s},          {u"MyMaskEdBox(3)"_s, u"3303100"_s},
                             {u"MyText(6)"_s, u"04-8123456"_s},  {u"MyText(7)"_s, u"04-8123457"_s},
                             {u"MyText(8)"_s, u"050-1234567"_s}, {u"MyMaskEdBox(4)"_s, u"12"_s},
                             {u"MyMaskEdBox(5)"_s, u"345"_s},    {u"MyText(9)"_s, u"987654"_s}};
    const QString addressStored =
        u"הרצל|12א|חיפה|3303000|55|3303100|04-8123456|04-8123457|050-1234567|12|345|987654"_s;
    const QString addressColumns =
        u"STREET, STNUM, CITY, MIKUD, POB, POBZIP, TEL1, TEL2, TEL3, BANK, SNIF, HISHBON"_s;
    const QString hozlpCheck = QString::number(GetHozlpCheckDigit(u"01"_s, u"23456"_s, u"26"_s));

    QList<EntryWindow> list{
        {.name = u"FormFiles"_s,
         .open = [] { return FormFiles::OpenNewFile(nullptr); },
         .order = {{u"MyMaskEdBox(0)"_s},
                   {u"MyMaskEdBox(1)"_s, u"03"_s, false, false, u"55"_s, u"קוד לא קיים, האם לפתוח אותו ?"_s},
                   {u"MyMaskEdBox(2)"_s, u"000001"_s},
                   {u"MyMaskEdBox(3)"_s, u"05112026"_s},
                   {u"MyText(0)"_s, u"קשר-12"_s},
                   {u"MyMaskEdBox(4)"_s, u"01"_s},
                   {u"MyMaskEdBox(5)"_s, u"23456"_s},
                   {u"MyMaskEdBox(6)"_s, u"26"_s},
                   {u"MyMaskEdBox(7)"_s, hozlpCheck},
                   {u"MyText(1)"_s, u"מפתח"_s},
                   {u"MyMaskEdBox(8)"_s, u"000001"_s},
                   {u"MyMaskEdBox(9)"_s},
                   {u"MyText(2)"_s, u"הערה לתיק"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT Sog_Tik, LAKOHNUM, TARKAB, KISHOR, TikHozlp, MAFTEH, AodNum, REM FROM TIKIM"
                     " WHERE TikNum = (SELECT MAX(TikNum) FROM TIKIM)"_s,
                     u"03|000001|2026-11-05|קשר-12|012345626"_s + hozlpCheck + u"|מפתח|000001|הערה לתיק"_s}}},
        {.name = u"FormLakoh"_s,
         .open = [] { return FormLakoh::OpenNewFromMain(nullptr); },
         .order = QList<Box>{{u"MyText(0)"_s, u"לוי"_s},
                             {u"MyText(1)"_s, u"שרה"_s},
                             {u"MyMaskEdBox(1)"_s, u"123456782"_s},
                             {u"MyText(11)"_s, u"כללי"_s}} +
                  address + QList<Box>{{u"MyText(10)"_s, u"לקוח חדש"_s}, {kButtons}, {u"MyMaskEdBox(0)"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT LNAME, FNAME, Id, YEPOIKOH, "_s + addressColumns +
                         u", REM FROM LAKOH WHERE NUM = '000002'"_s,
                     u"לוי|שרה|123456782|כללי|"_s + addressStored + u"|לקוח חדש"_s}}},
        {.name = u"FormAdv"_s,
         .open = [] { return FormAdv::OpenNewFromMain(nullptr, true); },
         .order = QList<Box>{{u"MyText(0)"_s, u"לוי"_s},
                             {u"MyText(1)"_s, u"שרה"_s},
                             {u"MyMaskEdBox(1)"_s, u"123456782"_s},
                             {u"MaskEdBoxLisence"_s, u"54321"_s}} +
                  address + QList<Box>{{u"MyText(10)"_s, u"עו\"ד חדשה"_s}, {kButtons}, {u"MyMaskEdBox(0)"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT LNAME, FNAME, Id, Lisence, "_s + addressColumns +
                         u", REM FROM ADVOCATE WHERE NUM = '000002'"_s,
                     u"לוי|שרה|123456782|54321|"_s + addressStored + u"|עו\"ד חדשה"_s}}},
        {.name = u"FormZocim"_s,
         .open = onFileOpen<FormZocim>(u"000002"_s, u"03"_s, [](auto* f) { f->OpenForNewParty(nullptr); }),
         .order = QList<Box>{{u"MyMaskEdBox(0)"_s},
                             {u"MyText(0)"_s, u"כהן"_s},
                             {u"MyText(1)"_s, u"דוד"_s},
                             {u"ComboZehoi"_s},
                             {u"MyMaskEdBox(1)"_s, u"123456782"_s}} +
                  address + QList<Box>{{u"MyText(10)"_s, u"זוכה ראשון"_s}, {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT LNAME, FNAME, Id, "_s + addressColumns +
                         u", REM FROM ZOCIM WHERE TIKNUM = '000002' AND NUMINTIK = '01'"_s,
                     u"כהן|דוד|123456782|"_s + addressStored + u"|זוכה ראשון"_s}}},
        {.name = u"FormHiavim"_s,
         .open = onFileOpen<FormHiavim>(u"000002"_s, u"03"_s, [](auto* f) { f->OpenForNewParty(nullptr); }),
         .order = QList<Box>{{u"MyMaskEdBox(0)"_s},
                             {u"MyText(0)"_s, u"שמעוני"_s},
                             {u"MyText(1)"_s, u"רות"_s},
                             {u"ComboZehoi"_s},
                             {u"MyText(12)"_s, u"123456782"_s}} +
                  address +
                  QList<Box>{{u"MyMaskEdBox(8)"_s, u"1970"_s},
                             {u"MyText(11)"_s, u"נ"_s},
                             {u"ComboKsherot"_s},
                             {u"MyMaskEdBox(6)"_s, u"000001"_s},
                             {kButtons},
                             {u"MyText(10)"_s, u"חייבת שנייה"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT LNAME, FNAME, ID, "_s + addressColumns +
                         u", LIDA, MEEN, AODHIAV FROM HIAVIM WHERE TIKNUM = '000002' AND NUMINTIK = '02'"_s,
                     u"שמעוני|רות|123456782|"_s + addressStored + u"|1970|נ|000001"_s}}},
        {.name = u"FormKranot"_s,
         .open = onFileOpen<FormKranot>(u"000002"_s, u"03"_s,
                                        [](auto* f) { f->OpenForNew(nullptr, u"03 - פסק דין"_s); }),
         .order = {{u"MaskEdBoxKranot(0)"_s},
                   {u"ComboSogKeren"_s, {}, true},
                   {u"MaskEdBoxKranot(2)"_s, u"01102026"_s},
                   {u"MyText(1)"_s, u"1500.5"_s},
                   {u"ComboHeshov"_s, {}, true},
                   {u"MyText(0)"_s, u"קרן ראשונה"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT TARKEREN, SCHOM, REM FROM KRANOT WHERE TIKNUM = '000002' AND NUMINTIK = '01'"_s,
                     u"2026-10-01|1500.5|קרן ראשונה"_s}}},
        {.name = u"FormChecks"_s,
         .open = onFileOpen<FormChecks>(u"000001"_s, u"01"_s,
                                        [](auto* f) { f->OpenForNew(nullptr, u"01 - שטרות"_s); }),
         .order = {{u"MaskEdBoxChecks(1)"_s, u"123456789"_s},
                   {u"MaskEdBoxChecks(2)"_s, u"12"_s, false, false, u"77"_s,
                    u"קוד לא קיים, האם לפתוח אותו ?"_s},
                   {u"MaskEdBoxChecks(3)"_s, u"345"_s},
                   {u"MyText(0)"_s, u"987654"_s},
                   {u"MyText(1)"_s, u"הבנק 1 חיפה"_s},
                   {u"MyText(3)"_s, u"2500"_s},
                   {u"MaskEdBoxChecks(5)"_s, u"01122026"_s, false, false, u"31022026"_s,
                    u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s},
                   {u"MyText(2)"_s, u"שטר ראשון"_s},
                   {kButtons},
                   {u"MaskEdBoxChecks(0)"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT SHTARNUM, BANK, SNIF, HESHBON, BANKADDRESS, SCHOM, TARSHTAR, REM FROM CHECKS"
                     " WHERE TIKNUM = '000001' AND NUMINTIK = '01'"_s,
                     u"123456789|12|345|987654|הבנק 1 חיפה|2500|2026-12-01|שטר ראשון"_s}}},
        {.name = u"FormPskDin"_s,
         .open = onFileOpen<FormPskDin>(u"000002"_s, u"03"_s,
                                        [](auto* f) { f->OpenForFile(nullptr, u"03 - פסק דין"_s); }),
         .order = {{u"MyMaskEdBox(0)"_s, u"01"_s, false, false, u"77"_s, u"קוד לא קיים, האם לפתוח אותו ?"_s},
                   {u"ComboBitMish"_s},
                   {u"TextTikBetMish"_s, u"4567"_s},
                   {u"MyMaskEdBox(4)"_s, u"05"_s},
                   {u"MyMaskEdBox(2)"_s, u"26"_s},
                   {u"MyMaskEdBox(3)"_s, u"10112026"_s},
                   {u"TextSogTikBM"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored =
             {{u"SELECT SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK FROM PSKDIN WHERE TIKNUM = '000002'"_s,
               u"01|4567|05|2026|2026-11-10"_s}}},
        {.name = u"FormPeolot"_s,
         .open = onFileOpen<FormPeolot>(u"000002"_s, u"03"_s,
                                        [](auto* f) { f->OpenForNewAction(nullptr, u"03 - פסק דין"_s); }),
         .order = {{u"MaskEdBoxPeolot(1)"_s, u"100"_s},
                   {u"MaskEdBoxPeolot(2)"_s, u"01"_s, false, true},
                   {u"MaskEdBoxPeolot(3)"_s, u"10122026"_s, false, true},
                   {u"MyText(0)"_s, u"350"_s},
                   {u"MyText(1)"_s, u"נשלח מכתב"_s},
                   {u"MyText(2)"_s},
                   {kButtons},
                   {u"MaskEdBoxPeolot(0)"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR, File FROM PEOLOT"
                     " WHERE TikNum = '000002' AND NUMINTIK = '00001'"_s,
                     u"100|01|2026-12-10|350|נשלח מכתב|"_s}}},
        {.name = u"FormDiary"_s,
         .open =
             [] {
               OpenDiaryNew(nullptr);
               return static_cast<QWidget*>(loadedForm<FormDiary>());
             },
         .order = {{u"MyMaskEdBox(0)"_s, u"20122026"_s},
                   {u"DTPickerTime"_s, u"10:30"_s},
                   {u"MaskEdBoxRemind"_s, u"19122026"_s},
                   {u"DTPickerRemind"_s, u"08:15"_s},
                   {u"TextMemo"_s, u"דיון בבית משפט"_s},
                   {u"MyMaskEdBox(2)"_s, u"000002"_s},
                   {u"MyMaskEdBox(1)"_s, u"01"_s, false, false, u"77"_s, u"קוד לא קיים, האם לפתוח אותו ?"_s},
                   {u"TextJudge"_s, u"כהן"_s},
                   {kButtons},
                   {u"ComboKind"_s},
                   {u"ComboStatus"_s},
                   {u"ComboAimda"_s}},
         .save = u"CmdOk"_s,
         .stored =
             {{u"SELECT TikNum, TAR, substr(Time, 1, 5), REM_TAR, substr(REM_TIME, 1, 5), Memo, SOGBITMISH,"
               " JUDGENAME FROM DIARY WHERE NUM = 1"_s,
               u"000002|2026-12-20|10:30|2026-12-19|08:15|דיון בבית משפט|01|כהן"_s}}},
        {.name = u"FormQuery2 (remarks)"_s,
         .open =
             [this] {
               onFile(u"000002"_s, u"03"_s);
               auto* card = qobject_cast<FormQuery2*>(WindowRegistry::open(u"FormQuery2"_s));
               if (card) card->SSTabQuery->setCurrentIndex(8);
               return static_cast<QWidget*>(card);
             },
         // The remark, then the card's own file box; a remark takes Enter as its new line.
         .order = {{u"TextRem"_s, u"החייב ביקש לדחות את הדיון"_s}, {u"MaskEdBoxTik"_s}},
         .enterMoves = false,
         .start = {u"ToolbarRem/New"_s},
         .save = u"ToolbarRem/Save"_s,
         .stored = {{u"SELECT REM FROM REMARKS WHERE TIKNUM = '000002'"_s, u"החייב ביקש לדחות את הדיון"_s}}},
        {.name = u"FormMeshkntaShtar"_s,
         .open =
             onFileOpen<FormMeshkntaShtar>(u"000003"_s, u"08"_s, [](auto*) { OpenMeshkntaShtar(nullptr); }),
         .order = {{u"ComboSogShtar"_s, u"1"_s},
                   {u"MyText(0)"_s, u"ש-77"_s},
                   {u"DTPickerDate"_s, u"01/10/2026"_s},
                   {u"MyText(1)"_s, u"90000"_s},
                   {u"ComboHeshov"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV FROM MESHKNT WHERE TIKNUM = '000003'"_s,
                     u"1|ש-77|2026-10-01|90000"_s}}},
        {.name = u"FormMeshkntaNekhes (vehicles)"_s,
         .open =
             onFileOpen<FormMeshkntaNekhes>(u"000003"_s, u"08"_s, [](auto*) { OpenMeshkntaNekhes(nullptr); }),
         .order = {{u"ComboSugNekhes"_s, u"1"_s, true}},
         .save = u"CmdOk"_s,
         // A vehicle number of eight digits, stored whole.
         .stored = {{u"SELECT NUM, TYPE FROM RCHV WHERE TIKNUM = '000003'"_s, u"12345678|מאזדה"_s}},
         .addRow = u"CmdAddRchv"_s,
         .cells = {u"12345678"_s, u"מאזדה"_s}},
        {.name = u"FormMeshkntaNekhes (real estate)"_s,
         .open =
             onFileOpen<FormMeshkntaNekhes>(u"000003"_s, u"08"_s, [](auto*) { OpenMeshkntaNekhes(nullptr); }),
         .order = {{u"ComboSugNekhes"_s, u"2"_s, true}},
         .save = u"CmdOk"_s,
         .stored =
             {{u"SELECT GUSH, HELKA, TAT_HELKA, HELEK_1, HELEK_2 FROM MIKARKIN WHERE TIKNUM = '000003'"_s,
               u"12345|67|8|1|2"_s}},
         .addRow = u"CmdAddMikarkin"_s,
         .cells = {u"12345"_s, u"67"_s, u"8"_s, u"1"_s, u"2"_s}},
        {.name = u"FormMeshkntaNekhes"_s,
         .open =
             onFileOpen<FormMeshkntaNekhes>(u"000003"_s, u"08"_s, [](auto*) { OpenMeshkntaNekhes(nullptr); }),
         // Other property: its description in the box the kind shows.
         .order = {{u"ComboSugNekhes"_s, u"3"_s, true},
                   {u"TextNechesAher"_s, u"דירה ברחוב הרצל"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT NECHES_K, FILLER FROM MESHKNT WHERE TIKNUM = '000003'"_s,
                     u"3|דירה ברחוב הרצל"_s}}},
        {.name = u"FormKranotKatzov"_s,
         .open = onFileOpen<FormKranotKatzov>(u"000004"_s, u"07"_s, [](auto*) { OpenKranotKatzov(nullptr); }),
         .order = {{u"TextSogKrn"_s, u"01"_s},
                   {u"MaskEdBoxKranot(0)"_s, u"15092026"_s},
                   {u"TextSchom"_s, u"7200"_s},
                   {u"TextRem"_s, u"קרן קצובה"_s},
                   {u"ComboHeshov"_s, {}, true},
                   {kButtons}},
         .start = {u"CmdNew"_s},
         .save = u"CmdSave"_s,
         .stored = {{u"SELECT SOGKRN, KERENDATE, SCHOM, REM FROM KRANOT_KATZOV WHERE TIKNUM = '000004'"_s,
                     u"01|2026-09-15|7200|קרן קצובה"_s}}},
        {.name = u"FormKranotKlali"_s,
         .open = onFileOpen<FormKranotKlali>(u"000008"_s, u"09"_s, [](auto*) { OpenKranotKlali(nullptr); }),
         .order = {{u"ComboSogKeren"_s, {}, true},
                   {u"MaskEdBoxKranot(0)"_s, u"15092026"_s},
                   {u"Text_Box(1)"_s, u"8000"_s},
                   {u"Text_Box(2)"_s, u"12"_s},
                   {u"Text_Box(3)"_s, u"345"_s},
                   {u"Text_Box(4)"_s, u"987654"_s},
                   {u"Text_Box(5)"_s, u"5555"_s},
                   {u"Text_Box(6)"_s, u"2000"_s},
                   {u"ComboMatbea"_s, {}, true},
                   {u"Text_Box(7)"_s, u"קרן כללית"_s},
                   {u"ComboHeshov"_s, {}, true},
                   {kButtons},
                   {u"Text_Box(0)"_s}},
         .start = {u"CmdNew"_s},
         .save = u"CmdSave"_s,
         .stored =
             {{u"SELECT TARKEREN, SCHOM, BANK, SNIF, HISHBON, SHTARNUM, SCHOM_MATBEA, SIPOR FROM KRANOT_KLALI"
               " WHERE TikNum = '000008'"_s,
               u"2026-09-15|8000|12|345|987654|5555|2000|קרן כללית"_s}}},
        {.name = u"FormKvoiem"_s,
         .open = [] { return WindowRegistry::open(u"FormKvoiem"_s); },
         .order = {{u"MyMaskEdBox(0)"_s, u"2.5"_s},
                   {u"MyMaskEdBox(1)"_s, u"3"_s},
                   {u"MyMaskEdBox(2)"_s, u"150"_s},
                   {u"MyMaskEdBox(3)"_s, u"200"_s},
                   {u"MyMaskEdBox(4)"_s, u"17"_s},
                   {u"MyMaskEdBox(5)"_s, u"50"_s},
                   {u"MyMaskEdBox(6)"_s, u"10"_s},
                   {u"MyMaskEdBox(7)"_s, u"4"_s},
                   {u"MyMaskEdBox(8)"_s, u"5.25"_s},
                   {u"MyMaskEdBox(9)"_s, u"01"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored =
             {{u"SELECT AHOZAGSHTR, AHOZAGPSK, MINAGSHTR, MINAGPSK, Maam, HOZAHATRA, AHOZHATRA, RIBITSHTR,"
               " RIBITPSK, BITHOZLP FROM KVOIEM"_s,
               u"2.5|3|150|200|17|50|10|4|5.25|01"_s}}},
        {.name = u"FormSctShr"_s,
         .open = [] { return WindowRegistry::open(u"FormSctShr"_s); },
         .order = numbered(u"MyMaskEdBox(%1)"_s, 0, 16) + numbered(u"MyMaskEdBoxKatan(%1)"_s, 0, 4) +
                  numbered(u"MyMaskEdBox(%1)"_s, 16, 28) + numbered(u"MyMaskEdBoxKatan(%1)"_s, 4, 6)},
        {.name = u"FormSctPsk"_s,
         .open = [] { return WindowRegistry::open(u"FormSctPsk"_s); },
         .order = numbered(u"MyMaskEdBox(%1)"_s, 0, 24)},
        {.name = u"FormTUserSetup"_s,
         .open = [] { return ShowWindow(formInstance<FormTUserSetup>()); },
         .order = {{u"TextAdvName"_s, u"דנה לוי"_s},
                   {u"MaskEdBoxAdv"_s, u"54321"_s},
                   {kButtons},
                   {u"TextFtpHost"_s},
                   {u"TextFtpUser"_s},
                   {u"TextFtpPass"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT OD_NUM, Name FROM INFORM"_s, u"54321|דנה לוי"_s, Db::Kont}}},
    };
    // The search windows: the search key's list (its Enter is its own) and the boxes of the key.
    const QList<Box> byName{
        {u"ComboFind"_s, {}, true}, {u"TextLName"_s, u"כהן"_s}, {u"TextFName"_s, u"דוד"_s}, {kButtons}};
    list << QList<EntryWindow>{
        {.name = u"FormIndexFiles"_s,
         .open = [] { return FormIndexFiles::OpenFromMain(nullptr); },
         .order = {{u"ComboFind"_s, {}, true},
                   {u"MyMaskEdBox(4)"_s, u"01"_s},
                   {u"MyMaskEdBox(5)"_s, u"23456"_s},
                   {u"MyMaskEdBox(6)"_s, u"26"_s},
                   {u"MyMaskEdBox(7)"_s, u"1"_s},
                   {kButtons}}},
        {.name = u"FormIndexLakoh"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexLakoh"_s, nullptr, u"IndexForLakoh"_s); },
         .order = byName},
        {.name = u"FormIndexAdv"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexAdv"_s); },
         .order = byName},
        {.name = u"FormIndexHiavim"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexHiavim"_s); },
         .order = byName},
        {.name = u"FormIndexZocim"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexZocim"_s); },
         .order = byName},
        {.name = u"FormIndexDiary"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexDiary"_s); },
         .order = {{u"ComboKind"_s, {}, true},
                   {u"ComboStatus"_s, {}, true},
                   {u"TextAimda(0)"_s},
                   {u"TextAimda(1)"_s},
                   {kButtons}},
         .enterMoves = false},
        {.name = u"FormChangeData"_s,
         .open = [] { return ShowWindow(formInstance<FormChangeData>()); },
         .order =
             {{u"ComboChange"_s, {}, true}, {u"MaskEdBoxLakoh(0)"_s}, {u"MaskEdBoxLakoh(1)"_s}, {kButtons}}},
        {.name = u"FormSherokh"_s,
         .open = [] { return WindowRegistry::open(u"FormSherokh"_s); },
         .order = {{u"TextNum"_s},
                   {u"MyMaskEdBox(0)"_s},
                   {u"MyMaskEdBox(1)"_s},
                   {kButtons},
                   {u"ComboHeshov"_s, {}, true}}},
        {.name = u"FormSherokh_Save"_s,
         .open = [] { return ShowWindow(formInstance<FormSherokh_Save>()); },
         .order = {{u"TextNum"_s, u"1"_s},
                   {u"TextName"_s, u"חישוב ראשון"_s},
                   {u"DTPickerSave"_s, u"01122026"_s},
                   {u"TextRem"_s, u"לפי פסק הדין"_s},
                   {kButtons}}},
        {.name = u"FormUser"_s,
         .open = [] { return ShowWindow(formInstance<FormUser>()); },
         .order = {{u"TextAdv"_s, u"דנה לוי"_s},
                   {u"TextCompany"_s, u"לוי ושות'"_s},
                   {u"MaskEdBoxLisence"_s, u"12345"_s},
                   {u"MaskEdBoxPassword"_s},
                   {u"MaskEdBoxPassword2"_s},
                   {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT AdvName, CompanyName, Lisence FROM INFORM"_s, u"דנה לוי|לוי ושות'|12345"_s}}},
        {.name = u"FormAimdaAddUp"_s,
         .open = [] { return ShowWindow(formInstance<FormAimdaAddUp>()); },
         .order = numbered(u"TextYes%1"_s, 0, 7) + QList<Box>{{kButtons}}},
        {.name = u"FormPrinterSet"_s,
         .open = [] { return ShowWindow(formInstance<FormPrinterSet>()); },
         .order = {{u"ComboPrintSol"_s, {}, true}, {kButtons}}},
        {.name = u"FormKranotTvea"_s,
         .open =
             [this] {
               onFile(u"000006"_s, u"77"_s);
               OpenKranotTvea(nullptr);
               return static_cast<QWidget*>(loadedForm<FormKranotTvea>());
             },
         .order = {{u"ComboSogKeren"_s, {}, true},
                   {u"MaskEdBoxKranot(0)"_s, u"15092026"_s},
                   {u"Text_Box(1)"_s, u"9100"_s},
                   {u"Text_Box(2)"_s, u"10"_s},
                   {u"Text_Box(3)"_s, u"801"_s},
                   {u"Text_Box(4)"_s, u"112233"_s},
                   {u"Text_Box(5)"_s, u"4444"_s},
                   {u"Text_Box(6)"_s, u"2500"_s},
                   {u"ComboMatbea"_s, {}, true},
                   {u"Text_Box(7)"_s, u"קרן הבנק"_s},
                   {u"ComboHeshov"_s, {}, true},
                   {kButtons}},
         .start = {u"CmdNew"_s},
         .save = u"CmdSave"_s,
         .stored =
             {{u"SELECT TARKEREN, SCHOM, BANK, SNIF, HISHBON, SHTARNUM, SCHOM_MATBEA, SIPOR FROM KRANOT_TVEA"
               " WHERE TikNum = '000006'"_s,
               u"2026-09-15|9100|10|801|112233|4444|2500|קרן הבנק"_s}}},
        {.name = u"FormAdvBnk"_s,
         .open = [] { return WindowRegistry::open(u"FormAdvBnk"_s); },
         .order = numbered(u"TextAdvBnk(%1)"_s, 0, 6) + QList<Box>{{kButtons}}},
        {.name = u"FormTInform"_s,
         .open = [] { return WindowRegistry::open(u"FormTInform"_s); },
         .order = {{u"ComboLishka"_s, {}, true}, {kButtons}}},
        {.name = u"FormSetFolders"_s,
         .open = [] { return ShowWindow(formInstance<FormSetFolders>()); },
         .order = {{u"TextDataFolder10"_s},
                   {u"TextDataFolder6"_s},
                   {u"TextDataFolder7"_s},
                   {u"TextDataFolder9"_s},
                   {kButtons}}},
    };
    // The code tables' windows for a new row: a code and its name in each plain table.
    const QList<Box> codeAndName{{u"MyMaskEdBox"_s, u"07"_s}, {u"MyText"_s, u"שם הקוד"_s}, {kButtons}};
    for (int table : {0, 1, 2, 3, 4, 9, 11})
      list << EntryWindow{
          .name = u"FormSogim(%1)"_s.arg(table), .open = codeTableAdd(table), .order = codeAndName};
    list[list.size() - 7].save = u"CmdOk"_s;
    list[list.size() - 7].stored = {
        {u"SELECT CODE, NAME FROM SOGBITMISHPT WHERE CODE = '07'"_s, u"07|שם הקוד"_s}};
    list << EntryWindow{
        .name = u"FormCodePeola"_s,
        .open = codeTableAdd(5),
        .order = {{u"MyMaskEdBox(0)"_s, u"03"_s},
                  {u"MyMaskEdBox(1)"_s, u"205"_s},
                  {u"MyText(0)"_s, u"בקשה לעיקול"_s},
                  {u"MyText(1)"_s, u"40"_s},
                  {u"ComboHatakh"_s, {}, true},
                  {kButtons}},
        .save = u"CmdOk"_s,
        .stored = {{u"SELECT NAME, AUTOSCOM FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE = '205'"_s,
                    u"בקשה לעיקול|40"_s}}};
    list << EntryWindow{
        .name = u"FormMadadim"_s,
        .open = codeTableAdd(6),
        .order = {{u"MaskEdBoxMadad(1)"_s, u"10"_s},
                  {u"MaskEdBoxMadad(0)"_s, u"2026"_s},
                  {u"MaskEdBoxMadad(2)"_s, u"104.5"_s},
                  {kButtons}},
        .save = u"CmdOk"_s,
        .stored = {{u"SELECT YEAR, MONTH, MADAD FROM MADADIM"_s, u"2026|10|104.5"_s, Db::Madad}}};
    list << EntryWindow{.name = u"FormTavlatBank"_s,
                        .open = codeTableAdd(7),
                        .order = {{u"MaskEdBoxCode"_s},
                                  {u"MyText(0)"_s, u"טבלה שנייה"_s},
                                  {u"MyText(1)"_s, u"12"_s},
                                  {kButtons}},
                        .save = u"CmdOk"_s,
                        .stored = {{u"SELECT CODE, NAME, CODEHOZLP FROM TAVLATBANK WHERE CODE = '02'"_s,
                                    u"02|טבלה שנייה|12"_s}}};
    list << EntryWindow{.name = u"FormAhozRebit"_s,
                        .open = codeTableAdd(8),
                        .order = {{u"MyMaskEdBox(0)"_s, u"01"_s},
                                  {u"MyMaskEdBox(1)"_s, u"01012026"_s},
                                  {u"MyMaskEdBox(2)"_s, u"31122026"_s},
                                  {u"MyMaskEdBox(3)"_s, u"5.5"_s},
                                  {kButtons}},
                        .save = u"CmdOk"_s,
                        .stored = {{u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM"_s,
                                    u"01|2026-01-01|2026-12-31|5.5"_s}}};
    list << EntryWindow{.name = u"FormSogKerenKlali"_s,
                        .open = codeTableAdd(10),
                        .order = {{u"MyMaskEdBox(0)"_s, u"08"_s},
                                  {u"MyMaskEdBox(1)"_s, u"05"_s},
                                  {u"MyText(0)"_s, u"קרן כללית"_s},
                                  {u"ComboHatakh"_s, {}, true},
                                  {kButtons}},
                        .save = u"CmdOk"_s,
                        .stored = {{u"SELECT SOG_TIK, CODE, NAME FROM SOGKEREN_KLALI WHERE CODE = '05'"_s,
                                    u"08|05|קרן כללית"_s}}};
    list << EntryWindow{
        .name = u"FormCourtPeriods"_s,
        .open = codeTableAdd(12),
        .order = {{u"MyMaskEdBox(0)"_s, u"01012026"_s},
                  {u"MyMaskEdBox(1)"_s, u"30062026"_s},
                  {u"TextRibit(0)"_s, u"4.5"_s},
                  {u"TextRibit(1)"_s, u"6"_s},
                  {kButtons}},
        .save = u"CmdOk"_s,
        .stored = {{u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR FROM AHOZIRIBIT"_s,
                    u"2026-01-01|2026-06-30|4.5|6"_s, Db::Madad}}};
    // The client and the lawyer as their update opens them, the number of one already kept;
    // the chooser of the execution-office documents and the options of a warning letter.
    list << QList<EntryWindow>{
        {.name = u"FormLakoh (update)"_s,
         .open =
             [] {
               FormLakohot* clients = FormLakohot::OpenFromMain();
               settle();
               press(clients, u"Toolbar1/Edit"_s);
               return static_cast<QWidget*>(loadedForm<FormLakoh>());
             },
         .order = QList<Box>{{u"MyText(0)"_s, u"לוי"_s},
                             {u"MyText(1)"_s, u"שרה"_s},
                             {u"MyMaskEdBox(1)"_s, u"123456782"_s},
                             {u"MyText(11)"_s, u"כללי"_s}} +
                  address + QList<Box>{{u"MyText(10)"_s, u"לקוח ותיק"_s}, {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT LNAME, FNAME, Id, YEPOIKOH, "_s + addressColumns +
                         u", REM FROM LAKOH WHERE NUM = '000001'"_s,
                     u"לוי|שרה|123456782|כללי|"_s + addressStored + u"|לקוח ותיק"_s}}},
        {.name = u"FormAdv (update)"_s,
         .open =
             [] {
               FormAdv* form = FormAdv::OpenNewFromMain(nullptr, true);
               form->activateWindow();
               EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << "the window never became active";
               form->MyMaskEdBox[0]->setFocus();
               typeKeys(u"000001"_s);
               QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
               settle();
               return static_cast<QWidget*>(form);
             },
         .order = QList<Box>{{u"MyText(0)"_s, u"לוי"_s},
                             {u"MyText(1)"_s, u"שרה"_s},
                             {u"MyMaskEdBox(1)"_s, u"123456782"_s},
                             {u"MaskEdBoxLisence"_s, u"409"_s}} +
                  address +
                  QList<Box>{{u"MyText(10)"_s, u"עו\"ד ותיקה"_s}, {kButtons}, {u"MyMaskEdBox(0)"_s}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT LNAME, FNAME, Id, Lisence, "_s + addressColumns +
                         u", REM FROM ADVOCATE WHERE NUM = '000001'"_s,
                     u"לוי|שרה|123456782|00409|"_s + addressStored + u"|עו\"ד ותיקה"_s}}},
        {.name = u"FormTfasim"_s,
         .open =
             [] {
               FormTfasim* c = formInstance<FormTfasim>();
               c->OpenFor(nullptr, u"000001"_s);
               return static_cast<QWidget*>(c);
             },
         .order = {{u"MaskEdBoxTik(0)"_s, u"000001"_s}, {u"MaskEdBoxHiav(0)"_s, u"01"_s}, {kButtons}}},
        {.name = u"FormPreHatraa"_s,
         .open =
             [] {
               FormTfasim* c = formInstance<FormTfasim>();
               c->OpenFor(nullptr, u"000001"_s);
               settle();
               c->OptionTofis[0]->setChecked(true);
               press(c, u"CmdView"_s);
               return static_cast<QWidget*>(loadedForm<FormPreHatraa>());
             },
         // The percent box takes typing once its check box is ticked.
         .order = {{u"MaskEdBoxScom"_s, u"150"_s}, {kButtons}},
         .enterMoves = false},
        {.name = u"FormHatraaShtar"_s,
         .open =
             [] {
               FormTfasim* c = formInstance<FormTfasim>();
               c->OpenFor(nullptr, u"000001"_s);
               settle();
               c->OptionTofis[0]->setChecked(true);
               press(c, u"CmdView"_s);
               if (FormPreHatraa* o = loadedForm<FormPreHatraa>()) press(o, u"CmdNext"_s);
               return static_cast<QWidget*>(loadedForm<FormHatraaShtar>());
             },
         // The remark lines under the letter's table, which the office types before printing.
         .order = {{u"MyText(0)"_s, u"החוב עודכן לאחר התשלום"_s}, {u"MyText(1)"_s, u"נא להסדיר בהקדם"_s}},
         .enterMoves = false},
    };
    // The execution requests and the other warning letters, as the documents' chooser opens
    // them on the bills file.
    const auto chosen = [](int doc, const QString& tik = u"000001"_s) {
      FormTfasim* c = formInstance<FormTfasim>();
      c->OpenFor(nullptr, tik);
      settle();
      c->OptionTofis[doc]->setChecked(true);
      press(c, u"CmdView"_s);
    };
    list << QList<EntryWindow>{
        {.name = u"FormTofis_BT_SHTR"_s,
         .open =
             [chosen] {
               chosen(1);
               if (FormMsira* m = loadedForm<FormMsira>()) press(m, u"CmdNext"_s);
               return static_cast<QWidget*>(loadedForm<FormTofis_BT_SHTR>());
             },
         // The page's boxes as the page reads, from its top, each line from the right.
         .order = QList<Box>{{u"UpDownPages"_s},
                             {u"ComboSize"_s},
                             {u"MyText(14)"_s, u"12345"_s},
                             {u"MyText(15)"_s},
                             {u"MyText(9)"_s, u"תל אביב"_s},
                             {u"MyText(0)"_s, u"13/12/2026"_s},
                             {u"MyText(10)"_s},
                             {u"MyText(13)"_s},
                             {u"MyText(1)"_s, u"השטר חולל"_s}} +
                  numbered(u"MyText(%1)"_s, 4, 7) +
                  QList<Box>{{u"MyText(3)"_s},
                             {u"MyText(2)"_s},
                             {u"MyText(16)"_s},
                             {u"MyText(7)"_s},
                             {u"MyText(8)"_s},
                             {u"MyText(12)"_s},
                             {u"MyText(11)"_s},
                             {u"MyText(17)"_s},
                             {u"MyText(18)"_s}},
         .enterMoves = false},
        {.name = u"FormPreHatraaKatzov"_s,
         .open =
             [chosen] {
               chosen(13);
               return static_cast<QWidget*>(loadedForm<FormPreHatraaKatzov>());
             },
         .order = {{u"ComboMevakish"_s}},
         .enterMoves = false},
        {.name = u"FormHatraaPskdin"_s,
         .open =
             [chosen] {
               chosen(0, u"000002"_s);
               if (FormPreHatraa* o = loadedForm<FormPreHatraa>()) press(o, u"CmdNext"_s);
               return static_cast<QWidget*>(loadedForm<FormHatraaPskdin>());
             },
         .order = {{u"MyText(0)"_s, u"החוב עודכן לאחר התשלום"_s}},
         .enterMoves = false},
        {.name = u"FormHatraaKatzov"_s,
         .open =
             [chosen] {
               chosen(13, u"000004"_s);
               if (FormPreHatraaKatzov* o = loadedForm<FormPreHatraaKatzov>()) press(o, u"CmdNext"_s);
               return static_cast<QWidget*>(loadedForm<FormHatraaKatzov>());
             },
         .order = {{u"MyText(0)"_s, u"החוב עודכן לאחר התשלום"_s}},
         .enterMoves = false},
        {.name = u"FormHatraaShtar2"_s,
         .open =
             [chosen] {
               chosen(12);
               if (FormPreHatraa* o = loadedForm<FormPreHatraa>()) press(o, u"CmdNext"_s);
               return static_cast<QWidget*>(loadedForm<FormHatraaShtar2>());
             },
         .order = {{u"MyText(0)"_s, u"החוב עודכן לאחר התשלום"_s}},
         .enterMoves = false},
    };
    // The judgment requests, as their parameters' "next" opens them, and the workstations'
    // grid, whose Enter opens the workstation's details.
    const auto request = [chosen](int doc, const QString& tik) {
      return [chosen, doc, tik] {
        chosen(doc, tik);
        if (FormMsira* m = loadedForm<FormMsira>()) press(m, u"CmdNext"_s);
        return static_cast<QWidget*>(qobject_cast<ExecutionRequestForm*>(QApplication::activeWindow()));
      };
    };
    list << QList<EntryWindow>{
        {.name = u"FormTofis_BT_PSKDIN"_s,
         .open = request(2, u"000002"_s),
         .order =
             QList<Box>{
                 {u"UpDownPages"_s}, {u"ComboSize"_s}, {u"MyText(14)"_s, u"12345"_s}, {u"MyText(15)"_s}} +
             numbered(u"MyText(%1)"_s, 0, 8) +
             QList<Box>{{u"MyText(10)"_s}, {u"MyText(17)"_s, u"הגבלה"_s}, {u"MyText(18)"_s}},
         .enterMoves = false},
        {.name = u"FormTofis_BT_KATZOV"_s,
         .open = request(14, u"000004"_s),
         .order = {{u"UpDownPages"_s},
                   {u"ComboSize"_s},
                   {u"MyText(14)"_s, u"12345"_s},
                   {u"MyText(15)"_s},
                   {u"MyText(0)"_s},
                   {u"MyText(2)"_s},
                   {u"MyText(3)"_s},
                   {u"MyText(1)"_s},
                   {u"MyText(17)"_s},
                   {u"MyText(18)"_s}},
         .enterMoves = false},
        {.name = u"FormTofis_BT_MISHKON"_s,
         .open = request(15, u"000003"_s),
         // The page's top, the property's lines three boxes a line, the signatures.
         .order = QList<Box>{{u"UpDownPages"_s},
                             {u"ComboSize"_s},
                             {u"MyText(17)"_s, u"12345"_s},
                             {u"MyText(16)"_s},
                             {u"MyText(9)"_s},
                             {u"MyText(10)"_s},
                             {u"MyText(15)"_s}} +
                  numbered(u"MyText(%1)"_s, 0, 9) + numbered(u"MyText(%1)"_s, 11, 15) +
                  QList<Box>{{u"MyText(19)"_s}, {u"MyText(18)"_s}},
         .enterMoves = false},
        {.name = u"FormTofis_BT_PSKDIN_KSPI"_s,
         .open = request(3, u"000002"_s),
         .order = {{u"UpDownPages"_s},
                   {u"ComboSize"_s},
                   {u"MyText(14)"_s, u"12345"_s},
                   {u"MyText(15)"_s},
                   {u"MyText(7)"_s},
                   {u"MyText(10)"_s},
                   {u"MyText(17)"_s},
                   {u"MyText(18)"_s}},
         .enterMoves = false},
        {.name = u"FormAimdaAddUp (workstations)"_s,
         .open =
             [] {
               auto* stations = formInstance<FormAimdot>();
               ShowWindow(stations);
               settle();
               stations->activateWindow();
               EXPECT_TRUE(QTest::qWaitForWindowActive(stations)) << "the window never became active";
               if (auto* grid = stations->findChild<QWidget*>(u"DBGridAimdot"_s)) {
                 grid->setFocus();
                 QTest::keyClick(grid, Qt::Key_Return);
                 settle();
               }
               return static_cast<QWidget*>(loadedForm<FormAimdaAddUp>());
             },
         .order = QList<Box>{{u"TextYes0"_s},
                             {u"TextYes1"_s, u"מזכירות"_s},
                             {u"TextYes2"_s, u"רות כהן"_s},
                             {u"TextYes3"_s, u"04-8123456"_s},
                             {u"TextYes4"_s, u"ruth@office.co.il"_s},
                             {u"TextYes5"_s, u"עמדה ראשית"_s},
                             {u"TextYes6"_s},
                             {kButtons}},
         .save = u"CmdOk"_s,
         .stored = {{u"SELECT AIMDA_NAME, FULL_NAME, TEL, EMAIL, REM FROM AIMDA WHERE AIMDA = '01'"_s,
                     u"מזכירות|רות כהן|04-8123456|ruth@office.co.il|עמדה ראשית"_s}}},
    };
    // The execution office's file card, on the tab of its typed boxes: the remarks, the
    // account's date range, the proceedings' order.
    const auto kontCard = [this](int tab) {
      return [this, tab] {
        if (!WindowRegistry::has(u"FormTQuery2"_s)) {
          ConnectTikCard();
          connectedCard_ = true;
        }
        return WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, kontTik(), nullptr, tab});
      };
    };
    list << QList<EntryWindow>{
        {.name = u"FormTQuery2 (general)"_s,
         .open = kontCard(0),
         .order = {{u"TextRemarks"_s, u"החייב התקשר"_s}},
         .enterMoves = false},
        {.name = u"FormTQuery2 (account)"_s,
         .open = kontCard(5),
         .order = {{u"DTPickerTnhsh(0)"_s, u"01012026"_s},
                   {u"DTPickerTnhsh(1)"_s, u"30112026"_s},
                   {u"ComboYetraShow"_s}},
         .enterMoves = false},
        {.name = u"FormTQuery2 (proceedings)"_s,
         .open = kontCard(6),
         .order = {{u"ComboSortAlich"_s}},
         .enterMoves = false},
        {.name = u"FormTQuery2 (remarks)"_s,
         .open = kontCard(10),
         .order = {{u"TextRemarks2"_s, u"החייב ביקש הסדר"_s},
                   {u"ComboPickRem"_s},
                   {u"TextH_Z_Num"_s, u"02"_s}},
         .enterMoves = false,
         .start = {u"ToolbarRemarks2/New"_s},
         .save = u"ToolbarRemarks2/Save"_s,
         .stored = {{u"SELECT H_Z, H_Z_NUM, REM FROM REMARKS2 WHERE TIK_NUM = '"_s + kontTik() + u"'"_s,
                     u"ח|02|החייב ביקש הסדר"_s, Db::Kont}}},
        {.name = u"FormTQuery2 (reminders)"_s,
         .open = kontCard(11),
         .order = {{u"TextRemind"_s, u"להתקשר לחייב"_s},
                   {u"DTPickerRemindDate"_s, u"20122026"_s},
                   {u"DTPickerRemindTime"_s, u"1045"_s}},
         .enterMoves = false,
         .start = {u"CmdRemindAdd"_s},
         .save = u"CmdRemindSave"_s,
         .stored = {{u"SELECT TAR, substr(TIME, 1, 5), REM FROM REMIND WHERE TIK_NUM = '"_s + kontTik() +
                         u"'"_s,
                     u"2026-12-20|10:45|להתקשר לחייב"_s, Db::Kont}}},
    };
    // The garnishee attachment, for the office's execution-office file typed into its number:
    // the second debtor, a sum, the salary, the free garnishees marked; its warning agreed to.
    list << EntryWindow{
        .name = u"FormAicol"_s,
        .open =
            [this] {
              // Each walk as in a program run of its own, the warning not yet agreed to.
              FormAicol::AicolAgree() = false;
              // The file is the office's lawyer's, whichever number the walk typed
              // into the communication user.
              kontSql(u"UPDATE TIK SET OD_NUM = (SELECT OD_NUM FROM INFORM ORDER BY rowid LIMIT 1)"_s);
              return WindowRegistry::open(u"FormAicol"_s);
            },
        .order = {{u"MyMaskEdBox(4)"_s, u"01"_s},
                  {u"MyMaskEdBox(5)"_s, u"12345"_s},
                  {u"MyMaskEdBox(6)"_s, u"26"_s},
                  {u"MyMaskEdBox(7)"_s},
                  {u"ComboHaiav"_s, u"02"_s},
                  {u"MyMaskEdBox(9)"_s, u"1500"_s},
                  {u"ComboNikhis"_s, u"מ"_s},
                  {u"ComboAutoSign"_s, u"ס"_s},
                  {u"TextFindGorim"_s, u"ביטוח"_s},
                  {u"ComboFiles"_s}},
        .enterMoves = false,
        .start = {u"CheckWorningAgree"_s},
        .save = u"Toolbar2"_s,
        .stored = {
            {u"SELECT H_NUM, KOD_TO_DO, KOD_IKUL, SCHUM FROM AICOL"_s, u"02|0100|2|1500"_s, Db::Kont}}};
    // The same for the debtors marked in the index: its file's boxes hidden, the garnishees' left.
    list << EntryWindow{.name = u"FormAicol (marked debtors)"_s,
                        .open = [] { return WindowRegistry::open(u"FormAicol"_s, nullptr, u"many"_s); },
                        .order = {{u"ComboAutoSign"_s}, {u"TextFindGorim"_s, u"בנק"_s}, {u"ComboFiles"_s}},
                        .enterMoves = false};
    // The Arab bank's office details, shown as its menu item shows them (there modally).
    list << EntryWindow{.name = u"FormArbBank"_s,
                        .open =
                            [] {
                              auto* dialog = new FormArbBank;
                              dialog->setAttribute(Qt::WA_DeleteOnClose);
                              dialog->show();
                              return static_cast<QWidget*>(dialog);
                            },
                        .order = {{u"TextId"_s, u"1234567"_s},
                                  {u"TextName"_s, u"GOLAN LAW"_s},
                                  {u"TextProgram"_s, u"GVIA"_s},
                                  {u"TextTel"_s, u"048123456"_s},
                                  {u"TextFax"_s, u"048123457"_s},
                                  {u"TextBank"_s, u"12"_s},
                                  {kButtons}},
                        .enterMoves = false,
                        .save = u"CmdOk"_s,
                        .stored = {{u"SELECT Id, Name, NMPRG, TEL, FAX, KBANK FROM ARBBANK"_s,
                                    u"1234567|GOLAN LAW|GVIA|048123456|048123457|12"_s, Db::ArbBank}}};
    // The execution office's sending windows, its pickers of a file, and the conversion's copy.
    const QList<Box> kontFile{{u"MyMaskEdBox(4)"_s, u"01"_s},
                              {u"MyMaskEdBox(5)"_s, u"23456"_s},
                              {u"MyMaskEdBox(6)"_s, u"26"_s},
                              {u"MyMaskEdBox(7)"_s, u"1"_s}};
    list << QList<EntryWindow>{
        {.name = u"FormAicolSend"_s,
         .open = [] { return WindowRegistry::open(u"FormAicolSend"_s); },
         .order = {{u"ComboLishka0"_s},
                   {u"ComboLishka1"_s},
                   {u"TextFile0"_s},
                   {u"TextFile1"_s},
                   {u"MaskEdBoxTik0"_s},
                   {u"MaskEdBoxTik1"_s},
                   {u"TextHaiav0"_s, u"כהן"_s},
                   {u"TextHaiav1"_s, u"לוי"_s},
                   {u"ComboGorim0"_s},
                   {u"ComboGorim1"_s}},
         .enterMoves = false},
        {.name = u"FormShedorToHozlp"_s,
         .open = [] { return WindowRegistry::open(u"FormShedorToHozlp"_s); },
         .order = {{u"ComboSort"_s}, {u"TextFind"_s, u"כהן"_s}, {u"TextRshima"_s}, {u"ComboFiles"_s}},
         .enterMoves = false},
        {.name = u"FormLishkaZeroAicol"_s,
         .open = [] { return WindowRegistry::open(u"FormLishkaZeroAicol"_s); },
         .order = {{u"MyMaskEdBox4"_s}},
         .enterMoves = false},
        {.name = u"FormLishkaZeroMail"_s,
         .open = [] { return WindowRegistry::open(u"FormLishkaZeroMail"_s); },
         .order = {{u"MyMaskEdBox4"_s}},
         .enterMoves = false},
        {.name = u"FormPickTik"_s,
         .open = [] { return WindowRegistry::open(u"FormPickTik"_s); },
         .order = kontFile,
         .enterMoves = false},
        {.name = u"FormTransfare"_s,
         .open = [] { return WindowRegistry::open(u"FormTransfare"_s); },
         .order = kontFile,
         .enterMoves = false},
        {.name = u"FormTfasimToMany"_s,
         .open = [] { return WindowRegistry::open(u"FormTfasimToMany"_s); },
         .order = {{u"TextHoz(0)"_s}, {u"TextHoz(1)"_s}, {u"TextSeconds"_s, u"5"_s}},
         .enterMoves = false},
        {.name = u"FormTCompareTikim"_s,
         .open = [] { return WindowRegistry::open(u"FormTCompareTikim"_s); },
         .order = {{u"ComboFind"_s}},
         .enterMoves = false},
        {.name = u"FormCopyMdbData"_s,
         .open = [] { return WindowRegistry::open(u"FormCopyMdbData"_s); },
         .order = {{u"TextMdbFile"_s}, {u"DTPicker1"_s}},
         .enterMoves = false},
    };
    // The reports' date-range windows: each date typed as the office types it, a wrong date
    // refused as the box is left.
    const QString badDate = u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s;
    const Box fromDate{u"MyMaskEdBox(0)"_s, u"01112026"_s, false, false, u"31022026"_s, badDate};
    list << QList<EntryWindow>{
        {.name = u"FormHatakhDate (notices)"_s,
         .open = [] { return WindowRegistry::open(u"FormHatakhDate"_s); },
         .order = {fromDate,
                   {u"MyMaskEdBox(1)"_s, u"30112026"_s},
                   {kButtons},
                   {u"ComboHodaa"_s},
                   {u"TextSnif"_s, u"123"_s},
                   {u"TextBank"_s, u"4567"_s}}},
        {.name = u"FormHatakhDate (movements)"_s,
         .open = [] { return WindowRegistry::open(u"FormHatakhDate"_s, nullptr, u"movements"_s); },
         .order = {fromDate,
                   {u"MyMaskEdBox(1)"_s, u"30112026"_s},
                   {kButtons},
                   {u"ComboZecoiCodes(0)"_s},
                   {u"ComboZecoiCodes(1)"_s}}},
        {.name = u"FormTReportAlich"_s,
         .open = [] { return WindowRegistry::open(u"FormTReportAlich"_s); },
         .order = {fromDate,
                   {u"MyMaskEdBox(1)"_s, u"30112026"_s},
                   {kButtons},
                   {u"ComboAlichDo"_s},
                   {u"TextAlichDo"_s},
                   {u"TextStatus"_s}},
         .enterMoves = false},
        {.name = u"FormTReminds"_s,
         .open = [] { return WindowRegistry::open(u"FormTReminds"_s); },
         .order = {{u"DTPicker1"_s, u"01/11/2026"_s},
                   {u"DTPicker2"_s, u"30/11/2026"_s},
                   {u"MaskEdBoxTik(0)"_s},
                   {u"MaskEdBoxTik(1)"_s},
                   {u"TextAimda(0)"_s, u"01"_s},
                   {u"TextAimda(1)"_s, u"02"_s},
                   {u"ComboStatus"_s},
                   {kButtons}},
         .enterMoves = false},
        {.name = u"FormReportRemarks2"_s,
         .open = [] { return WindowRegistry::open(u"FormReportRemarks2"_s); },
         .order = {{u"DTPickerRemDate(0)"_s, u"01112026"_s},
                   {u"MaskEdBoxTik(0)"_s},
                   {u"TextAimda(0)"_s, u"01"_s},
                   {u"DTPickerRemDate(1)"_s, u"30112026"_s},
                   {u"MaskEdBoxTik(1)"_s},
                   {u"TextAimda(1)"_s, u"02"_s},
                   {u"ComboOrderBy"_s, {}, true},
                   {kButtons}}},
        {.name = u"FormReportMPeula"_s,
         .open = [] { return WindowRegistry::open(u"FormReportMPeula"_s); },
         .order = {{u"ComboAlichDo"_s},
                   {u"DTPickerAlichBakasha(0)"_s, u"01112026"_s},
                   {u"DTPickerAlichBakasha(1)"_s, u"30112026"_s},
                   {u"ComboSort"_s},
                   {kButtons}},
         .enterMoves = false},
        {.name = u"FormReportFiles (link number)"_s,
         .open = [] { return WindowRegistry::open(u"FormReportFiles"_s); },
         .order = {{u"TextKishor"_s, u"קשר-12"_s}},
         .enterMoves = false,
         .start = {u"OptionKishor(1)"_s}},
        {.name = u"FormReportFiles (filters)"_s,
         .open = [] { return WindowRegistry::open(u"FormReportFiles"_s); },
         .order = {{u"ComboAlichDo"_s},
                   {u"ComboSogTik"_s},
                   {u"ComboStatus"_s},
                   {u"TextKishor"_s, u"קשר-7"_s},
                   {u"ComboLishka"_s}},
         .enterMoves = false,
         .start = {u"OptionSogTik(1)"_s, u"OptionStatus(1)"_s, u"OptionKishor(1)"_s, u"OptionLishka(1)"_s,
                   u"CheckByPeola"_s}},
        {.name = u"FormReportMPeula (filters)"_s,
         .open = [] { return WindowRegistry::open(u"FormReportMPeula"_s); },
         .order = {{u"ComboSogim"_s},
                   {u"ComboSort"_s},
                   {u"ComboAlichDo"_s},
                   {u"DTPickerAlichBakasha(0)"_s, u"01112026"_s},
                   {u"DTPickerAlichBakasha(1)"_s, u"30112026"_s},
                   {u"MaskEdBoxTik(0)"_s, u"000001"_s},
                   {u"MaskEdBoxTik(1)"_s, u"000005"_s},
                   {u"MaskEdBoxTik(2)"_s, u"0112345260"_s},
                   {u"MaskEdBoxTik(3)"_s, u"0199999269"_s},
                   {u"MaskEdBoxTik(4)"_s, u"000001"_s},
                   {u"ComboStatus"_s}},
         .enterMoves = false,
         .start = {u"CheckTikNum"_s, u"CheckHozlp"_s, u"CheckLakoh"_s, u"OptionStatus(1)"_s,
                   u"OptionSogim(1)"_s}},
        {.name = u"FormReportMPeula (not done)"_s,
         .open = [] { return WindowRegistry::open(u"FormReportMPeula"_s); },
         .order = {{u"ComboAlichDoNot"_s},
                   {u"DTPickerAlichBakasha(2)"_s, u"01112026"_s},
                   {u"DTPickerAlichBakasha(3)"_s, u"30112026"_s},
                   {u"ComboSort"_s}},
         .enterMoves = false,
         .start = {u"OptionPeola(1)"_s}},
        {.name = u"FormReportTikiPskdin (link number)"_s,
         .open = [] { return WindowRegistry::open(u"FormReportTikiPskdin"_s); },
         .order = {{u"TextKishor"_s, u"קשר-12"_s}},
         .enterMoves = false,
         .start = {u"OptionKishor(1)"_s}},
        {.name = u"FormTReports"_s,
         .open = [] { return WindowRegistry::open(u"FormTReports"_s); },
         .order = {{u"TextHiav"_s, u"ישראלי"_s},
                   {u"DTPickerYear(2)"_s},
                   {u"DTPickerYear(3)"_s},
                   {u"DTPickerTnFrom"_s},
                   {u"ComboSort"_s},
                   {u"ComboSogDoh"_s},
                   {kButtons}},
         .enterMoves = false},
    };
    // The execution office's indexes, mail and banks' windows.
    const QList<Box> kontByName{
        {u"TextLName"_s, u"כהן"_s}, {u"TextFName"_s, u"דוד"_s, true}, {kButtons}, {u"ComboFind"_s, {}, true}};
    list << QList<EntryWindow>{
        {.name = u"FormIndexTFiles"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexTFiles"_s); },
         // Leaving the check digit searches the list and gives the grid the focus: the office
         // clicks into the group to move the file to.
         .order = {{u"ComboKvutsotMoveTo"_s, {}, true, true},
                   {u"ComboFind"_s, {}, true},
                   {u"MyMaskEdBox(4)"_s, u"01"_s},
                   {u"MyMaskEdBox(5)"_s, u"23456"_s},
                   {u"MyMaskEdBox(6)"_s, u"26"_s},
                   {u"MyMaskEdBox(7)"_s, u"1"_s, true}}},
        {.name = u"FormIndexTFilesSimon"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexTFilesSimon"_s); },
         .order = {{u"MyMaskEdBox(4)"_s, u"01"_s},
                   {u"MyMaskEdBox(5)"_s, u"23456"_s},
                   {u"MyMaskEdBox(6)"_s, u"26"_s},
                   {u"MyMaskEdBox(7)"_s, u"1"_s, true},
                   {kButtons},
                   {u"ComboFind"_s, {}, true}}},
        {.name = u"FormIndexTHiavim"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexTHiavim"_s); },
         .order = kontByName},
        {.name = u"FormIndexTZocim"_s,
         .open = [] { return WindowRegistry::open(u"FormIndexTZocim"_s); },
         .order = kontByName},
        {.name = u"FormMail"_s,
         .open = [] { return WindowRegistry::open(u"FormMail"_s); },
         .order = {{u"ComboNiklat"_s}, {u"MaskEdBoxMail"_s}, {kButtons}},
         .enterMoves = false},
        {.name = u"FormOldMail"_s,
         .open = [] { return WindowRegistry::open(u"FormOldMail"_s); },
         .order =
             {{u"MyMaskEdBox0"_s}, {u"ComboAiroa0"_s}, {u"MyMaskEdBox1"_s}, {u"ComboAiroa1"_s}, {kButtons}},
         .enterMoves = false},
        {.name = u"FormBankHapoalem"_s,
         .open = [] { return WindowRegistry::open(u"FormBankHapoalem"_s); },
         .order = numbered(u"TextAdvBnk(%1)"_s, 0, 5) +
                  QList<Box>{{kButtons}, {u"DTPicker1"_s}, {u"DTPicker2"_s}, {u"TextSenToFolder"_s}}},
        {.name = u"FormBankReport"_s,
         .open = [] { return WindowRegistry::open(u"FormBankReport"_s); },
         .order = {{u"MyMaskEdBox(4)"_s, u"01"_s},
                   {u"MyMaskEdBox(5)"_s, u"23456"_s},
                   {u"MyMaskEdBox(6)"_s, u"26"_s},
                   {u"MyMaskEdBox(7)"_s, u"1"_s},
                   {kButtons},
                   {u"TextFileBank"_s}}},
        {.name = u"FormAdvBankSend"_s,
         .open = [] { return WindowRegistry::open(u"FormAdvBankSend"_s); },
         .order = {{u"TextFileBank"_s}, {kButtons}},
         .enterMoves = false},
        {.name = u"FormZimrak"_s,
         .open = [] { return WindowRegistry::open(u"FormZimrak"_s); },
         .order = {{u"ComboSog"_s}, {u"TextTik"_s}, {u"TextBankCode"_s}, {kButtons}},
         .enterMoves = false},
        {.name = u"FormImportRashotShedor"_s,
         .open = [] { return WindowRegistry::open(u"FormImportRashotShedor"_s); },
         .order = {{u"TextHozaot"_s}, {kButtons}},
         .enterMoves = false},
    };
    // The code form a lookup opens for a file type the office does not have yet, said yes to.
    list << EntryWindow{
        .name = u"FormCode"_s,
        .open = [this]() -> QWidget* {
          if (!FormFiles::OpenNewFile(nullptr)) return nullptr;
          settle();
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          settle();
          typeKeys(u"55"_s);
          answerYes_ = true;
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          settle();
          answerYes_ = false;
          return loadedForm<FormCode>();
        },
        .order = {{u"MyText"_s, u"תביעה קטנה"_s}, {kButtons}, {u"MyMaskEdBox"_s}},
        .save = u"CmdOk"_s,
        .stored = {{u"SELECT CODE, NAME FROM SOGTIK WHERE CODE = '55'"_s, u"55|תביעה קטנה"_s}}};
    // The bank details of a bank file, from the file window's judgment step.
    list << EntryWindow{
        .name = u"FormSogTikBank"_s,
        .open = [this]() -> QWidget* {
          onFile(u"000006"_s, u"77"_s);
          if (!FormFiles::OpenExistingFile(nullptr)) return nullptr;
          FormFiles* files = loadedForm<FormFiles>();
          settle();
          QAction* step = files->stepButton(u"pskdin"_s);
          QTest::mouseClick(files->steps->ToolbarKLT->widgetForAction(step), Qt::LeftButton);
          settle();
          return loadedForm<FormSogTikBank>();
        },
        .order = {{u"Text_Box(0)"_s, u"1234567"_s},
                  {u"Text_Box(1)"_s, u"012"_s},
                  {u"MaskEdBoxTikIzrahi"_s, u"123405"_s},
                  {u"ComboKodHalikh"_s, u"2"_s},
                  {u"Text_Box(2)"_s, u"03"_s},
                  {u"ComboZehoi"_s},
                  {kButtons}},
        .enterMoves = false,
        .save = u"CmdOk"_s,
        .stored = {{u"SELECT NUMTIK, TIKSIDORI, TIKIZRAHI, HALIKH, TAT_HALIKH, SHITAT_ZEHOI FROM BANK_11"
                    " WHERE TIKNUM = '000006'"_s,
                    u"1234567|012|123405|2|3|0"_s}}};
    // The fix program's text workbench: the line typed, the line converted and a whole text.
    list << EntryWindow{.name = u"FormConvert"_s,
                        .open = []() -> QWidget* {
                          QWidget* fix = WindowRegistry::open(u"FormFixProg"_s);
                          settle();
                          if (!fix || !press(fix, u"CmdConvert"_s)) return nullptr;
                          return loadedForm<FormConvert>();
                        },
                        .order = {{u"Text1"_s, u"abc"_s}, {u"Text3"_s}, {u"RTB"_s}},
                        .enterMoves = false};
    return list;
  }

  // Boxes of one array, from `from` up to `to` (not included), with no keys.
  static QList<Box> numbered(const QString& name, int from, int to) {
    QList<Box> boxes;
    for (int i = from; i < to; ++i) boxes << Box{name.arg(i)};
    return boxes;
  }

  // Opens the window, shown and active as the office meets it.
  QPointer<QWidget> openWindow(const EntryWindow& entry, QStringList& found) {
    closeAll();
    // The office comes to a window from another one, where a picker button may have been the
    // last thing pressed: the file window's execution-office picker, its picker closed again.
    if (QWidget* other = FormFiles::OpenNewFile(nullptr)) {
      settle();
      press(other, u"ToolbarHoz"_s);
      closeAll();
    }
    messages_.clear();
    QPointer<QWidget> window = entry.open();
    settle();
    if (!window || !window->isVisible()) {
      found << entry.name + u" does not open"_s +
                   (messages_.isEmpty() ? QString() : u" (said: \""_s + messages_.join(u" / "_s) + u"\")"_s);
      return nullptr;
    }
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) found << entry.name + u" is not active as it opens"_s;
    settle();
    for (const QString& button : entry.start)
      if (!press(window, button)) {
        found << entry.name + u" has no button "_s + button;
        return nullptr;
      }
    return window;
  }

  // Walks the window with the key from the box that has the focus, typing each box's keys,
  // and returns the boxes in the order the focus reached them. A key that leaves the focus
  // where it was ends the walk, said in `found`. A date or time box moves through its
  // sections by Tab first; a note box takes Enter as a new line and is left by Tab; a box the
  // row says keeps Enter is left by Tab too, as the office does.
  QStringList walk(const EntryWindow& entry, QWidget* window, Qt::Key key, int boxesBeforeButtons,
                   QStringList& found) {
    QStringList reached;
    const QString keyName = key == Qt::Key_Tab ? u"Tab"_s : u"Enter"_s;
    int sectionsLeft = 0;
    for (int step = 0; step < 120 && window && window->isVisible(); ++step) {
      QWidget* focused = QApplication::focusWidget();
      if (!focused || !window->isAncestorOf(focused)) {
        found << entry.name + u": "_s + keyName + u" takes the focus out of the window after "_s +
                     reached.join(u", "_s);
        break;
      }
      QWidget* box = boxOf(focused);
      const bool isBox = takesTyping(box);
      const Box* row = nullptr;
      for (const Box& b : entry.order)
        if (b.name == box->objectName()) row = &b;
      if (isBox && (reached.isEmpty() || reached.last() != box->objectName())) {
        if (!box->isVisible() || !box->isEnabled())
          found << entry.name + u": "_s + keyName + u" lands on "_s + box->objectName() +
                       u", hidden or disabled"_s;
        if (reached.contains(box->objectName())) break;  // round the window once
        reached << box->objectName();
        if (auto* dateTime = qobject_cast<QDateTimeEdit*>(box)) sectionsLeft = dateTime->sectionCount() - 1;
        if (row && !row->wrong.isEmpty()) {
          typeKeys(row->wrong);
          const int before = messages_.size();
          QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
          settle();
          if (messages_.size() == before || messages_.last() != row->refusal)
            found << entry.name + u": "_s + row->wrong + u" typed into "_s + row->name +
                         u" is left without \""_s + row->refusal + u"\""_s +
                         (messages_.size() > before ? u" (said: \""_s + messages_.last() + u"\")"_s
                                                    : QString());
          if (boxOf(QApplication::focusWidget()) != box) {
            found << entry.name + u": the focus does not come back to "_s + row->name +
                         u" after its refusal"_s;
            box->setFocus(Qt::OtherFocusReason);
            settle();
          }
          focused = QApplication::focusWidget();
        }
        if (row && !row->keys.isEmpty()) {
          typeKeys(row->keys);
          // A box that passes the cursor on when full has moved on by itself: the office goes
          // on typing there.
          if (QApplication::focusWidget() != focused) continue;
        }
      } else if (!isBox && key == Qt::Key_Return &&
                 (reached.size() >= boxesBeforeButtons ||
                  (!qobject_cast<QRadioButton*>(box) && !qobject_cast<QCheckBox*>(box)))) {
        // Enter on a button presses it: the walk by Enter ends at the first button, or once
        // the boxes before the buttons are behind it (option and check boxes among the boxes
        // move on by Enter).
        reached << u"|"_s + box->objectName();
        break;
      }
      const bool byTab = key == Qt::Key_Tab || qobject_cast<QPlainTextEdit*>(box) ||
                         qobject_cast<QTextEdit*>(box) || (row && row->keepsEnter);
      const int before = messages_.size();
      QTest::keyClick(focused, byTab ? Qt::Key_Tab : key);
      settle();
      if (!window || QApplication::focusWidget() != focused) continue;
      if (qobject_cast<QDateTimeEdit*>(box) && byTab && sectionsLeft-- > 0) continue;
      // A grid whose cells are typed in moves through its cells by Tab: the boxes end there.
      if (auto* view = qobject_cast<QAbstractItemView*>(box); view && view->tabKeyNavigation()) break;
      found << entry.name + u": "_s + (byTab ? u"Tab"_s : keyName) + u" stays in "_s + focused->objectName() +
                   (messages_.size() > before ? u" after \""_s + messages_.last() + u"\""_s : QString());
      break;
    }
    return reached;
  }

  // Clicks the centre of each box, as the office does, and says of each that does not take
  // the focus which widget did.
  void clickEach(const EntryWindow& entry, QWidget* window, const QStringList& boxes, QStringList& found) {
    for (const QString& name : boxes) {
      auto* box = window ? window->findChild<QWidget*>(name) : nullptr;
      if (!box || !box->isVisible()) continue;
      const QPoint centre = box->mapTo(window, box->rect().center());
      QWidget* under = window->childAt(centre);
      if (!under) continue;
      QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, centre));
      settle();
      if (auto* combo = qobject_cast<QComboBox*>(box)) combo->hidePopup();
      settle();
      QWidget* focused = boxOf(QApplication::focusWidget());
      if (focused != box)
        found << entry.name + u": a click on "_s + name + u" gives the focus to "_s +
                     (focused ? focused->objectName() : u"nothing"_s) +
                     (under != box && boxOf(under) != box && !box->isAncestorOf(under)
                          ? u" ("_s + under->objectName() + u" stands over it)"_s
                          : QString());
    }
  }

  // After the boxes were typed through: the boxes the window's own steps pass by clicked into
  // and typed, the grid's row typed, the window saved, and what it stored compared with what
  // was typed.
  void typeByClickAndSave(const EntryWindow& entry, QPointer<QWidget>& window, QStringList& found) {
    // The boxes the window's own steps pass by, clicked into and typed as the office does.
    for (const Box& box : entry.order) {
      auto* w = box.byClick && window ? window->findChild<QWidget*>(box.name) : nullptr;
      if (!w) continue;
      QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
      settle();
      if (boxOf(QApplication::focusWidget()) != w) continue;  // said by the clicks above
      typeKeys(box.keys);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      settle();
    }
    // The grid's row: added, each cell typed and left by Enter, the next cell taking the keys.
    if (!entry.addRow.isEmpty() && window) {
      if (!press(window, entry.addRow)) found << entry.name + u" has no button "_s + entry.addRow;
      auto* grid = qobject_cast<QTableView*>(QApplication::focusWidget());
      for (int cell = 0; grid && cell < entry.cells.size(); ++cell) {
        const QModelIndex at = grid->currentIndex();
        if (at.column() != cell) {
          found << entry.name + u": Enter in a cell of "_s + grid->objectName() + u" goes to column "_s +
                       QString::number(at.column() + 1) + u", not to column "_s + QString::number(cell + 1);
          break;
        }
        for (QChar c : entry.cells.at(cell)) {
          QWidget* to = QApplication::focusWidget();
          if (c.unicode() < 0x80)
            QTest::keyClick(to, char(c.unicode()));
          else
            QTest::sendKeyEvent(QTest::Click, to, Qt::Key_unknown, QString(c), {});
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
      }
      if (!grid) found << entry.name + u": the new row's grid does not take the focus"_s;
    }
    if (entry.save.isEmpty() || !window) return;
    messages_.clear();
    if (!press(window, entry.save)) {
      found << entry.name + u" has no button "_s + entry.save;
      return;
    }
    for (const Stored& row : entry.stored) {
      const QString got = storedRow(row);
      if (got != row.expected)
        found << entry.name + u": stored "_s + got + u" where "_s + row.expected + u" was typed ("_s +
                     row.sql + u"; messages: "_s + messages_.join(u" / "_s) + u")"_s;
    }
  }

  // Every row of the office's main database that belongs to a file (each table with a file
  // number), as text: what must stay as it was when a window of another file saves.
  QString fileRows(const QString& tik) {
    const QString path = context().paths.MainMdbPath;
    QStringList out;
    const Recordset tables =
        OpenQuery(path, u"SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"_s);
    for (const QVariantList& table : tables.rows()) {
      const QString name = table.first().toString();
      bool byFile = false;
      for (const QVariantList& column :
           OpenQuery(path, u"SELECT name FROM pragma_table_info(?)"_s, {name}).rows())
        byFile = byFile || column.first().toString().compare(u"TikNum"_s, Qt::CaseInsensitive) == 0;
      if (!byFile) continue;
      for (const QVariantList& row :
           OpenQuery(path, u"SELECT * FROM \"%1\" WHERE TikNum = ? ORDER BY rowid"_s.arg(name), {tik}).rows()) {
        QStringList values;
        for (const QVariant& v : row) values << (v.isNull() ? u"<null>"_s : v.toString());
        out << name + u": "_s + values.join(u'|');
      }
    }
    return out.join(u'\n');
  }

  // Another window makes another file current, as the office does it: the internal file card
  // has the file's number typed into its number box and left by Tab; or the file window, opened
  // for update, the same.
  void typeFileNumber(QWidget* window, const QString& boxName, const QString& tik) {
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
    auto* box = window->findChild<QWidget*>(boxName);
    if (!box) return;
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    settle();
    typeKeys(tik);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
  }
  // The report of files by actions has a client typed into its client box and left by Tab: a
  // client that is there. True when the report named the client.
  bool clientByReport(const QString& lakoh) {
    auto* report = formInstance<FormReportMPeula>();
    report->show();
    report->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(report)) << "the window never became active";
    settle();
    press(report, u"CheckLakoh"_s);
    typeKeys(lakoh);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    settle();
    return !report->LabelLakoh->text().isEmpty();
  }
  // Each opened afresh, as the office opens it from the main window.
  void fileByCard(const QString& tik) {
    delete loadedForm<FormQuery2>();
    if (QWidget* card = WindowRegistry::open(u"FormQuery2"_s)) typeFileNumber(card, u"MaskEdBoxTik"_s, tik);
  }
  void fileByFileWindow(const QString& tik) {
    delete loadedForm<FormFiles>();
    if (QWidget* files = FormFiles::OpenFromCard(nullptr)) typeFileNumber(files, u"MyMaskEdBox(0)"_s, tik);
  }

  // The first row a query gives, its values joined by '|' (Null as <null>).
  QString storedRow(const Stored& row) {
    const Paths& paths = context().paths;
    const Recordset rows = OpenQuery(row.db == Db::Madad     ? paths.MadadMdbPath
                                     : row.db == Db::Kont    ? paths.KontMdbPath
                                     : row.db == Db::ArbBank ? paths.ArbBnkMdbPath
                                                             : paths.MainMdbPath,
                                     row.sql);
    if (rows.rows().isEmpty()) return u"(no row)"_s;
    QStringList values;
    for (const QVariant& v : rows.rows().first()) values << (v.isNull() ? u"<null>"_s : v.toString());
    return values.join(u'|');
  }

  QStringList messages_;
  // The answer to a question: No, but Yes where the walk opens a window by saying yes.
  bool answerYes_ = false;
  bool connectedCard_ = false;
};

TEST_F(TypingWalkTest, EveryEntryWindowTakesTypingInItsOrderAndStoresWhatWasTyped) {
  makeOffice();
  const bool dump = qEnvironmentVariableIntValue("GVIA_TYPING_WALK_DUMP") != 0;
  QStringList found;
  int walked = 0;
  for (const EntryWindow& entry : windows()) {
    // The boxes in the window's order, and where the buttons stand among them (Enter stops there).
    QStringList order, byEnter;
    bool beforeButtons = true;
    for (const Box& box : entry.order) {
      if (box.name == kButtons) {
        beforeButtons = false;
        continue;
      }
      if (box.byClick) continue;
      order << box.name;
      if (beforeButtons) byEnter << box.name;
    }
    QPointer<QWidget> window = openWindow(entry, found);
    if (!window) continue;
    ++walked;
    const QString start = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    QStringList all;
    QStringList at;
    for (QWidget* box : typingBoxes(window)) {
      all << box->objectName();
      const QPoint p = box->mapTo(window, QPoint(box->width(), 0));
      at << box->objectName() + u"@"_s + QString::number(p.x()) + u","_s + QString::number(p.y());
    }
    const QStringList byTab = walk(entry, window, Qt::Key_Tab, int(order.size()), found);
    if (dump)
      std::cout << entry.name.toStdString() << " opens in " << start.toStdString()
                << "\n  tab: " << byTab.join(u", "_s).toStdString()
                << "\n  all: " << at.join(u", "_s).toStdString() << std::endl;
    if (byTab != order)
      found << entry.name + u": Tab reaches "_s + byTab.join(u", "_s) + u"; the window's order is "_s +
                   order.join(u", "_s);
    for (const QString& box : all)
      if (!byTab.contains(box) && std::none_of(entry.order.begin(), entry.order.end(),
                                               [&](const Box& b) { return b.byClick && b.name == box; }))
        found << entry.name + u": Tab never reaches "_s + box;
    // Each box clicked, its value typed and valid, so that leaving it holds nothing up.
    QStringList clicked;
    for (const Box& box : entry.order)
      if (box.name != kButtons) clicked << box.name;
    clickEach(entry, window, clicked, found);

    // Typed through again from the start, by Enter where the window moves on Enter, and saved.
    window = openWindow(entry, found);
    if (!window) continue;
    QStringList typed =
        walk(entry, window, entry.enterMoves ? Qt::Key_Return : Qt::Key_Tab, int(byEnter.size()), found);
    // Where Enter stopped: the button after the boxes it moved through.
    const QString stoppedAt =
        !typed.isEmpty() && typed.last().startsWith(u'|') ? typed.takeLast().mid(1) : QString();
    if (entry.enterMoves && typed != byEnter)
      found << entry.name + u": Enter reaches "_s + typed.join(u", "_s) + u" and stops at "_s + stoppedAt +
                   u"; the window's order is "_s + byEnter.join(u", "_s);
    typeByClickAndSave(entry, window, found);
  }
  std::cout << "entry windows walked: " << walked << std::endl;
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

// The office keeps several windows open and works between them. A window opened on a file, or
// on a record, stores what is typed there into that file or record, whatever file another window
// made current meanwhile (the card or the file window moved to another file, the code tables
// opened to add a code), and the other file stays as it was; a window loaded with another record
// shows nothing of the one it showed before.
TEST_F(TypingWalkTest, AWindowStoresIntoTheRecordItShowsWhateverAnotherWindowMadeCurrent) {
  makeOffice();
  const QString other1 = u"000001"_s, other2 = u"000002"_s;
  // A payment of file 1 to correct, file 4's details that a new file must not take, and an
  // execution-office file of its own to move the card to.
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES ('01','080','תשלום','ז')"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "
          "('000001','00001','080','01','2026-12-01',100)"_s);
  mainSql(u"UPDATE TIKIM SET TikMikoshar = '000002', KISHOR = 'קשר-4' WHERE TikNum = '000004'"_s);
  mainSql(u"INSERT INTO DIARY (NUM, TikNum, TAR, REM_TAR, Memo, JUDGENAME, SOG, Simon1) VALUES "
          "(1, '000002', '2026-12-20', '2026-12-19', 'דיון ראשון', 'כהן', 0, 0),"
          " (2, '000002', '2026-12-21', '2026-12-20', NULL, NULL, 0, 0)"_s);
  // File 1 has a debtor under the number the debtor window proposes in file 2.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '02', 'גבאי')"_s);
  // A lawyer whose details a new lawyer must not take, and a price index to correct.
  mainSql(u"UPDATE ADVOCATE SET Id = '123456782', TEL1 = '03-5555555' WHERE NUM = '000001'"_s);
  test::makeDatabase(context().paths.MadadMdbPath,
                     {u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES ('2026', '10', 103)"_s});

  QList<EntryWindow> all = windows();
  const auto entry = [&](const QString& name) -> EntryWindow {
    for (const EntryWindow& e : all)
      if (e.name == name) return e;
    ADD_FAILURE() << "no window " << name.toStdString();
    return {};
  };
  // The payment corrected, opened from the file's card on its row.
  EntryWindow payment{
      .name = u"FormPeolot (a payment corrected)"_s,
      .open = onFileOpen<FormPeolot>(u"000001"_s, u"01"_s,
                                     [](auto* f) {
                                       f->OpenForAction(nullptr,
                                                        OpenQuery(ctx().paths.MainMdbPath,
                                                                  u"SELECT * FROM PEOLOT WHERE TikNum = '000001'"_s),
                                                        u"01 - שטרות"_s);
                                     }),
      .order = {{u"MyText(0)"_s, u"1000"_s, false, true}},
      .save = u"CmdOk"_s,
      .stored = {{u"SELECT COUNT(*), SUM(Scom) FROM PEOLOT WHERE TikNum = '000001' AND CODEPEOLA = '080'"_s,
                  u"1|1000"_s}}};
  // A new file opened while the file window shows file 4: nothing of file 4 goes with it.
  EntryWindow newFile = entry(u"FormFiles"_s);
  newFile.name = u"FormFiles (a new file after file 4)"_s;
  newFile.open = [this]() -> QWidget* {
    onFile(u"000004"_s, u"07"_s);
    FormFiles::OpenFromCard(nullptr);
    settle();
    return FormFiles::OpenNewFile(nullptr);
  };
  newFile.stored = {{u"SELECT COUNT(*), SUM(TikMikoshar = '000002') FROM TIKIM"
                      " WHERE TikNum NOT IN ('000001', '000002', '000003', '000004', '000006', '000008')"_s,
                      u"1|0"_s}};
  // The file shown deleted from the file window.
  EntryWindow deleteFile{.name = u"FormFiles (deleting the file shown)"_s,
                         .open = [this] {
                           onFile(u"000001"_s, u"01"_s);
                           return static_cast<QWidget*>(FormFiles::OpenFromCard(nullptr));
                         },
                         .save = u"CmdDel"_s,
                         .stored = {{u"SELECT group_concat(TikNum) FROM TIKIM WHERE TikNum IN ('000001', '000002')"_s,
                                     u"000002"_s}}};
  // A diary entry with a memo and a judge, then one with none, opened for update in turn.
  EntryWindow diary{.name = u"FormDiary (another entry)"_s,
                    .open = []() -> QWidget* {
                      OpenDiaryForUpdate(1, nullptr);
                      settle();
                      OpenDiaryForUpdate(2, nullptr);
                      return loadedForm<FormDiary>();
                    },
                    .save = u"CmdOk"_s,
                    .stored = {{u"SELECT COALESCE(Memo, ''), COALESCE(JUDGENAME, '') FROM DIARY WHERE NUM = 2"_s,
                                u"|"_s}}};
  // A client updated from the client list.
  EntryWindow client{.name = u"FormLakoh (a client updated)"_s,
                     .open = []() -> QWidget* {
                       FormLakohot::OpenFromMain()->UpLakoh();
                       return loadedForm<FormLakoh>();
                     },
                     .order = {{u"MyText(10)"_s, u"לקוח ותיק"_s, false, true}},
                     .save = u"CmdOk"_s,
                     .stored = {{u"SELECT LNAME, REM FROM LAKOH WHERE NUM = '000001'"_s, u"כהן|לקוח ותיק"_s}}};
  // Lawyer 1 shown for update; the new lawyer the file window then asks for starts empty.
  EntryWindow lawyer{.name = u"FormAdv (a new lawyer after lawyer 1)"_s,
                     .open = []() -> QWidget* {
                       FormAdv* form = FormAdv::OpenNewFromMain(nullptr, true);
                       form->activateWindow();
                       EXPECT_TRUE(QTest::qWaitForWindowActive(form)) << "the window never became active";
                       QTest::mouseClick(form->MyMaskEdBox[0], Qt::LeftButton);
                       typeKeys(u"000001"_s);
                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                       settle();
                       return form;
                     },
                     .order = {{u"MyText(0)"_s, u"גולן"_s, false, true}},
                     .save = u"CmdOk"_s,
                     .stored = {{u"SELECT LNAME, COALESCE(FNAME, ''), Id = '123456782', COALESCE(TEL1, '')"
                                 " FROM ADVOCATE WHERE NUM = '000009'"_s,
                                 u"גולן||0|"_s},
                                {u"SELECT LNAME, FNAME, Id, TEL1 FROM ADVOCATE WHERE NUM = '000001'"_s,
                                 u"לוי|דנה|123456782|03-5555555"_s}}};
  // A price index corrected from the code tables.
  EntryWindow madad{.name = u"FormMadadim (an index corrected)"_s,
                    .open = []() -> QWidget* {
                      FormSogim* editor = ShowCodeTablesEditor(nullptr);
                      settle();
                      editor->ComboTablesClick(6);
                      settle();
                      editor->ToolbarActionClick(u"Update"_s);
                      settle();
                      return loadedForm<FormMadadim>();
                    },
                    .order = {{u"MaskEdBoxMadad(2)"_s, u"104.5"_s, false, true}},
                    .save = u"CmdOk"_s,
                    .stored = {{u"SELECT group_concat(YEAR || '/' || MONTH || '=' || MADAD) FROM MADADIM"_s,
                                u"2026/10=104.5"_s, Db::Madad}}};
  // A principal kind added from the principals of general file 8 (type 09).
  EntryWindow kind{.name = u"FormKranotKlali (a kind added)"_s,
                   .open = entry(u"FormKranotKlali"_s).open,
                   .order = {{u"MyText(0)"_s, u"עמלות"_s, false, true}},
                   .start = {u"CmdNew"_s},
                   .save = u"CmdOk"_s,
                   .stored = {{u"SELECT SOG_TIK, NAME FROM SOGKEREN_KLALI WHERE NAME = 'עמלות'"_s, u"09|עמלות"_s}}};
  const auto addKind = [](QWidget* window) -> QWidget* {
    auto* principals = qobject_cast<FormKranotKlali*>(window);
    if (!principals) return nullptr;
    QTest::mouseClick(principals->ToolbarSogKeren->widgetForAction(principals->ButtonAddSog), Qt::LeftButton);
    settle();
    return loadedForm<FormSogKerenKlali>();
  };
  // A remark of the card's file begun only after another window made another file current.
  EntryWindow laterRemark = entry(u"FormQuery2 (remarks)"_s);
  laterRemark.name = u"FormQuery2 (a remark begun after the move)"_s;
  laterRemark.start.clear();
  const auto beginRemark = [](QWidget* card) -> QWidget* { return press(card, u"ToolbarRem/New"_s) ? card : nullptr; };
  // The judgment window shows file 2's judgment, every box of it filled; the card moves to file
  // 1 and opens the window again there, on file 1's judgment as `judgmentOfFile1` leaves it. Only
  // the court file's number is typed: every other column is as a new judgment stores it.
  const auto judgmentAfterFile2 = [this](const QString& name, const QString& judgmentOfFile1,
                                         const QString& stored) {
    return EntryWindow{
        .name = name,
        .open = [this, judgmentOfFile1]() -> QWidget* {
          mainSql(u"DELETE FROM PSKDIN"_s);
          mainSql(
              u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK,"
              " IKUL_ZMANI, KISHOR_AVODA, SOGTIKBITMISHPT) VALUES ('000002', '01', 4567, '05', '2012',"
              " '2013-02-01', 3, 1, 'ק-55', 'תא')"_s);
          if (!judgmentOfFile1.isEmpty()) mainSql(judgmentOfFile1);
          onFile(u"000002"_s, u"03"_s);
          QPointer<FormPskDin> form = formInstance<FormPskDin>();
          form->OpenForFile(nullptr, u"03 - פסק דין"_s);
          settle();
          fileByCard(u"000001"_s);
          if (!form) return nullptr;
          form->OpenForFile(loadedForm<FormQuery2>(), u"01 - שטרות"_s);
          return form;
        },
        .order = {{u"TextTikBetMish"_s, u"99"_s, false, true}},
        .save = u"CmdOk"_s,
        .stored = {
            {u"SELECT SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK, IKUL_ZMANI, KISHOR_AVODA,"
             " SOGTIKBITMISHPT FROM PSKDIN WHERE TikNum = '000001'"_s,
             stored},
            {u"SELECT SOGBITMISHPT, TIKBITMISH, TARPSK, CODEPSK, IKUL_ZMANI FROM PSKDIN"
             " WHERE TikNum = '000002'"_s,
             u"01|4567|2013-02-01|3|1"_s}}};
  };
  const EntryWindow newJudgment = judgmentAfterFile2(u"FormPskDin (file 1's new judgment after file 2's)"_s,
                                                     {}, u"00|99|00||<null>|1|0||"_s);
  // A judgment brought in from elsewhere with its number alone.
  const EntryWindow bareJudgment = judgmentAfterFile2(
      u"FormPskDin (file 1's judgment without a date after file 2's)"_s,
      u"INSERT INTO PSKDIN (TikNum, TIKBITMISH) VALUES ('000001', 88)"_s, u"00|99|00||<null>|1|0||"_s);
  // A new lawyer typed with his licence, its number box then clicked into and left before OK: the
  // lawyer is stored as typed.
  EntryWindow lawyerNumberVisited{
      .name = u"FormAdv (its number box visited before OK)"_s,
      .open = entry(u"FormAdv"_s).open,
      .order = {{u"MyText(0)"_s, u"לוי"_s},
                {u"MyText(1)"_s, u"שרה"_s},
                {u"MaskEdBoxLisence"_s, u"54321"_s},
                {u"MyMaskEdBox(0)"_s, {}, false, true}},
      .save = u"CmdOk"_s,
      .stored = {{u"SELECT LNAME, FNAME, Lisence FROM ADVOCATE WHERE NUM = '000002'"_s, u"לוי|שרה|54321"_s}}};
  // A remark typed on file 2, the card then moved to file 1 by its own number box, and saved.
  EntryWindow remarkBeforeMove = entry(u"FormQuery2 (remarks)"_s);
  remarkBeforeMove.name = u"FormQuery2 (a remark typed before the card moves)"_s;
  remarkBeforeMove.order.first().keys = u"לבדוק כתובת חדשה"_s;
  remarkBeforeMove.stored = {{u"SELECT TIKNUM, REM FROM REMARKS WHERE REM = 'לבדוק כתובת חדשה'"_s,
                              u"000002|לבדוק כתובת חדשה"_s}};
  all << payment << newFile << deleteFile << diary << client << lawyer << madad << kind << laterRemark
      << newJudgment << bareJudgment << lawyerNumberVisited << remarkBeforeMove;

  enum class Move {
    None,
    Card,
    FileWindow,
    CodeTablesAdd,
    CodeTablesAddBank,
    CodeTablesAddBankTable,
    ReportClient,
    FileWindowLawyer,
    // The card itself moved to another file by its own number box.
    ThisCard
  };
  const struct {
    QString window;
    Move move = Move::None;
    QString other;  // the file made current meanwhile, which must stay as it was
    bool yes = false;
    // After the move: the window the office goes on in (a dialog the window opens).
    std::function<QWidget*(QWidget*)> then = {};
    // Typed before the move, saved after it: the office was in the middle of the entry.
    bool typedFirst = false;
  } cases[] = {
      {u"FormPeolot"_s, Move::Card, other1},
      {u"FormPeolot (a payment corrected)"_s, Move::CodeTablesAdd, {}, false, {}, true},
      {u"FormFiles (a new file after file 4)"_s},
      {u"FormZocim"_s, Move::Card, other1},
      {u"FormHiavim"_s, Move::Card, other1},
      {u"FormKranot"_s, Move::Card, other1},
      {u"FormChecks"_s, Move::Card, other2},
      {u"FormPskDin"_s, Move::Card, other1},
      {u"FormKranotKatzov"_s, Move::Card, other1},
      {u"FormKranotKlali"_s, Move::Card, other1},
      {u"FormKranotTvea"_s, Move::Card, other1},
      {u"FormMeshkntaShtar"_s, Move::Card, other1},
      {u"FormSogTikBank"_s, Move::Card, other1},
      {u"FormQuery2 (remarks)"_s, Move::FileWindow, other1},
      {u"FormQuery2 (a remark begun after the move)"_s, Move::FileWindow, other1, false, beginRemark},
      // A remark typed, the card moved to another file, then saved: it goes to its own file as typed.
      {u"FormQuery2 (a remark typed before the card moves)"_s, Move::ThisCard, other1, false, {}, true},
      {u"FormAdv (its number box visited before OK)"_s},
      {u"FormDiary (another entry)"_s},
      {u"FormLakoh (a client updated)"_s, Move::ReportClient},
      {u"FormAdv (a new lawyer after lawyer 1)"_s, Move::FileWindowLawyer, {}, true},
      {u"FormMadadim (an index corrected)"_s, Move::CodeTablesAddBank},
      {u"FormKranotKlali (a kind added)"_s, Move::Card, other1, false, addKind},
      // A file type added from the new file's lookup while the code tables open a bank table's add.
      {u"FormCode"_s, Move::CodeTablesAddBankTable},
      {u"FormPskDin (file 1's new judgment after file 2's)"_s},
      {u"FormPskDin (file 1's judgment without a date after file 2's)"_s},
      // Last: file 1 is deleted.
      {u"FormFiles (deleting the file shown)"_s, Move::Card, other2, true},
  };
  QStringList found;
  for (const auto& c : cases) {
    const EntryWindow e = entry(c.window);
    if (e.name.isEmpty()) continue;
    answerYes_ = c.yes;
    QPointer<QWidget> window = openWindow(e, found);
    if (!window) continue;
    const QString before = c.other.isEmpty() ? QString() : fileRows(c.other);
    // The window's boxes typed through as the walk types them, then saved unless told.
    const auto typeIn = [&](bool andSave) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
      settle();
      QStringList byEnter;
      for (const Box& box : e.order) {
        if (box.name == kButtons) break;
        if (!box.byClick) byEnter << box.name;
      }
      if (!byEnter.isEmpty())
        walk(e, window, e.enterMoves ? Qt::Key_Return : Qt::Key_Tab, int(byEnter.size()), found);
      EntryWindow typing = e;
      if (!andSave) typing.save.clear();
      typeByClickAndSave(typing, window, found);
    };
    if (c.typedFirst) typeIn(false);
    switch (c.move) {
      case Move::Card: fileByCard(c.other); break;
      case Move::FileWindow: fileByFileWindow(c.other); break;
      case Move::CodeTablesAdd:
        if (QWidget* add = codeTableAdd(5)()) press(add, u"CmdCancel"_s);
        break;
      case Move::CodeTablesAddBank:
        if (QWidget* add = codeTableAdd(2)()) press(add, u"CmdCancel"_s);
        break;
      case Move::CodeTablesAddBankTable:
        if (QWidget* add = codeTableAdd(7)()) press(add, u"CmdCancel"_s);
        break;
      case Move::ReportClient:
        if (!clientByReport(u"000001"_s)) found << e.name + u": the report window did not take client 000001"_s;
        break;
      case Move::FileWindowLawyer:
        // An unknown lawyer typed into the file window of file 1, and added.
        onFile(other1, u"01"_s);
        if (QWidget* files = FormFiles::OpenFromCard(nullptr)) typeFileNumber(files, u"MyMaskEdBox(8)"_s, u"000009"_s);
        break;
      case Move::ThisCard:
        if (window) typeFileNumber(window, u"MaskEdBoxTik"_s, c.other);
        break;
      case Move::None: break;
    }
    if ((c.move == Move::Card || c.move == Move::FileWindow || c.move == Move::ThisCard) &&
        context().file.CurTikNum != c.other)
      found << e.name + u": the other window did not make file "_s + c.other + u" current"_s;
    if (!window) {
      found << e.name + u" closed when another window moved on"_s;
      continue;
    }
    if (c.then) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
      settle();
      window = c.then(window);
      if (!window) {
        found << e.name + u": the window to go on in did not open"_s;
        continue;
      }
    }
    if (c.typedFirst) {
      window->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
      settle();
      EntryWindow saving = e;
      saving.order.clear();
      typeByClickAndSave(saving, window, found);
    } else {
      typeIn(true);
    }
    if (!c.other.isEmpty() && fileRows(c.other) != before)
      found << e.name + u": file "_s + c.other + u", made current meanwhile, was changed:\n"_s + fileRows(c.other) +
                   u"\n(was:\n"_s + before + u")"_s;
  }
  answerYes_ = false;
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

// Every box of a window, and the labels beside them, by name: what the window shows.
QStringList shownBoxes(QWidget* window) {
  QStringList shown;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    if (name.isEmpty() || name.startsWith(u"qt_"_s)) continue;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(w))
      text = line->text();
    else if (auto* combo = qobject_cast<QComboBox*>(w))
      text = combo->currentText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
      text = plain->toPlainText();
    else if (auto* dateTime = qobject_cast<QDateTimeEdit*>(w))
      text = dateTime->text();
    else if (auto* label = qobject_cast<QLabel*>(w); label && name.startsWith(u"Label"_s))
      text = label->text();
    else
      continue;
    shown << name + u"="_s + text;
  }
  shown.sort();
  return shown;
}

// A party, cheque or principal window that shows one row of a file and is given another from its
// own list shows that row and nothing of the first, and its OK writes over that row only what was
// typed. Row A is stored by the walk typing every box; row B by the same window with only a box or
// two typed, so that every other column of B is as the window stores an empty box.
TEST_F(TypingWalkTest, ARowChosenInAWindowsListShowsOnlyThatRowAndSavesOnlyWhatWasTyped) {
  makeOffice();
  QList<EntryWindow> all = windows();
  const struct {
    QString window;
    QString table, tik, rowA, rowB;
    QList<Box> sparse;  // typed for row B
    std::function<QWidget*()> fresh;
    std::function<void(QWidget*, const Recordset&)> openOn;  // as the file card opens a row
    QString listButton;
    Box change;
    QString changeColumn;
  } cases[] = {
      {u"FormHiavim"_s, u"HIAVIM"_s, u"000002"_s, u"02"_s, u"03"_s, {{u"MyText(0)"_s, u"בר"_s, false, true}},
       [] {
         delete loadedForm<FormHiavim>();
         return formInstance<FormHiavim>();
       },
       [](QWidget* w, const Recordset& row) { qobject_cast<FormHiavim*>(w)->OpenForUpdate(nullptr, row); },
       u"ToolbarHiav"_s, {u"MyText(10)"_s, u"נבדק"_s, false, true}, u"REM"_s},
      {u"FormChecks"_s, u"CHECKS"_s, u"000001"_s, u"01"_s, u"02"_s,
       {{u"MyText(3)"_s, u"700"_s, false, true}, {u"MaskEdBoxChecks(5)"_s, u"01012027"_s, false, true}},
       [] {
         delete loadedForm<FormChecks>();
         return formInstance<FormChecks>();
       },
       [](QWidget* w, const Recordset& row) {
         qobject_cast<FormChecks*>(w)->OpenForUpdate(nullptr, u"01 - שטרות"_s, row);
       },
       u"ToolbarCheckNum"_s, {u"MyText(2)"_s, u"נבדק"_s, false, true}, u"REM"_s},
      {u"FormKranot"_s, u"KRANOT"_s, u"000002"_s, u"01"_s, u"02"_s, {{u"MyText(1)"_s, u"700"_s, false, true}},
       [] {
         delete loadedForm<FormKranot>();
         return formInstance<FormKranot>();
       },
       [](QWidget* w, const Recordset& row) {
         qobject_cast<FormKranot*>(w)->OpenForUpdate(nullptr, u"03 - פסק דין"_s, row);
       },
       u"ToolbarKranot"_s, {u"MyText(0)"_s, u"נבדק"_s, false, true}, u"REM"_s},
  };
  QStringList found;
  for (const auto& c : cases) {
    EntryWindow e;
    for (const EntryWindow& each : all)
      if (each.name == c.window) e = each;
    ASSERT_FALSE(e.name.isEmpty()) << c.window.toStdString();
    const auto row = [&](const QString& num) {
      return OpenQuery(context().paths.MainMdbPath,
                       u"SELECT * FROM %1 WHERE TIKNUM = ? AND NUMINTIK = ?"_s.arg(c.table), {c.tik, num});
    };
    // Every column of a row but one, as text (Null and empty alike).
    const auto columns = [&](const QString& num, const QString& except) {
      const Recordset r = row(num);
      QStringList out;
      for (int i = 0; i < r.fieldNames().size(); ++i)
        if (r.fieldNames().at(i).compare(except, Qt::CaseInsensitive) != 0)
          out << r.fieldNames().at(i) + u"="_s + (r.rows().isEmpty() ? u"(no row)"_s : r.rows().first().at(i).toString());
      return out;
    };

    // A: every box typed; B: the boxes of `sparse` alone.
    QPointer<QWidget> window = openWindow(e, found);
    if (!window) continue;
    QStringList byEnter;
    for (const Box& box : e.order) {
      if (box.name == kButtons) break;
      if (!box.byClick) byEnter << box.name;
    }
    walk(e, window, e.enterMoves ? Qt::Key_Return : Qt::Key_Tab, int(byEnter.size()), found);
    typeByClickAndSave(e, window, found);
    EntryWindow sparse = e;
    sparse.order = c.sparse;
    sparse.stored = {};
    window = openWindow(sparse, found);
    if (!window) continue;
    typeByClickAndSave(sparse, window, found);
    if (row(c.rowA).rows().isEmpty() || row(c.rowB).rows().isEmpty()) {
      found << c.window + u": rows "_s + c.rowA + u" and "_s + c.rowB + u" were not both stored"_s;
      continue;
    }
    // B's empty columns hold nothing at all (Null), as rows brought in from elsewhere have them.
    const Recordset stored = row(c.rowB);
    for (const QString& column : stored.fieldNames())
      mainSql(u"UPDATE %1 SET %2 = NULL WHERE TIKNUM = ? AND NUMINTIK = ? AND %2 = ''"_s.arg(c.table, column),
              {c.tik, c.rowB});

    // What the window shows for B when it showed nothing before, and for A.
    closeAll();
    window = c.fresh();
    c.openOn(window, row(c.rowB));
    settle();
    const QStringList bAlone = shownBoxes(window);
    closeAll();
    window = c.fresh();
    c.openOn(window, row(c.rowA));
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
    settle();
    if (shownBoxes(window) == bAlone) found << c.window + u": rows A and B look the same; the case shows nothing"_s;

    // B chosen in the window's own list, by a click on its row and OK.
    press(window, c.listButton);
    QWidget* list = QApplication::activeWindow();
    auto* grid = list ? list->findChild<QTableView*>(u"DBGridIndex"_s) : nullptr;
    auto* model = grid ? qobject_cast<RecordsetModel*>(grid->model()) : nullptr;
    if (!model || list == window) {
      found << c.window + u": "_s + c.listButton + u" opens no list"_s;
      continue;
    }
    int at = -1;
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->recordsetAt(r).text(u"NUMINTIK"_s) == c.rowB) at = r;
    if (at < 0) {
      found << c.window + u": row "_s + c.rowB + u" is not in the list"_s;
      continue;
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(model->index(at, 0)).center());
    press(list, u"CmdOk"_s);
    if (!window) continue;
    const QStringList loaded = shownBoxes(window);
    if (loaded != bAlone) {
      QStringList shownAfterA, shownAlone;
      for (const QString& shown : loaded)
        if (!bAlone.contains(shown)) shownAfterA << shown;
      for (const QString& shown : bAlone)
        if (!loaded.contains(shown)) shownAlone << shown;
      found << c.window + u": row "_s + c.rowB + u" chosen after row "_s + c.rowA + u" shows\n  "_s +
                   shownAfterA.join(u", "_s) + u"\nwhere by itself it shows\n  "_s + shownAlone.join(u", "_s);
    }

    // A remark typed and saved: B keeps every other column, A stays as it was.
    const QStringList bBefore = columns(c.rowB, c.changeColumn), aBefore = columns(c.rowA, QString());
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
    EntryWindow change = e;
    change.order = {c.change};
    change.stored = {{u"SELECT %1 FROM %2 WHERE TIKNUM = '%3' AND NUMINTIK = '%4'"_s.arg(c.changeColumn, c.table,
                                                                                         c.tik, c.rowB),
                      c.change.keys}};
    typeByClickAndSave(change, window, found);
    if (columns(c.rowB, c.changeColumn) != bBefore)
      found << c.window + u": saving row "_s + c.rowB + u" wrote\n  "_s + columns(c.rowB, c.changeColumn).join(u", "_s) +
                   u"\nover\n  "_s + bBefore.join(u", "_s);
    if (columns(c.rowA, QString()) != aBefore) found << c.window + u": row "_s + c.rowA + u" was changed"_s;
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

// An automatic action offered after a document of a file is printed is the action of that file:
// the actions window moves to the file with its status, and the next action offered goes to the
// same file, whatever file the card was moved to meanwhile.
TEST_F(TypingWalkTest, AnAutomaticActionStaysWithTheFileOfItsDocument) {
  makeOffice();
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES ('01','013','מכתב','ח'),"
          " ('01','014','בקשה','ח')"_s);
  mainSql(u"UPDATE TIKIM SET SIMON1 = '3' WHERE TikNum = '000001'"_s);
  // The actions window open on file 2 for a new action.
  onFile(u"000002"_s, u"03"_s);
  QPointer<FormPeolot> actions = formInstance<FormPeolot>();
  actions->OpenForNewAction(nullptr, u"03 - פסק דין"_s);
  settle();
  const QString file2 = fileRows(u"000002"_s);
  // A request of file 1, printed with two requests ticked, each with its action code.
  QWidget request;
  request.setObjectName(u"FormTofisNHM"_s);
  request.setWindowTitle(u"בקשה"_s);
  for (const QString& code : {u"013"_s, u"014"_s}) {
    auto* box = new QCheckBox(u"בקשה "_s + code, &request);
    box->setProperty("Tag", u"Check_Text"_s);
    box->setProperty(kActionCodeProperty, code);
    box->setChecked(true);
  }
  answerYes_ = true;
  OfferAutoPeola(&request, u"000001"_s, u"01"_s);
  settle();
  QStringList found;
  for (const QString& code : {u"013"_s, u"014"_s}) {
    actions = loadedForm<FormPeolot>();
    if (!actions || !actions->isVisible()) {
      found << u"no actions window for "_s + code;
      break;
    }
    if (actions->LabelTikNum->text() != u"000001"_s || actions->ComboStatus->currentIndex() != 3)
      found << u"the action "_s + code + u" is shown on file "_s + actions->LabelTikNum->text() +
                   u" with status "_s + QString::number(actions->ComboStatus->currentIndex());
    // The card moved to file 2 before OK.
    fileByCard(u"000002"_s);
    actions->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(actions)) << "the window never became active";
    press(actions, u"CmdOk"_s);
  }
  answerYes_ = false;
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
  EXPECT_EQ(OpenQuery(context().paths.MainMdbPath,
                      u"SELECT group_concat(CODEPEOLA) FROM PEOLOT WHERE TikNum = '000001' ORDER BY NUMINTIK"_s)
                .rows()
                .value(0)
                .value(0)
                .toString(),
            u"013,014"_s);
  EXPECT_EQ(OpenQuery(context().paths.MainMdbPath, u"SELECT SIMON1 FROM TIKIM WHERE TikNum = '000001'"_s)
                .rows()
                .value(0)
                .value(0)
                .toString(),
            u"3"_s);
  EXPECT_EQ(fileRows(u"000002"_s), file2);
}

// A list of a file's rows, opened from a window of that file, sorts that file's rows again
// whatever file the card was moved to meanwhile.
TEST_F(TypingWalkTest, AFilesListSortsItsOwnFilesRowsWhateverFileIsCurrent) {
  makeOffice();
  // The file the card moves to: another judgment file, with a debtor, a principal and an action
  // of its own in the tables the lists read.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, AodNum, SIMON1) VALUES "
          "('000005','03','000001','2026-11-07','000001','0')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000005','01','גולן','נועה')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000002', '01', 100), ('000005', '01', 200)"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA) VALUES ('000002', '00001', '100', "
          "'2026-12-01'), ('000005', '00001', '100', '2026-12-02')"_s);
  const struct {
    QString window, listButton;
    std::function<QWidget*()> open;
  } cases[] = {
      {u"FormHiavim"_s, u"ToolbarHiav"_s,
       onFileOpen<FormHiavim>(u"000002"_s, u"03"_s, [](auto* f) { f->OpenForNewParty(nullptr); })},
      {u"FormKranot"_s, u"ToolbarKranot"_s,
       onFileOpen<FormKranot>(u"000002"_s, u"03"_s, [](auto* f) { f->OpenForNew(nullptr, u"03 - פסק דין"_s); })},
      {u"FormPeolot"_s, u"ToolbarPeolaNum"_s,
       onFileOpen<FormPeolot>(u"000002"_s, u"03"_s,
                              [](auto* f) { f->OpenForNewAction(nullptr, u"03 - פסק דין"_s); })},
  };
  QStringList found;
  for (const auto& c : cases) {
    closeAll();
    QPointer<QWidget> window = c.open();
    settle();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
    press(window, c.listButton);
    QPointer<QWidget> list = QApplication::activeWindow();
    if (!list || list == window) {
      found << c.window + u": "_s + c.listButton + u" opens no list"_s;
      continue;
    }
    fileByCard(u"000005"_s);
    if (!list) {
      found << c.window + u": the list closed when the card moved"_s;
      continue;
    }
    list->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(list)) << "the window never became active";
    auto* sort = list->findChild<QComboBox*>(u"ComboSort"_s);
    auto* grid = list->findChild<QTableView*>(u"DBGridIndex"_s);
    auto* model = grid ? qobject_cast<RecordsetModel*>(grid->model()) : nullptr;
    if (!sort || !model) {
      found << c.window + u": the list has no sort or no grid"_s;
      continue;
    }
    QTest::mouseClick(sort, Qt::LeftButton);
    QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget() : sort, Qt::Key_Escape);
    QTest::keyClick(sort, Qt::Key_Down);
    settle();
    QStringList files;
    for (int r = 0; r < model->rowCount(); ++r) files << model->recordsetAt(r).text(u"TIKNUM"_s);
    if (files.isEmpty() || files.count(u"000002"_s) != files.size())
      found << c.window + u": sorted, the list of file 000002 shows the rows of files "_s + files.join(u", "_s);
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

// A name that a typed code brings (a bank's, a court's, an action's, a file's people) stands in
// room the window gave it from the start: as the office types the code and leaves it by Tab,
// no box or button of the window moves or changes its size, the window keeps its size, the
// name stands clear of every box and shows whole, and the window opens again at the size it
// first had.
TEST_F(TypingWalkTest, ANameThatATypedCodeBringsMovesNoBoxAndGrowsNoWindow) {
  makeOffice();
  // Names as long as the office's own; 080 is a payment, which also shows its split.
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES"
      " ('01','080','תשלום על חשבון החוב בלשכה','ז'), ('01','021','פתיחת תיק בלשכת ההוצאה לפועל','ח')"_s);
  struct Typed {
    QString box;
    QString keys;
    QString label;
    QString shows;
  };
  struct Row {
    QString name;
    std::function<QWidget*()> open;
    QList<Typed> typed;
  };
  const QString bank = u"בנק מזרחי טפחות בעמ"_s, court = u"בית משפט השלום בחיפה"_s;
  const QList<Row> rows{
      {u"FormLakoh"_s,
       [] { return FormLakoh::OpenNewFromMain(nullptr); },
       {{u"MyMaskEdBox(4)"_s, u"12"_s, u"LabelSogBank"_s, bank}}},
      {u"FormChecks"_s,
       onFileOpen<FormChecks>(u"000001"_s, u"01"_s, [](auto* f) { f->OpenForNew(nullptr, u"01 - שטרות"_s); }),
       {{u"MaskEdBoxChecks(2)"_s, u"12"_s, u"LabelSogBank"_s, bank}}},
      {u"FormPeolot (a payment)"_s,
       onFileOpen<FormPeolot>(u"000002"_s, u"03"_s,
                              [](auto* f) { f->OpenForNewAction(nullptr, u"03 - פסק דין"_s); }),
       {{u"MaskEdBoxPeolot(1)"_s, u"080"_s, u"LabelPeolaName"_s, u"תשלום על חשבון החוב בלשכה"_s},
        {u"MaskEdBoxPeolot(2)"_s, u"01"_s, u"LabelHiav"_s, u"יוסי אברהם"_s}}},
      {u"FormPeolot (an opening)"_s,
       onFileOpen<FormPeolot>(u"000002"_s, u"03"_s,
                              [](auto* f) { f->OpenForNewAction(nullptr, u"03 - פסק דין"_s); }),
       {{u"MaskEdBoxPeolot(1)"_s, u"021"_s, u"LabelPeolaName"_s, u"פתיחת תיק בלשכת ההוצאה לפועל"_s}}},
      {u"FormPskDin"_s,
       onFileOpen<FormPskDin>(u"000002"_s, u"03"_s,
                              [](auto* f) { f->OpenForFile(nullptr, u"03 - פסק דין"_s); }),
       {{u"MyMaskEdBox(0)"_s, u"01"_s, u"LabelSogMish"_s, court}}},
      {u"FormDiary"_s,
       [] {
         OpenDiaryNew(nullptr);
         return static_cast<QWidget*>(loadedForm<FormDiary>());
       },
       {{u"MyMaskEdBox(2)"_s, u"000002"_s, u"LabelLakoh"_s, u"כהן דוד"_s},
        {u"MyMaskEdBox(1)"_s, u"01"_s, u"LabelSogMish"_s, court}}},
      {u"FormZocim"_s,
       onFileOpen<FormZocim>(u"000002"_s, u"03"_s, [](auto* f) { f->OpenForNewParty(nullptr); }),
       {{u"MyMaskEdBox(4)"_s, u"12"_s, u"LabelSogBank"_s, bank}}},
      {u"FormHiavim"_s,
       onFileOpen<FormHiavim>(u"000002"_s, u"03"_s, [](auto* f) { f->OpenForNewParty(nullptr); }),
       {{u"MyMaskEdBox(4)"_s, u"12"_s, u"LabelSogBank"_s, bank},
        {u"MyMaskEdBox(6)"_s, u"000001"_s, u"LabelAdv"_s, u"לוי דנה"_s}}},
  };
  // Where each box and button of the window stands, in the window.
  auto places = [](QWidget* window) {
    QMap<QString, QRect> at;
    QList<QWidget*> widgets = typingBoxes(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      if (button->isVisibleTo(window)) widgets << button;
    for (QWidget* w : widgets) {
      const QString name =
          w->objectName().isEmpty()
              ? QString::fromLatin1(w->metaObject()->className()) + u" "_s +
                    (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                       : QString())
              : w->objectName();
      at.insert(name, QRect(w->mapTo(window, QPoint(0, 0)), w->size()));
    }
    return at;
  };
  auto rectText = [](const QRect& r) {
    return u"%1,%2 %3×%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  };
  QStringList found;
  for (const Row& row : rows) {
    closeAll();
    QPointer<QWidget> window = row.open();
    settle();
    if (!window || !window->isVisible()) {
      found << row.name + u" does not open"_s;
      continue;
    }
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << "the window never became active";
    settle();
    const QSize opened = window->size();
    const QMap<QString, QRect> before = places(window);
    for (const Typed& typed : row.typed) {
      auto* box = window->findChild<QWidget*>(typed.box);
      if (!box) {
        found << row.name + u" has no box "_s + typed.box;
        continue;
      }
      QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
      settle();
      typeKeys(typed.keys);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      settle();
    }
    settle();
    if (!window) {
      found << row.name + u" closed as the codes were typed"_s;
      continue;
    }
    if (window->size() != opened)
      found << row.name + u": the window went from "_s + QString::number(opened.width()) + u"×"_s +
                   QString::number(opened.height()) + u" to "_s + QString::number(window->width()) + u"×"_s +
                   QString::number(window->height());
    const QMap<QString, QRect> after = places(window);
    for (auto it = before.begin(); it != before.end(); ++it)
      if (after.contains(it.key()) && after.value(it.key()) != it.value())
        found << row.name + u": "_s + it.key() + u" went from "_s + rectText(it.value()) + u" to "_s +
                     rectText(after.value(it.key()));
    for (const Typed& typed : row.typed) {
      auto* label = window->findChild<QLabel*>(typed.label);
      if (!label || label->text() != typed.shows) {
        found << row.name + u": "_s + typed.label + u" shows \""_s + (label ? label->text() : QString()) +
                     u"\", not \""_s + typed.shows + u"\""_s;
        continue;
      }
      const QRect name(label->mapTo(window, QPoint(0, 0)), label->size());
      for (auto it = after.begin(); it != after.end(); ++it)
        if (it.value().intersects(name))
          found << row.name + u": "_s + typed.label + u" at "_s + rectText(name) + u" stands over "_s +
                       it.key() + u" at "_s + rectText(it.value());
      if (label->fontMetrics().horizontalAdvance(label->text()) > label->contentsRect().width())
        found << row.name + u": "_s + typed.label + u" cuts \""_s + label->text() + u"\" in "_s +
                     QString::number(label->contentsRect().width()) + u" px"_s;
    }
    // Closed and opened again, the window takes the size it first had.
    closeAll();
    window = row.open();
    settle();
    if (window && window->size() != opened)
      found << row.name + u": opened again at "_s + QString::number(window->width()) + u"×"_s +
                   QString::number(window->height()) + u", first at "_s + QString::number(opened.width()) +
                   u"×"_s + QString::number(opened.height());
  }
  EXPECT_TRUE(found.isEmpty()) << found.join(u"\n"_s).toStdString();
}

}  // namespace
}  // namespace gvia
