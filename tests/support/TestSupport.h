#pragma once

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QStringList>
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

// What an office's stored data keeps whatever was written into it: every reader relies on it, so
// a row that breaks a rule is one some list, card or figure will miss or miscount.
enum class DataRule {
  ActionList,      // an action's code stands in the action list its file's type reads
  PrincipalTable,  // a principal row stands in the table its file's type keeps its debt in
  OneNumber,       // no two rows of one file (no two files, no two clients) share a number
  NumberForm,      // numbers and codes in their one stored form: "000001", "01", "00001"
  KnownFile,       // a row that names a file names one the register holds
  KnownParty,      // a debtor an action names is a debtor of its file
  IdentityForm,    // identity numbers stored trimmed (TrimmedIdentity)
  PostalForm,      // postal codes stored as the postal list holds them: seven digits, or none
  DateForm,        // dates as ISO text, or none
  MoneyForm,       // sums to the agora
};
const char* dataRuleName(DataRule rule);

// The rows of the office's databases (as the context's paths name them) that break a rule, one
// line each, rules in `allowed` left out.
QStringList officeDataFaults(const QList<DataRule>& allowed = {});
// Fails the running test with the rows officeDataFaults names. Fixtures that build an office of
// their own (an older office a fix or a repair mends) call it at their end, as OfficeTest does.
void expectOfficeDataHolds(const QList<DataRule>& allowed = {});

// A new, empty office under the test's folder ("data/"), made by CreateNewOffice, with the
// context's paths pointing at it, its documents folder, and the workstation folder "ws"
// (LOCAL.db's folder, where working files go); shortcuts write rows into its databases.
// At its end the office's data is checked against every DataRule: the test fails with the rows that
// break one.
class OfficeTest : public TempDirTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A test that plants rows breaking a rule on purpose (an older office that a repair or an
  // import mends, a row a reader must survive) leaves that rule out of the check at its end,
  // saying why.
  void allowInData(DataRule rule, const char* why);
  QString mainDb() { return context().paths.MainMdbPath; }
  QString workingFolder() const { return path(QStringLiteral("ws")); }
  void mainSql(const QString& sql, const QVariantList& params = {});
  void kontSql(const QString& sql, const QVariantList& params = {});

 private:
  QList<DataRule> allowed_;
};

// Runs a statement as another workstation does: through a connection of its own to the file,
// apart from the program's. Returns the number of rows it changed.
int otherStation(const QString& dbPath, const QString& sql, const QVariantList& params = {});

// Creates an empty database file at the path and runs the statements on it.
void makeDatabase(const QString& path, const QStringList& statements = {});

// Adds to the database a table BULK of about `mib` MiB of rows that differ from one another
// (no two MiB of the file alike), the size of a working office's database.
void growDatabase(const QString& path, int mib);
// The bytes of a file; empty when it cannot be read.
QByteArray bytesOfFile(const QString& path);
// The bytes of a snapshot of the database as it stands (VACUUM INTO), which a backup's copy of
// an unchanged database equals byte for byte.
QByteArray snapshotBytes(const QString& path);

// Into the index database: a monthly index from January of `from` to December of `to` that
// rises every month (100 + `perYear` a year + the month), and a row for each year of interest
// linked to the index at `percent` percent.
void fillRisingIndex(const QString& madadDb, int from, int to, double perYear, int percent = 4);

// The administrator code that every office once shared and that now opens nothing, built from
// its digits so that it stands nowhere in the sources in clear. It checks itself against the
// hash it was kept as, so a test of its refusal tries the real code.
QString oldSharedAdminCode();

}  // namespace gvia::test
