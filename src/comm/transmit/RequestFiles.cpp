#include "comm/transmit/RequestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <optional>

#include "comm/transmit/RequestRecordWriter.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/Recordset.h"
#include "core/errors/CrashPoint.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/files/Processes.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr std::chrono::minutes kArjLimit{5};

[[noreturn]] void fail(const QString& message) { throw GviaError(err::General, message); }

// How long a preparation waits for another workstation's preparation to end.
constexpr int kPrepareLockWaitMs = 3000;

// Held while the files of Snd are packed and sent on, by one workstation at a time: the
// archives are made in Snd under the request files' names, and a preparation removes what it
// takes for an archive left by a failed run before it packs. The lock lies beside Snd, whose
// files are all the office's requests.
QString preparationLockPath(const QString& snd) {
  return QFileInfo(snd).absolutePath() + u"/.snd-prepare.lock"_s;
}

// Holds the preparation's lock in `lock`, or refuses with `refusal` while another workstation
// holds it. Without a folder Snd nothing waits there, and there is nothing to hold.
void holdPreparation(std::optional<FileLock>& lock, const QString& snd, const QString& refusal) {
  if (snd.isEmpty() || !QFileInfo(snd).isDir()) return;
  lock.emplace(preparationLockPath(snd));
  if (!lock->take(FileLock::Mode::Exclusive, kPrepareLockWaitMs)) fail(refusal);
}

QString threeDigits(int n) { return QString::number(n).rightJustified(3, u'0'); }

// The files of a folder whose names pass the test, full paths by name.
QStringList filesOf(const QString& folder, const std::function<bool(const QString&)>& test) {
  QStringList out;
  if (folder.isEmpty() || !QDir(folder).exists()) return out;
  QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names)
    if (test(name)) out << folder + u'/' + name;
  return out;
}

void writeWholeFile(const QString& path, const QByteArray& records, const QByteArray& trailer) {
  RefuseLinkAt(path);
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) fail(u"לא ניתן ליצור את הקובץ %1"_s.arg(path));
  const QByteArray start = requestFileStart() + "\r\n";
  const QByteArray end = trailer + "\r\n";
  if (file.write(start) != start.size() || file.write(records) != records.size() || file.write(end) != end.size() ||
      !file.commit())
    fail(u"כתיבת הקובץ %1 נכשלה"_s.arg(path));
  // Another account's station of the office packs and sends it.
  ShareWithFolder(path);
}

// A copy kept aside in Snd/Old: a request file's or an archive's name, a point and a number.
bool isKeptCopyOf(const QString& name, const QString& sender) {
  const qsizetype point = name.lastIndexOf(u'.');
  if (point < 0 || point + 1 == name.size()) return false;
  for (qsizetype i = point + 1; i < name.size(); ++i)
    if (!name[i].isDigit()) return false;
  const QString base = name.left(point);
  return isRequestFileOf(base, sender) || isRequestFileOf(base, sender, true);
}

// Copies into Snd/Old, where copies are kept: a copy of another content already under the name
// (what went out under that number before the office's numbering started again at 001) is
// moved aside to the name with ".1", ".2", ..., the first free, and never replaced.
void copyKeepingEarlier(const QString& from, const QString& to) {
  const QFileInfo there(to);
  if (there.exists() && !there.isSymLink() && FileDigest(there.absoluteFilePath()) != FileDigest(from)) {
    QString aside;
    for (int n = 1; aside.isEmpty() || QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
      aside = to + u'.' + QString::number(n);
    if (!QFile::rename(to, aside))
      fail(u"לא ניתן לשמור בצד את ההעתק הקודם %1; הקבצים נשארו ממתינים לשליחה."_s.arg(to));
  }
  CopyFileWhole(from, to);
}

}  // namespace

OutgoingFolders outgoingFolders() {
  const Paths& p = ctx().paths;
  const QString snd = p.KontDirPath.isEmpty() ? QString() : p.KontDirPath + u"/Snd"_s;
  return {snd, snd.isEmpty() ? QString() : snd + u"/Old"_s, p.MailOutPath};
}

QString requestFileName(const QString& sender, const QString& mis, const QString& office) {
  return sender + mis + u".O"_s + office;
}

QString archiveNameOf(const QString& name) { return name.left(9) + u'B' + name.right(2); }

bool isRequestFileOf(const QString& name, const QString& sender, bool archive) {
  if (sender.isEmpty()) return false;
  const QRegularExpression pattern(u"^"_s + QRegularExpression::escape(sender) + (archive ? u"\\d{3}\\.B\\d{2}$"_s : u"\\d{3}\\.O\\d{2}$"_s),
                                   QRegularExpression::CaseInsensitiveOption);
  return pattern.match(name).hasMatch();
}

QString pendingPathOf(const QString& requestFilePath) { return requestFilePath + u".new"_s; }

namespace {

// A request file written by a lock whose number is not committed yet: its name and ".new".
bool isPendingRequestFileOf(const QString& name, const QString& sender) {
  return name.endsWith(u".new"_s, Qt::CaseInsensitive) && isRequestFileOf(name.chopped(4), sender);
}

bool isRecorded(const Database& kont, const QString& sender, const QString& name) {
  // <sender><three digits>.O<office>
  const QString mis = name.mid(sender.size(), 3);
  const QString office = name.right(2);
  return kont.scalar(u"SELECT 1 FROM YIZ_F WHERE NAME = ? AND LISHKA = ? AND CAST(MIS AS INTEGER) = ? LIMIT 1"_s,
                     {sender, office, mis.toInt()})
      .isValid();
}

}  // namespace

bool publishRequestFile(const QString& path) {
  const QString pending = pendingPathOf(path);
  if (QFile::rename(pending, path)) return true;
  // Another workstation may have finished it first.
  return QFileInfo::exists(path) && !QFileInfo::exists(pending);
}

SettledRequestFiles settlePendingRequestFiles(const Database& kont, const QString& sender) {
  SettledRequestFiles settled;
  for (const QString& pending :
       filesOf(outgoingFolders().snd, [&](const QString& n) { return isPendingRequestFileOf(n, sender); })) {
    const QString path = pending.chopped(4);
    const QString name = QFileInfo(path).fileName();
    if (isRecorded(kont, sender, name)) {
      // Committed, cut short before its rename: it takes its name now. A file already under
      // that name is never replaced.
      if (!QFileInfo::exists(path) && publishRequestFile(path)) settled.completed << name;
    } else if (QFile::remove(pending)) {
      // Its lock never committed: its rows are still waiting and go out again under this number.
      settled.discarded << name;
    }
  }
  return settled;
}

SettledRequestFiles settlePendingRequestFiles(const QString& sender) {
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  Transaction tx(kont, Transaction::Mode::Immediate);
  SettledRequestFiles settled = settlePendingRequestFiles(kont, sender);
  tx.commit();
  return settled;
}

QStringList waitingRequestFiles(const QString& sender) {
  QStringList names;
  for (const QString& path : filesOf(outgoingFolders().snd, [&](const QString& n) { return isRequestFileOf(n, sender); }))
    names << QFileInfo(path).fileName();
  return names;
}

QString IncompleteRequest::missing() const {
  const auto numbered = [](const QString& text, const QString& num) {
    return num.isEmpty() ? text : text + u' ' + num;
  };
  const QString creditor = numbered(u"אין זוכה"_s, creditorNum);
  if (noCreditor && noDebtor) return creditor + u" ו"_s + numbered(u"אין חייב"_s, debtorNum);
  return noCreditor ? creditor : numbered(u"אין חייב"_s, debtorNum);
}

void checkSenderNumber(const QString& sender) {
  if (sender.trimmed().isEmpty()) fail(u"עורך דין לא מוגדר במערכת"_s);
  static const QRegularExpression fiveDigits(u"^\\d{5}$"_s);
  if (!fiveDigits.match(sender).hasMatch())
    fail(u"מספר עורך הדין \"%1\" אינו בן 5 ספרות; שמות הקבצים לשליחה נבנים ממנו. תקן אותו בהגדרות המערכת."_s.arg(sender));
}

int lastRunningNumber(const Database& kont, const QString& sender, const QString& office) {
  const QVariant last = kont.scalar(u"SELECT MAX(CAST(MIS AS INTEGER)) FROM YIZ_F WHERE NAME = ? AND LISHKA = ?"_s,
                                    {sender, office});
  return last.isNull() ? 0 : last.toInt();
}

QString LimitStopMessage(const LockResult& result) {
  QString text = u"הגעת לקובץ מס' 999 בלשכה "_s + result.stoppedAtOffice + u" . צריך לאפס לשכה זו."_s;
  if (result.unwritten.size() > 1)
    text += u"\rהנעילה נעצרה בלשכה זו: הבקשות ללשכות הבאות לא נכתבו ונשארו ממתינות לנעילה הבאה: "_s +
            result.unwritten.join(u", "_s);
  return text;
}

namespace {

// The failure that stopped a lock at an office, told with what the lock had done by then: the
// offices whose files were written (kept and waiting to be sent) and those whose requests were
// not written and wait for the next lock. A failure at the first office keeps its own words.
std::exception_ptr withOfficesNamed(std::exception_ptr failure, const QStringList& written,
                                    const QStringList& unwritten) {
  if (written.isEmpty()) return failure;
  QString note = u"\rקבצי הבקשות ללשכות "_s + written.join(u", "_s) + u" נכתבו ונשמרו לשליחה."_s;
  if (!unwritten.isEmpty())
    note += u" הבקשות ללשכות "_s + unwritten.join(u", "_s) + u" לא נכתבו ונשארו ממתינות לנעילה הבאה."_s;
  try {
    std::rethrow_exception(failure);
  } catch (const GviaError& e) {
    return std::make_exception_ptr(GviaError(e.number(), e.description() + note));
  } catch (const std::exception& e) {
    return std::make_exception_ptr(GviaError(err::General, QString::fromLocal8Bit(e.what()) + note));
  } catch (...) {
    return failure;
  }
}

}  // namespace

LockResult WriteRequestFiles(const QString& sender, const QList<OfficeBatch>& batches, const QDate& workDate) {
  checkSenderNumber(sender);
  // A file's trailer counts its lines in five digits: a longer batch is refused before any
  // file is begun.
  for (const OfficeBatch& batch : batches)
    if (batch.recordCount > kMaxRequestRecords)
      fail(u"לא ניתן לכתוב את קובץ הבקשות ללשכה %1: %2 שורות, וקובץ אחד יכול לשאת עד %3 שורות. "
           "הוצא חלק מהתיקים מהרשימה ונעל אותם בנעילה נפרדת; שום קובץ לא נכתב."_s
               .arg(batch.office)
               .arg(batch.recordCount)
               .arg(kMaxRequestRecords));
  const OutgoingFolders folders = outgoingFolders();
  if (folders.snd.isEmpty() || !MakeFolderPath(folders.snd)) fail(u"תיקיית הקבצים לשליחה (Snd) לא קיימת"_s);
  LockResult result;
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  const bool nested = kont.inTransaction();
  settlePendingRequestFiles(sender);
  // Stops the run before the batch at `first`: it and the batches after it are not written and
  // still wait; a failure is told with the offices written before it.
  const auto stopBefore = [&](qsizetype first, std::exception_ptr failure = {}) {
    for (qsizetype i = first; i < batches.size(); ++i) result.unwritten << batches[i].office;
    if (!failure) return;
    QStringList written;
    for (qsizetype i = 0; i < first; ++i) written << batches[i].office;
    result.failure = withOfficesNamed(failure, written, result.unwritten);
  };
  for (const OfficeBatch& batch : batches) {
    const qsizetype at = &batch - batches.data();
    QString path;
    try {
      Transaction tx(kont, Transaction::Mode::Immediate);
      const int last = lastRunningNumber(kont, sender, batch.office);
      if (last >= 999) {
        result.stoppedAtOffice = batch.office;
        stopBefore(at);
        return result;
      }
      const QString mis = threeDigits(last + 1);
      const QString target = folders.snd + u'/' + requestFileName(sender, mis, batch.office);
      if (QFileInfo::exists(target) || QFileInfo::exists(pendingPathOf(target)))
        // The next number is never recorded: the file there is left by a lock of an earlier
        // version cut short, or kept by a reset. It is never replaced nor sent.
        fail(u"הקובץ %1 נמצא בתיקיית הקבצים לשליחה אך מספרו לא נרשם (נעילה קודמת שלא הסתיימה או איפוס לשכה), "
             "ולכן לא יוכן למשלוח. בדוק אותו והסר אותו מהתיקייה לפני נעילה נוספת."_s
                 .arg(target));
      path = target;
      writeWholeFile(pendingPathOf(path), batch.records, requestFileTrailer(sender, mis, batch.recordCount, workDate));
      if (batch.markSent) batch.markSent(kont, mis);
      kont.exec(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES (?, ?, ?)"_s, {sender, batch.office, mis});
      crashPoint("request-file:written");  // the file is whole, its number not yet committed
      tx.commit();
    } catch (...) {
      if (!path.isEmpty()) QFile::remove(pendingPathOf(path));
      stopBefore(at, std::current_exception());
      return result;
    }
    result.files << path;
    // Under its name only once its number is committed; in a caller's transaction that is
    // the caller's commit (publishRequestFile). Cut short in between, the next lock or prepare
    // finishes the rename.
    if (!nested) {
      crashPoint("request-file:committed");
      publishRequestFile(path);
    }
    try {
      if (batch.written) batch.written();
    } catch (...) {
      // This office's file stands written; the offices after it were not reached.
      stopBefore(at + 1, std::current_exception());
      return result;
    }
  }
  return result;
}

// ---- Preparing.

PrepareResult PrepareRequestFiles(const QString& sender, PrepareMode mode) {
  checkSenderNumber(sender);
  const OutgoingFolders folders = outgoingFolders();
  PrepareResult result;
  std::optional<FileLock> preparing;
  holdPreparation(preparing, folders.snd,
                  u"עמדה אחרת מכינה כעת את קבצי הבקשות למשלוח, ולכן לא הוכן דבר מעמדה זו. יש לנסות שוב כשתסיים."_s);
  // Only a file whose number is committed goes out; one cut short before its rename is
  // finished first. Both under the write lock, so no lock of another workstation is half-way.
  QStringList names;
  {
    const Database kont = Database::open(ctx().paths.KontMdbPath);
    Transaction tx(kont, Transaction::Mode::Immediate);
    settlePendingRequestFiles(kont, sender);
    for (const QString& name : waitingRequestFiles(sender))
      (isRecorded(kont, sender, name) ? names : result.unrecorded) << name;
    tx.commit();
  }
  if (names.isEmpty()) {
    result.noFiles = true;
    return result;
  }
  if (folders.mailOut.trimmed().isEmpty() || folders.sndOld.isEmpty())
    fail(u"הספריות של הדואר היוצא לא הוגדרו , נסה להגדיר אותם"_s);
  const QString arj = FindProgram(u"arj"_s);
  if (arj.isEmpty()) fail(u"תוכנית הדחיסה arj לא נמצאת במערכת שלך! יש להתקין את החבילה arj."_s);
  if (!MakeFolderPath(folders.mailOut)) fail(u"לא ניתן ליצור את תיקיית הדואר היוצא %1"_s.arg(folders.mailOut));
  if (!MakeFolderPath(folders.sndOld)) fail(u"לא ניתן ליצור את התיקייה %1"_s.arg(folders.sndOld));

  // Pack and test every file first; nothing leaves Snd until every archive is sound.
  QStringList archives;
  for (const QString& name : names) {
    const QString request = folders.snd + u'/' + name;
    const QString archive = folders.snd + u'/' + archiveNameOf(name);
    QFile::remove(archive);  // an archive left by a failed run would be added to, not replaced
    const ProgramRun add = RunProgram(arj, {u"a"_s, u"-e"_s, u"-y"_s, archive, request}, kArjLimit);
    if (add.crashed || add.exitCode != 0 || !QFileInfo::exists(archive)) {
      QFile::remove(archive);
      for (const QString& made : archives) QFile::remove(made);
      fail(u"דחיסת הקובץ %1 נכשלה (קוד יציאה %2). הקבצים נשארו ממתינים לשליחה.\n%3"_s.arg(name).arg(add.exitCode).arg(add.output));
    }
    const ProgramRun test = RunProgram(arj, {u"t"_s, u"-y"_s, archive}, kArjLimit);
    if (test.crashed || test.exitCode != 0 || !test.output.contains(name, Qt::CaseInsensitive)) {
      QFile::remove(archive);
      for (const QString& made : archives) QFile::remove(made);
      fail(u"בדיקת הארכיון %1 נכשלה. הקבצים נשארו ממתינים לשליחה.\n%2"_s.arg(archiveNameOf(name), test.output));
    }
    archives << archive;
  }
  for (int i = 0; i < names.size(); ++i) {
    const QString archiveName = QFileInfo(archives[i]).fileName();
    CopyFileWhole(archives[i], folders.mailOut + u'/' + archiveName);
    copyKeepingEarlier(archives[i], folders.sndOld + u'/' + archiveName);
    if (mode == PrepareMode::KeepCopies)
      copyKeepingEarlier(folders.snd + u'/' + names[i], folders.sndOld + u'/' + names[i]);
    result.archives << archiveName;
  }
  for (int i = 0; i < names.size(); ++i) {
    QFile::remove(archives[i]);
    if (!QFile::remove(folders.snd + u'/' + names[i]) && QFileInfo::exists(folders.snd + u'/' + names[i]))
      fail(u"הקובץ %1 נארז ונשלח לתיקיית הדואר היוצא אך לא נמחק מ-Snd; מחק אותו לפני נעילה נוספת."_s.arg(names[i]));
  }
  return result;
}

// ---- Reset.

QStringList officeSenders() {
  QStringList senders;
  const auto add = [&](const QVariant& v) {
    const QString s = v.toString().trimmed();
    if (!s.isEmpty() && !senders.contains(s)) senders << s;
  };
  const Paths& p = ctx().paths;
  if (QFileInfo::exists(p.MainMdbPath))
    add(Database::open(p.MainMdbPath).scalar(u"SELECT Lisence FROM INFORM ORDER BY rowid LIMIT 1"_s));
  if (QFileInfo::exists(p.KontMdbPath))
    add(Database::open(p.KontMdbPath).scalar(u"SELECT OD_NUM FROM INFORM ORDER BY rowid LIMIT 1"_s));
  return senders;
}

QStringList resetFolders() {
  const OutgoingFolders f = outgoingFolders();
  return {f.mailOut, f.snd, f.sndOld};
}

namespace {

QString placeholders(qsizetype n) {
  QStringList marks;
  for (qsizetype i = 0; i < n; ++i) marks << u"?"_s;
  return marks.join(u", "_s);
}

QStringList resetFiles(const QString& office, const QStringList& senders, const OutgoingResetOptions& options) {
  const bool all = office == QLatin1String(kAllOfficesReset);
  QStringList files;
  const QStringList folders = resetFolders();
  for (int i = 0; i < 3; ++i) {
    if (!all && !options.folders[i]) continue;
    files << filesOf(folders[i], [&](const QString& name) {
      for (const QString& sender : senders) {
        if ((isRequestFileOf(name, sender) || isRequestFileOf(name, sender, true)) && (all || name.right(2) == office))
          return true;
        // The copies kept aside in Snd/Old go with the office's old copies.
        if (i == 2 && isKeptCopyOf(name, sender) && (all || name.section(u'.', 1, 1).right(2) == office))
          return true;
      }
      return false;
    });
  }
  return files;
}

// A file locked into Snd has not been sent: the preparation packs it and moves it on. While one
// of the office waits the reset refuses, naming them, whatever it was asked to clear: emptying
// Snd would delete it, deleting the attachment rows would lose the requests it carries (the
// list of sent attachments could neither show nor send them again), and restarting the
// numbering would lock the next file as 001 beside it.
void refuseUnsentFiles(const QString& office, const QStringList& senders) {
  const bool all = office == QLatin1String(kAllOfficesReset);
  const QStringList unsent = filesOf(outgoingFolders().snd, [&](const QString& name) {
    for (const QString& sender : senders)
      if (isRequestFileOf(name, sender) && (all || name.right(2) == office)) return true;
    return false;
  });
  if (unsent.isEmpty()) return;
  fail(u"האיפוס לא בוצע: בתיקיית Snd ממתינים קבצי בקשות שננעלו וטרם נשלחו:\n%1\n"
       u"יש להכין אותם למשלוח לפני האיפוס."_s.arg(unsent.join(u'\n')));
}

bool reached999(const Database& kont, const QString& office, const QStringList& senders) {
  if (senders.isEmpty()) return false;
  QVariantList params{office};
  for (const QString& s : senders) params << s;
  return kont.scalar(u"SELECT 1 FROM YIZ_F WHERE LISHKA = ? AND MIS = '999' AND NAME IN (%1) LIMIT 1"_s.arg(placeholders(senders.size())),
                     params)
      .isValid();
}

}  // namespace

OutgoingResetPlan PlanOutgoingReset(const QString& office, const OutgoingResetOptions& options) {
  OutgoingResetPlan plan;
  const QStringList senders = officeSenders();
  if (office == QLatin1String(kAllOfficesReset)) {
    plan.reached999 = true;
    refuseUnsentFiles(office, senders);
    plan.files = resetFiles(office, senders, options);
    return plan;
  }
  const Database kont = Database::open(ctx().paths.KontMdbPath);
  plan.reached999 = reached999(kont, office, senders);
  if (!plan.reached999) return plan;
  refuseUnsentFiles(office, senders);
  QVariantList params{office};
  for (const QString& s : senders) params << s;
  if (options.numbering)
    plan.yizFRows = kont.scalar(u"SELECT COUNT(*) FROM YIZ_F WHERE LISHKA = ? AND NAME IN (%1)"_s.arg(placeholders(senders.size())),
                                params)
                        .toInt();
  if (options.attachments)
    plan.aicolRows = kont.scalar(u"SELECT COUNT(*) FROM AICOL WHERE LISHKA = ? AND SIMON IS NOT NULL"_s, {office}).toInt();
  plan.files = resetFiles(office, senders, options);
  return plan;
}

OutgoingResetResult ResetOutgoingOffice(const QString& office, const OutgoingResetOptions& options) {
  OutgoingResetResult result;
  // The files a preparation packs and sends on are not removed from under it.
  std::optional<FileLock> preparing;
  holdPreparation(preparing, outgoingFolders().snd,
                  u"עמדה אחרת מכינה כעת את קבצי הבקשות למשלוח, ולכן האיפוס לא בוצע. יש לנסות שוב כשתסיים."_s);
  const QStringList senders = officeSenders();
  const bool all = office == QLatin1String(kAllOfficesReset);
  if (!all) {
    const Database kont = Database::open(ctx().paths.KontMdbPath);
    Transaction tx(kont, Transaction::Mode::Immediate);
    result.reached999 = reached999(kont, office, senders);
    if (!result.reached999) return result;
    refuseUnsentFiles(office, senders);
    QVariantList params{office};
    for (const QString& s : senders) params << s;
    // A file cut short before its rename is finished while its number is still recorded.
    for (const QString& s : senders) settlePendingRequestFiles(kont, s);
    if (options.numbering)
      result.yizFRows =
          kont.exec(u"DELETE FROM YIZ_F WHERE LISHKA = ? AND NAME IN (%1)"_s.arg(placeholders(senders.size())), params);
    if (options.attachments)
      result.aicolRows = kont.exec(u"DELETE FROM AICOL WHERE LISHKA = ? AND SIMON IS NOT NULL"_s, {office});
    tx.commit();
  } else {
    result.reached999 = true;
    refuseUnsentFiles(office, senders);
  }
  for (const QString& path : resetFiles(office, senders, options)) {
    if (RemoveOwnEntry(path))
      result.removed << path;
    else
      result.failures << path;
  }
  return result;
}

}  // namespace gvia
