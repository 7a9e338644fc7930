#pragma once

#include <QString>
#include <exception>
#include <functional>

#include "core/errors/GviaError.h"

namespace gvia {

// Where the reporter's roads lead. The program sets them when it starts; a test sets its own.
struct ErrorRoads {
  std::function<void()> restartStartup;      // retry after a lost data file: run start-up again
  std::function<void()> showFolderSettings;  // relocate the data folder
  std::function<void()> endProgram;          // a locked database ends the program
};
ErrorRoads& errorRoads();

// The common reporter. Cancels are silent; a lost file or folder offers to retry (start-up runs
// again) or to relocate the data folder; a database busy with another workstation's write says
// nothing was saved and what to do, and the program goes on; a locked database shows its advice
// and ends the program; the program's own (err::General) its sentence; else "שגיאה מספר: (n) - תאור: ...".
void ReportError(int number, const QString& description);
void ReportError(const GviaError& error);

// The box for a run-time error object: nothing for number 0.
void ShowErrObject(int number, const QString& description);

// Runs a window's handler and passes whatever it throws to the reporter (a standard
// exception as a general error). While another workstation's write keeps the database busy,
// the handler is run again under a waiting notice until it gets through, the user stops
// waiting or the longest wait passes. Returns true when the handler ran to its end.
bool runReported(const std::function<void()>& handler);

// The same for the save of a row the window holds: a refusal because the record was deleted or
// changed meanwhile at another workstation (err::RecordDeleted) is not reported but handed
// back, for the window to take the record in as it stands now and keep what was typed
// (TypedWork).
enum class SaveRun { Saved, Failed, RecordChanged };
SaveRun runHeldSave(const std::function<void()>& handler);

}  // namespace gvia
