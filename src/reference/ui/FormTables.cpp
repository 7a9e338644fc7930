/*
 * Shows one code table at a time out of eight. The constructor makes a caption, a model and a grid
 * for each, all hidden, and ComboTablesClick reads the chosen table into its model, reveals its
 * grid and fits the window to it. One index ties the combo box entry, the table's description and
 * the three arrays together. F9 reaches ToggleMark through the event filter; it changes the mark
 * in the database and reads the events table again.
 */
#include "reference/ui/FormTables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ui/FormInstance.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "reference/KontCodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormTables::FormTables(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormTables"_s);
  setWindowTitle(u"טבלאות"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* chooser = new QHBoxLayout;
  chooser->addWidget(new QLabel(u"בחר טבלה :"_s, this));
  ComboTables = new QComboBox(this);
  ComboTables->setObjectName(u"ComboTables"_s);
  for (const KontCodeTable& table : kontCodeTables()) ComboTables->addItem(table.entry);
  chooser->addWidget(ComboTables, 1);
  layout->addLayout(chooser);
  // The combo box takes every entry of the list but only kTables grids are built, so the list
  // needs at least that many entries, in the same order.
  for (int i = 0; i < kTables; ++i) {
    const KontCodeTable& table = kontCodeTables().at(i);
    GridCaption[i] = new QLabel(table.gridCaption, this);
    DataTables[i] = new RecordsetModel(table.columns, this);
    DBGridTables[i] = new QTableView(this);
    DBGridTables[i]->setObjectName(u"DBGridTables(%1)"_s.arg(i));
    DBGridTables[i]->setModel(DataTables[i]);
    // Read only: no typing into cells, no rows added or deleted.
    SetUpReadOnlyGrid(DBGridTables[i]);
    DBGridTables[i]->setMinimumHeight(5055 / 15);
    DBGridTables[i]->installEventFilter(this);
    layout->addWidget(GridCaption[i]);
    layout->addWidget(DBGridTables[i]);
    GridCaption[i]->hide();
    DBGridTables[i]->hide();
  }
  // The activated signal comes from the user's choice and not from setCurrentIndex, so
  // ComboTablesClick can set the combo box without being called again.
  connect(ComboTables, &QComboBox::activated, this, &FormTables::ComboTablesClick);
  PlaceAtTopCentre(this);
  ComboTablesClick(0);
}

void FormTables::ComboTablesClick(int index) {
  // An index outside 0 to 7, such as -1, leaves the shown table as it is.
  if (index < 0 || index >= kTables) return;
  CurTable = index;
  ComboTables->setCurrentIndex(index);
  runReported([&] {
    DataTables[index]->setRecordset(OpenKontCodeTable(ctx().paths.KontMdbPath, kontCodeTables().at(index)));
  });
  if (DataTables[index]->rowCount() > 0) DBGridTables[index]->setCurrentIndex(DataTables[index]->index(0, 0));
  // The grid shown before goes first: shown while it still stood, the chosen grid would make
  // the window as tall as both.
  for (int i = 0; i < kTables; ++i) {
    if (i == index) continue;
    DBGridTables[i]->hide();
    GridCaption[i]->hide();
  }
  DBGridTables[index]->show();
  GridCaption[index]->setVisible(!GridCaption[index]->text().isEmpty());
  // The screen takes the width of the chosen grid's columns and is centred again.
  QTableView* grid = DBGridTables[index];
  // The columns are sized first because the width below adds up the header's length.
  grid->resizeColumnsToContents();
  const int width = grid->verticalHeader()->width() + grid->horizontalHeader()->length() +
                    2 * grid->frameWidth() + layout()->contentsMargins().left() +
                    layout()->contentsMargins().right() + 200 / 15;
  resize(std::max(width, ComboTables->sizeHint().width() + 100), height());
  PlaceAtTopCentre(this);
}

void FormTables::ToggleMark() {
  RecordsetModel* model = DataTables[kEventsEntry];
  QTableView* grid = DBGridTables[kEventsEntry];
  if (model->rowCount() == 0) return;
  // Taken before the table is read again, so that the same cell can be chosen afterwards; without
  // a current cell the first row is toggled.
  const QModelIndex current = grid->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  runReported([&] {
    ToggleEventMark(ctx().paths.KontMdbPath, model->recordsetAt(row).value(u"rowid"_s).toLongLong());
    model->setRecordset(OpenKontCodeTable(ctx().paths.KontMdbPath, kontCodeTables().at(kEventsEntry)));
  });
  // The current row stays where it is.
  grid->setCurrentIndex(model->index(row, current.isValid() ? current.column() : 0));
}

bool FormTables::eventFilter(QObject* watched, QEvent* event) {
  // Every grid has this filter, but only the events grid answers F9, and the key goes no further.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9 &&
      watched == DBGridTables[kEventsEntry]) {
    ToggleMark();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

FormTables* ShowExecutionCodeTables() {
  FormTables* form = formInstance<FormTables>();
  form->show();
  form->raise();
  form->activateWindow();
  // Takes a form that was left on another table back to the first one, read afresh.
  form->ComboTablesClick(0);
  return form;
}

}  // namespace gvia
