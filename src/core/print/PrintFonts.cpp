#include "core/print/PrintFonts.h"

#include <fontconfig/fontconfig.h>

#include <QFont>

#include "core/errors/GviaError.h"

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

namespace {

// The Debian package that brings each face the program cannot do without.
constexpr struct {
  const char* family;
  const char* package;
} kFacePackages[] = {{"David CLM", "culmus"}, {"DejaVu Sans", "fonts-dejavu-core"}};

// Whether a font of the current configuration has the Hebrew letters (alef to tav).
bool hebrewLettersOffered() {
  FcCharSet* letters = FcCharSetCreate();
  FcCharSetAddChar(letters, 0x05D0);
  FcCharSetAddChar(letters, 0x05EA);
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddCharSet(pattern, FC_CHARSET, letters);
  FcObjectSet* family = FcObjectSetBuild(FC_FAMILY, nullptr);
  bool offered = false;
  // A listing keeps the fonts whose letters include the pattern's.
  if (FcFontSet* fonts = FcFontList(nullptr, pattern, family)) {
    offered = fonts->nfont > 0;
    FcFontSetDestroy(fonts);
  }
  FcObjectSetDestroy(family);
  FcPatternDestroy(pattern);
  FcCharSetDestroy(letters);
  return offered;
}

QString packageList(const QStringList& packages) { return packages.join(QLatin1Char(' ')); }

}  // namespace

FontCheck CheckInstalledFonts() {
  FontCheck check;
  FcInit();
  const QStringList offered = familiesOffered(FcConfigGetCurrent());
  for (const auto& face : kFacePackages)
    if (!offered.contains(QLatin1String(face.family))) check.missingPackages << QLatin1String(face.package);
  check.hebrewLetters = hebrewLettersOffered();
  return check;
}

QString MissingFontsText(const FontCheck& check) {
  if (check.missingPackages.isEmpty() && check.hebrewLetters) return {};
  const QStringList packages =
      check.missingPackages.isEmpty() ? QStringList{QStringLiteral("culmus")} : check.missingPackages;
  // The command stands alone on its line, where it reads whole from left to right.
  const QString install = QStringLiteral("יש להתקין את החבילות החסרות ולהפעיל את התוכנה מחדש:\n"
                                         "sudo apt-get install ") +
                          packageList(packages);
  if (!check.hebrewLetters)
    return QStringLiteral("חסרים בתחנה הגופנים של התוכנה (%1), ואין בה גופן אחר עם אותיות עבריות. "
                          "עד שיותקנו, התוכנה לא תפיק דפים, דוחות וקובצי PDF, כי הטקסט העברי לא היה מופיע בהם.\n")
               .arg(packageList(packages)) +
           install;
  return QStringLiteral("חסרים בתחנה הגופנים של התוכנה (%1). עד שיותקנו, החלונות, הדפים, הדוחות וקובצי ה-PDF "
                        "יוצגו בגופנים אחרים שבתחנה, ולא ייראו כפי שהם אמורים להיראות.\n")
             .arg(packageList(packages)) +
         install;
}

void RequireHebrewFont() {
  static const bool hebrew = hebrewLettersOffered();
  if (!hebrew)
    throw GviaError(err::General,
                    QStringLiteral("לא ניתן להפיק את הדף: אין בתחנה גופן עם אותיות עבריות, והדף היה יוצא בלי "
                                   "הטקסט שלו. יש להתקין את החבילה culmus (sudo apt-get install culmus) "
                                   "ולהפעיל את התוכנה מחדש."));
}

}  // namespace gvia
