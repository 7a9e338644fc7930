#include <gtest/gtest.h>

#include <QDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "TestSupport.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "core/print/Rtf.h"
#include "forms/documents/DocumentTemplates.h"
#include "revaluation/FileBalance.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Three files of one client: 000101 (type 03) with two debtors, an execution-office file and
// a lawyer stored with a short number; 000102 (type 01, cheques) with one debtor; 000104
// (type 07). No file 000103.
class DocumentTemplatesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2024, 3, 15);
    mainSql(
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TikHozlp, AodNum) VALUES "
        "('000101', '03', '000007', '1234567890', '12'), ('000102', '01', '000008', '', ''), "
        "('000104', '07', '', NULL, NULL)"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, FNAME, LNAME) VALUES ('000007', 'דוד', 'כהן'), ('000008', '', 'בנק')"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, FNAME, LNAME) VALUES ('000012', 'רות', 'לוי')"_s);
    mainSql(
        u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000101', '01', 'ישראלי', 'אבי'), "
        "('000101', '02', 'שני', 'זוכה'), ('000102', '01', 'בנק', 'הפועלים')"_s);
    mainSql(
        u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME, Id, TEL3, STREET, STNUM, CITY, MIKUD) VALUES "
        "('000101', '02', 'מזרחי', 'שרה', '022222222', '03-5555555', 'הרצל', '5', 'חיפה', '3100000'), "
        "('000101', '01', 'פרץ', 'יוסי', '011111111', '0', 'בלפור', '', 'תל אביב', '6100000'), "
        "('000102', '01', 'גבאי', 'משה', '033333333', '', '', '', '', '')"_s);
    // Principal sums in every table, so that the table chosen by the file's type shows: file
    // 000101 holds a cheque and a general principal the office would never store for its type.
    allowInData(test::DataRule::PrincipalTable,
                "file 000101 holds principals in tables other than its type's, for a reader of the wrong table to sum");
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000101', '01', 1000), ('000101', '02', 250.5)"_s);
    mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM) VALUES ('000102', '01', 700), ('000101', '01', 9)"_s);
    mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM) VALUES ('000104', '01', 40)"_s);
    mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM) VALUES ('000101', '01', 5)"_s);
    // Expenses count by their code's class, payments do not.
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000101', '00001', '086', 100), "
        "('000101', '00002', '086', 20.25), ('000101', '00003', '080', 999)"_s);
    // Expenses are the actions of the expenses class, whatever their code.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, HOVA_ZCOT, Hatakh) VALUES ('01', '086', 'הוצאות', 'ח', 'hz'), "
        "('01', '080', 'תשלום', 'ז', 'ts'), ('77', '313', 'הוצאות בנק', 'ח', 'hz'), ('77', '086', 'אחר', 'ח', 'ag')"_s);
  }

  // A template holding each text as a paragraph of its own, saved as RTF in the templates folder.
  QString writeTemplate(const QString& name, const QStringList& paragraphs) {
    QTextDocument doc;
    doc.setPlainText(paragraphs.join(u'\n'));
    QDir().mkpath(TemplatesFolder());
    const QString file = QDir(TemplatesFolder()).filePath(name);
    saveRtfFile(file, doc);
    return file;
  }

  // The filled document written as RTF and read back, paragraph by paragraph.
  QStringList filledText(const QString& templateFile, const FillRequest& request) {
    QTextDocument doc;
    FillRtf(&doc, templateFile, request);
    QTextDocument back;
    readRtf(writeRtf(doc), &back);
    return back.toPlainText().split(u'\n');
  }
};

TEST_F(DocumentTemplatesTest, FillsEveryPlaceholderFromTheFile) {
  const QString file = writeTemplate(u"all.rtf"_s, TemplatePlaceholders());
  const QStringList lines = filledText(file, {u"000101"_s, u"01"_s, u"02"_s});
  const QStringList expected{
      u"000101"_s,
      u"1234567890"_s,
      u"דוד כהן"_s,
      u"שני זוכה"_s,
      u"פרץ"_s,
      u"יוסי"_s,
      u"011111111"_s,
      QString(),  // the third telephone holds the number 0
      u"בלפור  תל אביב 6100000"_s,
      u"רות לוי"_s,
      QString(),  // the execution-office file has no account movements
      u"15/03/2024"_s,
      u"1,250.50"_s,
      u"120.25"_s,
      u"1,370.75"_s,
      Get_YetraTik(u"000101"_s, u"03"_s, true),
  };
  ASSERT_EQ(lines.size(), expected.size());
  for (int i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << TemplatePlaceholders()[i].toStdString();
}

TEST_F(DocumentTemplatesTest, PrincipalTotalsComeFromTheTableOfTheFileType) {
  const QString file = writeTemplate(u"sum.rtf"_s, {u"[פנ: סכום קרנות]"_s});
  const struct {
    const char* name;
    QString tik;
    QString total;
  } cases[] = {
      {"type 03 totals KRANOT", u"000101"_s, u"1,250.50"_s},
      {"type 01 totals CHECKS", u"000102"_s, u"700.00"_s},
      {"type 07 totals KRANOT_KATZOV", u"000104"_s, u"40.00"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(filledText(file, {c.tik, u"01"_s, u"01"_s}).first(), c.total) << c.name;
}

// The sums a template prints are in the one money format the card shows: two decimals, thousands
// apart, the balance to today as well.
TEST_F(DocumentTemplatesTest, SumsArePrintedInTheMoneyFormat) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000105', '03')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000105', '01', 1800.5)"_s);
  const QString file = writeTemplate(u"money.rtf"_s, {u"[פנ: סכום קרנות]"_s, u"[פנ: יתרה להיום]"_s});
  EXPECT_EQ(filledText(file, {u"000105"_s, u"01"_s, u"01"_s}), (QStringList{u"1,800.50"_s, u"1,800.50"_s}));
}

// A bank file records its expenses as 313: they are counted by their class, and an 086 of another
// class there is not an expense.
TEST_F(DocumentTemplatesTest, ExpensesAreCountedByTheirClass) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000177', '77')"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000177', '00001', '313', 80), "
      "('000177', '00002', '313', 15.5), ('000177', '00003', '086', 40)"_s);
  const QString file = writeTemplate(u"hozaot.rtf"_s, {u"[פנ: סכום הוצאות]"_s});
  EXPECT_EQ(filledText(file, {u"000177"_s, u"01"_s, u"01"_s}), QStringList{u"95.50"_s});
}

// A document is made only for a file the register holds: a mistyped number is refused by its
// number, the document left empty, whatever the template names; one that names the client is
// refused for a file without one.
TEST_F(DocumentTemplatesTest, ADocumentForANumberTheRegisterLacksOrNamingNoClientOrLawyerIsRefused) {
  // Every placeholder but the debtor's and the creditor's: a document that names neither party.
  QStringList placeholders = TemplatePlaceholders();
  for (Placeholder p : {Placeholder::HaiavAddress, Placeholder::HiavTel3, Placeholder::HaiavId,
                        Placeholder::HaiavFname, Placeholder::HaiavLname, Placeholder::ZociName})
    placeholders.removeAt(int(p));
  const QString all = writeTemplate(u"none.rtf"_s, placeholders);
  const QString date = writeTemplate(u"date.rtf"_s, {u"הודעה ללקוח [שם לקוח] על תיק [תיק פנימי] [תאריך היום]"_s});
  const QString plain = writeTemplate(u"plain.rtf"_s, {u"תיק [תיק פנימי] [תאריך היום]"_s});
  const QString signed_ = writeTemplate(u"signed.rtf"_s, {u"תיק [תיק פנימי]"_s, u"[שם עוד], עו\"ד"_s});
  // A file whose lawyer no lawyer row holds.
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, AodNum) VALUES ('000106', '03', '000007', '000099')"_s);
  const struct {
    const char* name;
    QString file;
    QString tik;
    QString says;
  } refused[] = {
      {"a missing number", all, u"000103"_s, u"תיק מספר 000103 לא קיים ; המסמך לא הופק. יש לבחור תיק קיים."_s},
      {"a missing number, a template of the date alone", plain, u"000209"_s,
       u"תיק מספר 000209 לא קיים ; המסמך לא הופק. יש לבחור תיק קיים."_s},
      {"a file without a client", date, u"000104"_s,
       u"לתיק 000104 לא נרשם לקוח, והמסמך נושא את שם הלקוח: המסמך לא הופק. יש לבחור את הלקוח בשדה \"קוד "
       u"לקוח\" של התיק."_s},
      {"a file whose lawyer has no row", signed_, u"000106"_s,
       u"לעורך הדין של תיק 000106 אין שם ברשימת עורכי הדין (או שאינו ברשימה), והמסמך נושא את שם עורך הדין: "
       u"המסמך לא הופק. יש לתת לתיק עורך דין קיים, או להוסיף את עורך הדין של המשרד בחלון עורכי הדין."_s},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.name);
    QTextDocument doc;
    try {
      FillRtf(&doc, c.file, {c.tik, u"01"_s, u"01"_s});
      ADD_FAILURE() << "filled: " << doc.toPlainText().toStdString();
    } catch (const GviaError& e) {
      EXPECT_EQ(e.description(), c.says);
    }
    EXPECT_TRUE(doc.isEmpty());
  }
  EXPECT_EQ(filledText(plain, {u"000104"_s, u"01"_s, u"01"_s}), QStringList{u"תיק 000104 15/03/2024"_s});
  // A client whose first name is empty keeps the blank before the last name.
  EXPECT_EQ(filledText(all, {u"000102"_s, u"01"_s, u"01"_s})[2], u" בנק"_s);
}

// A document that names the debtor is never made for a debtor the file lacks: refused, empty.
TEST_F(DocumentTemplatesTest, ADocumentToADebtorTheFileLacksIsRefused) {
  const QString file =
      writeTemplate(u"letter.rtf"_s, {u"לכבוד"_s, u"[שם משפחה] [שם פרטי]"_s, u"[כתובת חייב]"_s});
  const struct {
    const char* tik;
    const char* hiav;
  } cases[] = {{"000101", "03"}, {"000101", "00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hiav);
    QTextDocument doc;
    try {
      FillRtf(&doc, file, {QString::fromLatin1(c.tik), QString::fromLatin1(c.hiav), u"01"_s});
      ADD_FAILURE() << "a document without its addressee";
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(u"אין חייב מספר "_s + QString::fromLatin1(c.hiav)))
          << e.description().toStdString();
    }
    EXPECT_TRUE(doc.isEmpty());
  }
  EXPECT_EQ(filledText(file, {u"000101"_s, u"02"_s, u"01"_s}).value(1), u"מזרחי שרה"_s);
}

TEST_F(DocumentTemplatesTest, ReplacesEveryOccurrenceKeepsFormatAndNeverRefillsAValue) {
  // The client's name holds placeholder texts: they stay as they are, the fill ends.
  mainSql(u"UPDATE LAKOH SET FNAME = '[שם לקוח]', LNAME = '[שם זוכה]' WHERE NUM = '000007'"_s);
  QTextDocument doc;
  QTextCursor cursor(&doc);
  cursor.insertText(u"א [שם לקוח] ב "_s);
  QTextCharFormat bold;
  bold.setFontWeight(QFont::Bold);
  cursor.insertText(u"[שם זוכה]"_s, bold);
  cursor.insertText(u" ל[שם זוכה], [שם זוכה]ים [פנ: סכום קרנות+הוצאות] [פנ: סכום קרנות] [שם זוכה ]"_s,
                    QTextCharFormat());
  QDir().mkpath(TemplatesFolder());
  const QString file = QDir(TemplatesFolder()).filePath(u"x.rtf"_s);
  saveRtfFile(file, doc);

  QTextDocument filled;
  FillRtf(&filled, file, {u"000101"_s, u"01"_s, u"01"_s});
  EXPECT_EQ(filled.toPlainText(),
            u"א [שם לקוח] [שם זוכה] ב ישראלי אבי לישראלי אבי, ישראלי אביים 1,370.75 1,250.50 [שם זוכה ]"_s);
  // The bold placeholder's value is bold; the text before it is not.
  const int at = int(filled.toPlainText().indexOf(u"ישראלי"_s));
  QTextCursor probe(&filled);
  probe.setPosition(at + 1);
  EXPECT_EQ(probe.charFormat().fontWeight(), QFont::Bold);
  probe.setPosition(at - 1);
  EXPECT_NE(probe.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(DocumentTemplatesTest, ExecutionOfficeBalanceTakesTheLastNamedMovement) {
  const QString file = writeTemplate(u"kont.rtf"_s, {u"[תק: יתרה להיום]"_s});
  kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0006', '0100', 'תשלום'), "
          "('0009', '0200', 'אחר')"_s);
  // Unsorted; the latest movement has no kind, the next one's code is not of list 0006.
  kontSql(
      u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, KOD_TNUA, ITRA_HOV) VALUES "
      "('1234567890', '2024-03-15', '000001', 'חיוב', '0100', '1500.5'), "
      "('1234567890', '2024-03-15', '000009', '', '0100', '7'), "
      "('1234567890', '2024-03-15', '000005', 'זיכוי', '0200', '8'), "
      "('1234567890', '2024-03-15', '000002', 'זיכוי', '0100', '2345.75'), "
      "('1234567890', '2024-01-01', '000003', 'חיוב', '0100', '10')"_s);
  EXPECT_EQ(filledText(file, {u"000101"_s, u"01"_s, u"01"_s}).first(), u"2,345.75 ₪"_s);

  // A last balance of 0 takes the debt of the execution-office file.
  kontSql(u"UPDATE TNHSH SET ITRA_HOV = '0' WHERE TIMEX = '000002'"_s);
  kontSql(u"INSERT INTO TIK (NUM, SCHUM_HOV, IDKUN_DT_S) VALUES ('1234567890', '98765.4', '2024-03-15')"_s);
  EXPECT_EQ(filledText(file, {u"000101"_s, u"01"_s, u"01"_s}).first(), u"98,765.40 ₪"_s);
  // A file paid off after the record's date: the later balance of 0 stands, as on the
  // execution-office card, not the record's old debt.
  kontSql(u"UPDATE TIK SET IDKUN_DT_S = '2024-01-01' WHERE NUM = '1234567890'"_s);
  EXPECT_EQ(filledText(file, {u"000101"_s, u"01"_s, u"01"_s}).first(), u"0.00 ₪"_s);
  // A later movement that states no balance leaves the balance stated before it, and an
  // overpayment stands as it is, as the card and the custom reports take them.
  kontSql(u"DELETE FROM TIK"_s);
  kontSql(u"DELETE FROM TNHSH"_s);
  kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, KOD_TNUA, ITRA_HOV) VALUES "
          "('1234567890', '2023-09-01', '000001', 'זיכוי', '0100', '-500'), "
          "('1234567890', '2024-03-01', '000001', 'חיוב', '0100', NULL)"_s);
  EXPECT_EQ(filledText(file, {u"000101"_s, u"01"_s, u"01"_s}).first(), u"-500.00 ₪"_s);
}

// The action goes to an existing file and debtor under a code the card shows: a bank file whose
// list lacks 013 is told so, and nothing is stored that the card would never show.
TEST_F(DocumentTemplatesTest, ActionIsRecordedOnlyForAnExistingFileAndDebtor) {
  mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) SELECT '01', '013', 'נשלחה התראה לחייב' WHERE NOT EXISTS "
          "(SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE = '013')"_s);
  EXPECT_EQ(AddHetraaToTik(u"000102"_s, u"01"_s), QString());
  mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000101', '00017', '086')"_s);
  EXPECT_EQ(AddHetraaToTik(u"000101"_s, u"02"_s), QString());
  EXPECT_EQ(AddHetraaToTik(u"000101"_s, u"05"_s), u"אין בתיק חייב מספר 05"_s);
  EXPECT_EQ(AddHetraaToTik(u"000103"_s, u"01"_s), u"התיק לא נמצא"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000177', '77')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000177', '01', 'בנק')"_s);
  EXPECT_TRUE(AddHetraaToTik(u"000177"_s, u"01"_s).contains(u"013"_s));
  const Recordset rs = Database::open(mainDb()).query(
      u"SELECT TikNum, NUMINTIK, HiavNum, TARPEOLA FROM PEOLOT WHERE CODEPEOLA = '013' ORDER BY TikNum"_s);
  ASSERT_EQ(rs.recordCount(), 2);
  EXPECT_EQ(rs.rows()[0], (QVariantList{u"000101"_s, u"00018"_s, u"02"_s, u"2024-03-15"_s}));
  EXPECT_EQ(rs.rows()[1], (QVariantList{u"000102"_s, u"00001"_s, u"01"_s, u"2024-03-15"_s}));
}

// A range walks its numbers in order: each file with the chosen debtor, or once for each of its
// debtors; every number that gets no document (one the register lacks, a run of them, a file
// without debtors when every debtor is asked for) is a step of its own that names it.
TEST_F(DocumentTemplatesTest, RangeDocumentsWalkTheFilesAndNameEveryNumberPassedOver) {
  auto keys = [](const QList<RangeStep>& steps) {
    QStringList out;
    for (const RangeStep& s : steps)
      out << (s.passedOver.isEmpty() ? s.doc.tikNum + u'/' + s.doc.hiavNum + u'/' + s.doc.zociNum : s.passedOver);
    return out;
  };
  const QString missing = u"תיק %1: מספר התיק אינו קיים במרשם התיקים - המסמך לא הודפס."_s;
  EXPECT_EQ(keys(RangeDocuments(101, 104, false, u"01"_s, u"02"_s)),
            (QStringList{u"000101/01/02"_s, u"000102/01/02"_s, missing.arg(u"000103"_s), u"000104/01/02"_s}));
  EXPECT_EQ(keys(RangeDocuments(100, 110, true, u"01"_s, u"01"_s)),
            (QStringList{missing.arg(u"000100"_s), u"000101/01/01"_s, u"000101/02/01"_s, u"000102/01/01"_s,
                         missing.arg(u"000103"_s),
                         u"תיק 000104: אין בתיק חייבים, והמסמך מופק לכל חייבי התיק - המסמך לא הודפס."_s,
                         u"תיקים 000105 עד 000110: מספרי התיקים אינם קיימים במרשם התיקים - לא הודפסו מסמכים."_s}));
  EXPECT_TRUE(RangeDocuments(104, 101, false, u"01"_s, u"01"_s).isEmpty());
}

TEST_F(DocumentTemplatesTest, TemplatesAreTheRtfFilesOfTheFolderByName) {
  writeTemplate(u"b.rtf"_s, {u"x"_s});
  writeTemplate(u"a.rtf"_s, {u"x"_s});
  writeTemplate(u"c.doc"_s, {u"x"_s});
  EXPECT_EQ(TemplateFiles(TemplatesFolder()), (QStringList{u"a.rtf"_s, u"b.rtf"_s}));
  EXPECT_TRUE(TemplateFiles(QString()).isEmpty());
}

}  // namespace
}  // namespace gvia
