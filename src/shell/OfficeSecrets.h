#pragma once

#include <QString>

namespace gvia {

// The administrator code: one four-digit code for the whole office, accepted by the login in
// place of any password and by the administrator gates. It is an office setting (INFORM's
// ADMIN_CODE in the office database, kept as a hash); an office that never set it uses the
// default, whose hash is all the program holds.
QString adminCodeHash(const QString& mainPath);

// The first-run office password offered when a new office's user details are entered. Only
// its hash is kept; the window stores this hash when the user keeps the offered password.
QString defaultFirstRunPasswordHash();

// True when the typed text is the administrator code. At the login the text is read as a
// number (leading zeros and blanks do not matter); at the gates it is compared as text.
enum class AdminCodeComparison { AsNumber, AsText };
bool isAdminCode(const QString& typed, const QString& codeHash, AdminCodeComparison comparison);

}  // namespace gvia
