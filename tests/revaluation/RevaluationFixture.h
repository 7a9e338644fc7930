#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"

namespace gvia::test {

// An office with price indices, court-interest periods and bank tables written by the test,
// the working date 01/06/2014, and the zero-index warnings kept instead of shown.
class RevaluationTest : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    context().sherokh.ZeroIndexWarning = [this](const QString& prompt) { warnings_ << prompt; };
  }
  Database madadDb() { return Database::open(context().paths.MadadMdbPath); }
  Database localDb() { return Database::open(context().paths.LocalMdbPath); }
  void madad(int year, int month, double value) {
    madadDb().exec(QStringLiteral("INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"),
                   {QString::number(year), QString::number(month).rightJustified(2, u'0'), value});
  }
  // The same index for every month of the years.
  void flatMadad(int fromYear, int toYear, double value) {
    for (int y = fromYear; y <= toYear; ++y)
      for (int m = 1; m <= 12; ++m) madad(y, m, value);
  }
  // An index that rises every month and yearly court-interest periods (linked 2 %, arrears 5 %).
  void risingIndexAndYearlyPeriods(int fromYear, int toYear) {
    for (int y = fromYear; y <= toYear; ++y) {
      for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2011) * 12 + m * 1.3);
      courtPeriod(QDate(y, 1, 1), QDate(y, 12, 31), 2, 5);
    }
  }
  void courtPeriod(const QDate& from, const QDate& to, double linked, double arrears,
                   const QVariant& mark = {}) {
    madadDb().exec(
        QStringLiteral("INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR, Simon1) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {from, to, linked, arrears, mark});
  }
  void bankPeriod(const QString& table, const QDate& from, const QDate& to, double percent) {
    mainSql(QStringLiteral(
                "INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES (?, ?, ?, ?)"),
            {table, from, to, percent});
  }
  Recordset local(const QString& sql) { return localDb().query(sql); }
  int localCount(const QString& table) {
    return localDb().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
  }

  QStringList warnings_;
};

}  // namespace gvia::test
