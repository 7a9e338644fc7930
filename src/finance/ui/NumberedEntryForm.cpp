#include "finance/ui/NumberedEntryForm.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/context/AppContext.h"
#include "core/input/InputChecks.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/ReportError.h"
#include "files/ui/FileLinks.h"

namespace gvia {

using namespace Qt::StringLiterals;

NumberedEntryForm::NumberedEntryForm(const NumberedRows& rows, Texts texts, QWidget* parent)
    : QWidget(parent), rows_(rows), texts_of_(std::move(texts)) {
  setLayoutDirection(Qt::RightToLeft);
}

QLineEdit* NumberedEntryForm::firstBoxOnNew() const { return numberBox(); }

void NumberedEntryForm::focusNumberBox() { FocusBackSelected(numberBox()); }

bool NumberedEntryForm::proposeNextNumber() {
  std::optional<QString> next;
  if (!runReported([&] { next = rows_.nextNumber(tik_); })) return false;
  if (!next) {
    // Numbers have two digits: past "99" only a free number between the stored ones is left.
    StageAndShowMsg(
        u"בתיק זה כבר קיים מספר 99, ולכן אין מספר פנוי להצעה. ניתן להקליד מספר פנוי שאינו בשימוש."_s,
        msg::OkOnly | msg::Exclamation | msg::Rtl, u"קליטה"_s);
    numberBox()->setBoxText(u"00"_s);
    mode_.clear();
    return false;
  }
  numberBox()->setBoxText(*next);
  return true;
}

void NumberedEntryForm::OpenForNew(QWidget* caller, const QString& sogTikText) {
  tik_ = ctx().file.CurTikNum;
  LabelTikNum->setText(tik_);
  LabelSogTik->setText(sogTikText);
  held_ = {};
  mode_.clear();
  ClearFields();
  openedForNew();
  const bool proposed = proposeNextNumber();
  PvsForm = caller;
  show();
  LabelAction->setText(texts_of_.addAction);
  LabelStatus->clear();
  if (proposed) mode_ = u"Add"_s;
  CmdDel->setEnabled(false);
  FocusBackSelected(firstBoxOnNew());
}

void NumberedEntryForm::OpenForUpdate(QWidget* caller, const QString& sogTikText, const Recordset& row) {
  mode_ = u"Update"_s;
  PvsForm = caller;
  tik_ = row.text(u"TIKNUM"_s).isEmpty() ? ctx().file.CurTikNum : row.text(u"TIKNUM"_s);
  GetFields(row);
  rowShown(row);
  LabelTikNum->setText(tik_);
  LabelSogTik->setText(sogTikText);
  LabelAction->setText(texts_of_.updateAction);
  LabelStatus->setText(u"קיים"_s);
  CmdDel->setEnabled(true);
  show();
}

void NumberedEntryForm::NumberLeft() {
  if (InPick(this)) return;
  // OK clicked over another number while the window holds a new row, or a row shown with typed
  // changes: the row stays for OK, which adds it or refuses the number, the typing kept.
  if ((mode_ == u"Add"_s || (mode_ == u"Update"_s && held_.rowid != 0)) &&
      KeepsRowForOk(numberBox(), CmdOk, typed_, mode_ == u"Add"_s))
    return;
  std::optional<IndexedTable> record;
  bool found = false;
  bool shownRow = false;
  runReported([&] {
    found = CheckCodeExists(numberBox(), tik_, rows_.table, rows_.index, &record);
    shownRow = found && record && mode_ == u"Update"_s && held_.rowid != 0 &&
               rows_.held(record->current()).rowid == held_.rowid;
  });
  // The number of the row shown, left as it was: what was typed over it stays.
  if (shownRow) return;
  if (found && record) {
    GetFields(record->current());
    rowShown(record->current());
    LabelAction->setText(texts_of_.updateAction);
    LabelStatus->setText(u"קיים"_s);
    mode_ = u"Update"_s;
    CmdDel->setEnabled(true);
    return;
  }
  LabelAction->setText(texts_of_.addAction);
  LabelStatus->setText(u"חדש"_s);
  mode_ = u"Add"_s;
  numberIsFree();
  CmdDel->setEnabled(false);
}

void NumberedEntryForm::CmdOk_Click() {
  const QString mode = mode_;
  if ((mode == u"Add"_s || mode == u"Update"_s) &&
      (!TypedBoxesHold(numberBoxes(), dateBoxes()) || !entryHolds()))
    return;
  // An update keeps the row's own number: one typed over it and not left names another row, or a
  // free number, never this row.
  if (mode == u"Update"_s && held_.rowid != 0 &&
      !NumberBoxNamesShownRow(numberBox(), shownNumber_, texts_of_.noun,
                              [&](const QString& typed) { return rows_.find(tik_, typed).has_value(); }))
    return;
  const QString number = numberBox()->displayText();
  if (mode == u"Add"_s) {
    bool added = false;
    if (!runReported([&] { added = rows_.add(columns()); })) return;
    if (!added) {
      // Another workstation saved under the same number meanwhile.
      StageAndShowMsg(
          u"המספר %1 כבר קיים בתיק (נקלט בינתיים), לא נשמר דבר. הוצע המספר הפנוי הבא, נא אשר שוב."_s.arg(
              number),
          msg::OkOnly | msg::Exclamation | msg::Rtl, u"קליטה"_s);
      proposeNextNumber();
      focusNumberBox();
      return;
    }
    if (StageAndShowMsg(texts_of_.addedAskAnother, msg::YesNo | msg::Question | msg::Rtl, u"קליטה"_s) !=
        MsgYes) {
      close();
      return;
    }
    prepareAnother();
  } else if (mode == u"Update"_s) {
    const SaveRun run = runHeldSave([&] { rows_.update(held_, columns()); });
    if (run == SaveRun::Failed) return;
    if (run == SaveRun::RecordChanged) {
      keepTypedRow();
      return;
    }
    StageAndShowMsg(texts_of_.updated, msg::OkOnly | msg::Rtl, u"עדכון"_s);
    close();
  }
}

QVariant NumberedEntryForm::heldValue(const QString& column) const {
  return mode_ == u"Update"_s ? held_.asRead.value(column) : QVariant();
}

void NumberedEntryForm::rowShown(const Recordset& row) {
  shownNumber_ = row.eof() || row.fieldIndex(u"NUMINTIK"_s) < 0 ? QString() : row.text(u"NUMINTIK"_s);
  runReported([&] { held_ = rows_.held(row); });
  typed_.shown(this);
}

// The row is taken in as it stands now, what was typed kept over it, and the next OK saves it;
// a row deleted meanwhile leaves the window adding the typed text under the next free number.
void NumberedEntryForm::keepTypedRow() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = rows_.now(held_); })) return;
  if (!now) {
    held_ = {};
    const bool proposed = proposeNextNumber();
    if (proposed) mode_ = u"Add"_s;
    LabelAction->setText(texts_of_.addAction);
    LabelStatus->setText(u"חדש"_s);
    CmdDel->setEnabled(false);
    MsgRtl(
        GoneElsewhereText(proposed ? u"אישור יוסיף אותו כרשומה חדשה מס' %1."_s.arg(numberBox()->displayText())
                                   : QString()),
        u"עדכון"_s, msg::Exclamation);
    return;
  }
  const QString told = TakeInChangedRow(held_, *now, typed_, shownColumns(), [&] {
    GetFields(*now);
    held_ = now->held();
  });
  MsgRtl(told, u"עדכון"_s, msg::Exclamation);
}

void NumberedEntryForm::CmdDel_Click() {
  const QString number = numberBox()->displayText();
  std::optional<Recordset> row;
  if (runReported([&] { row = rows_.find(tik_, number); }) && row && held_.rowid != 0 &&
      StageAndShowMsg(u"האם אתה בטוח שברצונך למחוק רשומה זו ?"_s, msg::YesNo | msg::Rtl, u"מחיקה"_s) ==
          MsgYes) {
    // The row the window shows, as it read it: one changed meanwhile elsewhere is not deleted
    // but taken in as it stands now; one deleted there is gone as asked.
    const SaveRun run = runHeldSave([&] { rows_.removeShown(held_); });
    if (run == SaveRun::RecordChanged) {
      keepTypedRow();
      return;
    }
    if (run == SaveRun::Saved) {
      // The row is gone: the window stands on a new row under the next free number, and says so.
      held_ = {};
      mode_.clear();
      ClearFields();
      if (proposeNextNumber()) mode_ = u"Add"_s;
      LabelAction->setText(texts_of_.addAction);
      LabelStatus->setText(u"חדש"_s);
      CmdDel->setEnabled(false);
    }
  }
  focusNumberBox();
}

void NumberedEntryForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void NumberedEntryForm::closeEvent(QCloseEvent* event) {
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(PvsForm);
  event->accept();
}

QGridLayout* NumberedEntryForm::buildHeader(const QString& actionCaption) {
  auto named = [](QLabel* label, const QString& name) {
    label->setObjectName(name);
    return label;
  };
  auto* header = new QGridLayout;
  LabelAction = named(new QLabel(actionCaption), QStringLiteral("LabelAction"));
  LabelStatus = named(new QLabel(QStringLiteral("חדש")), QStringLiteral("LabelStatus"));
  LabelSogTik = named(new QLabel, QStringLiteral("LabelSogTik"));
  LabelTikNum = named(new QLabel, QStringLiteral("LabelTikNum"));
  header->addWidget(LabelAction, 0, 0, 1, 2);
  header->addWidget(LabelStatus, 0, 2);
  header->addWidget(new QLabel(QStringLiteral("סוג תיק :")), 1, 0);
  header->addWidget(LabelSogTik, 1, 1, 1, 2);
  header->addWidget(new QLabel(QStringLiteral("מס' תיק :")), 2, 0);
  header->addWidget(LabelTikNum, 2, 1, 1, 2);
  return header;
}

MaskEdBox* NumberedEntryForm::addMask(const QString& prefix, int index, const QString& inputMask,
                                      const QString& format) {
  auto* box = new MaskEdBox;
  box->setObjectName(QStringLiteral("%1(%2)").arg(prefix).arg(index));
  box->setMask(inputMask);
  box->setFormat(format);
  box->setLayoutDirection(Qt::LeftToRight);
  masks_.insert(index, box);
  return box;
}

}  // namespace gvia
