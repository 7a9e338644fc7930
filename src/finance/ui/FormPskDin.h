#pragma once

#include <QMap>
#include <QPointer>
#include <QWidget>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/ui/TypedWork.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace gvia {

class MaskEdBox;

// "פרטי פס"ד": the judgment of the current file (CurTikNum), one PSKDIN row. The opener
// decides the mode: "Add" when the file has no judgment, "Update" when it has.
// An update writes the row only while it still holds what the window read: changed meanwhile
// at another workstation, it is taken in as it stands now with what was typed kept; deleted
// there, the typed text stays for an addition.
class FormPskDin : public QWidget {
  Q_OBJECT
 public:
  QString mode() const { return mode_; }
  explicit FormPskDin(QWidget* parent = nullptr);

  QPointer<QWidget> PvsForm;

  QLabel* LabelTikNum = nullptr;
  QLabel* LabelSogTik = nullptr;
  QLabel* LabelAction = nullptr;
  QLabel* LabelStatus = nullptr;
  QLabel* LabelSogMish = nullptr;
  QLabel* LabelSogTikBitMish = nullptr;
  QToolButton* ToolbarMish = nullptr;
  QComboBox* ComboBitMish = nullptr;
  QLineEdit* TextTikBetMish = nullptr;
  QWidget* PictureKishor = nullptr;
  QLineEdit* TextKishor = nullptr;
  QLineEdit* TextSogTikBM = nullptr;
  QRadioButton* OptionIkulZmani(int index) const { return options_.value(index); }
  QPushButton* CmdOk = nullptr;
  QPushButton* CmdCancel = nullptr;

  MaskEdBox* MyMaskEdBox(int index) const { return masks_.value(index); }

  // Loads a PSKDIN row; a Null column leaves its box as it is (an empty IKUL_ZMANI selects no).
  void GetFields(const Recordset& row);

  // Every box as a new judgment shows it.
  void ClearFields();

  // Opens the window on the current file's judgment: updating the file's row, or adding one.
  void OpenForFile(QWidget* caller, const QString& sogTikText);

  void CmdOk_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void kindChosen(bool byUser);
  void keepTypedJudgment();
  void fieldLeft(QWidget* field);
  bool yearHolds();
  bool monthHolds();
  bool courtFileNumberHolds();
  bool courtFileTypeHolds();
  void writeCourtFileType();
  void courtFileTypeLeft();

  QMap<int, MaskEdBox*> masks_;
  QMap<int, QRadioButton*> options_;
  // The judgment row as the window read it, and what its boxes showed.
  std::optional<HeldRow> held_;
  // The file the window shows and its mode, set as it opens: a save goes there whatever another
  // window made current since.
  QString tik_;
  QString mode_;
  TypedWork typed_;
};

}  // namespace gvia
