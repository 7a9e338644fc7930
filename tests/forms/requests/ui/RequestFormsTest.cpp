#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QGroupBox>
#include <QTest>
#include <QToolBar>

#include "PdfTools.h"
#include "SecondWorkstation.h"
#include "TextOverlaps.h"
#include "core/print/PdfCanvas.h"
#include "core/ui/RenderFormToPdf.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "WindowManagerDisplay.h"
#include "actions/ui/AutoActions.h"
#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "core/ui/PictureDoc.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/WindowRegistry.h"
#include "filecard/CardLists.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormIndexFiles.h"
#include "forms/requests/RequestFormData.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/FormTfasimToMany.h"
#include "forms/requests/ui/FormTofisZoci3.h"
#include "forms/requests/ui/RequestForms.h"
#include "parties/ui/PartiesInTik.h"
#include "schema/builders/LocalTables.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;
using test::pdfPageCount;
using test::pdfText;

// Two files of two clients, each with its own execution office, creditor, debtors, lawyer
// and principal; the working date is the principal's date, so the debt is the principal.
class RequestFormsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 3, 5);
    fileLinks() = FileLinks{};
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      if (r.prompt.startsWith(u"סימנת פעולה"_s)) return answerOffer_(int(shownOffers().size()));
      return int(MsgNo);
    });
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין'), ('03','שטר חוב')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01','תל אביב'), ('02','חיפה')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01','019','בקשה'), ('01','030','עיקול צד ג'),"
            " ('01','046','צו הבאה')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES"
            " ('000123','02','000045','0112345671','000007'), ('000200','03','000046','0254321670','000008')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000123','01','בנק','הדרום'),"
            " ('000200','01','חברת','הצפון')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, STREET, STNUM, CITY, MIKUD, TEL1, TEL3)"
            " VALUES ('000123','01','לוי','משה',12345678,'הרצל','5','רמת גן',52000,'03-1234567','050-1111111'),"
            " ('000123','02','כהן','רינה',23456789,'הגפן','7','חולון',58000,'03-7654321','052-2222222'),"
            " ('000200','01','מזרחי','יוסף',34567890,'הנביאים','9','באר שבע',84000,'08-5555555','054-3333333')"_s);
    mainSql(
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, Lisence) VALUES ('000007','גולן','אבי','33445'),"
        " ('000008','ברק','דנה','44556')"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES"
            " ('000123','01','01',1500.5,'2024-03-05'), ('000200','01','01',2750,'2024-03-05')"_s);
    RequestForm::printDialog() = [this](QPrinter& printer, QWidget*) {
      if (!paperAccepted_) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path(u"paper.pdf"_s));
      printer.setCopyCount(paperCopies_);
      return true;
    };
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RequestForm::printDialog() = defaultDialog_;
    setMsgInterceptor({});
    fileLinks() = FileLinks{};
    OfficeTest::TearDown();
  }

  std::vector<MsgRequest> shownOffers() const {
    std::vector<MsgRequest> offers;
    for (const MsgRequest& r : shown_)
      if (r.prompt.startsWith(u"סימנת פעולה"_s)) offers.push_back(r);
    return offers;
  }

  // The chooser on a file and debtor, opening one document as its "הצג" button does.
  FormTfasim* chooser(const QString& tik, const QString& hiav) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormTfasim* c = formInstance<FormTfasim>();
    c->OpenFor(nullptr, tik);
    c->MaskEdBoxHiav->setBoxText(hiav);
    return c;
  }
  template <class Form>
  Form* open(int doc, const QString& tik, const QString& hiav) {
    FormTfasim* c = chooser(tik, hiav);
    c->OptionTofis[doc]->setChecked(true);
    c->CmdView->click();
    Form* form = loadedForm<Form>();
    EXPECT_TRUE(form && form->isVisible()) << "document " << doc;
    return form;
  }
  // Prints the form to PDF and returns the archived document's text.
  QString printPdf(RequestForm* form) {
    context().print.PrintWay = 1;
    form->ToolbarClick(u"Print"_s);
    const Recordset last = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME FROM DOCS ORDER BY REC_NO DESC"_s);
    if (last.eof()) return {};
    return pdfText(context().paths.DocumentsPath + u'/' + last.text(u"TIK"_s) + u'/' + last.text(u"FILE_NAME"_s));
  }
  QStringList docs() {
    Recordset rs = OpenQuery(mainDb(), u"SELECT TIK, DOC_NUM, DOC_TEUR FROM DOCS ORDER BY REC_NO"_s);
    QStringList rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      rows << rs.text(u"TIK"_s) + u'|' + rs.text(u"DOC_NUM"_s) + u'|' + rs.text(u"DOC_TEUR"_s);
    return rows;
  }
  static int crosses(const QString& text) { return int(text.count(u'X')); }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }

  std::vector<MsgRequest> shown_;
  std::function<int(int)> answerOffer_ = [](int) { return int(MsgNo); };
  bool paperAccepted_ = true;
  int paperCopies_ = 1;
  RequestForm::PrintDialog defaultDialog_ = RequestForm::printDialog();
};

// ---- The pages as data ------------------------------------------------------------------

// Each page loads, lies within its sheet, has the frame's header controls its Part names,
// and asks about its requests in the Part's control order with the Part's action codes.
TEST_F(RequestFormsTest, EachPageHoldsItsRequestsInThePartsOrderWithTheirCodes) {
  struct Case {
    const char* form;
    std::function<RequestForm*()> make;
    QStringList header;     // controls the header fills
    QStringList requests;   // Check_Text boxes in control order, "name=code"
  };
  auto boxes = [](std::initializer_list<std::pair<int, const char*>> list) {
    QStringList out;
    for (const auto& [i, code] : list) out << u"MyCheck(%1)=%2"_s.arg(i).arg(QString::fromUtf8(code));
    return out;
  };
  const Case cases[] = {
      {"Zoci2",
       [] { return new FormTofisZoci2; },
       {u"MyText(1)"_s, u"MyText(5)"_s, u"MyText(6)"_s, u"MyText(32)"_s, u"LabelHiav"_s, u"LabelTikNum"_s},
       boxes({{11, "019"}, {20, "019"}, {19, "019"}, {18, "019"}, {16, "019"}, {15, "019"}, {14, "019"},
              {13, "019"}, {12, "019"}, {10, "019"}, {8, "019"}, {7, "019"}, {6, "019"}, {17, "019"}, {0, "019"}})},
      {"NHM",
       [] { return new FormTofisNHM; },
       {u"MyText(7)"_s, u"MyText(43)"_s, u"LabelShekel"_s, u"LabelMsira"_s},
       boxes({{43, "046"}, {38, "036"}, {35, "057"}, {25, ""}, {16, "032"}, {11, "056"}, {17, "030"}, {0, "031"}})},
      {"IkolKspiZoci",
       [] { return new FormTofisIkolKspiZoci; },
       {u"MyText(1)"_s, u"LabelAdv"_s, u"LabelTikNum"_s},
       boxes({{5, "019"}, {3, "019"}})},
      {"MimoshKsfAtBetmishpat",
       [] { return new FormTofisMimoshKsfAtBetmishpat; },
       {u"LabelHiavId"_s, u"MyText(12)"_s},
       {}},
      {"TazherLamoser",
       [] { return new FormTofisTazherLamoser; },
       {u"MyText(9)"_s, u"MyText(21)"_s, u"MyText(32)"_s, u"LabelHiavId"_s},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::unique_ptr<RequestForm> form(c.make());
    PictureDoc* page = form->Page;
    for (const QString& name : c.header)
      EXPECT_NE(page->findChild<QWidget*>(name), nullptr) << name.toStdString();
    QStringList requests;
    for (QWidget* control : page->controls()) {
      const QRect r = twipsOf(control);
      EXPECT_TRUE(r.left() >= 0 && r.right() <= page->widthTwips() && r.bottom() <= page->heightTwips())
          << control->objectName().toStdString() << " at " << r.left() << "," << r.top() << " " << r.width()
          << "x" << r.height();
    }
    std::vector<std::pair<int, QString>> ordered;
    for (QWidget* control : page->controls()) {
      if (tagOf(control) != u"Check_Text"_s) continue;
      const QVariant order = control->property(kControlOrderProperty);
      EXPECT_TRUE(order.isValid()) << control->objectName().toStdString() << " has no place in the order";
      ordered.push_back({order.toInt(), control->objectName() + u'=' + control->property("DataField").toString()});
    }
    std::sort(ordered.begin(), ordered.end());
    for (const auto& [rank, name] : ordered) requests << name;
    EXPECT_EQ(requests, c.requests);
  }
}

// The monetary-actions and debtor pages carry many sub-options; their codes are the Part's.
TEST_F(RequestFormsTest, SubOptionsCarryNoCodeAndRequestsTheirOwn) {
  struct Case {
    const char* form;
    std::function<RequestForm*()> make;
    int checkTextCount;
    std::vector<std::pair<int, const char*>> codes;
  } const cases[] = {
      {"PeolotKspeot", [] { return new FormTofisPeolotKspeot; }, 24,
       {{0, "086"}, {13, "080"}, {28, "019"}, {42, "019"}, {14, ""}, {27, ""}}},
      {"Hiav1", [] { return new FormTofisHiav1; }, 42, {{0, "009"}, {1, "043"}, {2, "040"}, {41, "019"}, {3, ""}}},
      {"Hiav2BitolIkul", [] { return new FormTofisHiav2BitolIkul; }, 23,
       {{0, "019"}, {36, "019"}, {15, ""}, {35, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::unique_ptr<RequestForm> form(c.make());
    int count = 0;
    for (QWidget* control : form->Page->controls()) count += tagOf(control) == u"Check_Text"_s;
    EXPECT_EQ(count, c.checkTextCount);
    for (const auto& [i, code] : c.codes) {
      ASSERT_NE(form->MyCheck(i), nullptr) << i;
      EXPECT_EQ(form->MyCheck(i)->property("DataField").toString(), QString::fromUtf8(code)) << i;
    }
  }
}

// ---- The chooser ------------------------------------------------------------------------

TEST_F(RequestFormsTest, TheChooserOffersEveryDocumentAndEnablesThoseBuilt) {
  FormTfasim* c = chooser(u"000123"_s, u"01"_s);
  const QList<int> built{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  for (int i = 0; i < 25; ++i) {
    ASSERT_NE(c->OptionTofis[i], nullptr) << i;
    EXPECT_EQ(c->OptionTofis[i]->isEnabled(), built.contains(i)) << c->OptionTofis[i]->text().toStdString();
  }
  EXPECT_EQ(c->OptionTofis[5]->text(), u"בקשת זוכה - 2"_s);
  EXPECT_TRUE(c->CmdPrintTikim->isEnabled());

  c->CmdView->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"לא בחרת בשום טופס!"_s);

  // A debtor the file does not have.
  c->MaskEdBoxHiav->setBoxText(u"05"_s);
  c->OptionTofis[5]->setChecked(true);
  c->CmdView->click();
  EXPECT_EQ(shown_.back().prompt, u"חייב לא קיים , נסה שוב."_s);
  EXPECT_EQ(loadedForm<FormTofisZoci2>(), nullptr);
}

TEST_F(RequestFormsTest, LeavingTheFileBoxShowsTheDebtorsAndTheExecutionOfficeStatus) {
  kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0002','0000','לא ידוע'),"
          " ('0002','0003','פעיל  ')"_s);
  kontSql(u"INSERT INTO TIK (NUM, Status) VALUES ('0112345671', 3)"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, PAIL) VALUES ('0112345671','01',1), ('0112345671','02',0)"_s);
  FormTfasim* c = chooser(QString(), u"01"_s);
  c->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  auto enterFile = [&](const QString& number) {
    c->MaskEdBoxTik->setFocus();
    settle();
    c->MaskEdBoxTik->selectAll();
    QTest::keyClicks(c->MaskEdBoxTik, number);
    QTest::keyClick(c->MaskEdBoxTik, Qt::Key_Tab);
    settle();
  };
  enterFile(u"000123"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000123"_s);
  EXPECT_EQ(c->LabelHiavim->text(), u"2"_s);
  EXPECT_EQ(c->LabelStatusTik->text(), u"פעיל"_s);
  EXPECT_EQ(c->LabelStatusHaiav->text(), u"כן"_s);

  // A debtor the file has not is refused, and the state of the debtor shown before goes with it.
  c->MaskEdBoxHiav->setFocus();
  settle();
  test::typeOver(c->MaskEdBoxHiav, u"05"_s);
  QTest::keyClick(c->MaskEdBoxHiav, Qt::Key_Tab);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"חייב לא קיים , נסה שוב."_s);
  EXPECT_EQ(c->LabelStatusHaiav->text(), QString());
  test::typeOver(c->MaskEdBoxHiav, u"01"_s);
  QTest::keyClick(c->MaskEdBoxHiav, Qt::Key_Tab);
  settle();
  EXPECT_EQ(c->LabelStatusHaiav->text(), u"כן"_s);

  // A file the communication database does not know: status 0, debtor not active.
  enterFile(u"000200"_s);
  EXPECT_EQ(c->LabelStatusTik->text(), u"לא ידוע"_s);
  EXPECT_EQ(c->LabelStatusHaiav->text(), u"לא"_s);

  // A file that does not exist is refused and leaves the current file.
  enterFile(u"000999"_s);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"מספר תיק לא קיים,לא חוקי !!"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000200"_s);
  // Nothing of the file shown before stays beside a number that names no file, nor beside an
  // emptied box.
  EXPECT_EQ(c->LabelHiavim->text(), u"0"_s);
  enterFile(u"000123"_s);
  ASSERT_EQ(c->LabelHiavim->text(), u"2"_s);
  enterFile(u"000000"_s);
  EXPECT_EQ(c->LabelHiavim->text(), u"0"_s);
}

// A file whose debtor 01 was deleted opens the chooser, from its card as from the menu, on the
// file's first debtor: a form chosen at once is of a debtor the file has, not of no debtor
// (nor refused for a debtor the office never typed).
TEST_F(RequestFormsTest, TheChooserOpensOnTheFilesFirstDebtorWhenDebtor01IsGone) {
  mainSql(u"DELETE FROM HIAVIM WHERE TIKNUM = '000123' AND NUMINTIK = '01'"_s);
  FormTfasim* c = formInstance<FormTfasim>();
  c->OpenFor(nullptr, u"000123"_s);
  EXPECT_EQ(c->MaskEdBoxHiav->displayText(), u"02"_s);
  // Enter on a form's choice opens it at once, as the office does.
  c->OptionTofis[5]->setFocus();
  QTest::keyClick(c->OptionTofis[5], Qt::Key_Return);
  EXPECT_EQ(context().madbika.MadbikaHiavNum, u"02"_s);
  EXPECT_TRUE(context().madbika.MadbikaHiavName.contains(u"כהן"_s)) << context().madbika.MadbikaHiavName.toStdString();
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != c) w->close();

  // The menu opens it on the file its box holds; a file with its 01 keeps 01.
  ASSERT_EQ(WindowRegistry::open(u"FormTfasim"_s, nullptr), c);
  EXPECT_EQ(c->MaskEdBoxHiav->displayText(), u"02"_s);
  c->OpenFor(nullptr, u"000200"_s);
  EXPECT_EQ(c->MaskEdBoxHiav->displayText(), u"01"_s);
}

// A form opened at once (Enter or a double click on its choice) is checked as the view button
// checks it: a debtor left in the box from another file, which the file typed since has not,
// is refused in words and no form comes out without a debtor.
TEST_F(RequestFormsTest, AFormChosenAtOnceIsRefusedForADebtorTheFileHasNot) {
  FormTfasim* c = chooser(u"000123"_s, u"02"_s);
  c->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  test::typeOver(c->MaskEdBoxTik, u"000200"_s);
  QTest::keyClick(c->MaskEdBoxTik, Qt::Key_Tab);
  settle();
  ASSERT_EQ(c->MaskEdBoxHiav->displayText(), u"02"_s);
  shown_.clear();
  c->OptionTofis[5]->setFocus();
  QTest::keyClick(c->OptionTofis[5], Qt::Key_Return);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"חייב לא קיים , נסה שוב."_s);
  EXPECT_EQ(loadedForm<FormTofisZoci2>(), nullptr);
  EXPECT_EQ(QApplication::focusWidget(), c->MaskEdBoxHiav);
  if (QWidget* form = loadedForm<FormTofisZoci2>()) form->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(loadedForm<FormTofisZoci2>(), nullptr);

  shown_.clear();
  QTest::mouseDClick(c->OptionTofis[5], Qt::LeftButton);
  settle();
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"חייב לא קיים , נסה שוב."_s);
  EXPECT_EQ(loadedForm<FormTofisZoci2>(), nullptr);
}

// The chooser opened again on another file shows that file's state and the state of the debtor
// its box names (the first), never the state shown for the file or debtor before.
TEST_F(RequestFormsTest, TheChooserOpenedOnAnotherFileShowsNothingOfTheFileBefore) {
  kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0002','0000','לא ידוע'),"
          " ('0002','0003','פעיל'), ('0002','0005','סגור')"_s);
  kontSql(u"INSERT INTO TIK (NUM, Status) VALUES ('0112345671', 3), ('0254321670', 5)"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, PAIL) VALUES ('0112345671','01',1), ('0112345671','02',0),"
          " ('0254321670','01',1), ('0254321670','02',0)"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000300','02','000045')"_s);
  FormTfasim* c = chooser(u"000123"_s, u"01"_s);
  c->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  c->MaskEdBoxHiav->setFocus();
  settle();
  c->MaskEdBoxHiav->selectAll();
  QTest::keyClicks(c->MaskEdBoxHiav, u"02"_s);
  QTest::keyClick(c->MaskEdBoxHiav, Qt::Key_Tab);
  settle();
  ASSERT_EQ(c->LabelStatusTik->text(), u"פעיל"_s);
  ASSERT_EQ(c->LabelStatusHaiav->text(), u"לא"_s);

  // Opened again on a file whose first debtor is active.
  c->OpenFor(nullptr, u"000200"_s);
  settle();
  EXPECT_EQ(c->MaskEdBoxHiav->boxText(), u"01"_s);
  EXPECT_EQ(c->LabelStatusTik->text(), u"סגור"_s);
  EXPECT_EQ(c->LabelStatusHaiav->text(), u"כן"_s);

  // Opened again on a file with no execution file: no state to show.
  c->OpenFor(nullptr, u"000300"_s);
  settle();
  EXPECT_EQ(c->LabelStatusTik->text(), QString());
  EXPECT_EQ(c->LabelStatusHaiav->text(), QString());
}

TEST_F(RequestFormsTest, TheFileCardsFormsButtonOpensTheChooserOnItsFile) {
  ConnectFileCard();
  context().file.CurTikNum = u"000123"_s;
  context().file.CurSogTik = u"02"_s;
  fileLinks().showFileCard(nullptr);
  FormQuery2* card = loadedForm<FormQuery2>();
  ASSERT_NE(card, nullptr);
  QAction* forms = card->Toolbar1->findChild<QAction*>(u"Forms"_s);
  ASSERT_NE(forms, nullptr);
  EXPECT_TRUE(forms->isEnabled());
  forms->trigger();
  FormTfasim* c = loadedForm<FormTfasim>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->isVisible());
  EXPECT_EQ(c->MaskEdBoxTik->displayText(), u"000123"_s);
  EXPECT_EQ(c->MaskEdBoxHiav->displayText(), u"01"_s);
  EXPECT_EQ(c->PvsForm, card);
  // The file's debtors are counted as it opens, before the box is ever left.
  EXPECT_EQ(c->LabelHiavim->text(), u"2"_s);
}

// The chooser's debtor belongs to the file its box shows: the card moved to another file
// meanwhile changes neither the check of a typed debtor nor the list its picker opens.
TEST_F(RequestFormsTest, TheChoosersDebtorIsOfTheFileInItsBoxWhateverFileIsCurrent) {
  ConnectFileCard();
  FormTfasim* c = chooser(u"000123"_s, u"01"_s);
  c->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  QTest::mouseClick(c->MaskEdBoxHiav, Qt::LeftButton);  // the office is at the debtor box
  settle();
  ASSERT_EQ(QApplication::focusWidget(), c->MaskEdBoxHiav);
  fileLinks().showFileCard(nullptr);
  FormQuery2* card = loadedForm<FormQuery2>();
  ASSERT_NE(card, nullptr);
  card->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(card));
  test::typeOver(card->MaskEdBoxTik, u"000200"_s);
  QTest::keyClick(card->MaskEdBoxTik, Qt::Key_Tab);
  settle();
  ASSERT_EQ(context().file.CurTikNum, u"000200"_s);

  c->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  ASSERT_EQ(QApplication::focusWidget(), c->MaskEdBoxHiav);
  shown_.clear();
  test::typeOver(c->MaskEdBoxHiav, u"02"_s);
  QTest::keyClick(c->MaskEdBoxHiav, Qt::Key_Tab);
  settle();
  EXPECT_TRUE(shown_.empty()) << shown_.front().prompt.toStdString();
  EXPECT_EQ(c->HiavNum, u"02"_s);

  QTest::mouseClick(c->ToolbarHiav->widgetForAction(c->ToolbarHiav->actions().first()), Qt::LeftButton);
  settle();
  FormHiavimInTik* list = loadedForm<FormHiavimInTik>();
  ASSERT_TRUE(list && list->isVisible());
  QStringList names;
  for (int r = 0; r < list->DataIndex->rowCount(); ++r) names << list->DataIndex->recordsetAt(r).text(u"LNAME"_s);
  EXPECT_EQ(names, (QStringList{u"לוי"_s, u"כהן"_s}));
  list->close();
  settle();

  // A file chosen for the box in the files index: the debtor list is of that file.
  QTest::mouseClick(c->ToolbarTik->widgetForAction(c->ToolbarTik->actions().first()), Qt::LeftButton);
  settle();
  FormIndexFiles* index = loadedForm<FormIndexFiles>();
  ASSERT_TRUE(index && index->isVisible());
  QAbstractItemModel* files = index->DBGridFiles->model();
  for (int r = 0; r < files->rowCount(); ++r)
    if (files->index(r, 0).data().toString() == u"000200"_s) index->DBGridFiles->setCurrentIndex(files->index(r, 0));
  QTest::mouseClick(index->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_EQ(c->MaskEdBoxTik->displayText(), u"000200"_s);
  // Its debtors counted beside it at once, not those of the file the box named before.
  EXPECT_EQ(c->LabelHiavim->text(), u"1"_s);
  QTest::mouseClick(c->ToolbarHiav->widgetForAction(c->ToolbarHiav->actions().first()), Qt::LeftButton);
  settle();
  list = loadedForm<FormHiavimInTik>();
  ASSERT_TRUE(list && list->isVisible());
  names.clear();
  for (int r = 0; r < list->DataIndex->rowCount(); ++r) names << list->DataIndex->recordsetAt(r).text(u"LNAME"_s);
  EXPECT_EQ(names, QStringList{u"מזרחי"_s});
}

// ---- Producing the documents ------------------------------------------------------------

// Every built form opens from the chooser, fills from the file and prints into an archived PDF
// that carries the header of its file, the options ticked and the debt.
TEST_F(RequestFormsTest, EachFormPrintsItsFilesHeaderIntoTheArchive) {
  struct Case {
    int doc;
    std::function<RequestForm*()> open;
    QString caption;
    int tick;  // a box to tick, -1 for none
    QStringList expected;
  };
  const QStringList sticker{u"לוי משה"_s, u"01-12345-67-1"_s, u"תל אביב"_s};
  const Case cases[] = {
      {5, [this] { return open<FormTofisZoci2>(5, u"000123"_s, u"01"_s); }, u"בקשת זוכה - 2"_s, 12,
       sticker + QStringList{u"12345678"_s, u"בנק הדרום"_s, u"פסק דין"_s, u"גולן אבי עו\"ד"_s, u"000123"_s}},
      {7, [this] { return open<FormTofisPeolotKspeot>(7, u"000123"_s, u"01"_s); }, u"בקשת זוכה לפעולות כספיות"_s, 0,
       sticker + QStringList{u"1,500.50"_s, u"רמת גן"_s, u"52000"_s}},
      {6, [this] { return open<FormTofisNHM>(6, u"000123"_s, u"01"_s); }, u"בקשת זוכה לנקיטת הליכים מבצעיים"_s, 43,
       sticker + QStringList{u"1,500.50"_s, u"12345678"_s}},
      {22, [this] { return open<FormTofisMimoshKsfAtBetmishpat>(22, u"000123"_s, u"01"_s); },
       u"בקשת זוכה למימוש כספים אצל הנהלת בתי המשפט"_s, 10, sticker + QStringList{u"1,500.50"_s, u"12345678"_s}},
      {21, [this] { return open<FormTofisIkolKspiZoci>(21, u"000123"_s, u"01"_s); }, u"עיקול  כספי זוכה"_s, 5,
       {u"תל אביב"_s, u"גולן אבי עו\"ד"_s}},
      {8, [this] { return open<FormTofisHiav1>(8, u"000123"_s, u"02"_s); }, u"בקשות חייב - 1"_s, 2,
       {u"כהן רינה"_s, u"הגפן"_s, u"חולון"_s, u"58000"_s, u"03-7654321"_s, u"052-2222222"_s, u"23456789"_s}},
      {20, [this] { return open<FormTofisHiav2BitolIkul>(20, u"000123"_s, u"02"_s); }, u"בקשות חייב - 2"_s, 21,
       {u"כהן רינה"_s, u"חולון"_s, u"052-2222222"_s, u"01-12345-67-1"_s}},
      {18, [this] { return open<FormTofisTazherLamoser>(18, u"000123"_s, u"01"_s); }, u"תצהיר המוסר"_s, 1,
       sticker + QStringList{u"גולן אבי עו\"ד"_s, u"05/03/2024"_s}},
  };
  int produced = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), c.caption);
    if (c.tick >= 0) form->MyCheck(c.tick)->setChecked(true);
    const QString text = printPdf(form);
    EXPECT_EQ(docs().size(), ++produced);
    EXPECT_TRUE(docs().last().endsWith(u'|' + c.caption)) << docs().last().toStdString();
    for (const QString& value : c.expected)
      EXPECT_TRUE(text.contains(value)) << value.toStdString() << " not in:\n" << text.toStdString();
    EXPECT_EQ(crosses(text), c.tick >= 0 ? 1 : 0);
    form->close();
  }
}

// The same form for two files in a row: nothing of the first file's document, typed, ticked
// or computed, stands on the second.
TEST_F(RequestFormsTest, TheSecondFilesDocumentCarriesNothingOfTheFirst) {
  for (const bool closeBetween : {false, true}) {
    SCOPED_TRACE(closeBetween ? "closed between" : "left open");
    FormTofisNHM* form = open<FormTofisNHM>(6, u"000123"_s, u"01"_s);
    ASSERT_NE(form, nullptr);
    form->MyText(15)->setText(u"12-345-67"_s);
    form->MyCheck(1)->setChecked(true);
    form->richText(u"RTF_TofisNHM"_s)->setPlainText(u"נימוק לתיק הראשון"_s);
    const QString first = printPdf(form);
    for (const QString& v : {u"לוי משה"_s, u"1,500.50"_s, u"12-345-67"_s, u"נימוק לתיק הראשון"_s})
      EXPECT_TRUE(first.contains(v)) << v.toStdString();
    EXPECT_EQ(crosses(first), 1);
    if (closeBetween) form->close();

    form = open<FormTofisNHM>(6, u"000200"_s, u"01"_s);
    const QString second = printPdf(form);
    for (const QString& v : {u"מזרחי יוסף"_s, u"2,750.00"_s, u"02-54321-67-0"_s, u"חיפה"_s})
      EXPECT_TRUE(second.contains(v)) << v.toStdString();
    for (const QString& v : {u"לוי משה"_s, u"1,500.50"_s, u"12-345-67"_s, u"נימוק לתיק הראשון"_s, u"01-12345-67-1"_s,
                             u"תל אביב"_s, u"12345678"_s})
      EXPECT_FALSE(second.contains(v)) << v.toStdString();
    EXPECT_EQ(crosses(second), 0);
    form->close();
  }
  EXPECT_EQ(docs().filter(u"000200|"_s).size(), 2);
}

// After one printed document the ticked requests are offered in the page's control order;
// an accepted one is recorded as an action and prints as ticked from then on.
TEST_F(RequestFormsTest, TickedRequestsAreOfferedInThePagesOrderAndStayTicked) {
  context().file.CurTikNum = u"000123"_s;
  FormTofisZoci2* form = open<FormTofisZoci2>(5, u"000123"_s, u"01"_s);
  form->MyCheck(15)->setChecked(true);  // [200] אזהרה חוזרת
  form->MyCheck(18)->setChecked(true);  // [132] מינוי כונס נכסים, before [200] in the page's order
  form->MyCheck(9)->setChecked(true);   // an option of [84]: never offered
  answerOffer_ = [](int) { return int(MsgYes); };
  const QString text = printPdf(form);
  ASSERT_EQ(shownOffers().size(), 1u);
  EXPECT_TRUE(shownOffers()[0].prompt.contains(u"[132] מינוי כונס נכסים"_s));
  EXPECT_EQ(form->MyCheck(18)->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form->MyCheck(15)->checkState(), Qt::Checked);
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->MaskEdBoxPeolot[1]->displayText(), u"019"_s);
  EXPECT_EQ(action->Remarks->toPlainText(), u"בקשת זוכה - 2 : [132] מינוי כונס נכסים"_s);
  EXPECT_EQ(crosses(text), 3);
  action->close();

  // Printed again: the accepted request still prints its cross and is not offered again.
  shown_.clear();
  answerOffer_ = [](int) { return int(MsgNo); };
  EXPECT_EQ(crosses(printPdf(form)), 3);
  ASSERT_EQ(shownOffers().size(), 1u);
  EXPECT_TRUE(shownOffers()[0].prompt.contains(u"[200] אזהרה חוזרת"_s));
}

// A form that prints several coded requests offers each ticked one as an action in turn: the
// action saved for the first goes on to the second, and both are recorded in the file.
TEST_F(RequestFormsTest, EveryFormWithSeveralCodedRequestsOffersEachTickedRequest) {
  context().file.CurTikNum = u"000123"_s;
  struct Case {
    std::function<RequestForm*()> open;
    QList<int> ticks;
    QStringList asked;  // the start of each request's caption, in the order asked
  };
  const Case cases[] = {
      {[this] { return open<FormTofisIkolKspiZoci>(21, u"000123"_s, u"01"_s); }, {5, 3}, {u"[84]"_s, u"[56]"_s}},
      {[this] { return open<FormTofisHiav2BitolIkul>(20, u"000123"_s, u"01"_s); }, {1, 0}, {u"[86]"_s, u"[85]"_s}},
      {[this] { return open<FormTofisZoci4>(19, u"000123"_s, u"01"_s); }, {14, 17}, {u"163"_s, u"164"_s}},
      {[this] { return open<FormTofisZoci3>(17, u"000123"_s, u"01"_s); }, {20, 0}, {u"98"_s, u"99"_s}},
  };
  answerOffer_ = [](int) { return int(MsgYes); };
  for (const Case& c : cases) {
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(form->objectName().toStdString());
    mainSql(u"DELETE FROM PEOLOT"_s);
    for (int i : c.ticks) form->MyCheck(i)->setChecked(true);
    shown_.clear();
    printPdf(form);
    for (int saved = 0; saved < 2; ++saved) {
      settle();
      FormPeolot* action = loadedForm<FormPeolot>();
      ASSERT_TRUE(action && action->isVisible()) << "request " << saved + 1 << " not offered";
      action->CmdOk_Click();
    }
    settle();
    QStringList asked;
    for (const MsgRequest& r : shownOffers())
      asked << r.prompt.mid(QString(u"סימנת פעולה: "_s).size()).section(u' ', 0, 0);
    EXPECT_EQ(asked, c.asked);
    EXPECT_EQ(OpenQuery(mainDb(), u"SELECT count(*) FROM PEOLOT WHERE TikNum = '000123' AND CODEPEOLA = '019'"_s)
                  .value(0)
                  .toInt(),
              2);
    form->close();
  }
}

// Every code a page proposes, and those the warning letters (013) and execution requests (019)
// write, stands in a new office's ordinary lists and in the bank files' list: an action stored
// under a code its file's list lacks never shows on the card.
TEST_F(RequestFormsTest, ANewOfficesListsHoldEveryCodeTheFormsProposeOrWrite) {
  QStringList proposed{u"013"_s, u"019"_s};
  const QRegularExpression codeOption(u"\\bcode=(\\d+)"_s);
  QDirIterator pages(u":/forms"_s, {u"*.layout"_s}, QDir::Files, QDirIterator::Subdirectories);
  int read = 0;
  while (pages.hasNext()) {
    QFile page(pages.next());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    ++read;
    for (const QRegularExpressionMatch& m : codeOption.globalMatch(QString::fromUtf8(page.readAll())))
      if (!proposed.contains(m.captured(1))) proposed << m.captured(1);
  }
  ASSERT_GT(read, 10);
  ASSERT_TRUE(proposed.contains(u"043"_s) && proposed.contains(u"086"_s));
  mainSql(u"DELETE FROM SOGPEOLA"_s);
  FillStarterCodes(mainDb());
  QStringList bank;
  for (const QVariantList& row : bankActionCodes().rows) bank << row.at(1).toString();
  for (const QString& code : proposed) {
    for (const QString& list : {u"01"_s, u"08"_s})
      EXPECT_FALSE(OpenQuery(mainDb(), u"SELECT Name FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = ?"_s, {list, code})
                       .text(u"Name"_s)
                       .isEmpty())
          << "list " << list.toStdString() << " lacks " << code.toStdString();
    EXPECT_TRUE(bank.contains(code)) << "list 77 lacks " << code.toStdString();
  }
}

// A new office records the stay of proceedings that "בקשות חייב - 1" proposes under a code it
// knows, and the file card lists it.
TEST_F(RequestFormsTest, ANewOfficesStayOfProceedingsIsNamedAndShowsOnTheCard) {
  mainSql(u"DELETE FROM SOGPEOLA"_s);
  FillStarterCodes(mainDb());
  context().file.CurTikNum = u"000123"_s;
  FormTofisHiav1* form = open<FormTofisHiav1>(8, u"000123"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  QTest::mouseClick(form->MyCheck(1), Qt::LeftButton);  // [61] עיכוב הליכים
  ASSERT_EQ(form->MyCheck(1)->checkState(), Qt::Checked);
  answerOffer_ = [](int) { return int(MsgYes); };
  printPdf(form);
  settle();
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_TRUE(action && action->isVisible());
  EXPECT_EQ(action->MaskEdBoxPeolot[1]->displayText(), u"043"_s);
  EXPECT_EQ(action->LabelPeolaName->text(), u"עיכוב הליכים"_s);
  for (const MsgRequest& r : shown_) EXPECT_NE(r.prompt, u"קוד לא קיים, האם לפתוח אותו ?"_s);
  QTest::mouseClick(action->CmdOk, Qt::LeftButton);
  settle();
  const ListQuery card = CardListQuery(CardList::Actions, u"000123"_s, u"02"_s);
  Recordset listed = OpenQuery(mainDb(), card.sql, card.params);
  QStringList rows;
  for (listed.moveFirst(); !listed.eof(); listed.moveNext())
    rows << listed.text(u"CODEPEOLA"_s) + u'|' + listed.text(u"NAME"_s);
  EXPECT_EQ(rows, QStringList{u"043|עיכוב הליכים"_s});
}

// The action a request offers is checked as the office's typed code would be, though under a
// window manager the window is not active yet when its boxes are filled: the decrease of debt
// (080) shows its split frame, and its code's name.
TEST_F(RequestFormsTest, TheOfferedActionShowsItsCodesSplitFrameUnderAWindowManager) {
  if (test::WindowManagerDisplay::ranCurrentTestOnIt()) return;
  mainSql(u"DELETE FROM SOGPEOLA"_s);
  FillStarterCodes(mainDb());
  context().file.CurTikNum = u"000123"_s;
  FormTofisPeolotKspeot* form = open<FormTofisPeolotKspeot>(7, u"000123"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  form->MyCheck(13)->setChecked(true);  // [102] הקטנת חוב, code 080
  answerOffer_ = [](int) { return int(MsgYes); };
  printPdf(form);
  QPointer<FormPeolot> action = loadedForm<FormPeolot>();
  ASSERT_TRUE(action && action->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowActive(action));
  QTest::qWait(200);
  EXPECT_EQ(action->MaskEdBoxPeolot[1]->displayText(), u"080"_s);
  EXPECT_FALSE(action->LabelPeolaName->text().isEmpty());
  EXPECT_TRUE(action->FrameHaloka->isVisible()) << "the split of a payment code";
  EXPECT_EQ(action->Remarks->toPlainText(), form->windowTitle() + u" : "_s + form->MyCheck(13)->text());
}

// A ticked option without an action code does not stand in the way of its request.
TEST_F(RequestFormsTest, AnOptionWithoutACodeIsNotOfferedBeforeItsRequest) {
  context().file.CurTikNum = u"000123"_s;
  FormTofisNHM* form = open<FormTofisNHM>(6, u"000123"_s, u"01"_s);
  form->MyCheck(25)->setChecked(true);  // "0. מסירה ביד", no code
  form->MyCheck(17)->setChecked(true);  // [56] עיקול צד ג', code 030
  answerOffer_ = [](int) { return int(MsgYes); };
  printPdf(form);
  ASSERT_EQ(shownOffers().size(), 1u);
  EXPECT_TRUE(shownOffers()[0].prompt.contains(u"[56]  עיקול צד ג'"_s));
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->MaskEdBoxPeolot[1]->displayText(), u"030"_s);
  EXPECT_EQ(form->MyCheck(25)->checkState(), Qt::Checked);
}

// The action offered after a request is the page's debtor's, though a box of the page under the
// name the debtor's box has elsewhere holds another number (here the debtor's number in the other
// execution file).
TEST_F(RequestFormsTest, TheOfferedActionTakesThePagesDebtor) {
  context().file.CurTikNum = u"000123"_s;
  FormTofisIkolKspiZoci* form = open<FormTofisIkolKspiZoci>(21, u"000123"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  form->MyText(5)->setText(u"07"_s);
  form->MyCheck(5)->setChecked(true);  // [84] עיקול כספי זוכה
  answerOffer_ = [](int) { return int(MsgYes); };
  printPdf(form);
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->MaskEdBoxPeolot[2]->displayText(), u"01"_s);
}

// A page filled for no file (the chooser's file box left at 000000) belongs to no file: after
// another window made a file current, printing it offers no action into that file.
TEST_F(RequestFormsTest, APageOfNoFileOffersNoActionIntoTheCurrentFile) {
  context().file.CurTikNum = u"000123"_s;
  FormTfasim* c = chooser(u"000123"_s, u"01"_s);
  ASSERT_TRUE(QTest::qWaitForWindowActive(c));
  c->MaskEdBoxTik->setFocus();
  QTest::keyClicks(c->MaskEdBoxTik, u"000000"_s);
  QTest::keyClick(c->MaskEdBoxTik, Qt::Key_Tab);
  ASSERT_EQ(c->MaskEdBoxTik->boxText(), u"000000"_s);
  c->OptionTofis[5]->setChecked(true);
  c->CmdView->click();
  FormTofisZoci2* form = loadedForm<FormTofisZoci2>();
  ASSERT_TRUE(form && form->isVisible());
  context().file.CurTikNum = u"000200"_s;  // a file chosen in the file search meanwhile
  form->MyCheck(18)->setChecked(true);     // [132] מינוי כונס נכסים
  answerOffer_ = [](int) { return int(MsgYes); };
  context().print.PrintWay = 0;
  form->ToolbarClick(u"Print"_s);
  EXPECT_EQ(pdfPageCount(path(u"paper.pdf"_s)), 1);
  EXPECT_TRUE(shownOffers().empty());
  const FormPeolot* action = loadedForm<FormPeolot>();
  EXPECT_FALSE(action && action->isVisible());
}

TEST_F(RequestFormsTest, PaperCopiesAreDrawnAnewAndACancelledDialogLeavesNoTrace) {
  context().file.CurTikNum = u"000123"_s;
  context().print.TopMargin = 120;
  FormTofisZoci2* form = open<FormTofisZoci2>(5, u"000123"_s, u"01"_s);
  form->MyCheck(12)->setChecked(true);
  context().print.PrintWay = 0;

  paperAccepted_ = false;
  form->ToolbarClick(u"Print"_s);
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(QFileInfo::exists(path(u"paper.pdf"_s)));
  EXPECT_EQ(context().print.TopMargin, 120);

  paperAccepted_ = true;
  paperCopies_ = 3;
  form->ToolbarClick(u"Print"_s);
  EXPECT_EQ(pdfPageCount(path(u"paper.pdf"_s)), 3);
  EXPECT_EQ(shownOffers().size(), 1u);
  EXPECT_EQ(context().print.TopMargin, 120);
  EXPECT_TRUE(docs().isEmpty());
}

// A PDF belongs to a file: with no current file the form says so and makes no PDF at all,
// neither archived nor left in the workstation folder; paper still prints.
TEST_F(RequestFormsTest, APdfWithNoCurrentFileIsRefusedWithAMessage) {
  context().file.CurTikNum.clear();
  FormTofisZoci2* form = formInstance<FormTofisZoci2>();
  form->show();
  form->MyCheck(12)->setChecked(true);
  context().print.PrintWay = 1;
  form->ToolbarClick(u"Print"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"לא נבחר תיק"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(docs().isEmpty());
  EXPECT_TRUE(QDir(workingFolder()).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());

  shown_.clear();
  context().print.PrintWay = 0;
  form->ToolbarClick(u"Print"_s);
  EXPECT_EQ(pdfPageCount(path(u"paper.pdf"_s)), 1);
  EXPECT_TRUE(shown_.empty());
}

// A form left open on a file that another workstation deleted meanwhile stores no document
// under the file's number (the next new file would take it): the PDF is refused naming the file.
TEST_F(RequestFormsTest, APdfOfAFileDeletedMeanwhileIsRefusedNamingIt) {
  FormTofisZoci2* form = open<FormTofisZoci2>(5, u"000200"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  form->MyCheck(12)->setChecked(true);
  DeleteTikAllData(u"000200"_s);  // the file and every row of it, as the deletion leaves it
  shown_.clear();
  context().print.PrintWay = 1;
  form->ToolbarClick(u"Print"_s);
  EXPECT_TRUE(docs().isEmpty());
  EXPECT_TRUE(QDir(context().paths.DocumentsPath + u"/000200"_s).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"התיק 000200 אינו קיים עוד"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shownOffers().empty());
}

// A list of files: one archived document per complete row with that row's own header and
// debt, no offers, and the batch over when it ends.
TEST_F(RequestFormsTest, ABatchMakesOneDocumentPerRowWithItsOwnHeaderAndDebt) {
  BuildTofisToMany();
  Database::open(context().paths.LocalMdbPath)
      .exec(u"INSERT INTO TOFIS_TO_MANY (TIK, HIAV) VALUES ('000200','01'), ('000123','02'), ('000123','01'),"
            " ('000300', NULL)"_s);
  auto* form = formInstance<FormTofisPeolotKspeot>();
  form->show();
  form->MyCheck(0)->setChecked(true);
  form->MyText(8)->setText(u"777"_s);  // typed once for the whole list
  context().print.PrintWay = 1;
  context().requests = {true, 0, u"FormTofisPeolotKspeot"_s};
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(QTest::qWaitFor([form] { return !form->listRunning(); }, 20000));

  EXPECT_EQ(docs(), QStringList({u"000123|0001|בקשת זוכה לפעולות כספיות"_s, u"000123|0002|בקשת זוכה לפעולות כספיות"_s,
                                 u"000200|0001|בקשת זוכה לפעולות כספיות"_s}));
  const QString folder = context().paths.DocumentsPath;
  const QString a1 = pdfText(folder + u"/000123/0001.pdf"_s);
  const QString a2 = pdfText(folder + u"/000123/0002.pdf"_s);
  const QString b1 = pdfText(folder + u"/000200/0001.pdf"_s);
  EXPECT_TRUE(a1.contains(u"לוי משה"_s) && !a1.contains(u"כהן רינה"_s));
  EXPECT_TRUE(a2.contains(u"כהן רינה"_s) && !a2.contains(u"לוי משה"_s));
  EXPECT_TRUE(b1.contains(u"מזרחי יוסף"_s) && b1.contains(u"2,750.00"_s) && !b1.contains(u"1,500.50"_s));
  EXPECT_TRUE(a1.contains(u"1,500.50"_s) && !a1.contains(u"2,750.00"_s));
  for (const QString& t : {a1, a2, b1}) {
    EXPECT_TRUE(t.contains(u"777"_s));
    EXPECT_EQ(crosses(t), 1);
  }
  EXPECT_TRUE(shownOffers().empty());
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"הפקת הטפסים הסתיימה בהצלחה!"_s);
  EXPECT_FALSE(context().requests.ToManyMode);
  EXPECT_FALSE(form->ProgressBar1->isVisible());
}

// ---- The one-page forms of the second group ---------------------------------------------

// Every form prints its file's header into an archived PDF under its own description; the
// two requests to realise money are told apart in the archive.
TEST_F(RequestFormsTest, TheOtherFormsPrintTheirFilesHeaderUnderTheirOwnDescriptions) {
  struct Case {
    int doc;
    std::function<RequestForm*()> open;
    QString caption;
    int tick;
    QStringList expected;
    int printedX = 0;  // crosses the page prints as text
  };
  const QStringList sticker{u"לוי משה"_s, u"01-12345-67-1"_s, u"תל אביב"_s};
  const Case cases[] = {
      {4, [this] { return open<FormTofisZoci1>(4, u"000123"_s, u"01"_s); }, u"בקשת זוכה - 1"_s, 45,
       sticker + QStringList{u"12345678"_s, u"1,500.50"_s, u"בנק הדרום"_s, u"גולן אבי עו\"ד"_s, u"זימון חייב לבירור"_s}},
      {19, [this] { return open<FormTofisZoci4>(19, u"000123"_s, u"01"_s); }, u"בקשת זוכה - 4"_s, 17,
       sticker + QStringList{u"12345678"_s, u"זמני"_s, u"הגבלת רישיון נהיגה"_s}, 1},
      {17, [this] { return open<FormTofisZoci3>(17, u"000123"_s, u"01"_s); }, u"בקשת זוכה - 3"_s, 0,
       sticker + QStringList{u"12345678"_s, u"1,500.50"_s, u"טיס ושיט"_s, u"מרשם אוכלוסין"_s}, 1},
      {10, [this] { return open<FormTofisTsdGml>(10, u"000123"_s, u"01"_s); }, u"בקשת צד ג'"_s, 16,
       sticker + QStringList{u"12345678"_s, u"החזרת מטלטלין"_s}},
      {9, [this] { return open<FormTofisHiav2>(9, u"000123"_s, u"02"_s); }, u"בקשות חייב - 2"_s, 36,
       {u"כהן רינה"_s, u"הגפן"_s, u"חולון"_s, u"58000"_s, u"03-7654321"_s, u"052-2222222"_s, u"23456789"_s}},
      {11, [this] { return open<FormTofisHodaTgova>(11, u"000123"_s, u"01"_s); }, u"תגובה/הודעה"_s, 5,
       sticker + QStringList{u"12345678"_s, u"הארכת מועד תגובה"_s}},
      {23, [this] { return open<FormTofisToHozlap>(23, u"000123"_s, u"01"_s); }, u"בקשה ללשכת ההוצל\"פ"_s, -1,
       {u"לוי משה בעל ת.ז"_s, u"12345678"_s, u"01-12345-67-1"_s, u"תל אביב"_s, u"גולן אבי"_s, u"בקשה כללית"_s}},
      {24, [this] { return open<FormTofisMimoshIkolHishbon>(24, u"000123"_s, u"01"_s); },
       u"בקשת זוכה למימוש עיקול חשבון עו\"ש"_s, -1, sticker + QStringList{u"12345678"_s, u"למימוש עיקול חשבון"_s}},
      {16, [this] { return open<FormTofisMimoshKsf>(16, u"000123"_s, u"01"_s); }, u"בקשת זוכה למימוש כספים "_s, -1,
       sticker + QStringList{u"12345678"_s, u"1,500.50"_s, u"מחשבונו/ה של"_s, u"החייב"_s}},
  };
  int produced = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), c.caption);
    if (c.tick >= 0) form->MyCheck(c.tick)->setChecked(true);
    const QString text = printPdf(form);
    EXPECT_EQ(docs().size(), ++produced);
    EXPECT_TRUE(docs().last().endsWith(u'|' + c.caption)) << docs().last().toStdString();
    for (const QString& value : c.expected)
      EXPECT_TRUE(text.contains(value)) << value.toStdString() << " not in:\n" << text.toStdString();
    EXPECT_EQ(crosses(text), (c.tick >= 0 ? 1 : 0) + c.printedX);
    form->close();
  }
}

// The pages lie within their sheets and ask about their requests in their own order; an
// answer without an action code is not asked about, and pages without requests ask nothing.
TEST_F(RequestFormsTest, TheOtherFormsAskAboutTheirRequestsInTheirOwnOrder) {
  context().file.CurTikNum = u"000123"_s;
  struct Case {
    int doc;
    std::function<RequestForm*()> open;
    QList<int> ticks;
    QStringList asked;  // captions, in the order asked, every answer No
  };
  const Case cases[] = {
      {4, [this] { return open<FormTofisZoci1>(4, u"000123"_s, u"01"_s); }, {20, 45, 35, 25},
       {u"[172] זימון חייב לבירור"_s, u"[61] עיכוב הליכים"_s}},
      {19, [this] { return open<FormTofisZoci4>(19, u"000123"_s, u"01"_s); }, {17, 0, 40},
       {u"163 הגבלת רישיון נהיגה  ."_s}},
      {17, [this] { return open<FormTofisZoci3>(17, u"000123"_s, u"01"_s); }, {20, 0, 30, 16},
       {u"98 - צו למסירת מידע"_s, u"99 - צו העברת מידע"_s}},
      {10, [this] { return open<FormTofisTsdGml>(10, u"000123"_s, u"01"_s); }, {0, 3, 1},
       {u"[61] עיכוב הליכים "_s, u"[84] עיקול כספי זוכה "_s}},
      {9, [this] { return open<FormTofisHiav2>(9, u"000123"_s, u"01"_s); }, {36, 15, 21},
       {u"[134] חילוט/החזר/תשלום ערבון"_s}},
      {11, [this] { return open<FormTofisHodaTgova>(11, u"000123"_s, u"01"_s); }, {0, 3, 7},
       {u"[940] בקשה למתן הוראות להחלטה מספר:"_s, u"[910] תגובה להחלטה מספר:"_s}},
      {24, [this] { return open<FormTofisMimoshIkolHishbon>(24, u"000123"_s, u"01"_s); }, {10}, {}},
      {23, [this] { return open<FormTofisToHozlap>(23, u"000123"_s, u"01"_s); }, {}, {}},
  };
  for (const Case& c : cases) {
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(form->objectName().toStdString());
    for (QWidget* control : form->Page->controls()) {
      const QRect r = twipsOf(control);
      EXPECT_TRUE(r.left() >= 0 && r.right() <= form->Page->widthTwips() && r.bottom() <= form->Page->heightTwips())
            << control->objectName().toStdString() << " at " << r.left() << "," << r.top() << " " << r.width()
            << "x" << r.height();
    }
    for (int i : c.ticks) form->MyCheck(i)->setChecked(true);
    shown_.clear();
    printPdf(form);
    QStringList asked;
    for (const MsgRequest& r : shownOffers())
      asked << r.prompt.mid(QString(u"סימנת פעולה: "_s).size()).section(u'\r', 0, 0);
    EXPECT_EQ(asked, c.asked);
    form->close();
  }
}

// The general request's pleading lines: a party's identity only when it has one, the lawyer
// with his bar licence ("מ.ר."), never his running number, and a party without an address keeps
// only the line's own words.
TEST_F(RequestFormsTest, TheGeneralRequestWritesThePartiesAsAPleading) {
  mainSql(
      u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES"
      " ('000400','02','000045','0100000000','000008')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000400','01','דהן','אורי')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000400','01','אלון')"_s);
  mainSql(u"UPDATE ZOCIM SET Id = 51234567, STREET = 'הבנקים', STNUM = '1', CITY = 'תל אביב' WHERE TIKNUM = '000123'"_s);
  auto label = [](RequestForm* form, const char* name) {
    QLabel* l = form->Page->findChild<QLabel*>(QString::fromUtf8(name));
    return l ? l->text() : u"<none>"_s;
  };
  FormTofisToHozlap* form = open<FormTofisToHozlap>(23, u"000123"_s, u"01"_s);
  EXPECT_EQ(label(form, "LabelZoci"), u"בנק הדרום בעל ת.ז. 51234567"_s);
  EXPECT_EQ(label(form, "LabelZociAddress"), u"כתובת : "_s + context().madbika.MadbikaZociAddress);
  EXPECT_EQ(label(form, "LabelHiav"), u"לוי משה בעל ת.ז. 12345678"_s);
  EXPECT_EQ(label(form, "LabelHiavAddress"), u"כתובת : "_s + context().madbika.MadbikaHiavFullAddress);
  EXPECT_EQ(label(form, "LabelAdvName"), u"גולן אבי  (מ.ר. 33445)"_s);
  EXPECT_EQ(label(form, "LabelTikNum"), u"000123"_s);
  form->close();
  // The deliverer's affidavit's "מספר רישיון" is the same licence.
  auto* affidavit = open<FormTofisTazherLamoser>(18, u"000123"_s, u"01"_s);
  ASSERT_NE(affidavit, nullptr);
  EXPECT_EQ(affidavit->MyText(21)->text(), u"33445"_s);
  affidavit->close();

  form = open<FormTofisToHozlap>(23, u"000400"_s, u"01"_s);
  EXPECT_EQ(label(form, "LabelZoci"), u"אלון"_s);
  EXPECT_EQ(label(form, "LabelZociAddress"), u"כתובת : "_s);
  EXPECT_EQ(label(form, "LabelHiav"), u"דהן אורי"_s);
  EXPECT_EQ(label(form, "LabelAdvName"), u"ברק דנה  (מ.ר. 44556)"_s);
  EXPECT_EQ(label(form, "LabelAdv"), u"ברק דנה עו\"ד"_s);
  EXPECT_EQ(label(form, "LabelAdvTel"), QString());
}

// Forms that share a reasons box name share its saved text; a form with two rich-text boxes
// brings back only its reasons.
TEST_F(RequestFormsTest, SavedReasonsComeBackInTheFormsThatShareThem) {
  struct Case {
    std::function<RequestForm*()> print;
    QString printed;
    std::function<RequestForm*()> load;
    QString loaded;
    QString untouched;  // a box of the loading form the button leaves alone
  };
  const Case cases[] = {
      {[this] { return open<FormTofisHodaTgova>(11, u"000123"_s, u"01"_s); }, u"RTF_TofisHodaTgova"_s,
       [this] { return open<FormTofisToHozlap>(23, u"000123"_s, u"01"_s); }, u"RTF_TofisHodaTgova"_s, {}},
      {[this] { return open<FormTofisMimoshKsf>(16, u"000123"_s, u"01"_s); }, u"RTF_TofisMimoshKsf"_s,
       [this] { return open<FormTofisMimoshIkolHishbon>(24, u"000123"_s, u"01"_s); }, u"RTF_TofisMimoshKsf"_s, {}},
      {[this] { return open<FormTofisTsdGml>(10, u"000123"_s, u"01"_s); }, u"RTF_TofisZociTsdG_2"_s,
       [this] { return open<FormTofisTsdGml>(10, u"000123"_s, u"01"_s); }, u"RTF_TofisZociTsdG_2"_s,
       u"RTF_TofisZociTsdG_1"_s},
      {[this] { return open<FormTofisHiav2>(9, u"000123"_s, u"01"_s); }, u"RTF_TofisHiav2_2"_s,
       [this] { return open<FormTofisHiav2>(9, u"000123"_s, u"01"_s); }, u"RTF_TofisHiav2_2"_s, u"RTF_TofisHiav2_1"_s},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed.toStdString());
    const QString reasons = u"נימוק מספר %1 של צ'רלי"_s.arg(++n);
    RequestForm* first = c.print();
    first->richText(c.printed)->setPlainText(reasons);
    if (!c.untouched.isEmpty()) first->richText(c.untouched)->setPlainText(u"פירוט"_s);
    printPdf(first);
    first->close();
    RequestForm* second = c.load();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->richText(c.loaded)->toPlainText().isEmpty());
    second->ToolbarLoadRtfClick();
    EXPECT_EQ(second->richText(c.loaded)->toPlainText(), reasons);
    if (!c.untouched.isEmpty()) {
      EXPECT_TRUE(second->richText(c.untouched)->toPlainText().isEmpty());
    }
    second->close();
  }
}

// The bodies picker of creditor request 3: a group's bodies by code or by name, a search
// that finds names with quote marks, and a choice written into the row whose arrow opened it.
TEST_F(RequestFormsTest, TheBodiesPickerWritesTheChosenBodyIntoItsRow) {
  test::makeDatabase(context().paths.KontTvMdbPath,
                     {u"CREATE TABLE Gormim_Zoci3 (GroupCode INTEGER, NumInGroup INTEGER, Name TEXT, SIMON TEXT)"_s});
  Database::open(context().paths.KontTvMdbPath)
      .exec(u"INSERT INTO Gormim_Zoci3 (GroupCode, NumInGroup, Name) VALUES (6, 30, 'משרד הרישוי'),"
            " (6, 12, ?), (6, 7, 'רשות הספנות'), (7, NULL, 'ללא קוד')"_s,
            {u"ג'נרל מוטורס"_s});
  FormTofisZoci3* form = open<FormTofisZoci3>(17, u"000123"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  auto names = [form] {
    QStringList out;
    for (int r = 0; r < form->DBGridGormim->rowCount(); ++r) out << form->DBGridGormim->item(r, 1)->text();
    return out;
  };
  EXPECT_FALSE(form->FrameGormim->isVisible());
  form->CmdGormim_Click(5);
  EXPECT_TRUE(form->FrameGormim->isVisible());
  EXPECT_EQ(form->LabelGridCaption->text(), u"קבוצה: 6 - כלי רכב , טיס ושיט"_s);
  EXPECT_EQ(names(), QStringList({u"7"_s, u"12"_s, u"30"_s}));
  EXPECT_TRUE(form->TextFindGorim->text().isEmpty());
  form->OptionSort[1]->click();
  EXPECT_EQ(names(), QStringList({u"12"_s, u"30"_s, u"7"_s}));
  form->OptionSort[0]->click();

  form->TextFindGorim->setText(u"ג'נרל"_s);
  form->CmdFind_Click();
  EXPECT_EQ(form->DBGridGormim->currentRow(), 1);
  form->TextFindGorim->setText(u"אין כזה"_s);
  form->CmdFind_Click();
  EXPECT_EQ(shown_.back().prompt, u"אין תוצאה לחיפוש!"_s);
  EXPECT_TRUE(form->FrameGormim->isVisible());

  // Another row's arrow closes the picker; pressed again it opens that row's group.
  form->CmdGormim_Click(8);
  EXPECT_FALSE(form->FrameGormim->isVisible());
  form->CmdGormim_Click(5);
  form->chooseGorem(2);
  EXPECT_FALSE(form->FrameGormim->isVisible());
  EXPECT_EQ(form->TextGorim(5)->text(), u"30"_s);
  EXPECT_FALSE(form->MyCheck(10)->isChecked());

  // A body without a code is not chosen.
  form->CmdGormim_Click(6);
  form->chooseGorem(0);
  EXPECT_TRUE(form->FrameGormim->isVisible());
  EXPECT_TRUE(form->TextGorim(6)->text().isEmpty());
  const QString text = printPdf(form);
  EXPECT_TRUE(text.contains(u"30"_s));
  EXPECT_FALSE(text.contains(u"טבלת גורמים"_s));
}

// The list window: filters into the list, prunes it, and starts the chosen form for it.
TEST_F(RequestFormsTest, TheListWindowBuildsThePrunesAndStartsTheList) {
  BuildTofisToMany();
  auto* window = formInstance<FormTfasimToMany>();
  window->show();
  EXPECT_EQ(window->LabelCount->text(), u"תיקים להפקה סה'כ: 0"_s);
  window->CmdProduce->click();
  EXPECT_EQ(shown_.back().prompt, u"אין תיקים להדפסה! יש לבצע 'סנן תיקים'."_s);
  EXPECT_FALSE(context().requests.ToManyMode);

  // Typing a "from" file copies it into the "to" box: one file is listed.
  window->TextHoz[0]->selectAll();
  QTest::keyClicks(window->TextHoz[0], u"000123"_s);
  EXPECT_EQ(window->TextHoz[1]->text(), u"000123"_s);
  window->CmdFilter->click();
  EXPECT_EQ(window->LabelCount->text(), u"תיקים להפקה סה'כ: 2"_s);
  window->DBGridTikHiav->setCurrentCell(0, 0);
  window->CmdDelRow->click();
  EXPECT_EQ(window->DBGridTikHiav->rowCount(), 1);
  EXPECT_EQ(window->DBGridTikHiav->item(0, 0)->text(), u"02"_s);

  window->TextHoz[1]->setText(u"999999"_s);
  window->CmdFilter->click();
  EXPECT_EQ(window->LabelCount->text(), u"תיקים להפקה סה'כ: 3"_s);

  window->OptionTofis[16]->click();
  window->TextSeconds->setValue(0);
  window->CmdProduce->click();
  auto* form = loadedForm<FormTofisMimoshKsf>();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(context().requests.ToManyMode);
  EXPECT_EQ(context().requests.ToManyForm, u"FormTofisMimoshKsf"_s);
  context().print.PrintWay = 1;
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(QTest::qWaitFor([form] { return !form->listRunning(); }, 30000));
  EXPECT_EQ(docs().size(), 3);

  // Started again and left unproduced, the list ends with its window.
  window->CmdProduce->click();
  EXPECT_TRUE(context().requests.ToManyMode);
  window->close();
  EXPECT_FALSE(context().requests.ToManyMode);
  window = formInstance<FormTfasimToMany>();
  window->CmdDelAll->click();
  EXPECT_EQ(window->LabelCount->text(), u"תיקים להפקה סה'כ: 0"_s);
}

// A list is produced to PDF files, one per pair: with printing set to paper its Print button
// prints nothing (not the unfilled page on screen as though it were the list) and says why.
TEST_F(RequestFormsTest, AListWithPrintingOnPaperPrintsNothingAndSaysSo) {
  BuildTofisToMany();
  auto* window = formInstance<FormTfasimToMany>();
  window->show();
  window->TextHoz[1]->setText(u"999999"_s);
  window->CmdFilter->click();
  window->OptionTofis[16]->click();
  window->TextSeconds->setValue(0);
  window->CmdProduce->click();
  auto* form = loadedForm<FormTofisMimoshKsf>();
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(context().requests.ToManyMode);
  context().print.PrintWay = 0;
  shown_.clear();
  form->ToolbarClick(u"Print"_s);
  EXPECT_FALSE(QFileInfo::exists(path(u"paper.pdf"_s)));
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"PDF"_s)) << shown_.back().prompt.toStdString();
  EXPECT_TRUE(shown_.back().prompt.contains(u"לא הודפס דבר"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(docs().size(), 0);
  EXPECT_TRUE(context().requests.ToManyMode);
}

// The "debt today" box is revalued over days the court-interest table does not cover yet: the
// office is told so before the form is shown, and before a list's forms are produced, once for
// the whole list.
TEST_F(RequestFormsTest, TheDebtBoxTellsTheDaysTheCourtInterestTableDoesNotCoverFirst) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2020, 2023, 12, 5);
  mainSql(u"UPDATE KRANOT SET TARKEREN = '2022-01-01'"_s);
  const QString uncovered = u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 01/01/2024 עד 04/03/2024"_s;
  // What stood on the screen and in the archive when each warning came.
  struct Seen {
    bool formShown;
    qsizetype archived;
  };
  std::vector<Seen> seen;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (r.prompt.contains(uncovered)) {
      auto* form = loadedForm<FormTofisPeolotKspeot>();
      seen.push_back({form && form->isVisible() && !context().requests.ToManyMode, docs().size()});
    }
    return int(MsgNo);
  });
  FormTofisPeolotKspeot* form = open<FormTofisPeolotKspeot>(7, u"000123"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].formShown);

  BuildTofisToMany();
  Database::open(context().paths.LocalMdbPath)
      .exec(u"INSERT INTO TOFIS_TO_MANY (TIK, HIAV) VALUES ('000123','01'), ('000123','02'), ('000200','01')"_s);
  context().print.PrintWay = 1;
  context().requests = {true, 0, u"FormTofisPeolotKspeot"_s};
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(QTest::qWaitFor([form] { return !form->listRunning(); }, 20000));
  EXPECT_EQ(docs().size(), 3);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].archived, 0);
}

// The file and debtor ranges of a list are compared as numbers however the office leaves the
// boxes: "12" typed in the "from" file box (copied as typed into "to") lists file 000012 alone,
// and "1" in the debtor range the first debtors alone.
TEST_F(RequestFormsTest, TheListWindowComparesItsRangesAsNumbersHoweverTheBoxesAreLeft) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000012','02','000045')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000012','01','בנק')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000012','01','אבי'), ('000012','10','בני')"_s);
  BuildTofisToMany();
  auto* window = formInstance<FormTfasimToMany>();
  window->show();
  QApplication::setActiveWindow(window);
  const auto type = [](QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  };
  const auto listed = [window] {
    QStringList pairs;
    for (int i = 0; i < window->DBGridTikHiav->rowCount(); ++i)
      pairs << window->DBGridTikHiav->item(i, 1)->text() + u'/' + window->DBGridTikHiav->item(i, 0)->text();
    return pairs;
  };
  // The click on the button pads the box it leaves, and only that one.
  type(window->TextHoz[0], u"12"_s);
  QTest::mouseClick(window->CmdFilter, Qt::LeftButton);
  EXPECT_EQ(window->TextHoz[0]->text(), u"000012"_s);
  EXPECT_EQ(window->TextHoz[1]->text(), u"12"_s);
  EXPECT_EQ(listed(), QStringList({u"000012/01"_s, u"000012/10"_s}));

  type(window->TextHoz[0], u"1"_s);
  type(window->TextHoz[1], u"999999"_s);
  QTest::mouseClick(window->OptionHiavim[1], Qt::LeftButton);
  QTest::mouseClick(window->OptionHiavBy[0], Qt::LeftButton);
  type(window->TextHoz[2], u"1"_s);
  QTest::mouseClick(window->CmdFilter, Qt::LeftButton);
  EXPECT_EQ(window->TextHoz[2]->text(), u"01"_s);
  EXPECT_EQ(window->TextHoz[3]->text(), u"1"_s);
  EXPECT_EQ(listed(), QStringList({u"000012/01"_s, u"000123/01"_s, u"000200/01"_s}));
}

// A file that has no creditor yet is listed while the office asks for no creditor; a creditor
// chosen as a filter still lists only the files that have it.
TEST_F(RequestFormsTest, TheListWindowListsAFileWithoutACreditorUnlessACreditorIsAskedFor) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000400','02','000045')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000400','01','שמעוני')"_s);
  BuildTofisToMany();
  auto* window = formInstance<FormTfasimToMany>();
  window->show();
  QApplication::setActiveWindow(window);
  const auto listed = [window] {
    QStringList pairs;
    for (int i = 0; i < window->DBGridTikHiav->rowCount(); ++i)
      pairs << window->DBGridTikHiav->item(i, 1)->text() + u'/' + window->DBGridTikHiav->item(i, 0)->text();
    return pairs;
  };
  QTest::mouseClick(window->CmdFilter, Qt::LeftButton);
  EXPECT_EQ(listed(), QStringList({u"000123/01"_s, u"000123/02"_s, u"000200/01"_s, u"000400/01"_s}));
  EXPECT_EQ(window->LabelCount->text(), u"תיקים להפקה סה'כ: 4"_s);

  QTest::mouseClick(window->OptionZocim[1], Qt::LeftButton);
  QTest::mouseClick(window->OptionZociBy[1], Qt::LeftButton);
  test::typeOver(window->TextHoz[5], u"חברת"_s);
  QTest::keyClick(window->TextHoz[5], Qt::Key_Return);
  test::typeKeys(QApplication::focusWidget(), u"הצפון"_s);
  QTest::mouseClick(window->CmdFilter, Qt::LeftButton);
  EXPECT_EQ(window->TextHoz[6]->text(), u"הצפון"_s);
  EXPECT_EQ(listed(), QStringList({u"000200/01"_s}));
}

// Every request form names the file's main creditor ("זוכה עיקרי :"): for a file without a
// creditor, or whose main creditor has no name, no form is shown, printed or archived; the refusal
// names the file and its creditors tab.
TEST_F(RequestFormsTest, NoRequestFormIsMadeForAFileWithoutAMainCreditor) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES ('000400','02','000045',"
          "'0100000000','000007')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000400','01','דהן','אורי')"_s);
  const QString notMade = u"לא הופקה הבקשה: הבקשה נושאת את שם הזוכה העיקרי"_s;
  const struct {
    const char* name;
    const char* change;
    QString says;
  } cases[] = {
      {"no creditor", "SELECT 1",
       u"בתיק 000400 לא נרשם זוכה, ולכן %1. יש לקלוט את הזוכה בלשונית \"זוכים\" של התיק."_s.arg(notMade)},
      {"a main creditor without a name", "INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000400','02',' ',NULL),"
       " ('000400','03','אלון',NULL)",
       u"לזוכה מספר 02 בתיק 000400 לא נרשם שם, ולכן %1. יש להשלים את שמו וכתובתו בלשונית \"זוכים\" של "
       u"התיק."_s.arg(notMade)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(QString::fromLatin1(c.change));
    shown_.clear();
    FormTfasim* chooser = this->chooser(u"000400"_s, u"01"_s);
    chooser->OptionTofis[4]->setChecked(true);
    chooser->CmdView->click();
    FormTofisZoci1* form = loadedForm<FormTofisZoci1>();
    if (form && form->isVisible()) printPdf(form);
    EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt, c.says);
    EXPECT_EQ(docs(), QStringList());
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The forms that print the lawyer's bar licence (the general request's "(מ.ר. ...)", the
// deliverer's affidavit's "מספר רישיון") name who asks: none is made for a file whose lawyer keeps
// no licence, or that names no lawyer in an office whose data names none; the refusal names the
// lawyer and the lawyers window. A form signed in the lawyer's name alone is made for a lawyer
// without a licence, and refused for a file whose lawyer the lawyers list lacks.
TEST_F(RequestFormsTest, AFormPrintingTheLicenceIsNotMadeForALawyerWithoutOne) {
  const QString notMade = u"לא הופקה הבקשה: הבקשה נושאת את מס' הרשיון של עורך הדין"_s;
  const QString notSigned = u"לא הופקה הבקשה: הבקשה חתומה בשם עורך הדין"_s;
  const QString noLawyer = u"לתיק 000123 לא נרשם עורך דין, ואין ברשימת עורכי הדין עורך דין של המשרד, ולכן %1. "
                           u"יש לתת לתיק עורך דין בשדה \"קוד עו\"ד\" של התיק."_s;
  const QString unknownLawyer = u"עורך הדין 000099 של תיק 000123 אינו ברשימת עורכי הדין, ולכן %1. יש לתת לתיק "
                                u"עורך דין קיים בשדה \"קוד עו\"ד\" של התיק."_s;
  const struct {
    const char* name;
    QString change;
    QString says;        // by the forms printing the licence
    QString signedSays;  // by the form signed in the lawyer's name, empty where it is made
  } cases[] = {
      {"the file's lawyer keeps no licence", u"UPDATE ADVOCATE SET Lisence = NULL WHERE NUM = '000007'"_s,
       u"לעורך הדין גולן אבי (מס' 000007) של תיק 000123 לא נרשם מס' רשיון, ולכן %1. יש לרשום את מס' הרשיון "
       u"שלו בחלון \"עורכי דין\"."_s.arg(notMade),
       QString()},
      {"a file naming no lawyer in an office whose data names none",
       u"UPDATE TIKIM SET AodNum = NULL WHERE TikNum = '000123'"_s, noLawyer.arg(notMade), noLawyer.arg(notSigned)},
      {"a file naming a lawyer the list lacks", u"UPDATE TIKIM SET AodNum = '000099' WHERE TikNum = '000123'"_s,
       unknownLawyer.arg(notMade), unknownLawyer.arg(notSigned)},
  };
  const auto closeAll = [] {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  for (const auto& c : cases) {
    mainSql(u"UPDATE ADVOCATE SET Lisence = '33445' WHERE NUM = '000007'"_s);
    mainSql(u"UPDATE TIKIM SET AodNum = '000007' WHERE TikNum = '000123'"_s);
    mainSql(c.change);
    for (const int doc : {23, 18}) {
      SCOPED_TRACE(std::string(c.name) + ", document " + std::to_string(doc));
      shown_.clear();
      FormTfasim* chooser = this->chooser(u"000123"_s, u"01"_s);
      chooser->OptionTofis[doc]->setChecked(true);
      chooser->CmdView->click();
      RequestForm* form = doc == 23 ? static_cast<RequestForm*>(loadedForm<FormTofisToHozlap>())
                                    : static_cast<RequestForm*>(loadedForm<FormTofisTazherLamoser>());
      if (form && form->isVisible()) printPdf(form);
      EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt, c.says);
      EXPECT_EQ(docs(), QStringList());
      closeAll();
    }
    SCOPED_TRACE(c.name);
    // The reply is signed "‹name› עו\"ד" and prints no licence.
    shown_.clear();
    FormTfasim* chooser = this->chooser(u"000123"_s, u"01"_s);
    chooser->OptionTofis[11]->setChecked(true);
    chooser->CmdView->click();
    RequestForm* reply = loadedForm<FormTofisHodaTgova>();
    EXPECT_EQ(reply && reply->isVisible(), c.signedSays.isEmpty());
    EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt, c.signedSays);
    closeAll();
  }
}

// ---- Lists of files ---------------------------------------------------------------------

class RequestListTest : public RequestFormsTest {
 protected:
  void SetUp() override {
    RequestFormsTest::SetUp();
    // A third file whose creditor and debtor carry the quote marks of Hebrew names.
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES"
            " ('000300','02','000046','0133333331','000007')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, SIMON2) VALUES"
            " ('000300','01',?,'לוקאס',55555555,'X'), ('000123','02','בנק','הדרום',66666666,NULL)"_s,
            {u"ג'ורג'"_s});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, CITY, SIMON2) VALUES"
            " ('000300','01','אבו-ח׳ליל','סמיר',45678901,'עכו','X')"_s);
    mainSql(u"UPDATE HIAVIM SET Id = '007654321' WHERE TIKNUM = '000200' AND NUMINTIK = '01'"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES"
            " ('000300','01','01',980.25,'2024-03-05')"_s);
    BuildTofisToMany();
  }
  static QStringList pairs() {
    QStringList out;
    for (const TofisListRow& r : TofisToManyRows()) out << r.tik + u'/' + r.hiav;
    return out;
  }
  static TofisFilter firstDebtors() {
    TofisFilter f;
    f.hiavim = TofisFilter::By::Number;
    f.fromHiav = f.toHiav = u"01"_s;
    return f;
  }
  template <class Form>
  Form* listForm(int seconds) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    auto* form = formInstance<Form>();
    form->show();
    context().print.PrintWay = 1;
    context().requests = {true, seconds, form->objectName()};
    return form;
  }
  static bool waitEnd(RequestForm* form) {
    return QTest::qWaitFor([form] { return !form->listRunning(); }, 30000);
  }
  QString archived(const QString& tik, const QString& doc) {
    return pdfText(context().paths.DocumentsPath + u'/' + tik + u'/' + doc + u".pdf"_s);
  }
};

// The filters are compared as typed, quote marks included, and a pair stands once however
// many of its file's creditors pass the filter.
TEST_F(RequestListTest, TheListHoldsEachPairOnceAndMatchesNamesAsTyped) {
  using By = TofisFilter::By;
  struct Case {
    const char* name;
    std::function<void(TofisFilter&)> set;
    QStringList expected;
  };
  const Case cases[] = {
      {"every pair, a file with two creditors once", [](TofisFilter&) {},
       {u"000123/01"_s, u"000123/02"_s, u"000200/01"_s, u"000300/01"_s}},
      {"creditor by a name with apostrophes",
       [](TofisFilter& f) {
         f.zocim = By::Name;
         f.zociLName = u"ג'ורג'"_s;
         f.zociFName = u"לוקאס"_s;
       },
       {u"000300/01"_s}},
      {"creditor by identity",
       [](TofisFilter& f) {
         f.zocim = By::Id;
         f.zociId = u"66666666"_s;
       },
       {u"000123/01"_s, u"000123/02"_s}},
      {"creditor by identity typed with its leading zero",
       [](TofisFilter& f) {
         f.zocim = By::Id;
         f.zociId = u"066666666"_s;
       },
       {u"000123/01"_s, u"000123/02"_s}},
      {"debtor by identity typed with its leading zero",
       [](TofisFilter& f) {
         f.hiavim = By::Id;
         f.hiavId = u"045678901"_s;
       },
       {u"000300/01"_s}},
      {"debtor by identity typed without the zero it is stored with",
       [](TofisFilter& f) {
         f.hiavim = By::Id;
         f.hiavId = u"7654321"_s;
       },
       {u"000200/01"_s}},
      {"a quote in a name matches nothing and breaks nothing",
       [](TofisFilter& f) {
         f.zocim = By::Name;
         f.zociLName = u"x' OR '1'='1"_s;
       },
       {}},
      {"debtor by a name with a geresh",
       [](TofisFilter& f) {
         f.hiavim = By::Name;
         f.hiavLName = u"אבו-ח׳ליל"_s;
         f.hiavFName = u"סמיר"_s;
       },
       {u"000300/01"_s}},
      {"marked debtors", [](TofisFilter& f) { f.hiavim = By::Marked; }, {u"000300/01"_s}},
      {"marked creditors", [](TofisFilter& f) { f.zocim = By::Marked; }, {u"000300/01"_s}},
      {"one client", [](TofisFilter& f) { f.lakohNum = u"000046"_s; }, {u"000200/01"_s, u"000300/01"_s}},
      {"a file range and the second debtors",
       [](TofisFilter& f) {
         f.fromTik = u"000100"_s;
         f.toTik = u"000250"_s;
         f.hiavim = By::Number;
         f.fromHiav = f.toHiav = u"02"_s;
       },
       {u"000123/02"_s}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TofisFilter f;
    c.set(f);
    const int count = FillTofisToMany(f);
    EXPECT_EQ(pairs(), c.expected);
    EXPECT_EQ(count, c.expected.size());
  }
}

// Three files with their own debtors and debts: three documents, each with its own pair's
// header and debt and the text the user typed once; then a list stopped after its first pair
// leaves exactly that pair's document.
TEST_F(RequestListTest, EachPairsDocumentCarriesItsOwnValuesAndAStoppedListKeepsWhatItMade) {
  FillTofisToMany(firstDebtors());
  ASSERT_EQ(pairs().size(), 3);
  auto* form = listForm<FormTofisMimoshKsf>(0);
  QTest::keyClicks(form->MyText(7), u"Leumi"_s);
  form->MyCheck(10)->setChecked(true);
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(waitEnd(form));
  EXPECT_EQ(docs(), QStringList({u"000123|0001|בקשת זוכה למימוש כספים "_s, u"000200|0001|בקשת זוכה למימוש כספים "_s,
                                 u"000300|0001|בקשת זוכה למימוש כספים "_s}));
  const struct {
    QString tik, debtor, debt, office;
  } own[] = {{u"000123"_s, u"לוי משה"_s, u"1,500.50"_s, u"01-12345-67-1"_s},
             {u"000200"_s, u"מזרחי יוסף"_s, u"2,750.00"_s, u"02-54321-67-0"_s},
             {u"000300"_s, u"אבו-ח׳ליל סמיר"_s, u"980.25"_s, u"01-33333-33-1"_s}};
  for (const auto& pair : own) {
    SCOPED_TRACE(pair.tik.toStdString());
    const QString text = archived(pair.tik, u"0001"_s);
    for (const QString& v : {pair.debtor, pair.debt, pair.office, u"Leumi"_s})
      EXPECT_TRUE(text.contains(v)) << v.toStdString() << " not in:\n" << text.toStdString();
    for (const auto& other : own) {
      if (other.tik == pair.tik) continue;
      EXPECT_FALSE(text.contains(other.debtor)) << other.debtor.toStdString();
      EXPECT_FALSE(text.contains(other.debt)) << other.debt.toStdString();
    }
    EXPECT_EQ(crosses(text), 1);
  }
  EXPECT_TRUE(shownOffers().empty());
  EXPECT_EQ(shown_.back().prompt, u"הפקת הטפסים הסתיימה בהצלחה!"_s);
  EXPECT_FALSE(context().requests.ToManyMode);

  // The same list again, stopped while it waits before its second form.
  listForm<FormTofisMimoshKsf>(1);
  form->ToolbarClick(u"Print"_s);
  EXPECT_TRUE(form->listRunning());
  EXPECT_TRUE(form->CmdStopList->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->listProduced() == 1; }, 10000));
  form->CmdStopList->click();
  EXPECT_FALSE(form->listRunning());
  EXPECT_TRUE(test::timersIdle(form)) << "no wait for a next form is left running";
  QCoreApplication::processEvents();
  EXPECT_EQ(docs().size(), 4);
  EXPECT_EQ(docs().last(), u"000123|0002|בקשת זוכה למימוש כספים "_s);
  EXPECT_FALSE(QFileInfo::exists(context().paths.DocumentsPath + u"/000200/0002.pdf"_s));
  EXPECT_TRUE(shown_.back().prompt.contains(u"הופסקה"_s));
  EXPECT_FALSE(context().requests.ToManyMode);
  EXPECT_FALSE(form->ProgressBar1->isVisible());
}

// A pair whose document cannot be made is passed over: the pairs after it get theirs, and the
// end names the pair with its reason.
TEST_F(RequestListTest, APairThatFailsIsPassedOverAndNamedAndTheListGoesOn) {
  FillTofisToMany(firstDebtors());
  // The second file's documents folder cannot be made: a plain file stands in its place.
  QFile blocker(context().paths.DocumentsPath + u"/000200"_s);
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  auto* form = listForm<FormTofisHodaTgova>(0);
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(waitEnd(form));
  EXPECT_EQ(docs(), QStringList({u"000123|0001|תגובה/הודעה"_s, u"000300|0001|תגובה/הודעה"_s}));
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.startsWith(u"הפקת הטפסים הסתיימה. הופקו 2 טפסים.\nלא הופקו טפסים עבור:\n"
                                              u"תיק 000200 חייב 01: "_s))
      << shown_.back().prompt.toStdString();
  EXPECT_EQ(shown_.back().style & msg::Exclamation, msg::Exclamation);
  EXPECT_TRUE(QFileInfo::exists(context().paths.DocumentsPath + u"/000300/0001.pdf"_s));
  EXPECT_FALSE(context().requests.ToManyMode);
}

// A list's form goes to a debtor by name and names its file's main creditor: a pair whose debtor
// has no name (one stored by an import, or emptied since), or whose file has no creditor (deleted
// since the list was made), gets no form that names no one, and is named at the end with its
// reason; the other pairs get theirs.
TEST_F(RequestListTest, APairWhoseDebtorOrCreditorHasNoNameGetsNoDocumentAndIsNamed) {
  const struct {
    const char* name;
    const char* change;
    QString reason;  // how the end names the pair
    const char* number;  // the documents' number in their files
  } cases[] = {
      {"a debtor without a name", "UPDATE HIAVIM SET LNAME = ' ', FNAME = NULL WHERE TIKNUM = '000200'", QString(),
       "0001"},
      {"a file without a creditor",
       "UPDATE HIAVIM SET LNAME = 'מזרחי' WHERE TIKNUM = '000200'; DELETE FROM ZOCIM WHERE TIKNUM = '000200'",
       u"בתיק 000200 לא נרשם זוכה, ולכן לא הופקה הבקשה"_s, "0002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FillTofisToMany(firstDebtors());
    ASSERT_EQ(pairs().size(), 3);
    for (const QString& sql : QString::fromUtf8(c.change).split(u"; "_s)) mainSql(sql);
    auto* form = listForm<FormTofisHodaTgova>(0);
    form->ToolbarClick(u"Print"_s);
    ASSERT_TRUE(waitEnd(form));
    const QString number = QString::fromLatin1(c.number);
    EXPECT_EQ(docs().mid(docs().size() - 2), QStringList({u"000123|"_s + number + u"|תגובה/הודעה"_s,
                                                        u"000300|"_s + number + u"|תגובה/הודעה"_s}));
    ASSERT_FALSE(shown_.empty());
    const QString end = shown_.back().prompt;
    EXPECT_TRUE(end.contains(u"\nלא הופקו טפסים עבור:\nתיק 000200 חייב 01: "_s + c.reason)) << end.toStdString();
  }
}

// A list of a form that prints the lawyer's licence passes over a pair whose file's lawyer keeps
// none, naming it and its reason at the end; the other pairs get theirs.
TEST_F(RequestListTest, APairWhoseLawyerHasNoLicenceGetsNoLicencedFormAndIsNamed) {
  FillTofisToMany(firstDebtors());
  mainSql(u"UPDATE ADVOCATE SET Lisence = NULL WHERE NUM = '000008'"_s);
  auto* form = listForm<FormTofisToHozlap>(0);
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(waitEnd(form));
  QStringList files;
  for (const QString& doc : docs()) files << doc.left(6);
  EXPECT_EQ(files, QStringList({u"000123"_s, u"000300"_s}));
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(
      shown_.back().prompt.contains(u"\nלא הופקו טפסים עבור:\nתיק 000200 חייב 01: לעורך הדין ברק דנה (מס' "
                                    u"000008) של תיק 000200 לא נרשם מס' רשיון"_s))
      << shown_.back().prompt.toStdString();
}

// A list over files one of which names a lawyer the lawyers list lacks and another no creditor
// names each of them once, with its reason, and makes every other pair's form: a form signed in
// the lawyer's name and one printing his licence alike.
TEST_F(RequestListTest, APairWithoutACreditorOrALawyerIsNamedOnceWithItsReasonAndTheRestMade) {
  FillTofisToMany(TofisFilter{});
  ASSERT_EQ(pairs(), QStringList({u"000123/01"_s, u"000123/02"_s, u"000200/01"_s, u"000300/01"_s}));
  mainSql(u"UPDATE TIKIM SET AodNum = '000099' WHERE TikNum = '000200'"_s);
  mainSql(u"DELETE FROM ZOCIM WHERE TIKNUM = '000300'"_s);
  const auto run = [&](RequestForm* form, const QString& notMade) {
    SCOPED_TRACE(form->objectName().toStdString());
    mainSql(u"DELETE FROM DOCS"_s);
    shown_.clear();
    form->ToolbarClick(u"Print"_s);
    ASSERT_TRUE(waitEnd(form));
    QStringList files;
    for (const QString& doc : docs()) files << doc.left(6);
    EXPECT_EQ(files, QStringList({u"000123"_s, u"000123"_s}));
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt,
              u"הפקת הטפסים הסתיימה. הופקו 2 טפסים.\nלא הופקו טפסים עבור:\n"
              u"תיק 000200 חייב 01: עורך הדין 000099 של תיק 000200 אינו ברשימת עורכי הדין, ולכן %1. יש לתת לתיק "
              u"עורך דין קיים בשדה \"קוד עו\"ד\" של התיק.\n"
              u"תיק 000300 חייב 01: בתיק 000300 לא נרשם זוכה, ולכן לא הופקה הבקשה: הבקשה נושאת את שם הזוכה "
              u"העיקרי. יש לקלוט את הזוכה בלשונית \"זוכים\" של התיק."_s.arg(notMade));
    form->close();
  };
  run(listForm<FormTofisHodaTgova>(0), u"לא הופקה הבקשה: הבקשה חתומה בשם עורך הדין"_s);
  run(listForm<FormTofisToHozlap>(0), u"לא הופקה הבקשה: הבקשה נושאת את מס' הרשיון של עורך הדין"_s);
}

// The list stays in the workstation's table after the files change: a pair whose file or debtor
// was deleted since gets no document (none stored under a number the next new file would take,
// none naming no debtor) and is named at the end; the other pairs get theirs.
TEST_F(RequestListTest, APairWhoseFileOrDebtorWasDeletedSinceGetsNoDocumentAndIsNamed) {
  FillTofisToMany(firstDebtors());
  ASSERT_EQ(pairs().size(), 3);
  DeleteTikAllData(u"000200"_s);  // the file and every row of it, as the deletion leaves it
  mainSql(u"DELETE FROM HIAVIM WHERE TIKNUM = '000300'"_s);
  auto* form = listForm<FormTofisHodaTgova>(0);
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(waitEnd(form));
  EXPECT_EQ(docs(), QStringList({u"000123|0001|תגובה/הודעה"_s}));
  EXPECT_FALSE(QFileInfo::exists(context().paths.DocumentsPath + u"/000200"_s));
  ASSERT_FALSE(shown_.empty());
  const QString end = shown_.back().prompt;
  EXPECT_TRUE(end.startsWith(u"הפקת הטפסים הסתיימה. הופקו 1 טפסים.\nלא הופקו טפסים עבור:\n"_s)) << end.toStdString();
  EXPECT_TRUE(end.contains(u"תיק 000200 חייב 01: התיק אינו קיים עוד"_s)) << end.toStdString();
  EXPECT_TRUE(end.contains(u"תיק 000300 חייב 01: החייב אינו קיים עוד"_s)) << end.toStdString();
}

// A list stopped by a database another workstation holds locked names the pair it stopped at
// and every pair after it, which got no document.
TEST_F(RequestListTest, AListStoppedByALockNamesEveryPairItDidNotReach) {
  test::SecondWorkstation second;
  FillTofisToMany(firstDebtors());
  auto* form = listForm<FormTofisHodaTgova>(1);
  form->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(QTest::qWaitFor([form] { return form->listProduced() == 1; }, 10000));
  second.run([&] { Database::open(mainDb()).exec(u"BEGIN IMMEDIATE"_s); });
  const bool ended = waitEnd(form);
  second.run([&] { Database::open(mainDb()).exec(u"ROLLBACK"_s); });
  ASSERT_TRUE(ended);
  EXPECT_EQ(docs(), QStringList({u"000123|0001|תגובה/הודעה"_s}));
  ASSERT_FALSE(shown_.empty());
  const QString end = shown_.back().prompt;
  EXPECT_TRUE(end.startsWith(u"הפקת הטפסים נעצרה בשגיאה בתיק 000200 חייב 01: "_s)) << end.toStdString();
  EXPECT_TRUE(end.contains(u"\nלא הופקו טפסים עבור:\nתיק 000200 חייב 01\nתיק 000300 חייב 01"_s))
      << end.toStdString();
  EXPECT_FALSE(context().requests.ToManyMode);
}

// A list belongs to the form it was started for: another form left open prints its own
// document, and closing the list's form ends the list.
TEST_F(RequestListTest, AFormLeftOpenDoesNotProduceAnotherFormsList) {
  FillTofisToMany(firstDebtors());
  FormTofisHodaTgova* other = open<FormTofisHodaTgova>(11, u"000200"_s, u"01"_s);
  ASSERT_NE(other, nullptr);
  auto* listed = listForm<FormTofisMimoshKsf>(0);
  printPdf(other);
  EXPECT_FALSE(other->listRunning());
  EXPECT_EQ(docs(), QStringList({u"000200|0001|תגובה/הודעה"_s}));
  EXPECT_TRUE(context().requests.ToManyMode);
  listed->close();
  EXPECT_FALSE(context().requests.ToManyMode);
  // An empty list produces nothing, says nothing and ends the list.
  ClearTofisToMany();
  auto* again = listForm<FormTofisMimoshKsf>(0);
  shown_.clear();
  again->ToolbarClick(u"Print"_s);
  EXPECT_FALSE(again->listRunning());
  EXPECT_TRUE(shown_.empty());
  EXPECT_FALSE(context().requests.ToManyMode);
}

// A list started for another form while one is still being produced belongs to that form: the
// end of the first list leaves it, and the other form's Print produces it.
TEST_F(RequestListTest, AListEndingLeavesTheListStartedMeanwhileForAnotherForm) {
  FillTofisToMany(firstDebtors());
  auto* first = listForm<FormTofisZoci2>(0);
  first->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(first->listRunning());
  auto* next = listForm<FormTofisHodaTgova>(0);
  ASSERT_TRUE(waitEnd(first));
  EXPECT_TRUE(context().requests.ToManyMode);
  EXPECT_EQ(context().requests.ToManyForm, next->objectName());
  next->ToolbarClick(u"Print"_s);
  ASSERT_TRUE(waitEnd(next));
  EXPECT_EQ(docs(), QStringList({u"000123|0001|בקשת זוכה - 2"_s, u"000200|0001|בקשת זוכה - 2"_s,
                                 u"000300|0001|בקשת זוכה - 2"_s, u"000123|0002|תגובה/הודעה"_s,
                                 u"000200|0002|תגובה/הודעה"_s, u"000300|0002|תגובה/הודעה"_s}));
  EXPECT_FALSE(context().requests.ToManyMode);
}

// A form printed for one file and left open, then shown for a list of two other files: what was
// typed for that file and the request accepted for it (greyed) reach neither list document; what
// is typed once the form is shown for the list reaches both. Every form the list window offers.
TEST_F(RequestListTest, AListStartsFromThePagesDesignNotFromTheFilePrintedBefore) {
  struct Case {
    const char* name;
    int chooserOption, listOption;
    std::function<RequestForm*()> open;
  };
  const auto by = [this]<class Form>(int option) {
    return [this, option]() -> RequestForm* { return open<Form>(option, u"000123"_s, u"01"_s); };
  };
  const Case cases[] = {
      {"zoci 1", 4, 4, by.operator()<FormTofisZoci1>(4)},
      {"zoci 2", 5, 5, by.operator()<FormTofisZoci2>(5)},
      {"nhm", 6, 6, by.operator()<FormTofisNHM>(6)},
      {"peolot kspeot", 7, 7, by.operator()<FormTofisPeolotKspeot>(7)},
      {"zoci 3", 17, 17, by.operator()<FormTofisZoci3>(17)},
      {"zoci 4", 19, 18, by.operator()<FormTofisZoci4>(19)},
      {"hiav 1", 8, 8, by.operator()<FormTofisHiav1>(8)},
      {"hiav 2", 9, 9, by.operator()<FormTofisHiav2>(9)},
      {"tsd gml", 10, 10, by.operator()<FormTofisTsdGml>(10)},
      {"hoda tgova", 11, 11, by.operator()<FormTofisHodaTgova>(11)},
      {"mimosh ksf", 16, 16, by.operator()<FormTofisMimoshKsf>(16)},
  };
  ASSERT_EQ(qsizetype(std::size(cases)), FormTfasimToMany::documents().size());
  TofisFilter later = firstDebtors();
  later.fromTik = u"000200"_s;
  // The first box of the page the office types into that takes the text whole (but the one
  // named `other`).
  const auto typeInto = [](RequestForm* form, const QString& text, const QString& other = {}) -> QLineEdit* {
    for (QWidget* control : form->Page->controls()) {
      auto* box = qobject_cast<QLineEdit*>(control);
      if (!box || tagOf(box).isEmpty() || !box->property(kPageFillProperty).toString().isEmpty() ||
          box->isReadOnly() || !box->isEnabled() || !isVisibleSetting(box) || box->objectName() == other)
        continue;
      box->setFocus();
      box->selectAll();
      QTest::keyClicks(box, text);
      if (box->text() == text) return box;
      box->clear();
    }
    return nullptr;
  };
  answerOffer_ = [](int) { return int(MsgYes); };
  context().file.CurTikNum = u"000123"_s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    QLineEdit* typed = typeInto(form, u"918273"_s);
    ASSERT_NE(typed, nullptr);
    const QString typedBox = typed->objectName();
    // A request with an action code, accepted as an action of 000123 (greyed); a form without
    // one has a request ticked.
    QCheckBox* request = nullptr;
    for (const bool coded : {true, false})
      for (QWidget* control : form->Page->controls())
        if (auto* box = qobject_cast<QCheckBox*>(control);
            box && !request && !tagOf(box).isEmpty() && isVisibleSetting(box) &&
            coded == !box->property(kActionCodeProperty).toString().isEmpty())
          request = box;
    ASSERT_NE(request, nullptr);
    const bool coded = !request->property(kActionCodeProperty).toString().isEmpty();
    request->setChecked(true);
    const QString single = printPdf(form);
    EXPECT_TRUE(single.contains(u"918273"_s));
    if (coded) {
      EXPECT_EQ(request->checkState(), Qt::PartiallyChecked) << "the request was accepted for 000123";
    }
    if (FormPeolot* action = loadedForm<FormPeolot>()) action->close();

    const QStringList before = docs();
    FillTofisToMany(later);
    ASSERT_EQ(pairs(), QStringList({u"000200/01"_s, u"000300/01"_s}));
    auto* window = formInstance<FormTfasimToMany>();
    window->show();
    window->OptionTofis[c.listOption]->click();
    window->TextSeconds->setValue(0);
    window->CmdProduce->click();
    ASSERT_EQ(context().requests.ToManyForm, form->objectName());
    ASSERT_NE(typeInto(form, u"564738"_s, typedBox), nullptr);
    form->ToolbarClick(u"Print"_s);
    ASSERT_TRUE(waitEnd(form));
    ASSERT_EQ(docs().size(), before.size() + 2);
    for (const QString& tik : {u"000200"_s, u"000300"_s}) {
      SCOPED_TRACE(tik.toStdString());
      const QString doc = docs().filter(tik + u'|').last().section(u'|', 1, 1);
      const QString text = archived(tik, doc);
      EXPECT_FALSE(text.contains(u"918273"_s)) << text.toStdString();
      EXPECT_TRUE(text.contains(u"564738"_s)) << text.toStdString();
      // The page's own crosses only: not the request ticked for 000123.
      EXPECT_EQ(crosses(text), crosses(single) - 1) << text.toStdString();
    }
    form->close();
    window->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// ---- Editing the page -------------------------------------------------------------------

// Free text typed into a request's reasons box stands whole on the sheet, in the PDF and on paper:
// ten lines of it, and a paragraph longer than the box is wide wrapped at the box's width. The box
// grows down the page (the signature below it moves down with it) and what the page cannot hold
// goes on on a following page.
TEST_F(RequestFormsTest, TypedFreeTextStandsWholeOnTheSheetInThePdfAndOnPaper) {
  const QStringList lines{u"סיבה ראשונה לבקשה"_s, u"סיבה שנייה לבקשה"_s,  u"סיבה שלישית לבקשה"_s, u"סיבה רביעית לבקשה"_s,
                          u"סיבה חמישית לבקשה"_s, u"סיבה שישית לבקשה"_s,  u"סיבה שביעית לבקשה"_s, u"סיבה שמינית לבקשה"_s,
                          u"סיבה תשיעית לבקשה"_s, u"סיבה עשירית לבקשה"_s};
  const QString paragraph =
      u"החייב עובד בחברה פרטית ומקבל משכורת חודשית קבועה ולכן מתבקש כבוד הרשם להורות על עיקול משכורתו אצל המעביד "
      "החל מחודש הבא ועד לסילוק מלוא החוב בתיק זה כעת"_s;
  ASSERT_EQ(paragraph.size(), 151);
  struct Case {
    std::function<RequestForm*()> open;
    QStringList boxes;
    QString signature = u"חתימת הזוכה"_s;
    QString below;  // a line printed under the last box
  };
  // The debtor's request holds its two boxes far apart with room below its controls: the second
  // box grows only into what the first one left of that room.
  const Case cases[] = {
      {[this] { return open<FormTofisZoci3>(17, u"000123"_s, u"01"_s); }, {u"RTF_TofisZoci3"_s}},
      {[this] { return open<FormTofisNHM>(6, u"000123"_s, u"01"_s); }, {u"RTF_TofisNHM"_s}},
      {[this] { return open<FormTofisTsdGml>(10, u"000123"_s, u"01"_s); },
       {u"RTF_TofisZociTsdG_1"_s, u"RTF_TofisZociTsdG_2"_s}},
      {[this] { return open<FormTofisZoci2>(5, u"000123"_s, u"01"_s); }, {u"RTF_TofisZoci2_1"_s}},
      {[this] { return open<FormTofisHiav2>(9, u"000123"_s, u"02"_s); },
       {u"RTF_TofisHiav2_1"_s, u"RTF_TofisHiav2_2"_s},
       u"חתימת החייב"_s,
       u"הופק במערכת גביה"_s},
  };
  for (const Case& c : cases) {
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(form->windowTitle().toStdString());
    for (const QString& name : c.boxes) {
      RichTextBox* box = form->richText(name);
      ASSERT_NE(box, nullptr) << name.toStdString();
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
      ASSERT_EQ(QApplication::focusWidget(), box);
      for (const QString& line : lines) {
        test::typeKeys(box, line);
        QTest::keyClick(box, Qt::Key_Return);
      }
      test::typeKeys(box, paragraph);
    }
    context().print.PrintWay = 0;
    form->ToolbarClick(u"Print"_s);
    const QString paper = path(u"paper.pdf"_s);
    context().print.PrintWay = 1;
    form->ToolbarClick(u"Print"_s);
    const Recordset last = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME FROM DOCS ORDER BY REC_NO DESC"_s);
    const QString pdf = context().paths.DocumentsPath + u'/' + last.text(u"TIK"_s) + u'/' + last.text(u"FILE_NAME"_s);
    for (const QString& file : {pdf, paper}) {
      SCOPED_TRACE(file.toStdString());
      const QString text = pdfText(file);
      for (const QString& line : lines)
        EXPECT_EQ(text.count(line), c.boxes.size()) << line.toStdString() << " in:\n" << text.toStdString();
      // The PDF's text may split a short word of a narrow box in two ("כע ת"): words are counted
      // in the text without its spaces.
      const QString unspaced = QString(text).remove(u' ');
      for (const QString& word : paragraph.split(u' '))
        EXPECT_GE(unspaced.count(word), c.boxes.size()) << word.toStdString() << " in:\n" << text.toStdString();
      // Nothing stands off the sheet.
      EXPECT_EQ(test::pdfWordsOffTheSheet(file, 2100), QStringList());
      // The signature is not written over: on its page it stands below the typed text there.
      const QStringList pages = text.split(u'\f');
      EXPECT_EQ(text.count(c.signature), 1) << text.toStdString();
      if (!c.below.isEmpty()) {
        EXPECT_EQ(text.count(c.below), 1) << text.toStdString();
      }
      for (const QString& page : pages) {
        const qsizetype signature = page.indexOf(c.signature);
        if (signature < 0) continue;
        for (const QString& line : lines) {
          if (page.contains(line)) {
            EXPECT_LT(page.lastIndexOf(line), signature) << line.toStdString();
          }
        }
      }
    }
    form->close();
  }
}

TEST_F(RequestFormsTest, BoxesGrowLeftwardsAndTheReceiversIdFollowsTheLicence) {
  FormTofisZoci2* form = open<FormTofisZoci2>(5, u"000123"_s, u"01"_s);
  QLineEdit* licence = form->MyText(52);
  QLabel* label = form->Page->findChild<QLabel*>(u"LabelId"_s);
  QLineEdit* id = form->MyText(20);
  const int right = twipsOf(licence).right();
  licence->setFocus();
  QTest::keyClicks(licence, u"1234"_s);
  const QRect shortBox = twipsOf(licence);
  QTest::keyClicks(licence, u"567890123"_s);
  const QRect longBox = twipsOf(licence);
  EXPECT_EQ(longBox.right(), right);
  EXPECT_EQ(shortBox.right(), right);
  EXPECT_LT(longBox.left(), shortBox.left());
  EXPECT_EQ(longBox.width(), textWidthTwips(form->Page, licence->font(), licence->text()) + 255);
  EXPECT_EQ(twipsOf(label).right() + 1, longBox.left() - 255);
  EXPECT_EQ(twipsOf(id).right() + 1, twipsOf(label).left());
}

// A long value typed into a box that grows leftwards with its text stays on the sheet, in the PDF
// and on paper: the box, and the controls that follow it on its line, grow only as far as the left
// edge of the frame that holds them (the page's column), and a longer text is printed smaller
// there. A value that even the smallest print cannot hold is refused before anything is printed,
// naming the box.
TEST_F(RequestFormsTest, ALongTypedValueStaysOnTheSheetOrIsRefusedNamingItsBox) {
  struct Case {
    int box;
    int columnLeft;  // the left edge of the box's column on the page
    QStringList followers;
    QString seenAs;  // the box as a refusal names it
  };
  // The lawyer's licence in the right column (the receiver's id follows it), a creditor's name in
  // the left column (a cell of a row of boxes, named by its own text).
  const Case cases[] = {{52, 10700 - 5150, {u"LabelId"_s, u"MyText(20)"_s}, u"שליד \"רשיון עו\"ד:\""_s},
                        {36, 5450 - 5150, {}, u"שמתחילה ב-\"Alpha0 Bravo1 Charli…\""_s}};
  const QStringList words{u"Alpha"_s, u"Bravo"_s, u"Charlie"_s, u"Delta"_s, u"Echo"_s, u"Foxtrot"_s, u"Golf"_s,
                          u"Hotel"_s, u"India"_s, u"Juliet"_s, u"Kilo"_s,  u"Lima"_s,  u"Mike"_s,    u"November"_s};
  for (const Case& c : cases) {
    FormTofisZoci2* form = open<FormTofisZoci2>(5, u"000123"_s, u"01"_s);
    ASSERT_NE(form, nullptr);
    QLineEdit* box = form->MyText(c.box);
    SCOPED_TRACE(box->objectName().toStdString());
    const QRect design = twipsOf(box);
    // Words while the value stays within the width.
    const auto valueOf = [&](int width) {
      QString value;
      for (int i = 0;; ++i) {
        const QString longer = (value.isEmpty() ? QString() : value + u" "_s) + words[i % words.size()] + QString::number(i);
        if (textWidthTwips(form->Page, box->font(), longer) > width) return value;
        value = longer;
      }
    };

    // Three times as wide as the column: the box stops at its room, and the request is refused on
    // both ways with nothing produced.
    const QString tooLong = valueOf(3 * 5150);
    test::typeOver(box, tooLong);
    EXPECT_EQ(twipsOf(box).right(), design.right());
    EXPECT_GE(twipsOf(box).left(), c.columnLeft);
    for (const QString& name : c.followers) {
      auto* follower = form->Page->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
      ASSERT_NE(follower, nullptr) << name.toStdString();
      EXPECT_GE(twipsOf(follower).left(), c.columnLeft) << name.toStdString();
    }
    const QString paper = path(u"paper.pdf"_s);
    QFile::remove(paper);
    shown_.clear();
    for (int way : {1, 0}) {
      context().print.PrintWay = way;
      form->ToolbarClick(u"Print"_s);
    }
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_TRUE(shown_[0].prompt.startsWith(u"הטקסט בתיבה %1 ארוך מהמקום שלה בדף"_s.arg(c.seenAs)))
        << shown_[0].prompt.toStdString();
    EXPECT_EQ(shown_[1].prompt, shown_[0].prompt);
    EXPECT_TRUE(docs().isEmpty());
    EXPECT_FALSE(QFile::exists(paper));

    // Half as wide again as the room the box reached: printed smaller, whole, on the sheet.
    const QString value = valueOf(twipsOf(box).width() * 3 / 2);
    ASSERT_GT(textWidthTwips(form->Page, box->font(), value), twipsOf(box).width());
    test::typeOver(box, value);
    shown_.clear();
    context().print.PrintWay = 0;
    form->ToolbarClick(u"Print"_s);
    context().print.PrintWay = 1;
    form->ToolbarClick(u"Print"_s);
    for (const MsgRequest& r : shown_)
      EXPECT_FALSE(r.prompt.startsWith(u"הטקסט בתיבה"_s)) << r.prompt.toStdString();
    ASSERT_EQ(docs().size(), 1);
    const Recordset last = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME FROM DOCS ORDER BY REC_NO DESC"_s);
    const QString pdf = context().paths.DocumentsPath + u'/' + last.text(u"TIK"_s) + u'/' + last.text(u"FILE_NAME"_s);
    for (const QString& file : {pdf, paper}) {
      SCOPED_TRACE(file.toStdString());
      const QString text = pdfText(file);
      for (const QString& word : value.split(u' ')) EXPECT_TRUE(text.contains(word)) << word.toStdString();
      EXPECT_EQ(test::pdfWordsOffTheSheet(file, 2100), QStringList());
    }
    mainSql(u"DELETE FROM DOCS"_s);
    form->close();
  }
}

// A creditor's or debtor's stored name or address longer than its place in the header stays in
// that place, written smaller, on the PDF and on the screen: it does not run over the caption or
// the value beside it.
TEST_F(RequestFormsTest, AStoredNameLongerThanItsPlaceStaysInItOnThePage) {
  mainSql(u"UPDATE ZOCIM SET LNAME = 'החברה הישראלית לביטוח ולחיסכון', FNAME = 'ופנסיה בערבון מוגבל'"
          " WHERE TIKNUM = '000123'"_s);
  mainSql(u"UPDATE HIAVIM SET LNAME = 'בן אליעזר שטרנברג רוזנטל', FNAME = 'אברהם יהושע העשל',"
          " STREET = 'שדרות יהודית בן מרדכי הנביא', STNUM = '125', CITY = 'קריית ביאליק מזרח'"
          " WHERE TIKNUM = '000123' AND NUMINTIK = '01'"_s);
  const struct {
    int doc;
    std::function<RequestForm*()> open;
  } cases[] = {{4, [this] { return open<FormTofisZoci1>(4, u"000123"_s, u"01"_s); }},
               {19, [this] { return open<FormTofisZoci4>(19, u"000123"_s, u"01"_s); }},
               {17, [this] { return open<FormTofisZoci3>(17, u"000123"_s, u"01"_s); }},
               {10, [this] { return open<FormTofisTsdGml>(10, u"000123"_s, u"01"_s); }},
               {11, [this] { return open<FormTofisHodaTgova>(11, u"000123"_s, u"01"_s); }},
               {16, [this] { return open<FormTofisMimoshKsf>(16, u"000123"_s, u"01"_s); }},
               {24, [this] { return open<FormTofisMimoshIkolHishbon>(24, u"000123"_s, u"01"_s); }},
               {23, [this] { return open<FormTofisToHozlap>(23, u"000123"_s, u"01"_s); }}};
  for (const auto& c : cases) {
    RequestForm* form = c.open();
    ASSERT_NE(form, nullptr);
    SCOPED_TRACE(form->windowTitle().toStdString());
    PdfCanvas pdf(path(u"header%1.pdf"_s.arg(c.doc)), false);
    RenderFormToPdf(form->Page, pdf);
    pdf.end();
    QList<test::TextOnPage> texts;
    bool nameWritten = false;
    for (const PdfCanvas::WrittenText& t : pdf.writtenTexts()) {
      texts << test::TextOnPage{t.page, t.box, t.text};
      nameWritten = nameWritten || t.text.contains(u"ולחיסכון"_s);
    }
    EXPECT_TRUE(nameWritten);
    const QStringList found = test::TextFaults(texts, QSizeF(2100, 2970), 1.5);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();

    // On paper, read back letter by letter.
    const QString paper = path(u"paper.pdf"_s);
    QFile::remove(paper);
    context().print.PrintWay = 0;
    form->ToolbarClick(u"Print"_s);
    // Neighbouring letters of one text touch a little; a letter that stands over half of another's
    // width is another text written over it.
    const QList<test::PdfWord> letters = test::pdfWords(paper);
    EXPECT_FALSE(letters.isEmpty());
    QStringList onPaper;
    for (qsizetype i = 0; i < letters.size(); ++i)
      for (qsizetype j = i + 1; j < letters.size(); ++j) {
        const test::PdfWord& a = letters[i];
        const test::PdfWord& b = letters[j];
        const double across = std::min(a.right, b.right) - std::max(a.left, b.left);
        const double down = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
        if (a.page == b.page && down > 0 && across > 0.5 * std::min(a.right - a.left, b.right - b.left))
          onPaper << u"\"%1\" at %2 over \"%3\" at %4"_s.arg(a.text).arg(a.left).arg(b.text).arg(b.left);
      }
    EXPECT_TRUE(onPaper.isEmpty()) << onPaper.join(u'\n').toStdString();
    form->close();
  }
}

// A long stored name or address stays within its place on the sticker, on every form that shows
// the sticker: it is printed smaller there rather than run over the caption and the name beside it
// or off the sheet; a short one keeps the page's size.
TEST_F(RequestFormsTest, ALongStoredNameStaysInItsPlaceOnTheSticker) {
  mainSql(u"UPDATE ZOCIM SET LNAME = 'החברה הישראלית הראשונה לאשראי ולהשקעות בנדל\"ן בע\"מ', FNAME = 'סניף המרכז"
          u" והשפלה' WHERE TIKNUM = '000123'"_s);
  mainSql(u"UPDATE HIAVIM SET LNAME = 'חברת השירותים המאוחדים לתעשייה ולמסחר בינלאומי בע\"מ', FNAME = 'מחלקת"
          u" הכספים' WHERE TIKNUM = '000123' AND NUMINTIK = '01'"_s);
  const auto room = [](RequestForm* form, const QString& name, const QString& nextCaption) {
    QLabel* label = form->Page->findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    EXPECT_NE(label, nullptr) << name.toStdString();
    if (!label) return;
    SCOPED_TRACE(form->objectName().toStdString() + " " + name.toStdString());
    const QRect r = twipsOf(label);
    EXPECT_GE(r.left(), 0);
    // The text is written whole within the label's place, smaller where it must be.
    QFont smallest = label->font();
    smallest.setPointSizeF(kSmallestPagePoints);
    EXPECT_LE(textWidthTwips(label, smallest, label->text()), r.width());
    if (nextCaption.isEmpty()) return;
    for (QLabel* other : form->Page->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (other->text() != nextCaption) continue;
      const QRect o = twipsOf(other);
      if (o.bottom() < r.top() || o.top() > r.bottom()) continue;
      EXPECT_GT(r.left(), o.right()) << "runs over \"" << nextCaption.toStdString() << "\"";
    }
  };
  RequestForm* forms[] = {open<FormTofisZoci2>(5, u"000123"_s, u"01"_s),
                          open<FormTofisTazherLamoser>(18, u"000123"_s, u"01"_s),
                          open<FormTofisMimoshKsfAtBetmishpat>(22, u"000123"_s, u"01"_s)};
  for (RequestForm* form : forms) {
    ASSERT_NE(form, nullptr);
    room(form, u"LabelZoci"_s, u"שם חייב :"_s);
    room(form, u"LabelHiav"_s, QString());
  }
  const QString pdf = printPdf(forms[0]);
  for (const QString& word : {u"לאשראי"_s, u"ולהשקעות"_s, u"והשפלה"_s, u"בינלאומי"_s, u"הכספים"_s})
    EXPECT_TRUE(pdf.contains(word)) << word.toStdString();
}

// The deliverer's affidavit writes the debtor's name and address into its running text; a long
// name or address stays in its place on the line, printed smaller there, and never runs over the
// words after it on the line nor off the sheet.
TEST_F(RequestFormsTest, TheAffidavitsLongNameAndAddressStayInTheirPlaceOnTheLine) {
  mainSql(u"UPDATE HIAVIM SET LNAME = 'חברת השירותים המאוחדים לתעשייה ולמסחר בינלאומי בע\"מ', FNAME = 'מחלקת"
          u" הכספים', STREET = 'שדרות ההסתדרות הכללית של העובדים', STNUM = '125', CITY = 'קרית מוצקין הצפונית העליונה'"
          u" WHERE TIKNUM = '000123' AND NUMINTIK = '01'"_s);
  auto* form = open<FormTofisTazherLamoser>(18, u"000123"_s, u"01"_s);
  ASSERT_NE(form, nullptr);
  for (int index : {10, 12}) {
    QLineEdit* box = form->MyText(index);
    SCOPED_TRACE(box->objectName().toStdString());
    const QRect r = twipsOf(box);
    EXPECT_GE(r.left(), 0);
    // Nothing else on the box's line stands inside it.
    for (QWidget* other : form->Page->controls()) {
      if (other == box || !other->isVisibleTo(form->Page) || tagOf(other).isEmpty()) continue;
      const QRect o = twipsOf(other);
      if (o.bottom() < r.top() + 30 || o.top() > r.bottom() - 30) continue;
      EXPECT_FALSE(o.intersects(r.adjusted(1, 0, -1, 0))) << other->objectName().toStdString();
    }
  }
  const QString pdf = printPdf(form);
  for (const QString& word : {u"בינלאומי"_s, u"הכספים"_s, u"העובדים"_s, u"מוצקין"_s})
    EXPECT_TRUE(pdf.contains(word)) << word.toStdString();
  const Recordset last = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME FROM DOCS ORDER BY REC_NO DESC"_s);
  ASSERT_FALSE(last.eof());
  EXPECT_EQ(test::pdfWordsOffTheSheet(
                context().paths.DocumentsPath + u'/' + last.text(u"TIK"_s) + u'/' + last.text(u"FILE_NAME"_s), 2100),
            QStringList());
}


// A value typed into a box grows the box leftwards only as far as the next printed text or box on
// its line, on every form: it is printed smaller there, never over its neighbour's caption or
// value (on paper and in the PDF they would stand one over the other).
TEST_F(RequestFormsTest, ATypedValueGrowsNoFurtherThanTheNextThingOnItsLine) {
  const std::function<RequestForm*()> forms[] = {
      [this] { return open<FormTofisZoci2>(5, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisPeolotKspeot>(7, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisNHM>(6, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisHiav1>(8, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisHiav2BitolIkul>(20, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisIkolKspiZoci>(21, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisMimoshKsfAtBetmishpat>(22, u"000123"_s, u"01"_s); },
      [this] { return open<FormTofisTazherLamoser>(18, u"000123"_s, u"01"_s); }};
  for (const auto& make : forms) {
    RequestForm* form = make();
    ASSERT_NE(form, nullptr);
    QStringList overlaps;
    for (QLineEdit* box : form->Page->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (!box->isVisibleTo(form->Page)) continue;
      QString value;
      while (textWidthTwips(form->Page, box->font(), value) < 3000) value += u"אבגד "_s;
      test::typeOver(box, value);
      const QRect r = twipsOf(box);
      for (QWidget* other : form->Page->controls()) {
        if (other == box || !other->isVisibleTo(form->Page) || tagOf(other).isEmpty()) continue;
        if (!qobject_cast<QLabel*>(other) && !qobject_cast<QLineEdit*>(other) && !qobject_cast<QCheckBox*>(other))
          continue;
        const QRect o = twipsOf(other);
        if (o.bottom() < r.top() + 30 || o.top() > r.bottom() - 30) continue;
        if (o.intersects(r.adjusted(1, 0, -1, 0))) overlaps << box->objectName() + u" / "_s + other->objectName();
      }
      test::typeOver(box, QString());
    }
    EXPECT_EQ(overlaps, QStringList()) << form->objectName().toStdString();
    form->close();
  }
}


}  // namespace
}  // namespace gvia
