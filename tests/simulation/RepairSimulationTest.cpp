// The sequences of the repair boxes, the deed window and the bank interest table that the
// simulated office shrank its faults to, kept as they were found, with those that show each
// step doing its work.

#include <gtest/gtest.h>

#include "ExecutionOfficeOperations.h"
#include "KeptSequences.h"
#include "OfficeOperations.h"
#include "RepairOperations.h"

namespace gvia::sim {
namespace {

using namespace Qt::StringLiterals;

TEST(OfficeSimulation, KeptRepairSequencesHold) {
  const QString client;  // a new client
  const KeptCase cases[] = {
      {"an opening's execution-office fee and an expense taken out of a file never opened there, the opening "
       "then corrected",
       {openFile(u"1"_s, u"03"_s, client, u"כהן|דוד"_s), addPrincipal(u"000001"_s, 1000000),
        addOpening(u"000001"_s, 120000, 45000), addExpense(u"000001"_s, 30000), runReceiptDates(),
        runNoHozlpDeletion(), updateAction(u"000001"_s, u"00001"_s, 0, 0, 50000, 130000),
        updateAction(u"000001"_s, u"00001"_s, 0, 0, 0, 130000), runNoHozlpDeletion()}},
      {"the boxes of converted data find nothing in an office that worked through its windows",
       {openFile(u"2"_s, u"09"_s, client, u"לוי|שרה"_s), addOpening(u"000002"_s, 1000, 2000),
        runOpeningFeeMove(), runProceedingSwitch()}},
      {"a deed of every kind and method, corrected through the principal's own step",
       {openFile(u"3"_s, u"08"_s, client, u"O’Brien|Kate"_s),
        setDeed(u"000003"_s, 2, u"שטר-2024/17"_s, 250000, QDate(2022, 2, 28), 2, 3, 0),
        addPayment(u"000003"_s, 10000, 0, 0, 0), updateAction(u"000003"_s, u"00001"_s, 20000),
        setDeed(u"000003"_s, 3, u"000123456789"_s, 250000, QDate(2021, 12, 31), 4, 12, 4.5),
        setDeed(u"000003"_s, 1, {}, 99999, QDate(2024, 2, 29), 3, 0, 0)}},
      // The laptop's payment of 250.00 was set aside as another file's (payments 0.00 for 250.00):
      // the repair had given the file the date of its opening, and the copy back told the file
      // by its receipt date.
      {"a file dated from its opening while a laptop copy is out takes the laptop's payment back",
       {openFile(u"5"_s, u"03"_s, client, u"כהן|דוד"_s), addOpening(u"000005"_s, 1000, 2000),
        takeLaptopCopy(), laptopPayment(u"000005"_s, 250000), runReceiptDates(), copyBackFromLaptop()}},
      {"a file dated from an opening typed at the office after the laptop copy is told apart",
       {openFile(u"6"_s, u"04"_s, client, u"לוי|שרה"_s), takeLaptopCopy(), laptopPayment(u"000006"_s, 250000),
        addOpening(u"000006"_s, 1000, 2000), runReceiptDates(), copyBackFromLaptop()}},
      // The model took a file given its execution office for a request to open as never opened
      // there, and expected box (16) to find its expense.
      {"a file given its execution office for a request to open keeps its expense through box (16)",
       {importZimrakFile(u"40361"_s, u"מ"_s, u"בנק הפועלים||123456782"_s, u"כהן|דוד"_s, {1}),
        addExpense(u"040361"_s, 1000), sendOpeningRequest(u"040361"_s), runNoHozlpDeletion()}},
      // The template office's bank table had no number at the Execution Office, so the staging
      // rightly refused a request naming a principal grown by it ("טבלת הבנק 01 שלפיה מחושבת
      // הקרן אין לה קוד בהוצל\"פ"); the office types that number with the table.
      {"a principal of the bank's table in a file then requested to open",
       {importZimrakFile(u"40779"_s, u"מ"_s, u"בנק הפועלים||123456782"_s, u"כהן|דוד"_s, {1}),
        addPrincipalByMethod(u"040779"_s, 1010, u"01"_s, 2, 1, QDate(2021, 12, 31)),
        sendOpeningRequest(u"040779"_s)}},
      // The card showed 5,006.88 for a debt of 5,006.875; paying it left half an agora over as a
      // credit, printed -0.01 from then on.
      {"a deed paid off with the card's figure rounded up to the agora leaves nothing on a later date",
       {openFile(u"2"_s, u"08"_s, client, u"כהן|דוד"_s),
        setDeed(u"000002"_s, 1, {}, 4005500, QDate(2021, 12, 31), 1, 3, 0),
        payInFull(u"000002"_s, QDate(2022, 1, 15))}},
      {"a principal of a bank's interest table",
       {openFile(u"4"_s, u"02"_s, client, u"כהן|דוד"_s),
        addPrincipalByMethod(u"000004"_s, 1000000, u"01"_s, 2, 1, QDate(2023, 1, 31)),
        addPrincipalByMethod(u"000004"_s, 50000, u"01"_s, 2, 12, QDate(2021, 1, 1)),
        addPayment(u"000004"_s, 100000, 0, 0, 0),
        setJudgment(u"000004"_s, u"1234"_s, u"06"_s, u"24"_s, QDate(2024, 6, 30)),
        addDebtor(u"000004"_s, u"לוי|שרה"_s)}},
  };
  for (const KeptCase& c : cases) runKeptCase(c);
}

}  // namespace
}  // namespace gvia::sim
