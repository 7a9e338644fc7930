/*
 * Shows the mail events of a recordset in a read-only grid, where the user can open, tick off or
 * print them. setEvents fills the model, and a change of the current row refreshes the names above
 * the list through showNames. The row actions read the recordset behind the grid through
 * currentText, not the displayed cells. What was shown is marked as seen only in closeEvent, so
 * the rows and shownWarnings_ have to be kept until then.
 */
#include "comm/mail/ui/FormAiroa.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/mail/MailEvents.h"
#include "comm/mail/MailFile.h"
#include "core/context/AppContext.h"
#include "core/report/Report.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Returns the label it was given, so that creating, naming and storing it fit in one expression.
QLabel* named(QLabel* label, const QString& name) {
  label->setObjectName(name);
  return label;
}

}  // namespace

FormAiroa::FormAiroa(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormAiroa"_s);
  setWindowTitle(u"דו'ח ארועים"_s);
  setLayoutDirection(Qt::RightToLeft);

  ToolbarAiroa = new QToolBar(this);
  ToolbarAiroa->setObjectName(u"ToolbarAiroa"_s);
  QAction* end = ToolbarAiroa->addAction(u"סיום"_s, this, &QWidget::close);
  end->setData(u"End"_s);
  QAction* print = ToolbarAiroa->addAction(u"הדפס"_s, this, &FormAiroa::PrintList);
  print->setData(u"Print"_s);
  QAction* check = ToolbarAiroa->addAction(u"בדוק"_s, this, &FormAiroa::Goto_Tik);
  check->setData(u"Check"_s);
  // The card of an execution-office file opens only once that card has registered itself.
  check->setEnabled(WindowRegistry::has(u"FormTQuery2"_s));

  Label5 = named(new QLabel(this), u"Label5"_s);
  LabelZoci = named(new QLabel(this), u"LabelZoci"_s);
  LabelHiav = named(new QLabel(this), u"LabelHiav"_s);
  auto* top = new QHBoxLayout;
  top->addWidget(new QLabel(u"יישות לבדיקה :"_s, this));
  top->addWidget(Label5, 2);
  top->addWidget(new QLabel(u"זוכה עיקרי :"_s, this));
  top->addWidget(LabelZoci, 1);
  top->addWidget(new QLabel(u"חייב עיקרי:"_s, this));
  top->addWidget(LabelHiav, 1);

  LabelGridCaption = named(new QLabel(u"דו'ח ארועים"_s, this), u"LabelGridCaption"_s);
  LabelGridCaption->setAlignment(Qt::AlignCenter);
  // Each entry gives the recordset field, the header and the display format. Fields without a
  // column here, such as YESHOT_BDIKA and AV_ROW, are still read by name from the recordset, so
  // the query behind the rows has to supply them.
  model_ = new RecordsetModel({{u"SIMON"_s, u"נבדק"_s, {}},
                               {u"NAME"_s, u"תאור"_s, {}},
                               {u"CODE"_s, u"קוד"_s, {}},
                               {u"TIK"_s, u"תיק"_s, u"00-00000-00-0"_s},
                               {u"LINE"_s, u"שורה"_s, {}},
                               {u"MIS"_s, u"קובץ"_s, {}},
                               {u"LISHKA"_s, u"לשכה"_s, {}},
                               {u"TARAIROA"_s, u"ת. הקלדה"_s, u"dd/MM/yyyy"_s},
                               {u"DATEOPEN"_s, u"ת. קליטה"_s, u"dd/MM/yyyy"_s}},
                              this);
  DBGridAiroa = new QTableView(this);
  DBGridAiroa->setObjectName(u"DBGridAiroa"_s);
  DBGridAiroa->setModel(model_);
  SetUpReadOnlyGrid(DBGridAiroa);
  DBGridAiroa->horizontalHeader()->setStretchLastSection(true);
  // The filter sees a key before the table does, which is how Enter and Space get their meaning
  // here.
  DBGridAiroa->installEventFilter(this);
  connect(DBGridAiroa, &QTableView::doubleClicked, this, &FormAiroa::Goto_Tik);
  // Connected after setModel, because setModel gives the view a new selection model and a
  // connection to the earlier one would be lost.
  connect(DBGridAiroa->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &FormAiroa::showNames);

  auto* note = new QLabel(u"* הערה: הקש/י רווח  כדי לסמן שורה שנבדקה ."_s, this);
  LabelRefused = named(new QLabel(this), u"LabelRefused"_s);
  LabelRefused->setStyleSheet(u"color: red"_s);
  LabelRefused->setWordWrap(true);
  // Read once, when the window is built; files refused later do not appear in a window already
  // open.
  QStringList waiting;
  for (const RefusedMailFile& file : RefusedMailFiles()) waiting << file.reason;
  LabelRefused->setText(waiting.join(u'\n'));
  LabelRefused->setVisible(!waiting.isEmpty());
  ListWarnings = new QListWidget(this);
  ListWarnings->setObjectName(u"ListWarnings"_s);
  ListWarnings->setMaximumHeight(90);
  ListWarnings->setStyleSheet(u"color: darkred"_s);
  ListWarnings->setVisible(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ToolbarAiroa);
  layout->addLayout(top);
  layout->addWidget(LabelGridCaption);
  layout->addWidget(DBGridAiroa, 1);
  layout->addWidget(note);
  layout->addWidget(LabelRefused);
  layout->addWidget(ListWarnings);
  resize(900, 560);
}

// Can be called again on an open window: the rows are replaced, while the warnings add up, each
// listed once. An empty caption keeps the one already there.
void FormAiroa::setEvents(Recordset rows, const QString& caption) {
  model_->setRecordset(std::move(rows));
  if (!caption.isEmpty()) LabelGridCaption->setText(caption);
  if (model_->rowCount() > 0) setCurrentRow(0);
  // Called directly as well, since an empty list need not report a change of row, and the names of
  // an earlier list would stay on show.
  showNames();
  runReported([this] {
    for (const MailLineWarning& w : UnseenMailWarnings())
      if (!shownWarnings_.contains(w)) {
        // Remembered so that closing marks exactly the warnings listed here, and not those that
        // arrive later.
        shownWarnings_ << w;
        ListWarnings->addItem(w.text());
      }
  });
  ListWarnings->setVisible(ListWarnings->count() > 0);
}

int FormAiroa::rowCount() const { return model_->rowCount(); }

void FormAiroa::setCurrentRow(int row) { DBGridAiroa->setCurrentIndex(model_->index(row, 0)); }

// The value of a field in the current row, without the grid's display format. No current row and a
// field the recordset lacks both give an empty text, which callers cannot tell from an empty
// value.
QString FormAiroa::currentText(const QString& field) const {
  const int row = DBGridAiroa->currentIndex().row();
  if (row < 0 || row >= model_->rowCount()) return {};
  const Recordset& rs = model_->recordset();
  const int column = rs.fieldIndex(field);
  return column < 0 ? QString() : rs.rows()[row].value(column).toString();
}

// The names are cleared before the lookup, so a file without names or a failed lookup does not
// leave those of the previous row. A number of zeros only, or a text that is no number, reads as 0
// and is not looked up.
void FormAiroa::showNames() {
  Label5->setText(currentText(u"YESHOT_BDIKA_NAME"_s));
  const QString tik = currentText(u"TIK"_s).trimmed();
  LabelZoci->clear();
  LabelHiav->clear();
  if (tik.isEmpty() || tik.toLongLong() == 0) return;
  runReported([&] {
    LabelZoci->setText(GetZociName(tik));
    LabelHiav->setText(GetHiavName(tik));
  });
}

// Checks the registry again because a double click and the Enter key come here too, and the
// disabled button does not stop those.
void FormAiroa::Goto_Tik() {
  const QString tik = currentText(u"TIK"_s).trimmed();
  if (tik.isEmpty() || !WindowRegistry::has(u"FormTQuery2"_s)) return;
  runReported([&] {
    if (!KontTikExists(tik)) return;  // archived, marked or missing files open nothing
    // Only the first two characters of YESHOT_BDIKA choose the tab.
    const int tab = tikCardTabForRecordType(currentText(u"YESHOT_BDIKA"_s).left(2));
    WindowRegistry::open(u"FormTQuery2"_s, WindowRequest{nullptr, {}, tik, nullptr, tab});
  });
}

// Toggles the mark in the database first and then copies the result into the list, so a failed
// write leaves the list unchanged.
void FormAiroa::Sign_Airoa() {
  const int row = DBGridAiroa->currentIndex().row();
  if (row < 0) return;
  runReported([&] {
    // The four values together identify the event. A recordset without AV_ROW gives 0 here, the
    // same fallback as in closeEvent.
    const AvKey key{currentText(u"LISHKA"_s), currentText(u"MIS"_s), currentText(u"LINE"_s).toInt(),
                    currentText(u"AV_ROW"_s).toLongLong()};
    // The list shows the mark as the event table now holds it.
    const QVariant mark = ToggleEventChecked(key);
    Recordset& rs = model_->recordsetAt(row);
    const int column = rs.fieldIndex(u"SIMON"_s);
    if (column >= 0) {
      // The rows are copied, changed in one cell and put back as a new recordset with the same
      // field names.
      QList<QVariantList> rows = rs.rows();
      rows[row][column] = mark;
      model_->setRecordset(Recordset(rs.fieldNames(), rows));
      // Replacing the recordset can drop the current row; setting it again lets the next key press
      // work on the same event.
      setCurrentRow(row);
    }
  });
}

// The declaration fixes the layout, and the two empty labels of the header are filled afterwards
// by band and label name, so the names in both places must match.
void FormAiroa::PrintList() {
  report::ReportDecl decl;
  decl.name = u"DataReportAiroa"_s;
  decl.caption = u"דו\"ח ארועים"_s;
  decl.reportHeader = report::Band(u"Section4"_s, {{report::Label({}, u"דו\"ח ארועים"_s, 0, report::Align::Center, {16, true})},
                                                   {report::Label({}, u"תאריך הדפסה"_s, 1800),
                                                    report::Label(u"LabelDate"_s, {}, 0)},
                                                   {report::Label(u"LabelTitle"_s, {}, 0, report::Align::Center)}});
  // The checked mark and the intake date are in the grid but not on paper.
  decl.columns = {{u"לשכה"_s, {u"LISHKA"_s}, 700},        {u"קובץ"_s, {u"MIS"_s}, 700},
                  {u"שורה"_s, {u"LINE"_s}, 700},          {u"קוד"_s, {u"CODE"_s}, 800},
                  {u"תאור"_s, {u"NAME"_s}, 3000},         {u"תיק"_s, {u"TIK"_s}, 1700, u"00-00000-00-0"_s},
                  {u"ת. הקלדה"_s, {u"TARAIROA"_s}, 1300, u"dd/MM/yyyy"_s}};
  decl.ruleUnderRow = true;
  decl.pageFooter = report::standardPageFooter();
  report::Report r(decl, model_->recordset());
  // The printed date is the work date of the login, not the computer's clock.
  r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(u"dd/MM/yyyy"_s));
  r.setCaption(u"Section4"_s, u"LabelTitle"_s, LabelGridCaption->text());
  ShowReport(r);
}

// Returning true ends the handling of the key, so the table does not act on it too. Return is the
// main key and Enter the one on the keypad; other events pass on to the base class.
bool FormAiroa::eventFilter(QObject* watched, QEvent* event) {
  if (watched == DBGridAiroa && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      Goto_Tik();
      return true;
    }
    if (key == Qt::Key_Space) {
      Sign_Airoa();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void FormAiroa::closeEvent(QCloseEvent* event) {
  // Only the events this report showed count as seen; events that came meanwhile, or that
  // another list holds, stay new.
  QList<AvKey> shown;
  const Recordset& rs = model_->recordset();
  const int lishka = rs.fieldIndex(u"LISHKA"_s), mis = rs.fieldIndex(u"MIS"_s), line = rs.fieldIndex(u"LINE"_s);
  const int avRow = rs.fieldIndex(u"AV_ROW"_s);
  // Without one of the three key columns no event can be identified, so none is marked.
  if (lishka >= 0 && mis >= 0 && line >= 0)
    for (const QVariantList& row : rs.rows())
      shown << AvKey{row.value(lishka).toString(), row.value(mis).toString(), row.value(line).toInt(),
                     avRow >= 0 ? row.value(avRow).toLongLong() : 0};
  // The window closes even when the marking fails; those events then simply stay new.
  runReported([&] {
    MarkEventsSeen(shown);
    MarkMailWarningsSeen(shownWarnings_);
  });
  // Comes after the marking, so an opener that refreshes its lists here reads the new state.
  if (onClosed) onClosed();
  event->accept();
}

}  // namespace gvia
