#pragma once

#include <QString>

namespace gvia {

// Secrets that the program must send out again as typed (a bank's office code, a password of
// an upload server) and so cannot keep as a hash. They are stored sealed: encrypted with the
// office key (XSalsa20-Poly1305, libsodium's secretbox) and kept as text in whatever table
// holds the setting. The office key is a file of its own in the office's Main folder, beside
// the databases and never inside one: every workstation that reaches the data folder reads it,
// while a database copied on its own (for support, by mail, into an export) reveals nothing.
// The key is made on first use; two workstations making it at once agree on one file.
class SecretStore {
 public:
  explicit SecretStore(QString keyPath);
  // The office's store: the key file in the context's Main folder.
  static SecretStore OfOffice();
  // The name of the key file inside the office's Main folder.
  static QString keyFileName();

  // The sealed form of the secret (a fresh random nonce every time). The empty secret is the
  // empty text: nothing stored. Makes the office key when there is none.
  QString seal(const QString& secret) const;
  // The secret back. The empty text gives the empty text. A text that is not sealed, a missing
  // key or a key that did not seal it throws a GviaError whose Hebrew text asks for the secret
  // to be typed again.
  QString open(const QString& sealed) const;

  // Whether a stored text has the sealed form.
  static bool isSealed(const QString& stored);

 private:
  QByteArray readKey(bool create) const;
  QString keyPath_;
};

}  // namespace gvia
