/*
 * Provides the pieces that report windows share: an all-or-one filter frame, combo loaders,
 * toolbars and the opening of the client index. FilterPair lets its radio buttons hold the state,
 * and paint() derives colours and enabling from them on each change. The combo loaders put the
 * code at the start of each entry, and the windows cut it off again by its length.
 */
#include "reports/internal/ui/ReportFilters.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QLineEdit>
#include <QToolBar>

#include "clients/ui/FormIndexLakoh.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "files/TikRecord.h"

namespace gvia {

using namespace Qt::StringLiterals;

FilterPair::FilterPair(const QString& frameCaption, const QString& optionName, const QString& allCaption,
                       const QString& oneCaption, QWidget* parent)
    : QGroupBox(frameCaption, parent) {
  // The stretch added last keeps the row packed at its start, and addValue() counts on it being
  // the final item.
  auto* row = new QHBoxLayout(this);
  Option[0] = new QRadioButton(allCaption, this);
  Option[1] = new QRadioButton(oneCaption, this);
  for (int i = 0; i < 2; ++i) {
    Option[i]->setObjectName(u"%1(%2)"_s.arg(optionName).arg(i));
    row->addWidget(Option[i]);
    connect(Option[i], &QRadioButton::toggled, this, [this](bool on) {
      if (on) paint();
    });
  }
  row->addStretch();
  Option[0]->setChecked(true);
  paint();
}

void FilterPair::addValue(QWidget* control, int stretch) {
  // Inserts ahead of the stretch: with two options and the stretch the count is 3, so the first
  // control goes to position 2 and the next to 3.
  static_cast<QHBoxLayout*>(layout())->insertWidget(layout()->count() - 1, control, stretch);
  values_ << control;
  control->setEnabled(chosen());
}

bool FilterPair::chosen() const { return Option[1]->isChecked(); }

// An index other than 1 selects option 0. The button's toggled signal then runs paint(), so
// callers need not refresh anything.
void FilterPair::choose(int index) { Option[index == 1 ? 1 : 0]->setChecked(true); }

void FilterPair::paint() {
  const int on = chosen() ? 1 : 0;
  for (int i = 0; i < 2; ++i) {
    QPalette p = Option[i]->palette();
    // Both text roles are set because styles differ in which one they use for a radio button's
    // caption. The normal colour comes from the frame's palette, as the option's own may still
    // hold red.
    p.setColor(QPalette::WindowText, i == on ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
    p.setColor(QPalette::ButtonText, i == on ? QColor(Qt::red) : palette().color(QPalette::ButtonText));
    Option[i]->setPalette(p);
  }
  for (QWidget* w : values_) w->setEnabled(on == 1);
}

void FillStatusCombo(QComboBox* combo) {
  combo->clear();
  combo->addItems(StatusTik());
  combo->setCurrentIndex(0);
}

void FillCodeCombo(QComboBox* combo, const QString& mainPath, const QString& table, const QString& separator) {
  const Recordset rows =
      OpenQuery(mainPath, u"SELECT CODE, NAME FROM %1 ORDER BY CODE ASC"_s.arg(table));
  // With no rows the combo keeps what it held, because clearing comes after this test.
  if (rows.recordCount() == 0) return;
  combo->clear();
  for (const QVariantList& r : rows.rows()) combo->addItem(r.value(0).toString() + separator + r.value(1).toString());
  combo->setCurrentIndex(0);
}

// One query serves all the combos. Entries are appended without clearing, so a second call on the
// same combo would list the actions twice.
void FillActionCombos(const QList<QComboBox*>& combos, const QString& mainPath) {
  const Recordset rows = OpenQuery(mainPath, u"SELECT CODE, NAME FROM SOGPEOLA ORDER BY SOG_TIK, CODE ASC"_s);
  for (QComboBox* combo : combos) {
    for (const QVariantList& r : rows.rows()) combo->addItem(r.value(0).toString() + u" - "_s + r.value(1).toString());
    if (rows.recordCount() > 0) combo->setCurrentIndex(0);
  }
}

// Returns both actions through the references. End is connected here; Report is left for the
// window to connect.
QToolBar* ReportToolbar(QWidget* window, QAction*& report, QAction*& end) {
  auto* bar = new QToolBar(window);
  bar->setObjectName(u"ToolbarReport"_s);
  report = bar->addAction(u"הפק דו\"ח"_s);
  report->setObjectName(u"Report"_s);
  end = bar->addAction(u"סיום"_s);
  end->setObjectName(u"End"_s);
  QObject::connect(end, &QAction::triggered, window, &QWidget::close);
  return bar;
}

QToolBar* ClearListBar(QWidget* parent, const QString& name, QLineEdit* list) {
  auto* bar = new QToolBar(parent);
  bar->setObjectName(name);
  QAction* clear = bar->addAction(u"נקה"_s);
  clear->setToolTip(u"נקה שדה"_s);
  QObject::connect(clear, &QAction::triggered, list, &QLineEdit::clear);
  return bar;
}

void ChooseClientFor(QWidget* window, const QString& lakohFunction) {
  FormIndexLakoh* index = formInstance<FormIndexLakoh>();
  index->show();
  index->PvsForm = window;
  ctx().pick.LakohTableName = u"LAKOH"_s;
  // Written on each call, even when empty, so a function set by an earlier opening does not linger
  // in the index.
  index->LakohFunction = lakohFunction;
  index->raise();
  index->activateWindow();
  index->focusSearchKey();
}

}  // namespace gvia
