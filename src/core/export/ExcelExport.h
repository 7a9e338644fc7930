#pragma once

#include <QString>
#include <QVariantList>

#include "core/data/Recordset.h"

namespace gvia {

// Excel workbooks (.xlsx) written from the office's databases. Values are written as
// values: numbers as numbers, stored dates as dates shown dd/mm/yyyy, everything else as
// text, so a text that begins with "=" stays text and is never taken for a formula.

// The workbook name for a path given with the older ".xls" extension: ".xlsx".
QString ExcelFileName(const QString& path);

// Writes every row of a table or query of the database into a new workbook: the field
// names on the first row, then one row per record, on a sheet of the given name. A file of
// the same name is replaced; when writing fails no file is left. Returns the path written
// (the given one, with ".xls" become ".xlsx").
QString ExportTableToExcelFile(const QString& excelPath, const QString& sheetName, const QString& dbPath,
                               const QString& source);

// Writes the rows of the query (values bound in order) into a new workbook at the path:
// the field names on the first row (counted from 1) in bold on a light-yellow fill, wrapped,
// with black borders and columns 10 wide, then one row per record. Returns the number of
// the row after the last one written (first row + 1 + the number of records).
int WriteQueryToExcelFile(const QString& xlsxPath, int firstRow, const QString& dbPath, const QString& sql,
                          const QVariantList& params = {});
// The same for rows already read.
int WriteRowsToExcelFile(const QString& xlsxPath, int firstRow, const Recordset& rows);

}  // namespace gvia
