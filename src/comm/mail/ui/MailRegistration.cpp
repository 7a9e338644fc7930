/*
 * Ties each of the four mail windows to the name it is registered under, so the header of every
 * window class is needed here.
 */
#include "comm/mail/ui/MailRegistration.h"

#include "comm/mail/ui/FormHakama.h"
#include "comm/mail/ui/FormLishkaZeroMail.h"
#include "comm/mail/ui/FormMail.h"
#include "comm/mail/ui/FormOldMail.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterMailWindows() {
  RegisterForm<FormMail>(u"FormMail"_s);
  RegisterForm<FormOldMail>(u"FormOldMail"_s);
  RegisterForm<FormHakama>(u"FormHakama"_s);
  RegisterForm<FormLishkaZeroMail>(u"FormLishkaZeroMail"_s);
}

}  // namespace gvia
