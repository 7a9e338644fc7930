#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "core/data/Database.h"

// The tables the office keeps by hand beside the code tables: the monthly price indices
// (MADADIM of MADAD.db), the court-interest periods (AHOZIRIBIT of MADAD.db), the bank interest
// tables (TAVLATBANK) and their rate periods (TAVLATBANK_AHOZIM). Every save checks and writes
// in one transaction; a refused save gives its Hebrew reason and writes nothing.

namespace gvia {

struct TableSave {
  std::optional<qint64> rowid;  // the row written
  QString refusal;
  bool ok() const { return refusal.isEmpty(); }
};

// --- Price indices ------------------------------------------------------------------------

inline const QString kMadadExists = QStringLiteral("מדד קיים כבר , הכנס חודש שונה !");
inline const QString kMadadRequired =
    QStringLiteral("ערך המדד חסר ! הכנס את ערך המדד של החודש, מספר גדול מאפס כמו 123.45.");

// Whether the month (year "0000", month "00" from the typed texts) is in MADADIM.
bool MadadExists(const QString& madadPath, const QString& year, const QString& month);
// Adds the index of a month: YEAR "0000", MONTH "00", MADAD the typed value (readBoxNumber).
// A month already held, a month outside 01 to 12, a year that is not four digits of the
// office's years, a value that is no number, and an index empty, 0 or below (kMadadRequired) are
// refused.
TableSave AddMadad(const QString& madadPath, const QString& year, const QString& month, const QString& value);
// Changes the value of the row as the editor read it; a value that is no number, and an index
// empty, 0 or below, are refused.
// A row deleted or changed meanwhile at another workstation is refused (err::RecordDeleted),
// as by every save below that changes a held row.
TableSave UpdateMadad(const QString& madadPath, const HeldRow& row, const QString& value);
// "MM/yyyy" of the month, as the last index entered is shown.
QString MadadMonthText(const QString& year, const QString& month);

// --- Court-interest periods ---------------------------------------------------------------

// A court-interest period as typed: its first and last day (dd/MM/yyyy), its linked interest
// (before a judgment date) and its arrears interest as annual percents (5.25 is 5.25 %), and
// whether its interest is simple (stored as Simon1 "k") rather than compound.
struct CourtPeriodEntry {
  QString fromText;
  QString toText;
  QString linkedText;
  QString arrearsText;
  bool simple = false;
};
// Adds a period or changes the row. Both days must be dates of the office's years, the first not
// after the last; each rate a percent from 0 to 999.99 (a comma as decimal point is refused with
// a message saying so); and the period may not overlap another: two periods share at most one
// boundary day (the last day of one the first of the next) and never their first day.
TableSave SaveCourtPeriod(const QString& madadPath, std::optional<HeldRow> update,
                          const CourtPeriodEntry& entry);
// The rate a box holds as a percent, or nothing when the text is not one (SaveCourtPeriod's
// rule, for the dialog to put the focus on the box).
std::optional<double> CourtRatePercent(const QString& text);

// --- Bank interest tables -----------------------------------------------------------------

inline const QString kBankCodeExists = QStringLiteral("קוד כבר קיים , נסה שוב !");

// The name of the bank table of the code ("00" form), nullopt when there is no such table.
std::optional<QString> BankTableName(const QString& mainPath, const QString& code);
// Adds a table (no row to update) or changes the name and Execution Office number of the row.
// A new table must have a code of one or two digits, from 01, that no table holds.
TableSave SaveBankTable(const QString& mainPath, std::optional<HeldRow> update, const QString& code,
                        const QString& name, const QString& codeHozlp);

// The Execution Office's number of a bank table (CODEHOZLP), as the office may have typed it
// ("127", " 0127 "), in the form its series are numbered (TBL_NUM of MADAD_RIBIT, four digits):
// a number of up to four digits is written with four ("0127"); other text is taken trimmed.
// Every lookup of a table by this number compares it in this form.
QString ExecutionTableNumber(const QString& codeHozlp);

// --- Rate periods -------------------------------------------------------------------------

// The refusal of a period whose table code names no bank table ("00" stands for none).
inline const QString kNoSuchBankTable = QStringLiteral("סוג לא קיים! נסה שוב.");

// A period of a bank table's rates as typed, the row it makes in TAVLATBANK_AHOZIM. (The
// revaluation reads the stored rows into its own RatePeriod.)
struct BankRatePeriodEntry {
  QString tableCode;  // as typed, written "00"
  QString fromText;   // the two dates as typed, dd/MM/yyyy
  QString toText;
  QString rateText;  // the annual percent as typed
};
// Adds a period or changes the row. The table code must be one or two digits naming a bank table
// that TAVLATBANK holds (kNoSuchBankTable), both dates dates of the office's years, the first not after the last, and the rate a number; and the period may
// not overlap another of its table, as court periods may not (a period saved twice would be
// charged twice). Gaps between periods are left as typed.
TableSave SaveRatePeriod(const QString& mainPath, std::optional<HeldRow> update,
                         const BankRatePeriodEntry& period);

// The rates of the older per-table rate table for one table code (bound), in date order.
QString OlderRatesSql();

}  // namespace gvia
