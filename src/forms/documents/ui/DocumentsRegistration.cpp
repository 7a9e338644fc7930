/*
 * Registers two window classes with the window registry, each under a string equal to its class
 * name.
 */
#include "forms/documents/ui/DocumentsRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "forms/documents/ui/FormFormsRTF.h"
#include "forms/documents/ui/FormRichTextMake.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterDocumentsWindows() {
  RegisterForm<FormFormsRTF>(u"FormFormsRTF"_s);
  RegisterForm<FormRichTextMake>(u"FormRichTextMake"_s);
}

}  // namespace gvia
