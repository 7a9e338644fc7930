#pragma once

#include <QWidget>

#include "bank/leumi/BankMessageFile.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class RecordsetModel;

// "קליטת קבצים מהבנק": the header and trailer of the last bank message file received, the
// choice and reception of a file, and the bank's messages, each marked checked once the user
// has been on it.
class FormAdvBankRecv : public QWidget {
  Q_OBJECT
 public:
  explicit FormAdvBankRecv(QWidget* parent = nullptr);

  QLabel* LabelInform[9];
  QLabel* LabelFile;
  QPushButton* CmdBrowse;
  QPushButton* CmdGet;
  QProgressBar* ProgressBar1;
  QTableView* DBGridHodaot;
  RecordsetModel* DataHodaot;
  QLabel* LabelHodaa;
  QPushButton* CmdQuery;
  QPushButton* CmdEnd;
  QTimer* TimerNivdak;

  // The transmission date and time of the last header read while the window is open.
  BankReceptionState reception;

  // Shows the stored header and trailer and reloads the messages.
  void GetInform();
  // Receives the file named in LabelFile.
  void CmdGet_Click();
  void CmdBrowse_Click();
  // Opens the query of the current message's bank file.
  void OpenBankTik();
  // The current message row, -1 for none.
  int currentRow() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void markCurrentChecked();
  void showCurrentMessage();
};

}  // namespace gvia
