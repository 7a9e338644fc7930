/*
 * These tests check the general files report from stored rows to printed totals. The fixture fills
 * the main database, BuildGeneralFilesTable reads it under a GeneralFilesChoice and writes one row
 * per file to DOH_TIKIMPNEME in the local database, and the tests read that table back in the
 * order it was written. Expected sums are worked out by hand for the small office, while the
 * rapidcheck test compares random offices with ReadFileDebt, which reads one file at a time.
 * GeneralFilesReport takes its rows from the same local table, so a build has to come before it.
 */
#include <rapidcheck.h>

#include <QDate>

#include "../../revaluation/RevaluationFixture.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "reports/internal/GeneralFilesReport.h"
#include "revaluation/FileDebt.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Takes the day first, the reverse of QDate's own order, so d(1, 6, 2014) is 1 June 2014.
QDate d(int day, int month, int year) { return QDate(year, month, day); }

// Four files on an index that rises every month, working date 01/06/2014: a judgment file (02)
// with principals of the kinds 01, 02, 03 (with VAT) and a kind the office added; a bills file
// (01) after it with a negative payment; a fixed-sum file (07) whose actions count under the
// list "01" it shares with types 01 to 06, as the file card reads them; a file of type 08 with
// no deed. The code 013 is an expense in the list 01 and a payment in the list 08, so a join on
// the code alone counts it twice or in the wrong class.
class GeneralFilesReportTest : public test::RevaluationTest {
 protected:
  // The sums the tests expect are traced from these rows, so changing an amount, a code or a date
  // here moves expectations in several tests, the printed totals included.
  void SetUp() override {
    RevaluationTest::SetUp();
    risingIndexAndYearlyPeriods(2011, 2014);
    // The VAT rate of 17 percent turns the principal of kind 03 from 300 into 351, the figure
    // behind the 421 and 2550 expected below.
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין שם ארוך מעשרים תווים'), ('01','שטרות')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01','תל אביב')"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000009','לוי','עו\"ד')"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001','חברת הביטוח הגדולה והמפורסמת','בע\"מ')"_s);
    // Code 040 is kept under both 07 and 01 with different classes. File 000003 is of type 07 but
    // must read list 01, where 040 is an expense: its actions of 60 and 10 then give the expected
    // expenses of 70.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES ('01','013','הוצאה','hz'),"
        " ('08','013','תשלום','ts'), ('01','020','שכט','s1'), ('01','030','תשלום','ts'),"
        " ('07','040','שכט','s2'), ('01','040','הוצאה','hz')"_s);
    // The files are stored in the order 3, 1, 4, 2, so a report that followed storage order would
    // fail. The status values cover a known one, one past the list ('9') and none at all, and the
    // links K'1 and K1 differ only by the quote.
    mainSql(
        u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik, TikHozlp, SIMON1, AodNum, KISHOR) VALUES"
        " ('000003','000002','07','0200000011','1',NULL,NULL), ('000001','000001','02','0112345145','0','000009','K''1'),"
        " ('000004','000002','08',NULL,NULL,NULL,NULL), ('000002','000001','01','0100000022','9',NULL,'K1')"_s);
    // Debtor 02 is stored before 01, so taking the first stored row instead of the lowest number
    // would name the wrong person.
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID, CITY) VALUES"
            " ('000001','02','שני','ב','2','חיפה'), ('000001','01','כהן','דן','123','ירושלים')"_s);
    // One principal of each kind: with the split on, 200 moves to the expenses and 351 (300 with
    // VAT) to the SCT column, while 1000 and the 999 of the added kind 09 stay as principal.
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES"
        " ('000001','01','01',1000,'2013-01-01'), ('000001','02','02',200,'2013-02-01'),"
        " ('000001','03','03',300,'2013-03-01'), ('000001','04','09',999,'2013-03-01')"_s);
    mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES ('000002','01',500,'2013-05-01'),"
            " ('000002','02',250,'2013-07-01')"_s);
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE) VALUES ('000003','01',800,'2013-01-01')"_s);
    // The negative payment of file 000002 raises its balance: 750 - (-100) = 850. File 000004 has
    // only a payment of 30, so its balance goes below zero.
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
        " ('000001','00001','013','2013-04-01',50), ('000001','00002','020','2013-04-01',70),"
        " ('000001','00003','030','2013-05-01',400), ('000001','00004','030','2013-05-01',0),"
        " ('000002','00001','030','2013-08-01',-100), ('000003','00001','040','2013-02-01',60),"
        " ('000003','00002','013','2013-02-01',10), ('000004','00001','013','2013-03-01',30)"_s);
  }
  // Returns the number of files listed. On 0 the table keeps the rows of the run before, so check
  // the count before reading the table after a narrow filter.
  int run(const GeneralFilesChoice& c) {
    return BuildGeneralFilesTable(mainDb(), context().paths.LocalMdbPath, c);
  }
  // Reads the given columns as one string per row, joined by '|'. Ordering by rowid keeps the
  // order of writing, so comparing lists checks the order of the files too.
  QStringList table(const QString& columns) {
    QStringList out;
    const Recordset r = local(u"SELECT "_s + columns + u" FROM DOH_TIKIMPNEME ORDER BY rowid"_s);
    for (const QVariantList& row : r.rows()) {
      QStringList cells;
      // Null is shown as "-" to keep it apart from an empty text, a difference the status and
      // principal columns rely on.
      for (const QVariant& v : row) cells << (v.isNull() ? u"-"_s : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
  // Gives the expected value of one amount carried from its own date to the working date.
  // RateBook::Current() is dereferenced, so a rate book must be current when this is called.
  double court(double sum, const QDate& from) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, today).value;
  }
  const QDate today = d(1, 6, 2014);
};

// For file 000001 the split gives 1000 + 999 = 1999 principal, 50 + 200 = 250 expenses and 70 +
// 351 = 421, and less the 400 paid the balance is 2270. Without the split all four principals stay
// together as 2550, and the balance must not change.
TEST_F(GeneralFilesReportTest, NominalSumsPerFileTypeWithAndWithoutTheSplit) {
  GeneralFilesChoice c;
  EXPECT_EQ(run(c), 4);
  EXPECT_EQ(table(u"TIKNUM, KRANOT, HOZAOT, SCT, TSHLOMIM, YETRA"_s),
            (QStringList{u"000001|1999|250|421|400|2270"_s, u"000002|750|0|0|-100|850"_s,
                         u"000003|800|70|0|0|870"_s, u"000004|-|0|0|30|-30"_s}));
  c.split = false;
  run(c);
  EXPECT_EQ(table(u"TIKNUM, KRANOT, HOZAOT, SCT, YETRA"_s).first(), u"000001|2550|50|70|2270"_s);
}

// The type name is cut to 20 characters and the client's name to 30, which leaves one letter of
// the first name. The office name is found through 01, the first two digits of the execution
// number 0112345145.
TEST_F(GeneralFilesReportTest, LookupsAreCutToTheirColumns) {
  // File 000002's debtor 01 was deleted: its lowest-numbered debtor, 02, stands for it.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, ID, CITY) VALUES"
          " ('000002','03','שלישי','ג','3','עכו'), ('000002','02','שני','ב','22','חולון')"_s);
  run({});
  EXPECT_EQ(table(u"TIKNUM, HAIAV_ID, HAIAV_N, HAIAV_CITY"_s).value(1), u"000002|22|שני ב|חולון"_s);
  EXPECT_EQ(table(u"SOGTIK_K, SOGTIK_N, LISHKA_N, ADVNAME, STATUS, LAKOH_N, HAIAV_ID, HAIAV_N, HAIAV_CITY"_s).first(),
            u"02|פסק דין שם ארוך מעשר|תל אביב|לוי עו\"ד|פעיל|חברת הביטוח הגדולה והמפורסמת ב|123|כהן דן|ירושלים"_s);
  // A status past the list is empty, none is Null.
  EXPECT_EQ(table(u"STATUS"_s), (QStringList{u"פעיל"_s, u""_s, u"סגור"_s, u"-"_s}));
}

// Each expected figure is a sum of amounts revalued one by one. Revaluing a total from a single
// date would give another result, since the amounts carry different dates.
TEST_F(GeneralFilesReportTest, RevaluedSumsRevalueEachAmountFromItsOwnDate) {
  GeneralFilesChoice c;
  c.revalued = true;
  RevaluationRun r;
  run(c);
  const Recordset rows = local(u"SELECT KRANOT, HOZAOT, SCT, TSHLOMIM, YETRA FROM DOH_TIKIMPNEME ORDER BY rowid"_s);
  // VAT is added to the third principal before it is revalued, so interest and linkage run on 351
  // and not on 300.
  const double k1 = court(1000, d(1, 1, 2013)), k2 = court(200, d(1, 2, 2013)),
               k3 = court(300 * 1.17, d(1, 3, 2013)), k4 = court(999, d(1, 3, 2013));
  const double e = court(50, d(1, 4, 2013)), f = court(70, d(1, 4, 2013)), t = court(400, d(1, 5, 2013));
  EXPECT_NEAR(rows.rows()[0][0].toDouble(), k1 + k4, 1e-9);
  EXPECT_NEAR(rows.rows()[0][1].toDouble(), e + k2, 1e-9);
  EXPECT_NEAR(rows.rows()[0][4].toDouble(), k1 + k4 + e + k2 + f + k3 - t, 1e-9);
  EXPECT_GT(rows.rows()[0][4].toDouble(), 1220 + 50);
  // The payment of file 000002 is -100, so its revalued value is added to the two bills instead of
  // being taken off.
  EXPECT_NEAR(rows.rows()[1][4].toDouble(),
              court(500, d(1, 5, 2013)) + court(250, d(1, 7, 2013)) + court(100, d(1, 8, 2013)), 1e-9);
  EXPECT_EQ(context().sherokh.SherokhTikNum, u""_s);
}

TEST_F(GeneralFilesReportTest, FiltersSelectFilesWithBoundValues) {
  struct Case {
    const char* name;
    GeneralFilesChoice choice;
    QStringList files;
  };
  // Starts each case from a fresh default choice, so no filter leaks from one case into the next.
  auto with = [](auto set) {
    GeneralFilesChoice c;
    set(c);
    return c;
  };
  // Client, type and action are given as list captions, such as "040 - שכט", and must match on the
  // code in front. The office 01 matches the start of the execution numbers 0112345145 and
  // 0100000022, which leaves out file 000003 (02) and file 000004, which has no number.
  const Case cases[] = {
      {"client", with([](auto& c) { c.lakohNum = u"000001 - x"_s; }), {u"000001"_s, u"000002"_s}},
      {"type", with([](auto& c) { c.sogTik = u"07-קבוע"_s; }), {u"000003"_s}},
      {"status", with([](auto& c) { c.status = 1; }), {u"000003"_s}},
      // A file whose status was never written shows as active on its card.
      {"active, no status written", with([](auto& c) { c.status = 0; }), {u"000001"_s, u"000004"_s}},
      {"office", with([](auto& c) { c.lishka = u"01-תל אביב"_s; }), {u"000001"_s, u"000002"_s}},
      {"link with a quote", with([](auto& c) { c.kishor = u"K'1"_s; }), {u"000001"_s}},
      {"action code", with([](auto& c) { c.peolaCode = u"040 - שכט"_s; }), {u"000003"_s}},
  };
  for (const Case& k : cases) {
    run(k.choice);
    EXPECT_EQ(table(u"TIKNUM"_s), k.files) << k.name;
  }
  // Nothing selected: the previous rows stay.
  GeneralFilesChoice none;
  // The last case above left file 000003 in the table, so finding it there after a run that
  // selects nothing shows that the table was not emptied.
  none.kishor = u"none"_s;
  EXPECT_EQ(run(none), 0);
  EXPECT_EQ(table(u"TIKNUM"_s), QStringList{u"000003"_s});
}

// The files are read a thousand at a time: an office of 2,505 files, stored from the highest
// number down, one number held by two rows at the turn from the first thousand to the second (an
// office whose register lacks its unique index), and an action on every seventh file. Every row
// comes once, in number order, with its own debtor; the action's filter keeps exactly its files.
TEST_F(GeneralFilesReportTest, AnOfficeOfManyFilesIsListedWholeInFileOrder) {
  allowInData(test::DataRule::OneNumber, "a file number held by two rows, as an office without the index may hold it");
  // While this unique index stands, the second row numbered 001000 cannot be inserted.
  mainSql(u"DROP INDEX \"TIKIM$PrimaryKey\""_s);
  // Counts down from 2505 to 5, which leaves the fixture's own files 1 to 4 alone and makes
  // storage order the reverse of number order.
  mainSql(u"WITH RECURSIVE n(i) AS (SELECT 2505 UNION ALL SELECT i - 1 FROM n WHERE i > 5)"
          " INSERT INTO TIKIM (TikNum, Sog_Tik) SELECT printf('%06d', i), '02' FROM n"_s);
  // In number order the two rows of 001000 are the 1000th and the 1001st, so they fall on either
  // side of the first turn. Paging on "greater than the last number" alone would lose the second.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('001000', '02')"_s);
  // GROUP BY gives the doubled number one debtor, not two. The actions and principals below are
  // grouped for the same reason.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) SELECT TikNum, '01', 'חייב', TikNum FROM TIKIM"
          " WHERE TikNum > '000004' GROUP BY TikNum"_s);
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) SELECT TikNum, '00001', '040',"
          " '2013-02-01', 5 FROM TIKIM WHERE TikNum > '000004' AND CAST(TikNum AS INTEGER) % 7 = 0 GROUP BY TikNum"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) SELECT TikNum, '01', '01', 100, NULL"
          " FROM TIKIM WHERE TikNum > '000004' AND CAST(TikNum AS INTEGER) % 3 = 0 GROUP BY TikNum"_s);
  QStringList all, withAction, balances;
  for (int i = 1; i <= 2505; ++i) {
    const QString tik = u"%1"_s.arg(i, 6, 10, QLatin1Char('0'));
    const QString debtor = i <= 4 ? QString() : u"חייב "_s + tik;
    // Number 1000 is expected twice, which makes 2506 rows out of 2505 numbers.
    for (int copy = 0; copy < (i == 1000 ? 2 : 1); ++copy) {
      all << tik + u'|' + debtor;
      // Every third file has a principal of 100 and every seventh an expense of 5, so file 21 owes
      // 105, file 7 owes 5 and file 8 owes 0.
      if (i > 4) balances << tik + u'|' + QString::number((i % 3 == 0 ? 100 : 0) + (i % 7 == 0 ? 5 : 0));
    }
    // File 3 joins the multiples of seven because the fixture already gave it an action of code
    // 040.
    if (i == 3 || (i > 4 && i % 7 == 0)) withAction << tik;
  }
  int last = 0;
  GeneralFilesChoice c;
  // The progress callback keeps the last count reported, which must reach the full number of rows.
  EXPECT_EQ(BuildGeneralFilesTable(mainDb(), context().paths.LocalMdbPath, c, [&](int done, int) { last = done; }),
            2506);
  EXPECT_EQ(last, 2506);
  QStringList named = table(u"TIKNUM, coalesce(HAIAV_N, '')"_s);
  for (int i = 0; i < 4; ++i) named[i] = named[i].section(u'|', 0, 0) + u'|';  // the fixture's own debtors
  EXPECT_EQ(named, all);
  // Each file's own principal and action, whichever thousand it is read with.
  EXPECT_EQ(table(u"TIKNUM, YETRA"_s).mid(4), balances);
  c.peolaCode = u"040 - שכט"_s;
  run(c);
  EXPECT_EQ(table(u"TIKNUM"_s), withAction);
}

// The report reads what its files own a piece of files at a time, a table at a time: each file's
// row holds the debt the card reads for that file alone, whatever files stand beside it in the
// piece (numbers with gaps, files the selection leaves out, a principal number or an action held
// twice, several deeds, codes kept under several lists, a judgment or none).
TEST_F(GeneralFilesReportTest, EveryFilesRowHoldsTheDebtItsCardReadsWhateverStandsBesideIt) {
  allowInData(test::DataRule::OneNumber, "a principal's or an action's number held twice, as older offices hold them");
  BuildTable(mainDb(), kranotTveaTable());
  BuildTable(mainDb(), sogKerenTveaTable());
  const QStringList types{u"01"_s, u"02"_s, u"03"_s, u"07"_s, u"08"_s, u"09"_s, u"77"_s};
  const QStringList codes{u"013"_s, u"020"_s, u"030"_s, u"040"_s, u"099"_s};
  const QStringList owned{u"TIKIM"_s,        u"HIAVIM"_s,  u"KRANOT"_s,       u"CHECKS"_s, u"KRANOT_KATZOV"_s,
                          u"KRANOT_KLALI"_s, u"MESHKNT"_s, u"KRANOT_TVEA"_s, u"PEOLOT"_s, u"PSKDIN"_s};
  // Removes only files numbered from 000100 up, so the fixture's four files stay. It runs at the
  // head of every case because rapidcheck repeats the body, also while shrinking, on the same
  // database.
  const auto clear = [&] {
    for (const QString& t : owned)
      if (TableExists(mainDb(), t)) mainSql(u"DELETE FROM %1 WHERE TIKNUM >= '000100'"_s.arg(t));
    // A selection of no file leaves the last run's rows: none may stand from another case.
    if (TableExists(context().paths.LocalMdbPath, u"DOH_TIKIMPNEME"_s)) localDb().exec(u"DELETE FROM DOH_TIKIMPNEME"_s);
  };
  const bool held = rc::check("each file's row is its own debt", [&] {
    clear();
    const auto pick = [](const QStringList& from) { return from.at(*rc::gen::inRange(0, int(from.size()))); };
    const auto day = [] {
      return QDate(2012, 1, 1).addDays(*rc::gen::inRange(0, 1000)).toString(Qt::ISODate);
    };
    QStringList files;
    for (int i = 0, n = *rc::gen::inRange(1, 14); i < n; ++i) {
      // Numbers fall between 000100 and 000139, which leaves gaps between the files. A number
      // drawn again is skipped, since a file number is unique here.
      const QString tik = u"%1"_s.arg(100 + *rc::gen::inRange(0, 40), 6, 10, QLatin1Char('0'));
      if (files.contains(tik)) continue;
      files << tik;
      const QString type = pick(types);
      mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LakohNum) VALUES (?, ?, ?)"_s,
              {tik, type, *rc::gen::inRange(0, 2) ? u"000001"_s : u"000002"_s});
      for (int d = 0, m = *rc::gen::inRange(0, 3); d < m; ++d)
        mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?, ?, ?, ?)"_s,
                {tik, pick({u"01"_s, u"02"_s, u"03"_s}), u"חייב"_s, QString::number(d)});
      if (*rc::gen::inRange(0, 3) == 0)
        mainSql(u"INSERT INTO PSKDIN (TikNum, TARPSK) VALUES (?, ?)"_s, {tik, day()});
      for (int r = 0, m = *rc::gen::inRange(0, 4); r < m; ++r) {
        // Three possible numbers for up to three rows let a principal's number repeat. Amounts run
        // from 0.01 to 4999.99, and the date may be Null.
        const QVariantList row{tik, pick({u"01"_s, u"02"_s, u"03"_s}), double(*rc::gen::inRange(1, 500000)) / 100,
                               *rc::gen::inRange(0, 5) ? QVariant(day()) : QVariant()};
        const QString kind = pick({u"01"_s, u"02"_s, u"03"_s});
        const int method = pick({u"0"_s, u"1"_s, u"3"_s}).toInt();
        // Each type keeps its principals in a table of its own, so the row must go where that type
        // is read. Types 02 and 03 fall to the last branch, KRANOT.
        if (type == u"01"_s)
          mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES (?, ?, ?, ?)"_s, row);
        else if (type == u"07"_s)
          mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SOGKRN, SHITAHISH, JOINMONTHS,"
                  " AHOZRIBIT) VALUES (?, ?, ?, ?, ?, ?, '03', 6)"_s,
                  row + QVariantList{kind, method});
        else if (type == u"08"_s)
          mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_HOV, SHTAR_DT, SHITATHISHOV, JOINMONTHS, AHOZRIBIT)"
                  " VALUES (?, ?, ?, ?, ?, '01', 12)"_s,
                  QVariantList{tik, r + 1, row.at(2), row.at(3), method});
        else if (type == u"09"_s)
          mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV) VALUES"
                  " (?, ?, ?, ?, ?, ?)"_s,
                  row + QVariantList{kind, method});
        else if (type == u"77"_s)
          mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV, SHITATHISHOV) VALUES"
                  " (?, ?, ?, ?, '01', '2')"_s,
                  row);
        else
          mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV, JoinMonths,"
                  " AhozRibit) VALUES (?, ?, ?, ?, ?, ?, '02', 4)"_s,
                  row + QVariantList{kind, method});
      }
      // Up to four actions share three numbers, so a file with four must hold one number twice.
      // Amounts go from -200.00 to 2999.99, and a negative payment must raise the balance.
      for (int a = 0, m = *rc::gen::inRange(0, 5); a < m; ++a)
        mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES (?, ?, ?, ?, ?)"_s,
                {tik, u"%1"_s.arg(*rc::gen::inRange(1, 4), 5, 10, QLatin1Char('0')), pick(codes),
                 *rc::gen::inRange(0, 5) ? QVariant(day()) : QVariant(),
                 double(*rc::gen::inRange(-20000, 300000)) / 100});
    }
    GeneralFilesChoice c;
    // The type drawn may belong to no file of this case. Nothing is then selected, and the count
    // at the end must be 0.
    if (*rc::gen::inRange(0, 3) == 0) c.sogTik = pick(types);
    if (*rc::gen::inRange(0, 3) == 0) c.lakohNum = u"000001"_s;
    c.revalued = *rc::gen::inRange(0, 2) == 1;
    c.split = *rc::gen::inRange(0, 2) == 1;
    RevaluationRun run;
    BuildGeneralFilesTable(mainDb(), context().paths.LocalMdbPath, c);
    const Recordset rows =
        local(u"SELECT TIKNUM, KRANOT, TSHLOMIM, YETRA, coalesce(HAIAV_N, '') FROM DOH_TIKIMPNEME WHERE TIKNUM >= '000100'"
              " ORDER BY rowid"_s);
    int listed = 0;
    for (const QVariantList& r : rows.rows()) {
      const QString tik = r.at(0).toString();
      const QString type =
          Database::open(mainDb()).scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = ?"_s, {tik}).toString();
      // The reference value: the debt read for this file alone, under the same choice of nominal
      // or revalued sums as the report.
      const FileDebt own = ReadFileDebt(mainDb(), tik, type, c.revalued);
      RC_LOG() << tik.toStdString() << " (" << type.toStdString() << ")\n";
      // The principal column is Null exactly when the file has no principal rows, which keeps "no
      // deed" apart from a principal of zero.
      RC_ASSERT(r.at(1).isNull() == own.principal.rows.isEmpty());
      if (!r.at(1).isNull())
        RC_ASSERT(r.at(1).toDouble() == (c.split ? own.principal.Debt : own.principal.All).value(c.revalued));
      RC_ASSERT(r.at(2).toDouble() == own.Tshlom.value(c.revalued));
      RC_ASSERT(r.at(3).toDouble() == own.Yetra(c.revalued));
      // Two debtors of a file may hold the same number, and the one stored first then stands for
      // the file.
      const Recordset debtor = Database::open(mainDb()).query(
          u"SELECT LNAME || ' ' || FNAME FROM HIAVIM WHERE TIKNUM = ? ORDER BY NUMINTIK, rowid LIMIT 1"_s, {tik});
      RC_ASSERT(r.at(4).toString() == (debtor.eof() ? QString() : debtor.rows().first().first().toString()));
      ++listed;
    }
    // Counts the files straight from TIKIM under the same filters. The loop checks only the rows
    // that are there, so without this a file left out would pass unseen.
    RC_ASSERT(listed == int(Database::open(mainDb())
                                .scalar(u"SELECT count(*) FROM TIKIM WHERE TikNum >= '000100'"_s +
                                            (c.sogTik ? u" AND Sog_Tik = ?"_s : u""_s) +
                                            (c.lakohNum ? u" AND LakohNum = '000001'"_s : u""_s),
                                        c.sogTik ? QVariantList{*c.sogTik} : QVariantList{})
                                .toInt()));
  });
  clear();
  EXPECT_TRUE(held) << "rapidcheck printed the shrunk office above";
}

// The added principal has neither amount nor date: file 000001 must still be listed and its
// balance stay 2270.
TEST_F(GeneralFilesReportTest, APrincipalWithoutAnAmountIsLeftOutAsTheCardLeavesIt) {
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES ('000001','05','01',NULL,NULL)"_s);
  EXPECT_EQ(run({}), 4);
  EXPECT_EQ(table(u"YETRA"_s).first(), u"2270"_s);
  EXPECT_EQ(context().sherokh.SherokhTikNum, u""_s);
}

// The title names the client and the status by their caption texts, and the office code set here
// adds nothing to it.
TEST_F(GeneralFilesReportTest, TitleAndReport) {
  GeneralFilesChoice c;
  c.lakohNum = u"000001"_s;
  c.lakohCaption = u"000001 - כהן דן"_s;
  c.status = 3;
  c.statusText = u"הסדר"_s;
  c.lishka = u"01"_s;
  EXPECT_EQ(GeneralFilesTitle(c),
            u"דו'ח תיקים מותאם לפי :  ללקוח : 000001 - כהן דן , לפי סטטוס תיק : הסדר\rהסכומים בדו'ח הם נומינליים"_s);
  // Builds with a default choice, not with c, so that all four files enter the totals: 2270 + 850
  // + 870 - 30 = 3960 for the balances and 1999 + 750 + 800 = 3549 for the principals, where file
  // 000004 has none.
  run({});
  const QString html = GeneralFilesReport(context().paths.LocalMdbPath, u"כותרת"_s, today).html();
  EXPECT_TRUE(html.contains(u"01/06/2014"_s));
  EXPECT_TRUE(html.contains(u"3,960.00"_s)) << "the total of the balances";
  EXPECT_TRUE(html.contains(u"3,549.00"_s)) << "the total of the principals";
}

}  // namespace
}  // namespace gvia
