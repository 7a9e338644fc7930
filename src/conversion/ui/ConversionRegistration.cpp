/*
 * Ties each conversion window class to a text key in the window registry, so that other code can
 * open it by that key; the key repeats the class name letter for letter.
 */
#include "conversion/ui/ConversionRegistration.h"

#include "conversion/ui/FormCopyMdbData.h"
#include "conversion/ui/FormFixDb.h"
#include "conversion/ui/FormImportRashotShedor.h"
#include "conversion/ui/FormZimrak.h"
#include "conversion/ui/FormZimrakBadPeolot.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterConversionWindows() {
  RegisterForm<FormFixDb>(u"FormFixDb"_s);
  RegisterForm<FormImportRashotShedor>(u"FormImportRashotShedor"_s);
  RegisterForm<FormCopyMdbData>(u"FormCopyMdbData"_s);
  RegisterForm<FormZimrak>(u"FormZimrak"_s);
  RegisterForm<FormZimrakBadPeolot>(u"FormZimrakBadPeolot"_s);
}

}  // namespace gvia
