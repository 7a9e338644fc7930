#pragma once

#include <QWidget>

class QLabel;
class QRadioButton;

namespace gvia {

// "חלוקת סכום תשלומים בתיק אוטומטית": the division of a file's payments among its debts, as
// the file card fills it. A layout only; it computes nothing itself.
class FormHalukaAuto : public QWidget {
  Q_OBJECT
 public:
  explicit FormHalukaAuto(QWidget* parent = nullptr);

  QRadioButton* OptionPerutLhayom[2] = {};
  QLabel* LabelPerutDaf[25] = {};
};

}  // namespace gvia
