#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "../../revaluation/RevaluationFixture.h"
#include "../mail/MailSamples.h"
#include "PdfTools.h"
#include "comm/card/TikCard.h"
#include "comm/card/TikCardPages.h"
#include "comm/card/TikCardReports.h"
#include "comm/files/TikQueryReport.h"
#include "comm/mail/MailRecordReader.h"
#include "core/data/Database.h"
#include "core/results/Rounding.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

AccountLine line(QDate date, const char* timex, const QString& sug, std::optional<double> schum, const char* kod,
                 std::optional<QString> asmachta = {}, std::optional<double> itra = {}) {
  AccountLine l;
  l.erechDt = date;
  l.timex = QString::fromLatin1(timex);
  l.sugTnua = sug;
  l.schum = schum;
  l.kodTnua = QString::fromLatin1(kod);
  l.asmachta = asmachta.value_or(QString());
  l.itraHov = itra;
  return l;
}

const QString H = u"חיוב"_s;
const QString Z = u"זיכוי"_s;

// A revaluation that tells dates apart: one per mille a day.
double fakeRevalue(double sum, const QDate& from, const QDate& to) { return sum * (1 + from.daysTo(to) / 1000.0); }

TEST(AccountFiguresTest, TotalsGroupsAndBalancesOfUnsortedLinesInTheRange) {
  const QList<AccountLine> lines{
      line(d(10, 3, 2020), "00000002", Z, 300, "0016"),                              // other credit
      line(d(1, 1, 2020), "00000001", H, 1000, "0000", {}, 1000),                    // principal
      line(d(10, 3, 2020), "00000001", Z, 200, "0015", {}, 1700),                    // reduction
      line(d(5, 2, 2020), "00000001", H, 150, "0010", u"שכר טרחה"_s, 1150),         // fee
      line(d(6, 2, 2020), "00000001", H, 50, "0010", u"אגרה"_s, 1200),               // expense
      line(d(7, 2, 2020), "00000001", H, 70, "0010"),                                // no reference: expense
      line(d(8, 2, 2020), "00000001", H, 12, "0012", {}, 1282),                      // expense
      line(d(9, 2, 2020), "00000001", H, 18, "0161", {}, 1300),                      // difference
      line(d(1, 3, 2020), "00000001", Z, 400, "0000", {}, 900),                      // principal and receipt
      line(d(2, 3, 2020), "00000001", H, std::nullopt, "0017"),                      // no sum
      line(d(3, 3, 2020), "00000001", H, 15, "0016"),                                // debit 0016: no group
      line(d(10, 3, 2020), "00000003", Z, 100, "0099", {}, 1400),                    // unknown code, last line
      line(d(1, 7, 2020), "00000001", H, 5000, "0000", {}, 6400),                    // after the range
  };
  const AccountFigures f = ComputeAccountFigures(lines, d(1, 1, 1900), d(1, 6, 2020), 1500.0, d(1, 4, 2020),
                                                 d(1, 6, 2020), fakeRevalue);
  EXPECT_DOUBLE_EQ(f.totalHiov, 1000 + 150 + 50 + 70 + 12 + 18 + 15);
  EXPECT_DOUBLE_EQ(f.totalZecoi, 300 + 200 + 400 + 100);
  EXPECT_DOUBLE_EQ(f.yetraHiovZecoi, 1315 - 1000);
  EXPECT_EQ(f.groups.kranot, 1000.0 + 400.0);
  EXPECT_EQ(f.groups.schar, 150.0);
  EXPECT_EQ(f.groups.hosaot, 50.0 + 70.0 + 12.0);
  EXPECT_EQ(f.groups.hefresh, 18.0);
  EXPECT_EQ(f.groups.takbul, 400.0 + 100.0);
  EXPECT_EQ(f.groups.haktanot, 200.0);
  EXPECT_EQ(f.groups.aher, 300.0);
  // The latest listed line is the one of the latest time stamp on the latest date.
  ASSERT_TRUE(f.hasLastLine);
  EXPECT_EQ(f.lastDate, d(10, 3, 2020));
  EXPECT_EQ(f.lastItraHov, 1400.0);
  EXPECT_DOUBLE_EQ(*f.balance2, 315 * (1 + 83 / 1000.0));
  // The file record's date (1/4) is later than the last line's: its balance stands for both.
  const double three = 1500 * (1 + 61 / 1000.0);
  EXPECT_DOUBLE_EQ(*f.balance3, three);
  EXPECT_DOUBLE_EQ(*f.balance1, three);
}

// Every 0010 line is either a fee or an expense, whatever its reference: the card's groups and
// the custom report's figures both account for the whole of the 0010 debits.
TEST(AccountFiguresTest, EveryFeeOrExpenseLineLandsInOneGroup) {
  const QList<AccountLine> lines{
      line(d(3, 2, 2020), "1", H, 8, "0010", u""_s),              // empty reference: expense
      line(d(1, 2, 2020), "1", H, 100, "0010", u"שכר טרחה"_s),  // fee
      line(d(4, 2, 2020), "1", H, 4, "0011"),                     // expense
      line(d(2, 2, 2020), "1", H, 30, "0010"),                    // no reference: expense
      line(d(5, 2, 2020), "1", H, 2, "0010", u"אגרה"_s),          // expense
  };
  const AccountFigures card = ComputeAccountFigures(lines, d(1, 1, 1900), d(1, 6, 2020), std::nullopt, QDate(),
                                                    d(1, 6, 2020), fakeRevalue);
  EXPECT_EQ(card.groups.schar, 100.0);
  EXPECT_EQ(card.groups.hosaot, 8.0 + 4.0 + 30.0 + 2.0);
  const ReportFigures report = ComputeReportFigures(lines, d(1, 1, 1900), d(1, 6, 2020), {}, std::nullopt, QDate(),
                                                    d(1, 6, 2020), fakeRevalue);
  EXPECT_EQ(report.schar, 100.0);
  EXPECT_EQ(report.hosaot, 8.0 + 4.0 + 30.0 + 2.0);
  EXPECT_EQ(*report.schar + *report.hosaot, *report.hiov);
}

// The custom report's balance to today is the file's: the last balance stated up to the working
// date, whatever range the sums are taken over. A file paid off in 2014 owes nothing today, also
// in a report of 2013's transactions.
TEST(AccountFiguresTest, TheReportsBalanceToTodayIsTheFilesWhateverTheRange) {
  const QList<AccountLine> lines{
      line(d(1, 3, 2014), "1", Z, 800, "0001", {}, 0),
      line(d(1, 2, 2013), "1", H, 1000, "0000", {}, 1000),
      line(d(1, 5, 2013), "1", Z, 200, "0001", {}, 800),
      line(d(1, 7, 2014), "1", H, 50, "0011", {}, 50),  // after the working date
  };
  const struct {
    const char* name;
    QDate to;
    double zecoi;
  } cases[] = {{"the range of 2013", d(31, 12, 2013), 200}, {"the range to the working date", d(1, 6, 2014), 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportFigures f = ComputeReportFigures(lines, d(1, 1, 2013), c.to, {}, std::nullopt, QDate(), d(1, 6, 2014),
                                                 fakeRevalue);
    EXPECT_EQ(f.zecoi, c.zecoi) << "the range bounds the sums";
    EXPECT_EQ(f.yetraMeshorakh, 0.0);
  }
  // The file record's debt of a later date still stands over the last balance.
  const ReportFigures record = ComputeReportFigures(lines, d(1, 1, 2013), d(31, 12, 2013), {}, 300.0, d(1, 4, 2014),
                                                    d(1, 6, 2014), fakeRevalue);
  EXPECT_DOUBLE_EQ(*record.yetraMeshorakh, RoundCents(300 * 1.061, RoundMode::HalfAwayFromZero));
}

TEST(AccountFiguresTest, ReconciliationTakesTheLaterBalanceAndNeedsBothDates) {
  const QList<AccountLine> lines{line(d(1, 5, 2020), "1", H, 800, "0000", {}, 800)};
  struct Case {
    const char* name;
    std::optional<double> schumHov;
    QDate idkun;
    double one, three;
  } cases[] = {
      {"last line later: it wins", 500.0, d(1, 4, 2020), 800 * 1.031, 800 * 1.031},
      {"equal dates: the file record wins", 500.0, d(1, 5, 2020), 500 * 1.031, 500 * 1.031},
      {"no update date: nothing reconciled", 500.0, QDate(), 800 * 1.031, -1},
      {"no balance on the record", std::nullopt, d(1, 4, 2020), 800 * 1.031, -1},
  };
  for (const Case& c : cases) {
    const AccountFigures f =
        ComputeAccountFigures(lines, d(1, 1, 1900), d(1, 6, 2020), c.schumHov, c.idkun, d(1, 6, 2020), fakeRevalue);
    EXPECT_NEAR(*f.balance1, c.one, 1e-9) << c.name;
    if (c.three < 0)
      EXPECT_FALSE(f.balance3.has_value()) << c.name;
    else
      EXPECT_NEAR(*f.balance3, c.three, 1e-9) << c.name;
  }
  const AccountFigures none =
      ComputeAccountFigures({}, d(1, 1, 1900), d(1, 6, 2020), 500.0, d(1, 4, 2020), d(1, 6, 2020), fakeRevalue);
  EXPECT_FALSE(none.hasLastLine);
  EXPECT_FALSE(none.balance1.has_value());
  EXPECT_FALSE(none.groups.kranot.has_value());
  EXPECT_NEAR(*none.balance3, 500 * 1.061, 1e-9);
}

TEST(AccountFiguresTest, SumsUpToTheChosenLine) {
  const QList<AccountLine> listed{line(d(1, 1, 2020), "1", H, 1000, "0000", {}, 1000),
                                  line(d(1, 2, 2020), "1", Z, 300, "0001", {}, 700),
                                  line(d(1, 3, 2020), "1", u"אחר"_s, 99, "0001", {}, -5),
                                  line(d(1, 4, 2020), "1", H, 50, "0010")};
  const SumsToLine first = ComputeSumsToLine(listed, 0, d(1, 6, 2020), fakeRevalue);
  EXPECT_EQ(first.hiov, 1000);
  EXPECT_EQ(first.zecoi, 0);
  EXPECT_NEAR(*first.itraRevalued, 1000 * (1 + 152 / 1000.0), 1e-9);
  const SumsToLine third = ComputeSumsToLine(listed, 2, d(1, 6, 2020), fakeRevalue);
  EXPECT_EQ(third.yetra, 700);
  EXPECT_EQ(third.itraHov, -5.0);
  EXPECT_FALSE(third.itraRevalued.has_value());  // a balance not above 0 is not revalued
  EXPECT_NEAR(*third.yetraRevalued, 700 * (1 + 92 / 1000.0), 1e-9);
  const SumsToLine last = ComputeSumsToLine(listed, 3, d(1, 6, 2020), fakeRevalue);
  EXPECT_EQ(last.hiov, 1050);
  EXPECT_FALSE(last.itraHov.has_value());
}

// An overpaid account owes the debtor what it shows: balance (2) and the sums to a line keep a
// difference of 0 or less as it stands, as balance (1) keeps the line's; a debt still grows.
TEST(AccountFiguresTest, AnOverpaymentIsNotGrownOnBalanceTwoNorOnTheSumsToALine) {
  const QList<AccountLine> lines{line(d(1, 1, 2013), "2", Z, 1500, "0001", {}, -500),
                                 line(d(1, 1, 2013), "1", H, 1000, "0000", {}, 1000),
                                 line(d(1, 3, 2013), "1", H, 500, "0011", {}, 0),
                                 line(d(1, 5, 2013), "1", H, 200, "0011", {}, 200)};
  const struct {
    const char* name;
    int lines;
    double balance;  // what balance (2) and the sums to the last line show
  } cases[] = {{"overpaid", 2, -500}, {"square", 3, 0}, {"owed again", 4, 200 * (1 + 396 / 1000.0)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<AccountLine> taken = lines.mid(0, c.lines);
    const AccountFigures f =
        ComputeAccountFigures(taken, d(1, 1, 1900), d(1, 6, 2014), std::nullopt, QDate(), d(1, 6, 2014), fakeRevalue);
    ASSERT_TRUE(f.balance2);
    EXPECT_NEAR(*f.balance2, c.balance, 1e-9);
    if (c.lines == 2) {
      EXPECT_NEAR(*f.balance1, -500, 1e-9) << "balance (1) beside it";
    }
    QList<AccountLine> listed = taken;
    std::sort(listed.begin(), listed.end(), [](const AccountLine& a, const AccountLine& b) {
      return a.erechDt != b.erechDt ? a.erechDt < b.erechDt : a.timex < b.timex;
    });
    const SumsToLine s = ComputeSumsToLine(listed, int(listed.size()) - 1, d(1, 6, 2014), fakeRevalue);
    ASSERT_TRUE(s.yetraRevalued);
    EXPECT_NEAR(*s.yetraRevalued, c.balance, 1e-9);
  }
}

class TikCardTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    context().login.AimdaNum2 = u"02"_s;
    kontSql(u"INSERT INTO TIK (NUM, K, Status, SCHUM_HOV, IDKUN_DT_S, TASH_AL_H) VALUES (?, '1', '2', ?, ?, ?)"_s,
            {kTik, u"2000.00"_s, d(1, 4, 2014), u"10.00"_s});
    for (const auto& [table, code, text] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"0001", "0001", "שטרות"}, {"0002", "0002", "פתוח"}, {"0003", "0001", "ת.ז."},
             {"0006", "0000", "קרן"}, {"0004", "0001", "קרן פסק דין"}, {"0009", "0001", "עיקול"}})
      kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES (?, ?, ?)"_s,
              {QString::fromUtf8(table), QString::fromUtf8(code), QString::fromUtf8(text)});
  }
  void tnhsh(QDate date, const QString& timex, const QString& sug, double schum, const QString& kod, double itra) {
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, SCHUM, KOD_TNUA, ITRA_HOV) VALUES (?,?,?,?,?,?,?)"_s,
            {kTik, date, timex, sug, schum, kod, itra});
  }
  std::optional<TikCardData> load(const QDate& to = d(1, 6, 2014)) {
    return LoadTikCard(kTik, d(1, 1, 1900), to, context().login, courtInterestRevalue());
  }
  int count(const QString& table) {
    return Database::open(context().paths.KontMdbPath).scalar(u"SELECT COUNT(*) FROM "_s + table).toInt();
  }
  const QString kTik = u"0112345671"_s;
};

TEST_F(TikCardTest, UnknownNumberLoadsNothing) {
  EXPECT_FALSE(LoadTikCard(u"9999999999"_s, d(1, 1, 1900), d(1, 6, 2014), context().login, courtInterestRevalue()));
}

TEST_F(TikCardTest, LoadListsRowsWhoseCodesAreMissingAndRevaluesThroughTheCore) {
  // Court interest of 6 % over a price index that moves from 100 to 102.
  courtPeriod(d(1, 1, 2014), d(31, 12, 2014), 3, 6);
  madad(2014, 2, 100);
  madad(2014, 4, 102);
  tnhsh(d(20, 3, 2014), u"2"_s, Z, 200, u"0077"_s, 800);  // code missing from the code list
  tnhsh(d(20, 3, 2014), u"1"_s, H, 1000, u"0000"_s, 1000);
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID_K, L_NAME, F_NAME) VALUES (?, '02', '0009', 'לוי', 'דן')"_s, {kTik});
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID_K, L_NAME, F_NAME) VALUES (?, '01', '0001', 'כהן', 'רות')"_s, {kTik});
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES ('000123', NULL, ?)"_s, {kTik});

  std::optional<TikCardData> card = load();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->kind, u"1"_s);
  EXPECT_EQ(card->sogTikText, u"שטרות"_s);
  EXPECT_EQ(card->statusText, u"פתוח"_s);
  EXPECT_EQ(card->tikPnemeNum, u"000123"_s);
  EXPECT_EQ(card->tikPnemeSogTik, u"00"_s);
  ASSERT_EQ(card->zocim.recordCount(), 2);
  EXPECT_EQ(card->zocim.text(u"L_NAME"_s), u"כהן"_s);
  EXPECT_EQ(card->zocim.text(u"TEUR"_s), u"ת.ז."_s);
  ASSERT_EQ(card->hishbon.recordCount(), 2);
  card->hishbon.moveLast();
  EXPECT_EQ(card->hishbon.text(u"KOD_TNUA"_s), u"0077"_s);
  EXPECT_TRUE(card->hishbon.isNull(u"TEUR"_s));

  const AccountFigures& f = card->figures;
  EXPECT_EQ(f.totalHiov, 1000);
  EXPECT_EQ(f.totalZecoi, 200);
  EXPECT_EQ(f.lastItraHov, 800.0);
  // 20/3 to 1/6: index 02/2014 to 04/2014, then 73 days of 6 % a year, compounded.
  const auto court = [](double sum) { return sum * 1.02 * std::pow(1.06, 73 / 366.0); };
  EXPECT_NEAR(*f.balance2, court(800), 1e-6);
  // The file record (1/4, later than the last line) stands for both balances.
  const double three = 2000 * 1.02 * std::pow(1.06, 61 / 366.0);
  EXPECT_NEAR(*f.balance3, three, 1e-6);
  EXPECT_NEAR(*f.balance1, three, 1e-6);
}

// A line the office sent without a value date is listed and counted in the card's whole range
// (its first day to the working date), and in no narrower one.
TEST_F(TikCardTest, ALineWithoutAValueDateStandsInTheWholeRange) {
  context().login.WorkDate = d(1, 6, 2014);
  tnhsh(d(20, 3, 2014), u"1"_s, H, 1000, u"0000"_s, 1000);
  kontSql(
      u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, SCHUM, KOD_TNUA) VALUES (?, NULL, '3', ?, 40, '0011')"_s,
      {kTik, H});
  const struct {
    const char* name;
    QDate from;
    int listed;
    double hiov;
  } cases[]{{"whole range", d(1, 1, 1900), 2, 1040}, {"from March", d(1, 3, 2014), 1, 1000}};
  for (const auto& c : cases) {
    const std::optional<TikCardData> card =
        LoadTikCard(kTik, c.from, d(1, 6, 2014), context().login, courtInterestRevalue());
    ASSERT_TRUE(card) << c.name;
    EXPECT_EQ(card->hishbon.recordCount(), c.listed) << c.name;
    EXPECT_EQ(card->figures.totalHiov, c.hiov) << c.name;
    EXPECT_EQ(card->figures.lastDate, d(20, 3, 2014)) << c.name;
  }
}

// A reminder of no workstation (as the DOS conversion brings them, or "00" as the
// communication fix marks them) is every workstation's.
TEST_F(TikCardTest, RemindersOfOtherWorkstationsOnlyForTheAdministrator) {
  for (const char* aimda : {"01", "02", "02"})
    kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:00:00', 'x', ?)"_s,
            {kTik, d(1, 1, 2014), QString::fromLatin1(aimda)});
  kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:00:00', 'x', NULL),"
          " (?, ?, '09:00:00', 'x', '00')"_s,
          {kTik, d(3, 1, 2014), kTik, d(4, 1, 2014)});
  EXPECT_EQ(load()->remind.recordCount(), 4);
  context().login.IsAdmin = true;
  EXPECT_EQ(load()->remind.recordCount(), 5);
  // An administrator changing another workstation's reminder leaves it that workstation's.
  Recordset r = load()->remind;
  r.moveFirst();
  SaveRemind(r, kTik, d(2, 2, 2014), QTime(10, 30), u"שונה"_s);
  const Recordset after = Database::open(context().paths.KontMdbPath)
                              .query(u"SELECT AIMDA_NUM, REM, TIME FROM REMIND WHERE TAR = ?"_s, {d(2, 2, 2014)});
  ASSERT_EQ(after.recordCount(), 1);
  EXPECT_EQ(after.text(u"AIMDA_NUM"_s), u"01"_s);
  EXPECT_EQ(after.text(u"TIME"_s), u"10:30:00"_s);
}

// The card holds its reminders and remarks as it read them. Meanwhile another workstation
// deletes them, or deletes them and adds its own, which take the deleted ones' ids: a save, a
// mark or a deletion from the card is refused in Hebrew and leaves the other's rows as they are.
TEST_F(TikCardTest, ANoteDeletedElsewhereIsNeitherSavedNorWrittenOverAnother) {
  const QString kont = context().paths.KontMdbPath;
  const auto addRemind = [&](const QString& text) {
    kontSql(u"INSERT INTO REMIND (TIK_NUM, TAR, TIME, REM, AIMDA_NUM) VALUES (?, ?, '09:00:00', ?, '02')"_s,
            {kTik, d(1, 1, 2014), text});
  };
  const auto notes = [&] {
    return Database::open(kont)
        .scalar(u"SELECT group_concat(row, ';') FROM (SELECT rowid || REM || ifnull(SIMON, '') || TAR AS row "
                "FROM REMIND UNION ALL SELECT rowid || REM || H_Z || H_Z_NUM FROM REMARKS2)"_s)
        .toString();
  };
  for (const bool othersAdded : {false, true}) {
    SCOPED_TRACE(othersAdded ? "ids taken over" : "deleted");
    kontSql(u"DELETE FROM REMIND"_s);
    kontSql(u"DELETE FROM REMARKS2"_s);
    addRemind(u"תזכורת"_s);
    AddRemark2(kTik, u"ח"_s, u"01"_s, u"הערה"_s);
    const std::optional<TikCardData> card = load();
    ASSERT_TRUE(card);
    ASSERT_EQ(card->remind.recordCount(), 1);
    ASSERT_EQ(card->remarks2.recordCount(), 1);
    kontSql(u"DELETE FROM REMIND"_s);
    kontSql(u"DELETE FROM REMARKS2"_s);
    if (othersAdded) {
      addRemind(u"של תחנה אחרת"_s);
      AddRemark2(kTik, u"ז"_s, u"02"_s, u"הערה של תחנה אחרת"_s);
      ASSERT_EQ(notes().count(u';'), 1);
      ASSERT_TRUE(notes().startsWith(card->remind.value(0).toString())) << "the id was not given again";
    }
    const QString before = notes();
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"save reminder", [&] { SaveRemind(card->remind, kTik, d(2, 2, 2014), QTime(10, 30), u"שונה"_s); }},
        {"mark reminder", [&] { MarkRemindDone(card->remind); }},
        {"delete reminder", [&] { DeleteRow(card->remind); }},
        {"save remark", [&] { UpdateRemark2(card->remarks2, u"ח"_s, u"03"_s, u"שונתה"_s); }},
        {"delete remark", [&] { DeleteRow(card->remarks2); }},
    };
    for (const auto& [what, write] : writes) {
      try {
        write();
        ADD_FAILURE() << what << " went through";
      } catch (const GviaError& e) {
        EXPECT_EQ(e.number(), err::RecordDeleted) << what << ": " << e.description().toStdString();
      }
      EXPECT_EQ(notes(), before) << what;
    }
  }
}

TEST_F(TikCardTest, RepeatedAccountLinesAreOnlyTrueRepeatsInTheRange) {
  tnhsh(d(1, 1, 2014), u"1"_s, H, 100, u"0000"_s, 100);
  tnhsh(d(1, 1, 2014), u"1"_s, H, 100, u"0000"_s, 100);  // a repeat
  tnhsh(d(1, 1, 2014), u"1"_s, H, 100, u"0000"_s, 100);  // and another
  tnhsh(d(1, 1, 2014), u"1"_s, H, 120, u"0000"_s, 220);  // same stamp, other amount: kept
  tnhsh(d(2, 1, 2014), u"1"_s, H, 120, u"0000"_s, 340);  // same stamp, other date: kept
  tnhsh(d(2, 1, 2014), u"1"_s, Z, 120, u"0001"_s, 220);  // other code: kept
  tnhsh(d(1, 8, 2014), u"1"_s, Z, 5, u"0001"_s, 0);
  tnhsh(d(1, 8, 2014), u"1"_s, Z, 5, u"0001"_s, 0);      // a repeat outside the range: kept
  EXPECT_EQ(RemoveRepeatedAccountLines(kTik, d(1, 1, 1900), d(1, 6, 2014)), 2);
  EXPECT_EQ(count(u"TNHSH"_s), 6);
  EXPECT_EQ(RemoveRepeatedAccountLines(kTik, d(1, 1, 1900), d(1, 6, 2014)), 0);
}

TEST_F(TikCardTest, RequestDuplicateFixKeepsLinesThatDifferInText) {
  for (const auto& [siduri, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"001", "א"}, {"002", "ב"}, {"002", "ב"}, {"002", "ג"}, {"003", "ד"}})
    kontSql(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, SIDURI, TAMTZIT) VALUES (?, '01', '77', ?, ?)"_s,
            {kTik, QString::fromUtf8(siduri), QString::fromUtf8(text)});
  kontSql(u"INSERT INTO HAHLATA (TIK_NUM, BAK_NUMR, SIDUREI, TAMTZIT) VALUES (?, '77', '001', 'ה')"_s, {kTik});
  kontSql(u"INSERT INTO HAHLATA (TIK_NUM, BAK_NUMR, SIDUREI, TAMTZIT) VALUES (?, '77', '002', 'ה')"_s, {kTik});
  EXPECT_EQ(FixBakashaDoubles(kTik, u"77"_s, u"01"_s), 1);
  EXPECT_EQ(count(u"BAKASHA"_s), 4);
  EXPECT_EQ(count(u"HAHLATA"_s), 2);
  // A request that came without a debtor number is listed under none, and fixed so too.
  for (int i = 0; i < 2; ++i)
    kontSql(u"INSERT INTO BAKASHA (TIK_NUM, NUMERATOR, SIDURI, TAMTZIT) VALUES (?, '78', '001', 'ו')"_s, {kTik});
  EXPECT_EQ(FixBakashaDoubles(kTik, u"78"_s, QString()), 1);
  EXPECT_EQ(count(u"BAKASHA"_s), 5);
}

// Request 77, rejected on 10/01/2024 and approved on 10/03/2024, both decisions taken in by mail,
// each of two lines numbered from 001, the approval's lines sent first. The card, the request
// page and the file report show each decision whole under its own date.
TEST_F(TikCardTest, TwoDecisionsOnARequestStayApartAndWhole) {
  {
    MailRecordReader reader(Database::open(context().paths.KontMdbPath));
    const auto decision = [&](const char* day, const char* line, const QString& visual) {
      reader.ReadMailLine(test::mailLine(u"10"_s, u"6290"_s,
                                         {{u"TIK_NUM"_s, kTik.toLatin1()}, {u"BAK_NUMR"_s, "77"},
                                          {u"HAHLATA_DT"_s, day}, {u"SIDUREI"_s, line},
                                          {u"TAMTZIT"_s, test::dos(visual)}}));
    };
    decision("20240310", "001", u":םשרה תטלחה"_s);
    decision("20240310", "002", u"הרשוא השקבה"_s);
    decision("20240110", "001", u":םשרה תטלחה"_s);
    decision("20240110", "002", u"התחדנ השקבה"_s);
  }
  const auto card = [&] {
    QStringList out;
    for (const RichLine& l : BakashaView(kTik, u"77"_s, u"01"_s, u"2024-01-01"_s, u"1"_s))
      if (!l.empty) out << l.text.trimmed();
    return out;
  };
  const QStringList shown{u"החלטה - תאריך: 10/01/2024"_s, u"הנושא:    ע'י:"_s, u"החלטת הרשם: הבקשה נדחתה"_s,
                          u"החלטה - תאריך: 10/03/2024"_s, u"הנושא:    ע'י:"_s, u"החלטת הרשם: הבקשה אושרה"_s};
  EXPECT_EQ(card(), shown);

  // The page and the report: each date, then its own decision's text, in that order.
  const QString page = bakashaPage(kTik, u"1"_s, u"זוכה"_s, {u"77"_s, u"01"_s, u"2024-01-01"_s, u"1"_s}, u"ProtHah"_s,
                                   d(1, 6, 2024))
                           .join(u'\n');
  kontSql(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, SIDURI, TAMTZIT) "
          u"VALUES (?, '01', '77', '2024-01-01', '001', 'בקשה')"_s,
          {kTik});
  QList<bool> sections(21, false);
  sections[section::Bakasha] = sections[section::Hahlata] = true;
  const QString report = TikQueryLines(kTik, sections, d(1, 6, 2024)).join(u'\n');
  for (const auto& [view, text] : {std::pair{"page", page}, std::pair{"report", report}}) {
    qsizetype from = 0;
    for (const QString& next : {u"תאריך ההחלטה: 10/01/2024"_s, u"החלטת הרשם: הבקשה נדחתה"_s,
                                u"תאריך ההחלטה: 10/03/2024"_s, u"החלטת הרשם: הבקשה אושרה"_s}) {
      const qsizetype at = text.indexOf(next, from);
      EXPECT_GE(at, 0) << view << ": " << next.toStdString() << " after " << from;
      if (at >= 0) from = at + next.size();
    }
  }

}

// Request 77 with decisions of 10/01/2024 and 10/03/2024, each of the lines "החלטת הרשם:" and its
// outcome: nothing is doubled, and the fix deletes nothing; a line sent twice within one decision
// is deleted from that decision only. A request number filed on two dates keeps each filing's
// lines alike.
TEST_F(TikCardTest, TheFixOfDoublesRemovesOnlyARepeatWithinOneDecision) {
  const auto decision = [&](const char* day, const char* line, const char* text) {
    kontSql(u"INSERT INTO HAHLATA (TIK_NUM, BAK_NUMR, HAHLATA_DT, SIDUREI, TAMTZIT) VALUES (?, '77', ?, ?, ?)"_s,
            {kTik, QString::fromLatin1(day), QString::fromLatin1(line), QString::fromUtf8(text)});
  };
  decision("2024-01-10", "001", "החלטת הרשם:");
  decision("2024-01-10", "002", "הבקשה נדחתה");
  decision("2024-03-10", "001", "החלטת הרשם:");
  decision("2024-03-10", "002", "הבקשה אושרה");
  for (const char* day : {"2024-01-01", "2024-02-01"})
    kontSql(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, BAKASHA_DT, SIDURI, TAMTZIT) "
            u"VALUES (?, '01', '77', ?, '001', 'בקשה לעיקול')"_s,
            {kTik, QString::fromLatin1(day)});
  const auto lines = [&] {
    QStringList out;
    for (const QVariantList& row :
         Database::open(context().paths.KontMdbPath)
             .query(u"SELECT HAHLATA_DT || ' ' || SIDUREI || ' ' || TAMTZIT FROM HAHLATA ORDER BY HAHLATA_DT, SIDUREI"_s)
             .rows())
      out << row.value(0).toString();
    return out;
  };
  const QStringList decisions = lines();
  EXPECT_EQ(FixBakashaDoubles(kTik, u"77"_s, u"01"_s), 0);
  EXPECT_EQ(lines(), decisions);
  EXPECT_EQ(count(u"BAKASHA"_s), 2);
  decision("2024-03-10", "002", "הבקשה אושרה");
  EXPECT_EQ(FixBakashaDoubles(kTik, u"77"_s, u"01"_s), 1);
  EXPECT_EQ(lines(), decisions);
}

TEST_F(TikCardTest, RequestSummaryTakesItsLinesInLineOrder) {
  for (const auto& [siduri, text] : std::initializer_list<std::pair<const char*, const char*>>{
           {"002", "ב"}, {"001", "א"}, {"003", "ג"}})
    kontSql(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, SIDURI, TAMTZIT) VALUES (?, '01', '77', ?, ?)"_s,
            {kTik, QString::fromUtf8(siduri), QString::fromUtf8(text)});
  kontSql(u"INSERT INTO BAKASHA (TIK_NUM, H_NUM, NUMERATOR, SIDURI, TAMTZIT) VALUES (?, '01', '78', '001', 'ד')"_s, {kTik});
  EXPECT_EQ(BakashaSummary(kTik, u"77"_s, u"01"_s, QVariant()), u"      בהקשה      א ב ג"_s);
  EXPECT_EQ(BakashaSummary(kTik, u"79"_s, u"01"_s, QVariant()), QString());
}

TEST_F(TikCardTest, RuleOfAPrincipalShowsStoredRatesAndNothingWithoutARule) {
  kontSql(u"INSERT INTO KLAL (TIK_NUM, KER_NUM, KLAL_K, FROM_DT, RIB_AHOZ, AHOZ_MAD) VALUES (?, '001', '006', ?, 5, 0.5)"_s,
          {kTik, d(1, 1, 2010)});
  kontSql(u"INSERT INTO KLAL (TIK_NUM, KER_NUM, KLAL_K) VALUES (?, '002', '123')"_s, {kTik});
  const QStringList one = KlalTexts(kTik, u"0001"_s);
  EXPECT_EQ(one[0], u"006- פסיקת ריבית"_s);
  EXPECT_EQ(one[1], u"01/01/2010"_s);
  EXPECT_EQ(one[2], QString());
  EXPECT_EQ(one[4], u"% 5.00"_s);
  EXPECT_EQ(one[7], u"% 0.50"_s);
  EXPECT_EQ(KlalTexts(kTik, u"2"_s)[0], u"123- "_s);
  EXPECT_EQ(KlalTexts(kTik, u"0003"_s), QStringList(11));
}

// A principal keeps a row per period and a debtor one per registrar's decision; the rows come in
// no order of their dates, so neither the first nor the last stored row is the current one.
TEST_F(TikCardTest, CardShowsTheRuleInForceAndTheLatestInvestigation) {
  const auto klal = [&](const char* ker, const char* k, QDate from, QDate until) {
    kontSql(u"INSERT INTO KLAL (TIK_NUM, KER_NUM, KLAL_K, FROM_DT, UNTIL_DT) VALUES (?, ?, ?, ?, ?)"_s,
            {kTik, QString::fromLatin1(ker), QString::fromLatin1(k), from,
             until.isValid() ? QVariant(until) : QVariant()});
  };
  klal("001", "003", d(1, 1, 2013), d(31, 12, 2013));
  klal("001", "007", d(1, 1, 2014), {});  // in force
  klal("001", "006", d(1, 1, 2012), d(31, 12, 2012));
  klal("002", "003", d(1, 1, 2012), d(31, 12, 2012));
  klal("002", "008", d(1, 1, 2013), d(30, 6, 2013));  // ended too: the one that began last
  klal("002", "006", d(1, 1, 2010), d(31, 12, 2011));
  const QStringList one = KlalTexts(kTik, u"1"_s);
  EXPECT_EQ(one[0], u"007- ריבית של הבנק"_s);
  EXPECT_EQ(one[1], u"01/01/2014"_s);
  EXPECT_EQ(one[2], QString());
  EXPECT_EQ(KlalTexts(kTik, u"2"_s)[0], u"008- ריבית דריבית"_s);

  const auto haky = [&](const char* decision, const char* status, QDate date) {
    kontSql(u"INSERT INTO HAKY (TIK_NUM, H_NUM, NUM_HAH_RA, STATUS_BIZ, HAH_DT) VALUES (?, '01', ?, ?, ?)"_s,
            {kTik, QString::fromLatin1(decision), QString::fromLatin1(status), date});
  };
  haky("100", "0", d(1, 3, 2012));
  haky("300", "1", d(1, 5, 2014));
  haky("200", "0", d(1, 3, 2013));
  const std::optional<QStringList> t = HakyTexts(kTik, u"01"_s);
  ASSERT_TRUE(t);
  EXPECT_EQ((*t)[2], u"300"_s);
  EXPECT_EQ((*t)[4], u"ההחלטה בוצעה"_s);
  EXPECT_EQ((*t)[5], u"01/05/2014"_s);
  // The debtor page (the card's and the file report's debtor block) prints the same investigation.
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES (?, '01', 'כהן')"_s, {kTik});
  const QString page =
      hiavBlocks(kTik, Database::open(context().paths.KontMdbPath).query(u"SELECT * FROM HAIAV WHERE NUM_TIK = ?"_s, {kTik})).join(QString());
  EXPECT_TRUE(page.contains(u"מס' החלטת רשם: 300"_s)) << page.toStdString();
  EXPECT_FALSE(page.contains(u"מס' החלטת רשם: 100"_s));
}

TEST_F(TikCardTest, ProceedingsFilterSortDetailsAndDetailLines) {
  const auto alich = [&](const char* num, const char* k, const char* date) {
    kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, K, H_NUM, BAKASHA_DT, SCHUM, TEUR) VALUES (?, ?, ?, '01', ?, 1234.5, 'עיקול')"_s,
            {kTik, QString::fromLatin1(num), QString::fromLatin1(k), QString::fromLatin1(date)});
  };
  alich("3", "0056", "2014-01-03");
  alich("1", "0001", "2014-01-05");
  alich("2", "0099", "2014-01-01");  // kind missing from the code list: listed
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, ID) VALUES (?, '01', 'כהן', '123')"_s, {kTik});
  kontSql(u"INSERT INTO PERUT (TIK_NUM, ALICH_NUM, LINE_NUM, MELEL_50, TEUR_PARIT) VALUES (?, '1', '001', 'א', 'ב')"_s, {kTik});
  kontSql(u"INSERT INTO PERUT (TIK_NUM, ALICH_NUM, LINE_NUM, MELEL_50, TEUR_PARIT) VALUES (?, '1', '002', 'ג', NULL)"_s, {kTik});

  Recordset all = LoadAlichim(kTik, {});
  ASSERT_EQ(all.recordCount(), 3);
  QStringList order;
  for (const QVariantList& r : all.rows()) order << r.at(all.fieldIndex(u"NUM"_s)).toString();
  EXPECT_EQ(order, (QStringList{u"2"_s, u"3"_s, u"1"_s}));
  EXPECT_EQ(all.text(u"NUM"_s), u"1"_s);  // the last row is current
  EXPECT_EQ(all.text(u"KIND_TEUR"_s), u"עיקול"_s);
  EXPECT_EQ(LoadAlichim(kTik, {true, {}, 2}).recordCount(), 2);
  EXPECT_EQ(LoadAlichim(kTik, {true, u"0056"_s, 0}).recordCount(), 0);

  const AlichDetails det = GetAlichDetails(kTik, all);
  EXPECT_EQ(det.schum, u"1,234.50 ₪"_s);
  EXPECT_EQ(det.afkada, u"0.00 ₪"_s);
  EXPECT_EQ(det.am, u"ללא"_s);
  EXPECT_EQ(det.hiavLine, u"ההליך מתייחס לחייב : 01-כהן , ת.ז. 123"_s);
  EXPECT_EQ(det.perut, u"א ב ג "_s);
  EXPECT_EQ(GetHaiavFromMeida(kTik, u"2"_s), u"01 - כהן"_s);
}

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

class TikCardReportsTest : public test::OfficeTest {
 protected:
  const QString kTik = u"0112345671"_s;
  TikCardHeader header() { return {kTik, u"שטרות"_s, u"לוי דן"_s, u"כהן רות"_s, QDate(2014, 6, 1)}; }
};

TEST_F(TikCardReportsTest, OneProceedingSheetListsItsLinesByRequestDate) {
  kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, NAME_TO_DO, BAKASHA_DT, SCHUM, YOZEM_K) VALUES (?, '11', 'שני', '2014-03-01', 50, '2')"_s, {kTik});
  kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, NAME_TO_DO, BAKASHA_DT, SCHUM, AFKADA) VALUES (?, '11', 'ראשון', '2014-01-02', 1234.5, 7)"_s, {kTik});
  kontSql(u"INSERT INTO ALICH (TIK_NUM, NUM, NAME_TO_DO, BAKASHA_DT) VALUES (?, '12', 'זרים', '2014-01-01')"_s, {kTik});
  const report::Report r = AlichReport(header(), u"11"_s);
  const QString html = r.html();
  EXPECT_TRUE(html.contains(u"01-12345-67-1"_s));
  EXPECT_TRUE(html.contains(u"01/06/2014"_s));
  EXPECT_FALSE(html.contains(u"זרים"_s));
  EXPECT_LT(html.indexOf(u"ראשון"_s), html.indexOf(u"שני"_s));
  EXPECT_LT(html.indexOf(u"02/01/2014"_s), html.indexOf(u"01/03/2014"_s));
  EXPECT_TRUE(html.contains(u"1,234.50"_s));
  EXPECT_TRUE(html.contains(u"חוב ביצוע :"_s));
  EXPECT_TRUE(html.contains(u"יוזם :"_s));
}

TEST_F(TikCardReportsTest, NoticesAreListedOnceWithTheirOwnCreditorAndTotal) {
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '01', 'לוי')"_s, {kTik});
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '02', 'פרץ')"_s, {kTik});
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES (?, '01', 'כהן')"_s, {kTik});
  kontSql(u"INSERT INTO HODAOT (TIK_NUM, HODA_NUM, HODA_DT, LINE_NUM, H_NUM, Z_NUM, SCHOM) VALUES (?, '7', '2014-01-02', '002', '01', '02', 40)"_s, {kTik});
  kontSql(u"INSERT INTO HODAOT (TIK_NUM, HODA_NUM, HODA_DT, LINE_NUM, H_NUM, Z_NUM, SCHOM) VALUES (?, '7', '2014-01-02', '001', '01', '01', 60)"_s, {kTik});
  kontSql(u"INSERT INTO HODAOT (TIK_NUM, HODA_NUM, HODA_DT, LINE_NUM, H_NUM, Z_NUM, SCHOM) VALUES (?, '8', '2014-01-01', '001', '01', '01', 5)"_s, {kTik});
  kontSql(u"UPDATE HODAOT SET MELEL_HOD = 'הודעה <ראשונה>' WHERE LINE_NUM = '001' AND HODA_NUM = '7'"_s);
  // A block of six rows for each notice line: the number on its first row, its details last.
  auto notices = [](const report::Report& r) {
    QStringList out;
    for (const QVariantList& row : r.rows().rows())
      if (!row[0].isNull()) out << row[0].toString();
    return out;
  };
  const report::Report all = HodaotReport(header(), {});
  EXPECT_EQ(notices(all), (QStringList{u"8"_s, u"7"_s, u"7"_s}));
  EXPECT_EQ(all.rows().recordCount(), 18);
  const report::Report one = HodaotReport(header(), u"7"_s);
  EXPECT_EQ(notices(one), (QStringList{u"7"_s, u"7"_s}));
  const QString html = one.html();
  EXPECT_TRUE(html.contains(u"100.00"_s)) << html.toStdString();
  // Each line with its own creditor; the first line's creditor 01 (לוי), the second's 02 (פרץ).
  EXPECT_LT(html.indexOf(u"01 לוי"_s), html.indexOf(u"02 פרץ"_s));
  EXPECT_TRUE(html.contains(u"60.00  ₪"_s));
  // The details close the block across the whole width, escaped.
  EXPECT_TRUE(html.contains(u"<td colspan=\"4\" style=\"border-bottom:1px solid #000\">פרטים<br>הודעה &lt;ראשונה&gt;</td>"_s))
      << html.toStdString();
  const QString pdf = path(u"notices.pdf"_s);
  one.writePdf(pdf);
  const QString text = test::pdfText(pdf);
  EXPECT_TRUE(text.contains(u"פרטים"_s) && text.contains(u"ראשונה"_s)) << text.toStdString();
}

TEST_F(TikCardReportsTest, AccountSheetCarriesTheCardsFiguresAndGroups) {
  AccountFigures f;
  f.groups.kranot = 1000;
  f.groups.aher = 12.5;
  HishbonSheet s{QDate(1900, 1, 1), QDate(2014, 6, 1), u"20/03/2014"_s, u"10.00"_s, u"700.00"_s,
                 u"1,000.00"_s, u"300.00"_s, u"2,060.40 ₪"_s, u"עו'ד מייצג זוכה - כהן"_s};
  const QString html = HishbonReport(header(), Recordset(), f, s).html();
  for (const QString& text : {u"2,060.40 ₪"_s, u"1000.00"_s, u"12.50"_s, u"עו'ד מייצג זוכה - כהן"_s, u"01/01/1900"_s,
                              u"01-12345-67-1"_s, u"כהן רות"_s})
    EXPECT_TRUE(html.contains(text.toHtmlEscaped())) << text.toStdString();
}

}  // namespace
}  // namespace gvia
