/*
 * Runs a table of small offices through one test database: each case writes its lawyers and the
 * office's licence, then puts three lookups to the same rows. The answers hang together. The row
 * found for the office is the one an empty or 000000 file number falls back on, and the one that
 * prints the office's licence when it keeps none of its own.
 */
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

using OfficeLawyer = test::OfficeTest;

struct Lawyer {
  const char* num;
  const char* licence;  // his row's own; "" keeps none
};
// One office and the answers expected of it. An empty string in an expected place means that
// nothing is found.
struct OfficeCase {
  const char* name;
  const char* officeLicence;  // INFORM.Lisence; "" keeps none
  QList<Lawyer> lawyers;
  const char* office;  // OfficeLawyerRow
  // A file's lawyer number and the row FileLawyerRow finds for it.
  QList<std::pair<const char*, const char*>> files;
  // A lawyer row and the licence his papers print.
  QList<std::pair<const char*, const char*>> licences;
};

// Who the office's lawyer is, which row a file's lawyer number finds and what licence the papers
// print, over the offices the lawyers window, the settings and older editions leave.
TEST_F(OfficeLawyer, TheOfficesDataNamesItsLawyerAndEveryFileFindsHisRow) {
  // A licence of five digits matches a lawyer number of six by padding: 54321 finds row 054321. A
  // row that keeps the office's licence as its own comes before the row numbered by it, so the
  // third office's lawyer is 000002. A short licence prints padded to five, 409 as 00409.
  const OfficeCase cases[] = {
      {"a new office whose first lawyer took the offered 000001",
       "54321",
       {{"000001", ""}},
       "000001",
       {{"", "000001"}, {"000000", "000001"}, {"054321", "000001"}, {"000001", "000001"}, {"000009", ""}},
       {{"000001", "54321"}}},
      {"the first lawyer numbered by the licence, a second one after him",
       "54321",
       {{"000001", ""}, {"054321", ""}},
       "054321",
       {{"", "054321"}, {"54321", "054321"}, {"1", "000001"}},
       {{"054321", "54321"}, {"000001", ""}}},
      {"the lawyer whose own licence the settings keep",
       "54321",
       {{"000001", "11111"}, {"000002", "54321"}, {"054321", "22222"}},
       "000002",
       {{"", "000002"}, {"054321", "054321"}},
       {{"000001", "11111"}, {"000002", "54321"}, {"054321", "22222"}}},
      {"two lawyers, neither named by the office",
       "54321",
       {{"000001", ""}, {"000002", ""}},
       "",
       {{"", ""}, {"054321", ""}, {"000002", "000002"}},
       {{"000001", ""}, {"000002", ""}}},
      {"an older office's lawyer kept with five digits",
       "12345",
       {{"12345", ""}},
       "12345",
       {{"000000", "12345"}, {"012345", "12345"}, {"12345", "12345"}},
       {{"12345", "12345"}}},
      {"no licence in the settings and one lawyer", "", {{"000001", "409"}}, "000001", {{"", "000001"}},
       {{"000001", "00409"}}},
      {"the only lawyer keeps another licence than the office's",
       "54321",
       {{"000001", "11111"}},
       "",
       {{"", ""}, {"000001", "000001"}},
       {{"000001", "11111"}}},
  };
  for (const OfficeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so a lawyer left from the case before would change who counts
    // as the only one.
    mainSql(u"DELETE FROM ADVOCATE"_s);
    mainSql(u"DELETE FROM INFORM"_s);
    // Without a licence INFORM gets no row at all, not a row with a blank field.
    if (*c.officeLicence) mainSql(u"INSERT INTO INFORM (AdvName, Lisence) VALUES ('משרד', ?)"_s, {c.officeLicence});
    // A lawyer without a licence is stored with Null, not with empty text.
    for (const Lawyer& l : c.lawyers)
      mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES (?, 'כהן', 'דן', ?)"_s,
              {QString::fromLatin1(l.num), *l.licence ? QVariant(QString::fromLatin1(l.licence)) : QVariant()});
    const Database db = Database::open(mainDb());
    EXPECT_EQ(OfficeLawyerRow(db), QString::fromLatin1(c.office));
    // An unknown number such as 000009 must find nothing and not fall back on the office's lawyer.
    for (const auto& [file, row] : c.files)
      EXPECT_EQ(FileLawyerRow(db, QString::fromLatin1(file)), QString::fromLatin1(row)) << "file's lawyer " << file;
    // In the second office 000001 prints nothing: the office's licence belongs to 054321 alone.
    for (const auto& [row, licence] : c.licences)
      EXPECT_EQ(LawyerLicence(db, QString::fromLatin1(row)), QString::fromLatin1(licence)) << "lawyer " << row;
  }
}

}  // namespace
}  // namespace gvia
