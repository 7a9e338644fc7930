/*
 * Turns the text on missing fonts into one line on the error output and one message box, and does
 * neither when the text is empty.
 */
#include "core/ui/FontNotice.h"

#include <cstdio>

#include "core/ui/MsgBox.h"

namespace gvia {

bool TellMissingFonts(const FontCheck& check) {
  const QString text = MissingFontsText(check);
  if (text.isEmpty()) return false;
  std::fprintf(stderr, "gvia: %s\n", text.toUtf8().constData());
  // Flushed before the message box opens, because the box holds this function until it is
  // answered.
  std::fflush(stderr);
  MsgRtl(text, QStringLiteral("גופנים חסרים"), check.hebrewLetters ? msg::Exclamation : msg::Critical);
  return true;
}

}  // namespace gvia
