/*
 * Builds and drives the index windows of the communication files: a search row, a grid and details
 * that follow the current row. The build helpers append to one vertical layout, so their call
 * order is the order on screen, and finishBuild comes last because it wires only controls that
 * already exist. showList gives the same rows to list_, which the lookups read, and to model_,
 * which the grid shows. KontFileList adds a sort key that decides which search panel is visible
 * and how FindTik compares.
 */
#include "comm/files/ui/KontIndexBase.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/FormPickTik.h"
#include "files/HozlpCheckDigit.h"
#include "core/context/AppContext.h"
#include "core/input/KeyboardLayout.h"
#include "core/report/Report.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

struct BoxPart {
  int index;
  int from;
  int length;
};
// Index, first position and length of each part: 0112345046 is cut into 01 for box 4, 12345 for
// box 5, 04 for box 6 and 6 for box 7. The index is used directly in MyMaskEdBox.
constexpr BoxPart kParts[] = {{4, 0, 2}, {5, 2, 5}, {6, 7, 2}, {7, 9, 1}};

}  // namespace

KontIndexBase::KontIndexBase(QWidget* parent) : QWidget(parent, Qt::Window) {
  setLayoutDirection(Qt::RightToLeft);
  layout_ = new QVBoxLayout(this);
  TimerDetails = new QTimer(this);
  TimerDetails->setObjectName(u"TimerDetails"_s);
  // Single shot with a short delay: each start() begins the 100 ms anew, so running down the grid
  // with an arrow key fills the details once, for the row where the user stops.
  TimerDetails->setSingleShot(true);
  TimerDetails->setInterval(100);
  connect(TimerDetails, &QTimer::timeout, this, [this] { runReported([this] { fillDetails(); }); });
}

// Creates ComboFind and LabelFind, so it has to run before code that sets the label or connects
// the combo box.
void KontIndexBase::buildKeyRow(const QStringList& keys) {
  auto* row = new QHBoxLayout;
  LabelFind = new QLabel(this);
  LabelFind->setObjectName(u"LabelFind"_s);
  ComboFind = new QComboBox(this);
  ComboFind->setObjectName(u"ComboFind"_s);
  ComboFind->addItems(keys);
  ToolbarFind = new QToolBar(this);
  ToolbarFind->setObjectName(u"ToolbarFind"_s);
  connect(tool(ToolbarFind, u"חפש"_s, u"Find"_s), &QAction::triggered, this, [this] { FindTik(); });
  row->addWidget(LabelFind);
  row->addWidget(ComboFind);
  row->addWidget(ToolbarFind);
  row->addStretch();
  layout_->addLayout(row);
}

QGroupBox* KontIndexBase::numberPanel(const QString& objectName, const QString& title, const QString& caption) {
  auto* frame = new QGroupBox(title, this);
  frame->setObjectName(objectName);
  auto* row = new QHBoxLayout(frame);
  row->addWidget(new QLabel(caption, frame));
  auto* boxes = new QWidget(frame);
  // The window runs right to left, but the number is read left to right, so its boxes sit in a
  // container with its own direction.
  boxes->setLayoutDirection(Qt::LeftToRight);
  auto* boxRow = new QHBoxLayout(boxes);
  boxRow->setContentsMargins(0, 0, 0, 0);
  for (const BoxPart& part : kParts) {
    auto* box = new MaskEdBox(boxes);
    box->setObjectName(u"MyMaskEdBox(%1)"_s.arg(part.index));
    box->setMask(QString(part.length, u'#'));
    box->setFormat(QString(part.length, u'0'));
    box->setLayoutDirection(Qt::LeftToRight);
    box->setFixedWidth(fontMetrics().horizontalAdvance(u'0') * (part.length + 2) + 12);
    boxRow->addWidget(box);
    MyMaskEdBox[part.index] = box;
  }
  setTabOrder(MyMaskEdBox[4], MyMaskEdBox[5]);
  setTabOrder(MyMaskEdBox[5], MyMaskEdBox[6]);
  setTabOrder(MyMaskEdBox[6], MyMaskEdBox[7]);
  row->addWidget(boxes);
  row->addStretch();
  // Registers the check digit box as one where Enter starts the search. finishBuild and
  // eventFilter both read this list, so entries must be added before finishBuild.
  searchOnEnter_ << MyMaskEdBox[7];
  layout_->addWidget(frame);
  return frame;
}

QGroupBox* KontIndexBase::panel(const QString& objectName, const QString& title) {
  auto* frame = new QGroupBox(title, this);
  frame->setObjectName(objectName);
  // The new layout attaches itself to the frame; callers add their fields through frame->layout().
  new QHBoxLayout(frame);
  layout_->addWidget(frame);
  return frame;
}

void KontIndexBase::buildGrid(const QString& objectName, const QList<ListColumn>& columns, bool markAllBox) {
  auto* row = new QHBoxLayout;
  GridCaption = new QLabel(this);
  GridCaption->setObjectName(objectName + u"Caption"_s);
  row->addWidget(GridCaption);
  row->addStretch();
  if (markAllBox) {
    CheckSimonAll = new QCheckBox(this);
    CheckSimonAll->setObjectName(u"CheckSimonAll"_s);
    // clicked comes only from the user's action, so code that sets or clears the tick does not
    // mark the files.
    connect(CheckSimonAll, &QCheckBox::clicked, this, [this](bool checked) {
      runReported([&] { markAll(checked); });
    });
    row->addWidget(CheckSimonAll);
  }
  layout_->addLayout(row);
  model_ = new RecordsetModel(columns, this);
  Grid = new QTableView(this);
  Grid->setObjectName(objectName);
  Grid->setModel(model_);
  SetUpReadOnlyGrid(Grid);
  Grid->horizontalHeader()->setStretchLastSection(true);
  Grid->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(Grid, &QTableView::doubleClicked, this, [this] { Choose(); });
  // Connected after setModel(), because the view gets a new selection model there and a connection
  // made to an earlier one would miss the row changes.
  connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerDetails, qOverload<>(&QTimer::start));
  layout_->addWidget(Grid, 1);
}

// The tag is stored both as object name and as data, so an action can be found by name and
// identified when it is triggered.
QAction* KontIndexBase::tool(QToolBar* bar, const QString& caption, const QString& tag) {
  QAction* a = bar->addAction(caption);
  a->setObjectName(tag);
  a->setData(tag);
  return a;
}

QMenu* KontIndexBase::toolWithMenu(QToolBar* bar, const QString& caption, const QString& tag, QAction** buttonAction) {
  QAction* a = tool(bar, caption, tag);
  auto* menu = new QMenu(this);
  menu->setObjectName(tag + u"Menu"_s);
  a->setMenu(menu);
  // The toolbar creates the button when the action is added, so it can be fetched only now. In
  // this mode a click on the button triggers the action and only the arrow beside it opens the
  // menu.
  if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(a)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  if (buttonAction) *buttonAction = a;
  return menu;
}

// Must follow the building of the controls: a widget added later gets no event filter here, and a
// field added later to searchOnEnter_ is not passed to keepEnter.
void KontIndexBase::finishBuild() {
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [](QWidget* field) {
    // Text fields get the Hebrew keyboard on focus; the number boxes take digits and leave the
    // layout alone.
    if (!qobject_cast<MaskEdBox*>(field)) LoadKeyboardLayout(kHebrewLayout);
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { boxLeft(field); });
  for (QWidget* w : searchOnEnter_)
    if (auto* edit = qobject_cast<QLineEdit*>(w)) FieldNavigation::keepEnter(edit);
  // The window sees the keys before its controls.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  if (Grid) Grid->viewport()->installEventFilter(this);

  const QString current = currentKontFile().CurTikHozlp.trimmed();
  for (const BoxPart& part : kParts) {
    if (!MyMaskEdBox[part.index]) continue;
    // Only a current number of exactly ten digits is cut into the boxes; with any other length
    // they start as zeros.
    const QString text = current.size() == 10 ? current.mid(part.from, part.length) : QString();
    MyMaskEdBox[part.index]->setBoxText(text.isEmpty() ? QString(part.length, u'0') : text);
    MyMaskEdBox[part.index]->leaveFormat();
  }
  resize(900, 640);
  PlaceAtTopCentre(this);
}

// Joins the boxes in the order of kParts; a window without the number panel gets an empty string.
QString KontIndexBase::typedTikNum() const {
  QString number;
  for (const BoxPart& part : kParts)
    if (MyMaskEdBox[part.index]) number += MyMaskEdBox[part.index]->boxText();
  return number;
}

void KontIndexBase::boxLeft(QWidget* box) {
  // A window built without numberPanel has no boxes, and this test keeps the lines below from
  // using null pointers.
  if (!MyMaskEdBox[6]) return;
  if (box == MyMaskEdBox[6]) {
    // Leaving the year box overwrites box 7 with the digit computed from the other three. Leaving
    // box 7 starts the search, unless the window is hidden or Enter is already searching.
    MyMaskEdBox[7]->setBoxText(QString::number(
        GetHozlpCheckDigit(MyMaskEdBox[4]->boxText(), MyMaskEdBox[5]->boxText(), MyMaskEdBox[6]->boxText())));
  } else if (box == MyMaskEdBox[7] && isVisible() && !enterSearch_) {
    FindTik();
  }
}

int KontIndexBase::rowCount() const { return list_.recordCount(); }

int KontIndexBase::currentRow() const {
  if (list_.recordCount() == 0) return -1;
  const QModelIndex index = Grid->currentIndex();
  // With rows but no current index the first row counts as current, so -1 means only that the list
  // is empty.
  return index.isValid() ? index.row() : 0;
}

QString KontIndexBase::currentText(const QString& field) const {
  const int row = currentRow();
  if (row < 0) return {};
  const int column = list_.fieldIndex(field);
  // An empty list, an unknown field and an empty value all come back as an empty string; callers
  // cannot tell them apart.
  return column < 0 ? QString() : list_.rows().at(row).at(column).toString();
}

void KontIndexBase::showList(Recordset rows, int row) {
  // Copied before the move below, because list_ is read for the row count and the lookups while
  // the model takes over the argument.
  list_ = rows;
  model_->setRecordset(std::move(rows));
  GridCaption->setText(countCaption());
  if (list_.recordCount() > 0) {
    // The wanted row is clamped to the list: row 5 of a five-row list becomes 4, the last one.
    const QModelIndex index = model_->index(qBound(0, row, list_.recordCount() - 1), 0);
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index);
  }
  // Started explicitly, since an empty list sets no current row here and the details would
  // otherwise not be refreshed.
  TimerDetails->start();
}

// Runs the stored query again and moves to the row after the one with the given key, which suits
// working down a list. If the key is no longer found it goes to the first row; if it was the last
// row, showList clamps the step and the row stays current.
void KontIndexBase::reloadAndStepPast(const QList<SearchCondition>& keyOfRow) {
  Recordset rows = OpenKontList(query_);
  const std::optional<int> found = FindFirstRow(rows, keyOfRow);
  showList(std::move(rows), found ? *found + 1 : 0);
}

// Without a match the current row stays where it was, with no message. The focus moves to the grid
// in both cases, and that takes it out of the search box.
void KontIndexBase::positionAt(const QList<SearchCondition>& conditions) {
  if (const std::optional<int> row = FindFirstRow(list_, conditions)) {
    const QModelIndex index = model_->index(*row, 0);
    Grid->setCurrentIndex(index);
    Grid->scrollTo(index, QAbstractItemView::PositionAtTop);
  }
  Grid->setFocus(Qt::OtherFocusReason);
}

bool KontIndexBase::askArchive(bool markedFiles) const {
  const QString prompt =
      (markedFiles ? u"האם את/ה בטוח/ה שברצונך להעביר תיקים מסומנים לארכיב ?"_s
                   : u"האם את/ה בטוח/ה שברצונך להעביר תיק זה לארכיב ?"_s) +
      u"\r תיקים שבארכיב ממשיכים להתעדכן דרך הדואר שמגיע "
      "מהוצל'פ במידה ויש עליהם עדכונים. \rבאפשרותך לכנס לתיקים שבארכיב דרך : 'תקשורת' -> 'אינדקסים' -> "
      "'תיקים בארכיב'"_s;
  return MsgBox(prompt, msg::YesNo | msg::Question | msg::Rtl, u"העברה לארכיב"_s) == MsgYes;
}

QString KontIndexBase::chooseFile(const QString& tikNum, bool pickerFromMain) {
  CurrentKontFile& current = currentKontFile();
  current.CurTikHozlp = tikNum;
  // The kind is looked up from the number, and an error in the lookup is reported here instead of
  // reaching the caller.
  runReported([&] { current.CurTikHozlpK = KontTikKind(tikNum); });
  const QString opener = PvsForm ? PvsForm->objectName() : QString();
  // The file's picker opens only if the caller asked for it and the main window opened this one.
  // The opener's name is returned so that the caller can act on the other openers; it is empty
  // when there is none.
  if (pickerFromMain && opener == QStringView(kMainWindowName)) FormPickTik::ShowFile(current.CurTikHozlp, current.CurTikHozlpK);
  return opener;
}

void KontIndexBase::showReport(const report::ReportDecl& decl, Recordset rows,
                               const QList<std::pair<QString, QString>>& captions) {
  report::Report report(decl, std::move(rows));
  // The date printed is the work date of the login, not the computer's clock.
  report.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  for (const auto& [label, text] : captions) report.setCaption(u"Section4"_s, label, text);
  ShowReport(std::move(report));
}

// Sees the key presses of the children before they do; returning true ends the key there. Escape
// closes the window from whichever child has the focus.
bool KontIndexBase::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    const bool onGrid = Grid && (watched == Grid || watched == Grid->viewport());
    if (onGrid) {
      // On an empty grid Enter is swallowed, so Choose is not called without a row, and other keys
      // go on to the grid as usual.
      if (list_.recordCount() == 0) return enter;
      if (enter) {
        Choose();
        return true;
      }
      // Enter is handled before gridKey, so gridKey sees only the remaining keys of a grid that
      // has rows.
      if (gridKey(key)) return true;
    } else if (enter && searchOnEnter_.contains(qobject_cast<QWidget*>(watched))) {
      // The search moves the focus to the grid; leaving the box then searches no second time.
      enterSearch_ = true;
      FindTik();
      enterSearch_ = false;
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void KontFileList::buildSearch(const QStringList& keys) {
  buildKeyRow(keys);
  LabelFind->setText(u"מיין/חפש לפי :"_s);
  FrameTikHozlp = numberPanel(u"FrameTikHozlp"_s, u"הקלד מס' תיק"_s, u"תיק הוצל\"פ :"_s);
  // Slot 0 is the ZOCI name and slot 1 the HAIAV name; setKey and FindTik use the same two
  // positions of TextName.
  const QString names[2] = {u"FrameZoci"_s, u"FrameHaiav"_s};
  const QString titles[2] = {u"הכנס שם זוכה לחיפוש"_s, u"הכנס שם חייב לחיפוש"_s};
  QGroupBox* frames[2];
  for (int i = 0; i < 2; ++i) {
    frames[i] = panel(names[i], titles[i]);
    frames[i]->layout()->addWidget(new QLabel(u"שם משפחה /חברה :"_s, frames[i]));
    TextName[i] = new QLineEdit(frames[i]);
    TextName[i]->setObjectName(u"TextName(%1)"_s.arg(i));
    frames[i]->layout()->addWidget(TextName[i]);
    searchOnEnter_ << TextName[i];
  }
  FrameZoci = frames[0];
  FrameHaiav = frames[1];
  // activated is sent for the user's choice only, so the setCurrentIndex() in setKey does not call
  // setKey again.
  connect(ComboFind, &QComboBox::activated, this, &KontFileList::setKey);
}

// The combo position is itself the sort key, so the keys given to buildSearch must follow the
// order of the TikBy values. An index outside the combo box is ignored.
void KontFileList::setKey(int key) {
  if (key < 0 || key >= ComboFind->count()) return;
  key_ = key;
  ComboFind->setCurrentIndex(key);
  // key_ is set before loading, so LoadTikim can already read the new key. A load error is
  // reported and the panels are still switched.
  runReported([this] { LoadTikim(); });
  FrameTikHozlp->setVisible(key == TikByNum || key == TikByOfficeYear);
  FrameZoci->setVisible(key == TikByZoci);
  FrameHaiav->setVisible(key == TikByHaiav);
  QLineEdit* first = key == TikByZoci    ? TextName[0]
                     : key == TikByHaiav ? TextName[1]
                                         : static_cast<QLineEdit*>(MyMaskEdBox[4]);
  // While the window is still being built and hidden, the key can be set without moving the focus.
  if (isVisible()) {
    first->setFocus(Qt::OtherFocusReason);
    SelectAllText(first);
  }
}

void KontFileList::FindTik() {
  if (rowCount() == 0) {
    MsgBox(u"אין תיקים"_s);
    return;
  }
  // The condition must match the current sort key: a name is looked for in its own L_NAME field, a
  // typed number in TIK.NUM.
  switch (key_) {
    case TikByZoci: positionAt({{u"ZOCI.L_NAME"_s, TextName[0]->text()}}); break;
    case TikByHaiav: positionAt({{u"HAIAV.L_NAME"_s, TextName[1]->text()}}); break;
    // Sorted by office and year, the typed number is compared the same way, so it finds its file.
    case TikByOfficeYear:
      positionAt({{u"TIK.NUM"_s, typedTikNum(), SearchCondition::OfficeYearAtOrAfter}});
      break;
    default: positionAt({{u"TIK.NUM"_s, typedTikNum()}}); break;
  }
}

// Makes the file of the current row the current one; the opener's name that chooseFile returns is
// not needed here.
void KontFileList::Choose() {
  if (rowCount() == 0) return;
  chooseFile(currentText(u"TIK.NUM"_s));
}

}  // namespace gvia
