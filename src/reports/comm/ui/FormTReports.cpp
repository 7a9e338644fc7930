/*
 * Builds the window of the customised file reports, where many filter frames narrow the files and
 * one of two report forms is produced. Option groups and check boxes feed applyRules, which
 * enables the inputs that belong to the current choices. Report copies the whole window into a
 * TReportsFilter through filter(), selects the files with it, and writes either an HTML page for a
 * viewer or a table for a grid window. MyOdNum, read once during construction, goes along with the
 * selection and the HTML page. Balances are revalued inside one RevaluationRun, whose warnings are
 * shown before the report appears.
 */
#include "reports/comm/ui/FormTReports.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "clients/ui/FormIndexLakoh.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/files/FileSystem.h"
#include "core/input/NumberText.h"
#include "core/results/ui/FillComboKodTnua.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "reports/comm/ui/FormT_TikimMotam2.h"
#include "reports/internal/ui/ReportFilters.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

using C = TReportsCaptions;

// Exclusivity comes from the button group, not from the parent. That lets two independent sets of
// options stand in one frame, as the creditor and debtor frames need.
QRadioButton* radio(QWidget* parent, const QString& name, const QString& caption, QButtonGroup* group) {
  auto* b = new QRadioButton(caption, parent);
  b->setObjectName(name);
  group->addButton(b);
  return b;
}

// A maxLength of 0 means that no limit is set here and the default of QLineEdit stays.
QLineEdit* edit(QWidget* parent, const QString& name, const QString& text = {}, int maxLength = 0) {
  auto* e = new QLineEdit(text, parent);
  e->setObjectName(name);
  if (maxLength > 0) e->setMaxLength(maxLength);
  return e;
}

QDateEdit* datePicker(QWidget* parent, const QString& name, const QDate& date) {
  auto* d = new QDateEdit(date, parent);
  d->setObjectName(name);
  d->setDisplayFormat(u"dd/MM/yyyy"_s);
  d->setCalendarPopup(true);
  return d;
}

// The chosen option's caption is blue, the others take the button text colour.
void paintGroup(QButtonGroup* group) {
  // An empty style sheet takes away a colour set earlier. The whole group is repainted on each
  // call, so it does not matter which of the two toggles of a switch arrives first. A button with
  // a colour of its own loses it here and must get it back afterwards.
  for (QAbstractButton* b : group->buttons()) b->setStyleSheet(b->isChecked() ? u"color: rgb(0,0,255)"_s : QString());
}


}  // namespace

// Creates the frames, loads the lists, sets the default choices and connects the signals, in that
// order. applyRules touches widgets from nearly every frame, so it must not run before the last of
// them has been created.
FormTReports::FormTReports(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTReports"_s);
  setWindowTitle(u"דוחות מותאמים אישית"_s);
  setLayoutDirection(Qt::RightToLeft);
  // Today's date stands in when the login has no valid work date; filter() applies the same rule
  // to workDate.
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  auto* outer = new QVBoxLayout(this);
  auto* columns = new QHBoxLayout;
  auto* right = new QVBoxLayout;
  auto* left = new QVBoxLayout;
  columns->addLayout(right);
  columns->addLayout(left);
  outer->addLayout(columns);
  QList<QButtonGroup*> groups;
  // The group is exclusive in both cases. Passing true just keeps it out of groups, so the loop
  // further down neither checks its first button nor connects it; the inner creditor and debtor
  // options start with nothing chosen that way.
  auto group = [&](bool exclusiveNone = false) {
    auto* g = new QButtonGroup(this);
    g->setExclusive(true);
    if (!exclusiveNone) groups << g;
    return g;
  };

  // File range.
  auto* frameTikim = new QGroupBox(u"בחר טווח תיקים"_s, this);
  auto* gTikim = group();
  auto* tikimGrid = new QGridLayout(frameTikim);
  for (int i = 0; i < 3; ++i) OptionTikim[i] = radio(frameTikim, u"OptionTikim(%1)"_s.arg(i), C::OptionTikim[i], gTikim);
  OptionTikim[2]->setStyleSheet(u"color: rgb(192,0,192)"_s);
  // Boxes 0 and 1 are the ends of the file range and start at the lowest and highest number the
  // mask can hold. Box 2 is not part of the range: it is created here with the others but placed
  // later in the frame of merged files.
  for (int i = 0; i < 3; ++i) {
    MaskEdBoxTik[i] = new MaskEdBox(this);
    MaskEdBoxTik[i]->setObjectName(u"MaskEdBoxTik(%1)"_s.arg(i));
    MaskEdBoxTik[i]->setMask(u"##-#####-##-#"_s);
    MaskEdBoxTik[i]->setBoxText(i == 1 ? u"99-99999-99-9"_s : u"00-00000-00-0"_s);
  }
  CheckArchiv = new QCheckBox(C::CheckArchiv, frameTikim);
  CheckArchiv->setObjectName(u"CheckArchiv"_s);
  tikimGrid->addWidget(OptionTikim[0], 0, 0);
  tikimGrid->addWidget(OptionTikim[1], 1, 0);
  tikimGrid->addWidget(new QLabel(u"מ :"_s, frameTikim), 1, 1);
  tikimGrid->addWidget(MaskEdBoxTik[0], 1, 2);
  tikimGrid->addWidget(new QLabel(u"עד :"_s, frameTikim), 1, 3);
  tikimGrid->addWidget(MaskEdBoxTik[1], 1, 4);
  tikimGrid->addWidget(OptionTikim[2], 2, 0);
  tikimGrid->addWidget(CheckArchiv, 2, 2, 1, 3);
  right->addWidget(frameTikim);

  // Offices, kinds and statuses: an option pair, a list, an add button, the list box, a clear bar.
  auto listFrame = [&](const QString& caption, const QString& optionName, const QString (&captions)[2],
                       QRadioButton** options, QComboBox*& combo, const QString& comboName, QPushButton*& add,
                       const QString& addName, QLineEdit*& list, const QString& listName, QToolBar*& bar,
                       const QString& barName) {
    // The widget parameters are references to members, so a call fills in the form's own pointers.
    // The list box must exist before ClearListBar, which is given it as the box to work on.
    auto* frame = new QGroupBox(caption, this);
    auto* g = group();
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i) options[i] = radio(frame, u"%1(%2)"_s.arg(optionName).arg(i), captions[i], g);
    combo = new QComboBox(frame);
    combo->setObjectName(comboName);
    add = new QPushButton(u"צרף"_s, frame);
    add->setObjectName(addName);
    list = edit(frame, listName);
    list->setToolTip(u"רשימת שדות נבחרים"_s);
    bar = ClearListBar(frame, barName, list);
    grid->addWidget(options[0], 0, 0);
    grid->addWidget(options[1], 0, 1);
    grid->addWidget(combo, 0, 2);
    grid->addWidget(add, 0, 3);
    grid->addWidget(list, 1, 0, 1, 4);
    grid->addWidget(bar, 1, 4);
    return frame;
  };
  right->addWidget(listFrame(u"בחר קודי לשכות"_s, u"OptionLishka"_s, C::OptionLishka, OptionLishka, ComboLishka,
                             u"ComboLishka"_s, CmdAddLishka, u"CmdAddLishka"_s, TextLishkot, u"TextLishkot"_s,
                             ToolbarCLishka, u"ToolbarCLishka"_s));

  auto* frameYears = new QGroupBox(u"בחירת שנים"_s, this);
  auto* gYears = group();
  auto* yearsGrid = new QGridLayout(frameYears);
  for (int i = 0; i < 2; ++i) OptionYears[i] = radio(frameYears, u"OptionYears(%1)"_s.arg(i), C::OptionYears[i], gYears);
  // The first date is far in the past and the second is the work date. Both are copied into the
  // filter even while the whole period is chosen; the years index tells which choice is on.
  DTPickerYear[0] = datePicker(frameYears, u"DTPickerYear(0)"_s, QDate(1900, 1, 1));
  DTPickerYear[1] = datePicker(frameYears, u"DTPickerYear(1)"_s, work);
  yearsGrid->addWidget(OptionYears[0], 0, 0);
  yearsGrid->addWidget(OptionYears[1], 1, 0);
  yearsGrid->addWidget(DTPickerYear[0], 1, 1);
  yearsGrid->addWidget(new QLabel(u"עד תאריך :"_s, frameYears), 1, 2);
  yearsGrid->addWidget(DTPickerYear[1], 1, 3);
  right->addWidget(frameYears);

  right->addWidget(listFrame(u"בחר סוגי תיקים"_s, u"OptionSogim"_s, C::OptionSogim, OptionSogim, ComboSogim,
                             u"ComboSogim"_s, CmdAddSog, u"CmdAddSog"_s, TextSogim, u"TextSogim"_s, ToolbarSogim,
                             u"ToolbarSogim"_s));
  right->addWidget(listFrame(u"בחר מצבי תיקים"_s, u"OptionStatus"_s, C::OptionStatus, OptionStatus, ComboStatus,
                             u"ComboStatus"_s, CmdAddStatus, u"CmdAddStatus"_s, TextStatus, u"TextStatus"_s,
                             ToolbarStatus, u"ToolbarStatus"_s));

  // Creditor and debtor.
  auto partyFrame = [&](const QString& caption, const QString& outerName, const QString (&outerCaptions)[2],
                        QRadioButton** outerOptions, const QString& innerName, const QString (&innerCaptions)[3],
                        QRadioButton** innerOptions, const QString& prefix, QLineEdit*& id, QLineEdit*& lname,
                        QLineEdit*& fname, QLineEdit*& simon) {
    auto* frame = new QGroupBox(caption, this);
    auto* gOuter = group();
    // Left out of the default selection, so no search method is marked until the user picks one.
    // filter() then gives -1 for it.
    auto* gInner = group(true);
    auto* grid = new QGridLayout(frame);
    for (int i = 0; i < 2; ++i)
      outerOptions[i] = radio(frame, u"%1(%2)"_s.arg(outerName).arg(i), outerCaptions[i], gOuter);
    for (int i = 0; i < 3; ++i)
      innerOptions[i] = radio(frame, u"%1(%2)"_s.arg(innerName).arg(i), innerCaptions[i], gInner);
    // The references set the caller's members, and the list of boxes below reads them, so these
    // four lines must come before it.
    id = edit(frame, u"Text%1ID"_s.arg(prefix));
    lname = edit(frame, u"Text%1Lname"_s.arg(prefix));
    fname = edit(frame, u"Text%1Fname"_s.arg(prefix));
    simon = edit(frame, u"Text%1Simon"_s.arg(prefix), u"X"_s);
    // Compact, so that the window fits a small screen: the two outer options side by side,
    // the family and first names on one row.
    grid->addWidget(outerOptions[0], 0, 0);
    grid->addWidget(outerOptions[1], 0, 1);
    grid->addWidget(innerOptions[0], 1, 1);
    grid->addWidget(id, 1, 2, 1, 3);
    grid->addWidget(innerOptions[1], 2, 1);
    grid->addWidget(new QLabel(u"משפחה/חברה :"_s, frame), 2, 2);
    grid->addWidget(lname, 2, 3);
    grid->addWidget(new QLabel(u"פרטי :"_s, frame), 2, 4);
    grid->addWidget(fname, 2, 5);
    grid->addWidget(innerOptions[2], 3, 1);
    grid->addWidget(simon, 3, 2);
    // This group is not in groups, so its painting is connected here; its link to applyRules is
    // made further down, button by button.
    connect(gInner, &QButtonGroup::idToggled, this, [gInner](int, bool) { paintGroup(gInner); });
    // This relies on Qt sending toggled before clicked. The toggle runs applyRules, which enables
    // the inner options, and then this handler clicks the first one. In the other order the click
    // would be lost, since a disabled button ignores it.
    connect(outerOptions[1], &QRadioButton::clicked, this, [innerOptions] { innerOptions[0]->click(); });
    // One box for each inner option, in the same order; the name option leads to the family name.
    // The lambda below copies the pointer, because this list is gone by the time a button is
    // clicked.
    const QList<QLineEdit*> boxes{id, lname, simon};
    for (int i = 0; i < 3; ++i)
      connect(innerOptions[i], &QRadioButton::clicked, this, [box = boxes[i]] {
        // Works because the option's toggle has already run applyRules and enabled the box; a
        // disabled box would not take the focus.
        box->setFocus();
        box->selectAll();
      });
    // The grid is returned as well so that a caller can add rows of its own, as the debtor frame
    // does with row 4.
    return std::pair{frame, grid};
  };
  auto [frameZoci, zociGrid] =
      partyFrame(u"בחר זוכה "_s, u"OptionZocim"_s, C::OptionZocim, OptionZocim, u"OptionZoci"_s, C::OptionZoci,
                 OptionZoci, u"Zoci"_s, TextZociID, TextZociLname, TextZociFname, TextZociSimon);
  left->addWidget(frameZoci);
  auto [frameHaiav, haiavGrid] =
      partyFrame(u"בחר חייב"_s, u"OptionHiavim"_s, C::OptionHiavim, OptionHiavim, u"OptionHaiav"_s, C::OptionHaiav,
                 OptionHaiav, u"Haiav"_s, TextHaiavID, TextHaiavLname, TextHaiavFname, TextHaiavSimon);
  // The debtor number within the file, at most two characters and preset to 01. It is not tied to
  // the options above it: applyRules leaves it enabled and filter() copies it in each case.
  TextHiav = edit(frameHaiav, u"TextHiav"_s, u"01"_s, 2);
  haiavGrid->addWidget(new QLabel(u"מתייחס לחייב מס'"_s, frameHaiav), 4, 0);
  haiavGrid->addWidget(TextHiav, 4, 1);
  left->addWidget(frameHaiav);
  Q_UNUSED(zociGrid);

  auto* frameYezog = new QGroupBox(u"בחירת הייצוג בתיק"_s, this);
  auto* gYezog = group();
  auto* yezogLayout = new QGridLayout(frameYezog);
  for (int i = 0; i < 3; ++i) {
    OptionYezog[i] = radio(frameYezog, u"OptionYezog(%1)"_s.arg(i), C::OptionYezog[i], gYezog);
    // Fills row by row, two to a row: the three options land at (0,0), (0,1) and (1,0).
    yezogLayout->addWidget(OptionYezog[i], i / 2, i % 2);
  }
  right->addWidget(frameYezog);

  auto* frameMasav = new QGroupBox(u"מס' חשבונות הבנק שהכסף עובר אליהם מהוצל\"פ (מס\"ב)"_s, this);
  auto* gMasav = group();
  auto* masavGrid = new QGridLayout(frameMasav);
  for (int i = 0; i < 2; ++i) OptionMasav[i] = radio(frameMasav, u"OptionMasav(%1)"_s.arg(i), C::OptionMasav[i], gMasav);
  // These lengths match the widths used when a box is left (2, 3 and 10), so a change to one needs
  // the same change in the other.
  const int masavLength[3] = {2, 3, 10};
  const QString masavLabel[3] = {u"בנק:"_s, u"סניף:"_s, u"חשבון:"_s};
  masavGrid->addWidget(OptionMasav[0], 0, 0);
  masavGrid->addWidget(OptionMasav[1], 1, 0);
  for (int i = 0; i < 3; ++i) {
    TextMasav[i] = edit(frameMasav, u"TextMasav(%1)"_s.arg(i), {}, masavLength[i]);
    // Label and box alternate on one row after the option in column 0: the bank takes columns 1
    // and 2, the branch 3 and 4, the account 5 and 6.
    masavGrid->addWidget(new QLabel(masavLabel[i], frameMasav), 1, 1 + 2 * i);
    masavGrid->addWidget(TextMasav[i], 1, 2 + 2 * i);
  }
  left->addWidget(frameMasav);

  auto* frameIhud = new QGroupBox(u"איחוד תיקים"_s, this);
  auto* gIhud = group();
  auto* ihudGrid = new QGridLayout(frameIhud);
  for (int i = 0; i < 3; ++i) {
    OptionIhud[i] = radio(frameIhud, u"OptionIhud(%1)"_s.arg(i), C::OptionIhud[i], gIhud);
    // Fills column by column, unlike the representation options: (0,0), (1,0), (0,1). The check
    // box and its file number then follow on the second row.
    ihudGrid->addWidget(OptionIhud[i], i % 2, i / 2);
  }
  CheckTikAihud = new QCheckBox(C::CheckTikAihud, frameIhud);
  CheckTikAihud->setObjectName(u"CheckTikAihud"_s);
  ihudGrid->addWidget(CheckTikAihud, 1, 2);
  ihudGrid->addWidget(MaskEdBoxTik[2], 1, 3);
  right->addWidget(frameIhud);

  auto* framePnemit = new QGroupBox(this);
  auto* pnemitGrid = new QGridLayout(framePnemit);
  CheckByPnemit = new QCheckBox(u"לפי נתונים מהמערכת הפנימית"_s, framePnemit);
  CheckByPnemit->setObjectName(u"CheckByPnemit"_s);
  CheckByPnemit->setStyleSheet(u"color: rgb(0,0,255)"_s);
  MyMaskEdBox2 = new MaskEdBox(framePnemit);
  MyMaskEdBox2->setObjectName(u"MyMaskEdBox(2)"_s);
  MyMaskEdBox2->setMask(u"######"_s);
  MyMaskEdBox2->setFormat(u"000000"_s);
  // Six zeros stand for no client chosen; lookUpClient returns the box to this value when the
  // number is zero or unreadable.
  MyMaskEdBox2->setBoxText(u"000000"_s);
  LabelLakoh = new QLabel(framePnemit);
  LabelLakoh->setObjectName(u"LabelLakoh"_s);
  ToolbarLakoh = new QToolBar(framePnemit);
  ToolbarLakoh->setObjectName(u"ToolbarLakoh"_s);
  QAction* chooseClient = ToolbarLakoh->addAction(u"בחר לקוח"_s);
  MyText0 = edit(framePnemit, u"MyText(0)"_s, {}, 12);
  pnemitGrid->addWidget(CheckByPnemit, 0, 0, 1, 3);
  pnemitGrid->addWidget(new QLabel(u"רק תיקים  ללקוח :"_s, framePnemit), 1, 0);
  pnemitGrid->addWidget(MyMaskEdBox2, 1, 1);
  pnemitGrid->addWidget(ToolbarLakoh, 1, 2);
  pnemitGrid->addWidget(LabelLakoh, 1, 3);
  pnemitGrid->addWidget(new QLabel(u"שמס' הקישור הוא :"_s, framePnemit), 3, 0);
  pnemitGrid->addWidget(MyText0, 3, 1);
  left->addWidget(framePnemit);

  auto* frameHeshbon = new QGroupBox(u"דף חשבון"_s, this);
  auto* heshbonGrid = new QGridLayout(frameHeshbon);
  // Pickers 2 and 3 share the array with the opening dates but mean something else: filter() hands
  // them on as tnFrom and tnTo, the range of account movements. applyRules does not disable them.
  DTPickerYear[2] = datePicker(frameHeshbon, u"DTPickerYear(2)"_s, QDate(1900, 1, 1));
  DTPickerYear[3] = datePicker(frameHeshbon, u"DTPickerYear(3)"_s, work);
  DTPickerTnFrom = datePicker(frameHeshbon, u"DTPickerTnFrom"_s, work);
  CheckZecoiCodes = new QCheckBox(u"הוסף סה\"כ תנועת חשבון לפי קוד :"_s, frameHeshbon);
  CheckZecoiCodes->setObjectName(u"CheckZecoiCodes"_s);
  ComboZecoiCodes = new QComboBox(frameHeshbon);
  ComboZecoiCodes->setObjectName(u"ComboZecoiCodes"_s);
  heshbonGrid->addWidget(new QLabel(u"תנועות בדף חשבון מ-תאריך :"_s, frameHeshbon), 0, 0);
  heshbonGrid->addWidget(DTPickerYear[2], 0, 1);
  heshbonGrid->addWidget(new QLabel(u"עד תאריך :"_s, frameHeshbon), 0, 2);
  heshbonGrid->addWidget(DTPickerYear[3], 0, 3);
  heshbonGrid->addWidget(new QLabel(u"יתרה עד ל :"_s, frameHeshbon), 1, 0);
  heshbonGrid->addWidget(DTPickerTnFrom, 1, 1);
  heshbonGrid->addWidget(CheckZecoiCodes, 2, 0, 1, 2);
  heshbonGrid->addWidget(ComboZecoiCodes, 2, 2, 1, 2);
  left->addWidget(frameHeshbon);

  // The groups stand close together, so that all of them fit a screen of 1280×800 without
  // scrolling.
  for (QGroupBox* group : findChildren<QGroupBox*>()) {
    // Runs after the frames have been filled, since findChildren sees just what exists at that
    // moment. A frame added below this loop would keep the wider default margins.
    QLayout* inner = group->layout();
    if (!inner) continue;
    inner->setContentsMargins(6, 2, 6, 2);
    if (auto* grid = qobject_cast<QGridLayout*>(inner)) grid->setVerticalSpacing(2);
  }
  right->setSpacing(2);
  left->setSpacing(2);

  auto* bottom = new QHBoxLayout;
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  // Both the position and the text of the chosen entry go into the filter, so reordering or
  // rewording these entries also changes what the report code receives.
  ComboSort->addItems({u"שם זוכה"_s, u"שם זוכה + שם חייב"_s, u"שם חייב"_s, u"מס' תיק הוצל\"פ"_s});
  ComboSogDoh = new QComboBox(this);
  ComboSogDoh->setObjectName(u"ComboSogDoh"_s);
  ComboSogDoh->addItems({u"דו\"ח תיקים מותאם 1"_s, u"דו\"ח תיקים מותאם 2"_s});
  // The position selects the report form in Report: 0 writes the HTML page, 1 fills the grid. The
  // second form is the default.
  ComboSogDoh->setCurrentIndex(1);
  QAction* reportAction = nullptr;
  QAction* endAction = nullptr;
  ToolbarReport = ReportToolbar(this, reportAction, endAction);
  bottom->addWidget(new QLabel(u"מיון לפי:"_s, this));
  bottom->addWidget(ComboSort);
  bottom->addWidget(new QLabel(u"סוג דוח:"_s, this));
  bottom->addWidget(ComboSogDoh);
  bottom->addStretch(1);
  bottom->addWidget(ToolbarReport);
  outer->addLayout(bottom);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  outer->addWidget(ProgressBar1);

  // The lists of the drop-downs: offices from the office table, kinds and statuses fixed.
  ComboSogim->addItems({u"01 - המחאות"_s, u"02 - פס\"ד אזרחי"_s, u"03 - פס\"ד רבני"_s, u"04 - פס\"ד עבודה"_s,
                        u"05 - מזונות רבני"_s, u"06 - מזונות אזרחי"_s});
  // The add handler takes the first character as the code, so each entry must begin with a
  // one-character code. The last entry begins with a blank on purpose: that blank is the code for
  // files with no status.
  ComboStatus->addItems({u"0 - סגור"_s, u"1 - נקלט אך לא אושר"_s, u"2 - אושר, אגרה לא שולמה"_s, u"3 - פתוח"_s,
                         u"6 - תיק בוער"_s, u"7 - הועבר ללישכה אחרת"_s, u"8 - ניגנז"_s, u"   - ריק"_s});
  // The loads run in sequence inside one block, so an exception from one skips those after it,
  // MyOdNum included. The result is not checked and the window is still built.
  runReported([this] {
    FillCodeCombo(ComboLishka, ctx().paths.MainMdbPath, u"SOGBITHZLP"_s, u" - "_s);
    FillComboKodTnua(ComboZecoiCodes);
    if (ComboZecoiCodes->count() > 0) ComboZecoiCodes->setCurrentIndex(0);
    const Recordset inform = OpenQuery(ctx().paths.KontMdbPath, u"SELECT OD_NUM FROM INFORM ORDER BY rowid LIMIT 1"_s);
    // Read just once, from the first row; with an empty table MyOdNum is left untouched.
    if (inform.recordCount() > 0) MyOdNum = inform.rows()[0].value(0).toString();
  });

  for (QButtonGroup* g : groups) {
    // The default is checked before the handler is connected, so applyRules does not run for each
    // group during set-up. It runs once at the end of the constructor instead.
    g->buttons().first()->setChecked(true);
    connect(g, &QButtonGroup::idToggled, this, [this, g](int, bool) {
      // Painting must come before applyRules. For the file range, paintGroup clears the colour of
      // the third option and applyRules then puts it back.
      paintGroup(g);
      applyRules();
    });
    paintGroup(g);
  }
  OptionTikim[2]->setStyleSheet(u"color: rgb(192,0,192)"_s);
  // The inner options are outside groups, so they need their own connection; without it the
  // identity, name and mark boxes would not open when an option is picked.
  for (QRadioButton* inner : OptionZoci) connect(inner, &QRadioButton::toggled, this, &FormTReports::applyRules);
  for (QRadioButton* inner : OptionHaiav) connect(inner, &QRadioButton::toggled, this, &FormTReports::applyRules);
  for (QCheckBox* c : {CheckTikAihud, CheckByPnemit, CheckZecoiCodes})
    connect(c, &QCheckBox::toggled, this, &FormTReports::applyRules);
  connect(CheckZecoiCodes, &QCheckBox::toggled, this, [this](bool on) {
    CheckZecoiCodes->setStyleSheet(on ? u"color: rgb(0,0,255)"_s : QString());
  });
  connect(OptionYears[1], &QRadioButton::clicked, this, [this] { DTPickerYear[0]->setFocus(); });
  connect(OptionMasav[1], &QRadioButton::clicked, this, [this] { TextMasav[0]->setFocus(); });
  // Uses clicked, not toggled, so that focus moves on a user's click and not when code changes the
  // state. By then toggled has already enabled the box through applyRules.
  connect(CheckTikAihud, &QCheckBox::clicked, this, [this](bool on) {
    if (on) MaskEdBoxTik[2]->setFocus();
  });
  connect(CheckByPnemit, &QCheckBox::clicked, this, [this](bool on) {
    if (!on) return;
    MyMaskEdBox2->setFocus();
    MyMaskEdBox2->selectAll();
  });
  connect(CmdAddLishka, &QPushButton::clicked, this, &FormTReports::CmdAddLishkaClick);
  connect(CmdAddSog, &QPushButton::clicked, this, &FormTReports::CmdAddSogClick);
  connect(CmdAddStatus, &QPushButton::clicked, this, &FormTReports::CmdAddStatusClick);
  connect(chooseClient, &QAction::triggered, this, &FormTReports::openClientPicker);
  connect(reportAction, &QAction::triggered, this, &FormTReports::Report);

  FieldNavigation* nav = FieldNavigation::Install(this);
  connect(nav, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    // Leaving the client box refreshes the name next to it, however the number got there.
    if (field == MyMaskEdBox2) lookUpClient();
    const QString formats[3] = {u"00"_s, u"000"_s, u"0000000000"_s};
    for (int i = 0; i < 3; ++i) {
      if (field != TextMasav[i]) continue;
      // The format strings serve just for their length, which is the code width passed to
      // readCode: 2, 3 and 10. When it gives no value, the typed text stays as it is.
      if (const std::optional<QString> code = readCode(TextMasav[i]->text(), int(formats[i].size())))
        TextMasav[i]->setText(*code);
    }
  });
  // The filter is what makes F2 open the client picker from this box and Enter move on from the
  // date pickers in the array.
  MyMaskEdBox2->installEventFilter(this);
  for (QDateEdit* d : DTPickerYear) d->installEventFilter(this);
  // First run of the rules: it brings the enabled state in line with the defaults checked above.
  applyRules();
  resize(1150, 760);
  move(0, 0);
}

// Works out enabled states afresh from the option and check buttons, with no memory of what
// changed, so the many signals can share it. It changes neither text nor choices: a disabled box
// keeps its content, and filter() still copies it beside the index of the chosen option.
void FormTReports::applyRules() {
  for (MaskEdBox* b : {MaskEdBoxTik[0], MaskEdBoxTik[1]}) b->setEnabled(OptionTikim[1]->isChecked());
  // The file-range captions: "תיקים בטווח" blue while chosen, "כל התיקים" blue otherwise.
  OptionTikim[0]->setStyleSheet(OptionTikim[1]->isChecked() ? QString() : u"color: rgb(0,0,255)"_s);
  OptionTikim[1]->setStyleSheet(OptionTikim[1]->isChecked() ? u"color: rgb(0,0,255)"_s : QString());
  // Set again on each run because paintGroup, which runs just before on a change of range, has
  // cleared it.
  OptionTikim[2]->setStyleSheet(u"color: rgb(192,0,192)"_s);
  const bool lishka = OptionLishka[1]->isChecked(), sogim = OptionSogim[1]->isChecked(),
             status = OptionStatus[1]->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(ComboLishka), static_cast<QWidget*>(CmdAddLishka),
                     static_cast<QWidget*>(TextLishkot)})
    w->setEnabled(lishka);
  for (QWidget* w : {static_cast<QWidget*>(ComboSogim), static_cast<QWidget*>(CmdAddSog),
                     static_cast<QWidget*>(TextSogim)})
    w->setEnabled(sogim);
  for (QWidget* w : {static_cast<QWidget*>(ComboStatus), static_cast<QWidget*>(CmdAddStatus),
                     static_cast<QWidget*>(TextStatus)})
    w->setEnabled(status);
  for (QDateEdit* d : {DTPickerYear[0], DTPickerYear[1]}) d->setEnabled(OptionYears[1]->isChecked());
  for (QLineEdit* t : TextMasav) t->setEnabled(OptionMasav[1]->isChecked());
  CheckTikAihud->setEnabled(OptionIhud[1]->isChecked());
  MaskEdBoxTik[2]->setEnabled(CheckTikAihud->isChecked());
  // The search methods open when the second outer option is on. This line has to take effect
  // before that option's clicked handler, which clicks the first method.
  for (QRadioButton* r : OptionZoci) r->setEnabled(OptionZocim[1]->isChecked());
  for (QRadioButton* r : OptionHaiav) r->setEnabled(OptionHiavim[1]->isChecked());
  TextZociID->setEnabled(OptionZoci[0]->isChecked());
  TextZociLname->setEnabled(OptionZoci[1]->isChecked());
  TextZociFname->setEnabled(OptionZoci[1]->isChecked());
  TextZociSimon->setEnabled(OptionZoci[2]->isChecked());
  TextHaiavID->setEnabled(OptionHaiav[0]->isChecked());
  TextHaiavLname->setEnabled(OptionHaiav[1]->isChecked());
  TextHaiavFname->setEnabled(OptionHaiav[1]->isChecked());
  TextHaiavSimon->setEnabled(OptionHaiav[2]->isChecked());
  const bool pnemit = CheckByPnemit->isChecked();
  MyText0->setEnabled(pnemit);
  MyMaskEdBox2->setEnabled(pnemit);
  ToolbarLakoh->setEnabled(pnemit);
  ComboZecoiCodes->setEnabled(CheckZecoiCodes->isChecked());
}

// probe is what is searched for, addition what is appended; they differ when one choice adds
// several values. The search is a plain substring match, so probe must be text that no other
// entry's addition contains. Entries are joined by a comma without a blank, which keeps the blank
// usable as a status probe.
void FormTReports::addToList(QLineEdit* list, const QString& probe, const QString& addition) {
  if (!list->text().isEmpty() && list->text().contains(probe)) {
    MsgBox(u"ערך זה כבר צורף !"_s, msg::OkOnly);
    return;
  }
  list->setText(list->text().isEmpty() ? addition : list->text() + u',' + addition);
}

// The office code is the first two characters of the entry; an entry starting 05 adds '05'. With
// an empty combo there is no code and nothing is added.
void FormTReports::CmdAddLishkaClick() {
  const QString code = ComboLishka->currentText().left(2);
  if (code.isEmpty()) return;
  addToList(TextLishkot, code, u"'"_s + code + u"'"_s);
}

// Adds the code in both its two-digit and its bare form: 02 gives '02','2'. The probe is the
// second digit alone, which works because the fixed codes run from 01 to 06 and differ in that
// digit. A code such as 10 would break it, since its probe 0 is found in '01'.
void FormTReports::CmdAddSogClick() {
  const QString entry = ComboSogim->currentText();
  const QString code = entry.left(2);
  addToList(TextSogim, entry.mid(1, 1), u"'%1','%2'"_s.arg(code).arg(code.toInt()));
}

// A normal status adds one value, so entry 3 gives '3'. The blank entry adds two, ' ' and '', so
// that a status held as a blank and one held as empty text are both on the list.
void FormTReports::CmdAddStatusClick() {
  const QString entry = ComboStatus->currentText();
  const QString code = entry.left(1);
  addToList(TextStatus, code, code == u" "_s ? u"' ',''"_s : u"'"_s + code + u"'"_s);
}

// Shared by the toolbar action and F2. The number box and the name label are handed to the picker.
void FormTReports::openClientPicker() {
  OpenPersonIndex(this, formInstance<FormIndexLakoh>(), u"LAKOH"_s, MyMaskEdBox2, LabelLakoh, u"אינדיקס לקוחות"_s);
}

// Sees the events of the client box and the four date pickers of the array before they do.
// Returning true ends the handling, so the widget itself does not get the key.
bool FormTReports::eventFilter(QObject* watched, QEvent* event) {
  if (watched == MyMaskEdBox2 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
    openClientPicker();
    return true;
  }
  // Enter in a date picker moves on to the next control.
  if (event->type() == QEvent::KeyPress && qobject_cast<QDateEdit*>(watched) &&
      (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
       static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter)) {
    focusNextChild();
    return true;
  }
  // Everything else goes to the base class, so normal typing and focus changes still reach the
  // widgets.
  return QWidget::eventFilter(watched, event);
}

// Runs when the client box loses focus and shows the client's name in the label. Empty, zero or
// non-numeric text turns into 0, so the box goes back to six zeros and no query is made.
void FormTReports::lookUpClient() {
  const QString text = MyMaskEdBox2->text().trimmed();
  if (text.toInt() == 0) {
    MyMaskEdBox2->setBoxText(u"000000"_s);
    return;
  }
  runReported([&] {
    // NUM is compared as six-digit text, so the number is padded with zeros: 123 is looked up as
    // 000123.
    const QString num = u"%1"_s.arg(text.toInt(), 6, 10, QLatin1Char('0'));
    const Recordset r =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT LNAME, FNAME FROM LAKOH WHERE NUM = ? ORDER BY NUM"_s, {num});
    // With no clients in the table at all, the label is left as it is; the name is cleared below
    // just when there are clients but none with this number. COUNT returns one row even for an
    // empty table, so reading the first cell is valid.
    if (OpenQuery(ctx().paths.MainMdbPath, u"SELECT COUNT(*) FROM LAKOH"_s).rows()[0][0].toInt() == 0) return;
    LabelLakoh->setText(r.recordCount() > 0 ? r.rows()[0].value(0).toString() + u' ' + r.rows()[0].value(1).toString()
                                            : QString());
  });
}

// Takes a copy of the window's state without checking it. Option groups become the position of the
// checked button, and the texts and dates beside them are copied whether or not that option is on,
// so a reader of the filter must look at the position first.
TReportsFilter FormTReports::filter() const {
  TReportsFilter f;
  // Gives 0 for the first option, 1 for the second and so on, or -1 when none is checked. The
  // inner creditor and debtor options can give -1, since they start with no choice.
  auto index = [](QRadioButton* const* options, int n) {
    for (int i = 0; i < n; ++i)
      if (options[i]->isChecked()) return i;
    return -1;
  };
  // The position counts from 0, so a chosen file range is 1.
  f.tikim = index(OptionTikim, 3);
  f.tikFrom = MaskEdBoxTik[0]->boxText();
  f.tikTo = MaskEdBoxTik[1]->boxText();
  f.archiv = CheckArchiv->isChecked();
  f.zocim = index(OptionZocim, 2);
  f.zociBy = index(OptionZoci, 3);
  f.zociId = TextZociID->text();
  f.zociLname = TextZociLname->text();
  f.zociFname = TextZociFname->text();
  f.zociSimon = TextZociSimon->text();
  f.hiavim = index(OptionHiavim, 2);
  f.haiavBy = index(OptionHaiav, 3);
  f.haiavId = TextHaiavID->text();
  f.haiavLname = TextHaiavLname->text();
  f.haiavFname = TextHaiavFname->text();
  f.haiavSimon = TextHaiavSimon->text();
  f.hiavNum = TextHiav->text();
  f.lishka = index(OptionLishka, 2);
  f.lishkot = TextLishkot->text();
  f.years = index(OptionYears, 2);
  f.openFrom = DTPickerYear[0]->date();
  f.openTo = DTPickerYear[1]->date();
  f.sogim = index(OptionSogim, 2);
  f.sogimList = TextSogim->text();
  f.status = index(OptionStatus, 2);
  f.statusList = TextStatus->text();
  f.yezog = index(OptionYezog, 3);
  f.masav = index(OptionMasav, 2);
  f.bank = TextMasav[0]->text();
  f.snif = TextMasav[1]->text();
  f.heshbon = TextMasav[2]->text();
  f.ihud = index(OptionIhud, 3);
  f.tikAihud = CheckTikAihud->isChecked();
  f.aihudTik = MaskEdBoxTik[2]->boxText();
  f.byPnemit = CheckByPnemit->isChecked();
  f.lakohNum = MyMaskEdBox2->text();
  f.kishor = MyText0->text();
  // These come from pickers 2 and 3 of the same array whose first two give openFrom and openTo.
  f.tnFrom = DTPickerYear[2]->date();
  f.tnTo = DTPickerYear[3]->date();
  f.balanceDate = DTPickerTnFrom->date();
  f.workDate = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  f.zecoiCodes = CheckZecoiCodes->isChecked();
  f.zecoiCodeText = ComboZecoiCodes->currentText();
  f.sort = ComboSort->currentIndex();
  f.sortText = ComboSort->currentText();
  f.sogDoh = ComboSogDoh->currentIndex();
  return f;
}

// Selects the files, stops if there are none, then writes the chosen form and shows it. An
// exception on the way lands in the handlers at the end, which name the file being worked on
// before the error itself.
void FormTReports::Report() {
  // Taken once at the start, so selection, writing and messages work from the same values even if
  // the window changes meanwhile.
  const TReportsFilter f = filter();
  QString current;
  const FileProgress progress = [&](int done, int total, const QString& tik) {
    // Remembered for failed(), which names this file if the work breaks off. It is still empty
    // when the error comes before the first progress call, for instance during selection. The
    // maximum is set before the value because QProgressBar ignores values outside its range.
    current = tik;
    ProgressBar1->setMaximum(total);
    ProgressBar1->setValue(done);
  };
  auto failed = [&]() {
    ProgressBar1->hide();
    MsgBox(u"ישנה שגיאה בתיק מס': "_s + (current.isEmpty() ? QString() : formatTikHozlp(current)), msg::OkOnly);
  };
  try {
    // Selection runs before the progress bar is shown, so an empty result ends with just a message
    // and leaves no bar behind.
    const CustomSelection selection = SelectCustomFiles(f, MyOdNum);
    if (selection.rows.recordCount() == 0) {
      MsgBox(u"אין תיקים להדפסה!"_s, msg::OkOnly);
      return;
    }
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The balances of every file are revalued in one run; what they lack is told once, before
    // the report is shown.
    RevaluationRun run;
    // Both branches keep one order: write the data, hide the bar, show the warnings gathered by
    // the run, then open the report. The warnings must be read after the writing, which is when
    // the balances are worked out.
    if (f.sogDoh == 0) {
      const QString path = WorkingFilesFolder() + u"/TReportTikim.html"_s;
      const HtmlPageResult result = WriteCustomHtmlPage(selection, f, MyOdNum, path, progress);
      ProgressBar1->hide();
      ShowRevaluationWarnings(run.warnings());
      // What the report leaves out is told over this window before the report stands in front
      // of it: told after, its answer would bring this window back over the report.
      if (result.skippedBalances > 0)
        MsgRtl(u"ל- %1 תיקים אין עד תאריך היתרה יתרה בדף החשבון ואף לא בתיק עצמו, ולכן לא חושבה להם יתרה."_s.arg(
                   result.skippedBalances),
               u"דו\"ח תיקים מותאם 1"_s, msg::Information);
      FormTReportTikim* viewer = formInstance<FormTReportTikim>();
      // Loaded after the page has been written in full, and before the window is shown.
      viewer->Navigate(path);
      viewer->show();
      viewer->raise();
      viewer->WebBrowser1->setFocus();
    } else if (f.sogDoh == 1) {
      // The open grid lets go of the old rows first; the table is then replaced, never added to.
      if (FormT_TikimMotam2* grid = loadedForm<FormT_TikimMotam2>()) grid->ReleaseTable();
      // Runs after the open grid has released the table. When no grid window is loaded there is
      // nothing to release, and formInstance supplies one below.
      const MotaamResult result = WriteTikimMotaam2(selection, f, progress);
      ProgressBar1->hide();
      ShowRevaluationWarnings(run.warnings());
      if (result.cutValues > 0)
        MsgRtl(u"%1 ערכים ארוכים מרוחב העמודה שלהם נקטעו בטבלת הדו\"ח."_s.arg(result.cutValues),
               u"דו\"ח תיקים מותאם 2"_s, msg::Information);
      FormT_TikimMotam2* grid = formInstance<FormT_TikimMotam2>();
      // The column name and the title come from this run and are set before LoadReport; the window
      // is brought forward once the rows are loaded.
      grid->TnuaMotaamName = result.tnuaMotaamName;
      grid->LabelTitle->setText(selection.summary);
      grid->LoadReport();
      grid->show();
      grid->raise();
    }
    ProgressBar1->hide();
  } catch (const GviaError& e) {
    // The file number is told first and the cause second. failed() also hides the bar, which an
    // exception would otherwise leave on the screen.
    failed();
    ReportError(e);
  } catch (const std::exception& e) {
    failed();
    // Other exceptions carry no code of their own, so they are reported as a general error with
    // their text read as UTF-8.
    ReportError(err::General, QString::fromUtf8(e.what()));
  }
}

}  // namespace gvia
