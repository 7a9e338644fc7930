#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <chrono>

namespace gvia {

// One table of an older office database in the Access format (".mdb"), read only: its column
// names in table order and its rows (Null, a double for a number, a QDate for a date, a QString
// for text).
//
// The database is read by the reader program gvia-mdbread (mdbtools' libmdb) in a process of its
// own, under a time limit and a ceiling on its memory (RunReaderProgram): a damaged file that
// crashes the library, or sets it spinning and growing, is refused with a message and the
// program goes on. Every failure (a file that is not an Access database, a missing table, a
// damaged file) throws a GviaError with a Hebrew description that names the file.
struct MdbTableRows {
  QStringList names;
  QList<QVariantList> rows;

  static constexpr std::chrono::milliseconds kReadLimit = std::chrono::minutes(2);
  static constexpr qint64 kMemoryLimit = qint64(1) << 30;

  // The table from what the reader program wrote (core/readers/MdbReaderFormat.h). Output that is
  // cut short or inconsistent is a GviaError that names the file (`name`).
  static MdbTableRows fromReaderOutput(const QByteArray& output, const QString& name);
  // The reader program beside the application, else the one of the build tree; empty when
  // neither exists.
  static QString readerProgram();
};

MdbTableRows ReadMdbTable(const QString& path, const QString& table);
// The same with a given reader program and limits.
MdbTableRows ReadMdbTable(const QString& path, const QString& table, const QString& reader,
                          std::chrono::milliseconds limit, qint64 memoryBytes);

}  // namespace gvia
