/*
 * Turns the columns changed in the stored row and the typed boxes kept into one message of labels,
 * refilling the boxes in between.
 */
#include "core/ui/ChangedRowTakeIn.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString TakeInChangedRow(const HeldRow& read, const Recordset& now, TypedWork& typed,
                         const QList<ShownColumn>& columns, const std::function<void()>& show) {
  QStringList changed;
  // Must come before takeIn: show() holds the row anew, which could leave no difference to find.
  for (const QString& column : read.changedIn(now.currentAsRead())) {
    QString label = u"שדות שאינם מוצגים"_s;
    for (const ShownColumn& shown : columns)
      if (shown.column.compare(column, Qt::CaseInsensitive) == 0) label = shown.label;
    changed << label;
  }
  // Two unshown columns add the same general label twice; one stays.
  changed.removeDuplicates();
  QStringList kept;
  for (QWidget* box : typed.takeIn(show)) {
    QString label = u"שדות שהקלדת"_s;
    for (const ShownColumn& shown : columns)
      if (shown.box == box) label = shown.label;
    kept << label;
  }
  kept.removeDuplicates();
  return ChangedElsewhereText(changed, kept);
}

}  // namespace gvia
