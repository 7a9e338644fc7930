#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QListWidget;
class QPushButton;
class QToolBar;

namespace gvia {

// The file report's choice of sections (caption "שאילתא 1"): the sections of the report as a
// list of check boxes, ticked as the office stores them; "אישור" writes the report of the
// execution-office file the window was shown for and shows it, "שמור" stores the ticks as the
// office's default.
class FormYeshoiot : public QWidget {
  Q_OBJECT
 public:
  explicit FormYeshoiot(QWidget* parent = nullptr);

  // Makes the file the current one and shows the window for it.
  static FormYeshoiot* ShowFor(const QString& tikNum, const QString& kind);

  // Fills the list from the stored sections; an empty table leaves the list as it was.
  void FillYeshot();
  // Writes the report of the window's file with the sections ticked and shows it.
  void FillQuery1();
  // The toolbar's commands by tag: "Save", "DelAll", "MarkAll", "Refresh".
  void Command(const QString& tag);

  QLabel* LabelTik = nullptr;
  QListWidget* ListYeshot = nullptr;
  QToolBar* ToolbarYeshot = nullptr;
  QAction* SaveButton = nullptr;  // toolbar button 1
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

 private:
  QList<bool> ticks() const;

  // The file the window was shown for (LabelTik): its report, whatever file another window
  // made current since.
  QString tik_;
};

}  // namespace gvia
