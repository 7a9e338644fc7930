/*
 * Checks how workstations are listed, saved and given passwords in the AIMDA table of the main
 * database. The tests load a workstation as the settings window would, change its fields, save it
 * with a chosen password change, and then read the raw row to see what was written. Login
 * functions are called as well, because a saved name and password matter only if the login then
 * accepts them.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "shell/Login.h"
#include "shell/Passwords.h"
#include "shell/Workstations.h"

namespace gvia {
namespace {

// The three rows differ on purpose: 01 is the administrator without a password, 02 has every text
// field filled, and 03 has nothing but its number. They are inserted out of order so that the
// sorting shows.
class WorkstationsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the statements after it need the office's main database.
    test::OfficeTest::SetUp();
    mainSql(QStringLiteral("DELETE FROM AIMDA"));
    mainSql(QStringLiteral(
        "INSERT INTO AIMDA (AIMDA, AIMDA_NAME, PASS, FULL_NAME, REM, SIMON) VALUES "
        "('02', 'מזכירות', '4321', 'רות', 'קומה 2', NULL), ('01', 'קבלה', NULL, NULL, NULL, '*'), "
        "('03', NULL, NULL, NULL, NULL, NULL)"));
  }
  Recordset row(const QString& aimda) {
    return OpenQuery(context().paths.MainMdbPath, QStringLiteral("SELECT * FROM AIMDA WHERE AIMDA = ?"),
                     {aimda});
  }
  // The position counts from 0 in number order, so load(1) is workstation 02. It must be within
  // the list, as at() does not accept an index outside it.
  Workstation load(int position) { return LoadWorkstations(context().paths.MainMdbPath).at(position); }
};

TEST_F(WorkstationsTest, ListedInNumberOrderWithoutTheirPasswords) {
  const QList<Workstation> list = LoadWorkstations(context().paths.MainMdbPath);
  ASSERT_EQ(list.size(), 3);
  EXPECT_EQ(list[0].aimda + list[1].aimda + list[2].aimda, QStringLiteral("010203"));
  EXPECT_EQ(list[0].admin, true);
  EXPECT_EQ(list[1].hasPassword, true);
  EXPECT_EQ(list[1].rem, QStringLiteral("קומה 2"));
}

// Goes through the three password changes on workstation 02 in turn: Keep leaves 4321, Set stores
// a hash of 9999, and Clear leaves Null. Emptied texts and a removed administrator mark are stored
// as Null, not as empty text.
TEST_F(WorkstationsTest, SavingWritesNullsTheMarkAndThePasswordByTheChangeAsked) {
  Workstation w = load(1);  // 02
  w.name.clear();
  w.rem.clear();
  w.admin = true;
  EXPECT_EQ(SaveWorkstation(context().paths.MainMdbPath, w, PasswordChange::Keep), WorkstationSave::Saved);
  Recordset r = row(QStringLiteral("02"));
  EXPECT_EQ(r.isNull(QStringLiteral("AIMDA_NAME")), true);
  EXPECT_EQ(r.isNull(QStringLiteral("REM")), true);
  EXPECT_EQ(r.text(QStringLiteral("FULL_NAME")), QStringLiteral("רות"));
  EXPECT_EQ(r.text(QStringLiteral("SIMON")), QStringLiteral("*"));
  EXPECT_EQ(r.text(QStringLiteral("PASS")), QStringLiteral("4321"))
      << "an empty password box keeps the password";
  // Only 01 is left to list: 02 has just lost its name and 03 never had one.
  EXPECT_EQ(FillAimdot(context().paths.MainMdbPath).size(), 1)
      << "an unnamed workstation is not listed at login";

  w = load(1);  // each save writes over the row as read
  // The name is put back because the login entry used below is made of the number and the name.
  w.name = QStringLiteral("מזכירות");
  w.admin = false;
  SaveWorkstation(context().paths.MainMdbPath, w, PasswordChange::Set, QStringLiteral("9999"));
  r = row(QStringLiteral("02"));
  EXPECT_EQ(r.isNull(QStringLiteral("SIMON")), true);
  EXPECT_EQ(isPasswordHash(r.text(QStringLiteral("PASS"))), true);
  const QString listed = QStringLiteral("02-מזכירות");
  EXPECT_EQ(
      CheckLoginPassword(context().paths.MainMdbPath, true, listed, QStringLiteral("9999"), {}).accepted,
      true);
  EXPECT_EQ(
      CheckLoginPassword(context().paths.MainMdbPath, true, listed, QStringLiteral("4321"), {}).accepted,
      false);

  w = load(1);
  SaveWorkstation(context().paths.MainMdbPath, w, PasswordChange::Clear);
  EXPECT_EQ(row(QStringLiteral("02")).isNull(QStringLiteral("PASS")), true);
}

// A typed number that differs from the loaded row's is refused, whether another workstation has it
// or none does, and neither row 01 nor row 02 may change.
TEST_F(WorkstationsTest, NumberBoxNeverMovesTheDetailsToAnotherRow) {
  struct Case {
    const char* name;
    const char* number;
    WorkstationSave result;
  } cases[] = {
      {"another workstation's number", "01", WorkstationSave::NumberTaken},
      {"a number no workstation has", "07", WorkstationSave::NumberUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Workstation w = load(1);  // 02
    w.aimda = QString::fromLatin1(c.number);
    w.name = QStringLiteral("דרוס");
    // Clear is asked for so that a write in spite of the refusal would show: 02 would lose its
    // 4321 as well as its name.
    EXPECT_EQ(SaveWorkstation(context().paths.MainMdbPath, w, PasswordChange::Clear), c.result);
    EXPECT_EQ(row(QStringLiteral("01")).text(QStringLiteral("AIMDA_NAME")), QStringLiteral("קבלה"));
    EXPECT_EQ(row(QStringLiteral("02")).text(QStringLiteral("AIMDA_NAME")), QStringLiteral("מזכירות"));
    EXPECT_EQ(row(QStringLiteral("02")).text(QStringLiteral("PASS")), QStringLiteral("4321"));
  }
  Workstation w = load(1);
  w.aimda.clear();  // an empty number box leaves the number
  EXPECT_EQ(SaveWorkstation(context().paths.MainMdbPath, w, PasswordChange::Keep), WorkstationSave::Saved);
  EXPECT_EQ(row(QStringLiteral("02")).recordCount(), 1);
}

}  // namespace
}  // namespace gvia
