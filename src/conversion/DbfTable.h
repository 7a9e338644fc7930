#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace gvia {

// One field of a dBase III table as its header declares it.
struct DbfField {
  QString name;       // as stored, upper case in the DOS files
  char type = 'C';    // C text, N and F numbers, D date, L logical, M memo
  int width = 0;
  int decimals = 0;
};

// A dBase III table (".DBF") of the DOS edition, read whole in its stored order. The header is
// checked before the file is handed to shapelib's reader, so a damaged or truncated file is
// refused with a message instead of being read past its end. Records marked as deleted are
// left out: recordCount() counts the live ones and record numbers run over them only.
//
// Values come as the file holds them: Null for an empty field, the raw DOS bytes of a text
// field (a NUL read as a blank, blanks at both ends removed; the caller converts the code page
// as its table says), a double for a number (read by readFileNumber: a number field whose text
// is no number, or a number too long for a double to keep exactly, comes as its bytes), a
// QDate for a date, a bool for a logical field. Memo fields live in a
// separate file that the DOS edition never used for these tables; they read as Null.
class DbfTable {
 public:
  // Opens the table; a file that cannot be read or is not a dBase III table throws a
  // GviaError whose description names the file and the fault.
  static DbfTable open(const QString& path);
  // Checks that the bytes hold a sound dBase III header; the fault in Hebrew, or empty.
  static QString headerFault(const QByteArray& head, qint64 fileSize);

  const QString& path() const { return path_; }
  const QList<DbfField>& fields() const { return fields_; }
  int fieldCount() const { return int(fields_.size()); }
  // The field's position without regard to letter case, or -1.
  int fieldIndex(const QString& name) const;
  int recordCount() const { return int(live_.size()); }

  QVariant value(int record, int field) const;
  // The record's number in the file, counting from 1 (deleted records included).
  int fileRecordNumber(int record) const { return live_.at(record) + 1; }

 private:
  QString path_;
  QList<DbfField> fields_;
  QList<int> live_;
  std::shared_ptr<void> handle_;
};

}  // namespace gvia
