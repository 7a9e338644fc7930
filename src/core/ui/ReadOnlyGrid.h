#pragma once

class QTableView;

namespace gvia {

// Sets up a grid that only shows rows to pick from: no typing into cells, a click takes the
// whole row, and one row is chosen at a time. How the columns stretch, the header and the
// colours stay with each window.
void SetUpReadOnlyGrid(QTableView* grid);

}  // namespace gvia
