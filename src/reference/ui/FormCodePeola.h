#pragma once

#include <optional>

#include "core/data/Database.h"
#include "core/ui/Pickers.h"
#include "core/ui/TypedWork.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// Adds an action code to the list of a file type, or updates the name, default sum, debit or
// credit mark and account class of one (its ModePeolot "Add" or "Update"). Opened by the
// code-tables editor and by the action screen for a code its list lacks, to which it hands
// the new code's name, sum and mark back.
class FormCodePeola : public PickerForm {
  Q_OBJECT
 public:
  explicit FormCodePeola(QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox[2];  // file type, code
  QToolBar* ToolbarSogTik;
  QAction* ButtonSogTik;
  QLabel* LabelSogTik;
  QLabel* LabelSogName;
  QLineEdit* MyText[2];         // name, default sum
  QCheckBox* CheckHovaZcot[2];  // "זכות", "חובה"
  QComboBox* ComboHatakh;
  QPushButton* CmdOk;
  // The dialog's own mode, "Add" or "Update", set by the window that opens it: another window
  // opened meanwhile never changes what this one's OK does.
  QString ModePeolot;
  QPushButton* CmdCancel;

  void CmdOkClick();
  void openSogTikPicker();
  // Opens the dialog to add a code: the file type and the code given, every other box empty.
  // `fixedCode`: the type and code are the opener's (a code typed in the actions window) and
  // take no typing. The dialog becomes the opener's; the code-tables editor it was open for
  // meanwhile lets go of it. The same code asked for again by the same opener keeps what was
  // typed since.
  void openToAdd(QWidget* opener, const QString& sogTik, const QString& code, bool fixedCode);
  // Opens the dialog to update a stored code: every box shows the code's value, an empty value
  // as an empty box. The type and code take no typing.
  void openToUpdate(QWidget* opener, const QString& sogTik, const QString& sogTikName, const QString& code,
                    const QString& name, const QVariant& autoScom, const QString& hovaZcot,
                    const QString& hatakh);
  // The dialog now shows a code: the row of SOGPEOLA as read, or none (rowid 0) for a code it
  // was opened to add. An update the code-tables editor does not hold writes only over that row.
  void holdRow(const HeldRow& row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool fromEditor() const;
  void keepTypedCode();
  void showStoredCode(const Recordset& row);
  // The name, default sum, debit or credit mark and class boxes show these values, empty ones
  // as empty boxes.
  void showCode(const QString& name, const QVariant& autoScom, const QString& hovaZcot, const QString& hatakh);
  void takeFrom(QWidget* opener);
  void leaveFileType();
  void leaveCode();

  // The row shown, as read, and what the office typed over it since. A code gone when the
  // update was refused is added by the next OK (addAsNew_).
  std::optional<HeldRow> held_;
  bool addAsNew_ = false;
  TypedWork typed_;
};

}  // namespace gvia
