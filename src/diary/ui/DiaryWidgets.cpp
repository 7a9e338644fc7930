/*
 * Supplies parts for building the diary windows: row selection, named labels and buttons, the
 * toolbar of reminder actions and the diary printout. The toolbar does not touch reminders itself;
 * it passes a button's key or a snooze choice's number to callbacks, and the window behind them
 * acts. Widgets are created under a parent, which owns them from then on.
 */
#include "diary/ui/DiaryWidgets.h"

#include <QStyle>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/input/CodeLookup.h"
#include "core/results/SharedLookups.h"
#include "core/text/TextHelpers.h"
#include "core/ui/FieldChecks.h"
#include "core/ui/FieldNavigation.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "files/TikRecord.h"
#include "files/ui/FileLinks.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "diary/Diary.h"
#include "diary/DiaryReports.h"
#include "diary/ui/FormDiary.h"

namespace gvia::diarywindows {

using namespace Qt::StringLiterals;

// Makes the row's first cell the current one; the grid must have its model by then.
void goToRow(QTableView* grid, int row) { grid->setCurrentIndex(grid->model()->index(row, 0)); }

QLabel* named(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  return label;
}

// The connections hold copies of both callbacks, because the references may be gone when a click
// comes. With bar as context, the connections end when it is destroyed.
QWidget* actionsToolbar(QWidget* parent, const std::function<void(const QString&)>& onButton,
                        const std::function<void(int)>& onSnooze) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(u"ToolbarActions"_s);
  auto* row = new QHBoxLayout(bar);
  auto* delay = new QToolButton(bar);
  delay->setObjectName(u"Delay"_s);
  delay->setText(u"השהה ל"_s);
  // Splits the button in two: its face calls onButton with "Delay", while its arrow opens the
  // menu, where the third entry calls onSnooze(3).
  delay->setPopupMode(QToolButton::MenuButtonPopup);
  auto* menu = new QMenu(delay);
  for (int k = 1; k <= kSnoozeChoices; ++k)
    QObject::connect(menu->addAction(SnoozeCaption(k)), &QAction::triggered, bar,
                     [onSnooze, k] { onSnooze(k); });
  // setMenu does not take ownership, so the menu was given the button as its parent.
  delay->setMenu(menu);
  QObject::connect(delay, &QToolButton::clicked, bar, [onButton] { onButton(u"Delay"_s); });
  row->addWidget(delay);
  // The key is both the object name and the callback's argument, so changing it changes what the
  // window receives.
  for (const auto& [key, caption] : {std::pair{u"Del"_s, u"מחק"_s}, std::pair{u"Done"_s, u"ביצעתי"_s},
                                     std::pair{u"Update"_s, u"עדכון"_s}}) {
    auto* button = new QToolButton(bar);
    button->setObjectName(key);
    button->setText(caption);
    QObject::connect(button, &QToolButton::clicked, bar, [onButton, key] { onButton(key); });
    row->addWidget(button);
  }
  return bar;
}
// The date printed is the login's working date, not the computer's clock. Both captions must be
// set before the report is moved into ShowReport.
void printDiary(const Recordset& rows, const QString& order) {
  runReported([&] {
    report::Report r(report::DataReportDiary(), rows);
    r.setCaption(u"Section4"_s, u"LabelDate"_s, ctx().login.WorkDate.toString(kDmy));
    r.setCaption(u"Section2"_s, u"LabelOrder"_s, order);
    ShowReport(std::move(r));
  });
}

QPushButton* printButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace gvia::diarywindows
