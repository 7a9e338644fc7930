/*
 * Runs deletions, corrections and imports of office records through the real windows and data
 * functions, then checks that nothing is left to attach itself to a later record. Two
 * parameterised suites share one fixture: a table of scenarios, and a table of windows that must
 * close when their file is deleted from its card. Both tables hold functions that take the
 * fixture, which supplies rows, a settable reply to message boxes and a log of the messages shown.
 * Order matters: the current file goes into the context before a window opens, the reply is set
 * before the click that raises a question, and events are settled before window pointers are
 * checked.
 */
#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <functional>

#include "../../conversion/ConversionFixtures.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "actions/ActionRecord.h"
#include "conversion/DosConversion.h"
#include "conversion/ui/FormCopyMdbData.h"
#include "core/data/Database.h"
#include "core/data/Recordset.h"
#include "core/errors/GviaError.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "filecard/ui/FormQuery1.h"
#include "filecard/ui/FormQuery2.h"
#include "files/FileNumbers.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "finance/Kranot.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FileRowList.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKatzov.h"
#include "forms/execution/ui/FormMsira.h"
#include "letters/ui/FormPreHatraa.h"
#include "letters/ui/HatraaWindow.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/PartiesInTik.h"
#include "parties/ui/PartyWindows.h"
#include "revaluation/FileDebt.h"
#include "schema/builders/MainTables.h"
#include "schema/builders/TableBuilder.h"

// Nothing outlives its record: a file, a debtor or a payment deleted leaves no rows that the
// next record under its number takes over, and a payment or an opening keeps its parts however
// they were corrected. Each road is run as the office runs it, and the money is read back through
// the one debt reading of a file.

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Everything here is public, and the base class helpers are re-exported with using declarations,
// because the scenario lambdas in the tables are not members and reach the fixture only through a
// reference.
class DeletedRecordsTest : public test::OfficeTest {
 public:
  void SetUp() override {
    test::OfficeTest::SetUp();
    // The link tables are shared by the whole process, so they start empty here. A scenario that
    // needs a link, such as showFileCard, has to call the matching Connect function itself first.
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    // Replaces the modal message box: each request is logged and answered at once with the current
    // value of answer_. The value is read at the time of the message, so a scenario can change it
    // between two steps.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return answer_;
    });
    // The row is deleted before it is inserted so that the type exists exactly once with this
    // name, whether or not the base schema already brought one.
    mainSql(u"DELETE FROM SOGTIK WHERE CODE = '02'"_s);
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02', 'פסק דין')"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000001', 'כהן', 'דוד'), ('000002', 'לוי', 'רון')"_s);
    // The office's one lawyer signs the letters.
    mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001', 'גולן', 'אבי')"_s);
    // The codes of a payment and its parts, of an opening and its fees, by their account class.
    mainSql(u"DELETE FROM SOGPEOLA WHERE SOG_TIK = '01' AND CODE IN ('080','084','092','082','021','083','028','040')"_s);
    // The codes inserted match the eight deleted just above. The scenarios depend on the last
    // column: a payment of code 080 is split into parts 084, 092 and 082, and an opening of code
    // 021 brings fee rows such as 083.
    mainSql(
        u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES ('01','080','תשלום','ts'),"
        " ('01','084','פקדון','tap'), ('01','092','הוצאות','tah'), ('01','082','שכ\"ט','tas'),"
        " ('01','021','פתיחת תיק',NULL), ('01','083','אגרה','ag'), ('01','028','שכ\"ט עו\"ד','s1'),"
        " ('01','040','מסירה',NULL)"_s);
  }
  using test::OfficeTest::allowInData;
  using test::OfficeTest::context;
  using test::OfficeTest::mainDb;
  using test::OfficeTest::mainSql;
  using test::OfficeTest::path;

  // Windows are closed first, while the interceptor still answers, so a question raised on closing
  // cannot block the run. The interceptor captures this fixture and must be removed before the
  // fixture is destroyed.
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    settle();
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  // Lets queued work finish. Objects released with deleteLater normally wait for control to return
  // to an event loop, which a test body does not do, so their deletion is sent explicitly. After
  // this call a QPointer to such a window reads null.
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Adds a bare register row of type 02. The debt readings in these scenarios pass the same type,
  // so the two must change together.
  void file(const QString& tik, const QString& lakoh) {
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1) VALUES (?, '02', ?, '0')"_s, {tik, lakoh});
  }
  void principal(const QString& tik, double sum) {
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN, SHITATHISHOV) "
            "VALUES (?, '01', ?, '2024-01-01', '01', 0)"_s,
            {tik, sum});
  }
  // The next new file, opened for a client as the file window opens it: its number and its debt.
  FileDebt nextNewFile(QString* number = nullptr) {
    // The number is taken before the row is inserted. If rows of a deleted file had remained under
    // that number, the debt read below would include them, which is how the scenarios detect
    // leftovers.
    const QString next = NextTikNum(mainDb());
    if (number) *number = next;
    file(next, u"000002"_s);
    return ReadFileDebt(mainDb(), next, u"02"_s, false);
  }
  QVariant scalar(const QString& sql, const QVariantList& params = {}) {
    return Database::open(mainDb()).scalar(sql, params);
  }
  // Joins the logged messages in the order shown, so a comparison with one exact text also proves
  // that no second message appeared.
  QString prompts() const {
    QStringList list;
    for (const MsgRequest& r : shown_) list << r.prompt;
    return list.join(u" | "_s);
  }
  // The file window opened on a file, as the main window opens it.
  QPointer<FormFiles> openFileWindow(const QString& tik) {
    // The window is opened for the file named in the context, so the number must be set first. A
    // refused opening gives a null pointer, which callers assert on before they use it.
    context().file.CurTikNum = tik;
    if (!FormFiles::OpenExistingFile(&main_)) return nullptr;
    QPointer<FormFiles> form = loadedForm<FormFiles>();
    if (form) form->show();
    settle();
    return form;
  }
  // Builds a payment whose total is fixed at 1000, so the parts passed in should add up to that;
  // the callers use 500 + 300 + 200. The entry has no number yet: AddAction returns it.
  static ActionEntry payment(double deposit, double expenses, double fee) {
    ActionEntry e;
    e.code = u"080"_s;
    e.hiavNum = u"01"_s;
    e.date = QDate(2024, 3, 1);
    e.scom = 1000;
    e.deposit = deposit;
    e.expenses = expenses;
    e.fee = fee;
    return e;
  }
  // One part of a payment or an opening, corrected on its own from the action window: its date
  // moved a day.
  void correctPartAlone(const QString& tik, const QString& number, const QString& code, double scom) {
    // Only the fields of a single row are filled in, with no reference to the payment or opening
    // it belongs to. The date becomes 2 March while the parent stays on 1 March, so a later
    // deletion cannot find the part by an equal date.
    ActionEntry part;
    part.numInTik = number;
    part.code = code;
    part.hiavNum = u"01"_s;
    part.date = QDate(2024, 3, 2);
    part.scom = scom;
    // The assertion macro needs a function returning void and leaves only this helper. The calling
    // scenario continues, with the failure recorded.
    ASSERT_TRUE(UpdateAction(mainDb(), tik, part));
  }

  // Stands in for the main window as the owner of the windows opened from it. pickBox_ is its
  // child and is declared after it, so it is destroyed first and is not deleted twice.
  QWidget main_;
  QLineEdit pickBox_{&main_};
  std::vector<MsgRequest> shown_;
  // The reply given to every message until a scenario changes it. It starts as yes, which confirms
  // a deletion.
  int answer_ = MsgYes;
};

// One scenario: the name becomes part of the test name and the function does the work. The table
// is built before any test runs, so the fixture is handed in at run time and cannot be captured.
struct Road {
  const char* name;
  std::function<void(DeletedRecordsTest&)> run;
};
// GoogleTest finds this overload through the namespace of the type and prints the name; without it
// a failure would show the raw bytes of the structure.
void PrintTo(const Road& road, std::ostream* os) { *os << road.name; }

// The fixture already derives from the GoogleTest base class, so only the parameter interface is
// added. Using TestWithParam as well would bring in that base a second time.
class DeletedRecordRoads : public DeletedRecordsTest, public ::testing::WithParamInterface<Road> {};

// Each road seen from the office's side: the figures a later record shows.
const Road kRoads[] = {
    {"FileDeletedWithItsPrincipalWindowOpen",
     [](DeletedRecordsTest& t) {
       ConnectFinanceWindows();
       // File 000009 stays in the register, so once 000010 is deleted the highest number left is 9
       // and the freed number can be handed out again. That makes the debt check on the next new
       // file meaningful.
       t.file(u"000009"_s, u"000001"_s);
       t.file(u"000010"_s, u"000001"_s);
       QPointer<FormFiles> form = t.openFileWindow(u"000010"_s);
       ASSERT_TRUE(form);
       form->stepButton(u"kranot"_s)->trigger();
       t.settle();
       QPointer<FormKranot> kranot = loadedForm<FormKranot>();
       ASSERT_TRUE(kranot && kranot->isVisible());
       ASSERT_EQ(kranot->LabelTikNum->text(), u"000010"_s);
       t.answer_ = MsgYes;
       form->CmdDelClick();
       t.settle();
       // A principal window the delete left open saves as the office would.
       if (kranot && kranot->isVisible()) {
         kranot->MyText(1)->setText(u"5000"_s);
         // The reply changes to no for whatever the save asks; the yes set earlier was meant for
         // the deletion.
         t.answer_ = MsgNo;
         kranot->CmdOk_Click();
         t.settle();
       }
       // Either outcome counts as gone: the window object was destroyed, or it still exists but is
       // hidden.
       EXPECT_TRUE(!kranot || !kranot->isVisible()) << "the principal window goes with its file";
       EXPECT_EQ(t.nextNewFile().YetraNominal(), 0.0) << "the next new file owes nothing";
       // A save for a file that is not there is refused; a number under which rows remain (an
       // import's) is never given to a new file.
       EXPECT_THROW(kranotRows().add({{u"TIKNUM"_s, u"000077"_s}, {u"NUMINTIK"_s, u"01"_s}, {u"SCHOM"_s, 5000.0}}),
                    GviaError);
       // The next row breaks the rule that rows belong to a known file, and does so on purpose, so
       // the exception is declared together with its reason.
       t.allowInData(test::DataRule::KnownFile, "an import's principal left under a number no file holds");
       t.principal(u"000050"_s, 900);
       QString number;
       EXPECT_EQ(t.nextNewFile(&number).YetraNominal(), 0.0);
       // The orphaned principal sits under 000050, so the next number has to pass it and become
       // 000051, even though no register row holds 50.
       EXPECT_EQ(number, u"000051"_s);
     }},
    {"CardOfAFileDeletedFromTheFileWindow",
     [](DeletedRecordsTest& t) {
       ConnectFileCard();
       ConnectPartyWindows();
       t.file(u"000005"_s, u"000001"_s);
       t.principal(u"000005"_s, 1000);
       t.context().file.CurTikNum = u"000005"_s;
       t.context().file.CurSogTik = u"02"_s;
       fileLinks().showFileCard(nullptr);
       QPointer<FormQuery2> card = loadedForm<FormQuery2>();
       ASSERT_TRUE(card);
       // Establishes that the card did show the principal before the deletion; otherwise the zero
       // expected later would prove nothing.
       ASSERT_EQ(card->LabelSumKranot->text(), u"1,000.00"_s);
       QPointer<FormFiles> form = t.openFileWindow(u"000005"_s);
       ASSERT_TRUE(form);
       t.answer_ = MsgYes;
       form->CmdDelClick();
       t.settle();
       ASSERT_TRUE(card && card->isVisible());
       // The card stays open here, unlike the windows in the second suite, so it must have
       // refreshed itself when another window deleted its file.
       EXPECT_EQ(card->LabelSumKranot->text(), u"0.00"_s) << "the card no longer shows the file's principal";
       EXPECT_TRUE(t.prompts().contains(u"000005 אינו קיים"_s)) << t.prompts().toStdString();
       // Nothing that writes is offered: a debtor, an action, a reminder.
       card->SSTabQuery->setCurrentIndex(2);
       // Every toolbar entry that has a widget is checked on the tab selected above; entries
       // without one are skipped.
       for (QAction* action : card->ToolbarActions->actions())
         if (QWidget* button = card->ToolbarActions->widgetForAction(action)) {
           EXPECT_FALSE(button->isEnabled()) << action->text().toStdString();
         }
       for (const char* tag : {"Peolot", "Diary", "Forms"})
         EXPECT_FALSE(card->Toolbar1->findChild<QAction*>(QString::fromLatin1(tag))->isEnabled()) << tag;
       // Reloaded later (another window closed), it stays so.
       card->Fill_Query(false);
       // Fill_Query runs again with the context as the deletion left it, to show that a reload
       // brings back neither the old sum nor the delete button.
       EXPECT_EQ(card->LabelSumKranot->text(), u"0.00"_s);
       EXPECT_FALSE(card->CmdDel->isEnabled());
     }},
    {"FileWindowOfAFileDeletedFromItsCard",
     [](DeletedRecordsTest& t) {
       ConnectFileCard();
       t.file(u"000006"_s, u"000001"_s);
       t.context().file.CurTikNum = u"000006"_s;
       t.context().file.CurSogTik = u"02"_s;
       fileLinks().showFileCard(nullptr);
       QPointer<FormQuery2> card = loadedForm<FormQuery2>();
       ASSERT_TRUE(card);
       card->show();
       t.settle();
       // The card's "עדכון" on its first tab opens the file window on the file.
       card->SSTabQuery->setCurrentIndex(0);
       QAction* update = card->ToolbarActions->findChild<QAction*>(u"Update"_s);
       ASSERT_TRUE(update && update->isEnabled());
       QTest::mouseClick(card->ToolbarActions->widgetForAction(update), Qt::LeftButton);
       t.settle();
       QPointer<FormFiles> form = loadedForm<FormFiles>();
       ASSERT_TRUE(form && form->isVisible());
       ASSERT_EQ(form->MyMaskEdBox[0]->boxText(), u"000006"_s);
       t.answer_ = MsgYes;
       // Messages from the opening steps are dropped, so the exact comparison below covers only
       // what the deletion itself shows.
       t.shown_.clear();
       QTest::mouseClick(card->CmdDel, Qt::LeftButton);
       t.settle();
       ASSERT_EQ(t.scalar(u"SELECT count(*) FROM TIKIM WHERE TikNum = '000006'"_s).toInt(), 0);
       EXPECT_EQ(t.prompts(), u"האם ברצונך למחוק תיק זה ?"_s) << "the question alone";
       EXPECT_TRUE(!form || !form->isVisible()) << "the file window goes with its file";
     }},
    {"DebtorAddedUnderADeletedDebtorsNumber",
     [](DeletedRecordsTest& t) {
       t.allowInData(
           test::DataRule::KnownParty,
           "the actions of a debtor deleted in the debtor window stay with the file under its number");
       t.file(u"000007"_s, u"000001"_s);
       t.mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000007','01','ראשון'), ('000007','02','שני')"_s);
       // Both actions name debtor 02: a payment of 700 and a delivery. Debtor 01 has none, so any
       // action found later under the new person must have come from the deleted one.
       t.mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
                 " ('000007','00001','080','02','2024-02-01',700), ('000007','00002','040','02','2024-02-02',0)"_s);
       t.context().file.CurTikNum = u"000007"_s;
       QPointer<FormHiavim> form = formInstance<FormHiavim>();
       form->OpenForNewParty(nullptr);
       form->show();
       t.settle();
       // Typing the number and leaving the box with Tab is what loads the existing debtor. The
       // name assertion below confirms that the right record is loaded before the delete button is
       // pressed.
       test::typeOver(form->MyMaskEdBox(0), u"2"_s);
       QTest::keyClick(form->MyMaskEdBox(0), Qt::Key_Tab);
       t.settle();
       ASSERT_EQ(form->MyText(0)->text(), u"שני"_s);
       t.answer_ = MsgYes;
       QTest::mouseClick(form->CmdDel, Qt::LeftButton);
       t.settle();
       ASSERT_EQ(t.scalar(u"SELECT count(*) FROM HIAVIM WHERE NUMINTIK = '02'"_s).toInt(), 0);
       // The office types the new person under the number the window offers, then under "02".
       for (const QString& typed : {QString(), u"2"_s}) {
         // The first round has an empty string and keeps the number offered by the window; the
         // second types 2 over it, asking for the deleted debtor's number outright.
         if (!typed.isEmpty()) {
           test::typeOver(form->MyMaskEdBox(0), typed);
           QTest::keyClick(form->MyMaskEdBox(0), Qt::Key_Tab);
           t.settle();
         }
         test::typeOver(form->MyText(0), u"חדש"_s);
         t.answer_ = MsgNo;
         QTest::mouseClick(form->CmdOk, Qt::LeftButton);
         t.settle();
         // Saving may close or destroy the window, so a new one is opened for the next round;
         // otherwise the same window is used again.
         if (!form || !form->isVisible()) {
           form = formInstance<FormHiavim>();
           form->OpenForNewParty(nullptr);
           form->show();
           t.settle();
         }
       }
       EXPECT_EQ(t.scalar(u"SELECT count(*) FROM HIAVIM WHERE NUMINTIK = '02'"_s).toInt(), 0)
           << "no debtor under the number the deleted one's actions name";
       // The join matches file and debtor number, so it would count the old payment or delivery if
       // the new person had been stored under 02 in either round.
       EXPECT_EQ(t.scalar(u"SELECT count(*) FROM PEOLOT p JOIN HIAVIM h ON h.TIKNUM = p.TikNum AND "
                          "h.NUMINTIK = p.HiavNum WHERE h.LNAME = 'חדש'"_s)
                     .toInt(),
                 0)
           << "the new debtor inherits no payment or delivery";
     }},
    {"ActionsCopiedForAFileTheRegisterLacks",
     [](DeletedRecordsTest& t) {
       t.file(u"000009"_s, u"000001"_s);
       t.mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000009', '01', 'לוי')"_s);
       // The source database gets only an actions table. The file 000010 named in it is absent
       // from the office register, while 000009 is present.
       const QString source = t.path(u"other.db"_s);
       Database::openOrCreate(source);
       BuildTable(source, mainBaseTable(u"PEOLOT"_s));
       Database::open(source).exec(
           u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
           " ('000010','00001','080','01','2024-02-01',1000), ('000009','00001','080','01','2024-02-01',200)"_s);
       QPointer<FormCopyMdbData> form = formInstance<FormCopyMdbData>();
       form->TextMdbFile->setText(source);
       // The starting date lies before both actions of 1 February 2024, so neither is left out
       // because of its date, only because of its file.
       form->DTPicker1->setDate(QDate(2024, 1, 1));
       form->CmdCopy_Click();
       t.settle();
       EXPECT_TRUE(t.prompts().contains(u"000010"_s)) << "the file set aside is named: " << t.prompts().toStdString();
       EXPECT_FALSE(t.prompts().contains(u"בהצלחה"_s)) << t.prompts().toStdString();
       EXPECT_EQ(ReadFileDebt(t.mainDb(), u"000009"_s, u"02"_s, false).Tshlom.Nominal, 200.0);
       // With 000009 as the highest registered file, 000010 is the following number, the same one
       // the rejected payment of 1000 carries. Had that payment been stored, it could surface here
       // as a balance.
       EXPECT_EQ(t.nextNewFile().YetraNominal(), 0.0) << "no other debtor's payment from its first day";
     }},
    {"DosRunWithActionsOfAFileTheRegisterLacks",
     [](DeletedRecordsTest& t) {
       const QString folder = t.path(u"dos"_s);
       QDir().mkpath(folder);
       const QList<test::DbfSpec> tikim{{"TIKNUM", 'C', 6}, {"SOG_TIK", 'C', 2}, {"LAKOHNUM", 'C', 6}};
       const QList<test::DbfSpec> peolot{{"TIKNUM", 'C', 6},  {"NUMINTIK", 'N', 6}, {"CODEPEOLA", 'C', 3},
                                         {"HIAVNUM", 'C', 2}, {"TARPEOLA", 'D', 8}, {"SCOM", 'N', 12, 2}};
       // Only 100001 is in the register file, while the actions written below also name 100002.
       // That is the number right after it, so a payment of 700 stored there would be waiting for
       // the next new file.
       test::writeDbf(folder + u"/TIKIM.DBF"_s, tikim, {{QByteArray("100001"), QByteArray("02"), QByteArray("000001")}});
       test::writeDbf(folder + u"/HIAVIM.DBF"_s,
                      {{"TIKNUM", 'C', 6}, {"NUMINTIK", 'C', 2}, {"LNAME", 'C', 30}},
                      {{QByteArray("100001"), QByteArray("01"), test::dos(u"לוי"_s)}});
       test::writeDbf(folder + u"/PEOLOT.DBF"_s, peolot,
                      {{QByteArray("100001"), 1.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 2), 500.0},
                       {QByteArray("100002"), 1.0, QByteArray("080"), QByteArray("01"), QDate(2005, 1, 3), 700.0}});
       const DosRunResult r = RunOfficeConversion(folder, t.mainDb());
       EXPECT_TRUE(r.report().contains(u"100002"_s)) << r.report().toStdString();
       // The payment of the registered file must still arrive in full; rejecting the other row
       // must not cost this one.
       EXPECT_EQ(ReadFileDebt(t.mainDb(), u"100001"_s, u"02"_s, false).Tshlom.Nominal, 500.0);
       EXPECT_EQ(t.nextNewFile().Tshlom.Nominal, 0.0) << "a new file opened after it has no payments";
     }},
    {"PaymentCorrectedWithAPartToZeroThenDeleted",
     [](DeletedRecordsTest& t) {
       t.file(u"000001"_s, u"000001"_s);
       t.mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'לוי')"_s);
       t.principal(u"000001"_s, 5000);
       ActionEntry pay = DeletedRecordsTest::payment(500, 300, 200);
       pay.numInTik = AddAction(t.mainDb(), u"000001"_s, pay);
       // The correction moves the whole deposit into expenses: 0 + 800 + 200 still makes 1000. A
       // part that falls to zero is the edge case, since the next correction and the deletion must
       // still work out which parts exist.
       pay.split = true;
       pay.deposit = 0;
       pay.expenses = 800;
       ASSERT_TRUE(UpdateAction(t.mainDb(), u"000001"_s, pay));
       const PaymentSplit read = ReadPaymentSplit(t.mainDb(), u"000001"_s, pay.numInTik);
       EXPECT_EQ(QList<double>({read.deposit, read.expenses, read.fee}), QList<double>({0, 800, 200}));
       // A second correction, 0 + 700 + 300, starts from the state the first one left, again with
       // the total unchanged at 1000.
       pay.expenses = 700;
       pay.fee = 300;
       EXPECT_NO_THROW(UpdateAction(t.mainDb(), u"000001"_s, pay)) << "the next correction is taken";
       ASSERT_TRUE(DeleteAction(t.mainDb(), u"000001"_s, pay.numInTik, pay.code));
       const FileDebt d = ReadFileDebt(t.mainDb(), u"000001"_s, u"02"_s, false);
       EXPECT_EQ(d.Tshlom.Nominal, 0.0);
       EXPECT_EQ(d.HoavarHozaot.Nominal + d.HoavarSct.Nominal + d.HoavarPikadon.Nominal, 0.0)
           << "nothing moved to expenses or fee out of a payment that is gone";
       // With the payment and its parts gone, only the principal of 5000 is left as the balance.
       EXPECT_EQ(d.YetraNominal(), 5000.0);
     }},
    {"PartCorrectedOnItsOwnThenPaymentDeleted",
     [](DeletedRecordsTest& t) {
       t.file(u"000001"_s, u"000001"_s);
       t.mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'לוי')"_s);
       t.principal(u"000001"_s, 5000);
       const ActionEntry pay = DeletedRecordsTest::payment(500, 300, 200);
       const QString number = AddAction(t.mainDb(), u"000001"_s, pay);
       // The payment is the first action in the file, so its deposit part is numbered 00002. The
       // sum stays at 500 and only the date differs, so the split read next must still be 500, 300
       // and 200.
       t.correctPartAlone(u"000001"_s, u"00002"_s, u"084"_s, 500);
       const PaymentSplit read = ReadPaymentSplit(t.mainDb(), u"000001"_s, number);
       EXPECT_EQ(QList<double>({read.deposit, read.expenses, read.fee}), QList<double>({500, 300, 200}));
       ASSERT_TRUE(DeleteAction(t.mainDb(), u"000001"_s, number, pay.code));
       const FileDebt d = ReadFileDebt(t.mainDb(), u"000001"_s, u"02"_s, false);
       EXPECT_EQ(d.HoavarHozaot.Nominal + d.HoavarSct.Nominal + d.HoavarPikadon.Nominal, 0.0);
       // Counts the whole table: the payment and its three parts are the only actions in this
       // scenario, so a single surviving part would fail it.
       EXPECT_EQ(t.scalar(u"SELECT count(*) FROM PEOLOT"_s).toInt(), 0);
     }},
    {"OpeningFeeCorrectedOnItsOwnThenOpeningDeleted",
     [](DeletedRecordsTest& t) {
       t.file(u"000001"_s, u"000001"_s);
       t.mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'לוי')"_s);
       t.principal(u"000001"_s, 5000);
       ActionEntry opening;
       opening.code = u"021"_s;
       opening.hiavNum = u"01"_s;
       opening.date = QDate(2024, 3, 1);
       // The sum of 5600 is the principal of 5000 plus the fees of 500 and 100. The balance
       // asserted below is also 5600, so only the fees add to the debt and the opening's own sum
       // is not counted on top.
       opening.scom = 5600;
       opening.attorneyFee = 500;
       opening.hozlpFee = 100;
       opening.tikHozlp = u"0000000000"_s;
       const QString number = AddAction(t.mainDb(), u"000001"_s, opening);
       ASSERT_EQ(ReadFileDebt(t.mainDb(), u"000001"_s, u"02"_s, false).YetraNominal(), 5600.0);
       // Row 00002 is the fee of 100 stored under code 083. It keeps its sum and moves a day away
       // from the opening, which must still take it along when deleted.
       t.correctPartAlone(u"000001"_s, u"00002"_s, u"083"_s, 100);
       ASSERT_TRUE(DeleteAction(t.mainDb(), u"000001"_s, number, opening.code));
       EXPECT_EQ(ReadFileDebt(t.mainDb(), u"000001"_s, u"02"_s, false).YetraNominal(), 5000.0)
           << "the opening takes its fees with it";
     }},
};

TEST_P(DeletedRecordRoads, LeaveNothingForTheNextRecord) { GetParam().run(*this); }

// The scenario names become test name suffixes, so they must be unique and contain only letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Roads, DeletedRecordRoads, ::testing::ValuesIn(kRoads),
                         [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

// A window that works on one file, opened on file 000006 as the office opens it.
struct FileWindow {
  const char* name;
  // Opens the window and returns a guarded pointer, which turns null if the deletion destroys the
  // window, so the test can still check it afterwards.
  std::function<QPointer<QWidget>(DeletedRecordsTest&)> open;
};
void PrintTo(const FileWindow& w, std::ostream* os) { *os << w.name; }

class WindowsOfADeletedFile : public DeletedRecordsTest, public ::testing::WithParamInterface<FileWindow> {};

const FileWindow kFileWindows[] = {
    {"WarningLetter",
     [](DeletedRecordsTest&) -> QPointer<QWidget> {
       // The options form is only the way in: it is given the file and debtor, and the letter
       // window returned by Set_Hatraa is the one watched.
       FormPreHatraa* options = formInstance<FormPreHatraa>();
       options->TikNum = u"000006"_s;
       options->HiavBox = u"01"_s;
       return options->Set_Hatraa();
     }},
    {"Delivery",
     [](DeletedRecordsTest&) -> QPointer<QWidget> {
       FormMsira* form = formInstance<FormMsira>();
       form->OpenFor(nullptr, 3, u"000006"_s);
       return form;
     }},
    {"FixedSumPrincipals",
     [](DeletedRecordsTest& t) -> QPointer<QWidget> {
       // No file number is passed here, so the window depends on the current file that the test
       // puts into the context before calling open. The text sheet below is in the same position.
       ConnectFinanceWindows();
       OpenKranotKatzov(&t.main_);
       return loadedForm<FormKranotKatzov>();
     }},
    {"TextSheet",
     [](DeletedRecordsTest&) -> QPointer<QWidget> {
       FormQuery1* sheet = formInstance<FormQuery1>();
       sheet->Reload();
       sheet->show();
       return sheet;
     }},
    {"DebtorsList",
     [](DeletedRecordsTest& t) -> QPointer<QWidget> {
       OpenHiavimInTik(&t.main_, &t.pickBox_, u"000006"_s);
       return loadedForm<FormHiavimInTik>();
     }},
    {"PrincipalsList",
     [](DeletedRecordsTest& t) -> QPointer<QWidget> {
       // The file number is bound as the parameter of the list query, and the list form is created
       // here and handed over, so the same instance can be fetched afterwards.
       OpenIndexOnQuery(t.context().paths.MainMdbPath, FormKranotInTik::listSql(0), {u"000006"_s},
                        formInstance<FormKranotInTik>(), &t.main_, &t.pickBox_);
       return loadedForm<FormKranotInTik>();
     }},
};

// Each window on a file goes when the file is deleted from its card: left open, it would go on
// writing (an action of a letter or a delivery, a principal) under a number no file holds.
TEST_P(WindowsOfADeletedFile, CloseWithIt) {
  ConnectFileCard();
  file(u"000006"_s, u"000001"_s);
  // The debtor, the ZOCIM row and the principal give the windows in the table real content for the
  // file, so that each can open and stay visible.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000006', '01', 'לוי', 'דן')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000006', '01', 'כהן', 'דוד')"_s);
  principal(u"000006"_s, 1000);
  context().file.CurTikNum = u"000006"_s;
  context().file.CurSogTik = u"02"_s;
  const QPointer<QWidget> window = GetParam().open(*this);
  settle();
  // A window that never opened would pass the final check for free, so it must be visible first;
  // the logged messages explain a refusal.
  ASSERT_TRUE(window && window->isVisible()) << prompts().toStdString();
  // Set again because opening the window under test may have changed the current file, and the
  // card must show 000006 for its delete button to act on it.
  context().file.CurTikNum = u"000006"_s;
  fileLinks().showFileCard(nullptr);
  QPointer<FormQuery2> card = loadedForm<FormQuery2>();
  ASSERT_TRUE(card);
  card->show();
  settle();
  answer_ = MsgYes;
  QTest::mouseClick(card->CmdDel, Qt::LeftButton);
  settle();
  // Confirms that the file really was deleted before the window is judged; otherwise a refused
  // deletion would look like a window that failed to close.
  ASSERT_EQ(scalar(u"SELECT count(*) FROM TIKIM WHERE TikNum = '000006'"_s).toInt(), 0) << prompts().toStdString();
  EXPECT_TRUE(!window || !window->isVisible()) << "the window goes with its file";
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowsOfADeletedFile, ::testing::ValuesIn(kFileWindows),
                         [](const ::testing::TestParamInfo<FileWindow>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace gvia
