#include "bank/hapoalim/HapoalimSend.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <utility>

#include "bank/hapoalim/HapoalimCodes.h"
#include "bank/hapoalim/HapoalimGather.h"
#include "comm/mail/MailFile.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/LakohClients.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"
#include "core/input/NumberText.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

bool isDigits(const QString& text, int width) {
  static const QRegularExpression digits(u"^[0-9]+$"_s);
  return text.size() == width && digits.match(text).hasMatch();
}

QString number3(int n) { return u"%1"_s.arg(n, 3, 10, QLatin1Char('0')); }

// Held by a send while it runs, by one workstation at a time; the removal of leftovers runs only
// when it can hold it, so a text file of a send under way at another workstation is never taken
// for one.
QString sendLockPath(const QString& folder) { return QDir(folder).filePath(u".send.lock"_s); }

// Removes on failure the files a send made, so that nothing of a failed send stays.
class MadeFiles {
 public:
  ~MadeFiles() {
    if (kept_) return;
    for (const QString& path : paths_) QFile::remove(path);
  }
  void add(const QString& path) { paths_ << path; }
  void keep() { kept_ = true; }

 private:
  QStringList paths_;
  bool kept_ = false;
};

}  // namespace

QString hapSendProblem(const HapSendRequest& r, const AdvInfo& stored) {
  if (!isDigits(r.sender.office, 5) || r.sender.office.toInt() == 0) return u"יש להקליד מספר משרד עו\"ד (5 ספרות)."_s;
  if (!isDigits(r.sender.lawyer, 5)) return u"יש להקליד מספר עו\"ד (5 ספרות)."_s;
  if (!isDigits(r.sender.software, 2)) return u"יש להקליד קוד תוכנה (2 ספרות)."_s;
  if (r.sender.secret.isEmpty() && stored.sealedPass.isEmpty())
    return u"יש להקליד את המספר הסודי למשרד (9 ספרות)."_s;
  if (!r.sender.secret.isEmpty() && !isDigits(r.sender.secret, 9))
    return u"המספר הסודי למשרד הוא בן 9 ספרות."_s;
  const std::optional<QString> typed = readCode(r.seduri, 3);
  const int seduri = typed ? typed->toInt() : 0;
  if (seduri < 1 || seduri > kMaxSeduri) return u"מס' רץ לשליחה הוא מספר בין 001 ל-999."_s;
  if (seduri <= storedSeduri(stored))
    return u"מס' רץ %1 כבר נשלח. המספר הבא לשליחה הוא %2."_s.arg(number3(seduri), number3(storedSeduri(stored) + 1));
  if (r.lakohNum.trimmed().toLongLong() == 0) return u"עוד לא קבעתם לקוח של הבנק!"_s;
  // A client merged into another or deleted holds no file: its send would go out empty.
  if (const QString missing = hapMissingClient(r.mainPath, r.lakohNum); !missing.isEmpty()) return missing;
  if (r.destFolder.isEmpty() || !QFileInfo(r.destFolder).isDir())
    return u"התיקייה : %1 אינה קיימת ! נא לציין תיקייה אחרת במקומה."_s.arg(r.destFolder);
  return {};
}

QString hapMissingClient(const QString& mainPath, const QString& lakohNum) {
  const QString num = lakohNum.trimmed();
  if (num.toLongLong() == 0 || FindClientName(mainPath, num)) return {};
  return u"לקוח הבנק %1 אינו קיים עוד ברשימת הלקוחות (מוזג ללקוח אחר או נמחק), ותיקיו אינם רשומים עליו. "
         u"יש לבחור שוב את לקוח הבנק (\"בחר לקוח\")."_s.arg(num);
}

QString hapSecretToSend(const QString& typed, const AdvInfo& stored, const SecretStore& store) {
  return typed.isEmpty() ? store.open(stored.sealedPass) : typed;
}

QStringList RemoveHapSendLeftovers(const QString& folder) {
  // The lock lives in the folder, so it is taken only in a real folder; a folder that is a link
  // is refused by the removal, which removes nothing there.
  std::optional<FileLock> sending;
  if (EntryAt(folder) == EntryKind::Folder) {
    sending.emplace(sendLockPath(folder));
    if (!sending->take(FileLock::Mode::Exclusive, 0)) return {};  // a send runs
  }
  // The text files a send writes, named by hapTextFileName: the secret stands in them in clear.
  return RemoveOwnEntriesIn(folder, isHapTextFileName);
}

HapDeltaFiles GetDeltaFiles(const HapDeltaRange& range) {
  HapDeltaFiles result;
  // The moments are kept to the second, as the communication database notes them.
  const auto toSecond = [](QDateTime t) {
    if (t.isValid()) t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
  };
  // Each mail file's last intake, by its name in small letters: its row and the moment noted.
  struct Taken {
    qint64 row = -1;
    QDateTime at;
  };
  QHash<QString, Taken> taken;
  qint64 lastRow = 0;  // the last intake row there is
  QDateTime now;
  if (QFileInfo::exists(range.kontPath)) {
    const Database kont = Database::open(range.kontPath);
    // Read while holding the database's write lock: an intake under way elsewhere commits first,
    // and any intake after it notes a row after the last one read here.
    Transaction reading(kont, Transaction::Mode::Immediate);
    now = toSecond(QDateTime::currentDateTime());
    if (kont.scalar(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'MAIL_TAKEN'"_s).isValid()) {
      lastRow = kont.scalar(u"SELECT COALESCE(MAX(rowid), 0) FROM MAIL_TAKEN"_s).toLongLong();
      const Recordset rows = kont.query(u"SELECT rowid, NAME, TAKEN_AT FROM MAIL_TAKEN WHERE KIND = 'H' ORDER BY rowid"_s);
      for (const QVariantList& row : rows.rows()) {
        const QString text = row.at(2).toString();
        QDateTime at = QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s);
        if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
        if (!at.isValid()) continue;
        taken[row.at(1).toString().toLower()] = {row.at(0).toLongLong(), at};
      }
    }
  } else {
    now = toSecond(QDateTime::currentDateTime());
  }
  // A range that ends before the present moment ends by the clock; one that reaches it takes
  // every row noted so far.
  const bool toNow = !(range.until.isValid() && range.until < now);
  result.until = toNow ? now : range.until;
  result.untilRow = lastRow;
  if (!toNow) {
    result.untilRow = 0;
    for (const Taken& t : std::as_const(taken))
      if (t.at < result.until) result.untilRow = std::max(result.untilRow, t.row);
  }
  const QDateTime from = toSecond(range.from);
  const auto afterFrom = [&](const Taken& t) { return range.fromRow >= 0 ? t.row > range.fromRow : !from.isValid() || t.at >= from; };
  const auto inRange = [&](const Taken& t) {
    return afterFrom(t) && t.row <= result.untilRow && (toNow || t.at < range.until);
  };
  // The name the intake notes for a mail file: its parts written again.
  const auto notedName = [](const QString& fileName) -> QString {
    const std::optional<MailFileName> n = parseMailFileName(fileName);
    return n ? mailFileNameOf(n->lawyer, n->mis.toInt(), n->office.toInt()).toLower() : QString();
  };
  // A file noted within the range that still waits to be moved in: the list stops before it, so
  // the next send takes it.
  if (!range.waitingFolder.isEmpty())
    for (const QFileInfo& f : QDir(range.waitingFolder).entryInfoList(QDir::Files)) {
      const QString name = notedName(f.fileName());
      const auto at = name.isEmpty() ? taken.constEnd() : taken.constFind(name);
      if (at == taken.constEnd() || !inRange(*at)) continue;
      result.untilRow = at->row - 1;
      if (at->at < result.until) result.until = at->at;
    }
  for (const QFileInfo& f : QDir(range.folder).entryInfoList(QDir::Files, QDir::Name)) {
    const QString name = notedName(f.fileName());
    if (name.isEmpty()) continue;
    const auto at = taken.constFind(name);
    // A file taken in before the intake noted any goes by its last change.
    const bool in = at != taken.constEnd()
                        ? inRange(*at)
                        : [&] {
                            const QDateTime changed = toSecond(f.lastModified());
                            return (!from.isValid() || changed >= from) && changed < result.until;
                          }();
    if (in) result.files << f.absoluteFilePath();
  }
  return result;
}

HapSendResult SendBankHapoalem(const HapSendRequest& r, const SecretStore& store) {
  if (const QString problem = hapSendProblem(r, GetAdvInfo(r.bplPath)); !problem.isEmpty())
    throw GviaError(err::General, problem);
  if (!MakeFolderPath(r.archiveFolder))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן ליצור את התיקייה %1"_s.arg(r.archiveFolder));
  // One send at a time at all the workstations, held from the staging tables to the record of
  // the run number: the staging tables, the text file and the archive have one name for every
  // send, and a second send of the same number would remove, when its record is refused, the
  // archive the first one sent. The run number is read again under the lock.
  FileLock sending(sendLockPath(r.archiveFolder));
  if (!sending.take(FileLock::Mode::Exclusive, 3000))
    throw GviaError(err::General, u"תחנה אחרת שולחת כעת לבנק. לא נשלח דבר מתחנה זו; נסה שוב כשתסיים."_s);
  const AdvInfo stored = GetAdvInfo(r.bplPath);
  if (const QString problem = hapSendProblem(r, stored); !problem.isEmpty()) throw GviaError(err::General, problem);
  HapSender sender = r.sender;
  sender.secret = hapSecretToSend(r.sender.secret, stored, store);
  const int seduri = r.seduri.trimmed().toInt();
  const int office = r.sender.office.toInt();
  const QString textPath = QDir(r.archiveFolder).filePath(hapTextFileName(seduri, office));
  const QString archiveName = hapArchiveName(seduri, office);
  const QString archivePath = QDir(r.archiveFolder).filePath(archiveName);
  if (QFileInfo::exists(archivePath))
    throw GviaError(err::General, u"הקובץ %1 כבר קיים: מס' רץ %2 כבר נשלח."_s.arg(archivePath, number3(seduri)));

  RebuildStagingTables(r.bplPath);
  const HapGatherResult gathered = GatherBankHapFiles({r.mainPath, r.bplPath, r.lakohNum, sender, r.workDate, r.rates.get(), r.switches,
                      r.fileProgress});

  MadeFiles made;
  // The text file holds the secret in clear: it goes whatever happens.
  struct TextFileGone {
    QString path;
    ~TextFileGone() { RemoveOwnEntry(path); }
  } textGone{textPath};
  // Whatever stands at its name (a send's leftover, a link planted there) goes as it is, a link
  // as a link; the file is then made new, never through a link, and written only while it is
  // still that file.
  if (!RemoveOwnEntry(textPath))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן למחוק את הקובץ %1"_s.arg(textPath));
  const FileIdentity madeText = CreateScratchFile(textPath, ScratchAccess::OwnerOnly);
  const auto refuseReplaced = [&] {
    if (!PlainFileUnchanged(textPath, madeText))
      throw GviaError(err::DiskOrNetwork, u"הקובץ %1 הוחלף בזמן הכתיבה. לא נשלח דבר."_s.arg(textPath));
  };

  HapSendResult result;
  HapHeader header{r.workDate.toString(u"yyyyMMdd"_s), r.now.toString(u"hhmm"_s), r.seduri.trimmed(),
                   r.delta ? u"1"_s : u"2"_s};
  {
    QFile text(textPath);
    if (!text.open(QIODevice::WriteOnly | QIODevice::ExistingOnly))
      throw GviaError(err::DiskOrNetwork, u"לא ניתן לכתוב את הקובץ %1: %2"_s.arg(textPath, text.errorString()));
    refuseReplaced();
    const HapFilesWritten written = FillPnemiTablesToTxtFile(r.bplPath, sender, header, text);
    // The files left out, by the gathering (what the bank's codes cannot carry) or by the file
    // (a value its field cannot hold). Files whose every one was left out would go as a send of
    // no file: nothing is sent.
    result.refused = gathered.refused + written.refused;
    if (gathered.files > 0 && int(result.refused.size()) == gathered.files)
      throw GviaError(err::General, u"אף תיק של הלקוח לא נכנס לקובץ הנתונים:\n"_s +
                                        FirstLines(result.refused, 15, u"ועוד %1 תיקים."_s) +
                                        u"\nלא נשלח דבר."_s);
    result.records = written.records;
    ClientFileLookup lookup(r.mainPath, r.lakohNum);
    int done = 0;
    for (const QString& mail : r.mailFiles) {
      if (r.mailFileShown) r.mailFileShown(mail);
      result.mailLines += FillHakFileToTxtFile(
          mail, sender, [&lookup](const QString& n) { return lookup.TikHozlpToLakohBank(n); }, text);
      if (r.mailProgress) r.mailProgress(++done, int(r.mailFiles.size()));
    }
    const QByteArray trailer = hapTrailerLine(sender, result.records, result.mailLines) + "\r\n";
    if (text.write(trailer) != trailer.size() || !text.flush())
      throw GviaError(err::DiskOrNetwork, u"הכתיבה לקובץ %1 נכשלה: %2"_s.arg(textPath, text.errorString()));
    text.close();
  }
  refuseReplaced();

  // Packing: a standard zip holding the one text file under its own name, tested (-T) before
  // the text file may go.
  made.add(archivePath);
  const ProgramRun run = RunProgram(r.zipProgram, {u"-q"_s, u"-j"_s, u"-X"_s, u"-T"_s, archivePath, textPath},
                                    r.zipLimit);
  if (run.crashed || run.exitCode != 0 || QFileInfo(archivePath).size() == 0)
    throw GviaError(err::General, u"אריזת הקובץ %1 נכשלה (קוד יציאה %2). לא נשלח דבר.\n%3"_s.arg(
                                      archivePath)
                                      .arg(run.exitCode)
                                      .arg(run.output.trimmed()));

  // The copy: written beside its place and renamed over it, so the destination never holds a
  // half-copied archive.
  const QString copyPath = QDir(r.destFolder).filePath(archiveName);
  const QString partPath = copyPath + u".part"_s;
  QFile::remove(partPath);
  made.add(partPath);
  if (!QFile::copy(archivePath, partPath))
    throw GviaError(err::DiskOrNetwork, u"העתקת הקובץ לתיקייה %1 נכשלה."_s.arg(r.destFolder));
  if (QFileInfo::exists(copyPath) && !QFile::remove(copyPath))
    throw GviaError(err::DiskOrNetwork, u"לא ניתן להחליף את הקובץ %1."_s.arg(copyPath));
  if (!QFile::rename(partPath, copyPath))
    throw GviaError(err::DiskOrNetwork, u"העתקת הקובץ לתיקייה %1 נכשלה."_s.arg(r.destFolder));
  made.add(copyPath);

  SendRecord record;
  record.info.advMisrad = r.sender.office;
  record.info.advNum = r.sender.lawyer;
  record.info.sealedPass = r.sender.secret.isEmpty() ? stored.sealedPass : store.seal(r.sender.secret);
  record.info.shedurDate = header.shedurDate;
  record.info.shedurTime = header.shedurTime;
  record.info.seduriNum = number3(seduri);
  record.info.shetatIsof = header.shetatIsof;
  record.info.betTokhnaNum = r.sender.software;
  record.info.lakohBank = r.lakohNum;
  record.info.folderToSend = r.destFolder;
  record.seduri = seduri;
  record.office = office;
  record.fileName = archiveName;
  record.sendDate = r.delta ? r.rangeEnd : r.workDate;
  // A full send chooses its files by hand: the next DELTA still starts where the last one ended.
  record.info.deltaUntil = r.delta ? r.deltaUntil : stored.deltaUntil;
  record.info.deltaRow = r.delta ? r.deltaRow : stored.deltaRow;
  record.sendTime = r.now;
  record.delta = r.delta;
  RecordSend(r.bplPath, record);
  made.keep();

  result.revaluationWarnings = gathered.revaluationWarnings;
  result.leftOut = gathered.leftOut;
  result.archivePath = archivePath;
  result.copyPath = copyPath;
  return result;
}

}  // namespace gvia
