#pragma once

#include <QStringList>
#include <QWidget>

#include "reports/internal/FilesByActions.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace gvia {

class FilterPair;
class MaskEdBox;

// The choices of the report of internal files by their actions in a date range
// ("דו"ח תיקים לפי פעולות בטווח תאריכים"): the done or the not-done side with its action codes
// and dates, ranges of file and execution-office numbers, one client, file types, a status, the
// order and the detail. "הפק דו"ח" shows the summary or the detailed report; the window stays.
class FormReportMPeula : public QWidget {
  Q_OBJECT
 public:
  explicit FormReportMPeula(QWidget* parent = nullptr);

  QRadioButton* OptionPeola[2];
  QGroupBox* FrameAlichDo;
  QComboBox* ComboAlichDo;
  QPushButton* CmdAddAlichDo;
  QLineEdit* TextAlichDo;
  QToolButton* ToolbarCAlich;
  QGroupBox* FrameAlichDoNot;
  QComboBox* ComboAlichDoNot;
  QPushButton* CmdAddAlichDoNot;
  QLineEdit* TextAlichDoNot;
  QToolButton* ToolbarCAlichNot;
  QDateEdit* DTPickerAlichBakasha[4];
  QCheckBox* CheckTikNum;
  QCheckBox* CheckHozlp;
  QCheckBox* CheckLakoh;
  MaskEdBox* MaskEdBoxTik[5];
  QToolButton* ToolbarLakoh;
  QLabel* LabelLakoh;
  FilterPair* FrameSogim;
  QComboBox* ComboSogim;
  QPushButton* CmdAddSog;
  QLineEdit* TextSogim;
  QToolButton* ToolbarSogim;
  FilterPair* FrameStatus;
  QComboBox* ComboStatus;
  QComboBox* ComboSort;
  QCheckBox* CheckPerut;
  QToolBar* ToolbarReport;
  QAction* ReportButton;
  QAction* EndButton;

  // The title words of each side's chosen codes, and the code last taken from a combo.
  QString TeurAlichDo, TeurAlichDoNot, CodeAlich;

  // The choice the controls hold, as the report reads it.
  FilesByActionsChoice choice(bool detailed) const;
  // The summary and the detailed report.
  void MakeReport2();
  void MakeReport3();

 private:
  void setMode(int side);
  void addAlich(bool notDone);
  void clearAlich(bool notDone);
  void addSog();
  void makeReport(bool detailed);
  void seekLakoh();

  QStringList codesDo_, codesDoNot_, sogim_;
};

}  // namespace gvia
