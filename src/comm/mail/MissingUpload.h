#pragma once

#include <QString>
#include <chrono>

#include "shell/CommUser.h"

namespace gvia {

class SecretStore;

// The upload of the missing-files list to the server from which the office asks for the
// missing mail files again, with the server settings of the communication side (CommUser.h).
// Connects to the server by FTP (TLS when the server offers it), goes to "/", stores the file
// under its own name and disconnects. Any failure (no connection, refused login, a failed
// transfer, the time limit) throws a GviaError in Hebrew with the server's reason.
void UploadMissingList(const QString& listPath, const MissingUploadSettings& settings, const SecretStore& store,
                       std::chrono::seconds limit = std::chrono::seconds(60));

}  // namespace gvia
