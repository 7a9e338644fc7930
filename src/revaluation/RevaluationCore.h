#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "revaluation/RevaluationMath.h"

namespace gvia {

// The revaluation's computing core: what a sum grows to between two dates by one of the five
// methods, computed in memory from the rate tables read once, writing nothing. Every caller that
// needs a revalued figure (the file card, balances, letters, requests, reports, bank files) uses
// it; the work tables of LOCAL.db are written only by the windows that show them (Operations.h).
//
//   const auto rates = RateBook::Current();           // read once, kept until the tables change
//   Revaluation r = RevalueCourtInterest(*rates, 1000, start, WorkDate);
//   r.value, r.linkage, r.interest, r.lines, r.warnings
//
// Within one user action use a RevaluationRun (below): it holds one RateBook and the switches for
// the whole action and gathers the warnings to show once.

// ---- The rate tables -----------------------------------------------------------------------

// The price index that applies to a date: its value rounded to cents (0 when the table has
// none up to the month) and the month sought (by the rule of the 15th), as the lines show it.
struct IndexLookup {
  double value = 0.0;
  int year = 0;  // the month sought
  int month = 0;
  MadadMonth madadMonth() const;  // as text ("2014", "01")
};

// One stored index value: YEAR and MONTH as the table keeps them ("2014", "03").
struct IndexRow {
  QString year;
  QString month;
  double value = 0.0;
};

// The price indices (MADADIM of MADAD.db), the court-interest periods (AHOZIRIBIT of MADAD.db)
// and the bank tables' periods (TAVLATBANK_AHOZIM of Main.db) in memory. Periods are kept
// sorted by their beginning, whatever order they were stored in. Immutable once built.
class RateBook {
 public:
  RateBook(QList<IndexRow> indices, QList<RatePeriod> courtPeriods,
           QHash<QString, QList<RatePeriod>> bankPeriods);

  // Reads the three tables from the databases at the paths.
  static std::shared_ptr<const RateBook> Read(const QString& madadPath, const QString& mainPath);
  // The tables of the current office (the context's paths): read on first use and read again
  // when MADAD.db or Main.db has changed since (on this or any other connection or
  // workstation), else the same book. Cheap to call once per user action.
  static std::shared_ptr<const RateBook> Current();

  // The index of a date by the rule of the 15th: the month sought, or the latest earlier month
  // entered.
  IndexLookup Index(const QDate& date) const;
  const QList<RatePeriod>& CourtPeriods() const { return court_; }
  // The index of each court-interest period's first day and of where its days end, in CourtPeriods' order,
  // looked up once when the book is made: most lines of a calculation begin and end there.
  struct PeriodIndices {
    IndexLookup from;
    IndexLookup to;
  };
  const std::vector<PeriodIndices>& CourtPeriodIndices() const { return courtIndices_; }
  // The interest factor (CourtInterestFactor) of each court-interest period from its first day to
  // where its days end (CourtPeriodEnds) at its linked and at its arrears percent, in CourtPeriods' order, computed once
  // when the book is made: every line of a calculation but its first and last spans a whole
  // period.
  struct PeriodFactors {
    double linked = 1.0;
    double arrears = 1.0;
  };
  const std::vector<PeriodFactors>& CourtPeriodFactors() const { return courtFactors_; }
  // Where the days of each court-interest period end in a walk (PeriodLineEnd), in CourtPeriods'
  // order: a line over a whole period runs from its first day to there.
  const std::vector<QDate>& CourtPeriodEnds() const { return courtEnds_; }
  // The first court-interest period that may hold a date: every one before it ends before the
  // date or lacks a date (where ForEachPeriodLine may begin its search).
  qsizetype FirstCourtPeriodReaching(const QDate& date) const;
  // The periods of one bank table (TABLE_NUM), none for an unknown table.
  QList<RatePeriod> BankPeriods(const QString& tableNum) const { return bank_.value(tableNum); }

 private:
  QList<IndexRow> rows_;  // as read
  // The value in cents of every month from the first entered to the last (year x 12 + month - 1
  // from firstMonth_): the month's own value, or the latest earlier month's when it has none.
  int firstMonth_ = 0;
  std::vector<double> byMonth_;
  QList<RatePeriod> court_;
  std::vector<PeriodIndices> courtIndices_;
  std::vector<PeriodFactors> courtFactors_;
  std::vector<QDate> courtEnds_;
  // The latest last day (as a Julian day) among the dated court periods up to each, in order.
  std::vector<qint64> courtReach_;
  QHash<QString, QList<RatePeriod>> bank_;
};

// ---- One calculation -----------------------------------------------------------------------

// DoHatsmada / DoRibit for one calculation: compute the index linkage (methods 0, 1 and 4),
// compute the interest. Interest off leaves every method without it: court interest and the
// linked compound method link only, delayed wages give the linked sum without compensation, the
// bank table and the unlinked compound method the sum as it is.
struct RevaluationSwitches {
  bool linkage = true;
  bool interest = true;
  static RevaluationSwitches FromContext();  // the engine's shared switches as they stand
};

// The text of the zero-index warning ("מדדים שגויים"), naming where the price indices are
// entered and the file a report is revaluing when there is one.
QString ZeroIndexWarningText(const QString& sherokhTikNum);

// Something the caller must tell the user about a revalued figure.
struct RevaluationWarning {
  enum class Kind {
    ZeroIndex,      // a price index of 0: that line (or sum) was not linked
    UncoveredSpan,  // no court-interest period for these days: no linkage or interest for them
    UncoveredBankSpan,  // no period of the bank table for these days: no interest for them
    NoJoinMonths,       // a row of methods 2 to 4 without months to compound by: not revalued
    NoMethodTerms,      // a principal its method cannot revalue (method 2 without its bank table or
                        // months, a method outside 0 to 4): counted at its sum
  };
  Kind kind = Kind::ZeroIndex;
  QDate from;  // the uncovered days, first and last (UncoveredSpan, UncoveredBankSpan)
  QDate to;
  QString table;  // the bank table (UncoveredBankSpan)
  double amount = 0.0;  // the row's sum (NoJoinMonths, NoMethodTerms, whose `from` is the row's date)
  QString file;         // the internal file and the principal's serial in it (NoMethodTerms)
  QString principal;
  int method = 0;       // the method it names (NoMethodTerms)
  // The Hebrew text, one line (ZeroIndex names the file a report is revaluing when given).
  QString text(const QString& tikNum = {}) const;
  bool operator==(const RevaluationWarning&) const = default;
};

// One line of a calculation with everything the work tables keep of it.
struct RevaluationLine {
  QDate from;
  QDate to;
  double scom = 0.0;       // the running sum at the start of the line
  bool withIndex = false;  // the index columns are shown
  IndexLookup fromIndex;
  IndexLookup toIndex;
  double linkage = 0.0;   // HATSMADA
  double interest = 0.0;  // RIBIT
  double percent = 0.0;   // AHOZ_RIBIT, an annual percent
  double total = 0.0;     // scom + linkage + interest
  QString mark;           // SIMON1
};

// The result: the revalued sum, its total linkage and interest, its lines and its warnings.
// `zeroIndexLinks` counts the linkage steps that met an index of 0 (each one warned by the
// calculator's recorded calculation, as the lines show it); the warnings hold it once.
struct Revaluation {
  double value = 0.0;
  double linkage = 0.0;
  double interest = 0.0;
  QList<RevaluationLine> lines;
  QList<RevaluationWarning> warnings;
  int zeroIndexLinks = 0;
};

// A start after the end revalues nothing in every method: the sum back unchanged, totals 0, no
// lines. Invalid dates likewise.

// Method 0, court interest: the span cut at the court-interest periods, each line linked and
// then bearing interest, compounding from line to line; linked interest up to the judgment date
// and arrears interest after it, arrears interest throughout when `judgmentDate` is no judgment
// date (null, or 30/12/1899). With at least one line the result starts from the sum rounded to
// cents. Days of the span that no period covers (an empty table, a start before the first period
// or in a gap, an end after the last, days between periods) come back as an UncoveredSpan
// warning.
Revaluation RevalueCourtInterest(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                                 const QDate& judgmentDate = {}, RevaluationSwitches switches = {});
// The same calculation without its lines, for a caller that needs only its figures: the same
// value, linkage, interest and warnings to the last digit, no lines.
Revaluation RevalueCourtInterestTotals(const RateBook& rates, double sum, const QDate& start,
                                       const QDate& end, const QDate& judgmentDate = {},
                                       RevaluationSwitches switches = {});

// Method 1, delayed wages: the larger of the weekly compensation on the sum and the monthly one
// on the linked sum (the monthly one on a tie).
Revaluation RevalueDelayedWages(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                                RevaluationSwitches switches = {});

// Method 2, a bank table's periods, compounded every `months` months, the span counted in
// calendar months as method 3 counts it (months 0 throws GviaError when a line is computed). No
// linkage; without interest the sum as it is. Days of the span that the table's periods do not
// cover (an unknown or empty table, a start before the first period or in a gap, an end after the
// last, days between periods) bear no interest and come back as an UncoveredBankSpan warning
// naming the table.
Revaluation RevalueBankTable(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                             const QString& tableNum, int months, RevaluationSwitches switches = {});

// Methods 3 and 4, compound interest at one annual rate (a fraction) every `months` months, on
// the sum (3) or on the linked sum (4), both over the span's calendar months (CompoundPeriods):
// with a flat index the two give the same sum. months 0 throws GviaError.
Revaluation RevalueCompoundUnlinked(double sum, double rate, const QDate& start, const QDate& end,
                                    int months, RevaluationSwitches switches = {});
Revaluation RevalueCompoundLinked(const RateBook& rates, double sum, double rate, const QDate& start,
                                  const QDate& end, int months, RevaluationSwitches switches = {});

// What a principal-sum row says of its revaluation: the method (SHITATHISHOV) and its terms.
struct RevaluationTerms {
  int method = 0;
  QString bankTable;         // TAVLARIB / TAVLAMAT (method 2)
  int months = 0;            // JoinMonths (methods 2, 3, 4)
  double ratePercent = 0.0;  // AhozRibit (methods 3, 4)
  QDate judgmentDate;        // method 0: the file's judgment date, or none
};
// The row revalued by its method; nothing for a method outside 0 to 4. A row of methods 2 to 4
// whose months are below 1 cannot be compounded: it comes back
// unchanged with a NoJoinMonths warning naming it, so that a card still shows the rest.
std::optional<Revaluation> RevalueByMethod(const RateBook& rates, const RevaluationTerms& terms, double sum,
                                           const QDate& start, const QDate& end,
                                           RevaluationSwitches switches = {});

// The days of a court-interest span that no period covers, as the calculation would warn.
QList<RevaluationWarning> UncoveredCourtSpans(const RateBook& rates, const QDate& start, const QDate& end);
// The days from start to end that bank table `tableNum` has no rate for, as the bank-table
// method walks them (its UncoveredBankSpan warnings), for a page that shows a calculation again.
QList<RevaluationWarning> UncoveredBankSpans(const RateBook& rates, const QString& tableNum,
                                             const QDate& start, const QDate& end);

// Warnings as one Hebrew message, one line each (the zero-index one naming the file a report
// is revaluing); empty when there are none.
QString RevaluationWarningsText(const QList<RevaluationWarning>& warnings);

// ---- One user action -----------------------------------------------------------------------

// A revaluation run: one user action that revalues (a card load, a balance report, a letter).
// It takes the rate tables once (at its first calculation), sets the engine's switches for its length and puts them back
// as they were when it ends, on every road (errors included), and gathers the warnings of all its
// calculations, each once, for the window to show once. While it lives it is the active run:
// the engine's entry points (Operations.h) and the balance routines use its tables and add their
// warnings to it. Runs nest; the innermost is active.
class RevaluationRun {
 public:
  RevaluationRun();  // the switches as they stand
  RevaluationRun(bool linkage, bool interest);
  ~RevaluationRun();
  RevaluationRun(const RevaluationRun&) = delete;
  RevaluationRun& operator=(const RevaluationRun&) = delete;

  // The active run, or nullptr.
  static RevaluationRun* Active();

  // The run's tables, read (RateBook::Current) on first use; a run begun inside another takes
  // the other's.
  const RateBook& rates() const;
  RevaluationSwitches switches() const { return switches_; }

  // Calculations of this run; their warnings are kept.
  Revaluation CourtInterest(double sum, const QDate& start, const QDate& end, const QDate& judgmentDate = {});
  std::optional<Revaluation> ByMethod(const RevaluationTerms& terms, double sum, const QDate& start,
                                      const QDate& end);
  // The same without the court-interest lines (RevalueCourtInterestTotals), for callers that
  // show only the figures.
  Revaluation CourtInterestTotals(double sum, const QDate& start, const QDate& end,
                                  const QDate& judgmentDate = {});
  std::optional<Revaluation> ByMethodTotals(const RevaluationTerms& terms, double sum, const QDate& start,
                                            const QDate& end);
  void note(const QList<RevaluationWarning>& warnings);

  const QList<RevaluationWarning>& warnings() const { return warnings_; }

 private:
  mutable std::shared_ptr<const RateBook> rates_;
  RevaluationSwitches switches_;
  bool savedLinkage_ = true;
  bool savedInterest_ = true;
  RevaluationRun* outer_ = nullptr;
  QList<RevaluationWarning> warnings_;
};

// The active run, or else a run of the holder's own for as long as it lives (its warnings then
// reach no one): what a routine that revalues uses when its caller may or may not have begun a
// run.
class ActiveOrOwnRun {
 public:
  ActiveOrOwnRun();
  RevaluationRun& operator*() const { return *run_; }
  RevaluationRun* operator->() const { return run_; }

 private:
  std::optional<RevaluationRun> own_;
  RevaluationRun* run_ = nullptr;
};

}  // namespace gvia
