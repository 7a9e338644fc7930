#pragma once

#include <QDateTime>
#include <QString>

namespace gvia {

// The side database of the Bank Hapoalim transmission (BPL.db in the office's Main folder):
// the office's details for the bank with the last send (ADV_INFO, one row), the log of the
// sends (SENDS) and the five staging tables of the data file, rebuilt at every send.

QString bplMdbPath();    // <Main>/BPL.db
QString bnkHapFolder();  // <Main>/BNK_HAP: the archives sent

// The ADV_INFO row as stored. The secret stays sealed here; only the send opens it.
struct AdvInfo {
  bool exists = false;
  QString advMisrad;
  QString advNum;
  QString sealedPass;
  QString shedurDate;  // yyyyMMdd
  QString shedurTime;  // hhmm
  QString seduriNum;
  QString shetatIsof;
  QString betTokhnaNum;
  QString lakohBank;
  QString folderToSend;
  // What the last DELTA send's mail covered (excluded): the next one starts there. Invalid
  // when no DELTA send recorded it.
  QDateTime deltaUntil;
  // The last intake row (MAIL_TAKEN) that list reached: the next one takes the rows after it,
  // whatever the clocks of the stations that noted them. -1 when no send recorded one.
  qint64 deltaRow = -1;
};

// Creates BPL.db when it is missing and completes ADV_INFO (with FOLDER_TO_SEND) and SENDS.
void OpenBplDatabase(const QString& bplPath);
AdvInfo GetAdvInfo(const QString& bplPath);

// The running number of the last send as a number; 0 when none is stored or it is no number.
int storedSeduri(const AdvInfo& info);
// The largest running number; at it the numbering must restart at 001.
inline constexpr int kMaxSeduri = 999;

// Restarts the numbering at 001: the archives of the folder move into a subfolder named after
// the moment ("עד-yyyyMMdd-hhmmss"), nothing is deleted, the log stays, and the stored number
// becomes 000. Returns the subfolder (empty when there was nothing to move). A failure throws
// and leaves the number as it was.
QString RestartSeduri(const QString& bplPath, const QString& archiveFolder, const QDateTime& now);

// Drops and creates the five staging tables, empty.
void RebuildStagingTables(const QString& bplPath);

// What a completed send records, in one transaction: the settings row and the log row. The
// number must be above the one stored (a send of another workstation meanwhile, or a number
// already sent, is refused and nothing is written).
struct SendRecord {
  AdvInfo info;        // the row to store: sealedPass already sealed, seduriNum the number sent
  int seduri = 0;
  int office = 0;
  QString fileName;    // the archive's name
  QDate sendDate;      // DELTA: the range's end; full: the working date
  QDateTime sendTime;
  bool delta = true;
};
void RecordSend(const QString& bplPath, const SendRecord& record);

}  // namespace gvia
