#pragma once

#include <QString>

namespace gvia {

// Keyboard layouts by their Windows identifiers.
inline const QString kHebrewLayout = QStringLiteral("0000040d");
inline const QString kEnglishLayout = QStringLiteral("00000409");

// Switches the keyboard to a layout when a field takes the focus (Hebrew for Hebrew text,
// English for digits and dates). The desktop we run on switches layouts itself, so this
// does nothing; the calls stay where the forms make them.
inline void LoadKeyboardLayout(const QString& /*layoutId*/) {}

}  // namespace gvia
