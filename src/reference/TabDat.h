#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <functional>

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
// non-numeric percentage of a fee line, a code or number beyond what its columns can write)
// throws.
struct TabDatRows {
  int group = -1;
  QList<QVariantMap> rows;
};
TabDatRows ReadTabDatLine(QByteArrayView line);

// A whole file's import. Every line is read and checked first, into rows held in memory; only
// when the whole file has passed are the chosen tables replaced, all of them at once, so a bad
// line, a crash or a lock leaves the tables exactly as they were.
class TabDatImport {
 public:
  explicit TabDatImport(const TabDatChoice& chosen) : chosen_(chosen) {}

  // Reads the next line of the file. A line of a group not chosen, or of no group, is passed
  // over; a line that cannot be read throws, its description led by the line's number.
  void addLine(QByteArrayView line);
  // The lines read so far.
  int lines() const { return lines_; }
  // The rows read for a group.
  const QList<QVariantMap>& rows(int group) const { return rows_[size_t(group)]; }

  // Writes every chosen table that lines of the file belong to anew from its declaration,
  // beside the one in use and in steps (SteppedImport: `betweenSteps` is called after each, with
  // no lock held), then puts all of them in place of the old ones in one short transaction.
  // Returns the chosen tables the file brought no line of, left as they were; a file that
  // brings none of the chosen tables is refused (GviaError) with nothing changed.
  QStringList replaceTables(const QString& kontTvPath, const std::function<void()>& betweenSteps = {}) const;

 private:
  TabDatChoice chosen_;
  std::array<QList<QVariantMap>, kTabDatGroups> rows_;
  int lines_ = 0;
  qsizetype rangeRows_ = 0;
};

// The whole import of a file into the chosen tables: read, checked, then written as
// replaceTables() writes. Returns the number of lines of the file.
int ImportTabDat(const QString& kontTvPath, const QString& filePath, const TabDatChoice& chosen);

// The lines of the file, without their ends (CR LF, CR or LF), a NUL byte read as a blank. A
// file that cannot be read throws (error 53).
QList<QByteArray> ReadTabDatFile(const QString& path);
// The same for the file's bytes.
QList<QByteArray> SplitTabDatLines(const QByteArray& bytes);

// A new office has these tables empty until TAB.DAT is taken in. Throws the refusal that
// says so, and where it is taken in, when KONT_TV or its `table` is not there or holds no row;
// `needs` begins the sentence with what needs them.
void RequireTabDatTables(const QString& kontTvPath, const QString& table, const QString& needs);

}  // namespace gvia
