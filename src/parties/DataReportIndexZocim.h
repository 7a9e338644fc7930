#pragma once

#include "core/report/Report.h"

namespace gvia::report {

// The creditor index: one line per creditor with its file's main debtor ("01"), the file's
// execution-office number and type; the report header "Section4" carries LabelDate, the
// working date its caller writes.
ReportDecl DataReportIndexZocim();

}  // namespace gvia::report
