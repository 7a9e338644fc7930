/*
 * Seals short secrets into text and opens them again with a key kept in a file of its own. Both
 * directions make sure libsodium is initialised, get the key through readKey, and wipe their copy
 * of it once the cipher call is done. Sealing may create the key file but opening does not,
 * because a new key could not open anything sealed before. The stored text is the prefix followed
 * by the base64 of nonce, authentication tag and ciphertext, in that order.
 */
#include "core/secrets/SecretStore.h"

#include <sodium.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"

namespace gvia {

namespace {

const QString kSealedPrefix = QStringLiteral("sealed1:");

void ensureSodium() {
  // The local static runs sodium_init once, even with several threads. It returns 1 when the
  // library is already initialised, so only a negative result is a failure.
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw GviaError(err::General, QStringLiteral("ספריית ההצפנה לא עלתה."));
}

GviaError unreadable(const QString& why) {
  return GviaError(err::General,
                   QStringLiteral("לא ניתן לפענח סוד שמור (%1). יש להקליד אותו מחדש.").arg(why));
}

}  // namespace

SecretStore::SecretStore(QString keyPath) : keyPath_(std::move(keyPath)) {}

QString SecretStore::keyFileName() { return QStringLiteral("OfficeSecrets.key"); }

SecretStore SecretStore::OfOffice() {
  return SecretStore(QDir(ctx().paths.MainDirPath).filePath(keyFileName()));
}

bool SecretStore::isSealed(const QString& stored) { return stored.startsWith(kSealedPrefix); }

// With create set, a missing key file is made first and then read back from disk like an existing
// one, so a workstation that lost the race to create it goes on with the winner's key and not its
// own.
QByteArray SecretStore::readKey(bool create) const {
  QFile file(keyPath_);
  if (!file.exists()) {
    if (!create) throw unreadable(QStringLiteral("קובץ המפתח של המשרד חסר"));
    QDir().mkpath(QFileInfo(keyPath_).absolutePath());
    unsigned char key[crypto_secretbox_KEYBYTES];
    crypto_secretbox_keygen(key);
    QFile out(keyPath_);
    // NewOnly: when another workstation made the key a moment ago, its key is the one kept. The
    // permissions are given to the creation itself, so the key is never readable by others, not
    // even before it is written (a share that keeps no permissions keeps the key as it keeps files).
    if (out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup)) {
      const bool written = out.write(reinterpret_cast<const char*>(key), sizeof key) == qint64(sizeof key) &&
                           out.flush();
      out.close();
      sodium_memzero(key, sizeof key);
      // A partly written file left in place would fail the length check below at each later use,
      // and would not be replaced, because creation runs only when no file exists.
      if (!written) {
        RemoveOwnEntry(keyPath_);
        throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לכתוב את מפתח המשרד: %1").arg(keyPath_));
      }
    }
    // Covers the path where the file could not be created, so the unused key does not stay on the
    // stack; after a successful creation the buffer is already zero.
    sodium_memzero(key, sizeof key);
  }
  if (!file.open(QIODevice::ReadOnly))
    throw GviaError(err::DiskOrNetwork, QStringLiteral("לא ניתן לקרוא את מפתח המשרד: %1").arg(keyPath_));
  QByteArray key = file.readAll();
  // The cipher calls take the key as a bare pointer and read a fixed number of bytes, so a file of
  // another length must be stopped here.
  if (key.size() != crypto_secretbox_KEYBYTES) throw unreadable(QStringLiteral("קובץ המפתח של המשרד פגום"));
  return key;
}

QString SecretStore::seal(const QString& secret) const {
  if (secret.isEmpty()) return {};
  ensureSodium();
  QByteArray key = readKey(true);
  const QByteArray plain = secret.toUtf8();
  // The ciphertext is as long as the plain text, so a secret of 5 UTF-8 bytes needs 24 for the
  // nonce, 16 for the tag and 5 more: 45 bytes.
  QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
  auto* nonce = reinterpret_cast<unsigned char*>(box.data());
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.constData()),
                        static_cast<unsigned long long>(plain.size()), nonce,
                        reinterpret_cast<const unsigned char*>(key.constData()));
  sodium_memzero(key.data(), size_t(key.size()));
  return kSealedPrefix + QString::fromLatin1(box.toBase64());
}

QString SecretStore::open(const QString& sealed) const {
  if (sealed.isEmpty()) return {};
  if (!isSealed(sealed)) throw unreadable(QStringLiteral("הערך השמור אינו מוצפן"));
  ensureSodium();
  const QByteArray box = QByteArray::fromBase64(sealed.mid(kSealedPrefix.size()).toLatin1());
  // Checked before the sizes below are worked out: with fewer than 40 bytes the plain text's
  // length would come out negative.
  if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
    throw unreadable(QStringLiteral("הערך השמור פגום"));
  QByteArray key = readKey(false);
  const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
  // Counts the tag and the ciphertext together: a box of 45 bytes gives 21, of which 5 are plain
  // text.
  const qsizetype cipherSize = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
  QByteArray plain(cipherSize - qsizetype(crypto_secretbox_MACBYTES), '\0');
  const int failed = crypto_secretbox_open_easy(
      reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
      static_cast<unsigned long long>(cipherSize), nonce, reinterpret_cast<const unsigned char*>(key.constData()));
  sodium_memzero(key.data(), size_t(key.size()));
  // The tag check fails for a wrong key and for altered bytes alike, and the plain text is used
  // only after it has passed.
  if (failed != 0) throw unreadable(QStringLiteral("מפתח המשרד אינו המפתח שהצפין אותו"));
  return QString::fromUtf8(plain);
}

}  // namespace gvia
