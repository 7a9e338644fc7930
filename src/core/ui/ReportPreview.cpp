#include "core/ui/ReportPreview.h"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/ui/ReportError.h"

namespace gvia {

namespace {

QAction* toolAction(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key = {}) {
  QAction* action = bar->addAction(text);
  action->setObjectName(name);
  if (!key.isEmpty()) action->setShortcut(key);
  return action;
}

}  // namespace

ReportPreview::ReportPreview(report::Report report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), document_(report_.layout()) {
  setObjectName(report_.decl().name);
  setWindowTitle(report_.decl().caption);
  setLayoutDirection(Qt::RightToLeft);

  previewPrinter_ = new QPrinter(QPrinter::ScreenResolution);
  previewPrinter_->setFullPage(true);
  view_ = new QPrintPreviewWidget(previewPrinter_, this);
  view_->setObjectName(QStringLiteral("PreviewPages"));
  // The pages themselves keep their own left-to-right coordinates; only the texts read right to left.
  view_->setLayoutDirection(Qt::LeftToRight);
  connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) { document_.print(*printer); });
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &ReportPreview::showPageNumber);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolbarPreview"));
  connect(toolAction(bar, QStringLiteral("ActionPrint"), QStringLiteral("הדפסה"), QKeySequence::Print),
          &QAction::triggered, this, [this] { runReported([this] { print(); }); });
  connect(toolAction(bar, QStringLiteral("ActionSavePdf"), QStringLiteral("שמירה כ-PDF")), &QAction::triggered, this,
          [this] { runReported([this] { askSavePdf(); }); });
  connect(toolAction(bar, QStringLiteral("ActionSaveHtml"), QStringLiteral("שמירה כדף HTML")), &QAction::triggered,
          this, [this] { runReported([this] { askSaveHtml(); }); });
  bar->addSeparator();
  connect(toolAction(bar, QStringLiteral("ActionZoomIn"), QStringLiteral("הגדל"), QKeySequence::ZoomIn),
          &QAction::triggered, view_, [this] { view_->zoomIn(); });
  connect(toolAction(bar, QStringLiteral("ActionZoomOut"), QStringLiteral("הקטן"), QKeySequence::ZoomOut),
          &QAction::triggered, view_, [this] { view_->zoomOut(); });
  connect(toolAction(bar, QStringLiteral("ActionFitWidth"), QStringLiteral("לרוחב הדף")), &QAction::triggered, view_,
          &QPrintPreviewWidget::fitToWidth);
  connect(toolAction(bar, QStringLiteral("ActionFitPage"), QStringLiteral("דף שלם")), &QAction::triggered, view_,
          &QPrintPreviewWidget::fitInView);
  bar->addSeparator();
  connect(toolAction(bar, QStringLiteral("ActionFirstPage"), QStringLiteral("ראשון"), QKeySequence::MoveToStartOfDocument),
          &QAction::triggered, this, [this] { setCurrentPage(1); });
  connect(toolAction(bar, QStringLiteral("ActionPreviousPage"), QStringLiteral("הקודם"), QKeySequence::MoveToPreviousPage),
          &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
  connect(toolAction(bar, QStringLiteral("ActionNextPage"), QStringLiteral("הבא"), QKeySequence::MoveToNextPage),
          &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });
  connect(toolAction(bar, QStringLiteral("ActionLastPage"), QStringLiteral("אחרון"), QKeySequence::MoveToEndOfDocument),
          &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
  bar->addSeparator();
  pageLabel_ = new QLabel(bar);
  pageLabel_->setObjectName(QStringLiteral("LabelPage"));
  bar->addWidget(pageLabel_);
  bar->addSeparator();
  connect(toolAction(bar, QStringLiteral("ActionClose"), QStringLiteral("סגור"), QKeySequence(Qt::Key_Escape)),
          &QAction::triggered, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(view_, 1);
  resize(900, 1000);
  view_->updatePreview();
  view_->fitToWidth();
  showPageNumber();
}

int ReportPreview::currentPage() const { return view_->currentPage(); }

void ReportPreview::setCurrentPage(int page) {
  view_->setCurrentPage(qBound(1, page, qMax(1, pageCount())));
  showPageNumber();
}

qreal ReportPreview::zoomFactor() const { return view_->zoomFactor(); }

void ReportPreview::showPageNumber() {
  pageLabel_->setText(QStringLiteral("דף %1 מתוך %2").arg(view_->currentPage()).arg(pageCount()));
}

void ReportPreview::printOn(QPrinter& printer) const {
  if (printer.printRange() == QPrinter::PageRange)
    document_.print(printer, printer.fromPage(), printer.toPage());
  else if (printer.printRange() == QPrinter::CurrentPage)
    document_.print(printer, currentPage(), currentPage());
  else
    document_.print(printer);
}

void ReportPreview::savePdf(const QString& path) const { document_.writePdf(path); }

void ReportPreview::saveHtml(const QString& path) const { report_.writeHtml(path); }

void ReportPreview::print() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(report_.decl().caption);
  QPrintDialog dialog(&printer, this);
  dialog.setMinMax(1, qMax(1, pageCount()));
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
  if (dialog.exec() != QDialog::Accepted) return;
  printOn(printer);
}

void ReportPreview::askSavePdf() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("שמירה כ-PDF"), report_.decl().caption + QStringLiteral(".pdf"),
                                                    QStringLiteral("PDF (*.pdf)"));
  if (!path.isEmpty()) savePdf(path);
}

void ReportPreview::askSaveHtml() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("שמירה כדף HTML"),
                                                    report_.decl().caption + QStringLiteral(".html"),
                                                    QStringLiteral("HTML (*.html *.htm)"));
  if (!path.isEmpty()) saveHtml(path);
}

ReportPreview* ShowReport(report::Report report, QWidget* parent) {
  auto* window = new ReportPreview(std::move(report), parent);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::NonModal);
  window->show();
  return window;
}

}  // namespace gvia
