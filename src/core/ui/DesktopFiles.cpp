#include "core/ui/DesktopFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <functional>

#include "core/export/ExcelExport.h"
#include "core/files/Backup.h"
#include "core/files/FileSystem.h"
#include "core/files/OutsidePrograms.h"
#include "core/files/Processes.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

namespace {

using namespace Qt::StringLiterals;

// Tells the user that nothing on the workstation opened what the program handed over, with
// where to find it by hand on a line of its own.
void tellNotOpened(const QString& why, const QString& where, const QString& title) {
  MsgBox(why + QLatin1Char('\n') + where, msg::Exclamation | msg::Rtl, title);
}

// Hands a file the program wrote to the desktop's program for its kind.
bool openWrittenFile(const QString& path) {
  if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) return true;
  tellNotOpened(QStringLiteral("לא נמצאה בתחנה תוכנה שפותחת קובץ מסוג זה. הקובץ נמצא ב:"),
                QDir::toNativeSeparators(path), QStringLiteral("פתיחה"));
  return false;
}

// Whether a file is a program the desktop would start rather than a document it would show: an
// executable or a script by its first bytes, or a name whose kind the desktop runs.
bool isProgram(const QFileInfo& file) {
  static const QStringList runKinds{
      u"exe"_s, u"com"_s, u"bat"_s, u"cmd"_s, u"msi"_s, u"msp"_s, u"scr"_s, u"pif"_s, u"lnk"_s, u"url"_s,
      u"vb"_s,  u"vbs"_s, u"vbe"_s, u"js"_s,  u"jse"_s, u"wsf"_s, u"wsh"_s, u"ps1"_s, u"hta"_s, u"cpl"_s,
      u"jar"_s, u"reg"_s, u"inf"_s, u"desktop"_s, u"sh"_s, u"run"_s, u"appimage"_s};
  if (runKinds.contains(file.suffix().toLower())) return true;
  QFile f(file.filePath());
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray head = f.read(4);
  return head.startsWith("MZ") || head.startsWith("#!") || head == "\x7f" "ELF";
}

}  // namespace

void OpenLinkedDocument(const QString& path) {
  const QFileInfo file(path);
  if (file.exists() && !file.isFile()) {
    MsgBox(QStringLiteral("הקישור אינו לקובץ מסמך, ולכן אינו נפתח:\n") + QDir::toNativeSeparators(path),
           msg::Exclamation | msg::Rtl, QStringLiteral("פתיחה"));
    return;
  }
  if (file.isFile() && isProgram(file)) {
    MsgBox(QStringLiteral("הקובץ המקושר הוא תוכנה ולא מסמך, ולכן אינו מופעל מכאן:\n") +
               QDir::toNativeSeparators(path),
           msg::Exclamation | msg::Rtl, QStringLiteral("פתיחה"));
    return;
  }
  // A missing file is told, and a document opened, as any other file the program opens.
  ShellOpenFile(path);
}

void ShellOpenFile(const QString& path) {
  if (!IsFileExist(path)) {
    StageAndShowMsg(QStringLiteral("קובץ לא קיים!"), 1572880, QStringLiteral("פתיחה"));
    return;
  }
  openWrittenFile(path);
}

bool OpenFolderInExplorer(const QString& folder) {
  if (TryOpenFolder(folder)) return true;
  tellNotOpened(QStringLiteral("לא נמצא בתחנה מנהל קבצים שיציג את התיקייה. התיקייה נמצאת ב:"),
                QDir::toNativeSeparators(folder), QStringLiteral("פתיחת תיקייה"));
  return false;
}

bool TryOpenFolder(const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

bool OpenWebAddress(const QString& url, const QString& title) {
  if (QDesktopServices::openUrl(QUrl(url))) return true;
  tellNotOpened(QStringLiteral("לא נמצא בתחנה דפדפן שיפתח את הכתובת. ניתן להעתיק אותה לדפדפן ידנית:"), url, title);
  return false;
}

bool StartCalculator(const QString& title, const std::function<QString(const QString&)>& find,
                     const std::function<void(const QString&, const QStringList&)>& start) {
  for (const QString& name : CalculatorPrograms()) {
    const QString program = find ? find(name) : FindProgram(name);
    if (program.isEmpty()) continue;
    // A calculator found that does not start is said as the failure it is.
    return runReported([&] { start ? start(program, {}) : StartProgram(program, {}); });
  }
  MsgBox(QStringLiteral("לא נמצא בתחנה מחשבון. ניתן להתקין מחשבון (למשל gnome-calculator) ולנסות שוב."),
         msg::Exclamation | msg::Rtl, title);
  return false;
}

namespace {

// Backs the database up. A failure is told at once, with its reason, and comes back as the
// notice's words too, so that the closing notice names every database left without a backup;
// what was archived comes back as the notice's words ("" when there is nothing to tell).
// False when the archiver is missing.
bool backUp(const QString& dbPath, QString& notice, bool& failed) {
  const QString title = QStringLiteral("גיבוי נתונים");
  BackupOutcome outcome;
  const bool ran = runReported([&] {
    BusyCursor busy;
    outcome = MakeBackupArchive(dbPath);
  });
  const auto notDone = [&] {
    failed = true;
    notice = QStringLiteral("לא בוצע גיבוי לנתונים של:\n") + QDir::toNativeSeparators(dbPath);
  };
  if (!ran) {
    notDone();
    return true;
  }
  switch (outcome.kind) {
    // The archive's path stands alone on its line, where it reads whole from left to right.
    case BackupOutcome::Done:
      notice = QStringLiteral("בוצע גיבוי לנתונים בשם:\n") + QDir::toNativeSeparators(outcome.archivePath);
      break;
    case BackupOutcome::AlreadyExists:
      notice = QStringLiteral("גיבוי קיים כבר בשם:\n") + QDir::toNativeSeparators(outcome.archivePath);
      break;
    case BackupOutcome::NoArchiver:
      MsgRtl(QStringLiteral("תוכנת הדחיסה arj לא נמצאה במחשב. נא להתקין את החבילה arj !"),
             QStringLiteral("תוכנת דחיסה"), msg::Critical);
      break;
    case BackupOutcome::Busy:
      MsgRtl(QStringLiteral("עמדה אחרת מגבה כעת את הנתונים לאותה תיקייה, ולכן הגיבוי לא בוצע מעמדה זו. "
                            "יש לנסות שוב בעוד כמה דקות."),
             title, msg::Exclamation);
      notDone();
      break;
    case BackupOutcome::NoDatabase:
      break;
  }
  return outcome.kind != BackupOutcome::NoArchiver;
}

void tellBackedUp(const QStringList& notices, bool anyFailed) {
  if (!notices.isEmpty())
    MsgRtl(notices.join(QStringLiteral("\n\n")), QStringLiteral("גיבוי נתונים"),
           anyFailed ? msg::Exclamation : msg::Information);
}

}  // namespace

void ArjBackup(const QString& dbPath) { ArjBackup(QStringList{dbPath}); }

// Several databases are told of in one notice, a paragraph each, so that the backup at exit
// asks for one answer however many databases the office keeps. A database that fails does not
// stop the others: each is backed up as far as it goes.
void ArjBackup(const QStringList& dbPaths) {
  // The windows keep working while the archiver packs: a backup asked for meanwhile (the menu
  // clicked again) waits for none and is told that this workstation's own backup runs.
  static bool running = false;
  if (running) {
    MsgRtl(QStringLiteral("גיבוי הנתונים כבר מתבצע בעמדה זו. יש להמתין לסיומו."), QStringLiteral("גיבוי נתונים"),
           msg::Information);
    return;
  }
  running = true;
  const struct Done {
    ~Done() { running = false; }
  } done;
  QStringList notices;
  bool anyFailed = false;
  for (const QString& dbPath : dbPaths) {
    QString notice;
    bool failed = false;
    const bool archiverThere = backUp(dbPath, notice, failed);
    if (!notice.isEmpty()) notices << notice;
    anyFailed = anyFailed || failed;
    if (!archiverThere) break;
  }
  tellBackedUp(notices, anyFailed);
}

namespace {

// Writes a new workbook in the workstation's Excel folder with `write` and opens it.
int exportToExcel(int firstRow, const std::function<int(const QString& path)>& write) {
  int next = firstRow;
  QString written;
  runReported([&] {
    const QString folder =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Excel");
    if (!MakeFolderPath(folder))
      throw GviaError(err::General, QStringLiteral("לא ניתן ליצור את התיקייה %1").arg(folder));
    const QString path = folder + QStringLiteral("/") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) +
                         QStringLiteral(".xlsx");
    {
      BusyCursor busy;
      next = write(path);
    }
    written = path;
  });
  if (!written.isEmpty()) openWrittenFile(written);
  return next;
}

}  // namespace

int ExportQueryToExcel(int firstRow, const QString& dbPath, const QString& sql, const QVariantList& params) {
  return exportToExcel(firstRow,
                       [&](const QString& path) { return WriteQueryToExcelFile(path, firstRow, dbPath, sql, params); });
}

int ExportRowsToExcel(int firstRow, const Recordset& rows) {
  return exportToExcel(firstRow, [&](const QString& path) { return WriteRowsToExcelFile(path, firstRow, rows); });
}

}  // namespace gvia
