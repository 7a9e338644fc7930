#include "filecard/ui/FormQuery2.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "actions/ui/FormPeolot.h"
#include "comm/mail/MailEvents.h"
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
#include "diary/Diary.h"
#include "diary/DiaryReports.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "filecard/AccountStatement.h"
#include "filecard/CardLists.h"
#include "filecard/CardReports.h"
#include "filecard/FileDocuments.h"
#include "forms/documents/ui/FormAttachFiles.h"
#include "forms/documents/ui/FormDoc.h"
#include "filecard/FileRemarks.h"
#include "filecard/ui/FormDafhishPrint.h"
#include "filecard/ui/FormHalukaAuto.h"
#include "filecard/ui/PerutDafFrame.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "forms/requests/ui/FormTfasim.h"
#include "finance/Kranot.h"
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

namespace {

const QList<ListColumn> kPartyColumns{{u"NUMINTIK"_s, u"מס\"ד"_s, {}}, {u"LNAME"_s, u"משפחה"_s, {}},
                                      {u"FNAME"_s, u"פרטי"_s, {}},     {u"ZEHOI"_s, u"קוד"_s, {}},
                                      {u"ID"_s, u"זיהוי"_s, {}},       {u"STREET"_s, u"רחוב"_s, {}},
                                      {u"STNUM"_s, u"מס"_s, {}},       {u"CITY"_s, u"עיר/ישוב"_s, {}}};
const QList<ListColumn> kActionColumns{
    {u"NUMINTIK"_s, u"מס\"ד"_s, {}}, {u"TARPEOLA"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
    {u"CODE"_s, u"קוד"_s, {}},       {u"NAME"_s, u"תאור"_s, {}},
    {u"HiavNum"_s, u"חייב"_s, {}},   {u"Scom"_s, u"סכום"_s, u"0.00"_s},
    {u"HOVA_ZCOT"_s, u"ח/ז"_s, {}}};
const QList<ListColumn> kDiaryColumns{{u"FNAME"_s, u"שם"_s, {}},
                                      {u"LNAME"_s, u"עו\"ד"_s, {}},
                                      {u"TAR"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                      {u"Time"_s, u"שעה"_s, u"HH:mm"_s},
                                      {u"SOGBITMISH"_s, u"בימ\"ש"_s, {}},
                                      {u"JUDGENAME"_s, u"שופט"_s, {}}};

QLabel* valueLabel(QWidget* parent, const QString& name, const char* color = "blue") {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet(u"color: %1;"_s.arg(QLatin1String(color)));
  return label;
}

QTableView* readOnlyGrid(QWidget* parent, const QString& name, RecordsetModel* model) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(name);
  grid->setModel(model);
  SetUpReadOnlyGrid(grid);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setStyleSheet(u"color: blue;"_s);
  return grid;
}

QGroupBox* namedFrame(QWidget* parent, const QString& name, const QString& title = {}) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(name);
  return frame;
}

// The row of a grid its data source stands on: the grid's current row, or the first row.
int currentRowOf(QTableView* grid, RecordsetModel* model) {
  if (model->rowCount() == 0) return -1;
  const QModelIndex index = grid->currentIndex();
  return index.isValid() ? index.row() : 0;
}

void setRows(QTableView* grid, RecordsetModel* model, Recordset rows) {
  model->setRecordset(std::move(rows));
  if (model->rowCount() > 0) grid->setCurrentIndex(model->index(0, 0));
}

QString fieldText(RecordsetModel* model, int row, const QString& field) {
  if (row < 0) return {};
  Recordset& rs = model->recordsetAt(row);
  return rs.fieldIndex(field) < 0 ? QString() : rs.text(field);
}

QWidget* findMainWindow() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == u"MDIFormMain"_s) return top;
  return nullptr;
}

}  // namespace

FormQuery2::FormQuery2(QWidget* parent) : QWidget(parent) {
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
  for (QLabel* link : {LabelTik[13], LabelTik[7]}) {
    link->setCursor(Qt::PointingHandCursor);
    link->installEventFilter(this);
  }

  TimerCourt = new QTimer(this);
  TimerCourt->setInterval(1);
  TimerCourt->setSingleShot(true);
  connect(TimerCourt, &QTimer::timeout, this, &FormQuery2::FindCourt);

  SSTabQuery = new QTabWidget(this);
  SSTabQuery->setObjectName(u"SSTabQuery"_s);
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
  connect(SSTabQuery, &QTabWidget::currentChanged, this, &FormQuery2::enableEditButtons);
  connect(SSTabQuery, &QTabWidget::currentChanged, this, [this](int tab) {
    if (tab == 10 && ctx().file.CurTikNum != LastDafHeshTik) TotalDafHesh();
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
  connect(TimerWait, &QTimer::timeout, this, [this] { LabelWait->setVisible(!LabelWait->isVisible()); });

  connect(MaskEdBoxTik, &QLineEdit::editingFinished, this, &FormQuery2::numberBoxLeft);
  MaskEdBoxTik->installEventFilter(this);
  MaskEdBoxTik->setBoxText(u"000000"_s);
  if (QWidget* main = findMainWindow()) move((main->width() - width()) / 2, 0);
}

QWidget* FormQuery2::buildGeneralTab() {
  auto* frame = namedFrame(this, u"FrameQuery(1)"_s);
  auto* grid = new QGridLayout(frame);
  auto caption = [&](const QString& text, int row) {
    auto* label = new QLabel(text, frame);
    label->setObjectName(u"MyLabel(%1)"_s.arg(MyLabel.size()));
    label->installEventFilter(this);
    MyLabel << label;
    grid->addWidget(label, row, 0);
  };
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
  for (const auto& [text, name, labels] : others) {
    details->addWidget(new QLabel(text, frame), row, 2);
    labels[which] = valueLabel(frame, u"%1(%2)"_s.arg(name).arg(which));
    details->addWidget(labels[which], row, 3);
    ++row;
  }
  layout->addLayout(details);
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this, which] { showPartyRow(which); });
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
    if (path.isEmpty()) return;
    if (!QFileInfo::exists(path) || !QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
      MsgRtl(u"שגיאה מס' (31031) שגיאה בטעינת הקובץ,ודא שהקובץ קיים והנתיב נכון!"_s, u"שגיאה"_s,
             msg::Critical);
  });
  doc->addWidget(ToolbarOpen);
  layout->addLayout(doc);
  connect(TextSipor, &QPlainTextEdit::textChanged, this,
          [this] { LabelChars->setText(QString::number(TextSipor->toPlainText().size())); });
  connect(DBGridPeolot->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &FormQuery2::showActionRow);
  connect(DataPeolot, &QAbstractItemModel::modelReset, this, &FormQuery2::showActionRow);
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
  connect(DataDiary, &QAbstractItemModel::modelReset, this, &FormQuery2::showDiaryRow);
  // A click or an arrow key moves the row first; the court follows once it has moved.
  connect(DBGridDiary, &QTableView::clicked, TimerCourt, qOverload<>(&QTimer::start));
  DBGridDiary->installEventFilter(this);
  return frame;
}

// The navigation bar under a grid: first, previous, next and last row.
static QToolBar* navigationBar(QWidget* parent, const QString& caption, QTableView* grid) {
  auto* bar = new QToolBar(parent);
  bar->addWidget(new QLabel(caption, bar));
  auto go = [grid](int which) {
    const int count = grid->model()->rowCount();
    if (count == 0) return;
    const int now = grid->currentIndex().isValid() ? grid->currentIndex().row() : 0;
    const int to = which == 0   ? 0
                   : which == 1 ? qMax(0, now - 1)
                   : which == 2 ? qMin(count - 1, now + 1)
                                : count - 1;
    grid->setCurrentIndex(grid->model()->index(to, 0));
  };
  bar->addAction(u"|<"_s, bar, [go] { go(0); });
  bar->addAction(u"<"_s, bar, [go] { go(1); });
  bar->addAction(u">"_s, bar, [go] { go(2); });
  bar->addAction(u">|"_s, bar, [go] { go(3); });
  return bar;
}

QWidget* FormQuery2::buildSumsTab() {
  auto* tab = new QWidget(this);
  tab->setObjectName(u"Frame8"_s);
  auto* layout = new QVBoxLayout(tab);
  FrameChecks = namedFrame(tab, u"FrameChecks"_s);
  FrameKranot = namedFrame(tab, u"FrameKranot"_s);
  FrameKranotKazov = namedFrame(tab, u"FrameKranotKazov"_s);
  FrameKranotTvea = namedFrame(tab, u"FrameKranotTvea"_s);
  for (QGroupBox* f : {FrameChecks, FrameKranot, FrameKranotKazov, FrameKranotTvea}) {
    layout->addWidget(f);
    f->hide();
  }

  // Ordinary files.
  auto* kranot = new QVBoxLayout(FrameKranot);
  kranot->addWidget(new QLabel(u"קרנות בתיק"_s, FrameKranot));
  DataKranot = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                   {u"TARKEREN"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                   {u"CODE"_s, u"קוד"_s, {}},
                                   {u"NAME"_s, u"תאור"_s, {}},
                                   {u"SCHOM"_s, u"סכום"_s, u"0.00"_s}},
                                  this);
  DataKranot->setObjectName(u"DataKranot"_s);
  DBGridIndex = readOnlyGrid(FrameKranot, u"DBGridIndex"_s, DataKranot);
  kranot->addWidget(DBGridIndex);
  kranot->addWidget(navigationBar(FrameKranot, u"דפדוף קרנות"_s, DBGridIndex));
  auto* lines = new QGridLayout;
  lines->addWidget(new QLabel(u"הערות :"_s, FrameKranot), 0, 0);
  LabelRem[2] = valueLabel(FrameKranot, u"LabelRem(2)"_s);
  lines->addWidget(LabelRem[2], 0, 1);
  lines->addWidget(new QLabel(u"סה\"כ : "_s, FrameKranot), 1, 0);
  LabelSumKeren = valueLabel(FrameKranot, u"LabelSumKeren"_s);
  LabelSumKeren->setText(u"0.00"_s);
  lines->addWidget(LabelSumKeren, 1, 1);
  lines->addWidget(new QLabel(u"שיטת חישוב :"_s, FrameKranot), 2, 0);
  LabelShitatHesh = valueLabel(FrameKranot, u"LabelShitatHesh"_s);
  LabelShitatHesh->setText(u"א"_s);
  lines->addWidget(LabelShitatHesh, 2, 1);
  ComboHeshov = new QComboBox(FrameKranot);
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  ComboHeshov->addItems(MethodList());
  ComboHeshov->setCurrentIndex(-1);
  lines->addWidget(ComboHeshov, 2, 2);
  kranot->addLayout(lines);
  // The row has already moved when the grid reports it, so the method follows at once.
  connect(DBGridIndex->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &FormQuery2::showMethodRow);

  // Bank and general files.
  auto* tvea = new QVBoxLayout(FrameKranotTvea);
  DataKranotTvea = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                       {u"TARKEREN"_s, u"ת. קרן"_s, u"dd/MM/yyyy"_s},
                                       {u"SOGHOV"_s, u"סוג"_s, {}},
                                       {u"NAME"_s, u"תאור קרן"_s, {}},
                                       {u"SCHOM"_s, u"סכום קרן"_s, u"0.00"_s},
                                       {u"BANK"_s, u"בנק"_s, {}},
                                       {u"SNIF"_s, u"סניף"_s, {}},
                                       {u"SHTARNUM"_s, u"מס שטר"_s, {}}},
                                      this);
  DataKranotTvea->setObjectName(u"DataKranotTvea"_s);
  DBGridKranotTvea = readOnlyGrid(FrameKranotTvea, u"DBGridKranotTvea"_s, DataKranotTvea);
  tvea->addWidget(DBGridKranotTvea);
  auto* tveaLines = new QGridLayout;
  tveaLines->addWidget(new QLabel(u"הערות :"_s, FrameKranotTvea), 0, 0);
  LabelRem[3] = valueLabel(FrameKranotTvea, u"LabelRem(3)"_s);
  tveaLines->addWidget(LabelRem[3], 0, 1);
  tveaLines->addWidget(new QLabel(u"סה'כ סכום קרנות:"_s, FrameKranotTvea), 1, 0);
  LabelSumKranot = valueLabel(FrameKranotTvea, u"LabelSumKranot"_s);
  tveaLines->addWidget(LabelSumKranot, 1, 1);
  tvea->addLayout(tveaLines);

  // Fixed-sum files.
  auto* katzov = new QVBoxLayout(FrameKranotKazov);
  katzov->addWidget(new QLabel(u"קרנות - סכום קצוב"_s, FrameKranotKazov));
  DataKranotKazov = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                        {u"SOGKRN"_s, u"קוד"_s, {}},
                                        {u"NAME"_s, u"תאור"_s, {}},
                                        {u"KERENDATE"_s, u"תארין"_s, u"dd/MM/yyyy"_s},
                                        {u"SCHOM"_s, u"סכום"_s, u"#,##0.00"_s}},
                                       this);
  DataKranotKazov->setObjectName(u"DataKranotKazov"_s);
  DBGrid3 = readOnlyGrid(FrameKranotKazov, u"DBGrid3"_s, DataKranotKazov);
  katzov->addWidget(DBGrid3);

  // Bills files.
  auto* checks = new QVBoxLayout(FrameChecks);
  checks->addWidget(new QLabel(u"צ'קים בתיק"_s, FrameChecks));
  DataChecks = new RecordsetModel({{u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                   {u"SHTARNUM"_s, u"מס' שטר"_s, {}},
                                   {u"TARSHTAR"_s, u"תאריך פרעון"_s, u"dd/MM/yyyy"_s},
                                   {u"SCHOM"_s, u"סכום"_s, u"0.00"_s},
                                   {u"BANK"_s, u"בנק"_s, {}},
                                   {u"NAME"_s, u"שם בנק"_s, {}},
                                   {u"SNIF"_s, u"סניף"_s, {}},
                                   {u"HESHBON"_s, u"מס' חשבון"_s, {}}},
                                  this);
  DataChecks->setObjectName(u"DataChecks"_s);
  DBGridChecks = readOnlyGrid(FrameChecks, u"DBGridChecks"_s, DataChecks);
  checks->addWidget(DBGridChecks);
  checks->addWidget(navigationBar(FrameChecks, u"דפדוף צ'קים"_s, DBGridChecks));
  auto* sum = new QHBoxLayout;
  sum->addWidget(new QLabel(u"סה\"כ : "_s, FrameChecks));
  LabelSumCheck = valueLabel(FrameChecks, u"LabelSumCheck"_s);
  LabelSumCheck->setText(u"0.00"_s);
  sum->addWidget(LabelSumCheck, 1);
  checks->addLayout(sum);

  for (auto [grid, model, rem] :
       {std::tuple{DBGridIndex, DataKranot, 2}, {DBGridKranotTvea, DataKranotTvea, 3}}) {
    auto showRem = [this, grid, model, rem] {
      LabelRem[rem]->setText(fieldText(model, currentRowOf(grid, model), u"REM"_s));
    };
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, showRem);
    connect(model, &QAbstractItemModel::modelReset, this, showRem);
  }
  return tab;
}

void FormQuery2::showMethodRow() {
  const int row = currentRowOf(DBGridIndex, DataKranot);
  if (row < 0) return;
  Recordset& rs = DataKranot->recordsetAt(row);
  if (rs.fieldIndex(u"SHITATHISHOV"_s) < 0 || rs.isNull(u"SHITATHISHOV"_s) ||
      rs.text(u"SHITATHISHOV"_s).trimmed().isEmpty())
    return;
  const int method = rs.text(u"SHITATHISHOV"_s).trimmed().toInt();
  if (method >= 0 && method < ComboHeshov->count()) ComboHeshov->setCurrentIndex(method);
  LabelShitatHesh->setText(ComboHeshov->currentText());
}

void FormQuery2::loadSumsTab(bool IFSherokh) {
  const QString path = ctx().paths.MainMdbPath;
  const QString tikNum = ctx().file.CurTikNum;
  const QString sogTik = ctx().file.CurSogTik;
  auto shekels = [](double value) { return u"₪ "_s + formatNumber(value, u"#,##0.00"_s); };
  setRows(DBGridChecks, DataChecks, CardCheques(path, tikNum));
  LabelSumCheck->setText(DataChecks->rowCount() == 0 ? u"0.00"_s : shekels(Checks.Nominal));

  const int type = sogTik.trimmed().toInt();
  // A bills file's principal rows come from the general table, as its totals do.
  Recordset rows = CardPrincipalRows(path, tikNum, sogTik);
  const int count = rows.recordCount();
  DataKranot->setRecordset({});
  DataKranotTvea->setRecordset({});
  DataKranotKazov->setRecordset({});
  if (type >= 2 && type <= 6) {
    setRows(DBGridIndex, DataKranot, std::move(rows));
    LabelSumKeren->setText(count == 0 ? u"0.00"_s : shekels(Kranot.All.Nominal));
  } else if (type == 7) {
    setRows(DBGrid3, DataKranotKazov, std::move(rows));
  } else {
    setRows(DBGridKranotTvea, DataKranotTvea, std::move(rows));
    FrameKranotTvea->setTitle(u"קרנות בתיק - סה'כ = "_s + QString::number(count));
    if (IFSherokh) LabelSumKeren->setText(count == 0 ? u"0.00"_s : shekels(Kranot.All.Nominal));
  }
}

QWidget* FormQuery2::buildAccountTab() {
  auto* frame = namedFrame(this, u"FrameDafHesh"_s);
  auto* layout = new QVBoxLayout(frame);
  CheckHtsmda = new QCheckBox(u"לחשב הצמדה"_s, frame);
  CheckHtsmda->setObjectName(u"CheckHtsmda"_s);
  CheckHtsmda->setChecked(true);
  CheckRibit = new QCheckBox(u"לחשב ריבית"_s, frame);
  CheckRibit->setObjectName(u"CheckRibit"_s);
  CheckRibit->setChecked(true);
  auto* switches = new QHBoxLayout;
  switches->addWidget(CheckHtsmda);
  switches->addWidget(CheckRibit);
  CmdSherokh = new QPushButton(u"שערך סכומים"_s, frame);
  CmdSherokh->setObjectName(u"CmdSherokh"_s);
  CmdSherokh->setAutoDefault(false);
  connect(CmdSherokh, &QPushButton::clicked, this, [this] { Fill_Query(true); });
  switches->addWidget(CmdSherokh);
  switches->addStretch();
  layout->addLayout(switches);
  // The grids of the principal sums and cheques belong to their tab's loaders; the account
  // shows which of the two stands for the principal of this file.
  DBGridKranotH = new QLabel(u"קרנות"_s, frame);
  DBGridKranotH->setObjectName(u"DBGridKranotH"_s);
  DBGridChecksH = new QLabel(u"צ'קים/שטרות"_s, frame);
  DBGridChecksH->setObjectName(u"DBGridChecksH"_s);
  layout->addWidget(DBGridKranotH);
  layout->addWidget(DBGridChecksH);
  layout->addWidget(new QLabel(u"תנועות כספיות"_s, frame));
  DataPeolotH = new RecordsetModel(kActionColumns, this);
  DataPeolotH->setObjectName(u"DataPeolotH"_s);
  DBGridPeolotH = readOnlyGrid(frame, u"DBGridPeolotH"_s, DataPeolotH);
  layout->addWidget(DBGridPeolotH);
  auto* box = new QGridLayout;
  box->addWidget(new QLabel(u"נומינלי"_s, frame), 0, 1);
  box->addWidget(new QLabel(u"משוערך להיום"_s, frame), 0, 2);
  const QList<std::tuple<QString, QString, QLabel**>> rows{
      {u"סכום מקורי להיום     :"_s, u"LabelScomToday"_s, LabelScomToday},
      {u"תשלומים להיום         :"_s, u"LabelTshlom"_s, LabelTshlom},
      {u"אגרה להיום                :"_s, u"LabelAgra"_s, LabelAgra},
      {u"שכ\"ט 1 עו\"ד (כולל) :"_s, u"LabelSct1"_s, LabelSct1},
      {u"שכ\"ט 2 עו\"ד (כולל) :"_s, u"LabelSct2"_s, LabelSct2},
      {u"הוצאות                       :"_s, u"LabelHozaot"_s, LabelHozaot},
      {u"יתרה                           :"_s, u"LabelYetra"_s, LabelYetra}};
  int row = 1;
  for (const auto& [caption, name, labels] : rows) {
    const bool red = name == u"LabelYetra"_s;
    auto* title = new QLabel(caption, frame);
    if (red) title->setStyleSheet(u"color: red;"_s);
    box->addWidget(title, row, 0);
    for (int i = 0; i < 2; ++i) {
      labels[i] = valueLabel(frame, u"%1(%2)"_s.arg(name).arg(i), red ? "red" : "blue");
      labels[i]->setText(u"0.00"_s);
      box->addWidget(labels[i], row, i + 1);
    }
    ++row;
  }
  layout->addLayout(box);
  return frame;
}

QWidget* FormQuery2::buildLawyerClientTab() {
  auto* frame = namedFrame(this, u"Frame1"_s);
  auto* layout = new QVBoxLayout(frame);
  layout->addWidget(new QLabel(u"דף חשבון - עו\"ד מול לקוח"_s, frame));
  DataHeshbon_AL = new RecordsetModel({{u"HATAKH"_s, u"חתך"_s, {}},
                                       {u"NUMINTIK"_s, u"מס\"ד"_s, {}},
                                       {u"TARPEOLA"_s, u"תאריך"_s, u"dd/MM/yyyy"_s},
                                       {u"CODE"_s, u"קוד"_s, {}},
                                       {u"NAME"_s, u"תאור"_s, {}},
                                       {u"Scom"_s, u"סכום"_s, u"0.00"_s},
                                       {u"HOVA_ZCOT"_s, u"ח/ז"_s, {}}},
                                      this);
  DataHeshbon_AL->setObjectName(u"DataHeshbon_AL"_s);
  DBGridHeshbon_AL = readOnlyGrid(frame, u"DBGridHeshbon_AL"_s, DataHeshbon_AL);
  layout->addWidget(DBGridHeshbon_AL);
  auto* story = new QHBoxLayout;
  story->addWidget(new QLabel(u"הערות:"_s, frame));
  TextSipor2 = new QPlainTextEdit(frame);
  TextSipor2->setObjectName(u"TextSipor2"_s);
  story->addWidget(TextSipor2);
  layout->addLayout(story);
  auto* totals = new QGridLayout;
  const QList<std::pair<QString, QLabel**>> rows{
      {u"סה\"כ  הועבר לפקדון  :"_s, &LabelSumPkdon}, {u"סה\"כ  התקבל מהלקוח  :"_s, &LabelHitkabil},
      {u"סה\"כ  בפקדון :"_s, &LabelSumAllPikadon},   {u"סה\"כ  הועבר ללקוח  :"_s, &LabelHohzar},
      {u"יתרה בפקדון :"_s, &LabelPikadonYetra},      {u"הועבר לשכ\"ט"_s, &LabelSumSct},
      {u"הועבר להוצאות"_s, &LabelSumHozaot}};
  const QStringList names{u"LabelSumPkdon"_s, u"LabelHitkabil"_s,     u"LabelSumAllPikadon"_s,
                          u"LabelHohzar"_s,   u"LabelPikadonYetra"_s, u"LabelSumSct"_s,
                          u"LabelSumHozaot"_s};
  for (int i = 0; i < rows.size(); ++i) {
    totals->addWidget(new QLabel(rows[i].first, frame), i, 0);
    *rows[i].second = valueLabel(frame, names[i]);
    (*rows[i].second)->setText(u"0.00 ש'ח"_s);
    totals->addWidget(*rows[i].second, i, 1);
  }
  layout->addLayout(totals);
  TimerSipor = new QTimer(this);
  TimerSipor->setInterval(1);
  TimerSipor->setSingleShot(true);
  connect(TimerSipor, &QTimer::timeout, this, [this] {
    const int row = currentRowOf(DBGridHeshbon_AL, DataHeshbon_AL);
    TextSipor2->setPlainText(fieldText(DataHeshbon_AL, row, u"SIPOR"_s));
  });
  connect(DBGridHeshbon_AL->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerSipor,
          qOverload<>(&QTimer::start));
  return frame;
}

QWidget* FormQuery2::buildSummaryTab() { return BuildPerutDafFrame(this, LabelPerutDaf); }

void FormQuery2::TotalDafHesh() {
  for (QLabel* label : LabelPerutDaf) label->setText(u"0.00"_s);
  Fill_Query(true);
  // A load that failed leaves the cells at zero and the summary to be tried on the next visit.
  if (!lastLoadOk_) return;
  const std::array<double, 40> cells =
      CombinedSummary(ctx().file.CurSogTik, Checks, Kranot, Account, LawyerClient);
  for (int i = 0; i < 40; ++i) LabelPerutDaf[i]->setText(formatNumber(cells[i], u"#,##0.00"_s));
  LastDafHeshTik = ctx().file.CurTikNum;
}

QWidget* FormQuery2::buildJudgmentTab() {
  FramePskDin = namedFrame(this, u"FrameQuery(6)"_s);
  auto* grid = new QGridLayout(FramePskDin);
  const QStringList captions{u"בית משפט :"_s, u"סוג תיק בימ\"ש :"_s, u"מס' תיק בימ\"ש :"_s,
                             u"שנה :"_s,      u"מס' קישור :"_s,      u"תאריך פס\"ד :"_s};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(new QLabel(captions[i], FramePskDin), i, 0);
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
  return FramePskDin;
}

void FormQuery2::Get_PskDin() {
  for (QLabel* label : LabelPsk) label->clear();
  for (QLabel* label : {LabelPskMishName, LabelSogTikBitMishName, LabelSogPskCode, LabelSogPskName, LabelIkulZmani})
    label->clear();
  TarPskDin = QDate();
  const QString path = ctx().paths.MainMdbPath;
  const Recordset rs =
      OpenQuery(path, u"SELECT * FROM PSKDIN WHERE TikNum = ? LIMIT 1"_s, {ctx().file.CurTikNum});
  if (rs.eof()) return;
  const QStringList fields{u"SOGBITMISHPT"_s, u"SOGTIKBITMISHPT"_s, u"TIKBITMISH"_s, u"Year"_s,
                           u"KISHOR_AVODA"_s};
  for (int i = 0; i < fields.size(); ++i) LabelPsk[i]->setText(rs.text(fields[i]));
  if (!rs.isNull(u"TIKBITMISH"_s))
    LabelPsk[2]->setText(QString::number(rs.toDouble(u"TIKBITMISH"_s), 'f', 0));
  static const QStringList kinds{u"פס\"ד אזרחי"_s, u"פס\"ד רבני"_s, u"פס\"ד עבודה"_s, u"מזונות רבני"_s,
                                 u"מזונות אזרחי"_s};
  const int kind = rs.toInt(u"CODEPSK"_s);
  if (!rs.isNull(u"CODEPSK"_s)) LabelSogPskCode->setText(QString::number(kind));
  if (kind >= 1 && kind <= 5) LabelSogPskName->setText(kinds[kind - 1]);
  if (rs.date(u"TARPSK"_s).isValid()) {
    TarPskDin = rs.date(u"TARPSK"_s);
    LabelPsk[5]->setText(TarPskDin.toString(u"dd/MM/yyyy"_s));
  }
  LabelIkulZmani->setText(rs.toInt(u"IKUL_ZMANI"_s) == 0 ? u"לא"_s : u"כן"_s);
  if (!rs.isNull(u"SOGBITMISHPT"_s))
    ShowCodeName({path, u"SOGBITMISHPT"_s}, rs.text(u"SOGBITMISHPT"_s), u"CODE"_s, LabelPskMishName);
  if (!rs.isNull(u"SOGTIKBITMISHPT"_s))
    ShowCodeName({path, u"SOGTIKBITMISHPT"_s}, rs.text(u"SOGTIKBITMISHPT"_s), u"CODE"_s,
                 LabelSogTikBitMishName);
}

QWidget* FormQuery2::buildRemarksTab() {
  auto* frame = namedFrame(this, u"Frame7"_s);
  auto* layout = new QHBoxLayout(frame);
  auto* left = new QVBoxLayout;
  left->addWidget(new QLabel(u"הערות"_s, frame));
  DataRem =
      new RecordsetModel({{u"REM_NUM"_s, u"מס."_s, {}}, {u"REM_TAR"_s, u"תאריך"_s, u"dd/MM/yyyy"_s}}, this);
  DataRem->setObjectName(u"DataRem"_s);
  DBGridRem = readOnlyGrid(frame, u"DBGridRem"_s, DataRem);
  left->addWidget(DBGridRem);
  layout->addLayout(left);
  auto* right = new QVBoxLayout;
  ToolbarRem = new QToolBar(frame);
  ToolbarRem->setObjectName(u"ToolbarRem"_s);
  const QList<std::pair<QString, QString>> buttons{
      {u"מחק"_s, u"Del"_s}, {u"שמור"_s, u"Save"_s}, {u"עדכן"_s, u"Update"_s}, {u"חדש"_s, u"New"_s}};
  for (int i = 0; i < buttons.size(); ++i) {
    if (i > 0) ToolbarRem->addSeparator();
    QAction* action = ToolbarRem->addAction(buttons[i].first);
    action->setObjectName(buttons[i].second);
    action->setData(buttons[i].second);
    connect(action, &QAction::triggered, this, [this, tag = buttons[i].second] { remarksButton(tag); });
  }
  right->addWidget(ToolbarRem);
  TextRem = new QPlainTextEdit(frame);
  TextRem->setObjectName(u"TextRem"_s);
  TextRem->setReadOnly(true);
  right->addWidget(TextRem);
  layout->addLayout(right, 1);
  TimerRem = new QTimer(this);
  TimerRem->setInterval(1);
  TimerRem->setSingleShot(true);
  connect(TimerRem, &QTimer::timeout, this,
          [this] { TextRem->setPlainText(fieldText(DataRem, currentRowOf(DBGridRem, DataRem), u"REM"_s)); });
  connect(DBGridRem->selectionModel(), &QItemSelectionModel::currentRowChanged, TimerRem,
          qOverload<>(&QTimer::start));
  connect(DataRem, &QAbstractItemModel::modelReset, TimerRem, qOverload<>(&QTimer::start));
  setRemarkButtons(true, false, true, true);
  return frame;
}

void FormQuery2::setRemarkButtons(bool del, bool save, bool update, bool add) {
  for (QAction* action : ToolbarRem->actions()) {
    const QString tag = action->data().toString();
    if (tag == u"Del"_s) action->setEnabled(del);
    if (tag == u"Save"_s) action->setEnabled(save);
    if (tag == u"Update"_s) action->setEnabled(update);
    if (tag == u"New"_s) action->setEnabled(add);
  }
}

void FormQuery2::GetRemarks(const QString& MyTik) {
  DataRem->setRecordset(FileRemarks(ctx().paths.MainMdbPath, MyTik));
  if (DataRem->rowCount() > 0) DBGridRem->setCurrentIndex(DataRem->index(DataRem->rowCount() - 1, 0));
  TextRem->setPlainText(fieldText(DataRem, currentRowOf(DBGridRem, DataRem), u"REM"_s));
}

void FormQuery2::remarksButton(const QString& tag) {
  const int row = currentRowOf(DBGridRem, DataRem);
  if (tag == u"New"_s) {
    TextRem->setReadOnly(false);
    TextRem->clear();
    TextRem->setFocus(Qt::OtherFocusReason);
    RemMode = u"Add"_s;
    remTik_ = ctx().file.CurTikNum;
    setRemarkButtons(false, true, false, true);
    DBGridRem->setEnabled(false);
  } else if (tag == u"Update"_s) {
    if (row < 0) return;
    TextRem->setReadOnly(false);
    TextRem->setFocus(Qt::OtherFocusReason);
    RemMode = u"Update"_s;
    remTik_ = DocsTik;
    remNum_ = DataRem->recordsetAt(row).value(u"REM_NUM"_s).toLongLong();
    DBGridRem->setEnabled(false);
    setRemarkButtons(false, true, true, false);
  } else if (tag == u"Del"_s) {
    if (row < 0) return;
    if (MsgBox(u"האם ברצונך למחוק הערה זו ?"_s, msg::YesNo | msg::Question, u"מחיקה"_s) != MsgYes) return;
    TextRem->clear();
    runReported([&] {
      DeleteRemark(ctx().paths.MainMdbPath, DocsTik,
                   DataRem->recordsetAt(row).value(u"REM_NUM"_s).toLongLong());
      GetRemarks(DocsTik);
    });
  } else if (tag == u"Save"_s) {
    const QString text = TextRem->toPlainText();
    bool saved = false;
    if (RemMode == u"Add"_s) {
      saved = runReported([&] {
        const qint64 number = AddRemark(ctx().paths.MainMdbPath, remTik_, text, ctx().login.WorkDate);
        if (remTik_ != DocsTik) return;
        GetRemarks(remTik_);
        for (int r = 0; r < DataRem->rowCount(); ++r)
          if (DataRem->recordsetAt(r).value(u"REM_NUM"_s).toLongLong() == number)
            DBGridRem->setCurrentIndex(DataRem->index(r, 0));
      });
    } else if (RemMode == u"Update"_s) {
      saved = runReported([&] { UpdateRemark(ctx().paths.MainMdbPath, remTik_, remNum_, text); });
      if (saved && remTik_ == DocsTik) {
        const int current = currentRowOf(DBGridRem, DataRem);
        GetRemarks(remTik_);
        if (current >= 0 && current < DataRem->rowCount())
          DBGridRem->setCurrentIndex(DataRem->index(current, 0));
      }
    }
    if (!RemMode.isEmpty() && !saved) return;  // the edit stays open after a failed save
    if (!RemMode.isEmpty()) setRemarkButtons(true, false, true, true);
    TextRem->setReadOnly(true);
    DBGridRem->setEnabled(true);
    RemMode.clear();
  }
}

QWidget* FormQuery2::buildDocumentsTab() {
  auto* frame = namedFrame(this, u"FrameQuery(4)"_s);
  auto* layout = new QVBoxLayout(frame);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(u"תיקיית הקבצים :"_s, frame));
  LabelFilesFolder = valueLabel(frame, u"LabelFilesFolder"_s);
  LabelFilesFolder->setCursor(Qt::PointingHandCursor);
  LabelFilesFolder->installEventFilter(this);
  top->addWidget(LabelFilesFolder, 1);
  LabelCountFiles = valueLabel(frame, u"LabelCountFiles"_s);
  top->addWidget(LabelCountFiles);
  layout->addLayout(top);
  ToolbarDocs = new QToolBar(frame);
  ToolbarDocs->setObjectName(u"ToolbarDocs"_s);
  const QList<std::pair<QString, QString>> buttons{{u"חדש"_s, u"New"_s},
                                                   {u"צרף"_s, u"Attach"_s},
                                                   {u"עדכן"_s, u"Edit"_s},
                                                   {u"מחק"_s, u"Del"_s},
                                                   {u"פתח"_s, u"Open"_s}};
  for (int i = 0; i < buttons.size(); ++i) {
    if (i > 0) ToolbarDocs->addSeparator();
    QAction* action = ToolbarDocs->addAction(buttons[i].first);
    action->setObjectName(buttons[i].second);
    action->setData(buttons[i].second);
    connect(action, &QAction::triggered, this, [this, tag = buttons[i].second] { documentsButton(tag); });
  }
  layout->addWidget(ToolbarDocs);
  auto* find = new QHBoxLayout;
  find->addWidget(new QLabel(u"חפש לפי נושא :"_s, frame));
  TextFind = new QLineEdit(frame);
  TextFind->setObjectName(u"TextFind"_s);
  find->addWidget(TextFind);
  CmdFind = new QPushButton(u"חפש"_s, frame);
  CmdFind->setObjectName(u"CmdFind"_s);
  CmdFind->setAutoDefault(false);
  find->addWidget(CmdFind);
  CheckMarkAllFiles = new QCheckBox(u"סמן הכל"_s, frame);
  CheckMarkAllFiles->setObjectName(u"CheckMarkAllFiles"_s);
  find->addWidget(CheckMarkAllFiles);
  layout->addLayout(find);
  ListViewDocuments = new QTreeWidget(frame);
  ListViewDocuments->setObjectName(u"ListViewDocuments"_s);
  ListViewDocuments->setRootIsDecorated(false);
  ListViewDocuments->setHeaderLabels(
      {u"סוג הקובץ"_s, u"שם קובץ"_s, u"סיומת"_s, u"נושא"_s, u"השתנה בתאריך"_s, u"נוצר בתאריך"_s});
  ListViewDocuments->header()->setSectionsClickable(true);
  ListViewDocuments->header()->setSortIndicatorShown(true);
  layout->addWidget(ListViewDocuments, 1);
  connect(ListViewDocuments->header(), &QHeaderView::sectionClicked, this, [this](int column) {
    const bool descending = ListViewDocuments->isSortingEnabled() &&
                            ListViewDocuments->sortColumn() == column &&
                            ListViewDocuments->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    ListViewDocuments->setSortingEnabled(true);
    ListViewDocuments->sortItems(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  connect(ListViewDocuments, &QTreeWidget::itemDoubleClicked, this, [this] { documentsButton(u"Open"_s); });
  ListViewDocuments->installEventFilter(this);
  connect(CmdFind, &QPushButton::clicked, this, &FormQuery2::findDocument);
  connect(TextFind, &QLineEdit::textChanged, this, [this] { CmdFind->setText(u"חפש"_s); });
  connect(TextFind, &QLineEdit::returnPressed, this, &FormQuery2::findDocument);
  connect(CheckMarkAllFiles, &QCheckBox::clicked, this, [this](bool on) {
    for (int i = 0; i < ListViewDocuments->topLevelItemCount(); ++i)
      ListViewDocuments->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
  });
  return frame;
}

// On the account and remarks-like tabs the buttons stay off. Fixed-sum, bank and general files
// add and update their sums in their own grid editors; the card deletes the rows of bank and
// general files itself, never those of fixed-sum files.
void FormQuery2::enableEditButtons() {
  const int tab = SSTabQuery->currentIndex();
  const int type = ctx().file.CurSogTik.trimmed().toInt();
  const QString sogTik = ctx().file.CurSogTik;
  const bool ordinaryOrBills = type >= 1 && type <= 6;
  // Types 0 and 8 upward (77 aside) keep their sums in the general editor.
  const bool gridEditor = type == 0 || type >= 7;
  const bool judgment = sogTik > u"01"_s && sogTik <= u"06"_s;
  for (QAction* action : ToolbarActions->actions()) {
    const QString tag = action->data().toString();
    bool on = false;
    if (tag == u"New"_s)
      on = tab == 1 || tab == 2 || tab == 3 || tab == 7 || tab == 9 ||
           (tab == 4 && (ordinaryOrBills || gridEditor)) || (tab == 5 && judgment);
    else if (tag == u"Update"_s)
      on = tab <= 3 || tab == 7 || tab == 9 || (tab == 4 && (ordinaryOrBills || gridEditor)) ||
           (tab == 5 && judgment);
    else if (tag == u"Del"_s)
      on = tab == 1 || tab == 2 || tab == 3 || tab == 7 || (tab == 4 && type != 7);
    action->setEnabled(on);
  }
  // The button also carries the export of the tabs that have a list.
  const bool exports = TabExportQuery(tab, ctx().file.CurTikNum, sogTik).has_value();
  Toolbar1->findChild<QAction*>(u"Print"_s)->setEnabled(tabPrintable(tab) || exports);
  findChild<QAction*>(u"ToExcel"_s)->setEnabled(exports);
}

bool FormQuery2::tabPrintable(int tab) const {
  // A bills file has no judgment to print; the remarks and files tabs print nothing.
  if (tab == 5) return ctx().file.CurSogTik != u"01"_s;
  return tab != 8 && tab != 11;
}

void FormQuery2::printTab() {
  const int tab = SSTabQuery->currentIndex();
  if (!tabPrintable(tab)) return;
  const QString path = ctx().paths.MainMdbPath;
  const QString tikNum = ctx().file.CurTikNum;
  const QString sogTik = ctx().file.CurSogTik;
  runReported([&] {
    std::optional<report::Report> r;
    auto list = [&](report::ReportDecl decl, CardList which) {
      const ListQuery q = CardListQuery(which, tikNum, sogTik);
      r.emplace(std::move(decl), OpenQuery(path, q.sql, q.params));
    };
    const QString fileLine = u"מספר תיק : "_s + tikNum;
    if (tab == 10) {
      printCombinedAccount();
      return;
    }
    if (tab == 0) r.emplace(report::DataReportTik(), report::FileReportRows(path, tikNum));
    if (tab == 5) {
      auto pair = [](const QLabel* code, const QLabel* name) { return code->text() + u" - "_s + name->text(); };
      r.emplace(report::DataReportPskdin(),
                report::FormReportLines(
                    {{u"קוד בימ\"ש:"_s, pair(LabelPsk[0], LabelPskMishName), u"קוד פס\"ד :"_s,
                      pair(LabelSogPskCode, LabelSogPskName)},
                     {u"מס' תיק בימ\"ש :"_s, LabelPsk[3]->text() + u"/"_s + LabelPsk[2]->text(),
                      u"מס' קישור(ביד\"ע) :"_s, LabelPsk[4]->text()},
                     {QString(), u"שנה      מספר "_s, QString(), QString()},
                     {u"תאריך מתן פס\"ד :"_s, LabelPsk[5]->text(), QString(), QString()},
                     {u"האם קיים עיקול זמני :"_s, LabelIkulZmani->text(), u"סוג תיק בימ\"ש:"_s,
                      pair(LabelPsk[1], LabelSogTikBitMishName)}}));
      r->setCaption(u"Section2"_s, u"LabelTik"_s, fileLine);
    }
    if (tab == 6) {
      PrintDafHeshPneme();
      return;
    }
    if (tab == 1) list(report::DataReportZocim(), CardList::Zocim);
    if (tab == 2) list(report::DataReportHiavim(), CardList::Hiavim);
    if (tab == 3) list(report::DataReportPeolot(), CardList::Actions);
    if (tab == 4 && sogTik == u"01"_s) list(report::DataReportChecks(), CardList::Cheques);
    if (tab == 4 && sogTik != u"01"_s) {
      const ListQuery q = PrincipalReportQuery(tikNum, sogTik);
      r.emplace(report::DataReportKranot(), OpenQuery(path, q.sql, q.params));
    }
    if (tab >= 1 && tab <= 4) r->setCaption(u"Section4"_s, u"LabelTik"_s, fileLine);
    if (tab == 7) {
      const DiaryQuery q = FileDiaryReportQuery(tikNum);
      r.emplace(report::DataReportDiary(), RunDiaryQuery(path, q));
      r->setCaption(u"Section2"_s, u"LabelOrder"_s, q.caption);
    }
    if (tab == 9) {
      list(report::DataReportHeshbon_AL(), CardList::LawyerClient);
      r->setCaption(u"Section4"_s, u"LabelTik"_s, u"דף חשבון עבור תיק מס': "_s + tikNum);
      for (QLabel* label : {LabelSumSct, LabelSumHozaot, LabelSumPkdon, LabelHitkabil, LabelSumAllPikadon,
                            LabelHohzar, LabelPikadonYetra})
        r->setCaption(u"Section5"_s, label->objectName(), label->text());
    }
    r->setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
    ShowReport(std::move(*r));
  });
}

void FormQuery2::printCombinedAccount(QPagedPaintDevice* device) {
  // The page is filled from what the tab shows, printed, and gone; it is never shown.
  FormDafhishPrint page;
  for (int i = 0; i < 40; ++i) page.LabelPerutDaf[i]->setText(LabelPerutDaf[i]->text());
  page.LabelPnemi->setText(ctx().file.CurTikNum);
  page.LabelTikHozlp->setText(LabelTik[7]->text());
  page.LabelLakohNum->setText(LabelTik[3]->text());
  page.LabelLakohName->setText(LabelTik[4]->text());
  if (device) {
    page.PrintPage(*device);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  page.PrintPage(printer);
}

void FormQuery2::HalukaAuto() {
  FormHalukaAuto* form = formInstance<FormHalukaAuto>();
  for (int cell : {0, 3, 6, 12, 9}) form->LabelPerutDaf[cell]->setText(LabelPerutDaf[cell]->text());
  const PaymentDivision d = DividePayments(Account.Tshlom.Today, Account.Agra.Today + Account.Hozaot.Today,
                                           Account.Sct1.Today + Account.Sct2.Today, Account.Keren.Today);
  form->LabelPerutDaf[17]->setText(shortestNumberText(d.expenses));
  form->LabelPerutDaf[16]->setText(shortestNumberText(d.fees));
  form->LabelPerutDaf[18]->setText(shortestNumberText(d.principal));
  // The balances are read back from the cells as they show, thousands separators and all.
  auto cell = [form](int i) { return numericValue(form->LabelPerutDaf[i]->text()).value_or(0.0); };
  auto write = [form](int i, double value) {
    form->LabelPerutDaf[i]->setText(formatNumber(value, u"0.00"_s));
  };
  write(23, cell(0) - cell(18));
  write(22, cell(3) - cell(17));
  write(21, cell(6) - cell(16));
  write(19, cell(17) + cell(16) + cell(18));
  write(24, cell(22) + cell(21) + cell(23));
}

void FormQuery2::PrintDafHeshPneme() {
  AccountStatementInput in;
  in.tikNum = ctx().file.CurTikNum;
  in.sogTik = ctx().file.CurSogTik;
  in.typeName = LabelTik[2]->text();
  in.status = LabelStatus->text();
  in.kishor = LabelTik[6]->text();
  in.hozlp = LabelTik[7]->text();
  in.lakohNum = LabelTik[3]->text();
  in.lakohName = LabelTik[4]->text();
  in.lawyerName = LabelTik[12]->text();
  in.zocim = DataZocim->recordset();
  in.hiavim = DataHiavim->recordset();
  in.actions = DataPeolotH->recordset();
  in.checks = DataChecks->recordset();
  in.tarPskDin = TarPskDin;
  auto copy = [](QString* to, QLabel** from) {
    to[0] = from[0]->text();
    to[1] = from[1]->text();
  };
  copy(in.scom, LabelScomToday);
  copy(in.agra, LabelAgra);
  copy(in.hozaot, LabelHozaot);
  copy(in.tshlom, LabelTshlom);
  copy(in.yetra, LabelYetra);
  in.sct1Nominal = Account.Sct1.Nominal;
  in.sct2Nominal = Account.Sct2.Nominal;
  in.sct1Today = Account.Sct1.Today;
  in.sct2Today = Account.Sct2.Today;
  QString path;
  RevaluationRun run(CheckHtsmda->isChecked(), CheckRibit->isChecked());
  if (!runReported([&] {
        in.principal = CardPrincipalRows(ctx().paths.MainMdbPath, in.tikNum, in.sogTik);
        path = WriteAccountStatement(in);
      }))
    return;
  ShowRevaluationWarnings(run.warnings());
  ShowHtmlPage(formInstance<FormDafHeshPneme>(), path);
}

QString FormQuery2::typeText() const { return LabelTik[1]->text() + u"-"_s + LabelTik[2]->text(); }

void FormQuery2::diaryEntryClosed() {
  runReported([this] { Get_Diary(); });
}

void FormQuery2::editButton(const QString& tag) {
  const int tab = SSTabQuery->currentIndex();
  const QString path = ctx().paths.MainMdbPath;
  const bool open = tag == u"New"_s || tag == u"Update"_s;
  if (tab == 0 && tag == u"Update"_s) {
    FormFiles::OpenFromCard(this);
  } else if ((tab == 3 || tab == 9) && open) {
    FormPeolot* form = formInstance<FormPeolot>();
    if (tag == u"New"_s) {
      form->OpenForNewAction(this, typeText());
      return;
    }
    QTableView* grid = tab == 3 ? DBGridPeolot : DBGridHeshbon_AL;
    RecordsetModel* model = tab == 3 ? DataPeolot : DataHeshbon_AL;
    const int row = currentRowOf(grid, model);
    if (row >= 0) form->OpenForAction(this, model->recordsetAt(row), typeText());
  } else if (tab == 4 && open) {
    const int type = ctx().file.CurSogTik.trimmed().toInt();
    if (type == 7) {
      OpenKranotKatzov(this);
      return;
    }
    if (type == 77) {
      // The bank editor opens in view mode on the file's first debt.
      OpenKranotTvea(this);
      return;
    }
    if (type == 0 || type >= 8) {
      openKranotKlali(tag == u"New"_s);
      return;
    }
    if (type < 1 || type > 6) return;
    const bool bills = type == 1;
    NumberedEntryForm* form = bills ? static_cast<NumberedEntryForm*>(formInstance<FormChecks>())
                                    : static_cast<NumberedEntryForm*>(formInstance<FormKranot>());
    if (tag == u"New"_s) {
      form->OpenForNew(this, typeText());
      return;
    }
    QTableView* grid = bills ? DBGridChecks : DBGridIndex;
    RecordsetModel* model = bills ? DataChecks : DataKranot;
    const int row = currentRowOf(grid, model);
    if (row >= 0) form->OpenForUpdate(this, typeText(), model->recordsetAt(row));
  } else if (tab == 4 && tag == u"Del"_s) {
    const int type = ctx().file.CurSogTik.trimmed().toInt();
    if (type == 0 || type >= 8) {
      deleteGridEditorRow(type == 77 ? kranotTveaRows() : kranotKlaliRows());
      return;
    }
    if (type < 1 || type > 6) return;
    const bool bills = type == 1;
    QTableView* grid = bills ? DBGridChecks : DBGridIndex;
    RecordsetModel* model = bills ? DataChecks : DataKranot;
    const int row = currentRowOf(grid, model);
    if (row < 0) return;
    const QString prompt =
        bills ? u"האם ברצונך למחוק את שיק/שטר הזה ?"_s : u"האם ברצונך למחוק את קרן הזאת ?"_s;
    const QString title = bills ? u"מחיקת שיק/שטר"_s : u"מחיקת קרן"_s;
    if (MsgBox(prompt, msg::YesNo | msg::Question | msg::Rtl, title) != MsgYes) return;
    const QString tikNum = ctx().file.CurTikNum;
    // The list is refreshed; the tab's totals stay as loaded until the next load.
    runReported([&] {
      (bills ? checksRows() : kranotRows()).remove(tikNum, model->recordsetAt(row).text(u"NUMINTIK"_s));
      if (bills)
        setRows(DBGridChecks, DataChecks, CardCheques(path, tikNum));
      else
        setRows(DBGridIndex, DataKranot, CardPrincipalRows(path, tikNum, ctx().file.CurSogTik));
    });
  } else if (tab == 5 && open) {
    const QString sogTik = ctx().file.CurSogTik;
    if (sogTik <= u"01"_s || sogTik > u"06"_s) return;
    formInstance<FormPskDin>()->OpenForFile(this, sogTik + u" - "_s + LabelTik[2]->text());
  } else if (tab == 7 && open) {
    if (tag == u"New"_s) {
      toolbarClicked(u"Diary"_s);
      return;
    }
    const int row = currentRowOf(DBGridDiary, DataDiary);
    if (row >= 0) OpenDiaryForUpdate(int(DataDiary->recordsetAt(row).value(u"NUM"_s).toLongLong()), this);
    runReported([this] { Get_Diary(); });
  } else if (tab == 1 || tab == 2) {
    const bool zocim = tab == 1;
    RecordsetModel* model = zocim ? DataZocim : DataHiavim;
    const int row = currentRowOf(zocim ? DBGridZocim : DBGridHiavim, model);
    auto entryForm = [zocim]() -> PartyEntryForm* {
      if (zocim) return formInstance<FormZocim>();
      return formInstance<FormHiavim>();
    };
    if (open) {
      if (tag == u"Update"_s && row < 0) return;
      PartyEntryForm* form = entryForm();
      connect(form, &PartyEntryForm::partiesChanged, this,
              zocim ? &FormQuery2::Get_Zocim : &FormQuery2::Get_Hiavim, Qt::UniqueConnection);
      if (tag == u"New"_s)
        form->OpenForNewParty(this);
      else
        form->OpenForUpdate(this, model->recordsetAt(row));
      return;
    }
    if (tag != u"Del"_s || row < 0) return;
    const QString prompt =
        zocim ? u"האם ברצונך למחוק את הזוכה הזה ?"_s : u"האם ברצונך למחוק את החייב הזה ?"_s;
    const QString title = zocim ? u"מחיקת זוכה"_s : u"מחיקת חייב"_s;
    if (MsgBox(prompt, msg::YesNo | msg::Question | msg::Rtl, title) != MsgYes) return;
    runReported([&] {
      DeleteParty(zocim ? PartyKind::Zoci : PartyKind::Hiav, ctx().file.CurTikNum,
                  model->recordsetAt(row).text(u"NUMINTIK"_s));
      zocim ? Get_Zocim() : Get_Hiavim();
    });
  } else if (tab == 3 && tag == u"Del"_s) {
    const int row = currentRowOf(DBGridPeolot, DataPeolot);
    if (row < 0) return;
    if (MsgBox(u"האם ברצונך למחוק את הפעולה הזאת ?"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקת פעולה"_s) != MsgYes)
      return;
    runReported([&] {
      DeleteAction(path, ctx().file.CurTikNum, DataPeolot->recordsetAt(row).text(u"NUMINTIK"_s));
      Get_Peolot();
    });
  } else if (tab == 7 && tag == u"Del"_s) {
    const int answer = MsgBox(u"האם אתה בטוח שברצונך למחוק תזכורת זו ?"_s,
                              msg::YesNo | msg::Question | msg::Rtl | msg::DefaultButton2, u"מחיקה תזכורת"_s);
    runReported([&] {
      const int row = currentRowOf(DBGridDiary, DataDiary);
      if (answer == MsgYes && row >= 0)
        DeleteDiaryEntry(path, DataDiary->recordsetAt(row).value(u"NUM"_s).toLongLong());
      Get_Diary();
    });
  }
}

void FormQuery2::openKranotKlali(bool adding) {
  if (!adding && DataKranotTvea->rowCount() == 0) return;
  const int row = currentRowOf(DBGridKranotTvea, DataKranotTvea);
  const QString serial = row >= 0 ? DataKranotTvea->recordsetAt(row).text(u"NUMINTIK"_s) : QString();
  OpenKranotKlali(this);
  FormKranotKlali* form = formInstance<FormKranotKlali>();
  // The editor is already visible: its add and update put the focus on the type list.
  if (adding) {
    form->CmdNew_Click();
    return;
  }
  form->refreshGrid(serial);
  form->CmdUp_Click();
}

void FormQuery2::deleteGridEditorRow(const NumberedRows& table) {
  const int row = currentRowOf(DBGridKranotTvea, DataKranotTvea);
  if (row < 0) return;
  if (MsgBox(u"האם ברצונך למחוק את קרן הזאת ?"_s, msg::YesNo | msg::Question | msg::Rtl, u"מחיקת קרן"_s) !=
      MsgYes)
    return;
  const QString serial = DataKranotTvea->recordsetAt(row).text(u"NUMINTIK"_s);
  // A row deleted meanwhile at another workstation deletes nothing; the list is reloaded either
  // way, without revaluing, and the totals wait for the next load.
  runReported([&] { table.remove(ctx().file.CurTikNum, serial); });
  runReported([this] { loadSumsTab(false); });
}

void FormQuery2::FillDocsList() {
  ListViewDocuments->clear();
  const QString folder = ctx().paths.DocumentsPath + u"/"_s + DocsTik;
  const QList<DocumentRow> rows = FileDocuments(ctx().paths.MainMdbPath, DocsCard, DocsTik, folder);
  static const char* const icons[] = {nullptr, "x-office-document", "x-office-spreadsheet", "mail-attachment",
                                      "application-pdf"};
  for (const DocumentRow& row : rows) {
    auto* item = new QTreeWidgetItem(
        QStringList{row.kindWord, row.name, row.extension, row.subject, row.modified, row.created});
    item->setData(1, Qt::UserRole, row.fileName);
    item->setCheckState(0, Qt::Unchecked);
    if (row.icon > 0) item->setIcon(0, QIcon::fromTheme(QLatin1String(icons[row.icon])));
    item->setTextAlignment(2, Qt::AlignCenter);
    ListViewDocuments->addTopLevelItem(item);
  }
  LabelCountFiles->setText(QString::number(rows.size()));
}

void FormQuery2::GotoFile(const QString& MyFile) {
  for (int i = 0; i < ListViewDocuments->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListViewDocuments->topLevelItem(i);
    if (item->text(1) != MyFile) continue;
    ListViewDocuments->setFocus(Qt::OtherFocusReason);
    ListViewDocuments->setCurrentItem(item);
    return;
  }
}

void FormQuery2::findDocument() {
  auto bare = [](const QString& name) {
    const int dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
  };
  if (CmdFind->text() == u"חפש"_s) {
    runReported([&] {
      findMatches_ = DocumentsWithSubject(ctx().paths.MainMdbPath, DocsCard, DocsTik, TextFind->text());
    });
    if (findMatches_.isEmpty()) return;
    findNext_ = 1;
    GotoFile(bare(findMatches_.first()));
    CmdFind->setText(u"חפש הבא"_s);
    return;
  }
  if (findNext_ >= findMatches_.size()) {
    MsgBox(u"החיפוש הסתיים"_s);
    CmdFind->setText(u"חפש"_s);
    return;
  }
  GotoFile(bare(findMatches_.at(findNext_++)));
}

void FormQuery2::documentsButton(const QString& tag) {
  const QString folder = ctx().paths.DocumentsPath + u"/"_s + DocsTik;
  const DocsOwner owner{DocsCard, DocsTik, folder};
  // The document windows open 400 twips (about 27 pixels) below the card's top.
  auto placeBelowCard = [this](QWidget* window) { window->move(window->x(), y() + 27); };
  if (tag == u"New"_s) {
    FormDoc* doc = formInstance<FormDoc>();
    connect(doc, &FormDoc::saved, this, &FormQuery2::FillDocsList, Qt::UniqueConnection);
    doc->OpenNew(owner);
    placeBelowCard(doc);
  } else if (tag == u"Edit"_s) {
    QTreeWidgetItem* item = ListViewDocuments->currentItem();
    if (!item) return;
    FormDoc* doc = formInstance<FormDoc>();
    connect(doc, &FormDoc::saved, this, &FormQuery2::FillDocsList, Qt::UniqueConnection);
    if (doc->OpenEdit(owner, item->data(1, Qt::UserRole).toString()))
      placeBelowCard(doc);
    else
      doc->close();
  } else if (tag == u"Attach"_s) {
    FormAttachFiles* attach = formInstance<FormAttachFiles>();
    connect(attach, &FormAttachFiles::attached, this, &FormQuery2::FillDocsList, Qt::UniqueConnection);
    attach->OpenFor(owner);
    placeBelowCard(attach);
  } else if (tag == u"Open"_s) {
    QTreeWidgetItem* item = ListViewDocuments->currentItem();
    if (!item && ListViewDocuments->topLevelItemCount() > 0) item = ListViewDocuments->topLevelItem(0);
    if (item) ShellOpenFile(QDir(folder).filePath(item->data(1, Qt::UserRole).toString()));
  } else if (tag == u"Del"_s) {
    if (ListViewDocuments->topLevelItemCount() == 0) return;
    QStringList marked;
    for (int i = 0; i < ListViewDocuments->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = ListViewDocuments->topLevelItem(i);
      if (item->checkState(0) == Qt::Checked) marked << item->data(1, Qt::UserRole).toString();
    }
    if (marked.isEmpty()) {
      MsgBox(u"לא סומן אף קובץ למחיקה !"_s, msg::Information, u"מחיקת קבצים"_s);
      return;
    }
    if (MsgBox(u"האם ברצונך למחוק קבצים מסומנים ?"_s, msg::YesNo | msg::Question, u"מחיקת קבצים"_s) ==
        MsgYes) {
      QStringList failed;
      runReported(
          [&] { failed = DeleteDocuments(ctx().paths.MainMdbPath, DocsCard, DocsTik, folder, marked); });
      if (!failed.isEmpty())
        MsgRtl(u"לא ניתן למחוק את הקבצים :\n"_s + failed.join(u"\n"_s), u"מחיקת קבצים"_s, msg::Critical);
    }
    runReported([&] { FillDocsList(); });
  }
}

void FormQuery2::Fill_Query(bool IFSherokh) {
  // The switches hold the account tab's check boxes for this load only; one reading of the rate
  // tables serves every revalued figure of it.
  RevaluationRun run(CheckHtsmda->isChecked(), CheckRibit->isChecked());
  FrameWait->show();
  FrameWait->raise();
  TimerWait->start();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The load does not yield to the event loop; paint the waiting frame before it starts.
  if (isVisible()) FrameWait->repaint();
  lastLoadOk_ = false;
  runReported([&] {
    const QString tikNum = ctx().file.CurTikNum;
    // The whole load reads the file in one read transaction: one consistent state of it, and
    // the database's lock taken once instead of for every list.
    Transaction reading(Database::open(ctx().paths.MainMdbPath));
    if (!TikExists(ctx().paths.MainMdbPath, tikNum)) return;
    GetTik(tikNum);
    Get_Zocim();
    Get_Hiavim();
    Get_Peolot();
    const QString path = ctx().paths.MainMdbPath;
    Checks = ChecksTotal(path, tikNum, IFSherokh);
    Get_PskDin();
    const QString sogTik = ctx().file.CurSogTik;
    Kranot = PrincipalTotal(path, tikNum, sogTik, IFSherokh, TarPskDin);
    loadSumsTab(IFSherokh);
    Get_Diary();
    GetRemarks(tikNum);
    // Both accounts take their classes from the actions list read above.
    const double kerenToday = sogTik == u"01"_s ? Checks.Today : Kranot.All.Today;
    const CardAccounts accounts =
        CardAccountFigures(path, tikNum, sogTik, DataPeolot->recordset(), IFSherokh, kerenToday);
    Get_Heshbon2(accounts.account);
    Get_Heshbon_AL_2(accounts.client);
    FindCourt();
    LabelSumKranot->setText(LabelScomToday[0]->text());
    enableEditButtons();
    reading.commit();
    lastLoadOk_ = true;
  });
  FrameWait->hide();
  TimerWait->stop();
  QApplication::restoreOverrideCursor();
  if (IFSherokh && lastLoadOk_ && isVisible()) ShowRevaluationWarnings(run.warnings());
}

void FormQuery2::GetTik(const QString& tikNum) {
  const QString path = ctx().paths.MainMdbPath;
  const Recordset rs = OpenQuery(path, u"SELECT * FROM TIKIM WHERE TikNum = ?"_s, {tikNum});
  if (rs.eof()) return;
  for (QLabel* label : LabelTik)
    if (label) label->clear();
  auto show = [&](int index, const QString& field) {
    if (!rs.isNull(field)) LabelTik[index]->setText(rs.text(field));
  };
  show(0, u"TikNum"_s);
  show(1, u"Sog_Tik"_s);
  if (!rs.isNull(u"TARKAB"_s)) LabelTik[5]->setText(rs.date(u"TARKAB"_s).toString(u"dd/MM/yyyy"_s));
  show(3, u"LAKOHNUM"_s);
  show(11, u"AodNum"_s);
  show(6, u"KISHOR"_s);
  show(8, u"MAFTEH"_s);
  show(14, u"REM"_s);
  show(13, u"TikMikoshar"_s);
  CardTikHozlp = rs.isNull(u"TikHozlp"_s) ? QString() : rs.text(u"TikHozlp"_s);
  LabelTik[7]->setText(hozlpText(CardTikHozlp));

  const PickTable sogTik{path, u"SOGTIK"_s};
  if (!rs.isNull(u"Sog_Tik"_s)) ShowCodeName(sogTik, rs.text(u"Sog_Tik"_s), u"CODE"_s, LabelTik[2]);
  if (!rs.isNull(u"LAKOHNUM"_s))
    ShowPersonName({path, u"LAKOH"_s}, rs.text(u"LAKOHNUM"_s), u"PrimaryKey"_s, LabelTik[4]);
  if (!rs.isNull(u"AodNum"_s))
    ShowPersonName({path, u"ADVOCATE"_s}, rs.text(u"AodNum"_s), u"PrimaryKey"_s, LabelTik[12]);
  MaskEdBoxTik->setBoxText(tikNum);

  const bool bills = ctx().file.CurSogTik.trimmed().toInt() == 1;
  FramePskDin->setVisible(!bills);
  DBGridChecksH->setVisible(bills);
  DBGridKranotH->setVisible(!bills);

  const int position = rs.isNull(u"SIMON1"_s) ? 0 : rs.text(u"SIMON1"_s).toInt();
  ComboStatus->setCurrentIndex(position);
  LabelStatus->setText(StatusTextOf(rs.value(u"SIMON1"_s)));

  const QString folder = ctx().paths.DocumentsPath + u"/"_s + tikNum;
  LabelFilesFolder->setText(QDir::toNativeSeparators(folder));
  QDir().mkpath(folder);

  const QString frame = PrincipalFrameOf(ctx().file.CurSogTik);
  for (QGroupBox* f : {FrameChecks, FrameKranot, FrameKranotKazov, FrameKranotTvea})
    f->setVisible(f->objectName() == frame);
  DocsCard = LabelTik[3]->text().toLongLong();
  DocsTik = tikNum;
  FillDocsList();
}

void FormQuery2::Get_Heshbon2(const FileAccountFigures& figures) {
  // The account's actions are those of the actions tab the load has just read.
  setRows(DBGridPeolotH, DataPeolotH, AccountActionsOf(DataPeolot->recordset()));
  Account = figures;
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

void FormQuery2::Get_Heshbon_AL_2(const LawyerClientFigures& figures) {
  setRows(DBGridHeshbon_AL, DataHeshbon_AL, LawyerClientActionsOf(DataPeolot->recordset()));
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
  write(LabelPikadonYetra, LawyerClient.PikadonYetra());
}

void FormQuery2::Get_Zocim() {
  setRows(DBGridZocim, DataZocim, CardParties(ctx().paths.MainMdbPath, u"ZOCIM"_s, ctx().file.CurTikNum));
}

void FormQuery2::Get_Hiavim() {
  setRows(DBGridHiavim, DataHiavim, CardParties(ctx().paths.MainMdbPath, u"HIAVIM"_s, ctx().file.CurTikNum));
}

void FormQuery2::Get_Peolot() {
  setRows(DBGridPeolot, DataPeolot,
          CardActions(ctx().paths.MainMdbPath, ctx().file.CurTikNum, ctx().file.CurSogTik));
}

void FormQuery2::Get_Diary() {
  setRows(DBGridDiary, DataDiary, CardDiary(ctx().paths.MainMdbPath, ctx().file.CurTikNum));
}

void FormQuery2::FindCourt() {
  const int row = currentRowOf(DBGridDiary, DataDiary);
  const QString code = fieldText(DataDiary, row, u"CourtCode"_s);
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
  const int row = currentRowOf(which == 0 ? DBGridZocim : DBGridHiavim, model);
  const int phones[2][3] = {{0, 1, 2}, {5, 4, 3}};
  for (int i = 0; i < 3; ++i)
    LabelPhone[phones[which][i]]->setText(fieldText(model, row, u"TEL%1"_s.arg(i + 1)));
  LabelBank[which]->setText(fieldText(model, row, u"BANK"_s));
  LabelSnif[which]->setText(fieldText(model, row, u"SNIF"_s));
  LabelHishbon[which]->setText(fieldText(model, row, u"HISHBON"_s));
  LabelRem[which]->setText(fieldText(model, row, u"REM"_s));
}

void FormQuery2::showActionRow() {
  const int row = currentRowOf(DBGridPeolot, DataPeolot);
  TextSipor->setPlainText(fieldText(DataPeolot, row, u"SIPOR"_s));
  TextDoc->setText(fieldText(DataPeolot, row, u"File"_s));
}

void FormQuery2::showDiaryRow() {
  const int row = currentRowOf(DBGridDiary, DataDiary);
  TextMemo->setPlainText(fieldText(DataDiary, row, u"Memo"_s));
  LabelJudge->setText(fieldText(DataDiary, row, u"JUDGENAME"_s));
}

void FormQuery2::numberBoxLeft() {
  if (ctx().pick.InPick) return;
  const QString typed = digitsText(MaskEdBoxTik->boxText(), 6);
  if (typed == u"000000"_s || typed == DocsTik) return;
  runReported([&] {
    const std::optional<TikRecord> file = ReadTik(ctx().paths.MainMdbPath, typed);
    if (!file) {
      MsgBox(u"מספר תיק לא קיים,לא חוקי !!"_s, msg::Critical, u"לא חוקי"_s);
      MaskEdBoxTik->setBoxText(typed);
      MaskEdBoxTik->setFocus(Qt::OtherFocusReason);
      SelectAllText(MaskEdBoxTik);
      return;
    }
    ctx().file.CurTikNum = file->TikNum;
    ctx().file.CurSogTik = file->Sog_Tik;
    LastDafHeshTik = u"0"_s;
    SSTabQuery->setCurrentIndex(0);
    Fill_Query(false);
  });
}

void FormQuery2::openFilePicker() {
  ctx().pick.PickBox = MaskEdBoxTik;
  FormIndexFiles* index = formInstance<FormIndexFiles>();
  index->PvsForm = this;
  index->show();
  index->raise();
  index->activateWindow();
}

void FormQuery2::openLinkedFile() {
  const QString linked = LabelTik[13]->text().trimmed();
  if (linked.isEmpty()) return;
  runReported([&] {
    const std::optional<TikRecord> file = ReadTik(ctx().paths.MainMdbPath, linked);
    if (!file) return;
    ctx().file.CurTikNum = file->TikNum;
    ctx().file.CurSogTik = file->Sog_Tik;
    Fill_Query(false);
  });
}

void FormQuery2::deleteFile() {
  if (MsgBox(u"האם ברצונך למחוק תיק זה ?"_s, msg::YesNo | msg::Question, u"מחיקה"_s) != MsgYes) return;
  if (!runReported([] { DeleteTikAllData(ctx().file.CurTikNum); })) return;
  ctx().file.CurTikNum = u"000000"_s;
  close();
}

void FormQuery2::toolbarClicked(const QString& tag) {
  const QString tikNum = ctx().file.CurTikNum;
  if (tag == u"End"_s) {
    close();
  } else if (tag == u"Peolot"_s && !tikNum.isEmpty()) {
    // A new action for the file; closing the action window reloads the card.
    const QString typeName = LabelTik[2] ? LabelTik[2]->text() : QString();
    formInstance<FormPeolot>()->OpenForNewAction(this, ctx().file.CurSogTik + u" - "_s + typeName);
  } else if (tag == u"Print"_s && SSTabQuery->currentIndex() == 6) {
    PrintDafHeshPneme();
  } else if (tag == u"Print"_s) {
    printTab();
  } else if (tag == u"ToExcel"_s) {
    if (const auto q = TabExportQuery(SSTabQuery->currentIndex(), tikNum, ctx().file.CurSogTik))
      ExportQueryToExcel(1, ctx().paths.MainMdbPath, q->sql, q->params);
  } else if (tag == u"Forms"_s) {
    formInstance<FormTfasim>()->OpenFor(this, tikNum);
  } else if (tag == u"Diary"_s && !tikNum.isEmpty()) {
    FormDiary* diary = formInstance<FormDiary>();
    diary->PvsForm = this;
    diary->openForAdd(tikNum, QTime::currentTime());
    diary->show();
    diary->raise();
  }
}

void FormQuery2::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool FormQuery2::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == MaskEdBoxTik && key == Qt::Key_F2) {
      openFilePicker();
      return true;
    }
    if ((watched == MaskEdBoxTik || watched == SSTabQuery) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      focusNextChild();
      return true;
    }
    if (watched == DBGridDiary && (key == Qt::Key_Up || key == Qt::Key_Down)) TimerCourt->start();
  }
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelTik[13]) openLinkedFile();
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelTik[7] && !CardTikHozlp.isEmpty() &&
      tikCardOpener())
    tikCardOpener()(CardTikHozlp, -1, this);
  if (event->type() == QEvent::MouseButtonRelease && watched == LabelFilesFolder &&
      !LabelFilesFolder->text().isEmpty())
    QDesktopServices::openUrl(QUrl::fromLocalFile(LabelFilesFolder->text()));
  if (event->type() == QEvent::KeyPress && watched == ListViewDocuments) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      documentsButton(u"Open"_s);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void ConnectFileCard() {
  auto show = [](QWidget* opener) {
    FormQuery2* card = formInstance<FormQuery2>();
    card->PvsForm = opener;
    card->Fill_Query(false);
    card->show();
    card->raise();
    card->activateWindow();
  };
  fileLinks().showFileCard = show;
  partyWindows().showFileCard = show;
  fileLinks().reloadFileCard = [](QWidget* card) {
    if (auto* form = qobject_cast<FormQuery2*>(card)) form->Fill_Query(false);
  };
}

MainCardOpen OpenFileCardFromMain(QWidget* mainWindow) {
  MainCardOpen result = MainCardOpen::Opened;
  runReported([&] {
    const QString path = ctx().paths.MainMdbPath;
    const QString current = ctx().file.CurTikNum;
    std::optional<TikRecord> file;
    if (current.trimmed().toInt() != 0) file = ReadTik(path, current);
    if (!file) {
      const Recordset last = OpenQuery(path, u"SELECT TikNum FROM TIKIM ORDER BY TikNum DESC LIMIT 1"_s);
      if (last.eof()) {
        MsgBox(u"אין תיקים במערכת"_s, msg::OkOnly, u"תיקים"_s);
        result = MainCardOpen::NoFiles;
        return;
      }
      file = ReadTik(path, last.text(u"TikNum"_s));
    }
    ctx().file.CurTikNum = file->TikNum;
    ctx().file.CurSogTik = file->Sog_Tik.isEmpty() ? u"00"_s : file->Sog_Tik;
    if (ctx().file.CurSogTik == u"00"_s) {
      result = MainCardOpen::TypeZero;
      return;
    }
    FormQuery2* card = formInstance<FormQuery2>();
    card->show();
    card->PvsForm = mainWindow;
    card->Fill_Query(false);
    card->activateWindow();
    card->MaskEdBoxTik->setFocus(Qt::OtherFocusReason);
    SelectAllText(card->MaskEdBoxTik);
  });
  return result;
}

}  // namespace gvia
