#pragma once

#include <QDate>
#include <QString>
#include <optional>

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

// One proceeding of the file: its lines in order of request date, each a block of captions and
// values (whom and where, dates, sums, who is responsible, the preceding proceeding, the
// initiator and the text).
report::Report AlichReport(const TikCardHeader& h, const QString& alichNum);

// The office's dated remarks of the file in date and time order, under "הערות בתיק הוצל"פ : "
// and the number as the card shows it.
std::optional<report::Report> Remarks2Report(const QString& tikNum, const QString& shownNumber);

}  // namespace gvia
