/*
 * Pins down the text helpers behind fixed-width fields, dates, sheets, HTML, postal codes and
 * messages by comparing their results with exact strings. Most tests walk a local table of inputs
 * and expected outputs, and stream the case name or the input so that a failing row can be told
 * from the others. Where a helper replaces a Qt routine, as in trimming and date reading, the
 * expected value is computed by Qt instead of being written out. The tests share just the width
 * record and a helper for runs of blanks, keep no state between them and can run in any order.
 */
#include "TestSupport.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/text/TextHelpers.h"

namespace gvia {
namespace {

QString blanks(int n) { return QString(n, u' '); }

// One row for the padding and sheet tests. The width is the one asked for, which need not be the
// length of the result: the sheet helpers return more characters than that.
struct WidthCase {
  const char* name;
  QString text;
  int width;
  QString expected;
};

TEST(FixedWidth, PaddingFamily) {
  const QString emoji = QStringLiteral("a😀b");  // the face is one character of the field
  // The emoji string holds four UTF-16 units but three characters. Width 2 must therefore return
  // three units, the letter and the whole pair; cutting by units would split the pair and leave
  // half a character.
  const WidthCase left[] = {
      {"short text gets blanks in front", "ABC", 5, "  ABC"},
      {"long text keeps its first characters", "ABC", 2, "AB"},
      {"exact width", "ABC", 3, "ABC"},
      {"empty text is all blanks", "", 3, "   "},
      {"zero width", "ABC", 0, ""},
      {"a surrogate pair counts once", emoji, 2, QStringLiteral("a😀")},
      {"hebrew", QStringLiteral("שלום"), 6, QStringLiteral("  שלום")},
  };
  for (const auto& c : left) {
    EXPECT_EQ(PadLeftSpaces(c.text, c.width), c.expected) << c.name;
    // Both left-padding functions must agree on each row, so a change to one that alters any of
    // these results fails here.
    EXPECT_EQ(PadLeftSpacesHapoalim(c.text, c.width), c.expected) << c.name;
  }
  // Width 4 on the three-character emoji text adds one blank. Counting UTF-16 units would find the
  // field already full and add none.
  const WidthCase right[] = {
      {"short text gets blanks after", "ABC", 5, "ABC  "},
      {"long text keeps its first characters", "ABCDE", 3, "ABC"},
      {"empty text is all blanks", "", 2, "  "},
      {"a surrogate pair counts once", emoji, 4, emoji + u' '},
  };
  for (const auto& c : right) EXPECT_EQ(PadRightSpaces(c.text, c.width), c.expected) << c.name;
  // Text longer than the field is accepted only as far as the excess is leading zeros: 0012345
  // loses two and fits five places.
  const WidthCase zeros[] = {
      {"short number", "123", 5, "00123"},
      {"empty text", "", 3, "000"},
      {"leading zeros beyond the width go", "0012345", 5, "12345"},
  };
  for (const auto& c : zeros) EXPECT_EQ(PadLeftZeros(c.text, c.width), c.expected) << c.name;
  EXPECT_EQ(StringOfZeros(3), QStringLiteral("000"));
  EXPECT_EQ(StringOfZeros(0), QString());
  // A negative count gives empty text, so a caller may pass a width minus a length without
  // checking its sign first.
  EXPECT_EQ(StringOfZeros(-2), QString());
}

// The quick way round the blanks gives what QStringView::trimmed gives, whatever the ends hold.
TEST(FixedWidth, TrimmedViewIsTrimmed) {
  using namespace Qt::StringLiterals;
  // The ends mix ASCII whitespace, no-break and wide Unicode spaces, and the control characters
  // 0x1f and 0x7f, which Qt does not count as spaces. A shortcut that trimmed everything up to the
  // blank would wrongly drop 0x1f.
  const QString texts[] = {u""_s,       u" "_s,        u"a"_s,     u"ab"_s,    u" ab"_s,      u"ab "_s,
                           u"\tab\r\n"_s, u"a b"_s,      u"משה"_s,   u" משה"_s, u"משה כהן "_s, u"a\u00a0"_s,
                           u"\u00a0a"_s, u"a\u2003"_s, u"~!"_s,    u"\x7f"_s,  u"א\x1f"_s,    u"1\u3000"_s};
  for (const QString& t : texts) {
    const QStringView v = TrimmedView(t);
    EXPECT_EQ(v.toString(), QStringView(t).trimmed().toString()) << t.toStdString();
    // The result must point into the original string's buffer, not at a temporary. An empty view
    // is exempt because it has no characters whose position matters.
    EXPECT_TRUE(v.isEmpty() || (v.data() >= t.data() && v.data() + v.size() <= t.data() + t.size()));
  }
}

TEST(FixedWidth, PadLeftZerosRefusesToCutDigits) {
  // Cutting 1234567 to 12345 would write a different number into a bank file.
  try {
    // Must throw. Returning normally reaches the failure below, and the message has to quote the
    // full number so the user can find the sum.
    PadLeftZeros(QStringLiteral("1234567"), 5);
    FAIL() << "a seven-digit number was fitted into five places";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::General);
    EXPECT_TRUE(e.description().contains(QStringLiteral("1234567"))) << e.description().toStdString();
  }
}

// The amount is written in hundredths without a decimal point, and the zeros of the format set the
// least number of digits. So 0.1 + 0.2 under "0" still prints both digits of 30, and the minus
// sign of -1.5 stands outside its four places. In binary, 0.285 times 100 falls just under 28.5,
// so plain rounding would give 028 where 029 is expected.
TEST(FixedWidth, FormatAgorot) {
  const std::tuple<const char*, double, const char*, const char*> cases[] = {
      {"request-file amount", 1234.5, "000000000000000", "000000000123450"},
      {"half an agora rounds away from zero", 0.285, "000", "029"},
      {"binary sums read as the office sees them", 0.1 + 0.2, "0", "30"},
      {"negative", -1.5, "0000", "-0150"},
      {"a negative sum under half an agora is a zero without a sign", -0.004, "000", "000"},
      {"optional places", 7.0, "##0", "700"},
      {"zero", 0.0, "000", "000"},
  };
  for (const auto& [name, amount, format, expected] : cases)
    EXPECT_EQ(FormatAgorot(amount, QString::fromLatin1(format)), QString::fromLatin1(expected)) << name;
  // The result has no decimal point, so a format that asks for one is refused with an error.
  EXPECT_THROW(FormatAgorot(1.0, QStringLiteral("0.00")), GviaError);
}

TEST(Dates, YyyymmddBothWays) {
  EXPECT_EQ(DateToYyyymmdd(QDate(2014, 5, 15)), QStringLiteral("20140515"));
  EXPECT_EQ(DateToYyyymmdd(QDate()), QString());
  EXPECT_EQ(YyyymmddToDate(QStringLiteral("20140515")), QStringLiteral("15/05/2014"));
  EXPECT_EQ(YyyymmddToDate(QString()), QStringLiteral("//"));
  // The text is cut by position and not checked as a date. With seven characters the year is 2014,
  // the month is 05 and the day is the last two characters, 51, so the 5 is used twice. Empty text
  // leaves just the two slashes.
  EXPECT_EQ(YyyymmddToDate(QStringLiteral("2014051")), QStringLiteral("51/05/2014"));
}

// Stored dates are read and yyyymmdd written without the format parser: every text gives what
// the parser gives (a day that does not exist, year 0, a time after the date, a short form).
TEST(Dates, StoredFormReadAndWrittenAsTheParserDoes) {
  for (const char* text : {"2024-02-29", "2023-02-29", "2024-13-01", "2024-00-10", "0000-01-01", "0999-12-31",
                           "2024-01-15 10:30:00", "2024-1-15", "20240115", "", "abcd-ef-gh", "2024-01-5x"}) {
    const QString t = QString::fromLatin1(text);
    // Only the first ten characters count, which drops a time after the date. Two invalid dates
    // compare equal, so rejected texts are covered by the same check.
    EXPECT_EQ(dateFromStorage(t), QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"))) << text;
  }
  // The years on both sides of four digits, 999 and 10000, and a negative year are where
  // hand-written digit output could part from Qt's.
  for (const QDate& d : {QDate(1, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1), QDate(2024, 3, 5),
                         QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 2, 3)})
    EXPECT_EQ(DateToYyyymmdd(d), d.toString(QStringLiteral("yyyyMMdd"))) << d.toString().toStdString();
}

// Each character missing from the width becomes two blanks, and the rounded number is zero-filled
// to the length of the original text. For 1234.56 in width 10, seven characters leave three
// missing, so six blanks precede 0001235. In "-7" the sign is extra to the two digit places,
// giving -07.
TEST(TextSheet, FormatNumToWidth) {
  const WidthCase cases[] = {
      {"whole sum", "1500", 10, blanks(12) + "1500"},
      {"rounded, one digit place per character", "1234.56", 10, blanks(6) + "0001235"},
      {"wider than the field", "12345678901", 10, "12345678901"},
      {"thousands commas are read", "1,500", 6, blanks(2) + "01500"},
      {"negative", "-7", 3, blanks(2) + "-07"},
      {"a negative under a half is a zero without a sign", "-0.4", 4, "0000"},
      {"not a number keeps its text", QStringLiteral("אין"), 5, blanks(4) + QStringLiteral("אין")},
      {"empty", "", 2, blanks(4)},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatNumToWidth(c.text, c.width), c.expected) << c.name;
}

// Two blanks are added for each character short of the width plus two. With width 20, 19
// characters get (22 - 19) * 2 = 6 blanks, 21 get 2, and 22 or more get none; text is not cut.
TEST(TextSheet, PadTextToWidth) {
  const WidthCase cases[] = {
      {"longer than the width", QString(22, u'א'), 20, QString(22, u'א')},
      {"one short", QString(19, u'א'), 20, QString(19, u'א') + blanks(6)},
      {"two over still gets none", QString(22, u'א'), 20, QString(22, u'א')},
      {"one over", QString(21, u'א'), 20, QString(21, u'א') + blanks(2)},
      {"empty", "", 20, blanks(44)},
  };
  for (const auto& c : cases) EXPECT_EQ(PadTextToWidth(c.text, c.width), c.expected) << c.name;
}

TEST(TextSheet, BoolToKenLoTakesAnyTrueValue) {
  const QString ken = QStringLiteral("כן");
  const QString lo = QStringLiteral("לא");
  // There are three outcomes: null and non-numeric text give empty text, not the word for false.
  const std::tuple<const char*, QVariant, QString> cases[] = {
      {"zero", 0, lo},
      {"one", 1, ken},
      {"minus one is true too", -1, ken},
      {"bool true", true, ken},
      {"bool false", false, lo},
      {"null", QVariant(), QString()},
      {"not a number", QStringLiteral("abc"), QString()},
  };
  for (const auto& [name, flag, expected] : cases) EXPECT_EQ(BoolToKenLo(flag), expected) << name;
}

// A number has groups of 2, 5, 2 and 1 digits joined by dashes, and the order of the groups is
// reversed while the digits inside each stay put. Text around it is kept, and a run that breaks
// the pattern by a single character is left as it was.
TEST(TextSheet, FixTikHozlpNumOrder) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"number inside words", "file 01-23456-78-9 sent", "file 9-78-23456-01 sent"},
      {"number alone", "12-34567-89-0", "0-89-34567-12"},
      {"a letter in a digit place", "01-2345a-78-9", "01-2345a-78-9"},
      {"two numbers", "01-23456-78-9 / 11-22222-33-4", "9-78-23456-01 / 4-33-22222-11"},
      {"shorter than a number", "12-34567-89-", "12-34567-89-"},
      {"empty", "", ""},
  };
  for (const auto& [name, text, expected] : cases)
    EXPECT_EQ(FixTikHozlpNumOrder(QString::fromLatin1(text)), QString::fromLatin1(expected)) << name;
  EXPECT_EQ(FixTikHozlpNumOrder(QStringLiteral("תיק 01-23456-78-9")), QStringLiteral("תיק 9-78-23456-01"));
}

// A slash, equals sign or backslash counts here between digits, while a slash between letters does
// not. A carriage return counts even between letters, but a lone line feed does not.
TEST(TextSheet, HasLineBreakOrNumSep) {
  const std::pair<const char*, bool> cases[] = {
      {"12/05/2014", true}, {"a/b", false}, {"-5", false}, {"abc\rdef", true}, {"5=3", true},
      {"5\\3", true},       {"x-y", false}, {"", false},   {"a\nb", false},
  };
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(HasLineBreakOrNumSep(QString::fromLatin1(text)), expected) << text;
}

TEST(Html, ParagraphIsWellFormedAndEscaped) {
  EXPECT_EQ(HtmlParagraph(QStringLiteral("שלום"), QStringLiteral("right"), QStringLiteral("David"), 3, true,
                          false, true),
            QStringLiteral(
                "<p align='right'><font face='David'><font size='3'><b><i>שלום</i></b></font></font></p>"));
  EXPECT_EQ(
      HtmlParagraph(QString(), QStringLiteral("center"), QStringLiteral("David"), 4, true, true, true),
      QStringLiteral(
          "<p align='center'><font face='David'><font size='4'><b><u><i></i></u></b></font></font></p>"));
  // The attributes are quoted with apostrophes, so one inside the font name must be escaped as
  // well, or it would end the attribute early.
  EXPECT_EQ(
      HtmlParagraph(QStringLiteral("<a & 'b'>"), QStringLiteral("left"), QStringLiteral("O'Neil"), 2, false,
                    false, false),
      QStringLiteral("<p align='left'><font face='O&#39;Neil'><font size='2'>&lt;a &amp; &#39;b&#39;&gt;"
                     "</font></font></p>"));
}

TEST(Filters, SmallFilters) {
  // Removal is case-sensitive and works only for a single character: a longer or empty second
  // argument leaves the text unchanged.
  EXPECT_EQ(RemoveChar(QStringLiteral("a-b-c"), QStringLiteral("-")), QStringLiteral("abc"));
  EXPECT_EQ(RemoveChar(QStringLiteral("aAa"), QStringLiteral("a")), QStringLiteral("A"));
  EXPECT_EQ(RemoveChar(QStringLiteral("a-b"), QStringLiteral("-b")), QStringLiteral("a-b"));
  EXPECT_EQ(RemoveChar(QStringLiteral("a-b"), QString()), QStringLiteral("a-b"));
  EXPECT_EQ(DigitsOnly(QStringLiteral("12-34א5 ")), QStringLiteral("12345"));
  EXPECT_EQ(RemoveDashes(QStringLiteral("2014-05-15")), QStringLiteral("20140515"));
  // A CR LF pair counts as one break, and a break at the end adds no dot.
  EXPECT_EQ(JoinLinesWithDot(QStringLiteral("a\r\nb\rc\n")), QStringLiteral("a.b.c"));
  EXPECT_EQ(JoinLinesWithDot(QString()), QString());
}

// A stored postal code read one way for every file sent (five digits) and every address shown
// (a seven-digit code whole).
TEST(Filters, PostalCodesAsSentAndAsShown) {
  // In a seven-digit code, two leading zeros are taken as filling and the last five digits are
  // sent; otherwise the first five are, so 3100000 goes out as 31000. All zeros mean no code. A
  // code with a letter is sent as stored but shown as empty.
  const struct {
    const char* stored;
    const char* sent;
    const char* shown;
  } cases[] = {
      {"12345", "12345", "12345"},
      {"0031000", "31000", "31000"},
      {"3100000", "31000", "3100000"},
      {"0000123", "00123", "00123"},
      {"123", "123", "123"},
      {" 31 000 ", "31000", "31000"},
      {"0000000", "", ""},
      {"", "", ""},
      {"31a00", "31a00", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PostalCodeToSend(QString::fromLatin1(c.stored)), QString::fromLatin1(c.sent)) << c.stored;
    EXPECT_EQ(PostalCodeShown(QString::fromLatin1(c.stored)), QString::fromLatin1(c.shown)) << c.stored;
  }
}

// A notice names ten numbers at the most and counts the rest.
TEST(Filters, SomeOfNamesTenAndCountsTheRest) {
  QStringList items;
  for (int i = 1; i <= 12; ++i) items << QString::number(i);
  // Exactly ten items must bring no remainder text; with twelve, the count is 12 - 10 = 2.
  EXPECT_EQ(SomeOf(items.mid(0, 10)), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10"));
  EXPECT_EQ(SomeOf(items), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10 ועוד 2"));
  EXPECT_EQ(SomeOf({}), QString());
}

// A long list named in a message: the first lines, then how many more; a list that fits, whole.
TEST(SmallFilters, FirstLinesNameHowManyMore) {
  const QStringList three{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
  // The caller supplies the wording, and %1 receives the number of lines left out. That line
  // appears only when something was dropped, so a list of exactly the limit ends without it.
  const QString more = QStringLiteral("+%1");
  EXPECT_EQ(FirstLines(three, 2, more), QStringLiteral("a\nb\n+1"));
  EXPECT_EQ(FirstLines(three, 3, more), QStringLiteral("a\nb\nc"));
  EXPECT_EQ(FirstLines({}, 3, more), QString());
}

}  // namespace
}  // namespace gvia
