#include "TestSupport.h"

#include <QDir>

#include "core/data/Database.h"
#include "schema/builders/MainTables.h"

namespace gvia::test {

void TempDirTest::TearDown() { Database::closeAll(); }

void OfficeTest::SetUp() {
  Paths& paths = context().paths;
  paths.SetDataPaths(dir().path() + QStringLiteral("/"));
  paths.LocalMdbPath = workingFolder() + QStringLiteral("/LOCAL.db");
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(workingFolder());
  Database::create(paths.MainMdbPath);
  BuildMainBaseTables(paths.MainMdbPath);
  CreateTableDocs();
}

void makeDatabase(const QString& path, const QStringList& statements) {
  const Database db = Database::openOrCreate(path);
  for (const QString& sql : statements) db.execDirect(sql);
}

}  // namespace gvia::test
