#include "finance/ui/GridEditorForm.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "files/ui/FileLinks.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QPushButton* button(const QString& name, const QString& tip) {
  auto* b = new QPushButton(tip);
  b->setObjectName(name);
  return b;
}

}  // namespace

GridEditorForm::GridEditorForm(const NumberedRows& rows, QList<ListColumn> columns, QWidget* parent)
    : QWidget(parent, Qt::Window), rows_(rows) {
  tik_ = ctx().file.CurTikNum;
  sogTik_ = ctx().file.CurSogTik;
  setAttribute(Qt::WA_DeleteOnClose);
  setLayoutDirection(Qt::RightToLeft);
  gridData = new RecordsetModel(std::move(columns), this);
  grid = new QTableView;
  grid->setModel(gridData);
  // The file's rows, read only: Tab leaves them for the add, update and delete below.
  SetUpReadOnlyGrid(grid);
  grid->installEventFilter(this);
  gridCaption = new QLabel;
  gridCaption->setObjectName(u"gridCaption"_s);
  LabelAction = new QLabel(u"הצגה"_s);
  LabelAction->setObjectName(u"LabelAction"_s);
  dateBox = new MaskEdBox;
  dateBox->setObjectName(u"MaskEdBoxKranot(0)"_s);
  dateBox->setMask(u"##/##/####"_s);
  dateBox->setFormat(u"dd/MM/yyyy"_s);
  dateBox->setLayoutDirection(Qt::LeftToRight);
  CmdNew = button(u"CmdNew"_s, u"הוספה"_s);
  CmdUp = button(u"CmdUp"_s, u"עדכון"_s);
  CmdDel = button(u"CmdDel"_s, u"מחיקה"_s);
  CmdSave = button(u"CmdSave"_s, u"שמירה"_s);
  CmdCancel = button(u"CmdCancel"_s, u"ביטול"_s);
  CmdClose = button(u"CmdClose"_s, u"סגירה"_s);
  TimerAction = new QTimer(this);
  TimerAction->setInterval(300);
  TimerGetFields = new QTimer(this);
  TimerGetFields->setInterval(1);
  TimerGetFields->setSingleShot(true);
  connect(TimerAction, &QTimer::timeout, this,
          [this] { LabelAction->setVisible(!LabelAction->isVisible()); });
  connect(TimerGetFields, &QTimer::timeout, this, [this] {
    TimerGetFields->stop();
    // An add or update under way keeps what its boxes hold.
    if (CmdSave->isEnabled()) return;
    ClearFields();
    GetFields();
  });
  connect(grid, &QTableView::clicked, this, [this] { TimerGetFields->start(); });
  // Any move of the grid's row (Page Down, Ctrl+End ...) shows the row moved to, as a click and
  // the arrows do; the details of an add or update under way stay as they are.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    if (!CmdSave->isEnabled()) TimerGetFields->start();
  });
  connect(CmdNew, &QPushButton::clicked, this, &GridEditorForm::CmdNew_Click);
  connect(CmdUp, &QPushButton::clicked, this, &GridEditorForm::CmdUp_Click);
  connect(CmdDel, &QPushButton::clicked, this, &GridEditorForm::CmdDel_Click);
  connect(CmdSave, &QPushButton::clicked, this, &GridEditorForm::CmdSave_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &GridEditorForm::CmdCancel_Click);
  connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);
}

void GridEditorForm::buildFrame(const QString& gridFrameCaption, QWidget* details) {
  auto* column = new QVBoxLayout(this);
  auto* body = new QHBoxLayout;
  auto* list = new QGroupBox(gridFrameCaption);
  auto* listColumn = new QVBoxLayout(list);
  listColumn->addWidget(gridCaption);
  listColumn->addWidget(grid);
  auto* listButtons = new QHBoxLayout;
  for (QPushButton* b : {CmdNew, CmdUp, CmdDel}) listButtons->addWidget(b);
  listColumn->addLayout(listButtons);
  body->addWidget(list);
  auto* right = new QVBoxLayout;
  auto* modeLine = new QHBoxLayout;
  auto* modeName = new QLabel(u"פעולת נוכחית :"_s);
  modeName->setObjectName(u"LabelActionName"_s);
  modeLine->addWidget(modeName);
  modeLine->addWidget(LabelAction);
  modeLine->addStretch();
  right->addLayout(modeLine);
  right->addWidget(details);
  body->addLayout(right);
  column->addLayout(body);
  auto* bottom = new QHBoxLayout;
  for (QPushButton* b : {CmdSave, CmdCancel, CmdClose}) bottom->addWidget(b);
  column->addLayout(bottom);

  refreshGrid();
  // The editor opens in view mode: the details wait for add or update.
  for (QWidget* field : detailFields()) field->setEnabled(false);
  CmdSave->setEnabled(false);
  CmdCancel->setEnabled(false);
  PlaceAtTopCentre(this);
  TimerGetFields->start();
}

void GridEditorForm::EnableFields(bool MyStatus) {
  for (QWidget* field : detailFields()) field->setEnabled(!MyStatus);
  CmdSave->setEnabled(!MyStatus);
  CmdCancel->setEnabled(!MyStatus);
  for (QWidget* w : std::initializer_list<QWidget*>{grid, CmdNew, CmdUp, CmdDel}) w->setEnabled(MyStatus);
}

QVariantList GridEditorForm::gridParams() const { return {tik_}; }

int GridEditorForm::rowCount() const { return gridData->rowCount(); }

const Recordset& GridEditorForm::currentRow() {
  const int row = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
  if (rowCount() == 0) return gridData->recordset();
  return gridData->recordsetAt(row);
}

void GridEditorForm::moveTo(int row) {
  if (rowCount() == 0) return;
  grid->selectionModel()->setCurrentIndex(gridData->index(row, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridEditorForm::setCaption() {
  gridCaption->setText(u"קרנות חוב , סה'כ : "_s + QString::number(rowCount()));
}

void GridEditorForm::refreshGrid(const QString& serial) {
  runReported([&] { gridData->setRecordset(OpenQuery(ctx().paths.MainMdbPath, gridSql(), gridParams())); });
  setCaption();
  int target = 0;
  for (int row = 0; !serial.isEmpty() && row < rowCount(); ++row)
    if (gridData->recordsetAt(row).text(u"NUMINTIK"_s) == serial) target = row;
  moveTo(target);
}

void GridEditorForm::CmdNew_Click() {
  std::optional<QString> next;
  if (!runReported([&] { next = rows_.nextNumber(tik_); })) return;
  if (!next) {
    // Serials have two digits: a file holds at most 99 rows.
    MsgRtl(u"בתיק זה כבר קיימות 99 קרנות, ולא ניתן להוסיף קרן נוספת."_s, u"הוספה"_s, msg::Critical);
    return;
  }
  EditMode = u"New"_s;
  EnableFields(false);
  ClearFields();
  setSerial(*next);
  focusTypeControl();
  LabelAction->setText(u"הוספה"_s);
  TimerAction->start();
}

void GridEditorForm::CmdUp_Click() {
  if (rowCount() == 0) {
    MsgRtl(u"אין קרנות כדי לעדכן!"_s, u"עדכון"_s, msg::Critical);
    return;
  }
  EditMode = u"Up"_s;
  EnableFields(false);
  // The boxes show the current row alone: a value left in a box by an earlier edit, where the
  // row holds none, would be saved into it.
  ClearFields();
  GetFields();
  if (!runReported([&] { held_ = rows_.held(currentRow()); })) held_ = {};
  typed_.shown(detailFields());
  LabelAction->setText(u"עדכון"_s);
  TimerAction->start();
  focusTypeControl();
}

QList<QLineEdit*> GridEditorForm::dateBoxes() const {
  if (!dateBox) return {};
  return {dateBox};
}

bool GridEditorForm::PutFields() {
  if (!TypedBoxesHold(numberBoxes(), dateBoxes()) || !entryHolds()) return false;
  const QVariantMap values = columns();
  if (EditMode == u"New"_s) {
    bool written = false;
    if (!runReported([&] { written = rows_.add(values); })) return false;
    if (!written) {
      // Another workstation took the serial meanwhile: the next free one is offered, with what
      // was typed kept, and the next save writes it.
      std::optional<QString> next;
      if (!runReported([&] { next = rows_.nextNumber(tik_); })) return false;
      refreshGrid();
      if (!next) {
        MsgRtl(u"מספר הקרן %1 כבר קיים בתיק (נקלט בינתיים), לא נשמר דבר. בתיק זה כבר קיימות 99 קרנות, ולא ניתן "
               u"להוסיף קרן נוספת."_s.arg(values.value(u"NUMINTIK"_s).toString()),
               u"שמירה"_s, msg::Critical);
        return false;
      }
      setSerial(*next);
      MsgRtl(u"מספר הקרן %1 כבר קיים בתיק (נקלט בינתיים), לא נשמר דבר. הוצע המספר הפנוי הבא, %2, נא שמור שוב."_s
                 .arg(values.value(u"NUMINTIK"_s).toString(), *next),
             u"שמירה"_s, msg::Exclamation);
      return false;
    }
  } else {
    const SaveRun run = runHeldSave([&] { rows_.update(held_, values); });
    if (run == SaveRun::RecordChanged) keepTypedRow();
    if (run != SaveRun::Saved) return false;
  }
  EditMode.clear();
  return true;
}

// The row is taken in as it stands now, what was typed kept over it, and the next save writes
// it; a row deleted meanwhile leaves the details adding the typed text under the next serial.
void GridEditorForm::keepTypedRow() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = rows_.now(held_); })) return;
  if (!now) {
    std::optional<QString> next;
    if (!runReported([&] { next = rows_.nextNumber(tik_); })) return;
    refreshGrid();
    held_ = {};
    if (next) {
      EditMode = u"New"_s;
      setSerial(*next);
      LabelAction->setText(u"הוספה"_s);
    }
    MsgRtl(GoneElsewhereText(next ? u"שמירה תוסיף אותו כקרן חדשה מס' %1."_s.arg(*next) : QString()),
           u"שמירה"_s, msg::Exclamation);
    return;
  }
  const QString serial = now->text(u"NUMINTIK"_s);
  const QString told = TakeInChangedRow(held_, *now, typed_, shownColumns(), [&] {
    refreshGrid(serial);
    ClearFields();
    GetFields();
    held_ = now->held();
  });
  MsgRtl(told, u"שמירה"_s, msg::Exclamation);
}

void GridEditorForm::CmdSave_Click() {
  if (typeRefused()) {
    MsgBox(typeRefusedText(), msg::OkOnly);
    focusTypeControl();
    return;
  }
  if (!PutFields()) return;
  // The serial as saved (the save writes a typed "1" as "01").
  const QString saved = serial();
  rowSaved();
  EnableFields(true);
  refreshGrid(saved);
  TimerAction->stop();
  LabelAction->setText(u"הצגה"_s);
  LabelAction->setVisible(true);
}

void GridEditorForm::CmdCancel_Click() {
  EnableFields(true);
  TimerAction->stop();
  // Given up, what was typed is dropped: an update shows the row as stored again.
  if (EditMode == u"New"_s || EditMode == u"Up"_s) ClearFields();
  if (EditMode == u"Up"_s) GetFields();
  EditMode.clear();
  LabelAction->setVisible(true);
  LabelAction->setText(u"הצגה"_s);
}

void GridEditorForm::CmdDel_Click() {
  if (rowCount() == 0) {
    MsgRtl(u"אין קרנות כדי למחוק!"_s, u"מחיקה"_s, msg::Critical);
    return;
  }
  if (MsgBox(u"האם אתה בטוח שברצונך למחוק קרן זו ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"מחיקה"_s) !=
      MsgYes)
    return;
  const QString deleted = currentRow().text(u"NUMINTIK"_s);
  // The row as the grid shows it: one changed meanwhile elsewhere is not deleted, and the grid
  // shows the file's rows as they now stand; one deleted there is gone as asked.
  const SaveRun run = runHeldSave([&] { rows_.removeShown(rows_.held(currentRow())); });
  if (run == SaveRun::Failed) return;
  refreshGrid(deleted);
  if (run == SaveRun::RecordChanged) {
    MsgRtl(
        u"הקרן שונתה בינתיים בתחנה אחרת, ולכן לא נמחקה. הרשימה מציגה עכשיו את הקרנות כפי שהן שמורות."_s,
        u"מחיקה"_s, msg::Exclamation);
    TimerGetFields->start();
    return;
  }
  if (rowCount() == 0) {
    lastRowDeleted();
    return;
  }
  // The nearest lower serial; the first row when there is none.
  int target = 0;
  for (int row = 0; row < rowCount(); ++row)
    if (gridData->recordsetAt(row).text(u"NUMINTIK"_s) < deleted) target = row;
  moveTo(target);
}

bool GridEditorForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) TimerGetFields->start();
  }
  return QWidget::eventFilter(watched, event);
}

void GridEditorForm::closeEvent(QCloseEvent* event) {
  // The card that opened the editor shows the sums anew, without revaluing.
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(PvsForm);
  event->accept();
}

}  // namespace gvia
