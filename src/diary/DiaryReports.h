#pragma once

#include "core/report/Report.h"

namespace gvia::report {

// The diary list: the report header "Section4" with LabelDate, the page header "Section2" with
// LabelOrder (the selection's caption), one line per entry with its file's first parties.
ReportDecl DataReportDiary();
// The reminders of execution-office files: "Section4" with LabelDate, one line per reminder.
ReportDecl DataReportTRemind();

}  // namespace gvia::report
