#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "FormTest.h"
#include "TestSupport.h"
#include "comm/transmit/ui/FormShedorToHozlp.h"
#include "comm/transmit/ui/SendToolbar.h"
#include "core/data/Database.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormShedorToHozlpTest : public test::FormTest<test::OfficeTest, FormShedorToHozlp> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 14);
    mainSql(u"DELETE FROM INFORM"_s);
    mainSql(u"INSERT INTO INFORM (Lisence, RESHIMA) VALUES ('40517', '03')"_s);
    // Files 000001 (two creditors, two debtors: four rows) and 000002, not yet opened; 000003
    // already open at the Execution Office.
    for (const auto& [tik, hozlp] : {std::pair{u"000001"_s, u"0300000000"_s}, std::pair{u"000002"_s, u"0500000000"_s},
                                     std::pair{u"000003"_s, u"0312345671"_s}}) {
      mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES (?, '03', ?)"_s, {tik, hozlp});
      mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'כהן')"_s, {tik});
      mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES (?, '01', 'לוי')"_s, {tik});
    }
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '02', 'ב')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '02', 'ג')"_s);
  }
  QString mark(const QString& tik) {
    return Database::open(mainDb()).scalar(u"SELECT Simon2 FROM TIKIM WHERE TikNum = ?"_s, {tik}).toString();
  }
};

// F9 on any row of a file marks the whole file and moves to the next file; staging, then the
// lock, writes one file per office and leaves the lists empty.
TEST_F(FormShedorToHozlpTest, MarksStagesAndLocks) {
  open();
  QTableView* grid = form_->DBGridFiles;
  ASSERT_EQ(grid->model()->rowCount(), 5) << "file 000003 is already open";
  EXPECT_EQ(form_->TextRshima->text(), u"03"_s);
  EXPECT_EQ(grid->model()->index(0, 9).data().toString(), u"03-00000-00-0"_s) << "execution-office number";
  grid->setCurrentIndex(grid->model()->index(2, 0));
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(mark(u"000001"_s), u"X"_s);
  EXPECT_EQ(grid->currentIndex().row(), 4) << "on the first row of the next file";
  QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(mark(u"000002"_s), u"X"_s);
  EXPECT_EQ(grid->currentIndex().row(), 4) << "the last row stays the last";
  EXPECT_EQ(form_->LabelMisomanim->text(), u"2"_s);

  form_->ToolbarAddTikim->actions().first()->trigger();
  EXPECT_EQ(form_->LabelTikimCount->text(), u"2"_s);
  EXPECT_EQ(form_->DBGrid2->model()->rowCount(), 2);

  form_->TextRshima->clear();
  form_->ToolbarFinish->Lock->trigger();
  EXPECT_EQ(form_->TextRshima->text(), u"00"_s) << "the first click only fills the list number";
  EXPECT_EQ(form_->LabelTikimCount->text(), u"2"_s);
  form_->TextRshima->setText(u"7"_s);
  form_->ToolbarFinish->Lock->trigger();
  EXPECT_EQ(form_->TextRshima->text(), u"07"_s);
  EXPECT_EQ(form_->LabelTikimCount->text(), u"0"_s);
  EXPECT_EQ(form_->LabelMisomanim->text(), u"0"_s);
  EXPECT_EQ(shown_.back().title, u"נעילה"_s);
  EXPECT_EQ(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files),
            (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}));
  EXPECT_EQ(form_->ToolbarFinish->ComboFiles->count(), 2);
}

// A marked file whose principal the request cannot carry is left out and named once the other
// marked files are staged.
TEST_F(FormShedorToHozlpTest, AddingNamesAFileItCouldNotStageAndStagesTheRest) {
  mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME, CODEHOZLP) VALUES ('06', 'ישנה', NULL)"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV, JoinMonths, TAVLARIB)"
          " VALUES ('000001', '01', '01', 500, '2020-03-01', 2, '1', '06')"_s);
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum IN ('000001', '000002')"_s);
  open();
  shown_.clear();
  form_->ToolbarAddTikim->actions().first()->trigger();
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"1 תיקים לא צורפו לרשימה"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u"תיק 000001, קרן 01: טבלת הבנק 06"_s)) << shown_[0].prompt.toStdString();
}

// A staged file the lock cannot write (a value changed since it was staged) is named with its
// field and stays in the list; the other office's file is written and the lock ends as a success.
TEST_F(FormShedorToHozlpTest, LockNamesAFileItCouldNotWriteAndWritesTheRest) {
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum IN ('000001', '000002')"_s);
  open();
  form_->ToolbarAddTikim->actions().first()->trigger();
  ASSERT_EQ(form_->LabelTikimCount->text(), u"2"_s);
  mainSql(u"UPDATE PTIHA_ZOCI SET TELEFON_Z = '03-123456' WHERE PNIMI_TIK = '000001' AND ZOCI_NUM = '02'"_s);
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"בתיק 000001 (זוכה 02) השדה \"טלפון זוכה\" (TELEFON_Z) מכיל \"03-123456\""_s))
      << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[1].prompt.startsWith(u"הנעילה הסתיימה בהצלחה"_s)) << shown_[1].prompt.toStdString();
  EXPECT_EQ(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files), QStringList{u"40517001.O05"_s});
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s);
  EXPECT_EQ(mark(u"000001"_s), u"X"_s);
}

// "הכנה למשלוח" before anything was locked says to lock first, not only that there is nothing.
TEST_F(FormShedorToHozlpTest, PreparingBeforeTheLockSaysToLockFirst) {
  open();
  shown_.clear();
  form_->ToolbarFinish->Prepare->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"יש לנעול תחילה"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u"'נעילה'"_s)) << shown_[0].prompt.toStdString();
}

// A lock that could place no staged file in any office's file says so and nothing else: no
// success, the list number kept as it was.
TEST_F(FormShedorToHozlpTest, LockWithNoFileWrittenIsNoSuccess) {
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK) VALUES (1, NULL, '3', '000001')"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI (REC_NO, PNIMI_TIK, ZOCI_NUM) VALUES (1, '000001', '01')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM) VALUES (1, '000001', '01')"_s);
  open();
  form_->TextRshima->setText(u"07"_s);
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"000001"_s));
  EXPECT_TRUE(shown_[0].prompt.contains(u"לא נכתב אף קובץ"_s));
  EXPECT_TRUE(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT RESHIMA FROM INFORM"_s).toString(), u"03"_s);
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s);
}

// A lock whose only staged file lacks a creditor is refused as an empty one, and its report
// names the file and what it lacks; nothing is written and the file stays staged, in the list.
TEST_F(FormShedorToHozlpTest, ALockOfIncompleteFilesIsRefusedAndNamesThem) {
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK) VALUES (1, '03', '3', '000001')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM) VALUES (1, '000001', '01')"_s);
  open();
  EXPECT_EQ(form_->DBGrid2->model()->rowCount(), 1);
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].prompt, u"אין תיקים מוכנים לפתיחת תיקים!"_s);
  EXPECT_TRUE(shown_[1].prompt.endsWith(u"000001 - אין זוכה"_s)) << shown_[1].prompt.toStdString();
  EXPECT_EQ(form_->DBGrid2->model()->rowCount(), 1);
  EXPECT_TRUE(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s);
}

// What a lock cut short after its file was numbered leaves: the file staged and marked, its
// key recorded as written. The next lock names it, sends nothing, and says nothing else.
TEST_F(FormShedorToHozlpTest, LockNamesTheFilesAnEarlierLockAlreadyWrote) {
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum = '000001'"_s);
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK, SEND_KEY) VALUES (1, '03', '3', '000001', 'k1')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM, NAME_L_H) VALUES (1, '000001', '01', 'לוי')"_s);
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '03', '001')"_s);
  kontSql(u"INSERT INTO YIZ_F_TIK (SEND_KEY, NAME, LISHKA, MIS, PNIMI_TIK) VALUES ('k1', '40517', '03', '001', '000001')"_s);
  open();
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s);
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"000001 - 40517001.O03"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u"לא נשלחו שוב"_s));
  EXPECT_EQ(form_->LabelTikimCount->text(), u"0"_s);
  EXPECT_EQ(form_->DBGrid2->model()->rowCount(), 0);
  EXPECT_EQ(mark(u"000001"_s), QString());
  EXPECT_TRUE(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files).isEmpty());
}

// Two weeks of the opening list as the office runs them: week 1 file 000001 is marked, staged
// and locked into 40517001.O03. Week 2 "סמן/בטל הכל" marks it again with the others; the staging
// names it with its request file and date and asks: "no" stages the others only and the lock
// sends no second request for it; asked again, "yes" sends it again as the office chose.
TEST_F(FormShedorToHozlpTest, TwoRoundsOfTheListSendAFileAgainOnlyWhenTheOfficeSaysSo) {
  context().login.WorkDate = QDate(2026, 12, 7);
  open();
  QTableView* grid = form_->DBGridFiles;
  grid->setCurrentIndex(grid->model()->index(0, 0));
  QTest::keyClick(grid, Qt::Key_F9);
  ASSERT_EQ(mark(u"000001"_s), u"X"_s);
  form_->ToolbarAddTikim->actions().first()->trigger();
  ASSERT_EQ(form_->LabelTikimCount->text(), u"1"_s);
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_TRUE(shown_.back().prompt.startsWith(u"הנעילה הסתיימה בהצלחה"_s)) << shown_.back().prompt.toStdString();
  const QString snd = context().paths.KontDirPath + u"/Snd"_s;
  ASSERT_EQ(QDir(snd).entryList(QDir::Files), QStringList{u"40517001.O03"_s});

  context().login.WorkDate = QDate(2026, 12, 14);
  form_->CheckMarkAll->click();
  ASSERT_EQ(form_->LabelMisomanim->text(), u"2"_s);
  shown_.clear();
  answer_ = MsgNo;
  form_->ToolbarAddTikim->actions().first()->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_[0].prompt.contains(u"000001 - 40517001.O03 מיום 07/12/2026"_s)) << shown_[0].prompt.toStdString();
  EXPECT_TRUE(shown_[0].prompt.contains(u"האם לשלוח אותם שוב?"_s)) << shown_[0].prompt.toStdString();
  EXPECT_EQ(shown_[0].style & msg::DefaultButton2, msg::DefaultButton2) << "\"no\" is the default";
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s) << "000002 alone";
  answer_ = MsgOk;
  form_->ToolbarFinish->Lock->trigger();
  EXPECT_EQ(QDir(snd).entryList(QDir::Files), (QStringList{u"40517001.O03"_s, u"40517001.O05"_s}))
      << "no second request for 000001";
  EXPECT_EQ(mark(u"000001"_s), u"X"_s) << "left out, still marked";

  shown_.clear();
  answer_ = MsgYes;
  form_->ToolbarAddTikim->actions().first()->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(form_->LabelTikimCount->text(), u"1"_s);
  answer_ = MsgOk;
  form_->ToolbarFinish->Lock->trigger();
  EXPECT_EQ(QDir(snd).entryList(QDir::Files),
            (QStringList{u"40517001.O03"_s, u"40517001.O05"_s, u"40517002.O03"_s}));
}

// A lock that meets an office at 999 says so, and in the same message names every file it left
// out and why: the file of that office, kept for the next lock; one holding a value its record
// cannot carry; one without an office; one without a creditor.
TEST_F(FormShedorToHozlpTest, ALockStoppedAt999NamesEveryFileItLeftOut) {
  kontSql(u"INSERT INTO YIZ_F (NAME, LISHKA, MIS) VALUES ('40517', '05', '999')"_s);
  mainSql(u"UPDATE TIKIM SET Simon2 = 'X' WHERE TikNum IN ('000001', '000002')"_s);
  open();
  form_->ToolbarAddTikim->actions().first()->trigger();
  ASSERT_EQ(form_->LabelTikimCount->text(), u"2"_s);
  mainSql(u"UPDATE PTIHA_ZOCI SET TELEFON_Z = '03-123456' WHERE PNIMI_TIK = '000001' AND ZOCI_NUM = '02'"_s);
  for (const QString& tik : {u"000004"_s, u"000007"_s})
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TikHozlp) VALUES (?, '03', ?)"_s,
            {tik, tik == u"000004"_s ? QVariant() : QVariant(u"0300000000"_s)});
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK) VALUES (10, NULL, '3', '000004')"_s);
  mainSql(u"INSERT INTO PTIHA_ZOCI (REC_NO, PNIMI_TIK, ZOCI_NUM, NAME_L_Z) VALUES (10, '000004', '01', 'כהן')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM, NAME_L_H) VALUES (10, '000004', '01', 'לוי')"_s);
  mainSql(u"INSERT INTO PTIHA_TIK (REC_NO, LISHKA, K_TIK, PNIMI_TIK) VALUES (11, '03', '3', '000007')"_s);
  mainSql(u"INSERT INTO PTIHA_HIAV (REC_NO, PNIMI_TIK, HIAV_NUM, NAME_L_H) VALUES (11, '000007', '01', 'לוי')"_s);
  shown_.clear();
  form_->ToolbarFinish->Lock->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  const QString stop = shown_[0].prompt;
  EXPECT_EQ(shown_[0].style & msg::Critical, msg::Critical);
  for (const QString& part :
       {u"הגעת לקובץ מס' 999 בלשכה 05"_s, u"הלשכה שלהם לא נכתבה, והם נשארו ברשימה לנעילה הבאה:\r000002"_s,
        u"בתיק 000001 (זוכה 02) השדה \"טלפון זוכה\" (TELEFON_Z) מכיל \"03-123456\""_s,
        u"אין להם קוד לשכה (מס' תיק הוצל\"פ), והם נשארו ברשימה: 000004"_s, u"000007 - אין זוכה"_s})
    EXPECT_TRUE(stop.contains(part)) << part.toStdString() << "\n in: " << stop.toStdString();
  EXPECT_TRUE(QDir(context().paths.KontDirPath + u"/Snd"_s).entryList(QDir::Files).isEmpty());
  EXPECT_EQ(form_->LabelTikimCount->text(), u"4"_s);
}

TEST_F(FormShedorToHozlpTest, MarkAllChangesOnlyTheListedFiles) {
  open();
  form_->CheckMarkAll->click();
  EXPECT_EQ(mark(u"000001"_s), u"X"_s);
  EXPECT_EQ(mark(u"000003"_s), QString()) << "not listed";
  form_->CheckTikimOpen->click();
  EXPECT_EQ(form_->DBGridFiles->model()->rowCount(), 6);
  form_->ToolbarAddTikim->actions().first()->trigger();
  EXPECT_EQ(form_->LabelTikimCount->text(), u"2"_s);

  form_->TextFind->setText(u"2"_s);
  form_->CmdFind->click();
  EXPECT_EQ(form_->DBGridFiles->currentIndex().row(), 4) << "first file numbered 000002 or above";
}

// A file whose execution-office number starts with office 00 is refused with where the office
// is set (the file's own window) and where the offices' list is filled.
TEST_F(FormShedorToHozlpTest, OfficeZeroIsRefusedWithWhereTheOfficeIsSet) {
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0000000000', Simon2 = 'X' WHERE TikNum = '000002'"_s);
  open();
  answer_ = MsgNo;
  form_->ToolbarAddTikim->actions().first()->trigger();
  ASSERT_FALSE(shown_.empty());
  const QString refusal = shown_.back().prompt;
  EXPECT_TRUE(refusal.contains(u"000002"_s) && refusal.contains(u"הלשכה שווה 00"_s)) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(u"תיק ← עדכון תיק קיים"_s)) << refusal.toStdString();
  EXPECT_TRUE(refusal.contains(u"מערכת ← טבלאות ← \"בתי הוצל\"פ\""_s)) << refusal.toStdString();
  EXPECT_EQ(form_->LabelTikimCount->text(), u"0"_s);
}

// Coming back to the window after the file was updated elsewhere shows the file as it is now.
TEST_F(FormShedorToHozlpTest, TheFilesListIsReadAgainWhenTheWindowComesBack) {
  open();
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  QTableView* grid = form_->DBGridFiles;
  const auto debtors = [&] {
    QStringList names;
    for (int row = 0; row < grid->model()->rowCount(); ++row) names << grid->model()->index(row, 2).data().toString();
    return names;
  };
  ASSERT_TRUE(debtors().contains(u"לוי"_s));
  grid->setCurrentIndex(grid->model()->index(4, 0));
  mainSql(u"UPDATE HIAVIM SET LNAME = 'לוינסון' WHERE TIKNUM = '000002'"_s);
  QWidget elsewhere;
  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
  EXPECT_TRUE(debtors().contains(u"לוינסון"_s)) << debtors().join(u","_s).toStdString();
  EXPECT_EQ(grid->currentIndex().row(), 4) << "on the same file";
}

}  // namespace
}  // namespace gvia
