#pragma once

// The revaluation calculator typed for a file's principal, beside the file card.

#include "OfficeOperations.h"

namespace gvia::sim {

rc::Gen<StepPtr> anyCalculatorStep(const Model& m);

}  // namespace gvia::sim
