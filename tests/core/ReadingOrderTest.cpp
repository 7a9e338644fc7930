/*
 * Feeds IsolateLeftToRight short Hebrew and left-to-right texts and compares the result with the
 * invisible isolates turned into brackets, so that an expected text shows where each stretch
 * begins and ends. Texts that need no isolates must come back unchanged.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/text/ReadingOrder.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// "[" and "]" stand for the isolates that open and close a left-to-right stretch.
QString marked(const QString& text) {
  // replace changes the string in place, so it works on a copy of the constant argument.
  QString out = text;
  return out.replace(QChar(0x2066), u'[').replace(QChar(0x2069), u']');
}

// The near misses fix the limits: -250.00 takes its minus sign inside the stretch, while the
// hyphen in עד-5 belongs to the word and the lone digit stays bare.
TEST(ReadingOrderTest, SetsApartTheStretchesThatWouldBeReorderedAndLeavesTheRest) {
  const struct {
    const char* name;
    QString text, expected;
  } cases[] = {
      {"a file name", u"24680001.H01"_s, u"[24680001.H01]"_s},
      {"a file name in a sentence, its full stop the sentence's", u"הקובץ 24680001.H01 נקלט."_s,
       u"הקובץ [24680001.H01] נקלט."_s},
      {"a time of day", u"שעה 01:22 PM"_s, u"שעה [01:22 PM]"_s},
      {"a path with its slashes at both ends", u"הגיבוי נשמר ב-/home/office/Backup/"_s,
       u"הגיבוי נשמר ב-[/home/office/Backup/]"_s},
      {"a negative amount", u"יתרה: -250.00"_s, u"יתרה: [-250.00]"_s},
      {"a phone with its area code", u"טל' 03 5551234"_s, u"טל' [03 5551234]"_s},
      {"an execution-office number", u"תיק 01-12345-67-8"_s, u"תיק [01-12345-67-8]"_s},
      {"a name in brackets keeps its brackets outside", u"דחיסה (Kont.db)"_s, u"דחיסה ([Kont.db])"_s},
      {"digits alone keep their order anyway", u"סה\"כ חייבים בתיק: 12"_s, u"סה\"כ חייבים בתיק: 12"_s},
      {"a Hebrew word's hyphen is no sign", u"עד-5 ימים"_s, u"עד-5 ימים"_s},
      {"a list stays a Hebrew list", u"שורות 1, 2, 3"_s, u"שורות 1, 2, 3"_s},
      {"a text already marked is left as it is", QString(QChar(0x200E)) + u"12:30 PM"_s,
       QString(QChar(0x200E)) + u"12:30 PM"_s},
      {"nothing to set apart", u"תיקים פתוחים"_s, u"תיקים פתוחים"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the two isolates are rewritten, so the mark U+200E of the already marked text is
    // compared as it stands.
    EXPECT_EQ(marked(IsolateLeftToRight(c.text)), c.expected);
  }
}

}  // namespace
}  // namespace gvia
