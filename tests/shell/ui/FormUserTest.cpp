#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QPointer>
#include <QPushButton>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "shell/ui/FormUser.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormUserTest : public test::FormTest<test::OfficeTest, FormUser> {};

// A new office chooses its password and administrator code here: the window says which keys
// each takes, and a key it refuses is said so at once instead of vanishing.
TEST_F(FormUserTest, FirstRunBoxesSayTheirRuleAndRefuseOtherKeysVisibly) {
  open();
  form_->startFirstRun();
  EXPECT_TRUE(child<QLabel>(u"LabelPasswordRule"_s)->isVisibleTo(form_));
  EXPECT_TRUE(child<QLabel>(u"LabelAdminCodeRule"_s)->isVisibleTo(form_));
  auto* refused = child<QLabel>(u"LabelRefused"_s);
  // Where the window and its buttons stand: the note coming and going moves none of them.
  auto* ok = child<QWidget>(u"CmdOk"_s);
  const auto placed = [&] {
    QApplication::processEvents();
    const QPoint at = ok->mapTo(form_, QPoint());
    return u"%1x%2, אישור at %3,%4"_s.arg(form_->width())
        .arg(form_->height())
        .arg(at.x())
        .arg(at.y())
        .toStdString();
  };
  const auto before = placed();
  const struct {
    const char* box;
    QString typed, kept, rule;
  } cases[] = {
      {"MaskEdBoxPassword", u"13a"_s, u"13"_s, u"עד 5 ספרות"_s},
      {"MaskEdBoxPassword2", u"123456"_s, u"12345"_s, u"עד 5 ספרות"_s},
      {"TextAdminCode", u"8642-"_s, u"8642"_s, u"4 עד 10 ספרות"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.box);
    auto* box = child<QLineEdit>(QString::fromLatin1(c.box));
    box->setFocus();
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(box->text(), c.kept);
    EXPECT_TRUE(refused->isVisibleTo(form_));
    EXPECT_TRUE(refused->text().contains(c.rule)) << refused->text().toStdString();
    EXPECT_EQ(placed(), before);
    // The next accepted key takes the notice away.
    box->clear();
    QTest::keyClicks(box, u"1"_s);
    EXPECT_FALSE(refused->isVisibleTo(form_));
    EXPECT_EQ(placed(), before);
  }
}

// The office row changed elsewhere while the window shows it is not written over: the window
// takes in the other workstation's change, keeps the typed company, and the next OK saves both;
// deleted there, the typed details stay and the next OK adds the row again.
TEST_F(FormUserTest, TheOfficeRowChangedOrDeletedElsewhereKeepsTheTypedWork) {
  const struct {
    const char* what;
    QString elsewhere, told, afterFirst, afterSecond;
  } cases[] = {
      {"changed", u"UPDATE INFORM SET AdvName = 'לוי'"_s, u"שם משתמש"_s, u"לוי|כהן ושות"_s, u"לוי|Cohen Ltd"_s},
      {"deleted", u"DELETE FROM INFORM"_s, u"נמחקה"_s, QString(), u"כהן|Cohen Ltd"_s},
  };
  const auto stored = [&] {
    QStringList out;
    for (const QVariantList& row : OpenQuery(mainDb(), u"SELECT AdvName, CompanyName FROM INFORM"_s).rows())
      out << row.at(0).toString() + u'|' + row.at(1).toString();
    return out.join(u';');
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM INFORM"_s);
    mainSql(u"INSERT INTO INFORM (AdvName, CompanyName, Lisence) VALUES ('כהן', 'כהן ושות', '12345')"_s);
    open();
    QPointer<FormUser> form = form_;
    auto* company = child<QLineEdit>(u"TextCompany"_s);
    EXPECT_EQ(company->text(), u"כהן ושות"_s);
    QTest::mouseClick(company, Qt::LeftButton);
    QTest::keyClick(company, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(company, u"Cohen Ltd"_s);
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    shown_.clear();
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(stored(), c.afterFirst);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(company->text(), u"Cohen Ltd"_s);
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    EXPECT_EQ(shown_.back().prompt, u"השינויים נשמרו בהצלחה!"_s);
    EXPECT_EQ(stored(), c.afterSecond);
    if (form) form->close();
    deleteClosed();
  }
}

// The lawyer's number and name also go to the communication settings, which the mail intake
// reads. When that write fails the office is told what was saved and what was not, never that
// all the changes were saved.
TEST_F(FormUserTest, ALawyerDetailsWriteThatFailsIsNotCalledASuccess) {
  mainSql(u"INSERT INTO INFORM (AdvName, CompanyName, Lisence) VALUES ('כהן', 'כהן ושות', '12345')"_s);
  kontSql(u"DROP TABLE INFORM"_s);
  open();
  auto* company = child<QLineEdit>(u"TextCompany"_s);
  QTest::mouseClick(company, Qt::LeftButton);
  QTest::keyClick(company, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(company, u"Cohen Ltd"_s);
  shown_.clear();
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  ASSERT_FALSE(shown_.empty());
  for (const auto& m : shown_) EXPECT_NE(m.prompt, u"השינויים נשמרו בהצלחה!"_s);
  EXPECT_TRUE(shown_.back().prompt.contains(u"לא נשמרו"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT CompanyName FROM INFORM"_s).text(u"CompanyName"_s), u"Cohen Ltd"_s);
}

}  // namespace
}  // namespace gvia
