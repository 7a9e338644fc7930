#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace gvia {

// The Execution Office's multi-page execution requests, filled wholly from the office database
// for one internal file. Everything a request prints is read and revalued once, when the
// request is loaded; its pages differ only in their blocks of rows (creditors, debtors, bills,
// vehicles, real estate) and in the page line, so switching pages, paper and PDF all show the
// same sums and the same corrections.

// The requests, numbered as the document chooser numbers them.
enum class ExecutionRequestKind {
  Shtr = 1,        // "בקשה לביצוע (שטר/שיק)"
  Pskdin = 2,      // "בקשה לביצוע פסק דין"
  PskdinKspi = 3,  // "בקשה לביצוע פסק דין (כספי בלבד)"
  Katzov = 14,     // "בקשה לביצוע תביעה על סכום קצוב (תובענה)"
  Mishkon = 15,    // "בקשה לביצוע (משכנתא/משכון)"
};

// Whether the document number of the chooser is one of the execution requests.
bool IsExecutionRequest(int tofis);

// The bank account into which the money collected in the file is paid, as the parameters
// window chose it (the lawyer's, a creditor's or a debtor's); three texts, possibly empty.
struct CollectionAccount {
  QString bank;
  QString snif;
  QString hishbon;
};

// What the window writes on its page. A text makes a label visible with that caption and
// puts it into a text box; a hidden control is hidden and emptied.
struct RequestPageFill {
  QList<QPair<QString, QString>> texts;
  QList<QPair<QString, bool>> checks;
  QStringList hidden;

  void text(const QString& control, const QString& value) { texts.append({control, value}); }
  void check(const QString& control, bool on) { checks.append({control, on}); }
  void hide(const QString& control) { hidden.append(control); }
  // The text last written to the control, or a null string.
  QString textOf(const QString& control) const;
};

// One block of rows whose slice changes from page to page: row r of page p (both from 0) fills
// the labels prefix(r * slotsPerRow) to prefix(r * slotsPerRow + slotsPerRow - 1).
struct RequestRowBlock {
  QString prefix;  // "LabelZocim"
  int rowsPerPage = 1;
  int slotsPerRow = 1;
  QList<QStringList> rows;  // the texts of each row, in the row's order
  int pages() const { return rowsPerPage > 0 ? int((rows.size() + rowsPerPage - 1) / rowsPerPage) : 0; }
};

// A request loaded for one file.
struct ExecutionRequestData {
  ExecutionRequestKind kind = ExecutionRequestKind::PskdinKspi;
  QString tikNum;
  QString sogTik;  // the file's type
  RequestPageFill fixed;  // the same on every page
  QList<RequestRowBlock> blocks;
  int pageCount = 0;  // the largest of the blocks' pages; 0 when the file has no rows at all
  // What the revaluations of the load have to tell the user (a price index of 0, days that no
  // court-interest period covers), one line each; empty when nothing.
  QString warnings;

  // The page-dependent part of page p (from 1): every row block's labels (rows of the page
  // shown, the others hidden), the page line, and what the page's first rows name.
  RequestPageFill pagePart(int page) const;
};

// Reads and computes the request for the file. The file's client, type, lawyer and
// execution-office number come from its TIKIM row; the working date, VAT and the revaluation
// switches from the context. A value the request cannot be computed with (a principal whose
// method needs months between compoundings and has 0) is a GviaError with a Hebrew message,
// so that no request with a wrong sum is produced; so is a claim of nothing: the bills, the
// money-only judgment and the fixed-sum requests refuse a claimed sum that does not round above
// 0.00, naming the file and that sum. Before anything is read, a request is refused for a file
// number the register lacks, and for a file without a creditor or a debtor or with one stored
// without a name (RequireNamedParties: the file, the party and its tab named), since every request
// is filed by the creditors against the debtors it lists; for a file whose lawyer the lawyers list
// lacks or keeps no licence (RequireFileLawyerLicence: the lawyer and the lawyers window named),
// since the request is filed under his licence; the realisation request also for a file without a
// deed (MESHKNT). A file number of value 0 loads an empty request (no page).
ExecutionRequestData LoadExecutionRequest(ExecutionRequestKind kind, const QString& tikNum,
                                          const CollectionAccount& account);

// The lawyer of a file's requests: the file's AodNum, or the office's lawyer when it names none
// (empty or all zeros).
QString FileLawyerNum(const QString& tikNum);

// Whose account the collected money goes to, as the parameters window lists them.
struct AccountHolder {
  QString num;  // ADVOCATE.NUM, or the party's NUMINTIK
  QString lname;
  QString fname;
  CollectionAccount account;
};
// The lawyer of that number, when there is one.
std::optional<AccountHolder> LawyerHolder(const QString& advNum);
// The creditors ("ZOCIM") or debtors ("HIAVIM") of a file in NUMINTIK order.
QList<AccountHolder> PartyHolders(bool creditors, const QString& tikNum);
// A bank code as the parameters window shows it: "code - name", or the bare code when the
// bank table does not know it.
QString BankDisplay(const QString& bankCode);

// The answers of the parameters window, written on the request after its first fill.
struct RequestParameters {
  bool personalDelivery = false;  // "האם ברצונך מסירה אישית ?"
  bool feeExempt = false;         // "האם התיק פטור מאגרה ?"
  bool dishonourSent = true;      // "האם נשלחה הודעת חילול ?" (bill request only)
  CollectionAccount account;
  QString lawyerName;  // the representing lawyer's LNAME + " " + FNAME
};
// The slots that the answers fill on each request.
RequestPageFill ParametersFill(ExecutionRequestKind kind, const RequestParameters& answers);

// The Execution Office's calculation rule printed beside a principal: 0 and an empty method
// "03", 1 "01", 2 and 3 "07", 4 "08"; empty for any other value.
QString CalculationRule(const QVariant& method);

// The payments on account of a file as the file card counts them (its actions of the payment
// class "ts"), revalued to the working date as the card's balance deducts them: each set against
// the debt it paid at its own date (SettledPaymentsToday).
double RevaluedPayments(const QString& tikNum, const QString& sogTik);

}  // namespace gvia
