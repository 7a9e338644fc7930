#include "parties/ui/PartiesRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "parties/ui/PartySearchForm.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterPartiesWindows() {
  RegisterForm<FormIndexZocim>(u"FormIndexZocim"_s, [](const WindowRequest& r) {
    FormIndexZocim* index = formInstance<FormIndexZocim>();
    ShowWindow(index);
    index->PvsForm = r.caller;
    return index;
  });
  RegisterForm<FormIndexHiavim>(u"FormIndexHiavim"_s, [](const WindowRequest& r) {
    FormIndexHiavim* index = formInstance<FormIndexHiavim>();
    ShowWindow(index);
    index->PvsForm = r.caller;
    return index;
  });
}

}  // namespace gvia
