#pragma once

#include "comm/mail/ui/OfficeResetForm.h"

namespace gvia {

// "איפוס לישכה בעיקולים": starts an office's outgoing numbering again at 001 once its file 999
// was sent. It names what it will remove and asks first; it removes only the office's own rows
// and files (of the office's own senders) in the office's own folders. The reserved office 88
// removes the request files and archives of every office instead, and no rows.
class FormLishkaZeroAicol : public OfficeResetForm {
  Q_OBJECT
 public:
  explicit FormLishkaZeroAicol(QWidget* parent = nullptr);
  void CmdZero_Click() override;
};

}  // namespace gvia
