// The sequences of the banks' files and a file's documents that the simulated office shrank its
// faults to, and its first paths over each, kept as they were found.

#include <gtest/gtest.h>

#include "BankOperations.h"
#include "ExecutionOfficeOperations.h"
#include "ImportOperations.h"
#include "KeptSequences.h"

namespace gvia::sim {
namespace {

using namespace Qt::StringLiterals;

TEST(OfficeSimulation, KeptBankAndDocumentSequencesHold) {
  const QString client;  // a new client
  ListRow undated;
  undated.kishor = u"K1"_s;
  undated.payer = u"כהן|משה"_s;
  undated.id = u"12345678"_s;
  undated.idAsNumber = true;
  undated.sum = 10;
  const KeptCase cases[] = {
      // A list's row without a date gives its file an expense without one, which the Arab bank
      // refused: "לפעולה 00001 (קוד 086) אין תאריך (TARPEOLA), ואי אפשר לשערך את סכומה".
      {"a file a list opened from a row without a date, its expense undated, prepared for the Arab bank",
       {openFile(u"1"_s, u"01"_s, client, u"כהן|דוד"_s), importList(u"000001"_s, {undated}, 150000),
        arabBankFile({u"000002"_s})}},
      // A converted file holds no execution-office number at all (Null), where a file opened in
      // the register holds an empty one: the Arab bank's index listed it, and preparing it said
      // "אין מספר תיק כזה.".
      {"a file a DOS folder brought, without an execution-office number, prepared for the Arab bank",
       {convertDosFolder({DosFile{u"000007"_s, u"01"_s, u"000002"_s, {u"כהן|דוד"_s}, {}, {}, true, {}}},
                         {u"000002|כהן|דוד"_s}),
        arabBankFile({u"000007"_s})}},
      {"a bank file tied and marked goes into the status file, one not marked does not",
       {openFile(u"1"_s, u"77"_s, client, u"בנק לאומי|"_s), addDebtor(u"000001"_s, u"כהן|דוד"_s),
        addPrincipal(u"000001"_s, 1000000), addPayment(u"000001"_s, 250000, 0, 0, 0), addExpense(u"000001"_s, 12345),
        addOpening(u"000001"_s, 10000, 5000), openFile(u"2"_s, u"77"_s, u"000001"_s, {}),
        addDebtor(u"000002"_s, u"לוי|שרה"_s), leumiStatusFile({u"000001"_s})}},
      {"an ordinary file with a creditor and a debtor prepared for the Arab bank",
       {openFile(u"3"_s, u"03"_s, client, u"כהן|דוד"_s), addDebtor(u"000003"_s, u"לוי|שרה"_s),
        addCreditor(u"000003"_s, u"כהן|דוד"_s), addPrincipal(u"000003"_s, 500000),
        addPayment(u"000003"_s, 100000, 0, 0, 0), arabBankFile({u"000003"_s})}},
      {"a client's files sent to Bank Hapoalim, a bank file of its left out",
       {openFile(u"4"_s, u"02"_s, client, u"בנק הפועלים|"_s), addDebtor(u"000004"_s, u"לוי|שרה"_s),
        addPrincipal(u"000004"_s, 700000), openFile(u"5"_s, u"77"_s, u"000001"_s, {}),
        hapoalimDataFile(u"000001"_s), hapoalimDataFile(u"000001"_s)}},
      {"a document attached, attached again under its name, and removed",
       {openFile(u"6"_s, u"05"_s, client, u"כהן|דוד"_s), attachDocument(u"000006"_s, u"כתב תביעה.pdf"_s, u"תביעה"_s),
        attachDocument(u"000006"_s, u"כתב תביעה.pdf"_s, {}), attachDocument(u"000006"_s, u"a/b.txt"_s, {}),
        removeDocument(u"000006"_s, u"כתב תביעה.pdf"_s)}},
      {"a file opened in the register given its office and requested twice",
       {openFile(u"7"_s, u"03"_s, client, u"כהן|דוד"_s), addDebtor(u"000007"_s, u"לוי|שרה"_s),
        addCreditor(u"000007"_s, u"כהן|דוד"_s), addPrincipal(u"000007"_s, 500000), sendOpeningRequest(u"000007"_s),
        sendOpeningRequest(u"000007"_s)}},
      {"a transferred file's principal of 0.70 in the Arab bank's sums",
       {takeInMailFile(u"12"_s, u"1212345001"_s, u"4"_s, u"בנק הפועלים||123456782"_s, {u"לוי|שרה"_s},
                       {u"2021-02-14|0000|D|70"_s}),
        transferExecutionFile(u"1212345001"_s), arabBankFile({u"000001"_s})}},
      {"a requested file deleted and its number given to a new file, requested in turn",
       {openFile(u"8"_s, u"03"_s, client, u"כהן|דוד"_s), addDebtor(u"000008"_s, u"לוי|שרה"_s),
        addCreditor(u"000008"_s, u"כהן|דוד"_s), sendOpeningRequest(u"000008"_s), deleteFile(u"000008"_s),
        openFile(u"000008"_s, u"04"_s, u"000001"_s, {}), addDebtor(u"000008"_s, u"לוי|שרה"_s),
        addCreditor(u"000008"_s, u"כהן|דוד"_s), sendOpeningRequest(u"000008"_s)}},
      {"a bank file tied, deleted, and its number given to a new bank file",
       {openFile(u"9"_s, u"77"_s, client, u"כהן|דוד"_s), addDebtor(u"000009"_s, u"לוי|שרה"_s),
        leumiStatusFile({u"000009"_s}), attachDocument(u"000009"_s, u"כתב תביעה.pdf"_s, u"תביעה"_s),
        deleteFile(u"000009"_s), openFile(u"000009"_s, u"77"_s, u"000001"_s, {}),
        addDebtor(u"000009"_s, u"לוי|שרה"_s), leumiStatusFile({u"000009"_s})}},
      {"refusals leave the office as it was: a bank number another file has, a send for a client merged away",
       {openFile(u"1"_s, u"77"_s, client, u"כהן|דוד"_s), openFile(u"2"_s, u"77"_s, client, u"לוי|שרה"_s),
        leumiStatusFile({u"000001"_s}), leumiStatusFile({u"000001"_s}, u"000002"_s), hapoalimDataFile(u"000007"_s)}},
      // An imported principal has no date: the data file sent it revalued as 0.00 where the card
      // holds it at its 0.02.
      {"an undated principal of an imported file sent to Bank Hapoalim at its sum",
       {importZimrakFile(u"00004"_s, u"מ"_s, u"בנק הפועלים||123456782"_s, u"כהן|דוד"_s, {2}),
        hapoalimDataFile(u"000001"_s)}},
  };
  for (const KeptCase& c : cases) runKeptCase(c);
}

}  // namespace
}  // namespace gvia::sim
