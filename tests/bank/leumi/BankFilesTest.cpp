#include <functional>

#include "BankLines.h"
#include "TestSupport.h"
#include "bank/leumi/BankFiles.h"
#include "bank/leumi/BankMessageFile.h"
#include "comm/files/KontWorkMode.h"
#include "comm/mail/MailEvents.h"
#include "core/data/DataAccess.h"
#include "core/errors/GviaError.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class BankFilesTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    BuildBankNewTables(mainDb());
    BuildSogTik_Bank_WithKranot(mainDb());
    bank_ = context().paths.AdvBankMdbPath;
    // The register's highest number is 000123; rows out of order.
    mainSql(u"INSERT INTO TIKIM (TikNum, Sog_Tik) VALUES ('000123', '02'), ('000007', '01')"_s);
  }
  void receive(const QList<test::BankLine>& lines) {
    BankReceptionState state;
    ReceiveBankMessageFile(bank_, test::writeBankFile(path(u"in.txt"_s), lines), state);
  }
  QStringList rows(const QString& sql) {
    QStringList out;
    const Recordset rs = OpenQuery(mainDb(), sql);
    for (const QVariantList& row : rs.rows()) {
      QStringList cells;
      for (const QVariant& v : row) cells << (v.isNull() ? u"null"_s : v.toString());
      out << cells.join(u'|');
    }
    return out;
  }
  QString transfer(const QString& number, const QString& serial, bool answer = true) {
    asked_.clear();
    return TransfareTik(mainDb(), bank_, number, serial, u"12"_s, [&](const QString& tik) {
      asked_ << tik;
      return answer;
    });
  }
  QStringList everything() {
    QStringList out;
    for (const char* t : {"TIKIM", "BANK_11", "HIAVIM", "KRANOT_TVEA"})
      out << rows(u"SELECT * FROM %1 ORDER BY rowid"_s.arg(QLatin1StringView(t)));
    return out;
  }
  QString bank_;
  QStringList asked_;
};

TEST_F(BankFilesTest, ATransferMakesABankFileOfTheRegister) {
  receive({test::bankHeader(), test::bankNewFile("1234567", "001"),
           test::bankDebtor("1234567", "001", "3", "1", u"כהן"_s.leftJustified(10) + u"משה"_s),
           test::bankDebtor("1234567", "001", "01", "2", u"לוי"_s, u"שדרות ירושלים"_s.leftJustified(15) + u"120"_s),
           test::bankDebt("1234567", "001", "20250115", "0000001234.56", "5"),
           test::bankDebt("1234567", "001", "20240301", "0000000100.05"), test::bankNewFile("7654321", "002")});

  EXPECT_EQ(transfer(u"1234567"_s, u"001"_s), u"000124"_s);
  EXPECT_TRUE(asked_.isEmpty());
  EXPECT_EQ(rows(u"SELECT Sog_Tik, AodNum, TARKAB, KISHOR, TikHozlp, SOGBITMISH, TIK_BANK, STATUS, LAKOHNUM "
                 "FROM TIKIM WHERE TikNum = '000124'"_s),
            QStringList{u"77|000012|2026-02-01|1234567/001|0000000000|00|1|0|null"_s});
  EXPECT_EQ(rows(u"SELECT TIKNUM, NUMTIK, TIKSIDORI, HALIKH, TAT_HALIKH, RECV_DATE, NAME_NETVA, SCHOM_TVEA, "
                 "SCHOM_HOV, SNIF_CODE, SOG_TIK, TIKIZRAHI FROM BANK_11"_s),
            QStringList{u"000124|1234567|001|1|2|2026-02-01|כהן משה|12345.67|10000|012|1|null"_s});
  // The guarantor keeps its code; names and addresses split without overlap.
  EXPECT_EQ(rows(u"SELECT NUMINTIK, HIAVAREV, LNAME, FNAME, STREET, STNUM, CITY, SCHOM_HAGBALA FROM HIAVIM "
                 "WHERE TIKNUM = '000124' ORDER BY NUMINTIK"_s),
            (QStringList{u"01|2|לוי||שדרות ירושלים|120|חיפה|500.05"_s,
                         u"03|1|כהן|משה|הרצל 12||חיפה|500.05"_s}));
  // Agorot stay agorot.
  EXPECT_EQ(rows(u"SELECT NUMINTIK, SCHOM, TARKEREN, SOGHOV, BANK, SNIF, HISHBON FROM KRANOT_TVEA "
                 "WHERE TIKNUM = '000124' ORDER BY NUMINTIK"_s),
            (QStringList{u"01|1234.56|2025-01-15|5|10|800|123456789"_s, u"02|100.05|2024-03-01|1|10|800|123456789"_s}));

  EXPECT_EQ(transfer(u"7654321"_s, u"002"_s), u"000125"_s);
  EXPECT_EQ(rows(u"SELECT count(*) FROM HIAVIM WHERE TIKNUM = '000125'"_s), QStringList{u"0"_s});
  EXPECT_EQ(LinkedInternalFile(mainDb(), u"7654321"_s, u"002"_s), u"000125"_s);
}

// The reports select active files by SIMON1: a file the transfer makes is active there too.
TEST_F(BankFilesTest, ATransferredBankFileIsActive) {
  receive({test::bankHeader(), test::bankNewFile("1234567", "001")});
  ASSERT_EQ(transfer(u"1234567"_s, u"001"_s), u"000124"_s);
  EXPECT_EQ(rows(u"SELECT SIMON1 FROM TIKIM WHERE TikNum = '000124'"_s), QStringList{u"0"_s});
}

// Keys the office types without their leading zeros: a bank file's number and serial (seven and
// three digits, as the bank sends them) and an identity number of the work list (nine, as the
// Execution Office sends it). Each is stored padded, and one stored unpadded by an older edition
// is still found by the padded key.
TEST_F(BankFilesTest, KeysTypedWithoutTheirZerosAreStoredAndComparedPadded) {
  const Database main = Database::open(mainDb());
  const Database kont = Database::open(context().paths.KontMdbPath);
  mainSql(u"INSERT INTO BANK_11 (TIKNUM, NUMTIK, TIKSIDORI) VALUES ('000007', '765', '2')"_s);
  kontSql(u"INSERT INTO IDLIST (ID) VALUES ('2345678')"_s);
  kontSql(u"INSERT INTO TIK (NUM) VALUES ('0100000011')"_s);
  kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID) VALUES ('0100000011', '01', '002345678')"_s);
  const struct {
    const char* name;
    std::function<QString()> act;
    QString expected;
  } cases[] = {
      {"a bank file number and serial typed in the details window",
       [&] {
         SaveBankTie(mainDb(), u"000123"_s, BankTieDetails{u"4567"_s, u"1"_s, {}, {}, {}, {}, {}, {}});
         return main.scalar(u"SELECT NUMTIK || '/' || TIKSIDORI FROM BANK_11 WHERE TIKNUM = '000123'"_s).toString();
       },
       u"0004567/001"_s},
      {"the index and the transfer find the file tied by an older edition",
       [&] { return LinkedInternalFile(mainDb(), u"0000765"_s, u"002"_s); }, u"000007"_s},
      {"another file cannot be tied to that bank file",
       [&] { return FileTiedToBankNumber(main, u"0000765"_s, u"002"_s, u"000123"_s); }, u"000007"_s},
      {"an identity number typed into the work list",
       [&] {
         SaveWorkListRow(WorkList::IdList, WorkListRow{}, u"12345678"_s);
         return kont.scalar(u"SELECT ID FROM IDLIST WHERE ID LIKE '%12345678'"_s).toString();
       },
       u"012345678"_s},
      {"a file whose main debtor an older edition listed without the zero",
       [&] { return IsTikInIdList(u"0100000011"_s) ? u"listed"_s : u"not listed"_s; }, u"listed"_s},
  };
  for (const auto& c : cases) EXPECT_EQ(c.act(), c.expected) << c.name;
}

TEST_F(BankFilesTest, AnOverwriteKeepsWhatTheOfficeRecordedSince) {
  receive({test::bankHeader(), test::bankNewFile("1234567", "001"), test::bankDebtor("1234567", "001", "01", "1", u"כהן"_s),
           test::bankDebt("1234567", "001", "20250115", "0000001234.56")});
  ASSERT_EQ(transfer(u"1234567"_s, u"001"_s), u"000124"_s);
  // The office's own entries since: the execution-office number, the status, the client and the
  // court (which the status file sends the bank).
  mainSql(u"UPDATE TIKIM SET TikHozlp = '0112345059', STATUS = '3', SIMON1 = '3', LAKOHNUM = '000777', "
          "SOGBITMISH = '05' WHERE TikNum = '000124'"_s);
  mainSql(u"UPDATE BANK_11 SET TIKIZRAHI = '123405' WHERE TIKNUM = '000124'"_s);

  // Sent again with two debtors and no debts.
  receive({test::bankHeader("20260306"), test::bankNewFile("1234567", "001"),
           test::bankDebtor("1234567", "001", "01", "1", u"כהן"_s),
           test::bankDebtor("1234567", "001", "02", "2", u"לוי"_s)});
  const QStringList before = everything();
  EXPECT_EQ(transfer(u"1234567"_s, u"001"_s, false), QString());
  EXPECT_EQ(asked_, QStringList{u"000124"_s});
  EXPECT_EQ(everything(), before);

  EXPECT_EQ(transfer(u"1234567"_s, u"001"_s, true), u"000124"_s);
  EXPECT_EQ(rows(u"SELECT TikHozlp, STATUS, SIMON1, LAKOHNUM, Sog_Tik, SOGBITMISH FROM TIKIM WHERE TikNum = '000124'"_s),
            QStringList{u"0112345059|3|3|000777|77|05"_s});
  EXPECT_EQ(rows(u"SELECT TIKIZRAHI FROM BANK_11"_s), QStringList{u"123405"_s});
  EXPECT_EQ(rows(u"SELECT count(*) FROM HIAVIM WHERE TIKNUM = '000124'"_s), QStringList{u"2"_s});
  EXPECT_EQ(rows(u"SELECT SCHOM FROM KRANOT_TVEA WHERE TIKNUM = '000124'"_s), QStringList{u"1234.56"_s});
  EXPECT_EQ(rows(u"SELECT count(*) FROM TIKIM"_s), QStringList{u"3"_s});

  // With its internal file gone the bank file is not transferred: it gets a new number, past the
  // one its debtors and debts were left under.
  allowInData(test::DataRule::KnownFile,
              "a file taken from the register alone, its debtors and debts left under its number");
  mainSql(u"DELETE FROM TIKIM WHERE TikNum = '000124'"_s);
  asked_.clear();
  EXPECT_EQ(transfer(u"1234567"_s, u"001"_s), u"000125"_s);
  EXPECT_TRUE(asked_.isEmpty());
  EXPECT_EQ(rows(u"SELECT count(*), min(TIKNUM) FROM BANK_11"_s), QStringList{u"1|000125"_s});
}

TEST_F(BankFilesTest, ARefusedTransferWritesNothing) {
  receive({test::bankHeader(), test::bankNewFile("1234567", "001")});
  // An amount that an older bank database kept without its point cannot become a sum.
  Database::open(bank_).exec(
      u"INSERT INTO BANK_41 (TIKNUM, SIDORI, SCHOM_HOV_SHEKEL) VALUES ('1234567', '001', '0000000123456')"_s);
  const QStringList before = everything();
  for (const auto& [number, says] : {std::pair{u"1234567"_s, u"SCHOM_HOV_SHEKEL"_s}, std::pair{u"9999999"_s, u"9999999/001"_s}}) {
    try {
      transfer(number, u"001"_s);
      ADD_FAILURE() << number.toStdString();
    } catch (const GviaError& e) {
      EXPECT_TRUE(e.description().contains(says)) << e.description().toStdString();
    }
    EXPECT_EQ(everything(), before);
  }
}

// The messages list opens on the oldest unchecked message, or on the newest when all are
// checked; marking a message twice writes it once.
TEST_F(BankFilesTest, TheMessagesOpenOnTheOldestUnchecked) {
  receive({test::bankHeader("20260305", "1435"), test::bankMessage("1234567", "001", "001", u"א"_s)});
  receive({test::bankHeader("20260301", "0900"), test::bankMessage("1234567", "001", "002", u"ב"_s),
           test::bankMessage("1234567", "001", "003", u"ג"_s)});
  EXPECT_EQ(BankMessagesStartRow(BankMessages(bank_)), 0);
  Recordset messages = BankMessages(bank_);
  EXPECT_EQ(messages.text(u"HODA"_s), u"ב"_s);  // the older file's first message
  MarkBankMessageChecked(bank_, messages.value(u"RID"_s).toLongLong());
  messages = BankMessages(bank_);
  EXPECT_EQ(BankMessagesStartRow(messages), 1);
  for (const QVariantList& row : messages.rows())
    MarkBankMessageChecked(bank_, row.at(messages.fieldIndex(u"RID"_s)).toLongLong());
  messages = BankMessages(bank_);
  EXPECT_EQ(BankMessagesStartRow(messages), 2);
  messages.moveTo(2);
  EXPECT_EQ(messages.text(u"HODA"_s), u"א"_s);
  EXPECT_EQ(messages.text(u"NIVDAK_SHOWN"_s), u"כן"_s);
  EXPECT_EQ(BankMessagesStartRow(Recordset()), -1);
}

}  // namespace
}  // namespace gvia
