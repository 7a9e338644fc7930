#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <set>

#include "core/ui/ReadOnlyGrid.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A shown 3 x 3 grid over cells that the model would let anyone edit. It starts from the
// loosest view (every edit gesture on, cells picked one by one, several at a time), so a
// setup that leaves any of that in place shows.
struct Grid {
  struct View : QTableView {
    bool editing() const { return state() == EditingState; }
  };
  QStandardItemModel model{3, 3};
  View view;
  explicit Grid(bool setUp) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) model.setItem(r, c, new QStandardItem(QString::number(r * 3 + c)));
    view.setModel(&model);
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    view.setSelectionBehavior(QAbstractItemView::SelectItems);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    if (setUp) SetUpReadOnlyGrid(&view);
    view.resize(400, 200);
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
  }
  QPoint cell(int row, int column) const { return view.visualRect(model.index(row, column)).center(); }
  void click(int row, int column, Qt::KeyboardModifiers keys = {}) {
    QTest::mouseClick(view.viewport(), Qt::LeftButton, keys, cell(row, column));
  }
  std::set<int> selectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : view.selectionModel()->selectedRows()) rows.insert(index.row());
    return rows;
  }
};

TEST(ReadOnlyGridTest, NoGestureOpensAnEditor) {
  const struct {
    const char* gesture;
    QAbstractItemView::EditTrigger trigger;
    std::function<void(Grid&)> act;
  } cases[] = {
      {"double click", QAbstractItemView::DoubleClicked,
       [](Grid& g) {
         g.click(1, 1);
         QTest::mouseDClick(g.view.viewport(), Qt::LeftButton, {}, g.cell(1, 1));
       }},
      {"F2", QAbstractItemView::EditKeyPressed,
       [](Grid& g) {
         g.view.setCurrentIndex(g.model.index(1, 1));
         QTest::keyClick(&g.view, Qt::Key_F2);
       }},
      {"typing", QAbstractItemView::AnyKeyPressed,
       [](Grid& g) {
         g.view.setCurrentIndex(g.model.index(1, 1));
         QTest::keyClick(&g.view, Qt::Key_A);
       }},
      {"moving to a cell", QAbstractItemView::CurrentChanged,
       [](Grid& g) { g.view.setCurrentIndex(g.model.index(2, 0)); }},
  };
  for (const auto& c : cases) {
    // The same gesture opens an editor on a view that has only its trigger: the gesture itself
    // works headless.
    auto loose = std::make_unique<Grid>(false);
    loose->view.setEditTriggers(c.trigger);
    c.act(*loose);
    EXPECT_TRUE(loose->view.editing()) << c.gesture << " (loose view)";

    auto grid = std::make_unique<Grid>(true);
    c.act(*grid);
    EXPECT_FALSE(grid->view.editing()) << c.gesture;
    EXPECT_EQ(grid->model.item(1, 1)->text(), u"4"_s) << c.gesture;
  }
}

TEST(ReadOnlyGridTest, PicksOneWholeRowAtATime) {
  Grid grid(true);
  grid.click(1, 1);
  EXPECT_EQ(grid.selectedRows(), std::set<int>{1});
  EXPECT_EQ(grid.view.selectionModel()->selectedIndexes().size(), 3);
  // Neither Ctrl nor Shift adds rows: the new row takes the place of the old one.
  grid.click(2, 0, Qt::ControlModifier);
  EXPECT_EQ(grid.selectedRows(), std::set<int>{2});
  grid.click(0, 2, Qt::ShiftModifier);
  EXPECT_EQ(grid.selectedRows(), std::set<int>{0});
  EXPECT_EQ(grid.view.selectionModel()->selectedIndexes().size(), 3);
  EXPECT_EQ(grid.view.currentIndex().row(), 0);
}

// The row the cards read their details from: the first while none is current, the current one
// after a move; a move to a row the grid lacks leaves it where it is; none in an empty grid.
TEST(ReadOnlyGridTest, StandsOnTheCurrentOrFirstRow) {
  Grid g(true);
  EXPECT_EQ(GridRow(&g.view), 0);
  GoToGridRow(&g.view, 2);
  EXPECT_EQ(GridRow(&g.view), 2);
  for (int outside : {-1, 3}) {
    GoToGridRow(&g.view, outside);
    EXPECT_EQ(GridRow(&g.view), 2) << outside;
  }
  g.model.setRowCount(0);
  EXPECT_EQ(GridRow(&g.view), -1);
  GoToGridRow(&g.view, 0);
  EXPECT_EQ(GridRow(&g.view), -1);
}

// A window whose grid is filled and fitted before the window first shows (a list loaded, then
// shown): it opens with each column as wide as what it holds, the row numbers' header counted,
// the stretched column too.
TEST(ReadOnlyGridTest, AGridFittedBeforeItsWindowShowsOpensWithEveryColumnWhole) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  QStandardItemModel model(12, 3);
  for (int r = 0; r < 12; ++r) {
    model.setItem(r, 0, new QStandardItem(u"לא"_s));
    model.setItem(r, 1, new QStandardItem(u"בניית אינדקסים חסרים בטבלת הפעולות %1"_s.arg(r + 1)));
    model.setItem(r, 2, new QStandardItem(QString::number(100 + r)));
  }
  auto* grid = new QTableView;
  grid->setModel(&model);
  SetUpReadOnlyGrid(grid);
  grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
  layout->addWidget(grid);
  QApplication::processEvents();
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QApplication::processEvents();
  const QAbstractItemView* view = grid;
  for (int column = 0; column < 3; ++column)
    EXPECT_GE(grid->columnWidth(column), view->sizeHintForColumn(column)) << "column " << column;
}

}  // namespace
}  // namespace gvia
