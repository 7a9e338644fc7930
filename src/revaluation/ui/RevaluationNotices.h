#pragma once

#include <QList>

#include "revaluation/RevaluationCore.h"

namespace gvia {

// Lets the revaluation engine's zero-index warning reach the user: the exclamation box
// "מדדים שגויים" through the shared message parts. Installing it again changes nothing.
void InstallZeroIndexWarning();

// Tells the user, in one exclamation box, what the revalued figures just shown lack: days that
// no court-interest period covers, a price index of 0. Nothing when there is nothing to tell.
void ShowRevaluationWarnings(const QList<RevaluationWarning>& warnings);

}  // namespace gvia
