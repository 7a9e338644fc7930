#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "comm/transmit/RequestFiles.h"

// Garnishee attachment requests: the garnishees and their costs, the request rows of AICOL
// with their checks, the rows for marked debtors, the lock that sends the waiting rows, and
// the list of what was sent.

namespace gvia {

// ---- Garnishees and costs.

// What one paid garnishee costs, in shekels.
inline constexpr double kGoremTariff = 8.0;

struct Gorem {
  QString code;        // KOD_TO_DO
  QString name;        // NAME_TO_DO
  QString paeil;       // "0" inactive, "1" active, "2" active and bold
  QString taderot;     // "1" once in a lifetime, "2" once a year, "3" once in three months
  QString kodTashlum;  // payment code
  bool saved = false;  // the office's saved choice (SIMON "X")
  double cost = 0;
  QString costText() const;      // the list's cost column: "0", "8", "240"
  QString frequencyText() const; // "פעם בחיים", "פעם בשנה", "פעם ב-3 חודש"; blank for 9999
  QString statusText() const;    // "פעיל" / "לא פעיל"
  bool inactive() const { return statusText() == QStringLiteral("לא פעיל"); }
  bool free() const { return cost == 0; }
};

// The group cost: the tariff times the active paid garnishees (of the frequency, when given).
double CalcAlotGormimByTaderot(const QString& taderot);
// The garnishees of table 0030 by code, with their costs.
QList<Gorem> LoadGormim();
// Whether the Execution Office's tables (KONT_TV.db, written by the import of its TAB.DAT)
// are there: before the first import the garnishees' list has nowhere to come from.
bool GormimListPresent();
// Keeps the checks as the office's default choice (SIMON "X" or empty), all in one transaction.
void SaveGormimMarks(const QMap<QString, bool>& checkedByCode);
// The deposit-fund balance of the office from its latest notice ("היתרה בקופת ההפקדות..."):
// the last amount written in the notice text ("1,250.50" is 1250.5); 0 with no notice.
double GetYetratKopatHafkadot(const QString& office);
// The cost of every waiting request row.
double GetAlotGormim();

// ---- Request rows and their checks.

struct FoundTik {
  QString num;                // ten digits
  QString sumBox;             // "0000000009.00" for a file with a debt, else "0000000000.00"
  QStringList debtorLines;    // "01 - last first", by debtor number
};
// The execution file of the number, unless it is missing or marked.
std::optional<FoundTik> FindTik(const QString& tikNum);

// One step of the checks of a file and debtor before its rows are made.
struct AicolCheck {
  bool question = false;  // false: a refusal that ends the request
  QString message;
  QString title;
  bool focusSum = false;  // on No, the sum box takes the focus
};
// The checks in their order, up to and with the first refusal. `sender` receives the office's
// lawyer number once it is read.
QList<AicolCheck> CheckTikForAicol(const QString& tikNum, const QString& debtorNum, double sumBox,
                                   const QDate& workDate, QString* sender = nullptr);

struct ChosenGorem {
  QString code;
  QString costText;
};
// The sum a row carries: 0 when the box holds exactly 9.00 (no sum asked), else the box.
double aicolSum(double sumBox);
// Adds one waiting row per garnishee for the file and debtor, numbered 1, 2, 3 in list order,
// in one transaction; refused (nothing written) when a waiting row of the pair exists by then.
// An asset of kind 4 ("נכס אחר") keeps `otherAsset`, its description, and sends it; a text the
// request file cannot carry is refused before anything is written. Other kinds keep none.
int AddAicolRows(const QString& tikNum, const QString& debtorNum, double sumBox, int kodIkul,
                 const QList<ChosenGorem>& gormim, const QString& otherAsset = {});

struct MarkedRun {
  int debtors = 0;
  int rows = 0;
  int skipped = 0;  // requests already waiting for the same file, debtor and garnishee
  QStringList outOfUse;  // files of marked debtors left out: archived or marked out of the work lists
};
// One waiting row per marked debtor (HAIAV.SIMON2 "X") and garnishee, without the checks of
// one file; a request that already waits is not added twice. The rows ask no sum. Only the
// debtors the debtor index lists count: a marked debtor of a file taken out of use (archived,
// or out of the work mode's lists) keeps a mark the index no longer shows, and its file is
// named in `outOfUse` instead.
// `progress(done, total)` follows the marked debtors.
MarkedRun MakeAicolForMarked(int kodIkul, const QList<ChosenGorem>& gormim,
                             const std::function<void(int, int)>& progress = {}, const QString& otherAsset = {});

// The grid of waiting rows (with their debtor and main creditor) and its count.
QString aicolWaitingQuery();
// The deletes of waiting rows: the row shown (by its rowid), a file's rows, every row. A row
// never sent goes; a row sent before and marked to go again only loses that mark (it is sent
// again no more) and stays in the sent list.
void DelAicolRec(qint64 rowid);
void DelAicolTik(const QString& tikNum);
void DelAicolAll();

// ---- The lock.

struct AttachmentLock {
  enum class Outcome { Written, NoRows, TooManyRows } outcome = Outcome::Written;
  LockResult files;
  // Waiting requests (file and debtor) whose debtor is not in HAIAV or whose file has no
  // creditor 01: neither written nor marked, they stay waiting. With no complete row the
  // outcome is NoRows and nothing is written.
  QList<IncompleteRequest> incomplete;
  // Waiting requests holding a value their line cannot carry (or of an office whose code is not
  // two digits): neither written nor marked, they stay waiting, each named; the others go.
  QStringList refused;
};
// Writes the complete waiting rows of every office, each office's rows in one file. Each row's stored
// assets kind goes into its line; on the lines whose kind is 4 ("נכס אחר") the row's own
// other-asset text follows (`otherAsset`, the window's box, only for a row made before the rows
// kept their text), in the same code page and order as the rest of the file. Every line is made
// before anything is written. The rows are marked sent in the transaction that
// numbers their file; a row sent before and waiting again keeps its earlier sending and a
// copy records the new one. A new request waiting for a garnishee the list now holds as
// inactive refuses the whole lock, naming it, before anything is written.
AttachmentLock LockAttachments(const QString& sender, const QDate& workDate, const QString& otherAsset);

// ---- The sent list.

struct SentFilter {
  QString officeFrom = QStringLiteral("01"), officeTo = QStringLiteral("99");
  QString fileFrom = QStringLiteral("000"), fileTo = QStringLiteral("999");
  QString tikFrom = QStringLiteral("0000000000"), tikTo = QStringLiteral("9999999999");
  QString debtorFrom = QStringLiteral("01"), debtorTo = QStringLiteral("99");
  QString goremFrom, goremTo;
  bool bySendDate = false;
  QDate dateFrom, dateTo;
};
// The rows sent (and those marked to go again), filtered; every bound compared as text, both
// ends inclusive; the values bound, never spliced.
QString aicolSentQuery(const SentFilter& filter, QVariantList* params);
// F9: a sent row ("*") goes again at the next lock (mark cleared); an unmarked row is marked.
void ToggleSentMark(qint64 rowid);

}  // namespace gvia
