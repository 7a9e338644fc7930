#include "comm/mail/MailRecordReader.h"

#include <QDate>
#include <QFileInfo>
#include <cmath>
#include <cstring>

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

bool isAscii(QByteArrayView text) {
  // Eight bytes at a time: none has its high bit set.
  qsizetype i = 0;
  quint64 high = 0;
  for (; i + 8 <= text.size(); i += 8) {
    quint64 word;
    std::memcpy(&word, text.data() + i, sizeof word);
    high |= word;
  }
  for (; i < text.size(); ++i) high |= static_cast<unsigned char>(text[i]);
  return (high & 0x8080808080808080ULL) == 0;
}

// The field as it stands: DOS letters become Hebrew letters in their places, nothing moves.
QString plainText(QByteArrayView text) {
  if (isAscii(text)) return QString::fromLatin1(text.data(), text.size());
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

// The layout of a line's record type (columns 5-6), or none for a short line or a type without one.
const MailRecordLayout* layoutOfLine(QByteArrayView line) {
  if (line.size() < 6) return nullptr;
  const char16_t type[] = {static_cast<unsigned char>(line[4]), static_cast<unsigned char>(line[5])};
  return mailLayout(QStringView(type, 2));
}

int twoDigits(QByteArrayView t, int at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); }

// What a yyyymmdd field holds: no date (zero or blank), a date, or digits that form none.
enum class MailDate { Empty, Day, Bad };
MailDate mailDate(QByteArrayView raw) {
  if (mailNumber(raw) <= 0) return MailDate::Empty;
  if (raw.size() < 8) return MailDate::Bad;
  for (int i = 0; i < 8; ++i)
    if (raw[i] < '0' || raw[i] > '9') return MailDate::Bad;
  if (!QDate::isValid(twoDigits(raw, 0) * 100 + twoDigits(raw, 2), twoDigits(raw, 4), twoDigits(raw, 6)))
    return MailDate::Bad;
  return MailDate::Day;
}

// The texts that a line's fields become, as UTF-8, written in blocks that never move, so that
// the view of a field written first stays valid while the rest of the line is converted.
class TextRoom {
 public:
  // Forgets the texts of the last line, keeping the block they took for the next (a line
  // that needed more gives its blocks back).
  void clear() {
    if (blocks_.size() > 1) {
      blocks_.clear();
      size_ = 0;
    }
    used_ = 0;
  }
  QByteArrayView put(QStringView text) {
    // No UTF-16 unit takes more than three bytes.
    char* const start = room(text.size() * 3);
    char* const end = encoder_.appendToBuffer(start, text);
    used_ += end - start;
    return {start, end};
  }
  // The stored form yyyy-MM-dd of a yyyymmdd field, from its own digits.
  QByteArrayView putDate(QByteArrayView digits) {
    char* const out = room(10);
    for (int i = 0; i < 8; ++i) out[i < 4 ? i : i < 6 ? i + 1 : i + 2] = digits[i];
    out[4] = out[7] = '-';
    used_ += 10;
    return {out, 10};
  }
  // Room for a text that DosVisualToWinLogical makes of `bytes` bytes, with the room past its
  // end that the conversion writes into.
  char16_t* wide(qsizetype bytes) {
    const std::size_t n = std::size_t(bytes + kDosVisualRoom);
    if (wide_.size() < n) wide_.resize(n);
    return wide_.data();
  }

 private:
  static constexpr qsizetype kBlock = 4096;
  char* room(qsizetype n) {
    if (blocks_.empty() || used_ + n > size_) {
      size_ = std::max(kBlock, n);
      blocks_.push_back(std::make_unique<char[]>(std::size_t(size_)));
      used_ = 0;
    }
    return blocks_.back().get() + used_;
  }
  std::vector<std::unique_ptr<char[]>> blocks_;
  qsizetype size_ = 0;  // of the last block
  qsizetype used_ = 0;
  std::vector<char16_t> wide_;
  QStringEncoder encoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

// A field of DOS visual Hebrew as logical text, in the room's wide buffer (valid until the next).
QStringView hebrew(QByteArrayView raw, TextRoom& room) {
  char16_t* const out = room.wide(raw.size());
  WriteDosVisualToWinLogical(raw, out);
  return QStringView(out, raw.size());
}

// One field's text as its column takes it, written into `out`; false leaves the column as it
// was (a blank or impossible date, a blank status). A text is a view of the line itself when
// the field is plain ASCII, else of the room. Throws MailFieldError for a text the column
// cannot hold.
bool convertField(const MailField& field, QByteArrayView raw, TextRoom& room, SqlValue& out) {
  switch (field.conv) {
    case MailConv::Text:
      out = SqlValue::ofText(isAscii(raw) ? raw : room.put(DosToWinPlain(raw)));
      return true;
    case MailConv::Hebrew:
      out = SqlValue::ofText(room.put(hebrew(raw, room).trimmed()));
      return true;
    case MailConv::HebrewRaw:
      out = SqlValue::ofText(room.put(hebrew(raw, room)));
      return true;
    case MailConv::NumOrHebrew: {
      const QString text = plainText(raw);
      out = SqlValue::ofText(room.put(IsNumericText(text) ? QStringView(text) : hebrew(raw, room).trimmed()));
      return true;
    }
    case MailConv::HebrewOrDate: {
      const QString text = plainText(raw);
      out = SqlValue::ofText(room.put(IsDateText(text) ? QStringView(text) : hebrew(raw, room).trimmed()));
      return true;
    }
    case MailConv::Code4: {
      const QString text = plainText(raw);
      const QString trimmed = text.trimmed();
      out = SqlValue::ofText(
          room.put(allDigits(trimmed) ? QString::number(trimmed.toLongLong()).rightJustified(4, u'0') : text));
      return true;
    }
    case MailConv::Date:
      if (mailDate(raw) != MailDate::Day) return false;
      out = SqlValue::ofText(room.putDate(raw));
      return true;
    case MailConv::EndingDate:
      out = mailDate(raw) == MailDate::Day ? SqlValue::ofText(room.putDate(raw)) : SqlValue();
      return true;
    case MailConv::KeyDate:
    case MailConv::StrictDate:
      switch (mailDate(raw)) {
        case MailDate::Empty:
          out = SqlValue();
          return true;
        case MailDate::Day:
          out = SqlValue::ofText(room.putDate(raw));
          return true;
        case MailDate::Bad:
          throw MailFieldError(field.column, plainText(raw));
      }
      return false;
    case MailConv::Amount:
      out = SqlValue::ofReal(mailNumber(raw) / 100.0);
      return true;
    case MailConv::MoneyText:
      out = SqlValue::ofText(room.put(QString::number(mailNumber(raw), 'f', 2)));
      return true;
    case MailConv::Flag: {
      const QStringView text = hebrew(raw, room).trimmed();
      out = SqlValue::ofText(text == u"כ" ? QByteArrayView("1") : text == u"ל" ? QByteArrayView("0") : room.put(text));
      return true;
    }
    case MailConv::Kind: {
      // A DOS byte is a one only as the ASCII digit itself.
      static const QByteArray credit = u"זיכוי"_s.toUtf8();
      static const QByteArray debit = u"חיוב"_s.toUtf8();
      out = SqlValue::ofText(raw == "1" ? QByteArrayView(credit) : raw == "2" ? QByteArrayView(debit) : QByteArrayView(""));
      return true;
    }
    case MailConv::Number:
      out = SqlValue::ofInteger(int(std::lround(mailNumber(raw))));
      return true;
    case MailConv::StrictNumber: {
      const QString text = plainText(raw).trimmed();
      if (text.isEmpty()) return false;
      if (!allDigits(text)) throw MailFieldError(field.column, text);
      out = SqlValue::ofInteger(text.toInt());
      return true;
    }
  }
  return false;
}

// A converted field as a QVariant: a text as a string, a whole number as an int.
QVariant toVariant(const SqlValue& value) {
  switch (value.type) {
    case SqlValue::Type::Integer:
      return QVariant(int(value.integer));
    case SqlValue::Type::Real:
      return QVariant(value.real);
    case SqlValue::Type::Text:
      return QVariant(QString::fromUtf8(value.text));
    case SqlValue::Type::Null:
      break;
  }
  return QVariant();
}

}  // namespace

QByteArrayView cutMailField(QByteArrayView line, const MailField& field, bool restOfLine) {
  const qsizetype from = field.start - 1;
  if (from >= line.size()) return {};
  const qsizetype len = restOfLine ? line.size() - from : qMin<qsizetype>(field.width, line.size() - from);
  return line.sliced(from, len);
}

std::optional<QVariant> convertMailField(const MailField& field, QByteArrayView raw) {
  TextRoom room;
  SqlValue value;
  if (!convertField(field, raw, room, value)) return std::nullopt;
  return toVariant(value);
}

struct MailRecordReader::Row {
  std::vector<SqlValue> values;
  std::vector<SqlValue> key;
  TextRoom room;
  std::vector<MailFieldProblem> problems;
};

const std::vector<MailFieldProblem>& MailRecordReader::lineProblems() const { return row_->problems; }

QSet<QString> MailRecordReader::numbersHeldNowhere(const QSet<QString>& numbers) const {
  // Each table is read once for the numbers it holds (its file column's index, where it has one):
  // a dump asks about every file of the office.
  QSet<QString> wanted;
  for (const QString& number : numbers) wanted.insert(number.trimmed());
  QSet<QString> held;
  for (const MailRecordLayout& layout : mailLayouts()) {
    if (!(layout.alich && alichAttached_) &&
        !db_.schemaHas(Database::SchemaObject::TableOrView, layout.table))
      continue;
    Statement& rows = db_.prepared(
        u"SELECT DISTINCT %1 FROM %2"_s.arg(quoteName(mailLayoutFileColumn(layout)), tableRef(layout)));
    rows.bind({});
    while (rows.step()) {
      const QString number = rows.value(0).toString().trimmed();
      if (wanted.contains(number)) held.insert(number);
    }
    rows.reset();
  }
  QSet<QString> nowhere;
  for (const QString& number : numbers)
    if (!held.contains(number.trimmed())) nowhere.insert(number);
  return nowhere;
}

MailRecordReader::~MailRecordReader() = default;

MailRecordReader::MailRecordReader(const Database& kont) : row_(std::make_unique<Row>()), db_(kont) {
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
void run(Statement& statement, std::span<const SqlValue> values) {
  statement.bindValues(values);
  while (statement.step()) {
  }
  statement.reset();
}

}  // namespace

MailRecordReader::Sql& MailRecordReader::sqlOf(const MailRecordLayout& layout) {
  const std::size_t at = std::size_t(&layout - mailLayouts().constData());
  if (sql_.size() <= at) sql_.resize(std::size_t(mailLayouts().size()));
  if (sql_[at]) return *sql_[at];
  const QString table = tableRef(layout);
  Sql sql;
  QStringList where;
  // Notes the place of a key column among the fields.
  const auto noteKeyAt = [&](const QString& key) {
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
      if (layout.fields[i].column == key) {
        sql.keyAt << i;
        return;
      }
  };
  for (const QString& key : layout.key) {
    where << quoteName(key) + u" IS ?"_s;
    noteKeyAt(key);
  }
  // A row without a number is also told apart by the further columns (the number's own equality
  // above makes the test on the stored number the line's).
  for (const QString& key : layout.unnumbered.columns) {
    where << u"(trim(ifnull(%1, ''), ' 0') <> '' OR %2 IS ?)"_s.arg(quoteName(layout.unnumbered.number),
                                                                    quoteName(key));
    noteKeyAt(key);
  }
  for (const QString& key : layout.keyWhenGiven) {
    where << u"(? IS NULL OR %1 IS ?)"_s.arg(quoteName(key));
    noteKeyAt(key);
    noteKeyAt(key);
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
  if (layout.write == MailWrite::Tik)
    sql.twins = db_.preparedShared(
        u"SELECT rowid FROM TIK WHERE NUM IS ? ORDER BY IDKUN_DT_S IS NOT NULL, IDKUN_DT_S, rowid"_s);
  sql_[at] = std::move(sql);
  return *sql_[at];
}

void MailRecordReader::ReadMailLine(QByteArrayView line) {
  // The event code of the line before is kept when the line has the same.
  const QByteArrayView event = line.first(qMin<qsizetype>(4, line.size()));
  if (!isAscii(event) || MailEventCode != QLatin1StringView(event)) MailEventCode = plainText(event);
  row_->problems.clear();
  const MailRecordLayout* layout = layoutOfLine(line);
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

// One field converted as convertField does; a text its column cannot hold is noted among the
// problems and leaves the column as it was (false, as for a blank).
bool convertOrNote(const MailField& field, QByteArrayView raw, TextRoom& room, SqlValue& out,
                   std::vector<MailFieldProblem>& problems) {
  try {
    return convertField(field, raw, room, out);
  } catch (const MailFieldError& e) {
    problems.push_back({e.column(), e.value(), field.conv == MailConv::KeyDate});
    return false;
  }
}

// The converted values of every field, in layout order (Null for a column left as it was);
// false when the line is left out, for a key date that forms no date.
bool convertAll(const MailRecordLayout& layout, QByteArrayView line, std::vector<SqlValue>& values, TextRoom& room,
                std::vector<MailFieldProblem>& problems) {
  values.clear();
  room.clear();
  for (qsizetype i = 0; i < layout.fields.size(); ++i) {
    const MailField& field = layout.fields[i];
    const bool rest = layout.restOfLine && i == layout.fields.size() - 1;
    if (!convertOrNote(field, cutMailField(line, field, rest), room, values.emplace_back(), problems))
      values.back() = SqlValue();
  }
  for (const MailFieldProblem& problem : problems)
    if (problem.lineLeftOut) return false;
  return true;
}

}  // namespace

void MailRecordReader::readByKey(const MailRecordLayout& layout, QByteArrayView line) {
  std::vector<SqlValue>& values = row_->values;
  if (!convertAll(layout, line, values, row_->room, row_->problems)) return;
  Sql& sql = sqlOf(layout);
  // The key is looked up exactly as it is stored, so a record sent again finds its row.
  std::optional<qint64> rowid;
  if (!layout.alwaysAdd.contains(MailEventCode)) {
    std::vector<SqlValue>& key = row_->key;
    key.clear();
    for (qsizetype at : sql.keyAt) key.push_back(values[std::size_t(at)]);
    sql.find->bindValues(key);
    if (sql.find->step()) rowid = sql.find->value(0).toLongLong();
    sql.find->reset();
  }
  if (rowid) {
    values.push_back(SqlValue::ofInteger(*rowid));
    run(*sql.update, values);
  } else {
    run(*sql.insert, values);
  }
}

void MailRecordReader::readTik(const MailRecordLayout& layout, QByteArrayView line) {
  std::vector<SqlValue>& values = row_->values;
  if (!convertAll(layout, line, values, row_->room, row_->problems)) return;
  Sql& sql = sqlOf(layout);
  // Twins of one file number are reduced to the row with the latest balance date.
  QList<qint64> rows;
  sql.twins->bindValues(std::span(values).first(1));
  while (sql.twins->step()) rows << sql.twins->value(0).toLongLong();
  sql.twins->reset();
  if (rows.isEmpty()) {
    run(*sql.insert, values);
    return;
  }
  for (qsizetype i = 0; i + 1 < rows.size(); ++i) db_.exec(u"DELETE FROM TIK WHERE rowid = ?"_s, {rows[i]});
  values.push_back(SqlValue::ofInteger(rows.last()));
  run(*sql.update, values);
}

void MailRecordReader::readNotice(const MailRecordLayout& layout, QByteArrayView line) {
  std::vector<SqlValue>& values = row_->values;
  TextRoom& room = row_->room;
  if (!convertAll(layout, line, values, room, row_->problems)) return;
  Sql& sql = sqlOf(layout);
  const auto at = [&](const QString& column) -> SqlValue& {
    for (qsizetype i = 0; i < layout.fields.size(); ++i)
      if (layout.fields[i].column == column) return values[std::size_t(i)];
    throw std::logic_error("notice layout lacks a column");
  };
  const bool noFileNumber = toVariant(at(u"TIK_NUM"_s)).toString().trimmed().isEmpty();
  SqlValue simon;
  if (MailEventCode == u"1450"_s) {
    static const QByteArray daily = u"ריכוז ליום"_s.toUtf8();
    simon = SqlValue::ofText("*");
    if (noFileNumber)
      at(u"TIK_NUM"_s) = SqlValue::ofText(daily);
    else if (toVariant(at(u"H_NUM"_s)).toString() == u"00"_s)
      at(u"H_NUM"_s) = SqlValue::ofText("01");
  } else if (noFileNumber) {
    at(u"TIK_NUM"_s) = SqlValue::ofText(room.put(MailOffice + u"00000000"_s));
  }
  values.push_back(simon);
  values.push_back(SqlValue::ofText(room.put(MailEventCode)));
  run(*sql.insert, values);
}

namespace {

// The fields an information line writes (a bit for each, by its place in the layout) and their
// values: only the fields that the line reaches, and of those only the ones of the line's kind.
quint32 meidaValues(const MailRecordLayout& layout, QByteArrayView line, std::vector<SqlValue>& values, TextRoom& room,
                    std::vector<MailFieldProblem>& problems) {
  static_assert(sizeof(quint32) * 8 >= 21, "a bit for every field of the information record");
  quint32 written = 0;
  values.clear();
  room.clear();
  int kind = 0;
  for (qsizetype i = 0; i < layout.fields.size(); ++i) {
    const MailField& field = layout.fields[i];
    if (field.start - 1 >= line.size()) continue;
    if (field.kind != 0 && field.kind != kind) continue;
    SqlValue value;
    if (!convertOrNote(field, cutMailField(line, field, false), room, value, problems)) continue;
    if (field.column == u"SUG_MEIDA"_s) kind = toVariant(value).toInt();
    written |= quint32(1) << i;
    values.push_back(value);
  }
  return written;
}

}  // namespace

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
  std::vector<SqlValue>& values = row_->values;
  const quint32 written = meidaValues(layout, line, values, row_->room, row_->problems);
  const QVariant number = values.empty() ? QVariant() : toVariant(values.front());
  QVariant* highest = highestMeida(number);
  const qlonglong next =
      (highest ? *highest : db_.scalar(u"SELECT MAX(RATZ_IN_TIK) FROM MEIDA WHERE TIK_NUM IS ?"_s, {number}))
          .toLongLong() +
      1;
  values.push_back(SqlValue::ofInteger(next));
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
