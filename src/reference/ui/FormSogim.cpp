/*
 * Shows the office's code tables one at a time in a grid and opens the dialog that fits the chosen
 * table to add or update a row; deletes are done here. CurTableIndex ties everything together: it
 * is the position in the chooser, in editorTables() and in the arrays of models, grids and
 * navigation bars. For an update the row is held in SogBookMark, the dialog is filled from it, and
 * the opening is noted per dialog, so that a later save still knows its action, row and target
 * after the editor has moved on. Dialogs report back by showing the saved row, releasing the
 * toolbar buttons or asking the editor to take in a row changed elsewhere.
 */
#include "reference/ui/FormSogim.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/WindowRules.h"
#include "reference/CodeTables.h"
#include "reference/InterestUpdate.h"
#include "reference/ui/FormAhozRebit.h"
#include "reference/ui/FormAhoziRibit.h"
#include "reference/ui/FormCode.h"
#include "reference/ui/FormCodePeola.h"
#include "reference/ui/FormMadadim.h"
#include "reference/ui/FormSogKerenKlali.h"
#include "reference/ui/FormTavlatBank.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// 15 twips to a pixel.
int twips(int value) { return value / 15; }

// Builds the bar that moves the grid's current row. A step of 1 or -1 is clamped to the rows there
// are: with 5 rows and the last one (4) current, ">" computes 5 and stays on 4. The values -2 and
// 2 jump to the first and last row, and 0 marks the caption between the buttons. With no current
// row, steps count from row 0.
QWidget* navigationBar(QWidget* parent, QTableView* grid, int index) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(u"DataSog(%1)"_s.arg(index));
  auto* row = new QHBoxLayout(bar);
  row->setContentsMargins(0, 0, 0, 0);
  auto move = [grid](int to) {
    const int rows = grid->model()->rowCount();
    if (rows == 0) return;
    const int current = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const int target = to == -2 ? 0 : to == 2 ? rows - 1 : std::clamp(current + to, 0, rows - 1);
    grid->setCurrentIndex(grid->model()->index(target, 0));
  };
  const struct {
    QString text;
    int to;
  } buttons[] = {{u"|<"_s, -2}, {u"<"_s, -1}, {u"דפדוף"_s, 0}, {u">"_s, 1}, {u">|"_s, 2}};
  for (const auto& b : buttons) {
    if (b.to == 0) {
      row->addWidget(new QLabel(b.text, bar), 1, Qt::AlignCenter);
      continue;
    }
    auto* button = new QToolButton(bar);
    button->setText(b.text);
    QObject::connect(button, &QToolButton::clicked, bar, [move, to = b.to] { move(to); });
    row->addWidget(button);
  }
  return bar;
}

}  // namespace

FormSogim::FormSogim(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSogim"_s);
  setWindowTitle(u"טבלאות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  ToolbarAction = new QToolBar(this);
  ToolbarAction->setObjectName(u"ToolbarAction"_s);
  // Two places kept empty and out of sight, so that the buttons keep their numbers 3 to 5.
  for (int i = 0; i < 2; ++i) {
    QAction* unused = ToolbarAction->addAction(QString());
    unused->setEnabled(false);
    unused->setVisible(false);
  }
  auto* group = new QActionGroup(this);
  // The optional policy lets all three buttons stand released, which is their state whenever no
  // action is under way. It also means that clicking a pressed button releases it, which
  // ToolbarActionClick undoes.
  group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  auto addAction = [&](const QString& caption, const QString& name) {
    QAction* action = ToolbarAction->addAction(caption);
    action->setObjectName(name);
    action->setCheckable(true);
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, name] { ToolbarActionClick(name); });
    return action;
  };
  ActionAdd = addAction(u"הוספה"_s, u"Add"_s);
  ActionUpdate = addAction(u"עדכון"_s, u"Update"_s);
  ActionDel = addAction(u"מחיקה"_s, u"Del"_s);
  layout->addWidget(ToolbarAction);

  auto* chooser = new QHBoxLayout;
  chooser->addWidget(new QLabel(u"בחר טבלה :"_s, this));
  ComboTables = new QComboBox(this);
  ComboTables->setObjectName(u"ComboTables"_s);
  // Items are added in the order of editorTables(), so a chooser index can be used directly as a
  // table index.
  for (const EditorTable& table : editorTables()) ComboTables->addItem(numberedCaption(table));
  chooser->addWidget(ComboTables, 1);
  layout->addLayout(chooser);

  for (int i = 0; i < kTables; ++i) {
    auto* caption = new QLabel(this);
    caption->setObjectName(u"DBGridTableCaption(%1)"_s.arg(i));
    DataSog[i] = new RecordsetModel(editorTables().at(i).columns, this);
    DBGridTable[i] = new QTableView(this);
    DBGridTable[i]->setObjectName(u"DBGridTable(%1)"_s.arg(i));
    DBGridTable[i]->setModel(DataSog[i]);
    SetUpReadOnlyGrid(DBGridTable[i]);
    DBGridTable[i]->horizontalHeader()->setStretchLastSection(true);
    DBGridTable[i]->setMinimumHeight(twips(4545));
    NavSog[i] = navigationBar(this, DBGridTable[i], i);
    layout->addWidget(caption);
    layout->addWidget(DBGridTable[i]);
    layout->addWidget(NavSog[i]);
    caption->hide();
    DBGridTable[i]->hide();
    NavSog[i]->hide();
  }

  CmdUpAhozim = new QPushButton(u"עדכן אחוזי ריביות בטבלה הנוכחית מקובץ KONT_TV.MDB "_s, this);
  CmdUpAhozim->setObjectName(u"CmdUpAhozim"_s);
  CmdUpAhozim->hide();
  // Its place is kept for the tables without it: choosing a table neither grows the window
  // nor moves the grid.
  KeepPlacesWhenHidden({CmdUpAhozim});
  layout->addWidget(CmdUpAhozim);

  // The activated signal comes from the user's choice only, so ComboTablesClick can set the
  // chooser's index itself without being called again.
  connect(ComboTables, &QComboBox::activated, this, &FormSogim::ComboTablesClick);
  connect(CmdUpAhozim, &QPushButton::clicked, this, &FormSogim::CmdUpAhozimClick);
  PlaceAtTopCentre(this);
  // Comes last because it needs the grids, captions, bars and update button built above.
  ComboTablesClick(0);
}

const EditorTable& FormSogim::chosen() const { return editorTables().at(CurTableIndex); }

int FormSogim::currentRow() const {
  const QModelIndex index = DBGridTable[CurTableIndex]->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// Falls back to the first row when the grid has no current one, so callers must first make sure
// that the table has rows.
Recordset& FormSogim::currentRecord() {
  const int row = currentRow();
  return DataSog[CurTableIndex]->recordsetAt(row < 0 ? 0 : row);
}

// Reads the table again and stands on its first row; callers wanting another row select it
// afterwards. If the read fails, the error is reported and the grid keeps the rows it had.
void FormSogim::openTable(int index) {
  const EditorTable& table = editorTables().at(index);
  Recordset rows;
  if (!runReported([&] { rows = OpenEditorTable(table); })) return;
  DataSog[index]->setRecordset(rows);
  QTableView* grid = DBGridTable[index];
  if (DataSog[index]->rowCount() > 0) grid->setCurrentIndex(DataSog[index]->index(0, 0));
  // The last row of the price indices gives the month shown in the index dialog, as month/year.
  // With MONTH 3 and YEAR 2020 the text is "3/2020". An empty table leaves the former text.
  if (table.position == 7 && rows.recordCount() > 0) {
    rows.moveLast();
    LastMadadUp = rows.text(u"MONTH"_s) + u"/"_s + rows.text(u"YEAR"_s);
  }
}

// Also called from code, by the constructor and by the price index dialog, so it sets the chooser
// as well as the grid. An index out of range is ignored and the table shown stays.
void FormSogim::ComboTablesClick(int index) {
  if (index < 0 || index >= kTables) return;
  CurTableIndex = index;
  ComboTables->setCurrentIndex(index);
  // The table shown before goes first: shown while it still stood, the chosen grid would make
  // the window as tall as both.
  for (int i = 0; i < kTables; ++i) {
    auto* caption = findChild<QLabel*>(u"DBGridTableCaption(%1)"_s.arg(i));
    caption->setText(ComboTables->itemText(i));
    if (i == index) continue;
    caption->hide();
    DBGridTable[i]->hide();
    NavSog[i]->hide();
  }
  findChild<QLabel*>(u"DBGridTableCaption(%1)"_s.arg(index))->show();
  DBGridTable[index]->show();
  NavSog[index]->show();
  CmdUpAhozim->hide();
  openTable(index);
  const EditorTable& table = chosen();
  if (table.position == 8) CmdUpAhozim->show();
}

// A table that is not shown needs no reread, because choosing it reads it afresh.
void FormSogim::refreshTable(int index) {
  if (index == CurTableIndex) openTable(index);
}

// Rereads the chosen table and finds the row by its rowid, since its place in the grid may differ
// after a save. When no row has that id, the grid stays on the first row, so a caller that must
// know whether the row exists has to check for itself.
void FormSogim::showSavedRow(qint64 rowid) {
  openTable(CurTableIndex);
  const Recordset& rows = DataSog[CurTableIndex]->recordset();
  const int column = rows.fieldIndex(u"rowid"_s);
  for (int i = 0; i < rows.recordCount(); ++i)
    if (rows.rows().at(i).at(column).toLongLong() == rowid) {
      DBGridTable[CurTableIndex]->setCurrentIndex(DataSog[CurTableIndex]->index(i, 0));
      return;
    }
}

namespace {
// The dialog the editor opens for a table of that kind, once it has been opened.
QWidget* dialogOf(CodeDialog kind) {
  // Only looks up a dialog that is already loaded and may therefore return null, which noteOpening
  // accepts.
  switch (kind) {
    case CodeDialog::Madadim:
      return loadedForm<FormMadadim>();
    case CodeDialog::TavlatBank:
      return loadedForm<FormTavlatBank>();
    case CodeDialog::AhozRebit:
      return loadedForm<FormAhozRebit>();
    case CodeDialog::CourtPeriods:
      return loadedForm<FormAhoziRibit>();
    case CodeDialog::CodePeola:
      return loadedForm<FormCodePeola>();
    case CodeDialog::SogKerenKlali:
      return loadedForm<FormSogKerenKlali>();
    case CodeDialog::Code:
      return loadedForm<FormCode>();
  }
  return nullptr;
}
}  // namespace

// Takes a copy of the action, the held row and the pick target at this moment, replacing the
// dialog's earlier note. SogBookMark and PickData must therefore be set before the call; changing
// them later does not alter what this dialog was opened for.
void FormSogim::noteOpening(const QObject* dialog, const QString& action) {
  if (dialog) openings_.insert(dialog, Opening{action, SogBookMark, ctx().pick.PickData});
}

FormSogim::Opening FormSogim::openingOf(const QObject* dialog) const {
  // A dialog the editor did not open takes the editor as it stands.
  return openings_.value(dialog, Opening{pressedAction(), SogBookMark, ctx().pick.PickData});
}

// A pressed delete button gives an empty text, as does no button at all.
QString FormSogim::pressedAction() const {
  if (ActionAdd->isChecked()) return u"Add"_s;
  if (ActionUpdate->isChecked()) return u"Update"_s;
  return {};
}

// Setting the check from code does not fire triggered, so no action starts from here.
void FormSogim::releaseActions() {
  for (QAction* action : {ActionAdd, ActionUpdate, ActionDel}) action->setChecked(false);
}

// Called for a dialog that passes from one opener to another. The former editor forgets its note,
// so that it no longer answers for that dialog, and releases its buttons if the dialog was still
// on screen. Nothing happens if the former opener is not an editor or is the same one as before.
void FormSogim::dialogTaken(QWidget* dialog, QWidget* previousOpener, const QWidget* opener) {
  auto* editor = qobject_cast<FormSogim*>(previousOpener);
  if (!editor || editor == opener) return;
  editor->openings_.remove(dialog);
  if (dialog->isVisible()) editor->releaseActions();
}

void FormSogim::ToolbarActionClick(const QString& actionName) {
  if (actionName == u"Add"_s) {
    // A second click on a pressed button has already released it by the time this runs; it is
    // pressed again because the action is starting anew.
    ActionAdd->setChecked(true);
    addRow();
    // Noted after addRow because the dialog may not exist before it, and because addRow sets the
    // pick target that the note copies. An update is noted in updateRow, which can end without
    // opening a dialog.
    noteOpening(dialogOf(chosen().dialog), u"Add"_s);
  } else if (actionName == u"Update"_s) {
    ActionUpdate->setChecked(true);
    updateRow();
  } else if (actionName == u"Del"_s) {
    ActionDel->setChecked(true);
    deleteRow();
  }
}

// The dialog is shown first, so its horizontal place is kept and only its top is set, measured
// from the editor's. With 1000 twips it stands 66 pixels below the editor's top, with 2000 it
// stands 133, fractions being dropped.
void FormSogim::placeDialog(QWidget* dialog, int twipsBelow) {
  ShowInFrontOf(dialog, this);
  dialog->move(dialog->x(), y() + twips(twipsBelow));
}

// Tables with a dialog of their own are handled by the helper functions or the block below; the
// rest share FormCode, which gets its table through PickData. One dialog instance serves adds and
// updates alike, so an add must open the locked boxes and clear or replace the texts an update
// left.
void FormSogim::addRow() {
  const EditorTable& table = chosen();
  const QString sogName = ComboTables->itemText(CurTableIndex);
  switch (table.dialog) {
    case CodeDialog::Madadim:
      return addMadad();
    case CodeDialog::TavlatBank:
      return addBankTable(sogName);
    case CodeDialog::AhozRebit:
      return addRatePeriod(sogName);
    case CodeDialog::CourtPeriods:
      return addCourtPeriod(sogName);
    case CodeDialog::CodePeola:
      return addActionCode(sogName);
    default:
      break;
  }
  if (table.dialog == CodeDialog::SogKerenKlali) {
    FormSogKerenKlali* dialog = formInstance<FormSogKerenKlali>();
    dialog->presetAdd(sogName, u"הוספת קרן חדשה"_s);
    dialog->PvsForm = this;
    placeDialog(dialog, 1000);
    dialog->MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
    SelectAllText(dialog->MyMaskEdBox[0]);
    return;
  }
  ctx().pick.PickData = {editorPath(table), table.table};
  FormCode* dialog = formInstance<FormCode>();
  dialog->MyMaskEdBox->setEnabled(true);
  // The proposal is worked out from the codes in the grid's rows as last read, so a code stored
  // since then by another workstation is not taken into account.
  dialog->MyMaskEdBox->setBoxText(ProposeNextCode(codesOf(table, DataSog[CurTableIndex]->recordset())));
  dialog->MyText->clear();
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"הוספת קוד חדש"_s);
  dialog->PvsForm = this;
  placeDialog(dialog, 2000);
  dialog->MyMaskEdBox->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyMaskEdBox);
}

// An empty table or a reserved code ends the action and releases the buttons without opening a
// dialog. Otherwise the order matters: the row is held first because some dialogs receive
// SogBookMark while being filled, the typed-work base is taken once the fields show stored values,
// and the opening is noted last, when the pick target is set.
void FormSogim::updateRow() {
  const EditorTable& table = chosen();
  if (DataSog[CurTableIndex]->rowCount() == 0) {
    releaseActions();
    return;
  }
  Recordset& row = currentRecord();
  if (HoldsReservedCode(table, row)) {
    releaseActions();
    return;
  }
  SogBookMark = row.held();
  if (QWidget* dialog = fillUpdateDialog(row, ComboTables->itemText(CurTableIndex))) {
    dialogTyped_.shown(dialog);
    noteOpening(dialog, u"Update"_s);
  }
}

// Serves both the first opening of an update and the refill after a change elsewhere, so it has to
// set each field from the row given and must not rely on what the dialog showed before. It returns
// the dialog for the caller to track.
QWidget* FormSogim::fillUpdateDialog(Recordset& row, const QString& sogName) {
  const EditorTable& table = chosen();
  switch (table.dialog) {
    case CodeDialog::Madadim:
      updateMadad(row);
      return dialogOf(table.dialog);
    case CodeDialog::TavlatBank:
      updateBankTable(row, sogName);
      return dialogOf(table.dialog);
    case CodeDialog::AhozRebit:
      updateRatePeriod(row, sogName);
      return dialogOf(table.dialog);
    case CodeDialog::CourtPeriods:
      updateCourtPeriod(row, sogName);
      return dialogOf(table.dialog);
    case CodeDialog::CodePeola:
      updateActionCode(row, sogName);
      return dialogOf(table.dialog);
    default:
      break;
  }
  if (table.dialog == CodeDialog::SogKerenKlali) {
    FormSogKerenKlali* dialog = formInstance<FormSogKerenKlali>();
    // The row joins fund kinds with file types, and both have CODE and NAME, so the columns are
    // read with their table's name in front.
    const KerenKlaliRow stored{row.text(u"SOGTIK.CODE"_s), row.text(u"SOGKEREN_KLALI.CODE"_s),
                               row.text(u"SOGKEREN_KLALI.NAME"_s), row.text(u"HATAKH"_s)};
    dialog->presetUpdate(stored, row.text(u"SOGTIK.NAME"_s), sogName, u"עדכון קוד קיים"_s);
    dialog->PvsForm = this;
    placeDialog(dialog, 1000);
    dialog->MyText0->setFocus(Qt::OtherFocusReason);
    SelectAllText(dialog->MyText0);
    return dialog;
  }
  ctx().pick.PickData = {editorPath(table), table.table};
  FormCode* dialog = formInstance<FormCode>();
  dialog->MyMaskEdBox->setBoxText(row.text(u"CODE"_s));
  dialog->MyMaskEdBox->setEnabled(false);
  dialog->MyText->setText(row.text(u"NAME"_s));
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"עדכון קוד קיים"_s);
  dialog->PvsForm = this;
  placeDialog(dialog, 2000);
  dialog->MyText->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyText);
  return dialog;
}

// Called when a save found that the stored row differs from the one held. It rereads the table and
// then either refills the dialog with the present row, keeping what was typed, or, if the row is
// gone, turns the dialog into an add. Nothing is saved here; the user's next OK does that.
void FormSogim::takeInChangedRow(const QString& title) {
  const EditorTable& table = chosen();
  // A copy is needed because SogBookMark is replaced further down, while the comparison must still
  // use the row as first read.
  const HeldRow read = SogBookMark;
  showSavedRow(read.rowid);
  const Recordset& rows = DataSog[CurTableIndex]->recordset();
  const int rowidColumn = rows.fieldIndex(u"rowid"_s);
  bool there = false;
  // showSavedRow leaves the grid on its first row when the id is missing, so the current row
  // proves nothing until the id has been found among the rows.
  for (int i = 0; i < rows.recordCount() && !there; ++i)
    there = rows.rows().at(i).at(rowidColumn).toLongLong() == read.rowid;
  Recordset* row = there ? &currentRecord() : nullptr;
  // The dialog never changes a row's code, file type or month: a row of that id with another is
  // another record, that took the id of the one read after it was deleted.
  if (row) {
    // Only key columns that were part of the row as read are compared. For example, if the held
    // row had CODE 5 and the row with the same id now has CODE 9, it counts as gone, and the typed
    // text is not written over a different record.
    QVariantMap fixed;
    for (const QString& column : {table.codeField, u"YEAR"_s, u"MONTH"_s, u"SOG_TIK"_s, table.table + u".SOG_TIK"_s})
      if (!column.isEmpty() && read.asRead.contains(column)) fixed.insert(column, row->value(column));
    if (!read.changedIn(fixed).isEmpty()) row = nullptr;
  }
  if (!row) {
    // The typed row may be added in its place: the dialog's next OK adds what it shows.
    ActionAdd->setChecked(true);
    reopenDialogToAdd();
    noteOpening(dialogOf(table.dialog), u"Add"_s);
    MsgRtl(GoneElsewhereText(u"אישור יוסיף אותו כרשומה חדשה."_s), title, msg::Exclamation);
    return;
  }
  QStringList changed;
  // Turns each changed column into the heading the user sees in the grid. Columns outside the grid
  // share one general heading, so two of them changed would list it twice; removeDuplicates leaves
  // it once.
  for (const QString& column : read.changedIn(row->currentAsRead())) {
    QString heading = u"שדות שאינם מוצגים"_s;
    for (const ListColumn& shown : table.columns)
      if (shown.field.compare(column, Qt::CaseInsensitive) == 0) heading = shown.heading;
    changed << heading;
  }
  changed.removeDuplicates();
  // Inside the callback the new row is held before the dialog is filled, as in updateRow, and the
  // note then carries it, so the next OK is compared with the row as it stands now. The list
  // returned decides whether the message also mentions the fields typed over.
  const QList<QWidget*> typedOverChanged = dialogTyped_.takeIn([&] {
    SogBookMark = row->held();
    noteOpening(fillUpdateDialog(*row, ComboTables->itemText(CurTableIndex)), u"Update"_s);
  });
  MsgRtl(ChangedElsewhereText(changed,
                              typedOverChanged.isEmpty() ? QStringList() : QStringList{u"בשדות שהקלדת"_s}),
         title, msg::Exclamation);
}

// Keeps the typed texts and unlocks only what an update locks. It uses loadedForm, so a dialog
// that is not loaded is left alone and none is created.
void FormSogim::reopenDialogToAdd() {
  // Each dialog takes its mode where it takes it on an add, and its key boxes open as on an add:
  // another workstation may have stored the key meanwhile, and the office then types another.
  switch (chosen().dialog) {
    case CodeDialog::Madadim:
      if (FormMadadim* dialog = loadedForm<FormMadadim>()) dialog->openToAdd(editorPath(chosen()));
      return;
    case CodeDialog::TavlatBank:
      if (FormTavlatBank* dialog = loadedForm<FormTavlatBank>()) dialog->MaskEdBoxCode->setEnabled(true);
      return;
    case CodeDialog::AhozRebit:
      if (FormAhozRebit* dialog = loadedForm<FormAhozRebit>()) {
        for (int i : {0, 1}) dialog->MyMaskEdBox[i]->setEnabled(true);
        dialog->ButtonTvltBnk->setEnabled(true);
      }
      return;
    // An update of a court period locks no box, so there is nothing to open here.
    case CodeDialog::CourtPeriods:
      return;
    case CodeDialog::CodePeola:
      if (FormCodePeola* dialog = loadedForm<FormCodePeola>()) {
        dialog->ModePeolot = u"Add"_s;
        for (MaskEdBox* box : dialog->MyMaskEdBox) box->setEnabled(true);
        dialog->ButtonSogTik->setEnabled(true);
      }
      return;
    case CodeDialog::SogKerenKlali:
      if (FormSogKerenKlali* dialog = loadedForm<FormSogKerenKlali>()) dialog->reopenToAdd();
      return;
    case CodeDialog::Code:
      if (FormCode* dialog = loadedForm<FormCode>()) dialog->MyMaskEdBox->setEnabled(true);
      return;
  }
}

// --- The dialogs of the price indices, bank tables, rate periods and action codes ----------

void FormSogim::addMadad() {
  ctx().pick.PickData = {ctx().paths.MadadMdbPath, u"MADADIM"_s};
  FormMadadim* dialog = formInstance<FormMadadim>();
  dialog->openToAdd(ctx().paths.MadadMdbPath);
  // The login's work date is used when it is valid, otherwise the computer's date. For 5 March
  // 2020 the boxes get "2020" and "03".
  const QDate today = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  dialog->MaskEdBoxMadad[0]->setBoxText(today.toString(u"yyyy"_s));
  dialog->MaskEdBoxMadad[1]->setBoxText(today.toString(u"MM"_s));
  // The index of the new month is typed: a box left as it opened is refused, never an index of 0.
  dialog->MaskEdBoxMadad[2]->setBoxText(QString());
  dialog->LabelLastMadad->setText(LastMadadUp);
  dialog->PvsForm = this;
  ShowInFrontOf(dialog, this);
  dialog->MaskEdBoxMadad[1]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MaskEdBoxMadad[1]);
}

void FormSogim::updateMadad(Recordset& row) {
  ctx().pick.PickData = {ctx().paths.MadadMdbPath, u"MADADIM"_s};
  FormMadadim* dialog = formInstance<FormMadadim>();
  // Takes SogBookMark, so the row must already be held when this is called. The table index goes
  // along so that the dialog can bring the editor back to this table.
  dialog->openToUpdate(ctx().paths.MadadMdbPath, SogBookMark, CurTableIndex);
  dialog->MaskEdBoxMadad[0]->setBoxText(codeKey(row.text(u"YEAR"_s), u"0000"_s));
  dialog->MaskEdBoxMadad[1]->setBoxText(codeKey(row.text(u"MONTH"_s), u"00"_s));
  dialog->MaskEdBoxMadad[2]->setBoxText(formatNumber(row.toDouble(u"MADAD"_s), u"00000000.00"_s));
  dialog->LabelStatus->setText(u"קיים"_s);
  dialog->PvsForm = this;
  ShowInFrontOf(dialog, this);
  dialog->LabelLastMadad->setText(LastMadadUp);
  // Year and month identify the stored index, so only its value stays open; openToAdd unlocks them
  // again.
  dialog->MaskEdBoxMadad[0]->setEnabled(false);
  dialog->MaskEdBoxMadad[1]->setEnabled(false);
  dialog->MaskEdBoxMadad[2]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MaskEdBoxMadad[2]);
}

void FormSogim::addBankTable(const QString& sogName) {
  ctx().pick.PickData = {ctx().paths.MainMdbPath, u"TAVLATBANK"_s};
  FormTavlatBank* dialog = formInstance<FormTavlatBank>();
  dialog->MaskEdBoxCode->setEnabled(true);
  // The code box is unlocked because updateBankTable locks it in the same dialog instance. The
  // proposed code can be typed over, and is selected for that below.
  dialog->MaskEdBoxCode->setBoxText(ProposeNextCode(codesOf(chosen(), DataSog[CurTableIndex]->recordset())));
  // The dialog may still show a table it was updating: a new table takes neither its name nor
  // its Execution Office code.
  dialog->MyText[0]->clear();
  dialog->MyText[1]->clear();
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"הוספת קוד חדש"_s);
  placeDialog(dialog, 1000);
  dialog->MaskEdBoxCode->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MaskEdBoxCode);
  dialog->PvsForm = this;
}

void FormSogim::updateBankTable(Recordset& row, const QString& sogName) {
  ctx().pick.PickData = {ctx().paths.MainMdbPath, u"TAVLATBANK"_s};
  FormTavlatBank* dialog = formInstance<FormTavlatBank>();
  dialog->MaskEdBoxCode->setEnabled(false);
  dialog->MaskEdBoxCode->setBoxText(row.text(u"CODE"_s));
  dialog->MyText[0]->setText(row.text(u"NAME"_s));
  dialog->MyText[1]->setText(row.text(u"CODEHOZLP"_s));
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"עדכון קוד קיים"_s);
  placeDialog(dialog, 1000);
  dialog->MyText[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyText[0]);
  dialog->PvsForm = this;
}

void FormSogim::addRatePeriod(const QString& sogName) {
  ctx().pick.PickData = {ctx().paths.MainMdbPath, u"TAVLATBANK_AHOZIM"_s};
  FormAhozRebit* dialog = formInstance<FormAhozRebit>();
  const QString today = (ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate())
                            .toString(u"dd/MM/yyyy"_s);
  dialog->MyMaskEdBox[0]->setEnabled(true);
  dialog->MyMaskEdBox[1]->setEnabled(true);
  // Bank table, name label, dates and rate are all reset, so nothing remains from a period the
  // dialog showed before. Both dates start on the work date, or on today's when that is not valid.
  dialog->MyMaskEdBox[0]->setBoxText(u"00"_s);
  dialog->LabelTavlaBank->clear();
  dialog->MyMaskEdBox[1]->setBoxText(today);
  dialog->MyMaskEdBox[2]->setBoxText(today);
  // The rate is typed, 0 too when the period bears none: a box left as it opened is refused.
  dialog->MyMaskEdBox[3]->setBoxText(QString());
  dialog->ButtonTvltBnk->setEnabled(true);
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"הוספת קוד חדש"_s);
  placeDialog(dialog, 1000);
  dialog->MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyMaskEdBox[0]);
  dialog->PvsForm = this;
}

void FormSogim::updateRatePeriod(Recordset& row, const QString& sogName) {
  ctx().pick.PickData = {ctx().paths.MainMdbPath, u"TAVLATBANK_AHOZIM"_s};
  FormAhozRebit* dialog = formInstance<FormAhozRebit>();
  dialog->MyMaskEdBox[0]->setBoxText(row.text(u"TABLE_NUM"_s));
  dialog->MyMaskEdBox[1]->setBoxText(row.date(u"FROM_DT"_s).toString(u"dd/MM/yyyy"_s));
  dialog->MyMaskEdBox[2]->setBoxText(row.date(u"TO_DT"_s).toString(u"dd/MM/yyyy"_s));
  dialog->MyMaskEdBox[3]->setBoxText(formatNumber(row.toDouble(u"AHOZ_RIBIT"_s), u"000.00"_s));
  dialog->LabelSogName->setText(sogName);
  // The row holds only the number of the bank table, so its name is looked up in TAVLATBANK for
  // the label.
  ShowCodeName({ctx().paths.MainMdbPath, u"TAVLATBANK"_s}, row.text(u"TABLE_NUM"_s), u"CODE"_s,
               dialog->LabelTavlaBank);
  dialog->setWindowTitle(u"עדכון קוד קיים"_s);
  dialog->PvsForm = this;
  placeDialog(dialog, 1000);
  dialog->MyMaskEdBox[3]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyMaskEdBox[3]);
}

void FormSogim::addCourtPeriod(const QString& sogName) {
  ctx().pick.PickData = {ctx().paths.MadadMdbPath, u"AHOZIRIBIT"_s};
  FormAhoziRibit* dialog = formInstance<FormAhoziRibit>();
  // A new period most often follows the last one: it is proposed from the day after it.
  const Recordset& rows = DataSog[CurTableIndex]->recordset();
  // Takes the end date of the last row in the grid. If it is 31/12/2019, the new period is
  // proposed from 01/01/2020. An empty table or an invalid date falls back to the work date and
  // then to today.
  QDate from =
      rows.recordCount() > 0 ? dateFromStorage(rows.rows().last().at(rows.fieldIndex(u"TO_DT"_s))) : QDate();
  from = from.isValid()                   ? from.addDays(1)
         : ctx().login.WorkDate.isValid() ? ctx().login.WorkDate
                                          : QDate::currentDate();
  dialog->MyMaskEdBox[0]->setBoxText(from.toString(u"dd/MM/yyyy"_s));
  // The end date starts equal to the first day, only as a valid date for the user to change.
  dialog->MyMaskEdBox[1]->setBoxText(from.toString(u"dd/MM/yyyy"_s));
  dialog->TextRibit[0]->clear();
  dialog->TextRibit[1]->clear();
  dialog->CheckSimple->setChecked(false);
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"הוספת תקופה חדשה"_s);
  dialog->PvsForm = this;
  placeDialog(dialog, 1000);
  dialog->MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyMaskEdBox[0]);
}

void FormSogim::updateCourtPeriod(Recordset& row, const QString& sogName) {
  ctx().pick.PickData = {ctx().paths.MadadMdbPath, u"AHOZIRIBIT"_s};
  FormAhoziRibit* dialog = formInstance<FormAhoziRibit>();
  dialog->MyMaskEdBox[0]->setBoxText(row.date(u"FROM_DT"_s).toString(u"dd/MM/yyyy"_s));
  dialog->MyMaskEdBox[1]->setBoxText(row.date(u"TO_DT"_s).toString(u"dd/MM/yyyy"_s));
  dialog->TextRibit[0]->setText(shortestNumberText(row.toDouble(u"RIBIT_TSMODA"_s)));
  dialog->TextRibit[1]->setText(shortestNumberText(row.toDouble(u"AHOZ_RIBIT_PIGOR"_s)));
  // The simple-interest mark is stored as text: "k" ticks the box, and any other value, an empty
  // one included, leaves it clear.
  dialog->CheckSimple->setChecked(row.text(u"Simon1"_s) == u"k"_s);
  dialog->LabelSogName->setText(sogName);
  dialog->setWindowTitle(u"עדכון תקופה קיימת"_s);
  dialog->PvsForm = this;
  placeDialog(dialog, 1000);
  dialog->TextRibit[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->TextRibit[0]);
}

void FormSogim::addActionCode(const QString& sogName) {
  FormCodePeola* dialog = formInstance<FormCodePeola>();
  // The dialog is handed back the file type and code its own boxes show at this moment, so an add
  // starts from those of its last use.
  dialog->openToAdd(this, dialog->MyMaskEdBox[0]->displayText(), dialog->MyMaskEdBox[1]->displayText(), false);
  dialog->LabelSogName->setText(sogName);
  placeDialog(dialog, 1000);
  dialog->MyMaskEdBox[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyMaskEdBox[0]);
}

void FormSogim::updateActionCode(Recordset& row, const QString& sogName) {
  FormCodePeola* dialog = formInstance<FormCodePeola>();
  // A null AUTOSCOM is passed as an invalid QVariant, which keeps "not set" apart from a stored
  // zero.
  dialog->openToUpdate(this, codeKey(row.text(u"SOGPEOLA.SOG_TIK"_s)), row.text(u"SOGTIK.NAME"_s),
                       codeKey(row.text(u"SOGPEOLA.CODE"_s), u"000"_s), row.text(u"SOGPEOLA.NAME"_s),
                       row.isNull(u"AUTOSCOM"_s) ? QVariant() : row.value(u"AUTOSCOM"_s),
                       row.text(u"HOVA_ZCOT"_s), row.text(u"HATAKH"_s));
  dialog->LabelSogName->setText(sogName);
  // The grid's row also carries file type columns, so the held row is narrowed to SOGPEOLA before
  // the dialog gets it.
  dialog->holdRow(SogBookMark.ofTable(u"SOGPEOLA"_s));
  placeDialog(dialog, 1000);
  dialog->MyText[0]->setFocus(Qt::OtherFocusReason);
  SelectAllText(dialog->MyText[0]);
}

// Works on the current row, or on the first when none is current. Each way out releases the
// toolbar buttons, whether the table was empty, the code reserved, the question answered no, or
// the delete refused or done.
void FormSogim::deleteRow() {
  const EditorTable& table = chosen();
  if (DataSog[CurTableIndex]->rowCount() == 0) {
    releaseActions();
    return;
  }
  Recordset& row = currentRecord();
  if (HoldsReservedCode(table, row)) {
    releaseActions();
    return;
  }
  // The second button, No, is the default, so pressing Enter by habit deletes nothing.
  const int answer = StageAndShowMsg(u"האם אתה בטוח שברצונך למחוק רשומה זו ?"_s,
                                     msg::YesNo | msg::Question | msg::DefaultButton2 | msg::Rtl, u"מחיקה"_s);
  if (answer == MsgYes) {
    DeleteResult result;
    // A row in use is refused with the reason given. After a delete the table is reread, which
    // puts the grid on its first row until the lines below move it for some tables.
    if (runReported([&] { result = DeleteEditorRow(table, row); })) {
      if (result.outcome == DeleteOutcome::InUse) {
        MsgRtl(result.reason, u"מחיקה"_s, msg::Critical);
      } else if (result.outcome == DeleteOutcome::Deleted) {
        openTable(CurTableIndex);
        // The price indices and interest periods stand on their last row after a delete.
        const int rows = DataSog[CurTableIndex]->rowCount();
        if ((table.position == 7 || table.position == 9 || table.position == 13) && rows > 0)
          DBGridTable[CurTableIndex]->setCurrentIndex(DataSog[CurTableIndex]->index(rows - 1, 0));
      }
    }
  }
  releaseActions();
}

// Refreshes the bank interest periods from the KONT_TV database and tells the user how far it got.
// With 3 bank tables, 3 kept means nothing was updated, none kept means full success, and 1 kept
// gives the partial message that names it.
void FormSogim::CmdUpAhozimClick() {
  InterestUpdateResult result;
  try {
    result = UpdateBankInterestPeriods(ctx().paths.MainMdbPath, ctx().paths.KontTvMdbPath);
  } catch (const GviaError& e) {
    // Nothing was changed: the whole refresh is one transaction.
    MsgRtl(u"עדכון אחוזי הריביות נכשל, אחוזי הריביות בטבלאות נשארו ללא שינוי."_s + u"\n"_s + e.description(),
           u"עדכון אחוזי ריביות"_s, msg::Critical);
    return;
  }
  // Must precede the comparison below: with no bank tables, 0 kept would equal 0 tables and be
  // reported as a refresh that found no rates.
  if (result.bankTables == 0) return;
  // Each interest series that was not found gets its own message, before the one that sums up the
  // refresh.
  for (const QString& series : result.missingSeries)
    MsgBox(u"אין טבלה כזאת!"_s + u" עם קוד הוצלפ : "_s + series);
  if (result.keptTables.size() == result.bankTables) {
    MsgRtl(u"לא עודכנה אף טבלה: לאף טבלת בנק לא נמצאה טבלת ריבית של ההוצל\"פ, ואחוזי הריביות נשארו ללא שינוי."_s,
           u"עדכון אחוזי ריביות"_s, msg::Exclamation);
    return;
  }
  if (result.keptTables.isEmpty()) {
    MsgBox(u"עדכון אחוזי הריביות בטבלה התבצע בהצלחה. יש לבדוק בטבלת אחוזי ריביות את האחוזים שהתעדכנו."_s);
    return;
  }
  // Some tables kept their rates: the refresh is told as partial, with the tables it left.
  MsgBox(u"אחוזי הריביות עודכנו רק בחלק מטבלאות הבנק. יש לבדוק בטבלת אחוזי ריביות את האחוזים שהתעדכנו.\n"
         u"טבלאות שלא עודכנו ואחוזיהן נשארו ללא שינוי: "_s +
             result.keptTables.join(u", "_s) + u"."_s,
         msg::OkOnly | msg::Exclamation | msg::Rtl);
}

// Brings up the shared editor window instead of building one per caller. An editor already open
// stays on the table it was showing, and its PvsForm now points to the latest caller.
FormSogim* ShowCodeTablesEditor(QWidget* caller) {
  FormSogim* editor = formInstance<FormSogim>();
  editor->show();
  editor->raise();
  editor->activateWindow();
  editor->PvsForm = caller;
  return editor;
}

}  // namespace gvia
