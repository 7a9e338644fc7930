// The Execution Office's mail files: every line cut by its record layout, converted and filed
// into a communication database of the fuzzer's own, inside a transaction that is rolled back
// after each input so the database stays small.
#include <QDir>
#include <QTemporaryDir>

#include "FuzzSupport.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailRecordReader.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTables.h"

namespace {

gvia::Database* kont = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  static QTemporaryDir dir;
  static gvia::ScopedContext context;
  gvia::Paths& p = context->paths;
  p.SetDataPaths(dir.path() + QStringLiteral("/"));
  QDir().mkpath(p.KontDirPath);
  gvia::Database::create(p.KontMdbPath);
  gvia::BuildKontTables();
  gvia::BuildKontIndexes();
  kont = new gvia::Database(gvia::Database::open(p.KontMdbPath));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArrayList lines = gvia::fuzz::bytes(data, size).split('\n');
  gvia::MailRecordReader reader(*kont);
  reader.MailOffice = QStringLiteral("12");
  gvia::Transaction tx(*kont);
  for (QByteArray& line : lines) {
    if (line.endsWith('\r')) line.chop(1);
    try {
      reader.ReadMailLine(line);
    } catch (const gvia::GviaError&) {
      // A field its column cannot hold refuses the line (and the file); the next line is still
      // tried here so that one bad line does not hide the rest of the input.
    }
  }
  tx.rollback();
  return 0;
}
