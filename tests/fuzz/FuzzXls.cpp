// Excel 97-2003 workbooks (the broadcasting body's list): the program's side of the reading.
// freexl itself runs in the reader program gvia-xlsread, a process of its own, and its faults
// end that process only; what reaches the program is the reader's output, so this target feeds
// arbitrary bytes as that output to XlsSheet (its checks, the cell values, titles and rows).
#include "FuzzSupport.h"
#include "core/errors/GviaError.h"
#include "core/readers/XlsSheet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const gvia::XlsSheet sheet = gvia::XlsSheet::fromReaderOutput(gvia::fuzz::bytes(data, size), QStringLiteral("FUZZ.xls"));
    for (const QVariantList& row : sheet.rows)
      for (const QVariant& v : row) (void)v.toString();
  } catch (const gvia::GviaError&) {
  }
  return 0;
}
