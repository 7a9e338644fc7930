#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

#include "../BankLines.h"
#include "FormTest.h"
#include "TestSupport.h"
#include "bank/leumi/BankMessageFile.h"
#include "bank/leumi/SwitchToBank.h"
#include "bank/leumi/ui/BankWindows.h"
#include "bank/leumi/ui/FormAdvBankRecv.h"
#include "bank/leumi/ui/FormBankQuery.h"
#include "bank/leumi/ui/FormBankTiks.h"
#include "bank/leumi/ui/FormSogTikBank.h"
#include "core/data/DataAccess.h"
#include "core/ui/MaskEdBox.h"
#include "core/ui/RecordsetModel.h"
#include "files/ui/FileLinks.h"
#include "shell/BankSetup.h"

namespace gvia::test {
namespace {

using namespace Qt::StringLiterals;

QStringList rows(const QString& db, const QString& sql) {
  QStringList out;
  const Recordset rs = OpenQuery(db, sql);
  for (const QVariantList& row : rs.rows()) {
    QStringList cells;
    for (const QVariant& v : row) cells << (v.isNull() ? u"null"_s : v.toString());
    out << cells.join(u'|');
  }
  return out;
}

// Lets the one-millisecond timers of the windows fire.
void settle() {
  EXPECT_TRUE(test::waitForTimers());
  QCoreApplication::processEvents();
}

class FormAdvBankRecvTest : public FormTest<OfficeTest, FormAdvBankRecv> {};

// The bank's message and the header's details are the bank's text: markup in them is shown as
// written, never taken as formatting (nor as a picture to be fetched).
TEST_F(FormAdvBankRecvTest, TheBanksTextsAreShownAsWritten) {
  open();
  const QString markup = u"<b>דחוף</b>"_s;
  form_->LabelFile->setText(writeBankFile(
      path(u"in.txt"_s), {bankHeader(), bankNewFile("1234567", "001"), bankMessage("1234567", "001", "007", markup),
                          bankTrailer()}));
  form_->CmdGet->click();
  ASSERT_EQ(shown_.back().prompt, u"הקובץ נקלט בהצלחה!"_s);
  ASSERT_EQ(form_->DataHodaot->rowCount(), 1);
  const auto asRichText = [](const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
  };
  EXPECT_TRUE(Qt::mightBeRichText(form_->LabelHodaa->text())) << form_->LabelHodaa->text().toStdString();
  EXPECT_FALSE(asRichText(form_->LabelHodaa));
  for (int i = 0; i < 9; ++i) {
    form_->LabelInform[i]->setText(markup);
    EXPECT_FALSE(asRichText(form_->LabelInform[i])) << i;
  }
}

// A line of a kind the message file's layout does not have is not filed: the reception names it
// instead of saying all went well. Blank lines and the DOS end-of-file mark are no records.
TEST_F(FormAdvBankRecvTest, LinesOfAnUnknownKindAreNamedNotPassedOverInSilence) {
  open();
  const QString file = writeBankFile(path(u"in.txt"_s), {bankHeader(), BankLine("77").put(3, "1234567"),
                                                          bankNewFile("1234567", "001"), BankLine("  "),
                                                          BankLine("5").put(2, " "), bankTrailer()});
  QFile append(file);
  ASSERT_TRUE(append.open(QIODevice::Append));
  append.write("\x1a");
  append.close();
  form_->LabelFile->setText(file);
  form_->CmdGet->click();
  EXPECT_EQ(shown_.back().prompt,
            u"הקובץ נקלט, אך 2 שורות מסוג שאינו מוכר לא נקלטו:\nשורה 2 (סוג \"77\")\nשורה 5 (סוג \"5 \")"_s);
  EXPECT_EQ(Database::open(context().paths.AdvBankMdbPath).scalar(u"SELECT count(*) FROM BANK_11"_s).toInt(), 1);
}

// A bank file with a value its field cannot take waits whole, named with its line, field and
// value; the sound bank file beside it is taken in.
TEST_F(FormAdvBankRecvTest, ABankFileWithABadValueIsNamedAndTheOthersAreTakenIn) {
  open();
  form_->LabelFile->setText(writeBankFile(
      path(u"in.txt"_s), {bankHeader(), bankNewFile("1234567", "001"), bankDebt("1234567", "001", "20250115", "0000000100.00"),
                          bankNewFile("7654321", "002"), bankDebt("7654321", "002", "20250231", "0000000200.00"),
                          bankTrailer()}));
  form_->CmdGet->click();
  EXPECT_EQ(shown_.back().prompt,
            u"הקובץ נקלט, אך 2 שורות לא נקלטו בשל ערכים לא תקינים (יש לבקש מהבנק לשלוח אותן שוב):\n"
            u"תיק הבנק 7654321 סידורי 002 לא נקלט: שורה 5: ערך לא תקין בשדה TAR_HOV: \"20250231\" "
            u"(שורות התיק שלא נקלטו: 4, 5)"_s);
  EXPECT_EQ(rows(context().paths.AdvBankMdbPath, u"SELECT NUMTIK FROM BANK_11"_s), QStringList{u"1234567"_s});
}

TEST_F(FormAdvBankRecvTest, ReceivesAFileAndMarksTheMessagesTheUserIsOn) {
  open();
  // Nothing received yet: the labels stay empty and the query button does nothing.
  EXPECT_EQ(form_->LabelInform[0]->text(), QString());
  form_->CmdQuery->click();
  EXPECT_EQ(loadedForm<FormBankQuery>(), nullptr);

  form_->CmdGet->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.back().prompt, u"לא בחרת בשום קובץ! נסה שוב."_s);

  form_->LabelFile->setText(writeBankFile(
      path(u"in.txt"_s), {bankHeader(), bankNewFile("1234567", "001"), bankMessage("1234567", "001", "007", u"ראשונה"_s),
                          bankMessage("7654321", "002", "008", u"שניה"_s), bankTrailer()}));
  form_->CmdGet->click();
  EXPECT_EQ(shown_.back().prompt, u"הקובץ נקלט בהצלחה!"_s);
  EXPECT_FALSE(form_->ProgressBar1->isVisible());
  const QStringList expected{u"10"_s, u"02"_s, u"00001234"_s, u"בנק לאומי (סניף 12)"_s, u"05/03/2026"_s,
                             u"14:35"_s, QString(), u"000000009"_s, u"00001"_s};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(form_->LabelInform[i]->text(), expected.at(i)) << i;
  ASSERT_EQ(form_->DataHodaot->rowCount(), 2);
  EXPECT_EQ(form_->currentRow(), 0);
  EXPECT_EQ(form_->LabelHodaa->text(), u"ראשונה"_s);

  // Moving to the second message marks it checked; the first, never clicked, stays unchecked.
  form_->DBGridHodaot->setCurrentIndex(form_->DataHodaot->index(1, 0));
  settle();
  const QString bank = context().paths.AdvBankMdbPath;
  EXPECT_EQ(rows(bank, u"SELECT HODA, NIVDAK FROM BANK_51 ORDER BY rowid"_s),
            (QStringList{u"ראשונה|0"_s, u"שניה|1"_s}));
  EXPECT_EQ(form_->currentRow(), 1);
  EXPECT_EQ(form_->DataHodaot->data(form_->DataHodaot->index(1, 0)).toString(), u"כן"_s);

  // A file refused for its header says which line and changes nothing shown or stored.
  const QStringList before = rows(bank, u"SELECT * FROM BANK_51"_s);
  form_->LabelFile->setText(writeBankFile(
      path(u"bad.txt"_s), {bankMessage("1234567", "001", "009", u"חדשה"_s), bankHeader("20260401", "2575"),
                           bankDebt("1234567", "001", "20250115", "0000000123.45")}));
  form_->CmdGet->click();
  EXPECT_TRUE(shown_.back().prompt.contains(u"שורה 2"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(rows(bank, u"SELECT * FROM BANK_51"_s), before);
  EXPECT_EQ(form_->LabelInform[4]->text(), u"05/03/2026"_s);

  // The file received picked again is refused, named, and stores nothing again.
  form_->LabelFile->setText(path(u"in.txt"_s));
  form_->CmdGet->click();
  EXPECT_TRUE(shown_.back().prompt.contains(u"כבר נקלט"_s)) << shown_.back().prompt.toStdString();
  EXPECT_EQ(rows(bank, u"SELECT * FROM BANK_51"_s), before);

  // The query opens on the current message's bank file.
  form_->CmdQuery->click();
  FormBankQuery* query = loadedForm<FormBankQuery>();
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->LabelTikNum->text(), u"7654321"_s);
  EXPECT_EQ(query->LabelTikSidori->text(), u"002"_s);
  EXPECT_EQ(query->DataHodaot->rowCount(), 1);
  EXPECT_EQ(query->LabelTikPnemi->text(), u"0"_s);
  query->LabelTikPnemi_Click();  // the register is empty: nothing happens
  delete query;
}

class FormBankTiksTest : public FormTest<OfficeTest, FormBankTiks> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    context().office.CurAodNum = u"000012"_s;
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000123', '02')"_s);
    BankReceptionState state;
    ReceiveBankMessageFile(
        context().paths.AdvBankMdbPath,
        writeBankFile(path(u"in.txt"_s),
                      {bankHeader(), bankNewFile("3333333", "001"), bankNewFile("1111111", "001"),
                       bankDebtor("1111111", "001", "01", "2", u"לוי"_s),
                       bankDebt("1111111", "001", "20250115", "0000001234.56"), bankNewFile("2222222", "001")}),
        state);
  }
  void TearDown() override {
    delete loadedForm<FormBankQuery>();
    FormTest::TearDown();
  }
};

TEST_F(FormBankTiksTest, TransfersAndShowsTheLinkOfTheCurrentBankFile) {
  open();
  settle();
  ASSERT_EQ(form_->DataTikim->rowCount(), 3);
  EXPECT_EQ(form_->DataTikim->recordsetAt(0).text(u"NUMTIK"_s), u"1111111"_s);
  EXPECT_EQ(form_->LabelTikPnemi->text(), u"0"_s);
  form_->Toolbar1_ButtonClick(u"QeuryGvia"_s);
  EXPECT_EQ(shown_.back().prompt, u"לתיק בנק זה לא קיים תיק פנימי, תדאג להעביר אותו !"_s);

  form_->Toolbar1_ButtonClick(u"Transfare"_s);
  settle();
  EXPECT_EQ(shown_.back().prompt, u"הועברו 1 בהצלחה לפנימית!"_s);
  EXPECT_EQ(shown_.back().title, u"העברת תיק"_s);
  EXPECT_EQ(form_->LabelTikPnemi->text(), u"000124"_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT SCHOM FROM KRANOT_TVEA WHERE TIKNUM = '000124'"_s), QStringList{u"1234.56"_s});

  // All of them: the one transferred before asks its question, answered No.
  answer_ = MsgNo;
  shown_.clear();
  form_->Toolbar1_ButtonClick(u"AllTiks"_s);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_.front().title, u"שכתוב תיק"_s);
  EXPECT_TRUE(shown_.front().prompt.contains(u"(000124)"_s));
  EXPECT_EQ(shown_.back().prompt, u"הועברו 2 בהצלחה לפנימית!"_s);
  EXPECT_EQ(shown_.back().title, u"העברת תיקים"_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKNUM || '=' || NUMTIK FROM BANK_11 ORDER BY TIKNUM"_s),
            (QStringList{u"000124=1111111"_s, u"000125=2222222"_s, u"000126=3333333"_s}));

  // Enter on the second row opens its query with the link the index found.
  form_->DBGridTikim->setCurrentIndex(form_->DataTikim->index(1, 0));
  QTest::keyClick(form_->DBGridTikim, Qt::Key_Return);
  FormBankQuery* query = loadedForm<FormBankQuery>();
  ASSERT_NE(query, nullptr);
  EXPECT_EQ(query->LabelTikNum->text(), u"2222222"_s);
  EXPECT_EQ(query->LabelTikPnemi->text(), u"000125"_s);
}

// A transferred file is the office's lawyer's, whatever file the office last chose (its lawyer
// is the program's current one): a new office's one lawyer, numbered 000001 by the lawyers
// window, never the licence of the settings as a lawyer number. A transfer again, answered Yes,
// keeps the lawyer the office gave the file since.
TEST_F(FormBankTiksTest, ATransferredFileIsTheOfficesLawyersAndKeepsTheOneTheOfficeGaveIt) {
  mainSql(u"DELETE FROM INFORM"_s);
  mainSql(u"INSERT INTO INFORM (Lisence) VALUES ('54321')"_s);
  mainSql(u"DELETE FROM ADVOCATE"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME, FNAME) VALUES ('000001', 'לוי', 'דנה')"_s);
  context().office.CurAodNum = u"000044"_s;  // as the file search sets it for the file chosen
  open();
  settle();
  ASSERT_EQ(form_->DataTikim->recordsetAt(0).text(u"NUMTIK"_s), u"1111111"_s);
  form_->Toolbar1_ButtonClick(u"Transfare"_s);
  settle();
  ASSERT_EQ(shown_.back().prompt, u"הועברו 1 בהצלחה לפנימית!"_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT AodNum FROM TIKIM WHERE TikNum = '000124'"_s), QStringList{u"000001"_s});

  mainSql(u"UPDATE TIKIM SET AodNum = '000007' WHERE TikNum = '000124'"_s);
  answer_ = MsgYes;
  form_->DBGridTikim->setCurrentIndex(form_->DataTikim->index(0, 0));
  form_->Toolbar1_ButtonClick(u"Transfare"_s);
  settle();
  ASSERT_EQ(shown_.back().prompt, u"הועברו 1 בהצלחה לפנימית!"_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT AodNum FROM TIKIM WHERE TikNum = '000124'"_s), QStringList{u"000007"_s});
  EXPECT_EQ(context().office.CurAodNum, u"000044"_s);
}

// A bank file gone from the received files (taken out at another station) is not transferred:
// the office is told why, and no count of files transferred follows.
TEST_F(FormBankTiksTest, ACurrentBankFileThatFailsClaimsNoTransfer) {
  open();
  settle();
  ASSERT_EQ(form_->DataTikim->recordsetAt(0).text(u"NUMTIK"_s), u"1111111"_s);
  Database::open(context().paths.AdvBankMdbPath).exec(u"DELETE FROM BANK_11 WHERE NUMTIK = '1111111'"_s);
  shown_.clear();
  form_->Toolbar1_ButtonClick(u"Transfare"_s);
  settle();
  ASSERT_EQ(shown_.size(), 1u) << shown_.back().prompt.toStdString();
  EXPECT_EQ(shown_.front().prompt, u"תיק הבנק 1111111/001 אינו בקבצים שנקלטו מהבנק."_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT count(*) FROM TIKIM"_s), QStringList{u"1"_s});

  // All of them, another one gone meanwhile: the others go on, and the run is not told as a
  // success.
  ASSERT_EQ(form_->DataTikim->rowCount(), 2);
  Database::open(context().paths.AdvBankMdbPath).exec(u"DELETE FROM BANK_11 WHERE NUMTIK = '2222222'"_s);
  shown_.clear();
  form_->Toolbar1_ButtonClick(u"AllTiks"_s);
  settle();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_.front().prompt, u"הועברו 1 תיקים לפנימית, ולא כל התיקים הועברו.\n\nלא הועברו:\n"
                                   u"2222222/001: תיק הבנק 2222222/001 אינו בקבצים שנקלטו מהבנק."_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT count(*) FROM TIKIM"_s), QStringList{u"2"_s});
}

class FormSogTikBankTest : public FormTest<OfficeTest, FormSogTikBank> {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    context().file.CurTikNum = u"000045"_s;
    mainSql(u"INSERT OR IGNORE INTO TIKIM (TikNum, Sog_Tik) VALUES ('000045', '77'), ('000046', '77'), ('000047', '77')"_s);
    context().file.CurSogTik = u"77"_s;
  }
};

TEST_F(FormSogTikBankTest, TheFileRegistersBankStepOpensTheExtraDetails) {
  ConnectBankWindows();
  ASSERT_TRUE(fileLinks().guidedStepReady);
  EXPECT_TRUE(fileLinks().guidedStepReady(u"pskdin"_s));
  fileLinks().openGuidedStep(nullptr, u"pskdin"_s, u"תיק מהבנק"_s, {});
  form_ = loadedForm<FormSogTikBank>();
  ASSERT_NE(form_, nullptr);
  EXPECT_TRUE(form_->isVisible());
  // A file without a tie row opens with zeros; saving creates the row with no procedure (0) and no
  // file kind, as none was chosen.
  EXPECT_EQ(form_->LabelTikNum->text(), u"000045"_s);
  EXPECT_EQ(form_->Text_Box[0]->text(), u"0000000"_s);
  EXPECT_EQ(form_->ComboKodHalikh->currentIndex(), -1);
  EXPECT_EQ(form_->ComboZehoi->currentIndex(), 0);
  EXPECT_FALSE(form_->OptionSogTik[0]->isChecked() || form_->OptionSogTik[1]->isChecked());
  form_->CmdOk->click();
  EXPECT_EQ(shown_.back().prompt, u"נשמר בהצלחה!"_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKNUM, NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, SHITAT_ZEHOI, SOG_TIK, TIKIZRAHI "
                           "FROM BANK_11"_s),
            QStringList{u"000045|0000000|000|0|0|0|null|null"_s});
}

// A procedure or file kind the lists do not name (or none, as the bank may leave it) shows no
// choice, and an OK that changed another box stores it as it was; a choice made is stored.
TEST_F(FormSogTikBankTest, AProcedureOrKindLeftUnchosenIsStoredAsItWas) {
  const struct {
    const char* name;
    QString halikh, sogTik;  // as stored, SQL literals
    int option;              // the kind button clicked, -1 for none
    QString stored;          // HALIKH|TAT_HALIKH|SOG_TIK after OK
  } cases[] = {
      {"none given by the bank", u"NULL"_s, u"NULL"_s, -1, u"null|5|null"_s},
      {"blanks", u"''"_s, u"' '"_s, -1, u"|5| "_s},
      {"values the lists do not name", u"'7'"_s, u"'3'"_s, -1, u"7|5|3"_s},
      {"a kind chosen", u"NULL"_s, u"'3'"_s, 0, u"null|5|1"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM BANK_11"_s);
    mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, SHITAT_ZEHOI, SOG_TIK) "
            "VALUES ('000045', '0012345', '007', %1, 3, '1', %2)"_s.arg(c.halikh, c.sogTik));
    open();
    EXPECT_EQ(form_->ComboKodHalikh->currentIndex(), -1);
    EXPECT_FALSE(form_->OptionSogTik[0]->isChecked() || form_->OptionSogTik[1]->isChecked());
    test::typeOver(form_->Text_Box[2], u"05"_s);
    if (c.option >= 0) QTest::mouseClick(form_->OptionSogTik[c.option], Qt::LeftButton);
    shown_.clear();
    QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt, u"נשמר בהצלחה!"_s);
    EXPECT_EQ(rows(mainDb(), u"SELECT HALIKH, TAT_HALIKH, SOG_TIK FROM BANK_11"_s), QStringList{c.stored});
  }
}

TEST_F(FormSogTikBankTest, ShowsAndStoresTheTieRowsColumns) {
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, SHITAT_ZEHOI, SOG_TIK, TIKIZRAHI, "
          "NAME_NETVA) VALUES ('000045', '12345', '7', '2', 3, '1', '1', '123405', 'כהן')"_s);
  open();
  EXPECT_EQ(form_->Text_Box[0]->text(), u"0012345"_s);
  EXPECT_EQ(form_->Text_Box[1]->text(), u"007"_s);
  EXPECT_EQ(form_->MaskEdBoxTikIzrahi->text(), u"1234/05"_s);
  EXPECT_EQ(form_->ComboKodHalikh->currentText(), u"2 - הוצל\"פ"_s);
  EXPECT_EQ(form_->Text_Box[2]->text(), u"03"_s);
  EXPECT_EQ(form_->ComboZehoi->currentIndex(), 1);
  EXPECT_TRUE(form_->OptionSogTik[0]->isChecked());

  form_->Text_Box[2]->setText(u"x1"_s);
  form_->CmdOk->click();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(rows(mainDb(), u"SELECT TAT_HALIKH FROM BANK_11"_s), QStringList{u"3"_s});

  form_->Text_Box[2]->setText(u"04"_s);
  form_->OptionSogTik[1]->setChecked(true);
  form_->CmdOk->click();
  EXPECT_EQ(rows(mainDb(), u"SELECT NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, SHITAT_ZEHOI, SOG_TIK, TIKIZRAHI, NAME_NETVA "
                           "FROM BANK_11"_s),
            QStringList{u"0012345|007|2|4|1|2|123405|כהן"_s});
}

// A file converted to a bank file carries its civil court file as the bank takes it, the court
// file and the year's last two digits: 123 of 2009 is 012309. The details window shows it as
// 0123/09 and keeps it so when the office saves another box.
TEST_F(FormSogTikBankTest, AConvertedFilesCivilCourtFileKeepsItsYearThroughTheWindow) {
  BuildBankNewTables(mainDb());
  BuildSogTik_Bank_WithKranot(mainDb());
  mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik, MAFTEH) VALUES ('000048', '01', '12345678901')"_s);
  mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000048', '01', 'זוכה')"_s);
  mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME) VALUES ('000048', '01', 'כהן')"_s);
  mainSql(u"INSERT INTO PSKDIN (TikNum, TIKBITMISH, Year) VALUES ('000048', 123, '2009')"_s);
  ASSERT_EQ(ConvertFilesToBank(mainDb(), {u"000048"_s}).converted, 1);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKIZRAHI FROM BANK_11 WHERE TIKNUM = '000048'"_s), QStringList{u"012309"_s});
  context().file.CurTikNum = u"000048"_s;
  open();
  EXPECT_EQ(form_->MaskEdBoxTikIzrahi->text(), u"0123/09"_s);
  form_->Text_Box[2]->setFocus();
  test::typeOver(form_->Text_Box[2], u"05"_s);
  QTest::keyClick(form_->Text_Box[2], Qt::Key_Tab);
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKIZRAHI, TAT_HALIKH FROM BANK_11 WHERE TIKNUM = '000048'"_s),
            QStringList{u"012309|5"_s});
}

// A court file the "####/##" box cannot show whole (an older conversion's "01232009") is kept
// as stored when the office saves another box; typed over, the box's court file is stored.
TEST_F(FormSogTikBankTest, ACourtFileTheBoxCannotSplitIsNeverCut) {
  mainSql(
      u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, TIKIZRAHI) VALUES ('000045', '0012345', '007', '01232009')"_s);
  open();
  form_->Text_Box[2]->setFocus();
  test::typeOver(form_->Text_Box[2], u"05"_s);
  QTest::keyClick(form_->Text_Box[2], Qt::Key_Tab);
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKIZRAHI, TAT_HALIKH FROM BANK_11"_s), QStringList{u"01232009|5"_s});

  open();
  form_->MaskEdBoxTikIzrahi->setFocus();
  test::typeOver(form_->MaskEdBoxTikIzrahi, u"012309"_s);
  QTest::keyClick(form_->MaskEdBoxTikIzrahi, Qt::Key_Tab);
  QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKIZRAHI FROM BANK_11"_s), QStringList{u"012309"_s});
}

// A bank file number and serial held by another internal file are refused, naming both files,
// and nothing of the tie is saved; the window's zeros (no number yet) are no bank file.
TEST_F(FormSogTikBankTest, RefusesABankNumberAnotherFileHolds) {
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000046', '0012345', '007'),"
          " ('000047', '0000000', '000')"_s);
  open();
  form_->Text_Box[0]->setText(u"0012345"_s);
  form_->Text_Box[1]->setText(u"007"_s);
  form_->CmdOk->click();
  EXPECT_TRUE(form_->isVisible());
  ASSERT_FALSE(shown_.empty());
  const QString refusal = shown_.back().prompt;
  EXPECT_TRUE(refusal.contains(u"000046"_s) && refusal.contains(u"000045"_s) && refusal.contains(u"0012345"_s))
      << refusal.toStdString();
  EXPECT_TRUE(rows(mainDb(), u"SELECT TIKNUM FROM BANK_11 WHERE TIKNUM = '000045'"_s).isEmpty());

  // Another serial is another bank file; the zeros of a file without a number clash with nothing.
  form_->Text_Box[1]->setText(u"008"_s);
  form_->CmdOk->click();
  EXPECT_EQ(shown_.back().prompt, u"נשמר בהצלחה!"_s);
  open();
  form_->Text_Box[0]->setText(u"0000000"_s);
  form_->Text_Box[1]->setText(u"000"_s);
  form_->CmdOk->click();
  EXPECT_EQ(shown_.back().prompt, u"נשמר בהצלחה!"_s);
  EXPECT_EQ(rows(mainDb(), u"SELECT TIKNUM, NUMTIK, TIKSIDORI FROM BANK_11 ORDER BY TIKNUM"_s),
            (QStringList{u"000045|0000000|000"_s, u"000046|0012345|007"_s, u"000047|0000000|000"_s}));
}

// The bank file number, its serial and the sub-procedure are numbers the bank's files carry as
// digits: a box holding anything else ("12a4567", a sign) is refused by name, the box gets the
// focus back, and nothing of the tie is stored over the row.
TEST_F(FormSogTikBankTest, RefusesANumberBoxThatIsNotDigits) {
  const QString kStored = u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, TAT_HALIKH, SOG_TIK) "
                          "VALUES ('000045', '0012345', '007', 3, '1')"_s;
  const struct {
    const char* name;
    int box;
    QString typed;
    QString named;  // the box's caption, as the refusal names it
  } cases[] = {
      {"letters in the bank file number", 0, u"12a4567"_s, u"מס' תיק בבנק"_s},
      {"a sign before the bank file number", 0, u"-12345"_s, u"מס' תיק בבנק"_s},
      {"a decimal point in the bank file number", 0, u"123.45"_s, u"מס' תיק בבנק"_s},
      {"a letter in the serial", 1, u"0a7"_s, u"סידורי לתיק"_s},
      {"a negative sub-procedure", 2, u"-1"_s, u"תת הליך"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM BANK_11"_s);
    mainSql(kStored);
    open();
    QLineEdit* box = form_->Text_Box[c.box];
    test::typeOver(box, c.typed);
    ASSERT_EQ(box->text(), c.typed);
    QTest::mouseClick(form_->OptionSogTik[1], Qt::LeftButton);
    shown_.clear();
    QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
    settle();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_TRUE(shown_.front().prompt.contains(c.named) && shown_.front().prompt.contains(u"ספרות"_s))
        << shown_.front().prompt.toStdString();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(rows(mainDb(), u"SELECT NUMTIK, TIKSIDORI, TAT_HALIKH, SOG_TIK FROM BANK_11"_s),
              QStringList{u"0012345|007|3|1"_s});
    form_->close();  // the next case opens the window anew, with nothing typed
  }
}

// The tie row is written only as the window read it: a change made meanwhile at another
// workstation is taken in for the boxes not typed and the typed ones kept for the next OK; a
// column the bank's runs write does not count; a row deleted there, or stored there where the
// window read none, leaves the typed details to be stored by the next OK.
TEST_F(FormSogTikBankTest, ATieRowChangedElsewhereIsTakenInKeepingWhatWasTyped) {
  const QString kStored = u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, SHITAT_ZEHOI, SOG_TIK) "
                          "VALUES ('000045', '12345', '7', '2', 3, '1', '1')"_s;
  const struct {
    const char* name;
    bool storedFirst;
    QString meanwhile;
    QString told;       // in what the first OK says; empty: the first OK saves
    QString afterFirst;  // NUMTIK|TIKSIDORI|TAT_HALIKH|NAME_NETVA of the file's rows after the first OK
    QString afterSecond;
  } cases[] = {
      {"a box not typed changed", true, u"UPDATE BANK_11 SET TIKSIDORI = '9'"_s, u"סידורי לתיק"_s,
       u"12345|9|3|null"_s, u"0012345|009|5|null"_s},
      {"the typed box changed", true, u"UPDATE BANK_11 SET TAT_HALIKH = 8"_s, u"תת הליך"_s, u"12345|7|8|null"_s,
       u"0012345|007|5|null"_s},
      {"a column of the bank's runs changed", true, u"UPDATE BANK_11 SET NAME_NETVA = 'לוי'"_s, {},
       u"0012345|007|5|לוי"_s, {}},
      {"deleted", true, u"DELETE FROM BANK_11"_s, u"נמחקה"_s, {}, u"0012345|007|5|null"_s},
      {"stored where none was read", false, kStored, u"תת הליך"_s, u"12345|7|3|null"_s,
       u"0012345|007|5|null"_s},
  };
  const auto stored = [&] {
    return rows(mainDb(), u"SELECT NUMTIK, TIKSIDORI, TAT_HALIKH, NAME_NETVA FROM BANK_11 WHERE TIKNUM = '000045'"_s);
  };
  const auto asList = [](const QString& row) { return row.isEmpty() ? QStringList{} : QStringList{row}; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM BANK_11"_s);
    if (c.storedFirst) mainSql(kStored);
    open();
    test::typeOver(form_->Text_Box[2], u"05"_s);
    ASSERT_EQ(form_->Text_Box[2]->text(), u"05"_s);
    test::otherStation(mainDb(), c.meanwhile);
    shown_.clear();
    QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
    if (c.told.isEmpty()) {
      EXPECT_EQ(stored(), asList(c.afterFirst));
      ASSERT_FALSE(shown_.empty());
      EXPECT_EQ(shown_.back().prompt, u"נשמר בהצלחה!"_s);
      continue;
    }
    EXPECT_EQ(stored(), asList(c.afterFirst)) << "the first OK wrote";
    ASSERT_FALSE(shown_.empty());
    EXPECT_TRUE(shown_.back().prompt.contains(c.told)) << shown_.back().prompt.toStdString();
    ASSERT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->Text_Box[2]->text(), u"05"_s);
    shown_.clear();
    QTest::mouseClick(form_->CmdOk, Qt::LeftButton);
    ASSERT_FALSE(shown_.empty());
    EXPECT_EQ(shown_.back().prompt, u"נשמר בהצלחה!"_s);
    EXPECT_EQ(stored(), asList(c.afterSecond));
  }
}

}  // namespace
}  // namespace gvia::test
