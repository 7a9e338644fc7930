/*
 * Lists the actions of one file in a read-only grid and hands the chosen one to the action window
 * that opened the list. Rows arrive either from a caller's query through setListQuery or from
 * SortBy, and both pass through showRows, which fills the grid, picks a row and refreshes the
 * remarks and document link below it. The file number remembered by setListQuery is what later
 * sorting runs on, so that call has to come before the user sorts.
 */
#include "actions/ui/FormPeolotInTik.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "actions/ActionRecord.h"
#include "actions/ui/FormPeolot.h"
#include "core/ui/Pickers.h"
#include "core/data/DataAccess.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormPeolotInTik::FormPeolotInTik(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormPeolotInTik"_s);
  setWindowTitle(u"פעולות בתיק"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* sortRow = new QHBoxLayout;
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  ComboSort->addItems({u"תאריך"_s, u"מס' סידורי"_s, u"מס' חייב"_s});
  sortRow->addWidget(new QLabel(u"מיון לפי :"_s, this));
  sortRow->addWidget(ComboSort);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  gridCaption_ = new QLabel(this);
  gridCaption_->setObjectName(u"DBGridIndexCaption"_s);
  gridCaption_->hide();
  layout->addWidget(gridCaption_);
  DataIndex = new RecordsetModel({{u"HovaZcot"_s, u"ח/ז"_s, {}},
                                  {u"Scom"_s, u"סכום"_s, u"0.00"_s},
                                  {u"TARPEOLA"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                  {u"HiavNum"_s, u"חייב"_s, {}},
                                  {u"Name"_s, u"תאור"_s, {}},
                                  {u"CODEPEOLA"_s, u"קוד"_s, {}},
                                  {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                                 this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridIndex);
  DBGridIndex->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridIndex);

  // The detail boxes are numbered from 1, so slot 0 stays null and must not be dereferenced.
  MyText[0] = nullptr;
  auto* details = new QHBoxLayout;
  for (int i = 1; i <= 2; ++i) {
    MyText[i] = new QLineEdit(this);
    MyText[i]->setObjectName(u"MyText(%1)"_s.arg(i));
    MyText[i]->setReadOnly(true);
    details->addWidget(new QLabel(i == 1 ? u"הערות :"_s : u"קישור למסמך"_s, this));
    details->addWidget(MyText[i]);
  }
  ToolbarOpen = new QToolButton(this);
  ToolbarOpen->setObjectName(u"ToolbarOpen"_s);
  ToolbarOpen->setText(u"הפעלה"_s);
  details->addWidget(ToolbarOpen);
  layout->addLayout(details);

  layout->addLayout(OkCancelRow(this, CmdOk, CmdCancel));

  connect(ComboSort, &QComboBox::activated, this, &FormPeolotInTik::SortBy);
  connect(CmdOk, &QPushButton::clicked, this, &FormPeolotInTik::OpenSelectedAction);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridIndex, &QTableView::doubleClicked, this, &FormPeolotInTik::OpenSelectedAction);
  connect(ToolbarOpen, &QToolButton::clicked, this, [this] {
    if (!MyText[2]->text().isEmpty()) runReported([&] { OpenLinkedDocument(MyText[2]->text()); });
  });
  // Runs after the widgets above are built, because findChildren sees only those that exist by
  // now; a child added later would bypass eventFilter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  PlaceAtTopCentre(this);
  ComboSort->setCurrentIndex(0);
  // Setting the combo's index from code does not emit activated, so the first sort has to be
  // called directly.
  SortBy(0);
}

// Selects the last row when atLast is set, otherwise the first: of 5 rows, index 4 or index 0. An
// empty result selects nothing.
void FormPeolotInTik::showRows(Recordset rows, bool atLast) {
  DataIndex->setRecordset(std::move(rows));
  const int count = DataIndex->rowCount();
  if (count > 0) {
    const QModelIndex index = DataIndex->index(atLast ? count - 1 : 0, 0);
    DBGridIndex->setCurrentIndex(index);
    DBGridIndex->scrollTo(index);
  }
  // This method runs for each new list, and the unique connection keeps showCurrent from being
  // attached again each time.
  connect(DBGridIndex->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &FormPeolotInTik::showCurrent, Qt::UniqueConnection);
  // Called directly because the first selection precedes the connection, and an empty list must
  // still clear the detail boxes.
  showCurrent();
}

int FormPeolotInTik::currentRow() const {
  const QModelIndex index = DBGridIndex->currentIndex();
  return index.isValid() ? index.row() : -1;
}

void FormPeolotInTik::showCurrent() {
  const int row = currentRow();
  if (row < 0) {
    MyText[1]->clear();
    MyText[2]->clear();
    return;
  }
  const Recordset& rows = DataIndex->recordsetAt(row);
  MyText[1]->setText(rows.text(u"SIPOR"_s));
  MyText[2]->setText(rows.text(u"File"_s));
}

// The first parameter must be the file number, since it is kept for SortBy. It is stored before
// the query runs.
void FormPeolotInTik::setListQuery(const QString& path, const QString& sql, const QVariantList& params) {
  listTik_ = params.value(0).toString();
  runReported([&] { showRows(OpenQuery(path, sql, params), false); });
}

void FormPeolotInTik::setGridCaption(const QString& caption) {
  gridCaption_->setText(caption);
  gridCaption_->setVisible(!caption.isEmpty());
}

// The entry is the combo's position: 0 date, 1 serial number, 2 debtor. The result replaces
// whatever query setListQuery showed, and the selection goes to the last row.
void FormPeolotInTik::SortBy(int entry) {
  runReported([&] {
    showRows(OpenQuery(ctx().paths.MainMdbPath, ActionsInTikSortedSql(entry), {listTik_}), true);
  });
}

void FormPeolotInTik::OpenSelectedAction() {
  if (DataIndex->rowCount() == 0) return;
  auto* screen = qobject_cast<FormPeolot*>(PvsForm.data());
  const int row = currentRow();
  // With no current row the first is taken; the empty list has already returned above.
  const Recordset chosen = DataIndex->recordsetAt(row < 0 ? 0 : row);
  if (screen) screen->GetFields(chosen);
  close();
  if (!screen) return;
  // Set after GetFields, so these texts stand over whatever it put in the two labels.
  screen->LabelAction->setText(u"עדכון פעולה"_s);
  screen->LabelStatus->setText(u"קיים"_s);
}

bool FormPeolotInTik::eventFilter(QObject* watched, QEvent* event) {
  return HandleListWindowKey(this, watched, event, DBGridIndex, [this] { OpenSelectedAction(); });
}

void FormPeolotInTik::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

void FormPeolotInTik::closeEvent(QCloseEvent* event) {
  // OK, cancel, double-click and Escape all end in close(), so the focus step belongs here rather
  // than in each of them.
  FocusPickBox(this);
  event->accept();
}

}  // namespace gvia
