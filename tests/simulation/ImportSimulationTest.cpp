// The sequences of the imports that the simulated office keeps: each runs on a fresh office,
// checked after every step as the drawn sequences are.

#include <gtest/gtest.h>

#include "ExecutionOfficeOperations.h"
#include "ImportOperations.h"
#include "KeptSequences.h"
#include "OfficeOperations.h"

namespace gvia::sim {
namespace {

using namespace Qt::StringLiterals;

ListRow row(const QString& kishor, const QString& id, qint64 sum, const QDate& date) {
  ListRow r;
  r.kishor = kishor;
  r.payer = u"כהן|משה"_s;
  r.id = id;
  r.sum = sum;
  r.date = date;
  return r;
}

TEST(OfficeSimulation, KeptImportSequencesHold) {
  ListRow credit = row(u"K3"_s, {}, -50000, QDate(2024, 2, 29));
  ListRow undated = row({}, u"03456789-1"_s, 99990, {});
  undated.second = u"לוי|שרה|22222222"_s;
  ListRow phoneOnly = row(u"K5"_s, u"012345678"_s, 20000, QDate(2025, 3, 31));
  phoneOnly.phone2 = u"050-1234567"_s;
  ListRow badDate = row(u"K4"_s, {}, 1000, {});
  badDate.dateText = u"31/02/2024"_s;
  const DosFile older{u"000003"_s, u"02"_s, u"000002"_s, {u"כהן|דוד"_s}, {1500000},
                      {u"1|021|2019-03-01|350000"_s, u"3|080|2019-12-31|100000"_s}};
  const KeptCase cases[] = {
      // The same list loaded again opens no file twice, whatever way the payer's number is
      // written; a credit opens none; a row without a date or link number opens its file.
      {"a list imported twice, its rows taken before passed over",
       {openFile(u"1"_s, u"07"_s, QString(), u"רשות|השידור"_s),
        importList(u"000001"_s, {row(u"K1"_s, u"12345678"_s, 150050, QDate(2021, 12, 31)), credit, undated}, 12345),
        importList(u"000001"_s, {row(u"K1"_s, u"012345678"_s, 150050, QDate(2021, 12, 31)), undated}, 0),
        deleteFile(u"000002"_s),
        importList(u"000001"_s, {row(u"K1"_s, u"012345678"_s, 150050, QDate(2021, 12, 31))}, 0)}},
      // The list's rows taken for a client merged into another are that client's: the same
      // list loaded for it opens no file again (it opened each row's file a second time).
      {"a list imported, its client merged into another, then the list imported for that client",
       {openFile(u"1"_s, u"07"_s, QString(), u"רשות|השידור"_s), openFile(u"2"_s, u"07"_s, QString(), u"רשות|השידור"_s),
        importList(u"000001"_s, {row(u"K1"_s, u"12345678"_s, 150050, QDate(2021, 12, 31))}, 0),
        mergeClients(u"000001"_s, u"000002"_s),
        importList(u"000002"_s, {row(u"K1"_s, u"12345678"_s, 150050, QDate(2021, 12, 31))}, 0)}},
      // A file the list opened goes to the Execution Office in a request to open it, with the
      // list's client as its creditor, both debtors and its principal.
      {"a list imported and a file it opened sent in a request to open",
       {openFile(u"1"_s, u"07"_s, QString(), u"רשות|השידור"_s), importList(u"000001"_s, {undated, phoneOnly}, 12345),
        sendOpeningRequest(u"000002"_s)}},
      {"a list with a date that is none is refused whole",
       {openFile(u"1"_s, u"01"_s, QString(), u"רשות|השידור"_s),
        importList(u"000001"_s, {row(u"K1"_s, {}, 1000, QDate(2024, 2, 29)), badDate}, 0)}},
      // A converted opening brought no execution-office fee: typing one in its correction is
      // refused; its attorney fee, moved onto an action of its own, is corrected with it.
      {"a DOS folder converted, its opening corrected, then refused a second time",
       {openFile(u"1"_s, u"02"_s, QString(), u"כהן|דוד"_s), convertDosFolder({older}, {u"000002|לוי|שרה"_s}),
        updateAction(u"000003"_s, u"00001"_s, 0, 0, 0, 250000), deleteAction(u"000003"_s, u"00003"_s),
        updateAction(u"000003"_s, u"00001"_s, 0, 0, 1000, 250000),
        convertDosFolder({DosFile{u"000009"_s, u"03"_s, u"000009"_s, {}, {}, {}}}, {u"000009|מזרחי|"_s})}},
      {"a DOS folder of a number the office holds is refused whole",
       {openFile(u"3"_s, u"02"_s, QString(), u"כהן|דוד"_s), convertDosFolder({older}, {u"000002|לוי|שרה"_s}),
        addPrincipal(u"000003"_s, 10000)}},
  };
  for (const KeptCase& c : cases) runKeptCase(c);
}

}  // namespace
}  // namespace gvia::sim
