#include "revaluation/Operations.h"

#include <QList>
#include <QVariant>
#include <cmath>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/results/Rounding.h"
#include "revaluation/RevaluationMath.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database localDb() { return Database::open(ctx().paths.LocalMdbPath); }

QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(); }
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// A line of a calculation with everything the work tables keep of it.
struct WorkLine {
  int numInLine = 0;
  double scom = 0.0;
  QDate from;
  QDate to;
  bool withIndex = false;
  QString fromMadadDate;
  double fromMadad = 0.0;
  QString toMadadDate;
  double toMadad = 0.0;
  QVariant hatsmada;
  QVariant ribit;
  double ahozRibit = 0.0;
  QVariant total;
  QString simon1;
};

// The index columns of a line from the core's lookups.
void setIndexes(WorkLine& line, const IndexLookup& from, const IndexLookup& to) {
  line.withIndex = true;
  line.fromMadad = from.value;
  line.fromMadadDate = from.madadMonth().text();
  line.toMadad = to.value;
  line.toMadadDate = to.madadMonth().text();
}

const QString kLineColumns =
    u"NUMLINE, NUMINLINE, SCOM, \"FROM\", FROM_MADAD_DATE, FROM_MADAD, \"TO\", TO_MADAD_DATE, TO_MADAD, "
    "HATSMADA, RIBIT, AHOZ_RIBIT, TOTAL, SIMON1, SIMON2"_s;

void insertLine(const Database& db, const QString& table, const QVariant& numLine, const WorkLine& l) {
  db.exec(
      u"INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"_s.arg(table,
                                                                                           kLineColumns),
      {numLine, l.numInLine, l.scom, dateOrNull(l.from), l.withIndex ? QVariant(l.fromMadadDate) : QVariant(),
       l.withIndex ? QVariant(l.fromMadad) : QVariant(), dateOrNull(l.to),
       l.withIndex ? QVariant(l.toMadadDate) : QVariant(), l.withIndex ? QVariant(l.toMadad) : QVariant(),
       l.hatsmada, l.ribit, l.ahozRibit, l.total, textOrNull(l.simon1)});
}

// SHEROKH_TMP replaced by the lines of a calculation by method 0 or 2, numbered from 1. Bank
// lines keep 0 in the index values and no index months.
void replaceTmpLines(const Database& db, const Revaluation& r, bool bank) {
  db.exec(u"DELETE FROM SHEROKH_TMP"_s);
  int number = 0;
  for (const RevaluationLine& l : r.lines) {
    WorkLine w;
    w.numInLine = ++number;
    w.scom = l.scom;
    w.from = l.from;
    w.to = l.to;
    if (!bank) setIndexes(w, l.fromIndex, l.toIndex);
    w.hatsmada = l.linkage;
    w.ribit = l.interest;
    w.ahozRibit = l.percent;
    w.total = l.total;
    w.simon1 = l.mark;
    insertLine(db, u"SHEROKH_TMP"_s, QVariant(), w);
  }
  if (bank) db.exec(u"UPDATE SHEROKH_TMP SET FROM_MADAD = 0, TO_MADAD = 0"_s);
}

// Every SHEROKH_TMP line becomes a SHEROKH_DETAILS line of the calculation; an empty value
// stays Null.
void CopyTmpToDetails(const Database& db, int numLine) {
  db.exec(
      u"INSERT INTO SHEROKH_DETAILS (%1) SELECT ?, NUMINLINE, SCOM, \"FROM\", NULLIF(FROM_MADAD_DATE, ''), "
      "FROM_MADAD, \"TO\", NULLIF(TO_MADAD_DATE, ''), TO_MADAD, HATSMADA, RIBIT, AHOZ_RIBIT, TOTAL, "
      "NULLIF(SIMON1, ''), NULLIF(SIMON2, '') FROM SHEROKH_TMP ORDER BY NUMINLINE ASC"_s.arg(kLineColumns),
      {numLine});
}

// The one detail line of methods 1, 3 and 4: amounts in cents, the rate as a percent.
void AddDetailLine(const Database& db, const RevaluationLine& line, int numLine) {
  WorkLine l;
  l.numInLine = 1;
  l.scom = RoundCents(line.scom);
  l.from = line.from;
  l.to = line.to;
  if (line.withIndex) setIndexes(l, line.fromIndex, line.toIndex);
  l.hatsmada = RoundCents(line.linkage);
  l.ribit = RoundCents(line.interest);
  l.ahozRibit = RoundCents(line.percent);
  l.total = RoundCents(line.linkage + line.scom + line.interest);
  insertLine(db, u"SHEROKH_DETAILS"_s, numLine, l);
}

// The calculation's line of SHEROKH_TABLE, with the method it was computed by and, for the methods
// that take one rate, that rate as a percent (methods by a table of rates keep theirs on the detail
// lines); a duplicate number fails on the table's unique index.
void AddTableLine(const Database& db, SherokhMethod method, const QDate& from, const QDate& judgmentDate,
                  const QDate& to, double scom, double hatsmada, double ribit, double total,
                  const QString& tableNum, int monthsTable, int num, std::optional<double> percent = {}) {
  db.exec(
      u"INSERT INTO SHEROKH_TABLE (NUM, SCOM, \"FROM\", PSKDIN, \"TO\", SHITA_CODE, SHITA_NAME, AHOZ_RIBIT, "
      "HATSMADA, RIBIT, TOTAL, TABLE_NUM, MONTHS_TABLE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
      {num, RoundCents(scom), dateOrNull(from),
       IsJudgmentDate(judgmentDate) ? QVariant(judgmentDate) : QVariant(), dateOrNull(to), int(method),
       ctx().sherokh.SherokhShitaName, percent ? QVariant(RoundCents(*percent)) : QVariant(), RoundCents(hatsmada),
       RoundCents(ribit), RoundCents(total), textOrNull(tableNum),
       monthsTable > 0 ? QVariant(monthsTable) : QVariant()});
}

// The tables of the active run, or the current ones outside a run.
const RateBook& rates(std::shared_ptr<const RateBook>& hold) {
  if (const RevaluationRun* run = RevaluationRun::Active()) return run->rates();
  hold = RateBook::Current();
  return *hold;
}

// The calculation's warnings reach the active run, or outside a run the zero-index warning is
// shown for each linkage step that met it.
void report(const Revaluation& r) {
  if (RevaluationRun* run = RevaluationRun::Active()) {
    run->note(r.warnings);
    return;
  }
  if (!ctx().sherokh.ZeroIndexWarning) return;
  for (int i = 0; i < r.zeroIndexLinks; ++i)
    ctx().sherokh.ZeroIndexWarning(ZeroIndexWarningText(ctx().sherokh.SherokhTikNum));
}

// Records a calculation of one detail line (methods 1, 3 and 4) and its table line.
void recordOneLine(SherokhMethod method, const Revaluation& r, double sum, const QDate& start, const QDate& end,
                   int months, std::optional<double> percent = {}) {
  const int num = ctx().sherokh.SherokhNum;
  const Database db = localDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  if (!r.lines.isEmpty()) AddDetailLine(db, r.lines.first(), num);
  AddTableLine(db, method, start, QDate(), end, sum, r.linkage, r.interest, r.value, QString(), months, num,
               percent);
  tx.commit();
}

}  // namespace

QString SherokhMethodCaption(int method) {
  static const QStringList captions{
      u"פסיקת ריבית - כלל (3)"_s, u"הלנת שכר - כלל (1)"_s, u"ריבית של הבנק , טבלה - כלל (7)"_s,
      u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s, u"ריבית דריבית קרן צמודה  - כלל (8)"_s};
  return method >= 0 && method < captions.size() ? captions.at(method) : QString();
}

double GetMadad(const QDate& date) {
  std::shared_ptr<const RateBook> hold;
  const IndexLookup found = rates(hold).Index(date);
  const MadadMonth sought = MadadMonthOf(date);
  ctx().sherokh.MadadYear = sought.year;
  ctx().sherokh.MadadMonth = sought.month;
  return found.value;
}

double LinkSumByMadad(double sum, double fromIndex, double toIndex) {
  const LinkResult r = LinkByIndex(sum, fromIndex, toIndex, ctx().sherokh.DoHatsmada);
  if (r.zeroIndex && ctx().sherokh.ZeroIndexWarning)
    ctx().sherokh.ZeroIndexWarning(ZeroIndexWarningText(ctx().sherokh.SherokhTikNum));
  return r.value;
}

double SherokhPsikatRibit(double sum, const QDate& start, const QDate& end, bool record, bool judgment,
                          const QDate& judgmentDate) {
  RevaluationState& state = ctx().sherokh;
  std::shared_ptr<const RateBook> hold;
  const Revaluation r = RevalueCourtInterest(rates(hold), sum, start, end, judgment ? judgmentDate : QDate(),
                                             RevaluationSwitches::FromContext());
  if (record) {
    const Database db = localDb();
    Transaction tx(db, Transaction::Mode::Immediate);
    replaceTmpLines(db, r, false);
    CopyTmpToDetails(db, state.SherokhNum);
    // The judgment date is recorded whenever one is given, also when it does not split the span.
    AddTableLine(db, SherokhMethod::PsikatRibit, start, judgmentDate, end, sum, r.linkage, r.interest, r.value,
                 QString(), 0, state.SherokhNum);
    tx.commit();
  }
  report(r);
  state.SherokhRibitTotal = r.interest;
  state.SherokhHatsmadaTotal = r.linkage;
  return r.value;
}

double SherokhHalanatSakhar(double sum, const QDate& start, const QDate& end, bool record) {
  std::shared_ptr<const RateBook> hold;
  const Revaluation r = RevalueDelayedWages(rates(hold), sum, start, end, RevaluationSwitches::FromContext());
  if (record) recordOneLine(SherokhMethod::HalanatSakhar, r, sum, start, end, 0);
  report(r);
  ctx().sherokh.SherokhHatsmadaTotal = r.linkage;
  ctx().sherokh.SherokhRibitTotal = r.interest;
  return r.value;
}

double SherokhRibitBankait(double sum, const QDate& start, const QDate& end, const QString& tableNum,
                           int months, bool record) {
  std::shared_ptr<const RateBook> hold;
  const Revaluation r =
      RevalueBankTable(rates(hold), sum, start, end, tableNum, months, RevaluationSwitches::FromContext());
  if (record) {
    const int num = ctx().sherokh.SherokhNum;
    const Database db = localDb();
    Transaction tx(db, Transaction::Mode::Immediate);
    replaceTmpLines(db, r, true);
    CopyTmpToDetails(db, num);
    AddTableLine(db, SherokhMethod::RibitBankait, start, QDate(), end, sum, 0.0, r.interest, r.value, tableNum,
                 months, num);
    tx.commit();
  }
  report(r);
  return r.value;
}

double SherokhRibitLoTsmoda(double sum, double rate, const QDate& start, const QDate& end, int months,
                            bool record) {
  const Revaluation r = RevalueCompoundUnlinked(sum, rate, start, end, months, RevaluationSwitches::FromContext());
  if (record) recordOneLine(SherokhMethod::RibitLoTsmoda, r, sum, start, end, months, rate * 100.0);
  return r.value;
}

double SherokhRibitTsmoda(double sum, double rate, const QDate& start, const QDate& end, int months,
                          bool record) {
  std::shared_ptr<const RateBook> hold;
  const Revaluation r =
      RevalueCompoundLinked(rates(hold), sum, rate, start, end, months, RevaluationSwitches::FromContext());
  if (record) recordOneLine(SherokhMethod::RibitTsmoda, r, sum, start, end, months, rate * 100.0);
  report(r);
  return r.value;
}

}  // namespace gvia
