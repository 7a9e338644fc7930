// The lines of a mail file appended to the Bank Hapoalim data file: every line is picked by its
// record type and file number and rewritten with the sender's prefix, whatever its bytes. Every
// line written must be exactly 300 characters and its line end.
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "FuzzSupport.h"
#include "bank/hapoalim/HapoalimLayout.h"

namespace {

QString mailPath;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  static QTemporaryDir dir;
  mailPath = dir.filePath(QStringLiteral("01234001.H01"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QFile file(mailPath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
  file.write(gvia::fuzz::bytes(data, size));
  file.close();
  const gvia::HapSender sender{QStringLiteral("00123"), QStringLiteral("01234"), QStringLiteral("123456789"),
                               QStringLiteral("07")};
  QBuffer out;
  out.open(QIODevice::WriteOnly);
  // Every file number belongs to the client, so every line that passes the type rules is written.
  const int lines = gvia::FillHakFileToTxtFile(mailPath, sender, [](const QString&) { return true; }, out);
  if (out.data().size() != qsizetype(lines) * 302) std::abort();
  return 0;
}
