/*
 * Shows saved report rows in a read-only grid. The two bound boxes pass through LoadReport, which
 * queries the rows, hands them to DataReport and keeps the applied range for printing. DataReport
 * is the shared state: the label of the last action, the file card and the F9 mark all read the
 * grid's current row from its recordset. Changes of the model or of the current row come back as
 * signals that refresh the label, while database work runs inside runReported, whose false result
 * stops the step that follows.
 */
#include "reports/comm/ui/FormT_TikimMotam2.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/report/Report.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "core/ui/WindowRules.h"
#include "reports/comm/TikimMotaam2.h"

namespace gvia {

using namespace Qt::StringLiterals;

// Builds the window and loads it at once with the default bounds, so the grid, its model and the
// reset connection must exist before the LoadReport call near the end.
FormT_TikimMotam2::FormT_TikimMotam2(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormT_TikimMotam2"_s);
  setWindowTitle(u"דו\"ח תיקים מותאם אישית 2"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  LabelTitle = new QLabel(this);
  LabelTitle->setObjectName(u"LabelTitle"_s);
  LabelTitle->setWordWrap(true);
  layout->addWidget(LabelTitle);

  auto* filter = new QHBoxLayout;
  filter->addWidget(new QLabel(u"סנן תיקים -"_s, this));
  filter->addWidget(new QLabel(u"יתרה להיום מסכום :"_s, this));
  // Digits, a leading minus and one decimal point.
  auto* numberKeys = new QRegularExpressionValidator(QRegularExpression(u"-?[0-9]*\\.?[0-9]*"_s), this);
  for (int i = 0; i < 2; ++i) {
    TextNum[i] = new QLineEdit(i == 0 ? u"0.00"_s : u"99999999.99"_s, this);
    TextNum[i]->setObjectName(u"TextNum(%1)"_s.arg(i));
    // Both boxes share one validator, owned by the window. The pattern also accepts an empty text,
    // a lone minus or a lone point, so LoadReport still has to check that each bound is a number.
    TextNum[i]->setValidator(numberKeys);
    MarkLeftToRight(TextNum[i]);
    if (i == 1) filter->addWidget(new QLabel(u"עד סכום :"_s, this));
    filter->addWidget(TextNum[i]);
  }
  CmdFilter = new QPushButton(u"סנן"_s, this);
  CmdFilter->setObjectName(u"CmdFilter"_s);
  filter->addWidget(CmdFilter);
  filter->addStretch(1);
  layout->addLayout(filter);

  // Each entry gives the field, its heading and its display format. The LAST_ALICH fields are not
  // columns; showLastAlich reads them straight from the recordset.
  DataReport = new RecordsetModel({{u"SIMON"_s, u"סמון"_s, {}},
                                   {u"YETRA_MESHORAKH"_s, u"יתרה להיום"_s, u"0.00"_s},
                                   {u"YETRA"_s, u"יתרה: חיוב-זיכוי"_s, u"0.00"_s},
                                   {u"LAST_ZECOI_DT"_s, u"ת. זיכוי"_s, u"dd/MM/yyyy"_s},
                                   {u"LAST_ZECOI"_s, u"זיכוי אחרון"_s, u"#,##0.00"_s},
                                   {u"SUM_ZECOI"_s, u"סה\"כ זיכוי"_s, u"#,##0.00"_s},
                                   {u"SUM_SCHAR"_s, u"סה\"כ שכ\"ט"_s, u"#,##0.00"_s},
                                   {u"SUM_HOSAOT"_s, u"סה\"כ הוצאות"_s, u"#,##0.00"_s},
                                   {u"SUM_KRANOT"_s, u"סה\"כ קרנות"_s, u"#,##0.00"_s},
                                   {u"HIAV_ID"_s, u"ת.ז. חייב"_s, {}},
                                   {u"HIAV"_s, u"שם חייב"_s, {}},
                                   {u"ZOCI_ID"_s, u"ת.ז. זוכה"_s, {}},
                                   {u"ZOCI"_s, u"שם זוכה"_s, {}},
                                   {u"STATUS"_s, u"סטטוס"_s, {}},
                                   {u"SOG_NAME"_s, u"סוג תיק"_s, {}},
                                   {u"NUM_TIK_HZLP"_s, u"תיק הוצל\"פ"_s, u"00-00000-00-0"_s},
                                   {u"LINE"_s, u"מס\"ד"_s, {}}},
                                  this);
  DBGrid1 = new QTableView(this);
  DBGrid1->setObjectName(u"DBGrid1"_s);
  DBGrid1->setModel(DataReport);
  SetUpReadOnlyGrid(DBGrid1);
  // F9 is pressed while the grid has the focus, so the window has to watch the grid's own key
  // events.
  DBGrid1->installEventFilter(this);
  layout->addWidget(new QLabel(u"רשימת תיקים"_s, this));
  layout->addWidget(DBGrid1, 1);

  auto* bottom = new QHBoxLayout;
  LabelLastAlich = new QLabel(this);
  LabelLastAlich->setObjectName(u"LabelLastAlich"_s);
  bottom->addWidget(LabelLastAlich, 1);
  bottom->addWidget(new QLabel(u"F9 = סימון/ביטול"_s, this));
  Command1 = new QPushButton(u"כניסה לתיק"_s, this);
  Command1->setObjectName(u"Command1"_s);
  CmdTOExcel = new QPushButton(u"ייצא ל- Excel"_s, this);
  CmdTOExcel->setObjectName(u"CmdTOExcel"_s);
  CmdPrint = new QPushButton(u"הדפסה"_s, this);
  CmdPrint->setObjectName(u"CmdPrint"_s);
  for (QPushButton* b : {Command1, CmdTOExcel, CmdPrint}) bottom->addWidget(b);
  layout->addLayout(bottom);

  FieldNavigation* nav = FieldNavigation::Install(this);
  // Leaving a bound box rewrites its number with two decimals: "7" becomes "7.00". A text that
  // gives no number stays as typed for LoadReport to refuse.
  connect(nav, &FieldNavigation::lostFocus, this, [this](QWidget* field) {
    for (QLineEdit* box : TextNum)
      if (field == box)
        if (const std::optional<double> v = numericValue(box->text()))
          box->setText(QString::number(*v, 'f', 2));
  });
  connect(CmdFilter, &QPushButton::clicked, this, &FormT_TikimMotam2::LoadReport);
  connect(Command1, &QPushButton::clicked, this, &FormT_TikimMotam2::OpenTik);
  connect(DBGrid1, &QTableView::doubleClicked, this, &FormT_TikimMotam2::OpenTik);
  connect(CmdPrint, &QPushButton::clicked, this, &FormT_TikimMotam2::CmdPrintClick);
  connect(CmdTOExcel, &QPushButton::clicked, this, &FormT_TikimMotam2::CmdTOExcelClick);
  // A reset can leave no row to become current, so the label also follows the reset; otherwise it
  // would keep the last action of a row that is gone.
  connect(DataReport, &QAbstractItemModel::modelReset, this, &FormT_TikimMotam2::showLastAlich);
  resize(1100, 600);
  move(0, 0);
  LoadReport();
  // The selection model belongs to the model set on the view, so this connection must come after
  // setModel. The load above needs no such signal, since with no current row the label falls back
  // to row 0.
  connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &FormT_TikimMotam2::showLastAlich);
}

// Both bounds are read before anything changes: a refused bound or a failed query returns false
// and leaves the applied range as it was.
bool FormT_TikimMotam2::LoadReport() {
  const NumberReading lowerText = readNumber(TextNum[0]->text());
  const NumberReading upperText = readNumber(TextNum[1]->text());
  if (!lowerText.value || !upperText.value) {
    // With both bounds refused, the lower one is reported and gets the focus first; the upper one
    // is named only when the lower is good.
    const NumberReading& refused = lowerText.value ? upperText : lowerText;
    MsgRtl(refused.refusal(u"יש להקליד סכום בשני גבולות הסינון."_s), u"סינון תיקים"_s, msg::Exclamation);
    FocusBackSelected(lowerText.value ? TextNum[1] : TextNum[0]);
    return false;
  }
  const double lower = *lowerText.value;
  const double upper = *upperText.value;
  if (!runReported([&] { DataReport->setRecordset(TikimMotaam2Rows(lower, upper)); })) return false;
  // Stored only after the query succeeded, so the range kept for printing matches the rows in the
  // grid.
  FilterLower = lower;
  FilterUpper = upper;
  if (DataReport->rowCount() > 0) DBGrid1->setCurrentIndex(DataReport->index(0, 0));
  return true;
}

void FormT_TikimMotam2::ReleaseTable() { DataReport->setRecordset(Recordset()); }

// Without a current cell this gives row 0, which exists only if there are rows; callers check
// rowCount first.
int FormT_TikimMotam2::currentRow() const {
  const QModelIndex index = DBGrid1->currentIndex();
  return index.isValid() ? index.row() : 0;
}

void FormT_TikimMotam2::showLastAlich() {
  if (DataReport->rowCount() == 0) {
    LabelLastAlich->clear();
    return;
  }
  // The recordset is placed on the current row, and the three fields below are read from that
  // position.
  Recordset& r = DataReport->recordsetAt(currentRow());
  LabelLastAlich->setText(u"פעולה אחרונה בתיק ב: "_s + report::formatValue(r.value(u"LAST_ALICH_DT"_s), u"dd/MM/yyyy"_s) +
                          u"   סוג : "_s + r.text(u"LAST_ALICH_CODE"_s) + u" - "_s + r.text(u"LAST_ALICH_NAME"_s));
}

void FormT_TikimMotam2::OpenTik() {
  if (DataReport->rowCount() == 0) return;
  // The number comes from the recordset, not from the cell with its display format. A row without
  // a number opens nothing.
  const QString tik = DataReport->recordsetAt(currentRow()).text(u"NUM_TIK_HZLP"_s);
  if (tik.isEmpty()) return;
  if (WindowRegistry::has(u"FormTQuery2"_s)) WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{this, {}, tik});
}

void FormT_TikimMotam2::MarkCurrent() {
  if (DataReport->rowCount() == 0) return;
  // The row is fixed before the toggle, so the mark, the repaint and the step down all count from
  // the same row. If the toggle fails, the grid neither repaints nor moves.
  const int row = currentRow();
  if (!runReported([&] { ToggleMotaamMark(DataReport->recordsetAt(row)); })) return;
  DataReport->rowChanged(row);
  // Down one row; past the last the last stays current.
  DBGrid1->setCurrentIndex(DataReport->index(std::min(row + 1, DataReport->rowCount() - 1), 0));
}

// Prints by the applied range, so bounds typed since the last successful filter do not count until
// CmdFilter is pressed.
void FormT_TikimMotam2::CmdPrintClick() {
  runReported([this] {
    ShowReport(TikimMotaam2Report(FilterLower, FilterUpper, LabelTitle->text(), TnuaMotaamName, ctx().login.WorkDate),
               this);
  });
}

void FormT_TikimMotam2::CmdTOExcelClick() {
  // Declared outside the lambda so that the path outlives it; the workbook is opened only when the
  // export succeeded.
  QString path;
  if (runReported([&] { path = ExportTikimMotaam2(ctx().login.WorkDate); })) ShellOpenFile(path);
}

// Returning true consumes F9 so the grid does not handle it too; other events go on to the base
// class. The type test comes before the cast, which is valid only for key events.
bool FormT_TikimMotam2::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_F9) {
    MarkCurrent();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace gvia
