#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "schema/builders/TableBuilder.h"

namespace gvia {

// A table with the fixed rows it receives when it is created.
struct SeededTable {
  TableDecl table;
  QStringList seedFields;
  QList<QVariantList> seedRows;
};

// Makes one table complete: a missing table is created with its fields, its named indexes
// and its fixed rows, in one transaction; an existing table gains the fields it lacks and
// keeps its rows and indexes (the index rebuild adds missing indexes).
void buildSeededTable(const QString& path, const SeededTable& table);

// Views the office's screens read as stored queries, by name and SELECT text.
struct ViewDecl {
  QString name;
  QString select;
};
// Creates the view when the database has no table or view of that name.
void buildView(const QString& path, const ViewDecl& view);

// --- Declarations of the Main database ---------------------------------------------------

// The internal register's own tables, the code tables and the rule tables that every
// office's Main database holds from its first day. Each carries the fields the system
// reads and writes, in their stored order.
const QList<SeededTable>& mainBaseTables();
// One of them by name.
const TableDecl& mainBaseTable(const QString& name);
// The stored queries of the Main database.
const QList<ViewDecl>& mainViews();
// The price indices and the court-interest periods (MADAD.db).
const QList<SeededTable>& madadTables();

// Tables that the start-up check and the numbered fixes build.
const TableDecl& informTable();
const TableDecl& checksTable();
const TableDecl& meshkntTable();
const TableDecl& mikarkinTable();
const TableDecl& rchvTable();
const TableDecl& docsTable();
const TableDecl& sogDocTable();
const TableDecl& remarksTable();
const TableDecl& remarkFilesTakenTable();
const TableDecl& listRowsTakenTable();
const TableDecl& actionsCopiedTable();
const TableDecl& tikimTable();
const TableDecl& lakohTable();
const TableDecl& kranotKatzovTable();
const TableDecl& sherokhTableMain();
const TableDecl& sherokhDetailsMain();
const TableDecl& sogKerenKatzovTable();
const TableDecl& sogTveaTable();
const TableDecl& tavlatBankAhozimTable();
const TableDecl& kranotKlaliTable();
const TableDecl& sogKerenKlaliTable();
const TableDecl& aimdaTable();
// The wrong password tries still counted: one row for each workstation that has any (AIMDA
// its code) and one for the office as a whole (AIMDA "*"), with the moment of the last one.
const TableDecl& loginTriesTable();
// The Execution Office's index, exchange-rate and interest rows in KONT_TV.db, as the import
// of its code-table file writes them; the interest series are the rows of TABLE_NUM "0027".
const TableDecl& madadRibitTable();
// The six tables of KONT_TV.db that the import of TAB.DAT rebuilds, in the order of its groups:
// TABLES1, MADAD_RIBIT, SCHAT, GORMIM, MHIR_MSIRA, Gormim_Zoci3.
const QList<TableDecl>& tabDatTables();
// The saved revaluations of the revaluation screen: one row per saved revaluation
// (SHEROKH_SAVES), its periods (SHEROKH_S_TABLE) and its detail lines (SHEROKH_S_DETAILS),
// joined by S_NUM.
const QList<TableDecl>& sherokhSavesTables();
// A code table of two-character codes and twenty-character names.
TableDecl codeNameTable(const QString& name);

// --- The start-up check -----------------------------------------------------------------

// A table the start-up check could not make complete.
struct TableBuildFailure {
  QString table;
  int number = 0;
  QString description;
};

// Creates the base tables and views of the Main database that are missing.
void BuildMainBaseTables(const QString& path);
void BuildMadadTables(const QString& path);

// The check of Main.db at every login: the base tables first, then INFORM, CHECKS, MESHKNT,
// MIKARKIN, RCHV, DOCS, SOG_DOC, REMARKS, the bank tie tables BANK_11 and ADV_00 and
// LOGIN_TRIES, each made complete on its own, the workstation rows of an office that has none,
// and the active status of files stored without one. A table that fails is listed and the next
// one is still built.
QList<TableBuildFailure> BuildMainTables();

void CreateTableInform();
void CreateTableChecks();
void CreateTableMeshknt();
void CreateTableMikarkin();
void CreateTableRchv();
void CreateTableDocs();
void CreateTableSogDoc();
void CreateTableRemarks();

// --- Builders of the numbered fixes -------------------------------------------------------
// They throw on failure, so the fix that calls them rolls back and stays pending.

// Main fix 1: the balance and claim fields of TIKIM, the fixed-sum principal tables and
// the Main copies of the revaluation tables, the client's power of attorney, and a few
// code rows. The action codes an older edition shipped (034 among the expenses of the ordinary
// types, unless actions use it; the name of 086) are tidied only the first time the fix is
// carried out on the database, never when the fixes viewer marks it to run again.
void BuildBasicTables(bool firstTime);

void CreateTableTavlatBankAhozim();
// Drops SHEROKH, SHEROKH_GROUP, SHEROKH_TABLE and SHEROKH_DETAILS from Main when present.
void DropOldSherokhTables();
void CreateTableKranotKlali();
// Gives every general file type (code 9 or more, except 77) without a principal kind the
// kind "01" "קרן חוב".
void AddKerenKlaliPerSogTik();
void BuildAimdaFields(const QString& path);
// The workstations an office starts with: an AIMDA without a row gets the rows "01" to "20",
// unnamed, for the office to name (a row named is offered at the login). A table that has rows
// keeps them as they are: the program never adds or deletes a workstation of its own accord.
inline constexpr int kWorkstationRows = 20;
void AddWorkstationRows(const QString& path);
// Files stored without a status (TIKIM.SIMON1 Null or blank) get "0", the active status the
// file window shows for them, so that every selection by status finds them. Files imported
// before every new file was given a status are the ones it meets; nothing else of the row, and
// no file with a status, is written. One transaction; a second run finds nothing to do.
// It runs at every start: the files without a status are found through an index that holds
// them alone (TIKIM$NoStatus, made at the first start that lacks it), so a start reads no
// more of a large office than of a small one, and takes the office's write lock only when
// there is a file to write.
void SetEmptyFileStatusActive(const QString& path);
// The files SetEmptyFileStatusActive gives a status, as a condition on TIKIM.
QString FileWithoutStatusSql();
void AddAimdaField(const QString& path, const QString& table);
void CreateCodeNameTable(const QString& path, const QString& table);
// Creates the three tables of saved revaluations when missing; existing ones are left as
// they are.
void CreateTablesSherokhSaves();

}  // namespace gvia
