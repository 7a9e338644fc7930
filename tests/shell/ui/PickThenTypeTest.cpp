/*
 * Drives the entry windows through Qt's simulated clicks and keys to show that opening a pick list
 * does not disturb the check made when a box is left. The fixture fills the test database with a
 * few rows and records each message prompt instead of letting the office answer it. A table of
 * cases names a window opener, a box, a value and the expected reaction, and one loop runs every
 * row in two typing orders. Window activation must really happen for the steps to work, so the
 * loop waits for it after each switch.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "FormTest.h"
#include "TestSupport.h"
#include "actions/ui/FormPeolot.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormLakoh.h"
#include "core/context/AppContext.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/WindowRegistry.h"
#include "diary/ui/DiaryWindows.h"
#include "diary/ui/FormDiary.h"
#include "files/ui/FormFiles.h"
#include "finance/ui/FormChecks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormPskDin.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"
#include "shell/ui/WindowLinks.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The entry windows' boxes that look a code or a number up as they are left, driven as the office
// does around their lists: F2 opens the list, the office comes back to the window without choosing
// (the list closed with Esc, or left open behind the window) and leaves the box with a value of
// its own in it. The box is checked as it is without a list.
class PickThenTypeTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    context().login.WorkDate = QDate(2026, 12, 13);
    // Prompts are collected in shown_ for the test to compare. The low four bits of the style tell
    // which buttons are offered: a Yes/No question gets No, so an offer to open a missing code is
    // declined, and everything else gets OK.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_ << r.prompt;
      return (r.style & 0xF) == msg::YesNo ? MsgNo : MsgOk;
    });
    ConnectWindowLinks();
    // The rows decide which typed values count as known. File 000002 already holds a debtor, a
    // creditor and a principal numbered 01 and an action numbered 00001, so typing 01 or 1 there
    // meets an existing number. Values such as 77, 55 and 999 are in none of these rows and must
    // stay unused for the cases to hold.
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001','כהן','דוד')"_s);
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001','לוי','דנה')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, TARKAB, AodNum, SIMON1) VALUES "
            "('000001','01','000001','2026-11-02','000001','0'), ('000002','03','000001','2026-11-05','000001','0')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000002','01','אברהם','יוסי')"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000002','01','בנק','לאומי')"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM) VALUES ('000002','01', 100)"_s);
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA) VALUES ('000002','00001','100')"_s);
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01','שטרות'), ('03','פסק דין')"_s);
    mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12','מזרחי')"_s);
    mainSql(u"INSERT INTO SOGBITMISHPT (CODE, NAME) VALUES ('01','שלום חיפה')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01','תל אביב')"_s);
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HOVA_ZCOT) VALUES ('01','100','בקשה','ח'),"
            " ('03','100','בקשה','ח')"_s);
  }
  void TearDown() override {
    // Windows close while the interceptor is still installed, so a prompt raised by closing is
    // still answered by it. It is then removed because it captures this fixture, which is about to
    // be destroyed.
    closeAll();
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  static void settle() {
    // Several rounds, because handling one event can post others, such as a focus change that
    // leads to a further update.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static void closeAll() { test::closeAllWindows(); }
  // Another box of the window, for the office to click on.
  static QLineEdit* otherBox(QLineEdit* box) {
    // Takes the first box that a click can really move focus to: visible, enabled, writable and
    // accepting click focus. Editors embedded in another line edit, a spin box or a combo box are
    // passed over. The result is null when none qualifies, which the test asserts against.
    for (QLineEdit* other : box->window()->findChildren<QLineEdit*>())
      if (other != box && other->isVisible() && other->isEnabled() && !other->isReadOnly() &&
          other->focusPolicy() & Qt::ClickFocus && !qobject_cast<QLineEdit*>(other->parentWidget()) &&
          !other->parentWidget()->inherits("QAbstractSpinBox") && !other->parentWidget()->inherits("QComboBox"))
        return other;
    return nullptr;
  }

  QStringList shown_;
};

// Builds an opener without running it. The current file and its type are set on each call, before
// the form is obtained and opened, so the rows of the table can share one opener whatever ran
// before.
template <class Form>
std::function<QWidget*()> onFile(const QString& sog, std::function<void(Form*)> open) {
  return [sog, open] {
    ctx().file.CurTikNum = u"000002"_s;
    ctx().file.CurSogTik = sog;
    Form* form = formInstance<Form>();
    open(form);
    form->show();
    return static_cast<QWidget*>(form);
  };
}

TEST_F(PickThenTypeTest, ABoxLeftAfterItsListIsCheckedAsWithoutOne) {
  const QString noCode = u"קוד לא קיים, האם לפתוח אותו ?"_s;
  const QString noPerson = u"רשומה לא קיימת, האם לקלוט אותה ?"_s;
  const auto creditor = onFile<FormZocim>(u"03"_s, [](FormZocim* f) { f->OpenForNewParty(nullptr); });
  const auto debtor = onFile<FormHiavim>(u"03"_s, [](FormHiavim* f) { f->OpenForNewParty(nullptr); });
  const auto principal = onFile<FormKranot>(u"03"_s, [](FormKranot* f) { f->OpenForNew(nullptr, u"03"_s); });
  const auto bill = onFile<FormChecks>(u"03"_s, [](FormChecks* f) { f->OpenForNew(nullptr, u"03"_s); });
  const auto judgment = onFile<FormPskDin>(u"03"_s, [](FormPskDin* f) { f->OpenForFile(nullptr, u"03"_s); });
  const auto action = onFile<FormPeolot>(u"03"_s, [](FormPeolot* f) { f->OpenForNewAction(nullptr, u"03"_s); });
  const auto newFile = [] { return static_cast<QWidget*>(FormFiles::OpenNewFile(nullptr)); };
  // This window is opened by its registered name, and both boxes are ticked before the loop looks
  // for MaskEdBoxTik(4), which it requires to be enabled.
  const auto report = [] {
    QWidget* w = WindowRegistry::open(u"FormReportMPeula"_s);
    for (const char* check : {"CheckLakoh", "CheckTikNum"})
      w->findChild<QCheckBox*>(QString::fromLatin1(check))->setChecked(true);
    return w;
  };
  const auto diary = [] {
    OpenDiaryNew(nullptr);
    return static_cast<QWidget*>(loadedForm<FormDiary>());
  };
  // Rows may stop early and leave the last fields at their defaults. A row that sets f2 must also
  // set before, since the box for F2 is looked up in the window that before opens; such a row
  // spells out false for escape to reach those fields.
  const struct {
    const char* name;
    std::function<QWidget*()> open;
    const char* box;      // the box F2 is pressed in, then left
    QString typed;        // what the office leaves in it
    QString told;         // the message its check gives, or the status it shows
    bool escape = false;  // the list closed with Esc, else left open behind the window
    const char* f2 = nullptr;  // F2 pressed in this box of a window open before, not in the box
    std::function<QWidget*()> before = nullptr;
  } cases[] = {
      {"creditor, bank", creditor, "MyMaskEdBox(4)", u"77"_s, noCode},
      {"creditor, bank, list closed with Esc", creditor, "MyMaskEdBox(4)", u"77"_s, noCode, true},
      {"creditor, number", creditor, "MyMaskEdBox(0)", u"01"_s, u"קיים"_s},
      {"debtor, bank", debtor, "MyMaskEdBox(4)", u"77"_s, noCode},
      {"debtor, lawyer", debtor, "MyMaskEdBox(6)", u"77"_s, noPerson},
      {"principal, number", principal, "MaskEdBoxKranot(0)", u"01"_s, u"קיים"_s},
      {"bill, bank", bill, "MaskEdBoxChecks(2)", u"77"_s, noCode},
      {"judgment, court", judgment, "MyMaskEdBox(0)", u"77"_s, noCode},
      {"action, number", action, "MaskEdBoxPeolot(0)", u"1"_s, u"קיים"_s},
      {"action, code", action, "MaskEdBoxPeolot(1)", u"999"_s, noCode},
      {"action, debtor", action, "MaskEdBoxPeolot(2)", u"77"_s, u"חייב לא קיים!"_s},
      {"new file, type", newFile, "MyMaskEdBox(1)", u"55"_s, noCode},
      {"new file, client", newFile, "MyMaskEdBox(2)", u"77"_s,
       u"לקוח זה לא קיים במערכת , האם ברצונך לקלוט אותו כלקוח חדש ?"_s},
      {"new file, execution office", newFile, "MyMaskEdBox(4)", u"77"_s, noCode},
      {"new file, linked file", newFile, "MyMaskEdBox(9)", u"77"_s, u"מספר תיק לא קיים,לא חוקי !!"_s},
      {"client, bank", [] { return static_cast<QWidget*>(FormLakoh::OpenNewFromMain(nullptr)); },
       "MyMaskEdBox(4)", u"77"_s, noCode},
      {"lawyer, bank", [] { return static_cast<QWidget*>(FormAdv::OpenNewFromMain(nullptr, true)); },
       "MyMaskEdBox(4)", u"77"_s, noCode},
      {"diary, court", diary, "MyMaskEdBox(1)", u"77"_s, noCode},
      {"report by actions, client, after a list of another window", report, "MaskEdBoxTik(4)", u"77"_s, noPerson,
       false, "MyMaskEdBox(1)", newFile},
      {"new file, type, list closed with Esc", newFile, "MyMaskEdBox(1)", u"55"_s, noCode, true},
  };
  for (const auto& c : cases) {
    // Typed after the list, left by Tab; typed before F2, left by a click on another box.
    for (const bool typedFirst : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (typedFirst ? ", typed before F2" : ", typed after the list"));
      // The earlier window opens first, so the tested one comes up over it, and is activated again
      // below just for F2.
      QWidget* earlier = c.before ? c.before() : nullptr;
      if (earlier) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(earlier));
      }
      QPointer<QWidget> window = c.open();
      ASSERT_TRUE(window);
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      settle();
      QLineEdit* box = window->findChild<QLineEdit*>(QString::fromLatin1(c.box));
      ASSERT_TRUE(box && box->isEnabled());
      if (typedFirst) test::typeOver(box, c.typed);
      QLineEdit* f2Box = c.f2 ? earlier->findChild<QLineEdit*>(QString::fromLatin1(c.f2)) : box;
      if (c.f2) {
        earlier->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(earlier));
      }
      QTest::mouseClick(f2Box, Qt::LeftButton);
      QTest::keyClick(f2Box, Qt::Key_F2);
      settle();
      // A list counts as opened when the active window is no longer the one F2 was pressed in.
      QWidget* list = QApplication::activeWindow();
      ASSERT_NE(list, f2Box->window()) << "no list opened";
      if (c.escape) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : list, Qt::Key_Escape);
        settle();
      }
      window->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(window));
      settle();
      // Forgets prompts raised while opening, typing or switching windows, so what is compared
      // comes only from leaving the box below.
      shown_.clear();
      if (typedFirst) {
        QLineEdit* next = otherBox(box);
        ASSERT_TRUE(next);
        QTest::mouseClick(next, Qt::LeftButton);
      } else {
        test::typeOver(box, c.typed);
        QTest::keyClick(box, Qt::Key_Tab);
      }
      settle();
      // An existing number is reported in the status label, so these rows compare its text and
      // leave shown_ alone.
      if (c.told == u"קיים"_s) {
        EXPECT_EQ(window->findChild<QLabel*>(u"LabelStatus"_s)->text(), c.told);
      } else {
        // Comparing the whole list demands exactly one prompt. For the creditor's bank, 77 against
        // the single seeded bank 12 must give noCode once; no prompt, a second one or a different
        // one fails.
        EXPECT_EQ(shown_, QStringList{c.told});
      }
      closeAll();
    }
  }
}

}  // namespace
}  // namespace gvia
