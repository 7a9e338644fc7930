/*
 * Translates between ordinary action codes, bank codes and the lists they are kept in, working on
 * text alone without touching a database. ActionListType and ActionListTypeSql state one rule
 * twice, for a value and for a query, and must be changed together. ActionMeaningCondition turns
 * the codes from ActionCodesOfMeaning into SQL, and these in turn rest on the table in
 * SwitchPeolaToBank.
 */
#include "core/data/ActionMeanings.h"

#include <QHash>

#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

const QStringList& hatakhPeola() {
  static const QStringList classes{u"s0"_s, u"s1"_s,  u"s2"_s,  u"ag"_s,  u"hz"_s, u"ts"_s,
                                   u"tl"_s, u"tal"_s, u"tas"_s, u"tap"_s, u"tah"_s};
  return classes;
}

std::optional<QString> ActionClassOf(const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty()) return u""_s;
  // The list's own spelling is returned, not the typed one, so " TAL" comes back as "tal".
  for (const QString& c : hatakhPeola())
    if (c.compare(text, Qt::CaseInsensitive) == 0) return c;
  return std::nullopt;
}

QString ActionListType(const QString& curSogTik) {
  const double type = leadingValue(curSogTik);
  return type >= 1 && type <= 7 ? u"01"_s : curSogTik;
}

QString ActionListTypeSql(const QString& sogTikColumn) {
  // The one argument fills both places of %1. It becomes part of the SQL text, so it must be a
  // column name and not a value.
  return u"(CASE WHEN CAST(%1 AS INTEGER) BETWEEN 1 AND 7 THEN '01' ELSE %1 END)"_s.arg(sogTikColumn);
}

QString SwitchPeolaToBank(const QString& code) {
  // The table cannot be read backwards: 041 and 042 both give 271, and 087, 088, 089 and 091 all
  // give 190.
  static const QHash<QString, QString> table{
      {u"013"_s, u"051"_s}, {u"019"_s, u"201"_s}, {u"020"_s, u"102"_s}, {u"021"_s, u"202"_s},
      {u"022"_s, u"210"_s}, {u"023"_s, u"212"_s}, {u"024"_s, u"110"_s}, {u"025"_s, u"211"_s},
      {u"026"_s, u"288"_s}, {u"028"_s, u"289"_s}, {u"029"_s, u"290"_s}, {u"030"_s, u"222"_s},
      {u"031"_s, u"217"_s}, {u"032"_s, u"218"_s}, {u"033"_s, u"258"_s}, {u"035"_s, u"231"_s},
      {u"036"_s, u"268"_s}, {u"039"_s, u"255"_s}, {u"041"_s, u"271"_s}, {u"042"_s, u"271"_s},
      {u"043"_s, u"280"_s}, {u"045"_s, u"265"_s}, {u"046"_s, u"234"_s}, {u"049"_s, u"245"_s},
      {u"050"_s, u"228"_s}, {u"056"_s, u"230"_s}, {u"057"_s, u"226"_s}, {u"058"_s, u"131"_s},
      {u"063"_s, u"256"_s}, {u"080"_s, u"275"_s}, {u"090"_s, u"275"_s}, {u"083"_s, u"315"_s},
      {u"084"_s, u"316"_s}, {u"085"_s, u"276"_s}, {u"086"_s, u"313"_s}, {u"087"_s, u"190"_s},
      {u"088"_s, u"190"_s}, {u"089"_s, u"190"_s}, {u"091"_s, u"190"_s}, {u"082"_s, u"317"_s},
      {u"092"_s, u"318"_s}, {u"093"_s, u"319"_s}, {u"099"_s, u"320"_s}};
  return table.value(code, u"051"_s);
}

QStringList ActionCodesOfMeaning(const QString& sogTik, const QString& ordinaryCode) {
  QStringList codes{ordinaryCode};
  if (sogTik.trimmed() == u"77"_s) {
    const QString bank = SwitchPeolaToBank(ordinaryCode);
    // For type 77, "080" yields "080" and "275", while "013" yields only itself, because its bank
    // code is the catch-all "051".
    if (bank != u"051"_s && !codes.contains(bank)) codes << bank;
  }
  return codes;
}

ActionCodeCondition ActionMeaningCondition(const QString& column, const QString& sogTik,
                                           const QString& ordinaryCode) {
  ActionCodeCondition c;
  QStringList marks;
  // Each code adds one placeholder and one value in the same order. The ordinary code is always
  // present, so the IN list is never empty: "080" on a bank file gives "IN (?, ?)" with 080 and
  // 275.
  for (const QString& code : ActionCodesOfMeaning(sogTik, ordinaryCode)) {
    marks << u"?"_s;
    c.params << code;
  }
  c.sql = u"%1 IN (%2)"_s.arg(column, marks.join(u", "_s));
  return c;
}

}  // namespace gvia
