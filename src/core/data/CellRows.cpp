/*
 * Turns SQLite column values into compact stored cells and back into Qt values. Both append
 * overloads take the row number first, claim a row of cells through rowRoom, then fill it. Numbers
 * sit in the cell itself, a text as a pointer into a fixed block, and a blob as an offset into one
 * growing buffer. So the cell array can be moved to a larger one without touching the texts.
 */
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

// A text is copied straight from its view; the other kinds go through QVariant's own formatting,
// and Null gives an empty string.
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

// Only capacity changes here, never size(). The new array is left uninitialized past cellSize_, so
// each append must set the kind of every cell it claims.
void CellRows::reserve(qsizetype rows) {
  const std::size_t cells = std::size_t(rows) * std::size_t(columns_);
  if (cells <= cellCapacity_) return;
  auto grown = std::make_unique_for_overwrite<Stored[]>(cells);
  std::copy_n(cells_.get(), cellSize_, grown.get());
  cells_ = std::move(grown);
  cellCapacity_ = cells;
}

CellRows::Stored* CellRows::rowRoom() {
  // Growth at least doubles: with 3 columns the first append makes room for 192 cells (64 rows),
  // and the 65th row raises it to 384.
  if (cellSize_ + std::size_t(columns_) > cellCapacity_)
    reserve(qsizetype(std::max({cellCapacity_ * 2, std::size_t(64) * std::size_t(columns_)}) / std::size_t(columns_)));
  Stored* const s = cells_.get() + cellSize_;
  cellSize_ += std::size_t(columns_);
  return s;
}

// When the current block is too short its tail is abandoned and a new block begun, since moving a
// block would break the pointers already stored. Block sizes double from 4096 up to 1048576 units;
// a longer text gets a block of its own length.
char16_t* CellRows::textRoom(std::size_t units) {
  if (units > textLeft_) {
    const std::size_t block = std::max(units, nextBlock_);
    nextBlock_ = std::min(nextBlock_ * 2, std::size_t(1) << 20);
    texts_.push_back(std::make_unique_for_overwrite<char16_t[]>(block));
    textAt_ = texts_.back().get();
    textLeft_ = block;
  }
  return textAt_;
}

qsizetype CellRows::append(const Statement& st, int first) {
  // Read before rowRoom, which already counts the new row in size().
  const qsizetype row = size();
  Stored* s = rowRoom();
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
        // Asked for after sqlite3_value_text, so that it counts the bytes of the UTF-8 form just
        // obtained.
        const std::size_t size = std::size_t(sqlite3_value_bytes(v));
        char16_t* const out = textRoom(size);
        // So are the two-byte sequences (Hebrew letters among them): anything else, the whole
        // text is left to the decoder.
        std::size_t length = 0, at = 0;
        while (at < size) {
          const auto b = static_cast<unsigned char>(bytes[at]);
          if (b < 0x80) {
            out[length++] = char16_t(b);
            ++at;
            continue;
          }
          // Lead bytes below C2 would be overlong forms, and a lead byte at the very end has no
          // partner. A valid pair such as D7 90 becomes (17 << 6) | 10 = 05D0, in hex.
          if (b < 0xC2 || b > 0xDF || at + 1 >= size) break;
          const auto next = static_cast<unsigned char>(bytes[at + 1]);
          if ((next & 0xC0) != 0x80) break;
          out[length++] = char16_t(((b & 0x1F) << 6) | (next & 0x3F));
          at += 2;
        }
        if (at < size) {
          // Decoding restarts at the first byte and overwrites the units already written to out.
          const QChar* end =
              decoder_.appendToBuffer(reinterpret_cast<QChar*>(out), QByteArrayView(bytes, qsizetype(size)));
          length = std::size_t(end - reinterpret_cast<const QChar*>(out));
        }
        s->kind = Cell::Kind::Text;
        s->length = quint32(length);
        s->text = out;
        // Takes only the units really used: five Hebrew letters ask room for 10 and take 5,
        // leaving the rest for the next text.
        tookText(length);
        break;
      }
      case SQLITE_BLOB: {
        const auto* bytes = static_cast<const char*>(sqlite3_value_blob(v));
        const std::size_t size = std::size_t(sqlite3_value_bytes(v));
        s->kind = Cell::Kind::Blob;
        s->length = quint32(size);
        // An offset rather than a pointer, because blobs_ may move its bytes as it grows.
        s->offset = blobs_.size();
        blobs_.insert(blobs_.end(), bytes, bytes + size);
        break;
      }
      default:
        s->kind = Cell::Kind::Null;
        break;
    }
  }
  return row;
}

qsizetype CellRows::append(std::span<const Cell> values) {
  const qsizetype row = size();
  Stored* s = rowRoom();
  for (int c = 0; c < columns_; ++c, ++s) {
    // Columns beyond the values given become Null; surplus values are ignored.
    const Cell v = std::size_t(c) < values.size() ? values[std::size_t(c)] : Cell();
    *s = Stored{v.kind, 0, {0}};
    switch (v.kind) {
      case Cell::Kind::Integer:
        s->integer = v.integer;
        break;
      case Cell::Kind::Real:
        s->real = v.real;
        break;
      case Cell::Kind::Text: {
        char16_t* const out = textRoom(std::size_t(v.text.size()));
        std::copy(v.text.begin(), v.text.end(), reinterpret_cast<QChar*>(out));
        s->length = quint32(v.text.size());
        s->text = out;
        tookText(std::size_t(v.text.size()));
        break;
      }
      case Cell::Kind::Blob:
        s->length = quint32(v.blob.size());
        s->offset = blobs_.size();
        blobs_.insert(blobs_.end(), v.blob.begin(), v.blob.end());
        break;
      default:
        break;
    }
  }
  return row;
}

// The column count stays, so the object can be filled again. The text cursor must be reset along
// with the blocks, or the next text would be written into freed memory.
void CellRows::clear() {
  cells_.reset();
  cellSize_ = cellCapacity_ = 0;
  texts_.clear();
  textAt_ = nullptr;
  textLeft_ = 0;
  nextBlock_ = 4096;
  blobs_.clear();
}

}  // namespace gvia
