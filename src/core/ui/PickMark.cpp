/*
 * Keeps a flag as a dynamic property of the top-level window that holds the given widget; a null
 * widget reads as unmarked.
 */
#include "core/ui/PickMark.h"

#include <QVariant>
#include <QWidget>

namespace gvia {

namespace {
const char kInPick[] = "gviaInPick";
}

void SetInPick(QWidget* w) {
  if (w) w->window()->setProperty(kInPick, true);
}

void ClearInPick(QWidget* w) {
  if (w) w->window()->setProperty(kInPick, QVariant());
}

bool InPick(const QWidget* w) { return w && w->window()->property(kInPick).toBool(); }

}  // namespace gvia
