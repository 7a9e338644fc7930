#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gvia {

// Builds the communication database once from the Execution Office's full dumps
// ("COM" + sender number + ".H" + office), then lets the user close the build for good.
class FormHakama : public QWidget {
  Q_OBJECT
 public:
  explicit FormHakama(QWidget* parent = nullptr);

  // The folder whose dumps the file list shows.
  void setFolder(const QString& folder);
  // Adds the chosen (or all) dumps of the file list to the list for the build.
  void InsertFile();
  void InsertAll();
  void CmdBegin_Click();

 private:
  void addPath(const QString& path, bool all);

  QString odNum_;
  bool locked_ = false;
  QLabel* LabelAdvNum = nullptr;
  QLabel* LabelAdvName = nullptr;
  QLineEdit* Dir1 = nullptr;
  QPushButton* CmdDir = nullptr;
  QListWidget* File1 = nullptr;
  QListWidget* ListComFiles = nullptr;
  QPushButton* CmdInsert = nullptr;
  QPushButton* CmdInsertAll = nullptr;
  QPushButton* CmdDel = nullptr;
  QPushButton* CmdDellAll = nullptr;
  QPushButton* CmdBegin = nullptr;
  QPushButton* CmdCancel = nullptr;
  QLabel* LabelFile = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QLabel* LabelRem = nullptr;
};

}  // namespace gvia
