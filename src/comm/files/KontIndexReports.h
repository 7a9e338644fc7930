#pragma once

#include "core/report/Report.h"

namespace gvia::report {

// The printed list of execution-office files with their main creditor and main debtor, over
// the rows of the file index's query ("TIK.NUM", "ZOCI.L_NAME", ...): the report header
// "Section4" with LabelDate and LabelTitle, which the caller fills, and the count of files.
ReportDecl DataReportTIndexZociHiav();
// The files of one creditor with their main debtor: "Section4" with LabelDate, LabelZociID and
// LabelZociName.
ReportDecl DataReportTTikimToZoci();
// The printed creditor and debtor lists over rows of ZOCI or HAIAV: "Section4" with LabelDate.
ReportDecl DataReportTZocim();
ReportDecl DataReportTHiavim();

}  // namespace gvia::report
