#include "files/ui/FileLinks.h"

#include <QPointer>
#include <QWidget>

#include "core/context/AppContext.h"
#include "core/ui/WindowRegistry.h"

namespace gvia {

using namespace Qt::StringLiterals;

FileLinks& fileLinks() {
  static FileLinks links;
  return links;
}

void LeaveDeletedFile(const QString& tikNum, QWidget* deleting) {
  const QString current = ctx().file.CurTikNum;
  // A window closed here that the card opened reloads the card for the file the card shows; the
  // current file, meanwhile, is the one deleted.
  ctx().file.CurTikNum = tikNum;
  // Each window is held by a guard before any is closed: a window that closes may take others
  // with it, and a pointer to one of them would then point at nothing.
  QList<QPointer<QWidget>> windows;
  for (QWidget* window : WindowsOfFile(tikNum)) windows << window;
  for (const QPointer<QWidget>& window : windows)
    if (window && window != deleting && window->objectName() != u"FormQuery2"_s) window->close();
  // The card still showing the file (not reloaded above) loads again and shows it gone.
  for (QWidget* window : WindowsOfFile(tikNum))
    if (window != deleting && window->objectName() == u"FormQuery2"_s && fileLinks().reloadFileCard) {
      ctx().file.CurTikNum = tikNum;
      fileLinks().reloadFileCard(window);
    }
  // Another file that was current stays current.
  ctx().file.CurTikNum = current == tikNum ? u"000000"_s : current;
}

void AddGuidedSteps(std::function<bool(const QString& tag)> handles, GuidedStepOpener open) {
  FileLinks& links = fileLinks();
  auto previousOpen = links.openGuidedStep;
  auto previousReady = links.guidedStepReady;
  links.openGuidedStep = [handles, open, previousOpen](QWidget* caller, const QString& tag,
                                                        const QString& typeName, const QString& number) {
    if (handles(tag))
      open(caller, tag, typeName, number);
    else if (previousOpen)
      previousOpen(caller, tag, typeName, number);
  };
  links.guidedStepReady = [handles, previousOpen, previousReady](const QString& tag) {
    if (handles(tag)) return true;
    if (!previousOpen) return false;
    return !previousReady || previousReady(tag);
  };
}

}  // namespace gvia
