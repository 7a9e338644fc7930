/*
 * Turns the office register's values into the form the bank's records take: fixed tables translate
 * status, action and movement codes, and text rules reduce typed numbers and identity numbers to
 * what the fields hold. The gathering calls these while it fills the staging rows. Two look-ups
 * read the main database: a debtor's identity number, which passes through the same identity rule
 * as the debtor's own record, and whether a file number belongs to the client, which remembers its
 * answers.
 */
#include "bank/hapoalim/HapoalimCodes.h"

#include <algorithm>

#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/text/TextHelpers.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString TergumStatus(int index) {
  // The position is the internal index, so the order matters: index 3 gives "01".
  static const char* const codes[] = {"00", "10", "02", "01", "04", "03", "07", "09"};
  return index >= 0 && index < 8 ? QString::fromLatin1(codes[index]) : QString();
}

QString TergumPeola(const QString& code) {
  // Translate a code once only, as some results are keys too: "043" gives "042", which translated
  // again would give "060".
  static const QHash<QString, QString> codes{
      {u"009"_s, u"011"_s}, {u"013"_s, u"001"_s}, {u"020"_s, u"009"_s}, {u"021"_s, u"008"_s},
      {u"022"_s, u"012"_s}, {u"026"_s, u"033"_s}, {u"027"_s, u"034"_s}, {u"030"_s, u"035"_s},
      {u"031"_s, u"017"_s}, {u"032"_s, u"023"_s}, {u"036"_s, u"016"_s}, {u"040"_s, u"043"_s},
      {u"042"_s, u"060"_s}, {u"043"_s, u"042"_s}, {u"044"_s, u"014"_s}, {u"045"_s, u"013"_s},
      {u"046"_s, u"015"_s}, {u"049"_s, u"025"_s}, {u"056"_s, u"021"_s}, {u"057"_s, u"041"_s},
      {u"059"_s, u"049"_s}, {u"063"_s, u"024"_s}, {u"064"_s, u"022"_s}};
  return codes.value(code, u"049"_s);
}

QString TergumTnuaKaspet(const QString& code) {
  // The movements query in HapoalimGather.cpp lists these same 16 keys; a code added here alone is
  // gathered only if its class counts there.
  static const QHash<QString, QString> codes{
      {u"080"_s, u"001"_s}, {u"085"_s, u"002"_s}, {u"087"_s, u"003"_s}, {u"083"_s, u"005"_s},
      {u"031"_s, u"006"_s}, {u"046"_s, u"008"_s}, {u"036"_s, u"009"_s}, {u"028"_s, u"011"_s},
      {u"034"_s, u"012"_s}, {u"056"_s, u"014"_s}, {u"065"_s, u"015"_s}, {u"066"_s, u"016"_s},
      {u"067"_s, u"017"_s}, {u"020"_s, u"018"_s}, {u"068"_s, u"019"_s}, {u"086"_s, u"020"_s}};
  // The empty text for an unlisted code is what sends TergumTnuaKaspetOf on to the class.
  return codes.value(code);
}

QString TergumTnuaKaspetOf(const QString& code, const QString& hatakh) {
  const QString own = TergumTnuaKaspet(code);
  if (!own.isEmpty()) return own;
  // The class decides only now, so a listed code keeps its own movement: "085" of class "ts" stays
  // "002", while an unlisted code of that class becomes "001".
  const QString c = hatakh.trimmed();
  if (c == u"ts"_s) return TergumTnuaKaspet(u"080"_s);
  if (c == u"hz"_s || c == u"ag"_s) return TergumTnuaKaspet(u"086"_s);
  if (c == u"s1"_s || c == u"s2"_s) return TergumTnuaKaspet(u"028"_s);
  return {};
}

QString HapNumberDigits(const QString& text) {
  // A number of digits and separators is its digits by the rule every sender takes (an en dash
  // or a minus sign among them); what that rule keeps as it stands loses the separators the
  // bank's own form has always dropped.
  if (const QString digits = DigitsOfSeparatedNumber(text); digits != text) return digits;
  QString out;
  for (QChar c : text)
    if (c != u'-' && c != u'/' && c != u'.' && c != u'\\' && !c.isSpace()) out.append(c);
  return out;
}

QString GetHiavId(const QString& mainPath, const QString& tikNum, const QString& debtor) {
  // Of duplicate debtor rows the first stored one counts.
  const QVariant id = Database::open(mainPath).scalar(
      u"SELECT ID FROM HIAVIM WHERE TIKNUM = ? AND NUMINTIK = ? ORDER BY rowid LIMIT 1"_s, {tikNum, debtor});
  if (!id.isValid() || id.isNull()) return u"0"_s;
  return BankIdentity(id.toString()).value_or(id.toString());
}

std::optional<QString> BankIdentity(const QString& stored) {
  QString id = DigitsOfSeparatedNumber(TrimmedIdentity(stored));
  // Only surplus zeros go, and only from an all-digit number: "0012345678" becomes "012345678",
  // keeping the zero that fills the ninth place. Empty text passes through as empty, not as
  // nullopt.
  if (std::all_of(id.cbegin(), id.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
    while (id.size() > 9 && id.startsWith(u'0')) id.remove(0, 1);
  if (id.size() > 9) return std::nullopt;
  return id;
}

ClientFileLookup::ClientFileLookup(QString mainPath, QString lakohNum)
    : mainPath_(std::move(mainPath)), lakohNum_(std::move(lakohNum)) {}

bool ClientFileLookup::TikHozlpToLakohBank(const QString& tikHozlp) {
  const auto found = known_.constFind(tikHozlp);
  // A "no" is remembered as well as a "yes", so a file registered later is not noticed by this
  // object.
  if (found != known_.constEnd()) return *found;
  // The query selects a constant, so a valid result means that a row was found.
  const bool belongs = Database::open(mainPath_)
                           .scalar(u"SELECT 1 FROM TIKIM WHERE TIKHOZLP = ? AND LAKOHNUM = ? LIMIT 1"_s,
                                   {tikHozlp, lakohNum_})
                           .isValid();
  known_.insert(tikHozlp, belongs);
  return belongs;
}

}  // namespace gvia
