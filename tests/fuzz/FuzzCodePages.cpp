// The code-page conversions at the file boundaries: DOS 862 visual Hebrew (mail, TAB.DAT, bank
// and older data files) and Windows 1255, both ways.
#include "FuzzSupport.h"
#include "core/text/CodePage1255.h"
#include "core/text/HebrewText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray in = gvia::fuzz::bytes(data, size);
  const QString logical = gvia::DosVisualToWinLogical(in);
  const QString kept = gvia::DosToWinKeepOrder(in);
  gvia::DosToWinHeb(in);
  const QString windows = gvia::decodeCp1255(in);
  gvia::WinCharToDos(logical);
  gvia::WinCharToDos(QString::fromUtf8(in));
  gvia::LogicalToVisual(windows);
  gvia::LogicalToVisual(QString::fromUtf8(in));
  gvia::ReverseUnlessNumOrDate(kept);
  gvia::encodeCp1255(QString::fromUtf8(in));
  return 0;
}
