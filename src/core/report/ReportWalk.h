#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

namespace gvia::report {

// A total with its value as the report shows it.
struct TotalText {
  const Total* total;
  QString text;
};

// What a walk over a report's rows meets, in order: a group's header when its value begins, each
// row's cells as they are shown, a group's totals when its rows end, the report's totals last.
struct ReportEvents {
  std::function<void(int group, const QString& text)> groupHeader;
  std::function<void(const QStringList& cells)> row;
  std::function<void(int group, const QList<TotalText>& totals)> groupFooter;
  std::function<void(const QList<TotalText>& totals)> reportTotals;
};

// Walks the rows of a report once: the page layout and the HTML page both take their groups,
// cells and totals from here. A field the rows lack is an error.
void walkReport(const ReportDecl& decl, const Recordset& rows, const ReportEvents& events);

}  // namespace gvia::report
