#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace gvia {

// The update offer: slides open at the left edge of the screen, counts down 30 seconds and
// closes by itself unless answered.
class FormBaloon : public QWidget {
  Q_OBJECT

 public:
  explicit FormBaloon(QWidget* mainWindow = nullptr);

  int secondsLeft() const { return secondsLeft_; }
  void CmdYesClick();

 private:
  QLabel* labelHide_;
  QTimer* timerShow_;
  QTimer* timerHide_;
  int secondsLeft_ = 30;
  int widthTwips_ = 0;
};

}  // namespace gvia
