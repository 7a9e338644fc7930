#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>

#include "core/data/DataAccess.h"
#include "core/ui/HtmlViewer.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "FormTest.h"
#include "reports/comm/TikimMotaam2.h"
#include "reports/comm/ui/FormT_TikimMotam2.h"
#include "reports/comm/ui/FormTReports.h"
#include "TestSupport.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormTReportsTest : public test::FormTest<test::OfficeTest, FormTReports> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('20','פתח תקווה'), ('01','תל אביב')"_s);
    // A balance of 0 or less falls back to the file's own debt, here without a date to revalue from.
    kontSql(u"INSERT INTO TIK (NUM, K, Status, SCHUM_HOV) VALUES ('0100000011','1','3','-100.00'),"
            " ('0200000022','1','3','0.00'), ('0300000033','1','3',NULL)"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0100000011','01','ב'), ('0200000022','01','א'),"
            " ('0300000033','01','ג')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES ('0100000011','01','x'), ('0200000022','01','y'),"
            " ('0300000033','01','z')"_s);
    // Balances stated on the working date itself, so their value to today is the balance.
    for (const auto& [tik, balance] : {std::pair{"0100000011", -100.0}, std::pair{"0200000022", 0.0},
                                       std::pair{"0300000033", 250.0}})
      kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, KOD_TNUA, SCHUM, ITRA_HOV) VALUES"
              " (?, '2014-06-01', '10:00', 'חיוב', '0000', 10, ?)"_s,
              {QString::fromLatin1(tik), balance});
    open();
  }
  void TearDown() override {
    delete loadedForm<FormT_TikimMotam2>();
    FormTest::TearDown();
  }
  QStringList gridFiles() {
    QStringList out;
    FormT_TikimMotam2* grid = loadedForm<FormT_TikimMotam2>();
    const Recordset& r = grid->DataReport->recordset();
    for (const QVariantList& row : r.rows()) out << row.value(r.fieldIndex(u"NUM_TIK_HZLP"_s)).toString();
    return out;
  }
  int tableRows() {
    return OpenQuery(context().paths.LocalMdbPath, u"SELECT COUNT(*) FROM T_TIKIM_MOTAAM2"_s).rows()[0][0].toInt();
  }
};

TEST_F(FormTReportsTest, FreshWindowStartsAtItsDefaults) {
  EXPECT_TRUE(form_->OptionTikim[0]->isChecked());
  EXPECT_FALSE(form_->MaskEdBoxTik[0]->isEnabled());
  EXPECT_EQ(form_->MaskEdBoxTik[1]->boxText(), u"99-99999-99-9"_s);
  EXPECT_EQ(form_->ComboSogDoh->currentIndex(), 1);
  EXPECT_EQ(form_->ComboSort->currentText(), u"שם זוכה"_s);
  EXPECT_EQ(form_->DTPickerYear[0]->date(), QDate(1900, 1, 1));
  EXPECT_EQ(form_->DTPickerTnFrom->date(), QDate(2014, 6, 1));
  EXPECT_EQ(form_->TextHiav->text(), u"01"_s);
  EXPECT_EQ(form_->TextHaiavSimon->text(), u"X"_s);
  // The offices come from the office table.
  EXPECT_EQ(form_->ComboLishka->itemText(0), u"01 - תל אביב"_s);
  EXPECT_FALSE(form_->OptionHaiav[0]->isEnabled());

  form_->OptionHiavim[1]->click();
  EXPECT_TRUE(form_->OptionHaiav[0]->isChecked());
  EXPECT_TRUE(form_->TextHaiavID->isEnabled());
  EXPECT_FALSE(form_->TextHaiavLname->isEnabled());
  form_->OptionHiavim[0]->click();
  EXPECT_FALSE(form_->OptionHaiav[0]->isEnabled());
  EXPECT_TRUE(form_->TextHaiavID->isEnabled());  // left as it was

  form_->OptionIhud[1]->click();
  form_->CheckTikAihud->click();
  form_->OptionIhud[0]->click();
  EXPECT_FALSE(form_->CheckTikAihud->isEnabled());
  EXPECT_TRUE(form_->CheckTikAihud->isChecked());
  EXPECT_TRUE(form_->MaskEdBoxTik[2]->isEnabled());
}

TEST_F(FormTReportsTest, ListsTakeEachValueOnce) {
  form_->OptionLishka[1]->click();
  for (int entry : {0, 1, 0}) {
    form_->ComboLishka->setCurrentIndex(entry);
    form_->CmdAddLishka->click();
  }
  EXPECT_EQ(form_->TextLishkot->text(), u"'01','20'"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"ערך זה כבר צורף !"_s);

  form_->OptionSogim[1]->click();
  for (int entry : {2, 5}) {
    form_->ComboSogim->setCurrentIndex(entry);
    form_->CmdAddSog->click();
  }
  EXPECT_EQ(form_->TextSogim->text(), u"'03','3','06','6'"_s);

  form_->OptionStatus[1]->click();
  for (int entry : {7, 7, 0}) {
    form_->ComboStatus->setCurrentIndex(entry);
    form_->CmdAddStatus->click();
  }
  EXPECT_EQ(form_->TextStatus->text(), u"' ','','0'"_s);
  EXPECT_EQ(shown_.size(), 2u);

  form_->OptionStatus[0]->click();
  EXPECT_EQ(form_->TextStatus->text(), u"' ','','0'"_s);
  form_->ToolbarStatus->actions().first()->trigger();
  EXPECT_TRUE(form_->TextStatus->text().isEmpty());
}

TEST_F(FormTReportsTest, SecondReportFillsTheGridWhichFiltersMarksAndIsReplaced) {
  form_->Report();
  FormT_TikimMotam2* grid = loadedForm<FormT_TikimMotam2>();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_TRUE(grid->LabelTitle->text().startsWith(u"רשימת התיקים בדו'ח היא לפי החתכים הבאים:"_s));
  // Balance 0 is in the first range; a negative one only once the lower bound allows it.
  EXPECT_EQ(gridFiles(), (QStringList{u"0200000022"_s, u"0300000033"_s}));
  grid->TextNum[0]->setText(u"-5000"_s);
  grid->CmdFilter->click();
  EXPECT_EQ(gridFiles(), (QStringList{u"0200000022"_s, u"0100000011"_s, u"0300000033"_s}));

  // F9 toggles and walks down, staying on the last row.
  grid->DBGrid1->setFocus();
  grid->DBGrid1->setCurrentIndex(grid->DataReport->index(2, 0));
  QTest::keyClick(grid->DBGrid1, Qt::Key_F9);
  EXPECT_EQ(grid->DBGrid1->currentIndex().row(), 2);
  EXPECT_EQ(OpenQuery(context().paths.LocalMdbPath,
                      u"SELECT SIMON FROM T_TIKIM_MOTAAM2 WHERE NUM_TIK_HZLP = '0300000033'"_s)
                .rows()[0][0]
                .toString(),
            QString());

  // A bound that is no number is refused with a message, not a query.
  grid->TextNum[1]->clear();
  shown_.clear();
  EXPECT_FALSE(grid->LoadReport());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(grid->FilterLower, -5000.0);

  // Running the report again while the grid is open replaces the rows.
  form_->Report();
  EXPECT_EQ(tableRows(), 3);
  grid->TextNum[1]->setText(u"99999999.99"_s);
  grid->CmdFilter->click();
  EXPECT_EQ(gridFiles().size(), 3);
}

// A file whose account states no balance and whose record holds no debt has no balance to
// today: no range can place it, so the grid and its print keep it, with its balance empty,
// rather than leave it out of a report that counted it.
TEST_F(FormTReportsTest, SecondReportKeepsAFileWithoutABalanceToToday) {
  kontSql(u"INSERT INTO TIK (NUM, K, Status, SCHUM_HOV) VALUES ('0400000044','1','3',NULL)"_s);
  kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0400000044','01','ד')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES ('0400000044','01','w')"_s);
  kontSql(u"INSERT INTO TNHSH (TIK_NUM, ERECH_DT, TIMEX, SUG_TNUA, KOD_TNUA, SCHUM, ITRA_HOV) VALUES"
          " ('0400000044', '2014-06-01', '10:00', 'חיוב', '0000', 700, NULL)"_s);
  form_->Report();
  FormT_TikimMotam2* grid = loadedForm<FormT_TikimMotam2>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(tableRows(), 4);
  EXPECT_EQ(gridFiles(), (QStringList{u"0200000022"_s, u"0300000033"_s, u"0400000044"_s}));
  const report::Report printed = TikimMotaam2Report(grid->FilterLower, grid->FilterUpper, {}, {}, QDate(2014, 6, 1));
  EXPECT_EQ(printed.rows().recordCount(), 3);
  EXPECT_TRUE(printed.html().contains(u"04-00000-04-4"_s));
  // A range that leaves out every balance still lists it.
  grid->TextNum[0]->setText(u"1000"_s);
  grid->CmdFilter->click();
  EXPECT_EQ(gridFiles(), QStringList{u"0400000044"_s});
}

TEST_F(FormTReportsTest, FirstReportShowsTheAccountPage) {
  form_->ComboSogDoh->setCurrentIndex(0);
  form_->Report();
  FormTReportTikim* viewer = loadedForm<FormTReportTikim>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->pagePath().endsWith(u"/TReportTikim.html"_s));
  EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"01-00000-01-1"_s));
  EXPECT_EQ(loadedForm<FormT_TikimMotam2>(), nullptr);
  delete viewer;
}

// Both custom reports revalue the files' balances over days the court-interest table does not
// cover: the office is told once for the report, before its page or its grid is shown.
TEST_F(FormTReportsTest, EachReportTellsTheUncoveredDaysOnceBeforeItIsShown) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2013, 12, 5);
  kontSql(u"UPDATE TNHSH SET ERECH_DT = '2014-01-15' WHERE TIK_NUM = '0300000033'"_s);
  std::vector<bool> reportShown;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (r.prompt.contains(u"אין בטבלת הריבית הפסוקה שיעור ריבית לימים 15/01/2014 עד"_s)) {
      QWidget* report = form_->ComboSogDoh->currentIndex() == 0 ? static_cast<QWidget*>(loadedForm<FormTReportTikim>())
                                                                : loadedForm<FormT_TikimMotam2>();
      reportShown.push_back(report && report->isVisible());
    }
    return int(MsgOk);
  });
  form_->ComboSogDoh->setCurrentIndex(0);
  form_->Report();
  ASSERT_NE(loadedForm<FormTReportTikim>(), nullptr);
  delete loadedForm<FormTReportTikim>();
  form_->ComboSogDoh->setCurrentIndex(1);
  form_->Report();
  ASSERT_NE(loadedForm<FormT_TikimMotam2>(), nullptr);
  EXPECT_EQ(reportShown, (std::vector<bool>{false, false}));
}

// What the account page leaves out is told over the options window before the page stands in
// front of it: told after, its answer would bring the options window back over the page.
TEST_F(FormTReportsTest, FirstReportTellsTheFilesWithoutBalanceBeforeThePageIsShown) {
  // A file whose account states no balance and whose record holds no debt has none.
  kontSql(u"UPDATE TNHSH SET ITRA_HOV = NULL WHERE TIK_NUM = '0200000022'"_s);
  kontSql(u"UPDATE TIK SET SCHUM_HOV = NULL WHERE NUM = '0200000022'"_s);
  form_->ComboSogDoh->setCurrentIndex(0);
  QStringList told;
  setMsgInterceptor([&](const MsgRequest& r) {
    const FormTReportTikim* viewer = loadedForm<FormTReportTikim>();
    told << r.prompt + (viewer && viewer->isVisible() ? u" (over the page)"_s : QString());
    return int(MsgOk);
  });
  form_->Report();
  setMsgInterceptor({});
  ASSERT_EQ(told.size(), 1) << told.join(u"\n"_s).toStdString();
  EXPECT_TRUE(told[0].endsWith(u"ולכן לא חושבה להם יתרה."_s)) << told[0].toStdString();
  FormTReportTikim* viewer = loadedForm<FormTReportTikim>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  delete viewer;
}

TEST_F(FormTReportsTest, NoFileGivesItsMessage) {
  form_->OptionTikim[2]->click();
  form_->Report();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"אין תיקים להדפסה!"_s);
  EXPECT_EQ(loadedForm<FormT_TikimMotam2>(), nullptr);
}

}  // namespace
}  // namespace gvia
