/*
 * Keeps a mortgage file's debt in its MESHKNT row and its mortgaged property in two numbered
 * lists. FindMeshknt reads the row, HeldDeed or HeldProperty keeps the columns of one window from
 * it, and the matching save function writes them back through writeHeld. The two column sets do
 * not overlap, so a deed and a property edited at the same time do not refuse each other. Each
 * change to a list runs in one immediate transaction, and deleting a row closes the gap in the
 * numbers.
 */
#include "finance/Meshknt.h"

#include <QVariantMap>

#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/data/RecordHelpers.h"
#include "core/input/NumberText.h"
#include "finance/Kranot.h"

namespace gvia {

using namespace Qt::StringLiterals;

namespace {

// SIDURI is ordered as text, where a third digit would break the order: "100" sorts before "11".
constexpr int kMostRows = 99;

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

QString siduri(int number) { return formatNumber(number, u"00"_s); }

}  // namespace

// A table name cannot be bound as a parameter, so callers put this one into the SQL text; it comes
// from a fixed pair and not from input.
QString propertyTable(PropertyList list) {
  return list == PropertyList::Vehicles ? u"RCHV"_s : u"MIKARKIN"_s;
}

namespace {

void renumber(const Database& db, PropertyList list, const QString& tikNum);

}  // namespace

const QStringList& DeedKinds() {
  // The first entry names SHTAR_K 1, so a change of order would rename deeds already stored.
  static const QStringList kinds{u"משכנתא"_s, u"משכון"_s, u"אחר"_s};
  return kinds;
}

std::optional<Recordset> FindMeshknt(const QString& tikNum) {
  // The rowid is selected by name because heldColumns() needs it, and ordering by it makes each
  // read pick the same row should a file have several.
  Recordset row =
      OpenQuery(ctx().paths.MainMdbPath,
                u"SELECT rowid, * FROM MESHKNT WHERE TIKNUM = ? ORDER BY rowid LIMIT 1"_s, {tikNum});
  if (row.recordCount() == 0) return std::nullopt;
  return row;
}

namespace {

// The columns of the deed, which the deed window writes.
const QStringList& deedColumns() {
  // These must match the keys SaveMeshkntDeed writes. A column written but not listed here would
  // be overwritten without noticing another workstation's change to it.
  static const QStringList columns{u"SHTAR_K"_s,      u"SHTAR_NUM"_s, u"SHTAR_DT"_s,   u"SHTAR_HOV"_s,
                                   u"SHITATHISHOV"_s, u"TAVLARIB"_s,  u"JOINMONTHS"_s, u"AHOZRIBIT"_s};
  return columns;
}

// The columns of the property, which the property window writes.
const QStringList& propertyColumns() {
  // The same rule ties this list to the keys of SaveMeshkntProperty.
  static const QStringList columns{u"NECHES_K"_s, u"FILLER"_s};
  return columns;
}

// The file's row as read, by its id, file number and the columns one window writes.
HeldRow heldColumns(const Recordset& row, const QStringList& columns) {
  // The file number is held along with the rowid, so a row of another file that has taken over the
  // id is refused. The recordset must have been read with its rowid.
  HeldRow held{row.value(u"rowid"_s).toLongLong(), {{u"TIKNUM"_s, row.value(u"TIKNUM"_s)}}};
  for (const QString& column : columns) held.asRead.insert(column, row.value(column));
  return held;
}

// Writes the values into the file's row held, only over the row as read (err::RecordDeleted
// when another workstation changed or deleted it meanwhile); with no row held adds the file's
// row, false when another workstation added one meanwhile. Nothing is written on a refusal.
bool writeHeld(const QString& tikNum, QVariantMap values, const std::optional<HeldRow>& held) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  // Taking the write lock first keeps another workstation from adding the file's row between the
  // look-up below and the insert.
  Transaction transaction(db, Transaction::Mode::Immediate);
  if (held) {
    db.updateRow(u"MESHKNT"_s, held->rowid, values, held->asRead);
  } else {
    if (db.scalar(u"SELECT 1 FROM MESHKNT WHERE TIKNUM = ? LIMIT 1"_s, {tikNum}).isValid()) return false;
    RequireTikOnRecord(db, tikNum);
    // The file's type is checked only when a row is added; an update of a held row does not ask
    // again.
    RequirePrincipalTableOfTik(db, tikNum, u"MESHKNT"_s);
    // The file number joins the values for a new row only, so an update never writes TIKNUM.
    values.insert(u"TIKNUM"_s, tikNum);
    db.insertRow(u"MESHKNT"_s, values);
  }
  transaction.commit();
  return true;
}

}  // namespace

HeldRow HeldDeed(const Recordset& row) { return heldColumns(row, deedColumns()); }

HeldRow HeldProperty(const Recordset& row) { return heldColumns(row, propertyColumns()); }

bool SaveMeshkntDeed(const MeshkntDeed& deed, const std::optional<HeldRow>& held) {
  // Every deed column is in the map, so an emptied number, date or bank table replaces the stored
  // value with Null and does not leave it standing. Longer texts are cut, the number to 10
  // characters and the months to 2.
  QVariantMap values;
  values.insert(u"SHTAR_K"_s, deed.kind);
  values.insert(u"SHTAR_NUM"_s, textOrNull(deed.number.left(10)));
  values.insert(u"SHTAR_DT"_s, deed.date.isValid() ? QVariant(deed.date) : QVariant());
  values.insert(u"SHTAR_HOV"_s, deed.sum);
  values.insert(u"SHITATHISHOV"_s, deed.method);
  values.insert(u"TAVLARIB"_s, textOrNull(deed.bankTable));
  values.insert(u"JOINMONTHS"_s, deed.joinMonths.left(2));
  values.insert(u"AHOZRIBIT"_s, deed.percent);
  return writeHeld(deed.tikNum, values, held);
}

bool SaveMeshkntProperty(const QString& tikNum, int kind, const QString& description,
                         const std::optional<HeldRow>& held) {
  QVariantMap values;
  values.insert(u"NECHES_K"_s, kind);
  values.insert(u"FILLER"_s, textOrNull(description.left(255)));
  return writeHeld(tikNum, values, held);
}

Recordset PropertyRows(PropertyList list, const QString& tikNum) {
  // The rowid settles the order of rows with the same SIDURI. renumber() sorts the same way, so
  // rows keep the order in which they are shown.
  return OpenQuery(
      ctx().paths.MainMdbPath,
      u"SELECT rowid, * FROM %1 WHERE TIKNUM = ? ORDER BY SIDURI ASC, rowid ASC"_s.arg(propertyTable(list)),
      {tikNum});
}

std::optional<QString> AddPropertyRow(PropertyList list, const QString& tikNum) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction transaction(db, Transaction::Mode::Immediate);
  const Recordset rows = db.query(
      u"SELECT SIDURI FROM %1 WHERE TIKNUM = ? ORDER BY SIDURI ASC"_s.arg(propertyTable(list)), {tikNum});
  // The highest number is sought by value, not taken from the last row: with unpadded "9" and "10"
  // the text order ends at "9", and the next number would be a second 10.
  int highest = 0;
  for (Recordset r = rows; !r.eof(); r.moveNext())
    highest = std::max(highest, int(leadingValue(r.text(u"SIDURI"_s))));
  // Either limit refuses: a highest number of 99 even when there are gaps below it, and 99 rows
  // even when some share a number.
  if (highest >= kMostRows || rows.recordCount() >= kMostRows) return std::nullopt;
  const QString number = siduri(highest + 1);
  RequireTikOnRecord(db, tikNum);
  db.insertRow(propertyTable(list), {{u"TIKNUM"_s, tikNum}, {u"SIDURI"_s, number}});
  transaction.commit();
  return number;
}

namespace {

// Runs inside the caller's transaction and commits nothing itself. Rows "01", "03", "04" become
// "01", "02", "03".
void renumber(const Database& db, PropertyList list, const QString& tikNum) {
  const Recordset rows = db.query(
      u"SELECT rowid FROM %1 WHERE TIKNUM = ? ORDER BY SIDURI ASC, rowid ASC"_s.arg(propertyTable(list)),
      {tikNum});
  int number = 0;
  for (Recordset r = rows; !r.eof(); r.moveNext())
    db.updateRow(propertyTable(list), r.value(u"rowid"_s).toLongLong(), {{u"SIDURI"_s, siduri(++number)}});
}

}  // namespace

void RenumberPropertyRows(PropertyList list, const QString& tikNum) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction transaction(db, Transaction::Mode::Immediate);
  renumber(db, list, tikNum);
  transaction.commit();
}

void DeletePropertyRow(PropertyList list, const QString& tikNum, qint64 rowid) {
  const Database db = Database::open(ctx().paths.MainMdbPath);
  Transaction transaction(db, Transaction::Mode::Immediate);
  // The file number in the condition keeps a row of another file from being deleted by its rowid.
  // When no row matches, nothing is deleted and the renumbering still runs.
  db.exec(u"DELETE FROM %1 WHERE rowid = ? AND TIKNUM = ?"_s.arg(propertyTable(list)), {rowid, tikNum});
  renumber(db, list, tikNum);
  transaction.commit();
}

}  // namespace gvia
