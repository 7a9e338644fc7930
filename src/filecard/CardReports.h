#pragma once

#include "core/report/Report.h"

// The printed lists of the internal file card's tabs. Each report header ("Section4") holds
// LabelDate and, but for the file and judgment layouts, LabelTik (the file-number line).

namespace gvia::report {

// The file and judgment layouts print a form: lines of two captions and two values, right half
// then left half. Their rows carry CAPTION1, VALUE1, CAPTION2 and VALUE2, one row per line.
ReportDecl DataReportTik();
// The judgment's lines; the page header ("Section2") holds LabelTik.
ReportDecl DataReportPskdin();
// The lines of a form as rows of those layouts: each line its four texts.
Recordset FormReportLines(const QList<QStringList>& lines);
// The file's lines: its number, type, dates, links, execution-office number, client and lawyer.
// A file whose type, client or lawyer is missing from its table has no lines.
Recordset FileReportRows(const QString& path, const QString& tikNum);

ReportDecl DataReportZocim();
ReportDecl DataReportHiavim();
ReportDecl DataReportPeolot();
// The principal rows; the rows carry SOGKEREN.NAME (the kind) and SOGHISHOV.NAME (the method).
ReportDecl DataReportKranot();
ReportDecl DataReportChecks();
// The lawyer-client actions; the report footer ("Section5") holds the account's totals.
ReportDecl DataReportHeshbon_AL();

}  // namespace gvia::report
