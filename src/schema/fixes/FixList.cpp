#include "schema/fixes/FixList.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/fixes/FixRegistry.h"

namespace gvia {

const FixEntry* FixList::find(int number) const {
  for (const FixEntry& entry : entries)
    if (entry.number == number) return &entry;
  return nullptr;
}

void doFix(const FixList& list, int number) {
  const FixEntry* entry = list.find(number);
  if (!entry) return;
  const QString path = list.path();
  const Database db = Database::open(path);
  bool firstTime = false;
  {
    // Registering the number stays even when the fix fails, so the viewer shows it pending.
    Transaction registration(db, Transaction::Mode::Immediate);
    firstTime = !fixRegistered(path, number);
    const bool done = IsFixDone(path, number, entry->caption);
    registration.commit();
    if (done) return;
  }
  const auto work = [&] { entry->runFirstTime ? entry->runFirstTime(firstTime) : entry->run(); };
  try {
    if (entry->ownTransactions) {
      if (fixStatus(path, number)) return;
      work();
      Transaction tx(db, Transaction::Mode::Immediate);
      MarkFixDone(path, number);
      tx.commit();
      return;
    }
    Transaction tx(db, Transaction::Mode::Immediate);
    if (fixStatus(path, number)) return;  // another workstation carried it out meanwhile
    work();
    MarkFixDone(path, number);
    tx.commit();
  } catch (const FixDeferred&) {
    // Left pending for a later pass; a fix that did nothing does not count as met, so a pass
    // whose only pending fixes wait shows no notices.
    --ctx().fixes.PendingFixCount;
  }
}

void DoMainFix(int number) { doFix(mainFixList(), number); }
void DoKontFix(int number) { doFix(kontFixList(), number); }
void DoLocalFix(int number) { doFix(localFixList(), number); }

}  // namespace gvia
