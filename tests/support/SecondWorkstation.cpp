/*
 * Slips work done as workstation 2 into a chosen moment of workstation 1, using sqlite's own
 * callbacks on workstation 1's connection. beforeWrite builds a pattern for beforeStatement, which
 * arms the trace callback, while whenKeptWaiting arms the busy handler; both callbacks end in
 * runWork, which records the outcome. Arming either one first drops the earlier watch and clears
 * the outcome. The watched connection has to stay open until the watch ends, because only its raw
 * handle is kept.
 */
#include "SecondWorkstation.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <sqlite3.h>

#include "core/data/SteppedImport.h"
#include "core/errors/GviaError.h"

namespace gvia::test {

namespace {

constexpr int kShortWaitMs = 60;

sqlite3* handleOf(const Database& db) {
  // Qt's variant holds a sqlite3*, so data() points at that pointer and is dereferenced once to
  // reach the handle.
  const QVariant handle = db.connection().driver()->handle();
  return *static_cast<sqlite3* const*>(handle.data());
}

}  // namespace

SecondWorkstation::Scope::Scope() : previous(Database::workstation()) { Database::setWorkstation(2); }
SecondWorkstation::Scope::~Scope() { Database::setWorkstation(previous); }

SecondWorkstation::SecondWorkstation() : savedTimeout_(Database::busyTimeoutMs()) {
  // Connections already open keep their long wait: they reopen with the short one.
  Database::closeAll();
  Database::setBusyTimeoutMs(kShortWaitMs);
}

SecondWorkstation::~SecondWorkstation() {
  // The callbacks carry a pointer to this object, so they come off before it goes.
  stopWatching();
  Database::setWorkstation(1);
  Database::setBusyTimeoutMs(savedTimeout_);
}

// For table DOCS this matches "UPDATE DOCS SET" and "insert into [DOCS](", but not "UPDATE
// DOCS_OLD", since a space, a bracket or the end must follow the name.
void SecondWorkstation::beforeWrite(const QString& path, const QString& table, std::function<void()> work) {
  // Table names may stand quoted or bare.
  beforeStatement(path,
                  QStringLiteral(R"(^\s*(INSERT\s+INTO|UPDATE|DELETE\s+FROM)\s+["`\[]?%1["`\]]?(\s|\(|$))")
                      .arg(QRegularExpression::escape(table)),
                  std::move(work));
}

void SecondWorkstation::beforeStatement(const QString& path, const QString& pattern, std::function<void()> work) {
  stopWatching();
  outcome_ = {};
  work_ = std::move(work);
  pattern_ = pattern;
  auto* handle = handleOf(Database::open(path));
  watched_ = handle;
  sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &SecondWorkstation::trace, this);
}

void SecondWorkstation::whenKeptWaiting(const QString& path, std::function<void()> work) {
  stopWatching();
  outcome_ = {};
  work_ = std::move(work);
  auto* handle = handleOf(Database::open(path));
  waiting_ = handle;
  // A connection has one busy handler, so this replaces its timeout until stopWatching sets it
  // again.
  sqlite3_busy_handler(handle, &SecondWorkstation::busy, this);
}

void SecondWorkstation::stopWatching() {
  if (watched_) sqlite3_trace_v2(static_cast<sqlite3*>(watched_), 0, nullptr, nullptr);
  watched_ = nullptr;
  // The wait of every other connection: the short one.
  if (waiting_) sqlite3_busy_timeout(static_cast<sqlite3*>(waiting_), kShortWaitMs);
  waiting_ = nullptr;
}

int SecondWorkstation::busy(void* self, int /*tries*/) {
  auto* me = static_cast<SecondWorkstation*>(self);
  if (me->work_) {
    me->outcome_.firstHeldWriteLock = false;
    me->runWork();
  }
  return 0;  // no more waiting
}

void SecondWorkstation::runWork() {
  // Once only, and never from inside its own work.
  const std::function<void()> work = std::move(work_);
  // A moved-from std::function may still hold something; both callbacks test work_ to know whether
  // they have fired.
  work_ = nullptr;
  outcome_.ran = true;
  // Nothing may be thrown past here: the callers are callbacks run from inside sqlite's C code.
  try {
    run(work);
  } catch (const GviaError& e) {
    if (classifyError(e.number()) == ErrorClass::Locked)
      outcome_.lockedOut = true;
    else
      outcome_.error = e.description();
  } catch (const std::exception& e) {
    outcome_.error = QString::fromUtf8(e.what());
  } catch (...) {
    outcome_.error = QStringLiteral("an unknown failure");
  }
}

int SecondWorkstation::trace(unsigned type, void* self, void* /*statement*/, void* sql) {
  auto* me = static_cast<SecondWorkstation*>(self);
  if (type != SQLITE_TRACE_STMT || !me->work_ || !sql) return 0;
  const QRegularExpression pattern(me->pattern_, QRegularExpression::CaseInsensitiveOption);
  if (!pattern.match(QString::fromUtf8(static_cast<const char*>(sql))).hasMatch()) return 0;
  // Read before the work runs. The trace fires as the statement begins, so a lone INSERT outside a
  // transaction gives false, and one after an earlier write in the same transaction gives true.
  me->outcome_.firstHeldWriteLock =
      sqlite3_txn_state(static_cast<sqlite3*>(me->watched_), nullptr) == SQLITE_TXN_WRITE;
  me->runWork();
  return 0;
}

bool holdsWriteLock(const Database& db) { return sqlite3_txn_state(handleOf(db), nullptr) == SQLITE_TXN_WRITE; }

SmallImportSteps::SmallImportSteps(int units) : saved_(SteppedImport::stepUnits()) {
  SteppedImport::setStepUnits(units);
}
SmallImportSteps::~SmallImportSteps() { SteppedImport::setStepUnits(saved_); }

}  // namespace gvia::test
