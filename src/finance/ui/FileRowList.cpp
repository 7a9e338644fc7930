/*
 * Lists the principals or the cheques of one file in a sortable read-only grid and passes the
 * chosen row back to the entry window that opened the list. FileRowList holds the widgets, the
 * sorting and the closing, while its two subclasses supply the columns, the SQL and the hand-over.
 * Rows come in through setListQuery, which also remembers the file number; SortBy later reads the
 * same file again in another order. ChooseRow gives the current row to hand, which calls
 * OpenForUpdate on the window in PvsForm.
 */
#include "finance/ui/FileRowList.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/ui/Pickers.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The sort keys of the sort lists, in their order.
const QStringList kKranotSortKeys{u"NUMINTIK"_s, u"\"SOGKEREN.NAME\""_s, u"TARKEREN"_s, u"SCHOM"_s};
const QStringList kChecksSortKeys{u"NUMINTIK"_s, u"SHTARNUM"_s, u"TARSHTAR"_s, u"SCHOM"_s};
// Both key lists and both windows' sort entries hold four items in matching order; a new sort
// entry needs a key at the same position and a higher count here.
constexpr int kSortCount = 4;

}  // namespace

FileRowList::FileRowList(const Layout& layout_, QWidget* parent) : PickerForm(parent) {
  setObjectName(layout_.name);
  setWindowTitle(layout_.caption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* sortRow = new QHBoxLayout;
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  ComboSort->addItems(layout_.sortItems);
  sortRow->addWidget(new QLabel(u"מיון לפי :"_s, this));
  sortRow->addWidget(ComboSort);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  gridCaption_ = new QLabel(layout_.gridCaption, this);
  gridCaption_->setObjectName(u"DBGridIndexCaption"_s);
  layout->addWidget(gridCaption_);
  DataIndex = new RecordsetModel(layout_.columns, this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridIndex);
  DBGridIndex->horizontalHeader()->setStretchLastSection(true);
  layout->addWidget(DBGridIndex);

  layout->addLayout(OkCancelRow(this, CmdOk, CmdCancel));

  // The activated signal comes only from a choice by the user, so setting the index below runs no
  // query.
  connect(ComboSort, &QComboBox::activated, this, &FileRowList::SortBy);
  connect(CmdOk, &QPushButton::clicked, this, &FileRowList::ChooseRow);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridIndex, &QTableView::doubleClicked, this, &FileRowList::ChooseRow);
  // The filter reaches only children that exist by now, so a widget added later needs its own.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  PlaceAtTopCentre(this);
  ComboSort->setCurrentIndex(0);
}

// After a load the first row is current, so OK works at once; an empty result leaves no current
// row.
void FileRowList::showRows(Recordset rows) {
  DataIndex->setRecordset(std::move(rows));
  makeCurrent(DataIndex->rowCount() > 0 ? 0 : -1);
}

void FileRowList::makeCurrent(int row) {
  if (row < 0) {
    DBGridIndex->setCurrentIndex({});
    return;
  }
  DBGridIndex->setCurrentIndex(DataIndex->index(row, 0));
}

// The first bound value must be the file number, as SortBy binds it again. Path and SQL are not
// kept: a sort takes the main database and sortedSql.
void FileRowList::setListQuery(const QString& path, const QString& sql, const QVariantList& params) {
  listTik_ = params.value(0).toString();
  runReported([&] { showRows(OpenQuery(path, sql, params)); });
}

void FileRowList::setGridCaption(const QString& caption) {
  gridCaption_->setText(caption);
  gridCaption_->setVisible(!caption.isEmpty());
}

void FileRowList::SortBy(int item) {
  // The bound keeps the index valid for the key lists, which are read with at().
  if (item < 0 || item >= kSortCount) return;
  runReported([&] { showRows(OpenQuery(ctx().paths.MainMdbPath, sortedSql(item), {listTik_})); });
}

// Does nothing on an empty list, and takes the first row when none is current. The window closes
// only if hand found an entry window to take the row.
void FileRowList::ChooseRow() {
  if (DataIndex->rowCount() == 0) return;
  const QModelIndex current = DBGridIndex->currentIndex();
  if (hand(DataIndex->recordsetAt(current.isValid() ? current.row() : 0))) close();
}

bool FileRowList::eventFilter(QObject* watched, QEvent* event) {
  return HandleListWindowKey(this, watched, event, DBGridIndex, [this] { ChooseRow(); });
}

void FileRowList::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

// Every close() comes through here, after a choice as well as on cancel or Escape.
void FileRowList::closeEvent(QCloseEvent* event) {
  FocusPickBox(this);
  event->accept();
}

FormKranotInTik::FormKranotInTik(QWidget* parent)
    : FileRowList({u"FormKranotInTik"_s,
                   u"קרנות בתיק"_s,
                   u"כל הקרנות בתיק"_s,
                   {{u"SOGHISHOV.NAME"_s, u"ש.חישוב"_s, {}},
                    {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s},
                    {u"TARKEREN"_s, u"ת. קרן"_s, u"dd/MM/yyyy"_s},
                    {u"SOGKEREN.NAME"_s, u"סוג קרן"_s, {}},
                    {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                   {u"מס\"ד קרן"_s, u"סוג קרן"_s, u"תאריך קרן"_s, u"סכום קרו"_s}},
                  parent) {
  // Sorting starts here and not in the base constructor, where sortedSql is still pure virtual.
  SortBy(0);
}

// The sort key is put into the text because a column name cannot be bound as a value; it comes
// from the fixed list alone. Item 2, for example, ends the query with ORDER BY TARKEREN ASC. The
// item must be 0 to 3.
QString FormKranotInTik::listSql(int sortItem) {
  return u"SELECT * FROM KRANOT_SOGKRN_SHITA WHERE TIKNUM = ? ORDER BY %1 ASC"_s.arg(
      kKranotSortKeys.at(sortItem));
}

// The cast gives null when PvsForm is empty or another kind of window, and the list then stays
// open.
bool FormKranotInTik::hand(const Recordset& row) {
  auto* form = qobject_cast<FormKranot*>(PvsForm.data());
  if (!form) return false;
  // The principal chosen is the one the window then holds: its OK updates that row only.
  form->OpenForUpdate(form->PvsForm.data(), form->LabelSogTik->text(), row);
  return true;
}

FormChecksInTik::FormChecksInTik(QWidget* parent)
    : FileRowList({u"FormChecksInTik"_s,
                   u"צ'יקים בתיק"_s,
                   u"שטרות/שיקים"_s,
                   {{u"SCHOM"_s, u"סכום"_s, u"0.00"_s},
                    {u"TARSHTAR"_s, u"ת. פרעון"_s, u"dd/MM/yyyy"_s},
                    {u"HESHBON"_s, u"חשבון"_s, {}},
                    {u"SNIF"_s, u"סניף"_s, {}},
                    {u"NAME"_s, u"שם"_s, {}},
                    {u"BANK"_s, u"בנק"_s, {}},
                    {u"SHTARNUM"_s, u"מס' שטר"_s, {}},
                    {u"NUMINTIK"_s, u"מס\"ד"_s, {}}},
                   {u"מס\"ד "_s, u"מס' שיק/שטר"_s, u"תאריך פרעון"_s, u"סכום"_s}},
                  parent) {
  SortBy(0);
}

// The left join keeps a cheque whose bank code is not in SOGBANK; its bank name is then Null.
QString FormChecksInTik::listSql(int sortItem) {
  return u"SELECT CHECKS.*, SOGBANK.* FROM CHECKS LEFT JOIN SOGBANK ON CHECKS.BANK = SOGBANK.CODE "
         "WHERE TIKNUM = ? ORDER BY %1 ASC"_s.arg(kChecksSortKeys.at(sortItem));
}

bool FormChecksInTik::hand(const Recordset& row) {
  auto* form = qobject_cast<FormChecks*>(PvsForm.data());
  if (!form) return false;
  // The entry window gets its own caller and file type text back, so only the row it shows
  // changes.
  form->OpenForUpdate(form->PvsForm.data(), form->LabelSogTik->text(), row);
  return true;
}

}  // namespace gvia
