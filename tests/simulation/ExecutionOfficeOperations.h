#pragma once

// Steps of the Execution Office's side with their values given, for the sequences kept from the
// faults found.

#include <QString>
#include <QStringList>

#include "OfficeOperations.h"

namespace gvia::sim {

// A mail file of the execution office (two digits) bringing one new execution file of the kind,
// its creditor ("LNAME|FNAME|ID") and debtors ("LNAME|FNAME"), and its movements, each
// "yyyy-MM-dd|code|D or C|agorot".
StepPtr takeInMailFile(const QString& office, const QString& number, const QString& kind, const QString& creditor,
                       const QStringList& debtors, const QStringList& movements = {});
StepPtr transferExecutionFile(const QString& number);
StepPtr sendOpeningRequest(const QString& tik);
// A Zimrak export file of layout A: its five-digit number, type letter, creditor, debtor and
// principal sums (agorot), without an account.
StepPtr importZimrakFile(const QString& number, const QString& typeLetter, const QString& creditor,
                         const QString& debtor, const QList<qint64>& principals);

}  // namespace gvia::sim
