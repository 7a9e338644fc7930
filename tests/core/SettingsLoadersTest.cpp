/*
 * Checks how office settings are loaded from the main and Kont databases into the shared context,
 * and how small lookups turn codes and numbers into names and display text. The tests write rows
 * with mainSql and kontSql, call a loader or lookup, then compare its result or the context. The
 * context holds what the last LoadInformSettings found, so the tests load again after changing
 * rows or files.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/results/SettingsLoaders.h"
#include "core/results/SharedLookups.h"

namespace gvia {
namespace {

using SettingsLoaders = test::OfficeTest;

TEST_F(SettingsLoaders, InformRowsFillTheOfficeSettings) {
  // The licence is the link: 12345 here matches the ADVOCATE row numbered 000001, which becomes
  // CurAodNum. The names differ in spelling and cannot match, and the second lawyer is there to
  // show a wrong pick.
  mainSql(QStringLiteral("INSERT INTO INFORM (AdvName, Lisence) VALUES ('Cohen', '12345')"));
  // The office's lawyer is numbered by the office, his licence kept on his row.
  mainSql(QStringLiteral("INSERT INTO ADVOCATE (NUM, LNAME, Lisence) VALUES ('000001', 'כהן', '12345'), "
                         "('000002', 'לוי', '22222')"));
  kontSql(
      QStringLiteral("INSERT INTO INFORM (OD_NUM, NAME, BYIDLIST, BYLISHKALIST, PASS_ADMIN, ZOCI_NAME, "
                     "DO_DEL_TIKIM, MULTI_KONT) VALUES ('00777', 'משרד כהן', 1, 0, 'hash', 'בנק', 1, 0)"));
  LoadInformSettings();
  const OfficeSettings& o = context().office;
  EXPECT_EQ(o.CurAodNum, QStringLiteral("000001"));
  EXPECT_EQ(o.KontOdNum, QStringLiteral("00777"));
  EXPECT_EQ(o.KontOfficeName, QStringLiteral("משרד כהן"));
  EXPECT_EQ(o.ByIdList, true);
  EXPECT_EQ(o.ByLishkaList, false);
  EXPECT_EQ(o.KontPassAdmin, QStringLiteral("hash"));
  EXPECT_EQ(o.ZociNameList, QStringLiteral("בנק"));
  EXPECT_EQ(o.DoDelTikim, true);
  EXPECT_EQ(o.MultiKont, false);
  // With MULTI_KONT at 0 both paths point to the same database.
  EXPECT_EQ(context().paths.AlichMdbPath, context().paths.KontMdbPath);
}

TEST_F(SettingsLoaders, EmptyOrNullRowsResetAllButMultiKont) {
  // A reference to the live settings, so it shows the outcome of each load. The leftover values
  // make a field that the loader failed to reset stand out.
  OfficeSettings& o = context().office;
  o = OfficeSettings{QStringLiteral("1"),
                     QStringLiteral("2"),
                     QStringLiteral("3"),
                     true,
                     true,
                     QStringLiteral("4"),
                     true,
                     QStringLiteral("5"),
                     17.0,
                     true,
                     false};
  LoadInformSettings();  // neither database has a settings row
  EXPECT_EQ(o.CurAodNum, QString());
  EXPECT_EQ(o.KontOdNum, QString());
  EXPECT_EQ(o.KontOfficeName, QString());
  EXPECT_EQ(o.ZociNameList, QString());
  EXPECT_EQ(o.KontPassAdmin, QString());
  EXPECT_EQ(o.ByIdList || o.ByLishkaList || o.DoDelTikim, false);
  EXPECT_EQ(o.MultiKont, true);

  // Now a row exists but its columns are Null, which must end the same way as having no row.
  kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM) VALUES (NULL)"));
  LoadInformSettings();  // a row of Nulls leaves MultiKont too
  EXPECT_EQ(o.KontOdNum, QString());
  EXPECT_EQ(o.MultiKont, true);
}

TEST_F(SettingsLoaders, ProceedingsDatabaseFollowsTheSwitchAndTheFile) {
  kontSql(QStringLiteral("INSERT INTO INFORM (OD_NUM, MULTI_KONT) VALUES ('00001', 1)"));
  // The second database is used only when the switch is on and this file exists. The three loads
  // below cover switch on without the file, switch on with it, and switch off with it.
  const QString alich = context().paths.DataRootPath + QStringLiteral("Kont/Kont_Alich.db");
  LoadInformSettings();
  EXPECT_EQ(context().office.MultiKont, true);
  EXPECT_EQ(context().paths.AlichMdbPath, context().paths.KontMdbPath) << "switch on, no second database";
  test::makeDatabase(alich);
  LoadInformSettings();
  EXPECT_EQ(context().paths.AlichMdbPath, alich);
  kontSql(QStringLiteral("UPDATE INFORM SET MULTI_KONT = 0"));
  LoadInformSettings();
  EXPECT_EQ(context().paths.AlichMdbPath, context().paths.KontMdbPath) << "switch off, file present";
}

TEST_F(SettingsLoaders, VatRate) {
  EXPECT_EQ(StoredMaam(), 15.5) << "a new office's constants row has the rate its fixes set";
  mainSql(QStringLiteral("UPDATE KVOIEM SET Maam = 17.5"));
  // The new rate shows without a settings load in between. Both rates are exact in binary, so
  // plain equality is enough.
  EXPECT_EQ(StoredMaam(), 17.5);
  mainSql(QStringLiteral("UPDATE KVOIEM SET Maam = NULL"));
  // A Null rate reads as zero, not as an error.
  EXPECT_EQ(StoredMaam(), 0.0);
}

using SharedLookups = test::OfficeTest;

TEST_F(SharedLookups, MainDatabaseLookups) {
  mainSql(QStringLiteral("UPDATE AIMDA SET AIMDA_NAME = 'קבלה' WHERE AIMDA = '01'"));
  mainSql(
      QStringLiteral("INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000001', '03', '000123'), "
                     "('000002', '03', NULL)"));
  mainSql(
      QStringLiteral("INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000123', 'כהן', 'דן'), "
                     "('000124', NULL, 'רון'), ('000125', 'לוי', NULL)"));
  mainSql(QStringLiteral("INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', '105', 'x')"));
  mainSql(
      QStringLiteral("INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000001', '00001', '105')"));

  EXPECT_EQ(GetAimdaName(QStringLiteral("01")), QStringLiteral("קבלה"));
  EXPECT_EQ(GetAimdaName(QStringLiteral("02")), QString());
  // An unknown code gives an empty name rather than an error.
  EXPECT_EQ(GetAimdaName(QStringLiteral("99")), QString());
  EXPECT_EQ(GetLakohNumOfTik(QStringLiteral("000001")), QStringLiteral("000123"));
  // A file with a Null client and a file that does not exist both answer six zeros, so a caller
  // cannot tell them apart.
  EXPECT_EQ(GetLakohNumOfTik(QStringLiteral("000002")), QStringLiteral("000000"));
  EXPECT_EQ(GetLakohNumOfTik(QStringLiteral("999999")), QStringLiteral("000000"));
  EXPECT_EQ(GetLakohName(QStringLiteral("000123")), QStringLiteral("כהן דן"));
  // The name is last name, space, first name. A Null last name leaves the leading space, but a
  // Null first name, as in the next case, leaves no trailing one.
  EXPECT_EQ(GetLakohName(QStringLiteral("000124")), QStringLiteral(" רון"));
  EXPECT_EQ(GetLakohName(QStringLiteral("000125")), QStringLiteral("לוי"));
  EXPECT_EQ(GetLakohName(QStringLiteral("000999")), QString());
  EXPECT_EQ(TikHasPeola(QStringLiteral("000001"), QStringLiteral("105")), true);
  EXPECT_EQ(TikHasPeola(QStringLiteral("000001"), QStringLiteral("106")), false);
  // The quotes belong to the value being looked for, so it equals no file number and nothing is
  // found.
  EXPECT_EQ(TikHasPeola(QStringLiteral("000001' OR '1'='1"), QStringLiteral("105")), false);
}

TEST_F(SharedLookups, CommunicationCodeLists) {
  // Clears the codes first, so that the whole list can be compared below.
  kontSql(QStringLiteral("DELETE FROM TABLES1"));
  // TABLE_NUM separates the lists: 0009 serves GetSogAlichTeur and 0006 serves KodTnuaItems. The
  // 0007 row shares code 10 and would show up if the lists were mixed.
  kontSql(
      QStringLiteral("INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0009', '12', 'עיקול  '), "
                     "('0006', '20', 'תשלום'), ('0006', '10', NULL), ('0007', '10', 'אחר')"));
  // Trailing blanks are kept as stored.
  EXPECT_EQ(GetSogAlichTeur(QStringLiteral("12")), QStringLiteral("עיקול  "));
  EXPECT_EQ(GetSogAlichTeur(QStringLiteral("20")), QString());
  // Items come in code order although 20 was inserted first, and a Null text leaves just the code
  // and dash.
  EXPECT_EQ(KodTnuaItems(), (QStringList{QStringLiteral("10-"), QStringLiteral("20-תשלום")}));
}

TEST_F(SharedLookups, WhomTheOfficeRepresents) {
  // The rows are inserted out of order and one belongs to office 00555, so the expected text
  // proves both the sorting by NUM and the filter on OD_NUM.
  kontSql(QStringLiteral(
      "INSERT INTO HAIAV (NUM_TIK, NUM, OD_NUM, L_NAME, F_NAME) VALUES "
      "('1200000013', '03', '00777', 'לוי', NULL), ('1200000013', '01', '00777', 'כהן', 'דן'), "
      "('1200000013', '02', '00555', 'אחר', 'חייב'), ('1200000013', '04', '00777', NULL, 'רון')"));
  // Builds a one-row recordset for the file, varying only its office number and ZOCI.F_NAME.
  auto row = [](const QVariant& odNum, const QVariant& fName) {
    return Recordset({QStringLiteral("TIK.NUM"), QStringLiteral("OD_NUM"), QStringLiteral("ZOCI.L_NAME"),
                      QStringLiteral("ZOCI.F_NAME")},
                     {{QStringLiteral("1200000013"), odNum, QStringLiteral("בנק"), fName}});
  };
  const QString office = QStringLiteral("00777");
  // The row's own office number is the one asked for, so the ZOCI name is given and the HAIAV rows
  // of the same office are left out.
  EXPECT_EQ(GetTZociHiavText(office, row(office, QStringLiteral("לאומי"))),
            QStringLiteral("הזוכה בתיק - בנק לאומי"));
  EXPECT_EQ(GetTZociHiavText(office, row(office, QVariant())), QStringLiteral("הזוכה בתיק - בנק"));
  // The row belongs to another office, so the HAIAV rows of 00777 are listed, joined by commas.
  // Number 03 lacks a first name and ends after the last name, while 04 lacks a last name and
  // loses the dash too.
  EXPECT_EQ(GetTZociHiavText(office, row(QStringLiteral("00555"), QVariant())),
            QStringLiteral("חייב : 01 - כהן דן ,חייב : 03 - לוי ,חייב : 04 רון "));
  EXPECT_EQ(GetTZociHiavText(QStringLiteral("00999"), row(QStringLiteral("00555"), QVariant())), QString());
  // A Null office number gives empty text, even though 00777 has HAIAV rows on this file.
  EXPECT_EQ(GetTZociHiavText(office, row(QVariant(), QVariant())), QString());
  // Keeps the field names but has no rows, which also gives empty text.
  EXPECT_EQ(GetTZociHiavText(office, Recordset(row(office, QVariant()).fieldNames(), {})), QString());
}

}  // namespace
}  // namespace gvia
