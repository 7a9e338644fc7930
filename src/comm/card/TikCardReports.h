#pragma once

#include <QDate>
#include <QString>

#include "core/report/Report.h"

// The report sheets of the execution-office file card: the file's bills and cheques, its
// principal sums, its account and its notices.

namespace gvia {

struct AccountFigures;

// What the sheets print of the card beside their rows.
struct TikCardHeader {
  QString tikNum;
  QString sogTik;
  QString mainZoci;
  QString mainHiav;
  QDate workDate;
};

report::Report ChecksReport(const TikCardHeader& h);
report::Report KranotReport(const TikCardHeader& h);

// The account sheet over the listed lines with the card's figures. balanceText is the balance
// that the sheet shows as revalued to today; zociAdv the line of the office as the creditor's
// lawyer (empty: no line).
struct HishbonSheet {
  QDate from, to;
  QString dateToDt, payed, scumToDt, hiov, zecoi, scumToday, zociAdv;
};
report::Report HishbonReport(const TikCardHeader& h, const Recordset& lines, const AccountFigures& figures,
                             const HishbonSheet& sheet);

// The notices of the file, or one notice by its number; each notice line once, with its
// debtor and its creditor, and their total.
report::Report HodaotReport(const TikCardHeader& h, const QString& hodaNum);

}  // namespace gvia
