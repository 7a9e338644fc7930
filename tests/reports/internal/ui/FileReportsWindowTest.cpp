/*
 * Drives the three report windows for internal files through their own controls and checks the
 * messages, the previews and the tables they leave. ReportOffice fills a small office before each
 * test, and FormTest opens one window over it. A test clicks filters and buttons, then reads the
 * outcome from the recorded messages in shown_, from a visible ReportPreview, or from the local
 * database. The windows also work with the shared context's revaluation switches, so tests set
 * these before a run and look at them again after it.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "FormTest.h"
#include "TestSupport.h"
#include "clients/ui/FormIndexLakoh.h"
#include "core/data/Database.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/ReportPreview.h"
#include "reports/internal/ui/FormReportFiles.h"
#include "reports/internal/ui/FormReportMPeula.h"
#include "reports/internal/ui/FormReportTikiPskdin.h"
#include "reports/internal/ui/ReportFilters.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A small office: one client with a judgment file and a bills file, action codes kept under two
// lists, an execution office and the rate tables of a rising index.
class ReportOffice : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // The working date falls inside the years the index table is filled for, 2012 to 2014.
    context().login.WorkDate = QDate(2014, 6, 1);
    test::fillRisingIndex(context().paths.MadadMdbPath, 2012, 2014, 12, 5);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES ('000001','כהן','דן','0')"_s);
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('01','שטרות'), ('02','פסק דין'), ('11','אחר')"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01','תל אביב')"_s);
    // Code 013 stands under lists 01 and 08 with different classes, which gives the action combo
    // three entries for two codes.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, NAME, HATAKH) VALUES ('01','013','אזהרה','hz'),"
        " ('08','013','אזהרה','ts'), ('01','019','תשלום','ts')"_s);
    // The stored balances 5 and 6 are far from the principal of 1000 and the check of 500, so a
    // report that wrote a computed balance back would show.
    mainSql(
        u"INSERT INTO TIKIM (TikNum, LakohNum, Sog_Tik, TikHozlp, SIMON1, YETRA) VALUES"
        " ('000001','000001','02','0112345145','0',5), ('000002','000001','01','0100000022','0',6)"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001','01','בנק'), ('000002','01','בנק')"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001','01','לוי','רון'),"
            " ('000002','01','גל','טל')"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, SCHOM, TARKEREN) VALUES ('000001','01','01',1000,'2013-01-01')"_s);
    mainSql(u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES ('000002','01',500,'2013-05-01')"_s);
    mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year, TARPSK) VALUES ('000001',12,'2013','2013-06-01')"_s);
    mainSql(
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, TARPEOLA, Scom) VALUES"
        " ('000001','00001','013','2014-02-01',50), ('000002','00001','019','2014-03-01',30)"_s);
  }
  // Windows are gathered first and deleted afterwards, because deleting while walking could meet a
  // window that went down with its owner. QPointer turns null in that case and deleting null does
  // nothing. They go before the base teardown, while the office they were opened on still stands.
  void TearDown() override {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith(u"Form"_s) || w->inherits("gvia::ReportPreview")) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
    OfficeTest::TearDown();
  }
  // Gives null when no preview is visible, which is how the tests tell that a run stopped at a
  // message.
  static ReportPreview* shownReport() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<ReportPreview*>(w); p && p->isVisible()) return p;
    return nullptr;
  }
  // The index window must already be open, so click the button that opens it first. A failed
  // ASSERT here leaves only this helper; the calling test goes on.
  static void chooseFirstClient() {
    FormIndexLakoh* index = loadedForm<FormIndexLakoh>();
    ASSERT_NE(index, nullptr);
    index->Choose();
  }
};

class ActionsWindowTest : public test::FormTest<ReportOffice, FormReportMPeula> {};

TEST_F(ActionsWindowTest, CodesAndTypesAreAddedOnceAndTheSidesKeepTheirChoice) {
  FormReportMPeula* f = open();
  EXPECT_EQ(f->ComboAlichDo->count(), 3);  // a code once for each list that keeps it
  f->ComboAlichDo->setCurrentIndex(0);
  f->CmdAddAlichDo->click();
  // The second click on the same entry must be refused with a message and leave the choice as it
  // was.
  f->CmdAddAlichDo->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"ערך זה כבר צורף - 013"_s);
  // Entry 1 is 019, so the other 013 is the last of the three entries.
  f->ComboAlichDo->setCurrentIndex(1);
  f->CmdAddAlichDo->click();
  EXPECT_EQ(f->TextAlichDo->text(), u"(013) וגם (019)"_s);
  EXPECT_EQ(f->TeurAlichDo, u"(פעולה=013) וגם- (פעולה=019)"_s);

  // Moving to the other side disables this side's combo but keeps its codes, which are there again
  // on return.
  f->OptionPeola[1]->click();
  EXPECT_FALSE(f->ComboAlichDo->isEnabled());
  EXPECT_TRUE(f->DTPickerAlichBakasha[2]->isEnabled());
  f->OptionPeola[0]->click();
  EXPECT_EQ(f->TextAlichDo->text(), u"(013) וגם (019)"_s);

  // Clearing must also forget the codes for the duplicate check: 019 was in the choice before and
  // is accepted again, now alone.
  f->ToolbarCAlich->click();
  f->ComboAlichDo->setCurrentIndex(1);
  f->CmdAddAlichDo->click();
  EXPECT_EQ(f->choice(false).codes, QStringList{u"019"_s});

  f->FrameSogim->Option[1]->click();
  // Each type goes in as two spellings, as kept and without its leading zero: 01 gives '01','1'
  // and 11 gives '11' twice. The third round repeats 01 and is refused, so the text holds two
  // pairs.
  for (const QString& code : {u"01"_s, u"11"_s, u"01"_s}) {
    f->ComboSogim->setCurrentIndex(f->ComboSogim->findText(code, Qt::MatchStartsWith));
    f->CmdAddSog->click();
  }
  EXPECT_EQ(f->TextSogim->text(), u"'01','1','11','11'"_s);
  EXPECT_EQ(shown_.back().prompt, u"ערך זה כבר צורף !"_s);
}

TEST_F(ActionsWindowTest, ReportNeedsACodeThenShowsWithTheClientPicked) {
  FormReportMPeula* f = open();
  f->ReportButton->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"לא בחרת בשום פעולה!"_s);
  EXPECT_EQ(shownReport(), nullptr);

  f->CheckLakoh->click();
  f->ToolbarLakoh->click();
  chooseFirstClient();
  EXPECT_EQ(f->MaskEdBoxTik[4]->text(), u"000001"_s);
  EXPECT_EQ(f->LabelLakoh->text(), u"כהן דן"_s);

  f->CmdAddAlichDo->click();
  f->CheckPerut->setChecked(true);
  f->ReportButton->trigger();
  ReportPreview* preview = shownReport();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->document().pageCount(), 1);
  EXPECT_EQ(f->choice(true).lakohNum, u"000001"_s);
}

class GeneralWindowTest : public test::FormTest<ReportOffice, FormReportFiles> {};

TEST_F(GeneralWindowTest, RevaluedRunUsesTheWindowsSwitchesAndPutsThemBack) {
  FormReportFiles* f = open();
  EXPECT_FALSE(f->CheckHtsmda->isEnabled());
  f->OptionNominal[1]->click();
  EXPECT_TRUE(f->CheckHtsmda->isEnabled());
  EXPECT_TRUE(f->CheckHtsmda->isChecked());
  f->CheckHtsmda->setChecked(false);
  // Both shared switches are set on while the window has linkage off. The run must use the
  // window's choice and still leave these two as they were.
  context().sherokh.DoHatsmada = true;
  context().sherokh.DoRibit = true;
  f->ReportButton->trigger();
  EXPECT_NE(shownReport(), nullptr);
  EXPECT_TRUE(context().sherokh.DoHatsmada);
  EXPECT_TRUE(context().sherokh.DoRibit);
  const Recordset rows = Database::open(context().paths.LocalMdbPath).query(u"SELECT TIKNUM, KRANOT FROM DOH_TIKIMPNEME"_s);
  ASSERT_EQ(rows.recordCount(), 2);
  // Interest without linkage: above the nominal sum, below the linked one.
  EXPECT_GT(rows.rows()[0][1].toDouble(), 1000);
  // The upper bound is 1400 for the principal of 1000.
  EXPECT_LT(rows.rows()[0][1].toDouble(), 1000 * 1.4);
  f->OptionNominal[0]->click();
  EXPECT_FALSE(f->CheckHtsmda->isEnabled());
  EXPECT_FALSE(f->CheckHtsmda->isChecked());
}

// Zeroes October 2012 to January 2013; months are compared as two-digit text. One message must
// come out of the whole run, and the file number kept in the shared context must be empty again
// afterwards.
TEST_F(GeneralWindowTest, AZeroIndexIsToldOnceNamingTheFirstFileThatMetIt) {
  // The index that the judgment principal of 01/01/2013 links from.
  Database::open(context().paths.MadadMdbPath).exec(u"UPDATE MADADIM SET MADAD = 0 WHERE (YEAR = '2012' AND MONTH >= '10') OR (YEAR = '2013' AND MONTH = '01')"_s);
  FormReportFiles* f = open();
  f->OptionNominal[1]->click();
  f->ReportButton->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, u"מדדים שגויים"_s);
  EXPECT_TRUE(shown_[0].prompt.endsWith(u"000001"_s)) << shown_[0].prompt.toStdString();
  EXPECT_EQ(context().sherokh.SherokhTikNum, u""_s);
}

TEST_F(GeneralWindowTest, ClientFromTheIndexAndNoResults) {
  FormReportFiles* f = open();
  f->FrameLakoh->Option[1]->click();
  f->CmdLakoh->click();
  chooseFirstClient();
  EXPECT_EQ(f->LabelLakoh->text(), u"000001 - כהן דן"_s);
  EXPECT_EQ(f->choice().lakohNum, u"000001"_s);
  // No file in this office has a link value, so this filter leaves nothing to show even though the
  // client has two files.
  f->FrameKishor->Option[1]->click();
  f->TextKishor->setText(u"אין"_s);
  f->ReportButton->trigger();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, u"אין תוצאות !"_s);
  EXPECT_EQ(shownReport(), nullptr);
}

class JudgmentWindowTest : public test::FormTest<ReportOffice, FormReportTikiPskdin> {};

TEST_F(JudgmentWindowTest, PrintAndTableLeaveTheStoredBalanceAlone) {
  FormReportTikiPskdin* f = open();
  EXPECT_FALSE(f->ComboLishka->isEnabled());
  f->CmdMakeReport->click();
  EXPECT_NE(shownReport(), nullptr);
  f->CmdExport2Table->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, u"שמירה בטבלה חיצונית"_s);
  // One row, since only file 000001 has a judgment.
  EXPECT_EQ(Database::open(context().paths.LocalMdbPath).scalar(u"SELECT count(*) FROM TIKIM_PSKDIN"_s).toInt(), 1);
  EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT YETRA FROM TIKIM WHERE TikNum = '000001'"_s).toDouble(), 5.0);

  f->FrameStatus->Option[1]->click();
  // Both files have status 0, so this choice matches none. The export then reports that and also
  // empties the table, taking it from one row to none instead of leaving the earlier export
  // behind.
  f->ComboStatus->setCurrentIndex(6);
  f->CmdExport2Table->click();
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].prompt, u"אין רשומות להצגה עבור המידע הנתבקש!"_s);
  EXPECT_EQ(Database::open(context().paths.LocalMdbPath).scalar(u"SELECT count(*) FROM TIKIM_PSKDIN"_s).toInt(), 0);
}

}  // namespace
}  // namespace gvia
