#pragma once

#include <cstdint>

// What the workbook reader program (gvia-xlsread) writes on its standard output and how it
// ends. The program opens an Excel 97-2003 workbook with freexl in its own process, so a
// damaged file that upsets the library ends only that process; XlsSheet reads this output.
//
// Output, integers little-endian:
//   the 8 bytes of kMagic, u32 rows, u32 columns (the first sheet's dimensions), then one
//   record per non-empty cell in row-major order: kCell, u32 row, u32 column, a type byte and
//   its value, and finally the single byte kEnd. A number is an IEEE double (8 bytes); a text,
//   a date and a time are u32 byte count then UTF-8 bytes (date and time as freexl gives them:
//   "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", "hh:mm:ss").
// Plain C++ only: the reader program links freexl and nothing of Qt.

namespace gvia::xlsread {

inline constexpr char kMagic[8] = {'G', 'V', 'X', 'L', 'S', '0', '0', '1'};
inline constexpr char kCell = 'C';
inline constexpr char kEnd = 'E';

inline constexpr char kNumber = 'N';
inline constexpr char kText = 'T';
inline constexpr char kDate = 'D';
inline constexpr char kTime = 'H';

// The largest sheet of the format: 65,536 rows of 256 columns; a text cell holds at most
// 32,767 characters (three UTF-8 bytes each at most).
inline constexpr std::uint32_t kMaxRows = 65536;
inline constexpr std::uint32_t kMaxColumns = 256;
inline constexpr std::uint32_t kMaxTextBytes = 32767 * 3;

// Exit codes besides 0 (the output is whole).
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotWorkbook = 3;
inline constexpr int kExitNoSheet = 4;
inline constexpr int kExitSheetUnreadable = 5;
inline constexpr int kExitWriteFailed = 6;

}  // namespace gvia::xlsread
