#include "core/print/PrintFonts.h"

#include <QFont>

namespace gvia {

namespace {

struct FontStandIn {
  const char* windowsName;
  const char* face;
};

// Culmus faces for the fonts the office's forms name: the serif forms in David and Frank
// Ruehl, the sans forms in Miriam and Nachlieli.
constexpr FontStandIn kStandIns[] = {
    {"David", "David CLM"},
    {"Frank Ruehl", "Frank Ruehl CLM"},
    {"FrankRuehl", "Frank Ruehl CLM"},
    {"Miriam", "Miriam CLM"},
    {"Miriam Fixed", "Miriam Mono CLM"},
    {"Narkisim", "Nachlieli CLM"},
    {"MS Sans Serif", "Nachlieli CLM"},
    {"Microsoft Sans Serif", "Nachlieli CLM"},
    {"Tahoma", "Nachlieli CLM"},
    {"Arial", "Miriam CLM"},
    {"Times New Roman", "Frank Ruehl CLM"},
    {"Courier New", "Miriam Mono CLM"},
};

}  // namespace

QString printFontFamily(const QString& windowsName) {
  const QString name = windowsName.trimmed();
  for (const FontStandIn& s : kStandIns) {
    if (name.compare(QLatin1String(s.windowsName), Qt::CaseInsensitive) == 0)
      return QString::fromLatin1(s.face);
  }
  return name;
}

void installPrintFontSubstitutes() {
  for (const FontStandIn& s : kStandIns) {
    QFont::insertSubstitution(QString::fromLatin1(s.windowsName), QString::fromLatin1(s.face));
  }
}

}  // namespace gvia
