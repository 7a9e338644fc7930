#include "revaluation/RevaluationCore.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/results/Rounding.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// A month as one number, for the index lookups: year x 12 + month - 1.
int monthKey(int year, int month) { return year * 12 + month - 1; }

void sortPeriods(QList<RatePeriod>& periods) {
  // By their beginning, a period without one first, as the table's order by FROM_DT has them.
  std::stable_sort(periods.begin(), periods.end(), [](const RatePeriod& a, const RatePeriod& b) {
    if (!a.from.isValid() || !b.from.isValid()) return !a.from.isValid() && b.from.isValid();
    return a.from < b.from;
  });
}

QList<IndexRow> readIndices(const Database& db) {
  QList<IndexRow> rows;
  const Recordset rs = db.query(u"SELECT YEAR, MONTH, MADAD FROM MADADIM"_s);
  for (const QVariantList& r : rs.rows())
    rows.append({r[0].toString(), r[1].toString(), r[2].toDouble()});
  return rows;
}

QList<RatePeriod> readCourtPeriods(const Database& db) {
  QList<RatePeriod> periods;
  const Recordset rs = db.query(
      u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1 FROM AHOZIRIBIT ORDER BY FROM_DT ASC"_s);
  for (const QVariantList& r : rs.rows())
    periods.append(
        {dateFromStorage(r[0]), dateFromStorage(r[1]), r[2].toDouble(), r[3].toDouble(), r[4].toString()});
  return periods;
}

QHash<QString, QList<RatePeriod>> readBankPeriods(const Database& db) {
  QHash<QString, QList<RatePeriod>> tables;
  const Recordset rs = db.query(
      u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM ORDER BY TABLE_NUM, FROM_DT ASC"_s);
  for (const QVariantList& r : rs.rows())
    tables[r[0].toString()].append({dateFromStorage(r[1]), dateFromStorage(r[2]), 0.0, r[3].toDouble(), {}});
  return tables;
}

// What tells that a database file has changed: its size and time on disk (the file replaced),
// its data version (a commit of another connection or workstation) and the changes made by this
// program's own connection.
struct FileStamp {
  qint64 modified = -1;
  qint64 size = -1;
  qint64 dataVersion = -1;
  qint64 ownChanges = -1;
  bool operator==(const FileStamp&) const = default;
};

FileStamp stampOf(const QString& path) {
  const QFileInfo file(path);
  const Recordset versions =
      Database::open(path).query(u"SELECT data_version, total_changes() FROM pragma_data_version"_s);
  return {file.lastModified().toMSecsSinceEpoch(), file.size(), versions.value(0).toLongLong(),
          versions.value(1).toLongLong()};
}

struct RateCache {
  QString madadPath;
  QString mainPath;
  FileStamp madad;
  FileStamp main;
  std::shared_ptr<const RateBook> book;
};

// The tables as last read, kept per thread (the windows' thread, a test's); keyed by the
// databases' paths and stamps, so another office or a changed table is read afresh.
thread_local std::shared_ptr<RateCache> rateCache;
// The innermost run of the thread.
thread_local RevaluationRun* activeRun = nullptr;

QString day(const QDate& date) { return date.toString(u"dd/MM/yyyy"_s); }

// The days of a span that a walk's lines leave out, taken line by line as the walk cuts them. A
// line counts its days from `from` up to (not including) `to`, so the days left out are named
// from the first to the last of them; the end date itself is no day of the span.
class Coverage {
 public:
  Coverage(const QDate& start, const QDate& end, RevaluationWarning::Kind kind, QString table = {})
      : start_(start), end_(end), kind_(kind), table_(std::move(table)) {}
  void line(const QDate& from, const QDate& to) {
    if (from > covered_) gap(covered_, from);
    covered_ = std::max(covered_, to);
  }
  QList<RevaluationWarning> gaps() && {
    if (!start_.isValid() || !end_.isValid() || !(start_ < end_)) return {};
    if (covered_ < end_) gap(covered_, end_);
    return std::move(gaps_);
  }

 private:
  void gap(const QDate& from, const QDate& to) {
    RevaluationWarning w{kind_, from, to.addDays(-1)};
    w.table = table_;
    gaps_.append(w);
  }
  QDate start_, end_;
  RevaluationWarning::Kind kind_;
  QString table_;
  QDate covered_ = start_;
  QList<RevaluationWarning> gaps_;
};

Revaluation unchanged(double sum) {
  Revaluation r;
  r.value = sum;
  return r;
}

bool spanOk(const QDate& start, const QDate& end) { return start.isValid() && end.isValid() && start <= end; }

void noteZeroIndex(Revaluation& r) {
  if (r.zeroIndexLinks > 0) r.warnings.append({RevaluationWarning::Kind::ZeroIndex, {}, {}});
}

}  // namespace

// ---- RateBook ------------------------------------------------------------------------------

RateBook::RateBook(QList<IndexRow> indices, QList<RatePeriod> courtPeriods,
                   QHash<QString, QList<RatePeriod>> bankPeriods)
    : court_(std::move(courtPeriods)), bank_(std::move(bankPeriods)) {
  rows_ = std::move(indices);
  std::vector<std::pair<int, double>> entered;  // (month key, value in cents)
  entered.reserve(size_t(rows_.size()));
  for (const IndexRow& row : rows_) {
    bool yearOk = false;
    bool monthOk = false;
    const int year = row.year.trimmed().toInt(&yearOk);
    const int month = row.month.trimmed().toInt(&monthOk);
    if (yearOk && monthOk) entered.emplace_back(monthKey(year, month), RoundCents(row.value));
  }
  // A month entered twice takes the value read last.
  std::stable_sort(entered.begin(), entered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (!entered.empty()) {
    firstMonth_ = entered.front().first;
    byMonth_.assign(size_t(entered.back().first - firstMonth_ + 1), 0.0);
    std::vector<bool> has(byMonth_.size(), false);
    for (const auto& [key, value] : entered) {
      byMonth_[size_t(key - firstMonth_)] = value;
      has[size_t(key - firstMonth_)] = true;
    }
    for (size_t i = 1; i < byMonth_.size(); ++i)
      if (!has[i]) byMonth_[i] = byMonth_[i - 1];
  }
  sortPeriods(court_);
  courtIndices_.reserve(size_t(court_.size()));
  courtFactors_.reserve(size_t(court_.size()));
  courtReach_.reserve(size_t(court_.size()));
  qint64 reach = std::numeric_limits<qint64>::min();
  courtEnds_.reserve(size_t(court_.size()));
  for (qsizetype i = 0; i < court_.size(); ++i) {
    const RatePeriod& p = court_[i];
    // A line over a whole period runs from its first day to where its days end.
    const QDate ends = PeriodLineEnd(court_, i);
    courtEnds_.push_back(ends);
    courtIndices_.push_back({Index(p.from), Index(ends)});
    courtFactors_.push_back({CourtInterestFactor(p.from, ends, p.linkedPercent / 100.0, p.mark),
                             CourtInterestFactor(p.from, ends, p.arrearsPercent / 100.0, p.mark)});
    if (IsWalkedPeriod(p))
      reach = std::max(reach, p.to.isValid() ? p.to.toJulianDay() : std::numeric_limits<qint64>::max());
    courtReach_.push_back(reach);
  }
  for (QList<RatePeriod>& table : bank_) sortPeriods(table);
}

std::shared_ptr<const RateBook> RateBook::Read(const QString& madadPath, const QString& mainPath) {
  const Database madad = Database::open(madadPath);
  return std::make_shared<const RateBook>(readIndices(madad), readCourtPeriods(madad),
                                          readBankPeriods(Database::open(mainPath)));
}

std::shared_ptr<const RateBook> RateBook::Current() {
  const Paths& paths = ctx().paths;
  const std::shared_ptr<RateCache> cache = rateCache;
  const FileStamp madad = stampOf(paths.MadadMdbPath);
  const FileStamp main = stampOf(paths.MainMdbPath);
  if (cache && cache->madadPath == paths.MadadMdbPath && cache->mainPath == paths.MainMdbPath) {
    if (cache->madad == madad && cache->main == main) return cache->book;
    if (cache->madad == madad) {
      // Only Main.db changed: the bank tables are read again, the index and periods kept.
      auto fresh = std::make_shared<RateCache>(*cache);
      fresh->main = main;
      fresh->book = std::make_shared<const RateBook>(cache->book->rows_, cache->book->court_,
                                                     readBankPeriods(Database::open(paths.MainMdbPath)));
      rateCache = fresh;
      return fresh->book;
    }
  }
  auto fresh = std::make_shared<RateCache>();
  fresh->madadPath = paths.MadadMdbPath;
  fresh->mainPath = paths.MainMdbPath;
  fresh->madad = madad;
  fresh->main = main;
  fresh->book = Read(paths.MadadMdbPath, paths.MainMdbPath);
  rateCache = fresh;
  return fresh->book;
}

qsizetype RateBook::FirstCourtPeriodReaching(const QDate& date) const {
  if (!date.isValid()) return 0;
  return std::lower_bound(courtReach_.begin(), courtReach_.end(), date.toJulianDay()) - courtReach_.begin();
}

IndexLookup RateBook::Index(const QDate& date) const {
  IndexLookup found;
  if (!date.isValid()) return found;
  // The month sought, counted back from the date's own month: one calendar conversion per
  // lookup. The calendar has no year 0, so a month sought before year 1 comes from the calendar.
  int year = 0, month = 0, day = 0;
  date.getDate(&year, &month, &day);
  const int key = monthKey(year, month) - (day < 15 ? 2 : 1);
  if (key >= monthKey(1, 1)) {
    found.year = key / 12;
    found.month = key % 12 + 1;
  } else {
    const QDate sought = date.addMonths(day < 15 ? -2 : -1);
    found.year = sought.year();
    found.month = sought.month();
  }
  // The latest month entered that is not after the month sought.
  const int at = monthKey(found.year, found.month) - firstMonth_;
  if (at >= 0 && !byMonth_.empty()) found.value = byMonth_[std::min(size_t(at), byMonth_.size() - 1)];
  return found;
}

MadadMonth IndexLookup::madadMonth() const {
  return {QString::number(year).rightJustified(4, u'0'), QString::number(month).rightJustified(2, u'0')};
}

// ---- The methods ---------------------------------------------------------------------------

RevaluationSwitches RevaluationSwitches::FromContext() {
  return {ctx().sherokh.DoHatsmada, ctx().sherokh.DoRibit};
}

QString ZeroIndexWarningText(const QString& sherokhTikNum) {
  QString prompt =
      u"ערך המדד בתקופה שווה ל '0' , יש לבדוק את התאריכים בטווח או לבדוק את התיק הנוכחי שבסריקה. "_s;
  // An office whose index table is empty or lacks the months is told where they are entered.
  prompt += u"\rמדדי המחירים לצרכן מוזנים בתפריט מערכת ← טבלאות ← \"מדדים\"."_s;
  if (!sherokhTikNum.isEmpty()) prompt += u"\rאו לבדוק תיק פנימי מספר: "_s + sherokhTikNum;
  return prompt;
}

QString RevaluationWarning::text(const QString& tikNum) const {
  if (kind == Kind::ZeroIndex) return ZeroIndexWarningText(tikNum);
  if (kind == Kind::NoJoinMonths)
    return u"לקרן בסך %1 מיום %2 לא חושבו ריבית והצמדה: מספר החודשים לצירוף הריבית חייב להיות 1 לפחות. יש "
           u"לתקן את הקרן."_s.arg(QString::number(amount, 'f', 2), from.isValid() ? day(from) : u"ללא תאריך"_s);
  if (kind == Kind::NoMethodTerms)
    return u"בתיק %1 קרן מספר %2 בסך %3 מיום %4 נספרה בסכומה, בלי ריבית והצמדה: %5 יש לתקן את הקרן."_s.arg(
        file, principal, QString::number(amount, 'f', 2), from.isValid() ? day(from) : u"ללא תאריך"_s,
        method == 2 ? u"לשיטת החישוב שלה (2, טבלת ריבית בנקאית) חסרים טבלת הבנק או מספר החודשים."_s
                    : u"שיטת החישוב שלה (%1) אינה מוכרת."_s.arg(method));
  if (kind == Kind::UncoveredBankSpan)
    return u"אין בטבלת הריבית של הבנק %1 שיעור ריבית לימים %2 עד %3: לימים אלה לא חושבה ריבית."_s.arg(
        table, day(from), day(to));
  return u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים %1 עד %2: לימים אלה לא חושבו הצמדה וריבית."_s.arg(
      day(from), day(to));
}

namespace {

// CourtInterestFactor of a line over part of a period. It depends only on the line's days, rate
// and mark, which lines of many calculations share: those to one working date end in the same
// line, those with one judgment date split at the same day, those begun on one day begin alike.
// So the factors are kept, by those three, for the next lines that need them.
double partFactor(const QDate& from, const QDate& to, double rate, const QString& mark) {
  struct Kept {
    qint64 days = -1;
    quint64 rate = 0;
    bool simple = false;
    double factor = 1.0;
  };
  thread_local std::array<Kept, 256> kept;
  const qint64 days = from.daysTo(to);
  const quint64 rateBits = std::bit_cast<quint64>(rate);
  const bool simple = mark == u"k"_s;
  Kept& k =
      kept[(quint64(days) * 2 + (simple ? 1 : 0) + rateBits * 0x9E3779B97F4A7C15ull % 1021) % kept.size()];
  if (k.days != days || k.rate != rateBits || k.simple != simple)
    k = {days, rateBits, simple, CourtInterestFactor(days, rate, simple)};
  return k.factor;
}

// Method 0 over the walk's lines, each computed as the walk cuts it and handed to
// `line(period, from, to, percent, fromIndex, toIndex, scom, linkage, interest)` (the period it
// lies in, the running sum at its start): the one computation of RevalueCourtInterest and
// RevalueCourtInterestTotals.
template <typename OnLine>
Revaluation courtInterest(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                          const QDate& judgmentDate, RevaluationSwitches switches, OnLine line) {
  if (!spanOk(start, end)) return unchanged(sum);
  const QList<RatePeriod>& periods = rates.CourtPeriods();
  const std::vector<RateBook::PeriodIndices>& indices = rates.CourtPeriodIndices();
  const std::vector<RateBook::PeriodFactors>& factors = rates.CourtPeriodFactors();
  Revaluation r = unchanged(sum);
  double running = sum;  // the sum rounded to cents from the first line on
  bool first = true;
  Coverage coverage(start, end, RevaluationWarning::Kind::UncoveredSpan);
  ForEachPeriodLine(
      periods, start, end, CourtWalkSplit(true, judgmentDate),
      [&](qsizetype at, const QDate& from, const QDate& to, bool beforeJudgment) {
        if (first) running = RoundCents(sum);
        first = false;
        coverage.line(from, to);
        const RatePeriod& p = periods[at];
        const double percent = beforeJudgment ? p.linkedPercent : p.arrearsPercent;
        // The indices and factor of the period's own days are known already; a line
        // that begins or ends on another day (the start, the end, the judgment date)
        // looks them up.
        const bool fromStart = from == p.from, toEnd = to == rates.CourtPeriodEnds()[size_t(at)];
        const IndexLookup fromIndex = fromStart ? indices[size_t(at)].from : rates.Index(from);
        const IndexLookup toIndex = toEnd ? indices[size_t(at)].to : rates.Index(to);
        const LinkResult link = LinkByIndex(running, fromIndex.value, toIndex.value, switches.linkage);
        if (link.zeroIndex) ++r.zeroIndexLinks;
        double grown = link.value;
        if (switches.interest)
          grown *= fromStart && toEnd
                       ? (beforeJudgment ? factors[size_t(at)].linked : factors[size_t(at)].arrears)
                       : partFactor(from, to, percent / 100.0, p.mark);
        const double linkage = link.value - running;
        const double interest = grown - link.value;
        line(p, from, to, percent, fromIndex, toIndex, running, linkage, interest);
        r.linkage += linkage;
        r.interest += interest;
        running += linkage + interest;
      },
      rates.FirstCourtPeriodReaching(start));
  r.value = running;
  noteZeroIndex(r);
  r.warnings.append(std::move(coverage).gaps());
  return r;
}

}  // namespace

Revaluation RevalueCourtInterest(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                                 const QDate& judgmentDate, RevaluationSwitches switches) {
  QList<RevaluationLine> lines;
  Revaluation r = courtInterest(rates, sum, start, end, judgmentDate, switches,
                                [&](const RatePeriod& p, const QDate& from, const QDate& to, double percent,
                                    const IndexLookup& fromIndex, const IndexLookup& toIndex, double scom,
                                    double linkage, double interest) {
                                  RevaluationLine& l = lines.emplace_back();
                                  l.from = from;
                                  l.to = to;
                                  l.percent = percent;
                                  l.withIndex = true;
                                  l.fromIndex = fromIndex;
                                  l.toIndex = toIndex;
                                  l.mark = p.mark;
                                  l.scom = scom;
                                  l.linkage = linkage;
                                  l.interest = interest;
                                  l.total = scom + linkage + interest;
                                });
  r.lines = std::move(lines);
  return r;
}

Revaluation RevalueCourtInterestTotals(const RateBook& rates, double sum, const QDate& start,
                                       const QDate& end, const QDate& judgmentDate,
                                       RevaluationSwitches switches) {
  return courtInterest(rates, sum, start, end, judgmentDate, switches,
                       [](const RatePeriod&, const QDate&, const QDate&, double, const IndexLookup&,
                          const IndexLookup&, double, double, double) {});
}

QList<RevaluationWarning> UncoveredCourtSpans(const RateBook& rates, const QDate& start, const QDate& end) {
  if (!spanOk(start, end)) return {};
  Coverage coverage(start, end, RevaluationWarning::Kind::UncoveredSpan);
  ForEachPeriodLine(
      rates.CourtPeriods(), start, end, QDate(),
      [&](qsizetype, const QDate& from, const QDate& to, bool) { coverage.line(from, to); },
      rates.FirstCourtPeriodReaching(start));
  return std::move(coverage).gaps();
}

QList<RevaluationWarning> UncoveredBankSpans(const RateBook& rates, const QString& tableNum,
                                             const QDate& start, const QDate& end) {
  if (!spanOk(start, end)) return {};
  Coverage coverage(start, end, RevaluationWarning::Kind::UncoveredBankSpan, tableNum);
  for (const PeriodLine& p : WalkBankPeriods(rates.BankPeriods(tableNum), start, end))
    coverage.line(p.from, p.to);
  return std::move(coverage).gaps();
}

Revaluation RevalueDelayedWages(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                                RevaluationSwitches switches) {
  if (!spanOk(start, end)) return unchanged(sum);
  Revaluation r;
  RevaluationLine l;
  l.from = start;
  l.to = end;
  l.scom = sum;
  l.fromIndex = rates.Index(start);
  l.toIndex = rates.Index(end);
  const LinkResult link = LinkByIndex(sum, l.fromIndex.value, l.toIndex.value, switches.linkage);
  if (link.zeroIndex) r.zeroIndexLinks = 1;
  // Without interest the sum is only linked: no compensation, weekly or monthly.
  const double weekly = switches.interest ? HalanaByWeeks(sum, start, end) : 0.0;
  const double monthly = switches.interest ? HalanaByMonths(link.value, start, end) : link.value;
  // The weekly compensation only when it is larger; on a tie the monthly one, with linkage.
  const bool weeklyWins = weekly > monthly;
  r.linkage = weeklyWins ? 0.0 : link.value - sum;
  r.interest = weeklyWins ? weekly - sum : monthly - link.value;
  r.value = sum + r.interest + r.linkage;
  l.withIndex = !weeklyWins;
  l.linkage = r.linkage;
  l.interest = r.interest;
  l.percent = !switches.interest ? 0.0 : weeklyWins ? 10.0 : 20.0;
  l.total = sum + r.linkage + r.interest;
  r.lines.append(l);
  noteZeroIndex(r);
  return r;
}

Revaluation RevalueBankTable(const RateBook& rates, double sum, const QDate& start, const QDate& end,
                             const QString& tableNum, int months, RevaluationSwitches switches) {
  if (!spanOk(start, end)) return unchanged(sum);
  // A table's interest is all the method adds: without interest the sum stays as it is, and
  // days the table has no rate for are no loss to tell.
  if (!switches.interest) return unchanged(sum);
  const QList<PeriodLine> walk = WalkBankPeriods(rates.BankPeriods(tableNum), start, end);
  Revaluation r = unchanged(sum);
  double running = walk.isEmpty() ? sum : RoundCents(sum);
  Coverage coverage(start, end, RevaluationWarning::Kind::UncoveredBankSpan, tableNum);
  for (const PeriodLine& p : walk) {
    coverage.line(p.from, p.to);
    RevaluationLine l;
    l.from = p.from;
    l.to = p.to;
    l.percent = p.percent;
    l.scom = running;
    l.interest = CalcRibitBankPeriod(running, start, p.from, p.to, p.percent / 100.0, months) - running;
    l.total = running + l.interest;
    r.interest += l.interest;
    running += l.interest;
    r.lines.append(l);
  }
  r.value = running;
  r.warnings = std::move(coverage).gaps();
  return r;
}

Revaluation RevalueCompoundUnlinked(double sum, double rate, const QDate& start, const QDate& end,
                                    int months, RevaluationSwitches switches) {
  if (!spanOk(start, end)) return unchanged(sum);
  const double n = CompoundPeriods(start, end, months);
  Revaluation r;
  r.interest = switches.interest ? sum * std::pow(CompoundBase(rate, months), n) - sum : 0.0;
  r.value = r.interest + sum;
  RevaluationLine l;
  l.from = start;
  l.to = end;
  l.scom = sum;
  l.interest = r.interest;
  l.percent = rate * 100.0;
  l.total = sum + r.interest;
  r.lines.append(l);
  return r;
}

Revaluation RevalueCompoundLinked(const RateBook& rates, double sum, double rate, const QDate& start,
                                  const QDate& end, int months, RevaluationSwitches switches) {
  if (!spanOk(start, end)) return unchanged(sum);
  const double n = CompoundPeriods(start, end, months);
  Revaluation r;
  RevaluationLine l;
  l.from = start;
  l.to = end;
  l.scom = sum;
  l.withIndex = true;
  l.fromIndex = rates.Index(start);
  l.toIndex = rates.Index(end);
  const LinkResult link = LinkByIndex(sum, l.fromIndex.value, l.toIndex.value, switches.linkage);
  if (link.zeroIndex) r.zeroIndexLinks = 1;
  r.linkage = link.value - sum;
  r.interest = switches.interest ? link.value * std::pow(CompoundBase(rate, months), n) - link.value : 0.0;
  r.value = sum + r.linkage + r.interest;
  l.linkage = r.linkage;
  l.interest = r.interest;
  l.percent = rate * 100.0;
  l.total = sum + r.linkage + r.interest;
  r.lines.append(l);
  noteZeroIndex(r);
  return r;
}

namespace {

// A row of methods 2 to 4 whose months cannot be compounded: its sum as it is, and a warning
// that names it, so that the rest of the file is still revalued.
Revaluation withoutJoinMonths(double sum, const QDate& start) {
  Revaluation r = unchanged(sum);
  RevaluationWarning w{RevaluationWarning::Kind::NoJoinMonths, start, start};
  w.amount = sum;
  r.warnings.append(w);
  return r;
}

}  // namespace

std::optional<Revaluation> RevalueByMethod(const RateBook& rates, const RevaluationTerms& terms, double sum,
                                           const QDate& start, const QDate& end,
                                           RevaluationSwitches switches) {
  if (terms.method >= 2 && terms.method <= 4 && terms.months < 1 && spanOk(start, end))
    return withoutJoinMonths(sum, start);
  switch (terms.method) {
    case 0:
      return RevalueCourtInterest(rates, sum, start, end, terms.judgmentDate, switches);
    case 1:
      return RevalueDelayedWages(rates, sum, start, end, switches);
    case 2:
      return RevalueBankTable(rates, sum, start, end, terms.bankTable, terms.months, switches);
    case 3:
      return RevalueCompoundUnlinked(sum, terms.ratePercent / 100.0, start, end, terms.months, switches);
    case 4:
      return RevalueCompoundLinked(rates, sum, terms.ratePercent / 100.0, start, end, terms.months, switches);
    default:
      return std::nullopt;
  }
}

// ---- RevaluationRun ------------------------------------------------------------------------

RevaluationRun::RevaluationRun() : RevaluationRun(ctx().sherokh.DoHatsmada, ctx().sherokh.DoRibit) {}

RevaluationRun::RevaluationRun(bool linkage, bool interest)
    : switches_{linkage, interest},
      savedLinkage_(ctx().sherokh.DoHatsmada),
      savedInterest_(ctx().sherokh.DoRibit),
      outer_(Active()) {
  ctx().sherokh.DoHatsmada = linkage;
  ctx().sherokh.DoRibit = interest;
  activeRun = this;
}

RevaluationRun::~RevaluationRun() {
  ctx().sherokh.DoHatsmada = savedLinkage_;
  ctx().sherokh.DoRibit = savedInterest_;
  activeRun = outer_;
}

RevaluationRun* RevaluationRun::Active() { return activeRun; }

const RateBook& RevaluationRun::rates() const {
  // A run begun inside another is a step of the other's reckoning (a payment's date on the way to
  // the working date): it counts on the tables the other read, not on a reading of its own.
  if (!rates_) {
    if (outer_) {
      outer_->rates();
      rates_ = outer_->rates_;
    } else {
      rates_ = RateBook::Current();
    }
  }
  return *rates_;
}

Revaluation RevaluationRun::CourtInterest(double sum, const QDate& start, const QDate& end,
                                          const QDate& judgmentDate) {
  Revaluation r = RevalueCourtInterest(rates(), sum, start, end, judgmentDate, switches_);
  note(r.warnings);
  return r;
}

Revaluation RevaluationRun::CourtInterestTotals(double sum, const QDate& start, const QDate& end,
                                                const QDate& judgmentDate) {
  Revaluation r = RevalueCourtInterestTotals(rates(), sum, start, end, judgmentDate, switches_);
  note(r.warnings);
  return r;
}

std::optional<Revaluation> RevaluationRun::ByMethodTotals(const RevaluationTerms& terms, double sum,
                                                          const QDate& start, const QDate& end) {
  if (terms.method == 0) return CourtInterestTotals(sum, start, end, terms.judgmentDate);
  return ByMethod(terms, sum, start, end);
}

std::optional<Revaluation> RevaluationRun::ByMethod(const RevaluationTerms& terms, double sum,
                                                    const QDate& start, const QDate& end) {
  std::optional<Revaluation> r = RevalueByMethod(rates(), terms, sum, start, end, switches_);
  if (r) note(r->warnings);
  return r;
}

void RevaluationRun::note(const QList<RevaluationWarning>& warnings) {
  using Kind = RevaluationWarning::Kind;
  for (const RevaluationWarning& w : warnings) {
    if (w.kind == Kind::ZeroIndex) {
      if (!warnings_.contains(w)) warnings_.prepend(w);
      continue;
    }
    if (w.kind == Kind::NoJoinMonths || w.kind == Kind::NoMethodTerms) {
      if (!warnings_.contains(w)) warnings_.append(w);
      continue;
    }
    // Uncovered days join the spans of the same table already noted that they touch or overlap.
    RevaluationWarning merged = w;
    for (qsizetype i = warnings_.size() - 1; i >= 0; --i) {
      const RevaluationWarning& o = warnings_[i];
      if (o.kind != w.kind || o.table != w.table) continue;
      if (o.from > merged.to.addDays(1) || merged.from > o.to.addDays(1)) continue;
      merged.from = std::min(merged.from, o.from);
      merged.to = std::max(merged.to, o.to);
      warnings_.removeAt(i);
    }
    auto at = std::find_if(warnings_.begin(), warnings_.end(), [&](const RevaluationWarning& o) {
      return o.kind == merged.kind && o.table == merged.table && o.from > merged.from;
    });
    warnings_.insert(at, merged);
  }
}

ActiveOrOwnRun::ActiveOrOwnRun() : run_(RevaluationRun::Active()) {
  if (!run_) run_ = &own_.emplace();
}

QString RevaluationWarningsText(const QList<RevaluationWarning>& warnings) {
  QStringList lines;
  for (const RevaluationWarning& w : warnings) lines << w.text(ctx().sherokh.SherokhTikNum);
  return lines.join(u'\n');
}

}  // namespace gvia
