// Every printed form and warning letter, drawn by the print walker with long values in every
// place a value goes: no text may run into another or off the sheet.
#include <QApplication>
#include <QDirIterator>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>

#include "../LetterFixture.h"
#include "DrawnText.h"
#include "TextOverlaps.h"
#include "core/print/PdfCanvas.h"
#include "core/print/PrintFonts.h"
#include "core/results/FormFieldData.h"
#include "core/print/PrintUnits.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PictureDoc.h"
#include "core/ui/RenderFormToPdf.h"
#include "forms/requests/ui/FormTfasim.h"
#include "letters/ui/FormHatraaKatzov.h"
#include "letters/ui/FormHatraaPskdin.h"
#include "letters/ui/FormHatraaShtar.h"
#include "letters/ui/FormPreHatraa.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A Hebrew text as wide as `factor` times the room, in the font (to the letter).
QString longText(const QWidget* page, const QFont& font, int roomTwips, double factor) {
  const QString words = u"ערך ארוך מאוד של שם ושל כתובת שאינו נכנס במקומו "_s.repeated(8);
  int n = 1;
  while (n < words.size() && textWidthTwips(page, font, words.left(n)) < roomTwips * factor) ++n;
  return words.left(n);
}

// The places of a page a value is written into (empty labels, text boxes) get a value longer
// than the place; a square drawn round other controls holds none.
void fillLong(PictureDoc* page) {
  for (QWidget* control : page->controls()) {
    const QRect r = twipsOf(control);
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
      box->setText(longText(page, box->font(), r.width() - 255, 1.4));
    } else if (auto* label = qobject_cast<QLabel*>(control);
               label && label->text().isEmpty() && tagOf(label) != u"Square"_s) {
      label->setText(longText(page, label->font(), r.width(), 1.4));
    }
  }
}

// The texts that run into one another or off the sheet, one line each. Boxes that merely touch
// (a rounding of a unit) are no overlap.
QStringList faults(const PdfCanvas& pdf, const QSizeF& sheet) {
  QList<test::TextOnPage> texts;
  for (const PdfCanvas::WrittenText& t : pdf.writtenTexts()) texts << test::TextOnPage{t.page, t.box, t.text};
  return test::TextFaults(texts, sheet, 1.5);
}

QStringList renderFaults(PictureDoc* page, const QString& pdfPath) {
  const bool landscape = page->widthTwips() > page->heightTwips();
  PdfCanvas pdf(pdfPath, landscape);
  RenderFormToPdf(page, pdf);
  pdf.end();
  return faults(pdf, landscape ? QSizeF(2970, 2100) : QSizeF(2100, 2970));
}

// The same page as the screen shows it: every caption and value label whole in its place (a
// text box scrolls its text, as any box does), and no text running into another's.
QStringList screenFaults(PictureDoc* page) {
  QList<test::TextOnPage> texts;
  QStringList cut;
  for (QWidget* control : page->controls()) {
    if (!control->isVisibleTo(page)) continue;
    const bool scrolls = qobject_cast<QLineEdit*>(control);
    if (!scrolls && !qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
    const QRectF place(control->rect());
    for (const test::DrawnItem& item : test::DrawnItems(control)) {
      if (item.text.trimmed().isEmpty()) continue;
      if (!scrolls && !place.adjusted(-1, -1, 1, 1).contains(item.box))
        cut << u"%1 cuts \"%2\" (%3 px wide in %4)"_s.arg(control->objectName(), item.text)
                   .arg(item.box.width(), 0, 'f', 0)
                   .arg(place.width());
      texts << test::TextOnPage{0, item.box.intersected(place).translated(control->pos()), item.text};
    }
  }
  return cut + test::TextFaults(texts, page->size(), 1.0);
}

// The texts of a page drawn to PDF that cross a frame drawn round them or come nearer to its
// border than `margin`, the boxes that cross a frame, the texts that run out of the box they
// were written for, or that stand nearer than `gap` to the next text of their line, one line
// each (PDF units, tenths of a millimetre).
QStringList crowdedTexts(PictureDoc* page, const PdfCanvas& pdf, double margin, double gap) {
  const double f = kTwipsToPdf;
  auto inUnits = [f](const QRect& twips) {
    return QRectF(twips.left() * f, (twips.top() + ctx().print.TopMargin) * f, twips.width() * f, twips.height() * f);
  };
  auto placed = [](const PdfCanvas::WrittenText& t) {
    return u"\"%1\" [%2..%3]"_s.arg(t.text).arg(t.box.left(), 0, 'f', 1).arg(t.box.right(), 0, 'f', 1);
  };
  QStringList out;
  QList<QRectF> frames;
  for (QWidget* control : page->controls())
    if ((tagOf(control) == u"Shape"_s || tagOf(control) == u"Square"_s) && control->isVisibleTo(page))
      frames << inUnits(twipsOf(control));
  // A box the office types into stands inside the frame it lies in, so that what is typed there
  // is printed inside it too (a box may end on the frame's border, where the frame's lines start).
  for (QWidget* control : page->controls()) {
    auto* box = qobject_cast<QLineEdit*>(control);
    if (!box || tagOf(box) != u"TextBox"_s || !box->isVisibleTo(page)) continue;
    const QRectF place = inUnits(twipsOf(box));
    for (const QRectF& frame : frames)
      if (frame.intersects(place) && !frame.adjusted(-0.5, -0.5, 0.5, 0.5).contains(place))
        out << u"the box %1 [%2..%3] crosses the frame [%4..%5]"_s.arg(box->objectName())
                   .arg(place.left(), 0, 'f', 1).arg(place.right(), 0, 'f', 1)
                   .arg(frame.left(), 0, 'f', 1).arg(frame.right(), 0, 'f', 1);
  }
  const QList<PdfCanvas::WrittenText>& texts = pdf.writtenTexts();
  for (const PdfCanvas::WrittenText& t : texts) {
    for (const QRectF& frame : frames) {
      if (!frame.intersects(t.box)) continue;
      if (!frame.adjusted(margin, margin, -margin, -margin).contains(t.box))
        out << placed(t) + u" crosses or touches the frame [%1..%2]"_s.arg(frame.left(), 0, 'f', 1).arg(frame.right(), 0, 'f', 1);
    }
    for (QWidget* control : page->controls()) {
      auto* box = qobject_cast<QLineEdit*>(control);
      if (!box || box->text() != t.text || tagOf(box) != u"TextBox"_s) continue;
      const QRectF place = inUnits(twipsOf(box));
      if (t.box.right() > place.right() - margin)
        out << placed(t) + u" runs out of its box %1 [%2..%3]"_s.arg(box->objectName()).arg(place.left(), 0, 'f', 1).arg(place.right(), 0, 'f', 1);
    }
  }
  for (int i = 0; i < texts.size(); ++i)
    for (int j = 0; j < texts.size(); ++j) {
      const QRectF& a = texts[i].box;
      const QRectF& b = texts[j].box;
      if (i == j || texts[i].page != texts[j].page || a.right() > b.left()) continue;
      const bool sameLine = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top()) > 0;
      if (sameLine && b.left() - a.right() < gap) out << placed(texts[i]) + u" runs together with "_s + placed(texts[j]);
    }
  return out;
}

class PrintedPagesTest : public test::LetterTest {
 protected:
  void SetUp() override {
    LetterTest::SetUp();
    setMsgInterceptor([](const MsgRequest&) { return int(MsgNo); });
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    LetterTest::TearDown();
  }
};

TEST_F(PrintedPagesTest, NoTextOfARequestFormRunsIntoAnotherOrOffTheSheet) {
  // Each form's page as described, every value place holding a value longer than the place.
  int forms = 0;
  for (QDirIterator it(u":/forms"_s, {u"Form*.layout"_s}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString layout = it.next();
    SCOPED_TRACE(layout.toStdString());
    PictureDoc page;
    LoadPageLayoutFile(&page, layout);
    fillLong(&page);
    const QStringList found = renderFaults(&page, path(QFileInfo(layout).baseName() + u".pdf"_s));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    ++forms;
  }
  EXPECT_GE(forms, 20);
}

TEST_F(PrintedPagesTest, NoTextOfARequestFormsPageOnTheScreenIsCutOrRunsIntoAnother) {
  // Each form's page as its window shows it, every value place holding a value longer than
  // the place.
  int forms = 0;
  for (QDirIterator it(u":/forms"_s, {u"Form*.layout"_s}, QDir::Files, QDirIterator::Subdirectories);
       it.hasNext();) {
    const QString layout = it.next();
    SCOPED_TRACE(layout.toStdString());
    // The page stands in a scroll area of its window, at its full size.
    QScrollArea back;
    auto* page = new PictureDoc;
    LoadPageLayoutFile(page, layout);
    fillLong(page);
    back.setWidget(page);
    back.show();
    QApplication::processEvents();
    const QStringList found = screenFaults(page);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    ++forms;
  }
  EXPECT_GE(forms, 20);
}

// Each request page as printed, its sticker holding the file's execution-office number and the
// debtor's: drawn in the faces the program installs, every text stands inside the frame round it
// and apart from its border (0.2 mm), the number inside its box, and no text nearer to the next
// one of its line than a space (0.8 mm). Every page described under :/forms is one of them.
TEST_F(PrintedPagesTest, EveryTextOfARequestStandsInsideItsFrameApartFromItsNeighbours) {
  const struct {
    const char* form;
    const char* fileBox;
    const char* debtorBox;  // none on a page with no debtor's number
  } requests[] = {{"execution/layouts/FormTofis_BT_SHTR", "MyText(14)", "MyText(15)"},
                  {"execution/layouts/FormTofis_BT_PSKDIN", "MyText(14)", "MyText(15)"},
                  {"execution/layouts/FormTofis_BT_PSKDIN_KSPI", "MyText(14)", "MyText(15)"},
                  {"execution/layouts/FormTofis_BT_KATZOV", "MyText(14)", "MyText(15)"},
                  {"execution/layouts/FormTofis_BT_MISHKON", "MyText(17)", "MyText(16)"},
                  {"requests/layouts/FormTofisHiav1", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisHiav2", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisHiav2BitolIkul", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisHodaTgova", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisIkolKspiZoci", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisMimoshIkolHishbon", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisMimoshKsf", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisMimoshKsfAtBetmishpat", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisNHM", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisPeolotKspeot", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisTazherLamoser", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisToHozlap", "MyText(6)", nullptr},
                  {"requests/layouts/FormTofisTsdGml", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisZoci1", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisZoci2", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisZoci3", "MyText(6)", "MyText(5)"},
                  {"requests/layouts/FormTofisZoci4", "MyText(6)", "MyText(5)"}};
  QStringList measured;
  for (const auto& r : requests) {
    SCOPED_TRACE(r.form);
    const QString layout = u":/forms/%1.layout"_s.arg(QString::fromLatin1(r.form));
    measured << layout;
    PictureDoc page;
    LoadPageLayoutFile(&page, layout);
    auto* fileBox = page.findChild<QLineEdit*>(QString::fromLatin1(r.fileBox));
    auto* debtorBox = r.debtorBox ? page.findChild<QLineEdit*>(QString::fromLatin1(r.debtorBox)) : nullptr;
    if (!fileBox || bool(r.debtorBox) != bool(debtorBox)) {
      ADD_FAILURE() << "the sticker's boxes are not on the page";
      continue;
    }
    fileBox->setText(FormatTikHozlp(u"0112345262"_s));
    if (debtorBox) debtorBox->setText(u"01"_s);
    const bool landscape = page.widthTwips() > page.heightTwips();
    PdfCanvas pdf(path(QFileInfo(layout).baseName() + u".pdf"_s), landscape);
    RenderFormToPdf(&page, pdf);
    pdf.end();
    const QStringList found = crowdedTexts(&page, pdf, 2, 8);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    // The number in the face and size its box is designed in (David is drawn in David CLM, in
    // whole points), measured at the sheet's resolution, not squeezed to fit its box.
    const auto number = std::find_if(pdf.writtenTexts().cbegin(), pdf.writtenTexts().cend(),
                                     [&](const PdfCanvas::WrittenText& t) { return t.text == fileBox->text(); });
    if (number == pdf.writtenTexts().cend()) {
      ADD_FAILURE() << "the file's number is not printed";
      continue;
    }
    QFont designed(printFontFamily(fileBox->font().family()));
    designed.setPointSize(roundHalfEven(fileBox->font().pointSizeF()));
    designed.setBold(fileBox->font().bold());
    ASSERT_EQ(QFontInfo(designed).family(), u"David CLM"_s);
    QImage sheet(1, 1, QImage::Format_Mono);
    sheet.setDotsPerMeterX(qRound(1200 / 0.0254));
    sheet.setDotsPerMeterY(qRound(1200 / 0.0254));
    const double designedWidth = QFontMetricsF(designed, &sheet).horizontalAdvance(fileBox->text()) * 254 / 1200;
    EXPECT_NEAR(number->box.width(), designedWidth, 2.0);
  }
  for (QDirIterator it(u":/forms"_s, {u"Form*.layout"_s}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString layout = it.next();
    EXPECT_TRUE(measured.contains(layout)) << layout.toStdString() << " is printed but not measured";
  }
}

TEST_F(PrintedPagesTest, NoTextOfAWarningLetterRunsIntoAnotherOrOffTheSheet) {
  billsFileOwes();
  // Each warning letter for parties with names and addresses as long as they are kept.
  const QString longName = QString(u"שםארוךמאודמאוד"_s).repeated(3).left(30);
  mainSql(u"UPDATE HIAVIM SET LNAME = ?, FNAME = ?, STREET = ?, CITY = ?"_s,
          {longName, longName, longName, longName.left(20)});
  mainSql(u"UPDATE ZOCIM SET LNAME = ?, FNAME = ?, STREET = ?, CITY = ?"_s,
          {longName, longName, longName, longName.left(20)});
  mainSql(u"UPDATE LAKOH SET LNAME = ?, FNAME = ?"_s, {longName, longName});
  mainSql(u"UPDATE ADVOCATE SET LNAME = ?, FNAME = ?"_s, {longName, longName});
  const struct {
    int doc;
    QString tik;
  } letters[] = {{0, u"000301"_s}, {12, u"000301"_s}, {0, u"000302"_s}, {13, u"000307"_s}};
  for (const auto& l : letters) {
    SCOPED_TRACE(u"letter %1 of file %2"_s.arg(l.doc).arg(l.tik).toStdString());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormTfasim* chooser = formInstance<FormTfasim>();
    chooser->OpenFor(nullptr, l.tik);
    chooser->MaskEdBoxHiav->setBoxText(u"01"_s);
    chooser->OptionTofis[l.doc]->setChecked(true);
    chooser->CmdView->click();
    if (auto* options = loadedForm<FormPreHatraa>()) options->CmdNext->click();
    if (auto* options = loadedForm<FormPreHatraaKatzov>()) options->CmdNext->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HatraaWindow* letter = nullptr;
    for (HatraaWindow* w : {static_cast<HatraaWindow*>(loadedForm<FormHatraaShtar>()),
                            static_cast<HatraaWindow*>(loadedForm<FormHatraaShtar2>()),
                            static_cast<HatraaWindow*>(loadedForm<FormHatraaPskdin>()),
                            static_cast<HatraaWindow*>(loadedForm<FormHatraaKatzov>())})
      if (w && w->isVisible()) letter = w;
    ASSERT_NE(letter, nullptr);
    const QStringList found = renderFaults(letter->Page, path(u"letter-%1-%2.pdf"_s.arg(l.doc).arg(l.tik)));
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
    letter->close();
  }
}

}  // namespace
}  // namespace gvia
