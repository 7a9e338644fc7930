#include "core/text/ReadingOrder.h"

namespace gvia {

namespace {

bool isLatinOrDigit(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}
bool isSlash(QChar c) { return c == u'/' || c == u'\\'; }
// Separators that join the parts of a number, a date, a time, a file name or a path.
bool isJoiner(QChar c) {
  switch (c.unicode()) {
    case u'.':
    case u':':
    case u'/':
    case u'\\':
    case u'-':
    case u'_':
    case u'+':
    case u'@':
      return true;
    default:
      return false;
  }
}
// Characters that set the direction of what follows them explicitly.
bool isDirectionMark(QChar c) {
  const char16_t u = c.unicode();
  return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F;
}

}  // namespace

QList<TextRun> LeftToRightRuns(QStringView text) {
  QList<TextRun> runs;
  const qsizetype n = text.size();
  qsizetype i = 0;
  while (i < n) {
    // A stretch begins on a letter or digit, or on a slash, sign or dash right before one when
    // it stands at the start of a word (a path, a negative amount; not a Hebrew word's hyphen).
    const bool atWordStart = i == 0 || text[i - 1].isSpace() || text[i - 1] == u'(';
    const bool lead = (isSlash(text[i]) || ((text[i] == u'-' || text[i] == u'+') && atWordStart)) &&
                      i + 1 < n && (isLatinOrDigit(text[i + 1]) || isSlash(text[i + 1]));
    if (!isLatinOrDigit(text[i]) && !lead) {
      ++i;
      continue;
    }
    const qsizetype start = i;
    qsizetype end = i + 1;  // one past the last character taken
    while (end < n) {
      const QChar c = text[end];
      if (isLatinOrDigit(c) || isJoiner(c)) {
        ++end;
      } else if ((c == u' ' || c == u',') && end + 1 < n && isLatinOrDigit(text[end - 1]) &&
                 isLatinOrDigit(text[end + 1])) {
        ++end;
      } else {
        break;
      }
    }
    // It ends on a letter, a digit or a slash: a full stop or a colon after it is the
    // sentence's.
    qsizetype last = end;
    while (last > start && !isLatinOrDigit(text[last - 1]) && !isSlash(text[last - 1])) --last;
    if (last > start) runs.append({start, last - start});
    i = end;
  }
  return runs;
}

QString IsolateLeftToRight(const QString& text) {
  for (const QChar c : text)
    if (isDirectionMark(c)) return text;
  const QList<TextRun> runs = LeftToRightRuns(text);
  if (runs.isEmpty()) return text;
  QString out;
  out.reserve(text.size() + 2 * runs.size());
  qsizetype at = 0;
  for (const TextRun& run : runs) {
    const QStringView part = QStringView(text).mid(run.start, run.length);
    // Only digits, or only letters, keep their order in any line: no isolates needed.
    bool digitsOnly = true, lettersOnly = true;
    for (const QChar c : part) {
      digitsOnly = digitsOnly && c.isDigit();
      lettersOnly = lettersOnly && c.isLetter();
    }
    out += QStringView(text).mid(at, run.start - at);
    if (digitsOnly || lettersOnly) {
      out += part;
    } else {
      out += QChar(0x2066);
      out += part;
      out += QChar(0x2069);
    }
    at = run.start + run.length;
  }
  out += QStringView(text).mid(at);
  return out;
}

}  // namespace gvia
