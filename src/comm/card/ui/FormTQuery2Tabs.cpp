// The card's tabs as they are laid out, and the editing of its remarks and reminders.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/DiaryReports.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

// ---- Notices and information.

QWidget* FormTQuery2::buildHodaotTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  // A column is given as field name, heading and display format; empty braces mean no format. The
  // model is owned by the card, not by the page.
  hodaotModel_ = new RecordsetModel({{u"HODA_NUM"_s, u"מס' הודעה"_s, {}},
                                     {u"HODA_DT"_s, u"תאריך"_s, kDmy},
                                     {u"ALICH_NUM"_s, u"הליך"_s, {}},
                                     {u"MISHL_NUM"_s, u"משלוח"_s, {}},
                                     {u"SIDURI_NUM"_s, u"מס\"ד"_s, {}},
                                     {u"Z_NUM"_s, u"זוכה"_s, {}},
                                     {u"H_NUM"_s, u"חייב"_s, {}},
                                     {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s}},
                                    this);
  DBGridHodaot = grid(u"DBGridHodaot"_s, hodaotModel_, page, this);
  v->addWidget(DBGridHodaot, 1);
  auto* c23 = new QLabel(u"מלל"_s, page);
  c23->setObjectName(u"Label23"_s);
  v->addWidget(c23);
  TextHoda = new QPlainTextEdit(page);
  TextHoda->setObjectName(u"TextHoda"_s);
  TextHoda->setReadOnly(true);
  TextHoda->setMaximumHeight(80);
  v->addWidget(TextHoda);
  // The connection is made after the grid has received its model, because QTableView gets a new
  // selection model whenever a model is set; setting another model later would leave this
  // connection on the old one.
  connect(DBGridHodaot->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    Recordset* r = currentRow(DBGridHodaot, hodaotModel_);
    // With no current row the text is emptied, so the previous notice's wording does not remain.
    TextHoda->setPlainText(r ? r->text(u"MELEL_HOD"_s) : QString());
  });
  // A double click gives the same single-notice report as the toolbar's Record on this tab.
  connect(DBGridHodaot, &QTableView::doubleClicked, this, [this] {
    if (Recordset* r = currentRow(DBGridHodaot, hodaotModel_)) ShowHodaotReport(r->text(u"HODA_NUM"_s));
  });
  return page;
}

QWidget* FormTQuery2::buildMeidaTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  meidaModel_ = new RecordsetModel({{u"RATZ_IN_TIK"_s, u"מס\"ד"_s, {}},
                                    {u"ALICH_NUM"_s, u"מספר הליך"_s, {}},
                                    {u"SUG_MEIDA"_s, u"סוג מידע"_s, {}}},
                                   this);
  DBGridMeida = grid(u"DBGridMeida"_s, meidaModel_, page, this);
  connect(DBGridMeida, &QTableView::doubleClicked, this, [this] { PrintMeida(u"CurrLine"_s); });
  v->addWidget(DBGridMeida, 1);
  auto* who = new QHBoxLayout;
  auto* c40 = new QLabel(u"המידע הנוכחי קשור לחייב :"_s, page);
  c40->setObjectName(u"Label40"_s);
  who->addWidget(c40);
  LabelMedaHaiav = valueLabel(u"LabelMedaHaiav"_s, page);
  who->addWidget(LabelMedaHaiav, 1);
  CmdPrintMeida = new QPushButton(u"הדפס"_s, page);
  CmdPrintMeida->setObjectName(u"CmdPrintMeida"_s);
  connect(CmdPrintMeida, &QPushButton::clicked, this, [this] { PrintMeida(u"CurrLine"_s); });
  who->addWidget(CmdPrintMeida);
  v->addLayout(who);
  // The sixteen labels are created first and placed afterwards through the index lists below, so
  // their numbers need not follow their places on screen: label 15 sits beside label 8. An index
  // must appear once in those lists, or its label ends up outside the layouts.
  for (int i = 0; i < 16; ++i) LabelMeida[i] = valueLabel(indexed(u"LabelMeida"_s, i), page);
  const struct {
    QString caption;
    QList<std::pair<QString, QList<int>>> rows;
  } frames[] = {{u"(סוג מידע = 1 ) מידע על כתובת"_s,
                 {{u"כתובת :"_s, {0}}, {u"עיר / ישוב :"_s, {1}}, {u"מיקוד :"_s, {2}}, {u"סוג כתובת :"_s, {3}}}},
                {u"(סוג מידע = 2 ) מידע על כניסה ויציאה מהארץ"_s,
                 {{u"תאריך יציאה :"_s, {4}}, {u"תאריך כניסה :"_s, {5}}}},
                {u"(סוג מידע = 3 ) מידע על הכנסה"_s,
                 {{u"שם מעסיק נוכחי :"_s, {6}},
                  {u"כתובת מעסיק נוכחי :"_s, {7}},
                  {u"מעמד תעסוקתי :"_s, {8, 15}},
                  {u"הערה למעמד תעסוקתי :"_s, {9}},
                  {u"פרטי חשבון בנק החייב : בנק - סניף - חשבון -"_s, {10, 11, 12}},
                  {u"תאריך נכונות הכנסה חודשית :"_s, {13}},
                  {u"תאריך נכונות הכנסה שנתית :"_s, {14}}}}};
  auto* framesRow = new QHBoxLayout;
  for (const auto& f : frames) {
    auto* box = new QGroupBox(f.caption, page);
    auto* g = new QGridLayout(box);
    for (int r = 0; r < f.rows.size(); ++r) {
      g->addWidget(new QLabel(f.rows[r].first, box), r, 0);
      // Column 0 holds the caption, so values start at 1. The bank row with labels 10, 11 and 12
      // fills columns 1 to 3.
      int c = 1;
      for (int i : f.rows[r].second) g->addWidget(LabelMeida[i], r, c++);
    }
    framesRow->addWidget(box);
  }
  v->addLayout(framesRow);
  // Moving to another row starts this timer, and refreshMeida fills the labels when it fires, not
  // during the row change itself.
  TimerMeida = oneShot(this, u"TimerMeida"_s, 10);
  connect(TimerMeida, &QTimer::timeout, this, &FormTQuery2::refreshMeida);
  startOnRowChange(DBGridMeida, TimerMeida);
  return page;
}

// ---- Remarks and reminders.

QWidget* FormTQuery2::buildRemarks2Tab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  remarks2Model_ = new RecordsetModel({{u"REM_DATE"_s, u"תאריך"_s, kDmy},
                                       {u"REM_TIME"_s, u"זמן"_s, u"hh:mm"_s},
                                       {u"H_Z"_s, u"ח/ז"_s, {}},
                                       {u"H_Z_NUM"_s, u"מס'"_s, {}},
                                       {u"AIMDA_NUM"_s, u"עמדה"_s, {}},
                                       {u"REM"_s, u"REM"_s, {}}},
                                      this);
  DBGridRemarks2 = grid(u"DBGridRemarks2"_s, remarks2Model_, page, this);
  v->addWidget(DBGridRemarks2, 1);
  auto* who = new QHBoxLayout;
  who->addWidget(new QLabel(u"הערה ל- :"_s, page));
  ComboPickRem = new QComboBox(page);
  ComboPickRem->setObjectName(u"ComboPickRem"_s);
  // The order matters: remarks2Command saves index 0 as a debtor's remark and the other as a
  // creditor's.
  ComboPickRem->addItems({u"חייב"_s, u"זוכה"_s});
  who->addWidget(ComboPickRem);
  who->addWidget(new QLabel(u"מס' :"_s, page));
  TextH_Z_Num = new QLineEdit(u"01"_s, page);
  TextH_Z_Num->setObjectName(u"TextH_Z_Num"_s);
  TextH_Z_Num->setMaxLength(2);
  who->addWidget(TextH_Z_Num);
  who->addWidget(new QLabel(u"שם עמדה :"_s, page));
  LabelAimdaName2 = valueLabel(u"LabelAimdaName2"_s, page);
  who->addWidget(LabelAimdaName2, 1);
  v->addLayout(who);
  TextRemarks2 = new QPlainTextEdit(page);
  TextRemarks2->setObjectName(u"TextRemarks2"_s);
  v->addWidget(TextRemarks2);
  ToolbarRemarks2 = new QToolBar(page);
  ToolbarRemarks2->setObjectName(u"ToolbarRemarks2"_s);
  ToolbarRemarks2->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The tag becomes the action's object name, by which remarks2Command finds it to enable or
  // disable it. A renamed tag must therefore be changed in both places. The handler keeps its own
  // copy of the tag, since the loop's variable is gone by the time the button is pressed.
  for (const auto& [text, tag] : {std::pair{u"מחק"_s, u"Del"_s}, std::pair{u"שמור"_s, u"Save"_s},
                                  std::pair{u"עדכן"_s, u"Update"_s}, std::pair{u"חדש"_s, u"New"_s}}) {
    QAction* a = ToolbarRemarks2->addAction(text);
    a->setObjectName(tag);
    connect(a, &QAction::triggered, this, [this, tag] { remarks2Command(tag); });
  }
  v->addWidget(ToolbarRemarks2);
  TimerRemarks2 = oneShot(this, u"TimerRemarks2"_s, 1);
  connect(TimerRemarks2, &QTimer::timeout, this, &FormTQuery2::refreshRemarks2);
  startOnRowChange(DBGridRemarks2, TimerRemarks2);
  // This call has to stay after the controls are built, because the command reads the model and
  // touches the text, the pickers, the grid and the four actions.
  remarks2Command(QString());  // browse state
  return page;
}

QWidget* FormTQuery2::buildRemindTab() {
  auto* page = new QWidget(this);
  auto* v = new QVBoxLayout(page);
  remindModel_ = new RecordsetModel({{u"TAR"_s, u"בתאריך"_s, kDmy},
                                     {u"TIME"_s, u"בשעה"_s, u"HH:mm"_s},
                                     {u"SIMON"_s, u"בוצעה"_s, {}},
                                     {u"AIMDA_NUM"_s, u"עמדה"_s, {}}},
                                    this);
  DBGridRemind = grid(u"DBGridRemind"_s, remindModel_, page, this);
  v->addWidget(DBGridRemind, 1);
  v->addWidget(new QLabel(u"ללחוץ F9  כדי לציין שהתזכורת בוצעה ."_s, page));
  auto* form = new QFormLayout;
  TextRemind = new QPlainTextEdit(page);
  TextRemind->setObjectName(u"TextRemind"_s);
  TextRemind->setMaximumHeight(80);
  form->addRow(u"תוכן התזכורת :"_s, TextRemind);
  DTPickerRemindDate = new QDateEdit(page);
  DTPickerRemindDate->setObjectName(u"DTPickerRemindDate"_s);
  DTPickerRemindDate->setDisplayFormat(kDmy);
  DTPickerRemindDate->setCalendarPopup(true);
  form->addRow(u"להזכיר בתאריך :"_s, DTPickerRemindDate);
  DTPickerRemindTime = new QTimeEdit(page);
  DTPickerRemindTime->setObjectName(u"DTPickerRemindTime"_s);
  DTPickerRemindTime->setDisplayFormat(u"HH:mm"_s);
  form->addRow(u"בשעה :"_s, DTPickerRemindTime);
  LabelAimdaName = valueLabel(u"LabelAimdaName"_s, page);
  form->addRow(u"שם עמדה :"_s, LabelAimdaName);
  LabelRemindAction = valueLabel(u"LabelRemindAction"_s, page);
  form->addRow(LabelRemindAction);
  v->addLayout(form);
  auto* buttons = new QHBoxLayout;
  // Takes the member pointer by reference, so that the call both creates the button and stores it
  // in its field. The buttons appear in the order of the calls.
  const auto button = [&](QPushButton*& b, const QString& name, const QString& text) {
    b = new QPushButton(text, page);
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
    // A new reminder starts from the program's work date, not the computer's date, at nine in the
    // morning.
    DTPickerRemindDate->setDate(ctx().login.WorkDate);
    DTPickerRemindTime->setTime(QTime(9, 0));
    TextRemind->clear();
    setRemindEditing(true, true);
    TextRemind->setFocus();
  });
  connect(CmdRemindUp, &QPushButton::clicked, this, [this] {
    // With no reminders there is nothing to update, so editing is not opened.
    if (remindModel_->rowCount() == 0) return;
    setRemindEditing(true, false);
    TextRemind->setFocus();
  });
  connect(CmdRemindCancel, &QPushButton::clicked, this, [this] { setRemindEditing(false, false); });
  connect(CmdRemindSave, &QPushButton::clicked, this, &FormTQuery2::saveRemind);
  connect(CmdRemindDel, &QPushButton::clicked, this, [this] {
    Recordset* r = currentRow(DBGridRemind, remindModel_);
    if (!r) return;
    if (MsgBox(u"האם את/ה בטוח/ה שברצונן למחוק תזכורת זו ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקה"_s) != MsgYes)
      return;
    // The first field of the record is the row's id in the table, although the grid has no column
    // for it. It is read before the deletion and the reload.
    const qint64 rowid = r->value(0).toLongLong();
    // A failed deletion is reported and ends here, leaving the list as it was.
    if (!runReported([&] { DeleteRow(u"REMIND"_s, rowid); })) return;
    // The card is loaded again as a whole, and the reminders tab, number 11, is then made the
    // current one.
    GetTables();
    SSTabTQuery2->setCurrentIndex(11);
  });
  connect(CmdPrintReminds, &QPushButton::clicked, this, [this] {
    if (!data) return;
    runReported([&] {
      // The report is built from the rows already loaded in the grid, so it shows the list as it
      // was last read.
      report::Report r(report::DataReportTRemind(), remindModel_->recordset());
      r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(kDmy));
      ShowReport(std::move(r));
    });
  });
  TimerRemind = oneShot(this, u"TimerRemind"_s, 10);
  connect(TimerRemind, &QTimer::timeout, this, &FormTQuery2::refreshRemind);
  startOnRowChange(DBGridRemind, TimerRemind);
  // Opens the tab in its browse state. The fields and buttons must exist by now, as the method
  // uses them without checks.
  setRemindEditing(false, false);
  return page;
}

// Switches between browsing and editing: Save and Cancel work only during an edit, and Add,
// Update, Delete and the list only outside one. The adding flag matters beyond the caption,
// because saveRemind reads it back from the label.
void FormTQuery2::setRemindEditing(bool editing, bool adding) {
  DTPickerRemindDate->setEnabled(editing);
  DTPickerRemindTime->setEnabled(editing);
  TextRemind->setReadOnly(!editing);
  CmdRemindSave->setEnabled(editing);
  CmdRemindCancel->setEnabled(editing);
  CmdRemindAdd->setEnabled(!editing);
  CmdRemindUp->setEnabled(!editing);
  CmdRemindDel->setEnabled(!editing);
  // An update is saved to the current row, so the list is locked while editing to keep the user
  // from moving to another reminder halfway.
  DBGridRemind->setEnabled(!editing);
  // This text is also the record of the mode: saveRemind compares it with the word for adding.
  // Changing the wording here alone would make a new reminder be treated as an update.
  LabelRemindAction->setText(adding ? u"הוספה"_s : u"עדכון"_s);
  LabelRemindAction->setVisible(editing);
}

// Saves the reminder being edited, reloads the card and returns to the saved row. The order is
// save, end the edit, reload, then select.
void FormTQuery2::saveRemind() {
  if (!data) return;
  // Stays empty for a new reminder; for an update it carries the id of the current row.
  std::optional<qint64> rowid;
  if (LabelRemindAction->text() != u"הוספה"_s) {
    Recordset* r = currentRow(DBGridRemind, remindModel_);
    if (!r) return;
    rowid = r->value(0).toLongLong();
  }
  qint64 saved = 0;
  // When saving fails the method returns with editing still open, so the typed text can be saved
  // again.
  if (!runReported([&] {
        saved = SaveRemind(rowid, CurTikHozlp, DTPickerRemindDate->date(), DTPickerRemindTime->time(),
                           TextRemind->toPlainText());
      }))
    return;
  // The edit is closed before the reload, so GetTables does not run while a reminder is still
  // marked as being edited.
  setRemindEditing(false, false);
  GetTables();
  SSTabTQuery2->setCurrentIndex(11);
  const Recordset& rows = remindModel_->recordset();
  // The saved reminder is looked for by its id, because after the reload it may stand on another
  // row; a changed date, for example, may alter its place.
  for (int i = 0; i < rows.recordCount(); ++i)
    if (rows.rows()[i].value(0).toLongLong() == saved) goToRow(DBGridRemind, i);
  MsgRtl(u"התזכורת נשמרה בהצלחה!"_s, u"תזכורת"_s, msg::Information);
}

// Runs the remarks tab through three states kept in remarks2Mode_: "Add", "Update" and empty for
// browsing. New and Update open an edit, Save writes according to the state and closes it, and Del
// works directly on the current row. Another tag, including the empty one used when the tab is
// built, returns to browsing.
void FormTQuery2::remarks2Command(const QString& tag) {
  const auto action = [this](const QString& name) { return ToolbarRemarks2->findChild<QAction*>(name); };
  const bool hasRows = remarks2Model_->rowCount() > 0;
  // Save is enabled only during an edit, the other three only outside it. The list is locked as
  // well, since an update is written to the current row.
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
    // A new remark is stored under CurTikHozlp, so one cannot be started before a file has been
    // loaded.
    if (!data) return;
    editState(true);
    TextRemarks2->clear();
    TextRemarks2->setFocus();
    remarks2Mode_ = u"Add"_s;
  } else if (tag == u"Update"_s) {
    if (!hasRows) return;
    editState(true);
    TextRemarks2->setFocus();
    remarks2Mode_ = u"Update"_s;
  } else if (tag == u"Del"_s) {
    Recordset* r = currentRow(DBGridRemarks2, remarks2Model_);
    if (!r) return;
    if (MsgBox(u"האם ברצונך למחוק הערה זו ?"_s, msg::YesNo | msg::Critical | msg::Rtl, u"מחיקה"_s) != MsgYes) return;
    // The id is read while the record is still loaded; the reload that follows a successful
    // deletion replaces the list.
    const qint64 rowid = r->value(0).toLongLong();
    if (!runReported([&] { DeleteRow(u"REMARKS2"_s, rowid); })) return;
    GetTables();
    SSTabTQuery2->setCurrentIndex(10);
  } else if (tag == u"Save"_s) {
    // Translates the picker's position into the letter stored with the remark, following the order
    // in which its two entries were added.
    const QString hz = ComboPickRem->currentIndex() == 0 ? u"ח"_s : u"ז"_s;
    bool ok = true;
    if (remarks2Mode_ == u"Add"_s) {
      ok = runReported([&] { AddRemark2(CurTikHozlp, hz, TextH_Z_Num->text(), TextRemarks2->toPlainText()); });
    } else if (remarks2Mode_ == u"Update"_s) {
      if (Recordset* r = currentRow(DBGridRemarks2, remarks2Model_)) {
        const qint64 rowid = r->value(0).toLongLong();
        ok = runReported([&] { UpdateRemark2(rowid, hz, TextH_Z_Num->text(), TextRemarks2->toPlainText()); });
      }
    }
    if (!ok) return;  // the typed remark stays on screen to be saved again
    // Remembered before the mode is cleared: a Save with no edit open writes nothing and so needs
    // no reload.
    const bool saved = !remarks2Mode_.isEmpty();
    // The mode is cleared and the fields are locked before GetTables, so the reload finds no
    // remark edit open.
    remarks2Mode_.clear();
    editState(false);
    if (saved) {
      GetTables();
      SSTabTQuery2->setCurrentIndex(10);
    }
  } else {
    editState(false);
    remarks2Mode_.clear();
  }
}

}  // namespace gvia
