#pragma once

#include <QMainWindow>

class QLabel;
class QMdiArea;
class QProgressBar;
class QTimer;
class QAction;

namespace gvia {

// The main window: the frame every other window opens from, with its status bar, its timers
// (the reminder and price-index checks) and the exit sequence.
class MDIFormMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit MDIFormMain(QWidget* parent = nullptr);

  QMdiArea* mdiArea() const { return mdiArea_; }
  QProgressBar* progressBar() const { return progressBarMDI_; }
  // The menu action of an item by its name ("CSystemDate", "DiaryEnabled", ...).
  QAction* menuAction(const QString& name) const;

  // The checks the timers run.
  void CheckDiary();
  void TRemind();
  void CheckUpdates();

  // Asks for a new working date.
  void ChangeWorkDate();
  // One tick of the periodic diary timer.
  void onRemTick();
  int remTicks() const { return remTicks_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void loadWindow();
  QLabel* panel(int number) const;

  QMdiArea* mdiArea_;
  QProgressBar* progressBarMDI_;
  QList<QLabel*> panels_;
  QTimer* timer1Rem_;
  QTimer* timerUpdates_;
  QTimer* timerTRemind_;
  QTimer* timerRem_;
  int remTicks_ = 0;
};

}  // namespace gvia
