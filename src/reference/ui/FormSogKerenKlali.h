#pragma once

#include <optional>

#include "core/ui/Pickers.h"
#include "core/ui/TypedWork.h"
#include "reference/SogKerenKlali.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolBar;

namespace gvia {

class MaskEdBox;

// Adds or updates one principal type of general files (SOGKEREN_KLALI): a file type, its code
// within the type, a description and a class. Opened by the code-tables editor and by the
// principal sums of a general file; the mode is the dialog's own, set by whoever opens it.
class FormSogKerenKlali : public PickerForm {
  Q_OBJECT
 public:
  explicit FormSogKerenKlali(QWidget* parent = nullptr);

  MaskEdBox* MyMaskEdBox[2];  // file type, code
  QToolBar* ToolbarSogTik;
  QAction* ButtonSogTik;
  QLineEdit* MyText0;  // "MyText(0)", the description
  QComboBox* ComboHatakh;
  QLabel* LabelSogTik;
  QLabel* LabelSogName;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  // The add: both code boxes and the picker button enabled, the file type preset.
  void presetAdd(const QString& sogName, const QString& caption,
                 const QString& fileType = QStringLiteral("00"), const QString& fileTypeName = {});
  // The update of a stored row, which keeps its file type and code. An opener other than the
  // code-tables editor (which holds the row itself) gives the row as it read it: the update
  // writes it only while it still holds that; changed meanwhile at another workstation, the
  // dialog takes it in keeping what was typed, and deleted there, the next OK adds the kind.
  void presetUpdate(const KerenKlaliRow& row, const QString& fileTypeName, const QString& sogName,
                    const QString& caption, const std::optional<HeldRow>& held = std::nullopt);

  // An update whose row was deleted elsewhere becomes an add of what the dialog shows: the
  // file type and code open again.
  void reopenToAdd();
  // "Add" or "Update", as it was opened.
  QString mode() const { return mode_; }

  void CmdOkClick();
  void openSogTikPicker();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  bool updating() const;
  void leaveFileType();
  void leaveCode();
  void takeInChangedKind();

  QString mode_ = QStringLiteral("Add");
  std::optional<KerenKlaliRow> updateKey_;
  // The row as the opener read it, and what the name and class showed.
  std::optional<HeldRow> held_;
  TypedWork typed_;
};

}  // namespace gvia
