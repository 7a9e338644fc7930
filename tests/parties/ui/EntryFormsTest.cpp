#include <algorithm>

#include <QComboBox>
#include <functional>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTableView>
#include <QToolButton>

#include "PartiesUiTest.h"
#include "TestSupport.h"
#include "core/ui/FormInstance.h"
#include "clients/ui/FormIndexAdv.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/Pickers.h"
#include "files/ui/FileLinks.h"
#include "parties/PartyRecords.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormZocim.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class EntryFormsTest : public test::PartiesUiTest {};

// The debtor and the creditor windows, by the kind of party each shows.
struct PartyWindow {
  const char* name;
  PartyKind kind;
  std::function<PartyEntryForm*()> window;
};
const PartyWindow kPartyWindows[] = {{"debtor", PartyKind::Hiav, [] { return formInstance<FormHiavim>(); }},
                                     {"creditor", PartyKind::Zoci, [] { return formInstance<FormZocim>(); }}};

TEST_F(EntryFormsTest, ANewDebtorIsSavedWithTheClearedFormsValuesAndTheNextNumberFollows) {
  file(u"000001"_s, u"02"_s);
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"01"_s);
  EXPECT_EQ(loadedForm<FormHiavim>()->mode(), u"Add"_s);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת חייב"_s);
  EXPECT_EQ(form->LabelTikNum->text(), u"000001"_s);
  form->MyText(0)->setText(u"כהן"_s);

  answer_ = MsgYes;
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת החייב התבצעה בהצלחה, האם ברצונך לקלוט חייב נוסף ?"_s);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"02"_s);
  EXPECT_EQ(form->MyText(0)->text(), QString());
  EXPECT_EQ(form->LabelStatus->text(), QString());
  EXPECT_EQ(
      column(u"SELECT TIKNUM, NUMINTIK, LNAME, FNAME, ID, ZEHOI, MIKUD, POBZIP, BANK, SNIF, LIDA, AODHIAV, "
             "HIAVAREV, SHTAHIM, KSHEROT, AHOZAREV, MEEN, SIMON1 FROM HIAVIM"_s),
      QStringList{u"000001|01|כהן|||1|0000000|0000000|00|000|0000|000000|1|0|0|0||<null>"_s});

  answer_ = MsgNo;
  form->MyText(0)->setText(u"לוי"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_TRUE(closed(form));
  EXPECT_EQ(column(u"SELECT NUMINTIK, LNAME FROM HIAVIM ORDER BY NUMINTIK"_s),
            (QStringList{u"01|כהן"_s, u"02|לוי"_s}));
}

// "85" typed in "ש. לידה" as the office types a judgment's year: the debtor is stored born in
// 1985, not in year 85, and the box shows the year stored. A year that can be no birth year is
// refused and nothing is stored; the box keeps it, selected, for it to be fixed.
TEST_F(EntryFormsTest, ADebtorsTwoDigitYearOfBirthIsStoredAsTheWholeYear) {
  file(u"000001"_s, u"02"_s);
  context().login.WorkDate = QDate(2025, 6, 1);
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  form->MyText(0)->setText(u"כהן"_s);
  QLineEdit* year = form->MyMaskEdBox(8);
  typeInto(year, u"985"_s);
  leave(year);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"שנת הלידה"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT count(*) FROM HIAVIM"_s), QStringList{u"0"_s});
  ASSERT_FALSE(closed(form));
  EXPECT_EQ(QApplication::focusWidget(), year);

  typeInto(year, u"85"_s);
  leave(year);
  answer_ = MsgNo;
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(lastPrompt(), u"קליטת החייב התבצעה בהצלחה, האם ברצונך לקלוט חייב נוסף ?"_s);
  EXPECT_EQ(column(u"SELECT LNAME, LIDA FROM HIAVIM"_s), QStringList{u"כהן|1985"_s});
}

TEST_F(EntryFormsTest, LeavingTheNumberBoxSwitchesBetweenUpdatingAndAdding) {
  file(u"000001"_s, u"02"_s);
  mainSql(
      u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, ID, SHTAHIM, HIAVAREV, AHOZAREV) "
      "VALUES ('000001', '03', 'ערב', '012345678', NULL, 2, 12.5)"_s);
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  MaskEdBox* number = form->MyMaskEdBox(0);

  typeInto(number, u"3"_s);
  leave(number);
  EXPECT_EQ(number->displayText(), u"03"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון חייב"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"קיים"_s);
  EXPECT_EQ(loadedForm<FormHiavim>()->mode(), u"Update"_s);
  EXPECT_TRUE(form->CmdDel->isEnabled());
  EXPECT_EQ(form->MyText(0)->text(), u"ערב"_s);
  EXPECT_EQ(form->MyText(12)->text(), u"012345678"_s);
  EXPECT_TRUE(form->OptionShtah[0]->isChecked());  // an empty value is the default "no"
  EXPECT_TRUE(form->OptionHiavArev[1]->isChecked());
  EXPECT_EQ(form->MyMaskEdBox(7)->displayText(), u"012.50"_s);
  EXPECT_TRUE(form->MyMaskEdBox(7)->isEnabled());

  typeInto(number, u"4"_s);
  leave(number);
  EXPECT_EQ(form->LabelAction->text(), u"קליטת חייב"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_EQ(loadedForm<FormHiavim>()->mode(), u"Add"_s);
  EXPECT_FALSE(form->CmdDel->isEnabled());
  EXPECT_EQ(form->MyText(0)->text(), QString());
  EXPECT_FALSE(form->MyMaskEdBox(7)->isEnabled());

  shown_.clear();
  typeInto(number, QString());
  number->clear();
  leave(number);
  EXPECT_EQ(number->displayText(), u"00"_s);
  EXPECT_EQ(lastPrompt(), u"ערך לא חוקי !"_s);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), number);
}

// A new debtor typed and its number box then visited (its own number typed again, or the box
// only clicked into and left): what was typed stays and OK stores it.
TEST_F(EntryFormsTest, VisitingTheNumberOfANewPartyKeepsWhatWasTyped) {
  file(u"000001"_s, u"02"_s);
  for (const QString& retype : {u"1"_s, QString()}) {
    SCOPED_TRACE(retype.toStdString());
    mainSql(u"DELETE FROM HIAVIM"_s);
    QPointer<FormHiavim> form = formInstance<FormHiavim>();
    form->OpenForNewParty(nullptr);
    showActive(form);
    ASSERT_EQ(form->MyMaskEdBox(0)->displayText(), u"01"_s);
    QTest::mouseClick(form->MyText(0), Qt::LeftButton);
    for (QChar ch : u"כהן"_s) QTest::sendKeyEvent(QTest::Click, form->MyText(0), Qt::Key_unknown, QString(ch), {});
    QTest::mouseClick(form->MyMaskEdBox(0), Qt::LeftButton);
    if (!retype.isEmpty()) {
      form->MyMaskEdBox(0)->selectAll();
      QTest::keyClicks(form->MyMaskEdBox(0), retype);
    }
    leave(form->MyMaskEdBox(0));
    EXPECT_EQ(form->MyText(0)->text(), u"כהן"_s);
    answer_ = MsgNo;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT NUMINTIK, LNAME FROM HIAVIM"_s), QStringList{u"01|כהן"_s});
    if (form) form->close();
    settle();
  }
}

// A debtor brought in with empty resident and debtor-kind columns (as the execution-office
// transfer and the conversions bring them) keeps the window's default meaning when the office
// fixes only the street and presses OK; a stored answer stays what it was.
TEST_F(EntryFormsTest, AnEmptyResidentOrDebtorKindIsStoredAsTheDefaultNotAsAnotherAnswer) {
  const struct {
    const char* what;
    QString shtahim, hiavArev;  // as stored, "NULL" for none
    bool resident, guarantor;   // as the window shows them
    QString stored;             // SHTAHIM|HIAVAREV after OK
  } cases[] = {
      {"both Null", u"NULL"_s, u"NULL"_s, false, false, u"0|1"_s},
      {"both blank", u"''"_s, u"''"_s, false, false, u"0|1"_s},
      {"a resident guarantor", u"1"_s, u"2"_s, true, true, u"1|2"_s},
      {"no resident, a debtor", u"0"_s, u"1"_s, false, false, u"0|1"_s},
  };
  file(u"000001"_s, u"02"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM HIAVIM"_s);
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, ID, STREET, SHTAHIM, HIAVAREV) "
            "VALUES ('000001', '01', 'מיובא', '012345678', 'ישן', %1, %2)"_s.arg(c.shtahim, c.hiavArev));
    QPointer<FormHiavim> form = formInstance<FormHiavim>();
    form->OpenForNewParty(nullptr);
    showActive(form);
    typeInto(form->MyMaskEdBox(0), u"1"_s);
    leave(form->MyMaskEdBox(0));
    ASSERT_EQ(form->LabelStatus->text(), u"קיים"_s);
    EXPECT_EQ(form->OptionShtah[1]->isChecked(), c.resident);
    EXPECT_EQ(form->OptionHiavArev[1]->isChecked(), c.guarantor);
    QTest::mouseClick(form->MyText(2), Qt::LeftButton);
    typeInto(form->MyText(2), u"Herzl"_s);
    leave(form->MyText(2));
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT STREET, SHTAHIM, HIAVAREV FROM HIAVIM"_s), QStringList{u"Herzl|"_s + c.stored});
    if (form) form->close();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(EntryFormsTest, TheGuaranteeShareTakesTheDecimalPointAndFollowsTheOption) {
  file(u"000001"_s, u"02"_s);
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  MaskEdBox* percent = form->MyMaskEdBox(7);
  // Out of the number box first: leaving it looks the number up and clears the form.
  form->MyText(0)->setFocus();
  settle();
  EXPECT_FALSE(percent->isEnabled());
  form->OptionHiavArev[1]->click();
  EXPECT_TRUE(percent->isEnabled());
  typeInto(percent, u"5"_s);
  QTest::keyClick(percent, Qt::Key_Period);
  EXPECT_EQ(percent->displayText(), u"  5.00"_s);
  EXPECT_EQ(percent->selectedText(), u"00"_s);
  form->OptionHiavArev[0]->click();
  EXPECT_FALSE(percent->isEnabled());
}

TEST_F(EntryFormsTest, CopyingTheClientTakesItsColumnsThatAreNotNull) {
  mainSql(
      u"INSERT INTO LAKOH (NUM, LNAME, FNAME, ID, TEL1, TEL2, TEL3, MIKUD) "
      "VALUES ('000007', 'לקוח', 'בע\"מ', '12345', NULL, NULL, '050-1', '31000')"_s);
  file(u"000001"_s, u"02"_s, u"000007"_s);
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  form->MyText(6)->setText(u"04-1"_s);
  form->MyText(7)->setText(u"04-2"_s);
  form->ComboZehoi->setCurrentIndex(3);
  form->CopyFromLakoh();
  EXPECT_EQ(form->MyText(0)->text(), u"לקוח"_s);
  EXPECT_EQ(form->MyText(6)->text(), u"04-1"_s);
  EXPECT_EQ(form->MyText(7)->text(), u"04-2"_s);
  EXPECT_EQ(form->MyText(8)->text(), u"050-1"_s);
  EXPECT_EQ(form->MyText(12)->text(), u"000012345"_s);
  EXPECT_EQ(form->MyMaskEdBox(2)->displayText(), u"0031000"_s);
  EXPECT_EQ(form->ComboZehoi->currentIndex(), 0);
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"01"_s);
}

// In a window just opened for a new creditor the number box has the focus; one click on
// "מ-לקוח" leaves it (a new number) and copies the client, which stays.
TEST_F(EntryFormsTest, OneClickCopiesTheClientIntoANewlyOpenedCreditor) {
  mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, TEL1) VALUES ('000007', 'לקוח', 'בע\"מ', '04-1')"_s);
  file(u"000001"_s, u"02"_s, u"000007"_s);
  QPointer<FormZocim> form = formInstance<FormZocim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  ASSERT_EQ(QApplication::focusWidget(), form->MyMaskEdBox(0));
  QTest::mouseClick(form->ToolbarLakoh, Qt::LeftButton);
  settle();
  EXPECT_EQ(form->MyText(0)->text(), u"לקוח"_s);
  EXPECT_EQ(form->MyText(6)->text(), u"04-1"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
  EXPECT_EQ(loadedForm<FormZocim>()->mode(), u"Add"_s);
}

TEST_F(EntryFormsTest, AnUpdateFromTheCardRewritesTheRowKeepsItsMarksAndRefreshesTheCard) {
  file(u"000001"_s, u"02"_s);
  creditor(u"000001"_s, u"01"_s, u"ישן"_s, u"דן"_s, u"000000123"_s);
  mainSql(u"UPDATE ZOCIM SET SIMON1 = 'ס', SIMON2 = 'X'"_s);
  QWidget card;
  card.setObjectName(u"FormQuery2"_s);
  QPointer<FormZocim> form = formInstance<FormZocim>();
  QSignalSpy refreshed(form.data(), &PartyEntryForm::partiesChanged);
  form->OpenForUpdate(&card, *FindParty(PartyKind::Zoci, u"000001"_s, u"01"_s));
  EXPECT_EQ(form->MyMaskEdBox(1)->displayText(), u"000000123"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון זוכה"_s);
  form->MyText(0)->setText(u"חדש"_s);
  form->CmdOk_Click();
  settle();
  EXPECT_EQ(lastPrompt(), u"עדכון הזוכה התבצעה בהצלחה!!"_s);
  EXPECT_EQ(refreshed.count(), 1);
  EXPECT_TRUE(closed(form));
  EXPECT_EQ(column(u"SELECT LNAME, FNAME, ID, SIMON1, SIMON2 FROM ZOCIM"_s),
            QStringList{u"חדש|דן|000000123|ס|X"_s});
}

// A party opened for update, another number typed over its own, a look at another window and OK
// (the number box never left): the update keeps the party's number. Another party's number and a
// free number are refused in Hebrew and nothing is written; the party's own number saves the
// change under it.
TEST_F(EntryFormsTest, ANumberTypedOverAnOpenPartyNeverMakesTwoPartiesOfOneNumber) {
  file(u"000002"_s, u"02"_s);
  QWidget card;
  for (const PartyWindow& c : kPartyWindows) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    party(table, u"000002"_s, u"01"_s, u"כהן"_s);
    party(table, u"000002"_s, u"02"_s, u"לוי"_s);
    const QString rows = u"SELECT NUMINTIK, LNAME, ifnull(TEL1, '') FROM %1 ORDER BY NUMINTIK, rowid"_s.arg(table);
    QPointer<PartyEntryForm> form = c.window();
    form->OpenForUpdate(nullptr, *FindParty(c.kind, u"000002"_s, u"01"_s));
    showActive(form);
    for (const QString& typed : {u"02"_s, u"05"_s}) {
      // The party's own number left as it was keeps what is typed; then the other number.
      test::typeOver(form->MyMaskEdBox(0), u"01"_s);
      test::typeOver(form->MyText(6), u"03-1234567"_s);
      test::typeOver(form->MyMaskEdBox(0), typed);
      showActive(&card);
      shown_.clear();
      QTest::mouseClick(form->CmdOk, Qt::LeftButton);
      settle();
      EXPECT_TRUE(lastPrompt().contains(u"המספר %1"_s.arg(typed)) && lastPrompt().contains(u"לא נשמר דבר"_s))
          << lastPrompt().toStdString();
      EXPECT_EQ(column(rows), (QStringList{u"01|כהן|"_s, u"02|לוי|"_s}));
      ASSERT_FALSE(closed(form));
      showActive(form);
    }
    test::typeOver(form->MyMaskEdBox(0), u"1"_s);
    showActive(&card);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(rows), (QStringList{u"01|כהן|03-1234567"_s, u"02|לוי|"_s}));
    card.hide();
  }
}

// The office at 1280×800: debtor 01 shown, its first name changed to "יוסף", "02" typed over
// its number and OK clicked. The window neither loads debtor 02 nor saves it under a success,
// which would throw the change away: OK refuses in Hebrew, nothing is written, and the change stays
// for the party's own number to save. The same in the creditor window.
TEST_F(EntryFormsTest, AnotherNumberTypedOverAChangedPartyIsRefusedAtOk) {
  file(u"000002"_s, u"02"_s);
  for (const PartyWindow& c : kPartyWindows) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    party(table, u"000002"_s, u"01"_s, u"כהן"_s, u"משה"_s);
    party(table, u"000002"_s, u"02"_s, u"לוי"_s, u"דנה"_s);
    const QString rows = u"SELECT NUMINTIK, LNAME, FNAME FROM %1 ORDER BY NUMINTIK, rowid"_s.arg(table);
    QPointer<PartyEntryForm> form = c.window();
    form->resize(1280, 800);
    form->OpenForUpdate(nullptr, *FindParty(c.kind, u"000002"_s, u"01"_s));
    showActive(form);
    test::typeOver(form->MyText(1), u"יוסף"_s);
    test::typeOver(form->MyMaskEdBox(0), u"02"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"המספר 02"_s) && lastPrompt().contains(u"לא נשמר דבר"_s))
        << lastPrompt().toStdString();
    EXPECT_EQ(column(rows), (QStringList{u"01|כהן|משה"_s, u"02|לוי|דנה"_s}));
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->MyText(1)->text(), u"יוסף"_s);
    test::typeOver(form->MyMaskEdBox(0), u"01"_s);
    answer_ = MsgOk;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(rows), (QStringList{u"01|כהן|יוסף"_s, u"02|לוי|דנה"_s}));
  }
}

// A new party typed in full, the proposed number typed over with a stored party's number and OK
// clicked at once: the window does not load the stored party over the typing and save it under a
// success. OK refuses the number taken and offers the next free one, and the next OK adds the new
// party whole; the stored party is as it was.
TEST_F(EntryFormsTest, ANewPartyTypedOverAStoredNumberIsAddedNotThrownAway) {
  file(u"000002"_s, u"02"_s);
  context().file.CurTikNum = u"000002"_s;
  for (const PartyWindow& c : kPartyWindows) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    party(table, u"000002"_s, u"01"_s, u"כהן"_s, u"משה"_s);
    const QString rows = u"SELECT NUMINTIK, LNAME, FNAME FROM %1 ORDER BY NUMINTIK"_s.arg(table);
    QPointer<PartyEntryForm> form = c.window();
    form->OpenForNewParty(nullptr);
    showActive(form);
    test::typeOver(form->MyText(0), u"לוי"_s);
    test::typeOver(form->MyText(1), u"דנה"_s);
    test::typeOver(form->MyMaskEdBox(0), u"01"_s);
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"המספר 01 כבר קיים"_s) && lastPrompt().contains(u"לא נשמר דבר"_s))
        << lastPrompt().toStdString();
    EXPECT_EQ(column(rows), QStringList{u"01|כהן|משה"_s});
    ASSERT_FALSE(closed(form));
    EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"02"_s);
    answer_ = MsgNo;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(rows), (QStringList{u"01|כהן|משה"_s, u"02|לוי|דנה"_s}));
  }
}

// An identity number typed or pasted with a blank or a direction mark beside it is stored trimmed,
// as every reader compares it; the office data check at the end then finds none untrimmed.
TEST_F(EntryFormsTest, ADebtorsIdentityNumberIsStoredWithoutTheBlanksTypedWithIt) {
  file(u"000001"_s, u"02"_s);
  const struct {
    QString typed, stored;
  } cases[] = {
      {u" 1234567"_s, u"1234567"_s}, {u"12345678 "_s, u"12345678"_s}, {u"\u200F12345678"_s, u"12345678"_s}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.toStdString());
    mainSql(u"DELETE FROM HIAVIM"_s);
    QPointer<FormHiavim> form = formInstance<FormHiavim>();
    form->OpenForNewParty(nullptr);
    showActive(form);
    test::typeOver(form->MyText(0), u"כהן"_s);
    test::typeOver(form->MyText(12), c.typed);
    answer_ = MsgNo;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT ID FROM HIAVIM"_s), QStringList{c.stored});
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A party stored with a name, street, remark and identity number longer than the window's boxes
// take (as the file transfer and the imports store them), opened to add a phone: OK writes them
// back whole.
TEST_F(EntryFormsTest, AnUpdateKeepsStoredValuesLongerThanTheBoxesWhole) {
  const QString name = u"חברת הבניה והפיתוח"_s, street = u"שדרות רוטשילד 125 א"_s,
                remark = u"הסדר תשלומים לפי מכתב מיום 01/02/2025 בתוקף"_s, id = u"5123456789012"_s;
  file(u"000001"_s, u"02"_s);
  for (const PartyWindow& c : kPartyWindows) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME, FNAME, STREET, CITY, REM, ID) VALUES ('000001', '01', ?, ?, ?, ?, "
            "?, ?)"_s.arg(table),
            {name, u"בע\"מ"_s, street, u"קריית אונו"_s, remark, id});
    QPointer<PartyEntryForm> form = c.window();
    form->OpenForUpdate(nullptr, *FindParty(c.kind, u"000001"_s, u"01"_s));
    showActive(form);
    test::typeOver(form->MyText(6), u"03-1234567"_s);
    answer_ = MsgOk;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT LNAME, STREET, REM, ID, TEL1 FROM %1"_s.arg(table)),
              (QStringList{QStringList{name, street, remark, id, u"03-1234567"_s}.join(u'|')}));
  }
}

TEST_F(EntryFormsTest, ACreditorIdentityNumberIsNineDigits) {
  file(u"000001"_s, u"02"_s);
  QPointer<FormZocim> form = formInstance<FormZocim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  MaskEdBox* id = form->MyMaskEdBox(1);
  typeInto(id, u"12345"_s);
  leave(id);
  EXPECT_EQ(id->displayText(), u"000012345"_s);
  id->clear();
  id->setFocus();
  settle();
  leave(id);
  EXPECT_EQ(id->displayText(), u"000000000"_s);
}

TEST_F(EntryFormsTest, ANumberTakenMeanwhileByAnotherWorkstationIsNotOverwritten) {
  file(u"000001"_s, u"02"_s);
  QPointer<FormZocim> form = formInstance<FormZocim>();
  form->OpenForNewParty(nullptr);
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"01"_s);
  creditor(u"000001"_s, u"01"_s, u"מעמדה אחרת"_s);
  form->MyText(0)->setText(u"שלי"_s);
  form->CmdOk_Click();
  EXPECT_TRUE(lastPrompt().contains(u"כבר קיים בתיק"_s));
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"02"_s);
  EXPECT_EQ(column(u"SELECT NUMINTIK, LNAME FROM ZOCIM"_s), QStringList{u"01|מעמדה אחרת"_s});
}

TEST_F(EntryFormsTest, AFileThatUsedNumber99GetsNoProposal) {
  file(u"000001"_s, u"02"_s);
  debtor(u"000001"_s, u"99"_s, u"אחרון"_s);
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"00"_s);
  EXPECT_EQ(loadedForm<FormHiavim>()->mode(), QString());
  EXPECT_TRUE(lastPrompt().contains(u"99"_s));
}

// The form of the kind, opened on party 01 of file 000001 by its number box, as the office does.
PartyEntryForm* openOnFirstParty(PartyKind kind) {
  PartyEntryForm* form = kind == PartyKind::Zoci ? static_cast<PartyEntryForm*>(formInstance<FormZocim>())
                                                 : formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  return form;
}

// After "מחיקה" the window stands ready for a new party under the next free number and says so;
// the OK that follows adds a party, told as an addition, and the deleted one stays deleted.
TEST_F(EntryFormsTest, AfterADeleteTheWindowSaysItAddsANewPartyAndOkAddsOne) {
  const struct {
    const char* name;
    PartyKind kind;
    QString adding;
    QString added;
  } cases[] = {
      {"debtor", PartyKind::Hiav, u"קליטת חייב"_s, u"קליטת החייב התבצעה בהצלחה, האם ברצונך לקלוט חייב נוסף ?"_s},
      {"creditor", PartyKind::Zoci, u"קליטת זוכה"_s, u"קליטת הזוכה התבצעה בהצלחה,האם ברצונך להוסיף עוד זוכה?"_s},
  };
  file(u"000001"_s, u"02"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME) VALUES ('000001','01','ראשון'), ('000001','02','שני'),"
            " ('000001','03','שלישי')"_s.arg(table));
    QPointer<PartyEntryForm> form = openOnFirstParty(c.kind);
    showActive(form);
    typeInto(form->MyMaskEdBox(0), u"2"_s);
    leave(form->MyMaskEdBox(0));
    ASSERT_EQ(form->MyText(0)->text(), u"שני"_s);
    answer_ = MsgYes;
    QTest::mouseClick(form->CmdDel, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), u"האם אתה בטוח שברצונך למחוק רשומה זו ?"_s);
    EXPECT_EQ(form->LabelAction->text(), c.adding);
    EXPECT_EQ(form->LabelStatus->text(), u"חדש"_s);
    EXPECT_FALSE(form->CmdDel->isEnabled());
    EXPECT_EQ(form->MyText(0)->text(), QString());
    const QString offered = form->MyMaskEdBox(0)->displayText();
    EXPECT_EQ(offered, u"04"_s);  // the next after the highest number stored

    test::typeOver(form->MyText(0), u"חדש"_s);
    answer_ = MsgNo;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(lastPrompt(), c.added);
    EXPECT_EQ(column(u"SELECT NUMINTIK, LNAME FROM %1 ORDER BY NUMINTIK"_s.arg(table)),
              (QStringList{u"01|ראשון"_s, u"03|שלישי"_s, u"04|חדש"_s}));
    if (form) form->close();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A party's kind of identity number as the transfers store it (two digits, "03" a company) or
// as no list entry names it shows as what it is, and an OK that changed only the street keeps
// it; a kind chosen in the list is stored as the list gives it.
TEST_F(EntryFormsTest, AStoredKindOfIdentityNumberShowsAsItIsAndStaysThroughAnOk) {
  const struct {
    const char* name;
    PartyKind kind;
    QString zehoi;  // as stored, "NULL" for none
    QString shown;  // the list's text
    QString typed;  // typed in the list to choose another entry, empty for none
    QString stored;
  } cases[] = {
      {"a company brought by the transfer", PartyKind::Hiav, u"'03'"_s, u"3 - חברה"_s, {}, u"03"_s},
      {"a creditor's passport in two digits", PartyKind::Zoci, u"'05'"_s, u"5 - דרכון"_s, {}, u"05"_s},
      {"a kind the list does not hold", PartyKind::Hiav, u"'19'"_s, u"19"_s, {}, u"19"_s},
      {"a kind typed in the window", PartyKind::Zoci, u"'3'"_s, u"3 - חברה"_s, {}, u"3"_s},
      {"none: the window's first entry", PartyKind::Hiav, u"NULL"_s, u"1 - תעודת זהות"_s, {}, u"1"_s},
      {"another kind chosen", PartyKind::Hiav, u"'03'"_s, u"3 - חברה"_s, u"5"_s, u"5"_s},
  };
  file(u"000001"_s, u"02"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    mainSql(u"DELETE FROM %1"_s.arg(table));
    mainSql(u"INSERT INTO %1 (TIKNUM, NUMINTIK, LNAME, ID, STREET, ZEHOI) "
            "VALUES ('000001', '01', 'מיובא', '512345678', 'ישן', %2)"_s.arg(table, c.zehoi));
    QPointer<PartyEntryForm> form = openOnFirstParty(c.kind);
    showActive(form);
    typeInto(form->MyMaskEdBox(0), u"1"_s);
    leave(form->MyMaskEdBox(0));
    ASSERT_EQ(form->mode(), u"Update"_s);
    EXPECT_EQ(form->ComboZehoi->currentText(), c.shown);
    if (!c.typed.isEmpty()) {
      form->ComboZehoi->setFocus(Qt::TabFocusReason);
      QTest::keyClicks(form->ComboZehoi, c.typed);
      ASSERT_EQ(form->ComboZehoi->currentText(), u"5 - דרכון"_s);
    }
    QTest::mouseClick(form->MyText(2), Qt::LeftButton);
    test::typeOver(form->MyText(2), u"Herzl"_s);
    leave(form->MyText(2));
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT STREET, ZEHOI FROM %1"_s.arg(table)), QStringList{u"Herzl|"_s + c.stored});
    if (form) form->close();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // The next party opened in the same window shows only the list's own entries.
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, ZEHOI) VALUES ('000001', '02', 'שני', '19')"_s);
  QPointer<PartyEntryForm> form = openOnFirstParty(PartyKind::Hiav);
  showActive(form);
  typeInto(form->MyMaskEdBox(0), u"2"_s);
  leave(form->MyMaskEdBox(0));
  EXPECT_EQ(form->ComboZehoi->currentText(), u"19"_s);
  typeInto(form->MyMaskEdBox(0), u"3"_s);
  leave(form->MyMaskEdBox(0));
  ASSERT_EQ(form->mode(), u"Add"_s);
  EXPECT_EQ(form->ComboZehoi->count(), ZehoiItems().size());
  EXPECT_EQ(form->ComboZehoi->currentIndex(), 0);
}

TEST_F(EntryFormsTest, AnUpdateTakesInAPartyChangedElsewhereAndKeepsWhatWasTyped) {
  const struct {
    const char* name;
    PartyKind kind;
    const char* column;
    QString value, told;
    QString phoneShown, stored;
  } cases[] = {
      {"an untyped box", PartyKind::Zoci, "TEL1", u"09-9"_s, u"טלפון (1)"_s, u"09-9"_s, u"חדש|09-9|<null>"_s},
      {"the typed box", PartyKind::Hiav, "LNAME", u"אחר"_s, u"(במקום מה שנשמר שם: משפחה)"_s, u"04-1"_s,
       u"חדש|04-1|<null>"_s},
      {"a column not shown", PartyKind::Hiav, "SIMON1", u"ס"_s, u"שדות שאינם מוצגים"_s, u"04-1"_s,
       u"חדש|04-1|ס"_s},
  };
  file(u"000001"_s, u"02"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    mainSql(u"DELETE FROM %1"_s.arg(table));
    party(table, u"000001"_s, u"01"_s, u"ישן"_s);
    mainSql(u"UPDATE %1 SET TEL1 = '04-1'"_s.arg(table));
    const auto stored = [&] { return column(u"SELECT LNAME, TEL1, SIMON1 FROM %1"_s.arg(table)); };
    QPointer<PartyEntryForm> form = openOnFirstParty(c.kind);
    showActive(form);
    typeInto(form->MyMaskEdBox(0), u"1"_s);
    leave(form->MyMaskEdBox(0));
    ASSERT_EQ(form->mode(), u"Update"_s);
    test::typeOver(form->MyText(0), u"חדש"_s);
    ASSERT_EQ(test::otherStation(context().paths.MainMdbPath,
                                 u"UPDATE %1 SET %2 = ?"_s.arg(table, QLatin1String(c.column)), {c.value}),
              1);
    const QStringList before = stored();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"שונתה"_s) && lastPrompt().contains(c.told))
        << lastPrompt().toStdString();
    EXPECT_EQ(stored(), before) << "the other station's edit was overwritten";
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText(0)->text(), u"חדש"_s);
    EXPECT_EQ(form->MyText(6)->text(), c.phoneShown);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().startsWith(u"עדכון ה"_s)) << lastPrompt().toStdString();
    EXPECT_TRUE(closed(form));
    EXPECT_EQ(stored(), QStringList{c.stored});
  }
}

TEST_F(EntryFormsTest, APartyDeletedElsewhereKeepsTheTypedWorkAsANewParty) {
  const struct {
    const char* name;
    PartyKind kind;
    QStringList meanwhile;
    QStringList after;
  } cases[] = {
      {"deleted",
       PartyKind::Hiav,
       {u"DELETE FROM HIAVIM WHERE NUMINTIK = '01'"_s},
       {u"01|חדש|04-1"_s, u"02|שני|<null>"_s}},
      // A new row of its own: the number is taken, the typed party goes under the next one.
      {"another took its number",
       PartyKind::Zoci,
       {u"DELETE FROM ZOCIM WHERE NUMINTIK = '01'"_s,
        u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000001', '01', 'אחר')"_s},
       {u"01|אחר|<null>"_s, u"02|שני|<null>"_s, u"03|חדש|04-1"_s}},
  };
  file(u"000001"_s, u"02"_s);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString table = partyTable(c.kind);
    party(table, u"000001"_s, u"01"_s, u"ישן"_s);
    mainSql(u"UPDATE %1 SET TEL1 = '04-1'"_s.arg(table));
    party(table, u"000001"_s, u"02"_s, u"שני"_s);
    const auto stored = [&] {
      return column(u"SELECT NUMINTIK, LNAME, TEL1 FROM %1 ORDER BY NUMINTIK"_s.arg(table));
    };
    QPointer<PartyEntryForm> form = openOnFirstParty(c.kind);
    showActive(form);
    typeInto(form->MyMaskEdBox(0), u"1"_s);
    leave(form->MyMaskEdBox(0));
    ASSERT_EQ(form->mode(), u"Update"_s);
    test::typeOver(form->MyText(0), u"חדש"_s);
    for (const QString& sql : c.meanwhile) test::otherStation(context().paths.MainMdbPath, sql);
    const QStringList before = stored();
    shown_.clear();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(lastPrompt().contains(u"נמחקה"_s)) << lastPrompt().toStdString();
    EXPECT_EQ(stored(), before);
    ASSERT_TRUE(form && form->isVisible());
    EXPECT_EQ(form->MyText(0)->text(), u"חדש"_s);
    EXPECT_EQ(form->MyText(6)->text(), u"04-1"_s);
    EXPECT_EQ(form->mode(), u"Add"_s);
    answer_ = MsgNo;  // no other party after this one
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_TRUE(closed(form));
    EXPECT_EQ(stored(), c.after);
    answer_ = MsgYes;
  }
}

// Taken in after a refused update, a typed lawyer number keeps its own lawyer's name beside it.
TEST_F(EntryFormsTest, ATypedLawyerKeepsItsNameWhenTheDebtorIsTakenIn) {
  file(u"000001"_s, u"02"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000012', 'כהן', 'שי'), ('000020', 'לוי', 'גל')"_s);
  debtor(u"000001"_s, u"01"_s, u"ישן"_s);
  mainSql(u"UPDATE HIAVIM SET AODHIAV = '000012'"_s);
  QPointer<PartyEntryForm> form = openOnFirstParty(PartyKind::Hiav);
  showActive(form);
  typeInto(form->MyMaskEdBox(0), u"1"_s);
  leave(form->MyMaskEdBox(0));
  auto* lawyer = form->findChild<QLabel*>(u"LabelAdv"_s);
  ASSERT_TRUE(lawyer);
  EXPECT_EQ(lawyer->text(), u"כהן שי"_s);
  test::typeOver(form->MyMaskEdBox(6), u"20"_s);
  test::otherStation(context().paths.MainMdbPath, u"UPDATE HIAVIM SET TEL1 = '09-9'"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  ASSERT_TRUE(lastPrompt().contains(u"שונתה"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(form->MyMaskEdBox(6)->displayText(), u"000020"_s);
  EXPECT_EQ(lawyer->text(), u"לוי גל"_s);
}

// The debtor's lawyer box looks the lawyer up as the file window's does: F2 and the button open
// the lawyer search, and a lawyer the office does not have is offered for adding and, declined,
// never stored with the debtor.
TEST_F(EntryFormsTest, TheDebtorsLawyerIsSearchedAndALawyerTheOfficeLacksIsNotStored) {
  file(u"000001"_s, u"02"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000020', 'לוי', 'גל')"_s);
  struct LinksReset {
    ~LinksReset() { fileLinks() = FileLinks{}; }
  } linksReset;
  fileLinks().openLawyerIndex = [](QWidget* caller, QLineEdit* box, QLabel* label) {
    OpenPersonIndex(caller, formInstance<FormIndexAdv>(), u"ADVOCATE"_s, box, label, u"עורכי דין"_s);
  };
  fileLinks().addLawyer = [](QWidget*, QLineEdit*, QLabel*, const QString&) {};
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  EXPECT_TRUE(form->ToolbarAdv->isEnabled());
  form->MyText(0)->setText(u"כהן"_s);

  QTest::mouseClick(form->MyMaskEdBox(6), Qt::LeftButton);
  QTest::keyClick(form->MyMaskEdBox(6), Qt::Key_F2);
  settle();
  QPointer<FormIndexAdv> search = loadedForm<FormIndexAdv>();
  ASSERT_TRUE(search && search->isVisible()) << "F2 opens the lawyer search";
  search->close();
  settle();

  answer_ = MsgNo;
  test::typeOver(form->MyMaskEdBox(6), u"12"_s);
  leave(form->MyMaskEdBox(6));
  EXPECT_EQ(lastPrompt(), u"רשומה לא קיימת, האם לקלוט אותה ?"_s) << "a lawyer the office lacks is offered";
  EXPECT_EQ(form->LabelAdv->text(), QString());
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"000012"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM HIAVIM"_s), QStringList{u"0"_s}) << "nothing stored";
  // Declined once, the lawyer is not offered again at the next OK, which refuses him by number.
  form->MyMaskEdBox(6)->setFocus();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"000012"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(std::count_if(shown_.begin(), shown_.end(),
                          [](const MsgRequest& r) { return r.prompt == u"רשומה לא קיימת, האם לקלוט אותה ?"_s; }),
            1);
  EXPECT_EQ(column(u"SELECT COUNT(*) FROM HIAVIM"_s), QStringList{u"0"_s}) << "nothing stored";

  test::typeOver(form->MyMaskEdBox(6), u"0"_s);
  leave(form->MyMaskEdBox(6));
  QTest::mouseClick(form->ToolbarAdv, Qt::LeftButton);
  settle();
  ASSERT_TRUE(loadedForm<FormIndexAdv>() && loadedForm<FormIndexAdv>()->isVisible()) << "the button opens it too";
}

// A bank the office's list lacks asks to open the code when its box is left; answered yes and
// the code window cancelled, OK refuses it for a creditor and a debtor alike.
TEST_F(EntryFormsTest, ABankCancelledInTheCodeWindowIsNotSaved) {
  file(u"000001"_s, u"02"_s);
  mainSql(u"INSERT INTO SOGBANK (CODE, NAME) VALUES ('12', 'הפועלים')"_s);
  creditor(u"000001"_s, u"01"_s, u"כהן"_s, u"דן"_s, u"000000123"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES ('000001', '01', 'לוי', 'רון')"_s);
  mainSql(u"UPDATE ZOCIM SET BANK = '12'"_s);
  mainSql(u"UPDATE HIAVIM SET BANK = '12'"_s);
  for (const PartyKind kind : {PartyKind::Zoci, PartyKind::Hiav}) {
    const QString table = kind == PartyKind::Zoci ? u"ZOCIM"_s : u"HIAVIM"_s;
    SCOPED_TRACE(table.toStdString());
    QPointer<PartyEntryForm> form;
    if (kind == PartyKind::Zoci)
      form = formInstance<FormZocim>();
    else
      form = formInstance<FormHiavim>();
    form->OpenForUpdate(nullptr, *FindParty(kind, u"000001"_s, u"01"_s));
    showActive(form);
    answer_ = MsgYes;
    ASSERT_TRUE(test::TypeACodeAndCancelItsWindow(form->MyMaskEdBox(4), u"55"_s));
    shown_.clear();
    showActive(form);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_FALSE(shown_.empty());
    EXPECT_EQ(column(u"SELECT BANK FROM %1"_s.arg(table)), QStringList{u"12"_s});
    if (form) form->close();
    settle();
  }
}

// "מחיקה" deletes the party the window shows, never one another station changed meanwhile.
TEST_F(EntryFormsTest, APartyChangedElsewhereIsNotDeletedButTakenIn) {
  file(u"000001"_s, u"02"_s);
  creditor(u"000001"_s, u"01"_s, u"ישן"_s);
  QPointer<PartyEntryForm> form = openOnFirstParty(PartyKind::Zoci);
  showActive(form);
  typeInto(form->MyMaskEdBox(0), u"1"_s);
  leave(form->MyMaskEdBox(0));
  test::otherStation(context().paths.MainMdbPath, u"UPDATE ZOCIM SET TEL1 = '09-9'"_s);
  QTest::mouseClick(form->CmdDel, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"טלפון (1)"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(column(u"SELECT NUMINTIK, TEL1 FROM ZOCIM"_s), QStringList{u"01|09-9"_s});
  EXPECT_EQ(form->MyText(6)->text(), u"09-9"_s);
  QTest::mouseClick(form->CmdDel, Qt::LeftButton);
  settle();
  EXPECT_EQ(column(u"SELECT NUMINTIK FROM ZOCIM"_s), QStringList());
}

// The debtor window opens at the same size each time, as it was left.
TEST_F(EntryFormsTest, TheDebtorWindowOpensAtTheSameSizeEachTime) {
  file(u"000001"_s, u"02"_s);
  QList<int> widths;
  for (int i = 0; i < 4; ++i) {
    QPointer<FormHiavim> form = formInstance<FormHiavim>();
    form->OpenForNewParty(nullptr);
    settle();
    widths << form->width();
    form->close();
    settle();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(widths, QList<int>(4, widths.first()));
}

}  // namespace
}  // namespace gvia
