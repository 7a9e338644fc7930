#include "comm/files/ui/FormAdminKont.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "comm/files/ui/FormIndexTFilesSimon.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/results/SettingsLoaders.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kWayCaptions[3] = {u"0) מערכת תקשורת לפי כל התיקים ."_s,
                                 u"1) מערכת תקשורת לפי מתוך רשימת ת.ז.  -->"_s,
                                 u"2) מערכת תקשורת לפי לשכות נבחרות.  -->"_s};

// Where a grid item keeps the value stored in its row, as read.
constexpr int kStoredValue = Qt::UserRole + 1;

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QProgressBar* progressBar(const QString& name, QWidget* parent) {
  auto* bar = new QProgressBar(parent);
  bar->setObjectName(name);
  bar->setVisible(false);
  return bar;
}

}  // namespace

std::function<bool(QWidget*)>& FormAdminKont::askAdminCode() {
  static std::function<bool(QWidget*)> ask;
  return ask;
}

namespace {

// The administrator gate, without a window behind it: the code typed in a password box,
// checked against the office's own code (kept hashed), a wrong one told and tried again. The
// gate is the main window's part's; it opens by its name.
bool adminGate(QWidget* parent) {
  return WindowRegistry::open(u"FormAdminPass"_s, WindowRequest{parent, u"admin"_s}) != nullptr;
}

}  // namespace

FormAdminKont::FormAdminKont(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormAdminKont"_s);
  setWindowTitle(u"קביעת עבודה בתקשורת"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* wayRow = new QHBoxLayout;
  wayRow->addWidget(new QLabel(u"אופן עבודת מערכת התקשורת :"_s, this));
  LabelSystemWorkWay = new QLabel(this);
  LabelSystemWorkWay->setObjectName(u"LabelSystemWorkWay"_s);
  wayRow->addWidget(LabelSystemWorkWay, 1);
  layout->addLayout(wayRow);
  for (int i = 0; i < 3; ++i) {
    OptionWorkWay[i] = new QRadioButton(kWayCaptions[i], this);
    OptionWorkWay[i]->setObjectName(u"OptionWorkWay(%1)"_s.arg(i));
    layout->addWidget(OptionWorkWay[i]);
    connect(OptionWorkWay[i], &QRadioButton::clicked, this, [this, i] { OptionWorkWay_Click(i); });
  }

  FrameByIdList = new QGroupBox(u"הכנס רשימת ת.ז. ללקוח"_s, this);
  FrameByIdList->setObjectName(u"FrameByIdList"_s);
  auto* idLayout = new QGridLayout(FrameByIdList);
  DBGridZocim = listGrid(WorkList::IdList, u"מס' ת.ז."_s, FrameByIdList);
  DBGridZocim->setObjectName(u"DBGridZocim"_s);
  idLayout->addWidget(new QLabel(u"רשימת מספרי ת.ז"_s, FrameByIdList), 0, 0);
  idLayout->addWidget(DBGridZocim, 1, 0, 6, 1);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(new QLabel(u"שם חיפוש :"_s, FrameByIdList));
  TextZociName = new QLineEdit(FrameByIdList);
  TextZociName->setObjectName(u"TextZociName"_s);
  TextZociName->setMaxLength(50);
  nameRow->addWidget(TextZociName);
  idLayout->addLayout(nameRow, 1, 1);
  CheckIgnoreX = new QCheckBox(u"תתעלם מזוכה/חייב מסומן ב X"_s, FrameByIdList);
  CheckIgnoreX->setObjectName(u"CheckIgnoreX"_s);
  // The identity test always counts a party marked "X" as listed; the box has no effect.
  CheckIgnoreX->setEnabled(false);
  idLayout->addWidget(CheckIgnoreX, 2, 1);
  idLayout->addWidget(new QLabel(u"התעלם מקליטת נתונים לתיקים שלא שייכים ללקוח בעת הקמה/דואר ?"_s, FrameByIdList),
                      3, 1);
  auto* delRow = new QHBoxLayout;
  const QString yesNo[2] = {u"כן"_s, u"לא"_s};
  for (int i = 0; i < 2; ++i) {
    OptionDoDelTikim[i] = new QRadioButton(yesNo[i], FrameByIdList);
    OptionDoDelTikim[i]->setObjectName(u"OptionDoDelTikim(%1)"_s.arg(i));
    delRow->addWidget(OptionDoDelTikim[i]);
  }
  delRow->addStretch();
  idLayout->addLayout(delRow, 4, 1);
  DellTikimNotInList =
      button(u"DellTikimNotInList"_s, u"סימון תיקים ב-Z ש-ת.ז. של הזוכה או החייב לא נמצאים ברשימה זו"_s, FrameByIdList);
  CommandIndexZ = button(u"CommandIndexZ"_s, u"אינדקס תיקים עם סימון Z"_s, FrameByIdList);
  ProgressBar1 = progressBar(u"ProgressBar1"_s, FrameByIdList);
  idLayout->addWidget(DellTikimNotInList, 5, 1);
  idLayout->addWidget(CommandIndexZ, 6, 1);
  idLayout->addWidget(ProgressBar1, 7, 0, 1, 2);
  layout->addWidget(FrameByIdList);

  FrameByLishkot = new QGroupBox(u"הכנס לשכות נבחרות "_s, this);
  FrameByLishkot->setObjectName(u"FrameByLishkot"_s);
  auto* lishkaLayout = new QGridLayout(FrameByLishkot);
  DBGridLishkot = listGrid(WorkList::LishkaList, u"קוד לשכה"_s, FrameByLishkot);
  DBGridLishkot->setObjectName(u"DBGridLishkot"_s);
  lishkaLayout->addWidget(new QLabel(u"רשימת לשכות "_s, FrameByLishkot), 0, 0);
  lishkaLayout->addWidget(DBGridLishkot, 1, 0, 3, 1);
  DellTikimNotInLishkaList =
      button(u"DellTikimNotInLishkaList"_s, u"סימון תיקים ב-L שלא ברשימה זו"_s, FrameByLishkot);
  CommandIndexL = button(u"CommandIndexL"_s, u"אינדקס תיקים עם סימון L"_s, FrameByLishkot);
  ProgressBar2 = progressBar(u"ProgressBar2"_s, FrameByLishkot);
  lishkaLayout->addWidget(DellTikimNotInLishkaList, 1, 1);
  lishkaLayout->addWidget(CommandIndexL, 2, 1);
  lishkaLayout->addWidget(ProgressBar2, 4, 0, 1, 2);
  layout->addWidget(FrameByLishkot);
  // The files the work mode left out, each mark in a list window of its own.
  connect(CommandIndexZ, &QPushButton::clicked, this, [this] { FormIndexTFilesSimon::Open(u"Z"_s, this); });
  connect(CommandIndexL, &QPushButton::clicked, this, [this] { FormIndexTFilesSimon::Open(u"L"_s, this); });

  auto* buttons = new QHBoxLayout;
  CmdSave = button(u"CmdSave"_s, u"שינוי"_s, this);
  CmdClearSimon = button(u"CmdClearSimon"_s, u"נקה את הסימון מכל התיקים"_s, this);
  buttons->addWidget(CmdSave);
  buttons->addWidget(CmdClearSimon);
  buttons->addStretch();
  layout->addLayout(buttons);
  layout->addStretch();
  connect(CmdSave, &QPushButton::clicked, this, &FormAdminKont::CmdSave_Click);
  connect(CmdClearSimon, &QPushButton::clicked, this, &FormAdminKont::CmdClearSimon_Click);
  connect(DellTikimNotInList, &QPushButton::clicked, this, &FormAdminKont::DellTikimNotInList_Click);
  connect(DellTikimNotInLishkaList, &QPushButton::clicked, this, &FormAdminKont::DellTikimNotInLishkaList_Click);

  // The way as stored now: another workstation may have changed it since this one started.
  runReported([] { LoadWorkModeSettings(); });
  const int way = int(SavedWorkWay());
  OptionWorkWay[way]->setChecked(true);
  OptionWorkWay_Click(way);
  LabelSystemWorkWay->setText(kWayCaptions[way]);
  OptionDoDelTikim[ctx().office.DoDelTikim ? 0 : 1]->setChecked(true);
  runReported([this] {
    fillGrid(DBGridZocim, WorkList::IdList);
    fillGrid(DBGridLishkot, WorkList::LishkaList);
    TextZociName->setText(StoredZociName());
  });
  holdWorkMode();
  resize(640, 480);
  PlaceAtTopCentre(this);
}

QTableWidget* FormAdminKont::listGrid(WorkList list, const QString& header, QWidget* parent) {
  auto* grid = new QTableWidget(0, 1, parent);
  grid->setHorizontalHeaderLabels({header});
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  connect(grid, &QTableWidget::itemChanged, this, [this, grid, list](QTableWidgetItem* item) {
    if (!filling_) gridEdited(grid, list, item->row());
  });
  auto* del = new QAction(grid);
  del->setShortcut(QKeySequence::Delete);
  del->setShortcutContext(Qt::WidgetShortcut);
  grid->addAction(del);
  connect(del, &QAction::triggered, this, [this, grid, list] { deleteGridRow(grid, list); });
  return grid;
}

// The stored rows, then an empty row where a new value is typed.
void FormAdminKont::fillGrid(QTableWidget* grid, WorkList list) {
  filling_ = true;
  const QList<WorkListRow> rows = LoadWorkList(list);
  grid->setRowCount(0);
  grid->setRowCount(int(rows.size()) + 1);
  for (int i = 0; i <= rows.size(); ++i) {
    auto* item = new QTableWidgetItem(i < rows.size() ? rows[i].value : QString());
    item->setData(Qt::UserRole, i < rows.size() ? rows[i].rowid : -1);
    item->setData(kStoredValue, i < rows.size() ? rows[i].value : QString());
    grid->setItem(i, 0, item);
  }
  filling_ = false;
}

namespace {

// A grid row as it was read: its id and its stored value.
WorkListRow rowAsRead(const QTableWidgetItem* item) {
  return {item->data(Qt::UserRole).toLongLong(), item->data(kStoredValue).toString()};
}

// A change of a row that another workstation deleted or changed meanwhile was refused: the
// office is told, and the value typed may go into the list as a row of its own.
bool offerAsNewRow(const WorkListRow& read, const QString& typed) {
  return MsgBox(
             u"השורה %1 נמחקה או שונתה בינתיים בתחנה אחרת, ולכן דבר לא נשמר.\n"
             "להוסיף את %2 שהקלדת לרשימה כשורה חדשה?"_s.arg(read.value, typed),
             msg::YesNo | msg::Exclamation | msg::Rtl, u"קביעת עבודה בתקשורת"_s) == MsgYes;
}

// Deletes the row as read; one deleted or changed meanwhile at another workstation is left as
// it stands there, and the office is told.
void deleteListRow(WorkList list, const WorkListRow& read) {
  if (runHeldSave([&] { DeleteWorkListRow(list, read); }) == SaveRun::RecordChanged)
    MsgBox(u"השורה %1 נמחקה או שונתה בינתיים בתחנה אחרת, ולכן לא נמחקה כאן."_s.arg(read.value),
           msg::OkOnly | msg::Exclamation | msg::Rtl, u"קביעת עבודה בתקשורת"_s);
}

}  // namespace

// A row is written when its value is changed: a new value is added, a changed one replaces the
// row's, an emptied row is deleted; a bad value is told and the row shows what is stored. A
// row deleted or changed meanwhile at another workstation is neither written over nor lost in
// silence: the office is told, and may add the typed value as a new row.
void FormAdminKont::gridEdited(QTableWidget* grid, WorkList list, int row) {
  QTableWidgetItem* item = grid->item(row, 0);
  const WorkListRow read = rowAsRead(item);
  const QString value = item->text().trimmed();
  if (value.isEmpty()) {
    if (read.rowid >= 0) deleteListRow(list, read);
  } else if (const QString problem = WorkListProblem(list, value); !problem.isEmpty()) {
    MsgBox(problem, msg::OkOnly | msg::Critical | msg::Rtl, u"קביעת עבודה בתקשורת"_s);
  } else if (runHeldSave([&] { SaveWorkListRow(list, read, value); }) == SaveRun::RecordChanged &&
             offerAsNewRow(read, value)) {
    runReported([&] { SaveWorkListRow(list, WorkListRow{}, value); });
  }
  runReported([&] { fillGrid(grid, list); });
}

void FormAdminKont::deleteGridRow(QTableWidget* grid, WorkList list) {
  QTableWidgetItem* item = grid->item(grid->currentRow(), 0);
  if (!item || item->data(Qt::UserRole).toLongLong() < 0) return;
  deleteListRow(list, rowAsRead(item));
  runReported([&] { fillGrid(grid, list); });
}

int FormAdminKont::chosenWay() const {
  for (int i = 0; i < 3; ++i)
    if (OptionWorkWay[i]->isChecked()) return i;
  return 0;
}

void FormAdminKont::OptionWorkWay_Click(int way) {
  FrameByIdList->setVisible(way == 1);
  FrameByLishkot->setVisible(way == 2);
}

void FormAdminKont::CmdSave_Click() {
  if (!(askAdminCode() ? askAdminCode()(this) : adminGate(this))) return;
  WorkModeChoice choice;
  choice.way = WorkWay(chosenWay());
  choice.zociName = TextZociName->text();
  choice.doDelTikim = OptionDoDelTikim[0]->isChecked();
  bool saved = false;
  const SaveRun run = runHeldSave([&] { saved = SaveWorkMode(choice, held_); });
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || !saved) {
    keepTypedWorkMode();
    return;
  }
  holdWorkMode();
  LabelSystemWorkWay->setText(kWayCaptions[int(choice.way)]);
  QString told = u"מערכת התקשורת השתנתה בהצלחה!"_s;
  // Keep-out over an empty list would keep out every file: the intake files the mail whole
  // until the list names the office's files, and the office is told so.
  bool hasList = true;
  if (choice.way == WorkWay::ByIdList && choice.doDelTikim) runReported([&] { hasList = WorkModeHasList(true); });
  if (!hasList)
    told += u"\nרשימת ת.ז. ריקה, לא הוגדר שם חיפוש ואין זוכה או חייב המסומן ב-X: עד שתמולא, הדואר ייקלט "
            u"במלואו ולא יושמטו ממנו תיקים שאינם שייכים ללקוח."_s;
  MsgBox(told);
}

QList<QWidget*> FormAdminKont::workModeBoxes() const {
  return {OptionWorkWay[0], OptionWorkWay[1], OptionWorkWay[2], OptionDoDelTikim[0], OptionDoDelTikim[1], TextZociName};
}

void FormAdminKont::holdWorkMode() {
  runReported([this] {
    const std::optional<Recordset> row = FindWorkMode();
    held_ = row ? std::optional<HeldRow>(row->held()) : std::nullopt;
  });
  typed_.shown(workModeBoxes());
}

// The settings row is taken in as it stands now, what was typed kept over it, and the next save
// writes it; a row deleted meanwhile leaves the typed choice to be stored again by the next save.
void FormAdminKont::keepTypedWorkMode() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = FindWorkMode(); })) return;
  if (!now) {
    held_.reset();
    MsgBox(GoneElsewhereText(u"שמירה נוספת תשמור אותה מחדש."_s), msg::OkOnly | msg::Exclamation | msg::Rtl,
           u"קביעת עבודה בתקשורת"_s);
    return;
  }
  const WorkModeChoice stored = WorkModeOf(*now);
  const QString way = u"אופן עבודת מערכת התקשורת"_s;
  const QString told = TakeInChangedRow(
      held_.value_or(HeldRow{}), *now, typed_,
      {{u"BYIDLIST"_s, OptionWorkWay[1], way},
       {u"BYLISHKALIST"_s, OptionWorkWay[2], way},
       {u"DO_DEL_TIKIM"_s, OptionDoDelTikim[0], u"התעלם מקליטת נתונים לתיקים שלא שייכים ללקוח"_s},
       {u"ZOCI_NAME"_s, TextZociName, u"שם חיפוש"_s}},
      [&] {
        OptionWorkWay[int(stored.way)]->setChecked(true);
        OptionWorkWay_Click(int(stored.way));
        OptionDoDelTikim[stored.doDelTikim ? 0 : 1]->setChecked(true);
        TextZociName->setText(stored.zociName);
        held_ = now->held();
      });
  OptionWorkWay_Click(chosenWay());
  MsgBox(told, msg::OkOnly | msg::Exclamation | msg::Rtl, u"קביעת עבודה בתקשורת"_s);
}

void FormAdminKont::markFiles(WorkList list) {
  const bool byId = list == WorkList::IdList;
  if (!runReported([] { LoadWorkModeSettings(); })) return;
  if (SavedWorkWay() != (byId ? WorkWay::ByIdList : WorkWay::ByLishka)) {
    MsgBox(byId ? u"המערכת לא עובדת לפי רשימת ת.ז., תדאג לשנות אותה."_s
                : u"המערכת לא עובדת לפי רשימת לשכות , תדאג לשנות אותה."_s);
    return;
  }
  // An empty list tells no file from another: marking by it would take every file out of the lists.
  bool hasList = false;
  if (!runReported([&] { hasList = WorkModeHasList(byId); })) return;
  if (!hasList) {
    MsgBox(byId ? u"רשימת ת.ז. ריקה, לא הוגדר שם חיפוש ואין זוכה או חייב המסומן ב-X: לא סומן אף תיק. "
                  u"יש למלא את הרשימה ולסמן שוב."_s
                : u"רשימת הלשכות ריקה: לא סומן אף תיק. יש למלא את הרשימה ולסמן שוב."_s);
    return;
  }
  QProgressBar* bar = byId ? ProgressBar1 : ProgressBar2;
  const auto progress = [bar](int done, int total) {
    bar->setMaximum(total);
    bar->setValue(done);
    bar->setVisible(true);
  };
  int marked = 0;
  const bool ok = runReported([&] { marked = byId ? MarkTikimNotInIdList(progress) : MarkTikimNotInLishkaList(progress); });
  bar->setVisible(false);
  if (ok) MsgBox(u"התיקים סומנו בהצלחה!\nמספר התיקים שסומנו: %1"_s.arg(marked));
}

void FormAdminKont::DellTikimNotInList_Click() { markFiles(WorkList::IdList); }
void FormAdminKont::DellTikimNotInLishkaList_Click() { markFiles(WorkList::LishkaList); }

void FormAdminKont::CmdClearSimon_Click() {
  if (MsgBox(u"לנקות את סימוני L ו-Z מכל התיקים?\nתיקים שבארכיב יישארו בארכיב."_s,
             msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"ניכוי סימון"_s) != MsgYes)
    return;
  if (!runReported([] { ClearWorkModeMarks(); })) return;
  MsgRtl(u"ניכוי הסימון הסתיים בהצלחה!"_s, u"ניכוי סימון"_s, msg::Information);
}

}  // namespace gvia
