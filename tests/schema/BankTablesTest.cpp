#include <QDir>
#include <QFileInfo>

#include "SchemaColumns.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/StarterCodes.h"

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

// An office whose action-code source and bank codes were made before the program gave 290 and
// 317 to 320 gains them at the next start, with the marks and classes the program gives them;
// a code it holds keeps its own name, mark and class, a code of its own stays, and a second
// start adds nothing. An office that never set up its bank files gets no type-77 codes.
TEST_F(BankTablesTest, AnExistingOfficeGainsTheBankCodesItLacksAndKeepsItsOwn) {
  QDir().mkpath(paths().MainDirPath);
  const QString source = bankSogPeolaPath(paths().MainMdbPath);
  test::makeDatabase(source, {u"CREATE TABLE SOGPEOLA (SOG_TIK TEXT(2), CODE TEXT(3), Name TEXT(50), AutoScom DOUBLE,"
                              " HOVA_ZCOT TEXT(1), Hatakh TEXT(3))"_s});
  test::makeDatabase(paths().MainMdbPath, {u"CREATE TABLE SOGPEOLA (SOG_TIK TEXT(2), CODE TEXT(3), Name TEXT(50),"
                                           " AutoScom DOUBLE, HOVA_ZCOT TEXT(1), Hatakh TEXT(3))"_s});
  const QStringList added{u"290"_s, u"317"_s, u"318"_s, u"319"_s, u"320"_s};
  for (const QString& path : {source, paths().MainMdbPath}) {
    const Database db = Database::open(path);
    for (const QVariantList& row : bankActionCodes().rows)
      if (!added.contains(row.at(1).toString()))
        db.exec(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES (?, ?, ?, ?, ?)"_s, row);
    db.exec(u"UPDATE SOGPEOLA SET Name = 'תשלום בסניף', HOVA_ZCOT = NULL, Hatakh = NULL WHERE CODE = '190'"_s);
    db.exec(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('77', '999', 'קוד של המשרד')"_s);
  }
  const QString codes =
      u"SELECT SOG_TIK || ' ' || CODE || ' ' || Name || ' ' || ifnull(nullif(HOVA_ZCOT, ''), '-') || ' ' || ifnull(nullif(Hatakh, ''), '-')"
      " FROM SOGPEOLA WHERE CODE IN ('190', '290', '317', '318', '319', '320', '999') ORDER BY CODE"_s;
  const QStringList expected{u"77 190 תשלום בסניף - -"_s,        u"77 290 שכ\"ט עו\"ד נוסף ח s2"_s,
                             u"77 317 הועבר לשכ\"ט - tas"_s,      u"77 318 הועבר להוצאות - tah"_s,
                             u"77 319 התקבל מהלקוח - tl"_s,       u"77 320 הועבר ללקוח ח tal"_s,
                             u"77 999 קוד של המשרד - -"_s};
  for (int start = 0; start < 2; ++start) {
    BuildBankDatabases();
    for (const QString& path : {source, paths().MainMdbPath}) {
      SCOPED_TRACE(QFileInfo(path).fileName().toStdString() + (start ? " after a second start" : ""));
      QStringList got;
      for (const QVariantList& row : Database::open(path).query(codes).rows()) got << row.at(0).toString();
      EXPECT_EQ(got, expected);
      EXPECT_EQ(test::rowCount(path, u"SOGPEOLA"_s), bankActionCodes().rows.size() + 1);
    }
  }

  // An office with no type-77 codes has not set up its bank files: it is left without them.
  Database::open(paths().MainMdbPath).exec(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '77'"_s);
  BuildBankDatabases();
  EXPECT_EQ(test::rowCount(paths().MainMdbPath, u"SOGPEOLA"_s), 0);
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
