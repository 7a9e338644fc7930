#pragma once

#include <QString>
#include <optional>

#include "core/data/Recordset.h"

// The details that the file lists show beside their grid for the file in the current row: its
// status, type, client, lawyer, main creditor and main debtor.

namespace gvia {

// How a person's two name parts are joined: "LNAME FNAME" or "FNAME LNAME" (a Null part is
// empty, the blank stays).
enum class NameOrder { LastFirst, FirstLast };

// The name of the main party of a file (the party with the lowest number in the file, row
// "01" when it is there) in ZOCIM or HIAVIM; empty when the file has none.
QString MainPartyName(const QString& path, const QString& table, const QString& tikNum, NameOrder order);

struct FileDetails {
  std::optional<int> status;        // SIMON1 as a position of StatusTik; unset when Null or not 0..7
  QString sogTik;                   // "CODE - NAME"; empty when the type is not in SOGTIK
  std::optional<QString> lakohNum;  // the file's client number, set when the client was found
  QString lakohName;                // empty when the client was not found
  QString adv;
  QString zoci;
  QString hiav;
};

// The details of the file in the current row of a TIKIM recordset.
FileDetails ReadFileDetails(const QString& path, const Recordset& tikRow, NameOrder order);

}  // namespace gvia
