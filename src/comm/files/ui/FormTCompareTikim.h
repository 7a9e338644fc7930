#pragma once

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace gvia {

class RecordsetModel;

// The comparison of the office's execution-office files with another office's communication
// database (caption "השוואת תיקים עם חומר אחר"): the files both hold, with their main creditor
// and main debtor; then the files a third database also holds can be struck from that list,
// and the list exported as a workbook. The compared databases are only read.
class FormTCompareTikim : public QWidget {
  Q_OBJECT
 public:
  explicit FormTCompareTikim(QWidget* parent = nullptr);

  // Tests set these in place of the file dialog that asks for a communication database to
  // compare with (empty when cancelled) and of the desktop's program that opens the exported
  // workbook; empty, the dialog and the desktop are used.
  static std::function<QString(QWidget* parent)>& chooseDatabase();
  static std::function<void(const QString& path)>& openWorkbook();

  void ComboFind_Click();
  void CmdBrowse_Click();
  void CmdBrowse2_Click();
  void CmdCompare_Click();
  void CmdCompare2_Click();
  void CmdTOExcel_Click();

  QLabel *LabelFile, *LabelFile2;
  QPushButton *CmdBrowse, *CmdCompare, *CmdBrowse2, *CmdCompare2, *CmdTOExcel;
  QComboBox* ComboFind;
  QTableView *DBGridTikim, *DBGridResult;
  QLabel *CaptionTikim, *CaptionResult;
  QProgressBar* ProgressBar1;

 private:
  QString askDatabase();
  void showResult();
  void compare(QLabel* file, QPushButton* browse, bool strike);
  RecordsetModel* tikimModel_;
  RecordsetModel* resultModel_;
};

}  // namespace gvia
