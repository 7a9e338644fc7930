#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

#include "bank/hapoalim/HapoalimLayout.h"
#include "revaluation/RevaluationCore.h"

namespace gvia {

// The gathering of a send: every internal file of the bank client of the types that go to the
// bank (01 to 08), with its debtors, actions, money movements and debts, copied
// into the staging tables of BPL.db in the bank's codes and forms, sums revalued to the working
// date. The staging tables must exist empty (RebuildStagingTables).
struct HapGatherInput {
  QString mainPath;
  QString bplPath;
  QString lakohNum;  // the bank client
  HapSender sender;
  QDate workDate;
  const RateBook* rates = nullptr;
  RevaluationSwitches switches;
  std::function<void(int done, int total)> progress;
};

struct HapGatherResult {
  int files = 0;
  // One warning for each file whose revaluation met a price index of 0 (that span unlinked),
  // then one for each span of days the rate tables do not cover, named with its file.
  QStringList revaluationWarnings;
  // The client's files of a type the bank's file kinds do not hold (77, the general types), each
  // named with its type: they are not sent.
  QStringList leftOut;
  // The files left out for what the bank's codes cannot carry, one line each ("תיק 000020: ...").
  QStringList refused;
};

// Gathers in one transaction on BPL.db. A file with debts that the bank's codes cannot carry (a
// revaluation method other than court interest and a bank table, a bank table that is missing
// or has no Execution Office number, a compounding period of 0 months), more than 99 debts or
// 999 movements of one date keeps no staged row: it is left out, named in `refused` with every
// such debt, so that it can be mended, and the client's other files are gathered.
HapGatherResult GatherBankHapFiles(const HapGatherInput& input);

}  // namespace gvia
