// The numbered fixes of the communication database Kont.db.
#include "core/context/AppContext.h"
#include "schema/fixes/FixList.h"

namespace gvia {

const FixList& kontFixList() {
  static const FixList list{[] { return ctx().paths.KontMdbPath; }, {}, {}};
  return list;
}

}  // namespace gvia
