/*
 * Lists, searches and deletes the documents of one card and file. The DOCS table holds their names
 * and subjects while the files lie in a folder the caller gives, so a row may exist without its
 * file. Listing looks at both, the subject search at the table alone, and deletion clears the rows
 * before the files.
 */
#include "filecard/FileDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/data/DataAccess.h"
#include "core/data/Database.h"

namespace gvia {

using namespace Qt::StringLiterals;

std::pair<QString, int> DocumentKind(const QString& docSog) {
  bool ok = false;
  const int kind = docSog.trimmed().toInt(&ok);
  // An empty or non-numeric code stops here; toInt would otherwise give 0 and show it as an
  // attachment.
  if (!ok) return {u"קובץ"_s, 0};
  switch (kind) {
    case 0:
      return {u"מצורף"_s, 3};
    case 1:
      return {u"וורד"_s, 1};
    case 2:
      return {u"אקסל"_s, 2};
    case 3:
      return {u"PDF"_s, 4};
    default:
      return {u"קובץ"_s, 0};
  }
}

QList<DocumentRow> FileDocuments(const QString& path, qint64 card, const QString& tik,
                                 const QString& folder) {
  QList<DocumentRow> list;
  Recordset rs =
      OpenQuery(path, u"SELECT * FROM DOCS WHERE CARD = ? AND TIK = ? ORDER BY REC_NO ASC"_s, {card, tik});
  for (; !rs.eof(); rs.moveNext()) {
    DocumentRow row;
    std::tie(row.kindWord, row.icon) = DocumentKind(rs.text(u"DOC_SOG"_s));
    row.fileName = rs.text(u"FILE_NAME"_s);
    // The last dot splits the name: "a.b.pdf" gives "a.b" and "pdf", and a name without a dot has
    // no extension.
    const int dot = row.fileName.lastIndexOf(u'.');
    row.name = dot < 0 ? row.fileName : row.fileName.left(dot);
    row.extension = dot < 0 ? QString() : row.fileName.mid(dot + 1);
    row.subject = rs.text(u"DOC_TEUR"_s);
    const QFileInfo file(QDir(folder).filePath(row.fileName));
    // With an empty name the path is the folder itself, which exists; the second test keeps the
    // folder's date from being shown.
    row.modified = file.exists() && !row.fileName.isEmpty()
                       ? file.lastModified().toString(u"dd/MM/yyyy HH:mm:ss"_s)
                       : u"קובץ לא קיים"_s;
    const QDate date = rs.date(u"DATE_CREATE"_s);
    const QString time = rs.text(u"TIME_CREATE"_s);
    // A stored time may carry a date part: "1899-12-30T14:05:00" becomes "14:05", while a text
    // without T is shown as it is.
    row.created = (date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString()) + u" "_s +
                  (time.contains(u'T') ? time.section(u'T', 1).left(5) : time);
    list << row;
  }
  return list;
}

QStringList DocumentsWithSubject(const QString& path, qint64 card, const QString& tik, const QString& text) {
  QStringList names;
  Recordset rs = OpenQuery(
      path, u"SELECT FILE_NAME, DOC_TEUR FROM DOCS WHERE CARD = ? AND TIK = ? ORDER BY DOC_NUM ASC"_s,
      {card, tik});
  for (; !rs.eof(); rs.moveNext()) {
    // A null subject is left out even for an empty search text, which matches every other row.
    if (rs.isNull(u"DOC_TEUR"_s)) continue;
    if (rs.text(u"DOC_TEUR"_s).contains(text, Qt::CaseInsensitive)) names << rs.text(u"FILE_NAME"_s);
  }
  return names;
}

QStringList DeleteDocuments(const QString& path, qint64 card, const QString& tik, const QString& folder,
                            const QStringList& fileNames) {
  const Database db = Database::open(path);
  {
    Transaction transaction(db);
    for (const QString& name : fileNames) {
      // Every row of that name: the file goes below, and a second row an older office kept of
      // the same document would be left naming a file that is gone.
      db.exec(u"DELETE FROM DOCS WHERE CARD = ? AND TIK = ? AND FILE_NAME = ?"_s, {card, tik, name});
    }
    // Files are removed only after this commit, so a failure among the row deletions leaves them
    // all in place.
    transaction.commit();
  }
  QStringList failed;
  for (const QString& name : fileNames) {
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\')) continue;  // never outside the folder
    const QString file = QDir(folder).filePath(name);
    // A file already gone counts as done; one that cannot be removed is returned by its path,
    // though its row is deleted by then.
    if (QFileInfo::exists(file) && !QFile::remove(file)) failed << file;
  }
  return failed;
}

}  // namespace gvia
