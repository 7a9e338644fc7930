#pragma once

#include <QString>

#include "core/data/ActionMeanings.h"
#include "core/data/Recordset.h"

// What the code pickers read: a code table's rows in the order of one of its indexes, the
// search of a row at or after a typed key, and the action list of a file type with the values
// a choice of an action code hands over.

namespace gvia {

// The search key of a picker's code box: padded "00" when the picker pads (a lone "5" is
// "05"), the text unchanged otherwise or when it is no number.
QString pickerSearchKey(const QString& text, bool pad);

// The rows of a code table in the order of its index ("CODE" or "NAME"), ties by row id, as
// the index's seeks walk them; the row id is the column "rowid".
Recordset OpenPickerList(const QString& path, const QString& table, const QString& indexName);

// The position in the list of the first row whose indexed value is equal to or follows the key
// (found by a seek on the index), or -1 when the key follows every value.
int FindAtOrAfter(const QString& path, const QString& table, const QString& indexName, const QString& key,
                  const Recordset& list);
// The same for an index of several columns, a value for each leading column.
int FindAtOrAfter(const QString& path, const QString& table, const QString& indexName,
                  const QVariantList& keys, const Recordset& list);

// The action list of a file type in code or name order; the one value bound is the type.
QString ActionListSql(bool byName);
// The row of the exact code (the typed text padded "000"), or -1.
int FindActionCode(const Recordset& list, const QString& typed);
// The first row, in the list's order, whose name equals or follows the text, or -1.
int FindActionName(const Recordset& list, const QString& typed);

// What a choice of an action code hands over.
struct ActionChoice {
  QString code;  // padded "000"
  QString name;
  QString autoScom;         // the automatic sum in plain form, empty when none
  QString hovaZcot;         // "ח", "ז" or empty
  QString hovaZcotCaption;  // "חובה", "זכות" or empty
  QString hatakh;
};
ActionChoice actionChoiceOf(const Recordset& list);

}  // namespace gvia
