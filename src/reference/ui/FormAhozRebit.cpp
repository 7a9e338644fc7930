/*
 * Runs the dialog that enters or changes a bank rate period, and the read-only list of older rates
 * it can open. The dialog works for the FormSogim editor in PvsForm: CmdOkClick asks it for the
 * action and the row, saves through SaveRatePeriod and hands the outcome back, and closing
 * releases the editor's actions. The table code is checked when its box is left, except while a
 * picker is up. That exception hangs on the pick mark, which is set before a picker opens and
 * cleared by the next key pressed in a box.
 */
#include "reference/ui/FormAhozRebit.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "reference/RateTables.h"
#include "reference/ui/CodePicker.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormAhozRebit::FormAhozRebit(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormAhozRebit"_s);
  setWindowTitle(u"אחוזי ריביות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelSogName = new QLabel(this);
  LabelSogName->setObjectName(u"LabelSogName"_s);
  grid->addWidget(LabelSogName, 0, 0, 1, 4);
  // The three arrays run in step, and their index is the one the whole class uses for a box, so a
  // change of order here must be carried into CmdOkClick, eventFilter and the focus handler.
  const char* masks[4] = {"##", "##/##/####", "##/##/####", "###.##"};
  const char* formats[4] = {"00", "dd/MM/yyyy", "dd/MM/yyyy", "000.00"};
  const QString captions[4] = {u"קוד טבלה :"_s, u"מ- תאריך :"_s, u"עד- תאריך :"_s, u"אחוז ריבית :"_s};
  for (int i = 0; i < 4; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(QString::fromLatin1(masks[i]));
    MyMaskEdBox[i]->setFormat(QString::fromLatin1(formats[i]));
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(captions[i], this), 1 + i, 0);
    grid->addWidget(MyMaskEdBox[i], 1 + i, 1);
    // Lets the dialog see F2 before the box itself handles the key.
    MyMaskEdBox[i]->installEventFilter(this);
  }
  ToolbarTvltBnk = new QToolBar(this);
  ToolbarTvltBnk->setObjectName(u"ToolbarTvltBnk"_s);
  ButtonTvltBnk = MarkPickerButton(ToolbarTvltBnk->addAction(u"..."_s), u"טבלאות ריבית בנקאית"_s);
  grid->addWidget(ToolbarTvltBnk, 1, 2);
  LabelTavlaBank = new QLabel(this);
  LabelTavlaBank->setObjectName(u"LabelTavlaBank"_s);
  grid->addWidget(LabelTavlaBank, 1, 3);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 5, 0);
  grid->addWidget(CmdCancel, 5, 1);
  connect(CmdOk, &QPushButton::clicked, this, &FormAhozRebit::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(ButtonTvltBnk, &QAction::triggered, this, [this] {
    // The mark must stand before the picker takes the focus from box 0, because that loss of focus
    // runs leaveTableCode, which would complain about a code still empty or half typed.
    SetInPick(this);
    openTablePicker();
  });
  FieldNavigation* navigation = FieldNavigation::Install(this);
  // Only the first two boxes are checked on leaving here; the last day and the rate are judged
  // when OK saves.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox[0]) leaveTableCode();
    if (field == MyMaskEdBox[1]) CheckDateField(MyMaskEdBox[1]);
  });
  PlaceAtTopCentre(this);
}

void FormAhozRebit::openTablePicker() {
  // A pick fills the same box and label that leaveTableCode serves, so a picked code and a typed
  // one end up looking alike.
  OpenPickerForm(this, formInstance<FormSogTvltBnk>(), MyMaskEdBox[0], LabelTavlaBank);
}

void FormAhozRebit::openOlderRates() {
  FormAhozimInTavla* list = formInstance<FormAhozimInTavla>();
  // The list is filled for the code in box 0 as it stands now, before the window is shown, and is
  // not refreshed if that code changes later.
  list->setListQuery(ctx().paths.MainMdbPath, OlderRatesSql(), {codeKey(MyMaskEdBox[0]->displayText())});
  list->PvsForm = this;
  list->show();
  list->raise();
  list->activateWindow();
  SetPickTarget(list, MyMaskEdBox[1], pickLabel());
}

void FormAhozRebit::leaveTableCode() {
  // Skipped only while a picker of this window is up: its mark ends as a box of the window takes
  // the focus again, so a code typed after a pick is checked.
  if (InPick(this)) return;
  runReported([this] {
    if (const std::optional<QString> name =
            BankTableName(ctx().paths.MainMdbPath, MyMaskEdBox[0]->displayText())) {
      LabelTavlaBank->setText(*name);
      return;
    }
    // The old name is cleared before the message, so the label never shows one table's name beside
    // the code of another.
    LabelTavlaBank->clear();
    MsgRtl(kNoSuchBankTable, u"קוד"_s, msg::Critical);
    FocusBackSelected(MyMaskEdBox[0]);
  });
}

void FormAhozRebit::CmdOkClick() {
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  const FormSogim::Opening opening = editor ? editor->openingOf(this) : FormSogim::Opening{};
  const QString action = opening.action;
  // Without a FormSogim behind the dialog a default Opening is used; an empty action ends here,
  // before anything is saved or the editor is called.
  if (action.isEmpty()) return;
  const bool adding = action == u"Add"_s;
  const BankRatePeriodEntry period{MyMaskEdBox[0]->displayText(), MyMaskEdBox[1]->displayText(),
                          MyMaskEdBox[2]->displayText(), MyMaskEdBox[3]->displayText()};
  TableSave saved;
  const SaveRun run = runHeldSave([&] {
    // A new period is saved with no held row. Any action other than "Add" passes the row the
    // editor opened the dialog with, against which a change made elsewhere is noticed.
    saved = SaveRatePeriod(ctx().paths.MainMdbPath,
                           adding ? std::nullopt : std::optional<HeldRow>(opening.row), period);
  });
  if (run == SaveRun::RecordChanged) editor->takeInChangedRow(u"אחוזי ריביות"_s);
  if (run != SaveRun::Saved) return;
  // SaveRun::Saved only says that the save ran through; the entry may still have been refused, and
  // then saved.refusal holds the text to show.
  if (!saved.ok()) {
    // The box the refusal is about gets the focus back: the table code, a day that is no date
    // of the office's years, or the rate.
    MsgRtl(saved.refusal, u"אחוזי ריביות"_s, msg::Critical);
    // The rate box is the fallback, and the tests go in the order of the boxes, so the first bad
    // one wins: with a good table code and both days unreadable, the focus goes to box 1.
    QLineEdit* box = MyMaskEdBox[3];
    if (!readCode(period.tableCode, 2) || saved.refusal == kNoSuchBankTable)
      box = MyMaskEdBox[0];
    else if (!typedDate(period.fromText))
      box = MyMaskEdBox[1];
    else if (!typedDate(period.toText))
      box = MyMaskEdBox[2];
    FocusBackSelected(box);
    return;
  }
  editor->showSavedRow(*saved.rowid);
  if (!adding) {
    close();
    return;
  }
  // The dialog stays open for the next period of the same table.
  MsgBox(u"אחוז ריבית נקלט בהצלחה"_s);
  activateWindow();
  // Nothing here clears the boxes, so the table code stays and typing goes on at the first day.
  FocusBackSelected(MyMaskEdBox[1]);
}

void FormAhozRebit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

bool FormAhozRebit::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    // Clearing comes before the F2 test, since the other order would wipe out the mark F2 sets for
    // its own picker. Any other key means the user is back in the box, and its check applies
    // again.
    ClearInPick(this);
    if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
      // The box left for the picker skips its check while the picker is up (as with its button).
      if (watched == MyMaskEdBox[0] || watched == MyMaskEdBox[1]) SetInPick(this);
      if (watched == MyMaskEdBox[0]) openTablePicker();
      if (watched == MyMaskEdBox[1]) openOlderRates();
      // F2 is swallowed in all four boxes, though it opens something only in the first two.
      return true;
    }
  }
  return PickerForm::eventFilter(watched, event);
}

void FormAhozRebit::closeEvent(QCloseEvent* event) {
  // Every way of closing comes through here, whether OK after an update, the cancel button, Esc or
  // the close box, so the editor's actions do not stay held by a closed dialog.
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data())) editor->releaseActions();
  event->accept();
}

// --- The older rates of a table -----------------------------------------------------------

FormAhozimInTavla::FormAhozimInTavla(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormAhozimInTavla"_s);
  setWindowTitle(u"אחוזי לטבלה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(u"אחוזי ריביות"_s, this));
  DataList = new RecordsetModel({{u"AHOZ"_s, u"אחוז"_s, u"% 0.00"_s},
                                 {u"TAR"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                 {u"TABLE"_s, u"קוד טבלה"_s, {}}},
                                this);
  DBGridTable = new QTableView(this);
  DBGridTable->setObjectName(u"DBGridTable(8)"_s);
  DBGridTable->setModel(DataList);
  SetUpReadOnlyGrid(DBGridTable);
  DBGridTable->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridTable);
  PlaceAtTopCentre(this);
}

void FormAhozimInTavla::setListQuery(const QString& path, const QString& sql, const QVariantList& params) {
  runReported([&] {
    // An office without the older rate table shows an empty list.
    DataList->setRecordset(TableExists(path, u"AHOZIRIBIT"_s) ? OpenQuery(path, sql, params) : Recordset());
  });
}

void FormAhozimInTavla::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

void FormAhozimInTavla::closeEvent(QCloseEvent* event) {
  // The box is the one openOlderRates set with SetPickTarget, the first day; this class writes no
  // rate or date into it.
  FocusPickBox(this);
  event->accept();
}

}  // namespace gvia
