#pragma once

#include <QString>

namespace gvia {

// Passwords (the office's, a workstation's, the communication side's administrator) are kept
// as salted Argon2id hashes, never as the text typed.
QString hashPassword(const QString& password);

// True when the typed text is the password the stored value stands for. A stored value that
// is not a hash (written by an older edition or a data conversion) is compared as text.
bool verifyPassword(const QString& stored, const QString& typed);

// Compares two secrets in constant time.
bool equalSecrets(const QString& a, const QString& b);

// True when the stored value is a hash made by hashPassword.
bool isPasswordHash(const QString& stored);

}  // namespace gvia
