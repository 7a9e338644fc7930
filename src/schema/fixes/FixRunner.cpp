#include "schema/fixes/FixRunner.h"

#include "core/context/AppContext.h"
#include "core/data/SchemaHelpers.h"
#include "schema/fixes/FixRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void runFixes(const FixList& list, FixNotices& notices) {
  const QString path = list.path();
  CreateFixesTable(path, TableExists(path, u"FIXES"_s));
  int& pending = ctx().fixes.PendingFixCount;
  pending = 0;
  try {
    for (int number = 1; number <= 99; ++number) {
      doFix(list, number);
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
