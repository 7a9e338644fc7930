#include "core/ui/PrintAndArchiveForm.h"

#include "core/context/AppContext.h"
#include "core/print/DocumentArchive.h"
#include "core/ui/RenderFormToPdf.h"

namespace gvia {

void PrintAndArchiveForm(PictureDoc* form, const QString& tikNum, const QString& description,
                         bool singleDocument, int layout) {
  PrintSettings& print = ctx().print;
  try {
    PdfCanvas& pdf = print.PdfFirstPage ? BeginArchivedPdf(tikNum, description, singleDocument, layout)
                                        : CurrentArchivedPdf();
    print.GridNextPage = false;
    print.GridOverflow = 0;
    RenderFormToPdf(form, pdf);
  } catch (...) {
    AbandonArchivedPdf();
    throw;
  }
  if (!print.PdfMorePages) FinishArchivedPdf();
}

}  // namespace gvia
