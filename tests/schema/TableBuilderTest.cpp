/*
 * Checks how tables are built from a declaration, rebuilt empty, and copied from one SQLite file
 * to another. One declaration, rchv_, is the input of nearly every test, and results are read back
 * through SQLite's own table information and plain queries. The build tests go from a missing
 * table to a complete one and then to an older, partial one. The copy tests use separate source
 * and target files, and check that the target ends up with the declared shape, or keeps its old
 * table when the copy fails.
 */
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/TableBuilder.h"

namespace gvia {
namespace {

class TableBuilderTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(QStringLiteral("Main.db"));
    test::makeDatabase(db_);
  }
  // Returns "NAME:TYPE" in table order. The name is compared as SQLite stores it, so the case of a
  // column shows in the result; a table that does not exist gives an empty list.
  QStringList fields(const QString& table) {
    QStringList out;
    const Recordset rs = OpenQuery(db_, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    for (const QVariantList& row : rs.rows()) out << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
    return out;
  }
  QString db_;
  // The index is declared and looked up as TikNum_Siduri, but its name inside SQLite is
  // RCHV$TikNum_Siduri, as the copy test's DROP INDEX shows. Index names are shared by a whole
  // SQLite database, so the table prefix keeps equal index names of two tables apart.
  const TableDecl rchv_{QStringLiteral("RCHV"),
                        {textField(QStringLiteral("TIKNUM"), 6), textField(QStringLiteral("SIDURI"), 2),
                         textField(QStringLiteral("NUM"), 7), memoField(QStringLiteral("FILLER"))},
                        {{QStringLiteral("TikNum_Siduri"), {QStringLiteral("TIKNUM"), QStringLiteral("SIDURI")}, true}}};
};

TEST_F(TableBuilderTest, CreatesInOrderThenAddsOnlyWhatIsMissing) {
  // True means the table was created by this call. A table that already exists gives false, even
  // when the call adds columns to it, as the older table below shows.
  EXPECT_TRUE(BuildTable(db_, rchv_));
  EXPECT_EQ(fields(QStringLiteral("RCHV")),
            (QStringList{QStringLiteral("TIKNUM:TEXT(6)"), QStringLiteral("SIDURI:TEXT(2)"), QStringLiteral("NUM:TEXT(7)"),
                         QStringLiteral("FILLER:LONGTEXT")}));
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("RCHV"), QStringLiteral("TikNum_Siduri")));
  EXPECT_FALSE(BuildTable(db_, rchv_));  // complete: nothing changes

  // An older table with one field of another size and the last two fields missing.
  DropTable(db_, QStringLiteral("RCHV"));
  // The lower-case siduri must be recognised as the declared SIDURI: SQLite column names ignore
  // case, so adding it again would fail as a duplicate.
  Database::open(db_).execDirect(QStringLiteral("CREATE TABLE RCHV (TIKNUM TEXT(10), siduri TEXT(2))"));
  Database::open(db_).execDirect(QStringLiteral("INSERT INTO RCHV VALUES ('000001', '01')"));
  EXPECT_FALSE(BuildTable(db_, rchv_));
  EXPECT_EQ(fields(QStringLiteral("RCHV")),
            (QStringList{QStringLiteral("TIKNUM:TEXT(10)"), QStringLiteral("siduri:TEXT(2)"), QStringLiteral("NUM:TEXT(7)"),
                         QStringLiteral("FILLER:LONGTEXT")}));
  // The row was inserted before NUM existed, so the added column reads as null there.
  EXPECT_TRUE(OpenQuery(db_, QStringLiteral("SELECT NUM FROM RCHV")).isNull(QStringLiteral("NUM")));

  // CreateOnly leaves an existing table alone, so EXTRA is not added; in the default mode a
  // missing field would be.
  EXPECT_FALSE(BuildTable(db_, TableDecl{QStringLiteral("RCHV"), {textField(QStringLiteral("EXTRA"), 3)}, {}},
                          BuildMode::CreateOnly));
  EXPECT_FALSE(FieldExists(db_, QStringLiteral("RCHV"), QStringLiteral("EXTRA")));
}

TEST_F(TableBuilderTest, DropAndCreateEmptiesAWorkTable) {
  BuildTable(db_, rchv_);
  Database::open(db_).execDirect(QStringLiteral("INSERT INTO RCHV (TIKNUM) VALUES ('000001')"));
  DropAndCreateTable(db_, rchv_);
  EXPECT_EQ(OpenQuery(db_, QStringLiteral("SELECT count(*) AS N FROM RCHV")).toInt(QStringLiteral("N")), 0);
  // SQLite drops a table's indexes along with it, so the index found here was made again from the
  // declaration.
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("RCHV"), QStringLiteral("TikNum_Siduri")));
}

TEST_F(TableBuilderTest, CopyReplacesTheTargetOrLeavesItWhole) {
  const QString source = path(QStringLiteral("Source.db"));
  const QString target = path(QStringLiteral("Target.db"));
  test::makeDatabase(source, {QStringLiteral("CREATE TABLE RCHV (TIKNUM TEXT(6), NUM TEXT(7))"),
                              QStringLiteral("INSERT INTO RCHV VALUES ('NEW1', '1'), ('NEW2', '2')")});
  test::makeDatabase(target, {QStringLiteral("CREATE TABLE RCHV (TIKNUM TEXT(6))"),
                              QStringLiteral("INSERT INTO RCHV VALUES ('OLD')")});
  // Gives each row as TIKNUM/SIDURI/NUM, joined by commas. Without ifnull a null SIDURI would make
  // the whole text null, and group_concat would skip the row instead of showing "NEW1/-/1".
  const auto rows = [&] {
    return OpenQuery(target, QStringLiteral("SELECT group_concat(TIKNUM || '/' || ifnull(SIDURI, '-') || '/' || NUM) "
                                            "AS T FROM RCHV"))
        .text(QStringLiteral("T"));
  };

  EXPECT_TRUE(CopyTableToDatabase(rchv_, source, target));
  EXPECT_EQ(rows(), QStringLiteral("NEW1/-/1,NEW2/-/2"));  // SIDURI is not in the source: empty
  EXPECT_TRUE(IndexExists(target, QStringLiteral("RCHV"), QStringLiteral("TikNum_Siduri")));

  // A copy that fails after the old table is dropped (here its declared index clashes with an
  // index of another table in the target) leaves the target's old table whole.
  test::makeDatabase(target, {QStringLiteral("DROP INDEX \"RCHV$TikNum_Siduri\""),
                              QStringLiteral("CREATE TABLE OTHER (A LONG)"),
                              QStringLiteral("CREATE INDEX \"RCHV$TikNum_Siduri\" ON OTHER(A)")});
  // The name RCHV$TikNum_Siduri now belongs to OTHER, so creating the declared index fails. The
  // unchanged rows() after the throw shows that the drop of the old table was undone too.
  EXPECT_THROW(CopyTableToDatabase(rchv_, source, target), GviaError);
  EXPECT_EQ(rows(), QStringLiteral("NEW1/-/1,NEW2/-/2"));

  // A source without the table copies nothing.
  EXPECT_FALSE(CopyTableToDatabase(TableDecl{QStringLiteral("NOSUCH"), {textField(QStringLiteral("A"), 1)}, {}},
                                   source, target));
  EXPECT_FALSE(TableExists(target, QStringLiteral("NOSUCH")));
}

// A source file from outside once had its own schema text run on the target: a crafted table
// definition dropped one table and created another. The copy makes the table from the
// declaration and copies only declared columns, whatever the source's schema says.
TEST_F(TableBuilderTest, ACraftedSourceCannotChangeTheTarget) {
  const QString source = path(QStringLiteral("Source.db"));
  const QString target = path(QStringLiteral("Target.db"));
  // The doubled quote is SQL escaping: the stored value is A';DROP TABLE KEEP;-- with a single
  // quote. It would break any statement that pasted it in as text.
  test::makeDatabase(source, {QStringLiteral("CREATE TABLE RCHV (TIKNUM TEXT(6), NUM TEXT(7), SECRET TEXT)"),
                              QStringLiteral("INSERT INTO RCHV VALUES ('A'';DROP TABLE KEEP;--', '7', 'x')"),
                              QStringLiteral("CREATE INDEX \"RCHV$NUM\" ON RCHV(NUM)")});
  {
    // SQLite allows updates to sqlite_master only while writable_schema is on. Closing the
    // connection afterwards makes the copy open the file anew and meet the altered text, not a
    // schema parsed earlier.
    const Database db = Database::open(source);
    db.execDirect(QStringLiteral("PRAGMA writable_schema=ON"));
    db.exec(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = 'RCHV'"),
            {QStringLiteral("CREATE TABLE RCHV (TIKNUM TEXT(6), NUM TEXT(7), SECRET TEXT); DROP TABLE KEEP; "
                            "CREATE TABLE PLANTED (X)")});
    db.exec(QStringLiteral("UPDATE sqlite_master SET sql = ? WHERE name = 'RCHV$NUM'"),
            {QStringLiteral("CREATE INDEX \"RCHV$NUM\" ON RCHV(NUM); DROP TABLE KEEP")});
    db.execDirect(QStringLiteral("PRAGMA writable_schema=OFF"));
    Database::close(source);
  }
  // KEEP is the table that the altered schema texts and the row's value name in their DROP
  // statements, so its survival shows that none of them ran here.
  test::makeDatabase(target, {QStringLiteral("CREATE TABLE KEEP (A)"), QStringLiteral("INSERT INTO KEEP VALUES (1)")});

  EXPECT_TRUE(CopyTableToDatabase(rchv_, source, target));
  EXPECT_TRUE(TableExists(target, QStringLiteral("KEEP")));
  EXPECT_FALSE(TableExists(target, QStringLiteral("PLANTED")));
  // The source's own index on NUM is not carried over, since rchv_ does not declare it; the same
  // goes for the SECRET column below.
  EXPECT_FALSE(IndexExists(target, QStringLiteral("RCHV"), QStringLiteral("NUM")));
  EXPECT_FALSE(FieldExists(target, QStringLiteral("RCHV"), QStringLiteral("SECRET")));
  EXPECT_EQ(OpenQuery(target, QStringLiteral("SELECT TIKNUM || '|' || NUM AS T FROM RCHV")).text(QStringLiteral("T")),
            QStringLiteral("A';DROP TABLE KEEP;--|7"));
}

}  // namespace
}  // namespace gvia
