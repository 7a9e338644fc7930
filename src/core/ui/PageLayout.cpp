/*
 * Turns a text description into the controls of a printed page. readLines() splits lines into
 * words and caption and hands them to apply(), which acts at once, so a line depends on those
 * before it: the font in force, the current area and the frames still open. place() sets controls
 * from right to left on the area's line and endLine() moves down to the next. remember() records
 * controls by name, and run() gives them their order numbers and designed places once the whole
 * description has been read. Text widths come from textWidthTwips(), which fits both screen and
 * sheet.
 */
#include "core/ui/PageLayout.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QToolBar>
#include <cmath>

#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

constexpr int kSpacing = 60;   // between two controls of a line
constexpr int kLineGap = 30;   // between two lines
constexpr int kFramePad = 60;  // inside a frame, above its first line and below its last

// One column's cursor, in twips. Areas keep theirs separately, so a description can leave a column
// in mid-line and return to the same spot.
struct Area {
  int right = 0;
  int width = 0;
  int y = 0;           // top of the current line
  int x = 0;           // where the next control of the line ends (its right edge)
  int lineHeight = 0;  // the tallest control of the current line; 0: the line is empty
};

// Keeps the area's name, since the description may have turned to another area by the time the
// frame ends.
struct OpenFrame {
  QString area;
  int top = 0;
  PageShape* shape = nullptr;
};

// One line of the description, split into its words and the text after "|".
struct Line {
  int number = 0;
  QStringList words;
  QString text;
  bool hasText = false;
};

class Loader {
 public:
  Loader(PictureDoc* page, const QString& folder) : page_(page), folder_(folder) {
    font_.setFamily(u"David"_s);
    font_.setPointSize(12);
  }

  void run(const QString& description) {
    readLines(description);
    if (!frames_.isEmpty()) fail(u"חסרה שורת endframe"_s);
    // Checked only now, so an order line may name controls described further down. Frames and
    // hlines are not in named_, so naming one raises the error.
    for (auto it = order_.cbegin(); it != order_.cend(); ++it) {
      QWidget* control = named_.value(it.key());
      if (!control) throw GviaError(err::General, u"בתיאור הדף: הפקד %1 שברשימת הסדר אינו קיים"_s.arg(it.key()));
      control->setProperty(kControlOrderProperty, it.value());
    }
    // Taken last because endframe resizes its shape; earlier the frame would be recorded one twip
    // high.
    for (QWidget* control : page_->controls()) control->setProperty(kDesignTwipsProperty, twipsOf(control));
  }

 private:
  void readLines(const QString& description) {
    int number = 0;
    for (const QString& raw : description.split(u'\n')) {
      ++number;
      QString source = raw;
      if (source.endsWith(u'\r')) source.chop(1);
      Line line;
      line.number = number;
      // Only the first bar splits the line, so a caption may hold further bars.
      const int bar = source.indexOf(u'|');
      QString head = bar < 0 ? source : source.left(bar);
      if (bar >= 0) {
        line.hasText = true;
        line.text = source.mid(bar + 1);
        // One blank after the bar is dropped; further ones belong to the caption.
        if (line.text.startsWith(u' ')) line.text.remove(0, 1);
      }
      // Tests the part before the bar alone, so a caption that starts with # is kept.
      if (head.trimmed().startsWith(u'#')) continue;
      line.words = head.split(u' ', Qt::SkipEmptyParts);
      if (line.words.isEmpty()) continue;
      current_ = &line;
      if (line.words[0] == u"include"_s) {
        // Another description of the same folder, read in place (the parts that pages share).
        if (line.words.size() < 2) fail(u"חסר שם התיאור"_s);
        QFile file(folder_ + u'/' + line.words[1] + u".layout"_s);
        if (!file.open(QIODevice::ReadOnly)) fail(u"לא נמצא התיאור %1"_s.arg(line.words[1]));
        // The nested call works on the same members, so the font, areas, open frames and name
        // counter carry on into the included lines and back out; line numbers start again at 1.
        readLines(QString::fromUtf8(file.readAll()));
        continue;
      }
      apply(line);
    }
  }
  [[noreturn]] void fail(const QString& why) const {
    throw GviaError(err::General,
                    u"שורה %1 בתיאור הדף אינה תקינה: %2"_s.arg(current_ ? current_->number : 0).arg(why));
  }

  int number(const QString& text) const {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) fail(u"\"%1\" אינו מספר"_s.arg(text));
    return value;
  }

  Area& area() {
    if (areaName_.isEmpty()) fail(u"לא הוגדר אזור (area)"_s);
    return areas_[areaName_];
  }

  int lineHeightOf(const QFont& font) const {
    const double dpi = page_->logicalDpiY() > 0 ? page_->logicalDpiY() : 96;
    // A font 20 pixels high at 96 dpi gives 300 twips, and 320 with the slack added.
    return int(std::ceil(QFontMetricsF(font, page_).height() * 1440.0 / dpi)) + 20;
  }

  // Ends the current line of the area: the next control starts a new one below it.
  void endLine(Area& a) {
    // An empty line adds no height, so ending a line twice moves down only once.
    if (a.lineHeight > 0) a.y += a.lineHeight + kLineGap;
    a.lineHeight = 0;
    a.x = a.right;
  }

  // The options of a control, from the words after its kind (and its name).
  struct Options {
    QHash<QString, QString> values;
    QStringList flags;
    bool has(const QString& flag) const { return flags.contains(flag); }
    QString value(const QString& key, const QString& fallback = {}) const { return values.value(key, fallback); }
  };
  Options options(int from) const {
    Options o;
    for (int i = from; i < current_->words.size(); ++i) {
      const QString& w = current_->words[i];
      const int eq = w.indexOf(u'=');
      if (eq > 0)
        o.values.insert(w.left(eq), w.mid(eq + 1));
      else
        o.flags << w;
    }
    return o;
  }

  QFont fontOf(const Options& o) const {
    QFont f = font_;
    if (o.values.contains(u"size"_s)) f.setPointSizeF(o.value(u"size"_s).toDouble());
    if (o.has(u"bold"_s)) f.setBold(true);
    // Tested after bold, so plain wins when both are given; it also undoes the bold of a font
    // line.
    if (o.has(u"plain"_s)) f.setBold(false);
    if (o.has(u"underline"_s)) f.setUnderline(true);
    return f;
  }

  QString nameOf(const Options& o, const QString& fallbackPrefix) {
    const QString name = o.value(u"name"_s);
    // One counter serves all kinds, so an unnamed frame followed by an unnamed label gives Shape_1
    // and Label_2.
    return name.isEmpty() ? fallbackPrefix + u'_' + QString::number(++unnamed_) : name;
  }

  // Places a control of the given size on the current line, from the right.
  QRect place(const Options& o, int width, int height) {
    Area& a = area();
    if (o.values.contains(u"w"_s)) width = number(o.value(u"w"_s));
    if (o.values.contains(u"h"_s)) height = number(o.value(u"h"_s));
    // The skip is taken off before the control is placed. With x at 10000, skip=200 and a width of
    // 1500, the control starts at 8300 and the next one ends at 8240.
    a.x -= o.values.contains(u"skip"_s) ? number(o.value(u"skip"_s)) : 0;
    const QRect r(a.x - width, a.y, width, height);
    a.x = r.left() - kSpacing;
    a.lineHeight = std::max(a.lineHeight, height);
    return r;
  }

  void remember(QWidget* control, const Options& o) {
    named_.insert(control->objectName(), control);
    if (o.values.contains(u"fill"_s)) {
      control->setProperty(kPageFillProperty, o.value(u"fill"_s));
      const bool box = qobject_cast<QLineEdit*>(control) != nullptr;
      control->setProperty(kPageFillRuleProperty, o.value(u"rule"_s, box ? u"fit"_s : u"set"_s));
    }
    if (o.has(u"en"_s)) control->setProperty(kEnglishKeyboardProperty, true);
    if (o.values.contains(u"follow"_s)) {
      // Only records the link; the loader itself still places the control by its line.
      control->setProperty(kFollowProperty, o.value(u"follow"_s));
      control->setProperty(kFollowGapProperty, number(o.value(u"gap"_s, u"0"_s)));
    }
  }

  QString tagOf(const Options& o, const QString& fallback) const {
    const QString tag = o.value(u"tag"_s, fallback);
    return tag == u"-"_s ? QString() : tag;
  }

  void apply(const Line& line) {
    const QString kind = line.words[0];
    const int n = int(line.words.size());
    if (kind == u"page"_s) {
      if (n < 3) fail(u"חסר רוחב או גובה"_s);
      page_->setSizeTwips(number(line.words[1]), number(line.words[2]));
    } else if (kind == u"font"_s) {
      if (n < 3) fail(u"חסרים שם הגופן וגודלו"_s);
      font_ = QFont(line.words[1]);
      font_.setPointSizeF(line.words[2].toDouble());
      font_.setBold(line.words.contains(u"bold"_s));
      font_.setUnderline(line.words.contains(u"underline"_s));
    } else if (kind == u"area"_s) {
      if (n < 2) fail(u"חסר שם האזור"_s);
      areaName_ = line.words[1];
      Area& a = areas_[areaName_];
      // With a right edge and a width the area is set up, or set up anew, and its y stays unless a
      // top is given. With the name alone it must have been set up before, which a width of 0
      // disproves.
      if (n >= 4) {
        a.right = number(line.words[2]);
        a.width = number(line.words[3]);
        a.x = a.right;
        a.lineHeight = 0;
      } else if (a.width == 0) {
        fail(u"האזור %1 לא הוגדר"_s.arg(areaName_));
      }
      if (n >= 5) a.y = number(line.words[4]);
    } else if (kind == u"below"_s) {
      Area& a = area();
      endLine(a);
      for (int i = 1; i < n; ++i) {
        // Checked before the lookup because operator[] would insert a missing area, and inserting
        // into a QHash can invalidate the reference a.
        if (!areas_.contains(line.words[i])) fail(u"האזור %1 לא הוגדר"_s.arg(line.words[i]));
        Area& other = areas_[line.words[i]];
        // Ending the other area's line too brings its y below its tallest control; that area's
        // next control then starts a new line as well.
        endLine(other);
        a.y = std::max(a.y, other.y);
      }
    } else if (kind == u"gap"_s) {
      Area& a = area();
      endLine(a);
      a.y += n > 1 ? number(line.words[1]) : 120;
    } else if (kind == u"row"_s) {
      Area& a = area();
      // On an empty line the height alone makes it count: row 300 moves down 330.
      if (n > 1) a.lineHeight = std::max(a.lineHeight, number(line.words[1]));
      endLine(a);
    } else if (kind == u"frame"_s) {
      Area& a = area();
      endLine(a);
      // One twip high for now; endframe sets the height once the lines inside are placed.
      auto* shape = page_->add(new PageShape, nameOf(options(1), u"Shape"_s), u"Shape"_s,
                               QRect(a.right - a.width, a.y, a.width, 1));
      shape->setAttribute(Qt::WA_TransparentForMouseEvents);
      shape->lower();
      frames_.push_back({areaName_, a.y, shape});
      a.y += kFramePad;
    } else if (kind == u"endframe"_s) {
      if (frames_.isEmpty()) fail(u"endframe ללא frame"_s);
      const OpenFrame f = frames_.takeLast();
      Area& a = areas_[f.area];
      endLine(a);
      a.y += kFramePad - kLineGap;
      const QRect r = twipsOf(f.shape);
      setTwipsOf(f.shape, QRect(r.left(), f.top, r.width(), a.y - f.top));
      a.y += kLineGap * 2;
    } else if (kind == u"hline"_s) {
      Area& a = area();
      endLine(a);
      const Options o = options(1);
      const int width = o.values.contains(u"w"_s) ? number(o.value(u"w"_s)) : a.width;
      auto* l = new PageLine(a.right - width, a.y, a.right, a.y);
      page_->add(l, nameOf(o, u"Line"_s), u"Line"_s, l->spanTwips().adjusted(0, 0, 1, 1));
      a.y += kSpacing;
    } else if (kind == u"text"_s) {
      const Options o = options(1);
      const QFont f = fontOf(o);
      const QRect r = place(o, textWidthTwips(page_, f, line.text) + 40, lineHeightOf(f));
      QLabel* label = page_->addLabel(nameOf(o, u"Label"_s), tagOf(o, u"Text"_s), r, line.text, f);
      remember(label, o);
    } else if (kind == u"box"_s) {
      if (n < 2) fail(u"חסר שם התיבה"_s);
      const Options o = options(2);
      const QFont f = fontOf(o);
      const QRect r = place(o, 1500, lineHeightOf(f));
      QLineEdit* box = page_->addTextBox(line.words[1], tagOf(o, u"TextBox"_s), r, line.text, f);
      QPalette p = box->palette();
      p.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
      box->setPalette(p);
      remember(box, o);
    } else if (kind == u"check"_s) {
      if (n < 2) fail(u"חסר שם תיבת הסימון"_s);
      const Options o = options(2);
      const QFont f = fontOf(o);
      // bare only changes the default tag, so an explicit tag= overrides it.
      const bool bare = o.has(u"bare"_s);
      const QRect r = place(o, textWidthTwips(page_, f, line.text) + 450, lineHeightOf(f));
      QCheckBox* check =
          page_->addCheckBox(line.words[1], tagOf(o, bare ? u"Check"_s : u"Check_Text"_s), r, line.text, f);
      check->setTristate(false);
      check->setChecked(o.has(u"on"_s));
      check->setProperty("DataField", o.value(u"code"_s));
      remember(check, o);
    } else if (kind == u"rtf"_s) {
      if (n < 2) fail(u"חסר שם תיבת הטקסט"_s);
      Area& a = area();
      // Takes a line of its own without place(), so the box spans the area whatever w= or skip=
      // say.
      endLine(a);
      const Options o = options(2);
      const int height = o.values.contains(u"h"_s) ? number(o.value(u"h"_s)) : 1500;
      auto* box = new RichTextBox;
      box->setFont(fontOf(o));
      page_->add(box, line.words[1], tagOf(o, u"RTF_TEXT"_s), QRect(a.right - a.width, a.y, a.width, height));
      remember(box, o);
      // Moves y directly, since lineHeight is still 0 and endLine would add nothing.
      a.y += height + kLineGap;
    } else if (kind == u"button"_s) {
      if (n < 2) fail(u"חסר שם הכפתור"_s);
      const Options o = options(2);
      QFont f = fontOf(o);
      const QRect r = place(o, textWidthTwips(page_, f, line.text) + 300, lineHeightOf(f) + 60);
      auto* bar = new QToolBar;
      bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
      bar->setFont(f);
      QAction* action = bar->addAction(line.text);
      action->setObjectName(line.words[1] + u"Button"_s);
      // The empty tag keeps the bar out of PageFlow's search for the lowest control.
      page_->add(bar, line.words[1], QString(), r);
      bar->setProperty(kLoadsRtfProperty, o.value(u"for"_s));
      remember(bar, o);
    } else if (kind == u"order"_s) {
      for (int i = 1; i < n; ++i) order_.insert(line.words[i], int(order_.size()));
    } else {
      fail(u"סוג שורה לא מוכר \"%1\""_s.arg(kind));
    }
  }

  PictureDoc* page_;
  QString folder_;
  QFont font_;
  QHash<QString, Area> areas_;
  QString areaName_;
  QList<OpenFrame> frames_;
  QHash<QString, QWidget*> named_;
  QHash<QString, int> order_;
  int unnamed_ = 0;
  const Line* current_ = nullptr;
};

}  // namespace

int textWidthTwips(const QWidget* page, const QFont& font, const QString& text) {
  // On the screen, where small type is fitted to whole pixels, and on the sheet, drawn at
  // the printer's resolution, a text takes widths a few hundredths apart: the room it is
  // given is the larger, so it stands whole in both.
  const double dpi = page && page->logicalDpiX() > 0 ? page->logicalDpiX() : 96;
  const double screen = QFontMetricsF(font).horizontalAdvance(text) * 1440.0 / dpi;
  // Built once and kept. At one dot a twip, the advance measured on it is already in twips and
  // needs no conversion.
  static const QImage sheet = [] {
    QImage image(1, 1, QImage::Format_Mono);
    image.setDotsPerMeterX(qRound(1440 / 0.0254));  // one dot a twip
    image.setDotsPerMeterY(qRound(1440 / 0.0254));
    return image;
  }();
  const double printed = QFontMetricsF(font, &sheet).horizontalAdvance(text);
  // Rounded up so that no fraction is cut: a screen width of 1500 and a printed width of 1512.3
  // give 1513.
  return int(std::ceil(std::max(screen, printed)));
}

void LoadPageLayout(PictureDoc* page, const QString& description, const QString& folder) {
  Loader(page, folder).run(description);
}

void LoadPageLayoutFile(PictureDoc* page, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) throw GviaError(err::General, u"לא נמצא תיאור הדף %1"_s.arg(path));
  // The file's own folder is where its include lines are looked up.
  LoadPageLayout(page, QString::fromUtf8(file.readAll()), QFileInfo(path).path());
}

}  // namespace gvia
