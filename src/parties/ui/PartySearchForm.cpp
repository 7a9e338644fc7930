/*
 * Shows one kind of party in a grid that pages through the table in the order of one of its
 * indexes. A search, whether by the find button, by Enter or after a pause in typing, turns the
 * chosen key into an index name and key values, and seekTo then moves the grid, changing its order
 * if needed. A change of row starts TimerParty, which fills the details below the grid from the
 * row's file number. Marks go to the database first and to the grid after that. gridIndex_ and
 * pastEnd_ hold the grid's state between these paths, and the two subclasses supply texts, names
 * and the party kind through build().
 */
#include "parties/ui/PartySearchForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "files/HozlpCheckDigit.h"
#include "core/context/AppContext.h"
#include "core/data/IndexPager.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/report/Report.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "parties/DataReportIndexZocim.h"
#include "parties/PartySearch.h"
#include "parties/ui/PartyWindows.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The values are positions, shared by the items of ComboFind, by Frames and by the focus list in
// ChooseKey. A key added or moved here has to be added or moved in those three places too.
enum Key { ByName = 0, ByFile = 1, ByHozlp = 2, ById = 3, ByCity = 4 };

// The box is set left to right because the form is right to left, and a child without its own
// direction would inherit that.
MaskEdBox* searchBox(QWidget* parent, const QString& name, const QString& mask, const QString& format) {
  auto* box = new MaskEdBox(parent);
  box->setObjectName(name);
  box->setMask(mask);
  box->setFormat(format);
  box->setLayoutDirection(Qt::LeftToRight);
  return box;
}

}  // namespace

// Stores the kind and the direction only. The widgets appear when the subclass constructor calls
// build() with its Spec, so no other method may run before that.
PartySearchForm::PartySearchForm(PartyKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  setLayoutDirection(Qt::RightToLeft);
}

// Runs once, from the subclass constructor: widgets first, then connections, then the first load.
// The load comes last because showTable and ChooseKey use the grid, the frames and the timers made
// above it.
void PartySearchForm::build(const Spec& spec) {
  setObjectName(spec.objectName);
  setWindowTitle(spec.caption);
  fileIndex_ = spec.fileIndex;
  auto* layout = new QVBoxLayout(this);

  auto* keyRow = new QHBoxLayout;
  LabelFind = new QLabel(u"חפש לפי :"_s, this);
  LabelFind->setObjectName(u"LabelFind"_s);
  ComboFind = new QComboBox(this);
  ComboFind->setObjectName(u"ComboFind"_s);
  ComboFind->addItems({spec.firstKeyItem, u"מס' תיק"_s, u"מס' הוצל\"פ"_s, u"ת.ז."_s, u"עיר/ישוב"_s});
  ToolbarFind = new QToolBar(this);
  ToolbarFind->setObjectName(u"ToolbarFind"_s);
  QAction* find = ToolbarFind->addAction(u"חפש"_s);
  find->setObjectName(u"Find"_s);
  keyRow->addWidget(LabelFind);
  keyRow->addWidget(ComboFind);
  keyRow->addWidget(ToolbarFind);
  keyRow->addStretch();
  layout->addLayout(keyRow);

  const QString frameCaptions[5] = {u"שם"_s, u"מספר תיק"_s, QString(), u"ת.ז."_s, u"עיר/ישוב"_s};
  QGridLayout* grids[5];
  for (int i = 0; i < 5; ++i) {
    Frames[i] = new QGroupBox(frameCaptions[i], this);
    Frames[i]->setObjectName(u"%1(%2)"_s.arg(spec.frameName).arg(i));
    grids[i] = new QGridLayout(Frames[i]);
    layout->addWidget(Frames[i]);
  }
  TextLName = new QLineEdit(Frames[0]);
  TextLName->setObjectName(u"TextLName"_s);
  TextFName = new QLineEdit(Frames[0]);
  TextFName->setObjectName(u"TextFName"_s);
  grids[0]->addWidget(new QLabel(u"משפחה :"_s), 0, 0);
  grids[0]->addWidget(TextLName, 0, 1);
  grids[0]->addWidget(new QLabel(u"פרטי :"_s), 1, 0);
  grids[0]->addWidget(TextFName, 1, 1);
  MaskEdBoxNum = searchBox(Frames[1], u"MaskEdBoxNum"_s, u"######"_s, u"000000"_s);
  grids[1]->addWidget(new QLabel(u"מספר :"_s), 0, 0);
  grids[1]->addWidget(MaskEdBoxNum, 0, 1);
  grids[2]->addWidget(new QLabel(u"תיק הוצל\"פ :"_s), 0, 0);
  // The four parts take 2, 5, 2 and 1 digits, ten together, which is the width of the format
  // Find_Rec gives the joined number.
  const QString masks[4] = {u"##"_s, u"#####"_s, u"##"_s, u"#"_s};
  const QString formats[4] = {u"00"_s, u"00000"_s, u"00"_s, u"0"_s};
  auto* hozlpRow = new QHBoxLayout;
  // Written as the number is, office first: left to right.
  auto* hozlpLine = new QWidget(Frames[2]);
  hozlpLine->setLayoutDirection(Qt::LeftToRight);
  hozlpLine->setLayout(hozlpRow);
  for (int i = 0; i < 4; ++i) {
    // The boxes are numbered 4 to 7, and MyMaskEdBox takes off the same 4: MyMaskEdBox(6) is
    // hozlpBoxes_[2], the third part.
    hozlpBoxes_[i] = searchBox(hozlpLine, u"MyMaskEdBox(%1)"_s.arg(i + 4), masks[i], formats[i]);
    hozlpRow->addWidget(hozlpBoxes_[i]);
  }
  grids[2]->addWidget(hozlpLine, 0, 1);
  MaskEdBoxID = searchBox(Frames[3], u"MaskEdBoxID"_s, u"#########"_s, u"000000000"_s);
  grids[3]->addWidget(new QLabel(u"ת.ז. :"_s), 0, 0);
  grids[3]->addWidget(MaskEdBoxID, 0, 1);
  ComboCity = new QComboBox(Frames[4]);
  ComboCity->setObjectName(u"ComboCity"_s);
  ComboCity->setEditable(true);
  // Without this, Enter would add the typed text to the list of towns.
  ComboCity->setInsertPolicy(QComboBox::NoInsert);
  grids[4]->addWidget(new QLabel(u"שם עיר/ישוב :"_s), 0, 0);
  grids[4]->addWidget(ComboCity, 0, 1);

  auto* caption = new QLabel(spec.gridCaption, this);
  caption->setObjectName(u"DBGridIndexCaption"_s);
  layout->addWidget(caption);
  // From the right edge: the file, the names, the identity number, the town and the marks.
  DataIndex = new IndexPageModel({{u"TIKNUM"_s, u"מס' תיק"_s, {}},
                                  {u"LNAME"_s, u"משפחה"_s, {}},
                                  {u"FNAME"_s, u"פרטי"_s, {}},
                                  {u"ID"_s, u"ת.ז."_s, {}},
                                  {u"CITY"_s, u"עיר"_s, {}},
                                  {u"SIMON1"_s, u"סימון"_s, {}},
                                  {u"SIMON2"_s, u"סימון נוסף"_s, {}}},
                                 this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridIndex = new QTableView(this);
  DBGridIndex->setObjectName(u"DBGridIndex"_s);
  DBGridIndex->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridIndex);
  DBGridIndex->horizontalHeader()->setStretchLastSection(true);
  DataIndex->followScrolling(DBGridIndex);
  layout->addWidget(DBGridIndex);

  Frame1 = new QGroupBox(spec.detailsCaption, this);
  Frame1->setObjectName(u"Frame1"_s);
  auto* details = new QGridLayout(Frame1);
  LabelParty = new QLabel(Frame1);
  LabelParty->setObjectName(spec.partyLabelName);
  LabelSogTik = new QLabel(Frame1);
  LabelSogTik->setObjectName(u"LabelSogTik"_s);
  LabelHozlp = new QLabel(Frame1);
  LabelHozlp->setObjectName(u"LabelHozlp"_s);
  details->addWidget(new QLabel(spec.partyCaption), 0, 0);
  details->addWidget(LabelParty, 0, 1);
  details->addWidget(new QLabel(u"סוג תיק :"_s), 1, 0);
  details->addWidget(LabelSogTik, 1, 1);
  details->addWidget(new QLabel(u"תיק הוצל\"פ :"_s), 2, 0);
  details->addWidget(LabelHozlp, 2, 1);
  layout->addWidget(Frame1);

  auto* bottom = new QHBoxLayout;
  CheckSimonAll = new QCheckBox(u"סמן/בטל הכל"_s, this);
  CheckSimonAll->setObjectName(u"CheckSimonAll"_s);
  auto* legend = new QLabel(
      u"סימון :  [SHIFT]   + ( ע=עיכוב , א=איחוד , ה=הסדר , מ=מוגבל , ס=סגור , רווח=ריק) ] "_s, this);
  legend->setObjectName(u"Label6"_s);
  auto* f9 = new QLabel(u"F9 = X"_s, this);
  f9->setObjectName(u"Label12"_s);
  CmdOk = new QPushButton(u"אישור"_s, this);
  CmdOk->setObjectName(u"CmdOk"_s);
  CmdCancel = new QPushButton(u"ביטול"_s, this);
  CmdCancel->setObjectName(u"CmdCancel"_s);
  for (QPushButton* b : {CmdOk, CmdCancel}) b->setAutoDefault(false);
  bottom->addWidget(CheckSimonAll);
  bottom->addWidget(legend);
  bottom->addWidget(f9);
  bottom->addStretch();
  bottom->addWidget(CmdOk);
  bottom->addWidget(CmdCancel);
  layout->addLayout(bottom);

  TimerParty = new QTimer(this);
  TimerParty->setObjectName(spec.timerName);
  // Starting a running timer only restarts it, so several row changes in a quick burst end in one
  // lookup, made after control is back in the event loop.
  TimerParty->setSingleShot(true);
  TimerParty->setInterval(1);
  connect(TimerParty, &QTimer::timeout, this, [this] {
    if (DataIndex->rowCount() == 0) return;
    runReported([this] {
      FindParty();
      FindHozlp();
    });
  });

  // The internal file card opens from here once it is in the program.
  CmdOk->setEnabled(bool(partyWindows().showFileCard));

  FieldNavigation* navigation = FieldNavigation::Install(this);
  for (MaskEdBox* box : {MaskEdBoxNum, MaskEdBoxID}) box->setFormatOnFocus(false);
  // Enter searches from these three boxes. TextLName is not among them, and ComboCity gets its
  // Enter in eventFilter.
  for (QLineEdit* box : {static_cast<QLineEdit*>(TextFName), static_cast<QLineEdit*>(MaskEdBoxNum),
                         static_cast<QLineEdit*>(MaskEdBoxID)}) {
    FieldNavigation::keepEnter(box);
    connect(box, &QLineEdit::returnPressed, this, &PartySearchForm::Find_Rec);
  }
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    LoadKeyboardLayout(field == TextLName || field == TextFName ? kHebrewLayout : kEnglishLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    // The check digit follows the office, serial and year as typed.
    if (field == MyMaskEdBox(6))
      MyMaskEdBox(7)->setBoxText(QString::number(GetHozlpCheckDigit(
          MyMaskEdBox(4)->displayText(), MyMaskEdBox(5)->displayText(), MyMaskEdBox(6)->displayText())));
  });

  // The four execution-office boxes are left out, as FindAsTyped does nothing for that key.
  TimerTyping = followTyping(this, {TextLName, TextFName, MaskEdBoxNum, MaskEdBoxID, ComboCity->lineEdit()},
                             [this] { FindAsTyped(); });

  connect(find, &QAction::triggered, this, [this] {
    Find_Rec();
    // A search that ends on the row already current emits no currentRowChanged, so the details are
    // asked for here as well.
    TimerParty->start();
  });
  connect(ComboFind, &QComboBox::activated, this, &PartySearchForm::ChooseKey);
  // The selection model belongs to the model set on the view, so this connection has to follow
  // setModel. An invalid index leaves pastEnd_ as it is, which moveNext relies on.
  connect(DBGridIndex->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            // A row reached by a click or a seek ends the place past the last row.
            if (current.isValid()) pastEnd_ = false;
            TimerParty->start();
          });
  // A click on the current row changes no row, yet it still reads the details again.
  connect(DBGridIndex, &QTableView::clicked, this, [this] { TimerParty->start(); });
  connect(DBGridIndex, &QTableView::doubleClicked, this, [this] {
    if (CmdOk->isEnabled()) Choose();
  });
  // The signal clicked comes from the user alone. With toggled, a setChecked in code would rewrite
  // the marks of the whole table.
  connect(CheckSimonAll, &QCheckBox::clicked, this, &PartySearchForm::MarkAll);
  connect(CmdOk, &QPushButton::clicked, this, &PartySearchForm::Choose);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  ComboCity->installEventFilter(this);
  DBGridIndex->installEventFilter(this);
  // Mouse events of a table view arrive at its viewport, not at the view, so the right button
  // needs this third filter.
  DBGridIndex->viewport()->installEventFilter(this);

  // Loading: every party by name, the details of the first row, the name key, the towns.
  runReported([this] { showTable(u"LNAME_FNAME"_s); });
  TimerParty->start();
  ComboFind->setCurrentIndex(ByName);
  // The signal activated is not sent for setCurrentIndex, so the frames are switched by hand. The
  // form is not visible yet, so ChooseKey leaves the focus alone.
  ChooseKey(ByName);
  PlaceAtTopCentre(this);
  runReported([this] { ComboCity->addItems(TownNames()); });
  // Set after the towns are added, because the first item added to an empty combo box becomes
  // current and fills the edit text.
  ComboCity->setEditText(u"בחר מתוך רשימה"_s);
  for (MaskEdBox* box :
       {hozlpBoxes_[0], hozlpBoxes_[1], hozlpBoxes_[2], hozlpBoxes_[3], MaskEdBoxNum, MaskEdBoxID})
    box->setBoxText(formatNumber(0, box->format()));
}

// The grid in the index's order from its first row.
void PartySearchForm::showTable(const QString& indexName) {
  // A new pager starts from the beginning of the table, so the former position is lost. Callers
  // that want another row seek it afterwards.
  DataIndex->setPager(
      std::make_unique<IndexPager>(Database::open(ctx().paths.MainMdbPath), partyTable(kind_), indexName));
  gridIndex_ = indexName;
  pastEnd_ = false;
  makeCurrent(DataIndex->rowCount() > 0 ? 0 : -1);
}

// The grid in the index's order at the first row at or after the key; false, with the grid as
// it was, when there is none.
bool PartySearchForm::seekTo(const QString& indexName, const QVariantList& key) {
  // Another order is taken only when the key is found in it.
  if (indexName != gridIndex_) {
    if (!SeekParty(kind_, indexName, u">="_s, key)) return false;
    showTable(indexName);
  }
  // When the order stays the same this is the only seek. After showTable it finds, in the new
  // order, the place that SeekParty has just confirmed.
  const std::optional<int> row = DataIndex->seek(key);
  if (!row) return false;
  pastEnd_ = false;
  makeCurrent(*row);
  return true;
}

// A negative row leaves the grid without a current row. A row that differs from the current one
// also starts TimerParty through currentRowChanged.
void PartySearchForm::makeCurrent(int row) {
  if (row < 0) {
    DBGridIndex->setCurrentIndex({});
    return;
  }
  DBGridIndex->setCurrentIndex(DataIndex->index(row, 0));
  DBGridIndex->scrollTo(DataIndex->index(row, 0));
}

// Gives -1 for an empty grid and for the place past the last row, so callers need a single test
// for "no row".
int PartySearchForm::currentRow() const {
  if (pastEnd_) return -1;
  const QModelIndex index = DBGridIndex->currentIndex();
  return index.isValid() ? index.row() : -1;
}

QString PartySearchForm::rowTikNum() const {
  const int row = currentRow();
  if (row < 0) return {};
  return DataIndex->recordsetAt(row).text(u"TIKNUM"_s);
}

// Shows the frame of the chosen key and hides the other four. An item of -1 hides all five and
// returns before it could index the array below.
void PartySearchForm::ChooseKey(int item) {
  for (int i = 0; i < 5; ++i) Frames[i]->setVisible(i == item);
  if (!isVisible() || item < 0 || item > 4) return;
  QWidget* first[5] = {TextLName, MaskEdBoxNum, MyMaskEdBox(4), MaskEdBoxID, ComboCity};
  first[item]->setFocus(Qt::OtherFocusReason);
  // The cast gives null for ComboCity, whose text is therefore selected through its line edit in
  // the next step.
  if (auto* box = qobject_cast<QLineEdit*>(first[item])) SelectAllText(box);
  if (item == ByCity) ComboCity->lineEdit()->selectAll();
}

void PartySearchForm::Find_Rec() {
  // A typed search still waiting would otherwise run after this one and could move the grid again.
  TimerTyping->stop();
  runReported([this] {
    const int key = ComboFind->currentIndex();
    if (key == ByHozlp) {
      // Full boxes of 12, 00345, 07 and 3 join to 1200345073. The format then brings a number with
      // leading zeros back to ten digits, so office 02 keeps its zero.
      const QString joined = MyMaskEdBox(4)->displayText() + MyMaskEdBox(5)->displayText() +
                             MyMaskEdBox(6)->displayText() + MyMaskEdBox(7)->displayText();
      const std::optional<QString> file = FileOfHozlp(formatNumber(leadingValue(joined), u"0000000000"_s));
      if (!file) {
        StageAndShowMsg(u"אין תוצאות לחיפוש,נסה שוב !!"_s, msg::OkOnly | msg::Critical | msg::Rtl,
                        u"חיפוש"_s);
        // Back to the number for another try.
        MyMaskEdBox(4)->setFocus(Qt::OtherFocusReason);
        SelectAllText(MyMaskEdBox(4));
        return;
      }
      // The exact seek comes first because seekTo accepts the next row when the key is absent.
      // Without it, a file with no party of this kind would land on the row of another file. The
      // grid then stays where it was, and the focus still moves to it.
      if (SeekParty(kind_, fileIndex_, u"="_s, {*file}) && seekTo(fileIndex_, {*file})) FindHozlp();
      DBGridIndex->setFocus(Qt::OtherFocusReason);
      return;
    }
    // The result is not used: when no row lies at or after the key, the grid keeps its row and
    // takes the focus all the same.
    seekTyped(key);
    DBGridIndex->setFocus(Qt::OtherFocusReason);
  });
}

// Unlike Find_Rec it sets no focus, so typing goes on in the box while the grid moves.
void PartySearchForm::FindAsTyped() {
  TimerTyping->stop();
  const int key = ComboFind->currentIndex();
  if (key != ByHozlp) runReported([&] { seekTyped(key); });
}

// Seeks the typed key in its own index (every key but the execution-office number).
bool PartySearchForm::seekTyped(int key) {
  QString index;
  QVariantList value;
  switch (key) {
    case ByName:
      index = u"LNAME_FNAME"_s;
      // Both names form one key, last name first. The first name therefore decides only among rows
      // with the same last name.
      value = {TextLName->text(), TextFName->text()};
      break;
    case ByFile:
      // The index over the file number differs by table: TIKNUM in the creditor search, PrimaryKey
      // in the debtor search.
      index = fileIndex_;
      value = {fileNumberKey(MaskEdBoxNum->displayText())};
      break;
    case ById: {
      index = u"ID"_s;
      const QString typed = kind_ == PartyKind::Zoci ? creditorIdKey(MaskEdBoxID->displayText())
                                                     : MaskEdBoxID->displayText().trimmed();
      // An identity number is found whether it was stored or typed with its leading zeros or
      // without them: the seek goes to the stored text of the number typed, when one holds it.
      value = {StoredIdentity(Database::open(ctx().paths.MainMdbPath), partyTable(kind_), typed)};
      break;
    }
    case ByCity:
      index = u"CITY"_s;
      value = {ComboCity->currentText()};
      break;
    default:
      // Reached with no key chosen and with ByHozlp, which Find_Rec turns into a file number
      // before it seeks.
      return false;
  }
  return seekTo(index, value);
}

// Looks up the main party of the opposite kind, so the creditor search shows a debtor and the
// debtor search a creditor. A file without one empties the label. With no current row the label
// keeps its text.
void PartySearchForm::FindParty() {
  if (currentRow() < 0) return;
  const QString tik = rowTikNum();
  const PartyKind other = kind_ == PartyKind::Zoci ? PartyKind::Hiav : PartyKind::Zoci;
  LabelParty->setText(MainPartyName(other, tik).value_or(QString()));
}

void PartySearchForm::FindHozlp() {
  if (currentRow() < 0) return;
  const std::optional<FileBrief> file = BriefOfFile(rowTikNum());
  if (!file) {
    LabelHozlp->clear();
    return;
  }
  LabelHozlp->setText(hozlpText(file->tikHozlp));
  if (file->sogTik.isEmpty()) return;
  const QString name =
      FindCodeName(ctx().paths.MainMdbPath, u"SOGTIK"_s, u"CODE"_s, file->sogTik).value_or(QString());
  // A type code without a row in SOGTIK still shows: 03 gives "03 - " with nothing after the dash.
  LabelSogTik->setText(file->sogTik + u" - "_s + name);
}

// The file is read before the context is touched, so a failed read or a missing file leaves
// CurTikNum and CurSogTik as they were. Both are set before the card opens, since the card works
// on CurTikNum.
void PartySearchForm::Choose() {
  if (!partyWindows().showFileCard || currentRow() < 0) return;
  std::optional<FileBrief> file;
  const QString tik = rowTikNum();
  if (!runReported([&] { file = BriefOfFile(tik); }) || !file) return;
  ctx().file.CurTikNum = tik;
  ctx().file.CurSogTik = codeKey(file->sogTik, u"00"_s);
  partyWindows().showFileCard(this);
}

// The model holds only the rows fetched so far, so the next page is asked for at the end of them.
// With 50 rows loaded and row 49 current, 50 >= 50 fetches more: if rows came, row 50 becomes
// current, otherwise the grid goes past its end. With no current row, -1 + 1 leads to row 0.
void PartySearchForm::moveNext() {
  const int row = currentRow();
  if (row + 1 >= DataIndex->rowCount() && DataIndex->canFetchMore({})) DataIndex->fetchMore({});
  if (row + 1 < DataIndex->rowCount()) {
    makeCurrent(row + 1);
    return;
  }
  // Past the last row: the next key in the grid only brings it back.
  pastEnd_ = true;
  // The currentRowChanged handler sees an invalid index here and so keeps pastEnd_ set.
  DBGridIndex->setCurrentIndex({});
}

bool PartySearchForm::toggleSelection(bool byF9) {
  const int row = currentRow();
  // No row counts as success, so F9 in a grid without a current row goes on to moveNext and
  // reaches the first row.
  if (row < 0) return true;
  return markRow(row, u"SIMON2"_s,
                 toggledSelection(kind_, DataIndex->recordsetAt(row).value(u"SIMON2"_s), byF9));
}

// Writes a mark into the row's table row and shows it in the grid. A mark changed meanwhile at
// another workstation is not written over: the grid takes in the stored mark and the office is
// told, so that the next key marks the row as it now stands. False when nothing was written.
bool PartySearchForm::markRow(int row, const QString& column, const QVariant& value) {
  // The record as the grid shows it goes both to the write and to the later reading of the stored
  // mark.
  const Recordset shown = DataIndex->recordsetAt(row);
  const SaveRun run = runHeldSave([&] { WritePartyMark(kind_, shown, column, value); });
  if (run == SaveRun::Saved) DataIndex->setStoredValue(row, column, value);
  // Saved gives true. Any other outcome except RecordChanged gives false at once, and the grid
  // keeps the old mark.
  if (run != SaveRun::RecordChanged) return run == SaveRun::Saved;
  std::optional<QVariant> now;
  // An empty value after a successful read means that the row is gone from the table. The grid row
  // is then left as it is and the second message is shown.
  if (!runReported([&] { now = StoredPartyMark(kind_, shown, column); })) return false;
  if (now) DataIndex->setStoredValue(row, column, *now);
  MsgRtl(now ? u"הסימון של רשומה זו שונה בינתיים בתחנה אחרת, ולכן לא נשמר.\n"
               "הטבלה מציגה עכשיו את הסימון השמור; אפשר לסמן שוב."_s
             : u"רשומה זו נמחקה בינתיים בתחנה אחרת, ולכן הסימון לא נשמר."_s,
         u"סימון"_s, msg::Exclamation);
  return false;
}

void PartySearchForm::gridKey(QKeyEvent* key) {
  const int code = keyCodeOf(key->key(), key->modifiers());
  if (code == key::Enter && CmdOk->isEnabled()) Choose();
  // The key that brings the grid back is used up by that. On the last row, a first F9 toggles the
  // mark and goes past the end, a second only returns to the row, and a third toggles again.
  if (pastEnd_) {
    pastEnd_ = false;
    makeCurrent(DataIndex->rowCount() - 1);
    return;
  }
  // A mark refused keeps the grid on its row.
  if (key->key() == Qt::Key_F9) {
    if (toggleSelection(true)) moveNext();
    return;
  }
  // Exactly Shift is wanted, so Ctrl+Shift with a letter marks nothing. The keypad flag is taken
  // out first, as it only tells where the key sits.
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ShiftModifier) return;
  // The optional keeps a key that stands for no mark apart from a mark whose value is blank.
  const std::optional<QVariant> mark = stateMarkForKey(key->key());
  const int row = currentRow();
  if (!mark || row < 0) return;
  if (markRow(row, u"SIMON1"_s, *mark)) moveNext();
}

// Returning true keeps the event from the watched widget. Escape is caught first, so it closes the
// form from the grid and the town box alike.
bool PartySearchForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    // An editable combo box holds the focus for its line edit, so the key press arrives at
    // ComboCity itself.
    if (watched == ComboCity && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
      Find_Rec();
      return true;
    }
    if (watched == DBGridIndex && DataIndex->rowCount() > 0) {
      // These have to be the keys that gridKey acts on: one handled there but not listed here
      // would never reach it. Other keys, such as the arrows, go on to the view, except past the
      // end, where any key is taken.
      const bool taken =
          pastEnd_ || key->key() == Qt::Key_F9 || key->key() == Qt::Key_Return ||
          key->key() == Qt::Key_Enter ||
          ((key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier && stateMarkForKey(key->key()));
      if (taken) {
        gridKey(key);
        return true;
      }
    }
    return false;
  }
  if (event->type() == QEvent::MouseButtonPress && watched == DBGridIndex->viewport() &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && DataIndex->rowCount() > 0) {
    // The press never reaches the view, so the current row does not change: the toggle falls on
    // the current row, not on the one under the pointer. The grid does not move on as it does
    // after F9.
    toggleSelection(false);
    return true;
  }
  return false;
}

// Catches Escape that the focused field has not used and that has travelled up to the form.
void PartySearchForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PartySearchForm::MarkAll(bool mark) {
  runReported([&] {
    MarkAllParties(kind_, mark);
    // The pager is made anew so that the grid shows the marks just written. The order is kept, but
    // the grid goes back to its first row.
    showTable(gridIndex_);
  });
}

// The Spec is filled by position with ten strings, so two swapped entries would still compile.
// build() comes first because the toolbar needs its layout and the state of CmdOk.
FormIndexZocim::FormIndexZocim(QWidget* parent) : PartySearchForm(PartyKind::Zoci, parent) {
  build({u"FormIndexZocim"_s, u"חיפוש זוכה"_s, u"שם זוכה"_s, u"FrameZoci"_s, u"זוכים"_s, u"פרטי חייב"_s,
         u"חייב עיקרי :"_s, u"LabelHiav"_s, u"TimerHiav"_s, u"TIKNUM"_s});
  ToolbarIndex = new QToolBar(this);
  ToolbarIndex->setObjectName(u"ToolbarIndex"_s);
  ActionChoose = ToolbarIndex->addAction(u"בחר"_s);
  ActionChoose->setObjectName(u"Choose"_s);
  ActionChoose->setEnabled(CmdOk->isEnabled());
  auto* print = new QToolButton(ToolbarIndex);
  print->setObjectName(u"Print"_s);
  print->setText(u"הדפס"_s);
  print->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(print);
  ActionPrintAll = menu->addAction(u"הכל"_s);
  ActionPrintAll->setObjectName(u"PrintAll"_s);
  ActionPrintMark = menu->addAction(u"מסומנים"_s);
  ActionPrintMark->setObjectName(u"PrintMark"_s);
  // setMenu does not take ownership; the menu is deleted with the button because the button is its
  // parent.
  print->setMenu(menu);
  ToolbarIndex->addWidget(print);
  ToolbarIndex->addSeparator();
  ActionEnd = ToolbarIndex->addAction(u"סיום"_s);
  ActionEnd->setObjectName(u"End"_s);
  // The cast holds because build() gives the form a QVBoxLayout. Position 0 puts the toolbar above
  // the key row.
  static_cast<QVBoxLayout*>(layout())->insertWidget(0, ToolbarIndex);
  connect(ActionChoose, &QAction::triggered, this, [this] {
    if (DataIndex->rowCount() > 0) Choose();
  });
  connect(ActionPrintAll, &QAction::triggered, this, [this] { PrintIndex(false); });
  connect(ActionPrintMark, &QAction::triggered, this, [this] { PrintIndex(true); });
  connect(ActionEnd, &QAction::triggered, this, &QWidget::close);
}

void FormIndexZocim::PrintIndex(bool markedOnly) {
  // A failure is reported; the search and the details still run afterwards.
  runReported([&] {
    report::Report report(report::DataReportIndexZocim(), CreditorIndexRows(markedOnly));
    report.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
    ShowReport(std::move(report));
  });
  // Searches again by the key still chosen, which also returns the focus to the grid. The timer
  // then refreshes the details even if the row is the same.
  Find_Rec();
  TimerParty->start();
}

// Adds no toolbar to the common form. The empty sixth text leaves the details frame without a
// title.
FormIndexHiavim::FormIndexHiavim(QWidget* parent) : PartySearchForm(PartyKind::Hiav, parent) {
  build({u"FormIndexHiavim"_s, u"חיפוש חייב"_s, u"שם חייב"_s, u"FrameHiav"_s, u"חייבים"_s, QString(),
         u"זוכה עיקרי :"_s, u"LabelZoci"_s, u"TimerZoci"_s, u"PrimaryKey"_s});
}

}  // namespace gvia
