#include "revaluation/Operations.h"

#include <QList>
#include <QVariant>
#include <cmath>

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

// The index of a date with the month it was sought for, as the line writers keep both.
void lookUpIndexes(WorkLine& line) {
  line.withIndex = true;
  line.fromMadad = RoundCents(GetMadad(line.from));
  line.fromMadadDate = ctx().sherokh.MadadMonth + u'/' + ctx().sherokh.MadadYear;
  line.toMadad = RoundCents(GetMadad(line.to));
  line.toMadadDate = ctx().sherokh.MadadMonth + u'/' + ctx().sherokh.MadadYear;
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

// SHEROKH_TMP emptied before a calculation by method 0 or 2.
void clearTmp(const Database& db) { db.exec(u"DELETE FROM SHEROKH_TMP"_s); }

// The work table's lines, numbered from 1 in their order.
void writeTmpLines(const Database& db, const QList<WorkLine>& lines) {
  for (const WorkLine& l : lines) insertLine(db, u"SHEROKH_TMP"_s, QVariant(), l);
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
void AddDetailLine(const Database& db, bool withIndex, double scom, const QDate& from, const QDate& to,
                   double hatsmada, double ribit, double rate, int numLine) {
  WorkLine l;
  l.numInLine = 1;
  l.scom = RoundCents(scom);
  l.from = from;
  l.to = to;
  if (withIndex) lookUpIndexes(l);
  l.hatsmada = RoundCents(hatsmada);
  l.ribit = RoundCents(ribit);
  l.ahozRibit = RoundCents(rate * 100.0);
  l.total = RoundCents(hatsmada + scom + ribit);
  insertLine(db, u"SHEROKH_DETAILS"_s, numLine, l);
}

// The calculation's line of SHEROKH_TABLE; a duplicate number fails on the table's unique index.
void AddTableLine(const Database& db, const QDate& from, const QDate& judgmentDate, const QDate& to,
                  double scom, double hatsmada, double ribit, double total, const QString& tableNum,
                  int monthsTable, int num) {
  db.exec(
      u"INSERT INTO SHEROKH_TABLE (NUM, SCOM, \"FROM\", PSKDIN, \"TO\", SHITA_NAME, HATSMADA, RIBIT, TOTAL, "
      "TABLE_NUM, MONTHS_TABLE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
      {num, RoundCents(scom), from, dateOrNull(judgmentDate), to, ctx().sherokh.SherokhShitaName,
       RoundCents(hatsmada), RoundCents(ribit), RoundCents(total), textOrNull(tableNum),
       monthsTable > 0 ? QVariant(monthsTable) : QVariant()});
}

QList<RatePeriod> courtPeriods() {
  const Recordset rs =
      Database::open(ctx().paths.MadadMdbPath)
          .query(
              u"SELECT FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1 FROM AHOZIRIBIT "
              "ORDER BY FROM_DT ASC"_s);
  QList<RatePeriod> periods;
  for (const QVariantList& r : rs.rows())
    periods.append(
        {dateFromStorage(r[0]), dateFromStorage(r[1]), r[2].toDouble(), r[3].toDouble(), r[4].toString()});
  return periods;
}

QList<RatePeriod> bankPeriods(const QString& tableNum) {
  const Recordset rs =
      Database::open(ctx().paths.MainMdbPath)
          .query(
              u"SELECT FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM WHERE TABLE_NUM = ? "
              "ORDER BY FROM_DT ASC"_s,
              {tableNum});
  QList<RatePeriod> periods;
  for (const QVariantList& r : rs.rows())
    periods.append({dateFromStorage(r[0]), dateFromStorage(r[1]), 0.0, r[2].toDouble(), QString()});
  return periods;
}

QList<WorkLine> numbered(const QList<PeriodLine>& walk, double firstScom) {
  QList<WorkLine> lines;
  for (const PeriodLine& p : walk) {
    WorkLine l;
    l.numInLine = int(lines.size()) + 1;
    l.scom = firstScom;
    l.from = p.from;
    l.to = p.to;
    l.ahozRibit = p.percent;
    l.simon1 = p.mark;
    lines.append(l);
  }
  return lines;
}

}  // namespace

QString SherokhMethodCaption(int method) {
  static const QStringList captions{
      u"פסיקת ריבית - כלל (3)"_s, u"הלנת שכר - כלל (1)"_s, u"ריבית של הבנק , טבלה - כלל (7)"_s,
      u"ריבית דריבית קרן לא צמודה  - כלל (7)"_s, u"ריבית דריבית קרן צמודה  - כלל (8)"_s};
  return method >= 0 && method < captions.size() ? captions.at(method) : QString();
}

double GetMadad(const QDate& date) {
  const MadadMonth sought = MadadMonthOf(date);
  ctx().sherokh.MadadYear = sought.year;
  ctx().sherokh.MadadMonth = sought.month;
  const QVariant madad = Database::open(ctx().paths.MadadMdbPath)
                             .scalar(
                                 u"SELECT MADAD FROM MADADIM WHERE YEAR < ? OR (YEAR = ? AND MONTH <= ?) "
                                 "ORDER BY YEAR DESC, MONTH DESC LIMIT 1"_s,
                                 {sought.year, sought.year, sought.month});
  return madad.isValid() ? RoundCents(madad.toDouble()) : 0.0;
}

QString ZeroIndexWarningText(const QString& sherokhTikNum) {
  QString prompt =
      u"ערך המדד בתקופה שווה ל '0' , יש לבדוק את התאריכים בטווח או לבדוק את התיק הנוכחי שבסריקה. "_s;
  if (!sherokhTikNum.isEmpty()) prompt += u"\rאו לבדוק תיק פנימי מספר: "_s + sherokhTikNum;
  return prompt;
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
  const QList<PeriodLine> walk = WalkCourtPeriods(courtPeriods(), start, end, judgment, judgmentDate);
  QList<WorkLine> lines = numbered(walk, RoundCents(sum));

  double running = lines.isEmpty() ? sum : lines.first().scom;
  double totalLinkage = 0.0;
  double totalInterest = 0.0;
  for (WorkLine& l : lines) {
    lookUpIndexes(l);
    const double linked = LinkSumByMadad(running, l.fromMadad, l.toMadad);
    const double linkage = linked - running;
    const double grown = CalcRibitPeriod(linked, l.from, l.to, l.ahozRibit / 100.0, l.simon1, state.DoRibit);
    const double interest = grown - linked;
    totalLinkage += linkage;
    totalInterest += interest;
    l.scom = running;
    l.hatsmada = linkage;
    l.ribit = interest;
    l.total = running + linkage + interest;
    running += linkage + interest;
  }

  const Database db = localDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  clearTmp(db);
  writeTmpLines(db, lines);
  if (record) {
    CopyTmpToDetails(db, state.SherokhNum);
    AddTableLine(db, start, judgmentDate, end, sum, totalLinkage, totalInterest, running, QString(), 0,
                 state.SherokhNum);
  }
  tx.commit();
  state.SherokhRibitTotal = totalInterest;
  state.SherokhHatsmadaTotal = totalLinkage;
  return running;
}

double SherokhHalanatSakhar(double sum, const QDate& start, const QDate& end, bool record) {
  RevaluationState& state = ctx().sherokh;
  const double fromIndex = RoundCents(GetMadad(start));
  const double toIndex = RoundCents(GetMadad(end));
  const double linked = LinkSumByMadad(sum, fromIndex, toIndex);
  const double weekly = HalanaByWeeks(sum, start, end);
  const double monthly = HalanaByMonths(linked, start, end);
  const bool weeklyWins = weekly > monthly;
  const double linkage = weeklyWins ? 0.0 : linked - sum;
  const double interest = weeklyWins ? weekly - sum : monthly - linked;
  const double result = sum + interest + linkage;
  if (record) {
    const Database db = localDb();
    Transaction tx(db, Transaction::Mode::Immediate);
    AddDetailLine(db, !weeklyWins, sum, start, end, linkage, interest, weeklyWins ? 0.1 : 0.2,
                  state.SherokhNum);
    AddTableLine(db, start, QDate(), end, sum, linkage, interest, result, QString(), 0, state.SherokhNum);
    tx.commit();
  }
  state.SherokhHatsmadaTotal = linkage;
  state.SherokhRibitTotal = interest;
  return result;
}

double SherokhRibitBankait(double sum, const QDate& start, const QDate& end, const QString& tableNum,
                           int months, bool record) {
  RevaluationState& state = ctx().sherokh;
  QList<WorkLine> lines = numbered(WalkBankPeriods(bankPeriods(tableNum), start, end), RoundCents(sum));
  double running = lines.isEmpty() ? sum : lines.first().scom;
  double totalInterest = 0.0;
  for (WorkLine& l : lines) {
    const double grown = CalcRibitBankPeriod(running, l.from, l.to, l.ahozRibit / 100.0, months);
    const double interest = grown - running;
    totalInterest += interest;
    l.scom = running;
    l.ribit = interest;
    l.hatsmada = 0.0;
    l.fromMadad = 0.0;
    l.toMadad = 0.0;
    l.total = running + interest;
    running += interest;
  }

  const Database db = localDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  clearTmp(db);
  writeTmpLines(db, lines);
  // The bank lines keep 0 in the index values and no index months.
  db.exec(u"UPDATE SHEROKH_TMP SET FROM_MADAD = 0, TO_MADAD = 0"_s);
  if (record) {
    CopyTmpToDetails(db, state.SherokhNum);
    AddTableLine(db, start, QDate(), end, sum, 0.0, totalInterest, running, tableNum, months,
                 state.SherokhNum);
  }
  tx.commit();
  return running;
}

double SherokhRibitLoTsmoda(double sum, double rate, const QDate& start, const QDate& end, int months,
                            bool record) {
  const double n = CompoundPeriodsUnlinked(start, end, months);
  const double grown = sum * std::pow(CompoundBase(rate, months), n);
  const double interest = grown - sum;
  const double result = interest + sum;
  if (record) {
    const int num = ctx().sherokh.SherokhNum;
    const Database db = localDb();
    Transaction tx(db, Transaction::Mode::Immediate);
    AddDetailLine(db, false, sum, start, end, 0.0, interest, rate, num);
    AddTableLine(db, start, QDate(), end, sum, 0.0, interest, result, QString(), months, num);
    tx.commit();
  }
  return result;
}

double SherokhRibitTsmoda(double sum, double rate, const QDate& start, const QDate& end, int months,
                          bool record) {
  const double fromIndex = RoundCents(GetMadad(start));
  const double toIndex = RoundCents(GetMadad(end));
  const double linked = LinkSumByMadad(sum, fromIndex, toIndex);
  const double linkage = linked - sum;
  const double n = CompoundPeriodsLinked(start, end, months);
  const double grown = linked * std::pow(CompoundBase(rate, months), n);
  const double interest = grown - linked;
  const double result = sum + linkage + interest;
  if (record) {
    const int num = ctx().sherokh.SherokhNum;
    const Database db = localDb();
    Transaction tx(db, Transaction::Mode::Immediate);
    AddDetailLine(db, true, sum, start, end, linkage, interest, rate, num);
    AddTableLine(db, start, QDate(), end, sum, linkage, interest, result, QString(), months, num);
    tx.commit();
  }
  return result;
}

}  // namespace gvia
