#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "PdfTools.h"
#include "TestSupport.h"
#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FileLinks.h"
#include "forms/requests/RequestFormData.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/RequestForms.h"
#include "schema/builders/LocalTables.h"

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
    requestBatch() = RequestBatchState{};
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
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000007','גולן','אבי'), ('000008','ברק','דנה')"_s);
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
  const QList<int> built{0, 1, 2, 3, 5, 6, 7, 8, 12, 13, 14, 15, 18, 20, 21, 22};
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

  // A file the communication database does not know: status 0, debtor not active.
  enterFile(u"000200"_s);
  EXPECT_EQ(c->LabelStatusTik->text(), u"לא ידוע"_s);
  EXPECT_EQ(c->LabelStatusHaiav->text(), u"לא"_s);

  // A file that does not exist is refused and leaves the current file.
  enterFile(u"000999"_s);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"מספר תיק לא קיים,לא חוקי !!"_s);
  EXPECT_EQ(context().file.CurTikNum, u"000200"_s);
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
       sticker + QStringList{u"1500.5"_s, u"רמת גן"_s, u"52000"_s}},
      {6, [this] { return open<FormTofisNHM>(6, u"000123"_s, u"01"_s); }, u"בקשת זוכה לנקיטת הליכים מבצעיים"_s, 43,
       sticker + QStringList{u"1500.5"_s, u"12345678"_s}},
      {22, [this] { return open<FormTofisMimoshKsfAtBetmishpat>(22, u"000123"_s, u"01"_s); },
       u"בקשת זוכה למימוש כספים אצל הנהלת בתי המשפט"_s, 10, sticker + QStringList{u"1500.5"_s, u"12345678"_s}},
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
    for (const QString& v : {u"לוי משה"_s, u"1500.5"_s, u"12-345-67"_s, u"נימוק לתיק הראשון"_s})
      EXPECT_TRUE(first.contains(v)) << v.toStdString();
    EXPECT_EQ(crosses(first), 1);
    if (closeBetween) form->close();

    form = open<FormTofisNHM>(6, u"000200"_s, u"01"_s);
    const QString second = printPdf(form);
    for (const QString& v : {u"מזרחי יוסף"_s, u"2750"_s, u"02-54321-67-0"_s, u"חיפה"_s})
      EXPECT_TRUE(second.contains(v)) << v.toStdString();
    for (const QString& v : {u"לוי משה"_s, u"1500.5"_s, u"12-345-67"_s, u"נימוק לתיק הראשון"_s, u"01-12345-67-1"_s,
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
  requestBatch().BatchMode = -1;
  requestBatch().BatchDelaySec = 0;
  form->ToolbarClick(u"Print"_s);

  EXPECT_EQ(docs(), QStringList({u"000123|0001|בקשת זוכה לפעולות כספיות"_s, u"000123|0002|בקשת זוכה לפעולות כספיות"_s,
                                 u"000200|0001|בקשת זוכה לפעולות כספיות"_s}));
  const QString folder = context().paths.DocumentsPath;
  const QString a1 = pdfText(folder + u"/000123/0001.pdf"_s);
  const QString a2 = pdfText(folder + u"/000123/0002.pdf"_s);
  const QString b1 = pdfText(folder + u"/000200/0001.pdf"_s);
  EXPECT_TRUE(a1.contains(u"לוי משה"_s) && !a1.contains(u"כהן רינה"_s));
  EXPECT_TRUE(a2.contains(u"כהן רינה"_s) && !a2.contains(u"לוי משה"_s));
  EXPECT_TRUE(b1.contains(u"מזרחי יוסף"_s) && b1.contains(u"2750"_s) && !b1.contains(u"1500.5"_s));
  EXPECT_TRUE(a1.contains(u"1500.5"_s) && !a1.contains(u"2750"_s));
  for (const QString& t : {a1, a2, b1}) {
    EXPECT_TRUE(t.contains(u"777"_s));
    EXPECT_EQ(crosses(t), 1);
  }
  EXPECT_TRUE(shownOffers().empty());
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"הפקת הטפסים הסתיימה בהצלחה!"_s);
  EXPECT_EQ(requestBatch().BatchMode, 0);
  EXPECT_FALSE(form->ProgressBar1->isVisible());
}

// ---- Editing the page -------------------------------------------------------------------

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

}  // namespace
}  // namespace gvia
