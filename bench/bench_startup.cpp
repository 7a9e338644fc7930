// Start-up of an office with 100,000 internal files:
// - ProgramToLoginReady: the real program, from process start to the login window drawn and
//   ready for the password (GVIA_EXIT_WHEN_LOGIN_READY makes it end there); it includes the
//   login window's one-second wait before the data check, which its layout asks for;
// - BareQtWindow, the baseline: a process of this same benchmark that makes a Qt application,
//   draws one window and ends, so the difference is what the program itself adds;
// - InProcessToLogin: the start-up procedure run inside this process, from the start to the
//   end of the data check, without the wait, beside OpenDatabases, the opening alone.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstring>

#include "BenchSupport.h"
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

using gvia::bench::Clock;
using gvia::bench::secondsSince;

// The office, made once: its workstation folder is where the program looks for its own
// (XDG_DATA_HOME/Gvia), so the real program finds the office too.
struct Office {
  QTemporaryDir dir;
  gvia::AppContext context;
  QString xdg;
};

Office& office() {
  static std::unique_ptr<Office> o;
  if (o) return *o;
  o = std::make_unique<Office>();
  gvia::AppContext::setCurrent(&o->context);
  o->xdg = o->dir.filePath(QStringLiteral("xdg"));
  gvia::Paths& paths = o->context.paths;
  paths.WorkstationFolder = QDir(o->xdg).filePath(QStringLiteral("Gvia"));
  QDir().mkpath(paths.WorkstationFolder);
  const QString root = o->dir.filePath(QStringLiteral("office")) + QLatin1Char('/');
  gvia::setMsgInterceptor([](const gvia::MsgRequest&) { return gvia::MsgOk; });
  gvia::Main();  // a new workstation: folder settings
  gvia::SaveFolderSettings(paths.LocalMdbPath, gvia::FolderSettings{root, {}, {}, {}});
  paths.SetDataPaths(root);
  gvia::CreateNewOffice();
  const gvia::Database db = gvia::Database::open(paths.MainMdbPath);
  gvia::Transaction tx(db);
  db.exec(QStringLiteral("INSERT INTO INFORM (AdvName, CompanyName, Password) VALUES ('עו\"ד', 'משרד', ?)"),
          {gvia::hashPassword(QStringLiteral("1"))});
  for (int i = 1; i <= 100000; ++i)
    db.exec(QStringLiteral("INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '01')"),
            {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))});
  tx.commit();
  for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
  gvia::Database::closeAll();
  return *o;
}

// Runs a process to its end; false when it failed or took more than a minute.
bool runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& env) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  process.start(program, arguments);
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return false;
  }
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

void BM_ProgramToLoginReady(benchmark::State& state) {
  Office& o = office();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), o.xdg);
  env.insert(QStringLiteral("GVIA_EXIT_WHEN_LOGIN_READY"), QStringLiteral("1"));
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!runToEnd(QStringLiteral(GVIA_PROGRAM), {}, env)) {
      state.SkipWithError("the program did not reach a ready login window");
      break;
    }
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_BareQtWindow(benchmark::State& state) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!env.contains(QStringLiteral("QT_QPA_PLATFORM"))) env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  for (auto _ : state) {
    const auto start = Clock::now();
    if (!runToEnd(QCoreApplication::applicationFilePath(), {QStringLiteral("--bare-window")}, env)) {
      state.SkipWithError("the bare window process failed");
      break;
    }
    state.SetIterationTime(secondsSince(start));
  }
}

void BM_InProcessToLogin(benchmark::State& state) {
  Office& o = office();
  gvia::AppContext::setCurrent(&o.context);
  for (auto _ : state) {
    gvia::Database::closeAll();
    const auto start = Clock::now();
    gvia::Main();
    gvia::FormSplash* splash = gvia::loadedForm<gvia::FormSplash>();
    if (!splash) {
      state.SkipWithError("the login window did not open");
      break;
    }
    splash->RunDataCheck();
    state.SetIterationTime(secondsSince(start));
    delete splash;
  }
}

void BM_OpenDatabases(benchmark::State& state) {
  Office& o = office();
  gvia::AppContext::setCurrent(&o.context);
  const gvia::Paths& paths = o.context.paths;
  for (auto _ : state) {
    gvia::Database::closeAll();
    const auto start = Clock::now();
    gvia::Database::open(paths.LocalMdbPath);
    gvia::Database::open(paths.MainMdbPath).scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    gvia::Database::open(paths.KontMdbPath).scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    state.SetIterationTime(secondsSince(start));
  }
}

void settings(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1);
  gvia::bench::minAndMedian(b, 5);
}

BENCHMARK(BM_ProgramToLoginReady)->Apply(settings);
BENCHMARK(BM_BareQtWindow)->Apply(settings);
BENCHMARK(BM_InProcessToLogin)->Apply(settings);
BENCHMARK(BM_OpenDatabases)->Apply(settings);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) {
    // The baseline's child: a Qt application that draws one window and ends.
    QApplication app(argc, argv);
    QWidget window;
    window.resize(600, 400);
    window.show();
    QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  gvia::setMsgInterceptor({});
  gvia::Database::closeAll();
  return 0;
}
