#include "diary/ui/DiaryRegistration.h"

#include "core/ui/WindowRegistry.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterDiaryWindows() {
  // The entry window: "new" is a new entry with no file.
  RegisterForm<FormDiary>(u"FormDiary"_s, [](const WindowRequest& r) -> QWidget* {
    OpenDiaryNew(r.caller);
    return loadedForm<FormDiary>();
  });
  RegisterForm<FormIndexDiary>(u"FormIndexDiary"_s, [](const WindowRequest& r) -> QWidget* {
    OpenDiaryIndex(r.caller);
    return loadedForm<FormIndexDiary>();
  });
  RegisterForm<FormRemind>(u"FormRemind"_s, [](const WindowRequest&) -> QWidget* {
    OpenDiaryList();
    return loadedForm<FormRemind>();
  });
  RegisterForm<FormTReminds>(u"FormTReminds"_s, [](const WindowRequest&) -> QWidget* {
    OpenExecRemindersReport();
    return loadedForm<FormTReminds>();
  });
}

}  // namespace gvia
