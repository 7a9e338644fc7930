#pragma once

#include <QDate>
#include <QList>
#include <QTime>
#include <optional>
#include <utility>

#include "core/data/Recordset.h"

namespace gvia {

// The month whose price index should already be stored on a given day: the index of a month
// is published by the 15th of the month after it.
std::pair<int, int> ExpectedIndexMonth(const QDate& today);

// True when the newest stored index (year, month) is older than the expected one and the user
// should be told which month is missing: two months or more short at once, one month short
// only from the 20th. Months are counted across years. No index, or one as new as the
// expected month or newer: no offer.
bool ShouldOfferIndexUpdate(const QDate& today, std::optional<std::pair<int, int>> newestStored);

// The newest (year, month) in the price-index table, or nothing when it is empty.
std::optional<std::pair<int, int>> NewestStoredIndex(const QString& madadPath);

// Diary reminders that are due: dated before the working date, or on it at a time no later
// than now; still open; not shown yet in this run; and, unless the workstation is an
// administrator one, this workstation's.
Recordset DueDiaryReminders(const QString& mainPath, const QDate& workDate, const QTime& now, bool isAdmin,
                            const QString& aimdaNum, const QList<int>& alreadyShown);

// Reminders of execution-office files due by the working date and not done.
Recordset DueExecReminders(const QString& kontPath, const QDate& workDate, bool isAdmin, const QString& aimdaNum2);

}  // namespace gvia
