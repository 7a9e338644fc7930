// The card's pages, report sheets, printed sheets and toolbar commands.

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QToolBar>
#include <QPushButton>

#include "comm/card/RemarksReport.h"
#include "comm/card/TikCardPages.h"
#include "comm/card/TikCardReports.h"
#include "comm/card/TikCardTexts.h"
#include "comm/card/ui/TikCardAccountTab.h"
#include "comm/card/ui/TikCardAlichTab.h"
#include "comm/card/ui/TikCardBakashaTab.h"
#include "comm/card/ui/TikCardGeneralTab.h"
#include "comm/card/ui/TikCardPartiesTab.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/mail/MailEvents.h"
#include "core/context/AppContext.h"
#include "core/print/TwipsPrinter.h"
#include "core/ui/DesktopFiles.h"
#include "core/ui/FormInstance.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportError.h"
#include "core/ui/ReportPreview.h"
#include "core/ui/WindowRegistry.h"
#include "diary/DiaryReports.h"

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

namespace {

// Gives the folder the HTML pages are written to. With no workstation folder set it falls back to
// the user's home, since a QDir built on an empty path would mean the current directory.
QString workingFolder() {
  const QString folder = ctx().paths.WorkstationFolder;
  return folder.isEmpty() ? QDir::homePath() : folder;
}

}  // namespace

// Writes one page under a fixed name, so a new page of the same kind replaces the one before it.
// The path is recorded only after the write has returned; a write that throws leaves lastPage_ on
// the previous page.
QString FormTQuery2::writePage(const QString& fileName, const QStringList& lines) {
  const QString path = QDir(workingFolder()).filePath(fileName);
  writeHtmlFile(path, lines);
  lastPage_ = path;
  return path;
}

// Sets the viewer's file and title before the page is shown. Only the request page asks for the
// order button, because it alone has two parts that can change places.
void FormTQuery2::showPage(const QString& path, const QString& caption, bool orderButton) {
  FormHtmlViewer* viewer = formInstance<FormHtmlViewer>();
  viewer->HtmlFileName = path;
  viewer->setWindowTitle(caption);
  if (orderButton) viewer->showOrderButton();
  ShowHtmlPage(viewer, path);
}

// Prints the debtor on the current row of the debtors' list. Without a current row or a loaded
// file it does nothing.
void FormTQuery2::PrintHiav() {
  Recordset* h = currentRow(hiavim->DBGrid, hiavim->model);
  if (!h || !data) return;
  runReported([&] {
    const QString path = writePage(u"TikHaiav.html"_s, hiavPage(CurTikHozlp, true, *h, ctx().login.WorkDate));
    showPage(path, u"פרטי חייב בתיק הוצל''פ"_s);
  });
}

// Collects the keys of the chosen rows and leaves the page's content to meidaPage. "CurrLine"
// gives one key and "AllLines" one for every row of the list; another value would produce a page
// with an empty list of items. A current row is required even for "AllLines".
void FormTQuery2::PrintMeida(const QString& MeidaLines) {
  Recordset* m = currentRow(DBGridMeida, meidaModel_);
  if (!m || !data) return;
  QList<MeidaKey> items;
  // An item is identified by file, proceeding and running number together. The running number
  // stays a raw value instead of text.
  const auto key = [](const Recordset& r) {
    return MeidaKey{r.text(u"TIK_NUM"_s), r.text(u"ALICH_NUM"_s), r.value(u"RATZ_IN_TIK"_s)};
  };
  if (MeidaLines == u"CurrLine"_s) {
    items << key(*m);
  } else if (MeidaLines == u"AllLines"_s) {
    // The walk uses a local Recordset, since moveTo changes which record text and value read from.
    Recordset all = meidaModel_->recordset();
    for (int i = 0; i < all.recordCount(); ++i) {
      all.moveTo(i);
      items << key(all);
    }
  }
  runReported([&] {
    const QString path =
        writePage(u"TikMeida.html"_s, meidaPage(CurTikHozlp, LabelMedaHaiav->text(), items, ctx().login.WorkDate));
    showPage(path, u"מידע בתיק הוצל'פ"_s);
  });
}

namespace {

// Joins the two sources of a proceeding's block: number, kind and dates come from the record,
// while the labels, debtor line and details come from the screen. The caller must have refreshed
// the tab for the same record, or the block would mix two proceedings.
AlichBlock blockOf(const Recordset& a, const QLabel* const* labels, const QString& hiavLine, const QString& perut) {
  AlichBlock b;
  b.num = a.text(u"NUM"_s);
  b.kind = a.text(u"K"_s);
  b.kindText = a.text(u"KIND_TEUR"_s);
  b.bakashaDt = dateOf(a.value(u"BAKASHA_DT"_s));
  b.isbDt = dateOf(a.value(u"ISB_DT"_s));
  b.mesiraDt = dateOf(a.value(u"MESIRA_DT"_s));
  // The array passed in must hold at least 29 labels, and their order on the tab is the order the
  // page receives.
  for (int i = 0; i < 29; ++i) b.labels[i] = labels[i]->text();
  b.hiavLine = hiavLine;
  b.perut = perut;
  return b;
}

}  // namespace

void FormTQuery2::PrintAlich() {
  Recordset* a = currentRow(alich->DBGridAlich, alich->model);
  if (!a || !data) return;
  // blockOf copies the label texts, so they are filled for the current row before it reads them.
  alich->refreshAlich();
  runReported([&] {
    const AlichBlock block = blockOf(*a, alich->LabelAlich, alich->LabelHiav->text(), alich->TextPerut->toPlainText());
    const QString path = writePage(
        u"TikAlich.html"_s, alichPage(CurTikHozlp, LabelMainZoci->text(), LabelMainHiav->text(), block,
                                      ctx().login.WorkDate));
    showPage(path, u"הליך בתיק הוצל'פ"_s);
  });
}

// The tab has one set of labels for its whole list, so the texts are gathered by making every row
// current in turn and refreshing. With three proceedings and the second selected, rows 0, 1 and 2
// are visited and the list then returns to row 1.
void FormTQuery2::PrintAlichim() {
  if (!data || alich->model->rowCount() == 0) return;
  const int current = alich->currentAlichRow();
  QList<AlichBlock> blocks;
  for (int i = 0; i < alich->model->rowCount(); ++i) {
    alich->DBGridAlich->setCurrentIndex(alich->model->index(i, 0));
    alich->refreshAlich();
    blocks << blockOf(alich->model->recordsetAt(i), alich->LabelAlich, alich->LabelHiav->text(), alich->TextPerut->toPlainText());
  }
  // The list goes back to the proceeding it stood on.
  alich->DBGridAlich->setCurrentIndex(alich->model->index(current, 0));
  // Moving the row back is not enough: the labels still hold the last proceeding's texts until
  // this refresh.
  alich->refreshAlich();
  runReported([&] {
    const QString path =
        writePage(u"TikAlichim.html"_s, alichimPage(CurTikHozlp, LabelSogTik->text(), LabelMainZoci->text(),
                                                    LabelMainHiav->text(), blocks, ctx().login.WorkDate));
    showPage(path, u"הליכים בתיק הוצל\"פ"_s);
  });
}

// Shows the current request with the protocol or the decision first. The order is stored before
// the row is checked, so BakashaViewMode changes even when there is nothing to show.
void FormTQuery2::Choose_Bakasha(const QString& HahProtFirst) {
  BakashaViewMode = HahProtFirst;
  Recordset* b = currentRow(bakasha->DBGridBakasha, bakasha->model);
  if (!b || !data) return;
  const BakashaRequest request{b->text(u"NUMERATOR"_s), b->text(u"H_NUM"_s), dateOf(b->value(u"BAKASHA_DT"_s)),
                               b->text(u"MEGISH_K"_s)};
  runReported([&] {
    const QString path = writePage(u"TikBakasha.html"_s, bakashaPage(CurTikHozlp, LabelSogTik->text(),
                                                                      LabelMainZoci->text(), request, HahProtFirst,
                                                                      ctx().login.WorkDate));
    // The handler outlives this call, so it holds the card through a QPointer, which turns null if
    // the card is destroyed.
    QPointer<FormTQuery2> card(this);
    // The viewer's order button calls back into this method with the opposite order: "ProtHah"
    // becomes "HahProt", and the next press turns it back. The row is read afresh on every flip,
    // so the page follows the request that is current at that moment.
    FormHtmlViewer::flipOrder() = [card] {
      if (card) card->Choose_Bakasha(card->BakashaViewMode == u"ProtHah"_s ? u"HahProt"_s : u"ProtHah"_s);
    };
    showPage(path, u"בקשה/החלטה בתיק הוצל''פ"_s, true);
  });
}

// ---- Report sheets.

namespace {

// Takes the names from the header labels, so the report sheets carry the same wording as the card.
TikCardHeader headerOf(const FormTQuery2& card) {
  return {card.CurTikHozlp, card.LabelSogTik->text(), card.LabelMainZoci->text(), card.LabelMainHiav->text(),
          ctx().login.WorkDate};
}

}  // namespace

void FormTQuery2::ShowChecksReport() {
  if (!data) return;
  runReported([&] { ShowReport(ChecksReport(headerOf(*this))); });
}

// Only the proceeding's number is taken, and from the model, so the tab's labels need no refresh
// here, unlike in PrintAlich.
void FormTQuery2::Choose_Alich() {
  if (!data || alich->model->rowCount() == 0) return;
  const QString num = alich->model->recordsetAt(alich->currentAlichRow()).text(u"NUM"_s);
  runReported([&] { ShowReport(AlichReport(headerOf(*this), num)); });
}

void FormTQuery2::ShowKranotReport() {
  if (!data) return;
  runReported([&] { ShowReport(KranotReport(headerOf(*this))); });
}

// Builds the account sheet from the dates and balances shown on the account tab, together with the
// loaded entries and figures. The full form also uses the chosen balance and adds the lawyer's
// line; the short form keeps LabelScum_TODAY.
void FormTQuery2::ShowHishbonReport(bool full) {
  if (!data) return;
  HishbonSheet s;
  const TikCardAccountTab& a = *account;
  s.from = a.from();
  s.to = a.to();
  s.dateToDt = a.LabelItra_Tik_Dt->text();
  s.payed = a.LabelPayed->text();
  s.scumToDt = a.LabelItra_Tik->text();
  s.hiov = a.LabelHiov->text();
  s.zecoi = a.LabelZecoi->text();
  s.scumToday = a.LabelScum_TODAY->text();
  if (full) {
    // The order must match the entries of ComboYetraShow. Index 1, for example, prints
    // LabelYetraHiovZecoiLehayom, while index -1, no choice, leaves the text set above.
    const QLabel* balances[] = {a.LabelScum_TODAY, a.LabelYetraHiovZecoiLehayom, general->LabelItra_Lyom};
    const int chosen = a.ComboYetraShow->currentIndex();
    if (chosen >= 0 && chosen < 3) s.scumToday = balances[chosen]->text();
    // This has its own error report, and its result is ignored: if the lawyer cannot be read, the
    // sheet is still shown without that line.
    runReported([&] { s.zociAdv = OfficeLawyerLine(data->tik); });
  }
  runReported([&] { ShowReport(HishbonReport(headerOf(*this), data->hishbon, data->figures, s)); });
}

// The toolbar passes an empty number from Print and the current notice's number from Record.
void FormTQuery2::ShowHodaotReport(const QString& hodaNum) {
  if (!data) return;
  runReported([&] { ShowReport(HodaotReport(headerOf(*this), hodaNum)); });
}

// ---- The card's image.

void FormTQuery2::PrintCardImage(QPaintDevice* device) {
  // The toolbar and the file button are hidden so that grab() does not draw them into the picture.
  // They are shown again below even when painting could not begin.
  Toolbar1->hide();
  CmdTikHozlp->hide();
  QPrinter printer(QPrinter::HighResolution);
  QPainter painter;
  if (painter.begin(device ? device : &printer)) {
    const QRect page = painter.viewport();
    QPixmap image = grab();
    // The picture is enlarged or reduced to the largest size that fits the page without
    // distortion. A 1000 by 800 image on a 2000 by 3000 page is drawn at 2000 by 1600, from the
    // top left corner.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    painter.end();
  }
  Toolbar1->show();
  CmdTikHozlp->show();
}

// ---- Printed sheets. Places are in twips; a label keeps on paper the place it has in its frame,
// measured from the frame's right edge.

namespace {

// There are 1440 twips to the inch, so at 96 pixels to the inch one pixel is 15 twips.
constexpr double kTwipsPerPixel = 15.0;
// The height, in twips, at which the sheets move on to a new page. The top margin is part of the
// starting position and therefore uses up some of it.
constexpr double kPageEnd = 15000;

}  // namespace

// Prints a label at its screen position, taking PrintY as the top of the frame. In a frame 600
// pixels wide, a label 100 wide at x 400 lies 100 pixels from the right edge and prints at 1500
// twips. The frame must be an ancestor of the label, as mapTo requires.
void FormTQuery2::PrintLabelAsOnScreen(TwipsPrinter& p, const QLabel* label, const QWidget* frame) {
  if (label->text().isEmpty()) return;
  const QPoint at = label->mapTo(frame, QPoint(0, 0));
  p.rightToLeft = true;
  p.currentX = (frame->width() - at.x() - label->width()) * kTwipsPerPixel;
  p.currentY = PrintY + at.y() * kTwipsPerPixel;
  // Bold, italic and underline follow the screen, but the size is not copied, so the label prints
  // in the size last set on the printer.
  const QFont f = label->font();
  p.fontBold = f.bold();
  p.fontItalic = f.italic();
  p.fontUnderline = f.underline();
  p.print(label->text());
}

// Prints the heading of a proceedings page and leaves PrintY on the line beneath it and PrintX at
// the left-hand start for the block that follows. With no top margin the heading begins at 210 and
// the line lies at 1760.
void FormTQuery2::TikKoteret(TwipsPrinter& p, int page) {
  const double y0 = 210 + ctx().print.TopMargin;  // the proceedings list's top on the card
  PrintY = y0;
  const auto at = [&](double x, double y, double size, bool bold, bool underline, const QString& text) {
    p.rightToLeft = true;
    p.currentX = x;
    p.currentY = y;
    p.fontSize = size;
    p.fontBold = bold;
    p.fontUnderline = underline;
    p.print(text);
  };
  at(4500, y0, 20, true, true, u"הליך/ים בתיק"_s);
  at(9000, y0, 11, true, false, u"תאריך הדפסה: "_s + ctx().login.WorkDate.toString(kDmy));
  at(9500, y0 + 500, 11, true, false, u"דף מס': "_s + QString::number(page));
  at(1500, y0 + 900, 14, true, false, u"מס' תיק: "_s + formatTikHozlp(CurTikHozlp));
  at(7000, y0 + 900, 14, true, false, u"סוג תיק: "_s + LabelSogTik->text());
  at(1600, y0 + 1200, 14, true, false, u"זוכה עיקרי: "_s + LabelMainZoci->text());
  at(7000, y0 + 1200, 14, true, false, u"חייב עיקרי: "_s + LabelMainHiav->text());
  PrintY = y0 + 1550;
  p.line(500, PrintY, 11000, PrintY);
  PrintX = 60;
}

// Prints the current proceeding from PrintY down and leaves PrintY at the closing line. The tab
// must already be refreshed for that row. The height is the room kept for the labels: with 1800
// the block takes 250 + 100 + 1800 = 2150 twips, or 2450 when there are details.
void FormTQuery2::printAlichBlock(TwipsPrinter& p, int height) {
  Recordset* a = currentRow(alich->DBGridAlich, alich->model);
  const auto at = [&](double x, const QString& text) {
    p.rightToLeft = true;
    p.currentX = x;
    p.currentY = PrintY;
    p.print(text);
  };
  at(PrintX, u"מס' הליך: "_s + a->text(u"NUM"_s));
  at(PrintX + 2300, u"סוג: "_s + a->text(u"K"_s) + u'-');
  at(PrintX + 3300, a->text(u"KIND_TEUR"_s));
  PrintLabelAsOnScreen(p, alich->LabelHiav, alich->FrameAlich);
  PrintY += 250;
  at(PrintX, u"ת. בקשה: "_s + dateOf(a->value(u"BAKASHA_DT"_s)));
  at(PrintX + 3000, u"ת. ביצוע: "_s + dateOf(a->value(u"ISB_DT"_s)));
  at(PrintX + 6000, u"ת. מסירה: "_s + dateOf(a->value(u"MESIRA_DT"_s)));
  PrintY += 100;
  // The labels share one PrintY and are spread by their own places in the frame, so it moves on
  // only after the last of them.
  for (const QLabel* l : alich->LabelAlich) PrintLabelAsOnScreen(p, l, alich->FrameAlich);
  PrintY += height;
  if (!alich->TextPerut->toPlainText().isEmpty()) {
    at(PrintX, u"פירוט: "_s + alich->TextPerut->toPlainText());
    PrintY += 300;
  }
  p.line(500, PrintY, 11000, PrintY);
}

void FormTQuery2::PrintAlich_old(QPaintDevice* device) {
  if (!data || alich->model->rowCount() == 0) return;
  alich->refreshAlich();
  runReported([&] {
    QPrinter printer;
    TwipsPrinter p(device ? device : &printer);
    TikKoteret(p, 1);
    PrintY += 150;
    // The heading leaves the size at 14, so the block's own size is set after it.
    p.fontSize = 12;
    printAlichBlock(p, 1900);
    p.end();
  });
}

// Prints the whole list straight to the device, moving the grid along because printAlichBlock
// reads the current row and its labels.
void FormTQuery2::PrintAlichim_old(QPaintDevice* device) {
  if (!data || alich->model->rowCount() == 0) return;
  const int current = alich->currentAlichRow();
  runReported([&] {
    QPrinter printer;
    TwipsPrinter p(device ? device : &printer);
    int page = 1;
    TikKoteret(p, page);
    PrintY += 150;
    p.fontSize = 12;
    for (int i = 0; i < alich->model->rowCount(); ++i) {
      alich->DBGridAlich->setCurrentIndex(alich->model->index(i, 0));
      alich->refreshAlich();
      printAlichBlock(p, 1800);
      PrintY += 100;
      AlichPrintIndex = i;
      // The check comes after a block is drawn, and not after the last one, so no empty page ends
      // the print. With no top margin and no details, blocks start at 1910 and advance by 2250, so
      // the sixth brings PrintY to 15410 and the page ends there.
      if (PrintY >= kPageEnd && i + 1 < alich->model->rowCount()) {
        p.newPage();
        TikKoteret(p, ++page);
      }
    }
    p.end();
  });
  // This stands outside the reported call, so the selection is restored even when printing fails.
  alich->DBGridAlich->setCurrentIndex(alich->model->index(current, 0));
  alich->refreshAlich();
}

void FormTQuery2::PrintHiavim(QPaintDevice* device) {
  if (!data || hiavim->model->rowCount() == 0) return;
  // Without a current row the list ends on its first row after printing.
  const int current = hiavim->DBGrid->currentIndex().isValid() ? hiavim->DBGrid->currentIndex().row() : 0;
  runReported([&] {
    QPrinter printer;
    TwipsPrinter p(device ? device : &printer);
    p.foreColor = QColor(0, 0, 255);
    const double y0 = 270 + ctx().print.TopMargin;  // the debtors list's place on the card
    const double x0 = 150;
    const auto at = [&](double x, double y, double size, bool bold, bool underline, const QString& text) {
      p.rightToLeft = true;
      p.currentX = x;
      p.currentY = y;
      p.fontSize = size;
      p.fontBold = bold;
      p.fontUnderline = underline;
      p.print(text);
    };
    const QList<std::pair<QString, QString>> columns{
        {u"מס'ד"_s, u"NUM"_s},       {u"ת.ז."_s, u"ID"_s},         {u"זיהוי"_s, u"TEUR"_s},
        {u"משפחה"_s, u"L_NAME"_s},   {u"פרטי"_s, u"F_NAME"_s},     {u"כתובת"_s, u"ADDRES"_s},
        {u"עיר/ישוב"_s, u"ISHUV"_s}, {u"מיקוד"_s, u"MIKUD"_s},    {u"ש. לידה"_s, u"SHNAT_LIDA"_s}};
    // Distances in twips from x0, one for each entry of columns in the same order; a new column
    // needs its own offset here.
    const int offsets[] = {0, 550, 1550, 2750, 4250, 5550, 7550, 8750, 9550};
    const auto headings = [&] {
      for (int c = 0; c < columns.size(); ++c) at(x0 + offsets[c], PrintY, 12, true, true, columns[c].first);
      PrintY += 300;
    };
    // At least one copy is printed, even if PrintCopies is zero or negative. A further copy starts
    // on a new page with the full title.
    for (int copy = 0; copy < std::max(1, PrintCopies); ++copy) {
      if (copy > 0) p.newPage();
      at(x0 + 4928, y0, 20, true, true, u"חייבים בתיק"_s);
      at(9000, y0, 11, true, true, u"תאריך הדפסה: "_s + ctx().login.WorkDate.toString(kDmy));
      at(2000, y0 + 500, 14, true, true, u"מס' תיק: "_s + formatTikHozlp(CurTikHozlp));
      at(6000, y0 + 500, 14, true, true, u"סוג תיק: "_s + LabelSogTik->text());
      at(x0, y0 + 900, 14, true, true, u"זוכה עיקרי: "_s + LabelMainZoci->text());
      at(x0 + 6000, y0 + 900, 14, true, true, u"חייב עיקרי: "_s + LabelMainHiav->text());
      PrintY = y0 + 1250;
      p.line(500, PrintY, 11000, PrintY);
      PrintY += 50;
      headings();
      // A page holds six debtors, a debtor with an investigation block counting twice; a block
      // that would run past the page's end begins the next page all the same.
      int onPage = 0;
      for (int i = 0; i < hiavim->model->rowCount(); ++i) {
        hiavim->DBGrid->setCurrentIndex(hiavim->model->index(i, 0));
        // The labels printed below belong to the current row, so they are filled for this debtor
        // first.
        hiavim->refreshHiav();
        const Recordset& h = hiavim->model->recordsetAt(i);
        const bool hakira = h.text(u"HAKIRA"_s).trimmed() == u"1"_s;
        // This must equal what the drawing below adds to PrintY: 50, 200 and 1700 make 1950, and
        // the investigation's 50 + 50 + 1000 make it 3050. If a step below changes, this sum has
        // to change with it, or the page break is decided on a wrong height.
        const double height = 50 + 200 + 1700 + (hakira ? 1100 : 0);
        // The first test keeps a debtor taller than the page from starting new pages without end.
        // With no top margin five plain debtors end at 11620, and one with an investigation then
        // reaches 14670, which still fits below 15000.
        if (onPage > 0 && (onPage >= 6 || PrintY + height >= kPageEnd)) {
          // A continuation page repeats the column headings but not the title lines, so it starts
          // at y0.
          p.newPage();
          PrintY = y0;
          p.line(500, PrintY, 11000, PrintY);
          PrintY += 50;
          headings();
          onPage = 0;
        }
        p.line(500, PrintY, 11000, PrintY);
        PrintY += 50;
        for (int c = 0; c < columns.size(); ++c) at(x0 + offsets[c], PrintY, 12, false, false, h.text(columns[c].second));
        PrintY += 200;
        for (const QLabel* l : hiavim->LabelHiavim) PrintLabelAsOnScreen(p, l, hiavim->FrameHiavim);
        PrintY += 1700;
        if (hakira) {
          PrintY += 50;
          p.line(3000, PrintY, 6000, PrintY);
          PrintY += 50;
          at(6000, PrintY, 12, true, true, u"פרטי חקירה"_s);
          for (const QLabel* l : hiavim->LabelHaky) PrintLabelAsOnScreen(p, l, hiavim->FrameHaky);
          PrintY += 1000;
        }
        onPage += hakira ? 2 : 1;
      }
      p.line(500, PrintY, 11000, PrintY);
    }
    p.end();
  });
  hiavim->DBGrid->setCurrentIndex(hiavim->model->index(current, 0));
  hiavim->refreshHiav();
}

// ---- Toolbar.

void FormTQuery2::toolbarCommand(const QString& tag) {
  // The cases below use the tabs' positions as numbers, so moving or inserting a tab means
  // renumbering them.
  const int tab = SSTabTQuery2->currentIndex();
  // An empty or non-numeric kind converts to 0 and so does not count as bills.
  const bool bills = CurTikHozlpK.toInt() == 1;
  if (tag == u"End"_s) {
    close();
  } else if (tag == u"Zocim"_s) {
    WindowRegistry::open(u"FormIndexTZocim"_s, this, u"card"_s);
  } else if (tag == u"Hiavim"_s) {
    WindowRegistry::open(u"FormIndexTHiavim"_s, this, u"card"_s);
  } else if (tag == u"Remind"_s || tag == u"Forms"_s) {
    if (TikPnemeNum.isEmpty()) {
      if (tag == u"Forms"_s) MsgBox(u"לתיק הוצל'פ זה לא קיים תיק פנימי , תדאג להעביר תיק זה ."_s);
      return;
    }
    // The internal file is made current before a window opens. Type "00" has no card of its own,
    // so both commands lead to the files window instead.
    ctx().file.CurTikNum = TikPnemeNum;
    ctx().file.CurSogTik = TikPnemeSogTik;
    if (TikPnemeSogTik == u"00"_s) {
      WindowRegistry::open(u"FormFiles"_s, nullptr);
      return;
    }
    if (tag == u"Remind"_s) {
      WindowRegistry::open(u"FormDiary"_s, WindowRequest{this, {}, TikPnemeNum});
      return;
    }
    // Today's debt is balance (1), taken from the figures, not read back from the label.
    const double today = data && data->figures.balance1 ? *data->figures.balance1 : 0.0;
    WindowRegistry::open(u"FormTfasim"_s, WindowRequest{this, {}, LabelMtikNum->text(), nullptr, today});
  } else if (tag == u"Print"_s) {
    // Print gives the current item or the tab's report; tabs without either print the card's
    // image. A request opens with the protocol first, whatever order was shown last.
    switch (tab) {
      case 2: PrintHiav(); break;
      case 3: bills ? ShowChecksReport() : PrintCardImage(); break;
      case 4: ShowKranotReport(); break;
      case 5: ShowHishbonReport(true); break;
      case 6: PrintAlich(); break;
      case 7: Choose_Bakasha(u"ProtHah"_s); break;
      case 8: ShowHodaotReport({}); break;
      case 9: PrintMeida(u"CurrLine"_s); break;
      case 10:
        runReported([&] {
          // An empty result means there is no report, and nothing is shown.
          if (std::optional<report::Report> r = Remarks2Report(CurTikHozlp, LabelTikHozlp->text()))
            ShowReport(std::move(*r));
        });
        break;
      default: PrintCardImage(); break;
    }
  } else if (tag == u"Record"_s) {
    // Record differs from Print mainly on the notices tab, where it reports the current notice
    // only, and on tabs 3, 4, 5 and 10, where it prints the card's image.
    switch (tab) {
      case 2: PrintHiav(); break;
      case 6: PrintAlich(); break;
      case 7: Choose_Bakasha(u"ProtHah"_s); break;
      case 8:
        if (Recordset* r = currentRow(DBGridHodaot, hodaotModel_)) ShowHodaotReport(r->text(u"HODA_NUM"_s));
        break;
      case 9: PrintMeida(u"CurrLine"_s); break;
      default: PrintCardImage(); break;
    }
  } else if (tag == u"Table"_s) {
    // Table prints a tab's whole list where one exists; here the other tabs do nothing instead of
    // printing the image.
    switch (tab) {
      case 2: PrintHiavim(); break;
      case 3: if (bills) ShowChecksReport(); break;
      case 4: ShowKranotReport(); break;
      case 5: ShowHishbonReport(false); break;
      case 6: PrintAlichim(); break;
      case 9: PrintMeida(u"AllLines"_s); break;
      default: break;
    }
  } else if (tag == u"HishbonToExcel"_s) {
    // Exports with the query kept alongside the loaded data, and only from the account tab.
    if (tab == 5 && data) ExportQueryToExcel(1, ctx().paths.KontMdbPath, data->hishbonQuery.sql, data->hishbonQuery.params);
  }
}

}  // namespace gvia
