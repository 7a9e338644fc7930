#pragma once

#include <QByteArray>
#include <QString>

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

}  // namespace gvia::test
