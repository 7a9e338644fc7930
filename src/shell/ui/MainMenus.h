#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace gvia {

class MDIFormMain;
class MainCommands;

// What a menu item is.
enum class MenuKind {
  TopMenu,      // a menu of the menu bar
  Submenu,      // a menu inside a menu
  Separator,    // "-"
  Command,      // runs its command
  Inert,        // has nothing to do yet: present and disabled
  SwitchedOff,  // present and disabled from the start, whatever it would do
  NotBuilt,     // its window belongs to a part of the program not built yet: disabled
  BarItem,      // an item of the menu bar that is not a menu (the divider, the toolbar switch)
};

using MenuCommand = std::function<void(MainCommands&)>;

// One item of the menu tree, one line each in the declaration: its name (the object name of
// its action, empty for separators), the menu that holds it, its caption, what it is, its
// command, and the window it opens or waits for.
struct MenuItemDecl {
  QString name;
  QString parent;
  QString caption;
  MenuKind kind = MenuKind::Command;
  MenuCommand command;
  QString window;      // the object name of the window the item opens (or would open)
  bool gated = false;  // opened through the administrator gate
};

// The whole menu tree in order: each menu's items follow their menu's line.
const QList<MenuItemDecl>& mainMenuItems();

// Builds the main window's menu bar from the tree and the toolbar under it, and the commands
// object behind them. Every item carries its name as its object name.
void BuildMainMenus(MDIFormMain* window);

// Enables or disables the toolbar and the eleven menus from "File" to "Help" together; the
// divider and the toolbar switch stay as they are.
void Tool_Menu(MDIFormMain* window, bool enabled);

// The tag of each toolbar button in order, and the top menu it drops ("" for the exit button).
struct ToolbarButtonDecl {
  QString caption;
  QString tag;
  QString menu;
};
const QList<ToolbarButtonDecl>& mainToolbarButtons();

}  // namespace gvia
