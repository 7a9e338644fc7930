#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace gvia::test {

// An X display of 1280×800 with a window manager on it, as an office's desktop: Xvfb with
// openbox, for what only a window manager does (which window it keeps in front of which, what a
// click raises). The headless platform the other window tests run on has no stacking.
//
// A test started on the headless platform starts the display and runs itself again there
// (`runTestOnIt`), on Qt's X11 platform; that run checks the windows with `xprop` and clicks them
// with `xdotool`, as a person would, through `tool`.
class WindowManagerDisplay {
 public:
  WindowManagerDisplay() = default;
  ~WindowManagerDisplay();
  WindowManagerDisplay(const WindowManagerDisplay&) = delete;
  WindowManagerDisplay& operator=(const WindowManagerDisplay&) = delete;

  // Starts Xvfb on a free display and openbox on it, and waits until the window manager
  // runs. False, with the reason in `error`, when a program is missing or the display does
  // not start.
  bool start();
  const QString& error() const { return error_; }
  const QString& name() const { return display_; }

  // Runs one test of this test program on the display, on Qt's X11 platform; its output, and
  // whether it ran and passed.
  struct Run {
    bool passed = false;
    QString output;
  };
  Run runTestOnIt(const QString& testName, int seconds = 180) const;

  // For a test that runs under the window manager: on the headless platform, starts the display,
  // runs the current test there and records its result (or the skip, when no display starts),
  // and is true: the test returns. On the display's own run, false: the test goes on.
  static bool ranCurrentTestOnIt();

  // Whether this program runs on an X display (the run that `runTestOnIt` started).
  static bool onX11();
  // Runs an X tool (`xprop`, `xdotool`) on the display this program draws on; its output, or
  // nothing when it failed.
  static QString tool(const QString& program, const QStringList& arguments);
  // The window ids of a property of the root window or of a window ("window id # 0x…, 0x…").
  static QList<quint64> windowIds(const QString& propertyOutput);

 private:
  void stop();

  std::unique_ptr<QProcess> server_, manager_;
  QString display_, error_;
  QTemporaryDir home_;  // the window manager's settings and state, gone with the display
};

}  // namespace gvia::test
