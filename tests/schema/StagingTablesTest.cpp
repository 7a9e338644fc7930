/*
 * Runs the staging table builders against a fresh SQLite file and compares the columns SQLite
 * reports with a layout list written out by hand. The builders take no arguments, so the fixture
 * points the shared context's MainMdbPath at its own database before a test calls them. The layout
 * list serves both the one-by-one test and the all-together test, and its order is part of what is
 * checked. Further tests cover the complete schema text against a stored listing, a table that
 * exists with other columns, and a database path that cannot be opened.
 */
#include <QFile>
#include <functional>

#include "SchemaColumns.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/StagingTables.h"

namespace gvia {
namespace {

class StagingTablesTest : public test::TempDirTest {
 protected:
  // The database must exist and the context must name it before any builder runs, since the
  // context is the only way the path reaches them.
  void SetUp() override {
    main_ = path(QStringLiteral("Main.db"));
    test::makeDatabase(main_);
    context().paths.MainMdbPath = main_;
  }
  QString main_;
};

// The outgoing record layout, field by field, written from the request file's definition.
struct Layout {
  const char* table;
  std::function<void()> builder;
  // Written as "NAME:TYPE" in table order, the form test::columnsOf returns, so a moved, resized
  // or renamed column makes the comparison fail.
  QStringList columns;
};

QStringList cols(std::initializer_list<const char*> list) {
  QStringList out;
  for (const char* c : list) out << QString::fromUtf8(c);
  return out;
}

// Built once, on first use, and then shared by the tests. The order of entries must match
// stagingTables(), because AllTenTogetherInOrder compares the two lists by index.
const QList<Layout>& layouts() {
  static const QList<Layout> all{
      {"PTIHA_TIK", CreateTablePtihaTik,
       cols({"REC_NO:LONG", "LISHKA:TEXT(2)", "K_TIK:TEXT(1)", "PNIMI_TIK:TEXT(10)", "NUM_REC:TEXT(2)",
             "K_BANK:TEXT(2)", "NUM_SNIF:TEXT(3)", "NUM_HESHBON:TEXT(10)", "SEND_KEY:TEXT(36)"})},
      {"PTIHA_ZOCI", CreateTablePtihaZoci,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "ZOCI_NUM:TEXT(2)", "NAME_L_Z:TEXT(15)",
             "NAME_F_Z:TEXT(10)", "ID_Z:TEXT(9)", "K_ID_Z:TEXT(2)", "ADDRESS_Z:TEXT(20)", "ISHUV_Z:TEXT(10)",
             "MIKUD_Z:TEXT(5)", "TELEFON_Z:TEXT(10)"})},
      {"PTIHA_HIAV", CreateTablePtihaHiav,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "HIAV_NUM:TEXT(2)", "NAME_L_H:TEXT(15)",
             "NAME_F_H:TEXT(10)", "ID_H:TEXT(9)", "K_ID_H:TEXT(2)", "ADDRESS_H:TEXT(20)", "ISHUV_H:TEXT(10)",
             "MIKUD_H:TEXT(5)", "TELEFON_H:TEXT(10)", "K_KSHIRUT_H:TEXT(1)", "SHTACHIM_H:TEXT(1)",
             "MIN_H:TEXT(1)", "LEIDA_SHNAT_H:TEXT(4)"})},
      {"PTIHA_SHTAR", CreateTablePtihaShtar,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "SHTAR_NUM:TEXT(10)",
             "SHTAR_SCHUM:TEXT(15)", "SHTAR_DT:TEXT(8)", "BANK_K:TEXT(2)", "SNIF_NUM:TEXT(3)",
             "HESHBON_NUM:TEXT(10)", "MELEL_120:TEXT(120)"})},
      {"PTIHA_PSKDIN", CreateTablePtihaPskdin,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "BMSH_K:TEXT(2)",
             "BMSH_TIK_NUM:TEXT(6)", "YEAR:TEXT(4)", "BMSH_SUG_TIK:TEXT(4)", "PSAK_DIN_DT:TEXT(8)",
             "PSAK_DIN_K:TEXT(1)", "IKUL_K:TEXT(1)", "ASE_K:TEXT(1)", "MELEL_120:TEXT(120)"})},
      {"PTIHA_MSHKNT", CreateTablePtihaMshknt,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "K_SHTAR:TEXT(1)",
             "NUM_SHTAR:TEXT(10)", "DT_SHTAR:TEXT(8)", "HOV_SHTAR:TEXT(15)", "K_NEHES:TEXT(1)"})},
      {"PTIHA_REKHEV", CreateTablePtihaRekhev,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "NUM_RECHEV:TEXT(7)",
             "TYPE_RECHEV:TEXT(15)"})},
      {"PTIHA_MKRKIN", CreateTablePtihaMkrkin,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "GUSH:TEXT(5)", "HELKA:TEXT(5)",
             "HELKA_TAT:TEXT(5)", "1_HELKA:TEXT(7)", "2_HELKA:TEXT(7)"})},
      {"PTIHA_KEREN", CreateTablePtihaKeren,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "NUM_KEREN:TEXT(3)",
             "SUG_KEREN:TEXT(1)", "SCHUM_KEREN:TEXT(15)", "DT_KEREN:TEXT(8)", "NUM_KLAL:TEXT(3)",
             "DT_UNTIL:TEXT(8)", "TBL_RIBIT:TEXT(4)", "RIBIT_ACHUZ:TEXT(5)", "TKUFA_RIBIT:TEXT(2)",
             "TBL_MADAD:TEXT(4)", "MADAD_ACHUZ:TEXT(5)", "TKUFA_MADAD:TEXT(2)", "TBL_MAT:TEXT(4)",
             "MAT_ACHUZ:TEXT(5)"})},
      {"PTIHA_KATZOV", CreateTablePtihaKatzov,
       cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(10)", "NUM_IN_TIK:TEXT(2)", "MELEL_120:TEXT(120)"})},
  };
  return all;
}

TEST_F(StagingTablesTest, EachBuilderMakesItsTableWithTheRecordLayout) {
  for (const Layout& l : layouts()) {
    const QString table = QString::fromUtf8(l.table);
    // Checked before the builder runs, so the table found afterwards is this builder's work and
    // not left by an earlier one in the loop.
    EXPECT_FALSE(TableExists(main_, table)) << l.table;
    l.builder();
    EXPECT_EQ(test::columnsOf(main_, table), l.columns) << l.table;
  }
  // By now the ten tables exist, so BuildStagingTables() meets a complete database. Comparing the
  // schema text, not only the columns, also shows an added or rebuilt index.
  const QStringList before = test::schemaOf(main_);
  BuildStagingTables();
  EXPECT_EQ(test::schemaOf(main_), before);
}

TEST_F(StagingTablesTest, AllTenTogetherInOrder) {
  BuildStagingTables();
  // Stops the test on a mismatch, because the loop reads both lists with the same index and at(i)
  // must stay in range.
  ASSERT_EQ(stagingTables().size(), layouts().size());
  for (qsizetype i = 0; i < layouts().size(); ++i) {
    EXPECT_EQ(stagingTables().at(i).name, QString::fromUtf8(layouts().at(i).table));
    EXPECT_EQ(test::columnsOf(main_, stagingTables().at(i).name), layouts().at(i).columns)
        << layouts().at(i).table;
  }
}

// The whole schema the ten builders leave in an empty database (every table's CREATE text with
// its columns, types, sizes and order, and every index), byte for byte against the listing
// kept beside the tests.
TEST_F(StagingTablesTest, TheBuiltSchemaIsTheKeptListing) {
  BuildStagingTables();
  // The statements come sorted by name and are joined by newlines, with one more at the end, so
  // the kept listing must end in a newline too. It is opened without text mode, so its line
  // endings count in the comparison.
  const QByteArray built = test::schemaOf(main_).join(u'\n').toUtf8() + '\n';
  QFile kept(QStringLiteral(GVIA_FIXTURES_DIR "/schema/staging-tables.txt"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << kept.fileName().toStdString();
  EXPECT_EQ(built.toStdString(), kept.readAll().toStdString());
}

TEST_F(StagingTablesTest, AnOlderTableKeepsItsFieldsAndRowsAndGainsTheMissingOnesLast) {
  // An older PTIHA_KATZOV without NUM_IN_TIK, with a wider PNIMI_TIK and a field of its own.
  Database::open(main_).execDirect(QStringLiteral(
      "CREATE TABLE PTIHA_KATZOV (REC_NO LONG, PNIMI_TIK TEXT(12), MELEL_120 TEXT(120), EXTRA TEXT(3))"));
  Database::open(main_).execDirect(QStringLiteral("INSERT INTO PTIHA_KATZOV VALUES (1, '000001', 'x', 'y')"));
  CreateTablePtihaKatzov();
  // PNIMI_TIK stays TEXT(12) although the layout asks for TEXT(10), and EXTRA stays although the
  // layout lacks it. NUM_IN_TIK is third in the layout but lands last, because SQLite appends
  // added columns.
  EXPECT_EQ(test::columnsOf(main_, QStringLiteral("PTIHA_KATZOV")),
            cols({"REC_NO:LONG", "PNIMI_TIK:TEXT(12)", "MELEL_120:TEXT(120)", "EXTRA:TEXT(3)",
                  "NUM_IN_TIK:TEXT(2)"}));
  EXPECT_EQ(test::rowCount(main_, QStringLiteral("PTIHA_KATZOV")), 1);
  // The kept row holds REC_NO 1, so the next number is 2: numbering goes on from the rows already
  // there.
  EXPECT_EQ(GetNextRecNo(main_, QStringLiteral("PTIHA_KATZOV")), 2);
}

TEST_F(StagingTablesTest, AMissingDatabaseIsReported) {
  // The folder "nowhere" was not created, and SQLite does not create folders, so the database
  // cannot be opened there.
  context().paths.MainMdbPath = path(QStringLiteral("nowhere/Main.db"));
  EXPECT_THROW(BuildStagingTables(), GviaError);
}

}  // namespace
}  // namespace gvia
