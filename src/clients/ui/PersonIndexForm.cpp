/*
 * Runs a search window over one person table: the key chosen in ComboFind decides the index that
 * orders the grid and the frame of boxes that is shown. A pause in typing, the find button and
 * Enter in a search box lead to seekTyped, which turns the boxes into key values and makes the row
 * found current. OK, a double click or Enter in the grid hands the current row to routeChoice,
 * which decides whether the window closes. Reordering and seeking depend on the shared
 * ctx().pick.LakohTableName: while it names another table, they do nothing.
 */
#include "clients/ui/PersonIndexForm.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ui/Pickers.h"
#include "core/data/DataAccess.h"
#include "core/data/IndexPager.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The position ties the parts together: entry i here, spec.keyCaptions[i], Frame[i] and case i in
// seekTyped are the same key. Position 2, for example, is index ID, Frame[2] and MaskEdBoxID, so a
// change of order must be made in all of them.
const QString kIndexes[4] = {u"LNAME_FNAME"_s, u"PrimaryKey"_s, u"ID"_s, u"CITY"_s};
const QStringList kHidden{u"STNUM"_s,   u"CITY"_s, u"MIKUD"_s,  u"POB"_s,   u"POBZIP"_s,
                          u"TEL1"_s,    u"TEL2"_s, u"TEL3"_s,   u"BANK"_s,  u"SNIF"_s,
                          u"HISHBON"_s, u"REM"_s,  u"SIMON1"_s, u"SIMON2"_s};


}  // namespace

PersonIndexForm::PersonIndexForm(const PersonIndexSpec& spec, QWidget* parent)
    : PickerForm(parent), spec_(spec) {
  setObjectName(spec.objectName);
  setWindowTitle(spec.caption);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* findRow = new QHBoxLayout;
  findRow->addWidget(new QLabel(u"חפש לפי :"_s, this));
  ComboFind = new QComboBox(this);
  ComboFind->setObjectName(u"ComboFind"_s);
  // The captions go in by position, so the combo's current index serves directly as the key
  // number.
  for (const QString& caption : spec.keyCaptions) ComboFind->addItem(caption);
  findRow->addWidget(ComboFind);
  ToolbarFind = new QToolBar(this);
  ToolbarFind->setObjectName(u"ToolbarFind"_s);
  QAction* findAction = ToolbarFind->addAction(u"חפש"_s);
  findRow->addWidget(ToolbarFind);
  layout->addLayout(findRow);

  for (int i = 0; i < 4; ++i) {
    Frame[i] = new QGroupBox(spec.frameCaptions[i], this);
    Frame[i]->setObjectName(u"%1(%2)"_s.arg(spec.framePrefix).arg(i));
    layout->addWidget(Frame[i]);
  }
  auto* nameRow = new QHBoxLayout(Frame[0]);
  TextLName = new QLineEdit(Frame[0]);
  TextLName->setObjectName(u"TextLName"_s);
  TextLName->setMaxLength(15);
  TextFName = new QLineEdit(Frame[0]);
  TextFName->setObjectName(u"TextFName"_s);
  TextFName->setMaxLength(15);
  nameRow->addWidget(new QLabel(u"משפחה :"_s, Frame[0]));
  nameRow->addWidget(TextLName);
  nameRow->addWidget(new QLabel(u"פרטי :"_s, Frame[0]));
  nameRow->addWidget(TextFName);
  auto* numRow = new QHBoxLayout(Frame[1]);
  MaskEdBoxNum = new MaskEdBox(Frame[1]);
  MaskEdBoxNum->setObjectName(u"MaskEdBoxNum"_s);
  MaskEdBoxNum->setMask(u"######"_s);
  MaskEdBoxNum->setFormat(u"000000"_s);
  numRow->addWidget(new QLabel(spec.numLabel, Frame[1]));
  numRow->addWidget(MaskEdBoxNum);
  auto* idRow = new QHBoxLayout(Frame[2]);
  MaskEdBoxID = new MaskEdBox(Frame[2]);
  MaskEdBoxID->setObjectName(u"MaskEdBoxID"_s);
  MaskEdBoxID->setMask(u"#########"_s);
  MaskEdBoxID->setFormat(u"000000000"_s);
  idRow->addWidget(new QLabel(u"ת.ז. :"_s, Frame[2]));
  idRow->addWidget(MaskEdBoxID);
  auto* cityRow = new QHBoxLayout(Frame[3]);
  ComboCity = new QComboBox(Frame[3]);
  ComboCity->setObjectName(u"ComboCity"_s);
  ComboCity->setEditable(true);
  // A town that is not in the list can be typed and sought; NoInsert keeps Enter from adding it to
  // the list.
  ComboCity->setInsertPolicy(QComboBox::NoInsert);
  cityRow->addWidget(new QLabel(u"שם עיר/ישוב :"_s, Frame[3]));
  cityRow->addWidget(ComboCity);
  // Only the name frame stays visible, matching the key 0 selected at the end of the constructor.
  for (int i = 1; i < 4; ++i) Frame[i]->hide();

  GridCaption = new QLabel(this);
  GridCaption->setObjectName(u"DBGridIndexCaption"_s);
  layout->addWidget(GridCaption);
  // From the grid's right edge: the number first, then the names, the identity and the town,
  // so that read from the left they run town, identity, names, number.
  QList<ListColumn> columns{{u"NUM"_s, spec.numHeading, {}},
                            {u"LNAME"_s, u"משפחה"_s, {}},
                            {u"FNAME"_s, u"פרטי"_s, {}},
                            {u"ID"_s, u"ת.ז."_s, {}},
                            {u"CITY"_s, u"עיר"_s, {}}};
  // These follow the five displayed columns, which is what lets the loop below hide the columns
  // from position 5 on.
  for (const QString& hidden : kHidden) columns.append({hidden, hidden, {}});
  DataIndex = new IndexPageModel(columns, this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridIndex);
  DBGridIndex->setStyleSheet(u"QTableView { color: blue; background: white; }"_s);
  const int widths[5] = {1058, 2731, 2731, 1588, 1778};
  // Integer division: 1058 / 15 gives 70 pixels and 2731 / 15 gives 182.
  for (int c = 0; c < 5; ++c) DBGridIndex->setColumnWidth(c, widths[c] / 15);
  for (int c = 5; c < columns.size(); ++c) DBGridIndex->setColumnHidden(c, true);
  DataIndex->followScrolling(DBGridIndex);
  layout->addWidget(DBGridIndex);

  layout->addLayout(OkCancelRow(this, CmdOk, CmdCancel));

  // QComboBox::activated comes from a choice by the user, not from setCurrentIndex, so code that
  // sets the key must call ComboFindClick itself.
  connect(ComboFind, &QComboBox::activated, this, [this] { ComboFindClick(); });
  connect(findAction, &QAction::triggered, this, &PersonIndexForm::Find);
  connect(CmdOk, &QPushButton::clicked, this, &PersonIndexForm::Choose);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridIndex, &QTableView::doubleClicked, this, &PersonIndexForm::Choose);
  TimerTyping = followTyping(this, {TextLName, TextFName, MaskEdBoxNum, MaskEdBoxID, ComboCity->lineEdit()},
                             [this] { FindAsTyped(); });
  FieldNavigation* navigation = FieldNavigation::Install(this);
  for (QLineEdit* box : {static_cast<QLineEdit*>(MaskEdBoxNum), TextFName}) FieldNavigation::keepEnter(box);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == TextLName || field == TextFName) LoadKeyboardLayout(kHebrewLayout);
  });
  // findChildren reaches the widgets that exist at this moment, nested ones included. A widget
  // created later needs its own installEventFilter before eventFilter sees its keys.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

  // The grid in name order, whatever table the search serves now.
  runReported([&] {
    DataIndex->setPager(
        std::make_unique<IndexPager>(Database::open(ctx().paths.MainMdbPath), spec_.table, kIndexes[0]));
    makeCurrent(DataIndex->rowCount() > 0 ? 0 : -1);
  });
  ComboFind->setCurrentIndex(0);
  // Called by hand because setCurrentIndex does not emit activated. When the shared table name is
  // another one it returns at once, and the pager set above stays in place.
  ComboFindClick();
  runReported([&] {
    const Recordset cities =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT CITY FROM CITY ORDER BY CITY, rowid"_s);
    for (const QVariantList& row : cities.rows()) ComboCity->addItem(row.first().toString());
  });
  // Filling an empty combo selects its first item, so the selection is cleared here. The prompt
  // must be set afterwards, since clearing the selection also clears the edit text.
  ComboCity->setCurrentIndex(-1);
  ComboCity->setEditText(u"בחר מתוך רשימה"_s);
  PlaceAtTopCentre(this);
}

// Compared anew on each call, because the shared table name can change while this window is open.
bool PersonIndexForm::serving() const { return ctx().pick.LakohTableName == spec_.table; }

// With no selection the index is -1, which qBound turns into 0, the name order.
QString PersonIndexForm::indexName() const { return kIndexes[qBound(0, ComboFind->currentIndex(), 3)]; }

int PersonIndexForm::currentRow() const {
  const QModelIndex index = DBGridIndex->currentIndex();
  return index.isValid() ? index.row() : -1;
}

// A negative row clears the current cell, which is how callers handle an empty grid.
void PersonIndexForm::makeCurrent(int row) {
  if (row < 0) {
    DBGridIndex->setCurrentIndex({});
    return;
  }
  DBGridIndex->setCurrentIndex(DataIndex->index(row, 0));
  DBGridIndex->scrollTo(DataIndex->index(row, 0));
}

void PersonIndexForm::ComboFindClick() {
  if (!serving()) return;
  const int key = ComboFind->currentIndex();
  if (key < 0 || key > 3) return;
  runReported([&] {
    // A new pager replaces the old one, so the grid starts again from its first row in the new
    // order.
    DataIndex->setPager(std::make_unique<IndexPager>(Database::open(ctx().paths.MainMdbPath),
                                                     ctx().pick.LakohTableName, kIndexes[key]));
    makeCurrent(DataIndex->rowCount() > 0 ? 0 : -1);
  });
  for (int i = 0; i < 4; ++i) Frame[i]->setVisible(i == key);
  // During construction the window is not yet visible, and the focus is left alone.
  if (!isVisible()) return;
  // The town key is handled here because focusSearchKey covers just the three keys whose first box
  // is a line edit.
  if (key == 3) {
    ComboCity->setFocus(Qt::OtherFocusReason);
    ComboCity->lineEdit()->selectAll();
  } else {
    focusSearchKey();
  }
}

void PersonIndexForm::focusSearchKey() {
  QLineEdit* boxes[3] = {TextLName, MaskEdBoxNum, MaskEdBoxID};
  const int key = ComboFind->currentIndex();
  if (key < 0 || key > 2) return;
  boxes[key]->setFocus(Qt::OtherFocusReason);
  SelectAllText(boxes[key]);
}

void PersonIndexForm::setGridCaption(const QString& caption) { GridCaption->setText(caption); }

void PersonIndexForm::Find() {
  // Stops a pending typing pause, which would otherwise repeat the same search after the focus has
  // moved to the grid.
  TimerTyping->stop();
  seekTyped();
  DBGridIndex->setFocus(Qt::OtherFocusReason);
}

void PersonIndexForm::FindAsTyped() {
  TimerTyping->stop();
  seekTyped();
}

// Builds the key values in the column order of the chosen index and seeks them; the name key
// passes two values, last name then first name, and the others one.
void PersonIndexForm::seekTyped() {
  if (!serving()) return;
  const int key = ComboFind->currentIndex();
  QVariantList keys;
  switch (key) {
    case 0: {
      const QString last = TextLName->text();
      const QString first = TextFName->text();
      keys << last << first;
      break;
    }
    case 1:
      // An empty box is sought as 0 rather than as an empty key.
      keys << codeKey(MaskEdBoxNum->displayText().trimmed().isEmpty() ? u"0"_s : MaskEdBoxNum->displayText(),
                      u"000000"_s);
      break;
    case 2: {
      const QString typed =
          codeKey(MaskEdBoxID->displayText().trimmed().isEmpty() ? u"0"_s : MaskEdBoxID->displayText(),
                  u"000000000"_s);
      // An identity number stored without its leading zeros (taken in from elsewhere) is found as
      // itself: the seek goes to the stored text of the number typed, when one holds it.
      QString stored = typed;
      // stored starts as the typed number, so a lookup that fails still leaves a usable key.
      runReported([&] { stored = StoredIdentity(Database::open(ctx().paths.MainMdbPath), spec_.table, typed); });
      keys << stored;
      break;
    }
    case 3:
      keys << ComboCity->currentText();
      break;
    default:
      break;
  }
  if (!keys.isEmpty()) {
    std::optional<int> row;
    // When the seek fails or finds no row, the current row stays where it was.
    if (runReported([&] { row = DataIndex->seek(keys); }) && row) makeCurrent(*row);
  }
}

void PersonIndexForm::Choose() {
  if (DataIndex->rowCount() == 0) return;
  const int row = currentRow();
  // With no current row the first one is chosen; the check above ensures that it exists.
  Recordset chosen = DataIndex->recordsetAt(row < 0 ? 0 : row);
  if (routeChoice(chosen)) close();
}

bool PersonIndexForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_Escape) {
    close();
    return true;
  }
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  if (watched == DBGridIndex) {
    Choose();
    return true;
  }
  // TextLName is absent from this list, so Enter there is not taken as a search and goes on to the
  // usual handling.
  if (watched == TextFName || watched == MaskEdBoxNum || watched == MaskEdBoxID || watched == ComboCity ||
      watched == ComboCity->lineEdit()) {
    Find();
    return true;
  }
  return false;
}

// The event filter sits on the child widgets; this covers Escape when the key reaches the window
// itself.
void PersonIndexForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  PickerForm::keyPressEvent(event);
}

}  // namespace gvia
