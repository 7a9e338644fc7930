#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace gvia {

// The bank's own codes for what the office's register holds, and two look-ups in the register.

// The bank's status of a file or debtor for the internal status index 0 to 7 ("פעיל" to
// "אחר"); the empty text for any other index.
QString TergumStatus(int index);
// The bank's action code for an internal action code; "049" for every code it has no
// counterpart for (the empty code included). Codes compare as exact text.
QString TergumPeola(const QString& code);
// The bank's movement code for the action code of a money movement; empty for any other.
QString TergumTnuaKaspet(const QString& code);
// The bank movement code of an action: its code's own (TergumTnuaKaspet), or for a code the
// bank does not list, that of the class of its code: a payment ("ts") as a payment (080's), a fee
// or expense ("hz", "ag") as expenses (086's), an attorney fee ("s1", "s2") as the attorney fee
// (028's); empty for any other.
QString TergumTnuaKaspetOf(const QString& code, const QString& hatakh);

// A number typed with separators as the bank's numeric fields take it: the dashes (an en dash
// or a minus sign among them), slashes, dots and blanks between its digits left out
// ("12-345678" is 12345678), as DigitsOfSeparatedNumber takes them for every sender, and a
// backslash or other blank besides; nothing is cut.
QString HapNumberDigits(const QString& text);

// An identity number as the bank's nine places take it, never cut into another number:
// trimmed; one written with separators ("12-345678") as its digits; a number of more digits
// whose extra leading digits are zeros as its last nine. nullopt when it still does not fit.
std::optional<QString> BankIdentity(const QString& stored);

// The identity number of the debtor `debtor` of the internal file `tikNum` as the bank takes it
// (BankIdentity; one that does not fit as stored, for the send's check to name), or "0" when
// there is no such debtor or it has no identity number.
QString GetHiavId(const QString& mainPath, const QString& tikNum, const QString& debtor);

// Whether an execution-office file number belongs to an internal file of the client. Any
// text is looked up safely; answers are kept for the life of the object (one send).
class ClientFileLookup {
 public:
  ClientFileLookup(QString mainPath, QString lakohNum);
  bool TikHozlpToLakohBank(const QString& tikHozlp);

 private:
  QString mainPath_;
  QString lakohNum_;
  QHash<QString, bool> known_;
};

}  // namespace gvia
