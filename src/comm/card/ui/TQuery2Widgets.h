#pragma once

// Small pieces that the card's tabs share: the texts its labels start from, labels that
// remember their design text, one-shot timers, the read-only grids and their current row.

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTableView>
#include <QTimer>

#include "core/data/Recordset.h"
#include "core/ui/ReadOnlyGrid.h"
#include "core/ui/RecordsetModel.h"

namespace gvia::tquery2 {

using namespace Qt::StringLiterals;

inline const QString kDmy = u"dd/MM/yyyy"_s;
inline const QString kNoDate = u"  /  /    "_s;
inline const QString kZero = u"0.00"_s;

inline QLabel* valueLabel(const QString& name, QWidget* parent, const QString& design = {}) {
  auto* label = new QLabel(design, parent);
  label->setObjectName(name);
  label->setProperty("designText", design);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

inline QString indexed(const QString& name, int i) { return u"%1(%2)"_s.arg(name).arg(i); }

inline QTimer* oneShot(QObject* parent, const QString& name, int ms) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  t->setSingleShot(true);
  t->setInterval(ms);
  return t;
}

inline void startOnRowChange(QTableView* view, QTimer* timer) {
  QObject::connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, timer,
                   qOverload<>(&QTimer::start));
}

// A read-only grid over the model; `keys` sees its events first (the card's F5).
inline QTableView* grid(const QString& name, RecordsetModel* model, QWidget* parent, QObject* keys) {
  auto* view = new QTableView(parent);
  view->setObjectName(name);
  view->setModel(model);
  SetUpReadOnlyGrid(view);
  view->verticalHeader()->setDefaultSectionSize(20);
  view->installEventFilter(keys);
  return view;
}

// The current row of a grid's recordset (the first when none is current), or nullptr when the
// grid has none.
inline Recordset* currentRow(QTableView* view, RecordsetModel* model) {
  const int row = GridRow(view);
  return row < 0 ? nullptr : &model->recordsetAt(row);
}

}  // namespace gvia::tquery2
