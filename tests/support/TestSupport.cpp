#include "TestSupport.h"

#include <QDate>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "core/data/Database.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"
#include "shell/Passwords.h"

namespace gvia::test {

void TempDirTest::TearDown() {
  Database::closeAll();
}

void OfficeTest::SetUp() {
  Paths& paths = context().paths;
  paths.SetDataPaths(path(QStringLiteral("data/")));
  paths.WorkstationFolder = workingFolder();
  paths.LocalMdbPath = workingFolder() + QStringLiteral("/LOCAL.db");
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(paths.KontDirPath);
  QDir().mkpath(workingFolder());
  BuildLocalTables();
  CreateNewOffice();
}

void OfficeTest::mainSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.MainMdbPath).exec(sql, params);
}

void OfficeTest::kontSql(const QString& sql, const QVariantList& params) {
  Database::open(context().paths.KontMdbPath).exec(sql, params);
}

int otherStation(const QString& dbPath, const QString& sql, const QVariantList& params) {
  static int stations = 0;
  const QString name = QStringLiteral("other-station-%1").arg(++stations);
  int changed = -1;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(dbPath);
    EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
    QSqlQuery query(db);
    EXPECT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (const QVariant& value : params) query.addBindValue(value);
    EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    changed = query.numRowsAffected();
    query.finish();
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
  return changed;
}

void makeDatabase(const QString& path, const QStringList& statements) {
  const Database db = Database::openOrCreate(path);
  for (const QString& sql : statements) db.execDirect(sql);
}

void fillRisingIndex(const QString& madadDb, int from, int to, double perYear, int percent) {
  const Database madad = Database::open(madadDb);
  Transaction tx(madad);
  for (int y = from; y <= to; ++y) {
    for (int m = 1; m <= 12; ++m)
      madad.exec(QStringLiteral("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"),
                 {QString::number(y), QString::number(m).rightJustified(2, QLatin1Char('0')),
                  100.0 + (y - from) * perYear + m});
    madad.exec(QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) "
                              "VALUES (?, ?, 2, ?)"),
               {QDate(y, 1, 1), QDate(y, 12, 31), percent});
  }
  tx.commit();
}

QString oldSharedAdminCode() {
  static const char kKeptAs[] =
      "$argon2id$v=19$m=65536,t=2,p=1$zSsLbv5J1/cxTOFg0kaP8w$us2QkLarFivXaYSCqHmHCTx/tT+r/C2g4WuiQcQRP9I";
  QString code;
  for (int digit = 2; digit < 10; digit += 2) code += QString::number(digit);
  EXPECT_TRUE(verifyPassword(QString::fromLatin1(kKeptAs), code)) << "not the code every office once shared";
  return code;
}

}  // namespace gvia::test
