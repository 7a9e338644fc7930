#pragma once

#include "core/report/Report.h"

namespace gvia::report {

// The layout of the remarks report over the rows of HODAOT_TO_AIMDA: the report header
// "Section4" with the labels LabelDate and LabelTitle that its caller fills, one line per remark,
// "page n of m" at the foot of each page and the count of remarks at the end.
ReportDecl DataReportT_Remarks2();

}  // namespace gvia::report
