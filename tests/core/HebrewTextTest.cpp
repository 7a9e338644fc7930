#include <QByteArray>
#include <iomanip>
#include <random>

#include "TestSupport.h"
#include "core/text/CodePage1255.h"
#include "core/text/HebrewText.h"

// Failures print byte strings in hexadecimal.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray& bytes, std::ostream* os) {
  *os << '[' << std::hex << std::setfill('0');
  for (char c : bytes) *os << ' ' << std::setw(2) << int(static_cast<unsigned char>(c));
  *os << " ]" << std::dec;
}
QT_END_NAMESPACE

namespace gvia {
namespace {

// A DOS 862 line written with Hebrew letters for readability, in the order of its bytes:
// alef to tav become 0x80 to 0x9A, everything else must be ASCII.
QByteArray dos(QStringView text) {
  QByteArray out;
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x05D0 && u <= 0x05EA) {
      out.append(char(0x80 + (u - 0x05D0)));
    } else {
      EXPECT_LT(u, 0x80) << "not a DOS test character";
      out.append(char(u));
    }
  }
  return out;
}

struct TextCase {
  const char* name;
  const char16_t* input;
  const char16_t* expected;
};

// --- The example table ---------------------------------------------------------------------

TEST(DosVisualToWinLogical, ExampleLines) {
  const TextCase cases[] = {
      {"number then letters", u"123456 קית", u"תיק 123456"},
      {"brackets inside a right-to-left run are mirrored", u"(בר) םולש", u"שלום (רב)"},
      {"a date keeps its order", u"05/12/2010 ךיראת", u"תאריך 05/12/2010"},
      {"latin and digits form one run", u"ABC-12 םש", u"שם ABC-12"},
      {"padding blanks move to the other side", u"  רפסמ  12 ", u" 12  מספר  "},
      {"leading blanks of a line", u"  םולש", u"שלום  "},
      {"numeric text is left alone", u"0123", u"0123"},
      {"one bracket", u"(", u")"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DosVisualToWinLogical(dos(c.input)), QString::fromUtf16(c.expected)) << c.name;
}

TEST(DosVisualToWinLogical, ProducesTheWindowsBytesOfTheExample) {
  EXPECT_EQ(encodeCp1255(DosVisualToWinLogical(QByteArray::fromHex("3132333435362097899A"))),
            QByteArray::fromHex("FAE9F720313233343536"));
}

TEST(DosVisualToWinLogical, NumericShortcutKeepsSignsAndShekelInPlace) {
  // As runs these would turn around ("- 12", "12 ₪"); as numbers they stay as written.
  EXPECT_EQ(DosVisualToWinLogical("12 -"), QStringLiteral("12 -"));
  EXPECT_EQ(DosVisualToWinLogical("\xA4 12"), QStringLiteral("₪ 12"));
  EXPECT_EQ(DosVisualToWinLogical("12 -a"), QStringLiteral("-a 12"));
}

TEST(DosVisualToWinLogical, BytesOutsideTheLettersPassThroughAsLeftToRight) {
  // 196 and 205 are box-drawing bytes on the DOS side; they keep their byte values and their
  // order, and stand apart from the Hebrew run.
  const QString logical = DosVisualToWinLogical(QByteArray("\xC4\xCD") + dos(u"בא"));
  EXPECT_EQ(encodeCp1255(logical), QByteArray("\xE0\xE1\xC4\xCD"));
  EXPECT_EQ(WinCharToDos(logical), QByteArray("\xCD\xC4\x81\x80"));
}

TEST(DosToWinKeepOrder, MirrorsBracketsOnly) {
  EXPECT_EQ(DosToWinKeepOrder(dos(u"בר (12)")), QStringLiteral("בר )12("));
  EXPECT_EQ(DosToWinKeepOrder(dos(u"0123")), QStringLiteral("0123"));
  EXPECT_EQ(DosToWinKeepOrder(""), QString());
}

TEST(DosToWinHeb, OlderRunRules) {
  const TextCase cases[] = {
      {"digits then a blank before the street", u"12 לצרה", u"הרצל 12 "},
      {"digits gather before the other characters", u"05/12 ךיראת", u"תאריך 0512/ "},
      {"outer blanks are trimmed", u"   אב   ", u"בא"},
      {"blanks only", u"    ", u""},
      {"one bracket stays unmirrored", u"(", u"("},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(DosToWinHeb(dos(c.input)), QString::fromUtf16(c.expected)) << c.name;
}

TEST(WinCharToDos, ReversesEverythingAndMirrorsNothing) {
  EXPECT_EQ(WinCharToDos(u"שלום 12"), dos(u"21 םולש"));
  EXPECT_EQ(WinCharToDos(u"(א) AB"), dos(u"BA )א("));
  EXPECT_EQ(WinCharToDos(u""), QByteArray());
}

TEST(WinCharToDos, OneBytePerCharacterAlways) {
  // A character neither code page holds becomes "?", a pair of surrogates one "?".
  EXPECT_EQ(WinCharToDos(u"אع😀"), QByteArray("??\x80"));
}

TEST(WinCharToDos, InTheTextsOwnOrderOneBytePerUnit) {
  const auto inOrder = [](QStringView t) {
    QByteArray out(t.size(), '\0');
    out.truncate(WriteWinCharToDosInOrder(t, out.data()));
    return out;
  };
  for (const char16_t* t : {u"שלום 12", u"(א) AB", u"ך-ת 05/12", u"\u00e9\u0639", u""}) {
    QByteArray reversed = WinCharToDos(t);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_EQ(inOrder(t), reversed) << QString::fromUtf16(t).toStdString();
  }
  // Each unit of a pair of surrogates is a "?" of its own, so a line keeps its width in bytes.
  EXPECT_EQ(inOrder(u"א😀ב"), QByteArray("\x80??\x81"));
}

TEST(WinLogicalToDosVisual, ReadsBackThroughTheDosReader) {
  // Hebrew turned round with its brackets, each left-to-right run (digits, Latin, signs) in
  // its own order, and a number as typed.
  EXPECT_EQ(WinLogicalToDosVisual(u"רחוב הרצל 12א"), dos(u"א12 לצרה בוחר"));
  EXPECT_EQ(WinLogicalToDosVisual(u"כהן (2) ושות'"), dos(u"'תושו (2) ןהכ"));
  EXPECT_EQ(WinLogicalToDosVisual(u"-1,250.50"), QByteArray("-1,250.50"));
  const char16_t* texts[] = {u"ישראלי (בע\"מ) 3", u"טל' 03-5551234 שלוחה 7", u"abc דף 12/3",
                             u"[א] {ב} <ג>", u"  רווח בסוף ", u"(12)", u"12 ג", u""};
  for (const char16_t* t : texts)
    EXPECT_EQ(DosVisualToWinLogical(WinLogicalToDosVisual(t)), QString::fromUtf16(t));
}

TEST(LogicalToVisual, ExampleTexts) {
  const TextCase cases[] = {
      {"an amount keeps its order", u"סכום 1,234.50", u"1,234.50 םוכס"},
      {"brackets are mirrored", u"שם (פרטי)", u"(יטרפ) םש"},
      {"latin letters turn around, numbers do not", u"abc 12-3", u"12-3 cba"},
      {"one bracket", u"[", u"]"},
      {"empty", u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(LogicalToVisual(c.input), QString::fromUtf16(c.expected)) << c.name;
}

TEST(Reversal, MirrorAndReverse) {
  // The four pairs mirror into each other; every other character of the plane stays.
  const QString brackets = QStringLiteral("()<>[]{}");
  for (int u = 0; u <= 0xFFFF; ++u) {
    const qsizetype at = brackets.indexOf(QChar(char16_t(u)));
    const QChar expected = at < 0 ? QChar(char16_t(u)) : brackets.at(at ^ 1);
    ASSERT_EQ(MirrorBracket(QChar(char16_t(u))), expected) << u;
  }
  EXPECT_EQ(ReverseMirrored(u"אב (1)"), QStringLiteral("(1) בא"));
  EXPECT_EQ(ReverseMirrored(u"a😀b"), QStringLiteral("b😀a"));
  EXPECT_EQ(ReverseUnlessNumOrDate(u"12/05/2014"), QStringLiteral("12/05/2014"));
  EXPECT_EQ(ReverseUnlessNumOrDate(u" -1,234.5 "), QStringLiteral(" -1,234.5 "));
  EXPECT_EQ(ReverseUnlessNumOrDate(u"שלום (1)"), QStringLiteral("(1) םולש"));
}

// --- Numbers and dates --------------------------------------------------------------------

TEST(IsNumericText, IsraeliNumberFormat) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"123", true},  {u" 12 ", true},     {u"-12", true},    {u"12-", true},  {u"+1.5", true},
      {u"(12)", true}, {u"1,234.50", true}, {u"₪12", true},    {u"12 ₪", true}, {u"- 5", true},
      {u"1e5", true},  {u"1.5E-3", true},   {u".5", true},     {u"", false},    {u" ", false},
      {u"-", false},   {u".", false},       {u"1.2.3", false}, {u"12a", false}, {u"1 2", false},
      {u"--1", false}, {u"(12", false},     {u"(-12)", false}, {u"e5", false},  {u"1e", false},
      {u",12", false}, {u"-12-", false},    {u"()", false},    {u"1.5,0", false},
  };
  for (const auto& [text, numeric] : cases)
    EXPECT_EQ(IsNumericText(text), numeric) << QString::fromUtf16(text).toStdString();
}

TEST(IsDateText, DayMonthYear) {
  const std::pair<const char16_t*, bool> cases[] = {
      {u"15/05/2014", true}, {u"1.5.14", true},      {u"2014-05-15", true},    {u"15/5", true},
      {u"29/2", true},       {u"31/02/2014", false}, {u"15/13/2014", false},   {u"15/05-2014", false},
      {u"abc", false},       {u"", false},           {u"15/05/2014/1", false},
  };
  for (const auto& [text, date] : cases)
    EXPECT_EQ(IsDateText(text), date) << QString::fromUtf16(text).toStdString();
}

// --- Code page 1255 -------------------------------------------------------------------------

TEST(CodePage1255, EveryByteSurvivesARoundTrip) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all.append(char(b));
  // All but NUL, which an outside file never keeps: it reads as a blank.
  QByteArray back = all;
  back[0] = ' ';
  EXPECT_EQ(encodeCp1255(decodeCp1255(all)), back);
  EXPECT_EQ(decodeCp1255(QByteArray("a\0b", 3)), QStringLiteral("a b"));
  EXPECT_EQ(blankNuls(QByteArray("\0a\0\0", 4)), QByteArray(" a  "));
  // Defined bytes read as their characters; undefined ones as stand-ins that are not "?".
  EXPECT_EQ(decodeCp1255("\xA4\xE0\xFA\x80\xFD"), QStringLiteral("₪את€\u200E"));
  EXPECT_EQ(decodeCp1255("\x81\xD9\xFF"), QStringLiteral("\u0081\uF7D9\uF7FF"));
}

TEST(CodePage1255, CharactersItCannotHoldBecomeOneQuestionMark) {
  EXPECT_EQ(encodeCp1255(u"aع😀ב"), QByteArray("a??\xE1"));
  EXPECT_EQ(encodeCp1255(u"\u0080"), QByteArray("?"));
}

TEST(DosBytes, EveryDosByteComesBackThroughTheProgram) {
  // Read as text and written back, each DOS byte gives itself; the brackets give their mirror
  // because the reading mirrors them, and a byte 224-250 (a Windows letter found in a DOS
  // file) reads as that Hebrew letter and is written as its DOS letter.
  for (int b = 0; b < 256; ++b) {
    const QByteArray one(1, char(b));
    const char c = char(b);
    QByteArray expected = one;
    if (QByteArray("()<>[]{}").contains(c)) expected = QByteArray(1, MirrorBracket(QChar(c)).toLatin1());
    if (b >= 0xE0 && b <= 0xFA) expected = QByteArray(1, char(b - 0x60));
    if (b == 0) expected = " ";  // a NUL reads as a blank
    EXPECT_EQ(WinCharToDos(DosToWinKeepOrder(one)), expected) << b;
  }
}

// --- Round trips --------------------------------------------------------------------------

// Logical text drawn in visual order, stored as DOS bytes in that order, and read back.
TEST(RoundTrip, LogicalToVisualAndBack) {
  const TextCase cases[] = {
      {"hebrew words", u"שלום עולם", u"שלום עולם"},
      {"a street and number", u"הרצל 12", u"הרצל 12"},
      {"an amount", u"סכום 1,234.50 ש", u"סכום 1,234.50 ש"},
      {"a date inside a sentence", u"ביום 05/12/2010 נפתח", u"ביום 05/12/2010 נפתח"},
      {"a number in brackets", u"סכום (123)", u"סכום (123)"},
      {"nested brackets and words", u"תיק [שם (פרטי)] 7", u"תיק [שם (פרטי)] 7"},
      {"single latin letters and punctuation", u"תיק: א' B 5", u"תיק: א' B 5"},
      {"an execution-office number", u"תיק 01-23456-78-9", u"תיק 01-23456-78-9"},
      // Drawing order turns latin words around; the DOS reading keeps a left-to-right run as
      // it stands, so a latin word comes back reversed.
      {"a latin word comes back reversed", u"חברת ABC בע\"מ", u"חברת CBA בע\"מ"},
  };
  for (const auto& c : cases) {
    const QString visual = LogicalToVisual(c.input);
    EXPECT_EQ(DosVisualToWinLogical(dos(visual)), QString::fromUtf16(c.expected)) << c.name;
  }
}

// A DOS line read into the program and written back for a fixed-width field.
TEST(RoundTrip, DosLineReadAndWrittenBack) {
  const TextCase cases[] = {
      {"letters and blanks", u" םולש  ", u" םולש  "},
      {"single digits between words", u"1 תיק 2", u"1 תיק 2"},
      {"a single latin letter", u"B 'א", u"B 'א"},
      // The writer reverses everything: longer left-to-right runs and brackets do not survive.
      {"a two-digit number turns around", u"12 לצרה", u"21 לצרה"},
      {"brackets come back mirrored", u"(בר)", u")בר("},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WinCharToDos(DosVisualToWinLogical(dos(c.input))), dos(c.expected)) << c.name;
}

// The run rule read straight off its statement, to check the reader on lines of every length
// (runs that cross 64-character boundaries included).
QString runsReversed(const QByteArray& line) {
  QString plain = DosToWinKeepOrder(line);
  for (QChar& c : plain) c = MirrorBracket(c);  // undo the keep-order mirroring
  if (plain.isEmpty() || IsNumericText(plain)) return plain;
  const auto rtl = [](QChar c) {
    return (c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA) || c == u' ' || MirrorBracket(c) != c;
  };
  QStringList runs;
  for (qsizetype i = 0; i < plain.size();) {
    qsizetype j = i;
    while (j < plain.size() && rtl(plain[j]) == rtl(plain[i])) ++j;
    runs.append(rtl(plain[i]) ? ReverseMirrored(QStringView(plain).mid(i, j - i)) : plain.mid(i, j - i));
    i = j;
  }
  QString out;
  for (qsizetype r = runs.size(); r-- > 0;) out += runs[r];
  return out;
}

TEST(DosVisualToWinLogical, AgreesWithTheRunRuleOnRandomLines) {
  const QByteArray alphabet = dos(u"אבגםת 0129(-)[AZ/.") + QByteArray("\xC4\xE0");
  std::mt19937 rng(5);
  for (int line = 0; line < 2000; ++line) {
    QByteArray text;
    const int length = int(rng() % 300);
    for (int i = 0; i < length; ++i) text.append(alphabet[rng() % alphabet.size()]);
    ASSERT_EQ(DosVisualToWinLogical(text), runsReversed(text)) << "line " << line;
  }
}

TEST(DosVisualToWinLogical, AgreesWithTheRunRuleOverEveryByte) {
  std::mt19937 rng(7);
  for (int line = 0; line < 2000; ++line) {
    QByteArray text;
    const int length = int(rng() % 200);
    // Mostly bytes of one kind, so that long runs and whole blocks of sixteen of a kind occur.
    const int kind = line % 4;
    for (int i = 0; i < length; ++i) {
      const unsigned r = rng();
      text.append(char(kind == 0 ? r % 256 : kind == 1 ? r % 0x9B : kind == 2 ? 0x20 + r % 0x60 : 0x80 + r % 27));
    }
    ASSERT_EQ(DosVisualToWinLogical(text), runsReversed(text)) << "line " << line;
  }
}

TEST(LongText, NoLengthLimit) {
  const QByteArray line = dos(u"םולש 12 ").repeated(10000);  // 80,000 characters
  const QString logical = DosVisualToWinLogical(line);
  EXPECT_EQ(logical.size(), line.size());
  EXPECT_EQ(LogicalToVisual(logical).size(), line.size());
  EXPECT_TRUE(logical.startsWith(QStringLiteral(" 12 שלום")));
}

}  // namespace
}  // namespace gvia
