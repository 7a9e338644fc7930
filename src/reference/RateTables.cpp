#include "reference/RateTables.h"

#include <QRegularExpression>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"
#include "reference/CodeTables.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString yearKey(const QString& year) { return formatNumber(leadingValue(year), u"0000"_s); }
QString monthKey(const QString& month) { return formatNumber(leadingValue(month), u"00"_s); }

bool madadHeld(const Database& db, const QString& year, const QString& month) {
  return !db.scalar(u"SELECT 1 FROM MADADIM WHERE YEAR = ? AND MONTH = ? LIMIT 1"_s, {year, month}).isNull();
}

const QString kBadDate = u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s;
const QString kBadMadad = u"ערך המדד אינו מספר ! הכנס ערך כמו 123.45."_s;
const QString kBadRate = u"שיעור ריבית לא חוקי: יש להקליד אחוז שנתי בין 0 ל-999.99 (למשל 5.25 עבור 5.25%)."_s;
const QString kBadTableCode = u"קוד לא חוקי ! הכנס קוד בן שתי ספרות."_s;

// Why an index typed is refused, empty when it is taken. An index of 0 or none (a box left
// empty) is no index: the revaluation reads it as no linkage, and every debt linked to the month
// would lose its linkage.
QString madadRefusal(const NumberReading& madad) {
  if (!madad.value && madad.fault != NumberFault::Empty) return madad.refusal(kBadMadad);
  if (!madad.value || *madad.value <= 0) return kMadadRequired;
  return {};
}

// A date the user typed: a refusal names a date outside the office's years as such.
QString dateRefusal(const QString& text) { return dateFromText(text) ? officeYearsRefusal() : kBadDate; }

const QString kEndBeforeStart = u"תאריך הסיום של התקופה קודם לתאריך תחילתה."_s;

// The refusal of a period first..last (ISO dates) that overlaps another row of the table (of the
// bank table `tableNum` when given), the row updated aside: two periods share at most one
// boundary day and never their first day. A period stored without an end (the current rate)
// runs on for ever. Empty when there is none.
QString overlapRefusal(const Database& db, const QString& table, const QString& tableNum, const QString& first,
                       const QString& last, const std::optional<HeldRow>& update) {
  QVariantList params{last, first, first};
  QString others;
  if (!tableNum.isNull()) {
    others += u" AND TABLE_NUM = ?"_s;
    params << tableNum;
  }
  if (update) {
    others += u" AND rowid <> ?"_s;
    params << update->rowid;
  }
  const Recordset clash = db.query(
      u"SELECT FROM_DT, TO_DT FROM %1 WHERE FROM_DT IS NOT NULL AND "
      "((FROM_DT < ? AND (TO_DT IS NULL OR ? < TO_DT)) OR FROM_DT = ?)"_s.arg(table) +
          others + u" ORDER BY FROM_DT LIMIT 1"_s,
      params);
  if (clash.recordCount() == 0) return {};
  const auto day = [](const QVariant& v) {
    const QDate d = dateFromStorage(v);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : u"ללא סיום"_s;
  };
  return u"התקופה חופפת לתקופה %1 עד %2 שכבר נמצאת בטבלה. תקופות סמוכות יכולות לחלוק "
         u"רק את יום הגבול."_s.arg(day(clash.rows().at(0).at(0)), day(clash.rows().at(0).at(1)));
}

}  // namespace

bool MadadExists(const QString& madadPath, const QString& year, const QString& month) {
  return madadHeld(Database::open(madadPath), yearKey(year), monthKey(month));
}

TableSave AddMadad(const QString& madadPath, const QString& year, const QString& month,
                   const QString& value) {
  const std::optional<QString> monthCode = readCode(month, 2);
  if (!monthCode || monthCode->toInt() < 1 || monthCode->toInt() > 12)
    return {std::nullopt, u"חודש לא חוקי ! הכנס חודש בין 01 ל-12."_s};
  const std::optional<QString> yearCode = readCode(year, 4);
  if (!yearCode || !isOfficeYear(yearCode->toInt()))
    return {std::nullopt, u"שנה לא חוקית ! הכנס שנה בת ארבע ספרות. "_s + officeYearsRefusal()};
  const NumberReading madad = readBoxNumber(value);
  const Database db = Database::open(madadPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // The check and the add are one step, so two workstations cannot both add the month. A month
  // held is said first: its value is not the one to type.
  if (madadHeld(db, *yearCode, *monthCode)) return {std::nullopt, kMadadExists};
  if (const QString refusal = madadRefusal(madad); !refusal.isEmpty()) return {std::nullopt, refusal};
  const qint64 rowid = db.insertRow(
      u"MADADIM"_s,
      {{u"YEAR"_s, *yearCode}, {u"MONTH"_s, *monthCode}, {u"MADAD"_s, *madad.value}});
  tx.commit();
  return {rowid, {}};
}

TableSave UpdateMadad(const QString& madadPath, const HeldRow& row, const QString& value) {
  const NumberReading madad = readBoxNumber(value);
  if (const QString refusal = madadRefusal(madad); !refusal.isEmpty()) return {std::nullopt, refusal};
  Database::open(madadPath).updateRow(u"MADADIM"_s, row.rowid, {{u"MADAD"_s, *madad.value}},
                                      row.asRead);
  return {row.rowid, {}};
}

QString MadadMonthText(const QString& year, const QString& month) {
  return monthKey(month) + u"/"_s + yearKey(year);
}

std::optional<QString> BankTableName(const QString& mainPath, const QString& code) {
  return FindCodeName(mainPath, u"TAVLATBANK"_s, u"CODE"_s, codeKey(code));
}

QString ExecutionTableNumber(const QString& codeHozlp) {
  const QString typed = codeHozlp.trimmed();
  static const QRegularExpression digits(u"^[0-9]{1,9}$"_s);
  if (!digits.match(typed).hasMatch() || typed.toInt() > 9999) return typed;
  return formatNumber(typed.toInt(), u"0000"_s);
}

TableSave SaveBankTable(const QString& mainPath, std::optional<HeldRow> update, const QString& code,
                        const QString& name, const QString& codeHozlp) {
  // A table without a name shows as nothing wherever it is chosen.
  const bool nameless = name.trimmed().isEmpty();
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  QVariantMap values{{u"NAME"_s, name}, {u"CODEHOZLP"_s, codeHozlp}};
  qint64 rowid = 0;
  if (update) {
    if (nameless) return {std::nullopt, kCodeWithoutName};
    db.updateRow(u"TAVLATBANK"_s, update->rowid, values, update->asRead);
    rowid = update->rowid;
  } else {
    // Two digits, and "00" stands for no table: a code is a table's key.
    const std::optional<QString> stored = readCode(code, 2);
    if (!stored || *stored == u"00"_s) return {std::nullopt, kBadTableCode};
    if (nameless) return {std::nullopt, kCodeWithoutName};
    if (!db.scalar(u"SELECT 1 FROM TAVLATBANK WHERE CODE = ? LIMIT 1"_s, {*stored}).isNull())
      return {std::nullopt, kBankCodeExists};
    values.insert(u"CODE"_s, *stored);
    rowid = db.insertRow(u"TAVLATBANK"_s, values);
  }
  tx.commit();
  return {rowid, {}};
}

TableSave SaveRatePeriod(const QString& mainPath, std::optional<HeldRow> update,
                         const BankRatePeriodEntry& period) {
  const std::optional<QString> table = readCode(period.tableCode, 2);
  if (!table) return {std::nullopt, kBadTableCode};
  const std::optional<QDate> from = typedDate(period.fromText);
  if (!from) return {std::nullopt, dateRefusal(period.fromText)};
  const std::optional<QDate> to = typedDate(period.toText);
  if (!to) return {std::nullopt, dateRefusal(period.toText)};
  if (*to < *from) return {std::nullopt, kEndBeforeStart};
  const NumberReading rate = readBoxNumber(period.rateText);
  if (!rate.value) return {std::nullopt, rate.refusal(kBadRate)};
  const QString first = from->toString(Qt::ISODate);
  const QString last = to->toString(Qt::ISODate);
  const QVariantMap values{
      {u"TABLE_NUM"_s, *table}, {u"FROM_DT"_s, first}, {u"TO_DT"_s, last}, {u"AHOZ_RIBIT"_s, *rate.value}};
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // A period of no table is charged to nothing: the table is checked as the code box checks it
  // on leaving, which a code typed and never left, or a picker, passes by.
  if (*table == u"00"_s || db.scalar(u"SELECT 1 FROM TAVLATBANK WHERE CODE = ? LIMIT 1"_s, {*table}).isNull())
    return {std::nullopt, kNoSuchBankTable};
  // A period saved twice, or over another of its table, would be charged twice.
  if (const QString clash = overlapRefusal(db, u"TAVLATBANK_AHOZIM"_s, *table, first, last, update);
      !clash.isEmpty())
    return {std::nullopt, clash};
  qint64 rowid = 0;
  if (update) {
    db.updateRow(u"TAVLATBANK_AHOZIM"_s, update->rowid, values, update->asRead);
    rowid = update->rowid;
  } else {
    rowid = db.insertRow(u"TAVLATBANK_AHOZIM"_s, values);
  }
  tx.commit();
  return {rowid, {}};
}

std::optional<double> CourtRatePercent(const QString& text) {
  const std::optional<double> value = numericValue(text);
  if (!value || *value < 0 || *value > 999.99) return std::nullopt;
  return value;
}

TableSave SaveCourtPeriod(const QString& madadPath, std::optional<HeldRow> update,
                          const CourtPeriodEntry& entry) {
  const std::optional<QDate> from = typedDate(entry.fromText);
  if (!from) return {std::nullopt, dateRefusal(entry.fromText)};
  const std::optional<QDate> to = typedDate(entry.toText);
  if (!to) return {std::nullopt, dateRefusal(entry.toText)};
  if (*to < *from) return {std::nullopt, kEndBeforeStart};
  const std::optional<double> linked = CourtRatePercent(entry.linkedText);
  const std::optional<double> arrears = CourtRatePercent(entry.arrearsText);
  if (!linked || !arrears) {
    const NumberReading typed = readNumber(linked ? entry.arrearsText : entry.linkedText);
    // A number out of the range, or one the rule refuses without its own message, is a bad rate.
    return {std::nullopt, typed.fault == NumberFault::None ? kBadRate : typed.refusal(kBadRate)};
  }

  const QString first = from->toString(Qt::ISODate);
  const QString last = to->toString(Qt::ISODate);
  const Database db = Database::open(madadPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Another period overlaps when the two share more than one boundary day, or begin together.
  if (const QString clash = overlapRefusal(db, u"AHOZIRIBIT"_s, QString(), first, last, update); !clash.isEmpty())
    return {std::nullopt, clash};
  const QVariantMap values{{u"FROM_DT"_s, first},
                           {u"TO_DT"_s, last},
                           {u"RIBIT_TSMODA"_s, *linked},
                           {u"AHOZ_RIBIT_PIGOR"_s, *arrears},
                           {u"Simon1"_s, entry.simple ? QVariant(u"k"_s) : QVariant()}};
  qint64 rowid = 0;
  if (update) {
    db.updateRow(u"AHOZIRIBIT"_s, update->rowid, values, update->asRead);
    rowid = update->rowid;
  } else {
    rowid = db.insertRow(u"AHOZIRIBIT"_s, values);
  }
  tx.commit();
  return {rowid, {}};
}

QString OlderRatesSql() {
  return u"SELECT rowid AS rowid, * FROM AHOZIRIBIT WHERE \"TABLE\" = ? ORDER BY TAR ASC"_s;
}

}  // namespace gvia
