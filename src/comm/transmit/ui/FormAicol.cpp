/*
 * Runs the attachment window: the user picks a file and a debtor, or a list of marked debtors,
 * ticks third parties in a table with costs, and turns them into waiting request rows that can
 * then be locked for sending. The tick boxes of the table are the source for the totals, the
 * balance warning and the list handed to the database functions. Leaving the file number boxes
 * drives the look-up, which fills MyTikHozlp, the debtor list and the sum. Database work goes
 * through runReported, and a false answer ends most steps early. After rows are added, deleted or
 * locked, the grid is read again, so it follows the stored rows.
 */
#include "comm/transmit/ui/FormAicol.h"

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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/FormIndexTHiavim.h"
#include "comm/mail/MailEvents.h"
#include "comm/transmit/Attachments.h"
#include "comm/transmit/ui/SendToolbar.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/input/InputChecks.h"
#include "core/input/KeyboardLayout.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "files/HozlpCheckDigit.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"עיקול"_s;
// The caption and the steps of the one-file mode, as the window first opens.
const QString kOneFileTitle = u" עיקול צד ג'"_s;
const QString kOneFileSteps = u"* לביצוע העיקולים יש לעבור על השלבים מ (1) עד (8)"_s;
// These are column positions in ListViewGormim and must keep the order of its header labels. The
// check box sits on the cost column, so a row's tick is read and set through ColCost. FindGorem
// loops from ColFrequency to ColCode and counts on that order to pass over the cost.
enum GoremColumn { ColCost, ColFrequency, ColStatus, ColName, ColCode };

// The tag becomes the action's object name. DelAll is used on both ToolbarGormim and ToolbarAicol,
// so a look-up by that name has to start from the toolbar and not from the window.
QAction* tagged(QToolBar* bar, const QString& text, const QString& tag) {
  QAction* a = bar->addAction(text);
  a->setObjectName(tag);
  return a;
}

}  // namespace

// A static inside the function keeps the answer for the whole run of the program, so a window
// opened later starts with the same tick. It is handed out by reference because the check box
// handler writes through it; a new run starts from false.
bool& FormAicol::AicolAgree() {
  static bool agree = false;
  return agree;
}

// Builds the widgets, lays them out, connects them and loads the data last. The load needs what
// comes before it: FillGormim ends in CalcPayGorim, which uses the total labels and can reach the
// blink timer.
FormAicol::FormAicol(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAicol"_s);
  setWindowTitle(kOneFileTitle);
  setLayoutDirection(Qt::RightToLeft);
  resize(1000, 800);

  LabelInstruct = new QLabel(kOneFileSteps, this);
  LabelInstruct->setObjectName(u"LabelInstruct"_s);
  auto* LabelUpdate = new QLabel(u"* חשוב מאוד !!   לבצע עדכון תוכנה/טבלאות לפני ביצוע העיקול !"_s, this);
  LabelStep5 = new QLabel(
      u"במידה ורוצים לצרף יותר מתיק אחד אז יש לחזור על השלבים מ (1) עד (5) לגבי כל תיק . כשמסיימים את כל התיקים עוברים לשלב (6)."_s,
      this);
  LabelStep5->setObjectName(u"LabelStep5"_s);
  LabelStep5->setWordWrap(true);
  LabelAicolMisomanim = new QLabel(u"עיקול צד ג' לפי רשימת תיקים מסומנים באינדקס חייבים ."_s, this);
  LabelAicolMisomanim->setObjectName(u"LabelAicolMisomanim"_s);
  LabelAicolMisomanim->hide();

  // The warning panel.
  auto* warning = new QGroupBox(this);
  warning->setObjectName(u"Picture1"_s);
  LabelWorning = new QLabel(u"אזהרה !!!"_s, warning);
  LabelWorning->setObjectName(u"LabelWorning"_s);
  LabelWorning->setStyleSheet(u"color: red; font-weight: bold;"_s);
  auto* label17 = new QLabel(
      u"עלות כל גורם מתעדכנת מדי חודש מטבלה המתקבלת מהנהלת בתי המשפט."_s, warning);
  auto* label18 = new QLabel(
      u"ובכן אם יחול שינוי בעלות הגורמים לפני שמקבלים עדכון טבלה זו מהנהלת בתי המשפט , הדבר הינו על אחריותכם !"_s, warning);
  label18->setWordWrap(true);
  CheckWorningAgree = new QCheckBox(u"אני מסכים ."_s, warning);
  CheckWorningAgree->setObjectName(u"CheckWorningAgree"_s);
  auto* warningLayout = new QVBoxLayout(warning);
  warningLayout->addWidget(LabelWorning);
  warningLayout->addWidget(label17);
  warningLayout->addWidget(label18);
  warningLayout->addWidget(CheckWorningAgree);

  // The file frame.
  FrameOptions = new QGroupBox(u"אפשרויות עיקול צד ג'"_s, this);
  FrameOptions->setObjectName(u"FrameOptions"_s);
  // Each entry gives a place in MyMaskEdBox, an input mask and a display format. Places 4 to 7 are
  // the parts of the file number, 2 + 5 + 2 + 1 = 10 digits, and place 9 is the sum. Other methods
  // use these places directly, so renumbering one means changing them all.
  const struct {
    int index;
    const char16_t* mask;
    const char16_t* format;
  } boxes[] = {{4, u"##", u"00"}, {5, u"#####", u"00000"}, {6, u"##", u"00"}, {7, u"#", u"0"}, {9, u"##########.##", u"0000000000.00"}};
  for (const auto& b : boxes) {
    auto* box = new MaskEdBox(FrameOptions);
    box->setObjectName(u"MyMaskEdBox(%1)"_s.arg(b.index));
    box->setMask(QString::fromUtf16(b.mask));
    box->setFormat(QString::fromUtf16(b.format));
    box->setLayoutDirection(Qt::LeftToRight);
    MyMaskEdBox[b.index] = box;
  }
  // The zero in the office box also carries a meaning: checkBalance reads "00" as no office chosen
  // and asks for no balance.
  MyMaskEdBox[4]->setBoxText(u"00"_s);
  MyMaskEdBox[5]->setBoxText(u"00000"_s);
  MyMaskEdBox[6]->setBoxText(u"00"_s);
  MyMaskEdBox[7]->setBoxText(u"0"_s);
  ComboHaiav = new QComboBox(FrameOptions);
  ComboHaiav->setObjectName(u"ComboHaiav"_s);
  ComboNikhis = new QComboBox(FrameOptions);
  ComboNikhis->setObjectName(u"ComboNikhis"_s);
  ComboNikhis->addItems({u"כספים/נכסים/זכויות"_s, u"משכורת"_s, u"שכר דירה"_s, u"נכס אחר"_s, u"כל הנכסים!"_s});
  TextNikhisAher = new QLineEdit(FrameOptions);
  TextNikhisAher->setObjectName(u"TextNikhisAher"_s);
  TextNikhisAher->hide();
  auto* sogRishum = new QRadioButton(u"רישום"_s, FrameOptions);
  sogRishum->setChecked(true);
  auto* sogMimush = new QRadioButton(u"מימוש"_s, FrameOptions);
  // Radio buttons exclude one another among children of the same parent. Adding them to this
  // widget's layout moves them under it, so choosing here does not clear the choice in mediaGroup,
  // which has its own parent for the same reason.
  auto* sogGroup = new QWidget(FrameOptions);
  auto* sogLayout = new QHBoxLayout(sogGroup);
  sogLayout->addWidget(sogRishum);
  sogLayout->addWidget(sogMimush);
  auto* mediaGroup = new QWidget(FrameOptions);
  auto* mediaLayout = new QHBoxLayout(mediaGroup);
  auto* media = new QRadioButton(u"מדיה מגנטית"_s, mediaGroup);
  media->setChecked(true);
  mediaLayout->addWidget(media);
  mediaLayout->addWidget(new QRadioButton(u"דפוס"_s, mediaGroup));
  auto* frame = new QGridLayout(FrameOptions);
  auto* number = new QHBoxLayout;
  for (int i : {4, 5, 6, 7}) number->addWidget(MyMaskEdBox[i]);
  frame->addWidget(new QLabel(u"(1)  תיק הוצל\"פ :"_s, FrameOptions), 0, 0);
  frame->addLayout(number, 0, 1);
  frame->addWidget(new QLabel(u"(2)  חייב :"_s, FrameOptions), 1, 0);
  frame->addWidget(ComboHaiav, 1, 1);
  frame->addWidget(new QLabel(u"(3)  סכום חוב :"_s, FrameOptions), 2, 0);
  auto* sum = new QHBoxLayout;
  sum->addWidget(MyMaskEdBox[9]);
  sum->addWidget(new QLabel(u"ש\"ח"_s, FrameOptions));
  frame->addLayout(sum, 2, 1);
  frame->addWidget(new QLabel(u"נכסים לעיקול :"_s, FrameOptions), 3, 0);
  auto* assets = new QHBoxLayout;
  assets->addWidget(ComboNikhis);
  assets->addWidget(TextNikhisAher);
  frame->addLayout(assets, 3, 1);
  frame->addWidget(new QLabel(u"סוג עיקול :"_s, FrameOptions), 4, 0);
  frame->addWidget(sogGroup, 4, 1);
  frame->addWidget(new QLabel(u"אופן משלוח :"_s, FrameOptions), 5, 0);
  frame->addWidget(mediaGroup, 5, 1);

  Toolbar1 = new QToolBar(this);
  Toolbar1->setObjectName(u"Toolbar1"_s);
  QAction* index = tagged(Toolbar1, u"אינדקס חייבים"_s, u"Index"_s);
  index->setToolTip(u"אינדקס חייבים"_s);
  // The debtor index, searching by name; a debtor chosen there comes back into the file boxes
  // (FindTik), and F9 there marks the debtors of the many-debtors mode.
  connect(index, &QAction::triggered, this, [this] { FormIndexTHiavim::OpenFor(this, 1); });

  // The garnishee table.
  ListViewGormim = new QTreeWidget(this);
  ListViewGormim->setObjectName(u"ListViewGormim"_s);
  ListViewGormim->setRootIsDecorated(false);
  ListViewGormim->setHeaderLabels({u"עלות ₪"_s, u"תדירות משלוח"_s, u"מצב"_s, u"שם גורם"_s, u"קוד"_s});
  ListViewGormim->header()->setSectionsClickable(true);
  ToolbarGormim = new QToolBar(this);
  ToolbarGormim->setObjectName(u"ToolbarGormim"_s);
  QAction* save = tagged(ToolbarGormim, u"שמור"_s, u"Save"_s);
  save->setToolTip(u"שמור טבלה"_s);
  QAction* clearAll = tagged(ToolbarGormim, u"בטל הכל"_s, u"DelAll"_s);
  QAction* markAll = tagged(ToolbarGormim, u"סמן הכל"_s, u"MarkAll"_s);
  QAction* refresh = tagged(ToolbarGormim, u"רענן"_s, u"Refresh"_s);
  ComboAutoSign = new QComboBox(this);
  ComboAutoSign->setObjectName(u"ComboAutoSign"_s);
  ComboAutoSign->addItems({u"בטל סמון הכל"_s, u"סמן גורמים בחינם!"_s});
  // No entry shows as chosen at first. The handler below listens to activated, which answers the
  // user's choice and not an index set by code, so this line changes no ticks.
  ComboAutoSign->setCurrentIndex(-1);
  TextFindGorim = new QLineEdit(u"הפועלים"_s, this);
  TextFindGorim->setObjectName(u"TextFindGorim"_s);
  CmdFindGorim = new QPushButton(u"חפש"_s, this);
  CmdFindGorim->setObjectName(u"CmdFindGorim"_s);
  LabelGormim = new QLabel(u"0"_s, this);
  LabelGormim->setObjectName(u"LabelGormim"_s);
  LabelPay = new QLabel(u"0.00"_s, this);
  LabelPay->setObjectName(u"LabelPay"_s);
  LabelAlotTooHigh = new QLabel(u"העלות גבוהה מיתרת הקופה !"_s, this);
  LabelAlotTooHigh->setObjectName(u"LabelAlotTooHigh"_s);
  LabelAlotTooHigh->setStyleSheet(u"color: red;"_s);
  LabelAlotTooHigh->hide();

  Toolbar2 = new QToolBar(this);
  Toolbar2->setObjectName(u"Toolbar2"_s);
  QAction* ikul = tagged(Toolbar2, u"(5)  בצע עיקול"_s, u"Ikul"_s);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setObjectName(u"ProgressBar1"_s);
  ProgressBar1->hide();

  // Each entry is a field name, a heading and a display format. DeleteRows also reads the field
  // RID, which is not shown here, so the waiting query has to return it beside these columns.
  rows_ = new RecordsetModel({{u"SCHOM_GORIM"_s, u"עלות"_s, u"0.00"_s},
                              {u"KOD_TO_DO"_s, u"גורם"_s, {}},
                              {u"MIS"_s, u"קובץ "_s, {}},
                              {u"Z_F_NAME"_s, u"זוכה-פרטי"_s, {}},
                              {u"Z_L_NAME"_s, u"זוכה-משפחה"_s, {}},
                              {u"H_F_NAME"_s, u"חייב-פרטי"_s, {}},
                              {u"H_L_NAME"_s, u"חייב-משפחה"_s, {}},
                              {u"H_NUM_HAIAV"_s, u"מס' חייב"_s, {}},
                              {u"KOD_IKUL"_s, u"נכס"_s, {}},
                              {u"SCHUM"_s, u"סכום"_s, u"###,###,##0.00"_s},
                              {u"TIK_NUM"_s, u"מס' תיק"_s, u"00-00000-00-0"_s},
                              {u"SIDURI_NUM"_s, u"מס\"ד"_s, {}}},
                             this);
  LabelGridCaption = new QLabel(this);
  LabelGridCaption->setObjectName(u"LabelGridCaption"_s);
  DBGridAicol = new QTableView(this);
  DBGridAicol->setObjectName(u"DBGridAicol"_s);
  DBGridAicol->setModel(rows_);
  // A list of whole rows, read only: Tab leaves it for the toolbars and the sending below.
  SetUpReadOnlyGrid(DBGridAicol);
  ToolbarAicol = new QToolBar(this);
  ToolbarAicol->setObjectName(u"ToolbarAicol"_s);
  QAction* delAll = tagged(ToolbarAicol, u"מחק הכל"_s, u"DelAll"_s);
  QAction* delTik = tagged(ToolbarAicol, u"מחק תיק"_s, u"DelTik"_s);
  QAction* delRec = tagged(ToolbarAicol, u"מחק שורה"_s, u"DelRec"_s);
  LabelAlotGormim = new QLabel(u"0.00"_s, this);
  LabelAlotGormim->setObjectName(u"LabelAlotGormim"_s);

  ToolbarFinish = new SendToolbar(this, false);
  ToolbarFinish->addStepMarkers(6);
  // Given as a function because SenderNum is read from the database at the end of this
  // constructor. A copy taken here would miss it.
  ToolbarFinish->sender = [this] { return SenderNum; };
  ToolbarFinish->lock = [this] { Lock_Click(); };

  TimerBlinkWorning = new QTimer(this);
  TimerBlinkWorning->setInterval(500);
  // The label flips at each tick of 500 ms, so one full blink takes a second.
  connect(TimerBlinkWorning, &QTimer::timeout, this, [this] { LabelWorning->setVisible(!LabelWorning->isVisible()); });
  TimerBlinkWorning->start();
  TimerBlinkAlot = new QTimer(this);
  TimerBlinkAlot->setInterval(500);
  // This timer is created stopped; checkBalance starts it when the chosen cost exceeds the balance
  // and stops it when it no longer does.
  connect(TimerBlinkAlot, &QTimer::timeout, this, [this] { LabelAlotTooHigh->setVisible(!LabelAlotTooHigh->isVisible()); });

  // Layout.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LabelInstruct);
  layout->addWidget(LabelUpdate);
  layout->addWidget(LabelStep5);
  layout->addWidget(LabelAicolMisomanim);
  auto* top = new QHBoxLayout;
  top->addWidget(FrameOptions, 2);
  auto* side = new QVBoxLayout;
  side->addWidget(warning);
  side->addWidget(Toolbar1);
  top->addLayout(side, 1);
  layout->addLayout(top);
  auto* gormimBar = new QHBoxLayout;
  gormimBar->addWidget(new QLabel(u"(4)  טבלת הגורמים לעיקול"_s, this));
  gormimBar->addWidget(ToolbarGormim);
  gormimBar->addWidget(new QLabel(u"סמן גורמים"_s, this));
  gormimBar->addWidget(ComboAutoSign);
  gormimBar->addWidget(new QLabel(u"חפש שם גורם :"_s, this));
  gormimBar->addWidget(TextFindGorim);
  gormimBar->addWidget(CmdFindGorim);
  layout->addLayout(gormimBar);
  layout->addWidget(ListViewGormim, 2);
  auto* totals = new QHBoxLayout;
  totals->addWidget(new QLabel(u"סה\"כ גורמים שנבחרו:"_s, this));
  totals->addWidget(LabelGormim);
  totals->addWidget(new QLabel(u"סה\"כ לתשלום :"_s, this));
  totals->addWidget(LabelPay);
  totals->addWidget(LabelAlotTooHigh);
  totals->addStretch();
  totals->addWidget(Toolbar2);
  layout->addLayout(totals);
  layout->addWidget(ProgressBar1);
  auto* gridBar = new QHBoxLayout;
  gridBar->addWidget(LabelGridCaption);
  gridBar->addStretch();
  gridBar->addWidget(ToolbarAicol);
  gridBar->addWidget(new QLabel(u"סה\"כ עלות :"_s, this));
  gridBar->addWidget(LabelAlotGormim);
  layout->addLayout(gridBar);
  layout->addWidget(DBGridAicol, 2);
  layout->addWidget(ToolbarFinish);

  // Behaviour.
  connect(CheckWorningAgree, &QCheckBox::toggled, this, [](bool on) { AicolAgree() = on; });
  // The file frame in the order of its steps: the file number, the debtor, the amount, the assets.
  QWidget* order[] = {MyMaskEdBox[4], MyMaskEdBox[5], MyMaskEdBox[6], MyMaskEdBox[7],
                      ComboHaiav,     MyMaskEdBox[9], ComboNikhis,    TextNikhisAher};
  // Links each box to the one after it: eight boxes make seven calls. A new box belongs in the
  // array at the place of its step, or Tab will not visit it in turn.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  // The amount keeps its text as typed when entered; the number boxes show their zeros.
  MyMaskEdBox[9]->setFormatOnFocus(false);
  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == TextFindGorim) LoadKeyboardLayout(kHebrewLayout);
  });
  // Leaving a box is what starts the check digit and the file look-up, both in fieldLeft. Text put
  // into a box by code does not go this way, which is why the load below calls FindTik itself.
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) { fieldLeft(field); });
  ComboHaiav->installEventFilter(this);
  // Index 3 is the entry for another asset, the one choice that needs a free description. The
  // other choices also clear the box, because its text is passed on whenever rows are added or
  // locked, whichever entry is chosen.
  connect(ComboNikhis, &QComboBox::activated, this, [this](int i) {
    if (i == 3) {
      TextNikhisAher->show();
      TextNikhisAher->setFocus();
      TextNikhisAher->selectAll();
    } else {
      TextNikhisAher->hide();
      TextNikhisAher->clear();
    }
  });
  // The signal also comes when code changes a row. Bulk changes raise filling_ so that itemChecked
  // answers single clicks by the user and does not recalculate, or show its message, for each row
  // of a loop.
  connect(ListViewGormim, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) {
    if (!filling_) itemChecked(item);
  });
  connect(ListViewGormim->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortGormim(c); });
  connect(ComboAutoSign, &QComboBox::activated, this, [this](int i) { CheckFreeGormim(i == 1); });
  connect(CmdFindGorim, &QPushButton::clicked, this, [this] { FindGorem(); });
  connect(save, &QAction::triggered, this, [this] { SaveGormim(); });
  // The ticks are cleared under filling_ and the totals worked out once at the end, not once per
  // row.
  connect(clearAll, &QAction::triggered, this, [this] {
    if (ListViewGormim->topLevelItemCount() == 0) return;
    filling_ = true;
    for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i)
      ListViewGormim->topLevelItem(i)->setCheckState(ColCost, Qt::Unchecked);
    filling_ = false;
    CalcPayGorim();
  });
  connect(markAll, &QAction::triggered, this, [this] {
    if (ListViewGormim->topLevelItemCount() == 0) return;
    filling_ = true;
    for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
      QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
      // An inactive row is passed over, not cleared: it keeps whatever tick it has. The test
      // compares the shown status text, so that wording must stay the same as what statusText()
      // gives.
      if (item->text(ColStatus) != u"לא פעיל"_s) item->setCheckState(ColCost, Qt::Checked);
    }
    filling_ = false;
    CalcPayGorim();
  });
  // Reading the list again sets the ticks from the saved marks, so ticks changed since the last
  // save are lost.
  connect(refresh, &QAction::triggered, this, [this] {
    if (ListViewGormim->topLevelItemCount() == 0) return;
    FillGormim();
  });
  connect(ikul, &QAction::triggered, this, [this] { Toolbar2_Click(); });
  connect(delAll, &QAction::triggered, this, [this] { DeleteRows(u"DelAll"_s); });
  connect(delTik, &QAction::triggered, this, [this] { DeleteRows(u"DelTik"_s); });
  connect(delRec, &QAction::triggered, this, [this] { DeleteRows(u"DelRec"_s); });

  // Load.
  ComboNikhis->setCurrentIndex(0);
  GetAicolFiles();
  FillGormim();
  // Takes the number from the first row of INFORM by rowid. A null result leaves SenderNum empty,
  // and Lock_Click then refuses to go on. It is read before the sending toolbar is filled, so that
  // the toolbar's sender function already has it.
  runReported([this] {
    const QVariant od =
        Database::open(ctx().paths.KontMdbPath).scalar(u"SELECT OD_NUM FROM INFORM ORDER BY rowid LIMIT 1"_s);
    SenderNum = od.isNull() ? QString() : od.toString().trimmed();
  });
  ToolbarFinish->FillFiles();
  const QString current = currentKontFile().CurTikHozlp;
  // The ten-digit number is cut into 2, 5, 2 and 1 digits: 0212345037 gives 02, 12345, 03 and 7,
  // which typedTik() joins back to the same number. With no current file the boxes keep their
  // zeros and nothing is looked up.
  if (!current.isEmpty()) {
    MyMaskEdBox[4]->setBoxText(current.mid(0, 2));
    MyMaskEdBox[5]->setBoxText(current.mid(2, 5));
    MyMaskEdBox[6]->setBoxText(current.mid(7, 2));
    MyMaskEdBox[7]->setBoxText(current.mid(9, 1));
    FindTik();
  }
  // SortGormim turns to descending when the same column is already ascending. Setting the flag to
  // false first makes this call ascending, and the first click on the code heading then gives
  // descending.
  LastSortCol = ColCode;
  SortAscending = false;
  SortGormim(ColCode);  // ascending by code
  CheckWorningAgree->setChecked(AicolAgree());
}

// The two parts of the work follow the Tab order. Leaving the third box writes the check digit
// worked out from the first three, replacing what the fourth box held; leaving the fourth box then
// looks the whole number up.
void FormAicol::fieldLeft(QWidget* field) {
  if (field == MyMaskEdBox[6]) {
    MyMaskEdBox[7]->setBoxText(QString::number(
        GetHozlpCheckDigit(MyMaskEdBox[4]->text(), MyMaskEdBox[5]->text(), MyMaskEdBox[6]->text())));
  } else if (field == MyMaskEdBox[7]) {
    FindTik();
  }
}

bool FormAicol::eventFilter(QObject* watched, QEvent* event) {
  // The debtor list moves on by Enter; its arrows choose the debtor.
  if (watched == ComboHaiav && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (keyCodeOf(key->key(), key->modifiers()) == key::Enter) {
      NextFieldByKey(key::Enter);
      // Returning true ends the key here, so the list does not handle Enter as well after the
      // focus has moved. Other keys fall through to the base class and reach the list.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Switches the flag that Toolbar2_Click branches on and the texts around it. The hidden frame
// keeps its values, and the run over marked debtors still takes the asset kind and its description
// from there.
void FormAicol::SetManyMode() {
  AicolToMany = true;
  setWindowTitle(u"עיקול צד ג' - לרשימת תיקים"_s);
  LabelAicolMisomanim->show();
  FrameOptions->hide();
  LabelInstruct->setText(u"יש לסמן (F9=X) תיקים נבחרים ב- 'אינדקס חייבים' ולעבור לשלב (4)."_s);
  LabelStep5->hide();
}

void FormAicol::SetOneFileMode() {
  AicolToMany = false;
  setWindowTitle(kOneFileTitle);
  LabelAicolMisomanim->hide();
  FrameOptions->show();
  LabelInstruct->setText(kOneFileSteps);
  LabelStep5->show();
}

// Pads each part with zeros on the left: 2, 123, 5 and an empty box give 02 + 00123 + 05 + 0 =
// 0200123050. Padding does not shorten, so a part longer than its width would make the number
// longer than ten digits.
QString FormAicol::typedTik() const {
  return MyMaskEdBox[4]->text().trimmed().rightJustified(2, u'0') +
         MyMaskEdBox[5]->text().trimmed().rightJustified(5, u'0') +
         MyMaskEdBox[6]->text().trimmed().rightJustified(2, u'0') +
         MyMaskEdBox[7]->text().trimmed().rightJustified(1, u'0');
}

// Clearing comes before the look-up, so both a failed read and a file not found leave MyTikHozlp
// empty. Toolbar2_Click relies on that emptiness to know that there is no file to attach.
void FormAicol::FindTik() {
  const QString number = typedTik();
  std::optional<FoundTik> found;
  // Nothing of the file looked up before stays held or shown: a file not found leaves none.
  MyTikHozlp.clear();
  ComboHaiav->clear();
  MyMaskEdBox[9]->setBoxText(QString());
  // The gvia:: prefix is needed: inside this method the plain name would mean the method itself,
  // not the function that searches.
  if (!runReported([&] { found = gvia::FindTik(number); })) return;
  if (!found) {
    MsgBox(u"תיק לא נמצא"_s, msg::Critical | msg::Rtl, kTitle);
    MyMaskEdBox[4]->setFocus();
    MyMaskEdBox[4]->selectAll();
    return;
  }
  // Toolbar2_Click compares this with typedTik(), so it has to be in the same ten-digit form.
  // Otherwise each press would look the file up again and put the debtor list back to its first
  // line.
  MyTikHozlp = found->num;
  MyMaskEdBox[9]->setBoxText(found->sumBox);
  ComboHaiav->clear();
  ComboHaiav->addItems(found->debtorLines);
  if (ComboHaiav->count() > 0) ComboHaiav->setCurrentIndex(0);
}

// Checks one file, asks the user whatever the checks raise, and adds one request set for the
// ticked third parties. Nothing is added until the last step, so each earlier return leaves the
// waiting rows unchanged.
void FormAicol::MakeTikAicol(const QString& tikNum) {
  // The debtor's number is the first two characters of the chosen line, so the lines from the
  // look-up must begin with it. An empty list gives an empty string.
  const QString debtor = ComboHaiav->currentText().left(2);
  if (!TypedBoxesHold({MyMaskEdBox[9]})) return;
  const double sum = typedValue(MyMaskEdBox[9]->displayText());
  QList<AicolCheck> steps;
  if (!runReported([&] { steps = CheckTikForAicol(tikNum, debtor, sum, ctx().login.WorkDate, &SenderNum); })) return;
  // The checks have all run by now; this loop shows their results in order. An error ends the work
  // even after an earlier question was answered yes, and any answer but yes to a question ends it
  // too. A list of a question and then an error therefore adds no rows whatever the user replies.
  for (const AicolCheck& step : steps) {
    if (!step.question) {
      MsgBox(step.message, msg::Critical | msg::Rtl, step.title);
      return;
    }
    if (MsgBox(step.message, msg::YesNo | msg::Question | msg::Rtl, step.title) != MsgYes) {
      if (step.focusSum) {
        MyMaskEdBox[9]->setFocus();
        MyMaskEdBox[9]->selectAll();
      }
      return;
    }
  }
  QList<ChosenGorem> chosen;
  for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
    if (item->checkState(ColCost) == Qt::Checked) chosen << ChosenGorem{item->text(ColCode), item->text(ColCost)};
  }
  // The asset kind is counted from 1: the first entry of the combo is sent as 1 and the fifth as
  // 5. Reordering the entries would change what is stored.
  if (!runReported([&] { AddAicolRows(tikNum, debtor, sum, ComboNikhis->currentIndex() + 1, chosen, TextNikhisAher->text()); })) return;
  GetAicolFiles();
  MsgBox(u"תקינות התיק לעיקול הסתימה בהצלחה והתיק מוכן לעיקול לגורמים שנבחרו,"_s
         u"באפשרותך לצרף תיקים נוספים לרשימה,ויש ללחוץ על 'נעילה' עם הסיום."_s,
         msg::Information | msg::Rtl, u"תקינות"_s);
}

// Reads the waiting rows and their total cost again. The caption counts the rows in the model, so
// if the query fails it shows the count of the rows still held from before.
void FormAicol::GetAicolFiles() {
  runReported([this] {
    const Database db = Database::open(ctx().paths.KontMdbPath);
    rows_->setRecordset(db.query(aicolWaitingQuery()));
    LabelAlotGormim->setText(QString::number(GetAlotGormim(), 'f', 2));
  });
  LabelGridCaption->setText(u"תיקים מוכנים לעיקול  סה'כ שורות - "_s + QString::number(rows_->rowCount()));
}

// Has three outcomes: with no list present it tells the user once per window and leaves; with an
// empty result it keeps the rows already shown; otherwise it rebuilds the table. The last two
// recalculate the totals.
void FormAicol::FillGormim() {
  if (!GormimListPresent()) {
    // Before the office's first TAB.DAT there is no list of garnishees: said once, plainly.
    if (!toldNoGormim_)
      MsgBox(u"רשימת הצדדים השלישיים לעיקול עוד לא נקלטה: היא מגיעה בקובץ TAB.DAT של ההוצל\"פ, ונקלטת "
             u"בתפריט מערכת ← \"עדכון טבלאות מ - TAB.DAT\". עד אז לא ניתן לבחור למי לשלוח את העיקול."_s,
             msg::Exclamation | msg::Rtl, u"עיקול צד ג'"_s);
    toldNoGormim_ = true;
    return;
  }
  QList<Gorem> list;
  if (!runReported([&] { list = LoadGormim(); })) return;
  if (!list.isEmpty()) {
    // Each item is created inside the tree, so every text and tick set on it sends itemChanged.
    // The flag keeps these from being taken as clicks by the user.
    filling_ = true;
    ListViewGormim->clear();
    for (const Gorem& g : list) {
      auto* item = new QTreeWidgetItem(ListViewGormim);
      item->setText(ColCost, g.costText());
      item->setText(ColFrequency, g.frequencyText());
      item->setText(ColStatus, g.statusText());
      item->setText(ColName, g.name);
      item->setText(ColCode, g.code);
      item->setCheckState(ColCost, g.saved ? Qt::Checked : Qt::Unchecked);
      QColor colour;
      // The order matters: a row that is both free and inactive ends up red, because the second
      // test overwrites the first. A row that is neither keeps the default colour, since an unset
      // QColor is not valid.
      if (g.free()) colour = QColor(0, 192, 0);
      if (g.inactive()) colour = Qt::red;
      for (int c = 0; c < 5; ++c) {
        if (colour.isValid()) item->setForeground(c, colour);
        if (g.paeil == u"2"_s && c > 0) {
          QFont f = item->font(c);
          f.setBold(true);
          item->setFont(c, f);
        }
      }
    }
    filling_ = false;
    // The first action is Save, because the constructor adds it first; an action put before it
    // would be disabled here instead. The ticks now equal the saved marks, so there is nothing to
    // save.
    ToolbarGormim->actions().first()->setEnabled(false);
  }
  CalcPayGorim();
}

void FormAicol::CalcPayGorim() {
  CountGorim = 0;
  PayGorim = 0;
  for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
    if (item->checkState(ColCost) != Qt::Checked) continue;
    ++CountGorim;
    PayGorim += item->text(ColCost).toDouble();
  }
  LabelGormim->setText(QString::number(CountGorim));
  const QString pay = QString::number(PayGorim, 'f', 2);
  // The balance is read from the database only when the shown total changes. Ticking costs 10.5
  // and 4 gives 14.50 and a check; ticking a free row after that leaves 14.50 and asks nothing.
  if (LabelPay->text() != pay) {
    LabelPay->setText(pay);
    checkBalance();
  }
}

// Compares the office's balance with the total as shown, so LabelPay must be set first. A balance
// equal to the total raises no warning: 14.50 against 14.50 is enough, 14.49 is not. With no
// office, or after a failed read, the warning stays as it was.
void FormAicol::checkBalance() {
  const QString office = MyMaskEdBox[4]->text().trimmed().rightJustified(2, u'0');
  if (office == u"00"_s) return;
  double balance = 0;
  if (!runReported([&] { balance = GetYetratKopatHafkadot(office); })) return;
  if (balance < LabelPay->text().toDouble()) {
    TimerBlinkAlot->start();
  } else {
    // The timer may stop while the label is in its visible half, so the label has to be hidden as
    // well.
    TimerBlinkAlot->stop();
    LabelAlotTooHigh->hide();
  }
}

// Answers one click by the user. A tick on an inactive row is undone under filling_, so that
// taking it off does not call this method again, and the totals need no update since the ticks are
// back as they were.
void FormAicol::itemChecked(QTreeWidgetItem* item) {
  if (item->checkState(ColCost) == Qt::Checked && item->text(ColStatus) == u"לא פעיל"_s) {
    MsgBox(u"גורם זה אינו פעיל יותר , גורם שמוגדר כלא פעיל אין לשלוח לו יותר עיקולים חדשים!"_s,
           msg::Critical | msg::Rtl, u"גורם לא פעיל"_s);
    filling_ = true;
    item->setCheckState(ColCost, Qt::Unchecked);
    filling_ = false;
    return;
  }
  ToolbarGormim->actions().first()->setEnabled(true);
  CalcPayGorim();
}

// Sorting again by the same column reverses it, and another column begins ascending. With the code
// column ascending, a click on it gives descending, the next click ascending again.
void FormAicol::SortGormim(int column) {
  const bool descending = column == LastSortCol && SortAscending;
  ListViewGormim->sortItems(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  ListViewGormim->header()->setSortIndicatorShown(true);
  ListViewGormim->header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
  SortAscending = !descending;
  LastSortCol = column;
}

// Sets every row, so ticks made by hand are replaced: with free, the active rows whose cost text
// is exactly "0" are ticked and the rest cleared; without it, all are cleared. The text "0.00"
// would not match, so this depends on how costText() writes a free cost.
void FormAicol::CheckFreeGormim(bool free) {
  if (ListViewGormim->topLevelItemCount() == 0) return;
  filling_ = true;
  for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
    const bool tick = free && item->text(ColCost) == u"0"_s && item->text(ColStatus) == u"פעיל"_s;
    item->setCheckState(ColCost, tick ? Qt::Checked : Qt::Unchecked);
  }
  filling_ = false;
  CalcPayGorim();
}

void FormAicol::SaveGormim() {
  if (ListViewGormim->topLevelItemCount() == 0) return;
  // Unticked rows go into the map too, as false, so a removed mark is also passed on to be saved.
  // Two rows with one code would leave a single entry, that of the lower row.
  QMap<QString, bool> marks;
  for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
    marks.insert(item->text(ColCode), item->checkState(ColCost) == Qt::Checked);
  }
  if (!runReported([&] { SaveGormimMarks(marks); })) return;
  // Reached only after a successful save; a failure leaves the button as it was, so the user can
  // try again.
  ToolbarGormim->actions().first()->setEnabled(false);
  CalcPayGorim();
}

// Selects the first row, from the top in the order shown, in which a column other than the cost
// begins with the typed text. The search starts from the top each time, so pressing again finds
// the same row. With no match the selection stays where it was.
void FormAicol::FindGorem() {
  const QString typed = TextFindGorim->text();
  for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
    for (int c = ColFrequency; c <= ColCode; ++c) {
      if (item->text(c).startsWith(typed)) {
        ListViewGormim->setCurrentItem(item);
        ListViewGormim->setFocus();
        return;
      }
    }
  }
}

// Asks first for at least one ticked third party and for the agreement, in both modes. Then the
// many-debtors mode runs over the marked debtors and returns, while the one-file mode settles
// which file is meant, compares the balance and leaves the rest to MakeTikAicol.
void FormAicol::Toolbar2_Click() {
  if (CountGorim == 0) {
    MsgBox(u"לא בחרת בשום גורם !"_s, msg::Critical | msg::Rtl, u"בחירת גורם"_s);
    return;
  }
  if (!CheckWorningAgree->isChecked()) {
    MsgRtl(u"כדי להמשיך בביצוע העיקול על להסכים לאזהרה !"_s, u"ביצוע עיקול"_s, msg::Exclamation);
    CheckWorningAgree->setFocus();
    return;
  }
  // This list serves the run over marked debtors; MakeTikAicol gathers its own from the same
  // ticks.
  QList<ChosenGorem> chosen;
  for (int i = 0; i < ListViewGormim->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = ListViewGormim->topLevelItem(i);
    if (item->checkState(ColCost) == Qt::Checked) chosen << ChosenGorem{item->text(ColCode), item->text(ColCost)};
  }
  if (AicolToMany) {
    if (MsgBox(u"ביצוע עיקול לרשימת חייבים מסומנים:\r"
               "קודם יש לסמן ב (F9=X) חייבים נבחרים מתוך 'אינדקס חייבם'.\r"
               "* אזהרה: לא תתבצע בדיקת תקינות לתיקים אלה! משלוח תיקים אלה יהיה על אחריותכם בלבד.\r"
               "האם ברצונך להמשיך ?"_s,
               msg::YesNo | msg::Question | msg::Rtl, u"עיקולים לרשימה"_s) != MsgYes)
      return;
    MarkedRun run;
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    // The result is kept instead of returning at once, so that the progress bar is hidden after a
    // failure too. The run reports how many are done out of a total that is learned only from the
    // callback, hence the maximum set on each call.
    const bool ran = runReported([&] {
      run = MakeAicolForMarked(ComboNikhis->currentIndex() + 1, chosen, [this](int done, int total) {
        ProgressBar1->setMaximum(total);
        ProgressBar1->setValue(done);
      }, TextNikhisAher->text());
    });
    ProgressBar1->hide();
    if (!ran) return;
    // Marked debtors of files out of use are named: they got no request.
    QStringList outOfUse;
    for (const QString& tik : run.outOfUse) outOfUse << formatTikHozlp(tik);
    // The text starts with a line break because it is normally added to the end of the longer
    // message below. Where it stands alone, mid(1) takes that break off.
    const QString leftOut = outOfUse.isEmpty()
                                ? QString()
                                : u"\rחייבים מסומנים בתיקים שאינם בשימוש (בארכיב או מחוץ לרשימות העבודה) לא צורפו: "_s +
                                      outOfUse.join(u", "_s);
    // With no debtor handled there are no new rows to show, so the grid is not read again. The
    // user hears only of files out of use, if there were any.
    if (run.debtors == 0) {
      if (!leftOut.isEmpty()) MsgBox(leftOut.mid(1), msg::Exclamation | msg::Rtl, u"תקינות"_s);
      return;
    }
    GetAicolFiles();
    QString done = u"ביצוע עיקול לחייבים מסומנים בוצע בהצלחה.\rאזהרה:\r"
                   "לא בוצעה בדיקת תקינות לתיקים שסימנתם! משלוח תיקים אלה יהיה על אחריותכם בלבד.\r"
                   "להמשיך יש לעבור לשלב (6)."_s;
    if (run.skipped > 0)
      done += u"\r%1 בקשות שכבר ממתינות לשליחה לא נוספו שוב."_s.arg(run.skipped);
    done += leftOut;
    MsgBox(done, msg::Exclamation | msg::Rtl, u"תקינות"_s);
    return;
  }
  // The file the boxes show is the one attached: a number typed since the last look-up (the
  // button takes no focus, so the box was never left) is looked up now.
  if (MyTikHozlp.isEmpty() || MyTikHozlp != typedTik()) {
    FindTik();
    // FindTik has already told the user why there is no file, so this leaves without another
    // message.
    if (MyTikHozlp.isEmpty()) return;
  }
  const QString office = MyMaskEdBox[4]->text().trimmed().rightJustified(2, u'0');
  double balance = 0;
  // The balance is read again here although checkBalance warns earlier: that one runs when the
  // total changes, so an office typed after the ticks were set has not been compared yet. Here the
  // user may still choose to go on.
  if (!runReported([&] { balance = GetYetratKopatHafkadot(office); })) return;
  if (balance < LabelPay->text().toDouble() &&
      MsgBox(u"עלות הגורמים שבחרת יותר גבוה מהיתרה שיש לך בקופה בלשכה הנבחרת!!\rהאם ברצונך להמשיך בכל זאת ?"_s,
             msg::YesNo | msg::Question | msg::Rtl, u"עלות הגורמים לעיקול"_s) != MsgYes)
    return;
  MakeTikAicol(MyTikHozlp);
}

// Any tag other than DelAll and DelTik deletes the single current row. DelTik uses the current row
// just to learn its file number and passes that number on.
void FormAicol::DeleteRows(const QString& tag) {
  if (tag == u"DelAll"_s) {
    if (MsgBox(u"האם את/ה בטוח/ה שברצונך למחוק את כל שורות העיקול שהכנתם כבר ?!"_s, msg::YesNo | msg::Question | msg::Rtl,
               u"מחיקת שורות"_s) != MsgYes)
      return;
    if (rows_->rowCount() == 0) return;
    runReported([] { DelAicolAll(); });
    GetAicolFiles();
    return;
  }
  // The view shows rows_ directly, so its row number is also the place in the recordset. A sorting
  // model between them would break this. The row is -1 when none is current.
  const int row = DBGridAicol->currentIndex().row();
  if (rows_->rowCount() == 0 || row < 0) return;
  // What is needed from the record is read before GetAicolFiles puts a new recordset into the
  // model.
  const Recordset& r = rows_->recordset();
  const QVariantList& values = r.rows()[row];
  const QString tik = values[r.fieldIndex(u"TIK_NUM"_s)].toString();
  if (tag == u"DelTik"_s) {
    runReported([&] { DelAicolTik(tik); });
  } else {
    runReported([&] { DelAicolRec(values[r.fieldIndex(u"RID"_s)].toLongLong()); });
  }
  GetAicolFiles();
}

// Locks the waiting requests for sending and reports the outcome. The messages are tried from the
// most serious down: no sender, a failed run, no rows, too many rows, a stop at an office, refused
// requests, and last the success.
void FormAicol::Lock_Click() {
  if (SenderNum.isEmpty()) {
    MsgBox(u"עורך דין לא מוגדר במערכת"_s, msg::Critical | msg::Rtl, kTitle);
    return;
  }
  GetAicolFiles();
  AttachmentLock lock;
  const bool ran = runReported([&] { lock = LockAttachments(SenderNum, ctx().login.WorkDate, TextNikhisAher->text()); });
  // The grid and the file list are refreshed before the result is tested, so they show the stored
  // state even when the lock failed.
  GetAicolFiles();
  ToolbarFinish->FillFiles();
  if (!ran) return;
  if (lock.outcome == AttachmentLock::Outcome::NoRows) {
    MsgBox(u"אין תיקים מוכנים לעיקול!"_s, msg::Critical | msg::Rtl, kTitle);
    ToolbarFinish->showIncomplete(lock.incomplete);
    return;
  }
  if (lock.outcome == AttachmentLock::Outcome::TooManyRows) {
    MsgBox(u"מס' השורות גדול מדי (יותר מ-29000) ,נסה למחוק כמה שורות"_s, msg::Critical | msg::Rtl, kTitle);
    return;
  }
  // The requests holding a value their line cannot carry stay waiting, each named.
  const QString refused =
      lock.refused.isEmpty()
          ? QString()
          : u"בקשות העיקול הבאות לא ננעלו כי יש בהן נתון שאינו ניתן לכתיבה בקובץ הבקשות, והן נשארו "
            u"ממתינות:\r"_s + FirstLines(lock.refused, 20, u"ועוד %1 בקשות."_s);
  // A stop at an office takes the place of the separate messages below: everything left out is put
  // into one box, and the success message is not shown. Empty parts are skipped so that no blank
  // gap appears between the others.
  if (!lock.files.stoppedAtOffice.isEmpty()) {
    // The stop says which office to reset, and with it every request left out and why.
    QStringList parts{LimitStopMessage(lock.files)};
    for (const QString& part : {ToolbarFinish->incompleteText(lock.incomplete), refused})
      if (!part.isEmpty()) parts << part;
    MsgBox(parts.join(u"\r\r"_s), msg::Critical | msg::Rtl, u"נעילה"_s);
    return;
  }
  ToolbarFinish->showIncomplete(lock.incomplete);
  // Refused requests do not cancel the files that were written. With 3 refused and 2 files the
  // user sees this warning and then the success message; with 3 refused and no file, the warning
  // gains a line saying so and the method ends.
  if (!refused.isEmpty()) {
    QString text = refused;
    if (lock.files.files.isEmpty()) text += u"\rלא נכתב אף קובץ לשליחה."_s;
    MsgBox(text, msg::Exclamation | msg::Rtl, u"נעילה"_s);
    if (lock.files.files.isEmpty()) return;
  }
  MsgBox(u"הנעילה הסתיימה בהצלחה . נא לחץ/י על 'הכנה למשלוח' כדי להמשיך בתהליך."_s, msg::Information | msg::Rtl, u"נעילה"_s);
}

}  // namespace gvia
