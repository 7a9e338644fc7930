#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

#include "core/data/Recordset.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

// The warning letters to a debtor: what their options windows gather of a file and its
// parties, the attorney fee of the letter, and the sums of the three letters (bills and
// cheques, judgment, fixed sum). Everything reads Main.db of the context's paths and throws
// GviaError when a query fails, so that a letter is never shown with sums that were not
// computed; the windows report it and show no letter.

// The attorney fee of a letter and how it was set. One set of names for every letter.
struct HatraaFee {
  QString HatraaSctBy;       // "ByAhoz": a percent of the principal; "BySchom": a fixed sum
  double HatraaAhoz = 0.0;   // the percent (0 for a fixed sum)
  double HatraaSctMin = 0.0; // by percent: the office's minimum fee, which the letter never goes below
  double HatraaSct = 0.0;    // the fee without VAT
  double HatraaSctMaam = 0.0;  // the VAT on the fee
};

// The fee as the options window sets it: by percent, the percent of the principal raised to
// the minimum sum when it falls below it; otherwise the typed sum. VAT at `maamAhoz` percent.
HatraaFee ComputeHatraaFee(bool byPercent, double percent, double sum, double kerenTotal, double maamAhoz);

// A letter computes a fee by percent again on its own revalued principal; the minimum still
// holds. A fixed fee stays as it was set.
void RecomputeHatraaFee(HatraaFee& fee, double principal, double maamAhoz);

// The lines of a letter: the file, its client, first creditor, lawyer and the chosen debtor,
// as the options windows compose them. A missing client, creditor, lawyer or debtor leaves
// its lines empty.
struct HatraaLines {
  QString TikNum;
  QString SogTik;  // the file's type as TIKIM holds it
  QString KishorLine;
  QString TveaHoziLine;  // the contract, undertaking or law the file's claim rests on (TVEA_HOZI)
  QString LakohNameLine;
  QString ZociNameLine;
  QString ZociAddressLine;
  QString ZociCityLine;
  QString AdvNameLine;   // the lawyer's name followed by ", עו\"ד"
  QString AdvNamePlain;  // the lawyer's name alone
  QString AdvAddressLine;
  QString AdvCityLine;
  QString HiavNameLine;
  QString HiavStreetLine;
  QString HiavStNumLine;
  QString HiavPobLine;
  QString HiavCityLine;
  QString HiavAddressLine;  // street, house number and post-office box on one line
  QString MishlohLine;      // "בדואר רשום" or empty
  QString HatraaHiavNum = QStringLiteral("00");
  double KerenTotal = 0.0;  // the plain sum of the file's principal rows of its type
};

// The numeric value of a file type ("07" is 7).
int sogTikValue(const QString& sogTik);

// Reads the lines for the file and the debtor number typed in the chooser (formatted "00").
// A file number without a TIKIM row, a debtor number the file does not have and a debtor
// without a name are refused with a GviaError whose text says so: a letter always has its
// addressee.
HatraaLines ReadHatraaLines(const QString& tikNum, const QString& hiavBox, bool registered);
// A letter that demands the debt in the name of the file's creditor names him: for a file with no
// creditor (or one without a name) it is refused with a GviaError naming the file and its
// creditors tab, so that nothing is printed or archived whose requester is blank.
void RequireHatraaCreditor(const HatraaLines& lines);
// The bills letter in its second wording speaks in the name of the file's client: its holding and
// dishonour paragraphs open with the client's name and the client signs it. For a file without a
// client (none chosen, as the Zimrak import leaves a file without a creditor, or one that is gone)
// it is refused with a GviaError naming the file and its client box.
void RequireHatraaClient(const HatraaLines& lines);

// The cheques of a file with their bank's name, in NUMINTIK order: every field of CHECKS and
// the bank's NAME.
Recordset ChecksOfFile(const QString& tikNum);

// The sums of the bills letter, revalued to the working date by court interest in the active
// revaluation run (whose warnings the window shows): cheques for the principal and its
// interest and linkage; other expenses: the charges of the file's actions (court fees "ag",
// expenses "hz", attorney fees "s1" and "s2") grown by court interest as the file card's balance
// grows them; payments ("ts") as that balance deducts them, each set against the debt it paid at
// its own date. So the total less the letter's own fee is the card's balance, and a file paid in
// full claims nothing. The actions are those of the file's own action-code list, so a code kept
// under several file types counts once. The fee is computed again when it is by percent.
struct BillsLetterSums {
  double Keren = 0.0;
  double RibitHatsmada = 0.0;
  double Hotzaot = 0.0;
  double Shulam = 0.0;
  double Total = 0.0;
};
BillsLetterSums ComputeBillsLetterSums(const QString& tikNum, const QString& sogTik, HatraaFee& fee,
                                       double maamAhoz, const QDate& workDate);

// The judgment of a file for the judgment letter.
struct JudgmentLines {
  bool found = false;
  QString CourtFile;   // "123/2010"
  QString TarPsk;      // "dd/MM/yyyy"
  QDate MyTarPskdin;
  bool courtFound = false;
  QString CourtName;
  QString KerenDate;   // the date from which the principal runs; empty: keep the slot as it is
};
// The date from which the principal runs is read from the rows the letter's principal counts
// (ComputeJudgmentLetterSums): one row's own date, the judgment date for several.
JudgmentLines ReadJudgmentLines(const QString& tikNum, const QString& sogTik);

// The sums of the judgment letter: the principal as the file card reads it (ReadPrincipalDebt,
// the table of the file's type), split by kind ("02" legal costs, "03" attorney's fee of an
// ordinary file; every other row is principal) with what each grew by its own method to the
// working date; VAT on the attorney's fee; other expenses and payments as in the bills letter;
// the warning fee (computed again on principal 01 and its growth when by percent).
struct JudgmentLetterSums {
  double Keren[3] = {0, 0, 0};
  double Tosefet[3] = {0, 0, 0};
  double MaamSct = 0.0;
  double TotalPsk = 0.0;
  double Hotzaot = 0.0;
  double Shulam = 0.0;
  double Total = 0.0;
};
JudgmentLetterSums ComputeJudgmentLetterSums(const QString& tikNum, const QString& sogTik, HatraaFee& fee,
                                             double maamAhoz, const QDate& judgmentDate, const QDate& workDate);

// One row of the fixed-sum letter's table: a principal sum of the file, a charge, or a payment.
struct KatzovRow {
  QString NUMINTIK;  // "01", "02", ... running over the principal sums and then the payments
  QVariant KERENDATE;
  QString CODE;
  QString NAME;
  QVariant SCHOM;
  QString REM;
  bool payment = false;
};

// The fixed-sum debt of a file: the file card's balance (ReadFileDebt): its principal (the table
// of the file's type, each row revalued by its own method when `revalue` is on) and the charges
// of its actions (classes "ag", "hz", "s1", "s2", grown by court interest), less its payments
// (class "ts"), revalued as the balance deducts them (each set against the debt it paid at its
// own date, SettledPaymentsToday). A row without an amount counts 0; revalued, a row without a
// date counts at its face amount. The working date is the context's.
double KatzovDebt(const QString& tikNum, const QString& sogTik, bool revalue, const QDate& workDate);

// The rows of the fixed-sum letter: every principal sum its debt counts (the table of the file's
// type) in NUMINTIK order with its kind's code and name, then every charge of an amount its debt
// counts (FileActionsOfClasses: "ag", "hz", "s1", "s2"), then every payment (FilePayments), each
// with its code's name in the file's action-code list.
QList<KatzovRow> KatzovRows(const QString& tikNum, const QString& sogTik);

// Puts the rows into the workstation's scratch KRANOT_KATZOV (LOCAL.db), in one transaction.
void FillKranotKatzovScratch(const QString& localPath, const QString& tikNum, const QList<KatzovRow>& rows);
// The scratch rows as the letter's table shows them.
Recordset ReadKranotKatzovScratch(const QString& localPath);

// The fixed-sum warning letter as an HTML page: UTF-8 with its charset declared, right to
// left, well-formed, every value escaped. The debt and the table are those of the paper
// letter (principal sums less payments, at face value).
QByteArray HatraaSchomKatzovHtml(const HatraaLines& lines, const QDate& workDate, const QList<KatzovRow>& rows,
                                 double debt);

// Writes the page as "HatraSchomKatzov.html" in the folder, replacing the page of an earlier
// run; returns its path. A page that cannot be written is a GviaError.
QString WriteHatraaSchomKatzov(const QString& folder, const QByteArray& page);

}  // namespace gvia
