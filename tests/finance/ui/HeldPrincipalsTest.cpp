#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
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
#include "files/ui/FileLinks.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The windows of a file's principals, bills and cheques, opened on the file's row 01 for an
// update; the office types into one box while another workstation changes or deletes the row.
class HeldPrincipalsTest : public test::FinanceWindowTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    context().file.CurTikNum = u"000001"_s;
    context().login.WorkDate = QDate(2025, 6, 1);
    Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
    mainSql(u"DELETE FROM SOGKEREN"_s);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME, Hatakh) VALUES ('01', 'קרן', 'A'), ('02', 'הוצאות', 'B')"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי'), ('02', 'הפועלים')"_s);
    mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12', 'הפועלים')"_s);
    mainSql(u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('05', 'ריבית')"_s);
    mainSql(u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s);
    mainSql(u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09', '01', 'קרן')"_s);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
  }
  // The file is of the type whose table the window writes: the current type and the stored one.
  void ofType(const QString& sogTik) {
    context().file.CurSogTik = sogTik;
    mainSql(u"UPDATE TIKIM SET Sog_Tik = ? WHERE TikNum = '000001'"_s, {sogTik});
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(test::waitForTimers());
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
  }
  // Clicks into the box, selects what it holds and types over it, as the office does.
  static void typeOver(QWidget* box, const QString& keys) {
    QTest::mouseClick(box, Qt::LeftButton);
    settle();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, keys);
  }
  static void click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
  QStringList stored(const QString& sql) {
    QStringList out;
    for (const QVariantList& row : OpenQuery(mainDb(), sql, {}).rows()) {
      QStringList values;
      for (const QVariant& v : row) values << (v.isNull() ? u"<null>"_s : v.toString());
      out << values.join(u'|');
    }
    return out;
  }
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }

  std::vector<MsgRequest> shown_;
  int answer_ = MsgNo;  // no other row after an addition
};

// A window of the table: how it is opened on row 01, the box typed into and the button that
// saves, the column another workstation changes (one the window shows and the office left
// alone) and its label, and what the test reads back: the typed column and that one.
struct HeldWindow {
  const char* name;
  QString sogTik;
  QString seed;
  std::function<QWidget*(HeldPrincipalsTest&)> open;
  std::function<QWidget*(QWidget*)> box;
  QString keys;
  std::function<QPushButton*(QWidget*)> save;
  QString table, column, label, readBack;
  QString typedStored;  // the typed column as stored
  QString typedShown;   // and as the box shows it once left
};

template <class W>
W* as(QWidget* w) {
  return static_cast<W*>(w);
}

QWidget* openNumbered(NumberedEntryForm* form, MaskEdBox* number) {
  form->OpenForNew(nullptr, u"סוג"_s);
  form->show();
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::mouseClick(number, Qt::LeftButton);
  QTest::keyClick(number, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(number, u"01"_s);
  QTest::keyClick(number, Qt::Key_Tab);
  return form;
}

QWidget* openGrid(GridEditorForm* form) {
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
  EXPECT_TRUE(test::waitForTimers());
  QTest::mouseClick(form->CmdUp, Qt::LeftButton);
  return form;
}

const std::vector<HeldWindow>& heldWindows() {
  static const std::vector<HeldWindow> windows{
      {"principals", u"02"_s,
       u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV, REM) VALUES "
       "('000001', '01', '01', '2020-01-31', 800, 0, 'ישן')"_s,
       [](HeldPrincipalsTest&) {
         auto* form = formInstance<FormKranot>();
         return openNumbered(form, form->MaskEdBoxKranot(0));
       },
       [](QWidget* w) -> QWidget* { return as<FormKranot>(w)->MyText(1); }, u"850"_s,
       [](QWidget* w) { return as<FormKranot>(w)->CmdOk; }, u"KRANOT"_s, u"REM"_s, u"הערות"_s,
       u"SCHOM, REM"_s, u"850"_s, u"850"_s},
      {"bills and cheques", u"01"_s,
       u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, TARSHTAR, SCHOM, BANK, SNIF, HESHBON, REM) VALUES "
       "('000001', '01', '000001234', '2023-11-15', 500, '12', '345', '99887', 'ישן')"_s,
       [](HeldPrincipalsTest&) {
         auto* form = formInstance<FormChecks>();
         return openNumbered(form, form->MaskEdBoxChecks(0));
       },
       [](QWidget* w) -> QWidget* { return as<FormChecks>(w)->MyText(3); }, u"650"_s,
       [](QWidget* w) { return as<FormChecks>(w)->CmdOk; }, u"CHECKS"_s, u"REM"_s, u"הערות"_s,
       u"SCHOM, REM"_s, u"650"_s, u"650"_s},
      {"fixed-sum principals", u"07"_s,
       u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, REM) VALUES "
       "('000001', '01', '05', 100, '2024-03-15', '0', 'ישן')"_s,
       [](HeldPrincipalsTest&) {
         OpenKranotKatzov(nullptr);
         return openGrid(formInstance<FormKranotKatzov>());
       },
       [](QWidget* w) -> QWidget* { return as<FormKranotKatzov>(w)->TextSchom; }, u"150"_s,
       [](QWidget* w) { return as<FormKranotKatzov>(w)->CmdSave; }, u"KRANOT_KATZOV"_s, u"REM"_s, u"הערה"_s,
       u"SCHOM, REM"_s, u"150"_s, u"150.00"_s},
      {"bank debts", u"77"_s,
       u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, TARKEREN, SCHOM, SIPOR, SHITATHISHOV) VALUES "
       "('000001', '01', '1', '2024-03-15', 100, 'ישן', '1')"_s,
       [](HeldPrincipalsTest&) {
         OpenKranotTvea(nullptr);
         return openGrid(formInstance<FormKranotTvea>());
       },
       [](QWidget* w) -> QWidget* { return as<FormKranotTvea>(w)->Text_Box(1); }, u"150"_s,
       [](QWidget* w) { return as<FormKranotTvea>(w)->CmdSave; }, u"KRANOT_TVEA"_s, u"SIPOR"_s, u"הערה"_s,
       u"SCHOM, SIPOR"_s, u"150"_s, u"150.00"_s},
      {"general principals", u"09"_s,
       u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, TARKEREN, SCHOM, SIPOR, SHITATHISHOV) VALUES "
       "('000001', '01', '01', '2024-03-15', 100, 'ישן', '0')"_s,
       [](HeldPrincipalsTest&) {
         OpenKranotKlali(nullptr);
         return openGrid(formInstance<FormKranotKlali>());
       },
       [](QWidget* w) -> QWidget* { return as<FormKranotKlali>(w)->Text_Box(1); }, u"150"_s,
       [](QWidget* w) { return as<FormKranotKlali>(w)->CmdSave; }, u"KRANOT_KLALI"_s, u"SIPOR"_s, u"הערה"_s,
       u"SCHOM, SIPOR"_s, u"150"_s, u"150.00"_s},
  };
  return windows;
}

QString typedText(QWidget* box) {
  if (auto* line = qobject_cast<QLineEdit*>(box)) return line->text();
  return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}

// Changed elsewhere, the row is not written over: the window takes in the other workstation's
// change for the box left alone, keeps the typed sum, names the field changed, and the next
// save writes both.
TEST_F(HeldPrincipalsTest, ARowChangedElsewhereIsTakenInKeepingTheTypedWork) {
  for (const HeldWindow& w : heldWindows()) {
    SCOPED_TRACE(w.name);
    ofType(w.sogTik);
    mainSql(w.seed);
    const QString read =
        u"SELECT %1 FROM %2 WHERE TIKNUM = '000001' ORDER BY NUMINTIK"_s.arg(w.readBack, w.table);
    QPointer<QWidget> form = w.open(*this);
    settle();
    QWidget* box = w.box(form);
    typeOver(box, w.keys);
    ASSERT_EQ(test::otherStation(mainDb(), u"UPDATE %1 SET %2 = 'מרחוק'"_s.arg(w.table, w.column)), 1);
    const QStringList before = stored(read);
    shown_.clear();
    click(w.save(form));
    EXPECT_TRUE(lastPrompt().contains(u"שונתה"_s) && lastPrompt().contains(w.label))
        << lastPrompt().toStdString();
    EXPECT_EQ(stored(read), before) << "the other workstation's change was written over";
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(typedText(box), w.typedShown);
    click(w.save(form));
    EXPECT_EQ(stored(read), QStringList{w.typedStored + u"|מרחוק"_s});
    if (form) form->close();
    settle();
    mainSql(u"DELETE FROM %1"_s.arg(w.table));
  }
}

// Deleted elsewhere, nothing is written and the window says so; the typed work stays on the
// screen, and the next save adds it as a new row under the file's next number.
TEST_F(HeldPrincipalsTest, ARowDeletedElsewhereKeepsTheTypedWorkAsANewRow) {
  for (const HeldWindow& w : heldWindows()) {
    SCOPED_TRACE(w.name);
    ofType(w.sogTik);
    mainSql(w.seed);
    const QString read =
        u"SELECT NUMINTIK, %1 FROM %2 WHERE TIKNUM = '000001' ORDER BY NUMINTIK"_s.arg(w.readBack, w.table);
    QPointer<QWidget> form = w.open(*this);
    settle();
    QWidget* box = w.box(form);
    typeOver(box, w.keys);
    ASSERT_EQ(test::otherStation(mainDb(), u"DELETE FROM %1"_s.arg(w.table)), 1);
    shown_.clear();
    click(w.save(form));
    EXPECT_TRUE(lastPrompt().contains(u"נמחקה"_s)) << lastPrompt().toStdString();
    EXPECT_EQ(stored(read), QStringList());
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(typedText(box), w.typedShown);
    click(w.save(form));
    EXPECT_EQ(stored(read), QStringList{u"01|"_s + w.typedStored + u"|ישן"_s});
    if (form) form->close();
    settle();
    mainSql(u"DELETE FROM %1"_s.arg(w.table));
  }
}

// A deletion removes the row only as the window read it: changed meanwhile elsewhere, the row
// stays as the other workstation left it, and the office is told.
TEST_F(HeldPrincipalsTest, ARowChangedElsewhereIsNotDeleted) {
  for (const HeldWindow& w : heldWindows()) {
    SCOPED_TRACE(w.name);
    ofType(w.sogTik);
    mainSql(w.seed);
    const QString read = u"SELECT %1 FROM %2 WHERE TIKNUM = '000001'"_s.arg(w.column, w.table);
    QPointer<QWidget> form = w.open(*this);
    settle();
    // The grid editors delete in view mode.
    if (auto* grid = qobject_cast<GridEditorForm*>(form.data())) click(grid->CmdCancel);
    ASSERT_EQ(test::otherStation(mainDb(), u"UPDATE %1 SET %2 = 'מרחוק'"_s.arg(w.table, w.column)), 1);
    shown_.clear();
    answer_ = MsgYes;
    click(form->findChild<QPushButton*>(u"CmdDel"_s));
    answer_ = MsgNo;
    EXPECT_TRUE(lastPrompt().contains(u"שונתה"_s)) << lastPrompt().toStdString();
    EXPECT_EQ(stored(read), QStringList{u"מרחוק"_s});
    if (form) form->close();
    settle();
    mainSql(u"DELETE FROM %1"_s.arg(w.table));
  }
}

}  // namespace
}  // namespace gvia
