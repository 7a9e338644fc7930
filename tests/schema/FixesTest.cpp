/*
 * Checks the fix registry, the pass that runs pending fixes and the index builders against SQLite
 * files in a temporary folder. The fixture's fixes log to the same list as the start and end
 * notices and write to WORK, so a test can compare the order of events, the rows of FIXES and the
 * writes that lasted. runFixes() drives that list; the index test calls the builders directly and
 * takes its file paths from the shared context.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/Indexes.h"
#include "schema/fixes/FixRegistry.h"
#include "schema/fixes/FixRunner.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Records the notices and what the fixes did, in order.
class Recorder : public FixNotices {
 public:
  void ShowFixStartNotice() override { events << u"start"_s; }
  void ShowFixEndNotice() override { events << u"end"_s; }
  // Shared by the notices and the fixes, so one comparison checks their order relative to each
  // other.
  QStringList events;
};

class FixesTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(u"Main.db"_s);
    test::makeDatabase(db_, {u"CREATE TABLE WORK (N SHORT)"_s});
  }
  // A list using numbers 2, 5 and 7; each writes its number into WORK. failAt makes that
  // fix fail after its write.
  FixList list() {
    // The lambdas capture this and read failAt_ when a fix runs, so a test may set it after
    // building the list. The list must not outlive the fixture.
    FixList l;
    l.path = [this] { return db_; };
    for (int n : {2, 5, 7})
      l.entries.append({n, u"תיקון %1"_s.arg(n), [this, n] {
                          // Logged before the write and the throw, so a failing fix still shows
                          // that it was started.
                          rec_.events << QString::number(n);
                          Database::open(db_).exec(u"INSERT INTO WORK VALUES (?)"_s, {n});
                          if (n == failAt_) throw GviaError(3000, u"broken"_s);
                        }});
    l.afterStartNotice = [this] { rec_.events << u"scratch"_s; };
    return l;
  }
  QStringList registry() {
    QStringList out;
    // Rows come back as "code name status" in code order, such as "3 ראשון 0" for a pending fix 3.
    const Recordset rs =
        OpenQuery(db_, u"SELECT FIX_CODE, FIX_NAME, FIX_STATUS FROM FIXES ORDER BY FIX_CODE"_s);
    for (const QVariantList& r : rs.rows())
      out << r.at(0).toString() + u" "_s + r.at(1).toString() + u" "_s + r.at(2).toString();
    return out;
  }
  int work() { return OpenQuery(db_, u"SELECT COUNT(*) FROM WORK"_s).value(0).toInt(); }
  QString db_;
  Recorder rec_;
  // Zero matches none of 2, 5 and 7, so no fix fails unless a test asks for it.
  int failAt_ = 0;
};

TEST_F(FixesTest, RegistryRegistersOnceAndCountsPending) {
  CreateFixesTable(db_, false);
  EXPECT_EQ(OpenQuery(db_, u"SELECT name, type FROM pragma_table_info('FIXES')"_s).rows(),
            (QList<QVariantList>{
                {u"FIX_CODE"_s, u"SHORT"_s}, {u"FIX_NAME"_s, u"TEXT(50)"_s}, {u"FIX_STATUS"_s, u"BIT"_s}}));
  // The first question registers code 3 as pending. The second finds it by code, so the new name
  // neither adds a row nor replaces the old name, yet the pending count rises again, to 2.
  EXPECT_FALSE(IsFixDone(db_, 3, u"ראשון"_s));
  EXPECT_FALSE(IsFixDone(db_, 3, u"שם חדש"_s));
  EXPECT_EQ(context().fixes.PendingFixCount, 2);
  EXPECT_EQ(registry(), QStringList{u"3 ראשון 0"_s});
  MarkFixDone(db_, 3);
  MarkFixDone(db_, 4);  // never registered: nothing happens
  EXPECT_TRUE(IsFixDone(db_, 3, u"שם חדש"_s));
  EXPECT_EQ(context().fixes.PendingFixCount, 2);
  EXPECT_EQ(registry(), QStringList{u"3 ראשון 1"_s});
}

TEST_F(FixesTest, PassesRunPendingFixesOnceWithTheirNotices) {
  const FixList l = list();
  runFixes(l, rec_);
  // The first pending fix runs before the start notice, which waits until a second pending fix is
  // found or the list ends.
  EXPECT_EQ(rec_.events, (QStringList{u"2"_s, u"start"_s, u"scratch"_s, u"5"_s, u"7"_s, u"end"_s}));
  EXPECT_EQ(registry(), (QStringList{u"2 תיקון 2 1"_s, u"5 תיקון 5 1"_s, u"7 תיקון 7 1"_s}));
  EXPECT_EQ(context().fixes.PendingFixCount, 0);

  rec_.events.clear();
  runFixes(l, rec_);  // all done: nothing shown, nothing written
  EXPECT_TRUE(rec_.events.isEmpty());
  EXPECT_EQ(work(), 3);

  // Clearing the status makes fix 5 pending again although its row in WORK is still there.
  Database::open(db_).exec(u"UPDATE FIXES SET FIX_STATUS = 0 WHERE FIX_CODE = 5"_s);
  runFixes(l, rec_);  // exactly one pending: it runs, then both notices
  EXPECT_EQ(rec_.events, (QStringList{u"5"_s, u"start"_s, u"scratch"_s, u"end"_s}));
}

TEST_F(FixesTest, AFailingFixStopsThePassAndStaysPending) {
  const FixList l = list();
  failAt_ = 5;
  EXPECT_THROW(runFixes(l, rec_), GviaError);
  EXPECT_EQ(rec_.events, (QStringList{u"2"_s, u"start"_s, u"scratch"_s, u"5"_s}));  // no 7, no end notice
  // Fix 5 was registered before it ran and keeps status 0. Fix 7 has no row because the pass never
  // reached it.
  EXPECT_EQ(registry(), (QStringList{u"2 תיקון 2 1"_s, u"5 תיקון 5 0"_s}));
  EXPECT_EQ(work(), 1);  // the failed fix's own write is rolled back
  // The count is back at 0 even though the pass ended by an exception.
  EXPECT_EQ(context().fixes.PendingFixCount, 0);

  failAt_ = 0;
  rec_.events.clear();
  runFixes(l, rec_);
  // Fix 5 is now the first pending one, so it comes before the start notice.
  EXPECT_EQ(rec_.events, (QStringList{u"5"_s, u"start"_s, u"scratch"_s, u"7"_s, u"end"_s}));
  EXPECT_EQ(work(), 3);
}

TEST_F(FixesTest, IndexListsAndTheirHomes) {
  EXPECT_EQ(mainIndexDefinitions().size(), 77);
  EXPECT_EQ(kontIndexDefinitions().size(), 62);
  QStringList unique;
  // Main's list is walked first, so the expected names also fix the order of the definitions.
  for (const auto* list : {&mainIndexDefinitions(), &kontIndexDefinitions()})
    for (const IndexDefinition& d : *list)
      if (d.unique) unique << d.table + u"."_s + d.name;
  EXPECT_EQ(unique, (QStringList{u"ADVOCATE.PrimaryKey"_s, u"INFORM.PrimaryKey"_s, u"LAKOH.PrimaryKey"_s,
                                 u"TIKIM.PrimaryKey"_s, u"TIK.INDEX_0"_s}));

  // The proceedings indexes go to the proceedings database when the office keeps one.
  context().paths.KontMdbPath = path(u"Kont.db"_s);
  context().paths.AlichMdbPath = path(u"Kont_Alich.db"_s);
  test::makeDatabase(context().paths.KontMdbPath, {u"CREATE TABLE TIK (NUM TEXT(10))"_s});
  test::makeDatabase(context().paths.AlichMdbPath, {u"CREATE TABLE ALICH (TIK_NUM TEXT(10), NUM TEXT(3))"_s});
  // The builder goes on past a missing table and returns the failures: 62 definitions less the 3
  // that belong to TIK and ALICH leave 59.
  const QList<IndexFailure> failures = BuildKontIndexes();
  EXPECT_EQ(failures.size(), 62 - 3);  // every other table is missing here
  EXPECT_TRUE(IndexExists(context().paths.AlichMdbPath, u"ALICH"_s, u"INDEX_1"_s));
  EXPECT_TRUE(IndexExists(context().paths.KontMdbPath, u"TIK"_s, u"INDEX_0"_s));
  EXPECT_FALSE(TableExists(context().paths.KontMdbPath, u"ALICH"_s));
}

}  // namespace
}  // namespace gvia
