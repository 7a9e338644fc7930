#pragma once

#include "forms/requests/RequestFormData.h"
#include "forms/requests/ui/RequestForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace gvia {

// "בקשת זוכה - 3": orders to the bodies that hold information about the debtor. Each of the
// fifteen groups of bodies has a row with a mark, a box for the body's code and an arrow
// that opens the picker of the group's bodies from the Execution Office's list; the page is
// printed 500 twips lower than it stands.
class FormTofisZoci3 : public RequestForm {
  Q_OBJECT
 public:
  explicit FormTofisZoci3(QWidget* parent = nullptr);

  // Loads the bodies of a group into the picker in the chosen order.
  void FillGormim(int groupCode);
  // The arrow of a row: opens the picker on the row's group, or closes an open picker.
  void CmdGormim_Click(int row);
  void CmdFind_Click();
  // A double-click on the picker's list: the body's code goes into the receiving row.
  void chooseGorem(int listRow);

  QLineEdit* TextGorim(int row) const;

  QFrame* FrameGormim = nullptr;
  QPushButton* CmdClose = nullptr;
  QRadioButton* OptionSort[2] = {};
  QLineEdit* TextFindGorim = nullptr;
  QPushButton* CmdFind = nullptr;
  QLabel* LabelGridCaption = nullptr;
  QTableWidget* DBGridGormim = nullptr;

  int openGroup() const { return group_; }
  int receivingRow() const { return row_; }

 protected:
  void pageBuilt() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QList<GormimRow> bodies_;
  int group_ = 0;
  int row_ = 0;
};

}  // namespace gvia
