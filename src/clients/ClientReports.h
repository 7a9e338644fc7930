#pragma once

#include "core/report/Report.h"

// The printed reports of the clients: the client list and phone book, the bills and cheques of
// a client, and the files of a client with their balances. Each report header ("Section4") has
// the labels its caller fills.

namespace gvia::report {

// The client list or phone book: LabelTopTitle, LabelDate, LabelTitle.
ReportDecl DataReportLakohot();

// The bills and cheques of a client's files: LabelDate, LabelLakoh.
ReportDecl DataReportLakohChecks();

// The files of a client with their balances, one block per file and totals over all files:
// LabelDate, LabelLakoh. Its rows come from TikimForLakohLayoutRows.
ReportDecl DataReportTikimForLakoh();
// The rows of ClientFilesReportRows laid out as the report prints them: five lines per file
// (the balance grid), the file's details in its block heading, and the stored values on the
// first line of the file, where the totals sum them.
Recordset TikimForLakohLayoutRows(const Recordset& files);

}  // namespace gvia::report
