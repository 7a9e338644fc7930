#pragma once

#include <QString>
#include <QStringList>

#include "core/data/Recordset.h"

// The texts that the execution-office file card shows beside its lists, formed from a loaded
// file: the general tab's values, the judgment, an information item, the main parties and the
// office's line on the account sheet. Nothing here touches a widget or shows a message.

namespace gvia {

struct TikCardData;

// The general tab. An empty text leaves its label as designed.
struct TikGeneralTexts {
  QString tik[16];  // by label index: number, kind, opening date, status, fee kind, sums, lawyer
  QString closeDt;  // the closing date; empty while the file is open
  QString closeReason, closeSum;
  QString ikuvKsfA, ikuvKsfS, ikuvDt;  // the withheld sums and their date
};
TikGeneralTexts GeneralTexts(const TikCardData& d);

// The judgment frame by label index (0 to 8): court, file, year, date, code, temporary
// attachment ("כן"/"לא"), court file kind, the court's text and the code's text. All empty
// without a judgment.
QStringList JudgmentTexts(const TikCardData& d);

// The first party of a list (creditor or debtor 01) as "last first"; empty for an empty list.
QString firstPartyName(const Recordset& parties);

// The labels of one information item by index (0 to 15): address, entry and exit, employer,
// employment status, bank account, the income dates and the status's text.
QStringList MeidaTexts(const Recordset& meida);

// The office's line on the account sheet when the office is the creditor's lawyer of the file
// ("עו'ד מייצג זוכה - " and its name); empty otherwise.
QString OfficeLawyerLine(const Recordset& tik);

}  // namespace gvia
