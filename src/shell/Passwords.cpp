#include "shell/Passwords.h"

#include <sodium.h>

#include <stdexcept>

#include "core/errors/GviaError.h"

namespace gvia {

namespace {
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
  return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) { return stored.startsWith(QStringLiteral("$argon2")); }

bool verifyPassword(const QString& stored, const QString& typed) {
  if (!isPasswordHash(stored)) return stored == typed;
  ensureSodium();
  const QByteArray hash = stored.toLatin1();
  const QByteArray text = typed.toUtf8();
  return crypto_pwhash_str_verify(hash.constData(), text.constData(),
                                  static_cast<unsigned long long>(text.size())) == 0;
}

}  // namespace gvia
