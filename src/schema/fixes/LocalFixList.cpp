// The numbered fixes of the workstation's own database LOCAL.db.
#include "core/context/AppContext.h"
#include "schema/fixes/FixList.h"

namespace gvia {

const FixList& localFixList() {
  static const FixList list{[] { return ctx().paths.LocalMdbPath; }, {}, {}};
  return list;
}

}  // namespace gvia
