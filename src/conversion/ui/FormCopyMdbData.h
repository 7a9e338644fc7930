#pragma once

#include <QWidget>

class QDateEdit;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gvia {

// "העתקת פעולות מקובץ חיצוני": copies the actions from a date on from another office
// database into this office's, each under the next free action number of its file.
class FormCopyMdbData : public QWidget {
  Q_OBJECT
 public:
  explicit FormCopyMdbData(QWidget* parent = nullptr);

  QLineEdit* TextMdbFile;
  QPushButton* ToolbarBrowse;
  QDateEdit* DTPicker1;
  QPushButton* CmdCopy;
  QProgressBar* ProgressBar1;

  void ToolbarBrowse_ButtonClick();
  void CmdCopy_Click();
};

}  // namespace gvia
