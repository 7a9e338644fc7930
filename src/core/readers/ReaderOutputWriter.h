#pragma once

#include <cstdint>
#include <cstring>
#include <string>

// What the reader programs (gvia-xlsread, gvia-mdbread) write on their standard output is
// built with this: single bytes, little-endian integers and doubles, and texts counted by their
// bytes. ReaderOutputReader reads it back on the program's side. Plain C++ only: the reader
// programs link their library and nothing of Qt.

namespace gvia {

struct ReaderOutputWriter {
  std::string bytes;

  void byte(char b) { bytes.push_back(b); }
  void u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(char((v >> (8 * i)) & 0xff));
  }
  void number(double d) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &d, sizeof bits);
    for (int i = 0; i < 8; ++i) bytes.push_back(char((bits >> (8 * i)) & 0xff));
  }
  // A u32 byte count, then the bytes.
  void text(const char* text, std::size_t n) {
    u32(std::uint32_t(n));
    bytes.append(text ? text : "", text ? n : 0);
  }
  void text(const char* text) { this->text(text, text ? std::strlen(text) : 0); }
};

}  // namespace gvia
