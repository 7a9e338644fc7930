#include "core/ui/ReadOnlyGrid.h"

#include <QTableView>

namespace gvia {

void SetUpReadOnlyGrid(QTableView* grid) {
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

}  // namespace gvia
