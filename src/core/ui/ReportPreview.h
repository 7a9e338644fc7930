#pragma once

#include <QWidget>
#include <functional>

#include "core/report/Report.h"
#include "core/report/ReportDocument.h"

class QLabel;
class QPrinter;
class QScrollArea;

namespace gvia {

class ReportPageView;

// The window of a report: its pages as they will print, drawn by the same code that draws them
// on the printer and into the PDF, with printing, saving as PDF or as an HTML page, zoom and
// paging. Shown modeless by ShowReport; closing it deletes it.
class ReportPreview : public QWidget {
  Q_OBJECT
 public:
  explicit ReportPreview(report::Report report, QWidget* parent = nullptr);

  const report::ReportDocument& document() const { return document_; }
  int pageCount() const { return document_.pageCount(); }
  int currentPage() const;
  void setCurrentPage(int page);
  qreal zoomFactor() const;
  void setZoomFactor(qreal zoom);
  void fitToWidth();
  void fitToPage();

  // Prints the pages the printer's range asks for (all when it asks for none).
  void printOn(QPrinter& printer) const;
  void savePdf(const QString& path) const;
  void saveHtml(const QString& path) const;

  // The dialog that asks where to save (tests put their own answer in its place). It opens
  // in the office's documents folder with the report's caption as the file name.
  using SaveDialog =
      std::function<QString(QWidget* parent, const QString& title, const QString& start, const QString& filter)>;
  static SaveDialog& saveDialog();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void print();
  void askSavePdf();
  void askSaveHtml();
  void showPageNumber();
  QString suggestedPath(const QString& extension) const;

  report::Report report_;
  report::ReportDocument document_;
  QScrollArea* scroll_ = nullptr;
  ReportPageView* view_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  bool fitted_ = false;
};

// Shows a report in its own window, modeless, and returns the window.
ReportPreview* ShowReport(report::Report report, QWidget* parent = nullptr);

}  // namespace gvia
