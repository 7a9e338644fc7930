#pragma once

#include <QString>
#include <QWidget>

#include "forms/documents/DocumentFiles.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace gvia {

// "צרף קבצים לתיק": copies an outside file into the file's documents folder and registers it
// in DOCS. It stays open for the next file; the card refreshes its list on `attached`.
class FormAttachFiles : public QWidget {
  Q_OBJECT

 public:
  explicit FormAttachFiles(QWidget* parent = nullptr);

  void OpenFor(const DocsOwner& owner);
  void Browse();
  void Attach();

  QString MyAction;
  QLabel* LabelCard;
  QLabel* LabelTikNum;
  QLineEdit* TextYes[4];  // source folder, name, subject, destination folder
  QCheckBox* CheckDelFileAfter;
  QToolBar* ToolbarBrowse;
  QToolBar* Toolbar1;

 signals:
  void attached();

 private:
  DocsOwner owner_;
};

}  // namespace gvia
