#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>

#include "FormTest.h"
#include "PdfTools.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/print/Rtf.h"
#include "core/ui/MaskEdBox.h"
#include "forms/documents/DocumentTemplates.h"
#include "forms/documents/ui/FormFormsRTF.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Files 000201, 000202 and 000204 (no 000203), each with creditor 01 and debtor 01; 000202 has
// a second debtor. One template, "התראה.rtf".
class FormFormsRTFTest : public test::FormTest<test::OfficeTest, FormFormsRTF> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2024, 6, 9);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000201', '03'), ('000202', '03'), ('000204', '03')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) SELECT '01', '013', 'נשלחה התראה לחייב' WHERE NOT EXISTS "
            "(SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE = '013')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000201', '01', 'בנק', 'א'), "
            "('000202', '01', 'בנק', 'ב'), ('000204', '01', 'בנק', 'ד')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000201', '01', 'לוי', 'דן'), "
            "('000202', '01', 'כהן', 'רון'), ('000202', '02', 'כהן', 'גיל'), ('000204', '01', 'פרץ', 'טל')"_s);
    QTextDocument doc;
    doc.setPlainText(u"לכבוד [שם פרטי] [שם משפחה], תיק [תיק פנימי]"_s);
    QDir().mkpath(TemplatesFolder());
    saveRtfFile(QDir(TemplatesFolder()).filePath(u"התראה.rtf"_s), doc);
    defaultDialog_ = FormFormsRTF::printDialog();
    FormFormsRTF::printDialog() = [this](QPrinter& printer, QWidget*) {
      ++dialogs_;
      if (!accept_) return false;
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(path(u"out.pdf"_s));
      printer.setCopyCount(copies_);
      return true;
    };
  }
  void TearDown() override {
    FormFormsRTF::printDialog() = defaultDialog_;
    FormTest::TearDown();
  }
  void openActive() {
    open();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  }
  // Types a number into a box and leaves it, as the user does.
  void typeNumber(int box, const QString& number) {
    MaskEdBox* edit = form_->MaskEdBoxTik[box];
    edit->setFocus();
    edit->setBoxText(number);
    form_->CmdView->setFocus();
  }
  QStringList actions013() {
    QStringList out;
    const Recordset rs = Database::open(mainDb()).query(
        u"SELECT TikNum, HiavNum, NUMINTIK FROM PEOLOT WHERE CODEPEOLA = '013' ORDER BY TikNum, HiavNum"_s);
    for (const QVariantList& row : rs.rows())
      out << row[0].toString() + u'/' + row[1].toString() + u'/' + row[2].toString();
    return out;
  }

  FormFormsRTF::PrintDialog defaultDialog_;
  int dialogs_ = 0;
  bool accept_ = true;
  int copies_ = 1;
};

TEST_F(FormFormsRTFTest, PreviewFillsTheTemplateForTheTypedFile) {
  openActive();
  EXPECT_EQ(form_->ComboFilesRTF->currentText(), u"התראה.rtf"_s);
  form_->Preview();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"לא בחרת תיק!"_s);
  EXPECT_TRUE(form_->RichTextBox1->toPlainText().isEmpty());

  typeNumber(0, u"202"_s);
  EXPECT_EQ(form_->MaskEdBoxTik[0]->text(), u"000202"_s);
  EXPECT_EQ(form_->MaskEdBoxTik[1]->text(), u"000202"_s);
  EXPECT_EQ(form_->ComboHaiav->count(), 2);
  form_->ComboHaiav->setCurrentIndex(1);
  form_->Preview();
  EXPECT_EQ(form_->RichTextBox1->toPlainText(), u"לכבוד גיל כהן, תיק 000202"_s);
}

TEST_F(FormFormsRTFTest, RangePrintRecordsOneActionPerDocument) {
  openActive();
  typeNumber(0, u"201"_s);
  typeNumber(1, u"204"_s);
  form_->CheckPeolaHatraa->setChecked(true);
  copies_ = 2;
  form_->PrintRange();
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(actions013(), (QStringList{u"000201/01/00001"_s, u"000202/01/00001"_s, u"000204/01/00001"_s}));
  // Every document of the range and each of its copies reaches the file, in the range's order.
  EXPECT_EQ(test::pdfPageCount(path(u"out.pdf"_s)), 6);
  const QString text = test::pdfText(path(u"out.pdf"_s));
  for (const QString& tik : {u"000201"_s, u"000202"_s, u"000204"_s}) EXPECT_EQ(text.count(tik), 2) << tik.toStdString();
  EXPECT_LT(text.lastIndexOf(u"000201"_s), text.indexOf(u"000204"_s));

  // All debtors: one document and one action for each debtor of each file.
  form_->OptionHaiav[1]->setChecked(true);
  EXPECT_FALSE(form_->ComboHaiav->isEnabled());
  typeNumber(0, u"202"_s);
  copies_ = 1;
  form_->PrintRange();
  EXPECT_EQ(actions013(), (QStringList{u"000201/01/00001"_s, u"000202/01/00001"_s, u"000202/01/00002"_s,
                                       u"000202/02/00003"_s, u"000204/01/00001"_s}));
  EXPECT_EQ(test::pdfPageCount(path(u"out.pdf"_s)), 2);  // 000202's two debtors
  EXPECT_TRUE(test::pdfText(path(u"out.pdf"_s)).contains(u"גיל כהן"_s));
}

// Debtor 02 chosen for 000201 to 000204: 000202 has none, and the letter is addressed to the
// debtor. The range goes on past it, printing and recording the files after it, and names it
// at the end.
TEST_F(FormFormsRTFTest, RangePrintGoesOnPastAFileWithoutTheDebtorAndNamesItAtTheEnd) {
  mainSql(u"DELETE FROM HIAVIM WHERE TIKNUM = '000202' AND NUMINTIK = '02'"_s);
  mainSql(
      u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000201', '02', 'לוי', 'גל'), "
      "('000204', '02', 'פרץ', 'נוי')"_s);
  openActive();
  typeNumber(0, u"201"_s);
  typeNumber(1, u"204"_s);
  form_->ComboHaiav->setCurrentIndex(1);
  ASSERT_TRUE(form_->ComboHaiav->currentText().startsWith(u"02"_s));
  form_->CheckPeolaHatraa->click();
  form_->findChild<QAction*>(u"AllTikim"_s)->trigger();
  EXPECT_EQ(actions013(), (QStringList{u"000201/02/00001"_s, u"000204/02/00001"_s}));
  EXPECT_TRUE(test::pdfText(path(u"out.pdf"_s)).contains(u"000204"_s));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt,
            u"תיקים שלא טופלו במלואם בהדפסת הטווח:\n"
            u"תיק 000202: אין בתיק חייב מספר 02, והמסמך פונה לחייב - המסמך לא הודפס.\n"
            u"תיק 000203: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s);
}

// A letter addressed to the debtor by name is not printed for a debtor without one (stored so
// by an import, or emptied since): the range goes on past it and names it at the end.
TEST_F(FormFormsRTFTest, RangePrintPassesOverADebtorWithoutAName) {
  mainSql(u"UPDATE HIAVIM SET LNAME = NULL, FNAME = ' ' WHERE TIKNUM = '000202'"_s);
  openActive();
  typeNumber(0, u"201"_s);
  typeNumber(1, u"204"_s);
  form_->CheckPeolaHatraa->click();
  form_->PrintRange();
  EXPECT_EQ(actions013(), (QStringList{u"000201/01/00001"_s, u"000204/01/00001"_s}));
  EXPECT_FALSE(test::pdfText(path(u"out.pdf"_s)).contains(u"000202"_s));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt,
            u"תיקים שלא טופלו במלואם בהדפסת הטווח:\n"
            u"תיק 000202: לחייב מספר 01 לא נרשם שם, והמסמך פונה לחייב בשמו - המסמך לא הודפס.\n"
            u"תיק 000203: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s);
}

// A letter that names the creditor, for creditor 01 over 000201 to 000204: 000202's creditor 01
// was deleted (its creditor is 02). As with a debtor the file lacks, the letter is not printed
// with the creditor's name left blank: the range goes on past it and names it at the end; the
// preview of that file says why it fills nothing.
TEST_F(FormFormsRTFTest, ALetterNamingTheCreditorIsNotPrintedForAFileWithoutThatCreditor) {
  mainSql(u"UPDATE ZOCIM SET NUMINTIK = '02' WHERE TIKNUM = '000202'"_s);
  QTextDocument doc;
  doc.setPlainText(u"הזוכה [שם זוכה] נגד [שם משפחה], תיק [תיק פנימי]"_s);
  saveRtfFile(QDir(TemplatesFolder()).filePath(u"זוכה.rtf"_s), doc);
  openActive();
  form_->ComboFilesRTF->setCurrentIndex(form_->ComboFilesRTF->findText(u"זוכה.rtf"_s));
  typeNumber(0, u"201"_s);
  typeNumber(1, u"204"_s);
  ASSERT_TRUE(form_->ComboZoci->currentText().startsWith(u"01"_s));
  form_->CheckPeolaHatraa->click();
  form_->findChild<QAction*>(u"AllTikim"_s)->trigger();
  EXPECT_EQ(actions013(), (QStringList{u"000201/01/00001"_s, u"000204/01/00001"_s}));
  const QString text = test::pdfText(path(u"out.pdf"_s));
  EXPECT_TRUE(text.contains(u"בנק א"_s) && text.contains(u"בנק ד"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"000202"_s)) << text.toStdString();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt,
            u"תיקים שלא טופלו במלואם בהדפסת הטווח:\n"
            u"תיק 000202: אין בתיק זוכה מספר 01, והמסמך נושא את שם הזוכה - המסמך לא הודפס.\n"
            u"תיק 000203: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s);

  // The preview of 000202 itself, asked for a creditor it lacks, fills nothing and says why.
  shown_.clear();
  typeNumber(1, u"201"_s);  // the lists stay 000201's
  typeNumber(0, u"202"_s);
  form_->ComboZoci->clear();
  form_->ComboZoci->addItem(u"01-בנק א"_s);
  form_->Preview();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"בתיק 000202 אין זוכה מספר 01"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(form_->RichTextBox1->toPlainText().isEmpty());
}

// A file without debtors (000204 here) gets no document when every debtor is asked for, as it
// gets none for a chosen debtor: the range goes on and its end names the file with its reason in
// both modes, and names the number the register lacks (000203).
TEST_F(FormFormsRTFTest, ARangeNamesAFileWithoutDebtorsInBothModes) {
  openActive();
  typeNumber(0, u"201"_s);
  typeNumber(1, u"204"_s);
  // Its debtor deleted after the lists were filled (leaving the to-box fills them with its own).
  mainSql(u"DELETE FROM HIAVIM WHERE TIKNUM = '000204'"_s);
  form_->CheckPeolaHatraa->setChecked(true);
  const QString head = u"תיקים שלא טופלו במלואם בהדפסת הטווח:\n"_s;
  const QString gap = u"תיק 000203: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s;
  const struct {
    const char* mode;
    int option;
    QString says;
  } modes[] = {
      {"a chosen debtor", 0, u"תיק 000204: אין בתיק חייב מספר 01, והמסמך פונה לחייב - המסמך לא הודפס."_s},
      {"every debtor", 1, u"תיק 000204: אין בתיק חייבים, והמסמך מופק לכל חייבי התיק - המסמך לא הודפס."_s},
  };
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    shown_.clear();
    form_->OptionHaiav[m.option]->setChecked(true);
    form_->PrintRange();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].prompt, head + gap + u'\n' + m.says);
    EXPECT_FALSE(test::pdfText(path(u"out.pdf"_s)).contains(u"000204"_s));
  }
  EXPECT_EQ(actions013(), (QStringList{u"000201/01/00001"_s, u"000201/01/00002"_s, u"000202/01/00001"_s,
                                       u"000202/01/00002"_s, u"000202/02/00003"_s}));
}

// A number the register lacks (a mistyped 000209) gets no document: the preview says so by its
// number and fills nothing, and the print of the current file prints and records nothing.
TEST_F(FormFormsRTFTest, ADocumentForANumberTheRegisterLacksIsRefusedByIt) {
  QTextDocument doc;
  doc.setPlainText(u"הודעה ללקוח [שם לקוח] על תיק [תיק פנימי]"_s);
  saveRtfFile(QDir(TemplatesFolder()).filePath(u"ללקוח.rtf"_s), doc);
  openActive();
  form_->ComboFilesRTF->setCurrentIndex(form_->ComboFilesRTF->findText(u"ללקוח.rtf"_s));
  ASSERT_EQ(form_->ComboFilesRTF->currentText(), u"ללקוח.rtf"_s);
  form_->CheckPeolaHatraa->setChecked(true);
  typeNumber(0, u"209"_s);
  form_->Preview();
  EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt,
            u"תיק מספר 000209 לא קיים ; המסמך לא הופק. יש לבחור תיק קיים."_s);
  EXPECT_EQ(form_->RichTextBox1->toPlainText(), QString());
  shown_.clear();
  form_->PrintCurrentFile(false);
  EXPECT_TRUE(!shown_.empty() && shown_.front().prompt.contains(u"000209"_s));
  EXPECT_EQ(dialogs_, 0);
  EXPECT_FALSE(QFile::exists(path(u"out.pdf"_s)));
  EXPECT_EQ(actions013(), QStringList());
}

TEST_F(FormFormsRTFTest, CurrentFilePrintRecordsOnTheFileItWasFilledFor) {
  openActive();
  form_->CheckPeolaHatraa->setChecked(true);
  typeNumber(0, u"201"_s);
  form_->Preview();
  typeNumber(0, u"204"_s);  // changed after the preview
  form_->PrintCurrentFile(false);
  EXPECT_EQ(actions013(), QStringList{u"000201/01/00001"_s});
  EXPECT_TRUE(test::pdfText(path(u"out.pdf"_s)).contains(u"000201"_s));

  // A cancelled dialog prints and records nothing, and says nothing.
  accept_ = false;
  shown_.clear();
  form_->PrintCurrentFile(true);
  form_->PrintRange();
  EXPECT_EQ(actions013(), QStringList{u"000201/01/00001"_s});
  EXPECT_TRUE(shown_.empty());
}

// A template that prints the internal balance to today revalues it over days the court-interest
// table does not cover: the office is told before the document is filled, and for a range once,
// gathered over its files, before the first document is printed.
TEST_F(FormFormsRTFTest, TheBalanceToTodayTellsTheUncoveredDaysBeforeTheDocumentsOnceForARange) {
  const Database madad = Database::open(context().paths.MadadMdbPath);
  madad.exec(u"DELETE FROM AHOZIRIBIT"_s);
  madad.exec(
      u"INSERT INTO AHOZIRIBIT (FROM_DT, TO_DT, RIBIT_TSMODA, AHOZ_RIBIT_PIGOR) VALUES"
      " ('2024-01-01', '2024-12-31', 2, 4)"_s);
  for (int y : {2022, 2023, 2024})
    for (int m = 1; m <= 12; ++m)
      madad.exec(u"INSERT INTO MADADIM (YEAR, MONTH, MADAD) VALUES (?, ?, ?)"_s,
                 {QString::number(y), QString::number(m).rightJustified(2, u'0'), 100.0 + m});
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, SOGKRN, TARKEREN, SHITATHISHOV) VALUES"
      " ('000201','01',1000,'01','2023-01-01',0), ('000204','01',500,'01','2023-03-01',0)"_s);
  QTextDocument doc;
  doc.setPlainText(u"תיק [תיק פנימי] יתרה [פנ: יתרה להיום]"_s);
  saveRtfFile(QDir(TemplatesFolder()).filePath(u"יתרה.rtf"_s), doc);
  const QString uncovered = u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 01/01/2023 עד 31/12/2023"_s;
  // How many documents had been printed (their actions recorded) when each warning came.
  std::vector<qsizetype> printedBefore;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (r.prompt.contains(uncovered)) printedBefore.push_back(actions013().size());
    return int(MsgOk);
  });
  openActive();
  form_->ComboFilesRTF->setCurrentIndex(form_->ComboFilesRTF->findText(u"יתרה.rtf"_s));
  ASSERT_EQ(form_->ComboFilesRTF->currentText(), u"יתרה.rtf"_s);
  typeNumber(0, u"201"_s);
  form_->Preview();
  ASSERT_EQ(printedBefore.size(), 1u);
  EXPECT_TRUE(form_->RichTextBox1->toPlainText().startsWith(u"תיק 000201 יתרה "_s));

  typeNumber(1, u"204"_s);
  form_->CheckPeolaHatraa->setChecked(true);
  form_->PrintRange();
  EXPECT_EQ(actions013().size(), 3);
  ASSERT_EQ(printedBefore.size(), 2u);
  EXPECT_EQ(printedBefore[1], 0);
}

TEST_F(FormFormsRTFTest, WithoutTemplatesThePrintItemsSayNoneIsChosen) {
  QFile::remove(QDir(TemplatesFolder()).filePath(u"התראה.rtf"_s));
  openActive();
  EXPECT_EQ(form_->ComboFilesRTF->count(), 0);
  form_->PrintRange();
  form_->PrintCurrentFile(true);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, u"לא בחרת בשום טופס!"_s);
  EXPECT_EQ(dialogs_, 0);
}

}  // namespace
}  // namespace gvia
