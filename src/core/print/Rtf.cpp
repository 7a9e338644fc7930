/*
 * Converts between RTF bytes and a QTextDocument, both ways. Reading walks the bytes once with a
 * stack of group states and yields paragraphs of runs beside a font table and a colour table; only
 * then is the document cleared and filled, each run's numbers being looked up in the finished
 * tables. Writing goes over the document twice, first to collect faces and colours, then to emit
 * text that refers to them by position. The file functions wrap these two conversions with
 * opening, saving and error reporting.
 */
#include "core/print/Rtf.h"

#include <QDir>
#include <QFile>
#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextImageFormat>
#include <QUrl>
#include <QTextDocument>
#include <cmath>

#include "core/errors/GviaError.h"
#include "core/files/FileSystem.h"
#include "core/text/CodePage1255.h"

namespace gvia {

namespace {

// ---------------------------------------------------------------------------------------
// Reading

struct CharState {
  // -1 until the file names a font; the default font of the document then applies.
  int font = -1;
  int size = 24;  // half points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  // The associated properties that word processors give right-to-left runs.
  int afont = -1;
  // Zero here, and -1 in the other associated properties, means not given, and the plain property
  // stays in force for right-to-left text too.
  int asize = 0;
  int abold = -1;
  int aitalic = -1;
  int color = 0;  // entry of the colour table; 0 the automatic colour
  // Decides whether new text joins the last run, so a property left out of the comparison would
  // let differently formatted text merge.
  bool operator==(const CharState&) const = default;
};

// None means that no alignment word was read; alignmentOf puts such a paragraph on the left, as it
// does for Left.
enum class Align { None, Left, Right, Center, Justify };
// Auto leaves the block's layout direction unset, so Qt takes the direction from the text itself.
enum class Direction { Auto, LeftToRight, RightToLeft };

struct ParaState {
  Align align = Align::None;
  Direction direction = Direction::Auto;
};

// Where the words and text of a group go. Body builds paragraphs, the two tables and Picture
// gather their own data, and Skip drops what it is given.
enum class Destination { Body, FontTable, ColorTable, Skip, Picture };

// What a closing brace restores. An opening brace pushes a copy and the inner group goes on with
// the same values, so formatting and destination are inherited inwards and never leak outwards.
struct GroupState {
  CharState ch;
  ParaState para;
  int uc = 1;
  Destination dest = Destination::Body;
};

struct FontInfo {
  QString name;
  int charset = 0;
};

struct Run {
  QString text;
  CharState ch;
  // A picture (a logo of a letterhead) instead of text, with its size in points.
  QImage image;
  QSizeF points;
};

// A \pict group being read: its format, its sizes and its data.
struct PictureState {
  bool supported = false;  // PNG or JPEG; other formats are dropped
  int goalWidth = 0;       // twips
  int goalHeight = 0;
  int scaleX = 100;        // percent
  int scaleY = 100;
  QByteArray hex;
  QByteArray binary;
};

// Becomes one text block of the document; a paragraph without runs is kept as an empty line.
struct Paragraph {
  QList<Run> runs;
  ParaState para;
};

// The code page of an RTF font character set; 0 means the document's own code page.
int codePageOfCharset(int charset) {
  switch (charset) {
    case 128:
      return 932;
    case 129:
      return 949;
    case 134:
      return 936;
    case 136:
      return 950;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    default:
      return 0;
  }
}

// A NUL among the bytes (written as \'00 or as it stands) reads as a blank, as in every reader
// of outside files.
QString decodeBytes(const QByteArray& input, int codePage) {
  const QByteArray bytes = blankNuls(input);
  // The single-byte Windows pages are asked for as "windows-1255" and the like, the East Asian
  // ones as "CP932".
  const QByteArray name = (codePage == 874 || (codePage >= 1250 && codePage <= 1258))
                              ? "windows-" + QByteArray::number(codePage)
                              : "CP" + QByteArray::number(codePage);
  QStringDecoder decoder(name.constData());
  // An unknown code page still gives one character for each byte, so the text keeps its length and
  // its ASCII part.
  if (!decoder.isValid()) return QString::fromLatin1(bytes);
  return decoder.decode(bytes);
}

// One strong right-to-left letter is enough: a run of Latin words with a single Hebrew letter
// counts, while digits and punctuation alone do not.
bool isRightToLeftText(const QString& text) {
  for (const QChar c : text) {
    const QChar::Direction d = c.direction();
    if (d == QChar::DirR || d == QChar::DirAL) return true;
  }
  return false;
}

// Groups of these words hold no text of the document.
bool isSkippedDestination(const QByteArray& word) {
  static const QSet<QByteArray> words = {"stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "fldinst",
                                         "listtable",
                                         "listoverridetable",
                                         "revtbl",
                                         "rsidtbl",
                                         "filetbl",
                                         "xmlnstbl",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "generator",
                                         "userprops",
                                         "pgdsctbl",
                                         "bkmkstart",
                                         "bkmkend",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "shp",
                                         "shpinst",
                                         "nonshppict",
                                         "pn",
                                         "template",
                                         "docvar",
                                         "ftnsep",
                                         "ftnsepc",
                                         "aftnsep",
                                         "aftnsepc",
                                         "field_code",
                                         "protusertbl",
                                         "mmathPr",
                                         "wgrffmtfilter"};
  return words.contains(word);
}

class RtfReader {
 public:
  // Keeps a reference to the bytes, which must outlive the reader.
  explicit RtfReader(const QByteArray& in) : in_(in) {}

  // Dispatches on each byte: braces save and restore the state, a backslash starts a control, and
  // anything else is text. Input that does not open with the RTF signature throws before anything
  // is collected. A closing brace that matches no open group ends the reading, and the paragraphs
  // read so far are kept.
  QList<Paragraph> read() {
    if (!in_.trimmed().startsWith("{\\rtf")) {
      throw GviaError(err::General, QStringLiteral("הקובץ אינו בתבנית RTF"));
    }
    while (pos_ < in_.size()) {
      const char c = in_[pos_];
      if (c == '{') {
        // Pending bytes belong to the font in force before the brace, so they are decoded before
        // the state changes.
        flushBytes();
        ++pos_;
        stack_.push_back(st_);
        skipChars_ = 0;
      } else if (c == '}') {
        flushBytes();
        ++pos_;
        if (st_.dest == Destination::FontTable) commitFont();
        if (stack_.isEmpty()) break;
        // Groups nested inside a picture inherit its destination. Only the brace that leads back
        // to another destination ends the picture, which is why both states are compared before
        // the pop.
        const bool pictureEnds = st_.dest == Destination::Picture && stack_.last().dest != Destination::Picture;
        st_ = stack_.takeLast();
        // Called after the pop, because the picture becomes a run with the formatting and
        // destination of the group around it.
        if (pictureEnds) finishPicture();
        skipChars_ = 0;
      } else if (c == '\\') {
        ++pos_;
        controlWord();
      } else if (c == '\r' || c == '\n') {
        ++pos_;
      } else {
        ++pos_;
        if (consumeSkipped()) continue;
        if (uchar(c) >= 0x80) {
          // High bytes are gathered rather than decoded singly, since in the East Asian code pages
          // two bytes may make one letter. \'xx escapes go into the same buffer.
          bytes_.append(c);
        } else {
          flushBytes();
          text(QString(QLatin1Char(c == '\0' ? kNulReadsAs : c)));
        }
      }
    }
    flushBytes();
    // Text after the last \par is a paragraph of its own; an empty one is not.
    if (!current_.runs.isEmpty()) paragraphs_.push_back(current_);
    return paragraphs_;
  }

  const QHash<int, FontInfo>& fonts() const { return fonts_; }
  int defaultFont() const { return defaultFont_; }
  const QList<QColor>& colors() const { return colors_; }

 private:
  // After \uN the next characters are the fallback for older readers and are dropped.
  bool consumeSkipped() {
    if (skipChars_ <= 0) return false;
    --skipChars_;
    return true;
  }

  void controlWord() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if (!std::isalpha(uchar(c))) {
      ++pos_;
      controlSymbol(c);
      return;
    }
    QByteArray word;
    while (pos_ < in_.size() && std::isalpha(uchar(in_[pos_]))) word.append(in_[pos_++]);
    bool hasParam = false;
    int param = 0;
    bool negative = false;
    if (pos_ < in_.size() && in_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    QByteArray digits;
    while (pos_ < in_.size() && std::isdigit(uchar(in_[pos_]))) digits.append(in_[pos_++]);
    if (!digits.isEmpty()) {
      hasParam = true;
      // Ten digits always fit a 64-bit number, and the symmetric limits let the sign be turned
      // without overflow: 9999999999 becomes 2147483647, or -2147483647 after a minus sign.
      param = int(std::clamp(digits.left(10).toLongLong(), -2147483647LL, 2147483647LL));
      if (negative) param = -param;
    }
    // One blank ends a control word and is part of it; a second blank is text.
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
    // The first word after \* decides. For shppict the destination saved at the star comes back,
    // so the \pict inside is read; any other word leaves the group skipped.
    if (starPending_) {
      starPending_ = false;
      if (word == "shppict") {
        st_.dest = starDest_;
        return;
      }
    }
    // Handled ahead of the other words, whatever the destination, because raw data may hold braces
    // and backslashes that would otherwise be read as RTF. A negative length counts as zero.
    if (word == "bin") {  // binary data of the given length, cut at the end of the text
      flushBytes();
      const qsizetype length = std::min<qsizetype>(std::max(0, param), in_.size() - pos_);
      if (st_.dest == Destination::Picture) picture_.binary += in_.mid(pos_, length);
      pos_ += length;
      return;
    }
    if (word != "u" && consumeSkipped()) return;
    flushBytes();
    apply(word, hasParam, param);
  }

  void controlSymbol(char c) {
    switch (c) {
      case '\'': {
        const QByteArray hex = in_.mid(pos_, 2);
        // The digits are passed over before the fallback test, or a dropped escape would leave its
        // two digits behind as text. At the end of the input there may be fewer than two.
        pos_ += hex.size();
        if (consumeSkipped()) return;
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        if (ok) bytes_.append(char(byte));
        return;
      }
      case '*':
        // An ignorable destination: skipped, unless it is the picture of a shape (\shppict).
        starDest_ = st_.dest;
        starPending_ = true;
        st_.dest = Destination::Skip;
        return;
      case '\\':
      case '{':
      case '}':
        if (consumeSkipped()) return;
        flushBytes();
        text(QString(QLatin1Char(c)));
        return;
      case '~':
        flushBytes();
        text(QString(QChar(0x00A0)));
        return;
      case '_':
        flushBytes();
        text(QString(QChar(0x2011)));
        return;
      case '\r':
      case '\n':
        flushBytes();
        endParagraph();
        return;
      default:  // \- optional hyphen, \| \: and the like
        return;
    }
  }

  // Carries out one control word. The destination is looked at first because the same word differs
  // by place: \f1 opens an entry inside the font table but selects that font in the body.
  void apply(const QByteArray& w, bool hasParam, int p) {
    CharState& ch = st_.ch;
    // A toggle is on without a number or with any number but zero: \b and \b1 switch bold on, \b0
    // switches it off.
    const bool on = !hasParam || p != 0;
    if (st_.dest == Destination::Skip) return;
    if (st_.dest == Destination::Picture) {
      pictureWord(w, p);
      return;
    }
    if (st_.dest == Destination::FontTable) {
      if (w == "f") {
        // Stores the entry before this one in case it had no closing semicolon; at the first \f
        // there is no number yet and nothing is stored.
        commitFont();
        fontNumber_ = p;
        fontName_.clear();
        fontCharset_ = 0;
      } else if (w == "fcharset") {
        fontCharset_ = p;
      }
      return;
    }
    if (st_.dest == Destination::ColorTable) {
      const int component = w == "red" ? 0 : w == "green" ? 1 : w == "blue" ? 2 : -1;
      if (component >= 0) {
        rgb_[component] = std::clamp(p, 0, 255);
        colorSet_ = true;
      }
      return;
    }
    if (w == "fonttbl") {
      st_.dest = Destination::FontTable;
      fontNumber_ = -1;
    } else if (w == "colortbl") {
      st_.dest = Destination::ColorTable;
      colors_.clear();
      colorSet_ = false;
      rgb_[0] = rgb_[1] = rgb_[2] = 0;
    } else if (w == "cf") {
      ch.color = std::max(0, p);
    } else if (w == "pict") {
      // This test stands before the skipped destinations because their list names pict as well; in
      // the other order every picture would be dropped.
      st_.dest = Destination::Picture;
      picture_ = PictureState{};
    } else if (isSkippedDestination(w)) {
      st_.dest = Destination::Skip;
    } else if (w == "ansicpg") {
      ansiCodePage_ = p;
    } else if (w == "deff") {
      defaultFont_ = p;
    } else if (w == "par" || w == "row") {
      // Tables are flattened: a row ends a paragraph and each cell ends with a tab, so a row of
      // two cells reads as one line with two tabs.
      endParagraph();
    } else if (w == "line") {
      text(QString(QChar(0x2028)));
    } else if (w == "tab" || w == "cell") {
      text(QStringLiteral("\t"));
    } else if (w == "emdash") {
      text(QString(QChar(0x2014)));
    } else if (w == "endash") {
      text(QString(QChar(0x2013)));
    } else if (w == "lquote") {
      text(QString(QChar(0x2018)));
    } else if (w == "rquote") {
      text(QString(QChar(0x2019)));
    } else if (w == "ldblquote") {
      text(QString(QChar(0x201C)));
    } else if (w == "rdblquote") {
      text(QString(QChar(0x201D)));
    } else if (w == "bullet") {
      text(QString(QChar(0x2022)));
    } else if (w == "u") {
      const int code = p < 0 ? p + 65536 : p;
      text(QString(QChar(code == 0 ? char16_t(kNulReadsAs) : char16_t(code))));
      // Set after the letter is added, so that the count applies to what follows it.
      skipChars_ = st_.uc;
    } else if (w == "uc") {
      st_.uc = std::max(0, p);
    } else if (w == "pard") {
      st_.para = ParaState{};
    } else if (w == "plain") {
      // Goes back to the defaults: 12 points, the document's default font, no emphasis and the
      // automatic colour.
      ch = CharState{};
    } else if (w == "ql") {
      st_.para.align = Align::Left;
    } else if (w == "qr") {
      st_.para.align = Align::Right;
    } else if (w == "qc") {
      st_.para.align = Align::Center;
    } else if (w == "qj" || w == "qd") {
      st_.para.align = Align::Justify;
    } else if (w == "rtlpar") {
      st_.para.direction = Direction::RightToLeft;
    } else if (w == "ltrpar") {
      st_.para.direction = Direction::LeftToRight;
    } else if (w == "f") {
      ch.font = p;
    } else if (w == "af") {
      ch.afont = p;
    } else if (w == "fs") {
      if (p > 0) ch.size = p;
    } else if (w == "afs") {
      if (p > 0) ch.asize = p;
    } else if (w == "b") {
      ch.bold = on;
    } else if (w == "ab") {
      ch.abold = on ? 1 : 0;
    } else if (w == "i") {
      ch.italic = on;
    } else if (w == "ai") {
      ch.aitalic = on ? 1 : 0;
    } else if (w == "ulnone") {
      ch.underline = false;
    } else if (w.startsWith("ul") && w != "ulc") {
      ch.underline = on;
    }
  }

  // A run of \'xx bytes (or raw bytes) in the code page of the font in force.
  void flushBytes() {
    // Runs before anything that adds text or changes the font or group, so the bytes keep their
    // place in the text and are read with the font they were written under.
    if (bytes_.isEmpty()) return;
    const QByteArray bytes = bytes_;
    bytes_.clear();
    if (st_.dest == Destination::FontTable) {
      // A font's name is decoded with the character set of its own entry, which is not in the
      // table yet.
      fontName_ += decodeBytes(bytes, codePageOf(fontCharset_));
      return;
    }
    // A font missing from the table leaves 0, which means the document's code page. With a font of
    // character set 177 the byte E0 is read in code page 1255 and gives alef.
    int charset = 0;
    const int font = st_.ch.font >= 0 ? st_.ch.font : defaultFont_;
    if (fonts_.contains(font)) charset = fonts_.value(font).charset;
    text(decodeBytes(bytes, codePageOf(charset)));
  }

  int codePageOf(int charset) const {
    const int cp = codePageOfCharset(charset);
    return cp ? cp : ansiCodePage_;
  }

  void pictureWord(const QByteArray& w, int p) {
    if (w == "pngblip" || w == "jpegblip") {
      picture_.supported = true;
    } else if (w == "wmetafile" || w == "emfblip" || w == "macpict" || w == "dibitmap" || w == "wbitmap") {
      picture_.supported = false;
    } else if (w == "picwgoal") {
      picture_.goalWidth = p;
    } else if (w == "pichgoal") {
      picture_.goalHeight = p;
    } else if (w == "picscalex") {
      picture_.scaleX = p;
    } else if (w == "picscaley") {
      picture_.scaleY = p;
    }
  }

  // The picture becomes a run of the paragraph, at its intended size.
  void finishPicture() {
    // The state here is already that of the surrounding group, so a picture inside a skipped part
    // is dropped along with it.
    if (!picture_.supported || st_.dest != Destination::Body) return;
    const QByteArray data = picture_.binary.isEmpty() ? QByteArray::fromHex(picture_.hex) : picture_.binary;
    QImage image;
    if (!image.loadFromData(data)) return;
    // A scale of zero or less counts as 100. A goal width of 1440 twips is 72 points, and at 50
    // percent the picture is 36 points wide.
    const double scaleX = (picture_.scaleX > 0 ? picture_.scaleX : 100) / 100.0;
    const double scaleY = (picture_.scaleY > 0 ? picture_.scaleY : 100) / 100.0;
    // Without an intended size a picture stands at 96 pixels to the inch.
    const double width = picture_.goalWidth > 0 ? picture_.goalWidth / 20.0 : image.width() * 0.75;
    const double height = picture_.goalHeight > 0 ? picture_.goalHeight / 20.0 : image.height() * 0.75;
    current_.para = st_.para;
    current_.runs.push_back(Run{QString(), st_.ch, image, QSizeF(width * scaleX, height * scaleY)});
  }

  // Delivers decoded text to the current destination: dropped, gathered as picture digits, split
  // into table entries at semicolons, or added to the paragraph.
  void text(const QString& s) {
    if (st_.dest == Destination::Skip) return;
    if (st_.dest == Destination::Picture) {
      for (const QChar c : s)
        if (c.isLetterOrNumber() && c.unicode() < 0x80) picture_.hex += char(c.unicode());
      return;
    }
    if (st_.dest == Destination::ColorTable) {
      // Each entry ends with a semicolon; an entry without components is the automatic colour.
      for (const QChar c : s) {
        if (c != QLatin1Char(';')) continue;
        // An entry without components still takes its place as an invalid colour, because \cf
        // counts positions: in a table of ";\red255;" number 0 is automatic and number 1 is red.
        colors_.push_back(colorSet_ ? QColor(rgb_[0], rgb_[1], rgb_[2]) : QColor());
        colorSet_ = false;
        rgb_[0] = rgb_[1] = rgb_[2] = 0;
      }
      return;
    }
    if (st_.dest == Destination::FontTable) {
      for (const QChar c : s) {
        if (c == QLatin1Char(';')) {
          commitFont();
        } else {
          fontName_ += c;
        }
      }
      return;
    }
    current_.para = st_.para;
    // Text of equal formatting extends the last run, which keeps the halves of a surrogate pair
    // together. A picture's run never takes text, since its text is not used later.
    if (!current_.runs.isEmpty() && current_.runs.last().image.isNull() && current_.runs.last().ch == st_.ch) {
      current_.runs.last().text += s;
    } else {
      current_.runs.push_back(Run{s, st_.ch, QImage(), QSizeF()});
    }
  }

  void endParagraph() {
    if (st_.dest != Destination::Body) return;
    // The paragraph takes the properties in force at its end, so an alignment word given after its
    // text still counts.
    current_.para = st_.para;
    paragraphs_.push_back(current_);
    current_ = Paragraph{};
  }

  // The first definition of a number wins. The number is kept afterwards, so the closing braces
  // that follow a semicolon call this again without harm: the entry is found and nothing is
  // replaced.
  void commitFont() {
    if (fontNumber_ >= 0 && !fonts_.contains(fontNumber_)) {
      fonts_.insert(fontNumber_, FontInfo{fontName_.trimmed(), fontCharset_});
    }
    fontName_.clear();
  }

  const QByteArray& in_;
  qsizetype pos_ = 0;
  GroupState st_;
  QList<GroupState> stack_;
  // High bytes waiting for flushBytes; empty whenever a control word is applied.
  QByteArray bytes_;
  int skipChars_ = 0;
  // Applies until the file gives \ansicpg, and to fonts whose character set names no code page.
  int ansiCodePage_ = 1252;
  int defaultFont_ = 0;
  QHash<int, FontInfo> fonts_;
  QList<QColor> colors_;
  int rgb_[3] = {0, 0, 0};  // the colour-table entry being read
  bool colorSet_ = false;
  int fontNumber_ = -1;
  int fontCharset_ = 0;
  QString fontName_;
  QList<Paragraph> paragraphs_;
  Paragraph current_;
  PictureState picture_;
  bool starPending_ = false;
  Destination starDest_ = Destination::Body;
};

Qt::Alignment alignmentOf(Align a) {
  switch (a) {
    case Align::Right:
      // Qt swaps plain left and right in right-to-left paragraphs; the absolute flag keeps the
      // side the file asked for.
      return Qt::AlignRight | Qt::AlignAbsolute;
    case Align::Center:
      return Qt::AlignHCenter;
    case Align::Justify:
      return Qt::AlignJustify;
    default:
      return Qt::AlignLeft | Qt::AlignAbsolute;
  }
}

QTextCharFormat charFormatOf(const Run& run, const QHash<int, FontInfo>& fonts, int defaultFont,
                             const QList<QColor>& colors) {
  const CharState& ch = run.ch;
  // Word processors format right-to-left text by its associated properties where given.
  const bool rtl = isRightToLeftText(run.text);
  int font = ch.font >= 0 ? ch.font : defaultFont;
  int size = ch.size;
  bool bold = ch.bold;
  bool italic = ch.italic;
  // Each associated property replaces the plain one only where it was given: with \fs24\afs28 a
  // Hebrew run is set in 14 points and a Latin run in 12.
  if (rtl) {
    if (ch.afont >= 0) font = ch.afont;
    if (ch.asize > 0) size = ch.asize;
    if (ch.abold >= 0) bold = ch.abold;
    if (ch.aitalic >= 0) italic = ch.aitalic;
  }
  QTextCharFormat f;
  if (fonts.contains(font) && !fonts.value(font).name.isEmpty()) f.setFontFamilies({fonts.value(font).name});
  f.setFontPointSize(size / 2.0);
  f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(italic);
  f.setFontUnderline(ch.underline);
  // Entry 0, a number beyond the table and an entry without components all leave the colour unset,
  // so the text is drawn in the automatic colour.
  if (ch.color > 0 && ch.color < colors.size() && colors.at(ch.color).isValid())
    f.setForeground(colors.at(ch.color));
  return f;
}

// ---------------------------------------------------------------------------------------
// Writing

QString familyOf(const QTextCharFormat& f, const QTextDocument& doc) {
  const QStringList families = f.fontFamilies().toStringList();
  if (!families.isEmpty() && !families.first().isEmpty()) return families.first();
  return doc.defaultFont().family();
}

double pointSizeOf(const QTextCharFormat& f, const QTextDocument& doc) {
  if (f.hasProperty(QTextFormat::FontPointSize) && f.fontPointSize() > 0) return f.fontPointSize();
  const QFont df = doc.defaultFont();
  // A default font sized in pixels reports no point size, and 12 points are taken instead.
  return df.pointSizeF() > 0 ? df.pointSizeF() : 12.0;
}

QByteArray escapeText(const QString& text) {
  static QStringEncoder encoder("windows-1255");
  QByteArray out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      // The blank ends the control word; without it the letters of the following text would become
      // part of its name.
      out += "\\tab ";
    } else if (u == 0x2028 || u == QChar::LineSeparator) {
      out += "\\line ";
    } else if (u == 0x00A0) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x80) {
      out += char(u);
    } else if (u < 0x20) {
      continue;
    } else {
      out += "\\u" + QByteArray::number(int(qint16(u)));
      // The code-page byte for readers that know no Unicode.
      QByteArray fallback = c.isSurrogate() ? QByteArray() : QByteArray(encoder.encode(QString(c)));
      if (encoder.hasError() || fallback.size() != 1 || fallback == "?") {
        // The encoder is kept between calls and remembers a failure; without the reset every later
        // letter would get a question mark too.
        encoder.resetState();
        out += '?';
      } else {
        out += "\\'" + QByteArray::number(uchar(fallback[0]), 16).rightJustified(2, '0');
      }
    }
  }
  return out;
}

// The colour of a run's text; invalid for the automatic colour.
QColor textColorOf(const QTextCharFormat& f) {
  if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush) return {};
  return f.foreground().color();
}

QByteArray charProps(const QTextCharFormat& f, const QTextDocument& doc, const QStringList& fonts,
                     const QList<QRgb>& colors) {
  // An empty paragraph may name a face that no fragment uses and that is therefore not in the
  // list; it gets entry 0, the document's own font.
  const int font = std::max(0, int(fonts.indexOf(familyOf(f, doc))));
  // RTF counts in half points, so 10.5 points are written as 21.
  const int size = int(std::lround(pointSizeOf(f, doc) * 2));
  // \plain first clears what the run before it set. The associated font and size repeat the plain
  // ones, so right-to-left text comes out the same in readers that go by them.
  QByteArray out = "\\plain\\f" + QByteArray::number(font) + "\\af" + QByteArray::number(font) + "\\fs" +
                   QByteArray::number(size) + "\\afs" + QByteArray::number(size);
  if (f.fontWeight() >= QFont::DemiBold) out += "\\b\\ab";
  if (f.fontItalic()) out += "\\i\\ai";
  if (f.fontUnderline()) out += "\\ul";
  const QColor color = textColorOf(f);
  // Entry 0 is the automatic colour, so the list starts at 1. A colour not in the list, as an
  // empty paragraph may have, gives -1 + 1 = 0 and falls back to automatic.
  if (color.isValid()) out += "\\cf" + QByteArray::number(colors.indexOf(color.rgb()) + 1);
  return out + ' ';
}

// A picture of the document as a PNG \pict group at its size on the page.
QByteArray pictureGroup(const QTextImageFormat& format, const QTextDocument& doc) {
  const QVariant resource = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
  QImage image = resource.value<QImage>();
  if (image.isNull() && resource.canConvert<QPixmap>()) image = resource.value<QPixmap>().toImage();
  // A picture whose resource cannot be found is left out of the file, and the text around it is
  // still written.
  if (image.isNull()) return {};
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  const double width = format.width() > 0 ? format.width() : image.width();
  const double height = format.height() > 0 ? format.height() : image.height();
  // Document units are 96 to the inch and twips 1440, hence the factor 15: a width of 96 is
  // written as 1440, which the reader turns back into 72 points and then 96 units.
  QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                   QByteArray::number(image.height()) + "\\picwgoal" + QByteArray::number(qRound(width * 15)) +
                   "\\pichgoal" + QByteArray::number(qRound(height * 15)) + "\n";
  const QByteArray hex = png.toHex();
  for (qsizetype i = 0; i < hex.size(); i += 128) out += hex.mid(i, 128) + '\n';
  return out + '}';
}

}  // namespace

// Replaces the document's content with the RTF text. The bytes are parsed before the document is
// cleared, so input refused as not RTF leaves it unchanged.
void readRtf(const QByteArray& rtf, QTextDocument* doc) {
  RtfReader reader(rtf);
  const QList<Paragraph> paragraphs = reader.read();
  doc->clear();
  QTextCursor cursor(doc);
  bool first = true;
  int pictures = 0;
  for (const Paragraph& p : paragraphs) {
    QTextBlockFormat bf;
    bf.setAlignment(alignmentOf(p.para.align));
    if (p.para.direction == Direction::RightToLeft) bf.setLayoutDirection(Qt::RightToLeft);
    if (p.para.direction == Direction::LeftToRight) bf.setLayoutDirection(Qt::LeftToRight);
    QTextCharFormat blockChar;
    if (!p.runs.isEmpty()) blockChar = charFormatOf(p.runs.first(), reader.fonts(), reader.defaultFont(), reader.colors());
    // A cleared document already has one block. The first paragraph formats that block instead of
    // inserting another, which would leave an empty line at the top.
    if (first) {
      cursor.setBlockFormat(bf);
      cursor.setBlockCharFormat(blockChar);
      first = false;
    } else {
      cursor.insertBlock(bf, blockChar);
    }
    for (const Run& run : p.runs) {
      if (!run.image.isNull()) {
        // The counter gives each picture its own resource name; with a shared name the last
        // picture would show in every place.
        const QUrl name(QStringLiteral("rtfpicture://%1").arg(++pictures));
        doc->addResource(QTextDocument::ImageResource, name, run.image);
        QTextImageFormat image;
        image.setName(name.toString());
        // Document units are pixels at 96 to the inch; a printer's layout scales them.
        image.setWidth(run.points.width() * 96.0 / 72.0);
        image.setHeight(run.points.height() * 96.0 / 72.0);
        cursor.insertImage(image);
        continue;
      }
      cursor.insertText(run.text, charFormatOf(run, reader.fonts(), reader.defaultFont(), reader.colors()));
    }
  }
}

// The two passes must look up face and colour in the same way, through familyOf and textColorOf,
// because the second writes positions in the lists that the first builds.
QByteArray writeRtf(const QTextDocument& doc) {
  // The font table: the document's own font first, then every face its text uses.
  // The colour table: every text colour other than the automatic one.
  QStringList fonts{doc.defaultFont().family()};
  QList<QRgb> colors;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QString family = familyOf(it.fragment().charFormat(), doc);
      if (!fonts.contains(family)) fonts.push_back(family);
      const QColor color = textColorOf(it.fragment().charFormat());
      if (color.isValid() && !colors.contains(color.rgb())) colors.push_back(color.rgb());
    }
  }
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1255\\deff0\\deflang1037{\\fonttbl";
  for (int i = 0; i < fonts.size(); ++i) {
    // Every font is declared with character set 177, so the reader takes \'xx bytes as code page
    // 1255, the page escapeText encodes its fallbacks in.
    out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset177 " + escapeText(fonts[i]) + ";}";
  }
  out += "}";
  if (!colors.isEmpty()) {
    // The lone semicolon is the automatic entry 0, which moves the first listed colour to number
    // 1.
    out += "{\\colortbl ;";
    for (const QRgb c : colors)
      out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
             QByteArray::number(qBlue(c)) + ';';
    out += '}';
  }
  out += "\n\\viewkind4\\uc1\n";
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
    const QTextBlockFormat bf = b.blockFormat();
    // A block without a direction of its own is written with the one its text gives it, as the
    // file states a direction for every paragraph.
    const bool rtl = bf.layoutDirection() == Qt::LayoutDirectionAuto
                         ? b.textDirection() == Qt::RightToLeft
                         : bf.layoutDirection() == Qt::RightToLeft;
    out += rtl ? "\\pard\\rtlpar" : "\\pard\\ltrpar";
    const Qt::Alignment a = bf.alignment() & Qt::AlignHorizontal_Mask;
    const bool absolute = bf.alignment() & Qt::AlignAbsolute;
    // Plain left and right follow the reading direction in Qt, while \ql and \qr name real sides.
    // In a right-to-left paragraph plain AlignLeft therefore becomes \qr, and with the absolute
    // flag it stays \ql.
    bool right = rtl;  // no alignment: the paragraph's own side
    if (a & Qt::AlignHCenter) {
      out += "\\qc";
    } else if (a & Qt::AlignJustify) {
      out += "\\qj";
    } else {
      if (a & Qt::AlignRight) right = absolute || !rtl;
      if (a & Qt::AlignLeft) right = !absolute && rtl;
      out += right ? "\\qr" : "\\ql";
    }
    bool any = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.charFormat().isImageFormat()) {
        out += pictureGroup(fragment.charFormat().toImageFormat(), doc);
        continue;
      }
      out += charProps(fragment.charFormat(), doc, fonts, colors) + escapeText(fragment.text());
      any = true;
    }
    // With no text fragment, as in an empty line or one holding only a picture, the block's own
    // character format is written before the paragraph mark.
    if (!any) out += charProps(b.charFormat(), doc, fonts, colors);
    out += "\\par\n";
  }
  out += "}\n";
  return out;
}

// A file that cannot be opened throws before the document is touched; errors from parsing pass
// through to the caller.
void loadRtfFile(const QString& path, QTextDocument* doc) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    throw GviaError(err::FileNotFound, QStringLiteral("לא ניתן לקרוא את הקובץ %1").arg(path));
  }
  readRtf(file.readAll(), doc);
}

void saveRtfFile(const QString& path, const QTextDocument& doc) {
  RefuseLinkAt(path);
  // QSaveFile writes to a temporary file and puts it in place at commit, so a failure at any of
  // the steps below leaves an existing file with its old content.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(writeRtf(doc)) < 0 || !file.commit()) {
    throw GviaError(err::General, QStringLiteral("לא ניתן לשמור את הקובץ %1").arg(path));
  }
  // A form's text in the office's folder is every account's to open and change.
  ShareWithFolder(path);
}

}  // namespace gvia

namespace gvia {

// Only builds the path, the control's name with .rtf in the working folder; it does not check that
// the file exists.
QString rtfFileForControl(const QString& controlName) {
  return QDir(WorkingFilesFolder()).filePath(controlName + QStringLiteral(".rtf"));
}

}  // namespace gvia
