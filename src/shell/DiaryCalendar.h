#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace gvia {

// The days of a year that have at least one diary entry (every workstation, kind and status),
// each once, in order. An entry's time of day does not matter.
QList<QDate> DiaryDaysOfYear(const QString& mainPath, int year);

}  // namespace gvia
