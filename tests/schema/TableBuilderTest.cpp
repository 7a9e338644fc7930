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
  QStringList fields(const QString& table) {
    QStringList out;
    const Recordset rs = OpenQuery(db_, QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    for (const QVariantList& row : rs.rows()) out << row.at(0).toString() + QLatin1Char(':') + row.at(1).toString();
    return out;
  }
  QString db_;
  const TableDecl rchv_{QStringLiteral("RCHV"),
                        {textField(QStringLiteral("TIKNUM"), 6), textField(QStringLiteral("SIDURI"), 2),
                         textField(QStringLiteral("NUM"), 7), memoField(QStringLiteral("FILLER"))},
                        {{QStringLiteral("TikNum_Siduri"), {QStringLiteral("TIKNUM"), QStringLiteral("SIDURI")}, true}}};
};

TEST_F(TableBuilderTest, CreatesInOrderThenAddsOnlyWhatIsMissing) {
  EXPECT_TRUE(BuildTable(db_, rchv_));
  EXPECT_EQ(fields(QStringLiteral("RCHV")),
            (QStringList{QStringLiteral("TIKNUM:TEXT(6)"), QStringLiteral("SIDURI:TEXT(2)"), QStringLiteral("NUM:TEXT(7)"),
                         QStringLiteral("FILLER:LONGTEXT")}));
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("RCHV"), QStringLiteral("TikNum_Siduri")));
  EXPECT_FALSE(BuildTable(db_, rchv_));  // complete: nothing changes

  // An older table with one field of another size and the last two fields missing.
  DropTable(db_, QStringLiteral("RCHV"));
  Database::open(db_).execDirect(QStringLiteral("CREATE TABLE RCHV (TIKNUM TEXT(10), siduri TEXT(2))"));
  Database::open(db_).execDirect(QStringLiteral("INSERT INTO RCHV VALUES ('000001', '01')"));
  EXPECT_FALSE(BuildTable(db_, rchv_));
  EXPECT_EQ(fields(QStringLiteral("RCHV")),
            (QStringList{QStringLiteral("TIKNUM:TEXT(10)"), QStringLiteral("siduri:TEXT(2)"), QStringLiteral("NUM:TEXT(7)"),
                         QStringLiteral("FILLER:LONGTEXT")}));
  EXPECT_TRUE(OpenQuery(db_, QStringLiteral("SELECT NUM FROM RCHV")).isNull(QStringLiteral("NUM")));

  EXPECT_FALSE(BuildTable(db_, TableDecl{QStringLiteral("RCHV"), {textField(QStringLiteral("EXTRA"), 3)}, {}},
                          BuildMode::CreateOnly));
  EXPECT_FALSE(FieldExists(db_, QStringLiteral("RCHV"), QStringLiteral("EXTRA")));
}

TEST_F(TableBuilderTest, DropAndCreateEmptiesAWorkTable) {
  BuildTable(db_, rchv_);
  Database::open(db_).execDirect(QStringLiteral("INSERT INTO RCHV (TIKNUM) VALUES ('000001')"));
  DropAndCreateTable(db_, rchv_);
  EXPECT_EQ(OpenQuery(db_, QStringLiteral("SELECT count(*) AS N FROM RCHV")).toInt(QStringLiteral("N")), 0);
  EXPECT_TRUE(IndexExists(db_, QStringLiteral("RCHV"), QStringLiteral("TikNum_Siduri")));
}

}  // namespace
}  // namespace gvia
