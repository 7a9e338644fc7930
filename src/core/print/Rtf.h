#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace gvia {

// Rich text in RTF, read into and written from a QTextDocument. The subset kept is what the
// office's rich-text boxes, letterheads and templates use: paragraphs with their alignment
// and direction, runs with font, size, bold, italic and underline, and PNG or JPEG pictures
// (a letterhead's logo) at their size. Everything else a word processor writes (style sheets,
// colours, tables of revisions, other picture formats, fields' codes) is skipped, keeping its
// visible text where it has any.

// Replaces the document's content with the RTF. Text that does not start as RTF is error 3000.
void readRtf(const QByteArray& rtf, QTextDocument* doc);
QByteArray writeRtf(const QTextDocument& doc);

// The same through a file. A missing or unreadable file is error 53; a file that cannot be
// written is error 3000. A save replaces the file whole or leaves it as it was.
void loadRtfFile(const QString& path, QTextDocument* doc);
void saveRtfFile(const QString& path, const QTextDocument& doc);

}  // namespace gvia

namespace gvia {

// The rich-text file of a form's box: the workstation folder (beside LOCAL.db), the box's
// name, ".rtf". Printing writes the box's text there and the form's load button reads it back.
QString rtfFileForControl(const QString& controlName);

}  // namespace gvia
