#pragma once

#include <QDir>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"
#include "schema/fixes/NewOffice.h"

namespace gvia::test {

// A new, empty office with its code tables emptied so that every test stores the rows it
// shows, and a KONT_TV database holding the Execution Office's series.
class CodeTablesOfficeTest : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    CreateTableTavlatBankAhozim();
    CreateTableKranotKlali();
    for (const char* table : {"SOGTIK", "SOGBITHZLP", "SOGBITMISHPT", "SOGBANK", "SOGKEREN", "SOGPEOLA",
                              "SOGKEREN_KLALI", "TAVLATBANK", "TAVLATBANK_AHOZIM", "TIKIM", "PEOLOT"})
      mainSql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
    CreateMdbFile(context().paths.KontTvMdbPath);
    BuildTable(context().paths.KontTvMdbPath, madadRibitTable());
  }
  // Code and name rows of a code table.
  void codes(const QString& table, const QList<QStringList>& rows) {
    for (const QStringList& row : rows)
      mainSql(QStringLiteral("INSERT INTO %1 (CODE, NAME) VALUES (?, ?)").arg(table), {row.at(0), row.at(1)});
  }
  QStringList column(const QString& sql, const QString& path = {}) {
    QStringList out;
    const Recordset rows = OpenQuery(path.isEmpty() ? context().paths.MainMdbPath : path, sql);
    for (const QVariantList& row : rows.rows()) {
      QStringList values;
      for (const QVariant& v : row) values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
      out << values.join(QLatin1Char('|'));
    }
    return out;
  }
};

}  // namespace gvia::test
