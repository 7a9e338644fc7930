#pragma once

#include <QByteArray>

#include "core/errors/GviaError.h"

namespace gvia {

// Reads what a reader program wrote (core/readers/ReaderOutputWriter.h) front to back. Any read
// past the end, and a text longer than its limit, throws the error the reader was given: the
// output is cut short or damaged.
class ReaderOutputReader {
 public:
  ReaderOutputReader(const QByteArray& bytes, GviaError damaged) : bytes_(bytes), damaged_(std::move(damaged)) {}

  bool atEnd() const { return at_ == bytes_.size(); }
  // Whether the output begins with the bytes, which are then passed over.
  bool skipPrefix(const char* prefix, qsizetype n);
  char byte();
  quint32 u32();
  double number();
  QByteArray text(quint32 maxBytes);
  // The error given for damaged output, for the caller's own checks.
  const GviaError& damaged() const { return damaged_; }

 private:
  void need(qsizetype n) const;

  const QByteArray& bytes_;
  GviaError damaged_;
  qsizetype at_ = 0;
};

}  // namespace gvia
