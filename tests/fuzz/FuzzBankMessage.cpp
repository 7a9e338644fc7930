// The banks' message files: every line cut by its record layout, checked and filed into a bank
// exchange database of the fuzzer's own; the tables are emptied after each input so the
// database stays small.
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "FuzzSupport.h"
#include "bank/leumi/BankMessageFile.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/BuildSteps.h"

namespace {

QString bankPath;
QString inputPath;
gvia::Database* bank = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  static QTemporaryDir dir;
  static gvia::ScopedContext context;
  gvia::Paths& p = context->paths;
  p.SetDataPaths(dir.path() + QStringLiteral("/"));
  bankPath = p.AdvBankMdbPath;
  gvia::EnsureDatabaseFile(bankPath);
  gvia::BuildTableSet(bankPath, gvia::advBankTables());
  // The reader opens the same connection by its path; the fuzzer's copy needs no durability.
  bank = new gvia::Database(gvia::Database::open(bankPath));
  bank->execDirect(QStringLiteral("PRAGMA synchronous = OFF"));
  bank->execDirect(QStringLiteral("PRAGMA journal_mode = MEMORY"));
  // The connection is closed before the leak check at exit sees it.
  std::atexit([] { gvia::Database::closeAll(); });
  inputPath = dir.filePath(QStringLiteral("in.txt"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile file(inputPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(gvia::fuzz::bytes(data, size));
  file.close();
  gvia::BankReceptionState state;
  try {
    gvia::ReceiveBankMessageFile(bankPath, inputPath, state);
  } catch (const gvia::GviaError&) {
    // A header or trailer that cannot be filed refuses the file; nothing was written.
  }
  for (const gvia::TableDecl& table : gvia::advBankTables())
    bank->execDirect(QStringLiteral("DELETE FROM ") + gvia::quoteName(table.name));
  return 0;
}
