/*
 * Drives the conversion forms the way a user would: fills their folders and boxes, presses their
 * buttons, then compares the widgets, the messages and the database rows with what the source data
 * should give. The sources are small DBF, text, XLS or SQLite files written into the test's own
 * folder just before the run. Messages gather in shown_ over a whole test, so its indexes follow
 * the order of the presses and its size shows that none was added or missed. Results of the office
 * imports are read back from mainDb() by fresh queries, not taken from the form.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>

#include "../ConversionFixtures.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "conversion/ui/FormConvert.h"
#include "conversion/ui/FormCopyMdbData.h"
#include "conversion/ui/FormFixDb.h"
#include "conversion/ui/FormImportRashotShedor.h"
#include "conversion/ui/FormZimrak.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/text/CodePage1255.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/StarterCodes.h"
#include "schema/builders/TableBuilder.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

// Built on TempDirTest, not OfficeTest: these tests need a folder to load from but no office
// database.
class FormConvertTest : public FormTest<TempDirTest, FormConvert> {};

TEST_F(FormConvertTest, LinesAndWholeTextsAreConvertedAndDecisionsAreTakenFromTheTable) {
  open();
  // The second record has a null TAMTZIT; it is the empty decision that the CmdGet press on row 1
  // meets below.
  writeDbf(path(u"hahlata.dbf"_s), {{"TIK_NUM", 'C', 10}, {"TAMTZIT", 'C', 40}},
           {{QByteArray("1"), dos(u"החלטה ראשונה"_s)}, {QByteArray("2"), QVariant()}});
  ASSERT_TRUE(form_->loadFolder(dir().path()));
  EXPECT_EQ(form_->DBGrid1->rowCount(), 2);
  form_->DBGrid1->setCurrentCell(0, 0);
  // Two steps: CmdGet brings the current row's decision into Text1, and Command2 converts that
  // line into Text3. The current cell must be set first, since it picks the row.
  form_->CmdGet->click();
  form_->Command2->click();
  EXPECT_EQ(form_->Text3->text(), u"החלטה ראשונה"_s) << "FixLine: visual DOS to logical";
  form_->DBGrid1->setCurrentCell(1, 0);
  // Taken after the row changes and before the press, so the comparison covers CmdGet alone.
  const QString before = form_->Text1->text();
  form_->CmdGet->click();
  EXPECT_EQ(form_->Text1->text(), before) << "an empty decision leaves the line";

  form_->Text1->clear();
  // Text3 still holds the first decision here, so an empty result shows that converting an empty
  // line overwrites the old output and does not just leave it.
  form_->Command2->click();
  EXPECT_EQ(form_->Text3->text(), QString());
  form_->Command3->click();
  EXPECT_EQ(form_->Text3->text(), QString());

  // Sent as a key press, not by setText, so the form's handling of typing runs; 97 is the
  // character code of "a".
  QTest::keyClicks(form_->Text1, u"a"_s);
  EXPECT_EQ(form_->Label1->text(), u"97"_s);

  form_->Command4->click();
  // Hebrew letters take 0x80 to 0x9A in the DOS code page and 0xE0 to 0xFA in 1255, so a letter
  // left unconverted shows up as a byte in the lower range. The cast to quint8 matters: where char
  // is signed, such a byte is negative and would never compare as 0x80 or more.
  const QByteArray bytes = encodeCp1255(form_->RTB->toPlainText());
  for (char c : bytes) EXPECT_FALSE(quint8(c) >= 0x80 && quint8(c) <= 0x9A) << "no DOS letter is left";
  // The loop above would also pass on an empty text; this asks for a real Hebrew letter in the
  // result.
  EXPECT_TRUE(form_->RTB->toPlainText().contains(u'ש'));
}

TEST_F(FormConvertTest, AFolderWithoutTheDecisionsTableSaysSo) {
  open();
  EXPECT_FALSE(form_->loadFolder(dir().path()));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"HAHLATA.DBF"_s));
}

class FormFixDbTest : public FormTest<OfficeTest, FormFixDb> {};

TEST_F(FormFixDbTest, TheOfficeRunReportsWhatItTookAndASecondRunIsRefused) {
  open();
  const QString folder = path(u"dos"_s);
  QDir().mkpath(folder);
  writeDbf(folder + u"/LAKOH.DBF"_s, {{"NUM", 'C', 6}, {"LNAME", 'C', 30}, {"FNAME", 'C', 30}},
           {{QByteArray("000001"), dos(u"כהן"_s), dos(u"משה"_s)}});
  form_->setHozlpFolder(folder);
  EXPECT_EQ(form_->FileHoz->count(), 1);
  form_->Command2->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"LAKOH.DBF: הועברו 1 מתוך 1 רשומות"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u"המרת התיקים התבצעה בהצלחה!!"_s));
  EXPECT_EQ(form_->ProgressBar2->value(), 1);
  // Reads the name back as logical Hebrew, which shows that the DOS bytes were converted on the
  // way in and not merely counted as moved.
  const Recordset lakoh = Database::open(mainDb()).query(u"SELECT LNAME, FNAME FROM LAKOH"_s);
  EXPECT_EQ(lakoh.text(u"LNAME"_s), u"כהן"_s);
  form_->Command2->click();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, u"המרת התיקים כבר בוצעה בעבר!"_s);
}

class FormZimrakTest : public FormTest<OfficeTest, FormZimrak> {};

TEST_F(FormZimrakTest, TheRunSaysFileByFileWhatItImported) {
  open();
  const QString folder = path(u"zimrak"_s);
  QDir().mkpath(folder);
  QFile good(folder + u"/00123.tik"_s);
  ASSERT_TRUE(good.open(QIODevice::WriteOnly));
  good.write("00123," + dos(u"פ"_s) + ",01,15/03/2004\r\n");
  // Closed before the run so that the buffered bytes are on disk when the form reads the file.
  good.close();
  QFile other(folder + u"/00999.tik"_s);
  ASSERT_TRUE(other.open(QIODevice::WriteOnly));
  other.write("00999,x\r\n");
  other.close();
  form_->setFolder(folder);
  EXPECT_EQ(form_->File1->count(), 2);
  form_->TextTik->setText(u"123"_s);
  // Called directly because setText moves no focus. It pads the number to five digits, 123 to
  // 00123, which is how the .tik files are named.
  form_->TextTik_LostFocus();
  EXPECT_EQ(form_->TextTik->text(), u"00123"_s);
  form_->Command1->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.startsWith(u"המרת הנתונים הסתימה בהצלחה"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u"הועברו: 1"_s));
  const Recordset tik = Database::open(mainDb()).query(u"SELECT TikNum FROM TIKIM"_s);
  ASSERT_EQ(tik.recordCount(), 1) << "the filter admits only the file asked for";
  // The office keeps six digits, so file 00123 is stored as 000123.
  EXPECT_EQ(tik.text(u"TikNum"_s), u"000123"_s);

  // A run that brought nothing does not say it ended well: the file is there already, or the
  // filter admits no file of the folder.
  form_->Command1->click();
  // 555 matches neither 00123 nor 00999, so this third run has nothing to take.
  form_->TextTik->setText(u"555"_s);
  form_->Command1->click();
  ASSERT_EQ(shown_.size(), 3u);
  for (size_t i : {1u, 2u}) {
    EXPECT_FALSE(shown_[i].prompt.contains(u"בהצלחה"_s)) << shown_[i].prompt.toStdString();
    EXPECT_TRUE(shown_[i].prompt.contains(u"לא הועבר אף קובץ"_s)) << shown_[i].prompt.toStdString();
  }
  // Only the repeated run counts a file as already there; its filter still admitted 00123.
  EXPECT_TRUE(shown_[1].prompt.contains(u"קיימים ולא הועברו: 1"_s)) << shown_[1].prompt.toStdString();
}

class FormImportRashotShedorTest : public FormTest<OfficeTest, FormImportRashotShedor> {};

// A second press of "התחל העברה" over the same list opens no second file for its debtors, and
// says which rows it passed over and which files they have; one with no sum and one with a sum.
TEST_F(FormImportRashotShedorTest, ASecondPressOpensNoFileTwiceAndSaysSo) {
  open();
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  // Row 0 holds headings, and the debtors follow in rows 1 and 2. K1 has a sum in column 20 and a
  // date in column 21, while K2 has neither. The messages count rows from one, headings included,
  // so K1 is row 2 and K2 is row 3.
  const QString book = writeXls(R"PY(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('debts')
for c in range(22):
    ws.write(0, c, 'col%d' % c)
ws.write(1, 1, 'K1'); ws.write(1, 3, 'כהן'); ws.write(1, 6, '111'); ws.write(1, 20, 1500.5)
ws.write(1, 21, datetime.date(2006, 3, 1), xlwt.easyxf(num_format_str='dd/mm/yyyy'))
ws.write(2, 1, 'K2'); ws.write(2, 3, 'לוי'); ws.write(2, 6, '333')
wb.save(sys.argv[1])
)PY",
                                path(u"debts.xls"_s));
  ASSERT_TRUE(form_->loadWorkbook(book));
  form_->LabelLakoh->setText(u"000007"_s);
  // Gives "files/sum". The left join keeps a file that has no KRANOT_KATZOV row, and total() adds
  // such nulls as zero, so the two debtors give 2/1500.5. A second file or a second sum row for a
  // debtor would raise the count.
  const auto files = [&] {
    return Database::open(mainDb()).scalar(u"SELECT count(*) || '/' || total(k.SCHOM) FROM TIKIM t"
                                           u" LEFT JOIN KRANOT_KATZOV k ON k.TIKNUM = t.TikNum"_s).toString();
  };
  QTest::mouseClick(form_->CmdStart, Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"נפתחו 2 תיקים, ממספר 000001 עד 000002"_s);
  EXPECT_EQ(files(), u"2/1500.5"_s);
  QTest::mouseClick(form_->CmdStart, Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, u"לא נפתחו תיקים חדשים\n2 שורות כבר נקלטו מהרשימה בעבר ולא נפתח להן תיק נוסף:\n"
                              u"שורה 2 (קישור K1): תיק 000001\nשורה 3 (קישור K2): תיק 000002"_s);
  EXPECT_EQ(files(), u"2/1500.5"_s);
}

// The files the list opens, and those Zimrak brings, are the office's lawyer's, whatever file
// the office last chose (its lawyer is the program's current one): a new office's one lawyer,
// numbered 000001 by the lawyers window, never the licence of the settings as a lawyer number.
// The import leaves the current lawyer as it was.
TEST_F(FormImportRashotShedorTest, TheFilesOpenedAreTheOfficesLawyersNotTheCurrentFilesLawyers) {
  open();
  mainSql(u"DELETE FROM INFORM"_s);
  // Three different numbers are in play: licence 54321, lawyer 000001 and current lawyer 000044.
  // Whichever one the import takes can be told from the AodNum it stores.
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s);
  mainSql(u"DELETE FROM ADVOCATE"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001', 'לוי', 'דנה')"_s);
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000007', 'רשות')"_s);
  context().office.CurAodNum = u"000044"_s;  // as the file index sets it for the file chosen
  const QString book = writeXls(R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('debts')
for c in range(22):
    ws.write(0, c, 'col%d' % c)
ws.write(1, 1, 'K1'); ws.write(1, 3, 'כהן'); ws.write(1, 6, '111')
wb.save(sys.argv[1])
)PY",
                                path(u"debts.xls"_s));
  ASSERT_TRUE(form_->loadWorkbook(book));
  form_->LabelLakoh->setText(u"000007"_s);
  QTest::mouseClick(form_->CmdStart, Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  // group_concat lists the number of each file, so a second file would give "000001,000001" and
  // fail as well.
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT group_concat(AodNum) FROM TIKIM"_s).toString(), u"000001"_s);
  EXPECT_EQ(context().office.CurAodNum, u"000044"_s);

  // A second form beside form_, so the test closes it itself at the end. Its message lands in the
  // same shown_, after the one from the list import.
  FormZimrak* zimrak = formInstance<FormZimrak>();
  const QString folder = path(u"zimrak"_s);
  QDir().mkpath(folder);
  QFile file(folder + u"/00123.tik"_s);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("00123," + dos(u"פ"_s) + ",01,15/03/2004\r\n");
  file.close();
  zimrak->setFolder(folder);
  zimrak->Command1->click();
  ASSERT_EQ(shown_.size(), 2u);
  // Asked for by number, as TIKIM already holds the file opened from the list.
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT AodNum FROM TIKIM WHERE TikNum = '000123'"_s).toString(),
            u"000001"_s);
  EXPECT_EQ(context().office.CurAodNum, u"000044"_s);
  zimrak->close();
}

class FormCopyMdbDataTest : public FormTest<OfficeTest, FormCopyMdbData> {
 protected:
  // The office's file 000009 with its debtor 01 and the action lists its actions stand under, and
  // another database whose actions are the values given (TikNum, NUMINTIK, CODEPEOLA, HiavNum,
  // TARPEOLA, Scom), named in the form's box.
  void officeFileAndSource(const QString& values) {
    FillStarterCodes(mainDb());
    // The file type matters: action codes are checked against the list for the file's type, and
    // for type 02 the starter codes hold 080 but not 095.
    mainSql(u"INSERT INTO TIKIM (TikNum, LAKOHNUM, Sog_Tik) VALUES ('000009', '000001', '02')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000009', '01', 'לוי')"_s);
    const QString source = path(u"other.db"_s);
    Database::openOrCreate(source);
    BuildTable(source, mainBaseTable(u"PEOLOT"_s));
    Database::open(source).exec(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "_s + values);
    form_->TextMdbFile->setText(source);
  }
};

// A copy that finds every action there already, or none from the date on, copied nothing: it does
// not say it ended well.
TEST_F(FormCopyMdbDataTest, ACopyThatCopiedNothingIsNoSuccess) {
  open();
  officeFileAndSource(u"('000009','00001','080','01','2024-02-01',200)"_s);
  // The action is dated 2024-02-01, so the first two presses reach it: one copies it, the next
  // finds it there. From 2025-01-01 it falls before the start date, and the third message
  // therefore has no line about actions already present.
  form_->DTPicker1->setDate(QDate(2024, 1, 1));
  QTest::mouseClick(form_->CmdCopy, Qt::LeftButton);
  QTest::mouseClick(form_->CmdCopy, Qt::LeftButton);
  form_->DTPicker1->setDate(QDate(2025, 1, 1));
  QTest::mouseClick(form_->CmdCopy, Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 3u);
  EXPECT_EQ(shown_[0].prompt, u"ההעתקה הסתיימה בהצלחה!\nהועתקו 1 פעולות"_s);
  EXPECT_EQ(shown_[1].prompt, u"ההעתקה הסתיימה: לא הועתקה אף פעולה\n"
                              u"1 פעולות שכבר נמצאות במשרד (הועתקו בעבר) לא הועתקו שוב"_s);
  EXPECT_EQ(shown_[2].prompt, u"ההעתקה הסתיימה: לא הועתקה אף פעולה"_s);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT count(*) FROM PEOLOT"_s).toInt(), 1);
}

// A copy that set an action aside names it, and does not say it ended well.
TEST_F(FormCopyMdbDataTest, AnActionSetAsideIsNamedAndTheCopyIsNoSuccess) {
  open();
  // Both actions are new and within the dates, so only code 095 holds the second back. The message
  // names it as file/action (code): 000009/00002 (095).
  officeFileAndSource(
      u"('000009','00001','080','01','2024-02-01',200), ('000009','00002','095','01','2024-02-02',300)"_s);
  form_->DTPicker1->setDate(QDate(2024, 1, 1));
  QTest::mouseClick(form_->CmdCopy, Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"ההעתקה הסתיימה.\nהועתקו 1 פעולות\n1 פעולות בקודים שאינם בטבלת קודי הפעולות של סוג "
                              u"התיק לא הועתקו; יש להגדיר את הקודים ולהעתיק שוב: 000009/00002 (095)"_s);
  // The action set aside does not stop the other one: 080 is stored and 095 leaves no row.
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT group_concat(CODEPEOLA) FROM PEOLOT"_s).toString(), u"080"_s);
}

}  // namespace
}  // namespace gvia::test
