#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/Database.h"

// The interest periods of the bank interest tables, rebuilt from the Execution Office's
// interest series (MADAD_RIBIT rows of TABLE_NUM "0027" in KONT_TV.db).

namespace gvia {

// One period as TAVLATBANK_AHOZIM stores it; the current rate, which has no end date yet, gives a
// period without an end (the revaluation runs it on for ever).
struct InterestPeriod {
  std::optional<QDate> from;
  std::optional<QDate> to;
  double rate = 0.0;
};

// Where a table's periods begin: the first period of a series from its beginning.
inline const QDate kSeriesBeginning{1900, 1, 1};

// The periods of one series: the first from 01/01/1900, each later one from the day after the
// previous end, each up to its own end, in the order of the end dates; then the current rate
// (the row without an end date) from the day after the last end, without an end.
QList<InterestPeriod> SeriesPeriods(const QString& kontTvPath, const QString& seriesNumber);

// Replaces the periods of one bank table with those of its series, on the Main database
// given; true when the series had rows. Without rows the table keeps its periods, false.
bool RebuildBankTablePeriods(const Database& main, const QString& kontTvPath, const QString& tableCode,
                             const QString& seriesNumber);

// The whole refresh: every bank table in code order, in one transaction. The series numbers
// (CODEHOZLP) that matched no series are returned in the same order, with the codes of their
// tables, which keep their periods. A failure throws and leaves every table's periods as they
// were.
struct InterestUpdateResult {
  int bankTables = 0;
  QStringList missingSeries;
  QStringList keptTables;
};
InterestUpdateResult UpdateBankInterestPeriods(const QString& mainPath, const QString& kontTvPath);

}  // namespace gvia
