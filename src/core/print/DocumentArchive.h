#pragma once

#include <QString>

#include "core/print/PdfCanvas.h"

namespace gvia {

// The kind of a DOCS row for the PDF of a printed form (0 attached file, 1 Word, 2 Excel).
inline const QString kDocSogPdf = QStringLiteral("3");

// The PDF document of a printed form while its pages are drawn. It is written to a working
// file of its own in the workstation folder; only when its last page has been drawn does it
// get its number, its DOCS row and its copy in the file's documents folder.
struct OpenPdfDocument {
  QString tikNum;
  QString description;
  bool singleDocument = true;  // one document at the user's request, not batch production
  QString workingPath;         // the temporary file the canvas writes
  std::unique_ptr<PdfCanvas> canvas;
};

// Whether a document can be archived under this file number: one whose numeric value is 0 (no
// current file) cannot, and no PDF is made for it.
bool ArchivesTik(const QString& tikNum);

// The next number of a PDF document of the file ("0001", then the highest + 1), among the
// file's DOCS rows of kind 3 for its client. A file that already holds document 9999 has no
// number left: a GviaError says so.
QString NextPdfDocNum(const QString& tikNum);
// Throws the message that a file has no document number left.
[[noreturn]] void NextPdfDocNumLimitReached(const QString& tikNum);

// Opens a new PDF document for the file (an unfinished one is discarded first). Layout 0 is
// portrait, 1 landscape. No current file (a file number of value 0) and a file without a free
// document number fail here with a GviaError that says so, before anything is drawn.
PdfCanvas& BeginArchivedPdf(const QString& tikNum, const QString& description, bool singleDocument,
                            int layout);

// The open document's canvas, to draw on or to start its next page. None open is an error.
PdfCanvas& CurrentArchivedPdf();

// Ends the open document and archives it, in one immediate transaction on Main.db: the
// document number is taken, the DOCS row is written and the PDF is put into
// <DocumentsPath>/<file>/<number>.pdf (through a temporary name, replacing a file of that
// name); a failure at any step leaves neither the row nor the archived file. The working copy
// then stands in the workstation folder as <number>.pdf. A document whose drawing wrote no PDF
// is an error, never an older file of the same name.
// Sets ctx().print.PdfDocNum and PdfFileName.
void FinishArchivedPdf();

// Where the document FinishArchivedPdf finished last for the file stands: in the file's
// documents folder. Empty before any.
QString FinishedPdfPath(const QString& tikNum);

// Drops the open document, if any, with its working file, and puts the page flags back to
// a single page (PdfFirstPage true, PdfMorePages false).
void AbandonArchivedPdf();

}  // namespace gvia
