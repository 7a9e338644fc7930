/*
 * Registers the window FormBankHapoalem in the window registry under its class name as text.
 */
#include "bank/hapoalim/ui/HapoalimRegistration.h"

#include "bank/hapoalim/ui/FormBankHapoalem.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterHapoalimWindows() { RegisterForm<FormBankHapoalem>(u"FormBankHapoalem"_s); }

}  // namespace gvia
