#pragma once

#include <QString>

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

// Adds an action code to SOGPEOLA and returns the code it was added under: the given one when
// it is free, else the highest numeric code plus one ("000"). An empty SOGPEOLA gains nothing
// and the given code is returned.
QString AddSogPeola(const QString& code, const QString& sogTik, const QString& name, double autoScom,
                    const QString& hovaZcot, const QString& hatakh);

// Every action with a negative amount whose code has the given kind (SOGPEOLA.HATAKH) takes
// the given code and the amount's absolute value.
void MovePeolotNegToCode(const QString& hatakh, const QString& code);

// The default rows of the diary kinds ("00" to "05") and diary states ("0" to "3"); a table
// that holds any row is left as it is.
void FillSogDiary(const QString& path, const QString& table);
void FillSogDiaryStatus(const QString& path, const QString& table);

// The proceedings database: AlichMdbPath, or the communication database when the office keeps
// its proceedings there.
QString alichDatabasePath();

}  // namespace gvia
