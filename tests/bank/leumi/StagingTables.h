#pragma once

#include "TestSupport.h"
#include "bank/leumi/StatusFile.h"
#include "shell/BankSetup.h"

namespace gvia::test {

// A field of a written line of the status file, by its record kind's layout.
inline QString statusField(const QString& line, const QString& column) {
  const BankOutLayout& l = StatusLayout(line.left(2));
  for (int i = 0; i < l.fields.size(); ++i)
    if (l.fields.at(i).column == column) return StatusRecord{&l, line}.field(i).toString();
  return QString();
}

// An office whose bank tables are built, working on 1 May 2024. Its own lawyer, named in the
// user settings by his licence, is the lawyer of a bank file that names none.
class BankOffice : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 5, 1);
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    mainSql(QStringLiteral("INSERT INTO INFORM (AdvName, Lisence) VALUES ('אורי שמיר', '54321')"));
    mainSql(QStringLiteral("INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('054321', 'שמיר', 'אורי')"));
  }
};

}  // namespace gvia::test
