#pragma once

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;

namespace gvia {

class RecordsetModel;

// "רשימת מיקודים": the localities of the Execution Office's postal-code list with their
// postal codes. The user sorts it, looks a locality up by the first letters of its name, and
// chooses a row: its postal code (seven digits) and its name go into the two boxes of the
// calling form, which gets the focus back in its postal-code box. Nothing is written to the
// database.
class FormMikudList : public QWidget {
  Q_OBJECT
 public:
  explicit FormMikudList(QWidget* parent = nullptr);

  // The calling form's postal-code box and locality box.
  QPointer<QLineEdit> MyObjMikud;
  QPointer<QLineEdit> MyObjIshuv;

  QLineEdit* TextFind = nullptr;
  QPushButton* CmdFind = nullptr;
  QComboBox* ComboSort = nullptr;
  QTableView* DBGridMikud = nullptr;
  RecordsetModel* DataMikud = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QTimer* TimerLoad = nullptr;

  // Opens the list for the two boxes at a place (the opener's own placement), looked up at
  // the locality the opener's box holds.
  static FormMikudList* Open(QLineEdit* mikudBox, QLineEdit* ishuvBox, const QPoint& place);

  // Looks TextFind's text up and puts the focus in the grid.
  void CmdFind_Click();
  void ComboSort_Click(int item);
  void Choose();
  int currentRow() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void lookUp();
};

}  // namespace gvia
