#pragma once

#include <QDate>
#include <QString>

namespace gvia {

// A dd/MM/yyyy date as the date boxes hold it; an empty or impossible date is invalid.
QDate parseWorkDate(const QString& text);

// A working date typed freely: day/month/year or year/month/day, with "/", "-" or "." between
// the parts and a two-digit year taken as 19xx or 20xx. A date outside 1900–2099 is invalid.
QDate parseAnyWorkDate(const QString& text);

}  // namespace gvia
