/*
 * Reads the codes before clearing the box, so a failed query leaves its items untouched.
 */
#include "core/results/ui/FillComboKodTnua.h"

#include <QComboBox>

#include "core/results/SharedLookups.h"

namespace gvia {

void FillComboKodTnua(QComboBox* box) {
  const QStringList items = KodTnuaItems();
  box->clear();
  box->addItems(items);
}

}  // namespace gvia
