#pragma once

#include <QWidget>
#include <optional>

#include "core/data/Recordset.h"
#include "reports/internal/JudgmentFilesReport.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace gvia {

class FilterPair;

// The report of judgment files with each file's balance to the working date ("דו"ח תיקי פסקי
// דין"): filtered by client, status, execution office and link number, then printed, exported
// to a workbook or copied into TIKIM_PSKDIN of the workstation's database.
class FormReportTikiPskdin : public QWidget {
  Q_OBJECT
 public:
  explicit FormReportTikiPskdin(QWidget* parent = nullptr);

  FilterPair* FrameLakoh;
  QPushButton* CmdLakoh;
  QLabel* LabelLakoh;
  QLabel* LabelLakohName;
  FilterPair* FrameStatus;
  QComboBox* ComboStatus;
  FilterPair* FrameLishka;
  QComboBox* ComboLishka;
  FilterPair* FrameKishor;
  QLineEdit* TextKishor;
  QProgressBar* ProgressBar1;
  QPushButton* CmdMakeReport;
  QPushButton* CmdExport2Excel;
  QPushButton* CmdExport2Table;

  JudgmentFilesChoice choice() const;
  // The selected rows with their balances; nothing (after telling the user) when none.
  std::optional<Recordset> PrepReport();

  void CmdMakeReportClick();
  void CmdExport2ExcelClick();
  void CmdExport2TableClick();
};

}  // namespace gvia
