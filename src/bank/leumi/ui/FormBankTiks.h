#pragma once

#include <QWidget>

class QAction;
class QLabel;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace gvia {

class RecordsetModel;

// "אינדקס תיקי הבנק": every bank file received from the bank, the internal file tied to the
// current one, its query, its card, and the transfer of one or all bank files into the register.
class FormBankTiks : public QWidget {
  Q_OBJECT
 public:
  explicit FormBankTiks(QWidget* parent = nullptr);

  QTableView* DBGridTikim;
  RecordsetModel* DataTikim;
  QLabel* LabelTikPnemi;
  QTimer* TimerTikPnemi;
  QToolBar* Toolbar1;
  QToolButton* Transfare;  // the drop-down button; its menu holds AllTiks and OneTik
  QAction* AllTiks;
  QAction* OneTik;
  int TransferCount = 0;

  void OpenBankTik();
  // Transfers one bank file; TransferCount grows when its internal file was written.
  void TransfareTik(const QString& number, const QString& serial);
  // The toolbar buttons and menu entries by their identifiers (End, QeuryGvia, Transfare,
  // Query, AllTiks, OneTik).
  void Toolbar1_ButtonClick(const QString& key);
  // The link of the current row into LabelTikPnemi.
  void showLink();
  int currentRow() const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void transferCurrent(const QString& title);
  void transferAll();
  void reload();
};

}  // namespace gvia
