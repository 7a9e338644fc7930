/*
 * Checks two date-range listings, notices and account movements, against a small set of office
 * files. Notices are read straight from a query and compared in the order returned, then totalled
 * and rendered as a report. Movements are first written by FillDohByTnhsh into the local table
 * DOH_BY_TNHSH and then read back from it, so each fill has to replace the rows of the one before.
 * The fixture inserts the files and their parties, and each test adds its own notices or movements
 * before it runs a cut.
 */
#include <QDate>
#include <utility>

#include "core/data/DataAccess.h"
#include "reports/comm/DateRangeReports.h"
#include "TestSupport.h"

namespace gvia {
namespace {

using namespace Qt::StringLiterals;

// Files 0123456789 (creditors 01 and 02), 0200000022 (no creditor), 0300000033 (creditor 02
// only), 0400000044 (marked), and lines of a file that is not in TIK.
class DateRangeReportsTest : public test::OfficeTest {
 protected:
  void SetUp() override {
    OfficeTest::SetUp();
    // SIMON is NULL on some files and empty on another; both count as unmarked, and only the 'Z'
    // file drops out of the listings.
    kontSql(u"INSERT INTO TIK (NUM, SIMON) VALUES ('0123456789',NULL), ('0200000022',''), ('0300000033',NULL),"
            " ('0400000044','Z')"_s);
    // Creditor 02 is inserted before 01, so a query that took the first row stored would show the
    // wrong name.
    kontSql(u"INSERT INTO ZOCI (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0123456789','02','2','שני','ב'),"
            " ('0123456789','01','1','ראשון','א'), ('0300000033','02','3','ג','ג'), ('0400000044','01','4','ד','ד')"_s);
    kontSql(u"INSERT INTO HAIAV (NUM_TIK, NUM, ID, L_NAME, F_NAME) VALUES ('0123456789','01','901','לוי',NULL),"
            " ('0200000022','01','902',NULL,'דנה'), ('0300000033','01','903','x','y'), ('0400000044','01','904','z','z')"_s);
  }
  // simon "*" makes the notice a transfer and NULL makes it another kind. H_NUM is fixed at '01'.
  void hodaa(const QString& num, const QString& line, const QString& date, const QString& tik, double sum,
             const QString& code, const QVariant& simon, const QString& melel = {}) {
    kontSql(u"INSERT INTO HODAOT (HODA_NUM, LINE_NUM, HODA_DT, TIK_NUM, H_NUM, SCHOM, CODE_AIROA, SIMON, MELEL_HOD)"
            " VALUES (?,?,?,?,'01',?,?,?,?)"_s,
            {num, line, date, tik, sum, code, simon, melel});
  }
  // Gives "file/creditor surname" for each line in the query's own order. Nothing is sorted here,
  // so the comparisons check order too; a line without a creditor ends in a bare slash.
  QStringList noticeFiles(const NoticesCut& cut) {
    QStringList out;
    const Recordset r = NoticeLines(cut);
    for (const QVariantList& row : r.rows())
      out << row.value(r.fieldIndex(u"TIK_NUM"_s)).toString() + u'/' + row.value(r.fieldIndex(u"Z_L_NAME"_s)).toString();
    return out;
  }
};

TEST_F(DateRangeReportsTest, NoticeLinesByKindFileBankAndEvent) {
  // The account number takes characters 11 to 20 and the branch the last three; the "one account"
  // case must find both inside this text.
  const QString account = u"xxxxxxxxxx0000123456xxxxxxx012"_s;
  hodaa(u"2"_s, u"1"_s, u"2026-01-10"_s, u"0123456789"_s, 100.5, u"1450"_s, u"*"_s, account);
  // A daily summary line holds text where the file number goes. It is listed among the transfers
  // although no such file exists.
  hodaa(u"1"_s, u"2"_s, u"2026-01-05"_s, u"ריכוז ליום"_s, 900, u"1450"_s, u"*"_s, account);
  hodaa(u"1"_s, u"1"_s, u"2026-01-05"_s, u"0200000022"_s, 20.25, u"1450"_s, u"*"_s);
  hodaa(u"3"_s, u"1"_s, u"2026-01-06"_s, u"0300000033"_s, 5, u"1450"_s, u"*"_s);
  hodaa(u"4"_s, u"1"_s, u"2026-01-06"_s, u"0400000044"_s, 5, u"1450"_s, u"*"_s);
  // The file is not in TIK and the notice is not a transfer, so it shows up only when kind is 0 or
  // 2.
  hodaa(u"5"_s, u"1"_s, u"2026-01-07"_s, u"0900000099"_s, 0, u"0100"_s, QVariant());
  hodaa(u"6"_s, u"1"_s, u"2026-02-01"_s, u"0123456789"_s, 7, u"1450"_s, u"*"_s);

  NoticesCut cut;
  cut.from = QDate(2026, 1, 1);
  cut.to = QDate(2026, 1, 31);
  struct Case {
    const char* name;
    std::function<void(NoticesCut&)> set;
    QStringList lines;
  };
  // Each case starts from a fresh copy of the January cut, whose default kind keeps transfers
  // only. That is why the event-code case sets kind to 0: the notice with code 0100 is no
  // transfer. Its bound "0100 - x" also shows that the text after the code is ignored.
  const Case cases[] = {
      // 0300000033 has no creditor 01: its notice stands with its creditor 02.
      {"transfers only", [](NoticesCut&) {},
       {u"0200000022/"_s, u"ריכוז ליום/"_s, u"0300000033/ג"_s, u"0123456789/ראשון"_s}},
      {"every notice", [](NoticesCut& c) { c.kind = 0; },
       {u"0200000022/"_s, u"ריכוז ליום/"_s, u"0300000033/ג"_s, u"0900000099/"_s, u"0123456789/ראשון"_s}},
      {"all but transfers", [](NoticesCut& c) { c.kind = 2; }, {u"0900000099/"_s}},
      {"one file",
       [](NoticesCut& c) { c.byTik = true, c.tikFrom = u"01-23456-78-9"_s, c.tikTo = u"01-23456-78-9"_s; },
       {u"0123456789/ראשון"_s}},
      {"one account", [](NoticesCut& c) { c.byBank = true, c.account = u"0000123456"_s, c.branch = u"012"_s; },
       {u"ריכוז ליום/"_s, u"0123456789/ראשון"_s}},
      {"event codes", [](NoticesCut& c) { c.kind = 0, c.byAiroa = true, c.airoaFrom = u"0100 - x"_s, c.airoaTo = u"0100"_s; },
       {u"0900000099/"_s}},
  };
  for (const Case& c : cases) {
    NoticesCut each = cut;
    c.set(each);
    EXPECT_EQ(noticeFiles(each), c.lines) << c.name;
  }
  // The daily summary is not money of a file.
  EXPECT_DOUBLE_EQ(NoticesTotal(NoticeLines(cut)), 125.75);
  // The total is 100.50 + 20.25 + 5.00 = 125.75, without the summary's 900. It is printed for
  // transfers only; with kind 0 the total's caption is absent.
  const report::Report transfers = NoticesReport(cut, QDate(2026, 2, 2));
  EXPECT_TRUE(transfers.html().contains(u"125.75"_s));
  cut.kind = 0;
  EXPECT_FALSE(NoticesReport(cut, QDate(2026, 2, 2)).html().contains(u"סה\"כ : "_s));
}

TEST_F(DateRangeReportsTest, MovementsFillTheTableWithTheirNamesAndNoOldRows) {
  // The description of code 0010 is longer than the 50 characters the table's column takes, so it
  // is cut on both rows that use it.
  kontSql(u"INSERT INTO TABLES1 (TABLE_NUM, KOD_NUM_1, TEUR) VALUES ('0006','0001','תקבול'), ('0006','0010',?),"
          " ('0001','0099','סוג')"_s,
          {u"הוצאות שונות ותיאור ארוך מאוד שעובר את חמישים התווים של העמודה"_s});
  auto tn = [&](const char* tik, const char* date, const char* kind, const char* code, double sum, const char* ref) {
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, PAY_DT, ERECH_DT, SUG_TNUA, KOD_TNUA, SCHUM, ASMACHTA) VALUES (?,?,?,?,?,?,?)"_s,
            {QString::fromUtf8(tik), QString::fromUtf8(date), QString::fromUtf8(date), QString::fromUtf8(kind),
             QString::fromUtf8(code), sum, QString::fromUtf8(ref)});
  };
  // The latest movement is inserted first, so the read-back by rowid shows that the table is
  // filled in date order.
  tn("0123456789", "2026-01-20", "זיכוי", "0001", 50, "אסמכתא ארוכה מעשרה");
  tn("0123456789", "2026-01-03", "חיוב", "0010", 80, "");
  tn("0123456789", "2026-01-04", "חיוב", "0099", 1, "");  // a code the list does not name: kept, unnamed
  tn("0200000022", "2026-01-05", "חיוב", "0010", 9, "");  // no creditor at all: kept, unnamed
  tn("0400000044", "2026-01-05", "חיוב", "0010", 9, "");  // a marked file
  TransactionsCut cut;
  cut.from = QDate(2026, 1, 1);
  cut.to = QDate(2026, 1, 31);
  cut.codeFrom = u"0000-"_s;
  cut.codeTo = u"9999-"_s;
  TransactionsResult result = FillDohByTnhsh(cut);
  EXPECT_EQ(result.rows, 4);
  EXPECT_EQ(result.cutValues, 3);  // the long description (twice) and the long reference
  Recordset r = OpenQuery(context().paths.LocalMdbPath, u"SELECT * FROM DOH_BY_TNHSH ORDER BY rowid"_s);
  ASSERT_EQ(r.recordCount(), 4);
  EXPECT_EQ(r.text(u"PAY_DT"_s), u"2026-01-03"_s);
  EXPECT_EQ(r.text(u"TEUR"_s).size(), 50);
  EXPECT_EQ(r.text(u"ZOCI_NAME"_s), u"ראשון א"_s);
  EXPECT_EQ(r.text(u"HAIAV_NAME"_s), u"לוי"_s);
  // The movement's reference was an empty string; the table holds it as NULL.
  EXPECT_TRUE(r.isNull(u"ASMACHTA"_s));
  EXPECT_EQ(r.text(u"SIMON"_s), u"X"_s);
  r.moveNext();
  EXPECT_EQ(r.text(u"KOD_TNUA"_s), u"0099"_s);
  EXPECT_EQ(r.text(u"TEUR"_s).trimmed(), QString());
  r.moveNext();
  EXPECT_EQ(r.text(u"PAY_DT"_s), u"2026-01-05"_s);  // the file without a creditor
  EXPECT_EQ(r.text(u"ZOCI_NAME"_s).trimmed(), QString());
  r.moveNext();
  EXPECT_EQ(r.text(u"ASMACHTA"_s), u"אסמכתא ארו"_s);

  cut.debits = false;
  cut.byId = true;
  cut.idOf = 1;
  cut.idOfCaption = u"החייב"_s;
  // The quotes are part of the value compared, so no debtor has this id and the result is empty.
  // The count that follows proves that the four rows of the previous fill were still removed.
  cut.id = u"901' OR ''='"_s;
  EXPECT_EQ(FillDohByTnhsh(cut).rows, 0);
  EXPECT_EQ(OpenQuery(context().paths.LocalMdbPath, u"SELECT COUNT(*) FROM DOH_BY_TNHSH"_s).rows()[0][0].toInt(), 0);
  cut.id = u"000000901"_s;  // the same number with its leading zeros
  // Debits are off, so of this debtor's three movements only the credit of 20/01/2026 remains.
  EXPECT_EQ(FillDohByTnhsh(cut).rows, 1);
  cut.id = u"901"_s;
  cut.byTik = true;
  cut.tikFrom = u"01-00000-00-0"_s;
  cut.tikTo = u"01-99999-99-9"_s;
  EXPECT_EQ(FillDohByTnhsh(cut).rows, 1);
  EXPECT_EQ(TransactionsTitle(cut), u"מתאריך : 01/01/2026 עד תאריך : 31/01/2026\rלפי מספר מזהה של : החייב = 901\r"
                                    "לפ תנועות : 'זיכוי'\rמ-תיק : 01-00000-00-0עד-תיק : 01-99999-99-9"_s);
  // With credits off as well as debits, the kind is not filtered at all: the same four rows
  // return, and the title loses its line about kinds.
  cut.credits = false;
  cut.byId = false;
  cut.byTik = false;
  EXPECT_EQ(FillDohByTnhsh(cut).rows, 4);  // neither box: no condition on the kind
  EXPECT_EQ(TransactionsTitle(cut), u"מתאריך : 01/01/2026 עד תאריך : 31/01/2026"_s);
}

// Before the Execution Office's code table of movements is taken in, the two code lists of the
// window list nothing: the movements in the range are listed all the same, without names, and
// a list left empty bounds nothing; a list that names a code still bounds its side. The same
// for the event codes of the notices.
TEST_F(DateRangeReportsTest, MovementsAreListedBeforeTheirCodeTableIsTakenIn) {
  ASSERT_EQ(OpenQuery(context().paths.KontMdbPath, u"SELECT COUNT(*) FROM TABLES1"_s).rows()[0][0].toInt(), 0);
  // Only PAY_DT is filled in, without ERECH_DT, so the date range must go by PAY_DT. The February
  // movement falls outside it.
  const std::pair<const char*, const char*> movements[] = {
      {"2026-01-03", "0010"}, {"2026-01-04", "0501"}, {"2026-02-04", "0010"}};
  for (const auto& [date, code] : movements)
    kontSql(u"INSERT INTO TNHSH (TIK_NUM, PAY_DT, SUG_TNUA, KOD_TNUA, SCHUM) VALUES ('0123456789', ?, 'חיוב', ?, 5)"_s,
            {QString::fromLatin1(date), QString::fromLatin1(code)});
  TransactionsCut cut;
  cut.from = QDate(2026, 1, 1);
  cut.to = QDate(2026, 1, 31);
  // Both code bounds are still empty here, so 0010 and 0501 are both listed.
  EXPECT_EQ(FillDohByTnhsh(cut).rows, 2);
  EXPECT_EQ(OpenQuery(context().paths.LocalMdbPath, u"SELECT KOD_TNUA FROM DOH_BY_TNHSH ORDER BY rowid"_s)
                .rows()
                .value(1)
                .value(0)
                .toString(),
            u"0501"_s);
  // Only the upper side is bounded now: 0010 stays and 0501 goes, while the empty lower bound
  // still limits nothing.
  cut.codeTo = u"0100 - "_s;
  EXPECT_EQ(FillDohByTnhsh(cut).rows, 1);

  hodaa(u"1"_s, u"1"_s, u"2026-01-05"_s, u"0123456789"_s, 5, u"1450"_s, QVariant());
  NoticesCut notices;
  notices.from = cut.from;
  notices.to = cut.to;
  // The notice has no "*" mark, so the default kind would hide it and the empty event-code bounds
  // would not be what is tested.
  notices.kind = 0;
  notices.byAiroa = true;
  EXPECT_EQ(noticeFiles(notices), QStringList{u"0123456789/ראשון"_s});
}

}  // namespace
}  // namespace gvia
