// gvia-mdbread: writes one table of an older office's Access database (".mdb") to standard
// output in the form core/readers/MdbReaderFormat.h describes. The program reads the database in a
// process of its own because libmdb loops without end, or grows until the memory runs out, on
// some damaged files; started by ReadMdbTable under a time and a memory limit, whatever happens
// here cannot reach the program or its data. The output goes out on a channel of its own
// (takeOutputChannel): what libmdb prints on standard output ends up with its messages.
// usage: gvia-mdbread <database.mdb> <table>

// glib first: mdbtools.h includes it inside its extern "C" block, where glib's C++ parts
// cannot stand.
#include <glib.h>
#include <mdbtools.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/readers/MdbReaderFormat.h"
#include "core/readers/ReaderOutputWriter.h"

namespace {

namespace fmt = gvia::mdbread;

char typeOf(int columnType) {
  switch (columnType) {
    case MDB_DATETIME:
      return fmt::kDate;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
      return fmt::kNumber;
    default:
      return fmt::kText;
  }
}

// Rows go out as they are read, so the process holds one row at a time.
bool flush(gvia::ReaderOutputWriter& out, std::FILE* channel) {
  const bool written = std::fwrite(out.bytes.data(), 1, out.bytes.size(), channel) == out.bytes.size();
  out.bytes.clear();
  return written;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: gvia-mdbread <database.mdb> <table>\n", stderr);
    return fmt::kExitUsage;
  }
  std::FILE* channel = gvia::takeOutputChannel();
  if (!channel) return fmt::kExitWriteFailed;
  MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS);
  if (!mdb) return fmt::kExitNotDatabase;
  if (!mdb_read_catalog(mdb, MDB_TABLE)) {
    mdb_close(mdb);
    return fmt::kExitNotDatabase;
  }
  mdb_set_date_fmt(mdb, "%Y-%m-%d");
  MdbTableDef* table = mdb_read_table_by_name(mdb, argv[2], MDB_TABLE);
  if (!table) {
    mdb_close(mdb);
    return fmt::kExitNoTable;
  }
  mdb_read_columns(table);
  mdb_rewind_table(table);
  const unsigned columns = table->num_cols;
  if (columns > fmt::kMaxColumns || !table->columns || table->columns->len != columns) {
    mdb_free_tabledef(table);
    mdb_close(mdb);
    return fmt::kExitNotDatabase;
  }

  gvia::ReaderOutputWriter out;
  out.bytes.append(fmt::kMagic, sizeof fmt::kMagic);
  out.u32(columns);
  std::vector<std::vector<char>> buffers(columns, std::vector<char>(MDB_BIND_SIZE + 1, 0));
  std::vector<int> lengths(columns, 0);
  std::vector<int> types(columns);
  for (unsigned c = 0; c < columns; ++c) {
    auto* col = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, c));
    out.text(col->name, strnlen(col->name, sizeof col->name));
    types[c] = col->col_type;
    mdb_bind_column(table, int(c) + 1, buffers[c].data(), &lengths[c]);
  }
  bool written = flush(out, channel);
  while (written && mdb_fetch_row(table)) {
    out.byte(fmt::kRow);
    for (unsigned c = 0; c < columns; ++c) {
      if (lengths[c] == 0 && types[c] != MDB_BOOL) {
        out.byte(fmt::kNull);
        continue;
      }
      out.byte(typeOf(types[c]));
      out.text(buffers[c].data(), strnlen(buffers[c].data(), MDB_BIND_SIZE));
    }
    if (out.bytes.size() >= (1 << 16)) written = flush(out, channel);
  }
  mdb_free_tabledef(table);
  mdb_close(mdb);
  out.byte(fmt::kEnd);
  if (!written || !flush(out, channel) || std::fflush(channel) != 0) return fmt::kExitWriteFailed;
  return 0;
}
