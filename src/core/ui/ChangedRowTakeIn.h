#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"

class QWidget;

// What a window that holds a row (HeldRow) does when its save was refused because another
// workstation changed the row meanwhile: it takes the row in as it stands now, keeping what was
// typed (TypedWork), and tells the office by the labels of the columns it shows.

namespace gvia {

// A column a window shows: the box showing it and the label the office knows it by.
struct ShownColumn {
  QString column;
  QWidget* box = nullptr;
  QString label;
};

// Takes the stored row in as it stands now: show() fills the boxes from it (and holds it anew),
// what was typed since the boxes showed the row read stays. Returns what the office is told:
// the columns changed there by their labels ("fields not shown" for the others) and the typed
// boxes whose value stands in place of a change made there.
QString TakeInChangedRow(const HeldRow& read, const Recordset& now, TypedWork& typed,
                         const QList<ShownColumn>& columns, const std::function<void()>& show);

}  // namespace gvia
