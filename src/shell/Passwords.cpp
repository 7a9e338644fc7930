/*
 * Turns passwords into salted hash strings and checks typed text against a stored value, through
 * libsodium. verifyPassword picks its path by the stored value's prefix: a hash goes to the
 * library's own verifier, anything else to equalSecrets. The functions that call the library run
 * ensureSodium first, because it must be initialised before use.
 */
#include "shell/Passwords.h"

#include <sodium.h>

#include <stdexcept>

#include "core/errors/GviaError.h"

namespace gvia {

namespace {
// The static local runs sodium_init once, even when several threads arrive together, and keeps the
// outcome, so after a failed start every later call throws too. A result of 1 means already
// initialised, hence the test for 0 or more.
void ensureSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw GviaError(err::General, QStringLiteral("The password library could not start."));
}
}  // namespace

QString hashPassword(const QString& password) {
  ensureSodium();
  const QByteArray text = password.toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, text.constData(), static_cast<unsigned long long>(text.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    throw GviaError(err::General, QStringLiteral("Not enough memory to protect the password."));
  // The zero-terminated string carries the salt and the cost limits along with the hash, so
  // verifyPassword needs nothing else stored.
  return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QStringLiteral("$argon2")); }

bool equalSecrets(const QString& a, const QString& b) {
  ensureSodium();
  // Digests of equal length compared in constant time: neither the length nor the first
  // differing character of the secret shows in the time taken.
  unsigned char da[crypto_generichash_BYTES];
  unsigned char db[crypto_generichash_BYTES];
  const QByteArray ta = a.toUtf8();
  const QByteArray tb = b.toUtf8();
  crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(ta.constData()),
                     static_cast<unsigned long long>(ta.size()), nullptr, 0);
  crypto_generichash(db, sizeof db, reinterpret_cast<const unsigned char*>(tb.constData()),
                     static_cast<unsigned long long>(tb.size()), nullptr, 0);
  return sodium_memcmp(da, db, sizeof da) == 0;
}

bool verifyPassword(const QString& stored, const QString& typed) {
  if (!isPasswordHash(stored)) return equalSecrets(stored, typed);
  ensureSodium();
  const QByteArray hash = stored.toLatin1();
  const QByteArray text = typed.toUtf8();
  return crypto_pwhash_str_verify(hash.constData(), text.constData(),
                                  static_cast<unsigned long long>(text.size())) == 0;
}

}  // namespace gvia
