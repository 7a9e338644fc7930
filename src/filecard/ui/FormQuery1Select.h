#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// "שאילתא - 1": the chooser of a file's text sheet. The user names the file (checked against
// TIKIM when the box is left) and ticks the sections; "אישור" hides the chooser, keeping its
// ticks, and shows the sheet of the file the box names, which reads them while it is built.
class FormQuery1Select : public QWidget {
  Q_OBJECT
 public:
  explicit FormQuery1Select(QWidget* parent = nullptr);

  MaskEdBox* MaskEdBoxTik = nullptr;
  QToolBar* ToolbarTik = nullptr;
  QCheckBox* CheckSel[8] = {};
  QPushButton* CmdView = nullptr;
  QPushButton* CmdCancel = nullptr;

  // Shows the chooser with the current file's number (or "000000") in its box, selected.
  static void Open(QWidget* caller);
  // The check of the number box when it is left: a file of TIKIM becomes the current file.
  void NumberLeft();
  void CmdView_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openFileIndex();
  // The file the box names becomes the current file; a number of no file is refused in Hebrew
  // and false returned, the current file kept.
  bool makeBoxFileCurrent();
};

}  // namespace gvia
