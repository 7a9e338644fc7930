#pragma once

#include <gtest/gtest.h>
#include <shapefil.h>

#include <QByteArray>
#include <QDate>
#include <exception>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariant>

#include "comm/transmit/FileOpening.h"
#include "core/data/Database.h"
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

// The DOS debtors' table of the files: each file's debtor 01, whom its actions name.
inline void writeDosDebtors(const QString& folder, const QList<QByteArray>& tiks) {
  QList<QVariantList> debtors;
  for (const QByteArray& tik : tiks) debtors.append({tik, QByteArray("01"), QByteArray("LEVI")});
  writeDbf(folder + QStringLiteral("/HIAVIM.DBF"), {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"LNAME", 'C', 30}},
           debtors);
}

// A DOS register of `files` judgment files (000001 up), each with its debtor 01 and `actions`
// actions: an opening (021) and then payments (080), all of debtor 01 on 02/01/2005, action a
// of file f for f*100+a.
inline void writeDosFilesWithActions(const QString& folder, int files, int actions) {
  QList<QVariantList> tikim, peolot;
  QList<QByteArray> tiks;
  for (int f = 1; f <= files; ++f) {
    const QByteArray tik = QByteArray::number(f).rightJustified(6, '0');
    tiks.append(tik);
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
  writeDosDebtors(folder, tiks);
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

// The request to open the execution files of the internal files given, as the office sends
// it: each file marked (and given office 03 when it has none), staged and locked by sender
// 40517. The lines of the request file written, each "\r\n" left off; none when the lock
// wrote nothing.
inline QList<QByteArray> requestLines(const QString& mainPath, const QStringList& tiks) {
  const Database db = Database::open(mainPath);
  db.exec(QStringLiteral("DELETE FROM INFORM"));
  db.exec(QStringLiteral("INSERT INTO INFORM (Lisence, RESHIMA) VALUES ('40517', '00')"));
  for (const QString& tik : tiks)
    db.exec(QStringLiteral("UPDATE TIKIM SET Simon2 = 'X', TikHozlp = CASE WHEN TikHozlp IS NULL OR TikHozlp = '0000000000' THEN '0300000000' ELSE TikHozlp END WHERE TikNum = ?"),
            {tik});
  StageMarkedFiles(0, QStringLiteral("00"), {});
  const FileOpeningLock lock = LockFileOpenings(QStringLiteral("40517"), QStringLiteral("00"), QDate(2026, 12, 14));
  if (lock.files.failure) std::rethrow_exception(lock.files.failure);
  QList<QByteArray> lines;
  for (const QString& name : lock.files.files) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& line : f.readAll().split('\n'))
      if (!line.isEmpty()) lines << line.chopped(line.endsWith('\r') ? 1 : 0);
  }
  return lines;
}

// The request's records of one kind ("03" a debtor, "05" a judgment).
inline QList<QByteArray> recordsOfKind(const QList<QByteArray>& lines, const char* kind) {
  QList<QByteArray> out;
  for (const QByteArray& line : lines)
    if (line.mid(7, 2) == kind) out << line;
  return out;
}

// A logical Hebrew text as the DOS edition stored it: DOS letters in visual order.
inline QByteArray dos(const QString& logical) { return WinCharToDos(logical); }

}  // namespace gvia::test
