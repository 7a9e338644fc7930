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
  const struct {
    int failures;
    qint64 ms;
  } cases[] = {{0, 0}, {1, 0}, {2, 1000}, {3, 2000}, {4, 4000}, {7, 32000}, {8, 60000}, {50, 60000}};
  for (const auto& c : cases) EXPECT_EQ(failedTryDelayMs(c.failures), c.ms) << c.failures << " failures";

  LoginTries login;
  const QDateTime t0(QDate(2026, 1, 1), QTime(10, 0));
  recordFailedTry(login, t0);
  EXPECT_EQ(tryWaitMs(login, t0), 0);  // a typo is forgiven at once
  recordFailedTry(login, t0);
  recordFailedTry(login, t0);
  EXPECT_EQ(tryWaitMs(login, t0.addMSecs(500)), 1500);
  EXPECT_EQ(tryWaitMs(login, t0.addSecs(3)), 0);
  recordGoodTry(login);
  recordFailedTry(login, t0);
  EXPECT_EQ(tryWaitMs(login, t0), 0);
}

TEST(Secrets, ClearTextIsComparedWhole) {
  const struct {
    QString stored, typed;
    bool same;
  } cases[] = {{"12345", "12345", true},  {"12345", "1234", false}, {"1234", "12345", false},
               {"", "", true},            {"abc", "ABC", false},    {"שלום", "שלום", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(equalSecrets(c.stored, c.typed), c.same) << c.stored.toStdString() << " / " << c.typed.toStdString();
    EXPECT_EQ(verifyPassword(c.stored, c.typed), c.same);
  }
}

TEST(Secrets, AdministratorCodeRules) {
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
  for (const auto& c : cases)
    EXPECT_EQ(adminCodeProblem(c.code, c.repeated, c.office).isEmpty(), c.fine) << c.what;
}

class AdminCodeTest : public test::OfficeTest {};

TEST_F(AdminCodeTest, TheSharedCodeOnlyLeadsToChoosingTheOfficesOwn) {
  mainSql("INSERT INTO INFORM (AdvName, Password) VALUES ('a', ?)", {hashPassword("1")});
  AdminCode code = LoadAdminCode(mainDb());
  ASSERT_TRUE(code.isShared);
  EXPECT_EQ(matchAdminCode("2468", code, AdminCodeComparison::AsText), AdminCodeMatch::MustChooseOwn);
  EXPECT_EQ(matchAdminCode(" 02468", code, AdminCodeComparison::AsNumber), AdminCodeMatch::MustChooseOwn);
  EXPECT_EQ(matchAdminCode("02468", code, AdminCodeComparison::AsText), AdminCodeMatch::None);

  SaveAdminCode(mainDb(), "7654321");
  code = LoadAdminCode(mainDb());
  EXPECT_FALSE(code.isShared);
  EXPECT_NE(OpenQuery(mainDb(), "SELECT ADMIN_CODE FROM INFORM").text("ADMIN_CODE"), QStringLiteral("7654321"));
  EXPECT_EQ(matchAdminCode("7654321", code, AdminCodeComparison::AsText), AdminCodeMatch::Accepted);
  EXPECT_EQ(matchAdminCode("07654321", code, AdminCodeComparison::AsNumber), AdminCodeMatch::Accepted);
  EXPECT_EQ(matchAdminCode("2468", code, AdminCodeComparison::AsNumber), AdminCodeMatch::None);
  EXPECT_THROW(SaveAdminCode(mainDb(), "12"), GviaError);
}

TEST_F(AdminCodeTest, AClearTextOfficePasswordIsHashedAtItsLogin) {
  mainSql("INSERT INTO INFORM (AdvName, Password) VALUES ('a', '13579')");
  const LoginCheck wrong = CheckLoginPassword(mainDb(), false, {}, "13578", "13579");
  EXPECT_FALSE(wrong.accepted);
  EXPECT_EQ(OpenQuery(mainDb(), "SELECT Password FROM INFORM").text("Password"), QStringLiteral("13579"));
  const LoginCheck right = CheckLoginPassword(mainDb(), false, {}, "13579", "13579");
  EXPECT_TRUE(right.accepted);
  const QString stored = OpenQuery(mainDb(), "SELECT Password FROM INFORM").text("Password");
  EXPECT_TRUE(isPasswordHash(stored));
  EXPECT_EQ(right.rehashedProgPassword, stored);
  EXPECT_TRUE(CheckLoginPassword(mainDb(), false, {}, "13579", stored).accepted);
  EXPECT_TRUE(CheckLoginPassword(mainDb(), false, {}, "13579", stored).rehashedProgPassword.isEmpty());
}

}  // namespace
}  // namespace gvia
