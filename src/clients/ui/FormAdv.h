#pragma once

#include "clients/ui/PersonEntryForm.h"

namespace gvia {

// The lawyer entry form ("עו\"ד"): adds, updates and deletes one lawyer of ADVOCATE by its own
// mode. Leaving the number box switches to the lawyer of that number or to a new one. When it
// closes, however it closes, it hands the lawyer back to the window that opened it.
class FormAdv : public PersonEntryForm {
  Q_OBJECT
 public:
  explicit FormAdv(QWidget* parent = nullptr);

  // The main window's "עורכי דין" item (withCaption) and its toolbar entry: a new lawyer with
  // the next number.
  static FormAdv* OpenNewFromMain(QWidget* mainWindow, bool withCaption);

  void CmdOkClick() override;
  void CmdDelClick() override;
  // A lookup's add (the file window's lawyer box) is titled as an add, whatever the form
  // showed before.
  void presetLookupAdd(const QString& number) override;

 protected:
  void personShown() override;
  void numberLeft() override;
  void openPersonIndex(bool fromToolbar) override;
  QString addAnew() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // At OK: a licence box left blank asks whether to save the lawyer without one (No puts the
  // focus on the box and saves nothing); a licence of zeros is refused.
  bool licenceHolds();
  // The note beside the licence box, shown while a stored lawyer is shown without a licence.
  void showLicenceNote();
};

}  // namespace gvia
