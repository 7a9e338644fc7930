/*
 * Lets the user look a file up by one of six keys and hands the chosen one to the window that
 * asked for it. setKey shows the boxes of one key and has showRows load the grid in that key's
 * order; FindTik and FindAsTyped read the boxes through typedValue and move the grid to the row
 * sought. A change of row starts a short timer that runs FillLabels for the details below. Choose
 * records the file in the program's current state, and route passes it on by the opener's object
 * name. gridKey_ ties it together: it holds the order the grid is in, and a row number means
 * something only within that order.
 */
#include "files/ui/FormIndexFiles.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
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

#include "files/HozlpCheckDigit.h"
#include "core/ui/Pickers.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/results/SharedLookups.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/ReportError.h"
#include "files/FileDetails.h"
#include "files/FileSearch.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The grid's columns from its right edge.
const QList<ListColumn> kColumns{{u"TikNum"_s, u"מס' תיק"_s, {}},
                                 {u"TikHozlpShow"_s, u"תיק הוצל\"פ"_s, {}},
                                 {u"TARKAB"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                 {u"KISHOR"_s, u"מס' קישור"_s, {}},
                                 {u"MAFTEH"_s, u"מפתח"_s, {}},
                                 {u"TikMikoshar"_s, u"תיק מקושר"_s, {}}};

// The first box of each key's frame.
const int kFirstBox[6] = {0, 4, 3, -1, -1, 9};

}  // namespace

// The order of the steps matters: the controls are made first, then their signals are connected,
// then the key filters are installed on the finished children, and only then are rows loaded and
// boxes filled.
FormIndexFiles::FormIndexFiles(QWidget* parent) : PickerForm(parent) {
  setObjectName(u"FormIndexFiles"_s);
  setWindowTitle(u"חיפוש תיק"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* keyRow = new QHBoxLayout;
  LabelFind = new QLabel(u"חפש/מיין לפי :"_s, this);
  LabelFind->setObjectName(u"LabelFind"_s);
  ComboFind = new QComboBox(this);
  ComboFind->setObjectName(u"ComboFind"_s);
  // An item's position is the key number used everywhere else: the frames, typedValue, kFirstBox
  // and the grid's order all count 0 to 5 in this sequence. Moving an item here means moving it in
  // all of them.
  ComboFind->addItems(
      {u"מס' תיק"_s, u"תיק הוצל\"פ"_s, u"תאריך קבלה"_s, u"מס' קישור"_s, u"מילת מפתח"_s, u"תיק מקושר"_s});
  keyRow->addWidget(LabelFind);
  keyRow->addWidget(ComboFind);
  ToolbarFind = new QToolBar(this);
  ToolbarFind->setObjectName(u"ToolbarFind"_s);
  QAction* find = ToolbarFind->addAction(u"חפש"_s);
  find->setObjectName(u"Find"_s);
  keyRow->addWidget(ToolbarFind);
  layout->addLayout(keyRow);

  const QString frameCaptions[6] = {u"מס' תיק :"_s,   u"תיק הוצל\"פ :"_s, u"תאריך קבלה :"_s,
                                    u"מס' קישור :"_s, u"מילת מפתח :"_s,   u"תיק מקושר :"_s};
  // The number given is both the place in MyMaskEdBox and part of the object name. Only 0, 3, 4 to
  // 7 and 9 are made here, so 1, 2 and 8 must not be used.
  auto makeBox = [this](QWidget* parent, int i, const QString& mask, const QString& format) {
    MyMaskEdBox[i] = new MaskEdBox(parent);
    MyMaskEdBox[i]->setObjectName(u"MyMaskEdBox(%1)"_s.arg(i));
    MyMaskEdBox[i]->setMask(mask);
    MyMaskEdBox[i]->setFormat(format);
    MyMaskEdBox[i]->setLayoutDirection(Qt::LeftToRight);
    return MyMaskEdBox[i];
  };
  for (int f = 0; f < 6; ++f) {
    FrameFiles[f] = new QGroupBox(this);
    FrameFiles[f]->setObjectName(u"FrameFiles(%1)"_s.arg(f));
    auto* row = new QHBoxLayout(FrameFiles[f]);
    auto* caption = new QLabel(frameCaptions[f], FrameFiles[f]);
    if (f == 1) caption->setObjectName(u"MyLabel(5)"_s);
    row->addWidget(caption);
    switch (f) {
      case 0:
        row->addWidget(makeBox(FrameFiles[f], 0, u"######"_s, u"000000"_s));
        break;
      case 1: {
        // Office, serial, year and check digit, with the blank labels between them, in a row
        // of their own that reads from the left as the number is written.
        auto* number = new QHBoxLayout;
        row->addLayout(number);
        const struct {
          int box;
          const char16_t* mask;
          const char16_t* format;
        } parts[4] = {{4, u"##", u"00"}, {5, u"#####", u"00000"}, {6, u"##", u"00"}, {7, u"#", u"0"}};
        // The boxes hold 2, 5, 2 and 1 digits, ten in all, which is the length typedValue asks for
        // when it joins them. The gaps before parts 1, 2 and 3 are named Label8, Label9 and
        // Label10.
        for (int p = 0; p < 4; ++p) {
          if (p > 0) {
            auto* gap = new QLabel(u" "_s, FrameFiles[f]);
            gap->setObjectName(u"Label%1"_s.arg(7 + p));
            number->addWidget(gap);
          }
          number->addWidget(makeBox(FrameFiles[f], parts[p].box, QString::fromUtf16(parts[p].mask),
                                    QString::fromUtf16(parts[p].format)));
        }
        break;
      }
      case 2:
        row->addWidget(makeBox(FrameFiles[f], 3, u"##/##/####"_s, u"dd/MM/yyyy"_s));
        break;
      case 3:
      case 4:
        // Frames 3 and 4 take free text instead of a masked number, so key 3 uses MyText[0] and
        // key 4 uses MyText[1]; the same shift by 3 returns in setKey and typedValue.
        MyText[f - 3] = new QLineEdit(FrameFiles[f]);
        MyText[f - 3]->setObjectName(u"MyText(%1)"_s.arg(f - 3));
        MyText[f - 3]->setMaxLength(12);
        row->addWidget(MyText[f - 3]);
        break;
      case 5:
        row->addWidget(makeBox(FrameFiles[f], 9, u"######"_s, u"000000"_s));
        break;
    }
    layout->addWidget(FrameFiles[f]);
  }

  auto* gridCaption = new QLabel(u"אינדקס תיקים"_s, this);
  layout->addWidget(gridCaption);
  // The model has no rows to page through until showRows gives it a pager for a key.
  DataIndex = new IndexPageModel(kColumns, this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridFiles = new QTableView(this);
  DBGridFiles->setObjectName(u"DBGridFiles"_s);
  DBGridFiles->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridFiles);
  DBGridFiles->horizontalHeader()->setStretchLastSection(true);
  DataIndex->followScrolling(DBGridFiles);
  layout->addWidget(DBGridFiles);

  Frame2 = new QGroupBox(u"פרטי תיק"_s, this);
  Frame2->setObjectName(u"Frame2"_s);
  auto* details = new QGridLayout(Frame2);
  auto detail = [this, details](int row, const QString& caption, const QString& name) {
    details->addWidget(new QLabel(caption, Frame2), row, 0);
    auto* label = new QLabel(Frame2);
    label->setObjectName(name);
    details->addWidget(label, row, 1);
    return label;
  };
  LabelLakohNum = detail(0, u"מס' לקוח :"_s, u"LabelLakohNum"_s);
  LabelLakohName = detail(1, u"שם :"_s, u"LabelLakohName"_s);
  LabelSogTik = detail(2, u"סוג תיק :"_s, u"LabelSogTik"_s);
  LabelAdv = detail(3, u"עו\"ד מייצג :"_s, u"LabelAdv"_s);
  LabelZoci = detail(4, u"זוכה עיקרי (צד א') :"_s, u"LabelZoci"_s);
  LabelHiav = detail(5, u"חייב עיקרי (צד ב') :"_s, u"LabelHiav"_s);
  LabelStatus = detail(6, u"סטטוס :"_s, u"LabelStatus"_s);
  // This list is never shown or used for input; FillLabels sets its index from the file's status
  // number and reads back the caption.
  ComboStatus = new QComboBox(Frame2);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  ComboStatus->addItems(StatusTik());
  ComboStatus->hide();
  ComboStatus->setEnabled(false);
  layout->addWidget(Frame2);

  // CmdOk and CmdCancel are set by this call, so it has to come before they are connected below.
  layout->addLayout(OkCancelRow(this, CmdOk, CmdCancel));

  // Running through the grid quickly restarts this single-shot timer, so the details are read from
  // the database once the event loop gets to it rather than inside each row change.
  TimerDetails = new QTimer(this);
  TimerDetails->setObjectName(u"TimerDetails"_s);
  TimerDetails->setInterval(1);
  TimerDetails->setSingleShot(true);
  connect(TimerDetails, &QTimer::timeout, this, &FormIndexFiles::FillLabels);
  // The boxes must already exist here, because their pointers are copied into the list.
  TimerTyping = followTyping(this,
                             {MyMaskEdBox[0], MyMaskEdBox[3], MyMaskEdBox[4], MyMaskEdBox[5], MyMaskEdBox[6],
                              MyMaskEdBox[7], MyMaskEdBox[9], MyText[0], MyText[1]},
                             [this] { FindAsTyped(); });

  connect(ComboFind, &QComboBox::activated, this, &FormIndexFiles::setKey);
  connect(find, &QAction::triggered, this, &FormIndexFiles::FindTik);
  connect(CmdOk, &QPushButton::clicked, this, &FormIndexFiles::Choose);
  connect(CmdCancel, &QPushButton::clicked, this, &QWidget::close);
  connect(DBGridFiles, &QTableView::doubleClicked, this, &FormIndexFiles::Choose);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  // Masked boxes hold digits and leave the keyboard as it is; going into any other field switches
  // it to Hebrew.
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (!qobject_cast<MaskEdBox*>(field)) LoadKeyboardLayout(kHebrewLayout);
  });
  // Leaving the year, the last part the digit depends on, works out the check digit from office,
  // serial and year and writes it over whatever box 7 held.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    if (field == MyMaskEdBox[3]) CheckDateField(MyMaskEdBox[3]);
    if (field == MyMaskEdBox[6])
      MyMaskEdBox[7]->setBoxText(QString::number(GetHozlpCheckDigit(
          MyMaskEdBox[4]->boxText(), MyMaskEdBox[5]->boxText(), MyMaskEdBox[6]->boxText())));
  });
  // The parts of the execution-office number pass the cursor on when full.
  for (int i : {4, 5, 6}) {
    MaskEdBox* box = MyMaskEdBox[i];
    // textEdited comes only from the user's typing, so filling the boxes from code never moves the
    // cursor on. With a two-digit box, "01" and the cursor at 2 goes to the next field; a blank
    // still in the text, or the cursor at 1 while a digit is being corrected, stays.
    connect(box, &QLineEdit::textEdited, this, [box] {
      const QString text = box->boxText();
      if (!text.contains(u' ') && box->cursorPosition() >= text.size() && box->hasFocus())
        NextFieldByKey(key::Down);
    });
  }
  // The window sees keys before its controls (installed after the navigation, so it runs first).
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
  DBGridFiles->viewport()->installEventFilter(this);

  PlaceAtTopCentre(this);
  // FillLabels is called directly so that the details are there at once, without waiting for the
  // timer that showRows has started.
  runReported([this] {
    showRows(0, std::nullopt);
    FillLabels();
  });
  MyMaskEdBox[3]->setBoxText(ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  // Each number box starts as zeros to the length of its format, for example "00000" for the
  // serial in box 5.
  for (int i : {0, 4, 5, 6, 7, 9}) MyMaskEdBox[i]->setBoxText(QString(MyMaskEdBox[i]->format().size(), u'0'));
  // Setting the index from code does not emit activated, so setKey has to be called as well; it
  // reloads the grid from key 0 to the order of the execution-office number.
  ComboFind->setCurrentIndex(1);
  setKey(1);
}

FormIndexFiles* FormIndexFiles::OpenFromMain(QWidget* mainWindow) {
  FormIndexFiles* search = formInstance<FormIndexFiles>();
  search->show();
  search->raise();
  search->activateWindow();
  // The opener decides where route sends the file and whether closing returns to a pick box, so it
  // is replaced at every opening.
  search->PvsForm = mainWindow;
  return search;
}

FormIndexFiles* FormIndexFiles::OpenToPick(QWidget* from, QLineEdit* box, QLabel* label) {
  // The target box is set before the window is shown. Both calls to formInstance must give the
  // same window, or the target would not be on the one the user sees.
  SetPickTarget(formInstance<FormIndexFiles>(), box, label);
  return OpenFromMain(from);
}

// Without a current row the first one counts, so OK works on a grid nobody has clicked; -1 means
// the grid is empty, and callers must test for it.
int FormIndexFiles::currentRow() const {
  const QModelIndex index = DBGridFiles->currentIndex();
  return index.isValid() ? index.row() : (DataIndex->rowCount() > 0 ? 0 : -1);
}

// The grid in the key's order, at the row (the first when none is given).
void FormIndexFiles::showRows(int key, std::optional<int> row) {
  // With no row given, or with another key, the pager is made anew. A row given for the key
  // already shown keeps it, since that row was counted in the present order by seek.
  if (!row || key != gridKey_) {
    DataIndex->setPager(FilesPager(ctx().paths.MainMdbPath, key));
    gridKey_ = key;
  }
  if (DataIndex->rowCount() == 0) return;
  // Setting the current index selects the whole row.
  const QModelIndex index = DataIndex->index(row.value_or(0), 0);
  DBGridFiles->setCurrentIndex(index);
  DBGridFiles->scrollTo(index);
  // The selection model exists once the grid has its model, and the unique connection keeps
  // repeated calls from adding more.
  connect(DBGridFiles->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerDetails,
          qOverload<>(&QTimer::start), Qt::UniqueConnection);
  // The timer is also started by hand, because no signal comes when the current row stays the
  // same, or on the first call, when the index is set before the connection is made.
  TimerDetails->start();
}

// Also called by the constructor while the window is still hidden; the focus is moved only when it
// is visible. Numbers outside 0 to 5, such as the -1 of an empty choice, are ignored.
void FormIndexFiles::setKey(int key) {
  if (key < 0 || key > 5) return;
  for (int f = 0; f < 6; ++f) FrameFiles[f]->setVisible(f == key);
  if (isVisible()) {
    QLineEdit* first =
        kFirstBox[key] >= 0 ? static_cast<QLineEdit*>(MyMaskEdBox[kFirstBox[key]]) : MyText[key - 3];
    first->setFocus(Qt::OtherFocusReason);
    SelectAllText(first);
  }
  runReported([&] { showRows(key, std::nullopt); });
}

std::optional<QString> FormIndexFiles::typedValue(int key) const {
  switch (key) {
    case 0:
      return digitsText(MyMaskEdBox[0]->boxText(), 6);
    case 1:
      // The parts are joined in the order office, serial, year, check digit: "01", "12345", "24"
      // and "7" become "0112345247".
      return digitsText(MyMaskEdBox[4]->boxText() + MyMaskEdBox[5]->boxText() + MyMaskEdBox[6]->boxText() +
                            MyMaskEdBox[7]->boxText(),
                        10);
    case 2:
      return MyMaskEdBox[3]->boxText();
    case 3:
    case 4:
      return MyText[key - 3]->text();
    case 5:
      return digitsText(MyMaskEdBox[9]->boxText(), 6);
    default:
      return std::nullopt;
  }
}

void FormIndexFiles::FindTik() {
  // Stops a search still waiting from the typing, which would otherwise run after this one and
  // move the grid again.
  TimerTyping->stop();
  const int key = ComboFind->currentIndex();
  // A text that is no date is refused by the date check before anything is sought.
  if (key == 2 && !CheckDateField(MyMaskEdBox[3])) return;
  const std::optional<QString> value = typedValue(key);
  if (!value) return;
  FindRec(key, *value);
  // The focus goes to the grid whether or not a row was found, so after a hit a second Enter
  // chooses the file.
  DBGridFiles->setFocus(Qt::OtherFocusReason);
}

void FormIndexFiles::FindRec(int key, const QString& value) {
  // A key other than the grid's is sought in its own order first: nothing found leaves the
  // grid as it was.
  std::optional<int> row;
  const std::optional<QVariant> sought = FileSearchValue(key, value);
  // The grid must be in the key's order before seek, which looks through the rows it holds. A
  // failure already reported by runReported ends here, so the message of no results appears only
  // when the search ran and found nothing, or when the text could not be made into a value.
  if (sought && !runReported([&] {
        if (key != gridKey_ && !FindAtOrAfterKey(ctx().paths.MainMdbPath, key, value)) return;
        if (key != gridKey_) showRows(key, std::nullopt);
        row = DataIndex->seek({*sought});
      }))
    return;
  if (!row) {
    StageAndShowMsg(u"אין תוצאות לחיפוש,נסה שוב !!"_s, msg::Critical | msg::Rtl, u"חיפוש"_s);
    return;
  }
  runReported([&] { showRows(key, *row); });
}

// Unlike FindTik it says nothing when there is no match, leaves the focus in the box being typed
// in, and never changes the grid's order: if the list names another key than the grid's, it does
// nothing.
void FormIndexFiles::FindAsTyped() {
  TimerTyping->stop();
  const int key = ComboFind->currentIndex();
  if (key != gridKey_) return;
  const std::optional<QString> value = typedValue(key);
  // A date is sought once it is whole; until then the grid stays.
  const std::optional<QVariant> sought = value ? FileSearchValue(key, *value) : std::nullopt;
  if (!sought) return;
  std::optional<int> row;
  if (runReported([&] { row = DataIndex->seek({*sought}); }) && row)
    runReported([&] { showRows(key, *row); });
}

void FormIndexFiles::FillLabels() {
  // Covers the direct call from the constructor too, so that a timer already started does not read
  // the same details twice.
  TimerDetails->stop();
  const int row = currentRow();
  if (row < 0) return;
  runReported([&] {
    const Recordset& file = DataIndex->recordsetAt(row);
    const FileDetails d = ReadFileDetails(ctx().paths.MainMdbPath, file, NameOrder::LastFirst);
    // A status that is not in the list (or none) shows none, rather than the previous file's.
    if (d.status) ComboStatus->setCurrentIndex(*d.status);
    LabelStatus->setText(d.status ? ComboStatus->currentText() : QString());
    LabelSogTik->setText(d.sogTik);
    LabelLakohNum->setText(file.text(u"LAKOHNUM"_s));
    LabelLakohName->setText(d.lakohName);
    LabelAdv->setText(d.adv);
    LabelZoci->setText(d.zoci);
    LabelHiav->setText(d.hiav);
  });
}

// Reached from OK, a double click and Enter in the grid. The file is looked up again first because
// the grid's row may be older than the database; if it is gone, nothing is changed and the window
// stays open.
void FormIndexFiles::Choose() {
  const int row = currentRow();
  if (row < 0) return;
  runReported([&] {
    const Recordset& file = DataIndex->recordsetAt(row);
    const QString tikNum = file.text(u"TikNum"_s);
    // A file deleted meanwhile is not handed on.
    if (!TikExists(ctx().paths.MainMdbPath, tikNum)) return;
    // The name is tested before the cast, which is valid only for a FormFiles. A file picked as
    // the linked file merely fills a box, so the current file, its type and its lawyer stay those
    // of the file being entered.
    const bool forLinkedBox = PvsForm && PvsForm->objectName() == u"FormFiles"_s &&
                              pickBox(this) == static_cast<FormFiles*>(PvsForm.data())->MyMaskEdBox[9];
    if (!forLinkedBox) {
      ctx().file.CurTikNum = tikNum;
      ctx().file.CurSogTik = file.text(u"Sog_Tik"_s);
      // The current lawyer is the file's; a file without one (none stored, or the zeros of an
      // empty lawyer box) leaves the office's own lawyer current, never the lawyer of the file
      // chosen before it. The lawyer's row as the file's papers find him (by value, the office's
      // lawyer for the office's licence); a number no row holds stays as the file keeps it.
      const QString aodNum = file.text(u"AodNum"_s);
      const QString lawyer = FileLawyerNumber(aodNum);
      ctx().office.CurAodNum = lawyer.isEmpty() && !NamesNoLawyer(aodNum) ? aodNum.trimmed() : lawyer;
    }
    route();
  });
}

// Hands the chosen file to the window that opened the search, by its name.
void FormIndexFiles::route() {
  if (!PvsForm) return;
  const QString opener = PvsForm->objectName();
  const QString tikNum = ctx().file.CurTikNum;
  // The box's window is activated first, since a field gets the keyboard only in the active
  // window. A missing box is accepted, because the callers pass on what findChild returned.
  auto focusSelected = [](QLineEdit* box) {
    if (!box) return;
    box->window()->activateWindow();
    box->setFocus(Qt::OtherFocusReason);
    SelectAllText(box);
  };
  if (opener == u"MDIFormMain"_s) {
    // The card is reached through a link that may not be set, so it is tested before the call; the
    // same holds for moveFileCard below.
    if (fileLinks().showFileCard) fileLinks().showFileCard(this);
  } else if (opener == u"FormQuery1Select"_s) {
    PvsForm->show();
    auto* box = PvsForm->findChild<QLineEdit*>(u"MaskEdBoxTik"_s);
    if (box) box->setText(tikNum);
    focusSelected(box);
  } else if (opener == u"FormQuery2"_s) {
    if (fileLinks().moveFileCard) fileLinks().moveFileCard(PvsForm);
  } else if (opener == u"FormTfasim"_s) {
    if (auto* box = PvsForm->findChild<QLineEdit*>(u"MaskEdBoxTik(0)"_s)) box->setText(tikNum);
    // The chooser's debtor becomes the file's first debtor, when it has one.
    runReported([&] {
      const Recordset first = OpenQuery(ctx().paths.MainMdbPath,
                                        u"SELECT NUMINTIK FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK ASC"_s, {tikNum});
      if (first.eof()) return;
      // The number is kept as a property of the chooser as well as in its box. A file without
      // debtors leaves both untouched.
      PvsForm->setProperty("HiavNum", first.text(u"NUMINTIK"_s));
      if (auto* box = PvsForm->findChild<QLineEdit*>(u"MaskEdBoxHiav(0)"_s)) box->setText(first.text(u"NUMINTIK"_s));
    });
  } else if (opener == u"FormFormsRTF"_s) {
    if (QLineEdit* box = pickBox(this)) box->setText(tikNum);
  } else if (opener == u"FormFiles"_s) {
    auto* files = static_cast<FormFiles*>(PvsForm.data());
    // The box that asked decides what happens: the number box loads the whole file into the entry
    // window, the linked-file box only takes the number.
    if (pickBox(this) == files->MyMaskEdBox[0]) {
      files->GetFields(tikNum);
      focusSelected(files->MyMaskEdBox[0]);
    } else if (pickBox(this) == files->MyMaskEdBox[9]) {
      // Read from the grid and not from tikNum, because for this box Choose left CurTikNum at the
      // file being entered.
      files->MyMaskEdBox[9]->setBoxText(DataIndex->recordsetAt(currentRow()).text(u"TikNum"_s));
      focusSelected(files->MyMaskEdBox[9]);
    }
  } else if (opener == u"FormDiary"_s) {
    if (auto* box = PvsForm->findChild<QLineEdit*>(u"MyMaskEdBox(2)"_s)) {
      // The box is found as a plain QLineEdit; when it is a masked one, the number has to go in
      // through setBoxText.
      if (auto* masked = qobject_cast<MaskEdBox*>(box))
        masked->setBoxText(digitsText(tikNum, 6));
      else
        box->setText(digitsText(tikNum, 6));
    }
    if (auto* label = PvsForm->findChild<QLabel*>(u"LabelAdv"_s))
      ShowPersonName(PickTable{ctx().paths.MainMdbPath, u"ADVOCATE"_s}, ctx().office.CurAodNum,
                     u"PrimaryKey"_s, label);
    // The one branch here that closes the search itself; closeEvent then gives the focus back to
    // the pick box.
    close();
  }
}

bool FormIndexFiles::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
      close();
      return true;
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (watched == DBGridFiles || watched == DBGridFiles->viewport())) {
      Choose();
      return true;
    }
    // These are the last or only masked boxes of keys 0, 2, 1 and 5, where the value is complete.
    // Enter in the earlier parts of the execution-office number, or in the text boxes, goes on to
    // PickerForm.
    if (enter && (watched == MyMaskEdBox[0] || watched == MyMaskEdBox[3] || watched == MyMaskEdBox[7] ||
                  watched == MyMaskEdBox[9])) {
      FindTik();
      return true;
    }
  }
  return PickerForm::eventFilter(watched, event);
}

void FormIndexFiles::closeEvent(QCloseEvent* event) {
  // Opened from the main window, the search has no box to return to; otherwise the focus goes back
  // to the box that asked.
  if (!PvsForm || PvsForm->objectName() != u"MDIFormMain"_s) FocusPickBox(this);
  event->accept();
}

}  // namespace gvia
