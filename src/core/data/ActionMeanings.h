#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

// The action codes whose meaning the program relies on (the delivery to the debtor, the opening
// of the execution-office file, the payments, the warning letter) are numbered one way in the
// ordinary action lists and another in the bank files' list (type 77): the conversion of a file
// into a bank file renumbers its actions, and the bank's own files come with the bank's numbers.
// Whoever looks for an action by its meaning asks here, so that a bank file is read like any other.

namespace gvia {

// The account classes an action code counts in (SOGPEOLA.Hatakh), in the order the code dialog
// offers them.
const QStringList& hatakhPeola();
// The class of the list that a typed or stored class names, blanks and case aside ("TS " is
// "ts"); empty for none; nullopt for a text that names none of them, which no total would count.
std::optional<QString> ActionClassOf(const QString& typed);

// The file type whose action list (SOGPEOLA.SOG_TIK) a file of the type reads: "01" for the
// types 1 to 7, which share one list, the type itself otherwise (08, 77 and every other).
QString ActionListType(const QString& curSogTik);
// The same list type as an SQL expression over a file-type column, for joining SOGPEOLA on
// its SOG_TIK so that a code kept under several lists is read once.
QString ActionListTypeSql(const QString& sogTikColumn);

// The action code of a bank file for an ordinary action code; "051" (another action) for any
// code not listed. Every money code of the starter list has a bank code of the same mark and class.
QString SwitchPeolaToBank(const QString& code);

// The codes under which a file of the type (TIKIM.Sog_Tik) keeps actions of an ordinary code's
// meaning: the ordinary code itself (the forms and letters write it on any file), and on a bank
// file also the bank's number for it. The bank's "another action" is no meaning of its own and
// is never one of them.
QStringList ActionCodesOfMeaning(const QString& sogTik, const QString& ordinaryCode);

// The same as a condition on a code column, "column IN (?, ...)", with the values to bind.
struct ActionCodeCondition {
  QString sql;
  QVariantList params;
};
ActionCodeCondition ActionMeaningCondition(const QString& column, const QString& sogTik,
                                           const QString& ordinaryCode);

}  // namespace gvia
