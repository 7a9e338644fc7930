/*
 * Supplies the code pickers with ordered rows and turns typed text into a position in them.
 * OpenPickerList sorts by an index's columns and FindAtOrAfter seeks on the same index, so both
 * must be given the same table and index name. The row id links the two: the seek yields an id,
 * which is then looked for in the loaded list. Action codes are searched in the loaded rows
 * directly.
 */
#include "reference/CodePickers.h"

#include "core/data/DataAccess.h"
#include "core/data/IndexedTable.h"
#include "core/input/CodeLookup.h"
#include "core/input/NumberText.h"

namespace gvia {

using namespace Qt::StringLiterals;

QString pickerSearchKey(const QString& text, bool pad) { return pad ? codeKey(text) : text; }

Recordset OpenPickerList(const QString& path, const QString& table, const QString& indexName) {
  const IndexedTable index = OpenTableIndexed(path, table, indexName);
  QStringList order;
  for (const QString& key : index.keyColumns()) order << quoteName(key);
  order << u"rowid"_s;
  // The row id is selected by name because * leaves out SQLite's implicit rowid, and FindAtOrAfter
  // needs that column.
  return OpenQuery(path,
                   u"SELECT rowid AS rowid, * FROM %1 ORDER BY %2"_s.arg(quoteName(table), order.join(u',')));
}

int FindAtOrAfter(const QString& path, const QString& table, const QString& indexName, const QString& key,
                  const Recordset& list) {
  return FindAtOrAfter(path, table, indexName, QVariantList{key}, list);
}

int FindAtOrAfter(const QString& path, const QString& table, const QString& indexName,
                  const QVariantList& keys, const Recordset& list) {
  IndexedTable probe = OpenTableIndexed(path, table, indexName);
  if (!probe.seek(u">="_s, keys)) return -1;
  const QVariant rowid = probe.value(u"rowid"_s);
  const int column = list.fieldIndex(u"rowid"_s);
  // A row the seek finds but the list lacks, such as one added after the list was loaded, also
  // ends in -1.
  for (int i = 0; i < list.recordCount(); ++i)
    if (list.rows().at(i).at(column) == rowid) return i;
  return -1;
}

QString ActionListSql(bool byName) {
  return u"SELECT rowid AS rowid, * FROM SOGPEOLA WHERE SOG_TIK = ? ORDER BY "_s +
         (byName ? u"NAME"_s : u"CODE"_s) + u" ASC, rowid"_s;
}

int FindActionCode(const Recordset& list, const QString& typed) {
  const QString key = codeKey(typed, u"000"_s);
  const int column = list.fieldIndex(u"CODE"_s);
  for (int i = 0; i < list.recordCount(); ++i)
    if (list.rows().at(i).at(column).toString() == key) return i;
  return -1;
}

int FindActionName(const Recordset& list, const QString& typed) {
  const int column = list.fieldIndex(u"NAME"_s);
  for (int i = 0; i < list.recordCount(); ++i) {
    const QVariant name = list.rows().at(i).at(column);
    // Names are compared by character code, case included. A row without a name is passed over,
    // and an empty text stops at the first row that has one.
    if (!name.isNull() && name.toString() >= typed) return i;
  }
  return -1;
}

// Reads the list's current row, so the caller must have moved to the chosen row first.
ActionChoice actionChoiceOf(const Recordset& list) {
  ActionChoice choice;
  choice.code = codeKey(list.text(u"CODE"_s), u"000"_s);
  choice.name = list.text(u"NAME"_s);
  // A missing sum stays an empty text, which keeps it distinct from a stored 0.
  if (!list.isNull(u"AutoScom"_s)) choice.autoScom = shortestNumberText(list.toDouble(u"AutoScom"_s));
  choice.hovaZcot = list.text(u"HOVA_ZCOT"_s);
  if (!choice.hovaZcot.isEmpty()) choice.hovaZcotCaption = choice.hovaZcot == u"ח"_s ? u"חובה"_s : u"זכות"_s;
  choice.hatakh = list.text(u"Hatakh"_s);
  return choice;
}

}  // namespace gvia
