/*
 * Checks that a file's remarks are added with a number and the given working date, then read,
 * deleted and edited through the recordset FileRemarks returns.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "filecard/FileRemarks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FileRemarksTest : public test::OfficeTest {};

TEST_F(FileRemarksTest, NumbersFollowTheHighestAndEmptyTextIsNull) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02'), ('000002', '02')"_s);
  const QDate workDate(2024, 5, 1);
  EXPECT_EQ(AddRemark(mainDb(), u"000001"_s, u"ראשונה"_s, workDate), 1);
  // The next number is one above the file's own highest: 5 gives 6, not 2 from the gap after 1,
  // nor 10 from the other file's 9.
  mainSql(u"INSERT INTO REMARKS (TIKNUM, REM_NUM) VALUES ('000001', 5), ('000002', 9)"_s);
  EXPECT_EQ(AddRemark(mainDb(), u"000001"_s, QString(), workDate), 6);
  Recordset added = FileRemarks(mainDb(), u"000001"_s);
  added.moveLast();
  // With remark 6 gone the highest is 5 again, so 6 is given out anew.
  DeleteRemark(added);
  EXPECT_EQ(AddRemark(mainDb(), u"000001"_s, QString(), workDate), 6);

  Recordset rs = FileRemarks(mainDb(), u"000001"_s);
  ASSERT_EQ(rs.recordCount(), 3);
  rs.moveLast();
  EXPECT_TRUE(rs.isNull(u"REM"_s));
  EXPECT_EQ(rs.date(u"REM_TAR"_s), workDate);

  rs.moveFirst();
  UpdateRemark(rs, QString());
  rs = FileRemarks(mainDb(), u"000001"_s);
  EXPECT_TRUE(rs.isNull(u"REM"_s));
  EXPECT_EQ(rs.date(u"REM_TAR"_s), workDate);
}

}  // namespace
}  // namespace gvia
