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

  // The typed number.
  auto* typed = new QGroupBox(u"הקלד מס' תיק"_s, this);
  typed->setObjectName(u"FrameTik"_s);
  auto* typedRow = new QHBoxLayout(typed);
  typedRow->addWidget(label(u"Label1"_s, u"מס' תיק הוצל\"פ :"_s, typed));
  boxes_ = new HozlpNumberBoxes(typed);
  for (int i = 4; i <= 7; ++i) MyMaskEdBox[i] = boxes_->box(i);
  typedRow->addWidget(boxes_);
  typedRow->addStretch();
  CmdAddTik = button(u"CmdAddTik"_s, u"הוסף >"_s, typed);
  typedRow->addWidget(CmdAddTik);

  // The communication files that can be chosen.
  auto* gridFrame = new QGroupBox(u"אינדקס תיקים"_s, this);
  gridFrame->setObjectName(u"FrameGrid"_s);
  auto* gridLayout = new QVBoxLayout(gridFrame);
  DBGridTikim = new QTableView(gridFrame);
  DBGridTikim->setObjectName(u"DBGridTikim"_s);
  DBGridTikim->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridTikim->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridTikim->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridTikim->verticalHeader()->hide();
  model_ = new RecordsetModel({{u"NUM"_s, u"מס' תיק"_s, u"00-00000-00-0"_s},
                               {u"ZOCI_L_NAME"_s, u"זוכה"_s, {}},
                               {u"ZOCI_F_NAME"_s, u"עיקרי"_s, {}},
                               {u"HAIAV_L_NAME"_s, u"חייב"_s, {}},
                               {u"HAIAV_F_NAME"_s, u"עיקרי"_s, {}},
                               {u"HAIAV_L_NAME"_s, u"HAIAV.L_NAME"_s, {}},
                               {u"HAIAV_F_NAME"_s, u"HAIAV.F_NAME"_s, {}},
                               {u"ZOCI_NUM"_s, u"ZOCI.NUM"_s, {}},
                               {u"HAIAV_NUM"_s, u"HAIAV.NUM"_s, {}}},
                              this);
  DBGridTikim->setModel(model_);
  gridLayout->addWidget(DBGridTikim);

  auto* source = new QVBoxLayout;
  source->addWidget(typed);
  source->addWidget(gridFrame, 1);

  // The commands between the grid and the list.
  CmdAddFromList = button(u"CmdAddFromList"_s, u"הוסף >"_s, this);
  CmdAddAll = button(u"CmdAddAll"_s, u"הוסף הכל >>"_s, this);
  CmdRemove = button(u"CmdRemove"_s, u"< הוצא "_s, this);
  CmdRemoveAll = button(u"CmdRemoveAll"_s, u"<< הוצא הכל"_s, this);
  auto* commands = new QVBoxLayout;
  commands->addStretch();
  for (QPushButton* b : {CmdAddFromList, CmdAddAll, CmdRemove, CmdRemoveAll}) commands->addWidget(b);
  commands->addStretch();

  // The chosen files: only the selected entries are transferred.
  chosen_ = new ChosenFileLists(u"ListTransfare"_s, this);
  ListTransfare = chosen_->shown();
  ListTmp = chosen_->hidden();

  auto* lists = new QHBoxLayout;
  lists->addLayout(source, 3);
  lists->addLayout(commands);
  lists->addWidget(ListTransfare, 1);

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
  layout->addLayout(lists, 1);
  layout->addLayout(bottom);

  connect(CmdAddTik, &QPushButton::clicked, this, &FormTransfare::CmdAddTik_Click);
  connect(CmdAddFromList, &QPushButton::clicked, this, &FormTransfare::CmdAddFromList_Click);
  connect(CmdAddAll, &QPushButton::clicked, this, &FormTransfare::CmdAddAll_Click);
  connect(CmdRemove, &QPushButton::clicked, this, &FormTransfare::CmdRemove_Click);
  connect(CmdRemoveAll, &QPushButton::clicked, this, &FormTransfare::CmdRemoveAll_Click);
  connect(CmdBegin, &QPushButton::clicked, this, &FormTransfare::CmdBegin_Click);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::lostFocus, this, &FormTransfare::boxLeft);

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

void FormTransfare::boxLeft(QWidget* box) {
  boxes_->boxLeft(box);
  if (box == MyMaskEdBox[7]) FindTik();
}

void FormTransfare::FindTik() {
  const QString number = boxes_->typedNumber();
  bool found = false;
  runReported([&] { found = SelectKontFileInUse(number); });
  if (!found) MsgBox(u"תיק לא נמצא"_s, msg::OkOnly | msg::Critical | msg::Rtl, u"חיפוש"_s);
}

void FormTransfare::CmdAddTik_Click() { chosen_->append(boxes_->typedNumber(), true); }

void FormTransfare::CmdAddFromList_Click() {
  if (model_->rowCount() == 0) return;
  const QModelIndex current = DBGridTikim->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  chosen_->append(model_->recordsetAt(row).text(u"NUM"_s).trimmed(), true);
}

void FormTransfare::CmdAddAll_Click() {
  CmdRemoveAll_Click();
  // A file with two rows in the grid is listed once.
  for (int row = 0; row < model_->rowCount(); ++row)
    chosen_->append(model_->recordsetAt(row).text(u"NUM"_s).trimmed(), false);
}

void FormTransfare::CmdRemove_Click() { chosen_->removeCurrent(); }

void FormTransfare::CmdRemoveAll_Click() { chosen_->clear(); }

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
  run_ = {};
  CmdBegin->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ProgressBar1->setMaximum(count == 1 ? 1 : count - 1);
  ProgressBar1->setValue(0);
  // The labels and bars are painted at once: no event is handled while a file is written.
  const TransfareProgress progress = [this](const QString& stage, int done, int total) {
    LabelHandel->setText(stage);
    ProgressBar2->setMaximum(std::max(total, 1));
    ProgressBar2->setValue(done);
    LabelHandel->repaint();
    ProgressBar2->repaint();
  };
  for (int i = 0; i < count; ++i) {
    if (ListTransfare->item(i)->isSelected()) {
      const QString tik = ListTmp->item(i)->text();
      LabelTikNum->setText(formatTikHozlp(tik));
      LabelTikNum->repaint();
      run_.files << Transfare(tik, OfficeOdNum, progress);
    }
    ProgressBar1->setValue(i);
    ProgressBar1->repaint();
  }
  QApplication::restoreOverrideCursor();
  CmdBegin->setEnabled(true);
  MsgBox(run_.summary());
}

}  // namespace gvia
