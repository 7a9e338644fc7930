#include <gtest/gtest.h>

#include <QDate>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <algorithm>
#include <cmath>
#include <limits>

#include "bank/leumi/BankOutLayout.h"
#include "core/data/CellRows.h"
#include "core/errors/GviaError.h"
#include "core/results/Rounding.h"

// The writer forms the common values (texts, whole numbers, sums, stored dates) straight into
// the line; the rules form every value through its text. The two must give the same field, or
// the same refusal, for every value.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The field as formed, or the refusal's text after "!".
QString outcome(const BankOutField& f, const QVariant& v, bool byRules) {
  try {
    return byRules ? FormBankOutFieldByRules(f, v) : FormBankOutField(f, v);
  } catch (const GviaError& e) {
    return u"!"_s + e.description();
  }
}

std::string describe(const BankOutField& f, const QVariant& v) {
  return QStringLiteral("rule %1 width %2 value %3 (%4)")
      .arg(int(f.rule))
      .arg(f.width)
      .arg(v.toString(), QString::fromLatin1(v.typeName() ? v.typeName() : "none"))
      .toStdString();
}

// Every value formed both ways into every field, and appended after a line's beginning: the
// same text, or the same refusal with the line left as it was.
void expectSameEverywhere(const QList<BankOutField>& fields, const QList<QVariant>& values) {
  for (const BankOutField& f : fields) {
    for (const QVariant& v : values) {
      const QString straight = outcome(f, v, false);
      ASSERT_EQ(straight.toStdString(), outcome(f, v, true).toStdString()) << describe(f, v);
      QString line = u"12"_s;
      try {
        AppendBankOutField(line, f, v);
        EXPECT_EQ(line.toStdString(), (u"12"_s + straight).toStdString()) << describe(f, v);
      } catch (const GviaError&) {
        EXPECT_EQ(line.toStdString(), "12") << describe(f, v);
      }
    }
  }
}

const QList<BankOutField>& everyRule() {
  static const QList<BankOutField> fields{
      {u"T"_s, 6, BankOutRule::Text, {}},       {u"H"_s, 10, BankOutRule::Hebrew, {}},
      {u"H4"_s, 4, BankOutRule::Hebrew, {}},    {u"C"_s, 3, BankOutRule::Code, {}},
      {u"C1"_s, 1, BankOutRule::Code, u"1"_s},  {u"D"_s, 5, BankOutRule::Digits, {}},
      {u"D2"_s, 2, BankOutRule::Digits, {}},    {u"A"_s, 13, BankOutRule::Amount, {}},
      {u"A15"_s, 15, BankOutRule::Amount, {}},  {u"A12"_s, 12, BankOutRule::Amount, {}},
      {u"U"_s, 13, BankOutRule::Unsigned, {}},  {u"DT"_s, 8, BankOutRule::Date, {}},
      {u"F"_s, 4, BankOutRule::Fixed, u"10"_s}, {u"B"_s, 3, BankOutRule::Blanks, {}},
  };
  return fields;
}

TEST(BankFieldFormTest, CommonValuesFormAsTheRulesFormThem) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const QList<QVariant> values{
      // Empty in every way it comes.
      QVariant(), QVariant(QMetaType::fromType<QString>()), u""_s, u"   "_s, u"\r\n"_s, u" \t"_s,
      // Hebrew with digits, brackets and quotes; Latin runs; control characters; long texts cut.
      u"משה כהן"_s, u"דירה 12"_s, u"ישראלי (בע\"מ) 3"_s, u"החזר (שיק 5)"_s, u"כהן David 12-3"_s,
      u"משה כהן 12345 ישראלי הרצל"_s, u"אב\r\nג"_s, u"א\tב\x01ג"_s, u"[א] {ב} <ג>"_s, u"Cohen David"_s,
      u"(abc) def"_s, u"03-5551234"_s, u" 12 "_s, u"0012"_s, u"-12"_s, u"1 -"_s, u"- 5"_s, u"1 2"_s, u"1e5"_s,
      u"12A45"_s, u"1234567"_s, u"(12)"_s, u"12.50"_s, u"-1234.5"_s, u"abc"_s,
      // Characters without a byte of their own, before and beyond the cut.
      u"Andr\u00e9"_s, u"אבגדהוזחטי\u00e9"_s, u"\u05f0ב"_s, u"03\u20ac1"_s, u"a\x7f"_s, u"\u0661\u0662"_s,
      u"\U0001F600"_s,
      // Whole numbers and sums: agorot, signs, half agorot, the edges of the widths.
      QVariant(qlonglong(0)), QVariant(qlonglong(7)), QVariant(qlonglong(12345)), QVariant(qlonglong(-5)),
      QVariant(qlonglong(123456789012)), QVariant(1), QVariant(0), QVariant(-3), 1234.5, -1234.5, 1.005,
      -1.005, 2.675, 0.005, -0.005, 0.004999, -0.004, 1170.0, -250.0, 0.1 + 0.2, 123456.785, 9999999999.99,
      9999999999.995, 1e10, -99999999.99, -99999999.995, -1e9, 1e15, 1e-9, 5.0, nan, inf, -inf,
      // Dates in each form they are stored or given in.
      QDate(2014, 3, 5), QDate(2024, 2, 29), QDate(), QDate(999, 1, 1), QDate(10000, 1, 1), u"2024-05-01"_s,
      u"2024-05-01 12:30:00"_s, u"2024-05-01T00:00:00"_s, u"2024-02-30"_s, u"0999-01-01"_s, u"0000-01-01"_s,
      u"2024-5-01"_s, u"01/05/2024"_s, u"20240501"_s, u"2024-05-0x"_s,
      QDateTime(QDate(2020, 1, 2), QTime(3, 4)),
      // Other kinds a value can hold.
      QVariant(true), QVariant(QByteArray("12")), QVariant(qulonglong(9))};
  expectSameEverywhere(everyRule(), values);
}

// A whole record formed at once is the fields formed one after another: texts, numbers, sums,
// Null, values only the rules form (a sum in a text field, a narrow sum field's empty value
// wider than its field), and the first refusal of a record, with its own words; formed straight
// into DOS bytes, the bytes of that line where it has them (in the layout of every rule, and in
// one without the narrow sum field, where most lines have them).
TEST(BankFieldFormTest, ARecordFormsAsItsFieldsOneAfterAnother) {
  QList<BankOutField> noNarrowSum = everyRule();
  noNarrowSum.removeIf([](const BankOutField& f) { return f.rule == BankOutRule::Amount && f.width < 13; });
  ASSERT_EQ(noNarrowSum.size(), everyRule().size() - 1);
  // A sum whose empty value is a text of its own: a sum of 0 is no empty value.
  noNarrowSum.append({u"AK"_s, 13, BankOutRule::Amount, u"K"_s});
  int plainLines = 0;
  for (const BankOutLayout& layout :
       {BankOutLayout{u"T"_s, u"T"_s, everyRule()}, BankOutLayout{u"T"_s, u"T"_s, noNarrowSum}}) {
    // (Letters and blanks alone, around and between the words, wider than the Hebrew fields.)
    const QList<QString> texts{u"משה (כהן) 12"_s, u"0012"_s,       u"2024-05-01"_s,
                               u"  "_s,           u"Andr\u00e9"_s, u"-12.5"_s,
                               u" משה  כהן ישראלי "_s};
    QList<Cell> cells{Cell(),
                      Cell::ofInteger(7),
                      Cell::ofInteger(-5),
                      Cell::ofReal(1234.5),
                      Cell::ofReal(-0.004),
                      Cell::ofReal(1e13),
                      Cell::ofReal(0),
                      Cell::ofReal(-0.0),
                      Cell::ofInteger(0),
                      Cell::ofReal(std::numeric_limits<double>::quiet_NaN())};
    for (const QString& t : texts) cells << Cell::ofText(t);
    for (const Cell& cell : cells) {
      // The same value in every field, and also in turn beside Null everywhere else.
      for (qsizetype only = -1; only < layout.fields.size(); ++only) {
        std::vector<Cell> values(std::size_t(layout.fields.size()));
        for (qsizetype i = 0; i < layout.fields.size(); ++i)
          if (only < 0 || i == only) values[std::size_t(i)] = cell;
        QString expected;
        try {
          for (qsizetype i = 0; i < layout.fields.size(); ++i)
            AppendBankOutField(expected, layout.fields.at(i), values[std::size_t(i)]);
        } catch (const GviaError& e) {
          expected = u"!"_s + e.description();
        }
        QString line = u"what the line held"_s;
        try {
          FormBankOutLine(line, layout, values.data());
        } catch (const GviaError& e) {
          line = u"!"_s + e.description();
        }
        EXPECT_EQ(line.toStdString(), expected.toStdString())
            << cell.toString().toStdString() << " at " << only;
        // Straight into DOS bytes: the same line's bytes where it is plain, nothing where it is
        // not, the same refusal.
        QByteArray dos = "kept", want = "kept";
        bool plain = false;
        try {
          plain = AppendPlainBankLine(dos, layout, values.data());
        } catch (const GviaError& e) {
          EXPECT_EQ((u"!"_s + e.description()).toStdString(), expected.toStdString());
        }
        const bool refused = expected.startsWith(u'!');
        const bool wantPlain =
            !refused && expected.size() == layout.width() && AppendPlainBankLineBytes(want, expected);
        EXPECT_EQ(plain, wantPlain) << cell.toString().toStdString() << " at " << only;
        EXPECT_EQ(dos, want) << cell.toString().toStdString() << " at " << only;
        if (!plain) continue;
        ++plainLines;
        // Fields whose bytes are known are put as they stand, the others formed; known bytes not
        // as wide as their fields are passed over.
        const int first = 2, count = 3;
        const qsizetype start = layout.start(first) - 1 + 4,
                        width = layout.start(first + count) - 1 + 4 - start;
        QByteArray known = dos.mid(start, width), again = "kept";
        for (char& b : known) b = b == 'Q' ? 'R' : 'Q';
        ASSERT_TRUE(AppendPlainBankLine(again, layout, values.data(), {first, count, known}));
        EXPECT_EQ(again, dos.left(start) + known + dos.mid(start + width)) << cell.toString().toStdString();
        again = "kept";
        ASSERT_TRUE(AppendPlainBankLine(again, layout, values.data(), {first, count, known.left(width - 1)}));
        EXPECT_EQ(again, dos) << cell.toString().toStdString();
      }
    }
  }
  EXPECT_GT(plainLines, 50);
}

// Every short text of a few characters that decide the visual order (digits, signs, blanks,
// brackets, a point and a comma, an exponent, a Latin and a Hebrew letter): the Hebrew, text and
// code rules give what the conversion and its reading back give.
TEST(BankFieldFormTest, EveryShortTextTurnsAsTheConversionTurnsIt) {
  const QString alphabet = u"12 -+().,eaא"_s;
  QList<QVariant> texts;
  QString t;
  const auto add = [&](const auto& self, int length) -> void {
    if (length > 0) texts << t;
    if (length == 4) return;
    for (QChar c : alphabet) {
      t += c;
      self(self, length + 1);
      t.chop(1);
    }
  };
  add(add, 0);
  ASSERT_GT(texts.size(), 20000);
  expectSameEverywhere({{u"H"_s, 4, BankOutRule::Hebrew, {}},
                        {u"H3"_s, 3, BankOutRule::Hebrew, {}},
                        {u"T"_s, 3, BankOutRule::Text, {}},
                        {u"C"_s, 4, BankOutRule::Code, {}}},
                       texts);
}

// Sums of every size, many a hair from half an agora: written as the office's rounding (half
// away from zero, through 15 significant digits) gives them.
TEST(BankFieldFormTest, SumsRoundAsTheOfficeRounds) {
  struct Case {
    double value;
    QString amount;     // kept sign
    QString unsigned_;  // sent as a size
  };
  const QList<Case> cases{
      {1.005, u"0000000001.01"_s, u"0000000001.01"_s},  // 1.00499999... in binary, 1.005 as typed
      {-1.005, u"-000000001.01"_s, u"0000000001.01"_s},  {2.675, u"0000000002.68"_s, u"0000000002.68"_s},
      {-0.004, u"0000000000.00"_s, u"0000000000.00"_s},  // no sign on a sum that rounds to nothing
      {-1234.5, u"-000001234.50"_s, u"0000001234.50"_s}, {1234.5678, u"0000001234.57"_s, u"0000001234.57"_s},
  };
  const BankOutField amount{u"A"_s, 13, BankOutRule::Amount, {}};
  const BankOutField size{u"U"_s, 13, BankOutRule::Unsigned, {}};
  for (const Case& c : cases) {
    EXPECT_EQ(FormBankOutField(amount, c.value).toStdString(), c.amount.toStdString()) << c.value;
    EXPECT_EQ(FormBankOutField(size, c.value).toStdString(), c.unsigned_.toStdString()) << c.value;
    EXPECT_EQ(BankAmountText(c.value, true).toStdString(), c.amount.toStdString()) << c.value;
  }
  // Random sums: whole agorot and half agorot nudged by a few units of the last place, small
  // and large, either sign, beside the rounding written out through its own text.
  QRandomGenerator random(29);
  for (int i = 0; i < 200000; ++i) {
    const double scale = std::pow(10.0, random.bounded(-3, 11));
    double v = std::floor(random.generateDouble() * scale * 100) / 100;
    if (i % 3 == 0) v += 0.005;
    if (i % 3 == 1) v = std::nextafter(v + 0.005, (i % 2) ? 1e300 : -1e300);
    if (i % 5 == 0) v += random.generateDouble() / 100;
    if (i % 2) v = -v;
    const double r = RoundTo(v, 2, RoundMode::HalfAwayFromZero);
    QString expected = QString::asprintf("%013.2f", r == 0 ? 0.0 : r);
    if (std::fabs(r) >= (r < 0 ? 1e9 : 1e10)) expected.clear();
    ASSERT_EQ(BankAmountText(v, true).toStdString(), expected.toStdString())
        << QString::number(v, 'g', 17).toStdString();
    ASSERT_EQ(outcome(amount, v, false).toStdString(), outcome(amount, v, true).toStdString())
        << QString::number(v, 'g', 17).toStdString();
  }
}

// A formed line's UTF-8 fields and DOS bytes are what the encoder gives field by field and what
// the DOS conversion gives the line, made together or, for a line of ASCII characters and letters
// alone, the UTF-8 back from the DOS bytes: over every ASCII character, every Hebrew
// letter and the characters beside them, brackets, a character of neither kind, surrogates, and
// lines shorter and longer than their layout; in a short layout and in one as wide as a record.
// Both are added after what the buffers held.
TEST(BankFieldFormTest, ALineTakesItsTwoFormsAsTheEncoderAndTheConversionGiveThem) {
  const QList<BankOutField> fields{{u"A"_s, 3, BankOutRule::Text, {}},
                                   {u"B"_s, 5, BankOutRule::Hebrew, {}},
                                   {u"C"_s, 2, BankOutRule::Code, {}}};
  BankOutLayout narrow{u"T"_s, u"T"_s, fields}, wide = narrow;
  for (int i = 1; i < 20; ++i) wide.fields += fields;
  QStringList lines{u"12 אבג (ד)"_s, u"[שלום]<>{}"_s, u"          "_s, u"\u05cfא\u05ebתabcdefg"_s,
                    u"ab\u00e9cdefgh"_s, u"abc\u20acdefgh"_s, u"ab\U0001F600cdefg"_s, u"abc\xd800" u"defgh"_s,
                    u"abcdefg\xdc00hi"_s, u"אבג"_s, u"abcdefghijkl"_s, QString()};
  for (char16_t c = 0; c < 0x80; c += 10) {
    QString ascii;
    for (char16_t k = c; k < c + 10; ++k) ascii += QChar(k < 0x80 ? k : u' ');
    lines << ascii;
  }
  for (char16_t c = 0x05D0; c <= 0x05EA; c += 10) {
    QString hebrew;
    for (char16_t k = c; k < c + 10; ++k) hebrew += QChar(k <= 0x05EA ? k : u'א');
    lines << hebrew;
  }
  const qsizetype count = lines.size();
  // Whole records: a line ten times over after others, and letters only far into the line.
  for (qsizetype i = 0; i < count; ++i) lines << lines.at(i).repeated(10) + lines.at(count - 1 - i).repeated(10);
  lines << QString(150, u'x') + u"אב"_s + QString(48, u'y');
  for (const QString& line : lines) {
    const BankOutLayout& layout = line.size() > 12 ? wide : narrow;
    QByteArray expectedUtf8 = "xy", expectedDos = "z";
    std::vector<quint32> expectedEnds{7};
    QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    qsizetype at = 0;
    for (const BankOutField& f : layout.fields) {
      expectedUtf8 += encoder.encode(QStringView(line).mid(at, f.width));
      expectedEnds.push_back(quint32(expectedUtf8.size() - 2));
      at += f.width;
    }
    AppendBankLineBytes(expectedDos, line);
    QByteArray utf8 = "xy", dos = "z";
    std::vector<quint32> ends{7};
    AppendBankLineUtf8AndBytes(line, layout, utf8, ends, dos);
    const std::string what = line.toStdString();
    EXPECT_EQ(utf8.toHex().toStdString(), expectedUtf8.toHex().toStdString()) << what;
    EXPECT_EQ(ends, expectedEnds) << what;
    EXPECT_EQ(dos.toHex().toStdString(), expectedDos.toHex().toStdString()) << what;
    // A line of ASCII characters and letters alone has its DOS bytes made on their own, and its
    // UTF-8 back from them; any other line is left alone.
    const bool plain = std::all_of(line.cbegin(), line.cend(),
                                   [](QChar c) { return c.unicode() < 0x80 || (c >= u'א' && c <= u'ת'); });
    QByteArray plainDos = "z";
    ASSERT_EQ(AppendPlainBankLineBytes(plainDos, line), plain) << what;
    if (!plain) {
      EXPECT_EQ(plainDos, "z") << what;
      continue;
    }
    EXPECT_EQ(plainDos.toHex().toStdString(), expectedDos.toHex().toStdString()) << what;
    std::vector<char> room(std::size_t(2 * line.size()));
    EXPECT_EQ(PlainBankBytesUtf8(QByteArrayView(plainDos).sliced(1), room.data()).toByteArray().toHex().toStdString(),
              line.toUtf8().toHex().toStdString())
        << what;
  }
}

}  // namespace
}  // namespace gvia
