#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <chrono>

namespace gvia {

// The first worksheet of an Excel 97-2003 workbook (".xls"): its first row as the column
// titles and every later row as values (Null for an empty cell, a double for a number, a
// QString for a text, a QDate for a date). Workbooks of the later format (".xlsx") have no
// maintained reader among the system's libraries and are refused with a message.
//
// The workbook is read by the reader program gvia-xlsread (freexl) in a process of its own,
// under a time limit and a ceiling on its memory (RunReaderProgram): a damaged file that
// crashes, stalls or swells the library is refused with a message and cannot harm the program.
struct XlsSheet {
  QStringList titles;
  QList<QVariantList> rows;

  static constexpr std::chrono::milliseconds kReadLimit = std::chrono::seconds(20);
  static constexpr qint64 kMemoryLimit = qint64(1) << 30;

  // Throws a GviaError with a Hebrew description when the file cannot be read.
  static XlsSheet read(const QString& path);
  // The same with a given reader program and time limit.
  static XlsSheet read(const QString& path, const QString& reader, std::chrono::milliseconds limit);

  // The sheet from what the reader program wrote (core/readers/XlsReaderFormat.h). Output that
  // is cut short or inconsistent is a GviaError that names the file (`name`).
  static XlsSheet fromReaderOutput(const QByteArray& output, const QString& name);

  // The reader program beside the application, else the one of the build tree (tests run from
  // there); empty when neither exists.
  static QString readerProgram();
};

}  // namespace gvia
