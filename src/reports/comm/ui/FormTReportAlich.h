#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// "דו"ח תיקים לפי פעולות": three reports of execution-office files by their proceedings, (a)
// the proceedings done, (b) the files where a kind was not done, (c) the files without a
// proceeding for a period, each with its own filters.
class FormTReportAlich : public QWidget {
  Q_OBJECT
 public:
  explicit FormTReportAlich(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  QRadioButton* OptionAlichDo;
  QRadioButton* OptionAlichDoNot;
  QRadioButton* OptionTiksNoPeolot;
  QGroupBox* FrameAlichDo;
  QGroupBox* FrameAlichDoNot;
  QGroupBox* FrameTikimNoPeola;
  MaskEdBox* MyMaskEdBox[4];
  QComboBox* ComboAlichDo;
  QPushButton* CmdAddAlichDo;
  QLineEdit* TextAlichDo;
  QToolBar* ToolbarCAlich;
  QCheckBox* CheckMesira;
  QRadioButton* OptionMsira[2];
  QCheckBox* CheckStatus;
  QComboBox* ComboStatus;
  QPushButton* CmdStatus;
  QLineEdit* TextStatus;
  QToolBar* ToolbarStatus;
  QComboBox* ComboAlichDoNot;
  QComboBox* ComboYears;
  QComboBox* ComboMonths;
  QToolBar* ToolbarReport;
  QProgressBar* ProgressBar3;

  void CmdAddAlichDoClick();
  void CmdStatusClick();
  // "הפק דו"ח": the chosen report.
  void Report();

 private:
  void showFrame();
  bool datesOk(int first);
};

}  // namespace gvia
