/*
 * Shows and edits the property behind a mortgage file through two separate write paths. A cell
 * edited in either list is saved at once, through cellChanged and cellEdited, while the property
 * kind and the free description wait for CmdOk_Click. The constructor puts the file number in
 * LabelTik before anything is read, because the queries and saves take the file from that label.
 * The loading_ flag marks changes made by the code itself, so that cellEdited doesn't write them
 * back. held_ and typed_ keep the row as read and the boxes as shown, and keepTypedProperty uses
 * both when a save finds the row changed or gone.
 */
#include "finance/ui/FormMeshkntaNekhes.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/ui/ChangedRowTakeIn.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReportError.h"
#include "core/ui/TypedWork.h"
#include "files/ui/FileLinks.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The cell's text as stored, beside the row's id (Qt::UserRole).
constexpr int kStoredRole = Qt::UserRole + 1;

// One column of a list: the database field, its heading and the longest text it takes, in
// characters. The length is applied twice, as the limit of the cell's editor and again in
// cellEdited before the write.
struct GridColumn {
  QString field, heading;
  int length;
};

// The position in this list is the grid's column number: reload, LengthDelegate and cellEdited all
// look a field up by it. Reordering the entries moves the columns, and the keyboard choice that
// treats vehicle column 1 as the Hebrew one must move with them.
QList<GridColumn> columnsOf(PropertyList list) {
  // A vehicle number has up to eight digits.
  if (list == PropertyList::Vehicles) return {{u"NUM"_s, u"מספר הרכב"_s, 8}, {u"TYPE"_s, u"סוג הרכב"_s, 15}};
  return {{u"GUSH"_s, u"גוש"_s, 5},
          {u"HELKA"_s, u"מס' חלקה"_s, 5},
          {u"TAT_HELKA"_s, u"תת חלקה"_s, 5},
          {u"HELEK_1"_s, u"חלק 1"_s, 7},
          {u"HELEK_2"_s, u"חלק 2"_s, 7}};
}

// Enter's step in a list: the next column, after the last one the next row's first.
void nextCell(QTableWidget* grid) {
  // With the two vehicle columns and two rows, the steps go from (0,0) to (0,1), (1,0) and (1,1).
  // On the last cell neither branch applies and the current cell stays; no row is added.
  const int row = grid->currentRow(), col = grid->currentColumn();
  if (col < grid->columnCount() - 1)
    grid->setCurrentCell(row, col + 1);
  else if (row < grid->rowCount() - 1)
    grid->setCurrentCell(row + 1, 0);
}

// A list whose Enter that ends the typing of a cell keeps the value and moves on as Enter on
// the cell does (the cell's editor takes that Enter before the grid sees it). A typing ended
// by moving to another cell (a click, an arrow) stays where it went.
class PropertyGrid : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

  // Whether the focus is coming back from a cell's editor as it closes, not entering the list.
  bool closingEditor() const { return closingEditor_; }

 protected:
  // Remembers which cell an editor was really opened on. The base class reports false when the
  // trigger opens none, and the earlier index is then kept.
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    const bool editing = QTableWidget::edit(index, trigger, event);
    if (editing) edited_ = index;
    return editing;
  }
  // Closing an editor hands the focus back to the grid inside the base call, so closingEditor_ has
  // to be set around exactly that call. The form's event filter reads the flag at that moment;
  // otherwise it would take the returning focus for an entry into the list and jump to column 0.
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
    closingEditor_ = true;
    QTableWidget::closeEditor(editor, hint);
    closingEditor_ = false;
    // Enter in a line editor closes it with SubmitModelCache. The step is taken only while the
    // current cell is still the edited one, so a current cell that has already moved isn't moved a
    // second time.
    if (hint == QAbstractItemDelegate::SubmitModelCache && currentIndex() == edited_) nextCell(this);
  }

 private:
  // A persistent index follows its row and turns invalid when the row is removed. If committing a
  // value makes cellEdited reload the grid, it doesn't end up pointing at another row's cell.
  QPersistentModelIndex edited_;
  bool closingEditor_ = false;
};

// A cell's editor takes no more characters than the cell's column holds: what is typed is what
// is stored, never cut afterwards.
class LengthDelegate : public QStyledItemDelegate {
 public:
  // The columns must be those of the list the grid shows, since createEditor matches them to cells
  // by column number alone.
  LengthDelegate(QList<GridColumn> columns, QObject* parent)
      : QStyledItemDelegate(parent), columns_(std::move(columns)) {}
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    // The limit can be set only on a line edit; any other kind of editor, or a column beyond the
    // list, is passed on unchanged.
    if (auto* box = qobject_cast<QLineEdit*>(editor); box && index.column() < columns_.size())
      box->setMaxLength(columns_.at(index.column()).length);
    return editor;
  }

 private:
  QList<GridColumn> columns_;
};

QTableWidget* makeGrid(PropertyList list, const QString& name) {
  auto* grid = new PropertyGrid;
  // A view doesn't take ownership of its delegate, so the grid is made the delegate's parent and
  // destroys it along with itself.
  grid->setItemDelegate(new LengthDelegate(columnsOf(list), grid));
  grid->setObjectName(name);
  const QList<GridColumn> columns = columnsOf(list);
  grid->setColumnCount(int(columns.size()));
  QStringList headings;
  for (const GridColumn& c : columns) headings << c.heading;
  grid->setHorizontalHeaderLabels(headings);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

}  // namespace

FormMeshkntaNekhes::FormMeshkntaNekhes(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormMeshkntaNekhes"_s);
  setWindowTitle(u"תיק משכנתא - עדכון פרטי סוג הנכס"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(u"פרטי סוג הנכס"_s));

  auto* top = new QHBoxLayout;
  LabelTik = new QLabel;
  LabelTik->setObjectName(u"LabelTik"_s);
  top->addWidget(new QLabel(u"מס' תיק :"_s));
  top->addWidget(LabelTik);
  ComboSugNekhes = new QComboBox;
  ComboSugNekhes->setObjectName(u"ComboSugNekhes"_s);
  ComboSugNekhes->addItems({u"בחר את סוג הנכס"_s, u"1 - לרכב"_s, u"2 - למקרקעין"_s, u"3 - אחר"_s});
  top->addWidget(new QLabel(u"סוג הנכס :"_s));
  top->addWidget(ComboSugNekhes);
  column->addLayout(top);

  // Builds one list's frame and fills the form's member pointers through the reference parameters.
  // The slots capture only this and the list by value, since they run long after these references
  // are gone.
  auto listFrame = [&](PropertyList list, const QString& caption, const QString& suffix, QTableWidget*& grid,
                       QLabel*& gridCaption, QPushButton*& add, QPushButton*& del) {
    auto* frame = new QGroupBox(caption);
    frame->setObjectName(u"Frame"_s + suffix);
    auto* inner = new QVBoxLayout(frame);
    gridCaption = new QLabel;
    gridCaption->setObjectName(u"Caption"_s + suffix);
    inner->addWidget(gridCaption);
    grid = makeGrid(list, u"DBGrid"_s + suffix);
    inner->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    add = new QPushButton(u"הוספה - F5"_s);
    add->setObjectName(u"CmdAdd"_s + suffix);
    del = new QPushButton(u"מחיקה-Del"_s);
    del->setObjectName(u"CmdDel"_s + suffix);
    for (QPushButton* b : {add, del}) {
      b->setAutoDefault(false);
      buttons->addWidget(b);
    }
    inner->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this, list] { AddRow(list); });
    connect(del, &QPushButton::clicked, this, [this, list] { DeleteRow(list); });
    // This signal also comes when code changes a cell's text or data, not just when the user
    // types. cellEdited tells the two apart by loading_.
    connect(grid, &QTableWidget::cellChanged, this,
            [this, list](int row, int col) { cellEdited(list, row, col); });
    connect(grid, &QTableWidget::currentCellChanged, this, [this, list](int, int col) {
      setCaption(list);
      const bool hebrew = list == PropertyList::Vehicles && col == 1;
      LoadKeyboardLayout(hebrew ? kHebrewLayout : kEnglishLayout);
    });
    grid->installEventFilter(this);
    column->addWidget(frame);
    return frame;
  };
  FrameRchv = listFrame(PropertyList::Vehicles, u"לרכב"_s, u"Rchv"_s, DBGridRchv, CaptionRchv, CmdAddRchv,
                        CmdDelRchv);
  FrameMikarkin = listFrame(PropertyList::RealEstate, u"למקרקעין"_s, u"Mikarkin"_s, DBGridMikarkin,
                            CaptionMikarkin, CmdAddMikarkin, CmdDelMikarkin);
  FrameAher = new QGroupBox(u"נכס אחר"_s);
  FrameAher->setObjectName(u"FrameAher"_s);
  auto* other = new QVBoxLayout(FrameAher);
  TextNechesAher = new QLineEdit;
  TextNechesAher->setObjectName(u"TextNechesAher"_s);
  TextNechesAher->setMaxLength(255);
  other->addWidget(TextNechesAher);
  column->addWidget(FrameAher);

  auto* buttons = new QHBoxLayout;
  CmdOk = new QPushButton(u"אישור"_s);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  column->addLayout(buttons);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget*) { LoadKeyboardLayout(kHebrewLayout); });
  connect(ComboSugNekhes, &QComboBox::currentIndexChanged, this, [this] { kindChosen(); });
  connect(CmdOk, &QPushButton::clicked, this, &FormMeshkntaNekhes::CmdOk_Click);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);

  // The combo already stands at 0 once its items are added, so setting 0 again sends no signal.
  // kindChosen is therefore called directly below, to hide the three frames before any stored kind
  // is known.
  ComboSugNekhes->setCurrentIndex(0);
  LabelTik->setText(ctx().file.CurTikNum);
  kindChosen();
  runReported([this] {
    // Both lists are read whatever the kind, so changing the kind later only shows another frame
    // and needs no new query.
    reload(PropertyList::Vehicles, 0);
    reload(PropertyList::RealEstate, 0);
    showProperty();
  });
  // Taken after showProperty, so that the stored values count as shown and not as typed.
  typed_.shown({ComboSugNekhes, TextNechesAher});
  PlaceAtTopCentre(this);
}

// Also serves as the refresh step of keepTypedProperty, which is why it first drops held_ and
// clears both boxes: nothing of an earlier reading may remain if the row is gone or its fields are
// null.
void FormMeshkntaNekhes::showProperty() {
  const std::optional<Recordset> row = FindMeshknt(LabelTik->text());
  held_.reset();
  ComboSugNekhes->setCurrentIndex(0);
  TextNechesAher->clear();
  if (!row) return;
  held_ = HeldProperty(*row);
  if (!row->isNull(u"NECHES_K"_s)) {
    const int kind = row->value(u"NECHES_K"_s).toInt();
    // The stored kind is the combo's index: 1 vehicle, 2 real estate, 3 other. With four entries,
    // a stored 4 or a negative number fails the test and leaves the prompt at index 0.
    if (kind >= 0 && kind < ComboSugNekhes->count()) ComboSugNekhes->setCurrentIndex(kind);
  }
  if (!row->isNull(u"FILLER"_s)) TextNechesAher->setText(row->text(u"FILLER"_s));
}

QTableWidget* FormMeshkntaNekhes::gridOf(PropertyList list) const {
  return list == PropertyList::Vehicles ? DBGridRchv : DBGridMikarkin;
}

// At the prompt (index 0) no frame is visible. Hiding a frame doesn't empty it, so a user who
// switches kinds and back finds the same rows and text.
void FormMeshkntaNekhes::kindChosen() {
  const int kind = ComboSugNekhes->currentIndex();
  FrameRchv->setVisible(kind == 1);
  FrameMikarkin->setVisible(kind == 2);
  FrameAher->setVisible(kind == 3);
}

void FormMeshkntaNekhes::setCaption(PropertyList list) {
  if (list == PropertyList::Vehicles)
    CaptionRchv->setText(u"רכבים סה'כ: "_s + QString::number(DBGridRchv->rowCount()));
  else
    CaptionMikarkin->setText(u"פרטי מקרקעין סה'כ: "_s + QString::number(DBGridMikarkin->rowCount()));
}

// Rebuilds the grid from the database. The item pointers and row numbers held before the call are
// no longer valid after it, as setRowCount(0) destroys the items.
void FormMeshkntaNekhes::reload(PropertyList list, int current) {
  QTableWidget* grid = gridOf(list);
  const QList<GridColumn> columns = columnsOf(list);
  loading_ = true;
  grid->setRowCount(0);
  int row = 0;
  for (Recordset rows = PropertyRows(list, LabelTik->text()); !rows.eof(); rows.moveNext(), ++row) {
    grid->insertRow(row);
    for (int c = 0; c < columns.size(); ++c) {
      auto* item = new QTableWidgetItem(rows.text(columns.at(c).field));
      // The id is repeated in the row's cells so that cellEdited can read it from whichever cell
      // changed, and DeleteRow from column 0.
      item->setData(Qt::UserRole, rows.value(u"rowid"_s));
      item->setData(kStoredRole, rows.text(columns.at(c).field));
      grid->setItem(row, int(c), item);
    }
  }
  loading_ = false;
  // With three rows and the default -1 the last one, row 2, becomes current; the constructor
  // passes 0 for the first. An empty list has no cell to select, so the caption is set separately
  // below.
  if (grid->rowCount() > 0) grid->setCurrentCell(current < 0 ? grid->rowCount() - 1 : current, 0);
  setCaption(list);
}

void FormMeshkntaNekhes::cellEdited(PropertyList list, int row, int column) {
  if (loading_) return;
  QTableWidgetItem* item = gridOf(list)->item(row, column);
  if (!item) return;
  const GridColumn field = columnsOf(list).at(column);
  // Copied before the save, because the reload in the branch for a missing row destroys the item
  // this text came from.
  const QString text = item->text();
  if (text.size() > field.length) {
    // The editor takes no more than the column holds; a longer value put into the cell otherwise
    // is refused whole rather than stored cut, and the cell shows what is stored.
    loading_ = true;
    // Putting the text back raises cellChanged again; under loading_ the nested call returns at
    // once instead of writing.
    item->setText(item->data(kStoredRole).toString());
    loading_ = false;
    MsgRtl(u"%1 \"%2\" ארוך מ-%3 תווים ולא נשמר."_s.arg(field.heading, text).arg(field.length),
           u"פרטי נכסים"_s, msg::Exclamation);
    return;
  }
  const SaveRun run = runHeldSave([&] {
    const Database db = Database::open(ctx().paths.MainMdbPath);
    // The row of the grid's file only: an id that another file's row took over is refused.
    db.updateRow(propertyTable(list), item->data(Qt::UserRole).toLongLong(),
                 {{field.field, text.isEmpty() ? QVariant() : QVariant(text)}},
                 {{u"TIKNUM"_s, LabelTik->text()}});
  });
  if (run == SaveRun::RecordChanged) {
    // The row was deleted meanwhile at another workstation: the typed value may go into a new
    // row of the file, or the grid shows what is stored.
    const bool asNew = StageAndShowMsg(GoneElsewhereText({}) + u"\nלהוסיף לתיק שורה חדשה עם מה שהקלדת?"_s,
                                       msg::YesNo | msg::Exclamation | msg::Rtl, u"עדכון רשומה"_s) == MsgYes;
    std::optional<QString> added;
    // If adding fails, the grid is left as it is, with the typed text still in its cell. After a
    // refusal, or when the list can take no more rows, added stays empty and the reload shows the
    // stored rows.
    if (asNew && !runReported([&] { added = AddPropertyRow(list, LabelTik->text()); })) return;
    runReported([&] { reload(list); });
    QTableWidget* grid = gridOf(list);
    // The new row stands last; the typed value goes into its cell, and is written from there.
    if (added && grid->rowCount() > 0) grid->item(grid->rowCount() - 1, column)->setText(text);
    return;
  }
  if (run == SaveRun::Saved) {
    // Changing item data raises cellChanged just as changing its text does, so without the flag
    // the same value would be saved again. A failed run skips this block, and kStoredRole keeps
    // the last value known to be stored.
    loading_ = true;
    item->setData(kStoredRole, text);
    loading_ = false;
  }
}

// An empty number without an error means the list is full, which gets its own message. Otherwise
// the reload moves to the last row, ready for typing.
void FormMeshkntaNekhes::AddRow(PropertyList list) {
  std::optional<QString> number;
  if (!runReported([&] { number = AddPropertyRow(list, LabelTik->text()); })) return;
  if (!number) {
    StageAndShowMsg(u"ניתן לרשום עד 99 שורות ברשימה זו."_s, msg::OkOnly | msg::Exclamation | msg::Rtl,
                    u"הוספת רשומה"_s);
  } else {
    runReported([&] { reload(list); });
  }
  gridOf(list)->setFocus();
}

void FormMeshkntaNekhes::DeleteRow(PropertyList list) {
  QTableWidget* grid = gridOf(list);
  const int row = grid->currentRow();
  // The row test comes first, so the question is never asked without a row to delete. Both a
  // refusal and a missing row go to the else branch, which deletes nothing but has the file's rows
  // renumbered.
  if (grid->rowCount() > 0 && row >= 0 &&
      StageAndShowMsg(u"האם את/ה בטוח/ה שברצונך למחוק רשומה זו?"_s, msg::YesNo | msg::Question | msg::Rtl,
                      u"מחיקת רשומה"_s) == MsgYes) {
    // Read before the reload below, which replaces the items. The id picks the row to delete,
    // since a grid position says nothing about the database.
    const qint64 rowid = grid->item(row, 0)->data(Qt::UserRole).toLongLong();
    runReported([&] { DeletePropertyRow(list, LabelTik->text(), rowid); });
  } else {
    runReported([&] { RenumberPropertyRows(list, LabelTik->text()); });
  }
  runReported([&] { reload(list); });
  grid->setFocus();
}

// Saves the kind and the description; the lists have no part in it. The description is handed over
// whatever kind is chosen, even while its frame is hidden.
void FormMeshkntaNekhes::CmdOk_Click() {
  const int kind = ComboSugNekhes->currentIndex();
  if (kind <= 0) {
    StageAndShowMsg(u"לא בחרת סוג הנכס !"_s, msg::OkOnly | msg::Critical | msg::Rtl, u"פרטי נכסים"_s);
    ComboSugNekhes->setFocus();
    return;
  }
  bool saved = false;
  const SaveRun run =
      runHeldSave([&] { saved = SaveMeshkntProperty(LabelTik->text(), kind, TextNechesAher->text(), held_); });
  // After a failure the window stays open with its boxes untouched, so OK can be pressed again. A
  // run that completes but leaves saved false is treated below like a changed record.
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged || !saved) {
    keepTypedProperty();
    return;
  }
  StageAndShowMsg(u"פרטי הנכסים נשמרו בהצלחה!"_s, msg::OkOnly | msg::Information | msg::Rtl, u"פרטי נכסים"_s);
  close();
}

// The property is taken in as it stands now, what was typed kept over it, and the next OK saves
// it; a row deleted meanwhile leaves the typed property to be added again by the next OK.
void FormMeshkntaNekhes::keepTypedProperty() {
  std::optional<Recordset> now;
  if (!runReported([&] { now = FindMeshknt(LabelTik->text()); })) return;
  if (!now) {
    // Without this the next OK would still compare against a row that no longer exists. With held_
    // empty it saves as for a file that had no row when the window opened.
    held_.reset();
    MsgRtl(GoneElsewhereText(u"אישור יוסיף אותו מחדש."_s), u"פרטי נכסים"_s, msg::Exclamation);
    return;
  }
  const QList<ShownColumn> columns{{u"NECHES_K"_s, ComboSugNekhes, u"סוג הנכס"_s},
                                   {u"FILLER"_s, TextNechesAher, u"נכס אחר"_s}};
  // held_ is empty when the file had no row at opening and another workstation has added one
  // since; an empty HeldRow then stands for the earlier state. showProperty reads the row again
  // and so renews held_ for the next OK.
  const QString told =
      TakeInChangedRow(held_.value_or(HeldRow{}), *now, typed_, columns, [this] { showProperty(); });
  MsgRtl(told, u"פרטי נכסים"_s, msg::Exclamation);
}

// Gives the lists their focus and key handling. Returning true keeps a key from the grid's own
// handling, returning false lets the grid go on with the event.
bool FormMeshkntaNekhes::eventFilter(QObject* watched, QEvent* event) {
  const PropertyList list = watched == DBGridRchv ? PropertyList::Vehicles : PropertyList::RealEstate;
  auto* grid = qobject_cast<QTableWidget*>(watched);
  if (!grid) return false;
  if (event->type() == QEvent::FocusIn) {
    // Entering the list selects the row's first column; the focus back from a cell's editor
    // stays on the cell typed.
    if (auto* own = dynamic_cast<PropertyGrid*>(grid); own && own->closingEditor()) return false;
    // A current row of -1, meaning none yet, becomes row 0; an existing row is kept and only the
    // column goes back to the first.
    if (grid->rowCount() > 0) grid->setCurrentCell(qMax(0, grid->currentRow()), 0);
    // Needed beside the currentCellChanged handler, which stays silent when the cell selected is
    // already the current one.
    LoadKeyboardLayout(kEnglishLayout);
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() == Qt::Key_F5) {
    AddRow(list);
    return true;
  }
  if (key->key() == Qt::Key_Delete) {
    DeleteRow(list);
    return true;
  }
  if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    nextCell(grid);
    return true;
  }
  return false;
}

QString FormMeshkntaNekhes::shownTik() const { return LabelTik->text(); }

// Runs after OK and Cancel alike, since list edits are stored by then even if the window is
// cancelled. PvsForm empties itself when that form is destroyed, hence the test before its name is
// read.
void FormMeshkntaNekhes::closeEvent(QCloseEvent* event) {
  if (PvsForm && PvsForm->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard)
    fileLinks().reloadFileCard(PvsForm);
  event->accept();
}

}  // namespace gvia
