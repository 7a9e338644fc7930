/*
 * Enters the bank report form in the window registry under its class name.
 */
#include "bank/arab/ui/ArabBankRegistration.h"

#include "bank/arab/ui/FormBankReport.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterArabBankWindows() { RegisterForm<FormBankReport>(u"FormBankReport"_s); }

}  // namespace gvia
