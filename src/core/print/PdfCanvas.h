#pragma once

#include <QFont>
#include <QList>
#include <QMap>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <memory>

namespace gvia {

// The PDF drawing surface of the printed pages: a PDF document on A4 whose coordinates are
// whole tenths of a millimetre (2100 x 2970 portrait), with the operations the page renderer
// uses: fonts, text at a point, text in a frame, rich text from a file in a rectangle, lines
// from a pen position, outline rectangles, simple tables and new pages. Texts are given in
// logical order; Hebrew is shaped right to left by the text layout.
class PdfCanvas {
 public:
  // Starts the document at the path. A path that cannot be written is error 3000.
  explicit PdfCanvas(const QString& path, bool landscape = false);
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // Ends the document: the tables of the last page are drawn and the file is closed.
  void end();

  // The font for the texts written after it. Windows face names take their installed
  // stand-ins.
  void setFontName(const QString& name);
  void setFontSize(int points);
  void setFontBold(bool on);
  void setFontItalic(bool on);
  void setFontUnderline(bool on);
  const QString& fontName() const { return fontName_; }
  int fontSize() const { return fontSize_; }

  // The text from (x, y): its left end at x, its top at y.
  void writeText(int x, int y, const QString& text);
  // The text laid out in the rectangle, wrapped at its width, from its reading side.
  void textFrame(int x1, int y1, int x2, int y2, const QString& text);
  // The rich text of the RTF file laid out in the rectangle (clipped to it).
  void rtfFile(int x1, int y1, int x2, int y2, const QString& path);

  void setPenWidth(int units) { penWidth_ = units; }
  void setPenX(int x) { penX_ = x; }
  void setPenY(int y) { penY_ = y; }
  // A line from the pen position to (x, y), which becomes the pen position.
  void lineTo(int x, int y);

  // The fill colour as an RGB number (red + green·256 + blue·65536); a table takes the
  // colour in force when it is created.
  void setFillColor(int rgb) { fillColor_ = rgb; }
  // An outline rectangle in the pen width.
  void rectangle(int x1, int y1, int x2, int y2);

  // Tables: columns stand from the table's right edge leftwards, rows from its top down. A
  // table is drawn when its page ends; a zero-width column or zero-height row draws nothing.
  void createTable(const QString& name);
  void addColumn(const QString& table, int width);
  void placeTable(const QString& table, int rightX, int topY);
  void addRow(const QString& table, int height);
  void setCell(const QString& table, int column, int row, const QString& text);

  void newPage();
  int pageCount() const { return pages_; }

  // The printed width of the text in the current font, in units.
  double textWidth(const QString& text) const;

  QPaintDevice* device() { return writer_.get(); }
  // The painter on the document, in the device's pixels, for what is drawn on the page by other
  // means (rich text that flows over pages).
  QPainter& painter() { return painter_; }

  // A text that writeText put on a page, with its box in units: its left end at x, as wide as
  // the text in its font, from the top to the bottom of its letters' ink. A page's layout is
  // checked on these (no two overlap, none leaves the sheet).
  struct WrittenText {
    int page = 1;
    QRectF box;
    QString text;
  };
  const QList<WrittenText>& writtenTexts() const { return written_; }

 private:
  struct Cell {
    QString text;
    QFont font;
  };
  struct Table {
    int fill = 0xFFFFFF;
    QList<int> widths;
    QList<int> heights;
    int rightX = 0;
    int topY = 0;
    QMap<std::pair<int, int>, Cell> cells;  // (column, row)
  };

  double px(double units) const;
  QFont deviceFont() const;
  Table& table(const QString& name);
  void drawTables();

  std::unique_ptr<QPdfWriter> writer_;
  QPainter painter_;
  QString fontName_;
  int fontSize_ = 12;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  int penWidth_ = 1;
  int penX_ = 0;
  int penY_ = 0;
  int fillColor_ = 0;
  QMap<QString, Table> tables_;
  QStringList tableOrder_;
  int pages_ = 1;
  bool ended_ = false;
  QList<WrittenText> written_;
};

// A colour from an RGB number as the office's settings write it.
QColor colorOfRgb(int rgb);

}  // namespace gvia
