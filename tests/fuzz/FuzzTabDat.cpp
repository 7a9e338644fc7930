// The Execution Office's code-table file TAB.DAT: every line read and checked by its layout.
#include "FuzzSupport.h"
#include "core/errors/GviaError.h"
#include "reference/TabDat.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  gvia::TabDatChoice all;
  all.fill(true);
  gvia::TabDatImport import(all);
  for (const QByteArray& line : gvia::SplitTabDatLines(gvia::fuzz::bytes(data, size))) {
    try {
      import.addLine(line);
    } catch (const gvia::GviaError&) {
      // A line that cannot be read is refused; the next line is still tried here, so that
      // one bad line does not hide the rest of the input from the fuzzer.
    }
  }
  return 0;
}
