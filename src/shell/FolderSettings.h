#pragma once

#include <QString>

namespace gvia {

// The workstation's folder settings as the settings window shows them.
struct FolderSettings {
  QString dataRoot;     // DIR_GVIA_DATA
  QString mailIn;       // MAIL_IN
  QString mailOut;      // MAIL_OUT
  QString mailProgram;  // MAIL_PROG
};

// The values the window offers: the stored ones, or the defaults for those not set.
FolderSettings LoadFolderSettings(const QString& localPath);

// "dir/" for a folder path without its closing slash.
QString withClosingSlash(const QString& folder);

// The mail program as the window stores it: the outside communication client is started with
// its set-up argument.
QString mailProgramCommand(const QString& chosenPath);

// Saves the folder settings: checks each value, makes the data folder tree and the mail
// folders, and only then writes the FOLDERS row (and a SETTING row printing to PDF when the
// workstation has none) in one transaction. Empty mail boxes keep the stored values. Throws
// a GviaError with a Hebrew description when a value is too long or a folder cannot be
// made; nothing is written then. Returns true when the row was added (the first save).
bool SaveFolderSettings(const QString& localPath, FolderSettings settings);

}  // namespace gvia
