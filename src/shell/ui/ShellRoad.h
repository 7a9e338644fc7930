#pragma once

#include <functional>

namespace gvia {

// The start-up procedure: prepares the workstation's own database, reads its folder settings,
// derives every data path and shows the first window (folder settings, the first-run office
// user, or the login). Run when the program starts and again on the error reporter's retry.
void Main();

// Ends the program: every window closes at once without further questions.
void EndProgram();
// True once EndProgram has started; windows then close without asking.
bool programEnding();

// Tests replace the end of the program with their own step.
void setEndProgramHook(std::function<void()> hook);

}  // namespace gvia
