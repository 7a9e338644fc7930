#include "files/ui/FileLinks.h"

namespace gvia {

FileLinks& fileLinks() {
  static FileLinks links;
  return links;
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
