/*
 * Shows the FIXES rows of one database in a read-only grid and lets F9 flip the status of the
 * current row. LoadTable must run first: it opens the recordset held in fixes_ and fills the model
 * from it, so grid row n is record n for as long as the window shows that table. A key press goes
 * through eventFilter to toggleCurrent, which writes the new status to the database at once and
 * redraws the row through fillRow. The changed_ flag set there makes closeEvent end the whole
 * program.
 */
#include "schema/ui/FormFixes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data/Database.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {
// The order must match the header labels given to the model in the constructor.
enum Column { ColStatus, ColName, ColCode };
}

FormFixes::FormFixes(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormFixes"_s);
  setWindowTitle(u"בדיקת מערכת"_s);
  setLayoutDirection(Qt::RightToLeft);

  Label1 = new QLabel(u"סמן ב F9 את הבדיקות שברצונך שהתוכנה תבצע  בפעם הבאה שהתוכנה תופעל"_s, this);
  Label1->setObjectName(u"Label1"_s);
  Label2 = new QLabel(u"בדיקה בקובץ :"_s, this);
  Label2->setObjectName(u"Label2"_s);
  LabelMdb = new QLabel(this);
  LabelMdb->setObjectName(u"LabelMdb"_s);

  DataFixes = new QStandardItemModel(0, 3, this);
  DataFixes->setObjectName(u"DataFixes"_s);
  DataFixes->setHorizontalHeaderLabels({u"בוצעה"_s, u"תאור"_s, u"מספר"_s});
  DBGridFixes = new QTableView(this);
  DBGridFixes->setObjectName(u"DBGridFixes"_s);
  DBGridFixes->setModel(DataFixes);
  SetUpReadOnlyGrid(DBGridFixes);
  DBGridFixes->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
  // The filter sees key presses before the table view handles them; F9 pressed while the close
  // button has the focus does not reach it.
  DBGridFixes->installEventFilter(this);

  CmdCancel = new QPushButton(u"סגור"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  auto* file = new QHBoxLayout;
  file->addWidget(Label2);
  file->addWidget(LabelMdb, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addLayout(file);
  layout->addWidget(DBGridFixes, 1);
  layout->addWidget(CmdCancel, 0, Qt::AlignLeft);
  resize(560, 420);
}

// May be called again for another path. changed_ is not cleared here, so a mark made in an earlier
// table still ends the program on closing.
void FormFixes::LoadTable(const QString& MyMdb) {
  fixes_ = Recordset::openTable(Database::open(MyMdb), u"FIXES"_s, {}, {}, u"FIX_CODE ASC"_s);
  // Also drops surplus rows left from a longer table loaded before.
  DataFixes->setRowCount(fixes_.recordCount());
  for (int row = 0; row < fixes_.recordCount(); ++row) fillRow(row);
  LabelMdb->setText(MyMdb);
  if (fixes_.recordCount() > 0) DBGridFixes->setCurrentIndex(DataFixes->index(0, ColName));
  // The window takes the width of the grid filled now, as it shows or, open already, at once.
  FitGridNow(DBGridFixes);
  layout()->activate();
}

// Moves the cursor of fixes_ to the row, so callers must not rely on its earlier position. A null
// status counts as 0 and shows as not done.
void FormFixes::fillRow(int row) {
  fixes_.moveTo(row);
  const bool done = fixes_.value(u"FIX_STATUS"_s).toInt() != 0;
  DataFixes->setItem(row, ColStatus, new QStandardItem(done ? u"כן"_s : u"לא"_s));
  DataFixes->setItem(row, ColName, new QStandardItem(fixes_.text(u"FIX_NAME"_s)));
  DataFixes->setItem(row, ColCode, new QStandardItem(fixes_.text(u"FIX_CODE"_s)));
}

// Marking a row and then unmarking it still counts as a change, since changed_ is never set back.
void FormFixes::toggleCurrent() {
  if (fixes_.recordCount() == 0) return;
  changed_ = true;
  // With no current cell the index row is -1, which becomes row 0.
  const int row = qMax(0, DBGridFixes->currentIndex().row());
  fixes_.moveTo(row);
  const bool done = fixes_.value(u"FIX_STATUS"_s).toInt() != 0;
  fixes_.edit();
  // Any nonzero status becomes 0 and 0 becomes 1: a stored 2 turns to 0, and the next F9 gives 1.
  fixes_.setValue(u"FIX_STATUS"_s, done ? 0 : 1);
  fixes_.update();
  fillRow(row);
  // Steps down so that repeated F9 marks successive rows; with 5 records, row 4 stays at min(5, 4)
  // = 4.
  const int next = qMin(row + 1, fixes_.recordCount() - 1);
  DBGridFixes->setCurrentIndex(DataFixes->index(next, ColName));
}

bool FormFixes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridFixes && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    runReported([this] { toggleCurrent(); });
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void FormFixes::showEvent(QShowEvent* event) {
  // Centred over the main window, at its top.
  PlaceAtTopCentre(this);
  QWidget::showEvent(event);
}

void FormFixes::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (!changed_) return;
  MsgRtl(u"התוכנה צריכה להיסגר עכשיו . כל הבדיקות שביקשם ירוצו בפעם הבאה שתכיכנס לתוכנה"_s, u"בדיקת המערכת"_s,
         msg::Exclamation);
  // The program ends at once: no other window closes and the main window's exit sequence
  // does not run.
  if (errorRoads().endProgram)
    errorRoads().endProgram();
  else
    QCoreApplication::exit(0);
}

}  // namespace gvia
