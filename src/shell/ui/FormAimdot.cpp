/*
 * Lists the stored workstations and hands the current one to a FormAimdaAddUp dialog. fillGrid
 * loads them into rows_ and rebuilds the model from it row for row, so a grid row number is also
 * an index into rows_; showRemark and UpAimda depend on that match, and sorting the model alone
 * would break it. While the dialog is open this window is disabled; the dialog calls refresh after
 * a save and enables the window as it closes.
 */
#include "shell/ui/FormAimdot.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowPlacement.h"
#include "shell/ui/FormAimdaAddUp.h"

namespace gvia {

namespace {

// Twips of the form layouts in screen pixels (96 dots an inch).
int twips(int value) { return value / 15; }

}  // namespace

FormAimdot::FormAimdot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FormAimdot"));
  setWindowTitle(QStringLiteral("הגדרת עמדות"));
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName(QStringLiteral("ToolbarActions"));
  // Adding and deleting workstations is not offered: the buttons are there, disabled.
  auto* addMenu = new QMenu(toolbar);
  addMenu->addAction(QStringLiteral("הוספה"));
  addMenu->addAction(QStringLiteral("כ. נבחר +1"));
  QAction* add = toolbar->addAction(QStringLiteral("הוסף"));
  add->setObjectName(QStringLiteral("Add"));
  add->setMenu(addMenu);
  add->setEnabled(false);
  QAction* update = toolbar->addAction(QStringLiteral("עדכן"));
  update->setObjectName(QStringLiteral("Update"));
  QAction* del = toolbar->addAction(QStringLiteral("מחק"));
  del->setObjectName(QStringLiteral("Del"));
  del->setEnabled(false);
  layout->addWidget(toolbar);

  auto* caption = new QLabel(QStringLiteral("עמדות"), this);
  layout->addWidget(caption);
  grid_ = new QTableView(this);
  grid_->setObjectName(QStringLiteral("DBGridAimdot"));
  model_ = new QStandardItemModel(0, 7, this);
  model_->setHorizontalHeaderLabels(
      {QStringLiteral("EMAIL - דוא\"ל"), QStringLiteral("טלפון"), QStringLiteral("שם מלא"),
       QStringLiteral("שם עמדה"), QStringLiteral("מס'"), QStringLiteral("מנהל"), QStringLiteral("שם עמדה")});
  grid_->setModel(model_);
  // The workstation's name once is enough.
  grid_->setColumnHidden(6, true);
  SetUpReadOnlyGrid(grid_);
  grid_->verticalHeader()->setVisible(false);
  grid_->installEventFilter(this);
  layout->addWidget(grid_, 1);

  auto* remRow = new QHBoxLayout;
  textRem_ = new QLineEdit(this);
  textRem_->setObjectName(QStringLiteral("TextRem"));
  textRem_->setReadOnly(true);
  remRow->addWidget(new QLabel(QStringLiteral("הערה :"), this));
  remRow->addWidget(textRem_, 1);
  layout->addLayout(remRow);

  connect(update, &QAction::triggered, this, &FormAimdot::UpAimda);
  connect(grid_, &QTableView::doubleClicked, this, [this] { UpAimda(); });
  // Connected after setModel, because setModel gives the view a new selection model and a
  // connection to an earlier one would miss the row changes.
  connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showRemark(); });

  runReported([this] { fillGrid(); });
  if (!rows_.isEmpty()) grid_->setCurrentIndex(model_->index(0, 4));
  showRemark();
}

void FormAimdot::fillGrid() {
  // Loading comes before the model is emptied: if it throws, the old rows_ and the old grid both
  // stay and still match.
  rows_ = LoadWorkstations(ctx().paths.MainMdbPath);
  model_->removeRows(0, model_->rowCount());
  // The cells follow the order of the header labels in the constructor, and the model takes
  // ownership of the items.
  for (const Workstation& w : rows_) {
    QList<QStandardItem*> cells;
    for (const QString& text :
         {w.email, w.tel, w.fullName, w.name, w.aimda, w.admin ? QStringLiteral("*") : QString(), w.name})
      cells << new QStandardItem(text);
    model_->appendRow(cells);
  }
}

int FormAimdot::currentPosition() const {
  return grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
}

void FormAimdot::showRemark() {
  const int row = currentPosition();
  // fillGrid replaces rows_ before it empties the model, so the grid's row can briefly lie past
  // the end of the new list; the remark is blank then.
  textRem_->setText(row >= 0 && row < rows_.size() ? rows_.at(row).rem : QString());
}

void FormAimdot::refresh(int position) {
  runReported([this] { fillGrid(); });
  // A position of -1, or one past a list that has become shorter, selects nothing.
  if (position >= 0 && position < model_->rowCount()) grid_->setCurrentIndex(model_->index(position, 4));
  showRemark();
}

void FormAimdot::UpAimda() {
  const int row = currentPosition();
  if (rows_.isEmpty() || row < 0) return;
  FormAimdaAddUp* dialog = formInstance<FormAimdaAddUp>();
  // Set before the dialog is shown: its closeEvent uses PvsForm to enable this window again.
  dialog->PvsForm = this;
  dialog->GetFields(rows_.at(row));
  // At 15 twips to a pixel the offset is 133 pixels across and 26 down, fractions dropped.
  dialog->move(geometry().x() + twips(2000), geometry().y() + twips(400));
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  setEnabled(false);
}

bool FormAimdot::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      UpAimda();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormAimdot::showEvent(QShowEvent* event) {
  // Placed at the first showing; later ones leave the window where the user moved it.
  if (!placed_) {
    placed_ = true;
    placeAtTopOfMainWindow(this);
  }
  QWidget::showEvent(event);
}

}  // namespace gvia
