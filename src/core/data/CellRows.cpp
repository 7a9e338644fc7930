#include "core/data/CellRows.h"

#include <sqlite3.h>

#include <algorithm>

#include "core/data/Statement.h"

namespace gvia {

QVariant Cell::toVariant() const {
  switch (kind) {
    case Kind::Integer:
      return QVariant(qlonglong(integer));
    case Kind::Real:
      return QVariant(real);
    case Kind::Text:
      return QVariant(text.toString());
    case Kind::Blob:
      return QVariant(blob.toByteArray());
    default:
      return QVariant();
  }
}

QString Cell::toString() const { return kind == Kind::Text ? text.toString() : toVariant().toString(); }

double Cell::toDouble() const {
  switch (kind) {
    case Kind::Integer:
      return double(integer);
    case Kind::Real:
      return real;
    case Kind::Null:
      return 0;
    default:
      return toVariant().toDouble();
  }
}

qsizetype CellRows::append(const Statement& st, int first) {
  const qsizetype row = size();
  for (int c = first; c < first + columns_; ++c) {
    Stored s{Cell::Kind::Null, 0, {0}};
    switch (st.columnType(c)) {
      case SQLITE_INTEGER:
        s.kind = Cell::Kind::Integer;
        s.integer = st.integer(c);
        break;
      case SQLITE_FLOAT:
        s.kind = Cell::Kind::Real;
        s.real = st.real(c);
        break;
      case SQLITE_TEXT: {
        // Decoded as QString::fromUtf8 decodes (as Statement::value reads a text), straight into
        // the buffer: a text of n bytes takes at most n units, and a text of ASCII bytes (codes,
        // numbers, dates) is those bytes widened.
        const QByteArrayView bytes = st.utf8Text(c);
        const std::size_t at = texts_.size();
        texts_.resize(at + std::size_t(bytes.size()));
        char16_t* const out = texts_.data() + at;
        std::size_t length = 0;
        if (std::all_of(bytes.begin(), bytes.end(), [](char b) { return static_cast<unsigned char>(b) < 0x80; })) {
          std::copy(bytes.begin(), bytes.end(), out);
          length = std::size_t(bytes.size());
        } else {
          const QChar* end = decoder_.appendToBuffer(reinterpret_cast<QChar*>(out), bytes);
          length = std::size_t(end - reinterpret_cast<const QChar*>(out));
          texts_.resize(at + length);
        }
        s.kind = Cell::Kind::Text;
        s.length = quint32(length);
        s.offset = at;
        break;
      }
      case SQLITE_BLOB: {
        const QByteArrayView bytes = st.blob(c);
        s.kind = Cell::Kind::Blob;
        s.length = quint32(bytes.size());
        s.offset = blobs_.size();
        blobs_.insert(blobs_.end(), bytes.begin(), bytes.end());
        break;
      }
      default:
        break;
    }
    cells_.push_back(s);
  }
  return row;
}

Cell CellRows::at(qsizetype row, int column) const {
  const Stored& s = cells_[std::size_t(row * columns_ + column)];
  switch (s.kind) {
    case Cell::Kind::Integer:
      return Cell::ofInteger(s.integer);
    case Cell::Kind::Real:
      return Cell::ofReal(s.real);
    case Cell::Kind::Text:
      return Cell::ofText(QStringView(texts_.data() + s.offset, qsizetype(s.length)));
    case Cell::Kind::Blob:
      return {Cell::Kind::Blob, 0, 0, {}, QByteArrayView(blobs_.data() + s.offset, qsizetype(s.length))};
    default:
      return {};
  }
}

void CellRows::clear() {
  cells_.clear();
  texts_.clear();
  blobs_.clear();
}

}  // namespace gvia
