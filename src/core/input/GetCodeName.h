#pragma once

#include <QString>

namespace gvia {

// The name of a code in a code table (its Name field), or the empty text when the code is
// missing or has no name.
QString GetCodeName(const QString& path, const QString& table, const QString& code);

}  // namespace gvia
