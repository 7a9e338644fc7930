#pragma once

#include <QString>

#include "schema/builders/TableBuilder.h"

namespace gvia {

// FIXES: the registry of the numbered fixes carried out on a database. One row per number
// that a pass has reached: FIX_CODE, FIX_NAME (the caption when first registered) and
// FIX_STATUS (true once the fix is done; false while it is pending).
const TableDecl& fixesTable();

// Creates FIXES when the flag says it is missing; otherwise does nothing.
void CreateFixesTable(const QString& path, bool exists);

// True when the fix is done. A number met for the first time is registered, pending, with
// its caption; every answer of false counts one in PendingFixCount.
bool IsFixDone(const QString& path, int number, const QString& caption);

// Marks the fix done.
void MarkFixDone(const QString& path, int number);

// Registers the number as done (creating FIXES when missing) without counting it pending:
// for work outside the lists that a database records once.
void recordFixDone(const QString& path, int number, const QString& caption);

// Whether the registry shows the fix done, without registering or counting it.
bool fixStatus(const QString& path, int number);

// Whether the registry holds the number at all (done or pending), without registering it.
bool fixRegistered(const QString& path, int number);

}  // namespace gvia
