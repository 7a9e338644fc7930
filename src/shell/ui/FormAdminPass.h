#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace gvia {

// The gate in front of a window only the office or the administrator may open. In the entry
// mode it takes the office password or the administrator code, in the administrator mode the
// administrator code only. A right code closes the gate and shows DestForm.
class FormAdminPass : public QDialog {
  Q_OBJECT

 public:
  explicit FormAdminPass(QWidget* parent = nullptr);

  QPointer<QWidget> DestForm;
  bool IsFormAdmin = false;
  // Only the office's entry password opens the gate (no administrator code).
  bool OfficePasswordOnly = false;

  // Sets the caption by the mode; call after IsFormAdmin is set (showEvent does it too).
  void applyMode();
  void CmdOkClick();
  // Shows the gate modally. The administrator gate of an office that has no administrator
  // code of its own is closed: it says so and is not shown.
  int exec() override;

  // Opens a new gate modally in front of the window.
  static void Guard(QWidget* destForm, bool isFormAdmin, QWidget* parent = nullptr);
  // Opens a new gate that takes the office's entry password only.
  static void GuardByOfficePassword(QWidget* destForm, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* label_;
  QLineEdit* textPass_;
};

}  // namespace gvia
