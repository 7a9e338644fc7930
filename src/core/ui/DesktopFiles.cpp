#include "core/ui/DesktopFiles.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <functional>

#include "core/export/ExcelExport.h"
#include "core/files/Backup.h"
#include "core/files/FileSystem.h"
#include "core/ui/BusyCursor.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"

namespace gvia {

namespace {

void openWithDesktop(const QString& path) {
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
    throw GviaError(err::General, QStringLiteral("לא ניתן לפתוח את %1").arg(path));
}

}  // namespace

void ShellOpenFile(const QString& path) {
  if (!IsFileExist(path)) {
    StageAndShowMsg(QStringLiteral("קובץ לא קיים!"), 1572880, QStringLiteral("פתיחה"));
    return;
  }
  runReported([&] { openWithDesktop(path); });
}

void OpenFolderInExplorer(const QString& folder) {
  runReported([&] { openWithDesktop(folder); });
}

bool TryOpenFolder(const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); }

bool OpenWebAddress(const QString& url, const QString& title) {
  if (QDesktopServices::openUrl(QUrl(url))) return true;
  MsgBox(QStringLiteral("לא נמצא בתחנה דפדפן שיפתח את הכתובת. ניתן להעתיק אותה לדפדפן ידנית:") +
             QLatin1Char('\n') + url,
         msg::Exclamation | msg::Rtl, title);
  return false;
}

namespace {

// Backs the database up and tells what came of it; false when the archiver is missing.
bool backUpAndTell(const QString& dbPath) {
  const QString title = QStringLiteral("גיבוי נתונים");
  BackupOutcome outcome;
  const bool ran = runReported([&] {
    BusyCursor busy;
    outcome = MakeBackupArchive(dbPath);
  });
  if (!ran) return true;
  switch (outcome.kind) {
    case BackupOutcome::Done:
      MsgRtl(QStringLiteral("בוצע גיבוי לנתונים בשם: ") + outcome.archivePath, title, msg::Information);
      break;
    case BackupOutcome::AlreadyExists:
      MsgRtl(QStringLiteral("גיבוי קיים כבר בשם: ") + outcome.archivePath, title, msg::Information);
      break;
    case BackupOutcome::NoArchiver:
      MsgRtl(QStringLiteral("תוכנת הדחיסה arj לא נמצאה במחשב. נא להתקין את החבילה arj !"),
             QStringLiteral("תוכנת דחיסה"), msg::Critical);
      break;
    case BackupOutcome::Busy:
      MsgRtl(QStringLiteral("עמדה אחרת מגבה כעת את הנתונים לאותה תיקייה, ולכן הגיבוי לא בוצע מעמדה זו. "
                            "יש לנסות שוב בעוד כמה דקות."),
             title, msg::Exclamation);
      break;
    case BackupOutcome::NoDatabase:
      break;
  }
  return outcome.kind != BackupOutcome::NoArchiver;
}

}  // namespace

void ArjBackup(const QString& dbPath) { backUpAndTell(dbPath); }

void ArjBackup(const QStringList& dbPaths) {
  for (const QString& dbPath : dbPaths)
    if (!backUpAndTell(dbPath)) return;
}

namespace {

// Writes a new workbook in the workstation's Excel folder with `write` and opens it.
int exportToExcel(int firstRow, const std::function<int(const QString& path)>& write) {
  int next = firstRow;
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
    openWithDesktop(path);
  });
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
