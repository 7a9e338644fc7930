#pragma once

#include <QByteArrayList>
#include <QDate>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

#include "comm/mail/MailEvents.h"
#include "comm/mail/MailRecordReader.h"
#include "core/data/Database.h"

// One mail file of the Execution Office: its name and its reading into the communication
// database, whole or not at all.

namespace gvia {

// A mail file's or archive's name: the lawyer's sender number (5 digits), the running number
// (3 digits), ".H" (".A" for an archive) and the office (2 digits), letters in any case.
struct MailFileName {
  QString lawyer;
  QString mis;
  QString office;
  QString fileName;  // the name as found
};
std::optional<MailFileName> parseMailFileName(const QString& name);
std::optional<MailFileName> parseMailArchiveName(const QString& name);
// The name of a mail file (".H") or archive (".A") from its parts.
QString mailFileNameOf(const QString& lawyer, int mis, int office, QChar kind = u'H');

// The most bytes of a mail file. A record line is 256 characters and its line end, 258 bytes:
// 64 MB hold some 260,000 lines, more than a whole office's full dump (200,000 files' records
// come to about 52 MB), where a day's mail of an office is a few thousand lines. No mail file
// comes near it; an archive member beyond it is no mail file, and is never unpacked.
inline constexpr qint64 kMailFileLimit = qint64(64) << 20;
// The longest line read from a mail file or full dump. A record is 256 characters, and a line
// of another length is read as it stands; a line beyond this is no record at all.
inline constexpr qint64 kMailLineLimit = qint64(1) << 20;

// A mail file or full dump read one line at a time, each without its line end (a file that
// ends with a line end has no empty line after its last one), so that however long the file,
// one line of it is held. A line beyond kMailLineLimit is a GviaError that names the file and
// the line.
class MailLineReader {
 public:
  // A GviaError when the file cannot be read.
  explicit MailLineReader(const QString& path);
  // The next line, without its line end (NULs read as blanks); false after the last one.
  bool next(QByteArray& line);
  // Back to the first line.
  void rewind();
  // Reads the file through for its first and last lines and how many there are, then goes
  // back to the first line.
  struct Ends {
    QByteArray first;
    QByteArray last;
    int lines = 0;
  };
  Ends readEnds();

 private:
  QString path_;
  QFile file_;
  // One buffer for every line read: asking the file for a line of up to the limit would set
  // that much aside again for each line.
  QByteArray buffer_;
  int lineNo_ = 0;
};

enum class MailReadStatus {
  TakenIn,         // filed, logged and recorded in HAK_F
  AlreadyTakenIn,  // HAK_F already records it: nothing was changed
  NoStart,         // no START line: nothing was changed
  NoEnd,           // no END line: nothing was changed
  Failed,          // the file or the database failed: nothing was changed
};

struct MailReadResult {
  MailReadStatus status = MailReadStatus::Failed;
  QString message;  // in Hebrew, for every status but TakenIn (and for a file read before)
  int line = 0;     // the line being read when it failed (Failed)
  int lines = 0;  // the lines filed (TakenIn)
  // TakenIn: these very bytes had been taken in under this name before (its number was then
  // stepped back): the number is recorded again, the records are not stored a second time.
  bool readBefore = false;
  // TakenIn in keep-out mode: the held files in the office's lists whose lines were not filed.
  QList<KeptOutLines> keptOut;
};

// Reads a mail file in the receiving folder into the communication database in one
// transaction: the records of its lines, one event row per run of lines of one file number and
// event code, its HAK_F row and the mail date (LASTMAIL_DT, which never moves backwards). A
// file already in HAK_F is not read again; one whose very bytes were taken in under its name
// before (MAIL_TAKEN) gets its HAK_F row and the mail date only (readBefore), and the lines that
// keep-out left out then (MailNumbersToReadAgain) of the files keep-out takes now, which the
// message names. A field its
// column cannot hold is left empty (a line whose key date it is, out) and named in MAIL_WARNINGS.
// On any failure nothing of the file stays, and the failure is recorded in MAIL_REFUSED so that
// the office sees which file waits and why: only for a file HAK_F does not record, decided in the transaction
// that records it (a file another workstation took in meanwhile is AlreadyTakenIn). progress(line, lines) is told as the lines are filed.
MailReadResult ReadMailFile(const QString& path, const QDate& mailDate,
                            const std::function<void(int, int)>& progress = {});

// The files whose records the communication database holds, told by their contents (a
// FileDigest): `kind` 'H' a mail file (by its name and contents), 'D' a full dump (by its
// contents alone). MailTakenOn gives the day the file was taken in, or nothing when it was not;
// NoteMailTaken records it, in the caller's transaction on the communication database (after a
// MailTakenOn, which makes the table in a database older than it).
std::optional<QDate> MailTakenOn(QChar kind, const QString& digest, const QString& name = {});
void NoteMailTaken(const Database& kont, QChar kind, const QString& name, const QString& digest);
// The file numbers whose lines keep-out left out of the file of MAIL_TAKEN (by kind, name and
// contents), or nothing when the file has no note: it was taken in before these notes were kept.
// NoteMailKeptOut notes the file with `numbers` in place of what it noted before, in the caller's
// transaction; every file taken in is noted, when nothing was left out too.
std::optional<QSet<QString>> MailKeptOutBefore(const Database& kont, QChar kind, const QString& name,
                                               const QString& digest);
void NoteMailKeptOut(const Database& kont, QChar kind, const QString& name, const QString& digest,
                     const QStringList& numbers);
// The file numbers whose lines a file of MAIL_TAKEN stores when it is read again (`in` at any
// line; it is left at its first): those its note names. A file taken in before the notes were
// kept stores the lines of every file of it that no table holds a row of (keep-out left out a
// file's every line, where a file taken in has a row), less the files of its lines that were read
// then and left out for a field their columns could not hold (the warnings named `warnedAs`). In
// the caller's transaction, `reader` made on `kont`.
QSet<QString> MailNumbersToReadAgain(const Database& kont, const MailRecordReader& reader, MailLineReader& in,
                                     QChar kind, const QString& name, const QString& digest,
                                     const QString& warnedAs);
// The files whose lines a file read again stored, one a line with its lines counted, for the
// message that says so.
QString FilesStoredAgain(const QMap<QString, int>& lines);

// The refused files still waiting, each with the reason, newest first: mail files that could not
// be read, and archives set aside as damaged.
struct RefusedMailFile {
  QString name;
  QString reason;
};
QList<RefusedMailFile> RefusedMailFiles();
// Lists an archive that could not be unpacked among the refused files, with the reason; a
// later copy of it that unpacks takes it off the list (ForgetRefusedMail).
void RecordRefusedArchive(const QString& name, const QString& reason);
void ForgetRefusedMail(const QString& name);

// The width of a record line. A line of another length is read as it stands (the fields past
// its end empty, anything past column 256 in its last field) and the intake records it, in the
// transaction that takes its file in, for the events report; so too a field its column could
// not hold.
inline constexpr int kMailLineWidth = 256;
struct MailLineWarning {
  qint64 id = 0;
  QString name;  // the mail file or dump
  int line = 0;  // counted as the events count it: the first line after START is 1
  int length = 0;
  QString field;  // a field its column could not hold (empty: the line's width is warned of)
  QString value;
  bool lineLeftOut = false;  // the field was the line's key date, and the line was not filed
  QString text() const;
  bool operator==(const MailLineWarning& other) const { return id == other.id; }
};
// Records, in the caller's transaction, the warnings of a line just read: its width when it is
// not a record's, and each field its column could not hold. `office` and `mis` name the mail
// file's office and number (a dump: its office alone).
void NoteMailLineWarnings(const Database& kont, const QString& name, const QString& office, const QString& mis,
                          int line, qsizetype length, const std::vector<MailFieldProblem>& problems);
// The warnings not yet shown in an events report, oldest first.
QList<MailLineWarning> UnseenMailWarnings();
void MarkMailWarningsSeen(const QList<MailLineWarning>& shown);

}  // namespace gvia
