/*
 * Builds the card's labels, frames and grids, each under an object name, and fills or reads a grid
 * by way of its RecordsetModel. A grid is tied to its model when it is made, so later loads
 * replace the model's rows and leave the grid in place.
 */
#pragma once

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

#include "core/data/Recordset.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"

// The file card's labels, frames, grids and their data sources, as the card's parts make and
// use them.
namespace gvia::filecard {

// The columns of the actions' lists (the actions tab and the account tab's actions).
inline const QList<ListColumn> kActionColumns{
    {QStringLiteral("NUMINTIK"), QStringLiteral("מס\"ד"), {}},
    {QStringLiteral("TARPEOLA"), QStringLiteral("תאריך"), QStringLiteral("dd/MM/yyyy")},
    {QStringLiteral("CODE"), QStringLiteral("קוד"), {}},
    {QStringLiteral("NAME"), QStringLiteral("תאור"), {}},
    {QStringLiteral("HiavNum"), QStringLiteral("חייב"), {}},
    {QStringLiteral("Scom"), QStringLiteral("סכום"), QStringLiteral("0.00")},
    {QStringLiteral("HOVA_ZCOT"), QStringLiteral("ח/ז"), {}}};

// The colour goes into the style sheet as given, so it must be one that Qt style sheets accept,
// such as "blue".
inline QLabel* valueLabel(QWidget* parent, const QString& name, const char* color = "blue") {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(color)));
  return label;
}

inline QTableView* readOnlyGrid(QWidget* parent, const QString& name, RecordsetModel* model) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(name);
  grid->setModel(model);
  SetUpReadOnlyGrid(grid);
  grid->horizontalHeader()->setStretchLastSection(true);
  grid->setStyleSheet(QStringLiteral("color: blue;"));
  return grid;
}

inline QGroupBox* namedFrame(QWidget* parent, const QString& name, const QString& title = {}) {
  auto* frame = new QGroupBox(title, parent);
  frame->setObjectName(name);
  return frame;
}

// The model must be the one the grid was made with: the rows go into the model first, and only
// then can the grid go to its first row.
inline void setRows(QTableView* grid, RecordsetModel* model, Recordset rows) {
  model->setRecordset(std::move(rows));
  GoToGridRow(grid, 0);
}

// Takes a row as GridRow gives it: a negative one, meaning no row is chosen, gives an empty text,
// and so does a field the recordset lacks. Otherwise the row must be one the model holds.
inline QString fieldText(RecordsetModel* model, int row, const QString& field) {
  if (row < 0) return {};
  Recordset& rs = model->recordsetAt(row);
  return rs.fieldIndex(field) < 0 ? QString() : rs.text(field);
}

}  // namespace gvia::filecard
