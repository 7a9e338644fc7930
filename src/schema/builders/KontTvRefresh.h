#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "schema/builders/TableBuilder.h"

// The communication database keeps copies of the Execution Office's code tables and of a few
// reference tables whose masters live in the code-table database KONT_TV.db. A refresh
// replaces chosen copies wholesale by the master tables.

namespace gvia {

// The eight tables a refresh offers, in the order of its list.
const QStringList& kontTvTables();

// A table that could not be copied into one target.
struct KontTvCopyFailure {
  QString table;
  QString target;
  int number = 0;
  QString description;
};

struct KontTvRefreshResult {
  bool sourceFound = false;
  QList<KontTvCopyFailure> failures;
  // Chosen tables that KONT_TV.db does not hold: nothing was copied for them.
  QStringList missing;
  // Chosen tables that KONT_TV.db holds without a row: the office's tables were kept as they
  // were, since a copy would leave them empty.
  QStringList emptyInSource;
  // Every chosen table that KONT_TV.db holds reached every target. A table missing from it
  // is no failure here: the two tables that come ready-made are missing from a KONT_TV.db
  // built from TAB.DAT alone, and the code-table fix would otherwise never be done.
  bool ok() const { return sourceFound && failures.isEmpty(); }
};

// The declaration a table is copied by: the tables are made from the program's own
// declarations and only their declared columns are copied, whatever KONT_TV.db holds.
const TableDecl& kontTvTableDecl(const QString& table);

// Whether KONT_TV.db is there.
bool KontTvSourceExists();

// Whether KONT_TV.db holds a row in any of the tables a refresh copies: a new office has the
// file with its tables empty until its first TAB.DAT is taken in.
bool KontTvHoldsCodes(const QString& kontTvPath);

// Makes KONT_TV.db where it is missing, with the tables TAB.DAT is taken into, and adds a
// table or field it lacks, so the first TAB.DAT of a new office and every reader find them.
void BuildKontTvTables();

// The databases a copy goes to: the communication database and, while the office keeps its
// proceedings in a database of their own (MultiKont), that one too.
QStringList kontTvTargets();

// The office's own values of a table that a copy keeps for the rows that stay: the event
// codes' marks of AIROA; none for the other tables.
KeptColumns kontTvKeptColumns(const QString& table);

// Copies one table from KONT_TV.db into every target, each copy in one transaction; a failure
// is added to the result and the next target is still tried. A table missing from KONT_TV.db
// is added to the result's missing tables, one it holds without a row to its empty ones, and
// no target is touched.
void RefreshKontTvTable(const QString& table, KontTvRefreshResult& result);

// Copies the chosen tables. Without KONT_TV.db nothing is copied and sourceFound stays false.
KontTvRefreshResult RefreshKontTvTables(const QStringList& tables = kontTvTables());

}  // namespace gvia
