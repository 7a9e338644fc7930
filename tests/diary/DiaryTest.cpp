/*
 * Runs the diary's functions against the databases of a test office and checks both what they
 * return and what the tables then hold. The tests put entries in through AddDiaryEntry, or through
 * SQL where a state is needed that it does not give, and read them back through queries, due lists
 * or single fields. The expected entry numbers count on DIARY being empty when a test begins, and
 * on entries being added in the order shown. Reminders of the execution office are a separate set,
 * in the REMIND table of the communication database. Date and time are handed in, so nearly all
 * results are independent of the computer's clock.
 */
#include <gtest/gtest.h>

#include <functional>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "diary/Diary.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class DiaryTest : public test::OfficeTest {
 protected:
  // The working date all the period limits below are counted from; moving it shifts the expected
  // lists.
  QDate workDate{2024, 3, 10};
  // A valid entry whose reminder falls on the entry's own day at 08:00. Tests change only the
  // fields they are about, so a new default here can alter which entries the filters and due lists
  // pick.
  DiaryEntry entry(const QDate& tar, const QString& aimda = u"01"_s) {
    DiaryEntry e;
    e.tar = tar;
    e.time = QTime(10, 0);
    e.remTar = tar;
    e.remTime = QTime(8, 0);
    e.aimda = aimda;
    e.memo = u"דיון"_s;
    return e;
  }
  QString kontPath() { return context().paths.KontMdbPath; }
  int add(DiaryEntry e) { return AddDiaryEntry(mainDb(), e); }
  // Reads the column as stored, which shows codes and marks that a loaded DiaryEntry gives in
  // another form or not at all.
  QString field(int num, const QString& name) {
    return OpenQuery(mainDb(), u"SELECT * FROM DIARY WHERE NUM = ?"_s, {num}).text(name);
  }
  // Finds NUM by its name, so the helper works whatever the order of columns in a query.
  QList<int> nums(const Recordset& rs) {
    QList<int> out;
    for (const QVariantList& row : rs.rows()) out << row.at(rs.fieldIndex(u"NUM"_s)).toInt();
    return out;
  }
};

TEST_F(DiaryTest, NumbersFollowTheHighestAndUpdateKeepsTheRow) {
  EXPECT_EQ(add(entry(workDate)), 1);
  EXPECT_EQ(add(entry(workDate)), 2);
  // With 1 gone and 2 the highest, the next number is 3: a freed lower number is not given out
  // again.
  mainSql(u"DELETE FROM DIARY WHERE NUM = 1"_s);
  EXPECT_EQ(add(entry(workDate)), 3);

  DiaryEntry e = entry(QDate(2024, 5, 1));
  e.kind = 3;
  e.status = 2;
  e.court = u"07"_s;
  e.judge = u"לוי"_s;
  e.time = QTime(14, 30);
  e.num = 2;
  ASSERT_TRUE(UpdateDiaryEntry(mainDb(), e));
  const auto back = LoadDiaryEntry(mainDb(), 2);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->kind, 3);
  EXPECT_EQ(back->status, 2);
  EXPECT_EQ(back->court, u"07"_s);
  EXPECT_EQ(back->time, QTime(14, 30));
  EXPECT_EQ(back->tar, QDate(2024, 5, 1));
  // The kind is a number in the entry but two-digit text in the table: 3 is stored as "03".
  EXPECT_EQ(field(2, u"SOG"_s), u"03"_s);
  EXPECT_EQ(field(2, u"Simon2"_s), u"0"_s);

  // An update of a number that has no row returns false and does not throw, while adding an entry
  // without a valid date throws.
  e.num = 99;
  EXPECT_FALSE(UpdateDiaryEntry(mainDb(), e));
  e.tar = QDate();
  EXPECT_THROW(add(e), GviaError);
}

// A workstation typed for a reminder is read as one of the list, so that its reminders pop up
// there: "1" is "01"; one the list lacks is none.
TEST_F(DiaryTest, ATypedWorkstationIsReadAsOneOfTheList) {
  const QStringList codes{u"01"_s, u"02"_s};
  const struct {
    const char* typed;
    std::optional<QString> read;
  } cases[] = {{"1", u"01"_s}, {"02 ", u"02"_s}, {"01", u"01"_s}, {"7", std::nullopt}, {"x", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(WorkstationOfTyped(codes, QString::fromLatin1(c.typed)), c.read) << c.typed;
  EXPECT_EQ(WorkstationOfTyped({}, u"1"_s), std::optional<QString>(u"01"_s)) << "no list: the two-digit form";
}

TEST_F(DiaryTest, IndexPeriodsKindAndWorkstation) {
  add(entry(QDate(2020, 1, 1)));   // 1 old
  add(entry(workDate));            // 2 today
  add(entry(QDate(2024, 3, 17)));  // 3 a week on
  add(entry(QDate(2024, 3, 18)));  // 4 past the week
  add(entry(QDate(2024, 4, 9)));   // 5 the last day of the month
  add(entry(QDate(2024, 4, 10)));  // 6 after it
  add(entry(workDate, u"02"_s));   // 7 another workstation
  DiaryEntry kind = entry(workDate);
  kind.kind = 1;
  add(kind);  // 8
  DiaryEntry done = entry(workDate);
  done.status = 1;
  add(done);  // 9

  // Each case is a filter and the numbers it must list, by the order of the adds above.
  struct Case {
    const char* name;
    DiaryIndexFilter filter;
    QList<int> expected;
  };
  DiaryIndexFilter f;
  f.aimdaFrom = f.aimdaTo = u"01"_s;
  DiaryIndexFilter week = f, month = f, range = f, byKind = f, wide = f;
  week.period = DiaryPeriod::Week;
  month.period = DiaryPeriod::Month;
  range.period = DiaryPeriod::Range;
  range.fromText = range.toText = u"17/03/2024"_s;
  byKind.byKind = true;
  byKind.kind = 1;
  wide.aimdaTo = u"02"_s;
  // From 10/03 the week runs through 17/03 (3 is in, 4 is out) and the month through 09/04 (5 is
  // in, 6 is out). Only the default period, until today, reaches back to entry 1. Entry 9, with
  // status 1, is in none of the lists, and 7 appears only when the workstation range extends to
  // 02.
  const Case cases[] = {{"until today", f, {1, 2, 8}},     {"week", week, {2, 8, 3}},
                        {"month", month, {2, 8, 3, 4, 5}}, {"one day", range, {3}},
                        {"by kind", byKind, {8}},          {"two workstations", wide, {1, 2, 7, 8}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QList<int> got = nums(RunDiaryQuery(mainDb(), BuildDiaryIndexQuery(c.filter, workDate)));
    QList<int> want = c.expected;
    // Both sides are sorted because the case is about which entries are listed, not their order.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
  }
  EXPECT_EQ(BuildDiaryIndexQuery(range, workDate).caption,
            u"תזכורות לתקופה מסוימת מ- 17/03/2024 עד- 17/03/2024"_s);
  // A date that cannot be read gives a null query, which the caller must check for before running
  // it.
  range.fromText = u"32/01/2024"_s;
  EXPECT_TRUE(BuildDiaryIndexQuery(range, workDate).isNull());
}

TEST_F(DiaryTest, IndexListsPartiesNumberedOne) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000001', '03', '0112345241')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, FNAME, LNAME) VALUES ('000001', '01', 'דן', 'כהן')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, FNAME, LNAME) VALUES ('000001', '01', 'רון', 'לוי')"_s);
  // A second debtor, which must not double the entry's row: two entries give two rows.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, FNAME, LNAME) VALUES ('000001', '02', 'גל', 'בר')"_s);
  DiaryEntry e = entry(workDate);
  e.tikNum = u"000001"_s;
  add(e);
  add(entry(workDate));  // no file
  DiaryIndexFilter f;
  f.aimdaFrom = f.aimdaTo = u"01"_s;
  const Recordset rs = RunDiaryQuery(mainDb(), BuildDiaryIndexQuery(f, workDate));
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.rows().at(0).at(rs.fieldIndex(u"HiavName"_s)).toString(), u"רון לוי"_s);
  EXPECT_EQ(rs.rows().at(0).at(rs.fieldIndex(u"StatusName"_s)).toString(), u"פתוחה"_s);
  // An entry tied to no file is still listed, with the party name null.
  EXPECT_TRUE(rs.rows().at(1).at(rs.fieldIndex(u"ZociName"_s)).isNull());
}

// A file whose debtor 01 was deleted on the card, 02 kept: its entries are still listed in the
// index and in the file's diary print, once each, with the lowest-numbered debtor's name.
TEST_F(DiaryTest, EntriesOfAFileWithoutParty01AreListedWithItsFirstParty) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000001', '03', '0112345241')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, FNAME, LNAME) VALUES ('000001', '01', 'דן', 'כהן')"_s);
  // Debtor 03 is inserted before 02, so taking the first row stored would give the wrong name.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, FNAME, LNAME) VALUES ('000001', '03', 'גל', 'בר'), "
          "('000001', '02', 'רון', 'לוי')"_s);
  DiaryEntry e = entry(workDate);
  e.tikNum = u"000001"_s;
  add(e);
  DiaryIndexFilter f;
  f.aimdaFrom = f.aimdaTo = u"01"_s;
  for (const DiaryQuery& q : {BuildDiaryIndexQuery(f, workDate), FileDiaryReportQuery(u"000001"_s)}) {
    const Recordset rs = RunDiaryQuery(mainDb(), q);
    ASSERT_EQ(rs.recordCount(), 1) << q.caption.toStdString();
    EXPECT_EQ(rs.rows().at(0).at(rs.fieldIndex(u"HiavName"_s)).toString(), u"רון לוי"_s);
    EXPECT_EQ(rs.rows().at(0).at(rs.fieldIndex(u"ZociName"_s)).toString(), u"דן כהן"_s);
  }  // The due-reminder list's details of the entry name the same parties.
  // The details put the last name first, unlike the index above, so the same debtor reads the
  // other way round here.
  const ReminderDetails d = GetReminderDetails(mainDb(), u"000001"_s, 1);
  EXPECT_EQ(d.zoci, u"כהן דן"_s);
  EXPECT_EQ(d.hiav, u"לוי רון"_s);
}

TEST_F(DiaryTest, DueRemindersAreListedOnceUntilTheListCloses) {
  DiaryEntry past = entry(QDate(2024, 3, 1));
  past.remTime = QTime(23, 0);
  add(past);  // 1 due whatever its time
  DiaryEntry later = entry(workDate);
  later.remTime = QTime(15, 0);
  add(later);                              // 2 due from 15:00
  add(entry(QDate(2024, 3, 11)));          // 3 tomorrow
  add(entry(QDate(2024, 3, 1), u"02"_s));  // 4 another workstation
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000001', '03', '0112345241')"_s);
  // The file number is set to see it formatted: 0112345241 is shown as 01-12345-24-1. The kind
  // code 07 yields an empty kind text.
  mainSql(u"UPDATE DIARY SET TikNum = '000001', SOG = '07' WHERE NUM = 1"_s);

  Login login;
  login.AimdaNum = u"01"_s;
  DiaryState state;
  // At 14:10 only entry 1 is due: 2 waits for 15:00, 3 for tomorrow, and 4 belongs to workstation
  // 02.
  QList<DueListRow> rows = CheckAndListDue(mainDb(), workDate, QTime(14, 10), login, state);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.at(0).num, 1);
  EXPECT_EQ(rows.at(0).tikHozlp, u"01-12345-24-1"_s);
  EXPECT_EQ(rows.at(0).kindText, QString());
  EXPECT_EQ(rows.at(0).tar, u"01/03/2024"_s);

  // A reminder is due at its exact minute. Entry 1 is still due but already in the state's shown
  // list, so only 2 comes back; the same call again returns nothing.
  rows = CheckAndListDue(mainDb(), workDate, QTime(15, 0), login, state);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows.at(0).num, 2);
  EXPECT_EQ(state.ShownRemList, (QList<int>{1, 2}));
  EXPECT_TRUE(CheckAndListDue(mainDb(), workDate, QTime(15, 0), login, state).isEmpty());

  ForgetShownReminders(state);
  EXPECT_EQ(CheckAndListDue(mainDb(), workDate, QTime(15, 0), login, state).size(), 2);
  EXPECT_EQ(state.ShownRemCount, 2);

  // An administrator gets the reminders of other workstations too, which adds entry 4; tomorrow's
  // entry 3 stays out. The print query, built from the same state, gives the same number of rows.
  login.IsAdmin = true;
  ForgetShownReminders(state);
  EXPECT_EQ(CheckAndListDue(mainDb(), workDate, QTime(15, 0), login, state).size(), 3);
  EXPECT_EQ(RunDiaryQuery(mainDb(), DueListPrintQuery(mainDb(), login, state)).recordCount(), 3);
}

TEST_F(DiaryTest, ActionsDoneDeleteAndSnooze) {
  add(entry(workDate));
  // Simon2 starts at 1 so that a change to it can be seen: marking done with false leaves it, with
  // true sets it to 0.
  mainSql(u"UPDATE DIARY SET Simon2 = '1'"_s);
  // The reminder as a list shows it now (read through the index's join, without its id).
  const auto shown = [&] {
    // Read anew for every action, because each action changes the row and a copy taken earlier
    // would be refused, as shown further down.
    return HeldReminder(mainDb(), OpenQuery(mainDb(), u"SELECT DIARY.*, SOGDIARY.NAME AS DiarySog FROM DIARY "
                                                      "LEFT JOIN SOGDIARY ON DIARY.SOG = SOGDIARY.CODE"_s));
  };
  ASSERT_GT(shown().rowid, 0);
  // The joined kind name is no column of DIARY, so it is kept out of the values held for
  // comparison.
  EXPECT_FALSE(shown().asRead.contains(u"DiarySog"_s));
  MarkReminderDone(mainDb(), shown(), false);
  EXPECT_EQ(field(1, u"Simon1"_s), u"1"_s);
  EXPECT_EQ(field(1, u"Simon2"_s), u"1"_s);
  MarkReminderDone(mainDb(), shown(), true);
  EXPECT_EQ(field(1, u"Simon2"_s), u"0"_s);

  struct Case {
    int choice;
    QTime clock;
    QTime remTime;
    QDate remTar;
  };
  // The computer's date, not the working date; the reminder was due on the working date, an
  // earlier day: a snooze of minutes or hours is due at now plus the delay, past midnight too.
  const QDate today(2024, 3, 12);
  // Choice 4 adds an hour, so 23:30 becomes 00:30 the next day; 7 adds twelve hours and 1 a
  // minute, seconds kept. Choices 8 and 11 move by whole days, 1 and 30, and land on 08:00 instead
  // of the present time.
  const Case cases[] = {{4, QTime(14, 10), QTime(15, 10), today},
                        {4, QTime(23, 30), QTime(0, 30), today.addDays(1)},
                        {7, QTime(20, 0), QTime(8, 0), today.addDays(1)},
                        {1, QTime(9, 0, 30), QTime(9, 1, 30), today},
                        {8, QTime(9, 0), QTime(8, 0), today.addDays(1)},
                        {11, QTime(9, 0), QTime(8, 0), today.addDays(30)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(SnoozeCaption(c.choice).toStdString());
    // Puts the row back before each case, as the last snooze moved it. The reminder date is two
    // days before the clock's, so a snooze counted from it would give a different date.
    mainSql(u"UPDATE DIARY SET REM_TAR = ?, REM_TIME = '08:00:00', Simon2 = '1'"_s, {workDate});
    SnoozeReminder(mainDb(), shown(), c.choice, QDateTime(today, c.clock));
    const auto back = LoadDiaryEntry(mainDb(), 1);
    EXPECT_EQ(back->remTime, c.remTime);
    EXPECT_EQ(back->remTar, c.remTar);
    EXPECT_EQ(field(1, u"Simon2"_s), u"0"_s);
  }

  // Changed meanwhile at another workstation, the reminder as shown is refused by every action
  // and nothing is written; as it now stands, it is found again.
  const HeldRow before = shown();
  // Simon1 is put at 0 so that a mark that got through in spite of the change would show as 1.
  mainSql(u"UPDATE DIARY SET Memo = 'שונה שם', Simon1 = '0'"_s);
  const std::function<void()> actions[] = {
      [&] { MarkReminderDone(mainDb(), before, true); }, [&] { DeleteReminder(mainDb(), before); },
      [&] { SnoozeReminder(mainDb(), before, 3, QDateTime::currentDateTime()); }};
  for (const auto& act : actions) {
    try {
      act();
      ADD_FAILURE() << "a reminder changed elsewhere was written over";
    } catch (const GviaError& e) {
      EXPECT_EQ(e.number(), err::RecordDeleted);
    }
  }
  EXPECT_EQ(field(1, u"Simon1"_s), u"0"_s);
  // The row is found although its memo differs from the held copy; only once it is deleted does
  // the lookup come back empty.
  const std::optional<Recordset> now = ReminderNow(mainDb(), before);
  ASSERT_TRUE(now);
  EXPECT_EQ(now->text(u"Memo"_s), u"שונה שם"_s);

  DeleteReminder(mainDb(), shown());
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT count(*) AS n FROM DIARY"_s).toInt(u"n"_s), 0);
  EXPECT_FALSE(ReminderNow(mainDb(), before));
  EXPECT_THROW(DeleteReminder(mainDb(), before), GviaError);
}

TEST_F(DiaryTest, ExecutionOfficeRemindersFilterAndMark) {
  auto remind = [&](const QString& tik, const QDate& tar, const QString& time, const QVariant& aimda,
                    const QVariant& simon) {
    kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM, SIMON) VALUES (?,?,?,'x',?,?)"_s,
            {tik, tar, time, aimda, simon});
  };
  remind(u"0112345241"_s, workDate, u"23:00:00"_s, u"01"_s, QVariant());
  remind(u"0200001241"_s, workDate, u"09:00:00"_s, u"02"_s, u""_s);
  remind(u"0300001241"_s, workDate, u"10:00:00"_s, u"01"_s, u"*"_s);
  remind(u"0400001241"_s, workDate.addDays(1), u"10:00:00"_s, u"01"_s, QVariant());
  remind(u"0500001241"_s, workDate, u"11:00:00"_s, QVariant(), QVariant());  // every workstation's

  // Workstation 01 gets its own row and the one with no workstation. The first counts although its
  // time is 23:00, since only a date is passed. The row marked * is done, and tomorrow's is not
  // due; true adds the row of workstation 02.
  EXPECT_EQ(DueExecReminderRows(kontPath(), workDate, false, u"01"_s).recordCount(), 2);
  EXPECT_EQ(DueExecReminderRows(kontPath(), workDate, true, u"01"_s).recordCount(), 3);

  ExecReminderFilter f;
  f.from = f.to = workDate;
  struct Case {
    const char* name;
    int status;
    int expected;
  };
  // The one-day range leaves out tomorrow's row, so four remain: one marked * and three not done,
  // whose mark is null or empty.
  for (const Case& c : {Case{"all", 0, 4}, Case{"done", 1, 1}, Case{"not done", 2, 3}}) {
    SCOPED_TRACE(c.name);
    f.status = c.status;
    EXPECT_EQ(FilterExecReminders(kontPath(), f).recordCount(), c.expected);
  }
  f.status = 2;
  Recordset rows = FilterExecReminders(kontPath(), f);
  // The mark applies to the row the recordset stands on, so the position matters. Afterwards the
  // recordset is at position 0, and one fewer row is not done.
  rows.moveLast();
  MarkExecReminderDone(rows);
  EXPECT_EQ(rows.absolutePosition(), 0);
  EXPECT_EQ(FilterExecReminders(kontPath(), f).recordCount(), 2);
}

}  // namespace
}  // namespace gvia
