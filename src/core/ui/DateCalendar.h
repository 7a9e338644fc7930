#pragma once
// A masked date box with its calendar button and drop-down month view: the button opens the
// month on the typed date (or the working date when the box holds no valid date) and closes it
// again; a day chosen in the month is written into the box as dd/MM/yyyy.
#include <QCalendarWidget>
#include <QDate>
#include <QToolButton>
#include <optional>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/MaskEdBox.h"

namespace gvia {

inline void ToggleDateCalendar(MaskEdBox* box, QToolButton* button, QCalendarWidget* month) {
  if (month->isVisible()) {
    month->hide();
    button->setChecked(false);
    return;
  }
  const std::optional<QDate> typed = dateFromText(box->text());
  month->setSelectedDate(typed.value_or(ctx().login.WorkDate));
  month->show();
  button->setChecked(true);
}

inline void ChooseCalendarDate(MaskEdBox* box, QToolButton* button, QCalendarWidget* month,
                               const QDate& date) {
  box->setBoxText(date.toString(QStringLiteral("dd/MM/yyyy")));
  month->hide();
  button->setChecked(false);
  box->setFocus();
}

}  // namespace gvia
