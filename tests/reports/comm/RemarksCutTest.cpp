#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "reports/comm/RemarksCut.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class RemarksCutTest : public test::OfficeTest {};

// The cut takes whole days: a remark stored with a time of day on the last day of the range is
// in it, one a moment before the first day or on the day after is not.
TEST_F(RemarksCutTest, TheDateRangeTakesWholeDaysWhateverTheTimeOfDay) {
  kontSql(u"INSERT INTO REMARKS2 (TIK_NUM, REM_DATE, REM, AIMDA_NUM) VALUES"
          " ('0100000011','2026-03-08 23:59:59','before','01'), ('0100000011','2026-03-09','first day','01'),"
          " ('0100000011','2026-03-10 16:45:00','last day, afternoon','01'),"
          " ('0100000011','2026-03-11 00:00:00','after','01')"_s);
  RemarksCut cut{QDate(2026, 3, 9), QDate(2026, 3, 10), u"00-00000-00-0"_s, u"99-99999-99-9"_s, u"00"_s, u"99"_s, false};
  EXPECT_EQ(BuildRemarksCut(cut), 2);
  QStringList remarks;
  for (const QVariantList& row : OpenQuery(context().paths.LocalMdbPath, u"SELECT REM FROM HODAOT_TO_AIMDA ORDER BY REM_DATE"_s).rows())
    remarks << row.value(0).toString();
  EXPECT_EQ(remarks, (QStringList{u"first day"_s, u"last day, afternoon"_s}));
}

}  // namespace
}  // namespace gvia
