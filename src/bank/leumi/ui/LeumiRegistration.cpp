/*
 * Passes five form classes to RegisterForm, each under a text key spelled exactly like its class;
 * the key is a separate literal, so a renamed class needs its key changed by hand.
 */
#include "bank/leumi/ui/LeumiRegistration.h"

#include "bank/leumi/ui/FormAdvBankRecv.h"
#include "bank/leumi/ui/FormAdvBankSend.h"
#include "bank/leumi/ui/FormAdvBnk.h"
#include "bank/leumi/ui/FormBankTiks.h"
#include "bank/leumi/ui/FormSwitchToBank.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterLeumiWindows() {
  RegisterForm<FormAdvBankSend>(u"FormAdvBankSend"_s);
  RegisterForm<FormAdvBnk>(u"FormAdvBnk"_s);
  RegisterForm<FormSwitchToBank>(u"FormSwitchToBank"_s);
  RegisterForm<FormAdvBankRecv>(u"FormAdvBankRecv"_s);
  RegisterForm<FormBankTiks>(u"FormBankTiks"_s);
}

}  // namespace gvia
