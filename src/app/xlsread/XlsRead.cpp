// gvia-xlsread: writes every cell of the first sheet of an Excel 97-2003 workbook to standard
// output in the form core/readers/XlsReaderFormat.h describes. The program reads the workbook
// in a process of its own because freexl can overrun its buffers on a damaged file; started by
// XlsSheet::read under a time and a memory limit, whatever happens here cannot reach the
// program's data.
// usage: gvia-xlsread <workbook.xls>

#include <freexl.h>
#include <sys/resource.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/readers/ReaderOutputWriter.h"
#include "core/readers/XlsReaderFormat.h"

namespace {

namespace fmt = gvia::xlsread;

gvia::ReaderOutputWriter out;

void putText(char type, const char* text) {
  out.byte(type);
  out.text(text);
}

void putCell(std::uint32_t row, std::uint32_t column, const FreeXL_CellValue& cell) {
  const std::size_t mark = out.bytes.size();
  out.byte(fmt::kCell);
  out.u32(row);
  out.u32(column);
  switch (cell.type) {
    case FREEXL_CELL_INT:
      out.byte(fmt::kNumber);
      out.number(double(cell.value.int_value));
      break;
    case FREEXL_CELL_DOUBLE:
      out.byte(fmt::kNumber);
      out.number(cell.value.double_value);
      break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
      putText(fmt::kText, cell.value.text_value);
      break;
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
      putText(fmt::kDate, cell.value.text_value);
      break;
    case FREEXL_CELL_TIME:
      putText(fmt::kTime, cell.value.text_value);
      break;
    default:  // an empty cell is not written
      out.bytes.resize(mark);
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fputs("usage: gvia-xlsread <workbook.xls>\n", stderr);
    return fmt::kExitUsage;
  }
  // The output has a channel of its own, apart from anything the library prints.
  std::FILE* channel = gvia::takeOutputChannel();
  if (!channel) return fmt::kExitWriteFailed;
  // A crash leaves no core file behind in the office's folders.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);

  const void* handle = nullptr;
  if (freexl_open(argv[1], &handle) != FREEXL_OK) return fmt::kExitNotWorkbook;
  unsigned int sheets = 0;
  if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0 ||
      freexl_select_active_worksheet(handle, 0) != FREEXL_OK) {
    freexl_close(handle);
    return fmt::kExitNoSheet;
  }
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK || rows > fmt::kMaxRows ||
      columns > fmt::kMaxColumns) {
    freexl_close(handle);
    return fmt::kExitSheetUnreadable;
  }
  out.bytes.append(fmt::kMagic, sizeof fmt::kMagic);
  out.u32(rows);
  out.u32(columns);
  for (unsigned int r = 0; r < rows; ++r)
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue cell{};
      // A cell the library cannot give is read as empty, as a blank cell.
      if (freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK) putCell(r, c, cell);
    }
  freexl_close(handle);
  out.byte(fmt::kEnd);
  if (std::fwrite(out.bytes.data(), 1, out.bytes.size(), channel) != out.bytes.size() ||
      std::fflush(channel) != 0)
    return fmt::kExitWriteFailed;
  return 0;
}
