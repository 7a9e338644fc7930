#pragma once

#include <cstdint>

// What the Access reader program (gvia-mdbread) writes on its standard output and how it ends.
// The program opens an older office's ".mdb" with mdbtools' libmdb in its own process, so a
// damaged file that crashes the library, or sets it spinning and growing, ends only that process;
// ReadMdbTable reads this output.
//
// Output (core/readers/ReaderOutputWriter.h, integers little-endian): the 8 bytes of kMagic, u32
// columns, each column's name as a counted UTF-8 text, then one record per row of the table:
// kRow and, for each column in order, a type byte and its value, and finally the single byte
// kEnd. kNull has no value; kNumber, kDate and kText carry a counted text: the number as the
// library writes it, the date as "yyyy-mm-dd", the text in UTF-8.
// Plain C++ only: the reader program links libmdb and nothing of Qt.

namespace gvia::mdbread {

inline constexpr char kMagic[8] = {'G', 'V', 'M', 'D', 'B', '0', '0', '1'};
inline constexpr char kRow = 'R';
inline constexpr char kEnd = 'E';

inline constexpr char kNull = '0';
inline constexpr char kNumber = 'N';
inline constexpr char kDate = 'D';
inline constexpr char kText = 'T';

// An Access table has at most 255 columns; a value comes through the library's bind buffer of
// 16,384 bytes, a name is at most 64 characters.
inline constexpr std::uint32_t kMaxColumns = 255;
inline constexpr std::uint32_t kMaxTextBytes = 16384;

// Exit codes besides 0 (the output is whole).
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNotDatabase = 3;
inline constexpr int kExitNoTable = 4;
inline constexpr int kExitWriteFailed = 6;

}  // namespace gvia::mdbread
