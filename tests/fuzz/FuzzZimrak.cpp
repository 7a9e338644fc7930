// The export files of the older Zimrak program: a file's export (either layout, chosen by its
// first line) imported into the office's register with its parties, sums, actions and remarks,
// or a remark file attached to the files it names. The input's first byte chooses which; each
// input starts from the same new office.
#include <QDate>

#include "FuzzSupport.h"
#include "conversion/ZimrakImport.h"
#include "core/context/AppContext.h"
#include "core/errors/GviaError.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  gvia::fuzz::office();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const QByteArray content = gvia::fuzz::bytes(data + 1, size - 1);
  const gvia::ZimrakImporter importer(gvia::ctx().paths.MainMdbPath, QStringLiteral("77"), QStringLiteral("12"));
  try {
    if (data[0] & 1)
      (void)importer.importRemarkFile(gvia::fuzz::office().write(QStringLiteral("zimrak/12345.txt"), content), QDate(2024, 1, 1));
    else
      (void)importer.importExportFile(gvia::fuzz::office().write(QStringLiteral("zimrak/12345.tik"), content));
  } catch (const gvia::GviaError&) {
    // A database that cannot be written is reported by the caller; the office is put back.
  }
  gvia::fuzz::office().restore();
  return 0;
}
