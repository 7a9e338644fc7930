/*
 * Keeps the one PartyWindows object the program shares, and registers the guided steps that open
 * the creditor or debtor entry form.
 */
#include "parties/ui/PartyWindows.h"

#include "core/ui/FormInstance.h"
#include "files/ui/FileLinks.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"

namespace gvia {

using namespace Qt::StringLiterals;

PartyWindows& partyWindows() {
  // Made on the first call. showFileCard has to be set before a search form is built, as the form
  // reads it then to enable CmdOk.
  static PartyWindows windows;
  return windows;
}

void ConnectPartyWindows() {
  AddGuidedSteps([](const QString& tag) { return tag == u"zocim"_s || tag == u"hiavim"_s; },
                 [](QWidget* caller, const QString& tag, const QString&, const QString&) {
                   PartyEntryForm* form = tag == u"zocim"_s ? static_cast<PartyEntryForm*>(formInstance<FormZocim>())
                                                            : formInstance<FormHiavim>();
                   form->OpenForNewParty(caller);
                   form->raise();
                   form->activateWindow();
                 });
}

}  // namespace gvia
