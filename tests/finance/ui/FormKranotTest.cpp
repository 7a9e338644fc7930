#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <vector>

#include "FinanceWindowTest.h"
#include "FormTest.h"
#include "core/data/Database.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/RecordsetModel.h"
#include "files/ui/FileEntrySteps.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "finance/Kranot.h"
#include "finance/ui/FileRowList.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormPskDin.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormKranotTest : public test::FinanceWindowTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().file.CurTikNum = u"000001"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02'), ('000002', '02')"_s);
    context().file.CurSogTik = u"02"_s;
    context().login.WorkDate = QDate(2025, 6, 1);
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    mainSql(u"DELETE FROM SOGKEREN"_s);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    for (const char* row : {"00|אפס|Z", "01|קרן|A", "02|הוצאות|B", "03|שכ\"ט|C"}) {
      const QStringList p = QString::fromUtf8(row).split(u'|');
      mainSql(u"INSERT INTO SOGKEREN (CODE, NAME, Hatakh) VALUES (?, ?, ?)"_s, {p[0], p[1], p[2]});
    }
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי'), ('02', 'הפועלים')"_s);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  QStringList column(const QString& sql) {
    return storedRows(sql);
  }
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }
  // Rows 01 (100) and 02 (200) in file 000001 of principals and in file 000002 of cheques, made a
  // cheques file, as kNumberedWindows opens them.
  void plantTwoRowsEach() {
    mainSql(u"UPDATE TIKIM SET Sog_Tik = '01' WHERE TikNum = '000002'"_s);
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV) VALUES "
        "('000001', '01', '01', '2024-01-01', 100, 0), ('000001', '02', '01', '2024-01-01', 200, 0)"_s);
    mainSql(
        u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, BANK, SNIF, TARSHTAR, SCHOM) VALUES "
        "('000002', '01', '1', '00', '000', '2024-01-01', 100), ('000002', '02', '2', '00', '000', "
        "'2024-01-01', 200)"_s);
  }
  FormKranot* openNew() {
    FormKranot* form = formInstance<FormKranot>();
    form->OpenForNew(nullptr, u"02 - פס\"ד"_s);
    settle();
    return form;
  }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgYes;
};

// The numbered windows of a file's principals and cheques, each on its own file, with the boxes the
// tests type into.
struct NumberedWindow {
  const char* name;
  QString table, tik;
  std::function<NumberedEntryForm*()> window;
  std::function<QLineEdit*(NumberedEntryForm*)> number, remark, sum;
  const NumberedRows& rows() const { return table == u"KRANOT"_s ? kranotRows() : checksRows(); }
};
const NumberedWindow kNumberedWindows[] = {
    {"principal", u"KRANOT"_s, u"000001"_s, [] { return formInstance<FormKranot>(); },
     [](NumberedEntryForm* f) { return static_cast<FormKranot*>(f)->MaskEdBoxKranot(0); },
     [](NumberedEntryForm* f) { return static_cast<FormKranot*>(f)->MyText(0); },
     [](NumberedEntryForm* f) { return static_cast<FormKranot*>(f)->MyText(1); }},
    {"cheque", u"CHECKS"_s, u"000002"_s, [] { return formInstance<FormChecks>(); },
     [](NumberedEntryForm* f) { return static_cast<FormChecks*>(f)->MaskEdBoxChecks(0); },
     [](NumberedEntryForm* f) { return static_cast<FormChecks*>(f)->MyText(2); },
     [](NumberedEntryForm* f) { return static_cast<FormChecks*>(f)->MyText(3); }}};

// Where each box and button of the window stands on the screen, by name: its top and its right
// edge, where a right-to-left box starts.
QMap<QString, QPoint> boxPlaces(QWidget* window) {
  QMap<QString, QPoint> places;
  for (QWidget* w : window->findChildren<QWidget*>())
    if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)) &&
        w->isVisible() && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"_s))
      places.insert(w->objectName(), w->mapToGlobal(QPoint(w->width() - 1, 0)));
  return places;
}

// The principal's kind and the calculation method bring rows of their own (the VAT notes of
// the kind without VAT, the bank table, the yearly rate and the months): chosen from the
// keyboard one after another, they neither resize the window nor move a box under the pointer.
TEST_F(FormKranotTest, AKindOrAMethodChosenMovesNoBoxAndKeepsTheWindowsSize) {
  QPointer<FormKranot> form = openNew();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  settle();
  const QRect opened = form->geometry();
  const QMap<QString, QPoint> places = boxPlaces(form);
  // A list opened by F4, its entry reached by the arrows and taken by Enter (the arrows on the
  // closed method list move between the boxes).
  const auto choose = [&](QComboBox* combo, int index) {
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->view()->isVisible(); }, 2000));
    QTest::keyClick(combo->view(), Qt::Key_Home);
    for (int i = 0; i < index; ++i) QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    settle();
    ASSERT_EQ(combo->currentIndex(), index);
  };
  const struct {
    QComboBox* combo;
    int index;
  } choices[] = {{form->ComboSogKeren, 2}, {form->ComboHeshov, 2}, {form->ComboHeshov, 4},
                 {form->ComboSogKeren, 0}, {form->ComboHeshov, 0}, {form->ComboSogKeren, 2}};
  for (const auto& [combo, index] : choices) {
    choose(combo, index);
    const QString trace = combo->objectName() + u" "_s + combo->currentText();
    EXPECT_EQ(form->geometry(), opened) << trace.toStdString();
    const QMap<QString, QPoint> now = boxPlaces(form);
    for (auto at = now.cbegin(); at != now.cend(); ++at)
      if (places.contains(at.key())) {
        EXPECT_EQ(at.value(), places.value(at.key()))
            << at.key().toStdString() << " after " << trace.toStdString();
      }
  }
  EXPECT_TRUE(form->LabelPitsul->isVisible());
}

TEST_F(FormKranotTest, AddingSavesTheScreenAndYesProposesTheNextNumberWithClearedFields) {
  QPointer<FormKranot> form = openNew();
  EXPECT_EQ(form->MaskEdBoxKranot(0)->displayText(), u"01"_s);
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת קרן"_s);
  EXPECT_EQ(form->ComboSogKeren->count(), 3);  // the code 00 is left out
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"01-לאומי"_s);
  EXPECT_EQ(form->MaskEdBoxKranot(2)->displayText(), u"01/06/2025"_s);

  form->ComboSogKeren->setCurrentIndex(1);
  form->MaskEdBoxKranot(2)->setBoxText(u"15/03/2024"_s);
  form->MyText(1)->setText(u"1500.50"_s);
  form->ComboHeshov->setCurrentIndex(3);
  form->MaskEdBoxKranot(4)->setText(u"4.5"_s);
  form->MaskEdBoxKranot(5)->setBoxText(u"06"_s);
  form->ComboTvlatBank->setCurrentIndex(1);
  form->MyText(0)->setText(u"הערה"_s);
  answer_ = MsgYes;
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת הקרן התבצעה בהצלחה, האם ברצונך להוסיף קרן נוסת ?"_s);
  EXPECT_EQ(column(u"SELECT TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV, AhozRibit, JoinMonths, "
                   "TAVLARIB, REM, Hatakh FROM KRANOT"_s),
            QStringList{u"000001|01|02|2024-03-15|1500.5|3|4.5|06|02|הערה|B"_s});
  ASSERT_TRUE(form->isVisible());
  EXPECT_EQ(form->MaskEdBoxKranot(0)->displayText(), u"02"_s);
  EXPECT_EQ(form->MyText(1)->text(), QString());
  EXPECT_EQ(form->ComboHeshov->currentIndex(), 0);
  EXPECT_EQ(form->ComboSogKeren->currentIndex(), 0);

  // A sum that is no number, or 5,25 with a comma for the decimal point, is refused and nothing
  // is written: the screen stays for it to be fixed.
  for (const QString& sum : {u"abc"_s, u"5,25"_s}) {
    SCOPED_TRACE(sum.toStdString());
    form->MyText(1)->setText(sum);
    form->CmdOk_Click();
    settle();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(column(u"SELECT count(*) FROM KRANOT"_s), QStringList{u"1"_s});
  }
  EXPECT_TRUE(lastPrompt().contains(u"נקודה עשרונית"_s)) << lastPrompt().toStdString();
  // Thousands separators are read as such; No closes the screen.
  form->MyText(1)->setText(u"1,500.00"_s);
  answer_ = MsgNo;
  form->CmdOk_Click();
  settle();
  EXPECT_TRUE(!form || !form->isVisible());
  EXPECT_EQ(column(u"SELECT NUMINTIK, SCHOM, SHITATHISHOV FROM KRANOT WHERE NUMINTIK = '02'"_s),
            QStringList{u"02|1500|0"_s});
}

// A compounding method (2 to 4) typed with 0 months is refused and stores nothing; with 1 month
// the principal is stored.
TEST_F(FormKranotTest, ACompoundingMethodNeedsItsMonths) {
  QPointer<FormKranot> form = openNew();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const auto type = [&](QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    QTest::keyClicks(box, text);
  };
  type(form->MyText(1), u"1000"_s);
  // The method list opened by F4, the bank table reached by the arrows and taken by Enter.
  form->ComboHeshov->setFocus();
  QTest::keyClick(form->ComboHeshov, Qt::Key_F4);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->ComboHeshov->view()->isVisible(); }, 2000));
  QTest::keyClick(form->ComboHeshov->view(), Qt::Key_Home);
  for (int i = 0; i < 2; ++i) QTest::keyClick(form->ComboHeshov->view(), Qt::Key_Down);
  QTest::keyClick(form->ComboHeshov->view(), Qt::Key_Return);
  settle();
  ASSERT_EQ(form->ComboHeshov->currentIndex(), 2);
  type(form->MaskEdBoxKranot(5), u"00"_s);
  answer_ = MsgNo;
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"1 לפחות"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT count(*) FROM KRANOT"_s), QStringList{u"0"_s});
  ASSERT_TRUE(form && form->isVisible());
  type(form->MaskEdBoxKranot(5), u"01"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT NUMINTIK, SCHOM, SHITATHISHOV, JoinMonths FROM KRANOT"_s),
            QStringList{u"01|1000|2|01"_s}) << lastPrompt().toStdString();
}

// Method 2 takes its interest from a bank's table: in an office without bank tables a principal
// of that method is refused in Hebrew and nothing is stored; by another method it is saved.
TEST_F(FormKranotTest, TheBankTableMethodNeedsItsTable) {
  mainSql(u"DELETE FROM TAVLATBANK"_s);
  QPointer<FormKranot> form = openNew();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::mouseClick(form->MyText(1), Qt::LeftButton);
  form->MyText(1)->selectAll();
  QTest::keyClicks(form->MyText(1), u"1000"_s);
  // The method list opened by F4 and walked by the arrows, as the office chooses from it.
  const auto chooseMethod = [&](int downs) {
    form->ComboHeshov->setFocus();
    QTest::keyClick(form->ComboHeshov, Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->ComboHeshov->view()->isVisible(); }, 2000));
    QTest::keyClick(form->ComboHeshov->view(), Qt::Key_Home);
    for (int i = 0; i < downs; ++i) QTest::keyClick(form->ComboHeshov->view(), Qt::Key_Down);
    QTest::keyClick(form->ComboHeshov->view(), Qt::Key_Return);
    settle();
  };
  chooseMethod(2);
  ASSERT_EQ(form->ComboHeshov->currentIndex(), 2);
  EXPECT_EQ(form->ComboTvlatBank->count(), 0);
  answer_ = MsgNo;
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"יש לבחור טבלת בנק"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT count(*) FROM KRANOT"_s), QStringList{u"0"_s});
  ASSERT_TRUE(form && form->isVisible());
  chooseMethod(0);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT NUMINTIK, SCHOM, SHITATHISHOV FROM KRANOT"_s), QStringList{u"01|1000|0"_s})
      << lastPrompt().toStdString();
}

// Whatever key rewrites it, the sum is read by the one rule of typed numbers, and F6 refuses
// what OK refuses, in the same words. A sum the screen does not store (none, 0, negative) is
// refused: a row is never saved without its sum under the success message.
TEST_F(FormKranotTest, TheSumIsReadByOneRuleWhateverKeyRewritesItAndOnlyASumAboveZeroIsSaved) {
  QPointer<FormKranot> form = openNew();
  form->MyText(1)->setFocus();  // the number box is left first, as when typing
  settle();
  form->ComboSogKeren->setCurrentIndex(2);  // the kind kept without VAT, which F6 splits
  const QString point = u"נקודה עשרונית"_s, noNumber = u"אינו מספר"_s, aboveZero = u"גדול מאפס"_s,
                digits = u"15 ספרות"_s;
  const struct {
    const char* typed;
    QString refusal;  // a part of it
  } refused[] = {
      {"1.170,50", point},
      {"1,5", point},
      {"5,25", point},
      {"(1,170)", aboveZero},
      {"1e3", noNumber},
      {"abc", noNumber},
      {"1,170-", aboveZero},
      {"-500", aboveZero},
      {"500-", aboveZero},
      {"(500)", aboveZero},
      {"0.00", aboveZero},
      {"", aboveZero},
      {"1234567890123456.78", digits},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.typed);
    const QString typed = QString::fromUtf8(c.typed);
    form->MyText(1)->setText(typed);
    shown_.clear();
    QTest::keyClick(form->MyText(1), Qt::Key_F6);
    EXPECT_EQ(form->MyText(1)->text(), typed);
    EXPECT_TRUE(lastPrompt().contains(c.refusal)) << lastPrompt().toStdString();
    const QString onF6 = lastPrompt();
    form->CmdOk_Click();
    settle();
    ASSERT_EQ(shown_.size(), 2u);
    EXPECT_EQ(lastPrompt(), onF6);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(column(u"SELECT count(*) FROM KRANOT"_s), QStringList{u"0"_s});
  }
  // Direction marks pasted along with the sum are skipped; F6 then splits the VAT.
  form->MyText(1)->setText(u"\u200F1,170.00\u200F"_s);
  QTest::keyClick(form->MyText(1), Qt::Key_F6);
  EXPECT_EQ(form->MyText(1)->text(), u"1000.00"_s);
  answer_ = MsgNo;
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(column(u"SELECT SOGKRN, SCHOM FROM KRANOT"_s), QStringList{u"03|1000"_s});
}

TEST_F(FormKranotTest, LeavingTheNumberLoadsAStoredPrincipalAndAFreeNumberClears) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV, AhozRibit, JoinMonths, "
      "TAVLARIB, REM) VALUES ('000001', '03', '00', '2020-01-31', 800, 2, 0, '12', '02', 'ישן')"_s);
  QPointer<FormKranot> form = openNew();
  form->ComboSogKeren->setCurrentIndex(1);
  form->MaskEdBoxKranot(0)->setBoxText(u"03"_s);
  form->NumberLeft();
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Update"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון קרן"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"קיים"_s);
  EXPECT_TRUE(form->CmdDel->isEnabled());
  // "00" is not in the list: it shows as stored, never as the kind chosen before.
  EXPECT_EQ(form->ComboSogKeren->currentText(), u"00-(סוג שאינו ברשימה)"_s);
  EXPECT_EQ(form->MaskEdBoxKranot(2)->displayText(), u"31/01/2020"_s);
  EXPECT_EQ(form->MyText(1)->text(), u"800.00"_s);
  EXPECT_EQ(form->ComboTvlatBank->currentIndex(), 1);
  EXPECT_TRUE(form->FrameAhozim->isVisibleTo(form));
  EXPECT_TRUE(form->FrameTvlatBank->isVisibleTo(form));
  EXPECT_FALSE(form->FrameAhozShnati->isVisibleTo(form));

  // An update refuses a sum of 0 as an addition does, and writes nothing; then a sum is typed.
  form->MyText(1)->setFocus();
  settle();
  form->MyText(1)->setText(u"0.00"_s);
  form->MyText(0)->setText(u"חדש"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"גדול מאפס"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT SOGKRN, SCHOM, REM FROM KRANOT"_s), QStringList{u"00|800|ישן"_s});
  ASSERT_TRUE(form && form->isVisible());
  form->MyText(1)->setText(u"850"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הקרן התבצעה בהצלחה!!"_s);
  EXPECT_EQ(column(u"SELECT SOGKRN, SCHOM, REM FROM KRANOT"_s), QStringList{u"00|850|חדש"_s});

  form = openNew();
  form->MaskEdBoxKranot(0)->setBoxText(u"07"_s);
  form->MyText(1)->setText(u"5"_s);
  form->NumberLeft();
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_FALSE(form->CmdDel->isEnabled());
  EXPECT_EQ(form->MyText(1)->text(), QString());
}

// The months and the bank table show the principal loaded, or the screen's own starting values:
// a principal stored without them, loaded after another, or a new principal of another file,
// never shows (and so never saves) the months and table of the principal shown before.
TEST_F(FormKranotTest, APrincipalWithoutMonthsOrTableTakesNothingOfTheOneShownBefore) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV, AhozRibit, JoinMonths, "
      "TAVLARIB, REM) VALUES ('000001', '03', '01', '2020-01-31', 800, 2, 0, '12', '02', ''),"
      " ('000001', '05', '01', '2021-03-01', 500, 3, 4, NULL, NULL, '')"_s);
  QPointer<FormKranot> form = openNew();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  const auto leaveNumber = [&](const QString& number) {
    QTest::mouseClick(form->MaskEdBoxKranot(0), Qt::LeftButton);
    form->MaskEdBoxKranot(0)->selectAll();
    QTest::keyClicks(form->MaskEdBoxKranot(0), number);
    QTest::keyClick(form->MaskEdBoxKranot(0), Qt::Key_Tab);
    settle();
  };
  const auto showFirst = [&] {
    leaveNumber(u"03"_s);
    ASSERT_EQ(form->mode(), u"Update"_s);
    ASSERT_EQ(form->MaskEdBoxKranot(5)->displayText(), u"12"_s);
    ASSERT_EQ(form->ComboTvlatBank->currentText(), u"02-הפועלים"_s);
  };
  showFirst();
  if (HasFatalFailure()) return;

  // The screen still open on file 000001's principal, a principal is added to file 000002.
  context().file.CurTikNum = u"000002"_s;
  form = openNew();
  EXPECT_EQ(form->LabelTikNum->text(), u"000002"_s);
  EXPECT_EQ(form->MaskEdBoxKranot(5)->displayText(), u"03"_s);
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"01-לאומי"_s);

  context().file.CurTikNum = u"000001"_s;
  form = openNew();
  showFirst();
  if (HasFatalFailure()) return;
  leaveNumber(u"05"_s);
  ASSERT_EQ(form->mode(), u"Update"_s);
  ASSERT_EQ(form->ComboHeshov->currentIndex(), 3);
  EXPECT_EQ(form->MaskEdBoxKranot(5)->displayText().trimmed(), QString());
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"01-לאומי"_s);
  // Its sum corrected, the principal is saved only with months typed for it.
  QTest::mouseClick(form->MyText(1), Qt::LeftButton);
  form->MyText(1)->selectAll();
  QTest::keyClicks(form->MyText(1), u"600"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT NUMINTIK, SCHOM, JoinMonths, TAVLARIB FROM KRANOT ORDER BY NUMINTIK"_s),
            (QStringList{u"03|800|12|02"_s, u"05|500|<null>|<null>"_s}))
      << lastPrompt().toStdString();
}

// A principal whose bank table was deleted keeps it: updating its sum does not move it to the
// table that happens to be selected, and the next principal loaded shows its own table.
TEST_F(FormKranotTest, APrincipalOfADeletedBankTableKeepsItsTable) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV, AhozRibit, JoinMonths, "
      "TAVLARIB, REM) VALUES ('000001', '03', '01', '2020-01-31', 800, 2, 0, '12', '07', ''),"
      " ('000001', '04', '01', '2020-01-31', 300, 2, 0, '12', '02', '')"_s);
  QPointer<FormKranot> form = openNew();
  form->MaskEdBoxKranot(0)->setBoxText(u"03"_s);
  form->NumberLeft();
  ASSERT_EQ(loadedForm<FormKranot>()->mode(), u"Update"_s);
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"07-(טבלה שאינה קיימת)"_s);
  form->MyText(1)->setText(u"850"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הקרן התבצעה בהצלחה!!"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, SCHOM, TAVLARIB FROM KRANOT ORDER BY NUMINTIK"_s),
            (QStringList{u"03|850|07"_s, u"04|300|02"_s}));

  form = openNew();
  form->MaskEdBoxKranot(0)->setBoxText(u"04"_s);
  form->NumberLeft();
  EXPECT_EQ(form->ComboTvlatBank->currentText(), u"02-הפועלים"_s);
  EXPECT_EQ(form->ComboTvlatBank->count(), 2);
}

// A principal deleted leaves the window on a new one under the next free number, saying so; an
// OK on its empty boxes adds nothing.
TEST_F(FormKranotTest, DeletingClearsTheFieldsAndTheWindowSaysItAddsANewPrincipal) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000001', '01', 10), ('000002', '01', 20)"_s);
  FormKranot* form = openNew();
  form->MaskEdBoxKranot(0)->setBoxText(u"01"_s);
  form->NumberLeft();
  answer_ = MsgNo;
  form->CmdDel_Click();
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM KRANOT"_s), QStringList{u"2"_s});
  answer_ = MsgYes;
  form->CmdDel_Click();
  EXPECT_EQ(column(u"SELECT TIKNUM FROM KRANOT"_s), QStringList{u"000002"_s});
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת קרן"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_FALSE(form->CmdDel->isEnabled());
  EXPECT_EQ(form->MaskEdBoxKranot(0)->displayText(), u"01"_s);
  EXPECT_EQ(form->MyText(1)->text(), QString());
  form->CmdOk_Click();
  settle();
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM KRANOT"_s), QStringList{u"1"_s});
}

TEST_F(FormKranotTest, F6SplitsTheVatOfTheThirdKindOnly) {
  FormKranot* form = openNew();
  EXPECT_FALSE(form->LabelNoMAM->isVisibleTo(form));
  form->MyText(1)->setText(u"1170"_s);
  QTest::keyClick(form->MyText(1), Qt::Key_F6);
  EXPECT_EQ(form->MyText(1)->text(), u"1170"_s);
  form->ComboSogKeren->setCurrentIndex(2);
  EXPECT_TRUE(form->LabelNoMAM->isVisibleTo(form));
  EXPECT_EQ(form->LabelAhozMam->text(), u"אחוז המע'מ = 17.00 %"_s);
  QTest::keyClick(form->MyText(1), Qt::Key_F6);
  EXPECT_EQ(form->MyText(1)->text(), u"1000.00"_s);
  QTest::keyClick(form->MyText(0), Qt::Key_F6);
  EXPECT_EQ(form->MyText(1)->text(), u"854.70"_s);
}

// The office deleted the unused kind 02 and added 04: the attorney fee is still kind 03, now
// second in the list, and kind 04 (third) carries no VAT to split. Each kind chosen from the
// keyboard shows the note of its own code, F6 splits the fee alone, and the fee is stored
// without its VAT, as every figure of the file adds it back.
TEST_F(FormKranotTest, TheFeeIsKnownByItsCodeWhereverTheListPlacesIt) {
  mainSql(u"DELETE FROM SOGKEREN WHERE CODE = '02'"_s);
  mainSql(u"INSERT INTO SOGKEREN (CODE, NAME, Hatakh) VALUES ('04', 'ריבית מוסכמת', 'D')"_s);
  QPointer<FormKranot> form = openNew();
  ASSERT_EQ(form->ComboSogKeren->count(), 3);
  const struct {
    int downs;  // Down presses from the first kind
    QString kind;
    bool note;
    QString afterF6;
  } kinds[] = {{0, u"01"_s, false, u"1170"_s}, {1, u"03"_s, true, u"1000.00"_s}, {2, u"04"_s, false, u"1170"_s}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind.toStdString());
    form->ComboSogKeren->setFocus();
    QTest::keyClick(form->ComboSogKeren, Qt::Key_Home);
    for (int i = 0; i < k.downs; ++i) QTest::keyClick(form->ComboSogKeren, Qt::Key_Down);
    ASSERT_TRUE(form->ComboSogKeren->currentText().startsWith(k.kind));
    EXPECT_EQ(form->LabelNoMAM->isVisibleTo(form), k.note);
    test::typeOver(form->MyText(1), u"1170"_s);
    QTest::keyClick(form->MyText(1), Qt::Key_F6);
    EXPECT_EQ(form->MyText(1)->text(), k.afterF6);
    answer_ = MsgYes;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
  }
  EXPECT_EQ(column(u"SELECT SOGKRN, SCHOM FROM KRANOT ORDER BY NUMINTIK"_s),
            (QStringList{u"01|1170"_s, u"03|1000"_s, u"04|1170"_s}));
}

TEST_F(FormKranotTest, TheListSortsTheFilesPrincipalsAndHandsTheChosenOneBackForUpdating) {
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM) VALUES ('000001', '01', '03', "
      "'2021-05-01', 900), ('000001', '02', '01', NULL, 1000), ('000001', '03', '02', '2019-01-01', 80), "
      "('000002', '01', '01', NULL, 5)"_s);
  FormKranot* form = openNew();
  form->OpenKranotList();
  settle();
  QPointer<FormKranotInTik> list = loadedForm<FormKranotInTik>();
  ASSERT_TRUE(list);
  auto numbers = [&] {
    QStringList out;
    for (int r = 0; r < list->DataIndex->rowCount(); ++r)
      out << list->DataIndex->recordsetAt(r).text(u"NUMINTIK"_s);
    return out;
  };
  EXPECT_EQ(numbers(), (QStringList{u"01"_s, u"02"_s, u"03"_s}));
  struct Sort {
    int item;
    QStringList order;
  };
  for (const Sort& sort : {Sort{1, {u"03"_s, u"02"_s, u"01"_s}}, Sort{2, {u"02"_s, u"03"_s, u"01"_s}},
                           Sort{3, {u"03"_s, u"01"_s, u"02"_s}}}) {
    list->SortBy(sort.item);
    EXPECT_EQ(numbers(), sort.order) << sort.item;
  }
  list->makeCurrent(0);
  list->ChooseRow();
  settle();
  EXPECT_TRUE(!list || !list->isVisible());
  EXPECT_EQ(form->MaskEdBoxKranot(0)->displayText(), u"03"_s);
  EXPECT_EQ(form->MyText(1)->text(), u"80.00"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון קרן"_s);
  EXPECT_EQ(loadedForm<FormKranot>()->mode(), u"Update"_s);
  EXPECT_EQ(QApplication::focusWidget(), form->MaskEdBoxKranot(0));
}

// A principal or a cheque opened for update, another number typed over its own, a look at another
// window and OK (the number box never left): the update keeps the row's number. Another row's
// number and a free number are refused in Hebrew and nothing is written; the row's own number
// saves the change under it.
TEST_F(FormKranotTest, ANumberTypedOverAnOpenRowNeverMakesTwoRowsOfOneNumber) {
  plantTwoRowsEach();
  QWidget card;
  const auto showActive = [](QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
  };
  for (const NumberedWindow& c : kNumberedWindows) {
    SCOPED_TRACE(c.name);
    const QString rows = u"SELECT NUMINTIK, SCHOM, ifnull(REM, '') FROM %1 ORDER BY NUMINTIK, rowid"_s.arg(c.table);
    QPointer<NumberedEntryForm> form = c.window();
    form->OpenForUpdate(nullptr, QString(), *c.rows().find(c.tik, u"01"_s));
    showActive(form);
    for (const QString& typed : {u"02"_s, u"05"_s}) {
      // The row's own number left as it was keeps what is typed; then the other number.
      test::typeOver(c.number(form), u"01"_s);
      test::typeOver(c.remark(form), u"נבדק"_s);
      test::typeOver(c.number(form), typed);
      showActive(&card);
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      settle();
      EXPECT_TRUE(lastPrompt().contains(u"המספר %1"_s.arg(typed)) && lastPrompt().contains(u"לא נשמר דבר"_s))
          << lastPrompt().toStdString();
      EXPECT_EQ(column(rows), (QStringList{u"01|100|"_s, u"02|200|"_s}));
      ASSERT_TRUE(form && form->isVisible());
      showActive(form);
    }
    test::typeOver(c.number(form), u"1"_s);
    showActive(&card);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(rows), (QStringList{u"01|100|נבדק"_s, u"02|200|"_s}));
    card.hide();
  }
}

// A principal or a cheque shown, its remark changed, another stored number typed over its own and
// OK clicked at once: the window neither loads the other row nor saves it under a success, which
// would throw the change away. OK refuses in Hebrew, nothing is written, and the change stays in
// the window for the row's own number to save.
TEST_F(FormKranotTest, AnotherNumberTypedOverAChangedRowIsRefusedAtOk) {
  plantTwoRowsEach();
  for (const NumberedWindow& c : kNumberedWindows) {
    SCOPED_TRACE(c.name);
    const QString rows =
        u"SELECT NUMINTIK, SCHOM, ifnull(REM, '') FROM %1 ORDER BY NUMINTIK, rowid"_s.arg(c.table);
    QPointer<NumberedEntryForm> form = c.window();
    form->OpenForUpdate(nullptr, QString(), *c.rows().find(c.tik, u"01"_s));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    test::typeOver(c.remark(form), u"נבדק"_s);
    test::typeOver(c.number(form), u"02"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"המספר 02"_s) && lastPrompt().contains(u"לא נשמר דבר"_s))
        << lastPrompt().toStdString();
    EXPECT_EQ(column(rows), (QStringList{u"01|100|"_s, u"02|200|"_s}));
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(c.remark(form)->text(), u"נבדק"_s);
    test::typeOver(c.number(form), u"01"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(rows), (QStringList{u"01|100|נבדק"_s, u"02|200|"_s}));
  }
}

// A new principal or cheque typed, the proposed number typed over with a stored row's number and OK
// clicked at once: the window does not load the stored row over the typing and save it under a
// success. OK refuses the number taken and offers the next free one, and the next OK adds the new
// row; the stored rows are as they were.
TEST_F(FormKranotTest, ANewRowTypedOverAStoredNumberIsAddedNotThrownAway) {
  plantTwoRowsEach();
  for (const NumberedWindow& c : kNumberedWindows) {
    SCOPED_TRACE(c.name);
    context().file.CurTikNum = c.tik;
    const QString rows =
        u"SELECT NUMINTIK, SCHOM, ifnull(REM, '') FROM %1 ORDER BY NUMINTIK, rowid"_s.arg(c.table);
    QPointer<NumberedEntryForm> form = c.window();
    form->OpenForNew(nullptr, QString());
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    test::typeOver(c.sum(form), u"300"_s);
    test::typeOver(c.remark(form), u"חדש"_s);
    test::typeOver(c.number(form), u"01"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"המספר 01 כבר קיים"_s) && lastPrompt().contains(u"לא נשמר דבר"_s))
        << lastPrompt().toStdString();
    EXPECT_EQ(column(rows), (QStringList{u"01|100|"_s, u"02|200|"_s}));
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(c.number(form)->displayText(), u"03"_s);
    answer_ = MsgNo;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(rows), (QStringList{u"01|100|"_s, u"02|200|"_s, u"03|300|חדש"_s}));
  }
}

// A principal's or a cheque's sum typed with three decimals shows to the agora as its box is left
// and is stored so, half away from zero; a sum that rounds to 0 is refused as no sum above 0.
TEST_F(FormKranotTest, ASumTypedWithThreeDecimalsIsStoredToTheAgora) {
  mainSql(u"UPDATE TIKIM SET Sog_Tik = '01' WHERE TikNum = '000002'"_s);
  const struct {
    QString typed, shown, stored;
  } sums[] = {{u"1234.567"_s, u"1234.57"_s, u"1234.57"_s},
              {u"1234.565"_s, u"1234.57"_s, u"1234.57"_s},
              {u"99.994"_s, u"99.99"_s, u"99.99"_s},
              {u"0.004"_s, u"0.00"_s, QString()}};
  for (const NumberedWindow& c : kNumberedWindows) {
    context().file.CurTikNum = c.tik;
    for (const auto& sum : sums) {
      SCOPED_TRACE(std::string(c.name) + " " + sum.typed.toStdString());
      mainSql(u"DELETE FROM %1"_s.arg(c.table));
      QPointer<NumberedEntryForm> form = c.window();
      form->OpenForNew(nullptr, QString());
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form));
      settle();
      test::typeOver(c.sum(form), sum.typed);
      QTest::keyClick(c.sum(form), Qt::Key_Tab);
      settle();
      EXPECT_EQ(c.sum(form)->text(), sum.shown);
      answer_ = MsgNo;
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      settle();
      EXPECT_EQ(column(u"SELECT SCHOM FROM %1"_s.arg(c.table)),
                sum.stored.isEmpty() ? QStringList{} : QStringList{sum.stored});
      if (sum.stored.isEmpty()) {
        EXPECT_TRUE(lastPrompt().contains(u"גדול מאפס"_s)) << lastPrompt().toStdString();
      }
      if (form) form->close();
      settle();
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
}

TEST_F(FormKranotTest, ChecksAddASeriesThenLoadUpdateAndDeleteByTheSerial) {
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12', 'הפועלים')"_s);
  mainSql(u"UPDATE TIKIM SET Sog_Tik = '01' WHERE TikNum = '000001'"_s);
  context().file.CurSogTik = u"01"_s;
  QPointer<FormChecks> form = formInstance<FormChecks>();
  form->OpenForNew(nullptr, u"01 - שטרות"_s);
  settle();
  EXPECT_EQ(form->MaskEdBoxChecks(0)->displayText(), u"01"_s);
  EXPECT_EQ(loadedForm<FormChecks>()->mode(), u"Add"_s);
  form->MaskEdBoxChecks(1)->setBoxText(u"000001234"_s);
  form->MaskEdBoxChecks(2)->setBoxText(u"12"_s);
  form->MaskEdBoxChecks(3)->setBoxText(u"345"_s);
  form->MyText(0)->setText(u"99887"_s);
  form->MyText(3)->setText(u"500.00"_s);
  form->MaskEdBoxChecks(5)->setBoxText(u"15/11/2023"_s);
  answer_ = MsgYes;
  form->CmdOk_Click();
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(form->MaskEdBoxChecks(0)->displayText(), u"03"_s);
  // The cheque box takes ten digits: a number of nine shows with the tenth place blank.
  EXPECT_EQ(form->MaskEdBoxChecks(1)->displayText(), u" 000001236"_s);
  EXPECT_EQ(form->MaskEdBoxChecks(5)->displayText(), u"15/01/2024"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, SHTARNUM, TARSHTAR, SCHOM, BANK, SNIF, HESHBON, HATAKH FROM CHECKS "
                   "ORDER BY NUMINTIK"_s),
            (QStringList{u"01|000001234|2023-11-15|500|12|345|99887|ks"_s,
                         u"02|000001235|2023-12-15|500|12|345|99887|ks"_s}));

  // The list hands an instrument back; leaving the serial box then sets the update mode.
  form->OpenChecksList();
  settle();
  QPointer<FormChecksInTik> list = loadedForm<FormChecksInTik>();
  ASSERT_TRUE(list);
  EXPECT_EQ(list->DataIndex->rowCount(), 2);
  EXPECT_EQ(list->DataIndex->recordsetAt(0).text(u"NAME"_s), u"הפועלים"_s);
  list->SortBy(1);
  list->makeCurrent(1);
  list->ChooseRow();
  settle();
  EXPECT_EQ(form->MaskEdBoxChecks(0)->displayText(), u"02"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון שטר/שיק"_s);
  form->MaskEdBoxChecks(0)->setBoxText(u"01"_s);
  form->NumberLeft();
  EXPECT_EQ(loadedForm<FormChecks>()->mode(), u"Update"_s);
  EXPECT_EQ(form->LabelSogBank->text(), u"הפועלים"_s);
  EXPECT_EQ(form->MaskEdBoxChecks(1)->displayText(), u" 000001234"_s);
  EXPECT_TRUE(form->CmdDel->isEnabled());
  form->CmdDel_Click();
  // The deleted instrument leaves the window; it stands on a new one and says so, and an OK on
  // its empty boxes adds nothing.
  EXPECT_EQ(loadedForm<FormChecks>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת שטר/שיק"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_NE(form->MaskEdBoxChecks(1)->displayText(), u" 000001234"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(column(u"SELECT NUMINTIK FROM CHECKS"_s), QStringList{u"02"_s});
  form->MaskEdBoxChecks(0)->setBoxText(u"02"_s);
  form->NumberLeft();
  // A correction to 0.00 is refused and keeps the stored sum; with a sum the update is saved.
  form->MyText(3)->setText(u"0.00"_s);
  form->CmdOk_Click();
  settle();
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(lastPrompt(), u"יש להקליד סכום גדול מאפס: סכום ריק, אפס או סכום שלילי אינו נשמר."_s);
  EXPECT_EQ(column(u"SELECT SCHOM, REM FROM CHECKS"_s), QStringList{u"500|"_s});
  form->MyText(3)->setText(u"500"_s);
  form->MyText(2)->setText(u"עודכן"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_TRUE(!form || !form->isVisible());
  EXPECT_EQ(column(u"SELECT SCHOM, REM FROM CHECKS"_s), QStringList{u"500|עודכן"_s});
}

// The court case's year is typed as the card shows it, in four digits, or by its last two: the
// year stored is the year typed, shown again in full as the judgment is loaded; three digits
// are no year and are refused with nothing stored.
TEST_F(FormKranotTest, TheJudgmentsYearIsStoredAsTyped) {
  struct Case {
    QString typed, stored;
  };
  const Case cases[] = {{u"2025"_s, u"2025"_s},
                        {u"1998"_s, u"1998"_s},
                        {u"25"_s, u"2025"_s},
                        {u"97"_s, u"1997"_s},
                        {u"202"_s, QString()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    mainSql(u"DELETE FROM PSKDIN"_s);
    shown_.clear();
    QPointer<FormPskDin> form = formInstance<FormPskDin>();
    form->OpenForFile(nullptr, u"02 - פס\"ד"_s);
    settle();
    test::typeOver(form->TextTikBetMish, u"4512"_s);
    test::typeOver(form->MyMaskEdBox(2), c.typed);
    QTest::keyClick(form->MyMaskEdBox(2), Qt::Key_Tab);
    settle();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    if (c.stored.isEmpty()) {
      EXPECT_EQ(column(u"SELECT Year FROM PSKDIN"_s), QStringList{});
      ASSERT_FALSE(shown_.empty());
      EXPECT_TRUE(shown_.front().prompt.startsWith(u"שנה שגויה"_s)) << shown_.front().prompt.toStdString();
      form->close();
      settle();
      continue;
    }
    EXPECT_EQ(column(u"SELECT Year FROM PSKDIN"_s), QStringList{c.stored});
    form = formInstance<FormPskDin>();
    form->OpenForFile(nullptr, u"02"_s);
    settle();
    EXPECT_EQ(form->MyMaskEdBox(2)->displayText().trimmed(), c.stored);
    form->close();
    settle();
  }
}

// A month above 12 refused as its box is left is refused again by OK: the office who answers the
// message and presses OK without correcting the month has nothing stored under a month 13.
TEST_F(FormKranotTest, TheJudgmentsMonthAboveTwelveIsNotSaved) {
  QPointer<FormPskDin> form = formInstance<FormPskDin>();
  form->OpenForFile(nullptr, u"02 - פס\"ד"_s);
  settle();
  test::typeOver(form->TextTikBetMish, u"4512"_s);
  test::typeOver(form->MyMaskEdBox(4), u"13"_s);
  QTest::keyClick(form->MyMaskEdBox(4), Qt::Key_Tab);
  settle();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT Month FROM PSKDIN"_s), QStringList{});
  ASSERT_FALSE(shown_.empty());
  EXPECT_EQ(shown_.back().prompt, u"ערך חודש שגוי! נסה שוב."_s);
  ASSERT_TRUE(form);
  test::typeOver(form->MyMaskEdBox(4), u"12"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT Month FROM PSKDIN"_s), QStringList{u"12"_s});
}

// A court the office's list lacks asks to open the code when its box is left; answered yes and
// the code window cancelled, OK refuses it and the judgment keeps its court.
TEST_F(FormKranotTest, ACourtCancelledInTheCodeWindowIsNotSaved) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('05', 'שלום תל אביב')"_s);
  mainSql(u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, CODEPSK, IKUL_ZMANI) "
          "VALUES ('000001', '05', 12345, 1, 0)"_s);
  QPointer<FormPskDin> form = formInstance<FormPskDin>();
  form->OpenForFile(nullptr, u"02 - פס\"ד"_s);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  settle();
  answer_ = MsgYes;
  ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(form->MyMaskEdBox(0), u"55"_s));
  shown_.clear();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  // The click on OK leaves the box again: asked again, the office answers no.
  answer_ = MsgNo;
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"בתי המשפט"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT SOGBITMISHPT FROM PSKDIN"_s), QStringList{u"05"_s});
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), form->MyMaskEdBox(0));
}

// The court-file type is a code of its list, kept with the two digits the list and its readers
// use: a code typed short is written so, and one the list lacks is refused, not stored.
TEST_F(FormKranotTest, TheCourtFileTypeIsACodeOfItsList) {
  mainSql(u"INSERT INTO SOGTIKBITMISHPT (CODE, NAME) VALUES ('03', 'ערעור'), ('04', 'המרצת פתיחה')"_s);
  mainSql(u"INSERT INTO PSKDIN (TikNum, SOGTIKBITMISHPT, TIKBITMISH, CODEPSK, IKUL_ZMANI) "
          "VALUES ('000001', '03', 12345, 1, 0)"_s);
  const struct {
    QString typed, label, stored;
    bool refused;
  } cases[] = {
      {u"7"_s, QString(), u"03"_s, true},
      {u"תא"_s, QString(), u"03"_s, true},  // letters are no code, and no "no code" either
      {u"4"_s, u"המרצת פתיחה"_s, u"04"_s, false},
      {QString(), QString(), QString(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    QPointer<FormPskDin> form = formInstance<FormPskDin>();
    form->OpenForFile(nullptr, u"02 - פס\"ד"_s);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    form->TextSogTikBM->setFocus();
    settle();
    form->TextSogTikBM->selectAll();
    if (c.typed.isEmpty())
      QTest::keyClick(form->TextSogTikBM, Qt::Key_Delete);
    else
      test::typeKeys(form->TextSogTikBM, c.typed);
    QTest::keyClick(form->TextSogTikBM, Qt::Key_Tab);
    settle();
    EXPECT_EQ(form->LabelSogTikBitMish->text(), c.label);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT SOGTIKBITMISHPT FROM PSKDIN"_s), QStringList{c.stored});
    if (c.refused) {
      EXPECT_TRUE(lastPrompt().contains(u"סוגי תיקי בית המשפט"_s)) << lastPrompt().toStdString();
      ASSERT_TRUE(form && form->isVisible());
      EXPECT_EQ(QApplication::focusWidget(), form->TextSogTikBM);
      form->close();
      settle();
    } else {
      EXPECT_TRUE(lastPrompt().startsWith(u"עדכון פרטי פס"_s)) << lastPrompt().toStdString();
    }
  }
}

TEST_F(FormKranotTest, TheJudgmentIsAddedThenLoadedAndUpdatedWithItsDateEmptied) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('05', 'שלום תל אביב')"_s);
  QPointer<FormPskDin> form = formInstance<FormPskDin>();
  form->OpenForFile(nullptr, u"02 - פס\"ד"_s);
  settle();
  EXPECT_EQ(loadedForm<FormPskDin>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_FALSE(form->PictureKishor->isVisibleTo(form));
  form->MyMaskEdBox(0)->setBoxText(u"05"_s);
  form->TextTikBetMish->setText(u"12345-06-12"_s);
  form->MyMaskEdBox(4)->setBoxText(u"06"_s);
  form->MyMaskEdBox(2)->setBoxText(u"12"_s);
  form->MyMaskEdBox(3)->setBoxText(u"01/02/2013"_s);
  form->ComboBitMish->setCurrentIndex(2);
  EXPECT_TRUE(form->PictureKishor->isVisibleTo(form));
  form->TextKishor->setText(u"777"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת פרטי פס\"ד התבצעה בהצלחה!!"_s);
  EXPECT_EQ(column(u"SELECT TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK, IKUL_ZMANI, "
                   "KISHOR_AVODA FROM PSKDIN"_s),
            QStringList{u"000001|05|12345|06|2012|2013-02-01|3|0|777"_s});

  form = formInstance<FormPskDin>();
  form->OpenForFile(nullptr, u"02"_s);
  settle();
  EXPECT_EQ(loadedForm<FormPskDin>()->mode(), u"Update"_s);
  EXPECT_EQ(form->LabelSogMish->text(), u"שלום תל אביב"_s);
  EXPECT_EQ(form->TextTikBetMish->text(), u"12345"_s);
  EXPECT_TRUE(form->PictureKishor->isVisibleTo(form));
  form->ComboBitMish->setCurrentIndex(0);
  form->MyMaskEdBox(3)->setBoxText(QString());
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(column(u"SELECT COUNT(*), TARPSK, CODEPSK, KISHOR_AVODA FROM PSKDIN"_s),
            QStringList{u"1|<null>|1|"_s});
}

// The judgment changed elsewhere while the window shows it is not written over: the window
// takes in the other workstation's change, keeps the typed court-file number and the next OK
// saves it; deleted there, the typed text stays and the next OK adds it as the file's judgment;
// added there while the window was adding one, it is taken in as the file's judgment.
TEST_F(FormKranotTest, AJudgmentChangedOrDeletedElsewhereKeepsTheTypedWork) {
  mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('05', 'שלום תל אביב')"_s);
  const QString read = u"SELECT COUNT(*), TIKBITMISH, KISHOR_AVODA, TARPSK FROM PSKDIN"_s;
  const struct {
    const char* what;
    QString elsewhere;
    QString prompt;
    QStringList afterFirst, afterSecond;
  } cases[] = {
      {"changed", u"UPDATE PSKDIN SET TARPSK = '2014-04-04'"_s, u"תאריך מתן פס\"ד"_s,
       QStringList{u"1|12345|777|2014-04-04"_s}, QStringList{u"1|999|777|2014-04-04"_s}},
      {"deleted", u"DELETE FROM PSKDIN"_s, u"נמחקה"_s, QStringList{u"0|<null>|<null>|<null>"_s},
       QStringList{u"1|999|777|2013-02-01"_s}},
      // The window opened on a file without a judgment, and another workstation added one.
      {"added", u"UPDATE PSKDIN SET TikNum = '000001'"_s, u"שונתה"_s, QStringList{u"1|12345|777|2013-02-01"_s},
       QStringList{u"1|999|777|2013-02-01"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM PSKDIN"_s);
    // Filed under another file number until the case adds it to the file.
    const bool added = QString::fromLatin1(c.what) == u"added"_s;
    mainSql(
        u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK, IKUL_ZMANI, "
        "KISHOR_AVODA) VALUES (?, '05', 12345, '06', '2012', '2013-02-01', 3, 0, '777')"_s,
        {added ? u"999999"_s : u"000001"_s});
    QPointer<FormPskDin> form = formInstance<FormPskDin>();
    form->OpenForFile(nullptr, u"02"_s);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    QTest::mouseClick(form->TextTikBetMish, Qt::LeftButton);
    QTest::keyClick(form->TextTikBetMish, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(form->TextTikBetMish, u"999"_s);
    ASSERT_EQ(test::otherStation(mainDb(), c.elsewhere), 1);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(c.prompt)) << lastPrompt().toStdString();
    EXPECT_EQ(column(read), c.afterFirst);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->TextTikBetMish->text(), u"999"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(read), c.afterSecond);
    if (form) form->close();
    settle();
  }
}

// The judgment window opened by the file window's step button checks the court typed into it
// as it checks every box the office leaves: the step button quiets no check of the window it
// opens.
TEST_F(FormKranotTest, TheJudgmentWindowOpenedByTheFileWindowChecksTheTypedCourt) {
  mainSql(u"DELETE FROM SOGBITMISHPT"_s);
  mainSql(u"UPDATE TIKIM SET Sog_Tik = '02', SIMON1 = '0' WHERE TikNum = '000001'"_s);
  ConnectFinanceWindows();
  QWidget main;
  main.setObjectName(u"MDIFormMain"_s);
  ASSERT_TRUE(FormFiles::OpenExistingFile(&main));
  FormFiles* files = loadedForm<FormFiles>();
  ASSERT_TRUE(QTest::qWaitForWindowActive(files));
  settle();
  QAction* step = files->stepButton(u"pskdin"_s);
  ASSERT_TRUE(step->isEnabled());
  QTest::mouseClick(files->steps->ToolbarKLT->widgetForAction(step), Qt::LeftButton);
  settle();
  FormPskDin* judgment = loadedForm<FormPskDin>();
  ASSERT_NE(judgment, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(judgment));
  settle();
  ASSERT_EQ(QApplication::focusWidget(), judgment->MyMaskEdBox(0));
  answer_ = MsgNo;
  QTest::keyClicks(QApplication::focusWidget(), u"09"_s);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  settle();
  EXPECT_EQ(lastPrompt(), u"קוד לא קיים, האם לפתוח אותו ?"_s);
  EXPECT_EQ(QApplication::focusWidget(), judgment->MyMaskEdBox(0));
}

TEST_F(FormKranotTest, TheGuidedStepOpensTheScreenForOrdinaryFilesAndLeavesOthersToTheirHandler) {
  QString passedOn;
  fileLinks().openGuidedStep = [&](QWidget*, const QString& tag, const QString&, const QString&) {
    passedOn = tag;
  };
  ConnectFinanceWindows();
  EXPECT_TRUE(fileLinks().guidedStepReady(u"kranot"_s));
  fileLinks().openGuidedStep(nullptr, u"kranot"_s, u"02"_s, u"01"_s);
  settle();
  EXPECT_TRUE(formInstance<FormKranot>()->isVisible());
  EXPECT_EQ(passedOn, QString());
  context().file.CurSogTik = u"01"_s;
  fileLinks().openGuidedStep(nullptr, u"kranot"_s, u"01"_s, u"01"_s);
  settle();
  EXPECT_TRUE(formInstance<FormChecks>()->isVisible());
  EXPECT_EQ(passedOn, QString());
  fileLinks().openGuidedStep(nullptr, u"zocim"_s, u"01"_s, u"01"_s);
  EXPECT_EQ(passedOn, u"zocim"_s);
}

}  // namespace
}  // namespace gvia
