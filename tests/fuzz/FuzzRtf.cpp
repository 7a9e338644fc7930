// The RTF reader: letterheads, templates and every rich-text box read files from outside.
#include <QTextDocument>

#include "FuzzSupport.h"
#include "core/errors/GviaError.h"
#include "core/print/Rtf.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QTextDocument doc;
  try {
    gvia::readRtf(gvia::fuzz::bytes(data, size), &doc);
  } catch (const gvia::GviaError&) {
    // Text that is not RTF is refused: a clean answer.
  }
  return 0;
}
