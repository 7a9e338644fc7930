#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The documents of an internal file: DOCS rows of the file's client and number, each with a
// file in the file's documents folder.

namespace gvia {

struct DocumentRow {
  QString kindWord;  // "מצורף", "וורד", "אקסל", "PDF" or "קובץ"
  int icon = 0;      // 1 Word, 2 Excel, 3 attached, 4 PDF; 0 none
  QString name;      // FILE_NAME without its extension
  QString extension;
  QString subject;
  QString modified;  // the file's last change, or "קובץ לא קיים"
  QString created;   // DATE_CREATE and TIME_CREATE
  QString fileName;  // FILE_NAME as stored
};

// The kind word and icon of a DOC_SOG value.
std::pair<QString, int> DocumentKind(const QString& docSog);

// The file's documents in REC_NO order; `folder` is the file's documents folder.
QList<DocumentRow> FileDocuments(const QString& path, qint64 card, const QString& tik, const QString& folder);

// The stored names of the documents whose subject contains the text (letters without regard to
// case), in DOC_NUM order; an empty text matches every document that has a subject.
QStringList DocumentsWithSubject(const QString& path, qint64 card, const QString& tik, const QString& text);

// Deletes the documents' rows (in one transaction) and then their files; a file that is
// missing only loses its row. Returns the files that could not be removed from the folder.
QStringList DeleteDocuments(const QString& path, qint64 card, const QString& tik, const QString& folder,
                            const QStringList& fileNames);

}  // namespace gvia
