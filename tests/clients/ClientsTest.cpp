#include <gtest/gtest.h>

#include <QDir>

#include "ReportTotals.h"
#include "TestSupport.h"
#include "core/data/Database.h"
#include "clients/ClientFiles.h"
#include "clients/ClientReports.h"
#include "clients/CopyLakohFiles.h"
#include "clients/FileBalance.h"
#include "clients/PersonRecords.h"
#include "core/data/DataAccess.h"
#include "core/data/RecordHelpers.h"
#include "core/report/ReportDocument.h"
#include "files/FileNumbers.h"
#include "shell/BankSetup.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

class ClientsTest : public test::OfficeTest {
 protected:
  void lakoh(const QString& num, const QVariant& simon2, const QString& lname = u"כהן"_s,
             const QString& fname = u"דן"_s) {
    mainSql(u"INSERT INTO LAKOH (NUM, LNAME, FNAME, Simon2) VALUES (?,?,?,?)"_s, {num, lname, fname, simon2});
  }
  void tik(const QString& num, const QString& lakohNum, const QString& sogTik,
           const QString& tarkab = u"2020-01-01"_s, const QVariant& simon1 = u"0"_s,
           const QString& hozlp = u"0100000000"_s) {
    mainSql(u"INSERT INTO TIKIM (TikNum, LAKOHNUM, Sog_Tik, TARKAB, SIMON1, TikHozlp) VALUES (?,?,?,?,?,?)"_s,
            {num, lakohNum, sogTik, tarkab, simon1, hozlp});
  }
  // An action under its number in the file, stored in five digits as the office keeps it.
  void action(const QString& tik, const QString& num, const QString& code, double sum, const QVariant& date) {
    mainSql(u"INSERT INTO PEOLOT (TikNum, NUMINTIK, CODEPEOLA, Scom, TARPEOLA) VALUES (?,?,?,?,?)"_s,
            {tik, num.rightJustified(5, u'0'), code, sum, date});
  }
  void actionCode(const QString& sogTik, const QString& code, const QString& hatakh) {
    mainSql(u"INSERT INTO SOGPEOLA (SOG_TIK, CODE, Name, Hatakh) VALUES (?,?,?,?)"_s,
            {sogTik, code, hatakh, hatakh});
  }
  void debtor(const QString& tik, const QString& num, const QString& lname) {
    mainSql(u"INSERT INTO HIAVIM (TIKNUM, NUMINTIK, LNAME, FNAME) VALUES (?,?,?,'')"_s, {tik, num, lname});
  }
};

TEST_F(ClientsTest, NumbersOfClientsContactsAndLawyers) {
  EXPECT_EQ(NextLakohNum(mainDb()), u"000001"_s);
  EXPECT_EQ(NextContactNum(mainDb()), u"900001"_s);
  EXPECT_EQ(NextNumInKeyOrder(mainDb(), kLakohTable), u"000001"_s);
  EXPECT_EQ(NextNumInKeyOrder(mainDb(), kAdvocateTable), u"000001"_s);
  lakoh(u"000005"_s, u"0"_s);
  lakoh(u"000007"_s, QVariant());  // a Null kind counts as a client
  lakoh(u"900003"_s, u"1"_s);
  mainSql(u"INSERT INTO ADVOCATE (NUM) VALUES ('000041')"_s);
  EXPECT_EQ(NextLakohNum(mainDb()), u"000008"_s);
  EXPECT_EQ(NextContactNum(mainDb()), u"900004"_s);
  EXPECT_EQ(NextNumInKeyOrder(mainDb(), kLakohTable), u"900004"_s);
  EXPECT_EQ(NextNumInKeyOrder(mainDb(), kAdvocateTable), u"000042"_s);
}

TEST_F(ClientsTest, SaveUpdateAndDeleteAPerson) {
  const PersonValues values{{u"NUM"_s, u"000012"_s}, {u"LNAME"_s, u"לוי"_s}, {u"YEPOIKOH"_s, u" "_s}};
  EXPECT_EQ(SavePerson(mainDb(), kLakohTable, true, u"12"_s, values), PersonSave::Added);
  EXPECT_EQ(SavePerson(mainDb(), kLakohTable, true, u"000012"_s, values), PersonSave::NumberTaken);
  EXPECT_EQ(SavePerson(mainDb(), kLakohTable, false, u"000013"_s, values), PersonSave::NotFound);
  EXPECT_EQ(SavePerson(mainDb(), kLakohTable, false, u"000012"_s,
                       {{u"NUM"_s, u"000012"_s}, {u"LNAME"_s, u"לוי-כהן"_s}}),
            PersonSave::Updated);
  const std::optional<Recordset> row = ReadPerson(mainDb(), kLakohTable, u"12"_s);
  ASSERT_TRUE(row);
  EXPECT_EQ(row->text(u"LNAME"_s), u"לוי-כהן"_s);
  EXPECT_EQ(row->text(u"YEPOIKOH"_s), u" "_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT COUNT(*) FROM LAKOH"_s).value(0).toInt(), 1);
  EXPECT_EQ(DeletePerson(mainDb(), kLakohTable, u"000012"_s), PersonDelete::Deleted);
  EXPECT_EQ(DeletePerson(mainDb(), kLakohTable, u"000012"_s), PersonDelete::NotFound);
}

// The office's own lawyer, as the office's data names him (OfficeLawyerRow), stays while it
// names him: numbered by the five-digit licence of the user settings, or a new office's one
// lawyer numbered 000001 by the lawyers window. A second lawyer added leaves that one the office's:
// the office's licence is kept on his row.
TEST_F(ClientsTest, TheOfficesOwnLawyerIsNotDeleted) {
  mainSql(u"INSERT INTO ADVOCATE (NUM, LNAME) VALUES ('012345', 'גולן'), ('054321', 'כהן')"_s);
  mainSql(u"DELETE FROM INFORM"_s);
  mainSql(u"INSERT INTO INFORM (AdvName, Lisence) VALUES ('גולן', '12345')"_s);
  EXPECT_EQ(DeletePerson(mainDb(), kAdvocateTable, u"012345"_s), PersonDelete::HasFiles);
  EXPECT_EQ(DeletePerson(mainDb(), kAdvocateTable, u"054321"_s), PersonDelete::Deleted);

  mainSql(u"DELETE FROM ADVOCATE"_s);
  mainSql(u"UPDATE INFORM SET Lisence = '54321'"_s);
  // The lawyers window offers the licence as the first lawyer's number; this office took 000001.
  EXPECT_EQ(NextAdvNum(mainDb()), u"054321"_s);
  const auto lawyer = [](const QString& num) {
    return PersonValues{{u"NUM"_s, num}, {u"LNAME"_s, u"לוי"_s}, {u"FNAME"_s, u"דנה"_s}};
  };
  ASSERT_EQ(SavePerson(mainDb(), kAdvocateTable, true, u"000001"_s, lawyer(u"000001"_s)), PersonSave::Added);
  EXPECT_EQ(DeletePerson(mainDb(), kAdvocateTable, u"000001"_s), PersonDelete::HasFiles);
  ASSERT_EQ(SavePerson(mainDb(), kAdvocateTable, true, u"000002"_s, lawyer(u"000002"_s)), PersonSave::Added);
  EXPECT_EQ(OfficeLawyerRow(Database::open(mainDb())), u"000001"_s);
  EXPECT_EQ(OpenQuery(mainDb(), u"SELECT NUM || ':' || COALESCE(Lisence, '') FROM ADVOCATE ORDER BY NUM"_s)
                .rows(),
            (QList<QVariantList>{{u"000001:54321"_s}, {u"000002:"_s}}));
  EXPECT_EQ(DeletePerson(mainDb(), kAdvocateTable, u"000001"_s), PersonDelete::HasFiles);
  EXPECT_EQ(DeletePerson(mainDb(), kAdvocateTable, u"000002"_s), PersonDelete::Deleted);
}

TEST_F(ClientsTest, BalanceOfABillsFileTakesChequesAndActionsOfList01) {
  actionCode(u"01"_s, u"001"_s, u"ts"_s);
  actionCode(u"01"_s, u"002"_s, u"hz"_s);
  actionCode(u"01"_s, u"003"_s, u"ag"_s);
  actionCode(u"01"_s, u"004"_s, u"s1"_s);
  actionCode(u"01"_s, u"005"_s, u"tl"_s);
  actionCode(u"01"_s, u"006"_s, u"tal"_s);
  actionCode(u"01"_s, u"007"_s, u"s0"_s);
  actionCode(u"08"_s, u"001"_s, u"ts"_s);
  tik(u"000001"_s, QString(), u"01"_s);
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM, TARSHTAR) VALUES ('000001','01',1000,'2020-01-01'),"
      "('000001','02',500,'2020-02-01'),('000001','03',999,NULL)"_s);
  action(u"000001"_s, u"1"_s, u"001"_s, 300, u"2020-03-01"_s);
  action(u"000001"_s, u"2"_s, u"002"_s, 40, u"2020-03-01"_s);
  action(u"000001"_s, u"3"_s, u"003"_s, 10, u"2020-03-01"_s);
  action(u"000001"_s, u"4"_s, u"004"_s, 200, u"2020-03-01"_s);
  action(u"000001"_s, u"5"_s, u"005"_s, 70, u"2020-03-01"_s);
  action(u"000001"_s, u"6"_s, u"006"_s, 20, u"2020-03-01"_s);
  action(u"000001"_s, u"7"_s, u"007"_s, 5, u"2020-03-01"_s);
  action(u"000001"_s, u"8"_s, u"001"_s, 1, QVariant());  // no date: counted at its sum
  action(u"000001"_s, u"9"_s, u"001"_s, -50, u"2020-03-01"_s);

  // The file's debt as the card reads it: a cheque without a date counts at its sum.
  const FileBalance b = CalcHeshbon(mainDb(), u"000001"_s, u"01"_s, false);
  EXPECT_EQ(b.KEREN(), 2499);
  EXPECT_EQ(b.HOZAOT(), 50);
  EXPECT_EQ(b.SCT(), 200);
  EXPECT_EQ(b.TSHLOMIM(), 251);
  EXPECT_EQ(b.YETRAT_PKDON(), 2499 + 70 - 20);
  EXPECT_EQ(b.YETRA(), 2749);
  EXPECT_EQ(b.YETRAT_TIK(), 2498);

  // Type 04 reads the list of "01" and its principal from KRANOT; type 08 its own list, where
  // only ts is known, and its deed.
  EXPECT_EQ(CalcHeshbon(mainDb(), u"000001"_s, u"04"_s, false).TSHLOMIM(), 251);
  EXPECT_EQ(CalcHeshbon(mainDb(), u"000001"_s, u"04"_s, false).KEREN(), 0);
  const FileBalance other = CalcHeshbon(mainDb(), u"000001"_s, u"08"_s, false);
  EXPECT_EQ(other.TSHLOMIM(), 251);
  EXPECT_EQ(other.HOZAOT(), 0);
}

TEST_F(ClientsTest, BalanceOfAPrincipalFileByKind) {
  tik(u"000002"_s, QString(), u"02"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES "
      u"('000002','01',100,'2020-01-01','01'),"
      "('000002','02',20,'2020-01-01','02'),('000002','03',3,'2020-01-01','03'),"
      "('000002','04',9999,'2020-01-01','04'),('000002','05',7777,NULL,'01')"_s);
  Database::open(context().paths.MainMdbPath).exec(QStringLiteral("UPDATE KVOIEM SET Maam = 17"));
  const FileBalance b = CalcHeshbon(mainDb(), u"000002"_s, u"02"_s, false);
  // A kind the office added and a principal without a date are debt as the card counts them;
  // the attorney fee carries VAT.
  EXPECT_EQ(b.principal01, 100 + 9999 + 7777);
  EXPECT_EQ(b.principal02, 20);
  EXPECT_DOUBLE_EQ(b.principal03, 3 * 1.17);
  EXPECT_DOUBLE_EQ(b.YETRA(), 17876 + 20 + 3 * 1.17);
  EXPECT_EQ(CalcHeshbon(mainDb(), u"000009"_s, u"02"_s, false).YETRA(), 0);
}

TEST_F(ClientsTest, StoredTransferColumnsHoldTheirOwnClasses) {
  lakoh(u"000001"_s, u"0"_s);
  tik(u"000020"_s, u"000001"_s, u"02"_s);
  actionCode(u"01"_s, u"011"_s, u"tas"_s);
  actionCode(u"01"_s, u"012"_s, u"tap"_s);
  actionCode(u"01"_s, u"013"_s, u"tah"_s);
  action(u"000020"_s, u"1"_s, u"011"_s, 111, u"2020-03-01"_s);
  action(u"000020"_s, u"2"_s, u"012"_s, 222, u"2020-03-01"_s);
  action(u"000020"_s, u"3"_s, u"013"_s, 333, u"2020-03-01"_s);
  ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = QDate(2024, 1, 1);
  ASSERT_EQ(StoreClientFileBalances(mainDb(), f, false), 1);
  const Recordset stored = OpenQuery(
      mainDb(),
      u"SELECT SHOLAM_TO_SCT, SHOLAM_TO_PKDON, SHOLAM_TO_HOZAOT, YETRAT_SCT, YETRAT_PKDON FROM TIKIM"_s);
  EXPECT_EQ(stored.rows().at(0).at(0).toDouble(), 111);
  EXPECT_EQ(stored.rows().at(0).at(1).toDouble(), 222);
  EXPECT_EQ(stored.rows().at(0).at(2).toDouble(), 333);
  EXPECT_EQ(stored.rows().at(0).at(3).toDouble(), -111);
  EXPECT_EQ(stored.rows().at(0).at(4).toDouble(), -222);
}

// A file without a type is stored with the balances its card reads (its actions count all the
// same), not with zeros over what it owes.
TEST_F(ClientsTest, AFileWithoutATypeIsStoredWithTheBalancesItsCardReads) {
  lakoh(u"000001"_s, u"0"_s);
  tik(u"000021"_s, u"000001"_s, QString());
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGHOV) VALUES ('000021','01',500,'2020-01-01','01')"_s);
  const FileBalance card = CalcHeshbon(mainDb(), u"000021"_s, QString(), false);
  ASSERT_NE(card.YETRA(), 0);
  ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = QDate(2024, 1, 1);
  ASSERT_EQ(StoreClientFileBalances(mainDb(), f, false), 1);
  const Recordset stored = OpenQuery(mainDb(), u"SELECT KEREN, SHOLAM_TO_SCT, YETRA FROM TIKIM"_s);
  EXPECT_EQ(stored.rows().at(0).at(0).toDouble(), card.principal01);
  EXPECT_EQ(stored.rows().at(0).at(1).toDouble(), card.tas);
  EXPECT_EQ(stored.rows().at(0).at(2).toDouble(), card.YETRA());
}

TEST_F(ClientsTest, StoredBalancesAndTheReportRowsFollowTheFilter) {
  lakoh(u"000001"_s, u"0"_s);
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין')"_s);
  mainSql(
      u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES ('000010','01',100,'2020-01-01','01')"_s);
  tik(u"000010"_s, u"000001"_s, u"02"_s, u"2020-01-01"_s, QVariant());
  tik(u"000011"_s, u"000001"_s, u"02"_s, u"2020-01-01"_s, u"9"_s);
  tik(u"000012"_s, u"000001"_s, u"02"_s, u"2030-01-01"_s);  // received after the working date
  tik(u"000013"_s, u"000001"_s, u"02"_s, u"2020-01-01"_s, u"1"_s, u"0112345000"_s);
  mainSql(u"UPDATE TIKIM SET STATUS = 'ישן' WHERE TikNum = '000011'"_s);
  debtor(u"000010"_s, u"01"_s, u"בבב"_s);
  debtor(u"000013"_s, u"01"_s, u"אאא"_s);
  debtor(u"000010"_s, u"02"_s, u"גגג"_s);  // a second debtor: the file is still one row

  ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = QDate(2024, 1, 1);
  // A file whose status was never written shows as active on its card: it is one of the active
  // files before any run has written its status.
  ClientFilesFilter active = f;
  active.status = 0;
  EXPECT_EQ(SelectClientFiles(mainDb(), active).recordCount(), 1);
  EXPECT_EQ(StoreClientFileBalances(mainDb(), f, false), 3);
  const Recordset stored =
      OpenQuery(mainDb(), u"SELECT TikNum, SIMON1, STATUS, KEREN FROM TIKIM ORDER BY TikNum"_s);
  EXPECT_EQ(stored.rows().at(0).at(1).toString(), u"0"_s);
  EXPECT_EQ(stored.rows().at(0).at(2).toString(), u"פעיל"_s);
  EXPECT_EQ(stored.rows().at(0).at(3).toDouble(), 100);
  EXPECT_EQ(stored.rows().at(1).at(2).toString(), u"ישן"_s);  // a status beyond the list keeps its text
  EXPECT_TRUE(stored.rows().at(2).at(3).isNull());            // not selected
  EXPECT_EQ(stored.rows().at(3).at(2).toString(), u"סגור"_s);

  // The report: every selected file, by the debtor's name; a file without a debtor comes first.
  Recordset rows = ClientFilesReportRows(mainDb(), f);
  ASSERT_EQ(rows.recordCount(), 3);
  EXPECT_EQ(rows.rows().at(0).at(0).toString(), u"000011"_s);
  EXPECT_EQ(rows.rows().at(1).at(0).toString(), u"000013"_s);

  struct Case {
    const char* name;
    std::function<void(ClientFilesFilter&)> set;
    int files;
  };
  const Case cases[] = {
      {"range typed short",
       [](ClientFilesFilter& c) {
         c.fromTik = u"11"_s;
         c.toTik = u"12"_s;
       },
       1},
      {"status closed", [](ClientFilesFilter& c) { c.status = 1; }, 1},
      {"opened at the office", [](ClientFilesFilter& c) { c.openedAtHozlp = true; }, 1},
      {"not opened", [](ClientFilesFilter& c) { c.openedAtHozlp = false; }, 2},
      {"link number with a quote", [](ClientFilesFilter& c) { c.kishor = u"O'X"_s; }, 0},
  };
  for (const Case& c : cases) {
    ClientFilesFilter g = f;
    c.set(g);
    EXPECT_EQ(SelectClientFiles(mainDb(), g).recordCount(), c.files) << c.name;
  }

  const Recordset layout = report::TikimForLakohLayoutRows(rows);
  EXPECT_EQ(layout.recordCount(), 15);
  report::Report r(report::DataReportTikimForLakoh(), layout);
  r.setCaption(u"Section4"_s, u"LabelLakoh"_s, u"000001 - כהן דן"_s);
  EXPECT_EQ(test::reportTotal(r, u"סה\"כ תיקים :"_s), u"3"_s);  // five lines a file, counted once
  EXPECT_GE(r.layout().pageCount(), 1);
}

// A file closed in the file window after an earlier run (SIMON1 written, the status text left
// as that run stored it) is left out of a report of active files, and the active one shows the
// principal of this run.
TEST_F(ClientsTest, TheReportSelectsByTheFilesStatusNotByAStoredText) {
  lakoh(u"000001"_s, u"0"_s);
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין')"_s);
  for (const QString& t : {u"000010"_s, u"000011"_s}) {
    tik(t, u"000001"_s, u"02"_s);
    debtor(t, u"01"_s, t);
    mainSql(u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES (?,'01',100,'2020-01-01','01')"_s,
            {t});
  }
  ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = QDate(2024, 1, 1);
  f.status = 0;
  // A run of the report: the balances stored for the files selected, then the rows printed.
  const auto run = [&](int selected) {
    EXPECT_EQ(StoreClientFileBalances(mainDb(), f, false), selected);
    QStringList out;
    for (Recordset rows = ClientFilesReportRows(mainDb(), f); !rows.eof(); rows.moveNext())
      out << rows.text(u"TIKNUM"_s) + u'|' + rows.text(u"KEREN"_s);
    return out;
  };
  EXPECT_EQ(run(2), (QStringList{u"000010|100"_s, u"000011|100"_s}));
  // The file window closes 000011; both files' principals grow.
  mainSql(u"UPDATE TIKIM SET SIMON1 = '1' WHERE TikNum = '000011'"_s);
  mainSql(u"UPDATE KRANOT SET SCHOM = 250"_s);
  EXPECT_EQ(run(1), QStringList{u"000010|250"_s});
}

TEST_F(ClientsTest, ChequesOfAClientsBillFiles) {
  tik(u"000001"_s, u"000001"_s, u"01"_s);
  tik(u"000002"_s, u"000001"_s, u"01"_s);  // no debtor: listed all the same
  tik(u"000003"_s, u"000001"_s, u"02"_s);
  debtor(u"000001"_s, u"01"_s, u"חייב"_s);
  debtor(u"000003"_s, u"01"_s, u"חייב"_s);
  mainSql(
      u"INSERT INTO CHECKS (TIKNUM, NUMINTIK, SCHOM) VALUES ('000001','02',20),('000001','01',10),"
      "('000002','01',5),('000003','01',7)"_s);
  const Recordset rows = LakohChecksRows(mainDb(), u"000001"_s);
  ASSERT_EQ(rows.recordCount(), 3);
  EXPECT_EQ(rows.rows().at(0).at(rows.fieldIndex(u"SCHOM"_s)).toDouble(), 10);
  EXPECT_EQ(rows.rows().at(2).at(rows.fieldIndex(u"TIKNUM"_s)).toString(), u"000002"_s);
}

// The files-of-client report prints and counts every file it selected: a file whose debtor 01
// was deleted with its lowest-numbered debtor, a file with no debtor yet with none.
TEST_F(ClientsTest, TheFilesOfAClientReportPrintsEveryFileWithItsFirstDebtor) {
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין')"_s);
  tik(u"000021"_s, u"000001"_s, u"02"_s);
  tik(u"000022"_s, u"000001"_s, u"02"_s);
  tik(u"000023"_s, u"000001"_s, u"02"_s);
  debtor(u"000021"_s, u"01"_s, u"ראשי"_s);
  debtor(u"000021"_s, u"02"_s, u"ערב"_s);
  debtor(u"000022"_s, u"03"_s, u"שלישי"_s);  // 01 deleted on the card
  debtor(u"000022"_s, u"02"_s, u"שני"_s);
  ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  f.fromDate = QDate(1900, 1, 1);
  f.toDate = QDate(2024, 1, 1);
  const Recordset rows = ClientFilesReportRows(mainDb(), f);
  QStringList printed;
  for (const QVariantList& r : rows.rows())
    printed << r.at(rows.fieldIndex(u"TIKNUM"_s)).toString() + u'|' + r.at(rows.fieldIndex(u"LNAME"_s)).toString();
  EXPECT_EQ(printed, (QStringList{u"000023|"_s, u"000021|ראשי"_s, u"000022|שני"_s}));
}

// A file without a date received is an ordinary file: the screen's whole range (its first day
// to the working date) computes, prints and totals it; a narrower range leaves it out and
// names it.
TEST_F(ClientsTest, FilesWithoutADateReceivedCountUnderTheWholeRangeAndAreNamedWhenLeftOut) {
  context().login.WorkDate = QDate(2024, 1, 1);
  mainSql(u"INSERT INTO SOGTIK (CODE, NAME) VALUES ('02','פסק דין')"_s);
  tik(u"000031"_s, u"000001"_s, u"02"_s, u"2020-01-01"_s);
  tik(u"000032"_s, u"000001"_s, u"02"_s, u""_s);  // a box emptied on the file window
  mainSql(u"INSERT INTO TIKIM (TikNum, LAKOHNUM, Sog_Tik, SIMON1) VALUES ('000033','000001','02','0')"_s);
  tik(u"000034"_s, u"000002"_s, u"02"_s, u""_s);  // another client's
  for (const auto& [file, sum] : {std::pair{u"000031"_s, 1000}, {u"000032"_s, 2000}, {u"000033"_s, 3000}})
    mainSql(
        u"INSERT INTO KRANOT (TIKNUM, NUMINTIK, SCHOM, TARKEREN, SOGKRN) VALUES (?,'01',?,'2020-01-01','01')"_s,
        {file, sum});
  ClientFilesFilter f;
  f.lakohNum = u"000001"_s;
  const struct {
    const char* name;
    QDate from, to;
    double total;
    QStringList leftOut;
  } cases[]{
      {"the screen's whole range", kFirstDayOfRanges, QDate(2024, 1, 1), 6000, {}},
      {"a range from an earlier day", QDate(1800, 1, 1), QDate(2030, 1, 1), 6000, {}},
      {"a range from 2019", QDate(2019, 1, 1), QDate(2024, 1, 1), 1000, {u"000032"_s, u"000033"_s}},
      {"a range to 2023", kFirstDayOfRanges, QDate(2023, 1, 1), 1000, {u"000032"_s, u"000033"_s}},
  };
  for (const auto& c : cases) {
    f.fromDate = c.from;
    f.toDate = c.to;
    mainSql(u"UPDATE TIKIM SET YETRA = NULL"_s);
    StoreClientFileBalances(mainDb(), f, false);
    double total = 0;
    for (Recordset rows = ClientFilesReportRows(mainDb(), f); !rows.eof(); rows.moveNext())
      total += rows.value(u"YETRA"_s).toDouble();
    EXPECT_EQ(total, c.total) << c.name;
    EXPECT_EQ(UndatedClientFilesLeftOut(mainDb(), f), c.leftOut) << c.name;
  }
}

TEST_F(ClientsTest, ListOrdersAndFind) {
  lakoh(u"000001"_s, u"0"_s, u"כהן"_s);
  lakoh(u"000002"_s, u"0"_s, u"או'ריין"_s);
  lakoh(u"900001"_s, u"1"_s, u"לוי"_s);
  EXPECT_EQ(OpenQuery(mainDb(), LakohListSql(false, 1)).recordCount(), 2);
  const Recordset book = OpenQuery(mainDb(), LakohListSql(true, 1));
  ASSERT_EQ(book.recordCount(), 3);
  EXPECT_EQ(FindLakohListRow(book, 1, u"או'"_s, -1), 0);
  EXPECT_EQ(FindLakohListRow(book, 1, u"כ"_s, -1), 1);
  EXPECT_EQ(FindLakohListRow(book, 1, u"כ"_s, 1), 2);  // the next match
  EXPECT_EQ(FindLakohListRow(book, 1, u"ת"_s, -1), -1);
  EXPECT_EQ(FindLakohListRow(book, 0, u"000003"_s, -1), 2);  // in the list's order
  mainSql(u"UPDATE LAKOH SET ID = '011111111' WHERE NUM = '000001'"_s);
  const Recordset byId = OpenQuery(mainDb(), LakohListSql(true, 1));
  EXPECT_EQ(FindLakohListRow(byId, 3, u"11111111"_s, -1), 1);  // typed without its leading zero
  EXPECT_EQ(FindLakohListRow(byId, 3, u"1111111"_s, -1), -1);
}

TEST_F(ClientsTest, FindByIdentityNumberIgnoresLeadingZerosAndBlanks) {
  lakoh(u"000001"_s, u"0"_s, u"כהן"_s);
  lakoh(u"000002"_s, u"0"_s, u"לוי"_s);
  lakoh(u"000003"_s, u"0"_s, u"גל"_s);
  lakoh(u"000004"_s, u"0"_s, u"דן"_s);
  // The entry form stores nine digits; older rows hold the number as it was typed.
  allowInData(test::DataRule::IdentityForm, "an older client's number kept with a blank after it");
  mainSql(u"UPDATE LAKOH SET ID = CASE NUM WHEN '000001' THEN '123456789' WHEN '000002' THEN '012345678'"
          " WHEN '000003' THEN '5566 ' ELSE 'AB12' END"_s);
  const Recordset list = OpenQuery(mainDb(), LakohListSql(false, 0));
  struct Case {
    QString typed;
    int row;
  } cases[] = {{u"12345678"_s, 1},  {u"012345678"_s, 1}, {u" 12345678 "_s, 1}, {u"000005566"_s, 2},
               {u"5566"_s, 2},      {u"123456789"_s, 0}, {u"1234567"_s, -1},   {u"AB12"_s, 3},
               {u"0AB12"_s, -1},    {u""_s, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(FindLakohListRow(list, 3, c.typed, -1), c.row) << c.typed.toStdString();
}

TEST_F(ClientsTest, CopyOfAClientsFilesIntoTheSecondDatabase) {
  lakoh(u"000001"_s, u"0"_s);
  lakoh(u"000002"_s, u"0"_s);
  // A fixed-sum file, a file of a type the office added and a mortgage file, each keeping its
  // debt in its own table; their actions stand in the lists their types read.
  for (const QString& list : {u"01"_s, u"10"_s, u"08"_s}) actionCode(list, u"001"_s, u"ts"_s);
  const QList<std::pair<QString, QString>> files{
      {u"000001"_s, u"07"_s}, {u"000002"_s, u"10"_s}, {u"000003"_s, u"08"_s}};
  for (const auto& [t, type] : files) {
    tik(t, u"000001"_s, type);
    debtor(t, u"01"_s, u"א"_s);
    debtor(t, u"02"_s, u"ב"_s);
    mainSql(u"INSERT INTO ZOCIM (TIKNUM, NUMINTIK) VALUES (?, '01')"_s, {t});
    for (int a = 1; a <= 4; ++a) action(t, QString::number(a), u"001"_s, a, u"2020-01-01"_s);
  }
  mainSql(u"UPDATE TIKIM SET REM = '' WHERE TikNum = '000001'"_s);
  // The debt of each file in its type's table.
  mainSql(u"INSERT INTO KRANOT_KATZOV (TIKNUM, NUMINTIK, SCHOM) VALUES ('000001', '01', 100)"_s);
  mainSql(u"INSERT INTO KRANOT_KLALI (TIKNUM, NUMINTIK, SCHOM) VALUES ('000002', '01', 200)"_s);
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_HOV, SHTAR_DT) VALUES ('000003', 300, '2020-01-01')"_s);
  QList<int> progress;
  const CopyResult result =
      CopyLakohFiles(mainDb(), context().paths.Main2MdbPath, u"000001"_s, [&](int n, int) { progress << n; });
  EXPECT_EQ(result.outcome, CopyOutcome::Copied);
  EXPECT_EQ(progress, (QList<int>{1, 2, 3}));
  const QString main2 = context().paths.Main2MdbPath;
  auto count = [&](const QString& table) {
    return OpenQuery(main2, u"SELECT COUNT(*) FROM "_s + table).value(0).toInt();
  };
  EXPECT_EQ(count(u"LAKOH"_s), 1);
  EXPECT_EQ(count(u"TIKIM"_s), 3);
  EXPECT_EQ(count(u"HIAVIM"_s), 6);
  EXPECT_EQ(count(u"ZOCIM"_s), 3);
  EXPECT_EQ(count(u"PEOLOT"_s), 12);
  EXPECT_EQ(OpenQuery(main2,
                      u"SELECT SCHOM FROM KRANOT_KATZOV UNION ALL SELECT SCHOM FROM KRANOT_KLALI"
                      " UNION ALL SELECT SHTAR_HOV FROM MESHKNT"_s)
                .rows(),
            QList<QVariantList>({{100.0}, {200.0}, {300.0}}));
  EXPECT_EQ(OpenQuery(main2, u"SELECT TikNum FROM TIKIM ORDER BY rowid"_s).value(0).toString(), u"000003"_s);
  EXPECT_TRUE(OpenQuery(main2, u"SELECT REM FROM TIKIM WHERE TikNum='000001'"_s).value(0).isNull());

  // A second copy of the same client writes nothing.
  EXPECT_EQ(CopyLakohFiles(mainDb(), main2, u"000001"_s).outcome, CopyOutcome::AlreadyThere);
  EXPECT_EQ(count(u"TIKIM"_s), 3);
}

// A client copied before he has files is not copied at all, so that his first file, once
// opened, is copied with him; one that an earlier copy left there alone takes his files and
// keeps his one row.
TEST_F(ClientsTest, AClientCopiedBeforeHisFirstFileIsCopiedWithItLater) {
  lakoh(u"000002"_s, u"0"_s);
  lakoh(u"000003"_s, u"0"_s);
  const QString main2 = context().paths.Main2MdbPath;
  const auto there = [&](const QString& sql) {
    QStringList out;
    for (const QVariantList& row : OpenQuery(main2, sql).rows()) out << row.first().toString();
    return out.join(u',');
  };
  EXPECT_EQ(CopyLakohFiles(mainDb(), main2, u"000002"_s).outcome, CopyOutcome::NoFiles);
  EXPECT_EQ(there(u"SELECT NUM FROM LAKOH"_s), QString()) << "nothing to copy writes nothing";
  tik(u"000007"_s, u"000002"_s, u"02"_s);
  EXPECT_EQ(CopyLakohFiles(mainDb(), main2, u"000002"_s).outcome, CopyOutcome::Copied);
  EXPECT_EQ(there(u"SELECT LakohNum || '/' || TikNum FROM TIKIM"_s), u"000002/000007"_s);

  // Left alone by a copy made before this mend.
  Database::open(main2).exec(u"INSERT INTO LAKOH (NUM, LNAME) VALUES ('000003', 'לבד')"_s);
  tik(u"000008"_s, u"000003"_s, u"02"_s);
  EXPECT_EQ(CopyLakohFiles(mainDb(), main2, u"000003"_s).outcome, CopyOutcome::Copied);
  EXPECT_EQ(there(u"SELECT NUM FROM LAKOH ORDER BY NUM"_s), u"000002,000003"_s);
  EXPECT_EQ(there(u"SELECT TikNum FROM TIKIM WHERE LakohNum = '000003'"_s), u"000008"_s);
  EXPECT_EQ(CopyLakohFiles(mainDb(), main2, u"000003"_s).outcome, CopyOutcome::AlreadyThere)
      << "a client there with his files is not copied again";
}

// A mortgage file keeps its pledged vehicles and real estate beside its deed: the copy takes
// them along with it, in their own order, and leaves another file's behind.
TEST_F(ClientsTest, CopyOfAMortgageFileTakesItsVehiclesAndRealEstate) {
  lakoh(u"000001"_s, u"0"_s);
  tik(u"000008"_s, u"000001"_s, u"08"_s);
  tik(u"000009"_s, u"000002"_s, u"08"_s);
  mainSql(u"INSERT INTO MESHKNT (TIKNUM, SHTAR_HOV, SHTAR_DT) VALUES ('000008', 300, '2020-01-01')"_s);
  for (const QString& t : {u"000008"_s, u"000009"_s}) {
    mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM, TYPE) VALUES (?, '02', '2222222', 'משאית')"_s, {t});
    mainSql(u"INSERT INTO RCHV (TIKNUM, SIDURI, NUM, TYPE) VALUES (?, '01', '1111111', 'פרטי')"_s, {t});
    mainSql(u"INSERT INTO MIKARKIN (TIKNUM, SIDURI, GUSH, HELKA, HELEK_1, HELEK_2)"
            " VALUES (?, '01', '6543', '12', '1', '2')"_s,
            {t});
  }
  const QString main2 = context().paths.Main2MdbPath;
  ASSERT_EQ(CopyLakohFiles(mainDb(), main2, u"000001"_s).outcome, CopyOutcome::Copied);
  EXPECT_EQ(OpenQuery(main2, u"SELECT TIKNUM, SIDURI, NUM, TYPE FROM RCHV ORDER BY SIDURI"_s).rows(),
            QList<QVariantList>({{u"000008"_s, u"01"_s, u"1111111"_s, u"פרטי"_s},
                                 {u"000008"_s, u"02"_s, u"2222222"_s, u"משאית"_s}}));
  EXPECT_EQ(OpenQuery(main2, u"SELECT TIKNUM, GUSH, HELKA, HELEK_1, HELEK_2 FROM MIKARKIN"_s).rows(),
            QList<QVariantList>({{u"000008"_s, u"6543"_s, u"12"_s, u"1"_s, u"2"_s}}));
}

// The bank set-up adds columns to the office's files and debtors that no declaration of those
// tables names; the copy of a bank file takes them along instead of dropping them unseen.
TEST_F(ClientsTest, CopyOfABankFileKeepsTheColumnsTheBankSetUpAdds) {
  BuildBankNewTables(mainDb());
  BuildSogTik_Bank_WithKranot(mainDb());
  lakoh(u"000001"_s, u"0"_s);
  tik(u"000007"_s, u"000001"_s, u"77"_s);
  mainSql(u"UPDATE TIKIM SET TIK_BANK = 1 WHERE TikNum = '000007'"_s);
  debtor(u"000007"_s, u"01"_s, u"א"_s);
  mainSql(u"UPDATE HIAVIM SET HAKIRA = 1, HESDER = 1, LETVOA = 1, ARVOT = 'A', SCHOM_HAGBALA = 1234.5"
          " WHERE TIKNUM = '000007'"_s);
  mainSql(u"INSERT INTO KRANOT_TVEA (TIKNUM, NUMINTIK, SCHOM) VALUES ('000007', '01', 900)"_s);
  const QString main2 = context().paths.Main2MdbPath;
  ASSERT_EQ(CopyLakohFiles(mainDb(), main2, u"000001"_s).outcome, CopyOutcome::Copied);
  EXPECT_EQ(OpenQuery(main2, u"SELECT TIK_BANK FROM TIKIM"_s).rows(), QList<QVariantList>({{1}}));
  EXPECT_EQ(OpenQuery(main2, u"SELECT HAKIRA, HESDER, LETVOA, ARVOT, SCHOM_HAGBALA FROM HIAVIM"_s).rows(),
            QList<QVariantList>({{1, 1, 1, u"A"_s, 1234.5}}));
  EXPECT_EQ(OpenQuery(main2, u"SELECT SCHOM FROM KRANOT_TVEA"_s).rows(), QList<QVariantList>({{900.0}}));
}

}  // namespace
}  // namespace gvia
