#include "reference/TabDat.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "core/data/FileLock.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/SteppedImport.h"
#include "core/errors/CrashPoint.h"
#include "core/input/NumberText.h"
#include "core/results/Rounding.h"
#include "core/text/CodePage1255.h"
#include "core/text/HebrewText.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// The number of a run-time conversion failure, as the reporter shows it.
constexpr int kTypeMismatch = 13;

// Columns first to last (counted from 1) of the line; the part beyond a short line is missing.
QByteArrayView columns(QByteArrayView line, int first, int last) {
  if (first > line.size()) return {};
  return line.sliced(first - 1, std::min<qsizetype>(last, line.size()) - first + 1);
}

bool isBlank(QByteArrayView field) {
  for (char c : field)
    if (c != ' ') return false;
  return true;
}

// The columns' characters exactly as they stand.
QString asRead(QByteArrayView line, int first, int last) {
  return DosToWinKeepOrder(columns(line, first, last));
}

// Trimmed of blanks, then from DOS visual to logical text.
QString text(QByteArrayView line, int first, int last) {
  QByteArrayView field = columns(line, first, last);
  while (!field.isEmpty() && field.front() == ' ') field = field.sliced(1);
  while (!field.isEmpty() && field.back() == ' ') field.chop(1);
  return DosVisualToWinLogical(field);
}

// The number a field holds, read by the rule of a file's numbers: 0 when the field is blank
// and `blankIsZero` (a strict field that is blank is refused); text that is no number, or a
// number too long to keep exactly, is refused naming the field, never read as 0 or cut short.
double fieldNumber(QByteArrayView line, int first, int last, const QString& name, bool blankIsZero) {
  QString field = QString::fromLatin1(columns(line, first, last));
  if (blankIsZero) field.remove(u' ');  // blanks anywhere in a number field are skipped
  const NumberReading reading = readFileNumber(field);
  if (reading.value) return *reading.value;
  if (reading.fault == NumberFault::Empty && blankIsZero) return 0;
  throw GviaError(kTypeMismatch, u"אי התאמה בסוג הנתון: השדה %1 (עמודות %2-%3): %4"_s.arg(name)
                                     .arg(first)
                                     .arg(last)
                                     .arg(reading.fileRefusal(field)));
}

// A number field; 0 when blank.
double number(QByteArrayView line, int first, int last, const QString& name) {
  return fieldNumber(line, first, last, name, true);
}

// A field that must hold a number as a whole.
double strictNumber(QByteArrayView line, int first, int last, const QString& name) {
  return fieldNumber(line, first, last, name, false);
}

QString date(QByteArrayView line, int first, int last) {
  return SwitchDosDate(QString::fromLatin1(columns(line, first, last))).toString(Qt::ISODate);
}

double money(double value) { return RoundTo(value, 2, RoundMode::HalfEven); }

// A number field read as a whole number that must lie between the bounds; anything else (an
// exponent that runs past them, a number beyond 64 bits, no finite number at all) is refused
// before it is converted, so no value is ever cast out of its range.
qint64 wholeNumber(QByteArrayView line, int first, int last, const QString& name, qint64 low, qint64 high) {
  const double value = RoundTo(number(line, first, last, name), 0, RoundMode::HalfEven);
  if (!std::isfinite(value) || value < double(low) || value > double(high))
    throw GviaError(kTypeMismatch, u"אי התאמה בסוג הנתון: \"%1\" אינו מספר בין %2 ל-%3"_s.arg(
                                       QString::fromLatin1(columns(line, first, last)))
                                       .arg(low)
                                       .arg(high));
  return qint64(value);
}

// The highest number a field of so many digits can write.
constexpr qint64 widest(int digits) {
  qint64 n = 1;
  for (int i = 0; i < digits; ++i) n *= 10;
  return n - 1;
}

QVariantMap tables1Row(QByteArrayView line, const QString& code1, const QString& code2) {
  return {{u"TABLE_NUM"_s, asRead(line, 1, 4)},
          {u"KOD_NUM_1"_s, code1},
          {u"KOD_NUM_2"_s, code2},
          {u"TEUR"_s, text(line, 13, 52)},
          {u"FILLER"_s, text(line, 53, 80)}};
}

QList<QVariantMap> tables1Rows(QByteArrayView line, double tableNumber) {
  if (tableNumber != 4) return {tables1Row(line, asRead(line, 5, 8), asRead(line, 9, 12))};
  // Table 4 holds ranges of codes: one row for each code of the range. A code is written in
  // four digits, so both ends lie within 0 to 9999 and a range has at most 10,000 rows.
  const qint64 from = wholeNumber(line, 5, 8, u"KOD_NUM_1"_s, 0, widest(4));
  const qint64 to = wholeNumber(line, 9, 12, u"KOD_NUM_2"_s, 0, widest(4));
  QList<QVariantMap> rows;
  for (qint64 code = from; code <= to; ++code) {
    const QString written = formatNumber(double(code), u"0000"_s);
    rows << tables1Row(line, written, written);
  }
  return rows;
}

QVariantMap madadRibitRow(QByteArrayView line) {
  QVariantMap row{{u"TABLE_NUM"_s, asRead(line, 1, 4)},
                  {u"TBL_NUM"_s, asRead(line, 5, 8)},
                  {u"FILLER"_s, text(line, 61, 80)}};
  // A blank field is not written, so it stays empty.
  auto put = [&](const QString& field, int first, int last, auto value) {
    if (!isBlank(columns(line, first, last))) row.insert(field, value());
  };
  put(u"TOKEF_DT"_s, 9, 16, [&] { return date(line, 9, 16); });
  put(u"UNTIL_DT"_s, 17, 24, [&] { return date(line, 17, 24); });
  put(u"MADAD"_s, 25, 39, [&] { return number(line, 25, 39, u"MADAD"_s) / 1000000.0; });
  put(u"SHAAR"_s, 40, 54, [&] { return number(line, 40, 54, u"SHAAR"_s) / 10000.0; });
  put(u"RIBIT"_s, 55, 59, [&] { return number(line, 55, 59, u"RIBIT"_s) / 100.0; });
  return row;
}

QVariantMap schatRow(QByteArrayView line) {
  return {{u"TABLE_NUM"_s, asRead(line, 1, 4)},
          {u"SCHAR_K"_s, asRead(line, 5, 5)},
          {u"SCHAR_TIK_K"_s, asRead(line, 6, 6)},
          {u"FROM_SCHUM"_s, money(number(line, 7, 19, u"FROM_SCHUM"_s))},
          {u"TO_SCHUM"_s, money(number(line, 20, 32, u"TO_SCHUM"_s))},
          {u"ACHUZ_1"_s, money(strictNumber(line, 33, 37, u"ACHUZ_1"_s) / 100.0)},
          {u"FROM_FIRST"_s, money(number(line, 38, 50, u"FROM_FIRST"_s))},
          {u"ACHUZ_2"_s, money(strictNumber(line, 51, 55, u"ACHUZ_2"_s) / 100.0)},
          {u"MINIMUM"_s, money(number(line, 56, 68, u"MINIMUM"_s))},
          {u"SCT_TOKEF_DT"_s, date(line, 69, 76)},
          {u"FILLER"_s, text(line, 77, 80)}};
}

QVariantMap gormimRow(QByteArrayView line) {
  const QString body = asRead(line, 5, 8);
  QString payment = asRead(line, 55, 56);
  const double bodyNumber = leadingValue(body);
  if (bodyNumber == 9993) payment = u"93"_s;
  if (bodyNumber == 9999) payment = u"99"_s;
  return {{u"TABLE_NUM"_s, asRead(line, 1, 4)},
          {u"KOD_TO_DO"_s, body},
          {u"NAME_TO_DO"_s, text(line, 13, 52)},
          {u"PAEIL"_s, asRead(line, 53, 53)},
          {u"TADEROT"_s, asRead(line, 54, 54)},
          {u"KOD_TASHLUM"_s, payment},
          {u"FILLER"_s, u" "_s}};
}

QVariantMap mhirMsiraRow(QByteArrayView line) {
  return {{u"TABLE_NUM"_s, asRead(line, 1, 4)},        {u"MIKOD1"_s, asRead(line, 5, 9)},
          {u"MIKOD2"_s, asRead(line, 10, 14)},         {u"ISHUV"_s, text(line, 15, 24)},
          {u"MHIR"_s, number(line, 25, 41, u"MHIR"_s) / 10000.0}, {u"FILLER"_s, text(line, 42, 82)}};
}

QVariantMap gormimZoci3Row(QByteArrayView line) {
  return {{u"NumInGroup"_s, wholeNumber(line, 5, 8, u"NumInGroup"_s, -widest(3), widest(4))},
          {u"Name"_s, text(line, 9, 34)},
          {u"GroupCode"_s, wholeNumber(line, 35, 36, u"GroupCode"_s, 0, widest(2))}};
}

// The table number chooses the line's group; a line with no number there is skipped.
double tableNumberOf(QByteArrayView line) { return leadingValue(QString::fromLatin1(columns(line, 1, 4))); }

}  // namespace

QString tabDatTableName(int group) { return tabDatTables().at(group).name; }

int TabDatGroupOf(QByteArrayView line) {
  const double n = tableNumberOf(line);
  if (n >= 1 && n <= 24) return kGroupTables1;
  if (n >= 25 && n <= 27) return kGroupMadadRibit;
  if (n == 29) return kGroupSchat;
  if (n == 30) return kGroupGormim;
  if (n == 31) return kGroupMhirMsira;
  if (n == 38) return kGroupGormimZoci3;
  return -1;
}

QDate SwitchDosDate(const QString& text) {
  const QString dayMonthYear = text.mid(6, 2) + u"/"_s + text.mid(4, 2) + u"/"_s + text.left(4);
  const std::optional<QDate> date = text.size() == 8 ? dateFromText(dayMonthYear) : std::nullopt;
  if (!date || date->year() < 100)
    throw GviaError(kTypeMismatch, u"אי התאמה בסוג הנתון: \"%1\" אינו תאריך"_s.arg(text));
  return *date;
}

TabDatRows ReadTabDatLine(QByteArrayView line) {
  TabDatRows out;
  out.group = TabDatGroupOf(line);
  switch (out.group) {
    case kGroupTables1:
      out.rows = tables1Rows(line, tableNumberOf(line));
      break;
    case kGroupMadadRibit:
      out.rows = {madadRibitRow(line)};
      break;
    case kGroupSchat:
      out.rows = {schatRow(line)};
      break;
    case kGroupGormim:
      out.rows = {gormimRow(line)};
      break;
    case kGroupMhirMsira:
      out.rows = {mhirMsiraRow(line)};
      break;
    case kGroupGormimZoci3:
      out.rows = {gormimZoci3Row(line)};
      break;
    default:
      break;
  }
  return out;
}

void TabDatImport::addLine(QByteArrayView line) {
  ++lines_;
  const int group = TabDatGroupOf(line);
  if (group < 0 || !chosen_[size_t(group)]) return;
  try {
    const QList<QVariantMap> rows = ReadTabDatLine(line).rows;
    // Table 4 has no more codes than four digits can write: a file whose ranges add up to more
    // is refused, not loaded.
    if (tableNumberOf(line) == 4) rangeRows_ += rows.size();
    if (rangeRows_ > widest(4) + 1)
      throw GviaError(kTypeMismatch, u"טווחי הקודים של טבלה 4 עולים על %1 קודים"_s.arg(widest(4) + 1));
    rows_[size_t(group)] += rows;
  } catch (const GviaError& e) {
    throw GviaError(e.number(), u"שורה %1: %2"_s.arg(lines_).arg(e.description()));
  }
}

QStringList TabDatImport::replaceTables(const QString& kontTvPath,
                                        const std::function<void()>& betweenSteps) const {
  // A chosen table that no line of the file belongs to is left as it is: the file does not
  // bring it (another file picked, one cut short), and replacing it would empty it. A file
  // that brings none of the chosen tables changes nothing at all.
  TabDatChoice written{};
  QStringList left;
  for (int group = 0; group < kTabDatGroups; ++group) {
    if (!chosen_[size_t(group)]) continue;
    written[size_t(group)] = !rows_[size_t(group)].isEmpty();
    if (!written[size_t(group)]) left << tabDatTableName(group);
  }
  if (std::none_of(written.cbegin(), written.cend(), [](bool w) { return w; }))
    throw GviaError(err::General,
                    u"בקובץ אין אף שורה של הטבלאות שנבחרו (%1): אין זה קובץ TAB.DAT של ההוצל\"פ "
                    u"או שלא נבחרו בו הטבלאות הנכונות. הטבלאות לא עודכנו."_s.arg(left.join(u", "_s)));
  // One run at a time at all the workstations, held for the whole run: the new tables a run
  // cut short left are dropped only under it, never those another run is writing.
  FileLock replacing(QFileInfo(kontTvPath).absolutePath() + u"/.tabdat.lock"_s);
  if (!replacing.take(FileLock::Mode::Exclusive, 0))
    throw GviaError(err::General, u"תחנה אחרת מעדכנת כעת את הטבלאות מקובץ TAB.DAT. הטבלאות לא עודכנו מתחנה זו; "
                                  u"יש לנסות שוב כשתסיים."_s);
  const Database db = Database::open(kontTvPath);
  // Each chosen table is written anew beside the one in use, under a name of its own, a step
  // of rows at a time, so the other workstations can work meanwhile; then, in one short step,
  // the tables in use give way to the new ones and take their indexes. A run cut short leaves
  // nothing but new tables not yet in use, which the next run drops first.
  const auto staged = [](const TableDecl& table) { return TableDecl{table.name + u"_NEW"_s, table.fields, {}}; };
  SteppedImport steps(db, u"TAB.DAT"_s, {}, betweenSteps);
  for (int group = 0; group < kTabDatGroups; ++group) {
    if (!written[size_t(group)]) continue;
    const TableDecl table = staged(tabDatTables().at(group));
    DropAndCreateTable(kontTvPath, table);
    for (const QVariantMap& row : rows_[size_t(group)]) {
      steps.open();
      db.insertRow(table.name, row);
      steps.wrote();
    }
    crashPoint("tabdat:table-written");
  }
  steps.open();
  for (int group = 0; group < kTabDatGroups; ++group) {
    if (!written[size_t(group)]) continue;
    const TableDecl& table = tabDatTables().at(group);
    // The office's saved choice of garnishees (SIMON "X") stays with the codes the file still brings.
    if (group == kGroupGormim)
      CarryKeptColumns(db, table.name, staged(table).name, {u"KOD_TO_DO"_s, {u"SIMON"_s}});
    db.execDirect(u"DROP TABLE IF EXISTS "_s + quoteName(table.name));
    db.execDirect(u"ALTER TABLE %1 RENAME TO %2"_s.arg(quoteName(staged(table).name), quoteName(table.name)));
    BuildTable(kontTvPath, table);
  }
  steps.finish();
  return left;
}

int ImportTabDat(const QString& kontTvPath, const QString& filePath, const TabDatChoice& chosen) {
  TabDatImport import(chosen);
  for (const QByteArray& line : ReadTabDatFile(filePath)) import.addLine(line);
  import.replaceTables(kontTvPath);
  return import.lines();
}

QList<QByteArray> SplitTabDatLines(const QByteArray& input) {
  const QByteArray all = blankNuls(input);
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < all.size(); ++i) {
    const char c = all.at(i);
    if (c != '\r' && c != '\n') continue;
    lines << all.mid(start, i - start);
    if (c == '\r' && i + 1 < all.size() && all.at(i + 1) == '\n') ++i;
    start = i + 1;
  }
  if (start < all.size()) lines << all.mid(start);
  return lines;
}

QList<QByteArray> ReadTabDatFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw GviaError(err::FileNotFound, u"הקובץ %1 לא נמצא או שאינו ניתן לקריאה"_s.arg(path));
  return SplitTabDatLines(file.readAll());
}

void RequireTabDatTables(const QString& kontTvPath, const QString& table, const QString& needs) {
  // A new office has the database from its first start, its tables empty.
  if (TableHoldsRows(kontTvPath, table)) return;
  throw GviaError(err::General,
                  needs + QStringLiteral(" מטבלאות ההוצל\"פ, וטבלאות אלה עוד לא נקלטו: הן מגיעות בקובץ TAB.DAT של "
                                         "ההוצל\"פ ונקלטות בתפריט מערכת ← \"עדכון טבלאות מ - TAB.DAT\"."));
}

}  // namespace gvia
