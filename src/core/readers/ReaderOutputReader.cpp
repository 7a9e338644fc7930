/*
 * Decodes a byte buffer front to back through one cursor, at_, which moves only once enough bytes
 * are known to be left. skipPrefix() answers false and leaves the cursor in place, while the other
 * reads throw through need().
 */
#include "core/readers/ReaderOutputReader.h"

#include <cstring>

namespace gvia {

bool ReaderOutputReader::skipPrefix(const char* prefix, qsizetype n) {
  if (bytes_.size() - at_ < n || std::memcmp(bytes_.constData() + at_, prefix, size_t(n)) != 0) return false;
  at_ += n;
  return true;
}

char ReaderOutputReader::byte() {
  need(1);
  return bytes_[at_++];
}

quint32 ReaderOutputReader::u32() {
  need(4);
  quint32 v = 0;
  // The low byte comes first, so 01 02 00 00 gives 513; quint8 keeps a negative char from
  // sign-extending.
  for (int i = 0; i < 4; ++i) v |= quint32(quint8(bytes_[at_ + i])) << (8 * i);
  at_ += 4;
  return v;
}

double ReaderOutputReader::number() {
  need(8);
  quint64 bits = 0;
  for (int i = 0; i < 8; ++i) bits |= quint64(quint8(bytes_[at_ + i])) << (8 * i);
  at_ += 8;
  double d = 0;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

QByteArray ReaderOutputReader::text(quint32 maxBytes) {
  const quint32 n = u32();
  if (n > maxBytes) throw damaged_;
  need(qsizetype(n));
  const QByteArray t = bytes_.mid(at_, qsizetype(n));
  at_ += qsizetype(n);
  return t;
}

void ReaderOutputReader::need(qsizetype n) const {
  if (bytes_.size() - at_ < n) throw damaged_;
}

}  // namespace gvia
