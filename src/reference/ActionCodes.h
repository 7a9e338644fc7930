#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"

// The action codes (SOGPEOLA): three-digit codes kept in one list per file type, the types 01
// to 07 sharing the list of "01". The code proposed for a new code of a list, the check of a
// taken code and the save of the action-code dialog.

namespace gvia {

// The account classes (hatakhPeola) and the class a typed text names (ActionClassOf) are in
// core/data/ActionMeanings.
// The refusal of a class that names none of the list.
extern const QString kUnknownActionClass;

// The name of a file type in SOGTIK, nullopt when there is none.
std::optional<QString> SogTikName(const QString& mainPath, const QString& sogTik);

// The code proposed for a new code of a file type's list: "001" for the first, then the
// highest plus one; once 999 is taken the lowest free code; empty when every code is taken.
QString ProposeActionCode(const QString& mainPath, const QString& sogTik);

// Whether the list of the type (as given, "00") holds the code ("000").
bool ActionCodeExists(const QString& mainPath, const QString& sogTik, const QString& code);

struct ActionCodeRow {
  QString sogTik;  // as typed
  QString code;    // as typed
  QString name;
  QString autoScom;  // as typed (readNumber); empty is 0
  QString hovaZcot;  // "ז", "ח" or empty
  QString hatakh;
};

// Adds the code to the list of its file type (the list key: "01" for the types 01 to 07) or,
// updating, rewrites the name, the sum, the mark and the class of the row of the type and
// code; the row held, when given, is written only while it still holds what was read, and one
// changed or deleted meanwhile is refused with err::RecordDeleted. A new code needs a file type that SOGTIK holds and a code from 001 that the list does
// not hold yet; the refusal is the Hebrew reason, and nothing is written.
struct ActionCodeSave {
  QString refusal;
  bool ok() const { return refusal.isEmpty(); }
};
// The stored row of a code, updatable: under the file type as given, else under the list that
// the type's files read; nothing when neither holds it.
std::optional<Recordset> StoredActionCode(const QString& mainPath, const QString& sogTik, const QString& code);

// Adds the code, or updates the row held only while it still holds what was read: one changed
// or deleted meanwhile, or none held, is refused with err::RecordDeleted.
ActionCodeSave SaveActionCode(const QString& mainPath, bool adding, const ActionCodeRow& row,
                              const std::optional<HeldRow>& asRead = std::nullopt);

}  // namespace gvia
