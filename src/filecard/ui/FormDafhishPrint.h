#pragma once

#include <QWidget>

class QLabel;
class QPagedPaintDevice;

namespace gvia {

// "דף חשבון משולב": the combined account of a file as one printed page, never shown. The card
// writes the client, the file numbers and the forty summary cells into it and prints it.
class FormDafhishPrint : public QWidget {
  Q_OBJECT
 public:
  explicit FormDafhishPrint(QWidget* parent = nullptr);

  QLabel* LabelLakohNum = nullptr;
  QLabel* LabelLakohName = nullptr;
  QLabel* LabelPnemi = nullptr;
  QLabel* LabelTikHozlp = nullptr;
  QLabel* LabelPerutDaf[40] = {};

  // Draws the window, as laid out, scaled to fit one page of the device. A device that cannot
  // be drawn on is a GviaError.
  void PrintPage(QPagedPaintDevice& device);
};

}  // namespace gvia
