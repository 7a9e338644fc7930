#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <ostream>

#include "core/context/AppContext.h"

// Failures print QStrings as text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace gvia::test {

// A test with its own temporary folder and a fresh application context; every database
// connection is closed when it ends.
class TempDirTest : public ::testing::Test {
 protected:
  void TearDown() override;
  QString path(const QString& name) const { return dir_.filePath(name); }
  const QTemporaryDir& dir() const { return dir_; }
  AppContext& context() { return *context_; }

 private:
  QTemporaryDir dir_;
  ScopedContext context_;
};

// A new, empty office under the test's folder ("data/"), made by CreateNewOffice, with the
// context's paths pointing at it, its documents folder, and the workstation folder "ws"
// (LOCAL.db's folder, where working files go); shortcuts write rows into its databases.
class OfficeTest : public TempDirTest {
 protected:
  void SetUp() override;
  QString mainDb() { return context().paths.MainMdbPath; }
  QString workingFolder() const { return path(QStringLiteral("ws")); }
  void mainSql(const QString& sql, const QVariantList& params = {});
  void kontSql(const QString& sql, const QVariantList& params = {});
};

// Runs a statement as another workstation does: through a connection of its own to the file,
// apart from the program's. Returns the number of rows it changed.
int otherStation(const QString& dbPath, const QString& sql, const QVariantList& params = {});

// Creates an empty database file at the path and runs the statements on it.
void makeDatabase(const QString& path, const QStringList& statements = {});

// Into the index database: a monthly index from January of `from` to December of `to` that
// rises every month (100 + `perYear` a year + the month), and a row for each year of interest
// linked to the index at `percent` percent.
void fillRisingIndex(const QString& madadDb, int from, int to, double perYear, int percent = 4);

// The administrator code that every office once shared and that now opens nothing, built from
// its digits so that it stands nowhere in the sources in clear. It checks itself against the
// hash it was kept as, so a test of its refusal tries the real code.
QString oldSharedAdminCode();

}  // namespace gvia::test
