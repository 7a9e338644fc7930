// The sequences of the Execution Office's side that the simulated office shrank its faults to,
// kept as they were found.

#include <gtest/gtest.h>

#include "ExecutionOfficeOperations.h"
#include "KeptSequences.h"
#include "OfficeOperations.h"

namespace gvia::sim {
namespace {

using namespace Qt::StringLiterals;

TEST(OfficeSimulation, KeptExecutionOfficeSequencesHold) {
  const KeptCase cases[] = {
      // The mail gives a party without a postal code five blanks: the transfer kept them as the
      // client's, the creditor's and the debtor's code ("     ", no code of digits).
      {"an execution file taken in by mail and transferred, its parties without postal codes",
       {takeInMailFile(u"12"_s, u"1212345001"_s, u"0"_s, u"בנק הפועלים||123456782"_s, {u"כהן|דוד"_s}),
        transferExecutionFile(u"1212345001"_s)}},
      // An export file without an execution-office fee (its sum and date lines empty) gave the
      // file an action 083 of no sum and no date: the office's first action took number 00002.
      {"a Zimrak file without an execution-office fee, then an expense",
       {importZimrakFile(u"40360"_s, u"מ"_s, u"בנק הפועלים||123456782"_s, u"כהן|דוד"_s, {1}),
        addExpense(u"040360"_s, 1000)}},
      // A creditor added in the register after the transfer goes into the request to open the
      // file: the request names the register's creditors, not the mail's.
      {"a transferred file given a second creditor, then its request to open",
       {takeInMailFile(u"12"_s, u"1212345001"_s, u"0"_s, u"בנק הפועלים||123456782"_s, {u"כהן|דוד"_s}),
        transferExecutionFile(u"1212345001"_s), addCreditor(u"000001"_s, u"כהן|דוד"_s),
        sendOpeningRequest(u"000001"_s)}},
  };
  for (const KeptCase& c : cases) runKeptCase(c);
}

}  // namespace
}  // namespace gvia::sim
