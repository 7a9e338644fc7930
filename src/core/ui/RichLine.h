#pragma once

#include <QFont>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

namespace gvia {

// Writes one line of a rich-text sheet at the cursor, as its own right-to-left paragraph: the
// font, size, weight and underline of the text, and the alignment by its code (0 left, 1 right,
// 2 centre). Left and right are absolute: in a right-to-left paragraph a plain left or right
// would be mirrored. The paragraph is closed, so the next line starts a paragraph of its own.
inline void WriteRichLine(QTextCursor& cursor, const QString& text, const QString& family, double pointSize,
                          bool bold, bool underline, int align) {
  QTextCharFormat chars;
  chars.setFontFamilies({family});
  chars.setFontPointSize(pointSize);
  chars.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  chars.setFontUnderline(underline);
  QTextBlockFormat block = cursor.blockFormat();
  block.setAlignment(align == 2   ? Qt::AlignHCenter
                     : align == 1 ? Qt::AlignRight | Qt::AlignAbsolute
                                  : Qt::AlignLeft | Qt::AlignAbsolute);
  block.setLayoutDirection(Qt::RightToLeft);
  cursor.setBlockFormat(block);
  cursor.setBlockCharFormat(chars);
  cursor.insertText(text, chars);
  cursor.insertBlock(block, chars);
}

}  // namespace gvia
