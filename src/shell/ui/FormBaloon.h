#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace gvia {

// The notice of a missing price index: slides open at the left edge of the screen, names the
// month whose index is due and not yet entered (and the newest one entered), offers to open
// the indices table, counts down 30 seconds and closes by itself unless answered.
class FormBaloon : public QWidget {
  Q_OBJECT

 public:
  explicit FormBaloon(QWidget* mainWindow = nullptr, const QString& missingMonth = {},
                      const QString& newestMonth = {});

  int secondsLeft() const { return secondsLeft_; }
  void CmdYesClick();

 private:
  QWidget* mainWindow_;
  QLabel* labelHide_;
  QTimer* timerShow_;
  QTimer* timerHide_;
  int secondsLeft_ = 30;
  int widthTwips_ = 0;
};

}  // namespace gvia
