#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "core/ui/TypedWork.h"
#include "shell/Workstations.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace gvia {

class FormAimdot;

// "הוספת/עדכון עמדת משתמש": edits the workstation it was opened for. The stored password is
// never shown: the password box starts empty, typing in it sets a new password (F11 shows
// what is typed, F12 hides it again), an empty box keeps the stored one, and "ללא סיסמה"
// removes it. The number box cannot move the details onto another workstation. OK writes only
// over the workstation as the dialog read it: changed meanwhile at another workstation, it is
// taken in as it stands now with what was typed kept, and the next OK saves.
class FormAimdaAddUp : public QWidget {
  Q_OBJECT

 public:
  explicit FormAimdaAddUp(QWidget* parent = nullptr);

  QPointer<FormAimdot> PvsForm;

  // Fills the dialog from a workstation.
  void GetFields(const Workstation& workstation);
  // Writes the dialog over the workstation it was opened for and saves it.
  WorkstationSave SetFields();
  void CmdOkClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void showWorkstation(const Workstation& workstation);
  void keepTypedWorkstation();

  std::array<QLineEdit*, 7> textYes_{};
  QRadioButton* optionMenahil_;
  QRadioButton* optionRagil_;
  QCheckBox* checkClearPass_;
  Workstation opened_;
  TypedWork typed_;
};

}  // namespace gvia
