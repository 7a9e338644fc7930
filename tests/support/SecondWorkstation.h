#pragma once

#include <QString>
#include <functional>

#include "core/data/Database.h"

namespace gvia::test {

// A second workstation on the test's office, in the same process: while it runs, every
// Database::open hands out connections of its own to the same files, with their own locks and
// transactions, as another computer of the office would hold them. The test itself is
// workstation 1.
//
// Made before the test opens any database (a member of the fixture, or the first line of the
// test): every connection then waits only a moment for another's lock, so that a workstation
// that is kept out fails at once instead of after the ten seconds an office waits.
class SecondWorkstation {
 public:
  SecondWorkstation();
  ~SecondWorkstation();
  SecondWorkstation(const SecondWorkstation&) = delete;
  SecondWorkstation& operator=(const SecondWorkstation&) = delete;

  // Runs the work as workstation 2 and comes back to workstation 1, also when it throws.
  template <class F>
  auto run(F&& work) -> decltype(work()) {
    const Scope scope;
    return work();
  }

  // What workstation 2 did when its work was slipped in.
  struct Outcome {
    bool ran = false;
    bool firstHeldWriteLock = false;  // workstation 1 held a write lock at that moment
    bool lockedOut = false;  // another workstation's lock refused it
    QString error;           // any other failure, its description
  };

  // The next time workstation 1 starts a statement that writes to the table (INSERT INTO,
  // UPDATE or DELETE FROM it) on the database at the path, the work runs first as
  // workstation 2: after workstation 1 has read what it read, before its own row is written.
  // That is the moment two workstations racing for one number meet. It fires once; what the
  // work did is in outcome() once workstation 1's statement has run.
  void beforeWrite(const QString& path, const QString& table, std::function<void()> work);
  // The same before the next statement of workstation 1 whose text matches the pattern (a
  // regular expression, case-insensitive).
  void beforeStatement(const QString& path, const QString& pattern, std::function<void()> work);
  // The next time workstation 1 finds the database at the path locked by another and would
  // wait, the work runs as workstation 2 (it may end the transaction that locks workstation 1
  // out), and workstation 1 gives up its wait at once, as one whose wait ran out: its
  // statement fails as locked, whatever workstation 2 did meanwhile.
  void whenKeptWaiting(const QString& path, std::function<void()> work);
  const Outcome& outcome() const { return outcome_; }

 private:
  struct Scope {
    Scope();
    ~Scope();
    int previous;
  };
  static int trace(unsigned type, void* self, void* statement, void* sql);
  static int busy(void* self, int tries);
  void runWork();
  void stopWatching();

  int savedTimeout_;
  void* watched_ = nullptr;  // the sqlite3 handle of workstation 1 being watched
  void* waiting_ = nullptr;  // the one whose wait for a lock is watched
  QString pattern_;
  std::function<void()> work_;
  Outcome outcome_;
};

// Whether the handle's connection holds a write lock at this moment: a write transaction is
// open on it, so no other workstation can write until it ends.
bool holdsWriteLock(const Database& db);

// Long imports write in steps of this many units for as long as it lives, so that a test shows
// what another workstation does between two steps without writing tens of thousands of rows.
class SmallImportSteps {
 public:
  explicit SmallImportSteps(int units);
  ~SmallImportSteps();
  SmallImportSteps(const SmallImportSteps&) = delete;
  SmallImportSteps& operator=(const SmallImportSteps&) = delete;

 private:
  int saved_;
};

}  // namespace gvia::test
