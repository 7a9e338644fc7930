/*
 * Receives message files from the bank and lets the user read through the stored messages.
 * GetInform fills the window from the bank database, both on opening and after a reception, and
 * stands on the row that BankMessagesStartRow picks. Moving to another message shows its full text
 * and starts a short timer, whose timeout writes the checked mark and reloads the list. Loads made
 * by the code block the selection's signals, so that they don't count as the user being on a
 * message. From the current message the user can go on to the query of its bank file.
 */
#include "bank/leumi/ui/FormAdvBankRecv.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "bank/leumi/BankFiles.h"
#include "bank/leumi/ui/BankWindows.h"
#include "bank/leumi/ui/FormBankQuery.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString advBank() { return ctx().paths.AdvBankMdbPath; }

}  // namespace

FormAdvBankRecv::FormAdvBankRecv(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAdvBankRecv"_s);
  setWindowTitle(u"קליטת קבצים מהבנק"_s);

  auto* frame = new QGroupBox(u"מידע כללי מקובץ הבנק (קובץ אחרון שנתקבל)"_s, this);
  auto* grid = new QGridLayout(frame);
  const QString captions[9] = {u"קוד בנק מטפל :"_s,    u"גירסת תוכנת בלל :"_s, u"קוד ספק :"_s,
                               u"שם ספק :"_s,          u"תאריך שידור :"_s,     u"שעת שידור :"_s,
                               u"הערה :"_s,            u"מס' רשומות בקובץ :"_s, u"מס' תיקים חדשים :"_s};
  for (int i = 0; i < 9; ++i) {
    LabelInform[i] = named(new QLabel(frame), u"LabelInform(%1)"_s.arg(i));
    // Fields run down five rows and then into a second pair of columns, caption first and value
    // next to it. Field 6 goes to row 6 % 5 = 1, with its caption in column (6 / 5) * 2 = 2 and
    // its value in column 3.
    grid->addWidget(new QLabel(captions[i], frame), i % 5, (i / 5) * 2);
    grid->addWidget(LabelInform[i], i % 5, (i / 5) * 2 + 1);
  }

  LabelFile = named(new QLabel(this), u"LabelFile"_s);
  LabelFile->setFrameShape(QFrame::StyledPanel);
  CmdBrowse = named(new QPushButton(u"עיון"_s, this), u"CmdBrowse"_s);
  CmdGet = named(new QPushButton(u"התחל קליטה מהקובץ"_s, this), u"CmdGet"_s);
  ProgressBar1 = named(new QProgressBar(this), u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);
  auto* fileRow = new QHBoxLayout;
  fileRow->addWidget(new QLabel(u"שם קובץ קליטה מהבנק"_s, this));
  fileRow->addWidget(LabelFile, 1);
  fileRow->addWidget(CmdBrowse);
  fileRow->addWidget(CmdGet);

  // The list shows NIVDAK_SHOWN, while markCurrentChecked tests NIVDAK and writes by RID. Those
  // two are not columns here, but the recordset from BankMessages must still carry them.
  DataHodaot = new RecordsetModel({{u"NIVDAK_SHOWN"_s, u"נבדק"_s, {}},
                                   {u"HODA"_s, u"הודעת הבנק"_s, {}},
                                   {u"CODE"_s, u"קוד"_s, {}},
                                   {u"TIK_ADV"_s, u"תיק פנימי"_s, {}},
                                   {u"SIDORI"_s, u"סידורי"_s, {}},
                                   {u"TIKNUM"_s, u"מס' תיק"_s, {}},
                                   {u"RECV_TIME"_s, u"שעה"_s, {}},
                                   {u"RECV_DATE"_s, u"תאריך"_s, u"dd/MM/yyyy"_s}},
                                  this);
  auto* messages = new QGroupBox(u"הודעות מהבנק"_s, this);
  auto* messagesLayout = new QVBoxLayout(messages);
  DBGridHodaot = readOnlyGrid(u"DBGridHodaot"_s, DataHodaot, messages);
  messagesLayout->addWidget(DBGridHodaot);
  LabelHodaa = named(new QLabel(messages), u"LabelHodaa"_s);
  LabelHodaa->setWordWrap(true);
  auto* messageRow = new QHBoxLayout;
  messageRow->addWidget(new QLabel(u"הודעת הבנק :"_s, messages));
  messageRow->addWidget(LabelHodaa, 1);
  messagesLayout->addLayout(messageRow);

  CmdQuery = named(new QPushButton(u"שאילתא בתיק"_s, this), u"CmdQuery"_s);
  CmdEnd = named(new QPushButton(u"סיום"_s, this), u"CmdEnd"_s);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdQuery);
  buttons->addStretch();
  buttons->addWidget(CmdEnd);

  // Marking waits for the timer because it replaces the rows of the model, which must not happen
  // inside the selection's own change signal. Being single shot, it fires once for each start, and
  // a start while it is still pending only restarts it.
  TimerNivdak = new QTimer(this);
  TimerNivdak->setObjectName(u"TimerNivdak"_s);
  TimerNivdak->setInterval(1);
  TimerNivdak->setSingleShot(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addLayout(fileRow);
  layout->addWidget(ProgressBar1);
  layout->addWidget(messages, 1);
  layout->addLayout(buttons);

  connect(CmdBrowse, &QPushButton::clicked, this, &FormAdvBankRecv::CmdBrowse_Click);
  connect(CmdGet, &QPushButton::clicked, this, &FormAdvBankRecv::CmdGet_Click);
  connect(CmdQuery, &QPushButton::clicked, this, &FormAdvBankRecv::OpenBankTik);
  connect(CmdEnd, &QPushButton::clicked, this, &QWidget::close);
  // Being on a message, by a click, a key or a move, marks it checked once the move is done.
  connect(DBGridHodaot, &QTableView::clicked, this, [this] { TimerNivdak->start(); });
  // This selection model came into being when readOnlyGrid set the model on the view. Setting
  // another model on the view later would give it a new selection model, and this connection would
  // no longer hear the moves.
  connect(DBGridHodaot->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    showCurrentMessage();
    TimerNivdak->start();
  });
  connect(TimerNivdak, &QTimer::timeout, this, &FormAdvBankRecv::markCurrentChecked);
  resize(760, 560);
  // The load comes last because it writes to the labels and the grid and blocks the selection
  // model, all of which must exist by then.
  GetInform();
}

void FormAdvBankRecv::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

// The row is checked against the model's present row count as well as for validity, so callers can
// pass any result other than -1 straight to recordsetAt.
int FormAdvBankRecv::currentRow() const {
  const QModelIndex index = DBGridHodaot->currentIndex();
  return index.isValid() && index.row() < DataHodaot->rowCount() ? index.row() : -1;
}

void FormAdvBankRecv::showCurrentMessage() {
  const int row = currentRow();
  LabelHodaa->setText(row < 0 ? QString() : DataHodaot->recordsetAt(row).text(u"HODA"_s));
}

void FormAdvBankRecv::GetInform() {
  try {
    const QList<std::optional<QString>> values = BankInformValues(advBank());
    // A value that is absent leaves its label as it was, and a list shorter than nine leaves the
    // remaining labels untouched.
    for (int i = 0; i < 9 && i < values.size(); ++i)
      if (values.at(i)) LabelInform[i]->setText(*values.at(i));
    const Recordset messages = BankMessages(advBank());
    const int start = BankMessagesStartRow(messages);
    // Until the end of the try block the selection model is silent, so setting the start row does
    // not start the timer and mark a message the user has not been on.
    const QSignalBlocker block(DBGridHodaot->selectionModel());
    DataHodaot->setRecordset(messages);
    if (start >= 0) DBGridHodaot->setCurrentIndex(DataHodaot->index(start, 0));
  } catch (const GviaError& e) {
    // With no bank database there is nothing to show and nothing to mark.
    DataHodaot->setRecordset({});
    ReportError(e);
  }
  // The blocked signal could not update the message text, so it is done by hand here. After a
  // failed load there is no row, and the text is cleared.
  showCurrentMessage();
}

// Runs on the timer and looks up the row afresh, so it is the row current at that moment that is
// marked, not the one that started the timer.
void FormAdvBankRecv::markCurrentChecked() {
  const int row = currentRow();
  if (row < 0) return;
  const Recordset& rs = DataHodaot->recordsetAt(row);
  // A message already checked needs no write and no reload, so going back over old messages leaves
  // the database alone.
  if (rs.value(u"NIVDAK"_s).toBool()) return;
  try {
    MarkBankMessageChecked(advBank(), rs.value(u"RID"_s).toLongLong());
    // The list shows the mark at once, on the same row.
    const QSignalBlocker block(DBGridHodaot->selectionModel());
    DataHodaot->setRecordset(BankMessages(advBank()));
    // The place is restored by row number, not by RID. This holds as long as BankMessages returns
    // its rows in the same order after a mark changes.
    DBGridHodaot->setCurrentIndex(DataHodaot->index(row, 0));
  } catch (const GviaError& e) {
    ReportError(e);
  }
}

void FormAdvBankRecv::CmdBrowse_Click() {
  const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), {}, u"TextFiles(*.txt)"_s);
  // Cancelling the dialog returns an empty string, which clears an earlier choice too;
  // CmdGet_Click then answers that no file was chosen.
  LabelFile->setText(chosen);
}

void FormAdvBankRecv::CmdGet_Click() {
  const QString file = LabelFile->text();
  if (file.isEmpty()) {
    MsgBox(u"לא בחרת בשום קובץ! נסה שוב."_s);
    return;
  }
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(true);
  BankReceptionResult result;
  try {
    // The reception state is the window's member and not a local, so it lives on from one file to
    // the next while the window exists.
    result = ReceiveBankMessageFile(advBank(), file, reception, [this](int done, int total) {
      ProgressBar1->setMaximum(total);
      ProgressBar1->setValue(done);
    });
  } catch (const GviaError& e) {
    ProgressBar1->setVisible(false);
    // A refused file wrote nothing; the message says which line and why.
    MsgRtl(e.description(), u"קליטת קובץ מהבנק"_s, msg::Critical);
    return;
  }
  ProgressBar1->setVisible(false);
  // Reloaded before any of the closing messages, so the new rows already stand in the window while
  // the user reads them.
  GetInform();
  if (result.unknownKinds.isEmpty() && result.leftOut.isEmpty()) {
    MsgBox(u"הקובץ נקלט בהצלחה!"_s);
    return;
  }
  // Bank files with a value their fields cannot take waited, whole; they and the lines of a kind
  // the layout does not have are named, so none is lost unseen.
  QStringList parts;
  // The number given counts lines, while the names below it come from leftOut, so the two need not
  // agree. At most the first 20 names are asked for, to keep the box readable.
  if (!result.leftOut.isEmpty())
    parts << u"הקובץ נקלט, אך %1 שורות לא נקלטו בשל ערכים לא תקינים (יש לבקש מהבנק לשלוח אותן שוב):\n"_s.arg(
                 result.linesLeftOut) +
                 FirstLines(result.leftOut, 20, u"ועוד %1."_s);
  if (!result.unknownKinds.isEmpty()) {
    const QStringList& unknown = result.unknownKinds;
    parts << u"הקובץ נקלט, אך %1 שורות מסוג שאינו מוכר לא נקלטו:\n"_s.arg(unknown.size()) +
                 FirstLines(unknown, 20, u"ועוד %1 שורות."_s);
  }
  MsgBox(parts.join(u"\n\n"_s), msg::OkOnly | msg::Exclamation | msg::Rtl);
}

void FormAdvBankRecv::OpenBankTik() {
  const int row = currentRow();
  if (row < 0) return;
  const Recordset& rs = DataHodaot->recordsetAt(row);
  const QString number = rs.text(u"TIKNUM"_s);
  const QString serial = rs.text(u"SIDORI"_s);
  FormBankQuery* query = formInstance<FormBankQuery>();
  // FillTik writes the numbers and the three lists but not the internal file, so showLinkOf must
  // follow it. Without that call the query would keep the internal file number it showed before.
  query->FillTik(number, serial);
  // The reception names no internal file; the query looks its tie up itself.
  query->showLinkOf(number, serial);
  query->show();
  query->raise();
}

}  // namespace gvia
