#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QString>
#include <QStringList>

namespace gvia {

// The printer as the print routines drive it: coordinates in twips from the top-left corner
// of the printable area, a current position, a font, a pen width and a right-to-left mode.
// In right-to-left mode the current X counts from the right edge of the printable width and
// a printed text ends there; otherwise it starts there. Printing a text moves the current Y
// down by one line of the font and the current X back to 0. The device is a QPrinter for
// paper, or any paged device.
class TwipsPrinter {
 public:
  // Starts painting on the device. A device that cannot be painted on is error 3000.
  explicit TwipsPrinter(QPaintDevice* device);
  ~TwipsPrinter();
  TwipsPrinter(const TwipsPrinter&) = delete;
  TwipsPrinter& operator=(const TwipsPrinter&) = delete;

  double currentX = 0;
  double currentY = 0;
  int drawWidth = 1;  // pen width in printer dots of 1/600 inch
  bool rightToLeft = false;
  QString fontName = QStringLiteral("David");
  double fontSize = 10;
  bool fontBold = false;
  bool fontItalic = false;
  bool fontUnderline = false;
  QColor foreColor = Qt::black;  // the colour of the text printed

  // A straight line in the pen width.
  void line(double x1, double y1, double x2, double y2);
  // The text at the current position; then the current position moves to the next line.
  void print(const QString& text);

  // The width of the printable area in twips.
  double scaleWidth() const;
  // The printed width of the text in the current font, in twips.
  double textWidth(const QString& text);
  // The text broken into lines that each print within `width` twips in the current font: at
  // blanks, and a word wider than the whole width within the word.
  QStringList linesOfWidth(const QString& text, double width);

  void newPage();
  void end();

  // The painter and the device, for what is drawn on the page by other means (rich text).
  QPainter& painter() { return painter_; }
  QPaintDevice* device() const { return device_; }

 private:
  double px(double twips) const;
  QFont currentFont() const;
  QPaintDevice* device_;
  QPainter painter_;
};

// The printed lines of a multi-line text as the printer path breaks it: a carriage return
// ends a line, a line feed is dropped, and the text's last character ends the last line.
QStringList printedLines(const QString& text);

}  // namespace gvia
