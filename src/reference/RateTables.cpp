#include "reference/RateTables.h"

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

QString yearKey(const QString& year) { return formatNumber(leadingValue(year), u"0000"_s); }
QString monthKey(const QString& month) { return formatNumber(leadingValue(month), u"00"_s); }

bool madadHeld(const Database& db, const QString& year, const QString& month) {
  return !db.scalar(u"SELECT 1 FROM MADADIM WHERE YEAR = ? AND MONTH = ? LIMIT 1"_s, {year, month}).isNull();
}

const QString kBadDate = u"התאריך שהכנסת לא חוקי, נסה שוב !!!"_s;

}  // namespace

bool MadadExists(const QString& madadPath, const QString& year, const QString& month) {
  return madadHeld(Database::open(madadPath), yearKey(year), monthKey(month));
}

TableSave AddMadad(const QString& madadPath, const QString& year, const QString& month,
                   const QString& value) {
  const int monthNumber = int(leadingValue(month));
  if (monthNumber < 1 || monthNumber > 12) return {std::nullopt, u"חודש לא חוקי ! הכנס חודש בין 01 ל-12."_s};
  if (leadingValue(year) < 1) return {std::nullopt, u"שנה לא חוקית ! הכנס שנה בת ארבע ספרות."_s};
  const Database db = Database::open(madadPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // The check and the add are one step, so two workstations cannot both add the month.
  if (madadHeld(db, yearKey(year), monthKey(month))) return {std::nullopt, kMadadExists};
  const qint64 rowid = db.insertRow(
      u"MADADIM"_s,
      {{u"YEAR"_s, yearKey(year)}, {u"MONTH"_s, monthKey(month)}, {u"MADAD"_s, leadingValue(value)}});
  tx.commit();
  return {rowid, {}};
}

void UpdateMadad(const QString& madadPath, qint64 rowid, const QString& value) {
  Database::open(madadPath).updateRow(u"MADADIM"_s, rowid, {{u"MADAD"_s, leadingValue(value)}});
}

QString MadadMonthText(const QString& year, const QString& month) {
  return monthKey(month) + u"/"_s + yearKey(year);
}

std::optional<QString> BankTableName(const QString& mainPath, const QString& code) {
  return FindCodeName(mainPath, u"TAVLATBANK"_s, u"CODE"_s, codeKey(code));
}

TableSave SaveBankTable(const QString& mainPath, std::optional<qint64> updateRowId, const QString& code,
                        const QString& name, const QString& codeHozlp) {
  const QString stored = codeKey(code);
  const Database db = Database::open(mainPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  QVariantMap values{{u"NAME"_s, name}, {u"CODEHOZLP"_s, codeHozlp}};
  qint64 rowid = 0;
  if (updateRowId) {
    db.updateRow(u"TAVLATBANK"_s, *updateRowId, values);
    rowid = *updateRowId;
  } else {
    // "00" stands for no table, and a code is a table's key.
    if (!isNumericText(stored) || leadingValue(stored) < 1)
      return {std::nullopt, u"קוד לא חוקי ! הכנס קוד בן שתי ספרות."_s};
    if (!db.scalar(u"SELECT 1 FROM TAVLATBANK WHERE CODE = ? LIMIT 1"_s, {stored}).isNull())
      return {std::nullopt, kBankCodeExists};
    values.insert(u"CODE"_s, stored);
    rowid = db.insertRow(u"TAVLATBANK"_s, values);
  }
  tx.commit();
  return {rowid, {}};
}

TableSave SaveRatePeriod(const QString& mainPath, std::optional<qint64> updateRowId,
                         const BankRatePeriodEntry& period) {
  const std::optional<QDate> from = dateFromText(period.fromText);
  const std::optional<QDate> to = dateFromText(period.toText);
  if (!from || !to) return {std::nullopt, kBadDate};
  const QVariantMap values{{u"TABLE_NUM"_s, codeKey(period.tableCode)},
                           {u"FROM_DT"_s, from->toString(Qt::ISODate)},
                           {u"TO_DT"_s, to->toString(Qt::ISODate)},
                           {u"AHOZ_RIBIT"_s, leadingValue(period.rateText)}};
  const Database db = Database::open(mainPath);
  if (updateRowId) {
    db.updateRow(u"TAVLATBANK_AHOZIM"_s, *updateRowId, values);
    return {*updateRowId, {}};
  }
  return {db.insertRow(u"TAVLATBANK_AHOZIM"_s, values), {}};
}

std::optional<double> CourtRatePercent(const QString& text) {
  const std::optional<double> value = numericValue(text.trimmed());
  if (!value || *value < 0 || *value > 999.99) return std::nullopt;
  return value;
}

TableSave SaveCourtPeriod(const QString& madadPath, std::optional<qint64> updateRowId,
                          const CourtPeriodEntry& entry) {
  const std::optional<QDate> from = dateFromText(entry.fromText);
  const std::optional<QDate> to = dateFromText(entry.toText);
  if (!from || !to) return {std::nullopt, kBadDate};
  if (*to < *from) return {std::nullopt, u"תאריך הסיום של התקופה קודם לתאריך תחילתה."_s};
  const std::optional<double> linked = CourtRatePercent(entry.linkedText);
  const std::optional<double> arrears = CourtRatePercent(entry.arrearsText);
  if (!linked || !arrears)
    return {std::nullopt,
            u"שיעור ריבית לא חוקי: יש להקליד אחוז שנתי בין 0 ל-999.99 (למשל 5.25 עבור 5.25%)."_s};

  const QString first = from->toString(Qt::ISODate);
  const QString last = to->toString(Qt::ISODate);
  const Database db = Database::open(madadPath);
  Transaction tx(db, Transaction::Mode::Immediate);
  // Another period overlaps when the two share more than one boundary day, or begin together.
  QVariantList params{last, first, first};
  QString others;
  if (updateRowId) {
    others = u" AND rowid <> ?"_s;
    params << *updateRowId;
  }
  const Recordset clash =
      db.query(u"SELECT FROM_DT, TO_DT FROM AHOZIRIBIT WHERE ((FROM_DT < ? AND ? < TO_DT) OR FROM_DT = ?)"_s +
                   others + u" ORDER BY FROM_DT LIMIT 1"_s,
               params);
  if (clash.recordCount() > 0) {
    const auto day = [](const QVariant& v) { return dateFromStorage(v).toString(u"dd/MM/yyyy"_s); };
    return {std::nullopt,
            u"התקופה חופפת לתקופה %1 עד %2 שכבר נמצאת בטבלה. תקופות סמוכות יכולות לחלוק "
            u"רק את יום הגבול."_s.arg(day(clash.rows().at(0).at(0)), day(clash.rows().at(0).at(1)))};
  }
  const QVariantMap values{{u"FROM_DT"_s, first},
                           {u"TO_DT"_s, last},
                           {u"RIBIT_TSMODA"_s, *linked},
                           {u"AHOZ_RIBIT_PIGOR"_s, *arrears},
                           {u"Simon1"_s, entry.simple ? QVariant(u"k"_s) : QVariant()}};
  qint64 rowid = 0;
  if (updateRowId) {
    db.updateRow(u"AHOZIRIBIT"_s, *updateRowId, values);
    rowid = *updateRowId;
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
