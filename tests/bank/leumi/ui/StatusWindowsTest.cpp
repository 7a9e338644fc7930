#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "../StagingTables.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "bank/leumi/StatusFile.h"
#include "bank/leumi/ui/FormAdvBankSend.h"
#include "bank/leumi/ui/FormAdvBnk.h"
#include "bank/leumi/ui/FormSwitchToBank.h"
#include "core/data/Database.h"
#include "core/report/Report.h"
#include "revaluation/FileDebt.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

using test::BankOffice;

using SendTest = test::FormTest<BankOffice, FormAdvBankSend>;

TEST_F(SendTest, F9MarksRowByRowAndTheBuildWritesOnlyMarkedFiles) {
  for (int i = 1; i <= 10; ++i)
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES (?, '77')"_s, {QString::number(i).rightJustified(6, u'0')});
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, Simon2) VALUES ('000099', '01', 'X')"_s);
  open();
  auto* grid = child<QTableView>(u"DBGridFiles"_s);
  auto* count = child<QLabel>(u"LabelMisomanim"_s);
  const QString path = child<QLineEdit>(u"TextFileBank"_s)->text();

  // Nothing marked: the build says so and writes nothing.
  QTest::mouseClick(child<QPushButton>(u"CmdMakeFile"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().prompt, u"לא סימנתם אף תיק!"_s);
  EXPECT_FALSE(QFile::exists(path));

  grid->setFocus();
  for (int i = 0; i < 5; ++i) QTest::keyClick(grid, Qt::Key_F9);
  EXPECT_EQ(count->text(), u"5"_s);
  EXPECT_EQ(grid->currentIndex().row(), 5);
  EXPECT_EQ(CountMarkedBankFiles(mainDb()), 5);

  // The second marked file has bank details; the others send nothing, and are named.
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, SNIF_CODE) VALUES ('000002','1234567','001','5')"_s);
  // Without the office's sender details nothing is built, and the office is told where to give them.
  QTest::mouseClick(child<QPushButton>(u"CmdMakeFile"_s), Qt::LeftButton);
  EXPECT_TRUE(shown_.back().prompt.startsWith(u"הקובץ לא נבנה: לא הוגדרו פרטי השולח"_s))
      << shown_.back().prompt.toStdString();
  EXPECT_FALSE(QFile::exists(path));
  mainSql(u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME) VALUES ('12345', 'כהן')"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdMakeFile"_s), Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt,
            u"הקובץ נבנה, אך 4 תיקים מסומנים ללא פרטי בנק לא נכללו בו:\n000001\n000003\n000004\n000005"_s);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_EQ(lines.size(), 5);  // 00, 10, 20, 99 and nothing after the last line end
  EXPECT_TRUE(lines.at(0).startsWith("0000012345"));
  EXPECT_TRUE(lines.at(1).startsWith("100051234567001"));
  EXPECT_EQ(lines.at(3).left(20), QByteArray("99000123450000000004"));
  f.close();

  // Unticking "mark all" empties every mark; a new build to the same name asks first.
  auto* all = child<QCheckBox>(u"CheckMarkAll"_s);
  all->setChecked(true);
  // A click on the box itself (a box stretched across its row takes no click beside its text).
  QStyleOptionButton box;
  box.initFrom(all);
  QTest::mouseClick(all, Qt::LeftButton, {},
                    all->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &box, all).center());
  EXPECT_EQ(count->text(), u"0"_s);
  EXPECT_EQ(CountMarkedBankFiles(mainDb()), 0);
}

using SenderTest = test::FormTest<BankOffice, FormAdvBnk>;

TEST_F(SenderTest, SavesTheOneRowAndRefusesASupplierNumberTheBankCannotRead) {
  mainSql(u"INSERT INTO ADV_00 (SAPAK_NUM, TEL, FILLER, TAR_NAKHON) VALUES ('1', NULL, 'שמור', '2020-01-01')"_s);
  open();
  EXPECT_EQ(child<QLineEdit>(u"TextAdvBnk(0)"_s)->text(), u"1"_s);
  EXPECT_TRUE(child<QLineEdit>(u"TextAdvBnk(3)"_s)->text().isEmpty());
  const QString typed[6] = {u"12A"_s, u"כהן"_s, u"גביה"_s, u"03-5551234"_s, u""_s, u"3"_s};
  for (int i = 0; i < 6; ++i) child<QLineEdit>(u"TextAdvBnk(%1)"_s.arg(i))->setText(typed[i]);
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_TRUE(shown_.back().prompt.contains(u"מס' הספק"_s));
  EXPECT_EQ(ReadSenderDetails(mainDb()).value(0), u"1"_s);

  child<QLineEdit>(u"TextAdvBnk(0)"_s)->setText(u"12345"_s);
  QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
  EXPECT_EQ(shown_.back().prompt, u"פרטי העו'ד נקלטו בהצלחה !!"_s);
  const Database db = Database::open(mainDb());
  EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM ADV_00"_s).toInt(), 1);
  EXPECT_EQ(ReadSenderDetails(mainDb()),
            QStringList({u"12345"_s, u"כהן"_s, u"גביה"_s, u"03-5551234"_s, QString(), u"3"_s}));
  EXPECT_EQ(db.scalar(u"SELECT FILLER FROM ADV_00"_s).toString(), u"שמור"_s);
  EXPECT_EQ(db.scalar(u"SELECT TAR_NAKHON FROM ADV_00"_s).toString().left(10), u"2020-01-01"_s);
}

// What the status file's sender record cannot hold is refused when it is typed, as the
// supplier number is, not first when the file is made: nothing is stored then.
TEST_F(SenderTest, RefusesWhatTheStatusFileCouldNotSend) {
  mainSql(u"INSERT INTO ADV_00 (SAPAK_NUM, SAPAK_NAME, TEL) VALUES ('12345', 'כהן', '035551234')"_s);
  const QStringList stored{u"12345"_s, u"כהן"_s, QString(), u"035551234"_s, QString(), QString()};
  struct Case {
    int box;
    QString typed;
    const char* field;
  };
  for (const Case& c : {Case{3, u"+972-3-5551234"_s, "TEL"}, Case{4, u"+972 (3) 555-1235"_s, "FAX"},
                        Case{1, u"André כהן"_s, "SAPAK_NAME"}, Case{2, u"גביה€"_s, "PROG_NAME"}}) {
    SCOPED_TRACE(c.field);
    open();
    shown_.clear();
    test::typeOver(child<QLineEdit>(u"TextAdvBnk(%1)"_s.arg(c.box)), c.typed);
    QTest::mouseClick(child<QPushButton>(u"CmdOk"_s), Qt::LeftButton);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.back().prompt.contains(QString::fromLatin1(c.field))) << shown_.back().prompt.toStdString();
    EXPECT_NE(shown_.back().prompt, u"פרטי העו'ד נקלטו בהצלחה !!"_s);
    EXPECT_EQ(ReadSenderDetails(mainDb()), stored);
    form_->close();
  }
}

using SwitchTest = test::FormTest<BankOffice, FormSwitchToBank>;

TEST_F(SwitchTest, AKeywordStopIsNotReportedAsSuccess) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000001','02','1234567890'),"
          " ('000002','02','12-34'), ('000003','02',NULL), ('000004','77','1234567890')"_s);
  for (const char* t : {"000001", "000002", "000003", "000004"}) {
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK) VALUES (?, '01')"_s, {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES (?, '01')"_s, {QString::fromLatin1(t)});
  }
  open();
  EXPECT_EQ(child<QLabel>(u"LabelTikimCount"_s)->text(), u"3"_s);
  auto* byKeyword = child<QCheckBox>(u"CheckIfMafteh"_s);
  QTest::mouseClick(byKeyword, Qt::LeftButton);
  EXPECT_EQ(child<QLabel>(u"LabelMisomanin"_s)->text(), u"2"_s);
  QTest::mouseClick(child<QPushButton>(u"Command1"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_.at(0).prompt.contains(u"ערך לא נומרי"_s));
  EXPECT_EQ(shown_.at(0).title, u"מילת מפתח"_s);
  EXPECT_TRUE(shown_.at(1).prompt.contains(u"הומרו 1 מתוך 2"_s)) << shown_.at(1).prompt.toStdString();
  // The converted file has left the list.
  EXPECT_EQ(child<QTreeWidget>(u"ListViewTikim"_s)->topLevelItemCount(), 2);
}

// The count of marked files follows every row ticked or unticked by hand as much as the boxes'
// marks, and the columns of numbers show them whole in a larger program font.
TEST_F(SwitchTest, TheMarkedCountFollowsEveryTickAndTheNumbersStandWhole) {
  const QFont before = QApplication::font();
  QFont large = before;
  large.setPointSize(20);
  QApplication::setFont(large);
  const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
  for (const char* t : {"000123", "004567", "089012"}) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, TIKHOZLP, MAFTEH) VALUES (?, '02', '0112345671', NULL)"_s,
            {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK) VALUES (?, '01')"_s, {QString::fromLatin1(t)});
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES (?, '01')"_s, {QString::fromLatin1(t)});
  }
  mainSql(u"UPDATE TIKIM SET MAFTEH = '1234567890' WHERE TikNum = '004567'"_s);
  open();
  auto* list = child<QTreeWidget>(u"ListViewTikim"_s);
  auto* count = child<QLabel>(u"LabelMisomanin"_s);
  ASSERT_EQ(list->topLevelItemCount(), 3);
  QApplication::setActiveWindow(form_);
  list->setFocus();
  const auto tick = [list](int row) {
    list->setCurrentItem(list->topLevelItem(row), 0);
    QTest::keyClick(list, Qt::Key_Space);
  };
  tick(0);
  EXPECT_EQ(count->text(), u"1"_s);
  tick(2);
  EXPECT_EQ(count->text(), u"2"_s);
  tick(0);
  EXPECT_EQ(count->text(), u"1"_s);
  // The keyword box adds its row to the one ticked by hand.
  QTest::mouseClick(child<QCheckBox>(u"CheckIfMafteh"_s), Qt::LeftButton);
  EXPECT_EQ(count->text(), u"2"_s);

  for (int column = 4; column <= 7; ++column) {
    int widest = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row)
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->topLevelItem(row)->text(column)));
    EXPECT_GE(list->columnWidth(column), widest) << "column " << column;
  }
}

// A file whose debt to today the conversion would lower is named with both figures before it
// is converted; No leaves it as it was and the run says so instead of its success.
TEST_F(SwitchTest, ADebtToTodayThatWouldFallIsAskedAboutAndNoLeavesTheFile) {
  test::fillRisingIndex(context().paths.MadadMdbPath, 2021, 2024, 12);
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000001','03','1230000001')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK) VALUES ('000001', '01')"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
          " ('000001', '01', '01', 2370, '2022-03-01', 0)"_s);
  const QString before = report::formatValue(ReadFileDebt(mainDb(), u"000001"_s, u"03"_s, true).YetraToday(), u"#,##0.00"_s);
  open();
  QTest::mouseClick(child<QCheckBox>(u"CheckMarkAll"_s), Qt::LeftButton);
  answer_ = MsgNo;
  QTest::mouseClick(child<QPushButton>(u"Command1"_s), Qt::LeftButton);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_TRUE(shown_.at(0).prompt.contains(u"000001"_s) && shown_.at(0).prompt.contains(before) &&
              shown_.at(0).prompt.contains(u"2,370.00"_s))
      << shown_.at(0).prompt.toStdString();
  EXPECT_TRUE(shown_.at(1).prompt.contains(u"לא הומרו"_s)) << shown_.at(1).prompt.toStdString();
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000001'"_s).toString(),
            u"03"_s);
  EXPECT_EQ(child<QTreeWidget>(u"ListViewTikim"_s)->topLevelItemCount(), 1);
}

}  // namespace
}  // namespace gvia
