#pragma once

#include <QWidget>

#include "reports/internal/GeneralFilesReport.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace gvia {

class FilterPair;

// The choices of the general report of internal files ("בחר מאפייני הדו"ח"): client, file type,
// status, link number and execution office, nominal or revalued sums, the split of judgment
// principals and the action filter. "הפק דו"ח" fills the report table and shows the report; the
// window stays with its choices.
class FormReportFiles : public QWidget {
  Q_OBJECT
 public:
  explicit FormReportFiles(QWidget* parent = nullptr);

  FilterPair* FrameLakoh;
  QPushButton* CmdLakoh;
  QLabel* LabelLakoh;
  FilterPair* FrameSogTik;
  QComboBox* ComboSogTik;
  FilterPair* FrameStatus;
  QComboBox* ComboStatus;
  FilterPair* FrameKishor;
  QLineEdit* TextKishor;
  FilterPair* FrameLishka;
  QComboBox* ComboLishka;
  QRadioButton* OptionNominal[2];
  QCheckBox* CheckHtsmda;
  QCheckBox* CheckRibit;
  QCheckBox* CheckPitsulKranot;
  QCheckBox* CheckByPeola;
  QComboBox* ComboAlichDo;
  QToolBar* ToolbarReport;
  QAction* ReportButton;
  QAction* EndButton;
  QProgressBar* ProgressBar1;

  GeneralFilesChoice choice() const;
  // Builds the report table and shows the report; false when nothing was shown.
  bool MakeReport();

 private:
  void chooseClient();
};

}  // namespace gvia
