#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace gvia {

// Deletes every internal file whose client is not the chosen client (caption "מחיקת תיקים
// פנימיים"), each file with everything that hangs on it.
class FormDelTikimPnemi : public QWidget {
  Q_OBJECT
 public:
  explicit FormDelTikimPnemi(QWidget* parent = nullptr);

  // The client chosen in the client index: its number and " - " with its name.
  void setClient(const QString& num, const QString& lname, const QString& fname);
  void CmdDellClick();

  QPushButton* CmdLakoh;
  QLabel* LabelLakoh;
  QLabel* LabelLakohName;
  QPushButton* CmdDell;
  QProgressBar* ProgressBar1;
};

}  // namespace gvia
