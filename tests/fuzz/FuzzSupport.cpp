#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>

#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"

namespace gvia::fuzz {

void startApplication() {
  static int argc = 1;
  static char name[] = "gvia-fuzz";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication app(argc, argv);
}

namespace {

// Copies every folder and file under `from` to the same place under `to`.
void copyTree(const QString& from, const QString& to) {
  QDir().mkpath(to);
  QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString source = it.next();
    const QString target = to + source.mid(from.size());
    if (it.fileInfo().isDir()) {
      QDir().mkpath(target);
    } else {
      QDir().mkpath(QFileInfo(target).absolutePath());
      QFile::remove(target);
      QFile::copy(source, target);
    }
  }
}

}  // namespace

Office::Office() : context_(std::make_unique<ScopedContext>()) {
  // Throw-away databases: a commit need not wait for the disk.
  Database::setDurable(false);
  Paths& paths = (*context_)->paths;
  data_ = dir_.filePath(QStringLiteral("data"));
  kept_ = dir_.filePath(QStringLiteral("kept"));
  paths.SetDataPaths(data_ + QStringLiteral("/"));
  paths.WorkstationFolder = dir_.filePath(QStringLiteral("ws"));
  paths.LocalMdbPath = paths.WorkstationFolder + QStringLiteral("/LOCAL.db");
  QDir().mkpath(paths.DocumentsPath);
  QDir().mkpath(paths.KontDirPath);
  QDir().mkpath(paths.WorkstationFolder);
  BuildLocalTables();
  CreateNewOffice();
  Database::closeAll();
  copyTree(data_, kept_);
}

Office::~Office() { Database::closeAll(); }

void Office::restore() {
  Database::closeAll();
  // Whatever an input left in the office's folders goes; the new office comes back.
  QDir(data_).removeRecursively();
  copyTree(kept_, data_);
}

QString Office::write(const QString& name, const QByteArray& bytes) const {
  const QString path = file(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
  return path;
}

Office& office() {
  static Office one;  // its folder goes when the fuzzer exits
  return one;
}

}  // namespace gvia::fuzz
