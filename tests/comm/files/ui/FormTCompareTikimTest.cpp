#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "MdbFileWriter.h"
#include "TestSupport.h"
#include "comm/files/TikCompare.h"
#include "comm/files/ui/FormTCompareTikim.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QString kLongName = u"שם משפחה ארוך מאוד מאוד"_s;  // longer than the old 15 characters

// The office's files: 0100001011 and 0100002011 with a main creditor and debtor, 0100003011
// whose only debtor is number 02, 0100004011 archived. The other office holds 0100001011,
// 0100003011, 0100004011 and one of its own; a third holds 0100001011.
class FormTCompareTikimTest : public test::FormTest<test::OfficeTest, FormTCompareTikim> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    kontSql(u"INSERT INTO TIK (NUM, OPEN_DT, SIMON) VALUES ('0100002011', '2013-05-01', NULL),"
            " ('0100001011', '2014-01-02', NULL), ('0100003011', NULL, NULL), ('0100004011', NULL, 'A')"_s);
    for (const char* tik : {"0100001011", "0100002011", "0100003011", "0100004011"})
      kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME, F_NAME) VALUES (?, '01', ?, 'זוכה')"_s,
              {QString::fromLatin1(tik), u"בנק "_s + QString::fromLatin1(tik).right(3)});
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME, F_NAME) VALUES ('0100001011', '01', ?, 'דן'),"
            " ('0100002011', '01', 'אבי', 'ב'), ('0100003011', '02', 'גד', 'ג'), ('0100004011', '01', 'הוד', 'ה')"_s,
            {kLongName});
    other_ = path(u"other/Kont.db"_s);
    QDir().mkpath(path(u"other"_s));
    test::makeDatabase(other_, {u"CREATE TABLE TIK (NUM TEXT, K TEXT)"_s,
                                u"INSERT INTO TIK (NUM) VALUES ('0100001011'), ('0100003011'), ('0100004011'), "
                                "('0500001011')"_s});
    third_ = path(u"third.db"_s);
    test::makeDatabase(third_, {u"CREATE TABLE TIK (NUM TEXT)"_s,
                                u"INSERT INTO TIK VALUES ('0100001011'), ('0100003011')"_s});
    FormTCompareTikim::chooseDatabase() = [this](QWidget*) { return chosen_; };
    FormTCompareTikim::openWorkbook() = [this](const QString& p) { opened_ << p; };
  }
  void TearDown() override {
    FormTCompareTikim::chooseDatabase() = {};
    FormTCompareTikim::openWorkbook() = {};
    FormTest::TearDown();
  }
  QStringList result() {
    QStringList out;
    const Recordset r = LoadCompareResult();
    for (const QVariantList& row : r.rows()) {
      QStringList cells;
      for (const QVariant& v : row) cells << v.toString();
      out << cells.join(u'|');
    }
    return out;
  }
  QString other_, third_, chosen_;
  QStringList opened_;
};

TEST_F(FormTCompareTikimTest, FindsTheListedFilesTheOtherDatabaseHoldsAndStrikesThoseOfAThird) {
  open();
  // 0100003011 has no debtor "01": it is listed and compared with its debtor "02".
  EXPECT_EQ(child<QLabel>(u"CaptionTikim"_s)->text(), u"אינדקס תיקים שלנו בתקשורת סה'כ: 3"_s);
  EXPECT_EQ(child<QLabel>(u"CaptionResult"_s)->text(), u"תוצאת השוואה סה'כ: 0"_s);

  QTest::mouseClick(form_->CmdCompare, Qt::LeftButton);  // no database chosen yet
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().prompt, u"לא ציינת קובץ להשוואה!"_s);

  chosen_ = other_;
  QTest::mouseClick(form_->CmdBrowse, Qt::LeftButton);
  QTest::mouseClick(form_->CmdCompare, Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt, u"ההשוואה הסתיימה בהצלחה!"_s);
  const QStringList expected{u"0100001011|2014-01-02|דן|"_s + kLongName + u"|זוכה|בנק 011"_s,
                             u"0100003011||ג|גד|זוכה|בנק 011"_s};
  EXPECT_EQ(result(), expected);
  EXPECT_EQ(child<QLabel>(u"CaptionResult"_s)->text(), u"תוצאת השוואה סה'כ: 2"_s);
  QTest::mouseClick(form_->CmdCompare, Qt::LeftButton);  // again: the table is made anew
  EXPECT_EQ(result(), expected);

  // The workbook of the working date, handed to the desktop; a second export replaces it.
  QTest::mouseClick(form_->CmdTOExcel, Qt::LeftButton);
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(QFileInfo(opened_[0]).fileName(), u"רשימת תיקים בהשוואה 01-06-2014.xlsx"_s);
  QFile book(opened_[0]);
  ASSERT_TRUE(book.open(QIODevice::ReadOnly));
  EXPECT_TRUE(book.read(2) == "PK");

  chosen_ = third_;
  QTest::mouseClick(form_->CmdBrowse2, Qt::LeftButton);
  QTest::mouseClick(form_->CmdCompare2, Qt::LeftButton);
  EXPECT_EQ(result(), QStringList());
  EXPECT_EQ(child<QLabel>(u"CaptionResult"_s)->text(), u"תוצאת השוואה סה'כ: 0"_s);
  shown_.clear();
  QTest::mouseClick(form_->CmdCompare2, Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt, u"אין תיקים להשוואה!"_s);
}

// The older system's communication database in the Access format is read through the reader
// program; a damaged copy (its catalogue's usage map beyond the file, which ended the program
// when the library read it in the program's process) is refused and the result kept.
TEST_F(FormTCompareTikimTest, AnAccessDatabaseIsComparedAndADamagedOneRefused) {
  using T = test::MdbColumnSpec::Type;
  const QString mdb = test::writeMdbFile(
      path(u"Kont.mdb"_s), {{u"TIK"_s,
                             {{u"NUM"_s, T::Text}, {u"K"_s, T::Text}},
                             {{u"0100002011"_s, QVariant()}, {u"0100004011"_s, u"1"_s}, {QVariant(), u"2"_s}}}});
  EXPECT_EQ(CompareTikim(mdb, CompareOrder::Tik), 1);
  const QStringList before = result();
  ASSERT_EQ(before.size(), 1);
  EXPECT_TRUE(before[0].startsWith(u"0100002011|"_s)) << before[0].toStdString();

  QFile f(mdb);
  ASSERT_TRUE(f.open(QIODevice::ReadWrite));
  f.seek(2 * 4096 + 55);
  f.write("\xff", 1);
  f.close();
  EXPECT_THROW(CompareTikim(mdb, CompareOrder::Tik), GviaError);
  EXPECT_EQ(result(), before);
}

TEST_F(FormTCompareTikimTest, AFileThatIsNoCommunicationDatabaseIsRefusedAndTheResultKept) {
  CompareTikim(other_, CompareOrder::Tik);
  const QStringList before = result();
  ASSERT_EQ(before.size(), 2);
  const QString noTable = path(u"empty.db"_s);
  test::makeDatabase(noTable, {u"CREATE TABLE OTHER (X TEXT)"_s});
  // A database without a single file (one made afresh at another workstation) has nothing to
  // compare with: no file would be found in common, and none struck.
  const QString noFiles = path(u"nofiles/Kont.db"_s);
  QDir().mkpath(path(u"nofiles"_s));
  test::makeDatabase(noFiles, {u"CREATE TABLE TIK (NUM TEXT)"_s, u"INSERT INTO TIK (NUM) VALUES (NULL)"_s});
  const QString text = path(u"kont.mdb"_s);
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database at all");
  f.close();
  for (const QString& bad : {noTable, noFiles, text, path(u"missing.db"_s)}) {
    SCOPED_TRACE(bad.toStdString());
    EXPECT_THROW(CompareTikim(bad, CompareOrder::Tik), GviaError);
    EXPECT_THROW(StrikeCommonTikim(bad), GviaError);
    EXPECT_EQ(result(), before);
  }
  try {
    OtherTikNumbers(noTable);
  } catch (const GviaError& e) {
    EXPECT_EQ(e.description(), u"בקובץ empty.db אין טבלת תיקים (TIK)"_s);
  }
  // The other database is only read.
  EXPECT_EQ(Database::open(other_).scalar(u"SELECT count(*) FROM TIK"_s).toInt(), 4);
}

TEST_F(FormTCompareTikimTest, TheFileListFollowsTheChosenOrder) {
  open();
  const auto firstNum = [&] { return form_->DBGridTikim->model()->index(0, 5).data().toString(); };
  EXPECT_EQ(firstNum(), u"01-00001-01-1"_s);
  form_->ComboFind->setCurrentIndex(2);  // by main debtor: "אבי" before the long name
  form_->ComboFind_Click();
  EXPECT_EQ(firstNum(), u"01-00002-01-1"_s);
}

}  // namespace
}  // namespace gvia
