/*
 * Builds sets of tables step by step so that one failure does not stop the others, and creates a
 * missing database file.
 */
#include "schema/builders/BuildSteps.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"

namespace gvia {

void RunEachStep(const QList<std::function<void()>>& steps) {
  std::exception_ptr first;
  for (const auto& step : steps) {
    try {
      step();
    } catch (...) {
      // Later failures are dropped: with steps 2 and 4 failing, the caller sees only that of 2.
      if (!first) first = std::current_exception();
    }
  }
  if (first) std::rethrow_exception(first);
}

void BuildTableSet(const QString& path, const QList<TableDecl>& tables, BuildMode mode) {
  QList<std::function<void()>> steps;
  // Capturing by reference holds because the steps run before this function returns.
  for (const TableDecl& table : tables) steps << [&path, &table, mode] { BuildTable(path, table, mode); };
  RunEachStep(steps);
}

void EnsureDatabaseFile(const QString& path) {
  if (path.isEmpty()) throw GviaError(err::InvalidPath, QStringLiteral("לא נקבע נתיב למסד הנתונים."));
  const QFileInfo info(path);
  // An existing path is left untouched.
  if (info.exists()) return;
  if (!MakeFolderPath(info.absolutePath()))
    throw GviaError(err::InvalidPath,
                    QStringLiteral("לא ניתן ליצור את התיקייה %1.").arg(QDir::toNativeSeparators(info.absolutePath())));
  Database::openOrCreate(path);
}

}  // namespace gvia
