#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"
#include "finance/Meshknt.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace gvia {

// "תיק משכנתא - עדכון פרטי סוג הנכס": the mortgaged property of the current file (CurTikNum).
// The kind and the description of other property go into the file's MESHKNT row on OK; the
// vehicle and real-estate lists are written as they are edited. OK writes only over the property
// as the window read it: changed meanwhile at another workstation, it is taken in as it stands
// now with what was typed kept; deleted there, the typed property stays to be added again.
class FormMeshkntaNekhes : public QWidget {
  Q_OBJECT
 public:
  explicit FormMeshkntaNekhes(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  // The file the window was made for.
  QString shownTik() const;

  QLabel* LabelTik = nullptr;  // the file the window shows and saves to
  QComboBox* ComboSugNekhes = nullptr;
  QGroupBox* FrameRchv = nullptr;
  QGroupBox* FrameMikarkin = nullptr;
  QGroupBox* FrameAher = nullptr;
  QTableWidget* DBGridRchv = nullptr;
  QTableWidget* DBGridMikarkin = nullptr;
  QLabel* CaptionRchv = nullptr;
  QLabel* CaptionMikarkin = nullptr;
  QPushButton* CmdAddRchv = nullptr;
  QPushButton* CmdDelRchv = nullptr;
  QPushButton* CmdAddMikarkin = nullptr;
  QPushButton* CmdDelMikarkin = nullptr;
  QLineEdit* TextNechesAher = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

  void AddRow(PropertyList list);
  void DeleteRow(PropertyList list);
  void CmdOk_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  QTableWidget* gridOf(PropertyList list) const;
  QStringList fieldsOf(PropertyList list) const;
  // Re-reads a list into its grid and moves to the row given (the last when -1).
  void reload(PropertyList list, int current = -1);
  void setCaption(PropertyList list);
  void kindChosen();
  void cellEdited(PropertyList list, int row, int column);
  // Shows the file's property kind and description as stored, holding the row as read.
  void showProperty();
  void keepTypedProperty();

  bool loading_ = false;
  // The property as the window read it (none when the file had no row), and what the boxes showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
