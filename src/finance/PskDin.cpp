/*
 * Builds the column values of a file's judgment and finds, adds and rewrites its PSKDIN row.
 * PskDinColumns makes the map that AddPskDin and UpdatePskDin take, and AddPskDin reads the file
 * number from its TikNum. CourtFileNumber stands apart and interprets stored court-file numbers.
 */
#include "finance/PskDin.h"

#include <QDate>
#include <algorithm>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/IndexedTable.h"
#include "core/data/RecordHelpers.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

QVariantMap PskDinColumns(const PskDinEntry& entry) {
  QVariantMap values;
  values.insert(u"TikNum"_s, entry.tikNum);
  values.insert(u"SOGBITMISHPT"_s, entry.court);
  values.insert(u"TIKBITMISH"_s, leadingValue(entry.tikText));
  // An empty box is stored empty: no year, and no judgment date.
  const auto blank = [](const QString& text) {
    // A text without a digit counts as blank, so a date box showing only its slashes does too.
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
  };
  QString year = formatNumber(leadingValue(entry.year), u"00"_s);
  // Blankness is tested on the typed text, because an empty year has already become "00" by
  // formatting.
  values.insert(u"Year"_s, blank(entry.year) ? QString(u""_s) : YearTo4Digits(year));
  values.insert(u"Month"_s, formatNumber(leadingValue(entry.month), u"00"_s));
  // Any other kind writes an empty text, so changing the kind clears a value stored earlier.
  values.insert(u"KISHOR_AVODA"_s, entry.kind == 3 ? entry.kishor.left(12) : QString(u""_s));
  // A date that reads is stored and a blank one becomes Null; digits that form no accepted date
  // leave TARPSK out, so an update keeps the stored date.
  if (const std::optional<QDate> date = typedDate(entry.date))
    values.insert(u"TARPSK"_s, *date);
  else if (blank(entry.date))
    values.insert(u"TARPSK"_s, QVariant());
  values.insert(u"CODEPSK"_s, entry.kind);
  values.insert(u"IKUL_ZMANI"_s, entry.ikulZmani ? 1 : 0);
  values.insert(u"SOGTIKBITMISHPT"_s, entry.sogTik);
  return values;
}

std::optional<double> CourtFileNumber(const QString& stored) {
  const QString text = stored.trimmed();
  if (text.isEmpty()) return std::nullopt;
  // "12345-" reads whole as a number with its minus behind it; a court file's number is never
  // below 0, and is then the one the text begins with.
  const std::optional<double> whole = numericValue(text);
  // "12345-" reads whole as -12345 and "12345/20" not at all; both fall to the leading number,
  // 12345.
  return whole && *whole >= 0 ? *whole : leadingValue(text);
}

std::optional<Recordset> FindPskDin(const QString& tikNum) {
  IndexedTable table = OpenTableIndexed(ctx().paths.MainMdbPath, u"PSKDIN"_s, u"PrimaryKey"_s);
  if (!table.seek(u"="_s, {tikNum})) return std::nullopt;
  return table.current();
}

bool AddPskDin(const QVariantMap& values) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction transaction(db, Transaction::Mode::Immediate);
  // Checked under the write lock, so a second judgment cannot slip in before the insert.
  if (db.scalar(u"SELECT 1 FROM PSKDIN WHERE TikNum = ? LIMIT 1"_s, {values.value(u"TikNum"_s)}).isValid())
    return false;
  RequireTikOnRecord(db, values.value(u"TikNum"_s).toString());
  db.insertRow(u"PSKDIN"_s, values);
  transaction.commit();
  return true;
}

void UpdatePskDin(const HeldRow& row, const QVariantMap& values) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction transaction(db, Transaction::Mode::Immediate);
  db.updateRow(u"PSKDIN"_s, row.rowid, values, row.asRead);
  transaction.commit();
}

}  // namespace gvia
