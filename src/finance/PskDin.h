#pragma once

#include <QString>
#include <QVariantMap>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

// The judgment of an internal file: a row of PSKDIN found by the file number (the first one
// when rows copied from the Execution Office gave the file more than one).

namespace gvia {

// The judgment as the judgment window writes it. An empty year or date box is stored empty.
struct PskDinEntry {
  QString tikNum;
  QString court;    // two digits
  QString tikText;  // the court-file number as typed; its leading number is stored
  QString month;    // two digits
  QString year;     // two digits, stored as four; blank stored empty
  QString date;     // dd/MM/yyyy
  int kind = 1;     // 1 to 5
  bool ikulZmani = false;
  QString kishor;  // stored for a labour-court judgment (kind 3) only
  QString sogTik;  // the court-file type
};
QVariantMap PskDinColumns(const PskDinEntry& entry);

// A court file number as every reader takes it, from the register's TIKBITMISH (a number, or a
// text an import or an older office kept) or an execution-office file: the text read as a
// number, else the number it begins with ("12345-01-20", "12345-" and "12345/20" are 12345, a
// text that begins with no digit 0); none for an empty text.
std::optional<double> CourtFileNumber(const QString& stored);

// The file's judgment, or nullopt when it has none.
std::optional<Recordset> FindPskDin(const QString& tikNum);
// Adds the file's judgment row; false, and nothing written, when the file has one already (added
// meanwhile at another workstation).
bool AddPskDin(const QVariantMap& values);
// Rewrites the judgment row held, only while it still holds what was read: one changed or
// deleted meanwhile at another workstation is refused with err::RecordDeleted, and nothing is
// written.
void UpdatePskDin(const HeldRow& row, const QVariantMap& values);

}  // namespace gvia
