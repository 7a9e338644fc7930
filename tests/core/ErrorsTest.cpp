/*
 * Checks how error numbers are sorted into handling classes and how the Hebrew messages are put
 * together from a number and a description. The expected classes and most of the texts are spelled
 * out, so a change in sorting or wording shows up here.
 */
#include "TestSupport.h"
#include "core/errors/GviaError.h"

namespace gvia {
namespace {

TEST(ErrorRoads, NumbersSortIntoTheirRoads) {
  const std::pair<int, ErrorClass> cases[] = {
      {0, ErrorClass::Silent},       {32755, ErrorClass::Silent},   {53, ErrorClass::LostFile},
      {3024, ErrorClass::LostFile},  {3043, ErrorClass::LostFile},  {3044, ErrorClass::LostFile},
      {91, ErrorClass::Locked},      {3260, ErrorClass::Locked},    {3261, ErrorClass::Locked},
      {3262, ErrorClass::Locked},    {3001, ErrorClass::General},   {424, ErrorClass::General},
  };
  for (const auto& [number, expected] : cases) EXPECT_EQ(classifyError(number), expected) << number;
}

TEST(ErrorRoads, TextsCarryTheNumberAndDescription) {
  EXPECT_EQ(generalErrorText(3075, QStringLiteral("syntax")), QStringLiteral("שגיאה מספר: (3075) - תאור: syntax"));
  const QStringList lost = lostFileLines(3043, QStringLiteral("disk"));
  // Stops the test on a wrong count, since at(2) and at(3) below need those lines to exist.
  ASSERT_EQ(lost.size(), 6);
  EXPECT_TRUE(lost.at(2).contains(QStringLiteral(" (2) הגישה")));
  EXPECT_TRUE(lost.at(3).isEmpty());
  EXPECT_EQ(lockedLines(3261, QStringLiteral("x")).size(), 3);
  // For 31031 a fixed sentence takes the place of the description passed in, while 75 below keeps
  // its own.
  EXPECT_EQ(errObjectPrompt(31031, QStringLiteral("ignored")),
            QStringLiteral("שגיאה מס' (31031) שגיאה בטעינת הקובץ,ודא שהקובץ קיים והנתיב נכון!"));
  EXPECT_EQ(errObjectPrompt(75, QStringLiteral("Path error")), QStringLiteral("שגיאה מס' (75) Path error"));
  // A refusal the program decides itself reads as its sentence, without a number.
  EXPECT_EQ(generalErrorText(err::General, QStringLiteral("לא בחרת לקוח!")), QStringLiteral("לא בחרת לקוח!"));
  EXPECT_EQ(errObjectPrompt(err::General, QStringLiteral("לא בחרת לקוח!")), QStringLiteral("לא בחרת לקוח!"));
}

}  // namespace
}  // namespace gvia
