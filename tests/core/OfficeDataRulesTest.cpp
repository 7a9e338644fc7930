// The check every office test ends with: each rule names the row that breaks it, and a row that
// keeps it (the plausible near miss) is not named.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/data/Database.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

// A file of type 03 (it reads list 01 and keeps its debt in KRANOT) with its debtor 01 and its
// client, written as the program writes them.
const QStringList kSoundFile{
    u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB) VALUES ('000001', '03', '000001', '2024-01-31')"_s,
    u"INSERT INTO LAKOH (NUM, LNAME, ID, MIKUD) VALUES ('000001', 'כהן', '012345678', '5812345')"_s,
    u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, ID, MIKUD) VALUES ('000001', '01', 'לוי', '11111111', '58000')"_s,
    u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '080', 'תשלום'), ('03', '081', 'אחר')"_s,
    u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) "
    "VALUES ('000001', '00001', '080', '01', '2024-02-01', 1523.33)"_s,
    u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES ('000001', '01', 5000, '2024-01-01')"_s,
    u"INSERT INTO DIARY (NUM, TikNum, TAR, Time) VALUES (1, '', '2024-03-01', '10:00:00')"_s,
};

// One planted breach. The sound file is in place first, so the statement must break its own rule
// and keep the others, or the count of one fault fails.
struct RuleCase {
  const char* name;
  DataRule rule;
  const char* planted;  // one statement on top of the sound file
};

// WithParamInterface is added beside OfficeTest because OfficeTest already brings the test base.
// The fixture serves plain and parameterized tests alike, but only the latter may call GetParam.
class OfficeDataRulesTest : public OfficeTest, public ::testing::WithParamInterface<RuleCase> {};

// The baseline for the planted cases: a fault in the sound rows themselves would turn up in each
// of those as a second one.
TEST_F(OfficeDataRulesTest, ASoundOfficeBreaksNoRule) {
  for (const QString& sql : kSoundFile) mainSql(sql);
  EXPECT_EQ(officeDataFaults(), QStringList());
}

TEST_P(OfficeDataRulesTest, TheRowThatBreaksARuleIsNamedUnderIt) {
  const RuleCase& c = GetParam();
  for (const QString& sql : kSoundFile) mainSql(sql);
  // The planted statements hold Hebrew names, so they are read as UTF-8; Latin-1 would garble
  // them.
  mainSql(QString::fromUtf8(c.planted));
  const QStringList faults = officeDataFaults();
  // Fatal on purpose: first() below must not be called on an empty list.
  ASSERT_EQ(faults.size(), 1) << faults.join(u'\n').toStdString();
  // The space after the name keeps a rule whose name merely begins with this one from passing.
  EXPECT_TRUE(faults.first().startsWith(QString::fromLatin1(dataRuleName(c.rule)) + u' '))
      << faults.first().toStdString();
  // Allowing this one rule must empty the list, so the fault is filed under it and the exception
  // works.
  EXPECT_EQ(officeDataFaults({c.rule}), QStringList());
  // The planted row is still in the data when the closing check runs, so its rule is allowed for
  // this test.
  allowInData(c.rule, "planted to be named");
}

// New rows take the next free number where the sound file holds the first: an action is 00002
// because 00001 is taken, a principal 02 because 01 is. Creditors can be 01, as the sound file has
// none. The near misses are close: 2024-02-30 has the right form but is no day, and
// 1523.3333333333333 stands against the sound 1523.33.
const RuleCase kRuleCases[] = {
    // Type 03 reads list 01: the code its own type's list holds alone counts nowhere.
    {"code_of_another_list", DataRule::ActionList,
     "INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES ('000001', '00002', '081', "
     "'2024-02-02', 10)"},
    {"principal_in_the_cheques", DataRule::PrincipalTable,
     "INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM) VALUES ('000001', '01', 100)"},
    {"debtor_number_twice", DataRule::OneNumber,
     "INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'שני')"},
    {"debtor_number_1", DataRule::NumberForm,
     "INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '2', 'שני')"},
    {"file_number_unpadded", DataRule::NumberForm,
     "INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('2', '03')"},
    {"creditor_of_no_file", DataRule::KnownFile,
     "INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000002', '01', 'בנק')"},
    {"document_of_no_file", DataRule::KnownFile, "INSERT INTO DOCS (REC_NO, TIK) VALUES (1, '000002')"},
    {"debtor_the_file_lacks", DataRule::KnownParty,
     "INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES ('000001', '00002', "
     "'080', '02', '2024-02-02', 10)"},
    {"identity_with_a_blank", DataRule::IdentityForm,
     "INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, ID) VALUES ('000001', '01', 'בנק', '520000118 ')"},
    {"postal_code_with_a_blank", DataRule::PostalForm,
     "INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, MIKUD) VALUES ('000001', '01', 'בנק', ' 58000')"},
    {"date_as_typed", DataRule::DateForm,
     "INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES ('000001', '00002', '080', "
     "'01/02/2024', 10)"},
    {"date_that_is_none", DataRule::DateForm,
     "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN) VALUES ('000001', '02', 5, '2024-02-30')"},
    {"sum_past_the_agora", DataRule::MoneyForm,
     "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000001', '02', 1523.3333333333333)"},
};

// The case name becomes the end of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, OfficeDataRulesTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gvia::test
