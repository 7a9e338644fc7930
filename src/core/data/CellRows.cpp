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

char16_t* CellRows::textRoom(std::size_t units) {
  if (textSize_ + units > textCapacity_) {
    const std::size_t capacity = std::max({textCapacity_ * 2, textSize_ + units, std::size_t(4096)});
    std::unique_ptr<char16_t[]> grown(new char16_t[capacity]);
    std::copy_n(texts_.get(), textSize_, grown.get());
    texts_ = std::move(grown);
    textCapacity_ = capacity;
  }
  return texts_.get() + textSize_;
}

qsizetype CellRows::append(const Statement& st, int first) {
  const qsizetype row = size();
  const std::size_t at = cells_.size();
  cells_.resize(at + std::size_t(columns_));  // each a Null to begin with
  Stored* s = cells_.data() + at;
  for (int c = first; c < first + columns_; ++c, ++s) {
    // Each column looked up once, its class and value then read from it.
    sqlite3_value* const v = st.columnValue(c);
    switch (sqlite3_value_type(v)) {
      case SQLITE_INTEGER:
        s->kind = Cell::Kind::Integer;
        s->integer = sqlite3_value_int64(v);
        break;
      case SQLITE_FLOAT:
        s->kind = Cell::Kind::Real;
        s->real = sqlite3_value_double(v);
        break;
      case SQLITE_TEXT: {
        // Decoded as QString::fromUtf8 decodes (as Statement::value reads a text), straight into
        // the buffer: a text of n bytes takes at most n units, and a text of ASCII bytes (codes,
        // numbers, dates) is those bytes widened.
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const std::size_t size = std::size_t(sqlite3_value_bytes(v));
        char16_t* const out = textRoom(size);
        std::size_t length = 0;
        while (length < size && static_cast<unsigned char>(bytes[length]) < 0x80) {
          out[length] = char16_t(static_cast<unsigned char>(bytes[length]));
          ++length;
        }
        if (length < size) {
          const QChar* end =
              decoder_.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(bytes, qsizetype(size)));
          length = std::size_t(end - reinterpret_cast<const QChar*>(out));
        }
        s->kind = Cell::Kind::Text;
        s->length = quint32(length);
        s->offset = textSize_;
        textSize_ += length;
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(v));
        const std::size_t size = std::size_t(sqlite3_value_bytes(v));
        s->kind = Cell::Kind::Blob;
        s->length = quint32(size);
        s->offset = blobs_.size();
        blobs_.insert(blobs_.end(), bytes, bytes + size);
        break;
      }
      default:
        break;
    }
  }
  return row;
}

qsizetype CellRows::append(std::span<const Cell> values) {
  const qsizetype row = size();
  for (int c = 0; c < columns_; ++c) {
    const Cell v = std::size_t(c) < values.size() ? values[std::size_t(c)] : Cell();
    Stored s{v.kind, 0, {0}};
    switch (v.kind) {
      case Cell::Kind::Integer:
        s.integer = v.integer;
        break;
      case Cell::Kind::Real:
        s.real = v.real;
        break;
      case Cell::Kind::Text:
        std::copy(v.text.begin(), v.text.end(),
                  reinterpret_cast<QChar*>(textRoom(std::size_t(v.text.size()))));
        s.length = quint32(v.text.size());
        s.offset = textSize_;
        textSize_ += std::size_t(v.text.size());
        break;
      case Cell::Kind::Blob:
        s.length = quint32(v.blob.size());
        s.offset = blobs_.size();
        blobs_.insert(blobs_.end(), v.blob.begin(), v.blob.end());
        break;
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
      return Cell::ofText(QStringView(texts_.get() + s.offset, qsizetype(s.length)));
    case Cell::Kind::Blob:
      return {Cell::Kind::Blob, 0, 0, {}, QByteArrayView(blobs_.data() + s.offset, qsizetype(s.length))};
    default:
      return {};
  }
}

void CellRows::clear() {
  cells_.clear();
  texts_.reset();
  textSize_ = textCapacity_ = 0;
  blobs_.clear();
}

}  // namespace gvia
