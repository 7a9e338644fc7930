#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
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

// The channel a reader program writes its output on: the standard output it was started with,
// kept for the program alone. Standard output itself is pointed at standard error, so that
// whatever a library prints there (libmdb prints a page of bytes, blanks and line ends, on
// standard output when a table's properties are damaged) goes with the library's other
// messages and never mixes with the output. Called first in main(), before the library runs;
// nullptr when the channel cannot be set up.
inline std::FILE* takeOutputChannel() {
  const int own = ::dup(STDOUT_FILENO);
  if (own < 0) return nullptr;
  if (::dup2(STDERR_FILENO, STDOUT_FILENO) < 0 || ::fcntl(own, F_SETFD, FD_CLOEXEC) < 0) {
    ::close(own);
    return nullptr;
  }
  std::FILE* channel = ::fdopen(own, "wb");
  if (!channel) ::close(own);
  return channel;
}

}  // namespace gvia
