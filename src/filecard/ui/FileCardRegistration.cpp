#include "filecard/ui/FileCardRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "filecard/ui/FormQuery2.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterFileCardWindows() {
  // The card: "main" is the main menu's card of the current (or last) file, where a file of
  // type "00" opens the file form instead; otherwise the card of CurTikNum, without
  // revaluation, returning to the caller.
  RegisterForm<FormQuery2>(u"FormQuery2"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"main"_s) {
      switch (OpenFileCardFromMain(r.caller)) {
        case MainCardOpen::Opened:
          return loadedForm<FormQuery2>();
        case MainCardOpen::TypeZero:
          return WindowRegistry::open(u"FormFiles"_s, r.caller);
        case MainCardOpen::NoFiles:
          return nullptr;
      }
      return nullptr;
    }
    FormQuery2* card = formInstance<FormQuery2>();
    card->PvsForm = r.caller;
    card->Fill_Query(false);
    return ShowWindow(card);
  });
}

}  // namespace gvia
