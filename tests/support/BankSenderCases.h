#pragma once

#include <QByteArray>
#include <QString>
#include <rapidcheck.h>

#include <string>
#include <vector>

// The texts and numbers as a word processor, a mail or a list brings them into the register,
// each with what every bank's file must carry for it: one table for the three bank senders
// (Leumi's status file, Hapoalim's data file, the Arab bank's file).
namespace gvia::test {

struct TypographicText {
  const char* why;
  const char16_t* stored;  // as the register holds it (each fits ten places)
  QByteArray visual;       // the field's bytes by hand, without its blanks: visual order, DOS letters
};

// Curly apostrophes and quotes, en and em dashes, a minus sign and an invisible direction mark:
// each goes as its plain form.
inline const TypographicText kTypographicTexts[] = {
    {"curly apostrophe", u"ג\u2019אבר", "\x98\x81\x80'\x82"},
    {"en dash between numbers", u"הרצל 12\u201314", "12-14 \x8C\x96\x98\x84"},
    {"curly quotes", u"\u201Cכהן\u201D", "\"\x8F\x84\x8B\""},
    {"em dash and left quote", u"בן\u2014ד\u2018ור", "\x98\x85'\x83-\x8F\x81"},
    {"minus sign and a direction mark", u"\u200Fגן\u2212רווה", "\x84\x85\x85\x98-\x8F\x82"},
};

struct SeparatedNumber {
  const char* why;
  const char16_t* stored;
  const char* digits;
};

// A number typed with separators between its digits goes as its digits.
inline const SeparatedNumber kSeparatedIdentities[] = {
    {"dash", u"51-234567", "51234567"},
    {"en dash", u"51\u2013234567", "51234567"},
    {"blanks", u"51 234 567", "51234567"},
    {"slash and a leading zero", u"051/234567", "051234567"},
};
inline const SeparatedNumber kSeparatedAccounts[] = {
    {"dash", u"12-3456", "123456"},
    {"en dash", u"12\u20133456", "123456"},
    {"slash and a blank", u"12/34 56", "123456"},
};

// The typographic marks of the table above: curly apostrophes and quotes, en and em dashes, the
// minus sign and the right-to-left mark.
inline constexpr char16_t kTypographicMarks[] = u"\u2019\u2018\u201C\u201D\u2013\u2014\u2212\u200F";

// A register's text of up to ten places drawn from Hebrew letters, digits, blanks and those
// marks, for the property that each bank sender writes it as its plain form.
inline rc::Gen<QString> typographicText() {
  std::vector<char16_t> alphabet{u' ', u' '};
  for (char16_t c = u'\u05D0'; c <= u'\u05EA'; ++c) alphabet.push_back(c);
  for (char16_t c = u'0'; c <= u'9'; ++c) alphabet.push_back(c);
  for (const char16_t* m = kTypographicMarks; *m; ++m) alphabet.insert(alphabet.end(), 3, *m);
  return rc::gen::map(rc::gen::resize(10, rc::gen::container<std::vector<char16_t>>(rc::gen::elementOf(alphabet))),
                      [](const std::vector<char16_t>& units) {
                        return QString::fromUtf16(units.data(), qsizetype(units.size()));
                      });
}
// A text's code points, for a shrunk case's log.
inline std::string codePoints(const QString& text) {
  std::string out;
  for (const char32_t c : text.toUcs4()) out += QString::number(uint(c), 16).toStdString() + ' ';
  return out;
}

}  // namespace gvia::test
