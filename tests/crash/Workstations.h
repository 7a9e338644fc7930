#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace gvia::test {

// Workstations of one office, each a program of its own (the crash worker) over the same data
// folder, let go together: each is started and set up first (it says "ready"), and only once
// every one is, all of them start their work at one moment. A busy machine may take seconds to
// start a program; started one after the other, the first could be done before the second
// begins, and the two would never meet.
class Workstations {
 public:
  // One workstation per argument list; `root` is the data folder.
  void start(const QString& root, const QList<QStringList>& works) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("GVIA_WORKER_WAIT_FOR_GO"), QStringLiteral("1"));
    for (const QStringList& args : works) {
      auto worker = std::make_unique<QProcess>();
      worker->setProcessEnvironment(env);
      worker->start(QStringLiteral(GVIA_CRASH_WORKER), QStringList{root} + args);
      ASSERT_TRUE(worker->waitForStarted(30000));
      workers_.push_back(std::move(worker));
    }
    for (const auto& worker : workers_) {
      while (!worker->canReadLine()) ASSERT_TRUE(worker->waitForReadyRead(60000)) << "a workstation never got ready";
      ASSERT_EQ(worker->readLine().trimmed(), QByteArray("ready"));
    }
    for (const auto& worker : workers_) {
      worker->write("go\n");
      worker->waitForBytesWritten(10000);
    }
  }
  // Waits for every workstation to end; what each said, in the order they were started.
  QStringList finish() {
    QStringList said;
    for (const auto& worker : workers_) {
      EXPECT_TRUE(worker->waitForFinished(180000));
      said << QString::fromUtf8(worker->readAllStandardOutput() + worker->readAllStandardError());
    }
    return said;
  }
  int exitCode(int i) const { return workers_.at(std::size_t(i))->exitCode(); }
  // How many ended with the code.
  int ended(int code) const {
    int n = 0;
    for (const auto& worker : workers_) n += worker->exitCode() == code;
    return n;
  }

 private:
  std::vector<std::unique_ptr<QProcess>> workers_;
};

}  // namespace gvia::test
