/*
 * Each call draws one page into an archived PDF that stays open between calls, with the flags in
 * ctx().print deciding whether it begins, continues or finishes the document.
 */
#include "core/ui/PrintAndArchiveForm.h"

#include <QDir>

#include "core/context/AppContext.h"
#include "core/print/DocumentArchive.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RenderFormToPdf.h"

namespace gvia {

void PrintAndArchiveForm(PictureDoc* form, const QString& tikNum, const QString& description,
                         bool singleDocument, int layout) {
  PrintSettings& print = ctx().print;
  try {
    PdfCanvas& pdf = print.PdfFirstPage ? BeginArchivedPdf(tikNum, description, singleDocument, layout)
                                        : CurrentArchivedPdf();
    // Cleared before drawing, so a page never starts from the grid state an earlier one left.
    print.GridNextPage = false;
    print.GridOverflow = 0;
    RenderFormToPdf(form, pdf);
  } catch (...) {
    // Also reached when BeginArchivedPdf itself throws, as it runs inside the try; the caller
    // still gets the original exception.
    AbandonArchivedPdf();
    throw;
  }
  if (print.PdfMorePages) return;
  FinishArchivedPdf();
  // A document the user asked for says where it went; batch production says nothing per file.
  if (!singleDocument) return;
  const QString where = QStringLiteral("המסמך נשמר בתיק %1 כמסמך מס' %2:").arg(tikNum, print.PdfDocNum);
  MsgBox(where + QLatin1Char('\n') + QDir::toNativeSeparators(FinishedPdfPath(tikNum)), msg::Information | msg::Rtl,
         QStringLiteral("הדפסה"));
}

}  // namespace gvia
