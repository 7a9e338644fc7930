/*
 * Exercises the schema helpers against a database file that the fixture prepares for each test:
 * names are looked up, columns added, retyped and dropped, indexes made and record numbers drawn.
 * The helpers take the database path rather than an open connection, so the tests mix them with
 * direct SQL through Database, which sets up rows and shows what a helper left behind. The last
 * test needs no database and checks only the mapping between field types, declared types and
 * display formats.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"

namespace gvia {
namespace {

class SchemaHelpersTest : public test::TempDirTest {
 protected:
  // Runs before each test. The NOT NULL column with its empty default matters to the rebuild test,
  // which checks that both survive a change of type.
  void SetUp() override {
    db_ = path(QStringLiteral("Kont.db"));
    test::makeDatabase(db_, {QStringLiteral("CREATE TABLE TIKIM (TikNum TEXT(6) NOT NULL DEFAULT '', REC_NO LONG)")});
  }
  QString db_;
};

TEST_F(SchemaHelpersTest, ExistenceTestsCompareNamesAsStored) {
  EXPECT_TRUE(TableExists(db_, QStringLiteral("TIKIM")));
  // Differs from the stored name only in case, and must count as absent.
  EXPECT_FALSE(TableExists(db_, QStringLiteral("tikim")));
  EXPECT_FALSE(TableExists(db_, QStringLiteral("NOSUCH")));
  EXPECT_TRUE(FieldExists(db_, QStringLiteral("TIKIM"), QStringLiteral("TikNum")));
  EXPECT_FALSE(FieldExists(db_, QStringLiteral("TIKIM"), QStringLiteral("TIKNUM")));
  // A missing table answers false for its fields, whereas a missing database file, as below,
  // throws.
  EXPECT_FALSE(FieldExists(db_, QStringLiteral("NOSUCH"), QStringLiteral("TikNum")));
  EXPECT_THROW(TableExists(path(QStringLiteral("missing.db")), QStringLiteral("TIKIM")), GviaError);
}

TEST_F(SchemaHelpersTest, AppendTwiceAddsOnceAndSmallLettersDoNothing) {
  AppendOrDeleteField(db_, QStringLiteral("TIKIM"), QStringLiteral("APPEND"), QStringLiteral("SIMON"), FieldType::Text, 1);
  // The repeated call must neither throw nor change the column that is already there.
  AppendOrDeleteField(db_, QStringLiteral("TIKIM"), QStringLiteral("APPEND"), QStringLiteral("SIMON"), FieldType::Text, 1);
  EXPECT_EQ(fieldDeclaredType(db_, QStringLiteral("TIKIM"), QStringLiteral("SIMON")), QStringLiteral("TEXT(1)"));
  // The action word is matched with its case, so this call adds no column and raises no error.
  AppendOrDeleteField(db_, QStringLiteral("TIKIM"), QStringLiteral("append"), QStringLiteral("OTHER"), FieldType::Long);
  EXPECT_FALSE(FieldExists(db_, QStringLiteral("TIKIM"), QStringLiteral("OTHER")));
  AppendOrDeleteField(db_, QStringLiteral("TIKIM"), QStringLiteral("DELETE"), QStringLiteral("SIMON"), FieldType::Text, 1);
  EXPECT_FALSE(FieldExists(db_, QStringLiteral("TIKIM"), QStringLiteral("SIMON")));
}

TEST_F(SchemaHelpersTest, ColumnStatements) {
  // The fourth argument decides whether the size is written: true with 50 ends in TEXT(50), false
  // leaves a bare TEXT.
  EXPECT_TRUE(addColumnSql(QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("TEXT"), true, 50).endsWith(QStringLiteral("TEXT(50)")));
  EXPECT_TRUE(addColumnSql(QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("TEXT"), false, 50).endsWith(QStringLiteral(" TEXT")));
  // A size means nothing for DATETIME, so the 9 is dropped, while TEXT takes its 7.
  EXPECT_EQ(alterColumnType(QStringLiteral("DATETIME"), 9), QStringLiteral("DATETIME"));
  EXPECT_EQ(alterColumnType(QStringLiteral("TEXT"), 7), QStringLiteral("TEXT(7)"));
}

TEST_F(SchemaHelpersTest, AlterColumnKeepsRowsConstraintsAndIndexes) {
  const Database db = Database::open(db_);
  // The leading zeros would be lost if the rebuild ever turned the text into a number.
  db.exec(QStringLiteral("INSERT INTO TIKIM VALUES ('000123', 5)"));
  CreateIndexIfMissing(db_, QStringLiteral("TikNum"), QStringLiteral("TIKIM"), QStringLiteral(" UNIQUE "), QStringLiteral("TikNum"));
  // The connection in db stays open meanwhile, and the queries below must see the rebuilt table
  // through it.
  AlterColumn(db_, QStringLiteral("TIKIM"), QStringLiteral("TikNum"), QStringLiteral("TEXT"), 10);
  EXPECT_EQ(fieldDeclaredType(db_, QStringLiteral("TIKIM"), QStringLiteral("TikNum")), QStringLiteral("TEXT(10)"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT TikNum FROM TIKIM")).toString(), QStringLiteral("000123"));
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("TIKIM"), QStringLiteral("TikNum")));
  // The unique index and the NOT NULL default came through the rebuild.
  EXPECT_THROW(db.exec(QStringLiteral("INSERT INTO TIKIM (TikNum) VALUES ('000123')")), GviaError);
  // Leaves TikNum out, so its default has to fill it. An empty string compares equal to QString().
  db.exec(QStringLiteral("INSERT INTO TIKIM (REC_NO) VALUES (6)"));
  EXPECT_EQ(db.scalar(QStringLiteral("SELECT TikNum FROM TIKIM WHERE REC_NO=6")).toString(), QString());
}

TEST_F(SchemaHelpersTest, IndexIfMissingIsStoredPerTable) {
  // Adds SOGTIK to the existing file. TIKIM stays, and is used again below.
  test::makeDatabase(db_, {QStringLiteral("CREATE TABLE SOGTIK (CODE TEXT(2), NAME TEXT(30))")});
  CreateIndexIfMissing(db_, QStringLiteral("CODE"), QStringLiteral("SOGTIK"), QStringLiteral(" UNIQUE "), QStringLiteral("CODE"));
  CreateIndexIfMissing(db_, QStringLiteral("CODE"), QStringLiteral("SOGTIK"), QStringLiteral(" UNIQUE "), QStringLiteral("CODE"));
  // Another table may have an index of the same name.
  CreateIndexIfMissing(db_, QStringLiteral("CODE"), QStringLiteral("TIKIM"), QStringLiteral(" "), QStringLiteral("TikNum,REC_NO"));
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("SOGTIK"), QStringLiteral("CODE")));
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("TIKIM"), QStringLiteral("CODE")));
  // The key columns must come back in the order of the comma-separated list.
  EXPECT_EQ(OpenTableIndexed(db_, QStringLiteral("TIKIM"), QStringLiteral("CODE")).keyColumns(),
            (QStringList{QStringLiteral("TikNum"), QStringLiteral("REC_NO")}));
}

TEST_F(SchemaHelpersTest, RunningNumbersAndEmptying) {
  EXPECT_EQ(GetNextRecNo(db_, QStringLiteral("TIKIM")), 1);
  Database::open(db_).exec(QStringLiteral("INSERT INTO TIKIM VALUES ('a', 41), ('b', 7)"));
  // One more than the highest number, 41, whatever the row order. Counting the two rows would give
  // 3.
  EXPECT_EQ(GetNextRecNo(db_, QStringLiteral("TIKIM")), 42);
  DeleteAllRecords(db_, QStringLiteral("TIKIM"));
  // Numbering starts again at 1 once the table is empty, so the number follows from the rows
  // present.
  EXPECT_EQ(GetNextRecNo(db_, QStringLiteral("TIKIM")), 1);
}

TEST(FieldTypes, DeclaredTypesRoundTripAndFormats) {
  const std::pair<FieldType, const char*> cases[] = {
      {FieldType::Byte, "0"}, {FieldType::Integer, "0"}, {FieldType::Long, "0"}, {FieldType::Double, "0.00"},
      {FieldType::DateTime, "dd/MM/yyyy"}, {FieldType::Text, ""}, {FieldType::Memo, ""}, {FieldType::Boolean, ""}};
  for (const auto& [type, format] : cases) {
    // Names the type in a failure message, since all cases share the same two checks.
    SCOPED_TRACE(int(type));
    // The declared text must lead back to the same type, so no two types listed here may be
    // declared in a way that reads back alike. The size 20 is passed for every type, sized or not.
    EXPECT_EQ(fieldTypeOfDeclared(declaredType(type, 20)), type);
    EXPECT_EQ(FieldFormatByType(type), QString::fromLatin1(format));
  }
  EXPECT_EQ(declaredSize(QStringLiteral("TEXT(50)")), 50);
}

}  // namespace
}  // namespace gvia
