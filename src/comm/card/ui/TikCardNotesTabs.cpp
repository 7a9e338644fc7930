/*
 * Runs two pages of dated notes on a file, the remarks and the reminders, on one pattern. A row
 * change starts a timer that shows the current row in boxes, which are locked until an edit is
 * begun. Beginning an update keeps a copy of the row and notes what the boxes show. The save is
 * checked against that copy; if the stored row has changed, the page takes it in, keeps what was
 * typed and stays in the edit. A finished save or deletion reloads the card on the same tab, and
 * clear ends an edit before other rows are listed.
 */
#include "comm/card/ui/TikCardNotesTabs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/card/TikCard.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/context/AppContext.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldChecks.h"
#include "core/results/SharedLookups.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

// ---- Remarks.

TikCardRemarksTab::TikCardRemarksTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  model = new RecordsetModel({{u"REM_DATE"_s, u"תאריך"_s, kDmy},
                              {u"REM_TIME"_s, u"זמן"_s, u"hh:mm"_s},
                              {u"H_Z"_s, u"ח/ז"_s, {}},
                              {u"H_Z_NUM"_s, u"מס'"_s, {}},
                              {u"AIMDA_NUM"_s, u"עמדה"_s, {}},
                              {u"REM"_s, u"REM"_s, {}}},
                             this);
  DBGridRemarks2 = grid(u"DBGridRemarks2"_s, model, this, &card);
  v->addWidget(DBGridRemarks2, 1);
  auto* who = new QHBoxLayout;
  who->addWidget(new QLabel(u"הערה ל- :"_s, this));
  ComboPickRem = new QComboBox(this);
  ComboPickRem->setObjectName(u"ComboPickRem"_s);
  ComboPickRem->addItems({u"חייב"_s, u"זוכה"_s});
  who->addWidget(ComboPickRem);
  who->addWidget(new QLabel(u"מס' :"_s, this));
  TextH_Z_Num = new QLineEdit(u"01"_s, this);
  TextH_Z_Num->setObjectName(u"TextH_Z_Num"_s);
  TextH_Z_Num->setMaxLength(2);
  who->addWidget(TextH_Z_Num);
  who->addWidget(new QLabel(u"שם עמדה :"_s, this));
  LabelAimdaName2 = valueLabel(u"LabelAimdaName2"_s, this);
  who->addWidget(LabelAimdaName2, 1);
  v->addLayout(who);
  TextRemarks2 = new QPlainTextEdit(this);
  TextRemarks2->setObjectName(u"TextRemarks2"_s);
  TextRemarks2->installEventFilter(&card);  // F5
  // Installed after the card's filter and therefore asked before it; it lets the event through, so
  // F5 still reaches the card.
  TextRemarks2->installEventFilter(this);
  v->addWidget(TextRemarks2);
  ToolbarRemarks2 = new QToolBar(this);
  ToolbarRemarks2->setObjectName(u"ToolbarRemarks2"_s);
  ToolbarRemarks2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (const auto& [text, tag] : {std::pair{u"מחק"_s, u"Del"_s}, std::pair{u"שמור"_s, u"Save"_s},
                                  std::pair{u"עדכן"_s, u"Update"_s}, std::pair{u"חדש"_s, u"New"_s}}) {
    QAction* a = ToolbarRemarks2->addAction(text);
    // The tag serves twice: as the command sent to remarks2Command and as the name by which that
    // method finds the action again. The two must stay the same, as the action found is used
    // without a check.
    a->setObjectName(tag);
    connect(a, &QAction::triggered, this, [this, tag] { remarks2Command(tag); });
  }
  v->addWidget(ToolbarRemarks2);
  TimerRemarks2 = oneShot(this, u"TimerRemarks2"_s, 1);
  connect(TimerRemarks2, &QTimer::timeout, this, &TikCardRemarksTab::refreshRemarks2);
  startOnRowChange(DBGridRemarks2, TimerRemarks2);
  remarks2Command(QString());  // browse state
}

// Moves the page between its states, which remarks2Mode_ records: empty for browsing, "Add" for a
// new remark, "Update" for a change to the one held. A tag that is not one of the four commands,
// such as the empty one or "Browse", drops the edit and locks the boxes.
void TikCardRemarksTab::remarks2Command(const QString& tag) {
  const auto action = [this](const QString& name) { return ToolbarRemarks2->findChild<QAction*>(name); };
  const bool hasRows = model->rowCount() > 0;
  // The grid is disabled for as long as the boxes are open, so that the user cannot move to
  // another row, whose text would then replace what is being typed.
  const auto editState = [&](bool editing) {
    TextRemarks2->setReadOnly(!editing);
    TextH_Z_Num->setReadOnly(!editing);
    ComboPickRem->setEnabled(editing);
    DBGridRemarks2->setEnabled(!editing);
    action(u"Save"_s)->setEnabled(editing);
    action(u"Del"_s)->setEnabled(!editing);
    action(u"Update"_s)->setEnabled(!editing);
    action(u"New"_s)->setEnabled(!editing);
  };
  if (tag == u"New"_s) {
    if (!card_.data) return;
    editState(true);
    // Only the text is emptied; the party and its number stay as shown, so a new remark starts on
    // the party of the remark last displayed.
    TextRemarks2->clear();
    TextRemarks2->setFocus();
    remarks2Mode_ = u"Add"_s;
  } else if (tag == u"Update"_s) {
    Recordset* r = currentRow(DBGridRemarks2, model);
    if (!hasRows || !r) return;
    // The row is held as it is at this moment and the three boxes are noted before they are
    // opened. The save compares with the first, hasTypedEdit with the second.
    heldRemark_ = *r;
    typedRemark_.shown({ComboPickRem, TextH_Z_Num, TextRemarks2});
    editState(true);
    TextRemarks2->setFocus();
    remarks2Mode_ = u"Update"_s;
  } else if (tag == u"Del"_s) {
    Recordset* r = currentRow(DBGridRemarks2, model);
    if (!r) return;
    if (MsgBox(u"האם ברצונך למחוק הערה זו ?"_s, msg::YesNo | msg::Critical | msg::Rtl, u"מחיקה"_s) != MsgYes)
      return;
    // A deletion that fails is reported and the list stays as it is; the reload is for a deletion
    // that went through.
    if (!runReported([&] { DeleteRow(*r); })) return;
    card_.reloadOnTab(card_.SSTabTQuery2->indexOf(this));
  } else if (tag == u"Save"_s) {
    // The text is checked only within an edit. A save with no mode set writes nothing and just
    // returns to browsing, without a reload.
    if (!remarks2Mode_.isEmpty() && !TextBoxHolds(TextRemarks2, u"הערה"_s, u"הערות"_s)) return;
    // The reverse of what showRemark does: index 0 is stored as "ח" and the other as "ז", so the
    // order of the combo's items must not change.
    const QString hz = ComboPickRem->currentIndex() == 0 ? u"ח"_s : u"ז"_s;
    bool ok = true;
    if (remarks2Mode_ == u"Add"_s) {
      ok = runReported(
          [&] { AddRemark2(card_.CurTikHozlp, hz, TextH_Z_Num->text(), TextRemarks2->toPlainText()); });
    } else if (remarks2Mode_ == u"Update"_s && heldRemark_) {
      const SaveRun run = runHeldSave(
          [&] { UpdateRemark2(*heldRemark_, hz, TextH_Z_Num->text(), TextRemarks2->toPlainText()); });
      // keepTypedRemark prepares the next save but does not save by itself. The run is not Saved,
      // so ok turns false and the edit stays open.
      if (run == SaveRun::RecordChanged) keepTypedRemark();
      ok = run == SaveRun::Saved;
    }
    if (!ok) return;  // the typed remark stays on screen to be saved again
    // Has to be read before the mode is emptied on the next line. The mode is emptied before the
    // reload, so hasTypedEdit no longer reports the remark just saved as unsaved work.
    const bool saved = !remarks2Mode_.isEmpty();
    remarks2Mode_.clear();
    editState(false);
    if (saved) {
      card_.reloadOnTab(card_.SSTabTQuery2->indexOf(this));
    }
  } else {
    editState(false);
    remarks2Mode_.clear();
  }
}

void TikCardRemarksTab::clear() {
  // An edit never outlives the rows it was begun on: a save after a load would write what was
  // typed over the remark held, whatever file the card now shows.
  remarks2Command(u"Browse"_s);
  heldRemark_.reset();
  model->setRecordset(Recordset());
  TextRemarks2->clear();
}

// For a new remark only its text counts, so a changed party or number with a blank text is not
// work to be kept. For an update, a change in one of the three boxes is enough.
bool TikCardRemarksTab::hasTypedEdit() const {
  if (remarks2Mode_ == u"Add"_s) return !TextRemarks2->toPlainText().trimmed().isEmpty();
  if (remarks2Mode_ == u"Update"_s)
    return typedRemark_.typed(ComboPickRem) || typedRemark_.typed(TextH_Z_Num) || typedRemark_.typed(TextRemarks2);
  return false;
}

void TikCardRemarksTab::load(const Recordset& remarks) {
  model->setRecordset(remarks);
  // With no rows there is no remark to set the party, so the combo goes back to its first item.
  if (model->rowCount() == 0) ComboPickRem->setCurrentIndex(0);
  GoToGridRow(DBGridRemarks2, model->rowCount() - 1);
  TimerRemarks2->start();
}

void TikCardRemarksTab::refreshRemarks2() {
  if (Recordset* r = currentRow(DBGridRemarks2, model)) showRemark(*r);
}

void TikCardRemarksTab::showRemark(const Recordset& r) {
  // Every box shows this remark only: a remark on no party shows no party number, so that its
  // update does not store the number of the remark shown before.
  TextRemarks2->setPlainText(r.text(u"REM"_s));
  TextH_Z_Num->setText(r.text(u"H_Z_NUM"_s));
  ComboPickRem->setCurrentIndex(r.text(u"H_Z"_s) == u"ח"_s ? 0 : 1);
  const QString aimda = r.text(u"AIMDA_NUM"_s);
  LabelAimdaName2->setText(aimda.isEmpty() ? QString() : GetAimdaName(aimda));
}

namespace {

// What the office is told of the columns of a note changed at another workstation.
QStringList noteLabels(const QStringList& columns) {
  // The table is built once and looked up in capitals, so "rem" and "REM" find the same label. A
  // column that is not in it, such as AIMDA_NUM, is told by its own name.
  static const QHash<QString, QString> labels{{u"REM"_s, u"תוכן"_s},    {u"H_Z"_s, u"חייב/זוכה"_s},
                                              {u"H_Z_NUM"_s, u"מס'"_s}, {u"TAR"_s, u"תאריך"_s},
                                              {u"TIME"_s, u"שעה"_s},    {u"SIMON"_s, u"בוצעה"_s}};
  QStringList out;
  for (const QString& column : columns) out << labels.value(column.toUpper(), column);
  return out;
}

}  // namespace

// A remark is its file's and stamped when it was written: a row of that id with another stamp
// is another remark, that took the id of the one read after it was deleted.
void TikCardRemarksTab::keepTypedRemark() {
  // Needs a held row: the save calls this only from an update that has one. If the read fails, the
  // held row, the mode and the typed text stay as they were, and saving can be tried again.
  std::optional<Recordset> now;
  if (!runReported([&] {
        now = heldRemark_->currentNow({u"TIK_NUM"_s, u"REM_DATE"_s, u"REM_TIME"_s, u"AIMDA_NUM"_s});
      }))
    return;
  if (!now) {
    heldRemark_.reset();
    // The boxes stay open, and the change of mode alone sends the next save through AddRemark2 in
    // place of the update.
    remarks2Mode_ = u"Add"_s;
    MsgRtl(GoneElsewhereText(u"שמירה תוסיף אותו כהערה חדשה."_s), u"הערות"_s, msg::Exclamation);
    return;
  }
  // Compared before heldRemark_ is replaced; after that line the new row would be compared with
  // itself and no change would be found.
  const QStringList changed = noteLabels(heldRemark_->held().changedIn(now->currentAsRead()));
  heldRemark_ = *now;
  // showRemark refills the three boxes within takeIn, which is how typedRemark_ can tell the typed
  // values from those read. The boxes it returns are named to the user as kept; one that is
  // neither the text nor the number is the combo.
  const QList<QWidget*> over = typedRemark_.takeIn([&] { showRemark(*now); });
  QStringList kept;
  for (QWidget* box : over)
    kept << (box == TextRemarks2 ? u"תוכן"_s : box == TextH_Z_Num ? u"מס'"_s : u"חייב/זוכה"_s);
  MsgRtl(ChangedElsewhereText(changed, kept), u"הערות"_s, msg::Exclamation);
}

bool TikCardRemarksTab::eventFilter(QObject* watched, QEvent* event) {
  // The remarks are typed in Hebrew.
  if (event->type() == QEvent::FocusIn && watched == TextRemarks2) LoadKeyboardLayout(kHebrewLayout);
  return QWidget::eventFilter(watched, event);
}

// ---- Reminders.

TikCardRemindTab::TikCardRemindTab(FormTQuery2& card) : QWidget(&card), card_(card) {
  auto* v = new QVBoxLayout(this);
  model = new RecordsetModel({{u"TAR"_s, u"בתאריך"_s, kDmy},
                              {u"TIME"_s, u"בשעה"_s, u"HH:mm"_s},
                              {u"SIMON"_s, u"בוצעה"_s, {}},
                              {u"AIMDA_NUM"_s, u"עמדה"_s, {}}},
                             this);
  DBGridRemind = grid(u"DBGridRemind"_s, model, this, &card);
  // The grid is watched for F9, which marks the current reminder as done.
  DBGridRemind->installEventFilter(this);
  v->addWidget(DBGridRemind, 1);
  v->addWidget(new QLabel(u"ללחוץ F9  כדי לציין שהתזכורת בוצעה ."_s, this));
  auto* form = new QFormLayout;
  TextRemind = new QPlainTextEdit(this);
  TextRemind->setObjectName(u"TextRemind"_s);
  TextRemind->installEventFilter(&card);  // F5
  TextRemind->installEventFilter(this);
  TextRemind->setMaximumHeight(80);
  form->addRow(u"תוכן התזכורת :"_s, TextRemind);
  DTPickerRemindDate = new QDateEdit(this);
  DTPickerRemindDate->setObjectName(u"DTPickerRemindDate"_s);
  DTPickerRemindDate->setDisplayFormat(kDmy);
  DTPickerRemindDate->setCalendarPopup(true);
  form->addRow(u"להזכיר בתאריך :"_s, DTPickerRemindDate);
  DTPickerRemindTime = new QTimeEdit(this);
  DTPickerRemindTime->setObjectName(u"DTPickerRemindTime"_s);
  DTPickerRemindTime->setDisplayFormat(u"HH:mm"_s);
  form->addRow(u"בשעה :"_s, DTPickerRemindTime);
  LabelAimdaName = valueLabel(u"LabelAimdaName"_s, this);
  form->addRow(u"שם עמדה :"_s, LabelAimdaName);
  LabelRemindAction = valueLabel(u"LabelRemindAction"_s, this);
  form->addRow(LabelRemindAction);
  v->addLayout(form);
  auto* buttons = new QHBoxLayout;
  // The member is passed by reference to its pointer, so the call both creates the button and sets
  // the field that the connections below use.
  const auto button = [&](QPushButton*& b, const QString& name, const QString& text) {
    b = new QPushButton(text, this);
    b->setObjectName(name);
    buttons->addWidget(b);
  };
  button(CmdRemindAdd, u"CmdRemindAdd"_s, u"חדש"_s);
  button(CmdRemindUp, u"CmdRemindUp"_s, u"עדכן"_s);
  button(CmdRemindDel, u"CmdRemindDel"_s, u"מחק"_s);
  button(CmdRemindSave, u"CmdRemindSave"_s, u"שמור"_s);
  button(CmdRemindCancel, u"CmdRemindCancel"_s, u"ביטול"_s);
  button(CmdPrintReminds, u"CmdPrintReminds"_s, u"הדפסה"_s);
  v->addLayout(buttons);
  connect(CmdRemindAdd, &QPushButton::clicked, this, [this] {
    // A new reminder is offered for the work date of the login at 9:00, not for the clock's date
    // and time.
    DTPickerRemindDate->setDate(ctx().login.WorkDate);
    DTPickerRemindTime->setTime(QTime(9, 0));
    TextRemind->clear();
    // The second argument makes this edit an addition; saveRemind reads that back from the label.
    setRemindEditing(true, true);
    TextRemind->setFocus();
  });
  connect(CmdRemindUp, &QPushButton::clicked, this, [this] {
    Recordset* r = currentRow(DBGridRemind, model);
    if (model->rowCount() == 0 || !r) return;
    // Held when the edit begins, so that a change made elsewhere while the user types is found at
    // the save.
    heldRemind_ = *r;
    typedRemind_.shown({TextRemind, DTPickerRemindDate, DTPickerRemindTime});
    setRemindEditing(true, false);
    TextRemind->setFocus();
  });
  connect(CmdRemindCancel, &QPushButton::clicked, this, [this] { setRemindEditing(false, false); });
  connect(CmdRemindSave, &QPushButton::clicked, this, &TikCardRemindTab::saveRemind);
  connect(CmdRemindDel, &QPushButton::clicked, this, [this] {
    Recordset* r = currentRow(DBGridRemind, model);
    if (!r) return;
    if (MsgBox(u"האם את/ה בטוח/ה שברצונן למחוק תזכורת זו ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקה"_s) != MsgYes)
      return;
    if (!runReported([&] { DeleteRow(*r); })) return;
    card_.reloadOnTab(card_.SSTabTQuery2->indexOf(this));
  });
  connect(CmdPrintReminds, &QPushButton::clicked, this, [this] {
    if (!card_.data) return;
    runReported([&] {
      // Prints the rows the grid already lists; they are not read again for the report.
      report::Report r(report::DataReportTRemind(), model->recordset());
      r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(kDmy));
      ShowReport(std::move(r));
    });
  });
  TimerRemind = oneShot(this, u"TimerRemind"_s, 10);
  connect(TimerRemind, &QTimer::timeout, this, &TikCardRemindTab::refreshRemind);
  startOnRowChange(DBGridRemind, TimerRemind);
  setRemindEditing(false, false);
  DTPickerRemindDate->setDate(ctx().login.WorkDate);
}

// Keeps the state of the edit in the widgets themselves: an enabled save button means an edit is
// open, and the text of LabelRemindAction tells an addition from an update. saveRemind and
// hasTypedEdit compare that text with "הוספה", so the wording must be changed in all the places
// together.
void TikCardRemindTab::setRemindEditing(bool editing, bool adding) {
  DTPickerRemindDate->setEnabled(editing);
  DTPickerRemindTime->setEnabled(editing);
  TextRemind->setReadOnly(!editing);
  CmdRemindSave->setEnabled(editing);
  CmdRemindCancel->setEnabled(editing);
  CmdRemindAdd->setEnabled(!editing);
  CmdRemindUp->setEnabled(!editing);
  CmdRemindDel->setEnabled(!editing);
  DBGridRemind->setEnabled(!editing);
  LabelRemindAction->setText(adding ? u"הוספה"_s : u"עדכון"_s);
  LabelRemindAction->setVisible(editing);
}

void TikCardRemindTab::saveRemind() {
  if (!card_.data) return;
  if (!TextBoxHolds(TextRemind, u"תזכורת"_s, u"תזכורת"_s)) return;
  // Stays empty for an addition; for an update it carries the held row, and without one nothing is
  // saved.
  std::optional<Recordset> row;
  if (LabelRemindAction->text() != u"הוספה"_s) {
    if (!heldRemind_) return;
    row = heldRemind_;
  }
  qint64 saved = 0;
  const SaveRun run = runHeldSave([&] {
    saved = SaveRemind(row, card_.CurTikHozlp, DTPickerRemindDate->date(), DTPickerRemindTime->time(),
                       TextRemind->toPlainText());
  });
  if (run == SaveRun::RecordChanged) keepTypedRemind();
  // After a failure or a changed record the method ends here with the boxes still open and the
  // typed text in them.
  if (run != SaveRun::Saved) return;
  setRemindEditing(false, false);
  card_.reloadOnTab(card_.SSTabTQuery2->indexOf(this));
  const Recordset& rows = model->recordset();
  // load leaves the last row current, which need not be the reminder just saved. The number
  // returned by SaveRemind is looked for in the first column, and if no row has it the current row
  // stays where the reload put it.
  for (int i = 0; i < rows.recordCount(); ++i)
    if (rows.rows()[i].value(0).toLongLong() == saved) GoToGridRow(DBGridRemind, i);
  MsgRtl(u"התזכורת נשמרה בהצלחה!"_s, u"תזכורת"_s, msg::Information);
}

void TikCardRemindTab::clear() {
  // An edit never outlives the rows it was begun on (see the remarks tab).
  setRemindEditing(false, false);
  heldRemind_.reset();
  model->setRecordset(Recordset());
  TextRemind->clear();
}

bool TikCardRemindTab::hasTypedEdit() const {
  // The save button is enabled only during an edit, so it stands for the mode here. For a new
  // reminder only the text counts, because its date and time are filled in by default.
  if (!CmdRemindSave->isEnabled()) return false;
  if (LabelRemindAction->text() == u"הוספה"_s) return !TextRemind->toPlainText().trimmed().isEmpty();
  return typedRemind_.typed(TextRemind) || typedRemind_.typed(DTPickerRemindDate) ||
         typedRemind_.typed(DTPickerRemindTime);
}

void TikCardRemindTab::load(const Recordset& reminders) {
  model->setRecordset(reminders);
  GoToGridRow(DBGridRemind, model->rowCount() - 1);
  TimerRemind->start();
}

void TikCardRemindTab::refreshRemind() {
  // Emptied first, so that with no current reminder the text of the last one does not stay on
  // screen.
  TextRemind->clear();
  if (Recordset* r = currentRow(DBGridRemind, model)) showRemind(*r);
}

void TikCardRemindTab::showRemind(const Recordset& r) {
  if (const QDate d = dateFromStorage(r.value(u"TAR"_s)); d.isValid()) DTPickerRemindDate->setDate(d);
  // Takes hours and minutes from the end of the stored text, with or without a date before them:
  // "1899-12-30 14:05:00" gives "14:05:00" and then "14:05". A text that does not parse leaves the
  // time box as it was, as an invalid date does the date box.
  const QTime t = QTime::fromString(r.text(u"TIME"_s).right(8).left(5), u"HH:mm"_s);
  if (t.isValid()) DTPickerRemindTime->setTime(t);
  TextRemind->setPlainText(r.text(u"REM"_s));
  const QString aimda = r.text(u"AIMDA_NUM"_s);
  LabelAimdaName->setText(aimda.isEmpty() ? QString() : GetAimdaName(aimda));
}

// A reminder is its file's and its workstation's: a row of that id of another is another
// reminder, that took the id of the one read after it was deleted.
void TikCardRemindTab::keepTypedRemind() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = heldRemind_->currentNow({u"TIK_NUM"_s, u"AIMDA_NUM"_s}); })) return;
  if (!now) {
    heldRemind_.reset();
    // The label alone turns the open update into an addition: saveRemind will then pass no row.
    // The boxes are already enabled, so setRemindEditing is not needed.
    LabelRemindAction->setText(u"הוספה"_s);
    MsgRtl(GoneElsewhereText(u"שמירה תוסיף אותו כתזכורת חדשה של עמדה זו."_s), u"תזכורת"_s, msg::Exclamation);
    return;
  }
  // The list of changes is made while the old row is still held; once it is replaced, the next
  // save is checked against the row just read.
  const QStringList changed = noteLabels(heldRemind_->held().changedIn(now->currentAsRead()));
  heldRemind_ = *now;
  const QList<QWidget*> over = typedRemind_.takeIn([&] { showRemind(*now); });
  QStringList kept;
  // The three boxes are those noted when the update began, so what is neither the text nor the
  // date is the time.
  for (QWidget* box : over)
    kept << (box == TextRemind ? u"תוכן"_s : box == DTPickerRemindDate ? u"תאריך"_s : u"שעה"_s);
  MsgRtl(ChangedElsewhereText(changed, kept), u"תזכורת"_s, msg::Exclamation);
}

void TikCardRemindTab::markDone() {
  Recordset* r = currentRow(DBGridRemind, model);
  if (!r) return;
  // Noted before the reload, which makes the last row current.
  const int row = DBGridRemind->currentIndex().isValid() ? DBGridRemind->currentIndex().row() : 0;
  if (!runReported([&] { MarkRemindDone(*r); })) return;
  card_.reloadOnTab(card_.SSTabTQuery2->indexOf(this));
  // Goes on to the next reminder and from the last back to the first, so F9 can be pressed
  // repeatedly. With 3 rows, row 1 leads to 2, and row 2 leads to 0 because 3 < 3 is false.
  GoToGridRow(DBGridRemind, row + 1 < model->rowCount() ? row + 1 : 0);
}

bool TikCardRemindTab::eventFilter(QObject* watched, QEvent* event) {
  // The reminders are typed in Hebrew.
  if (event->type() == QEvent::FocusIn && watched == TextRemind) LoadKeyboardLayout(kHebrewLayout);
  // True is returned for F9 so that the grid does not handle the key as well; other keys go on to
  // it. During an edit the grid is disabled and gets no keys, so a reminder cannot be marked then.
  if (watched == DBGridRemind && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    markDone();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
