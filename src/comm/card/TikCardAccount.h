#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "revaluation/ExecutionBalance.h"

// The account of an execution-office file as the Execution Office reported it (TNHSH): the
// totals, the sums by groups of transaction codes and the three balances of the file revalued
// to the working date. Everything here is a function of the rows given; the card loads them.

namespace gvia {

// One line of the account as the figures read it.
struct AccountLine {
  QDate erechDt;              // value date; a line without one is in no range
  QString timex;              // order within a date
  QString sugTnua;            // "חיוב" debit, "זיכוי" credit, anything else neither
  std::optional<double> schum;
  QString kodTnua;            // four digits
  QString asmachta;           // reference text; empty when Null
  std::optional<double> itraHov;  // the file's balance after the line
};

// The sums of the transaction-code groups; a group without lines (or whose lines carry no sum)
// has no value and counts 0.
struct AccountGroups {
  std::optional<double> kranot;    // principal
  std::optional<double> schar;     // attorney fee
  std::optional<double> hosaot;    // expenses
  std::optional<double> hefresh;   // differences
  std::optional<double> takbul;    // receipts
  std::optional<double> haktanot;  // reductions
  std::optional<double> aher;      // other credits
};

// Revalues a sum from one date to another (court interest, nothing recorded).
using Revalue = std::function<double(double sum, const QDate& from, const QDate& to)>;
// The revaluation engine's court-interest method, without recording and without a judgment.
Revalue courtInterestRevalue();

struct AccountFigures {
  double totalZecoi = 0;      // credit lines in the range
  double totalHiov = 0;       // debit lines in the range
  double yetraHiovZecoi = 0;  // debits less credits
  AccountGroups groups;
  // The last line that the account list shows (latest value date, then latest time stamp).
  bool hasLastLine = false;
  QDate lastDate;
  std::optional<double> lastItraHov;
  // (1) the last line's balance revalued from its date; (2) debits less credits revalued from
  // the same date, a difference of 0 or less (an overpayment) as it stands; (3) the file
  // record's balance revalued from its update date. Each has a
  // value only when its sum and its date are there; (1) and (3) are reconciled: both show the
  // balance of the later date, the file record's on equal dates.
  std::optional<double> balance1;
  std::optional<double> balance2;
  std::optional<double> balance3;
};

// Whether a line is listed and counted in the range: a value date within it, both ends in. A
// line without a value date (the office sent none) is counted in the screen's whole range
// (IsWholeDateRange) and in no narrower one.
bool inRange(const AccountLine& line, const QDate& from, const QDate& to, const QDate& workDate);

// The figures of the lines of one file (any order) in the range, with the file record's debt
// balance and its date, revalued to the working date. Balance (1) is the latest balance a line
// in the range states, (3) the record's, each brought to the working date as every report of
// the file brings it (ExecutionBalanceAsOf); when both are there, the one of the later date
// stands for both.
AccountFigures ComputeAccountFigures(const QList<AccountLine>& lines, const QDate& from, const QDate& to,
                                     std::optional<double> schumHov, const QDate& idkunDt, const QDate& workDate,
                                     const Revalue& revalue);

// The sums up to a chosen line of the listed lines (the lines as the account list shows them,
// in its order): debit and credit totals of the lines up to and including it, their
// difference revalued from the chosen line's date when it is positive (0 or less stands as it
// is), and the chosen line's balance revalued when it is positive.
struct SumsToLine {
  double hiov = 0;
  double zecoi = 0;
  double yetra = 0;
  std::optional<double> yetraRevalued;  // only with a value date
  QDate date;
  std::optional<double> itraHov;
  std::optional<double> itraRevalued;  // only for a positive balance with a value date
};
SumsToLine ComputeSumsToLine(const QList<AccountLine>& listed, int chosen, const QDate& workDate,
                             const Revalue& revalue);

// The figures of the custom files report over the lines of one file (any order): sums by
// groups of codes over the lines whose value date is in the range (each empty when no line with
// an amount counts), the last credit, the balance debits less credits and the last stated
// balance revalued to the working date (the file's, whatever the range). The conditions are those of a database query: a line
// without a code counts in no group of codes, a fee-or-expense line (0010) without a reference
// in neither of the two.
struct ReportFigures {
  std::optional<double> kranot;    // 1: code 0000
  std::optional<double> schar;     // 2: 0010 with a reference beginning "שכ", 0017, 0021
  std::optional<double> hosaot;    // 3: 0010 with another reference or none, 0011, 0018, 0022
  std::optional<double> aher;      // 4: debits of any other code
  std::optional<double> hiov;      // 5: every debit
  std::optional<double> zecoi;     // 6: every credit
  std::optional<double> takbul;    // 7: credits but 0015 and 0016
  std::optional<double> haktanot;  // 8: credits of 0015
  std::optional<double> motaam;    // 9: the extra code, either kind (only when one is given)
  std::optional<double> lastZecoi;  // 10: the latest credit but 0016 (date, then time)
  QDate lastZecoiDt;
  std::optional<double> yetraMeshorakh;  // 12: the latest stated balance revalued (below)
  double yetra = 0;                      // 13: debits less credits (credits to the cent)
};
// Sums and the last credit are to the cent. The revalued balance is the file's balance to the
// working date (ExecutionBalanceAsOf): of the latest line up to the working date with a stated
// balance, in the range or not, and the file record's debt (schumHov at its update date idkunDt).
ReportFigures ComputeReportFigures(const QList<AccountLine>& lines, const QDate& from, const QDate& to,
                                   const QString& extraCode, std::optional<double> schumHov, const QDate& idkunDt,
                                   const QDate& workDate, const Revalue& revalue);

// The latest balance the account states on or before a date (by value date, then time),
// whatever the range; a line without a balance states none.
std::optional<DatedBalance> LastStatedBalance(const QList<AccountLine>& lines, const QDate& date);

// Number texts as the card shows them: "#,##0.00", "0.00" and "#,##0.00 ₪".
QString moneyText(double value);
QString plainMoneyText(double value);
QString shekelText(double value);

}  // namespace gvia
