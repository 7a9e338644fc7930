/*
 * Tests three pieces of logic that turn on dates: which month's price index is expected and when
 * to offer an update, how text becomes a working date, and which diary reminders are due. The
 * first two run over tables of plain values; the third fills a small DIARY table in a temporary
 * database. Today, the working date and the time of day are arguments where they matter, so the
 * results do not hang on the clock.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "diary/Diary.h"
#include "shell/MainChecks.h"
#include "shell/WorkDate.h"

namespace gvia {
namespace {

TEST(PriceIndexCheck, ExpectedMonthAndOffer) {
  // From the 15th the index of the month before is expected, until then that of two months before:
  // 14 March gives January, 15 March February, 10 January November of the previous year. One
  // missing month is offered only from the 20th, two or more at once. The distance runs across
  // years: from 2025-12 to 2026-1 is one month, from 2025-4 to 2026-5 is thirteen.
  struct Case {
    const char* name;
    QDate today;
    int expectedYear, expectedMonth;
    // Year and month of the newest stored index; nullopt stands for an empty table, which brings
    // no offer.
    std::optional<std::pair<int, int>> newest;
    bool offer;
  } cases[] = {
      {"14 March expects January", QDate(2026, 3, 14), 2026, 1, std::make_pair(2026, 1), false},
      {"15 March expects February", QDate(2026, 3, 15), 2026, 2, std::make_pair(2026, 2), false},
      {"early January expects November", QDate(2026, 1, 10), 2025, 11, std::make_pair(2025, 11), false},
      {"mid January expects December", QDate(2026, 1, 15), 2025, 12, std::make_pair(2025, 12), false},
      {"early February expects December", QDate(2026, 2, 3), 2025, 12, std::make_pair(2025, 12), false},
      {"December stored on 20 February is one month short across the year", QDate(2026, 2, 20), 2026, 1,
       std::make_pair(2025, 12), true},
      {"one month short before the 20th waits", QDate(2026, 2, 19), 2026, 1, std::make_pair(2025, 12), false},
      {"two months short offers at once", QDate(2026, 6, 2), 2026, 4, std::make_pair(2026, 2), true},
      {"a newer index than expected has nothing missing", QDate(2026, 6, 16), 2026, 5, std::make_pair(2026, 6),
       false},
      {"same month a year back is not one short", QDate(2026, 6, 16), 2026, 5, std::make_pair(2025, 4), true},
      {"an empty table offers nothing", QDate(2026, 6, 16), 2026, 5, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ExpectedIndexMonth(c.today), std::make_pair(c.expectedYear, c.expectedMonth));
    EXPECT_EQ(ShouldOfferIndexUpdate(c.today, c.newest), c.offer);
  }
}

TEST(WorkDates, FreeFormAndStrictParsing) {
  // Day first and year first are both read, with slashes or dots, and the year 26 becomes 2026. A
  // day that does not exist, a year as early as 1850 and plain words all give the null date, which
  // compares equal to QDate().
  const std::pair<const char*, QDate> cases[] = {
      {"13/12/2026", QDate(2026, 12, 13)}, {"2026/12/13", QDate(2026, 12, 13)}, {"1.2.26", QDate(2026, 2, 1)},
      {"31/02/2026", QDate()},             {"", QDate()},                       {"13/12/1850", QDate()},
      {"abc", QDate()},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(parseAnyWorkDate(QString::fromLatin1(text)), expected) << text;
  // The separators of a date field with nothing typed in are no date, not an error.
  EXPECT_EQ(parseWorkDate(QStringLiteral("  /  /    ")), QDate());
  // The day comes first: this is 1 March, not 3 January.
  EXPECT_EQ(parseWorkDate(QStringLiteral("01/03/2026")), QDate(2026, 3, 1));
}

class RemindersTest : public test::TempDirTest {};

TEST_F(RemindersTest, DueDiaryRemindersFollowTheWorkingDateAndWorkstation) {
  const QString main = path(QStringLiteral("Main.db"));
  test::makeDatabase(main, {QStringLiteral("CREATE TABLE DIARY (NUM LONG, TAR DATETIME, TIME DATETIME, REM_TAR "
                                           "DATETIME, REM_TIME DATETIME, SIMON1 TEXT(1), AIMDA TEXT(2))")});
  const Database db = Database::open(main);
  // Reminder times occur with and without seconds, and both forms have to be compared rightly with
  // the time of day.
  struct Row {
    int num;
    const char* remTar;
    const char* remTime;
    const char* simon1;
    const char* aimda;
  } rows[] = {
      {1, "2026-12-12", "23:00:00", "0", "01"},  // before the working date
      {2, "2026-12-13", "09:00", "0", "01"},     // today, earlier than now
      {3, "2026-12-13", "11:00", "0", "01"},     // today, later than now
      {4, "2026-12-14", "08:00", "0", "01"},     // after the working date
      {5, "2026-12-01", "08:00", "1", "01"},     // closed
      {6, "2026-12-01", "08:00", "0", "02"},     // another workstation
      {7, "2026-12-01", "08:00", "0", "01"},     // shown already
  };
  for (const Row& r : rows)
    db.exec(QStringLiteral("INSERT INTO DIARY (NUM, TAR, REM_TAR, REM_TIME, SIMON1, AIMDA) VALUES (?,?,?,?,?,?)"),
            {r.num, QString::fromLatin1(r.remTar), QString::fromLatin1(r.remTar), QString::fromLatin1(r.remTime),
             QString::fromLatin1(r.simon1), QString::fromLatin1(r.aimda)});
  auto nums = [](const Recordset& rs) {
    QStringList out;
    for (const QVariantList& row : rs.rows()) out << row.at(rs.fieldIndex(QStringLiteral("NUM"))).toString();
    // Sorted so that the checks do not depend on the order in which the reminders come back; as
    // text this works for single digits.
    std::sort(out.begin(), out.end());
    return out.join(QLatin1Char(','));
  };
  const QDate work(2026, 12, 13);
  DiaryState shown;
  shown.ShownRemList = {7};
  // Row 1 is due although its 23:00 is later than 10:00, because its day has passed; the time
  // counts only on the working date itself. Row 7 is left out as shown before.
  EXPECT_EQ(nums(DueDiaryReminders(main, work, QTime(10, 0), false, QStringLiteral("01"), shown)), QStringLiteral("1,2"));
  // With the flag set the workstation no longer limits the list, which adds row 6.
  EXPECT_EQ(nums(DueDiaryReminders(main, work, QTime(10, 0), true, QStringLiteral("01"), shown)), QStringLiteral("1,2,6"));
  // On 1 December rows 5, 6 and 7 have come due, but 5 is closed and 6 belongs to workstation 02.
  // Row 7 appears because this state has shown nothing yet.
  EXPECT_EQ(nums(DueDiaryReminders(main, QDate(2026, 12, 1), QTime(23, 59), false, QStringLiteral("01"), DiaryState{})),
            QStringLiteral("7"));
}

}  // namespace
}  // namespace gvia
