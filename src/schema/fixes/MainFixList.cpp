// The numbered fixes of the office database Main.db.
#include "core/context/AppContext.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixList.h"

namespace gvia {

using namespace Qt::StringLiterals;

const FixList& mainFixList() {
  static const FixList list{[] { return ctx().paths.MainMdbPath; },
                            {
                                {1, u"בניית טבלאות בסיסיות"_s, [] { BuildBasicTables(); }},
                            },
                            {}};
  return list;
}

}  // namespace gvia
