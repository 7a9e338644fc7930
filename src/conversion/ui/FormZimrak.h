#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace gvia {

// "המרת נתונים מ - זמרק": imports a folder of Zimrak export files (".tik") as new internal
// files, or of remark files (".txt") as remarks of existing files, and says file by file what
// it imported and what it could not.
class FormZimrak : public QWidget {
  Q_OBJECT
 public:
  explicit FormZimrak(QWidget* parent = nullptr);

  QPushButton* Dir1;
  QLabel* LabelPath;
  QListWidget* File1;
  QComboBox* ComboSog;
  QLineEdit* TextTik;
  QLineEdit* TextBankCode;
  QLabel* LabelFile;
  QProgressBar* ProgressBar1;
  QPushButton* Command1;
  QLabel* Label8;

  void setFolder(const QString& folder);
  void ComboSog_Click();
  void TextTik_LostFocus();
  void Command1_Click();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void listFiles();
  QString folder_;
};

}  // namespace gvia
