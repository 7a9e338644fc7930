#pragma once

#include <QString>

#include "core/ui/PictureDoc.h"

namespace gvia {

// Draws one page of a form into the archived PDF document of the file and, on its last page,
// archives the document (numbered within the file, copied into the file's documents folder,
// with its DOCS row). ctx().print.PdfFirstPage starts a new document; PdfMorePages keeps it
// open for more pages, whose new page the caller starts on CurrentArchivedPdf() before the
// call. A single page leaves both flags at their defaults. A file number of value 0 (no current
// file) is refused before the first page is drawn. A failure on any page drops the whole
// document: no row, no archived file.
// singleDocument is true for one document at the user's request, false in batch production;
// a single document ends with a message that says where it was saved;
// layout 0 is portrait, 1 the landscape execution requests.
void PrintAndArchiveForm(PictureDoc* form, const QString& tikNum, const QString& description,
                         bool singleDocument, int layout);

}  // namespace gvia
