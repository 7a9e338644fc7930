#include "core/data/RecordHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "core/data/FileLock.h"
#include "core/errors/CrashPoint.h"
#include "core/files/FileSystem.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString GetFirstRecordField(const QString& path, const QString& table, const QString& field) {
  const Recordset rs = OpenQuery(path, u"SELECT * FROM "_s + quoteName(table) + u" LIMIT 1"_s);
  if (rs.recordCount() == 0 || rs.fieldIndex(field) < 0) return {};
  const QVariant value = rs.value(field);
  return value.isNull() ? QString() : value.toString();
}

namespace {

void writeLocked(Recordset& rs, bool add, const std::function<void(Recordset&)>& fill) {
  // A failure anywhere, the commit included, leaves the recordset as it was: out of edit
  // mode, holding what the table still holds, not the row that was rolled back.
  Recordset before = rs;
  before.cancelUpdate();
  try {
    Transaction tx(rs.database(), Transaction::Mode::Immediate);
    add ? rs.addNew() : rs.edit();
    fill(rs);
    rs.update();
    tx.commit();
  } catch (...) {
    rs = std::move(before);
    throw;
  }
}

}  // namespace

void AddNewLocked(Recordset& rs, const std::function<void(Recordset&)>& fill) { writeLocked(rs, true, fill); }
void EditLocked(Recordset& rs, const std::function<void(Recordset&)>& fill) { writeLocked(rs, false, fill); }

int FillNullFields(Recordset& rs, const QStringList& keepNull) {
  const Recordset info =
      rs.database().query(u"SELECT name, type FROM pragma_table_info(?)"_s, {rs.tableName()});
  QHash<QString, FieldType> types;
  for (const QVariantList& row : info.rows())
    types.insert(row.at(0).toString().toUpper(), fieldTypeOfDeclared(row.at(1).toString()));

  QVariantMap fills;
  const QStringList& names = rs.fieldNames();
  for (int column = 1; column < names.size(); ++column) {  // column 0 is the row id
    const QString& name = names.at(column);
    if (name.startsWith(u"SIMON"_s, Qt::CaseInsensitive) || keepNull.contains(name, Qt::CaseInsensitive) ||
        !rs.value(column).isNull())
      continue;
    const FieldType type = types.value(name.toUpper(), FieldType::Text);
    if (type == FieldType::Text || type == FieldType::Memo) fills.insert(name, u" "_s);
  }
  if (fills.isEmpty()) return 0;
  rs.edit();
  for (auto it = fills.cbegin(); it != fills.cend(); ++it) rs.setValue(it.key(), it.value());
  rs.update();
  return int(fills.size());
}

int DeleteQueryRows(const QString& path, const QString& table, const QString& where,
                    const QVariantList& params) {
  return Database::open(path).exec(u"DELETE FROM "_s + quoteName(table) + u" WHERE "_s + where, params);
}

void DeleteTikRows(const QString& table, const QString& tikNum) {
  DeleteQueryRows(ctx().paths.KontMdbPath, table, u"NUM_TIK = ?"_s, {tikNum});
}

void SetSimonX(const QString& path, const QString& table, const QString& markField, const QString& keyField,
               const QVariant& keyValue, int flag) {
  const Database db = Database::open(path);
  const QVariant rowid = db.scalar(u"SELECT rowid FROM %1 WHERE %2 = ? ORDER BY rowid LIMIT 1"_s.arg(
                                       quoteName(table), quoteName(keyField)),
                                   {keyValue});
  if (rowid.isNull()) return;
  db.exec(u"UPDATE %1 SET %2 = ? WHERE rowid = ?"_s.arg(quoteName(table), quoteName(markField)),
          {flag == 1 ? QVariant(u"X"_s) : QVariant(), rowid});
}

void SetSimonXAll(const QString& path, const QString& table, const QString& /*orderField*/,
                  const QString& markField, int flag) {
  // One statement marks every row at once; the order the rows were walked in changes nothing.
  Database::open(path).exec(u"UPDATE %1 SET %2 = ?"_s.arg(quoteName(table), quoteName(markField)),
                            {flag == 1 ? QVariant(u"X"_s) : QVariant()});
}

QString FirstPartyJoin(const QString& table, const QString& fileExpr, const QString& alias,
                       const QString& fileColumn, const QString& numberColumn) {
  const QString name = alias.isEmpty() ? table : alias;
  return QStringLiteral(" LEFT JOIN %1%2 ON %3.rowid = (SELECT lowest.rowid FROM %1 lowest WHERE lowest.%4 = %5"
                        " ORDER BY lowest.%6, lowest.rowid LIMIT 1)")
      .arg(table, alias.isEmpty() ? QString() : QStringLiteral(" AS ") + alias, name, fileColumn, fileExpr,
           numberColumn);
}

QString TrimmedIdentity(const QString& id) {
  // Characters a Hebrew sheet or a copied text puts in that show nothing are no part of the
  // number, wherever they stand: the format marks (direction marks and embeddings, zero-width
  // spaces and joiners, the word joiner, a byte-order mark, a soft hyphen) and every other
  // character Unicode calls default-ignorable (the combining grapheme joiner, variation
  // selectors, the Hangul fillers, tags). Digits of another script (full-width, Arabic-Indic)
  // are the same digits. Each is judged by its Unicode class, code point by code point.
  QString text;
  text.reserve(id.size());
  const QList<uint> points = id.toUcs4();
  for (const uint c : points) {
    if (c < 0x80) {
      text += QChar(char16_t(c));
    } else if (ShowsNothing(c)) {
      continue;
    } else if (QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) >= 0) {
      text += QChar(u'0' + QChar::digitValue(c));
    } else {
      const char32_t point = c;
      text += QString::fromUcs4(&point, 1);
    }
  }
  // The blanks around it, from a sheet's cell, a typed field or a file: every character Qt
  // takes for a blank (the controls tab to CR, NEL, and every Unicode space and line or
  // paragraph separator, the no-break ones among them).
  qsizetype from = 0, to = text.size();
  while (from < to && text[from].isSpace()) ++from;
  while (to > from && text[to - 1].isSpace()) --to;
  return text.mid(from, to - from);
}

QString TrimmedIdentitySql(const QString& column) { return u"gvia_identity_text(%1)"_s.arg(column); }

QString IdentityKey(const QString& id) {
  // A number written with separators ("12345678-9", "12 345 678", a no-break space, a maqaf or
  // a minus sign between its digits) is its digits, by the rule every sender writes it with.
  const QString key = DigitsOfSeparatedNumber(TrimmedIdentity(id));
  if (key.isEmpty() || key.size() >= 9) return key;
  for (const QChar c : key)
    if (c < u'0' || c > u'9') return key;
  return key.rightJustified(9, u'0');
}

QString IdentityKeySql(const QString& column) { return u"gvia_identity_key(%1)"_s.arg(column); }

QString NotOpenedAtHozlpSql(const QString& column) {
  return u"(%1 IS NULL OR trim(%1) = '' OR substr(%1, 3, 5) = '00000')"_s.arg(column);
}

bool IdentityNamesSomeone(const QString& id) {
  // Format marks and other blanks are no part of a number, nor are zeros alone.
  for (const QChar c : TrimmedIdentity(id))
    if (c != u'0' && !c.isSpace()) return true;
  return false;
}

namespace {

// A number's value when the text is digits alone, blanks around it trimmed.
std::optional<qlonglong> digitsValue(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    return std::nullopt;
  return t.toLongLong();
}

bool namesNoLawyer(const QString& number) {
  const QString t = number.trimmed();
  return std::all_of(t.begin(), t.end(), [](QChar c) { return c == u'0'; });
}

// A lawyer row's own licence, trimmed; empty for a row (or an older table) that keeps none.
QString ownLicence(const Recordset& row) {
  return row.fieldIndex(u"Lisence"_s) < 0 ? QString() : row.text(u"Lisence"_s).trimmed();
}

}  // namespace

QString OfficeLicence(const Database& db) {
  if (!TableExistsIn(db, u"INFORM"_s)) return {};
  const Recordset rs = db.query(u"SELECT * FROM INFORM ORDER BY rowid LIMIT 1"_s);
  if (rs.eof() || rs.fieldIndex(u"Lisence"_s) < 0) return {};
  return rs.text(u"Lisence"_s).trimmed();
}

QString OfficeLawyerRow(const Database& db) {
  if (!TableExistsIn(db, u"ADVOCATE"_s)) return {};
  Recordset rows = db.query(u"SELECT * FROM ADVOCATE ORDER BY NUM"_s);
  const std::optional<qlonglong> licence = digitsValue(OfficeLicence(db));
  const bool someLicence = licence && *licence != 0;
  if (someLicence) {
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
      if (digitsValue(ownLicence(rows)) == licence) return rows.text(u"NUM"_s);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
      if (ownLicence(rows).isEmpty() && digitsValue(rows.text(u"NUM"_s)) == licence) return rows.text(u"NUM"_s);
  }
  // The only lawyer, unless his own licence is another than the office's.
  if (rows.recordCount() != 1) return {};
  rows.moveFirst();
  return !someLicence || ownLicence(rows).isEmpty() ? rows.text(u"NUM"_s) : QString();
}

QString FileLawyerRow(const Database& db, const QString& aodNum) {
  const QString number = aodNum.trimmed();
  if (namesNoLawyer(number)) return OfficeLawyerRow(db);
  if (!TableExistsIn(db, u"ADVOCATE"_s)) return {};
  const qlonglong value = digitsValue(number).value_or(0);
  const QVariant found = db.scalar(
      u"SELECT NUM FROM ADVOCATE WHERE NUM = ? OR (? <> 0 AND TRIM(NUM) <> '' AND TRIM(NUM) NOT GLOB '*[^0-9]*'"
      " AND CAST(TRIM(NUM) AS INTEGER) = ?) ORDER BY NUM = ? DESC LIMIT 1"_s,
      {number, value, value, number});
  if (found.isValid() && !found.isNull()) return found.toString();
  // A file given the office's licence for its lawyer (the imports and transfers stored it so)
  // is the office's lawyer's.
  if (value != 0 && digitsValue(OfficeLicence(db)) == value) return OfficeLawyerRow(db);
  return {};
}

QString FileLawyerMissingText(const QString& aodNum) {
  const QString number = aodNum.trimmed();
  if (namesNoLawyer(number))
    return u"לתיק לא נרשם עורך דין, ואין ברשימת עורכי הדין עורך דין של המשרד (בעל מס' הרשיון שבהגדרות "
           u"המשתמש, או עורך הדין היחיד). יש לתת לתיק עורך דין."_s;
  return u"עורך הדין %1 של התיק אינו ברשימת עורכי הדין. יש לתת לתיק עורך דין קיים."_s.arg(number);
}

QString LawyerLicence(const Database& db, const QString& advRow) {
  if (advRow.isEmpty() || !TableExistsIn(db, u"ADVOCATE"_s)) return {};
  const Recordset row = db.query(u"SELECT * FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {advRow});
  if (row.eof()) return {};
  QString licence = ownLicence(row);
  if (licence.isEmpty() && OfficeLawyerRow(db) == advRow) licence = OfficeLicence(db);
  // Shown with five digits, as the user settings show the office's.
  return digitsValue(licence) && licence.size() < 5 ? licence.rightJustified(5, u'0') : licence;
}

QString StoredIdentity(const QString& path, const QString& table, const QString& typed) {
  if (typed.isEmpty()) return typed;
  const QVariant stored =
      Database::open(path).scalar(u"SELECT ID FROM %1 WHERE %2 = ? ORDER BY ID LIMIT 1"_s.arg(
                                      quoteName(table), IdentityKeySql(u"ID"_s)),
                                  {IdentityKey(typed)});
  return stored.isValid() && !stored.isNull() ? stored.toString() : typed;
}

bool IsWholeDateRange(const QDate& from, const QDate& to, const QDate& workDate) {
  return from <= kFirstDayOfRanges && (!workDate.isValid() || to >= workDate);
}

QString UndatedSql(const QString& column) { return QStringLiteral("trim(ifnull(%1, '')) = ''").arg(column); }

QString DateInRangeSql(const QString& column, bool undatedToo) {
  const QString inRange = QStringLiteral("substr(%1, 1, 10) BETWEEN ? AND ?").arg(column);
  return undatedToo ? QStringLiteral("(%1 OR %2)").arg(UndatedSql(column), inRange) : inRange;
}

void FillNullField(const QString& path, const QString& table, const QString& field, const QVariant& value) {
  Database::open(path).exec(
      u"UPDATE %1 SET %2 = ? WHERE %2 IS NULL"_s.arg(quoteName(table), quoteName(field)), {value});
}

namespace {

// While a file's rows are being deleted its documents folder stands aside under this name. The
// folder is the mark of a deletion under way: a crash leaves it, and start-up finishes the
// deletion (the rows are gone) or undoes it (the rows are there).
QString asideFolderName(const QString& tikNum) { return u"."_s + tikNum + u".deleted"_s; }

}  // namespace

QStringList TablesWithColumn(const Database& db, const QString& column) {
  QStringList tables;
  const Recordset all = db.query(
      u"SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name"_s);
  for (const QVariantList& row : all.rows()) {
    const QString table = row.first().toString();
    if (!db.scalar(u"SELECT name FROM pragma_table_info(?) WHERE upper(name) = ?"_s, {table, column}).isNull())
      tables << table;
  }
  return tables;
}

namespace {

QStringList tablesWithTikNum(const Database& db) { return TablesWithColumn(db, u"TIKNUM"_s); }

// The Arab bank's export database keeps a prepared file's rows by its internal number (NUMTIK,
// ten digits), apart from the register. Nothing when the office has no such database.
std::optional<Database> arbDatabase() {
  const QString path = ctx().paths.ArbBnkMdbPath;
  if (path.isEmpty() || !QFileInfo::exists(path)) return std::nullopt;
  return Database::open(path);
}

// Whether the Arab bank's export holds rows of the internal number (its prepared file).
bool arbHoldsTikNum(const QString& tikNum) {
  const std::optional<Database> arb = arbDatabase();
  if (!arb) return false;
  for (const QString& table : TablesWithColumn(*arb, u"NUMTIK"_s))
    if (arb->scalar(u"SELECT 1 FROM %1 WHERE CAST(NUMTIK AS INTEGER) = CAST(? AS INTEGER) LIMIT 1"_s.arg(
                        quoteName(table)),
                    {tikNum})
            .isValid())
      return true;
  return false;
}

// The tables whose rows keep a file number in use. The records of the files a conversion brought
// (HAMARA_TIKIM), of the remark files taken in (REMARK_FILES_TAKEN), of the list rows taken in
// (LIST_ROWS_TAKEN) and of the actions copied (PEOLOT_COPIED) name numbers without being a
// file's rows: they go with a deleted file, but keep no number taken by themselves.
QStringList tablesKeepingTikNum(const Database& db) {
  QStringList tables = tablesWithTikNum(db);
  tables.removeIf([](const QString& t) {
    return t.compare(u"HAMARA_TIKIM"_s, Qt::CaseInsensitive) == 0 ||
           t.compare(u"REMARK_FILES_TAKEN"_s, Qt::CaseInsensitive) == 0 ||
           t.compare(u"LIST_ROWS_TAKEN"_s, Qt::CaseInsensitive) == 0 ||
           t.compare(u"PEOLOT_COPIED"_s, Qt::CaseInsensitive) == 0;
  });
  return tables;
}

}  // namespace

bool TikHasRows(const Database& db, const QString& tikNum) {
  for (const QString& table : tablesKeepingTikNum(db))
    if (!db.scalar(u"SELECT 1 FROM %1 WHERE TIKNUM = ? LIMIT 1"_s.arg(quoteName(table)), {tikNum}).isNull())
      return true;
  // Rows staged for an opening request are keyed by the internal number: a file opened under it
  // would be sent with them. The numbers proposed already pass over them (HighestTikNumInUse).
  for (const QString& table : TablesWithColumn(db, u"PNIMI_TIK"_s))
    if (!db.scalar(u"SELECT 1 FROM %1 WHERE PNIMI_TIK = ? LIMIT 1"_s.arg(quoteName(table)), {tikNum}).isNull())
      return true;
  if (TableExists(db.path(), u"DOCS"_s) &&
      !db.scalar(u"SELECT 1 FROM DOCS WHERE TIK = ? LIMIT 1"_s, {tikNum}).isNull())
    return true;
  // So are the rows prepared for the Arab bank: a file opened under the number would be sent
  // with them.
  return arbHoldsTikNum(tikNum);
}

namespace {

// The lock every deletion of a file holds, shared, while its documents folder stands aside.
QString deletionsLockPath(const QString& documents) {
  return documents.isEmpty() ? QString() : QDir(documents).filePath(u".deletions.lock"_s);
}

// The file numbers whose documents folders stand aside in the documents folder.
QList<qlonglong> tikNumbersAside() {
  QList<qlonglong> numbers;
  const QString documents = ctx().paths.DocumentsPath;
  if (documents.isEmpty()) return numbers;
  static const QRegularExpression mark(u"^\\.([0-9]{1,6})\\.deleted$"_s);
  for (const QString& entry : QDir(documents).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QRegularExpressionMatch m = mark.match(entry);
    if (m.hasMatch()) numbers << m.captured(1).toLongLong();
  }
  return numbers;
}

}  // namespace

bool TikFolderAside(const QString& tikNum) {
  bool ok = false;
  const qlonglong number = tikNum.toLongLong(&ok);
  return ok && tikNumbersAside().contains(number);
}

void DeleteTikAllData(const QString& tikNum, const HeldRow& asRead) {
  static const QRegularExpression digits(u"^[0-9]+$"_s);
  if (!digits.match(tikNum).hasMatch())
    throw GviaError(err::General, u"מספר התיק \"%1\" אינו תקין."_s.arg(tikNum));

  const QString path = ctx().paths.MainMdbPath;
  const Database db = Database::open(path);

  // The row held must be the file named: a window that shows one file and names another would
  // take the row of the one and every other row of the other.
  if (asRead.rowid != 0) {
    QString heldNumber;
    for (auto it = asRead.asRead.cbegin(); it != asRead.asRead.cend(); ++it)
      if (it.key().compare(u"TikNum"_s, Qt::CaseInsensitive) == 0) heldNumber = it.value().toString();
    if (heldNumber.isEmpty()) {
      const Recordset row = db.query(u"SELECT TikNum FROM TIKIM WHERE rowid = ?"_s, {asRead.rowid});
      if (row.recordCount() > 0) heldNumber = row.text(u"TikNum"_s);
    }
    if (!heldNumber.isEmpty() && heldNumber != tikNum)
      throw GviaError(err::General, u"התיק המוצג (%1) אינו התיק %2 שנבחר למחיקה. לא נמחק דבר."_s.arg(heldNumber, tikNum));
  }

  // The documents folder steps aside first, so that a failure of the rows can put it back
  // and a failure of the folder leaves the rows untouched. A crash between the two leaves the
  // folder aside as the mark that FinishTikDeletions reads. The deletion holds the deletions'
  // lock for its whole length: a folder aside while it is held is a deletion under way (waiting
  // for another station's write, say), which a start at another station must leave alone.
  const QString documents = ctx().paths.DocumentsPath;
  QString folder, aside;
  FileLock deleting(deletionsLockPath(documents));
  if (!documents.isEmpty() && QFileInfo(documents).isDir() && !deleting.take(FileLock::Mode::Shared, 30000))
    throw GviaError(err::General, u"תחנה אחרת משלימה כעת מחיקות תיקים שנקטעו. התיק %1 לא נמחק; יש לנסות שוב "
                                  u"בעוד רגע."_s.arg(tikNum));
  if (!documents.isEmpty()) {
    folder = QDir(documents).filePath(tikNum);
    aside = QDir(documents).filePath(asideFolderName(tikNum));
    RemoveFolderTree(aside);
    if (QDir(folder).exists()) {
      if (!QDir().rename(folder, aside))
        throw GviaError(err::InvalidPath, u"לא ניתן למחוק את תיקיית המסמכים: %1"_s.arg(folder));
    } else {
      aside.clear();
    }
  }
  crashPoint("delete-file:folder-aside");

  try {
    Transaction tx(db, Transaction::Mode::Immediate);
    if (asRead.rowid != 0) db.deleteRow(u"TIKIM"_s, asRead.rowid, asRead.asRead);
    for (const QString& table : tablesWithTikNum(db)) {
      db.exec(u"DELETE FROM %1 WHERE TIKNUM = ?"_s.arg(quoteName(table)), {tikNum});
      crashPoint("delete-file:rows");
    }
    if (TableExists(path, u"DOCS"_s)) db.exec(u"DELETE FROM DOCS WHERE TIK = ?"_s, {tikNum});
    // A file staged for an opening request keys its staged rows by the internal number: they go
    // with the file, so the next lock never sends a file that is no longer there.
    for (const QString& table : TablesWithColumn(db, u"PNIMI_TIK"_s))
      db.exec(u"DELETE FROM %1 WHERE PNIMI_TIK = ?"_s.arg(quoteName(table)), {tikNum});
    // So do its rows prepared for the Arab bank, kept in their own database: the next lock never
    // sends the deleted file under the number a new file takes. Committed just before the
    // register's rows: should the register's commit fail, the file stays, only unprepared.
    if (std::optional<Database> arb = arbDatabase()) {
      Transaction arbTx(*arb, Transaction::Mode::Immediate);
      for (const QString& table : TablesWithColumn(*arb, u"NUMTIK"_s))
        arb->exec(
            u"DELETE FROM %1 WHERE CAST(NUMTIK AS INTEGER) = CAST(? AS INTEGER)"_s.arg(quoteName(table)),
            {tikNum});
      arbTx.commit();
    }
    // The opening requests that carried the file (YIZ_F_TIK of the communication database) go
    // with it too, so that a new file under the number is never taken for one already sent. They
    // are deleted under the communication database's write lock but committed after the
    // register: should that last commit fail, the rows left only make the staging ask about a
    // later file of the number before sending it, while a record lost with the file kept would
    // let the file go out a second time unasked.
    std::optional<Database> kont;
    std::optional<Transaction> kontTx;
    const QString kontPath = ctx().paths.KontMdbPath;
    if (!kontPath.isEmpty() && QFileInfo::exists(kontPath) && TableExists(kontPath, u"YIZ_F_TIK"_s)) {
      kont = Database::open(kontPath);
      kontTx.emplace(*kont, Transaction::Mode::Immediate);
      kont->exec(u"DELETE FROM YIZ_F_TIK WHERE PNIMI_TIK = ?"_s, {tikNum});
    }
    tx.commit();
    if (kontTx) {
      try {
        kontTx->commit();
      } catch (const GviaError&) {
        // The file is deleted; its request rows stay, which is the safe side (above).
      }
    }
  } catch (...) {
    if (!aside.isEmpty()) QDir().rename(aside, folder);
    throw;
  }
  crashPoint("delete-file:committed");
  if (!aside.isEmpty()) RemoveFolderTree(aside);
}

void RequireTikOnRecord(const Database& db, const QString& tikNum) {
  if (db.scalar(u"SELECT 1 FROM TIKIM WHERE TikNum = ? LIMIT 1"_s, {tikNum}).isValid()) return;
  throw GviaError(err::General,
                  u"התיק %1 אינו קיים עוד (נמחק), ולכן לא נשמר דבר. יש לסגור את החלון ולפתוח תיק קיים."_s.arg(tikNum));
}

void RequireOwnNumberInFile(const Database& db, const QString& table, qint64 rowid, const QVariantMap& values) {
  const Recordset own =
      db.query(u"SELECT TIKNUM, NUMINTIK FROM %1 WHERE rowid = ?"_s.arg(quoteName(table)), {rowid});
  if (own.eof()) return;
  QVariant tik = own.value(u"TIKNUM"_s), number = own.value(u"NUMINTIK"_s);
  for (auto it = values.cbegin(); it != values.cend(); ++it) {
    if (it.key().compare(u"TIKNUM"_s, Qt::CaseInsensitive) == 0) tik = it.value();
    if (it.key().compare(u"NUMINTIK"_s, Qt::CaseInsensitive) == 0) number = it.value();
  }
  if (!db.scalar(u"SELECT 1 FROM %1 WHERE TIKNUM = ? AND NUMINTIK = ? AND rowid <> ? LIMIT 1"_s.arg(quoteName(table)),
                 {tik, number, rowid})
           .isValid())
    return;
  throw GviaError(err::General, u"המספר %1 כבר שייך לרשומה אחרת בתיק %2, ושתי רשומות אינן נשמרות במספר אחד: לא "
                                u"נשמר דבר."_s.arg(number.toString(), tik.toString()));
}

qlonglong HighestTikNumInUse(const Database& db) {
  QList<std::pair<QString, QString>> columns;
  for (const QString& table : tablesKeepingTikNum(db)) columns.append({table, u"TIKNUM"_s});
  for (const QString& table : TablesWithColumn(db, u"PNIMI_TIK"_s)) columns.append({table, u"PNIMI_TIK"_s});
  if (TableExists(db.path(), u"DOCS"_s)) columns.append({u"DOCS"_s, u"TIK"_s});
  qlonglong highest = 0;
  const auto highestIn = [&](const Database& in, const QString& table, const QString& column) {
    const QString number = u"CAST(%1 AS INTEGER)"_s.arg(quoteName(column));
    highest = std::max(highest, in.scalar(u"SELECT max(%2) FROM %1 WHERE %2 BETWEEN 1 AND 999999"_s.arg(
                                              quoteName(table), number))
                                    .toLongLong());
  };
  for (const auto& [table, column] : columns) highestIn(db, table, column);
  // The number of a file whose deletion left its documents folder aside (a station stopped
  // after the deletion's commit) stays taken until the folder goes: the start that finishes the
  // deletion tells the folder's file by its number alone, and would give a new file of that
  // number the deleted file's documents.
  for (const qlonglong aside : tikNumbersAside()) highest = std::max(highest, aside);
  // The numbers of files prepared for the Arab bank and deleted before their rows went with them.
  if (const std::optional<Database> arb = arbDatabase())
    for (const QString& table : TablesWithColumn(*arb, u"NUMTIK"_s)) highestIn(*arb, table, u"NUMTIK"_s);
  return highest;
}

QStringList FinishTikDeletions() {
  QStringList finished;
  const QString documents = ctx().paths.DocumentsPath;
  if (documents.isEmpty() || !QDir(documents).exists()) return finished;
  static const QRegularExpression mark(u"^\\.([0-9]+)\\.deleted$"_s);
  // Another station deleting a file now has its folder aside and its rows still there: that is
  // no deletion cut short. Only while no deletion runs anywhere are the marks judged.
  FileLock deleting(deletionsLockPath(documents));
  if (!deleting.take(FileLock::Mode::Exclusive, 0)) return finished;
  const QStringList entries = QDir(documents).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
  const Database db = Database::open(ctx().paths.MainMdbPath);
  for (const QString& entry : entries) {
    const QRegularExpressionMatch m = mark.match(entry);
    if (!m.hasMatch()) continue;
    const QString tikNum = m.captured(1);
    const QString aside = QDir(documents).filePath(entry);
    const QString folder = QDir(documents).filePath(tikNum);
    if (!TikHasRows(db, tikNum)) {
      // The rows went: the deletion had committed and only the folder was left to remove.
      RemoveFolderTree(aside);
    } else if (!QDir(folder).exists()) {
      // The rows are still there: the deletion never committed, so the documents come back.
      if (!QDir().rename(aside, folder)) continue;
    } else {
      // A new folder of the number was made since; both are kept and the mark stays for a person.
      continue;
    }
    finished << tikNum;
  }
  return finished;
}

void FixLakohSimon2() { FillNullField(ctx().paths.MainMdbPath, u"LAKOH"_s, u"Simon2"_s, u"0"_s); }

}  // namespace gvia
