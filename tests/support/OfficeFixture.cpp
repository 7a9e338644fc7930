/*
 * Creates a fresh office in the test's temporary folder and runs single parameterised statements
 * on its Main or Kont database.
 */
#include "OfficeFixture.h"

#include <QDir>

#include "core/data/Database.h"
#include "schema/fixes/NewOffice.h"

namespace gvia::test {

void OfficeTest::SetUp() {
  // Set first: mainSql and kontSql look their database up in these paths.
  context().paths.SetDataPaths(path(QStringLiteral("data/")));
  QDir().mkpath(path(QStringLiteral("data/Main")));
  QDir().mkpath(path(QStringLiteral("data/Kont")));
  CreateNewOffice();
}

void OfficeTest::mainSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.MainMdbPath).exec(sql, params);
}

void OfficeTest::kontSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.KontMdbPath).exec(sql, params);
}

}  // namespace gvia::test
