/*
 * Exercises the numbering of property rows and the guarded saving of a file's MESHKNT row against
 * the test office's database. The numbering tests plant vehicle rows with raw SQL, call the add,
 * delete or renumber function and read the list back as text. The MESHKNT tests follow a read,
 * hold, save cycle: the row is read, a held copy of one half (deed or property) is taken from it,
 * and the save gets that copy to compare with what is stored by then. A save without a held copy
 * means that no row was found when reading.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "finance/Meshknt.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class MeshkntTest : public test::OfficeTest {
 protected:
  // The mortgage files the tests write under.
  void SetUp() override {
    test::OfficeTest::SetUp();
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000008', '08'), ('000009', '08'), ('000010', '08')"_s);
  }
  // Writes the row directly with the SIDURI given, so that a test can set up gaps, a start at 02
  // or a full list, which AddPropertyRow would not produce by itself.
  void vehicle(const QString& tik, const QString& siduri, const QString& num) {
    mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM) VALUES (?, ?, ?)"_s, {tik, siduri, num});
  }
  // Keeps the order PropertyRows delivers, so that comparing the list checks order, numbers and
  // contents together, as in "01:A", "02:C".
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
  // Another file's 12 must not count: the next number for 000008 is 08, from its own 07, not 13.
  // The free numbers below 07 are not filled either.
  vehicle(u"000009"_s, u"12"_s, u"B"_s);
  EXPECT_EQ(AddPropertyRow(PropertyList::Vehicles, u"000008"_s), u"08"_s);
  // 99 is the last number of two digits, so the addition gives nullopt and leaves the list as it
  // was.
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
  // The recordset starts on 01:A; one step reaches 02:B, whose rowid is the one deleted. C then
  // moves from 03 to 02.
  rows.moveNext();
  DeletePropertyRow(PropertyList::Vehicles, u"000008"_s, rows.value(u"rowid"_s).toLongLong());
  EXPECT_EQ(numbers(PropertyList::Vehicles, u"000008"_s), (QStringList{u"01:A"_s, u"02:C"_s}));
  // A lone row at 02 shows that renumbering starts from 01 even when nothing was deleted.
  RenumberPropertyRows(PropertyList::Vehicles, u"000009"_s);
  EXPECT_EQ(numbers(PropertyList::Vehicles, u"000009"_s), QStringList{u"01:X"_s});
}

TEST_F(MeshkntTest, PropertyAndDeedKeepEachOthersColumns) {
  EXPECT_TRUE(SaveMeshkntProperty(u"000008"_s, 1, QString(), std::nullopt));
  Recordset row = *FindMeshknt(u"000008"_s);
  EXPECT_EQ(row.value(u"NECHES_K"_s).toInt(), 1);
  EXPECT_TRUE(row.isNull(u"FILLER"_s));
  // The property save creates the row and leaves the deed's columns Null rather than filling in a
  // zero.
  EXPECT_TRUE(row.isNull(u"SHTAR_K"_s));
  MeshkntDeed deed;
  deed.tikNum = u"000008"_s;
  deed.kind = 2;
  deed.joinMonths = u"06"_s;
  // The held copy is read again here because the row exists by now; a deed save with nullopt would
  // be refused.
  EXPECT_TRUE(SaveMeshkntDeed(deed, HeldDeed(*FindMeshknt(u"000008"_s))));
  EXPECT_TRUE(SaveMeshkntProperty(u"000008"_s, 3, u"מגרש"_s, HeldProperty(*FindMeshknt(u"000008"_s))));
  row = *FindMeshknt(u"000008"_s);
  EXPECT_EQ(row.value(u"SHTAR_K"_s).toInt(), 2);
  EXPECT_EQ(row.text(u"JOINMONTHS"_s), u"06"_s);
  EXPECT_EQ(row.value(u"NECHES_K"_s).toInt(), 3);
  EXPECT_EQ(row.text(u"FILLER"_s), u"מגרש"_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT COUNT(*) AS N FROM MESHKNT"_s).value(u"N"_s).toInt(), 1);
}

// The deed is written only over the deed as read: changed or deleted meanwhile at another
// workstation it is refused and nothing is written; the property columns are the property
// window's, and a change there refuses nothing. A file read without a row refuses an addition
// when another workstation added the row meanwhile.
TEST_F(MeshkntTest, TheDeedIsWrittenOnlyOverTheDeedAsRead) {
  const struct {
    const char* what;
    QString elsewhere;
    bool written;
  } cases[] = {
      {"deed changed", u"UPDATE MESHKNT SET SHTAR_HOV = 700"_s, false},
      {"deleted", u"DELETE FROM MESHKNT"_s, false},
      {"property changed", u"UPDATE MESHKNT SET FILLER = 'מגרש'"_s, true},
  };
  MeshkntDeed deed;
  deed.tikNum = u"000008"_s;
  deed.kind = 2;
  deed.sum = 1234;
  const auto sums = [&] {
    QStringList out;
    for (const QVariantList& row : OpenQuery(mainDb(), u"SELECT SHTAR_HOV FROM MESHKNT"_s).rows())
      out << row.first().toString();
    return out;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM MESHKNT"_s);
    mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_HOV, FILLER) VALUES ('000008', 1, 500, 'דירה')"_s);
    const HeldRow held = HeldDeed(*FindMeshknt(u"000008"_s));
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    // Taken after the other station's write: "700" for the changed deed, an empty list for the
    // deleted row. A refused save must leave exactly this.
    const QStringList before = sums();
    try {
      EXPECT_TRUE(SaveMeshkntDeed(deed, held));
      // Reached only when the save did not throw, so a case expected to be refused fails here; the
      // catch branch checks the opposite.
      EXPECT_TRUE(c.written);
      EXPECT_EQ(sums(), QStringList{u"1234"_s});
    } catch (const GviaError& e) {
      EXPECT_FALSE(c.written);
      EXPECT_EQ(e.number(), err::RecordDeleted);
      EXPECT_EQ(sums(), before);
    }
  }
  mainSql(u"DELETE FROM MESHKNT"_s);
  ASSERT_EQ(test::otherStation(mainDb(), u"INSERT INTO MESHKNT (TIKNUM, SHTAR_HOV) VALUES ('000008', 9)"_s),
            1);
  // An addition that finds a row returns false, whereas a held deed that no longer matches throws
  // RecordDeleted. The other station's 9 stays.
  EXPECT_FALSE(SaveMeshkntDeed(deed, std::nullopt));
  EXPECT_EQ(sums(), QStringList{u"9"_s});
}

}  // namespace
}  // namespace gvia
