/*
 * Ends the process with exit code 86 when GVIA_CRASH_AT names the point reached.
 */
#include "core/errors/CrashPoint.h"

#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>

namespace gvia {

void crashPoint(const char* name) {
  // Read once, at the first point reached; later changes to the variable have no effect.
  static const QByteArray target = qgetenv("GVIA_CRASH_AT");
  if (!target.isEmpty() && target == name) std::_Exit(86);
}

}  // namespace gvia
