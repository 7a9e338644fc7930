#include <QDate>
#include <QDir>

#include "../conversion/ConversionFixtures.h"
#include "TestSupport.h"
#include "clients/CopyLakohFiles.h"
#include "Workstations.h"
#include "core/data/Database.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/builders/TableBuilder.h"

// Workstations of the office running one long import at the same moment, each a program of its
// own over the same data folder: the import runs at one of them, the others are told in Hebrew
// that another runs it, and what it brings is stored once.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class ImportRaceTest : public test::OfficeTest {
 protected:
  // The office's action lists, which the actions brought stand under.
  void SetUp() override {
    OfficeTest::SetUp();
    FillStarterCodes(mainDb());
  }
  QString root() { return context().paths.DataRootPath; }
  QString mainFigure(const QString& sql) { return Database::open(mainDb()).scalar(sql).toString(); }
};

// Two workstations convert the DOS edition's register at once (steps of 50 records, so that the
// conversion runs some seconds): one converts it and sets the once-only mark, the other is
// refused; every action is there once and every file's opening fee moved once.
TEST_F(ImportRaceTest, TwoWorkstationsConvertingTheDosRegisterStoreItOnce) {
  const QString folder = path(u"dos"_s);
  QDir().mkpath(folder);
  constexpr int kFiles = 150, kActions = 10;
  test::writeDosFilesWithActions(folder, kFiles, kActions);
  Database::closeAll();
  test::Workstations stations;
  stations.start(root(), {{u"dos-office"_s, folder, u"50"_s}, {u"dos-office"_s, folder, u"50"_s}});
  const QString said = stations.finish().join(u"\n---\n"_s);
  EXPECT_EQ(stations.ended(0), 1) << said.toStdString();
  EXPECT_EQ(stations.ended(1), 1) << said.toStdString();
  EXPECT_TRUE(said.contains(u"תחנה אחרת ממירה כעת"_s)) << said.toStdString();
  // Each file: its ten actions, and the 028 its opening fee moved to.
  EXPECT_EQ(mainFigure(u"SELECT count(*) || '/' || count(DISTINCT TikNum || ':' || NUMINTIK) FROM PEOLOT"_s),
            u"%1/%1"_s.arg(kFiles * (kActions + 1)));
  EXPECT_EQ(mainFigure(u"SELECT count(*) || '/' || CAST(sum(Scom) AS INTEGER) FROM PEOLOT WHERE CODEPEOLA = '028'"_s),
            u"%1/%2"_s.arg(kFiles).arg(100 * kFiles * (kFiles + 1) / 2 + kFiles));
  EXPECT_EQ(mainFigure(u"SELECT count(*) FROM TIKIM"_s), QString::number(kFiles));
}

// Three workstations copy the actions of another office at once: one copies them, the other
// two are refused, and each action is there once.
TEST_F(ImportRaceTest, ThreeWorkstationsCopyingActionsStoreThemOnce) {
  const QString source = path(u"other.db"_s);
  Database::openOrCreate(source);
  BuildTable(source, mainBaseTable(u"PEOLOT"_s));
  constexpr int kActions = 3000;
  {
    const Database db = Database::open(source);
    Transaction tx(db);
    for (int i = 1; i <= kActions; ++i)
      db.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, u"%1"_s.arg(i % 30 + 1, 6, 10, QLatin1Char('0'))},
                                 {u"NUMINTIK"_s, u"%1"_s.arg(i, 5, 10, QLatin1Char('0'))},
                                 {u"CODEPEOLA"_s, u"080"_s},
                                 {u"TARPEOLA"_s, QDate(2010, 5, 1)},
                                 {u"Scom"_s, double(i)}});
    tx.commit();
  }
  {
    // The office holds the thirty files the actions are of.
    const Database main = Database::open(mainDb());
    Transaction tx(main);
    for (int f = 1; f <= 30; ++f)
      main.insertRow(u"TIKIM"_s, {{u"TikNum"_s, u"%1"_s.arg(f, 6, 10, QLatin1Char('0'))}, {u"Sog_Tik"_s, u"02"_s}});
    tx.commit();
  }
  Database::closeAll();
  test::Workstations stations;
  const QStringList copy{u"copy-peolot"_s, source, u"50"_s};
  stations.start(root(), {copy, copy, copy});
  const QString said = stations.finish().join(u"\n---\n"_s);
  EXPECT_EQ(stations.ended(0), 1) << said.toStdString();
  EXPECT_EQ(stations.ended(1), 2) << said.toStdString();
  EXPECT_EQ(said.count(u"תחנה אחרת מעתיקה כעת פעולות"_s), 2) << said.toStdString();
  EXPECT_EQ(mainFigure(u"SELECT count(*) || '/' || count(DISTINCT Scom) || '/' || "
                       "count(DISTINCT TikNum || ':' || NUMINTIK) FROM PEOLOT"_s),
            u"%1/%1/%1"_s.arg(kActions));
}

// Two workstations copy one client's files into the second database at once (a client of many
// files, so that the copy runs a while): one copies them, the other is told they are there
// already, and the client and each file are in the second database once.
TEST_F(ImportRaceTest, TwoWorkstationsCopyingOneClientsFilesCopyThemOnce) {
  constexpr int kFiles = 1500;
  {
    const Database main = Database::open(mainDb());
    Transaction tx(main);
    for (const QString& client : {u"000001"_s, u"000002"_s})
      main.insertRow(u"LAKOH"_s, {{u"NUM"_s, client}, {u"LNAME"_s, u"כהן"_s}});
    for (int f = 1; f <= kFiles; ++f) {
      const QString tik = u"%1"_s.arg(f, 6, 10, QLatin1Char('0'));
      main.insertRow(u"TIKIM"_s, {{u"TikNum"_s, tik}, {u"Sog_Tik"_s, u"02"_s}, {u"LAKOHNUM"_s, u"000001"_s}});
      for (int a = 1; a <= 3; ++a)
        main.insertRow(u"PEOLOT"_s, {{u"TikNum"_s, tik},
                                     {u"NUMINTIK"_s, u"%1"_s.arg(a, 5, 10, QLatin1Char('0'))},
                                     {u"CODEPEOLA"_s, u"080"_s},
                                     {u"Scom"_s, double(a)}});
    }
    tx.commit();
  }
  // The second database is there already: a copy of a client without files made it, and wrote
  // nothing into it.
  const QString main2 = context().paths.Main2MdbPath;
  ASSERT_EQ(CopyLakohFiles(mainDb(), main2, u"000002"_s).outcome, CopyOutcome::NoFiles);
  Database::closeAll();
  test::Workstations stations;
  stations.start(root(), {{u"copy-lakoh"_s, u"000001"_s}, {u"copy-lakoh"_s, u"000001"_s}});
  const QString said = stations.finish().join(u"\n---\n"_s);
  EXPECT_EQ(stations.ended(0), 2) << said.toStdString();
  EXPECT_EQ(said.count(u"copied %1"_s.arg(kFiles)), 1) << said.toStdString();
  EXPECT_EQ(said.count(u"already-there"_s), 1) << said.toStdString();
  const Database copy = Database::open(main2);
  EXPECT_EQ(copy.scalar(u"SELECT count(*) || '/' || count(DISTINCT NUM) FROM LAKOH"_s).toString(), u"1/1"_s);
  EXPECT_EQ(copy.scalar(u"SELECT count(*) || '/' || count(DISTINCT TikNum) FROM TIKIM"_s).toString(),
            u"%1/%1"_s.arg(kFiles));
  EXPECT_EQ(copy.scalar(u"SELECT count(*) FROM PEOLOT"_s).toInt(), 3 * kFiles);
}

}  // namespace
}  // namespace gvia
