#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/HapoalimLayout.h"
#include "core/secrets/SecretStore.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

// One transmission to Bank Hapoalim, from the window's values to the archive in the
// destination folder and its row in the log. Either the whole send happens (the archive made,
// tested and copied, the settings and the log row stored in one transaction, the text file
// deleted) or nothing of it stays: no archive, no text file, the settings and the running
// number as they were, so that the same send can be made again.
struct HapSendRequest {
  QString mainPath;
  QString bplPath;
  QString archiveFolder;  // BNK_HAP
  HapSender sender;       // the secret in clear; empty when the box was left empty
  QString seduri;         // the running-number box
  QString lakohNum;       // the bank client
  bool delta = true;
  QDate rangeEnd;         // DELTA: the end of the range, the log's send date
  QDateTime deltaUntil;   // DELTA: what the list of mail files covers (HapDeltaFiles::until)
  qint64 deltaRow = -1;   // DELTA: the last intake row the list reached (HapDeltaFiles::untilRow)
  QStringList mailFiles;  // the chosen mail files, in list order
  QString destFolder;
  QDate workDate;
  QDateTime now;
  std::shared_ptr<const RateBook> rates;
  RevaluationSwitches switches;
  QString zipProgram = QStringLiteral("zip");
  std::chrono::milliseconds zipLimit = std::chrono::minutes(2);
  std::function<void(int, int)> fileProgress;
  std::function<void(int, int)> mailProgress;
  std::function<void(const QString&)> mailFileShown;
};

struct HapSendResult {
  QString archivePath;  // in BNK_HAP
  QString copyPath;     // in the destination folder
  int records = 0;
  int mailLines = 0;
  // Files revalued with a price index of 0 somewhere, and days without a rate, by file.
  QStringList revaluationWarnings;
  QStringList leftOut;            // the client's files of types the bank does not take, named
  QStringList refused;            // files left out for what the file cannot carry, with it
};

// The refusal of a bank client that no client record holds any more (merged into another,
// deleted): its number names no files. Empty for a client on record or no client chosen.
QString hapMissingClient(const QString& mainPath, const QString& lakohNum);

// What stops a send before anything is done, as the message to show; empty when it may go on.
// Checks the office numbers, the secret (typed now or stored), the running number (1 to 999,
// above the last one sent), the client and the destination folder.
QString hapSendProblem(const HapSendRequest& request, const AdvInfo& stored);

// The secret a send writes: the one typed, else the stored one opened.
QString hapSecretToSend(const QString& typed, const AdvInfo& stored, const SecretStore& store);

// Runs the send. A failure throws a GviaError in Hebrew and leaves nothing (see above).
HapSendResult SendBankHapoalem(const HapSendRequest& request, const SecretStore& store);

// Removes the text files that sends cut short (a killed program, a power cut while packing)
// left in the folder of the archives: each holds the office's secret in clear. A link of such a
// name goes as a link. Does nothing while a send runs at any workstation. Returns the names
// removed. The office's start runs it.
QStringList RemoveHapSendLeftovers(const QString& folder);

// DELTA: the mail files taken in from one moment up to another, so that each send takes what
// was taken in since the moment the last send covered, whatever the days and clock hours.
struct HapDeltaRange {
  QString folder;         // where the intake keeps the files it took in (Kont/Rcv/Old)
  QString waitingFolder;  // where files wait to be taken in (Kont/Rcv)
  QString kontPath;       // the communication database, which records when each file was taken in
  QDateTime from;         // included: the moment the last send covered
  QDateTime until;        // excluded: the end the office asks for
  // When 0 or more, in place of `from`: the files whose intake row (MAIL_TAKEN) comes after this
  // one, the row the last send's list reached. The rows go in the order the database gave
  // them, whatever the clock of the station that took the file in.
  qint64 fromRow = -1;
};
struct HapDeltaFiles {
  QStringList files;  // full paths, by name
  QDateTime until;    // what the list really covers (excluded): where the next send starts
  qint64 untilRow = 0;  // the last intake row the list covers (included): the next send's fromRow
};
// The mail data files of the folder taken in within the range, by the moment the communication
// database noted each (a file taken in before it noted any: its last change). The list covers
// up to the range's end, but never past the present moment (read while no intake is writing, so
// a file an intake takes in later is noted later) nor past a file noted but still waiting to
// be moved into the folder. Archives and other files are left out.
HapDeltaFiles GetDeltaFiles(const HapDeltaRange& range);

}  // namespace gvia
