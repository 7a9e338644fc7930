#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"

// The Execution Office's lists as the communication database keeps them, shown one at a time
// by the code-table browser; the texts of their codes; and the mark of the events table
// (AIROA.SIMON "*") that chooses which received events the mail intake lists.

namespace gvia {

struct KontCodeTable {
  QString entry;        // the entry of the browser's list
  QString table;        // the table of the communication database
  QString gridCaption;  // empty: the grid has none
  QList<ListColumn> columns;
};

// The eight tables in the order of the browser's list; entry 1 is the events table.
const QList<KontCodeTable>& kontCodeTables();
constexpr int kEventsEntry = 1;

// The rows of a table with their row ids ("rowid"), in the order of its index INDEX_0 when it
// has one, in its own order otherwise.
Recordset OpenKontCodeTable(const QString& kontPath, const KontCodeTable& table);

// Toggles the mark of the event row: "*" becomes empty (Null), empty becomes "*"; any other
// mark stays. Returns the mark stored.
QVariant ToggleEventMark(const QString& kontPath, qint64 rowid);

// The name of an event code (AIROA), or empty; read on the communication database of the
// office's paths.
QString GetAiroaName(const QString& code);
// The text of a code of one of the Execution Office's code lists (TABLES1), trimmed, or empty;
// read on the communication database of the office's paths.
QString GetTeurFromTables1(const QString& tableNum, const QString& code);

}  // namespace gvia
