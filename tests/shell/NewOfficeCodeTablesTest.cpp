#include <QDir>
#include <QFile>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/data/SchemaHelpers.h"
#include "parties/PostalCodes.h"
#include "reference/TabDat.h"
#include "schema/fixes/FixRunner.h"
#include "shell/BankSetup.h"
#include "shell/OfficeDatabases.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class NewOfficeCodeTablesTest : public test::OfficeTest {};

// A new office's first start makes its code-table database, its tables empty: the office's
// first TAB.DAT goes in, the first-day notice names the tables until then, and the copy of the
// code tables into the communication database waits for them instead of being marked done
// over empty tables. (TAB.DAT is written here by its layout: the table number, the codes of
// four places each, the name in 40 and the filler in 28.)
TEST_F(NewOfficeCodeTablesTest, ANewOfficeTakesInItsFirstTabDatAndCopiesItsCodesAtTheNextStart) {
  const QString fresh = path(u"fresh/"_s);
  QDir().mkpath(fresh);
  ASSERT_TRUE(CreateOfficeWhereNone(fresh));
  context().paths.SetDataPaths(fresh);
  SilentFixNotices notices;
  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  const Paths& paths = context().paths;
  ASSERT_TRUE(TableExists(paths.KontTvMdbPath, u"TABLES1"_s));
  ASSERT_TRUE(TableExists(paths.KontTvMdbPath, u"MHIR_MSIRA"_s));
  EXPECT_TRUE(FirstDayNotice(paths).contains(u"TAB.DAT"_s));
  EXPECT_FALSE(BankTablesMissingSource(paths.KontTvMdbPath).isEmpty()) << "no interest series to build from";
  try {
    PostalCodeList(true);
    ADD_FAILURE() << "an empty table is no list of postal codes";
  } catch (const GviaError& e) {
    EXPECT_TRUE(e.description().contains(u"עוד לא נקלטו"_s)) << e.description().toStdString();
  }

  const QString tabDat = path(u"TAB.DAT"_s);
  {
    QFile file(tabDat);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (const char* code : {"0101", "0102"})
      file.write(QByteArray("0006") + code + "0000" + QByteArray("DEPOSIT").leftJustified(40, ' ') +
                 QByteArray(28, ' ') + "\r\n");
  }
  TabDatChoice all;
  all.fill(true);
  EXPECT_EQ(ImportTabDat(paths.KontTvMdbPath, tabDat, all), 2);
  EXPECT_EQ(Database::open(paths.KontTvMdbPath).scalar(u"SELECT count(*) FROM TABLES1 WHERE TABLE_NUM = '0006'"_s).toInt(),
            2);
  EXPECT_FALSE(FirstDayNotice(paths).contains(u"TAB.DAT"_s));
  EXPECT_EQ(Database::open(paths.KontMdbPath).scalar(u"SELECT count(*) FROM TABLES1 WHERE TABLE_NUM = '0006'"_s).toInt(),
            0);

  EXPECT_TRUE(UpgradeOfficeDatabases(notices).isEmpty());
  EXPECT_EQ(Database::open(paths.KontMdbPath).scalar(u"SELECT count(*) FROM TABLES1 WHERE TABLE_NUM = '0006'"_s).toInt(),
            2)
      << "the next start copies the codes the first TAB.DAT brought";
}

}  // namespace
}  // namespace gvia
