#pragma once

#include "clients/ui/PersonIndexForm.h"

namespace gvia {

// The lawyer search ("חיפוש עורך דין") over ADVOCATE. Every choice makes the lawyer current
// (CurAodNum); the lawyer goes to the lawyer box of the opener, loads into the lawyer entry form,
// or, from the main window, opens the letterhead editor.
class FormIndexAdv : public PersonIndexForm {
  Q_OBJECT
 public:
  explicit FormIndexAdv(QWidget* parent = nullptr);

  // The main window's lawyer index, letterhead item and toolbar entry.
  static FormIndexAdv* OpenFromMain(QWidget* mainWindow);

 protected:
  bool routeChoice(Recordset& row) override;
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace gvia
