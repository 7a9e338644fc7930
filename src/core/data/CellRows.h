#pragma once

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringView>
#include <QVariant>
#include <memory>
#include <span>
#include <vector>

namespace gvia {

class Statement;

// A value as SQLite holds it, without a QVariant: Null, a whole number, a real number, a text
// (UTF-16, as the program holds texts) or a blob. A text or blob is a view of bytes someone else
// keeps (a CellRows, or the caller's own string).
struct Cell {
  enum class Kind : quint8 { Null, Integer, Real, Text, Blob };
  Kind kind = Kind::Null;
  qint64 integer = 0;
  double real = 0;
  QStringView text;
  QByteArrayView blob;

  static Cell ofInteger(qint64 n) { return {Kind::Integer, n, 0, {}, {}}; }
  static Cell ofReal(double d) { return {Kind::Real, 0, d, {}, {}}; }
  static Cell ofText(QStringView t) { return {Kind::Text, 0, 0, t, {}}; }

  bool isNull() const { return kind == Kind::Null; }
  bool isText() const { return kind == Kind::Text; }
  // The value as Statement::value gives it.
  QVariant toVariant() const;
  // As toVariant().toString() and toVariant().toDouble() give it.
  QString toString() const;
  double toDouble() const;
};

// The rows of a query kept compactly for a large read: every value of every row in one array,
// the texts decoded once into one buffer, nothing allocated per value and everything freed at
// once. Rows are appended from a statement's current row and read back by their number; a
// Cell read back stays valid until the next append.
class CellRows {
 public:
  explicit CellRows(int columns) : columns_(columns) {}

  int columns() const { return columns_; }
  qsizetype size() const { return qsizetype(cellSize_) / columns_; }
  // Makes room for `rows` rows in all, for a reader that knows about how many it will append
  // (the room is taken from the system as it is first written).
  void reserve(qsizetype rows);
  // Appends the statement's current row, its columns from `first` on; returns the row's number.
  qsizetype append(const Statement& st, int first = 0);
  // Appends a row of the values given (one a column; texts and blobs copied).
  qsizetype append(std::span<const Cell> row);
  Cell at(qsizetype row, int column) const {
    const Stored& s = cells_[std::size_t(row * columns_ + column)];
    switch (s.kind) {
      case Cell::Kind::Integer:
        return Cell::ofInteger(s.integer);
      case Cell::Kind::Real:
        return Cell::ofReal(s.real);
      case Cell::Kind::Text:
        return Cell::ofText(QStringView(s.text, qsizetype(s.length)));
      case Cell::Kind::Blob:
        return {Cell::Kind::Blob, 0, 0, {}, QByteArrayView(blobs_.data() + s.offset, qsizetype(s.length))};
      default:
        return {};
    }
  }
  void clear();

 private:
  struct Stored {
    Cell::Kind kind;
    quint32 length;  // of a text (UTF-16 units) or a blob (bytes)
    union {
      qint64 integer;
      double real;
      const char16_t* text;  // in a block of texts_
      quint64 offset;        // into blobs_
    };
  };
  // Room for a row's values at the end, not yet written; size() counts the row from here on.
  Stored* rowRoom();
  // Room for `units` more UTF-16 units of text; returns where they go. Those used are then
  // taken with tookText().
  char16_t* textRoom(std::size_t units);
  void tookText(std::size_t units) {
    textAt_ += units;
    textLeft_ -= units;
  }

  int columns_;
  // Every value of every row, row by row (grown without first clearing the room each row fills).
  std::unique_ptr<Stored[]> cells_;
  std::size_t cellSize_ = 0, cellCapacity_ = 0;
  // The texts, one after another in blocks that are never moved: a text read back stays where
  // it was written.
  std::vector<std::unique_ptr<char16_t[]>> texts_;
  char16_t* textAt_ = nullptr;
  std::size_t textLeft_ = 0, nextBlock_ = 4096;
  std::vector<char> blobs_;
  QStringDecoder decoder_{QStringConverter::Utf8, QStringConverter::Flag::Stateless};
};

}  // namespace gvia
