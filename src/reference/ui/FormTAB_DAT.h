#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "reference/TabDat.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace gvia {

// Rebuilds chosen groups of the Execution Office's code tables in KONT_TV.db from a TAB.DAT
// file: every line of the file is read and checked, with the progress shown line by line (the
// timer pump) or now and then (the loop pump), and then the chosen tables are replaced in one
// transaction.
class FormTAB_DAT : public QWidget {
  Q_OBJECT
 public:
  explicit FormTAB_DAT(QWidget* parent = nullptr);

  QLabel* LabelFile;
  QPushButton* CmdFindFile;
  QLabel* LabelMdbFile;
  QCheckBox* CheckTables[kTabDatGroups];
  QCheckBox* CheckSelAll;
  QRadioButton* OptionDetails[2];
  QPushButton* CmdStart;
  QProgressBar* ProgressBar1;
  QLabel* LabelSumLines;
  QLabel* LabelLineNum;
  QLabel* LabelTabName;
  QTimer* Timer1;

  // The chosen file; empty until one is chosen.
  void setFileName(const QString& path);
  const QString& fileName() const { return fileName_; }

  void CmdFindFileClick();
  void CheckSelAllClick();
  void CmdStartClick();
  void Timer1Timer();

 private:
  // Loads one line and shows the progress; false when the line failed (the load stops).
  bool loadLine();
  // Replaces the chosen tables by the rows read; false when that failed (nothing changed).
  bool writeTables();
  void finish();
  void stopOnError(int number, const QString& description);

  QString fileName_;
  QList<QByteArray> lines_;
  int processed_ = 0;
  TabDatChoice chosen_{};
  std::optional<TabDatImport> import_;
  QStringList notInFile_;  // chosen tables the file brought no line of: left as they were
};

}  // namespace gvia
