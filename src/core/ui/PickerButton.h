#pragma once

#include <QString>

class QAbstractButton;
class QAction;

namespace gvia {

// The small "..." button beside a box that opens its picker, the same everywhere: its text,
// a tool tip that names what it opens, and no stop of Tab or Enter of its own. A toolbar strips a trailing "..." from an action's
// text, so the text a toolbar shows is set on its own.
inline const QString kPickerButtonText = QStringLiteral("...");
QAction* MarkPickerButton(QAction* action, const QString& toolTip = {});
QAbstractButton* MarkPickerButton(QAbstractButton* button, const QString& toolTip = {});

}  // namespace gvia
