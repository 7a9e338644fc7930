#pragma once

#include "comm/mail/ui/OfficeResetForm.h"

namespace gvia {

// Starts an office's incoming mail numbering again at 001 once its file 999 was taken in:
// removes the office's received-files rows, optionally its events and its mail files in the
// mail folders. The reserved office number 99 clears the mail files of every office instead.
class FormLishkaZeroMail : public OfficeResetForm {
  Q_OBJECT
 public:
  explicit FormLishkaZeroMail(QWidget* parent = nullptr);
  void CmdZero_Click() override;
};

}  // namespace gvia
