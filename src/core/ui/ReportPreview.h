#pragma once

#include <QWidget>

#include "core/report/Report.h"
#include "core/report/ReportDocument.h"

class QAction;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;

namespace gvia {

// The window of a report: its pages as they will print, with printing, saving as PDF or as an
// HTML page, zoom and paging. Shown modeless; closing it deletes it.
class ReportPreview : public QWidget {
  Q_OBJECT
 public:
  explicit ReportPreview(report::Report report, QWidget* parent = nullptr);

  const report::ReportDocument& document() const { return document_; }
  int pageCount() const { return document_.pageCount(); }
  int currentPage() const;
  void setCurrentPage(int page);
  qreal zoomFactor() const;

  // Prints the pages the printer's range asks for (all when it asks for none).
  void printOn(QPrinter& printer) const;
  void savePdf(const QString& path) const;
  void saveHtml(const QString& path) const;

 private:
  void print();
  void askSavePdf();
  void askSaveHtml();
  void showPageNumber();

  report::Report report_;
  report::ReportDocument document_;
  QPrinter* previewPrinter_ = nullptr;
  QPrintPreviewWidget* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
};

// Shows a report in its own window, modeless, and returns the window.
ReportPreview* ShowReport(report::Report report, QWidget* parent = nullptr);

}  // namespace gvia
