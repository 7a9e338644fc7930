/*
 * Exercises the RTF reader and writer through QTextDocument. The reading tests feed short RTF
 * strings, or a fixture file, to the reader and compare the result as plain text or through
 * describe(), which turns paragraphs and runs into a list of strings. The round-trip tests build
 * or load a document, write it out, read it into a second document and check what came back.
 * pictures() serves the same purpose for images, whose pixels and shown size describe() leaves
 * out.
 */
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextImageFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "TestSupport.h"
#include "core/errors/GviaError.h"
#include "core/print/Rtf.h"

namespace gvia {
namespace {

// What a reader of the document sees: one line per run, "text|family|size|b i u" under a
// line per paragraph with its side and direction.
QStringList describe(const QTextDocument& doc) {
  QStringList out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    const Qt::Alignment a = bf.alignment();
    const bool rtl = bf.layoutDirection() == Qt::RightToLeft;
    // Without AlignAbsolute, Qt takes left and right as the leading and trailing side, so in a
    // right-to-left paragraph AlignLeft is shown at the right and AlignRight at the left. The side
    // named here is the one seen: an rtl paragraph with no alignment set, which Qt reports as
    // AlignLeft, comes out as "right".
    QString side = QStringLiteral("left");
    if (a & Qt::AlignHCenter)
      side = QStringLiteral("center");
    else if (a & Qt::AlignJustify)
      side = QStringLiteral("justify");
    else if (a & Qt::AlignRight)
      side = (a & Qt::AlignAbsolute) || !rtl ? QStringLiteral("right") : QStringLiteral("left");
    else if ((a & Qt::AlignLeft) && !(a & Qt::AlignAbsolute) && rtl)
      side = QStringLiteral("right");
    out << QStringLiteral("¶ %1 %2").arg(side, rtl ? QStringLiteral("rtl") : QStringLiteral("ltr"));
    // Neighbouring characters of the same format make one fragment, so a run is listed once
    // however it was put together. An empty paragraph has no fragments and gives its ¶ line alone.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      out << QStringLiteral("%1|%2|%3|%4%5%6")
                 .arg(it.fragment().text(), f.fontFamilies().toStringList().value(0))
                 .arg(f.fontPointSize())
                 .arg(f.fontWeight() >= QFont::Bold ? QStringLiteral("b") : QString(),
                      f.fontItalic() ? QStringLiteral("i") : QString(),
                      f.fontUnderline() ? QStringLiteral("u") : QString());
    }
  }
  return out;
}

QStringList readDescribed(const QByteArray& rtf) {
  QTextDocument doc;
  readRtf(rtf, &doc);
  return describe(doc);
}

TEST(RtfTest, ReaderKeepsTextAndFormattingOfTheSubset) {
  struct Case {
    const char* name;
    QByteArray rtf;
    QStringList expected;
  } cases[] = {
      {"Hebrew in code page 1255 by its font's character set",
       R"({\rtf1\ansi\deff0{\fonttbl{\f0\fnil\fcharset177 David;}}\pard\rtlpar\qr\f0\fs24 \'f9\'ec\'e5\'ed\par})",
       {"¶ right rtl", "שלום|David|12|"}},
      {"\\u with its fallback skipped, \\uc2 skips two",
       R"({\rtf1\ansi{\fonttbl{\f0 Miriam;}}\uc1\f0\fs20\b \u1488?\u1489\'e1{\uc2\u1490??}\par})",
       {"¶ left ltr", "אבג|Miriam|10|b"}},
      {"groups restore formatting; unknown and ignorable groups add nothing",
       R"({\rtf1\ansi{\fonttbl{\f0 David;}}{\*\unknownthing secret}{\colortbl;\red1\green2\blue3;}{\info{\title t}})"
       R"(\pard\qc\f0\fs24 a{\i\ul b}c\foo12 d\par})",
       {"¶ center ltr", "a|David|12|", "b|David|12|iu", "cd|David|12|"}},  // the blank ends \\foo12
      {"paragraphs, a line break and escapes; text after the last par is a paragraph",
       R"({\rtf1\ansi{\fonttbl{\f0 David;}}\f0\fs24 one\line two\par\pard\qj \{x\}\\\tab y})",
       {"¶ left ltr", "one\u2028two|David|12|", "¶ justify ltr", "{x}\\\ty|David|12|"}},
      {"right-to-left runs take their associated font, size and bold",
       R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1 David;}}\pard\rtlpar\qr{\rtlch\af1\afs28\ab\ltrch\f0\fs20 \u1513?})"
       R"({\f0\fs20 123}\par})",
       {"¶ right rtl", "ש|David|14|b", "123|Arial|10|"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(readDescribed(c.rtf), c.expected);
  }
}

TEST(RtfTest, TextThatIsNotRtfIsRefused) {
  QTextDocument doc;
  EXPECT_THROW(readRtf("plain text", &doc), GviaError);
}

// Inputs that once crashed the reader: a \bin whose count runs past the text (or past the
// range of a position) skips to the end instead of reading beyond it; a count that fits still
// skips exactly its bytes.
TEST(RtfTest, BinaryDataIsSkippedByItsCountWithinTheText) {
  struct Case {
    const char* name;
    // In the case that fits, the blank ends the word \bin3, the three braces are its data and b is
    // text again; braces read as syntax would close the group before b. Where the count is 5 and
    // just "xy}" remains, the closing brace is swallowed too, and the text read so far still
    // stands.
    QByteArray rtf;
    QString text;
  } cases[] = {
      {"count at the top of int", R"({\rtf1 abc\bin2147483647 x})", QStringLiteral("abc")},
      {"count beyond 64 bits", R"({\rtf1 a\bin99999999999999999999999 xyz})", QStringLiteral("a")},
      {"count just past the end", R"({\rtf1 a\bin5 xy})", QStringLiteral("a")},
      {"count that fits skips exactly its bytes", R"({\rtf1 a\bin3 }}}b})", QStringLiteral("ab")},
      {"negative count skips nothing", R"({\rtf1 a\bin-7 b})", QStringLiteral("ab")},
      {"\\bin as the last word", R"({\rtf1 a\bin)", QStringLiteral("a")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    readRtf(c.rtf, &doc);
    EXPECT_EQ(doc.toPlainText(), c.text);
  }
}

// A NUL, as \'00, as \u0 or as a byte of the text, is a blank, as in every reader of outside files.
TEST(RtfTest, ANulIsReadAsABlank) {
  static const char rtf[] = "{\\rtf1\\ansi\\ansicpg1255 a\\'00b\\u0?c\0d}";
  QTextDocument doc;
  // The length is given because the array has a NUL inside: a constructor that looked for the end
  // would stop after c. The 1 taken off is the literal's own terminator.
  readRtf(QByteArray(rtf, sizeof rtf - 1), &doc);
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("a b c d"));
}

// The pictures of a document (the letterhead's logo), with their place among the text.
QList<std::pair<QImage, QSizeF>> pictures(const QTextDocument& doc) {
  QList<std::pair<QImage, QSizeF>> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (!f.isImageFormat()) continue;
      const QTextImageFormat image = f.toImageFormat();
      // The format holds the picture's name and its shown size; the pixels are a document resource
      // under that name. Were no QImage stored there, value() would give a null image.
      out.push_back({doc.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>(),
                     QSizeF(image.width(), image.height())});
    }
  }
  return out;
}

TEST(RtfTest, ALetterheadKeepsItsPngLogoAndDropsOtherPictureFormats) {
  QImage logo(8, 4, QImage::Format_RGB32);
  logo.fill(Qt::white);
  // One coloured pixel on white shows that the picture itself came through, not just a blank of
  // the right size; PNG keeps its colour exactly.
  logo.setPixel(1, 1, qRgb(200, 0, 0));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  logo.save(&buffer, "PNG");
  // A word processor's letterhead: the PNG in a shape picture, a metafile copy for older
  // readers, and a picture id in an ignorable group inside the picture.
  const QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1255{\\fonttbl{\\f0\\fcharset177 David;}}\n"
                         "\\pard\\qc {\\*\\shppict{\\pict{\\*\\blipuid 0011}\\pngblip\\picw8\\pich4"
                         "\\picwgoal1440\\pichgoal720\n" +
                         png.toHex() +
                         "}}{\\nonshppict{\\pict\\wmetafile8\\picwgoal1440 0102}}\\f0 \\'eb\\'e4\\'ef\\par}";
  QTextDocument doc;
  readRtf(rtf, &doc);
  // The picture takes one character before the name. Hex digits of the metafile or of the picture
  // id read as text would show up here.
  EXPECT_EQ(doc.toPlainText(), QString(QChar(QChar::ObjectReplacementCharacter)) + QStringLiteral("כהן"));
  const auto read = pictures(doc);
  ASSERT_EQ(read.size(), 1);
  EXPECT_EQ(read[0].first.pixel(1, 1), qRgb(200, 0, 0));
  // The size comes from \picwgoal and \pichgoal in twips, not from the 8 by 4 pixels: 1440 / 1440
  // × 96 = 96 and 720 / 1440 × 96 = 48.
  EXPECT_EQ(read[0].second, QSizeF(96, 48));  // an inch by half an inch

  // Saved and read back, the logo keeps its picture and its size.
  QTextDocument again;
  readRtf(writeRtf(doc), &again);
  const auto back = pictures(again);
  ASSERT_EQ(back.size(), 1);
  EXPECT_EQ(back[0].first.pixel(1, 1), qRgb(200, 0, 0));
  EXPECT_EQ(back[0].second, QSizeF(96, 48));
  EXPECT_TRUE(again.toPlainText().endsWith(QStringLiteral("כהן")));
}

TEST(RtfTest, WriterAndReaderRoundTrip) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextBlockFormat right;
  right.setLayoutDirection(Qt::RightToLeft);
  // AlignAbsolute pins the side; AlignRight alone in a right-to-left paragraph would mean the
  // left.
  right.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
  QTextCharFormat david;
  david.setFontFamilies({QStringLiteral("David")});
  david.setFontPointSize(12);
  QTextCharFormat boldMiriam = david;
  boldMiriam.setFontFamilies({QStringLiteral("Miriam")});
  boldMiriam.setFontWeight(QFont::Bold);
  boldMiriam.setFontPointSize(14);
  QTextCharFormat italicUnderline = david;
  italicUnderline.setFontItalic(true);
  italicUnderline.setFontUnderline(true);
  cursor.setBlockFormat(right);
  cursor.insertText(QStringLiteral("תיק מס' 001234 "), david);
  // Braces, and the backslash further down, are RTF syntax, so they come back as text only if the
  // writer escapes them.
  cursor.insertText(QStringLiteral("{חשוב}"), boldMiriam);
  QTextBlockFormat center;
  center.setAlignment(Qt::AlignHCenter);
  center.setLayoutDirection(Qt::RightToLeft);
  cursor.insertBlock(center);
  cursor.insertText(QStringLiteral("שורה\\שנייה €"), italicUnderline);
  QTextBlockFormat left;
  left.setLayoutDirection(Qt::LeftToRight);
  left.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  cursor.insertBlock(left);
  cursor.insertText(QStringLiteral("Tel.\t03-1234567"), david);
  cursor.insertBlock(left);  // an empty last paragraph survives too

  const QByteArray rtf = writeRtf(doc);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1255"));
  EXPECT_TRUE(rtf.contains("\\u1514\\'fa")) << rtf.constData();  // ת with its code-page byte
  QTextDocument back;
  readRtf(rtf, &back);
  EXPECT_EQ(describe(back), describe(doc));
  // Three paragraphs with text and the empty one: the round trip must neither drop the last nor
  // add another.
  EXPECT_EQ(back.blockCount(), 4);
}

TEST(RtfTest, TextColoursRoundTripAndTheAutomaticColourStaysUnset) {
  QTextDocument doc;
  QTextCursor cursor(&doc);
  QTextCharFormat red;
  red.setForeground(QColor(200, 0, 0));
  QTextCharFormat blue;
  blue.setForeground(QColor(0, 0, 255));
  cursor.insertText(QStringLiteral("רגיל "));
  cursor.insertText(QStringLiteral("אדום "), red);
  cursor.insertText(QStringLiteral("כחול "), blue);
  cursor.insertText(QStringLiteral("שוב אדום"), red);
  const QByteArray rtf = writeRtf(doc);
  // The empty entry before the first semicolon is the automatic colour, so red is entry 1 and blue
  // entry 2. Red is used twice but listed once.
  EXPECT_TRUE(rtf.contains("{\\colortbl ;\\red200\\green0\\blue0;\\red0\\green0\\blue255;}")) << rtf.constData();

  QTextDocument back;
  readRtf(rtf, &back);
  auto colourAt = [&back](const QString& word) {
    QTextCursor at(&back);
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // word's first letter.
    at.setPosition(int(back.toPlainText().indexOf(word)) + 1);
    const QTextCharFormat f = at.charFormat();
    // An unset foreground would also answer with black, so the property itself is asked for, to
    // tell the automatic colour from a black that was set.
    return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().name() : QStringLiteral("auto");
  };
  EXPECT_EQ(colourAt(QStringLiteral("רגיל")), QStringLiteral("auto"));
  EXPECT_EQ(colourAt(QStringLiteral("אדום")), QStringLiteral("#c80000"));
  EXPECT_EQ(colourAt(QStringLiteral("כחול")), QStringLiteral("#0000ff"));
  EXPECT_EQ(colourAt(QStringLiteral("שוב")), QStringLiteral("#c80000"));
}

TEST(RtfTest, FileSavedByLibreOfficeLoadsWithoutGarbage) {
  QTextDocument doc;
  loadRtfFile(QStringLiteral(GVIA_FIXTURES_DIR "/print/letterhead-libreoffice.rtf"), &doc);
  // The whole text is compared, so a font name, style or document detail leaking out of the file's
  // header groups would fail here.
  EXPECT_EQ(doc.toPlainText(), QStringLiteral("משרד עורכי דין כהן ושות'\n"
                                              "רחוב הרצל 12, תל אביב טל. 03-5551234\n"
                                              "לכבוד החייב, תיק מס' 001234\n"
                                              "Cohen & Co. Law Office"));
  const QStringList d = describe(doc);
  EXPECT_EQ(d.value(0), QStringLiteral("¶ center rtl"));
  EXPECT_EQ(d.value(1), QStringLiteral("משרד עורכי דין כהן ושות|David CLM|16|b"));
  EXPECT_TRUE(d.contains(QStringLiteral("טל|David CLM|12|i"))) << d.join('\n').toStdString();
  EXPECT_TRUE(d.contains(QStringLiteral("לכבוד החייב|Miriam CLM|10|"))) << d.join('\n').toStdString();
  EXPECT_EQ(d.mid(d.size() - 2),
            QStringList({QStringLiteral("¶ left ltr"),
                         QStringLiteral("Cohen & Co. Law Office|Liberation Serif|11|")}));
}

class RtfFileTest : public test::TempDirTest {};

TEST_F(RtfFileTest, SaveReplacesWholeAndMissingFileIsReported) {
  QTextDocument doc;
  doc.setPlainText(QStringLiteral("שלום"));
  const QString file = path(QStringLiteral("box.rtf"));
  saveRtfFile(file, doc);
  QTextDocument back;
  // Read into a second document, so the text can only have come from the file.
  loadRtfFile(file, &back);
  EXPECT_EQ(back.toPlainText(), QStringLiteral("שלום"));
  try {
    loadRtfFile(path(QStringLiteral("missing.rtf")), &back);
    ADD_FAILURE() << "a missing file loaded";
  } catch (const GviaError& e) {
    EXPECT_EQ(e.number(), err::FileNotFound);
  }
  // Saving does not make missing folders: it throws.
  EXPECT_THROW(saveRtfFile(path(QStringLiteral("no/such/folder/box.rtf")), doc), GviaError);
}

}  // namespace
}  // namespace gvia
