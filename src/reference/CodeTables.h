#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/ListColumn.h"
#include "core/data/Recordset.h"

// The tables of the code-tables editor and the rules of its actions: which rows are reserved,
// the code proposed for a new row, and the delete, which refuses a code that rows still use.

namespace gvia {

// The dialog that adds or updates a row of a table.
enum class CodeDialog { Code, CodePeola, Madadim, TavlatBank, AhozRebit, SogKerenKlali, CourtPeriods };
enum class CodeDatabase { Main, Madad, Kont };

struct EditorTable {
  int position = 0;  // 1 to 13, the place in the editor's list
  QString caption;   // the list caption, without its number
  CodeDatabase database = CodeDatabase::Main;
  QString table;   // the table whose rows are edited and deleted
  QString select;  // the grid's rows, with the edited table's rowid as "rowid"
  QList<ListColumn> columns;
  QString codeField;     // the grid field of the row's code ("CODE", "SOGPEOLA.CODE")
  QString reservedCode;  // never updated or deleted; empty when none
  CodeDialog dialog = CodeDialog::Code;
};

// The editor's tables in list order.
const QList<EditorTable>& editorTables();
// The table at a list position (1 to 13).
const EditorTable& editorTable(int position);
// What a picker whose list is empty says: where the table's list is filled (its place in the
// code-tables window).
QString EmptyListNotice(const QString& table);
// "n - caption": the list text, the grid caption and the dialogs' table label.
QString numberedCaption(const EditorTable& table);
// The database file of a table under the current paths.
QString editorPath(const EditorTable& table);
// The rows as the grid shows them, in the table's order.
Recordset OpenEditorTable(const EditorTable& table);

// The code proposed for a new row after the stored codes (in code order): "01" for none, the
// highest plus one, and once 99 is taken the lowest free code; empty when all of 01 to 99 are
// taken.
QString ProposeNextCode(const QStringList& codesInOrder);
// The codes of the grid's rows, in the grid's order.
QStringList codesOf(const EditorTable& table, const Recordset& rows);

// Whether the current row holds the table's reserved code.
bool HoldsReservedCode(const EditorTable& table, const Recordset& rows);

// What keeps a code from being deleted: the Hebrew reason when rows still use it.
std::optional<QString> CodeInUse(const EditorTable& table, const Recordset& rows);

// What keeps a general principal kind (its file type and code) from being deleted: the Hebrew
// reason when principals of files of that type still name it.
std::optional<QString> KerenKlaliInUse(const QString& mainPath, const QString& sogTik, const QString& code);

enum class DeleteOutcome { Deleted, NotFound, InUse };
struct DeleteResult {
  DeleteOutcome outcome = DeleteOutcome::NotFound;
  QString reason;  // for InUse
};
// Deletes the current row of the grid from its table, refusing a code still in use.
DeleteResult DeleteEditorRow(const EditorTable& table, const Recordset& rows);

// The refusal of a code whose name was left empty.
inline const QString kCodeWithoutName = QStringLiteral("לא הכנסת תיאור לקוד , נסה שוב !");
// The save of a plain code row (CODE written "00", NAME): a new row, or the row with the id
// when updating. A code needs its name, and "00" (no code) is refused. A refused save gives its reason and writes nothing.
// A file type saved (SOGTIK) gets, in the same transaction, the starter action list its files
// read when it has none (AddStarterActionList).
struct CodeSave {
  std::optional<qint64> rowid;
  QString refusal;
  bool ok() const { return refusal.isEmpty(); }
};
CodeSave SaveCodeRow(const PickTable& table, std::optional<HeldRow> update, const QString& code,
                     const QString& name);

}  // namespace gvia
