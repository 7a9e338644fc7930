/*
 * Exercises the secrets of the login: the waits after failed tries, the comparison of passwords,
 * the rules for an administrator code and the login check that uses them. The pure functions are
 * run over tables of cases, while the rest work on an office database in which one call leaves
 * what the next one reads. The moment of a failed try and the moment of asking are arguments, so
 * the waits are tested without sleeping. In the administrator code test the order matters: it
 * starts with no code set, saves one and then repeats the logins.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "shell/Login.h"
#include "shell/OfficeSecrets.h"
#include "shell/Passwords.h"

namespace gvia {
namespace {

TEST(FailedTries, EachWrongTryWaitsLongerUpToAMinute) {
  // The first failure costs nothing, the second 1000 ms, and each further one doubles that: 7
  // failures give 1000 * 2^5 = 32000. The eighth would give 64000 and is cut to 60000. The case of
  // 50 checks that the cap still holds where 2^48 no longer fits 32 bits.
  const struct {
    int failures;
    qint64 ms;
  } cases[] = {{0, 0}, {1, 0}, {2, 1000}, {3, 2000}, {4, 4000}, {7, 32000}, {8, 60000}, {50, 60000}};
  for (const auto& c : cases) EXPECT_EQ(failedTryDelayMs(c.failures), c.ms) << c.failures << " failures";
}

class FailedTriesTest : public test::OfficeTest {};

TEST_F(FailedTriesTest, CountedForTheWorkstationAndTheOfficeUntilARightTry) {
  const QDateTime t0(QDate(2026, 1, 1), QTime(10, 0));
  // Gives the wait still left for a workstation at afterMs milliseconds past t0, not the full
  // delay.
  const auto wait = [&](const QString& aimda, qint64 afterMs = 0) {
    return tryWaitMs(mainDb(), aimda, t0.addMSecs(afterMs));
  };
  recordFailedTry(mainDb(), "02", t0);
  EXPECT_EQ(wait("02"), 0);  // a typo is forgiven at once
  recordFailedTry(mainDb(), "02", t0);
  recordFailedTry(mainDb(), "02", t0);
  // Three failures ask for 2000 ms counted from the last try, so 1500 are left after 500, and none
  // after 3000.
  EXPECT_EQ(wait("02", 500), 1500);
  EXPECT_EQ(wait("02", 3000), 0);
  // Another workstation waits as long as the office's count asks: moving does not help.
  EXPECT_EQ(wait("05", 500), 1500);

  // A right try elsewhere ends that workstation's count and the office's, not this one's.
  recordGoodTry(mainDb(), "05");
  EXPECT_EQ(wait("05"), 0);
  EXPECT_EQ(wait("02", 500), 1500);
  recordFailedTry(mainDb(), "05", t0);
  // One failure is free again. Had the office's count kept its earlier three, this would be the
  // fourth and ask for 4000 ms.
  EXPECT_EQ(wait("05"), 0);
  recordGoodTry(mainDb(), "02");
  EXPECT_EQ(wait("02"), 0);

  // A last try stamped by a clock far ahead never makes the wait longer than the count asks.
  recordFailedTry(mainDb(), "03", t0.addDays(1));
  recordFailedTry(mainDb(), "03", t0.addDays(1));
  // Two failures ask for 1000 ms. Reckoned from the stamp alone, the wait would be a day longer.
  EXPECT_EQ(wait("03"), 1000);
}

TEST(Secrets, ClearTextIsComparedWhole) {
  const struct {
    QString stored, typed;
    bool same;
  } cases[] = {{"12345", "12345", true},  {"12345", "1234", false}, {"1234", "12345", false},
               {"", "", true},            {"abc", "ABC", false},    {"שלום", "שלום", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(equalSecrets(c.stored, c.typed), c.same) << c.stored.toStdString() << " / " << c.typed.toStdString();
    // The stored values here are clear text, not hashes, and verifyPassword has to agree with the
    // plain comparison on them.
    EXPECT_EQ(verifyPassword(c.stored, c.typed), c.same);
  }
}

TEST(Secrets, AdministratorCodeRules) {
  // A fine code has four to ten digits, no leading zero, the same text both times, and differs
  // from the office password, which is given as its hash. The login reads a typed code as a
  // number, where 0123 and 123 would be the same.
  const struct {
    const char* what;
    QString code, repeated, office;
    bool fine;
  } cases[] = {{"four digits", "1234", "1234", {}, true},
               {"ten digits", "1234567890", "1234567890", {}, true},
               {"three digits", "123", "123", {}, false},
               {"eleven digits", "12345678901", "12345678901", {}, false},
               {"leading zero", "0123", "0123", {}, false},
               {"letters", "12a4", "12a4", {}, false},
               {"typed twice differently", "12345", "12346", {}, false},
               {"the office password", "12345", "12345", hashPassword("12345"), false},
               {"not the office password", "12345", "12345", hashPassword("54321"), true}};
  // adminCodeProblem returns the text of the problem, so an empty string means the code may be
  // used.
  for (const auto& c : cases)
    EXPECT_EQ(adminCodeProblem(c.code, c.repeated, c.office).isEmpty(), c.fine) << c.what;
}

class AdminCodeTest : public test::OfficeTest {};

TEST_F(AdminCodeTest, TheCodeOfficesOnceSharedOpensNothingAndTheOfficeChoosesItsOwn) {
  const QString shared = test::oldSharedAdminCode();
  const QString office = hashPassword("13579");
  mainSql("INSERT INTO INFORM (AdvName, Password) VALUES ('a', ?)", {office});
  ASSERT_FALSE(LoadAdminCode(mainDb()).isSet());
  // Neither at the login (with and without workstations, read as a number) nor at a gate.
  auto login = [&](bool listed, const QString& typed) {
    return CheckLoginPassword(mainDb(), listed, "02-מנהל", typed, office);
  };
  // All three spellings give the same number, so a login that compares numbers has to refuse each
  // of them.
  for (const QString& typed : {shared, "0" + shared, " " + shared}) {
    for (bool listed : {false, true}) {
      const LoginCheck check = login(listed, typed);
      EXPECT_FALSE(check.accepted) << typed.toStdString() << (listed ? " at a workstation" : "");
      EXPECT_FALSE(check.mustChooseAdminCode);
    }
    EXPECT_FALSE(matchesAdminCode(typed, LoadAdminCode(mainDb()), AdminCodeComparison::AsText));
  }
  // The office password leads on to choosing the code; a workstation's login asks for the
  // office password in the prompt.
  const LoginCheck byOffice = login(false, "13579");
  EXPECT_TRUE(byOffice.accepted && byOffice.mustChooseAdminCode && byOffice.byOfficePassword);
  // Makes workstation 02 an administrator with a password of its own, to reach the choice of a
  // code by the other way.
  mainSql("UPDATE AIMDA SET AIMDA_NAME = 'מנהל', PASS = ?, SIMON = '*' WHERE AIMDA = '02'", {hashPassword("222")});
  const LoginCheck byWorkstation = login(true, "222");
  EXPECT_TRUE(byWorkstation.accepted && byWorkstation.isAdmin && byWorkstation.mustChooseAdminCode);
  EXPECT_FALSE(byWorkstation.byOfficePassword);

  SaveAdminCode(mainDb(), "7654321");
  const AdminCode code = LoadAdminCode(mainDb());
  EXPECT_TRUE(code.isSet());
  // The column must not hold the digits as typed.
  EXPECT_NE(OpenQuery(mainDb(), "SELECT ADMIN_CODE FROM INFORM").text("ADMIN_CODE"), QStringLiteral("7654321"));
  EXPECT_TRUE(matchesAdminCode("7654321", code, AdminCodeComparison::AsText));
  EXPECT_FALSE(matchesAdminCode("07654321", code, AdminCodeComparison::AsText));
  // The login ignores the leading blank and zero because it compares numbers; the text comparison
  // above refuses the same zero.
  EXPECT_TRUE(login(true, " 07654321").accepted);
  EXPECT_FALSE(login(true, "07654321").mustChooseAdminCode);
  EXPECT_FALSE(login(false, "13579").mustChooseAdminCode);
  EXPECT_FALSE(login(true, shared).accepted);
  // Saving applies the length rule itself, so a caller that skipped the check gets an exception.
  EXPECT_THROW(SaveAdminCode(mainDb(), "12"), GviaError);

  // A code written into the office row in the clear is no code.
  mainSql("UPDATE INFORM SET ADMIN_CODE = ?", {shared});
  EXPECT_FALSE(matchesAdminCode(shared, LoadAdminCode(mainDb()), AdminCodeComparison::AsText));
  EXPECT_FALSE(login(true, shared).accepted);
}

TEST_F(AdminCodeTest, AClearTextOfficePasswordIsHashedAtItsLogin) {
  mainSql("INSERT INTO INFORM (AdvName, Password) VALUES ('a', '13579')");
  const LoginCheck wrong = CheckLoginPassword(mainDb(), false, {}, "13578", "13579");
  EXPECT_FALSE(wrong.accepted);
  // A wrong try must leave the stored password as it was; only a right one replaces it with a
  // hash.
  EXPECT_EQ(OpenQuery(mainDb(), "SELECT Password FROM INFORM").text("Password"), QStringLiteral("13579"));
  const LoginCheck right = CheckLoginPassword(mainDb(), false, {}, "13579", "13579");
  EXPECT_TRUE(right.accepted);
  const QString stored = OpenQuery(mainDb(), "SELECT Password FROM INFORM").text("Password");
  EXPECT_TRUE(isPasswordHash(stored));
  // The new hash is also handed back, so that a caller holding the old clear text can replace its
  // copy. The field stays empty when the stored value is a hash already.
  EXPECT_EQ(right.rehashedProgPassword, stored);
  EXPECT_TRUE(CheckLoginPassword(mainDb(), false, {}, "13579", stored).accepted);
  EXPECT_TRUE(CheckLoginPassword(mainDb(), false, {}, "13579", stored).rehashedProgPassword.isEmpty());
}

}  // namespace
}  // namespace gvia
