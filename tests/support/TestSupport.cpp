#include "TestSupport.h"

#include <QDir>

#include "core/data/Database.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"
#include "shell/Login.h"

namespace gvia::test {

void TempDirTest::TearDown() {
  Database::closeAll();
  loginTries() = LoginTries{};  // the wrong tries of one test never make the next one wait
}

void OfficeTest::SetUp() {
  Paths& paths = context().paths;
  paths.SetDataPaths(path(QStringLiteral("data/")));
  paths.WorkstationFolder = workingFolder();
  paths.LocalMdbPath = workingFolder() + QStringLiteral("/LOCAL.db");
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(paths.KontDirPath);
  QDir().mkpath(workingFolder());
  BuildLocalTables();
  CreateNewOffice();
}

void OfficeTest::mainSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.MainMdbPath).exec(sql, params);
}

void OfficeTest::kontSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.KontMdbPath).exec(sql, params);
}

void makeDatabase(const QString& path, const QStringList& statements) {
  const Database db = Database::openOrCreate(path);
  for (const QString& sql : statements) db.execDirect(sql);
}

}  // namespace gvia::test
