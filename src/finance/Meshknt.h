#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/data/Database.h"
#include "core/data/Recordset.h"

// The debt of a mortgage or pledge file (type 08): one MESHKNT row per file holding the deed
// and the kind of the mortgaged property, with the vehicles (RCHV) and real-estate parcels
// (MIKARKIN) numbered within the file by SIDURI "01" upwards.

namespace gvia {

// The deed as the deed window writes it; the property columns are never touched by it.
struct MeshkntDeed {
  QString tikNum;
  int kind = 0;        // SHTAR_K 1 to 3
  QString number;      // stored as Null when empty
  QDate date;          // SHTAR_DT
  double sum = 0;      // SHTAR_HOV
  int method = 0;      // SHITATHISHOV 0 to 4
  QString bankTable;   // TAVLARIB code; Null when empty
  QString joinMonths;  // two digits
  double percent = 0;  // AHOZRIBIT
};

// The names of the deed's kinds SHTAR_K 1 to 3, in that order.
const QStringList& DeedKinds();

// The file's first MESHKNT row, or nullopt when it has none.
std::optional<Recordset> FindMeshknt(const QString& tikNum);
// The deed as a window read it from the file's row (FindMeshknt): the row's id with its file
// number and deed columns. The property columns are left out: the property window writes them.
HeldRow HeldDeed(const Recordset& row);
// Writes the deed columns into the file's row held, only while its file number and deed
// columns still hold what was read: a row changed there or deleted meanwhile at another
// workstation is refused with err::RecordDeleted, and nothing is written. With no row held (the
// file had none when read), adds the file's row; false, and nothing written, when another
// workstation added one meanwhile.
bool SaveMeshkntDeed(const MeshkntDeed& deed, const std::optional<HeldRow>& held);
// The property as a window read it from the file's row (FindMeshknt): the row's id with its
// file number, property kind and description; the deed columns are the deed window's.
HeldRow HeldProperty(const Recordset& row);
// Writes the property kind and the description of other property (Null when empty) into the
// file's row held, only while its file number and property columns still hold what was read
// (err::RecordDeleted otherwise, nothing written); the deed columns stay as they are. With no
// row held, adds the file's row; false, and nothing written, when another workstation added
// one meanwhile.
bool SaveMeshkntProperty(const QString& tikNum, int kind, const QString& description,
                         const std::optional<HeldRow>& held);

// The two lists of mortgaged property.
enum class PropertyList { Vehicles, RealEstate };
QString propertyTable(PropertyList list);
// The file's rows of a list ordered by SIDURI.
Recordset PropertyRows(PropertyList list, const QString& tikNum);
// Adds a row numbered after the highest one of the file; nullopt (nothing added) when the
// list already holds 99 rows, the most a two-digit number can count.
std::optional<QString> AddPropertyRow(PropertyList list, const QString& tikNum);
// Renumbers the file's rows "01", "02", ... in their present order.
void RenumberPropertyRows(PropertyList list, const QString& tikNum);
// Deletes one row (by its rowid) and renumbers the rest.
void DeletePropertyRow(PropertyList list, const QString& tikNum, qint64 rowid);

}  // namespace gvia
