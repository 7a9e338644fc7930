// Databases of this program's own kind (SQLite) that come from outside the office: the code
// tables' master KONT_TV.db copied into the communication database, another office's database
// that actions are copied from, and another office's communication database that the file
// list is compared with. The input is the database file, read by all three; each input starts
// from the same new office.
#include <QDate>
#include <QFile>

#include "FuzzSupport.h"
#include "comm/files/TikCompare.h"
#include "conversion/CopyPeolot.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "schema/builders/KontTvRefresh.h"

namespace {

template <typename F>
void refused(F read) {
  try {
    read();
  } catch (const gvia::GviaError&) {
    // A database that is damaged, or not of the kind asked for, is refused with a message.
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  gvia::fuzz::office();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = gvia::fuzz::bytes(data, size);
  const gvia::Paths& paths = gvia::ctx().paths;
  {
    QFile master(paths.KontTvMdbPath);
    if (master.open(QIODevice::WriteOnly | QIODevice::Truncate)) master.write(input);
  }
  refused([] { (void)gvia::RefreshKontTvTables(gvia::kontTvTables()); });
  const QString other = gvia::fuzz::office().write(QStringLiteral("other.db"), input);
  refused([&] { (void)gvia::CopyPeolotFromDatabase(other, paths.MainMdbPath, QDate(2000, 1, 1)); });
  gvia::Database::close(other);
  refused([&] { (void)gvia::CompareTikim(other, gvia::CompareOrder::Tik); });
  gvia::fuzz::office().restore();
  return 0;
}
