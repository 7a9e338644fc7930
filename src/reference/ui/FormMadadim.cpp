/*
 * Saves one price index at a time, as a new month or as a new value for a stored month. The editor
 * first calls openToAdd or openToUpdate, which fix the mode, the database path and the held row,
 * and then fills the boxes itself. OK reads the boxes, branches on the mode and either closes or
 * leaves the dialog open with the focus on the box to correct. Results go back through PvsForm
 * when that is the code-tables editor: it moves to the saved row, or takes in a row that changed
 * elsewhere.
 */
#include "reference/ui/FormMadadim.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "reference/RateTables.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormMadadim::FormMadadim(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormMadadim"_s);
  setWindowTitle(u"מדדים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  // Entry i of both arrays belongs to box i, so the order here is year, month, value and not the
  // order on screen. The editor fills the boxes by the same indexes.
  const char* masks[3] = {"####", "##", "########.##"};
  const char* formats[3] = {"0000", "00", "00000000.00"};
  for (int i = 0; i < 3; ++i) {
    MaskEdBoxMadad[i] = new MaskEdBox(this);
    MaskEdBoxMadad[i]->setObjectName(u"MaskEdBoxMadad(%1)"_s.arg(i));
    MaskEdBoxMadad[i]->setMask(QString::fromLatin1(masks[i]));
    MaskEdBoxMadad[i]->setFormat(QString::fromLatin1(formats[i]));
    MaskEdBoxMadad[i]->setLayoutDirection(Qt::LeftToRight);
  }
  // Month above year above value, the focus moving in that order.
  grid->addWidget(new QLabel(u"חודש :"_s, this), 0, 0);
  grid->addWidget(MaskEdBoxMadad[1], 0, 1);
  grid->addWidget(new QLabel(u"שנה :"_s, this), 1, 0);
  grid->addWidget(MaskEdBoxMadad[0], 1, 1);
  grid->addWidget(new QLabel(u"ערך מדד לפי בסיס ספט. 1951 :"_s, this), 2, 0);
  grid->addWidget(MaskEdBoxMadad[2], 2, 1);
  setTabOrder(MaskEdBoxMadad[1], MaskEdBoxMadad[0]);
  setTabOrder(MaskEdBoxMadad[0], MaskEdBoxMadad[2]);
  grid->addWidget(new QLabel(u"המדד האחרון שעודכן בתוכנה נכון ל-"_s, this), 3, 0);
  LabelLastMadad = new QLabel(this);
  LabelLastMadad->setObjectName(u"LabelLastMadad"_s);
  grid->addWidget(LabelLastMadad, 3, 1);
  LabelStatus = new QLabel(u"חדש"_s, this);
  LabelStatus->setObjectName(u"LabelStatus"_s);
  grid->addWidget(LabelStatus, 4, 0);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 5, 0);
  grid->addWidget(CmdCancel, 5, 1);
  setTabOrder(MaskEdBoxMadad[2], CmdOk);
  connect(CmdOk, &QPushButton::clicked, this, &FormMadadim::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);
  PlaceAtTopCentre(this);
}

// The year and month boxes are enabled again because an earlier update may have left them locked.
// Their texts are not touched, so a dialog turned from update to add keeps what was typed.
void FormMadadim::openToAdd(const QString& madadPath) {
  mode_ = u"Add"_s;
  path_ = madadPath;
  row_ = {};
  for (int i : {0, 1}) MaskEdBoxMadad[i]->setEnabled(true);
  // The dialog may still show an index it was updating.
  LabelStatus->setText(u"חדש"_s);
}

// Stores the target only. The caller fills the boxes, locks the year and month and sets the status
// label.
void FormMadadim::openToUpdate(const QString& madadPath, const HeldRow& row, int editorTable) {
  mode_ = u"Update"_s;
  path_ = madadPath;
  row_ = row;
  editorTable_ = editorTable;
}

void FormMadadim::CmdOkClick() {
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  const QString path = path_;
  const QString mode = mode_;
  const QString year = MaskEdBoxMadad[0]->displayText();
  const QString month = MaskEdBoxMadad[1]->displayText();
  const QString value = MaskEdBoxMadad[2]->displayText();
  if (mode == u"Add"_s) {
    TableSave saved;
    if (!runReported([&] { saved = AddMadad(path, year, month, value); })) return;
    if (!saved.ok()) {
      if (saved.refusal == kMadadExists)
        MsgBox(saved.refusal);
      else
        MsgRtl(saved.refusal, u"מדד"_s, msg::Critical);
      // The month, the year and the month held are checked first; any other refusal is the value's.
      const bool aboutMonth = saved.refusal == kMadadExists || saved.refusal.startsWith(u"חודש"_s) ||
                              saved.refusal.startsWith(u"שנה"_s);
      FocusBackSelected(MaskEdBoxMadad[aboutMonth ? 1 : 2]);
      return;
    }
    // Without an editor behind the dialog the index is still saved; only the move to its row is
    // skipped.
    if (editor) {
      editor->LastMadadUp = MadadMonthText(year, month);
      editor->showSavedRow(*saved.rowid);
    }
    close();
  } else if (mode == u"Update"_s && editor) {
    // The row the dialog was opened on, whatever the editor has shown or opened since.
    const HeldRow row = row_;
    TableSave saved;
    const SaveRun run = runHeldSave([&] { saved = UpdateMadad(path, row, value); });
    // The editor works on its chosen table, so it must be back on the one this row came from.
    // Taking the row in reopens this dialog and replaces row_, which is why the local copy is used
    // from here on.
    if (run == SaveRun::RecordChanged) {
      // The editor takes the row in again from the table of the indices.
      if (editor->CurTableIndex != editorTable_) editor->ComboTablesClick(editorTable_);
      editor->SogBookMark = row;
      editor->takeInChangedRow(u"מדד"_s);
    }
    if (run != SaveRun::Saved) return;
    if (!saved.ok()) {
      MsgRtl(saved.refusal, u"מדד"_s, msg::Critical);
      FocusBackSelected(MaskEdBoxMadad[2]);
      return;
    }
    // Closing first releases the editor's buttons through closeEvent; the grid is reread only if
    // it still shows the table of the indices.
    close();
    if (editor->CurTableIndex == editorTable_) editor->showSavedRow(row.rowid);
  }
}

void FormMadadim::closeEvent(QCloseEvent* event) {
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data())) editor->releaseActions();
  event->accept();
}

}  // namespace gvia
