#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include "core/errors/GviaError.h"

// The one writer of the actions ledger's rows (PEOLOT). The card, the balance, the letters, the
// requests and the reports read an action only through the action list of its file's type
// (SOGPEOLA under ActionListType), so a row under a code that list lacks is counted nowhere.
// Every road that adds an action or gives one another code (the ledger and the automatic
// actions, the fixes and repairs, the imports, the transfer, the copy, the conversions) writes
// it here, and a code the list lacks is refused before the row is written.

namespace gvia {

class Database;

// The refusal of an action under a code that the list of its file's type lacks, or of an action
// of a file the register does not hold (`registered` false). The description names the file,
// the code and the list in Hebrew; a road that sets such actions aside, or names all the
// codes it lacks at once, reads them from here.
class ActionCodeRefused : public GviaError {
 public:
  ActionCodeRefused(const QString& tikNum, const QString& code, const QString& list, bool registered = true);
  const QString& tikNum() const { return tikNum_; }
  const QString& code() const { return code_; }
  const QString& list() const { return list_; }

 private:
  QString tikNum_, code_, list_;
};

// The action list (SOGPEOLA.SOG_TIK) the file's actions are read from; none when the register
// lacks the file.
std::optional<QString> ActionListOfFile(const Database& db, const QString& tikNum);
// Whether the list holds the code.
bool ActionListHolds(const Database& db, const QString& list, const QString& code);
// Throws ActionCodeRefused unless the file is in the register and its type's list holds the code.
void RequireListedActionCode(const Database& db, const QString& tikNum, const QString& code);

// Appends one action row: values by PEOLOT's column names (in any letter case), the file's
// number and the code among them. Runs in the caller's transaction (or on its own); the code is
// checked first (RequireListedActionCode) and nothing is written when it is refused. Returns the
// new row's id.
qint64 InsertActionRow(const Database& db, const QVariantMap& values);

// Gives a stored action (by its row id) another code, checked as InsertActionRow checks one.
void WriteActionCode(const Database& db, const QVariant& rowid, const QString& tikNum, const QString& code);

}  // namespace gvia
