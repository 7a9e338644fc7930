#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <vector>

#include "FinanceWindowTest.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "core/context/AppContext.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/ui/FormInstance.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/MsgBox.h"
#include "files/ui/FileLinks.h"
#include "finance/ui/FormKranot.h"
#include "finance/ui/FormPskDin.h"
#include "revaluation/FileDebt.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// An ordinary file (type 02) of an office whose lists of kinds and bank tables lack codes its
// older principals hold, and whose older judgments keep a court file number as text.
class KeptStoredValuesTest : public test::FinanceWindowTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    context().file.CurTikNum = u"000001"_s;
    context().file.CurSogTik = u"02"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000001', '02')"_s);
    context().login.WorkDate = QDate(2025, 6, 1);
    Database::open(mainDb()).exec(u"UPDATE KVOIEM SET Maam = 17"_s);
    mainSql(u"DELETE FROM SOGKEREN"_s);
    mainSql(u"DELETE FROM TAVLATBANK"_s);
    mainSql(u"INSERT INTO SOGKEREN (CODE, NAME, Hatakh) VALUES ('00', 'אפס', 'Z'), ('01', 'קרן', 'A'),"
            " ('02', 'הוצאות', 'B'), ('03', 'שכ\"ט', 'C')"_s);
    mainSql(u"INSERT INTO TAVLATBANK (CODE, NAME) VALUES ('01', 'לאומי'), ('02', 'הפועלים')"_s);
    setMsgInterceptor([this](const MsgRequest& r) {
      shown_.push_back(r);
      return MsgYes;
    });
  }
  QStringList rows(const QString& columns) {
    return rows(columns, u"KRANOT WHERE TIKNUM = '000001' ORDER BY NUMINTIK"_s);
  }
  QStringList rows(const QString& columns, const QString& from) {
    return storedRows(u"SELECT %1 FROM %2"_s.arg(columns, from));
  }
  QString lastPrompt() const { return shown_.empty() ? QString() : shown_.back().prompt; }
  // The principal window, active, for file 000001.
  QPointer<FormKranot> open() {
    QPointer<FormKranot> form = formInstance<FormKranot>();
    form->OpenForNew(nullptr, u"02 - פס\"ד"_s);
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    return form;
  }
  // A principal's number typed over the box and left by Tab: the window shows that principal.
  static void show(FormKranot* form, const QString& number) {
    QTest::mouseClick(form->MaskEdBoxKranot(0), Qt::LeftButton);
    form->MaskEdBoxKranot(0)->selectAll();
    QTest::keyClicks(form->MaskEdBoxKranot(0), number);
    QTest::keyClick(form->MaskEdBoxKranot(0), Qt::Key_Tab);
    settle();
  }
  // A remark typed and OK clicked.
  static void remarkAndOk(FormKranot* form) {
    test::typeOver(form->MyText(0), u"נבדק"_s);
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
  }

  std::vector<MsgRequest> shown_;
};

// Principal 01 an attorney fee of 1,000.00 (kind 03, VAT added by the card), principal 02 a debt
// of 20,000.00 of a kind the list lacks. Shown after 01 and saved with a remark, 02 keeps its
// kind: the card still counts 20,000.00 as principal and 1,170.00 as attorney fees.
TEST_F(KeptStoredValuesTest, APrincipalOfAKindTheListLacksKeepsItsKindThroughAnUpdate) {
  struct Case {
    const char* name;
    QVariant kind;
    QString shown;  // the kind list's text for it
  } cases[] = {{"no kind", QVariant(), QString()},
               {"an empty kind", u""_s, QString()},
               {"kind 00, left out of the list", u"00"_s, u"00-(סוג שאינו ברשימה)"_s},
               {"a code of an older edition", u"7"_s, u"7-(סוג שאינו ברשימה)"_s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM KRANOT"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, Hatakh, TARKEREN, SCHOM, SHITATHISHOV, REM) VALUES"
            " ('000001', '01', '03', 'C', '2024-01-01', 1000, 0, ''),"
            " ('000001', '02', ?, 'X', '2024-01-01', 20000, 0, '')"_s,
            {c.kind});
    const FileDebt before = ReadFileDebt(mainDb(), u"000001"_s, u"02"_s, false);
    ASSERT_EQ(before.principal.Debt.Nominal, 20000.0);
    ASSERT_EQ(before.Fees(false), 1170.0);

    QPointer<FormKranot> form = open();
    show(form, u"01"_s);
    ASSERT_EQ(form->ComboSogKeren->currentText(), u"03 - שכ\"ט"_s);
    show(form, u"02"_s);
    ASSERT_EQ(form->mode(), u"Update"_s);
    EXPECT_EQ(form->ComboSogKeren->currentText(), c.shown);
    remarkAndOk(form);
    EXPECT_EQ(lastPrompt(), u"עדכון הקרן התבצעה בהצלחה!!"_s);
    EXPECT_EQ(rows(u"NUMINTIK, SOGKRN, Hatakh, SCHOM, REM"_s),
              (QStringList{u"01|03|C|1000|"_s,
                           u"02|%1|X|20000|נבדק"_s.arg(c.kind.isNull() ? u"<null>"_s : c.kind.toString())}));
    const FileDebt after = ReadFileDebt(mainDb(), u"000001"_s, u"02"_s, false);
    EXPECT_EQ(after.principal.Debt.Nominal, 20000.0);
    EXPECT_EQ(after.Fees(false), 1170.0);
    if (form) form->close();
    settle();
  }

  // A kind chosen from the list is stored, with its class.
  QPointer<FormKranot> form = open();
  show(form, u"02"_s);
  form->ComboSogKeren->setFocus();
  QTest::keyClick(form->ComboSogKeren, Qt::Key_Home);
  ASSERT_EQ(form->ComboSogKeren->currentText(), u"01 - קרן"_s);
  remarkAndOk(form);
  EXPECT_EQ(rows(u"NUMINTIK, SOGKRN, Hatakh"_s), (QStringList{u"01|03|C"_s, u"02|01|A"_s}));
}

// Principal 01 on bank table 01, principal 02 of 20,000.00 on a table whose code is not two
// characters (older data). Shown after 01 and saved with a remark, 02 keeps its table, and its
// sum revalued on the card stays as it was (table 01 would make it grow).
TEST_F(KeptStoredValuesTest, APrincipalOfATableCodeOfAnyLengthKeepsItsTableThroughAnUpdate) {
  mainSql(u"INSERT INTO TAVLATBANK_AHOZIM (TABLE_NUM, FROM_DT, TO_DT, AHOZ_RIBIT) VALUES"
          " ('01', '2020-01-01', '2025-12-31', 6)"_s);
  for (const QString& table : {u"1"_s, u"00127"_s}) {
    SCOPED_TRACE(table.toStdString());
    mainSql(u"DELETE FROM KRANOT"_s);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SOGKRN, TARKEREN, SCHOM, SHITATHISHOV, JoinMonths, TAVLARIB,"
            " REM) VALUES ('000001', '01', '01', '2024-01-01', 1000, 2, '1', '01', ''),"
            " ('000001', '02', '01', '2021-01-01', 20000, 2, '1', ?, '')"_s,
            {table});
    const double before = ReadFileDebt(mainDb(), u"000001"_s, u"02"_s, true).principal.Debt.Today;

    QPointer<FormKranot> form = open();
    show(form, u"01"_s);
    ASSERT_EQ(form->ComboTvlatBank->currentText(), u"01-לאומי"_s);
    show(form, u"02"_s);
    EXPECT_EQ(form->ComboTvlatBank->currentText(), table + u"-(טבלה שאינה קיימת)"_s);
    remarkAndOk(form);
    EXPECT_EQ(lastPrompt(), u"עדכון הקרן התבצעה בהצלחה!!"_s);
    EXPECT_EQ(rows(u"NUMINTIK, TAVLARIB, REM"_s), (QStringList{u"01|01|"_s, u"02|%1|נבדק"_s.arg(table)}));
    EXPECT_EQ(ReadFileDebt(mainDb(), u"000001"_s, u"02"_s, true).principal.Debt.Today, before);
    if (form) form->close();
    settle();
  }

  // Stored without a table, the principal of the bank-table method shows none, and OK asks for
  // one rather than revalue it by the first table.
  mainSql(u"UPDATE KRANOT SET TAVLARIB = NULL, REM = '' WHERE NUMINTIK = '02'"_s);
  QPointer<FormKranot> form = open();
  show(form, u"01"_s);
  show(form, u"02"_s);
  EXPECT_EQ(form->ComboTvlatBank->currentText(), QString());
  shown_.clear();
  remarkAndOk(form);
  EXPECT_TRUE(lastPrompt().contains(u"יש לבחור טבלת בנק"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(rows(u"NUMINTIK, TAVLARIB, REM"_s), (QStringList{u"01|01|"_s, u"02|<null>|"_s}));
}

// A court file number an import kept as text (the first six characters of a dashed number)
// shows in the judgment window by the number it begins with, as the letters print it, and an OK
// stores that number: never 0.
TEST_F(KeptStoredValuesTest, TheJudgmentWindowShowsAndKeepsACourtFileNumberKeptAsText) {
  struct Case {
    QVariant stored;
    QString shown;
  } cases[] = {{u"12345-"_s, u"12345"_s}, {u"1234-0"_s, u"1234"_s}, {12345.0, u"12345"_s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.toString().toStdString());
    mainSql(u"DELETE FROM PSKDIN"_s);
    mainSql(u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK, IKUL_ZMANI)"
            " VALUES ('000001', '05', ?, '06', '2012', '2013-02-01', 1, 0)"_s,
            {c.stored});
    QPointer<FormPskDin> form = formInstance<FormPskDin>();
    form->OpenForFile(nullptr, u"02"_s);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    EXPECT_EQ(form->TextTikBetMish->text(), c.shown);
    // The office tabs through the court file's number and clicks OK.
    QTest::mouseClick(form->TextTikBetMish, Qt::LeftButton);
    QTest::keyClick(form->TextTikBetMish, Qt::Key_Tab);
    settle();
    QTest::mouseClick(form->CmdOk, Qt::LeftButton);
    settle();
    EXPECT_EQ(rows(u"TIKBITMISH, typeof(TIKBITMISH), Month, Year"_s, u"PSKDIN"_s),
              QStringList{u"%1|real|06|2012"_s.arg(c.shown)})
        << lastPrompt().toStdString();
    if (form) form->close();
    settle();
  }
}

// The court file's number typed whole ("54321-07-13", as a dashed court file is written and the
// Zimrak import splits it) is refused at OK, never stored by its leading number with its month
// and year thrown away; the judgment stays as it was.
TEST_F(KeptStoredValuesTest, ACourtFileNumberTypedWithItsMonthAndYearIsRefusedNotCut) {
  mainSql(u"INSERT INTO PSKDIN (TikNum, SOGBITMISHPT, TIKBITMISH, Month, Year, TARPSK, CODEPSK, IKUL_ZMANI)"
          " VALUES ('000001', '05', 12345, '06', '2012', '2013-02-01', 1, 0)"_s);
  QPointer<FormPskDin> form = formInstance<FormPskDin>();
  form->OpenForFile(nullptr, u"02"_s);
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form));
  settle();
  QTest::mouseClick(form->TextTikBetMish, Qt::LeftButton);
  form->TextTikBetMish->selectAll();
  QTest::keyClicks(form->TextTikBetMish, u"54321-07-13"_s);
  QTest::keyClick(form->TextTikBetMish, Qt::Key_Tab);
  settle();
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_TRUE(lastPrompt().contains(u"\"54321-07-13\" אינו מספר"_s)) << lastPrompt().toStdString();
  EXPECT_EQ(rows(u"TIKBITMISH, Month, Year"_s, u"PSKDIN"_s), QStringList{u"12345|06|2012"_s});
  // The number alone, its month and year in their boxes, is stored.
  form->TextTikBetMish->setText(u"54321"_s);
  form->MyMaskEdBox(4)->setBoxText(u"07"_s);
  form->MyMaskEdBox(2)->setBoxText(u"2013"_s);
  QTest::mouseClick(form->CmdOk, Qt::LeftButton);
  settle();
  EXPECT_EQ(rows(u"TIKBITMISH, Month, Year"_s, u"PSKDIN"_s), QStringList{u"54321|07|2013"_s})
      << lastPrompt().toStdString();
  if (form) form->close();
  settle();
}

}  // namespace
}  // namespace gvia
