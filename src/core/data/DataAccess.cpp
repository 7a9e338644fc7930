#include "core/data/DataAccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "core/errors/CrashPoint.h"

namespace gvia {

Recordset OpenQuery(const QString& path, const QString& sql, const QVariantList& params) {
  return Database::open(path).query(sql, params);
}

void CreateMdbFile(const QString& path) { Database::create(path); }

QString compactionTempPath(const QString& path) {
  const QFileInfo info(path);
  const QString folder = path.left(path.size() - info.fileName().size());
  return folder + QStringLiteral("tmp") + info.fileName();
}

void CompactMdb(const QString& path) {
  const QString temp = compactionTempPath(path);
  // A "tmp" file is only ever a copy being made: the database is replaced by it in one rename,
  // so a file still there was left by a run that stopped before that rename (a crash, a lost
  // network) and holds nothing the database lacks. It is removed, with its journal, and the
  // compaction starts afresh.
  Database::close(temp);
  for (const QString& leftover : {temp, temp + QStringLiteral("-journal")}) {
    if (QFileInfo::exists(leftover) && !QFile::remove(leftover))
      throw GviaError(err::General + 58,
                      QStringLiteral("File already exists: '%1'. The database was not compacted.").arg(leftover));
  }

  Database db = Database::open(path);
  try {
    db.exec(QStringLiteral("VACUUM INTO ?"), {temp});
    QCoreApplication::processEvents();
    {
      Database copy = Database::open(temp);
      const QString check = copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
      Database::close(temp);
      if (check != QStringLiteral("ok"))
        throw GviaError(err::General + 11,
                        QStringLiteral("The compacted copy failed its check: %1").arg(check));
    }
  } catch (...) {
    Database::close(temp);
    QFile::remove(temp);
    throw;
  }

  crashPoint("compact:copy-checked");
  // One rename replaces the file: at every moment the path holds either the old or the
  // compacted database.
  Database::close(path);
  if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) != 0) {
    QFile::remove(temp);
    throw GviaError(err::DiskOrNetwork,
                    QStringLiteral("Could not replace '%1' with its compacted copy.").arg(path));
  }
}

}  // namespace gvia
