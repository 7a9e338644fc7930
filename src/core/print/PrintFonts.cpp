#include "core/print/PrintFonts.h"

#include <fontconfig/fontconfig.h>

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

QStringList installedFontFamilies() {
  QStringList families;
  for (const FontStandIn& s : kStandIns) {
    const QString face = QString::fromLatin1(s.face);
    if (!families.contains(face)) families << face;
  }
  families << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Serif")
           << QStringLiteral("DejaVu Sans Mono");
  return families;
}

namespace {

// The families among the fonts a configuration offers.
QStringList familiesOffered(FcConfig* config) {
  QStringList families;
  FcPattern* all = FcPatternCreate();
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* fonts = FcFontList(config, all, family)) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcChar8* name = nullptr;
      for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n)
        families << QString::fromUtf8(reinterpret_cast<const char*>(name));
    }
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(family);
  FcPatternDestroy(all);
  return families;
}

}  // namespace

bool useInstalledFontsOnly() {
  // The system's and the user's configuration as they are, with every font rejected but those
  // of the installed families.
  QString rules = QStringLiteral("<?xml version=\"1.0\"?><fontconfig><selectfont>");
  for (const QString& family : installedFontFamilies())
    rules += QStringLiteral(
                 "<acceptfont><pattern><patelt name=\"family\"><string>%1</string></patelt>"
                 "</pattern></acceptfont>")
                 .arg(family);
  rules += QStringLiteral("<rejectfont><pattern/></rejectfont></selectfont></fontconfig>");
  FcConfig* config = FcInitLoadConfig();
  if (!config) return false;
  const QByteArray xml = rules.toUtf8();
  const bool built =
      FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(xml.constData()), FcTrue) &&
      FcConfigBuildFonts(config);
  // The Hebrew face of the forms and the face for every other letter must be there; without
  // them the desktop's fonts are better than none.
  const QStringList offered = built ? familiesOffered(config) : QStringList();
  if (!offered.contains(QStringLiteral("David CLM")) || !offered.contains(QStringLiteral("DejaVu Sans"))) {
    FcConfigDestroy(config);
    return false;
  }
  // The current configuration keeps its own reference; Qt reads its fonts from it.
  const bool set = FcConfigSetCurrent(config);
  FcConfigDestroy(config);
  return set;
}

}  // namespace gvia
