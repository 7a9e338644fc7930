#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>

#include "core/data/DataAccess.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "FormTest.h"
#include "reports/comm/ui/FormHatakhDate.h"
#include "reports/comm/ui/FormTReportAlich.h"
#include "revaluation/ui/FormDohByTnhsh.h"
#include "TestSupport.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormHatakhDateTest : public test::FormTest<test::OfficeTest, FormHatakhDate> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2026, 1, 31);
    kontSql(u"INSERT INTO AIROA (CODE, NAME) VALUES ('0100','א'), ('1450','כסף'), ('2000','ב')"_s);
    kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0006','0001','תקבול'), ('0006','0010','הוצאה')"_s);
    kontSql(u"INSERT INTO TIK (NUM) VALUES ('0100000011')"_s);
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES ('0100000011','01','כהן')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES ('0100000011','01','לוי')"_s);
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, PAY_DT, SUG_TNUA, KOD_TNUA, SCHUM) VALUES"
            " ('0100000011','2026-01-10','זיכוי','0001',50)"_s);
  }
  void TearDown() override {
    delete loadedForm<FormDohByTnhsh>();
    FormTest::TearDown();
  }
};

TEST_F(FormHatakhDateTest, OpensPerModeChecksDatesAndShowsTheMovements) {
  FormHatakhDate* form = formInstance<FormHatakhDate>();
  form_ = form;
  form->ShowForNotices();
  EXPECT_TRUE(form->FrameAiroa->isVisible());
  EXPECT_FALSE(form->FrameTnuaotTnhsh->isVisible());
  EXPECT_EQ(form->MyMaskEdBox[1]->text(), u"31/01/2026"_s);
  EXPECT_EQ(form->ComboAiroa[1]->currentText(), u"2000 - ב"_s);
  form->ComboAiroa[0]->activated(1);
  EXPECT_EQ(form->ComboAiroa[1]->currentIndex(), 1);
  form->MaskEdBoxTik[0]->setBoxText(u"01-00000-01-1"_s);
  EXPECT_EQ(form->MaskEdBoxTik[1]->boxText(), u"01-00000-01-1"_s);
  EXPECT_FALSE(form->MaskEdBoxTik[0]->isEnabled());

  // An empty from-date, then an impossible to-date, are refused before any report.
  form->CmdFilter->click();
  form->MyMaskEdBox[0]->setText(u"01/01/2026"_s);
  form->MyMaskEdBox[1]->setText(u"31/02/2026"_s);
  form->CmdFilter->click();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, u" תאריך שגוי,נסה שוב!"_s);
  EXPECT_EQ(shown_[1].prompt, u" תאריך שגוי,נסה שוב!"_s);

  // The movements' mode keeps the dates typed for the notices.
  form->MyMaskEdBox[1]->setText(u"31/01/2026"_s);
  form->ShowForMovements();
  EXPECT_EQ(form->SogDokh, u"Zecoi"_s);
  EXPECT_FALSE(form->FrameAiroa->isVisible());
  EXPECT_EQ(form->MyMaskEdBox[0]->text(), u"01/01/2026"_s);
  form->CmdFilter->click();
  FormDohByTnhsh* viewer = loadedForm<FormDohByTnhsh>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->LabelReportTitle->text(),
            u"מתאריך : 01/01/2026 עד תאריך : 31/01/2026\rלפ תנועות : 'זיכוי','חיוב'"_s);

  // No result: the message, and the open viewer shows the emptied table.
  form->MyMaskEdBox[0]->setText(u"01/02/2026"_s);
  form->MyMaskEdBox[1]->setText(u"28/02/2026"_s);
  shown_.clear();
  form->CmdFilter->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"אין כל תוצאות !"_s);
  EXPECT_EQ(viewer->Data1->rowCount(), 0);

  // A date typed as every date box takes it, the box not left yet, is read by the same rule.
  form->MyMaskEdBox[0]->clear();
  form->MyMaskEdBox[0]->setFocus();
  QTest::keyClicks(form->MyMaskEdBox[0], u"1/2/26"_s);
  shown_.clear();
  form->CmdFilter->click();
  ASSERT_EQ(shown_.size(), 1u) << form->MyMaskEdBox[0]->text().toStdString();
  EXPECT_EQ(shown_[0].prompt, u"אין כל תוצאות !"_s) << form->MyMaskEdBox[0]->text().toStdString();
}

// What the movements report cut is told over the options window before the report stands in
// front of it: told after, its answer would bring the options window back over the report.
TEST_F(FormHatakhDateTest, TellsWhatTheReportCutBeforeTheReportIsShown) {
  kontSql(u"INSERT INTO TNHSH (TIK_NUM, PAY_DT, SUG_TNUA, KOD_TNUA, SCHUM, ASMACHTA) VALUES"
          " ('0100000011','2026-01-12','זיכוי','0001',70,'אסמכתא ארוכה מעשרה תווים')"_s);
  FormHatakhDate* form = formInstance<FormHatakhDate>();
  form_ = form;
  form->ShowForMovements();
  form->MyMaskEdBox[0]->setText(u"01/01/2026"_s);
  form->MyMaskEdBox[1]->setText(u"31/01/2026"_s);
  QStringList told;
  setMsgInterceptor([&](const MsgRequest& r) {
    const FormDohByTnhsh* viewer = loadedForm<FormDohByTnhsh>();
    told << r.prompt + (viewer && viewer->isVisible() ? u" (over the report)"_s : QString());
    return int(MsgOk);
  });
  form->CmdFilter->click();
  setMsgInterceptor({});
  ASSERT_EQ(told.size(), 1) << told.join(u"\n"_s).toStdString();
  EXPECT_EQ(told[0], u"1 ערכים ארוכים מרוחב העמודה שלהם נקטעו בטבלת הדו\"ח."_s);
  FormDohByTnhsh* viewer = loadedForm<FormDohByTnhsh>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
}

// Before the code table of movements is taken in, the window's two code lists are empty: the
// movement in the range is shown all the same, not "no results".
TEST_F(FormHatakhDateTest, AMovementIsShownBeforeTheCodeTableIsTakenIn) {
  kontSql(u"DELETE FROM TABLES1"_s);
  FormHatakhDate* form = formInstance<FormHatakhDate>();
  form_ = form;
  form->ShowForMovements();
  EXPECT_EQ(form->ComboZecoiCodes[0]->count(), 0);
  form->MyMaskEdBox[0]->setText(u"01/01/2026"_s);
  form->MyMaskEdBox[1]->setText(u"31/01/2026"_s);
  form->CmdFilter->click();
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt.toStdString();
  FormDohByTnhsh* viewer = loadedForm<FormDohByTnhsh>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->Data1->rowCount(), 1);
}

class FormTReportAlichTest : public test::FormTest<test::OfficeTest, FormTReportAlich> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2026, 3, 31);
    kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0009','0100','עיקול'), ('0009','0200','מאסר'),"
            " ('0011','0012','פעיל')"_s);
    open();
  }
};

TEST_F(FormTReportAlichTest, ListsFramesAndRefusals) {
  EXPECT_TRUE(form_->FrameAlichDo->isVisible());
  EXPECT_EQ(form_->MyMaskEdBox[3]->text(), u"31/03/2026"_s);
  form_->OptionTiksNoPeolot->click();
  EXPECT_TRUE(form_->FrameTikimNoPeola->isVisible());
  EXPECT_FALSE(form_->FrameAlichDo->isVisible());

  form_->OptionAlichDo->click();
  form_->Report();  // no kind chosen
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"לא בחרת שום קוד!"_s);
  for (int entry : {0, 1, 0}) {
    form_->ComboAlichDo->setCurrentIndex(entry);
    form_->CmdAddAlichDo->click();
  }
  EXPECT_EQ(form_->TextAlichDo->text(), u"'0100','0200'"_s);
  EXPECT_EQ(shown_.back().prompt, u"ערך זה כבר צורף !"_s);
  form_->CmdStatus->click();  // works while the status box is clear
  EXPECT_EQ(form_->TextStatus->text(), u"'012'"_s);
  form_->CheckMesira->click();
  EXPECT_TRUE(form_->OptionMsira[1]->isEnabled());

  // 31/03 one month back has no day 31: cut off on the last day of February, not refused.
  form_->OptionTiksNoPeolot->click();
  form_->ComboMonths->setCurrentIndex(1);
  shown_.clear();
  form_->Report();
  for (const MsgRequest& shown : shown_) EXPECT_NE(shown.title, u"תקופה שגויה"_s);
}

}  // namespace
}  // namespace gvia
