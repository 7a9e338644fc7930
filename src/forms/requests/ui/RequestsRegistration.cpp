#include "forms/requests/ui/RequestsRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/FormTfasimToMany.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterRequestsWindows() {
  // The chooser of request forms for a file number (the text); with none it keeps the file
  // its load found.
  RegisterForm<FormTfasim>(u"FormTfasim"_s, [](const WindowRequest& r) {
    FormTfasim* form = formInstance<FormTfasim>();
    form->OpenFor(r.caller, r.text);
    return form;
  });
  RegisterForm<FormTfasimToMany>(u"FormTfasimToMany"_s);
}

}  // namespace gvia
