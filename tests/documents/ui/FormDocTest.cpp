#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>

#include "DesktopOpens.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "forms/documents/ui/FormDoc.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormDocTest : public test::FormTest<test::OfficeTest, FormDoc> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    // File 000001 of client 12, in the register as the office opens it.
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000001', '01', '000012')"_s);
    folder_ = context().paths.DocumentsPath + u"/000001"_s;
    QDir().mkpath(folder_);
  }
  FormDoc* openNew() {
    deleteClosed();
    form_ = formInstance<FormDoc>();
    form_->OpenNew({12, u"000001"_s, folder_});
    EXPECT_TRUE(QTest::qWaitForWindowActive(form_));
    return form_;
  }
  // "שמירה" clicked on the toolbar: a tool button takes no focus, so the box being typed in
  // is never left.
  void clickSave() {
    QWidget* button = form_->Toolbar1->widgetForAction(form_->Toolbar1->findChild<QAction*>(u"Save"_s));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QApplication::processEvents();
  }
  // The file's rows, "number:name" in the order they were written.
  QStringList rows() {
    QStringList list;
    Recordset rs = Database::open(mainDb()).query(
        u"SELECT DOC_NUM, FILE_NAME FROM DOCS WHERE CARD = 12 AND TIK = '000001' ORDER BY REC_NO"_s);
    for (; !rs.eof(); rs.moveNext()) list << rs.text(u"DOC_NUM"_s) + u":"_s + rs.text(u"FILE_NAME"_s);
    return list;
  }
  QString folder_;
  test::DesktopOpens opens_;
};

// A number typed into the number box and saved at once from the toolbar gets the checks and the
// name that leaving the box gives it: four digits, the name that follows the number, a refusal
// of what is no number or names a registered document.
TEST_F(FormDocTest, ANumberTypedAndSavedFromTheToolbarIsCheckedAsIfLeft) {
  mainSql(
      u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES"
      " (1, 12, '000001', '0003', '1', '0003.docx')"_s);
  const struct {
    const char* typed;
    const char* stored;  // the new row, "" none
    const char* told;    // part of the message shown, "" none
  } cases[] = {
      {"7", "0007:0007.docx", ""},
      {"3", "", "מס' קובץ זה קיים כבר"},
      {"x", "", "מספר"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    openNew();
    ASSERT_EQ(form_->TextYes[1]->text(), u"0004"_s);
    test::typeOver(form_->TextYes[0], QString::fromUtf8(c.typed));
    shown_.clear();
    clickSave();
    const QStringList after = rows();
    const QString stored = QString::fromUtf8(c.stored);
    EXPECT_EQ(after.mid(1), stored.isEmpty() ? QStringList() : QStringList{stored});
    if (*c.told) {
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_TRUE(shown_[0].prompt.contains(QString::fromUtf8(c.told))) << shown_[0].prompt.toStdString();
      EXPECT_TRUE(form_->isVisible());
    } else {
      EXPECT_TRUE(shown_.empty());
    }
    mainSql(u"DELETE FROM DOCS WHERE REC_NO <> 1"_s);
    for (const QString& name : QDir(folder_).entryList(QDir::Files))
      QFile::remove(QDir(folder_).filePath(name));
    if (FormDoc* still = loadedForm<FormDoc>()) still->close();
  }

  // The number left as usual, then a name of the office's own typed: the save keeps the name.
  openNew();
  test::typeOver(form_->TextYes[0], u"8"_s);
  QTest::keyClick(form_->TextYes[0], Qt::Key_Tab);
  QApplication::processEvents();
  ASSERT_EQ(form_->TextYes[1]->text(), u"0008"_s);
  test::typeOver(form_->TextYes[1], u"letter"_s);
  clickSave();
  EXPECT_EQ(rows().mid(1), QStringList{u"0008:letter.docx"_s});
}

// A name the file's register holds is refused on save though its file is gone from the folder,
// and the register keeps one row of it.
TEST_F(FormDocTest, ANameRegisteredWhoseFileIsGoneIsRefused) {
  mainSql(
      u"INSERT INTO DOCS (REC_NO, CARD, TIK, DOC_NUM, DOC_SOG, FILE_NAME) VALUES"
      " (1, 12, '000001', '0001', '1', 'letter.docx')"_s);
  openNew();
  test::typeOver(form_->TextYes[1], u"letter"_s);
  shown_.clear();
  clickSave();
  EXPECT_EQ(rows(), QStringList{u"0001:letter.docx"_s});
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"letter.docx"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(opens_.paths.isEmpty());
}

}  // namespace
}  // namespace gvia
