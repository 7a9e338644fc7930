#pragma once

#include <QDate>
#include <QString>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

// The rows of the second custom report in T_TIKIM_MOTAAM2 of the workstation's database: the
// grid's range of balances to today, the print marks, the printout and the workbook.

namespace gvia {

// The rows whose balance to today lies in the range (both ends in; rows without one never), by
// LINE, updatable (the marks).
Recordset TikimMotaam2Rows(double lower, double upper);
// The current row's mark: "X" becomes empty, anything else "X".
void ToggleMotaamMark(Recordset& rows);

// The printout of the marked rows of the range, titled with the report's filters; the line of
// the chosen transaction code's sums shows only when a code was chosen.
report::ReportDecl DataReportT_TikimMotaam2(bool withChosenCode);
report::Report TikimMotaam2Report(double lower, double upper, const QString& title, const QString& tnuaMotaamName,
                                  const QDate& workDate);

// Writes the whole table into the workbook "דוח סיכום תיקי הוצלפ ב_ <date>" of the working
// folder, replacing one of the same working date; returns its path.
QString ExportTikimMotaam2(const QDate& workDate);

}  // namespace gvia
