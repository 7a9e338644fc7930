#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <vector>

#include "../../../revaluation/RevaluationFixture.h"
#include "core/data/Database.h"
#include "FormTest.h"
#include "PdfTools.h"
#include "WindowManagerDisplay.h"
#include "actions/ui/FormPeolot.h"
#include "core/data/DataAccess.h"
#include "core/input/NumberText.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/PageLayout.h"
#include "forms/execution/ui/ExecutionRequestForm.h"
#include "forms/execution/ui/FormMsira.h"
#include "forms/requests/RequestFormData.h"
#include "forms/requests/ui/FormTfasim.h"
#include "forms/requests/ui/RequestForm.h"
#include "revaluation/RevaluationCore.h"
#include "schema/builders/PrincipalTables.h"
#include "schema/builders/StarterCodes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The five execution requests of the chooser, by their number there and their name.
const std::vector<std::pair<int, QString>>& chooserRequests() {
  static const std::vector<std::pair<int, QString>> requests{{1, u"בקשה לביצוע שטר/שיק"_s},
                                                             {2, u"בקשה לביצוע פסק דין"_s},
                                                             {3, u"בקשה לביצוע פסק דין (כספי בלבד)"_s},
                                                             {14, u"בקשה לביצוע תביעה על סכום קצוב"_s},
                                                             {15, u"בקשה למימוש (משכנתא/משכון)"_s}};
  return requests;
}
using test::pdfPageCount;
using test::pdfText;

QDate d(int day, int month, int year) { return QDate(year, month, day); }

// Two files of two clients and two lawyers. File A (000100), a bills file, has three creditors
// and eight debtors stored out of order (two pages of a judgment request, three of a fixed-sum
// one), a judgment, principals of several methods on a moving index, bills and vehicles; made a
// fixed-sum file it has fixed sums, made a mortgage file a deed (makeFileAOfType). File B (000200)
// has one creditor and one debtor of its own.
class ExecutionRequestFormsTest : public test::RevaluationTest {
 protected:
  void SetUp() override {
    RevaluationTest::SetUp();
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    for (int y = 2011; y <= 2014; ++y) {
      for (int m = 1; m <= 12; ++m) madad(y, m, 100 + (y - 2011) * 12 + m * 1.3);
      courtPeriod(d(1, 1, y), d(31, 12, y), 2, 5);
    }
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return r.title == u"הוספת פעולה אוטומטית"_s ? answerAction_ : int(MsgOk);
    });
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01','קרן'), ('02','הוצאות'), ('03','שכ\"ט')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('05','ירושלים'), ('02','חיפה')"_s);
    mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12','הפועלים')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01','903','תשלום','ts'), ('01','019','בקשה','')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES"
            " ('000100','02','000045','0512345671','012345'), ('000200','02','000046','0254321675','000777')"_s);
    mainSql(
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, BANK, SNIF, HISHBON, Lisence) VALUES"
        " ('012345','גולן','אבי','12','345','111111','67890'), ('000777','ברק','דנה','12','678','222222','77777')"_s);
    for (const char* n : {"02", "03", "01"})
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000100', ?, ?, 'פרטי')"_s,
              {QString::fromLatin1(n), u"זוכהא"_s + QString::fromLatin1(n)});
    for (const char* n : {"05", "08", "01", "03", "07", "02", "06", "04"})
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000100', ?, ?, 'חייב')"_s,
              {QString::fromLatin1(n), u"חייבא"_s + QString::fromLatin1(n)});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000200','01','זוכהב')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000200','01','חייבב')"_s);
    mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Month, TARPSK) VALUES ('000100', 4512, '07', '2013-06-01')"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, AhozRibit, JoinMonths)"
            " VALUES ('000100','03','01',3000,'2012-07-01',3,4,'12'), ('000100','01','01',10000,'2012-01-01',0,NULL,NULL),"
            " ('000100','02','02',1000,'2012-01-01',0,NULL,NULL), ('000200','01','01',777,'2014-01-01',0,NULL,NULL)"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES ('000100','00001','903',1500,'2013-10-01')"_s);
    for (int i = 1; i <= 8; ++i)
      mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR) VALUES ('000100', ?, ?, ?, '2013-03-05')"_s,
              {QString::number(i).rightJustified(2, u'0'), u"ש%1"_s.arg(i), 1000.0 + i});
    for (int i = 1; i <= 5; ++i)
      mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM, TYPE) VALUES ('000100', ?, ?, 'מאזדה')"_s,
              {QString::number(i).rightJustified(2, u'0'), u"%1234567"_s.arg(i)});
    RequestForm::printDialog() = [this](QPrinter& printer, QWidget*) {
      if (!paperAccepted_) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path(u"paper.pdf"_s));
      return true;
    };
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RequestForm::printDialog() = defaultDialog_;
    setMsgInterceptor({});
    RevaluationTest::TearDown();
  }

  // File A made a file of the type as the office keeps one: its debt in the type's own table
  // alone (a bills file keeps its bills among the cheques beside its principals), with a
  // fixed-sum file's two fixed sums or a mortgage file's deed. A type past 07 reads its actions
  // from a list of its own, which holds the codes of the fixture's list.
  void makeFileAOfType(const QString& type) {
    mainSql(u"UPDATE TIKIM SET Sog_Tik = ? WHERE TikNum = '000100'"_s, {type});
    const QString own = DebtTableOf(type);
    for (const QString& table : {u"KRANOT"_s, u"CHECKS"_s, u"KRANOT_KATZOV"_s, u"MESHKNT"_s})
      if (table != own && !(table == u"CHECKS"_s && type == u"02"_s))
        mainSql(u"DELETE FROM %1 WHERE TIKNUM = '000100'"_s.arg(table));
    if (own == u"KRANOT_KATZOV"_s) {
      mainSql(u"DELETE FROM KRANOT_KATZOV WHERE TIKNUM = '000100'"_s);
      mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH) VALUES"
              " ('000100','01',5000,'2013-01-01','0'), ('000100','02',2000,'2013-06-01','1')"_s);
    }
    if (own == u"MESHKNT"_s) {
      mainSql(u"DELETE FROM MESHKNT WHERE TIKNUM = '000100'"_s);
      mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, NECHES_K) VALUES"
              " ('000100', 2, 'D-77', '2012-03-05', 1234.5, 1)"_s);
    }
    if (type.toInt() > 7)
      mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) SELECT ?, CODE, Name, Hatakh FROM SOGPEOLA s"
              " WHERE SOG_TIK = '01' AND NOT EXISTS (SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = ? AND CODE = s.CODE)"_s,
              {type, type});
  }

  // The chooser on the file, the request chosen, its parameters screen.
  FormMsira* parameters(int tofis, const QString& tik, const QString& hiav = QStringLiteral("01")) {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FormTfasim* c = formInstance<FormTfasim>();
    c->OpenFor(nullptr, tik);
    c->MaskEdBoxHiav->setBoxText(hiav);
    c->OptionTofis[tofis]->setChecked(true);
    c->CmdView->click();
    FormMsira* m = loadedForm<FormMsira>();
    EXPECT_TRUE(m && m->isVisible());
    return m;
  }
  ExecutionRequestForm* request(int tofis, const QString& tik) {
    parameters(tofis, tik)->CmdNext->click();
    return loadedFormOf(tofis);
  }
  static ExecutionRequestForm* loadedFormOf(int tofis) {
    switch (tofis) {
      case 1: return loadedForm<FormTofis_BT_SHTR>();
      case 2: return loadedForm<FormTofis_BT_PSKDIN>();
      case 3: return loadedForm<FormTofis_BT_PSKDIN_KSPI>();
      case 14: return loadedForm<FormTofis_BT_KATZOV>();
      default: return loadedForm<FormTofis_BT_MISHKON>();
    }
  }
  QStringList docs() {
    Recordset rs = OpenQuery(mainDb(), u"SELECT TIK, DOC_NUM, DOC_TEUR, FILE_NAME FROM DOCS ORDER BY REC_NO"_s);
    QStringList rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
      rows << rs.text(u"TIK"_s) + u'|' + rs.text(u"DOC_NUM"_s) + u'|' + rs.text(u"DOC_TEUR"_s);
    return rows;
  }
  QString lastPdf() {
    const Recordset last = OpenQuery(mainDb(), u"SELECT TIK, FILE_NAME FROM DOCS ORDER BY REC_NO DESC"_s);
    return last.eof() ? QString()
                      : context().paths.DocumentsPath + u'/' + last.text(u"TIK"_s) + u'/' + last.text(u"FILE_NAME"_s);
  }
  int actionQuestions() const {
    int n = 0;
    for (const MsgRequest& r : shown_) n += r.title == u"הוספת פעולה אוטומטית"_s;
    return n;
  }
  double court(double sum, const QDate& from, const QDate& to, const QDate& judgment = {}) {
    return RevalueCourtInterest(*RateBook::Current(), sum, from, to, judgment).value;
  }

  std::vector<MsgRequest> shown_;
  int answerAction_ = MsgNo;
  bool paperAccepted_ = true;
  RequestForm::PrintDialog defaultDialog_ = RequestForm::printDialog();
};

// Each request opens from the chooser through its parameters, every slot that its fill writes
// stands on its page within the sheet, and its PDF is one archived document of the Part's
// number of pages, each page with this file's execution number and the request's own sum.
TEST_F(ExecutionRequestFormsTest, EachRequestOpensThroughItsParametersAndPrintsEveryPage) {
  const struct {
    int tofis;
    const char* caption;
    int pages;
    const char* sum;  // the slot of the request's sum
  } cases[] = {{1, "בקשה לביצוע שטר", 2, "MyText(16)"},
               {2, "בקשה לביצוע פסק דין", 2, "LabelPskdin(11)"},
               {3, "בקשה לביצוע פסק דין", 2, "LabelKeren(0)"},
               {14, "בקשה לביצוע תביעה על סכום קצוב (תובענה)", 3, "LabelSchom"},
               {15, "בקשה למימוש (משכנתא/משכון)", 2, "LabelMeshknt(4)"}};
  context().print.PrintWay = 1;
  int documents = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tofis);
    if (c.tofis == 15) makeFileAOfType(u"08"_s);  // the deed is a mortgage file's
    ExecutionRequestForm* form = request(c.tofis, u"000100"_s);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(loadedForm<FormMsira>()->isVisible());
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(form->MaxPages(), c.pages);
    for (int p = 1; p <= form->MaxPages(); ++p) form->ShowPage(p);
    EXPECT_EQ(form->missingControls(), QStringList());
    for (QWidget* control : form->Page->controls()) {
      const QRect r = twipsOf(control);
      EXPECT_TRUE(r.left() >= 0 && r.right() <= form->Page->widthTwips() && r.bottom() <= form->Page->heightTwips())
          << control->objectName().toStdString() << " at " << r.left() << "," << r.top() << " " << r.width() << "x"
          << r.height();
    }
    const QString sum = form->data().fixed.textOf(QString::fromLatin1(c.sum));
    EXPECT_GT(amountFromText(sum), 0);
    form->ToolbarClick(u"Print"_s);
    ASSERT_EQ(docs().size(), ++documents);
    EXPECT_TRUE(docs().last().endsWith(QString::fromUtf8(c.caption)));
    EXPECT_EQ(pdfPageCount(lastPdf()), c.pages);
    const QStringList pages = pdfText(lastPdf()).split(u'\f');
    for (int p = 0; p < c.pages; ++p) {
      EXPECT_TRUE(pages.value(p).contains(u"05-12345-67-1"_s)) << "page " << p + 1;
      EXPECT_TRUE(pages.value(p).contains(sum)) << "page " << p + 1 << ": " << sum.toStdString();
    }
    form->close();
  }
}

// The money-only judgment to PDF: one archived document of two pages, each with this file's
// sums and its own slice of the parties; then action 019 for this file.
TEST_F(ExecutionRequestFormsTest, AJudgmentRequestIsOneArchivedDocumentWithItsSumsOnEveryPage) {
  ExecutionRequestForm* form = request(3, u"000100"_s);
  ASSERT_NE(form, nullptr);
  context().print.PrintWay = 1;
  answerAction_ = MsgYes;
  form->ToolbarClick(u"Print"_s);
  ASSERT_EQ(docs(), QStringList{u"000100|0001|בקשה לביצוע פסק דין"_s});
  const QString pdf = lastPdf();
  EXPECT_EQ(pdfPageCount(pdf), 2);
  const QStringList pages = pdfText(pdf).split(u'\f');
  ASSERT_GE(pages.size(), 2);
  const QDate j = d(1, 6, 2013), today = d(1, 6, 2014);
  const QString keren = formatNumber(court(10000, d(1, 1, 2012), today, j) +
                                         RevalueCompoundUnlinked(3000, 0.04, d(1, 7, 2012), today, 12).value,
                                     u"#,##0.00"_s);
  const QString hozaot = formatNumber(court(1000, d(1, 1, 2012), j, j), u"#,##0.00"_s);
  for (int p = 0; p < 2; ++p) {
    SCOPED_TRACE(p + 1);
    EXPECT_TRUE(pages[p].contains(keren)) << pages[p].toStdString();
    EXPECT_TRUE(pages[p].contains(hozaot));
    EXPECT_TRUE(pages[p].contains(u"05-12345-67-1"_s));
    EXPECT_TRUE(pages[p].contains(u"111111"_s));  // the lawyer's account, chosen on the parameters screen
    EXPECT_TRUE(pages[p].contains(u"גולן אבי עו\"ד"_s));
  }
  EXPECT_TRUE(pages[0].contains(u"זוכהא01"_s) && pages[0].contains(u"חייבא06"_s));
  EXPECT_FALSE(pages[0].contains(u"זוכהא03"_s) || pages[0].contains(u"חייבא07"_s));
  EXPECT_TRUE(pages[1].contains(u"זוכהא03"_s) && pages[1].contains(u"חייבא08"_s));
  EXPECT_FALSE(pages[1].contains(u"זוכהא01"_s) || pages[1].contains(u"חייבא01"_s));
  // Once, after the document; Yes opens the action of this file with code 019.
  EXPECT_EQ(actionQuestions(), 1);
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->MaskEdBoxPeolot[1]->displayText(), u"019"_s);
  EXPECT_EQ(context().print.PdfFirstPage, true);
  EXPECT_EQ(context().print.PdfMorePages, false);
}

// A request made for file A and then for file B shows nothing of A on B's pages: not its
// parties, not its lawyer's account or name, not its answers.
TEST_F(ExecutionRequestFormsTest, FileBsRequestCarriesNothingOfFileA) {
  FormMsira* m = parameters(3, u"000100"_s);
  m->OptionMsira[0]->setChecked(true);
  m->OptionAgra[0]->setChecked(true);
  m->CmdNext->click();
  ExecutionRequestForm* a = loadedForm<FormTofis_BT_PSKDIN_KSPI>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->label(u"LabelPskdin(9)"_s)->text(), u"1"_s);

  m = parameters(3, u"000200"_s);
  EXPECT_TRUE(m->OptionMsira[1]->isChecked());
  EXPECT_EQ(m->account().hishbon, u"222222"_s);
  m->CmdNext->click();
  ExecutionRequestForm* b = loadedForm<FormTofis_BT_PSKDIN_KSPI>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->data().tikNum, u"000200"_s);
  context().print.PrintWay = 1;
  b->ToolbarClick(u"Print"_s);
  const QString text = pdfText(lastPdf());
  EXPECT_EQ(docs().last().left(6), u"000200"_s);
  EXPECT_TRUE(text.contains(u"זוכהב"_s) && text.contains(u"222222"_s) && text.contains(u"ברק דנה"_s));
  EXPECT_TRUE(text.contains(u"777.00"_s));
  for (const QString& ofA : {u"זוכהא"_s, u"חייבא"_s, u"111111"_s, u"גולן"_s, u"12345-67"_s})
    EXPECT_FALSE(text.contains(ofA)) << ofA.toStdString();
  EXPECT_TRUE(b->label(u"LabelPskdin(9)"_s)->text().isEmpty());

  // Back to file A with another request: its own account again, answers as they were left for B.
  m = parameters(2, u"000100"_s);
  EXPECT_EQ(m->account().hishbon, u"111111"_s);
  EXPECT_EQ(m->MsiraAdvName(), u"גולן אבי"_s);
}

// Shown again for the same file, the parameters keep their answers and whose account was chosen,
// but take that account as the file now records it: an account the office corrected after the
// last request is not printed as it was, on the creditor's account as on the lawyer's.
TEST_F(ExecutionRequestFormsTest, TheParametersShownAgainTakeTheAccountAsItIsNow) {
  mainSql(u"UPDATE ZOCIM SET BANK = '12', SNIF = '100', HISHBON = '555501' WHERE TIKNUM = '000100'"_s);
  mainSql(u"UPDATE ZOCIM SET HISHBON = '555502' WHERE TIKNUM = '000100' AND NUMINTIK = '02'"_s);
  FormMsira* m = parameters(3, u"000100"_s);
  m->OptionMsira[0]->setChecked(true);
  QTest::mouseClick(m->OptionBankTrans[1], Qt::LeftButton);
  m->ComboZoci->setCurrentIndex(1);
  emit m->ComboZoci->activated(1);
  EXPECT_EQ(m->account().hishbon, u"555502"_s);
  m->CmdNext->click();
  ASSERT_NE(loadedForm<FormTofis_BT_PSKDIN_KSPI>(), nullptr);
  loadedForm<FormTofis_BT_PSKDIN_KSPI>()->close();

  // The second creditor's account is corrected in the file; the next request of the same file.
  mainSql(u"UPDATE ZOCIM SET HISHBON = '777702' WHERE TIKNUM = '000100' AND NUMINTIK = '02'"_s);
  m = parameters(2, u"000100"_s);
  EXPECT_TRUE(m->OptionMsira[0]->isChecked());
  EXPECT_TRUE(m->OptionBankTrans[1]->isChecked());
  EXPECT_EQ(m->ComboZoci->currentIndex(), 1);
  EXPECT_EQ(m->account().hishbon, u"777702"_s);
  EXPECT_EQ(m->LabelBank[2]->text(), u"777702"_s);
  m->CmdNext->click();
  ExecutionRequestForm* judgment = loadedForm<FormTofis_BT_PSKDIN>();
  ASSERT_NE(judgment, nullptr);
  EXPECT_EQ(judgment->label(u"LabelAdvocate(6)"_s)->text(), u"777702"_s);
  judgment->close();

  // The lawyer's account likewise.
  m = parameters(2, u"000100"_s);
  QTest::mouseClick(m->OptionBankTrans[0], Qt::LeftButton);
  m->CmdNext->click();
  mainSql(u"UPDATE ADVOCATE SET HISHBON = '333333' WHERE NUM = '012345'"_s);
  m = parameters(3, u"000100"_s);
  EXPECT_EQ(m->account().hishbon, u"333333"_s);
}

// The chooser waits while the parameters are on view and comes back when they are closed or
// the request is shown. In the bill request the caret follows every typed character to the
// end of the box; the judgment request leaves it where it was.
TEST_F(ExecutionRequestFormsTest, TheChooserWaitsForTheParametersAndTheBillBoxKeepsItsCaretAtTheEnd) {
  FormMsira* m = parameters(1, u"000100"_s);
  FormTfasim* chooser = loadedForm<FormTfasim>();
  ASSERT_NE(chooser, nullptr);
  EXPECT_FALSE(chooser->isEnabled());
  m->CmdBack->click();
  EXPECT_TRUE(chooser->isEnabled());
  parameters(1, u"000100"_s)->CmdNext->click();
  EXPECT_TRUE(chooser->isEnabled()) << "the request is on view, the chooser free again";

  auto typeInTheMiddle = [](QLineEdit* box) {
    box->setText(u"1234"_s);
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_9);
    EXPECT_EQ(box->text(), u"19234"_s);
    return box->cursorPosition();
  };
  ASSERT_NE(loadedFormOf(1), nullptr);
  EXPECT_EQ(typeInTheMiddle(loadedFormOf(1)->MyText(14)), 5);
  ExecutionRequestForm* judgment = request(2, u"000100"_s);
  ASSERT_NE(judgment, nullptr);
  EXPECT_EQ(typeInTheMiddle(judgment->MyText(14)), 2);
}

// A line typed into the judgment request's text lines is printed whole on the sheet, in the PDF
// and on paper: the box grows leftwards with the text only as far as its place on the form, and a
// longer text is printed smaller to fit there. A text that even the smallest print cannot hold is
// refused before anything is printed, naming the box and how much of it is left over.
TEST_F(ExecutionRequestFormsTest, ALongTypedLineIsPrintedWholeOrRefusedNamingItsBox) {
  ExecutionRequestForm* form = request(2, u"000100"_s);
  ASSERT_NE(form, nullptr);
  QLineEdit* box = form->MyText(0);
  const QRect place = twipsOf(box);
  const QStringList words{u"החל"_s,    u"מחודש"_s, u"ינואר"_s,  u"יחויב"_s,  u"החייב"_s, u"לשלם"_s,  u"סכום"_s,
                          u"חודשי"_s,  u"קבוע"_s,  u"בהתאם"_s, u"להחלטת"_s, u"בית"_s,   u"המשפט"_s, u"הנכבד"_s,
                          u"ובתוספת"_s, u"הפרשי"_s, u"הצמדה"_s, u"וריבית"_s, u"כחוק"_s,  u"עד"_s,    u"התשלום"_s};
  // A line a third wider than the box's place.
  QString line;
  for (int i = 0; textWidthTwips(form->Page, box->font(), line) < place.width() * 4 / 3; ++i)
    line += (line.isEmpty() ? QString() : u" "_s) + words[i % words.size()] + (i >= words.size() ? u"ים"_s : QString());
  box->setFocus();
  QTest::mouseClick(box, Qt::LeftButton);
  test::typeKeys(box, line);
  EXPECT_EQ(twipsOf(box).left(), place.left());
  EXPECT_EQ(twipsOf(box).right(), place.right());

  context().print.PrintWay = 1;
  form->ToolbarClick(u"Print"_s);
  context().print.PrintWay = 0;
  form->ToolbarClick(u"Print"_s);
  ASSERT_EQ(docs().size(), 1);
  for (const QString& file : {lastPdf(), path(u"paper.pdf"_s)}) {
    SCOPED_TRACE(file.toStdString());
    const QString text = pdfText(file);
    for (const QString& word : line.split(u' ')) EXPECT_TRUE(text.contains(word)) << word.toStdString();
    EXPECT_EQ(test::pdfWordsOffTheSheet(file, 2970), QStringList());
  }

  // Three times the place: refused, and nothing is produced.
  QFile::remove(path(u"paper.pdf"_s));
  const QString tooLong = line + u" "_s + line + u" "_s + line;
  test::typeOver(box, tooLong);
  shown_.clear();
  for (int way : {1, 0}) {
    context().print.PrintWay = way;
    form->ToolbarClick(u"Print"_s);
  }
  ASSERT_EQ(shown_.size(), 2u);
  // The box has no caption on the page: it is named by the beginning of its text.
  EXPECT_TRUE(shown_[0].prompt.startsWith(
      u"הטקסט בתיבה שמתחילה ב-\"%1…\" ארוך מהמקום שלה בדף גם באות הקטנה ביותר: "_s.arg(tooLong.left(20))))
      << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u" מתוך %1 התווים"_s.arg(tooLong.size()))) << shown_[0].prompt.toStdString();
  EXPECT_EQ(shown_[1].prompt, shown_[0].prompt);
  EXPECT_EQ(docs().size(), 1);
  EXPECT_FALSE(QFile::exists(path(u"paper.pdf"_s)));
  EXPECT_EQ(actionQuestions(), 0);  // nothing produced, no action offered
}

// A refused line names its box as the page shows it, by the caption beside it: the
// money-only judgment's general power of attorney "deposited as required at" a place, and the
// bills request's date.
TEST_F(ExecutionRequestFormsTest, ARefusedLineNamesItsBoxByItsCaption) {
  struct Case {
    int tofis;
    const char* box;
    QString caption;
  };
  const Case cases[] = {{3, "MyText(7)", u"כדין ב-"_s}, {1, "MyText(0)", u"תאריך"_s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    ExecutionRequestForm* form = request(c.tofis, u"000100"_s);
    ASSERT_NE(form, nullptr);
    auto* box = form->Page->findChild<QLineEdit*>(QString::fromLatin1(c.box));
    ASSERT_NE(box, nullptr);
    QString line;
    for (int i = 0; textWidthTwips(form->Page, box->font(), line) < twipsOf(box).width() * 4; ++i)
      line += u"לשכת ההוצאה לפועל בתל אביב יפו "_s;
    test::typeOver(box, line.trimmed());
    shown_.clear();
    context().print.PrintWay = 1;
    form->ToolbarClick(u"Print"_s);
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_[0].prompt.startsWith(u"הטקסט בתיבה שליד \"%1\" ארוך מהמקום שלה בדף"_s.arg(c.caption)))
        << shown_[0].prompt.toStdString();
    EXPECT_TRUE(docs().isEmpty());
    form->close();
  }
}

// What the user corrects on the page is printed as shown, on paper and in the PDF, whatever
// the page on view and the view's zoom.
TEST_F(ExecutionRequestFormsTest, CorrectionsPrintAlikeOnPaperAndInThePdf) {
  ExecutionRequestForm* form = request(1, u"000100"_s);
  ASSERT_NE(form, nullptr);
  form->MyText(16)->setText(u"4321.00"_s);   // the bills total, filled by the request
  form->MyText(14)->setText(u"05-99999-99-9"_s);
  form->SetZoom(50);
  form->ShowPage(2);
  context().print.PrintWay = 1;
  form->ToolbarClick(u"Print"_s);
  const QString pdf = pdfText(lastPdf());
  context().print.PrintWay = 0;
  form->ToolbarClick(u"Print"_s);
  const QString paper = pdfText(path(u"paper.pdf"_s));
  for (const QString* text : {&pdf, &paper}) {
    EXPECT_TRUE(text->contains(u"4321.00"_s));
    EXPECT_TRUE(text->contains(u"05-99999-99-9"_s));
    EXPECT_EQ(text->count(u"05-99999-99-9"_s), 2);  // on both pages
    EXPECT_TRUE(text->contains(u"ש8"_s));           // the eighth bill, on page 2
  }
  EXPECT_EQ(pdfPageCount(path(u"paper.pdf"_s)), 2);
  EXPECT_DOUBLE_EQ(form->Page->zoom(), 0.5);
  EXPECT_EQ(form->MyText(16)->text(), u"4321.00"_s);
}

// A name corrected on a page is printed on that page, on paper and in the PDF, though every page
// is filled from the file again as it is drawn; the other page keeps its own name.
TEST_F(ExecutionRequestFormsTest, ANameCorrectedOnAPageIsPrintedOnThatPage) {
  ExecutionRequestForm* form = request(1, u"000100"_s);
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(form->MaxPages(), 2);
  form->ShowPage(1);
  form->MyText(5)->setText(u"ישראלוביץ"_s);
  form->ShowPage(2);
  context().print.PrintWay = 1;
  form->ToolbarClick(u"Print"_s);
  const QString pdf = pdfText(lastPdf());
  context().print.PrintWay = 0;
  form->ToolbarClick(u"Print"_s);
  const QString paper = pdfText(path(u"paper.pdf"_s));
  for (const QString* text : {&pdf, &paper}) EXPECT_EQ(text->count(u"ישראלוביץ"_s), 1) << text->toStdString();
  form->ShowPage(1);
  EXPECT_EQ(form->MyText(5)->text(), u"ישראלוביץ"_s);
}

// Nothing produced, nothing offered: an unknown print mode, a cancelled dialog, a request
// without parties; a request that cannot be computed is not shown at all.
TEST_F(ExecutionRequestFormsTest, NoActionIsOfferedWhenNothingWasProduced) {
  makeFileAOfType(u"08"_s);
  ExecutionRequestForm* form = request(15, u"000100"_s);
  ASSERT_NE(form, nullptr);
  context().print.PrintWay = 2;
  form->ToolbarClick(u"Print"_s);
  context().print.PrintWay = 0;
  paperAccepted_ = false;
  form->ToolbarClick(u"Print"_s);
  EXPECT_EQ(actionQuestions(), 0);
  EXPECT_TRUE(docs().isEmpty());

  // A file without parties gets no request at all (ARequestNamingNoCreditorOrNoDebtorIsRefusedByFileAndTab).
  mainSql(u"DELETE FROM ZOCIM WHERE TIKNUM = '000200'; "_s);
  mainSql(u"DELETE FROM HIAVIM WHERE TIKNUM = '000200'"_s);
  parameters(15, u"000200"_s, u"00"_s)->CmdNext->click();
  EXPECT_EQ(loadedForm<FormTofis_BT_MISHKON>(), nullptr);
  EXPECT_EQ(actionQuestions(), 0);
  EXPECT_TRUE(docs().isEmpty());
  loadedForm<FormMsira>()->close();
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000200','01','זוכהב')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000200','01','חייבב')"_s);
  context().print.PrintWay = 1;

  // The fixed-sum request claims the principal of a fixed-sum file's own table.
  makeFileAOfType(u"07"_s);
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH, AhozRibit, JoinMonths)"
          " VALUES ('000100','03',100,'2013-01-01','3',4,'0')"_s);
  shown_.clear();
  parameters(14, u"000100"_s)->CmdNext->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"מספר 03"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(loadedForm<FormTofis_BT_KATZOV>(), nullptr);
  EXPECT_TRUE(loadedForm<FormMsira>()->isVisible());

  // A bank file's debts have no rule on the money-only judgment request: refused, nothing shown.
  mainSql(u"UPDATE TIKIM SET Sog_Tik = '77' WHERE TikNum = '000200'"_s);
  loadedForm<FormMsira>()->close();
  shown_.clear();
  parameters(3, u"000200"_s, u"00"_s)->CmdNext->click();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"תיק בנק"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(loadedForm<FormTofis_BT_PSKDIN_KSPI>(), nullptr);
  EXPECT_TRUE(docs().isEmpty());
}

// Every request is filed by the file's creditors against its debtors, each named on its page. For
// a file without a creditor, without a debtor, or with a debtor stored without a name, each of the
// five requests is refused at the parameters' "next", naming the file and the tab to fill; no
// request is shown, nothing printed or archived, no action offered.
TEST_F(ExecutionRequestFormsTest, ARequestNamingNoCreditorOrNoDebtorIsRefusedByFileAndTab) {
  // File A's deed, for the realisation request; its type keeps its debt elsewhere.
  allowInData(test::DataRule::PrincipalTable, "file 000100 holds a deed beside its principals, for every request");
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, NECHES_K) VALUES"
          " ('000100', 2, 'D-77', '2012-03-05', 1234.5, 1)"_s);
  const auto restoreParties = [this] {
    mainSql(u"DELETE FROM ZOCIM WHERE TIKNUM = '000100'"_s);
    mainSql(u"DELETE FROM HIAVIM WHERE TIKNUM = '000100'"_s);
    for (const char* n : {"01", "02", "03"})
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000100', ?, ?, 'פרטי')"_s,
              {QString::fromLatin1(n), u"זוכהא"_s + QString::fromLatin1(n)});
    for (int n = 1; n <= 8; ++n)
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000100', ?, ?, 'חייב')"_s,
              {u"0%1"_s.arg(n), u"חייבא0%1"_s.arg(n)});
  };
  const struct {
    const char* name;
    const char* change;
    const char* hiav;  // the debtor chosen in the chooser
    QString says;
  } cases[] = {
      {"no creditor", "DELETE FROM ZOCIM WHERE TIKNUM = '000100'", "01",
       u"בתיק 000100 לא נרשם זוכה, ולכן לא הופקה %1: הבקשה מוגשת בשם הזוכים. יש לקלוט את הזוכה בלשונית "
       u"\"זוכים\" של התיק."_s},
      {"no debtor", "DELETE FROM HIAVIM WHERE TIKNUM = '000100'", "00",
       u"בתיק 000100 לא נרשם חייב, ולכן לא הופקה %1: הבקשה מוגשת נגד החייבים. יש לקלוט את החייב בלשונית "
       u"\"חייבים\" של התיק."_s},
      {"a debtor without a name",
       "UPDATE HIAVIM SET LNAME = ' ', FNAME = NULL WHERE TIKNUM = '000100' AND NUMINTIK = '04'", "01",
       u"לחייב מספר 04 בתיק 000100 לא נרשם שם, ולכן לא הופקה %1: הבקשה מוגשת נגד החייבים. יש להשלים את "
       u"שמו וכתובתו בלשונית \"חייבים\" של התיק."_s},
  };
  const auto& requests = chooserRequests();
  context().print.PrintWay = 1;
  answerAction_ = MsgYes;
  for (const auto& c : cases) {
    restoreParties();
    mainSql(QString::fromLatin1(c.change));
    for (const auto& [tofis, name] : requests) {
      SCOPED_TRACE(std::string(c.name) + ", request " + std::to_string(tofis));
      shown_.clear();
      parameters(tofis, u"000100"_s, QString::fromLatin1(c.hiav))->CmdNext->click();
      // Should a request stand, it is printed as the office would print it.
      if (ExecutionRequestForm* form = loadedFormOf(tofis); form && form->isVisible()) {
        form->ToolbarClick(u"Print"_s);
        if (FormPeolot* action = loadedForm<FormPeolot>()) action->close();
        form->close();
      }
      EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt, c.says.arg(name));
      EXPECT_EQ(docs(), QStringList());
      EXPECT_EQ(actionQuestions(), 0);
      EXPECT_TRUE(loadedForm<FormMsira>()->isVisible());
      loadedForm<FormMsira>()->close();
    }
  }
  // With its parties back, the file's requests are made.
  restoreParties();
  ExecutionRequestForm* form = request(2, u"000100"_s);
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
}

// Every request is filed under its lawyer's bar licence ("מס' רשיון עו\"ד"): a file whose lawyer
// keeps none, whose lawyer the lawyers list lacks, or that names none in an office whose data
// names none, is refused before anything is produced, naming the lawyer and the lawyers window
// ("עורכי דין") or the file's lawyer box. The office's lawyer whose row keeps none files under
// the office's licence.
TEST_F(ExecutionRequestFormsTest, ARequestWhoseLawyerHasNoLicenceIsRefusedNamingHim) {
  allowInData(test::DataRule::PrincipalTable,
              "file 000100 holds a deed beside its principals, for every request");
  mainSql(
      u"INSERT INTO MESHKNT (TIKNUM, SHTAR_K, SHTAR_NUM, SHTAR_DT, SHTAR_HOV, NECHES_K) VALUES"
      " ('000100', 2, 'D-77', '2012-03-05', 1234.5, 1)"_s);
  const QString notMade = u"לא הופקה %1: הבקשה נושאת את מס' הרשיון של עורך הדין"_s;
  const struct {
    const char* name;
    QStringList change;
    QString says;         // empty: the request is made
    const char* licence;  // the licence it prints
  } cases[] = {
      {"the file's lawyer keeps no licence",
       {u"UPDATE ADVOCATE SET Lisence = NULL WHERE NUM = '012345'"_s},
       u"לעורך הדין גולן אבי (מס' 012345) של תיק 000100 לא נרשם מס' רשיון, ולכן "_s + notMade +
           u". יש לרשום את מס' הרשיון שלו בחלון \"עורכי דין\"."_s,
       ""},
      {"a file naming no lawyer in an office whose data names none",
       {u"UPDATE TIKIM SET AodNum = NULL WHERE TikNum = '000100'"_s},
       u"לתיק 000100 לא נרשם עורך דין, ואין ברשימת עורכי הדין עורך דין של המשרד, ולכן "_s + notMade +
           u". יש לתת לתיק עורך דין בשדה \"קוד עו\"ד\" של התיק."_s,
       ""},
      {"a file naming a lawyer the list lacks",
       {u"UPDATE TIKIM SET AodNum = '000555' WHERE TikNum = '000100'"_s},
       u"עורך הדין 000555 של תיק 000100 אינו ברשימת עורכי הדין, ולכן "_s + notMade +
           u". יש לתת לתיק עורך דין קיים בשדה \"קוד עו\"ד\" של התיק."_s,
       ""},
      {"the office's lawyer keeping no licence of his own",
       {u"UPDATE TIKIM SET AodNum = NULL WHERE TikNum = '000100'"_s,
        u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s,
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('054321','לוי','דנה')"_s},
       QString(),
       "54321"},
  };
  const auto& requests = chooserRequests();
  context().print.PrintWay = 1;
  answerAction_ = MsgYes;
  for (const auto& c : cases) {
    mainSql(u"UPDATE TIKIM SET AodNum = '012345' WHERE TikNum = '000100'"_s);
    mainSql(u"UPDATE ADVOCATE SET Lisence = '67890' WHERE NUM = '012345'"_s);
    mainSql(u"DELETE FROM ADVOCATE WHERE NUM = '054321'"_s);
    mainSql(u"DELETE FROM INFORM"_s);
    for (const QString& sql : c.change) mainSql(sql);
    for (const auto& [tofis, name] : requests) {
      SCOPED_TRACE(std::string(c.name) + ", request " + std::to_string(tofis));
      shown_.clear();
      const int before = int(docs().size());
      parameters(tofis, u"000100"_s)->CmdNext->click();
      ExecutionRequestForm* form = loadedFormOf(tofis);
      if (c.says.isEmpty()) {
        ASSERT_TRUE(form && form->isVisible());
        EXPECT_EQ(form->label(u"LabelAdvocate(0)"_s)->text(), QString::fromLatin1(c.licence));
        form->close();
        continue;
      }
      // Should a request stand, it is printed as the office would print it.
      if (form && form->isVisible()) {
        form->ToolbarClick(u"Print"_s);
        if (FormPeolot* action = loadedForm<FormPeolot>()) action->close();
        form->close();
      }
      EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt, c.says.arg(name));
      EXPECT_EQ(int(docs().size()), before);
      EXPECT_EQ(actionQuestions(), 0);
      EXPECT_TRUE(loadedForm<FormMsira>()->isVisible());
      loadedForm<FormMsira>()->close();
    }
  }
}

// The realisation request realises the file's deed: a file without one is refused, naming the
// file and its deed window, before a request naming no deed, date, balance or asset is printed
// and recorded.
TEST_F(ExecutionRequestFormsTest, ARealisationRequestForAFileWithoutADeedIsRefused) {
  makeFileAOfType(u"08"_s);
  mainSql(u"DELETE FROM MESHKNT WHERE TIKNUM = '000100'"_s);
  context().print.PrintWay = 1;
  answerAction_ = MsgYes;
  parameters(15, u"000100"_s)->CmdNext->click();
  if (ExecutionRequestForm* form = loadedFormOf(15); form && form->isVisible()) form->ToolbarClick(u"Print"_s);
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.front().prompt,
            u"לתיק 000100 לא נרשם שטר משכנתא/משכון, ולכן לא הופקה בקשה למימוש (משכנתא/משכון): הבקשה מציינת את "
            u"השטר, תאריכו, יתרת החוב והנכס. יש לרשום את פרטי השטר בחלון \"תיק משכנתא - עדכון פרטי השטר\" "
            u"של התיק."_s);
  EXPECT_EQ(docs(), QStringList());
  EXPECT_EQ(actionQuestions(), 0);
}

// A request that states a claimed sum claims a debt: the bills, the money-only judgment and the
// fixed-sum requests of a file that owes nothing, or whose rows come to a credit, are refused at
// the parameters' "next", naming the file and the sum it would claim; no request is shown,
// nothing printed or archived, no action offered or recorded.
TEST_F(ExecutionRequestFormsTest, NoRequestClaimsADebtOfNothingOrBelowIt) {
  const struct {
    int tofis;
    const char* tik;
    const char* type;
    const char* credit;  // a row that comes to -500.00
  } requests[] = {{1, "000601", "01",
                   "INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR) VALUES ('000601','01','ש1',-500,"
                   "'2014-06-01')"},
                  {3, "000603", "03",
                   "INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
                   " ('000603','01','01',-500,'2014-06-01',0)"},
                  {14, "000607", "07",
                   "INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM, KERENDATE, SHITAHISH) VALUES"
                   " ('000607','01',-500,'2014-06-01','0')"}};
  context().print.PrintWay = 1;
  answerAction_ = MsgYes;
  for (const auto& r : requests) {
    const QString tik = QString::fromLatin1(r.tik);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum) VALUES (?, ?, '000045', '012345')"_s,
            {tik, QString::fromLatin1(r.type)});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'זוכה')"_s, {tik});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'חייב')"_s, {tik});
    for (const char* balance : {"0.00", "-500.00"}) {
      SCOPED_TRACE(std::string(r.tik) + " at " + balance);
      if (QString::fromLatin1(balance) != u"0.00"_s) mainSql(QString::fromLatin1(r.credit));
      shown_.clear();
      parameters(r.tofis, tik)->CmdNext->click();
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_[0].prompt.contains(u"בתיק "_s + tik + u" אין חוב לתבוע"_s)) << shown_[0].prompt.toStdString();
      EXPECT_TRUE(shown_[0].prompt.contains(QString::fromLatin1(balance) + u" ש\"ח"_s))
          << shown_[0].prompt.toStdString();
      ExecutionRequestForm* form = loadedFormOf(r.tofis);
      EXPECT_TRUE(!form || !form->isVisible());
      EXPECT_TRUE(loadedForm<FormMsira>()->isVisible());
      loadedForm<FormMsira>()->close();
    }
  }
  EXPECT_EQ(actionQuestions(), 0);
  EXPECT_TRUE(docs().isEmpty());
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT COUNT(*) AS N FROM PEOLOT WHERE CODEPEOLA = '019'"_s).toInt(u"N"_s), 0);
}

// The mortgage request offers its action with the deed's balance; the fixed-sum request is
// archived under its own name.
TEST_F(ExecutionRequestFormsTest, TheActionCarriesTheRequestsOwnSumAndName) {
  answerAction_ = MsgYes;
  context().print.PrintWay = 1;
  makeFileAOfType(u"08"_s);
  ExecutionRequestForm* form = request(15, u"000100"_s);
  form->ToolbarClick(u"Print"_s);
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(typedValue(action->MyText[0]->text()), 1234.5);
  action->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  makeFileAOfType(u"07"_s);
  form = request(14, u"000100"_s);
  answerAction_ = MsgNo;
  form->ToolbarClick(u"Print"_s);
  EXPECT_EQ(docs().last(), u"000100|0002|בקשה לביצוע תביעה על סכום קצוב (תובענה)"_s);
  const QString text = pdfText(lastPdf());
  const double claim = court(5000, d(1, 1, 2013), d(1, 6, 2014)) +
                       RevalueDelayedWages(*RateBook::Current(), 2000, d(1, 6, 2013), d(1, 6, 2014)).value;
  EXPECT_TRUE(text.contains(formatNumber(claim, u"#,##0.00"_s)));
  EXPECT_EQ(pdfPageCount(lastPdf()), 3);
}

// Under a window manager, with a new office's action codes: the actions window that a request's
// automatic action opens shows its code 019 with the code's name beside it, on a judgment file
// (type 03) and on a fixed-sum file (type 07), though it is filled before it is the active
// window.
TEST_F(ExecutionRequestFormsTest, TheAutomaticActionShowsItsCodesNameUnderAWindowManager) {
  if (test::WindowManagerDisplay::ranCurrentTestOnIt()) return;
  mainSql(u"DELETE FROM SOGPEOLA WHERE CODE = '019'"_s);
  FillStarterCodes(context().paths.MainMdbPath);
  context().print.PrintWay = 1;
  answerAction_ = MsgYes;
  for (const auto& [type, tofis] : {std::pair{u"03"_s, 3}, std::pair{u"07"_s, 14}}) {
    SCOPED_TRACE(type.toStdString());
    makeFileAOfType(type);
    ExecutionRequestForm* form = request(tofis, u"000100"_s);
    ASSERT_NE(form, nullptr);
    form->ToolbarClick(u"Print"_s);
    QPointer<FormPeolot> action = loadedForm<FormPeolot>();
    ASSERT_TRUE(action && action->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(action));
    QTest::qWait(200);
    EXPECT_EQ(action->MaskEdBoxPeolot[1]->displayText(), u"019"_s);
    EXPECT_EQ(action->LabelPeolaName->text(), u"הוגשה בקשה ללשכת ההוצל\"פ"_s);
    action->close();
    form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The bill request's sum box is read by the one rule of typed numbers: a sum that breaks it is
// refused before anything is produced; one pasted with direction marks is the action's sum.
TEST_F(ExecutionRequestFormsTest, TheBillRequestsSumIsReadByTheOneRuleBeforeAnythingIsProduced) {
  answerAction_ = MsgYes;
  context().print.PrintWay = 1;
  ExecutionRequestForm* form = request(1, u"000100"_s);
  ASSERT_NE(form, nullptr);
  const struct {
    const char* typed;
    QString refusal;  // a part of it
  } refused[] = {{"1,5", u"נקודה עשרונית"_s}, {"1e3", u"אינו מספר"_s}, {"1234567890123456.78", u"15 ספרות"_s}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    form->MyText(16)->setText(QString::fromUtf8(c.typed));
    form->ToolbarClick(u"Print"_s);
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.refusal)) << shown_.back().prompt.toStdString();
    EXPECT_TRUE(docs().isEmpty());
    EXPECT_EQ(actionQuestions(), 0);
  }
  form->MyText(16)->setText(u"\u200F4,321.50\u200F"_s);
  form->ToolbarClick(u"Print"_s);
  EXPECT_EQ(docs().size(), 1);
  FormPeolot* action = loadedForm<FormPeolot>();
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(readNumber(action->MyText[0]->text()).value, std::optional<double>(4321.5));
}

// The money can go to a creditor's or a debtor's account; the signature stays the lawyer's.
TEST_F(ExecutionRequestFormsTest, TheAccountOfACreditorOrADebtor) {
  mainSql(u"UPDATE ZOCIM SET BANK = '12', SNIF = '901', HISHBON = '333333' WHERE TIKNUM = '000100' AND NUMINTIK = '02'"_s);
  FormMsira* m = parameters(1, u"000100"_s);
  EXPECT_EQ(m->LabelBank[0]->text(), u"12 - הפועלים"_s);
  m->OptionBankTrans[1]->click();
  ASSERT_EQ(m->ComboZoci->count(), 3);
  EXPECT_EQ(m->ComboZoci->itemText(0), u"01-זוכהא01 פרטי"_s);
  EXPECT_TRUE(m->LabelBank[2]->text().isEmpty());  // the first creditor has no account
  m->ComboZoci->setCurrentIndex(1);
  emit m->ComboZoci->activated(1);
  EXPECT_EQ(m->LabelBank[2]->text(), u"333333"_s);
  m->OptionHelol[1]->setChecked(true);
  m->CmdNext->click();
  ExecutionRequestForm* form = loadedForm<FormTofis_BT_SHTR>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->label(u"LabelAdvocate(6)"_s)->text(), u"333333"_s);
  EXPECT_EQ(form->label(u"LabelAdvSign(1)"_s)->text(), u"גולן אבי עו\"ד"_s);
  EXPECT_FALSE(form->MyCheck(9)->isChecked());
  // A page switch keeps the answers and the account.
  form->ShowPage(2);
  EXPECT_EQ(form->label(u"LabelAdvocate(6)"_s)->text(), u"333333"_s);
}

}  // namespace
}  // namespace gvia
