/*
 * Checks that filling a combo box twice from TABLES1 leaves one entry per row, shown as code,
 * hyphen and text.
 */
#include <QComboBox>

#include "TestSupport.h"
#include "core/results/ui/FillComboKodTnua.h"

namespace gvia {
namespace {

using FillComboKodTnuaTest = test::OfficeTest;

TEST_F(FillComboKodTnuaTest, TwoFillsGiveOneList) {
  kontSql(QStringLiteral("DELETE FROM TABLES1"));
  // Code 20 goes in before 10, so the expected texts also rule out insertion order.
  kontSql(
      QStringLiteral("INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0006', '20', 'תשלום'), "
                     "('0006', '10', 'חיוב')"));
  QComboBox box;
  FillComboKodTnua(&box);
  FillComboKodTnua(&box);
  ASSERT_EQ(box.count(), 2);
  EXPECT_EQ(box.itemText(0), QStringLiteral("10-חיוב"));
  EXPECT_EQ(box.itemText(1), QStringLiteral("20-תשלום"));
}

}  // namespace
}  // namespace gvia
