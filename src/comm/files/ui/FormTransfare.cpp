/*
 * Transfers the chosen files one after another and reports the outcome at the end. FileChoicePanel
 * owns the choosing: this window keeps pointers to its widgets and passes its add and remove
 * handlers on to it. The panel's two lists run in parallel, the visible one carrying the selection
 * and the hidden one the number handed to Transfare. The whole run takes place inside
 * CmdBegin_Click on the interface thread, which is why progress is painted by hand.
 */
#include "comm/files/ui/FormTransfare.h"

#include <QApplication>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/ChosenFileLists.h"
#include "comm/files/ui/FileChoicePanel.h"
#include "comm/files/ui/HozlpNumberBoxes.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QPushButton* button(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  return b;
}

QLabel* label(const QString& name, const QString& caption, QWidget* parent) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

FormTransfare::FormTransfare(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(u"FormTransfare"_s);
  setWindowTitle(u"העברת תיקים"_s);
  setLayoutDirection(Qt::RightToLeft);

  // The choice of files: typed, from the communication files or all of them; only the
  // selected entries of the list are transferred.
  model_ = new RecordsetModel({{u"NUM"_s, u"מס' תיק"_s, u"00-00000-00-0"_s},
                               {u"ZOCI_L_NAME"_s, u"זוכה עיקרי"_s, {}},
                               {u"ZOCI_F_NAME"_s, u"פרטי (זוכה)"_s, {}},
                               {u"HAIAV_L_NAME"_s, u"חייב עיקרי"_s, {}},
                               {u"HAIAV_F_NAME"_s, u"פרטי (חייב)"_s, {}}},
                              this);
  choice_ = new FileChoicePanel(model_, u"NUM"_s, {u"מס' תיק הוצל\"פ :"_s, u"ListTransfare"_s, {}}, this);
  boxes_ = choice_->boxes();
  // These members, like the buttons and lists below, point at widgets of the panel, so they are
  // valid only as long as choice_ is.
  for (int i = 4; i <= 7; ++i) MyMaskEdBox[i] = boxes_->box(i);
  CmdAddTik = choice_->CmdAddTik;
  DBGridTikim = choice_->DBGridTikim;
  CmdAddFromList = choice_->CmdAddFromList;
  CmdAddAll = choice_->CmdAddAll;
  CmdRemove = choice_->CmdRemove;
  CmdRemoveAll = choice_->CmdRemoveAll;
  // Row i of the hidden list must belong to row i of the visible one. CmdBegin_Click depends on
  // this pairing, so entries have to be added and removed in both together.
  ListTransfare = choice_->chosen()->shown();
  ListTmp = choice_->chosen()->hidden();

  // The transfer under way.
  CmdBegin = button(u"CmdBegin"_s, u"התחל העברה"_s, this);
  LabelTikNum = label(u"LabelTikNum"_s, {}, this);
  LabelTikNum->setLayoutDirection(Qt::LeftToRight);
  LabelHandel = label(u"LabelHandel"_s, {}, this);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setValue(0);
  ProgressBar2 = new QProgressBar(this);
  ProgressBar2->setObjectName(u"ProgressBar2"_s);
  ProgressBar2->setValue(0);
  auto* state = new QGridLayout;
  state->addWidget(label(u"Label2"_s, u"מס' תיק :"_s, this), 0, 0);
  state->addWidget(LabelTikNum, 0, 1);
  state->addWidget(label(u"Label3"_s, u"טיפול ב-"_s, this), 0, 2);
  state->addWidget(LabelHandel, 0, 3);
  state->addWidget(ProgressBar1, 1, 0, 1, 4);
  state->addWidget(ProgressBar2, 2, 0, 1, 4);
  state->setColumnStretch(1, 1);
  state->setColumnStretch(3, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addLayout(state, 1);
  bottom->addWidget(CmdBegin);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(choice_, 1);
  layout->addLayout(bottom);

  connect(CmdBegin, &QPushButton::clicked, this, &FormTransfare::CmdBegin_Click);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, &FormTransfare::boxLeft);

  // The office number is read before the index. If either read fails the window still opens, and
  // the row test below copes with an empty grid.
  runReported([this] {
    OfficeOdNum = ReadOfficeOdNum();
    model_->setRecordset(Database::open(ctx().paths.KontMdbPath).query(TransfareFilesSql()));
  });
  if (model_->rowCount() > 0) DBGridTikim->setCurrentIndex(model_->index(0, 0));
  boxes_->fill(currentKontFile().CurTikHozlp);
  resize(900, 560);
  move(0, 0);
}

FormTransfare* FormTransfare::ShowTransfare() {
  FormTransfare* form = formInstance<FormTransfare>();
  form->show();
  form->raise();
  form->activateWindow();
  return form;
}

// Only leaving the check digit, the last part of the number, starts a lookup; the other boxes get
// just their own handling in boxes_.
void FormTransfare::boxLeft(QWidget* box) {
  boxes_->boxLeft(box);
  if (box == MyMaskEdBox[7]) FindTik();
}

// A hit makes the typed file current but does not put it in the transfer list; that is a separate
// step through the panel.
void FormTransfare::FindTik() {
  const QString number = boxes_->typedNumber();
  bool found = false;
  runReported([&] { found = SelectKontFileInUse(number); });
  if (!found) MsgBox(u"תיק לא נמצא"_s, msg::OkOnly | msg::Critical | msg::Rtl, u"חיפוש"_s);
}

void FormTransfare::CmdAddTik_Click() { choice_->addTyped(); }

void FormTransfare::CmdAddFromList_Click() { choice_->addFromIndex(); }

void FormTransfare::CmdAddAll_Click() { choice_->addAll(); }

void FormTransfare::CmdRemove_Click() { choice_->chosen()->removeCurrent(); }

void FormTransfare::CmdRemoveAll_Click() { choice_->chosen()->clear(); }

void FormTransfare::CmdBegin_Click() {
  const int count = ListTransfare->count();
  if (count == 0) {
    MsgBox(u"אין תיקים מוכנים להעברה!"_s);
    return;
  }
  if (ListTransfare->selectedItems().isEmpty()) {
    MsgBox(u"לא נבחרו תיקים ברשימה להעברה."_s);
    return;
  }
  // Starts a new record, so that the summary covers this run alone and not the files of an earlier
  // one.
  run_ = {};
  CmdBegin->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The loop sets the bar to the row index, so the maximum is the last index: five entries give 0
  // to 4, and row 4 fills the bar. A single entry would give a maximum of 0, and Qt shows a range
  // of 0 to 0 as a busy indicator, hence the 1.
  ProgressBar1->setMaximum(count == 1 ? 1 : count - 1);
  ProgressBar1->setValue(0);
  // The labels and bars are painted at once: no event is handled while a file is written.
  const TransfareProgress progress = [this](const QString& stage, int done, int total) {
    LabelHandel->setText(stage);
    // Keeps the maximum at 1 or more for the same reason, for a stage that reports a total of 0.
    ProgressBar2->setMaximum(std::max(total, 1));
    ProgressBar2->setValue(done);
    LabelHandel->repaint();
    ProgressBar2->repaint();
  };
  for (int i = 0; i < count; ++i) {
    if (ListTransfare->item(i)->isSelected()) {
      // The label gets the formatted number, while the transfer takes the text of the hidden list
      // unchanged.
      const QString tik = ListTmp->item(i)->text();
      LabelTikNum->setText(formatTikHozlp(tik));
      LabelTikNum->repaint();
      run_.files << Transfare(tik, OfficeOdNum, progress);
    }
    // Advances for unselected rows too, since the bar measures the position in the whole list and
    // not the number of files transferred.
    ProgressBar1->setValue(i);
    ProgressBar1->repaint();
  }
  // Each setOverrideCursor needs its own restore, as Qt keeps them on a stack. Doing it before the
  // message spares the user a wait cursor over the summary.
  QApplication::restoreOverrideCursor();
  CmdBegin->setEnabled(true);
  MsgBox(run_.summary());
}

}  // namespace gvia
