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
  // The index; in the "day" mode for the one day that is the value (the calendar's choice).
  RegisterForm<FormIndexDiary>(u"FormIndexDiary"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"day"_s) {
      OpenDiaryIndexForDay(r.value.toDate(), r.caller);
      return loadedForm<FormIndexDiary>();
    }
    OpenDiaryIndex(r.caller);
    return loadedForm<FormIndexDiary>();
  });
  // The list of due reminders; in the "due" mode the notice of as many due reminders as the
  // value, which the main window's check shows.
  RegisterForm<FormRemind>(u"FormRemind"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"due"_s) {
      ShowDueDiaryNotice(r.value.toInt());
      return loadedForm<FormRemind>();
    }
    OpenDiaryList();
    return loadedForm<FormRemind>();
  });
  // The report of execution-office reminders; in the "due" mode the list of the due rows given
  // as the row, which the main window's check shows.
  RegisterForm<FormTReminds>(u"FormTReminds"_s, [](const WindowRequest& r) -> QWidget* {
    if (r.mode == u"due"_s && r.row) {
      ShowDueExecReminders(*r.row);
      return loadedForm<FormTReminds>();
    }
    OpenExecRemindersReport();
    return loadedForm<FormTReminds>();
  });
}

}  // namespace gvia
