#pragma once

#include "core/data/Database.h"
#include "core/ui/Pickers.h"

class QLabel;
class QPushButton;

namespace gvia {

class MaskEdBox;

// Adds the price index of a month or changes the value of one: a dialog of the code-tables
// editor, which it leaves standing on the row written. Its mode, the price-index database and
// the row an update writes are its own, set as the editor opens it: another dialog or picker
// opened meanwhile never changes where its OK goes.
class FormMadadim : public PickerForm {
  Q_OBJECT
 public:
  explicit FormMadadim(QWidget* parent = nullptr);

  MaskEdBox* MaskEdBoxMadad[3];  // year, month, value
  QLabel* LabelLastMadad;
  QLabel* LabelStatus;
  QPushButton* CmdOk;
  QPushButton* CmdCancel;

  // A new month for the database given; or the value of a stored row (as read), shown in the
  // editor's table of that index.
  void openToAdd(const QString& madadPath);
  void openToUpdate(const QString& madadPath, const HeldRow& row, int editorTable);
  // "Add", "Update", or empty before it is opened.
  QString mode() const { return mode_; }

  void CmdOkClick();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QString mode_;
  QString path_;
  HeldRow row_;
  int editorTable_ = -1;
};

}  // namespace gvia
