#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/files/ui/FormTInform.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Files of every status, one of them archived by the office ("A") and one without a status;
// balance notices of two offices, on two dates, the latest of an archived file and one of a file
// that is not in TIK.
class FormTInformTest : public test::FormTest<test::OfficeTest, FormTInform> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    kontSql(
        u"INSERT INTO TIK (NUM, STATUS, SIMON) VALUES ('0100001011', '3', NULL), ('0100002011', '3', NULL),"
        " ('0100003011', '0', NULL), ('0100004011', '8', NULL), ('0100005011', '1', NULL), ('0100006011', '7', NULL),"
        " ('0100007011', NULL, NULL), ('0100008011', '3', 'A'), ('0200001011', '2', 'L')"_s);
    const QString hafkada = u"היתרה בקופת ההפקדות "_s, masar = u"היתרה בקופת המאסרים "_s;
    const QList<QVariantList> notices{
        {u"2014-02-01"_s, hafkada + u"500"_s, 50.0, u"0100001011"_s},
        {u"2014-03-01"_s, hafkada + u"700"_s, 1234.5, u"0199999011"_s},  // file not in TIK: counts
        {u"2014-01-01"_s, hafkada + u"300"_s, 10.0, u"0100003011"_s},
        {u"2014-04-01"_s, hafkada + u"900"_s, 99.0, u"0100008011"_s},  // archived file: the fund's all the same
        {u"2014-02-15"_s, masar + u"40"_s, 4.0, u"0100002011"_s},
        {u"2014-05-01"_s, u"הודעה אחרת"_s, 1.0, u"0100002011"_s}};
    for (const QVariantList& n : notices)
      kontSql(u"INSERT INTO HODAOT (HODA_DT, MELEL_HOD, SCHOM, TIK_NUM) VALUES (?, ?, ?, ?)"_s, n);
  }
  QString text(const QString& name) { return child<QLabel>(name)->text(); }
};

TEST_F(FormTInformTest, CountsTheUnmarkedFilesByStatus) {
  open();
  EXPECT_EQ(text(u"LabelTikim"_s), u"7"_s);
  EXPECT_EQ(text(u"LabelTikPael"_s), u"2"_s);
  EXPECT_EQ(text(u"LabelTikSagor"_s), u"1"_s);
  EXPECT_EQ(text(u"LabelTikGanoz"_s), u"1"_s);
  EXPECT_EQ(text(u"LabelTikLeft"_s), u"2"_s);  // "1" and "7"; the file without a status in none
}

TEST_F(FormTInformTest, TheDefaultOfficeShowsItsLatestBalancesAtOnce) {
  mainSql(u"UPDATE KVOIEM SET BITHOZLP = '01'"_s);
  mainSql(u"INSERT INTO KVOIEM (BITHOZLP) SELECT '01' WHERE NOT EXISTS (SELECT 1 FROM KVOIEM)"_s);
  open();
  EXPECT_EQ(form_->ComboLishka->currentIndex(), 0);
  EXPECT_EQ(text(u"LabelLishka"_s), u"01 - תל אביב"_s);
  // The fund is the lawyer's at the office: its latest balance, though in an archived file.
  EXPECT_EQ(text(u"LabelHfkda_Yetra"_s), u"היתרה בקופת ההפקדות 900"_s);
  EXPECT_EQ(text(u"LabelHfkda_Dt"_s), u"01/04/2014"_s);
  EXPECT_EQ(text(u"LabelHfkda_Scom"_s), u"99.00"_s);
  EXPECT_EQ(text(u"LabelHfkda_Tik"_s), u"01-00008-01-1"_s);
  EXPECT_EQ(text(u"LabelMasar_Yetra"_s), u"היתרה בקופת המאסרים 40"_s);
  EXPECT_EQ(text(u"LabelMasar_Schom"_s), u"4.00"_s);
}

TEST_F(FormTInformTest, AnOfficeWithoutNoticesSaysSoAndEmptiesTheFunds) {
  mainSql(u"UPDATE KVOIEM SET BITHOZLP = '04'"_s);
  mainSql(u"INSERT INTO KVOIEM (BITHOZLP) SELECT '04' WHERE NOT EXISTS (SELECT 1 FROM KVOIEM)"_s);  // not in the list: nothing chosen
  open();
  EXPECT_EQ(form_->ComboLishka->currentIndex(), -1);
  EXPECT_EQ(text(u"LabelHfkda_Yetra"_s), QString());
  form_->ComboLishka->setCurrentIndex(0);
  emit form_->ComboLishka->activated(0);
  ASSERT_FALSE(text(u"LabelHfkda_Yetra"_s).isEmpty());
  form_->ComboLishka->setCurrentIndex(1);
  emit form_->ComboLishka->activated(1);  // "02": its only notice is of a file marked "L"
  EXPECT_EQ(text(u"LabelLishka"_s), u"02 - חיפה : אין תנועות בקופה בלשכה זו!"_s);
  for (const QString& name : {u"LabelHfkda_Yetra"_s, u"LabelHfkda_Dt"_s, u"LabelMasar_Yetra"_s, u"LabelMasar_Tik"_s})
    EXPECT_EQ(text(name), QString()) << name.toStdString();
}

TEST_F(FormTInformTest, PrintingLeavesTheListAndButtonsWhereTheyWere) {
  open();
  QPdfWriter pdf(path(u"inform.pdf"_s));
  form_->PrintImage(pdf);
  EXPECT_TRUE(form_->CmdPrint->isVisible());
  EXPECT_TRUE(form_->ComboLishka->isVisible());
  EXPECT_GT(QFileInfo(path(u"inform.pdf"_s)).size(), 0);
}

}  // namespace
}  // namespace gvia
