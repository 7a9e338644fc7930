#pragma once

class QTableView;

namespace gvia {

// Sets up a grid that only shows rows to pick from: no typing into cells, a click takes the
// whole row, and one row is chosen at a time; its columns grow to what they hold (up to fifty
// characters) whenever rows come. How the columns stretch, the header and the colours stay
// with each window.
void SetUpReadOnlyGrid(QTableView* grid);

}  // namespace gvia
