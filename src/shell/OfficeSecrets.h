#pragma once

#include <QString>

namespace gvia {

// The administrator code: one code per office, accepted by the login in place of any
// password and by the administrator gates. It is an office setting (INFORM's ADMIN_CODE in
// the office database, kept as a hash), chosen with the office password on the first day.
// An office from before that choice still holds the code every office once shared: that
// code opens nothing but the prompt to choose the office's own.
struct AdminCode {
  QString hash;
  bool isShared = false;  // the office has not chosen its own code yet
};
AdminCode LoadAdminCode(const QString& mainPath);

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

// How the typed text stands to the administrator code. At the login the text is read as a
// number (leading zeros and blanks do not matter); at the gates it is compared as text.
enum class AdminCodeComparison { AsNumber, AsText };
enum class AdminCodeMatch {
  None,          // not the code
  Accepted,      // the office's own code
  MustChooseOwn  // the shared code of an office that has not chosen its own: only the prompt
};
AdminCodeMatch matchAdminCode(const QString& typed, const AdminCode& code, AdminCodeComparison comparison);

}  // namespace gvia
