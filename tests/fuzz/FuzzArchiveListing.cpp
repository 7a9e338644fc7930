// The archiver's listing of a mail archive from the Execution Office ("arj v"): the member
// names and sizes found in it, and the checks that decide which members are the lawyer's mail files and
// may be taken out.
#include <cstdlib>

#include "FuzzSupport.h"
#include "comm/mail/MailFile.h"
#include "comm/mail/MailIntake.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gvia::fuzz::startApplication();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString listing = QString::fromLocal8Bit(gvia::fuzz::bytes(data, size));
  for (const gvia::ArchiveMember& member : gvia::archiveMembersInListing(listing)) {
    // A size is given as listed, or not at all.
    if (member.size < -1) std::abort();
    // A name taken for a mail file or an archive is exactly the name its parts make again:
    // nothing beyond the ASCII digits, the dot and the kind letter, so it can be no path.
    for (const auto& name : {gvia::parseMailFileName(member.name), gvia::parseMailArchiveName(member.name)}) {
      if (!name) continue;
      const QChar kind = name->fileName.at(9).toUpper();
      if (gvia::mailFileNameOf(name->lawyer, name->mis.toInt(), name->office.toInt(), kind).compare(
              name->fileName, Qt::CaseInsensitive) != 0)
        std::abort();
    }
  }
  return 0;
}
