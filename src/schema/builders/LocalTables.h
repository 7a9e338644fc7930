#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include "schema/builders/TableBuilder.h"

// The workstation's own database (LOCAL.db in the workstation folder, ctx().paths.LocalMdbPath):
// its folder settings, its print settings, the work tables of the revaluation screens and the
// scratch tables that reports empty and fill before every run.
//
// Every builder throws GviaError when it fails; what it built before the failure is kept and
// the failing table is left as it was (each table is built in one transaction).

namespace gvia {

// Every table of LOCAL.db, in the order BuildLocalTables builds them.
const QList<TableDecl>& localTables();
// One of them by name (the reports that fill a scratch table use its declaration).
const TableDecl& localTable(const QString& name);

// Makes LOCAL.db complete: creates the file (and its folder) when the workstation has none,
// creates every missing table and adds every missing field. Rows are kept, also in the
// scratch tables. Called at start-up and by the local fix runner.
void BuildLocalTables();

// ---- Report scratch tables: dropped and created again, empty, on every call.
void BuildSherokhTmp();
void BuildDohTikimPneme();
void BuildTikimMotaam2();
void BuildTikCompare();
void BuildTikimByPeloa();
void BuildTofisToMany();
// SHEROKH_TMP, then DOH_TIKIMPNEME; the second is built even when the first fails.
void BuildLocalScratchTables();

// Puts the rows (values in the order of the table's declared fields) in place of a scratch
// table's rows, in one transaction: the table is dropped and created anew (DOH_BY_TNHSH, which
// is kept, is completed and emptied instead). A text longer than its field is cut to the
// field's width; returns how many were cut. A failure leaves the table as it was.
int FillScratchTable(const QString& table, const QList<QVariantList>& rows);

// ---- Settings and work tables.
// Creates FOLDERS when missing and adds the folder fields it lacks; its row is kept. Creates
// LOCAL.db when the workstation has none.
void BuildFolders();
// The data root of an older installation whose only folder setting is DIR_MAIN (the data root
// followed by "Main"): the folder that holds it, ending with '/'.
QString GetDataRootDir(const QString& dirMain);
// Drops and creates SHEROKH_TABLE and SHEROKH_DETAILS, both empty, together.
void CreateLocalSherokhTables();
// The calculations the workstation's calculator keeps in SHEROKH_TABLE (0 without the table):
// what CreateLocalSherokhTables would delete.
int LocalSherokhCalculations();
// Creates the local KRANOT_KATZOV when missing; an existing table is left as it is.
void CreateLocalKranotKatzov();
// Creates DOH_BY_TNHSH when missing and adds the fields it lacks; its rows are the caller's.
void BuildDohByTnhsh();
// Drops and creates HODAOT_TO_AIMDA, empty, in the given database.
void BuildHodaotToAimda(const QString& path);

}  // namespace gvia
