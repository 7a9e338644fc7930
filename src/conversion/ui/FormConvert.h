#pragma once

#include <QWidget>
#include <optional>

#include "conversion/DbfTable.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTextEdit;

namespace gvia {

// "קליטת נתונים": the workbench on which the DOS Hebrew conversions are tried on sample text,
// a line typed or taken from a DOS edition's decisions table (HAHLATA.DBF), and a whole text.
// A person checking converted data opens it from the repair window.
class FormConvert : public QWidget {
  Q_OBJECT
 public:
  explicit FormConvert(QWidget* parent = nullptr);

  QLineEdit* Text1;
  QLabel* Label1;
  QLineEdit* Text3;
  QTextEdit* RTB;
  QLabel* LabelFolder;
  QTableWidget* DBGrid1;
  QPushButton* CmdFolder;
  QPushButton* CmdGet;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command4;
  QPushButton* Command5;

  // Loads HAHLATA.DBF of the folder (its name in any letter case) into the grid; false with
  // the reason shown when the folder has no such table or it cannot be read.
  bool loadFolder(const QString& folder);

  void CmdGet_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::optional<DbfTable> table_;
};

}  // namespace gvia
