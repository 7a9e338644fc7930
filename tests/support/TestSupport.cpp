#include "TestSupport.h"

#include "core/data/Database.h"

namespace gvia::test {

void TempDirTest::TearDown() { Database::closeAll(); }

void makeDatabase(const QString& path, const QStringList& statements) {
  const Database db = Database::openOrCreate(path);
  for (const QString& sql : statements) db.execDirect(sql);
}

}  // namespace gvia::test
