#include "core/data/SteppedImport.h"

#include <QSet>
#include <QThread>

#include "core/data/RecordHelpers.h"
#include "core/data/Recordset.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/CrashPoint.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

qint64 highestRowid(const Database& db, const QString& table) {
  return db.scalar(u"SELECT COALESCE(MAX(rowid), 0) FROM %1"_s.arg(quoteName(table))).toLongLong();
}

bool journalExists(const Database& db) {
  return db.scalar(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'IMPORT_STEPS'"_s).isValid();
}

// A row's text as the notes keep it: its columns' values quoted, in the order given, so that a
// row changed since it was written reads differently. An empty name stands for a column the
// table no longer has.
QString rowTextSql(const QStringList& columns, const QString& alias) {
  QStringList parts;
  for (const QString& c : columns) parts << (c.isEmpty() ? u"'NULL'"_s : u"quote(%1.%2)"_s.arg(alias, quoteName(c)));
  return parts.isEmpty() ? u"''"_s : parts.join(u" || char(31) || "_s);
}

// The table's columns now.
QStringList columnsOf(const Database& db, const QString& table) {
  QStringList out;
  for (const QVariantList& r : db.query(u"SELECT name FROM pragma_table_info(?) ORDER BY cid"_s, {table}).rows())
    out << r[0].toString();
  return out;
}

// The tables that carry a file number (TikNum), in capitals.
QStringList fileTablesOf(const Database& db) {
  QStringList out;
  for (const QString& t : TablesWithColumn(db, u"TIKNUM"_s)) out << t.toUpper();
  return out;
}

// Lets a workstation that waits for the lock take it before the next step does.
void pause() { QThread::msleep(SteppedImport::kPauseMs); }

int stepUnitsNow = SteppedImport::kStepUnits;

}  // namespace

int SteppedImport::stepUnits() { return stepUnitsNow; }
void SteppedImport::setStepUnits(int units) { stepUnitsNow = units; }

SteppedImport::SteppedImport(Database db, QString name, QStringList tables, std::function<void()> betweenSteps)
    : db_(std::move(db)), name_(std::move(name)), tables_(std::move(tables)), betweenSteps_(std::move(betweenSteps)) {
  ensureJournal(db_);
}

SteppedImport::~SteppedImport() = default;

void SteppedImport::ensureJournal(const Database& db) {
  const QString name = declaredType(FieldType::Text, 60), memo = declaredType(FieldType::Memo),
                number = declaredType(FieldType::Long);
  if (!journalExists(db))
    db.execDirect(u"CREATE TABLE IF NOT EXISTS IMPORT_STEPS (IMPORT_NAME %1, TABLE_NAME %1, FIRST_ROW %2, LAST_ROW %2, "
                  u"ROW_COLUMNS %3)"_s.arg(name, number, memo));
  else if (!db.scalar(u"SELECT 1 FROM pragma_table_info('IMPORT_STEPS') WHERE upper(name) = 'ROW_COLUMNS'"_s).isValid())
    db.execDirect(u"ALTER TABLE IMPORT_STEPS ADD COLUMN ROW_COLUMNS %1"_s.arg(memo));
  db.execDirect(u"CREATE TABLE IF NOT EXISTS IMPORT_ROWS (IMPORT_NAME %1, TABLE_NAME %1, ROW_ID %2, ROW_TEXT %3)"_s.arg(
      name, number, memo));
  db.execDirect(u"CREATE INDEX IF NOT EXISTS IMPORT_ROWS_KEY ON IMPORT_ROWS (IMPORT_NAME, TABLE_NAME, ROW_ID)"_s);
}

bool SteppedImport::open() {
  if (step_) return false;
  step_.emplace(db_, Transaction::Mode::Immediate);
  lastBefore_.clear();
  for (const QString& table : tables_) lastBefore_.insert(table, highestRowid(db_, table));
  units_ = 0;
  started_.start();
  return true;
}

void SteppedImport::wrote(int units) {
  units_ += units;
  if (step_ && (units_ >= stepUnitsNow || started_.elapsed() >= kStepMs)) {
    commitStep();
    crashPoint("import:step-committed");
    if (betweenSteps_) betweenSteps_();
    pause();
  }
}

void SteppedImport::noteRows() {
  // The position is the one note without a table.
  if (position_) {
    db_.exec(u"DELETE FROM IMPORT_STEPS WHERE IMPORT_NAME = ? AND TABLE_NAME IS NULL"_s, {name_});
    db_.exec(u"INSERT INTO IMPORT_STEPS (IMPORT_NAME, LAST_ROW) VALUES (?, ?)"_s, {name_, *position_});
  }
  for (const QString& table : tables_) {
    const qint64 before = lastBefore_.value(table);
    const qint64 after = highestRowid(db_, table);
    if (after <= before) continue;
    if (!rowText_.contains(table)) {
      const QStringList columns = columnsOf(db_, table);
      rowText_.insert(table, rowTextSql(columns, u"t"_s));
      rowColumns_.insert(table, columns.join(u'\x1f'));
    }
    db_.exec(u"INSERT INTO IMPORT_STEPS (IMPORT_NAME, TABLE_NAME, FIRST_ROW, LAST_ROW, ROW_COLUMNS) VALUES (?, ?, ?, ?, ?)"_s,
             {name_, table, before + 1, after, rowColumns_.value(table)});
    db_.exec(u"INSERT INTO IMPORT_ROWS (IMPORT_NAME, TABLE_NAME, ROW_ID, ROW_TEXT) SELECT ?, ?, t.rowid, %1 FROM %2 t "
             u"WHERE t.rowid BETWEEN ? AND ?"_s.arg(rowText_.value(table), quoteName(table)),
             {name_, table, before + 1, after});
  }
}

void SteppedImport::commitStep() {
  noteRows();
  step_->commit();
  step_.reset();
}

void SteppedImport::finish(bool finished) {
  open();
  if (finished) {
    db_.exec(u"DELETE FROM IMPORT_STEPS WHERE IMPORT_NAME = ?"_s, {name_});
    db_.exec(u"DELETE FROM IMPORT_ROWS WHERE IMPORT_NAME = ?"_s, {name_});
  } else
    noteRows();
  step_->commit();
  step_.reset();
  if (betweenSteps_) betweenSteps_();
}

qint64 SteppedImport::resumeAt(const Database& db, const QString& name) {
  if (!journalExists(db)) return 0;
  return db.scalar(u"SELECT LAST_ROW FROM IMPORT_STEPS WHERE IMPORT_NAME = ? AND TABLE_NAME IS NULL"_s, {name})
      .toLongLong();
}

void SteppedImport::forgetOthers(const Database& db, const QString& prefix, const QString& keep) {
  if (!journalExists(db)) return;
  ensureJournal(db);
  for (const QString& table : {u"IMPORT_STEPS"_s, u"IMPORT_ROWS"_s})
    db.exec(u"DELETE FROM %1 WHERE substr(IMPORT_NAME, 1, ?) = ? AND IMPORT_NAME <> ?"_s.arg(table),
            {int(prefix.size()), prefix, keep});
}

namespace {

// The column that names the file of a row of the table, for what is kept whole: the worked-on
// key column where the table has it (a table of the communication data names its file its own
// way), else TikNum in a table that has it; empty for none.
QString fileColumnOf(const Database& db, const QString& table, const SteppedImport::WorkedOn& workedOn,
                     const QStringList& fileTables) {
  if (!workedOn.keyColumn.isEmpty() && columnsOf(db, table).contains(workedOn.keyColumn, Qt::CaseInsensitive))
    return workedOn.keyColumn;
  return fileTables.contains(table.toUpper()) ? u"TikNum"_s : QString();
}

// What the office worked on since a cut run wrote it, decided over every note of the run before
// anything goes: the rows changed since (temp.import_kept_rows) and the files kept whole
// (temp.import_kept_files), for the undo's steps. Returns the files of all that is kept.
QStringList markWorkedOn(const Database& db, const QString& name, const SteppedImport::WorkedOn& workedOn,
                         const QStringList& fileTables) {
  for (const QString& t : {u"import_kept_rows"_s, u"import_kept_files"_s})
    db.execDirect(u"DROP TABLE IF EXISTS temp.%1"_s.arg(t));
  db.execDirect(u"CREATE TEMP TABLE import_kept_rows (TABLE_NAME TEXT, ROW_ID INTEGER)"_s);
  db.execDirect(u"CREATE TEMP TABLE import_kept_files (TikNum TEXT PRIMARY KEY)"_s);
  const Recordset notes = db.query(
      u"SELECT TABLE_NAME, FIRST_ROW, LAST_ROW, ROW_COLUMNS FROM IMPORT_STEPS WHERE IMPORT_NAME = ? AND "
      u"TABLE_NAME IS NOT NULL"_s,
      {name});
  QSet<QString> named;
  for (const QVariantList& note : notes.rows()) {
    const QString table = note[0].toString();
    if (!workedOn.changedRows) break;
    if (note[3].toString().isEmpty()) continue;  // noted before the rows were kept as written
    // Over the columns as noted: one the table has lost reads as it was written, one added
    // since is not read, so a change of the table's columns changes no row.
    const QStringList now = columnsOf(db, table);
    QStringList columns;
    for (const QString& c : note[3].toString().split(u'\x1f'))
      columns << (now.contains(c, Qt::CaseInsensitive) ? c : QString());
    db.exec(u"INSERT INTO temp.import_kept_rows (TABLE_NAME, ROW_ID) SELECT ?, t.rowid FROM IMPORT_ROWS r JOIN %1 t ON "
            u"t.rowid = r.ROW_ID WHERE r.IMPORT_NAME = ? AND r.TABLE_NAME = ? AND r.ROW_ID BETWEEN ? AND ? AND "
            u"r.ROW_TEXT IS NOT (%2)"_s.arg(quoteName(table), rowTextSql(columns, u"t"_s)),
            {table, name, table, note[1], note[2]});
    const QString fileColumn = fileColumnOf(db, table, workedOn, fileTables);
    if (fileColumn.isEmpty()) continue;
    const Recordset files = db.query(u"SELECT DISTINCT t.%2 FROM %1 t WHERE t.rowid IN (SELECT ROW_ID FROM "
                                     u"temp.import_kept_rows WHERE TABLE_NAME = ?) AND t.%2 IS NOT NULL"_s.arg(
                                         quoteName(table), quoteName(fileColumn)),
                                     {table});
    for (const QVariantList& f : files.rows()) {
      named.insert(f[0].toString());
      if (workedOn.wholeFiles)
        db.exec(u"INSERT OR IGNORE INTO temp.import_kept_files (TikNum) VALUES (?)"_s, {f[0]});
    }
  }
  const QString& filesTable = workedOn.filesTable;
  if (!filesTable.isEmpty()) {
    // The files the run opened, and every row under their numbers that the run did not write.
    const QString opened =
        u"SELECT f.TikNum FROM %1 f JOIN IMPORT_STEPS s ON s.IMPORT_NAME = ? AND upper(s.TABLE_NAME) = upper(?) AND "
        u"f.rowid BETWEEN s.FIRST_ROW AND s.LAST_ROW"_s.arg(quoteName(filesTable));
    const bool byPrefix = !workedOn.ownPrefix.isEmpty();
    for (const QString& table : fileTables) {
      QVariantList params{name, filesTable};
      if (byPrefix) params << workedOn.ownPrefix;
      params << (byPrefix ? workedOn.ownPrefix : name) << table;
      db.exec(u"INSERT OR IGNORE INTO temp.import_kept_files (TikNum) SELECT DISTINCT x.TikNum FROM %1 x WHERE x.TikNum "
              u"IN (%2) AND NOT EXISTS (SELECT 1 FROM IMPORT_STEPS n WHERE %3 AND upper(n.TABLE_NAME) = "
              u"? AND x.rowid BETWEEN n.FIRST_ROW AND n.LAST_ROW)"_s.arg(
                  quoteName(table), opened,
                  byPrefix ? u"substr(n.IMPORT_NAME, 1, length(?)) = ?"_s : u"n.IMPORT_NAME = ?"_s),
              params);
    }
  }
  for (const QVariantList& r : db.query(u"SELECT TikNum FROM temp.import_kept_files"_s).rows())
    named.insert(r[0].toString());
  QStringList files(named.cbegin(), named.cend());
  files.sort();
  return files;
}

}  // namespace

SteppedImport::Undone SteppedImport::undo(const Database& db, const QString& name,
                                          const std::function<void()>& betweenSteps, const WorkedOn& workedOn) {
  Undone result;
  if (!journalExists(db)) return result;
  ensureJournal(db);
  const QStringList fileTables = fileTablesOf(db);
  {
    Transaction tx(db, Transaction::Mode::Immediate);
    result.keptFiles = markWorkedOn(db, name, workedOn, fileTables);
    tx.commit();
  }
  QSet<QString> keys;
  for (;;) {
    // The newest notes first, as many as make one step's rows.
    Transaction tx(db, Transaction::Mode::Immediate);
    const Recordset notes = db.query(
        u"SELECT rowid, TABLE_NAME, FIRST_ROW, LAST_ROW FROM IMPORT_STEPS WHERE IMPORT_NAME = ? ORDER BY rowid DESC"_s,
        {name});
    if (notes.recordCount() == 0) break;
    QSet<QString> stepKeys;
    qint64 rows = 0;
    for (const QVariantList& note : notes.rows()) {
      const bool rowsNoted = !note[1].isNull();
      const qint64 size = rowsNoted ? note[3].toLongLong() - note[2].toLongLong() + 1 : 0;
      if (rows > 0 && rows + size > stepUnitsNow) break;
      rows += size;
      if (rowsNoted) {
        const QString table = note[1].toString();
        // What the office worked on stays: the rows changed, and every row of their files.
        const QString fileColumn = fileColumnOf(db, table, workedOn, fileTables);
        const QString ofKeptFile =
            !fileColumn.isEmpty()
                ? u" AND (%1 IS NULL OR %1 NOT IN (SELECT TikNum FROM temp.import_kept_files))"_s.arg(
                      quoteName(fileColumn))
                : QString();
        const int there = db.scalar(u"SELECT COUNT(*) FROM %1 WHERE rowid BETWEEN ? AND ?"_s.arg(quoteName(table)),
                                    {note[2], note[3]})
                              .toInt();
        const int gone = db.exec(u"DELETE FROM %1 WHERE rowid BETWEEN ? AND ? AND rowid NOT IN (SELECT ROW_ID FROM "
                                 u"temp.import_kept_rows WHERE TABLE_NAME = ?)%2"_s.arg(quoteName(table), ofKeptFile),
                                 {note[2], note[3], table});
        result.removed += gone;
        result.kept += there - gone;
        // What stays of the note's rows is all kept: every row of the range was the run's.
        if (there > gone && !workedOn.keyColumn.isEmpty() &&
            columnsOf(db, table).contains(workedOn.keyColumn, Qt::CaseInsensitive))
          for (const QVariantList& k :
               db.query(u"SELECT DISTINCT %1 FROM %2 WHERE rowid BETWEEN ? AND ? AND %1 IS NOT NULL"_s.arg(
                            quoteName(workedOn.keyColumn), quoteName(table)),
                        {note[2], note[3]})
                   .rows())
            stepKeys.insert(k[0].toString());
        db.exec(u"DELETE FROM IMPORT_ROWS WHERE IMPORT_NAME = ? AND TABLE_NAME = ? AND ROW_ID BETWEEN ? AND ?"_s,
                {name, table, note[2], note[3]});
      }
      db.exec(u"DELETE FROM IMPORT_STEPS WHERE rowid = ?"_s, {note[0]});
    }
    if (workedOn.recordKept && !stepKeys.isEmpty()) {
      QStringList stepKept(stepKeys.cbegin(), stepKeys.cend());
      stepKept.sort();
      workedOn.recordKept(stepKept);
    }
    keys.unite(stepKeys);
    tx.commit();
    crashPoint("import:undo-step-committed");
    if (betweenSteps) betweenSteps();
    pause();
  }
  for (const QString& t : {u"import_kept_rows"_s, u"import_kept_files"_s})
    db.execDirect(u"DROP TABLE IF EXISTS temp.%1"_s.arg(t));
  result.keptKeys = QStringList(keys.cbegin(), keys.cend());
  result.keptKeys.sort();
  return result;
}

void RunPauses::afterTransaction() {
  if (since_.elapsed() < SteppedImport::kStepMs) return;
  pause();
  since_.restart();
}

}  // namespace gvia
