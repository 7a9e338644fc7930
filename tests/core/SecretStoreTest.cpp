/*
 * Checks that a sealed secret can be read back only with the key that sealed it. Each store is
 * built on a key path in the temporary directory, so two stores on one path share a key and
 * different paths act as different offices. Sealing creates a key file where there is none, but
 * opening does not.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "core/secrets/SecretStore.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class SecretStoreTest : public test::TempDirTest {};

TEST_F(SecretStoreTest, SealedSecretOpensWithTheKeyAndShowsNothingInClear) {
  const SecretStore store(path(u"Main/OfficeSecrets.key"_s));
  const QString sealed = store.seal(u"123456789"_s);
  EXPECT_TRUE(SecretStore::isSealed(sealed));
  EXPECT_FALSE(sealed.contains(u"123456789"_s));
  // The first 8 characters are a prefix and the rest is Base64, so the decoded bytes are searched
  // as well.
  EXPECT_FALSE(QByteArray::fromBase64(sealed.mid(8).toLatin1()).contains("123456789"));
  EXPECT_NE(store.seal(u"123456789"_s), sealed) << "every seal takes a fresh nonce";
  EXPECT_EQ(store.open(sealed), u"123456789"_s);
  // A second workstation on the same office reads the same key file.
  EXPECT_EQ(SecretStore(path(u"Main/OfficeSecrets.key"_s)).open(sealed), u"123456789"_s);
  // Empty text stays empty both ways and is not sealed.
  EXPECT_EQ(store.seal({}), QString());
  EXPECT_EQ(store.open({}), QString());
}

TEST_F(SecretStoreTest, WrongMissingKeyOrTamperedTextIsRefused) {
  const SecretStore store(path(u"a/key"_s));
  const QString sealed = store.seal(u"987654321"_s);
  const SecretStore other(path(u"b/key"_s));
  other.seal(u"x"_s);  // makes the other office's key
  EXPECT_THROW(other.open(sealed), GviaError) << "another office's key";
  EXPECT_THROW(SecretStore(path(u"none/key"_s)).open(sealed), GviaError) << "no key file: never a new key";
  EXPECT_FALSE(QFile::exists(path(u"none/key"_s)));
  QByteArray box = QByteArray::fromBase64(sealed.mid(8).toLatin1());
  // Flipping one bit of the last byte must make open throw rather than return altered text.
  box[box.size() - 1] = char(box[box.size() - 1] ^ 0x01);
  const QString tampered = sealed.left(8) + QString::fromLatin1(box.toBase64());
  EXPECT_THROW(store.open(tampered), GviaError);
  EXPECT_THROW(store.open(u"987654321"_s), GviaError) << "a clear value is not taken for a sealed one";
}

}  // namespace
}  // namespace gvia
