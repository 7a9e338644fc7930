#include "conversion/DosConversion.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTime>
#include <QVariantMap>
#include <algorithm>
#include <optional>

#include "actions/ActionRecord.h"
#include "conversion/DbfTable.h"
#include "conversion/DosFolder.h"
#include "core/data/ActionMeanings.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/SteppedImport.h"
#include "core/errors/GviaError.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"
#include "core/text/HebrewText.h"
#include "core/text/TextHelpers.h"
#include "formats/MailLayouts.h"
#include "schema/builders/TableBuilder.h"
#include "schema/repair/Repairs.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRefusalsKept = 20;

// What is written for one DBF column.
enum class Treat { Unchanged, Hebrew, Pad2, Pad4, Pad5, Into, Append, TransKind, RikuzWhenZero };

struct Position {
  int pos;
  Treat treat;
  QString column;  // Into and Append only
};

struct TableRule {
  QString file;
  QString table;
  QList<Position> positions;         // treated positions; the others are copied unchanged
  int ignoreFrom = -1;               // positions from here on are not copied
  QList<std::pair<QString, Treat>> named;  // a copy by column name instead of by position
  QList<std::pair<QString, QVariant>> sets;  // fixed values of every new row
  QString lineColumn;                // numbered from 1 in record order
  bool settingsRow = false;          // the one settings row: filled in place, never added
  QString yearColumn;                // a year the DOS edition kept in two digits, stored in four
};

QList<Position> hebrew(std::initializer_list<int> positions) {
  QList<Position> out;
  for (int p : positions) out.append({p, Treat::Hebrew, {}});
  return out;
}

const QList<TableRule>& officeRules() {
  static const QList<TableRule> rules{
      {u"TIKIM.DBF"_s, u"TIKIM"_s, hebrew({4, 7, 10})},
      {u"ZOCIM.DBF"_s, u"ZOCIM"_s, hebrew({2, 3, 6, 8, 12, 13, 15, 16, 17, 18})},
      {u"HIAVIM.DBF"_s, u"HIAVIM"_s, hebrew({2, 3, 6, 8, 12, 13, 15, 16, 17, 18})},
      {u"LAKOH.DBF"_s, u"LAKOH"_s, hebrew({1, 2, 5, 6, 7, 17})},
      {u"CHECKS.DBF"_s, u"CHECKS"_s, hebrew({8, 9})},
      {u"KRANOT.DBF"_s, u"KRANOT"_s, {}},
      {u"PSKDIN.DBF"_s, u"PSKDIN"_s, {}, -1, {}, {}, {}, false, u"Year"_s},
      {u"PEOLOT.DBF"_s, u"PEOLOT"_s, hebrew({7}) + QList<Position>{{1, Treat::Pad5, {}}}},
  };
  return rules;
}

const QList<TableRule>& kontRules() {
  static const QList<TableRule> rules = [] {
    QList<TableRule> r;
    r.append({u"TIK.DBF"_s, u"TIK"_s, {{1, Treat::Pad2, {}}}});
    r.append({u"HAIAV.DBF"_s, u"HAIAV"_s, QList<Position>{{3, Treat::Pad4, {}}} + hebrew({7, 8, 9, 10, 12})});
    r.append({u"HAKY.DBF"_s, u"HAKY"_s, hebrew({4, 6})});
    r.append({u"ZOCI.DBF"_s, u"ZOCI"_s, QList<Position>{{3, Treat::Pad4, {}}} + hebrew({4, 5, 6, 7})});
    r.append({u"KRANOT.DBF"_s, u"KRANOT"_s, {{1, Treat::Pad4, {}}}});
    r.append({u"KLAL.DBF"_s, u"KLAL"_s, {}});
    r.append({u"TNHSH.DBF"_s, u"TNHSH"_s,
              QList<Position>{{4, Treat::TransKind, {}}, {5, Treat::Pad4, {}}} + hebrew({13})});
    r.append({u"ALICH.DBF"_s, u"ALICH"_s, QList<Position>{{2, Treat::Pad4, {}}} + hebrew({1, 7, 8, 9, 14, 18, 26})});
    r.append({u"BAKASHA.DBF"_s, u"BAKASHA"_s, hebrew({2, 12})});
    r.append({u"HAHLATA.DBF"_s, u"HAHLATA"_s, hebrew({1, 3, 4, 6})});
    r.append({u"PARIT.DBF"_s, u"PARIT"_s, hebrew({3})});
    r.append({u"CHECK.DBF"_s, u"CHECK"_s, {}});
    r.append({u"PD.DBF"_s, u"PD"_s, hebrew({7})});
    r.append({u"ASE.DBF"_s, u"ASE"_s, hebrew({1, 2})});
    r.append({u"MESHKNT.DBF"_s, u"MESHKNT"_s, {}});
    r.append({u"RCHV.DBF"_s, u"RCHV"_s, {}});
    r.append({u"MIKARKIN.DBF"_s, u"MIKARKIN"_s, {}});
    r.append({u"PERUT.DBF"_s, u"PERUT"_s, hebrew({1, 4, 5})});
    r.append({u"PROT.DBF"_s, u"PROT"_s, hebrew({1, 3, 4, 5})});
    r.append({u"HODAOT.DBF"_s, u"HODAOT"_s, QList<Position>{{3, Treat::RikuzWhenZero, {}}} + hebrew({10})});
    TableRule av{u"AV.DBF"_s, u"AV"_s, {}};
    av.named = {{u"TIK"_s, Treat::Unchanged}, {u"Code"_s, Treat::Unchanged}, {u"LISHKA"_s, Treat::Unchanged},
                {u"MIS"_s, Treat::Unchanged}};
    av.sets = {{u"SIMON"_s, u"*"_s}};
    av.lineColumn = u"Line"_s;
    r.append(av);
    TableRule hakF{u"HAK_F.DBF"_s, u"HAK_F"_s, {}};
    hakF.sets = {{u"SIMON"_s, u"*"_s}};
    r.append(hakF);
    r.append({u"YIZ_F.DBF"_s, u"YIZ_F"_s, {}});
    TableRule inform{u"INFORM.DBF"_s, u"INFORM"_s, {}};
    inform.named = {{u"OD_NUM"_s, Treat::Unchanged}, {u"Name"_s, Treat::Hebrew}, {u"HAKAMA"_s, Treat::Unchanged}};
    inform.settingsRow = true;
    r.append(inform);
    TableRule remarks{u"REMARKS.DBF"_s, u"REMARKS"_s, {{0, Treat::Into, u"TIK_NUM"_s}}};
    for (int p = 1; p <= 5; ++p) remarks.positions.append({p, Treat::Append, u"REM"_s});
    remarks.ignoreFrom = 6;
    r.append(remarks);
    TableRule remind{u"REMIND.DBF"_s, u"REMIND"_s, {{0, Treat::Into, u"TIK_NUM"_s}, {1, Treat::Into, u"TAR"_s}}};
    for (int p = 2; p <= 6; ++p) remind.positions.append({p, Treat::Append, u"REM"_s});
    remind.ignoreFrom = 7;
    remind.sets = {{u"Time"_s, QTime(9, 0)}};
    r.append(remind);
    return r;
  }();
  return rules;
}

struct Column {
  QString name;
  FieldType type;
};

QList<Column> targetColumns(const Database& db, const QString& table) {
  QList<Column> out;
  const Recordset info = db.query(u"SELECT name, type FROM pragma_table_info(?) ORDER BY cid"_s, {table});
  for (const QVariantList& row : info.rows()) out.append({row[0].toString(), fieldTypeOfDeclared(row[1].toString())});
  return out;
}

int columnIndex(const QList<Column>& columns, const QString& name) {
  for (int i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// A DBF field name stands for a column when it is the column's name cut to the ten
// characters a dBase name can hold.
bool sameName(const QString& dbfName, const QString& column) {
  const int n = int(std::min<qsizetype>(10, column.size()));
  return dbfName.size() >= n && column.left(dbfName.size()).compare(dbfName, Qt::CaseInsensitive) == 0 &&
         dbfName.size() <= column.size();
}

// A DBF value as text: DOS bytes read as they stand, numbers in their shortest form, dates
// as the office writes them.
QString valueText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QByteArray:
      return DosToWinPlain(v.toByteArray()).trimmed();
    case QMetaType::Double:
      return shortestNumberText(v.toDouble());
    case QMetaType::QDate:
      return v.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::Bool:
      return v.toBool() ? u"1"_s : u"0"_s;
    default:
      return v.toString().trimmed();
  }
}

QByteArray valueBytes(const QVariant& v) {
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  return valueText(v).toLatin1();
}

QString hebrewText(const QVariant& v) { return DosVisualToWinLogical(valueBytes(v)).trimmed(); }

// A DBF value as a number: a number field's as read, a text's as a file's number.
NumberReading numberOf(const QVariant& v) {
  if (v.typeId() == QMetaType::Double) return {v.toDouble(), NumberFault::None};
  return readFileNumber(valueText(v));
}

QString padded(const QVariant& v, const QString& pattern) {
  const auto n = numberOf(v).value;
  return n ? formatNumber(*n, pattern) : valueText(v);
}

// The value in the column's own type, or why the column cannot take it.
struct Typed {
  std::optional<QVariant> value;
  QString refusal;
};

Typed inColumnType(const QVariant& v, FieldType type) {
  switch (type) {
    case FieldType::DateTime: {
      if (v.typeId() == QMetaType::QDate) return {v, {}};
      if (v.typeId() == QMetaType::QTime) return {QVariant(v.toTime().toString(u"HH:mm"_s)), {}};
      if (const auto d = dateFromText(valueText(v))) return {QVariant(*d), {}};
      return {std::nullopt, u"\"%1\" אינו תאריך"_s.arg(valueText(v))};
    }
    case FieldType::Double:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Byte: {
      if (v.typeId() == QMetaType::Bool) return {QVariant(v.toBool() ? -1 : 0), {}};
      // A number that a double cannot keep comes from the field as its text (DbfTable), and is
      // refused here with its reason rather than stored rounded.
      const NumberReading n = numberOf(v);
      if (n.value) return {QVariant(*n.value), {}};
      return {std::nullopt, n.fileRefusal(valueText(v))};
    }
    case FieldType::Boolean: {
      if (v.typeId() == QMetaType::Bool) return {v, {}};
      if (const auto n = numberOf(v).value) return {QVariant(*n != 0), {}};
      return {std::nullopt, u"\"%1\" אינו כן או לא"_s.arg(valueText(v))};
    }
    default:
      if (v.typeId() == QMetaType::QString) return {v, {}};
      return {QVariant(valueText(v)), {}};
  }
}

class TableCopy {
 public:
  TableCopy(const Database& db, const TableRule& rule, const DbfTable& dbf, DosTableOutcome& out, bool kont,
            const QSet<QString>* files = nullptr)
      : db_(db), rule_(rule), dbf_(dbf), out_(out), columns_(targetColumns(db, rule.table)), files_(files) {
    // The communication tables hold in the DOS files what the Execution Office's mail brings:
    // a column its record reads as Hebrew is visual Hebrew there too.
    if (const MailRecordLayout* layout = kont ? mailLayoutOfTable(rule.table) : nullptr)
      for (const MailField& f : layout->fields)
        if (f.conv == MailConv::Hebrew) mailHebrew_.insert(f.column.toUpper());
  }

  // Why the file cannot be copied into its table, or empty. A file with more fields than its
  // table would lose values and is refused; one with fewer leaves the table's last columns at
  // their defaults. The office files must also name their fields as the table names its
  // columns; the communication files' own field names say nothing about the table's columns
  // (they are copied by position alone).
  QString mismatch(bool namesMustMatch) const {
    if (columns_.isEmpty()) return u"בבסיס הנתונים אין טבלה %1"_s.arg(rule_.table);
    for (const Position& p : rule_.positions)
      if (!p.column.isEmpty() && columnIndex(columns_, p.column) < 0)
        return u"בטבלה %1 אין שדה %2"_s.arg(rule_.table, p.column);
    QStringList byName;
    for (const auto& [name, treat] : rule_.named) byName << name;
    for (const auto& [name, value] : rule_.sets) byName << name;
    if (!rule_.lineColumn.isEmpty()) byName << rule_.lineColumn;
    for (const QString& name : byName)
      if (columnIndex(columns_, name) < 0) return u"בטבלה %1 אין שדה %2"_s.arg(rule_.table, name);
    if (!rule_.named.isEmpty()) return {};
    const int copied = rule_.ignoreFrom >= 0 ? std::min(rule_.ignoreFrom, dbf_.fieldCount()) : dbf_.fieldCount();
    if (copied > columns_.size() && rule_.ignoreFrom < 0)
      return u"בקובץ %1 יש %2 שדות ובטבלה %3 רק %4"_s.arg(out_.file)
          .arg(dbf_.fieldCount())
          .arg(rule_.table)
          .arg(columns_.size());
    if (!namesMustMatch) return {};
    for (int p = 0; p < copied; ++p) {
      if (positionRule(p).has_value()) continue;  // written by name, not by position
      const QString& name = dbf_.fields()[p].name;
      if (p >= columns_.size() || !sameName(name, columns_[p].name))
        return u"השדה %1 במקום %2 של הקובץ %3 אינו השדה %4 של הטבלה %5"_s.arg(name)
            .arg(p + 1)
            .arg(out_.file, p < columns_.size() ? columns_[p].name : u"-"_s, rule_.table);
    }
    return {};
  }

  // The numbers (of the key column) whose rows an earlier run wrote and the office has worked on
  // since, each with the records that run had gone through: those records are passed over.
  void passOver(QString keyColumn, QHash<QString, qint64> upTo) {
    keyColumn_ = std::move(keyColumn);
    passOver_ = std::move(upTo);
  }

  // Copies every record, a step of records at a time.
  void copy(SteppedImport& steps) {
    for (int r = 0; r < dbf_.recordCount(); ++r) {
      steps.open();
      record_ = dbf_.fileRecordNumber(r);
      recordRefused_ = false;
      QVariantMap row;
      if (rule_.named.isEmpty())
        positional(r, row);
      else
        named(r, row);
      for (const auto& [column, value] : rule_.sets) put(row, column, value);
      if (!rule_.lineColumn.isEmpty()) put(row, rule_.lineColumn, r + 1);
      // A record with a value that could not be read is not stored without it: the refusal
      // names the record and the field, and the table is taken again by the next run.
      const auto kept = recordRefused_ ? passOver_.cend() : passOver_.constFind(valueOf(row, keyColumn_));
      if (kept != passOver_.cend() && r < *kept) {
        ++out_.passedOver;
      } else if (!recordRefused_ && !ofFileHeld(row)) {
        ++out_.setAside;
        const QString number = fileNumberOf(row);
        if (!out_.setAsideFiles.contains(number)) out_.setAsideFiles << number;
      } else if (!recordRefused_) {
        try {
          save(row);
          ++out_.rowsTaken;
        } catch (const GviaError& e) {
          refuse(u"הרשומה לא נקלטה: %1"_s.arg(e.description()));
        }
      }
      done_ = r + 1;
      // How far the run has come, noted with each step: a run cut short and worked on is passed
      // over up to there by the next.
      steps.setPosition(done_);
      steps.wrote();
    }
  }
  // The records copied so far.
  int done() const { return done_; }

 private:
  std::optional<Position> positionRule(int p) const {
    for (const Position& pos : rule_.positions)
      if (pos.pos == p && (pos.treat == Treat::Into || pos.treat == Treat::Append)) return pos;
    return std::nullopt;
  }
  Treat treatOf(int p) const {
    for (const Position& pos : rule_.positions)
      if (pos.pos == p) return pos.treat;
    if (p < columns_.size() && mailHebrew_.contains(columns_[p].name.toUpper())) return Treat::Hebrew;
    return Treat::Unchanged;
  }
  void refuse(const QString& what) {
    recordRefused_ = true;
    ++out_.refusedCount;
    if (out_.refusals.size() < kRefusalsKept) out_.refusals.append({record_, what});
  }
  // Writes the value into the named column in the column's type, or lists it as refused.
  void put(QVariantMap& row, const QString& column, const QVariant& value) {
    const int c = columnIndex(columns_, column);
    if (c < 0) return;
    const Typed typed = inColumnType(value, columns_[c].type);
    if (!typed.value) {
      refuse(u"%1: %2; הרשומה לא נקלטה"_s.arg(columns_[c].name, typed.refusal));
      return;
    }
    row.insert(columns_[c].name, *typed.value);
  }
  std::optional<QVariant> treated(const QVariant& v, Treat treat, const QString& field) {
    switch (treat) {
      case Treat::Hebrew:
        return QVariant(hebrewText(v));
      case Treat::Pad2:
        return QVariant(padded(v, u"00"_s));
      case Treat::Pad4:
        return QVariant(padded(v, u"0000"_s));
      case Treat::Pad5:
        return QVariant(padded(v, u"00000"_s));
      case Treat::TransKind: {
        const auto n = numberOf(v).value;
        if (n && *n == 1) return QVariant(u"זיכוי"_s);
        if (n && *n == 2) return QVariant(u"חיוב"_s);
        refuse(u"%1: סוג תנועה \"%2\" אינו זיכוי (1) או חיוב (2); הרשומה לא נקלטה"_s.arg(field, valueText(v)));
        return std::nullopt;
      }
      case Treat::RikuzWhenZero:
        return leadingValue(valueText(v)) == 0 ? QVariant(u"ריכוז"_s) : v;
      default:
        return v;
    }
  }
  void positional(int r, QVariantMap& row) {
    QHash<QString, QString> appended;
    const int last = rule_.ignoreFrom >= 0 ? std::min(rule_.ignoreFrom, dbf_.fieldCount()) : dbf_.fieldCount();
    for (int p = 0; p < last; ++p) {
      const QVariant v = dbf_.value(r, p);
      if (v.isNull()) continue;
      if (const auto special = positionRule(p)) {
        if (special->treat == Treat::Into) {
          put(row, special->column, v);
        } else {
          // The lines of a remark joined into one text, one blank between them.
          QString& text = appended[special->column];
          text = (text + u' ' + hebrewText(v)).trimmed();
          row.insert(special->column, text);
        }
        continue;
      }
      if (p >= columns_.size()) continue;
      auto value = treated(v, treatOf(p), dbf_.fields()[p].name);
      // The court file's year goes out in four digits: "05" would be sent as the year 0005.
      if (value && !rule_.yearColumn.isEmpty() && columns_[p].name.compare(rule_.yearColumn, Qt::CaseInsensitive) == 0)
        value = QVariant(StoredYear(valueText(*value)));
      if (value) put(row, columns_[p].name, *value);
    }
  }
  void named(int r, QVariantMap& row) {
    for (const auto& [name, treat] : rule_.named) {
      const int f = dbf_.fieldIndex(name);
      if (f < 0) continue;
      const QVariant v = dbf_.value(r, f);
      if (v.isNull()) continue;
      if (const auto value = treated(v, treat, name)) put(row, name, *value);
    }
  }
  // The value of a row's column, trimmed; the file number a row of a file's table names.
  static QString valueOf(const QVariantMap& row, const QString& column) {
    for (auto it = row.cbegin(); it != row.cend(); ++it)
      if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value().toString().trimmed();
    return {};
  }
  static QString fileNumberOf(const QVariantMap& row) { return valueOf(row, u"TIKNUM"_s); }
  // Whether the row's file is one the register or the DOS files hold (every row, where the
  // table is not a file's).
  bool ofFileHeld(const QVariantMap& row) const { return !files_ || files_->contains(fileNumberOf(row)); }
  // A row's value of a column by its name in any letter case; Null when it has none.
  static QVariant cell(const QVariantMap& row, const QString& column) {
    for (auto it = row.cbegin(); it != row.cend(); ++it)
      if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
    return {};
  }
  // An action goes in through the ledger's writer of copied actions; the values it does not
  // write follow it onto the row it made.
  void saveAction(const QVariantMap& row) {
    // A value the record lacks stays Null, as a column left out of the row.
    const QString tik = cell(row, u"TikNum"_s).toString(), number = cell(row, u"NUMINTIK"_s).toString();
    AddActionRow(db_.path(), tik, number, cell(row, u"CODEPEOLA"_s).toString(), cell(row, u"HiavNum"_s),
                 cell(row, u"TARPEOLA"_s), cell(row, u"Scom"_s), cell(row, u"SIPOR"_s));
    QVariantMap rest;
    static const QStringList written{u"TIKNUM"_s, u"NUMINTIK"_s, u"CODEPEOLA"_s, u"HIAVNUM"_s,
                                     u"TARPEOLA"_s, u"SCOM"_s, u"SIPOR"_s};
    for (auto it = row.cbegin(); it != row.cend(); ++it)
      if (!written.contains(it.key().toUpper())) rest.insert(it.key(), it.value());
    if (rest.isEmpty()) return;
    const QVariant made =
        db_.scalar(u"SELECT rowid FROM PEOLOT WHERE TikNum = ? AND NUMINTIK = ? ORDER BY rowid DESC LIMIT 1"_s,
                   {tik, number});
    db_.updateRow(u"PEOLOT"_s, made.toLongLong(), rest);
  }
  void save(const QVariantMap& row) {
    if (rule_.table == u"PEOLOT"_s && !rule_.settingsRow) {
      saveAction(row);
      return;
    }
    if (!rule_.settingsRow) {
      db_.insertRow(rule_.table, row);
      return;
    }
    // The settings table holds one row: the DOS settings fill it in place.
    const QVariant rowid = db_.scalar(u"SELECT rowid FROM %1 ORDER BY rowid LIMIT 1"_s.arg(quoteName(rule_.table)));
    if (rowid.isValid())
      db_.updateRow(rule_.table, rowid.toLongLong(), row);
    else
      db_.insertRow(rule_.table, row);
  }

  const Database& db_;
  const TableRule& rule_;
  const DbfTable& dbf_;
  DosTableOutcome& out_;
  QList<Column> columns_;
  QSet<QString> mailHebrew_;  // upper-case names of the columns the mail reads as Hebrew
  int record_ = 0;
  bool recordRefused_ = false;
  int done_ = 0;
  const QSet<QString>* files_ = nullptr;  // the files a row of a file's table must belong to
  QString keyColumn_;
  QHash<QString, qint64> passOver_;
};

// Which tables earlier runs took whole. (FIRST_ROW and LAST_ROW: the rows an older edition of
// the conversion left of a table it did not take whole, written in one transaction; the
// conversion now notes a table's rows step by step, as every stepped import does.)
const TableDecl& conversionLogTable() {
  static const TableDecl t{u"HAMARA_TABLES"_s,
                           {textField(u"TABLE_NAME"_s, 20), textField(u"WHOLE"_s, 1), longField(u"FIRST_ROW"_s),
                            longField(u"LAST_ROW"_s), dateField(u"TAR"_s)},
                           {}};
  return t;
}

// The numbers (files, or clients) whose rows a run cut short (or not taken whole) wrote, and the
// office has worked on since, table by table: their rows stay as the office left them, and the
// next runs pass over their records up to UPTO, the records the earlier run had gone through.
const TableDecl& keptLogTable() {
  static const TableDecl t{
      u"HAMARA_KEPT"_s, {textField(u"TABLE_NAME"_s, 20), textField(u"NUM"_s, 20), longField(u"UPTO"_s)}, {}};
  return t;
}

// The numbers kept of the table, each with the records passed over.
QHash<QString, qint64> keptOf(const Database& db, const QString& table) {
  QHash<QString, qint64> out;
  for (const QVariantList& row : db.query(u"SELECT NUM, UPTO FROM HAMARA_KEPT WHERE TABLE_NAME = ?"_s, {table}).rows())
    out.insert(row[0].toString(), row[1].toLongLong());
  return out;
}

// The column that says whose a row of an office table is: its file's number, or a client's. Of
// the communication tables, only those the office works on by hand have one: the execution
// files (their group, SIMON2 and archive marks), their reminders and remarks, and the events
// (marked seen or checked); the others are the Execution Office's mail, not edited.
QString keyColumnOf(const Database& db, const TableRule& rule, bool kont = false) {
  if (rule.settingsRow) return {};
  if (kont) {
    if (rule.table == u"TIK"_s) return u"NUM"_s;
    if (rule.table == u"REMIND"_s || rule.table == u"REMARKS"_s) return u"TIK_NUM"_s;
    if (rule.table == u"AV"_s) return u"TIK"_s;
    return {};
  }
  const QList<Column> columns = targetColumns(db, rule.table);
  if (columnIndex(columns, u"TikNum"_s) >= 0) return u"TikNum"_s;
  if (rule.table == u"LAKOH"_s) return u"NUM"_s;
  return {};
}

bool markSet(const Database& db) {
  return db.scalar(u"SELECT HAMARA FROM INFORM ORDER BY rowid LIMIT 1"_s).toString() == u"*"_s;
}

void setMark(const Database& db, bool kont) {
  const QVariant rowid = db.scalar(u"SELECT rowid FROM INFORM ORDER BY rowid LIMIT 1"_s);
  QVariantMap values{{u"HAMARA"_s, u"*"_s}};
  if (kont) values.insert(u"HAKAMA"_s, u"*"_s);
  if (rowid.isValid())
    db.updateRow(u"INFORM"_s, rowid.toLongLong(), values);
  else
    db.insertRow(u"INFORM"_s, values);
}

// Whether an earlier run took the table whole.
bool takenWhole(const Database& db, const QString& table) {
  return db.scalar(u"SELECT 1 FROM HAMARA_TABLES WHERE TABLE_NAME = ? AND WHOLE = '*'"_s, {table}).isValid();
}

// Takes out the rows an earlier run left of a table it did not take whole: the steps it noted
// and, from an older edition, the rows FIRST_ROW to LAST_ROW. Nothing to do for one taken whole.
// What the office has worked on since stays (HAMARA_KEPT): a file with a row of the run changed,
// a file the run opened on which the office has hung a row, a client changed; of the
// communication data, an execution file whose marks the office set and a file whose reminders,
// remark or events it worked on (keyColumnOf).
void takeOutEarlierRun(const Database& db, const TableRule& rule, bool kont) {
  if (takenWhole(db, rule.table)) return;
  const QString import = u"HAMARA "_s + rule.table;
  SteppedImport::WorkedOn workedOn;
  if (const QString key = keyColumnOf(db, rule, kont); !key.isEmpty())
    workedOn = {.changedRows = true,
                .wholeFiles = true,
                .filesTable = !kont && rule.table == u"TIKIM"_s ? rule.table : QString(),
                .ownPrefix = u"HAMARA "_s,
                .keyColumn = key};
  const qint64 reached = SteppedImport::resumeAt(db, import);
  // The files kept are recorded in the very step of the undo that stops noting their rows as
  // the run's: a run killed between two steps leaves each kept file either still noted (the next
  // undo keeps it again) or recorded, never neither, which would convert it a second time.
  if (!workedOn.keyColumn.isEmpty())
    workedOn.recordKept = [&db, &rule, reached](const QStringList& keys) {
      const QHash<QString, qint64> before = keptOf(db, rule.table);
      for (const QString& key : keys) {
        if (!before.contains(key))
          db.exec(u"INSERT INTO HAMARA_KEPT (TABLE_NAME, NUM, UPTO) VALUES (?, ?, ?)"_s, {rule.table, key, reached});
        else if (before.value(key) < reached)
          db.exec(u"UPDATE HAMARA_KEPT SET UPTO = ? WHERE TABLE_NAME = ? AND NUM = ?"_s, {reached, rule.table, key});
      }
    };
  SteppedImport::undo(db, import, {}, workedOn);
  const Recordset logged =
      db.query(u"SELECT FIRST_ROW, LAST_ROW FROM HAMARA_TABLES WHERE TABLE_NAME = ?"_s, {rule.table});
  if (rule.settingsRow || logged.recordCount() == 0 || logged.isNull(u"FIRST_ROW"_s)) return;
  Transaction tx(db, Transaction::Mode::Immediate);
  db.exec(u"DELETE FROM %1 WHERE rowid BETWEEN ? AND ?"_s.arg(quoteName(rule.table)),
          {logged.value(u"FIRST_ROW"_s), logged.value(u"LAST_ROW"_s)});
  db.exec(u"UPDATE HAMARA_TABLES SET FIRST_ROW = NULL, LAST_ROW = NULL WHERE TABLE_NAME = ?"_s, {rule.table});
  tx.commit();
}

// The values of one field of a DBF file of the folder as the copy writes them, record by
// record: the field by its name, or by its position when the file names its fields in its own
// way. Nullopt when the folder has no such file or field, or the file cannot be read (it is
// refused with its fault when its turn comes).
std::optional<QStringList> dbfTexts(const QString& folder, const QStringList& files, const QString& file,
                                    const QString& field, int position = -1) {
  const auto name = std::find_if(files.cbegin(), files.cend(),
                                 [&](const QString& f) { return f.compare(file, Qt::CaseInsensitive) == 0; });
  if (name == files.cend()) return std::nullopt;
  std::optional<DbfTable> dbf;
  try {
    dbf = DbfTable::open(QDir(folder).filePath(*name));
  } catch (const GviaError&) {
    return std::nullopt;
  }
  const int at = field.isEmpty() ? position : dbf->fieldIndex(field);
  if (at < 0 || at >= dbf->fieldCount()) return std::nullopt;
  QStringList out;
  out.reserve(dbf->recordCount());
  for (int r = 0; r < dbf->recordCount(); ++r) out << valueText(dbf->value(r, at));
  return out;
}

// The DOS files and clients are copied under their own numbers. Where the database already
// has a file or a client of such a number (the office worked in this program before the
// conversion, or the Execution Office's mail brought the file), the DOS file's parties, actions
// or account would join the file there, and DOS files would name the office's own client: the
// run is refused before any table is copied. So is a file or client number that one DOS file
// repeats, whose second record's parties and actions would join the first. Returns why, naming
// the numbers, or empty. Rows that an earlier run of the conversion left of a table not taken
// whole are taken out first: they are the DOS's own, not the office's.
QString takenNumbers(const Database& db, const QString& folder, const QStringList& files, bool kont) {
  struct Keyed {
    QString file, field;
    int position;  // the field's place, where the file's names say nothing
    QString table, column, what;
    bool unique;   // one record per number
  };
  QList<Keyed> keyed;
  if (kont) {
    keyed << Keyed{u"TIK.DBF"_s, {}, 0, u"TIK"_s, u"NUM"_s, u"תיקים"_s, true};
    // The other files are copied by position: the value at the place of their table's file
    // number (or the place a rule writes into it) is the number their rows would join.
    if (!takenWhole(db, u"TIK"_s))
      for (const TableRule& rule : kontRules()) {
        if (rule.table == u"TIK"_s || rule.settingsRow || !rule.named.isEmpty()) continue;
        const QList<Column> columns = targetColumns(db, rule.table);
        int position = -1;
        for (const QString& name : {u"TIK_NUM"_s, u"NUM_TIK"_s})
          if (const int at = columnIndex(columns, name); at >= 0) position = at;
        for (const Position& p : rule.positions) {
          if (p.treat == Treat::Into && (p.column == u"TIK_NUM"_s || p.column == u"NUM_TIK"_s)) position = p.pos;
          else if (p.pos == position) position = -1;  // a treated value is not the number as written
        }
        if (position >= 0 && (rule.ignoreFrom < 0 || position < rule.ignoreFrom))
          keyed << Keyed{rule.file, {}, position, u"TIK"_s, u"NUM"_s, u"תיקים"_s, false};
      }
  } else {
    keyed << Keyed{u"TIKIM.DBF"_s, u"TIKNUM"_s, -1, u"TIKIM"_s, u"TikNum"_s, u"תיקים"_s, true}
          << Keyed{u"LAKOH.DBF"_s, u"NUM"_s, -1, u"LAKOH"_s, u"NUM"_s, u"לקוחות"_s, true};
    // A file's rows that come without the file (or beside it) must not join an office file
    // either: until the DOS files are in the register, their numbers are checked too.
    if (!takenWhole(db, u"TIKIM"_s))
      for (const TableRule& rule : officeRules())
        if (rule.table != u"TIKIM"_s && rule.table != u"LAKOH"_s)
          keyed << Keyed{rule.file, u"TIKNUM"_s, -1, u"TIKIM"_s, u"TikNum"_s, u"תיקים"_s, false};
  }
  const QList<TableRule>& rules = kont ? kontRules() : officeRules();
  QStringList clashes, repeats;
  QHash<QString, QSet<QString>> held;  // the numbers each table holds, by "table.column"
  QSet<QString> cleared;               // the tables whose cut-short earlier run is taken out
  for (const Keyed& k : keyed) {
    const auto ownRule = std::find_if(rules.cbegin(), rules.cend(), [&](const TableRule& r) { return r.file == k.file; });
    if (ownRule == rules.cend() || takenWhole(db, ownRule->table)) continue;
    const std::optional<QStringList> numbers = dbfTexts(folder, files, k.file, k.field, k.position);
    if (!numbers) continue;
    if (!cleared.contains(k.table)) {
      for (const TableRule& rule : rules)
        if (rule.table == k.table) takeOutEarlierRun(db, rule, kont);
      cleared.insert(k.table);
    }
    const QString place = k.table + u'.' + k.column;
    if (!held.contains(place)) {
      QSet<QString>& set = held[place];
      const Recordset rs = db.query(u"SELECT %1 FROM %2 WHERE %1 IS NOT NULL"_s.arg(quoteName(k.column),
                                                                                   quoteName(k.table)));
      for (const QVariantList& row : rs.rows()) set.insert(row[0].toString());
      // The DOS's own, kept where the office worked on them after a run cut short: passed over.
      for (const QString& number : keptOf(db, k.table).keys()) set.remove(number);
    }
    const QSet<QString>& there = held[place];
    QStringList taken, twice;
    QHash<QString, int> firstRecord;
    for (int r = 0; r < numbers->size(); ++r) {
      const QString& number = numbers->at(r);
      if (number.isEmpty()) continue;
      const auto first = firstRecord.constFind(number);
      if (first == firstRecord.cend()) {
        firstRecord.insert(number, r + 1);
        if (there.contains(number)) taken << number;
      } else if (k.unique) {
        twice << u"%1 (רשומות %2 ו-%3)"_s.arg(number).arg(*first).arg(r + 1);
      }
    }
    if (!taken.isEmpty()) clashes << u"%1 %2 (%3)"_s.arg(k.what, SomeOf(taken), k.file);
    if (!twice.isEmpty()) repeats << u"בקובץ %1 חוזרים מספרי %2: %3"_s.arg(k.file, k.what, SomeOf(twice));
  }
  QStringList why;
  if (!clashes.isEmpty())
    why << (kont ? u"ההמרה לא בוצעה: במאגר התקשורת כבר קיימים %1 במספרים שבקבצי הגרסה הקודמת (תיקים שדואר"
                   u" ההוצאה לפועל כבר הביא), ונתוני הגרסה הקודמת היו מתערבבים בהם (חייבים, זוכים, דף חשבון"
                   u" והודעות)."_s
                 : u"ההמרה לא בוצעה: במשרד כבר קיימים %1 במספרים שבקבצי הגרסה הקודמת, "
                   u"ותיקי הגרסה הקודמת היו מתערבבים בהם (חייבים, זוכים ופעולות)."_s)
                  .arg(clashes.join(u"; "_s));
  if (!repeats.isEmpty())
    why << u"ההמרה לא בוצעה: %1; הרשומה החוזרת הייתה מצטרפת לראשונה. יש לתקן את הקובץ."_s.arg(repeats.join(u"; "_s));
  if (why.isEmpty()) return {};
  why << (kont ? u"ההמרה נעשית למאגר שאין בו מספרים אלה; לא הועברה אף טבלה."_s
               : u"ההמרה נעשית למשרד שאין בו מספרים אלה; לא הועברה אף טבלה."_s);
  return why.join(u'\n');
}

// The codes of PEOLOT.DBF's actions that the action list of their file's type lacks, each with
// the list ("034 (01)"): an action under such a code would stand outside the card and the
// balance. The type is the one TIKIM.DBF gives the file (or the register, for a file an earlier
// run brought); an action of a file neither holds is set aside by the copy, not checked. An
// opening (021) with a sum also needs the list's 028, which its sum moves onto.
QStringList codesTheListsLack(const Database& db, const QString& mainPath, const QString& folder,
                              const QStringList& files) {
  if (takenWhole(db, u"PEOLOT"_s)) return {};
  const std::optional<QStringList> tiks = dbfTexts(folder, files, u"PEOLOT.DBF"_s, u"TIKNUM"_s);
  const std::optional<QStringList> codes = dbfTexts(folder, files, u"PEOLOT.DBF"_s, u"CODEPEOLA"_s);
  if (!tiks || !codes) return {};
  const QStringList sums = dbfTexts(folder, files, u"PEOLOT.DBF"_s, u"SCOM"_s).value_or(QStringList());
  QHash<QString, QString> typeOf;
  const QStringList dosTiks = dbfTexts(folder, files, u"TIKIM.DBF"_s, u"TIKNUM"_s).value_or(QStringList());
  const QStringList dosTypes = dbfTexts(folder, files, u"TIKIM.DBF"_s, u"SOG_TIK"_s).value_or(QStringList());
  for (qsizetype i = 0; i < std::min(dosTiks.size(), dosTypes.size()); ++i)
    typeOf.insert(dosTiks.at(i).trimmed(), dosTypes.at(i).trimmed());
  QStringList lacking;
  QHash<QString, bool> held;  // "list|code"
  const auto check = [&](const QString& list, const QString& code) {
    const QString key = list + u'|' + code;
    auto it = held.find(key);
    if (it == held.end()) it = held.insert(key, FindActionCodeInfo(mainPath, list, code).has_value());
    if (!*it && !lacking.contains(u"%1 (%2)"_s.arg(code, list))) lacking << u"%1 (%2)"_s.arg(code, list);
  };
  for (qsizetype r = 0; r < std::min(tiks->size(), codes->size()); ++r) {
    const QString tik = tiks->at(r).trimmed();
    auto type = typeOf.find(tik);
    if (type == typeOf.end()) {
      const QVariant stored = db.scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tik});
      type = typeOf.insert(tik, stored.isValid() ? stored.toString().trimmed() : u"-"_s);
    }
    if (*type == u"-"_s) continue;
    const QString list = ActionListType(*type);
    const QString code = codes->at(r).trimmed();
    check(list, code);
    if (code == u"021"_s && leadingValue(sums.value(r)) != 0) check(list, u"028"_s);
  }
  lacking.sort();
  return lacking;
}

DosTableOutcome convertFile(const Database& db, const QString& folder, const QString& file, const TableRule* rule,
                            bool kont, const DosProgress& progress, const QSet<QString>* files = nullptr) {
  DosTableOutcome out;
  out.file = file;
  if (!rule) {
    out.kind = DosTableOutcome::Kind::NotAccepted;
    return out;
  }
  out.table = rule->table;
  if (takenWhole(db, rule->table)) {
    out.kind = DosTableOutcome::Kind::AlreadyTaken;
    return out;
  }
  std::optional<DbfTable> dbf;
  try {
    dbf = DbfTable::open(QDir(folder).filePath(file));
  } catch (const GviaError& e) {
    out.kind = DosTableOutcome::Kind::Refused;
    out.fault = e.description();
    return out;
  }
  out.records = dbf->recordCount();
  if (out.records == 0) {
    out.kind = DosTableOutcome::Kind::Empty;
    return out;
  }
  TableCopy copy(db, *rule, *dbf, out, kont, files);
  if (const QString fault = copy.mismatch(!kont); !fault.isEmpty()) {
    out.kind = DosTableOutcome::Kind::Refused;
    out.fault = fault;
    return out;
  }
  // The rows an earlier run left of a table it did not take whole (it was cut short, or some
  // of its records were refused) give way to this run's.
  const QString import = u"HAMARA "_s + rule->table;
  takeOutEarlierRun(db, *rule, kont);
  const QHash<QString, qint64> kept = keptOf(db, rule->table);
  out.kept = kept.keys();
  out.kept.sort();
  copy.passOver(keyColumnOf(db, *rule, kont), kept);
  // The settings table is one row filled in place: nothing of it to take out again.
  SteppedImport steps(db, import, rule->settingsRow ? QStringList{} : QStringList{rule->table}, [&] {
    if (progress) progress(file, copy.done(), out.records);
  });
  copy.copy(steps);
  steps.open();
  db.exec(u"DELETE FROM HAMARA_TABLES WHERE TABLE_NAME = ?"_s, {rule->table});
  db.insertRow(u"HAMARA_TABLES"_s, {{u"TABLE_NAME"_s, rule->table},
                                    {u"WHOLE"_s, out.refusedCount == 0 ? QVariant(u"*"_s) : QVariant()},
                                    {u"TAR"_s, QDate::currentDate()}});
  // The notes stay until the whole conversion is done: the rows of the tables taken are told
  // from the office's own when a table cut short is taken out again.
  steps.finish(false);
  return out;
}

DosRunResult runConversion(const QString& folder, const QString& dbPath, const QList<TableRule>& rules, bool kont,
                           const DosProgress& progress) {
  DosRunResult result;
  // One conversion at a time into the database, at any workstation, held for the whole run:
  // the once-only mark is read, and an earlier run's rows taken out, only under it, so that a
  // run never takes out the steps another is writing at that moment.
  FileLock running(QFileInfo(dbPath).absolutePath() + u"/.hamara.lock"_s);
  if (!running.take(FileLock::Mode::Exclusive, 0)) {
    result.refused = u"תחנה אחרת ממירה כעת את קבצי הגרסה הקודמת. ההמרה לא בוצעה מתחנה זו; "
                     u"יש לנסות שוב כשתסיים."_s;
    return result;
  }
  const Database db = Database::open(dbPath);
  BuildTable(dbPath, conversionLogTable());
  BuildTable(dbPath, keptLogTable());
  // The marks of the settings row, in a database built before they were declared.
  AddColumnIfMissing(dbPath, u"INFORM"_s, u"HAMARA"_s, u"TEXT"_s, true, 1);
  if (kont) AddColumnIfMissing(dbPath, u"INFORM"_s, u"HAKAMA"_s, u"TEXT"_s, true, 1);
  if (markSet(db)) {
    result.alreadyDone = true;
    return result;
  }
  const QStringList files = listDosFiles(folder, u"*.DBF"_s);
  result.refused = takenNumbers(db, folder, files, kont);
  if (!result.refused.isEmpty()) return result;
  if (const QStringList lacking = kont ? QStringList() : codesTheListsLack(db, dbPath, folder, files);
      !lacking.isEmpty()) {
    result.refused = u"ההמרה לא בוצעה: פעולות הקובץ PEOLOT.DBF רשומות בקודי פעולה שאינם בטבלת קודי הפעולות של "
                     u"סוג התיק (בסוגריים): %1; בלעדיהם לא היו מוצגות בכרטיס התיק ולא נספרות ביתרתו. יש להגדיר "
                     u"אותם בטבלת סוגי הפעולות ולהריץ את ההמרה שוב; לא הועברה אף טבלה."_s.arg(SomeOf(lacking));
    return result;
  }
  // The proceedings the DOS brings keep its numbering until the repair form switches them: the
  // record tells them from those the Execution Office's mail brings later. (ALICH.DBF has the
  // file and the proceeding number at the places of ALICH's first two columns.)
  if (kont && !takenWhole(db, u"ALICH"_s)) {
    const QStringList tiks = dbfTexts(folder, files, u"ALICH.DBF"_s, {}, 0).value_or(QStringList());
    const QStringList nums = dbfTexts(folder, files, u"ALICH.DBF"_s, {}, 1).value_or(QStringList());
    QList<std::pair<QString, QString>> brought;
    for (qsizetype i = 0; i < qMin(tiks.size(), nums.size()); ++i) brought.append({tiks.at(i), nums.at(i)});
    RecordConvertedProceedings(db, brought);
  }
  // The office's files and the DOS files: a row of a file's table (parties, sums, judgment,
  // actions) that names another number is set aside.
  QSet<QString> held;
  if (!kont) {
    for (const QVariantList& row : db.query(u"SELECT TikNum FROM TIKIM"_s).rows()) held.insert(row[0].toString().trimmed());
    for (const QString& number : dbfTexts(folder, files, u"TIKIM.DBF"_s, u"TIKNUM"_s).value_or(QStringList()))
      held.insert(number.trimmed());
  }
  // The tables go in the rules' order whatever the folder lists first (PEOLOT.DBF sorts before
  // a tikim.dbf): a file's actions are written only once the register holds the file.
  QList<std::pair<const TableRule*, QString>> ordered;
  for (const TableRule& r : rules)
    for (const QString& file : files)
      if (r.file.compare(file, Qt::CaseInsensitive) == 0) ordered.append({&r, file});
  for (const QString& file : files)
    if (std::none_of(rules.cbegin(), rules.cend(),
                     [&](const TableRule& r) { return r.file.compare(file, Qt::CaseInsensitive) == 0; }))
      ordered.append({nullptr, file});
  for (const auto& [rule, file] : ordered) {
    const bool ofFile = !kont && rule && rule->table != u"TIKIM"_s && rule->table != u"LAKOH"_s;
    result.tables << convertFile(db, folder, file, rule, kont, progress, ofFile ? &held : nullptr);
  }
  // The once-only mark: only when every accepted file was taken whole, now or before. Until
  // then the opening sums stay where they are too: a table taken again would bring its opening
  // actions back beside the 028 that took their sums.
  bool all = false;
  for (const DosTableOutcome& t : result.tables) {
    if (t.kind == DosTableOutcome::Kind::NotAccepted || t.kind == DosTableOutcome::Kind::Empty) continue;
    if (!t.whole() && t.kind != DosTableOutcome::Kind::AlreadyTaken) return result;
    all = true;
  }
  if (!kont) {
    // The files whose actions the DOS brought: the register check keeps every office file apart.
    // Actions of a number no file holds were set aside, not converted: their number is no file.
    QStringList converted;
    for (const QString& number : dbfTexts(folder, files, u"PEOLOT.DBF"_s, u"TIKNUM"_s).value_or(QStringList()))
      if (held.contains(number.trimmed())) converted << number.trimmed();
    converted.removeDuplicates();
    RecordConvertedFiles(db, converted);  // the files the repair form's box (9) may touch
    AddPeola28FromHamara(dbPath, converted);
  }
  if (all) {
    setMark(db, kont);
    result.marked = true;
    // Every table is taken whole: nothing of the conversion is ever taken out again.
    SteppedImport::forgetOthers(db, u"HAMARA "_s, {});
    db.exec(u"DELETE FROM HAMARA_KEPT"_s);
  }

  return result;
}

}  // namespace

const QStringList& officeDosFiles() {
  static const QStringList names = [] {
    QStringList n;
    for (const TableRule& r : officeRules()) n << r.file;
    return n;
  }();
  return names;
}

const QStringList& kontDosFiles() {
  static const QStringList names = [] {
    QStringList n;
    for (const TableRule& r : kontRules()) n << r.file;
    return n;
  }();
  return names;
}

DosRunResult RunOfficeConversion(const QString& folder, const QString& mainPath, const DosProgress& progress) {
  return runConversion(folder, mainPath, officeRules(), false, progress);
}

DosRunResult RunKontConversion(const QString& folder, const QString& kontPath, const DosProgress& progress) {
  return runConversion(folder, kontPath, kontRules(), true, progress);
}

void AddPeola28FromHamara(const QString& mainPath, const QStringList& tikNums) {
  const Database db = Database::open(mainPath);
  // In steps of files: each file's 021 and 028 are read and written under one lock, and a file
  // once done is passed over when the split runs again, so a split cut short goes on where it
  // stopped. Nothing of it is noted for undoing: its sums moved are no rows added.
  SteppedImport steps(db, u"PEOLOT 028"_s, {});
  for (const QString& tik : tikNums) {
    steps.open();
    MoveOpeningFeesTo028(db, tik);
    steps.wrote();
  }
  steps.finish();
}

QString DosRunResult::report() const {
  using K = DosTableOutcome::Kind;
  if (alreadyDone) return u"המרת התיקים כבר בוצעה בעבר!"_s;
  if (!refused.isEmpty()) return refused;
  QStringList lines;
  for (const DosTableOutcome& t : tables) {
    switch (t.kind) {
      case K::NotAccepted:
        continue;
      case K::Empty:
        lines << u"%1: אין רשומות"_s.arg(t.file);
        break;
      case K::AlreadyTaken:
        lines << u"%1: הועבר במלואו בהרצה קודמת"_s.arg(t.file);
        break;
      case K::Refused:
        lines << u"%1: לא הועבר - %2"_s.arg(t.file, t.fault);
        break;
      case K::Converted:
        lines << u"%1: הועברו %2 מתוך %3 רשומות"_s.arg(t.file).arg(t.rowsTaken).arg(t.records);
        if (t.setAside > 0)
          lines << u"   %1 רשומות של תיקים שאינם במשרד ואינם בקובץ התיקים לא הועברו (תיקים: %2)"_s.arg(t.setAside)
                       .arg(SomeOf(t.setAsideFiles));
        if (!t.kept.isEmpty())
          lines << u"   %1 %2 שהעבירה המרה קודמת שלא הושלמה, והמשרד עבד בהם מאז, נשמרו כפי שהמשרד השאיר אותם;"
                   u" %3 הרשומות שלהם שכבר הועברו לא הועברו שוב (%4: %5)"_s.arg(t.kept.size())
                       .arg(t.table == u"LAKOH"_s ? u"לקוחות"_s : u"תיקים"_s)
                       .arg(t.passedOver)
                       .arg(t.table == u"LAKOH"_s ? u"לקוחות"_s : u"תיקים"_s, t.kept.join(u", "_s));
        if (t.refusedCount > 0) {
          lines << u"   לא נקלטו %1 ערכים או רשומות:"_s.arg(t.refusedCount);
          for (const DosRefusal& r : t.refusals) lines << u"   רשומה %1: %2"_s.arg(r.record).arg(r.what);
          if (t.refusedCount > t.refusals.size()) lines << u"   ..."_s;
        }
        break;
    }
  }
  if (lines.isEmpty()) lines << u"בתיקייה אין קבצים להמרה"_s;
  lines << (marked ? u"המרת התיקים התבצעה בהצלחה!!"_s
                   : u"ההמרה לא הושלמה: אפשר לתקן ולהריץ שוב, טבלאות שהועברו במלואן לא יועברו שוב."_s);
  return lines.join(u'\n');
}

}  // namespace gvia
