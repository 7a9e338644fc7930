/*
 * Holds the rules for what a user types into number, date, year and code boxes, and for numbers
 * read from files, mostly as tables of input and expected result. The number readers and the
 * formatter come first, then the field checks that build on such rules and return the accepted
 * flag, the text to show and an optional refusal. Two-digit years depend on the working date in
 * the shared context, so the tests that change it put it back when they end. The last test needs a
 * real database file and sets the data paths before creating it.
 */
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/input/InputChecks.h"
#include "core/input/NumberText.h"

namespace gvia {
namespace {

// A pattern may have sections for positive, negative and zero values, parted by semicolons. The
// value is rounded before its section is chosen: -0.004 under "##0.00;(##0.00)" becomes zero, so
// it prints "0.00" without brackets, and 0.004 under "0.00;(0.00);-" takes the zero section.
// Rounding uses the decimal digits as written, since the double nearest to 1.005 lies slightly
// below it and would otherwise give 1.00 instead of 1.01.
TEST(NumberText, PatternsWriteNumbersAsTheFieldsShowThem) {
  struct Case {
    const char* name;
    double value;
    // A negative section replaces the sign and rounds with its own decimals: -1234.5 under
    // "#,##0-" gives "1,235-". If that section is empty, the first one is used and the minus sign
    // is kept. Digits beyond the places of the pattern are written, not cut off.
    const char* pattern;
    const char* expected;
  } cases[] = {
      {"two decimals", 12.5, "0.00", "12.50"},
      {"half rounds away from zero as written", 1.005, "0.00", "1.01"},
      {"negative half rounds away from zero", -2.345, "0.00", "-2.35"},
      {"thousands", 1234567.891, "#,##0.00", "1,234,567.89"},
      {"thousands, small value", 5, "#,##0.00", "5.00"},
      {"zero in thousands pattern", 0, "#,##0.00", "0.00"},
      {"zero padding", 12, "000000", "000012"},
      {"zero padding, two digits", 0, "00", "00"},
      {"rounded to whole", 2.5, "000", "003"},
      {"nine digits and decimals", 123, "000000000.00", "000000123.00"},
      {"literal inside digits", 123456, "0000/00", "1234/56"},
      {"literal, short value", 12, "0000/00", "0000/12"},
      {"more digits than places", 1234567, "00", "1234567"},
      {"optional decimals trimmed", 1.5, "##0.##", "1.5"},
      {"optional decimals, inner zero kept", 1.05, "##0.##", "1.05"},
      {"carry into a new digit", 9.999, "0.00", "10.00"},
      {"tiny value", 0.004, "0.00", "0.00"},
      {"sections: positive", 5, "##0.00;(##0.00)", "5.00"},
      {"sections: negative in brackets, no sign", -5, "##0.00;(##0.00)", "(5.00)"},
      {"sections: negative rounding to zero is zero", -0.004, "##0.00;(##0.00)", "0.00"},
      {"sections: zero without a zero section", 0, "##0.00;(##0.00)", "0.00"},
      {"sections: zero section", 0, "#,##0.00;-#,##0.00;אפס", "אפס"},
      {"sections: rounding to zero takes the zero section", 0.004, "0.00;(0.00);-", "-"},
      {"sections: negative section with its own decimals", -1234.5, "#,##0.00;#,##0-", "1,235-"},
      {"sections: empty negative section keeps the sign", -2.5, "0.0;;zero", "-2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
  }
}

// Sets two readers side by side on the same texts. numericValue needs the whole text to be a
// number, while leadingValue takes what it can from the start: "12abc" has no numeric value but
// leads with 12, and "12.5-" is -12.5 as a whole but leads with 12.5. The leading reader stops at
// a comma, so "1,234.5" gives 1, accepts an exponent, and skips blanks, so "1 2 3" gives 123.
TEST(NumberText, NumericTextsAndLeadingValues) {
  struct Case {
    const char* text;
    bool numeric;
    // Compared only when the text is numeric; the zeros in the other rows are fillers.
    double value;    // when numeric
    double leading;  // the number the text begins with
  } cases[] = {
      {"", false, 0, 0},
      {"  12.5 ", true, 12.5, 12.5},
      {"-12.5", true, -12.5, -12.5},
      {"12.5-", true, -12.5, 12.5},
      {"(7)", true, -7, 0},
      {"1,234.5", true, 1234.5, 1},
      {"1e3", false, 0, 1000},
      {"12abc", false, 0, 12},
      {"abc", false, 0, 0},
      {".", false, 0, 0},
      {"1.2.3", false, 0, 1.2},
      {"1.5,0", false, 0, 1.5},  // a thousands separator after the decimal point
      {"01/05/2014", false, 0, 1},
      {"  /  /    ", false, 0, 0},
      {"1 2 3", false, 0, 123},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<double> v = numericValue(QString::fromUtf8(c.text));
    EXPECT_EQ(v.has_value(), c.numeric);
    if (v) {
      EXPECT_EQ(*v, c.value);
    }
    EXPECT_EQ(leadingValue(QString::fromUtf8(c.text)), c.leading);
  }
  // The typed-amount reader: thousands separators in groups of three, the shekel sign, a tail.
  const struct {
    const char* text;
    double amount;
  } amounts[] = {{"1,500.75", 1500.75},
                 {"₪ 1,234,567.5 ש\"ח", 1234567.5},
                 {"1,5", 0},
                 {"12abc", 12},
                 {"-2,000", -2000},
                 {"abc", 0},
                 {" 7.25 ", 7.25},
                 {"1,50", 0},
                 {"1,5000", 0},
                 {"1e15", 1}};
  // A comma out of place makes the whole amount 0, so "1,50" does not turn into 1 or 150. Other
  // trailing characters only end the number: "12abc" gives 12 and "1e15" gives 1. A result of 0
  // therefore does not tell a typed zero from text that could not be read.
  for (const auto& a : amounts) EXPECT_EQ(amountFromText(QString::fromUtf8(a.text)), a.amount) << a.text;
  EXPECT_EQ(shortestNumberText(12.5), QStringLiteral("12.5"));
  // The sum is held as 0.30000000000000004, so printing the digits that restore the double exactly
  // would not give "0.3".
  EXPECT_EQ(shortestNumberText(0.1 + 0.2), QStringLiteral("0.3"));
  EXPECT_EQ(shortestNumberText(2014), QStringLiteral("2014"));
}

// The one rule of typed numbers: what each text is read as, or why it is refused. A comma is a
// thousands separator only between groups of three digits; an exponent, inf, nan and
// hexadecimal are never numbers.
TEST(NumberText, TypedTextsAreReadByOneRule) {
  // The faults are kept apart because the refusal text depends on them. A comma that breaks the
  // groups of three is Comma, even after a direction mark, while a number too large for a double,
  // such as 1 with hundreds of zeros, is NotANumber and not TooManyDigits. Leading zeros and zeros
  // closing a fraction do not count towards the 15 digits, so "5.250000000000000000" is read as
  // 5.25.
  constexpr NumberFault ok = NumberFault::None, comma = NumberFault::Comma, bad = NumberFault::NotANumber,
                        empty = NumberFault::Empty, tooLong = NumberFault::TooManyDigits;
  struct Case {
    const char* text;
    NumberFault fault;
    double value;  // when read
  } cases[] = {
      {"5.25", ok, 5.25},
      {"  5.25 ", ok, 5.25},
      {"1,234,567.5", ok, 1234567.5},
      {"1,234", ok, 1234},
      {"-1,500", ok, -1500},
      {"(1,500.25)", ok, -1500.25},
      {"₪ 12", ok, 12},
      {".5", ok, 0.5},
      {"5.", ok, 5},
      {"007", ok, 7},
      {"5,25", comma, 0},
      {"1,5", comma, 0},
      {"12,3456", comma, 0},
      {"1234,567", comma, 0},
      {",5", comma, 0},
      {"1,234.5,6", comma, 0},
      {"1,,234", comma, 0},
      {"1e15", bad, 0},
      {"1E3", bad, 0},
      {"inf", bad, 0},
      {"-inf", bad, 0},
      {"nan", bad, 0},
      {"0x1A", bad, 0},
      {"12abc", bad, 0},
      {"1.2.3", bad, 0},
      {".", bad, 0},
      {"-", bad, 0},
      {"1 2", bad, 0},
      {"1"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
       "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
       bad, 0},
      {"", empty, 0},
      {"   ", empty, 0},
      // 15 significant digits are kept exactly; one more would be rounded, so it is refused.
      {"123,456,789,012,345", ok, 123456789012345},
      {"1234567890123.45", ok, 1234567890123.45},
      {"0.000123456789012345", ok, 0.000123456789012345},
      {"5.250000000000000000", ok, 5.25},
      {"1234567890123456.78", tooLong, 0},
      {"1,234,567,890,123,456", tooLong, 0},
      {"0.1234567890123456", tooLong, 0},
      // Direction marks copied along with Hebrew text are skipped.
      {"\u200F1,500.75\u200F", ok, 1500.75},
      {"\u200E1,500.75\u200E", ok, 1500.75},
      {"\u202B-1,500.75\u202C", ok, -1500.75},
      {"\u2067\u20AA 1,500.75\u2069", ok, 1500.75},
      {"\u200F5,25", comma, 0},
      {"\u200F", empty, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberReading r = readNumber(QString::fromUtf8(c.text));
    // Compared as integers so that a failure prints the two fault numbers.
    EXPECT_EQ(int(r.fault), int(c.fault));
    // A value is present exactly when there is no fault, and the refusal below is empty under the
    // same condition. A caller may test any of the three.
    EXPECT_EQ(r.value.has_value(), c.fault == ok);
    if (r.value) {
      EXPECT_EQ(*r.value, c.value);
    }
    EXPECT_EQ(r.refusal().isEmpty(), c.fault == ok);
  }
  // A misplaced comma is refused naming the decimal point; other faults take the box's message.
  EXPECT_TRUE(readNumber(QStringLiteral("5,25"))
                  .refusal(QStringLiteral("x"))
                  .contains(QStringLiteral("נקודה עשרונית")));
  EXPECT_EQ(readNumber(QStringLiteral("1e15")).refusal(QStringLiteral("x")), QStringLiteral("x"));
  // This fault keeps its own message, which names the limit of 15 digits, although the box passes
  // one of its own.
  EXPECT_TRUE(readNumber(QStringLiteral("1234567890123456.78"))
                  .refusal(QStringLiteral("x"))
                  .contains(QStringLiteral("15 ספרות")));
  // A masked box pads the places not typed with blanks.
  EXPECT_EQ(readBoxNumber(QStringLiteral("123     .5 ")).value, std::optional<double>(123.5));
  // Dropping the mask's blanks does not relax the comma rule. The blanks themselves are the
  // difference from readNumber, which refuses "1 2" as no number.
  EXPECT_EQ(readBoxNumber(QStringLiteral("  5,25")).fault, NumberFault::Comma);
  // A typed sum is kept to the agora, half away from zero, on the value's 15 digits: 1234.565 is
  // held by a double as 1234.56499999..., and still rounds up as the box writes it.
  const struct {
    const char* text;
    double kept;
  } sums[] = {{"1234.567", 1234.57}, {"1234.565", 1234.57}, {"-2.345", -2.35},
              {"1,234.5", 1234.5},   {"0.004", 0.0},        {"", 0.0},
              {"abc", 0.0}};
  // Empty and unreadable texts count as 0.0 here, with no fault reported, so a box that must
  // refuse them needs a check of its own beforehand.
  for (const auto& c : sums) EXPECT_EQ(typedMoney(QString::fromUtf8(c.text)), c.kept) << c.text;

  // A code is made of plain digits and is padded with zeros on the left up to the width. "5" at
  // width 2 becomes "05", while "123" at width 2 is refused instead of being cut to two digits.
  struct CodeCase {
    const char* text;
    int width;
    // No value means refused. That covers the empty text, a sign, a decimal point, an inner blank
    // and digits of other scripts, which a general Unicode digit test would let through.
    std::optional<QString> code;
  } codes[] = {
      {"5", 2, QStringLiteral("05")},    {" 07 ", 2, QStringLiteral("07")},
      {"123", 3, QStringLiteral("123")}, {"123", 2, std::nullopt},
      {"1e15", 2, std::nullopt},         {"-5", 2, std::nullopt},
      {"5.0", 2, std::nullopt},          {"", 2, std::nullopt},
      {"1 2", 3, std::nullopt},          {"٣", 2, std::nullopt},
  };
  for (const CodeCase& c : codes) EXPECT_EQ(readCode(QString::fromUtf8(c.text), c.width), c.code) << c.text;
}

// The rule of a number a file holds: the typed rule, but a fraction may run on (an exporter
// printing a whole double writes 1523.3333333333333); only a number whose whole part and
// agorot need more than 15 significant digits is refused, as a double would keep it rounded.
TEST(NumberText, FileNumbersKeepTheirFractionAndRefuseWhatADoubleWouldRound) {
  // The limit counts the digits of the whole part plus two for agorot. "1234567890123.4567" has 13
  // + 2 = 15 and is kept with its full fraction; "12345678901234.56" has 14 + 2 = 16 and is
  // refused. Agorot of zero cost nothing, so "123456789012345.00" passes, and leading zeros are
  // not counted. Zeros at the end of a whole number are counted, so 1 followed by twenty zeros is
  // too long.
  constexpr NumberFault ok = NumberFault::None, comma = NumberFault::Comma, bad = NumberFault::NotANumber,
                        empty = NumberFault::Empty, tooLong = NumberFault::TooManyDigits;
  struct Case {
    const char* text;
    NumberFault fault;
    double value;  // when read
  } cases[] = {
      {"1523.3333333333333", ok, 1523.3333333333333},
      {"-1523.3333333333333", ok, -1523.3333333333333},
      {"0.1234567890123456789", ok, 0.1234567890123456789},
      {"1,234,567.891234567891", ok, 1234567.891234567891},
      {"1234567890123.4567", ok, 1234567890123.4567},
      {"123456789012345.00", ok, 123456789012345},
      {"000000000012345", ok, 12345},
      {"  120.5  ", ok, 120.5},
      {"123456789012345678", tooLong, 0},
      {"1234567890123456", tooLong, 0},
      {"100000000000000000000", tooLong, 0},
      {"12345678901234.56", tooLong, 0},
      {"999999999999999.99", tooLong, 0},
      {"12abc", bad, 0},
      {"1e3", bad, 0},
      {"nan", bad, 0},
      {"1,5", comma, 0},
      {"", empty, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const NumberReading r = readFileNumber(QString::fromUtf8(c.text));
    EXPECT_EQ(int(r.fault), int(c.fault));
    if (r.value) {
      EXPECT_EQ(*r.value, c.value);
    }
    const QString refusal = r.fileRefusal(QString::fromUtf8(c.text));
    EXPECT_EQ(refusal.isEmpty(), c.fault == ok) << refusal.toStdString();
    // An empty text is refused too, but it has nothing to quote. For the other faults the message
    // must show the trimmed text in quotation marks, so that the user can find it in the file.
    if (c.fault != ok && c.fault != empty) {
      EXPECT_TRUE(refusal.contains(u'"' + QString::fromUtf8(c.text).trimmed() + u'"')) << refusal.toStdString();
    }
  }
  EXPECT_TRUE(readFileNumber(QStringLiteral("123456789012345678")).fileRefusal(QStringLiteral("x")).contains(
      QStringLiteral("ארוך מדי")));
  // Typed input keeps its own rule: a fraction beyond 15 digits is refused there.
  EXPECT_EQ(readNumber(QStringLiteral("1523.3333333333333")).fault, NumberFault::TooManyDigits);
}

// A check can reject in two ways: with a refusal to show, or silently, with accepted false and no
// refusal. The silent way is for boxes that hold nothing yet, such as a blank date mask, a date of
// zeros, or an empty number, whose text becomes zero in the pattern. An empty sum is not among
// them and gets a message.
TEST(InputChecks, DatesSumsNumbersAndCodes) {
  const QString kDateBad = QStringLiteral("התאריך שהכנסת לא חוקי, נסה שוב !!!");
  const QString kSumBad = QStringLiteral("הכנסת ערך סכום לא חוקי ! נסה שוב.");
  const QString kNumberBad = QStringLiteral("הערך שהכנסת אינו מספר חוקי , נסה שוב!");
  const QString kCodeBad = QStringLiteral("קוד לא חוקי,נסה שוב");
  // The texts for a year out of range and for a misplaced comma are taken from the code under
  // test, so the table checks that the right one is chosen, not how it is worded.
  const QString kYearsBad = officeYearsRefusal();
  const QString kCommaBad = readNumber(QStringLiteral("5,25")).refusal();
  struct Case {
    const char* name;
    // The check runs while the table is being built, before the loop starts. CheckDateField
    // rewrites an accepted date in full, "1/5/2014" to "01/05/2014", whereas CheckDateValue hands
    // back the text as typed and gives its refusals style 0. Both accept years 1900 to 2100.
    // CheckSumField with true writes two decimals and drops the thousands separators; with false
    // it gives the plain absolute value, "-12.5" to "12.5".
    FieldCheck check;
    bool accepted;
    QString text;
    QString refusal;  // empty: no message
    // Compared only when there is a refusal, so 0 also fills the rows without a message.
    int style;
  } cases[] = {
      {"empty masked date is silent", CheckDateField(QStringLiteral("  /  /    ")), false, "  /  /    ", "",
       0},
      {"a box of zeros is silent", CheckDateField(QStringLiteral("00/00/0000")), false, "00/00/0000", "", 0},
      {"day 00 is refused", CheckDateField(QStringLiteral("00/05/2014")), false, "00/05/2014", kDateBad,
       0x180010},
      {"31 February is refused", CheckDateField(QStringLiteral("31/02/2014")), false, "31/02/2014", kDateBad,
       0x180010},
      {"short date is padded", CheckDateField(QStringLiteral("1/5/2014")), true, "01/05/2014", "", 0},
      {"two-digit year", CheckDateField(QStringLiteral("15/05/14")), true, "15/05/2014", "", 0},
      {"letters are refused", CheckDateField(QStringLiteral("12/ab/2014")), false, "12/ab/2014", kDateBad,
       0x180010},
      {"date value, plain notice", CheckDateValue(QStringLiteral("32/01/2014")), false, "32/01/2014",
       QStringLiteral("הכנסת ערך תאריך לא חוקי ! נסה שוב."), 0},
      {"date value accepted as typed", CheckDateValue(QStringLiteral("1/1/2014")), true, "1/1/2014", "", 0},
      {"first year of the office", CheckDateField(QStringLiteral("01/01/1900")), true, "01/01/1900", "", 0},
      {"last year of the office", CheckDateField(QStringLiteral("31/12/2100")), true, "31/12/2100", "", 0},
      {"a year before the office's", CheckDateField(QStringLiteral("31/12/1899")), false, "31/12/1899",
       kYearsBad, 0x180010},
      {"a year after the office's", CheckDateField(QStringLiteral("01/12/9999")), false, "01/12/9999",
       kYearsBad, 0x180010},
      {"date value in year 1800", CheckDateValue(QStringLiteral("01/01/1800")), false, "01/01/1800",
       kYearsBad, 0},
      {"a comma in a sum names the decimal point", CheckSumField(QStringLiteral("5,25"), true), false, "5,25",
       kCommaBad, 0x180010},
      {"an exponent is no sum", CheckSumField(QStringLiteral("1e15"), true), false, "1e15", kSumBad,
       0x180010},
      {"thousands in a sum", CheckSumField(QStringLiteral("1,234.5"), true), true, "1234.50", "", 0},
      {"a comma in a number names the decimal point",
       CheckNumberField(QStringLiteral("1,5"), QStringLiteral("0.00")), false, "1,5", kCommaBad, 0x180010},
      {"empty sum is refused", CheckSumField(QString(), false), false, "", kSumBad, 0x180010},
      {"sum without format is absolute", CheckSumField(QStringLiteral("-12.5"), false), true, "12.5", "", 0},
      {"sum with format", CheckSumField(QStringLiteral("1234.5"), true), true, "1234.50", "", 0},
      {"empty number is 0 in the pattern", CheckNumberField(QString(), QStringLiteral("00")), false, "00", "",
       0},
      {"number in pattern", CheckNumberField(QStringLiteral("7"), QStringLiteral("000")), true, "007", "", 0},
      {"not a number", CheckNumberField(QStringLiteral("7x"), QStringLiteral("000")), false, "7x", kNumberBad,
       0x180010},
      {"all-zero code refused", CheckCodeNotZero(QStringLiteral("000000"), 6), false, "000000", kCodeBad,
       0x180010},
      {"code 000001 accepted", CheckCodeNotZero(QStringLiteral("000001"), 6), true, "000001", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.check.accepted, c.accepted);
    EXPECT_EQ(c.check.text, c.text);
    EXPECT_EQ(c.check.refusal.has_value(), !c.refusal.isEmpty());
    if (c.check.refusal) {
      EXPECT_EQ(c.check.refusal->prompt, c.refusal);
      EXPECT_EQ(c.check.refusal->style, c.style);
    }
  }
}

// Before a save: the first number box, then date box, that breaks the rule; empty boxes pass.
TEST(InputChecks, TypedBoxesBeforeASave) {
  // A blank date mask passes here, although CheckDateField does not accept it: before a save, a
  // box left empty is no mistake.
  EXPECT_FALSE(CheckTypedBoxes({QStringLiteral("1,500.00"), QString(), QStringLiteral("  12.5")},
                               {QStringLiteral("  /  /    "), QStringLiteral("01/05/2014")})
                   .has_value());
  const struct {
    const char* name;
    QStringList numbers;
    QStringList dates;
    // Counts through the numbers first and then on through the dates, from 0. With one number and
    // two dates, a fault in the second date is box 1 + 1 = 2. In the exponent row both lists hold
    // a fault, and the number is the one reported.
    int box;
  } cases[] = {
      {"a rate typed with a comma", {QStringLiteral("100"), QStringLiteral("5,25")}, {}, 1},
      {"an exponent", {QStringLiteral("1e15")}, {QStringLiteral("31/02/2014")}, 0},
      {"day 00 of a month", {QStringLiteral("5")}, {QStringLiteral("  /  /    "), QStringLiteral("00/05/2014")}, 2},
      {"a date of year 1800",
       {QStringLiteral("5")},
       {QStringLiteral("01/01/2014"), QStringLiteral("01/01/1800")},
       2},
      {"no date", {}, {QStringLiteral("31/02/2014")}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<TypedBoxRefusal> refused = CheckTypedBoxes(c.numbers, c.dates);
    // Has to stop the test here, as the lines below read the optional.
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->box, c.box);
    EXPECT_FALSE(refused->refusal.prompt.isEmpty());
  }
}

// A two-digit year is read in the century nearest the working date (a tie goes to the past),
// by the date check of the boxes, by the typed-date reader and by the year completion alike; a
// four-digit year stays as typed. The readers of older files keep their own rule.
TEST(InputChecks, TwoDigitYearsTakeTheCenturyNearestTheWorkingDate) {
  // Saves the working date of the shared context and writes it back on leaving the test, also when
  // an assertion returns early. Without it, later tests would complete their years from the wrong
  // date.
  struct Restore {
    QDate kept = ctx().login.WorkDate;
    ~Restore() { ctx().login.WorkDate = kept; }
  } restore;
  const struct {
    // The years beside the turning point are the ones to keep. From 2026, "76" is 50 years away
    // both as 1976 and as 2076, and the tie gives 1976; "75" is 49 years ahead as 2075 but 51 back
    // as 1975, so it gives 2075. From 2031 the same turn lies between "81" and "80".
    QDate work;
    const char* typed;
    const char* date;
  } cases[] = {
      {QDate(2026, 12, 16), "15/03/29", "15/03/2029"}, {QDate(2026, 12, 16), "15/03/30", "15/03/2030"},
      {QDate(2026, 12, 16), "01/01/31", "01/01/2031"}, {QDate(2026, 12, 16), "01/01/1931", "01/01/1931"},
      {QDate(2026, 12, 16), "01/01/76", "01/01/1976"}, {QDate(2026, 12, 16), "01/01/75", "01/01/2075"},
      {QDate(2031, 6, 1), "15/03/29", "15/03/2029"},   {QDate(2031, 6, 1), "15/03/30", "15/03/2030"},
      {QDate(2031, 6, 1), "01/01/81", "01/01/1981"},   {QDate(2031, 6, 1), "01/01/80", "01/01/2080"},
      {QDate(2031, 6, 1), "01/01/2130", "01/01/2130"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 on %2").arg(QString::fromLatin1(c.typed), c.work.toString()).toStdString());
    ctx().login.WorkDate = c.work;
    const QString typed = QString::fromLatin1(c.typed), expected = QString::fromLatin1(c.date);
    const QDate date = QDate::fromString(expected, QStringLiteral("dd/MM/yyyy"));
    const FieldCheck check = CheckDateField(typed);
    // The year 2130 is completed correctly but lies outside the office's years, so the check and
    // typedDate both refuse it, while YearTo4Digits, which has no such limit, still returns it.
    EXPECT_EQ(check.accepted, isOfficeYear(date.year()));
    if (check.accepted) {
      EXPECT_EQ(check.text, expected);
    }
    // An empty result is turned into a null QDate, so that refused dates compare equal to each
    // other.
    EXPECT_EQ(typedDate(typed).value_or(QDate()), isOfficeYear(date.year()) ? date : QDate());
    // Takes the third part of the date. It is not const because YearTo4Digits also changes the
    // text it is given.
    QString year = typed.section(QLatin1Char('/'), 2);
    EXPECT_EQ(YearTo4Digits(year), QString::number(date.year()));
  }
  ctx().login.WorkDate = QDate(2026, 12, 16);
  // Under this working date a typed "30" would mean 2030. Here it stays 1930, since the reader of
  // older files does not look at the working date.
  EXPECT_EQ(dateFromText(QStringLiteral("15/03/30")), QDate(1930, 3, 15));
}

// A year of birth typed in two digits is never stored as year 85: it takes the century that
// keeps it on or before the working date's year; a year that can be no birth year is refused.
TEST(InputChecks, BirthYearsAreWholeYearsNotAfterTheWorkingDate) {
  // Passed as an argument, so this test leaves the shared context alone. "25" is the working year
  // itself and gives 2025; "26" would be a year ahead and falls back to 1926.
  const QDate workDate(2025, 6, 1);
  struct {
    const char* typed;
    // Blanks and zeros alone are stored as "0000", the mark of no year given, and are not refused.
    // Leading zeros are ignored before the digits are counted: "0085" is read like "85", while
    // "0985" is a three-digit year and is refused.
    const char* stored;  // nullptr: refused
  } years[] = {
      {"85", "1985"},   {"  85", "1985"}, {"85  ", "1985"}, {"5", "2005"},      {"25", "2025"},
      {"26", "1926"},   {"1985", "1985"}, {"2025", "2025"}, {"", "0000"},       {"    ", "0000"},
      {"0000", "0000"}, {"00", "0000"},   {"0085", "1985"}, {"985", nullptr},   {"0985", nullptr},  {"1899", nullptr},
      {"2026", nullptr}, {"8a", nullptr},
  };
  for (const auto& c : years) {
    SCOPED_TRACE(c.typed);
    const std::optional<QString> stored = BirthYearText(QString::fromUtf8(c.typed), workDate);
    EXPECT_EQ(stored.value_or(QStringLiteral("refused")), c.stored ? QString::fromUtf8(c.stored) : QStringLiteral("refused"));
  }
}

TEST(InputChecks, YearsAndTheDecimalKey) {
  struct YearCase {
    const char* in;
    const char* out;
  } years[] = {{"14", "2014"}, {"0", "2000"},    {"29", "2029"}, {"30", "2030"}, {"45", "2045"},
               {"99", "1999"}, {"2014", "2014"}, {"100", "100"}, {"-5", "-5"},   {"29.5", "29.5"}};
  struct Restore {
    QDate kept = ctx().login.WorkDate;
    ~Restore() { ctx().login.WorkDate = kept; }
  } restore;
  // Needed for the expected years. From 2026, "99" is 27 years back as 1999 and 73 ahead as 2099,
  // so it becomes 1999, while "45" is 19 years ahead and becomes 2045.
  ctx().login.WorkDate = QDate(2026, 12, 16);
  for (const YearCase& c : years) {
    SCOPED_TRACE(c.in);
    QString text = QString::fromUtf8(c.in);
    EXPECT_EQ(YearTo4Digits(text), QString::fromUtf8(c.out));
    // The completed year is both returned and written into the argument. Texts that are not one or
    // two plain digits, such as "100", "-5" and "29.5", come out unchanged.
    EXPECT_EQ(text, QString::fromUtf8(c.out));
  }

  // The pattern is 12 characters long, the same as the box width passed with it. The result is
  // filled to that width with blanks in place of leading zeros, except for the units digit: an
  // empty box gives eight blanks and "0.00".
  const QString pattern = QStringLiteral("000000000.00");
  // Any result would mean the key was used up, so a key other than the two decimal keys must give
  // none.
  EXPECT_FALSE(AmountDecimalKey(key::Enter, QStringLiteral("123"), pattern, 12).has_value());
  struct AmountCase {
    const char* name;
    int key;
    const char* in;
    const char* out;
  } amounts[] = {
      {"keypad point", key::KeypadDecimal, "123", "      123.00"},
      {"period key", key::Period, "      123   ", "      123.00"},
      {"zero keeps its units digit", key::Period, "", "        0.00"},
      {"typed decimals are kept", key::Period, "12.5", "       12.50"},
  };
  for (const AmountCase& c : amounts) {
    SCOPED_TRACE(c.name);
    const std::optional<AmountEdit> edit = AmountDecimalKey(c.key, QString::fromUtf8(c.in), pattern, 12);
    ASSERT_TRUE(edit.has_value());
    EXPECT_EQ(edit->text, QString::fromUtf8(c.out));
    // Positions 0 to 8 hold the whole part and 9 the point, so the selection covers the two
    // decimals at 10 and 11. The next digits typed replace them.
    EXPECT_EQ(edit->selectionStart, 10);
    EXPECT_EQ(edit->selectionLength, 2);
  }
  EXPECT_EQ(keyMoveFor(key::Enter), KeyMove::Next);
  EXPECT_EQ(keyMoveFor(key::Down), KeyMove::Next);
  EXPECT_EQ(keyMoveFor(key::Up), KeyMove::Previous);
  // A key code without a move of its own must give None, not a default direction.
  EXPECT_EQ(keyMoveFor(37), KeyMove::None);
}

class CodeExistsTest : public test::TempDirTest {};

TEST_F(CodeExistsTest, FindsThePartyWithinTheFile) {
  context().paths.SetDataPaths(dir().path() + QLatin1Char('/'));
  // The folder has to exist before the database is made, because SQLite creates a missing file but
  // not a missing directory.
  QDir().mkpath(dir().path() + QStringLiteral("/Main"));
  test::makeDatabase(context().paths.MainMdbPath,
                     {QStringLiteral("CREATE TABLE HIAVIM (TIKNUM TEXT, NUMINTIK TEXT, LNAME TEXT)"),
                      QStringLiteral("CREATE INDEX TikNum_TikHiav ON HIAVIM (TIKNUM, NUMINTIK)"),
                      QStringLiteral("INSERT INTO HIAVIM VALUES ('000123', '02', 'כהן')")});
  // The typed "2" is put into the pattern "00" before the search. The column holds text, so only
  // "02" matches the stored row.
  CodeRecordCheck found =
      CheckCodeExists(QStringLiteral("2"), QStringLiteral("000123"), QStringLiteral("HIAVIM"),
                      QStringLiteral("TikNum_TikHiav"), QStringLiteral("00"));
  EXPECT_TRUE(found.check.accepted);
  // Stops the test if there is no record, since the next line reads it.
  ASSERT_TRUE(found.record.has_value());
  EXPECT_EQ(found.record->text(QStringLiteral("LNAME")), QStringLiteral("כהן"));

  CodeRecordCheck missing =
      CheckCodeExists(QStringLiteral("03"), QStringLiteral("000123"), QStringLiteral("HIAVIM"),
                      QStringLiteral("TikNum_TikHiav"), QStringLiteral("00"));
  EXPECT_FALSE(missing.check.accepted);
  // A well-formed code that is not found is rejected without a message and without a record. This
  // sets it apart from "00" below, which brings its own refusal.
  EXPECT_FALSE(missing.check.refusal.has_value());
  EXPECT_FALSE(missing.record.has_value());

  // "00" is refused before any table is opened: a missing table would throw.
  CodeRecordCheck zero =
      CheckCodeExists(QStringLiteral("00"), QStringLiteral("000123"), QStringLiteral("NO_TABLE"),
                      QStringLiteral("X"), QStringLiteral("00"));
  ASSERT_TRUE(zero.check.refusal.has_value());
  EXPECT_EQ(zero.check.refusal->prompt, QStringLiteral("ערך לא חוקי !"));
  EXPECT_EQ(zero.check.refusal->title, QStringLiteral("קוד"));
}

}  // namespace
}  // namespace gvia
