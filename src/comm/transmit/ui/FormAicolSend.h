#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace gvia {

class MaskEdBox;
class RecordsetModel;

// "רשימת התיקים ששלחנו להם עיקולים": the attachment requests that went out, filtered by office,
// file number, execution file, debtor, garnishee and send date; F9 lets a row go again at the
// next lock (or marks it sent again). The details of the current row show beside the list.
class FormAicolSend : public QWidget {
  Q_OBJECT
 public:
  explicit FormAicolSend(QWidget* parent = nullptr);

  void FillGormim();
  void CmdSortAicol_Click();
  void ToggleCurrent();  // F9
  void ShowDetails();

  QComboBox* ComboLishka[2] = {};
  QLineEdit* TextFile[2] = {};
  MaskEdBox* MaskEdBoxTik[2] = {};
  QLineEdit* TextHaiav[2] = {};
  QComboBox* ComboGorim[2] = {};
  QCheckBox* CheckSendDate = nullptr;
  QDateEdit* DTPickerSend[2] = {};
  QPushButton* CmdSortAicol = nullptr;
  QLabel* LabelCaption = nullptr;
  QTableView* DBGrid1 = nullptr;
  QLabel* LabelDetails[4] = {};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  RecordsetModel* rows_ = nullptr;
};

}  // namespace gvia
