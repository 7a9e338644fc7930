// Start-up of an office with 100,000 internal files: from the start-up procedure to the
// login window ready for the password (schema check and fix passes included), beside the
// time of opening the databases alone.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "schema/fixes/NewOffice.h"
#include "shell/FolderSettings.h"
#include "shell/Passwords.h"
#include "shell/ui/FormSplash.h"
#include "shell/ui/ShellRoad.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void BM_StartupToLogin(benchmark::State& state) {
  QTemporaryDir dir;
  gvia::ScopedContext context;
  gvia::setMsgInterceptor([](const gvia::MsgRequest&) { return gvia::MsgOk; });
  context->paths.WorkstationFolder = dir.filePath(QStringLiteral("workstation"));
  const QString root = dir.filePath(QStringLiteral("office")) + QLatin1Char('/');

  // The office: made once, then filled with 100,000 files.
  gvia::Main();  // a new workstation: folder settings
  gvia::SaveFolderSettings(context->paths.LocalMdbPath, gvia::FolderSettings{root, {}, {}, {}});
  context->paths.SetDataPaths(root);
  gvia::CreateNewOffice();
  {
    const gvia::Database db = gvia::Database::open(context->paths.MainMdbPath);
    gvia::Transaction tx(db);
    db.exec(QStringLiteral("INSERT INTO INFORM (AdvName, CompanyName, Password) VALUES ('עו\"ד', 'משרד', ?)"),
            {gvia::hashPassword(QStringLiteral("1"))});
    for (int i = 1; i <= 100000; ++i)
      db.exec(QStringLiteral("INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '01')"),
              {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))});
    tx.commit();
  }
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();

  double startup = 0, opening = 0;
  for (auto _ : state) {
    gvia::Database::closeAll();
    auto start = Clock::now();
    gvia::Database::open(context->paths.LocalMdbPath);
    gvia::Database::open(context->paths.MainMdbPath).scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    gvia::Database::open(context->paths.KontMdbPath).scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    opening = seconds(start);

    gvia::Database::closeAll();
    start = Clock::now();
    gvia::Main();
    gvia::FormSplash* splash = gvia::loadedForm<gvia::FormSplash>();
    if (!splash) {
      state.SkipWithError("the login window did not open");
      break;
    }
    splash->RunDataCheck();
    startup = seconds(start);
    delete splash;
  }
  state.counters["startup_s"] = startup;
  state.counters["open_databases_s"] = opening;
  std::printf("start-up to login with 100000 files: %.3f s; opening the databases alone: %.3f s\n", startup,
              opening);
  gvia::setMsgInterceptor({});
  gvia::Database::closeAll();
}
BENCHMARK(BM_StartupToLogin)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
