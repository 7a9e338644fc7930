#include "core/files/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <filesystem>

#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"

namespace gvia {

QString WorkingFilesFolder() {
  const Paths& paths = ctx().paths;
  QString folder = paths.WorkstationFolder;
  if (folder.isEmpty() && !paths.LocalMdbPath.isEmpty()) folder = QFileInfo(paths.LocalMdbPath).absolutePath();
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  QDir().mkpath(folder);
  return folder;
}

bool IsFileExist(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isFile();
}

QString GetParentPath(const QString& path) {
  const qsizetype at = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  return at < 0 ? QString() : path.left(at);
}

QString FileNameFromCaption(const QString& caption) {
  QString name = caption.trimmed();
  name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
  name.replace(QLatin1Char('"'), kGershayim);
  return name;
}

void CopyFileWhole(const QString& from, const QString& to) {
  QFile in(from);
  QSaveFile out(to);
  if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
    throw GviaError(err::General, QStringLiteral("לא ניתן להעתיק את המסמך אל %1").arg(to));
  }
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(1 << 16);
    if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
      out.cancelWriting();
      break;
    }
  }
  if (!out.commit() || !IsFileExist(to)) {
    throw GviaError(err::General, QStringLiteral("לא ניתן להעתיק את המסמך אל %1").arg(to));
  }
}

bool MakeFolderPath(const QString& path) {
  if (path.isEmpty()) return false;
  return QDir().mkpath(path);
}

bool RemoveFolderTree(const QString& path) {
  if (path.isEmpty()) return false;
  // The standard library's removal looks at each entry itself, never at what a link points
  // to: a link is unlinked, a real folder emptied and removed.
  const std::filesystem::path target(path.toStdU16String());
  std::error_code ec;
  std::filesystem::remove_all(target, ec);
  if (ec) return false;
  return !std::filesystem::exists(std::filesystem::symlink_status(target, ec)) && !ec;
}

void DeletePdfFiles(const QString& folder) {
  const QDir dir(folder);
  if (folder.isEmpty() || !dir.exists()) return;
  QStringList failed;
  const QStringList pdfs = dir.entryList({QStringLiteral("*.pdf")}, QDir::Files | QDir::Hidden);
  for (const QString& name : pdfs) {
    QFile file(dir.filePath(name));
    file.setPermissions(file.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    if (!file.remove()) failed << name;
  }
  if (!failed.isEmpty())
    throw GviaError(err::General,
                    QStringLiteral("לא ניתן למחוק את הקבצים: %1").arg(failed.join(QStringLiteral(", "))));
}

}  // namespace gvia
