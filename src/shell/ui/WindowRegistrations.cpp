/*
 * Calls one registration function for each part of the program, so the window registry is filled
 * from a single list. The calls stand in the same order as the includes above, which makes a
 * missing one easy to spot. A new part needs both its include and its call here.
 */
#include "shell/ui/WindowRegistrations.h"

#include "bank/arab/ui/ArabBankRegistration.h"
#include "bank/hapoalim/ui/HapoalimRegistration.h"
#include "bank/leumi/ui/LeumiRegistration.h"
#include "clients/ui/ClientsRegistration.h"
#include "comm/files/ui/KontFilesRegistration.h"
#include "comm/mail/ui/MailRegistration.h"
#include "comm/transmit/ui/TransmitRegistration.h"
#include "conversion/ui/ConversionRegistration.h"
#include "diary/ui/DiaryRegistration.h"
#include "filecard/ui/FileCardRegistration.h"
#include "files/ui/FilesRegistration.h"
#include "forms/documents/ui/DocumentsRegistration.h"
#include "forms/requests/ui/RequestsRegistration.h"
#include "parties/ui/PartiesRegistration.h"
#include "reference/ui/ReferenceRegistration.h"
#include "reports/comm/ui/CommReportsRegistration.h"
#include "reports/internal/ui/InternalReportsRegistration.h"
#include "revaluation/ui/RevaluationRegistration.h"
#include "schema/ui/SchemaRegistration.h"
#include "shell/ui/ShellRegistration.h"

namespace gvia {

// The parts are called by name rather than registering themselves through static objects, so the
// moment and the order are fixed by this function. No result is checked: an exception from one
// call would leave the parts after it unregistered.
void RegisterAllWindows() {
  RegisterArabBankWindows();
  RegisterHapoalimWindows();
  RegisterLeumiWindows();
  RegisterClientsWindows();
  RegisterKontFilesWindows();
  RegisterMailWindows();
  RegisterTransmitWindows();
  RegisterConversionWindows();
  RegisterDiaryWindows();
  RegisterFileCardWindows();
  RegisterFilesWindows();
  RegisterDocumentsWindows();
  RegisterRequestsWindows();
  RegisterPartiesWindows();
  RegisterReferenceWindows();
  RegisterCommReportsWindows();
  RegisterInternalReportsWindows();
  RegisterRevaluationWindows();
  RegisterSchemaWindows();
  RegisterShellWindows();
}

}  // namespace gvia
