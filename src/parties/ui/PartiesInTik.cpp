/*
 * Lists the debtors or creditors of one file in a sortable grid and hands the chosen one to a
 * form. The two Open functions at the end pass the query and the file number along with the list
 * window. setListQuery shows the rows and keeps the file number in listTik_, which SortBy needs to
 * load the same file in another order. ChooseRow finds the row and calls hand, where each subclass
 * decides which form receives it and how.
 */
#include "parties/ui/PartiesInTik.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/Pickers.h"
#include "core/data/DataAccess.h"
#include "core/input/CodeLookup.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Indexed by the position in ComboSort, so the order must match the items added in the
// constructor: item 2, the first name, sorts by FNAME.
const QStringList kSortColumns{u"NUMINTIK"_s, u"LNAME"_s, u"FNAME"_s, u"ID"_s};

// Accepts null, so callers can pass the result of findChild directly. A masked box is filled
// through setBoxText instead of setText.
void writeInto(QLineEdit* box, const QString& text) {
  if (!box) return;
  if (auto* masked = qobject_cast<MaskEdBox*>(box))
    masked->setBoxText(text);
  else
    box->setText(text);
}

}  // namespace

PartiesInTik::PartiesInTik(PartyKind kind, const QString& name, const QString& caption,
                           const QString& firstSortItem, QWidget* parent)
    : PickerForm(parent), kind_(kind) {
  setObjectName(name);
  setWindowTitle(caption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* sortRow = new QHBoxLayout;
  LabelFind = new QLabel(u"מיון לפי :"_s, this);
  LabelFind->setObjectName(u"LabelFind"_s);
  ComboSort = new QComboBox(this);
  ComboSort->setObjectName(u"ComboSort"_s);
  ComboSort->addItems({firstSortItem, u"שם משפחה"_s, u"שם פרטי"_s, u"מס' זיהוי"_s});
  sortRow->addWidget(LabelFind);
  sortRow->addWidget(ComboSort);
  sortRow->addStretch();
  layout->addLayout(sortRow);

  gridCaption_ = new QLabel(caption, this);
  gridCaption_->setObjectName(u"DBGridIndexCaption"_s);
  layout->addWidget(gridCaption_);
  // From the right edge: the number, the last and first names and the identity number.
  DataIndex = new RecordsetModel({{u"NUMINTIK"_s, u"מס'"_s, {}},
                                  {u"LNAME"_s, u"משפחה"_s, {}},
                                  {u"FNAME"_s, u"פרטי"_s, {}},
                                  {u"ID"_s, u"מס' זיהוי"_s, {}}},
                                 this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridIndex);
  DBGridIndex->horizontalHeader()->setStretchLastSection(true);
  QPalette palette = DBGridIndex->palette();
  palette.setColor(QPalette::Text, QColor(0x00, 0x00, 0x80));
  palette.setColor(QPalette::Base, Qt::white);
  DBGridIndex->setPalette(palette);
  layout->addWidget(DBGridIndex);

  layout->addLayout(OkCancelRow(this, CmdOk, CmdCancel));

  connect(ComboSort, &QComboBox::activated, this, &PartiesInTik::SortBy);
  connect(CmdOk, &QPushButton::clicked, this, &PartiesInTik::ChooseRow);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridIndex, &QTableView::doubleClicked, this, &PartiesInTik::ChooseRow);
  // findChildren returns only the widgets that exist now, so this has to follow the building of
  // the whole layout; a widget added later would not be filtered.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  PlaceAtTopCentre(this);
  ComboSort->setCurrentIndex(0);
  // setCurrentIndex does not emit activated, so the first load is called directly. setListQuery
  // has not run yet at this point; it brings the rows of the requested file.
  SortBy(0);
}

// The first row becomes current after each load, or none when there are no rows, so sorting does
// not keep the earlier choice.
void PartiesInTik::showRows(Recordset rows) {
  DataIndex->setRecordset(std::move(rows));
  makeCurrent(DataIndex->rowCount() > 0 ? 0 : -1);
}

// A negative row clears the current cell, after which currentRow gives -1.
void PartiesInTik::makeCurrent(int row) {
  if (row < 0) {
    DBGridIndex->setCurrentIndex({});
    return;
  }
  DBGridIndex->setCurrentIndex(DataIndex->index(row, 0));
  DBGridIndex->scrollTo(DataIndex->index(row, 0));
}

int PartiesInTik::currentRow() const {
  const QModelIndex index = DBGridIndex->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// The first parameter must be the file number, because SortBy does not reuse this SQL but queries
// by listTik_. With no parameters, value(0) is invalid and listTik_ becomes empty.
void PartiesInTik::setListQuery(const QString& path, const QString& sql, const QVariantList& params) {
  listTik_ = params.value(0).toString();
  runReported([&] { showRows(OpenQuery(path, sql, params)); });
}

void PartiesInTik::setGridCaption(const QString& caption) {
  gridCaption_->setText(caption);
  gridCaption_->setVisible(!caption.isEmpty());
}

// Positions outside the four columns, such as -1 or 4, are ignored and the rows stay.
void PartiesInTik::SortBy(int item) {
  if (item < 0 || item >= kSortColumns.size()) return;
  runReported([&] { showRows(PartiesOfFile(kind_, listTik_, kSortColumns.at(item))); });
}

// An empty list leaves the window open and hands nothing over. Without a current row the first one
// is taken.
void PartiesInTik::ChooseRow() {
  if (DataIndex->rowCount() == 0) return;
  const int row = currentRow();
  hand(DataIndex->recordsetAt(row < 0 ? 0 : row));
}

bool PartiesInTik::eventFilter(QObject* watched, QEvent* event) {
  return HandleListWindowKey(this, watched, event, DBGridIndex, [this] { ChooseRow(); });
}

// Escape goes through close, so closeEvent runs just as it does for the cancel button.
void PartiesInTik::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

void PartiesInTik::closeEvent(QCloseEvent* event) {
  FocusPickBox(this);
  event->accept();
}

FormHiavimInTik::FormHiavimInTik(QWidget* parent)
    : PartiesInTik(PartyKind::Hiav, u"FormHiavimInTik"_s, u"חייבים בתיק"_s, u"מס' חייב"_s, parent) {}

// The calling form is recognised by its objectName, so renaming one of these objects would cut the
// hand-over. With any other caller, or none, nothing is written and the list stays open.
void FormHiavimInTik::hand(const Recordset& row) {
  const QString caller = PvsForm ? PvsForm->objectName() : QString();
  if (caller == u"FormHiavim"_s) {
    // The debtor chosen is the one the window then holds: its OK updates that debtor only.
    auto* form = qobject_cast<FormHiavim*>(PvsForm.data());
    // Closing first lets closeEvent's FocusPickBox run before the form is filled with the new
    // debtor.
    close();
    // The form's own opener is passed back to it, so choosing another debtor does not make this
    // list its opener.
    form->OpenForUpdate(form->PvsForm.data(), row);
  } else if (caller == u"FormPeolot"_s) {
    writeInto(PvsForm->findChild<QLineEdit*>(u"MaskEdBoxPeolot(2)"_s),
              codeKey(row.text(u"NUMINTIK"_s), u"00"_s));
    if (auto* label = PvsForm->findChild<QLabel*>(u"LabelHiav"_s))
      label->setText(row.text(u"FNAME"_s) + u' ' + row.text(u"LNAME"_s));
    close();
  } else if (caller == u"FormTfasim"_s) {
    // The chooser keeps the debtor in its public HiavNum and shows it in its debtor box.
    PvsForm->setProperty("HiavNum", row.text(u"NUMINTIK"_s));
    // If the form has no box of this name, pickBox supplies the target instead.
    QLineEdit* box = PvsForm->findChild<QLineEdit*>(u"MaskEdBoxHiav(0)"_s);
    writeInto(box ? box : pickBox(this), row.text(u"NUMINTIK"_s));
    close();
  }
}

FormZocimInTik::FormZocimInTik(QWidget* parent)
    : PartiesInTik(PartyKind::Zoci, u"FormZocimInTik"_s, u"זוכים בתיק"_s, u"מס' זוכה"_s, parent) {}

// Unlike the debtor list, this does not look at the caller: the row goes to the loaded FormZocim,
// and if there is none the list only closes.
void FormZocimInTik::hand(const Recordset& row) {
  FormZocim* form = loadedForm<FormZocim>();
  close();
  if (form) form->OpenForUpdate(form->PvsForm.data(), row);
}

namespace {

// An empty tikNum means the current file, resolved once at opening. The number is the query's
// first parameter, the place where setListQuery reads it, so later sorting stays with that file
// even if the current one changes.
void openPartiesInTik(PartyKind kind, PickerForm* list, QWidget* caller, QLineEdit* box, const QString& tikNum) {
  OpenIndexOnQuery(ctx().paths.MainMdbPath, partiesOfFileSql(kind), {tikNum.isEmpty() ? ctx().file.CurTikNum : tikNum},
                   list, caller, box);
}

}  // namespace

void OpenHiavimInTik(QWidget* caller, QLineEdit* box, const QString& tikNum) {
  openPartiesInTik(PartyKind::Hiav, formInstance<FormHiavimInTik>(), caller, box, tikNum);
}

void OpenZocimInTik(QWidget* caller, QLineEdit* box, const QString& tikNum) {
  openPartiesInTik(PartyKind::Zoci, formInstance<FormZocimInTik>(), caller, box, tikNum);
}

}  // namespace gvia
