#pragma once

#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace gvia {

struct XlsSheet;

// "קליטת נתונים מקובץ אקסל של (רשות השידור)": the broadcasting body's Excel list of debtors
// becomes new fixed-sum files of one client of the office.
class FormImportRashotShedor : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString LakohLName MEMBER LakohLName)
  Q_PROPERTY(QString LakohFName MEMBER LakohFName)
 public:
  explicit FormImportRashotShedor(QWidget* parent = nullptr);
  ~FormImportRashotShedor() override;

  QTableWidget* DBGridXLS;
  QPushButton* CmdLakoh;
  QLabel* LabelLakoh;
  QLabel* LabelLakohName;
  QPushButton* CmdBrowse;
  QLabel* LabelFile;
  QLineEdit* TextHozaot;
  QPushButton* CmdStart;
  QProgressBar* ProgressBar1;

  QString LakohLName;
  QString LakohFName;

  // Reads the workbook into the grid; false (the reason shown) when it cannot be read.
  bool loadWorkbook(const QString& path);
  void CmdLakoh_Click();
  void CmdBrowse_Click();
  void CmdStart_Click();

 private:
  std::unique_ptr<XlsSheet> sheet_;
};

}  // namespace gvia
