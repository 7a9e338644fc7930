#include "schema/fixes/NewOffice.h"

#include <QDir>
#include <QFileInfo>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRunner.h"

namespace gvia {

namespace {

void createDatabaseFile(const QString& path) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  Database::openOrCreate(path);
}

}  // namespace

void CreateNewOffice() {
  const Paths& paths = ctx().paths;
  SilentFixNotices silent;

  createDatabaseFile(paths.MainMdbPath);
  const QList<TableBuildFailure> failures = BuildMainTables();
  if (!failures.isEmpty()) throw GviaError(failures.first().number, failures.first().description);

  createDatabaseFile(paths.MadadMdbPath);
  BuildMadadTables(paths.MadadMdbPath);

  // The communication database comes before the fixes: some fixes of Main.db work on it.
  createDatabaseFile(paths.KontMdbPath);
  BuildKontTables();

  BuildBankDatabases();

  RunMainFixes(silent);
  ctx().office.KontTvUpdated = false;
  RunKontFixes(silent);

  for (const auto& failures : {BuildMainIndexes(), BuildKontIndexes()})
    if (!failures.isEmpty()) throw GviaError(failures.first().number, failures.first().description);
}

}  // namespace gvia
