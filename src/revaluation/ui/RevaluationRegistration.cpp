#include "revaluation/ui/RevaluationRegistration.h"

#include <QComboBox>
#include <QTimer>

#include "core/ui/WindowRegistry.h"
#include "revaluation/ui/FormSherokh.h"

namespace gvia {

using namespace Qt::StringLiterals;

void RegisterRevaluationWindows() {
  // The revaluation calculator starts on its first kind of calculation, its clock running.
  RegisterForm<FormSherokh>(u"FormSherokh"_s, [](const WindowRequest&) {
    FormSherokh* calculator = formInstance<FormSherokh>();
    ShowWindow(calculator);
    calculator->ComboHeshov->setCurrentIndex(0);
    calculator->ComboHeshovClick(0);
    calculator->Timer1->start();
    return calculator;
  });
}

}  // namespace gvia
