/*
 * Collects the boxes of the revaluation calculator, runs one calculation at a time and shows the
 * stored calculations, their period lines and the totals. CmdCalcClick passes the typed texts on
 * as they stand; RunSherokhCalculation checks and records, and RefreshTables and SumTotal then
 * read the result back. A change of the current calculation starts Timer1, whose tick loads that
 * calculation's period lines. Toolbar commands reach ToolbarSerokhClick by their tag. Database
 * work runs inside runReported, which reports an error and returns false, so the code after it has
 * to allow for a failure.
 */
#include "revaluation/ui/FormSherokh.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/DesktopFiles.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/ui/DateCalendar.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PickerButton.h"
#include "core/ui/Pickers.h"
#include "core/ui/WindowRules.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "revaluation/Operations.h"
#include "revaluation/SherokhCalculator.h"
#include "revaluation/ui/FormSherokh_Index.h"
#include "revaluation/ui/FormSherokh_Save.h"
#include "revaluation/ui/FormSherokhHtml.h"
#include "revaluation/ui/RevaluationNotices.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Has to fit the mask ##/##/#### that dateBox sets: two digits, two digits, four digits. The grids
// and the list of bank rates use it as well.
const QString kDateFormat = u"dd/MM/yyyy"_s;

// The first text of each entry is a field of the SherokhTableRows recordset, so it must stay equal
// to the field's name; the second is the heading and the third the display format, empty for none.
QList<ListColumn> tableColumns() {
  // From the right edge, where the grid starts.
  return {{u"NUM"_s, u"מס\"ד"_s, {}},
          {u"SCOM"_s, u"סכום"_s, u"#,##0.00"_s},
          {u"FROM"_s, u"מ- תאריך"_s, kDateFormat},
          {u"PSKDIN"_s, u"ת. פס\"ד"_s, kDateFormat},
          {u"TO"_s, u"עד תאריך"_s, kDateFormat},
          {u"SHITA_NAME"_s, u"שיטת חישוב"_s, {}},
          {u"TABLE_NUM"_s, u"טבלה"_s, {}},
          {u"MONTHS_TABLE"_s, u"חודשים"_s, {}},
          {u"HATSMADA"_s, u"הצמדה"_s, u"#,##0.00"_s},
          {u"AHOZ_RIBIT"_s, u"% ריבית"_s, u"0.00"_s},
          {u"RIBIT"_s, u"ריבית"_s, u"#,##0.00"_s},
          {u"TOTAL"_s, u"סה\"כ"_s, u"#,##0.00"_s}};
}

QList<ListColumn> detailColumns() {
  return {{u"NUMINLINE"_s, u"שורה"_s, {}},
          {u"SCOM"_s, u"סכום"_s, u"#,##0.00"_s},
          {u"FROM"_s, u"מ-תאריך"_s, kDateFormat},
          {u"FROM_MADAD_DATE"_s, u"מ-חודש מדד"_s, {}},
          {u"FROM_MADAD"_s, u"ערך מדד מ-"_s, {}},
          {u"TO"_s, u"עד-תאריך"_s, kDateFormat},
          {u"TO_MADAD_DATE"_s, u"ל-חודש מדד"_s, {}},
          {u"TO_MADAD"_s, u"ערך מדד עד"_s, {}},
          {u"HATSMADA"_s, u"הצמדה"_s, u"#,##0.00"_s},
          {u"RIBIT"_s, u"ריבית"_s, u"#,##0.00"_s},
          {u"AHOZ_RIBIT"_s, u".ריב %"_s, u"0.00"_s},
          {u"TOTAL"_s, u"סה\"כ"_s, u"#,##0.00"_s}};
}

// The text colour is set on a copy of the palette, which has to be given back to the grid to take
// effect. It tells the two grids apart: blue for calculations, red for period lines.
QTableView* readOnlyGrid(QWidget* parent, const QString& name, RecordsetModel* model, const QColor& colour) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(name);
  grid->setModel(model);
  SetUpReadOnlyGrid(grid);
  grid->horizontalHeader()->setStretchLastSection(true);
  QPalette palette = grid->palette();
  palette.setColor(QPalette::Text, colour);
  grid->setPalette(palette);
  return grid;
}

MaskEdBox* dateBox(QWidget* parent, int index) {
  auto* box = new MaskEdBox(parent);
  box->setObjectName(u"MyMaskEdBox(%1)"_s.arg(index));
  box->setMask(u"##/##/####"_s);
  box->setFormat(kDateFormat);
  return box;
}

QLabel* totalLabel(QWidget* parent, const QString& name) {
  auto* label = new QLabel(u"0.00"_s, parent);
  label->setObjectName(name);
  return label;
}

}  // namespace

// The order matters: widgets first, then filters and signals, then the loading. The handlers reach
// widgets from all parts of the form, so none may be connected to a signal that fires before those
// widgets exist.
FormSherokh::FormSherokh(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormSherokh"_s);
  setWindowTitle(u"שערוך"_s);
  setLayoutDirection(Qt::RightToLeft);
  InstallZeroIndexWarning();
  auto* layout = new QVBoxLayout(this);

  // The last index and the calculator button.
  auto* strip = new QHBoxLayout;
  strip->addWidget(new QLabel(u"מדד אחרון נכון ל-:"_s, this));
  LabelLastMadad = new QLabel(this);
  LabelLastMadad->setObjectName(u"LabelLastMadad"_s);
  strip->addWidget(LabelLastMadad);
  strip->addStretch(1);
  ToolbarClac = new QToolBar(this);
  ToolbarClac->setObjectName(u"ToolbarClac"_s);
  QAction* calc = ToolbarClac->addAction(u"מחשבון"_s);
  calc->setToolTip(u"מחשבון"_s);
  connect(calc, &QAction::triggered, this, &FormSherokh::startCalculator);
  strip->addWidget(ToolbarClac);
  layout->addLayout(strip);

  // The method and its options.
  auto* methodFrame = new QGroupBox(u"שיטת חישוב"_s, this);
  auto* methodLayout = new QHBoxLayout(methodFrame);
  methodLayout->addWidget(new QLabel(u"לפי :"_s, methodFrame));
  ComboHeshov = new QComboBox(methodFrame);
  ComboHeshov->setObjectName(u"ComboHeshov"_s);
  // The position in the list is the method number: CmdCalcClick sends it as in.method and
  // ComboHeshovClick picks the option frame by it. Items must therefore stay in the order of
  // SherokhMethodCaption and must not be sorted.
  for (int m = 0; m < 5; ++m) ComboHeshov->addItem(SherokhMethodCaption(m));
  methodLayout->addWidget(ComboHeshov);

  FrameKlal3 = new QGroupBox(methodFrame);
  FrameKlal3->setObjectName(u"FrameKlal3"_s);
  auto* klal3 = new QHBoxLayout(FrameKlal3);
  CheckHtsmda = new QCheckBox(u"לחשב הצמדה"_s, FrameKlal3);
  CheckHtsmda->setObjectName(u"CheckHtsmda"_s);
  CheckHtsmda->setChecked(true);
  CheckRibit = new QCheckBox(u"לחשב ריבית"_s, FrameKlal3);
  CheckRibit->setObjectName(u"CheckRibit"_s);
  CheckRibit->setChecked(true);
  klal3->addWidget(CheckHtsmda);
  klal3->addWidget(CheckRibit);
  // The options of the methods share one place beside the method, kept when the method has
  // none: the sum, the dates and "חשב" below never move as the method changes.
  auto* methodOptions = new QGridLayout;
  methodOptions->setContentsMargins(0, 0, 0, 0);
  methodLayout->addLayout(methodOptions, 1);
  methodOptions->addWidget(FrameKlal3, 0, 0);

  FrameTavlaBank = new QGroupBox(methodFrame);
  FrameTavlaBank->setObjectName(u"FrameTavlaBank"_s);
  auto* bank = new QHBoxLayout(FrameTavlaBank);
  ComboTvlatBank = new QComboBox(FrameTavlaBank);
  ComboTvlatBank->setObjectName(u"ComboTvlatBank"_s);
  ComboAhozRibit = new QComboBox(FrameTavlaBank);
  ComboAhozRibit->setObjectName(u"ComboAhozRibit"_s);
  FrameDeribit = new QGroupBox(methodFrame);
  FrameDeribit->setObjectName(u"FrameDeribit"_s);
  // Box 2, the months of the bank table method, belongs to the bank frame; boxes 0 and 1, the rate
  // and its months, belong to the frame of methods 3 and 4. Both frames must exist before this
  // loop.
  for (int i = 0; i < 3; ++i) {
    MEB_Deribit[i] = new MaskEdBox(i == 2 ? FrameTavlaBank : FrameDeribit);
    MEB_Deribit[i]->setObjectName(u"MEB_Deribit(%1)"_s.arg(i));
  }
  MEB_Deribit[0]->setFormat(u"##0.00;(##0.00)"_s);
  MEB_Deribit[0]->setFormatOnFocus(false);
  MEB_Deribit[1]->setFormat(u"00"_s);
  MEB_Deribit[2]->setMask(u"##"_s);
  MEB_Deribit[2]->setFormat(u"00"_s);
  bank->addWidget(ComboTvlatBank);
  bank->addWidget(new QLabel(u"אחוזי ריביות:"_s, FrameTavlaBank));
  bank->addWidget(ComboAhozRibit, 1);
  bank->addWidget(new QLabel(u"מצטרפת לקרן כל"_s, FrameTavlaBank));
  bank->addWidget(MEB_Deribit[2]);
  bank->addWidget(new QLabel(u"חודשים"_s, FrameTavlaBank));
  methodOptions->addWidget(FrameTavlaBank, 0, 0);

  auto* deribit = new QHBoxLayout(FrameDeribit);
  deribit->addWidget(new QLabel(u"אחוז ריבית שנתית :"_s, FrameDeribit));
  deribit->addWidget(MEB_Deribit[0]);
  deribit->addWidget(new QLabel(u"%"_s, FrameDeribit));
  deribit->addWidget(new QLabel(u"מצטרפת לקרן כל"_s, FrameDeribit));
  deribit->addWidget(MEB_Deribit[1]);
  deribit->addWidget(new QLabel(u"חודשים"_s, FrameDeribit));
  methodOptions->addWidget(FrameDeribit, 0, 0);
  KeepPlacesWhenHidden({FrameKlal3, FrameTavlaBank, FrameDeribit});
  layout->addWidget(methodFrame);

  // The sum, the dates and the calculate button, from the right.
  auto* row = new QGridLayout;
  TextNum = new QLineEdit(this);
  TextNum->setObjectName(u"TextNum"_s);
  row->addWidget(new QLabel(u"סכום :"_s, this), 0, 0);
  row->addWidget(TextNum, 0, 1);
  row->addWidget(new QLabel(u"₪"_s, this), 0, 2);
  const QString captions[] = {u"מ- תאריך :"_s, u"עד תאריך :"_s, u"תאריך מתן פס\"ד :"_s};
  for (int i = 0; i < 3; ++i) {
    MyMaskEdBox[i] = dateBox(this, i);
    ToolbarDate[i] = new QToolButton(this);
    ToolbarDate[i]->setObjectName(u"ToolbarDate(%1)"_s.arg(i));
    MarkPickerButton(ToolbarDate[i], u"לוח שנה"_s);
    ToolbarDate[i]->setCheckable(true);
    MonthViewDiary[i] = new QCalendarWidget(this);
    MonthViewDiary[i]->setObjectName(u"MonthViewDiary(%1)"_s.arg(i));
    MonthViewDiary[i]->hide();
    // The index is captured by value, because the loop variable is gone by the time the user
    // clicks.
    connect(ToolbarDate[i], &QToolButton::clicked, this, [this, i] { toggleCalendar(i); });
    connect(MonthViewDiary[i], &QCalendarWidget::clicked, this,
            [this, i](const QDate& d) { chooseDate(i, d); });
  }
  CheckIsPsk = new QCheckBox(u"השתמש"_s, this);
  CheckIsPsk->setObjectName(u"CheckIsPsk"_s);
  CmdCalc = new QPushButton(u"חשב"_s, this);
  CmdCalc->setObjectName(u"CmdCalc"_s);
  // Start, then judgment, then end: the order the focus takes.
  const int order[] = {0, 2, 1};
  // Columns 0 to 2 hold the sum. Box 0 then takes columns 3 to 5, the check box 6, box 2 columns 7
  // to 9 and box 1 columns 10 to 12, which leaves 13 for the button. Each calendar lies under its
  // own three: after box 2 the column is 10, so its calendar starts at 10 - 3 = 7.
  int column = 3;
  for (int i : order) {
    if (i == 2) row->addWidget(CheckIsPsk, 0, column++);
    row->addWidget(new QLabel(captions[i], this), 0, column++);
    row->addWidget(MyMaskEdBox[i], 0, column++);
    row->addWidget(ToolbarDate[i], 0, column++);
    row->addWidget(MonthViewDiary[i], 1, column - 3, 1, 3);
  }
  row->addWidget(CmdCalc, 0, column);
  layout->addLayout(row);
  // The date boxes were created in the order 0, 1, 2, and Tab follows creation unless told
  // otherwise. The chain puts the judgment box before the end box, and each call builds on the one
  // before it, so keep them in sequence.
  setTabOrder(TextNum, MyMaskEdBox[0]);
  setTabOrder(MyMaskEdBox[0], CheckIsPsk);
  setTabOrder(CheckIsPsk, MyMaskEdBox[2]);
  setTabOrder(MyMaskEdBox[2], MyMaskEdBox[1]);
  setTabOrder(MyMaskEdBox[1], CmdCalc);
  // The judgment box and its calendar button start disabled to match the unchecked CheckIsPsk;
  // from then on CheckIsPskClick keeps them in step with it.
  MyMaskEdBox[2]->setEnabled(false);
  ToolbarDate[2]->setEnabled(false);

  // The calculations and, over their lower part when asked, the details of the current one.
  auto* gridCaption = new QLabel(u"חישובים זמניים"_s, this);
  layout->addWidget(gridCaption);
  DataSherokh_TABLE = new RecordsetModel(tableColumns(), this);
  DataSherokh_DETAILS = new RecordsetModel(detailColumns(), this);
  DBGrid_TABLE = readOnlyGrid(this, u"DBGrid_TABLE"_s, DataSherokh_TABLE, Qt::blue);
  layout->addWidget(DBGrid_TABLE, 2);
  DBGridSherokhCaption = new QLabel(this);
  DBGridSherokhCaption->setObjectName(u"DBGridSherokhCaption"_s);
  DBGridSherokh = readOnlyGrid(this, u"DBGridSherokh"_s, DataSherokh_DETAILS, Qt::red);
  CmdClose = new QPushButton(u"סגור"_s, this);
  CmdClose->setObjectName(u"CmdClose"_s);
  layout->addWidget(DBGridSherokhCaption);
  layout->addWidget(DBGridSherokh, 1);
  layout->addWidget(CmdClose, 0, Qt::AlignLeft);
  showDetailsGrid(false);

  auto* totals = new QHBoxLayout;
  LabelAllScom = totalLabel(this, u"LabelAllScom"_s);
  LabelAllHtsmada = totalLabel(this, u"LabelAllHtsmada"_s);
  LabelAllRibit = totalLabel(this, u"LabelAllRibit"_s);
  LabelAllTotal = totalLabel(this, u"LabelAllTotal"_s);
  const std::pair<QString, QLabel*> totalPairs[] = {{u"סה\"כ קרן:"_s, LabelAllScom},
                                                    {u"סה\"כ הצמדה:"_s, LabelAllHtsmada},
                                                    {u"סה\"כ ריבית:"_s, LabelAllRibit},
                                                    {u"סה\"כ סכומים:"_s, LabelAllTotal}};
  for (const auto& [caption, label] : totalPairs) {
    totals->addWidget(new QLabel(caption, this));
    totals->addWidget(label);
  }
  layout->addLayout(totals);

  ToolbarSerokh = new QToolBar(this);
  ToolbarSerokh->setObjectName(u"ToolbarSerokh"_s);
  ToolbarSerokh->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The tag is both the action's object name and the key ToolbarSerokhClick branches on, so a new
  // command needs a branch there. The inner lambda copies the tag, since the reference parameter
  // does not outlive this call.
  auto addCommand = [this](const QString& tag, const QString& caption, const QString& tip = {}) {
    QAction* action = ToolbarSerokh->addAction(caption);
    action->setObjectName(tag);
    if (!tip.isEmpty()) action->setToolTip(tip);
    connect(action, &QAction::triggered, this, [this, tag] { ToolbarSerokhClick(tag); });
    return action;
  };
  addCommand(u"Finish"_s, u"סיום"_s);
  QAction* print = addCommand(u"Print"_s, u"הדפס"_s);
  auto* printMenu = new QMenu(this);
  for (const auto& [tag, caption] : {std::pair{u"Reg"_s, u"רגיל"_s}, std::pair{u"Det"_s, u"עם פרטים"_s}}) {
    QAction* item = printMenu->addAction(caption);
    item->setObjectName(tag);
    connect(item, &QAction::triggered, this, [this, tag] { ToolbarSerokhClick(tag); });
  }
  // The action keeps its own click beside the menu: Print itself gives the same page as Reg,
  // without details.
  print->setMenu(printMenu);
  addCommand(u"DelAll"_s, u"מחק הכל"_s);
  addCommand(u"DelCalc"_s, u"מחק חישוב"_s);
  addCommand(u"Perut"_s, u"פירוט חישוב"_s);
  addCommand(u"LoadSherokh"_s, u"טעינה"_s, u"טעינת חישובי שערוך מהשמורים"_s);
  addCommand(u"SaveSherokh"_s, u"שמירה"_s, u"שמירת טבלת השערוך בקבוצה"_s);
  layout->addWidget(ToolbarSerokh);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(u"Timer1"_s);
  // The short single shot puts the reading of details off until the row change has been handled.
  // Starting a running timer restarts it, so several row changes in quick succession end in one
  // read.
  Timer1->setInterval(1);
  Timer1->setSingleShot(true);
  connect(Timer1, &QTimer::timeout, this, &FormSherokh::Timer1Timer);

  FieldNavigation* navigation = FieldNavigation::Install(this);
  connect(navigation, &FieldNavigation::gotFocus, this, [this](QWidget* field) {
    if (field == TextNum || field == MyMaskEdBox[0] || field == MyMaskEdBox[1] || field == MyMaskEdBox[2])
      closeCalendars();
  });
  connect(navigation, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (MaskEdBox* box : MyMaskEdBox)
      if (field == box) CheckDateField(box);
    // The sum box keeps the shortest text of its value; a text that is no number stays as typed
    // for the calculation to refuse.
    if (field == TextNum) {
      // An empty box is written back as 0. A text that cannot be read has neither a value nor the
      // Empty fault, so it passes this test untouched and reaches the calculation as typed.
      const NumberReading sum = readBoxNumber(TextNum->text());
      if (sum.value || sum.fault == NumberFault::Empty)
        TextNum->setText(shortestNumberText(sum.value.value_or(0.0)));
    }
  });
  TextNum->installEventFilter(this);
  CheckIsPsk->installEventFilter(this);
  // Mouse presses on a table arrive at its viewport, not at the view itself, so the filter has to
  // sit there.
  DBGridSherokh->viewport()->installEventFilter(this);

  // Connected only now, after the items were added, so filling the list did not call the handler
  // while the option frames were still missing. The loading below calls it once by hand instead.
  connect(ComboHeshov, &QComboBox::currentIndexChanged, this, &FormSherokh::ComboHeshovClick);
  // activated is sent for a choice by the user and not for clear, addItem or setCurrentIndex, so
  // filling the bank list does not query the rates for each change.
  connect(ComboTvlatBank, &QComboBox::activated, this, &FormSherokh::ComboTvlatBankClick);
  connect(CheckIsPsk, &QCheckBox::clicked, this, &FormSherokh::CheckIsPskClick);
  connect(CmdCalc, &QPushButton::clicked, this, &FormSherokh::CmdCalcClick);
  connect(CmdClose, &QPushButton::clicked, this, [this] { showDetailsGrid(false); });
  connect(DBGrid_TABLE, &QTableView::doubleClicked, this, [this] { showDetailsGrid(true); });

  // Loading: the working date in the date boxes, the work tables, the first method, the
  // months, the totals, the last index and the bank tables.
  PlaceAtTopCentre(this);
  for (int i = 0; i < 3; ++i) {
    MyMaskEdBox[i]->setBoxText(ctx().login.WorkDate.toString(kDateFormat));
    MonthViewDiary[i]->setSelectedDate(ctx().login.WorkDate);
  }
  RefreshTables();
  // Position 0 is already the current one, so no change signal will come; this call hides the
  // frames of the other methods.
  ComboHeshovClick(0);
  MEB_Deribit[1]->setText(u"03"_s);
  MEB_Deribit[2]->setText(u"03"_s);
  // These reads share one reported block: the first that fails ends it, and the labels and lists
  // filled further down stay as they were.
  runReported([this] {
    SumTotal();
    const Recordset last =
        OpenQuery(ctx().paths.MadadMdbPath,
                  u"SELECT YEAR, MONTH FROM MADADIM ORDER BY YEAR DESC, MONTH DESC LIMIT 1"_s);
    LabelLastMadad->setText(last.eof() ? QString() : last.text(u"MONTH"_s) + u'/' + last.text(u"YEAR"_s));
    const Recordset banks =
        OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM TAVLATBANK ORDER BY CODE ASC"_s);
    if (banks.recordCount() > 0) {
      ComboTvlatBank->clear();
      // The code has to stay in front: FillAhoziRibit and the calculation take the first two
      // characters of this text as the table's code, so "05-..." is read as 05.
      for (const QVariantList& r : banks.rows())
        ComboTvlatBank->addItem(r.value(banks.fieldIndex(u"CODE"_s)).toString() + u'-' +
                                r.value(banks.fieldIndex(u"NAME"_s)).toString());
      ComboTvlatBank->setCurrentIndex(0);
      ComboTvlatBankClick();
    }
  });
}

// Reads both work tables again after any change to them. The details read here are those of all
// calculations; the tick of Timer1 narrows them to the current one. After a failed read a grid
// keeps its earlier rows.
void FormSherokh::RefreshTables() {
  runReported([this] {
    DataSherokh_TABLE->setRecordset(SherokhTableRows());
    DataSherokh_DETAILS->setRecordset(SherokhDetailRows());
  });
  // Puts the cursor on the first calculation, whichever was current before. On the very first call
  // the signal below is not connected yet, so this choice starts no timer.
  if (DataSherokh_TABLE->rowCount() > 0) DBGrid_TABLE->setCurrentIndex(DataSherokh_TABLE->index(0, 0));
  if (auto* selection = DBGrid_TABLE->selectionModel()) {
    // A new current calculation loads its details at the next tick.
    connect(selection, &QItemSelectionModel::currentRowChanged, Timer1, qOverload<>(&QTimer::start),
            Qt::UniqueConnection);
  }
}

void FormSherokh::SumTotal() {
  // The qualifier is needed: inside the class, plain SumTotal means this method, which hides the
  // free function of the same name. An error is not caught here, so callers wrap the call in
  // runReported.
  const SherokhTotals t = gvia::SumTotal();
  LabelAllScom->setText(formatNumber(t.scom, u"#,##0.00"_s));
  LabelAllHtsmada->setText(formatNumber(t.hatsmada, u"#,##0.00"_s));
  LabelAllRibit->setText(formatNumber(t.ribit, u"#,##0.00"_s));
  LabelAllTotal->setText(formatNumber(t.total, u"#,##0.00"_s));
}

// Lists the rate periods of the chosen bank table, such as "01/01/2020 - 31/12/2020 = 4.50 %" for
// a rate of 4.5. The list is for information: CmdCalcClick sends the table and the months but not
// the line chosen here. It is cleared first, so a failed query does not leave another bank's
// rates.
void FormSherokh::FillAhoziRibit() {
  ComboAhozRibit->clear();
  const QString code = ComboTvlatBank->currentText().left(2);
  runReported([&] {
    const Recordset rows =
        OpenQuery(ctx().paths.MainMdbPath,
                  u"SELECT * FROM TAVLATBANK_AHOZIM WHERE TABLE_NUM = ? ORDER BY FROM_DT ASC"_s, {code});
    for (const QVariantList& r : rows.rows()) {
      ComboAhozRibit->addItem(
          dateFromStorage(r.value(rows.fieldIndex(u"FROM_DT"_s))).toString(kDateFormat) + u" - "_s +
          dateFromStorage(r.value(rows.fieldIndex(u"TO_DT"_s))).toString(kDateFormat) + u" = "_s +
          formatNumber(r.value(rows.fieldIndex(u"AHOZ_RIBIT"_s)).toDouble(), u"0.00"_s) + u" %"_s);
    }
  });
  // With no periods the index is -1, Qt's value for no current item.
  ComboAhozRibit->setCurrentIndex(ComboAhozRibit->count() > 0 ? 0 : -1);
}

void FormSherokh::ComboTvlatBankClick() {
  if (ComboTvlatBank->count() == 0) return;
  FillAhoziRibit();
}

// Method 0 shows the linkage and interest boxes, 2 the bank table, 3 and 4 the rate; method 1 has
// no options. For 1 the focus moves on, but only if it is in the list, and for 3 and 4 it goes to
// the rate, the next thing to type.
void FormSherokh::ComboHeshovClick(int position) {
  FrameKlal3->setVisible(position == 0);
  FrameTavlaBank->setVisible(position == 2);
  FrameDeribit->setVisible(position == 3 || position == 4);
  if (position == 1 && ComboHeshov->hasFocus()) {
    focusNextChild();
  } else if (position == 3 || position == 4) {
    MEB_Deribit[0]->setFocus();
    MEB_Deribit[0]->selectAll();
  }
}

void FormSherokh::CheckIsPskClick() {
  closeCalendars();
  const bool on = CheckIsPsk->isChecked();
  MyMaskEdBox[2]->setEnabled(on);
  ToolbarDate[2]->setEnabled(on);
  // Comes after setEnabled, because a disabled box cannot take the focus.
  if (on) FocusBackSelected(MyMaskEdBox[2]);
}

// Unchecking a button from code sends no clicked signal, so toggleCalendar is not called again
// from here.
void FormSherokh::closeCalendars() {
  for (int i = 0; i < 3; ++i) {
    ToolbarDate[i]->setChecked(false);
    MonthViewDiary[i]->hide();
  }
}

void FormSherokh::toggleCalendar(int index) {
  ToggleDateCalendar(MyMaskEdBox[index], ToolbarDate[index], MonthViewDiary[index]);
}

void FormSherokh::chooseDate(int index, const QDate& date) {
  ChooseCalendarDate(MyMaskEdBox[index], ToolbarDate[index], MonthViewDiary[index], date);
}

// The grid, its caption and the close button are shown and hidden together. Their rows are loaded
// whether they are visible or not, so showing them needs no query.
void FormSherokh::showDetailsGrid(bool visible) {
  DBGridSherokh->setVisible(visible);
  DBGridSherokhCaption->setVisible(visible);
  CmdClose->setVisible(visible);
}

// Gives -1 when there are no calculations, which cannot be mistaken for a real number because
// numbering starts at 1. With rows but no current cell the first row counts as current.
int FormSherokh::currentNum() const {
  if (DataSherokh_TABLE->rowCount() == 0) return -1;
  const QModelIndex current = DBGrid_TABLE->currentIndex();
  const int row = current.isValid() ? current.row() : 0;
  return DataSherokh_TABLE->recordsetAt(row).value(u"NUM"_s).toInt();
}

void FormSherokh::setDetails(int num) {
  runReported([&] { DataSherokh_DETAILS->setRecordset(SherokhDetailRows(num)); });
}

// Returns the cursor to the sum, ready for the next calculation, and then loads the period lines
// of the current one. Rows and caption change together: if the calculation has no period lines or
// the read fails, both stay as they were.
void FormSherokh::Timer1Timer() {
  Timer1->stop();
  TextNum->setFocus();
  TextNum->selectAll();
  const int num = currentNum();
  if (num < 0) return;
  bool found = false;
  runReported([&] {
    Recordset details = SherokhDetailRows(num);
    found = details.recordCount() > 0;
    if (found) DataSherokh_DETAILS->setRecordset(details);
  });
  if (found) DBGridSherokhCaption->setText(u"פירוט החישוב לחישוב הנוכחי מס' :"_s + QString::number(num));
}

// Copies the boxes whatever the method, hidden ones included, and leaves it to the calculation to
// pick those it needs. The outcome then decides the message, the reload and the box that gets the
// focus.
void FormSherokh::CmdCalcClick() {
  closeCalendars();
  SherokhRunInput in;
  in.sumText = TextNum->text();
  in.startText = MyMaskEdBox[0]->text();
  in.endText = MyMaskEdBox[1]->text();
  in.judgmentText = MyMaskEdBox[2]->text();
  in.linkage = CheckHtsmda->isChecked();
  in.interest = CheckRibit->isChecked();
  in.method = ComboHeshov->currentIndex();
  in.methodName = ComboHeshov->currentText();
  in.useJudgment = CheckIsPsk->isChecked();
  in.bankTableText = ComboTvlatBank->currentText();
  in.bankMonthsText = MEB_Deribit[2]->text();
  in.rateText = MEB_Deribit[0]->text();
  in.compoundMonthsText = MEB_Deribit[1]->text();

  SherokhRunOutcome outcome;
  const bool ran = runReported([&] { outcome = RunSherokhCalculation(in); });
  QLineEdit* focus = TextNum;
  // After an error the outcome still holds its default result, Calculated, so the switch may be
  // entered only when the run came back normally.
  if (ran) {
    switch (outcome.result) {
      case SherokhRunResult::BadDate:
        StageAndShowMsg(outcome.refusal, msg::Critical | msg::Rtl, u"תאריך שגוי"_s);
        // The box number in the outcome is the index in MyMaskEdBox: 0 start, 1 end, 2 judgment.
        // It is -1 by default and is used as an index for this result only.
        focus = MyMaskEdBox[outcome.badDateBox];
        break;
      case SherokhRunResult::BadNumber:
        StageAndShowMsg(outcome.refusal, msg::Critical | msg::Rtl, u"ערך מספר"_s);
        focus = outcome.badNumberBox == 0 ? TextNum : static_cast<QLineEdit*>(MEB_Deribit[0]);
        break;
      case SherokhRunResult::EndBeforeStart:
        StageAndShowMsg(u"תאריך סיום קטן מ תאריך התחלתי !"_s, msg::Critical | msg::Rtl, u"תאריך"_s);
        break;
      case SherokhRunResult::JudgmentOutOfOrder:
        StageAndShowMsg(u"תאריך סיום קטן מ תאריך התחלתי או מ-פסק דין !"_s, msg::Critical | msg::Rtl,
                        u"תאריך"_s);
        RefreshTables();
        break;
      case SherokhRunResult::Calculated:
        RefreshTables();
        // The grids are read first, so the new calculation is already listed behind the warnings.
        ShowRevaluationWarnings(outcome.warnings);
        break;
    }
  }
  // Runs on each path, after a refusal or an error too, and before the focus goes to the box to
  // correct, or to the sum if none was named.
  runReported([this] { SumTotal(); });
  focus->setFocus();
  focus->selectAll();
}

void FormSherokh::ToolbarSerokhClick(const QString& tag) {
  // Judged by the rows the grid holds, without a query, so it is as fresh as the last
  // RefreshTables.
  const bool noCalculations = DataSherokh_TABLE->rowCount() == 0;
  if (tag == u"Finish"_s) {
    close();
  } else if (tag == u"Print"_s || tag == u"Reg"_s || tag == u"Det"_s) {
    if (noCalculations) {
      MsgBox(u"אין חישובים להדפסה!"_s);
      return;
    }
    PrintSherokh(tag == u"Det"_s);
  } else if (tag == u"DelAll"_s) {
    runReported([] { DeleteAllCalculations(); });
    // The reload follows even a failed deletion, so the grid and the totals show what is really
    // stored.
    RefreshTables();
    runReported([this] { SumTotal(); });
  } else if (tag == u"DelCalc"_s) {
    if (noCalculations) return;
    // The check above keeps currentNum from giving -1 here. The number is taken before the reload,
    // which moves the cursor to the first row.
    const int num = currentNum();
    runReported([num] { DeleteCalculation(num); });
    RefreshTables();
    runReported([this] { SumTotal(); });
  } else if (tag == u"Perut"_s) {
    showDetailsGrid(true);
  } else if (tag == u"LoadSherokh"_s) {
    FormSherokh_Index* index = formInstance<FormSherokh_Index>();
    index->show();
    index->raise();
  } else if (tag == u"SaveSherokh"_s) {
    // A set is the calculations: one without period lines (no rate for its days) is saved too.
    if (noCalculations) {
      MsgBox(u"לא הכנסת אף חישוב לשמירה!"_s);
      return;
    }
    int next = 1;
    // The number is only a proposal for the save window: another workstation may take it
    // meanwhile, and SaveSherokhSet checks it again. If it cannot be read, the window is not
    // opened.
    if (!runReported([&] { next = NextSaveNumber(); })) return;
    FormSherokh_Save* save = formInstance<FormSherokh_Save>();
    save->TextNum->setText(QString::number(next));
    save->show();
    save->raise();
  }
}

void FormSherokh::PrintSherokh(bool WithDetails) {
  QString path;
  // A page that could not be written stops here, before the form is hidden, so the user stays on
  // the calculator.
  if (!runReported([&] { path = WriteSherokhHtml(WithDetails); })) return;
  // After a detailed printout the details show the last calculation printed.
  if (WithDetails && DataSherokh_TABLE->rowCount() > 0)
    setDetails(DataSherokh_TABLE->recordsetAt(DataSherokh_TABLE->rowCount() - 1).value(u"NUM"_s).toInt());
  hide();
  ShowHtmlPage(formInstance<FormSherokhHtml>(), path);
}

void FormSherokh::startCalculator() { StartCalculator(u"מחשבון"_s); }

bool FormSherokh::eventFilter(QObject* watched, QEvent* event) {
  if (watched == TextNum && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    const QString text = key->text();
    // Keys without one printable character, such as Backspace, the arrows or Ctrl combinations,
    // pass on. Text pasted in is not checked here but when the box is left or the calculation
    // runs.
    if (text.size() == 1 && text.at(0).isPrint()) {
      const QChar c = text.at(0);
      // isDigit also accepts digits of other scripts, so the limit of 128 leaves 0 to 9. A minus
      // is taken only with the cursor at the start and a point only once: in "1.5" a second point
      // is swallowed, and so is a minus typed after the 5.
      const bool accepted = c.isDigit() ? c.unicode() < 128
                            : c == u'-' ? TextNum->cursorPosition() == 0
                            : c == u'.' ? !TextNum->text().contains(u'.')
                                        : false;
      if (!accepted) return true;  // the key is swallowed
    }
  } else if (watched == CheckIsPsk && event->type() == QEvent::KeyPress &&
             static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
    // Return on the check box moves to the next field; returning true keeps the key from being
    // handled a second time.
    NextFieldByKey(13);
    return true;
  } else if (watched == DBGridSherokh->viewport() && event->type() == QEvent::MouseButtonPress) {
    // The event is not consumed: it goes on below, so the click that closes a calendar still
    // selects in the grid.
    closeCalendars();
  }
  return QWidget::eventFilter(watched, event);
}

// Covers clicks on the form's bare surface; the details grid does the same through eventFilter,
// and the text boxes through gotFocus.
void FormSherokh::mousePressEvent(QMouseEvent* event) {
  closeCalendars();
  QWidget::mousePressEvent(event);
}

}  // namespace gvia
