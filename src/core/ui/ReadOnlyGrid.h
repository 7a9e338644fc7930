#pragma once

class QTableView;

namespace gvia {

// Sets up a grid that only shows rows to pick from: no typing into cells, a click takes the
// whole row, one row is chosen at a time and Tab goes on to the next box; its columns grow to
// what they hold (up to fifty characters) whenever rows come. How the columns stretch, the
// header and the colours stay with each window.
void SetUpReadOnlyGrid(QTableView* grid);

// Widens the grid's columns to the rows it holds now, at once, rather than once the events that
// follow its rows' coming have run: a window filled and then shown opens as wide as its grid.
void FitGridNow(QTableView* grid);

// The row a grid's data stands on: the grid's current row, or the first row when none is
// current; -1 when the grid has no rows.
int GridRow(const QTableView* grid);

// Stands the grid on a row; a row the grid does not have leaves it where it is.
void GoToGridRow(QTableView* grid, int row);

}  // namespace gvia
