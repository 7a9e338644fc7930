#include "clients/ui/ClientsRegistration.h"

#include "clients/ui/FormAdv.h"
#include "clients/ui/FormIndexAdv.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterClientsWindows() {
  // The lawyer entry form from the menu: a new lawyer, with the menu's caption.
  RegisterForm<FormAdv>(u"FormAdv"_s, [](const WindowRequest& r) -> QWidget* {
    return FormAdv::OpenNewFromMain(r.caller, true);
  });
  RegisterForm<FormIndexAdv>(u"FormIndexAdv"_s, [](const WindowRequest& r) -> QWidget* {
    return FormIndexAdv::OpenFromMain(r.caller);
  });
  // The client index for one of its uses (LakohFunction), given as the mode.
  RegisterForm<FormIndexLakoh>(u"FormIndexLakoh"_s, [](const WindowRequest& r) -> QWidget* {
    return FormIndexLakoh::OpenFromMain(r.caller, r.mode);
  });
  RegisterForm<FormLakohot>(u"FormLakohot"_s,
                            [](const WindowRequest&) -> QWidget* { return FormLakohot::OpenFromMain(); });
  RegisterForm<FormPhoneBook>(u"FormPhoneBook"_s,
                              [](const WindowRequest&) -> QWidget* { return FormPhoneBook::OpenFromMain(); });
}

}  // namespace gvia
