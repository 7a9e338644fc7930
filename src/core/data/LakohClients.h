#pragma once

#include <QString>
#include <optional>

// The office's clients among the rows of LAKOH, which holds the phone book's contacts too
// (Simon2 "1"). Every road that lists a client, numbers one or gives a file its client asks
// here, so that a contact is never taken for a client and a client row without its mark (an
// import's, an older register's) is never left out.

namespace gvia {

// The condition that keeps the clients among the LAKOH rows (of the alias given, if any):
// every row that is not a phone-book contact, a row without the mark included, as the client
// numbering and the entry form count it.
QString LakohClientSql(const QString& alias = {});
// The name ("LNAME FNAME") of the client of the number, or nullopt when no client has it: a
// phone-book contact of that number is no client.
std::optional<QString> FindClientName(const QString& path, const QString& num);

}  // namespace gvia
