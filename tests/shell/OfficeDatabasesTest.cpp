#include <QDir>
#include <QFileInfo>

#include "SecondWorkstation.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "shell/OfficeDatabases.h"
#include "shell/Startup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class OfficeDatabasesTest : public test::OfficeTest {};

// Two workstations press OK in the folder settings on one empty data folder at one moment. The
// second, coming while the first creates the office, is told in Hebrew to wait; the first makes
// one whole office. (Workstation 2 presses OK as workstation 1's creation begins its first
// database, the workstation's own.)
TEST_F(OfficeDatabasesTest, TwoWorkstationsCreatingOneOfficeAtOneMomentMakeOne) {
  test::SecondWorkstation second;
  const QString fresh = path(u"fresh"_s);
  QDir().mkpath(fresh);
  ASSERT_TRUE(DataRootIsEmpty(fresh));
  second.beforeStatement(context().paths.LocalMdbPath, u"temp_store"_s,
                         [&] { CreateOfficeWhereNone(fresh); });

  EXPECT_TRUE(CreateOfficeWhereNone(fresh));
  EXPECT_TRUE(second.outcome().ran);
  EXPECT_EQ(
      second.outcome().error,
      u"עמדה אחרת יוצרת כעת משרד חדש בתיקיית הנתונים %1. יש להמתין לסיום היצירה ולנסות שוב."_s.arg(fresh));
  EXPECT_FALSE(OfficeCreationCutShort(fresh));
  Paths office;
  office.SetDataPaths(fresh);
  EXPECT_GT(Database::open(office.MainMdbPath).scalar(u"SELECT count(*) FROM SOGTIK"_s).toInt(), 0);
  EXPECT_FALSE(CreateOfficeWhereNone(fresh)) << "the office is whole";
}

}  // namespace
}  // namespace gvia
