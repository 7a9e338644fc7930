#include "finance/ui/FinanceWindows.h"

#include <QWidget>

#include "core/context/AppContext.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "files/ui/FileLinks.h"
#include "finance/ui/FormKranot.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

bool isOrdinaryFile() {
  const int type = int(leadingValue(ctx().file.CurSogTik));
  return type >= 2 && type <= 6;
}

bool handles(const QString& tag) { return tag == u"kranot"_s && isOrdinaryFile(); }

}  // namespace

void OpenKranotForNew(QWidget* caller, const QString& typeName) {
  formInstance<FormKranot>()->OpenForNew(caller, typeName);
}

void ConnectFinanceWindows() {
  FileLinks& links = fileLinks();
  auto previousOpen = links.openGuidedStep;
  auto previousReady = links.guidedStepReady;
  links.openGuidedStep = [previousOpen](QWidget* caller, const QString& tag, const QString& typeName,
                                        const QString& proposedNumber) {
    if (handles(tag)) {
      OpenKranotForNew(caller, typeName);
      return;
    }
    if (previousOpen) previousOpen(caller, tag, typeName, proposedNumber);
  };
  links.guidedStepReady = [previousOpen, previousReady](const QString& tag) {
    if (handles(tag)) return true;
    if (!previousOpen) return false;
    return !previousReady || previousReady(tag);
  };
}

}  // namespace gvia
