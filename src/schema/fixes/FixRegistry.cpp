/*
 * Keeps a ledger of numbered fixes in each database's FIXES table. Reads and updates find their
 * row through findRow; where there is none, a function inserts one, does nothing or answers false.
 * IsFixDone registers and counts a pending number, and MarkFixDone later turns that same row to
 * done. FIXES must exist before these calls, except for CreateFixesTable and recordFixDone, which
 * create it when missing.
 */
#include "schema/fixes/FixRegistry.h"

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

const TableDecl& fixesTable() {
  static const TableDecl t = {
      u"FIXES"_s, {intField(u"FIX_CODE"_s), textField(u"FIX_NAME"_s, 50), boolField(u"FIX_STATUS"_s)}, {}};
  return t;
}

void CreateFixesTable(const QString& path, bool exists) {
  if (exists) return;
  BuildTable(path, fixesTable());
}

namespace {

// The registry row of a number: its row id and status, or an invalid row id.
struct RegistryRow {
  QVariant rowid;
  bool done = false;
};

RegistryRow findRow(const Database& db, int number) {
  // Should a number have several rows, the lowest rowid decides, so reads and updates agree on one
  // row. A null status reads as 0, pending.
  const Recordset rs =
      db.query(u"SELECT rowid, FIX_STATUS FROM FIXES WHERE FIX_CODE = ? ORDER BY rowid LIMIT 1"_s, {number});
  if (rs.recordCount() == 0) return {};
  return {rs.value(0), rs.value(1).toInt() != 0};
}

}  // namespace

bool IsFixDone(const QString& path, int number, const QString& caption) {
  const Database db = Database::open(path);
  const RegistryRow row = findRow(db, number);
  if (row.rowid.isValid() && row.done) return true;
  if (!row.rowid.isValid())
    db.exec(u"INSERT INTO FIXES (FIX_CODE, FIX_NAME, FIX_STATUS) VALUES (?, ?, 0)"_s,
            {number, caption.left(50)});
  // Counts a number already registered as pending too, not just a new one; runFixes watches this
  // counter for its notices.
  ++ctx().fixes.PendingFixCount;
  return false;
}

void MarkFixDone(const QString& path, int number) {
  const Database db = Database::open(path);
  const RegistryRow row = findRow(db, number);
  // Without a row nothing is written, so the number must have been registered first.
  if (row.rowid.isValid()) db.exec(u"UPDATE FIXES SET FIX_STATUS = 1 WHERE rowid = ?"_s, {row.rowid});
}

void recordFixDone(const QString& path, int number, const QString& caption) {
  CreateFixesTable(path, TableExists(path, u"FIXES"_s));
  const Database db = Database::open(path);
  const RegistryRow row = findRow(db, number);
  if (row.rowid.isValid())
    db.exec(u"UPDATE FIXES SET FIX_STATUS = 1 WHERE rowid = ?"_s, {row.rowid});
  else
    db.exec(u"INSERT INTO FIXES (FIX_CODE, FIX_NAME, FIX_STATUS) VALUES (?, ?, 1)"_s,
            {number, caption.left(50)});
}

bool fixStatus(const QString& path, int number) { return findRow(Database::open(path), number).done; }

bool fixRegistered(const QString& path, int number) {
  return findRow(Database::open(path), number).rowid.isValid();
}

}  // namespace gvia
