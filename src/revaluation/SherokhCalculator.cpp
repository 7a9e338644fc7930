/*
 * Runs one revaluation from typed text, and prints, totals, saves and reloads the stored results.
 * RunSherokhCalculation checks the input, sets the run's number and method name in the shared
 * ctx().sherokh, and hands the values to the function of the chosen method. Two work tables in the
 * local database hold the results: SHEROKH_TABLE has a row per calculation, and SHEROKH_DETAILS
 * has its lines, whose NUMLINE is the calculation's NUM. Saving copies both to the main database
 * under a set number and then empties them; loading replaces whatever they hold.
 */
#include "revaluation/SherokhCalculator.h"

#include <QFile>
#include <QSaveFile>
#include <cmath>
#include <limits>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/files/FileSystem.h"
#include "core/input/NumberText.h"
#include "core/report/Report.h"
#include "core/results/Rounding.h"
#include "core/text/CodePage1255.h"
#include "core/text/TextHelpers.h"
#include "revaluation/Operations.h"
#include "schema/builders/LocalTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Each call opens the database anew. A function that needs a transaction must therefore keep one
// Database object and send its statements through that.
Database localDb() { return Database::open(ctx().paths.LocalMdbPath); }
Database mainDb() { return Database::open(ctx().paths.MainMdbPath); }

// The columns of a work table, quoted, in their declared order.
QStringList columnsOf(const QString& table) {
  QStringList names;
  // The names must be quoted because the tables have columns called FROM and TO, which are SQL
  // keywords.
  for (const FieldDecl& f : localTable(table).fields) names << quoteName(f.name);
  return names;
}

QString placeholders(qsizetype count) {
  // A count of 3 gives "?, ?, ?", one mark for each column named in the INSERT.
  QStringList marks;
  for (qsizetype i = 0; i < count; ++i) marks << u"?"_s;
  return marks.join(u", "_s);
}

// Copies rows into a table, the given values first and then every column of the row.
void insertRows(const Database& db, const QString& table, const QStringList& columns, const Recordset& rows,
                const QVariantList& leading = {}) {
  const QString sql =
      u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u", "_s), placeholders(columns.size()));
  // Values are bound by position: the leading ones plus the row must match `columns` in number and
  // order, so the rows have to be selected with the same column list. No transaction is opened
  // here; callers wrap the copy in their own.
  for (const QVariantList& row : rows.rows()) db.exec(sql, leading + row);
}

// The value is escaped after formatting, so a < or & in stored text cannot break the table.
// `opening` is written as it stands and must be complete markup for the start of a cell.
QString cell(const QString& opening, const QVariant& value, const QString& format) {
  return opening + report::formatValue(value, format).toHtmlEscaped() + u"</td>"_s;
}

}  // namespace

// ---- The work tables -----------------------------------------------------------------------

Recordset SherokhTableRows() { return localDb().query(u"SELECT * FROM SHEROKH_TABLE ORDER BY NUM ASC"_s); }

Recordset SherokhDetailRows(std::optional<int> numLine) {
  // Tests whether a number was given, not its value, so 0 is looked up like any other.
  if (numLine)
    return localDb().query(u"SELECT * FROM SHEROKH_DETAILS WHERE NUMLINE = ? ORDER BY NUMINLINE ASC"_s,
                           {*numLine});
  return localDb().query(u"SELECT * FROM SHEROKH_DETAILS ORDER BY NUMLINE, NUMINLINE ASC"_s);
}

SherokhTotals SumTotal() {
  SherokhTotals t;
  const Database db = localDb();
  // Added row by row in their order, as a person adding the lines would.
  const Recordset calcs = db.query(u"SELECT TOTAL, SCOM FROM SHEROKH_TABLE ORDER BY NUM ASC"_s);
  // r[0] and r[1] follow the order of the SELECT list, so a change to the query must be matched
  // here. A null amount adds 0.
  for (const QVariantList& r : calcs.rows()) {
    t.total += r[0].toDouble();
    t.scom += r[1].toDouble();
  }
  // Linkage and interest are summed from the detail lines, while the total and the principal come
  // from the calculation rows above.
  const Recordset lines =
      db.query(u"SELECT HATSMADA, RIBIT FROM SHEROKH_DETAILS ORDER BY NUMLINE, NUMINLINE ASC"_s);
  for (const QVariantList& r : lines.rows()) {
    t.hatsmada += r[0].toDouble();
    t.ribit += r[1].toDouble();
  }
  return t;
}

void DeleteAllCalculations() {
  const Database db = localDb();
  // Both deletes share a transaction so that no detail lines remain without their calculation.
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"DELETE FROM SHEROKH_TABLE"_s);
  db.exec(u"DELETE FROM SHEROKH_DETAILS"_s);
  tx.commit();
}

// The remaining calculations keep their numbers, so gaps can appear. With 1, 2 and 3 stored,
// deleting 2 makes the next number 4, while deleting 3 makes it 3 again.
void DeleteCalculation(int num) {
  const Database db = localDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"DELETE FROM SHEROKH_TABLE WHERE NUM = ?"_s, {num});
  db.exec(u"DELETE FROM SHEROKH_DETAILS WHERE NUMLINE = ?"_s, {num});
  tx.commit();
}

int NextSherokhNum() {
  // An empty table yields an invalid value, and numbering then starts at 1.
  const QVariant last = localDb().scalar(u"SELECT NUM FROM SHEROKH_TABLE ORDER BY NUM DESC LIMIT 1"_s);
  return last.isValid() ? int(leadingValue(last.toString())) + 1 : 1;
}

// ---- One run -------------------------------------------------------------------------------

int MonthsFromText(const QString& text) {
  // Halves go to the even neighbour: 2.5 months become 2 and 3.5 become 4.
  const double months = RoundWhole(leadingValue(text), RoundMode::HalfEven);
  // Limited before the cast, because converting a double outside the range of int is undefined in
  // C++. Zero passes through, and CompoundPeriods and CalcRibitBankPeriod throw on it.
  return int(
      qBound(double(std::numeric_limits<int>::min()), months, double(std::numeric_limits<int>::max())));
}

SherokhRunOutcome RunSherokhCalculation(const SherokhRunInput& in) {
  // The switches hold the check boxes for this calculation only; the run puts them back. The
  // two boxes are shown for court interest only: the other methods link and bear interest as
  // they always do, whatever a hidden box was left holding.
  const bool boxesShown = in.method == int(SherokhMethod::PsikatRibit);
  RevaluationRun run(boxesShown ? in.linkage : true, boxesShown ? in.interest : true);
  SherokhRunOutcome out;
  // A judgment box left ticked under another method is ignored, and its date text is then never
  // read.
  const bool judgment = in.method == int(SherokhMethod::PsikatRibit) && in.useJudgment;
  const bool byRate =
      in.method == int(SherokhMethod::RibitLoTsmoda) || in.method == int(SherokhMethod::RibitTsmoda);
  // The sum, and the rate where the method takes one, by the one rule of typed numbers.
  const QString numbers[] = {in.sumText, byRate ? in.rateText : QString()};
  // Box 0 is the sum and box 1 the rate. A method that takes no rate puts an empty text in its
  // place, and Empty is let through, so leftovers in an unused rate box cannot refuse the run. The
  // first bad box ends the check.
  for (int box = 0; box < 2; ++box) {
    const NumberReading reading = readBoxNumber(numbers[box]);
    if (!reading.value && reading.fault != NumberFault::Empty) {
      out.result = SherokhRunResult::BadNumber;
      out.badNumberBox = box;
      out.refusal = reading.refusal();
      return out;
    }
  }
  const double sum = typedValue(in.sumText);
  const std::optional<QDate> start = typedDate(in.startText);
  const std::optional<QDate> end = typedDate(in.endText);
  const std::optional<QDate> judgmentDate = judgment ? typedDate(in.judgmentText) : std::nullopt;

  RevaluationState& state = ctx().sherokh;
  // Set after the number check but before the date checks, so a run refused for its dates has
  // already changed this shared state. The number is worked out from the table on each run, so a
  // refusal does not use one up.
  state.SherokhNum = NextSherokhNum();
  state.SherokhShitaName = in.methodName;

  // A date box that is used must hold a date; the judgment date only counts when it is used.
  const std::optional<QDate>* boxes[] = {&start, &end, &judgmentDate};
  for (int box = 0; box < 3; ++box) {
    // Without a judgment its optional is empty on purpose and must not be reported as a bad date.
    if (box == 2 && !judgment) break;
    if (!boxes[box]->has_value()) {
      const QString text = box == 0 ? in.startText : box == 1 ? in.endText : in.judgmentText;
      out.result = SherokhRunResult::BadDate;
      out.badDateBox = box;
      // Text that dateFromText can read but typedDate did not accept gets the message about the
      // allowed years; text that is no date gets the general one.
      out.refusal = dateFromText(text) ? officeYearsRefusal() : u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s;
      return out;
    }
  }
  // Equal dates pass; ForEachPeriodLine has a case of its own for such a span of no days.
  if (*end < *start) {
    out.result = SherokhRunResult::EndBeforeStart;
    return out;
  }
  switch (SherokhMethod(in.method)) {
    case SherokhMethod::PsikatRibit:
      // `judgment` must be tested first, since the optional is empty without it and may not be
      // dereferenced. A judgment on the start or end date itself is accepted.
      if (judgment && (*judgmentDate < *start || *end < *judgmentDate)) {
        out.result = SherokhRunResult::JudgmentOutOfOrder;
        return out;
      }
      out.value = SherokhPsikatRibit(sum, *start, *end, true, judgment, judgment ? *judgmentDate : QDate());
      break;
    case SherokhMethod::HalanatSakhar:
      out.value = SherokhHalanatSakhar(sum, *start, *end, true);
      break;
    case SherokhMethod::RibitBankait:
      // The first two characters of the chosen text are the table's code; a shorter text is passed
      // whole.
      out.value = SherokhRibitBankait(sum, *start, *end, in.bankTableText.left(2),
                                      MonthsFromText(in.bankMonthsText), true);
      break;
    case SherokhMethod::RibitLoTsmoda:
    case SherokhMethod::RibitTsmoda: {
      // Typed as an annual percent, used as a fraction: 5.5 becomes 0.055.
      const double rate = typedValue(in.rateText) / 100.0;
      const int months = MonthsFromText(in.compoundMonthsText);
      out.value = in.method == int(SherokhMethod::RibitLoTsmoda)
                      ? SherokhRibitLoTsmoda(sum, rate, *start, *end, months, true)
                      : SherokhRibitTsmoda(sum, rate, *start, *end, months, true);
      break;
    }
  }
  // Refused runs have returned by now, so their outcome carries no warnings from `run`.
  out.warnings = run.warnings();
  return out;
}

// ---- The printout --------------------------------------------------------------------------

QStringList SherokhHtmlLines(bool withDetails, const QDate& printDate) {
  // The strings carry no line ends; WriteSherokhHtml adds them when it joins the page.
  QStringList out;
  // Each table stands at the right of the page, its columns as wide as their values: a date
  // or an amount is never broken inside its cell.
  out << u"<html dir='ltr'>"_s << u"<body>"_s;
  out << HtmlParagraph(u"טבלת שערוכים"_s, u"center"_s, u"David"_s, 5, true, true, false);
  out << HtmlParagraph(u"תאריך הדפסה: "_s + printDate.toString(u"dd/MM/yyyy"_s), u"left"_s, u"David"_s, 3,
                       false, false, false);
  const QString money = u"#,##0.00"_s;
  const QString day = u"dd/MM/yyyy"_s;
  const QString w8 = u"<td nowrap><font size='2'>"_s;
  double totalScom = 0.0;
  double totalHatsmada = 0.0;
  double totalRibit = 0.0;

  // Court-interest and bank-table calculations say which of their days no rate period covers.
  const std::shared_ptr<const RateBook> rates = RateBook::Current();
  Recordset calcs = SherokhTableRows();
  for (calcs.moveFirst(); !calcs.eof(); calcs.moveNext()) {
    out << u"<table border='1' cellspacing='0' cellpadding='3' align='right' dir='rtl'>"_s << u"<tr>"_s;
    out << u"<td nowrap><font size='2'><b><center>מספר</td>"_s
        << u"<td nowrap><font size='2'><b>שיטת חישוב</td>"_s
        << u"<td nowrap><font size='2'><b>סכום</td>"_s
        << u"<td nowrap><font size='2'><b>מ-תאריך</td>"_s
        << u"<td nowrap><font size='2'><b>ת. פס'ד</td>"_s
        << u"<td nowrap><font size='2'><b>עד-תאריך</td>"_s
        << u"<td nowrap><font size='2'><b>הצמדה</td>"_s
        << u"<td nowrap><font size='2'><b>ריבית</td>"_s
        << u"<td nowrap><font size='2'><b>סה''כ</td>"_s;
    out << u"</tr></b>"_s << u"<tr>"_s;
    out << cell(u"<td nowrap><font size='2'><center>"_s, calcs.value(u"NUM"_s), {})
        << cell(u"<td nowrap><font size='2'>"_s, calcs.value(u"SHITA_NAME"_s), {})
        << cell(w8, calcs.value(u"SCOM"_s), money) << cell(w8, calcs.value(u"FROM"_s), day)
        << cell(w8, calcs.value(u"PSKDIN"_s), day) << cell(w8, calcs.value(u"TO"_s), day)
        << cell(w8, calcs.value(u"HATSMADA"_s), money) << cell(w8, calcs.value(u"RIBIT"_s), money)
        << cell(w8, calcs.value(u"TOTAL"_s), money);
    out << u"</tr></b>"_s << u"</table>"_s;
    // The method is recognised by its stored caption, not by a number. If a caption in
    // SherokhMethodCaption changes, calculations stored under the old one lose their notes on
    // uncovered days.
    const QString method = calcs.text(u"SHITA_NAME"_s);
    // Worked out from the rates current at printing, not from those used when the calculation was
    // made, so the notes can change after the rate tables do. Other methods leave the list empty.
    QList<RevaluationWarning> uncovered;
    if (method == SherokhMethodCaption(int(SherokhMethod::PsikatRibit)))
      uncovered = UncoveredCourtSpans(*rates, calcs.date(u"FROM"_s), calcs.date(u"TO"_s));
    else if (method == SherokhMethodCaption(int(SherokhMethod::RibitBankait)))
      uncovered =
          UncoveredBankSpans(*rates, calcs.text(u"TABLE_NUM"_s), calcs.date(u"FROM"_s), calcs.date(u"TO"_s));
    for (const RevaluationWarning& w : uncovered)
      out << HtmlParagraph(w.text(), u"right"_s, u"David"_s, 2, true, false, false);
    if (withDetails) {
      out << u"<table border='0' cellspacing='0' width='100%' dir='rtl'>"_s << u"<tr>"_s
          << u"<td width='100%'><font size='3'><b><u><center>פירוט החישוב</td>"_s << u"</tr>"_s
          << u"</table>"_s;
      out << u"<table border='1' cellspacing='0' cellpadding='3' align='right' dir='rtl'>"_s << u"<tr>"_s;
      const QString w3 = u"<td nowrap><font size='2'>"_s;
      const QString w5 = u"<td nowrap><font size='2'>"_s;
      out << u"<td nowrap><font size='2'><b>שורה</td>"_s
          << u"<td nowrap><font size='2'><b>סכום</td>"_s
          << u"<td nowrap><font size='2'><b>מ-תאריך</td>"_s
          << u"<td nowrap><font size='2'><b>מ-חודש מדד</td>"_s
          << u"<td nowrap><font size='2'><b>ערך מדד</td>"_s
          << u"<td nowrap><font size='2'><b>עד-תאריך</td>"_s
          << u"<td nowrap><font size='2'><b>ל-חודש מדד</td>"_s
          << u"<td nowrap><font size='2'><b>ערך מדד</td>"_s
          << u"<td nowrap><font size='2'><b>הצמדה</td>"_s
          << u"<td nowrap><font size='2'><b>ריבית</td>"_s
          << u"<td nowrap><font size='2'><b>% ריבית</td>"_s
          << u"<td nowrap><font size='2'><b>סה''כ שורה</td>"_s;
      out << u"</tr></b>"_s;
      // The calculation's NUM selects its lines, one query for each calculation printed.
      Recordset lines = SherokhDetailRows(calcs.value(u"NUM"_s).toInt());
      for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        // The index months are kept as month/year text and written as they are.
        out << u"<tr>"_s << cell(w3, lines.value(u"NUMINLINE"_s), {})
            << cell(w8, lines.value(u"SCOM"_s), money) << cell(w8, lines.value(u"FROM"_s), day)
            << cell(w5, lines.value(u"FROM_MADAD_DATE"_s), {})
            << cell(w8, lines.value(u"FROM_MADAD"_s), u"0.00"_s) << cell(w8, lines.value(u"TO"_s), day)
            << cell(w5, lines.value(u"TO_MADAD_DATE"_s), {})
            << cell(w8, lines.value(u"TO_MADAD"_s), u"0.00"_s) << cell(w8, lines.value(u"HATSMADA"_s), money)
            << cell(w8, lines.value(u"RIBIT"_s), money) << cell(w3, lines.value(u"AHOZ_RIBIT"_s), u"##0.00"_s)
            << cell(w8, lines.value(u"TOTAL"_s), money) << u"</tr></b>"_s;
      }
      out << u"</table>"_s;
    }
    out << u"<br>"_s << u"<br>"_s;
    // These sums come from the calculation rows, whereas SumTotal takes linkage and interest from
    // the detail lines; the two agree as long as each row holds the sums of its lines.
    totalScom += calcs.toDouble(u"SCOM"_s);
    totalHatsmada += calcs.toDouble(u"HATSMADA"_s);
    totalRibit += calcs.toDouble(u"RIBIT"_s);
  }

  out << HtmlParagraph(u"סיכום חישובים"_s, u"center"_s, u"David"_s, 5, true, true, false);
  const QString sumCell = u"<td width='10%'><font size='3'><center><b>"_s;
  auto shekels = [&](double v) { return sumCell + formatNumber(v, money) + u" ₪</td>"_s; };
  // The values must stay in the order of the headings: principal, interest, linkage, total. The
  // total is added up here rather than read from TOTAL, so 1000, 50 and 30 print as 1,080.00. With
  // no calculations the table shows zeros.
  out << u"<table border='1' align='center' cellspacing='0' width='80%' dir='rtl'>"_s << u"<tr>"_s
      << sumCell + u"סכום</td>"_s << sumCell + u"ריבית</td>"_s << sumCell + u"הצמדה</td>"_s
      << sumCell + u"סה''כ</td>"_s << u"</tr>"_s << u"<tr>"_s << shekels(totalScom) << shekels(totalRibit)
      << shekels(totalHatsmada) << shekels(totalScom + totalHatsmada + totalRibit) << u"</tr>"_s
      << u"</table>"_s;
  out << u"<hr>"_s;
  out << HtmlParagraph(u"הופק על ידי מערכת גביה"_s, u"center"_s, u"David"_s, 1, false, false, false);
  return out;
}

QString WriteSherokhHtml(bool withDetails) {
  // The name is fixed, so each printout replaces the one before it in the folder.
  const QString path = WorkingFilesFolder() + u"/Sherokh.html"_s;
  QString text;
  // The page is dated with the work date of the login, not the computer's clock.
  for (const QString& line : SherokhHtmlLines(withDetails, ctx().login.WorkDate)) text += line + u"\r\n"_s;
  QSaveFile file(path);
  // The order matters: commit is reached after a successful open and write. QSaveFile writes to a
  // temporary file and puts it in place on commit, so a failure leaves an earlier printout intact.
  if (!file.open(QIODevice::WriteOnly) || file.write(encodeCp1255(text)) < 0 || !file.commit())
    throw GviaError(err::General, u"לא ניתן לכתוב את הקובץ "_s + path + u": "_s + file.errorString());
  return path;
}

// ---- Saved sets ----------------------------------------------------------------------------

Recordset SavedSherokhSets() { return mainDb().query(u"SELECT * FROM SHEROKH_SAVES ORDER BY S_NUM ASC"_s); }

int NextSaveNumber() {
  const QVariant last = mainDb().scalar(u"SELECT MAX(S_NUM) FROM SHEROKH_SAVES"_s);
  // MAX over an empty table returns a row holding NULL, so the null test is what starts the
  // numbering at 1.
  return last.isNull() || !last.isValid() ? 1 : last.toInt() + 1;
}

std::optional<int> SaveNumberFromText(const QString& text) {
  const std::optional<double> value = numericValue(text);
  // Accepts whole numbers within 32 bits. 3.5 is refused because its floor is 3, and the range is
  // tested while the value is still a double, before the cast could overflow.
  if (!value || *value != std::floor(*value) || *value < std::numeric_limits<qint32>::min() ||
      *value > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return int(*value);
}

SaveResult SaveSherokhSet(int sNum, const QString& name, const QDate& saveDate, const QString& rem) {
  // Read with the same column list that the inserts below use, which is what lets insertRows bind
  // the values by position.
  const Recordset calcs = localDb().query(
      u"SELECT %1 FROM SHEROKH_TABLE ORDER BY NUM ASC"_s.arg(columnsOf(u"SHEROKH_TABLE"_s).join(u", "_s)));
  const Recordset lines =
      localDb().query(u"SELECT %1 FROM SHEROKH_DETAILS ORDER BY NUMLINE, NUMINLINE ASC"_s.arg(
          columnsOf(u"SHEROKH_DETAILS"_s).join(u", "_s)));
  // Decided by the calculations alone, before the main database is opened, so an empty set takes
  // no number.
  if (calcs.recordCount() == 0) return SaveResult::Empty;
  {
    const Database db = mainDb();
    Transaction tx(db, Transaction::Mode::Immediate);
    // The test belongs in the same transaction as the inserts; apart from them, another writer
    // could take the number in between. A duplicate returns without a commit and leaves the work
    // tables as they were, so the set can be saved under another number.
    if (db.scalar(u"SELECT 1 FROM SHEROKH_SAVES WHERE S_NUM = ?"_s, {sNum}).isValid())
      return SaveResult::Duplicate;
    db.exec(u"INSERT INTO SHEROKH_SAVES (S_NUM, S_NAME, S_SAVE_DT, S_REM) VALUES (?, ?, ?, ?)"_s,
            {sNum, name, saveDate, rem});
    // S_NUM goes first in the column list because insertRows binds the leading values before those
    // of the row.
    insertRows(db, u"SHEROKH_S_TABLE"_s, QStringList{u"S_NUM"_s} + columnsOf(u"SHEROKH_TABLE"_s), calcs,
               {sNum});
    insertRows(db, u"SHEROKH_S_DETAILS"_s, QStringList{u"S_NUM"_s} + columnsOf(u"SHEROKH_DETAILS"_s), lines,
               {sNum});
    // This transaction covers the main database only. Committing it before the local delete means
    // that a failure in between leaves the rows in both places rather than in neither.
    tx.commit();
  }
  // The set is safe in Main.db; only now are the work tables emptied.
  DeleteAllCalculations();
  return SaveResult::Saved;
}

// Whatever the work tables held is lost, so unsaved calculations must be saved beforehand. A
// number with no stored rows leaves both tables empty. The calculations keep the NUM they were
// saved with.
void LoadSherokhSet(int sNum) {
  const QStringList tableColumns = columnsOf(u"SHEROKH_TABLE"_s);
  const QStringList detailColumns = columnsOf(u"SHEROKH_DETAILS"_s);
  const Recordset calcs = mainDb().query(
      u"SELECT %1 FROM SHEROKH_S_TABLE WHERE S_NUM = ? ORDER BY NUM ASC"_s.arg(tableColumns.join(u", "_s)),
      {sNum});
  const Recordset lines = mainDb().query(
      u"SELECT %1 FROM SHEROKH_S_DETAILS WHERE S_NUM = ? ORDER BY NUMLINE, NUMINLINE ASC"_s.arg(
          detailColumns.join(u", "_s)),
      {sNum});
  // Opened after both reads have finished, so a failed read leaves the work tables untouched.
  const Database db = localDb();
  Transaction tx(db, Transaction::Mode::Immediate);
  // The deletes and inserts share one transaction, so a reader never finds the tables emptied but
  // not yet filled.
  db.exec(u"DELETE FROM SHEROKH_TABLE"_s);
  db.exec(u"DELETE FROM SHEROKH_DETAILS"_s);
  insertRows(db, u"SHEROKH_TABLE"_s, tableColumns, calcs);
  insertRows(db, u"SHEROKH_DETAILS"_s, detailColumns, lines);
  tx.commit();
}

}  // namespace gvia
