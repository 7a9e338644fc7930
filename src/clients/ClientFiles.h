#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "clients/FileBalance.h"
#include "core/data/Recordset.h"
#include "files/TikRecord.h"

// The client-centred queries: the files of a client chosen on the files-of-client screen, with
// their balances computed and stored in TIKIM, the rows of that report, the bills and cheques
// of a client's files, and the client list and phone book.

namespace gvia {

// The status text of a stored SIMON1; nullopt for a position outside the list.
std::optional<QString> statusText(const QString& simon1);

// What the files-of-client screen selects.
struct ClientFilesFilter {
  QString lakohNum;
  QString fromTik = QStringLiteral("000000");  // typed, padded to six digits
  QString toTik = QStringLiteral("999999");
  QString kishor;                     // the link number; empty: any
  std::optional<int> status;          // a position of StatusTik; none: any
  std::optional<bool> openedAtHozlp;  // true: opened at the Execution Office; false: not
  QDate fromDate, toDate;             // range of the date received (both inclusive)
};

// Whether the range of the date received is the screen's whole range (IsWholeDateRange): then a
// file without a date received is selected too.
// A narrower range cannot tell whether such a file is inside it and leaves it out.
bool TakesUndatedFiles(const ClientFilesFilter& filter);
// The files without a date received that a narrower range leaves out although the other
// conditions select them, in ascending number; empty under the whole range.
QStringList UndatedClientFilesLeftOut(const QString& path, const ClientFilesFilter& filter);

// The files the filter selects, in ascending file number, with TikNum and Sog_Tik.
Recordset SelectClientFiles(const QString& path, const ClientFilesFilter& filter);

// Computes the balance of every selected file (a file without a type gets zeros) and stores
// it with the status text in the file's row, in ascending file number, all in one transaction.
// progress is told each file number and the count done. Returns the number of files. With
// `revalue` the balances are revalued to the working date (CalcHeshbon).
int StoreClientFileBalances(
    const QString& path, const ClientFilesFilter& filter, bool revalue,
    const std::function<void(const QString& tikNum, int done, int total)>& progress = {});

// The rows of the files-of-client report: every selected file once, with its lowest-numbered
// debtor (the main debtor "01" when it has one; none for a file without debtors) and its type's
// name, with the balances as stored, ordered by the debtor's name. The status filter is on the
// file's status (SIMON1).
Recordset ClientFilesReportRows(const QString& path, const ClientFilesFilter& filter);

// The bills and cheques of a client's files of type "01", each with its file and its
// lowest-numbered debtor (the main debtor "01" when it has one), ordered by file and bill number.
Recordset LakohChecksRows(const QString& path, const QString& lakohNum);

// The client list (clients only) or the phone book (every row), by sort position 0 to 4:
// number, last and first name, ID, town, telephone.
QString LakohListSql(bool phoneBook, int sortPosition);

// The find of the lists: the first row after `after` (-1: from the first row) whose field
// (0 number, 1 last name, 2 first name, 3 ID, 4 town, 5 telephone) is equal to or after the
// text in text order, a number typed in digits padded to six first; the ID must be the same
// number (IdentityKey). -1 when none.
int FindLakohListRow(const Recordset& rows, int field, const QString& text, int after);

}  // namespace gvia
