/*
 * Registers the transmit windows by name so that they can be opened through a window request.
 * Three use the default registration, and FormAicol supplies its own opener because one form
 * serves two modes.
 */
#include "comm/transmit/ui/TransmitRegistration.h"

#include "comm/transmit/ui/FormAicol.h"
#include "comm/transmit/ui/FormAicolSend.h"
#include "comm/transmit/ui/FormLishkaZeroAicol.h"
#include "comm/transmit/ui/FormShedorToHozlp.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterTransmitWindows() {
  RegisterForm<FormShedorToHozlp>(u"FormShedorToHozlp"_s);
  // The attachment window for one file, or ("many") for many.
  RegisterForm<FormAicol>(u"FormAicol"_s, [](const WindowRequest& r) {
    FormAicol* form = formInstance<FormAicol>();
    // The mode is set on each request before the form is shown, so none carries over from an
    // earlier one; anything but "many" means one file.
    if (r.mode == u"many"_s)
      form->SetManyMode();
    else
      form->SetOneFileMode();
    return ShowWindow(form);
  });
  RegisterForm<FormAicolSend>(u"FormAicolSend"_s);
  RegisterForm<FormLishkaZeroAicol>(u"FormLishkaZeroAicol"_s);
}

}  // namespace gvia
