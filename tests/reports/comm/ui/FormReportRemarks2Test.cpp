/*
 * Drives the remarks window through its own widgets against a small seeded database: set the
 * bounds, click Command1 to run the cut, then read the rows back from the DataRemarks2 model. The
 * tests build on that cut to check its order, its title, the printed HTML and the file card opened
 * from a row. The cut's rows also sit in the HODAOT_TO_AIMDA table of the local database, so a
 * rerun has to replace them. The last test covers the password gate that leads to the window.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <QFile>

#include "comm/card/TikCardReports.h"
#include "core/data/DataAccess.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "core/ui/ReportPreview.h"
#include "FormTest.h"
#include "core/ui/WindowRegistry.h"
#include "reports/comm/ui/FormReportRemarks2.h"
#include "shell/Passwords.h"
#include "shell/ui/FormAdminPass.h"
#include "TestSupport.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Remarks of three workstations on three files over three days; workstation 03 has no name.
class FormReportRemarks2Test : public test::FormTest<test::OfficeTest, FormReportRemarks2> {
 protected:
  // The working date has to be set before open(), because the window takes its initial date range
  // from it.
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2026, 3, 10);
    // Emptied first so that 01 and 02 are the only workstations with a name.
    mainSql(u"DELETE FROM AIMDA"_s);
    mainSql(u"INSERT INTO AIMDA (AIMDA, AIMDA_NAME) VALUES ('01','קבלה'), ('02','עו\"ד')"_s);
    // The 09:00 remark of 02 goes in before the 08:00 one, so insertion order cannot pass for
    // sorting. The doubled quote is SQL escaping and is stored as one apostrophe.
    kontSql(
        u"INSERT INTO REMARKS2 (TIK_NUM, H_Z, H_Z_NUM, REM_DATE, REM_TIME, REM, AIMDA_NUM) VALUES"
        " ('0100000011','ח','01','2026-03-10','1899-12-30 09:00:00','שנייה של 02','02'),"
        " ('0100000011','ז','01','2026-03-10','1899-12-30 08:00:00','ראשונה של 02','02'),"
        " ('0200000022','ח','02','2026-03-10','1899-12-30 07:00:00','של 03 ב''גרש','03'),"
        " ('0100000011','ח','01','2026-03-09','1899-12-30 10:00:00','אתמול','01'),"
        " ('0300000033','ח','01','2026-03-10','1899-12-30 11:00:00','של 01','01')"_s);
    open();
  }
  // Gives each row as "REM|AIMDA_NAME" in the model's order; a workstation without a name leaves
  // nothing after the bar.
  QStringList remarks() {
    QStringList out;
    const Recordset& r = form_->DataRemarks2->recordset();
    for (const QVariantList& row : r.rows())
      out << row.value(r.fieldIndex(u"REM"_s)).toString() + u'|' + row.value(r.fieldIndex(u"AIMDA_NAME"_s)).toString();
    return out;
  }
};

TEST_F(FormReportRemarks2Test, InitialCutListsTodaysRemarksByWorkstationThenByDate) {
  EXPECT_FALSE(form_->CmdPrint->isEnabled());
  form_->Command1->click();
  // Four of the five remarks: yesterday's falls outside the range, and within 02 the 08:00 remark
  // precedes the 09:00 one.
  EXPECT_EQ(remarks(), (QStringList{u"של 01|קבלה"_s, u"ראשונה של 02|עו\"ד"_s, u"שנייה של 02|עו\"ד"_s,
                                    u"של 03 ב'גרש|"_s}));
  EXPECT_TRUE(form_->CmdPrint->isEnabled());
  EXPECT_EQ(form_->TitleStr, u"מ-תאריך: 10/03/2026  עד-תאריך: 10/03/2026\rמתיק: 00-00000-00-0  עד-תיק: "
                             "99-99999-99-9\rמ-עמדה: 00  עד-עמדה: 99"_s);

  form_->ComboOrderBy->setCurrentIndex(1);
  // Only the lower date moves back a day, which brings in the fifth remark.
  form_->DTPickerRemDate[0]->setDate(QDate(2026, 3, 9));
  form_->Command1->click();
  EXPECT_EQ(remarks().first(), u"אתמול|קבלה"_s);
  EXPECT_EQ(remarks().size(), 5);
  // A second run replaces the rows, it never adds to them.
  EXPECT_EQ(OpenQuery(context().paths.LocalMdbPath, u"SELECT COUNT(*) FROM HODAOT_TO_AIMDA"_s).rows()[0][0].toInt(), 5);
}

// The file card prints one file's remarks through the same workstation table while this
// window stands open on its cut: "הדפסה" still prints the rows the window shows.
TEST_F(FormReportRemarks2Test, PrintHoldsTheWindowsRowsAfterTheCardPrintedOneFilesRemarks) {
  form_->Command1->click();
  ASSERT_EQ(form_->DataRemarks2->rowCount(), 4);
  ASSERT_TRUE(Remarks2Report(u"0300000033"_s, u"03-00000-03-3"_s).has_value());
  form_->CmdPrint->click();
  ReportPreview* preview = form_->findChild<ReportPreview*>();
  ASSERT_NE(preview, nullptr);
  const QString html = path(u"remarks.html"_s);
  preview->saveHtml(html);
  QFile file(html);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString printed = QString::fromUtf8(file.readAll());
  // The last text stops short of its apostrophe, so the check does not depend on how the HTML
  // writes that character.
  for (const QString& remark : {u"של 01"_s, u"ראשונה של 02"_s, u"שנייה של 02"_s, u"של 03 ב"_s})
    EXPECT_TRUE(printed.contains(remark)) << remark.toStdString();
  EXPECT_TRUE(printed.contains(u"מ-תאריך: 10/03/2026"_s));
  EXPECT_FALSE(printed.contains(u"הערות בתיק הוצל"_s));
  preview->close();
}

TEST_F(FormReportRemarks2Test, LowerBoundsCopyIntoUpperOnesAndCutTheFileAndWorkstation) {
  form_->MaskEdBoxTik[0]->setBoxText(u"01-00000-01-1"_s);
  EXPECT_EQ(form_->MaskEdBoxTik[1]->boxText(), u"01-00000-01-1"_s);
  form_->TextAimda[0]->setText(u"2"_s);
  EXPECT_EQ(form_->TextAimda[1]->text(), u"2"_s);
  form_->Command1->click();  // the workstation bounds are written "02" first
  EXPECT_EQ(form_->TextAimda[0]->text(), u"02"_s);
  // File 01-00000-01-1 also holds yesterday's remark of 01, which both the date and the
  // workstation bounds keep out.
  EXPECT_EQ(remarks(), (QStringList{u"ראשונה של 02|עו\"ד"_s, u"שנייה של 02|עו\"ד"_s}));

  // The card opens on the current remark's file, with this window to return to.
  QString opened;
  QWidget* caller = nullptr;
  // The opener only records the request and returns no window. It captures locals by reference, so
  // it is removed before they go out of scope.
  WindowRegistry::add(u"FormTQuery2"_s, [&](const WindowRequest& r) {
    opened = r.text, caller = r.caller;
    return nullptr;
  });
  form_->Command4->click();
  WindowRegistry::remove(u"FormTQuery2"_s);
  EXPECT_EQ(opened, u"0100000011"_s);
  EXPECT_EQ(caller, form_);
}

TEST_F(FormReportRemarks2Test, WorkstationBoundThatIsNoNumberIsRefused) {
  form_->TextAimda[1]->setText(u"אב"_s);
  form_->Command1->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"ערך מספר לא חוקי! נסה שוב."_s);
  EXPECT_EQ(shown_[0].title, u"מס' עמדה"_s);
  // A refused bound stops the cut before it yields rows, so printing stays disabled.
  EXPECT_EQ(form_->DataRemarks2->rowCount(), 0);
  EXPECT_FALSE(form_->CmdPrint->isEnabled());
}

TEST_F(FormReportRemarks2Test, GateTakesTheOfficePasswordOnly) {
  // The login holds the hash, while the gate is given the plain text.
  context().login.ProgPassword = hashPassword(u"office"_s);
  for (const auto& [typed, opens] : {std::pair{u"office"_s, true}, std::pair{u"wrong"_s, false}}) {
    // Hidden on each pass, so that being visible afterwards can only come from the gate.
    form_->hide();
    auto* gate = new FormAdminPass;
    gate->DestForm = form_;
    gate->OfficePasswordOnly = true;
    gate->findChild<QLineEdit*>(u"TextPass"_s)->setText(typed);
    gate->CmdOkClick();
    EXPECT_EQ(form_->isVisible(), opens) << typed.toStdString();
    delete gate;
  }
}

}  // namespace
}  // namespace gvia
