#pragma once

#include <QString>
#include <QWidget>

namespace gvia {

class MaskEdBox;

// The four boxes of an execution-office file number, as the windows of the execution-office
// files take it: office (box 4, two digits), serial (5, five digits), year (6, two digits) and
// check digit (7, one digit), read left to right as 00-00000-00-0 and taking Tab in that
// order. Leaving the year box writes the check digit of the three boxes into box 7.
class HozlpNumberBoxes : public QWidget {
  Q_OBJECT
 public:
  explicit HozlpNumberBoxes(QWidget* parent);

  // The box of an index 4 to 7, named "MyMaskEdBox(<index>)".
  MaskEdBox* box(int index) const;
  // Writes the parts of a ten-digit number into the boxes; an empty number writes zeros.
  void fill(const QString& tikNum);
  // The ten digits the boxes hold, joined.
  QString typedNumber() const;
  // What the window's field navigation reports as a box is left: the year box writes the
  // check digit.
  void boxLeft(QWidget* box);

 signals:
  // The user changed a box.
  void edited();

 private:
  MaskEdBox* boxes_[4] = {};
};

}  // namespace gvia
