#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

// "תיק משכנתא - עדכון פרטי השטר": the deed of the current mortgage file (CurTikNum), kept in
// the file's MESHKNT row. Nothing is written before OK.
class FormMeshkntaShtar : public QWidget {
  Q_OBJECT
 public:
  explicit FormMeshkntaShtar(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;

  QLabel* LabelTik = nullptr;
  QComboBox* ComboSogShtar = nullptr;
  QDateEdit* DTPickerDate = nullptr;
  QComboBox* ComboHeshov = nullptr;
  QGroupBox* FrameHeshov = nullptr;
  QGroupBox* FrameAhozim = nullptr;
  QWidget* FrameTvlatBank = nullptr;
  QWidget* FrameAhozShnati = nullptr;
  QComboBox* ComboTvlatBank = nullptr;
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;
  QLineEdit* MyText(int index) const { return texts_.value(index); }

  // Loads the file's MESHKNT row into the controls; with no row the defaults stay.
  void GetFields(const QString& tikNum);
  // Writes the controls into the file's MESHKNT row (added when there is none).
  void SetFields(const QString& tikNum);
  void CmdOk_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void methodChosen();
  void fieldLeft(QWidget* field);

  QMap<int, QLineEdit*> texts_;
};

}  // namespace gvia
