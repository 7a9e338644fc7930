/*
 * Shows one bank file, found by its number and serial: its debtors, debts and messages, and the
 * internal file tied to it. A caller fills it in two steps, FillTik for the rows from the bank
 * database and showLinkOf for the tie from the main database, and then shows it. The text of the
 * internal file label is itself the state that a click uses to open the card.
 */
#include "bank/leumi/ui/FormBankQuery.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "bank/leumi/BankFiles.h"
#include "bank/leumi/ui/BankWindows.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The page has no parent until addTab hands it to the tab widget, which then owns it. The grid
// arrives as a child of the window and is moved under the page, so it is shown and destroyed with
// its tab.
QWidget* tabWith(const QString& caption, QTableView* view) {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(new QLabel(caption, page));
  layout->addWidget(view, 1);
  view->setParent(page);
  return page;
}

}  // namespace

FormBankQuery::FormBankQuery(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormBankQuery"_s);
  setWindowTitle(u"שאילתא - תיק בנק"_s);

  // These zeros are placeholders until FillTik and showLinkOf write the real numbers.
  LabelTikNum = named(new QLabel(u"0000000"_s, this), u"LabelTikNum"_s);
  LabelTikSidori = named(new QLabel(u"000"_s, this), u"LabelTikSidori"_s);
  LabelTikPnemi = named(new QLabel(u"0"_s, this), u"LabelTikPnemi"_s);
  LabelTikPnemi->setToolTip(u"לחץ כדי לכנס לתיק פנימי זה"_s);
  LabelTikPnemi->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so the window watches the label's events and makes a click of
  // them in eventFilter.
  LabelTikPnemi->installEventFilter(this);
  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(u"מס' תיק :"_s, this));
  head->addWidget(LabelTikNum);
  head->addWidget(new QLabel(u"/"_s, this));
  head->addWidget(LabelTikSidori);
  head->addSpacing(30);
  head->addWidget(new QLabel(u"מס' תיק פנימי :"_s, this));
  head->addWidget(LabelTikPnemi);
  head->addStretch();

  DataHiavim = new RecordsetModel({{u"TEL"_s, u"טל"_s, {}},
                                   {u"MIKUD"_s, u"מיקוד"_s, {}},
                                   {u"CITY"_s, u"עיר"_s, {}},
                                   {u"ADDRESS"_s, u"כתובת"_s, {}},
                                   {u"HIAV_AREV"_s, u"ח/ע"_s, {}},
                                   {u"NAME"_s, u"שם חייב"_s, {}},
                                   {u"ID"_s, u"מס' זיהוי"_s, {}},
                                   {u"SIDORI_HAIAV"_s, u"מס'"_s, {}}},
                                  this);
  DataKranot = new RecordsetModel({{u"SHITAT_HESHOV"_s, u"ש. חישוב"_s, {}},
                                   {u"SCHOM_HOV_SHEKEL"_s, u"סכום"_s, {}},
                                   {u"CHECK_NUM"_s, u"מס' שטר"_s, {}},
                                   {u"SOG_HOV"_s, u"סוג חוב"_s, {}},
                                   {u"HISHBON"_s, u"חשבון"_s, {}},
                                   {u"SNIF_HOV"_s, u"סניף"_s, {}},
                                   {u"BANK_HOV"_s, u"בנק"_s, {}},
                                   {u"TAR_HOV"_s, u"ת. חוב"_s, u"dd/MM/yyyy"_s}},
                                  this);
  DataHodaot = new RecordsetModel({{u"HODA"_s, u"תוכן ההודעה"_s, {}},
                                   {u"CODE"_s, u"קוד"_s, {}},
                                   {u"TIK_ADV"_s, u"תיק העו\"ד"_s, {}},
                                   {u"FILE_NAME"_s, u"קובץ"_s, {}}},
                                  this);
  SSTab1 = named(new QTabWidget(this), u"SSTab1"_s);
  // The first tab is an empty page; the lists stand on the three tabs after it.
  SSTab1->addTab(new QWidget, u"כללי"_s);
  DBGridHiavim = readOnlyGrid(u"DBGridHiavim"_s, DataHiavim, this);
  DBGridIndex = readOnlyGrid(u"DBGridIndex"_s, DataKranot, this);
  DBGridHodaot = readOnlyGrid(u"DBGridHodaot"_s, DataHodaot, this);
  SSTab1->addTab(tabWith(u"אינדקס חייבים"_s, DBGridHiavim), u"חייבים"_s);
  SSTab1->addTab(tabWith(u"קרנות בתיק"_s, DBGridIndex), u"קרנות"_s);
  SSTab1->addTab(tabWith(u"הודעות"_s, DBGridHodaot), u"הודעות"_s);

  CmdClose = named(new QPushButton(u"סגור"_s, this), u"CmdClose"_s);
  connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(head);
  layout->addWidget(SSTab1, 1);
  layout->addWidget(CmdClose, 0, Qt::AlignLeft);
  resize(720, 420);
}

void FormBankQuery::showEvent(QShowEvent* event) {
  // Placed again at each showing, before the base class handles the event, so a window moved
  // earlier returns to its usual place.
  placeAtTopOfMainWindow(this);
  QWidget::showEvent(event);
}

bool FormBankQuery::eventFilter(QObject* watched, QEvent* event) {
  // Acting on the release means that the press alone does nothing. The event is then consumed, and
  // events of other kinds pass on.
  if (watched == LabelTikPnemi && event->type() == QEvent::MouseButtonRelease) {
    LabelTikPnemi_Click();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void FormBankQuery::FillTik(const QString& MyTikNum, const QString& MyTikSidori) {
  // The numbers are written before the read, so after an error the window still says which bank
  // file was asked for.
  LabelTikNum->setText(MyTikNum);
  LabelTikSidori->setText(MyTikSidori);
  try {
    // One call brings all three lists, so they are replaced together; each is moved into its model
    // since rows is not used again.
    BankFileRows rows = BankFileDetails(ctx().paths.AdvBankMdbPath, MyTikNum, MyTikSidori);
    DataHiavim->setRecordset(std::move(rows.debtors));
    DataKranot->setRecordset(std::move(rows.debts));
    DataHodaot->setRecordset(std::move(rows.messages));
  } catch (const GviaError& e) {
    // Emptying the lists keeps the rows of the file shown before from standing under the new
    // number. It is done before the error is reported, so they are gone while the message is up.
    DataHiavim->setRecordset({});
    DataKranot->setRecordset({});
    DataHodaot->setRecordset({});
    ReportError(e);
  }
}

void FormBankQuery::showLinkOf(const QString& number, const QString& serial) {
  // Stays empty both when there is no tie and when the read fails; in either case the label goes
  // back to 0 and does not keep the tie of an earlier file.
  QString linked;
  try {
    linked = LinkedInternalFile(ctx().paths.MainMdbPath, number, serial);
  } catch (const GviaError& e) {
    ReportError(e);
  }
  LabelTikPnemi->setText(linked.isEmpty() ? u"0"_s : linked);
}

// The label's text is passed on as it stands. With 0 the search looks for a file of that number
// and, in a register that has files but not that one, answers that the bank file was not
// transferred.
void FormBankQuery::LabelTikPnemi_Click() { OpenInternalFileOfBankFile(this, LabelTikPnemi->text()); }

}  // namespace gvia
