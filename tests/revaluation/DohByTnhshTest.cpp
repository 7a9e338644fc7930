/*
 * Checks that the mark in SIMON decides which rows of DOH_BY_TNHSH reach the printed report.
 * Toggling through the recordset changes the stored row, and the report then reads the table
 * afresh, so the marks must be set before it is built.
 */
#include <gtest/gtest.h>

#include "RevaluationFixture.h"
#include "core/report/ReportDocument.h"
#include "revaluation/DohByTnhsh.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class DohByTnhshTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    const struct {
      const char* tik;
      double sum;
    } rows[] = {{"0200000001", 30.0}, {"0123456789", 10.5}, {"0123456789", 20.0}};
    for (const auto& r : rows)
      localDb().exec(
          u"INSERT INTO DOH_BY_TNHSH (TIK_NUM, KOD_TNUA, SCHUM, PAY_DT, SIMON) VALUES (?, '1', ?, "
          "'2014-05-01', 'X')"_s,
          {QString::fromLatin1(r.tik), r.sum});
  }
};

TEST_F(DohByTnhshTest, MarksToggleAndTheReportTakesOnlyMarkedRows) {
  Recordset rows = DohByTnhshRows();
  ASSERT_EQ(rows.recordCount(), 3);
  // The rows come sorted by file number: 0200000001 was inserted first but is read last, which
  // moveLast below relies on.
  EXPECT_EQ(rows.text(u"TIK_NUM"_s), u"0123456789"_s);
  ToggleDohMark(rows);
  EXPECT_TRUE(rows.isNull(u"SIMON"_s));
  ToggleDohMark(rows);
  EXPECT_EQ(rows.text(u"SIMON"_s), u"X"_s);
  rows.moveLast();
  ToggleDohMark(rows);  // 0200000001 out of the printout

  report::Report r = DohByTnhshReport(u"לפי תאריכים"_s, QDate(2014, 6, 1));
  EXPECT_EQ(r.rows().recordCount(), 2);
  const QString html = r.html();
  EXPECT_TRUE(html.contains(u"01-23456-78-9"_s));
  EXPECT_TRUE(html.contains(u"01/06/2014"_s));
  // The total of the two rows still marked, 10.50 + 20.00; with the unmarked 30.00 it would be
  // 60.50.
  EXPECT_TRUE(html.contains(u"30.50"_s));
  EXPECT_FALSE(html.contains(u"02-00000-00-1"_s));

  MarkAllDoh(false);
  EXPECT_EQ(localCount(u"DOH_BY_TNHSH WHERE SIMON IS NULL"_s), 3);
  MarkAllDoh(true);
  EXPECT_EQ(localCount(u"DOH_BY_TNHSH WHERE SIMON = 'X'"_s), 3);
}

}  // namespace
}  // namespace gvia
