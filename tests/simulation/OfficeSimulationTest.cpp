// The simulated office: seeded sequences of the office's own operations over every file type,
// the stored data and every figure checked after each step against a model of what was done.
// CI runs a fixed set of seeds; scripts/simulate.sh runs one seed as long as asked
// (GVIA_SIM_SEED, GVIA_SIM_COUNT).

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>

#include "ImportOperations.h"
#include "KeptSequences.h"
#include "OfficeOperations.h"
#include "TestSupport.h"

namespace gvia::sim {
namespace {

using namespace Qt::StringLiterals;

// Runs `count` sequences of up to `steps` steps from the seed, each after the step `first` draws
// (on a fresh office, none); the failure (shrunk to its shortest sequence, printed step by step
// in the office's words) fails the test.
void simulate(std::uint64_t seed, int count, int steps, const std::function<StepPtr()>& first = {}) {
  std::cerr << "simulated office: seed " << seed << ", " << count << " sequences of up to " << steps << " steps\n";
  rc::detail::TestParams params;
  params.seed = seed;
  params.maxSuccess = count;
  params.maxSize = steps;
  rc::detail::TestMetadata metadata;
  metadata.id = "simulated office";
  metadata.description = metadata.id;
  const long stepsBefore = runCounts().steps;
  int sequences = 0;
  const auto result = rc::detail::checkTestable(
      [&] {
        Office office;
        Model model;
        if (first) {
          const StepPtr older = first();
          older->run(model, office);
          older->apply(model);
        }
        rc::state::check(model, office, [](const Model& m) { return anyStep(m); });
        ++sequences;
      },
      metadata, params);
  rc::detail::printResultMessage(result, std::cerr);
  std::cerr << "\n";
  rc::detail::SuccessResult passed{};
  rc::detail::FailureResult failed{};
  const int done = result.match(passed) ? passed.numSuccess : result.match(failed) ? failed.numSuccess : 0;
  std::cerr << "simulated office: seed " << seed << ": "
            << (result.template is<rc::detail::SuccessResult>() ? "passed " : "failed after ")
            << done << " sequences; steps run " << runCounts().steps - stepsBefore
            << "\n";
  EXPECT_TRUE(result.template is<rc::detail::SuccessResult>()) << "seed " << seed << " (see the sequence above)";
}

int envNumber(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// The fixed seeds of every CI run, each a bounded number of sequences.
TEST(OfficeSimulation, SequencesOfTheOfficesOperationsKeepItsDataAndFigures) {
  if (const char* seed = std::getenv("GVIA_SIM_SEED"); seed && *seed) {
    simulate(std::strtoull(seed, nullptr, 10), envNumber("GVIA_SIM_COUNT", 100), envNumber("GVIA_SIM_STEPS", 50));
    return;
  }
  for (const std::uint64_t seed : {20261225ull, 1403ull, 77ull})
    simulate(seed, envNumber("GVIA_SIM_COUNT", 80), envNumber("GVIA_SIM_STEPS", 50));
}

// The same over an older office's data: a DOS edition's office folder converted first.
TEST(OfficeSimulation, SequencesOverAnOlderOfficesConvertedDataKeepItsDataAndFigures) {
  if (const char* seed = std::getenv("GVIA_SIM_SEED"); seed && *seed) {
    simulate(std::strtoull(seed, nullptr, 10), envNumber("GVIA_SIM_COUNT", 100), envNumber("GVIA_SIM_STEPS", 50),
             [] { return *anyOlderOffice(); });
    return;
  }
  simulate(1999ull, envNumber("GVIA_SIM_COUNT", 80) / 5, envNumber("GVIA_SIM_STEPS", 50),
           [] { return *anyOlderOffice(); });
}

TEST(OfficeSimulation, KeptSequencesHold) {
  const QString client;  // a new client
  const KeptCase cases[] = {
      {"a payment split and corrected on every type",
       {openFile(u"1"_s, u"03"_s, client, u"כהן|דוד"_s), addDebtor(u"000001"_s, u"לוי|שרה"_s),
        addPrincipal(u"000001"_s, 1000000), addPayment(u"000001"_s, 300000, 100000, 100000, 100000, u"01"_s),
        updateAction(u"000001"_s, u"00001"_s, 150000, 50000, 50000, 50000), deleteAction(u"000001"_s, u"00001"_s)}},
      {"a deleted file's number given to a new file",
       {openFile(u"5"_s, u"01"_s, client, u"כהן|דוד"_s), addPrincipal(u"000005"_s, 250000),
        addOpening(u"000005"_s, 120000, 45000), addReminder(u"000005"_s), deleteFile(u"000005"_s),
        openFile(u"000005"_s, u"77"_s, u"000001"_s, {}), addOpening(u"000005"_s, 1000, 2000)}},
      {"a payment recorded twice, taken out once by the repair of repeated actions",
       {openFile(u"2"_s, u"77"_s, client, u"לוי|שרה"_s), addPrincipal(u"000002"_s, 500000),
        addPayment(u"000002"_s, 100000, 40000, 30000, 30000), addPayment(u"000002"_s, 100000, 40000, 30000, 30000),
        addExpense(u"000002"_s, -12345), runRepairs()}},
      {"refusals leave the office as it was: a second opening, a part a payment did not bring",
       {openFile(u"000004"_s, u"08"_s, client, u"O’Brien|Kate"_s), addOpening(u"000004"_s, 1000, 1000),
        addOpening(u"000004"_s, 5000, 5000), addPayment(u"000004"_s, 99999, 0, 0, 0),
        correctWithAPartNotBrought(u"000004"_s, u"00004"_s, 99999, 50000)}},
      {"a reversed payment paid off with the whole debt the card shows leaves nothing on a later date",
       {openFile(u"6"_s, u"03"_s, client, u"כהן|דוד"_s), addPayment(u"000006"_s, -200000, 0, 0, 0),
        payInFull(u"000006"_s, QDate(2021, 12, 31))}},
      {"an expense corrected down and then the whole debt paid leaves nothing on a later date",
       {openFile(u"7"_s, u"77"_s, client, u"O’Brien|Kate"_s), addPrincipal(u"000007"_s, 1000000),
        addExpense(u"000007"_s, 50000), addExpense(u"000007"_s, -20000), payInFull(u"000007"_s, QDate(2023, 1, 31))}},
      {"a balance of delayed wages printed to the agora as the card rounds it",
       {openFile(u"2"_s, u"02"_s, client, u"כהן|דוד"_s),
        addPrincipalByMethod(u"000002"_s, 1010, u"01"_s, 1, 0, QDate(2022, 3, 7)),
        addPrincipalByMethod(u"000002"_s, 128010, u"01"_s, 1, 0, QDate(2023, 1, 9))}},
  };
  for (const KeptCase& c : cases) runKeptCase(c);
}

// A laptop copy taken, a payment of 1,000.00 corrected at the office to 100.00 and one of 250.00
// typed on the laptop: the copy back brings the laptop's 250.00 alone, not the 1,000.00 again as
// a new payment (the card's payments 1,350.00 for 350.00, when the copy knew an action only by
// its file, code, debtor, date and sum).
TEST(OfficeSimulation, CopyOfActionsBringsBackNoCorrectedAction) {
  runKeptCase({"a payment corrected at the office after a laptop copy is not brought back by the copy of actions",
           {openFile(u"3"_s, u"02"_s, QString(), u"כהן|דוד"_s), addPayment(u"000003"_s, 1000000, 0, 0, 0),
            takeLaptopCopy(), laptopPayment(u"000003"_s, 250000), updateAction(u"000003"_s, u"00001"_s, 100000),
            copyBackFromLaptop()}});
}

}  // namespace
}  // namespace gvia::sim
