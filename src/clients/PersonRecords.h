#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>
#include <utility>

#include "core/data/Recordset.h"

// The office's people who are not parties of one file: clients and phone-book contacts
// (LAKOH, told apart by Simon2: "1" contact, any other mark or none a client) and
// lawyers (ADVOCATE). Both tables are keyed by NUM, six digits with leading zeros. Every value
// is bound; table names come from the program.

namespace gvia {

inline const QString kLakohTable = QStringLiteral("LAKOH");
inline const QString kAdvocateTable = QStringLiteral("ADVOCATE");

// A typed person number in its stored form, "000000" when it holds no digits.
QString personNum(const QString& typed);

// The next client number: the highest NUM among clients (every row but the contacts, Simon2
// "1") plus one, "000001" when there is none. Contacts do not take part.
QString NextLakohNum(const QString& path);
// The next contact number: the highest contact NUM plus one, "900001" when there is none.
QString NextContactNum(const QString& path);
// The number after the last NUM of the table in key order ("000001" on an empty table): every
// new lawyer.
QString NextNumInKeyOrder(const QString& path, const QString& table);

// The person row of the number, or nullopt.
std::optional<Recordset> ReadPerson(const QString& path, const QString& table, const QString& num);
bool PersonExists(const QString& path, const QString& table, const QString& num);

// The fields an entry form writes, in its order.
using PersonValues = QList<std::pair<QString, QVariant>>;

enum class PersonSave { Added, Updated, NotFound, NumberTaken };
// Adds the person (the number must be free: a number another workstation saved first is
// NumberTaken and nothing is written) or updates the row of the number (NotFound when it is
// gone). With asRead (the person as a window read it, by column) the update writes only while
// the row still holds that: a person deleted or changed meanwhile at another workstation is
// refused (err::RecordDeleted) and nothing is written. One transaction, the row locked from the
// start of the write to its save.
PersonSave SavePerson(const QString& path, const QString& table, bool add, const QString& num,
                      const PersonValues& values, const QVariantMap& asRead = {});
enum class PersonDelete { Deleted, NotFound, HasFiles };
// Deletes the row of the number in one transaction; NotFound when there is none, HasFiles (and
// nothing deleted) while internal files name the person, as their client or their lawyer
// (PersonHasFiles), so that no file is left pointing at nobody. With asRead, only while the row
// still holds it, refused as above otherwise.
PersonDelete DeletePerson(const QString& path, const QString& table, const QString& num,
                          const QVariantMap& asRead = {});

// Whether the register names the person: a client (LAKOH) as the files' client, a lawyer
// (ADVOCATE) as a file's lawyer, a debtor's own lawyer, the lawyer of a diary entry or the
// office's lawyer.
bool PersonHasFiles(const QString& path, const QString& table, const QString& num);
// A paper that prints its file's lawyer's bar licence (LawyerLicence: the execution requests'
// "מס' רשיון עו\"ד", the request forms' "מ.ר.") names who asks, so it is refused (GviaError,
// thrown) for a file whose lawyer (FileLawyerRow) the lawyers list lacks, and for one whose lawyer
// keeps no licence; the Hebrew text names the file, the lawyer and where to mend it (the file's
// lawyer box, the lawyers window "עורכי דין"), `notMade` saying what was not produced and why.
// The office's lawyer whose row keeps none prints the office's licence and passes while the
// office has one. A file number the register lacks passes: its callers refuse it first.
void RequireFileLawyerLicence(const QString& path, const QString& tikNum, const QString& notMade);
// A paper signed in its file's lawyer's name alone: refused as above for a file whose lawyer the
// lawyers list lacks; a lawyer without a licence passes.
void RequireFileLawyer(const QString& path, const QString& tikNum, const QString& notMade);
// The kind of a LAKOH row for the entry form: 1 for a contact, 0 otherwise (Null included).
int LakohKindOf(const Recordset& row);

// "LNAME FNAME", a missing part taken as empty.
QString PersonName(const Recordset& row);
// "NUM - LNAME FNAME": the client caption of the client reports.
QString PersonCaption(const Recordset& row);

}  // namespace gvia
