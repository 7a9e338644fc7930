#pragma once

#include <gtest/gtest.h>
#include <shapefil.h>

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariant>

#include "core/text/HebrewText.h"

namespace gvia::test {

// One field of a dBase III table written by a test.
struct DbfSpec {
  const char* name;
  char type;  // 'C', 'N', 'D', 'L'
  int width;
  int decimals = 0;
};

// Writes a dBase III table with shapelib's writer: each row's values in field order, Null for
// an empty field, a QByteArray for DOS text (in a number field: the field's text as it stands),
// a double for a number, a QDate for a date. The
// file gets exactly the name asked for (DOS names are upper case).
inline void writeDbf(const QString& path, const QList<DbfSpec>& fields, const QList<QVariantList>& rows) {
  const QString stem = QFileInfo(path).absolutePath() + QStringLiteral("/tmpdbf_") + QFileInfo(path).baseName();
  DBFHandle h = DBFCreate(QFile::encodeName(stem).constData());
  for (const DbfSpec& f : fields) DBFAddNativeFieldType(h, f.name, f.type, f.width, f.decimals);
  for (int r = 0; r < rows.size(); ++r)
    for (int c = 0; c < fields.size(); ++c) {
      const QVariant v = rows[r].value(c);
      if (v.isNull())
        DBFWriteNULLAttribute(h, r, c);
      else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int)
        DBFWriteDoubleAttribute(h, r, c, v.toDouble());
      else if ((fields[c].type == 'N' || fields[c].type == 'F') && v.typeId() == QMetaType::QByteArray) {
        // A number field's text as given, right-aligned as dBase writes numbers (a number a
        // double cannot hold, or text that is no number).
        QByteArray text = v.toByteArray().rightJustified(fields[c].width, ' ');
        DBFWriteAttributeDirectly(h, r, c, text.data());
      } else if (fields[c].type == 'D') {
        // shapelib writes a date field's eight characters as they are given.
        QByteArray text = v.typeId() == QMetaType::QDate ? v.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1()
                                                         : v.toByteArray();
        DBFWriteAttributeDirectly(h, r, c, text.data());
      }
      else
        DBFWriteStringAttribute(h, r, c, v.toByteArray().constData());
    }
  DBFClose(h);
  QFile::remove(path);
  QFile::rename(stem + QStringLiteral(".dbf"), path);
}

// A DOS register of `files` judgment files (000001 up), each with `actions` actions: an opening
// (021) and then payments (080), all of debtor 01 on 02/01/2005, action a of file f for f*100+a.
inline void writeDosFilesWithActions(const QString& folder, int files, int actions) {
  QList<QVariantList> tikim, peolot;
  for (int f = 1; f <= files; ++f) {
    const QByteArray tik = QByteArray::number(f).rightJustified(6, '0');
    tikim.append({tik, QByteArray("02")});
    for (int a = 1; a <= actions; ++a)
      peolot.append({tik, double(a), QByteArray(a == 1 ? "021" : "080"), QByteArray("01"), QDate(2005, 1, 2),
                     double(f * 100 + a)});
  }
  writeDbf(folder + QStringLiteral("/TIKIM.DBF"), {{"TIKNUM", 'C', 6}, {"SOG_TIK", 'C', 2}}, tikim);
  writeDbf(folder + QStringLiteral("/PEOLOT.DBF"),
           {{"TIKNUM", 'C', 6},
            {"NUMINTIK", 'N', 6},
            {"CODEPEOLA", 'C', 3},
            {"HIAVNUM", 'C', 2},
            {"TARPEOLA", 'D', 8},
            {"SCOM", 'N', 12, 2}},
           peolot);
}

// Writes an Excel 97 workbook at the path with xlwt (Debian's python3-xlwt): `script` is a
// Python program that saves its workbook to sys.argv[1].
inline QString writeXls(const char* script, const QString& path) {
  QProcess py;
  py.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  EXPECT_TRUE(py.waitForFinished(30000));
  EXPECT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
  return path;
}

// A logical Hebrew text as the DOS edition stored it: DOS letters in visual order.
inline QByteArray dos(const QString& logical) { return WinCharToDos(logical); }

}  // namespace gvia::test
