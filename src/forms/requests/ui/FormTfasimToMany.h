#pragma once

#include <QWidget>
#include <functional>

#include "forms/requests/RequestFormData.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace gvia {

class RequestForm;

// "טפסי הוצל"פ לפי חתכים": builds the list of (file, debtor) pairs by filters in the
// workstation's TOFIS_TO_MANY, lets the user prune it, and starts one of the request forms
// for the whole list: the form is shown for the user to prepare once, and its Print button
// (to PDF) then produces one archived document per pair.
class FormTfasimToMany : public QWidget {
  Q_OBJECT
 public:
  explicit FormTfasimToMany(QWidget* parent = nullptr);

  // Shows, without filling it, the request form of that number; other numbers do nothing.
  RequestForm* ChooseDoc(int myDoc);
  // The filters as the window shows them.
  TofisFilter filter() const;
  // The list's rows into the grid and the count into its caption.
  void showList();

  void CmdFilter_Click();
  void CmdDelRow_Click();
  void CmdDelAll_Click();
  void CmdProduce_Click();

  struct Document {
    int index;
    QString caption;
    std::function<RequestForm*()> show;
  };
  static const QList<Document>& documents();

  int chosenDoc = 4;
  QRadioButton* OptionLakoh[2] = {};
  QPushButton* CmdLakoh = nullptr;
  QLabel* LabelLakoh = nullptr;
  QLabel* LabelLakohName = nullptr;
  QLineEdit* TextHoz[10] = {};
  QRadioButton* OptionZocim[2] = {};
  QRadioButton* OptionZociBy[3] = {};
  QRadioButton* OptionHiavim[2] = {};
  QRadioButton* OptionHiavBy[4] = {};
  QPushButton* CmdFilter = nullptr;
  QLabel* LabelCount = nullptr;
  QTableWidget* DBGridTikHiav = nullptr;
  QPushButton* CmdDelRow = nullptr;
  QPushButton* CmdDelAll = nullptr;
  QRadioButton* OptionTofis[25] = {};
  QSpinBox* TextSeconds = nullptr;
  QPushButton* CmdProduce = nullptr;

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateGroups();

  QFrame* FrameLakoh = nullptr;
  QWidget* zociChoices_ = nullptr;
  QWidget* hiavChoices_ = nullptr;
  QFrame* FrameZociId = nullptr;
  QFrame* FrameZociName = nullptr;
  QFrame* FrameNumintik = nullptr;
  QFrame* FrameHiavId = nullptr;
  QFrame* FrameHiavName = nullptr;
};

}  // namespace gvia
