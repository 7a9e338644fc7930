#pragma once

#include <QString>

namespace gvia {

// The client number of an internal file, "000000" when the file is missing or has none.
QString GetLakohNumOfTik(const QString& tikNum);

}  // namespace gvia
