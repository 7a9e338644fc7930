#pragma once

#include <QWidget>

class QCalendarWidget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// "סינון לפי תאריך": the date range and filters of two reports over the communication database,
// the notices report ("Hodaot") and the report of files by account movements ("Zecoi"). Its
// openers set the mode and show the frames of that report; it stays open after a report.
class FormHatakhDate : public QWidget {
  Q_OBJECT
 public:
  explicit FormHatakhDate(QWidget* parent = nullptr);

  QString SogDokh;
  // The openers of the two reports: the mode, its frames shown and the other's hidden.
  void ShowForNotices();
  void ShowForMovements();

  MaskEdBox* MyMaskEdBox[2];
  QToolButton* ToolbarDate[2];
  QCalendarWidget* MonthViewDiary[2];
  QCheckBox* CheckByTik;
  MaskEdBox* MaskEdBoxTik[2];
  QPushButton* CmdFilter;
  QPushButton* CmdCancel;
  QProgressBar* ProgressBar1;

  QGroupBox* FrameSogHodaa;
  QComboBox* ComboHodaa;
  QGroupBox* FrameMasavBank;
  QRadioButton* OptionBankMasav[2];
  QLineEdit* TextSnif;
  QLineEdit* TextBank;
  QGroupBox* FrameAiroa;
  QCheckBox* CheckAiroa;
  QComboBox* ComboAiroa[2];

  QGroupBox* FrameTnuaotTnhsh;
  QCheckBox* CheckByIdZociOrHiav;
  QComboBox* ComboIdZociHiav;
  QLineEdit* TextId;
  QCheckBox* CheckHiov;
  QCheckBox* CheckZecoi;
  QComboBox* ComboZecoiCodes[2];

  // "הצג": checks the dates and runs the report of the mode.
  void CmdFilterClick();

 private:
  void applyChecks();
  void toggleCalendar(int i);
};

}  // namespace gvia
