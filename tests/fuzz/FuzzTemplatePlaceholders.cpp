// The office's document templates (rich text with bracketed placeholders, "[שם זוכה]"): the
// template read and every placeholder replaced by its value, also by a value empty, long, or
// holding a placeholder's own text, which must never be replaced again.
#include <QTextDocument>

#include "FuzzSupport.h"
#include "core/errors/GviaError.h"
#include "core/print/Rtf.h"
#include "forms/documents/DocumentTemplates.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int kind = data[0] % 4;
  QTextDocument doc;
  try {
    gvia::readRtf(gvia::fuzz::bytes(data + 1, size - 1), &doc);
  } catch (const gvia::GviaError&) {
    return 0;  // no rich text: the template is refused
  }
  (void)gvia::ReplacePlaceholders(&doc, [kind](gvia::Placeholder p) -> QString {
    switch (kind) {
      case 0:
        return {};
      case 1:
        return gvia::PlaceholderText(p);  // a value that is a placeholder's text
      case 2:
        return gvia::PlaceholderText(gvia::Placeholder((int(p) + 1) % gvia::kPlaceholderCount)) + QStringLiteral("x");
      default:
        return QString(200, QChar(0x05D0 + int(p)));
    }
  });
  return 0;
}
