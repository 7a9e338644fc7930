#pragma once

#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"

#include <QWidget>

#include "comm/files/KontWorkMode.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace gvia {

// The communication work mode (caption "FormAdmin"), behind the administrator gate: the way
// the office decides which execution-office files are its own, the identity list and the
// office list that the ways use, the marking of the files outside the list, and the clearing
// of those marks. The save asks for the administrator code again.
class FormAdminKont : public QWidget {
  Q_OBJECT
 public:
  explicit FormAdminKont(QWidget* parent = nullptr);

  // Asks for the administrator code before a save in place of the administrator gate (tests
  // set it; empty, the gate asks). True when it was right.
  static std::function<bool(QWidget* parent)>& askAdminCode();

  void OptionWorkWay_Click(int way);
  void CmdSave_Click();
  void DellTikimNotInList_Click();
  void DellTikimNotInLishkaList_Click();
  void CmdClearSimon_Click();

  QLabel* LabelSystemWorkWay = nullptr;
  QRadioButton* OptionWorkWay[3] = {};
  QGroupBox* FrameByIdList = nullptr;
  QGroupBox* FrameByLishkot = nullptr;
  QTableWidget* DBGridZocim = nullptr;
  QTableWidget* DBGridLishkot = nullptr;
  QLineEdit* TextZociName = nullptr;
  QCheckBox* CheckIgnoreX = nullptr;
  QRadioButton* OptionDoDelTikim[2] = {};
  QPushButton* DellTikimNotInList = nullptr;
  QPushButton* CommandIndexZ = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QPushButton* DellTikimNotInLishkaList = nullptr;
  QPushButton* CommandIndexL = nullptr;
  QProgressBar* ProgressBar2 = nullptr;
  QPushButton* CmdSave = nullptr;
  QPushButton* CmdClearSimon = nullptr;

 private:
  QTableWidget* listGrid(WorkList list, const QString& header, QWidget* parent);
  void fillGrid(QTableWidget* grid, WorkList list);
  void gridEdited(QTableWidget* grid, WorkList list, int row);
  void deleteGridRow(QTableWidget* grid, WorkList list);
  void markFiles(WorkList list);
  int chosenWay() const;
  // Holds the settings row as stored now and remembers what the work-mode boxes show.
  void holdWorkMode();
  void keepTypedWorkMode();
  QList<QWidget*> workModeBoxes() const;
  bool filling_ = false;
  // The work mode's settings row as the window read it (none when there was none), and what
  // the boxes showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
