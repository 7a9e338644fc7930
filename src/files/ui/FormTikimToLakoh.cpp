/*
 * Shows the files of one client, with the main creditor and main debtor of the current file below
 * the grid, and opens the chosen file's card. ShowFilesOfClient fills the window and shows it;
 * from then on each change of row starts two short timers, whose handlers look up the two names
 * through findParty. Choose, reached by the OK button, a double click or Enter, puts the file into
 * the shared context and calls the card's link.
 */
#include "files/ui/FormTikimToLakoh.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/ui/FormInstance.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "files/FileDetails.h"
#include "files/FileMoves.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The third value is a display format, given here just for the date column. TikNum is also read by
// name in findParty and Choose.
const QList<ListColumn> kColumns{{u"TikNum"_s, u"מס' תיק"_s, {}},
                                 {u"NAME"_s, u"סוג תיק"_s, {}},
                                 {u"TarKab"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                 {u"TikHozlpShow"_s, u"תיק הוצל\"פ"_s, {}}};

QLabel* namedLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

FormTikimToLakoh::FormTikimToLakoh(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTikimToLakoh"_s);
  setWindowTitle(u"תיקים ללקוח"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* client = new QGridLayout;
  client->addWidget(new QLabel(u"מס' לקוח :"_s, this), 0, 0);
  LabelLakohNum = namedLabel(this, u"LabelLakohNum"_s);
  client->addWidget(LabelLakohNum, 0, 1);
  client->addWidget(new QLabel(u"שם :"_s, this), 1, 0);
  LabelLakohName = namedLabel(this, u"LabelLakohName"_s);
  client->addWidget(LabelLakohName, 1, 1);
  layout->addLayout(client);

  GridCaption = namedLabel(this, u"DBGrid1Caption"_s);
  layout->addWidget(GridCaption);
  DataTikim = new RecordsetModel(kColumns, this);
  DataTikim->setObjectName(u"DataTikim"_s);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  // setModel creates the selection model that the row-change connection below is made on, so it
  // has to come before that connection; setting another model later would leave the connection on
  // the old one.
  DBGrid1->setModel(DataTikim);
  SetUpReadOnlyGrid(DBGrid1);
  DBGrid1->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGrid1);

  auto* frame = new QGroupBox(u"צדדים"_s, this);
  frame->setObjectName(u"Frame1"_s);
  auto* parties = new QGridLayout(frame);
  parties->addWidget(new QLabel(u"זוכה עיקרי (צד א') :"_s, frame), 0, 0);
  LabelZoci = namedLabel(frame, u"LabelZoci"_s);
  parties->addWidget(LabelZoci, 0, 1);
  parties->addWidget(new QLabel(u"חייב עיקרי (צד ב') :"_s, frame), 1, 0);
  LabelHiav = namedLabel(frame, u"LabelHiav"_s);
  parties->addWidget(LabelHiav, 1, 1);
  layout->addWidget(frame);

  layout->addLayout(OkCancelRow(this, CmdOk, CmdCancel));

  TimerZoci = new QTimer(this);
  TimerHiav = new QTimer(this);
  // Starting a single-shot timer that is already running restarts it, so row changes that follow
  // at once end in one lookup for each party, made for the row that is current when the timer
  // fires.
  for (QTimer* timer : {TimerZoci, TimerHiav}) {
    timer->setInterval(1);
    timer->setSingleShot(true);
  }
  connect(TimerZoci, &QTimer::timeout, this, &FormTikimToLakoh::FindZoci);
  connect(TimerHiav, &QTimer::timeout, this, &FormTikimToLakoh::FindHiav);
  connect(CmdOk, &QPushButton::clicked, this, &FormTikimToLakoh::Choose);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGrid1, &QTableView::doubleClicked, this, &FormTikimToLakoh::Choose);
  // Any change of the current row (click or arrow) looks the parties up once it has settled.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    TimerZoci->start();
    TimerHiav->start();
  });
  DBGrid1->installEventFilter(this);
  // The card opens files by the card's own link; without it there is nothing to choose for.
  CmdOk->setEnabled(bool(fileLinks().showFileCard));
  PlaceAtTopCentre(this);
}

FormTikimToLakoh* FormTikimToLakoh::ShowFilesOfClient(QWidget* clientSearch, const QString& num,
                                                      const QString& fname, const QString& lname) {
  FormTikimToLakoh* form = formInstance<FormTikimToLakoh>();
  Recordset files;
  // When the read fails, the form is returned as it was, neither refilled nor brought to the
  // front.
  if (!runReported([&] { files = FilesOfLakoh(ctx().paths.MainMdbPath, num); })) return form;
  form->DataTikim->setRecordset(std::move(files));
  // The window may still show another client's list: its party lines belong to that list.
  form->LabelZoci->clear();
  form->LabelHiav->clear();
  if (form->DataTikim->rowCount() > 0) form->DBGrid1->setCurrentIndex(form->DataTikim->index(0, 0));
  form->LabelLakohNum->setText(num);
  form->LabelLakohName->setText(fname + u" "_s + lname);
  form->GridCaption->setText(u"תיקים ללקוח , סה'כ תיקים : "_s + QString::number(form->DataTikim->rowCount()));
  form->PvsForm = clientSearch;
  form->show();
  form->raise();
  form->activateWindow();
  // Started here as well, so the lookups don't depend on the grid reporting a change of row; if it
  // did, this just restarts the timers. With an empty list both lookups end at once and the party
  // lines stay blank.
  form->TimerHiav->start();
  form->TimerZoci->start();
  return form;
}

// Gives -1 for an empty list, and row 0 when there are files but no current cell.
int FormTikimToLakoh::currentRow() const {
  if (DataTikim->rowCount() == 0) return -1;
  const QModelIndex index = DBGrid1->currentIndex();
  return index.isValid() ? index.row() : 0;
}

// The row is read when the timer fires, not when it was started. The table name decides which
// party is sought: ZOCIM fills LabelZoci and HIAVIM fills LabelHiav.
void FormTikimToLakoh::findParty(const QString& table, QLabel* label) {
  const int row = currentRow();
  if (row < 0) return;
  runReported([&] {
    const QString tikNum = DataTikim->recordsetAt(row).text(u"TikNum"_s);
    label->setText(MainPartyName(ctx().paths.MainMdbPath, table, tikNum, NameOrder::LastFirst));
  });
}

void FormTikimToLakoh::FindZoci() { findParty(u"ZOCIM"_s, LabelZoci); }
void FormTikimToLakoh::FindHiav() { findParty(u"HIAVIM"_s, LabelHiav); }

void FormTikimToLakoh::Choose() {
  const int row = currentRow();
  // The link is tested here too, because a double click or Enter reaches this method even when the
  // OK button is disabled.
  if (row < 0 || !fileLinks().showFileCard) return;
  runReported([&] {
    const QString tikNum = DataTikim->recordsetAt(row).text(u"TikNum"_s);
    const std::optional<TikRecord> file = ReadTik(ctx().paths.MainMdbPath, tikNum);
    if (!file) return;  // deleted meanwhile
    // The card's link is given just this window, so the file's number and type are put into the
    // shared context before the call. Both are set after the file has been read, so a file that is
    // gone leaves the previous current file in place.
    ctx().file.CurTikNum = tikNum;
    ctx().file.CurSogTik = file->Sog_Tik;
    fileLinks().showFileCard(this);
  });
}

bool FormTikimToLakoh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Key_Return is the main Enter key and Key_Enter the one on the keypad. Returning true keeps
    // the key from the grid's own handling.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Choose();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
