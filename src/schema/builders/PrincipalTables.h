#pragma once

#include <QString>

namespace gvia {

// The table that keeps the principal of a file of the type: 01 CHECKS, 02 to 06 KRANOT, 07
// KRANOT_KATZOV, 08 MESHKNT (the deed), 77 KRANOT_TVEA, any other type KRANOT_KLALI. The debt
// reading takes a file's principal from it, and the repairs that move a file type ask it which
// rows make a type the office's own.
QString DebtTableOf(const QString& sogTik);

}  // namespace gvia
