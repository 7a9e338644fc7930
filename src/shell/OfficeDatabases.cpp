#include "shell/OfficeDatabases.h"

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/print/PrintSettings.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/NewOffice.h"

namespace gvia {

void PrepareWorkstationDatabase(FixNotices& notices) {
  BuildLocalTables();
  RunLocalFixes(notices);
  LoadPrintSettings();
}

QStringList UpgradeOfficeDatabases(FixNotices& notices, const std::function<void(int)>& progress) {
  auto step = [&](int n) {
    if (progress) progress(n);
  };
  QStringList problems;
  step(1);
  for (const TableBuildFailure& failure : BuildMainTables())
    problems << generalErrorText(failure.number, failure.description);
  try {
    BuildBankDatabases();
  } catch (const GviaError& e) {
    problems << generalErrorText(e.number(), e.description());
  }
  step(2);
  RunMainFixes(notices);
  // A file deletion that a crash cut short is finished or undone before anyone works.
  try {
    FinishTikDeletions();
  } catch (const GviaError& e) {
    problems << generalErrorText(e.number(), e.description());
  }
  step(3);
  ctx().office.KontTvUpdated = false;
  RunKontFixes(notices);
  step(4);
  return problems;
}

QString EmptyReferenceTablesNotice(const Paths& paths) {
  auto empty = [&](const QString& table) {
    return !TableExists(paths.MadadMdbPath, table) ||
           Database::open(paths.MadadMdbPath).scalar(QStringLiteral("SELECT count(*) FROM ") + quoteName(table)).toInt() ==
               0;
  };
  QStringList lines;
  if (empty(QStringLiteral("MADADIM")))
    lines << QStringLiteral("• טבלת מדדי המחירים לצרכן ריקה: יש להזין את המדדים בתפריט מערכת ← טבלאות ← \"מדדים\".");
  if (empty(QStringLiteral("AHOZIRIBIT")))
    lines << QStringLiteral(
        "• טבלת תקופות ריבית הפיגורים (ריבית פסוקה) ריקה: יש להזין את התקופות בתפריט מערכת ← "
        "טבלאות ← \"ריבית פסוקה\".");
  if (lines.isEmpty()) return {};
  return QStringLiteral("עד שיימולאו טבלאות העזר הבאות, שערוך החובות לא יוסיף הצמדה וריבית:") + QLatin1Char('\n') +
         lines.join(QLatin1Char('\n'));
}

void CreateEmptyOffice(const QString& dataRoot) {
  AppContext& c = ctx();
  const Paths saved = c.paths;
  c.paths.SetDataPaths(dataRoot);
  try {
    CreateNewOffice();
    FillStarterCodes(c.paths.MainMdbPath);
  } catch (...) {
    c.paths = saved;
    throw;
  }
  c.paths = saved;
}

}  // namespace gvia
