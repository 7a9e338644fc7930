#include "diary/ui/DiaryRegistration.h"

#include <QTime>

#include "core/ui/WindowRegistry.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterDiaryWindows() {
  // The entry window: a new entry for the file whose number is the text, or with no file.
  RegisterForm<FormDiary>(u"FormDiary"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.text.isEmpty()) {
      OpenDiaryNew(r.caller);
      return loadedForm<FormDiary>();
    }
    FormDiary* diary = formInstance<FormDiary>();
    diary->PvsForm = r.caller;
    diary->openForAdd(r.text, QTime::currentTime());
    return diary;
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
