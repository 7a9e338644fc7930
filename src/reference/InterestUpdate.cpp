#include "reference/InterestUpdate.h"

#include "core/data/DataAccess.h"
#include "reference/RateTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

QList<InterestPeriod> SeriesPeriods(const QString& kontTvPath, const QString& seriesNumber) {
  const Recordset series = OpenQuery(kontTvPath,
                                     u"SELECT UNTIL_DT, RIBIT FROM MADAD_RIBIT WHERE TABLE_NUM = '0027' AND "
                                     "TBL_NUM = ? ORDER BY UNTIL_DT ASC, rowid"_s,
                                     {seriesNumber});
  // The dated rates in the order of their end dates, then the current rate, which has no end
  // date yet (SQLite sorts the missing date first).
  QList<InterestPeriod> periods;
  QList<double> current;
  QDate previousEnd;
  for (const QVariantList& row : series.rows()) {
    const QDate until = dateFromStorage(row.at(0));
    if (!until.isValid()) {
      current << row.at(1).toDouble();
      continue;
    }
    InterestPeriod period;
    period.rate = row.at(1).toDouble();
    period.from = previousEnd.isValid() ? previousEnd.addDays(1) : kSeriesBeginning;
    period.to = until;
    previousEnd = until;
    periods << period;
  }
  for (double rate : current) {
    InterestPeriod open;
    open.rate = rate;
    open.from = previousEnd.isValid() ? previousEnd.addDays(1) : kSeriesBeginning;
    periods << open;
  }
  return periods;
}

bool RebuildBankTablePeriods(const Database& main, const QString& kontTvPath, const QString& tableCode,
                             const QString& seriesNumber) {
  const QList<InterestPeriod> periods = SeriesPeriods(kontTvPath, seriesNumber);
  // A table with nothing to replace its periods keeps them.
  if (periods.isEmpty()) return false;
  Transaction tx(main);
  main.exec(u"DELETE FROM TAVLATBANK_AHOZIM WHERE TABLE_NUM = ?"_s, {tableCode});
  auto date = [](const std::optional<QDate>& d) { return d ? QVariant(*d) : QVariant(); };
  for (const InterestPeriod& p : periods)
    main.insertRow(u"TAVLATBANK_AHOZIM"_s, {{u"TABLE_NUM"_s, tableCode},
                                            {u"FROM_DT"_s, toStorage(date(p.from))},
                                            {u"TO_DT"_s, toStorage(date(p.to))},
                                            {u"AHOZ_RIBIT"_s, p.rate}});
  tx.commit();
  return true;
}

InterestUpdateResult UpdateBankInterestPeriods(const QString& mainPath, const QString& kontTvPath) {
  const Database main = Database::open(mainPath);
  InterestUpdateResult result;
  Transaction tx(main, Transaction::Mode::Immediate);
  const Recordset tables = main.query(u"SELECT CODE, CODEHOZLP FROM TAVLATBANK ORDER BY CODE, rowid"_s);
  if (tables.recordCount() == 0) return result;
  // KONT_TV is opened before anything is deleted, so a missing file changes nothing.
  Database::open(kontTvPath);
  for (const QVariantList& row : tables.rows()) {
    // The number as the office typed it is told when no series has it.
    const QString series = row.at(1).toString();
    if (!RebuildBankTablePeriods(main, kontTvPath, row.at(0).toString(), ExecutionTableNumber(series))) {
      result.missingSeries << series;
      result.keptTables << row.at(0).toString();
    }
    ++result.bankTables;
  }
  tx.commit();
  return result;
}

}  // namespace gvia
