#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/context/AppContext.h"

// Code and person lookups that need no window: the name of a code or a person number, the
// rows a combo box lists, and the row a code dialog adds for a code a lookup missed. Table
// and index names come from the program; typed codes and numbers are always bound values.

namespace gvia {

// A typed code in its stored form: a number written with the pattern ("5" with "00" gives
// "05"); a text that is not a number (an untouched box of blanks) stays as it is.
QString codeKey(const QString& text, const QString& pattern = QStringLiteral("00"));

// A condition that an identity number column equals a typed one, its leading zeros aside: as
// stored, or both read as nine digits ("12345678" finds "012345678" and the other way round).
// Its two values are IdEqualsParams of the typed text.
QString IdEqualsSql(const QString& column);
QVariantList IdEqualsParams(const QString& typed);
// The same rule on two texts.
bool SameId(const QString& stored, const QString& typed);

// The name of a code found "=" by the named index: nullopt when the table has no such code,
// the empty text when its name is Null.
std::optional<QString> FindCodeName(const QString& path, const QString& table, const QString& indexName,
                                    const QString& code);
// The name of a person number ("LNAME FNAME", a Null part empty), nullopt when not found.
std::optional<QString> FindPersonName(const QString& path, const QString& table, const QString& indexName,
                                      const QString& number);

// The name of a code by the index CODE, the code taken unchanged; empty when not found.
QString SeekCodeName(const QString& path, const QString& table, const QString& code);
// The name of a code by its CODE field; empty when there is no row or no name.
QString GetCodeName(const QString& path, const QString& table, const QString& code);
// The name of an action code of a file type's list (index SogTik_PeolaNum); empty when none.
QString GetPeolaNameBySogTik(const QString& path, const QString& table, const QString& sogTik,
                             const QString& code);

// The names of a code table in code order, rows without a name left out.
QStringList CodeNames(const QString& path, const QString& table);
// The workstation codes in order.
QStringList AimdaCodes(const QString& path);
// The first item whose leading `length` characters equal the code, or -1.
int IndexOfItemByCode(const QStringList& items, const QString& code, int length = 2);

}  // namespace gvia
