#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include "forms/execution/ExecutionRequests.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace gvia {

// "פרמטרי הטופס": the questions that the database cannot answer before an execution request
// is produced (personal delivery, fee exemption, dishonour notice) and the account into which
// the money collected in the file is paid. "המשך >" loads the request for the file, writes
// the answers on it and shows it.
//
// The screen belongs to one file at a time: shown for another file it starts again from its
// first answers and the lawyer's account of that file, so nothing of one file's answers,
// account or lawyer reaches another file's request. Shown again for the same file it keeps
// its answers and whose account was chosen, and reads that account again as the file now
// records it.
class FormMsira : public QWidget {
  Q_OBJECT
  // The file the window works on: a file deleted closes it (WindowsOfFile).
  Q_PROPERTY(QString shownTik READ tikNum)
 public:
  explicit FormMsira(QWidget* parent = nullptr);

  // Shows the screen for the request of that chooser number and the file.
  void OpenFor(QWidget* chooser, int tmpTofis, const QString& tikNum);

  int TmpTofis() const { return tofis_; }
  const QString& tikNum() const { return tik_; }
  // The account chosen (BankTransBank, BankTransSnif, BankTransHishbon) and the lawyer's name.
  const CollectionAccount& account() const { return account_; }
  const QString& MsiraAdvName() const { return advName_; }
  RequestParameters answers() const;

  void OptionBankTrans_Click(int index);
  void CmdNext_Click();

  QRadioButton* OptionMsira[2] = {};
  QRadioButton* OptionAgra[2] = {};
  QRadioButton* OptionHelol[2] = {};
  QRadioButton* OptionBankTrans[3] = {};
  QLabel* LabelAdvName = nullptr;
  QComboBox* ComboZoci = nullptr;
  QComboBox* ComboHiav = nullptr;
  QLabel* LabelBank[3] = {};
  QPushButton* CmdNext = nullptr;
  QPushButton* CmdBack = nullptr;

 protected:
  // While the screen is on view its chooser is disabled; hidden ("המשך >") or closed, the
  // chooser is enabled again, and a close gives it the focus.
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void reset();
  void partyChosen(QComboBox* combo, bool creditors);
  // The chosen owner's account read again (the same party by its number, while the file has it).
  void rereadAccount();
  void showAccount();

  QPointer<QWidget> chooser_;
  int tofis_ = -1;
  QString tik_;
  CollectionAccount account_;
  QString advName_;
  QList<AccountHolder> zocim_;
  QList<AccountHolder> hiavim_;
};

}  // namespace gvia
