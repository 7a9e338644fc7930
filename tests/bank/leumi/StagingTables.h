#pragma once

#include <QStringList>

#include "bank/leumi/StatusFile.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "shell/BankSetup.h"

namespace gvia::test {

// The staging tables of the bank status file: one text column a field of each record.
inline void createStatusStaging(const QString& path) {
  const Database db = Database::openOrCreate(path);
  for (const BankRecordLayout& l : StatusLayouts()) {
    QStringList cols;
    for (const BankField& f : l.fields) cols << QStringLiteral("\"%1\" TEXT").arg(f.column);
    db.execDirect(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(l.table, cols.join(u',')));
  }
}

// An office whose bank tables are built, working on 1 May 2024.
class BankOffice : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 5, 1);
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    createStatusStaging(context().paths.AdvBankMdbPath);
  }
};

}  // namespace gvia::test
