#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

#include "core/report/Report.h"

namespace gvia {

// Fills HODAOT_TO_AIMDA in the workstation's database from the remarks that the SQL text selects
// on the communication database (values bound in order), one row per remark with the name of
// the workstation that wrote it. With the mode "Print" it returns the remarks report over the
// table in the order of the order list (field names of the table, joined by commas), its date
// label set to the working date and its title label to the title, for the caller to show; any
// other mode fills the table only. The table is replaced in one transaction: a failure leaves
// the last report's rows as they were.
std::optional<report::Report> BuildRemarksReport(const QString& sql, const QString& title,
                                                 const QString& orderList, const QString& mode,
                                                 const QVariantList& params = {});

// The remarks report over the rows HODAOT_TO_AIMDA holds now, in the order of the order list,
// its date label set to the working date and its title label to the title.
report::Report RemarksTableReport(const QString& title, const QString& orderList);
// The same report over rows read from that table before: a window prints the rows it shows,
// whatever has filled the table since.
report::Report RemarksTableReport(const QString& title, Recordset rows);

}  // namespace gvia
