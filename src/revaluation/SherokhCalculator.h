#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/Recordset.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

// The revaluation calculator's work: its calculations are lines of SHEROKH_TABLE and their
// period lines SHEROKH_DETAILS in the workstation's LOCAL.db, numbered by NUM / NUMLINE. They
// stay there between runs of the program until deleted, saved (which moves them to Main.db)
// or replaced by a saved set.

// ---- The work tables -----------------------------------------------------------------------

Recordset SherokhTableRows();  // every calculation, by NUM
// The detail lines of one calculation by NUMINLINE, or of all by NUMLINE, NUMINLINE.
Recordset SherokhDetailRows(std::optional<int> numLine = std::nullopt);

// The four totals: the sums and revalued totals of the calculations, linkage and interest of
// the detail lines of all calculations.
struct SherokhTotals {
  double scom = 0.0;
  double hatsmada = 0.0;
  double ribit = 0.0;
  double total = 0.0;
};
SherokhTotals SumTotal();

void DeleteAllCalculations();
void DeleteCalculation(int num);

// The number of the next calculation: the highest NUM plus 1, or 1.
int NextSherokhNum();

// ---- One run of the calculator -------------------------------------------------------------

// The calculator's boxes as typed.
struct SherokhRunInput {
  QString sumText;  // the sum and the rate are read by readBoxNumber; empty is 0
  QString startText;
  QString endText;
  QString judgmentText;
  bool linkage = true;         // CheckHtsmda, shown and read for court interest (method 0) only
  bool interest = true;        // CheckRibit
  int method = 0;              // position in ComboHeshov
  QString methodName;          // its text
  bool useJudgment = false;    // CheckIsPsk
  QString bankTableText;       // ComboTvlatBank's text: the code is its first two characters
  QString bankMonthsText;      // MEB_Deribit(2)
  QString rateText;            // MEB_Deribit(0), a percent
  QString compoundMonthsText;  // MEB_Deribit(1)
};

enum class SherokhRunResult {
  Calculated,
  BadDate,             // a date box that is used holds no date of the office's years (badDateBox
                       // says which: 0, 1, 2; refusal why)
  BadNumber,           // the sum (badNumberBox 0) or the rate (1) is no number (refusal why)
  EndBeforeStart,      // "תאריך סיום קטן מ תאריך התחלתי !"
  JudgmentOutOfOrder,  // "תאריך סיום קטן מ תאריך התחלתי או מ-פסק דין !"
};

struct SherokhRunOutcome {
  SherokhRunResult result = SherokhRunResult::Calculated;
  int badDateBox = -1;
  int badNumberBox = -1;
  QString refusal;     // in Hebrew, for a bad date or number
  double value = 0.0;  // the revalued sum
  QList<RevaluationWarning> warnings;  // to tell the user (uncovered days, an index of 0)
};

// Reads the boxes (the sum and the rate by the typed-amount reader), numbers the calculation,
// checks the dates and records one calculation by the chosen method. The linkage and interest
// switches hold the check boxes only during the call.
// Engine errors (months 0, a database failure) are thrown with nothing recorded.
SherokhRunOutcome RunSherokhCalculation(const SherokhRunInput& input);

// Months as the calculator reads them: the leading number, rounded half to even.
int MonthsFromText(const QString& text);

// ---- The printout --------------------------------------------------------------------------

// The lines of the calculations' HTML page, with or without each calculation's detail table.
QStringList SherokhHtmlLines(bool withDetails, const QDate& printDate);
// Writes the page (Windows-1255, lines ended by CR LF) as Sherokh.html in the working folder
// and returns its path. A page that cannot be written is a GviaError.
QString WriteSherokhHtml(bool withDetails);

// ---- Saved sets (Main.db) ------------------------------------------------------------------

Recordset SavedSherokhSets();  // SHEROKH_SAVES by S_NUM
int NextSaveNumber();          // the highest S_NUM plus 1, or 1
// A set number as typed: a whole number of the 32-bit range, else nothing.
std::optional<int> SaveNumberFromText(const QString& text);

enum class SaveResult { Saved, Duplicate, Empty };
// Saves the work tables as set sNum and empties them; with no calculation in them (emptied while
// the save window stood open) nothing is saved and Empty is returned. The number check and the writing of the
// set are one transaction of Main.db, so two workstations never save the same number.
SaveResult SaveSherokhSet(int sNum, const QString& name, const QDate& saveDate, const QString& rem);

// Replaces the work tables with set sNum (one transaction of LOCAL.db).
void LoadSherokhSet(int sNum);

}  // namespace gvia
