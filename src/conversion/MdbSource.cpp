/*
 * Reads one table of an Access file into memory through libmdb. It opens the file, reads the
 * catalog, finds the table and binds a text buffer to each column, then fetches row by row and
 * turns each cell's text into a QVariant by its column's type.
 */
#include "conversion/MdbSource.h"

#include <mdbtools.h>

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <vector>

#include "core/errors/GviaError.h"

namespace gvia {

using namespace Qt::StringLiterals;

MdbTableRows ReadMdbTable(const QString& path, const QString& table) {
  const QString name = QFileInfo(path).fileName();
  if (!QFile::exists(path)) throw GviaError(err::FileNotFound, u"הקובץ %1 אינו קיים"_s.arg(name));
  std::unique_ptr<MdbHandle, void (*)(MdbHandle*)> mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS),
                                                       [](MdbHandle* h) {
                                                         if (h) mdb_close(h);
                                                       });
  if (!mdb || !mdb_read_catalog(mdb.get(), MDB_TABLE))
    throw GviaError(err::General, u"%1 אינו קובץ נתונים של Access"_s.arg(name));
  // The date cells below are parsed as yyyy-MM-dd, so this format and that parse must change
  // together.
  mdb_set_date_fmt(mdb.get(), "%Y-%m-%d");
  QByteArray tableName = table.toLatin1();
  // Declared after mdb, so it is freed before the handle it belongs to.
  std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> def(
      mdb_read_table_by_name(mdb.get(), tableName.data(), MDB_TABLE), [](MdbTableDef* t) {
        if (t) mdb_free_tabledef(t);
      });
  if (!def) throw GviaError(err::General, u"בקובץ %1 אין טבלה %2"_s.arg(name, table));
  mdb_read_columns(def.get());
  mdb_rewind_table(def.get());
  const int columns = int(def->num_cols);
  // Each fetch overwrites these same buffers, so neither vector may be resized once its addresses
  // are bound.
  std::vector<std::vector<char>> buffers(columns, std::vector<char>(MDB_BIND_SIZE));
  std::vector<int> lengths(columns, 0);
  MdbTableRows out;
  std::vector<int> types(columns);
  for (int c = 0; c < columns; ++c) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, c));
    out.names << QString::fromUtf8(col->name);
    types[c] = col->col_type;
    mdb_bind_column(def.get(), c + 1, buffers[c].data(), &lengths[c]);
  }
  while (mdb_fetch_row(def.get())) {
    QVariantList row;
    for (int c = 0; c < columns; ++c) {
      // Zero length is read as Null, so an empty text becomes Null too; a yes/no column is exempt
      // and keeps its text.
      if (lengths[c] == 0 && types[c] != MDB_BOOL) {
        row << QVariant();
        continue;
      }
      const QString text = QString::fromUtf8(buffers[c].data(), int(strnlen(buffers[c].data(), MDB_BIND_SIZE)));
      switch (types[c]) {
        case MDB_DATETIME:
          // The first ten characters hold the date; a time of day after them is dropped.
          row << QVariant(QDate::fromString(text.left(10), u"yyyy-MM-dd"_s));
          break;
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
          row << QVariant(text.toDouble());
          break;
        default:
          row << QVariant(text);
      }
    }
    out.rows << row;
  }
  return out;
}

}  // namespace gvia
