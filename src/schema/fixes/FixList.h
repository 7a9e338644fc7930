#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <stdexcept>

namespace gvia {

// One numbered fix of a database: its number (1 to 99), its caption as the registry keeps
// it, and its work.
struct FixEntry {
  int number = 0;
  QString caption;
  std::function<void()> run;
  // The fix opens and commits its own transactions (a table copy between databases cannot
  // run inside one): the runner runs it outside a transaction and marks it done afterwards.
  bool ownTransactions = false;
  // In place of `run`, for a fix that does part of its work only the first time it is carried
  // out on a database (tidying rows an older edition left) and not when the administrator marks
  // it to run again in the fixes viewer: told whether the registry met the number for the first
  // time in this pass.
  std::function<void(bool firstTime)> runFirstTime = {};
};

// Thrown by a fix that could not do its work for a reason that is no error of the pass (a
// source file that is not there): the fix stays pending, its writes roll back, and the pass
// goes on with the next number.
class FixDeferred : public std::runtime_error {
 public:
  FixDeferred() : std::runtime_error("fix deferred") {}
};

// The numbered fixes of one database. A fix is added as one entry of its list.
struct FixList {
  std::function<QString()> path;  // the list's own database, where its registry lives
  QList<FixEntry> entries;
  // Run once in a pass, right after the start notice (the local list re-creates the
  // revaluation and report scratch tables there).
  std::function<void()> afterStartNotice;

  const FixEntry* find(int number) const;
};

const FixList& mainFixList();
const FixList& kontFixList();
const FixList& localFixList();

// Carries out one number of a list when its registry does not show it done. A number the
// list does not use touches nothing. The fix's work and its mark run in one transaction on
// the list's database, taken for writing before the status is read again, so two
// workstations starting together carry a fix out once: the second finds it done and skips
// it. A fix that fails rolls back and stays pending; its error reaches the caller. A fix
// that defers (FixDeferred) stays pending without an error.
void doFix(const FixList& list, int number);

void DoMainFix(int number);
void DoKontFix(int number);
void DoLocalFix(int number);

}  // namespace gvia
