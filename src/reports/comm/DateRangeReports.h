#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "core/data/Recordset.h"
#include "core/report/Report.h"

// The two reports of the date-range dialog over the communication database: the notice lines
// of a range of notice dates (the money transferred to the office's bank account among them),
// and the account movements of a range of payment dates, copied into DOH_BY_TNHSH for marking
// and printing.

namespace gvia {

struct NoticesCut {
  QDate from, to;
  bool byTik = false;
  QString tikFrom, tikTo;  // as shown, with the mask's dashes
  int kind = 1;            // 0 every notice, 1 money transfers only, 2 all but money transfers
  bool byBank = false;
  QString account, branch;  // the account (10 digits) and branch (3) in a transfer's text
  bool byAiroa = false;
  QString airoaFrom, airoaTo;  // event codes
};

// The notice lines of the cut by date, notice and line, each with its debtor and the file's
// main creditor; a line of a file without creditors stays, one of a marked file goes.
Recordset NoticeLines(const NoticesCut& cut);
// The money transferred in the lines, leaving out the daily summaries (no file number).
double NoticesTotal(const Recordset& lines);
report::ReportDecl DataReportHodaot();
// The report of the lines; the total shows only for money transfers, and only with lines.
report::Report NoticesReport(const NoticesCut& cut, const QDate& workDate);

struct TransactionsCut {
  QDate from, to;  // payment dates
  QString codeFrom, codeTo;
  bool byId = false;
  int idOf = 0;          // 0 the creditor's, 1 the debtor's
  QString idOfCaption;   // "הזוכה" / "החייב"
  QString id;
  bool credits = true, debits = true;
  bool byTik = false;
  QString tikFrom, tikTo;  // as shown
};

// The title of the movements' viewer: one to four lines joined by carriage returns.
QString TransactionsTitle(const TransactionsCut& cut);

struct TransactionsResult {
  int rows = 0;
  int cutValues = 0;  // texts cut to their column's width
};
// Empties DOH_BY_TNHSH and fills it with the movements of the cut in order of payment date,
// each marked "X", in one transaction. Only movements of unmarked files with a main creditor,
// a main debtor and a code in the transaction-code list are taken.
TransactionsResult FillDohByTnhsh(const TransactionsCut& cut,
                                  const std::function<void(int done, int total)>& progress = {});

}  // namespace gvia
