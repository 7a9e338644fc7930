#pragma once

#include <QString>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

// The principal types of general files (SOGKEREN_KLALI), one list per file type: the next code
// proposed for a file type, the check of a taken code and the save of the dialog.

namespace gvia {

// The name of a file type in SOGTIK, nullopt when there is no such type.
std::optional<QString> FileTypeName(const QString& mainPath, const QString& sogTik);

// The code proposed for a new principal type of the file type: "01" for the first, then the
// highest plus one (the lowest free code once 99 is taken).
QString ProposeKerenKlaliCode(const QString& mainPath, const QString& sogTik);

bool KerenKlaliExists(const QString& mainPath, const QString& sogTik, const QString& code);

struct KerenKlaliRow {
  QString sogTik;
  QString code;
  QString name;    // empty keeps the stored name (Null in a new row)
  QString hatakh;  // empty keeps the stored class
};

enum class KerenKlaliSaveOutcome { Saved, Refused };
struct KerenKlaliSave {
  KerenKlaliSaveOutcome outcome = KerenKlaliSaveOutcome::Saved;
  QString refusal;  // why a save was refused
};

// Adds the row (key = nullopt) or updates the row of the key (file type, code), which keeps
// its key; an update writes the row held only while it still holds what was read, and one
// changed or deleted meanwhile, or none held, is refused with err::RecordDeleted. A new row
// needs an existing file type and a code not yet taken for it.
KerenKlaliSave SaveKerenKlali(const QString& mainPath, const std::optional<KerenKlaliRow>& updateKey,
                              const KerenKlaliRow& row, const std::optional<HeldRow>& held = std::nullopt);

// Deletes the kind held in one transaction, refused while principals of files of its type
// still name it: the Hebrew reason then, and nothing deleted (a kind hidden from the lists would
// hide them). Deleted only while the row still holds what was read: one changed meanwhile is
// err::RecordDeleted, and nothing is deleted.
std::optional<QString> DeleteKerenKlali(const QString& mainPath, const HeldRow& kind);

// The row held as it stands now, with its id; nullopt when it was deleted, or when the row of its
// id holds another file type or code (another row that took the id over).
std::optional<Recordset> KerenKlaliNow(const QString& mainPath, const HeldRow& held);

}  // namespace gvia
