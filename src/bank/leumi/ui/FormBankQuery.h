#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace gvia {

class RecordsetModel;

// "שאילתא - תיק בנק": one bank file as the bank sent it (its debtors, debts and the bank's
// messages about it) and the internal file made from it. It only reads.
class FormBankQuery : public QWidget {
  Q_OBJECT
 public:
  explicit FormBankQuery(QWidget* parent = nullptr);

  QLabel* LabelTikNum;
  QLabel* LabelTikSidori;
  QLabel* LabelTikPnemi;
  QTabWidget* SSTab1;
  QTableView* DBGridHiavim;
  RecordsetModel* DataHiavim;
  QTableView* DBGridIndex;
  RecordsetModel* DataKranot;
  QTableView* DBGridHodaot;
  RecordsetModel* DataHodaot;
  QPushButton* CmdClose;

  // Shows the bank file's number and serial and its debtors, debts and messages.
  void FillTik(const QString& MyTikNum, const QString& MyTikSidori);
  // Sets the internal-file label from the bank file's tie ("0" when it has none).
  void showLinkOf(const QString& number, const QString& serial);
  // Opens the card of the internal file the label names.
  void LabelTikPnemi_Click();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace gvia
