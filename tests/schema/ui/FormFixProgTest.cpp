#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../SchemaColumns.h"
#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "schema/builders/LocalTables.h"
#include "schema/fixes/NewOffice.h"
#include "schema/ui/FormFixProg.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormFixProgTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    Paths& p = context().paths;
    p.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(p.MainDirPath);
    QDir().mkpath(p.KontDirPath);
    p.LocalMdbPath = path(u"LOCAL.db"_s);
    BuildLocalTables();
    CreateNewOffice();
    setMsgInterceptor([this](const MsgRequest& r) {
      boxes_ << r.prompt;
      return MsgOk;
    });
    form_ = formInstance<FormFixProg>();
    form_->show();
  }
  void TearDown() override {
    if (FormFixProg* form = loadedForm<FormFixProg>()) form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    test::TempDirTest::TearDown();
  }
  QCheckBox* box(int i) { return form_->findChild<QCheckBox*>(u"CheckFix%1"_s.arg(i)); }
  void begin() { QTest::mouseClick(form_->findChild<QPushButton*>(u"CmdBegin"_s), Qt::LeftButton); }
  QList<QVariantList> rows(const QString& sql) { return OpenQuery(context().paths.MainMdbPath, sql).rows(); }

  FormFixProg* form_ = nullptr;
  QStringList boxes_;
  const QString kStart = u"עכשיו תתבצע בדיקת המערכת ! נא לחכות בסבלנות עד שהבדיקה תסתיים ."_s;
  const QString kEnd = u"בדיקת המערכת הסתיימה בהצלחה ."_s;
};

TEST_F(FormFixProgTest, TickingAllAndTheBoxWithoutAProcedure) {
  auto* all = form_->findChild<QCheckBox*>(u"CheckAll"_s);
  all->click();
  for (int i = 0; i < FormFixProg::kBoxes; ++i) EXPECT_TRUE(box(i)->isChecked()) << i;
  all->click();
  for (int i = 0; i < FormFixProg::kBoxes; ++i) EXPECT_FALSE(box(i)->isChecked()) << i;
  EXPECT_EQ(form_->findChild<QLineEdit*>(u"TextSogTik0"_s)->text(), u"17"_s);
  EXPECT_EQ(form_->findChild<QLineEdit*>(u"TextSogTik1"_s)->text(), u"18"_s);

  box(13)->setChecked(true);
  begin();
  EXPECT_EQ(boxes_, (QStringList{kStart, kEnd}));
  EXPECT_EQ(box(13)->styleSheet(), u""_s);
}

// Box 13 rebuilds the calculator's tables: the calculations it keeps go only after a yes to a
// question that counts them; "סמן/בטל הכל" ticks it too.
TEST_F(FormFixProgTest, TheSherokhRepairAsksBeforeDeletingTheCalculatorsWork) {
  const QString local = context().paths.LocalMdbPath;
  Database::open(local).execDirect(u"INSERT INTO SHEROKH_TABLE (NUM, SCOM) VALUES (1, 100), (2, 250)"_s);
  const QString question = u"בחישובון יש 2 חישובים שלא נשמרו. תיקון שערוך ימחק אותם. האם להמשיך ?"_s;
  int answer = MsgNo;
  setMsgInterceptor([&](const MsgRequest& r) {
    boxes_ << r.prompt;
    return r.prompt == question ? answer : MsgOk;
  });
  form_->findChild<QCheckBox*>(u"CheckAll"_s)->click();
  ASSERT_TRUE(box(12)->isChecked());
  begin();
  EXPECT_EQ(boxes_, QStringList{question});  // a no starts nothing
  EXPECT_EQ(test::rowCount(local, u"SHEROKH_TABLE"_s), 2);

  boxes_.clear();
  form_->findChild<QCheckBox*>(u"CheckAll"_s)->click();
  box(12)->click();
  answer = MsgYes;
  begin();
  EXPECT_EQ(boxes_, (QStringList{question, kStart, kEnd}));
  EXPECT_EQ(test::rowCount(local, u"SHEROKH_TABLE"_s), 0);

  // Nothing kept: nothing to ask.
  boxes_.clear();
  begin();
  EXPECT_EQ(boxes_, (QStringList{kStart, kEnd}));
}

TEST_F(FormFixProgTest, TypedCodesAreCheckedBeforeAnythingRuns) {
  Database::open(context().paths.MainMdbPath)
      .execDirect(u"UPDATE SOGTIK SET NAME = 'ישן' WHERE CODE = '08'"_s);
  box(14)->setChecked(true);
  auto* code = form_->findChild<QLineEdit*>(u"TextSogTik1"_s);
  code->setText(u"1'"_s);
  begin();
  EXPECT_EQ(boxes_, (QStringList{u"קוד סוג תיק חייב להיות בן שתי ספרות."_s}));

  boxes_.clear();
  code->setText(u"28"_s);
  begin();
  EXPECT_EQ(boxes_, (QStringList{kStart, kEnd}));
  EXPECT_EQ(rows(u"SELECT CODE, NAME FROM SOGTIK WHERE CODE IN ('08', '28') ORDER BY CODE"_s),
            (QList<QVariantList>{{u"08"_s, u"משכנתא"_s}, {u"28"_s, u"ישן"_s}}));

  boxes_.clear();
  begin();  // 08 is the new type now: its notice, and no change
  EXPECT_EQ(boxes_, (QStringList{kStart, u"סוג תיק 08 קיים כבר "_s, kEnd}));
}

TEST_F(FormFixProgTest, AFailingRepairStopsTheRunWithoutSuccess) {
  box(0)->setChecked(true);
  box(1)->setChecked(true);
  box(4)->setChecked(true);
  box(16)->setChecked(true);
  Database::open(context().paths.KontMdbPath).execDirect(u"DROP TABLE HAIAV"_s);  // box (5) fails
  begin();
  ASSERT_EQ(boxes_.size(), 2);
  EXPECT_EQ(boxes_.first(), kStart);
  EXPECT_TRUE(boxes_.last().contains(u"HAIAV"_s)) << boxes_.last().toStdString();
  EXPECT_EQ(box(0)->styleSheet(), u"color: red;"_s);  // done before the failure
  EXPECT_EQ(box(4)->styleSheet(), u""_s);
  EXPECT_EQ(box(16)->styleSheet(), u""_s);  // never reached
}

}  // namespace
}  // namespace gvia
