#pragma once

#include <QRect>
#include <QString>
#include <optional>

namespace gvia {

// The size and place on the screen where this workstation last left a window, kept in the
// WINDOW_PLACE table of LOCAL.db by the window's name. Nothing is read or written while the
// workstation has no LOCAL.db yet, and a failure to keep a place never stops a window.
std::optional<QRect> LoadWindowPlace(const QString& localPath, const QString& window);
void SaveWindowPlace(const QString& localPath, const QString& window, const QRect& geometry);

}  // namespace gvia
