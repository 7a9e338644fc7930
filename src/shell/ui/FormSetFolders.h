#pragma once

#include <QMap>
#include <QWidget>

class QLineEdit;

namespace gvia {

// The workstation's folder settings: the data root, the mail folders and the mail program.
// Saving makes the folders (and an empty office in a data root that has none) and ends the
// program; the next start uses the new settings.
class FormSetFolders : public QWidget {
  Q_OBJECT

 public:
  explicit FormSetFolders(QWidget* parent = nullptr);

  // The text box of a row: 10 the data root, 6 incoming mail, 7 outgoing mail, 9 the program.
  QLineEdit* TextDataFolder(int index) const { return boxes_.value(index); }
  void CmdOkClick();
  void browseFolder(int index);
  void browseMailProgram();

 private:
  QMap<int, QLineEdit*> boxes_;
};

}  // namespace gvia
