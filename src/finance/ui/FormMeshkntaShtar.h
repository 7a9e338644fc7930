#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/ui/TypedWork.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace gvia {

// "תיק משכנתא - עדכון פרטי השטר": the deed of the current mortgage file (CurTikNum), kept in
// the file's MESHKNT row. Nothing is written before OK, and then only over the deed as the
// window read it: changed meanwhile at another workstation, it is taken in as it stands now with
// what was typed kept; deleted there, the typed deed stays to be added again.
class FormMeshkntaShtar : public QWidget {
  Q_OBJECT
 public:
  explicit FormMeshkntaShtar(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;
  // The file the window was made for.
  QString shownTik() const;

  QLabel* LabelTik = nullptr;  // the file the window shows and saves to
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
  // Writes the controls into the file's MESHKNT row as read (added when there was none); false
  // when another workstation changed, deleted or added the row meanwhile, nothing written.
  bool SetFields(const QString& tikNum);
  void CmdOk_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void methodChosen();
  void fieldLeft(QWidget* field);
  void keepTypedDeed();

  QMap<int, QLineEdit*> texts_;
  // The deed as the window read it (none when the file had no row), and what the boxes showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
