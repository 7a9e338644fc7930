/*
 * Shows a report in its own window, one page at a time, and prints it or saves it as PDF or HTML.
 * The report is laid out once, at construction; the screen, the printer and the PDF all draw from
 * that one document, while HTML is written from the report itself. The toolbar's page and zoom
 * actions end in setCurrentPage and setZoomFactor, which pass the value on to the page view. The
 * view alone holds the current page and zoom, so the window reads both back from it. Printing and
 * saving run through runReported, which turns what they throw into a message.
 */
#include "core/ui/ReportPreview.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/context/AppContext.h"
#include "core/files/FileSystem.h"
#include "core/ui/ReportError.h"
#include "core/ui/SaveFileDialog.h"

namespace gvia {

namespace {

QAction* toolAction(QToolBar* bar, const QString& name, const QString& text, const QKeySequence& key = {}) {
  QAction* action = bar->addAction(text);
  action->setObjectName(name);
  if (!key.isEmpty()) action->setShortcut(key);
  return action;
}

}  // namespace

// One page of the document on the screen at a zoom; 1 is the paper's size on this screen.
class ReportPageView : public QWidget {
 public:
  // Keeps a reference to the document, not a copy: it must outlive every paint and resize of the
  // view.
  ReportPageView(const report::ReportDocument& doc, QWidget* parent) : QWidget(parent), doc_(doc) {
    setObjectName(QStringLiteral("PreviewPage"));
    // The page keeps the paper's own coordinates; its texts read right to left by themselves.
    setLayoutDirection(Qt::LeftToRight);
    // Qt no longer clears the background before a paint, so paintEvent has to fill the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resizeToPage();
  }

  int page() const { return page_; }
  // Takes the number unchecked; setCurrentPage does the clamping, and paintEvent leaves the sheet
  // blank for a page that does not exist.
  void setPage(int page) {
    page_ = page;
    update();
  }
  qreal zoom() const { return zoom_; }
  // The limits hold for every route to a zoom, the fit actions included: a step from 7 to 8.75
  // stops at 8. The widget is resized as well as repainted, because its size is what the scroll
  // area scrolls over.
  void setZoom(qreal zoom) {
    zoom_ = qBound(0.1, zoom, 8.0);
    resizeToPage();
    update();
  }
  // Screen pixels per twip at zoom 1.
  qreal pixelsPerTwip() const { return logicalDpiX() / report::kTwipsPerInch; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const qreal scale = zoom_ * pixelsPerTwip();
    const QRectF paper(kGap, kGap, doc_.pageSize().width() * scale, doc_.pageSize().height() * scale);
    painter.fillRect(paper, Qt::white);
    // A document without pages still shows its white sheet, as page_ is 1 then and the page count
    // 0.
    if (page_ < 1 || page_ > doc_.pageCount()) return;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Moving comes before scaling, so the gap stays in screen pixels; after both, the painter
    // works in twips from the paper's corner.
    painter.translate(paper.topLeft());
    painter.scale(scale, scale);
    // The view counts pages from 1, paintPage from 0.
    doc_.paintPage(painter, page_ - 1);
  }

 private:
  // Pixels of dark margin on each side of the paper. The 24 in fitToWidth and fitToPage is twice
  // this value and has to change with it.
  static constexpr int kGap = 12;
  void resizeToPage() {
    const qreal scale = zoom_ * pixelsPerTwip();
    // Rounded up, so that a fraction of a pixel does not cut off the paper's right or bottom edge.
    setFixedSize(qCeil(doc_.pageSize().width() * scale) + 2 * kGap,
                 qCeil(doc_.pageSize().height() * scale) + 2 * kGap);
  }

  const report::ReportDocument& doc_;
  int page_ = 1;
  qreal zoom_ = 1.0;
};

// Members are initialised in the order the class declares them, so report_ must be declared before
// document_, which is laid out from it.
ReportPreview::ReportPreview(report::Report report, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), document_(report_.layout()) {
  setObjectName(report_.decl().name);
  setWindowTitle(report_.decl().caption);
  setLayoutDirection(Qt::RightToLeft);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("PreviewPages"));
  scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  scroll_->setBackgroundRole(QPalette::Dark);
  view_ = new ReportPageView(document_, scroll_);
  scroll_->setWidget(view_);

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("ToolbarPreview"));
  // runReported may run its handler again from the start while the database is busy, so print and
  // the two save handlers must bear being repeated.
  connect(toolAction(bar, QStringLiteral("ActionPrint"), QStringLiteral("הדפסה"), QKeySequence::Print),
          &QAction::triggered, this, [this] { runReported([this] { print(); }); });
  connect(toolAction(bar, QStringLiteral("ActionSavePdf"), QStringLiteral("שמירה כ-PDF")),
          &QAction::triggered, this, [this] { runReported([this] { askSavePdf(); }); });
  connect(toolAction(bar, QStringLiteral("ActionSaveHtml"), QStringLiteral("שמירה כדף HTML")),
          &QAction::triggered, this, [this] { runReported([this] { askSaveHtml(); }); });
  bar->addSeparator();
  connect(toolAction(bar, QStringLiteral("ActionZoomIn"), QStringLiteral("הגדל"), QKeySequence::ZoomIn),
          &QAction::triggered, this, [this] { setZoomFactor(zoomFactor() * 1.25); });
  connect(toolAction(bar, QStringLiteral("ActionZoomOut"), QStringLiteral("הקטן"), QKeySequence::ZoomOut),
          &QAction::triggered, this, [this] { setZoomFactor(zoomFactor() / 1.25); });
  connect(toolAction(bar, QStringLiteral("ActionFitWidth"), QStringLiteral("לרוחב הדף")), &QAction::triggered,
          this, &ReportPreview::fitToWidth);
  connect(toolAction(bar, QStringLiteral("ActionFitPage"), QStringLiteral("דף שלם")), &QAction::triggered,
          this, &ReportPreview::fitToPage);
  bar->addSeparator();
  connect(toolAction(bar, QStringLiteral("ActionFirstPage"), QStringLiteral("ראשון"),
                     QKeySequence::MoveToStartOfDocument),
          &QAction::triggered, this, [this] { setCurrentPage(1); });
  // Previous and next go past the ends without a check here, since setCurrentPage clamps the
  // number.
  connect(toolAction(bar, QStringLiteral("ActionPreviousPage"), QStringLiteral("הקודם"),
                     QKeySequence::MoveToPreviousPage),
          &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
  connect(
      toolAction(bar, QStringLiteral("ActionNextPage"), QStringLiteral("הבא"), QKeySequence::MoveToNextPage),
      &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });
  connect(toolAction(bar, QStringLiteral("ActionLastPage"), QStringLiteral("אחרון"),
                     QKeySequence::MoveToEndOfDocument),
          &QAction::triggered, this, [this] { setCurrentPage(pageCount()); });
  bar->addSeparator();
  pageLabel_ = new QLabel(bar);
  pageLabel_->setObjectName(QStringLiteral("LabelPage"));
  bar->addWidget(pageLabel_);
  bar->addSeparator();
  connect(
      toolAction(bar, QStringLiteral("ActionClose"), QStringLiteral("סגור"), QKeySequence(Qt::Key_Escape)),
      &QAction::triggered, this, &QWidget::close);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(scroll_, 1);
  resize(900, 1000);
  showPageNumber();
}

// fitted_ limits the fitting to the first showing; a window hidden and shown again keeps the zoom
// the user chose.
void ReportPreview::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page first fills the width the window has once it is shown.
  if (!fitted_) {
    fitted_ = true;
    // Forces the pending layout now; otherwise fitToWidth could measure a viewport that does not
    // have its final width yet.
    layout()->activate();
    fitToWidth();
  }
}

int ReportPreview::currentPage() const { return view_->page(); }

void ReportPreview::setCurrentPage(int page) {
  // The inner qMax keeps the range valid for an empty document, where the page stays 1.
  view_->setPage(qBound(1, page, qMax(1, pageCount())));
  // A new page starts at its top, even when the last one was scrolled down.
  scroll_->verticalScrollBar()->setValue(0);
  showPageNumber();
}

qreal ReportPreview::zoomFactor() const { return view_->zoom(); }

void ReportPreview::setZoomFactor(qreal zoom) { view_->setZoom(zoom); }

void ReportPreview::fitToWidth() {
  // Room for the vertical scroll bar is set aside, so that its appearing does not make the page
  // too wide. With a viewport of 900 pixels and a bar of 16, 860 remain; a page 794 pixels wide at
  // zoom 1 then gets a zoom of about 1.08.
  const qreal room = scroll_->viewport()->width() - 24 - scroll_->verticalScrollBar()->sizeHint().width();
  setZoomFactor(room / (document_.pageSize().width() * view_->pixelsPerTwip()));
}

void ReportPreview::fitToPage() {
  const qreal w =
      (scroll_->viewport()->width() - 24) / (document_.pageSize().width() * view_->pixelsPerTwip());
  const qreal h =
      (scroll_->viewport()->height() - 24) / (document_.pageSize().height() * view_->pixelsPerTwip());
  // The smaller ratio lets both sides fit: 1.2 by width and 0.8 by height give 0.8.
  setZoomFactor(qMin(w, h));
}

void ReportPreview::showPageNumber() {
  pageLabel_->setText(QStringLiteral("דף %1 מתוך %2").arg(currentPage()).arg(pageCount()));
}

// The current page is passed as a range of one page. Any choice other than a page range or the
// current page prints the whole document.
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
  // An empty document still gives the dialog a valid range, 1 to 1.
  dialog.setMinMax(1, qMax(1, pageCount()));
  // The dialog offers the current page only with this option set; printOn handles that choice.
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage);
  if (dialog.exec() != QDialog::Accepted) return;
  printOn(printer);
}

// Returns a reference to one function shared by all preview windows, so assigning to it replaces
// the save dialog for every later save.
ReportPreview::SaveDialog& ReportPreview::saveDialog() {
  static SaveDialog dialog = [](QWidget* parent, const QString& title, const QString& start,
                                const QString& filter) {
    return AskSaveFileName(parent, title, start, filter);
  };
  return dialog;
}

QString ReportPreview::suggestedPath(const QString& extension) const {
  // The office's documents folder, under the report's caption made a file name.
  QString name = FileNameFromCaption(report_.decl().caption);
  if (name.isEmpty()) name = QStringLiteral("דוח");
  const QString folder = ctx().paths.DocumentsPath;
  // Without a documents folder the bare file name is suggested. The extension is added last, so it
  // also follows the fallback name.
  return (folder.isEmpty() ? name : QDir(folder).filePath(name)) + extension;
}

void ReportPreview::askSavePdf() {
  const QString path =
      saveDialog()(this, QStringLiteral("שמירה כ-PDF"), suggestedPath(QStringLiteral(".pdf")), QStringLiteral("PDF (*.pdf)"));
  // An empty path means no file was chosen, and nothing is written. If savePdf throws, the message
  // that the file was saved is skipped; askSaveHtml follows the same order.
  if (path.isEmpty()) return;
  savePdf(path);
  TellSavedAt(path, QStringLiteral("שמירה כ-PDF"));
}

void ReportPreview::askSaveHtml() {
  const QString path = saveDialog()(this, QStringLiteral("שמירה כדף HTML"), suggestedPath(QStringLiteral(".html")),
                                    QStringLiteral("HTML (*.html *.htm)"));
  if (path.isEmpty()) return;
  saveHtml(path);
  TellSavedAt(path, QStringLiteral("שמירה כדף HTML"));
}

ReportPreview* ShowReport(report::Report report, QWidget* parent) {
  auto* window = new ReportPreview(std::move(report), parent);
  // The window deletes itself when closed, so callers must not delete the returned pointer after
  // that or use it without tracking the window's life.
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::NonModal);
  window->show();
  // In front of the options window it was asked from, which still has the focus.
  window->raise();
  window->activateWindow();
  return window;
}

}  // namespace gvia
