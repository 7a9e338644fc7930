/*
 * Derives a lawyer's letterhead path from his number, reads the recorded one, and saves a new one
 * by writing the file before the row that names it.
 */
#include "clients/Letterhead.h"

#include <QDir>
#include <QFileInfo>

#include "core/data/Database.h"
#include "core/files/FileSystem.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString LetterheadLogoFor(const QString& advNum) { return u"Main/FORMS_RTF/Lg%1.rtf"_s.arg(advNum); }

QString LetterheadFilePath(const QString& dataRoot, const QString& logo) {
  if (logo.trimmed().isEmpty()) return {};
  const QString path = QString(logo.trimmed()).replace(u'\\', u'/');
  // The colon test also catches a drive path on a platform that does not count it as absolute:
  // C:\Forms\a.rtf returns as C:/Forms/a.rtf, not joined to dataRoot.
  if (QDir::isAbsolutePath(path) || path.contains(u':')) return path;
  return QDir(dataRoot).filePath(path);
}

QString ReadLetterheadLogo(const QString& mainPath, const QString& advNum) {
  return Database::open(mainPath)
      .scalar(u"SELECT Logo FROM ADVOCATE WHERE NUM = ? LIMIT 1"_s, {advNum})
      .toString();
}

bool SaveLetterhead(const QString& mainPath, const QString& dataRoot, const QString& advNum,
                    const std::function<void(const QString& path)>& writeFile) {
  const QString logo = LetterheadLogoFor(advNum);
  const QString path = LetterheadFilePath(dataRoot, logo);
  MakeFolderPath(QFileInfo(path).absolutePath());
  writeFile(path);  // throws: nothing is recorded for a file that was not written
  // Stores the relative logo, not path, so the row still resolves under another dataRoot; zero
  // rows updated gives false.
  return Database::open(mainPath).exec(u"UPDATE ADVOCATE SET Logo = ? WHERE NUM = ?"_s, {logo, advNum}) > 0;
}

}  // namespace gvia
