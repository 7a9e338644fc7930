#include "shell/OfficeDatabases.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "bank/hapoalim/BplDatabase.h"
#include "bank/hapoalim/HapoalimSend.h"
#include "comm/mail/MailIntake.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/DataCleanup.h"
#include "core/data/Database.h"
#include "core/data/FileLock.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SchemaHelpers.h"
#include "core/errors/CrashPoint.h"
#include "core/files/Backup.h"
#include "core/input/NumberText.h"
#include "core/print/PrintSettings.h"
#include "schema/builders/BankTables.h"
#include "schema/builders/Indexes.h"
#include "schema/builders/KontTvRefresh.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/fixes/FixRunner.h"
#include "schema/fixes/NewOffice.h"
#include "shell/OfficePresence.h"
#include "shell/Startup.h"
#include "core/files/FileSystem.h"

namespace gvia {

void PrepareWorkstationDatabase(FixNotices& notices) {
  BuildLocalTables();
  RunLocalFixes(notices);
  LoadPrintSettings();
}

QStringList RemoveOfficeLeftovers() {
  const Paths& paths = ctx().paths;
  // The databases' folders are held from here on: the backups and the clean-up below reach
  // them by their handles. The folders the program makes get the share's bits back where an
  // earlier build left them this account's alone.
  HoldDatabaseFolders(AutomaticBackupDatabases(paths));
  if (!paths.MainDirPath.isEmpty()) {
    const QStringList made = dataFolderTree(paths.DataRootPath).mid(1) << bnkHapFolder();
    for (const QString& folder : made) MendFolderBits(folder);
  }
  QStringList problems;
  const auto attempt = [&](const std::function<void()>& remove) {
    try {
      remove();
    } catch (const GviaError& e) {
      problems << generalErrorText(e.number(), e.description());
    }
  };
  // A compaction runs only with the office to itself: while this presence is held none runs
  // or starts, so a copy beside a database is a leftover.
  WorkstationPresence presence(paths.MainDirPath.isEmpty() ? QString() : presenceFilePath(paths.MainDirPath));
  bool present = false;
  attempt([&] { present = presence.take(0); });
  if (present) {
    for (const QString& db : {paths.MainMdbPath, paths.KontMdbPath}) attempt([&] { RemoveCompactionLeftovers(db); });
  }
  presence.release();
  // A backup cut short leaves its copy in the folder of whichever database it was taking.
  for (const QString& db : AutomaticBackupDatabases(paths))
    if (!db.isEmpty()) attempt([&] { RemoveBackupLeftovers(db); });
  attempt([] { RemoveUnpackLeftovers(); });
  // A bank send cut short leaves its text file, with the office's secret in clear.
  if (!paths.MainDirPath.isEmpty()) attempt([] { RemoveHapSendLeftovers(bnkHapFolder()); });
  return problems;
}

QStringList UpgradeOfficeDatabases(FixNotices& notices, const std::function<void(int)>& progress) {
  auto step = [&](int n) {
    if (progress) progress(n);
  };
  QStringList problems = RemoveOfficeLeftovers();
  step(1);
  for (const TableBuildFailure& failure : BuildMainTables())
    problems << generalErrorText(failure.number, failure.description);
  try {
    BuildBankDatabases();
  } catch (const GviaError& e) {
    problems << generalErrorText(e.number(), e.description());
  }
  // An office made before the code-table database was made with it gets it here, empty, so
  // its first TAB.DAT has somewhere to go.
  try {
    BuildKontTvTables();
  } catch (const GviaError& e) {
    problems << generalErrorText(e.number(), e.description());
  }
  step(2);
  RunMainFixes(notices);
  // After the fixes, which may move an old type's codes: the codes the forms and transfers use.
  try {
    AddMissingActionCodes(ctx().paths.MainMdbPath);
    // A class stored as an earlier window took it ("TS ") counts as the class it names.
    AlignActionClasses(ctx().paths.MainMdbPath);
  } catch (const GviaError& e) {
    problems << generalErrorText(e.number(), e.description());
  }
  // A file deletion that a crash cut short is finished or undone before anyone works.
  try {
    FinishTikDeletions();
  } catch (const GviaError& e) {
    problems << generalErrorText(e.number(), e.description());
  }
  step(3);
  ctx().office.KontTvUpdated = false;
  RunKontFixes(notices);
  // After the fixes, which may create tables: the indexes reading needs, on an office made
  // before they were defined.
  for (const IndexFailure& failure : AddMissingReadIndexes())
    problems << generalErrorText(failure.number, failure.description);
  step(4);
  return problems;
}

QStringList AutomaticBackupDatabases(const Paths& paths) {
  QStringList databases{paths.MainMdbPath, paths.KontMdbPath, paths.MadadMdbPath, paths.AdvBankMdbPath,
                        paths.ArbBnkMdbPath};
  if (!paths.AlichMdbPath.isEmpty() && paths.AlichMdbPath != paths.KontMdbPath)
    databases << paths.AlichMdbPath;
  return databases;
}

QString FirstDayNotice(const Paths& paths) {
  auto emptyIn = [](const QString& database, const QString& table) {
    return !TableExists(database, table) ||
           Database::open(database).scalar(QStringLiteral("SELECT count(*) FROM ") + quoteName(table)).toInt() == 0;
  };
  QStringList revaluation;
  if (emptyIn(paths.MadadMdbPath, QStringLiteral("MADADIM")))
    revaluation << QStringLiteral("• טבלת מדדי המחירים לצרכן ריקה: יש להזין את המדדים בתפריט מערכת ← טבלאות ← \"מדדים\".");
  if (emptyIn(paths.MadadMdbPath, QStringLiteral("AHOZIRIBIT")))
    revaluation << QStringLiteral(
        "• טבלת תקופות ריבית הפיגורים (ריבית פסוקה) ריקה: יש להזין את התקופות בתפריט מערכת ← "
        "טבלאות ← \"ריבית פסוקה\".");
  // The lists a file at the Execution Office is opened with.
  QStringList lists;
  if (emptyIn(paths.MainMdbPath, QStringLiteral("SOGBITHZLP")))
    lists << QStringLiteral("• רשימת לשכות ההוצל\"פ ריקה: יש להזין את הלשכות בתפריט מערכת ← טבלאות ← \"בתי הוצל\"פ\" "
                            "(קוד הלשכה הוא שתי הספרות הראשונות של מספר תיק ההוצל\"פ).");
  if (emptyIn(paths.MainMdbPath, QStringLiteral("SOGBITMISHPT")))
    lists << QStringLiteral("• רשימת בתי המשפט ריקה: יש להזין אותם בתפריט מערכת ← טבלאות ← \"בתי משפט\".");
  if (!KontTvHoldsCodes(paths.KontTvMdbPath))
    lists << QStringLiteral("• טבלאות ההוצל\"פ (צדדים ג' לעיקול, מיקודים ועוד) עוד לא נקלטו: הן מגיעות בקובץ TAB.DAT "
                            "של ההוצל\"פ ונקלטות בתפריט מערכת ← \"עדכון טבלאות מ - TAB.DAT\".");
  QStringList parts;
  // The VAT rate the office starts with, which the fee's VAT in the warning letters is worked
  // out at from the first letter on.
  const QVariant vat =
      Database::open(paths.MainMdbPath).scalar(QStringLiteral("SELECT Maam FROM KVOIEM LIMIT 1"));
  if (!vat.isNull())
    parts << QStringLiteral(
                 "שיעור המע\"מ של המשרד הוא %1%: לפיו מחושב המע\"מ על שכר הטרחה במכתבי ההתראה. "
                 "ניתן לשנותו בתפריט מערכת ← \"שינוי קבועים כללים\".")
                 .arg(formatNumber(vat.toDouble(), QStringLiteral("0.00")));
  if (!revaluation.isEmpty())
    parts << QStringLiteral("עד שיימולאו טבלאות העזר הבאות, שערוך החובות לא יוסיף הצמדה וריבית:") + QLatin1Char('\n') +
                 revaluation.join(QLatin1Char('\n'));
  if (!lists.isEmpty())
    parts << QStringLiteral("לפתיחת תיקים בהוצל\"פ חסרות עוד הרשימות הבאות:") + QLatin1Char('\n') +
                 lists.join(QLatin1Char('\n'));
  return parts.join(QStringLiteral("\n\n"));
}

QString officeCreationMarkerPath(const QString& dataRoot) {
  return QDir(dataRoot).filePath(QStringLiteral("Main/NewOffice.db"));
}

bool OfficeCreationCutShort(const QString& dataRoot) {
  return QFileInfo::exists(officeCreationMarkerPath(dataRoot));
}

void CreateEmptyOffice(const QString& dataRoot) {
  // The marker is made before the first database file and removed after the last write, so a
  // creation cut short anywhere (a crash, a killed program) leaves it behind, and the next OK
  // of the folder settings or the next start finishes the office. While a creation runs it
  // holds the marker's lock: another workstation that finds the marker then is told to wait
  // instead of creating beside it.
  const QString marker = officeCreationMarkerPath(dataRoot);
  if (!MakeFolderPath(QFileInfo(marker).absolutePath()))
    throw GviaError(err::InvalidPath,
                    QStringLiteral("לא ניתן ליצור את התיקייה %1.").arg(QFileInfo(marker).absolutePath()));
  FileLock creating(marker);
  if (!creating.take(FileLock::Mode::Exclusive, 0))
    throw GviaError(err::General, QStringLiteral("עמדה אחרת יוצרת כעת משרד חדש בתיקיית הנתונים %1. יש להמתין "
                                                 "לסיום היצירה ולנסות שוב.")
                                      .arg(dataRoot));
  crashPoint("new-office:marked");
  AppContext& c = ctx();
  const Paths saved = c.paths;
  c.paths.SetDataPaths(dataRoot);
  try {
    CreateNewOffice();
    crashPoint("new-office:built");
    FillStarterCodes(c.paths.MainMdbPath);
    crashPoint("new-office:filled");
  } catch (...) {
    c.paths = saved;
    throw;
  }
  c.paths = saved;
  creating.release();
  // A marker that cannot be removed only makes the next start run the creation again, which
  // finds the office whole and adds nothing.
  QFile::remove(marker);
}

bool CreateOfficeWhereNone(const QString& dataRoot) {
  if (!DataRootIsEmpty(dataRoot) && !OfficeCreationCutShort(dataRoot)) return false;
  CreateEmptyOffice(dataRoot);
  return true;
}

bool FinishCutShortOffice(const QString& dataRoot) {
  if (!OfficeCreationCutShort(dataRoot)) return false;
  CreateEmptyOffice(dataRoot);
  return true;
}

}  // namespace gvia
