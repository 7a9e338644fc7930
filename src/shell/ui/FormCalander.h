#pragma once

#include <QDate>
#include <QList>
#include <QPalette>
#include <QWidget>

class QCalendarWidget;
class QLabel;

namespace gvia {

// The year of the diary: twelve months in three rows of four, every day with a diary entry in
// bold. Scrolling into another year marks that year's days; a double-click on a day opens the
// diary index of that day when the program has one.
class FormCalander : public QWidget {
  Q_OBJECT

 public:
  explicit FormCalander(QWidget* parent = nullptr);

  // Shows the year of the working date, January to December.
  void BuildCal();
  // Marks the diary days of the shown year.
  void FillCalander();
  // The selected day (the working date when the menu opens the window).
  void setValue(const QDate& day);
  QDate value() const { return selected_; }
  int year() const { return year_; }
  // The year moved forwards or backwards by the user.
  void scrollYears(int by);
  QCalendarWidget* month(int number) const { return months_.at(number - 1); }
  bool isBold(const QDate& day) const;

 private:
  void showYear(int year);
  void dayActivated(const QDate& day);
  void choose(const QDate& day);
  void markChosenDay();

  QList<QCalendarWidget*> months_;
  QLabel* yearLabel_;
  int year_ = 0;
  QString shownYear_;  // the year whose diary days were last marked
  QDate selected_;
  QPalette chosenLook_, plainLook_;
};

}  // namespace gvia
