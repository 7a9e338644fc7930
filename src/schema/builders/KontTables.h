#pragma once

#include <QList>
#include <QString>

#include "schema/builders/TableBuilder.h"

// The communication database (ctx().paths.KontMdbPath): the office's mirror of its
// execution-office files, filled from the mail the Execution Office sends, and the bookkeeping
// tables and switches that decide which received files are the office's own.
//
// Every builder works on an existing database (a missing file is error 3024) and throws
// GviaError when it fails; each table is built in one transaction, so a failing table is left
// as it was.

namespace gvia {

// Every table of the communication database, in the order BuildKontTables builds them.
const QList<TableDecl>& kontTables();
const TableDecl& kontTable(const QString& name);

// Makes the communication database complete: creates every missing table, adds every missing
// field and gives a new KVUTSOT its default group. Rows are kept.
void BuildKontTables();

// Creates IDLIST when missing.
void CreateTableIdList();
// The switches of INFORM. Each makes INFORM complete (every declared field), so the table is
// created when missing.
void AddInformIdListFields();
void AddInformZociName();
void AddInformMultiKont();
// Creates BYLISHKALIST when missing.
void CreateTableByLishkaList();
// Creates MEIDA when missing and adds the fields it lacks.
void CreateTableMeida();
// Creates KVUTSOT when missing (an existing one keeps its rows) and gives an empty table the
// group "00" "כללי", in one transaction.
void CreateTableKvutsot();
// Makes AV, REMARKS2, REMIND and INFORM complete; a second run changes nothing.
void BuildKontTablesAndFields();
// Drops and creates TIKIM_TO_ZOCI, empty, in the given database.
void BuildTikimToZoci(const QString& path);

}  // namespace gvia
