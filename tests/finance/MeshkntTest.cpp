#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "finance/Meshknt.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class MeshkntTest : public test::OfficeTest {
 protected:
  void vehicle(const QString& tik, const QString& siduri, const QString& num) {
    mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM) VALUES (?, ?, ?)"_s, {tik, siduri, num});
  }
  QStringList numbers(PropertyList list, const QString& tik) {
    QStringList out;
    for (Recordset r = PropertyRows(list, tik); !r.eof(); r.moveNext())
      out << r.text(u"SIDURI"_s) + u":"_s + r.text(list == PropertyList::Vehicles ? u"NUM"_s : u"GUSH"_s);
    return out;
  }
};

TEST_F(MeshkntTest, AddingNumbersAfterTheHighestOfTheFile) {
  EXPECT_EQ(AddPropertyRow(PropertyList::RealEstate, u"000008"_s), u"01"_s);
  vehicle(u"000008"_s, u"07"_s, u"A"_s);
  vehicle(u"000009"_s, u"12"_s, u"B"_s);
  EXPECT_EQ(AddPropertyRow(PropertyList::Vehicles, u"000008"_s), u"08"_s);
  vehicle(u"000010"_s, u"99"_s, u"C"_s);
  EXPECT_EQ(AddPropertyRow(PropertyList::Vehicles, u"000010"_s), std::nullopt);
  EXPECT_EQ(numbers(PropertyList::Vehicles, u"000010"_s), QStringList{u"99:C"_s});
}

TEST_F(MeshkntTest, DeletingRenumbersTheRestConsecutively) {
  vehicle(u"000008"_s, u"01"_s, u"A"_s);
  vehicle(u"000008"_s, u"02"_s, u"B"_s);
  vehicle(u"000008"_s, u"03"_s, u"C"_s);
  vehicle(u"000009"_s, u"02"_s, u"X"_s);
  Recordset rows = PropertyRows(PropertyList::Vehicles, u"000008"_s);
  rows.moveNext();
  DeletePropertyRow(PropertyList::Vehicles, u"000008"_s, rows.value(u"rowid"_s).toLongLong());
  EXPECT_EQ(numbers(PropertyList::Vehicles, u"000008"_s), (QStringList{u"01:A"_s, u"02:C"_s}));
  RenumberPropertyRows(PropertyList::Vehicles, u"000009"_s);
  EXPECT_EQ(numbers(PropertyList::Vehicles, u"000009"_s), QStringList{u"01:X"_s});
}

TEST_F(MeshkntTest, PropertyAndDeedKeepEachOthersColumns) {
  SaveMeshkntProperty(u"000008"_s, 1, QString());
  Recordset row = *FindMeshknt(u"000008"_s);
  EXPECT_EQ(row.value(u"NECHES_K"_s).toInt(), 1);
  EXPECT_TRUE(row.isNull(u"FILLER"_s));
  EXPECT_TRUE(row.isNull(u"SHTAR_K"_s));
  MeshkntDeed deed;
  deed.tikNum = u"000008"_s;
  deed.kind = 2;
  deed.joinMonths = u"06"_s;
  SaveMeshkntDeed(deed);
  SaveMeshkntProperty(u"000008"_s, 3, u"מגרש"_s);
  row = *FindMeshknt(u"000008"_s);
  EXPECT_EQ(row.value(u"SHTAR_K"_s).toInt(), 2);
  EXPECT_EQ(row.text(u"JOINMONTHS"_s), u"06"_s);
  EXPECT_EQ(row.value(u"NECHES_K"_s).toInt(), 3);
  EXPECT_EQ(row.text(u"FILLER"_s), u"מגרש"_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT COUNT(*) AS N FROM MESHKNT"_s).value(u"N"_s).toInt(), 1);
}

}  // namespace
}  // namespace gvia
