#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace gvia {

// The report of events already seen: chosen by the intake date, by an office and a range of
// its mail files, or by the typing date, and by a range of event codes; shown in the events
// report.
class FormOldMail : public QWidget {
  Q_OBJECT
 public:
  explicit FormOldMail(QWidget* parent = nullptr);
  void CmdOk_Click();

 private:
  void chooseCriterion(int index);

  QRadioButton* OptionMail[3] = {};
  QLineEdit* MaskEdBoxOld[3] = {};
  QDateEdit* MyMaskEdBox[2] = {};
  QComboBox* ComboAiroa[2] = {};
  QCheckBox* CheckLishka = nullptr;
  QListWidget* ListLishka = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
};

}  // namespace gvia
