#pragma once

#include <QString>
#include <chrono>

namespace gvia {

class SecretStore;

// The server that receives the missing-files list, an office setting of the communication
// side (INFORM of the communication database): its host (with ":port" when not 21), the user
// and the password, kept sealed (SecretStore). The upload is off until all three are set; no
// credential is built in.
struct MissingUploadSettings {
  QString host;
  QString user;
  QString sealedPassword;
  bool isSet() const { return !host.trimmed().isEmpty() && !user.isEmpty() && !sealedPassword.isEmpty(); }
};
MissingUploadSettings LoadMissingUploadSettings(const QString& kontPath);
// Stores the host and the user; a non-empty password replaces the stored one (sealed), an empty
// one keeps it. The communication settings row must exist.
void SaveMissingUploadSettings(const QString& kontPath, const QString& host, const QString& user,
                               const QString& password, const SecretStore& store);

// The upload of the missing-files list to the server from which the office asks for the
// missing mail files again, with the server settings above.
// Connects to the server by FTP (TLS when the server offers it), goes to "/", stores the file
// under its own name and disconnects. Any failure (no connection, refused login, a failed
// transfer, the time limit) throws a GviaError in Hebrew with the server's reason.
void UploadMissingList(const QString& listPath, const MissingUploadSettings& settings, const SecretStore& store,
                       std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace gvia
