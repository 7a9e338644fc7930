/*
 * Walks IndexPager over a small SQLite table and compares its pages with the order SQLite's own
 * ORDER BY gives. The fixture fills the database file before each test, and each pager opens its
 * own connection to that file. A walk hands the last or first row it holds back to the pager to
 * get the neighbouring page. Rows are compared by row id, which differs even where the index keys
 * are equal.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/IndexPager.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A table whose keys repeat, are Null, and are inserted out of order, so that a walk that
// drops ties, Nulls or the row-id order shows it.
class IndexPagerTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(u"Main.db"_s);
    test::makeDatabase(db_, {
                                u"CREATE TABLE PEOPLE (NUM TEXT(6), LNAME TEXT(20), FNAME TEXT(20))"_s,
                                u"CREATE INDEX \"PEOPLE$LNAME_FNAME\" ON PEOPLE(LNAME, FNAME)"_s,
                                u"CREATE INDEX \"PEOPLE$NUM\" ON PEOPLE(NUM)"_s,
                            });
    const Database db = Database::open(db_);
    const QVariant null;
    // Eleven rows, given row ids 1 to 11 in this order. Rows 1 and 5 tie on both names, 3 and 9 on
    // a last name with a Null first name, and 5 and 11 on NUM. By LNAME, FNAME and row id the
    // order is 7, 2, 6, 11, 3, 9, 8, 4, 1, 5, 10.
    const QList<QVariantList> rows{
        {u"000007"_s, u"לוי"_s, u"דן"_s},  {u"000003"_s, null, u"אבי"_s},    {u"000001"_s, u"כהן"_s, null},
        {u"000009"_s, u"כהן"_s, u"רון"_s}, {u"000002"_s, u"לוי"_s, u"דן"_s},  {null, u"אבן"_s, u"טל"_s},
        {u"000004"_s, null, null},         {u"000008"_s, u"כהן"_s, u"אבי"_s}, {u"000005"_s, u"כהן"_s, null},
        {u"000006"_s, u"מור"_s, u"גל"_s},  {u"000002"_s, u"זך"_s, u"עדי"_s},
    };
    for (const QVariantList& row : rows) db.exec(u"INSERT INTO PEOPLE VALUES (?,?,?)"_s, row);
  }

  // The row ids in the order SQLite's ORDER BY gives: the order every walk must keep.
  QList<qint64> sorted(const QString& order) const {
    QList<qint64> ids;
    const Recordset rows = OpenQuery(db_, u"SELECT rowid FROM PEOPLE ORDER BY %1, rowid"_s.arg(order));
    for (const QVariantList& row : rows.rows()) ids << row.first().toLongLong();
    return ids;
  }
  // Relies on the row id being the first column of a row, ahead of the columns asked for.
  static QList<qint64> ids(const QList<QVariantList>& rows) {
    QList<qint64> out;
    for (const QVariantList& row : rows) out << row.first().toLongLong();
    return out;
  }
  QString db_;
};

TEST_F(IndexPagerTest, WalksEachWayPageByPageInTheIndexOrder) {
  for (const auto& [index, order] : {std::pair{u"LNAME_FNAME"_s, u"LNAME, FNAME"_s}, {u"NUM"_s, u"NUM"_s}}) {
    const QList<qint64> expected = sorted(order);
    // Size 1 splits the ties across pages, 2 and 3 leave a short last page of the eleven rows, and
    // 50 takes them all at once.
    for (int page : {1, 2, 3, 50}) {
      SCOPED_TRACE(index.toStdString() + " page " + std::to_string(page));
      IndexPager pager(Database::open(db_), u"PEOPLE"_s, index, {u"NUM"_s});
      QList<QVariantList> forward = pager.first(page);
      for (QList<QVariantList> more = forward; !more.isEmpty(); forward << more)
        more = pager.after(forward.last(), page);
      EXPECT_EQ(ids(forward), expected);

      QList<QVariantList> backward{forward.last()};
      // before() has to return its page in index order, not nearest row first, because the page is
      // put in front as it stands. The first empty page adds nothing and ends the loop.
      for (QList<QVariantList> more = backward; !more.isEmpty(); backward = more + backward)
        more = pager.before(backward.first(), page);
      EXPECT_EQ(ids(backward), expected);
    }
  }
}

TEST_F(IndexPagerTest, SeeksTheFirstRowAtOrAfterTheLeadingKeys) {
  IndexPager pager(Database::open(db_), u"PEOPLE"_s, u"LNAME_FNAME"_s);
  struct Case {
    const char* name;
    QVariantList keys;
    QString found;  // "LNAME|FNAME" of the first row found; empty for none
  } cases[] = {
      {"a whole key", {u"לוי"_s, u"דן"_s}, u"לוי|דן"_s},
      {"a leading key takes its first row, a Null first name first", {u"כהן"_s}, u"כהן|"_s},
      {"between two keys", {u"כהן"_s, u"ב"_s}, u"כהן|רון"_s},
      {"a prefix of a name", {u"מ"_s}, u"מור|גל"_s},
      {"Null names are passed by every value", {u"א"_s}, u"אבן|טל"_s},
      {"past the last key", {u"ת"_s}, QString()},
  };
  const int lname = pager.fieldNames().indexOf(u"LNAME"_s);
  const int fname = pager.fieldNames().indexOf(u"FNAME"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QList<QVariantList> rows = pager.atOrAfter(c.keys, 1);
    // A Null first name becomes empty text, so such a row shows as the last name and a bare bar.
    const QString found =
        rows.isEmpty() ? QString() : rows.first().at(lname).toString() + u'|' + rows.first().at(fname).toString();
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(IndexPagerTest, ReadsOnlyTheColumnsAskedAndTheKeys) {
  IndexPager pager(Database::open(db_), u"PEOPLE"_s, u"LNAME_FNAME"_s, {u"NUM"_s, u"upper(NUM) AS BIG"_s});
  EXPECT_EQ(pager.fieldNames(), (QStringList{u"rowid"_s, u"NUM"_s, u"BIG"_s, u"LNAME"_s, u"FNAME"_s}));
  // An unknown index has to fail in the constructor, before any page is asked for.
  EXPECT_THROW(IndexPager(Database::open(db_), u"PEOPLE"_s, u"NO_SUCH_INDEX"_s), GviaError);
}

}  // namespace
}  // namespace gvia
