// dBase III tables of the DOS edition: the header check, then every value of every record.
#include <QFile>
#include <QTemporaryDir>

#include "FuzzSupport.h"
#include "conversion/DbfTable.h"
#include "core/errors/GviaError.h"

namespace {
// Set once in LLVMFuzzerInitialize and never deleted, so the inputs share one folder.
QTemporaryDir* folder = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  folder = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = folder->filePath(QStringLiteral("FUZZ.DBF"));
  QFile f(path);
  // Each input reuses the same path; without Truncate a shorter one would keep the tail of the
  // last.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  f.write(gvia::fuzz::bytes(data, size));
  // Closing flushes the buffered bytes before the table is opened by path.
  f.close();
  // A GviaError counts as a refusal; any other exception escapes to the fuzzer.
  try {
    const gvia::DbfTable t = gvia::DbfTable::open(path);
    for (int r = 0; r < t.recordCount(); ++r)
      for (int c = 0; c < t.fieldCount(); ++c) t.value(r, c);
  } catch (const gvia::GviaError&) {
  }
  return 0;
}
