#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <functional>

#include "CutBoxes.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "clients/ui/FormAdv.h"
#include "clients/ui/FormIndexAdv.h"
#include "clients/ui/FormIndexLakoh.h"
#include "clients/ui/FormLakoh.h"
#include "clients/ui/FormLakohot.h"
#include "clients/ui/FormLogo.h"
#include "clients/ui/FormPreTikToLakoh.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/IndexPageModel.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "core/print/Rtf.h"
#include <QTextDocument>
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormKranotKlali.h"
#include "parties/ui/FormMikudList.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A window with a lawyer-number field and its label, as the file form has them.
class FilesHost : public QWidget {
 public:
  FilesHost() {
    setObjectName(u"FormFiles"_s);
    auto* layout = new QVBoxLayout(this);
    box = new MaskEdBox(this);
    box->setObjectName(u"MyMaskEdBox(8)"_s);
    box->setMask(u"######"_s);
    box->setFormat(u"000000"_s);
    label = new QLabel(this);
    label->setObjectName(u"LabelAdv"_s);
    layout->addWidget(box);
    layout->addWidget(label);
  }
  MaskEdBox* box;
  QLabel* label;
};

class ClientsWindowsTest : public test::FormTest<test::OfficeTest, FormLakoh> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().login.WorkDate = QDate(2024, 1, 1);
    mainSql(
        u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES ('000001','כהן','דן','0'),"
        "('000002','לוי','רון','0'),('000003','מזרחי','טל','0'),('900001','שמש','אבי','1')"_s);
    mainSql(
        u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000012','או''ריין','שי'),('000020','ברק','גל')"_s);
    // The lawyers window asks before it saves a lawyer without a licence: the office that
    // corrects him before it knows it says yes.
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return r.title == u"מס' רשיון"_s ? licenceAnswer_ : answer_;
    });
  }
  void TearDown() override {
    deleteWindows();
    FormTest::TearDown();
  }
  static void deleteWindows() {
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith(u"Form"_s) || w->inherits("gvia::ReportPreview")) windows << w;
    for (const QPointer<QWidget>& w : windows) delete w.data();
  }
  int licenceAnswer_ = MsgYes;
};

TEST_F(ClientsWindowsTest, AddFromTheClientListSavesAndListShowsTheNewClient) {
  FormLakohot* list = FormLakohot::OpenFromMain();
  EXPECT_TRUE(list->GridCaption->text().endsWith(u": 3"_s)) << list->GridCaption->text().toStdString();
  list->button(u"Add"_s)->trigger();
  FormLakoh* form = loadedForm<FormLakoh>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->MyMaskEdBox[0]->displayText(), u"000004"_s);
  EXPECT_EQ(form->windowTitle(), u"הוספת לקוח"_s);
  form->MyText[0]->setText(u"אבן"_s);
  form->CmdOkClick();
  const Recordset row = OpenQuery(mainDb(), u"SELECT * FROM LAKOH WHERE NUM='000004'"_s);
  ASSERT_EQ(row.recordCount(), 1);
  EXPECT_EQ(row.text(u"YEPOIKOH"_s), u" "_s);
  EXPECT_EQ(row.text(u"Simon2"_s), u"0"_s);
  EXPECT_EQ(row.text(u"MIKUD"_s), u"0000000"_s);
  EXPECT_EQ(shown_.back().prompt, u"קליטת הלקוח התבצעה בהצלח"_s);
  EXPECT_EQ(list->DataLakoh->recordsetAt(list->currentRow()).text(u"NUM"_s), u"000004"_s);
  EXPECT_TRUE(list->GridCaption->text().endsWith(u": 4"_s)) << list->GridCaption->text().toStdString();
}

// The client's postal-code box opens the postal-code list, by F2 and by its button, at the
// locality typed so far; the row chosen fills the address, and OK saves it with the client, a
// long locality whole.
TEST_F(ClientsWindowsTest, ThePostalListFillsTheClientsAddress) {
  test::makeDatabase(
      context().paths.KontTvMdbPath,
      {u"CREATE TABLE MHIR_MSIRA (TABLE_NUM TEXT, ISHUV TEXT, MIKOD1 TEXT)"_s,
       u"INSERT INTO MHIR_MSIRA VALUES ('0031', 'חיפה', '3100000'), ('0031', 'טבריה', '1410000'), "
       "('0031', 'אילת', '8800000'), ('0031', 'יבנה', '8120000'), "
       "('0031', 'מודיעין-מכבים-רעות', '7170000')"_s});
  const struct {
    const char* how;
    QString name, typedCity, city, code;
  } cases[] = {{"F2", u"אבן"_s, u"ט"_s, u"טבריה"_s, u"1410000"_s},
               {"button", u"גל"_s, u"יב"_s, u"יבנה"_s, u"8120000"_s},
               // longer than the city box takes as typed: stored whole, never cut to its 15 places
               {"F2", u"דור"_s, u"מוד"_s, u"מודיעין-מכבים-רעות"_s, u"7170000"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    FormLakohot* clients = FormLakohot::OpenFromMain();
    clients->button(u"Add"_s)->trigger();
    QPointer<FormLakoh> form = loadedForm<FormLakoh>();
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->MyText[0]->setText(c.name);
    form->MyText[4]->setText(c.typedCity);
    form->MyMaskEdBox[2]->setFocus();
    QApplication::processEvents();
    if (QString::fromLatin1(c.how) == u"F2"_s) {
      QTest::keyClick(form->MyMaskEdBox[2], Qt::Key_F2);
    } else {
      auto* toolbar = form->findChild<QToolBar*>(u"ToolbarMikud"_s);
      ASSERT_NE(toolbar, nullptr);
      ASSERT_TRUE(toolbar->isEnabled());
      toolbar->actions().first()->trigger();
    }
    QPointer<FormMikudList> list = loadedForm<FormMikudList>();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list->DBGridMikud, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form->MyText[4]->text(), c.city);
    EXPECT_EQ(form->MyMaskEdBox[2]->displayText(), c.code);
    form->CmdOkClick();
    const Recordset row = OpenQuery(mainDb(), u"SELECT CITY, MIKUD FROM LAKOH WHERE LNAME = ?"_s, {c.name});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(u"CITY"_s) + u"|"_s + row.text(u"MIKUD"_s), c.city + u"|"_s + c.code);
    deleteWindows();
  }
}

// A bank the office's list lacks asks to open the code when its box is left; answered yes and
// the code window cancelled, OK refuses it for a client and a lawyer alike.
TEST_F(ClientsWindowsTest, ABankCancelledInTheCodeWindowIsNotSaved) {
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12', 'הפועלים')"_s);
  mainSql(u"UPDATE LAKOH SET BANK = '12'"_s);
  mainSql(u"UPDATE ADVOCATE SET BANK = '12'"_s);
  struct Case {
    const char* name;
    std::function<PersonEntryForm*()> open;
    QString table;
  } cases[] = {{"client",
                [] {
                  FormLakoh* f = formInstance<FormLakoh>();
                  f->openToUpdate(OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM LAKOH WHERE NUM = '000001'"_s));
                  return f;
                },
                u"LAKOH"_s},
               {"lawyer",
                [] {
                  FormAdv* f = formInstance<FormAdv>();
                  f->openToUpdate(OpenQuery(ctx().paths.MainMdbPath, u"SELECT * FROM ADVOCATE WHERE NUM = '000012'"_s));
                  return f;
                },
                u"ADVOCATE"_s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<PersonEntryForm> form = c.open();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    answer_ = MsgYes;
    ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(form->MyMaskEdBox[4], u"55"_s));
    shown_.clear();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->findChild<QPushButton*>(u"CmdOk"_s), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(shown_.empty());
    EXPECT_EQ(Database::open(mainDb()).scalar(u"SELECT group_concat(DISTINCT BANK) FROM %1"_s.arg(c.table)).toString(),
              u"12"_s);
    deleteWindows();
  }
}

TEST_F(ClientsWindowsTest, ContactOpenedFromThePhoneBookStaysAContact) {
  FormPhoneBook* book = FormPhoneBook::OpenFromMain();
  EXPECT_EQ(book->DataLakoh->rowCount(), 4);
  book->OptionFind[1]->click();
  book->TextFind->setText(u"ש"_s);
  book->CmdFindClick();
  book->UpLakoh();
  FormLakoh* form = loadedForm<FormLakoh>();
  EXPECT_EQ(form->LakohKind, 1);
  EXPECT_FALSE(form->MyMaskEdBox[0]->isEnabled());
  form->MyText[1]->setText(u"אבינועם"_s);
  form->CmdOkClick();
  const Recordset row = OpenQuery(mainDb(), u"SELECT FNAME, Simon2 FROM LAKOH WHERE NUM='900001'"_s);
  EXPECT_EQ(row.text(u"FNAME"_s), u"אבינועם"_s);
  EXPECT_EQ(row.text(u"Simon2"_s), u"1"_s);
}

// The office finds a client or a contact by the number as it says it, without the zeros the
// register pads it with; in either list's order.
TEST_F(ClientsWindowsTest, TheListsFindANumberTypedWithoutItsLeadingZeros) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES ('000012','אבן','גיל','0')"_s);
  struct Case {
    const char* name;
    bool phoneBook;
    int order;
    QString typed;
    QString expected;
  } cases[] = {{"client list by number", false, 0, u"2"_s, u"000002"_s},
               {"client list by name", false, 1, u"12"_s, u"000012"_s},
               {"typed whole", false, 0, u"000003"_s, u"000003"_s},
               {"absent goes to the next", false, 0, u"4"_s, u"000012"_s},
               {"phone book", true, 0, u"3"_s, u"000003"_s},
               {"a contact", true, 0, u"900001"_s, u"900001"_s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown_.clear();
    LakohListForm* list = c.phoneBook ? static_cast<LakohListForm*>(FormPhoneBook::OpenFromMain())
                                      : FormLakohot::OpenFromMain();
    list->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    list->ComboLakoh->setCurrentIndex(c.order);
    list->ComboLakohClick();
    QTest::mouseClick(list->OptionFind[0], Qt::LeftButton);
    QTest::keyClicks(list->TextFind, c.typed);
    QTest::keyClick(list->TextFind, Qt::Key_Return);
    EXPECT_TRUE(shown_.empty()) << shown_.back().prompt.toStdString();
    EXPECT_EQ(list->DataLakoh->recordsetAt(list->currentRow()).text(u"NUM"_s), c.expected);
    deleteWindows();
  }
}

TEST_F(ClientsWindowsTest, ListRefusesToDeleteAClientWithFilesAndStaysOnTheNextRow) {
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000001','02','000001')"_s);
  FormLakohot* list = FormLakohot::OpenFromMain();  // name order: כהן, לוי, מזרחי
  list->DelLakoh();
  EXPECT_EQ(shown_.back().title, u"מחיקת לקוח"_s);
  answer_ = MsgYes;
  QTest::keyClick(list->DBGridLakoh, Qt::Key_Down);
  list->DelLakoh();
  QTRY_VERIFY(!list->TimerPos->isActive());
  EXPECT_EQ(list->DataLakoh->rowCount(), 2);
  EXPECT_EQ(list->DataLakoh->recordsetAt(list->currentRow()).text(u"NUM"_s), u"000003"_s);
}

TEST_F(ClientsWindowsTest, ClientChosenInTheSearchLoadsIntoTheEntryForm) {
  FormLakoh* form = open();
  form->MyMaskEdBox[0]->setFocus();
  QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_F2);
  FormIndexLakoh* search = loadedForm<FormIndexLakoh>();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->GridCaption->text(), u"אינדקס לקוחות"_s);
  search->ComboFind->setCurrentIndex(1);
  search->ComboFindClick();
  search->MaskEdBoxNum->setBoxText(u"2"_s);
  search->Find();
  search->Choose();
  EXPECT_EQ(form->mode(), u"Update"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"קיים"_s);
  EXPECT_EQ(form->MyText[0]->text(), u"לוי"_s);
  EXPECT_FALSE(search->isVisible());
}

TEST_F(ClientsWindowsTest, SearchKeysMoveTheGridAtOrAfterTheKey) {
  FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(nullptr, u"IndexForLakoh"_s);
  struct Case {
    const char* name;
    QString last;
    QString expected;
  };
  const Case cases[] = {{"exact", u"לוי"_s, u"000002"_s},
                        {"partial", u"מ"_s, u"000003"_s},
                        {"empty goes to the first", {}, u"000001"_s},
                        {"beyond every name keeps the row", u"תתת"_s, u"000001"_s}};
  for (const Case& c : cases) {
    search->TextLName->setText(c.last);
    search->Find();
    EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s), c.expected) << c.name;
  }
}

TEST_F(ClientsWindowsTest, AnIdentityNumberIsFoundWithOrWithoutItsLeadingZeros) {
  // One number stored as taken in, without its zero; another sorts between it and its padded form.
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME, ID) VALUES ('000030','גבע','נוי','12345678'),"
          "('000040','דגן','עדי','012999999'),('000050','הדר','רן','023456789')"_s);
  FormIndexAdv* search = FormIndexAdv::OpenFromMain(nullptr);
  search->ComboFind->setCurrentIndex(2);
  search->ComboFindClick();
  struct Case {
    const char* name;
    QString typed;
    QString expected;
  };
  const Case cases[] = {{"stored without its zero", u"12345678"_s, u"000030"_s},
                        {"typed with its zero", u"012345678"_s, u"000030"_s},
                        {"stored whole", u"23456789"_s, u"000050"_s},
                        {"absent goes to the next", u"013000000"_s, u"000050"_s}};
  for (const Case& c : cases) {
    search->MaskEdBoxID->setBoxText(c.typed);
    search->Find();
    EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s), c.expected) << c.name;
  }
}

TEST_F(ClientsWindowsTest, TheGridFollowsTypingAndTheFocusStaysInTheBox) {
  FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(nullptr, u"IndexForLakoh"_s);
  search->show();
  search->TextLName->setFocus();
  const QString before = search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s);
  QTest::sendKeyEvent(QTest::Click, search->TextLName, Qt::Key_unknown, u"מ"_s, {});
  EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s), before)
      << "nothing moves before the pause";
  ASSERT_TRUE(test::waitForTimers(search)) << "the search after the pause in typing";
  EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s), u"000003"_s);
  EXPECT_EQ(QApplication::focusWidget(), search->TextLName);
}

TEST_F(ClientsWindowsTest, ThePickersShowTheNumberAtTheRightEdgeAndTheNamesBesideItInView) {
  // Read from the left: town, identity, first name, family name, number; the number at the
  // right edge, where a right-to-left grid starts, and the family name beside it, both in view.
  for (PickerForm* picker : std::initializer_list<PickerForm*>{
           FormIndexLakoh::OpenFromMain(nullptr, u"IndexForLakoh"_s), FormIndexAdv::OpenFromMain(nullptr)}) {
    SCOPED_TRACE(picker->objectName().toStdString());
    picker->show();
    QApplication::processEvents();
    auto* grid = picker->findChild<QTableView*>(u"DBGridIndex"_s);
    ASSERT_NE(grid, nullptr);
    QStringList fromLeft;
    for (int x = 1; x < grid->viewport()->width(); x += 4)
      if (const int column = grid->columnAt(x); column >= 0) {
        const QString caption = grid->model()->headerData(column, Qt::Horizontal).toString();
        if (fromLeft.isEmpty() || fromLeft.last() != caption) fromLeft << caption;
      }
    ASSERT_GE(fromLeft.size(), 2);
    const QString number = grid->model()->headerData(0, Qt::Horizontal).toString();  // "מס'", "קוד"
    EXPECT_EQ(fromLeft.mid(fromLeft.size() - 2), (QStringList{u"משפחה"_s, number}));
    EXPECT_EQ(grid->columnViewportPosition(0) + grid->columnWidth(0), grid->viewport()->width())
        << "the number column ends at the right edge";
  }
}

TEST_F(ClientsWindowsTest, LawyerChosenFromTheMainWindowOpensTheLetterhead) {
  QMainWindow main;
  main.setObjectName(u"MDIFormMain"_s);
  FormIndexAdv* search = FormIndexAdv::OpenFromMain(&main);
  search->TextLName->setText(u"או'"_s);
  search->Find();
  EXPECT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s), u"000012"_s);
  QTest::keyClick(search->DBGridIndex, Qt::Key_Down);
  search->Choose();
  EXPECT_EQ(ctx().office.CurAodNum, u"000020"_s);
  ASSERT_NE(loadedForm<FormLogo>(), nullptr);
  EXPECT_TRUE(loadedForm<FormLogo>()->isVisible());
}

// The letterhead editor saves the letterhead of the lawyer it was opened for, though a file of
// another lawyer was picked meanwhile (which makes that lawyer the current one).
TEST_F(ClientsWindowsTest, TheLetterheadEditorSavesTheLetterheadOfTheLawyerItShows) {
  FormLogo* editor = FormLogo::OpenFor(u"000020"_s, nullptr);
  ASSERT_NE(editor, nullptr);
  ctx().office.CurAodNum = u"000012"_s;  // as the file index sets it for the file picked
  editor->rtbLogo()->setPlainText(u"משרד ברק"_s);
  editor->button(u"Save"_s)->trigger();
  const Recordset logos = OpenQuery(mainDb(), u"SELECT NUM, Logo FROM ADVOCATE WHERE Logo IS NOT NULL"_s);
  ASSERT_EQ(logos.recordCount(), 1);
  EXPECT_EQ(logos.text(u"NUM"_s), u"000020"_s);
  const QDir forms(QDir(ctx().paths.DataRootPath).filePath(u"Main/FORMS_RTF"_s));
  EXPECT_TRUE(forms.exists(u"Lg000020.rtf"_s));
  EXPECT_FALSE(forms.exists(u"Lg000012.rtf"_s));
}

TEST_F(ClientsWindowsTest, LeavingTheLawyerNumberSwitchesBetweenNewAndExisting) {
  FormAdv* form = FormAdv::OpenNewFromMain(nullptr, true);
  EXPECT_EQ(form->MyMaskEdBox[0]->displayText(), u"000021"_s);
  EXPECT_EQ(form->mode(), u"Add"_s);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  form->MyText[0]->setText(u"טיוטה"_s);
  form->MyMaskEdBox[0]->setFocus();
  form->MyMaskEdBox[0]->setBoxText(u"20"_s);
  form->MyText[0]->setFocus();
  EXPECT_EQ(form->mode(), u"Update"_s);
  EXPECT_EQ(form->MyText[0]->text(), u"ברק"_s);
  EXPECT_EQ(form->windowTitle(), u"עדכון עו'ד"_s);
  form->MyMaskEdBox[0]->setFocus();
  form->MyMaskEdBox[0]->setBoxText(u"30"_s);
  form->MyText[0]->setFocus();
  EXPECT_EQ(form->mode(), u"Add"_s);
  EXPECT_EQ(form->MyText[0]->text(), QString());
}

// The office's first lawyer is offered the licence of the user settings as his number and as his
// own licence (the one his requests print); an office that numbers him 000001 keeps the licence
// on his row, so that a second lawyer, with a licence of his own, leaves him the office's.
TEST_F(ClientsWindowsTest, TheOfficesFirstLawyerIsOfferedTheLicenceAndKeepsItOnHisRow) {
  mainSql(u"DELETE FROM ADVOCATE"_s);
  mainSql(u"DELETE FROM INFORM"_s);
  mainSql(u"INSERT INTO INFORM (AdvName, Lisence) VALUES ('לוי', '54321')"_s);
  const auto addLawyer = [this](const QString& number, const QString& lname, const QString& licence) {
    FormAdv* form = FormAdv::OpenNewFromMain(nullptr, true);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::mouseClick(form->MyMaskEdBox[0], Qt::LeftButton);
    form->MyMaskEdBox[0]->selectAll();
    QTest::keyClicks(form->MyMaskEdBox[0], number);
    QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_Tab);
    form->MyText[0]->setText(lname);
    if (!licence.isEmpty()) {
      QTest::mouseClick(form->MaskEdBoxLisence, Qt::LeftButton);
      form->MaskEdBoxLisence->selectAll();
      QTest::keyClicks(form->MaskEdBoxLisence, licence);
    }
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt, u"קליטת העו\"ד התבצעה בהצלחה!!"_s);
    deleteWindows();
  };
  FormAdv* offered = FormAdv::OpenNewFromMain(nullptr, true);
  EXPECT_EQ(offered->MyMaskEdBox[0]->displayText(), u"054321"_s);
  EXPECT_EQ(offered->MaskEdBoxLisence->displayText(), u"54321"_s);
  deleteWindows();

  addLawyer(u"000001"_s, u"לוי"_s, QString());
  addLawyer(u"000002"_s, u"כהן"_s, u"11111"_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT NUM || ':' || COALESCE(Lisence, '') FROM ADVOCATE ORDER BY NUM"_s).rows(),
            (QList<QVariantList>{{u"000001:54321"_s}, {u"000002:11111"_s}}));
}

// The lawyers window asks for the licence the lawyer's requests print. A stored lawyer shown
// without one is noted beside the licence box; OK over an empty box asks whether to save him
// without it (an office correcting his name may not know it yet): No saves nothing and puts the
// focus on the box. A licence is the box's five digits, stored as the box shows them; zeros are
// refused.
TEST_F(ClientsWindowsTest, ALawyerWithoutALicenceIsNotedAndAskedForAtOk) {
  const QString question =
      u"לא נרשם מס' רשיון לעו\"ד %1.\nבלי מס' רשיון לא יופקו בשמו הבקשות לביצוע והבקשות "
      u"הנושאות את מס' רשיונו.\nהאם לשמור את העו\"ד בלי מס' רשיון ?"_s;
  const struct {
    const char* name;
    const char* load;     // a stored lawyer's number typed first; none: a new lawyer, 000021
    const char* licence;  // typed into the licence box; none: left empty
    int answer;           // to the question
    bool noted;           // the note beside the box when the lawyer is shown
    QString told;         // the first message of OK
    const char* stored;   // NUM|LNAME|Lisence after OK; empty: no such row
  } cases[] = {
      {"a stored lawyer corrected without a licence, the office says no", "20", nullptr, MsgNo, true,
       question.arg(u"לוין גל"_s), "000020|ברק|"},
      {"a stored lawyer corrected without a licence, the office says yes", "20", nullptr, MsgYes, true,
       question.arg(u"לוין גל"_s), "000020|לוין|"},
      {"a stored lawyer given his licence", "20", "12345", MsgNo, true, u"עדכון העו\"ד התבצעה בהצלחה!!"_s,
       "000020|לוין|12345"},
      {"a new lawyer with a licence of three digits", nullptr, "409", MsgNo, false,
       u"קליטת העו\"ד התבצעה בהצלחה!!"_s, "000021|לוין|00409"},
      {"a new lawyer given zeros for a licence", nullptr, "0", MsgYes, false,
       u"מס' הרשיון של עו\"ד הוא בן חמש ספרות, ואינו אפסים בלבד."_s, ""},
      {"a new lawyer without a licence, the office says no", nullptr, nullptr, MsgNo, false,
       question.arg(u"לוין"_s), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM ADVOCATE WHERE NUM = '000021'"_s);
    mainSql(u"UPDATE ADVOCATE SET LNAME = 'ברק', Lisence = NULL WHERE NUM = '000020'"_s);
    const QString number = c.load ? u"000020"_s : u"000021"_s;
    const auto stored = [&] {
      const Recordset row = OpenQuery(
          mainDb(),
          u"SELECT NUM || '|' || LNAME || '|' || COALESCE(Lisence, '') FROM ADVOCATE WHERE NUM = ?"_s,
          {number});
      return row.eof() ? QString() : row.value(0).toString();
    };
    QPointer<FormAdv> form = FormAdv::OpenNewFromMain(nullptr, true);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    if (c.load) {
      QTest::mouseClick(form->MyMaskEdBox[0], Qt::LeftButton);
      form->MyMaskEdBox[0]->selectAll();
      QTest::keyClicks(form->MyMaskEdBox[0], QString::fromLatin1(c.load));
      QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_Tab);
      ASSERT_EQ(form->mode(), u"Update"_s);
    }
    const auto* note = form->findChild<QLabel*>(u"LabelNoLisence"_s);
    EXPECT_EQ(note && note->isVisible(), c.noted);
    test::typeOver(form->MyText[0], u"לוין"_s);
    if (c.licence) {
      QTest::mouseClick(form->MaskEdBoxLisence, Qt::LeftButton);
      form->MaskEdBoxLisence->selectAll();
      QTest::keyClicks(form->MaskEdBoxLisence, QString::fromLatin1(c.licence));
      QTest::keyClick(form->MaskEdBoxLisence, Qt::Key_Tab);
      EXPECT_FALSE(note && note->isVisible()) << "the note stays over a licence typed";
    }
    licenceAnswer_ = c.answer;
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    EXPECT_EQ(shown_.empty() ? QString() : shown_.front().prompt, c.told);
    EXPECT_EQ(stored(), QString::fromUtf8(c.stored));
    const bool refused = c.load ? QString::fromUtf8(c.stored).contains(u"ברק"_s) : !*c.stored;
    if (refused && (!form || !form->isVisible())) ADD_FAILURE() << "the window closed as if it saved";
    if (refused && form && form->isVisible()) {
      EXPECT_EQ(QApplication::focusWidget(), form->MaskEdBoxLisence) << "the focus is not on the licence box";
      EXPECT_EQ(form->MyText[0]->text(), u"לוין"_s);
    }
    deleteWindows();
  }
}

// A lawyer looked up in the lawyer window's index, to correct him, is not made the office's
// current lawyer: the bank files and requests that default to that one keep the office's own.
TEST_F(ClientsWindowsTest, ALawyerChosenInTheLawyerWindowsIndexIsNotTheOfficesCurrentLawyer) {
  ctx().office.CurAodNum = u"00001"_s;
  FormAdv* form = FormAdv::OpenNewFromMain(nullptr, true);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  QTest::mouseClick(form->MyMaskEdBox[0], Qt::LeftButton);
  QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_F2);
  auto* search = loadedForm<FormIndexAdv>();
  ASSERT_TRUE(search && search->isVisible());
  for (QChar ch : u"ברק"_s) QTest::sendKeyEvent(QTest::Click, search->TextLName, Qt::Key_unknown, QString(ch), {});
  QTest::keyClick(search->TextLName, Qt::Key_Return);
  QTest::keyClick(search->TextFName, Qt::Key_Return);
  ASSERT_EQ(search->DataIndex->recordsetAt(search->currentRow()).text(u"NUM"_s), u"000020"_s);
  QTest::keyClick(search->DBGridIndex, Qt::Key_Return);
  EXPECT_EQ(form->mode(), u"Update"_s);
  EXPECT_EQ(form->MyText[0]->text(), u"ברק"_s) << "the lawyer is loaded for correcting";
  EXPECT_EQ(ctx().office.CurAodNum, u"00001"_s);
}

// The lawyer window keeps what the office typed when the number box is visited: a new lawyer
// whose number is given again (its own, or the box only clicked into) is stored as typed, and a
// correction of a stored lawyer stays when its number box is visited. Only another number that
// exists loads its lawyer.
TEST_F(ClientsWindowsTest, VisitingTheLawyerNumberKeepsWhatWasTyped) {
  const auto typeHebrew = [](QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), {});
  };
  const struct {
    const char* name;
    QString load;    // a stored lawyer's number typed first, or none for a new lawyer
    QString retype;  // typed into the number box when it is visited (empty: only clicked)
    QString stored;  // NUM|LNAME|FNAME|TEL1 of the lawyer after OK
    QString told;
  } cases[] = {
      {"new, own number typed again", {}, u"21"_s, u"000021|לוין|דנה|03-5551234"_s,
       u"קליטת העו\"ד התבצעה בהצלחה!!"_s},
      {"new, box only clicked", {}, {}, u"000021|לוין|דנה|03-5551234"_s, u"קליטת העו\"ד התבצעה בהצלחה!!"_s},
      {"correction, box only clicked", u"20"_s, {}, u"000020|לוין|דנה|03-5551234"_s,
       u"עדכון העו\"ד התבצעה בהצלחה!!"_s},
      {"correction, own number typed again", u"20"_s, u"20"_s, u"000020|לוין|דנה|03-5551234"_s,
       u"עדכון העו\"ד התבצעה בהצלחה!!"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM ADVOCATE WHERE NUM = '000021'"_s);
    mainSql(u"UPDATE ADVOCATE SET LNAME = 'ברק', FNAME = 'גל', TEL1 = NULL WHERE NUM = '000020'"_s);
    QPointer<FormAdv> form = FormAdv::OpenNewFromMain(nullptr, true);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    if (!c.load.isEmpty()) {
      QTest::mouseClick(form->MyMaskEdBox[0], Qt::LeftButton);
      form->MyMaskEdBox[0]->selectAll();
      QTest::keyClicks(form->MyMaskEdBox[0], c.load);
      QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_Tab);
      ASSERT_EQ(form->MyText[0]->text(), u"ברק"_s);
    }
    typeHebrew(form->MyText[0], u"לוין"_s);
    QTest::keyClick(form->MyText[0], Qt::Key_Tab);
    typeHebrew(form->MyText[1], u"דנה"_s);
    QTest::mouseClick(form->MyText[6], Qt::LeftButton);
    QTest::keyClicks(form->MyText[6], u"03-5551234"_s);
    QTest::mouseClick(form->MyMaskEdBox[0], Qt::LeftButton);
    if (!c.retype.isEmpty()) {
      form->MyMaskEdBox[0]->selectAll();
      QTest::keyClicks(form->MyMaskEdBox[0], c.retype);
    }
    QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_Tab);
    EXPECT_EQ(form->MyText[0]->text(), u"לוין"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt, c.told);
    const Recordset row = OpenQuery(
        mainDb(), u"SELECT NUM, LNAME, FNAME, TEL1 FROM ADVOCATE WHERE NUM = ?"_s,
        {c.load.isEmpty() ? u"000021"_s : u"000020"_s});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(QStringList({row.text(u"NUM"_s), row.text(u"LNAME"_s), row.text(u"FNAME"_s), row.text(u"TEL1"_s)})
                  .join(u'|'),
              c.stored);
    if (form) form->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// Typed letterhead text is never dropped without a question: the close box, "Exit" and another
// lawyer picked from the main window ask first. Yes saves it as the letterhead of the lawyer it
// was typed for, No drops it.
TEST_F(ClientsWindowsTest, TheLetterheadEditorAsksBeforeDroppingTypedText) {
  QMainWindow main;
  main.setObjectName(u"MDIFormMain"_s);
  const auto letterhead = [](const QString& num) {
    const QString path =
        QDir(ctx().paths.DataRootPath).filePath(u"Main/FORMS_RTF/Lg"_s + num + u".rtf"_s);
    if (!QFile::exists(path)) return QString();
    QTextDocument document;
    loadRtfFile(path, &document);
    return document.toPlainText().trimmed();
  };
  const struct {
    const char* name;
    std::function<void(FormLogo*)> leave;
    int answer;
    QString saved20;   // the letterhead stored for lawyer 000020 after
    bool stillOpen;    // the editor, on lawyer 000012 after a pick
  } cases[] = {
      {"close box, yes", [](FormLogo* e) { e->close(); }, MsgYes, u"Office Barak"_s, false},
      {"exit, no", [](FormLogo* e) { e->button(u"Exit"_s)->trigger(); }, MsgNo, QString(), false},
      {"another lawyer, yes",
       [&main](FormLogo*) {
         FormIndexAdv* search = FormIndexAdv::OpenFromMain(&main);
         search->TextLName->setText(u"או'"_s);
         search->Find();
         search->Choose();
       },
       MsgYes, u"Office Barak"_s, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(QDir(ctx().paths.DataRootPath).filePath(u"Main/FORMS_RTF/Lg000020.rtf"_s));
    mainSql(u"UPDATE ADVOCATE SET Logo = NULL"_s);
    QPointer<FormLogo> editor = FormLogo::OpenFor(u"000020"_s, &main);
    editor->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
    QTest::mouseClick(editor->rtbLogo()->viewport(), Qt::LeftButton);
    QTest::keyClicks(editor->rtbLogo(), u"Office Barak"_s);
    answer_ = c.answer;
    shown_.clear();
    c.leave(editor);
    QApplication::processEvents();
    ASSERT_FALSE(shown_.empty()) << "dropped without a question";
    EXPECT_EQ(shown_.front().prompt, u"לא שמרת את השינויים בכותרת המשרד. האם ברצונך לשמור כעת ?"_s);
    EXPECT_EQ(letterhead(u"000020"_s), c.saved20);
    if (c.stillOpen) {
      ASSERT_TRUE(editor && editor->isVisible());
      EXPECT_EQ(editor->rtbLogo()->toPlainText(), QString());
      EXPECT_EQ(ctx().office.CurAodNum, u"000012"_s);
    } else {
      EXPECT_TRUE(!editor || !editor->isVisible());
    }
    deleteWindows();
  }
}

TEST_F(ClientsWindowsTest, LawyerLookupOffersToAddAndHandsTheNameBack) {
  FilesHost host;
  host.show();
  const PickTable advocates{mainDb(), u"ADVOCATE"_s};
  const auto entry = [] { return static_cast<PickerForm*>(formInstance<FormAdv>()); };
  host.box->setBoxText(u"000020"_s);
  EXPECT_FALSE(SeekPersonOrAdd(host.box, advocates, u"PrimaryKey"_s, host.label, &host, entry));
  EXPECT_EQ(host.label->text(), u"ברק גל"_s);

  answer_ = MsgYes;
  host.box->setBoxText(u"000077"_s);
  ASSERT_TRUE(SeekPersonOrAdd(host.box, advocates, u"PrimaryKey"_s, host.label, &host, entry));
  EXPECT_EQ(shown_.back().prompt, u"רשומה לא קיימת, האם לקלוט אותה ?"_s);
  FormAdv* form = loadedForm<FormAdv>();
  EXPECT_EQ(form->mode(), u"Add"_s);
  EXPECT_EQ(form->MyMaskEdBox[0]->displayText(), u"000077"_s);
  EXPECT_FALSE(form->MyMaskEdBox[0]->isEnabled());
  form->MyText[0]->setText(u"חדש"_s);
  form->MyText[1]->setText(u"עו\"ד"_s);
  form->CmdOkClick();
  EXPECT_EQ(host.label->text(), u"חדש עו\"ד"_s);
  EXPECT_FALSE(ctx().pick.AddFromLookup);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT LNAME FROM ADVOCATE WHERE NUM='000077'"_s).text(u"LNAME"_s),
            u"חדש"_s);
}

// The lawyer window opened by a lookup to add one number, and then taken from the main window for
// a new lawyer while still open, lets the office type the number and open the index again.
TEST_F(ClientsWindowsTest, TheLawyerWindowTakenFromTheMainWindowKeepsNothingOfALookupsAdd) {
  FilesHost host;
  host.show();
  const PickTable advocates{mainDb(), u"ADVOCATE"_s};
  const auto entry = [] { return static_cast<PickerForm*>(formInstance<FormAdv>()); };
  answer_ = MsgYes;
  host.box->setBoxText(u"000077"_s);
  ASSERT_TRUE(SeekPersonOrAdd(host.box, advocates, u"PrimaryKey"_s, host.label, &host, entry));
  QPointer<FormAdv> form = loadedForm<FormAdv>();
  ASSERT_TRUE(form);
  ASSERT_FALSE(form->ToolbarPerson->actions().value(0)->isEnabled());
  ASSERT_EQ(FormAdv::OpenNewFromMain(nullptr, true), form.data());
  EXPECT_TRUE(form->MyMaskEdBox[0]->isEnabled());
  EXPECT_TRUE(form->ToolbarPerson->actions().value(0)->isEnabled());
}

TEST_F(ClientsWindowsTest, ClientChosenFromTheMainWindowLeadsToTheFilesReportAndStaysOpen) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין')"_s);
  mainSql(
      u"INSERT INTO TIKIM (TikNum, LAKOHNUM, Sog_Tik, TARKAB) VALUES ('000050','000001','02','2020-01-01')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000050','01','חייב')"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES ('000050','01',250,'2020-01-01','01')"_s);
  QMainWindow main;
  main.setObjectName(u"MDIFormMain"_s);
  FormIndexLakoh* search = FormIndexLakoh::OpenFromMain(&main, u"ReportTolLakoh"_s);
  search->Choose();  // the first client in name order: כהן
  EXPECT_TRUE(search->isVisible());
  FormPreTikToLakoh* screen = loadedForm<FormPreTikToLakoh>();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->MyLakohMis, u"000001"_s);
  EXPECT_EQ(screen->LabelLakoh->text(), u"000001 - כהן דן"_s);
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  const QSize opened = screen->size();
  // What the revalued figures lack (no price index is kept) is told over the options window,
  // before the report stands in front of it: its answer gives the focus back to the window it
  // was asked over.
  const auto reportShown = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->inherits("gvia::ReportPreview") && w->isVisible()) return true;
    return false;
  };
  QStringList toldOverTheReport;
  setMsgInterceptor([&](const MsgRequest& r) {
    shown_.push_back(r);
    if (reportShown()) toldOverTheReport << r.prompt;
    return answer_;
  });
  QTest::mouseClick(screen->CmdOk, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT YETRA, STATUS FROM TIKIM"_s).toDouble(u"YETRA"_s), 250);
  EXPECT_TRUE(reportShown());
  EXPECT_FALSE(shown_.empty());
  EXPECT_EQ(toldOverTheReport, QStringList{});
  // The window keeps the size it opened with while it works and after.
  EXPECT_EQ(screen->size(), opened);
}

// A file without a date received counts in the report under the screen's whole range; a range
// typed narrower leaves it out and says which.
TEST_F(ClientsWindowsTest, TheFilesReportCountsAFileWithoutADateAndNamesItWhenTheRangeLeavesItOut) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין')"_s);
  mainSql(u"INSERT INTO TIKIM (TikNum, LAKOHNUM, Sog_Tik, TARKAB) VALUES ('000050','000001','02','2020-01-01'),"
          " ('000051','000001','02',NULL)"_s);
  mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES ('000050','01',250,'2020-01-01','01'),"
          " ('000051','01',400,'2020-01-01','01')"_s);
  QMainWindow main;
  main.setObjectName(u"MDIFormMain"_s);
  FormIndexLakoh::OpenFromMain(&main, u"ReportTolLakoh"_s)->Choose();
  FormPreTikToLakoh* screen = loadedForm<FormPreTikToLakoh>();
  ASSERT_NE(screen, nullptr);
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  screen->OptionSherokh[1]->click();  // nominal balances
  QTest::mouseClick(screen->CmdOk, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT YETRA FROM TIKIM WHERE TikNum = '000051'"_s).toDouble(u"YETRA"_s), 400);
  for (const MsgRequest& r : shown_) EXPECT_FALSE(r.prompt.contains(u"000051"_s)) << r.prompt.toStdString();

  shown_.clear();
  mainSql(u"UPDATE TIKIM SET YETRA = NULL"_s);
  screen->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
  QTest::mouseClick(screen->DTPickerNitkabel[0], Qt::LeftButton);
  QTest::keyClick(screen->DTPickerNitkabel[0], Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(screen->DTPickerNitkabel[0], u"01012019"_s);
  QTest::keyClick(screen->DTPickerNitkabel[0], Qt::Key_Tab);
  ASSERT_EQ(screen->DTPickerNitkabel[0]->date(), QDate(2019, 1, 1));
  QTest::mouseClick(screen->CmdOk, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_TRUE(OpenQuery(mainDb(), u"SELECT YETRA FROM TIKIM WHERE TikNum = '000051'"_s).isNull(u"YETRA"_s));
  QStringList told;
  for (const MsgRequest& r : shown_)
    if (r.prompt.contains(u"000051"_s)) told << r.prompt;
  EXPECT_EQ(told.size(), 1) << shown_.size();
}

// The client window (opened from the client list on כהן, 000001) or the lawyer window (on ברק,
// 000020 by its number box), each as the office opens it.
struct PersonWindow {
  const char* name;
  QString table, num;
  std::function<PersonEntryForm*()> open;
};

const PersonWindow kPersonWindows[] = {
    {"client", u"LAKOH"_s, u"000001"_s,
     [] {
       FormLakohot::OpenFromMain()->UpLakoh();
       return static_cast<PersonEntryForm*>(loadedForm<FormLakoh>());
     }},
    {"lawyer", u"ADVOCATE"_s, u"000020"_s,
     [] {
       FormAdv* form = FormAdv::OpenNewFromMain(nullptr, true);
       form->activateWindow();
       EXPECT_TRUE(QTest::qWaitForWindowActive(form));
       test::typeOver(form->MyMaskEdBox[0], u"20"_s);
       QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_Tab);
       return static_cast<PersonEntryForm*>(form);
     }},
};

PersonEntryForm* openActive(const PersonWindow& window) {
  PersonEntryForm* form = window.open();
  form->show();
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form));
  return form;
}

// The client window and the lawyer window as the office opens them show each code box's value
// whole: the person's number, the bank and the branch ("001", as stored), the postal codes and
// the identity number, none without its first digits.
TEST_F(ClientsWindowsTest, ThePersonWindowsShowTheirCodesWhole) {
  mainSql(u"UPDATE LAKOH SET BANK = '12', SNIF = '001', Id = '012345678', MIKUD = '6100001' WHERE NUM = '000001'"_s);
  for (const PersonWindow& window : kPersonWindows) {
    PersonEntryForm* form = openActive(window);
    QApplication::processEvents();
    EXPECT_EQ(test::CutCodeBoxes(form), QStringList{}) << window.name;
    form->close();
    deleteWindows();
  }
}

TEST_F(ClientsWindowsTest, APersonChangedElsewhereIsTakenInKeepingWhatWasTyped) {
  const struct {
    const char* column;
    QString value, told, phoneShown, stored;
  } changes[] = {
      {"TEL1", u"09-9"_s, u"טלפון (1)"_s, u"09-9"_s, u"חדש|09-9"_s},
      {"LNAME", u"אחר"_s, u"(במקום מה שנשמר שם: משפחה)"_s, u"04-1"_s, u"חדש|04-1"_s},
  };
  for (const PersonWindow& window : kPersonWindows) {
    for (const auto& c : changes) {
      SCOPED_TRACE(std::string(window.name) + " " + c.column);
      mainSql(u"UPDATE %1 SET LNAME = 'ישן', TEL1 = '04-1' WHERE NUM = ?"_s.arg(window.table), {window.num});
      const auto stored = [&] {
        const Recordset row = OpenQuery(
            mainDb(), u"SELECT LNAME, TEL1 FROM %1 WHERE NUM = ?"_s.arg(window.table), {window.num});
        return row.text(u"LNAME"_s) + u'|' + row.text(u"TEL1"_s);
      };
      QPointer<PersonEntryForm> form = openActive(window);
      ASSERT_EQ(form->MyText[0]->text(), u"ישן"_s);
      test::typeOver(form->MyText[0], u"חדש"_s);
      ASSERT_EQ(
          test::otherStation(
              mainDb(), u"UPDATE %1 SET %2 = ? WHERE NUM = ?"_s.arg(window.table, QLatin1String(c.column)),
              {c.value, window.num}),
          1);
      const QString before = stored();
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      EXPECT_TRUE(!shown_.empty() && shown_.back().prompt.contains(u"שונתה"_s) &&
                  shown_.back().prompt.contains(c.told));
      EXPECT_EQ(stored(), before) << "the other station's edit was overwritten";
      ASSERT_TRUE(form && form->isVisible());
      EXPECT_EQ(form->MyText[0]->text(), u"חדש"_s);
      EXPECT_EQ(form->MyText[6]->text(), c.phoneShown);
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      EXPECT_TRUE(shown_.back().prompt.startsWith(u"עדכון ה"_s)) << shown_.back().prompt.toStdString();
      EXPECT_EQ(stored(), c.stored);
      deleteWindows();
    }
  }
}

// A lawyer shown (as the office opens him by his number), his first name changed, another stored
// lawyer's number typed over his own and OK clicked at once: the window neither loads the other
// lawyer nor saves him under a success, which would throw the change away. OK refuses in Hebrew,
// nothing is written, and the change stays for the lawyer's own number to save. (A client opened
// for update has his number box closed.)
TEST_F(ClientsWindowsTest, AnotherNumberTypedOverAChangedLawyerIsRefusedAtOk) {
  const PersonWindow& lawyer = kPersonWindows[1];
  const auto names = [&] {
    QStringList out;
    for (const QVariantList& r :
         OpenQuery(mainDb(), u"SELECT NUM, FNAME FROM ADVOCATE ORDER BY NUM"_s).rows())
      out << r.at(0).toString() + u'|' + r.at(1).toString();
    return out;
  };
  QPointer<PersonEntryForm> form = openActive(lawyer);
  test::typeOver(form->MyText[1], u"יוסף"_s);
  test::typeOver(form->MyMaskEdBox[0], u"000012"_s);
  shown_.clear();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"המספר 000012"_s) &&
              shown_.back().prompt.contains(u"לא נשמר דבר"_s))
      << shown_.back().prompt.toStdString();
  EXPECT_EQ(names(), (QStringList{u"000012|שי"_s, u"000020|גל"_s}));
  ASSERT_TRUE(form && form->isVisible());
  EXPECT_EQ(form->MyText[1]->text(), u"יוסף"_s);
  test::typeOver(form->MyMaskEdBox[0], u"000020"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(names(), (QStringList{u"000012|שי"_s, u"000020|יוסף"_s}));
}

// A client or a lawyer stored with a name, street, remark and identity number longer than the
// window's boxes take (as the file transfer and Zimrak store them), opened to add a phone: OK
// writes them back whole.
TEST_F(ClientsWindowsTest, AnUpdateKeepsStoredValuesLongerThanTheBoxesWhole) {
  const QString name = u"חברת הבניה והפיתוח"_s, street = u"שדרות רוטשילד 125 א"_s,
                remark = u"הסדר תשלומים לפי מכתב מיום 01/02/2025 בתוקף"_s, id = u"5123456789012"_s;
  for (const PersonWindow& window : kPersonWindows) {
    SCOPED_TRACE(window.name);
    const QString stored = u"SELECT LNAME, STREET, REM, Id, TEL1 FROM %1 WHERE NUM = ?"_s.arg(window.table);
    mainSql(u"UPDATE %1 SET LNAME = ?, STREET = ?, REM = ?, Id = ? WHERE NUM = ?"_s.arg(window.table),
            {name, street, remark, id, window.num});
    QPointer<PersonEntryForm> form = openActive(window);
    test::typeOver(form->MyText[6], u"03-1234567"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    const Recordset row = OpenQuery(mainDb(), stored, {window.num});
    EXPECT_EQ((QStringList{row.text(u"LNAME"_s), row.text(u"STREET"_s), row.text(u"REM"_s), row.text(u"Id"_s),
                           row.text(u"TEL1"_s)}),
              (QStringList{name, street, remark, id, u"03-1234567"_s}));
    deleteWindows();
  }
}

// A lawyer opened by its number, another's number typed over its own, a look at another window and
// OK (the number box never left): the update is refused, and the other lawyer is not overwritten
// with what was typed. (The client window locks its number box while it updates.)
TEST_F(ClientsWindowsTest, ANumberTypedOverAnOpenPersonNeverWritesItOverAnother) {
  QWidget card;
  const auto showActive = [](QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QApplication::processEvents();
  };
  const struct {
    const char* name;
    QString table, own, other;
    std::function<PersonEntryForm*()> open;
  } cases[] = {{"lawyer", u"ADVOCATE"_s, u"20"_s, u"000012"_s, [] { return FormAdv::OpenNewFromMain(nullptr, true); }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString names = u"SELECT group_concat(NUM || ' ' || LNAME || ' ' || ifnull(TEL1, ''), ', ') FROM "
                          "(SELECT * FROM %1 ORDER BY NUM)"_s.arg(c.table);
    const QString before = Database::open(mainDb()).scalar(names).toString();
    QPointer<PersonEntryForm> form = c.open();
    showActive(form);
    test::typeOver(form->MyMaskEdBox[0], c.own);
    QTest::keyClick(form->MyMaskEdBox[0], Qt::Key_Tab);
    ASSERT_EQ(form->mode(), u"Update"_s);
    test::typeOver(form->MyText[6], u"03-1234567"_s);
    test::typeOver(form->MyMaskEdBox[0], c.other);
    showActive(&card);
    shown_.clear();
    // Twice: a refusal that took the other person in would write over it at the next OK.
    for (int ok = 0; ok < 2; ++ok) {
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      QApplication::processEvents();
      EXPECT_EQ(Database::open(mainDb()).scalar(names).toString(), before);
      EXPECT_TRUE(!shown_.empty() && shown_.back().prompt.contains(u"המספר %1 שייך"_s.arg(c.other)))
          << (shown_.empty() ? std::string() : shown_.back().prompt.toStdString());
      if (!form || !form->isVisible()) break;
    }
    card.hide();
    deleteWindows();
  }
}

TEST_F(ClientsWindowsTest, APersonDeletedElsewhereKeepsTheTypedWorkToAddAnew) {
  for (const PersonWindow& window : kPersonWindows) {
    SCOPED_TRACE(window.name);
    QPointer<PersonEntryForm> form = openActive(window);
    const QString first = form->MyText[1]->text();
    test::typeOver(form->MyText[0], u"חדש"_s);
    test::otherStation(mainDb(), u"DELETE FROM %1 WHERE NUM = ?"_s.arg(window.table), {window.num});
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    EXPECT_TRUE(!shown_.empty() && shown_.back().prompt.contains(u"נמחקה"_s) &&
                shown_.back().prompt.contains(u"חדש מס' "_s + window.num));
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText[0]->text(), u"חדש"_s);
    EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    EXPECT_TRUE(shown_.back().prompt.startsWith(u"קליטת ה"_s)) << shown_.back().prompt.toStdString();
    const Recordset row =
        OpenQuery(mainDb(), u"SELECT LNAME, FNAME FROM %1 WHERE NUM = ?"_s.arg(window.table), {window.num});
    ASSERT_EQ(row.recordCount(), 1);
    EXPECT_EQ(row.text(u"LNAME"_s) + u'|' + row.text(u"FNAME"_s), u"חדש|"_s + first);
    deleteWindows();
  }
}

// "מחיקה" deletes the person the window shows, never one another station changed meanwhile.
TEST_F(ClientsWindowsTest, APersonChangedElsewhereIsNotDeletedButTakenIn) {
  for (const PersonWindow& window : kPersonWindows) {
    SCOPED_TRACE(window.name);
    QPointer<PersonEntryForm> form = openActive(window);
    test::otherStation(mainDb(), u"UPDATE %1 SET TEL1 = '09-9' WHERE NUM = ?"_s.arg(window.table),
                       {window.num});
    answer_ = MsgYes;
    QTest::mouseClick(form->CmdDel, Qt::LeftButton);
    EXPECT_TRUE(shown_.back().prompt.contains(u"טלפון (1)"_s)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(OpenQuery(mainDb(), u"SELECT TEL1 FROM %1 WHERE NUM = ?"_s.arg(window.table), {window.num})
                  .text(u"TEL1"_s),
              u"09-9"_s);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText[6]->text(), u"09-9"_s);
    QTest::mouseClick(form->CmdDel, Qt::LeftButton);
    EXPECT_EQ(OpenQuery(mainDb(), u"SELECT 1 FROM %1 WHERE NUM = ?"_s.arg(window.table), {window.num})
                  .recordCount(),
              0);
    deleteWindows();
  }
}

// A record that others still name is not deleted, whichever window the office deletes it from:
// a client or a lawyer whose files name them, a principal kind whose principals name it. Once
// nothing names it, the same delete goes through.
TEST_F(ClientsWindowsTest, ADeleteOfARecordOthersStillNameIsRefused) {
  const auto klaliKind = [] {
    ctx().file.CurTikNum = u"000009"_s;
    ctx().file.CurSogTik = u"09"_s;
    OpenKranotKlali(nullptr);
    FormKranotKlali* form = formInstance<FormKranotKlali>();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_TRUE(test::waitForTimers());
    QTest::mouseClick(form->CmdUp, Qt::LeftButton);  // the principal's kind is chosen
    EXPECT_EQ(form->SogKerenCode, u"02"_s);
    return static_cast<QWidget*>(form);
  };
  const auto deleteKind = [](QWidget* w) {
    auto* form = static_cast<FormKranotKlali*>(w);
    QTest::mouseClick(form->ToolbarSogKeren->widgetForAction(form->ButtonDelSog), Qt::LeftButton);
    EXPECT_TRUE(test::waitForTimers());
  };
  const auto deletePerson = [](QWidget* w) {
    QTest::mouseClick(static_cast<PersonEntryForm*>(w)->CmdDel, Qt::LeftButton);
  };
  // Lawyer 000020, which the rows below name. A lawyer's number freed by a delete goes to the
  // next lawyer added, who would take these.
  const QString addLawyer = u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) SELECT '000020', 'ברק', 'גל'"
                            " WHERE NOT EXISTS (SELECT 1 FROM ADVOCATE WHERE NUM = '000020')"_s;
  const auto openLawyer = [] { return static_cast<QWidget*>(openActive(kPersonWindows[1])); };
  const QString lawyerRefusal = u"לעו\"ד זה יש תיקים במערכת"_s;
  const QString lawyerCount = u"SELECT COUNT(*) FROM ADVOCATE WHERE NUM = '000020'"_s;
  const struct {
    const char* what;
    QStringList naming;  // the rows that name the record
    std::function<QWidget*()> open;
    std::function<void(QWidget*)> remove;
    QString refusal, count, unnamed;
  } cases[] = {
      {"a client with a file", {u"INSERT INTO TIKIM (TikNum, LAKOHNUM) VALUES ('000050', '000001')"_s},
       [] { return static_cast<QWidget*>(openActive(kPersonWindows[0])); }, deletePerson,
       u"ללקחו זה יש תיקים במערכת"_s, u"SELECT COUNT(*) FROM LAKOH WHERE NUM = '000001'"_s,
       u"DELETE FROM TIKIM"_s},
      {"a lawyer of a file", {u"INSERT INTO TIKIM (TikNum, LAKOHNUM, AodNum) VALUES ('000050', '000002', '000020')"_s},
       openLawyer, deletePerson, lawyerRefusal, lawyerCount, u"DELETE FROM TIKIM"_s},
      {"a debtor's own lawyer",
       {u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, AODHIAV) VALUES ('000051', '01', '000020')"_s, addLawyer},
       openLawyer, deletePerson, lawyerRefusal, lawyerCount, u"DELETE FROM HIAVIM"_s},
      {"the lawyer of a diary entry",
       {u"INSERT INTO DIARY (TIKNUM, AdvNum) VALUES ('000000', '000020')"_s, addLawyer},
       openLawyer, deletePerson, lawyerRefusal, lawyerCount, u"DELETE FROM DIARY"_s},
      {"the office's lawyer", {u"INSERT INTO INFORM (Lisence) VALUES ('000020')"_s, addLawyer},
       openLawyer, deletePerson, lawyerRefusal, lawyerCount, u"UPDATE INFORM SET Lisence = NULL"_s},
      {"a principal kind of a file's principal",
       {u"DELETE FROM SOGKEREN_KLALI WHERE SOG_TIK = '09'"_s,
        u"INSERT INTO SOGKEREN_KLALI (SOG_TIK, CODE, NAME) VALUES ('09', '01', 'קרן'), ('09', '02', 'הוצאות')"_s,
        u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM) VALUES ('000009', '09', '000002')"_s,
        u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000009', '01', '02', 50)"_s},
       klaliKind, deleteKind, u"בשימוש"_s,
       u"SELECT COUNT(*) FROM SOGKEREN_KLALI WHERE SOG_TIK = '09' AND CODE = '02'"_s,
       u"DELETE FROM KRANOT_KLALI"_s},
  };
  answer_ = MsgYes;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& sql : c.naming) mainSql(sql);
    QPointer<QWidget> form = c.open();
    shown_.clear();
    c.remove(form);
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.refusal)) << shown_.back().prompt.toStdString();
    EXPECT_EQ(OpenQuery(mainDb(), c.count).value(0).toInt(), 1);
    // A window closed by a delete that went through: the next rows still run.
    if (!form || !form->isVisible()) {
      ADD_FAILURE() << "the window closed with the record deleted";
      mainSql(c.unnamed);
      deleteWindows();
      continue;
    }
    mainSql(c.unnamed);
    c.remove(form);
    EXPECT_EQ(OpenQuery(mainDb(), c.count).value(0).toInt(), 0) << "nothing names it now";
    deleteWindows();
  }
}

}  // namespace
}  // namespace gvia
