#pragma once

#include <QDate>
#include <QSet>
#include <QString>
#include <functional>

#include "core/data/Recordset.h"

namespace gvia {

// The comparison of the office's execution-office files with another office's communication
// database: which of the office's files (unmarked, with a main creditor and a main debtor)
// the other database also holds, kept in the workstation's TIK_COMPARE.

// The order of the office's file list: by file number, by main creditor, by main debtor.
enum class CompareOrder { Tik = 0, Zoci = 1, Hiav = 2 };
// The office's file list: NUM, OPEN_DT, K, ZOCI_LNAME, ZOCI_FNAME, HAIAV_LNAME, HAIAV_FNAME.
Recordset LoadCompareTikim(CompareOrder order);

// The file numbers of another communication database, read without changing it: a database
// of this program (SQLite), or an Access database of the older system (".mdb"). Throws a
// GviaError with a Hebrew message when the file is neither, has no file table or holds no file.
QSet<QString> OtherTikNumbers(const QString& path);

using CompareProgress = std::function<void(int done, int total)>;
// Makes TIK_COMPARE anew with the listed files that the other database holds, in one
// transaction; the other database is read before anything is changed. Returns the rows.
int CompareTikim(const QString& otherPath, CompareOrder order, const CompareProgress& progress = {});
// Removes from TIK_COMPARE every file that the other database also holds, in one transaction.
// Returns the rows left.
int StrikeCommonTikim(const QString& otherPath, const CompareProgress& progress = {});
// The result, by file number; an empty recordset before the first comparison.
Recordset LoadCompareResult();

// Writes the result as a workbook "רשימת תיקים בהשוואה dd-MM-yyyy.xlsx" in the working folder
// (one sheet "רשימת תיקים", replacing a workbook of the same day) and returns its path.
QString ExportCompareResult(const QDate& workDate);

}  // namespace gvia
