#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

#include "PartiesUiTest.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/PickMark.h"
#include "core/ui/Pickers.h"
#include "core/ui/RecordsetModel.h"
#include "parties/ui/FormHiavim.h"
#include "parties/ui/FormMikudList.h"
#include "parties/ui/FormZocim.h"
#include "parties/ui/PartiesInTik.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// A window of another part that asks for a debtor: a debtor box and its label.
class AskingForm : public QWidget {
 public:
  AskingForm(const QString& name, const QString& boxName) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    box = new MaskEdBox(this);
    box->setObjectName(boxName);
    box->setMask(u"##"_s);
    box->setFormat(u"00"_s);
    label = new QLabel(this);
    label->setObjectName(u"LabelHiav"_s);
    layout->addWidget(box);
    layout->addWidget(label);
  }
  MaskEdBox* box;
  QLabel* label;
};

class ListsTest : public test::PartiesUiTest {
 protected:
  void SetUp() override {
    PartiesUiTest::SetUp();
    file(u"000001"_s, u"02"_s);
    debtor(u"000001"_s, u"01"_s, u"כהן"_s, u"משה"_s);
    debtor(u"000001"_s, u"03"_s, u"אבו"_s, u"עלי"_s);
    debtor(u"000001"_s, u"02"_s, u"לוי"_s, u"דנה"_s);
    file(u"000002"_s, u"02"_s);
    debtor(u"000002"_s, u"01"_s, u"אחר"_s);
  }
  static QStringList numbers(PartiesInTik* list) {
    QStringList out;
    const Recordset& rows = list->DataIndex->recordset();
    for (const QVariantList& row : rows.rows()) out << row.at(rows.fieldIndex(u"NUMINTIK"_s)).toString();
    return out;
  }
  static int rowOf(PartiesInTik* list, const QString& number) { return numbers(list).indexOf(number); }
  // The postal list of the given rows ("'0031', name, code" each), opened by F2 in the postal
  // code box of a new debtor.
  QPointer<FormMikudList> openPostalList(const QString& rows, QPointer<FormHiavim>& form) {
    test::makeDatabase(context().paths.KontTvMdbPath,
                       {u"CREATE TABLE MHIR_MSIRA (TABLE_NUM TEXT, ISHUV TEXT, MIKOD1 TEXT)"_s,
                        u"INSERT INTO MHIR_MSIRA VALUES "_s + rows});
    form = formInstance<FormHiavim>();
    form->OpenForNewParty(nullptr);
    showActive(form);
    form->MyMaskEdBox(2)->setFocus();
    settle();
    QTest::keyClick(form->MyMaskEdBox(2), Qt::Key_F2);
    return loadedForm<FormMikudList>();
  }
};

TEST_F(ListsTest, TheActionFormGetsTheChosenDebtorsNumberAndName) {
  AskingForm peolot(u"FormPeolot"_s, u"MaskEdBoxPeolot(2)"_s);
  showActive(&peolot);
  OpenHiavimInTik(&peolot, peolot.box);
  QPointer<FormHiavimInTik> list = loadedForm<FormHiavimInTik>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(numbers(list), (QStringList{u"01"_s, u"02"_s, u"03"_s}));
  list->ComboSort->setCurrentIndex(1);
  list->SortBy(1);
  EXPECT_EQ(numbers(list), (QStringList{u"03"_s, u"01"_s, u"02"_s}));

  list->makeCurrent(rowOf(list, u"02"_s));
  QTest::keyClick(list->DBGridIndex, Qt::Key_Return);
  settle();
  EXPECT_TRUE(closed(list));
  EXPECT_EQ(peolot.box->displayText(), u"02"_s);
  EXPECT_EQ(peolot.label->text(), u"דנה לוי"_s);
  EXPECT_EQ(QApplication::focusWidget(), peolot.box);
}

TEST_F(ListsTest, TheFormsChooserGetsTheStoredNumberInItsHiavNum) {
  AskingForm tfasim(u"FormTfasim"_s, u"MaskEdBoxHiav(0)"_s);
  OpenHiavimInTik(&tfasim, tfasim.box);
  QPointer<FormHiavimInTik> list = loadedForm<FormHiavimInTik>();
  list->makeCurrent(rowOf(list, u"03"_s));
  list->ChooseRow();
  EXPECT_EQ(tfasim.property("HiavNum").toString(), u"03"_s);
  EXPECT_EQ(tfasim.box->displayText(), u"03"_s);
}

// The list is of the window's file, and looking at it leaves the file another window has made
// current since as the current one.
TEST_F(ListsTest, AChoiceLoadsTheDebtorIntoTheDebtorForm) {
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  context().file.CurTikNum = u"000002"_s;
  QTest::keyClick(form->MyMaskEdBox(0), Qt::Key_F2);
  settle();
  QPointer<FormHiavimInTik> list = loadedForm<FormHiavimInTik>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(numbers(list), (QStringList{u"01"_s, u"02"_s, u"03"_s}));
  EXPECT_EQ(context().file.CurTikNum, u"000002"_s);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
  list->makeCurrent(rowOf(list, u"03"_s));
  const QPoint cell = list->DBGridIndex->visualRect(list->DataIndex->index(list->currentRow(), 0)).center();
  QTest::mouseClick(list->DBGridIndex->viewport(), Qt::LeftButton, {}, cell);
  QTest::mouseDClick(list->DBGridIndex->viewport(), Qt::LeftButton, {}, cell);
  settle();
  EXPECT_TRUE(closed(list));
  EXPECT_EQ(form->MyMaskEdBox(0)->displayText(), u"03"_s);
  EXPECT_EQ(form->MyText(0)->text(), u"אבו"_s);
  EXPECT_EQ(form->LabelAction->text(), u"עדכון חייב"_s);
  EXPECT_EQ(form->LabelStatus->text(), u"קיים"_s);
}

TEST_F(ListsTest, AnEmptyCreditorListChoosesNothingAndEscClosesIt) {
  QPointer<FormZocim> form = formInstance<FormZocim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  form->MyText(0)->setText(u"טרם נשמר"_s);
  context().file.CurTikNum = u"000002"_s;
  form->OpenPartyList();
  EXPECT_EQ(context().file.CurTikNum, u"000002"_s);
  QPointer<FormZocimInTik> list = loadedForm<FormZocimInTik>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->DataIndex->rowCount(), 0);
  list->CmdOk->click();
  EXPECT_TRUE(list->isVisible());
  QTest::keyClick(list->DBGridIndex, Qt::Key_Escape);
  settle();
  EXPECT_TRUE(closed(list));
  EXPECT_EQ(form->MyText(0)->text(), u"טרם נשמר"_s);
}

TEST_F(ListsTest, ThePostalListFillsTheCityAndSevenDigitCode) {
  test::makeDatabase(
      context().paths.KontTvMdbPath,
      {u"CREATE TABLE MHIR_MSIRA (TABLE_NUM TEXT, ISHUV TEXT, MIKOD1 TEXT)"_s,
       u"INSERT INTO MHIR_MSIRA VALUES ('0031', 'אילת', '88000'), ('0031', 'בית שאן', '10900'), "
       "('0031', 'חיפה', '31000')"_s});
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  form->MyMaskEdBox(2)->setFocus();
  settle();
  form->MyText(4)->setText(u"בי"_s);
  QTest::keyClick(form->MyMaskEdBox(2), Qt::Key_F2);
  EXPECT_TRUE(InPick(form));
  QPointer<FormMikudList> list = loadedForm<FormMikudList>();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->TextFind->text(), u"בי"_s);
  EXPECT_EQ(list->currentRow(), 1);
  list->TextFind->setText(u"ח"_s);
  EXPECT_EQ(list->currentRow(), 2);
  list->Choose();
  settle();
  EXPECT_TRUE(closed(list));
  EXPECT_EQ(form->MyMaskEdBox(2)->displayText(), u"0031000"_s);
  EXPECT_EQ(form->MyText(4)->text(), u"חיפה"_s);
  EXPECT_EQ(QApplication::focusWidget(), form->MyMaskEdBox(2));
  EXPECT_FALSE(InPick(form));
}

// A locality whose name is longer than the city box takes as typed, chosen in the postal list of a
// new debtor or creditor: OK stores it whole in the CITY column of 20, never cut to the box's 15.
TEST_F(ListsTest, ALongLocalityChosenInThePostalListIsStoredWhole) {
  const QString city = u"מודיעין-מכבים-רעות"_s;
  test::makeDatabase(context().paths.KontTvMdbPath,
                     {u"CREATE TABLE MHIR_MSIRA (TABLE_NUM TEXT, ISHUV TEXT, MIKOD1 TEXT)"_s,
                      u"INSERT INTO MHIR_MSIRA VALUES ('0031', 'חיפה', '3100000'), "
                      "('0031', 'מודיעין-מכבים-רעות', '7170000')"_s});
  struct Case {
    const char* name;
    QString table;
    std::function<PartyEntryForm*()> window;
  } cases[] = {{"debtor", u"HIAVIM"_s, [] { return formInstance<FormHiavim>(); }},
               {"creditor", u"ZOCIM"_s, [] { return formInstance<FormZocim>(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<PartyEntryForm> form = c.window();
    form->OpenForNewParty(nullptr);
    showActive(form);
    test::typeOver(form->MyText(0), u"חדש"_s);
    test::typeOver(form->MyText(4), u"מוד"_s);
    form->MyMaskEdBox(2)->setFocus();
    settle();
    QTest::keyClick(form->MyMaskEdBox(2), Qt::Key_F2);
    QPointer<FormMikudList> list = loadedForm<FormMikudList>();
    ASSERT_NE(list, nullptr);
    QTest::keyClick(list->DBGridMikud, Qt::Key_Return);
    settle();
    EXPECT_EQ(form->MyText(4)->text(), city);
    answer_ = MsgNo;
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(column(u"SELECT CITY, MIKUD FROM %1 WHERE LNAME = 'חדש'"_s.arg(c.table)),
              QStringList{city + u"|7170000"_s});
  }
}

// Sorted by postal code, a name typed in the search still finds that locality: Enter, Enter
// fills the address with it, not with the first city in code order whose name sorts after it.
TEST_F(ListsTest, ThePostalListSortedByCodeFindsTheLocalityTyped) {
  QPointer<FormHiavim> form;
  QPointer<FormMikudList> list = openPostalList(
      u"('0031', 'חיפה', '31000'), ('0031', 'אילת', '88000'), ('0031', 'בית שאן', '10900'), "
      "('0031', 'ג''לג''וליה', '4585000')"_s,
      form);
  ASSERT_NE(list, nullptr);
  settle();
  list->ComboSort->setCurrentIndex(0);
  emit list->ComboSort->activated(0);  // "מיקוד"
  list->TextFind->setFocus();
  list->TextFind->insert(u"ג"_s);  // typed: each change looks the name up
  QTest::keyClick(list->TextFind, Qt::Key_Return);
  QTest::keyClick(list->DBGridMikud, Qt::Key_Return);
  settle();
  EXPECT_TRUE(closed(list));
  EXPECT_EQ(form->MyText(4)->text(), u"ג'לג'וליה"_s);
  EXPECT_EQ(form->MyMaskEdBox(2)->displayText(), u"4585000"_s);
}

// A locality chosen from the list whose row has no postal code (none, or zeros as the code table
// file writes an empty number): the code typed for another locality no longer belongs to the
// address and is emptied; the same locality keeps its code.
TEST_F(ListsTest, APostalListRowWithoutACodeEmptiesTheCodeOfAnotherCity) {
  test::makeDatabase(context().paths.KontTvMdbPath,
                     {u"CREATE TABLE MHIR_MSIRA (TABLE_NUM TEXT, ISHUV TEXT, MIKOD1 TEXT)"_s,
                      u"INSERT INTO MHIR_MSIRA VALUES ('0031', 'אילת', NULL), ('0031', 'חיפה', ''), "
                      "('0031', 'טבריה', '14100'), ('0031', 'מצפה', '00000')"_s});
  QPointer<FormHiavim> form = formInstance<FormHiavim>();
  form->OpenForNewParty(nullptr);
  showActive(form);
  const struct {
    QString typedCity, typedCode, chosen, code;
  } cases[] = {
      {u"טבריה"_s, u"1410000"_s, u"חיפה"_s, u""_s},          // another city, empty code
      {u"טבריה"_s, u"1410000"_s, u"אילת"_s, u""_s},          // another city, no code at all
      {u"טבריה"_s, u"1410000"_s, u"מצפה"_s, u""_s},          // another city, a code of zeros
      {u"מצפה"_s, u"8050000"_s, u"מצפה"_s, u"8050000"_s},    // zeros keep the same city's code
      {u"חיפה"_s, u"3303113"_s, u"חיפה"_s, u"3303113"_s},    // the same city keeps its street code
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen.toStdString());
    form->MyText(4)->setText(c.typedCity);
    form->MyMaskEdBox(2)->setBoxText(c.typedCode);
    form->MyMaskEdBox(2)->setFocus();
    settle();
    QTest::keyClick(form->MyMaskEdBox(2), Qt::Key_F2);
    QPointer<FormMikudList> list = loadedForm<FormMikudList>();
    ASSERT_NE(list, nullptr);
    list->TextFind->setText(c.chosen);
    list->Choose();
    settle();
    EXPECT_EQ(form->MyText(4)->text(), c.chosen);
    EXPECT_EQ(form->MyMaskEdBox(2)->boxText().trimmed(), c.code);
  }
}

}  // namespace
}  // namespace gvia
