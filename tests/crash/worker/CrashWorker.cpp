// The worker of the crash-safety test: runs one write of the program on an office's data folder
// and is killed by the test somewhere in the middle of it (at a random moment, or at a named
// crash point through GVIA_CRASH_AT). It prints "ready" once it is set up, just before the write
// starts, so that the test times its kill from the start of the write itself.
//
// usage: gvia_crash_worker <data root> compact
//        gvia_crash_worker <data root> backup
//        gvia_crash_worker <data root> delete-file <file number>
//        gvia_crash_worker <data root> tabdat <TAB.DAT file>
//        gvia_crash_worker <data root> lock-openings <sender>
//        gvia_crash_worker <data root> lock-attachments <sender>
//        gvia_crash_worker <data root> dos-office <folder of DBF files> <records a step>
//        gvia_crash_worker <data root> new-office <LOCAL.db of the workstation>
//        gvia_crash_worker <data root> empty-office <LOCAL.db of the workstation>
//        gvia_crash_worker <data root> wrong-try <workstation> <ISO date and time>
//        gvia_crash_worker <data root> prepare-mail <incoming mail folder>
//        gvia_crash_worker <data root> build-dumps <dump> <lines a step>
//        gvia_crash_worker <data root> auto-mail <lawyer>
//        gvia_crash_worker <data root> copy-peolot <source database> <records a step>
//        gvia_crash_worker <data root> copy-lakoh <client number>
//
// With GVIA_WORKER_WAIT_FOR_GO set, the worker waits after "ready" for a line on its standard
// input before the write starts: a test that starts several workers lets them go together.
//
// build-dumps prints each dump's status (its number) and message, a line each; auto-mail prints
// the names taken in, a line each. dos-office prints the conversion's report and ends with 1
// when the conversion did not set its once-only mark; copy-peolot prints the actions copied;
// copy-lakoh prints what the copy of a client's files into the second database did.
// new-office runs the creation of the office's databases alone; empty-office runs all that the
// folder settings' OK does to make an empty data folder an office.
//
// wrong-try is one run of the program that counts a wrong password at the workstation, at the
// moment given, and prints how many milliseconds the next try there must wait.

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <cstdio>

#include "clients/CopyLakohFiles.h"
#include "comm/mail/MailIntake.h"
#include "comm/transmit/Attachments.h"
#include "comm/transmit/FileOpening.h"
#include "conversion/CopyPeolot.h"
#include "conversion/DosConversion.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/data/SteppedImport.h"
#include "core/files/Backup.h"
#include "reference/TabDat.h"
#include "shell/Login.h"
#include "shell/OfficeDatabases.h"
#include "schema/fixes/NewOffice.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: gvia_crash_worker <data root> <operation> [argument]\n");
    return 2;
  }
  gvia::ctx().paths.SetDataPaths(args.at(0));
  const QString operation = args.at(1);
  const QString argument = args.value(2);
  try {
    std::printf("ready\n");
    std::fflush(stdout);
    if (qEnvironmentVariableIsSet("GVIA_WORKER_WAIT_FOR_GO")) {
      char go[8];
      if (!std::fgets(go, sizeof go, stdin)) return 2;
    }
    if (operation == QStringLiteral("compact")) {
      gvia::CompactMdb(gvia::ctx().paths.MainMdbPath);
    } else if (operation == QStringLiteral("backup")) {
      // The main database, or the database file named.
      gvia::MakeBackupArchive(argument.isEmpty() ? gvia::ctx().paths.MainMdbPath : argument);
    } else if (operation == QStringLiteral("delete-file")) {
      gvia::DeleteTikAllData(argument);
    } else if (operation == QStringLiteral("tabdat")) {
      gvia::TabDatChoice all;
      all.fill(true);
      gvia::ImportTabDat(gvia::ctx().paths.KontTvMdbPath, argument, all);
    } else if (operation == QStringLiteral("lock-openings")) {
      gvia::LockFileOpenings(argument, QStringLiteral("00"), QDate(2026, 12, 14));
    } else if (operation == QStringLiteral("lock-attachments")) {
      gvia::LockAttachments(argument, QDate(2026, 12, 14), QString());
    } else if (operation == QStringLiteral("dos-office")) {
      gvia::SteppedImport::setStepUnits(args.value(3).toInt());
      const gvia::DosRunResult r = gvia::RunOfficeConversion(argument, gvia::ctx().paths.MainMdbPath);
      std::printf("%s\n", r.report().toUtf8().constData());
      return r.marked ? 0 : 1;
    } else if (operation == QStringLiteral("copy-peolot")) {
      gvia::SteppedImport::setStepUnits(args.value(3).toInt());
      const gvia::CopyPeolotResult r =
          gvia::CopyPeolotFromDatabase(argument, gvia::ctx().paths.MainMdbPath, QDate(1900, 1, 1));
      std::printf("copied %d\n", r.copied);
    } else if (operation == QStringLiteral("copy-lakoh")) {
      const gvia::CopyResult r =
          gvia::CopyLakohFiles(gvia::ctx().paths.MainMdbPath, gvia::ctx().paths.Main2MdbPath, argument);
      std::printf("%s %d\n", r.outcome == gvia::CopyOutcome::AlreadyThere ? "already-there" : "copied", r.files);
    } else if (operation == QStringLiteral("wrong-try")) {
      const QDateTime at = QDateTime::fromString(args.value(3), Qt::ISODate);
      gvia::recordFailedTry(gvia::ctx().paths.MainMdbPath, argument, at);
      std::printf("%lld\n", static_cast<long long>(gvia::tryWaitMs(gvia::ctx().paths.MainMdbPath, argument, at)));
    } else if (operation == QStringLiteral("prepare-mail")) {
      gvia::ctx().paths.MailInPath = argument;
      gvia::PrepareMail(gvia::ReadKontInform().odNum);
    } else if (operation == QStringLiteral("build-dumps")) {
      gvia::SteppedImport::setStepUnits(args.value(3).toInt());
      int failed = 0;
      for (const gvia::DumpResult& r : gvia::BuildFromDumps({argument})) {
        std::printf("%d %s\n", int(r.status), r.message.toUtf8().constData());
        if (r.status != gvia::MailReadStatus::TakenIn) failed = 1;
      }
      return failed;
    } else if (operation == QStringLiteral("auto-mail")) {
      QList<gvia::IntakeEntry> entries;
      for (const QString& name : gvia::OrderMail(argument)) entries << gvia::IntakeEntry{name, true};
      for (const QString& name : gvia::AutoMail(argument, entries).takenIn) std::printf("%s\n", qPrintable(name));
    } else if (operation == QStringLiteral("new-office")) {
      gvia::ctx().paths.LocalMdbPath = argument;
      gvia::CreateNewOffice();
    } else if (operation == QStringLiteral("empty-office")) {
      gvia::ctx().paths.LocalMdbPath = argument;
      gvia::CreateOfficeWhereNone(args.at(0));
    } else {
      std::fprintf(stderr, "unknown operation\n");
      return 2;
    }
  } catch (const gvia::GviaError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
