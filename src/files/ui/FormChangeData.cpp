/*
 * Moves files from one client to another in bulk. The grid shows the register, or one client's
 * files after filtering, and the user copies file numbers from it into a checkable transfer list;
 * starting the run gives that list and the new client number to MoveFilesToLakoh. allTik_ is
 * loaded beside the grid by both filter and refresh, because "add all" copies from it and not from
 * the grid. Details of the current row are looked up through a short timer, and database work runs
 * inside runReported, whose false result ends the run in CmdStartClick.
 */
#include "files/ui/FormChangeData.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "core/data/LakohClients.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "files/FileDetails.h"
#include "files/FileSearch.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Grid columns by field name, with a display format for the date only. The recordset behind the
// grid holds further fields, such as LAKOHNUM, which FillLabels and the filter read by name.
const QList<ListColumn> kColumns{{u"TikNum"_s, u"מס' תיק"_s, {}},
                                 {u"TikHozlpShow"_s, u"תיק הוצל\"פ"_s, {}},
                                 {u"TARKAB"_s, u"ת. קבלה"_s, u"dd/MM/yyyy"_s},
                                 {u"KISHOR"_s, u"מס' קישור"_s, {}},
                                 {u"MAFTEH"_s, u"מפתח"_s, {}},
                                 {u"TikMikoshar"_s, u"תיק מקושר"_s, {}}};

// The window's messages are plain boxes with the application's title.
void plainMsg(const QString& text) { MsgBox(text, msg::OkOnly); }

QLabel* blueLabel(QWidget* parent, const QString& name, const QString& text = {}) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setStyleSheet(u"color: blue"_s);
  return label;
}

}  // namespace

FormChangeData::FormChangeData(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormChangeData"_s);
  setWindowTitle(u"החלפת נתונים"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  auto* actionRow = new QHBoxLayout;
  actionRow->addWidget(new QLabel(u"בחר פעולה :"_s, this));
  ComboChange = new QComboBox(this);
  ComboChange->setObjectName(u"ComboChange"_s);
  ComboChange->addItem(u"החלפת לקוח בתיקים ללקוח אחר!"_s);
  // Adding the first item to an empty combo box selects it. The selection is taken back here so
  // that setting index 0 at the end of the constructor is a real change and fires the handler that
  // shows FrameLakoh.
  ComboChange->setCurrentIndex(-1);
  actionRow->addWidget(ComboChange);
  layout->addLayout(actionRow);

  FrameLakoh = new QGroupBox(u"החלפת מס' לקוח קיים בתיקים למס' אחר"_s, this);
  FrameLakoh->setObjectName(u"FrameLakoh"_s);
  FrameLakoh->hide();
  auto* filterRow = new QHBoxLayout(FrameLakoh);
  auto* oldCaption = new QLabel(u"מס' לקוח להחלפה :"_s, FrameLakoh);
  oldCaption->setObjectName(u"MyLabel(0)"_s);
  filterRow->addWidget(oldCaption);
  for (int i = 0; i < 2; ++i) {
    // Box 0, the old client, lives in the filter frame and is hidden with it. Box 1, the new
    // client, belongs to the window and is placed further down beside the transfer list.
    MaskEdBoxLakoh[i] = new MaskEdBox(i == 0 ? static_cast<QWidget*>(FrameLakoh) : this);
    MaskEdBoxLakoh[i]->setObjectName(u"MaskEdBoxLakoh(%1)"_s.arg(i));
    MaskEdBoxLakoh[i]->setMask(u"######"_s);
    MaskEdBoxLakoh[i]->setFormat(u"000000"_s);
    MaskEdBoxLakoh[i]->setLayoutDirection(Qt::LeftToRight);
  }
  filterRow->addWidget(MaskEdBoxLakoh[0]);
  CmdFilter = new QPushButton(u"סנן"_s, FrameLakoh);
  CmdFilter->setObjectName(u"CmdFilter"_s);
  CmdRefresh = new QPushButton(u"רענן"_s, FrameLakoh);
  CmdRefresh->setObjectName(u"CmdRefresh"_s);
  filterRow->addWidget(CmdFilter);
  filterRow->addWidget(CmdRefresh);
  filterRow->addWidget(new QLabel(u"שם לקוח :"_s, FrameLakoh));
  LabelLakoh = blueLabel(FrameLakoh, u"LabelLakoh"_s);
  filterRow->addWidget(LabelLakoh);
  layout->addWidget(FrameLakoh);

  auto* middle = new QHBoxLayout;
  auto* listSide = new QVBoxLayout;
  GridCaption = new QLabel(u"אינדקס תיקים"_s, this);
  GridCaption->setObjectName(u"DBGridFilesCaption"_s);
  listSide->addWidget(GridCaption);
  DataIndex = new RecordsetModel(kColumns, this);
  DataIndex->setObjectName(u"DataIndex"_s);
  DBGridFiles = new QTableView(this);
  DBGridFiles->setObjectName(u"DBGridFiles"_s);
  DBGridFiles->setModel(DataIndex);
  SetUpReadOnlyGrid(DBGridFiles);
  DBGridFiles->horizontalHeader()->setStretchLastSection(true);
  listSide->addWidget(DBGridFiles);
  auto* frame2 = new QGroupBox(u"פרטי תיק"_s, this);
  frame2->setObjectName(u"Frame2"_s);
  auto* details = new QGridLayout(frame2);
  // Adds one caption and value pair to the details grid and returns the value label, which
  // FillLabels later fills.
  auto detail = [frame2, details](int row, const QString& caption, const QString& name) {
    details->addWidget(new QLabel(caption, frame2), row, 0);
    QLabel* label = blueLabel(frame2, name);
    details->addWidget(label, row, 1);
    return label;
  };
  LabelLakohNum = detail(0, u"מס' לקוח :"_s, u"LabelLakohNum"_s);
  LabelLakohName = detail(1, u"שם :"_s, u"LabelLakohName"_s);
  LabelSogTik = detail(2, u"סוג תיק :"_s, u"LabelSogTik"_s);
  LabelAdv = detail(3, u"עו\"ד מייצג :"_s, u"LabelAdv"_s);
  LabelZoci = detail(4, u"זוכה עיקרי (צד א') :"_s, u"LabelZoci"_s);
  LabelHiav = detail(5, u"חייב עיקרי (צד ב') :"_s, u"LabelHiav"_s);
  listSide->addWidget(frame2);
  middle->addLayout(listSide);

  auto* moveButtons = new QVBoxLayout;
  CmdAddFromList = new QPushButton(u"הוסף >"_s, this);
  CmdAddFromList->setObjectName(u"CmdAddFromList"_s);
  CmdAddAll = new QPushButton(u"הוסף הכל >>"_s, this);
  CmdAddAll->setObjectName(u"CmdAddAll"_s);
  CmdRemove = new QPushButton(u"< הוצא "_s, this);
  CmdRemove->setObjectName(u"CmdRemove"_s);
  CmdRemoveAll = new QPushButton(u"<< הוצא הכל"_s, this);
  CmdRemoveAll->setObjectName(u"CmdRemoveAll"_s);
  for (QPushButton* b : {CmdAddFromList, CmdAddAll, CmdRemove, CmdRemoveAll}) moveButtons->addWidget(b);
  moveButtons->addStretch();
  middle->addLayout(moveButtons);

  auto* transfer = new QVBoxLayout;
  ListChange = new QListWidget(this);
  ListChange->setObjectName(u"ListChange"_s);
  transfer->addWidget(ListChange);
  auto* count = new QHBoxLayout;
  count->addWidget(new QLabel(u"מס' תיקים :"_s, this));
  LabelCountFiles = blueLabel(this, u"LabelCountFiles"_s, u"0"_s);
  count->addWidget(LabelCountFiles);
  transfer->addLayout(count);
  auto* newClient = new QHBoxLayout;
  auto* newCaption = new QLabel(u"מס' לקוח חדש :"_s, this);
  newCaption->setObjectName(u"MyLabel(1)"_s);
  newClient->addWidget(newCaption);
  newClient->addWidget(MaskEdBoxLakoh[1]);
  transfer->addLayout(newClient);
  CheckZoci = new QCheckBox(u"החלף גם זוכים"_s, this);
  CheckZoci->setObjectName(u"CheckZoci"_s);
  // On by default; CmdStartClick passes the state to the move, which then replaces the main
  // creditor as well.
  CheckZoci->setChecked(true);
  transfer->addWidget(CheckZoci);
  CmdStart = new QPushButton(u"התחל"_s, this);
  CmdStart->setObjectName(u"CmdStart"_s);
  CmdEnd = new QPushButton(u"סיום"_s, this);
  CmdEnd->setObjectName(u"CmdEnd"_s);
  transfer->addWidget(CmdStart);
  transfer->addWidget(CmdEnd);
  middle->addLayout(transfer);
  layout->addLayout(middle);

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();
  layout->addWidget(ProgressBar1);

  TimerDetails = new QTimer(this);
  // Starting a running timer restarts it, so several quick row changes end in a single lookup for
  // the row that is current at the end.
  TimerDetails->setInterval(1);
  TimerDetails->setSingleShot(true);
  connect(TimerDetails, &QTimer::timeout, this, &FormChangeData::FillLabels);

  // findChildren sees only the buttons that already exist, the ones inside the frame included, so
  // this must come after all of them are created.
  for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
  connect(ComboChange, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index == 0) FrameLakoh->show();
  });
  connect(CmdFilter, &QPushButton::clicked, this, &FormChangeData::CmdFilterClick);
  connect(CmdRefresh, &QPushButton::clicked, this, &FormChangeData::CmdRefreshClick);
  connect(CmdAddFromList, &QPushButton::clicked, this, &FormChangeData::CmdAddFromListClick);
  connect(CmdAddAll, &QPushButton::clicked, this, &FormChangeData::CmdAddAllClick);
  connect(CmdRemove, &QPushButton::clicked, this, [this] {
    // takeItem hands the item over to the caller, so it has to be deleted here. With no current
    // row the index is -1, and qMax turns that into the first item; the count test keeps an empty
    // list out.
    if (ListChange->count() > 0) delete ListChange->takeItem(qMax(0, ListChange->currentRow()));
    countFiles();
  });
  connect(CmdRemoveAll, &QPushButton::clicked, this, [this] {
    ListChange->clear();
    countFiles();
  });
  connect(CmdStart, &QPushButton::clicked, this, &FormChangeData::CmdStartClick);
  connect(CmdEnd, &QPushButton::clicked, this, &QWidget::close);
  FieldNavigation::Install(this);

  PlaceAtTopCentre(this);
  // The window opens on the whole register, with both client numbers at zero, which CmdStartClick
  // reads as not entered.
  CmdRefreshClick();
  for (MaskEdBox* box : MaskEdBoxLakoh) box->setBoxText(u"000000"_s);
  // This change from -1 to 0 makes the filter frame visible.
  ComboChange->setCurrentIndex(0);
}

int FormChangeData::currentRow() const {
  // Returns -1 only for an empty list. When the grid has rows but no valid current index, the
  // first row counts as current, so the details and the add button still have a file to work on.
  if (DataIndex->rowCount() == 0) return -1;
  const QModelIndex index = DBGridFiles->currentIndex();
  return index.isValid() ? index.row() : 0;
}

void FormChangeData::showFiles(Recordset files) {
  DataIndex->setRecordset(std::move(files));
  // On the first call the signal is not connected yet, so this selection alone would not start a
  // lookup; the explicit start at the end does. The method runs again for each filter or refresh,
  // and the unique connection keeps one row change from being wired to the timer several times.
  if (DataIndex->rowCount() > 0) DBGridFiles->setCurrentIndex(DataIndex->index(0, 0));
  // A click or an arrow in the grid looks the details up once the grid has settled.
  connect(DBGridFiles->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerDetails,
          qOverload<>(&QTimer::start), Qt::UniqueConnection);
  GridCaption->setText(u"אינדיקס תיקים (כמות="_s + QString::number(DataIndex->rowCount()) + u")"_s);
  TimerDetails->start();
}

void FormChangeData::FillLabels() {
  TimerDetails->stop();
  const int row = currentRow();
  if (row < 0) return;
  runReported([&] {
    const Recordset& file = DataIndex->recordsetAt(row);
    // The details are read in full before a label is touched, so a failed read leaves the previous
    // texts in place. The client number comes from the row itself, the names from the lookup.
    const FileDetails d = ReadFileDetails(ctx().paths.MainMdbPath, file, NameOrder::FirstLast);
    LabelSogTik->setText(d.sogTik);
    LabelLakohNum->setText(file.text(u"LAKOHNUM"_s));
    LabelLakohName->setText(d.lakohName);
    LabelAdv->setText(d.adv);
    LabelZoci->setText(d.zoci);
    LabelHiav->setText(d.hiav);
  });
}

void FormChangeData::CmdFilterClick() {
  // Filtering belongs to the client replacement, the action at index 0; with no action chosen the
  // button does nothing.
  if (ComboChange->currentIndex() != 0) return;
  const QString num = digitsText(MaskEdBoxLakoh[0]->boxText(), 6);
  runReported([&] {
    const QString path = ctx().paths.MainMdbPath;
    // The list shows the execution-office number written as the search writes it.
    Recordset shown = FilesInKeyOrder(path, 0);
    // The whole register is read and narrowed in memory. The comparison is between texts, so num
    // has to be in the same digit form as LAKOHNUM.
    QList<QVariantList> rows;
    for (int i = 0; i < shown.recordCount(); ++i) {
      // text() reads the record the set stands on, so the position must be moved before the test;
      // rows() is addressed by index.
      shown.moveTo(i);
      if (shown.text(u"LAKOHNUM"_s) == num) rows << shown.rows().at(i);
    }
    // Loaded together with the grid, so that "add all" takes this client's files rather than the
    // whole register.
    allTik_ = TikimOfLakoh(path, num, true);
    const LakohNames filtered = FindLakohNames(path, num);
    LabelLakoh->setText(filtered.lname + u" "_s + filtered.fname);
    // The field names are carried over unchanged, since the columns and the detail lookup find
    // their values by name.
    showFiles(Recordset(shown.fieldNames(), rows));
  });
}

void FormChangeData::CmdRefreshClick() {
  runReported([this] {
    // Lifts a filter from both sources, the grid and allTik_. The transfer list is left alone, so
    // files gathered under several filters can be moved in one run.
    allTik_ = AllTikim(ctx().paths.MainMdbPath);
    showFiles(FilesInKeyOrder(ctx().paths.MainMdbPath, 0));
  });
}

// Counts the rows of the transfer list, unticked ones included, so the figure can be higher than
// the number of files a run will move.
void FormChangeData::countFiles() { LabelCountFiles->setText(QString::number(ListChange->count())); }

void FormChangeData::CmdAddFromListClick() {
  const int row = currentRow();
  if (row >= 0) {
    const QString tikNum = DataIndex->recordsetAt(row).text(u"TikNum"_s);
    // The list holds a file number once. A second copy would be counted twice among the ticked
    // files, and the result message compares that count with the files moved.
    if (!ListChange->findItems(tikNum, Qt::MatchExactly).isEmpty()) {
      plainMsg(u"תיק קיים כבר ברשימה!"_s);
    } else {
      // Giving the list as parent appends the item and makes the list its owner. It starts ticked,
      // and the user can untick it to hold the file back.
      auto* item = new QListWidgetItem(tikNum, ListChange);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(Qt::Checked);
    }
  }
  countFiles();
}

void FormChangeData::CmdAddAllClick() {
  // Replaces the list instead of adding to it: files picked one by one before are dropped, and no
  // duplicate test against them is needed.
  ListChange->clear();
  Recordset files = allTik_;
  // Runs from the last record to the first while items are appended, so the list is in reverse
  // order: of records 0, 1 and 2, record 2 stands at the top.
  for (int i = files.recordCount() - 1; i >= 0; --i) {
    files.moveTo(i);
    auto* item = new QListWidgetItem(digitsText(files.text(u"TikNum"_s), 6), ListChange);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
  }
  countFiles();
}

void FormChangeData::CmdStartClick() {
  // Nothing is written until four checks pass in turn: a number other than zero, a list that is
  // not empty, a client who exists, and at least one ticked file.
  const QString newLakoh = digitsText(MaskEdBoxLakoh[1]->boxText(), 6);
  if (newLakoh.toLongLong() == 0) {
    plainMsg(u"לא ציינת מס' לקוח חדש!"_s);
    MaskEdBoxLakoh[1]->setFocus(Qt::OtherFocusReason);
    SelectAllText(MaskEdBoxLakoh[1]);
    return;
  }
  if (ListChange->count() == 0) {
    plainMsg(u"אין תיקים מוכנים להעברה!"_s);
    return;
  }
  // Files moved to a number that no client has would belong to nobody, and a phone-book
  // contact is no client.
  bool known = false;
  // A failed lookup has been reported already and must not be taken for an unknown client, so it
  // ends the run before known is tested.
  if (!runReported([&] { known = FindClientName(ctx().paths.MainMdbPath, newLakoh).has_value(); })) return;
  if (!known) {
    plainMsg(u"מס' לקוח חדש לא קיים במערכת!"_s);
    MaskEdBoxLakoh[1]->setFocus(Qt::OtherFocusReason);
    SelectAllText(MaskEdBoxLakoh[1]);
    return;
  }
  // entries keeps every row with its tick, and the move receives them all; ticked holds just the
  // chosen numbers, for the checks and the final message.
  QList<MoveEntry> entries;
  QStringList ticked;
  for (int i = 0; i < ListChange->count(); ++i) {
    entries << MoveEntry{ListChange->item(i)->text(), ListChange->item(i)->checkState() == Qt::Checked};
    if (entries.last().ticked) ticked << entries.last().tikNum;
  }
  if (ticked.isEmpty()) {
    plainMsg(u"לא סומן אף תיק להעברה!"_s);
    return;
  }
  // The steps count from 0, so 5 entries give a maximum of 4. A single entry would give 0, and a
  // progress bar whose minimum and maximum are both 0 shows a busy indicator instead of progress,
  // hence at least 1.
  ProgressBar1->setMaximum(qMax(1, int(entries.size()) - 1));
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  MoveRun run;
  QStringList missing;
  const bool done = runReported([&] {
    run = MoveFilesToLakoh(ctx().paths.MainMdbPath, entries, newLakoh, CheckZoci->isChecked(), [this](int i) {
      ProgressBar1->setValue(i);
      // The move runs on the window's own thread, so events must be processed for the bar to
      // repaint. User input is held back, since a click here could change the transfer list or
      // start a second run in the middle of this one.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    allTik_ = AllTikim(ctx().paths.MainMdbPath);
    // A ticked file that no longer is in the register was deleted meanwhile: it was not moved.
    for (const QString& tikNum : std::as_const(ticked))
      if (!TikExists(ctx().paths.MainMdbPath, tikNum)) missing << tikNum;
  });
  // After an error, run and missing may be incomplete, so no result is announced.
  if (!done) return;
  // A main creditor who is not the old client (the client's own customer) keeps its row.
  const QString kept =
      run.creditorsKept.isEmpty()
          ? QString()
          : u"\nבתיקים אלה הזוכה העיקרי אינו הלקוח הקודם, ולכן לא הוחלף בלקוח החדש:\n"_s +
                FirstLines(run.creditorsKept, 20, u"ועוד %1 תיקים."_s);
  // Success is judged by the count: with 5 files ticked and 4 moved, the message says 4 of 5 and
  // lists the ticked numbers no longer found in the register. The note about creditors that were
  // kept is added in both cases, and is empty when there are none.
  if (run.moved == int(ticked.size()))
    plainMsg(u"העברת התיקים הסתיימה בהצלחה!"_s + kept);
  else
    plainMsg(u"הועברו %1 מתוך %2 התיקים המסומנים. תיקים שלא נמצאו במערכת (נמחקו בינתיים) לא הועברו: %3"_s
                 .arg(run.moved)
                 .arg(ticked.size())
                 .arg(missing.join(u", "_s)) +
             kept);
}

}  // namespace gvia
