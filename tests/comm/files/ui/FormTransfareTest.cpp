#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/files/CurrentKontFile.h"
#include "comm/files/ui/FormTransfare.h"
#include "core/data/Database.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The communication side holds three files the office acts in for the creditors, an archived
// file and a file without a debtor 01; the grid offers all but the archived one, the last with
// its debtor 02.
const QStringList kOffered{u"0100001145"_s, u"0100002142"_s, u"0100003149"_s, u"0200008880"_s};

class FormTransfareTest : public test::FormTest<test::OfficeTest, FormTransfare> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    kontSql(u"INSERT INTO INFORM (OD_NUM) VALUES ('12345')"_s);
    const QStringList all = kOffered.mid(0, 3) + QStringList{u"0200009990"_s, u"0200008880"_s};
    for (int i = 0; i < all.size(); ++i) {
      const QString& num = all.at(i);
      kontSql(u"INSERT INTO TIK (NUM, K, OPEN_DT, OD_NUM, S_HOV_IN_P, SIMON) VALUES (?, '2', '2014-01-05', "
              "'12345', '100.00', ?)"_s,
              {num, i == 3 ? QVariant(u"A"_s) : QVariant()});
      kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, L_NAME, ID) VALUES (?, '01', ?, '51000000')"_s,
              {num, u"זוכה%1"_s.arg(i)});
      kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, L_NAME) VALUES (?, ?, ?)"_s,
              {num, i == 4 ? u"02"_s : u"01"_s, u"חייב%1"_s.arg(i)});
    }
    currentKontFile() = {};
  }
  QStringList listed() const {
    QStringList out;
    for (int i = 0; i < form_->ListTransfare->count(); ++i)
      out << form_->ListTransfare->item(i)->text() + (form_->ListTransfare->item(i)->isSelected() ? u"*"_s : u""_s);
    return out;
  }
  QStringList hidden() const {
    QStringList out;
    for (int i = 0; i < form_->ListTmp->count(); ++i) out << form_->ListTmp->item(i)->text();
    return out;
  }
  QStringList prompts() const {
    QStringList p;
    for (const MsgRequest& r : shown_) p << r.prompt;
    return p;
  }
  void type(int i, const QString& text) {
    MaskEdBox* box = form_->MyMaskEdBox[i];
    box->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  void leave() {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
  }
  void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  Database main() { return Database::open(mainDb()); }
};

TEST_F(FormTransfareTest, TheListIsGatheredFromTheNumberTheGridAndAllFiles) {
  open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form_));
  ASSERT_EQ(form_->DBGridTikim->model()->rowCount(), 4);
  EXPECT_EQ(form_->DBGridTikim->model()->index(0, 0).data().toString(), u"01-00001-14-5"_s);

  // A typed number: the year writes the check digit; a number the communication side lacks is
  // "not found" when the check digit is left, and can still be added.
  type(4, u"12"_s);
  type(5, u"34567"_s);
  type(6, u"08"_s);
  leave();
  EXPECT_EQ(form_->MyMaskEdBox[7]->boxText(), u"2"_s);
  leave();
  EXPECT_EQ(prompts(), QStringList{u"תיק לא נמצא"_s});
  EXPECT_EQ(shown_.back().title, u"חיפוש"_s);
  click(form_->CmdAddTik);
  click(form_->CmdAddTik);
  EXPECT_EQ(prompts().last(), u"תיק קיים כבר ברשימה!"_s);

  // The grid's second file, twice.
  form_->DBGridTikim->setCurrentIndex(form_->DBGridTikim->model()->index(1, 0));
  click(form_->CmdAddFromList);
  click(form_->CmdAddFromList);
  EXPECT_EQ(listed(), (QStringList{u"12-34567-08-2*"_s, u"01-00002-14-2*"_s}));
  EXPECT_EQ(hidden(), (QStringList{u"1234567082"_s, u"0100002142"_s}));

  // Removing the current entry takes it from both lists.
  form_->ListTransfare->setCurrentRow(0, QItemSelectionModel::NoUpdate);
  click(form_->CmdRemove);
  EXPECT_EQ(hidden(), QStringList{u"0100002142"_s});

  // All: exactly the grid's files, each once and selected.
  click(form_->CmdAddAll);
  EXPECT_EQ(listed(), (QStringList{u"01-00001-14-5*"_s, u"01-00002-14-2*"_s, u"01-00003-14-9*"_s,
                                   u"02-00008-88-0*"_s}));
  EXPECT_EQ(hidden(), kOffered);
  click(form_->CmdRemoveAll);
  EXPECT_EQ(form_->ListTransfare->count() + form_->ListTmp->count(), 0);
  shown_.clear();
  click(form_->CmdBegin);
  EXPECT_EQ(prompts(), QStringList{u"אין תיקים מוכנים להעברה!"_s});
}

TEST_F(FormTransfareTest, BeginTransfersTheSelectedEntriesAndTellsWhatBecameOfThem) {
  open();
  click(form_->CmdAddAll);
  form_->ListTransfare->item(1)->setSelected(false);
  shown_.clear();
  click(form_->CmdBegin);
  EXPECT_EQ(form_->ProgressBar1->maximum(), 3);
  EXPECT_EQ(form_->ProgressBar1->value(), 3);
  EXPECT_EQ(form_->LabelTikNum->text(), u"02-00008-88-0"_s);
  EXPECT_EQ(form_->LabelHandel->text(), u"פעולות"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.front().prompt.startsWith(u"העברת התיקים הסתיימה בהצלחה!"_s)) << shown_.front().prompt.toStdString();
  EXPECT_EQ(main().query(u"SELECT TikNum, TikHozlp FROM TIKIM ORDER BY TikNum"_s).rows(),
            (QList<QVariantList>{
                {u"000001"_s, kOffered.at(0)}, {u"000002"_s, kOffered.at(2)}, {u"000003"_s, kOffered.at(3)}}));
  // The list stays as it was; a second transfer of all four writes only the one left out.
  for (int i = 0; i < 4; ++i) form_->ListTransfare->item(i)->setSelected(true);
  shown_.clear();
  click(form_->CmdBegin);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_FALSE(shown_.front().prompt.contains(u"בהצלחה"_s)) << shown_.front().prompt.toStdString();
  EXPECT_TRUE(shown_.front().prompt.startsWith(u"הועברו 1 תיקים מתוך 4."_s)) << shown_.front().prompt.toStdString();
  EXPECT_EQ(main().scalar(u"SELECT count(*) FROM TIKIM"_s).toInt(), 4);
  EXPECT_EQ(form_->lastRun().files.at(1).tikNum, u"000004"_s);
}

}  // namespace
}  // namespace gvia
