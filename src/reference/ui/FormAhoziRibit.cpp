/*
 * Builds the dialog for one court-interest period and hands its typed texts to SaveCourtPeriod.
 * The FormSogim held in PvsForm decides what OK does: its Opening for this dialog carries the
 * action and, for a change, the row to write over. The save runs inside runHeldSave, which tells a
 * row changed elsewhere from a completed run; a completed run can still carry a refusal, and that
 * keeps the dialog open with the focus on the box at fault. After a successful save the dialog
 * closes first, which releases the editor's actions, and the editor then moves to the saved row.
 */
#include "reference/ui/FormAhoziRibit.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "reference/RateTables.h"
#include "reference/ui/FormSogim.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormAhoziRibit::FormAhoziRibit(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormAhoziRibit"_s);
  setWindowTitle(u"ריבית פסוקה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* grid = new QGridLayout(this);
  LabelSogName = new QLabel(this);
  LabelSogName->setObjectName(u"LabelSogName"_s);
  grid->addWidget(LabelSogName, 0, 0, 1, 2);
  const QString dayCaptions[2] = {u"מ- תאריך :"_s, u"עד- תאריך :"_s};
  for (int i = 0; i < 2; ++i) {
    MyMaskEdBox[i] = new MaskEdBox(this);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(u"##/##/####"_s);
    MyMaskEdBox[i]->setFormat(u"dd/MM/yyyy"_s);
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(dayCaptions[i], this), 1 + i, 0);
    grid->addWidget(MyMaskEdBox[i], 1 + i, 1);
  }
  const QString rateCaptions[2] = {u"ריבית צמודה עד פסק הדין (% לשנה) :"_s, u"ריבית פיגורים (% לשנה) :"_s};
  for (int i = 0; i < 2; ++i) {
    TextRibit[i] = new QLineEdit(this);
    TextRibit[i]->setObjectName(u"TextRibit(%1)"_s.arg(i));
    TextRibit[i]->setMaxLength(6);
    TextRibit[i]->setLayoutDirection(Qt::LeftToRight);
    grid->addWidget(new QLabel(rateCaptions[i], this), 3 + i, 0);
    grid->addWidget(TextRibit[i], 3 + i, 1);
  }
  CheckSimple = new QCheckBox(u"ריבית פשוטה בתקופה זו (ולא ריבית דריבית)"_s, this);
  CheckSimple->setObjectName(u"CheckSimple"_s);
  grid->addWidget(CheckSimple, 5, 0, 1, 2);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  grid->addWidget(CmdOk, 6, 0);
  grid->addWidget(CmdCancel, 6, 1);
  connect(CmdOk, &QPushButton::clicked, this, &FormAhoziRibit::CmdOkClick);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  // Leaving the first day checks it at once; the last day and the two rates are judged when OK is
  // pressed.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox[0]) CheckDateField(MyMaskEdBox[0]);
  });
  PlaceAtTopCentre(this);
}

void FormAhoziRibit::CmdOkClick() {
  auto* editor = qobject_cast<FormSogim*>(PvsForm.data());
  // The return on an empty action must also cover a missing editor, because the lines after the
  // save use editor without testing it again.
  const FormSogim::Opening opening = editor ? editor->openingOf(this) : FormSogim::Opening{};
  const QString action = opening.action;
  if (action.isEmpty()) return;
  const bool adding = action == u"Add"_s;
  const CourtPeriodEntry entry{MyMaskEdBox[0]->displayText(), MyMaskEdBox[1]->displayText(),
                               TextRibit[0]->text(), TextRibit[1]->text(), CheckSimple->isChecked()};
  TableSave saved;
  // The callback fills saved, so its refusal and rowid mean something only once the run has ended
  // as Saved.
  const SaveRun run = runHeldSave([&] {
    saved = SaveCourtPeriod(ctx().paths.MadadMdbPath,
                            adding ? std::nullopt : std::optional<HeldRow>(opening.row), entry);
  });
  if (run == SaveRun::RecordChanged) editor->takeInChangedRow(u"ריבית פסוקה"_s);
  if (run != SaveRun::Saved) return;
  if (!saved.ok()) {
    MsgRtl(saved.refusal, u"ריבית פסוקה"_s, msg::Critical);
    // The box the refusal is about gets the focus back: a day that is no date, a rate that is
    // no percent, otherwise the first day of a period in the wrong place.
    QLineEdit* box = MyMaskEdBox[0];
    // The boxes are tested from top to bottom. A first day that is no date keeps the focus on box
    // 0 whatever the others hold; 01/01/2020 with 31/02/2020 goes to box 1; the rates are looked
    // at only when both days are dates.
    if (typedDate(entry.fromText) && !typedDate(entry.toText))
      box = MyMaskEdBox[1];
    else if (typedDate(entry.fromText) && typedDate(entry.toText)) {
      if (!CourtRatePercent(entry.linkedText))
        box = TextRibit[0];
      else if (!CourtRatePercent(entry.arrearsText))
        box = TextRibit[1];
    }
    FocusBackSelected(box);
    return;
  }
  // Closing runs closeEvent and so releaseActions before the editor is asked to show the row; keep
  // this order.
  const qint64 rowid = *saved.rowid;
  close();
  editor->showSavedRow(rowid);
}

void FormAhoziRibit::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  // Enter moves on from the check box to the buttons, as from the boxes above it.
  if (keyCodeOf(event->key(), event->modifiers()) == key::Enter && focusWidget() == CheckSimple) {
    NextFieldByKey(key::Enter);
    return;
  }
  PickerForm::keyPressEvent(event);
}

void FormAhoziRibit::closeEvent(QCloseEvent* event) {
  // OK, Cancel and Escape all end in close(), so this one place gives the editor its actions back.
  if (auto* editor = qobject_cast<FormSogim*>(PvsForm.data())) editor->releaseActions();
  event->accept();
}

}  // namespace gvia
