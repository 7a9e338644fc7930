#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>
#include <array>

#include "core/data/Database.h"

// TAB.DAT, the Execution Office's code tables: one fixed-column line per record, Hebrew in
// DOS code page 862 and visual order, the table number in columns 1-4. Each line becomes
// zero, one or several rows of one of six tables of KONT_TV.db, chosen by the table number.

namespace gvia {

// The six groups of tables, in the order of the import screen's boxes.
enum TabDatGroup {
  kGroupTables1 = 0,  // tables 1 to 24: TABLES1
  kGroupMadadRibit,   // 25 to 27: MADAD_RIBIT
  kGroupSchat,        // 29: SCHAT
  kGroupGormim,       // 30: GORMIM
  kGroupMhirMsira,    // 31: MHIR_MSIRA
  kGroupGormimZoci3,  // 38: Gormim_Zoci3
  kTabDatGroups
};
using TabDatChoice = std::array<bool, kTabDatGroups>;

// The target table of a group.
QString tabDatTableName(int group);

// The group of a line by the number in its columns 1-4, or -1 for a line that is skipped.
int TabDatGroupOf(QByteArrayView line);

// The date of eight characters yyyyMMdd; a text that is no date throws (error 13).
QDate SwitchDosDate(const QString& text);

// The rows of one line, each as field name and value (a field left out stays empty). A line
// that is skipped gives none. A field that cannot be read (a date that is no date, a blank or
// non-numeric percentage of a fee line) throws.
struct TabDatRows {
  int group = -1;
  QList<QVariantMap> rows;
};
TabDatRows ReadTabDatLine(QByteArrayView line);

// Writes the rows of the line into its table of the database when its group is chosen. Each
// row is saved on its own, so a failure keeps the rows saved before it.
void FillTable(const Database& kontTv, QByteArrayView line, const TabDatChoice& chosen);

// Drops (when present) and creates empty the table of every chosen group.
void RecreateTabDatTables(const QString& kontTvPath, const TabDatChoice& chosen);

// The lines of the file, without their ends (CR LF, CR or LF). A file that cannot be read
// throws (error 53).
QList<QByteArray> ReadTabDatFile(const QString& path);

}  // namespace gvia
