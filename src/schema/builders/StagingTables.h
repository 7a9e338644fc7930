#pragma once

#include <QList>

#include "schema/builders/TableBuilder.h"

// The ten staging tables of the main database in which a request to open execution files is
// gathered before it is written out. Seven of them are declared from the outgoing records
// (formats/RequestLayouts): a column for each field, as wide as the field, beside the columns
// that place a row in its file; PTIHA_TIK also keeps the file's sending key, which is not
// written.
//
// Each builder makes its table complete in ctx().paths.MainMdbPath: it creates the table when
// missing and appends the fields it lacks, in one transaction; rows are kept. It decides for
// itself whether the table exists. A failure throws GviaError.

namespace gvia {

// The ten declarations, in building order.
const QList<TableDecl>& stagingTables();

void CreateTablePtihaTik();
void CreateTablePtihaZoci();
void CreateTablePtihaHiav();
void CreateTablePtihaShtar();
void CreateTablePtihaPskdin();
void CreateTablePtihaMshknt();
void CreateTablePtihaRekhev();
void CreateTablePtihaMkrkin();
void CreateTablePtihaKeren();
void CreateTablePtihaKatzov();

// All ten, in order; a table that fails does not keep the others from being built, and the
// first failure is rethrown at the end.
void BuildStagingTables();

}  // namespace gvia
