#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/SteppedImport.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class SteppedImportTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(u"Main.db"_s);
    // No INTEGER PRIMARY KEY and no index: the kind of table whose rowids a plain VACUUM
    // renumbers. Rows 3 to 8 are gone, so the table holds rowids 1, 2, 9 and 10.
    test::makeDatabase(db_, {u"CREATE TABLE LINES (TikNum TEXT, NAME TEXT)"_s});
    const Database db = Database::open(db_);
    for (int i = 1; i <= 10; ++i)
      db.exec(u"INSERT INTO LINES VALUES (?, ?)"_s, {u"old"_s, QString::number(i)});
    db.exec(u"DELETE FROM LINES WHERE rowid BETWEEN 3 AND 8"_s);
  }

  QStringList names() const {
    QStringList out;
    for (const QVariantList& row : OpenQuery(db_, u"SELECT TikNum, NAME FROM LINES ORDER BY rowid"_s).rows())
      out << row.at(0).toString() + u'|' + row.at(1).toString();
    return out;
  }

  QString db_;
};

// The undo of a cut-short import deletes the rowid ranges its steps noted, so it holds only while
// the rows keep their rowids: the office's compaction (VACUUM INTO) keeps them, where a plain
// VACUUM would renumber 1, 2, 9, 10, 11... into 1, 2, 3, 4, 5... and the undo would take out
// nothing. The file is compacted between the cut and the undo.
TEST_F(SteppedImportTest, AnImportCutShortIsUndoneAfterACompaction) {
  test::SmallImportSteps steps(2);
  {
    SteppedImport import(Database::open(db_), u"test-import"_s, {u"LINES"_s});
    for (int i = 1; i <= 5; ++i) {
      import.open();
      Database::open(db_).exec(u"INSERT INTO LINES VALUES (?, ?)"_s, {u"new"_s, QString::number(i)});
      import.wrote();
    }
    import.finish(false);  // the run is cut short: its notes stay
  }
  ASSERT_EQ(names().size(), 9);

  CompactMdb(db_);

  EXPECT_EQ(SteppedImport::undo(Database::open(db_), u"test-import"_s).removed, 5);
  EXPECT_EQ(names(), (QStringList{u"old|1"_s, u"old|2"_s, u"old|9"_s, u"old|10"_s}));
  EXPECT_EQ(SteppedImport::undo(Database::open(db_), u"test-import"_s).removed, 0) << "the notes went with the rows";
}

}  // namespace
}  // namespace gvia
