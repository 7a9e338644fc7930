#pragma once

#include <QString>

namespace gvia {

// The administrator code: one code per office, accepted by the login in place of any
// password and by the administrator gates. It is an office setting (INFORM's ADMIN_CODE in
// the office database, kept as a hash), chosen with the office password on the first day.
// An office from before that choice has no code at all: no typed text is its administrator
// code, its administrator gates stay closed, and it chooses its code after a login made with
// the office password (the prompt asks for it when the login was a workstation's).
struct AdminCode {
  QString hash;  // empty while the office has not chosen its code
  bool isSet() const { return !hash.isEmpty(); }
};
AdminCode LoadAdminCode(const QString& mainPath);

// What an administrator gate says while the office has no administrator code of its own.
QString adminCodeNotSetText();

// An administrator code is a number of 4 to 10 digits without a leading zero, so that the
// login, which reads it as a number, and the gates, which compare text, agree.
bool isValidAdminCode(const QString& code);

// What is wrong with a new administrator code typed twice, as the message to show; empty when
// it may be stored. officePassword is the office password as stored: the code must differ
// from it, or the administrator's windows would open to the office password.
QString adminCodeProblem(const QString& code, const QString& repeated, const QString& officePassword);
// The same for a new office password typed twice (1 to 5 digits).
QString officePasswordProblem(const QString& password, const QString& repeated);

// Stores the office's own administrator code (as a hash) in the office row, in one
// transaction. Throws when the office has no row.
void SaveAdminCode(const QString& mainPath, const QString& code);

// Whether the typed text is the office's administrator code; never while the office has none.
// At the login the text is read as a number (leading zeros and blanks do not matter); at the
// gates it is compared as text.
enum class AdminCodeComparison { AsNumber, AsText };
bool matchesAdminCode(const QString& typed, const AdminCode& code, AdminCodeComparison comparison);

}  // namespace gvia
