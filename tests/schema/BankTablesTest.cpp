#include <QDir>
#include <QFileInfo>

#include "SchemaColumns.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/BankTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The characters a column gives in a fixed-width record: a text its declared size, an amount
// 13, a date 8, a whole-number mark one digit.
int recordWidth(const TableDecl& table, bool skipFirst) {
  int width = 0;
  for (qsizetype i = skipFirst ? 1 : 0; i < table.fields.size(); ++i) {
    const FieldDecl& f = table.fields.at(i);
    switch (f.type) {
      case FieldType::Text: width += f.size; break;
      case FieldType::Double: width += 13; break;
      case FieldType::DateTime: width += 8; break;
      default: width += 1; break;
    }
  }
  return width;
}

class BankTablesTest : public test::TempDirTest {
 protected:
  void SetUp() override { context().paths.SetDataPaths(path(u"data/"_s)); }
  const Paths& paths() { return context().paths; }
};

TEST_F(BankTablesTest, AnEmptyDataFolderGetsBothBankDatabasesOnce) {
  BuildBankDatabases();
  ASSERT_TRUE(QFileInfo::exists(paths().AdvBankMdbPath));
  ASSERT_TRUE(QFileInfo::exists(paths().ArbBnkMdbPath));
  for (const TableDecl& table : advBankTables())
    EXPECT_EQ(test::columnsOf(paths().AdvBankMdbPath, table.name), test::columnsOf(table)) << table.name.toStdString();
  for (const TableDecl& table : arbBankTables())
    EXPECT_EQ(test::columnsOf(paths().ArbBnkMdbPath, table.name), test::columnsOf(table)) << table.name.toStdString();
  EXPECT_TRUE(IndexExists(paths().AdvBankMdbPath, u"BANK_11"_s, u"TIK"_s));
  EXPECT_TRUE(IndexExists(paths().ArbBnkMdbPath, u"ARBTIK"_s, u"TIKHZLP"_s));

  // A second build changes nothing and keeps the rows.
  Database::open(paths().AdvBankMdbPath).exec(u"INSERT INTO BANK_31 (TIKNUM, SIDORI, HIAV_AREV) VALUES ('1234567', '001', '2')"_s);
  const QStringList adv = test::schemaOf(paths().AdvBankMdbPath);
  const QStringList arb = test::schemaOf(paths().ArbBnkMdbPath);
  BuildBankDatabases();
  EXPECT_EQ(test::schemaOf(paths().AdvBankMdbPath), adv);
  EXPECT_EQ(test::schemaOf(paths().ArbBnkMdbPath), arb);
  // The guarantor keeps its code.
  EXPECT_EQ(OpenQuery(paths().AdvBankMdbPath, u"SELECT HIAV_AREV FROM BANK_31"_s).value(0).toString(), u"2"_s);
}

TEST_F(BankTablesTest, AnOlderBankDatabaseGainsWhatItLacks) {
  QDir().mkpath(paths().MainDirPath);
  test::makeDatabase(paths().AdvBankMdbPath, {u"CREATE TABLE BANK_11 (NUMTIK TEXT(7), TIKSIDORI TEXT(3))"_s,
                                              u"INSERT INTO BANK_11 VALUES ('1234567', '001')"_s});
  BuildBankDatabases();
  EXPECT_EQ(test::columnsOf(paths().AdvBankMdbPath, u"BANK_11"_s), test::columnsOf(advBankTable(u"BANK_11"_s)));
  EXPECT_EQ(test::rowCount(paths().AdvBankMdbPath, u"BANK_11"_s), 1);
}

// The staging tables are the status file's records and the ARB tables the export file's: a
// column of the wrong size would shift every field after it.
TEST_F(BankTablesTest, RecordTablesAddUpToTheirRecordLengths) {
  for (const char* name : {"ADV_00", "ADV_10", "ADV_20", "ADV_30", "ADV_40", "ADV_50", "ADV_60"})
    EXPECT_EQ(recordWidth(advBankTable(QString::fromLatin1(name)), false), 200) << name;
  const struct {
    const char* table;
    int width;
  } arb[] = {{"ARBTIK", 200}, {"ARBSUM", 171}, {"ARBHAIAV", 102}, {"ARBKRN", 59},
             {"ARBMINHA", 98}, {"ARBTN", 150}, {"ARBTNZC", 160}};
  for (const auto& c : arb) {
    const TableDecl& t = arbBankTable(QString::fromLatin1(c.table));
    EXPECT_EQ(t.fields.first().name, u"NUMTIK"_s) << c.table;
    EXPECT_EQ(recordWidth(t, true), c.width) << c.table;
  }
}

}  // namespace
}  // namespace gvia
