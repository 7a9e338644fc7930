#include "comm/mail/MailIntake.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QMap>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>

#include "comm/mail/MailEvents.h"
#include "comm/mail/MailRecordReader.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/Recordset.h"
#include "core/data/SteppedImport.h"
#include "core/errors/CrashPoint.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"
#include "core/results/SettingsLoaders.h"
#include "formats/MailLayouts.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

Database kont() { return Database::open(ctx().paths.KontMdbPath); }

// The archiver gets this long for one archive.
constexpr std::chrono::minutes kArjLimit{5};

// A preparation waits this long for one that runs at another workstation.
constexpr int kPreparationWaitMs = 3000;

// The preparation copies and unpacks each archive in a work folder of its own in the receiving
// folder, so that nothing reaches the receiving folder half written. A work folder still there
// when no preparation runs was left by one cut short (a killed program, a power cut).
const QString kWorkFolderPrefix = u".unpack-"_s;

// Held by the preparation while it runs, by one workstation at a time.
QString preparationLockPath(const MailFolders& f) { return f.rcv + u"/.prepare.lock"_s; }

void removeWorkFolders(const QString& rcv) {
  for (const QString& name :
       QDir(rcv).entryList({kWorkFolderPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot))
    RemoveFolderTree(rcv + u'/' + name);
}

QStringList filesOf(const QString& folder, const std::function<bool(const QString&)>& keep) {
  QStringList names;
  if (folder.isEmpty()) return names;
  for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
    if (keep(name)) names << name;
  return names;
}

// Compared a piece at a time: neither file is ever held whole.
bool sameBytes(const QString& a, const QString& b) {
  QFile fa(a);
  QFile fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
  constexpr qint64 kPiece = 1 << 16;
  while (!fa.atEnd())
    if (fa.read(kPiece) != fb.read(kPiece)) return false;
  return true;
}

QString threeDigits(int n) { return QString::number(n).rightJustified(3, u'0'); }

// Removes a file even when it is read-only, a link as a link; false when it stays.
bool removeFile(const QString& path) { return RemoveOwnEntry(path); }

// Moves a file into a folder under its own name. A file of that name already there is kept
// under a dated name when its contents differ. A file that is gone (another workstation moved
// it meanwhile) is no move to make: false, and the folder is left as it is.
bool moveInto(const QString& path, const QString& folder) {
  if (!QFileInfo::exists(path)) return false;
  MakeFolderPath(folder);
  const QString target = folder + u'/' + QFileInfo(path).fileName();
  QString kept;
  if (QFileInfo::exists(target)) {
    if (sameBytes(path, target)) return removeFile(path);
    // The comparison fails too when the file went while it was read.
    if (!QFileInfo::exists(path)) return false;
    kept = target + u'.' + QDateTime::currentDateTime().toString(u"yyyyMMddHHmmsszzz"_s);
    if (!QFile::rename(target, kept)) return false;
  }
  if (QFile::rename(path, target)) return true;
  if (QFile::copy(path, target) && sameBytes(path, target) && removeFile(path)) return true;
  // The file went after all: the copy set aside is the one of that name again.
  if (!kept.isEmpty() && !QFileInfo::exists(path) && !QFileInfo::exists(target)) QFile::rename(kept, target);
  return false;
}

// The lawyer's mail files waiting in the receiving folder, by their names in small letters.
QHash<QString, QString> waitingByName(const QString& rcv, const QString& lawyer) {
  QHash<QString, QString> waiting;
  for (const QString& name : lawyerMailFiles(rcv, lawyer)) waiting.insert(name.toLower(), name);
  return waiting;
}

// Whether a member of an archive counts as taken in, by its name: HAK_F records its number and
// the office has not reached its 999 (after 999 an office numbers again from 001, and until its
// reset such a file is new mail, not the one read before). Only for an archive unpacked before
// (unpackedBefore): another archive of a number taken in may bring the office's next numbering.
bool takenIn(const MailFileName& n) {
  return HakFHas(n.lawyer, n.office, n.mis) && (n.mis == u"999"_s || !HakFHas(n.lawyer, n.office, u"999"_s));
}

// The office's last number in HAK_F is the file's: no next numbering reaches it before the
// office's 999 has come.
bool officesLast(const MailFileName& n) {
  return kont()
             .scalar(u"SELECT MAX(MIS) FROM HAK_F WHERE NAME = ? AND LISHKA = ?"_s, {n.lawyer, n.office})
             .toString()
             .trimmed() == n.mis;
}

// What the archive folder keeps under the name of a file delivered again (the file taken in,
// the archive unpacked): the same bytes, other ones, or nothing.
enum class Kept { Same, Other, None };
Kept keptInOld(const QString& path) {
  const QString kept = mailFolders().old + u'/' + QFileInfo(path).fileName();
  if (!QFileInfo::exists(kept)) return Kept::None;
  return sameBytes(path, kept) ? Kept::Same : Kept::Other;
}

// Whether this very archive (`n` its name) was unpacked before: the archive folder keeps it with
// the same bytes; when it keeps nothing of that name, whether it is the office's last number.
bool unpackedBefore(const QString& archivePath, const MailFileName& n) {
  const Kept kept = keptInOld(archivePath);
  return kept == Kept::Same || (kept == Kept::None && officesLast(n));
}

// What a mail file waiting in the receiving folder is, told by what is recorded of it: its
// contents against those taken in under its number, never its number alone.
enum class Waiting {
  New,   // HAK_F does not record its number
  Copy,  // the very file taken in under its number
  // Another file of a number HAK_F records: once an office has sent 998 files, its next
  // numbering's 001, 002 … come, with its 999 or before it. It waits for the office's 999 and
  // its reset, and is never moved away unread as taken in.
  NextNumbering,
};
Waiting waitingKind(const MailFileName& n, const QString& path) {
  if (!HakFHas(n.lawyer, n.office, n.mis)) return Waiting::New;
  // The contents taken in under the name are recorded (MAIL_TAKEN); the file taken in is kept
  // in the archive folder under its name.
  const QString name = mailFileNameOf(n.lawyer, n.mis.toInt(), n.office.toInt());
  QString digest;
  try {
    digest = FileDigest(path);
  } catch (const GviaError&) {
    return Waiting::NextNumbering;  // unreadable: nothing tells it is the file taken in
  }
  if (MailTakenOn(u'H', digest, name)) return Waiting::Copy;
  const Kept kept = keptInOld(path);
  if (kept == Kept::Same) return Waiting::Copy;
  // Other contents than those recorded, or kept, under its name: not the file taken in.
  if (kept == Kept::Other ||
      kont().scalar(u"SELECT 1 FROM MAIL_TAKEN WHERE KIND = 'H' AND NAME = ? LIMIT 1"_s, {name}).isValid())
    return Waiting::NextNumbering;
  // Nothing is recorded of the contents taken in (a number taken in before they were, or
  // stepped over): the office's last number is that file; a lower one may be of the next
  // numbering.
  return officesLast(n) ? Waiting::Copy : Waiting::NextNumbering;
}

// What the archiver lists of an archive.
struct ArchiveListing {
  ProgramRun run;
  QList<ArchiveMember> members;
  bool ok() const { return !run.crashed && run.exitCode == 0; }
};

ArchiveListing listArchive(const QString& arj, const QString& path) {
  ArchiveListing listing;
  listing.run = RunProgram(arj, {u"v"_s, path}, kArjLimit);
  if (listing.ok()) listing.members = archiveMembersInListing(listing.run.output);
  return listing;
}

// The archiver's exit codes that say the archive itself is damaged: a broken header (2), a
// packed file that fails its check (3), no archive at all (9). Any other failure (a full disk,
// a file that cannot be opened, the time limit) may pass, and the archive is tried again.
bool archiveDamaged(const ProgramRun& run) {
  return !run.crashed && (run.exitCode == 2 || run.exitCode == 3 || run.exitCode == 9);
}

}  // namespace

MailFolders mailFolders() {
  const Paths& p = ctx().paths;
  const QString rcv = p.KontDirPath + u"/Rcv"_s;
  return {p.MailInPath, rcv, rcv + u"/Old"_s, rcv + u"/Damaged"_s};
}

KontInform ReadKontInform() {
  KontInform inform;
  const Recordset r = kont().query(u"SELECT OD_NUM, NAME, LASTMAIL_DT, HAKAMA FROM INFORM ORDER BY rowid LIMIT 1"_s);
  if (r.recordCount() == 0) return inform;
  inform.exists = true;
  inform.odNum = r.text(u"OD_NUM"_s).trimmed();
  inform.name = r.text(u"NAME"_s);
  inform.lastMailDate = r.text(u"LASTMAIL_DT"_s);
  inform.hakamaDone = r.text(u"HAKAMA"_s) == u"*"_s;
  return inform;
}

bool AnyMailTakenIn() { return kont().scalar(u"SELECT 1 FROM HAK_F LIMIT 1"_s).isValid(); }

void SetHakamaDone() {
  kont().exec(u"UPDATE INFORM SET HAKAMA = '*' WHERE rowid = (SELECT rowid FROM INFORM ORDER BY rowid LIMIT 1)"_s);
}

QStringList lawyerArchives(const QString& folder, const QString& lawyer) {
  return filesOf(folder, [&](const QString& name) {
    const auto n = parseMailArchiveName(name);
    return n && n->lawyer == lawyer;
  });
}

QStringList lawyerMailFiles(const QString& folder, const QString& lawyer) {
  return filesOf(folder, [&](const QString& name) {
    const auto n = parseMailFileName(name);
    return n && n->lawyer == lawyer;
  });
}

bool HakFHas(const QString& lawyer, const QString& office, const QString& mis) {
  return kont()
      .scalar(u"SELECT 1 FROM HAK_F WHERE NAME = ? AND LISHKA = ? AND MIS = ? LIMIT 1"_s, {lawyer, office, mis})
      .isValid();
}

QStringList OrderMail(const QString& lawyer) {
  QMap<std::pair<int, int>, QString> present;
  for (const QString& name : lawyerMailFiles(mailFolders().rcv, lawyer)) {
    const MailFileName n = *parseMailFileName(name);
    const std::pair<int, int> key{n.office.toInt(), n.mis.toInt()};
    if (key.first == 0 || key.second == 0 || present.contains(key)) continue;
    present.insert(key, name);
  }
  return present.values();
}

bool MoveToOld(const QString& path) { return moveInto(path, mailFolders().old); }

QStringList archiveMembers(const QString& archivePath) {
  const QString arj = FindProgram(u"arj"_s);
  if (arj.isEmpty()) throw GviaError(err::FileNotFound, u"תוכנית הפריסה arj לא נמצאה"_s);
  const ArchiveListing listing = listArchive(arj, archivePath);
  if (!listing.ok())
    throw GviaError(err::General,
                    u"הארכיון %1 לא נפתח (קוד יציאה %2)"_s.arg(QFileInfo(archivePath).fileName())
                        .arg(listing.run.exitCode));
  QStringList names;
  for (const ArchiveMember& member : listing.members) names << member.name;
  return names;
}

QList<ArchiveMember> archiveMembersInListing(const QString& listing) {
  static const QRegularExpression member(u"^\\d{3}\\) (.+)$"_s);
  // The line after a member's name: the archiver's version, the host, the size unpacked and
  // the size packed, and more.
  static const QRegularExpression sizes(u"^\\s*\\d+\\s+\\S+\\s+(\\d{1,15})\\s+\\d+\\s"_s);
  const QStringList lines = listing.split(u'\n');
  QList<ArchiveMember> members;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QRegularExpressionMatch m = member.match(lines[i]);
    if (!m.hasMatch()) continue;
    ArchiveMember entry{m.captured(1).trimmed()};
    const QRegularExpressionMatch size =
        i + 1 < lines.size() ? sizes.match(lines[i + 1]) : QRegularExpressionMatch();
    if (size.hasMatch()) entry.size = size.captured(1).toLongLong();
    members << entry;
  }
  return members;
}

QStringList archivesWithNewMail(const QString& lawyer) {
  const MailFolders f = mailFolders();
  const QString arj = FindProgram(u"arj"_s);
  const QHash<QString, QString> waiting = waitingByName(f.rcv, lawyer);
  QStringList fresh;
  for (const QString& folder : {f.mailIn, f.rcv}) {
    for (const QString& name : lawyerArchives(folder, lawyer)) {
      ArchiveListing listing;
      try {
        if (!arj.isEmpty()) listing = listArchive(arj, folder + u'/' + name);
      } catch (const GviaError&) {
        // Not listed: the preparation tells why.
      }
      bool isNew = !listing.ok();
      const bool unpacked = listing.ok() && unpackedBefore(folder + u'/' + name, *parseMailArchiveName(name));
      for (const ArchiveMember& member : listing.members) {
        const std::optional<MailFileName> n = parseMailFileName(member.name);
        if (n && n->lawyer == lawyer && !waiting.contains(member.name.toLower()) && !(unpacked && takenIn(*n)))
          isNew = true;
      }
      if (isNew) fresh << name;
    }
  }
  return fresh;
}

void RemoveUnpackLeftovers() {
  const MailFolders f = mailFolders();
  if (f.rcv.isEmpty() || !QFileInfo(f.rcv).isDir()) return;
  FileLock preparing(preparationLockPath(f));
  if (!preparing.take(FileLock::Mode::Exclusive, 0))
    return;  // a preparation runs: its folders are no leftovers
  removeWorkFolders(f.rcv);
}

MailPrepareResult PrepareMail(const QString& lawyer) {
  const MailFolders f = mailFolders();
  MakeFolderPath(f.rcv);
  FileLock preparing(preparationLockPath(f));
  if (!preparing.take(FileLock::Mode::Exclusive, kPreparationWaitMs))
    throw GviaError(err::General, u"תחנה אחרת מכינה כעת את הדואר לקליטה. יש לנסות שוב כשתסיים."_s);
  removeWorkFolders(f.rcv);
  // Each archive leaves the incoming folder only once its copy is in the receiving folder. The
  // copy is made in a work folder and renamed into place whole.
  for (const QString& name : lawyerArchives(f.mailIn, lawyer)) {
    const QString source = f.mailIn + u'/' + name;
    const QString target = f.rcv + u'/' + name;
    QTemporaryDir work(f.rcv + u'/' + kWorkFolderPrefix + u"XXXXXX"_s);
    const QString copy = work.path() + u'/' + name;
    if (!work.isValid() || !QFile::copy(source, copy) || !sameBytes(source, copy) ||
        (QFileInfo::exists(target) && !removeFile(target)) || !QFile::rename(copy, target))
      throw GviaError(err::General, u"העתקת הארכיון %1 לתיקיית הקליטה נכשלה"_s.arg(name));
    crashPoint("prepare:archive-copied");
    removeFile(source);
  }
  MailPrepareResult result;
  const QStringList archives = lawyerArchives(f.rcv, lawyer);
  if (archives.isEmpty()) return result;
  const QString arj = FindProgram(u"arj"_s);
  if (arj.isEmpty()) throw GviaError(err::FileNotFound, u"הדואר לא נפתח כראוי ,ודא שתוכנית arj מותקנת"_s);
  for (const QString& name : archives) {
    const QString path = f.rcv + u'/' + name;
    // A damaged archive is asked for again; until then it is set aside, so that no later
    // preparation offers it, and it is listed with the refused files.
    const auto setAside = [&](const QString& message) {
      result.damaged << message;
      RecordRefusedArchive(name, message);
      if (!moveInto(path, f.damaged))
        result.failures << u"%1: לא ניתן להעביר את הארכיון הפגום לתיקייה %2"_s.arg(name, f.damaged);
    };
    const auto failed = [&](const ProgramRun& run) {
      if (archiveDamaged(run))
        setAside(
            u"הארכיון %1 פגום ולא נפתח (קוד יציאה %2). יש לבקש אותו שוב מלשכת ההוצאה לפועל."_s.arg(name).arg(
                run.exitCode));
      else
        result.failures << u"%1 (קוד יציאה %2)"_s.arg(name).arg(run.exitCode);
    };
    // A member larger than any mail file is none (a few kilobytes of archive can unpack to
    // gigabytes of blanks): the archive is not unpacked, and is asked for again.
    const auto tooLarge = [&](const QString& member) {
      setAside(
          u"הארכיון %1 לא נפתח: הקובץ %2 שבו גדול מ-%3 מגה-בתים, ואין קובץ דואר גדול כל כך. יש לבקש אותו שוב "
          u"מלשכת ההוצאה לפועל."_s.arg(name, member)
              .arg(kMailFileLimit >> 20));
    };
    try {
      const ArchiveListing listing = listArchive(arj, path);
      if (!listing.ok()) {
        failed(listing.run);
        continue;
      }
      QStringList wanted;
      QString large;
      for (const ArchiveMember& member : listing.members) {
        const auto n = parseMailFileName(member.name);
        if (n && n->lawyer == lawyer) {
          wanted << member.name;
          if (member.size > kMailFileLimit && large.isEmpty()) large = member.name;
        } else {
          result.refusedMembers << name + u": "_s + member.name;
        }
      }
      if (!large.isEmpty()) {
        tooLarge(large);
        continue;
      }
      wanted.removeDuplicates();
      // The archive is unpacked into a folder of its own: nothing of it reaches the receiving
      // folder unless all of it came out, and a file waiting there is never written over.
      bool allOut = true;
      if (!wanted.isEmpty()) {
        QTemporaryDir unpack(f.rcv + u'/' + kWorkFolderPrefix + u"XXXXXX"_s);
        if (!unpack.isValid())
          throw GviaError(err::General, u"לא ניתן ליצור תיקייה זמנית בתיקייה %1"_s.arg(f.rcv));
        QStringList args{u"e"_s, u"-y"_s, path, unpack.path() + u'/'};
        args << wanted;
        const ProgramRun run = RunProgram(arj, args, kArjLimit);
        if (run.crashed || run.exitCode != 0) {
          failed(run);
          continue;
        }
        crashPoint("prepare:unpacked");
        // The sizes come out as listed (the archiver stops at the size it lists); should a
        // listing ever say less, the files as written are held to the same limit.
        const auto unpackedLarge = std::find_if(wanted.cbegin(), wanted.cend(), [&](const QString& member) {
          return QFileInfo(unpack.path() + u'/' + member).size() > kMailFileLimit;
        });
        if (unpackedLarge != wanted.cend()) {
          tooLarge(*unpackedLarge);
          continue;
        }
        const QHash<QString, QString> waiting = waitingByName(f.rcv, lawyer);
        for (const QString& member : wanted) {
          const QString unpacked = unpack.path() + u'/' + member;
          const QString there = waiting.value(member.toLower());
          if (!there.isEmpty()) {
            if (!sameBytes(unpacked, f.rcv + u'/' + there)) result.keptWaiting << there;
          } else if (QFileInfo::exists(unpacked) && QFile::rename(unpacked, f.rcv + u'/' + member)) {
            result.extracted << member;
            crashPoint("prepare:member-moved");
          } else {
            allOut = false;
            result.failures << u"%1: הקובץ %2 לא נפתח"_s.arg(name, member);
          }
        }
      }
      if (!allOut) continue;  // tried again at the next preparation
      ++result.archives;
      ForgetRefusedMail(name);
      // Its files are out: the archive is kept with the mail taken in and not offered again.
      if (!MoveToOld(path)) result.failures << u"%1: לא ניתן להעביר את הארכיון לתיקייה %2"_s.arg(name, f.old);
    } catch (const GviaError& e) {
      result.failures << name + u": "_s + e.description();
    }
  }
  return result;
}

int CleanUpArchives(const QString& lawyer) {
  const MailFolders f = mailFolders();
  int removed = 0;
  for (const QString& name : lawyerArchives(f.rcv, lawyer)) {
    const QString path = f.rcv + u'/' + name;
    try {
      // An archive not unpacked before may bring the office's next numbering.
      bool allIn = unpackedBefore(path, *parseMailArchiveName(name));
      for (const QString& member : archiveMembers(path)) {
        const auto n = parseMailFileName(member);
        // After an office's 999 a file of a number read before is new mail, not taken in.
        if (n && n->lawyer == lawyer && !takenIn(*n)) allIn = false;
      }
      if (allIn && removeFile(path)) ++removed;
    } catch (const GviaError&) {
      // An archive that cannot be listed stays for the next preparation.
    }
  }
  return removed;
}

IntakeRun AutoMail(const QString& lawyer, const QList<IntakeEntry>& entries,
                   const std::function<void(int, int, const QString&)>& fileProgress,
                   const std::function<void(int, int)>& lineProgress) {
  IntakeRun run;
  const MailFolders f = mailFolders();
  // Each mail file is taken in whole in a transaction of its own; a long run of them lets the
  // other workstations in between.
  RunPauses pauses;
  for (int i = 0; i < entries.size(); ++i) {
    const IntakeEntry& entry = entries[i];
    if (fileProgress) fileProgress(i, int(entries.size()), entry.name);
    if (!entry.selected) continue;
    const std::optional<MailFileName> n = parseMailFileName(entry.name);
    if (!n || n->lawyer != lawyer) continue;
    const QString path = f.rcv + u'/' + entry.name;
    const Waiting kind = waitingKind(*n, path);
    if (kind == Waiting::Copy) {
      if (MoveToOld(path)) run.moved << entry.name;
    } else if (kind == Waiting::NextNumbering) {
      run.waitingReset << entry.name;
    } else if (n->mis != u"001"_s && !HakFHas(lawyer, n->office, threeDigits(n->mis.toInt() - 1))) {
      run.passedOver << PassedOverFile{entry.name, mailFileNameOf(lawyer, n->mis.toInt() - 1, n->office.toInt())};
    } else {
      const MailReadResult r = ReadMailFile(path, QFileInfo(path).lastModified().date(), lineProgress);
      pauses.afterTransaction();
      if (r.status == MailReadStatus::TakenIn) {
        run.takenIn << entry.name;
        AddKeptOut(run.keptOut, r.keptOut);
        if (r.readBefore) run.readAgain << r.message;
        MoveToOld(path);
      } else if (r.status == MailReadStatus::AlreadyTakenIn) {
        // Another workstation took it in meanwhile, and has moved it, or will.
        if (MoveToOld(path)) run.moved << entry.name;
      } else {
        run.refused << r;
        run.refusedNames << entry.name;
      }
    }
    if (n->mis == u"999"_s && !run.atLimit.contains(n->office)) run.atLimit << n->office;
  }
  return run;
}

void ApplyWorkMode(const std::function<void(int, int)>& progress) {
  LoadWorkModeSettings();
  if (ctx().office.ByIdList) MarkTikimNotInIdList(progress);
  if (ctx().office.ByLishkaList) MarkTikimNotInLishkaList(progress);
}

namespace {

// Whether a file of a number the office has recorded, waiting while its 999 has not come, is of
// the office's next numbering: only when its numbering really turns, that is when the file,
// counted after 999, stands nearer the office's highest number received than its own number
// stands below it (highest 995, a waiting 002). A lower number far below the highest (a late
// copy of a number stepped over, a converted office's file sent again) is no next numbering.
bool ofNextNumbering(int highest, int mis) { return mis + 999 - highest < highest - mis; }

}  // namespace

QStringList MissingFiles(const QString& lawyer, const QStringList& orderedMail) {
  // The waiting files of each office as places in its sequence, ascending: the number of a file
  // of the numbering being received, 999 more for one of the next numbering while the office's
  // 999 has not come. A copy of a file taken in is no waiting file.
  const MailFolders f = mailFolders();
  struct Office {
    bool turned = false;  // its 999 came: it counts again from 001
    int highest = 0;      // the highest number received or stepped over (while it has not turned)
    QList<int> places;
  };
  QMap<int, Office> offices;
  const auto officeOf = [&](const QString& office) -> Office& {
    const auto found = offices.find(office.toInt());
    if (found != offices.end()) return *found;
    Office& o = offices[office.toInt()];
    o.turned = HakFHas(lawyer, office, u"999"_s);
    if (!o.turned) {
      const QVariant highest =
          kont().scalar(u"SELECT MAX(MIS) FROM HAK_F WHERE NAME = ? AND LISHKA = ?"_s, {lawyer, office});
      if (!highest.isNull()) o.highest = highest.toString().trimmed().toInt();
    }
    return o;
  };
  for (const QString& name : orderedMail) {
    const std::optional<MailFileName> n = parseMailFileName(name);
    if (!n || n->lawyer != lawyer || n->office.toInt() == 0 || n->mis.toInt() == 0) continue;
    const Waiting kind = waitingKind(*n, f.rcv + u'/' + name);
    if (kind == Waiting::Copy) continue;
    Office& o = officeOf(n->office);
    const int mis = n->mis.toInt();
    const bool next = kind == Waiting::NextNumbering && !o.turned && ofNextNumbering(o.highest, mis);
    o.places << mis + (next ? 999 : 0);
  }
  QStringList missing;
  for (auto it = offices.begin(); it != offices.end(); ++it) {
    Office& o = it.value();
    std::sort(o.places.begin(), o.places.end());
    // From the last number received, so that no number received or stepped over is named; an
    // office that numbers again after 999 starts from nothing.
    int expected = o.highest;
    for (const int place : o.places) {
      for (int k = expected + 1; k < place; ++k)
        missing << mailFileNameOf(lawyer, k > 999 ? k - 999 : k, it.key(), u'A');
      expected = std::max(expected, place);
    }
  }
  return missing;
}

QString WriteMissingList(const QString& lawyer, const QStringList& missing) {
  const QString folder = QFileInfo(ctx().paths.LocalMdbPath).absolutePath();
  const QString path = folder + u'/' + lawyer + u"mis.txt"_s;
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    throw GviaError(err::General, u"לא ניתן לכתוב את הקובץ %1"_s.arg(path));
  for (const QString& name : missing) file.write(name.toLatin1() + "\r\n");
  return path;
}

ManualResult ManualMail(const QString& fileName, const QDate& mailDate) {
  ManualResult result;
  const KontInform inform = ReadKontInform();
  if (!inform.exists) {
    result.outcome = ManualOutcome::NoLawyer;
    return result;
  }
  const std::optional<MailFileName> n = parseMailFileName(fileName);
  if (!n) return result;  // NotFound: no mail file has that name
  // The name is typed in any case; the file keeps the case it came with.
  QString path = mailFolders().rcv + u'/' + fileName;
  for (const QString& name : lawyerMailFiles(mailFolders().rcv, n->lawyer))
    if (name.compare(fileName, Qt::CaseInsensitive) == 0) path = mailFolders().rcv + u'/' + name;
  if (HakFHas(n->lawyer, n->office, n->mis)) {
    // Only the very file taken in is moved away as such; a missing one has nothing to tell.
    if (QFileInfo::exists(path) && waitingKind(*n, path) == Waiting::NextNumbering) {
      result.outcome = ManualOutcome::AtLimit;
      return result;
    }
    result.outcome = ManualOutcome::AlreadyTakenIn;
    if (QFileInfo::exists(path)) result.moved = MoveToOld(path);
    return result;
  }
  if (!QFileInfo::exists(path)) return result;
  if (n->mis != u"001"_s && !HakFHas(n->lawyer, n->office, threeDigits(n->mis.toInt() - 1))) {
    result.outcome = ManualOutcome::OutOfSequence;
    return result;
  }
  result.outcome = ManualOutcome::Read;
  result.read = ReadMailFile(path, mailDate);
  result.moved = result.read.status == MailReadStatus::TakenIn && MoveToOld(path);
  return result;
}

QList<OfficeLast> GetLastMisFromLishka() {
  QList<OfficeLast> list;
  const Recordset r = kont().query(u"SELECT LISHKA, MAX(MIS) FROM HAK_F GROUP BY LISHKA ORDER BY LISHKA"_s);
  for (const QVariantList& row : r.rows()) list << OfficeLast{row.value(0).toString(), row.value(1).toString()};
  return list;
}

bool StepBackOffice(const QString& lawyer, const QString& office, const QString& mis) {
  return kont().exec(u"DELETE FROM HAK_F WHERE NAME = ? AND LISHKA = ? AND MIS = ?"_s, {lawyer, office, mis}) > 0;
}

bool StepForwardOffice(const QString& lawyer, const QString& office, const QString& mis) {
  const int number = mis.toInt();
  if (number < 1 || number >= 999 || !HakFHas(lawyer, office, mis)) return false;
  const QString next = threeDigits(number + 1);
  if (HakFHas(lawyer, office, next)) return false;
  kont().exec(u"INSERT INTO HAK_F (NAME, LISHKA, MIS, SIMON) VALUES (?, ?, ?, '*')"_s, {lawyer, office, next});
  return true;
}

namespace {

// Removes the files of a folder whose extension is A or H followed by the office (any office
// when it is empty), except those named in `keep` (by their names in small letters), which are
// listed in `kept` with their folder.
void removeMailOf(const QString& folder, const QString& office, QStringList& failures,
                  const QSet<QString>& keep = {}, QStringList* kept = nullptr) {
  if (folder.isEmpty() || !QDir(folder).exists()) return;
  static const QRegularExpression mailName(u"\\.[AaHh](\\d{2})$"_s);
  for (const QString& name : QDir(folder).entryList(QDir::Files)) {
    const QRegularExpressionMatch m = mailName.match(name);
    if (!m.hasMatch() || (!office.isEmpty() && m.captured(1) != office)) continue;
    if (keep.contains(name.toLower())) {
      if (kept) *kept << QDir::toNativeSeparators(folder + u'/' + name);
      continue;
    }
    if (!removeFile(folder + u'/' + name)) failures << folder + u'/' + name;
  }
}

// The office's mail (every office's, for an empty office) not yet taken in, by folder, as names
// in small letters: mail files waiting
// in the receiving folder, archives not yet unpacked (in the incoming and the receiving folder),
// and in the archive folder the archives of the mail files still waiting. Read before the reset
// removes the rows that tell them from the mail taken in.
struct MailNotTakenIn {
  QSet<QString> mailIn, rcv, old;
};
MailNotTakenIn mailNotTakenIn(const MailFolders& f, const QString& office) {
  MailNotTakenIn result;
  const auto ofOffice = [&](const MailFileName& n) { return office.isEmpty() || n.office == office; };
  // An archive not unpacked before may bring the office's next numbering.
  const auto pendingArchive = [&](const QString& folder, const QString& name) {
    const std::optional<MailFileName> n = parseMailArchiveName(name);
    return n && ofOffice(*n) && (!takenIn(*n) || !unpackedBefore(folder + u'/' + name, *n));
  };
  const auto files = [](const QString& folder) {
    return folder.isEmpty() ? QStringList() : QDir(folder).entryList(QDir::Files);
  };
  for (const QString& name : files(f.mailIn))
    if (pendingArchive(f.mailIn, name)) result.mailIn.insert(name.toLower());
  for (const QString& name : files(f.rcv)) {
    if (pendingArchive(f.rcv, name)) result.rcv.insert(name.toLower());
    const std::optional<MailFileName> n = parseMailFileName(name);
    if (!n || !ofOffice(*n) || waitingKind(*n, f.rcv + u'/' + name) == Waiting::Copy) continue;
    result.rcv.insert(name.toLower());
    result.old.insert(mailFileNameOf(n->lawyer, n->mis.toInt(), n->office.toInt(), u'A').toLower());
  }
  return result;
}

}  // namespace

ResetResult ResetOfficeNumbering(const QString& lawyer, const QString& office, const ResetOptions& options) {
  ResetResult result;
  result.reached999 = HakFHas(lawyer, office, u"999"_s);
  if (!result.reached999) return result;
  const MailFolders f = mailFolders();
  const MailNotTakenIn keep = mailNotTakenIn(f, office);
  const Database db = kont();
  {
    Transaction tx(db, Transaction::Mode::Immediate);
    if (options.numbering)
      result.hakFRows = db.exec(u"DELETE FROM HAK_F WHERE NAME = ? AND LISHKA = ?"_s, {lawyer, office});
    if (options.events) result.avRows = db.exec(u"DELETE FROM AV WHERE LISHKA = ?"_s, {office});
    tx.commit();
  }
  if (options.mailIn) removeMailOf(f.mailIn, office, result.failures, keep.mailIn, &result.kept);
  if (options.rcv) removeMailOf(f.rcv, office, result.failures, keep.rcv, &result.kept);
  if (options.old) removeMailOf(f.old, office, result.failures, keep.old, &result.kept);
  return result;
}

ResetResult ResetWholeMail() {
  ResetResult result;
  const MailFolders f = mailFolders();
  // HAK_F keeps its rows, so mail not yet taken in is what the next intake waits for: it stays.
  const MailNotTakenIn keep = mailNotTakenIn(f, {});
  removeMailOf(f.rcv, {}, result.failures, keep.rcv, &result.kept);
  removeMailOf(f.old, {}, result.failures, keep.old, &result.kept);
  removeMailOf(ctx().paths.KontDirPath + u"/Snd/Old"_s, {}, result.failures);
  removeMailOf(f.mailIn, {}, result.failures, keep.mailIn, &result.kept);
  removeMailOf(ctx().paths.MailOutPath, {}, result.failures);
  return result;
}

namespace {

// Held by a build from full dumps while it runs, by one workstation at a time. It goes with the
// program that holds it however that ends, so a killed build leaves nothing to clear.
QString dumpBuildLockPath() { return ctx().paths.KontDirPath + u"/.hakama.lock"_s; }

// A dump that another workstation is building, or built, while this one was on its way.
struct BuiltElsewhere {
  MailReadStatus status;
  QString message;
};

QString builtOnMessage(const QString& path, const QDate& built) {
  return u"הקובץ %1 כבר נקלט בהקמה ב-%2, ולא נקרא שוב."_s.arg(path, built.toString(u"dd/MM/yyyy"_s));
}

// A dump built before stores, read again, the lines keep-out left out of it then
// (MailNumbersToReadAgain) of the files keep-out takes now, in one transaction, and says which:
// what its build stored stays as it was stored. A dump of which nothing was left out, or none of
// whose files left out keep-out takes yet, is passed over as built.
DumpResult readKeptOutAgain(const Database& db, MailLineReader& in, int total, const QString& path,
                            const QString& digest, const QDate& built,
                            const std::function<void(int, int)>& lineProgress) {
  DumpResult dump;
  dump.path = path;
  dump.status = MailReadStatus::AlreadyTakenIn;
  dump.message = builtOnMessage(path, built);
  if (const std::optional<QSet<QString>> noted = MailKeptOutBefore(db, u'D', {}, digest);
      noted && noted->isEmpty())
    return dump;
  MailRecordReader reader(db);  // attaches the proceedings database before the transaction
  reader.MailOffice = QFileInfo(path).fileName().right(2);
  LoadWorkModeSettings();
  Transaction tx(db, Transaction::Mode::Immediate);
  const QString dumpName = QFileInfo(path).fileName();
  const QSet<QString> readAgain = MailNumbersToReadAgain(db, reader, in, u'D', {}, digest, dumpName);
  if (readAgain.isEmpty()) {
    // A dump built before the notes were kept, of which no file is missing: noted so.
    NoteMailKeptOut(db, u'D', {}, digest, {});
    tx.commit();
    return dump;
  }
  QByteArray line;
  std::optional<KeepOutFilter> keepOut;
  if (KeepOutApplies(db)) {
    TikimToZociFromMail zoci(db);
    in.rewind();
    while (in.next(line)) zoci.add(line);
    keepOut.emplace(db);
  }
  QMap<QString, int> stored;
  in.rewind();
  in.next(line);  // START
  for (int lineNo = 1; lineNo <= total; ++lineNo) {
    if (!in.next(line)) throw GviaError(err::General, u"הקובץ %1 השתנה בזמן הקריאה"_s.arg(path));
    if (line.startsWith("END")) continue;
    const QString number = mailLineFileNumber(line);
    if (readAgain.contains(number) && (!keepOut || keepOut->takes(number))) {
      reader.ReadMailLine(line);
      NoteMailLineWarnings(db, dumpName, reader.MailOffice, {}, lineNo, kMailLineWidth, reader.lineProblems());
      ++stored[number];
      ++dump.lines;
    }
    if (lineProgress) lineProgress(lineNo, total);
  }
  // A dump built before the notes were kept is noted now, with what keep-out still leaves out.
  NoteMailKeptOut(db, u'D', {}, digest, keepOut ? keepOut->refused() : QStringList());
  tx.commit();
  if (dump.lines == 0) return dump;  // keep-out takes none of them yet
  dump.status = MailReadStatus::TakenIn;
  dump.message =
      u"הקובץ %1 כבר נקלט בהקמה ב-%2: נשמרו עתה רק %3 השורות שלא נקלטו אז "
      u"(תיקים שאינם שייכים ללקוח):\n%4"_s.arg(path, built.toString(u"dd/MM/yyyy"_s))
          .arg(dump.lines)
          .arg(FilesStoredAgain(stored));
  if (keepOut) dump.keptOut = keepOut->keptOutHeld();
  return dump;
}

}  // namespace

QList<DumpResult> BuildFromDumps(const QStringList& paths, const std::function<void(int, int)>& lineProgress,
                                 const std::function<void(int, int, const QString&)>& fileProgress) {
  QList<DumpResult> results;
  if (paths.isEmpty()) return results;
  FileLock building(dumpBuildLockPath());
  // A run refused whole names no dump of its own: none was read.
  DumpResult refused;
  try {
    if (!building.take(FileLock::Mode::Exclusive, 0))
      refused.message = u"תחנה אחרת מקימה כעת את התיקים מקבצי ההקמה. יש לנסות שוב כשתסיים."_s;
  } catch (const GviaError& e) {
    // What stands at the lock's name is said as it is: no other workstation is building.
    refused.message = e.description();
  }
  if (!refused.message.isEmpty()) return {refused};
  const Database db = kont();
  for (int index = 0; index < paths.size(); ++index) {
    const QString& path = paths[index];
    if (fileProgress) fileProgress(index, int(paths.size()), path);
    DumpResult dump;
    dump.path = path;
    int lineNo = 0;
    QString digest;
    try {
      // A dump is read a line at a time, in passes, so that no more than a line of it is held.
      MailLineReader in(path);
      digest = FileDigest(path);
      const MailLineReader::Ends ends = in.readEnds();
      if (ends.lines == 0 || !ends.first.startsWith("START")) {
        dump.status = MailReadStatus::NoStart;
        dump.message = u"הקובץ:"_s + path + u" לא תקין !(לא מופיע בו רשומת התחלה)"_s;
      } else if (ends.lines < 2 || !ends.last.startsWith("END")) {
        dump.status = MailReadStatus::NoEnd;
        dump.message = u"הקובץ:"_s + path + u" לא תקין !(לא מופיע בו רשומת סיום)"_s;
      } else if (const std::optional<QDate> built = MailTakenOn(u'D', digest)) {
        // A dump built whole before (picked again, under any name) would store its notices and
        // information items a second time: only what keep-out left out of it is read.
        dump = readKeptOutAgain(db, in, ends.lines - 1, path, digest, *built, lineProgress);
      } else {
        MailRecordReader reader(db);
        reader.MailOffice = QFileInfo(path).fileName().right(2);
        LoadWorkModeSettings();  // as the office saved it last, at whichever workstation
        const bool filter = KeepOutApplies(db);
        QByteArray line;
        // The writing counts the lines it keeps out.
        std::optional<KeepOutFilter> writing;
        if (filter) {
          Transaction tx(db, Transaction::Mode::Immediate);
          TikimToZociFromMail zoci(db);
          while (in.next(line)) zoci.add(line);
          tx.commit();
          writing.emplace(db);
        }
        const auto taken = [&](const QByteArray& text, std::optional<KeepOutFilter>& keepOut) {
          return !text.startsWith("END") && (!keepOut || keepOut->takes(mailLineFileNumber(text)));
        };
        // The lines after START, one by one, lineNo counting them.
        const auto nextLine = [&] {
          if (!in.next(line)) throw GviaError(err::General, u"הקובץ %1 השתנה בזמן הקריאה"_s.arg(path));
        };
        const int total = ends.lines - 1;
        const QString dumpName = QFileInfo(path).fileName();
        // A dump holds the whole office: it is written in steps, so the other workstations can
        // work meanwhile, and a build cut short goes on after the last line it wrote, when the
        // very same dump is read again. Another dump of that name starts from its first line,
        // and a build cut short before it no longer goes on: its place would skip lines that
        // this dump has written over.
        const QString named = u"HAKAMA %1 "_s.arg(QFileInfo(path).fileName());
        const QString import = named + digest;
        SteppedImport::forgetOthers(db, named, import);
        SteppedImport steps(db, import, {}, [&] {
          if (lineProgress) lineProgress(lineNo, total);
        });
        const int resumeAt = int(SteppedImport::resumeAt(db, import));
        // Each step makes sure, in its own transaction, that the dump is still not built and
        // that the position noted is where this build left it: another workstation building the
        // same dump would have noted one of its own.
        const auto stillOurs = [&](int writtenTo) {
          if (const std::optional<QDate> built = MailTakenOn(u'D', digest))
            throw BuiltElsewhere{MailReadStatus::AlreadyTakenIn, builtOnMessage(path, *built)};
          if (SteppedImport::resumeAt(db, import) != writtenTo)
            throw BuiltElsewhere{MailReadStatus::Failed,
                                 u"תחנה אחרת מקימה כעת את התיקים מהקובץ %1. ההקמה בתחנה זו נעצרה."_s.arg(path)};
        };
        in.rewind();
        in.next(line);  // START
        for (lineNo = 1; lineNo <= resumeAt && lineNo <= total; ++lineNo) {
          nextLine();
          // The files the part written before left out are told again, to be noted with the rest.
          if (writing && !line.startsWith("END")) writing->takes(mailLineFileNumber(line));
        }
        for (lineNo = resumeAt + 1; lineNo <= total; ++lineNo) {
          nextLine();
          if (steps.open()) stillOurs(lineNo - 1);
          // A field its column cannot hold is left empty (its line out, for a key date) and
          // named among the warnings, written in the step that writes the line.
          if (taken(line, writing)) {
            reader.ReadMailLine(line);
            NoteMailLineWarnings(db, dumpName, reader.MailOffice, {}, lineNo, kMailLineWidth, reader.lineProblems());
          }
          steps.setPosition(lineNo);
          steps.wrote();
        }
        lineNo = total;
        if (steps.open()) stillOurs(total);
        NoteMailTaken(db, u'D', QFileInfo(path).fileName(), digest);
        NoteMailKeptOut(db, u'D', {}, digest, writing ? writing->refused() : QStringList());
        steps.finish();
        dump.status = MailReadStatus::TakenIn;
        dump.lines = total;
        if (writing) dump.keptOut = writing->keptOutHeld();
      }
    } catch (const BuiltElsewhere& e) {
      dump.status = e.status;
      dump.message = e.message;
    } catch (const GviaError& e) {
      dump.status = MailReadStatus::Failed;
      dump.message = u"הקובץ: %1 לא נקלט: %2"_s.arg(path, e.description());
    }
    results << dump;
    if (dump.status != MailReadStatus::TakenIn && dump.status != MailReadStatus::AlreadyTakenIn) break;
  }
  return results;
}

}  // namespace gvia
