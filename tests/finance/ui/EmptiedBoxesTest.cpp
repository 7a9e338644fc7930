/*
 * Drives the money windows and the file window with real mouse and key events and compares what
 * they store with the expected text. A test hands run() a list of cases; for each one run() sets
 * the current file, executes the fixture SQL, lets the case open its window, type and save, and
 * then reads one row back. The cases of one list share a database and run in order, so a fixture
 * deletes what an earlier case or the setup left where that would disturb it. Windows are held in
 * QPointer because saving may close and delete them. settle() has to follow each action before its
 * effects are checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "FormTest.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "finance/ui/FormPskDin.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The money windows store what the office leaves in them: a box it empties is stored empty, and
// a value stored empty that it does not touch stays the window's default meaning, never another
// answer.
class EmptiedBoxesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().login.WorkDate = QDate(2025, 6, 1);
    // Questions are answered yes without showing a box, which would otherwise wait for a user and
    // block the test.
    setMsgInterceptor([](const MsgRequest&) { return MsgYes; });
  }
  void TearDown() override {
    // The windows close while the interceptor still answers, so a question asked on closing cannot
    // block. Only after settle() has deleted them are the interceptor and the file links put back,
    // and the base is torn down last.
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    setMsgInterceptor({});
    fileLinks() = FileLinks{};
    OfficeTest::TearDown();
  }
  static void settle() {
    // Handling one event can post others, hence several passes rather than one.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(test::waitForTimers());
    // processEvents() called outside a running event loop does not carry out deleteLater(), so the
    // deletions are sent explicitly. After this a QPointer to a window deleted that way reads
    // null.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void activate(QWidget* w) {
    w->activateWindow();
    // A failed ASSERT returns from this helper only; the calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
  }
  // The office clicks into the box, selects all it holds, deletes it and leaves a line box by
  // Tab.
  static void empty(QWidget* box) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    // In a plain text edit Tab by default inserts a tab character, which would leave the box not
    // empty. Such a box loses the focus when the save button is clicked instead.
    if (!qobject_cast<QPlainTextEdit*>(box)) QTest::keyClick(box, Qt::Key_Tab);
    settle();
  }
  static void click(QWidget* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }
  // Types into a box the office clicked into, and leaves it by Tab.
  static void type(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    // QTest's key functions take a key or a Latin-1 character, so Hebrew letters are sent as the
    // text of an unknown key. The first one replaces the selected contents.
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), {});
    QTest::keyClick(box, Qt::Key_Tab);
    settle();
  }
  // A row without a date: its date box shows none; the office types a remark and presses OK.
  static void remarkTypedOnUndated(QLineEdit* dateBox, QLineEdit* remark, QWidget* ok) {
    // An empty date box still displays its separators; with the slashes removed and the blanks
    // trimmed, nothing may remain.
    EXPECT_EQ(dateBox->displayText().remove(u'/').trimmed(), QString()) << "no date shown";
    type(remark, u"נבדק"_s);
    click(ok);
  }
  // The principal or cheque window opened from the file card on row 01 of the file, its date
  // emptied and saved; then on row 02, stored without a date, a remark typed and saved.
  template <class Form>
  static void emptiedAndUndated(const QString& table, const QString& sogTik,
                                const std::function<QLineEdit*(Form*)>& dateBox,
                                const std::function<QLineEdit*(Form*)>& remark) {
    // The row is chosen by NUMINTIK alone, without the file number, so the table must hold the
    // rows of a single file while this runs. The two callbacks find the boxes because the window
    // classes keep them under different indices.
    for (const QString& num : {u"01"_s, u"02"_s}) {
      QPointer<Form> form = formInstance<Form>();
      form->OpenForUpdate(
          nullptr, sogTik,
          OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM %1 WHERE NUMINTIK = ?"_s.arg(table), {num}));
      activate(form);
      if (num == u"01"_s) {
        empty(dateBox(form));
        click(form->CmdOk);
      } else {
        remarkTypedOnUndated(dateBox(form), remark(form), form->CmdOk);
      }
      // OK may already have closed and deleted the window, in which case the pointer is null.
      if (form) form->close();
      settle();
    }
  }
  // Joins the first row's values with "|" and writes a Null as "<null>", so that it differs from
  // an empty string: "0||<null>|55" is a 0, an empty text, a Null and 55. Further rows are not
  // looked at.
  QString row(const QString& sql) {
    const Recordset r = OpenQuery(mainDb(), sql, {});
    QStringList values;
    for (int i = 0; i < r.fieldNames().size(); ++i)
      values << (r.value(i).isNull() ? u"<null>"_s : r.value(i).toString());
    return values.join(u'|');
  }
  // A save as the office makes it on a file, read back from the row.
  struct SaveCase {
    // Names the case in the trace of a failure, since all cases run through the same lines of
    // run().
    const char* what;
    QString tikNum, sogTik;
    // SQL statements executed in the order given, before the window opens.
    QStringList fixture;
    std::function<void()> work;  // opens the window, types and saves
    // The query that reads the result and the text row() must make of it.
    QString read, stored;
  };
  void run(std::initializer_list<SaveCase> cases) {
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    for (const SaveCase& c : cases) {
      SCOPED_TRACE(c.what);
      // Set before the work runs, because openers such as OpenKranotKlali(nullptr) are given no
      // file number.
      context().file.CurTikNum = c.tikNum;
      context().file.CurSogTik = c.sogTik;
      // The fixture comes before the insertion into TIKIM below, which adds a row only if there is
      // none. A case can thus bring its own fuller TIKIM row, as the one of file 000005 does, and
      // the cases that share file 000002 do not add it twice.
      for (const QString& sql : c.fixture) mainSql(sql);
      // The file stands in the register under its type, as the office opened it.
      mainSql(
          u"INSERT INTO TIKIM (TikNum, Sog_Tik) SELECT ?, ? WHERE NOT EXISTS "_s
          u"(SELECT 1 FROM TIKIM WHERE TikNum = ?)"_s,
          {c.tikNum, c.sogTik, c.tikNum});
      c.work();
      // Compared before the windows are closed, so the row is what the save itself wrote. A
      // mismatch does not stop the cases that follow.
      EXPECT_EQ(row(c.read), c.stored);
      for (QWidget* w : QApplication::topLevelWidgets()) w->close();
      settle();
    }
  }
  // A principal editor opened on the file's first row, "עדכון", a remark typed and saved.
  template <class Form>
  static void remarkSaved(const std::function<void()>& open) {
    // The opener returns nothing here, so the window it showed is fetched through formInstance
    // afterwards.
    open();
    QPointer<Form> form = formInstance<Form>();
    activate(form);
    click(form->CmdUp);
    // A plain text edit receives mouse clicks on its viewport, but key events on the widget
    // itself, as in the loop below.
    QTest::mouseClick(form->TextSipor->viewport(), Qt::LeftButton);
    for (const QChar c : u"הוסב מתיק שטרות"_s)
      QTest::sendKeyEvent(QTest::Click, form->TextSipor, Qt::Key_unknown, QString(c), {});
    settle();
    click(form->CmdSave);
  }
};

TEST_F(EmptiedBoxesTest, AnEmptiedBoxIsStoredEmptyAndAnEmptyValueStaysTheDefault) {
  run({
      {"a judgment brought in without attachment answer or year, saved unchanged",
       u"000002"_s,
       u"02"_s,
       {u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, CODEPSK, IKUL_ZMANI) "
        "VALUES ('000002', '00', 55, '06', '', 1, NULL)"_s},
       [] {
         QPointer<FormPskDin> form = formInstance<FormPskDin>();
         form->OpenForFile(nullptr, u"02"_s);
         activate(form);
         // The stored answer is Null. The window shows it as option 0, and saving turns it into a
         // stored 0, while the empty year and the missing date stay as they were.
         EXPECT_TRUE(form->OptionIkulZmani(0)->isChecked()) << "shown as the card shows it: no";
         click(form->CmdOk);
       },
       u"SELECT IKUL_ZMANI, Year, TARPSK, TIKBITMISH FROM PSKDIN"_s,
       u"0||<null>|55"_s},
      {"a judgment's date and year emptied",
       u"000002"_s,
       u"02"_s,
       {u"DELETE FROM PSKDIN"_s,
        u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK, IKUL_ZMANI) "
        "VALUES ('000002', '00', 55, '06', '2012', '2013-02-01', 1, 1)"_s},
       [] {
         QPointer<FormPskDin> form = formInstance<FormPskDin>();
         form->OpenForFile(nullptr, u"02"_s);
         activate(form);
         // Both emptied boxes are stored without a value, but in different forms: TARPSK becomes
         // Null and Year an empty string. The answer, stored as 1 and not touched, must still be 1
         // and not fall back to 0.
         empty(form->MyMaskEdBox(3));
         empty(form->MyMaskEdBox(2));
         EXPECT_EQ(form->MyMaskEdBox(2)->displayText().trimmed(), QString()) << "no year is no 2000";
         click(form->CmdOk);
       },
       u"SELECT IKUL_ZMANI, Year, TARPSK, TIKBITMISH FROM PSKDIN"_s,
       u"1||<null>|55"_s},
      // The months of method 3 cannot be left empty: they are kept.
      {"a general principal's bank, branch, account, bill, percent and remark emptied",
       u"000009"_s,
       u"09"_s,
       {u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s,
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09', '01', 'קרן')"_s,
        u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, BANK, SNIF, HISHBON, SHTARNUM, "
        u"AHOZRIBIT,"
        " JOINMONTHS, SHITATHISHOV, SIPOR) VALUES ('000009', '01', '01', 50, '12', '345', '999', '77', 4.5,"
        " '06', '3', 'ישנה')"_s},
       [] {
         OpenKranotKlali(nullptr);
         QPointer<FormKranotKlali> form = formInstance<FormKranotKlali>();
         activate(form);
         click(form->CmdUp);
         // The sum box is left out of the list, so SCHOM keeps its 50. The emptied boxes must
         // arrive as Null, not as empty strings or, for the percent, as 0.
         for (int box : {2, 3, 4, 5, 8}) empty(form->Text_Box(box));
         empty(form->TextSipor);
         click(form->CmdSave);
       },
       u"SELECT SCHOM, BANK, SNIF, HISHBON, SHTARNUM, AHOZRIBIT, JOINMONTHS, SIPOR, TARKEREN FROM KRANOT_KLALI"_s,
       u"50|<null>|<null>|<null>|<null>|<null>|06|<null>|<null>"_s},
      {"a bank debt's bank, branch, account and bill emptied",
       u"000077"_s,
       u"77"_s,
       {u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM, BANK, SNIF, HISHBON, SHTARNUM)"
        " VALUES ('000077', '01', '1', 100, '12', '345', '999', '77')"_s},
       [] {
         OpenKranotTvea(nullptr);
         QPointer<FormKranotTvea> form = formInstance<FormKranotTvea>();
         activate(form);
         click(form->CmdUp);
         // The same four columns as in the general principal, in a window of its own that writes
         // another table; the sum of 100 stays.
         for (int box : {2, 3, 4, 5}) empty(form->Text_Box(box));
         click(form->CmdSave);
       },
       u"SELECT SCHOM, BANK, SNIF, HISHBON, SHTARNUM, TARKEREN FROM KRANOT_TVEA"_s,
       u"100|<null>|<null>|<null>|<null>|<null>"_s},
      {"a fixed sum's remark emptied",
       u"000007"_s,
       u"07"_s,
       {u"DELETE FROM SOGKERENKATZOV WHERE CODE = '01'"_s,
        u"INSERT INTO SOGKERENKATZOV (CODE, NAME) VALUES ('01', 'קרן')"_s,
        u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SOGKRN, SCHOM, KERENDATE, SHITAHISH, REM)"
        " VALUES ('000007', '01', '01', 100, '2024-03-15', '0', 'ישנה')"_s},
       [] {
         OpenKranotKatzov(nullptr);
         QPointer<FormKranotKatzov> form = formInstance<FormKranotKatzov>();
         activate(form);
         click(form->CmdUp);
         // Only the remark is emptied: the sum must come through the save unchanged and the remark
         // as Null.
         empty(form->TextRem);
         click(form->CmdSave);
       },
       u"SELECT SCHOM, REM FROM KRANOT_KATZOV"_s,
       u"100|<null>"_s},
      {"a principal's and a cheque's date emptied, and one of each brought in without a date given a remark",
       u"000002"_s,
       u"02"_s,
       {u"INSERT INTO SOGKEREN (CODE, NAME) VALUES ('01', 'קרן')"_s,
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN, SHITATHISHOV) VALUES"
        " ('000002', '01', '01', 100, '2024-03-15', 0), ('000002', '02', '01', 200, NULL, 0)"_s,
        u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, TARSHTAR) VALUES"
        " ('000002', '01', '000000123', 100, '2024-03-15'), ('000002', '02', '000000124', 200, NULL)"_s},
       [] {
         // Runs both windows before the single query below reads both tables. There COALESCE is
         // needed because joining text with a Null gives Null, which group_concat would skip,
         // dropping the row from the result. It also means that "01=/" stands for a date that is
         // Null or empty, without telling which.
         emptiedAndUndated<FormKranot>(
             u"KRANOT"_s, u"02"_s, [](FormKranot* f) { return f->MaskEdBoxKranot(2); },
             [](FormKranot* f) { return f->MyText(0); });
         // In the cheques window the date is box 5 and the remark is text 2, against 2 and 0 in
         // the principal window.
         emptiedAndUndated<FormChecks>(
             u"CHECKS"_s, u"01"_s, [](FormChecks* f) { return f->MaskEdBoxChecks(5); },
             [](FormChecks* f) { return f->MyText(2); });
       },
       u"SELECT (SELECT group_concat(NUMINTIK || '=' || COALESCE(TARKEREN, '') || '/' || COALESCE(REM, ''),"
       " ' ') FROM (SELECT * FROM KRANOT ORDER BY NUMINTIK)),"
       " (SELECT group_concat(NUMINTIK || '=' || COALESCE(TARSHTAR, '') || '/' || COALESCE(REM, ''), ' ')"
       " FROM (SELECT * FROM CHECKS ORDER BY NUMINTIK))"_s,
       u"01=/ 02=/נבדק|01=/ 02=/נבדק"_s},
      {"a file without a received date, its remark typed",
       u"000005"_s,
       u"02"_s,
       {u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000001', 'כהן')"_s,
        u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1) VALUES ('000005', '02', '000001', '0')"_s},
       [] {
         QPointer<FormFiles> form = FormFiles::OpenFromCard(nullptr);
         // On a null window this leaves only the lambda; run() still compares the row, which then
         // lacks the remark. The expected Null in TARKAB shows that typing a remark puts no date
         // into the row.
         ASSERT_TRUE(form);
         activate(form);
         remarkTypedOnUndated(form->MyMaskEdBox[3], form->MyText[2], form->CmdOk);
       },
       u"SELECT TARKAB, REM FROM TIKIM WHERE TikNum = '000005'"_s,
       u"<null>|נבדק"_s},
  });
}

// A value as long as its column is shown and saved whole: a debt converted from a bills file
// keeps its cheque and account when a remark is typed on it, and a cheque of ten digits saved
// untouched keeps them all (one of nine keeps its nine).
TEST_F(EmptiedBoxesTest, AValueAsLongAsItsColumnIsSavedWhole) {
  // The stored numbers are compared at full length: 12 and 9 characters for the bank debt, 15 and
  // 10 for the general principal, 12 and 10 for the first cheque. A box that held fewer characters
  // would write the shortened value back on saving, even though only a remark was typed or nothing
  // at all.
  run({
      {"a bank debt converted from a bills file, given a remark",
       u"000077"_s,
       u"77"_s,
       {u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM, BANK, SNIF, HISHBON, SHTARNUM, SHITATHISHOV)"
        " VALUES ('000077', '01', '5', 100, '12', '345', '123456789012', '123456789', '4')"_s},
       [] { remarkSaved<FormKranotTvea>([] { OpenKranotTvea(nullptr); }); },
       u"SELECT HISHBON, SHTARNUM, SIPOR FROM KRANOT_TVEA"_s,
       u"123456789012|123456789|הוסב מתיק שטרות"_s},
      {"a general principal of a fifteen-character account and a ten-digit bill, given a remark",
       u"000009"_s,
       u"09"_s,
       {u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s,
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09', '01', 'קרן')"_s,
        u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM, HISHBON, SHTARNUM, SHITATHISHOV)"
        " VALUES ('000009', '01', '01', 50, '123456789012345', '1234567890', '0')"_s},
       [] { remarkSaved<FormKranotKlali>([] { OpenKranotKlali(nullptr); }); },
       u"SELECT HISHBON, SHTARNUM, SIPOR FROM KRANOT_KLALI"_s,
       u"123456789012345|1234567890|הוסב מתיק שטרות"_s},
      {"cheques of ten and of nine digits saved untouched",
       u"000001"_s,
       u"01"_s,
       {u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SHTARNUM, SCHOM, HESHBON) VALUES"
        " ('000001', '01', '1234567890', 100, '123456789012'), ('000001', '02', '000000124', 200, '55')"_s},
       [] {
         // One cheque at a time: the window of 01 is saved and gone before 02 is opened.
         for (const QString& num : {u"01"_s, u"02"_s}) {
           QPointer<FormChecks> form = formInstance<FormChecks>();
           form->OpenForUpdate(nullptr, u"01"_s,
                               OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM CHECKS WHERE NUMINTIK = ?"_s, {num}));
           activate(form);
           // OK is pressed with nothing typed, so a difference in the row can come only from
           // loading and saving. The second cheque shows that leading zeros survive: 000000124
           // does not become 124.
           click(form->CmdOk);
           if (form) form->close();
           settle();
         }
       },
       u"SELECT group_concat(SHTARNUM || '/' || HESHBON, ' ') FROM (SELECT * FROM CHECKS ORDER BY NUMINTIK)"_s,
       u"1234567890/123456789012 000000124/55"_s},
  });
}

}  // namespace
}  // namespace gvia
