/*
 * Shows the current file's principal sums in a grid and hands the row the user picks to the
 * FormKranot window held in PvsForm. The constructor ends with SortBy(0), which runs the first
 * query. SortBy and setListQuery both pass their rows through showRows, which replaces the model's
 * recordset and selects the first row. ChooseRow fills the other form, puts it in update mode,
 * shows it and closes this window, and closeEvent gives the focus back. PvsForm must hold a
 * FormKranot by the time a row is chosen.
 */
#include "finance/ui/FormKranotInTik.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "finance/ui/FormKranot.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The sort keys of the sort list, in its order: number, kind name, date, sum.
const QStringList kSortKeys{u"NUMINTIK"_s, u"\"SOGKEREN.NAME\""_s, u"TARKEREN"_s, u"SCHOM"_s};

}  // namespace

FormKranotInTik::FormKranotInTik(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormKranotInTik"_s);
  setWindowTitle(u"קרנות בתיק"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* sortRow = new QHBoxLayout;
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  // The place of an entry is its index in kSortKeys, so both lists must keep one order: the third
  // entry, index 2, sorts by TARKEREN.
  ComboSort->addItems({u"מס\"ד קרן"_s, u"סוג קרן"_s, u"תאריך קרן"_s, u"סכום קרו"_s});
  sortRow->addWidget(new QLabel(u"מיון לפי :"_s, this));
  sortRow->addWidget(ComboSort);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  auto* caption = new QLabel(u"כל הקרנות בתיק"_s, this);
  caption->setObjectName(u"DBGridIndexCaption"_s);
  gridCaption_ = caption;
  layout->addWidget(caption);
  DataIndex = new RecordsetModel({{u"SOGHISHOV.NAME"_s, u"ש.חישוב"_s, {}},
                                  {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s},
                                  {u"TARKEREN"_s, u"ת. קרן"_s, u"dd/MM/yyyy"_s},
                                  {u"SOGKEREN.NAME"_s, u"סוג קרן"_s, {}},
                                  {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                                 this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  DBGridIndex->setEditTriggers(QAbstractItemView::NoEditTriggers);
  DBGridIndex->setSelectionBehavior(QAbstractItemView::SelectRows);
  DBGridIndex->setSelectionMode(QAbstractItemView::SingleSelection);
  DBGridIndex->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridIndex);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  // activated fires on the user's choice and not on setCurrentIndex, so the constructor has to
  // call SortBy(0) itself to fill the grid.
  connect(ComboSort, &QComboBox::activated, this, &FormKranotInTik::SortBy);
  connect(CmdOk, &QPushButton::clicked, this, &FormKranotInTik::ChooseRow);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridIndex, &QTableView::doubleClicked, this, &FormKranotInTik::ChooseRow);
  // Runs once the controls exist, because a child created after this loop would not pass its
  // Escape to eventFilter.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  PlaceAtTopCentre(this);
  ComboSort->setCurrentIndex(0);
  SortBy(0);
}

// The column name comes from the fixed key list and only the file number is bound. Item 3 gives
// ORDER BY SCHOM ASC. The item must be 0 to 3, as at() needs a valid index; SortBy checks that
// before calling.
QString FormKranotInTik::listSql(int sortItem) {
  return u"SELECT * FROM KRANOT_SOGKRN_SHITA WHERE TIKNUM = ? ORDER BY %1 ASC"_s.arg(kSortKeys.at(sortItem));
}

void FormKranotInTik::showRows(Recordset rows) {
  DataIndex->setRecordset(std::move(rows));
  makeCurrent(DataIndex->rowCount() > 0 ? 0 : -1);
}

void FormKranotInTik::makeCurrent(int row) {
  if (row < 0) {
    DBGridIndex->setCurrentIndex({});
    return;
  }
  DBGridIndex->setCurrentIndex(DataIndex->index(row, 0));
}

void FormKranotInTik::setListQuery(const QString& path, const QString& sql, const QVariantList& params) {
  // showRows runs only after the query has returned, so a query that throws leaves the old rows in
  // the grid.
  runReported([&] { showRows(OpenQuery(path, sql, params)); });
}

void FormKranotInTik::setGridCaption(const QString& caption) {
  static_cast<QLabel*>(gridCaption_)->setText(caption);
  gridCaption_->setVisible(!caption.isEmpty());
}

void FormKranotInTik::SortBy(int item) {
  if (item < 0 || item >= kSortKeys.size()) return;
  runReported([&] { showRows(OpenQuery(ctx().paths.MainMdbPath, listSql(item), {ctx().file.CurTikNum})); });
}

// With no PvsForm of the right type, or no rows, nothing happens and the window stays open. With
// no current row the first is taken. GetFields leaves the mode and labels alone, so they are set
// here.
void FormKranotInTik::ChooseRow() {
  auto* form = qobject_cast<FormKranot*>(PvsForm.data());
  if (DataIndex->rowCount() == 0 || !form) return;
  const QModelIndex current = DBGridIndex->currentIndex();
  form->GetFields(DataIndex->recordsetAt(current.isValid() ? current.row() : 0));
  form->LabelAction->setText(u"עדכון קרן"_s);
  form->LabelStatus->setText(u"קיים"_s);
  ctx().modes.ModeKranot = u"Update"_s;
  form->show();
  close();
}

bool FormKranotInTik::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  if (watched == DBGridIndex && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    ChooseRow();
    return true;
  }
  return false;
}

// Covers Escape when the window itself has the focus, since eventFilter watches only its children.
void FormKranotInTik::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

void FormKranotInTik::closeEvent(QCloseEvent* event) {
  // OK, cancel and Escape all end in close(), so the focus is returned here once for all of them.
  ReturnFocusToPickBox();
  event->accept();
}

}  // namespace gvia
