#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBrowser>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/card/ui/FormTQuery1.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/FormPickTik.h"
#include "comm/files/ui/FormYeshoiot.h"
#include "core/ui/MaskEdBox.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

const QString kTik = u"0112345145"_s;

class FormYeshoiotTest : public test::FormTest<test::OfficeTest, FormYeshoiot> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2014, 6, 1);
    kontSql(u"INSERT INTO TIK (NUM, K) VALUES (?, '2')"_s, {kTik});
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME) VALUES (?, '01', ?)"_s, {kTik, u"<b>זוכה</b>"_s});
  }
  void TearDown() override {
    delete loadedForm<FormPickTik>();
    delete loadedForm<FormTQuery1>();
    FormTest::TearDown();
  }
  QList<bool> ticks() {
    QList<bool> out;
    for (int i = 0; i < form_->ListYeshot->count(); ++i)
      out << (form_->ListYeshot->item(i)->checkState() == Qt::Checked);
    return out;
  }
};

TEST_F(FormYeshoiotTest, ThePickersFirstQueryOpensTheChoiceForTheFile) {
  FormPickTik* picker = FormPickTik::ShowFile(kTik, u"2"_s);
  ASSERT_TRUE(picker->OptionQuery[0]->isEnabled());
  picker->OptionQuery[0]->setChecked(true);
  QTest::mouseClick(picker->CmdEnter, Qt::LeftButton);
  form_ = loadedForm<FormYeshoiot>();
  ASSERT_NE(form_, nullptr);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->LabelTik->text(), u"01-12345-14-5"_s);
  EXPECT_EQ(form_->windowTitle(), u"שאילתא 1"_s);
  EXPECT_EQ(form_->ListYeshot->count(), 21);
  EXPECT_FALSE(form_->SaveButton->isEnabled());
}

TEST_F(FormYeshoiotTest, TicksLastUntilStoredAndSaveStoresThem) {
  open();
  const QList<bool> stored = ticks();
  ASSERT_EQ(stored.size(), 21);
  form_->Command(u"MarkAll"_s);
  EXPECT_TRUE(form_->SaveButton->isEnabled());
  EXPECT_EQ(ticks(), QList<bool>(21, true));
  QTest::mouseClick(form_->CmdCancel, Qt::LeftButton);

  open();  // a fresh window shows the stored ticks, not the unsaved ones
  EXPECT_EQ(ticks(), stored);
  form_->Command(u"DelAll"_s);
  form_->ListYeshot->item(3)->setCheckState(Qt::Checked);
  form_->Command(u"Save"_s);
  EXPECT_FALSE(form_->SaveButton->isEnabled());
  form_->Command(u"MarkAll"_s);
  form_->Command(u"Refresh"_s);
  QList<bool> expected(21, false);
  expected[3] = true;
  EXPECT_EQ(ticks(), expected);
  EXPECT_FALSE(form_->SaveButton->isEnabled());
}

TEST_F(FormYeshoiotTest, OkWritesTheReportShowsItAndCloses) {
  FormYeshoiot::ShowFor(kTik, u"2"_s);
  form_ = loadedForm<FormYeshoiot>();
  form_->Command(u"DelAll"_s);
  form_->ListYeshot->item(3)->setCheckState(Qt::Checked);  // creditors
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  EXPECT_TRUE(shown_.empty());
  FormTQuery1* viewer = loadedForm<FormTQuery1>();
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_TRUE(viewer->pagePath().endsWith(u"TikQuery.html"_s));
  EXPECT_TRUE(viewer->WebBrowser1->toPlainText().contains(u"<b>זוכה</b>"_s));  // shown as text
  EXPECT_FALSE(form_->isVisible());
}

}  // namespace
}  // namespace gvia
