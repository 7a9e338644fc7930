#pragma once

#include "TestSupport.h"
#include "shell/BankSetup.h"

namespace gvia::test {

// An office whose bank tables are built, working on 1 May 2024.
class BankOffice : public OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 5, 1);
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
  }
};

}  // namespace gvia::test
