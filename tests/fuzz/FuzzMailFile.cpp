// A mail file of the Execution Office as a whole, as the intake reads it: its name checked as a
// mail file's name, its start and end records, the filter by the creditors' identity numbers,
// every line filed into the office's communication database and the file recorded as taken in.
// The input's first line is the file's name, the rest its bytes; each input starts from the
// same new office.
#include <QDate>

#include "FuzzSupport.h"
#include "comm/mail/MailFile.h"
#include "core/context/AppContext.h"
#include "core/data/Database.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  gvia::fuzz::office();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray input = gvia::fuzz::bytes(data, size);
  const qsizetype end = input.indexOf('\n');
  QString name = QString::fromLatin1(input.left(end < 0 ? 0 : qMin<qsizetype>(end, 40))).trimmed();
  name.remove(u'/').remove(QChar(0));
  if (name.isEmpty() || name == u"." || name == u"..") name = QStringLiteral("12345001.H12");
  // The first byte of the name chooses whether the office filters the mail by its creditors.
  const bool filter = (name.at(0).unicode() & 1) != 0;
  gvia::Database::open(gvia::ctx().paths.KontMdbPath)
      .exec(QStringLiteral("INSERT INTO INFORM (OD_NUM, BYIDLIST, DO_DEL_TIKIM) VALUES ('12345', ?, ?)"),
            {filter, filter});
  // Keep-out holds only while the list names the office's files.
  if (filter)
    gvia::Database::open(gvia::ctx().paths.KontMdbPath)
        .exec(QStringLiteral("INSERT INTO IDLIST (ID) VALUES ('012345678')"));
  const QString path = gvia::fuzz::office().write(QStringLiteral("rcv/") + name, input.mid(end + 1));
  (void)gvia::ReadMailFile(path, QDate(2024, 1, 1));
  gvia::fuzz::office().restore();
  return 0;
}
