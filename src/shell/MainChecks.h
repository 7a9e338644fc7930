#pragma once

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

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

}  // namespace gvia
