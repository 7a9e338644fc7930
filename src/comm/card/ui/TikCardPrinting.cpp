/*
 * Prints the card in three ways: HTML pages written to a folder and opened in the viewer, report
 * sheets passed to ShowReport, and drawing straight onto a paint device. print() is the toolbar's
 * entry and picks the method from the button's tag and the tab number. Much of the text is taken
 * from the tabs' labels, so the methods that walk a list make each row current, refresh the tab,
 * read it, and finally put the former row back. The drawing methods share PrintX and PrintY, a
 * running position in twips that each step moves on for the next.
 */
#include "comm/card/ui/TikCardPrinting.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTime>
#include <QToolBar>

#include "comm/card/RemarksReport.h"
#include "comm/card/TikCardPages.h"
#include "comm/card/TikCardReports.h"
#include "comm/card/TikCardTexts.h"
#include "comm/card/ui/FormTQuery2.h"
#include "comm/card/ui/TQuery2Widgets.h"
#include "comm/card/ui/TikCardAccountTab.h"
#include "comm/card/ui/TikCardAlichTab.h"
#include "comm/card/ui/TikCardBakashaTab.h"
#include "comm/card/ui/TikCardGeneralTab.h"
#include "comm/card/ui/TikCardJudgmentTab.h"
#include "comm/card/ui/TikCardNoticesTabs.h"
#include "comm/card/ui/TikCardPartiesTab.h"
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

namespace gvia {

using namespace Qt::StringLiterals;
using namespace tquery2;

namespace {

// An unset workstation folder falls back to the user's home folder, so a page always has a
// directory to be written to.
QString workingFolder() {
  const QString folder = ctx().paths.WorkstationFolder;
  return folder.isEmpty() ? QDir::homePath() : folder;
}

}  // namespace

TikCardPrinting::TikCardPrinting(FormTQuery2& card) : QObject(&card), card_(card) {}

QString TikCardPrinting::writePage(const QString& fileName, const QStringList& lines) {
  const QString path = QDir(workingFolder()).filePath(fileName);
  writeHtmlFile(path, lines);
  // Recorded after the write, so a write that throws leaves lastPage_ on the page before.
  lastPage_ = path;
  return path;
}

void TikCardPrinting::showPage(const QString& path, const QString& caption, bool orderButton) {
  FormHtmlViewer* viewer = formInstance<FormHtmlViewer>();
  // The viewer is given its file, title and button before ShowHtmlPage() is called on it.
  viewer->HtmlFileName = path;
  viewer->setWindowTitle(caption);
  viewer->showOrderButton(orderButton);
  ShowHtmlPage(viewer, path);
}

void TikCardPrinting::PrintHiav() {
  Recordset* h = currentRow(card_.hiavim->DBGrid, card_.hiavim->model);
  // Needs a current row as well as loaded file data; without either the command does nothing.
  if (!h || !card_.data) return;
  runReported([&] {
    // Writing and showing share one runReported, so a page that could not be written is not
    // opened.
    const QString path =
        writePage(u"TikHaiav.html"_s, hiavPage(card_.CurTikHozlp, true, *h, ctx().login.WorkDate));
    showPage(path, u"פרטי חייב בתיק הוצל''פ"_s);
  });
}

// Takes "CurrLine" for the current item or "AllLines" for the whole list. A current row is
// required in both cases, and any other value would leave the list of items empty.
void TikCardPrinting::PrintMeida(const QString& MeidaLines) {
  Recordset* m = currentRow(card_.meida->DBGridMeida, card_.meida->model);
  if (!m || !card_.data) return;
  QList<MeidaKey> items;
  // Three fields identify an item on the page: file, proceeding and running number. The last is
  // passed as a value and not as text.
  const auto key = [](const Recordset& r) {
    return MeidaKey{r.text(u"TIK_NUM"_s), r.text(u"ALICH_NUM"_s), r.value(u"RATZ_IN_TIK"_s)};
  };
  if (MeidaLines == u"CurrLine"_s) {
    items << key(*m);
  } else if (MeidaLines == u"AllLines"_s) {
    // The walk moves a local Recordset through the rows, so moveTo() is not called on the one the
    // model shows.
    Recordset all = card_.meida->model->recordset();
    for (int i = 0; i < all.recordCount(); ++i) {
      all.moveTo(i);
      items << key(all);
    }
  }
  // The label names the current item's debtor; every item names its own.
  std::optional<QString> debtor;
  if (MeidaLines != u"AllLines"_s) debtor = card_.meida->LabelMedaHaiav->text();
  runReported([&] {
    const QString path =
        writePage(u"TikMeida.html"_s, meidaPage(card_.CurTikHozlp, debtor, items, ctx().login.WorkDate));
    showPage(path, u"מידע בתיק הוצל'פ"_s);
  });
}

namespace {

// Joins the fields of a proceeding's record with texts read from the tab. The labels must already
// show the same proceeding as the record, so refreshAlich() has to run first, and the array must
// hold at least 29 labels.
AlichBlock blockOf(const Recordset& a, const QLabel* const* labels, const QString& hiavLine,
                   const QString& perut) {
  AlichBlock b;
  b.num = a.text(u"NUM"_s);
  b.kind = a.text(u"K"_s);
  b.kindText = a.text(u"KIND_TEUR"_s);
  b.bakashaDt = dateText(a.value(u"BAKASHA_DT"_s));
  b.isbDt = dateText(a.value(u"ISB_DT"_s));
  b.mesiraDt = dateText(a.value(u"MESIRA_DT"_s));
  for (int i = 0; i < 29; ++i) b.labels[i] = labels[i]->text();
  b.hiavLine = hiavLine;
  b.perut = perut;
  return b;
}

}  // namespace

void TikCardPrinting::PrintAlich() {
  Recordset* a = currentRow(card_.alich->DBGridAlich, card_.alich->model);
  if (!a || !card_.data) return;
  // Brings the labels to the current proceeding before blockOf() copies their text.
  card_.alich->refreshAlich();
  runReported([&] {
    const AlichBlock block = blockOf(*a, card_.alich->LabelAlich, card_.alich->LabelHiav->text(),
                                     card_.alich->TextPerut->toPlainText());
    const QString path =
        writePage(u"TikAlich.html"_s, alichPage(card_.CurTikHozlp, card_.LabelMainZoci->text(),
                                                card_.LabelMainHiav->text(), block, ctx().login.WorkDate));
    showPage(path, u"הליך בתיק הוצל'פ"_s);
  });
}

void TikCardPrinting::PrintAlichim() {
  if (!card_.data || card_.alich->model->rowCount() == 0) return;
  // Kept because the loop below moves the list's current row.
  const int current = card_.alich->currentAlichRow();
  QList<AlichBlock> blocks;
  for (int i = 0; i < card_.alich->model->rowCount(); ++i) {
    // The labels can show one proceeding at a time, so each row is made current and refreshed in
    // turn, and its texts are collected in a block before moving on.
    card_.alich->DBGridAlich->setCurrentIndex(card_.alich->model->index(i, 0));
    card_.alich->refreshAlich();
    blocks << blockOf(card_.alich->model->recordsetAt(i), card_.alich->LabelAlich,
                      card_.alich->LabelHiav->text(), card_.alich->TextPerut->toPlainText());
  }
  // The list goes back to the proceeding it stood on.
  card_.alich->DBGridAlich->setCurrentIndex(card_.alich->model->index(current, 0));
  card_.alich->refreshAlich();
  // The page is built from the collected blocks after the list is back in place, so a failure in
  // writing it does not leave the user on another proceeding.
  runReported([&] {
    const QString path =
        writePage(u"TikAlichim.html"_s,
                  alichimPage(card_.CurTikHozlp, card_.LabelSogTik->text(), card_.LabelMainZoci->text(),
                              card_.LabelMainHiav->text(), blocks, ctx().login.WorkDate));
    showPage(path, u"הליכים בתיק הוצל\"פ"_s);
  });
}

void TikCardPrinting::Choose_Bakasha(const QString& HahProtFirst) {
  // Stored on the card before the checks, since the viewer's order button reads it to know which
  // order was shown last.
  card_.BakashaViewMode = HahProtFirst;
  Recordset* b = currentRow(card_.bakasha->DBGridBakasha, card_.bakasha->model);
  if (!b || !card_.data) return;
  const BakashaRequest request{b->text(u"NUMERATOR"_s), b->text(u"H_NUM"_s), b->value(u"BAKASHA_DT"_s),
                               b->text(u"MEGISH_K"_s)};
  runReported([&] {
    const QString path =
        writePage(u"TikBakasha.html"_s,
                  bakashaPage(card_.CurTikHozlp, card_.LabelSogTik->text(), card_.LabelMainZoci->text(),
                              request, HahProtFirst, ctx().login.WorkDate));
    // The viewer's callback can outlive this object, which is deleted with the card. The QPointer
    // turns null in that case and the click does nothing.
    QPointer<TikCardPrinting> self(this);
    // Set again for each page, so the button belongs to the card that showed the latest one. A
    // click swaps the stored order, from "ProtHah" to "HahProt" and from anything else to
    // "ProtHah", and writes the page anew for the request that is current at that moment.
    FormHtmlViewer::flipOrder() = [self] {
      if (self)
        self->Choose_Bakasha(self->card_.BakashaViewMode == u"ProtHah"_s ? u"HahProt"_s : u"ProtHah"_s);
    };
    showPage(path, u"בקשה/החלטה בתיק הוצל''פ"_s, true);
  });
}

// ---- Report sheets.

namespace {

// The values are given by position and must keep the order of TikCardHeader's fields. The names
// come from the card's labels, so the sheets show what the card shows.
TikCardHeader headerOf(const FormTQuery2& card) {
  return {card.CurTikHozlp, card.LabelSogTik->text(), card.LabelMainZoci->text(), card.LabelMainHiav->text(),
          ctx().login.WorkDate};
}

}  // namespace

void TikCardPrinting::ShowChecksReport() {
  if (!card_.data) return;
  runReported([&] { ShowReport(ChecksReport(headerOf(card_))); });
}

void TikCardPrinting::Choose_Alich() {
  if (!card_.data || card_.alich->model->rowCount() == 0) return;
  // The number is read from the proceeding's row before the report is built, and the sheet is
  // asked for by that number.
  const QString num = card_.alich->model->recordsetAt(card_.alich->currentAlichRow()).text(u"NUM"_s);
  runReported([&] { ShowReport(AlichReport(headerOf(card_), num)); });
}

void TikCardPrinting::ShowKranotReport() {
  if (!card_.data) return;
  runReported([&] { ShowReport(KranotReport(headerOf(card_))); });
}

// With full set, the sheet takes the balance chosen in the combo and adds the office lawyer's
// line; otherwise it keeps today's balance from the account tab.
void TikCardPrinting::ShowHishbonReport(bool full) {
  if (!card_.data) return;
  HishbonSheet s;
  const TikCardAccountTab& a = *card_.account;
  // The range the lines and totals were read with, whatever the pickers were moved to since.
  s.from = card_.data->from;
  s.to = card_.data->to;
  s.dateToDt = a.LabelItra_Tik_Dt->text();
  s.payed = a.LabelPayed->text();
  s.scumToDt = a.LabelItra_Tik->text();
  s.hiov = a.LabelHiov->text();
  s.zecoi = a.LabelZecoi->text();
  s.scumToday = a.LabelScum_TODAY->text();
  if (full) {
    // The order must match the entries of ComboYetraShow, whose index picks the label.
    const QLabel* balances[] = {a.LabelScum_TODAY, a.LabelYetraHiovZecoiLehayom,
                                card_.general->LabelItra_Lyom};
    const int chosen = a.ComboYetraShow->currentIndex();
    // A combo with nothing chosen has index -1, and the balance set above then stays.
    if (chosen >= 0 && chosen < 3) s.scumToday = balances[chosen]->text();
    // Run apart from the sheet itself: if the lookup throws, zociAdv is simply left unset when the
    // sheet is built below.
    runReported([&] { s.zociAdv = OfficeLawyerLine(card_.data->tik); });
  }
  runReported(
      [&] { ShowReport(HishbonReport(headerOf(card_), card_.data->hishbon, card_.data->figures, s)); });
}

void TikCardPrinting::ShowHodaotReport(const QString& hodaNum) {
  if (!card_.data) return;
  runReported([&] { ShowReport(HodaotReport(headerOf(card_), hodaNum)); });
}

// ---- The card's image.

void TikCardPrinting::PrintCardImage(QPaintDevice* device) {
  // The toolbar and the button are hidden so that grab() does not take them into the picture. Both
  // are shown again at the end, also when painting could not begin.
  card_.Toolbar1->hide();
  card_.CmdTikHozlp->hide();
  QPrinter printer(QPrinter::HighResolution);
  QPainter painter;
  // A device handed in by the caller is used in place of the printer.
  if (painter.begin(device ? device : &printer)) {
    const QRect page = painter.viewport();
    QPixmap image = card_.grab();
    // The picture is fitted to the page without distortion: a card of 1000 by 800 on a page of
    // 5000 by 7000 becomes 5000 by 4000, placed at the top left.
    const QSize size = image.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.drawPixmap(QRect(page.topLeft(), size), image);
    painter.end();
  }
  card_.Toolbar1->show();
  card_.CmdTikHozlp->show();
}

// ---- Printed sheets. Places are in twips; a label keeps on paper the place it has in its frame,
// measured from the frame's right edge.

namespace {

// A twip is 1/1440 of an inch, so a pixel at 96 to the inch is 15 twips.
constexpr double kTwipsPerPixel = 15.0;
// The height in twips at which a page counts as full; PrintY is compared with it.
constexpr double kPageEnd = 15000;

}  // namespace

// Prints a label at its place in the frame, with PrintY as the frame's top. The frame must be an
// ancestor of the label, as mapTo() requires. The font's size is not taken from the label, so the
// size set last on the printer applies, and PrintY is not moved: the caller adds the height of the
// whole frame.
void TikCardPrinting::PrintLabelAsOnScreen(TwipsPrinter& p, const QLabel* label, const QWidget* frame) {
  if (label->text().isEmpty()) return;
  const QPoint at = label->mapTo(frame, QPoint(0, 0));
  p.rightToLeft = true;
  // The distance from the frame's right edge to the label's right edge: in a frame 700 pixels
  // wide, a label at 500 with a width of 80 gives 120 pixels, or 1800 twips.
  p.currentX = (frame->width() - at.x() - label->width()) * kTwipsPerPixel;
  p.currentY = PrintY + at.y() * kTwipsPerPixel;
  const QFont f = label->font();
  p.fontBold = f.bold();
  p.fontItalic = f.italic();
  p.fontUnderline = f.underline();
  p.print(label->text());
}

// Draws the heading of a proceedings page and sets the shared position for what follows: PrintY at
// the rule below the heading, 1550 under its top, and PrintX at 60.
void TikCardPrinting::TikKoteret(TwipsPrinter& p, int page) {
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
  at(1500, y0 + 900, 14, true, false, u"מס' תיק: "_s + formatTikHozlp(card_.CurTikHozlp));
  at(7000, y0 + 900, 14, true, false, u"סוג תיק: "_s + card_.LabelSogTik->text());
  at(1600, y0 + 1200, 14, true, false, u"זוכה עיקרי: "_s + card_.LabelMainZoci->text());
  at(7000, y0 + 1200, 14, true, false, u"חייב עיקרי: "_s + card_.LabelMainHiav->text());
  PrintY = y0 + 1550;
  p.line(500, PrintY, 11000, PrintY);
  PrintX = 60;
}

// Prints the current proceeding from PrintY downwards and leaves PrintY at the closing rule. The
// height is the room kept for the labels: with 1800 and two lines of details the block takes 250 +
// 100 + 1800 + 600 = 2750 twips.
void TikCardPrinting::printAlichBlock(TwipsPrinter& p, int height) {
  Recordset* a = currentRow(card_.alich->DBGridAlich, card_.alich->model);
  const auto at = [&](double x, const QString& text) {
    p.rightToLeft = true;
    p.currentX = x;
    p.currentY = PrintY;
    p.print(text);
  };
  at(PrintX, u"מס' הליך: "_s + a->text(u"NUM"_s));
  at(PrintX + 2300, u"סוג: "_s + a->text(u"K"_s) + u'-');
  at(PrintX + 3300, a->text(u"KIND_TEUR"_s));
  PrintLabelAsOnScreen(p, card_.alich->LabelHiav, card_.alich->FrameAlich);
  PrintY += 250;
  at(PrintX, u"ת. בקשה: "_s + dateText(a->value(u"BAKASHA_DT"_s)));
  at(PrintX + 3000, u"ת. ביצוע: "_s + dateText(a->value(u"ISB_DT"_s)));
  at(PrintX + 6000, u"ת. מסירה: "_s + dateText(a->value(u"MESIRA_DT"_s)));
  PrintY += 100;
  // The labels are all placed against the same PrintY, which is why it moves on after the loop and
  // not inside it.
  for (const QLabel* l : card_.alich->LabelAlich) PrintLabelAsOnScreen(p, l, card_.alich->FrameAlich);
  PrintY += height;
  if (!card_.alich->TextPerut->toPlainText().isEmpty()) {
    // The details take as many lines as they need between the block's right edge and the left
    // end of the rule: one long line would run off the sheet.
    for (const QString& line :
         p.linesOfWidth(u"פירוט: "_s + card_.alich->TextPerut->toPlainText(), p.scaleWidth() - PrintX - 500)) {
      at(PrintX, line);
      PrintY += 300;
    }
  }
  p.line(500, PrintY, 11000, PrintY);
}

void TikCardPrinting::PrintAlich_old(QPaintDevice* device) {
  if (!card_.data || card_.alich->model->rowCount() == 0) return;
  card_.alich->refreshAlich();
  runReported([&] {
    QPrinter printer;
    TwipsPrinter p(device ? device : &printer);
    TikKoteret(p, 1);
    PrintY += 150;
    // The heading ends in size 14, so the block's size is set after it.
    p.fontSize = 12;
    printAlichBlock(p, 1900);
    p.end();
  });
}

void TikCardPrinting::PrintAlichim_old(QPaintDevice* device) {
  if (!card_.data || card_.alich->model->rowCount() == 0) return;
  const int current = card_.alich->currentAlichRow();
  runReported([&] {
    QPrinter printer;
    TwipsPrinter p(device ? device : &printer);
    int page = 1;
    TikKoteret(p, page);
    PrintY += 150;
    p.fontSize = 12;
    for (int i = 0; i < card_.alich->model->rowCount(); ++i) {
      card_.alich->DBGridAlich->setCurrentIndex(card_.alich->model->index(i, 0));
      // printAlichBlock() reads the tab's labels, so they must show row i before it is called.
      card_.alich->refreshAlich();
      printAlichBlock(p, 1800);
      PrintY += 100;
      card_.AlichPrintIndex = i;
      // Tested after a block is printed, so a block that starts above the limit may end below it.
      // The last row is left out of the test, or the printout could end with a page holding
      // nothing but a heading.
      if (PrintY >= kPageEnd && i + 1 < card_.alich->model->rowCount()) {
        p.newPage();
        TikKoteret(p, ++page);
      }
    }
    p.end();
  });
  // Outside the runReported block, so that the row is put back after an error in printing too.
  card_.alich->DBGridAlich->setCurrentIndex(card_.alich->model->index(current, 0));
  card_.alich->refreshAlich();
}

// Prints every debtor with the detail labels and, where there is one, the investigation. The list
// is walked row by row, since the labels hold one debtor at a time, and the whole run is repeated
// for each copy.
void TikCardPrinting::PrintHiavim(QPaintDevice* device) {
  if (!card_.data || card_.hiavim->model->rowCount() == 0) return;
  // With no current row, the list is left on the first debtor afterwards.
  const int current =
      card_.hiavim->DBGrid->currentIndex().isValid() ? card_.hiavim->DBGrid->currentIndex().row() : 0;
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
        {u"מס'ד"_s, u"NUM"_s},       {u"ת.ז."_s, u"ID"_s},     {u"זיהוי"_s, u"TEUR"_s},
        {u"משפחה"_s, u"L_NAME"_s},   {u"פרטי"_s, u"F_NAME"_s}, {u"כתובת"_s, u"ADDRES"_s},
        {u"עיר/ישוב"_s, u"ISHUV"_s}, {u"מיקוד"_s, u"MIKUD"_s}, {u"ש. לידה"_s, u"SHNAT_LIDA"_s}};
    // The offsets go with the columns by position, from the right edge, so a column added to one
    // list needs its entry in the other. Headings and values both use them and therefore line up.
    const int offsets[] = {0, 550, 1550, 2750, 4250, 5550, 7550, 8750, 9550};
    const auto headings = [&] {
      for (int c = 0; c < columns.size(); ++c) at(x0 + offsets[c], PrintY, 12, true, true, columns[c].first);
      PrintY += 300;
    };
    // PrintCopies below 1 still gives one copy. Each further copy starts on a page of its own.
    for (int copy = 0; copy < std::max(1, card_.PrintCopies); ++copy) {
      if (copy > 0) p.newPage();
      at(x0 + 4928, y0, 20, true, true, u"חייבים בתיק"_s);
      at(9000, y0, 11, true, true, u"תאריך הדפסה: "_s + ctx().login.WorkDate.toString(kDmy));
      at(2000, y0 + 500, 14, true, true, u"מס' תיק: "_s + formatTikHozlp(card_.CurTikHozlp));
      at(6000, y0 + 500, 14, true, true, u"סוג תיק: "_s + card_.LabelSogTik->text());
      at(x0, y0 + 900, 14, true, true, u"זוכה עיקרי: "_s + card_.LabelMainZoci->text());
      at(x0 + 6000, y0 + 900, 14, true, true, u"חייב עיקרי: "_s + card_.LabelMainHiav->text());
      PrintY = y0 + 1250;
      p.line(500, PrintY, 11000, PrintY);
      PrintY += 50;
      headings();
      // A page holds six debtors, a debtor with an investigation block counting twice; a block
      // that would run past the page's end begins the next page all the same.
      int onPage = 0;
      for (int i = 0; i < card_.hiavim->model->rowCount(); ++i) {
        card_.hiavim->DBGrid->setCurrentIndex(card_.hiavim->model->index(i, 0));
        // Called directly, because the loop does not wait for the timer that a row change starts,
        // and the labels are read a few lines below.
        card_.hiavim->refreshHiav();
        const Recordset& h = card_.hiavim->model->recordsetAt(i);
        const bool hakira = h.text(u"HAKIRA"_s).trimmed() == u"1"_s;
        // Must equal what the steps below add to PrintY: 50 + 200 + 1700 = 1950, and 1100 more (50
        // + 50 + 1000) with an investigation, 3050 in all.
        const double height = 50 + 200 + 1700 + (hakira ? 1100 : 0);
        // With a top margin of 0 the first debtor starts at 1870, so six plain ones end at 13570
        // and the seventh is sent on by the count. A larger margin can bring the height test in
        // earlier. Requiring onPage above 0 puts at least one debtor on a page, whatever its
        // height.
        if (onPage > 0 && (onPage >= 6 || PrintY + height >= kPageEnd)) {
          p.newPage();
          // Further pages repeat the column headings but not the title block, so they start again
          // at y0.
          PrintY = y0;
          p.line(500, PrintY, 11000, PrintY);
          PrintY += 50;
          headings();
          onPage = 0;
        }
        p.line(500, PrintY, 11000, PrintY);
        PrintY += 50;
        for (int c = 0; c < columns.size(); ++c)
          at(x0 + offsets[c], PrintY, 12, false, false, h.text(columns[c].second));
        PrintY += 200;
        for (const QLabel* l : card_.hiavim->LabelHiavim)
          PrintLabelAsOnScreen(p, l, card_.hiavim->FrameHiavim);
        PrintY += 1700;
        if (hakira) {
          PrintY += 50;
          p.line(3000, PrintY, 6000, PrintY);
          PrintY += 50;
          at(6000, PrintY, 12, true, true, u"פרטי חקירה"_s);
          for (const QLabel* l : card_.hiavim->LabelHaky) PrintLabelAsOnScreen(p, l, card_.hiavim->FrameHaky);
          PrintY += 1000;
        }
        // An investigated debtor counts as two, so three of them fill a page.
        onPage += hakira ? 2 : 1;
      }
      p.line(500, PrintY, 11000, PrintY);
    }
    p.end();
  });
  card_.hiavim->DBGrid->setCurrentIndex(card_.hiavim->model->index(current, 0));
  card_.hiavim->refreshHiav();
}

// ---- The toolbar's printing.

void TikCardPrinting::ShowRemarksReport() {
  // No report comes back when there is nothing to show, and then no sheet is opened.
  runReported([&] {
    if (std::optional<report::Report> r = Remarks2Report(card_.CurTikHozlp, card_.LabelTikHozlp->text()))
      ShowReport(std::move(*r));
  });
}

// Sends a toolbar tag to the method for the tab on view. "Print" and "Record" fall back to the
// picture of the card on tabs without a printout of their own, while "Table" does nothing there. A
// tag not listed is ignored.
void TikCardPrinting::print(const QString& tag, int tab) {
  // Text that is not a number converts to 0 and so does not count as bills. On tab 3 this decides
  // between the checks report and the card's picture.
  const bool bills = card_.CurTikHozlpK.toInt() == 1;
  if (tag == u"Print"_s) {
    switch (tab) {
      case 2:
        PrintHiav();
        break;
      case 3:
        bills ? ShowChecksReport() : PrintCardImage();
        break;
      case 4:
        ShowKranotReport();
        break;
      case 5:
        ShowHishbonReport(true);
        break;
      case 6:
        PrintAlich();
        break;
      case 7:
        Choose_Bakasha(u"ProtHah"_s);
        break;
      case 8:
        // Passes an empty notice number, where "Record" passes that of the current notice.
        ShowHodaotReport({});
        break;
      case 9:
        PrintMeida(u"CurrLine"_s);
        break;
      case 10:
        ShowRemarksReport();
        break;
      default:
        PrintCardImage();
        break;
    }
  } else if (tag == u"Record"_s) {
    switch (tab) {
      case 2:
        PrintHiav();
        break;
      case 6:
        PrintAlich();
        break;
      case 7:
        Choose_Bakasha(u"ProtHah"_s);
        break;
      case 8:
        // Without a current notice nothing is printed.
        if (Recordset* r = currentRow(card_.hodaot->DBGridHodaot, card_.hodaot->model))
          ShowHodaotReport(r->text(u"HODA_NUM"_s));
        break;
      case 9:
        PrintMeida(u"CurrLine"_s);
        break;
      default:
        PrintCardImage();
        break;
    }
  } else if (tag == u"Table"_s) {
    switch (tab) {
      case 2:
        PrintHiavim();
        break;
      case 3:
        if (bills) ShowChecksReport();
        break;
      case 4:
        ShowKranotReport();
        break;
      case 5:
        ShowHishbonReport(false);
        break;
      case 6:
        PrintAlichim();
        break;
      case 9:
        PrintMeida(u"AllLines"_s);
        break;
      default:
        break;
    }
  } else if (tag == u"HishbonToExcel"_s) {
    // Exports by the query text and parameters kept with the loaded data, so the file must be
    // loaded and the account tab on view.
    if (tab == 5 && card_.data)
      ExportQueryToExcel(1, ctx().paths.KontMdbPath, card_.data->hishbonQuery.sql,
                         card_.data->hishbonQuery.params);
  }
}

}  // namespace gvia
