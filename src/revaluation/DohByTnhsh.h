#pragma once

#include <QDate>
#include <QString>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

namespace gvia {

// The account-sheet movements of execution-office files that the report by movements put into
// DOH_BY_TNHSH of LOCAL.db, each marked "X" to be printed.

// The rows by file number, updatable (the marks).
Recordset DohByTnhshRows();
// The current row's mark: none becomes "X", any other value none.
void ToggleDohMark(Recordset& rows);
// Every row marked "X", or none.
void MarkAllDoh(bool marked);

// The layout "דו"ח תיקים מתנועות בדף חשבון" and the report of the marked rows by file number,
// dated with the working date under the filter's description.
report::ReportDecl DataReportZecoi();
report::Report DohByTnhshReport(const QString& title, const QDate& printDate);

}  // namespace gvia
