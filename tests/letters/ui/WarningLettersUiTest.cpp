#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "../LetterFixture.h"
#include "PdfTools.h"
#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/MsgBox.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FileLinks.h"
#include "forms/execution/ui/ExecutionRequestForm.h"
#include "forms/execution/ui/FormMsira.h"
#include "forms/requests/RequestFormData.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/RequestForm.h"
#include "letters/ui/FormHatraaKatzov.h"
#include "letters/ui/FormHatraaPskdin.h"
#include "letters/ui/FormHatraaShtar.h"
#include "letters/ui/FormPreHatraa.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::pdfText;
using test::runPdfTool;

// The letters driven from the chooser of execution-office documents, headless: the options
// window, the letter, its PDF read back and its paper printout (printed to a PDF file).
class WarningLettersUiTest : public test::LetterTest {
 protected:
  void SetUp() override {
    LetterTest::SetUp();
    letterhead(u"000007"_s, u"משרד עורכי דין גולן ושות'\nרחוב הרצל 10 תל אביב"_s);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return r.title == u"הוספת פעולה אוטומטית"_s ? answer_ : int(MsgOk);
    });
    RequestForm::printDialog() = [this](QPrinter& printer, QWidget*) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path(u"paper.pdf"_s));
      printer.setCopyCount(1);
      return true;
    };
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RequestForm::printDialog() = defaultDialog_;
    setMsgInterceptor({});
    LetterTest::TearDown();
  }

  // The chooser on a file and debtor, opening a document as its "הצג" button does.
  template <class Options>
  Options* choose(int doc, const QString& tik, const QString& hiav) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormTfasim* c = formInstance<FormTfasim>();
    c->OpenFor(nullptr, tik);
    c->MaskEdBoxHiav->setBoxText(hiav);
    c->OptionTofis[doc]->setChecked(true);
    c->CmdView->click();
    Options* options = loadedForm<Options>();
    EXPECT_TRUE(options && options->isVisible());
    return options;
  }
  // The options of the bills and judgment letters: a percent fee with a minimum.
  template <class Letter>
  Letter* letter(int doc, const QString& tik, const QString& hiav, const QString& percent, const QString& minimum) {
    FormPreHatraa* options = choose<FormPreHatraa>(doc, tik, hiav);
    if (!options) return nullptr;
    options->CheckAhoz->setChecked(true);
    options->MaskEdBoxAhoz->setBoxText(percent);
    options->MaskEdBoxScom->setBoxText(minimum);
    options->CmdNext->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return loadedForm<Letter>();
  }
  // The archived PDF of the last document, or empty.
  QString lastPdf() {
    const Recordset last = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME, DOC_TEUR FROM DOCS ORDER BY REC_NO DESC"_s);
    if (last.eof()) return {};
    return context().paths.DocumentsPath + u'/' + last.text(u"TIK"_s) + u'/' + last.text(u"FILE_NAME"_s);
  }
  // Whether the text read back holds the words, blanks aside: poppler may move a number
  // across the blank beside it in right-to-left text.
  static bool holds(QString text, QString words) {
    text.remove(u' ');
    words.remove(u' ');
    return text.contains(words);
  }
  // Until the guard it returns goes, each letter printed goes to a PDF file of its own
  // (stem-1.pdf, stem-2.pdf, ...), named in `printed`.
  [[nodiscard]] auto printLettersTo(QStringList& printed, const QString& stem) {
    HatraaWindow::currentPrinter() = [this, &printed, stem](QPrinter& printer) {
      printed << path(u"%1-%2.pdf"_s.arg(stem).arg(printed.size() + 1));
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(printed.back());
    };
    struct Restore {
      ~Restore() { HatraaWindow::currentPrinter() = [](QPrinter&) {}; }
    };
    return Restore{};
  }
  static QString page(const QString& pdf, int n) {
    return runPdfTool(u"pdftotext"_s, {u"-f"_s, QString::number(n), u"-l"_s, QString::number(n), pdf, u"-"_s});
  }
  int offers() const {
    return int(std::count_if(shown_.begin(), shown_.end(),
                             [](const MsgRequest& r) { return r.title == u"הוספת פעולה אוטומטית"_s; }));
  }
  void manyCheques(int n) {
    for (int i = 0; i < n; ++i)
      mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, BANK, SNIF, HESHBON, SCHOM, TARSHTAR)"
              " VALUES ('000301', ?, ?, '12', '600', '123', 100, '2014-06-01')"_s,
              {QString::number(10 + i), QString::number(5000 + i)});
  }

  // A second active fixed-sum file with debtor 01 and a principal of 400.
  void secondFixedSumFile() {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum, Simon1) VALUES ('000313', '07', '000045', "
            "'000007', '0')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, CITY) VALUES ('000313', '01', 'שלום', 'דן', "
            "'חיפה')"_s);
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE) VALUES ('000313', '01', '01', "
            "400, '2014-01-01')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, CITY) VALUES ('000313', '01', 'קרן', 'השקעות', "
            "'עכו')"_s);
  }
  // The chooser prints the fixed-sum letters of debtor 01's files, the office saying yes.
  void printFixedSumList(int printWay) {
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return r.prompt.endsWith(u"להדפיס ?"_s) ? int(MsgYes) : int(MsgOk);
    });
    context().print.PrintWay = printWay;
    FormTfasim* c = formInstance<FormTfasim>();
    c->OpenFor(nullptr, u"000301"_s);
    c->MaskEdBoxHiav->setBoxText(u"01"_s);
    c->OptionTofis[13]->setChecked(true);
    c->CmdPrintTikim->click();
  }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgNo;
  RequestForm::PrintDialog defaultDialog_ = RequestForm::printDialog();
};

TEST_F(WarningLettersUiTest, BillsLetterPdfCarriesTheSumsTheLawyersLetterheadAndTheContinuedTable) {
  manyCheques(25);  // 28 cheques: the table goes on on the second page
  auto* l = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s);
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->isVisible());
  EXPECT_EQ(loadedForm<FormPreHatraa>(), nullptr);  // the options window closed
  // 1 % of the principal is below the minimum: the letter demands the minimum and its VAT.
  EXPECT_EQ(l->LabelHatraa2(4)->text(), u"4,150.00"_s);
  EXPECT_EQ(l->LabelHatraa2(16)->text(), u"500.00"_s);
  EXPECT_EQ(l->LabelHatraa2(19)->text(), u"85.00"_s);
  // Expenses by class (5,200.00 at face), grown as the card's balance grows them.
  EXPECT_EQ(l->LabelHatraa2(10)->text(), u"6,138.57"_s);
  EXPECT_EQ(l->LabelHatraa2(28)->text(), u"גולן אבי, עו\"ד"_s);
  EXPECT_EQ(l->LabelHatraa(12)->text(), u"בנק הצפון"_s);
  EXPECT_EQ(l->LabelHatraa(13)->text(), u"בדואר רשום"_s);
  EXPECT_EQ(l->DBGridChecks->rowCount(), 28);
  EXPECT_EQ(l->DBGridChecks->item(0, 6)->text(), u"1001"_s);  // in NUMINTIK order
  const QString total = l->LabelHatraa2(22)->text();
  const QString interest = l->LabelHatraa2(7)->text();
  const QString paid = l->LabelHatraa2(13)->text();

  context().print.PrintWay = 1;
  l->ToolbarClick(u"Print"_s);
  const QString pdf = lastPdf();
  ASSERT_FALSE(pdf.isEmpty());
  EXPECT_EQ(test::pdfPageCount(pdf), 2);
  const QString first = page(pdf, 1);
  const QString second = page(pdf, 2);
  EXPECT_TRUE(first.contains(u"משרד עורכי דין גולן ושות'"_s));
  EXPECT_TRUE(first.contains(u"התראה בגין חילול שטר"_s));
  EXPECT_TRUE(first.contains(u"המשך בדף הבא"_s));
  EXPECT_TRUE(first.contains(u"1001"_s));
  EXPECT_FALSE(first.contains(u"5024"_s));
  // The rest of the cheques on page 2 under the table's captions, then the sums.
  EXPECT_TRUE(second.contains(u"5024"_s));
  EXPECT_TRUE(second.contains(u"תאריך פרעון"_s));
  for (const QString& sum : {u"4,150.00"_s, interest, paid, u"500.00"_s, u"85.00"_s, total})
    EXPECT_TRUE(second.contains(sum)) << sum.toStdString();
  EXPECT_EQ(offers(), 1);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM DOCS WHERE TIK = '000301'"_s).toInt(), 1);
}

TEST_F(WarningLettersUiTest, TheSecondWordingSpeaksForTheClientWithTheSameSums) {
  billsFileOwes();
  auto* first = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_NE(first, nullptr);
  QStringList values;
  for (int i = 4; i <= 22; i += 3) values << first->LabelHatraa2(i)->text();
  auto* second = letter<FormHatraaShtar2>(12, u"000301"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_NE(second, nullptr);
  for (int i = 4, k = 0; i <= 22; i += 3, ++k) EXPECT_EQ(second->LabelHatraa2(i)->text(), values[k]) << i;
  EXPECT_EQ(second->LabelHatraa(12)->text(), u"חברת הדרום בע\"מ"_s);
  EXPECT_EQ(second->LabelHatraa2(0)->text(), u"חברת הדרום בע\"מ"_s);
  EXPECT_EQ(second->LabelHatraa2(28)->text(), u"חברת הדרום בע\"מ"_s);
  EXPECT_EQ(second->LabelHatraa(6)->text(), u"K-77"_s);
  // The sentence after the client's name follows the name on its line.
  EXPECT_LT(twipsOf(second->LabelHatraa(15)).right(), twipsOf(second->LabelHatraa(12)).left());

  // Paper: the letter is printed and then the warning action is offered; Yes opens the action
  // window on action 013 with the letter's total.
  answer_ = MsgYes;
  context().print.PrintWay = 0;
  second->ToolbarClick(u"Print"_s);
  const QString paper = pdfText(path(u"paper.pdf"_s));
  EXPECT_TRUE(paper.contains(u"משרד עורכי דין גולן ושות'"_s));
  EXPECT_TRUE(paper.contains(values.last()));
  EXPECT_TRUE(paper.contains(u"הערה"_s) == false);  // empty remarks print nothing
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->MaskEdBoxPeolot[1]->boxText(), u"013"_s);
  EXPECT_EQ(action->Remarks->toPlainText(), u"התראה לחייב : נשלחה בדואר רשום"_s);
  EXPECT_DOUBLE_EQ(amountFromText(action->MyText[0]->text()), amountFromText(values.last()));
}

// The walk of a new office: from the file card's forms, a judgment request printed and
// closed, then a warning letter, each chosen with the mouse. A picker opened earlier in another
// window (the file window's guided steps mark it as picking) must not make the chooser drop its
// debtor: the letter is addressed to debtor 01 and archived with the name.
TEST_F(WarningLettersUiTest, AfterARequestFromTheCardTheNextLetterKeepsItsDebtor) {
  // The file's lawyer files the request under his licence.
  mainSql(u"UPDATE ADVOCATE SET Lisence = '44556' WHERE NUM = '000008'"_s);
  context().print.PrintWay = 1;
  QWidget fileWindow;
  SetInPick(&fileWindow);
  context().file.CurTikNum = u"000302"_s;
  context().file.CurSogTik = u"03"_s;
  fileLinks() = FileLinks{};
  ConnectFileCard();
  fileLinks().showFileCard(nullptr);
  FormQuery2* card = loadedForm<FormQuery2>();
  ASSERT_NE(card, nullptr);
  card->Toolbar1->findChild<QAction*>(u"Forms"_s)->trigger();
  FormTfasim* c = loadedForm<FormTfasim>();
  ASSERT_TRUE(c && c->isVisible());
  EXPECT_EQ(c->MaskEdBoxHiav->boxText(), u"01"_s);
  // Clicked as a user clicks: on the option's circle, then on "הצג".
  auto clickOption = [c](int doc) {
    QRadioButton* option = c->OptionTofis[doc];
    QStyleOptionButton look;
    look.initFrom(option);
    const QPoint circle =
        option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &look, option).center();
    QTest::mouseClick(option, Qt::LeftButton, {}, circle);
    QTest::mouseClick(c->CmdView, Qt::LeftButton);
  };
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));

  clickOption(2);
  FormMsira* m = loadedForm<FormMsira>();
  ASSERT_TRUE(m && m->isVisible());
  m->CmdNext->click();
  ExecutionRequestForm* request = loadedForm<FormTofis_BT_PSKDIN>();
  ASSERT_NE(request, nullptr);
  request->ToolbarClick(u"Print"_s);
  request->ToolbarClick(u"End"_s);
  QApplication::processEvents();
  EXPECT_EQ(c->MaskEdBoxHiav->boxText(), u"01"_s);

  clickOption(0);
  FormPreHatraa* options = loadedForm<FormPreHatraa>();
  ASSERT_TRUE(options && options->isVisible());
  options->CmdNext->click();
  auto* l = loadedForm<FormHatraaPskdin>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->hiavNum(), u"01"_s);
  EXPECT_TRUE(l->LabelHatraa(4)->text().startsWith(u"לוי משה"_s)) << l->LabelHatraa(4)->text().toStdString();
  l->ToolbarClick(u"Print"_s);
  EXPECT_TRUE(holds(pdfText(lastPdf()), u"לוי משה"_s));
  fileLinks() = FileLinks{};
}

// A letter is never made for a debtor the file does not have: no window, nothing archived, and
// a Hebrew message naming the file and the debtor. The same for the run over every file.
TEST_F(WarningLettersUiTest, ALetterToADebtorTheFileDoesNotHaveIsRefused) {
  context().print.PrintWay = 1;
  for (const QString& hiav : {u"00"_s, u"09"_s}) {
    SCOPED_TRACE(hiav.toStdString());
    for (int doc : {0, 13}) {
      shown_.clear();
      FormTfasim* c = formInstance<FormTfasim>();
      c->OpenFor(nullptr, doc == 13 ? u"000307"_s : u"000301"_s);
      c->MaskEdBoxHiav->setBoxText(hiav);
      c->OptionTofis[doc]->setChecked(true);
      // The chooser's own check of the debtor stops a number it does not know; the options
      // window is reached by Enter on the option, which checks nothing.
      c->ChooseDoc(doc);
      QWidget* options = doc == 13 ? static_cast<QWidget*>(loadedForm<FormPreHatraaKatzov>())
                                   : static_cast<QWidget*>(loadedForm<FormPreHatraa>());
      ASSERT_NE(options, nullptr);
      options->findChild<QPushButton*>(u"CmdNext"_s)->click();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_EQ(loadedForm<FormHatraaShtar>(), nullptr);
      EXPECT_EQ(loadedForm<FormHatraaKatzov>(), nullptr);
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_[0].prompt.contains(u"חייב"_s)) << shown_[0].prompt.toStdString();
      EXPECT_TRUE(shown_[0].prompt.contains(hiav)) << shown_[0].prompt.toStdString();
      // The program's own refusal, a plain sentence: no error frame, no error number.
      EXPECT_FALSE(shown_[0].prompt.contains(u"שגיאה"_s) || shown_[0].prompt.contains(u"3000"_s))
          << shown_[0].prompt.toStdString();
      options->close();
    }
  }
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM DOCS"_s).toInt(), 0);
}

TEST_F(WarningLettersUiTest, TheSetUpTakesTheDebtorTheChooserShowsWhenItRuns) {
  FormPreHatraa* options = choose<FormPreHatraa>(0, u"000301"_s, u"01"_s);
  ASSERT_NE(options, nullptr);
  loadedForm<FormTfasim>()->MaskEdBoxHiav->setBoxText(u"02"_s);
  options->CmdNext->click();
  auto* l = loadedForm<FormHatraaShtar>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->LabelHatraa(2)->text(), u"מזרחי,  ח.פ. 51234567"_s);
  EXPECT_EQ(l->hiavNum(), u"02"_s);
  // A house number without a street keeps the address lines where they stand.
  EXPECT_EQ(l->LabelHatraa(20)->text(), u"רח' 12"_s);
  EXPECT_EQ(twipsOf(l->LabelHatraa(21)).top(), 4140);
}

TEST_F(WarningLettersUiTest, ALetterheadLongerThanSevenLinesPushesThePaperTextsDown) {
  auto* l = formInstance<FormHatraaShtar>();
  const struct {
    int lines;
    int shift;
  } cases[] = {{1, 0}, {7, 0}, {8, 300}, {9, 450}, {11, 750}};
  for (const auto& c : cases) {
    QStringList text;
    for (int i = 0; i < c.lines; ++i) text << u"שורה %1"_s.arg(i + 1);
    l->RTBLogo->setPlainText(text.join(u'\n'));
    EXPECT_EQ(l->letterheadShift(), c.shift) << c.lines << " lines";
  }
}

// A letterhead of fourteen lines reaches below the room the letter keeps for it. The letter in
// PDF moves its texts down as the paper letter does: the addressee stands below the letterhead's
// last line, on paper and in the PDF alike, for the bills and the judgment letter.
TEST_F(WarningLettersUiTest, ATallLetterheadNeverCoversTheAddresseeInThePdf) {
  QStringList head;
  for (int i = 1; i <= 14; ++i) head << u"head%1"_s.arg(i, 2, 10, QChar(u'0'));
  for (const char* lawyer : {"000007", "000008"}) letterhead(QString::fromLatin1(lawyer), head.join(u'\n'));
  mainSql(u"UPDATE HIAVIM SET LNAME = 'Levi' WHERE NUMINTIK = '01' AND TIKNUM IN ('000301', '000302')"_s);
  billsFileOwes();
  // Where the letterhead's last line ends and where the addressee's name begins, on page 1.
  const auto places = [](const QString& pdf) {
    double headEnd = -1, addressee = -1;
    for (const test::PdfWord& w : test::pdfWords(pdf)) {
      if (w.page != 1) continue;
      if (w.text.startsWith(u"head"_s)) headEnd = std::max(headEnd, w.bottom);
      if (w.text == u"Levi"_s && addressee < 0) addressee = w.top;
    }
    return std::pair{headEnd, addressee};
  };
  const struct {
    const char* name;
    std::function<HatraaWindow*()> open;
  } letters[] = {
      {"bills", [&] { return letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s); }},
      {"judgment",
       [&] { return letter<FormHatraaPskdin>(0, u"000302"_s, u"01"_s, u"010.00"_s, u"000005000.00"_s); }},
  };
  for (const auto& c : letters) {
    SCOPED_TRACE(c.name);
    HatraaWindow* l = c.open();
    ASSERT_NE(l, nullptr);
    ASSERT_GT(l->letterheadShift(), 0);
    for (const int way : {0, 1}) {
      SCOPED_TRACE(way == 0 ? "paper" : "pdf");
      context().print.PrintWay = way;
      QFile::remove(path(u"paper.pdf"_s));
      l->ToolbarClick(u"Print"_s);
      const auto [headEnd, addressee] = places(way == 0 ? path(u"paper.pdf"_s) : lastPdf());
      ASSERT_GT(headEnd, 0);
      ASSERT_GT(addressee, 0);
      EXPECT_GT(addressee, headEnd);
    }
    l->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(WarningLettersUiTest, PaperChequeTableGoesOnUnderItsCaptions) {
  manyCheques(60);
  auto* l = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_NE(l, nullptr);
  context().print.PrintWay = 0;
  l->ToolbarClick(u"Print"_s);
  const QString paper = path(u"paper.pdf"_s);
  ASSERT_GE(test::pdfPageCount(paper), 2);
  const QString second = page(paper, 2);
  EXPECT_TRUE(second.contains(u"פרעון"_s));
  EXPECT_TRUE(second.contains(u"5059"_s));
  EXPECT_FALSE(page(paper, 1).contains(u"5059"_s));
  EXPECT_TRUE(pdfText(paper).contains(l->LabelHatraa2(22)->text()));
}

TEST_F(WarningLettersUiTest, AJudgmentFileGetsTheJudgmentLetterWithoutAnotherLawyersLetterhead) {
  billsFileOwes();
  // A bills letter on the lawyer's letterhead first, then a letter of a lawyer who has none.
  auto* bills = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_NE(bills, nullptr);
  EXPECT_FALSE(bills->RTBLogo->toPlainText().isEmpty());
  auto* again = letter<FormHatraaShtar>(0, u"000309"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_EQ(again, bills);
  EXPECT_TRUE(again->RTBLogo->toPlainText().isEmpty());
  EXPECT_TRUE(again->RTBLogo->fileName().isEmpty());

  auto* j = letter<FormHatraaPskdin>(0, u"000302"_s, u"01"_s, u"010.00"_s, u"000005000.00"_s);
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->LabelHatraa(18)->text(), u"123/2010"_s);
  EXPECT_EQ(j->LabelHatraa(20)->text(), u"שלום תל אביב"_s);
  EXPECT_EQ(j->LabelHatraa(27)->text(), u"01/03/2012"_s);
  EXPECT_EQ(j->LabelScom(4)->text(), u"1,200.00"_s);
  // The VAT of the attorney's fee as it grew by method 0 (stored without a method), as the file
  // card revalues it.
  EXPECT_EQ(j->LabelScom(5)->text(), u"241.40"_s);
  EXPECT_EQ(j->LabelScom(8)->text(), u"6,138.57"_s);
  EXPECT_EQ(j->LabelScom(10)->text(), u"5,000.00"_s);  // the minimum
  EXPECT_EQ(j->LabelScom(11)->text(), u"850.00"_s);
  EXPECT_EQ(j->LabelAdv->text(), u"ברק דנה, עו\"ד"_s);
  context().print.PrintWay = 1;
  j->MyText(0)->setText(u"לתשומת לבך"_s);
  j->ToolbarClick(u"Print"_s);
  const QString text = pdfText(lastPdf());
  EXPECT_FALSE(text.contains(u"גולן"_s));
  for (const QString& s : {u"123/2010"_s, u"5,000.00"_s, u"850.00"_s, u"לתשומת לבך"_s, j->LabelScom(12)->text()})
    EXPECT_TRUE(text.contains(s)) << s.toStdString();
  EXPECT_FALSE(text.contains(u"הערה :"_s));
}

// A remark longer than its line, typed into the judgment letter, is on the archived PDF and on
// paper whole, every word of it; one that even the smallest type cannot hold within the sheet is
// refused before anything is printed or archived.
TEST_F(WarningLettersUiTest, ALongRemarkIsPrintedWholeOrRefusedBeforePrinting) {
  const QString remark =
      u"נא לשים לב כי אם לא ישולם החוב במלואו תוך עשרים ימים מיום קבלת מכתב זה נפנה ללשכת ההוצאה לפועל "
      "ללא הודעה נוספת והחייב יישא בכל ההוצאות ובשכר טרחת עורך הדין כפי שייפסקו בתיק על ידי הרשם"_s;
  ASSERT_GE(remark.size(), 180);
  const int docsBefore = OpenQuery(mainDb(), u"SELECT COUNT(*) FROM DOCS"_s).value(0).toInt();
  for (const auto& [typed, whole] : {std::pair{remark, true}, std::pair{(remark + u" "_s).repeated(3), false}}) {
    SCOPED_TRACE(whole ? "whole" : "refused");
    auto* j = letter<FormHatraaPskdin>(0, u"000302"_s, u"01"_s, u"010.00"_s, u"000005000.00"_s);
    ASSERT_NE(j, nullptr);
    QLineEdit* box = j->MyText(0);
    QTest::mouseClick(box, Qt::LeftButton);
    box->clear();
    // Key by key, as the office types Hebrew (QTest's own typing takes Latin letters only).
    for (const QChar c : typed) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(box, &press);
    }
    ASSERT_EQ(box->text(), typed);
    shown_.clear();
    const QString paperPdf = path(u"paper.pdf"_s);
    QFile::remove(paperPdf);
    context().print.PrintWay = 0;
    j->ToolbarClick(u"Print"_s);
    context().print.PrintWay = 1;
    j->ToolbarClick(u"Print"_s);
    const int docs = OpenQuery(mainDb(), u"SELECT COUNT(*) FROM DOCS"_s).value(0).toInt();
    if (whole) {
      ASSERT_TRUE(QFile::exists(paperPdf));
      ASSERT_EQ(docs, docsBefore + 1);
      const QString paper = pdfText(paperPdf), pdf = pdfText(lastPdf());
      for (const QString& word : remark.split(u' ')) {
        EXPECT_TRUE(holds(paper, word)) << "paper: " << word.toStdString();
        EXPECT_TRUE(holds(pdf, word)) << "pdf: " << word.toStdString();
      }
    } else {
      // Nothing printed, nothing archived, no action offered; the office is told twice why.
      EXPECT_FALSE(QFile::exists(paperPdf));
      EXPECT_EQ(docs, docsBefore + 1);
      ASSERT_EQ(shown_.size(), 2u);
      for (const MsgRequest& m : shown_) EXPECT_TRUE(m.prompt.contains(u"לא ייכנסו לדף"_s)) << m.prompt.toStdString();
    }
  }
}

// A remark typed on one file's letter is that letter's: the letter window filled for the next
// file shows no remark, and its PDF carries none.
TEST_F(WarningLettersUiTest, ARemarkTypedOnOneFilesLetterIsNotPrintedOnTheNext) {
  billsFileOwes();
  auto* first = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_NE(first, nullptr);
  first->MyText(0)->setText(u"לתשומת לבך"_s);
  auto* next = letter<FormHatraaShtar>(0, u"000309"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_EQ(next, first);
  EXPECT_TRUE(next->MyText(0)->text().isEmpty());
  context().print.PrintWay = 1;
  next->ToolbarClick(u"Print"_s);
  EXPECT_FALSE(pdfText(lastPdf()).contains(u"לתשומת לבך"_s));
}

TEST_F(WarningLettersUiTest, FixedSumLetterOnPaperRunsOverPagesAndLeavesTheTopMarginAlone) {
  for (int i = 0; i < 25; ++i)
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE) VALUES"
            " ('000307', ?, '01', 10, '2014-01-01')"_s,
            {QString::number(10 + i)});
  context().print.TopMargin = 120;
  FormPreHatraaKatzov* options = choose<FormPreHatraaKatzov>(13, u"000307"_s, u"01"_s);
  ASSERT_NE(options, nullptr);
  options->ComboMevakish->setCurrentIndex(1);
  options->CmdNext->click();
  auto* l = loadedForm<FormHatraaKatzov>();
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->LabelHatraa(19)->text(), u"1,700.00"_s);  // 1,950 of principal less 250 paid
  EXPECT_EQ(l->LabelHatraa2(6)->text(), QString());
  EXPECT_EQ(l->LabelHatraa2(11)->text(), u"01/07/2014"_s);
  EXPECT_EQ(l->LabelHatraa2(1)->text(), u"חוזה שכירות"_s);
  EXPECT_EQ(l->rows().recordCount(), 29);

  context().print.PrintWay = 0;
  l->ToolbarClick(u"Print"_s);
  EXPECT_EQ(context().print.TopMargin, 120);
  const QString paper = path(u"paper.pdf"_s);
  EXPECT_EQ(test::pdfPageCount(paper), 2);
  EXPECT_TRUE(page(paper, 1).contains(u"המשך הקרונות בדף הבא"_s));
  EXPECT_TRUE(holds(page(paper, 1), u"דף מס' 1 מתוך 2"_s));
  const QString second = page(paper, 2);
  EXPECT_TRUE(second.contains(u"תאריך קרן"_s));
  EXPECT_TRUE(second.contains(u"תשלום על חשבון"_s));
  EXPECT_TRUE(holds(second, u"דף מס' 2 מתוך 2"_s));
  EXPECT_EQ(offers(), 1);

  context().print.PrintWay = 1;
  l->ToolbarClick(u"Print"_s);
  const QString pdf = lastPdf();
  EXPECT_TRUE(page(pdf, 1).contains(u"1,700.00"_s));
  EXPECT_TRUE(page(pdf, 2).contains(u"תאריך קרן"_s));
  EXPECT_TRUE(page(pdf, 2).contains(u"תשלום על חשבון"_s));
  EXPECT_TRUE(pdfText(pdf).contains(u"משרד עורכי דין גולן ושות'"_s));
}

// The fixed-sum letter for the register goes to the active fixed-sum files that have the debtor,
// in file order, once the office has said yes to their count: not to the bills files, nor to a
// closed fixed-sum file.
TEST_F(WarningLettersUiTest, TheChooserPrintsTheFixedSumLetterOfTheActiveFixedSumFilesWithoutADialog) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum, Simon1) VALUES ('000311', '07', '000045', "
          "'000007', '1'), ('000312', '07', '000045', '000007', '0')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000311', '01', 'סגור', 'חייב'), "
          "('000312', '02', 'אחר', 'חייב')"_s);
  QStringList printed;
  const auto restore = printLettersTo(printed, u"tikim"_s);
  int dialogs = 0;
  RequestForm::printDialog() = [&](QPrinter&, QWidget*) { return ++dialogs, false; };
  // Asked so far, and the answer to the question of the count (kept past the test's own end).
  const auto question = std::make_shared<std::pair<int, int>>(0, MsgNo);
  setMsgInterceptor([this, question](const MsgRequest& r) {
    shown_.push_back(r);
    if (r.title == u"הדפסת התראות לתיקי סכום קצוב"_s) return ++question->first, question->second;
    return int(MsgOk);
  });

  FormTfasim* c = formInstance<FormTfasim>();
  c->OpenFor(nullptr, u"000301"_s);
  // Another document chosen: the button does nothing.
  c->OptionTofis[0]->setChecked(true);
  c->CmdPrintTikim->click();
  EXPECT_TRUE(printed.isEmpty());

  c->OptionTofis[13]->setChecked(true);
  c->CmdPrintTikim->click();  // No: nothing printed
  EXPECT_EQ(question->first, 1);
  EXPECT_TRUE(shown_.back().prompt.contains(u"ל-1 תיקי סכום קצוב"_s)) << shown_.back().prompt.toStdString();
  EXPECT_TRUE(printed.isEmpty());
  question->second = MsgYes;
  c->CmdPrintTikim->click();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_EQ(test::pdfPageCount(printed[0]), 1);
  const QString text = pdfText(printed[0]);
  EXPECT_TRUE(text.contains(u"000307"_s));
  EXPECT_TRUE(text.contains(u"חוזה שכירות"_s));
  EXPECT_EQ(dialogs, 0);
  EXPECT_EQ(offers(), 0);
  EXPECT_EQ(context().file.CurTikNum, u"000307"_s);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(loadedForm<FormHatraaKatzov>(), nullptr);  // each letter window unloaded

  // A printer that cannot print stops the run at the first file, its message shown.
  printed.clear();
  shown_.clear();
  HatraaWindow::currentPrinter() = [&](QPrinter& printer) {
    printed << QString();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path(u"no-such-folder/letter.pdf"_s));
  };
  c->CmdPrintTikim->click();
  EXPECT_EQ(printed.size(), 1);
  EXPECT_FALSE(shown_.empty());
}

// A file of the list whose letter cannot be made (its debtor has no name) is passed over: the
// files after it get their letters, and the end names each file left out with its reason.
TEST_F(WarningLettersUiTest, TheFixedSumListGoesOnPastAFileWhoseLetterCannotBeMadeAndNamesIt) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum, Simon1) VALUES ('000305', '07', '000045', "
          "'000007', '0'), ('000308', '07', '000045', '000007', '0')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000305', '01', '', ''), "
          "('000308', '01', '', '')"_s);
  QStringList printed;
  const auto restore = printLettersTo(printed, u"list"_s);
  setMsgInterceptor([this](const MsgRequest& r) {
    shown_.push_back(r);
    return r.title == u"הדפסת התראות לתיקי סכום קצוב"_s && r.prompt.endsWith(u"להדפיס ?"_s) ? int(MsgYes)
                                                                                          : int(MsgOk);
  });
  FormTfasim* c = formInstance<FormTfasim>();
  c->OpenFor(nullptr, u"000301"_s);
  c->MaskEdBoxHiav->setBoxText(u"01"_s);
  c->OptionTofis[13]->setChecked(true);
  c->CmdPrintTikim->click();
  ASSERT_EQ(printed.size(), 1);
  EXPECT_TRUE(pdfText(printed[0]).contains(u"000307"_s));
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt,
            u"תיקים שלא הודפסה להם התראה:\n"
            u"תיק 000305: לחייב מספר 01 בתיק 000305 לא נרשם שם, ולכן לא הופק מכתב התראה. יש להשלים את שמו "
            u"וכתובתו בלשונית \"חייבים\" של התיק.\n"
            u"תיק 000308: לחייב מספר 01 בתיק 000308 לא נרשם שם, ולכן לא הופק מכתב התראה. יש להשלים את שמו "
            u"וכתובתו בלשונית \"חייבים\" של התיק."_s);
}

// With the workstation set to print to PDF, the list archives each file's letter as a PDF in
// that file, as the letter of one file does; no printer is asked for.
TEST_F(WarningLettersUiTest, TheFixedSumListPrintsEachLetterTheWayTheWorkstationPrints) {
  secondFixedSumFile();
  QStringList printed;
  const auto restore = printLettersTo(printed, u"way"_s);
  printFixedSumList(1);
  EXPECT_TRUE(printed.isEmpty());
  for (const MsgRequest& r : shown_) EXPECT_FALSE(r.prompt.contains(u"לא הודפסה"_s)) << r.prompt.toStdString();
  Recordset docs = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME FROM DOCS ORDER BY TIK"_s);
  QStringList files;
  for (; !docs.eof(); docs.moveNext()) {
    const QString tik = docs.text(u"TIK"_s);
    files << tik;
    const QString text = pdfText(context().paths.DocumentsPath + u'/' + tik + u'/' + docs.text(u"FILE_NAME"_s));
    EXPECT_TRUE(text.contains(tik)) << tik.toStdString();
  }
  EXPECT_EQ(files, (QStringList{u"000307"_s, u"000313"_s}));
}

// A fixed-sum file with no principal owes nothing to warn of: its letter is refused alone, and
// in the list it is passed over and named while the next file gets its letter.
TEST_F(WarningLettersUiTest, NoFixedSumLetterDemandsADebtOfNothing) {
  mainSql(u"DELETE FROM KRANOT_KATZOV WHERE TIKNUM = '000307'"_s);
  mainSql(u"DELETE FROM PEOLOT WHERE TikNum = '000307'"_s);
  FormPreHatraaKatzov* options = choose<FormPreHatraaKatzov>(13, u"000307"_s, u"01"_s);
  ASSERT_NE(options, nullptr);
  shown_.clear();
  options->CmdNext->click();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(loadedForm<FormHatraaKatzov>(), nullptr);
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"אין חוב לדרוש"_s)) << shown_.back().prompt.toStdString();

  secondFixedSumFile();
  QStringList printed;
  const auto restore = printLettersTo(printed, u"none"_s);
  printFixedSumList(0);
  ASSERT_EQ(printed.size(), 1);
  EXPECT_TRUE(pdfText(printed[0]).contains(u"000313"_s));
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"תיק 000307: בתיק 000307 אין חוב לדרוש"_s))
      << shown_.back().prompt.toStdString();
}

// The bills and judgment letters demand no debt of nothing either: a file that owes nothing
// (here its payments are more than its principal) gets no letter demanding the warning's own
// fee alone, or a sum below nothing.
TEST_F(WarningLettersUiTest, NoBillsOrJudgmentLetterDemandsOnlyItsOwnFee) {
  mainSql(u"DELETE FROM KRANOT WHERE TIKNUM = '000302'"_s);
  for (const QString& tik : {u"000301"_s, u"000302"_s}) {
    SCOPED_TRACE(tik.toStdString());
    shown_.clear();
    QWidget* shown = tik == u"000301"_s
                         ? static_cast<QWidget*>(letter<FormHatraaShtar>(0, tik, u"01"_s, u"001.00"_s, u"000000500.00"_s))
                         : letter<FormHatraaPskdin>(0, tik, u"01"_s, u"001.00"_s, u"000000500.00"_s);
    EXPECT_TRUE(!shown || !shown->isVisible());
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(u"בתיק "_s + tik + u" אין חוב לדרוש"_s))
        << shown_.back().prompt.toStdString();
  }
  billsFileOwes();
  auto* owing = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s);
  ASSERT_NE(owing, nullptr);
  EXPECT_TRUE(owing->isVisible());
}

// A warning demands the debt in the creditor's name: a file with no creditor gets no letter, alone
// (fixed-sum, bills, judgment, the fixed-sum page from the bills options) or in the fixed-sum list,
// where it is passed over and named while the next file's letter is archived. The bills letter in
// the client's name needs none.
TEST_F(WarningLettersUiTest, NoLetterDemandsADebtForNoCreditor) {
  mainSql(u"DELETE FROM ZOCIM WHERE TIKNUM IN ('000301', '000302', '000307')"_s);
  const QString says = u"בתיק %1 לא נרשם זוכה"_s;
  const struct {
    const char* name;
    QString tik;
    std::function<QWidget*()> make;
  } alone[] = {
      {"fixed sum", u"000307"_s,
       [this]() -> QWidget* {
         FormPreHatraaKatzov* options = choose<FormPreHatraaKatzov>(13, u"000307"_s, u"01"_s);
         if (!options) return nullptr;
         options->CmdNext->click();
         QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
         return loadedForm<FormHatraaKatzov>();
       }},
      {"bills", u"000301"_s,
       [this] { return letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s); }},
      {"judgment", u"000302"_s,
       [this] { return letter<FormHatraaPskdin>(0, u"000302"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s); }},
      {"fixed-sum page from the bills options", u"000307"_s,
       [this]() -> QWidget* {
         FormPreHatraa* options = choose<FormPreHatraa>(0, u"000307"_s, u"01"_s);
         if (!options) return nullptr;
         options->CmdNext->click();
         return loadedForm<FormHatraaHtml>();
       }},
  };
  billsFileOwes();
  for (const auto& c : alone) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    QWidget* shown = c.make();
    EXPECT_TRUE(!shown || !shown->isVisible()) << "a letter naming no requester";
    const QString said = shown_.empty() ? QString() : shown_.back().prompt;
    EXPECT_TRUE(said.contains(says.arg(c.tik))) << said.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  auto* client = letter<FormHatraaShtar2>(12, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s);
  ASSERT_NE(client, nullptr);
  EXPECT_TRUE(client->isVisible());
  client->close();

  secondFixedSumFile();
  printFixedSumList(1);
  QStringList archived;
  for (Recordset docs = OpenQuery(mainDb(), u"SELECT TIK FROM DOCS"_s); !docs.eof(); docs.moveNext())
    archived << docs.text(u"TIK"_s);
  EXPECT_EQ(archived, QStringList{u"000313"_s});
  const QString said = shown_.empty() ? QString() : shown_.back().prompt;
  EXPECT_TRUE(said.contains(u"תיק 000307: "_s + says.arg(u"000307"_s))) << said.toStdString();
}

// The bills letter's second wording speaks for the file's client: its holding and dishonour
// paragraphs open with his name and he signs it. A file without a client (none stored, as the
// Zimrak import leaves a file that came without a creditor, or a client since gone) gets no such
// letter: the refusal names the file and its client box, and nothing is shown or archived.
TEST_F(WarningLettersUiTest, TheClientsWordingIsRefusedForAFileWithoutAClient) {
  billsFileOwes();
  for (const QVariant& client : {QVariant(), QVariant(u"000099"_s)}) {
    SCOPED_TRACE(client.toString().toStdString());
    mainSql(u"UPDATE TIKIM SET LAKOHNUM = ? WHERE TikNum = '000301'"_s, {client});
    shown_.clear();
    auto* second = letter<FormHatraaShtar2>(12, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s);
    EXPECT_TRUE(!second || !second->isVisible()) << "a letter in the name of no client";
    const QString said = shown_.empty() ? QString() : shown_.back().prompt;
    EXPECT_TRUE(said.contains(u"לתיק 000301 לא נרשם לקוח"_s) && said.contains(u"\"קוד לקוח\""_s))
        << said.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT COUNT(*) FROM DOCS"_s).toInt(), 0);
  // The first wording, in the creditor's name, needs no client.
  auto* first = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"001.00"_s, u"000000500.00"_s);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
}

TEST_F(WarningLettersUiTest, AFixedSumFileFromTheBillsOptionsGetsItsHtmlPage) {
  FormPreHatraa* options = choose<FormPreHatraa>(0, u"000307"_s, u"01"_s);
  ASSERT_NE(options, nullptr);
  options->CmdNext->click();
  auto* viewer = loadedForm<FormHatraaHtml>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(options->isVisible());  // the options window stays open
  EXPECT_TRUE(viewer->pagePath().endsWith(u"HatraSchomKatzov.html"_s));
  QFile page(viewer->pagePath());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains(QString(u"1,450.00"_s).toUtf8()));
}

// The fixed-sum page states the basis of the claim as the file keeps it (TVEA_HOZI): its box holds
// it for a browser, and the program's viewer, which draws no box, shows and prints it as text.
TEST_F(WarningLettersUiTest, TheFixedSumPageInTheViewerStatesTheFilesContract) {
  mainSql(u"UPDATE TIKIM SET TVEA_HOZI = ? WHERE TikNum = '000307'"_s, {u"הסכם \"אשראי\" 7/2012"_s});
  FormPreHatraa* options = choose<FormPreHatraa>(0, u"000307"_s, u"01"_s);
  ASSERT_NE(options, nullptr);
  options->CmdNext->click();
  auto* viewer = loadedForm<FormHatraaHtml>();
  ASSERT_NE(viewer, nullptr);
  const QString shown = viewer->WebBrowser1->toPlainText();
  EXPECT_TRUE(shown.contains(u"לפי חוזה/התחייבות/חיקוק: הסכם \"אשראי\" 7/2012 , הרי שבכוונתו של המבקש"_s))
      << shown.toStdString();
  QFile page(viewer->pagePath());
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  EXPECT_TRUE(page.readAll().contains(QString(u"value=\"הסכם &quot;אשראי&quot; 7/2012\""_s).toUtf8()));
}

// The fixed-sum file's page demands what the paper letter demands, so it is refused as the paper
// letter is when the file owes nothing (no principal) or has paid beyond its principal: nothing
// written, nothing shown, and the chooser says why, naming the file and its balance.
TEST_F(WarningLettersUiTest, NoFixedSumPageDemandsADebtOfNothingOrBelowIt) {
  const QString page = QDir(QFileInfo(context().paths.LocalMdbPath).absolutePath()).filePath(u"HatraSchomKatzov.html"_s);
  const struct {
    const char* name;
    const char* balance;
    QStringList sql;  // on the rows the case before left
  } cases[] = {{"no principal",
                "0.00",
                {u"DELETE FROM KRANOT_KATZOV WHERE TIKNUM = '000307'"_s, u"DELETE FROM PEOLOT WHERE TikNum = '000307'"_s}},
               {"paid beyond the principal", "-500.00",
                {u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE) VALUES"
                 " ('000307','01','01',1000,'2012-01-01')"_s,
                 u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES"
                 " ('000307','00001','080',1500,'2013-06-01')"_s}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& sql : c.sql) mainSql(sql);
    QFile::remove(page);
    FormPreHatraa* options = choose<FormPreHatraa>(0, u"000307"_s, u"01"_s);
    ASSERT_NE(options, nullptr);
    shown_.clear();
    options->CmdNext->click();
    auto* viewer = loadedForm<FormHatraaHtml>();
    EXPECT_TRUE(!viewer || !viewer->isVisible());
    EXPECT_FALSE(QFile::exists(page));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_[0].prompt.contains(u"בתיק 000307 אין חוב לדרוש (היתרה "_s + QString::fromLatin1(c.balance)))
        << shown_[0].prompt.toStdString();
    options->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A file that names no lawyer, or the zeros of an empty lawyer box, is the office's lawyer's:
// its letter goes out on his letterhead, signed by him.
TEST_F(WarningLettersUiTest, AFileWithoutALawyerGetsTheOfficesLawyerAndLetterhead) {
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('00007')"_s);
  for (const QVariant& stored : {QVariant(), QVariant(u"000000"_s)}) {
    SCOPED_TRACE(stored.toString().toStdString());
    mainSql(u"UPDATE TIKIM SET AodNum = ? WHERE TikNum = '000302'"_s, {stored});
    auto* j = letter<FormHatraaPskdin>(0, u"000302"_s, u"01"_s, u"010.00"_s, u"000005000.00"_s);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->LabelAdv->text(), u"גולן אבי, עו\"ד"_s);
    EXPECT_TRUE(j->RTBLogo->toPlainText().startsWith(u"משרד עורכי דין גולן ושות'"_s))
        << j->RTBLogo->toPlainText().toStdString();
    j->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(WarningLettersUiTest, NoLetterForAMissingFileAndNoActionForALetterNotProduced) {
  billsFileOwes();
  auto* options = formInstance<FormPreHatraa>();
  options->TikNum = u"000777"_s;
  options->HiavBox = u"01"_s;
  options->show();
  options->CmdNext->click();
  EXPECT_EQ(loadedForm<FormHatraaShtar>(), nullptr);
  EXPECT_EQ(loadedForm<FormHatraaPskdin>(), nullptr);
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"000777"_s));

  auto* l = letter<FormHatraaShtar>(0, u"000301"_s, u"01"_s, u"010.00"_s, u"000000150.00"_s);
  ASSERT_NE(l, nullptr);
  shown_.clear();
  context().print.PrintWay = 2;
  l->ToolbarClick(u"Print"_s);
  EXPECT_EQ(offers(), 0);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"אופן ההדפסה"_s));
}

}  // namespace
}  // namespace gvia
