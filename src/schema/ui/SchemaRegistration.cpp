#include "schema/ui/SchemaRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "schema/ui/FormFixProg.h"
#include "schema/ui/FormFixes.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterSchemaWindows() {
  // The fixes of one database, whose path is the text.
  RegisterForm<FormFixes>(u"FormFixes"_s, [](const WindowRequest& r) {
    FormFixes* fixes = formInstance<FormFixes>();
    fixes->LoadTable(r.text);
    return ShowWindow(fixes);
  });
  RegisterForm<FormFixProg>(u"FormFixProg"_s);
}

}  // namespace gvia
