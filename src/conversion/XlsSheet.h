#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace gvia {

// The first worksheet of an Excel 97-2003 workbook (".xls"), read with freexl: its first row
// as the column titles and every later row as values (Null for an empty cell, a double for a
// number, a QString for a text, a QDate for a date). Workbooks of the later format (".xlsx")
// have no maintained reader among the system's libraries and are refused with a message.
struct XlsSheet {
  QStringList titles;
  QList<QVariantList> rows;

  // Throws a GviaError with a Hebrew description when the file cannot be read.
  static XlsSheet read(const QString& path);
};

}  // namespace gvia
