// Access databases of an older office (".mdb"), as the copying of actions and the comparison of
// files read them: the input is the database file, read through the reader program gvia-mdbread
// in a process of its own under its time and memory limits (libmdb's own faults end that process
// and come back as a refused file). An input that begins as the reader's output instead is fed
// to the program's side of the reading directly, its checks and values.
#include <QFile>
#include <QTemporaryDir>
#include <chrono>

#include "FuzzSupport.h"
#include "core/errors/GviaError.h"
#include "core/readers/MdbReaderFormat.h"
#include "core/readers/MdbSource.h"

namespace {

QTemporaryDir* dir = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  dir = new QTemporaryDir;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = gvia::fuzz::bytes(data, size);
  try {
    if (input.startsWith(QByteArray::fromRawData(gvia::mdbread::kMagic, sizeof gvia::mdbread::kMagic))) {
      const gvia::MdbTableRows t = gvia::MdbTableRows::fromReaderOutput(input, QStringLiteral("FUZZ.mdb"));
      for (const QVariantList& row : t.rows)
        for (const QVariant& v : row) (void)v.toString();
      return 0;
    }
    const QString path = dir->filePath(QStringLiteral("FUZZ.mdb"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    f.write(input);
    f.close();
    // A short time limit: a file that keeps the library going longer is refused as damaged.
    (void)gvia::ReadMdbTable(path, QStringLiteral("PEOLOT"), gvia::MdbTableRows::readerProgram(),
                             std::chrono::seconds(3), gvia::MdbTableRows::kMemoryLimit);
  } catch (const gvia::GviaError&) {
  }
  return 0;
}
