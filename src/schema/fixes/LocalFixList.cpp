// The numbered fixes of the workstation's own database LOCAL.db.
#include "core/context/AppContext.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/FixList.h"

namespace gvia {

const FixList& localFixList() {
  // A pass that meets a pending fix also starts the revaluation and file-report scratch
  // tables afresh.
  static const FixList list{[] { return ctx().paths.LocalMdbPath; }, {}, [] { BuildLocalScratchTables(); }};
  return list;
}

}  // namespace gvia
