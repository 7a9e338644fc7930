#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <chrono>

namespace gvia::test {

// The text a modal window shows: its title, then a message box's text or the window's labels.
inline QString modalWindowText(const QWidget* window) {
  QStringList parts;
  if (!window->windowTitle().isEmpty()) parts << window->windowTitle();
  if (const auto* box = qobject_cast<const QMessageBox*>(window)) {
    parts << box->text();
    if (!box->informativeText().isEmpty()) parts << box->informativeText();
  } else {
    for (const QLabel* label : window->findChildren<QLabel*>())
      if (!label->text().isEmpty()) parts << label->text();
  }
  if (parts.isEmpty()) parts << window->metaObject()->className();
  return parts.join(QStringLiteral(" | "));
}

// A window test never hangs on a modal window that nothing answers: a box the test did not
// expect, or a dialog that refused what the test typed into it and stays open. A test answers
// the windows it expects at once (from a timer, as soon as they stand open); the watchdog looks
// at the active modal window from the event loop that window runs, and one that stays open
// unanswered longer than the limit fails the running test, naming its text, and is closed, so
// that the test goes on to its end. A progress window is left alone: it ends with its task.
// The main of the window tests keeps one for the whole run.
class ModalWatchdog {
 public:
  explicit ModalWatchdog(std::chrono::milliseconds limit) : limit_(limit) {
    timer_.setInterval(50);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
  }
  ModalWatchdog(const ModalWatchdog&) = delete;
  ModalWatchdog& operator=(const ModalWatchdog&) = delete;

  // The limit a run takes from GVIA_TEST_MODAL_LIMIT_MS, else `fallback`.
  static std::chrono::milliseconds limitFromEnvironment(std::chrono::milliseconds fallback) {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("GVIA_TEST_MODAL_LIMIT_MS", &ok);
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : fallback;
  }

 private:
  void look() {
    QWidget* const modal = QApplication::activeModalWidget();
    if (modal != watched_) {
      watched_ = modal;
      since_.start();
      return;
    }
    if (!modal || qobject_cast<QProgressDialog*>(modal) || since_.elapsed() < limit_.count()) return;
    ADD_FAILURE() << "A modal window stood open unanswered for "
                  << QString::number(since_.elapsed() / 1000.0, 'f', 1).toStdString()
                  << " s and was closed: " << modalWindowText(modal).toStdString();
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->done(QDialog::Rejected);
    else
      modal->close();
    // A window that would not close is hidden, which ends its modal state; the next window
    // open is timed afresh.
    if (modal->isVisible()) modal->hide();
    watched_ = nullptr;
  }

  const std::chrono::milliseconds limit_;
  QTimer timer_;
  QPointer<QWidget> watched_;
  QElapsedTimer since_;
};

}  // namespace gvia::test
