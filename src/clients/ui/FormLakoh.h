#pragma once

#include "clients/ui/PersonEntryForm.h"

namespace gvia {

// The client entry form ("קליטת/עדכון לקוח"): adds, updates and deletes one row of LAKOH, a
// client (LakohKind 0) or a phone-book contact (1), by its own mode. After a save it hands
// the client back to the window that opened it (PvsForm).
class FormLakoh : public PersonEntryForm {
  Q_OBJECT
 public:
  explicit FormLakoh(QWidget* parent = nullptr);

  int LakohKind = 0;

  // The main window's new-client item: the number after the last one of the table.
  static FormLakoh* OpenNewFromMain(QWidget* mainWindow);

  // The kind follows the row as well.
  void GetFields(const Recordset& row) override;
  PersonValues PutFields() const override;
  // A lookup's add (the file window's client box) adds a client, whatever the form showed
  // before (a phone-book contact among them).
  void presetLookupAdd(const QString& number) override;
  void CmdOkClick() override;
  void CmdDelClick() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void numberLeft() override;
  void openPersonIndex(bool fromToolbar) override;
  QString addAnew() override;

 private:
  void handBack();
  void openMikudList();
};

}  // namespace gvia
