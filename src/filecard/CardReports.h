#pragma once

#include "core/report/Report.h"

// The printed lists of the internal file card's tabs. Each report header ("Section4") holds
// LabelDate and, but for the file layout, LabelTik (the file-number line).

namespace gvia::report {

ReportDecl DataReportZocim();
ReportDecl DataReportHiavim();
ReportDecl DataReportPeolot();
// The principal rows; the rows carry SOGKEREN.NAME (the kind) and SOGHISHOV.NAME (the method).
ReportDecl DataReportKranot();
ReportDecl DataReportChecks();
// The lawyer-client actions; the report footer ("Section5") holds the account's totals.
ReportDecl DataReportHeshbon_AL();

}  // namespace gvia::report
