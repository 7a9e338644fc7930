/*
 * Drives the window that refreshes the office's code tables from the KONT_TV database, and checks
 * what is copied, what is kept and what the office is told. A test prepares the source and office
 * databases, opens the window, narrows the selection in its list, presses CmdStart, then reads the
 * tables back with SQL. Messages are caught by an interceptor and gathered in boxes_, so a test
 * can compare their text and number. The databases must be ready before start(), since the copy
 * runs within that click.
 */
#include <QCoreApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"
#include "comm/files/ui/FormUpTablesKontTV.h"
#include "core/data/DataAccess.h"
#include "core/data/SchemaHelpers.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MsgBox.h"
#include "reference/KontCodeTables.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class FormUpTablesKontTVTest : public test::TempDirTest {
 protected:
  // The office starts with one AIROA row, 9999, a code that none of the sources below holds. If it
  // is still there after a run, AIROA was not replaced. SCHAT is missing on purpose, so its
  // presence later shows that the copy made it.
  void SetUp() override {
    Paths& p = context().paths;
    p.SetDataPaths(dir().path() + u"/"_s);
    QDir().mkpath(p.KontDirPath);
    test::makeDatabase(p.KontMdbPath, {u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50))"_s,
                                       u"INSERT INTO AIROA VALUES ('9999', 'רק בקונט')"_s});
    // Answering OK here keeps a message box from waiting for a user, which would hang the test.
    // The lambda writes to this fixture, so TearDown has to take it out again.
    setMsgInterceptor([this](const MsgRequest& r) {
      boxes_ << r.prompt;
      return MsgOk;
    });
  }
  // The window goes first, while the interceptor can still catch a message it might show. The
  // interceptor is then cleared before the fixture it points to is gone.
  void TearDown() override {
    if (auto* form = loadedForm<FormUpTablesKontTV>()) form->close();
    // No event loop runs between tests, so deletions that were posted for later are delivered by
    // hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setMsgInterceptor({});
    test::TempDirTest::TearDown();
  }
  // Holds two of the eight tables the window offers, so a run with everything chosen cannot be a
  // full success.
  void makeSource() {
    test::makeDatabase(
        context().paths.KontTvMdbPath,
        {u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50))"_s, u"INSERT INTO AIROA VALUES ('1300', 'חדש')"_s,
         u"CREATE TABLE SCHAT (FROM_S DOUBLE)"_s, u"INSERT INTO SCHAT VALUES (1)"_s});
  }
  FormUpTablesKontTV* open() {
    auto* form = formInstance<FormUpTablesKontTV>();
    form->show();
    return form;
  }
  void start(FormUpTablesKontTV* form) {
    QTest::mouseClick(form->findChild<QPushButton*>(u"CmdStart"_s), Qt::LeftButton);
  }
  QList<QVariantList> rows(const QString& db, const QString& sql) { return OpenQuery(db, sql).rows(); }
  QStringList boxes_;
};

// Nothing to copy from, or nothing chosen: the office is told so, nothing is copied and the
// window stays open for another try.
TEST_F(FormUpTablesKontTVTest, NothingToCopyIsToldAndTheWindowStays) {
  struct Case {
    const char* name;
    bool source;
    bool chooseNone;
    QString told;
  };
  // The order of the cases matters: makeSource leaves its file on the disk, so the case without a
  // source has to run before the one that makes it.
  for (const Case& c : {Case{"no KONT_TV file", false, false, context().paths.KontTvMdbPath},
                        Case{"no table chosen", true, true, u"לא נבחרה"_s}}) {
    SCOPED_TRACE(c.name);
    boxes_.clear();
    if (c.source) makeSource();
    FormUpTablesKontTV* form = open();
    auto* list = form->findChild<QListWidget*>(u"ListTables"_s);
    // A new window comes with its eight tables chosen, so tests take tables away rather than
    // choose them.
    EXPECT_EQ(list->selectedItems().size(), 8);
    if (c.chooseNone)
      for (QListWidgetItem* item : list->selectedItems()) item->setSelected(false);
    start(form);
    EXPECT_EQ(boxes_.size(), 1);
    const QString told = boxes_.value(0);
    EXPECT_TRUE(told.contains(c.told)) << told.toStdString();
    // This word means "successfully" and stands in the message of a completed update; finding it
    // here would mean a failure was told as a success.
    EXPECT_FALSE(told.contains(u"בהצלחה"_s)) << told.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->findChild<QPushButton*>(u"CmdStart"_s)->isEnabled());
    EXPECT_EQ(rows(context().paths.KontMdbPath, u"SELECT CODE FROM AIROA"_s), (QList<QVariantList>{{u"9999"_s}}));
    // The same close and delivery as in TearDown, so that the second case does not begin with this
    // window.
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// The source holds two of the eight tables: those two are copied, and the six it lacks are
// named instead of a success.
TEST_F(FormUpTablesKontTVTest, TablesTheSourceLacksAreNamed) {
  makeSource();
  FormUpTablesKontTV* form = open();
  start(form);
  ASSERT_EQ(boxes_.size(), 1);
  const QString told = boxes_.first();
  EXPECT_FALSE(told.contains(u"בהצלחה"_s)) << told.toStdString();
  for (const QString& table : {u"TABLES1"_s, u"MADAD_RIBIT"_s, u"GORMIM"_s, u"GORMIM_FREE"_s, u"MHIR_MSIRA"_s,
                               u"Gormim_Zoci3"_s})
    EXPECT_TRUE(told.contains(table)) << table.toStdString() << " in " << told.toStdString();
  for (const QString& table : {u"AIROA"_s, u"SCHAT"_s})
    EXPECT_FALSE(told.contains(table)) << table.toStdString() << " in " << told.toStdString();
  // The table is replaced, not merged: 9999 is gone and the source's 1300 stands alone.
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"SELECT CODE FROM AIROA"_s), (QList<QVariantList>{{u"1300"_s}}));
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"SELECT COUNT(*) FROM SCHAT"_s), (QList<QVariantList>{{1}}));
}

// KONT_TV.db holds AIROA without a row: the office's three codes, two of them marked by the
// office, stay as they were, and the table is named among those not refreshed; SCHAT beside it is.
TEST_F(FormUpTablesKontTVTest, ATableEmptyInTheSourceKeepsTheOfficesAndIsNamed) {
  Paths& p = context().paths;
  // AIROA exists here but has no rows, which the window must treat differently from a table the
  // source lacks.
  test::makeDatabase(p.KontTvMdbPath, {u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50), SIMON TEXT(1))"_s,
                                       u"CREATE TABLE SCHAT (FROM_S DOUBLE)"_s, u"INSERT INTO SCHAT VALUES (1)"_s});
  // The database made in SetUp is still there, so its two-column AIROA is dropped before the one
  // with marks is created.
  test::makeDatabase(p.KontMdbPath, {u"DROP TABLE AIROA"_s,
                                     u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50), SIMON TEXT(1))"_s,
                                     u"INSERT INTO AIROA VALUES ('1000', 'פתיחה', '*'), ('1001', 'עיקול', '*'), "
                                     "('1200', 'ישן', NULL)"_s});
  FormUpTablesKontTV* form = open();
  // The six tables the source lacks are deselected. They would otherwise be named too, and the
  // exact comparison of the message below would fail.
  for (QListWidgetItem* item : form->findChild<QListWidget*>(u"ListTables"_s)->selectedItems())
    if (item->text() != u"AIROA"_s && item->text() != u"SCHAT"_s) item->setSelected(false);
  start(form);
  EXPECT_EQ(boxes_, (QStringList{u"העדכון לא הושלם. טבלאות שלא עודכנו:\n"
                                 u"AIROA: ריקה בקובץ KONT_TV, והטבלה הקיימת נשמרה כפי שהייתה"_s}));
  // The unmarked code 1200 must come back as NULL, so a mark rewritten as an empty text would also
  // be noticed.
  EXPECT_EQ(rows(p.KontMdbPath, u"SELECT CODE, SIMON FROM AIROA ORDER BY CODE"_s),
            (QList<QVariantList>{{u"1000"_s, u"*"_s}, {u"1001"_s, u"*"_s}, {u"1200"_s, QVariant()}}));
  EXPECT_EQ(rows(p.KontMdbPath, u"SELECT COUNT(*) FROM SCHAT"_s), (QList<QVariantList>{{1}}));
}

// With MultiKont set, one press of the button must write to a second database as well. That
// database starts without tables, so the copy has to create AIROA there, while in the first it
// replaces the row 9999.
TEST_F(FormUpTablesKontTVTest, CopiesTheChosenTablesIntoBothDatabases) {
  makeSource();
  Paths& p = context().paths;
  p.AlichMdbPath = p.KontDirPath + u"/Kont_Alich.db"_s;
  test::makeDatabase(p.AlichMdbPath);
  context().office.MultiKont = true;
  FormUpTablesKontTV* form = open();
  auto* list = form->findChild<QListWidget*>(u"ListTables"_s);
  // Only AIROA of the tables the source holds; SCHAT stays as it is.
  for (QListWidgetItem* item : list->selectedItems())
    if (item->text() != u"AIROA"_s) item->setSelected(false);
  start(form);
  EXPECT_EQ(boxes_, (QStringList{u"העדכון הסתיים בהצלחה!"_s}));
  // A full success closes the window, unlike the cases above where nothing could be copied.
  EXPECT_FALSE(form->isVisible());
  for (const QString& db : {p.KontMdbPath, p.AlichMdbPath})
    EXPECT_EQ(rows(db, u"SELECT CODE, NAME FROM AIROA"_s), (QList<QVariantList>{{u"1300"_s, u"חדש"_s}}));
  EXPECT_FALSE(TableExists(p.KontMdbPath, u"SCHAT"_s));
}

// The office marked with F9 which events the mail intake lists; a refresh brings the new
// master list, and every code that stays keeps the office's choice in both databases.
TEST_F(FormUpTablesKontTVTest, TheOfficesEventMarksStayWithTheCodesThatStay) {
  Paths& p = context().paths;
  test::makeDatabase(p.KontTvMdbPath,
                     {u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50), SIMON TEXT(1))"_s,
                      u"INSERT INTO AIROA VALUES ('1000', 'פתיחה חדש', '*'), ('1001', 'עיקול חדש', NULL), "
                      "('1300', 'קוד חדש', '*')"_s});
  p.AlichMdbPath = p.KontDirPath + u"/Kont_Alich.db"_s;
  context().office.MultiKont = true;
  for (const QString& db : {p.KontMdbPath, p.AlichMdbPath}) {
    // The first database already has AIROA from SetUp and the second has no tables, hence IF
    // EXISTS.
    test::makeDatabase(db, {u"DROP TABLE IF EXISTS AIROA"_s,
                            u"CREATE TABLE AIROA (CODE TEXT(4), NAME TEXT(50), SIMON TEXT(1))"_s,
                            u"INSERT INTO AIROA VALUES ('1000', 'פתיחה', '*'), ('1001', 'עיקול', NULL), "
                            "('1200', 'ישן', '*')"_s});
    // F9 on 1000 takes its mark off, on 1001 puts one on.
    ToggleEventMark(db, 1);
    // Both databases now hold 1000 without a mark and 1001 with one, the reverse of the source.
    // The result therefore shows whose mark won: the names come from the source, the marks of 1000
    // and 1001 from the office. The new code 1300 brings the source's mark, and 1200, which the
    // source lacks, is gone.
    ToggleEventMark(db, 2);
  }
  FormUpTablesKontTV* form = open();
  auto* list = form->findChild<QListWidget*>(u"ListTables"_s);
  for (QListWidgetItem* item : list->selectedItems())
    if (item->text() != u"AIROA"_s) item->setSelected(false);
  start(form);
  EXPECT_EQ(boxes_, (QStringList{u"העדכון הסתיים בהצלחה!"_s}));
  for (const QString& db : {p.KontMdbPath, p.AlichMdbPath})
    EXPECT_EQ(rows(db, u"SELECT CODE, NAME, SIMON FROM AIROA ORDER BY CODE"_s),
              (QList<QVariantList>{{u"1000"_s, u"פתיחה חדש"_s, QVariant()},
                                   {u"1001"_s, u"עיקול חדש"_s, u"*"_s},
                                   {u"1300"_s, u"קוד חדש"_s, u"*"_s}}))
        << db.toStdString();
}

// SQLite refuses DROP TABLE on a view, so SCHAT fails inside the copy itself and not for want of a
// source table. AIROA must still arrive, which shows that one failing table does not undo another.
TEST_F(FormUpTablesKontTVTest, AFailedCopyIsNotToldAsSuccess) {
  makeSource();
  // The copy drops the old table; a view of the same name in its way makes it fail.
  Database::open(context().paths.KontMdbPath).execDirect(u"CREATE VIEW SCHAT AS SELECT 1"_s);
  FormUpTablesKontTV* form = open();
  start(form);
  ASSERT_EQ(boxes_.size(), 1);
  EXPECT_TRUE(boxes_.first().startsWith(u"העדכון לא הושלם."_s)) << boxes_.first().toStdString();
  // The failure must also be readable from the form's result, not just from the message.
  EXPECT_FALSE(form->result().ok());
  EXPECT_EQ(rows(context().paths.KontMdbPath, u"SELECT CODE FROM AIROA"_s),
            (QList<QVariantList>{{u"1300"_s}}));
}

}  // namespace
}  // namespace gvia
