#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <memory>

// What every fuzz target shares: the Qt application the readers need (fonts and text documents
// want a GUI application; the offscreen platform needs no display), started once.

namespace gvia {
class ScopedContext;
}

namespace gvia::fuzz {

void startApplication();

inline QByteArray bytes(const uint8_t* data, size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// A new office of the fuzzer's own (CreateNewOffice) in a temporary folder, with the context's
// paths pointing at it. Its databases are kept as they are new: restore() closes every
// connection and puts them back, so each input starts from the same office and nothing grows.
class Office {
 public:
  Office();
  ~Office();
  void restore();
  // A file of the fuzzer's own beside the office.
  QString file(const QString& name) const { return dir_.filePath(name); }
  // Writes the bytes to the file and returns its path.
  QString write(const QString& name, const QByteArray& bytes) const;

 private:
  QTemporaryDir dir_;
  std::unique_ptr<ScopedContext> context_;
  QString data_, kept_;
};

// The fuzzer's one office, made on the first call (after startApplication).
Office& office();

}  // namespace gvia::fuzz
