#pragma once

#include <QString>
#include <QStringList>

namespace gvia {

class Recordset;

// Small look-ups many windows share, on the office database (MainMdbPath) or the
// communication database (KontMdbPath). Database failures are thrown to the caller.

// AIMDA_NAME of the workstation; empty when there is no such workstation or no name.
QString GetAimdaName(const QString& aimdaCode);

// LAKOHNUM of the internal file; "000000" when there is no such file or no client.
QString GetLakohNumOfTik(const QString& tikNum);

// The lawyer a file's papers name (its letters, templates, forms and requests): FileLawyerRow
// over the office database (`mainPath`, MainMdbPath when empty), the ADVOCATE row of the file's
// own lawyer or, for a file that names none, of the office's lawyer. Empty when no row holds him.
QString FileLawyerNumber(const QString& storedAodNum, const QString& mainPath = {});
// The office's lawyer (OfficeLawyerRow) over the office database: the lawyer new files, imports,
// transfers and diary entries of no file take. Empty when the office's data names none.
QString OfficeLawyerNumber(const QString& mainPath = {});
// Whether a stored lawyer number names no lawyer: empty, blanks or all zeros.
bool NamesNoLawyer(const QString& aodNum);

// The client's last name, then a blank and the first name when there is one; empty when
// there is no such client.
QString GetLakohName(const QString& lakohNum);

// The text of a proceeding kind (list 0009 of TABLES1), as stored; empty when missing.
QString GetSogAlichTeur(const QString& code);

// The items of the account-transaction code filters (list 0006 of TABLES1) in code order:
// code, "-", text.
QStringList KodTnuaItems();

// True when the internal file has at least one action with the code.
bool TikHasPeola(const QString& tikNum, const QString& codePeola);

// Whom the office represents in the execution-office file on which the list stands. The row
// carries TIK.NUM, OD_NUM, ZOCI.L_NAME and ZOCI.F_NAME. The office's own file (OD_NUM is its
// sender number): "הזוכה בתיק - " and the creditor's name. Another office's file: the debtors
// whose lawyer is the office, in number order, each "חייב : " number " - " last name, first
// name, followed by " ,", the final comma dropped. Empty for no row or no OD_NUM.
QString GetTZociHiavText(const QString& odNum, const Recordset& filesList);

}  // namespace gvia
