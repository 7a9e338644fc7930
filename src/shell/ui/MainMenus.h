#pragma once

#include <QString>

class QMenuBar;
class QMainWindow;

namespace gvia {

class MDIFormMain;

// Builds the main window's menu bar: every item carries its name as its object name, so
// commands and tests find it. Items whose window is not part of the program yet are shown
// disabled.
void BuildMainMenus(MDIFormMain* window);

}  // namespace gvia
