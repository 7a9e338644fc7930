/*
 * Shows one collection file as a card of twelve tabs and routes its buttons, keys and clicks. The
 * constructor builds the toolbars and tabs, handing the sums, remarks, documents, printing and
 * editing work to helper objects; the Get_ methods then fill grids and labels, and row changes in
 * the grids update the details below them. The card keeps the number and type of the file it shows
 * in shownTik_ and shownSogTik_, apart from the application's current file, which other windows
 * may change. Actions therefore settle the number box and call makeShownCurrent before they use
 * the current file.
 */
#include "filecard/ui/FormQuery2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/Diary.h"
#include "diary/DiaryReports.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/CardReports.h"
#include "filecard/FileDocuments.h"
#include "filecard/FileRemarks.h"
#include "filecard/ui/FileCardDocuments.h"
#include "filecard/ui/FileCardEditing.h"
#include "filecard/ui/FileCardGrids.h"
#include "filecard/ui/FileCardPrinting.h"
#include "filecard/ui/FileCardSums.h"
#include "filecard/ui/FileCardRemarks.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/PerutDafFrame.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "finance/Kranot.h"
#include "finance/PskDin.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormPskDin.h"
#include "parties/PartyRecords.h"
#include "parties/PartySearch.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartyWindows.h"
#include "core/ui/HtmlViewer.h"
#include "revaluation/RevaluationCore.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace filecard;

namespace {

// These are the columns of both party grids. The rows carry more fields than are listed, such as
// TEL1, BANK and REM, which showPartyRow reads by name for the details below the grid.
const QList<ListColumn> kPartyColumns{{u"NUMINTIK"_s, u"מס\"ד"_s, {}}, {u"LNAME"_s, u"משפחה"_s, {}},
                                      {u"FNAME"_s, u"פרטי"_s, {}},     {u"ZEHOI"_s, u"קוד"_s, {}},
                                      {u"ID"_s, u"זיהוי"_s, {}},       {u"STREET"_s, u"רחוב"_s, {}},
                                      {u"STNUM"_s, u"מס"_s, {}},       {u"CITY"_s, u"עיר/ישוב"_s, {}}};
// CourtCode and Memo are not columns here but are read from the same rows by FindCourt and
// showDiaryRow, so the query has to keep supplying them.
const QList<ListColumn> kDiaryColumns{{u"FNAME"_s, u"שם"_s, {}},
                                      {u"LNAME"_s, u"עו\"ד"_s, {}},
                                      {u"TAR"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                      {u"Time"_s, u"שעה"_s, u"HH:mm"_s},
                                      {u"SOGBITMISH"_s, u"בימ\"ש"_s, {}},
                                      {u"JUDGENAME"_s, u"שופט"_s, {}}};

// The main window is recognised by its object name alone; a change of that name makes this return
// null, and the card is then not centred.
QWidget* findMainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == u"MDIFormMain"_s) return top;
  return nullptr;
}

}  // namespace

FormQuery2::FormQuery2(QWidget* parent) : QWidget(parent) {
  // The helpers are made before the tabs because the tab builders below call sums_, and
  // enableEditButtons later calls printing_.
  printing_ = new FileCardPrinting(*this);
  editing_ = new FileCardEditing(*this);
  sums_ = new FileCardSums(*this);
  setObjectName(u"FormQuery2"_s);
  setWindowTitle(u"שאילתא גביה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);

  Label1 = new QLabel(u"שאילתא  גביה"_s, this);
  Label1->setObjectName(u"Label1(0)"_s);
  Label1->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label1);

  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(u"מס' תיק"_s, this));
  MaskEdBoxTik = new MaskEdBox(this);
  MaskEdBoxTik->setObjectName(u"MaskEdBoxTik"_s);
  MaskEdBoxTik->setMask(u"######"_s);
  MaskEdBoxTik->setFormat(u"000000"_s);
  top->addWidget(MaskEdBoxTik);
  ToolbarTik = new QToolBar(this);
  ToolbarTik->setObjectName(u"ToolbarTik"_s);
  MarkPickerButton(ToolbarTik->addAction(u"..."_s, this,
                                         [this] {
                                           // The button names the main window as PvsForm before
                                           // the picker opens, while F2 in the number box opens
                                           // the picker with PvsForm as it stands.
                                           PvsForm = findMainWindow();
                                           openFilePicker();
                                         }),
                   u"רשימת תיקים"_s);
  top->addWidget(ToolbarTik);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  const QList<std::pair<QString, QString>> mainButtons{{u"פעולות"_s, u"Peolot"_s},
                                                       {u"תזכורות"_s, u"Diary"_s},
                                                       {u"הדפס"_s, u"Print"_s},
                                                       {u"טפסים"_s, u"Forms"_s},
                                                       {u"סיים"_s, u"End"_s}};
  for (const auto& [caption, tag] : mainButtons) {
    QAction* action = Toolbar1->addAction(caption);
    action->setData(tag);
    action->setObjectName(tag);
    connect(action, &QAction::triggered, this, [this, tag] { toolbarClicked(tag); });
    // Printing follows the current tab.
    if (tag == u"Print"_s) action->setEnabled(false);
  }
  // The print button's drop-down exports the current tab's list.
  QAction* print = Toolbar1->findChild<QAction*>(u"Print"_s);
  auto* printMenu = new QMenu(this);
  QAction* toExcel = printMenu->addAction(u"ייצא לאקסל"_s);
  toExcel->setObjectName(u"ToExcel"_s);
  connect(toExcel, &QAction::triggered, this, [this] { toolbarClicked(u"ToExcel"_s); });
  print->setMenu(printMenu);
  // In this mode a click on the button itself prints, and only its arrow opens the menu.
  if (auto* button = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(print)))
    button->setPopupMode(QToolButton::MenuButtonPopup);
  top->addWidget(Toolbar1);

  ToolbarActions = new QToolBar(this);
  ToolbarActions->setObjectName(u"ToolbarActions"_s);
  for (const auto& [caption, tag] : QList<std::pair<QString, QString>>{
           {u"הוספה"_s, u"New"_s}, {u"עדכון"_s, u"Update"_s}, {u"מחיקה"_s, u"Del"_s}}) {
    QAction* action = ToolbarActions->addAction(caption);
    action->setData(tag);
    action->setObjectName(tag);
    action->setEnabled(false);
    connect(action, &QAction::triggered, this, [this, tag] { editButton(tag); });
  }
  top->addWidget(ToolbarActions);
  layout->addLayout(top);

  auto* links = new QHBoxLayout;
  auto* linkedCaption = new QLabel(u"תיק מקושר"_s, this);
  links->addWidget(linkedCaption);
  LabelTik[13] = valueLabel(this, u"LabelTik(13)"_s);
  links->addWidget(LabelTik[13]);
  auto* hozlpCaption = new QLabel(u"מס' תיק הוצל\"פ (תקשורת)"_s, this);
  links->addWidget(hozlpCaption);
  LabelTik[7] = valueLabel(this, u"LabelTik(7)"_s);
  links->addWidget(LabelTik[7]);
  links->addStretch();
  layout->addLayout(links);
  // A QLabel has no clicked signal, so the two links are followed from eventFilter, on the release
  // of the mouse button.
  for (QLabel* link : {LabelTik[13], LabelTik[7]}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }

  TimerCourt = new QTimer(this);
  // Starting a timer that is already running restarts it, so a click that also changes the row
  // leads to one court lookup when both signals come before it fires.
  TimerCourt->setInterval(1);
  TimerCourt->setSingleShot(true);
  connect(TimerCourt, &QTimer::timeout, this, &FormQuery2::FindCourt);

  SSTabQuery = new QTabWidget(this);
  SSTabQuery->setObjectName(u"SSTabQuery"_s);
  // The order of these calls fixes the tab numbers used elsewhere: enableEditButtons tests them,
  // toolbarClicked prints tab 6 in its own way and tab 10 is the summary. A tab inserted in the
  // middle shifts all the numbers after it.
  SSTabQuery->addTab(buildGeneralTab(), u"כללי"_s);
  SSTabQuery->addTab(buildPartyTab(0), u"זוכים"_s);
  SSTabQuery->addTab(buildPartyTab(1), u"חייבים"_s);
  SSTabQuery->addTab(buildActionsTab(), u"פעולות"_s);
  SSTabQuery->addTab(buildSumsTab(), u"קרנות"_s);
  SSTabQuery->addTab(buildJudgmentTab(), u"פרטי פס\"ד"_s);
  SSTabQuery->addTab(buildAccountTab(), u"דף חשבון"_s);
  SSTabQuery->addTab(buildDiaryTab(), u"תזכורות"_s);
  SSTabQuery->addTab(buildRemarksTab(), u"הערות"_s);
  SSTabQuery->addTab(buildLawyerClientTab(), u"דף חשבון ע-ז"_s);
  SSTabQuery->addTab(buildSummaryTab(), u"דף חשבון משולב"_s);
  SSTabQuery->addTab(buildDocumentsTab(), u"קבצים"_s);
  SSTabQuery->installEventFilter(this);
  // A click on a tab leaves the number box, as any click elsewhere on the card does: a number
  // typed there is taken before another tab shows the file the card still holds.
  SSTabQuery->tabBar()->setFocusPolicy(Qt::StrongFocus);
  // Connected only after the tabs are added, because adding the first tab already emits
  // currentChanged, before the other tabs and their widgets exist.
  connect(SSTabQuery, &QTabWidget::currentChanged, this, &FormQuery2::enableEditButtons);
  connect(SSTabQuery, &QTabWidget::currentChanged, this, [this](int tab) {
    // The summary is worked out only when its tab is opened, and again only for another file:
    // returning to the tab while LastDafHeshTik equals shownTik_ keeps the cells as they are. With
    // no file shown it is tried on each visit.
    if (tab == 10 && (shownTik_.isEmpty() || shownTik_ != LastDafHeshTik)) TotalDafHesh();
  });
  layout->addWidget(SSTabQuery);

  FrameWait = new QFrame(this);
  FrameWait->setObjectName(u"FrameWait"_s);
  FrameWait->setFrameShape(QFrame::Box);
  auto* waitLayout = new QVBoxLayout(FrameWait);
  LabelWait = new QLabel(u"יש להמתין בבקשה , עד שהשאילתא תסיים טעינה ..."_s, FrameWait);
  LabelWait->setObjectName(u"LabelWait"_s);
  LabelWait->setAlignment(Qt::AlignCenter);
  waitLayout->addWidget(LabelWait);
  FrameWait->hide();
  TimerWait = new QTimer(this);
  TimerWait->setInterval(10);
  // Each tick reverses the visibility of the text, which makes it blink. The timer is set up here
  // but not started.
  connect(TimerWait, &QTimer::timeout, this, [this] { LabelWait->setVisible(!LabelWait->isVisible()); });

  connect(MaskEdBoxTik, &QLineEdit::editingFinished, this, &FormQuery2::numberBoxLeft);
  MaskEdBoxTik->installEventFilter(this);
  MaskEdBoxTik->setBoxText(u"000000"_s);
  // The card is centred across the main window and placed at its top: a main window 1200 wide and
  // a card 900 wide give x = 150. A card wider than the main window gets a negative x.
  if (QWidget* main = findMainWindow()) move((main->width() - width()) / 2, 0);
}

QWidget* FormQuery2::buildGeneralTab() {
  auto* frame = namedFrame(this, u"FrameQuery(1)"_s);
  auto* grid = new QGridLayout(frame);
  auto caption = [&](const QString& text, int row) {
    auto* label = new QLabel(text, frame);
    // The size is taken before the label is added, so the names run MyLabel(0), MyLabel(1) and on,
    // matching the places in the list. eventFilter recognises a clicked caption by its presence in
    // MyLabel.
    label->setObjectName(u"MyLabel(%1)"_s.arg(MyLabel.size()));
    label->installEventFilter(this);
    MyLabel << label;
    grid->addWidget(label, row, 0);
  };
  // Puts the value labels of one row side by side with a dash before each but the first, so {1, 2}
  // reads as type code, dash, type name. The numbers are places in LabelTik and do not follow the
  // order of the rows.
  auto values = [&](int row, std::initializer_list<int> indexes) {
    auto* line = new QHBoxLayout;
    bool first = true;
    for (int i : indexes) {
      if (!first) line->addWidget(new QLabel(u"-"_s, frame));
      first = false;
      LabelTik[i] = valueLabel(frame, u"LabelTik(%1)"_s.arg(i));
      line->addWidget(LabelTik[i]);
    }
    line->addStretch();
    grid->addLayout(line, row, 1);
  };
  caption(u"מס' תיק        :"_s, 0);
  values(0, {0});
  caption(u"סוג תיק        :"_s, 1);
  values(1, {1, 2});
  caption(u"תאריך קבלה :"_s, 2);
  values(2, {5});
  caption(u"לקוח             :"_s, 3);
  values(3, {3, 4});
  caption(u"עו\"ד מטפל    :"_s, 4);
  values(4, {11, 12});
  caption(u"מס' קישור     :"_s, 5);
  values(5, {6});
  caption(u"מילת מפתח   :"_s, 6);
  values(6, {8});
  caption(u"הערות          :"_s, 7);
  values(7, {14});
  caption(u"מצב תיק :"_s, 8);
  LabelStatus = valueLabel(frame, u"LabelStatus"_s, "red");
  grid->addWidget(LabelStatus, 8, 1);
  ComboStatus = new QComboBox(frame);
  ComboStatus->setObjectName(u"ComboStatus"_s);
  ComboStatus->addItems(StatusTik());
  ComboStatus->hide();
  CmdDel = new QPushButton(u"מחיקת תיק"_s, frame);
  CmdDel->setObjectName(u"CmdDel"_s);
  CmdDel->setAutoDefault(false);
  connect(CmdDel, &QPushButton::clicked, this, &FormQuery2::deleteFile);
  grid->addWidget(CmdDel, 9, 1, Qt::AlignLeft);
  grid->setRowStretch(10, 1);
  return frame;
}

// Builds the tab of either party from one layout: which is 0 for ZOCIM and 1 for HIAVIM, and is
// also the index into the bank, branch, account and remark labels. The member pointers are set
// here, before the connections that make showPartyRow use them.
QWidget* FormQuery2::buildPartyTab(int which) {
  const bool zocim = which == 0;
  auto* frame = namedFrame(this, zocim ? u"Frame3"_s : u"Frame4"_s);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(zocim ? u"זוכים בתיק"_s : u"חייבים בתיק"_s, frame));
  auto* model = new RecordsetModel(kPartyColumns, this);
  model->setObjectName(zocim ? u"DataZocim"_s : u"DataHiavim"_s);
  QTableView* grid = readOnlyGrid(frame, zocim ? u"DBGridZocim"_s : u"DBGridHiavim"_s, model);
  layout->addWidget(grid);
  (zocim ? DataZocim : DataHiavim) = model;
  (zocim ? DBGridZocim : DBGridHiavim) = grid;
  auto* details = new QGridLayout;
  // The second party's phone labels run backwards: its TEL1 is shown in LabelPhone(5) and its TEL3
  // in LabelPhone(3). showPartyRow holds the same table, and the two must stay equal or the
  // numbers appear beside the wrong captions.
  const int phones[2][3] = {{0, 1, 2}, {5, 4, 3}};
  for (int i = 0; i < 3; ++i) {
    details->addWidget(new QLabel(u"טלפון (%1) :"_s.arg(i + 1), frame), i, 0);
    const int n = phones[which][i];
    LabelPhone[n] = valueLabel(frame, u"LabelPhone(%1)"_s.arg(n));
    details->addWidget(LabelPhone[n], i, 1);
  }
  const QList<std::tuple<QString, QString, QLabel**>> others{
      {u"קוד בנק :"_s, u"LabelBank"_s, LabelBank},
      {u"סניף :"_s, u"LabelSnif"_s, LabelSnif},
      {u"מס' חשבון :"_s, u"LabelHishbon"_s, LabelHishbon},
      {u"הערות :"_s, u"LabelRem"_s, LabelRem}};
  int row = 0;
  // Each entry carries a pointer to a member array of two labels, so writing labels[which] sets
  // the card's own member for this party.
  for (const auto& [text, name, labels] : others) {
    details->addWidget(new QLabel(text, frame), row, 2);
    labels[which] = valueLabel(frame, u"%1(%2)"_s.arg(name).arg(which));
    details->addWidget(labels[which], row, 3);
    ++row;
  }
  layout->addLayout(details);
  // The selection model belongs to the grid's present model, so this can be connected only after
  // readOnlyGrid has set it; giving the grid another model would leave the connection on the old
  // one.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, which] { showPartyRow(which); });
  // A reset drops the current row without emitting currentRowChanged, so the reset is followed as
  // well; otherwise an empty list would leave the last file's phones and bank details on the card.
  connect(model, &QAbstractItemModel::modelReset, this, [this, which] { showPartyRow(which); });
  return frame;
}

QWidget* FormQuery2::buildActionsTab() {
  auto* frame = namedFrame(this, u"Frame5"_s);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(u"פעולות בתיק"_s, frame));
  DataPeolot = new RecordsetModel(kActionColumns, this);
  DataPeolot->setObjectName(u"DataPeolot"_s);
  DBGridPeolot = readOnlyGrid(frame, u"DBGridPeolot"_s, DataPeolot);
  layout->addWidget(DBGridPeolot);
  auto* story = new QHBoxLayout;
  story->addWidget(new QLabel(u"הערות:"_s, frame));
  TextSipor = new QPlainTextEdit(frame);
  TextSipor->setObjectName(u"TextSipor"_s);
  TextSipor->setReadOnly(true);
  story->addWidget(TextSipor);
  story->addWidget(new QLabel(u"תוים :"_s, frame));
  LabelChars = valueLabel(frame, u"LabelChars"_s);
  story->addWidget(LabelChars);
  layout->addLayout(story);
  auto* doc = new QHBoxLayout;
  doc->addWidget(new QLabel(u"הפעלת קובץ מקושר :"_s, frame));
  doc->addWidget(new QLabel(u"קישור למסמך"_s, frame));
  TextDoc = valueLabel(frame, u"TextDoc"_s);
  doc->addWidget(TextDoc, 1);
  ToolbarOpen = new QToolBar(frame);
  ToolbarOpen->setObjectName(u"ToolbarOpen"_s);
  ToolbarOpen->addAction(u"הפעלה"_s, this, [this] {
    const QString path = TextDoc->text();
    // An action without a linked document shows an empty path, and the button then does nothing.
    if (path.isEmpty()) return;
    OpenLinkedDocument(path);
  });
  doc->addWidget(ToolbarOpen);
  layout->addLayout(doc);
  // The count follows the text itself, so showActionRow need not set it. It counts UTF-16 units,
  // line breaks included.
  connect(TextSipor, &QPlainTextEdit::textChanged, this,
          [this] { LabelChars->setText(QString::number(TextSipor->toPlainText().size())); });
  connect(DBGridPeolot->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &FormQuery2::showActionRow);
  // A list that comes with rows has its first row made current as it comes (setRows), which
  // shows that row; only an empty list is shown from its reset.
  connect(DataPeolot, &QAbstractItemModel::modelReset, this, [this] {
    if (DataPeolot->rowCount() == 0) showActionRow();
  });
  // Setting an empty text in an empty box may bring no change signal, so the counter gets its
  // first value here.
  LabelChars->setText(u"0"_s);
  return frame;
}

QWidget* FormQuery2::buildDiaryTab() {
  auto* frame = namedFrame(this, u"Frame6"_s);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(u"תזכורות"_s, frame));
  DataDiary = new RecordsetModel(kDiaryColumns, this);
  DataDiary->setObjectName(u"DataDiary"_s);
  DBGridDiary = readOnlyGrid(frame, u"DBGridDiary"_s, DataDiary);
  layout->addWidget(DBGridDiary);
  TextMemo = new QPlainTextEdit(frame);
  TextMemo->setObjectName(u"TextMemo"_s);
  TextMemo->setReadOnly(true);
  layout->addWidget(TextMemo);
  auto* line = new QHBoxLayout;
  line->addWidget(new QLabel(u"אצל שופט :"_s, frame));
  LabelJudge = valueLabel(frame, u"LabelJudge"_s);
  line->addWidget(LabelJudge);
  line->addWidget(new QLabel(u"בבית משפט :"_s, frame));
  LabelCourt = valueLabel(frame, u"LabelCourt"_s);
  line->addWidget(LabelCourt);
  layout->addLayout(line);
  connect(DBGridDiary->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &FormQuery2::showDiaryRow);
  // Here too the reset matters only for an empty list, where no row becomes current and the memo
  // and judge of the last file would otherwise remain.
  connect(DataDiary, &QAbstractItemModel::modelReset, this, [this] {
    if (DataDiary->rowCount() == 0) showDiaryRow();
  });
  // A click or an arrow key moves the row first; the court follows once it has moved. Any other
  // move of the row (Page Down, Ctrl+End ...) brings the court of the entry moved to as well.
  connect(DBGridDiary, &QTableView::clicked, TimerCourt, qOverload<>(&QTimer::start));
  connect(DBGridDiary->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerCourt,
          qOverload<>(&QTimer::start));
  // The filter starts TimerCourt on the up and down arrows and lets the keys pass, so the grid
  // still moves its row.
  DBGridDiary->installEventFilter(this);
  return frame;
}

QWidget* FormQuery2::buildSumsTab() { return sums_->buildSumsTab(); }

void FormQuery2::showMethodRow() { sums_->showMethodRow(); }

void FormQuery2::loadSumsTab(bool IFSherokh) { sums_->loadSumsTab(IFSherokh); }

QWidget* FormQuery2::buildAccountTab() { return sums_->buildAccountTab(); }

QWidget* FormQuery2::buildLawyerClientTab() { return sums_->buildLawyerClientTab(); }

QWidget* FormQuery2::buildSummaryTab() { return BuildPerutDafFrame(this, LabelPerutDaf); }

// Fills the forty cells of the combined account. It zeroes them, loads the shown file through
// Fill_Query with inDafHesh_ set, and then combines the figures kept in Checks, Kranot, Account
// and LawyerClient. Those members must come from the load just made, so the order of the steps
// cannot be changed.
void FormQuery2::TotalDafHesh() {
  // Zeroed first, so that a failed load does not leave another file's figures standing under this
  // one.
  for (QLabel* label : LabelPerutDaf) label->setText(u"0.00"_s);
  inDafHesh_ = true;
  // The summary is of the file the card shows, whatever file another window made current since.
  makeShownCurrent();
  Fill_Query(true);
  inDafHesh_ = false;
  // A load that failed leaves the cells at zero and the summary to be tried on the next visit.
  if (!lastLoadOk_) return;
  const std::array<double, 40> cells =
      CombinedSummary(shownSogTik_, Checks, Kranot, Account, LawyerClient);
  // The place in the result is the place of the label, and each amount is shown with thousands
  // separators and two decimals: 1234.5 becomes 1,234.50.
  for (int i = 0; i < 40; ++i) LabelPerutDaf[i]->setText(formatNumber(cells[i], u"#,##0.00"_s));
  // Set last, after the cells are written, because an equal number here is what stops the tab from
  // computing again.
  LastDafHeshTik = shownTik_;
}

QWidget* FormQuery2::buildJudgmentTab() {
  // The judgment's frame stands inside its tab's page: a bills file hides it, and showing it
  // again shows it on its own tab only, never over the tab that is open.
  auto* page = new QWidget(this);
  page->setObjectName(u"FrameQuery(6)"_s);
  auto* pageLayout = new QVBoxLayout(page);
  pageLayout->setContentsMargins(0, 0, 0, 0);
  FramePskDin = namedFrame(page, u"FramePskDin"_s);
  pageLayout->addWidget(FramePskDin);
  auto* grid = new QGridLayout(FramePskDin);
  const QStringList captions{u"בית משפט :"_s, u"סוג תיק בימ\"ש :"_s, u"מס' תיק בימ\"ש :"_s,
                             u"שנה :"_s,      u"מס' קישור :"_s,      u"תאריך פס\"ד :"_s};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(captions[i], FramePskDin), i, 0);
    // Rows 0 to 5 of the grid are the six LabelPsk values; the name labels for the first two go in
    // column 2 beside their codes.
    LabelPsk[i] = valueLabel(FramePskDin, u"LabelPsk(%1)"_s.arg(i));
    grid->addWidget(LabelPsk[i], i, 1);
  }
  LabelPskMishName = valueLabel(FramePskDin, u"LabelPskMishName"_s);
  grid->addWidget(LabelPskMishName, 0, 2);
  LabelSogTikBitMishName = valueLabel(FramePskDin, u"LabelSogTikBitMishName"_s);
  grid->addWidget(LabelSogTikBitMishName, 1, 2);
  grid->addWidget(new QLabel(u"סוג פס\"ד :"_s, FramePskDin), 6, 0);
  LabelSogPskCode = valueLabel(FramePskDin, u"LabelSogPskCode"_s);
  grid->addWidget(LabelSogPskCode, 6, 1);
  LabelSogPskName = valueLabel(FramePskDin, u"LabelSogPskName"_s);
  grid->addWidget(LabelSogPskName, 6, 2);
  grid->addWidget(new QLabel(u"עיקול זמני :"_s, FramePskDin), 7, 0);
  LabelIkulZmani = valueLabel(FramePskDin, u"LabelIkulZmani"_s);
  grid->addWidget(LabelIkulZmani, 7, 1);
  grid->setRowStretch(8, 1);
  return page;
}

void FormQuery2::Get_PskDin() {
  // Everything is cleared before the query, so a file without a judgment shows empty labels and an
  // invalid TarPskDin in place of the last file's data.
  for (QLabel* label : LabelPsk) label->clear();
  for (QLabel* label : {LabelPskMishName, LabelSogTikBitMishName, LabelSogPskCode, LabelSogPskName, LabelIkulZmani})
    label->clear();
  TarPskDin = QDate();
  const QString path = ctx().paths.MainMdbPath;
  const Recordset rs =
      OpenQuery(path, u"SELECT * FROM PSKDIN WHERE TikNum = ? LIMIT 1"_s, {shownTik_});
  if (rs.eof()) return;
  const QStringList fields{u"SOGBITMISHPT"_s, u"SOGTIKBITMISHPT"_s, u"TIKBITMISH"_s, u"Year"_s,
                           u"KISHOR_AVODA"_s};
  // Fills labels 0 to 4 in the order of the list; label 5 is the judgment date, written further
  // down only when it is valid.
  for (int i = 0; i < fields.size(); ++i) LabelPsk[i]->setText(rs.text(fields[i]));
  // Replaces the raw text of label 2 with the number CourtFileNumber finds in it, or 0 when it
  // finds none. The 'f' format with no decimals writes a large number in full, where the default
  // format could turn to an exponent.
  if (!rs.isNull(u"TIKBITMISH"_s))
    LabelPsk[2]->setText(QString::number(CourtFileNumber(rs.text(u"TIKBITMISH"_s)).value_or(0), 'f', 0));
  static const QStringList kinds{u"פס\"ד אזרחי"_s, u"פס\"ד רבני"_s, u"פס\"ד עבודה"_s, u"מזונות רבני"_s,
                                 u"מזונות אזרחי"_s};
  const int kind = rs.toInt(u"CODEPSK"_s);
  if (!rs.isNull(u"CODEPSK"_s)) LabelSogPskCode->setText(QString::number(kind));
  // Codes count from 1 and the list from 0, so code 3 takes kinds[2]. A code outside 1 to 5 is
  // still shown as a number but gets no name, and the test keeps the index inside the list.
  if (kind >= 1 && kind <= 5) LabelSogPskName->setText(kinds[kind - 1]);
  if (rs.date(u"TARPSK"_s).isValid()) {
    TarPskDin = rs.date(u"TARPSK"_s);
    LabelPsk[5]->setText(TarPskDin.toString(u"dd/MM/yyyy"_s));
  }
  // Zero is shown as no and any other number as yes.
  LabelIkulZmani->setText(rs.toInt(u"IKUL_ZMANI"_s) == 0 ? u"לא"_s : u"כן"_s);
  // The names are looked up only when the code is present, so a missing code leaves the name label
  // cleared.
  if (!rs.isNull(u"SOGBITMISHPT"_s))
    ShowCodeName({path, u"SOGBITMISHPT"_s}, rs.text(u"SOGBITMISHPT"_s), u"CODE"_s, LabelPskMishName);
  if (!rs.isNull(u"SOGTIKBITMISHPT"_s))
    ShowCodeName({path, u"SOGTIKBITMISHPT"_s}, rs.text(u"SOGTIKBITMISHPT"_s), u"CODE"_s,
                 LabelSogTikBitMishName);
}

QWidget* FormQuery2::buildRemarksTab() {
  // The function given here reads DocsTik at the moment it is called, so the remarks follow the
  // card from file to file without being told. The pointers copied below are second names for
  // widgets of the remarks frame, which must outlive their use.
  remarks_ = new FileCardRemarks(this, [this] { return DocsTik; });
  DataRem = remarks_->DataRem;
  DBGridRem = remarks_->DBGridRem;
  TextRem = remarks_->TextRem;
  ToolbarRem = remarks_->ToolbarRem;
  TimerRem = remarks_->TimerRem;
  return remarks_;
}

void FormQuery2::GetRemarks(const QString& MyTik) { remarks_->load(MyTik); }

void FormQuery2::remarksButton(const QString& tag) { remarks_->button(tag); }

QWidget* FormQuery2::buildDocumentsTab() {
  // As for the remarks, the owner is asked for on each call, so DocsCard and DocsTik are current
  // when a document is handled. The card's widget pointers below refer to the same widgets as
  // those of the documents frame.
  documents_ = new FileCardDocuments(this, [this] { return FileCardDocuments::Owner{DocsCard, DocsTik}; });
  LabelFilesFolder = documents_->LabelFilesFolder;
  ListViewDocuments = documents_->ListViewDocuments;
  LabelCountFiles = documents_->LabelCountFiles;
  TextFind = documents_->TextFind;
  CmdFind = documents_->CmdFind;
  CheckMarkAllFiles = documents_->CheckMarkAllFiles;
  ToolbarDocs = documents_->ToolbarDocs;
  return documents_;
}

// On the account and remarks-like tabs the buttons stay off. Fixed-sum, bank and general files
// add and update their sums in their own grid editors, a mortgage file its deed in the deed
// window; the card deletes the rows of bank and general files itself, never those of fixed-sum
// files nor a mortgage file's deed.
void FormQuery2::enableEditButtons() {
  // Decides the three edit buttons, the print button and the export entry from the open tab and
  // the file's type. It runs on each tab change; as the result also depends on the file, it has to
  // run again when another file is shown.
  const int tab = SSTabQuery->currentIndex();
  // The buttons are of the file the card shows, whatever file another window made current since.
  const QString tikNum = shownTik_.isEmpty() ? ctx().file.CurTikNum : shownTik_;
  const QString sogTik = shownTik_.isEmpty() ? ctx().file.CurSogTik : shownSogTik_;
  // An empty or unreadable type becomes 0 here and so falls in the group with a grid editor.
  const int type = sogTik.trimmed().toInt();
  const bool ordinaryOrBills = type >= 1 && type <= 6;
  // Types 0 and 7 upward keep their sums in a window of their own: the fixed sums, the deed, the
  // bank debts, the general sums.
  const bool gridEditor = type == 0 || type >= 7;
  // This compares text, not numbers, and relies on two digits: "02" to "06" pass, while "01" and a
  // single "3" do not.
  const bool judgment = sogTik > u"01"_s && sogTik <= u"06"_s;
  for (QAction* action : ToolbarActions->actions()) {
    const QString tag = action->data().toString();
    bool on = false;
    // Examples: on tab 0 only Update is on. On tab 4 a file of type 8 has New and Update but not
    // Del, and one of type 3 has all three. On tab 5 type "03" has New and Update, and type "01"
    // has none.
    if (tag == u"New"_s)
      on = tab == 1 || tab == 2 || tab == 3 || tab == 7 || tab == 9 ||
           (tab == 4 && (ordinaryOrBills || gridEditor)) || (tab == 5 && judgment);
    else if (tag == u"Update"_s)
      on = tab <= 3 || tab == 7 || tab == 9 || (tab == 4 && (ordinaryOrBills || gridEditor)) ||
           (tab == 5 && judgment);
    else if (tag == u"Del"_s)
      on = tab == 1 || tab == 2 || tab == 3 || tab == 7 || (tab == 4 && type != 7 && type != 8);
    action->setEnabled(on);
  }
  // The button also carries the export of the tabs that have a list.
  const bool exports = TabExportQuery(tab, tikNum, sogTik).has_value();
  // A tab with a list but no printed form still needs the button on, since the export entry hangs
  // from its menu; the entry itself is switched separately.
  Toolbar1->findChild<QAction*>(u"Print"_s)->setEnabled(tabPrintable(tab) || exports);
  findChild<QAction*>(u"ToExcel"_s)->setEnabled(exports);
}

bool FormQuery2::tabPrintable(int tab) const { return printing_->tabPrintable(tab); }

void FormQuery2::printTab() { printing_->printTab(); }

void FormQuery2::printCombinedAccount(QPagedPaintDevice* device) { printing_->printCombinedAccount(device); }

void FormQuery2::HalukaAuto() { printing_->HalukaAuto(); }

void FormQuery2::PrintDafHeshPneme() { printing_->PrintDafHeshPneme(); }

void FormQuery2::editButton(const QString& tag) {
  // A number typed in the box has to be settled first, or the edit could open on the file shown
  // before it; when it cannot be settled the click is dropped.
  if (!numberBoxSettled()) return;
  editing_->editButton(tag);
}

void FormQuery2::openKranotKlali(bool adding) { editing_->openKranotKlali(adding); }

void FormQuery2::deleteGridEditorRow(const NumberedRows& table) { editing_->deleteGridEditorRow(table); }

QString FormQuery2::typeText() const { return LabelTik[1]->text() + u"-"_s + LabelTik[2]->text(); }

void FormQuery2::diaryEntryClosed() {
  // Called after a diary entry is closed: the reminders are read again for the shown file, and an
  // error is reported here and not passed on to the window that closed.
  runReported([this] { Get_Diary(); });
}

void FormQuery2::FillDocsList() { documents_->fill(); }

void FormQuery2::GotoFile(const QString& MyFile) { documents_->gotoFile(MyFile); }

void FormQuery2::documentsButton(const QString& tag) { documents_->button(tag); }

void FormQuery2::Get_Heshbon2(const FileAccountFigures& figures, Recordset actions) {
  // The rows are moved into the grid, so the caller's recordset must not be used after this call.
  setRows(DBGridPeolotH, DataPeolotH, std::move(actions));
  // Kept beyond the labels because TotalDafHesh passes these figures to CombinedSummary.
  Account = figures;
  // Each pair of labels holds the nominal sum at 0 and the sum as of today at 1.
  auto write = [](QLabel** labels, double nominal, double today) {
    labels[0]->setText(formatNumber(nominal, u"#,##0.00"_s));
    labels[1]->setText(formatNumber(today, u"#,##0.00"_s));
  };
  write(LabelScomToday, Account.Keren.Nominal, Account.Keren.Today);
  write(LabelTshlom, Account.Tshlom.Nominal, Account.Tshlom.Today);
  write(LabelHozaot, Account.Hozaot.Nominal, Account.Hozaot.Today);
  write(LabelAgra, Account.Agra.Nominal, Account.Agra.Today);
  write(LabelSct1, Account.Sct1.Nominal, Account.Sct1.Today);
  write(LabelSct2, Account.Sct2.Nominal, Account.Sct2.Today);
  write(LabelYetra, Account.YetraNominal, Account.YetraToday);
}

void FormQuery2::Get_Heshbon_AL_2(const LawyerClientFigures& figures, Recordset actions) {
  setRows(DBGridHeshbon_AL, DataHeshbon_AL, std::move(actions));
  // Kept for the combined summary, like Account above. This tab shows nominal sums only, each
  // followed by the currency sign.
  LawyerClient = figures;
  auto write = [](QLabel* label, double value) {
    label->setText(formatNumber(value, u"#,##0.00"_s) + u" ש'ח"_s);
  };
  write(LabelSumSct, LawyerClient.HoavarSct.Nominal);
  write(LabelSumHozaot, LawyerClient.HoavarHozaot.Nominal);
  write(LabelSumPkdon, LawyerClient.HoavarPikadon.Nominal);
  write(LabelHitkabil, LawyerClient.Hitkabil.Nominal);
  write(LabelHohzar, LawyerClient.Hohzar.Nominal);
  write(LabelSumAllPikadon, LawyerClient.PikadonNominal);
  // The balance is computed by the figures object from its own sums, so it needs no separate value
  // from the caller.
  write(LabelPikadonYetra, LawyerClient.PikadonYetra());
}

void FormQuery2::Get_Zocim() {
  // The query uses shownTik_ and not the current file of the application, as do the three loaders
  // after it, so a reload keeps to the card's file when another window has moved on.
  setRows(DBGridZocim, DataZocim, CardParties(ctx().paths.MainMdbPath, u"ZOCIM"_s, shownTik_));
}

void FormQuery2::Get_Hiavim() {
  setRows(DBGridHiavim, DataHiavim, CardParties(ctx().paths.MainMdbPath, u"HIAVIM"_s, shownTik_));
}

void FormQuery2::Get_Peolot() {
  setRows(DBGridPeolot, DataPeolot,
          CardActions(ctx().paths.MainMdbPath, shownTik_, shownSogTik_));
}

void FormQuery2::Get_Diary() {
  setRows(DBGridDiary, DataDiary, CardDiary(ctx().paths.MainMdbPath, shownTik_));
}

void FormQuery2::FindCourt() {
  const int row = GridRow(DBGridDiary);
  const QString code = fieldText(DataDiary, row, u"CourtCode"_s);
  // Without a row or a court code the label is emptied, so the court of the entry looked at before
  // does not stay beside this one.
  if (row < 0 || code.isEmpty()) {
    LabelCourt->clear();
    return;
  }
  runReported([&] {
    ShowCodeName({ctx().paths.MainMdbPath, u"SOGBITMISHPT"_s}, code, u"CODE"_s, LabelCourt);
  });
}

void FormQuery2::showPartyRow(int which) {
  RecordsetModel* model = which == 0 ? DataZocim : DataHiavim;
  const int row = GridRow(which == 0 ? DBGridZocim : DBGridHiavim);
  // The same order as in buildPartyTab, where the labels are made: for which = 1 and i = 0, TEL1
  // goes to LabelPhone(5).
  const int phones[2][3] = {{0, 1, 2}, {5, 4, 3}};
  for (int i = 0; i < 3; ++i)
    LabelPhone[phones[which][i]]->setText(fieldText(model, row, u"TEL%1"_s.arg(i + 1)));
  LabelBank[which]->setText(fieldText(model, row, u"BANK"_s));
  LabelSnif[which]->setText(fieldText(model, row, u"SNIF"_s));
  LabelHishbon[which]->setText(fieldText(model, row, u"HISHBON"_s));
  LabelRem[which]->setText(fieldText(model, row, u"REM"_s));
}

void FormQuery2::showActionRow() {
  const int row = GridRow(DBGridPeolot);
  // Setting the text also updates the character count, through the textChanged connection made in
  // buildActionsTab.
  TextSipor->setPlainText(fieldText(DataPeolot, row, u"SIPOR"_s));
  TextDoc->setText(fieldText(DataPeolot, row, u"File"_s));
}

void FormQuery2::showDiaryRow() {
  const int row = GridRow(DBGridDiary);
  TextMemo->setPlainText(fieldText(DataDiary, row, u"Memo"_s));
  LabelJudge->setText(fieldText(DataDiary, row, u"JUDGENAME"_s));
}

void FormQuery2::deleteFile() {
  if (MsgBox(u"האם ברצונך למחוק תיק זה ?"_s, msg::YesNo | msg::Question, u"מחיקה"_s) != MsgYes) return;
  // The file as the card read it: changed meanwhile at another workstation, it is not deleted
  // but loaded again as it now stands, for the office to delete again having seen it; deleted
  // there (or its number taken by another file since), it is gone as asked.
  const HeldRow shown = heldTik_;
  const QString tik = shownTik_;
  if (tik.isEmpty()) return;
  const SaveRun run = runHeldSave([&] { DeleteTikAllData(tik, shown); });
  // On failure the card stays open on its file, and the other windows of the file are left alone.
  if (run == SaveRun::Failed) return;
  if (run == SaveRun::RecordChanged) {
    std::optional<TikRecord> now;
    if (!runReported([&] { now = ReadTik(ctx().paths.MainMdbPath, tik); })) return;
    // The same row id means the file still exists with changed contents, so the card reloads it
    // and stops. No record, or one with another row id under the same number, means the file is
    // already gone, and the code goes on to close its windows.
    if (now && now->held.rowid == shown.rowid) {
      // Has to precede Fill_Query, so that the load reads this card's file and not one that
      // another window made current while the question was open.
      makeShownCurrent();
      Fill_Query(false);
      MsgBox(u"התיק שונה בינתיים בתחנה אחרת, ולכן לא נמחק.\nהכרטיס מציג עכשיו את התיק כפי שהוא שמור; "
             "אפשר למחוק אותו שוב."_s,
             msg::OkOnly | msg::Exclamation, u"מחיקה"_s);
      return;
    }
  }
  // The file's other windows (the file window, an action or a principal being entered) go with
  // it. The card leaves the screen first: those that reload it as they close find it hidden, and
  // do not tell the office that the file it has just deleted is gone.
  hide();
  LeaveDeletedFile(tik, this);
  // A remark being written for the file deleted goes with it.
  deletedTik_ = tik;
  // deletedTik_ is already set by now; closeEvent compares it with the file of the remark being
  // written and, when they match, closes without asking.
  close();
}

void FormQuery2::toolbarClicked(const QString& tag) {
  // Handled before the number box is settled, so that a wrong number in the box cannot keep the
  // card from closing.
  if (tag == u"End"_s) {
    close();
    return;
  }
  if (!numberBoxSettled()) return;
  // A button acts on the file the card shows, whatever file another window made current since.
  makeShownCurrent();
  // Read after makeShownCurrent, so it is the number of the card's own file; read earlier, it
  // could be that of another window.
  const QString tikNum = ctx().file.CurTikNum;
  // With no file current the actions button matches none of the branches that follow and does
  // nothing; the same holds for the reminders button.
  if (tag == u"Peolot"_s && !tikNum.isEmpty()) {
    // A new action for the file; closing the action window reloads the card.
    const QString typeName = LabelTik[2] ? LabelTik[2]->text() : QString();
    // The heading joins type code and name, as in "02 - name". The card passes itself so that the
    // action window can return to it.
    formInstance<FormPeolot>()->OpenForNewAction(this, ctx().file.CurSogTik + u" - "_s + typeName);
  } else if (tag == u"Print"_s && SSTabQuery->currentIndex() == 6) {
    // The account tab has its own printing, so this test must stand before the general print
    // branch, which would otherwise take it.
    PrintDafHeshPneme();
  } else if (tag == u"Print"_s) {
    printTab();
  } else if (tag == u"ToExcel"_s) {
    // A tab without a list gives no query and nothing is exported, even if the entry is triggered
    // while it should be off.
    if (const auto q = TabExportQuery(SSTabQuery->currentIndex(), tikNum, ctx().file.CurSogTik))
      ExportQueryToExcel(1, ctx().paths.MainMdbPath, q->sql, q->params);
  } else if (tag == u"Forms"_s) {
    WindowRegistry::open(u"FormTfasim"_s, WindowRequest{this, {}, tikNum});
  } else if (tag == u"Diary"_s && !tikNum.isEmpty()) {
    FormDiary* diary = formInstance<FormDiary>();
    diary->PvsForm = this;
    diary->openForAdd(tikNum, QTime::currentTime());
    diary->show();
    diary->raise();
  }
}

void FormQuery2::closeEvent(QCloseEvent* event) {
  // The question is asked only for typed text that would be lost, and not when the remark belongs
  // to the file just deleted. An answer other than yes ignores the event, and the card stays open
  // with the remark.
  if (remarks_->hasTypedEdit() && remarks_->editFile() != deletedTik_ &&
      MsgBox(u"בכרטיס יש הערה בכתיבה שלא נשמרה.\rלסגור את הכרטיס ולבטל את ההערה ?"_s,
             msg::YesNo | msg::Question | msg::Rtl, u"הערה שלא נשמרה"_s) != MsgYes) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void FormQuery2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    // Escape goes through close, so the question about an unsaved remark is asked here too.
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

// Gathers the keys and clicks of watched widgets that have no signal for them: F2 and Enter in the
// number box, Enter on the tabs, arrows in the diary grid and releases on labels. Only F2 and
// Enter are consumed with true; the rest pass on to their widget.
bool FormQuery2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == MaskEdBoxTik && key == Qt::Key_F2) {
      openFilePicker();
      return true;
    }
    if ((watched == MaskEdBoxTik || watched == SSTabQuery) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      // Enter acts like Tab. Moving the focus away from the number box also makes it leave the
      // field, which is when a typed number is taken.
      focusNextChild();
      return true;
    }
    if (watched == DBGridDiary && (key == Qt::Key_Up || key == Qt::Key_Down)) TimerCourt->start();
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelTik[13]) openLinkedFile();
  // The link opens only when the file has an execution-office number and the window is registered;
  // otherwise the click passes without a message, unlike a click on a caption below.
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelTik[7] && !CardTikHozlp.isEmpty() &&
      WindowRegistry::has(u"FormTQuery2"_s))
    WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, CardTikHozlp});
  // A click on any caption of the general tab opens the file's execution-office card as well;
  // a file without an execution-office number has none to open.
  if (event->type() == QEvent::MouseButtonRelease && MyLabel.contains(qobject_cast<QLabel*>(watched)) && WindowRegistry::has(u"FormTQuery2"_s)) {
    if (CardTikHozlp.isEmpty())
      MsgBox(u"תיק לא נמצא"_s, msg::OkOnly, QString());
    else
      WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, CardTikHozlp});
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
