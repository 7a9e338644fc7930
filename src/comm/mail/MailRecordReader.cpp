#include "comm/mail/MailRecordReader.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>

#include "core/context/AppContext.h"
#include "core/data/Recordset.h"
#include "core/input/NumberText.h"
#include "core/text/HebrewText.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {

using namespace Qt::StringLiterals;

MailFieldError::MailFieldError(QString column, QString value)
    : GviaError(err::General, u"ערך לא תקין בשדה %1: \"%2\""_s.arg(column, value)),
      column_(std::move(column)),
      value_(std::move(value)) {}

namespace {

// The field as it stands: DOS letters become Hebrew letters in their places, nothing moves.
QString plainText(QByteArrayView text) {
  bool ascii = true;
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  if (ascii) return QString::fromLatin1(text.data(), text.size());
  return DosToWinPlain(text);
}

bool allDigits(QStringView text) {
  if (text.isEmpty()) return false;
  for (QChar c : text)
    if (c < u'0' || c > u'9') return false;
  return true;
}

// The number a mail field begins with, blanks skipped wherever they stand: a sign, digits, a
// decimal point and digits; reading stops at the first other character; no number is 0.
double mailNumber(QByteArrayView raw) {
  double value = 0;
  double scale = 0;  // 0 before the decimal point, then 0.1, 0.01, ...
  bool negative = false, signed_ = false, any = false;
  for (char c : raw) {
    if (c == ' ' || c == '\t') continue;
    if ((c == '-' || c == '+') && !signed_ && !any && scale == 0) {
      signed_ = true;
      negative = c == '-';
      continue;
    }
    if (c == '.' && scale == 0) {
      scale = 0.1;
      continue;
    }
    if (c < '0' || c > '9') break;
    any = true;
    if (scale == 0) {
      value = value * 10 + (c - '0');
    } else {
      value += (c - '0') * scale;
      scale /= 10;
    }
  }
  return negative ? -value : value;
}

int twoDigits(QByteArrayView t, int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); }

// A yyyymmdd field: Null for zero or blank, the date, or nothing when the digits form no date.
std::optional<QVariant> mailDate(QByteArrayView raw) {
  if (mailNumber(raw) <= 0) return QVariant();
  if (raw.size() < 8) return std::nullopt;
  for (int i = 0; i < 8; ++i)
    if (raw[i] < '0' || raw[i] > '9') return std::nullopt;
  if (!QDate::isValid(twoDigits(raw, 0) * 100 + twoDigits(raw, 2), twoDigits(raw, 4), twoDigits(raw, 6)))
    return std::nullopt;
  // The stored form yyyy-MM-dd, from the field's own digits.
  QString text(10, u'-');
  QChar* out = text.data();
  for (int i = 0; i < 8; ++i) out[i < 4 ? i : i < 6 ? i + 1 : i + 2] = QLatin1Char(raw[i]);
  return QVariant(std::move(text));
}

QString hebrew(QByteArrayView raw) { return DosVisualToWinLogical(raw); }

}  // namespace

QByteArrayView cutMailField(QByteArrayView line, const MailField& field, bool restOfLine) {
  const qsizetype from = field.start - 1;
  if (from >= line.size()) return {};
  const qsizetype len = restOfLine ? line.size() - from : qMin<qsizetype>(field.width, line.size() - from);
  return line.sliced(from, len);
}

std::optional<QVariant> convertMailField(const MailField& field, QByteArrayView raw) {
  switch (field.conv) {
    case MailConv::Text:
      return QVariant(plainText(raw));
    case MailConv::Hebrew:
      return QVariant(hebrew(raw).trimmed());
    case MailConv::HebrewRaw:
      return QVariant(hebrew(raw));
    case MailConv::NumOrHebrew: {
      const QString text = plainText(raw);
      return QVariant(IsNumericText(text) ? text : hebrew(raw).trimmed());
    }
    case MailConv::HebrewOrDate: {
      const QString text = plainText(raw);
      return QVariant(IsDateText(text) ? text : hebrew(raw).trimmed());
    }
    case MailConv::Code4: {
      const QString text = plainText(raw);
      const QString trimmed = text.trimmed();
      if (allDigits(trimmed)) return QVariant(QString::number(trimmed.toLongLong()).rightJustified(4, u'0'));
      return QVariant(text);
    }
    case MailConv::Date: {
      const std::optional<QVariant> date = mailDate(raw);
      if (!date || date->isNull()) return std::nullopt;
      return date;
    }
    case MailConv::KeyDate:
    case MailConv::StrictDate: {
      const std::optional<QVariant> date = mailDate(raw);
      if (!date) throw MailFieldError(field.column, plainText(raw));
      return date;
    }
    case MailConv::Amount:
      return QVariant(mailNumber(raw) / 100.0);
    case MailConv::MoneyText:
      return QVariant(QString::number(mailNumber(raw), 'f', 2));
    case MailConv::Flag: {
      const QString text = hebrew(raw).trimmed();
      if (text == u"כ"_s) return QVariant(u"1"_s);
      if (text == u"ל"_s) return QVariant(u"0"_s);
      return QVariant(text);
    }
    case MailConv::Kind: {
      const QString text = plainText(raw);
      if (text == u"1"_s) return QVariant(u"זיכוי"_s);
      if (text == u"2"_s) return QVariant(u"חיוב"_s);
      return QVariant(QString());
    }
    case MailConv::Number:
      return QVariant(int(std::lround(mailNumber(raw))));
    case MailConv::StrictNumber: {
      const QString text = plainText(raw).trimmed();
      if (text.isEmpty()) return std::nullopt;
      if (!allDigits(text)) throw MailFieldError(field.column, text);
      return QVariant(text.toInt());
    }
  }
  return std::nullopt;
}

MailRecordReader::MailRecordReader(const Database& kont) : db_(kont) {
  // With two communication databases the proceedings live in their own file. It joins this
  // connection under the name "alich", so that a mail file's transaction covers it too.
  const QString alichPath = ctx().paths.AlichMdbPath;
  if (!alichPath.isEmpty() &&
      QFileInfo(alichPath).absoluteFilePath() != QFileInfo(db_.path()).absoluteFilePath()) {
    const Recordset attached = db_.query(u"PRAGMA database_list"_s);
    bool present = false;
    for (const QVariantList& row : attached.rows())
      if (row.value(1).toString() == u"alich"_s) present = true;
    if (!present) {
      // The proceedings database may come from an older edition: its table gains the columns
      // of the proceeding record first.
      BuildTable(alichPath, mailTableDecl(*mailLayout(u"08")));
      db_.exec(u"ATTACH DATABASE ? AS alich"_s, {alichPath});
    }
    alichAttached_ = true;
  }
}

QString MailRecordReader::tableRef(const MailRecordLayout& layout) const {
  return layout.alich && alichAttached_ ? u"alich."_s + quoteName(layout.table) : quoteName(layout.table);
}

namespace {

// Runs a kept statement with bound values to its end.
void run(Statement& statement, const QVariantList& values) {
  statement.bind(values);
  while (statement.step()) {
  }
  statement.reset();
}

// The first column of a kept statement's first row, or an invalid QVariant when it has none.
QVariant firstValue(Statement& statement, const QVariantList& values) {
  statement.bind(values);
  QVariant value;
  if (statement.step()) value = statement.value(0);
  statement.reset();
  return value;
}

}  // namespace

MailRecordReader::Sql& MailRecordReader::sqlOf(const MailRecordLayout& layout) {
  const std::size_t at = std::size_t(&layout - mailLayouts().constData());
  if (sql_.size() <= at) sql_.resize(std::size_t(mailLayouts().size()));
  if (sql_[at]) return *sql_[at];
  const QString table = tableRef(layout);
  Sql sql;
  QStringList where;
  for (const QString& key : layout.key) {
    where << quoteName(key) + u" IS ?"_s;
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
      if (layout.fields[i].column == key) {
        sql.keyAt << i;
        break;
      }
  }
  QStringList columns;
  QStringList marks;
  QStringList sets;
  for (const MailField& field : layout.fields) {
    const QString name = quoteName(field.column);
    columns << name;
    marks << u"?"_s;
    // A column the line leaves unwritten is bound as Null and keeps its value.
    const bool mayKeep = field.conv == MailConv::Date || field.conv == MailConv::StrictNumber;
    sets << (mayKeep ? u"%1 = COALESCE(?, %1)"_s.arg(name) : name + u" = ?"_s);
  }
  if (layout.write == MailWrite::Tik) {
    columns << u"CODE_KVUTSA"_s;
    marks << u"'00'"_s;
    sets << u"CODE_KVUTSA = COALESCE(NULLIF(CODE_KVUTSA, ''), '00')"_s;
  }
  if (layout.write == MailWrite::Notice) {
    // A notice line adds its bank-transfer mark and its event code.
    columns << u"SIMON"_s << u"CODE_AIROA"_s;
    marks << u"?"_s << u"?"_s;
  }
  if (!where.isEmpty())
    sql.find = db_.preparedShared(
        u"SELECT rowid FROM %1 WHERE %2 ORDER BY rowid LIMIT 1"_s.arg(table, where.join(u" AND "_s)));
  sql.insert = db_.preparedShared(
      u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(table, columns.join(u','), marks.join(u',')));
  if (layout.write == MailWrite::ByKey || layout.write == MailWrite::Tik)
    sql.update = db_.preparedShared(u"UPDATE %1 SET %2 WHERE rowid = ?"_s.arg(table, sets.join(u',')));
  sql_[at] = std::move(sql);
  return *sql_[at];
}

void MailRecordReader::ReadMailLine(QByteArrayView line) {
  MailEventCode = plainText(line.first(qMin<qsizetype>(4, line.size())));
  if (line.size() < 6) return;
  const MailRecordLayout* layout = mailLayout(QString::fromLatin1(line.sliced(4, 2)));
  if (!layout) return;
  switch (layout->write) {
    case MailWrite::ByKey:
      readByKey(*layout, line);
      break;
    case MailWrite::Tik:
      readTik(*layout, line);
      break;
    case MailWrite::Notice:
      readNotice(*layout, line);
      break;
    case MailWrite::Meida:
      readMeida(*layout, line);
      break;
  }
}

namespace {

// The converted values of every field, in layout order (Null for a column left as it was).
QVariantList convertAll(const MailRecordLayout& layout, QByteArrayView line) {
  QVariantList values;
  values.reserve(layout.fields.size() + 1);
  for (qsizetype i = 0; i < layout.fields.size(); ++i) {
    const MailField& field = layout.fields[i];
    const bool rest = layout.restOfLine && i == layout.fields.size() - 1;
    values << convertMailField(field, cutMailField(line, field, rest)).value_or(QVariant());
  }
  return values;
}

}  // namespace

void MailRecordReader::readByKey(const MailRecordLayout& layout, QByteArrayView line) {
  QVariantList values = convertAll(layout, line);
  Sql& sql = sqlOf(layout);
  // The key is looked up exactly as it is stored, so a record sent again finds its row.
  QVariant rowid;
  if (!layout.alwaysAdd.contains(MailEventCode)) {
    QVariantList key;
    key.reserve(sql.keyAt.size());
    for (qsizetype at : sql.keyAt) key << values[at];
    rowid = firstValue(*sql.find, key);
  }
  if (rowid.isValid()) {
    values << rowid;
    run(*sql.update, values);
  } else {
    run(*sql.insert, values);
  }
}

void MailRecordReader::readTik(const MailRecordLayout& layout, QByteArrayView line) {
  QVariantList values = convertAll(layout, line);
  Sql& sql = sqlOf(layout);
  const QVariant number = values.first();
  // Twins of one file number are reduced to the row with the latest balance date.
  const Recordset rows = db_.query(
      u"SELECT rowid FROM TIK WHERE NUM IS ? ORDER BY IDKUN_DT_S IS NOT NULL, IDKUN_DT_S, rowid"_s, {number});
  if (rows.recordCount() == 0) {
    run(*sql.insert, values);
    return;
  }
  for (int i = 0; i + 1 < rows.recordCount(); ++i)
    db_.exec(u"DELETE FROM TIK WHERE rowid = ?"_s, {rows.rows()[i].value(0)});
  values << rows.rows().last().value(0);
  run(*sql.update, values);
}

void MailRecordReader::readNotice(const MailRecordLayout& layout, QByteArrayView line) {
  QVariantList values = convertAll(layout, line);
  Sql& sql = sqlOf(layout);
  const auto at = [&](const QString& column) -> QVariant& {
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
      if (layout.fields[i].column == column) return values[i];
    throw std::logic_error("notice layout lacks a column");
  };
  const QString fileNumber = at(u"TIK_NUM"_s).toString().trimmed();
  QVariant simon;
  if (MailEventCode == u"1450"_s) {
    simon = u"*"_s;
    if (fileNumber.isEmpty())
      at(u"TIK_NUM"_s) = u"ריכוז ליום"_s;
    else if (at(u"H_NUM"_s).toString() == u"00"_s)
      at(u"H_NUM"_s) = u"01"_s;
  } else if (fileNumber.isEmpty()) {
    at(u"TIK_NUM"_s) = MailOffice + u"00000000"_s;
  }
  values << simon << MailEventCode;
  run(*sql.insert, values);
}

namespace {

// The fields an information line writes (a bit for each, by its place in the layout) and their
// values: only the fields that the line reaches, and of those only the ones of the line's kind.
std::pair<quint32, QVariantList> meidaValues(const MailRecordLayout& layout, QByteArrayView line) {
  static_assert(sizeof(quint32) * 8 >= 21, "a bit for every field of the information record");
  quint32 written = 0;
  QVariantList values;
  values.reserve(layout.fields.size() + 1);
  int kind = 0;
  for (qsizetype i = 0; i < layout.fields.size(); ++i) {
    const MailField& field = layout.fields[i];
    if (field.start - 1 >= line.size()) continue;
    if (field.kind != 0 && field.kind != kind) continue;
    std::optional<QVariant> value = convertMailField(field, cutMailField(line, field, false));
    if (!value) continue;
    if (field.column == u"SUG_MEIDA"_s) kind = value->toInt();
    written |= quint32(1) << i;
    values << std::move(*value);
  }
  return {written, values};
}

}  // namespace

void CheckMailLine(QByteArrayView line) {
  if (line.size() < 6) return;
  const MailRecordLayout* layout = mailLayout(QString::fromLatin1(line.sliced(4, 2)));
  if (!layout) return;
  if (layout->write == MailWrite::Meida)
    meidaValues(*layout, line);
  else
    convertAll(*layout, line);
}

namespace {

// MAX() of SQLite over a column's values: Null below numbers, numbers by value, then texts, then
// blobs; `highest` is a value MAX() returned (Null for none), `added` a whole number.
QVariant sqlMax(const QVariant& highest, qlonglong added) {
  switch (highest.typeId()) {
    case QMetaType::LongLong:
      return std::max(highest.toLongLong(), added);
    case QMetaType::Double:
      return highest.toDouble() > double(added) ? highest : QVariant(added);
    case QMetaType::QString:
    case QMetaType::QByteArray:
      return highest;
    default:
      return added;
  }
}

}  // namespace

QVariant* MailRecordReader::highestMeida(const QVariant& number) {
  // The highest running number of every file is read in one pass over the table and then kept
  // as lines add to it; read again when another connection has written to the database since.
  const qlonglong version = db_.scalar(u"PRAGMA data_version"_s).toLongLong();
  if (!meidaHighest_ || version != meidaVersion_) {
    meidaHighest_.emplace();
    meidaHighestOfNull_ = QVariant();
    meidaVersion_ = version;
    Statement& all = db_.prepared(u"SELECT TIK_NUM, MAX(RATZ_IN_TIK) FROM MEIDA GROUP BY TIK_NUM"_s);
    all.bind({});
    while (all.step()) {
      const QVariant file = all.value(0);
      if (file.isNull()) {
        meidaHighestOfNull_ = all.value(1);
      } else if (file.typeId() == QMetaType::QString) {
        meidaHighest_->insert(file.toString(), all.value(1));
      } else {
        // A file number stored as a number compares with a text as SQLite compares them: each
        // line asks the database.
        all.reset();
        meidaHighest_.reset();
        return nullptr;
      }
    }
    all.reset();
  }
  if (number.isNull()) return &meidaHighestOfNull_;
  if (number.typeId() != QMetaType::QString) return nullptr;
  return &(*meidaHighest_)[number.toString()];
}

void MailRecordReader::readMeida(const MailRecordLayout& layout, QByteArrayView line) {
  auto [written, values] = meidaValues(layout, line);
  const QVariant number = values.isEmpty() ? QVariant() : values.first();
  QVariant* highest = highestMeida(number);
  const qlonglong next =
      (highest ? *highest : db_.scalar(u"SELECT MAX(RATZ_IN_TIK) FROM MEIDA WHERE TIK_NUM IS ?"_s, {number}))
          .toLongLong() +
      1;
  values << next;
  std::shared_ptr<Statement>& insert = meidaInserts_[written];
  if (!insert) {
    QStringList columns;
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
      if (written & (quint32(1) << i)) columns << quoteName(layout.fields[i].column);
    columns << u"RATZ_IN_TIK"_s;
    insert = db_.preparedShared(u"INSERT INTO MEIDA (%1) VALUES (%2)"_s.arg(
        columns.join(u','), QStringList(QList<QString>(columns.size(), u"?"_s)).join(u',')));
  }
  run(*insert, values);
  if (highest) *highest = sqlMax(*highest, next);
}

}  // namespace gvia
