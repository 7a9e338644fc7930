#include "CodeTablesOfficeTest.h"
#include "reference/InterestUpdate.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class InterestUpdateTest : public test::CodeTablesOfficeTest {
 protected:
  void series(const QString& number, const QVariant& until, double rate) {
    Database::open(context().paths.KontTvMdbPath)
        .exec(u"INSERT INTO MADAD_RIBIT (TABLE_NUM, TBL_NUM, UNTIL_DT, RIBIT) VALUES ('0027', ?, ?, ?)"_s,
              {number, until, rate});
  }
  InterestUpdateResult update() {
    return UpdateBankInterestPeriods(context().paths.MainMdbPath, context().paths.KontTvMdbPath);
  }
  QStringList periods() {
    return column(
        u"SELECT TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT FROM TAVLATBANK_AHOZIM "
        "ORDER BY TABLE_NUM, rowid"_s);
  }
};

TEST_F(InterestUpdateTest, PeriodsRunFrom1900AndThenFromTheDayAfterThePreviousEnd) {
  mainSql(
      u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('02','פריים','0128'), ('01','בסיס','0127')"_s);
  // Stored out of date order; the series of another table number and other kinds are apart.
  series(u"0127"_s, u"2010-12-31"_s, 5.5);
  series(u"0127"_s, u"1999-12-31"_s, 4.0);
  series(u"0127"_s, u"2005-06-30"_s, 4.25);
  series(u"0128"_s, u"2001-01-31"_s, 7.0);
  Database::open(context().paths.KontTvMdbPath)
      .exec(
          u"INSERT INTO MADAD_RIBIT (TABLE_NUM, TBL_NUM, UNTIL_DT, RIBIT) VALUES ('0025','0127','2020-01-01',1)"_s);
  // Periods entered by hand are replaced.
  mainSql(
      u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES ('01','2000-01-01','2000-02-01',9)"_s);

  const InterestUpdateResult result = update();
  EXPECT_EQ(result.bankTables, 2);
  EXPECT_TRUE(result.missingSeries.isEmpty());
  const QStringList expected{u"01|1900-01-01|1999-12-31|4"_s, u"01|2000-01-01|2005-06-30|4.25"_s,
                             u"01|2005-07-01|2010-12-31|5.5"_s, u"02|1900-01-01|2001-01-31|7"_s};
  EXPECT_EQ(periods(), expected);

  // A second run over the same series leaves the same rows.
  update();
  EXPECT_EQ(periods(), expected);
}

// The current rate (a series row without an end date, which SQLite sorts first) runs from the
// day after the last end on, without an end, and the first period starts at the table's
// beginning; a table without a series keeps its periods and is reported.
TEST_F(InterestUpdateTest, TheCurrentRateRunsOnAndATableWithoutASeriesKeepsItsPeriods) {
  mainSql(
      u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01','א','0127'), ('02','ב','0999'), ('03','ג','0127')"_s);
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, AHOZ_RIBIT) VALUES ('02','2000-01-01',3)"_s);
  series(u"0127"_s, u"1999-12-31"_s, 4.0);
  series(u"0127"_s, QVariant(), 4.5);
  series(u"0127"_s, u"2003-03-31"_s, 5.0);
  const InterestUpdateResult result = update();
  EXPECT_EQ(result.missingSeries, QStringList{u"0999"_s});
  EXPECT_EQ(result.keptTables, QStringList{u"02"_s});
  EXPECT_EQ(periods(), (QStringList{u"01|1900-01-01|1999-12-31|4"_s, u"01|2000-01-01|2003-03-31|5"_s,
                                    u"01|2003-04-01|<null>|4.5"_s, u"02|2000-01-01|<null>|3"_s,
                                    u"03|1900-01-01|1999-12-31|4"_s, u"03|2000-01-01|2003-03-31|5"_s,
                                    u"03|2003-04-01|<null>|4.5"_s}));
}

// The Execution Office's number is typed as the office reads it: without its leading zeros or
// with blanks around it, it is still the number of the four-digit series.
TEST_F(InterestUpdateTest, ATableFindsItsSeriesHoweverItsNumberWasTyped) {
  series(u"0127"_s, u"1999-12-31"_s, 4.0);
  series(u"0012"_s, u"2001-01-31"_s, 7.0);
  const struct {
    const char* typed;
    QStringList periods;
  } cases[] = {
      {"0127", {u"01|1900-01-01|1999-12-31|4"_s}}, {"127", {u"01|1900-01-01|1999-12-31|4"_s}},
      {" 127 ", {u"01|1900-01-01|1999-12-31|4"_s}}, {"12", {u"01|1900-01-01|2001-01-31|7"_s}},
      {"00127", {u"01|1900-01-01|1999-12-31|4"_s}}, {"1270", {}}, {"12A", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"DELETE FROM TAVLATBANK_AHOZIM"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01', 'א', ?)"_s, {QString::fromUtf8(c.typed)});
    const InterestUpdateResult result = update();
    EXPECT_EQ(periods(), c.periods);
    // A number that matched no series is told as it was typed.
    EXPECT_EQ(result.missingSeries, c.periods.isEmpty() ? QStringList{QString::fromUtf8(c.typed)} : QStringList{});
  }
}

TEST_F(InterestUpdateTest, AFailureChangesNothing) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('01','א','0127')"_s);
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, AHOZ_RIBIT) VALUES ('01','2000-01-01',3)"_s);
  const QStringList before = periods();
  Database::open(context().paths.KontTvMdbPath).execDirect(u"DROP TABLE MADAD_RIBIT"_s);
  EXPECT_THROW(update(), GviaError);
  EXPECT_EQ(periods(), before);
  Database::close(context().paths.KontTvMdbPath);
  QFile::remove(context().paths.KontTvMdbPath);
  EXPECT_THROW(update(), GviaError);
  EXPECT_EQ(periods(), before);
}

}  // namespace
}  // namespace gvia
