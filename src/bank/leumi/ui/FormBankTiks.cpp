/*
 * Lists the bank's files in a grid and offers, for the current row, its query, the internal file
 * tied to it and the transfer into the internal register. The reload method fills the grid; a row
 * move starts a single-shot timer whose showLink puts the tied file's number into LabelTikPnemi,
 * and both the query window and the jump to the internal file read that label. Toolbar buttons,
 * menu entries and a click on the label meet in Toolbar1_ButtonClick under a string key. Transfers
 * go through TransfareTik, which counts in TransferCount, so callers zero the count first and
 * reload afterwards.
 */
#include "bank/leumi/ui/FormBankTiks.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "bank/leumi/BankFiles.h"
#include "bank/leumi/ui/BankWindows.h"
#include "bank/leumi/ui/FormBankQuery.h"
#include "core/context/AppContext.h"
#include "core/data/RecordHelpers.h"
#include "core/results/SharedLookups.h"
#include "core/errors/GviaError.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormBankTiks::FormBankTiks(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormBankTiks"_s);
  setWindowTitle(u"אינדקס תיקי הבנק"_s);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The key is both the action's object name and what Toolbar1_ButtonClick compares, so a key
  // changed here must be changed there too, or the button does nothing. An empty tip falls back to
  // the caption.
  auto button = [this](const QString& caption, const QString& key, const QString& tip) {
    QAction* action = Toolbar1->addAction(caption);
    action->setObjectName(key);
    action->setToolTip(tip.isEmpty() ? caption : tip);
    connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    return action;
  };
  button(u"סיום"_s, u"End"_s, {});
  button(u"לשאילתא גביה"_s, u"QeuryGvia"_s, u"כניסה לשאילתא גביה לפי מס' קישור"_s);
  QAction* transfer =
      button(u"העברה לפנימית"_s, u"Transfare"_s, u"בהעברת תיק המידע (תיק/חייבים/קרנות) יוחלף אם עונים כן !"_s);
  auto* menu = new QMenu(this);
  AllTiks = menu->addAction(u"כל בתיקים"_s);
  AllTiks->setObjectName(u"AllTiks"_s);
  OneTik = menu->addAction(u"תיק נוכחי"_s);
  OneTik->setObjectName(u"OneTik"_s);
  connect(AllTiks, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(u"AllTiks"_s); });
  connect(OneTik, &QAction::triggered, this, [this] { Toolbar1_ButtonClick(u"OneTik"_s); });
  transfer->setMenu(menu);
  // The toolbar makes the button for an action itself, so it can be fetched only after the action
  // was added. With MenuButtonPopup the button's face still triggers "Transfare", while its arrow
  // opens the menu.
  Transfare = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(transfer));
  if (Transfare) Transfare->setPopupMode(QToolButton::MenuButtonPopup);
  button(u"הצגת תיק בנק"_s, u"Query"_s, {});

  // Each entry gives the field name, the heading and an optional display format. NUMTIK and
  // TIKSIDORI together identify a bank file: the link lookup, the query and the transfers read
  // them by these names.
  DataTikim = new RecordsetModel({{u"NUMTIK"_s, u"מס' תיק"_s, {}},
                                  {u"TIKSIDORI"_s, u"סידורי"_s, {}},
                                  {u"HALIKH"_s, u"קוד הליך"_s, {}},
                                  {u"TAT_HALIKH"_s, u"תת הליך"_s, {}},
                                  {u"TEUR_HALIKH"_s, u"תאור הליך"_s, {}},
                                  {u"RECV_DATE"_s, u"ת. מסירה לעו\"ד"_s, u"dd/MM/yyyy"_s},
                                  {u"NAME_NETVA"_s, u"שם נתבע"_s, {}},
                                  {u"SCHOM_TVEA"_s, u"סכום תביעה"_s, {}},
                                  {u"SCHOM_HOV"_s, u"סכום חוב"_s, {}},
                                  {u"BANK_MASAV"_s, u"בנק מס\"ב"_s, {}},
                                  {u"SNIF_MASAV"_s, u"סניף מס\"ב"_s, {}},
                                  {u"SOG_HISH_MASAV"_s, u"סוג ח-ן"_s, {}},
                                  {u"HISH_NUM_MASAV"_s, u"חשבון מס\"ב"_s, {}},
                                  {u"SNIF_CODE"_s, u"ק. סניף"_s, {}},
                                  {u"SNIF_NAME"_s, u"שם סניף"_s, {}},
                                  {u"KESHER"_s, u"איש קשר"_s, {}},
                                  {u"REM"_s, u"הערה"_s, {}},
                                  {u"SOG_TIK"_s, u"סוג תיק"_s, {}},
                                  {u"TIKIZRAHI"_s, u"TIKIZRAHI"_s, {}},
                                  {u"SHITAT_ZEHOI"_s, u"SHITAT_ZEHOI"_s, {}},
                                  {u"FILLER"_s, u"FILLER"_s, {}},
                                  {u"SIMON"_s, u"SIMON"_s, {}}},
                                 this);
  DBGridTikim = readOnlyGrid(u"DBGridTikim"_s, DataTikim, this);
  DBGridTikim->installEventFilter(this);

  LabelTikPnemi = named(new QLabel(u"0"_s, this), u"LabelTikPnemi"_s);
  LabelTikPnemi->setToolTip(u"לחץ כדי לכנס לתיק פנימי זה"_s);
  LabelTikPnemi->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the click is caught in eventFilter.
  LabelTikPnemi->installEventFilter(this);
  auto* linkRow = new QHBoxLayout;
  linkRow->addWidget(new QLabel(u"תיק פנימי מספר"_s, this));
  linkRow->addWidget(LabelTikPnemi);
  linkRow->addStretch();

  // The link is looked up once the move to another row is done.
  TimerTikPnemi = new QTimer(this);
  TimerTikPnemi->setObjectName(u"TimerTikPnemi"_s);
  // Starting a running timer restarts it, so a click on another row, which reports both a row
  // change and a click, ends in one lookup rather than two.
  TimerTikPnemi->setInterval(1);
  TimerTikPnemi->setSingleShot(true);
  connect(TimerTikPnemi, &QTimer::timeout, this, &FormBankTiks::showLink);
  // A click on the row that is already current changes no row, so currentRowChanged stays silent;
  // this connection refreshes the link in that case.
  connect(DBGridTikim, &QTableView::clicked, this, [this] { TimerTikPnemi->start(); });
  connect(DBGridTikim, &QTableView::doubleClicked, this, &FormBankTiks::OpenBankTik);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Toolbar1);
  layout->addWidget(new QLabel(u"אינדקס תיקי הבנק"_s, this));
  layout->addWidget(DBGridTikim, 1);
  layout->addLayout(linkRow);
  resize(820, 480);

  // The first row is selected before currentRowChanged is connected, so the timer is started by
  // hand below for the first link. The connection belongs to the grid's present selection model;
  // setting another model on the grid would leave it behind on the old one.
  reload();
  if (DataTikim->rowCount() > 0) DBGridTikim->setCurrentIndex(DataTikim->index(0, 0));
  connect(DBGridTikim->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { TimerTikPnemi->start(); });
  TimerTikPnemi->start();
}

void FormBankTiks::showEvent(QShowEvent* event) {
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

bool FormBankTiks::eventFilter(QObject* watched, QEvent* event) {
  if (watched == LabelTikPnemi && event->type() == QEvent::MouseButtonRelease) {
    Toolbar1_ButtonClick(u"QeuryGvia"_s);
    return true;
  }
  // The key press is only noted here and then passed on, so the grid moves first and the timer
  // looks up the row it arrived at. Enter is consumed instead: its lookup cannot wait for the
  // timer, because OpenBankTik copies the label at once.
  if (watched == DBGridTikim && event->type() == QEvent::KeyPress) {
    TimerTikPnemi->start();
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      // The link of the row is looked up first, so the query shows it.
      showLink();
      OpenBankTik();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Returns -1 when no row is current or the index lies beyond the rows now held; callers test for
// that before they ask for a record.
int FormBankTiks::currentRow() const {
  const QModelIndex index = DBGridTikim->currentIndex();
  return index.isValid() && index.row() < DataTikim->rowCount() ? index.row() : -1;
}

// Restores the row by position, not by bank file: with row 5 current, a list that comes back with
// 4 rows gets no row set here, and a list in another order puts a different file there. A failed
// read empties the grid rather than leaving old rows on show.
void FormBankTiks::reload() {
  const int row = currentRow();
  try {
    DataTikim->setRecordset(BankFileIndex(ctx().paths.AdvBankMdbPath));
  } catch (const GviaError& e) {
    DataTikim->setRecordset({});
    ReportError(e);
  }
  if (row >= 0 && row < DataTikim->rowCount()) DBGridTikim->setCurrentIndex(DataTikim->index(row, 0));
}

void FormBankTiks::showLink() {
  // A direct call, as from Enter, cancels the pending lookup so it does not run twice. The label
  // goes to "0" before anything can return or fail, so it never keeps the previous row's internal
  // file.
  TimerTikPnemi->stop();
  LabelTikPnemi->setText(u"0"_s);
  const int row = currentRow();
  if (row < 0) return;
  const Recordset& rs = DataTikim->recordsetAt(row);
  if (rs.isNull(u"NUMTIK"_s) || rs.isNull(u"TIKSIDORI"_s)) return;
  try {
    const QString linked =
        LinkedInternalFile(ctx().paths.MainMdbPath, rs.text(u"NUMTIK"_s), rs.text(u"TIKSIDORI"_s));
    if (!linked.isEmpty()) LabelTikPnemi->setText(linked);
  } catch (const GviaError& e) {
    ReportError(e);
  }
}

void FormBankTiks::OpenBankTik() {
  const int row = currentRow();
  if (row < 0) return;
  const Recordset& rs = DataTikim->recordsetAt(row);
  FormBankQuery* query = formInstance<FormBankQuery>();
  query->FillTik(rs.text(u"NUMTIK"_s), rs.text(u"TIKSIDORI"_s));
  // Set after FillTik, so the number in this window's label is the one the query ends up with. The
  // label must therefore be up to date before this method is called.
  query->LabelTikPnemi->setText(LabelTikPnemi->text());
  query->show();
  query->raise();
}

void FormBankTiks::TransfareTik(const QString& number, const QString& serial) {
  // The gvia:: prefix is needed because this method hides the free function of the same name. The
  // last argument puts the overwrite question to the user and answers true for Yes alone. A
  // GviaError is not caught here: each caller reports it in its own way.
  const QString written = gvia::TransfareTik(
      ctx().paths.MainMdbPath, ctx().paths.AdvBankMdbPath, number, serial,
      // The office's own lawyer, as a file opened by hand takes it: the current lawyer is that of
      // whatever file the office chose last.
      OfficeLawyerNumber(ctx().paths.MainMdbPath),
      [](const QString& tikNum) {
        return MsgBox(u"תיק פנימי מס': (%1) קיים כבר, האם ברצונך לשכתב עליו את המידע (תיק/חייבים/קרנות) מתיק "
                      "הבנק ?"_s.arg(tikNum),
                      msg::YesNo | msg::Question | msg::Rtl, u"שכתוב תיק"_s) == MsgYes;
      });
  // An empty result means no internal file was written, so the file is left out of the count
  // without being an error.
  if (!written.isEmpty()) ++TransferCount;
}

// With no current row it merely refreshes the list. Otherwise the closing message says 1 when the
// file was written and 0 when TransfareTik got an empty result; a row lacking its number or serial
// is passed over without a message.
void FormBankTiks::transferCurrent(const QString& title) {
  const int row = currentRow();
  if (row < 0) {
    reload();
    return;
  }
  TransferCount = 0;
  const Recordset& rs = DataTikim->recordsetAt(row);
  if (!rs.isNull(u"NUMTIK"_s) && !rs.isNull(u"TIKSIDORI"_s)) {
    const QString number = rs.text(u"NUMTIK"_s);
    const QString serial = rs.text(u"TIKSIDORI"_s);
    // A file that could not be transferred is named with the reason, and no count follows it.
    bool transferred = true;
    try {
      TransfareTik(number, serial);
    } catch (const GviaError& e) {
      transferred = false;
      MsgRtl(e.description(), title, msg::Critical);
    }
    if (transferred) MsgBox(u"הועברו %1 בהצלחה לפנימית!"_s.arg(TransferCount), msg::Information | msg::Rtl, title);
  }
  reload();
  // The transfer can change the tie while the row stays the same, so the lookup is started
  // explicitly instead of relying on a row change.
  TimerTikPnemi->start();
}

void FormBankTiks::transferAll() {
  if (DataTikim->rowCount() == 0) {
    reload();
    return;
  }
  TransferCount = 0;
  QStringList refused;
  const Recordset all = DataTikim->recordset();
  for (const QVariantList& values : all.rows()) {
    // Wraps the bare value list in a one-row Recordset so that the fields can be read by name and
    // tested for null.
    const Recordset rs(all.fieldNames(), {values});
    if (rs.isNull(u"NUMTIK"_s) || rs.isNull(u"TIKSIDORI"_s)) continue;
    const QString number = rs.text(u"NUMTIK"_s);
    const QString serial = rs.text(u"TIKSIDORI"_s);
    // Each bank file is its own transaction: one that cannot be transferred is named at the end
    // and the others go on.
    try {
      TransfareTik(number, serial);
    } catch (const GviaError& e) {
      refused << u"%1/%2: %3"_s.arg(number, serial, e.description());
    }
  }
  // Rows without a number or serial appear in neither figure. Of 10 rows with 1 such row, 2
  // refused with an error and 3 that came back empty, the text reports 4 transferred and names the
  // 2.
  QString text = refused.isEmpty()
                     ? u"הועברו %1 בהצלחה לפנימית!"_s.arg(TransferCount)
                     : u"הועברו %1 תיקים לפנימית, ולא כל התיקים הועברו.\n\nלא הועברו:\n"_s.arg(TransferCount) +
                           refused.join(u'\n');
  MsgBox(text, (refused.isEmpty() ? msg::Information : msg::Exclamation) | msg::Rtl, u"העברת תיקים"_s);
  reload();
  TimerTikPnemi->start();
}

// "Transfare" and "OneTik" do the same work and differ only in the message title. An unknown key
// is ignored.
void FormBankTiks::Toolbar1_ButtonClick(const QString& key) {
  if (key == u"End"_s) {
    close();
  } else if (key == u"QeuryGvia"_s) {
    OpenInternalFileOfBankFile(this, LabelTikPnemi->text());
  } else if (key == u"Transfare"_s) {
    transferCurrent(u"העברת תיק"_s);
  } else if (key == u"OneTik"_s) {
    transferCurrent(u"העברת תיקים"_s);
  } else if (key == u"AllTiks"_s) {
    transferAll();
  } else if (key == u"Query"_s) {
    OpenBankTik();
  }
}

}  // namespace gvia
