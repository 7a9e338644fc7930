#include "shell/ui/MainMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "core/ui/FormInstance.h"
#include "shell/ui/MDIFormMain.h"

namespace gvia {

namespace {

QMenu* topMenu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QAction* item(QMenu* menu, const QString& name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

}  // namespace

void BuildMainMenus(MDIFormMain* window) {
  QMenuBar* bar = window->menuBar();
  topMenu(bar, QStringLiteral("File"), QStringLiteral("&תיק"));
  topMenu(bar, QStringLiteral("Query"), QStringLiteral("&שאילתא"));
  topMenu(bar, QStringLiteral("Indexes"), QStringLiteral("&אינדיקסים"));
  topMenu(bar, QStringLiteral("Docs"), QStringLiteral("&טפסים"));
  topMenu(bar, QStringLiteral("Reports"), QStringLiteral("&דוחות"));
  QMenu* diary = topMenu(bar, QStringLiteral("Diary"), QStringLiteral("&יומן"));
  topMenu(bar, QStringLiteral("Programs"), QStringLiteral("תוכניות עז&ר"));
  QMenu* system = topMenu(bar, QStringLiteral("System"), QStringLiteral("&מערכת"));
  topMenu(bar, QStringLiteral("Tekshoret"), QStringLiteral("ת&קשורת"));
  topMenu(bar, QStringLiteral("Account"), QStringLiteral("&הנה\"ח"));
  topMenu(bar, QStringLiteral("Help"), QStringLiteral("&עזרה"));

  QAction* enabled = item(diary, QStringLiteral("DiaryEnabled"), QStringLiteral("אפשר/בטל תזכורות"));
  enabled->setCheckable(true);
  enabled->setChecked(true);

  QAction* date = item(system, QStringLiteral("CSystemDate"), QStringLiteral("שינוי תאריך"));
  QObject::connect(date, &QAction::triggered, window, &MDIFormMain::ChangeWorkDate);
}

}  // namespace gvia
