#pragma once

// The repair boxes that rewrite rows the office typed, run on demand as the system-repair form
// runs them; a deed's details in a mortgage file; the bank interest table the office keeps for
// principals revalued by a bank's rates; and the printed figures checked for the files a step
// changed: the account statement's page and the reports' rows over the file.

#include <QDate>
#include <QString>

#include "OfficeOperations.h"

namespace gvia::sim {

// The generator of one of these steps, drawn among the others by anyStep.
rc::Gen<StepPtr> anyRepairStep(const Model& model);

// The office's bank interest table, typed in the bank tables' windows when the office is made:
// its code and the text its pickers show ("01-בנק לאומי").
QString bankTableItem();
void setUpBankTable(const QString& mainPath);

// The figures printed over the files whose model the step changed (or added): the account
// statement's rows and totals, the general files report's row and the judgment files report's
// rows, against the model and the card. Empty when all agree.
QString touchedFilesDiffer(const Model& before, const Model& after);

// Whether the office's file is the one a laptop's copy of it holds, as the copy back tells
// it: by the same receipt date, or by one the office took since from an opening both hold under
// its number and on its day.
bool laptopKnowsFile(const SimFile& office, const SimFile& laptop);

// Steps with their values given, for the sequences kept from the faults found.
StepPtr runReceiptDates();
StepPtr runNoHozlpDeletion();
StepPtr runOpeningFeeMove();
StepPtr runProceedingSwitch();
// The deed window of a type 08 file: its kind (1 to 3), number, date and sum, and its method
// with the months and percent the method asks for (the bank table for method 2).
StepPtr setDeed(const QString& tik, int kind, const QString& number, qint64 thousandths, const QDate& date,
                int method, int months, double percent);

}  // namespace gvia::sim
