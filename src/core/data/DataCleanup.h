#pragma once

#include <QString>
#include <QStringList>

// Data repairs and default rows that the menus, the execution-office file card and the main
// database's fix list run.

namespace gvia {

// Removes the repeated proceedings (ALICH, in the proceedings database) or decisions
// (HAHLATA, in the communication database) of one execution-office file, in one transaction.
// The rows are taken in the order of their number (NUM, BAK_NUMR) and each is compared with
// the row before it in every field but the mark SIMON, a Null reading as an empty text; of
// equal rows the first stays. The mark SIMON of every row of the file ends Null. Returns the
// number of rows deleted.
int AlichDelDoubleRecs(const QString& tikNum);
int HahlataDelDoubleRecs(const QString& tikNum);

// Adds an action code to the list of SOGPEOLA of the file type given and returns the code it was
// added under: the given one when that list does not hold it, else the list's highest numeric
// code plus one ("000"). An empty SOGPEOLA gains nothing and the given code is returned.
QString AddSogPeola(const QString& code, const QString& sogTik, const QString& name, double autoScom,
                    const QString& hovaZcot, const QString& hatakh);

// Writes each action code's class (SOGPEOLA.Hatakh) as the class of the list it names
// (ActionClassOf): a class an earlier code window stored as typed ("TS", "ts ") counted in no
// total, so the payments, fees and expenses under its code were left out of every balance. A
// class that names none of the list is left as it is. One transaction; returns the rows changed.
int AlignActionClasses(const QString& mainPath);

// What moving the negative actions of a class did.
struct NegativeActionsMove {
  int moved = 0;
  QStringList filesLeft;  // files whose action list has no code of the class to move to
};
// Every action with a negative amount whose code has the class `hatakh` (SOGPEOLA.HATAKH) in
// the action list its own file reads (ActionListType of its type) takes that list's code of the
// class `toHatakh` and the amount's absolute value, in one transaction: `code` when the list
// holds it in that class, else the list's lowest code of the class. A code's class in another
// list never counts, and an action never takes a code its file's list lacks: the file whose list
// has no code of `toHatakh` keeps its actions as they are and is named in filesLeft.
NegativeActionsMove MovePeolotNegToCode(const QString& hatakh, const QString& toHatakh, const QString& code);

// The default rows of the diary kinds ("00" to "05") and diary states ("0" to "3"); a table
// that holds any row is left as it is.
void FillSogDiary(const QString& path, const QString& table);
void FillSogDiaryStatus(const QString& path, const QString& table);

// The proceedings database: AlichMdbPath, or the communication database when the office keeps
// its proceedings there.
QString alichDatabasePath();

}  // namespace gvia
