#pragma once

#include <QString>

#include "core/report/Report.h"
#include "core/report/ReportWalk.h"

namespace gvia::test {

// The text of the report's total under a caption, as the report shows it; empty when the
// report has no such total.
inline QString reportTotal(const report::Report& r, const QString& caption) {
  QString text;
  report::ReportEvents events;
  events.reportTotals = [&](const QList<report::TotalText>& totals) {
    for (const report::TotalText& t : totals)
      if (t.total->caption == caption) text = t.text;
  };
  report::walkReport(r.decl(), r.rows(), events);
  return text;
}

}  // namespace gvia::test
