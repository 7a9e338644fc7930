#pragma once

#include <QString>
#include <QVariant>

#include "actions/ActionRecord.h"
#include "core/data/Recordset.h"

// The lists the internal file card shows for one file: its creditors, debtors, actions and
// diary entries, and the small rules the card applies while loading them. Every value from
// the user is bound.

namespace gvia {

// The action-code group of a file type: files whose type, read as a number, lies from 1 to 7
// use the codes of group "01"; any other file the codes of its own type.
QString ActionCodeGroup(const QString& sogTik);

// The creditors (ZOCIM) or debtors (HIAVIM) of a file in number order.
Recordset CardParties(const QString& path, const QString& table, const QString& tikNum);
// The file's actions whose code exists in the file type's action-code group, with the code's
// name, class and debit/credit letter, by date and then by number.
Recordset CardActions(const QString& path, const QString& tikNum, const QString& sogTik);
// Every diary entry of the file (of every workstation) with its lawyer's names and its court
// (CourtCode, empty when the court is not in SOGBITMISHPT), by date and time.
Recordset CardDiary(const QString& path, const QString& tikNum);

// The number a new action of the file gets is the actions ledger's NextActionNumber.

// The principal-sum frame the card shows for a file type: "FrameChecks" for 1, "FrameKranot"
// for 2 to 6, "FrameKranotKazov" for 7 and "FrameKranotTvea" for any other type.
QString PrincipalFrameOf(const QString& sogTik);

// The status text of a file's SIMON1 (Null is "פעיל"); a value outside the list gives "".
QString StatusTextOf(const QVariant& simon1);

// Deletes one action of the file, or one diary entry by its number; nothing else is touched
// and no other row is renumbered.
void DeleteAction(const QString& path, const QString& tikNum, const QString& numInTik);
void DeleteDiaryEntry(const QString& path, qint64 num);

}  // namespace gvia
