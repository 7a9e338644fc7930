#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace gvia {

// The copy of the whole data folder to another place (an external disk, another computer).
// Databases are copied from consistent snapshots, so the others may keep working meanwhile.
class FormBackup : public QWidget {
  Q_OBJECT

 public:
  explicit FormBackup(QWidget* parent = nullptr);

  QLineEdit* textBackupTo() const { return textBackupTo_; }
  void CmdBrowseClick();
  void CmdStartBackupClick();

 private:
  QLabel* labelHevra_;
  QLineEdit* textBackupTo_;
  QLabel* labelBlink_;
  QTimer* timerBlink_;
  QProgressBar* progress_;
  QPushButton* cmdStartBackup_;
};

}  // namespace gvia
