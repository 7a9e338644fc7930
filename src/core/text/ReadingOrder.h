#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace gvia {

// Text that reads left to right inside right-to-left text: numbers, amounts, dates, times,
// phones, file names, paths, execution-office numbers and Latin words. Shown in a Hebrew line
// without help, the bidirectional rules reorder the parts of such a stretch whenever it holds a
// blank, a Latin letter after digits or a separator at its edge: "24680001.H01" shows as
// "H01.24680001", "01:22 PM" as "PM 01:22", "/data/Backup/" loses its slashes to the far ends.

struct TextRun {
  qsizetype start = 0;
  qsizetype length = 0;
};

// The left-to-right stretches of a text: each begins with a Latin letter or a digit (a path's
// leading slash or a number's sign before it), goes on through letters, digits and the
// separators of numbers, names and paths (. , : / \ - _ + @), a blank or a comma only between
// two such characters, and ends on a letter, a digit or a slash.
QList<TextRun> LeftToRightRuns(QStringView text);

// The text with every left-to-right stretch that could be reordered set apart by Unicode
// isolates (U+2066 ... U+2069), so that it shows in its own order whatever the direction of
// the line around it. A text that already holds direction marks or isolates is given back as
// it stands. For what is shown or printed only: the isolates are not part of the value.
QString IsolateLeftToRight(const QString& text);

}  // namespace gvia
