#pragma once

#include <QList>

#include "schema/builders/TableBuilder.h"

// The tables of the exchange with the banks that collect through the office.
//
// - The office database (ctx().paths.MainMdbPath): BANK_11, the tie of an internal file of
//   type 77 to the bank's file, and ADV_00, the office's sender details for the bank. The
//   office database's build makes them complete; the bank set-up (shell/BankSetup) makes them
//   complete too, with the principal kinds and principal sums of bank files.
// - The bank exchange database (ctx().paths.AdvBankMdbPath): what the bank's message files
//   bring (BANK_01 header, BANK_02, BANK_11, BANK_31, BANK_41, BANK_51, BANK_91 trailer, the
//   reception log LOG_ARV, the files received, BANK_RECV_FILES, and the lines they brought that
//   were not filed, BANK_RECV_LEFT_OUT), and the staging tables of
//   the status file sent back to the bank (ADV_00 to ADV_60). A staging table holds its
//   record's fields as texts already at their widths, in the record's order: a line is the
//   row's columns joined in table order.
// - The Arab bank's export database (ctx().paths.ArbBnkMdbPath): the seven ARB tables, whose
//   design is the layout of the export file's detail records (the first column, NUMTIK, stays
//   out of the record; every other column is written in table order by its type, a text column
//   at its declared size), and ARBBANK, the office's details for that bank.

namespace gvia {

// --- The office database ----------------------------------------------------------------------
const TableDecl& bank11Table();
const TableDecl& adv00Table();
const TableDecl& sogKerenTveaTable();
const TableDecl& kranotTveaTable();

// --- The bank exchange database ---------------------------------------------------------------
// Every table, in building order: the received tables, LOG_ARV, BANK_RECV_FILES,
// BANK_RECV_LEFT_OUT, then ADV_00
// to ADV_60.
const QList<TableDecl>& advBankTables();
// One of them by name.
const TableDecl& advBankTable(const QString& name);

// --- The Arab bank's export database ----------------------------------------------------------
// ARBTIK, ARBSUM, ARBHAIAV, ARBKRN, ARBMINHA, ARBTN, ARBTNZC, ARBBANK.
const QList<TableDecl>& arbBankTables();
const TableDecl& arbBankTable(const QString& name);

// --- The bank set-up's action-code source -------------------------------------------------------
// BANK_SOGPEOLA.db beside the office database: its table SOGPEOLA has the office table's
// columns in their order, and the bank set-up copies its type-77 rows into the office.
QString bankSogPeolaPath(const QString& mainPath);
const TableDecl& bankSogPeolaTable();
// Creates the source's table with the codes the program itself uses (bankActionCodes) when
// the source has no such table, in one transaction. A table the source has is the office's
// (it may hold the bank's full list): it only gains the program's codes it lacks (by list and
// code), and no row of it is changed or removed.
void BuildBankSogPeolaSource(const QString& path);
// An office that has set up its bank files (its SOGPEOLA holds type-77 codes) gains the
// program's bank codes it lacks, so that an action the conversion into bank files gives counts
// as the ordinary action did; its own rows are left as they are. One transaction.
void AddMissingBankCodes(const QString& mainPath);

// Makes both bank databases complete, creating a missing file and its folder: every missing
// table is created and every missing field added; rows are kept. Each table is built in its
// own transaction; a table that fails does not keep the others from being built, and the
// first failure is rethrown at the end. The action-code source is created when missing, and
// it and the office's type-77 codes gain the program's codes they lack.
void BuildBankDatabases();

}  // namespace gvia
