#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

// What every fuzz target shares: the Qt application the readers need (fonts and text documents
// want a GUI application; the offscreen platform needs no display), started once.

namespace gvia::fuzz {

void startApplication();

inline QByteArray bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

}  // namespace gvia::fuzz
