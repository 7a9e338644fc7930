#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "FormTest.h"
#include "TestSupport.h"
#include "bank/leumi/ui/BankWindows.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "filecard/ui/FileCardRegistration.h"
#include "filecard/ui/FormQuery2.h"
#include "files/ui/FileEntrySteps.h"
#include "files/ui/FileLinks.h"
#include "files/ui/FormFiles.h"
#include "finance/ui/FinanceWindows.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormKranotKlali.h"
#include "finance/ui/FormKranotTvea.h"
#include "parties/ui/PartyWindows.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// The card works a file by the type its row holds: after its own file window changed the type,
// under a principal window left open over the change, and when an opener names only the file.
class CardFileTypeTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    test::OfficeTest::SetUp();
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    ConnectFileCard();
    ConnectFinanceWindows();
    RegisterFileCardWindows();
    context().login.WorkDate = QDate(2025, 6, 1);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return MsgOk;
    });
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין'), ('09','כללי')"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME, Hatakh) VALUES ('01','קרן','A')"_s);
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME) VALUES ('000012','כהן','דוד')"_s);
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, LAKOHNUM, SIMON1) VALUES ('000001','02','000012','0'),"
            " ('000002','77','000012','0')"_s);
    mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SOGHOV, SCHOM) VALUES ('000002','01','1',1000)"_s);
  }
  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fileLinks() = FileLinks{};
    partyWindows() = PartyWindows{};
    setMsgInterceptor({});
    test::OfficeTest::TearDown();
  }
  static void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
  }
  static void activate(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  FormQuery2* open(const QString& tikNum, const QString& sogTik) {
    context().file.CurTikNum = tikNum;
    context().file.CurSogTik = sogTik;
    fileLinks().showFileCard(nullptr);
    return loadedForm<FormQuery2>();
  }
  // A button of the card's editing toolbar on a tab, clicked.
  static void press(FormQuery2* card, int tab, const QString& tag) {
    card->SSTabQuery->setCurrentIndex(tab);
    QAction* action = card->ToolbarActions->findChild<QAction*>(tag);
    ASSERT_TRUE(action->isEnabled()) << tab << " " << tag.toStdString();
    QTest::mouseClick(card->ToolbarActions->widgetForAction(action), Qt::LeftButton);
    settle();
  }
  // The file window types the new type over the type box, leaves it with Tab and clicks OK.
  static void changeType(FormFiles* files, const QString& type) {
    activate(files);
    test::typeOver(files->MyMaskEdBox[1], type);
    QTest::keyClick(files->MyMaskEdBox[1], Qt::Key_Tab);
    settle();
    QTest::mouseClick(files->CmdOk, Qt::LeftButton);
    settle();
  }
  QString scalar(const QString& sql) { return Database::open(mainDb()).scalar(sql).toString(); }
  QStringList prompts() const {
    QStringList list;
    for (const MsgRequest& r : shown_) list << r.prompt;
    return list;
  }

  std::vector<MsgRequest> shown_;
};

TEST_F(CardFileTypeTest, AfterItsFileWindowChangedTheTypeTheCardWorksTheNewType) {
  FormQuery2* card = open(u"000001"_s, u"02"_s);
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->FrameKranot->isHidden());
  press(card, 0, u"Update"_s);
  FormFiles* files = loadedForm<FormFiles>();
  ASSERT_NE(files, nullptr);
  changeType(files, u"09"_s);
  ASSERT_TRUE(prompts().contains(u" עדכון התיק התבצע בהצלחה!!"_s)) << prompts().join(u" | "_s).toStdString();
  ASSERT_EQ(scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000001'"_s), u"09"_s);

  EXPECT_EQ(card->LabelTik[1]->text(), u"09"_s);
  EXPECT_EQ(context().file.CurSogTik, u"09"_s);
  EXPECT_TRUE(card->FrameKranot->isHidden()) << "the ordinary principal frame of type 02";
  EXPECT_FALSE(card->FrameKranotTvea->isHidden());
  // "חדש" on the principal tab opens the general principal window of type 09.
  press(card, 4, u"New"_s);
  FormKranot* ordinary = loadedForm<FormKranot>();
  EXPECT_TRUE(ordinary == nullptr || !ordinary->isVisible()) << "the ordinary principal window opened";
  FormKranotKlali* general = loadedForm<FormKranotKlali>();
  ASSERT_NE(general, nullptr);
  EXPECT_TRUE(general->isVisible());
}

// The principal window of the file's guided steps stays open while the file window changes
// the type to 09: its sum would go into the ordinary table, which no figure of a type-09 file
// reads. It is refused, and nothing is stored.
TEST_F(CardFileTypeTest, APrincipalWindowLeftOpenOverATypeChangeSavesNothing) {
  FormQuery2* card = open(u"000001"_s, u"02"_s);
  ASSERT_NE(card, nullptr);
  FormFiles* files = FormFiles::OpenFromCard(card);
  activate(files);
  QAction* step = files->stepButton(u"kranot"_s);
  ASSERT_TRUE(step->isEnabled());
  QTest::mouseClick(files->steps->ToolbarKLT->widgetForAction(step), Qt::LeftButton);
  settle();
  FormKranot* kranot = loadedForm<FormKranot>();
  ASSERT_NE(kranot, nullptr);
  changeType(files, u"09"_s);
  ASSERT_EQ(scalar(u"SELECT Sog_Tik FROM TIKIM WHERE TikNum = '000001'"_s), u"09"_s);

  activate(kranot);
  shown_.clear();
  test::typeOver(kranot->MyText(1), u"5000"_s);
  QTest::mouseClick(kranot->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(scalar(u"SELECT count(*) FROM KRANOT"_s), u"0"_s);
  ASSERT_FALSE(shown_.empty());
  EXPECT_TRUE(shown_.back().prompt.contains(u"הקרן לא נשמרה"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(card->LabelSumKranot->text(), u"0.00"_s);
}

// The bank window names only the file it opens the card for; the card, showing an ordinary
// file before, works the bank file as a bank file: its debt, its frame and its window.
TEST_F(CardFileTypeTest, TheCardOpenedFromABankWindowWorksTheBankFilesType) {
  FormQuery2* card = open(u"000001"_s, u"02"_s);
  ASSERT_NE(card, nullptr);
  QWidget bankWindow;
  OpenInternalFileOfBankFile(&bankWindow, u"000002"_s);
  settle();
  ASSERT_EQ(card->LabelTik[0]->text(), u"000002"_s);
  EXPECT_EQ(context().file.CurSogTik, u"77"_s);
  EXPECT_FALSE(card->FrameKranotTvea->isHidden());
  EXPECT_TRUE(card->FrameKranot->isHidden());
  EXPECT_EQ(card->LabelScomToday[0]->text(), u"1,000.00"_s);
  EXPECT_EQ(card->LabelSumKranot->text(), u"1,000.00"_s);
  press(card, 4, u"New"_s);
  FormKranotTvea* bank = loadedForm<FormKranotTvea>();
  ASSERT_NE(bank, nullptr);
  EXPECT_TRUE(bank->isVisible());
}

}  // namespace
}  // namespace gvia
