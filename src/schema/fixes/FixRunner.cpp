/*
 * Carries out a list's fixes by handing the numbers 1 to 99 to doFix, and reports pending work
 * through the given notices. A pass shares two things through the context: the notices, which
 * fixes reach with currentFixNotices, and PendingFixCount, which IsFixDone raises. FIXES is
 * created before the first number is handled.
 */
#include "schema/fixes/FixRunner.h"

#include "core/context/AppContext.h"
#include "core/data/SchemaHelpers.h"
#include "schema/fixes/FixRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// Hands the pass's notices to the fixes while the pass runs.
class NoticesInUse {
 public:
  explicit NoticesInUse(FixNotices& notices) : previous_(ctx().fixes.notices) {
    ctx().fixes.notices = &notices;
  }
  // Runs when a fix throws too, so a pass started inside another hands the outer one its notices
  // back.
  ~NoticesInUse() { ctx().fixes.notices = previous_; }
  NoticesInUse(const NoticesInUse&) = delete;
  NoticesInUse& operator=(const NoticesInUse&) = delete;

 private:
  FixNotices* previous_;
};

}  // namespace

FixNotices& currentFixNotices() {
  static SilentFixNotices silent;
  FixNotices* notices = ctx().fixes.notices;
  return notices ? *notices : silent;
}

void runFixes(const FixList& list, FixNotices& notices) {
  const NoticesInUse inUse(notices);
  const QString path = list.path();
  CreateFixesTable(path, TableExists(path, u"FIXES"_s));
  int& pending = ctx().fixes.PendingFixCount;
  pending = 0;
  try {
    for (int number = 1; number <= 99; ++number) {
      doFix(list, number);
      // Moving the count from 1 to 2 keeps the start notice from showing twice: with 5 and 9
      // pending it is 1, then 2 after fix 5, and 3 at fix 9.
      if (pending == 1) {
        notices.ShowFixStartNotice();
        pending = 2;
        if (list.afterStartNotice) list.afterStartNotice();
      }
    }
  } catch (...) {
    pending = 0;
    throw;
  }
  if (pending > 0) {
    notices.ShowFixEndNotice();
    pending = 0;
  }
}

void RunMainFixes(FixNotices& notices) { runFixes(mainFixList(), notices); }
void RunKontFixes(FixNotices& notices) { runFixes(kontFixList(), notices); }
void RunLocalFixes(FixNotices& notices) { runFixes(localFixList(), notices); }

}  // namespace gvia
