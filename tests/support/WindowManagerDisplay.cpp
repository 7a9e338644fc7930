/*
 * Gives a test a private X server with a window manager and runs the test there in a second
 * process. The test calls `ranCurrentTestOnIt`, which starts the server and then the manager,
 * launches this same program filtered to the current test, and turns the child's outcome into its
 * own. In the child the platform is X11, so the same call returns false and the test body goes on,
 * using the X tools on the inherited display. The processes end with the object, so it must
 * outlive the child run.
 */
#include "WindowManagerDisplay.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <unistd.h>

#include <gtest/gtest.h>

namespace gvia::test {

namespace {

using namespace Qt::StringLiterals;

// An empty `home` leaves the XDG folders as the machine has them; only the window manager is given
// folders of its own.
QProcessEnvironment environmentOn(const QString& display, const QString& home) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"DISPLAY"_s, display);
  // openbox reads its settings and writes its state under the home folders: the package's own
  // settings, whatever the machine's user has.
  if (!home.isEmpty()) {
    env.insert(u"XDG_CONFIG_HOME"_s, home + u"/config"_s);
    env.insert(u"XDG_CACHE_HOME"_s, home + u"/cache"_s);
    env.insert(u"XDG_DATA_HOME"_s, home + u"/data"_s);
  }
  return env;
}

// Runs an X tool on a display and waits for it a few seconds; its output, or nothing.
QString runTool(const QString& display, const QString& program, const QStringList& arguments) {
  QProcess p;
  p.setProcessEnvironment(environmentOn(display, {}));
  p.start(program, arguments);
  // A tool that hangs is killed after 10 seconds. A timeout, a failing exit and a tool that
  // printed nothing all look the same to the caller: an empty string.
  if (!p.waitForFinished(10000)) {
    p.kill();
    p.waitForFinished(1000);
    return {};
  }
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// Waits up to the time given until the check holds; false when the process died first.
template <class Check>
bool waitUntil(Check check, const QProcess& process, int milliseconds) {
  const QDeadlineTimer deadline(milliseconds);
  while (!deadline.hasExpired()) {
    if (check()) return true;
    if (process.state() == QProcess::NotRunning) return false;
    QThread::msleep(50);
  }
  // One last look, so a condition met during the final sleep still counts. The check's own time is
  // not cut short, so a slow tool can stretch the wait past the limit.
  return check();
}

// Asks the process to quit first and kills it only after 3 seconds. The pointer is left null, so a
// second call does nothing.
void end(std::unique_ptr<QProcess>& process) {
  if (!process) return;
  process->terminate();
  if (!process->waitForFinished(3000)) {
    process->kill();
    process->waitForFinished(3000);
  }
  process.reset();
}

}  // namespace

WindowManagerDisplay::~WindowManagerDisplay() { stop(); }

void WindowManagerDisplay::stop() {
  // The manager is a client of the server, so it goes first, while its display still exists.
  end(manager_);
  end(server_);
}

bool WindowManagerDisplay::start() {
  for (const QString& program : {u"Xvfb"_s, u"openbox"_s, u"xprop"_s, u"xdotool"_s})
    if (QStandardPaths::findExecutable(program).isEmpty()) {
      error_ = program + u" is not installed (scripts/deps.sh installs it)"_s;
      return false;
    }
  // A display number no other server holds; another test may take the same one at the same
  // moment, and the next is tried then.
  for (int tries = 0, number = 100 + getpid() % 800; tries < 20; ++tries, ++number) {
    // A lock file or a socket marks a number as taken, and skipping it uses up a try. Process
    // 12345 begins at 100 + 345 = 445 and gives up after 464.
    if (QFile::exists(u"/tmp/.X%1-lock"_s.arg(number)) || QFile::exists(u"/tmp/.X11-unix/X%1"_s.arg(number)))
      continue;
    const QString display = u":%1"_s.arg(number);
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->start(u"Xvfb"_s, {display, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
    // A program that cannot be launched at all would fail on the next number too, so this ends the
    // search.
    if (!server_->waitForStarted(5000)) {
      error_ = u"Xvfb does not start"_s;
      server_.reset();
      return false;
    }
    // A started Xvfb may not accept connections yet; an answer from xprop about the root window
    // shows that it does.
    if (waitUntil([&] { return !runTool(display, u"xprop"_s, {u"-root"_s, u"-len"_s, u"1"_s}).isEmpty(); },
                  *server_, 15000)) {
      display_ = display;
      break;
    }
    end(server_);
  }
  if (display_.isEmpty()) {
    error_ = u"no display could be started with Xvfb"_s;
    return false;
  }
  manager_ = std::make_unique<QProcess>();
  manager_->setProcessEnvironment(environmentOn(display_, home_.path()));
  manager_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
  manager_->start(u"openbox"_s, {u"--sm-disable"_s});
  // The window manager runs once it has named itself on the root window.
  const bool running = manager_->waitForStarted(5000) &&
                       waitUntil([&] {
                         // xprop also prints a line when the property is not set, so the text is
                         // searched for a window id instead of merely being non-empty.
                         return runTool(display_, u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s})
                             .contains(u"window id"_s);
                       },
                                 *manager_, 15000);
  if (!running) {
    error_ = u"openbox does not start on "_s + display_;
    stop();
    return false;
  }
  return true;
}

WindowManagerDisplay::Run WindowManagerDisplay::runTestOnIt(const QString& testName, int seconds) const {
  QProcess child;
  QProcessEnvironment env = environmentOn(display_, {});
  // This makes `onX11` true in the child; without it the child would start a display and a child
  // of its own.
  env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter="_s + testName});
  Run run;
  if (!child.waitForFinished(seconds * 1000)) {
    child.kill();
    child.waitForFinished(3000);
    run.output = QString::fromLocal8Bit(child.readAll()) + u"\n(ended after %1 s)"_s.arg(seconds);
    return run;
  }
  run.output = QString::fromLocal8Bit(child.readAll());
  // A zero exit code is not enough: a run whose filter matched nothing, or whose test was skipped,
  // also ends with 0. The output must therefore name one passed test and no skipped one.
  run.passed = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0 &&
               run.output.contains(u"[  PASSED  ] 1 test"_s) && !run.output.contains(u"[  SKIPPED ]"_s);
  return run;
}

bool WindowManagerDisplay::ranCurrentTestOnIt() {
  if (onX11()) return false;
  WindowManagerDisplay display;
  if (!display.start()) {
    // GTEST_SKIP returns from the function it stands in with no value, which a bool function
    // cannot do; the lambda takes that return.
    [&] { GTEST_SKIP() << "no X display with a window manager: " << display.error().toStdString(); }();
    return true;
  }
  const auto* self = ::testing::UnitTest::GetInstance()->current_test_info();
  const Run run = display.runTestOnIt(QString::fromLatin1(self->test_suite_name()) + u"."_s + self->name());
  EXPECT_TRUE(run.passed) << "on " << display.name().toStdString() << ":\n" << run.output.toStdString();
  return true;
}

bool WindowManagerDisplay::onX11() { return QGuiApplication::platformName() == u"xcb"_s; }

QString WindowManagerDisplay::tool(const QString& program, const QStringList& arguments) {
  // DISPLAY is the one `runTestOnIt` put into this process's environment.
  return runTool(qEnvironmentVariable("DISPLAY"), program, arguments);
}

QList<quint64> WindowManagerDisplay::windowIds(const QString& propertyOutput) {
  QList<quint64> ids;
  // Reading starts at the marker, so hex digits in the property's name are not taken for ids.
  // "window id # 0x1a, 0x2b" gives 26 and 43; output without the marker gives an empty list.
  const qsizetype at = propertyOutput.indexOf(u"window id #"_s);
  if (at < 0) return ids;
  static const QRegularExpression id(u"0x[0-9a-fA-F]+"_s);
  for (auto m = id.globalMatch(propertyOutput.mid(at)); m.hasNext();)
    ids << m.next().captured().toULongLong(nullptr, 16);
  return ids;
}

}  // namespace gvia::test
