/*
 * Follows a report on one customer from the search window through the date dialog to the preview.
 * A search opened with a mode hands that mode and the chosen customer to the dialog, which picks
 * its title by the mode. OK then either brings up a preview and closes the dialog, or shows a
 * message and leaves it open. The two later tests call Preset on the dialog directly and so need
 * no search window.
 */
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include "FormTest.h"
#include "TestSupport.h"
#include "clients/ui/FormIndexLakoh.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportPreview.h"
#include "reports/internal/ui/FormPreLakohRprt.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class LakohReportsWindowTest : public test::FormTest<test::OfficeTest, FormPreLakohRprt> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // The dialog takes its preset date from this field, so it must be set before a test calls
    // Preset.
    context().login.WorkDate = QDate(2024, 2, 10);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES ('000001','כהן','דן','0')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES ('01','050','התקבל','tl')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik) VALUES ('000001','000001','02')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001','01','חייב')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
        " ('000001','00001','050','2024-02-10',100), ('000001','00002','050','2024-02-09',50)"_s);
  }
  void TearDown() override {
    // Deleting one window can take another in the list down with it. Its QPointer then turns null,
    // and deleting null does nothing.
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith(u"Form"_s) || w->inherits("gvia::ReportPreview")) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    FormTest::TearDown();
  }
  // Searches the top-level windows because the dialog hands back no pointer to its preview. A
  // hidden preview is passed over, and null means that no report came up.
  static ReportPreview* shownReport() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) return p;
    return nullptr;
  }
};

TEST_F(LakohReportsWindowTest, EachMenuModeOfTheSearchPresetsTheDateDialog) {
  QMainWindow main;
  main.setObjectName(u"MDIFormMain"_s);
  const std::pair<QString, QString> modes[] = {
      {u"TshlomLakoh"_s, u"דו'ח תשלומים (מ/ל) לקוח"_s},
      {u"TshlomTikLakoh"_s, u"דו'ח תשלומים בתיק עבור לקוח"_s},
      {u"RecozLakohTAS"_s, u"דו'ח ריכוז גבית שכ'ט מתיקי לקוח"_s},
      {u"RecozLakohTAP"_s, u"דו'ח ריכוז גבית פקדון מתיקי לקוח"_s},
      {u"RecozLakohTAH"_s, u"דו'ח ריכוז גבית הוצאות מתיקי לקוח"_s}};
  for (const auto& [mode, title] : modes) {
    FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(&main, mode);
    search->Choose();
    EXPECT_TRUE(search->isVisible());
    FormPreLakohRprt* dialog = loadedForm<FormPreLakohRprt>();
    ASSERT_NE(dialog, nullptr) << mode.toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->LakohRprtStr, mode);
    EXPECT_EQ(dialog->TmpLakohNum, u"000001"_s);
    EXPECT_EQ(dialog->LabelLakohTitle->text(), title);
    EXPECT_EQ(dialog->LabelLakoh->text(), u"000001 - כהן דן"_s);
    dialog->CmdCancel->click();
    // The cancelled dialog has to be gone before the next mode, so that loadedForm finds the new
    // one.
    deleteClosed();
  }
}

TEST_F(LakohReportsWindowTest, OkAtOnceReportsTheWorkingDayAndCloses) {
  FormPreLakohRprt* dialog = formInstance<FormPreLakohRprt>();
  dialog->Preset(u"TshlomLakoh"_s, u"000001"_s, u"000001 - כהן דן"_s);
  EXPECT_EQ(dialog->MyMaskEdBox[0]->text(), u"10/02/2024"_s);
  dialog->CmdOkClick();
  ReportPreview* preview = shownReport();
  ASSERT_NE(preview, nullptr);
  deleteClosed();
  EXPECT_EQ(loadedForm<FormPreLakohRprt>(), nullptr);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(LakohReportsWindowTest, ABoxWithoutADateIsRefusedAndTheDialogStays) {
  FormPreLakohRprt* dialog = formInstance<FormPreLakohRprt>();
  dialog->Preset(u"RecozLakohTAS"_s, u"000001"_s, u"x"_s);
  // The other box stays as Preset filled it: one missing date is enough for a refusal.
  dialog->MyMaskEdBox[1]->setText(QString());
  dialog->CmdOkClick();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shownReport(), nullptr);
  EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace gvia
