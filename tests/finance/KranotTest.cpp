/*
 * Checks how principals, cheques and judgments are numbered, turned into columns and saved, and
 * how VAT and cheque series are worked out. A typed entry goes through KerenColumns, CheckColumns
 * or PskDinColumns into a map of column values, which the add and update calls then write. A key
 * missing from the map leaves the stored value alone, while a null one empties it. An update or
 * delete starts from a held row taken from an earlier read, and is refused when the stored row no
 * longer matches it. The fixture tests run against the database; the others pass plain values.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "finance/Checks.h"
#include "finance/Kranot.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class KranotTest : public test::OfficeTest {
 protected:
  // Adds one principal with REM 'old', first creating its file if it is missing, so it can be
  // called several times for one file or after the test has inserted the file itself.
  void keren(const QString& tik, const QString& num, double sum) {
    // A judgment file (type 02) keeps its principal in KRANOT.
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik) SELECT ?, '02' WHERE NOT EXISTS "_s
        u"(SELECT 1 FROM TIKIM WHERE TikNum = ?)"_s,
        {tik, tik});
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, REM) VALUES (?, ?, ?, 'old')"_s, {tik, num, sum});
  }
  Recordset rowOf(const QString& tik, const QString& num) {
    return OpenQuery(mainDb(), u"SELECT * FROM KRANOT WHERE TIKNUM = ? AND NUMINTIK = ?"_s, {tik, num});
  }
};

TEST_F(KranotTest, NextNumberFollowsTheFilesHighestAndStopsAt99) {
  EXPECT_EQ(kranotRows().nextNumber(u"000001"_s), u"01"_s);
  keren(u"000001"_s, u"01"_s, 1);
  keren(u"000001"_s, u"07"_s, 1);
  keren(u"000002"_s, u"12"_s, 1);
  // The number follows the highest one of this file: 01 and 07 give 08, so the gap at 02 is not
  // filled, and the 12 of file 000002 does not count.
  EXPECT_EQ(kranotRows().nextNumber(u"000001"_s), u"08"_s);
  keren(u"000001"_s, u"99"_s, 1);
  // Numbers have two digits, so after 99 there is no next one, even with lower numbers free.
  EXPECT_EQ(kranotRows().nextNumber(u"000001"_s), std::nullopt);
}

TEST_F(KranotTest, ColumnsStoreABlankDateEmptyAndLeaveOutASumNotAboveZero) {
  // The entry is filled by position and holds raw window text: number 3 is padded to 03, "03 - x"
  // and "05-bank" are cut to their codes, and an empty rate mask reads as 0.
  KerenEntry entry{u"000001"_s, u"3"_s,  u"03 - x"_s,  u"  /  /    "_s, u"abc"_s, 2,
                   u"   .  "_s, u"03"_s, u"05-bank"_s, u"r"_s,          u"A"_s};
  QVariantMap values = KerenColumns(entry);
  EXPECT_EQ(values.value(u"NUMINTIK"_s).toString(), u"03"_s);
  EXPECT_EQ(values.value(u"SOGKRN"_s).toString(), u"03"_s);
  EXPECT_EQ(values.value(u"TAVLARIB"_s).toString(), u"05"_s);
  EXPECT_EQ(values.value(u"AhozRibit"_s).toDouble(), 0.0);
  // The key must be present: value() on a missing key is null too, so the next check alone would
  // pass even if the date were left out and an update kept the old one.
  ASSERT_TRUE(values.contains(u"TARKEREN"_s));
  EXPECT_TRUE(values.value(u"TARKEREN"_s).isNull());
  // "abc" gives no sum above zero, so the key is absent rather than null, and an update keeps the
  // sum already stored.
  EXPECT_FALSE(values.contains(u"SCHOM"_s));
  entry.date = u"15/03/2024"_s;
  entry.sum = u"1500.50"_s;
  values = KerenColumns(entry);
  EXPECT_EQ(values.value(u"TARKEREN"_s).toDate(), QDate(2024, 3, 15));
  EXPECT_EQ(values.value(u"SCHOM"_s).toDouble(), 1500.5);
}

TEST(RemarkLimitTest, ARemarkOf30IsKeptWholeALongerOneCutAt30) {
  // Ten letters three times make 30 characters but 60 bytes in UTF-8, so a limit counted in bytes
  // would fail here.
  const QString thirty = u"אבגדהוזחטי"_s.repeated(3);
  struct Case {
    const char* what;
    QString typed, stored;
  } cases[] = {{"29", thirty.left(29), thirty.left(29)},
               {"exactly 30", thirty, thirty},
               {"31", thirty + u"כ"_s, thirty},
               {"much longer", thirty.repeated(3), thirty}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KerenEntry keren;
    keren.rem = c.typed;
    EXPECT_EQ(KerenColumns(keren).value(u"REM"_s).toString(), c.stored);
    CheckEntry check;
    check.rem = c.typed;
    check.bankAddress = c.typed;
    const QVariantMap columns = CheckColumns(check);
    EXPECT_EQ(columns.value(u"REM"_s).toString(), c.stored);
    EXPECT_EQ(columns.value(u"BANKADDRESS"_s).toString(), c.stored);
  }
}

TEST_F(KranotTest, AddRefusesATakenNumberUpdateKeepsUnwrittenColumnsDeleteTouchesOneRow) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02'), ('000002', '02')"_s);
  keren(u"000001"_s, u"01"_s, 500);
  keren(u"000002"_s, u"01"_s, 700);
  // A sum of 0.00 yields no SCHOM column. The same entry therefore shows that an update keeps the
  // stored 500 and that a newly added row has a null sum.
  KerenEntry entry{u"000001"_s, u"01"_s, u"01"_s, QString(), u"0.00"_s, 0, {}, u"03"_s, {}, u"new"_s, {}};
  EXPECT_FALSE(kranotRows().add(KerenColumns(entry)));
  kranotRows().update(kranotRows().held(*kranotRows().find(u"000001"_s, u"01"_s)), KerenColumns(entry));
  const Recordset updated = rowOf(u"000001"_s, u"01"_s);
  EXPECT_EQ(updated.value(u"SCHOM"_s).toDouble(), 500.0);
  EXPECT_EQ(updated.text(u"REM"_s), u"new"_s);
  entry.numInTik = u"02"_s;
  EXPECT_TRUE(kranotRows().add(KerenColumns(entry)));
  EXPECT_TRUE(rowOf(u"000001"_s, u"02"_s).value(u"SCHOM"_s).isNull());
  kranotRows().remove(kranotRows().held(*kranotRows().find(u"000001"_s, u"01"_s)));
  EXPECT_EQ(rowOf(u"000001"_s, u"01"_s).recordCount(), 0);
  // File 000002 has its own number 01, which must survive the delete of 01 in file 000001.
  EXPECT_EQ(rowOf(u"000002"_s, u"01"_s).recordCount(), 1);
  EXPECT_EQ(rowOf(u"000001"_s, u"02"_s).recordCount(), 1);
}

// The writers themselves refuse a row saved under another row's number of its file (a window
// that missed it, an import): a principal or a cheque given the number 01 that another holds is
// refused naming the number, and both rows stay as they were. Saved under a free number, it moves.
TEST_F(KranotTest, APrincipalOrAChequeSavedUnderAnotherRowsNumberIsRefused) {
  const struct {
    const char* name;
    const NumberedRows& rows;
    QString type;
  } cases[] = {{"principal", kranotRows(), u"02"_s}, {"cheque", checksRows(), u"01"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = c.rows.table;
    // Both cases use file 000001 with a different type, so the rows of the previous case have to
    // go before the file is inserted again.
    for (const char* emptied : {"TIKIM", "KRANOT", "CHECKS"}) mainSql(u"DELETE FROM "_s + QLatin1String(emptied));
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', ?)"_s, {c.type});
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, SCHOM) VALUES ('000001', '01', 100), ('000001', '02', 200)"_s.arg(table));
    const HeldRow second = c.rows.held(*c.rows.find(u"000001"_s, u"02"_s));
    try {
      // The sum is changed along with the number so that a partial write would show: 02 must still
      // hold 200, not 250.
      c.rows.update(second, {{u"NUMINTIK"_s, u"01"_s}, {u"SCHOM"_s, 250.0}});
      ADD_FAILURE() << "saved under another row's number";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"המספר 01 כבר שייך לרשומה אחרת בתיק 000001"_s)) << e.description().toStdString();
    }
    const auto stored = [&] {
      return Database::open(mainDb())
          .scalar(u"SELECT group_concat(NUMINTIK || '=' || SCHOM, ',') FROM (SELECT * FROM %1 ORDER BY NUMINTIK)"_s.arg(table))
          .toString();
    };
    EXPECT_EQ(stored(), u"01=100.0,02=200.0"_s);
    // The row held before the refused attempt is still good here, because the refusal left the
    // stored row as it was read.
    c.rows.update(second, {{u"NUMINTIK"_s, u"03"_s}});
    EXPECT_EQ(stored(), u"01=100.0,03=200.0"_s);
  }
}

// A row is written and deleted only as it was read: changed meanwhile at another workstation (a
// column no window shows among them), deleted, or its number taken by another row, the write
// is refused and nothing is written. A row read through a join, or without its id, holds its
// own table's columns.
TEST_F(KranotTest, ARowChangedOrDeletedElsewhereIsNeitherRewrittenNorDeleted) {
  const struct {
    const char* what;
    QString elsewhere;
    bool stillThere;  // the row held, as it stands now
  } cases[] = {
      {"a shown column", u"UPDATE KRANOT SET SCHOM = 650 WHERE NUMINTIK = '01'"_s, true},
      {"a column not shown", u"UPDATE KRANOT SET HATAKH = 'Z' WHERE NUMINTIK = '01'"_s, true},
      {"deleted", u"DELETE FROM KRANOT WHERE NUMINTIK = '01'"_s, false},
      {"renumbered", u"UPDATE KRANOT SET NUMINTIK = '05' WHERE NUMINTIK = '01'"_s, false},
  };
  const auto stored = [&] {
    QStringList out;
    for (const QVariantList& row :
         OpenQuery(mainDb(), u"SELECT NUMINTIK, SCHOM, REM, HATAKH FROM KRANOT ORDER BY NUMINTIK"_s, {})
             .rows())
      out << row[0].toString() + u'|' + row[1].toString() + u'|' + row[2].toString() + u'|' +
                 row[3].toString();
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM KRANOT"_s);
    keren(u"000001"_s, u"01"_s, 500);
    // Both reads are taken before any write, one through find and one through a join that adds
    // NAME and KIND from another table.
    const std::vector<Recordset> reads{
        *kranotRows().find(u"000001"_s, u"01"_s),
        OpenQuery(mainDb(),
                  u"SELECT KRANOT.*, SOGKEREN.NAME AS NAME, SOGKEREN.Hatakh AS KIND FROM KRANOT LEFT JOIN "
                  "SOGKEREN ON KRANOT.SOGKRN = SOGKEREN.CODE WHERE KRANOT.TIKNUM = '000001'"_s,
                  {})};
    for (const Recordset& read : reads) {
      const HeldRow held = kranotRows().held(read);
      // Only KRANOT columns may be held: KIND comes from the joined table and could not be
      // compared with the stored row.
      EXPECT_FALSE(held.asRead.contains(u"KIND"_s));
      kranotRows().update(held, {{u"REM"_s, u"mine"_s}});
      // Puts REM back to the value both reads saw. Otherwise the second read, and the row held
      // after the loop, would no longer match and their writes would be refused for the wrong
      // reason.
      mainSql(u"UPDATE KRANOT SET REM = 'old'"_s);
    }
    const HeldRow held = kranotRows().held(reads.front());
    // Exactly one row must have changed, or the refusals below would prove nothing.
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    // Taken after the other workstation's change, so the comparisons below show that its work
    // survives both refused writes.
    const QStringList before = stored();
    for (const auto& write :
         std::vector<std::function<void()>>{[&] {
                                              kranotRows().update(held, {{u"REM"_s, u"mine"_s}});
                                            },
                                            [&] { kranotRows().remove(held); }}) {
      try {
        write();
        ADD_FAILURE() << "written over the other workstation's row";
      } catch (const GviaError& e) {
        // A changed row and a missing one give the same error number, so a caller cannot tell them
        // apart by it; now() can.
        EXPECT_EQ(e.number(), err::RecordDeleted);
      }
      EXPECT_EQ(stored(), before);
    }
    EXPECT_EQ(kranotRows().now(held).has_value(), c.stillThere);
    // The delete the office asks for on the row shown: a row gone there counts as deleted, one
    // changed there is refused, and neither writes anything.
    bool refused = false;
    try {
      kranotRows().removeShown(held);
    } catch (const GviaError& e) {
      EXPECT_EQ(e.number(), err::RecordDeleted);
      refused = true;
    }
    // For example, a sum changed to 650 is refused, while a deleted or renumbered row passes
    // quietly and the row now numbered 05 stays.
    EXPECT_EQ(refused, c.stillThere);
    EXPECT_EQ(stored(), before);
  }
}

struct VatCase {
  // Becomes part of the test name, so it must be unique and use only letters, digits and
  // underscores.
  const char* name;
  double sum, vat, net;
};
class VatTest : public ::testing::TestWithParam<VatCase> {};
TEST_P(VatTest, DividesOutTheVat) {
  // The doubles are compared exactly, so the result has to be rounded to cents: 1000 / 1.17 is
  // 854.7008..., expected as 854.70, and 1000 / 1.18 is 847.457..., expected as 847.46.
  EXPECT_EQ(SumWithoutVat(GetParam().sum, GetParam().vat), GetParam().net);
}
INSTANTIATE_TEST_SUITE_P(Sums, VatTest,
                         ::testing::Values(VatCase{"once", 1170, 17, 1000},
                                           VatCase{"twice", 1000, 17, 854.70},
                                           VatCase{"zero_vat", 99.99, 0, 99.99},
                                           VatCase{"eighteen_rounds_to_cents", 1000, 18, 847.46}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gvia

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

struct DueCase {
  const char* name;
  QString date;
  // The day of the month the series runs on, or 0 when there is none and the date alone decides.
  int seriesDay;
  std::optional<QString> next;
};
class NextDueDateTest : public ::testing::TestWithParam<DueCase> {};
TEST_P(NextDueDateTest, OneMonthLaterOnTheSeriesDay) {
  EXPECT_EQ(NextDueDate(GetParam().date, GetParam().seriesDay), GetParam().next);
}
// A short month would lose the day if only the previous date counted: 29/02/2024 leads to 31/03
// for a series on the 31st but to 30/03 for one on the 30th. With no series, 30/04 is the last of
// its month and so moves to 31/05. A blank date has no next one.
INSTANTIATE_TEST_SUITE_P(
    Dates, NextDueDateTest,
    ::testing::Values(DueCase{"same_day", u"15/11/2023"_s, 0, u"15/12/2023"_s},
                      DueCase{"over_the_year", u"15/12/2023"_s, 0, u"15/01/2024"_s},
                      DueCase{"shorter_month_takes_its_last_day", u"31/01/2024"_s, 31, u"29/02/2024"_s},
                      DueCase{"back_to_the_31st_after_february", u"29/02/2024"_s, 31, u"31/03/2024"_s},
                      DueCase{"back_to_the_30th_after_february", u"29/02/2024"_s, 30, u"30/03/2024"_s},
                      DueCase{"a_month_end_without_a_series_stays_at_month_end", u"30/04/2024"_s, 0,
                              u"31/05/2024"_s},
                      DueCase{"blank", u"  /  /    "_s, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NextChequeNumberTest, AddsOneInNineDigits) {
  EXPECT_EQ(NextChequeNumber(u"000001234"_s), u"000001235"_s);
  // A blank number counts as zero, so a series starts at 1, padded to nine digits.
  EXPECT_EQ(NextChequeNumber(u"   "_s), u"000000001"_s);
}

}  // namespace
}  // namespace gvia

#include "finance/PskDin.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class PskDinTest : public test::OfficeTest {};

TEST_F(PskDinTest, ColumnsAndSaveStoreAnEmptiedDateAndYearEmpty) {
  // Fixes the working date, which decides the century of a two-digit year: from 2026, 29 becomes
  // 2029 (3 years away) rather than 1929 (97 away).
  context().login.WorkDate = QDate(2026, 12, 16);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
  PskDinEntry entry{u"000001"_s, u"05"_s, u"12345-06-12"_s, u"6"_s, u"29"_s, u"15/03/2024"_s,
                    2,           true,    u"link"_s,        u"AB"_s};
  QVariantMap values = PskDinColumns(entry);
  EXPECT_EQ(values.value(u"TIKBITMISH"_s).toDouble(), 12345.0);
  EXPECT_EQ(values.value(u"Year"_s).toString(), u"2029"_s);
  EXPECT_EQ(values.value(u"Month"_s).toString(), u"06"_s);
  // With kind 2 the link text is not stored; once the entry has kind 3 below, the same text is
  // saved.
  EXPECT_EQ(values.value(u"KISHOR_AVODA"_s).toString(), QString());
  EXPECT_EQ(values.value(u"IKUL_ZMANI"_s).toInt(), 1);
  ASSERT_TRUE(AddPskDin(values));
  EXPECT_FALSE(AddPskDin(values));  // the file has its judgment
  entry.date = u"  /  /    "_s;
  entry.year = u"30"_s;
  entry.kind = 3;
  // The held row is read afresh after the add, and again before the second update, because each
  // write changes what the stored row must match.
  UpdatePskDin(FindPskDin(u"000001"_s)->held(), PskDinColumns(entry));
  std::optional<Recordset> row = FindPskDin(u"000001"_s);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(u"Year"_s), u"2030"_s);  // two digits: the century nearest the working date
  EXPECT_EQ(row->text(u"KISHOR_AVODA"_s), u"link"_s);
  EXPECT_TRUE(row->isNull(u"TARPSK"_s)) << "an emptied judgment date is no date";
  entry.year = u"  "_s;
  UpdatePskDin(row->held(), PskDinColumns(entry));
  row = FindPskDin(u"000001"_s);
  EXPECT_EQ(row->text(u"Year"_s), QString()) << "an empty year is no 2000";
  // A typed 00 is a real year, 2000 being nearer to 2026 than 2100, whereas blanks mean no year at
  // all.
  entry.year = u"00"_s;
  EXPECT_EQ(PskDinColumns(entry).value(u"Year"_s).toString(), u"2000"_s);
}

}  // namespace
}  // namespace gvia
