/*
 * Copies the code tables the user selects from KONT_TV into the communication database and reports
 * how it went. The constructor fills the list from kontTvTables() and selects it whole;
 * CmdStart_Click walks that list and hands the selected names one at a time to RefreshKontTvTable,
 * which adds its outcome to the shared result_. A start that passes the two opening checks ends in
 * a single message and closes the window, whether or not the copying succeeded.
 */
#include "comm/files/ui/FormUpTablesKontTV.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/MsgBox.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormUpTablesKontTV::FormUpTablesKontTV(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormUpTablesKontTV"_s);
  setWindowTitle(u"עדכון טבלאות - גביה"_s);
  setLayoutDirection(Qt::RightToLeft);

  Label1 = new QLabel(u"עדכון טבלת  מקובץ KONT_TV.MDB לתוך קובץ KONT.MDB"_s, this);
  Label1->setObjectName(u"Label1"_s);
  Label2 = new QLabel(u"בחירת טבלאות לעדכון :"_s, this);
  Label2->setObjectName(u"Label2"_s);
  ListTables = new QListWidget(this);
  ListTables->setObjectName(u"ListTables"_s);
  ListTables->setSelectionMode(QAbstractItemView::MultiSelection);
  // The names must be in the list before selectAll(), which selects only the entries present at
  // the call. The entry text is later passed as the table name, so it cannot be replaced by a
  // friendlier caption.
  ListTables->addItems(kontTvTables());
  ListTables->selectAll();
  Label3 = new QLabel(u"מעדכן טבלה :"_s, this);
  Label3->setObjectName(u"Label3"_s);
  LabelTable = new QLabel(this);
  LabelTable->setObjectName(u"LabelTable"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->setVisible(false);
  CmdStart = new QPushButton(u"התחל עדכון"_s, this);
  CmdStart->setObjectName(u"CmdStart"_s);
  CmdClose = new QPushButton(u"סגור"_s, this);
  CmdClose->setObjectName(u"CmdClose"_s);
  connect(CmdStart, &QPushButton::clicked, this, &FormUpTablesKontTV::CmdStart_Click);
  connect(CmdClose, &QPushButton::clicked, this, &QWidget::close);

  auto* current = new QHBoxLayout;
  current->addWidget(Label3);
  current->addWidget(LabelTable, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(CmdStart);
  buttons->addWidget(CmdClose);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  layout->addWidget(ListTables, 1);
  layout->addLayout(current);
  layout->addWidget(ProgressBar1);
  layout->addLayout(buttons);
}

void FormUpTablesKontTV::CmdStart_Click() {
  const QString title = u"עדכון טבלאות"_s;
  // Cleared before the checks, so a start that stops at one of them leaves an empty result with
  // sourceFound unset instead of the outcome of the run before.
  result_ = {};
  // Without a source, or with no table chosen, nothing is copied and the window stays open.
  if (!KontTvSourceExists()) {
    MsgRtl(u"הקובץ %1 לא נמצא: לא עודכנה אף טבלה."_s.arg(QDir::toNativeSeparators(ctx().paths.KontTvMdbPath)),
           title, msg::Critical);
    return;
  }
  if (ListTables->selectedItems().isEmpty()) {
    MsgRtl(u"לא נבחרה אף טבלה לעדכון."_s, title, msg::Exclamation);
    return;
  }
  result_.sourceFound = true;
  CmdStart->setEnabled(false);
  // The bar counts the list's entries, not the selected ones: with 10 tables and 3 selected it
  // still runs to 10, moving past the skipped ones at once.
  ProgressBar1->setMaximum(ListTables->count());
  ProgressBar1->setValue(0);
  ProgressBar1->setVisible(true);
  for (int i = 0; i < ListTables->count(); ++i) {
    const QListWidgetItem* entry = ListTables->item(i);
    if (entry->isSelected()) {
      LabelTable->setText(entry->text());
      // The copying runs on the window's own thread, so the new table name is painted only if
      // events are handled here. User input is held back, so no click can close the window or
      // change the selection in mid-run.
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      RefreshKontTvTable(entry->text(), result_);
    }
    ProgressBar1->setValue(i + 1);
  }
  // Success needs three things: no failed copy, no table absent from the source and no table empty
  // there. One table in any of these groups turns the message into the list of what was not
  // updated.
  if (result_.ok() && result_.missing.isEmpty() && result_.emptyInSource.isEmpty()) {
    MsgRtl(u"העדכון הסתיים בהצלחה!"_s, title, msg::Information);
  } else {
    QStringList lines{u"העדכון לא הושלם. טבלאות שלא עודכנו:"_s};
    for (const KontTvCopyFailure& f : result_.failures)
      lines << u"%1 (%2): %3 - %4"_s.arg(f.table, f.target).arg(f.number).arg(f.description);
    for (const QString& table : result_.missing) lines << u"%1: אינה בקובץ KONT_TV"_s.arg(table);
    for (const QString& table : result_.emptyInSource)
      lines << u"%1: ריקה בקובץ KONT_TV, והטבלה הקיימת נשמרה כפי שהייתה"_s.arg(table);
    // A failed copy makes the message critical; when tables were only missing or empty in the
    // source it is a warning.
    MsgRtl(lines.join(u'\n'), title, result_.ok() ? msg::Exclamation : msg::Critical);
  }
  CmdStart->setEnabled(true);
  ProgressBar1->setVisible(false);
  close();
}

}  // namespace gvia
