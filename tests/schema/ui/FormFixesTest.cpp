/*
 * Drives the window that lists database fixes with their done marks, and the notices around a
 * pass, on a throwaway database. SetUp replaces two global hooks: message boxes are collected in
 * boxes_ instead of waiting for a user, and an end of the program only adds to ends_. Tests that
 * need rows add them before the form opens, press F9 on the grid and compare its model with the
 * statuses read back from the table. TearDown closes the form first and clears the hooks
 * afterwards, since their lambdas hold the fixture.
 */
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "TestSupport.h"
#include "core/data/DataAccess.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "core/ui/ReportError.h"
#include "core/ui/WindowRegistry.h"
#include "schema/fixes/FixRegistry.h"
#include "schema/ui/FixNoticeBoxes.h"
#include "schema/ui/FormFixes.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormFixesTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    db_ = path(u"Main.db"_s);
    test::makeDatabase(db_);
    CreateFixesTable(db_, false);
    setMsgInterceptor([this](const MsgRequest& r) {
      boxes_.push_back(r);
      return MsgOk;
    });
    errorRoads() = ErrorRoads{{}, {}, [this] { ++ends_; }};
  }
  void TearDown() override {
    // Closing after a toggle brings up a box and ends the program, so a form that a test left open
    // has to close while both hooks are still in place.
    if (FormFixes* form = loadedForm<FormFixes>()) form->close();
    // No event loop runs between tests, so a pending deferred deletion is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    errorRoads() = ErrorRoads{};
    test::TempDirTest::TearDown();
  }
  void addFix(int number, bool done) {
    Database::open(db_).exec(u"INSERT INTO FIXES VALUES (?, ?, ?)"_s,
                             {number, u"תיקון %1"_s.arg(number), done});
  }
  // The order is by code, not by insertion: index 0 is the lowest code, with 1 for done and 0 for
  // pending.
  QList<int> statuses() {
    QList<int> out;
    const Recordset rs = OpenQuery(db_, u"SELECT FIX_STATUS FROM FIXES ORDER BY FIX_CODE"_s);
    for (const QVariantList& r : rs.rows()) out << r.first().toInt();
    return out;
  }
  FormFixes* open() {
    FormFixes* form = formInstance<FormFixes>();
    form->LoadTable(db_);
    form->show();
    return form;
  }
  QTableView* grid(FormFixes* form) { return form->findChild<QTableView*>(u"DBGridFixes"_s); }
  void pressF9(FormFixes* form) { QTest::keyClick(grid(form), Qt::Key_F9); }

  QString db_;
  std::vector<MsgRequest> boxes_;
  int ends_ = 0;
};

TEST_F(FormFixesTest, F9TogglesAndMovesOnThenClosingEndsTheProgram) {
  // The rows go in as 3, 1, 2, so the checks below hold only if the grid sorts by code. The
  // statuses start as 1, 0, 1.
  addFix(3, true);
  addFix(1, true);
  addFix(2, false);
  FormFixes* form = open();
  EXPECT_EQ(form->findChild<QLabel*>(u"LabelMdb"_s)->text(), db_);
  EXPECT_EQ(grid(form)->model()->index(0, 0).data().toString(), u"כן"_s);
  EXPECT_EQ(grid(form)->model()->index(1, 2).data().toString(), u"2"_s);

  pressF9(form);  // row of fix 1: done becomes pending, the grid moves to fix 2
  EXPECT_EQ(statuses(), (QList<int>{0, 0, 1}));
  EXPECT_EQ(grid(form)->currentIndex().row(), 1);
  pressF9(form);
  pressF9(form);  // the last row stays the current row
  // The second press turned fix 2 from 0 to 1 and moved on to the last row; the third turned fix 3
  // from 1 to 0.
  EXPECT_EQ(statuses(), (QList<int>{0, 1, 0}));
  EXPECT_EQ(grid(form)->currentIndex().row(), 2);
  pressF9(form);  // twice on the same row restores it
  EXPECT_EQ(statuses(), (QList<int>{0, 1, 1}));
  EXPECT_EQ(grid(form)->model()->index(2, 0).data().toString(), u"כן"_s);

  EXPECT_TRUE(boxes_.empty());
  form->findChild<QPushButton*>(u"CmdCancel"_s)->click();
  // An ASSERT, because boxes_[0] below would read past the end of an empty vector.
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].prompt,
            u"התוכנה צריכה להיסגר עכשיו . כל הבדיקות שביקשם ירוצו בפעם הבאה שתכיכנס לתוכנה"_s);
  EXPECT_EQ(boxes_[0].title, u"בדיקת המערכת"_s);
  EXPECT_EQ(boxes_[0].style, msg::Exclamation | msg::Rtl);
  EXPECT_EQ(ends_, 1);
}

TEST_F(FormFixesTest, WithoutChangesClosingJustCloses) {
  FormFixes* form = open();  // an empty registry: F9 does nothing
  pressF9(form);
  form->close();
  // Only a toggled status makes closing announce itself and end the program.
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(ends_, 0);
}

TEST_F(FormFixesTest, TheNoticesOfAPass) {
  ShowFixStartNotice();
  ShowFixEndNotice();
  ASSERT_EQ(boxes_.size(), 2u);
  EXPECT_EQ(boxes_[0].prompt, u"עכשיו תתבצע בדיקת המערכת ! נא לחכות בסבלנות עד שהבדיקה תסתיים ."_s);
  EXPECT_EQ(boxes_[0].style, msg::Exclamation | msg::Rtl);
  EXPECT_EQ(boxes_[1].prompt, u"בדיקת המערכת הסתיימה בהצלחה ."_s);
  EXPECT_EQ(boxes_[1].style, msg::Information | msg::Rtl);
  EXPECT_EQ(boxes_[1].title, u"בדיקת המערכת"_s);
  EXPECT_EQ(context().msg.MsgTitle, u"בדיקת המערכת"_s);
}

// The window opens as wide as its grid needs, every column whole and no part of the grid cut,
// at the size it has when it first shows: a size that only comes once the events after its
// opening have run is a race with the window manager, which frames the window as it shows.
TEST_F(FormFixesTest, TheWindowOpensAtOnceAsWideAsItsGrid) {
  for (int number = 1; number <= 14; ++number) addFix(number, number % 2 == 0);
  Database::open(db_).exec(
      u"UPDATE FIXES SET FIX_NAME = 'בניית אינדקסים חסרים בטבלת הפעולות של המשרד ' || FIX_CODE"_s);
  // A database with no fixes yet, shown first in the same window.
  const QString empty = path(u"Kont.db"_s);
  test::makeDatabase(empty);
  CreateFixesTable(empty, false);
  for (const bool shownBefore : {false, true}) {
    SCOPED_TRACE(shownBefore ? "shown before on another database" : "opened on its database");
    FormFixes* form = formInstance<FormFixes>();
    if (shownBefore) {
      WindowRegistry::open(u"FormFixes"_s, WindowRequest{.text = empty});
      ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    WindowRegistry::open(u"FormFixes"_s, WindowRequest{.text = db_});
    // Taken before the test lets events run, so a resize that comes later shows as a difference in
    // the last check.
    const QSize shown = form->size();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    QTableView* view = grid(form);
    // QTableView makes sizeHintForColumn protected; through the base class it can be called.
    const QAbstractItemView* items = view;
    for (int column = 0; column < 3; ++column)
      EXPECT_GE(view->columnWidth(column), items->sizeHintForColumn(column)) << "column " << column;
    // A maximum of 0 means the columns fit the viewport and nothing is left to scroll to.
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0)
        << "the grid is cut by " << view->horizontalScrollBar()->maximum() << " px";
    EXPECT_EQ(form->size(), shown);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace gvia
