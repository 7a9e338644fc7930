#include <gtest/gtest.h>

#include <functional>

#include "../parties/PartiesOfficeTest.h"
#include "actions/ActionRecord.h"
#include "core/data/DataAccess.h"
#include "core/data/Database.h"
#include "core/errors/GviaError.h"
#include "filecard/FileAccount.h"
#include "schema/repair/Repairs.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class ActionRecordTest : public test::PartiesOfficeTest {
 protected:
  // The codes the actions here are added under, with the fees an opening brings and the parts a
  // payment is split into, in the list of the types 01 to 07, and the debtor they name.
  void SetUp() override {
    PartiesOfficeTest::SetUp();
    for (const char* code : {"001", "013", "021", "028", "080", "082", "083", "084", "085", "092"})
      mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('01', ?, 'x')"_s,
              {QString::fromLatin1(code)});
    debtor(u"000001"_s, u"02"_s, u"כהן"_s);
    mainSql(u"INSERT INTO SOGBITHZLP (CODE, NAME) VALUES ('01', 'תל אביב'), ('02', 'חיפה')"_s);
  }
  QString main() { return context().paths.MainMdbPath; }
  void action(const QString& num, const QString& code, double scom = 0) {
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', ?, ?, ?)"_s,
            {num, code, scom});
  }
  QStringList actions() {
    return column(
        u"SELECT NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIPOR, File FROM PEOLOT "
        "WHERE TikNum = '000001' ORDER BY NUMINTIK"_s);
  }
  static ActionEntry entry(const QString& code, double scom) {
    ActionEntry e;
    e.code = code;
    e.hiavNum = u"02"_s;
    e.date = QDate(2014, 5, 1);
    e.scom = scom;
    e.sipor = u"הערה"_s;
    e.file = u"/tmp/a.doc"_s;
    return e;
  }
};

TEST_F(ActionRecordTest, NumbersFollowTheHighestActionOfTheFile) {
  file(u"000001"_s, u"03"_s);
  EXPECT_EQ(NextActionNumber(main(), u"000001"_s), u"00001"_s);
  action(u"00041"_s, u"001"_s);
  action(u"00007"_s, u"001"_s);
  EXPECT_EQ(NextActionNumber(main(), u"000001"_s), u"00042"_s);
  EXPECT_EQ(AddAction(main(), u"000001"_s, entry(u"013"_s, 12.5)), u"00042"_s);
  EXPECT_EQ(actions().last(), u"00042|013|02|2014-05-01|12.5|הערה|/tmp/a.doc"_s);
}

TEST_F(ActionRecordTest, AnOpeningWritesTheExecutionNumberAndItsTwoFees) {
  file(u"000001"_s, u"03"_s);
  action(u"00007"_s, u"001"_s);
  ActionEntry e = entry(u"021"_s, 5000);
  e.attorneyFee = 300;
  e.tikHozlp = u"0112345145"_s;
  EXPECT_EQ(AddAction(main(), u"000001"_s, e), u"00008"_s);
  EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{u"0112345145"_s});
  EXPECT_EQ(actions(), (QStringList{u"00007|001|<null>|<null>|0|<null>|<null>"_s,
                                    u"00008|021|02|2014-05-01|5000|הערה|/tmp/a.doc"_s,
                                    u"00009|083|02|2014-05-01|0||"_s, u"00010|028|02|2014-05-01|300||"_s}));
  EXPECT_TRUE(FileHasActionCode(main(), u"000001"_s, u"021"_s));

  // Updating the opening rewrites its fees; deleting it takes them away.
  e.numInTik = u"00008"_s;
  e.attorneyFee = 450;
  e.hozlpFee = 20;
  e.date = QDate(2014, 6, 2);
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(actions().mid(2), (QStringList{u"00009|083|02|2014-06-02|20|הערה|/tmp/a.doc"_s,
                                           u"00010|028|02|2014-06-02|450|הערה|/tmp/a.doc"_s}));
  const OpeningDetails details = ReadOpeningDetails(main(), u"000001"_s);
  EXPECT_EQ(details.tikHozlp, u"0112345145"_s);
  EXPECT_EQ(details.attorneyFee, 450.0);
  EXPECT_EQ(details.hozlpFee, 20.0);
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00008"_s, u"021"_s));
  EXPECT_EQ(actions(), QStringList{u"00007|001|<null>|<null>|0|<null>|<null>"_s});
}

// An opening whose number boxes were left at zeros never wipes the number the file holds; a
// number typed is written, also over one held.
TEST_F(ActionRecordTest, AnOpeningLeftAtZerosKeepsTheFilesNumber) {
  const struct {
    const char* what;
    QString stored, typed, after;
  } cases[] = {
      {"zeros over a number", u"0112345145"_s, u"0000000000"_s, u"0112345145"_s},
      {"blanks over a number", u"0112345145"_s, u"  00000  0"_s, u"0112345145"_s},
      {"a number over zeros", u"0000000000"_s, u"0112345145"_s, u"0112345145"_s},
      {"a number over another", u"0112345145"_s, u"0200007199"_s, u"0200007199"_s},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM PEOLOT"_s);
    file(u"000001"_s, u"03"_s, {}, c.stored);
    ActionEntry e = entry(u"021"_s, 5000);
    e.tikHozlp = c.typed;
    AddAction(main(), u"000001"_s, e);
    EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{c.after});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM PEOLOT WHERE CODEPEOLA = '021'"_s), QStringList{u"1"_s});
  }
}

// What the window refuses when a box is left the ledger refuses in the transaction that would
// store it, whatever road reached the save (a picker, a message answered at once, another
// workstation whose opening was saved after this one's check passed): nothing is written.
TEST_F(ActionRecordTest, AnActionTheFileCannotHoldIsRefusedAndNothingIsWritten) {
  const struct {
    const char* what;
    QString code, hiavNum, tikHozlp;
    bool openedElsewhere;  // the file's opening was saved at another workstation meanwhile
    QString says;          // the refusal names this; empty: stored
  } cases[] = {
      {"a code the type's list lacks", u"087"_s, u"02"_s, {}, false, u"087"_s},
      {"a debtor the file lacks", u"013"_s, u"05"_s, {}, false, u"אין חייב מספר 05"_s},
      {"a second opening", u"021"_s, u"02"_s, u"0112345145"_s, true, u"פעמיים"_s},
      {"a check digit left from the serial before", u"021"_s, u"02"_s, u"0154321145"_s, false,
       u"ספרת הביקורת היא 7"_s},
      {"no debtor", u"013"_s, u"00"_s, {}, false, {}},
      {"the file's own number, not checked again", u"021"_s, u"02"_s, u"0199999990"_s, false, {}},
      {"an office the list lacks, its digit fitting", u"021"_s, u"02"_s, u"9912345148"_s, false,
       u"לשכה 99"_s},
      {"no office with a serial", u"021"_s, u"02"_s, u"0012345142"_s, false, u"לא נבחרה לשכה"_s},
      {"another office of the list", u"021"_s, u"02"_s, u"0254321140"_s, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM PEOLOT"_s);
    file(u"000001"_s, u"03"_s, {}, u"0199999990"_s);
    if (c.openedElsewhere) action(u"00001"_s, u"021"_s, 100);
    const QStringList before = actions();
    ActionEntry e = entry(c.code, 100);
    e.hiavNum = c.hiavNum;
    e.tikHozlp = c.tikHozlp;
    if (c.says.isEmpty()) {
      EXPECT_NO_THROW(AddAction(main(), u"000001"_s, e));
      EXPECT_EQ(actions().size(), before.size() + (CodeValue(c.code) == 21 ? 3 : 1));
      continue;
    }
    try {
      AddAction(main(), u"000001"_s, e);
      ADD_FAILURE() << "stored";
    } catch (const GviaError& error) {
      EXPECT_TRUE(error.description().contains(c.says)) << error.description().toStdString();
    }
    EXPECT_EQ(actions(), before);
    EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{u"0199999990"_s});
  }
}

// Correcting an opening writes the execution-office number the office typed over the one the
// window showed, checked as on adding; zeros, or the number left as shown while the file window
// corrected it meanwhile, leave the file's number. A debtor changed to one the file lacks is
// refused.
TEST_F(ActionRecordTest, CorrectingAnOpeningWritesItsExecutionNumber) {
  const struct {
    const char* what;
    QString typed, meanwhile;  // the file's number changed elsewhere after it was shown
    QString hiavNum;
    QString after;  // empty: refused, nothing written
  } cases[] = {
      {"a corrected number", u"0154321147"_s, {}, u"02"_s, u"0154321147"_s},
      {"zeros", u"0000000000"_s, {}, u"02"_s, u"0112345145"_s},
      {"as shown, corrected meanwhile", u"0112345145"_s, u"0200007199"_s, u"02"_s, u"0200007199"_s},
      {"a check digit that does not fit", u"0154321145"_s, {}, u"02"_s, {}},
      {"an office the list lacks", u"9912345148"_s, {}, u"02"_s, {}},
      {"a debtor the file lacks", u"0112345145"_s, {}, u"07"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM PEOLOT"_s);
    file(u"000001"_s, u"03"_s, {}, u"0112345145"_s);
    ActionEntry e = entry(u"021"_s, 5000);
    e.tikHozlp = u"0112345145"_s;
    e.attorneyFee = 300;
    ASSERT_EQ(AddAction(main(), u"000001"_s, e), u"00001"_s);
    if (!c.meanwhile.isEmpty()) mainSql(u"UPDATE TIKIM SET TikHozlp = ?"_s, {c.meanwhile});
    const QStringList before = actions();
    e.numInTik = u"00001"_s;
    e.tikHozlpShown = u"0112345145"_s;
    e.tikHozlp = c.typed;
    e.hiavNum = c.hiavNum;
    e.attorneyFee = 450;
    if (c.after.isEmpty()) {
      EXPECT_THROW(UpdateAction(main(), u"000001"_s, e), GviaError);
      EXPECT_EQ(actions(), before);
      EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{u"0112345145"_s});
    } else {
      EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
      EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{c.after});
      EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s, u"00001"_s).attorneyFee, 450.0);
    }
  }
}

// A bank file holds its opening and payments under the bank list's codes (the conversion
// renumbers them: 202 with 315 and 289, 275 with 316 and 317), marked or saved before the marks
// were kept: a correction takes their rows along, the window reads their split and fees, and a
// deletion removes them with the action, as in any file.
TEST_F(ActionRecordTest, ABankFilesOpeningAndPaymentKeepTheirRows) {
  const struct {
    const char* what;
    QVariant own, brought;  // SIMON2 of the action and of its rows
  } cases[] = {{"marked", u"A"_s, u"B"_s}, {"saved before the marks", QVariant(), QVariant()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM PEOLOT"_s);
    file(u"000001"_s, u"77"_s);
    const struct {
      const char* num;
      const char* code;
      double scom;
      bool own;
    } rows[] = {{"00001", "202", 5000, true}, {"00002", "315", 100, false}, {"00003", "289", 300, false},
                {"00004", "275", 1000, true}, {"00005", "316", 600, false}, {"00006", "317", 400, false},
                {"00007", "201", 0, true}};
    for (const auto& r : rows) {
      mainSql(
          u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) SELECT '77', ?, 'x' WHERE NOT EXISTS "
          "(SELECT 1 FROM SOGPEOLA WHERE SOG_TIK = '77' AND CODE = ?)"_s,
          {QString::fromLatin1(r.code), QString::fromLatin1(r.code)});
      mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom, SIMON2) "
              "VALUES ('000001', ?, ?, '02', '2014-05-01', ?, ?)"_s,
              {QString::fromLatin1(r.num), QString::fromLatin1(r.code), r.scom, r.own ? c.own : c.brought});
    }
    const PaymentSplit split = ReadPaymentSplit(main(), u"000001"_s, u"00004"_s);
    EXPECT_EQ(split.deposit, 600.0);
    EXPECT_EQ(split.fee, 400.0);
    const OpeningDetails opening = ReadOpeningDetails(main(), u"000001"_s, u"00001"_s);
    EXPECT_EQ(opening.attorneyFee, 300.0);
    EXPECT_EQ(opening.hozlpFee, 100.0);

    ActionEntry pay = entry(u"275"_s, 1000);
    pay.numInTik = u"00004"_s;
    pay.date = QDate(2014, 6, 2);
    EXPECT_TRUE(UpdateAction(main(), u"000001"_s, pay));
    EXPECT_EQ(column(u"SELECT TARPEOLA FROM PEOLOT WHERE NUMINTIK IN ('00005', '00006')"_s),
              (QStringList{u"2014-06-02"_s, u"2014-06-02"_s}));
    EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00004"_s, u"275"_s));
    EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"202"_s));
    EXPECT_EQ(column(u"SELECT NUMINTIK || ' ' || CODEPEOLA FROM PEOLOT"_s), QStringList{u"00007 201"_s});
  }
}

// A bank file's list numbers the opening 202 with its fees 315 and 289, the payments 275, 276
// and 190 (and the ordinary payments the request forms record) with their parts 316, 318 and
// 317. An action added there goes by what its code stands for: the opening writes the
// execution-office number and brings its fees, a payment its parts, all under the list's own
// codes; a second opening is refused, and a refusal names the list's code of the fee.
TEST_F(ActionRecordTest, ABankFilesActionsAddedBringTheirRowsUnderTheBankListsCodes) {
  file(u"000001"_s, u"77"_s);
  for (const char* code : {"202", "315", "289", "275", "316", "317", "318", "080"})
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('77', ?, 'x')"_s, {QString::fromLatin1(code)});
  const QString rows = u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s;
  ActionEntry opening = entry(u"202"_s, 5000);
  opening.attorneyFee = 300;
  opening.hozlpFee = 100;
  opening.tikHozlp = u"0112345145"_s;
  EXPECT_EQ(AddAction(main(), u"000001"_s, opening), u"00001"_s);
  EXPECT_EQ(column(rows), (QStringList{u"00001|202|5000"_s, u"00002|315|100"_s, u"00003|289|300"_s}));
  EXPECT_EQ(column(u"SELECT TikHozlp FROM TIKIM"_s), QStringList{u"0112345145"_s});
  EXPECT_TRUE(FileHasActionCode(main(), u"000001"_s, u"021"_s));
  EXPECT_THROW(AddAction(main(), u"000001"_s, opening), GviaError);

  const struct {
    const char* code;
    double deposit, expenses, fee;
    QStringList added;
  } payments[] = {
      {"275", 600, 0, 400, {u"00004|275|1000"_s, u"00005|316|600"_s, u"00006|317|400"_s}},
      {"080", 500, 100, 400, {u"00007|080|1000"_s, u"00008|316|500"_s, u"00009|318|100"_s, u"00010|317|400"_s}},
  };
  for (const auto& p : payments) {
    SCOPED_TRACE(p.code);
    ActionEntry pay = entry(QString::fromLatin1(p.code), 1000);
    pay.deposit = p.deposit;
    pay.expenses = p.expenses;
    pay.fee = p.fee;
    const qsizetype before = column(rows).size();
    AddAction(main(), u"000001"_s, pay);
    EXPECT_EQ(column(rows).mid(before), p.added);
  }

  // The attorney fee deleted on its own: the fee typed again is refused, naming the bank's code.
  mainSql(u"DELETE FROM PEOLOT WHERE CODEPEOLA = '289'"_s);
  opening.numInTik = u"00001"_s;
  opening.attorneyFee = 350;
  try {
    UpdateAction(main(), u"000001"_s, opening);
    ADD_FAILURE() << "the typed fee was dropped under a success";
  } catch (const GviaError& error) {
    EXPECT_TRUE(error.description().contains(u"יש לקלוט פעולה 289 בתיק"_s)) << error.description().toStdString();
  }

  // Every code the ledger writes for a meaning reads back as that meaning, in any list.
  for (const QString& sogTik : {u"03"_s, u"08"_s, u"77"_s})
    for (const int meaning : {peola::Opening, peola::HozlpFee, peola::AttorneyFee, peola::Deposit, peola::Expenses,
                              peola::FeePart, peola::CloseFile})
      EXPECT_EQ(FixedCodeOf(CodeValue(CodeOfMeaning(meaning, sogTik)), sogTik), meaning)
          << sogTik.toStdString() << " " << meaning;
}

// A type the office keeps a list of its own for (09 here, holding the opening and the payment
// but none of the rows they bring), a code of no list, a file the register lacks: whatever road
// writes the action (the ledger, a row copied in by the transfer, a code corrected), the save is
// refused naming the file, the code and the list, and nothing of it is written: neither the
// action, nor the rows it brings, nor the execution-office number or the status it carries.
TEST_F(ActionRecordTest, AnActionOrARowItBringsThatTheFilesListLacksIsRefusedByName) {
  file(u"000001"_s, u"03"_s);
  file(u"000009"_s, u"09"_s, QVariant(), u"0000000000"_s);
  debtor(u"000009"_s, u"02"_s, u"לוי"_s);
  for (const char* code : {"021", "080"})
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name) VALUES ('09', ?, 'x')"_s, {QString::fromLatin1(code)});
  const auto stored = [&] {
    return column(u"SELECT TikNum || '|' || NUMINTIK || '|' || CODEPEOLA FROM PEOLOT ORDER BY rowid"_s);
  };
  const auto refusal = [](const std::function<void()>& write) -> QString {
    try {
      write();
    } catch (const GviaError& error) {
      return error.description();
    }
    return u"written"_s;
  };
  ActionEntry payment = entry(u"080"_s, 1000);
  payment.deposit = 600;
  payment.fee = 400;
  payment.split = true;
  payment.status = 3;
  ActionEntry opening = entry(u"021"_s, 5000);
  opening.attorneyFee = 300;
  opening.hozlpFee = 100;
  opening.tikHozlp = u"0112345145"_s;
  const struct {
    const char* what;
    std::function<void()> write;
    QString tik, code, list;
  } cases[] = {
      {"a payment whose deposit part the list lacks",
       [&] { AddAction(main(), u"000009"_s, payment); }, u"000009"_s, u"084"_s, u"09"_s},
      {"an opening whose fee the list lacks",
       [&] { AddAction(main(), u"000009"_s, opening); }, u"000009"_s, u"083"_s, u"09"_s},
      {"a code of no list", [&] { AddAction(main(), u"000009"_s, entry(u"087"_s, 50)); }, u"000009"_s, u"087"_s,
       u"09"_s},
      {"a row copied in under a code the list lacks",
       [&] { AddActionRow(main(), u"000009"_s, u"00001"_s, u"086"_s, u"02"_s, u"2014-05-01"_s, 70.0, {}); },
       u"000009"_s, u"086"_s, u"09"_s},
      {"a row copied into a file the register lacks",
       [&] { AddActionRow(main(), u"000077"_s, u"00001"_s, u"080"_s, {}, u"2014-05-01"_s, 70.0, {}); },
       u"000077"_s, u"080"_s, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString said = refusal(c.write);
    EXPECT_TRUE(said.contains(c.tik) && said.contains(c.code) && said.contains(c.list)) << said.toStdString();
    EXPECT_EQ(stored(), QStringList());
  }
  EXPECT_EQ(column(u"SELECT TikHozlp || '|' || ifnull(Simon1, '') FROM TIKIM WHERE TikNum = '000009'"_s),
            QStringList{u"0000000000|"_s});

  // A stored payment corrected to a code the list lacks keeps its code.
  payment.deposit = payment.fee = 0;
  EXPECT_EQ(AddAction(main(), u"000009"_s, payment), u"00001"_s);
  ActionEntry corrected = payment;
  corrected.numInTik = u"00001"_s;
  corrected.code = u"087"_s;
  const QString said = refusal([&] { UpdateAction(main(), u"000009"_s, corrected); });
  EXPECT_TRUE(said.contains(u"087"_s) && said.contains(u"(09)"_s)) << said.toStdString();
  EXPECT_EQ(stored(), QStringList{u"000009|00001|080"_s});
}

TEST_F(ActionRecordTest, TheOpeningRewritesAndDeletesOnlyTheFirstOfTwoFeeRows) {
  file(u"000001"_s, u"03"_s);
  ActionEntry e = entry(u"021"_s, 5000);
  e.attorneyFee = 300;
  e.hozlpFee = 20;
  EXPECT_EQ(AddAction(main(), u"000001"_s, e), u"00001"_s);
  // A second fee of each kind, added later by hand.
  action(u"00004"_s, u"028"_s, 999);
  action(u"00005"_s, u"083"_s, 888);
  const QString untouched4 = u"00004|028|<null>|<null>|999|<null>|<null>"_s;
  const QString untouched5 = u"00005|083|<null>|<null>|888|<null>|<null>"_s;

  e.numInTik = u"00001"_s;
  e.attorneyFee = 450;
  e.hozlpFee = 30;
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(actions().mid(1), (QStringList{u"00002|083|02|2014-05-01|30|הערה|/tmp/a.doc"_s,
                                           u"00003|028|02|2014-05-01|450|הערה|/tmp/a.doc"_s, untouched4,
                                           untouched5}));
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s).attorneyFee, 450.0);

  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"021"_s));
  EXPECT_EQ(actions(), (QStringList{untouched4, untouched5}));
}

// A fee typed into an opening whose fee row is gone (deleted on its own) has no row to go to: the
// update is refused naming the fee, and nothing is written; the fee the opening still has is
// corrected, and a box left empty asks for nothing.
TEST_F(ActionRecordTest, AFeeTypedWhereTheOpeningHasNoFeeRowIsRefused) {
  const struct {
    const char* what;
    int gone;                // the fee row deleted on its own
    double attorney, hozlp;  // typed in the update
    QString says;            // the refusal names this; empty: stored
    QStringList after;       // the opening's rows after the update (number|code|amount)
  } cases[] = {
      {"attorney fee typed, its row deleted", 28, 300, 100, u"שכ\"ט עו\"ד"_s, {u"00001|021|5000"_s, u"00002|083|100"_s}},
      {"execution fee typed, its row deleted", 83, 300, 40, u"אגרת הוצל\"פ"_s,
       {u"00001|021|5000"_s, u"00003|028|300"_s}},
      {"attorney fee left empty, its row deleted", 28, 0, 120, {}, {u"00001|021|6000"_s, u"00002|083|120"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM TIKIM"_s);
    mainSql(u"DELETE FROM PEOLOT"_s);
    file(u"000001"_s, u"03"_s);
    ActionEntry e = entry(u"021"_s, 5000);
    e.attorneyFee = 300;
    e.hozlpFee = 100;
    ASSERT_EQ(AddAction(main(), u"000001"_s, e), u"00001"_s);
    mainSql(u"DELETE FROM PEOLOT WHERE CODEPEOLA = ?"_s, {QString::number(c.gone).rightJustified(3, u'0')});
    const QString rows = u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s;
    const QStringList before = column(rows);
    e.numInTik = u"00001"_s;
    e.scom = c.says.isEmpty() ? 6000 : 5000;
    e.attorneyFee = c.attorney;
    e.hozlpFee = c.hozlp;
    if (c.says.isEmpty()) {
      EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
    } else {
      try {
        UpdateAction(main(), u"000001"_s, e);
        ADD_FAILURE() << "the typed fee was dropped under a success";
      } catch (const GviaError& error) {
        EXPECT_TRUE(error.description().contains(c.says)) << error.description().toStdString();
      }
      EXPECT_EQ(column(rows), before);
    }
    EXPECT_EQ(column(rows), c.after);
  }
}

// A file the DOS conversion brought kept its attorney fee on the opening, and the conversion
// moved the fee onto an 028 numbered after the file's last action. That 028 is the opening's
// fee: it is read with the opening, an update rewrites it and a deletion takes it, so the card
// charges it once whatever the office does with the opening.
TEST_F(ActionRecordTest, AConvertedOpeningOwnsTheFeeMovedOffIt) {
  mainSql(u"UPDATE SOGPEOLA SET HOVA_ZCOT = 'ח', Hatakh = 's1' WHERE CODE = '028'"_s);
  file(u"000001"_s, u"03"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "
      "('000001', '00001', '021', '02', '2024-01-01', 1000), ('000001', '00002', '013', '02', '2024-02-01', 0), "
      "('000001', '00003', '080', '02', '2024-03-01', 400)"_s);
  ASSERT_EQ(MoveOpeningFeesTo028(Database::open(main()), u"000001"_s), 1);
  const auto charged = [&] { return ClassTotal(main(), u"000001"_s, u"03"_s, u"s1"_s, false).Nominal; };
  const QString fees = u"SELECT NUMINTIK, TARPEOLA, Scom FROM PEOLOT WHERE CODEPEOLA = '028'"_s;
  ASSERT_EQ(charged(), 1000.0);
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s).attorneyFee, 1000.0);

  ActionEntry e = entry(u"021"_s, 0);
  e.numInTik = u"00001"_s;
  e.date = QDate(2024, 1, 5);
  e.attorneyFee = 1200;
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(column(fees), QStringList{u"00004|2024-01-05|1200"_s});
  EXPECT_EQ(charged(), 1200.0);
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s, u"00001"_s).attorneyFee, 1200.0);

  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"021"_s));
  EXPECT_EQ(column(u"SELECT NUMINTIK || ' ' || CODEPEOLA FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00002 013"_s, u"00003 080"_s}));
  EXPECT_EQ(charged(), 0.0);
}

// An opening owns only the fee moved off it: two openings of one date (a file opened twice in the
// older edition) each take their own, in order; an 028 the office saved as an action of its own is
// no opening's. A fee typed where the opening has none is refused naming the action that holds
// the fee, never advising a second one.
TEST_F(ActionRecordTest, AnOpeningTakesOnlyTheFeeMovedOffIt) {
  file(u"000001"_s, u"03"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES "
      "('000001', '00001', '021', '02', '2024-01-01', 1000), ('000001', '00002', '021', '02', '2024-01-01', 300), "
      "('000001', '00003', '013', '02', '2024-01-01', 0)"_s);
  ASSERT_EQ(MoveOpeningFeesTo028(Database::open(main()), u"000001"_s), 2);
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s, u"00001"_s).attorneyFee, 1000.0);
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s, u"00002"_s).attorneyFee, 300.0);
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00002"_s, u"021"_s));
  EXPECT_EQ(column(u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s),
            (QStringList{u"00001|021|0"_s, u"00003|013|0"_s, u"00004|028|1000"_s}));

  // An opening of the ledger whose fee was deleted on its own, and the fee typed again as an
  // action of its own.
  mainSql(u"DELETE FROM PEOLOT"_s);
  ActionEntry opening = entry(u"021"_s, 5000);
  opening.attorneyFee = 300;
  ASSERT_EQ(AddAction(main(), u"000001"_s, opening), u"00001"_s);
  mainSql(u"DELETE FROM PEOLOT WHERE CODEPEOLA = '028'"_s);
  ASSERT_EQ(AddAction(main(), u"000001"_s, entry(u"028"_s, 300)), u"00003"_s);
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s).attorneyFee, std::nullopt);
  const QString rows = u"SELECT NUMINTIK, CODEPEOLA, Scom FROM PEOLOT ORDER BY NUMINTIK"_s;
  const QStringList before = column(rows);
  opening.numInTik = u"00001"_s;
  opening.attorneyFee = 350;
  try {
    UpdateAction(main(), u"000001"_s, opening);
    ADD_FAILURE() << "the typed fee was dropped under a success";
  } catch (const GviaError& error) {
    EXPECT_TRUE(error.description().contains(u"בתיק כבר רשומה פעולה 028 (מספר 00003)"_s))
        << error.description().toStdString();
    EXPECT_FALSE(error.description().contains(u"לקלוט"_s)) << error.description().toStdString();
  }
  EXPECT_EQ(column(rows), before);
}

TEST_F(ActionRecordTest, TheLastNumberOfAFileIs99999) {
  struct Case {
    const char* what;
    QString highest;  // the file's highest action before the add
    QString code;
    QString added;  // empty: refused, nothing written
  } cases[] = {
      {"one action takes 99999", u"99998"_s, u"013"_s, u"99999"_s},
      {"after 99999 nothing is left", u"99999"_s, u"013"_s, {}},
      {"an opening ending on 99999", u"99996"_s, u"021"_s, u"99997"_s},
      {"an opening whose last fee would be 100000", u"99997"_s, u"021"_s, {}},
      {"a payment whose part would be 100000", u"99998"_s, u"080"_s, {}},
  };
  file(u"000001"_s, u"03"_s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mainSql(u"DELETE FROM PEOLOT"_s);
    action(c.highest, u"001"_s);
    ActionEntry e = entry(c.code, 100);
    e.deposit = 100;
    if (c.added.isEmpty()) {
      EXPECT_THROW(AddAction(main(), u"000001"_s, e), GviaError);
      EXPECT_EQ(actions().size(), 1);
    } else {
      EXPECT_EQ(AddAction(main(), u"000001"_s, e), c.added);
      EXPECT_EQ(actions().last().left(5), u"99999"_s);
    }
  }
}

TEST_F(ActionRecordTest, AnOpeningOfAFileNotInTheRegisterWritesNothing) {
  allowInData(test::DataRule::KnownFile,
              "the file is left out of the register on purpose; the debtor the opening names stays to show "
              "that the register alone refuses it");
  EXPECT_THROW(AddAction(main(), u"000001"_s, entry(u"021"_s, 10)), GviaError);
  EXPECT_EQ(actions(), QStringList{});
}

TEST_F(ActionRecordTest, APaymentAddsItsNonZeroParts) {
  file(u"000001"_s, u"03"_s);
  ActionEntry e = entry(u"080"_s, 1000);
  e.deposit = 600;
  e.fee = 400;
  EXPECT_EQ(AddAction(main(), u"000001"_s, e), u"00001"_s);
  EXPECT_EQ(actions(),
            (QStringList{u"00001|080|02|2014-05-01|1000|הערה|/tmp/a.doc"_s,
                         u"00002|084|02|2014-05-01|600|הערה|"_s, u"00003|082|02|2014-05-01|400|הערה|"_s}));
  // Deleting the payment takes its parts; a number not in the file deletes nothing.
  EXPECT_FALSE(DeleteAction(main(), u"000001"_s, u"00009"_s, u"080"_s));
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"080"_s));
  EXPECT_EQ(actions(), QStringList{});
  ActionEntry none = entry(u"085"_s, 50);
  AddAction(main(), u"000001"_s, none);
  EXPECT_EQ(actions().size(), 1);
}

// A payment of 1000 split 600 to the deposit and 400 to the fee, between other actions: its
// parts are the rows numbered right after it with its date and debtor, and they follow it when
// it is corrected or deleted, so the account never divides money that was not received. A part
// of the same code added later by hand, right after it, is not one of its parts.
TEST_F(ActionRecordTest, APaymentsPartsFollowItsCorrectionAndDeletion) {
  file(u"000001"_s, u"03"_s);
  action(u"00001"_s, u"084"_s, 77);  // an older deposit part of another payment
  ActionEntry pay = entry(u"080"_s, 1000);
  pay.deposit = 600;
  pay.fee = 400;
  ASSERT_EQ(AddAction(main(), u"000001"_s, pay), u"00002"_s);
  const QString older = u"00001|084|<null>|<null>|77|<null>|<null>"_s;
  pay.numInTik = u"00002"_s;

  struct Case {
    const char* name;
    double scom;
    bool split;
    double deposit, expenses, fee;
    QStringList after;  // empty: refused, nothing written
  };
  const Case cases[] = {
      {"corrected to 100, all to the deposit: the fee part goes",
       100, true, 100, 0, 0,
       {older, u"00002|080|02|2014-06-02|100|תוקן|/tmp/a.doc"_s, u"00003|084|02|2014-06-02|100|תוקן|"_s}},
      {"corrected without a split: the parts keep their amounts and follow the date",
       1000, false, 0, 0, 0,
       {older, u"00002|080|02|2014-06-02|1000|תוקן|/tmp/a.doc"_s, u"00003|084|02|2014-06-02|600|תוקן|"_s,
        u"00004|082|02|2014-06-02|400|תוקן|"_s}},
      {"a split needing an expenses part the payment never had is refused", 1000, true, 500, 100, 400, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT WHERE NUMINTIK <> '00001'"_s);
    ActionEntry added = entry(u"080"_s, 1000);
    added.deposit = 600;
    added.fee = 400;
    ASSERT_EQ(AddAction(main(), u"000001"_s, added), u"00002"_s);
    const QStringList before = actions();
    ActionEntry e = pay;
    e.scom = c.scom;
    e.split = c.split;
    e.deposit = c.deposit;
    e.expenses = c.expenses;
    e.fee = c.fee;
    e.date = QDate(2014, 6, 2);
    e.sipor = u"תוקן"_s;
    if (c.after.isEmpty()) {
      EXPECT_THROW(UpdateAction(main(), u"000001"_s, e), GviaError);
      EXPECT_EQ(actions(), before);
    } else {
      EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
      EXPECT_EQ(actions(), c.after);
      EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00002"_s, u"080"_s));
      EXPECT_EQ(actions(), QStringList{older});
    }
  }

  // A payment with no parts, and a deposit added by hand right after it on another day.
  mainSql(u"DELETE FROM PEOLOT"_s);
  ASSERT_EQ(AddAction(main(), u"000001"_s, entry(u"085"_s, 50)), u"00001"_s);
  ActionEntry byHand = entry(u"084"_s, 30);
  byHand.date = QDate(2014, 5, 9);
  ASSERT_EQ(AddAction(main(), u"000001"_s, byHand), u"00002"_s);
  EXPECT_EQ(ReadPaymentSplit(main(), u"000001"_s, u"00001"_s).any, false);
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"085"_s));
  EXPECT_EQ(actions(), QStringList{u"00002|084|02|2014-05-09|30|הערה|/tmp/a.doc"_s});

  // A payment saved without a split, then a deposit of 600 typed by hand as the next action on
  // its day and debtor: the deposit is an action of its own, neither corrected nor deleted with
  // the payment.
  mainSql(u"DELETE FROM PEOLOT"_s);
  ASSERT_EQ(AddAction(main(), u"000001"_s, entry(u"080"_s, 1000)), u"00001"_s);
  ASSERT_EQ(AddAction(main(), u"000001"_s, entry(u"084"_s, 600)), u"00002"_s);
  const PaymentSplit none = ReadPaymentSplit(main(), u"000001"_s, u"00001"_s);
  EXPECT_FALSE(none.any);
  EXPECT_EQ(none.deposit, 0.0);
  ActionEntry corrected = entry(u"080"_s, 900);
  corrected.numInTik = u"00001"_s;
  corrected.date = QDate(2014, 6, 2);
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, corrected));
  const QString typed = u"00002|084|02|2014-05-01|600|הערה|/tmp/a.doc"_s;
  EXPECT_EQ(actions(), (QStringList{u"00001|080|02|2014-06-02|900|הערה|/tmp/a.doc"_s, typed}));
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"080"_s));
  EXPECT_EQ(actions(), QStringList{typed});

  // A payment split before its rows were marked still finds its deposit by its place; an
  // expenses action typed by hand after it since, on its day and debtor, is not its part.
  mainSql(u"DELETE FROM PEOLOT"_s);
  mainSql(
      u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, HiavNum, TARPEOLA, Scom) VALUES"
      " ('000001', '00001', '080', '02', '2014-05-01', 1000), ('000001', '00002', '084', '02', '2014-05-01', 600)"_s);
  ASSERT_EQ(AddAction(main(), u"000001"_s, entry(u"092"_s, 70)), u"00003"_s);
  const PaymentSplit old = ReadPaymentSplit(main(), u"000001"_s, u"00001"_s);
  EXPECT_EQ(old.deposit, 600.0);
  EXPECT_EQ(old.expenses, 0.0);
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00001"_s, u"080"_s));
  EXPECT_EQ(actions(), QStringList{u"00003|092|02|2014-05-01|70|הערה|/tmp/a.doc"_s});
}

// An opening corrected or deleted acts on the two fees it brought, not on the file's first
// fee: here a fee of 500 recorded before the opening stays as it was.
TEST_F(ActionRecordTest, AnOpeningActsOnTheFeesItBrought) {
  file(u"000001"_s, u"03"_s);
  action(u"00001"_s, u"028"_s, 500);
  ActionEntry e = entry(u"021"_s, 5000);
  e.attorneyFee = 300;
  e.hozlpFee = 20;
  ASSERT_EQ(AddAction(main(), u"000001"_s, e), u"00002"_s);
  const QString older = u"00001|028|<null>|<null>|500|<null>|<null>"_s;
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s, u"00002"_s).attorneyFee, 300.0);
  EXPECT_EQ(ReadOpeningDetails(main(), u"000001"_s).attorneyFee, 300.0);

  e.numInTik = u"00002"_s;
  e.attorneyFee = 350;
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(actions(), (QStringList{older, u"00002|021|02|2014-05-01|5000|הערה|/tmp/a.doc"_s,
                                    u"00003|083|02|2014-05-01|20|הערה|/tmp/a.doc"_s,
                                    u"00004|028|02|2014-05-01|350|הערה|/tmp/a.doc"_s}));
  EXPECT_TRUE(DeleteAction(main(), u"000001"_s, u"00002"_s, u"021"_s));
  EXPECT_EQ(actions(), QStringList{older});
}

TEST_F(ActionRecordTest, AnUpdateOfAMissingNumberWritesNothing) {
  file(u"000001"_s, u"03"_s);
  action(u"00001"_s, u"013"_s, 5);
  ActionEntry e = entry(u"013"_s, 9);
  e.numInTik = u"00002"_s;
  EXPECT_FALSE(UpdateAction(main(), u"000001"_s, e));
  e.numInTik = u"00001"_s;
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(actions(), QStringList{u"00001|013|02|2014-05-01|9|הערה|/tmp/a.doc"_s});
}

// The window saves the action it opened. Meanwhile a backup was put back without it and
// another workstation added an action that took its number (and its row id), or another
// workstation changed it: the save is refused in Hebrew and the action there stays as it is.
TEST_F(ActionRecordTest, AnUpdateReachesTheActionOpenedOrNone) {
  file(u"000001"_s, u"03"_s);
  const struct {
    const char* name;
    QStringList meanwhile;
  } cases[] = {
      {"another action took its number",
       {u"DELETE FROM PEOLOT WHERE NUMINTIK = '00002'"_s,
        u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom) VALUES ('000001', '00002', '040', 70)"_s}},
      {"changed", {u"UPDATE PEOLOT SET Scom = 80 WHERE NUMINTIK = '00002'"_s}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    mainSql(u"DELETE FROM PEOLOT"_s);
    action(u"00001"_s, u"013"_s, 5);
    action(u"00002"_s, u"013"_s, 6);
    const Recordset opened =
        OpenQuery(main(), u"SELECT PEOLOT.*, 'שם' AS Name FROM PEOLOT WHERE NUMINTIK = '00002'"_s);
    const qint64 openedId = OpenQuery(main(), u"SELECT rowid FROM PEOLOT WHERE NUMINTIK = '00002'"_s).value(0).toLongLong();
    for (const QString& sql : c.meanwhile) mainSql(sql);
    ASSERT_EQ(OpenQuery(main(), u"SELECT rowid FROM PEOLOT WHERE NUMINTIK = '00002'"_s).value(0).toLongLong(), openedId);
    const QStringList before = actions();
    ActionEntry e = entry(u"013"_s, 9);
    e.numInTik = u"00002"_s;
    e.asRead = ActionAsRead(opened);
    try {
      UpdateAction(main(), u"000001"_s, e);
      ADD_FAILURE() << "the update went through";
    } catch (const GviaError& error) {
      EXPECT_EQ(error.number(), err::RecordDeleted) << error.description().toStdString();
    }
    EXPECT_EQ(actions(), before);
  }
}

TEST_F(ActionRecordTest, TheStatusOfAFile) {
  EXPECT_EQ(FileStatus(main(), u"000001"_s), std::nullopt);
  file(u"000001"_s, u"03"_s);
  EXPECT_EQ(FileStatus(main(), u"000001"_s), 0);  // Null reads as active
  WriteFileStatus(main(), u"000001"_s, 1);
  EXPECT_EQ(FileStatus(main(), u"000001"_s), 1);
  WriteFileStatus(main(), u"000002"_s, 1);  // a file not in the register: nothing
  EXPECT_EQ(column(u"SELECT count(*) FROM TIKIM"_s), QStringList{u"1"_s});
}

// The action and the file's status are written together: an action that fails (here the
// file's numbers run out) leaves the status as it was, and one that is saved brings its status.
TEST_F(ActionRecordTest, TheStatusIsWrittenWithTheActionOrNotAtAll) {
  file(u"000001"_s, u"03"_s);
  action(u"99999"_s, u"001"_s);
  ActionEntry e = entry(u"013"_s, 5);
  e.status = 1;
  EXPECT_THROW(AddAction(main(), u"000001"_s, e), GviaError);
  EXPECT_EQ(FileStatus(main(), u"000001"_s), 0);
  mainSql(u"DELETE FROM PEOLOT"_s);
  EXPECT_EQ(AddAction(main(), u"000001"_s, e), u"00001"_s);
  EXPECT_EQ(FileStatus(main(), u"000001"_s), 1);
  e.numInTik = u"00001"_s;
  e.status = 3;
  EXPECT_TRUE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(FileStatus(main(), u"000001"_s), 3);
  e.numInTik = u"00002"_s;
  e.status = 5;
  EXPECT_FALSE(UpdateAction(main(), u"000001"_s, e));
  EXPECT_EQ(FileStatus(main(), u"000001"_s), 3);
}

TEST_F(ActionRecordTest, CodesAndTheirMarks) {
  file(u"000001"_s, u"03"_s);
  mainSql(u"DELETE FROM SOGPEOLA WHERE CODE = '013'"_s);
  mainSql(
      u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, AutoScom, HOVA_ZCOT, Hatakh) "
      "VALUES ('01', '013', 'מכתב', 25, 'ח', 'hz')"_s);
  const auto info = FindActionCodeInfo(main(), u"01"_s, u"013"_s);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->name, u"מכתב"_s);
  EXPECT_EQ(info->autoScom, 25.0);
  EXPECT_EQ(HovaZcotCaption(info->hovaZcot), u"חובה"_s);
  EXPECT_EQ(HovaZcotCaption(u"ז"_s), u"זכות"_s);
  EXPECT_EQ(HovaZcotCaption(QString()), QString());
  EXPECT_FALSE(FindActionCodeInfo(main(), u"77"_s, u"013"_s).has_value());
  for (int code : {80, 85, 87, 91}) EXPECT_TRUE(IsSplitCode(code)) << code;
  for (int code : {81, 86, 92, 21}) EXPECT_FALSE(IsSplitCode(code)) << code;
}

}  // namespace
}  // namespace gvia
