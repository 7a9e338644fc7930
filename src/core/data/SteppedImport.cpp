#include "core/data/SteppedImport.h"

#include <QThread>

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
  if (journalExists(db)) return;
  db.execDirect(u"CREATE TABLE IF NOT EXISTS IMPORT_STEPS (IMPORT_NAME %1, TABLE_NAME %2, FIRST_ROW %3, LAST_ROW %3)"_s
                    .arg(declaredType(FieldType::Text, 60), declaredType(FieldType::Text, 60),
                         declaredType(FieldType::Long)));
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
    if (after > before)
      db_.exec(u"INSERT INTO IMPORT_STEPS (IMPORT_NAME, TABLE_NAME, FIRST_ROW, LAST_ROW) VALUES (?, ?, ?, ?)"_s,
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
  if (finished)
    db_.exec(u"DELETE FROM IMPORT_STEPS WHERE IMPORT_NAME = ?"_s, {name_});
  else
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
  db.exec(u"DELETE FROM IMPORT_STEPS WHERE substr(IMPORT_NAME, 1, ?) = ? AND IMPORT_NAME <> ?"_s,
          {int(prefix.size()), prefix, keep});
}

int SteppedImport::undo(const Database& db, const QString& name, const std::function<void()>& betweenSteps) {
  if (!journalExists(db)) return 0;
  int removed = 0;
  for (;;) {
    // The newest notes first, as many as make one step's rows.
    Transaction tx(db, Transaction::Mode::Immediate);
    const Recordset notes = db.query(
        u"SELECT rowid, TABLE_NAME, FIRST_ROW, LAST_ROW FROM IMPORT_STEPS WHERE IMPORT_NAME = ? ORDER BY rowid DESC"_s,
        {name});
    if (notes.recordCount() == 0) return removed;
    qint64 rows = 0;
    for (const QVariantList& note : notes.rows()) {
      const bool rowsNoted = !note[1].isNull();
      const qint64 size = rowsNoted ? note[3].toLongLong() - note[2].toLongLong() + 1 : 0;
      if (rows > 0 && rows + size > stepUnitsNow) break;
      rows += size;
      if (rowsNoted)
        removed += db.exec(u"DELETE FROM %1 WHERE rowid BETWEEN ? AND ?"_s.arg(quoteName(note[1].toString())),
                           {note[2], note[3]});
      db.exec(u"DELETE FROM IMPORT_STEPS WHERE rowid = ?"_s, {note[0]});
    }
    tx.commit();
    if (betweenSteps) betweenSteps();
    pause();
  }
}

void RunPauses::afterTransaction() {
  if (since_.elapsed() < SteppedImport::kStepMs) return;
  pause();
  since_.restart();
}

}  // namespace gvia
