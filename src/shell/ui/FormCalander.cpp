#include "shell/ui/FormCalander.h"

#include <QCalendarWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "shell/DiaryCalendar.h"

namespace gvia {

using namespace Qt::StringLiterals;

FormCalander::FormCalander(QWidget* parent) : QWidget(parent) {
  setObjectName(u"FormCalander"_s);
  setWindowTitle(u"לוח שנה"_s);
  setLayoutDirection(Qt::RightToLeft);
  auto* layout = new QVBoxLayout(this);
  auto* header = new QHBoxLayout;
  auto* back = new QPushButton(u"<<"_s, this);
  back->setObjectName(u"CmdYearBack"_s);
  auto* forward = new QPushButton(u">>"_s, this);
  forward->setObjectName(u"CmdYearForward"_s);
  yearLabel_ = new QLabel(this);
  yearLabel_->setObjectName(u"LabelYear"_s);
  yearLabel_->setAlignment(Qt::AlignCenter);
  header->addWidget(back);
  header->addWidget(yearLabel_, 1);
  header->addWidget(forward);
  layout->addLayout(header);
  connect(back, &QPushButton::clicked, this, [this] { scrollYears(-1); });
  connect(forward, &QPushButton::clicked, this, [this] { scrollYears(1); });

  // MonthViewDiary: the twelve months of one year.
  auto* view = new QWidget(this);
  view->setObjectName(u"MonthViewDiary"_s);
  auto* grid = new QGridLayout(view);
  for (int m = 0; m < 12; ++m) {
    // Each month under its Hebrew name, its days headed by their letters (א׳ … ש׳): a narrow
    // column would cut the short names, which all begin "יום".
    auto* box = new QWidget(view);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* name = new QLabel(QLocale(QLocale::Hebrew, QLocale::Israel).standaloneMonthName(m + 1), box);
    name->setObjectName(u"LabelMonth_%1"_s.arg(m + 1));
    name->setAlignment(Qt::AlignCenter);
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    auto* month = new QCalendarWidget(box);
    month->setObjectName(u"MonthViewDiary_%1"_s.arg(m + 1));
    month->setLocale(QLocale(QLocale::Hebrew, QLocale::Israel));
    month->setNavigationBarVisible(false);
    month->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    month->setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    month->setFirstDayOfWeek(Qt::Sunday);
    connect(month, &QCalendarWidget::activated, this, &FormCalander::dayActivated);
    connect(month, &QCalendarWidget::clicked, this, [this](const QDate& day) { choose(day); });
    // A day reached by the keys is chosen as a clicked one; a selection kept inside its month
    // while the year changes is not.
    connect(month, &QCalendarWidget::selectionChanged, this, [this, month] {
      if (month->hasFocus()) choose(month->selectedDate());
    });
    column->addWidget(name);
    column->addWidget(month);
    grid->addWidget(box, m / 4, m % 4);
    months_ << month;
  }
  layout->addWidget(view);
  // The look of a chosen day, and a month whose selection shows as a plain day.
  chosenLook_ = months_.first()->palette();
  plainLook_ = chosenLook_;
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    plainLook_.setColor(group, QPalette::Highlight, plainLook_.color(group, QPalette::Base));
    plainLook_.setColor(group, QPalette::HighlightedText, plainLook_.color(group, QPalette::Text));
  }
}

void FormCalander::choose(const QDate& day) {
  selected_ = day;
  markChosenDay();
}

void FormCalander::markChosenDay() {
  // Each month always holds a selected day, kept within its own month (its last day while the
  // chosen one is later, its first while it is earlier): only the month of the chosen day shows
  // its selection.
  for (int m = 0; m < 12; ++m) {
    const bool holds = selected_.isValid() && selected_.year() == year_ && selected_.month() == m + 1;
    months_.at(m)->setPalette(holds ? chosenLook_ : plainLook_);
  }
}

void FormCalander::BuildCal() {
  const QDate work = ctx().login.WorkDate.isValid() ? ctx().login.WorkDate : QDate::currentDate();
  showYear(work.year());
}

void FormCalander::showYear(int year) {
  year_ = year;
  yearLabel_->setText(QString::number(year));
  for (int m = 0; m < 12; ++m) {
    QCalendarWidget* month = months_.at(m);
    // The selection kept within the new month is no day chosen.
    const QSignalBlocker quiet(month);
    const QDate first(year, m + 1, 1);
    month->setDateRange(first, first.addMonths(1).addDays(-1));
    month->setCurrentPage(year, m + 1);
    month->setDateTextFormat(QDate(), QTextCharFormat());
  }
  markChosenDay();
}

void FormCalander::FillCalander() {
  shownYear_ = QString::number(year_);
  QList<QDate> days;
  if (!runReported([&] { days = DiaryDaysOfYear(ctx().paths.MainMdbPath, year_); })) return;
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  for (const QDate& day : days) months_.at(day.month() - 1)->setDateTextFormat(day, bold);
}

void FormCalander::scrollYears(int by) {
  showYear(year_ + by);
  // The year check: another year than the one marked marks its own days.
  if (QString::number(year_) != shownYear_) FillCalander();
}

void FormCalander::setValue(const QDate& day) {
  if (!day.isValid()) return;
  if (day.year() != year_) {
    showYear(day.year());
    FillCalander();
  }
  {
    const QSignalBlocker quiet(months_.at(day.month() - 1));
    months_.at(day.month() - 1)->setSelectedDate(day);
  }
  choose(day);
}

bool FormCalander::isBold(const QDate& day) const {
  if (day.year() != year_) return false;
  return months_.at(day.month() - 1)->dateTextFormat(day).fontWeight() == QFont::Bold;
}

void FormCalander::dayActivated(const QDate& day) {
  choose(day);
  if (WindowRegistry::has(u"FormIndexDiary"_s))
    WindowRegistry::open(u"FormIndexDiary"_s, WindowRequest{this, u"day"_s, {}, nullptr, day});
}

}  // namespace gvia
