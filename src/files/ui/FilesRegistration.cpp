#include "files/ui/FilesRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "files/ui/FormChangeData.h"
#include "files/ui/FormDelTikimPnemi.h"
#include "files/ui/FormFiles.h"
#include "files/ui/FormIndexFiles.h"
#include "files/ui/FormReplaceTikimLakoh.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterFilesWindows() {
  // The file form: "new" opens it for a new file; otherwise it asks for an existing one (and
  // returns nullptr when none was opened).
  RegisterForm<FormFiles>(u"FormFiles"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"new"_s) return FormFiles::OpenNewFile(r.caller);
    return FormFiles::OpenExistingFile(r.caller, r.mode == u"named"_s) ? loadedForm<FormFiles>() : nullptr;
  });
  RegisterForm<FormIndexFiles>(u"FormIndexFiles"_s, [](const WindowRequest& r) -> QWidget* {
    return FormIndexFiles::OpenFromMain(r.caller);
  });
  RegisterForm<FormReplaceTikimLakoh>(u"FormReplaceTikimLakoh"_s);
  RegisterForm<FormDelTikimPnemi>(u"FormDelTikimPnemi"_s);
  RegisterForm<FormChangeData>(u"FormChangeData"_s);
}

}  // namespace gvia
