#pragma once

#include <QPointer>
#include <QWidget>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QTreeView;

namespace gvia {

// The folder picker: a tree of folders, the chosen folder's path, and a button that makes a
// new folder. OK writes the chosen folder into DestTextBox; closing gives the calling window
// back its focus.
class FormFolders : public QWidget {
  Q_OBJECT

 public:
  explicit FormFolders(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  QPointer<QLineEdit> DestTextBox;

  QLabel* labelKoteret() const { return labelKoteret_; }
  // Moves the tree to a folder and shows its path.
  void setFolder(const QString& path);
  QString folder() const;
  // Makes the folder (or "New Folder") inside path; says so when it exists already.
  void AddNewFolder(const QString& path, const QString& folderName);
  void CmdOkClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QFileSystemModel* model_;
  QTreeView* dir1_;
  QLineEdit* textFolder_;
  QLabel* labelKoteret_;
};

}  // namespace gvia
