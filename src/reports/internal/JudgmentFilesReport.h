#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

// The report of the internal files that have a judgment, each with its balance to the working
// date: one row per file, judgment and debtor. The balances are computed for the report and
// shown; the office's data is not written.

namespace gvia {

struct JudgmentFilesChoice {
  std::optional<QString> lakohNum;  // one client
  std::optional<int> status;        // a position of the status list
  std::optional<QString> lishka;    // the execution office: the first two digits of the number
  std::optional<QString> kishor;    // the link number, exactly as typed
};

// The rows, ordered by file and debtor number, with the fifteen columns LakohNum, TikNum,
// TikHozlp, TIKBITMISH, YEAR, TARPSK, NUMINTIK, LNAME, FNAME, STREET, STNUM, CITY, MIKUD, POB and
// YETRA. YETRA is the file's balance revalued to the working date with the row's own judgment
// date, in cents (each file and judgment date computed once); a judgment without a date shows
// the balance last stored with the file. `progress` is told each row (1..count) and the count.
Recordset JudgmentFilesRows(const QString& mainPath, const JudgmentFilesChoice& choice,
                            const std::function<void(int done, int total)>& progress = {});

// The printed report of the rows; `lakohCaption` (the client's number and name) is shown when
// one client was chosen. The printed date is the working date.
report::Report JudgmentFilesReport(Recordset rows, const std::optional<QString>& lakohCaption,
                                   const QDate& workDate);

// Replaces TIKIM_PSKDIN of the LOCAL database by the rows, column by column in order, Null
// values kept Null, in one transaction.
void WriteJudgmentFilesTable(const QString& localPath, const Recordset& rows);

namespace report {
ReportDecl DataReportTikimPskdinYetra();
}  // namespace report

}  // namespace gvia
