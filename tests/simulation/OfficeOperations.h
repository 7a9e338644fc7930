#pragma once

// The office's operations as commands of the simulation: each draws its values from what the
// model holds, makes the checks its window makes, calls the engine functions the window calls,
// and updates the model from the operation alone. After each step the office is compared with
// the model (officeDiffers).

#include <rapidcheck.h>
#include <rapidcheck/state.h>

#include <functional>
#include <memory>
#include <vector>

#include "SimulatedOffice.h"

namespace gvia::sim {

using Step = rc::state::Command<Model, Office>;
using StepPtr = std::shared_ptr<const Step>;
using Sequence = std::vector<StepPtr>;

// The generator of one step of any operation, for rc::state::check.
rc::Gen<StepPtr> anyStep(const Model& model);
// The steps of the Execution Office's side: its mail, its full dumps, a file's transfer.
rc::Gen<StepPtr> anyExecutionOfficeStep(const Model& model);

// Steps with their values given, for the sequences kept from the faults found.
StepPtr openFile(const QString& number, const QString& type, const QString& client, const QString& name);
StepPtr addDebtor(const QString& tik, const QString& name);
StepPtr deleteDebtor(const QString& tik, const QString& number);
StepPtr addPrincipal(const QString& tik, qint64 thousandths, const QString& kind = QStringLiteral("01"));
StepPtr addPayment(const QString& tik, qint64 thousandths, qint64 deposit, qint64 expenses, qint64 fee,
                   const QString& debtor = QStringLiteral("00"));
StepPtr addOpening(const QString& tik, qint64 attorneyFee, qint64 hozlpFee);
StepPtr addExpense(const QString& tik, qint64 thousandths, const QString& debtor = QStringLiteral("00"));
StepPtr updateAction(const QString& tik, const QString& number, qint64 thousandths, qint64 deposit = 0,
                     qint64 expenses = 0, qint64 fee = 0);
// A correction of a payment that also types a deposit part the payment did not bring.
StepPtr correctWithAPartNotBrought(const QString& tik, const QString& number, qint64 thousandths, qint64 deposit);
StepPtr deleteAction(const QString& tik, const QString& number);
StepPtr deleteFile(const QString& tik);
StepPtr changeType(const QString& tik, const QString& type);
StepPtr addReminder(const QString& tik);
StepPtr runRepairs();
StepPtr takeLaptopCopy();
StepPtr laptopPayment(const QString& tik, qint64 thousandths);
StepPtr copyBackFromLaptop();
StepPtr addCreditor(const QString& tik, const QString& name);
StepPtr deleteCreditor(const QString& tik, const QString& number);
// A principal revalued by its method (months for the compound methods), dated on the day given.
StepPtr addPrincipalByMethod(const QString& tik, qint64 thousandths, const QString& kind, int method, int months,
                             const QDate& date);
// The judgment window: the court-file number as typed, its month and year boxes, the judgment's date.
StepPtr setJudgment(const QString& tik, const QString& courtText, const QString& month, const QString& year,
                    const QDate& date);
// A payment of the card's whole debt on the file's last day from `from`, taken out again.
StepPtr payInFull(const QString& tik, const QDate& from);
// The merge of clients: `merged` into `into`.
StepPtr mergeClients(const QString& merged, const QString& into);

// One step as every operation runs it: the program's call (a refusal fails the sequence), then
// the model moved on by the same step, then the whole office checked against it.
void performAndCheck(const Model& m, const std::function<void()>& perform, const std::function<void(Model&)>& apply);

// Runs a kept sequence on a fresh office, checking after each step; the first difference fails.
void runKept(const Sequence& steps);

}  // namespace gvia::sim
