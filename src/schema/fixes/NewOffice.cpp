#include "schema/fixes/NewOffice.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <vector>

#include "core/context/AppContext.h"
#include "core/data/DataCleanup.h"
#include "core/data/Database.h"
#include "core/errors/CrashPoint.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTables.h"
#include "schema/builders/KontTvRefresh.h"
#include "schema/builders/MainTables.h"
#include "schema/fixes/FixRunner.h"
#include "core/files/FileSystem.h"

namespace gvia {

namespace {

// One transaction on each database the creation writes, held from the start to the end: the
// builders and fixes keep their own transactions (one per table, fix or index), which nest here
// as savepoints, so their hundreds of small writes reach the disk in one durable commit per
// database instead of one each. Meanwhile each connection keeps its temporary data in memory:
// the undo record of each savepoint, which past a small size would go to a temporary file
// written page by page.
class CreationTransactions {
 public:
  CreationTransactions() = default;
  CreationTransactions(const CreationTransactions&) = delete;
  CreationTransactions& operator=(const CreationTransactions&) = delete;
  ~CreationTransactions() {
    open_.clear();  // what was not committed rolls back first
    for (const Database& db : databases_) {
      try {
        db.execDirect(QStringLiteral("PRAGMA temp_store=DEFAULT"));
      } catch (...) {
      }
    }
  }

  // Begins on each database in the order given, creating the file (and its folder) when it is
  // missing; an optional database is left out when its file is missing.
  void add(const QString& path, bool optional = false) {
    if (path.isEmpty()) return;
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (paths_.contains(key)) return;
    if (optional && !QFileInfo::exists(key)) return;
    MakeFolderPath(QFileInfo(key).absolutePath());
    const Database db = Database::openOrCreate(key);
    // Read by the engine when the transaction begins.
    db.execDirect(QStringLiteral("PRAGMA temp_store=MEMORY"));
    databases_.push_back(db);
    open_.push_back(std::make_unique<Transaction>(db, Transaction::Mode::Immediate));
    paths_ << key;
  }
  // Commits in the order the databases were added.
  void commit() {
    for (size_t i = 0; i < open_.size(); ++i) {
      if (i + 1 == open_.size()) crashPoint("new-office:last-commit");
      open_[i]->commit();
    }
  }

 private:
  QStringList paths_;
  std::vector<Database> databases_;
  std::vector<std::unique_ptr<Transaction>> open_;
};

void build() {
  const Paths& paths = ctx().paths;
  SilentFixNotices silent;

  const QList<TableBuildFailure> failures = BuildMainTables();
  if (!failures.isEmpty()) throw GviaError(failures.first().number, failures.first().description);

  BuildMadadTables(paths.MadadMdbPath);

  // The communication database comes before the fixes: some fixes of Main.db work on it.
  BuildKontTables();
  // Empty until the office takes in its first TAB.DAT.
  BuildKontTvTables();

  BuildBankDatabases();

  RunMainFixes(silent);
  ctx().office.KontTvUpdated = false;
  RunKontFixes(silent);

  for (const auto& failures : {BuildMainIndexes(), BuildKontIndexes()})
    if (!failures.isEmpty()) throw GviaError(failures.first().number, failures.first().description);
}

}  // namespace

void CreateNewOffice() {
  const Paths& paths = ctx().paths;
  // Main.db commits last: its fix registry marks done fixes that also write to the workstation's
  // LOCAL.db and to the communication database, so those commit before it. Killed between two
  // commits, the creation leaves each database whole, and running it again adds what is missing
  // (a fix not marked done runs again).
  CreationTransactions transactions;
  transactions.add(paths.LocalMdbPath, true);
  transactions.add(bankSogPeolaPath(paths.MainMdbPath));
  transactions.add(paths.AdvBankMdbPath);
  transactions.add(paths.ArbBnkMdbPath);
  transactions.add(paths.MadadMdbPath);
  transactions.add(alichDatabasePath(), true);
  transactions.add(paths.KontTvMdbPath);
  transactions.add(paths.KontMdbPath);
  transactions.add(paths.MainMdbPath);
  try {
    build();
  } catch (...) {
    // What was built stays, as it did when each step committed alone; the caller learns of the
    // first failure.
    try {
      transactions.commit();
    } catch (...) {
    }
    throw;
  }
  transactions.commit();
}

}  // namespace gvia
